/*
 * Exercises XGenericDSPService through its shared C_Singleton: devices are registered from
 * protocol descriptions, the service loop sends their start and periodic messages, and their TCP
 * and UDP frames become listener reports. Each test builds a description from transport attributes
 * and child XML, starts a local XGenericDevicePeer that records and can answer traffic, and
 * registers the description against an address. It then checks the peer's bytes, timings and
 * connection count, or the listener's reports. Because the service is shared, restarts keep one
 * order: remove clients, start the client, clear the stop flag, start the thread, then register. A
 * derived fixture holds a report inside a listener to test how releasing the descriptions waits
 * for a busy list.
 */
#include "protocols/generic/GenericServiceTestSupport.h"
#include "localisation/XTextTables.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include <thread>

namespace xgenericdspservicetest
{

using namespace servicetest;
using Peer = XGenericDevicePeer;

namespace
{
    // Transport attributes shared by the TCP tests; each test appends its own REMOTE_PORT and
    // more, and that appended text begins with its own space. STOP_BYTES names the same 0x0D byte
    // that crFramedPeer gives the peer, so both sides cut frames at carriage return.
    const char* crFramedTCP = "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\"";

    // Peer setup for the TCP tests: frames end at 0x0D, and udpPort is set to -1 in the same way
    // that tcpPort is set to -1 in the UDP-only tests below.
    Peer::Config crFramedPeer()
    {
        Peer::Config config;
        config.tcpStopByte = 0x0D;
        config.udpPort = -1;
        return config;
    }

    // Decodes received bytes as UTF-8 with an explicit length, so no terminator is needed and a
    // trailing 0x0D stays part of the text, as in the expected "LOGIN\r".
    juce::String textOf (const Peer::Bytes& bytes)
    {
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes.data()), (int) bytes.size());
    }
}

// Each row adds one message to a fresh list and records on which of twenty passes XisTimeout (0)
// reports it due. The rows expect a period of 1000 to fire on every fifth pass from pass 1 and
// 1100 on every sixth, an offset alone on one pass only, an offset with a period on a later first
// pass and then every fifth, and neither value on no pass.
TEST (XGenericMessageProcessingList, TimingInPasses)
{
    // duePasses holds the expected due passes separated by spaces, and is empty when the message
    // is never due.
    struct Case { int period, offset; const char* duePasses; };
    const Case cases[] = {
        { 1000, -1, "1 6 11 16" },
        { 1100, -1, "1 7 13 19" },
        { -1, 500, "3" },
        { -1, -1, "" },
        { 1000, 300, "2 7 12 17" },
        { 0, 200, "2" },
        { 200, -1, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20" },
    };
    for (const auto& c : cases)
    {
        XGenericMessageDescription description;
        // A new list for each row, so no pass count carries over from an earlier row.
        XGenericMessageProcessingList list (nullptr, "10.0.0.1", 1, 0);
        list.XaddProcessingMessage (new XGenericMessage (&description), c.period, c.offset, 50);
        juce::StringArray due;
        // One XisTimeout (0) call per pass and no time passes between calls, so each call stands
        // for one pass of the list.
        for (int pass = 1; pass <= 20; ++pass)
            if (list.XisTimeout (0))
                due.add (juce::String (pass));
        // On failure the period and offset are printed to name the row.
        EXPECT_EQ (due.joinIntoString (" "), juce::String (c.duePasses)) << c.period << " " << c.offset;
        // After the twenty passes, a call with 1 is expected to be false for every row, including
        // the period-200 row that is due on every pass.
        EXPECT_FALSE (list.XisTimeout (1));
    }

    // A second message of the same description is dropped.
    XGenericMessageDescription description;
    XGenericMessageProcessingList list (nullptr, "10.0.0.1", 1, 0);
    list.XaddProcessingMessage (new XGenericMessage (&description), 1, 1, 1);
    list.XaddProcessingMessage (new XGenericMessage (&description), 1, 1, 1);
    // A null message is not added either, so the count stays at one.
    list.XaddProcessingMessage (nullptr, 1, 1, 1);
    EXPECT_EQ (list.XgetNumMessages(), 1);
}

// The protocol key is the 32-bit string hash of "address:port" read as signed. The physical ID
// puts the four octets of a dotted address in the low bytes under a 0x0F top byte; a name that is
// not a dotted address leaves those bytes zero.
TEST (XGenericDSPService, ProtocolKeyAndPhysicalID)
{
    // The hash of "10.1.2.3:4352" as juce::String::hashCode computes it: h = h * 31 + c.
    juce::uint32 h = 0;
    for (auto c : juce::String ("10.1.2.3:4352"))
        h = h * 31u + (juce::uint32) c;
    EXPECT_EQ (XGenericDSPService::XgenerateProtocolKey ("10.1.2.3", 4352), (juce::int32) h);
    EXPECT_EQ (XGenericDSPService::XgenerateGenericPhysicalID ("10.1.2.3"), 0x0F0000000A010203ull);
    // "host" yields no octets, so only the 0x0F top byte is set.
    EXPECT_EQ (XGenericDSPService::XgenerateGenericPhysicalID ("host"), 0x0F00000000000000ull);
}

// Named fixture for these tests; protocol, registerDevice, listener, countInLog and
// stopLoopAfterPasses come from GenericServiceTest or the servicetest namespace.
class XGenericDSPServiceTest : public GenericServiceTest {};

// The three start messages go out once, in their declared order, over a single connection, and the
// MSG_SEND_GAP after the first one is honoured. Registering again neither reconnects nor resends.
TEST_F (XGenericDSPServiceTest, StartMessagesInOrderWithTheirGaps)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    // Message 3 is a sequence-number field followed by a literal 0x0D, so its first sending is
    // expected as the two bytes 0 and 0x0D.
    auto description = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\"",
                                 "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" MSG_SEND_GAP=\"500\"/>"
                                 "<OUT_MESSAGE MESSAGE_ID=\"2\"/><OUT_MESSAGE MESSAGE_ID=\"3\" MSG_SEND_GAP=\"400\"/></TCP_START_MESSAGE>"
                                 "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"LOGIN\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/></MSG>"
                                 "<MSG ID=\"2\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"MODE\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/></MSG>"
                                 "<MSG ID=\"3\"><FIELD FIELD_D_TYPE=\"10\" IS_SEQUENCE_NUMBER=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    // Waits for all three start messages; the 10 s bound keeps a failing run from hanging.
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 3, 10000));
    const auto got = peer.received (Peer::TCP);
    EXPECT_EQ (textOf (got[0].bytes), "LOGIN\r");
    EXPECT_EQ (textOf (got[1].bytes), "MODE\r");
    EXPECT_EQ (got[2].bytes, (Peer::Bytes { 0, 0x0D }));
    // The gap after the first message is waited (the peer may note the first one late).
    EXPECT_GE (got[1].timeMs - got[0].timeMs, 350.0);
    // The three start messages shared the one accepted connection.
    EXPECT_EQ (peer.acceptedConnections(), 1);

    // Registering it again changes nothing and sends nothing on the open connection.
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    juce::var value;
    XDSPGenericParameterID id;
    id.ipAddress = "127.0.0.1";
    // Message 2 is sent directly with no reply description. It must use the connection that is
    // already open, so it arrives as the fourth record and the accepted count stays at 1.
    EXPECT_TRUE (XGenericDSPService::C_Singleton.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (2),
                                                                      nullptr, &id, nullptr, value));
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 4, 10000));
    EXPECT_EQ (textOf (peer.received (Peer::TCP)[3].bytes), "MODE\r");
    EXPECT_EQ (peer.acceptedConnections(), 1);
}

