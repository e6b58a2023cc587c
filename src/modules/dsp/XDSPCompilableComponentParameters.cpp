#include "modules/dsp/XDSPCompilableComponent.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPOrvanePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "foundation/XLogger.h"
#include <cmath>

// The module's parameter values in the device images: the netlist's parameter section, the
// stored presets and the 3rd-party control configuration records.

namespace
{
    bool xisMeterType (juce::uint8 moduleType)
    {
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }

    // The newer family's address of one parameter of the module, its target string renewed.
    class XTargetAddress
    {
    public:
        XTargetAddress (juce::uint16 componentID, const juce::String& definitionName)
        {
            address.dspType = VELMAR_DSP_TYPE_ORVANE;
            address.modulePermID = componentID;
            address.moduleDefinitionName = definitionName;
        }

        const juce::String& target (XOrvaneProcessType type, juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                    juce::uint8 parameter)
        {
            address.processType = type;
            address.description.moduleType = moduleType;
            address.description.channel = channel;
            address.description.aux = aux;
            address.description.param = parameter;
            address.controlStringDirty = true;
            address.XregenerateProxyKey();
            return address.controlString;
        }

    private:
        XDSPVelmarParameterID address;
    };

    // 10 to the power of the precision, raised to a whole number and held within 32 bits.
    juce::uint32 xscaleOf (juce::uint16 precision)
    {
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

    int channels = 0;
    if (dspType == VELMAR_DSP_TYPE_ORVANE)
        channels = juce::jmax (1, (int) numInputGroups);
    else if (dspType == VELMAR_DSP_TYPE_KALIMBRE)
    {
        const auto physicalIn = XgetPhysicalInputConnection();
        const auto physicalOut = XgetPhysicalOutputConnection();
        if (physicalIn > 0 && physicalIn != numInputs)
            channels = physicalIn;
        else if (physicalOut > 0 && physicalOut != numOutputs)
            channels = physicalOut;
        else
            channels = juce::jmax (1, (int) numInputGroups);
    }
    const int auxes = numOutputGroups > 0 ? (int) numOutputGroups : juce::jmax (1, (int) numFrequencyBands);

    const auto order = module->parameterOrder;
    for (int pass = 0; pass <= channels; ++pass)
        for (int aux = 0; aux < auxes; ++aux)
            for (const auto id : order)
            {
                auto* definitionOfID = module->XgetParameterDefinition (id);
                if (definitionOfID == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, juce::String (missingDefinitionText) + juce::String ((int) id));
                    continue;
                }
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (definitionOfID);
                juce::uint8 channelByte = 0;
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
    const bool newer = dspType == VELMAR_DSP_TYPE_ORVANE;
    const juce::uint32 parameterLimit = newer ? 0x4000 : 0xFFE;
    const juce::uint32 meterLimit = newer ? 0x800 : 0x400;
    auto* kalimbre = dspType == VELMAR_DSP_TYPE_KALIMBRE ? dynamic_cast<XDSPKalimbreNetlist*> (netlist) : nullptr;
    auto* orvane = newer ? dynamic_cast<XDSPOrvaneNetlist*> (netlist) : nullptr;
    XTargetAddress address (componentID, module->name);

    const bool written = xwalkParameters ([&] (XDSPParameterDefinition& parameter, juce::uint8 channelByte, juce::uint8 aux, int pass)
    {
        if (parameter.nonCurrentValueParam || (parameter.micPreParam && pass >= (int) hardwareMicPreChannels)
            || (parameter.hwLogicOutParam && pass >= (int) hardwareLogicOutChannels))
            return true;
        if (parameterCount++ > parameterLimit)
            return false;

        const auto parameterID = (juce::uint8) parameter.definitionID;
        juce::var value (parameter.defaultValue);
        if (currentValues != nullptr)
            currentValues->XgetValue (parameter.modType, channelByte, aux, parameterID, value);
        const auto integer = XModulePreset::XgetIntegerValue (value);

        if (kalimbre != nullptr)
        {
            if (! kalimbre->XwriteParameterSlot (componentID, parameter.modType, channelByte, aux, parameterID, integer))
                return false;
        }
        else if (orvane != nullptr)
        {
            bool ok = false;
            if (parameter.valueType == VELMAR_VALUE_INTEGER)
                ok = orvane->XwriteParameterTarget (address.target (ORVANE_PROCESS_DSP, parameter.modType, channelByte, aux, parameterID), integer);
            else
            {
                auto text = XModulePreset::XvalueToText (value, parameter.valueType);
                if (text.isEmpty())
                    text = C_spaceString;
                const auto type = parameter.valueType == VELMAR_VALUE_BINARY ? ORVANE_PROCESS_DSP_BINARY : ORVANE_PROCESS_DSP;
                ok = orvane->XwriteParameterTarget (address.target (type, parameter.modType, channelByte, aux, parameterID), text);
            }
            if (! ok)
                return false;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to");
            return false;
        }

        if (xisMeterType (parameter.modType) && meterCount++ > meterLimit)
            return false;
        return true;
    }, "XDSPCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:");
    if (! written)
        return false;

    const bool stored = kalimbre != nullptr ? kalimbre->XwriteModuleEntry (componentID, dynamicModuleNumber, module->name)
                                            : netlist->XwriteModuleIDs (componentID, dynamicModuleNumber);
    if (! stored)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed");
        return false;
    }
    return true;
}

bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPVelmarPreset* presetImage)
{
    auto* stored = XgetBankPreset (presetNumber);
    auto* module = XgetDSPModuleDefinition();
    if (module == nullptr || presetImage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed");
        return false;
    }
    auto* kalimbre = dspType == VELMAR_DSP_TYPE_KALIMBRE ? dynamic_cast<XDSPKalimbrePreset*> (presetImage) : nullptr;
    auto* orvane = dspType == VELMAR_DSP_TYPE_ORVANE ? dynamic_cast<XDSPOrvanePreset*> (presetImage) : nullptr;
    XTargetAddress address (componentID, module->name);

    return xwalkParameters ([&] (XDSPParameterDefinition& parameter, juce::uint8 channelByte, juce::uint8 aux, int)
    {
        if (parameter.nonCurrentValueParam || parameter.noPreset)
            return true;
        const auto parameterID = (juce::uint8) parameter.definitionID;
        juce::var value;
        if (stored != nullptr && stored->XgetValue (parameter.modType, channelByte, aux, parameterID, value))
        {
            const auto integer = XModulePreset::XgetIntegerValue (value);
            if (kalimbre != nullptr)
                return kalimbre->XwriteNextPresetValue (presetNumber, integer);
            if (orvane != nullptr)
                return orvane->XwriteNextPresetValue (presetNumber, address.target (ORVANE_PROCESS_DSP, parameter.modType, channelByte,
                                                                                    aux, parameterID), integer);
            return true;
        }
        return kalimbre == nullptr || kalimbre->XwriteNextDisabledPresetValue (presetNumber);
    }, "XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:");
}

bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPVelmar3rdPartyControlConfig* config)
{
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
        const auto flags = (juce::uint8) ((parameter->thirdToggle ? 1 : 0) + 2 * (parameter->thirdInc ? 1 : 0)
                                          + 4 * parameter->thirdType + (parameter->modType != 1 ? 16 : 0));
        const auto decimals = (juce::uint8) parameter->displayDecimals;
        const auto scale = xscaleOf (parameter->precision);
        bool written = false;
        if (kalimbre != nullptr)
            written = kalimbre->XwriteKalimbreNextConfigValue (entry->name, flags, parameter->thirdStringType, decimals, scale,
                                                               parameter->dataMin, parameter->dataMax, componentID,
                                                               d.channel, d.aux, d.param);
        else if (orvane != nullptr)
        {
            const auto type = parameter->valueType != VELMAR_VALUE_INTEGER ? ORVANE_PROCESS_DSP_BINARY : ORVANE_PROCESS_DSP;
            const auto target = XDSPVelmarParameterID::XgenerateProtocolTargetString (type, module->name, componentID,
                                                                                      parameter->modType, d.channel, d.aux, d.param);
            written = orvane->XwriteOrvaneNextConfigValue (entry->name, flags, parameter->thirdStringType, decimals, scale,
                                                           parameter->dataMin, parameter->dataMax, target);
        }
        if (! written)
            return false;
    }
    return true;
}
