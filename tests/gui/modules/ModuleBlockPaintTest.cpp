/*
 * Checks what the factory builds for plain modules, IO modules and physical IO cards: size limits,
 * colours and which edit commands each allows. It also checks what paintInto draws for a valid or
 * invalid module, the 3rd-party marker and the physical IO message strip. Each paint check renders
 * the block into an image and samples pixels at fixed offsets from its corner. Moving any drawn
 * part changes these offsets and breaks the checks.
 */
#include "gui/modules/ModuleBlockTestSupport.h"

namespace moduleblockpainttest
{

using namespace dspguitest;

namespace
{
    // Pixels of an area whose colour is near the given one.
    int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
    {
        // The area is half-open: a rectangle at y 20 with height 13 scans rows 20 to 32.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour, tolerance))
                    ++count;
        return count;
    }
}

TEST_F (ModuleBlockTest, FactoryGivesTheBlocksTheirSizeLimitsAndLook)
{
    auto* gain = make (moduletest::C_gain, 20);
    auto* audioIn = make<XDSPIOModuleComponent> (moduletest::C_audioIn, 10, VELMAR_DSP_TYPE_KALIMBRE, 2);
    auto* card = make<XDSPPhysicalIOCardComponent> (moduletest::C_analogInCard, 40);
    auto* trigger = make<XDSPPhysicalIOCardComponent> (moduletest::C_triggerCard, 41);
    for (auto* module : std::initializer_list<XComponent*> { gain, audioIn, card, trigger })
    {
        auto* block = blockOf<XGUIDSPModuleComponent> (module, false);
        ASSERT_NE (block, nullptr);
        SCOPED_TRACE (module->guiObjectID);
        // All four kinds share the same base minimum and maximum sizes. The live minimum may only
        // grow from the base, hence the GE checks.
        EXPECT_EQ (block->baseMinimumWidth, 100);
        EXPECT_EQ (block->baseMinimumHeight, 50);
        EXPECT_EQ (block->maximumWidth, 300);
        EXPECT_EQ (block->maximumHeight, 400);
        EXPECT_GE (block->minimumWidth, 100);
        EXPECT_GE (block->minimumHeight, 50);
        EXPECT_EQ (block->pinLabelColour, juce::Colours::white);
        block->XobjectInitialize();                          // the model's border returns at the next refresh
        EXPECT_EQ (block->borderColour, juce::Colours::black);
        // No block starts with physical input connections, the cards included.
        EXPECT_EQ (block->XgetPhysicalInputConnectionCount(), 0);
    }
    // Only the card keeps its body colour. Only the plain gain module allows delete and copy,
    // while the IO module and the card refuse both.
    EXPECT_FALSE (blockOf<XGUIDSPModuleComponent> (gain, false)->keepBodyColour);
    EXPECT_TRUE (blockOf<XGUIDSPModuleComponent> (card, false)->keepBodyColour);
    EXPECT_TRUE (blockOf<XGUIDSPModuleComponent> (gain, false)->XallowDelete());
    EXPECT_TRUE (blockOf<XGUIDSPModuleComponent> (gain, false)->XallowCopy());
    EXPECT_FALSE (blockOf<XGUIDSPModuleComponent> (audioIn, false)->XallowDelete());
    EXPECT_FALSE (blockOf<XGUIDSPModuleComponent> (audioIn, false)->XallowCopy());
    EXPECT_FALSE (blockOf<XGUIDSPModuleComponent> (card, false)->XallowDelete());
    EXPECT_FALSE (blockOf<XGUIDSPModuleComponent> (card, false)->XallowCopy());
}

TEST_F (ModuleBlockTest, BodyFollowsTheValidFlagAndTheMarkerThe3rdPartyHighlight)
{
    auto* gain = make (moduletest::C_gain, 20);
    auto* block = blockOf (gain);
    auto image = paintInto (*block, block->width, block->height);
    // The sample point, 50 across and 6 above the bottom edge, lies inside the body, below any
    // caption.
    EXPECT_EQ (image.getPixelAt (50, block->height - 6), XGUIConstant::C_dspModuleDefaultBaseColour);

    gain->XsetModuleValid (false);
    image = paintInto (*block, block->width, block->height);
    // The disabled body is matched within tolerance, not exactly, unlike the default colour.
    EXPECT_TRUE (near (image.getPixelAt (50, block->height - 6), XGUIConstant::C_dspModuleDisabledBaseColour))
        << text (image.getPixelAt (50, block->height - 6));
    gain->XsetModuleValid (true);
    image = paintInto (*block, block->width, block->height);
    EXPECT_EQ (image.getPixelAt (50, block->height - 6), XGUIConstant::C_dspModuleDefaultBaseColour);

    // The marker: a red disc in a white ring, top left, only in edit mode.
    EXPECT_FALSE (near (image.getPixelAt (5, 5), juce::Colours::red, 40));
    block->Xset3rdPartyControlHighlightState (true);
    image = paintInto (*block, block->width, block->height);
    EXPECT_TRUE (near (image.getPixelAt (5, 5), juce::Colours::red, 40)) << text (image.getPixelAt (5, 5));
    // The white ring shows as pixels above 0x99 in the 10 by 10 corner around the red disc.
    EXPECT_GT (lightPixels (image, { 1, 1, 10, 10 }, 0x99), 0);
    // Switching to control mode hides the marker even though the highlight state stays on.
    block->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, true);
    image = paintInto (*block, block->width, block->height);
    EXPECT_FALSE (near (image.getPixelAt (5, 5), juce::Colours::red, 40));
}

