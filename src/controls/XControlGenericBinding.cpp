#include "controls/XControlGenericBinding.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XGenericValueTable.h"

std::unique_ptr<XControlBinding> XControlGenericBinding::XresolvedFor (XDSPParameterID& parameterID) const
{
    return std::make_unique<XControlGenericBinding> (dynamic_cast<XDSPGenericParameterID*> (&parameterID));
}

bool XControlGenericBinding::XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const
{
    juce::ignoreUnused (proxy);
    auto* parameter = dynamic_cast<XDSPGenericParameterID*> (first);
    return parameter != nullptr && parameter->readMsgID != 0;
}

juce::int32 XControlGenericBinding::XgetKind() const
{
    return XCTLControlLimits::C_genericBinding;
}

juce::int32 XControlGenericBinding::XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const
{
    int displayRaw = 0;
    if (genericParameter->valueTable != nullptr && deviceRaw == (juce::int32) deviceRaw
        && genericParameter->valueTable->XgetUIValueFromDSPValue ((int) deviceRaw, displayRaw))
        return displayRaw;
    return XControlMappedBinding::XdisplayRawFromDevice (deviceRaw, limits);
}

juce::int32 XControlGenericBinding::XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const
{
    int deviceRaw = 0;
    if (genericParameter->valueTable != nullptr && displayRaw == (juce::int32) displayRaw
        && genericParameter->valueTable->XgetDSPValueFromUIValue ((int) displayRaw, deviceRaw))
        return deviceRaw;
    return XControlMappedBinding::XdeviceRawFromDisplay (displayRaw, limits);
}

juce::String XControlGenericBinding::XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const
{
    if (genericParameter == nullptr)
        return {};
    return genericParameter->XconvertDSPRawToUIString (limits.maximum, limits.minimum, deviceRaw);
}

bool XControlGenericBinding::XdisplayRawFromNumber (double number, juce::int32& displayRaw) const
{
    if (genericParameter == nullptr)
        return false;
    displayRaw = genericParameter->XconvertUIDoubleToUIRaw (number);
    return true;
}

bool XControlGenericBinding::XgetTextValueUnit (juce::String& unit) const
{
    if (genericParameter == nullptr)
        return false;
    unit = genericParameter->dspUnit;
    return true;
}

void XControlGenericBinding::XaddProtocol (juce::Array<juce::int32>& protocols) const
{
    if (genericParameter != nullptr)
        protocols.addIfNotAlreadyThere (genericParameter->protocolID);
}

juce::int32 XControlGenericBinding::xgetDeviceMax() const { return genericParameter->dspMax; }
juce::int32 XControlGenericBinding::xgetDeviceMin() const { return genericParameter->dspMin; }
juce::int32 XControlGenericBinding::xgetDecimals() const { return genericParameter->numOfDecimal; }
const juce::String& XControlGenericBinding::xgetUnit() const { return genericParameter->dspUnit; }

juce::String XControlGenericBinding::xgetDisplayText (juce::int32 displayRaw) const
{
    return genericParameter->XconvertUIRawToUIString (displayRaw);
}

bool XControlGenericBinding::XrefersTo (const XDSPParameterID* parameterID) const
{
    return genericParameter != nullptr && parameterID == genericParameter;
}
