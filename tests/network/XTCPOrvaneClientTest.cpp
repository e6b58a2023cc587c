#include "network/NetworkTestSupport.h"
#include "network/XTCPServer.h"
#include "network/XTCPOrvaneClient.h"
#include "network/XNetworkLimits.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace xtcporvaneclienttest
{

namespace
{
    const Bytes busyReply = XbytesOf ("\x1b" "Error /Int/Error:10\r");
    const Bytes okReply = XbytesOf ("\x1b" "Ok /Dev/Mute:1\r");
    const Bytes keepAliveMessage = XbytesOf ("\x1b" "KeepAlive \r");
    constexpr int keepAliveIntervalMs = 100;

    // A newer-family device stand-in on loopback.
    struct Device
    {
        Device()
        {
            port = XfreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, XNETWORK_PROTOCOL_ORVANE, ok);
            EXPECT_TRUE (ok);
            server->XaddServerListener (&listener);
            server->startThread();
        }
        ~Device()
        {
            server->XstopServer();
            server->stopThread (10000);
        }
        size_t count (const Bytes& message) const
        {
            const auto all = listener.messages();
            return (size_t) std::count (all.begin(), all.end(), message);
        }
        int port = 0;
        RecordingServerListener listener;
        std::unique_ptr<XTCPServer> server;
    };

    // The protocol's busy answer, as the protocol layer would recognise it.
    struct BusyCheck : public XBusyReplyCheck
    {
        bool XisBusyReply (const void* reply, unsigned size) const override
        {
            return size == busyReply.size() && std::memcmp (reply, busyReply.data(), size) == 0;
        }
    };
    const BusyCheck busyCheck;

    void setReply (juce::MemoryBlock& block, unsigned* size, const Bytes& reply)
    {
        block.replaceAll (reply.data(), reply.size());
        *size = (unsigned) reply.size();
    }

    struct MessageRecorder : public XOrvaneProtocolListener
    {
        void XorvaneMessageHandler (juce::uint64 id, juce::String&, int, juce::MemoryBlock& message, unsigned size) override
        {
            const juce::ScopedLock sl (lock);
            deviceID = id;
            received.emplace_back (static_cast<juce::uint8*> (message.getData()), static_cast<juce::uint8*> (message.getData()) + size);
        }
        std::vector<Bytes> messages() { const juce::ScopedLock sl (lock); return received; }
        juce::CriticalSection lock;
        std::vector<Bytes> received;
        juce::uint64 deviceID = 0;
    };
}

class XTCPOrvaneClientTest : public NetworkTest
{
protected:
    void TearDown() override
    {
        client.XstopClient();
        NetworkTest::TearDown();
    }
    void start (bool async, const Bytes& keepAlive = {})
    {
        XTCPOrvaneClientTimings timings;
        timings.busyResendDelayMs = 100;
        timings.keepAliveIntervalMs = keepAliveIntervalMs;
        timings.replyTimeoutMs = 2000;
        client.XsetTimings (timings);
        client.XstartClient (keepAlive.empty() ? nullptr : (void*) keepAlive.data(), (int) keepAlive.size(), async);
    }
    void SetUp() override
    {
        NetworkTest::SetUp();
        client.XsetBusyReplyCheck (&busyCheck);
    }
    XTCPOrvaneClient client;
    juce::String ip { "127.0.0.1" };
    const juce::uint64 deviceID = 0x02000a4d0002ull;
};

TEST_F (XTCPOrvaneClientTest, BusyReplyIsAnsweredByOneResend)
{
    Device device;
    std::atomic<int> requests { 0 };
    device.listener.replyFunction = [&] (const Bytes&, juce::MemoryBlock& reply, unsigned* size)
    {
        setReply (reply, size, ++requests == 1 ? busyReply : okReply);
    };
    start (false);
    Bytes request = XbytesOf ("\x1b" "Get /Dev/Mute:\r");
    juce::MemoryBlock reply;
    unsigned replySize = 0;
    const int length = client.XsendMessageAndGetReply (deviceID, ip, device.port, false, request.data(), (unsigned) request.size(), reply, replySize);
    ASSERT_EQ (length, (int) okReply.size());
    EXPECT_EQ (Bytes ((juce::uint8*) reply.getData(), (juce::uint8*) reply.getData() + replySize), okReply);
    EXPECT_EQ (requests, 2);
    EXPECT_EQ (countInLog ("Detect device busy and temperory not accepting command. IP:127.0.0.1:" + juce::String (device.port)), 1);
}

