/*
 * Checks how Control guards pages with passwords. Panels are generated from lists of page
 * descriptions, reloaded, then driven with swipes, menu choices, page-button names, the page
 * choice, the password prompt, the lock button and periodic events. After each scripted case the
 * test compares the shown page, the dialog, the count of warning boxes, the lock button and which
 * page display holds subscriptions. Further tests cover a lock that falls due under an open
 * dialog, suspension closing time-locked pages, and the panel-wide password in front of the
 * configuration dialog. The first and last tests also check that no typed password reaches the
 * log.
 */
#include "app/ControlPanelTestSupport.h"
#include "app/XControlConfigDialog.h"
#include "app/XControlScreenSelectDialog.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/widgets/XGenericDialogs.h"
#include "localisation/XTextTables.h"

namespace controlpagepasswordtest
{

using namespace paneltest;

namespace
{
    using ControlPagePasswords = PanelFixture;

    // One page of a generated panel. An empty password leaves the page unprotected, and each flag
    // that is set adds its attribute to the page.
    struct PageSpec
    {
        const char* name;
        const char* password;
        bool autoLogout = false;
        bool timeoutLogout = false;
    };

    // Page numbers are the positions in the list, so the first entry is page 0.
    juce::String panelOf (const std::vector<PageSpec>& pages)
    {
        juce::String body;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            juce::String extra;
            // An empty password writes no PASSWORD attribute at all, rather than an empty one.
            if (juce::String (pages[i].password).isNotEmpty())
                extra << " PASSWORD=\"" << pages[i].password << "\"";
            if (pages[i].autoLogout)
                extra << " AUTO_LOGOUT=\"TRUE\"";
            if (pages[i].timeoutLogout)
                extra << " TIMEOUT_LOGOUT=\"TRUE\"";
            body << page ((int) i, pages[i].name, extra);
        }
        return panel (body);
    }

    // What is on the screen: 0 a page or nothing, 3 the page choice, 6 the password prompt.
    int dialogShown (Control& c)
    {
        auto* dialog = c.XgetCurrentDialog();
        if (dialog == nullptr)
            return 0;
        if (dialog == XControlScreenSelectDialog::C_Singleton)
            return 3;
        if (dialog == XAsyncUserInputDialog::C_Singleton)
            return 6;
        // Any other dialog, such as the configuration dialog, gives -1, which no case expects.
        return -1;
    }

    // Only page One needs a password, so swiping right from Zero lands on it and a lock moves on
    // to Two.
    const std::vector<PageSpec> C_middleProtected { { "Zero", "" }, { "One", "pw-Bravo7" }, { "Two", "" } };
    // With no open page at all, loading this panel can show no page and ends in the page choice.
    const std::vector<PageSpec> C_allProtected { { "Zero", "pw-Alpha3" }, { "One", "pw-Bravo7" } };
    const std::vector<PageSpec> C_autoLogout { { "Zero", "" }, { "One", "pw-Bravo7", true } };
    // Only the second page locks itself after a time on screen. The first stays open for the lock
    // to move to.
    const std::vector<PageSpec> C_timed { { "Zero", "" }, { "Timed", "pw-Tango9", false, true } };
}

