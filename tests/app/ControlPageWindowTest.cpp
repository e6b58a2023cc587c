/*
 * Drives a Control panel inside a real native window on an X display, sending mouse presses and
 * releases through the window's peer so that page buttons, swipes, password prompts and the menu
 * bar react as they would to a user. Each windowed test loads a small configuration through the
 * shared panel fixture and shows the Control, non-owned, in a DocumentWindow. It then delivers
 * posted messages and polls the message loop for the expected state, and clears the window's
 * content before the window is destroyed. One test instead launches the built binary on a private
 * virtual display and polls screen captures until page one appears.
 */
#include "app/ControlPanelTestSupport.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/widgets/XGenericDialogs.h"
#include "app/XControlScreenSelectDialog.h"
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include "support/XTestPictures.h"

namespace controlpagewindowtest
{

using namespace paneltest;

namespace
{
    using ControlPageWindow = PanelFixture;

    // Only the variable's presence is checked, not whether the display answers; every windowed
    // test checks it first and skips without it.
    bool hasDisplay() { return std::getenv ("DISPLAY") != nullptr; }

    // A mouse event at a point of a component, through its window's peer.
    void send (juce::Component& component, juce::Point<int> point, juce::ModifierKeys mods)
    {
        // The peer exists only once the component is in a visible native window, so this helper
        // must run after setVisible; an ASSERT failing here returns from this helper only, and the
        // calling test goes on.
        auto* peer = component.getPeer();
        ASSERT_NE (peer, nullptr);
        // The point goes to screen coordinates and then into the peer's own space, so it lands on
        // the intended spot even when the component is offset from the peer's origin.
        const auto position = peer->globalToLocal (component.localPointToGlobal (point).toFloat());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    // A press is two events at the same point: one with no buttons, to move the pointer there,
    // then one with the left button down; the change in buttons is what produces the mouse-down.
    void press (juce::Component& c, juce::Point<int> p)
    {
        send (c, p, juce::ModifierKeys());
        send (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    }

    // This mirrors press: first the left button is still held at the new point, which becomes a
    // drag if the point moved, then the button is released there.
    void release (juce::Component& c, juce::Point<int> p)
    {
        send (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (c, p, juce::ModifierKeys());
    }

    // The canvas colour of the runtime's background.
    const juce::Colour C_canvas (0xffcbcbcbu);
}

TEST_F (ControlPageWindow, PageButtonsChangeThePageThroughTheWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto& ctl = start();
    // Two pages whose buttons name each other, and a protected third.
    writeConfig (panel (page (0, "First", {}, pageButton (0, "Second", 600, 400) + pageButton (1, "Third", 100, 400))
                        + page (1, "Second", {}, pageButton (0, "First", 300, 200))
                        + page (2, "Third", " PASSWORD=\"pw-Golf2\"")));
    // The configuration is loaded directly rather than through the timer, so page 0 is current
    // before the window appears.
    ASSERT_TRUE (ctl.XloadControlPanelFromConfig());
    juce::DocumentWindow window ("Pages", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    // The fixture keeps ownership of the Control, so the window must not delete it; the true makes
    // the window resize to fit the Control.
    window.setContentNonOwned (&ctl, true);
    window.setVisible (true);
    // The messages posted by showing the window are delivered before any mouse event is sent.
    XdeliverPostedMessages();
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);

    // A press alone changes nothing; the release does.
    press (ctl, { 655, 425 });
    // 655, 425 lies inside the Second button, which spans 600 to 710 across and 400 to 450 down.
    XdeliverPostedMessages();
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);
    release (ctl, { 655, 425 });
    // The page change arrives through the message loop, so the test polls for up to 5 s;
    // afterwards only the shown page stays subscribed.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentPage() == 1; }, 5000));
    EXPECT_TRUE (ctl.XgetPageDisplay (1)->subscribed);
    EXPECT_FALSE (ctl.XgetPageDisplay (0)->subscribed);

    // Released outside the button: the page changes all the same.
    press (ctl, { 355, 225 });
    // The press at 355, 225 falls inside page 1's First button (300 to 410 by 200 to 250); 790, 10
    // is far outside that button.
    release (ctl, { 790, 10 });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentPage() == 0; }, 5000));

    // A protected page asks for its password first.
    press (ctl, { 155, 425 });
    // 155, 425 is inside the Third button (100 to 210 by 400 to 450); Third has a password, so the
    // release raises the shared input dialog and does not switch pages.
    release (ctl, { 155, 425 });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == XAsyncUserInputDialog::C_Singleton; }, 5000));
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);

    // Only the writing of the artefact is checked, not the picture's content.
    const auto shot = ctl.createComponentSnapshot (ctl.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (shot, "app", "password_prompt_over_page.png"));
    // The window holds the Control without owning it, so the Control is detached before the window
    // goes out of scope.
    window.clearContentComponent();
}

