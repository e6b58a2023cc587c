#pragma once
#include "controls/XControlMappedBinding.h"

// A binding to a parameter of a generic protocol: the protocol's value table, where it has an
// entry, else a linear map between the control's range and the parameter's; it takes text and
// double values too.
class XControlGenericBinding : public XControlMappedBinding
{
public:
    // The parameter is not owned (the control's binding list owns it); null while unresolved.
    explicit XControlGenericBinding (XDSPGenericParameterID* parameter) : genericParameter (parameter) {}

    std::unique_ptr<XControlBinding> XresolvedFor (XDSPParameterID& parameterID) const override;
    juce::int32 XgetKind() const override;
    bool XisResolved() const override { return genericParameter != nullptr; }

    juce::int32 XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const override;
    juce::int32 XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const override;
    juce::String XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const override;
    bool XdisplayRawFromNumber (double number, juce::int32& displayRaw) const override;
    bool XgetTextValueUnit (juce::String& unit) const override;
    XDSPGenericParameterID* XgetGenericParameter() const override { return genericParameter; }
    void XaddProtocol (juce::Array<juce::int32>& protocols) const override;

    bool XrefersTo (const XDSPParameterID* parameterID) const override;
    // Only when the command, respectively the parameter, has a way to read its value.
    bool XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const override;

private:
    juce::int32 xgetDeviceMax() const override;
    juce::int32 xgetDeviceMin() const override;
    juce::int32 xgetDecimals() const override;
    const juce::String& xgetUnit() const override;
    juce::String xgetDisplayText (juce::int32 displayRaw) const override;

    XDSPGenericParameterID* const genericParameter;

    JUCE_DECLARE_NON_COPYABLE (XControlGenericBinding)
};
