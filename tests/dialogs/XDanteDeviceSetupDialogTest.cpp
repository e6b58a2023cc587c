/*
 * Tests the singleton Dante device setup dialog. It checks the four tabs, each a screen inside a
 * scroll window, and how the layout follows the dialog's size. It also checks which screen shows
 * which device after opening for a physical or design device, switching tabs, pressing Done or
 * Escape, or destroying the shown device. The helpers read the dialog's static screens and the
 * shown device's listener lists, because the singleton shares that state across calls. The open
 * and close helpers pump the message loop until the window appears or goes, because both happen
 * asynchronously.
 */
#include "dialogs/DanteSetupTestSupport.h"
#include "support/XTestPictures.h"

namespace xdantedevicesetupdialogtest
{

using namespace dantesetuptest;

namespace
{
    // While open, the dialog sits inside a juce::DialogWindow; this returns null when it has no
    // such ancestor, which is what the open and close helpers poll.
    juce::DialogWindow* windowOf (Dialog* dialog) { return dialog->findParentComponentOfClass<juce::DialogWindow>(); }

    // Closing detaches the dialog from its window, so success means the dialog lost its parent
    // within five seconds of pumping messages.
    bool waitForWindowGone (Dialog* dialog)
    {
        return XpumpMessageLoopUntil ([dialog] { return dialog->getParentComponent() == nullptr; }, 5000);
    }

    // The tabs whose screen shows the device.
    std::vector<int> shownTabs (const XDanteConnectionDetailDevice* device)
    {
        // A null device yields an empty list instead of matching screens that show nothing; tests
        // compare the result with a one-element vector to prove exactly one screen shows the
        // device.
        std::vector<int> tabs;
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            if (device != nullptr && Dialog::XgetScreen (i)->XgetShownDevice() == device)
                tabs.push_back (i);
        return tabs;
    }

    // Used after Done, after Escape or after a device is destroyed, to prove every screen let go
    // of its device.
    bool anyScreenShowing()
    {
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            if (Dialog::XgetScreen (i)->XgetShownDevice() != nullptr)
                return true;
        return false;
    }

    // Whether the tab's screen is registered as the device's detail or connection listener.
    bool listensTo (const XDanteConnectionDetailDevice& device, int tab)
    {
        // The channel screen (tab 3) registers in the connection-listener list rather than the
        // detail-listener list, so it is looked up there.
        if (tab == 3)
            return device.XgetConnectionListeners().contains (Dialog::C_channelScreen);
        auto* screen = Dialog::XgetScreen (tab);
        // Detail listeners are held through their base type; the cast lets each one be compared
        // with the tab's screen.
        for (auto* listener : device.XgetDetailListeners())
            if (dynamic_cast<XDanteDeviceSetupScreen*> (listener) == screen)
                return true;
        return false;
    }

    // With one tab shown the tests expect a sum of exactly 1, which proves a tab change removed
    // the previous screen from whichever list it was in.
    int screenListeners (const XDanteConnectionDetailDevice& device)
    {
        return device.XgetDetailListeners().size() + device.XgetConnectionListeners().size();
    }

    // Records every (dialog type, button) pair it is told about, in call order, so tests can
    // compare whole call histories.
    struct RecordingButtonListener : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int type, int button) override { calls.push_back ({ type, button }); }
        std::vector<std::pair<int, int>> calls;
    };

    struct DanteSetupDialogTest : DanteSetupTest
    {
        // Opens the dialog as the network view's device box does, waiting for its window.
        void open (XPhysicalDevice* device)
        {
            // Opening is asynchronous: it returns before the singleton has a window.
            Dialog::XopenForPhysicalDevice (device);
            // Pumps the loop until the singleton has a window; the test fails after five seconds.
            ASSERT_TRUE (XpumpMessageLoopUntil ([] { return windowOf (Dialog::C_Singleton) != nullptr; }, 5000));
        }

        void escape (Dialog* dialog)
        {
            // Sends Escape straight to the window's key handler, as a user keypress would, then
            // waits for the window to go.
            static_cast<juce::Component*> (windowOf (dialog))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            ASSERT_TRUE (waitForWindowGone (dialog));
        }

        void done (Dialog* dialog)
        {
            // Done closes the dialog through the button's click handler; waiting keeps later
            // checks from seeing a half-closed window.
            dialog->doneButton.triggerClick();
            ASSERT_TRUE (waitForWindowGone (dialog));
        }
    };
}

