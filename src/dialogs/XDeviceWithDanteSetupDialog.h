#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XBaseDialog.h"
#include "gui/XWindows.h"
#include "live/XPhysicalDeviceStatusListener.h"
#include <memory>

class XPhysicalDevice;
class XDeviceSetupScreen;
class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XDeviceSetupCardConfigScreen;
class XDeviceSetupResourceScreen;
class XDanteConnectionDetailDevice;
class XDanteDeviceSetupScreen;
class XDanteDeviceSetupGeneralScreen;
class XDanteDeviceSetupNetworkScreen;
class XDanteDeviceSetupConfigScreen;
class XDanteDeviceSetupChannelScreen;

// The process-wide tabbed dialog for a device whose Dante interface is seen on the network: the
// device setup tabs, then the Dante setup tabs, which show a connection-detail device the dialog
// makes for the device's Dante interface and owns. A screen is attached only while both devices
// are set and its tab is the shown one; "Done" detaches it, deletes the detail device and closes
// the dialog.
class XDeviceWithDanteSetupDialog : public XBaseDialog, public juce::TabbedComponent, public juce::Button::Listener
{
public:
    static constexpr int C_numScreens = 8;
    static constexpr int C_numDeviceScreens = 4;

    static XDeviceWithDanteSetupDialog* XgetInstance();
    static void XdeleteInstance();
    ~XDeviceWithDanteSetupDialog() override;

    // What an opener does: binds the device, makes the detail device for its Dante interface,
    // attaches the shown tab's screen and shows the dialog in a modal window titled "Device
    // Setup" that Escape closes.
    static void XopenDialog (XPhysicalDevice* device);

    // Binds the dialog to the device with a new detail device made for it (the one held before
    // is deleted) and attaches the shown tab's screen; null unbinds and deletes the detail device.
    void XsetPhysicalDevice (XPhysicalDevice* device);
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    XDanteConnectionDetailDevice* XgetDanteDetailDevice() const { return detailDevice.get(); }
    int XgetScreenIndex() const { return screenIndex; }
    // The device screen of a tab (0 to 3); null for the others.
    static XDeviceSetupScreen* XgetScreen (int index);
    // The Dante screen of a tab (4 to 7); null for the others.
    static XDanteDeviceSetupScreen* XgetDanteScreen (int index);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton doneButton;

    static XDeviceWithDanteSetupDialog* C_Singleton;
    static XDeviceSetupGeneralScreen* C_generalScreen;
    static XScrollWindow* C_generalScroll;
    static XDeviceSetupNetworkScreen* C_networkScreen;
    static XScrollWindow* C_networkScroll;
    static XDeviceSetupCardConfigScreen* C_cardConfigScreen;
    static XScrollWindow* C_cardConfigScroll;
    static XDeviceSetupResourceScreen* C_resourceScreen;
    static XScrollWindow* C_resourceScroll;
    static XDanteDeviceSetupGeneralScreen* C_danteGeneralScreen;
    static XScrollWindow* C_danteGeneralScroll;
    static XDanteDeviceSetupNetworkScreen* C_danteNetworkScreen;
    static XScrollWindow* C_danteNetworkScroll;
    static XDanteDeviceSetupConfigScreen* C_danteConfigScreen;
    static XScrollWindow* C_danteConfigScroll;
    static XDanteDeviceSetupChannelScreen* C_danteChannelScreen;
    static XScrollWindow* C_danteChannelScroll;

private:
    XDeviceWithDanteSetupDialog();

    // Forgets the device (and the attached tab) when the device is destroyed while bound, so a
    // later tab change cannot hand a dead device to a screen.
    struct DeviceWatch : XPhysicalDeviceStatusListener
    {
        explicit DeviceWatch (XDeviceWithDanteSetupDialog& d) : dialog (d) {}
        void XdeviceDestroyedHandler (XComponent* device) override;
        XDeviceWithDanteSetupDialog& dialog;
    };

    void xbindDevice (XPhysicalDevice* device);
    static XScrollWindow* xgetScroll (int index);
    void xactivate (int index);
    void xdeActivate (int index);

    XPhysicalDevice* physicalDevice = nullptr;
    std::unique_ptr<XDanteConnectionDetailDevice> detailDevice;
    int screenIndex = -1;
    DeviceWatch deviceWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XDeviceWithDanteSetupDialog)
};