// Walks the refusal paths of XregisterGenericProtocolProcessing: a null description, a second TCP
// protocol on the same address and port, a UDP server port already taken at the same address, and
// a device with nothing listening. Each error string is built from XLiteral rows plus the address.
TEST_F (XGenericDSPServiceTest, RegistrationRefusals)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    const juce::String port (peer.tcpPort());
    auto first = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + port + "\"", "");
    auto second = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + port + "\"", "");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *first));

    auto& service = XGenericDSPService::C_Singleton;
    // error is seeded so the null-description case can show that it leaves the string as it was.
    juce::String ip ("127.0.0.1"), error ("untouched");
    EXPECT_FALSE (service.XregisterGenericProtocolProcessing (ip, nullptr, nullptr, error));
    EXPECT_EQ (error, "untouched");
    EXPECT_FALSE (service.XregisterGenericProtocolProcessing (ip, second.get(), nullptr, error));
    // The collision error is row 236 followed by the bare address without the port, while the log
    // line names both address and port.
    EXPECT_EQ (error, XLiteral::get (236) + "127.0.0.1");
    EXPECT_EQ (countInLog ("XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:127.0.0.1:" + port), 1);

    // The same UDP server port at the same address is refused; another address is not.
    const int udpPort = XfreeUdpPort();
    auto udp = protocol ("TRANSPORT=\"1\" NEED_UDP_SERVER=\"TRUE\" FRAME_TYPE=\"4\" REMOTE_PORT=\"9\" UDP_SERVER_PORT=\"" + juce::String (udpPort) + "\"", "");
    ASSERT_TRUE (registerDevice ("127.0.0.5", *udp));
    EXPECT_FALSE (service.XregisterGenericProtocolProcessing (ip = "127.0.0.5", udp.get(), nullptr, error));
    EXPECT_EQ (error, XLiteral::get (239) + "127.0.0.5:" + juce::String (udpPort));
    EXPECT_EQ (countInLog ("XGenericDSPService::xstartUDPServer: *** UDP port already used" + juce::String (udpPort)), 1);
    EXPECT_TRUE (service.XregisterGenericProtocolProcessing (ip = "127.0.0.6", udp.get(), nullptr, error)) << error;

    // A device that cannot be reached: rows 237 and 238 around the address, and the lists stay.
    auto unreachable = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (XfreeTcpPort()) + "\"", "");
    EXPECT_FALSE (service.XregisterGenericProtocolProcessing (ip = "127.0.0.1", unreachable.get(), nullptr, error));
    // remotePort is read back from the parsed description, so the expectation follows whatever
    // port XfreeTcpPort gave.
    EXPECT_EQ (error, XLiteral::get (237) + "127.0.0.1:" + juce::String (unreachable->remotePort) + XLiteral::get (238));
    EXPECT_TRUE (error.contains ("\nThis could be because"));
    EXPECT_EQ (countInLog ("XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping"), 1);
}

