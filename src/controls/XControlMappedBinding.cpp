/*
 * Implements the conversions shared by mapped bindings. Display raw values map linearly between
 * the control's limits and the device range, and the display number is the display raw value
 * divided by the scale of the command's decimals. Apart from the two linear maps and
 * XupdatePropertyRecord, each method checks XisResolved first. When unresolved it returns false,
 * 0.0 or an empty string, or returns the input unchanged, because the device range, decimals and
 * unit may be read only while resolved. XupdatePropertyRecord writes address, periodic-read,
 * decimals and unit edits into the first parameter ID when that ID is of the binding's kind.
 */
#include "controls/XControlMappedBinding.h"
#include "controls/XControlScaling.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"

namespace
{
    // The warning of a device address that is no IP address (or 0.0.0.0).
    constexpr int C_invalidAddressLiteral = 53;
}

// With device range 0 to 100 and limits 0 to 1000, a device raw value of 50 maps to 500; this map
// does not check XisResolved.
juce::int32 XControlMappedBinding::XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const
{
    return XControlScaling::XlinearMap (deviceRaw, xgetDeviceMin(), xgetDeviceMax(), limits.minimum, limits.maximum);
}

juce::int32 XControlMappedBinding::XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const
{
    // The inverse of XdisplayRawFromDevice: the control's limits map onto the device range.
    return XControlScaling::XlinearMap (displayRaw, limits.minimum, limits.maximum, xgetDeviceMin(), xgetDeviceMax());
}

juce::int32 XControlMappedBinding::XsnapDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    // No snapping happens while unresolved or when the step is C_unsetStep; otherwise the value is
    // snapped to the step within minimum to maximum.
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
    // The device value is derived from the display value, and number and roundedNumber are set to
    // the same scaled value.
    value.device = XdeviceRawFromDisplay (displayRaw, limits);
    value.roundedNumber = value.number = displayRaw / xdecimalScale (xgetDecimals());
    value.text = xgetDisplayText (displayRaw);
    // The unit is appended directly to the text, with no separator, and only when the limits ask
    // for it.
    if (limits.showUnit)
        value.text << xgetUnit();
    return true;
}

bool XControlMappedBinding::XvalueFromDevice (const juce::var& device, const XControlBindingLimits& limits,
                                              XControlBindingValue& value) const
{
    if (! XisResolved())
        return false;
    // The returned flag is not checked because resolution was tested just above.
    XvalueFromDisplayRaw (XdisplayRawFromDevice (XControlScaling::XvarToInt32 (device), limits), limits, value);
    // The device value is kept as reported, not as mapped back.
    value.device = device;
    return true;
}

juce::String XControlMappedBinding::XgetTextFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    // The limits play no part here, and the unit is never added, unlike in XvalueFromDisplayRaw.
    juce::ignoreUnused (limits);
    return XisResolved() ? xgetDisplayText (displayRaw) : juce::String();
}

bool XControlMappedBinding::XdeviceValueFromNumber (double number, const XControlBindingLimits& limits, juce::var& device) const
{
    if (! XisResolved())
        return false;
    // The number is scaled up by the decimals and rounded to an integer display raw value, then
    // mapped onto the device range.
    device = XdeviceRawFromDisplay (XControlScaling::XroundToInt32 (number * xdecimalScale (xgetDecimals())), limits);
    return true;
}

bool XControlMappedBinding::XisDisplayRawInRange (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    // Both ends are inclusive; the result is false when unresolved.
    return XisResolved() && displayRaw >= limits.minimum && displayRaw <= limits.maximum;
}

double XControlMappedBinding::XnumberFromDisplayRaw (juce::int32 displayRaw) const
{
    return XisResolved() ? displayRaw / xdecimalScale (xgetDecimals()) : 0.0;
}

bool XControlMappedBinding::XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const
{
    // The outputs are left untouched when unresolved.
    if (! XisResolved())
        return false;
    maximum = xgetDeviceMax();
    minimum = xgetDeviceMin();
    return true;
}

bool XControlMappedBinding::XupdatePropertyRecord (XDSPParameterID* first, int property, const juce::var& value,
                                                  int& warningLiteral) const
{
    // The warning is cleared on entry and set only for a refused address; a false return with 0
    // means the edit was not applied. A first ID that is not of the binding's kind is never
    // touched.
    warningLiteral = 0;
    if (! xisOfKind (first))
        return false;
    auto& parameterID = *first;
    const auto text = value.toString();
    switch (property)
    {
        case VELMAR_PROP_DEVICE_IP:
        {
            juce::uint8 ip[4] = {};
            if (! XUtility::XconvertStringToIPAddress (text, ip) || (ip[0] | ip[1] | ip[2] | ip[3]) == 0)
            {
                warningLiteral = C_invalidAddressLiteral;
                return false;
            }
            xsetDeviceAddress (parameterID, text);
            return true;
        }
        case VELMAR_PROP_PERIODIC_READ:
        {
            const bool flag = (bool) value;
            // An unchanged flag returns false, so the caller sees that nothing changed.
            if (flag == xgetPeriodicRead (parameterID))
                return false;
            xsetPeriodicRead (parameterID, flag);
            return true;
        }
        case VELMAR_PROP_NUM_OF_DECIMAL:
        {
            // The property value is one more than the decimals stored: 1 stores 0 decimals, 5
            // stores 4, and 6 or more is refused.
            const auto decimals = (juce::int64) value - 1;
            if (decimals > 4)
                return false;
            xsetDecimals (parameterID, (juce::int32) decimals);
            return true;
        }
        case VELMAR_PROP_DISPLAY_UNIT:
            // The unit text is stored as given, an empty unit included.
            xsetUnit (parameterID, text);
            return true;
        default:
            return false;
    }
}
