/*
 * Tests the XSystemLink cable: how it is built from each object ID, how its five cable texts are
 * written as XML attributes and read back, how they show up as properties and take edits, how
 * cloning copies them, and how they fill bill-of-materials rows. Two helpers make a cable and set
 * its five texts. Each test builds fresh cables, so the tests share no state. Writing is checked
 * through attributeText and elementText, and the output is then parsed and loaded again with
 * XloadXMLAttribute to prove it round-trips.
 */
#include "systemview/SystemViewModelSupport.h"

namespace xsystemlinktest
{

using namespace systemviewtest;

namespace
{
    // Defaults to 290004, the ID the first row of the kinds test pairs with SA_LNK, so tests that
    // give no ID work on that kind.
    std::unique_ptr<XSystemLink> makeCable (VelmarObjectID id = 290004)
    {
        return make<XSystemLink> (id);
    }

    // Each C string is converted from UTF-8 so the non-ASCII cases keep their multi-byte
    // characters instead of being read byte by byte.
    void setTexts (XSystemLink& cable, const char* id, const char* type, const char* length, const char* description,
                   const char* colour)
    {
        cable.cableID = juce::String::fromUTF8 (id);
        cable.cableType = juce::String::fromUTF8 (type);
        cable.cableLength = juce::String::fromUTF8 (length);
        cable.cableDescription = juce::String::fromUTF8 (description);
        cable.cableColour = juce::String::fromUTF8 (colour);
    }
}

TEST (SystemCable, TheKindsAreMadeByTheirIDsAndWriteTheirElementAroundTheAttributes)
{
    // Each row pairs an object ID with the GUI object ID the cable must report and the XML element
    // name it must write.
    struct Row { VelmarObjectID id; int gui; const char* element; };
    const Row rows[] = {
        { 290004, 501202, "SA_LNK" }, { 290005, 501203, "SL_LNK" }, { 290008, 501204, "SC_LNK" },
        { 290002, 501205, "NA_LNK" }, { 290003, 501206, "NL_LNK" }, { 290007, 501207, "NC_LNK" },
        { 290010, 501208, "S232_LNK" }, { 290011, 501209, "S485_LNK" }, { 290012, 501210, "SPOT_LNK" },
        { 290009, 501211, "SE_LNK" }, { 290013, 501212, "DD_LNK" },
    };
    for (const auto& row : rows)
    {
        // Labels each failure with the element name so the failing row among the eleven can be
        // found.
        SCOPED_TRACE (row.element);
        auto cable = makeCable (row.id);
        ASSERT_NE (cable, nullptr);
        EXPECT_EQ (cable->guiObjectID, row.gui);
        // A new cable starts with all five texts empty, so CABLE_TYPE, set below, is the only
        // cable attribute the element can carry.
        EXPECT_TRUE (cable->cableID.isEmpty() && cable->cableType.isEmpty() && cable->cableLength.isEmpty()
                     && cable->cableDescription.isEmpty() && cable->cableColour.isEmpty());
        cable->sourceCompID = 3;
        cable->cableType = "CAT6";
        const auto text = elementText (*cable);
        const juce::String element (row.element);
        // The element opens with a newline, its name and DEF_ID first; for example, row 290004
        // gives "\n<SA_LNK DEF_ID=\"290004\"".
        EXPECT_TRUE (text.startsWith ("\n<" + element + " DEF_ID=\"" + juce::String (row.id) + "\"")) << text;
        // CABLE_TYPE comes last before ">", after link attributes such as SRCID, and the closing
        // tag goes on its own line.
        EXPECT_TRUE (text.endsWith (" CABLE_TYPE=\"CAT6\">\n</" + element + ">")) << text;
        EXPECT_TRUE (text.contains (" SRCID=\"3\"")) << text;
    }
    // The generic cable is made too, with its texts.
    auto generic = makeCable (90002);
    ASSERT_NE (generic, nullptr);
    // The generic ID 90002 reports GUI object ID 501201.
    EXPECT_EQ (generic->guiObjectID, 501201);
}

// The cable attributes follow the link's, non-empty ones only, escaped, in a fixed order.
TEST (SystemCable, CableAttributesAreWrittenWhenNotEmptyAndReadBackUnchanged)
{
    // written is the exact suffix expected after the plain cable's attributes; an empty suffix
    // means no cable attribute is written at all.
    struct Case { const char* id; const char* type; const char* length; const char* description; const char* colour; const char* written; };
    const Case cases[] = {
        { "", "", "", "", "", "" },
        { "", "", "3 m", "", "", " CABLE_LENGTH=\"3 m\"" },
        { "12", "CAT6", "", "", "", " CABLE=\"12\" CABLE_TYPE=\"CAT6\"" },
        { "", "", "", "say \"hi\" & 'bye' <now>", "", " CABLE_DESC=\"say &quot;hi&quot; &amp; &apos;bye&apos; &lt;now&gt;\"" },
        { "A&B", "x", "1", "d", "red", " CABLE=\"A&amp;B\" CABLE_TYPE=\"x\" CABLE_LENGTH=\"1\" CABLE_DESC=\"d\" CABLE_COLOR=\"red\"" },
        { "\xc3\xa9", "", "", "\xe6\x9d\xb1\xe4\xba\xac", "not a colour", " CABLE=\"\xc3\xa9\" CABLE_DESC=\"\xe6\x9d\xb1\xe4\xba\xac\" CABLE_COLOR=\"not a colour\"" },
    };
    // The base is taken from a cable with the same link fields and no texts, so whatever follows
    // it is exactly what the texts add.
    auto plain = makeCable();
    plain->sourceCompID = 4;
    plain->xStart = 10;
    const auto base = attributeText (*plain);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        auto cable = makeCable();
        cable->sourceCompID = 4;
        cable->xStart = 10;
        setTexts (*cable, c.id, c.type, c.length, c.description, c.colour);
        const auto attributes = attributeText (*cable);
        // Comparing against base plus suffix checks both the fixed order CABLE, CABLE_TYPE,
        // CABLE_LENGTH, CABLE_DESC, CABLE_COLOR and the escaping; for example, "A&B" becomes
        // "A&amp;B".
        EXPECT_EQ (attributes, base + juce::String::fromUTF8 (c.written));

        // Wrapping the attributes in an SA_LNK element and parsing it means the escaped forms and
        // UTF-8 bytes must decode back to the original strings.
        auto element = parse ("<SA_LNK" + attributes + "/>");
        auto again = makeCable();
        EXPECT_TRUE (again->XloadXMLAttribute (element.get()));
        EXPECT_EQ (again->cableID, cable->cableID);
        EXPECT_EQ (again->cableType, cable->cableType);
        EXPECT_EQ (again->cableLength, cable->cableLength);
        EXPECT_EQ (again->cableDescription, cable->cableDescription);
        EXPECT_EQ (again->cableColour, cable->cableColour);
        // SRCID is read back too, so loading the cable texts does not stop the link attributes
        // from loading.
        EXPECT_EQ (again->sourceCompID, 4);
    }
}

