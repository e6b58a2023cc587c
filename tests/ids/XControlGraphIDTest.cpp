/*
 * Tests how XControlGraphID reads and writes its graph element. In the current form, a
 * GRAPH_CONTROL element's GRAPH_TYPE chooses which parameter slots are read. In the older form, a
 * CONTROL element or a negative type leaves the preset graphType in place, and that preset chooses
 * the attributes. Writing is checked against exact text and then round-tripped through a file
 * under the common header that xmllint must accept.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XControlGraphID.h"

namespace xcontrolgraphidtest
{

namespace
{
    // Writes only the element, unbuffered and without a header, and returns the file text; that
    // text starts with a newline.
    juce::String writeElement (const XControlGraphID& id, const juce::String& fileName)
    {
        const auto file = idstest::tempFile (fileName);
        EXPECT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s) { return id.XupdateControlGraphParamXML (s); }));
        return file.loadFileAsString();
    }

    // Copies the whole slot array, which has twelve entries in every expectation here.
    std::vector<int> slots (const XControlGraphID& id)
    {
        return std::vector<int> (std::begin (id.parameterIDs), std::end (id.parameterIDs));
    }
}

TEST (XControlGraphID, ReadingTheCurrentForm)
{
    // Each slot attribute has a different value, so the expected tables show which attribute
    // landed in which slot.
    const juce::String allSlots (" GRAPH_GAIN_PARAM_ID=\"1\" GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_BAND_PARAM_ID=\"3\""
                                 " GRAPH_SLOPE_PARAM_ID=\"4\" GRAPH_ANGLE_PARAM_ID=\"5\" GRAPH_BYPASS_PARAM_ID=\"6\""
                                 " GRAPH_TYPE_PARAM_ID=\"7\" GRAPH_NUM_BAND=\"4\"");
    struct Case { const char* attributes; int type; std::vector<int> slots; int bands; };
    // Type 5 reports 1 band although GRAPH_NUM_BAND is 4, and type 7 does not read FREQ. An
    // unreadable type becomes 0. Oversized values are truncated: 70000 becomes 4464 (70000 −
    // 65536) and 300 bands become 44 (300 − 256).
    const Case cases[] = {
        { " GRAPH_TYPE=\"5\" GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_NUM_BAND=\"4\"", 5,
          { -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 }, 1 },
        { " GRAPH_TYPE=\"7\" GRAPH_FREQ_PARAM_ID=\"3\"", 7, std::vector<int> (12, -1), 0 },
        { "", 0, std::vector<int> (12, -1), 0 },
        { " GRAPH_TYPE=\"x\" GRAPH_FREQ_PARAM_ID=\"70000\" GRAPH_NUM_BAND=\"300\"", 0,
          { -1, 4464, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 }, 44 },
    };
    for (const auto& c : cases)
    {
        auto element = idstest::parse (juce::String ("<GRAPH_CONTROL") + c.attributes + "/>");
        XControlGraphID id;
        id.XloadControlGraphParamXML (element.get());
        EXPECT_EQ (id.graphType, c.type) << c.attributes;
        EXPECT_EQ (slots (id), c.slots) << c.attributes;
        EXPECT_EQ (id.numOfBand, c.bands) << c.attributes;
    }

    // Every type with every attribute present: which slots each type reads.
    const std::vector<int> expected[] = {
        { 1, 2, 3, -1, -1, 6, -1, -1, -1, -1, -1, -1 },
        { 1, 2, 3, -1, -1, 6, -1, -1, -1, -1, -1, -1 },
        { 1, 2, 3, -1, -1, 6, -1, -1, -1, -1, -1, -1 },
        { -1, 2, -1, -1, 5, 6, -1, -1, -1, -1, -1, -1 },
        { -1, 2, 3, -1, -1, 6, -1, -1, -1, -1, -1, -1 },
        { -1, 2, -1, 4, -1, 6, 7, -1, -1, -1, -1, -1 },
        { -1, 2, -1, 4, -1, 6, 7, -1, -1, -1, -1, -1 },
        { 1, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1, -1 },
        { -1, -1, -1, -1, -1, -1, -1, 0, 1, 3, 4, -1 },
        { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6 },
    };
    // Types 5 and 6 also read the slope and type slots and report one band. Type 8 fills slots 7
    // to 10 with 0, 1, 3 and 4 whatever the attributes are.
    for (int type = 0; type <= 9; ++type)
    {
        auto element = idstest::parse ("<GRAPH_CONTROL GRAPH_TYPE=\"" + juce::String (type) + "\"" + allSlots
                                       + " GRAPH_MODULE_ID=\"65537\" GRAPH_MODULE_DEF_NAME=\"PEQ8\"/>");
        XControlGraphID id;
        id.XloadControlGraphParamXML (element.get());
        EXPECT_EQ (slots (id), expected[type]) << type;
        EXPECT_EQ (id.numOfBand, type == 5 || type == 6 ? 1 : 4) << type;
        // GRAPH_MODULE_ID 65537 comes back as 1, the same 16-bit truncation.
        EXPECT_EQ (id.moduleID, 1);
        EXPECT_EQ (id.moduleDefinitionName, "PEQ8");
    }

    // Slots a type does not read keep their values; a missing one it reads becomes -1.
    XControlGraphID id;
    id.parameterIDs[XControlGraphID::SLOT_GAIN] = 9;
    id.parameterIDs[XControlGraphID::SLOT_FREQUENCY] = 9;
    auto element = idstest::parse ("<GRAPH_CONTROL GRAPH_TYPE=\"3\"/>");
    id.XloadControlGraphParamXML (element.get());
    EXPECT_EQ (id.parameterIDs[XControlGraphID::SLOT_GAIN], 9);
    EXPECT_EQ (id.parameterIDs[XControlGraphID::SLOT_FREQUENCY], -1);
}

TEST (XControlGraphID, ReadingTheOlderForm)
{
    auto element = idstest::parse ("<CONTROL GRAPH_TYPE=\"100\" GRAPH_MODULE_ID=\"12\" GRAPH_MODULE_DEF_NAME=\"SPK\""
                                   " GRAPH_GAIN_PARAM_ID=\"1\" GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_BAND_PARAM_ID=\"3\" GRAPH_BYPASS_PARAM_ID=\"4\""
                                   " GRAPH_HP_FREQ_PARAM_ID=\"10\" GRAPH_HP_SLOPE_PARAM_ID=\"11\" GRAPH_HP_BYPASS_PARAM_ID=\"12\""
                                   " GRAPH_HP_TYPE_PARAM_ID=\"13\" GRAPH_LP_FREQ_PARAM_ID=\"20\" GRAPH_LP_SLOPE_PARAM_ID=\"21\""
                                   " GRAPH_LP_TYPE_PARAM_ID=\"23\" GRAPH_NUM_BAND=\"3\"/>");
    struct Case { int presetType; std::vector<int> slots; int bands; };
    const Case cases[] = {
        { 0, { 1, 2, 3, -1, -1, 4, -1, -1, -1, -1, -1, -1 }, 8 },
        { 5, { -1, 10, -1, 11, -1, 12, 13, -1, -1, -1, -1, -1 }, 1 },
        { 6, { -1, 20, -1, 21, -1, -1, 23, -1, -1, -1, -1, -1 }, 1 },   // missing LP bypass: -1
        { 3, std::vector<int> (12, -1), 7 },                              // only module ID and name
    };
    for (const auto& c : cases)
    {
        XControlGraphID id;
        // In the older form the preset type selects the attribute set and is never overwritten.
        // Preset 0 reports 8 bands despite GRAPH_NUM_BAND 3, preset 5 reads the HP attributes, 6
        // the LP ones, and 3 leaves the band count at 7.
        id.graphType = c.presetType;
        id.numOfBand = 7;
        id.XloadControlGraphParamXML (element.get());
        EXPECT_EQ (id.graphType, c.presetType);
        EXPECT_EQ (slots (id), c.slots) << c.presetType;
        EXPECT_EQ (id.numOfBand, c.bands) << c.presetType;
        EXPECT_EQ (id.moduleID, 12);
        EXPECT_EQ (id.moduleDefinitionName, "SPK");
    }

    // A negative GRAPH_TYPE is also the older form.
    auto negative = idstest::parse ("<CONTROL GRAPH_TYPE=\"-1\" GRAPH_LP_FREQ_PARAM_ID=\"20\"/>");
    XControlGraphID id;
    id.graphType = 6;
    id.XloadControlGraphParamXML (negative.get());
    EXPECT_EQ (id.graphType, 6);
    EXPECT_EQ (id.parameterIDs[XControlGraphID::SLOT_FREQUENCY], 20);
}

TEST (XControlGraphID, WritingAndRoundTrip)
{
    // The default object writes only type, module ID and name, with no slot or band attributes.
    XControlGraphID fresh;
    EXPECT_EQ (writeElement (fresh, "graph_fresh.xml"),
               "\n<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"0\" GRAPH_MODULE_DEF_NAME=\"\">\n</GRAPH_CONTROL>");

    XControlGraphID id;
    id.graphType = VELMAR_GRAPH_HIGH_PASS;
    id.moduleID = 65535;
    // Ampersand, quotes and angle brackets in the name must come out as entities.
    id.moduleDefinitionName = "HP & \"LP\" <x>";
    // A slot holding 0 is still written, unlike the unset slots.
    id.parameterIDs[XControlGraphID::SLOT_FREQUENCY] = 0;
    id.parameterIDs[XControlGraphID::SLOT_SLOPE] = 300;
    id.parameterIDs[XControlGraphID::SLOT_FILTER_TYPE] = 7;
    id.parameterIDs[XControlGraphID::SLOT_FIXED_1] = 5;        // never written
    id.numOfBand = 1;
    const auto first = writeElement (id, "graph_first.xml");
    EXPECT_EQ (first, "\n<GRAPH_CONTROL GRAPH_TYPE=\"5\" GRAPH_MODULE_ID=\"65535\""
                      " GRAPH_MODULE_DEF_NAME=\"HP &amp; &quot;LP&quot; &lt;x&gt;\" GRAPH_FREQ_PARAM_ID=\"0\""
                      " GRAPH_SLOPE_PARAM_ID=\"300\" GRAPH_TYPE_PARAM_ID=\"7\" GRAPH_NUM_BAND=\"1\">\n</GRAPH_CONTROL>");

    const auto file = idstest::tempFile ("graph_doc.xml");
    // The same element is written under the common header and footer so xmllint and the parser see
    // a whole document.
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateControlGraphParamXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    auto element = idstest::readElement (file, "GRAPH_CONTROL");
    ASSERT_NE (element, nullptr);
    XControlGraphID back;
    back.XloadControlGraphParamXML (element.get());
    EXPECT_EQ (back.moduleDefinitionName, id.moduleDefinitionName);
    // The bypass slot was never written, so reading it back gives -1, and a second write matches
    // the first.
    EXPECT_EQ (back.parameterIDs[XControlGraphID::SLOT_BYPASS], -1);
    EXPECT_EQ (writeElement (back, "graph_second.xml"), first);

    // Slots 8 to 12 come back from the graph type.
    XControlGraphID fir;
    fir.graphType = VELMAR_GRAPH_FIR_DESIGNED;
    fir.numOfBand = 2;
    const auto firText = writeElement (fir, "graph_fir.xml");
    XControlGraphID firBack;
    // The leading newline is trimmed before parsing the written text.
    firBack.XloadControlGraphParamXML (idstest::parse (firText.trim()).get());
    EXPECT_EQ (slots (firBack), (std::vector<int> { -1, -1, -1, -1, -1, -1, -1, 0, 1, 3, 4, -1 }));
    EXPECT_EQ (firBack.numOfBand, 2);

    // A copy carries every field.
    XControlGraphID copy (id);
    EXPECT_EQ (writeElement (copy, "graph_copy.xml"), first);
    EXPECT_EQ (copy.parameterIDs[XControlGraphID::SLOT_FIXED_1], 5);

    // A null stream makes the write return false.
    EXPECT_FALSE (id.XupdateControlGraphParamXML (nullptr));
    EXPECT_EQ (XControlGraphID::C_GEQFreqString.size(), 31);
    EXPECT_EQ (XControlGraphID::C_GEQFreqString[17], "1K");
    EXPECT_EQ (XControlGraphID::C_GEQFreqString[30], "20K");
}

} // namespace xcontrolgraphidtest
