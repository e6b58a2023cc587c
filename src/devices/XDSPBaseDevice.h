#pragma once
#include "containers/XProjectDeviceInterfaces.h"

class XDSP3rdPartyConfigData;
struct XModuleValue;

// The interface of the DSP design devices (older-family DSP device, console, newer-family
// DSP device) beside their device part: the names and ranges of their modules' parameters,
// their 200 presets and the 3rd-party control configurations of their modules, as the
// project, its preset and 3rd-party tables and the editors ask for them. The answers here are
// those of a device without 3rd-party control configurations, presets or modules; the DSP
// device kinds give their own.
class XDSPBaseDevice : public XProjectDSPDevice
{
public:
    // Writes the device's design to a file; false when it cannot.
    virtual bool XexportSchematic (const juce::File& file)
    {
        juce::ignoreUnused (file);
        return false;
    }
    // Reads a design file into the device; false with the reason in message when it cannot.
    virtual bool XimportSchematic (const juce::File& file, juce::String& message)
    {
        juce::ignoreUnused (file, message);
        return false;
    }
    juce::String XgetDSPModuleName (juce::uint16) override { return {}; }
    juce::String XgetDSPModuleParamName (juce::uint16, juce::uint8) override { return {}; }
    // Fills the limits, raw limits and unit of a module parameter; untouched when there is
    // no such module.
    virtual void XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum,
                                              double& maximum, int& rawMinimum, int& rawMaximum, juce::String& unit)
    {
        juce::ignoreUnused (moduleID, parameter, minimum, maximum, rawMinimum, rawMaximum, unit);
    }
    // Online: recalls the preset on the mapped unit; offline: applies it to the design.
    virtual bool XactivateDevicePreset (bool online, juce::uint16 presetID)
    {
        juce::ignoreUnused (online, presetID);
        return true;
    }
    bool XhasPresetDefined (juce::uint16) override { return false; }
    virtual bool Xhas3rdPartyConfigDefined() { return false; }
    virtual bool XsetCurrentValueToPreset (juce::uint16) { return true; }
    virtual bool XcopyPresetValues (juce::uint16, juce::uint16) { return true; }
    virtual bool XremovePresetValues (juce::uint16) { return true; }
    bool Xcheck3rdPartyControlConfigName (juce::String&) override { return true; }
    // Adds the device's number of configurations to the count.
    virtual void Xcheck3rdPartyControlConfigCount (juce::uint32& count) { juce::ignoreUnused (count); }
    virtual void Xregenerate3rdPartyControlNameChecker() {}
    virtual void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
    {
        juce::ignoreUnused (list);
    }
    virtual void XfillDevicePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID)
    {
        juce::ignoreUnused (list, presetID);
    }
    juce::uint32 Xget3rdPartyControlConfigCount() override { return 0; }
    bool Xset3rdPartyControlConfig (juce::int32, juce::uint16, juce::String&) override { return false; }
    bool Xremove3rdPartyControlConfig (juce::int32, juce::uint16) override { return false; }
};
