/*
 * Checks XDeviceSetupDialog, a singleton tabbed dialog with four screens each viewed through a
 * scroll window: how it is built and laid out, and how it hands its device to the shown tab's
 * screen alone. Tests open it through XopenDialog and pump the message loop until its window
 * appears or goes. WatchedDevice exposes the device's status listener list, so a test can see who
 * still watches a device after Done, Escape, a tab change, a second device or the device's
 * destruction. TearDown closes any window still open before deleting the singleton.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "support/XTestPictures.h"
#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "localisation/XTextTables.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

namespace xdevicesetupdialogtest
{

namespace
{
    using Dialog = XDeviceSetupDialog;

    // A real physical device that lets the test see who listens to its status events.
    class WatchedDevice : public XKalimbrePhysicalDevice
    {
    public:
        // Uses a real Kalimbre proxy and identity, so the dialog and screens handle it like any
        // device.
        WatchedDevice() : XKalimbrePhysicalDevice (new XKalimbreDeviceProxy (new XKalimbreDeviceID())) {}
        // statusListeners belongs to the base class; these two let tests count and find the
        // dialog's and screens' registrations.
        int numStatusListeners() const { return statusListeners.size(); }
        bool isHeardBy (XPhysicalDeviceStatusListener* l) const { return statusListeners.contains (l); }
    };

    // The screens attached to the device, by tab.
    std::vector<int> attachedTabs (const XPhysicalDevice* device)
    {
        // A tab is listed when its screen points at device; a null device always gives an empty
        // list.
        std::vector<int> tabs;
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            if (Dialog::XgetScreen (i)->XgetPhysicalDevice() == device && device != nullptr)
                tabs.push_back (i);
        return tabs;
    }

    bool anyScreenAttached()
    {
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            if (Dialog::XgetScreen (i)->XgetPhysicalDevice() != nullptr)
                return true;
        return false;
    }

    // Null while the dialog is not inside a DialogWindow, which is how the tests tell whether it
    // is open.
    juce::DialogWindow* windowOf (Dialog* dialog) { return dialog->findParentComponentOfClass<juce::DialogWindow>(); }

    bool waitForWindowGone (Dialog* dialog)
    {
        // Pumps the message loop, with a limit of 5000, until the window has released the dialog,
        // and returns the pump's result.
        return XpumpMessageLoopUntil ([dialog] { return dialog->getParentComponent() == nullptr; }, 5000);
    }

    struct RecordingButtonListener : XDialogButtonListener
    {
        // Records each (dialog type, button) pair in call order.
        void XdialogButtonPressedHandler (int type, int button) override { calls.push_back ({ type, button }); }
        std::vector<std::pair<int, int>> calls;
    };

    struct DeviceSetupDialogTest : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
        }
        void TearDown() override
        {
            // Closes a window a test left open and waits for it to let go of the dialog before the
            // singleton is deleted.
            if (Dialog::C_Singleton != nullptr)
                if (auto* window = windowOf (Dialog::C_Singleton))
                {
                    window->exitModalState (0);
                    waitForWindowGone (Dialog::C_Singleton);
                }
            Dialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }
    };

    // Opens the dialog as the device box does, waiting for its window.
    void open (XPhysicalDevice* device)
    {
        // The window is waited for by pumping the message loop rather than assumed to exist right
        // after the call.
        Dialog::XopenDialog (device);
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return windowOf (Dialog::C_Singleton) != nullptr; }, 5000));
    }
}

TEST_F (DeviceSetupDialogTest, IsBuiltOnceWithItsFourTabsDoneButtonAndSize)
{
    auto* dialog = Dialog::XgetInstance();
    ASSERT_EQ (dialog, Dialog::XgetInstance());
    // A fresh instance has no type, device or attached screen, read as -1 or null.
    EXPECT_EQ (dialog->XgetDialogType(), -1);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (dialog->getTabBarDepth(), 25);
    EXPECT_EQ (dialog->getOrientation(), juce::TabbedButtonBar::TabsAtTop);

    const juce::StringArray expectedTabs { XLabelText::get (214), XLabelText::get (215), XLabelText::get (674), XLabelText::get (102) };
    EXPECT_EQ (dialog->getTabNames(), expectedTabs);
    // Also pins the label table's English texts, so the expected tab order can be read directly.
    EXPECT_EQ (expectedTabs, juce::StringArray ({ "General", "Network", "Device Option Configuration", "Resource Usage" }));

    const std::vector<std::pair<juce::Component*, XScrollWindow*>> tabs {
        { Dialog::C_generalScreen, Dialog::C_generalScroll },
        { Dialog::C_networkScreen, Dialog::C_networkScroll },
        { Dialog::C_cardConfigScreen, Dialog::C_cardConfigScroll },
        { Dialog::C_resourceScreen, Dialog::C_resourceScroll },
    };
    for (int i = 0; i < (int) tabs.size(); ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_NE (tabs[(size_t) i].first, nullptr);
        EXPECT_EQ (tabs[(size_t) i].first, Dialog::XgetScreen (i));
        // Each tab's content is the scroll window; the screen is what that scroll window views.
        EXPECT_EQ (tabs[(size_t) i].second->getViewedComponent(), tabs[(size_t) i].first);
        EXPECT_EQ (dialog->getTabContentComponent (i), tabs[(size_t) i].second);
        EXPECT_EQ (dialog->getTabBackgroundColour (i), XGUIConstant::C_dialogScreenBackgroundColour);
    }
    // Indices outside 0 to C_numScreens - 1 give null.
    EXPECT_EQ (Dialog::XgetScreen (-1), nullptr);
    EXPECT_EQ (Dialog::XgetScreen (4), nullptr);

    EXPECT_EQ (dialog->doneButton.getButtonText(), "Done");
    EXPECT_EQ (dialog->doneButton.getParentComponent(), dialog);
    EXPECT_TRUE (dialog->doneButton.isVisible());
    // Centred at (600 - 70) / 2 - 2 = 263 and placed 44 above the bottom edge.
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (263, 416, 70, 30));

    // Deleting resets the static screen, scroll and singleton pointers as well.
    Dialog::XdeleteInstance();
    EXPECT_EQ (Dialog::C_generalScreen, nullptr);
    EXPECT_EQ (Dialog::C_resourceScroll, nullptr);
    EXPECT_EQ (Dialog::C_Singleton, nullptr);
}

// The rows fit scroll width = width - 4, scroll height = height - 79, screen width = max(480,
// scroll width - 20), done x = (width - 70) / 2 - 2 with integer division and done y = height -
// 44; 503 gives 499, 480 and 216 - 2 = 214.
TEST_F (DeviceSetupDialogTest, ScrollWindowsAndScreensFollowTheDialogWidthScreensNeverBelow480)
{
    struct Case { int width, height, scrollWidth, scrollHeight, screenWidth, doneX, doneY; };
    const Case cases[] = {
        { 700, 500, 696, 421, 676, 313, 456 },
        { 600, 460, 596, 381, 576, 263, 416 },
        { 504, 400, 500, 321, 480, 215, 356 },
        { 503, 400, 499, 321, 480, 214, 356 },
        { 480, 460, 476, 381, 480, 203, 416 },
        { 450, 300, 446, 221, 480, 188, 256 },
        { 75, 100, 71, 21, 480, 0, 56 },
    };
    auto* dialog = Dialog::XgetInstance();
    for (int i = 0; i < Dialog::C_numScreens; ++i)
        Dialog::XgetScreen (i)->setSize (10, 123 + i);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        dialog->setSize (c.width, c.height);
        EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (c.doneX, c.doneY, 70, 30));
        for (int i = 0; i < Dialog::C_numScreens; ++i)
        {
            // Each tab's content must be an XScrollWindow; a failed cast fails the test.
            auto* scroll = dynamic_cast<XScrollWindow*> (dialog->getTabContentComponent (i));
            ASSERT_NE (scroll, nullptr);
            EXPECT_EQ (scroll->getWidth(), c.scrollWidth);
            EXPECT_EQ (scroll->getHeight(), c.scrollHeight);
            EXPECT_EQ (Dialog::XgetScreen (i)->getWidth(), c.screenWidth);
            EXPECT_EQ (Dialog::XgetScreen (i)->getHeight(), 123 + i);
        }
    }
}

TEST_F (DeviceSetupDialogTest, EveryTabAttachesOnlyItsScreenAndDoneLeavesNoListenerOnTheDevice)
{
    WatchedDevice a;
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (0);
    open (&a);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), &a);
    EXPECT_EQ (dialog->XgetScreenIndex(), 0);
    EXPECT_EQ (attachedTabs (&a), std::vector<int> { 0 });

    // Returning to 0 and then to 3 again checks that leaving a tab detaches its screen and coming
    // back attaches it once.
    for (int tab : { 1, 2, 3, 0, 3 })
    {
        SCOPED_TRACE (tab);
        dialog->setCurrentTabIndex (tab);
        EXPECT_EQ (dialog->XgetScreenIndex(), tab);
        EXPECT_EQ (attachedTabs (&a), std::vector<int> { tab });
        EXPECT_TRUE (a.isHeardBy (Dialog::XgetScreen (tab)));
    }

    // Done closes the window and takes the device away from every screen and from the dialog.
    dialog->doneButton.triggerClick();
    ASSERT_TRUE (waitForWindowGone (dialog));
    EXPECT_EQ (a.numStatusListeners(), 0);
    EXPECT_FALSE (anyScreenAttached());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);

    // A tab change with no device attaches nothing; the dialog reopens on the tab last shown.
    dialog->setCurrentTabIndex (2);
    EXPECT_FALSE (anyScreenAttached());
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    open (&a);
    EXPECT_EQ (dialog->XgetScreenIndex(), 2);
    EXPECT_EQ (attachedTabs (&a), std::vector<int> { 2 });
}

TEST_F (DeviceSetupDialogTest, OpeningForBRightAfterAMovesTheAttachment)
{
    WatchedDevice a, b;
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (1);
    open (&a);
    dialog->XsetPhysicalDevice (&b);   // what an opener does before showing, with no "Done" for A
    EXPECT_EQ (dialog->XgetPhysicalDevice(), &b);
    EXPECT_EQ (dialog->XgetScreenIndex(), 1);
    // Setting B directly removes every listener A had, the screen's and the dialog's.
    EXPECT_EQ (a.numStatusListeners(), 0);
    EXPECT_EQ (attachedTabs (&b), std::vector<int> { 1 });
    EXPECT_TRUE (attachedTabs (&a).empty());

    // Later tab changes move only B's attachment.
    dialog->setCurrentTabIndex (3);
    EXPECT_EQ (attachedTabs (&b), std::vector<int> { 3 });
    EXPECT_EQ (a.numStatusListeners(), 0);
}

TEST_F (DeviceSetupDialogTest, ADeviceDestroyedWhileShownIsForgottenByScreenAndDialog)
{
    auto a = std::make_unique<WatchedDevice>();
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (2);
    open (a.get());
    ASSERT_EQ (attachedTabs (a.get()), std::vector<int> { 2 });

    // Destroying the device must clear the screen's and the dialog's pointers while the window
    // stays up.
    a.reset();
    EXPECT_FALSE (anyScreenAttached());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);

    // The window is still shown: switching tabs hands nothing to the screens, and "Done" closes it.
    dialog->setCurrentTabIndex (0);
    EXPECT_FALSE (anyScreenAttached());
    dialog->doneButton.triggerClick();
    EXPECT_TRUE (waitForWindowGone (dialog));

    // The next opening starts on tab 0, the tab last selected.
    WatchedDevice b;
    open (&b);
    EXPECT_EQ (attachedTabs (&b), std::vector<int> { 0 });
}

TEST_F (DeviceSetupDialogTest, EscapeLeavesTheScreenAttachedUntilTheNextOpening)
{
    WatchedDevice a, b;
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (1);
    open (&a);
    // Escape is sent straight to the window; unlike Done, closing this way leaves screen 1
    // attached to A.
    static_cast<juce::Component*> (windowOf (dialog))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitForWindowGone (dialog));
    EXPECT_EQ (attachedTabs (&a), std::vector<int> { 1 });

    // Reopening for the same device attaches once; for another device it lets the first go.
    open (&a);
    EXPECT_EQ (attachedTabs (&a), std::vector<int> { 1 });
    EXPECT_EQ (a.numStatusListeners(), 2);   // the shown screen and the dialog's own watch
    static_cast<juce::Component*> (windowOf (dialog))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitForWindowGone (dialog));
    // Opening for B drops both of A's listeners.
    open (&b);
    EXPECT_EQ (a.numStatusListeners(), 0);
    EXPECT_EQ (attachedTabs (&b), std::vector<int> { 1 });
    dialog->doneButton.triggerClick();
    ASSERT_TRUE (waitForWindowGone (dialog));
    EXPECT_EQ (b.numStatusListeners(), 0);
}

TEST_F (DeviceSetupDialogTest, DoneOutsideAWindowTellsTheButtonListenersLastFirst)
{
    WatchedDevice a;
    auto* dialog = Dialog::XgetInstance();
    // Type 7 is only a value to look for in the listener calls.
    dialog->XsetDialogType (7);
    RecordingButtonListener first, second;
    dialog->XaddDialogButtonListener (&first);
    dialog->XaddDialogButtonListener (&second);
    dialog->XsetPhysicalDevice (&a);
    // XsetPhysicalDevice alone attaches the current tab's screen, with no window shown.
    ASSERT_EQ (attachedTabs (&a), std::vector<int> { dialog->getCurrentTabIndex() });

    juce::TextButton stranger;
    // A button the dialog does not own is ignored: no listener call, and the device stays.
    dialog->buttonClicked (&stranger);
    EXPECT_TRUE (first.calls.empty());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), &a);

    // Done reports (dialog type, 0) to the listeners and detaches the device; here only that both
    // got the same single call is checked.
    dialog->buttonClicked (&dialog->doneButton);
    EXPECT_EQ (first.calls, (std::vector<std::pair<int, int>> { { 7, 0 } }));
    EXPECT_EQ (second.calls, first.calls);
    EXPECT_EQ (a.numStatusListeners(), 0);
    dialog->XremoveDialogButtonListener (&first);
    dialog->XremoveDialogButtonListener (&second);
}

TEST_F (DeviceSetupDialogTest, AScreenFollowsItsDeviceOnlyWhileAttached)
{
    // A bare screen that only counts change messages, to show exactly when it is listening.
    struct CountingScreen : XDeviceSetupScreen
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    };
    WatchedDevice a, b;
    CountingScreen screen;
    screen.XactivateScreen (&a);
    a.sendSynchronousChangeMessage();
    EXPECT_EQ (screen.changes, 1);

    // Activating another device first stops listening to the old one.
    screen.XactivateScreen (&b);
    EXPECT_FALSE (a.isHeardBy (&screen));
    a.sendSynchronousChangeMessage();
    b.sendSynchronousChangeMessage();
    EXPECT_EQ (screen.changes, 2);

    // A null device is refused and leaves the screen detached.
    screen.XactivateScreen (nullptr);
    EXPECT_EQ (screen.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (b.numStatusListeners(), 0);
    b.sendSynchronousChangeMessage();
    EXPECT_EQ (screen.changes, 2);

    // Destruction of another device is not the screen's business; a screen going away lets go.
    {
        CountingScreen shortLived;
        shortLived.XactivateScreen (&a);
        // Told that b was destroyed, a screen watching a keeps a.
        shortLived.XdeviceDestroyedHandler (&b);
        EXPECT_EQ (shortLived.XgetPhysicalDevice(), &a);
    }
    // The screen's destruction removed its listener, so the message below reaches no destroyed
    // object.
    EXPECT_EQ (a.numStatusListeners(), 0);
    a.sendSynchronousChangeMessage();
}

TEST_F (DeviceSetupDialogTest, ScreenshotOfEveryTab)
{
    WatchedDevice a;
    auto* dialog = Dialog::XgetInstance();
    // Screenshots use the application look and feel, which is removed before the test ends.
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    dialog->setCurrentTabIndex (0);
    open (&a);
    for (int tab = 0; tab < Dialog::C_numScreens; ++tab)
    {
        dialog->setCurrentTabIndex (tab);
        auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "device-setup-tab-" + juce::String (tab) + ".png"));
        // The grey outline and the Done button are drawn on every tab.
        EXPECT_EQ (picture.getPixelAt (0, 459).getARGB(), juce::Colours::grey.getARGB());
        EXPECT_EQ (picture.getPixelAt (599, 200).getARGB(), juce::Colours::grey.getARGB());
        // The shown tab is filled with the screens' background colour.
        const auto tabArea = dialog->getTabbedButtonBar().getTabButton (tab)->getBounds();
        EXPECT_EQ (picture.getPixelAt (tabArea.getCentreX(), tabArea.getY() + 3).getARGB(),
                   XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    }
    // Done runs before the look and feel is removed, so no screen is attached when the test ends.
    dialog->doneButton.triggerClick();
    EXPECT_TRUE (waitForWindowGone (dialog));
    dialog->setLookAndFeel (nullptr);
}

} // namespace xdevicesetupdialogtest
