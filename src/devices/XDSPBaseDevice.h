#pragma once
#include "containers/XProjectDeviceInterfaces.h"

// The interface of the DSP design devices (older-family DSP device, console, newer-family
// DSP device) beside their device part. The answers here are those of a device without 3rd-
// party control configurations, presets or modules; the DSP device kinds give their own.
class XDSPBaseDevice : public XProjectDSPDevice
{
public:
    bool Xcheck3rdPartyControlConfigName (juce::String&) override { return true; }
    juce::uint32 Xget3rdPartyControlConfigCount() override { return 0; }
    bool Xset3rdPartyControlConfig (juce::int32, juce::uint16, juce::String&) override { return false; }
    bool Xremove3rdPartyControlConfig (juce::int32, juce::uint16) override { return false; }
    bool XhasPresetDefined (juce::uint16) override { return false; }
    juce::String XgetDSPModuleName (juce::uint16) override { return {}; }
    juce::String XgetDSPModuleParamName (juce::uint16, juce::uint8) override { return {}; }
};
