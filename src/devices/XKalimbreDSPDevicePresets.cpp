/*
 * Answers the project's questions about modules, presets and 3rd-party control configurations by
 * asking the device's schematics in turn. Module lookups find the component by ID in the schematic
 * from XgetSchematic. Preset and configuration changes loop over XgetSchematics and stop at the
 * first schematic that refuses. The device's thirdPartyNames and thirdPartyCount are shared state:
 * Xregenerate3rdPartyControlNameChecker rebuilds them, and set and remove pass them into each
 * schematic. Only an online preset recall leaves the schematics and goes to the unit's proxy.
 */
#include "devices/XKalimbreDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "modules/XDSPModuleComponent.h"

// The project's questions about the processor's modules, presets and 3rd-party control
// configurations, answered from its schematic; the online preset recall goes to the unit.

namespace
{
    // The module of that ID in the device's schematic, or null.
    XDSPModuleComponent* xkdspModuleOf (XSchematicContainer* schematic, juce::uint16 moduleID)
    {
        // Null when there is no schematic, the ID names no child, or the child is not a DSP
        // module.
        return schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    }
}

juce::String XKalimbreDSPDevice::XgetDSPModuleName (juce::uint16 moduleID)
{
    auto* schematic = XgetSchematic();
    return schematic != nullptr ? schematic->XgetChildComponentName (moduleID) : juce::String();
}

juce::String XKalimbreDSPDevice::XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter)
{
    auto* module = xkdspModuleOf (XgetSchematic(), moduleID);
    auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
    auto* parameterDefinition = definition != nullptr ? definition->XgetParameterDefinition ((int) parameter) : nullptr;
    // A missing module, definition or parameter definition gives an empty name.
    return parameterDefinition != nullptr ? parameterDefinition->name : juce::String();
}

void XKalimbreDSPDevice::XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum,
                                                    double& maximum, int& rawMinimum, int& rawMaximum, juce::String& unit)
{
    auto* module = xkdspModuleOf (XgetSchematic(), moduleID);
    // Without a module or its definition, the out values stay as the caller set them.
    if (auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr)
        definition->XgetModuleParameterRange ((int) parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
}

bool XKalimbreDSPDevice::XactivateDevicePreset (bool online, juce::uint16 presetID)
{
    if (online)
    {
        auto* device = dynamic_cast<XKalimbreDSPPhysicalDevice*> (mappedPhysicalDevice);
        // An online recall for an unmapped unit, or a unit of another kind, counts as done; only a
        // missing proxy fails.
        if (device == nullptr)
            return true;
        auto* proxy = dynamic_cast<XKalimbreDSPDeviceProxy*> (device->XgetDeviceProxy());
        if (proxy == nullptr)
            return false;
        // Sent in pooled mode with the preset ID as an int; the proxy's result is returned.
        return proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_RECALL_PRESET, juce::var ((int) presetID));
    }
    // Offline, every schematic applies the preset to its own values.
    for (auto* schematic : XgetSchematics())
        schematic->XapplyOfflinePreset (presetID);
    return true;
}

bool XKalimbreDSPDevice::XhasPresetDefined (juce::uint16 presetID)
{
    for (auto* schematic : XgetSchematics())
        if (schematic->XhasPresetDefined (presetID))
            return true;
    return false;
}

bool XKalimbreDSPDevice::Xhas3rdPartyConfigDefined()
{
    for (auto* schematic : XgetSchematics())
        if (schematic->Xhas3rdPartyConfigDefined())
            return true;
    return false;
}

bool XKalimbreDSPDevice::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    // Stops at the first failing schematic; schematics earlier in the list keep the change.
    for (auto* schematic : XgetSchematics())
        if (! schematic->XsetCurrentValueToPreset (presetID))
            return false;
    return true;
}

bool XKalimbreDSPDevice::XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID)
{
    // The same stop-at-first-failure rule holds for copy and remove.
    for (auto* schematic : XgetSchematics())
        if (! schematic->XcopyPresetValues (sourceID, targetID))
            return false;
    return true;
}

bool XKalimbreDSPDevice::XremovePresetValues (juce::uint16 presetID)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->XremovePresetValues (presetID))
            return false;
    return true;
}

bool XKalimbreDSPDevice::Xcheck3rdPartyControlConfigName (juce::String& name)
{
    // Compares the name's key, not its raw text; true means the key is not yet taken.
    return ! thirdPartyNames.names.contains (XUniqueName::XgenerateNameKey (name));
}

void XKalimbreDSPDevice::Xcheck3rdPartyControlConfigCount (juce::uint32& count)
{
    for (auto* schematic : XgetSchematics())
        schematic->Xcheck3rdPartyControlConfigCount (count);
}

void XKalimbreDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    // Cleared first; each schematic then adds its own names.
    thirdPartyNames.names.clear();
    for (auto* schematic : XgetSchematics())
        schematic->Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
}

void XKalimbreDSPDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    // The same index variable is handed to each schematic in turn.
    juce::int32 index = 0;
    for (auto* schematic : XgetSchematics())
        schematic->XfillSchematic3rdPartyControlConfigList (list, index, XgetDeviceProjectPermID(), name);
}

void XKalimbreDSPDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID)
{
    for (auto* schematic : XgetSchematics())
        schematic->XfillSchematicPresetList (list, presetID, name);
}

bool XKalimbreDSPDevice::Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& configName)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->Xset3rdPartyControlConfig (index, moduleID, configName, thirdPartyNames, thirdPartyCount))
            return false;
    return true;
}

bool XKalimbreDSPDevice::Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->Xremove3rdPartyControlConfig (index, moduleID, thirdPartyNames, thirdPartyCount))
            return false;
    return true;
}
