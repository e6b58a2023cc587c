/*
 * Tests for the sized and named component models. A container holding named, draggable and sized
 * children is written to XML, read back and written again, and single components are driven
 * through attribute loading, geometry, colour and font edits, renaming and cloning. Each test
 * registers factory creators so that the class names in documents build the test doubles.
 * Containers come from makeContainer and children from addChild, so every child sits in a
 * container with an empty name registry. Log output and shown message boxes are captured and
 * compared line by line with the expected texts.
 */
#include "model/ModelTestSupport.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"

namespace xsizablenamedtest
{

using namespace modeltest;

namespace
{
    // Factory creators for the two class names registered in SetUp; the argument is ignored and
    // each call returns a new test double built with the given text.
    XBaseObject* createTestNamed (const void*) { return new TestNamed ("COMPONENT"); }
    XBaseObject* createTestDragable (const void*) { return new TestDragable ("DRAWING"); }

    juce::File testFile (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    }

    // Builds an initialised container of the given size with an empty name registry; the registry
    // is what makes children's names unique.
    std::unique_ptr<TestContainer> makeContainer (int width = 800, int height = 480)
    {
        auto container = std::make_unique<TestContainer>();
        container->objectID = 130020;
        container->XobjectInitialize();
        container->containerWidth = width;
        container->containerHeight = height;
        container->nameRegistry = std::make_unique<XUniqueName>();
        return container;
    }

    // Runs configure before XaddChild, so a name set there is checked against the registry when
    // the child is added; that is how the twin below becomes "mixer <1>-1".
    template <typename T>
    T* addChild (TestContainer& container, VelmarObjectID id, std::function<void (T&)> configure = {})
    {
        auto* child = dynamic_cast<T*> (XBaseObject::XcreateObject (id, &container, nullptr));
        EXPECT_NE (child, nullptr);
        if (configure)
            configure (*child);
        container.XaddChild (child);
        return child;
    }

    juce::String writeDocument (TestContainer& container, const juce::File& file)
    {
        // The three writes are joined with &&, so a failing step skips the rest and the callback
        // reports failure; the written text is returned for comparison.
        return writeToText (file, [&] (juce::FileOutputStream* s)
        {
            return XXMLUtility::XwriteXMLHeader (s, VELMAR_XML_CONTROL_PANEL)
                && container.XupdateXML (s, false, false, false)
                && XXMLUtility::XwriteXMLFooter (s);
        });
    }

