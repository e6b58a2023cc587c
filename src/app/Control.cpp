#include "app/Control.h"
#include "app/XControlConfigDialog.h"
#include "app/XControlExitDialog.h"
#include "app/XControlFileRequests.h"
#include "app/XControlScreenSelectDialog.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "gui/XDialogLook.h"
#include "gui/XGenericDialogs.h"
#include "gui/XLookAndFeel.h"
#include "gui/XMouseMoveEventFilter.h"
#include "gui/XUserPrompt.h"
#include "ids/XOrvaneDeviceID.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XNetworkTimerManager.h"
#include "protocols/XOrvaneService.h"
#include "localisation/XTextTables.h"
#include "modules/XCompilableComponent.h"
#include "BinaryData.h"
#include <csignal>
#include <cstring>

const juce::String Control::C_nullIPAddress ("0.0.0.0");

namespace
{
    const juce::String noMacAddress ("00-00-00-00-00-66");
    constexpr int autoLockTime = 120000;
    constexpr int serviceStopLimitMs = 10000;

    // Status bits of the runtime's identity that the control-device handlers own.
    constexpr juce::uint32 statusIdentify = 2;
    constexpr juce::uint32 statusReloadPending = 128;
    constexpr juce::uint32 statusDeviceInfoChanging = 256;

    // Result codes of the control-device handlers.
    constexpr int resultDone = 0, resultNotSettable = 4, resultNotReadable = 5;

    // Each byte one character (Latin-1), up to the length or the first zero byte.
    juce::String valueText (const juce::uint8* value, unsigned length)
    {
        juce::String text;
        if (value == nullptr)
            return text;
        for (unsigned i = 0; i < length && value[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) value[i]);
        return text;
    }
}

bool XControlServiceHooks::XloadControlPanel (Control&)
{
    // Without the panel model no configuration can be turned into pages.
    return false;
}

//==============================================================================
Control::Control (const XControlEnvironment& env)
    : environment (env)
{
    if (environment.services == nullptr)
        environment.services = &defaultServices;

    std::signal (SIGPIPE, SIG_IGN);
    XOem::C_CurrentOEM = 1;
    XSystemSetting::XinitializeApplication ("StarharborControl", "Starharbor Control", true, false);
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    auto& s = XSystemSetting::C_Singleton;
    s.region = 2;

    startupLabel.setFont (25.0f);
    startupLabel.setText (XLiteral::get (20), juce::dontSendNotification);
    startupLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (startupLabel);

    identifyOverlay.setColour (juce::Label::backgroundColourId, juce::Colours::brown.withAlpha ((juce::uint8) 0x7f));
    blinkState = false;

    thirdPartySyncPeriod = s.dsp3rdPartyPeriodicRead * 1000;

    statusLabel.setColour (juce::Label::textColourId, juce::Colours::grey);
    statusLabel.setFont (25.0f);
    statusLabel.setText (XLiteral::get (166), juce::dontSendNotification);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setInterceptsMouseClicks (false, false);

    const bool storedSize = s.lastControlWidth != 0 && s.lastControlHeight != 0;
    setSize (storedSize ? s.lastControlWidth : 800, storedSize ? s.lastControlHeight : 480);

    menuBarHeight = 50;
    tooltipWindow = std::make_unique<juce::TooltipWindow>();
    currentPage = -1;
    loginTargetPage = -1;
    autoLockRemaining = -1;
    interfaceTries = 0;
    s.networkInterfaceMissing = false;

    pendingEvent = XEVENT_STARTUP;
    xstartTimer (50);
}

Control::~Control()
{
    xstopTimer();
    XremoveAllPages();
    environment.services->XstopOlderFamilyService();
    xstopOrvaneService();
    environment.services->XstopServices();
    XNetworkTimerManager::XshutdownInstance();
    XNetworkThreadCleanupManager::XshutdownInstance();
    environment.services->XreleaseSharedResources();

    if (currentDialog != nullptr)
        removeChildComponent (currentDialog);
    currentDialog = nullptr;
    currentDialogObject = nullptr;

    XAsyncUserInputDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
    XControlConfigDialog::XdeleteInstance();
    XControlExitDialog::XdeleteInstance();
    XAboutDialog::XdeleteInstance();
    XControlScreenSelectDialog::XdeleteInstance();
    XNetworkInterfaceSelectionDialog::XdeleteInstance();
    XCompilableComponent::C_globalModuleParamCopyBuffer.XclearBuffer();

    if (menuBar != nullptr)
        menuBar->XremoveMenuBarListener (this);

    auto& s = XSystemSetting::C_Singleton;
    {
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        s.systemDevice.reset();
    }
    if (s.lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == s.lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    tooltipWindow.reset();
    menuBar.reset();
    s.lookAndFeel.reset();
    environment.services->XreleaseCopyBuffers();
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    XMouseMoveEventFilter::XdeleteInstance();
}

//==============================================================================
void Control::xinstallSystemDevice (const juce::String& mac, const juce::String& ip, const juce::StringArray& ipList)
{
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), mac, ip, ipList);
}

