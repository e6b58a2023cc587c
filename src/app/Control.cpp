/*
 * Builds the Control component and drives its start-up, reload, identify and periodic work as a
 * one-shot timer state machine. Each step stores the next event in pendingEvent and restarts the
 * timer, and timerCallback swaps the event out for XEVENT_NONE before dispatching it, so at most
 * one event waits at a time. Requests from outside the timer compare-exchange pendingEvent, which
 * succeeds only from the idle, periodic or blink states; otherwise reloadRequested or
 * identifyRequest lets the next xscheduleAfterEvent pick the request up. Start-up waits for a
 * network interface, installs the system device, starts the older-family, newer-family and
 * foreign-device services and loads the panel. The started flags make each stop, suspend and
 * resume step act only on what was started, and the destructor tears down timer, pages and
 * services before dialogs, buffers, the system device and the look-and-feel.
 */
#include "app/Control.h"
#include "app/XControlConfigDialog.h"
#include "app/XControlExitDialog.h"
#include "app/XControlNetworkConfigDialog.h"
#include "app/XControlScreenSelectDialog.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XOrvaneControlDevice.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/surface/XPromptPaint.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceForceDanteSetupDialog.h"
#include "dialogs/XDeviceWithDanteSetupDialog.h"
#include "dialogs/XDeviceCardConfigDialog.h"
#include "dialogs/XDeviceCardConfigWarningDialog.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XIP232DeviceSetupDialog.h"
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "dialogs/XConsoleGenericControlDialog.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "editors/XBaseEditor.h"
#include "editors/XEditorSidePanels.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/widgets/XGenericDialogs.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/surface/XMouseMoveEventFilter.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XDSPProxyManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XNetworkTimerManager.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/orvane/XOrvaneService.h"
#include "localisation/XTextTables.h"
#include "modules/XCompilableComponent.h"
#include <csignal>

// Control's life and its start-up state machine: the one-shot timer events, the services it
// starts and stops, layout, suspension and resumption.

const juce::String Control::C_nullIPAddress ("0.0.0.0");
// Stands in as the MAC address when none is found: xchooseInterface uses it when the filtered MAC
// list is empty, and start-up uses it when no interface ever appears.
const juce::String Control::C_noMacAddress ("00-00-00-00-00-66");

Control::Control (const XControlEnvironment& env)
    : environment (env)
{
    // With no services given, the member defaultServices is used, so every later
    // environment.services call dereferences without a check.
    if (environment.services == nullptr)
        environment.services = &defaultServices;

    // Ignoring SIGPIPE keeps a write to a socket the peer has closed from ending the process; the
    // write returns an error instead.
    std::signal (SIGPIPE, SIG_IGN);
    XOem::C_CurrentOEM = 1;
    XSystemSetting::XinitializeApplication ("StarharborControl", "Starharbor Control", true, false);
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    // A warning box shows its own content from the moment it is on the screen: one that comes
    // up over another inside the other's loop would show the other's content until its first
    // refresh, and a click on what the operator sees there would reach the box on top.
    XUserPrompt::XsetBoxPresenter ([] (juce::Component& box) { XPromptPaint::XpaintNow (box); });
    auto& s = XSystemSetting::C_Singleton;
    s.region = 2;

    startupLabel.setFont (25.0f);
    startupLabel.setText (XLiteral::get (20), juce::dontSendNotification);
    startupLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (startupLabel);

    identifyOverlay.setColour (juce::Label::backgroundColourId, juce::Colours::brown.withAlpha ((juce::uint8) 0x7f));
    blinkState = false;

    // The setting is in seconds and the period is kept in milliseconds, e.g. a setting of 5 gives
    // 5000; zero or less makes xschedulePeriodic fall back to 10000.
    thirdPartySyncPeriod = s.dsp3rdPartyPeriodicRead * 1000;

    statusLabel.setColour (juce::Label::textColourId, juce::Colours::grey);
    statusLabel.setFont (25.0f);
    statusLabel.setText (XLiteral::get (166), juce::dontSendNotification);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setInterceptsMouseClicks (false, false);

    // A stored size is used only when both sides are non-zero; otherwise the window starts at 800
    // x 480.
    const bool storedSize = s.lastControlWidth != 0 && s.lastControlHeight != 0;
    setSize (storedSize ? s.lastControlWidth : 800, storedSize ? s.lastControlHeight : 480);

    menuBarHeight = 50;
    tooltipHost = std::make_unique<XTooltipHost> (*this);
    // -1 marks no page shown, no page waiting for a login and no auto-lock countdown running; the
    // periodic tick only counts down a positive autoLockRemaining.
    currentPage = -1;
    loginTargetPage = -1;
    autoLockRemaining = -1;
    interfaceTries = 0;
    s.networkInterfaceMissing = false;

    // The first event runs 50 ms later from the timer, so start-up happens outside the
    // constructor.
    pendingEvent = XEVENT_STARTUP;
    xstartTimer (50);
}

