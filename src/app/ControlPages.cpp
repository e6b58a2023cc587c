/*
 * Builds and runs Control's pages. XloadControlPanelFromConfig reads the panel configuration while
 * holding the file-request lock and creates a control device from it. It then makes one page
 * display per container in display order, registers the generic-protocol devices that the page
 * controls address, and shows the first open page or else the page choice. Each entry in pages
 * holds its display, container, required password and entered password, and currentPage indexes
 * it, or is -1 when no page is shown. xchangePage is the single path that puts a page on screen.
 * Menu, name and swipe requests reach it through XmenuPageChangeHandler, which asks for a password
 * instead when the page is locked.
 */
#include "app/Control.h"
#include "app/XControlFileRequests.h"
#include "app/XControlScreenSelectDialog.h"
#include "containers/XControlPanelFamilies.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "devices/XOrvaneControlDevice.h"
#include "drawing/XGUIDrawingComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/widgets/XGenericDialogs.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSPGenericParameterID.h"
#include "live/XDSPProxyManager.h"
#include "localisation/XTextTables.h"
#include "protocols/generic/XGenericDSPService.h"

// Control's pages: loading them from the panel configuration, changing, locking and the page
// passwords.

namespace
{
    constexpr VelmarObjectID C_controlDeviceID = 701003;
    constexpr VelmarObjectID C_pageDisplayID = 215000;
    // Protocol ID that marks a device without a protocol; xregisterGenericProtocols skips any
    // device carrying it.
    constexpr juce::int32 C_noProtocolID = 9999999;

    // Message rows of the load's warnings.
    constexpr int C_wrongFileMessage = 2, C_loadErrorMessage = 19, C_protocolRegistrationMessage = 232;

    // A generic-protocol device a page control speaks to: its IP text, its protocol and the
    // address that holds its device attributes.
    struct XForeignDevice
    {
        juce::String ip;
        juce::int32 protocolID;
        // Points at the visited address itself, so it stays valid only while the control holding
        // that address exists.
        XDSPGenericParameterID* parameter;
    };

    // Collects the devices of the generic addresses it visits, each IP text once, in visiting
    // order; the other kinds speak to no generic-protocol device.
    class XForeignDeviceCollector : public XDSPParameterIDVisitor
    {
    public:
        void XvisitVelmar (XDSPVelmarParameterID&) override {}
        void Xvisit3rdParty (XDSP3rdPartyParameterID&) override {}
        void XvisitGeneric (XDSPGenericParameterID& parameter) override
        {
            // A repeated IP keeps the first visit's protocol and address. Two controls on one IP
            // with different protocols therefore register only the first control's protocol.
            if (seen.contains (parameter.ipAddress))
                return;
            seen.add (parameter.ipAddress);
            devices.push_back ({ parameter.ipAddress, parameter.protocolID, &parameter });
        }

        std::vector<XForeignDevice> devices;

    private:
        // IP texts already taken, kept so that each device is collected once.
        juce::StringArray seen;
    };
}

XControlDisplay* Control::XgetPageDisplay (int page) const
{
    // An index outside the pages gives null rather than asserting.
    return page >= 0 && page < pages.size() ? pages[page]->display.get() : nullptr;
}

juce::String Control::XgetPageName (int page) const
{
    if (page < 0 || page >= pages.size() || pages[page]->container == nullptr)
        return {};
    const auto& name = pages[page]->container->name;
    // An unnamed page gets XSelectableDisplay::C_emptyName, so the menu and the page choice always
    // have a label. XpageChangeRequestHandler compares against this substituted name, not the raw
    // container name.
    return name.isNotEmpty() ? name : XSelectableDisplay::C_emptyName;
}

bool Control::xpageHasAutoLogout (int page) const
{
    // A page without a container never auto-logs out.
    return page >= 0 && page < pages.size() && pages[page]->container != nullptr && pages[page]->container->autoLogout;
}

bool Control::xpageHasTimeoutLogout (int page) const
{
    return page >= 0 && page < pages.size() && pages[page]->container != nullptr && pages[page]->container->timeoutLogout;
}

void Control::XremoveAllPages()
{
    for (auto* page : pages)
    {
        auto* display = page->display.get();
        // Subscriptions, listeners and parenting are undone before the reset, so the deleted
        // display leaves no callback behind.
        display->XcheckControlDisplayOrvaneSubscriptionState (false, false);
        display->XremovePageChangeListener (this);
        display->XremoveSelectableDisplayListener (this);
        if (display->getParentComponent() == this)
            removeChildComponent (display);
        // The display deletes its GUI objects itself. Clearing them through the page would
        // remove the models one by one, renumbering the page each time, only for the device
        // to delete them right after.
        page->display.reset();
    }
    pages.clear();
    // Both indices go back to -1, so nothing keeps pointing into the now empty list.
    currentPage = -1;
    lockDuePage = -1;
}