void Control::xstartOrvaneService (juce::Array<int>& failedPorts)
{
    auto& service = XOrvaneService::C_Singleton;
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    if (device == nullptr)
        return;
    service.XaddControlCommandListener (this);
    service.XstartClient();
    if (! service.XstartService (device, true, true, true, false, failedPorts))
        xshowPortWarning (failedPorts);
    service.startThread();
    orvaneServiceStarted = true;
}

void Control::xstopOrvaneService()
{
    auto& service = XOrvaneService::C_Singleton;
    service.XremoveControlCommandListener (this);
    // A handler already under way finishes before Control goes on.
    {
        const juce::ScopedWriteLock wl (handlerGate);
        handlersOpen = false;
    }
    if (! orvaneServiceStarted)
        return;
    service.XstopService();
    service.stopThread (serviceStopLimitMs);
    service.XstopClient();
    service.XreleasePreparedMessages();
    orvaneServiceStarted = false;
}

bool Control::xchangeStatusBits (juce::uint32 bits, bool set)
{
    const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    if (device == nullptr)
        return false;
    const juce::uint32 before = device->statusFlags;
    device->statusFlags = set ? (before | bits) : (before & ~bits);
    return device->statusFlags != before;
}

juce::uint32 Control::xgetStatusBits()
{
    const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    return device != nullptr ? device->statusFlags : 0;
}

//==============================================================================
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
    xtryExchangeEvent ({ XEVENT_NONE, XEVENT_PERIODIC }, XEVENT_RELOAD, 10);
}

void Control::XrequestClearDataReload()
{
    reloadRequested = true;
    // Replaces whatever is pending, except a quit.
    int current = pendingEvent.load();
    while (current != XEVENT_QUIT)
        if (pendingEvent.compare_exchange_weak (current, XEVENT_RELOAD))
        {
            xstartTimer (50);
            return;
        }
}

void Control::XrequestIdentify (bool on)
{
    identifyRequest = on ? 1 : 0;
    xtryExchangeEvent ({ XEVENT_NONE, XEVENT_IDENTIFY_BLINK, XEVENT_PERIODIC },
                       on ? XEVENT_IDENTIFY_ON : XEVENT_IDENTIFY_OFF, 10);
}

