/*
 * Tests how XGenericProtocolDescription, the protocolDescription of a generic protocol definition,
 * loads, writes and copies. Definitions come either from the fixture library or from
 * loadDefinition, which takes DEFINITION attributes and child elements. Written text comes from
 * D::writtenText or writeLibraryFile, and reloaded yields a definition read back after a write.
 * The checks cover a stable written form, what the fixture yields, what one write drops, load
 * defaults, byte attributes, the processing list, element and attribute spelling, and a copy that
 * outlives its source.
 */
#include "definitions/GenericProtocolTestSupport.h"
#include "foundation/XUtility.h"

namespace xgenericprotocoldescriptiontest
{

using D = XDefinitionTestData;
using namespace generictest;

// The second write is compared with the first, not with the fixture: one write drops some data, as
// the WhatAWriteAndReadLoses cases show, but a written file must then reproduce itself byte for
// byte.
TEST (XGenericProtocolDescription, FixtureRoundTripIsByteIdentical)
{
    D::useDataFolder();
    juce::OwnedArray<XGenericProtocolDefinition> loaded;
    loadLibraryText (fixtureFile().loadFileAsString(), loaded);
    ASSERT_EQ (loaded.size(), 2);

    const auto first = XTestEnvironment::home().getChildFile ("generic_first.xml");
    ASSERT_TRUE (writeLibraryFile (first, loaded));
    EXPECT_TRUE (xmllintAccepts (first));

    juce::OwnedArray<XGenericProtocolDefinition> again;
    loadLibraryText (first.loadFileAsString(), again);
    const auto second = XTestEnvironment::home().getChildFile ("generic_second.xml");
    ASSERT_TRUE (writeLibraryFile (second, again));
    juce::MemoryBlock a, b;
    first.loadFileAsData (a);
    second.loadFileAsData (b);
    // On a mismatch both texts are printed, split by a dashed line, so they can be compared.
    EXPECT_EQ (a, b) << first.loadFileAsString() << "\n----\n" << second.loadFileAsString();
}

TEST (XGenericProtocolDescription, FixtureLoadsWhatTheFileSays)
{
    D::useDataFolder();
    juce::OwnedArray<XGenericProtocolDefinition> loaded;
    loadLibraryText (fixtureFile().loadFileAsString(), loaded);
    ASSERT_EQ (loaded.size(), 2);
    const auto& tcp = loaded[0]->protocolDescription;

    juce::StringArray processing;
    // The processing list keeps its order and its repeats, so message 7 appears twice.
    for (auto* message : tcp.XgetProcessingList())
        processing.add (juce::String (message->messageID));
    EXPECT_EQ (processing.joinIntoString (","), "7,5,7");

    ASSERT_EQ (tcp.XgetTCPStartMessages().size(), 3);   // any child name is an OUT_MESSAGE
    EXPECT_EQ (tcp.XgetTCPStartMessages()[1]->message, tcp.XgetMessageDescription (2));
    // A start message whose ID names no description keeps a null message pointer.
    EXPECT_EQ (tcp.XgetTCPStartMessages()[2]->message, nullptr);
    EXPECT_EQ (tcp.XgetTCPPeriodicMessages()[0]->startOffset, 300);
    EXPECT_EQ (tcp.XgetKeyParamIDs().size(), 4);
    EXPECT_EQ (tcp.XgetDeviceParamIDs().size(), 2);
    EXPECT_EQ (tcp.XgetNumValueTables(), 2);
    EXPECT_EQ (tcp.XgetNumStringTables(), 1);
    EXPECT_EQ (tcp.XgetNumMessages(), 5);
    EXPECT_EQ (tcp.fixedLength, 12);
    EXPECT_EQ (tcp.lengthStart, 3);
    // Fields link to string tables by pointer, checked here by identity; field 1 of the second
    // definition's message 101 has a null link.
    EXPECT_EQ (tcp.XgetMessageDescription (3)->XgetField (20)->stringTable, tcp.XgetStringTable (4));
    EXPECT_EQ (loaded[1]->protocolDescription.XgetMessageDescription (101)->XgetField (1)->stringTable, nullptr);

    // Each refused duplicate is logged exactly once, including a table ID of -1, message IDs 0, -3
    // and 5, and a repeated value-table entry.
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :1"), 1);
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDescription->XloadXML: Duplicate string lookup table ID :-1"), 1);
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :0"), 1);
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :-3"), 1);
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :5"), 1);
    EXPECT_EQ (D::countLogLines ("XGenericValueTable::XloadXML: Duplicate table entry:10"), 1);
}

TEST (XGenericProtocolDescription, WhatAWriteAndReadLoses)
{
    // Each case holds a label, DEFINITION attributes, child elements, a probe that renders the
    // value under test as text, and that text expected after loading and again after reloaded.
    struct Case
    {
        const char* what;
        const char* attributes;
        const char* children;
        std::function<juce::String (const XGenericProtocolDescription&)> probe;
        const char* loaded;
        const char* reloaded;
    };
    // Renders a byte buffer as hex; the expectations show lowercase output, so STOP_BYTES 0D reads
    // back as 0d.
    auto bytesOf = [] (const juce::MemoryBlock& block) { return XUtility::XformatHexStringData (block.getData(), (juce::uint32) block.getSize()); };
    // Worked cases: FRAME_TYPE 5 loads length framing as 9 2 4 but reloads as 0 0 0. In the
    // duplicate-entry case the loaded table still maps UI 20 to DSP 3, yet after a write no entry
    // gives UI 20. The list 8 8 6 loads as given, but after a write it is rebuilt from the IN_OUT
    // 1 messages, which drops 6 and adds 7.
    const Case cases[] = {
        { "length framing is never written", "FRAME_TYPE=\"5\" FIXED_LENGTH=\"9\" LENGTH_SIZE=\"2\" LENGTH_START=\"4\"", "",
          [] (auto& d) { return juce::String (d.fixedLength) + " " + juce::String (d.lengthSize) + " " + juce::String (d.lengthStart); },
          "9 2 4", "0 0 0" },
        { "a TCP protocol loses its UDP attributes", "TRANSPORT=\"0\" LOCAL_UDP_PORT=\"7\" UDP_SERVER_PORT=\"8\" NEED_UDP_SERVER=\"TRUE\"", "",
          [] (auto& d) { return juce::String (d.localUDPPort) + " " + juce::String (d.udpServerPort) + " " + juce::String ((int) d.needUDPServer); },
          "7 8 1", "0 0 0" },
        { "a UDP protocol loses TCP_KEEP", "TRANSPORT=\"1\" TCP_KEEP=\"TRUE\"", "",
          [] (auto& d) { return juce::String ((int) d.tcpKeep); }, "1", "0" },
        { "stop framing loses its start bytes", "FRAME_TYPE=\"2\" START_BYTES=\"7e\" STOP_BYTES=\"0D\"", "",
          [&] (auto& d) { return bytesOf (d.startBytes) + "|" + bytesOf (d.stopBytes); }, "7e|0d", "|0d" },
        { "other framings lose both", "FRAME_TYPE=\"4\" START_BYTES=\"7e\" STOP_BYTES=\"0D\"", "",
          [&] (auto& d) { return bytesOf (d.startBytes) + "|" + bytesOf (d.stopBytes); }, "7e|0d", "|" },
        { "a negative NUM_DECIMAL reads back as 0", "", "<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"-2\"/>",
          [] (auto& d) { return juce::String (d.XgetValueTable (0)->XgetNumOfDecimal()); }, "-2", "0" },
        { "refused duplicate entries are gone", "",
          "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"3\" UI=\"10\"/><ENTRY DSP=\"3\" UI=\"20\"/></VALUE_TABLE>",
          [] (auto& d) { int dsp = -1; d.XgetValueTable (0)->XgetDSPValueFromUIValue (20, dsp); return juce::String (dsp); }, "3", "-1" },
        { "the processing list becomes every incoming message in map order", "PROCESS_MESSAGE_ID_LIST=\"8 8 6\"",
          "<MSG ID=\"6\" IN_OUT=\"0\"/><MSG ID=\"8\" IN_OUT=\"1\"/><MSG ID=\"7\" IN_OUT=\"1\"/>",
          [] (auto& d) { juce::StringArray ids; for (auto* m : d.XgetProcessingList()) ids.add (juce::String (m->messageID)); return ids.joinIntoString (","); },
          "8,8,6", "7,8" },
    };
    for (const auto& c : cases)
    {
        // Every case goes through the same load, probe, reload and probe steps; c.what tags each
        // failure with the case label.
        auto protocol = loadDefinition (c.attributes, c.children);
        EXPECT_EQ (c.probe (protocol->protocolDescription), juce::String (c.loaded)) << c.what;
        auto back = reloaded (*protocol);
        EXPECT_EQ (c.probe (back->protocolDescription), juce::String (c.reloaded)) << c.what;
    }
}

// An empty DEFINITION still overwrites the constructor values: loading sets tcpKeep false,
// frameType 0 and lengthStart 0, while an unloaded description keeps true, 4 and -1.
TEST (XGenericProtocolDescription, EmptyDefinitionLoadsTheDefaults)
{
    auto protocol = loadDefinition ("");
    const auto& d = protocol->protocolDescription;
    EXPECT_EQ (d.transport, 0);
    EXPECT_EQ (d.remotePort, 0);
    EXPECT_EQ (d.localUDPPort, 0);
    EXPECT_FALSE (d.tcpKeep);
    EXPECT_FALSE (d.needUDPServer);
    EXPECT_EQ (d.frameType, 0);
    EXPECT_EQ (d.startBytes.getSize(), 0u);
    EXPECT_EQ (d.stopBytes.getSize(), 0u);
    EXPECT_EQ (d.lengthStart, 0);
    EXPECT_EQ (d.XgetNumMessages() + d.XgetNumValueTables() + d.XgetNumStringTables(), 0);
    EXPECT_TRUE (d.XgetKeyParamIDs().isEmpty() && d.XgetTCPStartMessages().isEmpty() && d.XgetProcessingList().isEmpty());

    // The outputs start non-empty, so the empty result shows that XgetMessageDescriptionList
    // clears them rather than appending.
    juce::Array<int> ids { 1 };
    juce::StringArray texts { "x" };
    d.XgetMessageDescriptionList (ids, texts);
    EXPECT_TRUE (ids.isEmpty());
    EXPECT_TRUE (texts.isEmpty());

    // A description that was never loaded keeps its constructor values.
    XGenericProtocolDescription fresh;
    EXPECT_TRUE (fresh.tcpKeep);
    EXPECT_EQ (fresh.frameType, 4);
    EXPECT_EQ (fresh.lengthStart, -1);
}

TEST (XGenericProtocolDescription, ByteAttributes)
{
    D::useDataFolder();
    // A 0x prefix and upper case are accepted, and the bytes are written back as lowercase hex
    // without the prefix.
    auto hex = loadDefinition ("FRAME_TYPE=\"1\" START_BYTES=\"0x7E\" STOP_BYTES=\"0d\"");
    EXPECT_TRUE (D::writtenText (*hex).contains ("START_BYTES=\"7e\" STOP_BYTES=\"0d\""));

    // A value above one byte ends the load at that attribute; the end is logged.
    auto wide = loadDefinition ("FRAME_TYPE=\"1\" START_BYTES=\"0203\" STOP_BYTES=\"0d\" LENGTH_SIZE=\"4\"",
                                "<MSG ID=\"1\"/><KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\"/>");
    // FRAME_TYPE, read before START_BYTES, keeps its value 1; stop bytes, length size, messages
    // and key parameters are all left unloaded.
    const auto& d = wide->protocolDescription;
    EXPECT_EQ (d.frameType, 1);
    EXPECT_EQ (d.startBytes.getSize(), 0u);
    EXPECT_EQ (d.stopBytes.getSize(), 0u);
    EXPECT_EQ (d.lengthSize, 0);
    EXPECT_EQ (d.XgetNumMessages(), 0);
    EXPECT_TRUE (d.XgetKeyParamIDs().isEmpty());
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDescription->XloadXML: START_BYTES holds more than one byte, protocol load ended:0203"), 1);

    // More than 30 bytes of text: an empty buffer, and the load goes on.
    auto longText = loadDefinition ("FRAME_TYPE=\"2\" STOP_BYTES=\"0000000000000000000000000000001\" LENGTH_SIZE=\"4\"");
    EXPECT_EQ (longText->protocolDescription.stopBytes.getSize(), 0u);
    // LENGTH_SIZE still loads after the overlong STOP_BYTES, unlike the wide START_BYTES case.
    EXPECT_EQ (longText->protocolDescription.lengthSize, 4);
}

TEST (XGenericProtocolDescription, ProcessingListAndMessageOrder)
{
    D::useDataFolder();
    // Extracts the PROCESS_MESSAGE_ID_LIST value from the written text; juce returns an empty
    // string when the attribute is absent.
    auto writtenList = [] (const char* messages)
    {
        auto protocol = loadDefinition ("", messages);
        auto text = D::writtenText (*protocol);
        return text.fromFirstOccurrenceOf ("PROCESS_MESSAGE_ID_LIST=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    };
    // Only IN_OUT 1 messages are listed, so message 6 without IN_OUT is left out and 5, 7 and 8
    // remain.
    EXPECT_EQ (writtenList ("<MSG ID=\"7\" IN_OUT=\"1\"/><MSG ID=\"6\"/><MSG ID=\"5\" IN_OUT=\"1\"/><MSG ID=\"8\" IN_OUT=\"1\"/>"), "5 7 8");
    // 101 is written before 5, so the list follows the message map's order, which is not numeric.
    EXPECT_EQ (writtenList ("<MSG ID=\"7\" IN_OUT=\"1\"/><MSG ID=\"101\" IN_OUT=\"1\"/><MSG ID=\"5\" IN_OUT=\"1\"/>"), "101 5 7");
    // With no incoming message the attribute is not written at all.
    EXPECT_FALSE (D::writtenText (*loadDefinition ("", "<MSG ID=\"6\"/>")).contains ("PROCESS_MESSAGE_ID_LIST"));

    auto listOf = [] (const char* list)
    {
        // Messages 5 and 7 are both incoming, so only the list text varies between calls.
        auto protocol = loadDefinition (juce::String ("PROCESS_MESSAGE_ID_LIST=\"") + list + "\"",
                                        "<MSG ID=\"5\" IN_OUT=\"1\"/><MSG ID=\"7\" IN_OUT=\"1\"/>");
        juce::StringArray ids;
        for (auto* m : protocol->protocolDescription.XgetProcessingList())
            ids.add (juce::String (m->messageID));
        return ids.joinIntoString (",");
    };
    EXPECT_EQ (listOf ("5  7"), "5,7");
    // Tab and newline also separate IDs, the repeated 5 stays, and 9, which names no message, is
    // dropped.
    EXPECT_EQ (listOf ("5\t5\n9"), "5,5");

    // Tables: a second TABLE_ID 0 and a missing one are refused and logged.
    auto tables = loadDefinition ("", "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"1\" UI=\"1\" DS=\"first\"/></VALUE_TABLE>"
                                      "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"1\" UI=\"1\" DS=\"second\"/></VALUE_TABLE><VALUE_TABLE/>");
    // The first table with a given ID wins; the second table 0 and the table without TABLE_ID are
    // each logged once.
    EXPECT_EQ (tables->protocolDescription.XgetValueTable (0)->XgetDisplayStringFromDSPValue (1), "first");
    EXPECT_EQ (D::countLogLines ("Duplicate value lookup table ID :0"), 1);
    EXPECT_EQ (D::countLogLines ("Duplicate value lookup table ID :-1"), 1);

    // Message descriptions as listed: IDs and DESC texts in map order.
    auto messages = loadDefinition ("", "<MSG ID=\"102\" NAME=\"n\" DESC=\"second\"/><MSG ID=\"1\" DESC=\"first\"/>");
    juce::Array<int> ids;
    juce::StringArray texts;
    messages->protocolDescription.XgetMessageDescriptionList (ids, texts);
    // Message 1 is listed before 102 whatever the element order, and each DESC text shares its
    // ID's index.
    EXPECT_EQ (ids, (juce::Array<int> { 1, 102 }));
    EXPECT_EQ (texts, (juce::StringArray { "first", "second" }));
}

TEST (XGenericProtocolDescription, NamesOfElementsAndAttributes)
{
    // The lowercase start element holds a child named Other, which is still read as a start
    // message, and its uppercase MESSAGE_ID 4 is used instead of the lowercase message_id 5.
    auto protocol = loadDefinition ("", "<tcp_start_message><Other MESSAGE_ID=\"4\" message_id=\"5\"/></tcp_start_message>"
                                        "<msg ID=\"4\"/><TCP_PERIODIC_MESSAGE><OUT_MESSAGE/></TCP_PERIODIC_MESSAGE>");
    const auto& d = protocol->protocolDescription;
    ASSERT_EQ (d.XgetTCPStartMessages().size(), 1);
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->messageID, 4);
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->message, d.XgetMessageDescription (4));
    // No time was given, so periodicTime keeps -1.
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->periodicTime, -1);
    // An OUT_MESSAGE without attributes is written back as an empty element pair inside its
    // periodic block.
    EXPECT_TRUE (D::writtenText (*protocol).contains ("<TCP_PERIODIC_MESSAGE>\n<OUT_MESSAGE></OUT_MESSAGE>\n</TCP_PERIODIC_MESSAGE>"));
}

