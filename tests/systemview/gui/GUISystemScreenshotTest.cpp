#include "systemview/gui/SystemGUITestSupport.h"
#include "systemview/XGUISystemComponent.h"
#include "systemview/XSystemComponent.h"
#include "definitions/XSimpleDefinitions.h"
#include "support/TestEnvironment.h"
#include "support/XSystemViewFixture.h"

namespace guisystemscreenshottest
{

using namespace systemguitest;

namespace
{
    using GUISystemScreenshotTest = SystemCanvasFixture;

    // How far apart two colours are (sum of the channel differences).
    int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
               + std::abs (a.getBlue() - b.getBlue());
    }

    // The closest any pixel of a small area comes to a colour.
    int closest (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int best = 1000;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmin (best, distance (image.getPixelAt (x, y), colour));
        return best;
    }

    // How close a line of a colour comes to a small area: a one-unit line on whole coordinates
    // covers two pixels by half, so half the colour over the background counts as well.
    int closestLine (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, juce::Colour background)
    {
        return juce::jmin (closest (image, area, colour), closest (image, area, background.interpolatedWith (colour, 0.5f)));
    }

    constexpr int C_scale = 4, C_labelWidth = 190, C_cellWidth = 90, C_rowHeight = 50, C_headerHeight = 30;

    juce::Point<int> cellOrigin (int row, int column)
    {
        return { C_labelWidth + column * C_cellWidth + 10, C_headerHeight + row * C_rowHeight + 5 };
    }
}