TEST_F (ControlPagePasswords, PageChangesPasswordsLocksAndTimedLocks)
{
    // One scripted run on a freshly loaded panel, with the state expected once all its steps are
    // done.
    struct Case
    {
        const char* what;
        std::vector<PageSpec> pages;
        int periodicReadSeconds;
        std::vector<std::string> steps;
        int page;          // shown page afterwards (-1: none)
        int dialog;        // 0, 3 (page choice) or 6 (password prompt)
        int warnings;      // "Invalid Password!" boxes
        bool lockButton;
    };
    // Step words as the cases use them: swipe 2 goes to the next page and 3 to the previous one;
    // swipe 0 shows the menu bar and 1 hides it; choose n presses button n of the page choice,
    // where 0 cancels and n picks page n - 1. The timed cases put the lock at the first event that
    // brings the time on the page to 120 s. Period 0 counts 10 s per event, so 11 events (110 s)
    // keep the page and 12 (120 s) lock it. Period 30 locks at 4 events (120 s); period 50 locks
    // at 3 (150 s), not 2 (100 s).
    const std::vector<Case> cases = {
        { "swiping left onto a protected page asks for its password", C_middleProtected, 0, { "swipe 2" }, 0, 6, 0, false },
        { "cancel keeps the page shown", C_middleProtected, 0, { "swipe 2", "cancel" }, 0, 0, 0, false },
        { "a wrong password warns and stays", C_middleProtected, 0, { "swipe 2", "ok wrong-Xray3" }, 0, 0, 1, false },
        { "letter case counts", C_middleProtected, 0, { "swipe 2", "ok PW-BRAVO7" }, 0, 0, 1, false },
        { "the right one opens the page with the lock button", C_middleProtected, 0, { "swipe 2", "ok pw-Bravo7" }, 1, 0, 0, true },
        { "an open page stays open when left and shown again", C_middleProtected, 0,
          { "swipe 2", "ok pw-Bravo7", "swipe 3", "swipe 2" }, 1, 0, 0, true },
        { "lock moves on to the next open page", C_middleProtected, 0, { "menu 1", "ok pw-Bravo7", "lock" }, 2, 0, 0, false },
        { "lock searches from the first page, never the page itself", C_middleProtected, 0,
          { "menu 1", "ok pw-Bravo7", "lock", "lock" }, 0, 0, 0, false },
        { "after a lock the page asks again", C_middleProtected, 0, { "menu 1", "ok pw-Bravo7", "lock", "menu 1" }, 2, 6, 0, false },
        { "a page button goes to the page of that name", C_middleProtected, 0, { "goto Two" }, 2, 0, 0, false },
        { "an unknown page name does nothing", C_middleProtected, 0, { "goto Three", "goto two" }, 0, 0, 0, false },
        { "out-of-range page numbers do nothing", C_middleProtected, 0, { "menu -1", "menu 3", "swipe 3", "swipe 9" }, 0, 0, 0, false },
        { "with the menu bar shown swipes do not change the page", C_middleProtected, 0,
          { "swipe 0", "swipe 0", "swipe 2" }, 0, 0, 0, false },
        { "the menu bar hidden again lets swipes through", C_middleProtected, 0, { "swipe 0", "swipe 1", "goto Two", "swipe 3" },
          2, 6, 0, false },
        { "all pages protected: the load ends in the page choice", C_allProtected, 0, {}, -1, 3, 0, false },
        { "choosing a page asks for its password", C_allProtected, 0, { "choose 1" }, -1, 6, 0, false },
        { "a wrong password brings the choice back", C_allProtected, 0, { "choose 1", "ok wrong-Xray3" }, -1, 3, 0, false },
        { "cancel brings the choice back", C_allProtected, 0, { "choose 2", "cancel" }, -1, 3, 0, false },
        { "the choice's cancel without a page brings it back", C_allProtected, 0, { "choose 0" }, -1, 3, 0, false },
        { "the right password shows the page", C_allProtected, 0, { "choose 1", "ok pw-Alpha3" }, 0, 0, 0, true },
        { "lock with no other open page: the choice", C_allProtected, 0, { "choose 1", "ok pw-Alpha3", "lock" }, -1, 3, 0, true },
        { "auto log-out: leaving the page drops its login", C_autoLogout, 0,
          { "swipe 2", "ok pw-Bravo7", "swipe 3", "swipe 2" }, 0, 6, 0, false },
        { "timed lock, period 0: not after 11 events of 10 s", C_timed, 0,
          { "menu 1", "ok pw-Tango9", "tick 11" }, 1, 0, 0, true },
        { "timed lock, period 0: after 12", C_timed, 0, { "menu 1", "ok pw-Tango9", "tick 12" }, 0, 0, 0, false },
        { "timed lock, period 30: not after 3", C_timed, 30, { "menu 1", "ok pw-Tango9", "tick 3" }, 1, 0, 0, true },
        { "timed lock, period 30: after 4", C_timed, 30, { "menu 1", "ok pw-Tango9", "tick 4" }, 0, 0, 0, false },
        { "timed lock, period 50: not after 2", C_timed, 50, { "menu 1", "ok pw-Tango9", "tick 2" }, 1, 0, 0, true },
        { "timed lock, period 50: after 3", C_timed, 50, { "menu 1", "ok pw-Tango9", "tick 3" }, 0, 0, 0, false },
        { "showing the page again restarts the count", C_timed, 30,
          { "menu 1", "ok pw-Tango9", "tick 3", "menu 0", "menu 1", "tick 3" }, 1, 0, 0, true },
        { "using other pages does not run the count", C_timed, 30,
          { "menu 1", "ok pw-Tango9", "tick 2", "menu 0", "tick 5", "menu 1", "tick 1" }, 1, 0, 0, true },
    };

    auto& ctl = startWithServices();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The period is set before reload, so the panel's timed page counts with this case's
        // value.
        XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead = c.periodicReadSeconds;
        writeConfig (panelOf (c.pages));
        reload();
        ctl.XdisplaySwipeRequest (1);   // the menu bar of the case before goes
        // Cleared per case, so only boxes shown during this case's steps count as warnings.
        prompt.shown.clear();
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (step);
            // Steps without an argument, such as lock or cancel, get an empty words[1], so cancel
            // leaves the field empty.
            const auto words = juce::StringArray::fromTokens (juce::String (step), " ", "");
            const auto& verb = words[0];
            const auto argument = words[1];
            if (verb == "swipe")
                ctl.XdisplaySwipeRequest (argument.getIntValue());
            else if (verb == "menu")
                ctl.XmenuPageChangeHandler (argument.getIntValue());
            else if (verb == "goto")
                ctl.XpageChangeRequestHandler (argument);
            else if (verb == "choose")
            {
                ASSERT_EQ (dialogShown (ctl), 3);
                // Button 3 addresses the page choice; the argument is the button index described
                // above the cases.
                ctl.XdialogButtonPressedHandler (3, argument.getIntValue());
            }
            else if (verb == "ok" || verb == "cancel")
            {
                ASSERT_EQ (dialogShown (ctl), 6);
                // Whatever is typed is masked with the bullet character U+2022.
                EXPECT_EQ (input->textField.getPasswordCharacter(), (juce::juce_wchar) 0x2022);
                EXPECT_EQ (input->promptLabel.getText(), XLiteral::get (28));
                // The text is set with notification, as typing would, before the button press is
                // simulated.
                input->textField.setText (argument, true);
                input->buttonClicked (verb == "ok" ? &input->okButton : &input->cancelButton);
                // Nothing typed stays behind in the prompt.
                EXPECT_TRUE (input->textField.getText().isEmpty());
                EXPECT_TRUE (input->userInput.isEmpty());
            }
            else if (verb == "lock")
                ctl.XmenuButtonActionHandler (5);
            else if (verb == "tick")
            {
                for (int n = argument.getIntValue(); n > 0; --n)
                {
                    ASSERT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
                    // A period of 0 falls back to 10 s. Otherwise the timer restarts with the set
                    // seconds in milliseconds, e.g. 30 gives 30000.
                    const int expectedPeriod = c.periodicReadSeconds > 0 ? c.periodicReadSeconds * 1000 : 10000;
                    fire();
                    EXPECT_EQ (timer.starts.back(), expectedPeriod);
                }
            }
            else
                FAIL() << "unknown step";
        }

        EXPECT_EQ (ctl.XgetCurrentPage(), c.page);
        EXPECT_EQ (dialogShown (ctl), c.dialog);
        int warnings = 0;
        for (const auto& s : prompt.shown)
            warnings += s.message == XLiteral::get (29) ? 1 : 0;
        EXPECT_EQ (warnings, c.warnings);
        // Every box shown must be a warning; any other message fails here.
        EXPECT_EQ ((int) prompt.shown.size(), warnings);
        EXPECT_EQ (ctl.XgetMenuBar()->lockButton.isVisible(), c.lockButton);
        // Exactly the page on the screen holds its subscriptions; a page under a dialog or a
        // locked one holds none.
        for (int i = 0; i < ctl.XgetPageCount(); ++i)
        {
            auto* display = ctl.XgetPageDisplay (i);
            // A dialog over the page counts as the page being off screen, even when a page number
            // is current.
            const bool onScreen = i == c.page && c.dialog == 0;
            EXPECT_EQ (display->getParentComponent() == &ctl, onScreen) << i;
            EXPECT_EQ (display->subscribed, onScreen) << i;
        }
    }

    // No password, right or wrong, reached the log.
    const auto text = log();
    // The log must hold something, or the absence checks below would pass on nothing.
    EXPECT_TRUE (text.isNotEmpty());
    for (auto* secret : { "pw-Alpha3", "pw-Bravo7", "pw-Tango9", "wrong-Xray3", "PW-BRAVO7" })
        EXPECT_FALSE (text.containsIgnoreCase (secret)) << secret;
}

