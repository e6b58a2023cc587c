#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XPhysicalDeviceStatusListener.h"

class XPhysicalDevice;

// Base of the tab screens of the device setup dialogs. A screen is attached to one physical
// device while its tab is the shown one: it then listens to the device's change broadcasts and
// status events, and repaints on the status events. Message thread only.
class XDeviceSetupScreen : public XPhysicalDeviceStatusListener,
                           public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener
{
public:
    XDeviceSetupScreen() = default;
    ~XDeviceSetupScreen() override;

    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceLocalStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceNetworkTestResultChangedHandler (XComponent* device) override;
    void XdeviceDestroyedHandler (XComponent* device) override;

    // Attaches the screen to the device (detaching it from the one it had). Kinds that fill
    // themselves from the device call this first. A null device is refused with a log line.
    virtual void XactivateScreen (XPhysicalDevice* device);
    // Detaches the screen from its device; nothing when none is attached.
    virtual void XdeActivateScreen();

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void buttonClicked (juce::Button*) override {}

    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }

protected:
    XPhysicalDevice* physicalDevice = nullptr;

private:
    void xdetach();

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupScreen)
};