//==============================================================================
void Control::timerCallback()
{
    xstopTimer();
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
            identifyRequest.compare_exchange_strong (on, -1);
            identifyActive = true;
            xchangeStatusBits (statusIdentify, true);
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
            xchangeStatusBits (statusIdentify, false);
            removeChildComponent (&identifyOverlay);
            xschedulePeriodic();
            break;
        }

        case XEVENT_IDENTIFY_BLINK:
        {
            const bool wasOn = blinkState;
            blinkState = ! blinkState;
            identifyOverlay.setColour (juce::Label::backgroundColourId,
                                       juce::Colours::brown.withAlpha ((juce::uint8) (wasOn ? 0x7f : 0xcc)));
            xscheduleAfterEvent (XEVENT_IDENTIFY_BLINK, 1000);
            break;
        }

        case XEVENT_PERIODIC:
        {
            if (thirdPartySyncPeriod > 0 && currentPage >= 0)
                environment.services->XsynchronizeShownPage (currentPage);
            XSystemSetting::XguardInitialized();
            const int setting = XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead;
            thirdPartySyncPeriod = setting * 1000;
            if (currentPage >= 0 && currentPage < pages.size() && pages[currentPage]->timeoutLogout
                && autoLockRemaining > 0)
            {
                autoLockRemaining -= setting > 0 ? setting * 1000 : 10000;
                if (autoLockRemaining <= 0)
                    XmenuButtonActionHandler (5);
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
    if (interfaceTries == 0)
    {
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

    if (ipList.isEmpty())
    {
        ++interfaceTries;
        if (interfaceTries <= 10)
        {
            xschedule (XEVENT_STARTUP, 2000);
            return;
        }
        XSystemSetting::C_Singleton.networkInterfaceMissing = true;
        xinstallSystemDevice (noMacAddress, {}, {});
        xschedule (XEVENT_START_SERVICES, 1000);
        return;
    }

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
        for (int i = 0; i < ipList.size(); ++i)
            if (ipList[i].isNotEmpty())
                screen->addressBox.addItem (ipList[i], i + 1);
        screen->addressBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
        screen->promptLabel.setText (XLiteral::get (27), juce::dontSendNotification);
    }
    xshowDialog (dialog, dialog, 5, true);
}

void Control::xchooseInterface (const juce::String& ip, const juce::StringArray& ipList)
{
    juce::StringArray macList;
    XUtility::XgetSystemFilteredMacAddressList (macList);
    juce::String mac = noMacAddress;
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

    if (XSystemSetting::C_Singleton.networkInterfaceMissing)
    {
        statusLabel.setText (XLiteral::get (382), juce::dontSendNotification);
        addAndMakeVisible (statusLabel);
        resized();
        xschedulePeriodic();
        return;
    }

    juce::Array<int> failedPorts;
    if (! environment.services->XstartOlderFamilyService (failedPorts))
        xshowPortWarning (failedPorts);
    xstartOrvaneService (failedPorts);
    environment.services->XstartServices();

    if (! XloadControlPanelFromConfig())
        statusLabel.setText (XLiteral::get (18), juce::dontSendNotification);

    resized();
    environment.services->XsendDeviceInformationRequest();
    xschedulePeriodic();
}

void Control::xreloadEvent()
{
    reloadRequested = false;
    if (currentDialog != nullptr)
        xcloseDialog (currentDialogObject, currentDialog);
    xrestoreScreen();
    XloadControlPanelFromConfig();
    xchangeStatusBits (statusReloadPending, false);
    resized();
    if (identifyActive)
        xscheduleAfterEvent (XEVENT_IDENTIFY_BLINK, 1000);
    else
        xschedulePeriodic();
}

void Control::xshowPortWarning (const juce::Array<int>& failedPorts)
{
    juce::String message = XLiteral::get (116);
    for (int port : failedPorts)
        message << "    " << port << "\n";
    message << XLiteral::get (117);
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), message,
                                                     XLabelText::get (79), XLabelText::get (80));
}

void Control::xprepareAboutScreen()
{
    if (aboutPrepared)
        return;
    aboutPrepared = true;
    auto* about = XAboutDialog::XgetInstance();
    auto* screen = XAboutDialog::C_aboutScreen;
    if (screen == nullptr)
        return;

    const int edition = juce::jlimit (0, XOem::C_numEditions - 1, (int) XOem::C_CurrentOEM);
    const juce::String imageName = XOem::C_oemImageName[edition];
    screen->image = {};
    screen->imageWidth = screen->imageHeight = 0;
    if (imageName.isNotEmpty())
    {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource (imageName.toRawUTF8(), size))
        {
            screen->image = juce::ImageCache::getFromMemory (data, size);
            screen->imageWidth = screen->image.getWidth();
            screen->imageHeight = screen->image.getHeight();
        }
    }
    screen->titleLabel.setText (XOem::C_oemLiteral[0][edition] + " " + XSystemSetting::C_Singleton.softwareVersion,
                                juce::dontSendNotification);
    screen->infoLabel.setText (XOem::C_oemLiteral[1][edition], juce::dontSendNotification);
    about->resized();
}

//==============================================================================
void Control::paint (juce::Graphics& g)
{
    g.fillAll (XDialogLook::XmainCanvas());
}

void Control::resized()
{
    const int w = getWidth();
    const int h = getHeight();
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
    if (s.dataFolder.isNotEmpty())
        XSystemSetting::XsaveSystemXML();
}

void Control::mouseDown (const juce::MouseEvent&)
{
    XdisplaySwipeRequest (0);
}

//==============================================================================
void Control::xshowDialog (XBaseDialog* dialog, juce::Component* component, int type, bool lessMenuBar)
{
    if (dialog == nullptr || component == nullptr)
        return;
    xhideShownPage();
    removeChildComponent (&statusLabel);
    xenableMenuButtons (false);
    dialog->XsetDialogType (type);
    dialog->XaddDialogButtonListener (this);
    component->setBounds (0, 0, getWidth(), getHeight() - (lessMenuBar ? menuBarHeight : 0));
    currentDialog = component;
    currentDialogObject = dialog;
    addAndMakeVisible (component);
}

void Control::xcloseDialog (XBaseDialog* dialog, juce::Component* component)
{
    if (dialog != nullptr)
        dialog->XremoveDialogButtonListener (this);
    currentDialog = nullptr;
    currentDialogObject = nullptr;
    if (component != nullptr)
        removeChildComponent (component);
}

