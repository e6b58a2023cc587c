/*
 * Keeps the current-value preset in line with the module definition and moves values between it,
 * the bank presets and the global copy buffer. xreGenerateCurrentValueList makes one value for
 * each channel pass, aux and listed parameter, and can take each value from the device's existing
 * proxy. When the module's shape differs from the one it last recorded, it builds a new preset,
 * carries over the matching old records and removes keys that no longer exist from the bank
 * presets. Bank slots are made on demand by xcreateEmptyPreset and hold only IDs in the bank
 * range. Edits of single values tell the value-changed listeners and mark the parent as modified.
 */
#include "modules/XCompilableComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPProxyManager.h"
#include "foundation/XLogger.h"

// The module's current values kept in line with its definition, and the moves of values
// between the current values, the preset bank and the copy buffer.

namespace
{
    const char* const C_noDefinition = "XCompilableComponent::xreGenerateCurrentValueList: Module definition not found";
    const char* const C_noParameter = "XCompilableComponent::xreGenerateCurrentValueList: Not able to locate parameter Definition for ID:";

    // Bank IDs run from 0 to one below C_numBankPresets.
    bool xisValidBankID (int presetID)
    {
        return presetID >= 0 && presetID < XModulePreset::C_numBankPresets;
    }
}

void XCompilableComponent::xreGenerateCurrentValueList (bool reset, bool fromDevice, juce::uint64 deviceID)
{
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_noDefinition);
        return;
    }

    int channels = 0, auxes = 0, parameterCount = 0;
    XgetCurrentValueShape (channels, auxes, parameterCount);

    // Rebuilds when there are no values yet or the shape differs from the last one recorded; a
    // module whose channel count goes from 2 to 4 gets a new preset.
    const bool rebuild = currentValues == nullptr || channels != shapeChannels || auxes != shapeAuxes
                      || parameterCount != shapeParameters;
    std::unique_ptr<XModulePreset> fresh;
    if (rebuild)
    {
        fresh = xmakePreset (this);
        if (fresh == nullptr)
            return;
        fresh->XsetPresetID (XModulePreset::C_currentValuePresetID);
    }
    // Reset ignores the device's values and uses defaults, but a given device still makes the
    // values be written: fromDevice true, deviceID 7 and reset true give readFromDevice false and
    // writeFromDevice true.
    const bool readFromDevice = fromDevice && deviceID != 0 && ! reset;
    const bool writeFromDevice = fromDevice && deviceID != 0;
    // The address under which the device's parameters have their proxies.
    XDSPVelmarParameterID address;
    // The fields shared by all values; the per-value fields are filled inside the loop.
    address.moduleDefinitionName = module->name;
    address.dspType = XgetDSPDeviceType();
    address.devicePhysicalID = deviceID;
    address.modulePermID = componentID;

    auto message = [this] (const char* text, juce::uint8 channelByte, int parameter)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (text) + name + "(" + XgetModuleDefinitionName() + ")" + " Channel:"
                                       + juce::String ((int) channelByte) + " Parameter ID:" + juce::String (parameter));
    };

    const auto order = module->parameterOrder;
    // Passes run from 0 to channels inclusive, the last being the module pass, so 4 channels give
    // passes 0 to 4.
    for (int c = 0; c <= channels; ++c)
        for (int a = 0; a < auxes; ++a)
            for (const auto id : order)
            {
                auto* parameter = module->XgetParameterDefinition (id);
                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, juce::String (C_noParameter) + juce::String ((int) id));
                    continue;
                }
                juce::uint8 channelByte = 0;
                // Values that are not current values are skipped, as are passes and auxes for
                // which the duplicate policy makes no value; otherwise the policy gives the
                // channel byte.
                if (parameter->nonCurrentValueParam
                    || ! XgetPolicyChannel (parameter->duplicatePolicy, c, channels, a, channelByte))
                    continue;
                // The key packs the module type, channel byte, aux and parameter ID, and is the
                // same in the old preset, the new one and the bank presets.
                const auto key = XModuleValue::XpackKey (parameter->modType, channelByte, (juce::uint8) a, (juce::uint8) id);
                juce::var value (parameter->defaultValue);
                if (readFromDevice)
                {
                    // The value of the device's parameter proxy, when one exists; none is made.
                    address.processType = XdetermineOrvaneProcessType ((VelmarValueDataType) parameter->valueType);
                    address.description.moduleType = parameter->modType;
                    address.description.channel = channelByte;
                    address.description.aux = (juce::uint8) a;
                    address.description.param = (juce::uint8) id;
                    address.controlStringDirty = true;
                    // The proxy key is made again after the description changes, so the lookup
                    // uses this value's address.
                    address.XregenerateProxyKey();
                    // Without a proxy manager or an existing proxy, the value stays at the
                    // parameter's default.
                    if (auto* manager = XDSPProxyManager::C_Singleton.load())
                        if (auto proxy = manager->XgetExistingDSPProxyObject ((juce::int64) deviceID, &address))
                            value = proxy->XgetValue();
                }

                if (rebuild)
                {
                    // Takes the matching record out of the old preset, so an edited value survives
                    // the change of shape unless reset overwrites it.
                    auto kept = currentValues != nullptr ? currentValues->XtakeValue (key) : nullptr;
                    if (kept != nullptr)
                    {
                        if (reset)
                        {
                            kept->value = value;
                            kept->valueType = XModulePreset::XgetValueTypeOf (value);
                        }
                        // Ownership passes to the new preset only when it accepts the record;
                        // otherwise the unique pointer deletes it.
                        if (fresh->XaddValue (kept.get()))
                            kept.release();
                    }
                    else if (! fresh->XsetValue (key, value))
                    {
                        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::xreGenerateCurrentValueList: Error setting new parameter ID:"
                                                       + juce::String ((int) id));
                    }
                    continue;
                }

                // On an unchanged shape, missing values are created and existing ones are only
                // overwritten when reset or a device asks for it.
                if (currentValues->XfindValue (key) == nullptr && ! currentValues->XsetValue (key, value))
                {
                    message ("XCompilableComponent::xreGenerateCurrentValueList: Error creating current value :", channelByte, id);
                    continue;
                }
                if (reset && ! currentValues->XsetValue (key, value))
                {
                    message ("XCompilableComponent::xreGenerateCurrentValueList: Error resetting current value :", channelByte, id);
                    continue;
                }
                if (writeFromDevice && ! currentValues->XsetValue (key, value))
                    message ("XCompilableComponent::xreGenerateCurrentValueList: Error settinbg current value from proxy :", channelByte, id);
            }

    if (rebuild)
    {
        // The old preset goes, taking with it any records the new shape had no place for.
        currentValues = std::move (fresh);
        shapeChannels = channels;
        shapeAuxes = auxes;
        shapeParameters = parameterCount;
        // Bank presets drop keys that the new current values no longer have.
        xpruneBankPresets();
    }
}

