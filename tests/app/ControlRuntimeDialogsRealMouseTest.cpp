#include "app/ControlPanelTestSupport.h"
#include "app/XControlScreenSelectDialog.h"
#include "editors/RealInputSupport.h"

namespace controlruntimedialogsrealmousetest
{

using namespace paneltest;
using namespace realinput;

namespace
{
    // Control in a window of its own, operated with the X server's real pointer.
    struct RealMouseRuntimeDialogs : PanelFixture
    {
        bool show (Control& ctl)
        {
            shown = std::make_unique<ShownWindow> (ctl, "Runtime dialogs");
            return shown->waitUntilShown() && shown->waitForPointer();
        }

        static bool clickAt (juce::Point<int> screenPoint)
        {
            return xdotool (moveTo (screenPoint)) && xdotool ({ "click", "1" });
        }

        static bool click (juce::Component& component)
        {
            return clickAt (component.getScreenBounds().getCentre());
        }

        // An upward swipe over the page, which brings the menu bar.
        static bool swipeUp (Control& ctl)
        {
            auto at = [&] (int y) { return moveTo (ctl.localPointToGlobal (juce::Point<int> (400, y))); };
            if (! xdotool (at (300)) || ! xdotool ({ "mousedown", "1" }))
                return false;
            for (int y : { 260, 220, 180, 150 })
                if (! xdotool (at (y)))
                    return false;
            return xdotool ({ "mouseup", "1" });
        }

        bool showMenuBar (Control& ctl)
        {
            return swipeUp (ctl) && XpumpMessageLoopUntil ([&] { return ctl.XisMenuBarShown(); }, 10000);
        }

        std::unique_ptr<ShownWindow> shown;
    };

    // The dialog's reports, in the order they came.
    struct Reports : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int, int button) override { buttons.push_back (button); }
        std::vector<int> buttons;
    };
}

// The page overview: over each picture a handle with the pointing hand; a press of the pointer
// on the third picture reports 3, and the runtime shows the third page.
TEST_F (RealMouseRuntimeDialogs, APressOnTheThirdPictureOfThePageOverviewReportsThree)
{
    if (! haveDisplay())
        return;
    auto& ctl = startWithServices();
    writeConfig (panel (page (0, "First") + page (1, "Second") + page (2, "Third") + page (3, "Fourth")));
    reload();
    ASSERT_TRUE (show (ctl));
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);

    ASSERT_TRUE (showMenuBar (ctl)) << "no menu bar";
    ASSERT_TRUE (click (ctl.XgetMenuBar()->screensButton));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() != nullptr
                                                     && ctl.XgetCurrentDialog() == XControlScreenSelectDialog::C_Singleton; }, 10000))
        << "the page overview did not open";
    auto* dialog = XControlScreenSelectDialog::C_Singleton;
    auto* screen = XControlScreenSelectDialog::C_selectScreen;
    ASSERT_EQ (screen->handles.size(), 4);
    juce::Component* third = screen->handles[2];
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return third->isShowing(); }, 10000));
    EXPECT_EQ (third->getScreenBounds(), screen->pictures[2]->getScreenBounds());

    // The pointer over the third picture: the handle is what it is over, with the pointing hand.
    const auto centre = third->getScreenBounds().getCentre();
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    for (int attempt = 0; attempt < 10 && mouse.getComponentUnderMouse() != third; ++attempt)
    {
        xdotool (moveTo (centre + juce::Point<int> (attempt % 2, 0)));
        XpumpMessageLoopUntil ([&] { return mouse.getComponentUnderMouse() == third; }, 500);
    }
    ASSERT_EQ (mouse.getComponentUnderMouse(), third);
    EXPECT_TRUE (third->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    Reports reports;
    dialog->XaddDialogButtonListener (&reports);
    ASSERT_TRUE (xdotool ({ "click", "1" }));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 10000)) << "the overview stayed";
    dialog->XremoveDialogButtonListener (&reports);
    EXPECT_EQ (reports.buttons, std::vector<int> { 3 });
    EXPECT_EQ (ctl.XgetCurrentPage(), 2);
}

} // namespace controlruntimedialogsrealmousetest
