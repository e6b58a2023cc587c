#pragma once
#include "foundation/XJuceHeaders.h"

class Control;

// The one-shot timer that drives Control's events; the default is Control's own juce::Timer.
class XControlTimerDriver
{
public:
    virtual ~XControlTimerDriver() = default;
    virtual void XstartTimer (int milliseconds) = 0;
    virtual void XstopTimer() = 0;
};

// What Control starts, stops and loads of the subsystems around it. Every operation has an
// empty default; the subsystems fill them in as they exist.
class XControlServiceHooks
{
public:
    virtual ~XControlServiceHooks() = default;

    // Shared look constants and the runtime's definition libraries (first start-up event).
    virtual void XinitializeSharedResources() {}
    // Creates the runtime's own identity from the chosen MAC and IP texts and the host list.
    virtual void XinitializeSystemDevice (const juce::String& mac, const juce::String& ip,
                                          const juce::StringArray& hostAddresses);
    // Device services, 3rd-party and generic services and proxy managers, in their order;
    // false with the ports that could not be opened.
    virtual bool XstartServices (juce::Array<int>& failedPorts) { juce::ignoreUnused (failedPorts); return true; }
    // Reads the panel configuration and builds its pages into Control; false when there is no
    // configuration or it could not be read.
    virtual bool XloadControlPanel (Control& control);
    // Older-family device-information broadcast at the end of start-up.
    virtual void XsendDeviceInformationRequest() {}
    // The periodic 3rd-party synchronisation of the shown page.
    virtual void XsynchronizeShownPage (int page) { juce::ignoreUnused (page); }
    virtual void XsuspendServices() {}
    virtual void XresumeServices() {}
    // Stops the services, the proxy managers, the network timer and the clean-up manager in
    // their order (application shut-down).
    virtual void XstopServices() {}
    // Releases the shared look constants, copy buffers and definition libraries.
    virtual void XreleaseSharedResources() {}
    // The network-configuration dialog (type 2); false when it does not exist.
    virtual bool XprepareNetworkConfigDialog() { return false; }
};
