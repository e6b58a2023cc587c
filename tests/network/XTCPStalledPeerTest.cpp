#include "network/NetworkTestSupport.h"
#include "network/XTCPServer.h"
#include "network/XTCPGenericClient.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

// Peers that stop reading: a send that cannot complete must not hold the locks that the tick,
// a stop or the sends to other connections need.
namespace xtcpstalledpeertest
{

namespace
{
    // Far more than the send and receive buffers of both ends of a loopback connection (the
    // stalled peer's receive buffer is made small).
    constexpr size_t C_largeMessage = 8u * 1024u * 1024u;
    // Deadline for a call that must not wait on the stalled peer.
    constexpr int C_deadlineMs = 30000;

    // A call run on a thread of its own, so that a call that hangs fails the test instead of
    // hanging it: a call still under way at the end is released by onHang before the join.
    class XBackgroundCall
    {
    public:
        XBackgroundCall (std::function<void()> call, std::function<void()> hang)
            : onHang (std::move (hang)), thread ([this, call] { call(); done = true; }) {}
        ~XBackgroundCall()
        {
            if (! done && onHang)
                onHang();
            thread.join();
        }
        bool XwaitDone (int timeoutMs) const { return XwaitUntil ([this] { return done.load(); }, timeoutMs); }
        bool XisDone() const { return done; }

    private:
        std::atomic<bool> done { false };
        std::function<void()> onHang;
        std::thread thread;
    };

    // The end of a peer that never reads; closing it with bytes unread resets the connection,
    // which ends any send still waiting on it.
    struct StalledEnd
    {
        ~StalledEnd() { release(); }
        void release()
        {
            if (fd >= 0)
                ::close (fd);
            fd = -1;
        }
        int fd = -1;
    };

    // A peer that connects and never reads.
    int connectStalled (int port)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        const int receiveBuffer = 16384;
        ::setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof (receiveBuffer));
        sockaddr_in to {};
        to.sin_family = AF_INET;
        ::inet_pton (AF_INET, "127.0.0.1", &to.sin_addr);
        to.sin_port = htons ((uint16_t) port);
        if (::connect (fd, (sockaddr*) &to, sizeof (to)) != 0)
        {
            ::close (fd);
            return -1;
        }
        return fd;
    }

    // Bytes that have arrived at the socket and wait to be read.
    int unreadBytes (int fd)
    {
        int count = 0;
        return ::ioctl (fd, FIONREAD, &count) == 0 ? count : -1;
    }

    // Gives the connections the IDs 1, 2, ... in the order of acceptance.
    struct NumberingListener : public RecordingServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override
        {
            processor->XsetConnectionID (++accepted);
            RecordingServerListener::XtcpConnectionCreatedHandler (processor, port);
        }
        std::atomic<int> accepted { 0 };
    };

    struct StalledServerFixture
    {
        StalledServerFixture()
        {
            port = XfreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, XNETWORK_PROTOCOL_CONTROLLER, ok);
            EXPECT_TRUE (ok);
            server->XaddServerListener (&listener);
            server->startThread();
        }
        ~StalledServerFixture()
        {
            if (server != nullptr)
            {
                server->XstopServer();
                server->stopThread (10000);
            }
        }
        bool waitForConnections (int count)
        {
            return XwaitUntil ([&] { return listener.accepted.load() == count && server->XgetConnectionCount() == count; }, 10000);
        }
        int port = 0;
        NumberingListener listener;
        std::unique_ptr<XTCPServer> server;
    };
}

class XTCPStalledPeerTest : public NetworkTest
{
protected:
    void TearDown() override
    {
        XTCPServer::C_sendWaitMs = 3000;
        NetworkTest::TearDown();
    }
    std::vector<char> message = std::vector<char> (C_largeMessage, 'x');
};

// The stalled connection's send waits (here for up to a minute of no progress); meanwhile the
// tick, a send to another connection and a stop all go ahead, and the stop ends the stalled send.
TEST_F (XTCPStalledPeerTest, ServerSendToAPeerThatStopsReadingHoldsNeitherTickNorOtherSendsNorStop)
{
    XTCPServer::C_sendWaitMs = 60000;
    StalledServerFixture f;
    StalledEnd stalled;
    stalled.fd = connectStalled (f.port);
    ASSERT_GE (stalled.fd, 0);
    ASSERT_TRUE (f.waitForConnections (1));
    auto reader = XconnectPeer (f.port);
    ASSERT_NE (reader, nullptr);
    ASSERT_TRUE (f.waitForConnections (2));
    const auto release = [&stalled] { stalled.release(); };

    XBackgroundCall send ([&] { f.server->XsendMessageToConnection (1, message.data(), (unsigned) message.size()); }, release);
    ASSERT_TRUE (XwaitUntil ([&] { return unreadBytes (stalled.fd) > 0; }, C_deadlineMs));

    {
        XBackgroundCall tick ([&] { f.server->XtimerCallback(); }, release);
        EXPECT_TRUE (tick.XwaitDone (C_deadlineMs));
    }
    {
        const Bytes hello = XbytesOf ("hello");
        XBackgroundCall other ([&] { f.server->XsendMessageToConnection (2, (void*) hello.data(), (unsigned) hello.size()); }, release);
        EXPECT_TRUE (other.XwaitDone (C_deadlineMs));
        EXPECT_EQ (XreadFor (*reader, C_deadlineMs, hello.size()), hello);
    }
    EXPECT_FALSE (send.XisDone());

    {
        XBackgroundCall stop ([&] { f.server->XstopServer(); }, release);
        EXPECT_TRUE (stop.XwaitDone (C_deadlineMs));
    }
    EXPECT_TRUE (send.XwaitDone (C_deadlineMs));
    EXPECT_TRUE (f.server->stopThread (C_deadlineMs));
}