Control::~Control()
{
    // The timer stops first, so no pending event is dispatched while the members it uses are being
    // torn down.
    xstopTimer();
    XremoveAllPages();
    environment.services->XunregisterProxyManagers();
    xstopKalimbreService();
    xstopOrvaneService();
    xstopForeignDeviceServices();
    controlDevice.reset();
    environment.services->XstopServices();
    // The network timer and thread-cleanup managers shut down only after every service thread
    // above has been stopped.
    XNetworkTimerManager::XshutdownInstance();
    XNetworkThreadCleanupManager::XshutdownInstance();
    environment.services->XreleaseSharedResources();

    if (currentDialog != nullptr)
        removeChildComponent (currentDialog);
    currentDialog = nullptr;
    currentDialogObject = nullptr;
    // The global opener is cleared only while it is still the one this Control installed, so an
    // opener set by someone else stays in place.
    if (XDialogOpeners::XgetInstance() == dialogOpeners.get())
        XDialogOpeners::XsetInstance (nullptr);
    XUserPrompt::XsetBoxPresenter ({});
    dialogOpeners.reset();

    XAsyncUserInputDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
    XDeviceSetupDialog::XdeleteInstance();
    XDeviceForceDanteSetupDialog::XdeleteInstance();
    XDeviceWithDanteSetupDialog::XdeleteInstance();
    XDanteDeviceSetupDialog::XdeleteInstance();
    XIP232DeviceSetupDialog::XdeleteInstance();
    XControlConfigDialog::XdeleteInstance();
    XControlNetworkConfigDialog::XdeleteInstance();
    XControlExitDialog::XdeleteInstance();
    XAboutDialog::XdeleteInstance();
    XConsoleDocumentDataDialog::XdeleteInstance();
    XConsoleNewPresetDialog::XdeleteInstance();
    XControlScreenSelectDialog::XdeleteInstance();
    XNetworkInterfaceSelectionDialog::XdeleteInstance();
    XConsole3rdPartyTestDialog::XdeleteInstance();
    XConsole3rdPartyDialog::XdeleteInstance();
    XConsole3rdPartyControlConfigDialog::XdeleteInstance();
    XConsoleNativeControlStringDialog::XdeleteInstance();
    XConsoleGenericControlDialog::XdeleteInstance();
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XDeviceCardConfigDialog::XdeleteInstance();
    XDeviceCardConfigWarningDialog::XdeleteInstance();
    XCompilableComponent::C_globalModuleParamCopyBuffer.XclearBuffer();
    XBaseEditor::XclearCopyBuffer();
    XEditorSidePanels::XdeletePanels();

    if (menuBar != nullptr)
        menuBar->XremoveMenuBarListener (this);

    auto& s = XSystemSetting::C_Singleton;
    {
        // The system device is reset under its lock, so code that takes XgetSystemDeviceLock sees
        // either the device or null, never a device being destroyed.
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        s.systemDevice.reset();
    }
    // The default look-and-feel is reset only when it is the object held by the settings, before
    // that object is released below, so the default never points at a deleted object.
    if (s.lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == s.lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    tooltipHost.reset();
    menuBar.reset();
    s.lookAndFeel.reset();
    environment.services->XreleaseCopyBuffers();
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    XMouseMoveEventFilter::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
}

void Control::xinstallSystemDevice (const juce::String& mac, const juce::String& ip, const juce::StringArray& ipList)
{
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), mac, ip, ipList);
}

