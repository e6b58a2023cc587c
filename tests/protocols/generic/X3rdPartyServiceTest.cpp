/*
 * Runs the third-party service singleton against scripted device peers. Each parameter points at a
 * peer and expects a two-byte reply pattern with the value in byte 1. It reads either to an end
 * byte or exactly the pattern's length. The tests check how replies are interpreted, the order in
 * which listeners hear of reads, connections that are kept versus closed by the tick, writes over
 * TCP and UDP, refused addresses and ports, and that test commands keep their command and reply.
 * SetUp starts the client and TearDown removes the clients.
 */
#include "network/NetworkTestSupport.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/XGenericDevicePeer.h"

namespace x3rdpartyservicetest
{

using Peer = XGenericDevicePeer;

namespace
{
    // Each int is cut to its low byte, so the values are written as byte values.
    juce::MemoryBlock block (std::initializer_list<int> values)
    {
        juce::MemoryBlock bytes;
        for (int v : values)
        {
            const auto b = (juce::uint8) v;
            bytes.append (&b, 1);
        }
        return bytes;
    }

    // A parameter whose reply is the pattern's length, the value in its first byte.
    std::unique_ptr<XDSP3rdPartyParameterID> parameter (const Peer& peer, bool keep, bool endByte)
    {
        // readResultBinary sets the reply's length to two bytes. Its second byte, 0x55 or the 0x0D
        // end byte, is what a reply must match. For example, the reply 07 55 reads as 7.
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        id->deviceIPAddress = peer.address();
        id->port = (juce::uint32) peer.tcpPort();
        id->transportType = 0;
        id->keepTCPConnection = keep;
        id->readEnable = true;
        id->readResultRaw = "pattern";
        id->valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
        id->readResultValueStart = 1;
        id->readResultValueLength = 1;
        if (endByte)
        {
            id->endByteType = 1;
            id->endByte = 0x0D;
            id->endLength = 1;
            id->readResultBinary = block ({ 0, 0x0D });
        }
        else
        {
            id->readResultBinary = block ({ 0, 0x55 });
        }
        return id;
    }

    Peer::Config tcpOnly()
    {
        Peer::Config config;
        config.udpPort = -1;
        return config;
    }
}

class X3rdPartyServiceTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        service().XstartClient();
    }
    void TearDown() override
    {
        service().XremoveClients();
        NetworkTest::TearDown();
    }
    static X3rdPartyService& service() { return X3rdPartyService::C_Singleton; }
};

TEST_F (X3rdPartyServiceTest, ReadsWithAndWithoutEndByte)
{
    Peer peer (tcpOnly());
    ASSERT_TRUE (peer.start());
    // The device answers more than the pattern holds after the end byte; the read stops there.
    peer.replyTo (Peer::bytesOf ("RD\r"), { 0x05, 0x0D, 0x44 });
    peer.replyTo (Peer::bytesOf ("R2"), { 0x07, 0x55 });

    auto withEnd = parameter (peer, true, true);
    juce::MemoryBlock command ("RD\r", 3);
    int value = -1;
    ASSERT_TRUE (service().XsendDSPReadCommand (withEnd.get(), command, value));
    EXPECT_EQ (value, 5);

    // Without an end byte exactly the pattern's length is read; the waiting 0x44 is discarded first.
    auto withoutEnd = parameter (peer, true, false);
    juce::MemoryBlock second ("R2", 2);
    ASSERT_TRUE (service().XsendDSPReadCommand (withoutEnd.get(), second, value));
    EXPECT_EQ (value, 7);
    // A single accepted connection shows that both reads went over the same kept socket.
    EXPECT_EQ (peer.acceptedConnections(), 1);

    // A reply that fits not, and a parameter without a pattern, fail at the interpretation.
    peer.replyTo (Peer::bytesOf ("BAD"), { 0x05, 0x66 });
    juce::MemoryBlock bad ("BAD", 3);
    value = -1;
    EXPECT_FALSE (service().XsendDSPReadCommand (withoutEnd.get(), bad, value));
    EXPECT_EQ (value, -1);
    withoutEnd->readResultRaw.clear();
    EXPECT_FALSE (service().XsendDSPReadCommand (withoutEnd.get(), second, value));
    // Two interpretation errors and no write errors show that both failing commands did reach the
    // peer.
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!"), 2);
    EXPECT_EQ (countInLog ("X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote."), 0);
}

