#include "systemview/gui/SystemGUITestSupport.h"
#include <typeindex>

using namespace systemguitest;

namespace
{
    using LinkFixture = SystemCanvasFixture;

    juce::Colour strokeOf (const XGUILink& link)
    {
        return link.getStrokeFill().colour;
    }

    int countLines (const juce::StringArray& lines, const juce::String& fragment)
    {
        int n = 0;
        for (const auto& line : lines)
            if (line.contains (fragment))
                ++n;
        return n;
    }
}

// Each cable kind gets its GUI cable from the factory, in its kind's default colour.
TEST_F (LinkFixture, GUISystemLinkEveryKindHasItsCableAndDefaultColour)
{
    struct Row
    {
        VelmarIOType type;
        VelmarObjectID guiID;
        bool network;
    };
    const Row rows[] =
    {
        { C_audio, 501202, false }, { C_logic, 501203, false }, { C_control, 501204, false },
        { C_networkAudio, 501205, true }, { C_networkLogic, 501206, true }, { C_networkControl, 501207, true },
        { C_rs232, 501208, false }, { C_rs485, 501209, false }, { C_pot, 501210, false }, { C_ethernet, 501211, false },
    };
    juce::Array<XSystemLink*> cables;
    for (int i = 0; i < (int) std::size (rows); ++i)
    {
        auto& a = addSystemBlock (rows[i].type, 0, 1, 0, i * 100);
        auto& b = addSystemBlock (rows[i].type, 1, 0, 300, i * 100 + 20);
        cables.add (cable (a, 0, b, 0));
        ASSERT_NE (cables.getLast(), nullptr) << rows[i].type;
        EXPECT_EQ (cables.getLast()->guiObjectID, rows[i].guiID);
    }
    makeEditor();
    for (int i = 0; i < (int) std::size (rows); ++i)
    {
        auto* gui = guiOf (cables[i]);
        ASSERT_NE (gui, nullptr) << rows[i].guiID;
        EXPECT_EQ (std::type_index (typeid (*gui)),
                   std::type_index (rows[i].network ? typeid (XGUISystemNetworkLink) : typeid (XGUISystemLink)));
        const auto expected = rows[i].network ? XGUIConstant::C_networkLinkColour : XGUIConstant::C_systemLinkColour;
        EXPECT_EQ (gui->defaultColour, expected) << rows[i].guiID;
        EXPECT_EQ (gui->lineColour, expected) << rows[i].guiID;
        EXPECT_EQ (strokeOf (*gui), expected) << rows[i].guiID;
        EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 1.0f);
        EXPECT_EQ (gui->label, nullptr);
    }
    EXPECT_EQ (XGUIConstant::C_systemLinkColour.getARGB(), 0xFF2020A0u);
    EXPECT_EQ (XGUIConstant::C_networkLinkColour.getARGB(), 0xFF202020u);
}






// Selected as a whole: orange and 4 wide. A corner left unselected keeps the line colour at 1
// while the handles show; deselecting clears every corner.
TEST_F (LinkFixture, GUISystemLinkSelectionStrokes)
{
    auto& a = addSystemBlock (C_audio, 0, 1, 100, 0);
    auto& b = addSystemBlock (C_audio, 1, 0, 400, 100);
    auto* model = cable (a, 0, b, 0);
    makeEditor();
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);
    ASSERT_EQ (gui->lineColour, XGUIConstant::C_systemLinkColour);

    // Three corners, one of them not selected.
    gui->cornerCount = 3;
    for (int i = 0; i < XGUILink::C_maxCorners; ++i)
        gui->cornerSelected[i] = i != 1;
    gui->XsetSelectState (true);
    EXPECT_TRUE (gui->selected);
    EXPECT_FALSE (gui->wholeSelected);
    EXPECT_EQ (strokeOf (*gui), XGUIConstant::C_systemLinkColour);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 1.0f);
    EXPECT_NE (gui->cornerThumbs[0], nullptr);

    gui->XsetSelectState (false);
    for (int i = 0; i < XGUILink::C_maxCorners; ++i)
        EXPECT_FALSE (gui->cornerSelected[i]) << i;
    EXPECT_EQ (gui->cornerThumbs[0], nullptr);

    // Through the editor: the whole cable.
    gui->XtriggerContainerSelect();
    ASSERT_TRUE (editor->selectedLinks.contains (gui));
    EXPECT_TRUE (gui->wholeSelected);
    EXPECT_EQ (strokeOf (*gui), XGUIConstant::C_highlightedLinkColour);
    EXPECT_EQ (XGUIConstant::C_highlightedLinkColour, juce::Colours::orange);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 4.0f);

    // Selecting again changes nothing; deselecting restores the line.
    gui->XsetSelectState (true);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 4.0f);
    editor->xdeSelectAll();
    gui->XsetSelectState (false);
    EXPECT_FALSE (gui->wholeSelected);
    EXPECT_EQ (strokeOf (*gui), XGUIConstant::C_systemLinkColour);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 1.0f);
}

