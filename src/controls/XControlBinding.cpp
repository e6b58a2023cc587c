#include "controls/XControlBinding.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "foundation/XUtility.h"

std::unique_ptr<XControlBinding> XControlBinding::XcreateForKind (juce::int32 kind)
{
    switch (kind)
    {
        case XCTLControlLimits::C_3rdPartyBinding: return std::make_unique<XControl3rdPartyBinding> (nullptr);
        case XCTLControlLimits::C_genericBinding:  return std::make_unique<XControlGenericBinding> (nullptr);
        default:                                   return std::make_unique<XControlOwnModuleBinding> (nullptr, kind);
    }
}

std::unique_ptr<XControlBinding> XControlBinding::XcreateUnbound()
{
    return XcreateForKind (XCTLControlLimits::C_ownModuleBinding);
}

XControlBindingValue XControlBinding::XtextOrBinaryValue (const juce::var& value, const juce::String& unit, bool showUnit)
{
    XControlBindingValue forms;
    forms.device = value;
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
    juce::ignoreUnused (parameterID);
    return XcreateForKind (XgetKind());
}

bool XControlBinding::XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const
{
    juce::ignoreUnused (maximum, minimum);
    return false;
}

double XControlBinding::xdecimalScale (juce::int32 decimals)
{
    return decimals >= 1 && decimals <= 4 ? XControlScaling::XpowerOfTen (decimals) : 1.0;
}
