/*
 * Checks the two ways the dialog framework reports a button press. Button listeners on a dialog
 * hear the dialog's type and the button. XModalDialog's static result listeners hear a modal
 * window's result with its dialog ID. Recording listeners capture each call and can run a hook
 * mid-walk to change the registrations. Modal tests show a dialog in a window, report or close it,
 * then pump the message loop until the result or the window's removal is seen. Each test that uses
 * the static result list holds a ModalListenersGuard so no listener stays in that list after its
 * test.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XModalDialog.h"
#include "foundation/XMessageBox.h"
#include "gui/widgets/XGenericDialogs.h"
#include "localisation/XTextTables.h"

namespace dialogframeworktest
{

namespace
{
    // Logs each (type, button) pair in arrival order, then runs the optional hook, which lets a
    // test act during the walk, for example by removing itself.
    struct RecordingButtonListener : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int type, int button) override
        {
            calls.push_back ({ type, button });
            if (onCall)
                onCall();
        }
        std::vector<std::pair<int, int>> calls;
        std::function<void()> onCall;
    };

    // Keeps every result it hears in received, but only those whose dialog ID matches its own in
    // acted. This lets a test tell hearing a result apart from acting on it.
    struct RecordingResultListener : XModalDialogResultListener
    {
        explicit RecordingResultListener (int own) : ownID (own) {}
        void XmodalDialogResultCallback (int dialogID, int result) override
        {
            received.push_back ({ dialogID, result });
            if (dialogID == ownID)
                acted.push_back (result);
        }
        int ownID;
        std::vector<std::pair<int, int>> received;
        std::vector<int> acted;
    };

    // A dialog of the framework with one OK button.
    struct TestDialog : XBaseDialog, juce::Component
    {
        TestDialog() { setSize (200, 100); }
        // Lets a test press a button by index without building any button widgets.
        void report (int button) { XreportDialogButton (*this, button); }
    };

    struct ModalListenersGuard
    {
        // The result listener list is static and shared by all tests. Clearing it on scope exit
        // keeps the stack-allocated listeners of a finished test from being called later.
        ~ModalListenersGuard() { XModalDialog::C_callbackListener.clear(); }
    };
}

// A result listener that takes an earlier-registered one off and registers a new one during
// the walk: each listener still registered is asked once, the one taken off is not asked and
// the new one waits for the next result.
TEST (DialogFramework, ResultListenersChangedDuringTheWalkAreEachAskedAtMostOnce)
{
    ModalListenersGuard guard;
    struct Listener : XModalDialogResultListener
    {
        Listener (char n, juce::String& j) : name (n), journal (j) {}
        void XmodalDialogResultCallback (int, int) override
        {
            journal << name;
            if (onCall)
                onCall();
        }
        char name;
        juce::String& journal;
        std::function<void()> onCall;
    };
    juce::String journal;
    Listener a ('a', journal), b ('b', journal), c ('c', journal), d ('d', journal);
    for (auto* l : { &a, &b, &c })
        XModalDialog::XaddDialogResultListener (l);
    bool changed = false;
    c.onCall = [&]
    {
        // std::exchange sets the flag and returns its old value, so the hook changes the
        // registrations only on its first call. On the second result c runs again without adding d
        // twice.
        if (std::exchange (changed, true))
            return;
        XModalDialog::XremoveDialogResultListener (&a);
        XModalDialog::XaddDialogResultListener (&d);
    };
    // Listeners are asked last-registered first. c runs, takes a off and adds d, then b is asked.
    // a is skipped, and d, added mid-walk, is not asked this time, giving "cb".
    XModalDialog::XdialogExitCallback (1, 7);
    EXPECT_EQ (journal, "cb");
    journal.clear();
    // Now d, the newest, comes first, then c and b, giving "dcb".
    XModalDialog::XdialogExitCallback (1, 7);
    EXPECT_EQ (journal, "dcb");
}

TEST (DialogFramework, ButtonListenersAreToldLastFirstAndMayRemoveThemselves)
{
    TestDialog dialog;
    RecordingButtonListener a, b, c;
    dialog.XaddDialogButtonListener (&a);
    dialog.XaddDialogButtonListener (&b);
    dialog.XaddDialogButtonListener (&b);       // duplicate ignored
    dialog.XaddDialogButtonListener (nullptr);  // null ignored
    dialog.XaddDialogButtonListener (&c);
    EXPECT_EQ (dialog.XgetNumDialogButtonListeners(), 3);
    // A dialog whose type was never set reports -1.
    EXPECT_EQ (dialog.XgetDialogType(), -1);

    std::vector<char> order;
    a.onCall = [&] { order.push_back ('a'); };
    b.onCall = [&] { order.push_back ('b'); dialog.XremoveDialogButtonListener (&b); };
    c.onCall = [&] { order.push_back ('c'); };

    // The type set here is the first value of each listener's pair, so a receives (6, 1).
    dialog.XsetDialogType (6);
    dialog.report (1);
    // Listeners are told newest first. b taking itself off during its own call does not stop a
    // from being asked.
    EXPECT_EQ (order, (std::vector<char> { 'c', 'b', 'a' }));
    ASSERT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (a.calls[0], std::make_pair (6, 1));
    EXPECT_EQ (dialog.XgetNumDialogButtonListeners(), 2);

    dialog.XremoveDialogButtonListener (&b);   // absent: nothing
    EXPECT_EQ (dialog.XgetNumDialogButtonListeners(), 2);
}

TEST (DialogFramework, ModalResultReachesListenersOnlyForTheirDialogID)
{
    ModalListenersGuard guard;
    TestDialog dialog;
    RecordingButtonListener buttons;
    dialog.XaddDialogButtonListener (&buttons);
    RecordingResultListener opener (5), other (7);
    XModalDialog::XaddDialogResultListener (&opener);
    XModalDialog::XaddDialogResultListener (&other);

    // Shows the dialog in a juce::DialogWindow under dialog ID 5. The result comes later through
    // the message loop, hence the pumping below.
    XModalDialog::XdisplayModalDialog (&dialog, "Test", true, false, 5);
    ASSERT_NE (dialog.findParentComponentOfClass<juce::DialogWindow>(), nullptr);
    dialog.report (0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.received.empty(); }, 2000));
    // Waits for the window to be removed so the parent check below sees the final state.
    XpumpMessageLoopUntil ([&] { return dialog.getParentComponent() == nullptr; }, 2000);

    EXPECT_EQ (opener.acted, std::vector<int> { 0 });
    EXPECT_EQ (other.received.size(), 1u);      // told, ignores it
    EXPECT_TRUE (other.acted.empty());
    EXPECT_TRUE (buttons.calls.empty());        // in a window the button listeners hear nothing
    EXPECT_EQ (dialog.getParentComponent(), nullptr);   // window gone, dialog survives
}

TEST (DialogFramework, DialogIDZeroTellsNobody)
{
    ModalListenersGuard guard;
    TestDialog dialog;
    RecordingResultListener listener (0);
    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&dialog, "Test", true, false, 0);
    // With ID 0 the dialog still closes, but no listener may hear of it, not even one whose own ID
    // is 0.
    dialog.report (0);
    // Listeners are told by the time the window has gone.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog.getParentComponent() == nullptr; }, 5000));
    // Delivers any messages still queued so a late result would show up before the check.
    XdeliverPostedMessages();
    EXPECT_TRUE (listener.received.empty());
}

TEST (DialogFramework, ClosingTheWindowByTitleBarOrEscapeReportsCancel)
{
    ModalListenersGuard guard;
    RecordingResultListener listener (3);
    XModalDialog::XaddDialogResultListener (&listener);

    TestDialog dialog;
    XModalDialog::XdisplayModalDialog (&dialog, "Test", true, false, 3);
    auto* window = dialog.findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (window, nullptr);
    // The title bar's close button counts as cancel, which comes through as result 1 when no
    // cancel value was given.
    window->closeButtonPressed();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return listener.acted.size() == 1; }, 2000));
    EXPECT_EQ (listener.acted[0], 1);

    XpumpMessageLoopUntil ([&] { return dialog.getParentComponent() == nullptr; }, 2000);
    // The same dialog object can be shown again once its first window is gone.
    XModalDialog::XdisplayModalDialog (&dialog, "Test", true, false, 3);
    window = dialog.findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (window, nullptr);
    // Calls keyPressed through the juce::Component interface. Escape must cancel just as the close
    // button did.
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return listener.acted.size() == 2; }, 2000));
    EXPECT_EQ (listener.acted[1], 1);
}

TEST (DialogFramework, ADialogWhoseResultsAreIDsCancelsWithItsOwnResult)
{
    ModalListenersGuard guard;
    RecordingResultListener listener (1);
    XModalDialog::XaddDialogResultListener (&listener);

    TestDialog dialog;
    // The extra -1 becomes this dialog's cancel result, replacing the 1 of the other tests, for
    // both the close button and Escape.
    XModalDialog::XdisplayModalDialog (&dialog, "Test", true, false, 1, -1);
    auto* window = dialog.findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (window, nullptr);
    window->closeButtonPressed();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return listener.acted.size() == 1; }, 2000));
    EXPECT_EQ (listener.acted[0], -1);

    XpumpMessageLoopUntil ([&] { return dialog.getParentComponent() == nullptr; }, 2000);
    XModalDialog::XdisplayModalDialog (&dialog, "Test", true, false, 1, -1);
    window = dialog.findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (window, nullptr);
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return listener.acted.size() == 2; }, 2000));
    EXPECT_EQ (listener.acted[1], -1);
}

TEST (DialogFramework, SameDialogAsChildThenInWindow)
{
    ModalListenersGuard guard;
    // XAsyncUserInputDialog is one shared instance, fetched here and released with XdeleteInstance
    // at the end.
    auto* input = XAsyncUserInputDialog::XgetInstance();
    RecordingButtonListener host;
    input->XaddDialogButtonListener (&host);
    input->textField.setText ("abc", false);
    // Outside a window, the OK press reaches the dialog's button listeners.
    input->okButton.triggerClick();
    XpumpMessageLoopUntil ([&] { return ! host.calls.empty(); }, 1000);
    ASSERT_EQ (host.calls.size(), 1u);
    EXPECT_EQ (input->userInput, "abc");

    RecordingResultListener opener (2);
    XModalDialog::XaddDialogResultListener (&opener);
    // Shown in a window, the same instance reports through the result listeners instead: host
    // hears nothing more and opener gets result 0.
    XModalDialog::XdisplayModalDialog (input, "Input", true, false, 2);
    input->textField.setText ("xyz", false);
    input->okButton.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.acted.empty(); }, 2000));
    EXPECT_EQ (opener.acted[0], 0);
    EXPECT_EQ (host.calls.size(), 1u);
    EXPECT_EQ (input->userInput, "xyz");
    XpumpMessageLoopUntil ([&] { return input->getParentComponent() == nullptr; }, 2000);
    XAsyncUserInputDialog::XdeleteInstance();
}

TEST (DialogFramework, UserStringInputReturnAndEscape)
{
    // Each case presses one key in the input box and gives the expected return value and final
    // string.
    struct Case { int key; bool masked; bool expectedResult; const char* expectedValue; };
    const Case cases[] = {
        { juce::KeyPress::returnKey, false, true, "typed" },
        { juce::KeyPress::escapeKey, false, false, "old" },
        { juce::KeyPress::returnKey, true, true, "typed" },
    };
    for (const auto& c : cases)
    {
        juce::String shownAsBullets;
        // XgetUserStringInput returns only when the box closes, so the typing is queued beforehand
        // and runs inside its modal loop once the alert is the current modal component.
        juce::MessageManager::callAsync ([&c, &shownAsBullets]
        {
            auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            ASSERT_NE (alert, nullptr);
            auto* editor = alert->getTextEditor ("UserInput");
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getText(), "old");
            // 0x2022 is the bullet character; a masked box must show it in place of the typed
            // text.
            shownAsBullets = editor->getPasswordCharacter() == 0x2022 ? "yes" : "no";
            editor->setText ("typed", false);
            static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (c.key));
        });
        juce::String value ("old");
        // Return accepts and writes the typed text back into value; Escape returns false and
        // leaves the old text.
        EXPECT_EQ (XMessageBox::XgetUserStringInput ("Title", "Message", value, c.masked), c.expectedResult);
        EXPECT_EQ (value, c.expectedValue);
        EXPECT_EQ (shownAsBullets, c.masked ? "yes" : "no");
    }
}

} // namespace dialogframeworktest
