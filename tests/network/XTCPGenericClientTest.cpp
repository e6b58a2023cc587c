#include "network/NetworkTestSupport.h"
#include "network/XTCPGenericClient.h"
#include "network/XTCPControllerClient.h"
#include <list>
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
        void XgenericMessageHandler (VelmarControlTransportType, juce::String&, int port, void* data, unsigned size) override
        {
            const juce::ScopedLock sl (lock);
            received.emplace_back (static_cast<juce::uint8*> (data), static_cast<juce::uint8*> (data) + size);
            ports.push_back (port);
        }
        std::vector<Bytes> messages() { const juce::ScopedLock sl (lock); return received; }
        // The messages from the device on the port, in the order they came.
        std::vector<Bytes> messagesFrom (int port)
        {
            const juce::ScopedLock sl (lock);
            std::vector<Bytes> from;
            for (size_t n = 0; n < received.size(); ++n)
                if (ports[n] == port)
                    from.push_back (received[n]);
            return from;
        }
        juce::CriticalSection lock;
        std::vector<Bytes> received;
        std::vector<int> ports;
    };

    Bytes joined (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }

    // The framings of a test's connections, each kept as long as the test: a connection keeps
    // the one it was opened with.
    struct Framings
    {
        const TestFraming* add (int frameType, const Bytes& start, const Bytes& stop)
        {
            auto& framing = kept.emplace_back();
            framing.frameType = frameType;
            framing.start = start;
            framing.stop = stop;
            return &framing;
        }
        std::list<TestFraming> kept;
    };

    // A clock that reads 10 ms later at every reading, as if the reading thread were held up
    // between any two of its readings: a reader's 10 ms of silence are over at its first check.
    class LateNetworkClock : public XNetworkClock
    {
    public:
        LateNetworkClock() { XNetworkClock::XsetInstance (this); }
        ~LateNetworkClock() override { XNetworkClock::XsetInstance (nullptr); }
        juce::int64 XnowMilliseconds() override { return reading += 10; }

    private:
        std::atomic<juce::int64> reading { 1000000 };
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

// Frame type 1, start and stop bytes, as the connection's thread delivers what a device sends
// unasked. Each case's bytes come in one write, followed by a last message ("END" between the
// start and stop bytes): once that has arrived, everything before it has been read, and the
// messages before it are exactly the case's.
TEST_F (XTCPGenericClientTest, StartAndStopFramingDeliversWhatLiesBetweenTheSequences)
{
    const Bytes junk (1023, 0x20); // neither a start nor a stop byte
    struct Case
    {
        const char* name;
        Bytes start, stop;
        Bytes sent;
        std::vector<Bytes> expected;
    };
    const std::vector<Case> cases {
        { "bytes before the start are not delivered", { 0x7E }, { 0x0A },
          { 0x01, 0x02, 0x7E, 0x41, 0x42, 0x0A },
          { { 0x7E, 0x41, 0x42, 0x0A } } },
        // A message ends with the stop sequence's first byte; the rest of it lies before the
        // next start and is dropped with the bytes there.
        { "two-byte start and stop sequences", { 0xAA, 0x55 }, { 0x0D, 0x0A },
          { 0x33, 0xAA, 0x55, 0x01, 0x02, 0x0D, 0x0A, 0xAA, 0x55, 0x03, 0x0D, 0x0A },
          { { 0xAA, 0x55, 0x01, 0x02, 0x0D }, { 0xAA, 0x55, 0x03, 0x0D } } },
        { "the start sequence's first byte alone is no start", { 0xAA, 0x55 }, { 0x0D },
          { 0xAA, 0x41, 0xAA, 0x55, 0x42, 0x0D },
          { { 0xAA, 0x55, 0x42, 0x0D } } },
        { "the stop sequence's first byte alone is no stop", { 0x7E }, { 0x0D, 0x0A },
          { 0x7E, 0x41, 0x0D, 0x42, 0x0D, 0x0A },
          { { 0x7E, 0x41, 0x0D, 0x42, 0x0D } } },
        // No message for a stop before the start; the bytes up to it go, and the message
        // after it comes on the next read.
        { "a stop before the start", { 0x7E }, { 0x0A },
          { 0x41, 0x0A, 0x7E, 0x42, 0x0A },
          { { 0x7E, 0x42, 0x0A } } },
        // The 1024-byte buffer fills with the junk and the start byte: that message is given up
        // with the buffer, its rest ends with a stop before the next start, and the next
        // message comes whole.
        { "a start at the buffer's last byte", { 0x7E }, { 0x0A },
          joined ({ junk, { 0x7E, 0x5A, 0x0A, 0x7E, 0x4F, 0x4B, 0x0A } }),
          { { 0x7E, 0x4F, 0x4B, 0x0A } } },
    };

    Framings framings;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto* framing = framings.add (1, c.start, c.stop);
        RawDevice device;
        // Connects, with nothing to send: the connection's thread reads from then on.
        ASSERT_TRUE (client.XsendStartupMessage (ip, device.port, framing, false, {}, {}, {}));
        auto& peer = device.accept();

        const Bytes end = joined ({ c.start, XbytesOf ("END"), { c.stop.front() } });
        ASSERT_TRUE (XsendAll (peer, joined ({ c.sent, c.start, XbytesOf ("END"), c.stop })));
        ASSERT_TRUE (XwaitUntil ([&]
        {
            const auto from = recorder.messagesFrom (device.port);
            return ! from.empty() && from.back() == end;
        }, 30000));
        auto received = recorder.messagesFrom (device.port);
        received.pop_back();
        EXPECT_EQ (received, c.expected);
    }
}