TEST_F (XTCPOrvaneClientTest, ABusyReplyAfterTheResendOrWithoutACheckIsReturnedUnchanged)
{
    struct Case { const XBusyReplyCheck* check; int requests; };
    for (auto c : { Case { &busyCheck, 2 }, Case { nullptr, 1 } })
    {
        Device device;
        std::atomic<int> requests { 0 };
        device.listener.replyFunction = [&] (const Bytes&, juce::MemoryBlock& reply, unsigned* size)
        {
            ++requests;
            setReply (reply, size, busyReply);
        };
        client.XsetBusyReplyCheck (c.check);
        start (false);
        Bytes request = XbytesOf ("\x1b" "Get /Dev/Mute:\r");
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        EXPECT_EQ (client.XsendMessageAndGetReply (deviceID, ip, device.port, false, request.data(), (unsigned) request.size(), reply, replySize),
                   (int) busyReply.size());
        EXPECT_EQ (requests, c.requests);
    }
}

TEST_F (XTCPOrvaneClientTest, KeepAliveGoesOutAtOnceAndThenEveryInterval)
{
    Device device;
    device.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned* size)
    {
        setReply (reply, size, XbytesOf ("\x1b" "Ok \r"));
    };
    const auto startTime = juce::Time::getMillisecondCounter();
    start (false, keepAliveMessage);
    Bytes hello = XbytesOf ("\x1b" "Set /Dev/Mute:0\r");
    ASSERT_TRUE (client.XsendMessage (deviceID, ip, device.port, false, hello.data(), (unsigned) hello.size()));
    // The first keep-alive goes out at once, then one per interval: wait for five of them.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return device.count (keepAliveMessage) >= 5; }, 20000));
    const auto keepAlives = device.count (keepAliveMessage);
    const auto elapsed = juce::Time::getMillisecondCounter() - startTime;
    // Never more than one at once and one per interval since (a busy host only makes fewer).
    EXPECT_LE (keepAlives, 2u + elapsed / (juce::uint32) keepAliveIntervalMs);
    EXPECT_TRUE (client.XcheckTCPConnectionExists (deviceID, ip, device.port));
}

TEST_F (XTCPOrvaneClientTest, UpdateConnectionDeliversUnsolicitedMessages)
{
    Device device;
    MessageRecorder recorder;
    client.XaddOrvaneMessageListener (&recorder);
    start (true);
    Bytes subscribe = XbytesOf ("\x1b" "Subscribe /Dev/Mute:\r");
    ASSERT_TRUE (client.XsendStartupMessage (deviceID, ip, device.port, false, subscribe.data(), (unsigned) subscribe.size()));
    // The start-up message goes out only on the call that connects.
    ASSERT_TRUE (client.XsendStartupMessage (deviceID, ip, device.port, false, subscribe.data(), (unsigned) subscribe.size()));
    // A marker on the same connection: what the calls above sent arrives before it.
    Bytes marker = XbytesOf ("\x1b" "Lock /Int/Marker:1\r");
    ASSERT_TRUE (client.XsendMessage (deviceID, ip, device.port, false, marker.data(), (unsigned) marker.size()));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return device.count (marker) == 1; }, 5000));
    EXPECT_EQ (device.count (subscribe), 1u);

    Bytes updates = XbytesOf ("xx\x1b" "Update /Dev/Mute:1\r\x1b" "Update /Dev/Mute:0\r");
    device.server->XsendMessageToAllConnections (updates.data(), (unsigned) updates.size());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return recorder.messages().size() >= 2; }, 2000));
    EXPECT_EQ (recorder.messages()[0], XbytesOf ("\x1b" "Update /Dev/Mute:1\r"));
    EXPECT_EQ (recorder.messages()[1], XbytesOf ("\x1b" "Update /Dev/Mute:0\r"));
    EXPECT_EQ (recorder.deviceID, deviceID);

    // Exchanges are refused on an update connection.
    juce::MemoryBlock reply;
    unsigned replySize = 0;
    EXPECT_EQ (client.XsendMessageAndGetReply (deviceID, ip, device.port, false, subscribe.data(), (unsigned) subscribe.size(), reply, replySize), -1);
    client.XremoveOrvaneMessageListener (&recorder);
}