TEST_F (ControlPageWindow, AnAutoLockDueUnderAnOpenPromptWaitsUntilThePromptIsClosed)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    // This also fires the second start-up event, so the timer goes on producing the periodic
    // events that this test counts.
    auto& ctl = startWithServices();
    XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead = 0;   // periodic events 10 s apart
    // The device password guards the configuration button; page 1 has its own password and the
    // TIMEOUT_LOGOUT flag.
    writeConfig (panel (page (0, "Zero") + page (1, "Timed", " PASSWORD=\"pw-Tango9\" TIMEOUT_LOGOUT=\"TRUE\""),
                        " PASSWORD=\"dev-Echo4\""));
    reload();
    juce::DocumentWindow window ("Auto-lock", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&ctl, true);
    window.setVisible (true);
    XdeliverPostedMessages();
    // The same instance serves both password prompts, so comparing against it shows only that some
    // password prompt is the current dialog.
    auto* input = XAsyncUserInputDialog::XgetInstance();
    auto click = [&] (juce::Component& target)
    {
        // press and release take points local to the Control, so the target's centre is first
        // mapped into the Control's space.
        const auto centre = ctl.getLocalPoint (&target, target.getLocalBounds().getCentre());
        press (ctl, centre);
        release (ctl, centre);
        XdeliverPostedMessages();
    };

    // The timed page opened with its password.
    ctl.XmenuPageChangeHandler (1);
    // The menu request does not switch pages at once; it raises the prompt, and only OK with the
    // matching text completes the change.
    ASSERT_EQ (ctl.XgetCurrentDialog(), input);
    input->textField.setText ("pw-Tango9", true);
    click (input->okButton);
    ASSERT_EQ (ctl.XgetCurrentPage(), 1);

    // The menu bar comes with an upward swipe; its configuration button asks for the device
    // password.
    press (ctl, { 400, 300 });
    // The press at y 300 and the release at y 150 make a 150-pixel upward drag, which the Control
    // reads as the swipe that brings the menu bar.
    release (ctl, { 400, 150 });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XisMenuBarShown(); }, 5000));
    click (ctl.XgetMenuBar()->configButton);
    // The device-password prompt is deliberately left open for the timed events that follow.
    ASSERT_EQ (ctl.XgetCurrentDialog(), input);

    // Two minutes of periodic events: the lock falls due under the prompt, which stays on the
    // screen and in reach.
    for (int n = 0; n < 12; ++n)
    {
        // The pending event is checked before each firing, so all twelve firings are periodic
        // events.
        ASSERT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
        fire();
    }
    // Because a prompt is open, the lock is only recorded as due on page 1; the page stays current
    // and the prompt stays the dialog.
    EXPECT_EQ (ctl.XgetLockDuePage(), 1);
    EXPECT_EQ (ctl.XgetCurrentDialog(), input);
    EXPECT_EQ (ctl.XgetCurrentPage(), 1);
    // While the prompt is up, the page display is not a direct child of the Control.
    EXPECT_NE (ctl.XgetPageDisplay (1)->getParentComponent(), &ctl);
    const auto cancelCentre = ctl.getLocalPoint (&input->cancelButton, input->cancelButton.getLocalBounds().getCentre());
    // The hit test at the Cancel button's centre must find the button itself, so nothing added for
    // the lock sits above the prompt and catches clicks.
    EXPECT_EQ (ctl.getComponentAt (cancelCentre), &input->cancelButton);
    EXPECT_TRUE (testpictures::writeArtefact (ctl.createComponentSnapshot (ctl.getLocalBounds()), "app", "auto_lock_due_under_prompt.png"));

    // Cancel: the prompt goes, then the lock: the timed page is closed and page one shown.
    click (input->cancelButton);
    // Closing the prompt carries out the deferred lock: the due marker goes back to -1, page 1
    // closes and page 0 is again a child of the Control.
    EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);
    EXPECT_EQ (ctl.XgetLockDuePage(), -1);
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);
    EXPECT_FALSE (ctl.XisPageOpen (1));
    EXPECT_EQ (ctl.XgetPageDisplay (0)->getParentComponent(), &ctl);

    // The menu works as before: the page list opens from it.
    if (! ctl.XisMenuBarShown())
    {
        // The bar may have hidden itself during the timed events, so it is swiped back in only
        // when it is gone.
        press (ctl, { 400, 300 });
        release (ctl, { 400, 150 });
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XisMenuBarShown(); }, 5000));
    }
    click (ctl.XgetMenuBar()->screensButton);
    // The screens button opens the page list as the current dialog, which shows the menu still
    // works after the lock.
    EXPECT_EQ (ctl.XgetCurrentDialog(), XControlScreenSelectDialog::C_Singleton);
    window.clearContentComponent();
}