void Control::xrestartGenericProtocolService()
{
    auto& generic = XGenericDSPService::C_Singleton;
    // The service is stopped only if it was running, and it is restarted only in that case. Its
    // clients are removed, the service stops, and then the thread is given C_serviceStopLimitMs to
    // end before the definitions are reloaded.
    if (foreignDeviceServicesStarted)
    {
        generic.XremoveClients();
        generic.XstopService();
        generic.stopThread (C_serviceStopLimitMs);
    }
    auto& libraries = XDefinitionLibraryManager::C_Singleton;
    // In library mode 0 the definitions are not reloaded and only an error is logged, but the
    // proxy description below is still reinitialised.
    if (libraries.XgetLibraryMode() != 0)
        libraries.XreInitializeGenericProtocolDefinition();
    else
        XLogger::Xlog (XLOG_ERROR, "XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition: Generic protocol cannot be re-initialize in console mode");
    XDSPProxyManager::XgetInstance()->XreInitializeGenericProtocolDescription();
    if (foreignDeviceServicesStarted)
    {
        generic.XstartClient();
        generic.XsetStopFlag (false);
        generic.startThread();
    }
}

void Control::xshowNotConfigured()
{
    statusLabel.setText (XLiteral::get (18), juce::dontSendNotification);
    if (statusLabel.getParentComponent() != this)
        addAndMakeVisible (statusLabel);
}

bool Control::XloadControlPanelFromConfig()
{
    // An alert of a load runs a modal loop, in which a peer's reload can run a newer load; the
    // overtaken load then stops and answers what the newer one found.
    const auto generation = ++loadGeneration;
    // For example, load A takes generation 1 and shows an alert. During the alert's loop, load B
    // takes 2 and finishes true. When A returns, 1 differs from 2, so A does not store its own
    // result and answers B's true.
    const bool loaded = xloadControlPanel (generation);
    if (generation == loadGeneration)
        lastLoadResult = loaded;
    // An overtaken load returns the newer load's result, not its own.
    return lastLoadResult;
}

bool Control::xloadControlPanel (juce::uint32 generation)
{
    // Checked after each alert, because every alert can let a newer load run.
    const auto overtaken = [this, generation] { return generation != loadGeneration; };
    // Pages go first, then the device whose containers they show, then the generic service, so the
    // new load starts from nothing.
    XremoveAllPages();
    controlDevice.reset();
    xrestartGenericProtocolService();
    if (menuBar != nullptr)
        menuBar->screensButton.setVisible (false);

    XSystemSetting::XguardInitialized();
    const auto& dataFolder = XSystemSetting::C_Singleton.dataFolder;
    const juce::File file (dataFolder + "/" + "ControlPanelConfig.xml");
    bool typeKnown = false, loaded = false;
    {
        // Not while a peer's file request is writing or removing the file; the alerts below are
        // shown without the lock, so that requests from the network go on while they wait.
        const juce::ScopedLock fileLock (XControlFileRequests::XgetLock());
        // A missing folder or file shows only the status label, with no alert. The result is
        // false, and controlDevice stays null.
        if (dataFolder.isEmpty() || ! file.existsAsFile())
        {
            statusLabel.setVisible (true);
            if (statusLabel.getParentComponent() != this)
                addAndMakeVisible (statusLabel);
            return false;
        }
        removeChildComponent (&statusLabel);

        // If the created object is not a control device, the cast gives null. Then typeKnown and
        // loaded both stay false, and only the load-error warning below is shown.
        controlDevice.reset (dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (C_controlDeviceID, nullptr, nullptr)));
        if (controlDevice != nullptr)
        {
            controlDevice->mapOnLoad = false;
            juce::String application, version;
            VelmarOemID oem {};
            // The file's type is checked before parsing, so a file of another kind is never loaded
            // as a panel.
            typeKnown = XXMLUtility::XretrieverVelmarXMLType (file, application, version, oem) == VELMAR_XML_CONTROL_PANEL;
            if (typeKnown)
                loaded = controlDevice->XloadOrvaneControlDeviceXML (file);
        }
    }
    // A wrong-type file also fails to load, so the load-error warning follows this one, unless a
    // newer load ran during this alert.
    if (controlDevice != nullptr && ! typeKnown)
    {
        warnings.XshowWarning (C_wrongFileMessage, XLiteral::get (C_wrongFileMessage), "XloadControlPanelFromConfig");
        if (overtaken())
            return false;
    }
    if (! loaded)
    {
        warnings.XshowWarning (C_loadErrorMessage, XLiteral::get (C_loadErrorMessage), "XloadControlPanelFromConfig");
        return false;
    }

    // One page per container in display order. A display that cannot be created is logged and
    // skipped, so page indices count only the created displays.
    for (auto* container : controlDevice->XgetPagesInDisplayOrder())
    {
        std::unique_ptr<XControlDisplay> display (
            dynamic_cast<XControlDisplay*> (XBaseObject::XcreateObject (C_pageDisplayID, nullptr, static_cast<XBaseContainer*> (container))));
        if (display == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XloadControlPanelFromConfig: Cannot create page display");
            continue;
        }
        display->XinstantiateContainerGUIComponent();
        display->XaddPageChangeListener (this);
        display->swipeMode = true;
        for (int i = 0; i < display->getNumChildComponents(); ++i)
            if (auto* drawing = dynamic_cast<XGUIDrawingInactiveComponent*> (display->getChildComponent (i)))
                drawing->setInterceptsMouseClicks (false, true);
        display->setBounds (getLocalBounds());

        auto* page = pages.add (new XPage());
        page->display = std::move (display);
        page->container = container;
        // The password is copied at load, so later changes to the container's password do not
        // affect this page.
        page->password = container->password;
    }

    // A panel without pages still counts as loaded; the menu is cleared and the screens button
    // hidden.
    if (pages.isEmpty())
    {
        if (menuBar != nullptr)
        {
            menuBar->pageCount = 0;
            menuBar->pageName = {};
            menuBar->currentPage = -1;
            menuBar->screensButton.setVisible (false);
        }
        return true;
    }

    // Registration runs after the pages exist, because it finds devices by walking the page
    // displays' controls.
    xregisterGenericProtocols();
    if (overtaken())
        return false;

    if (menuBar != nullptr)
    {
        menuBar->pageCount = pages.size();
        menuBar->pageName = {};
        menuBar->currentPage = -1;
        menuBar->screensButton.setVisible (true);
    }
    // The first open page in display order is shown. If every page has a password, no page is
    // shown and the page choice waits for a login.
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

