#pragma once
#include "foundation/XJuceHeaders.h"
#include "app/XControlMenuBar.h"
#include "app/XControlServices.h"
#include "app/XControlWarnings.h"
#include "gui/widgets/XBaseDialog.h"
#include "app/XControlDeviceCommands.h"
#include "gui/surface/XControlPanelPageChangeListener.h"
#include "gui/surface/XSelectableDisplayListener.h"
#include "gui/surface/XTooltipHost.h"
#include <atomic>

class XControlDisplay;
class XDialogOpeners;
class XOrvaneControlDevice;
class XOrvaneControlPanelContainer;

// What Control is built with: the timer and the hooks of the subsystems not wired yet; null
// entries take the real ones. The host's interfaces come from the foundation (XHostInterfaces).
struct XControlEnvironment
{
    XControlTimerDriver* timer = nullptr;
    XControlServiceHooks* services = nullptr;
};

// The runtime's main component: drives the start-up through its one-shot timer events, owns the
// menu bar, the control device of the panel configuration and one display per page, hosts the
// runtime's dialogs in its own area and, through its member XControlDeviceCommands, answers the
// newer family's requests to the runtime as a control device.
class Control : public XControlMenuBarListener,
                public XControlPanelPageChangeListener,
                public XSelectableDisplayListener,
                public XDialogButtonListener,
                public juce::Component,
                public juce::Timer
{
public:
    enum XTimerEvent
    {
        XEVENT_NONE = 0, XEVENT_STARTUP = 1, XEVENT_START_SERVICES = 2, XEVENT_QUIT = 3, XEVENT_RELOAD = 4,
        XEVENT_IDENTIFY_ON = 5, XEVENT_IDENTIFY_OFF = 6, XEVENT_IDENTIFY_BLINK = 7, XEVENT_PERIODIC = 8
    };

    // The kinds of dialog the runtime shows; a dialog reports its kind with each button press.
    enum XDialogKind
    {
        XDIALOG_CONFIG = 1,                   // the runtime's settings
        XDIALOG_NETWORK_CONFIG = 2,           // the network settings
        XDIALOG_PAGE_CHOICE = 3,              // the list of pages to go to
        XDIALOG_ABOUT = 4,
        XDIALOG_INTERFACE_CHOICE = 5,         // the network interface to run on, at start-up
        XDIALOG_PAGE_PASSWORD = 6,            // a page's password
        XDIALOG_CONFIG_PASSWORD = 7,          // the device password, before the settings
        XDIALOG_NETWORK_CONFIG_PASSWORD = 8,  // the device password, before the network settings
        XDIALOG_EXIT = 9                      // the exit confirmation
    };

    explicit Control (const XControlEnvironment& environment = {});
    ~Control() override;

    // XControlMenuBarListener
    void XmenuButtonActionHandler (VelmarControlMenuButtonID id) override;
    void XmenuPageChangeHandler (int page) override;
    // XControlPanelPageChangeListener: a page button names the page to go to.
    void XpageChangeRequestHandler (const juce::String& pageName) override;
    // XSelectableDisplayListener: only swipes mean something to the runtime.
    void XdisplaySelectedRequest (XBaseContainer*) override {}
    void XdisplayPresetModifiedRequest (juce::uint16) override {}
    void XdisplaySwipeRequest (VelmarSwipeType swipeType) override;
    void XdisplayZoomChangeRequest (float) override {}
    // The control-device answers the service calls on its connection threads.
    XControlDeviceCommands& XgetDeviceCommands() { return deviceCommands; }

    // XDialogButtonListener
    void XdialogButtonPressedHandler (int dialogType, int button) override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Requests from other threads; each is kept until the timer can take it.
    void XrequestReload();              // run the new configuration
    void XrequestClearDataReload();     // reload after the configuration was deleted
    void XrequestIdentify (bool on);

    // Application paths.
    void XcheckAndPrepareToExitApplication();
    void XsuspendApplication();
    void XresumeApplication();

    // Panel loading: replaces the control device and its pages with those of
    // "ControlPanelConfig.xml" in the data folder and shows the first open page. False when the
    // file is missing or cannot be read.
    bool XloadControlPanelFromConfig();
    // Takes every page display apart and deletes them; the control device stays.
    void XremoveAllPages();

    int XgetPendingEvent() const { return pendingEvent.load(); }
    bool XisQuitRequested() const { return quitRequested; }
    XControlMenuBar* XgetMenuBar() const { return menuBar.get(); }
    juce::Component* XgetCurrentDialog() const { return currentDialog; }
    int XgetCurrentPage() const { return currentPage; }
    int XgetPageCount() const { return pages.size(); }
    XOrvaneControlDevice* XgetControlDevice() const { return controlDevice.get(); }
    XControlDisplay* XgetPageDisplay (int page) const;
    juce::String XgetPageName (int page) const;
    // A page is open when it has no password or was opened with it.
    bool XisPageOpen (int page) const { return xisPageOpen (page); }
    bool XisPageVisited (int page) const { return page >= 0 && page < pages.size() && pages[page]->visited; }
    int XgetLoginTargetPage() const { return loginTargetPage; }
    int XgetAutoLockRemaining() const { return autoLockRemaining; }
    int XgetLockDuePage() const { return lockDuePage; }
    int XgetInterfaceTries() const { return interfaceTries; }
    int XgetMenuBarHeight() const { return menuBarHeight; }
    bool XisMenuBarShown() const { return menuBar != nullptr && menuBar->getParentComponent() == this; }
    juce::Label& XgetStatusLabel() { return statusLabel; }
    juce::Label& XgetStartupLabel() { return startupLabel; }
    XTooltipHost* XgetTooltipHost() const { return tooltipHost.get(); }
    juce::Label& XgetExitNoticeLabel() { return exitNoticeLabel; }
    juce::Label& XgetIdentifyOverlay() { return identifyOverlay; }
    bool XisIdentifyShown() const { return identifyOverlay.getParentComponent() == this; }
    bool XgetBlinkState() const { return blinkState; }
    bool XisOrvaneServiceStarted() const { return orvaneServiceStarted; }
    bool XareForeignDeviceServicesStarted() const { return foreignDeviceServicesStarted; }
    bool XisKalimbreServiceStarted() const { return kalimbreServiceStarted; }

    static const juce::String C_nullIPAddress;
    // The runtime's MAC when the host has none.
    static const juce::String C_noMacAddress;
    // A page with timed logout locks after this long.
    static constexpr int C_autoLockTimeMs = 120000;
    // How long shut-down waits for the newer-family service's thread.
    static constexpr int C_serviceStopLimitMs = 10000;

private:
    struct XPage
    {
        std::unique_ptr<XControlDisplay> display;
        XOrvaneControlPanelContainer* container = nullptr;   // the display's model, owned by the device
        juce::String password, enteredPassword;
        bool visited = false;
    };

    void xstartTimer (int milliseconds);
    void xstopTimer();
    // Sets the next event and starts the timer; a latched quit takes precedence.
    void xschedule (int event, int milliseconds);
    void xschedulePeriodic();
    // The event to run after this one when nothing else is due: a pending reload or identify
    // request, or the given one.
    void xscheduleAfterEvent (int event, int milliseconds);
    bool xtryExchangeEvent (std::initializer_list<int> from, int to, int milliseconds);

    // The runtime's own identity from the chosen addresses (a new newer-family identity).
    void xinstallSystemDevice (const juce::String& mac, const juce::String& ip, const juce::StringArray& ipList);
    void xstartOrvaneService (juce::Array<int>& failedPorts);
    void xstopOrvaneService();
    // The 3rd-party and generic-protocol services: clients, stop flags and threads.
    void xstartForeignDeviceServices();
    void xstopForeignDeviceServices();
    void xstartKalimbreService (juce::Array<int>& failedPorts);
    void xstopKalimbreService();

    void xstartupEvent();
    void xstartServicesEvent();
    void xreloadEvent();
    void xchooseInterface (const juce::String& ip, const juce::StringArray& ipList);
    void xshowPortWarning (const juce::Array<int>& failedPorts);
    void xprepareAboutScreen();
    void xprepareConfigDialog();
    void xprepareNetworkConfigDialog();

    void xshowDialog (XBaseDialog* dialog, juce::Component* component, XDialogKind kind, bool lessMenuBar);
    void xcloseDialog (XBaseDialog* dialog, juce::Component* component);
    void xhideShownPage();
    void xrestoreScreen();
    void xrestoreControlScreens();
    void xshowMenuBar();
    void xhideMenuBar();
    void xenableMenuButtons (bool enable);

    void xchangePage (int page);
    int xsearchNextUnlockedPage (int first) const;
    void xwaitForAnyPageLogin();
    void xshowPageChoice (bool lessMenuBar);
    void xlockPage();
    void xhandleDialogResult (XDialogKind kind, int button);
    void xlockWhenDue();
    bool xisPageOpen (int page) const;
    void xpromptForPassword (XDialogKind kind, const juce::String& prompt);
    bool xpageHasAutoLogout (int page) const;
    bool xpageHasTimeoutLogout (int page) const;
    // The generic-protocol service and its protocol definitions, fresh for a new panel.
    void xrestartGenericProtocolService();
    // The foreign devices the pages' generic-protocol controls address, once per address.
    void xregisterGenericProtocols();
    // One load of the panel configuration, numbered generation; what it found (a newer load
    // that ran during one of its alerts makes its result count no more).
    bool xloadControlPanel (juce::uint32 generation);
    // The status label says that there is no usable panel configuration.
    void xshowNotConfigured();

    XControlEnvironment environment;
    XControlServiceHooks defaultServices;
    // The openers of the dialogs the lower layers ask for, installed at start-up.
    std::unique_ptr<XDialogOpeners> dialogOpeners;

    std::unique_ptr<XControlMenuBar> menuBar;
    std::unique_ptr<XTooltipHost> tooltipHost;
    juce::Component* currentDialog = nullptr;
    XBaseDialog* currentDialogObject = nullptr;
    std::unique_ptr<XOrvaneControlDevice> controlDevice;
    juce::OwnedArray<XPage> pages;
    int currentPage = -1;
    int loginTargetPage = -1;
    std::atomic<int> pendingEvent { XEVENT_STARTUP };
    std::atomic<bool> reloadRequested { false };
    // Loads of the panel started, and what the last one to finish found.
    juce::uint32 loadGeneration = 0;
    bool lastLoadResult = false;
    std::atomic<int> identifyRequest { -1 };
    bool quitRequested = false;
    bool identifyActive = false;
    juce::Label startupLabel, exitNoticeLabel, identifyOverlay, statusLabel;
    bool blinkState = false;
    int menuBarHeight = 50;
    int thirdPartySyncPeriod = 0;
    int autoLockRemaining = -1;
    // The page whose auto-lock fell due while a dialog was open: locked once the dialog closes.
    int lockDuePage = -1;
    int interfaceTries = 0;
    bool aboutPrepared = false;
    bool orvaneServiceStarted = false;
    bool foreignDeviceServicesStarted = false;
    bool kalimbreServiceStarted = false;
    XControlWarnings warnings;
    XControlDeviceCommands deviceCommands { *this };

    JUCE_DECLARE_NON_COPYABLE (Control)
};
