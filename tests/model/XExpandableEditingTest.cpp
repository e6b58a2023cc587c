/*
 * Tests how expandable components read and write their dynamic names and channel settings, and how
 * they clone onto objects of the same kind and of another kind. Also tests how the
 * editing-attributes record is read and written, and which record a container keeps. Components
 * are built by loadDragable and their written attributes are read back through attributesOf. Every
 * expected text is C_base followed by the attributes that case should add.
 */
#include "model/ModelTestSupport.h"
#include "model/XComponentEditingAttributes.h"

namespace xexpandableeditingtest
{

using namespace modeltest;

namespace
{
    // Writes only the object's attributes through writeToText into a file in the home directory
    // and returns that text. Each call overwrites the same file.
    juce::String attributesOf (XBaseObject& object)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("attrs.txt");
        return writeToText (file, [&] (juce::FileOutputStream* s) { return object.XupdateXMLAttribute (s, false, false); });
    }

    // XobjectInitialize runs before XloadXML. A failed load is only an EXPECT, so the caller still
    // gets the component to inspect.
    std::unique_ptr<TestDragable> loadDragable (const char* xml)
    {
        auto component = std::make_unique<TestDragable>();
        component->objectID = 112100;
        component->XobjectInitialize();
        auto element = juce::parseXML (xml);
        EXPECT_TRUE (component->XloadXML (element.get()));
        return component;
    }

    // These attributes are written for every loaded dragable before any case-specific ones.
    const juce::String C_base (" DEF_ID=\"112100\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"");
}

TEST (XExpandableComponentTest, DynamicNamesAndChannelSettings)
{
    struct Case { const char* xml; const char* written; };
    // The cases show the following. Names are written only when HAS_DYN_NAME is TRUE. A channel
    // direction is written only alongside a per-input, per-output or per-frequency flag, and the
    // lowercase "vertical" falls back to Horizontal. The value "True" does not count as TRUE. "2x"
    // is read as 2. The written order need not follow the input order.
    const Case cases[] = {
        { "<D HAS_DYN_NAME=\"TRUE\" DYN_NAME_3=\"Four\"/>", " HAS_DYN_NAME=\"TRUE\" DYN_NAME_3=\"Four\"" },
        { "<D DYN_NAME_3=\"Four\"/>", "" },
        { "<D PER_INPUT=\"TRUE\"/>", " PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Horizontal\"" },
        { "<D CHANNEL_DIRECTION=\"Vertical\"/>", "" },
        { "<D PER_FREQUENCY=\"TRUE\" CHANNEL_DIRECTION=\"vertical\"/>", " PER_FREQUENCY=\"TRUE\" CHANNEL_DIRECTION=\"Horizontal\"" },
        { "<D DYN_INPUT_MAX=\"True\" DYN_OUTPUT_MAX=\"TRUE\" MULTI_Y_OFFSET=\"-7\" DYN_MAX_OFFSET=\"2x\"/>",
          " DYN_MAX_OFFSET=\"2\" DYN_OUTPUT_MAX=\"TRUE\" MULTI_Y_OFFSET=\"-7\"" },
        { "<D DYN_FREQ_MAX=\"TRUE\" DYN_INPUT_LABEL=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" PER_OUTPUT=\"TRUE\" "
          "CHANNEL_DIRECTION=\"Vertical\" MULTI_X_OFFSET=\"9\"/>",
          " DYN_FREQ_MAX=\"TRUE\" DYN_INPUT_LABEL=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" PER_OUTPUT=\"TRUE\" "
          "CHANNEL_DIRECTION=\"Vertical\" MULTI_X_OFFSET=\"9\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto component = loadDragable (c.xml);
        EXPECT_EQ (attributesOf (*component), C_base + c.written);
    }

    auto withNames = loadDragable ("<D HAS_DYN_NAME=\"TRUE\" DYN_NAME_3=\"Four\" DYN_NAME_256=\"Last\" DYN_NAME_257=\"Past\"/>");
    // Names up to index 256 are stored, so the list has 257 entries and DYN_NAME_257 is dropped.
    ASSERT_EQ (withNames->dynamicDisplayNames.size(), 257);
    EXPECT_EQ (withNames->dynamicDisplayNames[3], "Four");
    EXPECT_EQ (withNames->dynamicDisplayNames[256], "Last");
    // "Four" plus "Last" gives 8 characters, so every other slot is empty.
    EXPECT_EQ (withNames->dynamicDisplayNames.joinIntoString ("").length(), 8);

    // Five names with the second empty: positions 0, 2, 3 and 4 are written.
    auto five = loadDragable ("<D/>");
    five->hasDynamicNames = true;
    five->dynamicDisplayNames = { "a", "", "c", "d", "e" };
    // Empty names are skipped when writing, so the numbering shows the gap at index 1.
    EXPECT_EQ (attributesOf (*five), C_base + " HAS_DYN_NAME=\"TRUE\" DYN_NAME_0=\"a\" DYN_NAME_2=\"c\" DYN_NAME_3=\"d\" DYN_NAME_4=\"e\"");
}

TEST (XExpandableComponentTest, CloneAndNameOperations)
{
    auto source = loadDragable ("<D HAS_DYN_NAME=\"TRUE\" DYN_NAME_0=\"x\" PER_OUTPUT=\"TRUE\" MULTI_X_OFFSET=\"4\" X=\"30\"/>");

    TestDragable copy;
    copy.XobjectInitialize();
    // A deep clone onto the same kind copies the names, the channel flags, the offsets and the
    // position.
    source->XobjectClone (&copy, true);
    EXPECT_EQ (copy.dynamicDisplayNames, source->dynamicDisplayNames);
    EXPECT_TRUE (copy.perOutput);
    EXPECT_EQ (copy.multiXOffset, 4);
    EXPECT_EQ (copy.x, 30);

    TestSizable sizable;
    sizable.XobjectInitialize();
    {
        LogCapture log;
        // Onto another kind, both calls log an invalid-type message, yet the position x is still
        // copied.
        source->XobjectClone (&sizable, true);
        source->XcloneDynamicDisplayNames (&sizable);
        EXPECT_EQ (sizable.x, 30);
        EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ({ "XExpandableComponent::XobjectClone: Invalid object type!",
                                                     "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!" })));
    }

