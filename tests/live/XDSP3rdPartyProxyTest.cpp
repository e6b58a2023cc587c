/*
 * Tests the 3rd-party proxy in two ways: a table of cases drives XplaceValue directly on byte
 * commands, and fixture tests get proxies from the manager and run them against a local
 * XGenericDevicePeer that records what arrives and sends set replies. SetUp starts the 3rd-party
 * service's client after the base live setup, and TearDown removes the clients after the base
 * teardown. commandFor builds the shared write command. Tests that edit its fields call
 * XregenerateProxyKey again before asking the manager for a proxy, so that the key matches the
 * edited address. Test processors copy the address and run on their own threads, and each one is
 * polled with XisFinished before its result is read.
 */
#include "live/LiveTestSupport.h"
#include "live/XDSP3rdPartyProxy.h"
#include "live/XDSP3rdPartyTestProcessor.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/XGenericDevicePeer.h"

namespace xdsp3rdpartyproxytest
{

using namespace livetest;
using Peer = XGenericDevicePeer;

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Copies the block's bytes into a vector so that EXPECT_EQ can compare them and print any
    // mismatch byte by byte.
    Bytes xbytes (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    juce::MemoryBlock xblock (const Bytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    class XDSP3rdPartyProxyTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            // The client is started only after the base setup, and TearDown removes the clients
            // only after the base teardown has run.
            X3rdPartyService::C_Singleton.XstartClient();
        }

        void TearDown() override
        {
            LiveTest::TearDown();
            X3rdPartyService::C_Singleton.XremoveClients();
        }

        // A device command "S", two value bytes, CR, with a checksum of type 2 over all but the
        // first byte stored in byte 4 (one byte).
        static std::unique_ptr<XDSP3rdPartyParameterID> commandFor (const Peer& peer, int transport)
        {
            auto id = std::make_unique<XDSP3rdPartyParameterID>();
            id->deviceIPAddress = peer.address();
            // Transport 0 sends to the peer's TCP port; any other value sends to its UDP port.
            id->port = (juce::uint32) (transport == 0 ? peer.tcpPort() : peer.udpPort());
            id->transportType = transport;
            id->startLength = 1;
            id->endLength = 1;
            // The two '?' bytes at positions 2 and 3 are where the value goes, byte 4 holds the
            // checksum and 0x0D is the end marker.
            id->writeBinary = xblock ({ 'S', '?', '?', 0, 0x0D });
            id->writeValueStart = 2;
            id->writeValueLength = 2;
            id->valueFormat = VELMAR_3RD_PARTY_VALUE_UINT16;
            id->checksumType = 2;
            id->checksumStart = 4;
            id->checksumLength = 1;
            id->readEnable = false;
            // Regenerated after every field is set, so that the key reflects this address.
            id->XregenerateProxyKey();
            return id;
        }
    };
}

TEST (XDSP3rdPartyPlacement, WorkedExamples)
{
    struct Case
    {
        // start and length are 1-based byte positions of the value in the command, and endLength
        // is the size of the end marker that the value must stay in front of.
        int format, start, length, decimals, endLength;
        juce::int32 value;
        const char* command;
        const char* expected;        // the command afterwards
        // placed is the expected return of XplaceValue, and keepChecksum is the expected value of
        // its out-flag.
        bool placed, keepChecksum;
    };
    // Format 1 writes decimal text: 1234 with 2 decimals in 5 bytes gives "12.34", with 0 decimals
    // it is zero-padded to "01234", 123456 in 3 bytes keeps "123", and -5 with 1 decimal gives
    // "-0.5". Format 2 writes 1234 over 4 bytes as 00 00 04 D2. Format 3 keeps the low two bytes
    // of 0x12345 (23 45), and format 4 keeps the low byte FF of 0x1FF.
    const Case cases[] = {
        { 1, 2, 5, 2, 1, 1234, "W.....\r", "W12.34\r", true, false },
        { 1, 2, 5, 0, 1, 1234, "W.....\r", "W01234\r", true, false },
        { 1, 2, 3, 0, 1, 123456, "W...\r", "W123\r", true, false },
        { 1, 2, 4, 1, 0, -5, "W....", "W-0.5", true, false },
        { 2, 1, 4, 0, 0, 1234, "....", "\x00\x00\x04\xD2", true, false },
        { 2, 1, 2, 0, 0, 1234, "....", "....", false, true },
        { 3, 2, 2, 0, 0, 0x12345, "R..", "R\x23\x45", true, false },
        { 4, 1, 1, 0, 0, 0x1FF, "..", "\xFF.", true, false },
        { 5, 1, 2, 0, 0, 100, "..", "\x21\x24", true, false },
        { 9, 1, 1, 0, 0, 1, "..", "..", false, true },
        { 0, 1, 1, 0, 0, 1, "..", "..", false, false },
        // The value's end (start - 1 + length + end marker) passes the command's end.
        { 2, 3, 4, 0, 1, 1, "W.....", "W.....", false, false },
        { 4, 2147483647, 2147483647, 0, 2, 1, "....", "....", false, false },
        // Start and length below 1 name no byte: nothing placed (logged).
        { 4, 0, 1, 0, 0, 1, "..", "..", false, false },
        { 4, -1, 1, 0, 0, 1, "..", "..", false, false },
        { 1, 1, 0, 0, 0, 1, "..", "..", false, false },
    };
    for (const auto& c : cases)
    {
        // A fresh address for each case, so that settings from one case never carry into the next.
        XDSP3rdPartyParameterID id;
        id.valueFormat = (Velmar3rdPartyValueFormat) c.format;
        id.writeValueStart = c.start;
        id.writeValueLength = c.length;
        id.numOfDecimal = c.decimals;
        id.endLength = c.endLength;
        // The expected bytes may hold zeros: both have the command's length.
        const auto length = std::strlen (c.command);
        juce::MemoryBlock command (c.command, length);
        bool keep = false;
        // The format and value are streamed into each failure message, so that a failing row of
        // the table can be identified.
        EXPECT_EQ (XDSP3rdPartyProxy::XplaceValue (id, command, c.value, keep), c.placed) << c.format << " " << c.value;
        EXPECT_EQ (keep, c.keepChecksum) << c.format << " " << c.value;
        EXPECT_EQ (xbytes (command), Bytes (c.expected, c.expected + length)) << c.format << " " << c.value;
    }
}

