/*
 * Tests the tables that tie each of the 20 point types to a display name, a point object ID, a
 * link object ID and an XML element code, and how component loading uses them. The first test
 * checks the static tables against what the factory builds. The next loads one COMPONENT element
 * holding every point element name into a TestModule under four sets of allowed-name lists and
 * compares the points on each side. Later tests cover children the loader skips or refuses, the
 * 256-output limit, and generic links written as "LNK" elements and read back.
 */
#include "model/ConnectivityTestSupport.h"

namespace xiotablestest
{

using namespace conntest;

namespace
{
    // Element-name codes indexed by point type: type t is written as C_codes[t] plus "_IN", "_OUT"
    // or "_INOUT", and its point object ID is 280000 + t, so this order must match both tables
    // checked below.
    const char* const C_codes[20] = { "LA", "LL", "NA", "NL", "SA", "SL", "LC", "NC", "SC", "SE",
                                      "S232", "S485", "SPOT", "DD", "PA", "PL", "PC", "CL", "CN", "CB" };

    // One child per point element name (20 codes x 3 behaviours), DEF_ID of its type.
    juce::String everyPointElement()
    {
        juce::String text ("<COMPONENT DEF_ID=\"1\" CH_OFFSET_DONE=\"TRUE\">");
        // The suffix index is also written as IO, so behaviour 0 is "_IN", 1 "_OUT" and 2
        // "_INOUT"; for example t = 13, b = 2 gives <DD_INOUT DEF_ID="280013" IO="2"
        // LBL="DD_INOUT"/>.
        const char* suffixes[] = { "_IN", "_OUT", "_INOUT" };
        // 20 types times 3 suffixes gives 60 children in one component; LBL repeats the element
        // name so each loaded point can be recognised by its label.
        for (int t = 0; t < 20; ++t)
            for (int b = 0; b < 3; ++b)
                text << "<" << C_codes[t] << suffixes[b] << " DEF_ID=\"" << (280000 + t) << "\" IO=\"" << b
                     << "\" LBL=\"" << C_codes[t] << suffixes[b] << "\"/>";
        return text + "</COMPONENT>";
    }

    // Keeps list order, so comparing with an expected array checks both which points loaded and
    // their document order.
    juce::StringArray labels (const juce::Array<XIO*>& points)
    {
        juce::StringArray result;
        for (auto* p : points)
            result.add (p->label);
        return result;
    }
}

TEST (XIOTables, TypeNamesObjectIDsAndLinkKinds)
{
    registerTestKinds();
    // Display names indexed by type; several repeat ("Audio" for types 0 and 4, "Logic" for 1 and
    // 5, "Control" for 6 and 8), so a name alone does not identify a type.
    const juce::StringArray names { "Audio", "Logic", "Dante", "Net Logic", "Audio", "Logic", "Control", "Net Control",
                                    "Control", "Network", "RS232", "RS485", "POT", "Dante Detail", "H/W Audio",
                                    "H/W Logic", "H/W Control", "Controller Logic", "Controller Numeric",
                                    "Controller Byte Stream" };
    // Link object ID per type: most are 290000 + t, but types 14 to 16 reuse the links of types 0,
    // 1 and 6, and types 17 to 19 shift down to 290014 to 290016, which leaves no link at 290017.
    const int linkIDs[20] = { 290000, 290001, 290002, 290003, 290004, 290005, 290006, 290007, 290008, 290009,
                              290010, 290011, 290012, 290013, 290000, 290001, 290006, 290014, 290015, 290016 };
    // Link element names follow the same reuse: types 14 to 16 write LA_LNK, LL_LNK and LC_LNK
    // rather than a code of their own.
    const char* linkElements[20] = { "LA_LNK", "LL_LNK", "NA_LNK", "NL_LNK", "SA_LNK", "SL_LNK", "LC_LNK", "NC_LNK",
                                     "SC_LNK", "SE_LNK", "S232_LNK", "S485_LNK", "SPOT_LNK", "DD_LNK", "LA_LNK",
                                     "LL_LNK", "LC_LNK", "CL_LNK", "CN_LNK", "CB_LNK" };
    for (int t = 0; t < 20; ++t)
    {
        SCOPED_TRACE (t);
        EXPECT_EQ (names[t], XIO::C_IOTypeName[t]);
        EXPECT_EQ (280000 + t, XIO::C_IOTypeToObjectID[t]);
        // A point built by ID with no parent starts with its own type and behaviour 0; the
        // unique_ptr frees it at the end of each pass.
        std::unique_ptr<XIO> point (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000 + t, nullptr, nullptr)));
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (t, point->pointType);
        EXPECT_EQ (0, point->ioBehavior);
        EXPECT_EQ (linkIDs[t], point->XgetLinkObjectID());
        // Behaviour 2 makes the element name take the "_INOUT" suffix, for example "S232_INOUT"
        // for type 10.
        point->ioBehavior = 2;
        EXPECT_TEXT (juce::String (C_codes[t]) + "_INOUT", point->XgetElementName());
        std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XBaseObject::XcreateObject (linkIDs[t], point.get(), nullptr)));
        ASSERT_NE (link, nullptr);
        EXPECT_EQ (juce::String (linkElements[t]), link->XgetElementName());
    }
    // Type 2's point ID builds the XSystemNetworkAudioIO subclass; the temporary unique_ptr
    // deletes the object once the cast has been checked.
    EXPECT_NE (nullptr, dynamic_cast<XSystemNetworkAudioIO*> (std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (280002, nullptr, nullptr)).get()));
    // 80002 is a generic point kind outside the typed range; its link is 90002, one of the generic
    // links written in the last test.
    std::unique_ptr<XIO> generic (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80002, nullptr, nullptr)));
    ASSERT_NE (generic, nullptr);
    EXPECT_EQ (90002, generic->XgetLinkObjectID());
    // 290017, one past the last typed link ID, builds nothing.
    EXPECT_EQ (nullptr, XBaseObject::XcreateObject (290017, nullptr, nullptr));
    // The types users may add themselves: 0, 1, 6 and 17 to 19, whose codes are LA, LL, LC, CL, CN
    // and CB.
    const juce::int32 userTypes[] = { 0, 1, 6, 17, 18, 19 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (userTypes[i], XModuleConnectivityComponent::C_userPointTypes[i]);
}

