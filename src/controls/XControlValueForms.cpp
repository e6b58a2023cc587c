#include "controls/XControlValueForms.h"
#include "controls/XControlBaseComponent.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XGenericValueTable.h"
#include "foundation/XUtility.h"
#include <cmath>

namespace xcontrolvalueforms
{
    // The scale of a 3rd-party or generic value: DSP_DECIMAL counts from 1 to 4, else none.
    double xdecimalScale (juce::int32 decimals)
    {
        return decimals >= 1 && decimals <= 4 ? XControlScaling::XpowerOfTen (decimals) : 1.0;
    }

    constexpr juce::int32 C_3rdPartyBinding = XCTLControlLimits::C_3rdPartyBinding;
    constexpr juce::int32 C_genericBinding = XCTLControlLimits::C_genericBinding;
}

using namespace xcontrolvalueforms;

XControlValueForms::XControlValueForms (juce::int32& rawValue, juce::var& deviceValue, double& number, double& roundedNumber,
                                        juce::String& text, const juce::int32& kind, XParameterDefinition* const& definition,
                                        XDSP3rdPartyParameterID* const& command, XDSPGenericParameterID* const& generic,
                                        const bool& unitShown, const juce::int32& maximum, const juce::int32& minimum,
                                        const juce::int32& step, const bool& dynamicNames, const juce::StringArray& displayNames)
    : displayRawValue (rawValue), dspValue (deviceValue), displayDouble (number), roundedDisplayDouble (roundedNumber),
      displayString (text), bindingKind (kind), parameterDefinition (definition), thirdPartyParameter (command),
      genericParameter (generic), showUnit (unitShown), maxValue (maximum), minValue (minimum), stepValue (step),
      hasDynamicNames (dynamicNames), dynamicDisplayNames (displayNames)
{
}

juce::int32 XControlValueForms::XgetEffectiveMax() const
{
    return parameterDefinition != nullptr ? juce::jmin (maxValue, (juce::int32) parameterDefinition->dataMax) : maxValue;
}

juce::int32 XControlValueForms::XgetEffectiveMin() const
{
    return parameterDefinition != nullptr ? juce::jmax (minValue, (juce::int32) parameterDefinition->dataMin) : minValue;
}

juce::int32 XControlValueForms::XgetEffectiveStep() const
{
    if (parameterDefinition == nullptr)
        return stepValue;
    if (stepValue == XControlBaseComponent::C_unsetStep)
        return parameterDefinition->dataStep;
    return juce::jmax (stepValue, (juce::int32) parameterDefinition->dataStep);
}

void XControlValueForms::xstoreDefinitionValue (juce::int32 displayRaw, const juce::var& deviceValue)
{
    // Text and binary parameters show their value itself, as the write path stores it; their
    // integer form is 0.
    const auto type = parameterDefinition->valueType;
    if ((type == VELMAR_VALUE_STRING && deviceValue.isString()) || (type == VELMAR_VALUE_BINARY && deviceValue.isBinaryData()))
    {
        xstoreTextOrBinaryValue (deviceValue, parameterDefinition->unit);
        return;
    }
    dspValue = deviceValue;
    displayRawValue = displayRaw;
    displayDouble = displayRaw / XControlScaling::XpowerOfTen (parameterDefinition->precision);
    roundedDisplayDouble = XControlScaling::XroundToDecimals (displayDouble, parameterDefinition->displayDecimals);
    displayString = parameterDefinition->XconvertRawValueToDisplayString (displayRaw);
    if (showUnit)
        displayString << parameterDefinition->unit;
}

juce::int32 XControlValueForms::xdeviceRawFrom3rdPartyDisplay (juce::int64 displayRaw) const
{
    return XControlScaling::XlinearMap (displayRaw, minValue, maxValue, thirdPartyParameter->dspMin, thirdPartyParameter->dspMax);
}

