#include "network/NetworkTestSupport.h"
#include "network/XTCPServer.h"
#include "network/XNetworkLimits.h"
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <thread>

namespace xtcpservertest
{

namespace
{
    Bytes kalimbreFrame (std::initializer_list<juce::uint8> payload)
    {
        const unsigned length = (unsigned) payload.size() + 2; // bytes 1 .. L, end byte at L + 1
        Bytes frame { 0x04, (juce::uint8) (length >> 8), (juce::uint8) length };
        frame.insert (frame.end(), payload.begin(), payload.end());
        frame.resize (length + 2, 0xAA);
        frame.back() = 0x05;
        return frame;
    }

    struct ServerFixture
    {
        explicit ServerFixture (XNetworkProtocol protocol)
        {
            port = XfreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, protocol, ok);
            EXPECT_TRUE (ok);
            server->XaddServerListener (&listener);
            server->startThread();
        }
        ~ServerFixture()
        {
            server->XstopServer();
            server->stopThread (10000);
        }
        int port = 0;
        RecordingServerListener listener;
        std::unique_ptr<XTCPServer> server;
    };
}

class XTCPServerTest : public NetworkTest
{
protected:
    // The server's thread has entered its loop: what a starting thread makes for itself is
    // made before the test takes every descriptor.
    static bool serverThreadIsUnderWay (int port)
    {
        return XwaitUntil ([port] { return countInLog ("XTCPServer->run: waiting for new connection from port " + juce::String (port)) >= 1; }, 30000);
    }
};

