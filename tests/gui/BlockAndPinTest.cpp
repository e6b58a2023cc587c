/*
 * Checks how GUIBlock and XGUICardConnectivityComponent lay out, rebuild and report the pins of
 * their model points. Each test builds block models through CanvasFixture. It then either wraps
 * one model directly with makeBlock or shows the whole container on an XBaseEditor, and compares
 * pin positions, link ends, listener counts and logged errors against fixed numbers. The rebuild
 * tests change a model's point list by hand. They then either send a change message and pump the
 * message loop until the block has followed, or call XobtainDataFromModel directly. CardFixture
 * uses a card-configurable test device instead, so slot labels and a refused card choice can be
 * checked.
 */
#include "gui/CanvasTestSupport.h"
#include "gui/surface/XGUICardConnectivityComponent.h"
#include "model/ConnectivityTestSupport.h"

namespace blockandpintest
{

using namespace canvastest;

namespace
{
    // "x,y" of every pin, blank-separated.
    juce::String pinPlaces (const juce::Array<XGUIIO*>& pins)
    {
        // The string follows the order of the pin array, so comparing it also checks pin order;
        // three inputs stacked 10 apart read "3,35 3,45 3,55".
        juce::StringArray places;
        for (auto* pin : pins)
            places.add (juce::String (pin->x) + "," + juce::String (pin->y));
        return places.joinIntoString (" ");
    }

    // A block of the model with the given placements and pin style, initialised and laid out.
    std::unique_ptr<GUIBlock> makeBlock (BlockModel& model, int inputPlacement, int outputPlacement, int style = 0)
    {
        // Placements and style are set before XobjectInitialize and XinstantiateGUIChildObject
        // run, so the pins are built with them; the block is owned by the caller and never added
        // to a parent.
        auto block = std::make_unique<GUIBlock> (&model);
        block->inputPlacement = inputPlacement;
        block->outputPlacement = outputPlacement;
        block->pinStyle = style;
        block->XobjectInitialize();
        block->XinstantiateGUIChildObject();
        return block;
    }
}

TEST_F (CanvasFixture, PinsAreLaidOutByPlacementAndStyle)
{
    // One model with three inputs and two outputs serves every block below; each scoped block is
    // destroyed before the next one is made from the same model.
    auto& model = addBlock (3, 2, 0, 0, 100, 20);
    {
        auto block = makeBlock (model, 3, 4);
        EXPECT_EQ (block->minimumHeight, 80);   // (4 x 10 + 35 + 9) = 84, cut to 80
        EXPECT_EQ (block->height, 80);
        EXPECT_EQ (model.height, 80);            // the model takes the raised size
        EXPECT_EQ (pinPlaces (block->inputPins), juce::String ("3,35 3,45 3,55"));
        // 82 plus the pin width of 15 is 97, so output pins keep the same 3-unit margin from the
        // right edge of the 100-wide block that input pins keep from the left.
        EXPECT_EQ (pinPlaces (block->outputPins), juce::String ("82,35 82,45"));
        EXPECT_EQ (block->inputPins[0]->getBounds(), juce::Rectangle<int> (3, 35, 15, 10));
        EXPECT_EQ (block->inputPins[0]->getParentComponent(), block.get());
        EXPECT_EQ (block->pinLabelColour, juce::Colours::white);
    }
    {
        auto block = makeBlock (model, 1, 2, 1);   // pins 12 x 20, pitch 13, rows
        EXPECT_EQ (block->inputPins[0]->width, 12);
        EXPECT_EQ (block->inputPins[0]->height, 20);
        EXPECT_EQ (block->minimumWidth, 60);       // (4 x 13 + 3 + 9) = 64
        EXPECT_EQ (pinPlaces (block->inputPins), juce::String ("3,35 16,35 29,35"));
        // In style 1 with placement 2, output pins are expected 55 above the block's height, so
        // the expectation reads the block's height rather than a fixed number.
        EXPECT_EQ (pinPlaces (block->outputPins), "3," + juce::String (block->height - 55) + " 16," + juce::String (block->height - 55));
    }
    {
        auto block = makeBlock (model, 5, 5);   // strips
        // Strip pins run the length of the block less 10 and are 12 thick; the second output strip
        // starts at x 13.
        EXPECT_EQ (block->inputPins[1]->getBounds(), juce::Rectangle<int> (0, 45, block->width - 10, 12));
        EXPECT_EQ (block->outputPins[1]->getBounds(), juce::Rectangle<int> (13, 0, 12, block->height - 10));
    }
    {
        auto block = makeBlock (model, 3, 0);
        // Output placement 0 gives no output pins, and the block then reports zero outputs even
        // though the model has two.
        EXPECT_TRUE (block->outputPins.isEmpty());
        EXPECT_EQ (block->numberOfOutputs, 0);
    }
}

TEST_F (CanvasFixture, LinkEndsComeFromThePinPositions)
{
    auto& model = addBlock (2, 2, 100, 40, 100, 80);
    auto block = makeBlock (model, 3, 4);
    int x = 0, y = 0;
    ASSERT_TRUE (block->XgetInputPointContainerPosition (1, x, y));
    // Both points lie 10 below the pin's top in container terms: input 1 is at block y 45, plus
    // the block's 40, plus 10, giving 95; output 0 gives 35 + 40 + 10 = 85. The input x is the
    // pin's left edge, and the output x lies 8 past the pin's right edge.
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (103, 95));
    ASSERT_TRUE (block->XgetOutputPointContainerPosition (0, x, y));
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (100 + 82 + 15 + 8, 85));
    LogCapture log;
    // Index 2 is past the two inputs and -1 is below zero; each failing call returns false and
    // logs one line naming its index.
    EXPECT_FALSE (block->XgetInputPointContainerPosition (2, x, y));
    EXPECT_FALSE (block->XgetOutputPointContainerPosition (-1, x, y));
    EXPECT_EQ (toLines (log.lines()),
               (Lines { "XGUIConnectivityComponent::XgetInputPointContainerPosition: Error getting input Point index:2",
                        "XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:-1" }));
}