TEST_F (ControlPagePasswords, ALockDueUnderADialogComesWhenTheDialogCloses)
{
    auto& ctl = startWithServices();
    XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead = 0;
    auto* input = XAsyncUserInputDialog::XgetInstance();
    // dialog is 1 for the configuration dialog, opened by menu action 1, or 3 for the page choice,
    // opened by menu action 4. closeButton is the button that closes it.
    struct Case { const char* what; int dialog; int closeButton; int page; };
    const Case cases[] = {
        // Closed on the timed page: the lock follows, the next open page is shown.
        { "the configuration dialog", 1, 0, 0 },
        // The page choice leads to another page: the timed page's login is gone all the same.
        { "the page choice", 3, 1, 0 },
        { "the page choice, cancelled", 3, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeConfig (panelOf (C_timed));
        reload();
        // Each case starts on the timed page, opened with its password.
        ctl.XmenuPageChangeHandler (1);
        input->textField.setText ("pw-Tango9", true);
        input->buttonClicked (&input->okButton);
        ASSERT_EQ (ctl.XgetCurrentPage(), 1);
        ctl.XmenuButtonActionHandler (c.dialog == 1 ? 1 : 4);
        ASSERT_NE (ctl.XgetCurrentDialog(), nullptr);
        // Twelve events of 10 s (period 0) reach the 120 s the timed lock needs.
        for (int n = 0; n < 12; ++n)
        {
            ASSERT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
            fire();
        }
        // Due, not taken: the dialog stays on the screen, alone.
        EXPECT_EQ (ctl.XgetLockDuePage(), 1);
        EXPECT_NE (ctl.XgetCurrentDialog(), nullptr);
        EXPECT_NE (ctl.XgetPageDisplay (1)->getParentComponent(), &ctl);
        EXPECT_TRUE (ctl.XisPageOpen (1));

        // Closing the dialog takes the due lock: the due mark clears, the timed page's login is
        // dropped and the next open page is shown and subscribed.
        ctl.XdialogButtonPressedHandler (c.dialog, c.closeButton);
        EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);
        EXPECT_EQ (ctl.XgetLockDuePage(), -1);
        EXPECT_EQ (ctl.XgetCurrentPage(), c.page);
        EXPECT_FALSE (ctl.XisPageOpen (1));
        EXPECT_EQ (ctl.XgetPageDisplay (c.page)->getParentComponent(), &ctl);
        EXPECT_TRUE (ctl.XgetPageDisplay (c.page)->subscribed);
    }
}

