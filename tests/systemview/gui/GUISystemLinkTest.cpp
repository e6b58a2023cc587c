#include "systemview/gui/SystemGUITestSupport.h"
#include <typeindex>

namespace guisystemlinktest
{

using namespace systemguitest;

namespace
{
    using LinkFixture = SystemCanvasFixture;

    juce::Colour strokeOf (const XGUILink& link)
    {
        return link.getStrokeFill().colour;
    }

    // Sets the cable texts the label and colour come from and tells the GUI cable.
    void setTexts (XSystemLink& cable, const juce::String& type, const juce::String& id, const juce::String& colour = {})
    {
        cable.cableType = type;
        cable.cableID = id;
        cable.cableColour = colour;
        cable.sendChangeMessage();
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

// The cable colour name: empty gives the kind's colour, a framework colour name that colour,
// an unknown name the kind's colour with one log line per name (the name stays in the model).
TEST_F (LinkFixture, GUISystemLinkColourFromTheCableColourName)
{
    auto& a = addSystemBlock (C_audio, 0, 1, 0, 0);
    auto& b = addSystemBlock (C_audio, 1, 0, 300, 40);
    auto& c = addSystemBlock (C_networkLogic, 0, 1, 0, 200);
    auto& d = addSystemBlock (C_networkLogic, 1, 0, 300, 240);
    auto* audio = cable (a, 0, b, 0);
    auto* network = cable (c, 0, d, 0);
    makeEditor();

    struct Row
    {
        XSystemLink* cable;
        const char* colourName;
        juce::Colour expected;
        int newLogLines;
    };
    const Row rows[] =
    {
        { audio, "", XGUIConstant::C_systemLinkColour, 0 },
        { audio, "red", juce::Colours::red, 0 },
        { audio, "Lime", juce::Colours::lime, 0 },
        { audio, "no such colour", XGUIConstant::C_systemLinkColour, 1 },
        { audio, "no such colour", XGUIConstant::C_systemLinkColour, 0 },
        { audio, "blue", juce::Colours::blue, 0 },
        { audio, "#ff0000", XGUIConstant::C_systemLinkColour, 1 },
        { network, "", XGUIConstant::C_networkLinkColour, 0 },
        { network, "Magenta", juce::Colours::magenta, 0 },
        { network, "heliotrope-ish", XGUIConstant::C_networkLinkColour, 1 },
    };
    for (const auto& row : rows)
    {
        auto* gui = guiOf (row.cable);
        ASSERT_NE (gui, nullptr);
        // Another colour first, so that the wait below sees this row's refresh.
        setTexts (*row.cable, {}, {}, "yellow");
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui->lineColour == juce::Colours::yellow; }, 5000));
        LogCapture log;
        setTexts (*row.cable, {}, {}, row.colourName);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui->lineColour == row.expected; }, 5000)) << row.colourName;
        EXPECT_EQ (strokeOf (*gui), row.expected) << row.colourName;
        EXPECT_EQ (row.cable->cableColour, juce::String (row.colourName)) << "the name is kept";
        EXPECT_EQ (countLines (log.lines(), "Unknown cable colour"), row.newLogLines) << row.colourName;
    }
}

// The label text follows the cable's type and ID after each edit; its width is 5 per UTF-8
// byte + 8 (10 ASCII characters: 58) and its height 9; empty texts leave no label.
TEST_F (LinkFixture, GUISystemLinkLabelTextFollowsTheModel)
{
    auto& a = addSystemBlock (C_audio, 0, 1, 0, 0);
    auto& b = addSystemBlock (C_audio, 1, 0, 300, 40);
    auto* model = cable (a, 0, b, 0);
    model->cableType = "CAT6";
    model->cableID = "12";
    makeEditor();
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);
    // Built with the editor: the label is there from the start.
    ASSERT_NE (gui->label, nullptr);
    EXPECT_EQ (gui->label->getText(), "CAT6 ID:12");
    EXPECT_EQ (gui->label->getWidth(), 58);

    struct Row
    {
        const char* type;
        const char* id;
        const char* text;
    };
    const Row rows[] =
    {
        { "", "", "" },
        { "CAT6", "", "CAT6" },
        { "", "12", "ID:12" },
        { "Kab\xc3\xbc", "\xc3\xa9", "Kab\xc3\xbc ID:\xc3\xa9" },
        { "", "", "" },
        { "CAT6", "12", "CAT6 ID:12" },
    };
    for (const auto& row : rows)
    {
        const auto text = juce::String::fromUTF8 (row.text);
        setTexts (*model, juce::String::fromUTF8 (row.type), juce::String::fromUTF8 (row.id));
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui->labelText == text; }, 5000)) << row.text;
        if (text.isEmpty())
        {
            EXPECT_EQ (gui->label, nullptr);
            EXPECT_TRUE (labelsOnSurface().isEmpty());
            continue;
        }
        ASSERT_NE (gui->label, nullptr) << row.text;
        EXPECT_EQ (gui->label->getText(), text);
        EXPECT_EQ (gui->label->getWidth(), 5 * (int) strlen (row.text) + 8) << row.text;
        EXPECT_EQ (gui->label->getHeight(), 9);
        EXPECT_EQ (labelsOnSurface(), juce::Array<juce::Label*> { gui->label.get() });
    }
}