void XCompilableComponent::xpruneBankPresets()
{
    for (auto& preset : presets)
    {
        if (preset == nullptr)
            continue;
        // Keys are gathered first and removed afterwards, so the value map is not changed while it
        // is walked.
        juce::Array<juce::int32> gone;
        for (const auto& entry : preset->XgetValues())
            if (currentValues->XfindValue (entry.first) == nullptr)
                gone.add (entry.first);
        for (auto key : gone)
            preset->XremoveValue (key);
    }
}

void XCompilableComponent::XresetNoPresetValueParamToModule (juce::uint8 channel)
{
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || currentValues == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_noDefinition);
    }
    else
    {
        for (const auto id : module->parameterOrder)
        {
            auto* parameter = module->XgetParameterDefinition (id);
            if (parameter == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, juce::String (C_noParameter) + juce::String ((int) id));
                continue;
            }
            // Only parameters without presets that have duplicate policy 2 or 5 go back to their
            // defaults, at aux 0 on the given channel.
            if (parameter->noPreset && (parameter->duplicatePolicy == 2 || parameter->duplicatePolicy == 5)
                && ! currentValues->XsetValue (parameter->modType, channel, 0, (juce::uint8) id, parameter->defaultValue))
                XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::xreGenerateCurrentValueList: Error setting parameter ID:"
                                               + juce::String ((int) id));
        }
    }
    // Listeners are told and the parent is marked as modified even when the definition or the
    // values are missing.
    XnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
}