TEST_F (CanvasFixture, ARebuildKeepsThePinsOfKeptPointsAndReanchorsTheirLinks)
{
    auto& source = addBlock (0, 1, 20, 20);
    auto& model = addBlock (2, 0, 300, 20);
    link (source, 0, model, 0);
    makeEditor();
    auto* block = blockOf (model);
    auto* keptPin = block->inputPins[0];
    auto* oldPin = block->inputPins[1];
    auto* oldPoint = model.inputPoints[1];
    // The link on the kept pin; its end must follow that pin when the block moves.
    auto* wire = keptPin->inputLink;
    ASSERT_NE (wire, nullptr);

    // The second point is replaced and the block moves down.
    auto* replacement = dynamic_cast<XIO*> (XBaseObject::XcreateObject (C_pointID, &model, nullptr));
    replacement->pointNumber = 1;
    model.inputPoints.set (1, replacement);
    delete oldPoint;
    model.y += 40;
    model.sendChangeMessage();
    // The change is handled after the message is delivered, so the loop is pumped until the block
    // reaches y 60 (20 + 40), giving up after 5000.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return block->y == 60; }, 5000));

    // The pin of kept point 0 is the same object, while slot 1 now holds a new pin bound to the
    // replacement and parented on the block.
    EXPECT_EQ (block->inputPins[0], keptPin);
    ASSERT_NE (block->inputPins[1], nullptr);
    EXPECT_EQ (block->inputPins[1]->model, replacement);
    EXPECT_EQ (block->inputPins[1]->getParentComponent(), block);
    EXPECT_EQ (oldPoint == nullptr, false);
    EXPECT_EQ (wire->endY, 100);   // (60 + 35 + 10) on the 10-unit grid
    // The link's model end is moved along with its drawn end.
    EXPECT_EQ (dynamic_cast<XLink*> (wire->model)->yEnd, 100);
    juce::ignoreUnused (oldPin);

    // Read again: nothing to rebuild.
    block->XobtainDataFromModel();
    EXPECT_EQ (block->inputPins[1]->model, replacement);
}