void Control::xhideShownPage()
{
    if (currentPage >= 0 && currentPage < pages.size())
        removeChildComponent (pages[currentPage]->display.get());
}

void Control::xrestoreScreen()
{
    xrestoreControlScreens();
    xenableMenuButtons (true);
}

void Control::xrestoreControlScreens()
{
    if (currentPage >= 0 && currentPage < pages.size())
    {
        auto* display = pages[currentPage]->display.get();
        if (display->getParentComponent() != this)
            addAndMakeVisible (display);
        if (XisMenuBarShown())
        {
            menuBar->toFront (false);
            menuBar->autoHide = true;
            menuBar->startTimer (10000);
        }
    }
    else if (statusLabel.getParentComponent() != this)
    {
        addAndMakeVisible (statusLabel);
    }
}

void Control::xenableMenuButtons (bool enable)
{
    if (menuBar != nullptr)
        menuBar->XenableAllButtons (enable);
}

void Control::xshowMenuBar()
{
    if (menuBar == nullptr || XisMenuBarShown())
        return;
    addAndMakeVisible (*menuBar);
    menuBar->autoHide = true;
    menuBar->startTimer (10000);
}

void Control::xhideMenuBar()
{
    if (! XisMenuBarShown())
        return;
    menuBar->autoHide = false;
    menuBar->stopTimer();
    removeChildComponent (menuBar.get());
}

//==============================================================================
void Control::XmenuButtonActionHandler (VelmarControlMenuButtonID id)
{
    switch (id)
    {
        case 0:
            if (currentDialog == nullptr)
            {
                auto* exitDialog = XControlExitDialog::XgetInstance();
                xshowDialog (exitDialog, exitDialog, 9, false);
                xhideMenuBar();
            }
            break;

        case 1:
        case 2:
        {
            if (currentDialog != nullptr)
                break;
            const int type = id == 1 ? 7 : 8;
            // The panel's device password comes with the panel model; without it none is set.
            const juce::String devicePassword;
            if (devicePassword.isNotEmpty())
            {
                xpromptForPassword (type, "Please enter password to enter device config");
                break;
            }
            xhideShownPage();
            removeChildComponent (&statusLabel);
            xenableMenuButtons (false);
            XdialogButtonPressedHandler (type, 0);
            break;
        }

        case 3:
            if (currentDialog == nullptr)
            {
                auto* about = XAboutDialog::XgetInstance();
                xshowDialog (about, about, 4, false);
                xhideMenuBar();
            }
            break;

        case 4:
            if (! pages.isEmpty() && currentDialog == nullptr)
            {
                xshowPageChoice (false);
                xhideMenuBar();
            }
            break;

        case 5:
            xlockPage();
            break;

        case 6:
            xhideMenuBar();
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "MainControl->XmenuButtonActionHandler: Invalid Button ID");
            break;
    }
}

void Control::xpromptForPassword (int type, const juce::String& prompt)
{
    auto* input = XAsyncUserInputDialog::XgetInstance();
    input->userInput = {};
    input->promptLabel.setText (prompt, juce::dontSendNotification);
    input->textField.setText ({}, true);
    input->textField.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    xshowDialog (input, input, type, false);
}

void Control::xprepareConfigDialog()
{
    auto* dialog = XControlConfigDialog::XgetInstance();
    juce::StringArray ipList;
    XUtility::XgetSystemFilteredIPAddressList (ipList);
    dialog->XfillFromSettings (ipList);
    xenableMenuButtons (false);
    xshowDialog (dialog, dialog, 1, false);
    xhideMenuBar();
}