TEST_F (XTCPServerTest, KalimbreFramesInOneSegmentAreDeliveredSeparatelyWithTheirLength)
{
    ServerFixture f (XNETWORK_PROTOCOL_KALIMBRE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    const auto a = kalimbreFrame ({ 1, 2, 3 });
    const auto b = kalimbreFrame ({ 9, 8, 7, 6, 5, 4 });
    Bytes segment (a);
    segment.insert (segment.end(), b.begin(), b.end());
    ASSERT_TRUE (XsendAll (*peer, segment));
    ASSERT_TRUE (f.listener.waitForMessages (2, 3000));

    // A frame split over several segments arrives once, when complete.
    const auto c = kalimbreFrame ({ 0x11, 0x22 });
    ASSERT_TRUE (XsendAll (*peer, Bytes (c.begin(), c.begin() + 2)));
    juce::Thread::sleep (60);
    ASSERT_TRUE (XsendAll (*peer, Bytes (c.begin() + 2, c.end())));
    ASSERT_TRUE (f.listener.waitForMessages (3, 3000));

    const auto messages = f.listener.messages();
    ASSERT_EQ (messages.size(), 3u);
    // The size handed over is the length field L; the block holds the frame from its start byte.
    EXPECT_EQ (messages[0], Bytes (a.begin(), a.end() - 2));
    EXPECT_EQ (messages[1], Bytes (b.begin(), b.end() - 2));
    EXPECT_EQ (messages[2], Bytes (c.begin(), c.end() - 2));
}

TEST_F (XTCPServerTest, KalimbreFrameWithWrongEndByteIsDroppedAndTheNextIsDelivered)
{
    ServerFixture f (XNETWORK_PROTOCOL_KALIMBRE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    auto bad = kalimbreFrame ({ 1, 2, 3 });
    bad.back() = 0x06;
    ASSERT_TRUE (XsendAll (*peer, bad));
    juce::Thread::sleep (100);
    // A good frame read together with the bad one is dropped with it; one in a later read arrives.
    const auto good = kalimbreFrame ({ 4, 5 });
    for (int attempt = 0; attempt < 10 && f.listener.messageCount() == 0; ++attempt)
    {
        ASSERT_TRUE (XsendAll (*peer, good));
        f.listener.waitForMessages (1, 300);
    }
    ASSERT_GE (f.listener.messageCount(), 1u);
    for (auto& message : f.listener.messages())
        EXPECT_EQ (message, Bytes (good.begin(), good.end() - 2));
}

TEST_F (XTCPServerTest, KalimbreExtendedFrameLargerThanTheBufferIsDeliveredWithItsLongLength)
{
    ServerFixture f (XNETWORK_PROTOCOL_KALIMBRE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    const unsigned length = 5000;
    Bytes frame (length + 2, 0x33);
    frame[0] = 0x04;
    frame[1] = frame[2] = 0xFF;
    frame[21] = 0; frame[22] = 0; frame[23] = (juce::uint8) (length >> 8); frame[24] = (juce::uint8) length;
    frame[length + 1] = 0x05;
    ASSERT_TRUE (XsendAll (*peer, frame));
    ASSERT_TRUE (f.listener.waitForMessages (1, 3000));
    EXPECT_EQ (f.listener.messages()[0].size(), (size_t) length);
}

TEST_F (XTCPServerTest, OrvaneBytesBeforeTheStartAreDroppedAndMessagesComeInOrder)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    ASSERT_TRUE (XsendAll (*peer, { 0x78, 0x79, 0x7A, 0x1B, 0x61, 0x62, 0x63, 0x0D }));
    ASSERT_TRUE (f.listener.waitForMessages (1, 3000));
    EXPECT_EQ (f.listener.messages()[0], Bytes ({ 0x1B, 0x61, 0x62, 0x63, 0x0D }));

    ASSERT_TRUE (XsendAll (*peer, { 0x1B, 'A', 0x0D, 0x1B, 'B', 'C', 0x0D }));
    ASSERT_TRUE (f.listener.waitForMessages (3, 3000));
    const auto messages = f.listener.messages();
    EXPECT_EQ (messages[1], Bytes ({ 0x1B, 'A', 0x0D }));
    EXPECT_EQ (messages[2], Bytes ({ 0x1B, 'B', 'C', 0x0D }));

    // Longer than the initial 1024-byte buffer: the buffer doubles and the message arrives whole.
    Bytes longMessage (5000, 'x');
    longMessage.front() = 0x1B;
    longMessage.back() = 0x0D;
    ASSERT_TRUE (XsendAll (*peer, longMessage));
    ASSERT_TRUE (f.listener.waitForMessages (4, 3000));
    EXPECT_EQ (f.listener.messages()[3], longMessage);
}

TEST_F (XTCPServerTest, ThirdPartyReaderStartsAtTheFirstNonCRByte)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE_3RDPARTY_CONTROL);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (XsendAll (*peer, { 0x0D, 0x0D, 'g', 'o', 0x0D, 's', 0x0D }));
    ASSERT_TRUE (f.listener.waitForMessages (2, 3000));
    EXPECT_EQ (f.listener.messages()[0], XbytesOf ("go\r"));
    EXPECT_EQ (f.listener.messages()[1], XbytesOf ("s\r"));
}

TEST_F (XTCPServerTest, ReplyIsSentOnlyWhenTheListenerSetsItsLength)
{
    ServerFixture f (XNETWORK_PROTOCOL_CONTROLLER);
    f.listener.replyFunction = [] (const Bytes& message, juce::MemoryBlock& reply, unsigned* replySize)
    {
        if (message == XbytesOf ("ask"))
        {
            reply.replaceAll ("answer", 6);
            *replySize = 6;
        }
        else if (message == XbytesOf ("toolong"))
        {
            *replySize = (unsigned) reply.getSize() + 1;
        }
        // Otherwise the length stays as it came in.
    };
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    ASSERT_TRUE (XsendAll (*peer, XbytesOf ("ask")));
    EXPECT_EQ (XreadFor (*peer, 2000, 6), XbytesOf ("answer"));

    ASSERT_TRUE (XsendAll (*peer, XbytesOf ("silent")));
    ASSERT_TRUE (f.listener.waitForMessages (2, 3000));
    EXPECT_TRUE (XreadFor (*peer, 200).empty());

    ASSERT_TRUE (XsendAll (*peer, XbytesOf ("toolong")));
    ASSERT_TRUE (f.listener.waitForMessages (3, 3000));
    EXPECT_TRUE (XreadFor (*peer, 200).empty());
}