// Complements the table's start-0 row by checking that exactly one log line names the rejected
// position.
TEST_F (XDSP3rdPartyProxyTest, ValuePositionsBelowOneAreLoggedAndNothingIsPlaced)
{
    XDSP3rdPartyParameterID id;
    id.valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
    id.writeValueStart = 0;
    id.writeValueLength = 1;
    juce::MemoryBlock command ("..", 2);
    bool keep = false;
    EXPECT_FALSE (XDSP3rdPartyProxy::XplaceValue (id, command, 7, keep));
    EXPECT_EQ (countInLog ("XDSP3rdPartyProxy->xDSPWrite: Invalid value position (start 0, length 1). Value not placed"), 1);
}

TEST_F (XDSP3rdPartyProxyTest, WritesCarryTheValueAndANewChecksum)
{
    // The same write runs once over TCP (0) and once over UDP (1), each time with a new peer.
    for (int transport : { 0, 1 })
    {
        SCOPED_TRACE (transport);
        Peer peer;
        ASSERT_TRUE (peer.start());
        // The peer answers any TCP request with 0x06, and the UDP pass gets no reply set up.
        peer.replyToAny (Peer::TCP, { 0x06 });
        auto id = commandFor (peer, transport);
        auto proxy = manager().XgetDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), id.get());
        ASSERT_NE (proxy, nullptr);
        // A write-only command counts as synchronised from the start; its reads send nothing.
        EXPECT_TRUE (proxy->XhasReceivedValue());
        // Succeeds even though readEnable is false and no read is sent, as the line before
        // explains.
        EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));

        juce::var value (0x0102);
        // 0x0102 goes big-endian as UINT16 into bytes 2 and 3, which gives 01 02.
        ASSERT_TRUE (proxy->XupdateNetwork (value, false));
        const auto kind = transport == 0 ? Peer::TCP : Peer::UDP;
        ASSERT_TRUE (peer.waitForCount (kind, 1, 10000));
        // Type 2 sums the signed bytes behind the start byte up to the end marker, the
        // checksum byte counting as 0: 01 + 02 + 00 = 03.
        EXPECT_EQ (peer.received (kind)[0].bytes, (Bytes { 'S', 0x01, 0x02, 0x03, 0x0D }));
        // Waits until the proxy is idle and its reference count has fallen to two or fewer, then
        // checks that exactly one message went out across both transports.
        ASSERT_TRUE (XwaitUntil ([&] { return proxy->XgetState() == XDSPProxy::XSTATE_IDLE && proxy->getReferenceCount() <= 2; }, 10000));
        EXPECT_EQ (peer.count (Peer::TCP) + peer.count (Peer::UDP), 1u);
    }
}

