/*
 * Answers a console's questions about its DSP modules, presets and third-party control
 * configurations by asking its schematics. Each answer first checks XisDSPDevice; a console of
 * another kind returns at once, with true, false, an empty string or untouched outputs depending
 * on the method. Preset and configuration edits walk every schematic in turn and stop at the first
 * one that refuses. The third-party name set (thirdPartyNames) and the cached count
 * (thirdPartyCount) are kept on the console and handed to the schematics that change them, so name
 * checks and counts cover all schematics.
 */
#include "devices/XKalConsoleDevice.h"
#include "compiler/XSchematicContainer.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "modules/dsp/XDSPModuleComponent.h"

// The project's questions about a DSP console's modules, presets and 3rd-party control
// configurations, answered from its schematics. A console of another kind answers at once as
// a device without modules.

namespace
{
    // Finds a module by ID among a schematic's children; null when there is no schematic, no child
    // with that ID, or the child is not a DSP module component.
    XDSPModuleComponent* xconsoleModuleOf (XSchematicContainer* schematic, juce::uint16 moduleID)
    {
        return schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    }
}

juce::String XKalConsoleDevice::XgetDSPModuleName (juce::uint16 moduleID)
{
    // A console that is not DSP, or has no schematic, answers with an empty name.
    auto* schematic = XisDSPDevice() ? XgetSchematic() : nullptr;
    return schematic != nullptr ? schematic->XgetChildComponentName (moduleID) : juce::String();
}

juce::String XKalConsoleDevice::XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter)
{
    // Each step of the chain from module to definition to parameter definition may be null, and
    // any null gives an empty name.
    auto* module = XisDSPDevice() ? xconsoleModuleOf (XgetSchematic(), moduleID) : nullptr;
    auto* moduleDefinition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
    auto* parameterDefinition = moduleDefinition != nullptr ? moduleDefinition->XgetParameterDefinition ((int) parameter) : nullptr;
    return parameterDefinition != nullptr ? parameterDefinition->name : juce::String();
}

void XKalConsoleDevice::XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum,
                                                    double& maximum, int& rawMinimum, int& rawMaximum, juce::String& unit)
{
    // When the module or its definition is missing, minimum, maximum, the raw bounds and unit are
    // left as the caller set them.
    auto* module = XisDSPDevice() ? xconsoleModuleOf (XgetSchematic(), moduleID) : nullptr;
    if (auto* moduleDefinition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr)
        moduleDefinition->XgetModuleParameterRange ((int) parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
}

bool XKalConsoleDevice::XactivateDevicePreset (bool online, juce::uint16 presetID)
{
    // A console of another kind has no presets to recall, so this counts as success.
    if (! XisDSPDevice())
        return true;
    if (online)
    {
        // Online recall goes through the mapped DSP unit's proxy. With no mapped DSP unit there is
        // nothing to send and the call still succeeds, but a unit without a DSP proxy is a
        // failure.
        auto* device = dynamic_cast<XKalimbreDSPPhysicalDevice*> (mappedPhysicalDevice);
        if (device == nullptr)
            return true;
        auto* proxy = dynamic_cast<XKalimbreDSPDeviceProxy*> (device->XgetDeviceProxy());
        if (proxy == nullptr)
            return false;
        return proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_RECALL_PRESET, juce::var ((int) presetID));
    }
    // Offline, the preset is applied to every schematic's stored values and nothing is sent.
    for (auto* schematic : XgetSchematics())
        schematic->XapplyOfflinePreset (presetID);
    return true;
}

bool XKalConsoleDevice::XhasPresetDefined (juce::uint16 presetID)
{
    if (! XisDSPDevice())
        return false;
    // True as soon as any schematic defines the preset.
    for (auto* schematic : XgetSchematics())
        if (schematic->XhasPresetDefined (presetID))
            return true;
    return false;
}

bool XKalConsoleDevice::Xhas3rdPartyConfigDefined()
{
    if (! XisDSPDevice())
        return false;
    for (auto* schematic : XgetSchematics())
        if (schematic->Xhas3rdPartyConfigDefined())
            return true;
    return false;
}

bool XKalConsoleDevice::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    if (! XisDSPDevice())
        return false;
    // Stops at the first schematic that refuses; schematics already handled keep their new values.
    for (auto* schematic : XgetSchematics())
        if (! schematic->XsetCurrentValueToPreset (presetID))
            return false;
    return true;
}

bool XKalConsoleDevice::XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID)
{
    // Unlike XsetCurrentValueToPreset, a console of another kind reports success here and in
    // XremovePresetValues.
    if (! XisDSPDevice())
        return true;
    for (auto* schematic : XgetSchematics())
        if (! schematic->XcopyPresetValues (sourceID, targetID))
            return false;
    return true;
}

bool XKalConsoleDevice::XremovePresetValues (juce::uint16 presetID)
{
    if (! XisDSPDevice())
        return true;
    for (auto* schematic : XgetSchematics())
        if (! schematic->XremovePresetValues (presetID))
            return false;
    return true;
}

bool XKalConsoleDevice::Xcheck3rdPartyControlConfigName (juce::String& configName)
{
    // A name is free only on a DSP console and only when its generated key is not yet in the set
    // that Xregenerate3rdPartyControlNameChecker fills.
    return XisDSPDevice() && ! thirdPartyNames.names.contains (XUniqueName::XgenerateNameKey (configName));
}

void XKalConsoleDevice::Xcheck3rdPartyControlConfigCount (juce::uint32& count)
{
    // Each schematic adds to count rather than resetting it, so the caller must zero it first, as
    // XimportSchematic does.
    if (! XisDSPDevice())
        return;
    for (auto* schematic : XgetSchematics())
        schematic->Xcheck3rdPartyControlConfigCount (count);
}

void XKalConsoleDevice::Xregenerate3rdPartyControlNameChecker()
{
    if (! XisDSPDevice())
        return;
    // Cleared first so names of removed configurations do not stay in the set while the schematics
    // add theirs back.
    thirdPartyNames.names.clear();
    for (auto* schematic : XgetSchematics())
        schematic->Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
}

void XKalConsoleDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    if (! XisDSPDevice())
        return;
    // One index, starting at 0, is handed to each schematic in turn instead of a fresh one per
    // schematic.
    juce::int32 index = 0;
    for (auto* schematic : XgetSchematics())
        schematic->XfillSchematic3rdPartyControlConfigList (list, index, XgetDeviceProjectPermID(), name);
}

void XKalConsoleDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID)
{
    if (! XisDSPDevice())
        return;
    for (auto* schematic : XgetSchematics())
        schematic->XfillSchematicPresetList (list, presetID, name);
}

juce::uint32 XKalConsoleDevice::Xget3rdPartyControlConfigCount()
{
    // The cached count; set and remove update it through the schematics, and import recounts it.
    return XisDSPDevice() ? thirdPartyCount : 0;
}

bool XKalConsoleDevice::Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& configName)
{
    if (! XisDSPDevice())
        return false;
    for (auto* schematic : XgetSchematics())
        if (! schematic->Xset3rdPartyControlConfig (index, moduleID, configName, thirdPartyNames, thirdPartyCount))
            return false;
    return true;
}

bool XKalConsoleDevice::Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID)
{
    if (! XisDSPDevice())
        return false;
    for (auto* schematic : XgetSchematics())
        if (! schematic->Xremove3rdPartyControlConfig (index, moduleID, thirdPartyNames, thirdPartyCount))
            return false;
    return true;
}
