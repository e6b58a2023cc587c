/*
 * Runs the UDP servers and client over loopback. Each test takes a fresh free port, starts a
 * server with a recording listener, and sends raw datagrams from a throwaway socket. It then
 * compares what the listener was handed. The framing tests end every case with a marker datagram
 * and compare only after the marker has arrived, so every earlier datagram has been dealt with.
 * The worker tests keep the listener's handlers held so workers stay busy, then call the timer
 * callback by hand to watch the worker count fall. The client tests cover the 2048-byte send
 * limit, broadcast on an interface, and how connections are keyed and expired.
 */
#include "network/NetworkTestSupport.h"
#include "network/XNetworkLimits.h"
#include "network/XUDPServer.h"
#include "network/XUDPGenericServer.h"
#include "network/XUDPClient.h"
#include <algorithm>
#include <map>

namespace xudpservertest
{

namespace
{
    // Binding to port 0 lets the system pick the sending port, and binding to `from` lets a test
    // send from another loopback address. The ASSERTs only return from this helper, not from the
    // calling test.
    void sendDatagram (int port, const Bytes& bytes, const juce::String& from = "127.0.0.1")
    {
        juce::DatagramSocket socket (false);
        ASSERT_TRUE (socket.bindToPort (0, from));
        ASSERT_EQ (socket.write ("127.0.0.1", port, bytes.data(), (int) bytes.size()), (int) bytes.size());
    }

    struct GenericRecorder : public XGenericProtocolListener
    {
        // Runs on the server's reading thread while the test polls messages(), so every field is
        // written under the lock and the bytes are copied out of the buffer before returning.
        void XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port, void* data, unsigned size) override
        {
            const juce::ScopedLock sl (lock);
            lastTransport = transport;
            lastIp = ip;
            lastPort = port;
            received.emplace_back (static_cast<juce::uint8*> (data), static_cast<juce::uint8*> (data) + size);
        }
        // Returns a copy, so callers can scan it without holding the lock.
        std::vector<Bytes> messages() { const juce::ScopedLock sl (lock); return received; }
        juce::CriticalSection lock;
        std::vector<Bytes> received;
        // With TCP as the default, the later check for UDP can only pass once a handler call has
        // overwritten it.
        VelmarControlTransportType lastTransport = VelmarControlTransportTCP;
        juce::String lastIp;
        int lastPort = 0;
    };

    // The listener is added before startThread, so no datagram can be read before it is in place.
    template <typename Server>
    std::unique_ptr<Server> startServer (int port, RecordingServerListener& listener)
    {
        bool ok = false;
        // The constructor reports through ok whether the port could be bound.
        auto server = std::make_unique<Server> (port, ok);
        EXPECT_TRUE (ok);
        server->XaddServerListener (&listener);
        server->startThread();
        return server;
    }

    // The datagrams are sent in order, and the expected messages are compared with what arrived
    // after both lists are sorted.
    struct FramingCase
    {
        const char* name;
        std::vector<Bytes> datagrams;
        std::vector<Bytes> expected;
    };

    const Bytes frame7 { 0x04, 0x00, 0x05, 0x01, 0x02, 0x03, 0x05 }; // L = 5, n = L + 2

    // Marker bytes no case sends: a message that holds them is a marker.
    bool isMarker (const Bytes& message)
    {
        // The marker bytes are searched for anywhere in a message, because some framings deliver
        // the marker with bytes kept from earlier datagrams in front of it.
        const Bytes m { 0x4D, 0x4D, 0x4D };
        return std::search (message.begin(), message.end(), m.begin(), m.end()) != message.end();
    }