TEST_F (XTCPServerTest, OrvaneReaderLeavingTheReplyLengthAloneSendsNothing)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    f.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned*) { reply.fillWith (0x41); };
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (XsendAll (*peer, { 0x1B, 'x', 0x0D }));
    ASSERT_TRUE (f.listener.waitForMessages (1, 3000));
    EXPECT_TRUE (XreadFor (*peer, 200).empty());
}

TEST_F (XTCPServerTest, IdleConnectionIsRetiredAtTheEleventhTick)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return f.server->XgetConnectionCount() == 1; }, 3000));

    for (int tick = 1; tick <= 10; ++tick)
        f.server->XtimerCallback();
    EXPECT_EQ (f.listener.removedCount(), 0);
    EXPECT_EQ (f.server->XgetConnectionCount(), 1);

    f.server->XtimerCallback();
    EXPECT_EQ (f.listener.removedCount(), 1);
    EXPECT_EQ (f.server->XgetConnectionCount(), 0);

    // The clean-up manager closes the retired connection: the peer sees the end.
    juce::uint8 byte = 0;
    bool ended = false;
    for (int n = 0; n < 200 && ! ended; ++n)
        ended = peer->waitUntilReady (true, 10) > 0 && peer->read (&byte, 1, false) <= 0;
    EXPECT_TRUE (ended);
}

TEST_F (XTCPServerTest, ConnectionBusyInItsListenerIsNotRetired)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    f.listener.handlerDelayMs = 1500;
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (XsendAll (*peer, { 0x1B, 'x', 0x0D }));
    // Wait until the delivery is under way.
    for (int i = 0; i < 500 && f.listener.handlersEntered.load() == 0; ++i)
        juce::Thread::sleep (10);
    ASSERT_EQ (f.listener.handlersEntered.load(), 1);

    for (int tick = 1; tick <= 15; ++tick)
        f.server->XtimerCallback();
    EXPECT_EQ (f.listener.removedCount(), 0);
    EXPECT_EQ (f.server->XgetConnectionCount(), 1);
    ASSERT_TRUE (f.listener.waitForMessages (1, 5000));
}

// A connection from a given local address (127.0.0.x) to a port on 127.0.0.1; -1 when none.
int connectFrom (const char* source, int port)
{
    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in from {}, to {};
    from.sin_family = to.sin_family = AF_INET;
    ::inet_pton (AF_INET, source, &from.sin_addr);
    ::inet_pton (AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons ((uint16_t) port);
    if (::bind (fd, (sockaddr*) &from, sizeof (from)) != 0 || ::connect (fd, (sockaddr*) &to, sizeof (to)) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed the connection (its end arrives within the time).
bool endedByServer (int fd, int timeoutMs)
{
    timeval wait { timeoutMs / 1000, (timeoutMs % 1000) * 1000 };
    ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));
    char byte = 0;
    return ::recv (fd, &byte, 1, 0) == 0;
}

// One peer gets a share of the server's connections; the others still get in.
TEST_F (XTCPServerTest, OnePeerCannotTakeMoreThanItsShareOfThePort)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    const int share = XNetworkLimits::C_maxServerConnectionsPerPeer;
    ASSERT_LT (share, XNetworkLimits::C_maxServerConnections);
    std::vector<int> first;
    for (int n = 0; n < share; ++n)
        first.push_back (connectFrom ("127.0.0.1", f.port));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return f.server->XgetConnectionCount() == share; }, 10000));

    const int refused = connectFrom ("127.0.0.1", f.port);
    ASSERT_GE (refused, 0);
    EXPECT_TRUE (endedByServer (refused, 10000));
    const int other = connectFrom ("127.0.0.2", f.port);
    ASSERT_GE (other, 0);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return f.server->XgetConnectionCount() == share + 1; }, 10000));
    EXPECT_EQ (countInLog ("XTCPServer->run: Too many connections from 127.0.0.1 on port " + juce::String (f.port)), 1);

    // A connection that ends gives its place back. The ticks below come faster than real ones:
    // no connection is retired for being idle meanwhile.
    f.server->XsetIdleLimit (0);
    ::close (first.back());
    first.pop_back();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&]
    {
        f.server->XtimerCallback();
        return f.server->XgetConnectionCount() == share;
    }, 10000));
    const int again = connectFrom ("127.0.0.1", f.port);
    ASSERT_GE (again, 0);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return f.server->XgetConnectionCount() == share + 1; }, 10000));

    for (int fd : first)
        ::close (fd);
    for (int fd : { refused, other, again })
        ::close (fd);
}