void Control::XdialogButtonPressedHandler (int dialogType, int button)
{
    switch (dialogType)
    {
        case 1:
            xcloseDialog (XControlConfigDialog::C_Singleton, XControlConfigDialog::C_Singleton);
            xrestoreScreen();
            break;

        case 2:
            xcloseDialog (currentDialogObject, currentDialog);
            xrestoreScreen();
            break;

        case 3:
        {
            xcloseDialog (XControlScreenSelectDialog::C_Singleton, XControlScreenSelectDialog::C_Singleton);
            xrestoreScreen();
            if (button > 0 && button - 1 != currentPage)
                XmenuPageChangeHandler (button - 1);
            else if (button <= 0 && currentPage < 0)
                xwaitForAnyPageLogin();
            break;
        }

        case 4:
            xcloseDialog (XAboutDialog::C_Singleton, XAboutDialog::C_Singleton);
            xrestoreScreen();
            break;

        case 5:
        {
            auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
            xcloseDialog (dialog, dialog);
            xrestoreScreen();
            juce::StringArray ipList, macList;
            XUtility::XgetSystemFilteredIPAddressList (ipList);
            XUtility::XgetSystemFilteredMacAddressList (macList);
            if (button <= 0 || button > ipList.size())
            {
                XLogger::Xlog (XLOG_ERROR, "MainControl->XdialogButtonPressedHandler: User did not select IP address. Abort!");
                XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_QUESTION, XLabelText::get (85),
                                                                 XLiteral::get (26), XLabelText::get (79), XLabelText::get (80));
                quitRequested = true;
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
                break;
            }
            const juce::String ip = ipList[button - 1];
            juce::String mac = noMacAddress;
            if (! macList.isEmpty())
            {
                const auto& lastMac = XSystemSetting::C_Singleton.lastUsedMAC;
                int match = -1;
                for (int i = 0; i < macList.size() && match < 0; ++i)
                    if (macList[i].equalsIgnoreCase (lastMac))
                        match = i;
                if (match >= 0)
                    mac = lastMac;
                else
                    mac = macList.size() >= button ? macList[button - 1] : macList[0];
            }
            xinstallSystemDevice (mac, ip, ipList);
            xschedule (XEVENT_START_SERVICES, 1000);
            break;
        }

        case 6:
        {
            auto* input = XAsyncUserInputDialog::XgetInstance();
            xcloseDialog (input, input);
            xrestoreScreen();
            if (button == 1)
            {
                if (currentPage < 0)
                    xwaitForAnyPageLogin();
            }
            else if (button == 0)
            {
                const int target = loginTargetPage;
                if (target >= 0 && target < pages.size() && input->userInput == pages[target]->password)
                {
                    pages[target]->enteredPassword = input->userInput;
                    xchangePage (target);
                }
                else if (currentPage >= 0)
                {
                    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                                     XLiteral::get (29), XLabelText::get (79), XLabelText::get (80));
                }
                else
                {
                    xwaitForAnyPageLogin();
                }
            }
            break;
        }

        case 7:
        case 8:
        {
            auto* input = XAsyncUserInputDialog::XgetInstance();
            if (currentDialog == input)
                xcloseDialog (input, input);
            const juce::String storedPassword;
            if (button != 0 || (storedPassword.isNotEmpty() && input->userInput != storedPassword))
            {
                xrestoreScreen();
                break;
            }
            if (dialogType == 7)
                xprepareConfigDialog();
            else if (! environment.services->XprepareNetworkConfigDialog())
                xrestoreScreen();
            break;
        }

        case 9:
        {
            xcloseDialog (XControlExitDialog::C_Singleton, XControlExitDialog::C_Singleton);
            if (button != 0)
            {
                xrestoreScreen();
                break;
            }
            XcheckAndPrepareToExitApplication();
            // The confirmed exit is latched: taken now when the timer is free, otherwise
            // right after the event that is due.
            quitRequested = true;
            xtryExchangeEvent ({ XEVENT_NONE, XEVENT_IDENTIFY_BLINK, XEVENT_PERIODIC }, XEVENT_QUIT, 50);
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void Control::XcheckAndPrepareToExitApplication()
{
    exitNoticeLabel.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    exitNoticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    exitNoticeLabel.setFont (25.0f);
    exitNoticeLabel.setText (XLiteral::get (21), juce::dontSendNotification);
    exitNoticeLabel.setJustificationType (juce::Justification::centred);
    exitNoticeLabel.setBounds (0, 0, getWidth(), getHeight());
    addAndMakeVisible (exitNoticeLabel);
    exitNoticeLabel.toFront (false);
}

void Control::XsuspendApplication()
{
    for (auto* page : pages)
        if (page->password.isNotEmpty() && page->timeoutLogout)
        {
            page->visited = false;
            page->enteredPassword = {};
        }
    environment.services->XsuspendOlderFamilyService();
    if (orvaneServiceStarted)
        XOrvaneService::C_Singleton.XsuspendService();
    environment.services->XsuspendClients();
}

void Control::XresumeApplication()
{
    environment.services->XresumeOlderFamilyService();
    if (orvaneServiceStarted)
        XOrvaneService::C_Singleton.XresumeServie();
    environment.services->XresumeClients();
    if (currentPage >= 0 && currentPage < pages.size() && ! xisPageOpen (currentPage))
    {
        const int next = xsearchNextUnlockedPage (currentPage + 1);
        if (next >= 0)
        {
            xchangePage (next);
            return;
        }
        removeChildComponent (pages[currentPage]->display.get());
        currentPage = -1;
        xwaitForAnyPageLogin();
    }
}

//==============================================================================
bool Control::XloadControlPanelFromConfig()
{
    // Not while a peer's file request is writing or removing the file.
    const juce::ScopedLock fileLock (XControlFileRequests::XgetLock());
    XremoveAllPages();
    if (menuBar != nullptr)
        menuBar->screensButton.setVisible (false);

    const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/" + "ControlPanelConfig.xml");
    if (XSystemSetting::C_Singleton.dataFolder.isEmpty() || ! file.existsAsFile())
    {
        addAndMakeVisible (statusLabel);
        return false;
    }
    removeChildComponent (&statusLabel);
    if (! environment.services->XloadControlPanel (*this))
    {
        addAndMakeVisible (statusLabel);
        return false;
    }

    if (menuBar != nullptr)
    {
        menuBar->pageCount = pages.size();
        menuBar->pageName = {};
        menuBar->currentPage = -1;
        menuBar->screensButton.setVisible (! pages.isEmpty());
    }
    if (pages.isEmpty())
        return true;
    for (int i = 0; i < pages.size(); ++i)
        if (xisPageOpen (i))
        {
            currentPage = i;
            xchangePage (i);
            return true;
        }
    currentPage = -1;
    xwaitForAnyPageLogin();
    return true;
}

void Control::XaddPage (juce::Component* page, const juce::String& name, const juce::String& password,
                        bool autoLogout, bool timeoutLogout)
{
    auto* entry = pages.add (new XPage());
    entry->display.reset (page);
    entry->name = name;
    entry->password = password;
    entry->autoLogout = autoLogout;
    entry->timeoutLogout = timeoutLogout;
    if (page != nullptr)
        page->setBounds (getLocalBounds());
}

void Control::XremoveAllPages()
{
    for (auto* page : pages)
        if (page->display != nullptr)
            removeChildComponent (page->display.get());
    pages.clear();
    currentPage = -1;
}

//==============================================================================
bool Control::xisPageOpen (int page) const
{
    if (page < 0 || page >= pages.size())
        return false;
    const auto* p = pages[page];
    return p->password.isEmpty() || p->password == p->enteredPassword;
}

void Control::xchangePage (int page)
{
    if (page < 0 || page >= pages.size())
    {
        XLogger::Xlog (XLOG_ERROR, "Control->xchangePage: Invalid Page Number" + juce::String (page));
        return;
    }
    if (currentPage >= 0 && currentPage < pages.size())
    {
        auto* shown = pages[currentPage];
        if (shown->autoLogout)
            shown->enteredPassword = {};
        if (shown->display->getParentComponent() == this)
            removeChildComponent (shown->display.get());
    }
    currentPage = page;
    auto* entry = pages[page];
    if (entry->display->getParentComponent() != this)
        addAndMakeVisible (entry->display.get());
    if (XisMenuBarShown())
        menuBar->toFront (false);
    if (entry->timeoutLogout)
        autoLockRemaining = autoLockTime;
    removeChildComponent (&statusLabel);
    if (menuBar != nullptr)
    {
        menuBar->lockButton.setVisible (entry->enteredPassword.isNotEmpty());
        menuBar->XsetCurrentPage (page, entry->name);
    }
    entry->visited = true;
}

int Control::xsearchNextUnlockedPage (int first) const
{
    for (int i = juce::jmax (0, first); i < pages.size(); ++i)
        if (xisPageOpen (i))
            return i;
    if (first >= 2)
        for (int i = 0; i <= first - 2 && i < pages.size(); ++i)
            if (xisPageOpen (i))
                return i;
    return -1;
}

void Control::xshowPageChoice (bool lessMenuBar)
{
    juce::Array<juce::Component*> displays;
    juce::StringArray names;
    for (auto* page : pages)
    {
        displays.add (page->display.get());
        names.add (page->name);
    }
    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    dialog->XsetScreensSelection (displays, names, getWidth(), getHeight() - (lessMenuBar ? menuBarHeight : 0));
    xshowDialog (dialog, dialog, 3, lessMenuBar);
}

void Control::xwaitForAnyPageLogin()
{
    if (currentDialog != nullptr || pages.isEmpty())
        return;
    xshowPageChoice (true);
}

void Control::xlockPage()
{
    // Without a page shown there is nothing to lock.
    if (currentPage < 0 || currentPage >= pages.size())
        return;
    xenableMenuButtons (false);
    if (currentPage >= 0 && currentPage < pages.size())
        pages[currentPage]->enteredPassword = {};
    const int next = xsearchNextUnlockedPage (currentPage + 1);
    if (next >= 0)
        xchangePage (next);
    else if (currentPage >= 0 && currentPage < pages.size())
    {
        removeChildComponent (pages[currentPage]->display.get());
        currentPage = -1;
        xwaitForAnyPageLogin();
    }
    xenableMenuButtons (true);
}

void Control::XmenuPageChangeHandler (int page)
{
    if (page < 0 || page >= pages.size())
    {
        XLogger::Xlog (XLOG_ERROR, "MainControl->XmenuPageChangeHandler: Invalid Page Number" + juce::String (page));
        return;
    }
    if (! xisPageOpen (page))
    {
        loginTargetPage = page;
        xpromptForPassword (6, XLiteral::get (28));
        return;
    }
    xchangePage (page);
}

void Control::XpageChangeRequestHandler (const juce::String& pageName)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i]->name == pageName)
        {
            XmenuPageChangeHandler (i);
            return;
        }
}

