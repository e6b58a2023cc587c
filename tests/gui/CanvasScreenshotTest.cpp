#include "gui/CanvasTestSupport.h"
#include "containers/XControlPanelContainer.h"
#include "support/XTestPictures.h"

namespace canvasscreenshottest
{

using namespace canvastest;

namespace
{
    // How dark a pixel is against the editor's tiles (0 white .. 765 black).
    int darkness (juce::Colour c)
    {
        return 765 - (c.getRed() + c.getGreen() + c.getBlue());
    }
}

// An editor window with two blocks, a routed link with a selected corner and a tagged link; the
// picture is kept in the build's test-artefacts folder.
TEST_F (CanvasFixture, ScreenshotOfAnEditorWithBlocksARoutedLinkAndATag)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto& a = addBlock (0, 2, -5, 15, 100, 80);      // outputs start at (100, 60) and (100, 70)
    auto& b = addBlock (2, 0, 297, 75, 100, 80);     // inputs end at (300, 120) and (300, 130)
    a.name = "Source";
    b.name = "Sink";
    auto& edit = makeEditor();
    juce::DocumentWindow window ("Canvas", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&edit, true);
    window.setVisible (true);

    // Links the model makes while the editor shows the blocks are routed at once.
    link (a, 0, b, 0);
    auto* tagged = link (a, 1, b, 1);
    auto* wire = blockOf (a)->outputPins[0]->outputLinks[0];
    ASSERT_EQ (wire->routeKind, 2);
    ASSERT_EQ (wire->cornerX[0], 130);

    // The routed link selected with its second corner.
    for (int i = 0; i < 6; ++i)
        wire->cornerSelected[i] = i == 1;
    editor->XguiLinkSingleSelectRequestHandler (wire);

    // The other link broken into a tag.
    auto* tag = blockOf (a)->outputPins[1]->outputLinks[0];
    tagged->isTag = true;
    tagged->tagName = "BUS";
    tagged->sendChangeMessage();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return tag->startLabel != nullptr; }, 5000));
    XdeliverPostedMessages();

    const auto image = edit.createComponentSnapshot (edit.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "canvas", "editor.png"));

    // The vertical run at x 130 between the corners is drawn dark over the tiles.
    const auto tileAt = XGUIConstant::C_editorTileImageData.getPixelAt (130 % 50, 90 % 50);
    EXPECT_GT (juce::jmax (darkness (image.getPixelAt (129, 90)), darkness (image.getPixelAt (130, 90))),
               darkness (tileAt) + 150);
    // The selected corner (130, 120) carries its red handle, the other corner none.
    EXPECT_EQ (image.getPixelAt (130, 120), juce::Colours::red);
    EXPECT_NE (image.getPixelAt (127, 57), juce::Colours::red);
    // The tag's labels, one at each pin, firebrick behind white text while the link is not selected.
    const auto label = tag->startLabel->getBounds();
    EXPECT_EQ (label, juce::Rectangle<int> (110, 65, 50, 10));
    EXPECT_EQ (image.getPixelAt (label.getX() + 1, label.getY() + 1), juce::Colours::firebrick);
    // The blocks' bodies.
    EXPECT_EQ (image.getPixelAt (20, 80), XGUIConstant::C_dspModuleDefaultBaseColour);
}

TEST_F (CanvasFixture, ScreenshotOfAPageShownAtTwiceItsSizeWithAnImage)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    std::unique_ptr<XBaseObject> pageObject (XBaseObject::XcreateObject (C_pageID, nullptr, nullptr));
    auto* page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
    page->XsetContainerSize (300, 200);
    // Red left, blue right, on a page of 300 x 200.
    {
        juce::Image picture (juce::Image::RGB, 30, 20, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::blue);
        g.fillRect (15, 0, 15, 20);
        g.setColour (juce::Colours::yellow);
        g.fillEllipse (5.0f, 5.0f, 20.0f, 10.0f);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (picture, out);
        page->backgroundImageData = out.getMemoryBlock();
    }
    page->backgroundImageName = "picture.png";
    std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
    ASSERT_NE (display, nullptr);
    ASSERT_TRUE (display->backgroundImage.isValid());
    display->XinstantiateContainerGUIComponent();

    juce::DocumentWindow window ("Page", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    display->setBounds (0, 0, 600, 400);
    window.setContentNonOwned (display.get(), true);
    window.setVisible (true);
    XdeliverPostedMessages();

    const auto image = display->createComponentSnapshot (display->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "canvas", "page_twice.png"));
    const auto picture = display->backgroundImage;
    for (auto p : { juce::Point<int> (20, 20), juce::Point<int> (580, 380), juce::Point<int> (300, 200) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), picture.getPixelAt (p.x / 2, p.y / 2)) << p.toString();
    EXPECT_EQ (image.getPixelAt (20, 20), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (580, 380), juce::Colours::blue);
}

} // namespace canvasscreenshottest
