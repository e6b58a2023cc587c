#pragma once
#include "controls/XControlBinding.h"

// A binding to a parameter of a DSP module of the system's own devices: its values are the
// definition's raw values, scaled by the definition's precision, within the control's range
// narrowed by the definition's. A kind number the file format does not know is bound this way too.
class XControlOwnModuleBinding : public XControlBinding
{
public:
    // The definition is not owned; null while unresolved.
    explicit XControlOwnModuleBinding (XParameterDefinition* definition, juce::int32 kindNumber = 1)
        : parameterDefinition (definition), kind (kindNumber) {}

    std::unique_ptr<XControlBinding> XcreateUnresolved() const override
    {
        return std::make_unique<XControlOwnModuleBinding> (nullptr, kind);
    }
    juce::int32 XgetKind() const override;
    bool XisResolved() const override { return parameterDefinition != nullptr; }
    bool XresolvesThroughDefinition() const override { return true; }

    juce::int32 XgetEffectiveMax (const XControlBindingLimits& limits) const override;
    juce::int32 XgetEffectiveMin (const XControlBindingLimits& limits) const override;
    juce::int32 XgetEffectiveStep (const XControlBindingLimits& limits) const override;
    juce::int32 XsnapDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const override;

    // The display raw value of an own parameter is its device value.
    juce::int32 XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const override;
    juce::int32 XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const override;
    bool XvalueFromDevice (const juce::var& device, const XControlBindingLimits& limits, XControlBindingValue& value) const override;
    bool XvalueFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits, XControlBindingValue& value) const override;
    // The forms of a display raw value with the device value given (the definition's default, a report).
    bool XvalueOf (juce::int32 displayRaw, const juce::var& device, const XControlBindingLimits& limits, XControlBindingValue& value) const;
    juce::String XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const override;
    juce::String XgetTextFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const override;
    bool XdeviceValueFromNumber (double number, const XControlBindingLimits& limits, juce::var& device) const override;
    bool XdisplayRawFromNumber (double number, juce::int32& displayRaw) const override;
    bool XisDisplayRawInRange (juce::int32 displayRaw, const XControlBindingLimits& limits) const override;
    double XnumberFromDisplayRaw (juce::int32 displayRaw) const override;

    bool XgetTextValueUnit (juce::String& unit) const override;
    // Only while the proxy is online.
    bool XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const override;
    bool XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const override;
    bool XtakesBinaryValues() const override { return parameterDefinition != nullptr; }
    XParameterDefinition* XgetParameterDefinition() const override { return parameterDefinition; }

    // A kind number the file format does not know converts as this kind but answers nothing
    // else: no parameter ID, no records, no design module.
    std::unique_ptr<XDSPParameterID> XmakeParameterID() const override;
    XDSPVelmarParameterID* XgetOwnModuleParameterOf (XDSPParameterID* parameterID) const override;
    bool XusesDesignModule() const override { return xisKnownKind(); }
    bool XholdsSeveralParameters() const override { return xisKnownKind(); }
    // The module type and parameter name; a preset button adds its device, module, channel and
    // aux, another control the list of its parameters.
    void XloadPropertyRecords (const XControlBindingProperties& properties) const override;

private:
    bool xisKnownKind() const;

    XParameterDefinition* const parameterDefinition;
    const juce::int32 kind;

    JUCE_DECLARE_NON_COPYABLE (XControlOwnModuleBinding)
};