void Control::XdisplaySwipeRequest (int swipeType)
{
    switch (swipeType)
    {
        case 0: xshowMenuBar(); break;
        case 1: xhideMenuBar(); break;
        case 2:
            if (! XisMenuBarShown() && currentPage >= 0 && currentPage < pages.size() - 1)
                XmenuPageChangeHandler (currentPage + 1);
            break;
        case 3:
            if (! XisMenuBarShown() && currentPage > 0)
                XmenuPageChangeHandler (currentPage - 1);
            break;
        default: break;
    }
}

//==============================================================================
// The runtime as a control device. These run on the service's connection threads: they touch
// only the identity (under its lock), the pending event (atomic requests) and the files (under
// the file request lock).
void Control::XProcessTCPCommandTarget (VelmarOrvaneCommandID command, juce::uint8* target, unsigned targetLength,
                                        juce::uint8* value, unsigned valueLength, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock gate (handlerGate);
    if (! handlersOpen || reply == nullptr)
        return;
    const auto targetID = XOrvaneMessage::XdetermineTargetID (target, targetLength);
    const auto type = reply->XgetMessageType();
    auto& service = XOrvaneService::C_Singleton;

    switch (command)
    {
        case VelmarOrvaneCommandGet:
        {
            if (type != VelmarOrvaneMessageNumeric)
                return;
            if (targetID != XTARGET_DEV_FLASH)
            {
                reply->XsetResultCode (resultNotReadable);
                return;
            }
            reply->XsetResultCode (resultDone);
            reply->XaddSegment (command, "/Dev/Flash", (xgetStatusBits() & statusIdentify) != 0 ? "1" : "0");
            return;
        }

        case VelmarOrvaneCommandGetStr:
        {
            if (type != VelmarOrvaneMessageString)
                return;
            if (targetID != XTARGET_DEV_MODEL && targetID != XTARGET_DEV_NAME)
            {
                reply->XsetResultCode (resultNotReadable);
                return;
            }
            juce::String text;
            {
                const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
                if (auto* device = XSystemSetting::C_Singleton.systemDevice.get())
                    text = targetID == XTARGET_DEV_MODEL ? device->modelName : device->name;
            }
            reply->XsetResultCode (resultDone);
            reply->XaddSegment (command, targetID == XTARGET_DEV_MODEL ? "/Dev/Model" : "/Dev/Name", text);
            return;
        }

        case VelmarOrvaneCommandSet:
        {
            if (type != VelmarOrvaneMessageNumeric)
                return;
            if (targetID != XTARGET_DEV_FLASH)
            {
                reply->XsetResultCode (resultNotSettable);
                return;
            }
            const bool on = valueText (value, valueLength) == "1";
            // The request is kept until the timer can take it, so the bit tells what is asked.
            xchangeStatusBits (statusIdentify, on);
            XrequestIdentify (on);
            reply->XsetResultCode (resultDone);
            return;
        }

        case VelmarOrvaneCommandSetStr:
        {
            if (type != VelmarOrvaneMessageString)
                return;
            const juce::String text = valueText (value, valueLength);
            switch (targetID)
            {
                case XTARGET_SYS_IP:
                case XTARGET_SYS_GATEWAY:
                case XTARGET_SYS_SUBNET:
                {
                    juce::uint8 address[4] = {};
                    // Text that is not an address is refused; the old value stays.
                    if (! XUtility::XconvertStringToIPAddress (text, address))
                    {
                        reply->XsetResultCode (resultNotSettable);
                        return;
                    }
                    const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
                    if (auto* device = XSystemSetting::C_Singleton.systemDevice.get())
                    {
                        if (targetID == XTARGET_SYS_IP)
                        {
                            std::memcpy (device->ip, address, 4);
                            device->ipText = XUtility::XconvertIpAddressToString (device->ip);
                            for (int k = 0; k < 4; ++k)
                                device->broadcast[k] = (juce::uint8) ((device->ip[k] & device->subnetMask[k])
                                                                      | (juce::uint8) ~device->subnetMask[k]);
                            device->broadcastText = XUtility::XconvertIpAddressToString (device->broadcast);
                        }
                        else if (targetID == XTARGET_SYS_GATEWAY)
                        {
                            std::memcpy (device->gateway, address, 4);
                        }
                        else
                        {
                            device->XsetDeviceSubnetMask (address);
                        }
                    }
                    reply->XsetResultCode (resultDone);
                    return;
                }

                case XTARGET_SYS_DHCP:
                {
                    const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
                    if (auto* device = XSystemSetting::C_Singleton.systemDevice.get())
                        device->dhcp = text == "1" ? 1 : 0;
                    reply->XsetResultCode (resultDone);
                    return;
                }

                case XTARGET_DEV_NAME:
                {
                    // Peers watching the heartbeat read the device information again when bit 8 drops.
                    xchangeStatusBits (statusDeviceInfoChanging, true);
                    service.XsendSystemHeartBeat();
                    XSystemSetting::XrenameSystemDevice (text);
                    service.XupdateSystemDeviceInfoMessage();
                    xchangeStatusBits (statusDeviceInfoChanging, false);
                    service.XsendSystemHeartBeat();
                    reply->XsetResultCode (resultDone);
                    return;
                }

                default:
                    reply->XsetResultCode (resultNotSettable);
                    return;
            }
        }

        case VelmarOrvaneCommandRun:
        {
            if (type != VelmarOrvaneMessageString)
                return;
            if (targetID == XTARGET_DEV_CLEAR_DATA)
            {
                reply->XsetResultCode (resultDone);
                {
                    const juce::ScopedLock sl (XControlFileRequests::XgetLock());
                    XSystemSetting::XguardInitialized();
                    const auto& folder = XSystemSetting::C_Singleton.dataFolder;
                    if (folder.isNotEmpty())
                    {
                        const juce::File file (juce::File (folder).getChildFile ("ControlPanelConfig.xml"));
                        if (file.existsAsFile() && ! file.deleteFile())
                            XLogger::Xlog (XLOG_ERROR, "Control::XProcessTCPCommandTarget: Error deleting panel configuration");
                    }
                }
                XrequestClearDataReload();
            }
            else if (targetID == XTARGET_DEV_NETLIST_RUN)
            {
                reply->XsetResultCode (resultDone);
                xchangeStatusBits (statusReloadPending, true);
                service.XsendSystemHeartBeat();
                XrequestReload();
            }
            return;
        }

        default:
            return;
    }
}