// Checks that the service loop sends each periodic message on the passes the processing list
// computes, by counting what the peer received after a known number of passes.
TEST_F (XGenericDSPServiceTest, PeriodicMessagesFollowTheirPasses)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    juce::String messages;
    // Message n is the two bytes n and 0x0D, so the first byte of a received frame names its
    // message.
    for (int id = 1; id <= 5; ++id)
        messages << "<MSG ID=\"" << id << "\"><FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"0" << id << " 0d\"/></MSG>";
    auto description = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\"",
                                 messages + "<TCP_PERIODIC_MESSAGE>"
                                 "<OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"1000\"/>"
                                 "<OUT_MESSAGE MESSAGE_ID=\"2\" PERIODIC_TIME=\"1100\"/>"
                                 "<OUT_MESSAGE MESSAGE_ID=\"3\" MSG_START_OFFSET=\"500\"/>"
                                 "<OUT_MESSAGE MESSAGE_ID=\"4\"/>"
                                 "<OUT_MESSAGE MESSAGE_ID=\"5\" PERIODIC_TIME=\"1000\" MSG_START_OFFSET=\"300\"/>"
                                 "</TCP_PERIODIC_MESSAGE>");
    // The loop starts again once the lists exist, so that its pass count is theirs.
    auto& service = XGenericDSPService::C_Singleton;
    // The stop flag is set before stopThread and cleared before startThread, the same order every
    // restart in this file keeps.
    service.XsetStopFlag (true);
    ASSERT_TRUE (service.stopThread (10000));
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    service.XsetStopFlag (false);
    service.startThread();
    // stopLoopAfterPasses reports how many passes the loop made before it stopped, and at least
    // the 16 asked for are required.
    const int passes = stopLoopAfterPasses (16);
    ASSERT_GE (passes, 16);

    // Due passes: message 1 on 1, 6, 11 ...; 2 on 1, 7, 13 ...; 3 once on 3; 4 never; 5 on 2, 7 ...
    auto dueCount = [passes] (int first, int every) { return passes < first ? 0 : 1 + (every > 0 ? (passes - first) / every : 0); };
    // Index 0 is unused so that messages index by their ID; message 4 is never due in the loop, so
    // it expects 0.
    const int expected[6] = { 0, dueCount (1, 5), dueCount (1, 6), dueCount (3, 0), 0, dueCount (2, 5) };
    const int total = expected[1] + expected[2] + expected[3] + expected[5];
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, (size_t) total, 10000));
    // Message 4, sent once the loop has ended over the connection the loop used, arrives after
    // anything the loop sent: once it is in, nothing more of the loop's is on its way.
    XDSPGenericParameterID device;
    device.ipAddress = "127.0.0.1";
    juce::var none;
    ASSERT_TRUE (service.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (4), nullptr, &device, nullptr, none));
    ASSERT_TRUE (peer.waitFor ([] (const Peer& p)
    {
        const auto all = p.received (Peer::TCP);
        // Searches every frame received for the exact frame of message 4, not just the last
        // record.
        return std::any_of (all.begin(), all.end(), [] (const Peer::Received& m) { return m.bytes == Peer::Bytes { 4, 0x0D }; });
    }, 10000));
    // The loop and the direct send shared the one accepted connection, which the ordering argument
    // above relies on.
    EXPECT_EQ (peer.acceptedConnections(), 1);
    int counts[6] = {};
    for (const auto& message : peer.received (Peer::TCP))
        if (message.bytes.size() == 2 && message.bytes[0] >= 1 && message.bytes[0] <= 5)
            ++counts[message.bytes[0]];
    --counts[4];   // the one sent afterwards
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ (counts[id], expected[id]) << "message " << id << " after " << passes << " passes";
    // The peer's total must equal the loop's due sends plus the one direct send, so nothing extra
    // was sent.
    EXPECT_EQ ((int) peer.count (Peer::TCP), total + 1);
}

// Unsolicited device frames are matched against the messages named in PROCESS_MESSAGE_ID_LIST, and
// each match gives one listener report carrying keys, value, address and physical ID.
TEST_F (XGenericDSPServiceTest, DeviceReportReachesTheListener)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    // In message 7 the second field ends at 0x2c and the third at 0x0D, which splits LVL4,-12 into
    // 4 and -12. Its proxy takes the hardcoded LEVEL and field 1 as keys and field 2 as the value.
    // Message 8 only validates MUT and reports field 0.
    auto description = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\" PROCESS_MESSAGE_ID_LIST=\"7 8\"",
                                 "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"CH\"/>"
                                 "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"8\" DEFAULT=\"0\"/>"
                                 "<MSG ID=\"7\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"3\" DEFINED_V=\"LVL\" VALIDATE=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"2c\" READ_TERM=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"0d\"/>"
                                 "<PROCESS_PROXY KEY_FIELDS=\"-1 1\" VALUE_FIELD=\"2\" CREATE_PROXY_IF_NEEDED=\"TRUE\">"
                                 "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"LEVEL\"/></PROCESS_PROXY></MSG>"
                                 "<MSG ID=\"8\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"3\" DEFINED_V=\"MUT\" VALIDATE=\"TRUE\"/>"
                                 "<PROCESS_PROXY VALUE_FIELD=\"0\"/></MSG>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    // Frames can only be sent once the service's connection is up, so the test waits until the
    // peer sees it.
    ASSERT_TRUE (peer.waitFor ([] (const Peer& p) { return p.openConnections() == 1; }, 10000));

    EXPECT_TRUE (peer.sendTCP (Peer::bytesOf ("XYZ9\r")));          // fits no message: dropped
    EXPECT_TRUE (peer.sendTCP (Peer::bytesOf ("LVL4,-12\r")));
    // Only one report is expected, because XYZ9 fails the LVL validation and matches no other
    // listed message.
    ASSERT_TRUE (listener.waitForCount (1, 10000));
    const auto report = listener.all()[0];
    EXPECT_EQ (report.address, "127.0.0.1");
    EXPECT_EQ (report.physicalID, 0x0F0000007F000001ull);
    EXPECT_EQ (report.keys, (juce::StringArray { "LEVEL", "4" }));
    // equalsWithSameType also requires an int var, so the text -12 must have been converted rather
    // than kept as a string.
    EXPECT_TRUE (report.value.equalsWithSameType (-12));
    // create is set because message 7's PROCESS_PROXY has CREATE_PROXY_IF_NEEDED.
    EXPECT_TRUE (report.create);

    XDSPGenericParameterID expected;
    // The key attributes are rebuilt by hand as the 5-byte string LEVEL and then the 4-byte int32
    // 4; the proxy key regenerated from them must equal the one in the report.
    expected.XaddKeyAttr ("x", 1);
    expected.keyAttributes.Xclear();
    expected.keyAttributes.XappendAttribute (GENERIC_ATTR_STRING, "LEVEL", 5);
    const juce::int32 four = 4;
    expected.keyAttributes.XappendAttribute (GENERIC_ATTR_INT32, &four, 4);
    EXPECT_EQ (report.proxyKey, expected.XregenerateProxyKey());

    // The second processing message; the listener is told once per report.
    EXPECT_TRUE (peer.sendTCP (Peer::bytesOf ("MUT\r")));
    ASSERT_TRUE (listener.waitForCount (2, 10000));
    // Message 8 reports its validated text field as a string var.
    EXPECT_TRUE (listener.all()[1].value.equalsWithSameType ("MUT"));
    // Message 8's PROCESS_PROXY has no CREATE_PROXY_IF_NEEDED, so create is false.
    EXPECT_FALSE (listener.all()[1].create);
    // Exactly two reports, so neither frame was delivered twice.
    EXPECT_EQ (listener.all().size(), 2u);
}