bool XCompilableComponent::XsetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                             juce::uint8 parameter, const juce::var& value)
{
    if (currentValues == nullptr)
        return false;
    const auto key = XModuleValue::XpackKey (moduleType, channel, aux, parameter);
    if (! currentValues->XsetValue (key, value))
        return false;
    XnotifyCurrentValueUpdated ((juce::uint32) key, false);
    XpropagateParentModifiedState (true);
    return true;
}

bool XCompilableComponent::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    auto* module = XgetDSPModuleDefinition();
    // A module without presets has nothing to store, which counts as success.
    if (module == nullptr || module->noPreset)
        return true;
    if (currentValues == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetCurrentValueToPreset: Current value does not exists!");
        return false;
    }
    if (auto* preset = XgetBankPreset (presetID))
    {
        // The bank preset takes a copy of the current values.
        preset->XcopyPreset (currentValues.get());
        return true;
    }
    // The slot is made first; an ID outside the bank range makes no slot, so the lookup after it
    // fails and an error is logged.
    xcreateEmptyPreset (presetID);
    if (auto* preset = XgetBankPreset (presetID))
    {
        preset->XcopyPreset (currentValues.get());
        return true;
    }
    XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetCurrentValueToPreset: Error copying Preset ID:" + juce::String ((int) presetID));
    return false;
}

bool XCompilableComponent::XsetCurrentValueToPreset (juce::uint16 presetID, juce::uint32 key)
{
    juce::var value;
    if (currentValues == nullptr || ! currentValues->XgetValue ((juce::int32) key, value))
        return false;
    if (XgetBankPreset (presetID) == nullptr)
        xcreateEmptyPreset (presetID);
    auto* preset = XgetBankPreset (presetID);
    if (preset == nullptr)
        return false;
    // The result of the set is not checked; the call reports success once the slot exists.
    preset->XsetValue ((juce::int32) key, value);
    return true;
}

bool XCompilableComponent::XcopyPreset (juce::uint16 sourceID, juce::uint16 targetID)
{
    const bool inRange = xisValidBankID (sourceID) && xisValidBankID (targetID);
    auto* source = inRange ? XgetBankPreset (sourceID) : nullptr;
    // Only a bank source that holds values is copied, and the target slot is created when it is
    // missing.
    if (source != nullptr && source->XgetNumValues() > 0)
    {
        if (XgetBankPreset (targetID) == nullptr)
            xcreateEmptyPreset (targetID);
        auto* target = XgetBankPreset (targetID);
        if (target == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent::XcopyPreset: Error copying Preset to ID:" + juce::String ((int) targetID));
            return false;
        }
        // Copying a preset onto itself changes nothing.
        if (target != source)
            target->XcopyPreset (source);
        return true;
    }
    // An empty, missing or out-of-range source clears the target slot: copying empty slot 5 to 9
    // deletes preset 9.
    if (! xisValidBankID (targetID))
        return false;
    presets[targetID].reset();
    return true;
}

