/*
 * Drives the singleton bridge setup dialog through JUCE's message loop with a test bridge.
 * WatchedBridge builds a bridge proxy from a filled-in identity and exposes its status listeners,
 * so tests can see which of the three tab screens is attached and which ones listen. Opening goes
 * through XopenDialog and waits for a DialogWindow parent. Closing by Done, by Escape or by
 * destroying the bridge is checked for what stays attached. The fixture resets foundation state
 * and GUI constants before each test; afterwards it ends any modal window, deletes the singleton,
 * then releases the constants and the proxy pool.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XTestPictures.h"
#include "dialogs/XIP232DeviceSetupDialog.h"
#include "dialogs/XIP232DeviceSetupGeneralScreen.h"
#include "dialogs/XIP232DeviceSetupNetworkScreen.h"
#include "dialogs/XIP232DeviceSetupSerialScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XIP232DeviceProxy.h"
#include "live/XProxyProcessorPool.h"
#include "ids/XIP232DeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

namespace xip232devicesetupdialogtest
{

namespace
{
    using Dialog = XIP232DeviceSetupDialog;

    // A bridge whose status listeners the test can see.
    class WatchedBridge : public XIP232PhysicalDevice
    {
    public:
        // The name defaults to "Bridge"; the base class is given a proxy that is already
        // initialised and online.
        explicit WatchedBridge (const juce::String& bridgeName = "Bridge")
            : XIP232PhysicalDevice (makeProxy (bridgeName)) {}
        // Both helpers read the base class's statusListeners array directly; a count of 0 is the
        // test's sign that every screen has detached.
        int numStatusListeners() const { return statusListeners.size(); }
        bool isHeardBy (XPhysicalDeviceStatusListener* l) const { return statusListeners.contains (l); }

        static XDeviceProxy* makeProxy (const juce::String& name)
        {
            auto* id = new XIP232DeviceID();
            id->name = name;
            id->modelName = "SB-232";
            const juce::uint8 mac[6] = { 0x00, 0x1E, 0xC0, 0x12, 0x34, 0x56 };
            std::memcpy (id->mac, mac, 6);
            const juce::uint8 ip[4] = { 10, 77, 0, 40 }, mask[4] = { 255, 255, 255, 0 }, gateway[4] = { 10, 77, 0, 1 };
            std::memcpy (id->ip, ip, 4);
            id->ipText = "10.77.0.40";
            id->XsetDeviceSubnetMask (mask);
            std::memcpy (id->gateway, gateway, 4);
            id->devicePort = 4001;
            id->mode = 1;
            id->baudRate = 9600;
            id->serialParameter = 0x1F;
            const juce::uint8 target[4] = { 10, 77, 0, 9 };
            std::memcpy (id->targetIP, target, 4);
            id->targetIPText = "10.77.0.9";
            id->targetPort = 5000;
            id->versionText = "1.2";
            auto* proxy = new XIP232DeviceProxy (id);
            proxy->XobjectInitialize();
            proxy->XDeviceProxy::XsetProxyOnlineStatus (true);
            return proxy;
        }
    };

    // The screens attached to the bridge (the general screen only stores it).
    std::vector<int> activeTabs (const XPhysicalDevice* device)
    {
        // Asks each screen which device it holds. A null device yields no tabs; otherwise screens
        // that hold nothing would count as matches.
        std::vector<int> tabs;
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            if (device != nullptr && Dialog::XgetScreen (i)->XgetPhysicalDevice() == device)
                tabs.push_back (i);
        return tabs;
    }

    // The dialog has a DialogWindow parent only while it is shown, so a null result means it is
    // not on screen.
    juce::DialogWindow* windowOf (Dialog* dialog) { return dialog->findParentComponentOfClass<juce::DialogWindow>(); }

    bool waitForWindowGone (Dialog* dialog)
    {
        // The window is gone once the dialog has lost its parent; pumping gives up after 5000 ms
        // and then returns false.
        return XpumpMessageLoopUntil ([dialog] { return dialog->getParentComponent() == nullptr; }, 5000);
    }

    struct IP232DeviceSetupDialogTest : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
        }
        void TearDown() override
        {
            // A test that left the dialog shown has its modal state ended, and the window is
            // waited out before the singleton is deleted.
            if (Dialog::C_Singleton != nullptr)
                if (auto* window = windowOf (Dialog::C_Singleton))
                {
                    window->exitModalState (0);
                    waitForWindowGone (Dialog::C_Singleton);
                }
            // The dialog is deleted first; the GUI constants and the proxy pool are released after
            // it.
            Dialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
            XProxyProcessorPool::XshutdownInstance();
        }
    };

    // Opens through the static entry point and waits until the singleton sits in a window. An
    // ASSERT inside a void helper returns only from the helper, not from the calling test.
    void open (XPhysicalDevice* device)
    {
        Dialog::XopenDialog (device);
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return windowOf (Dialog::C_Singleton) != nullptr; }, 5000));
    }
}

TEST_F (IP232DeviceSetupDialogTest, IsBuiltWithItsThreeTabsDoneButtonAndSize)
{
    EXPECT_EQ (Dialog::C_Singleton, nullptr);
    // Built directly without a device, the dialog has no type, device or screen index: -1, null
    // and -1.
    Dialog::C_Singleton = new Dialog();
    auto* dialog = Dialog::C_Singleton;
    EXPECT_EQ (dialog->XgetDialogType(), -1);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 500));
    EXPECT_EQ (dialog->getTabBarDepth(), 25);
    EXPECT_EQ (dialog->getTabNames(), juce::StringArray ({ "General", "Network", "Serial Interface" }));

    // Each tab's content is a scroll window that views the matching static screen, and every tab
    // uses the dialog screen background colour.
    const std::vector<std::pair<juce::Component*, XScrollWindow*>> tabs {
        { Dialog::C_generalScreen, Dialog::C_generalScroll },
        { Dialog::C_networkScreen, Dialog::C_networkScroll },
        { Dialog::C_serialScreen, Dialog::C_serialScroll },
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (tabs[(size_t) i].second->getViewedComponent(), tabs[(size_t) i].first);
        EXPECT_EQ (dialog->getTabContentComponent (i), tabs[(size_t) i].second);
        EXPECT_EQ (dialog->getTabBackgroundColour (i), XGUIConstant::C_dialogScreenBackgroundColour);
    }
    // Index 3 is past the three screens and gives null.
    EXPECT_EQ (Dialog::XgetScreen (3), nullptr);
    EXPECT_EQ (dialog->doneButton.getButtonText(), "Done");
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (263, 456, 70, 30));

    // The serial combos hold their items in the listed order.
    auto& serial = *Dialog::C_serialScreen;
    // Item IDs do not follow positions: the mode combo lists ID 4 before ID 2, and the baud item
    // "56000" carries ID 56001.
    EXPECT_EQ (serial.modeCombo.getNumItems(), 2);
    EXPECT_EQ (serial.modeCombo.getItemId (0), 4);
    EXPECT_EQ (serial.modeCombo.getItemId (1), 2);
    EXPECT_EQ (serial.baudCombo.getNumItems(), 10);
    EXPECT_EQ (serial.baudCombo.getItemText (7), "56000");
    EXPECT_EQ (serial.baudCombo.getItemId (7), 56001);
    EXPECT_EQ (serial.parityCombo.getItemText (4), "Clear");
    EXPECT_EQ (serial.parityCombo.getItemId (4), 57);

    // XdeleteInstance must clear the singleton and all six static screen and scroll pointers.
    Dialog::XdeleteInstance();
    for (auto* cleared : std::initializer_list<void*> { Dialog::C_Singleton, Dialog::C_generalScreen, Dialog::C_networkScreen,
                                                       Dialog::C_serialScreen, Dialog::C_generalScroll, Dialog::C_networkScroll,
                                                       Dialog::C_serialScroll })
        EXPECT_EQ (cleared, nullptr);
}

TEST_F (IP232DeviceSetupDialogTest, ScrollWindowsAndScreensFollowTheDialogSize)
{
    struct Case { int width, height, scrollWidth, scrollHeight, screenWidth, doneX, doneY; };
    // The cases follow fixed rules. Scroll windows are width − 4 by height − 79, and screens are
    // width − 24 but never narrower than 480 (503 gives 480, not 479). Done sits at x = (width −
    // 70) / 2 − 2, rounded down, and y = height − 44. For 700 × 500 that gives 696 × 421, a screen
    // width of 676 and Done at (313, 456).
    const Case cases[] = {
        { 700, 500, 696, 421, 676, 313, 456 },
        { 504, 500, 500, 421, 480, 215, 456 },
        { 503, 500, 499, 421, 480, 214, 456 },
        { 400, 300, 396, 221, 480, 163, 256 },
    };
    // One dialog is resized through every case, so each layout must depend only on the current
    // size and not on earlier ones.
    Dialog dialog;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        dialog.setSize (c.width, c.height);
        EXPECT_EQ (dialog.doneButton.getBounds(), juce::Rectangle<int> (c.doneX, c.doneY, 70, 30));
        for (int i = 0; i < Dialog::C_numScreens; ++i)
        {
            EXPECT_EQ (dialog.getTabContentComponent (i)->getWidth(), c.scrollWidth);
            EXPECT_EQ (dialog.getTabContentComponent (i)->getHeight(), c.scrollHeight);
            EXPECT_EQ (Dialog::XgetScreen (i)->getWidth(), c.screenWidth);
        }
    }
}

TEST_F (IP232DeviceSetupDialogTest, EveryTabAttachesOnlyItsScreenAndDoneLeavesNoListener)
{
    // The scripted prompt records any message box; none may appear in this test.
    XScriptedUserPrompt prompt;
    WatchedBridge a;
    open (&a);
    auto* dialog = Dialog::C_Singleton;
    // Tab 0 is selected first, so the loop's first step, to tab 1, is a switch from a known tab.
    dialog->setCurrentTabIndex (0);
    for (int tab : { 1, 2, 0, 2, 1 })
    {
        SCOPED_TRACE (tab);
        dialog->setCurrentTabIndex (tab);
        EXPECT_EQ (dialog->XgetScreenIndex(), tab);
        // Only the selected tab's screen holds the bridge; the tab left behind lets go on every
        // switch, including back-and-forth moves.
        EXPECT_EQ (activeTabs (&a), std::vector<int> { tab });
        // The network and serial screens listen; the general screen reads the bridge only.
        EXPECT_EQ (a.isHeardBy (Dialog::XgetScreen (tab)), tab != 0);
    }
    // Done must close the window and leave no status listener on the bridge, no device on any
    // screen or on the dialog, and no identity copy on the network screen.
    dialog->doneButton.triggerClick();
    ASSERT_TRUE (waitForWindowGone (dialog));
    EXPECT_EQ (a.numStatusListeners(), 0);
    EXPECT_TRUE (activeTabs (&a).empty());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_EQ (Dialog::C_networkScreen->XgetIdentityCopy(), nullptr);

    // Without a device a tab change activates nothing.
    dialog->setCurrentTabIndex (2);
    EXPECT_TRUE (activeTabs (&a).empty());
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (IP232DeviceSetupDialogTest, OpeningForBAfterALetsAGoAndAnotherKindIsNotStored)
{
    WatchedBridge a ("A"), b ("B");
    open (&a);
    auto* dialog = Dialog::C_Singleton;
    dialog->setCurrentTabIndex (1);
    ASSERT_EQ (activeTabs (&a), std::vector<int> { 1 });
    // Escape goes to the window's keyPressed through its juce::Component base, which closes the
    // window without going through Done.
    static_cast<juce::Component*> (windowOf (dialog))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitForWindowGone (dialog));
    // Escape ends the window without "Done": the screen stays with A until the next opening.
    EXPECT_EQ (activeTabs (&a), std::vector<int> { 1 });

    // Opening for B releases A. The network tab, still current, attaches to B and shows the
    // address that makeProxy gives every WatchedBridge.
    open (&b);
    EXPECT_EQ (a.numStatusListeners(), 0);
    EXPECT_EQ (activeTabs (&b), std::vector<int> { 1 });
    EXPECT_EQ (Dialog::C_networkScreen->ipEditor.getText(), "10.77.0.40");
    static_cast<juce::Component*> (windowOf (dialog))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitForWindowGone (dialog));

    // A device of another kind is not kept and no screen is attached to it.
    XKalimbrePhysicalDevice other (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    // Opening for a device of another kind keeps nothing, yet B is still let go.
    open (&other);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (b.numStatusListeners(), 0);
    EXPECT_TRUE (activeTabs (&other).empty());
    dialog->setCurrentTabIndex (2);
    EXPECT_TRUE (activeTabs (&other).empty());
}

TEST_F (IP232DeviceSetupDialogTest, ABridgeDestroyedWhileShownIsForgottenByScreenAndDialog)
{
    // The destruction is repeated for each tab, because each screen must forget the device on its
    // own.
    for (int tab : { 0, 1, 2 })
    {
        SCOPED_TRACE (tab);
        auto a = std::make_unique<WatchedBridge>();
        // From the second round on, the existing dialog is set to the tab before it opens; in the
        // first round there is no dialog yet.
        if (Dialog::C_Singleton != nullptr)
            Dialog::C_Singleton->setCurrentTabIndex (tab);
        open (a.get());
        auto* dialog = Dialog::C_Singleton;
        dialog->setCurrentTabIndex (tab);
        ASSERT_EQ (activeTabs (a.get()), std::vector<int> { tab });

        // Destroying the bridge while it is shown must clear the dialog's device and screen index,
        // and every screen's device, with no further call from the test.
        a.reset();
        EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
        EXPECT_EQ (dialog->XgetScreenIndex(), -1);
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            EXPECT_EQ (Dialog::XgetScreen (i)->XgetPhysicalDevice(), nullptr);

        // Still shown: tab changes and the screens' repaints reach no device; Done closes.
        dialog->setCurrentTabIndex ((tab + 1) % 3);
        // Pending repaints and posted messages are forced to run now, so any late use of the
        // destroyed bridge would happen within this round.
        dialog->repaint();
        if (auto* peer = dialog->getPeer())
            peer->performAnyPendingRepaintsNow();
        XdeliverPostedMessages();
        dialog->doneButton.triggerClick();
        ASSERT_TRUE (waitForWindowGone (dialog));
    }
}

TEST_F (IP232DeviceSetupDialogTest, DoneOutsideAWindowTellsTheButtonListenersLastFirst)
{
    WatchedBridge a;
    Dialog dialog;
    // Each listener records id * 100 + type * 10 + button, so 290 reads as listener 2, dialog type
    // 9, button 0.
    dialog.XsetDialogType (9);
    std::vector<int> order;
    struct Ordered : XDialogButtonListener
    {
        Ordered (std::vector<int>& o, int n) : order (o), id (n) {}
        void XdialogButtonPressedHandler (int type, int button) override { order.push_back (id * 100 + type * 10 + button); }
        std::vector<int>& order;
        int id;
    } first (order, 1), second (order, 2);
    dialog.XaddDialogButtonListener (&first);
    dialog.XaddDialogButtonListener (&second);
    dialog.XsetPhysicalDevice (&a);
    juce::TextButton stranger;
    // A click from any button other than Done is ignored.
    dialog.buttonClicked (&stranger);
    EXPECT_TRUE (order.empty());
    dialog.buttonClicked (&dialog.doneButton);
    // The listener added last is told first, and Done detaches the bridge even though the dialog
    // is not in a window.
    EXPECT_EQ (order, (std::vector<int> { 290, 190 }));
    EXPECT_EQ (a.numStatusListeners(), 0);
}

TEST_F (IP232DeviceSetupDialogTest, ScreenshotOfEveryTab)
{
    XScriptedUserPrompt prompt;
    WatchedBridge a ("Lobby Bridge");
    Dialog::C_Singleton = new Dialog();
    auto* dialog = Dialog::C_Singleton;
    // The application look and feel is set before opening and cleared at the end, so the dialog
    // holds no look-and-feel pointer after the test.
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    open (&a);
    for (int tab = 0; tab < Dialog::C_numScreens; ++tab)
    {
        dialog->setCurrentTabIndex (tab);
        // A snapshot of the whole dialog is taken for each tab and written as a PNG. Pixel (0,
        // 499), the bottom-left corner of the 600 × 500 dialog, must be grey.
        auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "bridge-setup-tab-" + juce::String (tab) + ".png"));
        EXPECT_EQ (picture.getPixelAt (0, 499).getARGB(), juce::Colours::grey.getARGB());
    }
    // The serial tab while editing, the target group shown.
    Dialog::C_serialScreen->buttonClicked (&Dialog::C_serialScreen->modifyButton);
    auto editing = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (editing, "dialogs", "bridge-setup-serial-editing.png"));
    // Cancel ends the edit before Done closes the window.
    Dialog::C_serialScreen->buttonClicked (&Dialog::C_serialScreen->cancelButton);
    dialog->doneButton.triggerClick();
    EXPECT_TRUE (waitForWindowGone (dialog));
    dialog->setLookAndFeel (nullptr);
}

} // namespace xip232devicesetupdialogtest