// A connection that its peer closes frees its place at once, not at the next tick: a peer
// that makes more one-request connections in a row than its share is refused none.
TEST_F (XTCPServerTest, QuickOneRequestConnectionsOfOnePeerAreNeverRefused)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    f.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned* replySize)
    {
        reply.replaceAll ("\x1b" "ok\r", 4);
        *replySize = 4;
    };
    const int connections = XNetworkLimits::C_maxServerConnectionsPerPeer + 4;
    int answered = 0;
    for (int n = 0; n < connections; ++n)
    {
        auto peer = XconnectPeer (f.port);
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (XsendAll (*peer, { 0x1B, 'q', 0x0D }));
        answered += XreadFor (*peer, 10000, 4) == Bytes { 0x1B, 'o', 'k', 0x0D } ? 1 : 0;
        peer->close();
    }
    EXPECT_EQ (answered, connections);
    EXPECT_EQ (countInLog ("XTCPServer->run: Too many connections"), 0);
}

// A connection whose end has been seen leaves the list at the next accepted connection, without
// waiting for the tick: twice as many quick connections in a row as the port holds are refused
// none, and the list never holds more than the open connection and the new one.
TEST_F (XTCPServerTest, EndedConnectionsLeaveTheListAtTheNextAccept)
{
    ServerFixture f (XNETWORK_PROTOCOL_CONTROLLER);
    const int rounds = 2 * XNetworkLimits::C_maxServerConnections + 8;
    int largestList = 0;
    for (int n = 0; n < rounds; ++n)
    {
        const int fd = connectFrom ("127.0.0.1", f.port);
        ASSERT_GE (fd, 0);
        ASSERT_TRUE (XwaitUntil ([&] { return f.listener.createdCount() == n + 1; }, 10000)) << "connection " << n;
        largestList = juce::jmax (largestList, f.server->XgetConnectionCount());
        ::close (fd);
        ASSERT_TRUE (XwaitUntil ([&] { return f.listener.lastCreated()->XisClosed(); }, 10000));
    }
    EXPECT_EQ (countInLog ("XTCPServer->run: Too many connections"), 0);
    EXPECT_LE (largestList, 2);
    // All but the last are gone, and no tick has come.
    EXPECT_EQ (f.listener.removedCount(), rounds - 1);
    EXPECT_EQ (f.server->XgetConnectionCount(), 1);
}