    // Sends a marker that the framing delivers as a message of its own, waits until it is
    // delivered and everything read before it has been handed on, and returns what was
    // delivered without the marker.
    template <typename Recorder>
    std::vector<Bytes> messagesBeforeMarker (int port, const Bytes& marker, Recorder& recorder, std::function<bool()> idle)
    {
        // The marker goes out after the case's datagrams. The wait also needs idle(), because a
        // worker may still be handing on an earlier frame when the marker has already been
        // delivered. After the 10000 ms timeout the EXPECT fails, but whatever had arrived is
        // still returned.
        sendDatagram (port, marker);
        EXPECT_TRUE (XpumpMessageLoopUntil ([&]
        {
            const auto got = recorder.messages();
            return std::any_of (got.begin(), got.end(), isMarker) && idle();
        }, 10000));
        auto got = recorder.messages();
        // Marker messages are stripped so that the expected lists never need to mention them.
        got.erase (std::remove_if (got.begin(), got.end(), isMarker), got.end());
        return got;
    }
}

class XUDPServerTest : public NetworkTest {};

TEST_F (XUDPServerTest, FramingOfTheServerKinds)
{
    // The frames are derived from frame7. withTrailing is 9 bytes and should be cut back to 7.
    // shortFrame is 6 bytes, one short of L + 2 = 7. wrongStart changes byte 0 from 0x04 to 0x03,
    // and wrongEnd changes the last byte from 0x05 to 0x06.
    Bytes withTrailing (frame7);
    withTrailing.insert (withTrailing.end(), { 0xEE, 0xEE });
    Bytes shortFrame (frame7.begin(), frame7.end() - 1);
    Bytes wrongStart (frame7);
    wrongStart[0] = 0x03;
    Bytes wrongEnd (frame7);
    wrongEnd.back() = 0x06;

    // The last case puts 0xFFFF in the length bytes.
    const std::vector<FramingCase> kalimbre = {
        { "exact frame", { frame7 }, { frame7 } },
        { "trailing bytes cut off", { withTrailing }, { frame7 } },
        { "shorter than L + 2", { shortFrame }, {} },
        { "wrong start byte", { wrongStart }, {} },
        { "wrong end byte", { wrongEnd }, {} },
        { "extended frame refused", { { 0x04, 0xFF, 0xFF, 0x00, 0x05 } }, {} },
    };
    // A message runs from 0x1B up to and including 0x0D, and bytes before a start byte are
    // dropped. In the last case the unfinished fragment from the first datagram does not end up in
    // front of the second datagram's message.
    const std::vector<FramingCase> orvane = {
        { "junk then two messages", { { 'j', 'k', 0x1B, 'A', 0x0D, 0x1B, 'B', 'C', 0x0D } }, { { 0x1B, 'A', 0x0D }, { 0x1B, 'B', 'C', 0x0D } } },
        { "start without stop", { { 0x1B, 'A', 'B' } }, {} },
        { "no start byte", { { 'x', 'y', 0x0D } }, {} },
        { "fragment then a whole message", { { 0x1B, 'A' }, { 0x1B, 'Z', 0x0D } }, { { 0x1B, 'Z', 0x0D } } },
    };
    // The controller server hands on each datagram whole, with no framing bytes required.
    const std::vector<FramingCase> controller = {
        { "whole datagram", { { 1, 2, 3 } }, { { 1, 2, 3 } } },
        { "any bytes", { { 0x1B, 0x0D, 0x04 } }, { { 0x1B, 0x0D, 0x04 } } },
    };

    // The tag is a null pointer whose type alone picks the server class, so one generic lambda
    // serves all three kinds.
    auto run = [this] (auto* tag, const std::vector<FramingCase>& cases, const Bytes& marker)
    {
        using Server = std::remove_pointer_t<decltype (tag)>;
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const int port = XfreeUdpPort();
            RecordingServerListener listener;
            auto server = startServer<Server> (port, listener);
            for (auto& d : c.datagrams)
            {
                sendDatagram (port, d);
                juce::Thread::sleep (5);
            }
            auto got = messagesBeforeMarker (port, marker, listener, [&] { return server->XisIdle(); });
            // Workers may hand messages on in any order, so both sides are sorted before the
            // comparison.
            std::sort (got.begin(), got.end());
            auto expected = c.expected;
            std::sort (expected.begin(), expected.end());
            EXPECT_EQ (got, expected);
            server->XstopServer();
            server->stopThread (2000);
        }
    };
    // Each marker is built to pass its kind's framing: a 7-byte frame carrying the marker as
    // payload, a 0x1B…0x0D message, and a bare datagram for the controller.
    run ((XUDPKalimbreServer*) nullptr, kalimbre, { 0x04, 0x00, 0x05, 0x4D, 0x4D, 0x4D, 0x05 });
    run ((XUDPOrvaneServer*) nullptr, orvane, { 0x1B, 0x4D, 0x4D, 0x4D, 0x0D });
    run ((XUDPControllerServer*) nullptr, controller, { 0x4D, 0x4D, 0x4D });
}

