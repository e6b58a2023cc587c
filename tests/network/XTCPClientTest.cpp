/*
 * Tests XTCPClient against servers on loopback. The cases cover exact-size replies, replies ended
 * by an end byte, reply time-outs, addresses barred after a failed connect, idle closing on ticks,
 * and connects that hang. A Device runs an XTCPServer in controller mode, whose
 * RecordingServerListener replies with the bytes set by answer. XHangingPort gives a port whose
 * connects stay waiting until makeRoom, so a test can act while a connect is under way.
 * XSteppedNetworkClock moves only when the test advances it, which decides when a reply wait runs
 * out. The fixture starts the client in SetUp and stops it in TearDown.
 */
#include "network/NetworkTestSupport.h"
#include "network/XTCPServer.h"
#include "network/XTCPClient.h"
#include "network/XSocketIO.h"
#include <algorithm>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace xtcpclienttest
{

namespace
{
    // A device stand-in: a controller-reader server whose listener answers each read.
    struct Device
    {
        Device()
        {
            // A free port, so the server can bind without clashing with another test.
            port = XfreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, XNETWORK_PROTOCOL_CONTROLLER, ok);
            EXPECT_TRUE (ok);
            // The listener is added before the server thread starts.
            server->XaddServerListener (&listener);
            server->startThread();
        }
        ~Device()
        {
            // Stops serving first, then waits up to 10 s for the thread to end.
            server->XstopServer();
            server->stopThread (10000);
        }
        void answer (const Bytes& reply)
        {
            // reply is captured by value, so the function stays valid after answer returns. It
            // copies the reply into the block and reports its length through size.
            listener.replyFunction = [reply] (const Bytes&, juce::MemoryBlock& block, unsigned* size)
            {
                block.replaceAll (reply.data(), reply.size());
                *size = (unsigned) reply.size();
            };
        }
        int port = 0;
        RecordingServerListener listener;
        std::unique_ptr<XTCPServer> server;
    };
}

class XTCPClientTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        client.XstartClient();
    }
    void TearDown() override
    {
        client.XstopClient();
        NetworkTest::TearDown();
    }
    XTCPClient client;
    juce::String ip { "127.0.0.1" };
};

TEST_F (XTCPClientTest, ExactSizeReplyFillsTheBufferAndTheConnectionIsReused)
{
    Device device;
    device.answer ({ 0x04, 0x00, 0x02, 0x05 });
    Bytes request { 0x04, 0x00, 0x01, 0x05 };
    juce::uint8 reply[4] {};
    // The reply capacity of 4 equals the length of the answer, so the call returns 4 with the
    // buffer full.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 4, reply, 4, false, false, 0), 4);
    EXPECT_EQ (Bytes (reply, reply + 4), Bytes ({ 0x04, 0x00, 0x02, 0x05 }));
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 4, reply, 4, false, false, 0), 4);
    // One connection on each side after two exchanges shows that the first connection was reused.
    EXPECT_EQ (client.XgetConnectionCount(), 1);
    EXPECT_EQ (device.server->XgetConnectionCount(), 1);

    // With replyCapacity 0 the request is written and 0 comes back at once.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 4, reply, 0, false, false, 0), 0);
    // Three requests reached the server, including the last one, which was sent with capacity 0.
    EXPECT_TRUE (device.listener.waitForMessages (3, 2000));
}

TEST_F (XTCPClientTest, EndByteModeStopsAtTheEndByteAndKeepsTheConnection)
{
    Device device;
    device.answer (XbytesOf ("OK\r"));
    Bytes request = XbytesOf ("GET\r");
    juce::uint8 reply[64] {};
    // The capacity is 64, but the read stops at the end byte 0x0D after 3 bytes. A tick afterwards
    // still keeps the connection.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, false, request.data(), 4, reply, 64, true, true, 0x0D), 3);
    EXPECT_EQ (Bytes (reply, reply + 3), XbytesOf ("OK\r"));
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 1);
}

TEST_F (XTCPClientTest, ReplyTimeoutReturnsWhatCameAndTheConnectionIsReplacedAfterTheTick)
{
    Device device;
    device.answer ({ 1, 2 });
    client.XsetReplyTimeout (300);
    Bytes request { 9 };
    juce::uint8 reply[8] {};
    // The device sends 2 of the 8 bytes asked for, so the 300 ms wait runs out. The call returns
    // the 2 bytes and logs the time-out.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 1, reply, 8, false, false, 0), 2);
    EXPECT_EQ (countInLog ("Timeout on waiting for remote reply. Only 2 bytes read"), 1);

    // The connection that timed out is not handed out again: the call fails with -1 until a tick
    // replaces it.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 1, reply, 8, false, false, 0), -1);
    EXPECT_EQ (countInLog ("XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!"), 1);

    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    device.answer ({ 1, 2, 3, 4, 5, 6, 7, 8 });
    // After the tick the connection count is 0, so this call connects anew and gets all 8 bytes.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 1, reply, 8, false, false, 0), 8);
}