TEST_F (XTCPOrvaneClientTest, FailedConnectBarsTheDeviceForThirtyTicks)
{
    start (false);
    const int closedPort = XfreeTcpPort();
    Bytes request = XbytesOf ("\x1b" "Get /Dev/Mute:\r");
    juce::MemoryBlock reply;
    unsigned replySize = 7;
    EXPECT_EQ (client.XsendMessageAndGetReply (deviceID, ip, closedPort, false, request.data(), (unsigned) request.size(), reply, replySize), -1);
    EXPECT_EQ (replySize, 0u);
    EXPECT_TRUE (client.XisBarred (deviceID, ip, closedPort));
    for (int tick = 0; tick < 29; ++tick)
        client.XtimerCallback();
    EXPECT_TRUE (client.XisBarred (deviceID, ip, closedPort));
    client.XtimerCallback();
    EXPECT_FALSE (client.XisBarred (deviceID, ip, closedPort));
}

// A peer that never ends its message costs the connection, not unbounded memory (run under ASan too).
TEST_F (XTCPOrvaneClientTest, EndlessMessageOnAnUpdateConnectionIsRefusedAtTheCap)
{
    const int port = XfreeTcpPort();
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (port, "127.0.0.1"));
    start (true);
    Bytes hello = XbytesOf ("\x1b" "Subscribe /Dev/Mute:\r");
    ASSERT_TRUE (client.XsendMessage (deviceID, ip, port, false, hello.data(), (unsigned) hello.size()));
    std::unique_ptr<juce::StreamingSocket> peer (listener.waitForNextConnection());
    ASSERT_NE (peer, nullptr);

    const juce::String refusal ("XTCPOrvaneClientConnection::xreadNextMessage: Message from");
    Bytes chunk (64 * 1024, 'q');
    chunk[0] = 0x1B;
    for (size_t sent = 0; sent < 2u * XNetworkLimits::C_maxMessageSize; sent += chunk.size())
    {
        if (! XsendAll (*peer, chunk))
            break;
        chunk[0] = 'q';
    }
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog (refusal) == 1; }, 5000));
    // The inactive connection goes at the next tick after its thread has let go of it.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&]
    {
        client.XtimerCallback();
        return ! client.XcheckTCPConnectionExists (deviceID, ip, port);
    }, 2000));
}

// A connect waits outside the client's lock: the tick on the message thread and the other
// devices' exchanges go on while one device's connect is under way.
TEST_F (XTCPOrvaneClientTest, AConnectUnderWayHoldsUpNeitherTheTickNorOtherDevices)
{
    Device device;
    device.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned* size) { setReply (reply, size, okReply); };
    XHangingPort hanging;
    start (false);
    Bytes request = XbytesOf ("\x1b" "Get /Dev/Mute:\r");
    std::atomic<int> hungResult { 0 };
    std::thread caller ([&]
    {
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        hungResult = client.XsendMessageAndGetReply (deviceID + 1, ip, hanging.port, false, request.data(), (unsigned) request.size(),
                                                     reply, replySize);
    });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return client.XgetConnectsUnderWay() == 1; }, 10000));

    client.XtimerCallback();
    juce::MemoryBlock reply;
    unsigned replySize = 0;
    const int length = client.XsendMessageAndGetReply (deviceID, ip, device.port, false, request.data(), (unsigned) request.size(), reply, replySize);
    // Done while the other connect still waits for its time-out.
    EXPECT_EQ (client.XgetConnectsUnderWay(), 1);
    EXPECT_EQ (length, (int) okReply.size());
    caller.join();
    EXPECT_EQ (hungResult, -1);
    EXPECT_TRUE (client.XisBarred (deviceID + 1, ip, hanging.port));
    EXPECT_FALSE (client.XisBarred (deviceID, ip, device.port));
}