// Judging by the cases, frame type 1 needs start and stop bytes, 2 needs stop bytes only, 4 treats
// each datagram as a message, and 0 reads and drops.
TEST_F (XUDPServerTest, GenericFramingCases)
{
    struct GenericCase
    {
        const char* name;
        int frameType;
        Bytes start, stop;
        std::vector<Bytes> datagrams;
        std::vector<Bytes> expected;
    };
    // Only the first stop byte ends a message. The second case traces this: from 61 0D 0A 62 0D 0A
    // come {61 0D} and {0A 62 0D}, and the last 0A is kept and lands in front of the marker, which
    // isMarker still finds.
    const std::vector<GenericCase> cases = {
        { "stop bytes 0D 0A", 2, {}, { 0x0D, 0x0A }, { { 0x61, 0x62, 0x63, 0x0D, 0x0A } }, { { 0x61, 0x62, 0x63, 0x0D } } },
        { "rest of the stop bytes begins the next message", 2, {}, { 0x0D, 0x0A },
          { { 0x61, 0x0D, 0x0A, 0x62, 0x0D, 0x0A } }, { { 0x61, 0x0D }, { 0x0A, 0x62, 0x0D } } },
        { "no stop bytes", 2, {}, { 0x0D, 0x0A }, { { 0x61, 0x62 } }, {} },
        { "start 3C stop 3E", 1, { 0x3C }, { 0x3E }, { { 0x78, 0x78, 0x3C, 0x61, 0x62, 0x3E, 0x79, 0x79 } }, { { 0x3C, 0x61, 0x62, 0x3E } } },
        { "stop without start", 1, { 0x3C }, { 0x3E }, { { 0x61, 0x62, 0x3E } }, {} },
        { "one message per datagram", 4, {}, {}, { { 1, 2 }, { 0x3C, 0x3E } }, { { 1, 2 }, { 0x3C, 0x3E } } },
        { "no framing reads and drops", 0, {}, {}, { { 1, 2 } }, {} },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int port = XfreeUdpPort();
        TestFraming description;
        description.frameType = c.frameType;
        description.start = c.start;
        description.stop = c.stop;
        GenericRecorder recorder;
        bool ok = false;
        XUDPGenericServer server (port, ok);
        ASSERT_TRUE (ok);
        server.XsetGenericProtocol ("127.0.0.1", &description);
        server.XaddGenericListener (&recorder);
        server.startThread();
        // Datagrams of one case go in one burst, so that kept bytes meet the next datagram.
        for (auto& d : c.datagrams)
            sendDatagram (port, d);
        // The server hands messages on from its reading thread, in order. Without framing
        // nothing is ever handed on, so there is no marker to wait for.
        Bytes marker { 0x4D, 0x4D, 0x4D };
        // For type 1 the marker is wrapped in the start and stop bytes. For type 2 the stop bytes
        // are appended so that the marker ends a message. For type 4 the bare marker is already a
        // datagram of its own.
        if (c.frameType == 1)
            marker = { 0x3C, 0x4D, 0x4D, 0x4D, 0x3E };
        else if (c.frameType == 2)
            marker.insert (marker.end(), c.stop.begin(), c.stop.end());
        if (c.frameType != 0)
            EXPECT_EQ (messagesBeforeMarker (port, marker, recorder, [] { return true; }), c.expected);
        else
            EXPECT_TRUE (recorder.messages().empty());
        // The reported port is the server's own listening port, not the ephemeral port the sender
        // bound.
        if (! c.expected.empty())
        {
            EXPECT_EQ (recorder.lastTransport, VelmarControlTransportUDP);
            EXPECT_EQ (recorder.lastIp, "127.0.0.1");
            EXPECT_EQ (recorder.lastPort, port);
        }
        server.XstopServer();
        server.stopThread (2000);
    }
}