// Every pin kind by direction (rows) and state (columns: unconnected, connected, selected,
// drop target), four times their size on white; the picture is kept in the test artefacts.
TEST_F (GUISystemScreenshotTest, GUISystemScreenshotOfEveryPinKindByDirectionAndState)
{
    struct Kind
    {
        const char* name;
        VelmarIOType type;
    };
    const Kind kinds[] =
    {
        { "Audio", C_audio }, { "Logic", C_logic }, { "Control", C_control }, { "Net audio", C_networkAudio },
        { "Net logic", C_networkLogic }, { "Net control", C_networkControl }, { "RS232", C_rs232 },
        { "RS485", C_rs485 }, { "Pot", C_pot }, { "Ethernet", C_ethernet },
    };
    const char* directions[] = { "in", "out", "in/out" };
    const char* states[] = { "unconnected", "connected", "selected", "drop" };
    const int rows = (int) std::size (kinds) * 3 + 1;

    juce::Image sheet (juce::Image::RGB, C_labelWidth + 4 * C_cellWidth, C_headerHeight + rows * C_rowHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (14.0f);
    for (int column = 0; column < 4; ++column)
        g.drawText (states[column], C_labelWidth + column * C_cellWidth, 5, C_cellWidth, 20, juce::Justification::centred);

    auto paintCell = [&] (XGUIIO& pin, int row, int column)
    {
        const auto origin = cellOrigin (row, column);
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (origin);
        g.addTransform (juce::AffineTransform::scale ((float) C_scale));
        g.reduceClipRegion (0, 0, pin.width, pin.height);
        pin.paint (g);
    };

    int row = 0;
    for (const auto& kind : kinds)
    {
        for (int direction = 0; direction < 3; ++direction, ++row)
        {
            g.setColour (juce::Colours::black);
            g.drawText (juce::String (kind.name) + " " + directions[direction], 10, C_headerHeight + row * C_rowHeight,
                        C_labelWidth - 10, C_rowHeight, juce::Justification::centredLeft);
            auto point = makePoint (kind.type, direction);
            auto pin = makePin (point.get(), point->guiObjectID);
            ASSERT_NE (pin, nullptr);
            for (int column = 0; column < 4; ++column)
            {
                point->isConnected = column == 1;
                pin->selected = column >= 2;
                pin->dropHighlight = column == 3;
                paintCell (*pin, row, column);
            }
        }
    }
    {
        g.setColour (juce::Colours::black);
        g.drawText ("Plain system point", 10, C_headerHeight + row * C_rowHeight, C_labelWidth - 10, C_rowHeight,
                    juce::Justification::centredLeft);
        std::unique_ptr<XIO> plain (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80002, nullptr, nullptr)));
        auto pin = makePin (plain.get(), plain->guiObjectID);
        ASSERT_NE (pin, nullptr);
        for (int column = 0; column < 4; ++column)
        {
            pin->selected = column >= 2;
            paintCell (*pin, row, column);
        }
    }
    EXPECT_TRUE (testpictures::writeArtefact (sheet, "systemview", "pins.png"));

    // Probes, in sheet pixels: a solid point of the shape, scaled, over white.
    auto probe = [&] (int kindRow, int direction, int column, juce::Point<int> pinPoint)
    {
        const auto origin = cellOrigin (kindRow * 3 + direction, column);
        return sheet.getPixelAt (origin.x + pinPoint.x * C_scale + 2, origin.y + pinPoint.y * C_scale + 2);
    };
    const auto white = juce::Colours::white;
    // Audio input: translucent blue unconnected, opaque connected, the highlight when selected,
    // red as a drop target; its rounded right end leaves white.
    EXPECT_LT (distance (probe (0, 0, 0, { 5, 4 }), white.overlaidWith (XGUIConstant::C_systemIOColour)), 8);
    EXPECT_LT (distance (probe (0, 0, 1, { 5, 4 }), XGUIConstant::C_systemIOConnectedColour), 8);
    EXPECT_LT (distance (probe (0, 0, 2, { 5, 4 }), XGUIConstant::C_highlightedIOColour), 8);
    EXPECT_LT (distance (probe (0, 0, 3, { 5, 4 }), juce::Colours::red), 8);
    EXPECT_EQ (probe (0, 0, 1, { 14, 0 }), white);
    // Network logic output: dark grey triangle pointing left.
    EXPECT_LT (distance (probe (4, 1, 1, { 13, 1 }), XGUIConstant::C_networkIOConnectedColour), 8);
    EXPECT_EQ (probe (4, 1, 1, { 1, 1 }), white);
    // Control in/out: the diamond reaches row 8.
    EXPECT_LT (distance (probe (2, 2, 1, { 7, 8 }), XGUIConstant::C_systemIOConnectedColour), 8);
    // Ethernet: pink bar, right of the icon.
    EXPECT_LT (distance (probe (9, 0, 1, { 13, 8 }), juce::Colours::pink), 8);
    EXPECT_LT (distance (probe (9, 0, 0, { 13, 8 }), white.overlaidWith (XGUIConstant::C_ethernetIOColour)), 8);
    // The plain point: white bar (invisible on white), red when selected.
    const auto plainOrigin = cellOrigin (rows - 1, 2);
    EXPECT_EQ (sheet.getPixelAt (plainOrigin.x + 30, plainOrigin.y + 20), juce::Colours::red);
}