TEST_F (CanvasFixture, AFailedRebuildLeavesNoOldPinListeningToItsPoint)
{
    auto& model = addBlock (3, 0, 20, 20);
    auto block = makeBlock (model, 3, 4);
    auto* lastPoint = model.inputPoints[2];
    // Each input point starts with exactly one listener, its pin; the counts below show which pins
    // let go.
    ASSERT_EQ (lastPoint->ioListeners.size(), 1);

    // The count asks for four points and the model's list has a hole at 1: the rebuild stops
    // there, and the old pins it had not reached are discarded.
    std::unique_ptr<XIO> taken (model.inputPoints[1]);
    model.inputPoints.set (1, nullptr);
    model.numInputs = 4;
    LogCapture log;
    block->XobtainDataFromModel();
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIConnectivityComponent::xreConstructIOPoints: Datamodel array has nullpot",
                                               "XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing input array" }));
    // Only the pin for point 0, reached before the hole, survives, and it is the block's only
    // child component.
    EXPECT_EQ (block->inputPins.size(), 1);
    EXPECT_EQ (lastPoint->ioListeners.size(), 0);
    EXPECT_EQ (taken->ioListeners.size(), 0);
    EXPECT_EQ (block->getNumChildComponents(), 1);

    // Fewer points than pins: the pins left over are discarded too.
    model.inputPoints.set (1, taken.release());
    model.numInputs = 3;
    // With the hole filled and three points asked for, three pins are built again and point 2
    // regains its one listener.
    block->XobtainDataFromModel();
    EXPECT_EQ (block->inputPins.size(), 3);
    EXPECT_EQ (lastPoint->ioListeners.size(), 1);
    model.numInputs = 1;
    // Shrinking to one point drops pins 1 and 2 along with their listening.
    block->XobtainDataFromModel();
    EXPECT_EQ (block->inputPins.size(), 1);
    EXPECT_EQ (lastPoint->ioListeners.size(), 0);
    EXPECT_EQ (block->getNumChildComponents(), 1);
}

TEST_F (CanvasFixture, ARubberBandOnAnOutputPinSelectsItAndLetsItCheckItsLinks)
{
    auto& a = addBlock (0, 2, 20, 20);
    auto& b = addBlock (2, 0, 300, 20);
    link (a, 0, b, 0);
    makeEditor();
    auto* block = blockOf (a);
    auto* pin = block->outputPins[0];
    RecordingListener listener;
    block->XaddGUIComponentEditListener (&listener);
    // Pin positions are relative to the block, so the block's place is added to get the rubber
    // band in container terms: from 2 above-left of the pin to 20 right and 12 below it.
    const int px = block->x + pin->x, py = block->y + pin->y;
    EXPECT_TRUE (block->XcheckMultipleSelect (px - 2, py - 2, px + 20, py + 12, true));
    EXPECT_EQ (listener.calls, juce::StringArray ("io multiple"));
    EXPECT_TRUE (editor->selectedIOs.contains (pin));
    // The band over a pin selects the pin alone: the listener hears "io multiple" and the block
    // itself is not added to the selection.
    EXPECT_FALSE (editor->selectedComponents.contains (block));
}

TEST_F (CanvasFixture, ModeAndDragFlagReachPinsAndLinks)
{
    auto& a = addBlock (0, 1, 20, 20);
    auto& b = addBlock (1, 0, 300, 20);
    link (a, 0, b, 0);
    makeEditor();
    // Both settings are made after the blocks exist, so the expectations check that the editor
    // passes them on to existing pins and to their output links.
    editor->XsetSupportDragAndDrop (false);
    editor->XsetGUIContainerMode (VELMAR_GUI_CONTROL_MODE);
    auto* pin = blockOf (a)->outputPins[0];
    EXPECT_EQ (pin->operatingMode, VELMAR_GUI_CONTROL_MODE);
    EXPECT_FALSE (pin->supportDragAndDrop);
    EXPECT_EQ (pin->outputLinks[0]->operatingMode, VELMAR_GUI_CONTROL_MODE);
}