// A loop shown: red and 4 wide; cleared: the line colour at 1, also when the cable is selected.
TEST_F (LinkFixture, GUISystemLinkLoopStrokes)
{
    auto& a = addSystemBlock (C_networkControl, 0, 1, 100, 0);
    auto& b = addSystemBlock (C_networkControl, 1, 0, 400, 100);
    auto* model = cable (a, 0, b, 0);
    makeEditor();
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);

    for (bool selectedFirst : { false, true })
    {
        if (selectedFirst)
            gui->XtriggerContainerSelect();
        gui->XshowLinkLoop (true);
        EXPECT_EQ (strokeOf (*gui), juce::Colours::red) << selectedFirst;
        EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 4.0f);
        gui->XshowLinkLoop (false);
        EXPECT_EQ (strokeOf (*gui), XGUIConstant::C_networkLinkColour) << selectedFirst;
        EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 1.0f);
    }
}

// The canvas's loop search (the one a refused drop runs) lights the cables of the path found.
TEST_F (LinkFixture, GUISystemLinkLoopShownByTheCanvasSearch)
{
    auto& a = addSystemBlock (C_audio, 1, 1, 100, 0);
    auto& b = addSystemBlock (C_audio, 1, 1, 400, 100);
    auto* forward = cable (a, 0, b, 0);
    makeEditor();
    auto* gui = guiOf (forward);
    ASSERT_NE (gui, nullptr);
    auto* pin = blockOf (a)->outputPins[0];
    // False: a path to the target was found.
    ASSERT_FALSE (pin->XhighlightLinkLoop (blockOf (b), true, 77));
    EXPECT_EQ (strokeOf (*gui), juce::Colours::red);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 4.0f);
    pin->XhighlightLinkLoop (blockOf (b), false, 78);
    EXPECT_EQ (strokeOf (*gui), XGUIConstant::C_systemLinkColour);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 1.0f);
}