// Does nothing without an installed system device; a failed port is only reported, the thread
// still starts and the service counts as started.
void Control::xstartOrvaneService (juce::Array<int>& failedPorts)
{
    auto& service = XOrvaneService::C_Singleton;
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    if (device == nullptr)
        return;
    // The command listener is added before the service starts, so commands arriving at once
    // already reach deviceCommands.
    service.XaddControlCommandListener (&deviceCommands);
    service.XstartClient();
    if (! service.XstartService (device, true, true, true, false, failedPorts))
        xshowPortWarning (failedPorts);
    service.startThread();
    orvaneServiceStarted = true;
}

void Control::xstopOrvaneService()
{
    auto& service = XOrvaneService::C_Singleton;
    // The listener is removed and the handlers closed whether or not the service started, which
    // also covers a start that returned early for want of a device.
    service.XremoveControlCommandListener (&deviceCommands);
    // A handler already under way finishes before Control goes on.
    deviceCommands.XcloseHandlers();
    if (! orvaneServiceStarted)
        return;
    service.XstopService();
    // stopThread waits up to C_serviceStopLimitMs for the service thread to end before the client
    // is stopped and prepared messages are released.
    service.stopThread (C_serviceStopLimitMs);
    service.XstopClient();
    service.XreleasePreparedMessages();
    orvaneServiceStarted = false;
}

void Control::xstartForeignDeviceServices()
{
    auto& thirdParty = X3rdPartyService::C_Singleton;
    thirdParty.XstartClient();
    // Each stop flag is cleared before its thread starts, so a flag left set by an earlier stop
    // does not make the new thread leave at once.
    thirdParty.XsetStopFlag (false);
    thirdParty.startThread();

    auto& generic = XGenericDSPService::C_Singleton;
    generic.XstartClient();
    generic.XsetStopFlag (false);
    generic.startThread();
    // A reload of the generic protocols first takes them from the service and re-binds the
    // generic parameter proxies to the new ones, before the old ones are deleted.
    XDefinitionLibraryManager::C_Singleton.XsetGenericProtocolReleaseHandler ([]
    {
        XGenericDSPService::C_Singleton.XreleaseProtocolDescriptions();
        if (auto* manager = XDSPProxyManager::C_Singleton.load())
            manager->XreInitializeGenericProtocolDescription();
    });
    foreignDeviceServicesStarted = true;
}

void Control::xstopForeignDeviceServices()
{
    if (! foreignDeviceServicesStarted)
        return;
    // The release handler goes first, so a generic protocol reload during or after this stop no
    // longer calls into the generic service.
    XDefinitionLibraryManager::C_Singleton.XsetGenericProtocolReleaseHandler (nullptr);

    auto& thirdParty = X3rdPartyService::C_Singleton;
    thirdParty.XsetStopFlag (true);
    thirdParty.stopThread (C_serviceStopLimitMs);
    thirdParty.XremoveClients();

    auto& generic = XGenericDSPService::C_Singleton;
    generic.XstopService();
    generic.stopThread (C_serviceStopLimitMs);
    generic.XremoveClients();
    foreignDeviceServicesStarted = false;
}

void Control::xstartKalimbreService (juce::Array<int>& failedPorts)
{
    auto& service = XKalimbreService::C_Singleton;
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    if (device == nullptr)
        return;
    service.XstartClient();
    // The runtime is no older-family device: no server of its own, no announcements.
    if (! service.XstartService (device, false, false, failedPorts))
        xshowPortWarning (failedPorts);
    service.startThread();
    kalimbreServiceStarted = true;
}

void Control::xstopKalimbreService()
{
    if (! kalimbreServiceStarted)
        return;
    auto& service = XKalimbreService::C_Singleton;
    service.XstopService();
    service.stopThread (C_serviceStopLimitMs);
    service.XstopClient();
    kalimbreServiceStarted = false;
}

