/*
 * Supplies the base binding's shared defaults. A text or binary value is turned into its display
 * forms. Kinds that resolve another way answer unresolved. A base binding reports no device range.
 * The decimal scale used by 3rd-party and generic values is computed here.
 */
#include "controls/XControlBinding.h"
#include "controls/XControlScaling.h"
#include "foundation/XUtility.h"

XControlBindingValue XControlBinding::XtextOrBinaryValue (const juce::var& value, const juce::String& unit, bool showUnit)
{
    XControlBindingValue forms;
    forms.device = value;
    // Binary data becomes display text without the unit, even when `showUnit` is set.
    // `displayRaw`, `number` and `roundedNumber` stay 0 for both text and binary values.
    if (const auto* data = value.getBinaryData())
        forms.text = XUtility::XconvertMemoryBlockToDisplayString (*data);
    else
    {
        forms.text = value.toString();
        if (showUnit)
            forms.text << unit;
    }
    return forms;
}

std::unique_ptr<XControlBinding> XControlBinding::XresolvedFor (XDSPParameterID& parameterID) const
{
    // The base ignores the ID and returns an unresolved binding of the same kind. Kinds that
    // resolve through their module's definition rely on this.
    juce::ignoreUnused (parameterID);
    return XcreateUnresolved();
}

bool XControlBinding::XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const
{
    juce::ignoreUnused (maximum, minimum);
    return false;
}

double XControlBinding::xdecimalScale (juce::int32 decimals)
{
    // Only counts from 1 to 4 scale the value. A count of 2 gives XpowerOfTen (2); 0, a negative
    // count or 5 and above give 1.0, so the value is used unscaled.
    return decimals >= 1 && decimals <= 4 ? XControlScaling::XpowerOfTen (decimals) : 1.0;
}
