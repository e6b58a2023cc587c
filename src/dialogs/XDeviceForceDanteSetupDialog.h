#pragma once
#include "dialogs/XDeviceTabsSetupDialog.h"

class XDeviceSetupForceDanteNetworkScreen;

// The process-wide tabbed dialog for a device whose Dante interface is not seen on the network:
// the device setup tabs and a tab that forces network settings onto the Dante interface through
// the device. Only the shown tab's screen is attached to the device; "Done" detaches it and
// closes the dialog. The dialog writes nothing to the device itself.
class XDeviceForceDanteSetupDialog : public XDeviceTabsSetupDialog<XDeviceForceDanteSetupDialog>
{
public:
    static constexpr int C_numScreens = 5;

    ~XDeviceForceDanteSetupDialog() override;

    // The screen of a tab; null outside the dialog's tabs.
    static XDeviceSetupScreen* XgetScreen (int index);

    static XDeviceSetupForceDanteNetworkScreen* C_danteNetworkScreen;
    static XScrollWindow* C_danteNetworkScroll;

private:
    friend class XDeviceTabsSetupDialog<XDeviceForceDanteSetupDialog>;
    XDeviceForceDanteSetupDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceForceDanteSetupDialog)
};
