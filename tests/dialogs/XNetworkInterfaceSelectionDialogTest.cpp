/*
 * Tests the singleton network-interface selection dialog: its contents, its layout at various
 * sizes, and what pressing OK reports, both when it is used directly and inside a modal window.
 * Each test gets the one instance through XgetInstance after SetUp has reset the foundation state,
 * and TearDown deletes it so the next test builds a fresh dialog and fresh static screen and
 * scroll pointers. The listener helpers append to vectors the test owns, so one log shows both the
 * values passed and the order in which listeners were called. The fill helper loads the address
 * box the way the tests expect real openers to.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "gui/widgets/XModalDialog.h"
#include "localisation/XTextTables.h"

namespace xnetworkinterfaceselectiondialogtest
{

namespace
{
    using Dialog = XNetworkInterfaceSelectionDialog;

    // Appends its one-letter name and the button value to a log shared with other listeners, so a
    // single vector records call order across listeners. onCall runs after recording, which lets a
    // test act from inside the callback.
    struct RecordingButtonListener : XDialogButtonListener
    {
        RecordingButtonListener (std::vector<std::pair<char, int>>& record, char listenerName) : log (record), name (listenerName) {}
        void XdialogButtonPressedHandler (int type, int button) override
        {
            log.push_back ({ name, button });
            // Only the latest type is kept; the tests read it after OK to check which dialog type
            // was passed on.
            lastType = type;
            if (onCall)
                onCall();
        }
        std::vector<std::pair<char, int>>& log;
        char name;
        int lastType = -1;
        std::function<void()> onCall;
    };

    // Collects each (dialogID, result) pair reported through the modal-dialog listeners, in
    // arrival order.
    struct ResultListener : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogID, int result) override { results.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> results;
    };

    // Fills the list as the openers do: empty entries leave gaps in the IDs.
    void fill (const juce::StringArray& addresses)
    {
        auto& box = Dialog::C_networkScreen->addressBox;
        // The selection is reset before clearing so no stale ID survives. Item IDs are the index
        // plus one, so { "a", "", "c" } gets IDs 1 and 3.
        box.setSelectedId (0, juce::dontSendNotification);
        box.clear (juce::dontSendNotification);
        for (int i = 0; i < addresses.size(); ++i)
            if (addresses[i].isNotEmpty())
                box.addItem (addresses[i], i + 1);
        // Index 0 is the first item actually added, so with an empty first entry the selected ID
        // is 2. On an empty list nothing can be selected and the ID stays 0.
        box.setSelectedItemIndex (0, juce::dontSendNotification);
    }

    struct InterfaceDialogTest : ::testing::Test
    {
        void SetUp() override { XresetFoundationState(); }
        void TearDown() override { Dialog::XdeleteInstance(); }
    };
}

TEST_F (InterfaceDialogTest, BuildsAPromptAListAndOnlyAnOkButton)
{
    auto* dialog = Dialog::XgetInstance();
    // The same pointer comes back on a second call.
    ASSERT_EQ (dialog, Dialog::XgetInstance());
    ASSERT_NE (Dialog::C_networkScreen, nullptr);
    ASSERT_NE (Dialog::C_networkScroll, nullptr);
    EXPECT_EQ (dialog->XgetDialogType(), -1);
    EXPECT_EQ (dialog->XgetNumDialogButtonListeners(), 0);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 460, 250));

    // Counting the Button children shows that OK is the dialog's only button.
    int buttons = 0;
    for (auto* child : dialog->getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr)
            ++buttons;
    EXPECT_EQ (buttons, 1);
    EXPECT_EQ (dialog->okButton.getButtonText(), XLabelText::get (79));
    EXPECT_EQ (Dialog::C_networkScroll->getViewedComponent(), Dialog::C_networkScreen);

    auto& screen = *Dialog::C_networkScreen;
    EXPECT_EQ (screen.promptLabel.getText(), XLiteral::get (27));
    EXPECT_TRUE (screen.promptLabel.getText().contains ("\n\n"));
    // Both flags start true, so reading false proves the call set them: the prompt lets mouse
    // clicks pass through.
    bool self = true, children = true;
    screen.promptLabel.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (screen.addressBox.getNumItems(), 0);
    EXPECT_EQ (screen.addressBox.getSelectedId(), 0);

    // Deleting must clear the static screen and scroll pointers as well as the singleton, or they
    // would dangle.
    Dialog::XdeleteInstance();
    EXPECT_EQ (Dialog::C_Singleton, nullptr);
    EXPECT_EQ (Dialog::C_networkScreen, nullptr);
    EXPECT_EQ (Dialog::C_networkScroll, nullptr);
}

TEST_F (InterfaceDialogTest, LayoutCentresTheContentWhenThereIsRoom)
{
    struct Case
    {
        int w, h;
        int workHeight, top;
        juce::Rectangle<int> prompt, box, ok;
    };
    // Each row gives a dialog size with the expected screen height, top offset and child bounds.
    // For 460x250 the scroll area is 200 high, and the 175-pixel content is shifted down by
    // (200-175)/2 = 12. That puts the prompt at y 20+12 = 32 and the box at y 130+12 = 142.
    const Case cases[] = {
        { 460, 250, 200, 12, { 5, 32, 450, 90 }, { 55, 142, 350, 25 }, { 195, 210, 70, 30 } },
        { 800, 430, 380, 102, { 175, 122, 450, 90 }, { 225, 232, 350, 25 }, { 365, 390, 70, 30 } },
        // Less than the content's 175 pixels: the screen keeps 175 and scrolls.
        { 300, 150, 175, 0, { 0, 20, 300, 90 }, { 50, 130, 200, 25 }, { 115, 110, 70, 30 } },
        { 451, 225, 175, 0, { 0, 20, 450, 90 }, { 50, 130, 350, 25 }, { 190, 185, 70, 30 } },
        { 451, 227, 177, 1, { 0, 21, 450, 90 }, { 50, 131, 350, 25 }, { 190, 187, 70, 30 } },
        // No room at all for the list: nothing becomes negative.
        { 120, 30, 175, 0, { 0, 20, 120, 90 }, { 50, 130, 20, 25 }, { 25, -10, 70, 30 } },
    };
    auto* dialog = Dialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        dialog->setSize (c.w, c.h);
        auto& screen = *Dialog::C_networkScreen;
        // The scroll area is the dialog minus a 50-pixel strip for OK. The jmax keeps the 120x30
        // case at 0 instead of -20.
        EXPECT_EQ (Dialog::C_networkScroll->getBounds(), juce::Rectangle<int> (0, 0, c.w, juce::jmax (0, c.h - 50)));
        EXPECT_EQ (screen.workAreaWidth, c.w);
        // The work height is the scroll height, but never below 175. 250-50 = 200 stays, while
        // 150-50 = 100 becomes 175, so the screen overflows and scrolls.
        EXPECT_EQ (screen.workAreaHeight, c.workHeight);
        EXPECT_EQ (screen.topOffset, c.top);
        EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.workHeight));
        EXPECT_EQ (screen.promptLabel.getBounds(), c.prompt);
        EXPECT_EQ (screen.addressBox.getBounds(), c.box);
        // OK sits 40 above the bottom, centred: 460 wide gives x (460-70)/2 = 195 and y 250-40 =
        // 210. In the 120x30 case that gives y -10.
        EXPECT_EQ (dialog->okButton.getBounds(), c.ok);
    }
}

TEST_F (InterfaceDialogTest, OkTellsTheListenersTheSelectedItemIDLastAddedFirst)
{
    struct Case
    {
        const char* name;
        juce::StringArray addresses;
        int select;      // item ID chosen before OK; -1 keeps the first
        int expected;
    };
    const Case cases[] = {
        { "one address", { "10.77.0.1" }, -1, 1 },
        { "third of three", { "10.77.0.1", "192.168.1.7", "172.16.0.9" }, 3, 3 },
        { "an empty entry leaves a gap", { "10.77.0.1", "", "172.16.0.9" }, 3, 3 },
        { "empty first entry", { "", "192.168.1.7" }, -1, 2 },
        { "nothing selected", { "10.77.0.1", "192.168.1.7" }, 0, 0 },
        { "empty list", {}, -1, 0 },
    };
    auto* dialog = Dialog::XgetInstance();
    // Type 5 lets every case check that listeners are given the dialog's type.
    dialog->XsetDialogType (5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::pair<char, int>> log;
        RecordingButtonListener first (log, 'a'), second (log, 'b');
        dialog->XaddDialogButtonListener (&first);
        dialog->XaddDialogButtonListener (&second);
        // The last added removes itself during its call; the first still hears the result.
        second.onCall = [&] { dialog->XremoveDialogButtonListener (&second); };
        fill (c.addresses);
        if (c.select >= 0)
            Dialog::C_networkScreen->addressBox.setSelectedId (c.select, juce::dontSendNotification);

        dialog->okButton.triggerClick();
        // The test pumps the message loop until both calls are logged, failing if the 5000 limit
        // passes first.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return log.size() == 2; }, 5000));
        // 'b' before 'a': the last listener added is called first.
        const std::vector<std::pair<char, int>> expected { { 'b', c.expected }, { 'a', c.expected } };
        EXPECT_EQ (log, expected);
        EXPECT_EQ (first.lastType, 5);
        // The dialog keeps the listeners it was given; the opener removes them.
        EXPECT_EQ (dialog->XgetNumDialogButtonListeners(), 1);
        // first lives only for this iteration, so it must be detached here or the dialog would
        // keep a dangling pointer.
        dialog->XremoveDialogButtonListener (&first);
    }
}

TEST_F (InterfaceDialogTest, InAModalWindowOkEndsTheWindowWithTheItemID)
{
    auto* dialog = Dialog::XgetInstance();
    std::vector<std::pair<char, int>> log;
    RecordingButtonListener buttons (log, 'a');
    dialog->XaddDialogButtonListener (&buttons);
    ResultListener results;
    // The result listener is registered statically on XModalDialog. It is removed before the
    // ASSERT so a failure cannot leave a pointer to the local object behind.
    XModalDialog::XaddDialogResultListener (&results);

    fill ({ "10.77.0.1", "192.168.1.7" });
    Dialog::C_networkScreen->addressBox.setSelectedId (2, juce::dontSendNotification);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (206), false, false, 1, 0);
    ASSERT_NE (dialog->findParentComponentOfClass<juce::DialogWindow>(), nullptr);
    dialog->okButton.triggerClick();
    const bool told = XpumpMessageLoopUntil ([&] { return ! results.results.empty(); }, 5000);
    XModalDialog::XremoveDialogResultListener (&results);
    ASSERT_TRUE (told);
    // The reported result is the selected item ID, 2.
    EXPECT_EQ (results.results, (std::vector<std::pair<int, int>> { { 1, 2 } }));
    // In a modal window OK ends the window with the result instead of calling the button
    // listeners.
    EXPECT_TRUE (log.empty());
    // The window lets go of the dialog after the result arrives, so the test waits for that
    // separately.
    XpumpMessageLoopUntil ([&] { return dialog->getParentComponent() == nullptr; }, 5000);
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    // Closing the window leaves the singleton alive.
    EXPECT_EQ (Dialog::C_Singleton, dialog);
}

} // namespace xnetworkinterfaceselectiondialogtest