// When the environment supplies a timer, events run from it instead of the component's own
// juce::Timer; xstopTimer makes the same choice.
void Control::xstartTimer (int milliseconds)
{
    if (environment.timer != nullptr)
        environment.timer->XstartTimer (milliseconds);
    else
        startTimer (milliseconds);
}

void Control::xstopTimer()
{
    if (environment.timer != nullptr)
        environment.timer->XstopTimer();
    else
        stopTimer();
}

// Once quitRequested is set, any event other than a quit is replaced by XEVENT_QUIT after 50 ms,
// e.g. a periodic tick scheduled afterwards becomes the quit, so no later step keeps the run
// going.
void Control::xschedule (int event, int milliseconds)
{
    if (quitRequested && event != XEVENT_QUIT)
    {
        event = XEVENT_QUIT;
        milliseconds = 50;
    }
    pendingEvent = event;
    xstartTimer (milliseconds);
}

void Control::xschedulePeriodic()
{
    xscheduleAfterEvent (XEVENT_PERIODIC, thirdPartySyncPeriod > 0 ? thirdPartySyncPeriod : 10000);
}

// Pending requests take precedence over the event asked for: a reload first, then an identify
// change whose wanted state differs from identifyActive. Only when neither applies is
// identifyRequest cleared and the event scheduled. E.g. identifyRequest 1 with identifyActive
// false schedules XEVENT_IDENTIFY_ON in 10 ms, while identifyRequest 0 with identifyActive false
// just resets it to -1.
void Control::xscheduleAfterEvent (int event, int milliseconds)
{
    if (reloadRequested)
    {
        xschedule (XEVENT_RELOAD, 10);
        return;
    }
    const int identify = identifyRequest.load();
    if (identify >= 0 && (identify == 1) != identifyActive)
    {
        xschedule (identify == 1 ? XEVENT_IDENTIFY_ON : XEVENT_IDENTIFY_OFF, 10);
        return;
    }
    identifyRequest = -1;
    xschedule (event, milliseconds);
}

// Replaces the pending event only when it equals one of from, each tried in order with an atomic
// compare-exchange, and restarts the timer on success. Returns false when another event waits; the
// caller's flag then leaves the request to xscheduleAfterEvent.
bool Control::xtryExchangeEvent (std::initializer_list<int> from, int to, int milliseconds)
{
    for (int expected : from)
    {
        int current = expected;
        if (pendingEvent.compare_exchange_strong (current, to))
        {
            xstartTimer (milliseconds);
            return true;
        }
    }
    return false;
}

void Control::XrequestReload()
{
    reloadRequested = true;
    // While start-up, service start or an identify step is pending the exchange fails, and
    // reloadRequested makes the next xscheduleAfterEvent run the reload instead.
    xtryExchangeEvent ({ XEVENT_NONE, XEVENT_PERIODIC }, XEVENT_RELOAD, 10);
}

void Control::XrequestClearDataReload()
{
    reloadRequested = true;
    // Replaces whatever is pending, except a quit.
    int current = pendingEvent.load();
    // On failure compare_exchange_weak reloads current, so the loop retries with the newest value
    // until it wins or finds XEVENT_QUIT, in which case nothing is scheduled.
    while (current != XEVENT_QUIT)
        if (pendingEvent.compare_exchange_weak (current, XEVENT_RELOAD))
        {
            xstartTimer (50);
            return;
        }
}

void Control::XrequestIdentify (bool on)
{
    // identifyRequest holds 1 for on, 0 for off and -1 for nothing requested.
    identifyRequest = on ? 1 : 0;
    xtryExchangeEvent ({ XEVENT_NONE, XEVENT_IDENTIFY_BLINK, XEVENT_PERIODIC },
                       on ? XEVENT_IDENTIFY_ON : XEVENT_IDENTIFY_OFF, 10);
}

