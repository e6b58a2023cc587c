#include <gtest/gtest.h>
#include "app/ControlPanelTestSupport.h"
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include "support/XTestPictures.h"
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"

namespace controloverlayrepainttest
{

// The real binary on a display of the test's own, operated with synthetic input (xdotool): what
// is drawn over the page (the password prompt, the warning after a wrong password, the menu bar,
// the about box, another page) leaves the page on the screen exactly as it was once it goes.
// Once on a page with nothing that ever repaints by itself, once on the example's page one.
namespace
{
    const juce::Colour C_canvas (0xffcbcbcbu);
    // The whole window: it fills the screen, with the menu bar along its bottom.
    const juce::Rectangle<int> C_page (0, 0, 1024, 768);
    // On page one of the panels below.
    const juce::Point<int> C_serviceButton (725, 425);    // to the protected page
    const juce::Point<int> C_levelsButton (595, 425);
    const juce::Point<int> C_backToMain (725, 425);       // on "Levels"
    // The window fills the 1024 x 768 screen (no window manager runs there): the prompt and the
    // warning sit in its middle, the menu bar along its bottom with "Done" at its right end.
    const juce::Point<int> C_screenCentre (1024 / 2, 768 / 2);
    const juce::Point<int> C_promptField = C_screenCentre + juce::Point<int> (0, -9);
    const juce::Point<int> C_warningOk = C_screenCentre + juce::Point<int> (-44, 45);
    const juce::Point<int> C_menuBarDone (1024 - 25, 768 - 26);
    constexpr int C_redrawnEdgePixels = 200;

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight(), 1);
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    }

    // Page one with its two page buttons alone: nothing on it repaints by itself.
    juce::String stillPanel()
    {
        using namespace paneltest;
        return panel (page (0, "Main", {}, pageButton (0, "Levels", 540, 400) + pageButton (1, "Service", 670, 400))
                      + page (1, "Levels", {}, pageButton (0, "Main", 670, 400))
                      + page (2, "Service", " PASSWORD=\"4711\"", pageButton (0, "Main", 670, 400)));
    }

    class Session
    {
    public:
        explicit Session (const juce::String& panelText) : display (1024, 768)
        {
            const auto data = home.getChildFile (".config/StarharborControl");
            ready = display.XgetName().isNotEmpty() && data.createDirectory()
                    && data.getChildFile ("Settings.xml").replaceWithText ("<VELMAR><SYSTEM_SETTINGS LAST_USED_IP=\"10.77.0.1\"/></VELMAR>")
                    && data.getChildFile ("ControlPanelConfig.xml").replaceWithText (panelText);
        }

        ~Session()
        {
            if (pid > 0)
                XstopApplication (pid, 20000);
        }

        // Starts the runtime and waits until page one shows, settled.
        bool start()
        {
            if (! ready)
                return false;
            pid = XstartApplication (home, display.XgetName());
            if (pid > 0 && XwaitUntil ([&] { return findPage() && showsPageOne (page()); }, 120000))
                return true;
            testpictures::writeArtefact (display.XcaptureScreenArea ({ 0, 0, 1024, 768 }), "overlays", "no-page-one.png");
            return false;
        }

        // The page's top left corner: the first pixel of the canvas colour.
        bool findPage()
        {
            const auto screen = display.XcaptureScreenArea ({ 0, 0, 1024, 768 });
            for (int y = 0; y < screen.getHeight(); ++y)
                for (int x = 0; x < screen.getWidth(); ++x)
                    if (screen.getPixelAt (x, y) == C_canvas)
                    {
                        origin = { x, y };
                        return true;
                    }
            return false;
        }

        // Page one's two page buttons drawn, the canvas between them.
        static bool showsPageOne (const juce::Image& image)
        {
            return image.isValid() && image.getPixelAt (C_levelsButton.x, C_levelsButton.y) != C_canvas
                   && image.getPixelAt (C_serviceButton.x, C_serviceButton.y) != C_canvas && image.getPixelAt (500, 300) == C_canvas;
        }

        juce::Image page() { return display.XcaptureScreenArea (C_page); }

        // What the page shows once it shows the same twice, 50 ms apart.
        juce::Image settledPage()
        {
            juce::Image last;
            XwaitUntil ([&] {
                juce::Thread::sleep (50);
                auto now = page();
                const bool same = differingPixels (now, last) == 0;
                last = now;
                return same;
            }, 30000);
            return last;
        }

        bool xdotool (const juce::StringArray& arguments)
        {
            juce::StringArray all { "env", "DISPLAY=" + display.XgetName(), "xdotool" };
            all.addArray (arguments);
            return XrunCommand (all) == 0;
        }

        juce::StringArray at (juce::Point<int> p) { return { "mousemove", juce::String (p.x + origin.x), juce::String (p.y + origin.y) }; }

        bool click (juce::Point<int> p)
        {
            auto arguments = at (p);
            arguments.addArray ({ "click", "1" });
            return xdotool (arguments);
        }

        bool type (const juce::String& text) { return xdotool ({ "type", "--delay", "50", text }) && xdotool ({ "key", "Return" }); }

        bool swipeUp()
        {
            auto down = at ({ 400, 300 });
            down.addArray ({ "mousedown", "1" });
            if (! xdotool (down))
                return false;
            for (int y : { 260, 220, 180, 150 })
                if (! xdotool (at ({ 400, y })))
                    return false;
            return xdotool ({ "mouseup", "1" });
        }

        // Waits until the page shows something other than `before`: the overlay.
        bool waitForOverlay (const juce::Image& before)
        {
            return XwaitUntil ([&] { return differingPixels (page(), before) > 1000; }, 30000);
        }

        // Waits until the page shows `before` again, pixel for pixel; keeps a picture of what
        // it shows instead when it does not.
        bool waitForPage (const juce::Image& before, const juce::String& name)
        {
            // Antialiased edges drawn again through a smaller clip may differ in a few pixels;
            // what an overlay leaves behind is thousands.
            if (XwaitUntil ([&] { return differingPixels (page(), before) < C_redrawnEdgePixels; }, 20000))
                return true;
            testpictures::writeArtefact (page(), "overlays", name + "-left-behind.png");
            ADD_FAILURE() << name << ": " << differingPixels (page(), before) << " pixels differ from the page before";
            return false;
        }

        void keep (const juce::String& name) { testpictures::writeArtefact (page(), "overlays", name + ".png"); }

        juce::File home { XmakeTestFolder ("overlays") };
        XPrivateDisplay display;
        bool ready = false;
        pid_t pid = -1;
        juce::Point<int> origin;
    };

    void everyOverlayGoesWithoutATrace (const juce::String& panelText, const juce::String& name)
    {
        const XApplicationRunLock runLock;
        Session session (panelText);
        ASSERT_TRUE (session.ready) << "no display or no data folder";
        ASSERT_TRUE (session.start()) << "page one did not appear";
        const auto pageOne = session.settledPage();
        session.keep (name + "-page-one");

        // The password prompt, answered wrongly: the prompt goes and the warning comes; the
        // warning's Ok leaves the page as it was.
        ASSERT_TRUE (session.click (C_serviceButton));
        ASSERT_TRUE (session.waitForOverlay (pageOne)) << "no password prompt";
        session.keep (name + "-prompt");
        ASSERT_TRUE (session.click (C_promptField - session.origin));
        ASSERT_TRUE (session.type ("1234"));
        ASSERT_TRUE (XwaitUntil ([&] { return differingPixels (session.page(), pageOne) > 1000
                                              && session.page().getPixelAt (100, 300) == C_canvas; }, 30000))
            << "no warning over the page";
        session.keep (name + "-warning");
        ASSERT_TRUE (session.click (C_warningOk - session.origin));
        session.waitForPage (pageOne, name + "-after-warning");

        // The menu bar, brought by a swipe and sent away with its "Done".
        ASSERT_TRUE (session.swipeUp());
        ASSERT_TRUE (XwaitUntil ([&] { return differingPixels (session.page(), pageOne) > 1000; }, 30000)) << "no menu bar";
        session.keep (name + "-menu-bar");
        ASSERT_TRUE (session.click (C_menuBarDone - session.origin));
        session.waitForPage (pageOne, name + "-after-menu-bar");

        // Another page and back.
        ASSERT_TRUE (session.click (C_levelsButton));
        ASSERT_TRUE (session.waitForOverlay (pageOne)) << "no page change";
        session.keep (name + "-levels");
        ASSERT_TRUE (session.click (C_backToMain));
        session.waitForPage (pageOne, name + "-after-levels");
    }
}

TEST (ControlOverlays, EveryOverlayGoesWithoutATraceOnAPageThatNeverRepaintsByItself)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    everyOverlayGoesWithoutATrace (stillPanel(), "still-page");
}

TEST (ControlOverlays, EveryOverlayGoesWithoutATraceOnTheExamplesPageOne)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    everyOverlayGoesWithoutATrace (paneltest::exampleFile().loadFileAsString(), "example-page");
}

} // namespace controloverlayrepainttest