// Listeners hear of every successful read, last added first; a failed read tells nobody.
TEST_F (X3rdPartyServiceTest, ListenersHearOfSuccessfulReads)
{
    struct Heard : X3rdPartyDSPServiceListener
    {
        Heard (std::vector<std::pair<int, std::vector<juce::uint8>>>& l, int n) : log (l), number (n) {}
        void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID*, juce::MemoryBlock& reply) override
        {
            auto* data = static_cast<const juce::uint8*> (reply.getData());
            log.emplace_back (number, std::vector<juce::uint8> (data, data + reply.getSize()));
        }
        std::vector<std::pair<int, std::vector<juce::uint8>>>& log;
        int number;
    };
    std::vector<std::pair<int, std::vector<juce::uint8>>> log;
    Heard first (log, 1), second (log, 2);
    service().XaddDSPServiceListener (&first);
    service().XaddDSPServiceListener (&second);
    // first is added twice and a null is added, yet the log shows only 2 then 1. Duplicates and
    // null are ignored, and listeners run last added first.
    service().XaddDSPServiceListener (&first);   // once only
    service().XaddDSPServiceListener (nullptr);

    Peer peer (tcpOnly());
    ASSERT_TRUE (peer.start());
    peer.replyTo (Peer::bytesOf ("R2"), { 0x07, 0x55 });
    auto id = parameter (peer, false, false);
    juce::MemoryBlock command ("R2", 2);
    int value = -1;
    ASSERT_TRUE (service().XsendDSPReadCommand (id.get(), command, value));
    const std::vector<juce::uint8> reply { 0x07, 0x55 };
    EXPECT_EQ (log, (std::vector<std::pair<int, std::vector<juce::uint8>>> { { 2, reply }, { 1, reply } }));

    peer.replyTo (Peer::bytesOf ("BAD"), { 0x05, 0x66 });
    juce::MemoryBlock bad ("BAD", 3);
    log.clear();
    EXPECT_FALSE (service().XsendDSPReadCommand (id.get(), bad, value));
    EXPECT_TRUE (log.empty());

    service().XremoveDSPServiceListener (&second);
    ASSERT_TRUE (service().XsendDSPReadCommand (id.get(), command, value));
    // After second is removed, only first hears the read.
    EXPECT_EQ (log, (std::vector<std::pair<int, std::vector<juce::uint8>>> { { 1, reply } }));
    service().XremoveDSPServiceListener (&first);
}

TEST_F (X3rdPartyServiceTest, KeptAndClosedConnections)
{
    Peer kept (tcpOnly()), closed (tcpOnly());
    ASSERT_TRUE (kept.start());
    ASSERT_TRUE (closed.start());
    kept.replyToAny (Peer::TCP, { 0x01, 0x55 });
    closed.replyToAny (Peer::TCP, { 0x02, 0x55 });
    auto keptID = parameter (kept, true, false);
    auto closedID = parameter (closed, false, false);
    juce::MemoryBlock command ("R", 1);
    int value = 0;
    ASSERT_TRUE (service().XsendDSPReadCommand (keptID.get(), command, value));
    ASSERT_TRUE (service().XsendDSPReadCommand (closedID.get(), command, value));
    EXPECT_EQ (value, 2);

    // The connection used once is closed by the tick; the kept one stays for the next command.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return closed.openConnections() == 0; }, 20000));
    EXPECT_EQ (kept.openConnections(), 1);
    ASSERT_TRUE (service().XsendDSPReadCommand (keptID.get(), command, value));
    // The kept peer still has one accepted connection, so it was reused. The closed peer needs a
    // second one.
    EXPECT_EQ (kept.acceptedConnections(), 1);
    ASSERT_TRUE (service().XsendDSPReadCommand (closedID.get(), command, value));
    EXPECT_EQ (closed.acceptedConnections(), 2);
}

TEST_F (X3rdPartyServiceTest, WritesOverTCPAndUDP)
{
    Peer peer;
    ASSERT_TRUE (peer.start());
    auto tcp = parameter (peer, true, false);
    juce::MemoryBlock command ("W1\r", 3);
    ASSERT_TRUE (service().XsendDSPWriteCommand (tcp.get(), command, 0));
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 1, 10000));
    EXPECT_EQ (peer.received (Peer::TCP)[0].bytes, Peer::bytesOf ("W1\r"));

    auto udp = parameter (peer, true, false);
    // Transport 1 is UDP, and the port is switched to the peer's UDP port.
    udp->transportType = 1;
    udp->port = (juce::uint32) peer.udpPort();
    ASSERT_TRUE (service().XsendDSPWriteCommand (udp.get(), command, 0));
    ASSERT_TRUE (peer.waitForCount (Peer::UDP, 1, 10000));
    EXPECT_EQ (peer.received (Peer::UDP)[0].bytes, Peer::bytesOf ("W1\r"));

    int value = 0;
    EXPECT_FALSE (service().XsendDSPReadCommand (udp.get(), command, value));
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!"), 1);

    // Transport 2 is refused by both the write and the test write.
    udp->transportType = 2;
    EXPECT_FALSE (service().XsendDSPWriteCommand (udp.get(), command, 0));
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!"), 1);
    // The test write refuses it alike.
    EXPECT_FALSE (service().XsendDSPTestWriteCommand (udp.get(), command, 0));
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPTestWriteCommand: Invalid transport type. Send Aborted!"), 1);

    EXPECT_FALSE (service().XsendDSPWriteCommand (nullptr, command, 0));
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!"), 1);

    // Without clients only the service's own line is written.
    service().XremoveClients();
    EXPECT_FALSE (service().XsendDSPWriteCommand (tcp.get(), command, 0));
    // transportType is still 2 here, so the first call fails as an invalid transport. Only then
    // does the comma expression set it to 1 and try UDP, which fails for lack of clients.
    EXPECT_FALSE (service().XsendDSPWriteCommand (udp.get(), command, 0) || (udp->transportType = 1, service().XsendDSPWriteCommand (udp.get(), command, 0)));
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!"), 1);
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!"), 1);
    EXPECT_EQ (countInLog ("XKalimbreService->xudpSendCommand"), 0);
    EXPECT_FALSE (service().XsendDSPReadCommand (tcp.get(), command, value));
    EXPECT_EQ (countInLog ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!"), 1);
}

