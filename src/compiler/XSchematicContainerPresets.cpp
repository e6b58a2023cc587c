/*
 * Both the whole-schematic actions and the single-module lookups work from one list built by
 * xvisitedModules. Whole-schematic actions loop over that list. Single-module actions use
 * xfindModule to reach one module by componentID. Preset IDs above C_lastPresetID are turned away
 * here before any module is touched, except in XsetDataValueToPreset, which hands them to the
 * module.
 */
#include "compiler/XSchematicContainer.h"
#include "modules/XDSPCompilableComponent.h"
#include "ids/XUniqueName.h"

// Preset and 3rd-party configuration actions applied to every module of the schematic at
// once: the fixed modules that exist (hardware, system, core-2 system, CPU), then every DSP
// module among the children, in child order.

namespace
{
    // Highest preset ID accepted: 199 passes every check, while 200 makes XhasPresetDefined return
    // false and makes XremovePresetValues and XapplyOfflinePreset do nothing.
    constexpr juce::uint16 C_lastPresetID = 199;
}

// Rebuilt on every call, so modules added or removed between calls are seen at once; the array
// only points at modules it does not own.
juce::Array<XDSPModuleComponent*> XSchematicContainer::xvisitedModules() const
{
    juce::Array<XDSPModuleComponent*> modules;
    for (auto* module : { hardwareModule.get(), systemModule.get(), systemCore2Module.get(), cpuModule.get() })
        if (module != nullptr)
            modules.add (module);
    for (auto* child : children)
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            modules.add (module);
    return modules;
}

// Returns the first match in visit order, so a fixed module shadows a child with the same
// componentID; nullptr when nothing matches.
XDSPModuleComponent* XSchematicContainer::xfindModule (juce::uint16 componentID) const
{
    for (auto* module : xvisitedModules())
        if (module->componentID == componentID)
            return module;
    return nullptr;
}

bool XSchematicContainer::XhasPresetDefined (juce::uint16 presetID)
{
    if (presetID > C_lastPresetID)
        return false;
    for (auto* module : xvisitedModules())
        if (module->XgetBankPreset (presetID) != nullptr)
            return true;
    return false;
}

bool XSchematicContainer::Xhas3rdPartyConfigDefined()
{
    for (auto* module : xvisitedModules())
        if (auto* list = module->XgetThirdPartyList())
            if (list->XgetNumConfigs() > 0)
                return true;
    return false;
}

// Stops at the first module that fails, and modules earlier in the list keep their new values, so
// false can leave the schematic partly updated.
bool XSchematicContainer::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    for (auto* module : xvisitedModules())
        if (! module->XsetCurrentValueToPreset (presetID))
            return false;
    return true;
}

// Each module's result is ignored, so this always returns true.
bool XSchematicContainer::XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID)
{
    for (auto* module : xvisitedModules())
        module->xreGenerateCurrentValueList (false, true, deviceID);
    return true;
}

// As with applying a preset, a failure part way through leaves earlier modules with the copied
// values.
bool XSchematicContainer::XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID)
{
    for (auto* module : xvisitedModules())
        if (! module->XcopyPreset (sourceID, targetID))
            return false;
    return true;
}

// Returns true even when the ID is out of range and nothing was removed.
bool XSchematicContainer::XremovePresetValues (juce::uint16 presetID)
{
    if (presetID <= C_lastPresetID)
        for (auto* module : xvisitedModules())
            module->XremoveBankPreset (presetID);
    return true;
}

// Modules without this preset are skipped. A module that has it is notified and marked modified
// even when it has no current-value preset to copy into.
void XSchematicContainer::XapplyOfflinePreset (juce::uint16 presetID)
{
    if (presetID > C_lastPresetID)
        return;
    for (auto* module : xvisitedModules())
    {
        auto* preset = module->XgetBankPreset (presetID);
        if (preset == nullptr)
            continue;
        if (auto* current = module->XgetCurrentValuePreset())
            preset->XapplyPreset (current);
        module->XnotifyCurrentValueUpdated (0, true);
        module->XpropagateParentModifiedState (true);
    }
}

// Adds to count without resetting it, so the caller's starting value is kept and totals can
// accumulate across calls.
void XSchematicContainer::Xcheck3rdPartyControlConfigCount (juce::uint32& count)
{
    for (auto* module : xvisitedModules())
        if (auto* list = module->XgetThirdPartyList())
            count += (juce::uint32) list->XgetNumConfigs();
}

void XSchematicContainer::Xregenerate3rdPartyControlNameChecker (XUniqueName& names)
{
    for (auto* module : xvisitedModules())
        if (auto* list = module->XgetThirdPartyList())
            for (auto* entry : list->XgetEntriesInOrder())
                names.XaddName (entry->name);
}

// index is shared by reference, so each module continues the numbering where the previous one
// stopped.
void XSchematicContainer::XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::int32& index,
                                                                   juce::uint16 deviceComponentID, const juce::String& deviceName)
{
    for (auto* module : xvisitedModules())
        module->XfillModule3rdPartyControlConfigList (list, index, deviceComponentID, deviceName);
}

void XSchematicContainer::XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                                    const juce::String& deviceName)
{
    for (auto* module : xvisitedModules())
        module->XfillModulePresetList (list, presetID, deviceName);
}

void XSchematicContainer::XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 componentID, juce::uint8 moduleType,
                                                 juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, juce::var& value)
{
    // An unknown componentID drops the value silently.
    auto* module = xfindModule (componentID);
    if (module == nullptr)
        return;
    if (presetID > C_lastPresetID)
    {
        // Refused (and logged) by the module.
        module->xcreateEmptyPreset (presetID);
        return;
    }
    // A missing preset is created first and looked up again, since creation may not produce one;
    // the value is only set if it then exists.
    if (module->XgetBankPreset (presetID) == nullptr)
        module->xcreateEmptyPreset (presetID);
    if (auto* preset = module->XgetBankPreset (presetID))
        preset->XsetValue (moduleType, channel, aux, parameter, value);
}

bool XSchematicContainer::Xset3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, const juce::String& configName,
                                                     XUniqueName& names, juce::uint32& count)
{
    auto* module = xfindModule (componentID);
    return module != nullptr && module->Xset3rdPartyConfig ((juce::uint32) key, configName, names, count);
}

bool XSchematicContainer::Xremove3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, XUniqueName& names,
                                                        juce::uint32& count)
{
    // A componentID of 0 means every module: each module's result is ignored and true is returned.
    if (componentID != 0)
    {
        auto* module = xfindModule (componentID);
        return module != nullptr && module->Xremove3rdPartyConfig (key, names, count);
    }
    for (auto* module : xvisitedModules())
        module->Xremove3rdPartyConfig (key, names, count);
    return true;
}