void Control::xregisterGenericProtocols()
{
    // Only controls bound to a generic target with at least one address count, and only their
    // first address is visited.
    XForeignDeviceCollector collector;
    for (auto* page : pages)
        for (int i = 0; i < page->display->getNumChildComponents(); ++i)
        {
            auto* gui = dynamic_cast<XGUIControlComponent*> (page->display->getChildComponent (i));
            auto* control = gui != nullptr ? dynamic_cast<XControlBaseComponent*> (gui->model) : nullptr;
            if (control == nullptr || control->XgetBindingKind() != XPanelControlBinding::XTARGET_GENERIC
                || control->parameterIds.isEmpty())
                continue;
            if (auto* parameter = control->parameterIds[0])
                parameter->Xaccept (collector);
        }

    bool failed = false;
    // Every registration call receives errorText, and the single warning after the loop shows it.
    juce::String errorText;
    for (auto& device : collector.devices)
    {
        // Devices with C_nullIPAddress or with no protocol are passed over without an error.
        if (device.ip == C_nullIPAddress || device.protocolID == C_noProtocolID)
            continue;
        auto* definition = dynamic_cast<XGenericProtocolDefinition*> (
            XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) device.protocolID));
        XDeviceGenericParameterID* devicePart = device.parameter;
        bool registered = false;
        if (definition != nullptr && devicePart != nullptr)
        {
            juce::String ip (device.ip);
            registered = XGenericDSPService::C_Singleton.XregisterGenericProtocolProcessing (
                ip, &definition->protocolDescription, devicePart, errorText);
        }
        // A missing definition, a missing device part or a refused registration all count as a
        // failure for this device.
        if (! registered)
        {
            XLogger::Xlog (XLOG_ERROR, "Control::xregisterGenericProtocols: Error Registering Generic Protocl ID :"
                                           + juce::String (device.protocolID));
            failed = true;
        }
    }
    // Any number of failures give one warning, shown once, after all devices are tried.
    if (failed)
        warnings.XshowWarning (C_protocolRegistrationMessage, XLiteral::get (C_protocolRegistrationMessage) + "\n\n" + errorText,
                               "xregisterGenericProtocols");
}

bool Control::xisPageOpen (int page) const
{
    if (page < 0 || page >= pages.size())
        return false;
    const auto* p = pages[page];
    // A page is open when it has no password or when the password entered for it matches.
    return p->password.isEmpty() || p->password == p->enteredPassword;
}

