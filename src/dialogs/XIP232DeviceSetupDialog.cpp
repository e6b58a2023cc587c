/*
 * Runs the serial-to-IP device setup dialog as a lazily created singleton with general, network
 * and serial tabs. A device that is not of the IP232 kind is bound as null. The destructor clears
 * the singleton pointer only when it points at this instance, so a separate instance never clears
 * another's pointer.
 */
#include "dialogs/XIP232DeviceSetupDialog.h"
#include "dialogs/XIP232DeviceSetupGeneralScreen.h"
#include "dialogs/XIP232DeviceSetupNetworkScreen.h"
#include "dialogs/XIP232DeviceSetupSerialScreen.h"
#include "live/XKalimbrePhysicalDevices.h"

XIP232DeviceSetupDialog* XIP232DeviceSetupDialog::C_Singleton = nullptr;
XIP232DeviceSetupGeneralScreen* XIP232DeviceSetupDialog::C_generalScreen = nullptr;
XIP232DeviceSetupNetworkScreen* XIP232DeviceSetupDialog::C_networkScreen = nullptr;
XIP232DeviceSetupSerialScreen* XIP232DeviceSetupDialog::C_serialScreen = nullptr;
XScrollWindow* XIP232DeviceSetupDialog::C_generalScroll = nullptr;
XScrollWindow* XIP232DeviceSetupDialog::C_networkScroll = nullptr;
XScrollWindow* XIP232DeviceSetupDialog::C_serialScroll = nullptr;

XIP232DeviceSetupDialog::XIP232DeviceSetupDialog()
{
    xmakeTab (214, C_generalScreen, C_generalScroll);
    xmakeTab (215, C_networkScreen, C_networkScroll);
    xmakeTab (605, C_serialScreen, C_serialScroll);
    xshowTabs (500);
}

XIP232DeviceSetupDialog::~XIP232DeviceSetupDialog()
{
    xcloseFrame();
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XIP232DeviceSetupDialog::XdeleteInstance() { xdeleteSingleton (C_Singleton); }

XDeviceSetupScreen* XIP232DeviceSetupDialog::XgetScreen (int index)
{
    // Indexes 0 to 2 give the three screens; any other index gives null.
    return xpickScreen<XDeviceSetupScreen> (index, { C_generalScreen, C_networkScreen, C_serialScreen });
}

void XIP232DeviceSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // Any other device kind, or null, unbinds the dialog instead of showing a device the tabs
    // cannot handle.
    if (dynamic_cast<XIP232PhysicalDevice*> (device) == nullptr)
        device = nullptr;
    xshowPhysicalDevice (device);
}

void XIP232DeviceSetupDialog::XopenDialog (XPhysicalDevice* device)
{
    // The dialog is built on first open and reused after that, until XdeleteInstance deletes it.
    if (C_Singleton == nullptr)
        C_Singleton = new XIP232DeviceSetupDialog();
    xopenDeviceSetup (*C_Singleton, device);
}
