/*
 * Drives the runtime's start-up and event handling with the fixture's fake timer, host addresses
 * and services. Each fire runs the pending event, and the tests check which event is due next and
 * the interval the timer was restarted with. The cases cover choosing the address from
 * LAST_USED_IP and retrying when there is no address. They also cover how reload, identify and
 * quit requests are kept or override each other, cancelling and confirming exit, the menu bar's
 * layout and stored size, and the dialog singletons and openers installed at start-up and removed
 * at shut-down.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "app/ControlTestSupport.h"
#include "app/XControlExitDialog.h"
#include "ids/XOrvaneDeviceID.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "localisation/XTextTables.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "gui/XLoggingDialogOpeners.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XDanteDeviceSetupDialog.h"

namespace controlstartuptest
{

TEST_F (XControlFixture, StartupScenarios)
{
    // One scenario: the host's addresses, the stored LAST_USED_IP, whether the address selection
    // dialog must open, and otherwise which address must be chosen.
    struct Case
    {
        const char* name;
        juce::StringArray ips;
        const char* lastUsedIP;
        bool expectDialog;
        const char* expectedIp;
    };
    // A single address is used whatever is stored; with two addresses, the one equal to
    // LAST_USED_IP wins; with two and no match the dialog opens and no address is chosen.
    const Case cases[] = {
        { "one address", { "10.77.0.1" }, "", false, "10.77.0.1" },
        { "two, one matching LAST_USED_IP", { "10.77.0.1", "192.168.1.7" }, "192.168.1.7", false, "192.168.1.7" },
        { "two, the first matching", { "10.77.0.1", "192.168.1.7" }, "10.77.0.1", false, "10.77.0.1" },
        { "two, no match", { "10.77.0.1", "192.168.1.7" }, "172.16.0.1", true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one fixture, so each starts from reset foundation state, fresh ports,
        // timer and services records, and its own settings file.
        XresetFoundationState();
        XuseFreeOrvanePorts();
        XNetworkTimerManager::C_timerExited = false;
        XwriteSettings (juce::String ("LAST_USED_IP=\"") + c.lastUsedIP + "\"");
        timer = {};
        services = {};
        hosts.ips = c.ips;
        hosts.macs = { "AA-BB-CC-DD-EE-01" };
        auto& ctl = make();
        // Construction starts the timer exactly once, with 50 ms, for the start-up event.
        ASSERT_EQ (timer.starts, std::vector<int> { 50 });
        EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_STARTUP);
        fire();
        if (c.expectDialog)
        {
            EXPECT_EQ (ctl.XgetCurrentDialog(), XNetworkInterfaceSelectionDialog::C_Singleton);
            EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_NONE);
            // While the operator chooses, the timer is stopped and has not been restarted since
            // construction.
            EXPECT_FALSE (timer.running);
            EXPECT_EQ (timer.starts.size(), 1u);
            auto& box = XNetworkInterfaceSelectionDialog::C_networkScreen->addressBox;
            EXPECT_EQ (box.getNumItems(), 2);
            EXPECT_EQ (box.getItemId (1), 2);
            EXPECT_EQ (box.getSelectedItemIndex(), 0);
            // The dialog fills the 480-pixel window minus the 50-pixel menu bar, giving 430.
            EXPECT_EQ (ctl.XgetCurrentDialog()->getHeight(), 480 - 50);
            EXPECT_EQ (XSystemSetting::C_Singleton.systemDevice, nullptr);
        }
        else
        {
            EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);
            EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_START_SERVICES);
            // Start-services is scheduled 1000 ms ahead.
            EXPECT_EQ (timer.starts.back(), 1000);
            EXPECT_EQ (XsystemDeviceIp(), c.expectedIp);
            EXPECT_EQ (XsystemDeviceMac(), "AA-BB-CC-DD-EE-01");
            EXPECT_NE (dynamic_cast<XOrvaneDeviceID*> (XSystemSetting::C_Singleton.systemDevice.get()), nullptr);
            fire();
            EXPECT_EQ (services.servicesStarted, 1);
            EXPECT_TRUE (ctl.XisKalimbreServiceStarted());
            EXPECT_TRUE (ctl.XisOrvaneServiceStarted());
            EXPECT_TRUE (ctl.XareForeignDeviceServicesStarted());
            EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
        }
        // Destroys the runtime before the next case makes a new one.
        control.reset();
    }
}

TEST_F (XControlFixture, NoAddressRetriesElevenTimesThenRunsWithoutServices)
{
    auto& ctl = make();
    for (int attempt = 1; attempt <= 10; ++attempt)
    {
        fire();
        EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_STARTUP);
        // Each of the first ten empty tries reschedules start-up 2000 ms ahead and counts the try.
        EXPECT_EQ (timer.starts.back(), 2000);
        EXPECT_EQ (ctl.XgetInterfaceTries(), attempt);
    }
    fire();   // the 11th empty try
    EXPECT_EQ (ctl.XgetInterfaceTries(), 11);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_START_SERVICES);
    EXPECT_EQ (timer.starts.back(), 1000);
    // 12 starts: the initial 50 ms, ten retries of 2000 ms, and the final 1000 ms for
    // start-services.
    EXPECT_EQ (timer.starts.size(), 12u);
    EXPECT_TRUE (XSystemSetting::C_Singleton.networkInterfaceMissing);
    // With no interface, the system device takes a fixed fallback MAC address and the address
    // 0.0.0.0.
    EXPECT_EQ (XsystemDeviceMac(), "00-00-00-00-00-66");
    EXPECT_EQ (XsystemDeviceIp(), "0.0.0.0");

    fire();
    EXPECT_EQ (services.servicesStarted, 0);
    EXPECT_FALSE (ctl.XisKalimbreServiceStarted());
    EXPECT_FALSE (ctl.XisOrvaneServiceStarted());
    EXPECT_FALSE (ctl.XareForeignDeviceServicesStarted());
    // With no services, the status label is put into the window and shows text number 382.
    EXPECT_EQ (ctl.XgetStatusLabel().getText(), XLiteral::get (382));
    EXPECT_EQ (ctl.XgetStatusLabel().getParentComponent(), &ctl);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
    EXPECT_EQ (timer.starts.back(), 5000);   // DSP_3RD_PARTY_PERIODIC_READ defaults to 5 s
}

TEST_F (XControlFixture, ConfirmedExitIsLatchedAndReloadRequestsAreKept)
{
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    fire();                                   // event 1: event 2 is due
    // A reload request from a network thread while event 2 is pending is kept.
    ctl.XrequestReload();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_START_SERVICES);
    fire();                                   // event 2 ends with the kept reload
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_RELOAD);
    // A kept reload is scheduled 10 ms ahead.
    EXPECT_EQ (timer.starts.back(), 10);
    fire();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);

    // Exit confirmed while a reload is due: the quit follows the reload; nothing replaces it.
    ctl.XrequestClearDataReload();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_RELOAD);
    ctl.XmenuButtonActionHandler (0);
    ASSERT_EQ (ctl.XgetCurrentDialog(), XControlExitDialog::C_Singleton);
    XControlExitDialog::C_Singleton->okButton.triggerClick();
    // The return value is not checked; the assertions that follow show the effect of the
    // confirmation.
    XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 1000);
    EXPECT_TRUE (ctl.XisQuitRequested());
    EXPECT_EQ (ctl.XgetExitNoticeLabel().getParentComponent(), &ctl);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_RELOAD);
    ctl.XrequestIdentify (true);
    ctl.XrequestClearDataReload();
    fire();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_QUIT);
    ctl.XrequestClearDataReload();
    ctl.XrequestIdentify (false);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_QUIT);
}

// Cancel in the exit dialog: the dialog closes, the screen and the menu come back, and the
// runtime goes on with its periodic work; no quit is latched, and the exit can be asked again.
TEST_F (XControlFixture, CancelledExitLeavesTheRuntimeRunning)
{
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    fire();                                   // event 1: event 2 is due
    fire();                                   // event 2: the periodic event is due
    ASSERT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
    ASSERT_NE (ctl.XgetMenuBar(), nullptr);
    auto& status = ctl.XgetStatusLabel();
    ASSERT_EQ (status.getParentComponent(), &ctl);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ctl.XmenuButtonActionHandler (0);
        ASSERT_EQ (ctl.XgetCurrentDialog(), XControlExitDialog::C_Singleton);
        auto* dialog = XControlExitDialog::C_Singleton;
        EXPECT_EQ (dialog->getParentComponent(), &ctl);
        // While the exit dialog is up, the status label is taken out of the window and the
        // configuration button is disabled; cancelling restores both.
        EXPECT_EQ (status.getParentComponent(), nullptr);
        EXPECT_FALSE (ctl.XgetMenuBar()->configButton.isEnabled());

        dialog->cancelButton.triggerClick();
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 20000)) << "the dialog stayed";
        EXPECT_EQ (dialog->getParentComponent(), nullptr);
        EXPECT_FALSE (ctl.XisQuitRequested());
        EXPECT_EQ (ctl.XgetExitNoticeLabel().getParentComponent(), nullptr);
        EXPECT_EQ (status.getParentComponent(), &ctl);
        EXPECT_TRUE (ctl.XgetMenuBar()->configButton.isEnabled());
        EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);

        // The periodic event runs and is due again: no quit takes its place.
        fire();
        EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
        EXPECT_FALSE (ctl.XisQuitRequested());
    }
}

TEST_F (XControlFixture, IdentifyRequestsDuringStartupWaitAndThenBlink)
{
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    ctl.XrequestIdentify (true);              // start-up pending: kept
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_STARTUP);
    fire();
    fire();                                   // event 2 ends with the identify request
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_ON);
    fire();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_BLINK);
    // The identify-on event schedules the blink 1000 ms ahead.
    EXPECT_EQ (timer.starts.back(), 1000);
    ctl.XrequestIdentify (false);
    // Switching identify off replaces the pending blink at once, without a fire.
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_IDENTIFY_OFF);
    fire();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
}

TEST_F (XControlFixture, MenuBarLayoutAndPages)
{
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    fire();
    auto* bar = ctl.XgetMenuBar();
    ASSERT_NE (bar, nullptr);
    ctl.resized();
    // At 800 by 480 the bar is 50 high at the bottom (430 = 480 − 50). Buttons are 46 square with
    // a 2-pixel margin, placed every 48 pixels from the left (2, 50, 98); the lock and hide
    // buttons sit at the right end.
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 430, 800, 50));
    EXPECT_EQ (bar->configButton.getBounds(), juce::Rectangle<int> (2, 2, 46, 46));
    EXPECT_EQ (bar->aboutButton.getBounds(), juce::Rectangle<int> (50, 2, 46, 46));
    EXPECT_EQ (bar->screensButton.getBounds(), juce::Rectangle<int> (98, 2, 46, 46));
    EXPECT_EQ (bar->lockButton.getBounds(), juce::Rectangle<int> (700, 2, 46, 46));
    EXPECT_EQ (bar->hideButton.getBounds(), juce::Rectangle<int> (752, 12, 46, 25));
    EXPECT_EQ (bar->pageNameLabel.getBounds(), juce::Rectangle<int> (350, 2, 100, 46));
    EXPECT_EQ (bar->previousButton.getBounds(), juce::Rectangle<int> (285, 2, 100, 46));
    EXPECT_EQ (bar->nextButton.getBounds(), juce::Rectangle<int> (415, 2, 100, 46));

    ctl.setSize (1300, 1100);
    // At 1300 by 1100 the bar is 70 high and the buttons 66 wide (70 − 4); at 800 by 1099 the bar
    // is back to 50.
    EXPECT_EQ (ctl.XgetMenuBarHeight(), 70);
    EXPECT_EQ (bar->configButton.getWidth(), 66);
    ctl.setSize (800, 1099);
    EXPECT_EQ (ctl.XgetMenuBarHeight(), 50);
    auto settings = XreadSettings();
    ASSERT_NE (settings, nullptr);
    // Each resize stores the window size, so the settings hold the last size set.
    EXPECT_EQ (settings->getIntAttribute ("LAST_CONTROL_WIDTH"), 800);
    EXPECT_EQ (settings->getIntAttribute ("LAST_CONTROL_HEIGTH"), 1099);

    // The lock with no page shown does nothing.
    ctl.XmenuButtonActionHandler (5);
    EXPECT_EQ (ctl.XgetCurrentPage(), -1);
    EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);

    // Swipe up shows the bar; down hides it.
    ctl.XdisplaySwipeRequest (0);
    EXPECT_TRUE (ctl.XisMenuBarShown());
    // A bar shown by a swipe is marked to hide itself.
    EXPECT_TRUE (bar->autoHide);
    ctl.XdisplaySwipeRequest (1);
    EXPECT_FALSE (ctl.XisMenuBarShown());
}

TEST_F (XControlFixture, ShutDownDeletesTheDialogSingletons)
{
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    fire();
    // Menu action 3 opens a dialog, so shut-down has a live dialog to delete.
    ctl.XmenuButtonActionHandler (3);
    EXPECT_NE (ctl.XgetCurrentDialog(), nullptr);
    control.reset();
    EXPECT_EQ (XControlExitDialog::C_Singleton, nullptr);
    EXPECT_EQ (XNetworkInterfaceSelectionDialog::C_Singleton, nullptr);
    EXPECT_EQ (XSystemSetting::C_Singleton.lookAndFeel, nullptr);
}

TEST_F (XControlFixture, StartupInstallsTheDialogOpenersTheLowerLayersCall)
{
    // The openers are cleared first, so the check below shows that make installs the logging
    // openers itself.
    XDialogOpeners::XsetInstance (nullptr);
    hosts.ips = { "10.77.0.1" };
    make();
    EXPECT_NE (dynamic_cast<XLoggingDialogOpeners*> (XDialogOpeners::XgetInstance()), nullptr);
    // The first event replaces the logging openers with the application's own.
    fire();

    // Every request of the boxes, blocks and widgets is a method of the installed openers,
    // which are the application's own.
    auto* openers = dynamic_cast<XApplicationDialogOpeners*> (XDialogOpeners::XgetInstance());
    ASSERT_NE (openers, nullptr);
    // They reach the real dialogs: the device IP mapping dialog keeps the address it was
    // prepared with.
    openers->XsetupDeviceIPMappingDialog ("10.77.0.9", nullptr, nullptr);
    EXPECT_EQ (openers->XgetDeviceIPMappingDialog(), XConsoleDeviceIPMappingDialog::C_Singleton);
    EXPECT_EQ (openers->XgetDeviceIPMappingAddress(), "10.77.0.9");
    EXPECT_EQ (openers->XprepareDanteSetupDialog (nullptr), XDanteDeviceSetupDialog::C_Singleton);

    // The shut-down takes them away with the dialogs; the log-only ones answer again.
    control.reset();
    EXPECT_NE (dynamic_cast<XLoggingDialogOpeners*> (XDialogOpeners::XgetInstance()), nullptr);
}

} // namespace controlstartuptest