namespace
{
    // Replaces the plain block with a card component over a test device defined with two fixed
    // cards, at most three cards and at most six analog inputs.
    struct CardFixture : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            conntest::registerTestKinds();
            conntest::defineCard (600011, "CARD4", { { 0, 0, 4 } });
            conntest::defineCard (600012, "CARD2", { { 0, 0, 2 } });
            conntest::defineDevice (conntest::C_deviceID, [] (XOrvaneDeviceDefinition& d)
            {
                d.ioCardConfigurable = true;
                d.ioCardMax = 3;
                d.fixedIOCard[0] = "CARD4";
                d.fixedIOCard[1] = "CARD2";
                d.maxAnalogIn = 6;
                // Each of the 24 slots offers None or CARD4, so any slot can be asked for "4 In".
                for (int n = 0; n < 24; ++n)
                {
                    d.slotCardOptions[n][0].add ("", "None", 0);
                    d.slotCardOptions[n][0].add ("CARD4", "4 In", 1);
                }
            });
            device.reset (dynamic_cast<conntest::TestDevice*> (XBaseObject::XcreateObject (conntest::C_deviceID, nullptr, nullptr)));
            ASSERT_NE (device, nullptr);
            // The device's points come from its definition, and the fixed cards give the runs of
            // points that the slot labels follow.
            ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
            device->width = 200;
            device->height = 200;
            block = std::make_unique<XGUICardConnectivityComponent> (device.get());
            block->XobjectInitialize();
            block->XinstantiateGUIChildObject();
        }

        void TearDown() override
        {
            // The block is destroyed before the device it was built over.
            block.reset();
            device.reset();
            CanvasFixture::TearDown();
        }

        std::unique_ptr<conntest::TestDevice> device;
        std::unique_ptr<XGUICardConnectivityComponent> block;
    };
}

TEST_F (CardFixture, EachRunOfPointsInOneSlotGetsALabel)
{
    ASSERT_EQ (block->inputSlotLabels.size(), 2);
    auto* s1 = block->inputSlotLabels[0];
    auto* s2 = block->inputSlotLabels[1];
    EXPECT_EQ (s1->getText(), "S1");
    EXPECT_EQ (s2->getText(), "S2");
    // Labels sit 29 left of the middle of the 200-wide device; heights of 39 and 19 are four and
    // two points at pitch 10, less one, starting at y 35 and 75.
    EXPECT_EQ (s1->getBounds(), juce::Rectangle<int> (200 / 2 - 29, 35, 28, 39));
    EXPECT_EQ (s2->getBounds(), juce::Rectangle<int> (200 / 2 - 29, 75, 28, 19));
    EXPECT_EQ (s1->getTooltip(), "Option Card Slot 1: CARD4");
    EXPECT_EQ (s1->getParentComponent(), block.get());
    EXPECT_EQ (block->pinLabelColour, juce::Colours::black);
}

TEST_F (CardFixture, ARefusedCardChoiceWarnsAndLeavesTheModelAlone)
{
    juce::var choice ("4 In");
    // The fixed cards already give 4 + 2 = 6 analog inputs, so four more in slot 3 would pass the
    // limit of 6; the choice is refused with a warning and the call returns false.
    EXPECT_FALSE (block->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_3, choice));
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
    EXPECT_TRUE (prompt.shown[0].message.startsWith ("Number of Analog Input points has reached device maximum limit of 6"));
    EXPECT_EQ (prompt.shown[0].okText, "Ok");
    EXPECT_EQ (prompt.shown[0].cancelText, "Cancel");
    // Slot 3 (index 2) stays empty and no third label is made.
    EXPECT_EQ (device->slotCards[2], nullptr);
    EXPECT_EQ (block->inputSlotLabels.size(), 2);
}

} // namespace blockandpintest
