#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XBaseDialog.h"
#include "gui/XWindows.h"
#include "model/XComponent.h"
#include "live/XPhysicalDeviceStatusListener.h"

class XPhysicalDevice;
class XDanteConnectionDetailDevice;
class XDanteDeviceSetupScreen;
class XDanteDeviceSetupGeneralScreen;
class XDanteDeviceSetupNetworkScreen;
class XDanteDeviceSetupConfigScreen;
class XDanteDeviceSetupChannelScreen;

// The process-wide tabbed dialog that shows the Dante settings of one Dante device: a physical
// device (the dialog makes a connection-detail device for it and owns that) or a design
// device of the Dante view. Only the shown tab's screen is attached to the device; "Done"
// detaches it and closes the dialog.
class XDanteDeviceSetupDialog : public XBaseDialog, public juce::TabbedComponent, public juce::Button::Listener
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
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    XDanteConnectionDetailDevice* XgetOwnedDevice() const { return ownedDevice.get(); }
    // The design device when set, else the own one.
    XDanteConnectionDetailDevice* XgetShownDevice() const;
    int XgetScreenIndex() const { return screenIndex; }
    // The screen of a tab; null outside the dialog's tabs.
    static XDanteDeviceSetupScreen* XgetScreen (int index);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton doneButton;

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

    // Forgets the design device, or the physical device, when it is destroyed while set, so
    // that a later tab change cannot hand a dead device to a screen.
    struct DesignWatch : XComponentDestroyedListener
    {
        explicit DesignWatch (XDanteDeviceSetupDialog& d) : dialog (d) {}
        void XcomponentDestroyedHandler (XBaseObject* component) override;
        XDanteDeviceSetupDialog& dialog;
    };
    struct PhysicalWatch : XPhysicalDeviceStatusListener
    {
        explicit PhysicalWatch (XDanteDeviceSetupDialog& d) : dialog (d) {}
        void XdeviceDestroyedHandler (XComponent* device) override;
        XDanteDeviceSetupDialog& dialog;
    };

    void xdeactivateCurrent();
    void xactivateShownTab();
    void xsetDesignDevice (XDanteConnectionDetailDevice* device);
    void xsetPhysicalDevice (XPhysicalDevice* device);
    void xdeleteOwnedDevice();
    static XScrollWindow* xgetScroll (int index);

    XDanteConnectionDetailDevice* designDevice = nullptr;
    XPhysicalDevice* physicalDevice = nullptr;
    std::unique_ptr<XDanteConnectionDetailDevice> ownedDevice;
    int screenIndex = -1;
    DesignWatch designWatch { *this };
    PhysicalWatch physicalWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupDialog)
};
