/*
 * Exercises the TCP server, TCP client, UDP server and UDP client logic modules through the
 * logic-module harness against real loopback sockets. Each test builds a NetworkModule, which
 * stores the settings as current values and registers a RequestCounter as the module's
 * process-request listener. Tests then call Xinitialize, write inputs, and compare the rows each
 * Xpass reports and the outputs it writes. Data arriving from the network raises requests outside
 * the test's own calls, so tests wait on the counter's atomic total before driving a pass. Idle
 * handling is driven by calling the server or client timer callback directly. Some tests change
 * process-wide settings such as queue caps, retry pause and listen address in place.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "network/NetworkTestSupport.h"
#include "modules/logic/XCTLBTCPIN_CComponent.h"
#include "modules/logic/XCTLBTCPOUTCComponent.h"
#include "modules/logic/XCTLBUDPIN_CComponent.h"
#include "modules/logic/XCTLBUDPOUTCComponent.h"
#include "modules/logic/XCTLNetworkSettings.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xctlnetworkmodulestest
{

using namespace logictest;

namespace
{
    // Counts the process requests the module raises; the count is atomic because it is polled by
    // waitForRequests while network receipt increments it.
    class RequestCounter : public XCTLProcessRequestListener
    {
    public:
        void XprocessRequestHandler() override { ++count; }
        std::atomic<int> count { 0 };
    };

    // Wraps the text's bytes, without the terminating null, in a MemoryBlock var, the form written
    // to the modules' data input.
    juce::var block (const char* text) { return juce::var (juce::MemoryBlock (text, std::strlen (text))); }
    // Hex text of the same bytes with no separator, the form in which rows and XbytesText show
    // binary data.
    std::string hex (const char* text) { return juce::String::toHexString (text, (int) std::strlen (text), 0).toStdString(); }

    // Expected report row for a data value; every network row in these tests carries the 9 and
    // channel 255, and the tests pass 0 for values written to the module and 1 for data it
    // received, except for the UDP server.
    std::string rx (const char* name, const char* text, int parameter = 1)
    {
        return row (name, 9, 255, parameter, hex (text));
    }

    // A network module on the harness with its settings, initialised, a request counter
    // registered as its driver.
    struct NetworkModule
    {
        // Each setting is stored on channel 255 under its parameter number before the test calls
        // Xinitialize, so initialisation sees them; the counter is registered last.
        NetworkModule (VelmarObjectID id, std::initializer_list<std::pair<int, juce::var>> settings)
            : h (id)
        {
            for (const auto& [parameter, value] : settings)
                h.XsetCurrentValue (0, 255, 0, (juce::uint8) parameter, value);
            h.module().XaddProcessRequestListener (&requests);
        }
        // Clean-up runs while the counter is still registered; the counter is a member, so it
        // outlives both calls.
        ~NetworkModule()
        {
            h.Xcleanup();
            h.module().XremoveProcessRequestListener (&requests);
        }

        // n is a running total since construction, not a count of new requests, so callers pass
        // cumulative numbers; gives up after 5000 ms.
        bool waitForRequests (int n) { return XwaitUntil ([this, n] { return requests.count.load() >= n; }, 5000); }

        XLogicModuleHarness h;
        RequestCounter requests;
    };

    // A TCP listener for the client module, accepting on demand.
    struct TCPPeerServer
    {
        // Binds a listener on a free loopback port; a failed bind is recorded as a test failure,
        // but construction continues.
        TCPPeerServer()
        {
            port = XfreeTcpPort();
            EXPECT_TRUE (listener.createListener (port, "127.0.0.1"));
        }
        // Returns null if no connection is pending within 5 s, so callers assert instead of
        // blocking; the caller owns the returned socket.
        std::unique_ptr<juce::StreamingSocket> accept()
        {
            if (listener.waitUntilReady (true, 5000) <= 0)
                return nullptr;
            return std::unique_ptr<juce::StreamingSocket> (listener.waitForNextConnection());
        }
        int port = 0;
        juce::StreamingSocket listener;
    };
}

class XCTLNetworkModulesTest : public NetworkTest
{
protected:
    // Module definitions are loaded after the network fixture's own set-up and before any test
    // builds a harness.
    void SetUp() override
    {
        NetworkTest::SetUp();
        XloadLogicModuleDefinitions();
    }
};

//==============================================================================
TEST_F (XCTLNetworkModulesTest, TCPServerPutsOneReceivedBlockOnRxPerPassInOrder)
{
    const int port = XfreeTcpPort();
    // Parameter 2 is the TCP server's port.
    NetworkModule m (C_tcpServer, { { 2, port } });
    m.h.Xinitialize();
    auto& server = m.h.as<XCTLBTCPIN_CComponent>();
    ASSERT_NE (server.XgetServer(), nullptr);
    // Initialisation leaves a request pending, yet the first pass has nothing to report.
    EXPECT_TRUE (server.XisProcessRequested());
    EXPECT_EQ (m.h.Xpass(), Rows {});

    auto peer = XconnectPeer (port);
    ASSERT_NE (peer, nullptr);
    // The server accepts on its own, so the test waits until it counts the peer before sending.
    ASSERT_TRUE (XwaitUntil ([&] { return server.XgetNumConnections() == 1; }, 5000));
    // Each block is sent only after the request for the previous one arrived, so the three land as
    // separate queued blocks rather than one merged read.
    int requests = 0;
    for (const char* text : { "one", "two", "three" })
    {
        ASSERT_TRUE (XsendAll (*peer, XbytesOf (text)));
        ASSERT_TRUE (m.waitForRequests (++requests));
    }
    EXPECT_EQ (server.XgetNumQueuedBlocks(), 3);
    // Connection IDs start at 1, so the only peer is 1.
    EXPECT_EQ (server.XgetLastReceivingConnection(), 1);

    // Each pass takes one block and asks again while blocks remain.
    for (const char* text : { "one", "two", "three" })
    {
        EXPECT_TRUE (m.h.XneedsProcessing());
        EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", text) });
        // Output 0 then holds the block just reported.
        EXPECT_EQ (XCTLModuleComponent::XbytesText (m.h.Xoutput (0)).toStdString(), hex (text));
    }
    // Three requests from receipt plus one from each of the first two passes, which found blocks
    // left: 3 + 2 = 5; the third pass emptied the queue and asked for nothing more.
    EXPECT_EQ (m.requests.count.load(), 5);
    EXPECT_FALSE (m.h.XneedsProcessing());
}

TEST_F (XCTLNetworkModulesTest, TCPServerSendsTxToAllClientsOrToTheLastOneHeard)
{
    const int port = XfreeTcpPort();
    // Parameter 3 set to 1 selects sending to the last client heard instead of to all.
    NetworkModule m (C_tcpServer, { { 2, port }, { 3, 1 } });
    m.h.Xinitialize();
    auto& server = m.h.as<XCTLBTCPIN_CComponent>();
    EXPECT_FALSE (server.XisSendingToAll());
    auto first = XconnectPeer (port);
    auto second = XconnectPeer (port);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    ASSERT_TRUE (XwaitUntil ([&] { return server.XgetNumConnections() == 2; }, 5000));

    // To the last client heard before anyone spoke: reported, sent nowhere; an empty stream:
    // reported, not sent.
    m.h.XsetInput (0, block ("early"));
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "early", 0) });
    m.h.XsetInput (0, juce::var (juce::MemoryBlock()));
    EXPECT_EQ (m.h.Xpass(), Rows { row ("BTCPIN_C", 9, 255, 0, "") });

    // "Tx Dest." from the network: "0" is to all; anything else to the last heard.
    for (const auto& [text, toAll] : { std::pair { "1", false }, std::pair { "00", false }, std::pair { " 0", false },
                                       std::pair { "0", true } })
    {
        // The updates go to channel 255, parameter 3; "00" and " 0" selecting the last heard show
        // that the text itself is compared, not its numeric value.
        server.XupdateModuleParamFromNetwork (255, 0, 3, text);
        EXPECT_EQ (server.XisSendingToAll(), toAll) << text;
    }
    m.h.XsetInput (0, block ("all"));
    m.h.Xpass();
    // Reads exactly 3 bytes within 5 s from each peer; both receive the value because the mode is
    // now to all.
    EXPECT_EQ (XreadFor (*first, 5000, 3), XbytesOf ("all"));
    EXPECT_EQ (XreadFor (*second, 5000, 3), XbytesOf ("all"));

    // The second speaks; to the last heard, only it gets the next value.
    server.XupdateModuleParamFromNetwork (255, 0, 3, "1");
    ASSERT_TRUE (XsendAll (*second, XbytesOf ("hi")));
    ASSERT_TRUE (m.waitForRequests (1));
    // IDs follow connection order, so the second peer is 2.
    EXPECT_EQ (server.XgetLastReceivingConnection(), 2);
    m.h.XsetInput (0, block ("you"));
    // One pass reports both the written Tx value and the queued Rx block, the Tx row first.
    EXPECT_EQ (m.h.Xpass(), (Rows { rx ("BTCPIN_C", "you", 0), rx ("BTCPIN_C", "hi") }));
    EXPECT_EQ (XreadFor (*second, 5000, 3), XbytesOf ("you"));
    // Then to all again: the first gets only that, so nothing earlier reached it.
    server.XupdateModuleParamFromNetwork (255, 0, 3, "0");
    m.h.XsetInput (0, block ("end"));
    m.h.Xpass();
    EXPECT_EQ (XreadFor (*first, 5000, 3), XbytesOf ("end"));
}

TEST_F (XCTLNetworkModulesTest, TCPServerTimeOutTicksRetireIdleClientsAndNeverStillRemovesEndedOnes)
{
    const int port = XfreeTcpPort();
    // Parameter 4 is the time-out choice; choice 0 appears on the server object as an idle limit
    // of 10000.
    NetworkModule m (C_tcpServer, { { 2, port }, { 4, 0 } });
    m.h.Xinitialize();
    auto& module = m.h.as<XCTLBTCPIN_CComponent>();
    auto* server = module.XgetServer();
    ASSERT_NE (server, nullptr);
    EXPECT_EQ (server->XgetIdleLimit(), 10000);

    {
        SCOPED_TRACE ("10 sec: a silent client goes at the eleventh tick, its ID is given back");
        auto silent = XconnectPeer (port);
        ASSERT_TRUE (XwaitUntil ([&] { return module.XgetNumConnections() == 1; }, 5000));
        // Ten ticks keep the silent client and the eleventh drops it, so removal happens only once
        // the idle time passes the limit, not when it reaches it.
        for (int tick = 1; tick <= 10; ++tick)
            server->XtimerCallback();
        EXPECT_EQ (module.XgetNumConnections(), 1);
        server->XtimerCallback();
        EXPECT_EQ (module.XgetNumConnections(), 0);
        auto next = XconnectPeer (port);
        ASSERT_TRUE (XwaitUntil ([&] { return module.XgetNumConnections() == 1; }, 5000));
        ASSERT_TRUE (XsendAll (*next, XbytesOf ("x")));
        ASSERT_TRUE (m.waitForRequests (1));
        // The new connection gets ID 1 again, which shows the retired client's ID was freed.
        EXPECT_EQ (module.XgetLastReceivingConnection(), 1);
        next.reset();
        // A peer that closed is noticed only on a timer tick, so each poll of the wait ticks
        // first.
        ASSERT_TRUE (XwaitUntil ([&] { server->XtimerCallback(); return module.XgetNumConnections() == 0; }, 5000));
    }
    {
        SCOPED_TRACE ("values outside 0 to 3 leave the time-out; 3 (Never) reaches the running server at once");
        for (const char* text : { "7", "-1", "x" })
        {
            // Out-of-range and non-numeric choices keep the old limit, yet still leave a process
            // request pending.
            module.XupdateModuleParamFromNetwork (255, 0, 4, text);
            EXPECT_EQ (server->XgetIdleLimit(), 10000) << text;
            EXPECT_TRUE (module.XisProcessRequested());
        }
        module.XupdateModuleParamFromNetwork (255, 0, 4, "3");
        // Choice 3 sets the running server's idle limit to 0 and the module's stored time-out to 0
        // in the same call.
        EXPECT_EQ (server->XgetIdleLimit(), 0);
        EXPECT_EQ (module.XgetConnectionTimeout(), 0);
    }
    {
        SCOPED_TRACE ("Never: idle clients stay, ended ones are still removed");
        auto idle = XconnectPeer (port);
        auto leaving = XconnectPeer (port);
        ASSERT_TRUE (XwaitUntil ([&] { return module.XgetNumConnections() == 2; }, 5000));
        for (int tick = 0; tick < 30; ++tick)
            server->XtimerCallback();
        EXPECT_EQ (module.XgetNumConnections(), 2);
        leaving.reset();
        ASSERT_TRUE (XwaitUntil ([&] { server->XtimerCallback(); return module.XgetNumConnections() == 1; }, 5000));
        // After the ended client is removed, the server's own count agrees with the module's.
        EXPECT_EQ (server->XgetConnectionCount(), 1);
    }
    // Clean-up forgets the remaining connections and their IDs.
    m.h.Xcleanup();
    EXPECT_EQ (module.XgetNumConnections(), 0);
}

TEST_F (XCTLNetworkModulesTest, ReceivedQueuesAreCappedWithOneLogLinePerBurst)
{
    // The caps are static settings consulted as blocks arrive; with three blocks and 1000 bytes,
    // the block count is the limit reached first here.
    XCTLNetworkSettings::C_maxQueuedBlocks = 3;
    XCTLNetworkSettings::C_maxQueuedBytes = 1000;
    const int port = XfreeTcpPort();
    NetworkModule m (C_tcpServer, { { 2, port } });
    m.h.Xinitialize();
    auto& module = m.h.as<XCTLBTCPIN_CComponent>();
    auto peer = XconnectPeer (port);
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (XwaitUntil ([&] { return module.XgetNumConnections() == 1; }, 5000));

    // One read per block: the next is sent once the module has asked for the last one.
    const auto send = [&] (const char* text)
    {
        // Waits for one request more than before, since the module raises one per received block.
        const int before = m.requests.count.load();
        ASSERT_TRUE (XsendAll (*peer, XbytesOf (text)));
        ASSERT_TRUE (m.waitForRequests (before + 1));
    };
    for (const char* text : { "a", "b", "c", "d", "e" })
        send (text);
    EXPECT_EQ (module.XgetNumQueuedBlocks(), 3);
    // Blocks d and e are dropped, and the two drops in a row produce a single full-queue log line.
    EXPECT_EQ (countInLog ("XCTLBTCPIN_CComponent::XappendBlock: Received queue full"), 1);

    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "a") });
    // Taking "a" frees one slot: "f" fills it, and "g" is dropped as a new burst, which logs a
    // second line.
    send ("f");
    send ("g");
    EXPECT_EQ (countInLog ("Received queue full"), 2);
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "b") });
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "c") });
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "f") });
    // The queue is empty after b, c and f; "g" never entered it.
    EXPECT_EQ (m.h.Xpass(), Rows {});

    // The byte cap.
    XCTLNetworkSettings::C_maxQueuedBlocks = 100;
    // With a 10-byte cap, 6 bytes fit, the next 6 would make 12 and are dropped, and 4 more make
    // exactly 10 and fit.
    XCTLNetworkSettings::C_maxQueuedBytes = 10;
    send ("123456");
    send ("789012");
    send ("3456");
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "123456") });
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "3456") });
}

TEST_F (XCTLNetworkModulesTest, UDPServerPutsOneDatagramPerPassCutTo1024Bytes)
{
    const int port = XfreeUdpPort();
    // Parameter 1 is the UDP server's port, given as a double.
    NetworkModule m (C_udpServer, { { 1, (double) port } });
    m.h.Xinitialize();
    ASSERT_NE (m.h.as<XCTLBUDPIN_CComponent>().XgetServer(), nullptr);
    EXPECT_EQ (m.h.Xpass(), Rows {});
    // Unlike the TCP server, no request is left pending after the first pass.
    EXPECT_FALSE (m.h.XneedsProcessing());

    juce::DatagramSocket sender;
    // 1500 bytes, more than the 1024 the module keeps of one datagram.
    const std::string big (1500, 'z');
    int requests = 0;
    for (const std::string& text : { std::string ("first"), big, std::string ("last") })
    {
        ASSERT_EQ (sender.write ("127.0.0.1", port, text.data(), (int) text.size()), (int) text.size());
        ASSERT_TRUE (m.waitForRequests (++requests));
    }
    // The UDP server reports received data under parameter 0, where the TCP server uses 1.
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BUDPIN_C", "first", 0) });
    EXPECT_EQ (m.h.Xpass(), Rows { row ("BUDPIN_C", 9, 255, 0, hex (big.substr (0, 1024).c_str())) });
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BUDPIN_C", "last", 0) });
    // Three requests from receipt plus two from the passes that found datagrams left.
    EXPECT_EQ (m.requests.count.load(), 5);
    EXPECT_FALSE (m.h.XneedsProcessing());
}

TEST_F (XCTLNetworkModulesTest, TCPClientPulsesConnectingShowsConnectedAndClosesWhenIdle)
{
    TCPPeerServer remote;
    // Parameter 4 is the remote host, 5 its port, and 6 the keep-connected choice, here 0, so the
    // connection closes when idle.
    NetworkModule m (C_tcpClient, { { 4, "127.0.0.1" }, { 5, (double) remote.port }, { 6, 0 } });
    m.h.Xinitialize();
    auto& module = m.h.as<XCTLBTCPOUTCComponent>();
    ASSERT_NE (module.XgetClient(), nullptr);
    const auto connecting = [] (const char* text) { return row ("BTCPOUTC", 9, 255, 2, text); };
    const auto connected = [] (const char* text) { return row ("BTCPOUTC", 9, 255, 3, text); };

    // No connection until the first value.
    EXPECT_EQ (m.h.Xpass(), Rows {});
    // Initialisation alone opens no connection.
    EXPECT_EQ (module.XgetClient()->XgetConnectionCount(), 0);

    m.h.XsetInput (0, block ("hello"));
    // The first value connects in the same pass: after the Tx row, Connecting (parameter 2) pulses
    // to 1 and Connected (parameter 3) rises to 1.
    EXPECT_EQ (m.h.Xpass(), (Rows { rx ("BTCPOUTC", "hello", 0), connecting ("1"), connected ("1") }));
    // Output 1 is true while the pulse is up.
    EXPECT_TRUE ((bool) m.h.Xoutput (1));
    auto accepted = remote.accept();
    ASSERT_NE (accepted, nullptr);
    EXPECT_EQ (XreadFor (*accepted, 5000, 5), XbytesOf ("hello"));
    // The following pass ends the pulse, with no other rows.
    EXPECT_EQ (m.h.Xpass(), Rows { connecting ("0") });

    // A second value over the open connection: no pulse.
    m.h.XsetInput (0, block ("again"));
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPOUTC", "again", 0) });
    EXPECT_EQ (XreadFor (*accepted, 5000, 5), XbytesOf ("again"));

    // The remote answers: one block per pass on Rx.
    ASSERT_TRUE (XsendAll (*accepted, XbytesOf ("reply")));
    ASSERT_TRUE (m.waitForRequests (1));
    EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPOUTC", "reply") });

    // Disconnect when idle: not before the third tick after the last send; Connected falls at
    // the next pass and a new value pulses Connecting again. A tick that finds the reader
    // inside a read step does not count, so the test ticks until the close.
    auto* client = module.XgetClient();
    client->XtimerCallback();
    client->XtimerCallback();
    EXPECT_EQ (m.h.Xpass(), Rows {});
    Rows afterTick;
    // Each poll ticks and then passes, and the loop stops at the first pass that reports anything.
    ASSERT_TRUE (XwaitUntil ([&] { client->XtimerCallback(); afterTick = m.h.Xpass(); return ! afterTick.empty(); }, 5000));
    EXPECT_EQ (afterTick, Rows { connected ("0") });
    m.h.XsetInput (0, block ("back"));
    EXPECT_EQ (m.h.Xpass(), (Rows { rx ("BTCPOUTC", "back", 0), connecting ("1"), connected ("1") }));
    auto second = remote.accept();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (XreadFor (*second, 5000, 4), XbytesOf ("back"));

    // An empty value is reported and handed over.
    m.h.XsetInput (0, juce::var (juce::MemoryBlock()));
    // The empty value goes over the open connection, so there is no Connected row, and the pulse
    // raised by the previous pass drops.
    EXPECT_EQ (m.h.Xpass(), (Rows { row ("BTCPOUTC", 9, 255, 0, ""), connecting ("0") }));
}

TEST_F (XCTLNetworkModulesTest, TCPClientKeptConnectedStaysOpenAndTheRemoteClosingDropsConnected)
{
    TCPPeerServer remote;
    // Parameter 6 set to 1 keeps the connection through idle ticks.
    NetworkModule m (C_tcpClient, { { 4, "127.0.0.1" }, { 5, (double) remote.port }, { 6, 1 } });
    m.h.Xinitialize();
    auto& module = m.h.as<XCTLBTCPOUTCComponent>();
    m.h.XsetInput (0, block ("x"));
    m.h.Xpass();
    auto accepted = remote.accept();
    ASSERT_NE (accepted, nullptr);
    // This pass clears the Connecting pulse, so the pass after the ticks has nothing left to
    // report.
    m.h.Xpass();
    for (int tick = 0; tick < 10; ++tick)
        module.XgetClient()->XtimerCallback();
    EXPECT_EQ (m.h.Xpass(), Rows {});
    // Output 2 is Connected and is still true after ten idle ticks.
    EXPECT_TRUE ((bool) m.h.Xoutput (2));

    accepted.reset();
    // The remote closing is noticed on a tick, and the first non-empty pass carries Connected
    // falling.
    ASSERT_TRUE (XwaitUntil ([&] { module.XgetClient()->XtimerCallback(); return ! m.h.Xpass().empty(); }, 5000));
    EXPECT_FALSE ((bool) m.h.Xoutput (2));
}

TEST_F (XCTLNetworkModulesTest, UDPClientSendsEveryWrittenInputAsOneDatagramFromItsLocalPort)
{
    const int remotePort = XfreeUdpPort();
    const int localPort = XfreeUdpPort();
    juce::DatagramSocket remote;
    ASSERT_TRUE (remote.bindToPort (remotePort, "127.0.0.1"));
    // Another socket with the port-reuse option already holds the local port.
    const int holder = ::socket (AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    // On a port held with SO_REUSEPORT, a second bind succeeds only if it also sets that option;
    // the check on the sender port below shows the module's bind succeeded.
    ASSERT_EQ (::setsockopt (holder, SOL_SOCKET, SO_REUSEPORT, &one, sizeof (one)), 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) localPort);
    ASSERT_EQ (::bind (holder, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    // Parameter 1 is the remote host, 2 the remote port, and 3 the local port to send from.
    NetworkModule m (C_udpClient, { { 1, "127.0.0.1" }, { 2, (double) remotePort }, { 3, (double) localPort } });
    m.h.Xinitialize();
    ASSERT_NE (m.h.as<XCTLBUDPOUTCComponent>().XgetClient(), nullptr);

    // Returns the next datagram's bytes, or "(nothing)" after 5 s, and fills in the sender's
    // address and port.
    const auto receive = [&remote] (juce::String& sender, int& senderPort)
    {
        char buffer[2048];
        if (remote.waitUntilReady (true, 5000) <= 0)
            return std::string ("(nothing)");
        const int n = remote.read (buffer, (int) sizeof (buffer), false, sender, senderPort);
        return std::string (buffer, (size_t) juce::jmax (0, n));
    };
    // "two" is written twice: a value written again unchanged is still sent.
    for (const char* text : { "one", "two", "two" })
    {
        m.h.XsetInput (0, block (text));
        EXPECT_EQ (m.h.Xpass(), Rows { rx ("BUDPOUTC", text, 0) });
        juce::String sender;
        int senderPort = 0;
        EXPECT_EQ (receive (sender, senderPort), text);
        EXPECT_EQ (senderPort, localPort);
    }
    // Present but not written: nothing.
    EXPECT_EQ (m.h.Xpass(), Rows {});
    ::close (holder);
}

TEST_F (XCTLNetworkModulesTest, SetUpFailuresAreLoggedAndLeaveTheModuleOffTheNetwork)
{
    {
        SCOPED_TRACE ("TCP server on a taken port");
        // A short pause between listen retries keeps the failing set-up quick.
        XTCPServer::C_listenRetryPauseMs = 10;
        const int port = XfreeTcpPort();
        juce::StreamingSocket holder;
        ASSERT_TRUE (holder.createListener (port, "127.0.0.1"));
        NetworkModule m (C_tcpServer, { { 2, port } });
        // The listen address is set only around Xinitialize, so the server tries the loopback
        // address the holder took; it is then reset to empty for later tests.
        XCTLNetworkSettings::XsetListenAddress ("127.0.0.1");
        m.h.Xinitialize();
        XCTLNetworkSettings::XsetListenAddress ({});
        // Exactly one log line naming the port, despite the retries.
        EXPECT_EQ (countInLog ("XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                               + juce::String (port)), 1);
        EXPECT_FALSE (m.h.module().XisProcessRequested());
    }
    {
        SCOPED_TRACE ("TCP server with port 0: no server, no log line; a written Tx still asks for processing");
        // No settings leave the port at 0.
        NetworkModule m (C_tcpServer, {});
        m.h.Xinitialize();
        EXPECT_EQ (m.h.as<XCTLBTCPIN_CComponent>().XgetServer(), nullptr);
        m.h.Xpass();
        m.h.XsetInput (0, block ("t"));
        // With no server, a written Tx still needs processing and is reported as a Tx row.
        EXPECT_TRUE (m.h.XneedsProcessing());
        EXPECT_EQ (m.h.Xpass(), Rows { rx ("BTCPIN_C", "t", 0) });
    }
    {
        SCOPED_TRACE ("UDP server on a taken port: logged with the word TCP");
        const int port = XfreeUdpPort();
        // A plain socket without the reuse options holds the port.
        const int holder = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        ASSERT_EQ (::bind (holder, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        NetworkModule m (C_udpServer, { { 1, (double) port } });
        m.h.Xinitialize();
        EXPECT_EQ (countInLog ("XCTLBUDPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                               + juce::String (port)), 1);
        EXPECT_FALSE (m.h.module().XisProcessRequested());
        ::close (holder);
    }
    // Each client case has an empty host or a port of 0 or below; each logs one line naming the
    // port and leaves no request pending.
    struct ClientCase { VelmarObjectID id; std::initializer_list<std::pair<int, juce::var>> settings; const char* logged; };
    const ClientCase clients[] = {
        { C_tcpClient, { { 4, "" }, { 5, 4000.0 } }, "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : 4000" },
        { C_tcpClient, { { 4, "127.0.0.1" }, { 5, 0.0 } }, "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : 0" },
        { C_udpClient, { { 1, "127.0.0.1" }, { 2, -5.0 } }, "XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : -5" },
    };
    for (const auto& c : clients)
    {
        SCOPED_TRACE (c.logged);
        NetworkModule m (c.id, c.settings);
        m.h.Xinitialize();
        EXPECT_EQ (countInLog (c.logged), 1);
        EXPECT_FALSE (m.h.module().XisProcessRequested());
        m.h.XsetInput (0, block ("v"));
        // The written value is still reported as one row, though there is no client.
        EXPECT_EQ (m.h.Xpass().size(), 1u);
    }
}

} // namespace xctlnetworkmodulestest