// A command built from message 1 is sent, and the reply is read and validated as message 2 before
// the call returns; the reply's report reaches the listener. The failure paths follow, each with
// its own log line: a reply that fails validation, an unregistered address, a null parameter ID, a
// stopped service and removed clients.
TEST_F (XGenericDSPServiceTest, TCPCommandWithReply)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    auto description = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\"",
                                 "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"1\"/>"
                                 "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"SET\"/><FIELD FIELD_D_TYPE=\"33\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
                                 "<FIELD FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" WIDTH=\"3\" STR_FORMAT=\"%03d\"/>"
                                 "<FIELD FIELD_D_TYPE=\"10\" IS_SEQUENCE_NUMBER=\"TRUE\"/><FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>"
                                 "<MSG ID=\"2\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"2\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"33\" WIDTH=\"2\"/><FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"0d\"/>"
                                 "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    // Requests shorter than nine bytes get false. Otherwise the reply copies bytes 3 and 4, the
    // two hex digits of the channel, and bytes 6 and 7, the last two digits of the value.
    peer.setResponder ([] (const Peer::Received& request, Peer::Bytes& reply)
    {
        // Echo the channel and the value: "SET 0a 042 <n>\r" -> "OK0a42\r".
        if (request.bytes.size() < 9)
            return false;
        reply = Peer::bytesOf ("OK");
        reply.insert (reply.end(), request.bytes.begin() + 3, request.bytes.begin() + 5);
        reply.insert (reply.end(), request.bytes.begin() + 6, request.bytes.begin() + 8);
        reply.push_back (0x0D);
        return true;
    });

    XDSPGenericParameterID id;
    // Prepares the ID's key attributes from the description, so attribute 0 can then be replaced
    // with channel 10.
    description->XinitializeParameterIDData (&id);
    id.ipAddress = "127.0.0.1";
    const juce::uint8 channel = 10;
    id.keyAttributes.XreplaceAttribute (0, GENERIC_ATTR_UINT8, &channel, 1);
    juce::var value (42);
    auto& service = XGenericDSPService::C_Singleton;
    // Message 1 writes SET, channel 10 as 0a, the value 42 as 042, sequence number 0 and 0x0D.
    // Message 2 is the reply expected back.
    ASSERT_TRUE (service.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (1),
                                             description->XgetMessageDescription (2), &id, nullptr, value));
    ASSERT_TRUE (listener.waitForCount (1, 10000));
    // The reply OK0a42 yields key 10 and value 42, the same channel and value that were sent.
    EXPECT_TRUE (listener.all()[0].value.equalsWithSameType (42));
    EXPECT_EQ (listener.all()[0].keys, (juce::StringArray { "10" }));
    EXPECT_EQ (listener.all()[0].physicalID, 0x0F0000007F000001ull);
    // The reply message's PROCESS_PROXY has no CREATE_PROXY_IF_NEEDED, so create is false.
    EXPECT_FALSE (listener.all()[0].create);
    const auto request = peer.received (Peer::TCP)[0].bytes;
    // Byte 8 is the sequence number, which is 0 on the first command.
    EXPECT_EQ (request, (Peer::Bytes { 'S', 'E', 'T', '0', 'a', '0', '4', '2', 0, 0x0D }));

    // The sequence number goes on; a reply that fits not fails.
    peer.setResponder ([] (const Peer::Received&, Peer::Bytes& reply) { reply = Peer::bytesOf ("NO\r"); return true; });
    // NO fails the OK validation of message 2, so the call returns false and logs the read-back
    // error.
    EXPECT_FALSE (service.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (1),
                                              description->XgetMessageDescription (2), &id, nullptr, value));
    EXPECT_EQ (countInLog ("XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!"), 1);
    // The second request carries sequence number 1: the counter advanced even though the exchange
    // failed.
    EXPECT_EQ (peer.received (Peer::TCP)[1].bytes[8], 1);
    // The failed reply produced no report.
    EXPECT_EQ (listener.all().size(), 1u);

    // Unregistered and stopped.
    XDSPGenericParameterID elsewhere;
    elsewhere.ipAddress = "127.0.0.9";
    EXPECT_FALSE (service.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (1), nullptr, &elsewhere, nullptr, value));
    // A null parameter ID is refused with its own log line.
    EXPECT_FALSE (service.XsendDSPTCPCommand (description.get(), nullptr, nullptr, nullptr, nullptr, value));
    EXPECT_EQ (countInLog ("XGenericDSPService->XsendDSPTCPCommand: Error sending DSP command. Null param ID Send Aborted!"), 1);
    service.XstopService();
    EXPECT_FALSE (service.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (1), nullptr, &id, nullptr, value));
    EXPECT_EQ (countInLog ("XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!"), 2);
    EXPECT_EQ (service.XgetNumProcessingLists(), 0);
    service.XremoveClients();
    // With clients removed, the refusal comes from the missing TCP client and writes a different
    // log line.
    EXPECT_FALSE (service.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (1), nullptr, &id, nullptr, value));
    EXPECT_EQ (countInLog ("XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!"), 1);
}

