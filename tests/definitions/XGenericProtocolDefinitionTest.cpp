/*
 * Tests XGenericProtocolDefinition and its library against XML parsed from inline strings. The
 * local load helper passes each string to XloadXML. The tests check which value table a set of
 * message IDs resolves to, how CUSTOM moves the static C_maxCustomProtocolID, and what XupdateXML
 * writes. They also check that XcloneObject copies tables deeply and how the library registers
 * names and refuses definitions. C_maxCustomProtocolID is static state shared by every load in the
 * process.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XSimpleDefinitions.h"

namespace xgenericprotocoldefinitiontest
{

using D = XDefinitionTestData;

namespace
{
    // Message 10 has no table, 11 and 12 point at tables 3 and 2, 13 points at table 7, which is
    // never declared, and 14 reuses table 2 with an escaped DESC. Table 3 asks for 9 decimals,
    // which the first test expects to read back as 4.
    const char* protocolXML =
        "<DEFINITION ID=\"2500001\" NAME=\"Projector\" DESC=\"A &amp; B\" MANUFACTURER=\"Maker\" CUSTOM=\"TRUE\""
        " TRANSPORT=\"0\" PORT=\"4352\" START_BYTES=\"25\">"
        "<VALUE_TABLE TABLE_ID=\"2\" NUM_DECIMAL=\"1\"><ENTRY DSP=\"0\" UI=\"0\" DS=\"Off\"/><ENTRY DSP=\"1\" UI=\"10\" DS=\"On\"/></VALUE_TABLE>"
        "<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"9\"/>"
        "<MSG ID=\"10\" NAME=\"write power\"/>"
        "<MSG ID=\"11\" LOOKUP_TABLE=\"3\"/>"
        "<MSG ID=\"12\" LOOKUP_TABLE=\"2\"/>"
        "<MSG ID=\"13\" LOOKUP_TABLE=\"7\"/>"
        "<MSG ID=\"14\" LOOKUP_TABLE=\"2\" DESC=\"x &lt; y\"/>"
        "</DEFINITION>";

    // The parsed element is destroyed when this returns, so the tests rely on the definition
    // keeping its own data once XloadXML has run; XloadXML's return value is ignored.
    std::unique_ptr<XGenericProtocolDefinition> load (const juce::String& text)
    {
        auto protocol = std::make_unique<XGenericProtocolDefinition>();
        auto element = D::xml (text);
        protocol->XloadXML (element.get());
        return protocol;
    }
}

TEST (XGenericProtocolDefinition, LookupTableOrder)
{
    auto p = load (protocolXML);
    EXPECT_TRUE (p->custom);
    EXPECT_EQ (p->protocolDescription.XgetNumMessages(), 5);
    EXPECT_EQ (p->protocolDescription.XgetNumValueTables(), 2);
    EXPECT_EQ (p->protocolDescription.XgetValueTable (3)->XgetNumOfDecimal(), 4);

    // Gives the ID of the table XgetLookupTable picks for the write, write-reply, read and
    // read-reply message IDs, or -1 when it returns null.
    auto tableOf = [&p] (juce::uint32 w, juce::uint32 wr, juce::uint32 r, juce::uint32 rr)
    {
        const auto* table = p->XgetLookupTable (w, wr, r, rr);
        return table != nullptr ? table->XgetTableID() : -1;
    };
    EXPECT_EQ (tableOf (0, 0, 0, 0), -1);
    EXPECT_EQ (tableOf (10, 0, 12, 0), 2);    // write message without a table, read with table 2
    EXPECT_EQ (tableOf (11, 0, 12, 0), 3);    // write message first
    EXPECT_EQ (tableOf (10, 11, 12, 0), 2);   // write reply only after both messages
    // Read is 0 here, so the write reply's table 3 wins over the read reply's table 2; with the
    // previous case this gives the search order write, read, write reply, read reply.
    EXPECT_EQ (tableOf (10, 11, 0, 12), 3);
    EXPECT_EQ (tableOf (13, 0, 0, 14), 2);    // a table that does not exist: next ID
    EXPECT_EQ (tableOf (99, 98, 97, 96), -1);
    // Read message 12 alone selects table 2, whose DSP value 1 maps to the display string On.
    EXPECT_EQ (p->XgetLookupTable (0, 0, 12, 0)->XgetDisplayStringFromDSPValue (1), "On");
}

TEST (XGenericProtocolDefinition, CustomFlagAndHighestCustomID)
{
    // The counter starts this test at 2500000; a custom ID below it leaves it, a higher custom ID
    // raises it, and a definition without CUSTOM does not move it.
    EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID.load(), 2500000u);
    load ("<DEFINITION ID=\"2400000\" NAME=\"a\" CUSTOM=\"TRUE\"/>");
    EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID.load(), 2500000u);
    load ("<DEFINITION ID=\"2600000\" NAME=\"b\" CUSTOM=\"TRUE\"/>");
    EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID.load(), 2600000u);
    load ("<DEFINITION ID=\"2700000\" NAME=\"c\"/>");
    EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID.load(), 2600000u);

    // CUSTOM is matched case-sensitively: lowercase true leaves custom false and the counter
    // unchanged.
    auto lower = load ("<DEFINITION ID=\"2800000\" NAME=\"d\" CUSTOM=\"true\"/>");
    EXPECT_FALSE (lower->custom);
    EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID.load(), 2600000u);

    juce::TemporaryFile temp;
    {
        juce::FileOutputStream out (temp.getFile());
        EXPECT_TRUE (lower->XupdateXML (&out));
    }
    // The written element starts with a newline, writes absent DESC, MANUFACTURER, OEM and REGION
    // as empty strings and REMOTE_PORT, TRANSPORT and FRAME_TYPE as 0, and carries no CUSTOM
    // attribute.
    EXPECT_EQ (temp.getFile().loadFileAsString(),
               "\n<DEFINITION ID=\"2800000\" NAME=\"d\" DESC=\"\" MANUFACTURER=\"\" OEM=\"\" REGION=\"\""
               " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">\n</DEFINITION>");
}

TEST (XGenericProtocolDefinition, CloneIsDeep)
{
    auto source = load (protocolXML);
    XGenericProtocolDefinition copy;
    source->XcloneObject (&copy);
    EXPECT_TRUE (copy.custom);
    EXPECT_EQ (copy.name, "Projector");
    EXPECT_EQ (copy.manufacturer, "Maker");
    EXPECT_EQ (D::writtenText (copy), D::writtenText (*source));
    // Releasing the source shows that the copy's lookup tables are its own.
    source.reset();
    ASSERT_NE (copy.XgetLookupTable (0, 0, 12, 0), nullptr);
    EXPECT_EQ (copy.XgetLookupTable (0, 0, 12, 0)->XgetDisplayStringFromDSPValue (0), "Off");

    auto other = load (protocolXML);
    // XcloneObject also accepts an XControlDefinition target, and name and manufacturer reach it.
    XControlDefinition control;
    other->XcloneObject (&control);
    EXPECT_EQ (control.name, "Projector");
    EXPECT_EQ (control.manufacturer, "Maker");
}

TEST (XGenericProtocolDefinitionLibrary, NameRegistry)
{
    D::useDataFolder();
    XGenericProtocolDefinitionLibrary library;
    // MIXER differs from Mixer only by case and the third entry repeats ID 2500001: two
    // definitions stay, the name clash is logged once, lookup ignores case, and Other is never
    // registered.
    EXPECT_TRUE (library.XloadLibraryText (D::libraryText (
        "<DEFINITION ID=\"2500001\" NAME=\"Mixer\"/><DEFINITION ID=\"2500002\" NAME=\"MIXER\"/>"
        "<DEFINITION ID=\"2500001\" NAME=\"Other\"/>"), "t"));
    EXPECT_EQ (library.XgetNumDefinitions(), 2);
    EXPECT_NE (library.XfindDefinition ("MIXER"), nullptr);
    EXPECT_TRUE (library.XisNameRegistered ("mixer"));
    EXPECT_FALSE (library.XisNameRegistered ("Other"));
    EXPECT_EQ (D::countLogLines ("XUniqueName::XaddName: Duplicate name already exists Name=\"MIXER\""), 1);

    // Removing a definition drops its name; XcleanupLibraries then empties both the definitions
    // and the name registry.
    library.xremoveDefinition (library.XfindDefinition ("Mixer"));
    EXPECT_FALSE (library.XisNameRegistered ("Mixer"));
    library.XcleanupLibraries();
    EXPECT_FALSE (library.XisNameRegistered ("MIXER"));
    EXPECT_EQ (library.XgetNumDefinitions(), 0);

    // A definition without an ID is skipped and logged, and the load returns false.
    EXPECT_FALSE (library.XloadLibraryText (D::libraryText ("<DEFINITION NAME=\"none\"/>"), "t"));
    EXPECT_EQ (D::countLogLines ("XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"), 1);
}

} // namespace xgenericprotocoldefinitiontest