    class SizableNamedTest : public ::testing::Test
    {
    protected:
        // Runs before each test, so the class names written in documents map back to TestNamed and
        // TestDragable when the factory reads them.
        void SetUp() override
        {
            XObjectFactory::XregisterCreator ("XSystemComponent", &createTestNamed);
            XObjectFactory::XregisterCreator ("XDrawingLabelComponent", &createTestDragable);
        }
    };
}

TEST_F (SizableNamedTest, ContainerWithChildrenRoundTripsByteForByte)
{
    // The name and colour hold characters that must be escaped in attributes; the checks on the
    // first text show the exact escaped forms.
    auto container = makeContainer();
    container->name = "Page & \"1\"";
    container->componentID = 2;
    container->borderColour = "Red";

    addChild<TestNamed> (*container, 70000, [] (TestNamed& module)
    {
        module.componentID = 3;
        module.name = "Mixer <1>";
        module.x = -20;
        module.width = 5000;                       // taken from a file without limits
        module.componentColour = "No\"Colour&";    // not in the colour table: kept, escaped
        module.fontSize = 16;
        module.modelOverride = "M&M";
    });
    // This name differs only in case from the first module's, so the registry treats the two as
    // one key and appends "-1" when the twin is added.
    auto* twin = addChild<TestNamed> (*container, 70001, [] (TestNamed& t)
    {
        t.name = "mixer <1>";                      // made unique in the container
        t.displayOrder = 4;
    });
    addChild<TestDragable> (*container, 70010, [] (TestDragable& label)
    {
        label.hasDynamicNames = true;
        // The empty second entry is left out of the output (no DYN_NAME_1), while the others keep
        // their index in the attribute name.
        label.dynamicDisplayNames = { "In 1", "", "A&B \"q\"", "<x>" };
        label.perOutput = true;
        label.verticalDirection = true;
        label.multiYOffset = -12;
        label.dynamicMaxOffset = 3;
        label.dynamicInputLabel = true;
    });

    container->editingAttributes = std::make_unique<XContainerEditingAttributes>();
    container->editingAttributes->objectID = 231001;
    container->editingAttributes->x = 5;
    container->editingAttributes->scale = 0.5;

    EXPECT_EQ (twin->name, "mixer <1>-1");

    const auto first = testFile ("first.xml");
    const auto firstText = writeDocument (*container, first);
    ASSERT_TRUE (xmllintAccepts (first));
    EXPECT_TRUE (firstText.contains ("COMP_COLOR=\"No&quot;Colour&amp;\""));
    EXPECT_TRUE (firstText.contains ("CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\" NAME=\"Page &amp; &quot;1&quot;\""));
    EXPECT_TRUE (firstText.contains ("DYN_NAME_0=\"In 1\" DYN_NAME_2=\"A&amp;B &quot;q&quot;\" DYN_NAME_3=\"&lt;x&gt;\""));
    EXPECT_FALSE (firstText.contains ("DYN_NAME_1="));

    auto root = juce::parseXML (first);
    ASSERT_NE (root, nullptr);
    // The reread container starts at 0 by 0, so a width of 800 afterwards can only come from the
    // file.
    auto reread = makeContainer (0, 0);
    LogCapture log;
    ASSERT_TRUE (reread->XloadXML (root->getChildByName ("TEST_CONTAINER")));
    // The unknown colour name is logged while loading but kept as it was, which lets the second
    // write match the first.
    EXPECT_TRUE (log.lines().contains ("XSizableComponent::XloadXMLAttribute: Unknown colour name in COMP_COLOR: No\"Colour&"));
    ASSERT_EQ (reread->children.size(), 3);
    // Each child was added while the container was still loading, and loading is over once
    // XloadXML returns.
    EXPECT_EQ (reread->loadingWhenAdded, juce::Array<bool> ({ true, true, true }));
    EXPECT_FALSE (reread->XisLoading());
    EXPECT_EQ (reread->containerWidth, 800);
    ASSERT_NE (reread->editingAttributes, nullptr);
    EXPECT_EQ (reread->editingAttributes->scale, 0.5);

    auto* readLabel = dynamic_cast<XDragableComponent*> (reread->children[2]);
    ASSERT_NE (readLabel, nullptr);
    // The four written names come back in a list of 257 entries.
    EXPECT_EQ (readLabel->dynamicDisplayNames.size(), 257);
    EXPECT_EQ (readLabel->dynamicDisplayNames[2], "A&B \"q\"");
    EXPECT_TRUE (readLabel->verticalDirection);
    EXPECT_EQ (readLabel->multiYOffset, -12);

    const auto second = testFile ("second.xml");
    // Writing the reread container must give exactly the first text, so every attribute read is
    // written back in the same order and with the same escaping.
    EXPECT_EQ (writeDocument (*reread, second), firstText);
}

TEST_F (SizableNamedTest, AttributesAbsentOrUnusual)
{
    // Missing geometry and name do not keep their initialised values (width 10, name "Name") but
    // are reset to 0 and empty, and the missing colours take their slot defaults.
    auto element = juce::parseXML ("<C DEF_ID=\"70000\" F_SIZE=\"15\" TEXT_COLOR=\"LIME\"/>");
    TestNamed component;
    component.objectID = 70000;
    component.XobjectInitialize();
    EXPECT_EQ (component.name, "Name");
    EXPECT_EQ (component.width, 10);
    ASSERT_TRUE (component.XloadXML (element.get()));
    EXPECT_EQ (component.width, 0);
    EXPECT_EQ (component.height, 0);
    EXPECT_EQ (component.name, "");
    EXPECT_EQ (component.componentColour, "black");
    EXPECT_EQ (component.XgetTextColourARGB(), 0xFF00FF00u);

    const auto file = testFile ("attrs.txt");
    // Attributes are written in a fixed order, with the defaulted colours spelt out and the
    // upper-case text colour kept as read.
    EXPECT_EQ (writeToText (file, [&] (juce::FileOutputStream* s) { return component.XupdateXMLAttribute (s, false, false); }),
               " DEF_ID=\"70000\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"LIME\"");

    // A colour outside the table is drawn in the default colour of its slot.
    component.componentColour = "javascript:alert(1)";
    EXPECT_FALSE (XSizableComponent::XisColourName (component.componentColour));
    // The border getter still returns its own slot default, unaffected by the bad component
    // colour.
    EXPECT_EQ (component.XgetComponentColourARGB(), 0xFF000000u);
    EXPECT_EQ (component.XgetBorderColourARGB(), 0xFF2F4F4Fu);

    TestNamed fresh;
    EXPECT_EQ (fresh.name, "");   // empty until initialised
}

// A broken file's position and size past any sheet are held to the largest coordinate, so that
// the drawing export's sums stay in range.
TEST_F (SizableNamedTest, PositionsAndSizesFromAFileAreHeldToTheLargestCoordinate)
{
    // Both position minimums and the maximum width lie far beyond the limit; the negative height
    // is within it and passes unchanged.
    auto element = juce::parseXML ("<C DEF_ID=\"70000\" X=\"-2147483648\" Y=\"-2147483648\" WIDTH=\"2147483647\" HEIGHT=\"-5\"/>");
    TestNamed component;
    component.objectID = 70000;
    component.XobjectInitialize();
    LogCapture log;
    ASSERT_TRUE (component.XloadXML (element.get()));
    EXPECT_EQ (component.x, -16777216);
    EXPECT_EQ (component.y, -16777216);
    EXPECT_EQ (component.width, 16777216);
    EXPECT_EQ (component.height, -5);
    EXPECT_TRUE (log.lines().contains ("XSizableComponent::XloadXMLAttribute: X -2147483648 held to -16777216"));

    juce::Point<int> origin (0, 0);
    juce::uint32 handle = 1;
    // The DXF export runs on the held values and prints the limit.
    const auto dxf = writeToText (testFile ("far.dxf"), [&] (juce::FileOutputStream* s)
                                  { return component.XprintDXFAttribute (s, &origin, nullptr, handle, 0); });
    EXPECT_TRUE (dxf.contains ("16777216"));
}

TEST_F (SizableNamedTest, GeometryEditsAreCutFittedAndLimited)
{
    auto container = makeContainer (100, 4000);
    auto* component = addChild<TestNamed> (*container, 70000);

    struct Case { int property; int startX; int startWidth; int value; bool accepted; int expectX; int expectWidth; };
    // Property 3 moves x and property 5 sets width, as the expected results show. Values are cut
    // down to tens (25 gives 20). A position pushing the right edge past 100 is moved back to 100
    // - 30 = 70 (for 95 and 105). Positions 115 and -15 are refused, while -5 becomes 0. A width
    // of 0 is raised to 10, 80 at x 50 is fitted to 50, and 101 is held to 100.
    const Case cases[] = {
        { 3, 0, 30, 25, true, 20, 30 },
        { 3, 0, 30, 95, true, 70, 30 },
        { 3, 0, 30, 105, true, 70, 30 },
        { 3, 0, 30, 115, false, 0, 30 },
        { 3, 40, 30, -5, true, 0, 30 },
        { 3, 40, 30, -15, false, 40, 30 },
        { 5, 0, 30, 0, true, 0, 10 },
        { 5, 50, 30, 80, true, 50, 50 },
        { 5, 0, 30, 101, true, 0, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " " + juce::String (c.value));
        component->x = c.startX;
        component->width = c.startWidth;
        // Both flags are cleared so each case shows whether acceptance marked the container
        // modified.
        component->modified = container->modified = false;
        juce::var value (c.value);
        EXPECT_EQ (component->XupdatePropertyAttributes ((VelmarPropertyID) c.property, value), c.accepted);
        EXPECT_EQ (component->x, c.expectX);
        EXPECT_EQ (component->width, c.expectWidth);
        EXPECT_EQ (container->modified, c.accepted);
    }

    // Width in a wide container: limited to 3000; wider than the container refused.
    auto wide = makeContainer (4000, 4000);
    auto* wideComponent = addChild<TestNamed> (*wide, 70000);
    wideComponent->x = 0;
    // The height is given as the text "25", is still accepted, and is cut to 20.
    juce::var w3500 (3500), w5000 (5000), h25 ("25");
    EXPECT_TRUE (wideComponent->XupdatePropertyAttributes (VELMAR_PROP_WIDTH, w3500));
    EXPECT_EQ (wideComponent->width, 3000);
    EXPECT_FALSE (wideComponent->XupdatePropertyAttributes (VELMAR_PROP_WIDTH, w5000));
    EXPECT_TRUE (wideComponent->XupdatePropertyAttributes (VELMAR_PROP_HEIGHT, h25));
    EXPECT_EQ (wideComponent->height, 20);

    // Without a container every geometry edit is refused.
    TestNamed loose;
    loose.XobjectInitialize();
    EXPECT_FALSE (loose.XupdatePropertyAttributes (VELMAR_PROP_X, h25));
}

TEST_F (SizableNamedTest, ColourAndFontEdits)
{
    auto container = makeContainer();
    auto* component = addChild<TestNamed> (*container, 70000);

    // DEFAULT is not a colour name but restores each slot's default: darkslategrey for the border,
    // black for the component.
    juce::var fallback ("DEFAULT"), red ("Red"), font (15);
    component->borderColour = "Red";
    EXPECT_TRUE (component->XupdatePropertyAttributes (VELMAR_PROP_BORDER_COLOR, fallback));
    EXPECT_EQ (component->borderColour, "darkslategrey");
    EXPECT_TRUE (component->XupdatePropertyAttributes (VELMAR_PROP_OBJECT_COLOR, fallback));
    EXPECT_EQ (component->componentColour, "black");
    EXPECT_TRUE (component->XupdatePropertyAttributes (VELMAR_PROP_TEXT_COLOR, red));
    EXPECT_EQ (component->textColour, "Red");

    component->modified = container->modified = false;
    EXPECT_TRUE (component->XupdatePropertyAttributes (VELMAR_PROP_FONT_SIZE, font));   // unchanged, still modifies
    EXPECT_TRUE (container->modified);

    XPropertyDataList editable, locked;
    // Slot 1 carries the name and slot 22 the font size; slots 1 and 3 turn read-only once
    // nonEditable is set.
    component->XloadPropertyAttributes (editable, true, true);
    EXPECT_FALSE (editable.slots[3].readOnly);
    EXPECT_FALSE (editable.slots[1].readOnly);
    EXPECT_EQ (editable.slots[1].value.toString(), "Name");
    EXPECT_EQ ((int) editable.slots[22].value, 15);
    component->nonEditable = true;
    component->XloadPropertyAttributes (locked, true, true);
    EXPECT_TRUE (locked.slots[3].readOnly);
    EXPECT_TRUE (locked.slots[1].readOnly);
}

TEST_F (SizableNamedTest, RenamingRefusalsLeaveTheRegistryAsItWas)
{
    // The scripted prompt records every message box shown, so refusals that tell the user can be
    // checked.
    XScriptedUserPrompt prompt;
    auto container = makeContainer();
    auto* first = addChild<TestNamed> (*container, 70000);
    auto* second = addChild<TestNamed> (*container, 70001);
    ASSERT_EQ (first->name, "Name");
    ASSERT_EQ (second->name, "Name-1");
    auto& names = container->nameRegistry->names;
    const auto keyOf = [] (const char* n) { return XUniqueName::XgenerateNameKey (n); };

    const juce::String title = XLabelText::get (341), ok = XLabelText::get (79), cancel = XLabelText::get (80);

    struct Case { const char* newName; bool accepted; juce::String expectedLog; int messageRow; };
    // "NAME" clashes with the first component's key and "name-1" with the second's own, so both
    // are refused with a log line and message 155. The empty name shows message 90 without
    // logging, the exact current name is refused silently, and "Input" is taken.
    const Case cases[] = {
        { "NAME", false, "XNamedComponent::XreplaceName: Cannot use name :NAME in container", 155 },
        { "name-1", false, "XNamedComponent::XreplaceName: Cannot use name :name-1 in container", 155 },
        { "", false, "", 90 },
        { "Name-1", false, "", -1 },   // its own name: nothing to do
        { "Input", true, "", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.newName);
        prompt.shown.clear();
        LogCapture log;
        juce::var value (c.newName);
        EXPECT_EQ (second->XupdatePropertyAttributes (VELMAR_PROP_NAME, value), c.accepted);
        // Logs are compared as lists, so an empty expectation means no line at all.
        EXPECT_EQ (toLines (log.lines()), toLines (c.expectedLog.isEmpty() ? juce::StringArray() : juce::StringArray (c.expectedLog)));
        if (c.messageRow >= 0)
            EXPECT_EQ (shownBoxes (prompt), Lines { (juce::String ((int) XUserPrompt::XICON_WARNING) + "|" + title + "|"
                                                     + XLiteral::get (c.messageRow) + "|" + ok + "|" + cancel).toStdString() });
        else
            EXPECT_TRUE (prompt.shown.empty());
    }
    EXPECT_EQ (second->name, "Input");
    // After the rename the registry holds the new key in place of the old one and still has
    // exactly two entries.
    EXPECT_TRUE (names.contains (keyOf ("input")));
    EXPECT_FALSE (names.contains (keyOf ("Name-1")));
    EXPECT_EQ (names.size(), 2);

    // The current name missing from the registry: refused, and the new name is not left behind.
    names.remove (keyOf ("Input"));
    {
        LogCapture log;
        EXPECT_FALSE (second->XreplaceName ("Output"));
        EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XNamedComponent::XreplaceName: Cannot release name :Input in container")));
    }
    EXPECT_EQ (second->name, "Input");
    EXPECT_FALSE (names.contains (keyOf ("Output")));

    // A container without registry takes any name; no container at all refuses.
    container->nameRegistry.reset();
    EXPECT_TRUE (first->XreplaceName ("Input"));
    TestNamed loose;
    loose.XobjectInitialize();
    LogCapture log;
    EXPECT_FALSE (loose.XreplaceName ("X"));
    EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XNamedComponent::XreplaceName: Error container is null")));
}

// Cloning into a target of another class copies the fields that class shares and logs one line for
// each level of the source that the target lacks, from XComponent upward.
TEST_F (SizableNamedTest, ClonesCopyWhatBothSidesHave)
{
    TestNamed source;
    source.objectID = 70000;
    source.XobjectInitialize();
    source.name = "Src";
    source.x = 40;
    source.componentID = 6;
    source.pasteMask = 0x2;

    {
        TestSizable target;
        target.XobjectInitialize();
        LogCapture log;
        // TestSizable lacks only the named level, so x and pasteMask arrive and a single line is
        // logged.
        source.XobjectClone (&target, true);
        EXPECT_EQ (target.x, 40);
        EXPECT_EQ (target.pasteMask, 0x2u);
        EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XNamedComponent::XobjectClone: Invalid object type!")));
    }
    {
        XBaseObject target;
        LogCapture log;
        source.XobjectClone (&target, true);
        EXPECT_EQ (target.componentID, 6);
        EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ({ "XComponent::XobjectClone: Invalid object type!",
                                                     "XSizableComponent::XobjectClone: Invalid object type!",
                                                     "XNamedComponent::XobjectClone: Invalid object type!" })));
    }
    {
        TestNamed target;
        target.XobjectInitialize();
        // With false as the last argument, the name is still copied.
        source.XobjectClone (&target, false);
        EXPECT_EQ (target.name, "Src");
    }
}

} // namespace xsizablenamedtest