// With UDP_SERVER_PORT 0 the service's UDP server gets a port chosen when it binds. Periodic
// messages and commands both leave from that socket, so the device sees the server port as sender
// and can answer to it.
TEST_F (XGenericDSPServiceTest, UDPServerOnASystemPortSendsFromItsSocket)
{
    Peer::Config config;
    config.tcpPort = -1;
    Peer peer (config);
    ASSERT_TRUE (peer.start());
    // Message 1 writes PORT= and then the dynamic port as text. Message 2 writes CMD, the dynamic
    // port as two bytes high first, and the value as one byte. Message 3 is the device's VAL
    // answer with a key byte and a value byte.
    auto description = protocol ("TRANSPORT=\"1\" FRAME_TYPE=\"4\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\" LOCAL_UDP_PORT=\"0\""
                                 " PROCESS_MESSAGE_ID_LIST=\"3\" REMOTE_PORT=\"" + juce::String (peer.udpPort()) + "\"",
                                 "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"0\"/>"
                                 "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"PORT=\"/><FIELD FIELD_D_TYPE=\"35\" IS_DYNAMIC_UDP_PORT=\"TRUE\"/></MSG>"
                                 "<MSG ID=\"2\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"CMD\"/><FIELD FIELD_D_TYPE=\"11\" IS_DYNAMIC_UDP_PORT=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"/></MSG>"
                                 "<MSG ID=\"3\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"3\" DEFINED_V=\"VAL\" VALIDATE=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\"/>"
                                 "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>"
                                 "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"200\"/></UDP_PERIODIC_MESSAGE>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    auto& service = XGenericDSPService::C_Singleton;
    // The server port is looked up by the protocol key of the address with port 0, not with the
    // device's remote port.
    const int serverPort = service.XgetUDPServerPort (XGenericDSPService::XgenerateProtocolKey ("127.0.0.1", 0));
    ASSERT_GT (serverPort, 0);

    // Two datagrams show that the 200 ms periodic message repeats.
    ASSERT_TRUE (peer.waitForCount (Peer::UDP, 2, 10000));
    const auto periodic = peer.received (Peer::UDP)[0];
    EXPECT_EQ (textOf (periodic.bytes), "PORT=" + juce::String (serverPort));
    // The sender port shows that the periodic message left from the server socket.
    EXPECT_EQ (periodic.senderPort, serverPort);

    XDSPGenericParameterID id;
    id.ipAddress = "127.0.0.1";
    juce::var value (7);
    peer.clearRecords();
    ASSERT_TRUE (service.XsendDSPUDPCommand (description.get(), description->XgetMessageDescription (2), &id, nullptr, value));
    // Periodic PORT= datagrams keep arriving after clearRecords, so the wait looks for a datagram
    // that starts with C.
    ASSERT_TRUE (peer.waitFor ([] (const Peer& p) { for (auto& r : p.received (Peer::UDP)) if (r.bytes[0] == 'C') return true; return false; }, 10000));
    for (const auto& r : peer.received (Peer::UDP))
    {
        if (r.bytes[0] != 'C')
            continue;
        EXPECT_EQ (r.senderPort, serverPort);
        // For example, a server port of 50000 (0xC350) would give the bytes C, M, D, 0xC3, 0x50,
        // 7.
        EXPECT_EQ (r.bytes, (Peer::Bytes { 'C', 'M', 'D', (juce::uint8) (serverPort >> 8), (juce::uint8) serverPort, 7 }));
    }

    // The device's answer to that port reaches the listener.
    ASSERT_TRUE (peer.sendUDP ("127.0.0.1", serverPort, Peer::Bytes { 'V', 'A', 'L', 3, 99 }));
    ASSERT_TRUE (listener.waitForCount (1, 10000));
    EXPECT_TRUE (listener.all()[0].value.equalsWithSameType (99));
    // VAL, 3, 99 yields key 3 and value 99 through message 3's PROCESS_PROXY.
    EXPECT_EQ (listener.all()[0].keys, (juce::StringArray { "3" }));
}

// Datagrams that reach the server port from another address give no report, while those from the
// registered device still do, in the order they were sent.
TEST_F (XGenericDSPServiceTest, TheUDPServerTakesOnlyItsDevicesDatagrams)
{
    Peer::Config device, foreign;
    // Both peers are UDP-only and bound to distinct loopback addresses, so the two senders differ
    // by source address.
    device.tcpPort = foreign.tcpPort = -1;
    device.address = "127.0.0.2";
    foreign.address = "127.0.0.3";
    Peer devicePeer (device), foreignPeer (foreign);
    ASSERT_TRUE (devicePeer.start());
    ASSERT_TRUE (foreignPeer.start());
    auto description = protocol ("TRANSPORT=\"1\" FRAME_TYPE=\"4\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\" PROCESS_MESSAGE_ID_LIST=\"1\""
                                 " REMOTE_PORT=\"" + juce::String (devicePeer.udpPort()) + "\"",
                                 "<MSG ID=\"1\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/></MSG>");
    ASSERT_TRUE (registerDevice ("127.0.0.2", *description));
    const int serverPort = XGenericDSPService::C_Singleton.XgetUDPServerPort (XGenericDSPService::XgenerateProtocolKey ("127.0.0.2", 0));
    ASSERT_GT (serverPort, 0);

    // The foreign datagram goes first; the device's own ones are read after it, in order.
    ASSERT_TRUE (foreignPeer.sendUDP ("127.0.0.1", serverPort, { 66 }));
    ASSERT_TRUE (devicePeer.sendUDP ("127.0.0.1", serverPort, { 7 }));
    // Waiting for the first report before sending 8 fixes the order of the two device reports.
    ASSERT_TRUE (listener.waitForCount (1, 10000));
    ASSERT_TRUE (devicePeer.sendUDP ("127.0.0.1", serverPort, { 8 }));
    ASSERT_TRUE (listener.waitForCount (2, 10000));
    const auto reports = listener.all();
    // Exactly two reports: the foreign 66 never became one.
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_TRUE (reports[0].value.equalsWithSameType (7));
    EXPECT_TRUE (reports[1].value.equalsWithSameType (8));
    EXPECT_EQ (reports[0].address, "127.0.0.2");
}

// Two server-less UDP devices at one address, differing by remote port and by device attribute,
// each get a periodic PING carrying their own attribute. A sequenced command then counts 0, 1, 2.
TEST_F (XGenericDSPServiceTest, EveryUDPDeviceWithoutAServerGetsItsPeriodicMessages)
{
    Peer::Config config;
    config.tcpPort = -1;
    Peer first (config), second (config);
    ASSERT_TRUE (first.start());
    ASSERT_TRUE (second.start());
    // IS_DEVICE_KEY with PARAM_NUM 0 writes device attribute 0 into PING, so each device's
    // datagram ends in its own byte.
    const juce::String children = "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"PING\"/><FIELD FIELD_D_TYPE=\"10\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\"/></MSG>"
                                  "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"0\"/>"
                                  "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"200\"/></UDP_PERIODIC_MESSAGE>";
    auto one = protocol ("TRANSPORT=\"1\" FRAME_TYPE=\"4\" REMOTE_PORT=\"" + juce::String (first.udpPort()) + "\"", children);
    auto two = protocol ("TRANSPORT=\"1\" FRAME_TYPE=\"4\" REMOTE_PORT=\"" + juce::String (second.udpPort()) + "\"", children);
    XDeviceGenericParameterID deviceOne, deviceTwo;
    // Each ID carries a single UINT8 device attribute: 1 for the first device and 2 for the
    // second.
    deviceOne.deviceAttributes.XappendAttribute (GENERIC_ATTR_UINT8, "\x01", 1);
    deviceTwo.deviceAttributes.XappendAttribute (GENERIC_ATTR_UINT8, "\x02", 1);
    // The same address twice; the two descriptions differ only in REMOTE_PORT.
    ASSERT_TRUE (registerDevice ("127.0.0.1", *one, &deviceOne));
    ASSERT_TRUE (registerDevice ("127.0.0.1", *two, &deviceTwo));
    ASSERT_TRUE (first.waitForCount (Peer::UDP, 2, 10000));
    ASSERT_TRUE (second.waitForCount (Peer::UDP, 2, 10000));
    EXPECT_EQ (first.received (Peer::UDP)[0].bytes, (Peer::Bytes { 'P', 'I', 'N', 'G', 1 }));
    EXPECT_EQ (second.received (Peer::UDP)[0].bytes, (Peer::Bytes { 'P', 'I', 'N', 'G', 2 }));

    // A command without a server takes the sequence counter of the device's own key.
    auto sequenced = protocol ("TRANSPORT=\"1\" FRAME_TYPE=\"4\" REMOTE_PORT=\"" + juce::String (first.udpPort()) + "\"",
                               "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"10\" IS_SEQUENCE_NUMBER=\"TRUE\"/></MSG>");
    // The sequenced description is not registered itself, and its sends are still expected to
    // succeed.
    XDSPGenericParameterID id;
    id.ipAddress = "127.0.0.1";
    juce::var value;
    // clearRecords drops the earlier PINGs, and later PINGs are five bytes long, so a one-byte
    // datagram is a sequence number alone.
    first.clearRecords();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (XGenericDSPService::C_Singleton.XsendDSPUDPCommand (sequenced.get(), sequenced->XgetMessageDescription (1), &id, nullptr, value));
    ASSERT_TRUE (first.waitFor ([] (const Peer& p) { int n = 0; for (auto& r : p.received (Peer::UDP)) n += r.bytes.size() == 1; return n >= 3; }, 10000));
    juce::StringArray numbers;
    for (const auto& r : first.received (Peer::UDP))
        if (r.bytes.size() == 1)
            numbers.add (juce::String (r.bytes[0]));
    // Three sends, with the counter starting at 0 and rising by one each time.
    EXPECT_EQ (numbers.joinIntoString (" "), "0 1 2");
}

// The description has PQ_SPECIAL_HANDLE and five KEY_PARAM_IDs but no MSG. Each case is fed
// straight to XgenericMessageHandler, and its new reports are written as value/key0/.../key4,
// separated by spaces between reports.
TEST_F (XGenericDSPServiceTest, PQLayout)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    auto description = protocol (juce::String (crFramedTCP) + " PQ_SPECIAL_HANDLE=\"TRUE\" REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\"",
                                 "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" DEFAULT=\"00\"/>"
                                 "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"0\"/>"
                                 "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"0\"/>"
                                 "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"0\"/>"
                                 "<KEY_PARAM_ID ID=\"4\" PARAM_ID_D_TYPE=\"3\" DEFAULT=\"0\"/>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    auto& service = XGenericDSPService::C_Singleton;
    juce::String ip ("127.0.0.1");

    struct Case { Peer::Bytes bytes; const char* reports; };
    const Case cases[] = {
        { { 0x01, 0x00, 0x00, 0x10, 0x41, 0x1F, 0x02 }, "33/00/0/0/0/0" },
        { { 0x01, 0x00, 0x00, 0x11, 0x21, 0x20, 0x1F, 0x02 }, "96/00/0/0/0/0" },
        // Key attribute 0 from 0x03 (four bytes), 1 and 2 from 0x0B and 0x0C, 3 from 0x09;
        // 0x0A names attribute 4, which is not of one byte; two reports.
        { { 0x01, 0, 0, 0x03, 1, 2, 3, 4, 0x0B, 0x25, 0x0C, 0x26, 0x09, 0x27, 0x0A, 0x28, 0x10, 0x22, 0x1F, 0x12, 0x20, 0x20, 0x21, 0x1F },
          "2/01 02 03 04/5/6/7/0 1/01 02 03 04/5/6/7/0" },
        { { 0x02, 0, 0, 0x10, 0x41, 0x1F }, "" },         // must start with 0x01
        { { 0x01, 0, 0x1F }, "" },                        // at least four bytes
        { { 0x01, 0, 0, 0x1F, 0x02, 0x1F }, "/00/0/0/0/0" },   // a report before any value carries a void value
        { { 0x01, 0, 0, 0x13, 0x21, 0x1F }, "" },         // an item past the end ends the decoding
    };
    // seen counts the reports produced by earlier cases, so each case compares only its own.
    size_t seen = 0;
    for (const auto& c : cases)
    {
        auto bytes = c.bytes;
        // Called directly with the peer's port, as if the bytes had arrived over the registered
        // connection.
        service.XgenericMessageHandler (VelmarControlTransportTCP, ip, peer.tcpPort(), bytes.data(), (unsigned) bytes.size());
        juce::StringArray reports;
        const auto all = listener.all();
        for (size_t i = seen; i < all.size(); ++i)
        {
            reports.add (all[i].value.toString() + "/" + all[i].keys.joinIntoString ("/"));
            // No PQ report asks for a proxy to be created.
            EXPECT_FALSE (all[i].create);
        }
        seen = all.size();
        EXPECT_EQ (reports.joinIntoString (" "), juce::String (c.reports));
    }

    // Through the connection as well.
    ASSERT_TRUE (peer.waitFor ([] (const Peer& p) { return p.openConnections() == 1; }, 10000));
    // The first case's bytes plus the 0x0D stop byte, so the connection must deliver the same
    // report with value 33.
    ASSERT_TRUE (peer.sendTCP ({ 0x01, 0x00, 0x00, 0x10, 0x41, 0x1F, 0x02, 0x0D }));
    ASSERT_TRUE (listener.waitForCount (seen + 1, 10000));
    EXPECT_TRUE (listener.all()[seen].value.equalsWithSameType (33));
}

// XstopService ends the loop and drops every processing list, after which frames find nothing.
// After the clients and thread are restarted in order and the device is registered again, frames
// report again.
TEST_F (XGenericDSPServiceTest, StoppingEndsTheLoopAndEveryRegistration)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    auto description = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\" PROCESS_MESSAGE_ID_LIST=\"1\"",
                                 "<MSG ID=\"1\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"10\" DEFINED_V=\"13\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/></MSG>"
                                 "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"200\"/></TCP_PERIODIC_MESSAGE>");
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    // Two periodic sends show that the loop is running before it is stopped.
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 2, 10000));
    auto& service = XGenericDSPService::C_Singleton;
    // Three processing lists exist for this one registration, and none are left after the stop.
    EXPECT_EQ (service.XgetNumProcessingLists(), 3);
    service.XstopService();
    EXPECT_EQ (service.XgetNumProcessingLists(), 0);
    EXPECT_TRUE (service.waitForThreadToExit (10000));

    // Received messages find no registration any more.
    juce::String ip ("127.0.0.1");
    juce::uint8 byte = 5;
    // A frame arriving after the stop produces no report.
    service.XgenericMessageHandler (VelmarControlTransportTCP, ip, peer.tcpPort(), &byte, 1);
    EXPECT_TRUE (listener.all().empty());

    // Registered again after a restart of the clients and the thread.
    service.XremoveClients();
    service.XstartClient();
    service.XsetStopFlag (false);
    service.startThread();
    ASSERT_TRUE (registerDevice ("127.0.0.1", *description));
    service.XgenericMessageHandler (VelmarControlTransportTCP, ip, peer.tcpPort(), &byte, 1);
    ASSERT_EQ (listener.all().size(), 1u);
    // The field's DEFINED_V is 13, so the report carries 13 rather than the received byte 5.
    EXPECT_TRUE (listener.all()[0].value.equalsWithSameType (13));
}

