#include "gui/CanvasTestSupport.h"
#include "gui/surface/XGUIModuleConnectivityComponent.h"

namespace moduleconnectivityblocktest
{

using namespace canvastest;

namespace
{
    // A module block that refuses to be copied, as the IO kinds do.
    class FixedBlock : public XGUIModuleConnectivityComponent
    {
    public:
        using XGUIModuleConnectivityComponent::XGUIModuleConnectivityComponent;
        bool XallowCopy() override { return false; }
    };

    // A block of the model with the module blocks' limits, initialised and laid out.
    template <typename Block = XGUIModuleConnectivityComponent>
    std::unique_ptr<Block> makeModuleBlock (BlockModel& model)
    {
        auto block = std::make_unique<Block> (&model);
        block->XsetSizeLimits (100, 50, 300, 400);
        block->XobjectInitialize();
        block->XinstantiateGUIChildObject();
        return block;
    }

    juce::Image paintBlock (XGUIModuleConnectivityComponent& block)
    {
        juce::Image image (juce::Image::ARGB, block.width, block.height, true);
        juce::Graphics g (image);
        block.paint (g);
        return image;
    }

    // Pixels of a rectangle whose green clearly outweighs red and blue (lime text).
    int limePixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getGreen() > c.getRed() + 80 && c.getGreen() > c.getBlue() + 80)
                    ++count;
            }
        return count;
    }
}

TEST_F (CanvasFixture, ModuleBlockMinimumNeverFallsBelowItsFloors)
{
    struct Case { int inputs, outputs, minWidth, minHeight; };
    const Case cases[] = {
        { 0, 0, 100, 50 },    // no pins: the floors
        { 1, 1, 100, 60 },    // (2 x 10 + 35 + 9) = 64 cut to 60, above the floor
        { 2, 0, 100, 70 },    // 74 cut to 70
        { 8, 3, 100, 130 },   // (9 x 10 + 44) = 134 cut to 130
    };
    for (const auto& c : cases)
    {
        auto& model = addBlock (c.inputs, c.outputs, 10, 20, 20, 20);
        auto block = makeModuleBlock (model);
        SCOPED_TRACE (juce::String (c.inputs) + " in " + juce::String (c.outputs) + " out");
        EXPECT_EQ (block->baseMinimumWidth, 100);
        EXPECT_EQ (block->baseMinimumHeight, 50);
        EXPECT_EQ (block->minimumWidth, c.minWidth);
        EXPECT_EQ (block->minimumHeight, c.minHeight);
        EXPECT_EQ (block->maximumWidth, 300);
        EXPECT_EQ (block->maximumHeight, 400);
        EXPECT_EQ (block->width, c.minWidth);     // the model's 20 x 20 is raised
        EXPECT_EQ (block->height, c.minHeight);
        EXPECT_EQ (model.height, c.minHeight);
    }
}

TEST_F (CanvasFixture, ModuleBlockPhysicalCountsMarkTheFirstLabelRows)
{
    auto& model = addBlock (4, 2, 0, 0, 100, 100);
    auto block = makeModuleBlock (model);
    block->bodyColour = XGUIConstant::C_dspModuleDefaultBaseColour;
    EXPECT_EQ (block->XgetPhysicalInputConnectionCount(), 0);
    EXPECT_EQ (block->XgetPhysicalOutputConnectionCount(), 0);

    {
        const auto image = paintBlock (*block);
        EXPECT_EQ (image.getPixelAt (50, 36), XGUIConstant::C_dspModuleDefaultBaseColour);   // body, no band
        EXPECT_EQ (image.getPixelAt (50, 80), XGUIConstant::C_dspModuleDefaultBaseColour);
        EXPECT_EQ (limePixels (image, { 18, 34, 30, 40 }), 0);
    }

    block->XsetPhysicalConnectionCounts (2, 1);
    EXPECT_EQ (block->XgetPhysicalInputConnectionCount(), 2);
    EXPECT_EQ (block->XgetPhysicalOutputConnectionCount(), 1);
    {
        const auto image = paintBlock (*block);
        // The band over the larger count: 10 x 2 + 2 high from y 34, grey at half alpha.
        const auto banded = image.getPixelAt (50, 36);
        EXPECT_NE (banded, XGUIConstant::C_dspModuleDefaultBaseColour);
        EXPECT_NEAR (banded.getRed(), (0x55 + 0x80) / 2, 3);
        EXPECT_EQ (image.getPixelAt (50, 60), XGUIConstant::C_dspModuleDefaultBaseColour);
        EXPECT_GT (limePixels (image, { 18, 34, 30, 20 }), 0);    // rows 0 and 1 in lime
        EXPECT_EQ (limePixels (image, { 18, 54, 30, 20 }), 0);    // rows 2 and 3 in the label colour
    }

    // A second initialisation clears the counts and keeps the pins that show the same points.
    const auto inputs = block->inputPins, outputs = block->outputPins;
    block->XobjectInitialize();
    EXPECT_EQ (block->XgetPhysicalInputConnectionCount(), 0);
    EXPECT_EQ (block->XgetPhysicalOutputConnectionCount(), 0);
    EXPECT_EQ (block->inputPins, inputs);
    EXPECT_EQ (block->outputPins, outputs);
    EXPECT_EQ (block->inputPins.size(), 4);
}

TEST_F (CanvasFixture, ModuleBlockBodyIsFilledInTheBodyColour)
{
    auto& model = addBlock (1, 1, 0, 0, 120, 80);
    auto block = makeModuleBlock (model);
    for (auto colour : { XGUIConstant::C_dspModuleDefaultBaseColour, XGUIConstant::C_dspModuleAnalogInputCardColour })
    {
        block->bodyColour = colour;
        const auto image = paintBlock (*block);
        EXPECT_EQ (image.getPixelAt (60, 70), colour);
        EXPECT_EQ (image.getPixelAt (8, 10), colour);    // the title band as well, left of its centred name
    }
    block->bodyColour = juce::Colour (0u);
    EXPECT_EQ (paintBlock (*block).getPixelAt (60, 70).getAlpha(), 0);
}

TEST_F (CanvasFixture, ModuleBlockKnowsWhenItMovesAndWhatItAllows)
{
    auto& model = addBlock (1, 1, 0, 0);
    auto plain = makeModuleBlock (model);
    EXPECT_TRUE (plain->XallowDelete());
    EXPECT_TRUE (plain->XallowCopy());
    auto fixed = makeModuleBlock<FixedBlock> (model);
    EXPECT_TRUE (fixed->XallowDelete());
    EXPECT_FALSE (fixed->XallowCopy());

    EXPECT_FALSE (plain->XisMovingOrResizing());
    plain->XstartMoveResize();
    EXPECT_TRUE (plain->XisMovingOrResizing());
    plain->XdragMoveResize (10, 0, 0, 0, true);
    EXPECT_TRUE (plain->XisMovingOrResizing());
    plain->XendMoveResize();
    EXPECT_FALSE (plain->XisMovingOrResizing());
}

} // namespace moduleconnectivityblocktest