// Which element names each component kind reads, and on which side.
TEST (XIOTables, AllowedIOListsDecideSideAndAcceptance)
{
    registerTestKinds();
    // Pairs a kind's three allowed-name lists and count with the input and output labels a load
    // must produce; count equals the number of codes on the row's output list (9, 3, 10, 10).
    struct Row
    {
        const juce::String* in; const juce::String* out; const juce::String* inOut; int count;
        juce::StringArray inputs, outputs;
    };
    const Row rows[] = {
        { XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO, 9,
          { "LA_IN", "LA_INOUT", "LL_IN", "LL_INOUT", "SA_IN", "SA_INOUT", "SL_IN", "SL_INOUT", "LC_IN", "LC_INOUT",
            "SC_IN", "SC_INOUT", "PA_IN", "PL_IN", "PC_IN" },
          { "LA_OUT", "LL_OUT", "SA_OUT", "SL_OUT", "LC_OUT", "SC_OUT", "PA_OUT", "PL_OUT", "PC_OUT" } },
        { XIO::C_CTLAllowedInputIO, XIO::C_CTLAllowedOutputIO, XIO::C_CTLAllowedInputOutputIO, 3,
          { "CL_IN", "CL_INOUT", "CN_IN", "CN_INOUT", "CB_IN", "CB_INOUT" }, { "CL_OUT", "CN_OUT", "CB_OUT" } },
        { XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO, XIO::C_SystemAllowedInputOutputIO, 10,
          { "NA_IN", "NA_INOUT", "NL_IN", "NL_INOUT", "SA_IN", "SA_INOUT", "SL_IN", "SL_INOUT", "NC_IN", "NC_INOUT",
            "SC_IN", "SC_INOUT", "SE_IN", "SE_INOUT", "S232_IN", "S232_INOUT", "S485_IN", "S485_INOUT", "SPOT_IN", "SPOT_INOUT" },
          { "NA_OUT", "NL_OUT", "SA_OUT", "SL_OUT", "NC_OUT", "SC_OUT", "SE_OUT", "S232_OUT", "S485_OUT", "SPOT_OUT" } },
        { XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO, 10,
          { "NA_IN", "NA_INOUT", "NL_IN", "NL_INOUT", "SA_IN", "SA_INOUT", "SL_IN", "SL_INOUT", "NC_IN", "NC_INOUT",
            "SC_IN", "SC_INOUT", "SE_IN", "SE_INOUT", "S232_IN", "S232_INOUT", "S485_IN", "S485_INOUT", "SPOT_IN", "SPOT_INOUT" },
          { "NA_OUT", "NL_OUT", "SA_OUT", "SL_OUT", "NC_OUT", "SC_OUT", "SE_OUT", "S232_OUT", "S485_OUT", "SPOT_OUT" } },
    };
    // Parsed once and loaded into a fresh module per row, so every row sees the same 60 children.
    auto element = juce::XmlDocument::parse (everyPointElement());
    for (const auto& row : rows)
    {
        std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (C_moduleID, nullptr, nullptr)));
        // The four fields are set before XloadXML, which uses them to decide which names are
        // accepted and on which side.
        module->allowedInputIO = row.in;
        module->allowedOutputIO = row.out;
        module->allowedInputOutputIO = row.inOut;
        module->allowedIOCount = row.count;
        ASSERT_TRUE (module->XloadXML (element.get()));
        // Type by DEF_ID; in/out elements land among the inputs in document order.
        EXPECT_EQ (toLines (row.inputs), toLines (labels (module->inputPoints)));
        // DSP accepts PA_IN, PL_IN and PC_IN but no PA_INOUT, so a name missing from every list is
        // skipped and the load still succeeds.
        EXPECT_EQ (toLines (row.outputs), toLines (labels (module->outputPoints)));
        EXPECT_EQ (row.inputs.size(), module->numInputs);
        // The code before "_" must equal C_codes[pointType], which ties each point's type to its
        // DEF_ID of 280000 + t.
        for (auto* p : module->inputPoints)
            EXPECT_TEXT (juce::String (C_codes[p->pointType]), p->label.upToFirstOccurrenceOf ("_", false, false));
    }
}