// A send that makes no progress within the wait drops that connection, with a log line, and
// goes on to the other connections, which get the whole message.
TEST_F (XTCPStalledPeerTest, ServerSendThatCannotCompleteDropsOnlyThatConnection)
{
    // Long enough for the reading peer to keep up on a busy machine.
    XTCPServer::C_sendWaitMs = 2000;
    StalledServerFixture f;
    StalledEnd stalled;
    stalled.fd = connectStalled (f.port);
    ASSERT_GE (stalled.fd, 0);
    ASSERT_TRUE (f.waitForConnections (1));
    auto reader = XconnectPeer (f.port);
    ASSERT_NE (reader, nullptr);
    ASSERT_TRUE (f.waitForConnections (2));

    XBackgroundCall send ([&] { f.server->XsendMessageToAllConnections (message.data(), (unsigned) message.size()); },
                          [&] { stalled.release(); reader->close(); });
    const auto received = XreadFor (*reader, 60000, message.size());
    ASSERT_EQ (received.size(), message.size());
    EXPECT_TRUE (std::all_of (received.begin(), received.end(), [] (juce::uint8 b) { return b == 'x'; }));
    ASSERT_TRUE (send.XwaitDone (C_deadlineMs));

    EXPECT_EQ (countInLog ("XTCPServer->xsendOnConnection: Cannot write " + juce::String ((int) message.size())
                           + " bytes to 127.0.0.1 on port " + juce::String (f.port)), 1);
    // The dropped connection is retired by the next tick; the reading one stays.
    f.server->XtimerCallback();
    EXPECT_EQ (f.listener.removedCount(), 1);
    EXPECT_EQ (f.server->XgetConnectionCount(), 1);
}

// A client connection that has never received data (its socket still blocking) to a device
// that stops reading: the tick and a send to another device go ahead, and the stop ends.
TEST_F (XTCPStalledPeerTest, ClientSendToADeviceThatStopsReadingHoldsNeitherTickNorOtherSendsNorStop)
{
    TestFraming description;
    description.frameType = 2;
    description.stop = { 0x0D };
    XTCPGenericClient client;
    client.XstartClient();
    juce::String ip ("127.0.0.1");

    const int stalledPort = XfreeTcpPort();
    juce::StreamingSocket stalledListener;
    ASSERT_TRUE (stalledListener.createListener (stalledPort, "127.0.0.1"));
    std::unique_ptr<juce::StreamingSocket> stalledDevice;
    const auto release = [&stalledDevice] { if (stalledDevice != nullptr) stalledDevice->close(); };
    XBackgroundCall send ([&] { client.XsendMessage (ip, stalledPort, &description, false, message.data(), (unsigned) message.size()); },
                          release);
    stalledDevice.reset (stalledListener.waitForNextConnection());
    ASSERT_NE (stalledDevice, nullptr);
    ASSERT_TRUE (XwaitUntil ([&] { return unreadBytes (stalledDevice->getRawSocketHandle()) > 0; }, C_deadlineMs));

    {
        XBackgroundCall tick ([&] { client.XtimerCallback(); }, release);
        EXPECT_TRUE (tick.XwaitDone (C_deadlineMs));
    }
    {
        const int otherPort = XfreeTcpPort();
        juce::StreamingSocket otherListener;
        ASSERT_TRUE (otherListener.createListener (otherPort, "127.0.0.1"));
        std::vector<char> hello { 'h', 'i', 0x0D };
        std::atomic<bool> sent { false };
        XBackgroundCall other ([&] { sent = client.XsendMessage (ip, otherPort, &description, false, hello.data(), (unsigned) hello.size()); },
                               release);
        std::unique_ptr<juce::StreamingSocket> otherDevice (otherListener.waitForNextConnection());
        ASSERT_NE (otherDevice, nullptr);
        EXPECT_EQ (XreadFor (*otherDevice, C_deadlineMs, hello.size()), Bytes ({ 'h', 'i', 0x0D }));
        EXPECT_TRUE (other.XwaitDone (C_deadlineMs));
        EXPECT_TRUE (sent);
    }

    {
        XBackgroundCall stop ([&] { client.XstopClient(); }, release);
        // While the stop waits for the stalled send to give up, the tick still runs.
        XBackgroundCall tick ([&] { client.XtimerCallback(); }, release);
        EXPECT_TRUE (tick.XwaitDone (C_deadlineMs));
        EXPECT_FALSE (stop.XisDone());
        EXPECT_TRUE (stop.XwaitDone (C_deadlineMs));
    }
    EXPECT_TRUE (send.XwaitDone (C_deadlineMs));
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    EXPECT_GE (countInLog ("XTCPGenericClientConnection->XsendMessage: All retry failed writing TCP message to 127.0.0.1:"
                           + juce::String (stalledPort)), 1);
}

}