// A peer that makes one-request connections as fast as it can (each closed after its answer)
// takes no place of another address: a second peer's requests meanwhile are all answered,
// none refused.
TEST_F (XTCPServerTest, APeerChurningConnectionsLocksOutNoOtherAddress)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    f.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned* replySize)
    {
        reply.replaceAll ("\x1b" "ok\r", 4);
        *replySize = 4;
    };
    // One request on a new connection from the address; true when it was answered.
    auto request = [&f] (const char* from)
    {
        const int fd = connectFrom (from, f.port);
        if (fd < 0)
            return false;
        const timeval wait { 60, 0 };
        ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));
        char reply[4] {};
        const bool answered = ::send (fd, "\x1bq\r", 3, MSG_NOSIGNAL) == 3 && ::recv (fd, reply, sizeof (reply), MSG_WAITALL) == 4
                              && std::memcmp (reply, "\x1b" "ok\r", 4) == 0;
        ::close (fd);
        return answered;
    };
    std::atomic<bool> churning { true };
    std::atomic<int> churned { 0 };
    std::thread churner ([&]
    {
        while (churning)
        {
            request ("127.0.0.1");
            ++churned;
        }
    });
    // Far more than the list used to hold before the tick retired its ended connections.
    EXPECT_TRUE (XwaitUntil ([&] { return churned > 4 * XNetworkLimits::C_maxServerConnections; }, 120000));

    const int requests = 40;
    int answered = 0, largestList = 0;
    for (int n = 0; n < requests; ++n)
    {
        answered += request ("127.0.0.2") ? 1 : 0;
        largestList = juce::jmax (largestList, f.server->XgetConnectionCount());
    }
    churning = false;
    churner.join();
    EXPECT_EQ (answered, requests);
    EXPECT_EQ (countInLog ("XTCPServer->run: Too many connections on port"), 0);
    EXPECT_EQ (countInLog ("XTCPServer->run: Too many connections from 127.0.0.2"), 0);
    EXPECT_LE (largestList, XNetworkLimits::C_maxServerConnections + 1);
}

// A quit may delete the timer manager while a server thread is still starting or already
// serving: the thread never reaches the deleted manager (shown under AddressSanitizer) and
// creates no new one.
TEST_F (XTCPServerTest, TimerManagerShutDownWhileServerThreadsStartOrRun)
{
    for (int round = 0; round < 40; ++round)
    {
        XNetworkTimerManager::C_timerExited = false;
        ASSERT_NE (XNetworkTimerManager::XgetInstance(), nullptr);
        bool ok = false;
        XTCPServer server (XfreeTcpPort(), XNETWORK_PROTOCOL_ORVANE, ok);
        ASSERT_TRUE (ok);
        server.startThread();
        // From at once to well into the accept loop.
        std::this_thread::sleep_for (std::chrono::microseconds (round * 100));
        XNetworkTimerManager::XshutdownInstance();
        EXPECT_EQ (XNetworkTimerManager::C_Singleton, nullptr);
        server.XstopServer();
        EXPECT_TRUE (server.stopThread (10000));
        EXPECT_EQ (XNetworkTimerManager::C_Singleton, nullptr);
    }
}

TEST_F (XTCPServerTest, StopServerWakesTheAcceptLoop)
{
    const int port = XfreeTcpPort();
    bool ok = false;
    XTCPServer server (port, XNETWORK_PROTOCOL_ORVANE, ok);
    ASSERT_TRUE (ok);
    server.startThread();
    // A connection taken proves the loop is in its accept; it waits there for the next.
    const int client = connectFrom ("127.0.0.1", port);
    ASSERT_GE (client, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return server.XgetConnectionCount() == 1; }, 10000));
    server.XstopServer();
    EXPECT_TRUE (server.waitForThreadToExit (20000));
    ::close (client);
    EXPECT_EQ (countInLog ("XTCPServer->run: Stopped TCP Server Thread on port " + juce::String (port)), 1);
}

TEST_F (XTCPServerTest, SecondServerOnATakenPortFailsAfterThreeAttempts)
{
    const int port = XfreeTcpPort();
    bool ok = false;
    XTCPServer first (port, XNETWORK_PROTOCOL_ORVANE, ok);
    ASSERT_TRUE (ok);

    XTCPServer::C_listenRetryPauseMs = 10;
    XTCPServer second (port, XNETWORK_PROTOCOL_ORVANE, ok);
    EXPECT_FALSE (ok);
    EXPECT_EQ (countInLog ("Listen failed on Port : " + juce::String (port)), 3);
    EXPECT_EQ (countInLog ("Server setup completed on Port : " + juce::String (port) + " *** FAILED ***"), 1);
}