// The label is appended to the editor's surface, yellow with a left border of 4, beside the
// start: right of it while the cable leaves to the right (or has no corner), left of it when
// the first corner lies at or left of the start, never left of 0.
TEST_F (LinkFixture, GUISystemLinkLabelPlacement)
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

    setTexts (*model, "CAT6", "12");
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui->label != nullptr; }, 5000));
    EXPECT_EQ (gui->label->getParentComponent(), surface);
    // Appended: above every other child but the always-on-top cables.
    const int labelIndex = surface->getIndexOfChildComponent (gui->label.get());
    for (int i = labelIndex + 1; i < surface->getNumChildComponents(); ++i)
        EXPECT_TRUE (surface->getChildComponent (i)->isAlwaysOnTop()) << i;
    EXPECT_LT (surface->getIndexOfChildComponent (blockOf (a)), labelIndex);
    EXPECT_TRUE (gui->label->isVisible());
    EXPECT_EQ (gui->label->findColour (juce::Label::backgroundColourId), juce::Colours::yellow);
    EXPECT_EQ (gui->label->findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (gui->label->getBorderSize(), juce::BorderSize<int> (0, 4, 0, 0));
    EXPECT_EQ (gui->label->getJustificationType(), juce::Justification (juce::Justification::left));

    const int savedCorners = gui->cornerCount;
    const int start = gui->startX;
    const juce::String wide = juce::String::repeatedString ("W", 40);   // 208 wide, more than the room left
    ASSERT_LT (start - 3 - 208, 0);
    struct Row
    {
        const char* what;
        int corners;
        int firstCornerOffset;
        juce::String text;
        int expectedX;
    };
    const Row rows[] =
    {
        { "leaves right", savedCorners, 40, "CAT6 ID:12", start + 3 },
        { "no corner", 0, -40, "CAT6 ID:12", start + 3 },
        { "corner at the start", savedCorners, 0, "CAT6 ID:12", start - 58 - 3 },
        { "corner left", savedCorners, -40, "CAT6 ID:12", start - 58 - 3 },
        { "wide, left", savedCorners, -40, wide, 0 },
        { "wide, right", savedCorners, 40, wide, start + 3 },
    };
    for (const auto& row : rows)
    {
        gui->cornerCount = row.corners;
        gui->cornerX[0] = start + row.firstCornerOffset;
        gui->labelText = row.text;
        gui->XupdatePathPosition();
        const int width = 5 * row.text.length() + 8;
        EXPECT_EQ (gui->label->getBounds(), juce::Rectangle<int> (row.expectedX, gui->startY, width, 9)) << row.what;
    }
    gui->cornerCount = savedCorners;

    // Both texts gone: the label leaves the surface.
    juce::Component::SafePointer<juce::Label> old (gui->label.get());
    setTexts (*model, {}, {});
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui->label == nullptr; }, 5000));
    EXPECT_EQ (old, nullptr);
    EXPECT_TRUE (labelsOnSurface().isEmpty());
}

// The label goes with the cable.
TEST_F (LinkFixture, GUISystemLinkLabelLeavesTheSurfaceWithItsCable)
{
    auto* model = addCabledBlocks (C_audio);
    model->cableType = "CAT6";
    makeEditor();
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);
    ASSERT_NE (gui->label, nullptr);
    juce::Component::SafePointer<juce::Label> label (gui->label.get());

    gui->XtriggerContainerSelect();
    ASSERT_TRUE (editor->selectedLinks.contains (gui));
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_EQ (guiOf (model), nullptr);
    EXPECT_EQ (label, nullptr);
    EXPECT_TRUE (labelsOnSurface().isEmpty());
}

