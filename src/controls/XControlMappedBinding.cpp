#include "controls/XControlMappedBinding.h"
#include "controls/XControlScaling.h"

juce::int32 XControlMappedBinding::XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const
{
    return XControlScaling::XlinearMap (deviceRaw, xgetDeviceMin(), xgetDeviceMax(), limits.minimum, limits.maximum);
}

juce::int32 XControlMappedBinding::XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const
{
    return XControlScaling::XlinearMap (displayRaw, limits.minimum, limits.maximum, xgetDeviceMin(), xgetDeviceMax());
}

juce::int32 XControlMappedBinding::XsnapDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    if (! XisResolved() || limits.step == C_unsetStep)
        return displayRaw;
    return XControlScaling::XsnapToStep (displayRaw, limits.minimum, limits.maximum, limits.step);
}

bool XControlMappedBinding::XvalueFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits,
                                                  XControlBindingValue& value) const
{
    if (! XisResolved())
        return false;
    value.displayRaw = displayRaw;
    value.device = XdeviceRawFromDisplay (displayRaw, limits);
    value.roundedNumber = value.number = displayRaw / xdecimalScale (xgetDecimals());
    value.text = xgetDisplayText (displayRaw);
    if (limits.showUnit)
        value.text << xgetUnit();
    return true;
}

bool XControlMappedBinding::XvalueFromDevice (const juce::var& device, const XControlBindingLimits& limits,
                                              XControlBindingValue& value) const
{
    if (! XisResolved())
        return false;
    XvalueFromDisplayRaw (XdisplayRawFromDevice (XControlScaling::XvarToInt32 (device), limits), limits, value);
    // The device value is kept as reported, not as mapped back.
    value.device = device;
    return true;
}

juce::String XControlMappedBinding::XgetTextFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    juce::ignoreUnused (limits);
    return XisResolved() ? xgetDisplayText (displayRaw) : juce::String();
}

bool XControlMappedBinding::XdeviceValueFromNumber (double number, const XControlBindingLimits& limits, juce::var& device) const
{
    if (! XisResolved())
        return false;
    device = XdeviceRawFromDisplay (XControlScaling::XroundToInt32 (number * xdecimalScale (xgetDecimals())), limits);
    return true;
}

bool XControlMappedBinding::XisDisplayRawInRange (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    return XisResolved() && displayRaw >= limits.minimum && displayRaw <= limits.maximum;
}

double XControlMappedBinding::XnumberFromDisplayRaw (juce::int32 displayRaw) const
{
    return XisResolved() ? displayRaw / xdecimalScale (xgetDecimals()) : 0.0;
}

bool XControlMappedBinding::XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const
{
    if (! XisResolved())
        return false;
    maximum = xgetDeviceMax();
    minimum = xgetDeviceMin();
    return true;
}
