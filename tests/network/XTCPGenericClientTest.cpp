#include "network/NetworkTestSupport.h"
#include "network/XTCPGenericClient.h"
#include "network/XTCPControllerClient.h"
#include <memory>
#include <thread>
#include <unistd.h>

namespace xtcpgenericclienttest
{

namespace
{
    // A device stand-in that accepts one connection and lets the test write to it.
    struct RawDevice
    {
        RawDevice()
        {
            port = XfreeTcpPort();
            EXPECT_TRUE (listener.createListener (port, "127.0.0.1"));
        }
        juce::StreamingSocket& accept()
        {
            peer.reset (listener.waitForNextConnection());
            return *peer;
        }
        int port = 0;
        juce::StreamingSocket listener;
        std::unique_ptr<juce::StreamingSocket> peer;
    };

    struct Recorder : public XGenericProtocolListener
    {
        void XgenericMessageHandler (VelmarControlTransportType, juce::String&, int, void* data, unsigned size) override
        {
            const juce::ScopedLock sl (lock);
            received.emplace_back (static_cast<juce::uint8*> (data), static_cast<juce::uint8*> (data) + size);
        }
        std::vector<Bytes> messages() { const juce::ScopedLock sl (lock); return received; }
        juce::CriticalSection lock;
        std::vector<Bytes> received;
    };
}

class XTCPGenericClientTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        description.frameType = 2;
        description.stop = { 0x0D };
        client.XaddGenericMessageListener (&recorder);
        client.XstartClient();
    }
    void TearDown() override
    {
        client.XstopClient();
        NetworkTest::TearDown();
    }
    TestFraming description;
    XTCPGenericClient client;
    Recorder recorder;
    juce::String ip { "127.0.0.1" };
};

TEST_F (XTCPGenericClientTest, ReplyIsFramedByTheStopByteAndTheRestStaysForTheNextMessage)
{
    RawDevice device;
    Bytes request = XbytesOf ("Q\r");
    std::thread writer ([&]
    {
        auto& peer = device.accept();
        XreadFor (peer, 1000, 2);
        XsendAll (peer, { 0x41, 0x42 });
        juce::Thread::sleep (5);
        XsendAll (peer, { 0x43, 0x0D, 0x44, 0x45 });
        XsendAll (peer, { 0x0D });
    });
    juce::uint8 reply[64] {};
    const int length = client.XsendMessageAndGetReply (ip, device.port, &description, false, request.data(), 2, reply, sizeof (reply));
    ASSERT_EQ (length, 4);
    EXPECT_EQ (Bytes (reply, reply + 4), Bytes ({ 0x41, 0x42, 0x43, 0x0D }));
    // The bytes after the stop byte begin the next message, delivered by the connection's thread.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return recorder.messages().size() == 1; }, 2000));
    EXPECT_EQ (recorder.messages()[0], Bytes ({ 0x44, 0x45, 0x0D }));
    writer.join();
}

TEST_F (XTCPGenericClientTest, StartupMessagesOnlyOnConnectAndOneDescriptionPerConnection)
{
    RawDevice device;
    Bytes first = XbytesOf ("INIT\r"), second = XbytesOf ("MODE\r");
    juce::Array<void*> messages { first.data(), second.data() };
    juce::Array<unsigned> sizes { (unsigned) first.size(), (unsigned) second.size() };
    juce::Array<int> gaps { 10, 10 };
    ASSERT_TRUE (client.XsendStartupMessage (ip, device.port, &description, false, messages, sizes, gaps));
    ASSERT_TRUE (client.XsendStartupMessage (ip, device.port, &description, false, messages, sizes, gaps));
    auto& peer = device.accept();
    EXPECT_EQ (XreadFor (peer, 300), XbytesOf ("INIT\rMODE\r"));

    TestFraming other;
    other.frameType = 4;
    Bytes data { 1 };
    EXPECT_FALSE (client.XsendMessage (ip, device.port, &other, false, data.data(), 1));
    EXPECT_EQ (countInLog ("XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!"), 1);

    // A released connection goes at the next tick at which its thread does not hold it.
    client.XreleaseConnection (ip, device.port, &description);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&]
    {
        client.XtimerCallback();
        return client.XgetConnectionCount() == 0;
    }, 2000));
}

