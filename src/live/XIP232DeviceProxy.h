#pragma once
#include "live/XDeviceProxy.h"

class XIP232DeviceID;

// The proxy of an RS232-over-IP bridge: command 22 sends the bridge a configuration by UDP
// and asks it to announce its new settings.
class XIP232DeviceProxy : public XDeviceProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XIP232DeviceProxy>;

    explicit XIP232DeviceProxy (XDeviceID* identity);
    ~XIP232DeviceProxy() override;

    bool XperformRemoteCommand (XProxyCommandType command, juce::var value) override;
    using XDeviceProxy::XperformRemoteCommand;
    bool XsetProxyOnlineStatus (bool online) override;
    juce::String XgetDeviceImageName() override { return C_defaultIP232DeviceImageName; }

    static constexpr int C_configSize = 40;
    // The configuration datagram of an identity with the bridges' six-digit code.
    static void XbuildConfigDatagram (const XIP232DeviceID& identity, const juce::String& code, juce::uint8* datagram);
    // Whether a code is six ASCII decimal digits.
    static bool XisValidConfigCode (const juce::String& code);

    static const juce::String C_defaultIP232DeviceImageName;
    // Pause between the configuration and the discovery request, in milliseconds.
    static constexpr int C_discoveryPauseMs = 100;

private:
    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceProxy)
};