juce::int32 XControlValueForms::xdeviceRawFromGenericDisplay (juce::int64 displayRaw) const
{
    int deviceRaw = 0;
    if (genericParameter->valueTable != nullptr && displayRaw == (juce::int32) displayRaw
        && genericParameter->valueTable->XgetDSPValueFromUIValue ((int) displayRaw, deviceRaw))
        return deviceRaw;
    return XControlScaling::XlinearMap (displayRaw, minValue, maxValue, genericParameter->dspMin, genericParameter->dspMax);
}

juce::int32 XControlValueForms::xdisplayRawFrom3rdPartyDevice (juce::int64 deviceRaw) const
{
    return XControlScaling::XlinearMap (deviceRaw, thirdPartyParameter->dspMin, thirdPartyParameter->dspMax, minValue, maxValue);
}

juce::int32 XControlValueForms::xdisplayRawFromGenericDevice (juce::int64 deviceRaw) const
{
    int displayRaw = 0;
    if (genericParameter->valueTable != nullptr && deviceRaw == (juce::int32) deviceRaw
        && genericParameter->valueTable->XgetUIValueFromDSPValue ((int) deviceRaw, displayRaw))
        return displayRaw;
    return XControlScaling::XlinearMap (deviceRaw, genericParameter->dspMin, genericParameter->dspMax, minValue, maxValue);
}

void XControlValueForms::xstore3rdPartyValue (juce::int32 displayRaw)
{
    displayRawValue = displayRaw;
    dspValue = xdeviceRawFrom3rdPartyDisplay (displayRaw);
    roundedDisplayDouble = displayDouble = displayRaw / xdecimalScale (thirdPartyParameter->numOfDecimal);
    displayString = thirdPartyParameter->XconvertUIRawToUIString (displayRaw);
    if (showUnit)
        displayString << thirdPartyParameter->dspUnit;
}

void XControlValueForms::xstoreGenericValue (juce::int32 displayRaw)
{
    displayRawValue = displayRaw;
    dspValue = xdeviceRawFromGenericDisplay (displayRaw);
    roundedDisplayDouble = displayDouble = displayRaw / xdecimalScale (genericParameter->numOfDecimal);
    displayString = genericParameter->XconvertUIRawToUIString (displayRaw);
    if (showUnit)
        displayString << genericParameter->dspUnit;
}

void XControlValueForms::xrecomputeFromDeviceValue()
{
    if (parameterDefinition != nullptr)
    {
        xstoreDefinitionValue (XControlScaling::XvarToInt32 (dspValue), juce::var (dspValue));
    }
    else if (bindingKind == C_genericBinding && genericParameter != nullptr)
    {
        const juce::var kept (dspValue);
        xstoreGenericValue (xdisplayRawFromGenericDevice (XControlScaling::XvarToInt32 (kept)));
        dspValue = kept;
    }
    else if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        const juce::var kept (dspValue);
        xstore3rdPartyValue (xdisplayRawFrom3rdPartyDevice (XControlScaling::XvarToInt32 (kept)));
        dspValue = kept;
    }
}

void XControlValueForms::xstoreTextOrBinaryValue (const juce::var& value, const juce::String& unit)
{
    displayRawValue = 0;
    dspValue = value;
    roundedDisplayDouble = displayDouble = 0.0;
    if (const auto* data = value.getBinaryData())
        displayString = XUtility::XconvertMemoryBlockToDisplayString (*data);
    else
    {
        displayString = value.toString();
        if (showUnit)
            displayString << unit;
    }
}

void XControlValueForms::xstoreDeviceValue (const juce::var& value)
{
    if (parameterDefinition != nullptr)
        xstoreDefinitionValue (XControlScaling::XvarToInt32 (value), value);
    else if (bindingKind == C_genericBinding && genericParameter != nullptr)
    {
        xstoreGenericValue (xdisplayRawFromGenericDevice (XControlScaling::XvarToInt32 (value)));
        dspValue = value;
    }
    else if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        xstore3rdPartyValue (xdisplayRawFrom3rdPartyDevice (XControlScaling::XvarToInt32 (value)));
        dspValue = value;
    }
}