    TestDragable other;
    other.XobjectInitialize();
    // Copies only the names and their flag; perOutput stays at its default.
    source->XcloneDynamicDisplayNames (&other);
    EXPECT_TRUE (other.hasDynamicNames);
    EXPECT_EQ (other.dynamicDisplayNames.size(), 257);
    EXPECT_FALSE (other.perOutput);
    other.XclearDynamicDisplayNames();
    EXPECT_FALSE (other.hasDynamicNames);
    EXPECT_TRUE (other.dynamicDisplayNames.isEmpty());
}

TEST (XComponentEditingAttributesTest, ElementReadAndWritten)
{
    struct Case { const char* xml; int x, width; double scale; const char* written; };
    // Reading these cases shows X and WIDTH are read as given. The written form omits the scale at
    // 1.0 and at 1.5, and omits X at -20 while keeping X at 7.
    const Case cases[] = {
        { "<EDIT_ATTR DEF_ID=\"231000\"/>", 0, 0, 1.0, "\n<EDIT_ATTR DEF_ID=\"231000\">\n</EDIT_ATTR>" },
        { "<EDIT_ATTR X=\"-20\" WIDTH=\"300\"/>", -20, 300, 1.0, "\n<EDIT_ATTR DEF_ID=\"231000\" WIDTH=\"300\">\n</EDIT_ATTR>" },
        { "<EDIT_ATTR SCALE=\"0.5\" X=\"7\"/>", 7, 0, 0.5, "\n<EDIT_ATTR DEF_ID=\"231000\" X=\"7\" SCALE=\"0.5\">\n</EDIT_ATTR>" },
        { "<EDIT_ATTR SCALE=\"1.5\"/>", 0, 0, 1.5, "\n<EDIT_ATTR DEF_ID=\"231000\">\n</EDIT_ATTR>" },
    };

    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("edit.txt");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (231000, nullptr, nullptr));
        auto* record = dynamic_cast<XComponentEditingAttributes*> (object.get());
        ASSERT_NE (record, nullptr);
        // Presetting x to 99 shows that loading resets it to 0 when the element has no X.
        record->x = 99;
        auto element = juce::parseXML (c.xml);
        ASSERT_TRUE (record->XloadXML (element.get()));
        EXPECT_EQ (record->x, c.x);
        EXPECT_EQ (record->width, c.width);
        EXPECT_EQ (record->scale, c.scale);
        EXPECT_EQ (writeToText (file, [&] (juce::FileOutputStream* s) { return record->XupdateXML (s, false, false, false); }),
                   juce::String (c.written));
    }
}

TEST (XComponentEditingAttributesTest, AContainerKeepsTheLastRecord)
{
    auto container = std::make_unique<TestContainer>();
    container->XobjectInitialize();
    // The second record is spelled in lowercase and is still read; as the later one, it replaces
    // the first.
    auto element = juce::parseXML ("<TEST_CONTAINER><EDIT_ATTR X=\"1\"/><edit_attr X=\"2\" HEIGHT=\"40\"/></TEST_CONTAINER>");
    ASSERT_TRUE (container->XloadXML (element.get()));
    ASSERT_NE (container->editingAttributes, nullptr);
    EXPECT_EQ (container->editingAttributes->x, 2);
    EXPECT_EQ (container->editingAttributes->height, 40);
    EXPECT_EQ (container->editingAttributes->objectID, 231001);
}

} // namespace xexpandableeditingtest