TEST_F (ControlPagePasswords, SuspensionClosesTimedProtectedPages)
{
    auto& ctl = startWithServices();
    writeConfig (panelOf ({ { "Zero", "" }, { "Timed", "pw-Tango9", false, true }, { "Kept", "pw-Kilo5" } }));
    reload();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    // Page 2 is opened first, so the timed page 1 is the one shown when suspension comes.
    for (int target : { 2, 1 })
    {
        ctl.XmenuPageChangeHandler (target);
        input->textField.setText (target == 1 ? "pw-Tango9" : "pw-Kilo5", true);
        input->buttonClicked (&input->okButton);
        ASSERT_EQ (ctl.XgetCurrentPage(), target);
    }
    ctl.XsuspendApplication();
    ctl.XresumeApplication();
    // The timed page closed and the next open page is shown; the other login holds.
    EXPECT_EQ (ctl.XgetCurrentPage(), 2);
    EXPECT_FALSE (ctl.XisPageOpen (1));
    EXPECT_FALSE (ctl.XisPageVisited (1));
    EXPECT_TRUE (ctl.XisPageOpen (2));
    EXPECT_TRUE (ctl.XgetPageDisplay (2)->subscribed);
    EXPECT_FALSE (ctl.XgetPageDisplay (1)->subscribed);
}