TEST_F (DanteSetupDialogTest, IsBuiltOnceWithItsFourTabsDoneButtonAndSize)
{
    auto* dialog = Dialog::XgetInstance();
    // A second call returns the same pointer, so the dialog is built only once.
    ASSERT_EQ (dialog, Dialog::XgetInstance());
    // Before any opening the dialog has type -1, no shown device and screen index -1.
    EXPECT_EQ (dialog->XgetDialogType(), -1);
    EXPECT_EQ (dialog->XgetShownDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (dialog->getTabBarDepth(), 25);
    EXPECT_EQ (dialog->getOrientation(), juce::TabbedButtonBar::TabsAtTop);
    EXPECT_EQ (dialog->getTabNames(), juce::StringArray ({ "Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup" }));
    // Pairs each tab's screen with its scroll window, in tab order; the loop checks that the tab
    // holds the scroll window and that the scroll window views the screen.
    const std::vector<std::pair<juce::Component*, XScrollWindow*>> tabs {
        { Dialog::C_generalScreen, Dialog::C_generalScroll },
        { Dialog::C_networkScreen, Dialog::C_networkScroll },
        { Dialog::C_configScreen, Dialog::C_configScroll },
        { Dialog::C_channelScreen, Dialog::C_channelScroll },
    };
    for (int i = 0; i < (int) tabs.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (tabs[(size_t) i].first, Dialog::XgetScreen (i));
        EXPECT_EQ (tabs[(size_t) i].second->getViewedComponent(), tabs[(size_t) i].first);
        EXPECT_EQ (dialog->getTabContentComponent (i), tabs[(size_t) i].second);
        EXPECT_EQ (dialog->getTabBackgroundColour (i), XGUIConstant::C_dialogScreenBackgroundColour);
    }
    EXPECT_EQ (dialog->doneButton.getButtonText(), "Done");
    EXPECT_EQ (dialog->doneButton.getParentComponent(), dialog);
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (263, 416, 70, 30));

    // A new channel screen has all its boxes and no rows.
    EXPECT_EQ (Dialog::C_channelScreen->receiveNameBoxes[127].propertyID, 1128);
    EXPECT_EQ (Dialog::C_channelScreen->transmitLabelBoxes[0].propertyID, 2001);
    EXPECT_EQ (Dialog::C_channelScreen->XgetShownReceiveCount(), 0);
    // No rows have been added to a channel screen that was never activated.
    EXPECT_EQ (Dialog::C_channelScreen->getNumChildComponents(), 0);

    // Deleting the instance also clears the static screen, scroll-window and singleton pointers.
    Dialog::XdeleteInstance();
    EXPECT_EQ (Dialog::C_generalScreen, nullptr);
    EXPECT_EQ (Dialog::C_channelScroll, nullptr);
    EXPECT_EQ (Dialog::C_Singleton, nullptr);
}

TEST_F (DanteSetupDialogTest, ScrollWindowsAndScreensFollowTheDialogWidthScreensNeverBelow480)
{
    // The expected values fit scroll size = dialog size minus (4, 79), screen width = max(480,
    // scroll width − 20), and Done at ((width − 70) / 2 − 2, height − 44). At 503 wide, 499 − 20 =
    // 479 is raised to 480, and (433 / 2) − 2 = 214 with integer division.
    struct Case { int width, height, scrollWidth, scrollHeight, screenWidth, doneX, doneY; };
    const Case cases[] = {
        { 700, 500, 696, 421, 676, 313, 456 },
        { 504, 400, 500, 321, 480, 215, 356 },
        { 503, 400, 499, 321, 480, 214, 356 },
        { 450, 300, 446, 221, 480, 188, 256 },
    };
    auto* dialog = Dialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // A resize lays out synchronously, so the checks below need no message pumping.
        dialog->setSize (c.width, c.height);
        EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (c.doneX, c.doneY, 70, 30));
        for (int i = 0; i < Dialog::C_numScreens; ++i)
        {
            EXPECT_EQ (dialog->getTabContentComponent (i)->getBounds().getWidth(), c.scrollWidth);
            EXPECT_EQ (dialog->getTabContentComponent (i)->getHeight(), c.scrollHeight);
            EXPECT_EQ (Dialog::XgetScreen (i)->getWidth(), c.screenWidth);
        }
    }
}