TEST_F (XTCPGenericClientTest, ControllerClientDeliversEveryReadAndNeverConnectsToAsk)
{
    XTCPControllerClient controller;
    Recorder received;
    controller.XaddGenericMessageListener (&received);
    controller.XstartClient();
    RawDevice device;
    juce::String address ("127.0.0.1");
    EXPECT_FALSE (controller.XisTCPConnected (address, device.port, false));
    EXPECT_EQ (controller.XgetConnectionCount(), 0);

    bool connectTried = false;
    Bytes data = XbytesOf ("on");
    ASSERT_TRUE (controller.XsendMessage (address, device.port, false, data.data(), 2, connectTried));
    EXPECT_TRUE (connectTried);
    EXPECT_TRUE (controller.XisTCPConnected (address, device.port, false));
    auto& peer = device.accept();
    XsendAll (peer, XbytesOf ("state=1"));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return received.messages().size() == 1; }, 2000));
    EXPECT_EQ (received.messages()[0], XbytesOf ("state=1"));
    controller.XstopClient();
}

// A connect that waits for its answer holds up neither the tick, nor the bar check, nor a stop
// made on the message thread; a connect that succeeds after the stop is closed, not kept.
TEST_F (XTCPGenericClientTest, TheTickTheBarCheckAndAStopRunWhileAConnectWaits)
{
    XHangingPort hanging;
    std::atomic<int> sent { -1 };
    std::thread caller ([&]
    {
        Bytes request = XbytesOf ("Q\r");
        juce::String address (ip);
        sent = client.XsendMessage (address, hanging.port, &description, false, request.data(), 2) ? 1 : 0;
    });
    EXPECT_TRUE (XwaitUntil ([&] { return hanging.connectsWaiting() == 1; }, 10000));

    struct Outcome { std::atomic<bool> handled { false }, waitingAfterTick { false }, waitingAfterStop { false }; };
    auto outcome = std::make_shared<Outcome>();
    juce::MessageManager::callAsync ([this, outcome, port = hanging.port]
    {
        client.XtimerCallback();
        (void) client.XisBarred (ip, port);
        outcome->waitingAfterTick = XHangingPort::connectsWaitingTo (port) == 1;
        client.XstopClient();
        outcome->waitingAfterStop = XHangingPort::connectsWaitingTo (port) == 1;
        outcome->handled = true;
    });
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return outcome->handled.load(); }, 10000));
    EXPECT_TRUE (outcome->waitingAfterTick);
    EXPECT_TRUE (outcome->waitingAfterStop);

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

// The reply wait is measured on the clock: once the clock has passed the time-out of silence
// the exchange ends, however few read steps have gone by meanwhile.
TEST_F (XTCPGenericClientTest, AReplyWaitEndsWhenTheClockPassesItsTimeout)
{
    XSteppedNetworkClock clock;
    RawDevice device;
    client.XsetReplyTimeout (60000);
    std::atomic<int> result { 0 };
    std::atomic<bool> returned { false };
    std::thread caller ([&]
    {
        Bytes request = XbytesOf ("Q\r");
        juce::uint8 reply[64] {};
        result = client.XsendMessageAndGetReply (ip, device.port, &description, false, request.data(), 2, reply, sizeof (reply));
        returned = true;
    });
    auto& peer = device.accept();
    EXPECT_EQ (XreadFor (peer, 10000, 2), XbytesOf ("Q\r"));
    // The clock runs some fifty times faster than real time from here (the wait may start
    // after the request has reached the peer): the time-out passes within about a second.
    EXPECT_TRUE (XwaitUntil ([&] { clock.Xadvance (100); return returned.load(); }, 15000));
    peer.close(); // ends a wait that goes on
    caller.join();
    EXPECT_EQ (result, -1);
    EXPECT_EQ (countInLog ("XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"), 1);
}

} // namespace xtcpgenericclienttest
