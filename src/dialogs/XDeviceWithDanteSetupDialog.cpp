/*
 * Builds the Dante dialog's four Dante tabs after the four device tabs that the base constructor
 * makes, and owns the connection-detail device for the bound physical device. A screen can be
 * attached only while both the physical device and the detail device are set. Rebinding detaches
 * the screens first, then replaces the detail device, and attaches the shown tab again only when a
 * device is given.
 */
#include "dialogs/XDeviceWithDanteSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "dialogs/XDanteDeviceSetupGeneralScreen.h"
#include "dialogs/XDanteDeviceSetupNetworkScreen.h"
#include "dialogs/XDanteDeviceSetupConfigScreen.h"
#include "dialogs/XDanteDeviceSetupChannelScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"

XDanteDeviceSetupGeneralScreen* XDeviceWithDanteSetupDialog::C_danteGeneralScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteGeneralScroll = nullptr;
XDanteDeviceSetupNetworkScreen* XDeviceWithDanteSetupDialog::C_danteNetworkScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteNetworkScroll = nullptr;
XDanteDeviceSetupConfigScreen* XDeviceWithDanteSetupDialog::C_danteConfigScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteConfigScroll = nullptr;
XDanteDeviceSetupChannelScreen* XDeviceWithDanteSetupDialog::C_danteChannelScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteChannelScroll = nullptr;

XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog()
{
    // The base constructor has already made tabs 0 to 3, so these become tabs 4 to 7.
    xmakeDanteTabs (C_danteGeneralScreen, C_danteGeneralScroll, C_danteNetworkScreen, C_danteNetworkScroll,
                    C_danteConfigScreen, C_danteConfigScroll, C_danteChannelScreen, C_danteChannelScroll);
    xshowTabs (460);
}

XDeviceWithDanteSetupDialog::~XDeviceWithDanteSetupDialog()
{
    // Closes the frame and clears the singleton pointer when it points at this dialog.
    xcloseDialog();
}

XDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetScreen (int index)
{
    return xgetDeviceScreen (index);
}

XDanteDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetDanteScreen (int index)
{
    // Dante tabs come after the four device tabs, so index 4 maps to the general screen and 7 to
    // the channel screen; an index of 3 becomes -1 and gives null.
    return xpickScreen<XDanteDeviceSetupScreen> (index - C_numDeviceScreens,
        { C_danteGeneralScreen, C_danteNetworkScreen, C_danteConfigScreen, C_danteChannelScreen });
}

bool XDeviceWithDanteSetupDialog::xcanAttach() const
{
    return physicalDevice != nullptr && detailDevice != nullptr;
}

void XDeviceWithDanteSetupDialog::xreleaseDevices()
{
    xbindPhysicalDevice (nullptr);
    // The physical device is unbound before the detail device that was made for it is deleted.
    detailDevice.reset();
}

void XDeviceWithDanteSetupDialog::xphysicalDeviceDestroyed()
{
    // The physical device is already gone, so only the detail device made for it is dropped.
    detailDevice.reset();
}

void XDeviceWithDanteSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // Whatever is attached lets go before its devices change.
    xdetachShownAndAttachedTabs();
    // The old detail device is deleted only after every screen that could show it has been
    // detached.
    detailDevice.reset();
    xbindPhysicalDevice (device);
    if (device == nullptr)
        return;

    // Made before attaching, so the shown tab passes the check that both devices are set.
    detailDevice = xmakeDanteDetailDevice (device);
    xattachShownTab();
}
