/*
 * Applies preset and third-party config operations across a schematic's modules: the fixed modules
 * in visiting order, then each child that is a DSP module. Defining, removing and applying bank
 * presets refuse IDs above 199. Setting current values and copying pass any ID on to the modules.
 * Lookups by component ID take the first module in that list with the ID. The list is rebuilt on
 * each call from the children and fixed modules, which are held by reference and must outlive this
 * object.
 */
#include "compiler/XSchematicPresetActions.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "ids/XUniqueName.h"

namespace xschematicpresetactions
{
    constexpr juce::uint16 C_lastPresetID = 199;
}

using xschematicpresetactions::C_lastPresetID;

XSchematicPresetActions::XSchematicPresetActions (const juce::OwnedArray<XBaseObject>& childList,
                                                  const XSchematicFixedModules& fixed)
    : children (childList), fixedModules (fixed)
{
}

juce::Array<XDSPModuleComponent*> XSchematicPresetActions::xvisitedModules() const
{
    // Rebuilt on each call so it reflects children added or removed since, with the fixed modules
    // always ahead of the children.
    juce::Array<XDSPModuleComponent*> modules;
    for (auto* module : fixedModules.xinVisitingOrder())
        modules.add (module);
    for (auto* child : children)
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            modules.add (module);
    return modules;
}

XDSPModuleComponent* XSchematicPresetActions::xfindModule (juce::uint16 componentID) const
{
    // First match wins, so a fixed module shadows a child with the same component ID.
    for (auto* module : xvisitedModules())
        if (module->componentID == componentID)
            return module;
    return nullptr;
}

bool XSchematicPresetActions::XhasPresetDefined (juce::uint16 presetID)
{
    // An ID past 199 is never reported as defined.
    if (presetID > C_lastPresetID)
        return false;
    for (auto* module : xvisitedModules())
        if (module->XgetBankPreset (presetID) != nullptr)
            return true;
    return false;
}

bool XSchematicPresetActions::Xhas3rdPartyConfigDefined()
{
    // Returns true as soon as any module has at least one config.
    for (auto* module : xvisitedModules())
        if (auto* list = module->XgetThirdPartyList())
            if (list->XgetNumConfigs() > 0)
                return true;
    return false;
}

bool XSchematicPresetActions::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    // Stops at the first module that fails; earlier modules have already been set and are not
    // rolled back.
    for (auto* module : xvisitedModules())
        if (! module->XsetCurrentValueToPreset (presetID))
            return false;
    return true;
}

bool XSchematicPresetActions::XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID)
{
    // Each module regenerates its current values for the device, and the result is true whatever
    // they do.
    for (auto* module : xvisitedModules())
        module->xreGenerateCurrentValueList (false, true, deviceID);
    return true;
}

bool XSchematicPresetActions::XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID)
{
    // Stops at the first failing module; copies already made in earlier modules stay.
    for (auto* module : xvisitedModules())
        if (! module->XcopyPreset (sourceID, targetID))
            return false;
    return true;
}

bool XSchematicPresetActions::XremovePresetValues (juce::uint16 presetID)
{
    // An ID past 199 is ignored, yet the call still returns true.
    if (presetID <= C_lastPresetID)
        for (auto* module : xvisitedModules())
            module->XremoveBankPreset (presetID);
    return true;
}

void XSchematicPresetActions::XapplyOfflinePreset (juce::uint16 presetID)
{
    if (presetID > C_lastPresetID)
        return;
    for (auto* module : xvisitedModules())
    {
        // Modules without that preset keep their current values and are not notified.
        auto* preset = module->XgetBankPreset (presetID);
        if (preset == nullptr)
            continue;
        // Without a current-value preset nothing is applied, but the module is still notified and
        // marked modified.
        if (auto* current = module->XgetCurrentValuePreset())
            preset->XapplyPreset (current);
        module->XnotifyCurrentValueUpdated (0, true);
        module->XpropagateParentModifiedState (true);
    }
}

void XSchematicPresetActions::Xcheck3rdPartyControlConfigCount (juce::uint32& count)
{
    // Adds to count rather than resetting it, so the caller chooses the starting value.
    for (auto* module : xvisitedModules())
        if (auto* list = module->XgetThirdPartyList())
            count += (juce::uint32) list->XgetNumConfigs();
}

void XSchematicPresetActions::Xregenerate3rdPartyControlNameChecker (XUniqueName& names)
{
    for (auto* module : xvisitedModules())
        if (auto* list = module->XgetThirdPartyList())
            for (auto* entry : list->XgetEntriesInOrder())
                names.XaddName (entry->name);
}

void XSchematicPresetActions::XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::int32& index,
                                                                   juce::uint16 deviceComponentID, const juce::String& deviceName)
{
    // index is passed to each module in turn, so numbering continues across modules.
    for (auto* module : xvisitedModules())
        module->XfillModule3rdPartyControlConfigList (list, index, deviceComponentID, deviceName);
}

void XSchematicPresetActions::XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                                    const juce::String& deviceName)
{
    for (auto* module : xvisitedModules())
        module->XfillModulePresetList (list, presetID, deviceName);
}

void XSchematicPresetActions::XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 componentID, juce::uint8 moduleType,
                                                 juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, juce::var& value)
{
    auto* module = xfindModule (componentID);
    if (module == nullptr)
        return;
    // For an ID past 199 no value is ever set.
    if (presetID > C_lastPresetID)
    {
        // Refused (and logged) by the module.
        module->xcreateEmptyPreset (presetID);
        return;
    }
    // A missing preset is created first, and the second lookup skips the value when creation did
    // not produce one.
    if (module->XgetBankPreset (presetID) == nullptr)
        module->xcreateEmptyPreset (presetID);
    if (auto* preset = module->XgetBankPreset (presetID))
        preset->XsetValue (moduleType, channel, aux, parameter, value);
}

bool XSchematicPresetActions::Xset3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, const juce::String& configName,
                                                     XUniqueName& names, juce::uint32& count)
{
    auto* module = xfindModule (componentID);
    // An unknown component ID returns false without touching names or count.
    return module != nullptr && module->Xset3rdPartyConfig ((juce::uint32) key, configName, names, count);
}

bool XSchematicPresetActions::Xremove3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, XUniqueName& names,
                                                        juce::uint32& count)
{
    // A nonzero ID removes the key from that one module. Zero removes it from every module and
    // returns true whatever each returns.
    if (componentID != 0)
    {
        auto* module = xfindModule (componentID);
        return module != nullptr && module->Xremove3rdPartyConfig (key, names, count);
    }
    for (auto* module : xvisitedModules())
        module->Xremove3rdPartyConfig (key, names, count);
    return true;
}