TEST_F (DanteSetupDialogTest, EveryTabShowsOnlyItsScreenAndDoneLeavesNoListenerOnTheDevice)
{
    // The physical device's listener count with the dialog closed; Done must bring it back to this
    // number.
    const int idle = node->device().numListeners();
    auto* dialog = Dialog::XgetInstance();
    // The tab chosen before opening is the tab the dialog opens on.
    dialog->setCurrentTabIndex (0);
    open (&node->device());
    // Opening for a physical device creates an owned detail device mapped to it, and only that
    // owned device is shown.
    auto* owned = dialog->XgetOwnedDevice();
    ASSERT_NE (owned, nullptr);
    EXPECT_EQ (owned->XgetMappedPhysicalDevice(), &node->device());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), &node->device());
    EXPECT_EQ (dialog->XgetScreenIndex(), 0);
    EXPECT_EQ (shownTabs (owned), std::vector<int> { 0 });

    // Visits tabs out of order and repeats some, showing that each change hands the device from
    // the old screen to the new one.
    for (int tab : { 1, 2, 3, 0, 3, 1 })
    {
        SCOPED_TRACE (tab);
        // Switching to the network tab turns the proxy's interface-statistics query on, and
        // leaving it turns the query off.
        dialog->setCurrentTabIndex (tab);
        EXPECT_EQ (dialog->XgetScreenIndex(), tab);
        EXPECT_EQ (shownTabs (owned), std::vector<int> { tab });
        EXPECT_TRUE (listensTo (*owned, tab));
        EXPECT_EQ (screenListeners (*owned), 1);
        // Only the network tab has the statistics queried.
        EXPECT_EQ (node->proxy().interfaceStatisticsQuery.load(), tab == 1);
    }

    // Done removes the screen's listener, stops the statistics query and drops both the owned and
    // the physical device.
    done (dialog);
    EXPECT_EQ (node->device().numListeners(), idle);
    EXPECT_FALSE (node->proxy().interfaceStatisticsQuery.load());
    EXPECT_FALSE (anyScreenShowing());
    EXPECT_EQ (dialog->XgetOwnedDevice(), nullptr);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);

    // With no device a tab change shows nothing; the dialog reopens on the tab last shown.
    dialog->setCurrentTabIndex (2);
    // With no device, a tab change still records the tab but shows nothing and leaves the screen
    // index at -1.
    EXPECT_FALSE (anyScreenShowing());
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    open (&node->device());
    EXPECT_EQ (shownTabs (dialog->XgetOwnedDevice()), std::vector<int> { 2 });
}

TEST_F (DanteSetupDialogTest, OpeningForBRightAfterAMovesToBAndLetsAGo)
{
    // A second node, B, whose name the general screen must show after the switch.
    Node other (0x1D01, "Wall-Box");
    const int idleA = node->device().numListeners();
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (3);
    open (&node->device());
    EXPECT_GT (node->device().numListeners(), idleA);

    // Setting up B without a Done for A must release A's listeners, keep the current tab, and map
    // the owned device to B.
    dialog->XsetupPhysicalDevice (&other.device());   // what the next opener does, with no "Done" for A
    EXPECT_EQ (node->device().numListeners(), idleA);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), &other.device());
    EXPECT_EQ (dialog->XgetScreenIndex(), 3);
    EXPECT_EQ (shownTabs (dialog->XgetOwnedDevice()), std::vector<int> { 3 });
    EXPECT_EQ (dialog->XgetOwnedDevice()->XgetMappedPhysicalDevice(), &other.device());
    dialog->setCurrentTabIndex (0);
    EXPECT_EQ (Dialog::C_generalScreen->nameEditor.getText(), "Wall-Box");
    done (dialog);
    // After Done, B is left with as many listeners as A had before the dialog opened.
    EXPECT_EQ (other.device().numListeners(), idleA);
}

