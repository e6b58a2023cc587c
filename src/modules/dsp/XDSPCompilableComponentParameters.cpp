/*
 * Writes the module's parameters into the device images through the family, always by way of
 * xwalkParameters, so every image sees the same order. XwriteNetlistParam writes current values,
 * or defaults, into the netlist's parameter section, counting parameters and meters against the
 * family's limits, and then writes the module entry. XwritePresetData writes a bank preset's
 * values and leaves the family to decide what happens to values the preset lacks.
 * Xwrite3rdPartyControlConfigData writes one record per configured control into either of the two
 * config types.
 */
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/family/XDSPFamily.h"
#include "ids/XDSPVelmarNetlist.h"
#include "ids/XDSPVelmarPreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "foundation/XLogger.h"
#include <cmath>

// The module's parameter values in the device images: the netlist's parameter section, the
// stored presets and the 3rd-party control configuration records.

namespace
{
    bool xisMeterType (juce::uint8 moduleType)
    {
        // Module types 1, 5 and 9 count toward the meter limit.
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }

    // 10 to the power of the precision, raised to a whole number and held within 32 bits.
    juce::uint32 xscaleOf (juce::uint16 precision)
    {
        // Precision 2 gives 100; precision 10 gives 10^10, which is above 32 bits, so the result
        // becomes 0xFFFFFFFF.
        if (precision == 0)
            return 1;
        const double scale = std::ceil (std::pow (10.0, (double) precision));
        return scale >= 4294967295.0 ? 0xFFFFFFFFu : (juce::uint32) scale;
    }
}

bool XDSPCompilableComponent::xwalkParameters (const std::function<bool (XDSPParameterDefinition&, juce::uint8, juce::uint8, int)>& visit,
                                               const char* missingDefinitionText)
{
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr)
        return false;

    // With no output groups the aux count follows the band count, with a minimum of 1: 0 outputs
    // and 4 bands give 4 auxes, and 0 bands give 1.
    const int channels = XgetFamily().XgetParameterChannels (*this);
    const int auxes = numOutputGroups > 0 ? (int) numOutputGroups : juce::jmax (1, (int) numFrequencyBands);

    const auto order = module->parameterOrder;
    // Passes run from 0 to channels inclusive, the last being the module pass, so visit can be
    // called up to (channels + 1) x auxes x parameters times.
    for (int pass = 0; pass <= channels; ++pass)
        for (int aux = 0; aux < auxes; ++aux)
            for (const auto id : order)
            {
                auto* definitionOfID = module->XgetParameterDefinition (id);
                // A missing definition is logged and skipped, and the walk goes on.
                if (definitionOfID == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, juce::String (missingDefinitionText) + juce::String ((int) id));
                    continue;
                }
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (definitionOfID);
                juce::uint8 channelByte = 0;
                // The policy decides whether this pass and aux carry the parameter, and sets the
                // channel byte it is written under.
                if (parameter == nullptr || ! XgetPolicyChannel (parameter->duplicatePolicy, pass, channels, aux, channelByte))
                    continue;
                if (! visit (*parameter, channelByte, (juce::uint8) aux, pass))
                    return false;
            }
    return true;
}

bool XDSPCompilableComponent::XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPVelmarNetlist* netlist)
{
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed");
        return false;
    }
    const auto& family = XgetFamily();
    const auto limits = family.XgetNetlistLimits();
    const bool writable = family.XwritesParametersInto (*netlist);

    const bool written = xwalkParameters ([&] (XDSPParameterDefinition& parameter, juce::uint8 channelByte, juce::uint8 aux, int pass)
    {
        // Skipped parameters do not count toward the limit; mic-pre and logic-out parameters are
        // written only for passes below the hardware channel counts.
        if (parameter.nonCurrentValueParam || (parameter.micPreParam && pass >= (int) hardwareMicPreChannels)
            || (parameter.hwLogicOutParam && pass >= (int) hardwareLogicOutChannels))
            return true;
        // The counters come in by reference and add up over every module written; the count before
        // incrementing is tested, so the walk fails once that count is above the limit.
        if (parameterCount++ > limits.parameters)
            return false;

        const auto parameterID = (juce::uint8) parameter.definitionID;
        // The definition's default stands when there are no current values.
        juce::var value (parameter.defaultValue);
        if (currentValues != nullptr)
            currentValues->XgetValue (parameter.modType, channelByte, aux, parameterID, value);
        // This is tested per parameter, so a netlist the family will not write into fails only for
        // a module that has at least one parameter to write.
        if (! writable)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to");
            return false;
        }
        if (! family.XwriteNetlistParameter (*netlist, { componentID, module->name, parameter, channelByte, aux }, value))
            return false;

        // Only meter types are counted, and only after their value has been written.
        if (xisMeterType (parameter.modType) && meterCount++ > limits.meters)
            return false;
        return true;
    }, "XDSPCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:");
    if (! written)
        return false;

    // The entry takes dynamicModuleNumber as it stands, which is 0 unless it was set after
    // initialisation.
    const bool stored = family.XwriteNetlistModuleEntry (*netlist, componentID, dynamicModuleNumber, module->name);
    if (! stored)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed");
        return false;
    }
    return true;
}

bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPVelmarPreset* presetImage)
{
    // A preset absent from the bank gives null, and every value is then passed on as missing.
    auto* stored = XgetBankPreset (presetNumber);
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || presetImage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed");
        return false;
    }
    const auto& family = XgetFamily();

    return xwalkParameters ([&] (XDSPParameterDefinition& parameter, juce::uint8 channelByte, juce::uint8 aux, int)
    {
        // The pass index is unused here; preset records follow the same walk order as the netlist.
        if (parameter.nonCurrentValueParam || parameter.noPreset)
            return true;
        const auto parameterID = (juce::uint8) parameter.definitionID;
        juce::var value;
        // A pointer is passed only when the bank preset held the value; otherwise null is passed,
        // for the family to handle.
        const bool held = stored != nullptr && stored->XgetValue (parameter.modType, channelByte, aux, parameterID, value);
        return family.XwritePresetValue (*presetImage, presetNumber, { componentID, module->name, parameter, channelByte, aux },
                                         held ? &value : nullptr);
    }, "XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:");
}

bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPVelmar3rdPartyControlConfig* config)
{
    // With no configured controls this succeeds before the definition and config are checked, so a
    // null config passes in that case.
    if (thirdPartyList == nullptr || thirdPartyList->XgetNumConfigs() == 0)
        return true;
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || config == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. 3rd party control config build failed");
        return false;
    }
    auto* kalimbre = dynamic_cast<XDSPKalimbre3rdPartyControlConfig*> (config);
    auto* orvane = dynamic_cast<XDSPOrvane3rdPartyControlConfig*> (config);

    for (auto* entry : thirdPartyList->XgetEntriesInOrder())
    {
        const auto& d = entry->description;
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (module->XgetParameterDefinition (d.param));
        if (parameter == nullptr)
            return false;
        // Flag bits are 1 for toggle, 2 for increment, thirdType times 4, and 16 when modType is
        // not 1; a toggle with thirdType 1 and modType 1 gives 5.
        const auto flags = (juce::uint8) ((parameter->thirdToggle ? 1 : 0) + 2 * (parameter->thirdInc ? 1 : 0)
                                          + 4 * parameter->thirdType + (parameter->modType != 1 ? 16 : 0));
        const auto decimals = (juce::uint8) parameter->displayDecimals;
        const auto scale = xscaleOf (parameter->precision);
        bool written = false;
        // A config of neither kind leaves written false, so the first entry fails the call.
        if (kalimbre != nullptr)
            written = kalimbre->XwriteKalimbreNextConfigValue (entry->name, flags, parameter->thirdStringType, decimals, scale,
                                                               parameter->dataMin, parameter->dataMax, componentID,
                                                               d.channel, d.aux, d.param);
        else if (orvane != nullptr)
        {
            // Orvane records name their target by a protocol string, marked binary unless the
            // value type is integer; Kalimbre records pass the component, channel, aux and ID
            // instead.
            const auto type = parameter->valueType != VELMAR_VALUE_INTEGER ? ORVANE_PROCESS_DSP_BINARY : ORVANE_PROCESS_DSP;
            const auto target = XDSPVelmarParameterID::XgenerateProtocolTargetString (type, module->name, componentID,
                                                                                      parameter->modType, d.channel, d.aux, d.param);
            written = orvane->XwriteOrvaneNextConfigValue (entry->name, flags, parameter->thirdStringType, decimals, scale,
                                                           parameter->dataMin, parameter->dataMax, target);
        }
        // Entries are written in list order, and the first failure stops the rest.
        if (! written)
            return false;
    }
    return true;
}
