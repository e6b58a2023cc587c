/*
 * Draws a fixture page on an X display and checks it by pixels and by recorded page changes.
 * PageOnScreen takes the fixture page and gives it a white background. It builds the page's
 * control display at 800 x 600 and registers a DisplayOwner for page changes, and gui<T> then
 * finds the GUI object drawn for a model. The tests open the display in a TestWindow, press and
 * release at page coordinates, pump the message loop and read snapshot pixels at fixed places, so
 * those places depend on the fixture's layout and on the 800 x 600 size.
 */
#include "drawing/DrawingGUITestSupport.h"

namespace drawingwindowtest
{

using namespace drawingtest;

namespace
{
    struct PageOnScreen
    {
        explicit PageOnScreen (FixturePage&& fixture) : f (std::move (fixture))
        {
            // The fixture's page object must be an XControlPanelContainer, because the cast's
            // result is dereferenced at once.
            auto* page = dynamic_cast<XControlPanelContainer*> (f.pageObject.get());
            page->backgroundColour = "white";
            // The display the page returns is owned by display and deleted with it.
            display.reset (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
            display->XinstantiateContainerGUIComponent();
            // The pixel positions the tests check, such as the background at (790, 590), lie
            // inside this 800 x 600 area.
            display->setBounds (0, 0, 800, 600);
            // Each page change the display reports is recorded in owner.calls as text such as
            // "page Main Hall".
            display->XaddPageChangeListener (&owner);
        }

        // Members are destroyed in reverse order of declaration, which would end owner before
        // display; resetting display first means the display never outlives the listener it was
        // given.
        ~PageOnScreen()
        {
            display.reset();
        }

        // The GUI object of a model on the display.
        template <typename T>
        T* gui (XBaseObject* model)
        {
            // Only the display's direct children are searched; the first one of type T whose model
            // matches is returned, else nullptr.
            for (int i = 0; i < display->getNumChildComponents(); ++i)
                if (auto* object = dynamic_cast<T*> (display->getChildComponent (i)))
                    if (object->model == model)
                        return object;
            return nullptr;
        }

        FixturePage f;
        std::unique_ptr<XControlDisplay> display;
        DisplayOwner owner;
    };

    // Compares red, green and blue, each within the tolerance, and ignores alpha; with tolerance
    // 10, (100, 80, 80) is near (102, 77, 80).
    bool near (juce::Colour a, juce::Colour b, int tolerance = 40)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }
}

TEST_F (DrawingGUIFixture, ScreenshotOfEveryKindOnAPage)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    PageOnScreen screen (makeFixturePage (false));
    ASSERT_NE (screen.display, nullptr);
    TestWindow window (*screen.display);
    const auto button = screen.gui<XGUIDrawingPageButtonComponent> (screen.f.textButton);
    ASSERT_NE (button, nullptr);
    TestWindow::press (*screen.display, { 240, 240 });
    // The wait's result is not checked here; the assertion below fails if the press never
    // registered.
    XpumpMessageLoopUntil ([&] { return button->pressed; }, 5000);
    ASSERT_TRUE (button->pressed);