TEST_F (XTCPClientTest, FailedConnectBarsTheAddressForThirtyTicks)
{
    // Nothing listens on a fresh free port, so the connect fails.
    const int closedPort = XfreeTcpPort();
    Bytes request { 1 };
    EXPECT_FALSE (client.XsendMessage (ip, closedPort, true, request.data(), 1));
    // The expected log text is matched as the client writes it.
    EXPECT_EQ (countInLog ("Cannot form connection to remore host 127.0.0.1:" + juce::String (closedPort)), 1);
    EXPECT_TRUE (client.XisBarred (ip, closedPort));

    // While barred no connect is tried, even once a device listens there.
    bool ok = false;
    XTCPServer device (closedPort, XNETWORK_PROTOCOL_CONTROLLER, ok);
    ASSERT_TRUE (ok);
    device.startThread();
    // The call returns -1 and the log count stays at 1: no connect was tried while the address is
    // barred.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, closedPort, true, request.data(), 1, nullptr, 0, false, false, 0), -1);
    EXPECT_EQ (countInLog ("Cannot form connection to remore host 127.0.0.1:" + juce::String (closedPort)), 1);

    // Ticks 1 to 29 leave the bar in place; the 30th clears it, so the bar lasts exactly thirty
    // ticks.
    for (int tick = 1; tick < 30; ++tick)
        client.XtimerCallback();
    EXPECT_TRUE (client.XisBarred (ip, closedPort));
    client.XtimerCallback();
    EXPECT_FALSE (client.XisBarred (ip, closedPort));

    EXPECT_TRUE (client.XsendMessage (ip, closedPort, true, request.data(), 1));
    device.XstopServer();
}

TEST_F (XTCPClientTest, IdleCloseWhenAskedAndNotOtherwise)
{
    Device device;
    Bytes request { 1 };
    juce::String other ("localhost");
    ASSERT_TRUE (client.XsendMessage (ip, device.port, true, request.data(), 1));
    ASSERT_TRUE (client.XsendMessage (other, device.port, false, request.data(), 1));
    EXPECT_EQ (client.XgetConnectionCount(), 2);
    client.XtimerCallback();
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 2);
    // The third idle tick closes one of the two connections.
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 1);

    client.XsetIdleTimeout (100);
    ASSERT_TRUE (client.XsendMessage (ip, device.port, true, request.data(), 1));
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 1);
}

// A connect that waits for its answer holds up neither the tick nor the bar check that the
// message thread makes: a message posted meanwhile runs both while the connect still waits.
TEST_F (XTCPClientTest, TheTickAndTheBarCheckRunWhileAConnectWaits)
{
    // Connects to this port stay waiting until makeRoom is called.
    XHangingPort hanging;
    std::atomic<int> sent { -1 };
    std::thread caller ([&]
    {
        Bytes request { 1 };
        juce::String address (ip);
        sent = client.XsendMessage (address, hanging.port, true, request.data(), 1) ? 1 : 0;
    });
    EXPECT_TRUE (XwaitUntil ([&] { return hanging.connectsWaiting() == 1; }, 10000));

    struct Outcome { std::atomic<bool> handled { false }, connectStillWaiting { false }; };
    auto outcome = std::make_shared<Outcome>();
    // Posted to the message thread. The outcome is shared, so the lambda's state stays valid
    // whenever it runs; the port is copied rather than reading hanging.
    juce::MessageManager::callAsync ([this, outcome, port = hanging.port]
    {
        client.XtimerCallback();
        (void) client.XisBarred (ip, port);
        outcome->connectStillWaiting = XHangingPort::connectsWaitingTo (port) == 1;
        outcome->handled = true;
    });
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return outcome->handled.load(); }, 10000));
    EXPECT_TRUE (outcome->connectStillWaiting);

    caller.join();
    // The waiting connect finally fails. The address is barred, the failure is logged once and no
    // connection is kept.
    EXPECT_EQ (sent, 0);
    EXPECT_TRUE (client.XisBarred (ip, hanging.port));
    EXPECT_EQ (countInLog ("Cannot form connection to remore host 127.0.0.1:" + juce::String (hanging.port)), 1);
    EXPECT_EQ (client.XgetConnectionCount(), 0);
}