// Oversized input: the reader refuses it without growing without bound (run under ASan too).
TEST_F (XTCPServerTest, OversizedKalimbreExtendedFrameDropsTheConnection)
{
    ServerFixture f (XNETWORK_PROTOCOL_KALIMBRE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    Bytes header (25, 0);
    header[0] = 0x04;
    header[1] = header[2] = 0xFF;
    header[21] = 0x7F; header[22] = 0xFF; header[23] = 0xFF; header[24] = 0xF0; // about 2 GiB claimed
    ASSERT_TRUE (XsendAll (*peer, header));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog ("XTCPKalimbreProcessor->run: Message of") == 1; }, 3000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return f.listener.lastCreated()->XisClosed(); }, 3000));
    EXPECT_EQ (f.listener.messageCount(), 0u);

    f.server->XtimerCallback();
    EXPECT_EQ (f.listener.removedCount(), 1);
}

TEST_F (XTCPServerTest, EndlessOrvaneMessageDropsTheConnectionAtTheCap)
{
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);

    Bytes chunk (64 * 1024, 'z');
    chunk[0] = 0x1B;
    const juce::String refusal ("XTCPOrvaneProcessor->run: Message of");
    for (size_t sent = 0; sent < 4u * XNetworkLimits::C_maxMessageSize && countInLog (refusal) == 0; sent += chunk.size())
    {
        if (! XsendAll (*peer, chunk))
            break;
        chunk[0] = 'z';
    }
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog (refusal) == 1; }, 5000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return f.listener.lastCreated()->XisClosed(); }, 3000));
    EXPECT_EQ (f.listener.messageCount(), 0u);
}

// The undefined-behaviour sanitizer's type check probes memory through a pipe the first time
// it meets a type: in a window without descriptors every such check fails, whatever thread
// makes it. Its build skips the tests that take every descriptor (the thread sanitizer's runs
// them).
#if defined (STARHARBOR_UBSAN_BUILD)
 #define SKIP_WHERE_NO_DESCRIPTOR_BREAKS_THE_SANITIZER() GTEST_SKIP() << "the type check of this build needs a free descriptor"
#else
 #define SKIP_WHERE_NO_DESCRIPTOR_BREAKS_THE_SANITIZER() (void) 0
#endif

// Leaves the process no descriptor to open while it exists: the soft limit is lowered to the
// lowest free descriptor, so every open, socket and accept fails with "Too many open files"
// until the limit is restored (by restore or the destructor).
class NoDescriptorLeft
{
public:
    NoDescriptorLeft()
    {
        if (::getrlimit (RLIMIT_NOFILE, &saved) != 0)
            return;
        // Another thread may close a descriptor meanwhile: lower again until none is free.
        for (int attempt = 0; attempt < 100 && ! held; ++attempt)
        {
            const int lowest = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
            if (lowest < 0)
                return;
            ::close (lowest);
            rlimit lowered = saved;
            lowered.rlim_cur = (rlim_t) lowest;
            if (::setrlimit (RLIMIT_NOFILE, &lowered) != 0)
                return;
            const int probe = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
            held = probe < 0 && errno == EMFILE;
            if (probe >= 0)
                ::close (probe);
        }
    }
    ~NoDescriptorLeft() { restore(); }
    void restore()
    {
        if (saved.rlim_max != 0)
            ::setrlimit (RLIMIT_NOFILE, &saved);
        held = false;
    }
    bool held = false;

private:
    rlimit saved {};
};

// Restores the pauses after failed accepts that a test has changed.
struct AcceptPausesRestore
{
    ~AcceptPausesRestore()
    {
        XTCPServer::C_acceptRetryFirstPauseMs = first;
        XTCPServer::C_acceptRetryLongestPauseMs = longest;
    }
    int first = XTCPServer::C_acceptRetryFirstPauseMs;
    int longest = XTCPServer::C_acceptRetryLongestPauseMs;
};

sockaddr_in loopbackAddress (int port)
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons ((uint16_t) port);
    ::inet_pton (AF_INET, "127.0.0.1", &to.sin_addr);
    return to;
}

