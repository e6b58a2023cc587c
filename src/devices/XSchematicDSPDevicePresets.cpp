/*
 * Answers the project's questions about a processor's DSP modules, presets and third-party control
 * configurations by asking the device's schematic or schematics. Module names, parameter names and
 * ranges come from the single schematic returned by XgetSchematic. Preset and configuration
 * queries walk every schematic from XgetSchematics. A preset recall while online is instead sent
 * to the unit's proxy as a pooled command. The device keeps the third-party name set and count,
 * which the schematics read and update while configurations are set or removed.
 */
#include "devices/XSchematicDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "live/XBaseProxy.h"
#include "modules/dsp/XDSPModuleComponent.h"

// The project's questions about the processor's modules, presets and 3rd-party control
// configurations, answered from its schematic; the online preset recall goes to the unit.

namespace
{
    // The module of that ID in the device's schematic, or null.
    XDSPModuleComponent* xsdspModuleOf (XSchematicContainer* schematic, juce::uint16 moduleID)
    {
        // The dynamic_cast yields null when the child with that ID exists but is not a DSP module,
        // so callers treat a missing and a non-module child the same way.
        return schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    }
}

juce::String XSchematicDSPDevice::XgetDSPModuleName (juce::uint16 moduleID)
{
    auto* schematic = XgetSchematic();
    // Without a schematic the name is empty rather than a failure, so callers cannot tell an
    // unknown module from an unnamed one.
    return schematic != nullptr ? schematic->XgetChildComponentName (moduleID) : juce::String();
}

juce::String XSchematicDSPDevice::XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter)
{
    // Each step of the chain (schematic, module, definition, parameter) may be null, and any null
    // gives an empty name.
    auto* module = xsdspModuleOf (XgetSchematic(), moduleID);
    auto* moduleDefinition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
    auto* parameterDefinition = moduleDefinition != nullptr ? moduleDefinition->XgetParameterDefinition ((int) parameter) : nullptr;
    return parameterDefinition != nullptr ? parameterDefinition->name : juce::String();
}

void XSchematicDSPDevice::XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum,
                                                     double& maximum, int& rawMinimum, int& rawMaximum, juce::String& unit)
{
    auto* module = xsdspModuleOf (XgetSchematic(), moduleID);
    // When the module or its definition is missing, all five output references keep whatever
    // values the caller put in them.
    if (auto* moduleDefinition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr)
        moduleDefinition->XgetModuleParameterRange ((int) parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
}

bool XSchematicDSPDevice::XactivateDevicePreset (bool online, juce::uint16 presetID)
{
    if (online)
    {
        // Online, nothing is applied to the local schematics; the unit is expected to change its
        // own state.
        auto* unit = xgetFamilyUnit();
        // With no family unit the call reports success without sending anything, whereas a unit
        // without a proxy reports failure.
        if (unit == nullptr)
            return true;
        auto* proxy = xgetFamilyProxy (*unit);
        if (proxy == nullptr)
            return false;
        return proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_RECALL_PRESET, juce::var ((int) presetID));
    }
    // Offline, the preset is applied to every schematic, and the result is true whatever each
    // schematic does.
    for (auto* schematic : XgetSchematics())
        schematic->XapplyOfflinePreset (presetID);
    return true;
}

bool XSchematicDSPDevice::XhasPresetDefined (juce::uint16 presetID)
{
    // True as soon as any one schematic defines the preset.
    for (auto* schematic : XgetSchematics())
        if (schematic->XhasPresetDefined (presetID))
            return true;
    return false;
}

bool XSchematicDSPDevice::Xhas3rdPartyConfigDefined()
{
    for (auto* schematic : XgetSchematics())
        if (schematic->Xhas3rdPartyConfigDefined())
            return true;
    return false;
}

bool XSchematicDSPDevice::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    // The loop stops at the first schematic that fails, so earlier schematics keep their change
    // and later ones are never asked.
    for (auto* schematic : XgetSchematics())
        if (! schematic->XsetCurrentValueToPreset (presetID))
            return false;
    return true;
}

bool XSchematicDSPDevice::XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->XcopyPresetValues (sourceID, targetID))
            return false;
    return true;
}

bool XSchematicDSPDevice::XremovePresetValues (juce::uint16 presetID)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->XremovePresetValues (presetID))
            return false;
    return true;
}

bool XSchematicDSPDevice::Xcheck3rdPartyControlConfigName (juce::String& configName)
{
    // True means the name is free. Its key is looked up in the set that
    // Xregenerate3rdPartyControlNameChecker builds, so the answer is only current after that
    // rebuild.
    return ! thirdPartyNames.names.contains (XUniqueName::XgenerateNameKey (configName));
}

void XSchematicDSPDevice::Xcheck3rdPartyControlConfigCount (juce::uint32& count)
{
    // Each schematic adds to count. The caller must zero it first, as XrecountThirdPartyConfigs
    // does.
    for (auto* schematic : XgetSchematics())
        schematic->Xcheck3rdPartyControlConfigCount (count);
}

void XSchematicDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    // The set is emptied before the schematics refill it, so names from removed configurations do
    // not linger.
    thirdPartyNames.names.clear();
    for (auto* schematic : XgetSchematics())
        schematic->Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
}

void XSchematicDSPDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    // One index is shared across all schematics, so numbering continues from one schematic to the
    // next instead of restarting at zero.
    juce::int32 index = 0;
    for (auto* schematic : XgetSchematics())
        schematic->XfillSchematic3rdPartyControlConfigList (list, index, XgetDeviceProjectPermID(), name);
}

void XSchematicDSPDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID)
{
    for (auto* schematic : XgetSchematics())
        schematic->XfillSchematicPresetList (list, presetID, name);
}

bool XSchematicDSPDevice::Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& configName)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->Xset3rdPartyControlConfig (index, moduleID, configName, thirdPartyNames, thirdPartyCount))
            return false;
    return true;
}

void XSchematicDSPDevice::XrecountThirdPartyConfigs()
{
    // The count is reset before counting because Xcheck3rdPartyControlConfigCount only adds to it.
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
}

bool XSchematicDSPDevice::Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->Xremove3rdPartyControlConfig (index, moduleID, thirdPartyNames, thirdPartyCount))
            return false;
    return true;
}