TEST (XIOTables, LoaderSkipsAndRefuses)
{
    registerTestKinds();
    // Child elements of the component, whether XloadXML should succeed, and the expected input and
    // output counts when it does.
    struct Case { const char* children; bool loads; int inputs; int outputs; };
    // Rows that load with no points show children being skipped: lower-case names, unknown or
    // missing DEF_ID, and non-point children. Failing rows give a DEF_ID of the wrong kind, for
    // the point or for a link inside an output. In the third row only one of the three children
    // becomes an input; in the last, the link with an unknown DEF_ID is skipped and the output
    // still loads.
    const Case cases[] = {
        { "<la_in DEF_ID=\"280000\"/>", true, 0, 0 },                           // names compared with case
        { "<PA_IN DEF_ID=\"9999999\"/><PA_IN/>", true, 0, 0 },                 // no object, no DEF_ID
        { "<PA_IN DEF_ID=\"280014\"/><PA_INOUT DEF_ID=\"280014\"/><NC_IN DEF_ID=\"280007\"/>", true, 1, 0 },
        { "<PRESET DEF_ID=\"5\"/><EDIT_ATTR/><DEVICE_IO_CARD DEF_ID=\"600000\"/>", true, 0, 0 },
        { "<LA_IN DEF_ID=\"123456\"/>", false, 0, 0 },                          // unknown object
        { "<LA_IN DEF_ID=\"290000\"/>", false, 0, 0 },                          // a link is not a point
        { "<LA_IN DEF_ID=\"1\"/>", false, 0, 0 },                               // nor is a module
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"280001\"/></LA_OUT>", false, 0, 0 },  // a point is not a link
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\" PT=\"77\"><LA_LNK DEF_ID=\"290000\"/><LA_LNK DEF_ID=\"9999999\"/></LA_OUT>", true, 0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (C_moduleID, nullptr, nullptr)));
        auto element = juce::XmlDocument::parse (juce::String ("<COMPONENT CH_OFFSET_DONE=\"TRUE\">") + c.children + "</COMPONENT>");
        EXPECT_EQ (c.loads, module->XloadXML (element.get()));
        // Counts are compared only when the load is meant to succeed.
        if (c.loads)
        {
            EXPECT_EQ (c.inputs, module->inputPoints.size());
            EXPECT_EQ (c.outputs, module->outputPoints.size());
        }
    }
    // A stored type outside 0-19 is ignored; the kind's type stays.
    std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (C_moduleID, nullptr, nullptr)));
    // The element says LA, but DEF_ID 280006 is type 6, and PT="77" is out of range.
    auto element = juce::XmlDocument::parse ("<COMPONENT CH_OFFSET_DONE=\"TRUE\"><LA_OUT DEF_ID=\"280006\" IO=\"1\" PT=\"77\">"
                                             "<LC_LNK DEF_ID=\"290006\" SRCID=\"70000\"/></LA_OUT></COMPONENT>");
    ASSERT_TRUE (module->XloadXML (element.get()));
    ASSERT_EQ (1, module->outputPoints.size());
    // The type comes from DEF_ID, not from the element name or PT.
    EXPECT_EQ (6, module->outputPoints[0]->pointType);
    ASSERT_EQ (1, module->outputPoints[0]->outputLinks.size());
    // 4464 is 70000 minus 65536: only the low 16 bits of SRCID are kept.
    EXPECT_EQ (4464, module->outputPoints[0]->outputLinks[0]->sourceCompID);
}