// The label mechanics: made on the editor's surface right of the start, 5 per UTF-8 byte + 8
// wide and 9 high; left of the start when the first corner lies at or left of it, never left
// of 0; gone with an empty text; never made on a display that is no editor, which is logged
// at every update.
TEST_F (LinkFixture, GUISystemLinkLabelPlacementOnTheSurface)
{
    auto& a = addSystemBlock (C_audio, 0, 1, 100, 0);
    auto& b = addSystemBlock (C_audio, 1, 0, 400, 100);
    makeEditor();
    // Made while the editor shows the blocks: routed at once.
    auto* model = cable (a, 0, b, 0);
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);
    ASSERT_GT (gui->cornerCount, 0);
    ASSERT_GT (gui->cornerX[0], gui->startX);
    EXPECT_EQ (gui->label, nullptr);
    auto* surface = editor->XgetSurfaceComponent();

    gui->labelText = "CAT6 ID:12";
    gui->xupdateCableLabel();
    ASSERT_NE (gui->label, nullptr);
    EXPECT_EQ (gui->label->getText(), "CAT6 ID:12");
    EXPECT_EQ (gui->label->getBounds(), juce::Rectangle<int> (gui->startX + 3, gui->startY, 58, 9));
    EXPECT_EQ (gui->label->getParentComponent(), surface);
    // Appended: above every other child but the always-on-top cables.
    const int labelIndex = surface->getIndexOfChildComponent (gui->label.get());
    for (int i = labelIndex + 1; i < surface->getNumChildComponents(); ++i)
        EXPECT_TRUE (surface->getChildComponent (i)->isAlwaysOnTop()) << i;
    EXPECT_LT (surface->getIndexOfChildComponent (blockOf (a)), labelIndex);
    EXPECT_TRUE (gui->label->isVisible());
    EXPECT_EQ (gui->label->findColour (juce::Label::backgroundColourId), juce::Colours::yellow);
    EXPECT_EQ (gui->label->getBorderSize(), juce::BorderSize<int> (0, 4, 0, 0));
    EXPECT_EQ (gui->label->getJustificationType(), juce::Justification (juce::Justification::left));

    // Two-byte characters: 5 more per extra byte.
    gui->labelText = juce::String::fromUTF8 ("Kab\xc3\xbc ID:\xc3\xa9");
    gui->xupdateCableLabel();
    EXPECT_EQ (gui->label->getWidth(), 5 * 11 + 8);

    // The first corner at the start's x, then left of it: the label stands left of the start.
    gui->labelText = "CAT6 ID:12";
    for (int offset : { 0, -40 })
    {
        gui->cornerX[0] = gui->startX + offset;
        gui->XupdatePathPosition();
        EXPECT_EQ (gui->label->getBounds(), juce::Rectangle<int> (gui->startX - 61, gui->startY, 58, 9)) << offset;
    }
    // Wider than the room left of the start: at 0.
    gui->labelText = juce::String::repeatedString ("W", 40);
    gui->xupdateCableLabel();
    ASSERT_LT (gui->startX - 3 - 208, 0);
    EXPECT_EQ (gui->label->getBounds(), juce::Rectangle<int> (0, gui->startY, 208, 9));

    // No text: the label leaves the surface.
    juce::Component::SafePointer<juce::Label> old (gui->label.get());
    gui->labelText = {};
    gui->xupdateCableLabel();
    EXPECT_EQ (gui->label, nullptr);
    EXPECT_EQ (old, nullptr);
    for (auto* child : surface->getChildren())
        EXPECT_EQ (dynamic_cast<juce::Label*> (child), nullptr);
}

TEST_F (LinkFixture, GUISystemLinkLabelNeverMadeOffAnEditor)
{
    auto& a = addSystemBlock (C_audio, 0, 1, 100, 0);
    auto& b = addSystemBlock (C_audio, 1, 0, 400, 100);
    auto* model = cable (a, 0, b, 0);
    XSelectableDisplay display (container.get());
    display.setBounds (0, 0, 600, 400);
    display.XinstantiateContainerGUIComponent();
    // The source pin owns the GUI cable; a display that is no editor does not show it.
    auto* block = dynamic_cast<XGUIConnectivityComponent*> (display.XgetChildComponent (a.componentID));
    ASSERT_NE (block, nullptr);
    ASSERT_EQ (block->outputPins[0]->outputLinks.size(), 1);
    auto* gui = dynamic_cast<XGUISystemLink*> (block->outputPins[0]->outputLinks[0]);
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->model, model);

    LogCapture log;
    gui->labelText = "CAT6";
    gui->XupdatePathPosition();
    gui->xupdateCableLabel();
    const juce::String line ("XGUISystemLink->xupdateCableLabel : Null container to show label");
    EXPECT_EQ (countLines (log.lines(), line), 2);
    EXPECT_EQ (gui->label, nullptr);
    for (auto* child : display.getChildren())
        EXPECT_EQ (dynamic_cast<juce::Label*> (child), nullptr);
}
