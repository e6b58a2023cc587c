#pragma once
#include "foundation/XJuceHeaders.h"

class XDeviceID;

// Told by the newer-family service of devices: heartbeats, device information, progress of
// transfers and UDP test answers. Called on network and worker threads; implementations lock
// their own data. Operations the implementer does not need may be left as they are.
class XOrvaneDeviceServiceListener
{
public:
    virtual ~XOrvaneDeviceServiceListener() = default;

    // The three answers start false; the listener sets them.
    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceID, bool& ignore, bool& unknown, bool& refresh)
    {
        juce::ignoreUnused (deviceID, ignore, unknown, refresh);
    }
    virtual void XNewDeviceHeartBeatReceived (juce::uint64 deviceID, const juce::String& model, const juce::String& ip,
                                              const juce::String& gateway, const juce::String& subnetMask, bool dhcp)
    {
        juce::ignoreUnused (deviceID, model, ip, gateway, subnetMask, dhcp);
    }
    virtual void XUpdateDeviceIPConfigAfterFailed (juce::uint64 deviceID, const juce::String& ip, const juce::String& gateway,
                                                   const juce::String& subnetMask, bool dhcp)
    {
        juce::ignoreUnused (deviceID, ip, gateway, subnetMask, dhcp);
    }
    virtual void XupdateDeviceOnlineCount (juce::uint64 deviceID, unsigned status) { juce::ignoreUnused (deviceID, status); }
    virtual void XDeviceLocalProgressUpdate (juce::uint64 deviceID, bool start, bool end, const juce::String& text, double fraction)
    {
        juce::ignoreUnused (deviceID, start, end, text, fraction);
    }
    // The identity belongs to the caller and is valid during the call only.
    virtual void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool online)
    {
        juce::ignoreUnused (deviceID, identity, online);
    }
    virtual void XDevicePresetRecalled (juce::uint64 deviceID) { juce::ignoreUnused (deviceID); }
    virtual void XDeviceNetlistRenewed (juce::uint64 deviceID) { juce::ignoreUnused (deviceID); }
    virtual void XConfigReLoadReceived() {}
    virtual void XAndroidFirmwareLoadReceived() {}
    virtual void XDeviceFlashActionReceived (bool on) { juce::ignoreUnused (on); }
    virtual void XDeviceUDPTestResultReceived (juce::uint64 deviceID) { juce::ignoreUnused (deviceID); }
    virtual void XDeviceCheckDSPAllowUpdate (juce::uint64 deviceID) { juce::ignoreUnused (deviceID); }
};