TEST_F (X3rdPartyServiceTest, ConnectionTestRefusals)
{
    Peer peer (tcpOnly());
    ASSERT_TRUE (peer.start());
    auto id = parameter (peer, true, false);
    EXPECT_TRUE (service().XtestTCPConnection (id.get()));
    ASSERT_TRUE (peer.waitFor ([] (const Peer& p) { return p.acceptedConnections() == 1; }, 10000));

    struct Case { const char* address; juce::uint32 port; };
    // None of these addresses or ports is tried. The accepted count of 2 after the next valid test
    // shows that no connection was made for them.
    const Case refused[] = { { "0.0.0.0", (juce::uint32) peer.tcpPort() }, { "", (juce::uint32) peer.tcpPort() },
                             { "host.name", (juce::uint32) peer.tcpPort() }, { "127.0.0.1", 0 }, { "127.0.0.1", 65536 } };
    for (const auto& c : refused)
    {
        id->deviceIPAddress = c.address;
        id->port = c.port;
        EXPECT_FALSE (service().XtestTCPConnection (id.get())) << c.address << ":" << c.port;
    }
    // None of them tried: the next real test is the second connection.
    id->deviceIPAddress = peer.address();
    id->port = (juce::uint32) peer.tcpPort();
    EXPECT_TRUE (service().XtestTCPConnection (id.get()));
    ASSERT_TRUE (peer.waitFor ([] (const Peer& p) { return p.acceptedConnections() >= 2; }, 10000));
    EXPECT_EQ (peer.acceptedConnections(), 2);
    EXPECT_FALSE (service().XtestTCPConnection (nullptr));
    id->deviceIPAddress = "127.0.0.1";
    // A free TCP port has nothing listening on it, so the test connection fails.
    id->port = (juce::uint32) XfreeTcpPort();
    EXPECT_FALSE (service().XtestTCPConnection (id.get()));
}

TEST_F (X3rdPartyServiceTest, TestsKeepTheirCommandAndReply)
{
    Peer peer (tcpOnly());
    ASSERT_TRUE (peer.start());
    peer.replyToAny (Peer::TCP, { 0x09, 0x77 });
    auto id = parameter (peer, true, false);
    juce::MemoryBlock command ("T?", 2);
    int value = -1;
    // The reply does not fit the pattern, and still the test read succeeds and keeps it.
    ASSERT_TRUE (service().XsendDSPTestReadCommand (id.get(), command, value));
    EXPECT_EQ (value, -1);
    EXPECT_EQ (id->lastTestCommand, command);
    EXPECT_EQ (id->lastTestReply, block ({ 0x09, 0x77 }));

    // A test write with an end byte reads up to it, into a block of at least 100 bytes.
    peer.clearScript();
    juce::MemoryBlock longReply (150, true);
    // The peer sends 150 zero bytes with 0x0D at index 140, yet the kept test reply is 100 bytes.
    longReply[140] = 0x0D;
    peer.replyToAny (Peer::TCP, Peer::Bytes (longReply.begin(), longReply.end()));
    auto ended = parameter (peer, true, true);
    juce::MemoryBlock write ("T!", 2);
    ASSERT_TRUE (service().XsendDSPTestWriteCommand (ended.get(), write, 0));
    EXPECT_EQ (ended->lastTestCommand, write);
    EXPECT_EQ (ended->lastTestReply.getSize(), 100u);

    // Test commands always close their connection after use.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return peer.openConnections() == 0; }, 20000));
}

} // namespace x3rdpartyservicetest