TEST_F (ModuleBlockTest, IOModuleBlockTellsWhetherItHasPhysicalIO)
{
    auto* audioIn = make<XDSPIOModuleComponent> (moduletest::C_audioIn, 10, VELMAR_DSP_TYPE_KALIMBRE, 4);
    auto* block = blockOf<XGUIDSPIOModuleComponent> (audioIn);
    // The strip where the IO message is drawn: 3 pixels in from each side, 20 from the top, 13
    // rows high.
    const juce::Rectangle<int> message (3, 20, block->width - 6, 13);
    const auto grey = XGUIConstant::C_dspModuleBackgroundMessageColour;

    auto image = paintInto (*block, block->width, block->height);
    EXPECT_EQ (block->dspType, VELMAR_DSP_TYPE_KALIMBRE);
    EXPECT_GT (pixelsNear (image, message, grey, 20), 0);                 // "No Physical IO"
    EXPECT_EQ (pixelsNear (image, message, juce::Colours::lime, 60), 0);

    audioIn->XsetPhysicalOutputConnection (4);
    // Pulls the new output count from the model into the block before it is painted and counted.
    block->XobtainDataFromModel();
    EXPECT_EQ (block->XgetPhysicalOutputConnectionCount(), 4);
    EXPECT_EQ (block->XgetPhysicalInputConnectionCount(), 0);
    image = paintInto (*block, block->width, block->height);
    EXPECT_GT (pixelsNear (image, message, juce::Colours::lime, 60), 0);  // "Active Physical IO"

    // While the block is being moved or resized, no message is drawn. XendMoveResize restores the
    // normal state for later steps.
    block->XstartMoveResize();                                              // no message while moved
    image = paintInto (*block, block->width, block->height);
    EXPECT_EQ (pixelsNear (image, message, juce::Colours::lime, 60), 0);
    block->XendMoveResize();

    audioIn->XsetDSPType (VELMAR_DSP_TYPE_ORVANE);                             // newer family: none
    block->XobtainDataFromModel();
    image = paintInto (*block, block->width, block->height);
    EXPECT_EQ (pixelsNear (image, message, juce::Colours::lime, 60), 0);
    // The newer family draws neither the grey nor the lime message.
    EXPECT_EQ (pixelsNear (image, message, grey, 20), 0);
}

} // namespace moduleblockpainttest