void XCompilableComponent::XfillModulePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                                  const juce::String& deviceName)
{
    auto* module = XgetDSPModuleDefinition();
    auto* preset = XgetBankPreset (presetID);
    if (module == nullptr || preset == nullptr)
        return;

    // Orders records by device name, module name, listed channel, listed aux, then parameter ID.
    auto compare = [] (const XModuleValue& a, const XModuleValue& b)
    {
        if (const int c = a.deviceName.compare (b.deviceName)) return c;
        if (const int c = a.moduleName.compare (b.moduleName)) return c;
        if (a.listedChannel != b.listedChannel) return a.listedChannel < b.listedChannel ? -1 : 1;
        if (a.listedAux != b.listedAux) return a.listedAux < b.listedAux ? -1 : 1;
        if (a.description.param != b.description.param) return a.description.param < b.description.param ? -1 : 1;
        return 0;
    };

    for (const auto& entry : preset->XgetValues())
    {
        auto* record = entry.second.get();
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (module->XgetParameterDefinition (record->description.param));
        if (parameter == nullptr)
            continue;

        // Names are renewed on every fill; the listed fields and display text are set only the
        // first time.
        record->deviceName = deviceName;
        record->moduleName = name;
        record->parameterName = parameter->name;
        if (! record->listed)
        {
            record->listed = true;
            record->listedChannel = record->description.channel;
            // A module that does not use aux lists -1 for every record.
            record->listedAux = module->isUseAux ? (int) record->description.aux : -1;
            record->displayText = parameter->XconvertRawValueToDisplayString (XModulePreset::XgetIntegerValue (record->value))
                                + parameter->unit;
        }
        // Records of module type 1 or of parameters without presets are named but left out of the
        // list.
        if (parameter->modType == 1 || parameter->noPreset)
            continue;

        // After the last entry that does not compare greater.
        int low = 0, high = list.size();
        // Finds the first entry that compares greater, so records that compare equal keep their
        // insertion order; for entries comparing equal, equal, greater, the record goes in at
        // index 2.
        while (low < high)
        {
            const int middle = (low + high) / 2;
            if (compare (*list.getUnchecked (middle), *record) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        list.insert (low, record);
    }
}

bool XCompilableComponent::XsetCurrentValueToParamCopyBuffer()
{
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || currentValues == nullptr)
        return false;
    auto& buffer = C_globalModuleParamCopyBuffer;
    // The copy buffer is shared by all modules: it is cleared, then stamped with this definition's
    // name and counts before the values are copied.
    buffer.XclearBuffer();
    buffer.moduleDefinitionName = module->name;
    buffer.inputCount = numInputGroups;
    buffer.outputCount = numOutputGroups;
    buffer.bandCount = numFrequencyBands;
    buffer.XcopyPreset (currentValues.get());
    return true;
}

void XCompilableComponent::XgetModuleParameterRange (juce::uint8 parameter, double& firstLimit, double& secondLimit,
                                                     int& firstRawLimit, int& secondRawLimit, juce::String& unit)
{
    if (auto* module = XgetDSPModuleDefinition())
    {
        module->XgetModuleParameterRange (parameter, firstLimit, secondLimit, firstRawLimit, secondRawLimit, unit);
        return;
    }
    // Without a definition the range and the unit come back empty.
    firstLimit = secondLimit = 0.0;
    firstRawLimit = secondRawLimit = 0;
    unit.clear();
}

void XCompilableComponent::xcreateEmptyPreset (juce::uint16 presetID)
{
    if (! xisValidBankID (presetID))
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:" + juce::String ((int) presetID));
        return;
    }
    // An existing preset in the slot is dropped first, so a failed creation leaves the slot empty.
    presets[presetID].reset();
    auto preset = xmakePreset (this);
    if (preset == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::xcreateEmptyPreset: Error creating Preset ID:" + juce::String ((int) presetID));
        return;
    }
    preset->XsetPresetID (presetID);
    presets[presetID] = std::move (preset);
}

void XCompilableComponent::XremoveBankPreset (juce::uint16 presetID)
{
    if (xisValidBankID (presetID))
        presets[presetID].reset();
}