void Control::xchangePage (int page)
{
    if (page < 0 || page >= pages.size())
    {
        XLogger::Xlog (XLOG_ERROR, "Control->xchangePage: Invalid Page Number" + juce::String (page));
        return;
    }
    // The page being left is taken off the screen first. An auto-logout page forgets its entered
    // password, so coming back to it asks for the password again.
    if (currentPage >= 0 && currentPage < pages.size())
    {
        auto* shown = pages[currentPage];
        if (xpageHasAutoLogout (currentPage))
            shown->enteredPassword = {};
        if (shown->display->getParentComponent() == this)
        {
            // Leaving the screen drops the page's subscriptions before its display is detached.
            shown->display->XcheckControlDisplayOrvaneSubscriptionState (false, true);
            removeChildComponent (shown->display.get());
        }
        shown->display->XremoveSelectableDisplayListener (this);
    }
    currentPage = page;
    auto* entry = pages[page];
    auto* display = entry->display.get();
    display->setBounds (getLocalBounds());
    display->setVisible (true);
    if (display->getParentComponent() != this)
        addAndMakeVisible (display);
    if (XisMenuBarShown())
        menuBar->toFront (false);
    // Arriving on a timeout-logout page restarts the lock countdown at C_autoLockTimeMs.
    if (xpageHasTimeoutLogout (page))
        autoLockRemaining = C_autoLockTimeMs;
    removeChildComponent (&statusLabel);
    display->XaddSelectableDisplayListener (this);
    display->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    if (menuBar != nullptr)
    {
        // The lock button is shown only when a password was entered for this page.
        menuBar->lockButton.setVisible (entry->enteredPassword.isNotEmpty());
        menuBar->XsetCurrentPage (page, XgetPageName (page));
    }
    // On the first visit every control in the container is synchronised with the remote value.
    // Later visits synchronise only the third-party controls, through the display.
    if (entry->visited)
        display->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    else if (entry->container != nullptr)
        for (auto* child : entry->container->XgetChildrenSnapshot())
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                control->XsynchronizeWithRemoteDSPValue();
    entry->visited = true;
}

// For example, with 5 pages and first 3, the search checks pages 3 and 4, then wraps to 0 and 1,
// and never checks page 2, the page that xlockPage is locking. With first 1, it checks from 1 to
// the end and does not wrap, so page 0 is skipped.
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
    for (int i = 0; i < pages.size(); ++i)
    {
        displays.add (pages[i]->display.get());
        names.add (XgetPageName (i));
    }
    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    // With lessMenuBar set, the dialog's height leaves room for the menu bar.
    dialog->XsetScreensSelection (displays, names, getWidth(), getHeight() - (lessMenuBar ? menuBarHeight : 0));
    xshowDialog (dialog, dialog, XDIALOG_PAGE_CHOICE, lessMenuBar);
}

void Control::xwaitForAnyPageLogin()
{
    // No page choice is shown while another dialog is open or when there are no pages.
    if (currentDialog != nullptr || pages.isEmpty())
        return;
    xshowPageChoice (true);
}

void Control::xlockPage()
{
    // Without a page shown there is nothing to lock.
    if (currentPage < 0 || currentPage >= pages.size())
        return;
    // Menu buttons stay disabled while the page changes, and they are enabled again on both paths.
    xenableMenuButtons (false);
    pages[currentPage]->enteredPassword = {};
    // The search starts after the locked page, so the page just locked is never picked again.
    const int next = xsearchNextUnlockedPage (currentPage + 1);
    if (next >= 0)
        xchangePage (next);
    else
    {
        // The locked page leaves the screen as on every other way off it: its subscriptions go.
        auto* display = pages[currentPage]->display.get();
        display->XcheckControlDisplayOrvaneSubscriptionState (false, true);
        removeChildComponent (display);
        // With no open page left, nothing is shown until a login.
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
        // A locked page is not shown yet; the target is kept and the password dialog is opened.
        loginTargetPage = page;
        xpromptForPassword (XDIALOG_PAGE_PASSWORD, XLiteral::get (28));
        return;
    }
    xchangePage (page);
}

void Control::XpageChangeRequestHandler (const juce::String& pageName)
{
    // The lowest-indexed page with the given name wins when names repeat.
    for (int i = 0; i < pages.size(); ++i)
        if (XgetPageName (i) == pageName)
        {
            XmenuPageChangeHandler (i);
            return;
        }
}

void Control::XdisplaySwipeRequest (VelmarSwipeType swipeType)
{
    switch (swipeType)
    {
        case 0: xshowMenuBar(); break;
        case 1: xhideMenuBar(); break;
        // Case 2 moves forward and case 3 moves back, only while the menu bar is hidden, and
        // neither wraps at the ends. Both go through XmenuPageChangeHandler, so a locked neighbour
        // asks for its password.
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