void Control::XProcessFileInfoRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock gate (handlerGate);
    if (handlersOpen)
        XControlFileRequests::XprocessInfo (target, targetLength, reply);
}

void Control::XProcessFileUploadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8* data, unsigned dataLength,
                                         juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock gate (handlerGate);
    if (handlersOpen)
        XControlFileRequests::XprocessUpload (target, fileNameLength, data, dataLength, pieceInfo, reply);
}

void Control::XProcessFileDownloadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8*, unsigned,
                                           juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock gate (handlerGate);
    if (handlersOpen)
        XControlFileRequests::XprocessDownload (target, fileNameLength, pieceInfo, reply);
}

void Control::XProcessFileDeleteRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock gate (handlerGate);
    if (handlersOpen)
        XControlFileRequests::XprocessDelete (target, targetLength, reply);
}

void Control::XClearAllGroupDeviceRequest()
{
    XLogger::Xlog (XLOG_ERROR, "Control::XClearAllGroupDeviceRequest: Unexpected call.");
}

void Control::XUpdateGroupDeviceRequest (juce::uint64*, unsigned)
{
    XLogger::Xlog (XLOG_ERROR, "Control::XUpdateGroupDeviceRequest: Unexpected call.");
}

void Control::XProcessUpdateTCPCommandTarget (int, VelmarOrvaneCommandID, juce::uint8*, unsigned, juce::uint8*, unsigned)
{
    XLogger::Xlog (XLOG_ERROR, "Control::XProcessUpdateTCPCommandTarget: Unexpected call.");
}
