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

    std::unique_ptr<XControlBinding> XcreateUnresolved() const override { return std::make_unique<XControlGenericBinding> (nullptr); }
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

    std::unique_ptr<XDSPParameterID> XmakeParameterID() const override;
    bool XholdsSeveralParameters() const override { return true; }
    bool XhasControlDescription() const override { return true; }
    bool XtakesOwnOptionTexts() const override { return true; }
    // The attributes of the device the parameter is sent to, when the ID is a generic parameter.
    void XapplyDeviceAttributes (XDSPParameterID& parameterID, const XDeviceGenericParameterID* attributes) const override;
    XDSPGenericParameterID* XgetGenericParameterOf (XDSPParameterID* parameterID) const override;
    // Decimals and unit (for the super user); with one parameter its device, the control's
    // description and, for the super user, address, periodic read, network delay and the
    // non-controllable flag; with several the list of them.
    void XloadPropertyRecords (const XControlBindingProperties& properties) const override;

    bool XrefersTo (const XDSPParameterID* parameterID) const override;
    // Only when the command, respectively the parameter, has a way to read its value.
    bool XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const override;

private:
    juce::int32 xgetDeviceMax() const override;
    juce::int32 xgetDeviceMin() const override;
    juce::int32 xgetDecimals() const override;
    const juce::String& xgetUnit() const override;
    juce::String xgetDisplayText (juce::int32 displayRaw) const override;
    void xsetDeviceAddress (XDSPParameterID& parameterID, const juce::String& address) const override;
    bool xgetPeriodicRead (XDSPParameterID& parameterID) const override;
    void xsetPeriodicRead (XDSPParameterID& parameterID, bool periodic) const override;
    void xsetDecimals (XDSPParameterID& parameterID, juce::int32 decimals) const override;
    void xsetUnit (XDSPParameterID& parameterID, const juce::String& unit) const override;
    bool xisOfKind (XDSPParameterID* parameterID) const override;

    XDSPGenericParameterID* const genericParameter;

    JUCE_DECLARE_NON_COPYABLE (XControlGenericBinding)
};
