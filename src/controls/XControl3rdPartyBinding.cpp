#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "ids/XDSP3rdPartyParameterID.h"

std::unique_ptr<XControlBinding> XControl3rdPartyBinding::XresolvedFor (XDSPParameterID& parameterID) const
{
    return std::make_unique<XControl3rdPartyBinding> (dynamic_cast<XDSP3rdPartyParameterID*> (&parameterID));
}

bool XControl3rdPartyBinding::XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const
{
    juce::ignoreUnused (proxy);
    auto* parameter = dynamic_cast<XDSP3rdPartyParameterID*> (first);
    return parameter != nullptr && parameter->readEnable;
}

juce::int32 XControl3rdPartyBinding::XgetKind() const
{
    return XCTLControlLimits::C_3rdPartyBinding;
}

juce::String XControl3rdPartyBinding::XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const
{
    if (thirdPartyParameter == nullptr)
        return {};
    const auto raw = XdisplayRawFromDevice (deviceRaw, limits);
    const auto decimals = thirdPartyParameter->numOfDecimal;
    if (thirdPartyParameter->valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT && decimals >= 1 && decimals <= 3)
        return juce::String (raw / XControlScaling::XpowerOfTen (decimals), decimals);
    return juce::String (raw);
}

bool XControl3rdPartyBinding::XdisplayRawFromNumber (double number, juce::int32& displayRaw) const
{
    if (thirdPartyParameter == nullptr)
        return false;
    displayRaw = XControlScaling::XroundToInt32 (number * xdecimalScale (thirdPartyParameter->numOfDecimal));
    return true;
}

bool XControl3rdPartyBinding::XgetTextValueUnit (juce::String& unit) const
{
    juce::ignoreUnused (unit);
    return false;
}

juce::int32 XControl3rdPartyBinding::xgetDeviceMax() const { return thirdPartyParameter->dspMax; }
juce::int32 XControl3rdPartyBinding::xgetDeviceMin() const { return thirdPartyParameter->dspMin; }
juce::int32 XControl3rdPartyBinding::xgetDecimals() const { return thirdPartyParameter->numOfDecimal; }
const juce::String& XControl3rdPartyBinding::xgetUnit() const { return thirdPartyParameter->dspUnit; }

juce::String XControl3rdPartyBinding::xgetDisplayText (juce::int32 displayRaw) const
{
    return thirdPartyParameter->XconvertUIRawToUIString (displayRaw);
}

bool XControl3rdPartyBinding::XrefersTo (const XDSPParameterID* parameterID) const
{
    return thirdPartyParameter != nullptr && parameterID == thirdPartyParameter;
}