TEST (SystemCable, AttributeNamesAreMatchedWithTheirCase)
{
    auto cable = makeCable();
    // Every text starts as "old", yet the names that don't match end up empty, so loading clears
    // each text before reading its attribute.
    setTexts (*cable, "old", "old", "old", "old", "old");
    auto element = parse ("<SA_LNK cable=\"1\" Cable_Type=\"2\" CABLE_LENGTH=\"3\" cable_desc=\"4\" CABLE_COLOUR=\"red\"/>");
    EXPECT_TRUE (cable->XloadXMLAttribute (element.get()));
    EXPECT_EQ (cable->cableID, "");
    EXPECT_EQ (cable->cableType, "");
    // Only CABLE_LENGTH matches exactly; lowercase, mixed case and the CABLE_COLOUR spelling are
    // all ignored.
    EXPECT_EQ (cable->cableLength, "3");
    EXPECT_EQ (cable->cableDescription, "");
    EXPECT_EQ (cable->cableColour, "");
}

TEST (SystemCable, AFailedWriteStopsWithFalse)
{
    auto cable = makeCable();
    // A non-empty description makes sure there is a cable attribute to write, so the failing
    // stream is actually reached.
    cable->cableDescription = "text";
    auto stream = failingStream();
    EXPECT_FALSE (cable->XupdateXMLAttribute (stream.get(), false, false));
    EXPECT_FALSE (cable->XupdateXML (stream.get(), false, false, false));
    // A null stream also gives false.
    EXPECT_FALSE (cable->XupdateXML (nullptr, false, false, false));
}