// Without filtering the filter is never asked. With filtering on, the filter sees the full 7-byte
// frame and drops it, so the count stays at 1. Once the filter is removed, filtering stays on and
// frames are delivered again.
TEST_F (XUDPServerTest, FilterDropsFramesOnlyWhenFilteringIsOn)
{
    struct DropAll : public XMessageFilterListener
    {
        void XcheckMessageFilter (XNetworkProtocol protocol, void*, unsigned size, bool* drop) override
        {
            // Atomics are used because this is called on the server's reading thread while the
            // test polls.
            ++asked;
            lastSize = size;
            EXPECT_EQ (protocol, XNETWORK_PROTOCOL_KALIMBRE);
            *drop = true;
        }
        std::atomic<int> asked { 0 };
        std::atomic<unsigned> lastSize { 0 };
    } filter;

    const int port = XfreeUdpPort();
    RecordingServerListener listener;
    auto server = startServer<XUDPKalimbreServer> (port, listener);
    server->XaddMessageFilterListener (&filter);

    sendDatagram (port, frame7);
    ASSERT_TRUE (listener.waitForMessages (1, 2000));
    EXPECT_EQ (filter.asked, 0);

    server->XsetFiltering (true);
    sendDatagram (port, frame7);
    // The filter decides on the reading thread, before a worker gets the frame.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return filter.asked.load() == 1; }, 5000));
    EXPECT_EQ (listener.messageCount(), 1u);
    EXPECT_EQ (filter.lastSize, (unsigned) frame7.size());

    server->XremoveMessageFilterListener (&filter);
    sendDatagram (port, frame7);
    EXPECT_TRUE (listener.waitForMessages (2, 2000));
    server->XstopServer();
}

// Older-family frames from four hosts, each handed on by a worker of its own while the others
// are still busy: a listener that asks for the sender gets each frame with the address its
// datagram came from; one that does not ask gets the same frames.
TEST_F (XUDPServerTest, OlderFamilyFramesReachListenersWithTheAddressTheyCameFrom)
{
    struct SenderRecorder : public RecordingServerListener
    {
        // The payload byte is recorded per sender first, then the base handler is called, so
        // counting and holding still apply to this listener.
        void XudpMessageWithSenderHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag,
                                           const juce::String& senderAddress) override
        {
            {
                const juce::ScopedLock sl (senderLock);
                const auto* bytes = static_cast<const juce::uint8*> (message.getData());
                // The frame names its host in its one payload byte.
                bySender[senderAddress].push_back (size == 7 ? bytes[3] : 0);
            }
            XudpMessageHandler (message, size, flag);
        }
        std::map<juce::String, std::vector<juce::uint8>> senders() const { const juce::ScopedLock sl (senderLock); return bySender; }

        juce::CriticalSection senderLock;
        std::map<juce::String, std::vector<juce::uint8>> bySender;
    };

    const int port = XfreeUdpPort();
    SenderRecorder withSender;
    RecordingServerListener plain;
    // Handlers are held before the server starts, so the first frame already keeps its worker
    // busy.
    withSender.holdHandlers();
    auto server = startServer<XUDPKalimbreServer> (port, withSender);
    server->XaddServerListener (&plain);

    // Each send waits until that host's handler has been entered, host - 1 taking the values 1 to
    // 4. All four frames are therefore inside blocked handlers at once, which needs four workers.
    for (juce::uint8 host = 2; host <= 5; ++host)
    {
        sendDatagram (port, { 0x04, 0x00, 0x05, host, 0x02, 0x03, 0x05 }, "127.0.0." + juce::String (host));
        ASSERT_TRUE (XwaitUntil ([&] { return withSender.handlersEntered.load() == host - 1; }, 10000));
    }
    EXPECT_EQ (server->XgetProcessorCount(), 4);
    withSender.releaseHandlers();
    ASSERT_TRUE (withSender.waitForMessages (4, 10000));
    // The plain listener gets the same four frames once the held handlers are released.
    ASSERT_TRUE (plain.waitForMessages (4, 10000));

    const std::map<juce::String, std::vector<juce::uint8>> expected { { "127.0.0.2", { 2 } }, { "127.0.0.3", { 3 } },
                                                                      { "127.0.0.4", { 4 } }, { "127.0.0.5", { 5 } } };
    EXPECT_EQ (withSender.senders(), expected);
    server->XstopServer();
}