// The definition library is replaced four times while a device streams reports.
// XreleaseProtocolDescriptions is the manager's release handler, and after each reload the device
// is registered from the fresh definition and reports must flow again.
TEST_F (XGenericDSPServiceTest, AReloadLetsGoOfTheDescriptionsFirst)
{
    Peer peer (crFramedPeer());
    ASSERT_TRUE (peer.start());
    // A custom definition file in the test home; XinitLibraries loads it, and the test fetches it
    // back by the ID it declares.
    auto userFile = XTestEnvironment::home().getChildFile ("ConfigXML").getChildFile ("CustomGenericProtocolConf.xml");
    userFile.getParentDirectory().createDirectory();
    userFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR><VELMAR_HEADER XML_TYPE=\"4\"></VELMAR_HEADER><LIBRARY>"
                              "<DEFINITION ID=\"2500001\" NAME=\"Streamer\" CUSTOM=\"TRUE\" " + juce::String (crFramedTCP)
                              + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\" PROCESS_MESSAGE_ID_LIST=\"1\">"
                              "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"0\"/>"
                              "<MSG ID=\"1\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"1\" DEFINED_V=\"V\" VALIDATE=\"TRUE\"/>"
                              "<FIELD FIELD_D_TYPE=\"33\" WIDTH=\"2\"/><FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"0d\"/>"
                              "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>"
                              "<MSG ID=\"2\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"POLL\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/></MSG>"
                              "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\" PERIODIC_TIME=\"200\"/></TCP_PERIODIC_MESSAGE>"
                              "</DEFINITION></LIBRARY></VELMAR>");
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    ASSERT_TRUE (manager.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL));
    auto& service = XGenericDSPService::C_Singleton;
    manager.XsetGenericProtocolReleaseHandler ([&service] { service.XreleaseProtocolDescriptions(); });

    // The device reports without pause while the library is replaced under the service.
    std::atomic<bool> streaming { true };
    // The device sends V0a123 roughly once a millisecond for the whole test, so frames are in
    // flight during every reload.
    std::thread device ([&]
    {
        while (streaming)
        {
            peer.sendTCP (Peer::bytesOf ("V0a123\r"));
            juce::Thread::sleep (1);
        }
    });
    for (int reload = 0; reload < 4; ++reload)
    {
        // The definition is fetched again on each turn because the reload replaces it, and
        // registration must use the current one.
        auto* definition = dynamic_cast<XGenericProtocolDefinition*> (manager.XgetDefinition ((juce::uint32) 2500001));
        ASSERT_NE (definition, nullptr);
        ASSERT_TRUE (registerDevice ("127.0.0.1", definition->protocolDescription));
        const auto before = listener.all().size();
        // Twenty new reports show that this turn's registration is live.
        ASSERT_TRUE (listener.waitForCount (before + 20, 10000)) << "reload " << reload;
        // After the reload the loop thread is expected to exit, which the wait below checks before
        // restarting.
        manager.XreInitializeGenericProtocolDefinition();

        // As the application restarts the service after a reload.
        ASSERT_TRUE (service.waitForThreadToExit (10000));
        service.XremoveClients();
        service.XstartClient();
        service.XsetStopFlag (false);
        service.startThread();
    }
    // The device thread is joined before the handler is cleared and the libraries are cleaned up.
    streaming = false;
    device.join();
    manager.XsetGenericProtocolReleaseHandler (nullptr);
    // The last report decodes V0a123 into key 10 and value 123.
    EXPECT_EQ (listener.all().back().keys, (juce::StringArray { "10" }));
    EXPECT_TRUE (listener.all().back().value.equalsWithSameType (123));
    manager.XcleanupLibraries();
}

