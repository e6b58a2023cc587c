#include "controls/XControlValueForms.h"
#include <cmath>

XControlValueForms::XControlValueForms (juce::int32& rawValue, juce::var& deviceValue, double& number, double& roundedNumber,
                                        juce::String& text, const std::unique_ptr<XControlBinding>& controlBinding,
                                        const bool& unitShown, const juce::int32& maximum, const juce::int32& minimum,
                                        const juce::int32& step, const bool& dynamicNames, const juce::StringArray& displayNames)
    : displayRawValue (rawValue), dspValue (deviceValue), displayDouble (number), roundedDisplayDouble (roundedNumber),
      displayString (text), binding (controlBinding), showUnit (unitShown), maxValue (maximum), minValue (minimum),
      stepValue (step), hasDynamicNames (dynamicNames), dynamicDisplayNames (displayNames)
{
}

XControlBindingLimits XControlValueForms::XgetLimits() const
{
    return { maxValue, minValue, stepValue, showUnit, hasDynamicNames ? &dynamicDisplayNames : nullptr };
}

juce::int32 XControlValueForms::XgetEffectiveMax() const
{
    return binding->XgetEffectiveMax (XgetLimits());
}

juce::int32 XControlValueForms::XgetEffectiveMin() const
{
    return binding->XgetEffectiveMin (XgetLimits());
}

juce::int32 XControlValueForms::XgetEffectiveStep() const
{
    return binding->XgetEffectiveStep (XgetLimits());
}

void XControlValueForms::xstoreValue (const XControlBindingValue& value)
{
    displayRawValue = value.displayRaw;
    dspValue = value.device;
    displayDouble = value.number;
    roundedDisplayDouble = value.roundedNumber;
    displayString = value.text;
}

bool XControlValueForms::xstoreDisplayRawValue (juce::int32 displayRaw)
{
    XControlBindingValue value;
    if (! binding->XvalueFromDisplayRaw (displayRaw, XgetLimits(), value))
        return false;
    xstoreValue (value);
    return true;
}

void XControlValueForms::xstoreTextOrBinaryValue (const juce::var& value, const juce::String& unit)
{
    xstoreValue (XControlBinding::XtextOrBinaryValue (value, unit, showUnit));
}

void XControlValueForms::xstoreDeviceValue (const juce::var& value)
{
    XControlBindingValue forms;
    if (binding->XvalueFromDevice (value, XgetLimits(), forms))
        xstoreValue (forms);
}

void XControlValueForms::xrecomputeFromDeviceValue()
{
    xstoreDeviceValue (juce::var (dspValue));
}

juce::String XControlValueForms::XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) const
{
    return binding->XgetTextFromDevice (dspRaw, XgetLimits());
}

juce::String XControlValueForms::XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw) const
{
    return binding->XgetTextFromDisplayRaw (displayRaw, XgetLimits());
}

juce::var& XControlValueForms::XconvertDisplayDoubleToDSPRawValue (double displayNumber)
{
    // Not a number: no value to take.
    if (std::isnan (displayNumber))
        return dspValue;
    juce::var device;
    if (binding->XdeviceValueFromNumber (displayNumber, XgetLimits(), device))
        dspValue = device;
    return dspValue;
}

juce::int32 XControlValueForms::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber) const
{
    juce::int32 raw = 0;
    if (std::isnan (displayNumber) || ! binding->XdisplayRawFromNumber (displayNumber, raw))
        return displayRawValue;
    return raw;
}

juce::int32 XControlValueForms::XconvertDisplayDoubleToDisplayRawValue (double displayNumber) const
{
    // Not a kind's override: the kind has already brought the number to this scale.
    const auto raw = XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (displayNumber);
    return binding->XisDisplayRawInRange (raw, XgetLimits()) ? raw : displayRawValue;
}

double XControlValueForms::XconvertDisplayRawValueToDisplayDouble (int displayRaw) const
{
    return binding->XnumberFromDisplayRaw (displayRaw);
}