TEST_F (ControlPagePasswords, TheDevicePasswordGuardsTheConfigurationDialog)
{
    struct Case
    {
        const char* what;
        // The password goes on the panel itself, not on a page.
        const char* devicePassword;   // empty: none
        const char* typed;            // null: no prompt expected, or cancel
        bool opens;
    };
    const Case cases[] = {
        { "no device password: the dialog opens at once", "", nullptr, true },
        { "a wrong one restores the page without a message", "dev-Echo4", "dev-echo4", false },
        { "cancel restores the page", "dev-Echo4", nullptr, false },
        { "the right one opens the dialog", "dev-Echo4", "dev-Echo4", true },
    };
    auto& ctl = startWithServices();
    auto* input = XAsyncUserInputDialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::String password (c.devicePassword);
        // A panel with a single unprotected page; the password, when given, is a panel attribute.
        writeConfig (panel (page (0, "Zero"), password.isEmpty() ? juce::String() : " PASSWORD=\"" + password + "\""));
        reload();
        prompt.shown.clear();
        // Menu action 1 asks for the configuration dialog, behind the device password if the panel
        // has one.
        ctl.XmenuButtonActionHandler (1);
        if (password.isNotEmpty())
        {
            ASSERT_EQ (ctl.XgetCurrentDialog(), input);
            EXPECT_EQ (input->textField.getPasswordCharacter(), (juce::juce_wchar) 0x2022);
            // The expected text differs from the device password only in letter case, so it must
            // be refused.
            input->textField.setText (c.typed != nullptr ? c.typed : "", true);
            input->buttonClicked (c.typed != nullptr ? &input->okButton : &input->cancelButton);
            EXPECT_TRUE (input->userInput.isEmpty());
        }
        EXPECT_EQ (ctl.XgetCurrentDialog() == XControlConfigDialog::C_Singleton && ctl.XgetCurrentDialog() != nullptr, c.opens);
        // Unlike a page password, a wrong device password shows no warning box.
        EXPECT_TRUE (prompt.shown.empty());
        if (! c.opens)
        {
            EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);
            // When the dialog does not open, page 0 is back on the screen.
            EXPECT_EQ (ctl.XgetPageDisplay (0)->getParentComponent(), &ctl);
        }
        else
            ctl.XdialogButtonPressedHandler (1, 0);
    }
    // The device password must not reach the log, neither as set nor in the wrong case that was
    // typed.
    EXPECT_FALSE (log().contains ("dev-Echo4"));
    EXPECT_FALSE (log().containsIgnoreCase ("dev-echo4"));
}

} // namespace controlpagepasswordtest