TEST_F (DanteSetupDialogTest, APhysicalDeviceDestroyedWhileShownIsForgotten)
{
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (1);
    open (&node->device());
    // The fixture releases its physical device, which is then destroyed while shown; the dialog
    // forgets it at once and unmaps its owned device instead of deleting it.
    std::unique_ptr<Node::Device> physical (node->release());
    physical = nullptr;
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_FALSE (anyScreenShowing());
    EXPECT_EQ (dialog->XgetOwnedDevice()->XgetMappedPhysicalDevice(), nullptr);

    // The window still shows: the screens show an empty device, and "Done" closes it.
    dialog->setCurrentTabIndex (0);
    EXPECT_EQ (Dialog::C_generalScreen->nameEditor.getText(), "");
    done (dialog);
    EXPECT_FALSE (anyScreenShowing());
}

TEST_F (DanteSetupDialogTest, ADesignDeviceDestroyedWhileShownIsForgottenByDialogAndScreen)
{
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (0);
    open (&node->device());
    // Opened from the Dante view: the dialog's own device goes, the design device is shown.
    auto& design = makeDetail();
    // Showing a design device drops the owned and physical devices; the design device itself is
    // shown, not wrapped.
    dialog->XsetupDesignDevice (&design);
    EXPECT_EQ (dialog->XgetOwnedDevice(), nullptr);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetShownDevice(), &design);
    dialog->setCurrentTabIndex (3);
    EXPECT_EQ (shownTabs (&design), std::vector<int> { 3 });

    // Destroying the design device while the channel tab shows it clears the dialog's pointer and
    // every screen; later tab changes show nothing.
    detail = nullptr;
    EXPECT_EQ (dialog->XgetDesignDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    EXPECT_FALSE (anyScreenShowing());
    dialog->setCurrentTabIndex (1);
    EXPECT_FALSE (anyScreenShowing());
    done (dialog);

    // The same when it goes while the network tab queries the statistics of its node.
    auto& second = makeDetail();
    // Tab 1 was selected before Done, so opening for the second design device lands on the network
    // tab.
    Dialog::XopenForDesignDevice (&second);
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return windowOf (Dialog::C_Singleton) != nullptr; }, 5000));
    EXPECT_EQ (shownTabs (&second), std::vector<int> { 1 });
    // Destroying it while the network screen queries statistics must also leave no screen showing.
    detail = nullptr;
    EXPECT_FALSE (anyScreenShowing());
    done (dialog);
}

TEST_F (DanteSetupDialogTest, EscapeLeavesTheScreenShowingUntilTheNextOpening)
{
    const int idle = node->device().numListeners();
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (2);
    open (&node->device());
    // Listener count with the dialog open on tab 2; reopening must reproduce this count, not add
    // to it.
    const int opened = node->device().numListeners();
    auto* first = dialog->XgetOwnedDevice();
    // Escape hides the window but, unlike Done, keeps the owned device attached to its screen.
    escape (dialog);
    EXPECT_EQ (shownTabs (first), std::vector<int> { 2 });
    EXPECT_EQ (dialog->XgetOwnedDevice(), first);

    // Reopening makes a new own device; the first one and its screen let go.
    open (&node->device());
    EXPECT_NE (dialog->XgetOwnedDevice(), nullptr);
    EXPECT_EQ (shownTabs (dialog->XgetOwnedDevice()), std::vector<int> { 2 });
    // The count equals the count after the first opening, so the first owned device's
    // registrations were removed when the new one replaced it.
    EXPECT_EQ (node->device().numListeners(), opened);
    escape (dialog);
    // While the window is hidden after Escape, tab changes still move the owned device between
    // screens.
    dialog->setCurrentTabIndex (1);
    EXPECT_EQ (shownTabs (dialog->XgetOwnedDevice()), std::vector<int> { 1 });
    open (&node->device());
    // Done after two Escapes still returns the physical device to its idle count and turns the
    // statistics query off.
    done (dialog);
    EXPECT_EQ (node->device().numListeners(), idle);
    EXPECT_FALSE (node->proxy().interfaceStatisticsQuery.load());
}