// An accept that fails while the port stays open (here the process has no descriptor left) is
// tried again after pauses that grow to a second, and the run of failures writes one line with
// its reason: over a few seconds the loop makes a handful of tries, where it made thousands a
// second and wrote two lines for each. Once descriptors are free again, a new connection is
// accepted and answered.
TEST_F (XTCPServerTest, FailedAcceptsArePacedLoggedOnceAndEndWhenDescriptorsAreFree)
{
    SKIP_WHERE_NO_DESCRIPTOR_BREAKS_THE_SANITIZER();
    ServerFixture f (XNETWORK_PROTOCOL_ORVANE);
    f.listener.replyFunction = [] (const Bytes&, juce::MemoryBlock& reply, unsigned* replySize)
    {
        reply.replaceAll ("\x1b" "ok\r", 4);
        *replySize = 4;
    };
    const juce::String portText (f.port);
    // Made while descriptors are free; connected once none is left. An accept already waiting
    // takes it with the descriptor it holds; every later accept fails.
    const int early = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE (early, 0);
    ASSERT_TRUE (serverThreadIsUnderWay (f.port));
    {
        NoDescriptorLeft exhausted;
        ASSERT_TRUE (exhausted.held);
        const auto to = loopbackAddress (f.port);
        ASSERT_EQ (::connect (early, (const sockaddr*) &to, sizeof (to)), 0);
        ASSERT_TRUE (XwaitUntil ([&] { return f.server->XgetFailedAccepts() >= 2; }, 30000));

        const auto start = std::chrono::steady_clock::now();
        const int before = f.server->XgetFailedAccepts();
        std::this_thread::sleep_for (std::chrono::seconds (3));
        const int tries = f.server->XgetFailedAccepts() - before;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds> (std::chrono::steady_clock::now() - start).count();
        // Pauses of 20, 40, ... ms up to 1 s: at most seven tries before the pause is a second
        // long, then one a second. A slower thread makes fewer.
        EXPECT_LE (tries, 8 + (int) seconds + 1) << "over " << seconds << " s";
    }
    // The log is read with a descriptor of its own.
    EXPECT_EQ (countInLog ("XTCPServer->run: Accept failed on port " + portText + ": Too many open files"), 1);
    // Each line of the loop once before the failures and once at the first of them (and once
    // more if an accept got through since the limit was restored).
    EXPECT_LE (countInLog ("XTCPServer->run: waiting for new connection from port " + portText), 4);
    EXPECT_LE (countInLog ("XTCPServer->run: detected new connection from port " + portText), 4);

    auto peer = XconnectPeer (f.port);
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (XsendAll (*peer, { 0x1B, 'q', 0x0D }));
    EXPECT_EQ (XreadFor (*peer, 30000, 4), (Bytes { 0x1B, 'o', 'k', 0x0D }));
    ::close (early);
}

// A stop ends the pause after a failed accept at once: here the pause would last an hour.
TEST_F (XTCPServerTest, StopEndsThePauseAfterAFailedAccept)
{
    SKIP_WHERE_NO_DESCRIPTOR_BREAKS_THE_SANITIZER();
    AcceptPausesRestore restorePauses;
    XTCPServer::C_acceptRetryFirstPauseMs = 3600000;
    XTCPServer::C_acceptRetryLongestPauseMs = 3600000;
    const int port = XfreeTcpPort();
    bool ok = false;
    XTCPServer server (port, XNETWORK_PROTOCOL_ORVANE, ok);
    ASSERT_TRUE (ok);
    server.startThread();
    const int early = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE (early, 0);
    ASSERT_TRUE (serverThreadIsUnderWay (port));
    {
        NoDescriptorLeft exhausted;
        ASSERT_TRUE (exhausted.held);
        const auto to = loopbackAddress (port);
        ASSERT_EQ (::connect (early, (const sockaddr*) &to, sizeof (to)), 0);
        ASSERT_TRUE (XwaitUntil ([&] { return server.XgetFailedAccepts() >= 1; }, 30000));
    }
    server.XstopServer();
    EXPECT_TRUE (server.waitForThreadToExit (30000));
    ::close (early);
    EXPECT_EQ (countInLog ("XTCPServer->run: Stopped TCP Server Thread on port " + juce::String (port)), 1);
}

} // namespace xtcpservertest