TEST_F (XUDPServerTest, BusyWorkerMakesANewOneAndIdleWorkersEndAfterElevenTicks)
{
    const int port = XfreeUdpPort();
    RecordingServerListener listener;
    listener.holdHandlers();
    auto server = startServer<XUDPControllerServer> (port, listener);

    // The first worker is still busy with datagram 1 when datagram 2 arrives.
    sendDatagram (port, { 1 });
    ASSERT_TRUE (XwaitUntil ([&] { return listener.handlersEntered.load() == 1; }, 10000));
    sendDatagram (port, { 2 });
    ASSERT_TRUE (XwaitUntil ([&] { return listener.handlersEntered.load() == 2; }, 10000));
    listener.releaseHandlers();
    ASSERT_TRUE (listener.waitForMessages (2, 10000));
    // Two workers are left over after both handlers return. Ten timer ticks keep both, and the
    // eleventh ends both of them.
    EXPECT_EQ (server->XgetProcessorCount(), 2);

    for (int tick = 1; tick <= 10; ++tick)
        server->XtimerCallback();
    EXPECT_EQ (server->XgetProcessorCount(), 2);
    server->XtimerCallback();
    EXPECT_EQ (server->XgetProcessorCount(), 0);
    server->XstopServer();
}

// A burst larger than the cap of workers is delivered whole: the receiving thread waits for a
// worker instead of making more.
TEST_F (XUDPServerTest, ABurstIsDeliveredWholeByAtMostTheCapOfWorkers)
{
    const int port = XfreeUdpPort();
    RecordingServerListener listener;
    listener.holdHandlers();
    auto server = startServer<XUDPControllerServer> (port, listener);
    // 3 × cap datagrams are sent while the handlers are held. The count of entered handlers stops
    // at cap, and after release all of them arrive with the worker count still at cap.
    const int cap = XNetworkLimits::C_maxUDPProcessors;
    for (int n = 0; n < 3 * cap; ++n)
        sendDatagram (port, { (juce::uint8) n });
    ASSERT_TRUE (XwaitUntil ([&] { return listener.handlersEntered.load() == cap; }, 10000));
    EXPECT_EQ (server->XgetProcessorCount(), cap);
    listener.releaseHandlers();
    ASSERT_TRUE (listener.waitForMessages ((size_t) (3 * cap), 10000));
    EXPECT_EQ (server->XgetProcessorCount(), cap);
    server->XstopServer();
}