TEST_F (DanteSetupDialogTest, DoneOutsideAWindowTellsTheButtonListenersLastFirst)
{
    auto* dialog = Dialog::XgetInstance();
    // With no window, Done is handled by calling buttonClicked directly; the type set here is what
    // the listeners receive.
    dialog->XsetDialogType (5);
    RecordingButtonListener first, second;
    dialog->XaddDialogButtonListener (&first);
    dialog->XaddDialogButtonListener (&second);
    dialog->XsetupPhysicalDevice (&node->device());
    juce::TextButton stranger;
    // A button other than Done is ignored: no listener is called and the owned device stays.
    dialog->buttonClicked (&stranger);
    EXPECT_TRUE (first.calls.empty());
    EXPECT_NE (dialog->XgetOwnedDevice(), nullptr);

    // Done tells every added listener (type 5, button 0) and drops the owned device.
    dialog->buttonClicked (&dialog->doneButton);
    EXPECT_EQ (first.calls, (std::vector<std::pair<int, int>> { { 5, 0 } }));
    EXPECT_EQ (second.calls, first.calls);
    EXPECT_EQ (dialog->XgetOwnedDevice(), nullptr);
    // The listeners are removed before these stack objects go out of scope, so the singleton keeps
    // no pointers to them.
    dialog->XremoveDialogButtonListener (&first);
    dialog->XremoveDialogButtonListener (&second);
}

TEST_F (DanteSetupDialogTest, ScreenshotOfEveryTab)
{
    auto& physical = node->device();
    // The identity values fill the fields the four tabs display, so each picture has content.
    node->changeIdentity ([] (XDanteDeviceID& d)
    {
        d.danteVendor = "Acme Audio";
        d.productType = "Stage box";
        d.productVersion = "2.1";
        d.danteModelName = "SB-16";
        d.softwareVersion = "4.2.1";
        d.firmwareVersion = "1.9";
        d.capability = 2;
        d.availableSamplingRates = { 44100, 48000, 96000 };
        d.samplingRate = 48000;
        d.availableEncodings = { 4864, 24 };
        d.encoding = 24;
        d.interfaces[0].mac[0] = 0x00;
        d.interfaces[0].mac[5] = 0x2A;
    });
    node->setChannels (4, 6);
    physical.receiveNames = { "Vox", "Gtr", "Bass", "Kick" };
    physical.transmitNames = { "01", "02", "03", "04", "05", "06" };
    physical.transmitLabels = { "Main-L", "Main-R", "Mon-1", "Mon-2", "Rec-L", "Rec-R" };
    physical.transmitMutes = { false, false, true, false, false, true };
    physical.clockStates[0] = 6;
    physical.clockStateNames[0] = "Locked";
    physical.clockStateNames[1] = "Unlocked";
    physical.unicastLatency = 1000;
    physical.minimumLatency = 250;
    physical.statistics[0] = { 1500, 999, 0, 3 };

    auto* dialog = Dialog::XgetInstance();
    // The snapshots are drawn with the application's look and feel, which is cleared at the end so
    // later tests use the default.
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    dialog->setCurrentTabIndex (0);
    open (&physical);
    for (int tab = 0; tab < Dialog::C_numScreens; ++tab)
    {
        dialog->setCurrentTabIndex (tab);
        auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "dante-setup-tab-" + juce::String (tab) + ".png"));
        // On every tab, the bottom-left pixel of the 460-high dialog is expected to be grey.
        EXPECT_EQ (picture.getPixelAt (0, 459).getARGB(), juce::Colours::grey.getARGB());
    }
    // The configuration tab shows the clock as synchronised with a lime indicator.
    dialog->setCurrentTabIndex (2);
    // A 15×15 area of the config screen at (195, 123) holds the clock indicator, and its centre
    // pixel is checked.
    auto config = Dialog::C_configScreen->createComponentSnapshot ({ 195, 123, 15, 15 });
    EXPECT_EQ (config.getPixelAt (7, 7).getARGB(), juce::Colours::lime.getARGB());
    done (dialog);
    dialog->setLookAndFeel (nullptr);
}

} // namespace xdantedevicesetupdialogtest
