#pragma once
#include "dialogs/XTabbedSetupDialog.h"
#include "model/XComponent.h"
#include <memory>

class XDanteDeviceSetupGeneralScreen;
class XDanteDeviceSetupNetworkScreen;
class XDanteDeviceSetupConfigScreen;
class XDanteDeviceSetupChannelScreen;

// The process-wide tabbed dialog that shows the Dante settings of one Dante device: a physical
// device (the dialog makes a connection-detail device for it and owns that) or a design
// device of the Dante view. Only the shown tab's screen is attached to the device; "Done"
// detaches it and closes the dialog.
class XDanteDeviceSetupDialog : public XTabbedSetupDialog
{
public:
    static constexpr int C_numScreens = 4;

    static XDanteDeviceSetupDialog* XgetInstance();
    static void XdeleteInstance();
    ~XDanteDeviceSetupDialog() override;

    // What the openers do: set the device up, then show the dialog in a modal window titled
    // "Dante Device Setup" that Escape closes and that reports no result.
    static void XopenForPhysicalDevice (XPhysicalDevice* device);
    static void XopenForDesignDevice (XDanteConnectionDetailDevice* device);

    // Shows a physical Dante device (or a device's Dante card) through a detail device of the
    // dialog's own; the shown tab's screen is activated with it.
    void XsetupPhysicalDevice (XPhysicalDevice* device);
    // Shows a design Dante device (not owned); the own detail device is deleted.
    void XsetupDesignDevice (XDanteConnectionDetailDevice* device);

    XDanteConnectionDetailDevice* XgetDesignDevice() const { return designDevice; }
    XDanteConnectionDetailDevice* XgetOwnedDevice() const { return ownedDevice.get(); }
    // The design device when set, else the own one.
    XDanteConnectionDetailDevice* XgetShownDevice() const;
    // The screen of a tab; null outside the dialog's tabs.
    static XDanteDeviceSetupScreen* XgetScreen (int index);

    static XDanteDeviceSetupDialog* C_Singleton;
    static XDanteDeviceSetupGeneralScreen* C_generalScreen;
    static XScrollWindow* C_generalScroll;
    static XDanteDeviceSetupNetworkScreen* C_networkScreen;
    static XScrollWindow* C_networkScroll;
    static XDanteDeviceSetupConfigScreen* C_configScreen;
    static XScrollWindow* C_configScroll;
    static XDanteDeviceSetupChannelScreen* C_channelScreen;
    static XScrollWindow* C_channelScroll;

private:
    XDanteDeviceSetupDialog();

    // Forgets the design device, with the screen index, when it is destroyed while set, so that
    // a later tab change cannot hand a dead device to a screen.
    struct DesignWatch : XComponentDestroyedListener
    {
        explicit DesignWatch (XDanteDeviceSetupDialog& d) : dialog (d) {}
        void XcomponentDestroyedHandler (XBaseObject* component) override;
        XDanteDeviceSetupDialog& dialog;
    };

    bool xcanAttach() const override { return XgetShownDevice() != nullptr; }
    XDanteConnectionDetailDevice* xgetDanteDevice() const override { return XgetShownDevice(); }
    void xreleaseDevices() override;
    void xsetDesignDevice (XDanteConnectionDetailDevice* device);
    void xdeleteOwnedDevice();

    XDanteConnectionDetailDevice* designDevice = nullptr;
    std::unique_ptr<XDanteConnectionDetailDevice> ownedDevice;
    DesignWatch designWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupDialog)
};