// A stop does not wait for a connect under way, and a connect that succeeds after the stop is
// closed, not kept.
TEST_F (XTCPClientTest, AStopLeavesAConnectUnderWayWhichThenKeepsNothing)
{
    XHangingPort hanging;
    std::atomic<int> sent { -1 };
    std::thread caller ([&]
    {
        Bytes request { 1 };
        juce::String address (ip);
        sent = client.XsendMessage (address, hanging.port, true, request.data(), 1) ? 1 : 0;
    });
    EXPECT_TRUE (XwaitUntil ([&] { return hanging.connectsWaiting() == 1; }, 10000));
    // The stop returns while the connect still waits at the port.
    client.XstopClient();
    EXPECT_EQ (hanging.connectsWaiting(), 1);

    // makeRoom lets the waiting connect complete. The client then closes the socket it gets, which
    // the peer sees as closed.
    hanging.makeRoom();
    const int peer = hanging.acceptWithin (10000);
    EXPECT_GE (peer, 0);
    caller.join();
    EXPECT_EQ (sent, 0);
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    if (peer >= 0)
    {
        EXPECT_TRUE (XclosedByPeerWithin (peer, 10000));
        ::close (peer);
    }
}

// Two callers of one address at once make one connect: the second waits for the first's and
// both messages go over the connection it made.
TEST_F (XTCPClientTest, TwoCallersOfOneAddressShareOneConnect)
{
    XHangingPort hanging;
    std::atomic<int> sent { 0 };
    auto send = [&] (juce::uint8 byte)
    {
        Bytes request { byte };
        juce::String address (ip);
        sent += client.XsendMessage (address, hanging.port, false, request.data(), 1) ? 1 : 0;
    };
    std::thread first (send, (juce::uint8) 'a');
    // The second caller starts only once the first caller's connect both waits at the port and is
    // counted by the client. So the second caller arrives while that connect is under way.
    EXPECT_TRUE (XwaitUntil ([&] { return hanging.connectsWaiting() == 1 && client.XgetConnectsUnderWay() == 1; }, 10000));
    std::thread second (send, (juce::uint8) 'b');

    hanging.makeRoom();
    const int peer = hanging.acceptWithin (10000);
    first.join();
    second.join();
    EXPECT_EQ (sent, 2);
    EXPECT_EQ (client.XgetConnectionCount(), 1);
    ASSERT_GE (peer, 0);
    std::string received;
    // Reads until both bytes arrive or 10 s pass. The bytes are sorted afterwards because the
    // order of the two sends is not fixed.
    for (const auto end = juce::Time::getMillisecondCounter() + 10000; received.size() < 2 && juce::Time::getMillisecondCounter() < end;)
    {
        char bytes[8];
        const int got = XSocketIO::XwaitReadable (peer, 50) > 0 ? XSocketIO::XreadAvailable (peer, bytes, (int) sizeof (bytes)) : 0;
        if (got > 0)
            received.append (bytes, (size_t) got);
    }
    ::close (peer);
    std::sort (received.begin(), received.end());
    EXPECT_EQ (received, "ab");
}

// The reply wait is measured on the clock: once the clock has passed the time-out the wait ends,
// however few read periods have gone by; short of the time-out a late reply is still taken.
TEST_F (XTCPClientTest, TheReplyWaitEndsWhenTheClockPassesTheTimeout)
{
    XSteppedNetworkClock clock;
    juce::StreamingSocket listener;
    const int port = XfreeTcpPort();
    ASSERT_TRUE (listener.createListener (port, "127.0.0.1"));
    std::atomic<int> result { 1 };
    std::atomic<bool> returned { false };
    auto exchange = [&]
    {
        returned = false;
        return std::thread ([&]
        {
            Bytes request { 9 };
            juce::uint8 reply[8] {};
            juce::String address (ip);
            result = client.XsendMessageAndGetReply (address, port, true, request.data(), 1, reply, 8, false, false, 0);
            returned = true;
        });
    };

    auto caller = exchange();
    std::unique_ptr<juce::StreamingSocket> peer (listener.waitForNextConnection());
    ASSERT_NE (peer, nullptr);
    EXPECT_EQ (XreadFor (*peer, 10000, 1), Bytes { 9 });
    // The clock jumps 54 s before the reply is sent, and all 8 bytes are still taken: 54 s is
    // short of the time-out.
    clock.Xadvance (54000);
    EXPECT_TRUE (XsendAll (*peer, { 1, 2, 3, 4, 5, 6, 7, 8 }));
    caller.join();
    EXPECT_EQ (result, 8);

    caller = exchange();
    EXPECT_EQ (XreadFor (*peer, 10000, 1), Bytes { 9 });
    // The clock runs some fifty times faster than real time from here (the wait may start
    // after the request has reached the peer): the time-out passes within about a second.
    EXPECT_TRUE (XwaitUntil ([&] { clock.Xadvance (100); return returned.load(); }, 15000));
    peer->close(); // ends a wait that goes on
    caller.join();
    // This time nothing came before the time-out, so the call returns 0 and logs that 0 bytes were
    // read.
    EXPECT_EQ (result, 0);
    EXPECT_EQ (countInLog ("XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 0 bytes read"), 1);
}

} // namespace xtcpclienttest
