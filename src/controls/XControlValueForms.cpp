/*
 * Turns values between the device, display raw, display number and text forms by handing each
 * request to the binding together with the limits copied at construction. The display-number
 * conversions add the fallbacks themselves: a NaN number or a failed binding conversion gives back
 * the held value the caller passed in. The range-checked display raw conversion is built on the
 * unchecked one, so it falls back in the same cases and also when the result is out of range.
 */
#include "controls/XControlValueForms.h"
#include <cmath>

bool XControlValueForms::XformsOfDisplayRawValue (juce::int32 displayRaw, XControlBindingValue& forms) const
{
    return binding.XvalueFromDisplayRaw (displayRaw, limits, forms);
}

bool XControlValueForms::XformsOfDeviceValue (const juce::var& value, XControlBindingValue& forms) const
{
    return binding.XvalueFromDevice (value, limits, forms);
}

XControlBindingValue XControlValueForms::XformsOfTextOrBinaryValue (const juce::var& value, const juce::String& unit) const
{
    return XControlBinding::XtextOrBinaryValue (value, unit, limits.showUnit);
}

juce::String XControlValueForms::XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) const
{
    return binding.XgetTextFromDevice (dspRaw, limits);
}

juce::String XControlValueForms::XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw) const
{
    return binding.XgetTextFromDisplayRaw (displayRaw, limits);
}

juce::var XControlValueForms::XconvertDisplayDoubleToDSPRawValue (double displayNumber, const juce::var& held) const
{
    // Not a number: no value to take.
    if (std::isnan (displayNumber))
        return held;
    juce::var device;
    // Only a successful binding conversion is returned; on failure the caller's held device value
    // is answered unchanged.
    if (binding.XdeviceValueFromNumber (displayNumber, limits, device))
        return device;
    return held;
}

juce::int32 XControlValueForms::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber, juce::int32 held) const
{
    juce::int32 raw = 0;
    // NaN is tested first, so the binding is never asked to convert it. Example: NaN with held 12
    // returns 12, and so does any number the binding refuses.
    if (std::isnan (displayNumber) || ! binding.XdisplayRawFromNumber (displayNumber, raw))
        return held;
    return raw;
}

juce::int32 XControlValueForms::XconvertDisplayDoubleToDisplayRawValue (double displayNumber, juce::int32 held) const
{
    // Not a kind's override: the kind has already brought the number to this scale.
    const auto raw = XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (displayNumber, held);
    // The held value is returned as given, without a range check of its own, so a held value
    // already outside the range comes back as it is.
    return binding.XisDisplayRawInRange (raw, limits) ? raw : held;
}

double XControlValueForms::XconvertDisplayRawValueToDisplayDouble (int displayRaw) const
{
    return binding.XnumberFromDisplayRaw (displayRaw);
}
