#pragma once
#include "foundation/XJuceHeaders.h"

class XDeviceID;

// Told by the older-family service of devices: heartbeats, transfer progress, device
// information, reports, and the loads and flash requests its own TCP server received. Each
// call runs on the thread that produced the event (a network, worker or caller's thread);
// implementations lock their own data. Operations not needed may be left as they are.
class XKalimbreDeviceServiceListener
{
public:
    virtual ~XKalimbreDeviceServiceListener() = default;

    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceID, juce::uint16 status) { juce::ignoreUnused (deviceID, status); }
    virtual void XDeviceLocalProgressUpdate (juce::uint64 deviceID, bool first, bool last, const juce::String& text, double fraction)
    {
        juce::ignoreUnused (deviceID, first, last, text, fraction);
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
};