void Control::timerCallback()
{
    xstopTimer();
    // The event is swapped out atomically, so a request made while the handler runs lands in
    // pendingEvent for the next tick instead of being lost.
    const int event = pendingEvent.exchange (XEVENT_NONE);
    switch (event)
    {
        case XEVENT_STARTUP:
            xstartupEvent();
            break;

        case XEVENT_START_SERVICES:
            xstartServicesEvent();
            break;

        case XEVENT_QUIT:
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
            break;

        case XEVENT_RELOAD:
            xreloadEvent();
            break;

        case XEVENT_IDENTIFY_ON:
        {
            int on = 1;
            // The request is cleared only if it still asks for on; if it has meanwhile become 0,
            // the next xscheduleAfterEvent sees the mismatch with identifyActive and turns
            // identify off.
            identifyRequest.compare_exchange_strong (on, -1);
            identifyActive = true;
            XControlDeviceCommands::XchangeStatusBits (XControlDeviceCommands::C_statusIdentify, true);
            identifyOverlay.setBounds (getLocalBounds());
            addAndMakeVisible (identifyOverlay);
            xscheduleAfterEvent (XEVENT_IDENTIFY_BLINK, 1000);
            break;
        }

        case XEVENT_IDENTIFY_OFF:
        {
            int off = 0;
            identifyRequest.compare_exchange_strong (off, -1);
            identifyActive = false;
            XControlDeviceCommands::XchangeStatusBits (XControlDeviceCommands::C_statusIdentify, false);
            removeChildComponent (&identifyOverlay);
            xschedulePeriodic();
            break;
        }

        case XEVENT_IDENTIFY_BLINK:
        {
            // The overlay alpha alternates between 0x7f and 0xcc once a second for as long as
            // identify stays on.
            const bool wasOn = blinkState;
            blinkState = ! blinkState;
            identifyOverlay.setColour (juce::Label::backgroundColourId,
                                       juce::Colours::brown.withAlpha ((juce::uint8) (wasOn ? 0x7f : 0xcc)));
            xscheduleAfterEvent (XEVENT_IDENTIFY_BLINK, 1000);
            break;
        }

        case XEVENT_PERIODIC:
        {
            // The remote sync runs only with a positive period and a page shown; the setting is
            // read again afterwards, so a changed period applies from the next tick.
            if (thirdPartySyncPeriod > 0 && currentPage >= 0 && currentPage < pages.size())
                pages[currentPage]->display->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
            XSystemSetting::XguardInitialized();
            const int setting = XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead;
            thirdPartySyncPeriod = setting * 1000;
            if (xpageHasTimeoutLogout (currentPage) && autoLockRemaining > 0)
            {
                // The countdown drops by the period just waited, e.g. a setting of 5 subtracts
                // 5000 per tick, and 10000 when the setting is zero or less.
                autoLockRemaining -= setting > 0 ? setting * 1000 : 10000;
                if (autoLockRemaining <= 0)
                {
                    // A dialog on the screen stays usable: the lock waits until it closes.
                    if (currentDialog != nullptr)
                        lockDuePage = currentPage;
                    else
                        XmenuButtonActionHandler (XMENU_LOCK);
                }
            }
            xschedulePeriodic();
            break;
        }

        default:
            XLogger::Xlog (XLOG_ERROR, "MainControl::timerCallback: Unexpected timer event type!");
            // A latched quit still ends the run.
            if (quitRequested)
                xschedule (XEVENT_QUIT, 50);
            break;
    }
}