TEST (XGenericProtocolDescription, CopyOutlivesItsSource)
{
    D::useDataFolder();
    juce::OwnedArray<XGenericProtocolDefinition> loaded;
    loadLibraryText (fixtureFile().loadFileAsString(), loaded);
    ASSERT_EQ (loaded.size(), 2);
    const auto sourceText = D::writtenText (*loaded[0]);

    XGenericProtocolDefinition copy;
    loaded[0]->XcloneObject (&copy);
    loaded.clear();   // the source is released; the copy must not refer into it

    // Every pointer the copy holds must resolve to the copy's own objects, checked by identity
    // against its own lookups: processing list, start and periodic messages, field string tables
    // and dynamic proxy fields.
    const auto& d = copy.protocolDescription;
    EXPECT_EQ (D::writtenText (copy), sourceText);
    ASSERT_EQ (d.XgetProcessingList().size(), 3);
    for (auto* message : d.XgetProcessingList())
        EXPECT_EQ (message, d.XgetMessageDescription (message->messageID));
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->message, d.XgetMessageDescription (1));
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[0]->message->name, "Poll");
    const auto* field = d.XgetMessageDescription (3)->XgetField (20);
    ASSERT_NE (field->stringTable, nullptr);
    EXPECT_EQ (field->stringTable, d.XgetStringTable (4));
    juce::String text;
    // Value 2 of string table 4 is read through the copy's field pointer and gives MUTE <x>.
    EXPECT_TRUE (field->stringTable->XgetDeviceStringFromValue (2, text));
    EXPECT_EQ (text, "MUTE <x>");
    const auto& dynamic = d.XgetMessageDescription (5)->XgetDynamicProxyFieldList();
    ASSERT_EQ (dynamic.size(), 2);
    // The dynamic proxy list holds the very object that is field 2 of message 5, and that field
    // has two proxy entries.
    EXPECT_EQ (dynamic[0], d.XgetMessageDescription (5)->XgetField (2));
    EXPECT_EQ (dynamic[0]->fieldProxy->entries.size(), 2);
}

} // namespace xgenericprotocoldescriptiontest