TEST_F (XUDPServerTest, SendLimitIs2048Bytes)
{
    const int port = XfreeUdpPort();
    RecordingServerListener listener;
    auto receiver = startServer<XUDPControllerServer> (port, listener);

    bool ok = false;
    // The Orvane server here is used only as a sender.
    XUDPOrvaneServer sender (XfreeUdpPort(), ok);
    ASSERT_TRUE (ok);
    juce::String ip ("127.0.0.1");
    Bytes data (2049, 0x55);
    // 2049 bytes are refused with one log line, and 2048 bytes are sent.
    EXPECT_FALSE (sender.XsendMessage (ip, port, data.data(), 2049));
    EXPECT_EQ (countInLog ("XUDPServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""), 1);
    EXPECT_TRUE (sender.XsendMessage (ip, port, data.data(), 2048));

    // The receiving controller server cuts a datagram to its 1024-byte buffer.
    ASSERT_TRUE (listener.waitForMessages (1, 2000));
    EXPECT_EQ (listener.messages()[0].size(), 1024u);
    receiver->XstopServer();
}

class XUDPClientTest : public NetworkTest {};

TEST_F (XUDPClientTest, RefusesA2049ByteDatagramAndSends2048)
{
    const int port = XfreeUdpPort();
    RecordingServerListener listener;
    auto server = startServer<XUDPOrvaneServer> (port, listener);

    XUDPClient client;
    client.XstartClient();
    juce::String ip ("127.0.0.1");
    Bytes big (2049, 'a');
    // With 0x1B at the front and 0x0D at index 2047, the first 2048 bytes form one Orvane message.
    // That is why the listener sees a message of 2048 bytes.
    big.front() = 0x1B;
    big[2047] = 0x0D;
    EXPECT_TRUE (client.XsendMessage (ip, port, 0, big.data(), 2048));
    EXPECT_FALSE (client.XsendMessage (ip, port, 0, big.data(), 2049));
    EXPECT_EQ (countInLog ("XUDPClientConnection->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""), 1);
    // The refusal leaves the connection in use.
    EXPECT_TRUE (client.XsendMessage (ip, port, 0, big.data(), 2048));
    // Both 2048-byte sends share one connection.
    EXPECT_EQ (client.XgetConnectionCount(), 1);
    ASSERT_TRUE (listener.waitForMessages (2, 2000));
    EXPECT_EQ (listener.messages()[0].size(), 2048u);
    client.XstopClient();
    server->XstopServer();
}

TEST_F (XUDPClientTest, BroadcastOnAnInterfaceArrivesAtAListener)
{
    const int port = XfreeUdpPort();
    RecordingServerListener listener;
    auto server = startServer<XUDPOrvaneServer> (port, listener);

    XUDPClient client;
    client.XstartClient();
    const Bytes message { 0x1B, 'H', 'e', 'y', ' ', 0x0D };
    // The broadcast goes out through the given interface address, and the connection is then found
    // under the broadcast IP, that interface, the port and local port 0.
    ASSERT_TRUE (client.XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, "10.77.0.1", port,
                                                 (void*) message.data(), (unsigned) message.size()));
    ASSERT_TRUE (listener.waitForMessages (1, 2000));
    EXPECT_EQ (listener.messages()[0], message);
    EXPECT_TRUE (client.XhasConnection (XUDPClientConnection::C_broadcastIP, "10.77.0.1", port, 0));
    client.XstopClient();
    server->XstopServer();
}

TEST_F (XUDPClientTest, ConnectionsAreKeyedAndClosedAtTheThirdIdleTick)
{
    XUDPClient client;
    client.XstartClient();
    juce::String ip ("127.0.0.1");
    const int port = XfreeUdpPort();
    const Bytes data { 1, 2, 3 };
    const int localA = XfreeUdpPort();
    const int localB = XfreeUdpPort();
    // Connections are keyed by local port as well. A and B give two connections, and the third
    // send reuses B's. Two timer ticks keep both, and the third closes both.
    ASSERT_TRUE (client.XsendMessage (ip, port, localA, (void*) data.data(), 3));
    ASSERT_TRUE (client.XsendMessage (ip, port, localB, (void*) data.data(), 3));
    ASSERT_TRUE (client.XsendMessage (ip, port, localB, (void*) data.data(), 3));
    EXPECT_EQ (client.XgetConnectionCount(), 2);

    client.XtimerCallback();
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 2);
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    client.XstopClient();
}

} // namespace xudpservertest