void Control::xstartupEvent()
{
    // Only the first attempt sets up constants, dialog openers, shared resources, libraries and
    // the menu bar; retries while no interface is found only look for addresses again.
    if (interfaceTries == 0)
    {
        XGUIConstant::XinitializeConstant();
        if (dialogOpeners == nullptr)
            dialogOpeners = std::make_unique<XApplicationDialogOpeners>();
        XDialogOpeners::XsetInstance (dialogOpeners.get());
        repaint();
        environment.services->XinitializeSharedResources();
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        if (menuBar == nullptr)
        {
            menuBar = std::make_unique<XControlMenuBar>();
            menuBar->XaddMenuBarListener (this);
        }
        xprepareAboutScreen();
    }

    juce::StringArray ipList;
    XUtility::XgetSystemFilteredIPAddressList (ipList);

    // With no address, start-up retries every 2 s up to ten times; the eleventh empty result
    // installs the device with no MAC and no IP, and xstartServicesEvent then starts no service.
    if (ipList.isEmpty())
    {
        ++interfaceTries;
        if (interfaceTries <= 10)
        {
            xschedule (XEVENT_STARTUP, 2000);
            return;
        }
        XSystemSetting::C_Singleton.networkInterfaceMissing = true;
        xinstallSystemDevice (C_noMacAddress, {}, {});
        xschedule (XEVENT_START_SERVICES, 1000);
        return;
    }

    // One address is used directly; with several, the last-used one is taken when still present,
    // otherwise the operator picks one in the interface dialog.
    if (ipList.size() == 1)
    {
        xchooseInterface (ipList[0], ipList);
        return;
    }

    const auto& lastUsed = XSystemSetting::C_Singleton.lastUsedIP;
    for (const auto& ip : ipList)
        if (ip.equalsIgnoreCase (lastUsed))
        {
            xchooseInterface (lastUsed, ipList);
            return;
        }

    removeChildComponent (&startupLabel);
    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    if (auto* screen = XNetworkInterfaceSelectionDialog::C_networkScreen)
    {
        screen->addressBox.clear (juce::dontSendNotification);
        // Item IDs are index + 1 because a juce ComboBox needs non-zero IDs; empty addresses are
        // skipped.
        for (int i = 0; i < ipList.size(); ++i)
            if (ipList[i].isNotEmpty())
                screen->addressBox.addItem (ipList[i], i + 1);
        screen->addressBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
        screen->promptLabel.setText (XLiteral::get (27), juce::dontSendNotification);
    }
    xshowDialog (dialog, dialog, XDIALOG_INTERFACE_CHOICE, true);
}

void Control::xchooseInterface (const juce::String& ip, const juce::StringArray& ipList)
{
    juce::StringArray macList;
    XUtility::XgetSystemFilteredMacAddressList (macList);
    // The first MAC is the default, the last-used one wins when still listed, and an empty list
    // leaves C_noMacAddress.
    juce::String mac = C_noMacAddress;
    if (! macList.isEmpty())
    {
        mac = macList[0];
        const auto& lastMac = XSystemSetting::C_Singleton.lastUsedMAC;
        for (const auto& m : macList)
            if (m.equalsIgnoreCase (lastMac))
            {
                mac = lastMac;
                break;
            }
    }
    xinstallSystemDevice (mac, ip, ipList);
    xschedule (XEVENT_START_SERVICES, 1000);
}

void Control::xstartServicesEvent()
{
    removeChildComponent (&startupLabel);

    // Without an interface no service starts and no panel loads: only the status message shows and
    // the periodic tick keeps running.
    if (XSystemSetting::C_Singleton.networkInterfaceMissing)
    {
        statusLabel.setText (XLiteral::get (382), juce::dontSendNotification);
        addAndMakeVisible (statusLabel);
        resized();
        xschedulePeriodic();
        return;
    }

    juce::Array<int> failedPorts;
    xstartKalimbreService (failedPorts);
    xstartOrvaneService (failedPorts);
    xstartForeignDeviceServices();
    environment.services->XstartServices();

    // The older family is asked for its devices once the start-up is through. Posted before the
    // panel is loaded: a load that alerts waits in a modal box for someone at the panel, and
    // the request then goes out while the box is shown instead of after it.
    if (kalimbreServiceStarted)
        juce::MessageManager::callAsync ([] { XKalimbreService::C_Singleton.XsendDeviceInfoRequest(); });

    // A configuration that cannot be loaded leaves the not-configured screen instead of pages.
    if (! XloadControlPanelFromConfig())
        xshowNotConfigured();

    resized();
    // The loaded page is painted once this event is through, not at the window's next refresh.
    XPromptPaint::XrequestFor (*this);
    xschedulePeriodic();
}