// Two system blocks with pictures on an editor: a plain cable, a labelled one, one selected as
// a whole, one shown as part of a loop, one in a named colour, one with an unknown colour; a
// selected pin and a pin lit as drop target.
TEST_F (GUISystemScreenshotTest, GUISystemScreenshotOfBlocksAndCablesOnAnEditor)
{
    XSystemComponentDefinition mixerDefinition, ampDefinition;
    mixerDefinition.image = "Audio_Symbol_png";
    ampDefinition.image = "Amplifier_Symbol_png";
    auto makeBlock = [&] (XSystemComponentDefinition& definition, const char* name, int x, int y) -> XSystemComponent&
    {
        auto* model = dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (70000, container.get(), nullptr));
        model->definition = &definition;
        model->name = name;
        model->x = x;
        model->y = y;
        model->width = 140;
        model->height = 200;
        return *model;
    };
    auto& mixer = makeBlock (mixerDefinition, "Mixer", 30, 40);
    auto& amp = makeBlock (ampDefinition, "Amplifier", 400, 100);
    const VelmarIOType order[] = { C_audio, C_audio, C_logic, C_control, C_networkAudio, C_ethernet, C_rs232, C_pot };
    for (auto type : order)
    {
        addPoint (mixer, type, VELMAR_IO_OUTPUT);
        addPoint (amp, type, VELMAR_IO_INPUT);
    }
    addPoint (amp, C_rs485, VELMAR_IO_INOUT);
    // Unconnected: a control output to select and a network audio input to light as drop target.
    addPoint (mixer, C_control, VELMAR_IO_OUTPUT);
    addPoint (amp, C_networkAudio, VELMAR_IO_INPUT);
    container->XaddChild (&mixer);
    container->XaddChild (&amp);

    // Cables made while the editor shows the blocks are routed at once.
    auto& edit = makeEditor();
    edit.setBounds (0, 0, 700, 420);
    auto* plain = cable (mixer, 0, amp, 0);
    auto* labelled = cable (mixer, 1, amp, 1);
    auto* selectedCable = cable (mixer, 2, amp, 2);
    auto* loopCable = cable (mixer, 3, amp, 3);
    auto* coloured = cable (mixer, 4, amp, 4);
    auto* unknown = cable (mixer, 5, amp, 5);
    labelled->cableType = "CAT6";
    labelled->cableID = "12";
    coloured->cableColour = "magenta";
    coloured->cableID = "7";
    unknown->cableColour = "no such colour";
    for (auto* model : { plain, labelled, selectedCable, loopCable, coloured, unknown })
    {
        ASSERT_NE (guiOf (model), nullptr);
        model->sendChangeMessage();
    }
    ASSERT_TRUE (XpumpMessageLoopUntil ([&]
    {
        return guiOf (labelled)->label != nullptr && guiOf (coloured)->lineColour == juce::Colours::magenta;
    }, 5000));

    auto* mixerBlock = dynamic_cast<XGUISystemComponent*> (edit.XgetChildComponent (mixer.componentID));
    auto* ampBlock = dynamic_cast<XGUISystemComponent*> (edit.XgetChildComponent (amp.componentID));
    ASSERT_NE (mixerBlock, nullptr);
    ASSERT_NE (ampBlock, nullptr);
    ASSERT_TRUE (mixerBlock->icon.isValid());
    guiOf (selectedCable)->XtriggerContainerSelect();
    guiOf (loopCable)->XshowLinkLoop (true);
    edit.XguiIOMultipleSelectRequestHandler (mixerBlock->outputPins[8]);
    ASSERT_TRUE (mixerBlock->outputPins[8]->selected);
    ASSERT_TRUE (guiOf (selectedCable)->wholeSelected);
    ampBlock->inputPins[9]->dropHighlight = true;
    ampBlock->inputPins[9]->repaint();

    const auto image = edit.createComponentSnapshot (edit.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "systemview", "editor.png"));

    // The label, yellow, right of the labelled cable's start.
    auto* labelledGUI = guiOf (labelled);
    ASSERT_NE (labelledGUI->label, nullptr);
    const auto labelBounds = labelledGUI->label->getBounds();
    EXPECT_EQ (labelBounds.getX(), labelledGUI->startX + 3);
    EXPECT_EQ (image.getPixelAt (labelBounds.getRight() - 2, labelBounds.getY() + 1), juce::Colours::yellow);
    // Its text is dark on the yellow.
    EXPECT_LT (closest (image, labelBounds.withWidth (30).withTrimmedLeft (4), juce::Colours::black), 150);
    // Halfway along each cable: orange (selected), red (loop), magenta, and the default blue for
    // the unknown colour and the plain cable. The path is in the editor's coordinates.
    auto run = [&] (XSystemLink* model)
    {
        const auto& path = guiOf (model)->getPath();
        const auto middle = path.getPointAlongPath (path.getLength() * 0.5f).toInt();
        return juce::Rectangle<int> (middle.x - 1, middle.y - 1, 3, 3);
    };
    const auto background = image.getPixelAt (695, 415);
    EXPECT_LT (closestLine (image, run (selectedCable), juce::Colours::orange, background), 20);
    EXPECT_LT (closestLine (image, run (loopCable), juce::Colours::red, background), 20);
    EXPECT_LT (closestLine (image, run (coloured), juce::Colours::magenta, background), 20);
    EXPECT_LT (closestLine (image, run (unknown), XGUIConstant::C_systemLinkColour, background), 20);
    EXPECT_LT (closestLine (image, run (plain), XGUIConstant::C_systemLinkColour, background), 20);
    // The grey bodies and the selected pin in the highlight colour.
    EXPECT_EQ (image.getPixelAt (mixerBlock->getX() + 5, mixerBlock->getBottom() - 5),
               XGUIConstant::C_systemModuleDefualtBaseColour);
    // The selected control output (ellipse centre) and the network audio input lit as drop target.
    const auto pinAt = mixerBlock->outputPins[8]->getPosition() + mixerBlock->getPosition() + juce::Point<int> (7, 4);
    EXPECT_LT (closest (image, { pinAt.x, pinAt.y, 1, 1 }, XGUIConstant::C_highlightedIOColour), 30);
    const auto dropAt = ampBlock->inputPins[9]->getPosition() + ampBlock->getPosition() + juce::Point<int> (5, 4);
    EXPECT_LT (closest (image, { dropAt.x, dropAt.y, 1, 1 }, juce::Colours::red), 30);
}