TEST (XIOTables, MoreThan256PointsAreRefusedAtLoad)
{
    registerTestKinds();
    // One capture spans both passes, so the 257 refusal line is still there after the loop.
    LogCapture log;
    for (int count : { 256, 257 })
    {
        juce::String text ("<COMPONENT CH_OFFSET_DONE=\"TRUE\">");
        for (int i = 0; i < count; ++i)
            text << "<SA_OUT DEF_ID=\"280004\" IO=\"1\" NU=\"" << i << "\"/>";
        text << "</COMPONENT>";
        std::unique_ptr<TestSystemBlock> block (dynamic_cast<TestSystemBlock*> (XBaseObject::XcreateObject (C_blockID, nullptr, nullptr)));
        auto element = juce::XmlDocument::parse (text);
        // Exactly 256 outputs load; the 257th makes XloadXML return false.
        EXPECT_EQ (count == 256, block->XloadXML (element.get())) << count;
    }
    EXPECT_TRUE (log.lines().contains ("XConnectivityComponent::XloadXML: More than 256 output points, load refused"));
}

// Links of the generic kinds have no element code: they are written as the older "LNK"
// element, which every output point reads back; a generic point is not written at all.
TEST (XIOTables, GenericLinksWriteWellFormedElements)
{
    registerTestKinds();
    std::unique_ptr<XIO> point (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, nullptr, nullptr)));
    // Behaviour 1 makes the point an output, which is the side that holds output links.
    point->ioBehavior = 1;
    for (VelmarObjectID id : { 90000, 90001, 90002 })
    {
        auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (id, point.get(), nullptr));
        ASSERT_NE (link, nullptr);
        // destCompID becomes 10, 11 and 12 for IDs 90000, 90001 and 90002, so the links can be
        // told apart after reading back.
        link->destCompID = (juce::uint16) (id - 89990);
        // An ampersand and double quotes must be escaped for the written file to parse.
        link->tagName = "x&\"y\"";
        ASSERT_TRUE (point->XaddOutputLink (link));
    }
    const auto file = XTestEnvironment::home().getChildFile ("links.xml");
    const auto text = writeToText (file, [&] (juce::FileOutputStream* s) { return point->XupdateXML (s, false, false, false); });
    // The 90001 link is written as an LNK element with DSTID 11 and the escaped tag; xmllint then
    // checks the whole file.
    EXPECT_TRUE (text.contains ("\n<LNK DEF_ID=\"90001\" DSTID=\"11\" TAG_N=\"x&amp;&quot;y&quot;\">\n</LNK>")) << text;
    EXPECT_TRUE (xmllintAccepts (file));

    auto element = juce::XmlDocument::parse (text);
    ASSERT_NE (element, nullptr);
    std::unique_ptr<XIO> copy (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, nullptr, nullptr)));
    ASSERT_TRUE (copy->XloadXML (element.get()));
    ASSERT_EQ (3, copy->outputLinks.size());
    // Index 2 is the 90002 link: 90002 - 89990 = 12, and its tag comes back unescaped.
    EXPECT_EQ (12, copy->outputLinks[2]->destCompID);
    EXPECT_EQ ("x&\"y\"", copy->outputLinks[2]->tagName.toStdString());

    std::unique_ptr<XIO> generic (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, nullptr, nullptr)));
    // A generic point writes nothing, so XupdateXML returns false even with no stream given.
    EXPECT_FALSE (generic->XupdateXML (nullptr, false, false, false));
}

} // namespace xiotablestest