void Control::xreloadEvent()
{
    // Cleared first, so a reload asked for while this one runs is taken up again by
    // xscheduleAfterEvent afterwards.
    reloadRequested = false;
    // An open dialog is closed before the screen is restored and the pages are built again.
    if (currentDialog != nullptr)
        xcloseDialog (currentDialogObject, currentDialog);
    xrestoreScreen();
    if (! XloadControlPanelFromConfig())
        xshowNotConfigured();
    // The reload-pending status bit is cleared only after the panel has been loaded again.
    XControlDeviceCommands::XchangeStatusBits (XControlDeviceCommands::C_statusReloadPending, false);
    resized();
    // An identify still on resumes its blinking in place of the periodic tick.
    if (identifyActive)
        xscheduleAfterEvent (XEVENT_IDENTIFY_BLINK, 1000);
    else
        xschedulePeriodic();
}

void Control::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_orvaneMainCanvasColour);
}

void Control::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Windows 1100 pixels tall or more get a 70-pixel menu bar, others 50, placed along the bottom
    // edge.
    menuBarHeight = h >= 1100 ? 70 : 50;

    if (menuBar != nullptr)
    {
        menuBar->barHeight = menuBarHeight;
        menuBar->width = w;
        menuBar->height = h;
        menuBar->sizeText = XLabelText::get (647) + juce::String (w) + " x " + juce::String (h);
        menuBar->setBounds (0, h - menuBarHeight, w, menuBarHeight);
        menuBar->repaint();
    }
    for (auto* page : pages)
        page->display->setBounds (0, 0, w, h);
    startupLabel.setBounds (0, 0, w, h);
    identifyOverlay.setBounds (0, 0, w, h);
    statusLabel.setBounds (0, 0, w, h);
    if (currentDialog != nullptr)
        currentDialog->setBounds (0, 0, w, h);

    XSystemSetting::XguardInitialized();
    auto& s = XSystemSetting::C_Singleton;
    s.lastControlWidth = w;
    s.lastControlHeight = h;
    // The size is stored on every layout but written to disk only once a data folder is set.
    if (s.dataFolder.isNotEmpty())
        XSystemSetting::XsaveSystemXML();
}

void Control::mouseDown (const juce::MouseEvent&)
{
    XdisplaySwipeRequest (0);
}

void Control::XsuspendApplication()
{
    // Pages with a password and a timeout logout lose their login, so they ask for it again after
    // resuming.
    for (int i = 0; i < pages.size(); ++i)
        if (auto* page = pages[i]; page->password.isNotEmpty() && xpageHasTimeoutLogout (i))
        {
            page->visited = false;
            page->enteredPassword = {};
        }
    // Only started services are suspended; the foreign services keep their threads and lose only
    // their clients.
    if (kalimbreServiceStarted)
        XKalimbreService::C_Singleton.XsuspendService();
    if (orvaneServiceStarted)
        XOrvaneService::C_Singleton.XsuspendService();
    if (foreignDeviceServicesStarted)
    {
        X3rdPartyService::C_Singleton.XremoveClients();
        XGenericDSPService::C_Singleton.XremoveClients();
    }
    environment.services->XsuspendClients();
}

void Control::XresumeApplication()
{
    if (kalimbreServiceStarted)
        XKalimbreService::C_Singleton.XresumeServie();
    if (orvaneServiceStarted)
        XOrvaneService::C_Singleton.XresumeServie();
    if (foreignDeviceServicesStarted)
    {
        // Their threads ran on; only the clients come back.
        X3rdPartyService::C_Singleton.XsetStopFlag (false);
        X3rdPartyService::C_Singleton.XstartClient();
        XGenericDSPService::C_Singleton.XsetStopFlag (false);
        XGenericDSPService::C_Singleton.XstartClient();
    }
    environment.services->XresumeClients();
    // If the shown page is locked now, the next unlocked page after it is shown; with none, the
    // page's display is removed, no page is current and Control waits for a login.
    if (currentPage >= 0 && currentPage < pages.size() && ! xisPageOpen (currentPage))
    {
        const int next = xsearchNextUnlockedPage (currentPage + 1);
        if (next >= 0)
        {
            xchangePage (next);
            return;
        }
        auto* display = pages[currentPage]->display.get();
        display->XcheckControlDisplayOrvaneSubscriptionState (false, true);
        removeChildComponent (display);
        currentPage = -1;
        xwaitForAnyPageLogin();
    }
}
