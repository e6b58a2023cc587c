#pragma once
#include "dialogs/XDeviceTabsSetupDialog.h"
#include <memory>

class XDanteDeviceSetupGeneralScreen;
class XDanteDeviceSetupNetworkScreen;
class XDanteDeviceSetupConfigScreen;
class XDanteDeviceSetupChannelScreen;

// The process-wide tabbed dialog for a device whose Dante interface is seen on the network: the
// device setup tabs, then the Dante setup tabs, which show a connection-detail device the dialog
// makes for the device's Dante interface and owns. A screen is attached only while both devices
// are set and its tab is the shown one; "Done" detaches it, deletes the detail device and closes
// the dialog.
class XDeviceWithDanteSetupDialog : public XDeviceTabsSetupDialog<XDeviceWithDanteSetupDialog>
{
public:
    static constexpr int C_numScreens = 8;
    static constexpr int C_numDeviceScreens = 4;

    ~XDeviceWithDanteSetupDialog() override;

    // An opener (XopenDialog) binds the device, makes the detail device for its Dante interface,
    // attaches the shown tab's screen and shows the dialog in a modal window titled "Device
    // Setup" that Escape closes.

    // Binds the dialog to the device with a new detail device made for it (the one held before
    // is deleted) and attaches the shown tab's screen; null unbinds and deletes the detail device.
    void XsetPhysicalDevice (XPhysicalDevice* device);
    XDanteConnectionDetailDevice* XgetDanteDetailDevice() const { return detailDevice.get(); }
    // The device screen of a tab (0 to 3); null for the others.
    static XDeviceSetupScreen* XgetScreen (int index);
    // The Dante screen of a tab (4 to 7); null for the others.
    static XDanteDeviceSetupScreen* XgetDanteScreen (int index);

    static XDanteDeviceSetupGeneralScreen* C_danteGeneralScreen;
    static XScrollWindow* C_danteGeneralScroll;
    static XDanteDeviceSetupNetworkScreen* C_danteNetworkScreen;
    static XScrollWindow* C_danteNetworkScroll;
    static XDanteDeviceSetupConfigScreen* C_danteConfigScreen;
    static XScrollWindow* C_danteConfigScroll;
    static XDanteDeviceSetupChannelScreen* C_danteChannelScreen;
    static XScrollWindow* C_danteChannelScroll;

private:
    friend class XDeviceTabsSetupDialog<XDeviceWithDanteSetupDialog>;
    XDeviceWithDanteSetupDialog();

    bool xcanAttach() const override;
    XDanteConnectionDetailDevice* xgetDanteDevice() const override { return detailDevice.get(); }
    // The detail device was made for the physical device: it goes with it.
    void xreleaseDevices() override;
    void xphysicalDeviceDestroyed() override;

    std::unique_ptr<XDanteConnectionDetailDevice> detailDevice;

    JUCE_DECLARE_NON_COPYABLE (XDeviceWithDanteSetupDialog)
};