TEST_F (XDSP3rdPartyProxyTest, ReadsTakeTheValueFromTheReplyAndFailedSendsAreLogged)
{
    Peer peer;
    ASSERT_TRUE (peer.start());
    auto id = commandFor (peer, 0);
    // Turns the write command into a readable one: the device is sent "R" CR, its reply has the
    // form value CR, and the value is read from byte 1 as INT8.
    id->readEnable = true;
    id->readBinary = xblock ({ 'R', 0x0D });
    id->readResultBinary = xblock ({ 0, 0x0D });
    id->readResultRaw = "00 0D";
    id->readResultValueStart = 1;
    id->readResultValueLength = 1;
    id->valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
    id->checksumType = 0;
    // With no checksum and no start byte, the reply's first byte is the value itself.
    id->startLength = 0;
    id->XregenerateProxyKey();
    // The reply 0x2A is the 42 that the read must produce.
    peer.replyTo ({ 'R', 0x0D }, { 0x2A, 0x0D });
    auto proxy = manager().XgetDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), id.get());
    // Unlike the write-only command, a command with reads enabled has not received a value until a
    // read succeeds.
    EXPECT_FALSE (proxy->XhasReceivedValue());
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (42));
    EXPECT_TRUE (proxy->XhasReceivedValue());

    // No device any more: the read and the write fail, logged; the failed write shows the
    // value read before and owes a read-back.
    peer.stop();
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (countInLog ("XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command"), 1);
    juce::var value (3);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (XwaitUntil ([&] { return countInLog ("XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command") == 1; }, 20000));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->getReferenceCount() <= 2; }, 10000));
    // The failed write leaves the proxy in SENDING, still showing 42, with a read-back owed.
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (42));
    EXPECT_TRUE (proxy->XisReadBackOwed());
}

TEST_F (XDSP3rdPartyProxyTest, ATestProcessorWorksOnItsOwnCopyOfTheAddress)
{
    // The write and the read test share one connection: the peer splits what arrives at CR,
    // so a read that follows the write closely is still answered.
    Peer::Config config;
    config.tcpStopByte = 0x0D;
    Peer peer (config);
    ASSERT_TRUE (peer.start());
    peer.replyTo ({ 'R', 0x0D }, { 0x07, 0x0D });
    std::vector<std::unique_ptr<XDSP3rdPartyTestProcessor>> processors;
    // Three processors, modes 0, 1 and 2, all use edited copies of one command. Only mode 0 drops
    // the checksum and start byte so that the read reply parses as INT8.
    for (int mode : { 0, 1, 2 })
    {
        auto edited = commandFor (peer, 0);
        edited->readBinary = xblock ({ 'R', 0x0D });
        edited->readResultBinary = xblock ({ 0, 0x0D });
        edited->readResultRaw = "00 0D";
        edited->readResultValueStart = 1;
        edited->readResultValueLength = 1;
        if (mode == 0)
        {
            edited->checksumType = 0;
            edited->startLength = 0;
            edited->valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
        }
        // A set earlier reply, which the processor's result replaces.
        edited->lastTestReply = xblock ({ 0xEE });
        processors.push_back (std::make_unique<XDSP3rdPartyTestProcessor> (mode, *edited));
        processors.back()->startThread();
        // The screen edits on and then closes at once.
        edited->deviceIPAddress = "10.77.0.99";
        edited->writeBinary.reset();
        edited.reset();
    }
    for (auto& processor : processors)
        ASSERT_TRUE (XwaitUntil ([&] { return processor->XisFinished(); }, 10000));
    EXPECT_EQ (xbytes (processors[0]->XgetResult().reply), (Bytes { 0x07, 0x0D }));
    EXPECT_EQ (xbytes (processors[0]->XgetResult().sentMessage), (Bytes { 'R', 0x0D }));
    // The write test sends the prepared command with its checksum but no value.
    EXPECT_EQ (xbytes (processors[1]->XgetResult().sentMessage), (Bytes { 'S', '?', '?', 0x7E, 0x0D }));
    EXPECT_EQ (processors[2]->XgetResult().testStatus, 2u);

    // The outcome lands in the test fields of the address the screen shows.
    XDSP3rdPartyParameterID shown;
    // The status is preset to 1, and copying mode 0's result leaves it at 1 while taking over the
    // reply.
    shown.testStatus = 1;
    processors[0]->XcopyResultTo (shown);
    EXPECT_EQ (xbytes (shown.lastTestReply), (Bytes { 0x07, 0x0D }));
    EXPECT_EQ (shown.testStatus, 1u);
    processors[2]->XcopyResultTo (shown);
    EXPECT_EQ (shown.testStatus, 2u);

    peer.stop();
    auto unreachable = commandFor (peer, 0);
    // The peer is stopped before this point, so the connection test has no device to reach. Its
    // status is 1 before the thread starts and 3 once it has finished.
    XDSP3rdPartyTestProcessor connection (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, *unreachable);
    EXPECT_EQ (connection.XgetResult().testStatus, 1u);
    connection.startThread();
    ASSERT_TRUE (XwaitUntil ([&] { return connection.XisFinished(); }, 20000));
    EXPECT_EQ (connection.XgetResult().testStatus, 3u);
}

} // namespace xdsp3rdpartyproxytest
