#pragma once
#include "dialogs/XTabbedSetupDialog.h"

class XIP232DeviceSetupGeneralScreen;
class XIP232DeviceSetupNetworkScreen;
class XIP232DeviceSetupSerialScreen;

// The process-wide tabbed setup dialog of an RS232-over-IP bridge: general, network and serial
// tabs, each screen in its own scroll window. Only the shown tab's screen is attached to the
// bridge; "Done" detaches it and closes the dialog.
class XIP232DeviceSetupDialog : public XTabbedSetupDialog
{
public:
    static constexpr int C_numScreens = 3;

    XIP232DeviceSetupDialog();
    ~XIP232DeviceSetupDialog() override;

    // Deletes the dialog kept in C_Singleton and clears it.
    static void XdeleteInstance();
    // What the bridge's network-view box does: creates the dialog when there is none, attaches
    // the shown tab's screen to the device (when it is a bridge) and shows the dialog in a modal
    // window titled "Device Setup" that Escape closes.
    static void XopenDialog (XPhysicalDevice* device);

    // Stores the device (null when it is not a bridge); with a bridge the shown tab's screen is
    // attached to it, the screen of an earlier tab let go first.
    void XsetPhysicalDevice (XPhysicalDevice* device);
    // The screen of a tab; null outside 0 to 2.
    static XDeviceSetupScreen* XgetScreen (int index);

    static XIP232DeviceSetupDialog* C_Singleton;
    static XIP232DeviceSetupGeneralScreen* C_generalScreen;
    static XIP232DeviceSetupNetworkScreen* C_networkScreen;
    static XIP232DeviceSetupSerialScreen* C_serialScreen;
    static XScrollWindow* C_generalScroll;
    static XScrollWindow* C_networkScroll;
    static XScrollWindow* C_serialScroll;

private:
    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceSetupDialog)
};