// Runs the real binary against a temporary home that holds a settings file and the example
// configuration, on a private virtual display of 1024 by 768.
TEST (ControlPanelRun, TheBinaryShowsPageOneOfTheExample)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    const auto home = XmakeTestFolder ("panelhome");
    const auto dataFolder = home.getChildFile (".config/StarharborControl");
    ASSERT_TRUE (dataFolder.createDirectory());
    ASSERT_TRUE (dataFolder.getChildFile ("Settings.xml").replaceWithText (
        "<VELMAR><SYSTEM_SETTINGS LAST_USED_IP=\"10.77.0.1\"/></VELMAR>"));
    // The example is placed in the data folder under the temporary home, where the binary reads
    // its configuration.
    ASSERT_TRUE (exampleFile().copyFileTo (dataFolder.getChildFile ("ControlPanelConfig.xml")));

    // Page one has its "Levels" button at 540, 400 (110 x 50) and its dial at 40, 80; the
    // runtime's canvas colour elsewhere.
    const auto showsPageOne = [] (const juce::Image& image)
    {
        // A capture that is invalid or smaller than the 800 by 480 page never counts as page one.
        if (! image.isValid() || image.getWidth() < 800 || image.getHeight() < 480)
            return false;
        // 595, 425 lies inside the Levels button (540 to 650 by 400 to 450), and 500, 300 must
        // still be bare canvas.
        return image.getPixelAt (595, 425) != C_canvas && image.getPixelAt (725, 425) != C_canvas
            && image.getPixelAt (500, 300) == C_canvas;
    };

    XPrivateDisplay display (1024, 768);
    ASSERT_TRUE (display.XgetName().isNotEmpty()) << "Xvfb did not start";
    juce::Image screen;
    {
        const XApplicationRunLock runLock;
        const pid_t pid = XstartApplication (home, display.XgetName());
        ASSERT_GT (pid, 0);
        // Captures are polled for up to 60 s; the result is checked again below, so a capture
        // taken when time ran out is still saved and then fails the test.
        screen = display.XcaptureWhen (showsPageOne, 60000);
        // The binary is stopped inside the scope, before the lock is released and before any check
        // of the picture.
        XstopApplication (pid, 20000);
    }
    EXPECT_TRUE (testpictures::writeArtefact (screen, "app", "example_page_one.png"));
    ASSERT_TRUE (showsPageOne (screen)) << "page one did not appear within 60 s";
}

TEST_F (ControlPageWindow, TheMenuBarComesWithASwipeAndHidesItselfWhenLeftAlone)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto& ctl = start();
    writeConfig (panel (page (0, "First") + page (1, "Second")));
    ASSERT_TRUE (ctl.XloadControlPanelFromConfig());
    juce::DocumentWindow window ("Menu bar", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&ctl, true);
    window.setVisible (true);
    // The test waits up to 20 s for the Control to be showing, so that the swipe reaches a visible
    // page.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.isShowing(); }, 20000));
    XdeliverPostedMessages();
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);
    ASSERT_FALSE (ctl.XisMenuBarShown());

    // An upward swipe on the page brings the bar; nothing touches it afterwards.
    press (ctl, { 400, 300 });
    release (ctl, { 400, 150 });
    // The time is taken right after the swipe, so the hide delay is measured from about when the
    // bar came and not from the end of the wait.
    const auto swiped = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XisMenuBarShown(); }, 5000));
    EXPECT_TRUE (testpictures::writeArtefact (ctl.createComponentSnapshot (ctl.getLocalBounds()), "app", "menu_bar_shown.png"));

    // It goes by itself, its idle time (10 s) after it came.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ! ctl.XisMenuBarShown(); }, 60000)) << "the menu bar stays";
    // A floor of 9000 ms rather than the full 10 s leaves room for timer jitter and still catches
    // a bar that hides early.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - swiped, 9000.0) << "gone before its idle time";
    // Hiding removes the bar from the component tree; it is not merely made invisible.
    EXPECT_EQ (ctl.XgetMenuBar()->getParentComponent(), nullptr);
    window.clearContentComponent();
}

} // namespace controlpagewindowtest
