/*
 * Checks the life cycle of the shared GUI constants held as statics of XGUIConstant. Before
 * XinitializeConstant, every colour in the colour table is zero and the shapes, images and cursor
 * are empty. Initialisation fills in the colours, the paths, the images with their stored sizes,
 * and the custom stop cursor. Calling it a second time leaves the shapes filled. XreleaseConstant
 * then empties them again. The first test relies on no initialisation having run earlier in the
 * process.
 */
#include <gtest/gtest.h>
#include "gui/look/XGUIConstant.h"
#include "support/TestEnvironment.h"

namespace guiconstanttest
{

TEST (XGUIConstant, NothingIsSetBeforeInitialisation)
{
    // Each colour table entry holds a pointer to its colour and a name. The name is streamed into
    // the failure message so that a failing entry can be identified.
    for (const auto& entry : XGUIConstant::C_colourTable)
        EXPECT_EQ (entry.colour->getARGB(), 0u) << entry.name;
    EXPECT_EQ (XGUIConstant::C_audioInputPath, nullptr);
    EXPECT_EQ (XGUIConstant::C_danteOverviewIOPath, nullptr);
    EXPECT_FALSE (XGUIConstant::C_lockImageData.isValid());
    EXPECT_EQ (XGUIConstant::C_lockImageWidth, 0);
    EXPECT_EQ (XGUIConstant::C_customStopCursorPtr, nullptr);
}

TEST (XGUIConstant, InitialisationFillsColoursShapesImagesAndTheCursor)
{
    XGUIConstant::XinitializeConstant();
    EXPECT_EQ (XGUIConstant::C_orvaneMainCanvasColour, juce::Colour (0xffcbcbcbu));
    EXPECT_EQ (XGUIConstant::C_componentDefaultBorderColour, juce::Colours::darkslategrey);
    EXPECT_EQ (XGUIConstant::C_controlSelectedColour, juce::Colours::orange.withAlpha ((juce::uint8) 0x4c));
    EXPECT_EQ (XGUIConstant::C_localLinkColour, juce::Colours::darkblue);
    EXPECT_EQ (XGUIConstant::C_danteConnectionLinkColour, juce::Colours::lime);
    // Unlike the other colours checked here, C_controlEditingColour is expected to stay zero even
    // after initialisation.
    EXPECT_EQ (XGUIConstant::C_controlEditingColour.getARGB(), 0u);

    // Shapes: the pairs that share a shape, and the boxes they fill.
    ASSERT_NE (XGUIConstant::C_controlInputPath, nullptr);
    // Paths are compared by value through the dereferenced pointers, so two constants built from
    // the same shape compare equal.
    EXPECT_EQ (*XGUIConstant::C_controlInputPath, *XGUIConstant::C_percentageOutputPath);
    EXPECT_EQ (*XGUIConstant::C_byteStreamInputPath, *XGUIConstant::C_physicalOutputPath);
    EXPECT_EQ (XGUIConstant::C_audioInputPath->getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 15.0f, 8.0f));
    EXPECT_EQ (XGUIConstant::C_numericInputPath->getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 15.0f, 9.0f));
    EXPECT_EQ (XGUIConstant::C_controlInputOutputPath->getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 15.0f, 10.0f));
    EXPECT_EQ (XGUIConstant::C_danteDetailTransmitPath->getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 12.0f, 20.0f));
    // Unlike the other shapes, which start at the origin, the overview shape's bounds start at
    // (257, 40).
    EXPECT_EQ (XGUIConstant::C_danteOverviewIOPath->getBounds(), juce::Rectangle<float> (257.0f, 40.0f, 10.0f, 20.0f));
    EXPECT_TRUE (XGUIConstant::C_audioInputPath->contains (1.0f, 4.0f));
    // A point just inside the top-right corner of the 15 x 8 box lies outside the input shape but
    // inside the output shape. The two shapes therefore differ at their right ends.
    EXPECT_FALSE (XGUIConstant::C_audioInputPath->contains (14.8f, 0.5f));   // rounded on the right
    EXPECT_TRUE (XGUIConstant::C_audioOutputPath->contains (14.8f, 0.5f));

    // Images with their sizes; names without a resource stay null with sizes 0.
    EXPECT_EQ (XGUIConstant::C_interfaceImageWidth, 20);
    // Image sizes are kept as separate fields next to the image data, so they can be read without
    // touching the image.
    EXPECT_EQ (XGUIConstant::C_interfaceImageHeight, 15);
    EXPECT_EQ (XGUIConstant::C_deviceBusyImageWidth, 100);
    EXPECT_EQ (XGUIConstant::C_danteLogoImageData.getWidth(), 52);
    EXPECT_EQ (XGUIConstant::C_editorTileImageData.getWidth(), 50);
    // A name with no resource leaves invalid image data and a width of zero, rather than failing.
    EXPECT_FALSE (XGUIConstant::C_unlockImageData.isValid());
    EXPECT_EQ (XGUIConstant::C_unlockImageWidth, 0);
    // The firmware warning and error icons are the system's own small pictures.
    for (auto* icon : { &XGUIConstant::C_warningIconImageData, &XGUIConstant::C_errorIconImageData })
        EXPECT_EQ (icon->getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    EXPECT_EQ (XGUIConstant::C_errorIconImageHeight, 30);
    // The cursor is checked before the second initialisation so that the release below can be seen
    // to null it.
    ASSERT_NE (XGUIConstant::C_customStopCursorPtr, nullptr);

    // A second initialisation replaces the shapes; releasing empties them again.
    XGUIConstant::XinitializeConstant();
    EXPECT_NE (XGUIConstant::C_audioInputPath, nullptr);
    // Releasing nulls the shape and cursor pointers and invalidates the images, which restores the
    // state the first test checks.
    XGUIConstant::XreleaseConstant();
    EXPECT_EQ (XGUIConstant::C_audioInputPath, nullptr);
    EXPECT_EQ (XGUIConstant::C_customStopCursorPtr, nullptr);
    EXPECT_FALSE (XGUIConstant::C_lockImageData.isValid());
}

} // namespace guiconstanttest