TEST (SystemCable, TheFiveTextsArePropertiesReadOnlyExactlyWhenNotEditable)
{
    for (bool editable : { true, false })
    {
        SCOPED_TRACE (editable);
        auto cable = makeCable();
        setTexts (*cable, "7", "CAT5", "2 m", "desk", "blue");
        XPropertyDataList list;
        // The loop runs once editable and once not, and readOnly must be the inverse of editable.
        EXPECT_TRUE (cable->XloadPropertyAttributes (list, editable, true));
        // Slot to value, by the order setTexts uses: 34 holds the cable ID, 38 the type, 39 the
        // length, 40 the description and 41 the colour.
        const std::pair<int, const char*> expected[] = { { 34, "7" }, { 38, "CAT5" }, { 39, "2 m" }, { 40, "desk" }, { 41, "blue" } };
        for (const auto& e : expected)
        {
            // list.slots is indexed directly by property ID.
            const auto& slot = list.slots[e.first];
            EXPECT_TRUE (slot.present) << e.first;
            EXPECT_EQ (slot.readOnly, ! editable) << e.first;
            EXPECT_EQ (slot.value.toString(), e.second) << e.first;
        }
        // The link part's own first: the component ID.
        EXPECT_TRUE (list.slots[0].present);
    }
}

TEST (SystemCable, EditsStoreTheTextsAndTheColourDropsTheDefaultNames)
{
    // Each case edits one property and gives all five texts expected afterwards; the colour starts
    // as "old", so only colour edits change it.
    struct Case { int property; const char* value; const char* id; const char* type; const char* length; const char* description; const char* colour; };
    const Case cases[] = {
        { 34, "W1", "W1", "", "", "", "old" },
        { 38, "CAT7", "", "CAT7", "", "", "old" },
        { 39, "12 m", "", "", "12 m", "", "old" },
        { 40, "to <desk>", "", "", "", "to <desk>", "old" },
        { 41, "red", "", "", "", "", "red" },
        { 41, "DEFAULT", "", "", "", "", "" },
        { 41, "TransparentBlack", "", "", "", "", "" },
        // Compared exactly: other spellings stay.
        { 41, "transparentBlack", "", "", "", "", "transparentBlack" },
        { 41, "default", "", "", "", "", "default" },
        { 41, "", "", "", "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " " + c.value);
        auto cable = makeCable();
        cable->cableColour = "old";
        // modified is cleared first, so the last check proves that every edit sets it, including
        // the edits that clear the colour.
        cable->modified = false;
        juce::var value (juce::String (c.value));
        // Every case is accepted, even an empty value.
        EXPECT_TRUE (cable->XupdatePropertyAttributes ((VelmarPropertyID) c.property, value));
        EXPECT_EQ (cable->cableID, c.id);
        EXPECT_EQ (cable->cableType, c.type);
        EXPECT_EQ (cable->cableLength, c.length);
        EXPECT_EQ (cable->cableDescription, c.description);
        // For property 41, exactly "DEFAULT" and "TransparentBlack" store an empty colour; every
        // other value is stored as given.
        EXPECT_EQ (cable->cableColour, c.colour);
        EXPECT_TRUE (cable->modified);
    }
}

TEST (SystemCable, LinkPropertiesTheLinkDoesNotTakeAreRefusedAndChangeNoText)
{
    // The cable refuses properties 35, 36, 37, 33 and 141: the update returns false, leaves the
    // texts alone and does not set modified.
    for (int property : { 35, 36, 37, 33, 141 })
    {
        auto cable = makeCable();
        setTexts (*cable, "a", "b", "c", "d", "red");
        cable->modified = false;
        juce::var value ("x");
        EXPECT_FALSE (cable->XupdatePropertyAttributes ((VelmarPropertyID) property, value)) << property;
        // Joining the five texts checks them all at once against the values setTexts gave.
        EXPECT_EQ (cable->cableID + cable->cableType + cable->cableLength + cable->cableDescription + cable->cableColour, "abcdred");
        EXPECT_FALSE (cable->modified);
    }
}

TEST (SystemCable, CloningCopiesTheLinkAndTheTextsIntoAnotherCable)
{
    // LogCapture collects log lines while it is in scope, so the test can check that same-class
    // clones log nothing.
    LogCapture log;
    auto cable = makeCable (290004);
    setTexts (*cable, "1", "2", "3", "4", "red");
    cable->sourceOutIndex = 5;
    cable->xEnd = 77;
    // Three target IDs, including the generic 90002, all receive the texts and link fields, so any
    // XSystemLink target takes them whatever its ID.
    for (VelmarObjectID targetID : { 290004, 290002, 90002 })
    {
        auto target = makeCable (targetID);
        cable->XobjectClone (target.get(), true);
        EXPECT_EQ (target->cableID + target->cableType + target->cableLength + target->cableDescription + target->cableColour, "1234red");
        EXPECT_EQ (target->sourceOutIndex, 5);
        EXPECT_EQ (target->xEnd, 77);
    }
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");

    // Another class: the link part is copied, the texts have nowhere to go.
    auto other = make<XLink> (90000);
    // Into a plain XLink the link fields such as xEnd are still copied, and the invalid-type
    // message is logged instead of copying the texts.
    cable->XobjectClone (other.get(), true);
    EXPECT_EQ (other->xEnd, 77);
    EXPECT_TRUE (log.lines().contains ("XSystemLink::XobjectClone: Invalid object type!")) << log.lines().joinIntoString ("\n");
}

TEST (SystemCable, TheBillOfMaterialsRowTakesCopiesOfFourTexts)
{
    LogCapture log;
    for (bool add : { true, false })
    {
        SCOPED_TRACE (add);
        auto cable = makeCable();
        setTexts (*cable, "W1", "CAT6", "5 m", "stage", "red");
        XBOMData row;
        juce::Array<XBOMData*> rows;
        bool added = false;
        int item = 3, sub = 0;
        // item 3 is written into the row as it is, and sub goes from 0 to 1 and is written as the
        // sub-item number.
        cable->XfillBOMList (&row, add, added, rows, false, item, sub);
        // Reported as added either way: the block's own row counts as filled.
        EXPECT_TRUE (added);
        // add decides only whether the row pointer is appended to rows; the row is filled either
        // way.
        EXPECT_EQ (rows.size(), add ? 1 : 0);
        EXPECT_EQ (row.cableID, "W1");
        EXPECT_EQ (row.cableType, "CAT6");
        EXPECT_EQ (row.cableLength, "5 m");
        EXPECT_EQ (row.cableDescription, "stage");
        EXPECT_EQ (row.itemNumber, 3);
        EXPECT_EQ (row.subItemNumber, 1);
        // The row keeps its texts when the cable is gone.
        cable.reset();
        EXPECT_EQ (row.cableDescription, "stage");
    }
    auto cable = makeCable();
    juce::Array<XBOMData*> rows;
    bool added = false;
    int item = 3, sub = 0;
    // With a null row nothing counts as added, sub stays 0 and exactly one log line is written.
    cable->XfillBOMList (nullptr, true, added, rows, false, item, sub);
    EXPECT_FALSE (added);
    EXPECT_EQ (sub, 0);
    EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XSystemLink::XfillBOMList: null bomData")));
}

// The destination rack's row: the first cable found fills it, every later one appends a row.
TEST (SystemCable, TheFirstCableFillsTheBlocksRowAndLaterOnesNewRows)
{
    XSystemViewFixture fixture;
    ASSERT_NE (fixture.destinationRack, nullptr);
    auto* rack = fixture.destinationRack;
    XBOMData row;
    juce::Array<XBOMData*> rows;
    bool added = false;
    int item = 0, sub = 0;
    rack->XfillBOMList (&row, true, added, rows, true, item, sub);
    // Rows after the first are allocated by the rack, so the OwnedArray deletes them at the end of
    // the test; row 0 is the local row.
    juce::OwnedArray<XBOMData> owned;
    for (int i = 1; i < rows.size(); ++i)
        owned.add (rows[i]);

    EXPECT_EQ (row.name, "Destination rack");
    EXPECT_EQ (row.manufacturer, "Rack & Co");
    EXPECT_EQ (row.model, rack->modelOverride);
    // One row per cable ending at the rack: its own, then one for each further cable.
    int ending = 0;
    // A cable ends at the rack either as an input point's inputLink or as one of its
    // inOutDestLinks; the fixture has 21.
    for (auto* point : rack->inputPoints)
        ending += (point->inputLink != nullptr ? 1 : 0) + point->inOutDestLinks.size();
    ASSERT_EQ (ending, 21);
    ASSERT_EQ (rows.size(), ending);
    EXPECT_EQ (rows[0], &row);
    // The first cable found is the first input point's inputLink, or its first inOutDestLink when
    // it has none; its type and ID go into the block's own row.
    const auto* first = rack->inputPoints[0]->inputLink != nullptr ? rack->inputPoints[0]->inputLink
                                                                     : rack->inputPoints[0]->inOutDestLinks[0];
    auto* firstCable = dynamic_cast<const XSystemLink*> (first);
    ASSERT_NE (firstCable, nullptr);
    EXPECT_EQ (row.cableType, firstCable->cableType);
    EXPECT_EQ (row.cableID, firstCable->cableID);
    // item goes from 0 to 1 once for the rack, and every appended row shares that item number.
    EXPECT_EQ (item, 1);
    for (int i = 1; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i]->itemNumber, 1);
        EXPECT_TRUE (rows[i]->cableID.isNotEmpty()) << i;
        // Each appended row describes its connection with text starting "Input ".
        EXPECT_TRUE (rows[i]->connectionText.startsWith ("Input ")) << rows[i]->connectionText;
    }
}

} // namespace xsystemlinktest