    const auto shot = screen.display->createComponentSnapshot (screen.display->getLocalBounds());
    writeArtefact (shot, "every_kind.png");
    // No object covers the bottom-right corner, so it shows the page's white background.
    const auto background = shot.getPixelAt (790, 590);
    EXPECT_EQ (background, juce::Colours::white);
    // The unfilled ellipse leaves its inside to the page; its outline is drawn.
    EXPECT_EQ (shot.getPixelAt (40, 40), background);
    // The filled ellipse and rectangle.
    EXPECT_EQ (shot.getPixelAt (140, 45), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (350, 50), juce::Colour (0xff00ff00));
    EXPECT_EQ (shot.getPixelAt (250, 70), background);
    EXPECT_EQ (shot.getPixelAt (202, 70), juce::Colours::blue);
    // The line's arrowheads at both ends (type 4, thickness 6: heads 12 wide, 24 long).
    EXPECT_EQ (shot.getPixelAt (30, 170), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (190, 170), juce::Colours::red);
    // (110, 166) sits just above a shaft of thickness 6 centred on row 170, so these points check
    // that the shaft and heads do not spread past their size.
    EXPECT_EQ (shot.getPixelAt (30, 160), background);
    EXPECT_EQ (shot.getPixelAt (110, 166), background);
    EXPECT_EQ (shot.getPixelAt (110, 160), background);
    // The picture of 20 x 10 stretched over 150 x 100.
    for (auto p : { juce::Point<int> (11, 221), juce::Point<int> (158, 318), juce::Point<int> (85, 270) })
        EXPECT_EQ (shot.getPixelAt (p.x, p.y), juce::Colours::green) << p.toString();
    // The pressed text button under its pink cover (over a black body).
    const auto covered = shot.getPixelAt (210, 255);
    // Pink at alpha 0x66 (0.4) over black gives about (102, 77, 80), and the pixel must lie within
    // 10 of that in each channel.
    EXPECT_TRUE (near (covered, juce::Colours::black.overlaidWith (juce::Colours::pink.withAlpha ((juce::uint8) 0x66)), 10))
        << covered.toDisplayString (true);
    // A red above 60 rules out a plain black body with no cover drawn over it.
    EXPECT_GT (covered.getRed(), 60);
    // The press is released so the button is not left held down at the end of the test.
    TestWindow::release (*screen.display, { 240, 240 });
}

TEST_F (DrawingGUIFixture, SelectedInControlModeIsCoveredInOrange)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    PageOnScreen screen (makeFixturePage (false));
    TestWindow window (*screen.display);
    auto* image = screen.gui<XGUIDrawingImageComponent> (screen.f.image);
    ASSERT_NE (image, nullptr);
    // Selecting in control mode and then delivering the posted messages lets the cover be drawn
    // before the snapshot is taken.
    image->XsetSelectState (true);
    XdeliverPostedMessages();
    const auto shot = screen.display->createComponentSnapshot (screen.display->getLocalBounds());
    writeArtefact (shot, "selected_image.png");
    // (85, 270) lies inside the green picture, so the cover must turn it reddish and not leave it
    // green.
    const auto pixel = shot.getPixelAt (85, 270);
    EXPECT_GT (pixel.getRed(), 150) << pixel.toDisplayString (true);
    EXPECT_NE (pixel, juce::Colours::green);
}

TEST_F (DrawingGUIFixture, PageButtonsChangePagesThroughTheWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    PageOnScreen first (makeFixturePage (false));
    TestWindow firstWindow (*first.display);
    auto* text = first.gui<XGUIDrawingPageButtonComponent> (first.f.textButton);
    ASSERT_NE (text, nullptr);
    EXPECT_TRUE (text->pageButtonListeners.contains (first.display.get()));

    TestWindow::press (*first.display, { 240, 240 });
    // A press alone changes no page; the change is sent on release and arrives through the message
    // loop.
    EXPECT_TRUE (first.owner.calls.isEmpty());
    TestWindow::release (*first.display, { 240, 240 });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return first.owner.calls.size() == 1; }, 5000));
    EXPECT_EQ (first.owner.calls[0], "page Main Hall");
    EXPECT_FALSE (text->pressed);

    // A second page whose image button names the first; released outside the button.
    auto second = makeFixturePage (false);
    // The second page's image button names the first page, so its release must report "page
    // First".
    second.imageButton->pageName = "First";
    PageOnScreen secondScreen (std::move (second));
    TestWindow secondWindow (*secondScreen.display);
    TestWindow::press (*secondScreen.display, { 340, 240 });
    // The release lands far outside the button at (700, 550), and the page change is still
    // expected.
    TestWindow::release (*secondScreen.display, { 700, 550 });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return secondScreen.owner.calls.size() == 1; }, 5000));
    EXPECT_EQ (secondScreen.owner.calls[0], "page First");

    // A press on the browser, a shape or the page itself changes nothing.
    TestWindow::press (*secondScreen.display, { 40, 40 });
    TestWindow::release (*secondScreen.display, { 40, 40 });
    // Two rounds of posted messages are delivered, so a late page change would show in the count.
    XdeliverPostedMessages (2);
    EXPECT_EQ (secondScreen.owner.calls.size(), 1);

}

} // namespace drawingwindowtest