juce::String XControlValueForms::XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) const
{
    if (parameterDefinition != nullptr)
    {
        if (hasDynamicNames && dspRaw >= 0 && dspRaw < dynamicDisplayNames.size()
            && dynamicDisplayNames[dspRaw].isNotEmpty())
            return dynamicDisplayNames[dspRaw];
        return parameterDefinition->XconvertRawValueToDisplayString (dspRaw) + parameterDefinition->unit;
    }
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return genericParameter->XconvertDSPRawToUIString (maxValue, minValue, dspRaw);
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        const auto raw = xdisplayRawFrom3rdPartyDevice (dspRaw);
        const auto decimals = thirdPartyParameter->numOfDecimal;
        if (thirdPartyParameter->valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT && decimals >= 1 && decimals <= 3)
            return juce::String (raw / XControlScaling::XpowerOfTen (decimals), decimals);
        return juce::String (raw);
    }
    return {};
}

juce::String XControlValueForms::XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw) const
{
    if (parameterDefinition != nullptr)
        return XgetDSPDisplayStringFromDSPValue (displayRaw);
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        return thirdPartyParameter->XconvertUIRawToUIString (displayRaw);
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return genericParameter->XconvertUIRawToUIString (displayRaw);
    return {};
}

juce::var& XControlValueForms::XconvertDisplayDoubleToDSPRawValue (double displayNumber)
{
    // Not a number: no value to take.
    if (std::isnan (displayNumber))
        return dspValue;
    if (parameterDefinition != nullptr)
    {
        const auto raw = XControlScaling::XroundToInt32 (displayNumber * XControlScaling::XpowerOfTen (parameterDefinition->precision));
        if (raw >= XgetEffectiveMin() && raw <= XgetEffectiveMax())
            dspValue = raw;
    }
    else if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        const auto raw = XControlScaling::XroundToInt32 (displayNumber * xdecimalScale (thirdPartyParameter->numOfDecimal));
        dspValue = xdeviceRawFrom3rdPartyDisplay (raw);
    }
    else if (bindingKind == C_genericBinding && genericParameter != nullptr)
    {
        const auto raw = XControlScaling::XroundToInt32 (displayNumber * xdecimalScale (genericParameter->numOfDecimal));
        dspValue = xdeviceRawFromGenericDisplay (raw);
    }
    return dspValue;
}

juce::int32 XControlValueForms::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber) const
{
    if (std::isnan (displayNumber))
        return displayRawValue;
    if (parameterDefinition != nullptr)
        return XControlScaling::XroundToInt32 (displayNumber * XControlScaling::XpowerOfTen (parameterDefinition->precision));
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        return XControlScaling::XroundToInt32 (displayNumber * xdecimalScale (thirdPartyParameter->numOfDecimal));
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return genericParameter->XconvertUIDoubleToUIRaw (displayNumber);
    return displayRawValue;
}

juce::int32 XControlValueForms::XconvertDisplayDoubleToDisplayRawValue (double displayNumber) const
{
    // Not a kind's override: the kind has already brought the number to this scale.
    const auto raw = XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (displayNumber);
    if (parameterDefinition != nullptr)
        return raw >= XgetEffectiveMin() && raw <= XgetEffectiveMax() ? raw : displayRawValue;
    if ((bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        || (bindingKind == C_genericBinding && genericParameter != nullptr))
        return raw >= minValue && raw <= maxValue ? raw : displayRawValue;
    return displayRawValue;
}

double XControlValueForms::XconvertDisplayRawValueToDisplayDouble (int displayRaw) const
{
    if (parameterDefinition != nullptr)
        return XControlScaling::XroundToDecimals (displayRaw / XControlScaling::XpowerOfTen (parameterDefinition->precision),
                                                  parameterDefinition->displayDecimals);
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        return displayRaw / xdecimalScale (thirdPartyParameter->numOfDecimal);
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return displayRaw / xdecimalScale (genericParameter->numOfDecimal);
    return 0.0;
}