// Stopping the client ends an exchange that waits for a reply that never comes, instead of
// waiting out the reply time-out, and ends every connection thread with it.
TEST_F (XTCPOrvaneClientTest, StoppingEndsAnExchangeWaitingForItsReply)
{
    // Answers the keep-alive only: the first goes out as the connection starts and, left
    // unanswered, would end the connection before the request goes out.
    Device device;
    device.listener.replyFunction = [] (const Bytes& message, juce::MemoryBlock& reply, unsigned* size)
    {
        if (message == keepAliveMessage)
            setReply (reply, size, XbytesOf ("\x1b" "Ok \r"));
    };
    Device other;
    XTCPOrvaneClientTimings timings;
    timings.replyTimeoutMs = 600000;
    client.XsetTimings (timings);
    client.XstartClient ((void*) keepAliveMessage.data(), (int) keepAliveMessage.size(), false);
    other.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned* size) { setReply (reply, size, okReply); };
    Bytes request = XbytesOf ("\x1b" "Get /Dev/Mute:\r");
    std::atomic<int> result { 0 };
    std::atomic<bool> returned { false };
    std::thread caller ([&]
    {
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        result = client.XsendMessageAndGetReply (deviceID, ip, device.port, false, request.data(), (unsigned) request.size(), reply, replySize);
        returned = true;
    });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return device.count (request) == 1; }, 10000));
    ASSERT_TRUE (client.XsendMessage (deviceID + 1, ip, other.port, false, request.data(), (unsigned) request.size()));
    EXPECT_EQ (client.XgetConnectionCount(), 2);

    std::atomic<bool> stopped { false };
    std::thread stopper ([&] { client.XstopClient(); stopped = true; });
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return stopped && returned; }, 60000));
    stopper.join();
    caller.join();
    EXPECT_EQ (result, -1);
    EXPECT_EQ (client.XgetConnectionCount(), 0);
}

// The wait for a reply is measured on the clock: once the clock has passed the time-out of
// silence the exchange ends, however few read periods have gone by meanwhile.
TEST_F (XTCPOrvaneClientTest, AReplyWaitEndsWhenTheClockPassesItsTimeout)
{
    XSteppedNetworkClock clock;
    Device device;     // records the request, never answers
    client.XstartClient (nullptr, 0, false);
    ASSERT_EQ (client.XgetTimings().replyTimeoutMs, 55000);
    Bytes request = XbytesOf ("\x1b" "Get /Dev/Mute:\r");
    std::atomic<int> result { 0 };
    std::atomic<bool> returned { false };
    std::thread caller ([&]
    {
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        result = client.XsendMessageAndGetReply (deviceID, ip, device.port, false, request.data(), (unsigned) request.size(), reply, replySize);
        returned = true;
    });
    EXPECT_TRUE (XwaitUntil ([&] { return device.count (request) == 1; }, 10000));
    // The clock runs some fifty times faster than real time from here (the wait may start
    // after the request has reached the peer): the time-out passes within about a second.
    EXPECT_TRUE (XwaitUntil ([&] { clock.Xadvance (100); return returned.load(); }, 15000));
    if (! returned)
        client.XstopClient(); // ends the wait
    caller.join();
    EXPECT_EQ (result, -1);
    EXPECT_EQ (countInLog ("XTCPOrvaneClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"), 1);
}

// A device that closes its update connection loses it at the next tick; the next message
// connects again.
TEST_F (XTCPOrvaneClientTest, AnUpdateConnectionClosedByTheDeviceIsMadeAgain)
{
    const int port = XfreeTcpPort();
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (port, "127.0.0.1"));
    start (true);
    Bytes hello = XbytesOf ("\x1b" "Subscribe /Dev/Mute:\r");
    ASSERT_TRUE (client.XsendMessage (deviceID, ip, port, false, hello.data(), (unsigned) hello.size()));
    std::unique_ptr<juce::StreamingSocket> first (listener.waitForNextConnection());
    ASSERT_NE (first, nullptr);
    first->close();

    ASSERT_TRUE (XpumpMessageLoopUntil ([&]
    {
        client.XtimerCallback();
        return ! client.XcheckTCPConnectionExists (deviceID, ip, port);
    }, 10000));
    ASSERT_TRUE (client.XsendMessage (deviceID, ip, port, false, hello.data(), (unsigned) hello.size()));
    ASSERT_EQ (listener.waitUntilReady (true, 10000), 1);
    std::unique_ptr<juce::StreamingSocket> second (listener.waitForNextConnection());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (XreadFor (*second, 5000, hello.size()), hello);
}

} // namespace xtcporvaneclienttest
