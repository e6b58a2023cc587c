/*
 * Keeps one dialog per process. Its four Dante screens and their scroll windows are statics
 * created by the constructor. The dialog shows one of two device sources: a connection-detail
 * device it makes for a physical device and owns, or a design device it only watches for
 * destruction. Each setup call detaches the attached tab, releases the other source, and attaches
 * the shown tab only when a device results. Deleting the owned device always deactivates any
 * screen still showing it first.
 */
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XDanteDeviceSetupGeneralScreen.h"
#include "dialogs/XDanteDeviceSetupNetworkScreen.h"
#include "dialogs/XDanteDeviceSetupConfigScreen.h"
#include "dialogs/XDanteDeviceSetupChannelScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"

// The screen and scroll statics are filled by xmakeDanteTabs during construction and stay null
// until the first XgetInstance.
XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::C_Singleton = nullptr;
XDanteDeviceSetupGeneralScreen* XDanteDeviceSetupDialog::C_generalScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_generalScroll = nullptr;
XDanteDeviceSetupNetworkScreen* XDanteDeviceSetupDialog::C_networkScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_networkScroll = nullptr;
XDanteDeviceSetupConfigScreen* XDanteDeviceSetupDialog::C_configScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_configScroll = nullptr;
XDanteDeviceSetupChannelScreen* XDanteDeviceSetupDialog::C_channelScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_channelScroll = nullptr;

namespace dantesetupdialog
{
    constexpr int C_titleLabelRow = 185;
    // The window closed without "Done" reports nothing either.
    constexpr int C_closedWindowResult = 0;
}

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstance()
{
    // The first call creates the dialog; later calls return the same instance.
    if (C_Singleton == nullptr)
        C_Singleton = new XDanteDeviceSetupDialog();
    return C_Singleton;
}

void XDanteDeviceSetupDialog::XdeleteInstance() { xdeleteSingleton (C_Singleton); }

// The Dante screens here show a Dante device of its own, not a device's Dante module.
XDanteDeviceSetupDialog::XDanteDeviceSetupDialog() : XTabbedSetupDialog (true)
{
    xmakeDanteTabs (C_generalScreen, C_generalScroll, C_networkScreen, C_networkScroll,
                    C_configScreen, C_configScroll, C_channelScreen, C_channelScroll);
    xshowTabs (460);
}

XDanteDeviceSetupDialog::~XDanteDeviceSetupDialog()
{
    xcloseFrame();
    // The static is cleared only when it points at this instance.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDanteDeviceSetupScreen* XDanteDeviceSetupDialog::XgetScreen (int index)
{
    return xpickScreen<XDanteDeviceSetupScreen> (index, { C_generalScreen, C_networkScreen, C_configScreen, C_channelScreen });
}

XDanteConnectionDetailDevice* XDanteDeviceSetupDialog::XgetShownDevice() const
{
    // A design device takes precedence over the owned one.
    return designDevice != nullptr ? designDevice : ownedDevice.get();
}

void XDanteDeviceSetupDialog::xsetDesignDevice (XDanteConnectionDetailDevice* device)
{
    // Moves the destroyed-listener from the old design device to the new one. Null on either side
    // means no remove or no add.
    xmoveWatch (designDevice, device,
                [this] (XDanteConnectionDetailDevice& held) { held.XremoveComponentDestroyedListener (&designWatch); },
                [this] (XDanteConnectionDetailDevice& next) { next.XaddComponentDestroyedListener (&designWatch); });
}

// A screen still showing the owned device lets go of it before it is deleted.
void XDanteDeviceSetupDialog::xdeleteOwnedDevice()
{
    if (ownedDevice == nullptr)
        return;
    // Screens showing the owned device let go of it before the unique_ptr deletes it, so none
    // keeps a dangling pointer.
    for (int i = 0; i < C_numScreens; ++i)
        if (auto* screen = XgetScreen (i); screen != nullptr && screen->XgetShownDevice() == ownedDevice.get())
            screen->XdeActivateScreen();
    ownedDevice = nullptr;
}

void XDanteDeviceSetupDialog::xreleaseDevices()
{
    xsetDesignDevice (nullptr);
    xbindPhysicalDevice (nullptr);
    xdeleteOwnedDevice();
}

void XDanteDeviceSetupDialog::XsetupPhysicalDevice (XPhysicalDevice* device)
{
    // The design device is dropped first so that XgetShownDevice falls through to the owned
    // device.
    xsetDesignDevice (nullptr);
    xbindPhysicalDevice (device);
    // The new detail device is made before the old one is deleted. It is attached only when making
    // it gave a non-null device.
    auto made = xmakeDanteDetailDevice (device);
    // Whatever was attached before (the window closed without "Done") lets go first.
    xdetachAttachedTab();
    xdeleteOwnedDevice();
    ownedDevice = std::move (made);
    if (ownedDevice != nullptr)
        xattachShownTab();
}

void XDanteDeviceSetupDialog::XsetupDesignDevice (XDanteConnectionDetailDevice* device)
{
    // The tab is detached while the previous device is still alive; only then are the watch, the
    // binding and the owned device changed.
    xdetachAttachedTab();
    xsetDesignDevice (device);
    xbindPhysicalDevice (nullptr);
    xdeleteOwnedDevice();
    if (device != nullptr)
        xattachShownTab();
}

void XDanteDeviceSetupDialog::XopenForPhysicalDevice (XPhysicalDevice* device)
{
    // XgetInstance runs first, so C_Singleton is set when the next line uses it.
    XgetInstance()->XsetupPhysicalDevice (device);
    C_Singleton->xshowModal (dantesetupdialog::C_titleLabelRow, dantesetupdialog::C_closedWindowResult);
}

void XDanteDeviceSetupDialog::XopenForDesignDevice (XDanteConnectionDetailDevice* device)
{
    XgetInstance()->XsetupDesignDevice (device);
    C_Singleton->xshowModal (dantesetupdialog::C_titleLabelRow, dantesetupdialog::C_closedWindowResult);
}

void XDanteDeviceSetupDialog::DesignWatch::XcomponentDestroyedHandler (XBaseObject* component)
{
    // Notifications about any other object are ignored, as are those arriving after the pointer
    // was already cleared.
    if (component == nullptr || component != static_cast<XBaseObject*> (dialog.designDevice))
        return;
    // The screens showing it detach through their own destroyed listener.
    dialog.designDevice = nullptr;
    // The screen index is reset together with the pointer.
    dialog.screenIndex = -1;
}
