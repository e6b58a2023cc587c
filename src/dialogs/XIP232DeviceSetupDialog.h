#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XBaseDialog.h"
#include "gui/XWindows.h"
#include "live/XPhysicalDeviceStatusListener.h"

class XPhysicalDevice;
class XDeviceSetupScreen;
class XIP232DeviceSetupGeneralScreen;
class XIP232DeviceSetupNetworkScreen;
class XIP232DeviceSetupSerialScreen;

// The process-wide tabbed setup dialog of an RS232-over-IP bridge: general, network and serial
// tabs, each screen in its own scroll window. Only the shown tab's screen is attached to the
// bridge; "Done" detaches it and closes the dialog.
class XIP232DeviceSetupDialog : public XBaseDialog, public juce::TabbedComponent, public juce::Button::Listener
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
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    int XgetScreenIndex() const { return screenIndex; }
    // The screen of a tab; null outside 0 to 2.
    static XDeviceSetupScreen* XgetScreen (int index);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton doneButton;

    static XIP232DeviceSetupDialog* C_Singleton;
    static XIP232DeviceSetupGeneralScreen* C_generalScreen;
    static XIP232DeviceSetupNetworkScreen* C_networkScreen;
    static XIP232DeviceSetupSerialScreen* C_serialScreen;
    static XScrollWindow* C_generalScroll;
    static XScrollWindow* C_networkScroll;
    static XScrollWindow* C_serialScroll;

private:
    // Forgets the bridge (and the attached tab) when it is destroyed while stored, so that a
    // later tab change cannot hand a dead device to a screen.
    struct DeviceWatch : XPhysicalDeviceStatusListener
    {
        explicit DeviceWatch (XIP232DeviceSetupDialog& d) : dialog (d) {}
        void XdeviceDestroyedHandler (XComponent* device) override;
        XIP232DeviceSetupDialog& dialog;
    };

    void xbindDevice (XPhysicalDevice* device);
    static XScrollWindow* xgetScroll (int index);

    XPhysicalDevice* physicalDevice = nullptr;
    int screenIndex = -1;
    DeviceWatch deviceWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceSetupDialog)
};
