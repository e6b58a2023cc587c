#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XBaseDialog.h"
#include "gui/XWindows.h"
#include "live/XPhysicalDeviceStatusListener.h"

class XPhysicalDevice;
class XDeviceSetupScreen;
class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XDeviceSetupCardConfigScreen;
class XDeviceSetupResourceScreen;
class XDeviceSetupForceDanteNetworkScreen;

// The process-wide tabbed dialog for a device whose Dante interface is not seen on the network:
// the device setup tabs and a tab that forces network settings onto the Dante interface through
// the device. Only the shown tab's screen is attached to the device; "Done" detaches it and
// closes the dialog. The dialog writes nothing to the device itself.
class XDeviceForceDanteSetupDialog : public XBaseDialog, public juce::TabbedComponent, public juce::Button::Listener
{
public:
    static constexpr int C_numScreens = 5;

    static XDeviceForceDanteSetupDialog* XgetInstance();
    static void XdeleteInstance();
    ~XDeviceForceDanteSetupDialog() override;

    // What an opener does: attaches the dialog and the shown tab's screen to the device and
    // shows the dialog in a modal window titled "Device Setup" that Escape closes.
    static void XopenDialog (XPhysicalDevice* device);

    // Binds the dialog to the device and attaches the shown tab's screen; null unbinds.
    void XsetPhysicalDevice (XPhysicalDevice* device);
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    int XgetScreenIndex() const { return screenIndex; }
    // The screen of a tab; null outside the dialog's tabs.
    static XDeviceSetupScreen* XgetScreen (int index);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton doneButton;

    static XDeviceForceDanteSetupDialog* C_Singleton;
    static XDeviceSetupGeneralScreen* C_generalScreen;
    static XScrollWindow* C_generalScroll;
    static XDeviceSetupNetworkScreen* C_networkScreen;
    static XScrollWindow* C_networkScroll;
    static XDeviceSetupCardConfigScreen* C_cardConfigScreen;
    static XScrollWindow* C_cardConfigScroll;
    static XDeviceSetupResourceScreen* C_resourceScreen;
    static XScrollWindow* C_resourceScroll;
    static XDeviceSetupForceDanteNetworkScreen* C_danteNetworkScreen;
    static XScrollWindow* C_danteNetworkScroll;

private:
    XDeviceForceDanteSetupDialog();

    // Forgets the device (and the attached tab) when the device is destroyed while bound, so a
    // later tab change cannot hand a dead device to a screen.
    struct DeviceWatch : XPhysicalDeviceStatusListener
    {
        explicit DeviceWatch (XDeviceForceDanteSetupDialog& d) : dialog (d) {}
        void XdeviceDestroyedHandler (XComponent* device) override;
        XDeviceForceDanteSetupDialog& dialog;
    };

    void xbindDevice (XPhysicalDevice* device);
    static XScrollWindow* xgetScroll (int index);

    XPhysicalDevice* physicalDevice = nullptr;
    int screenIndex = -1;
    DeviceWatch deviceWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XDeviceForceDanteSetupDialog)
};