// The system view's fixture project written, read back and opened in an editor: every cable
// runs from its source pin to its destination pin, in its colour, with its label beside the
// start; the picture is kept in the test artefacts.
TEST_F (GUISystemScreenshotTest, GUISystemScreenshotOfALoadedProjectInAnEditor)
{
    XSystemViewFixture fixture;
    const auto text = fixture.XwriteProjectFile (XTestEnvironment::home().getChildFile ("system-view.xml"));
    ASSERT_TRUE (text.isNotEmpty());
    auto project = XSystemViewFixture::XreadProject (text);
    ASSERT_NE (project, nullptr);

    XBaseEditor edit (project.get());
    edit.setBounds (0, 0, 1000, 680);
    edit.XinstantiateContainerGUIComponent();

    juce::Array<XGUISystemLink*> cables;
    for (auto* child : edit.getChildren())
        if (auto* cableGUI = dynamic_cast<XGUISystemLink*> (child))
            cables.add (cableGUI);
    ASSERT_EQ (cables.size(), fixture.cables.size());

    const auto image = edit.createComponentSnapshot (edit.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "systemview", "loaded-project.png"));
    const auto background = image.getPixelAt (980, 660);

    for (auto* gui : cables)
    {
        SCOPED_TRACE (gui->labelText.toStdString());
        ASSERT_NE (gui->sourceBlock, nullptr);
        ASSERT_NE (gui->destBlock, nullptr);
        int sx = 0, sy = 0, ex = 0, ey = 0;
        const bool inOut = gui->linkBehavior == VELMAR_LINK_INOUT;
        ASSERT_TRUE (inOut ? gui->sourceBlock->XgetInputPointContainerPosition (gui->sourceIndex, sx, sy)
                           : gui->sourceBlock->XgetOutputPointContainerPosition (gui->sourceIndex, sx, sy));
        ASSERT_TRUE (gui->destBlock->XgetInputPointContainerPosition (gui->destIndex, ex, ey));
        const juce::Array<int> ends { sx / 10 * 10, sy / 10 * 10, ex / 10 * 10, ey / 10 * 10 };
        EXPECT_EQ (juce::Array<int> ({ gui->startX, gui->startY, gui->endX, gui->endY }), ends);
        EXPECT_EQ (drawnEnds (*gui), ends);

        // The label at the start's height, right of it when the cable leaves to the right.
        ASSERT_NE (gui->label, nullptr);
        const auto label = gui->label->getBounds();
        EXPECT_EQ (label.getY(), gui->startY);
        const bool right = gui->cornerCount == 0 || gui->cornerX[0] > gui->startX;
        EXPECT_EQ (label.getX(), right ? gui->startX + 3 : juce::jmax (0, gui->startX - label.getWidth() - 3));

        // Its last run, just before the destination pin, in the cable's colour.
        const juce::Rectangle<int> lastRun (gui->endX - 25, gui->endY - 1, 10, 3);
        EXPECT_LT (closestLine (image, lastRun, gui->lineColour, background), 40) << gui->lineColour.toDisplayString (true);
    }
}

} // namespace guisystemscreenshottest