// A device whose reports reach the listeners, and a listener that holds a report, and with it
// the device's processing list busy, until the test lets it go. The clock outlives the loop.
class XGenericDSPServiceBusyListTest : public XGenericDSPServiceTest
{
protected:
    // Blocks whichever thread delivers a report: it signals entered, then waits up to 30 s for
    // open. Both events are manual-reset through the true argument, so they stay signalled until
    // reset, which the test does between cases.
    class Gate : public XGenericDSPServiceListener
    {
    public:
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, juce::var&, bool) override
        {
            entered.signal();
            open.wait (30000);
        }
        juce::WaitableEvent entered { true }, open { true };
    };

    // letGo runs first, so the blocked report thread is released and joined before the listener is
    // removed and the base fixture tears down the service.
    void TearDown() override
    {
        letGo();
        XGenericDSPService::C_Singleton.XremoveDSPServiceListener (&gate);
        XGenericDSPServiceTest::TearDown();
    }

    // The loop stopped, the device registered and one of its reports held; true once held.
    bool holdAReport()
    {
        auto& service = XGenericDSPService::C_Singleton;
        // The peer is started only while tcpPort() is still 0, so a later call reuses the running
        // peer.
        if (! service.stopThread (10000) || (peer.tcpPort() == 0 && ! peer.start()))
            return false;
        // Received messages are read only while the stop flag is clear.
        service.XsetStopFlag (false);
        description = protocol (juce::String (crFramedTCP) + " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\" PROCESS_MESSAGE_ID_LIST=\"1\"",
                                "<MSG ID=\"1\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/></MSG>");
        if (! registerDevice ("127.0.0.1", *description))
            return false;
        service.XaddDSPServiceListener (&gate);
        // The handler runs on its own thread because the gate blocks it until letGo; byte 5 is a
        // frame that message 1's single field accepts.
        report = std::thread ([this]
        {
            juce::String ip ("127.0.0.1");
            juce::uint8 byte = 5;
            XGenericDSPService::C_Singleton.XgenericMessageHandler (VelmarControlTransportTCP, ip, peer.tcpPort(), &byte, 1);
        });
        // True once the handler has reached the listener, that is, once a report is held.
        return gate.entered.wait (10000);
    }

    // Opens the gate and joins the report thread if one is running. A second call finds open
    // already signalled and nothing left to join.
    void letGo()
    {
        gate.open.signal();
        if (report.joinable())
            report.join();
    }

    // Declared first, so it is destroyed after every other member, the peer and the description
    // included.
    XSteppedNetworkClock clock;
    Peer peer { crFramedPeer() };
    std::shared_ptr<XGenericProtocolDescription> description;
    Gate gate;
    // Joined by letGo; a std::thread that is still joinable when destroyed terminates the program.
    std::thread report;
};