// On a display that is no editor (which does not show the cable) the cable takes its texts but
// gets no label, and every label update says so.
TEST_F (LinkFixture, GUISystemLinkOnANonEditorLogsAndHasNoLabel)
{
    auto* model = addCabledBlocks (C_audio);
    model->cableType = "CAT6";
    model->cableID = "7";

    LogCapture log;
    XSelectableDisplay display (container.get());
    display.setBounds (0, 0, 600, 400);
    display.XinstantiateContainerGUIComponent();
    // The source pin owns the GUI cable.
    auto* block = dynamic_cast<XGUIConnectivityComponent*> (display.XgetChildComponent (model->sourceCompID));
    ASSERT_NE (block, nullptr);
    ASSERT_EQ (block->outputPins[0]->outputLinks.size(), 1);
    auto* gui = dynamic_cast<XGUISystemLink*> (block->outputPins[0]->outputLinks[0]);
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->model, model);
    gui->XobtainDataFromModel();
    EXPECT_EQ (gui->labelText, "CAT6 ID:7");
    EXPECT_EQ (gui->label, nullptr);

    const juce::String line ("XGUISystemLink->xupdateCableLabel : Null container to show label");
    const int first = countLines (log.lines(), line);
    gui->XupdatePathPosition();
    gui->xupdateCableLabel();
    EXPECT_EQ (countLines (log.lines(), line), first + 2);
    EXPECT_EQ (gui->label, nullptr);
    for (auto* child : display.getChildren())
        EXPECT_EQ (dynamic_cast<juce::Label*> (child), nullptr);
}

// Selected as a whole: orange and 4 wide. A corner left unselected keeps the line colour at 1
// while the handles show; deselecting clears every corner.
TEST_F (LinkFixture, GUISystemLinkSelectionStrokes)
{
    auto* model = addCabledBlocks (C_audio);
    model->cableColour = "green";
    makeEditor();
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);
    ASSERT_EQ (gui->lineColour, juce::Colours::green);

    // Three corners, one of them not selected.
    gui->cornerCount = 3;
    for (int i = 0; i < XGUILink::C_maxCorners; ++i)
        gui->cornerSelected[i] = i != 1;
    gui->XsetSelectState (true);
    EXPECT_TRUE (gui->selected);
    EXPECT_FALSE (gui->wholeSelected);
    EXPECT_EQ (strokeOf (*gui), juce::Colours::green);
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
    EXPECT_EQ (strokeOf (*gui), juce::Colours::green);
    EXPECT_EQ (gui->getStrokeType().getStrokeThickness(), 1.0f);
}

// A loop shown: red and 4 wide; cleared: the line colour at 1, also when the cable is selected.
TEST_F (LinkFixture, GUISystemLinkLoopStrokes)
{
    auto* model = addCabledBlocks (C_networkControl);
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

// A cable already in the model when the editor is built (a loaded project) runs from its
// source pin to its destination pin, routed on the grid, its label right beside the start.
TEST_F (LinkFixture, GUISystemLinkCableInTheModelBeforeTheEditorRunsFromPinToPin)
{
    auto& a = addSystemBlock (C_audio, 0, 1, 100, 0);
    auto& b = addSystemBlock (C_audio, 1, 0, 400, 100);
    auto* model = cable (a, 0, b, 0);
    model->cableType = "CAT6";
    model->cableID = "12";
    makeEditor();
    auto* gui = guiOf (model);
    ASSERT_NE (gui, nullptr);
    int sx = 0, sy = 0, ex = 0, ey = 0;
    ASSERT_TRUE (blockOf (a)->XgetOutputPointContainerPosition (0, sx, sy));
    ASSERT_TRUE (blockOf (b)->XgetInputPointContainerPosition (0, ex, ey));
    const juce::Array<int> ends { sx / 10 * 10, sy / 10 * 10, ex / 10 * 10, ey / 10 * 10 };
    EXPECT_EQ (juce::Array<int> ({ gui->startX, gui->startY, gui->endX, gui->endY }), ends);
    EXPECT_EQ (drawnEnds (*gui), ends);
    EXPECT_EQ (gui->routeKind, 2);
    ASSERT_EQ (gui->cornerCount, 2);
    EXPECT_GT (gui->cornerX[0], gui->startX);
    ASSERT_NE (gui->label, nullptr);
    EXPECT_EQ (gui->label->getBounds(), juce::Rectangle<int> (gui->startX + 3, gui->startY, 58, 9));
}

} // namespace guisystemlinktest