// Frame type 1 in a reply that comes in several reads: a sequence split between two reads is
// found once whole, and a stop byte without the rest of its sequence ends nothing.
TEST_F (XTCPGenericClientTest, StartAndStopFramedReplyIsFoundAcrossReads)
{
    struct Case
    {
        const char* name;
        Bytes start, stop;
        std::vector<Bytes> reads;
        Bytes expected;
    };
    const std::vector<Case> cases {
        { "bytes before the start in earlier reads", { 0x7E }, { 0x0A },
          { { 0x01, 0x02, 0x03 }, { 0x04, 0x7E, 0x41 }, { 0x42, 0x0A } },
          { 0x7E, 0x41, 0x42, 0x0A } },
        { "start and stop sequences split between reads", { 0xAA, 0x55 }, { 0x0D, 0x0A },
          { { 0x31, 0x32, 0xAA }, { 0x55, 0x01, 0x02, 0x0D }, { 0x0A } },
          { 0xAA, 0x55, 0x01, 0x02, 0x0D } },
        { "a read ending in the stop's first byte", { 0x7E }, { 0x0D, 0x0A },
          { { 0x7E, 0x41, 0x0D }, { 0x0D, 0x0A } },
          { 0x7E, 0x41, 0x0D, 0x0D } },
    };

    Framings framings;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto* framing = framings.add (1, c.start, c.stop);
        RawDevice device;
        std::thread writer ([&]
        {
            auto& peer = device.accept();
            XreadFor (peer, 30000, 2);
            for (auto& read : c.reads)
            {
                XsendAll (peer, read);
                juce::Thread::sleep (30); // most often a read of its own
            }
        });
        Bytes request = XbytesOf ("Q\r");
        juce::uint8 reply[64] {};
        const int length = client.XsendMessageAndGetReply (ip, device.port, framing, false, request.data(), 2, reply, sizeof (reply));
        writer.join();
        ASSERT_GE (length, 0);
        EXPECT_EQ (Bytes (reply, reply + length), c.expected);
    }
}

// A reader whose thread runs late (its silence is over at the first look) still reads once
// and searches what it holds: of two messages that arrive together, the second, held after
// the first has gone, is delivered too, not dropped unsearched.
TEST_F (XTCPGenericClientTest, HeldMessagesAreDeliveredWhenTheReaderRunsLate)
{
    LateNetworkClock clock;
    Framings framings;
    for (int frameType : { 1, 2 })
    {
        SCOPED_TRACE (frameType);
        const auto* framing = framings.add (frameType, frameType == 1 ? Bytes { 0x7E } : Bytes {}, { 0x0A });
        RawDevice device;
        ASSERT_TRUE (client.XsendStartupMessage (ip, device.port, framing, false, {}, {}, {}));
        auto& peer = device.accept();
        ASSERT_TRUE (XsendAll (peer, { 0x7E, 0x41, 0x0A, 0x7E, 0x42, 0x0A }));
        EXPECT_TRUE (XwaitUntil ([&] { return recorder.messagesFrom (device.port).size() == 2; }, 30000));
        EXPECT_EQ (recorder.messagesFrom (device.port), (std::vector<Bytes> { { 0x7E, 0x41, 0x0A }, { 0x7E, 0x42, 0x0A } }));
    }
}

} // namespace xtcpgenericclienttest