// Waiting for the lists to be let go is bounded on the clock: once the clock has passed the
// 20 s bound the wait ends while a list is still busy, however few turns it has made; short of
// it, a list that ends is taken and the wait ends without a word.
TEST_F (XGenericDSPServiceBusyListTest, ReleasingTheDescriptionsWaitsForABusyListUpToABoundOnTheClock)
{
    // clockStepMs is how far the stepped clock is pushed on each check; 0 leaves the clock still.
    struct Case { int clockStepMs; bool endsWhileBusy; };
    const Case cases[] = { { 0, false }, { 500, true } };
    auto& service = XGenericDSPService::C_Singleton;
    int lines = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clockStepMs);
        ASSERT_TRUE (holdAReport());
        std::atomic<bool> returned { false };
        // The release runs on its own thread because it may block on the held list; returned marks
        // when it comes back.
        std::thread release ([&] { service.XreleaseProtocolDescriptions(); returned = true; });
        bool endedWhileBusy = false;
        if (c.endsWhileBusy)
        {
            // The clock runs some 250 times faster than real time: 20 s pass within a second.
            endedWhileBusy = XwaitUntil ([&] { clock.Xadvance (c.clockStepMs); return returned.load(); }, 15000);
        }
        else
        {
            // The stop has run and left the busy list; the wait goes on until the list is let go.
            EXPECT_TRUE (XwaitUntil ([&] { return service.XgetNumProcessingLists() == 1; }, 10000));
            // With the clock still, the release has not returned while the list is held.
            EXPECT_FALSE (returned.load());
        }
        // Opening the gate lets the held list end, so the release returns in both cases before the
        // join.
        letGo();
        release.join();
        EXPECT_EQ (endedWhileBusy, c.endsWhileBusy);
        lines += c.endsWhileBusy ? 1 : 0;
        // The busy-list log line is written only in the 500 ms case, so the expected count runs 0
        // and then 1.
        EXPECT_EQ (countInLog ("XGenericDSPService->XreleaseProtocolDescriptions: A busy list did not end. Continuing"), lines);
        service.XremoveDSPServiceListener (&gate);
        // The manual-reset events are reset so that the next case's holdAReport waits for a fresh
        // entry.
        gate.entered.reset();
        gate.open.reset();
        // Clients are restarted for the next case; holdAReport stops the thread itself.
        service.XremoveClients();
        service.XstartClient();
    }
}

} // namespace xgenericdspservicetest
