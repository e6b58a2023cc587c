#pragma once
#include "controls/XControlMappedBinding.h"

// A binding to a 3rd-party device's command: the control's range maps linearly onto the
// command's; it takes integer values only.
class XControl3rdPartyBinding : public XControlMappedBinding
{
public:
    // The command is not owned (the control's binding list owns it); null while unresolved.
    explicit XControl3rdPartyBinding (XDSP3rdPartyParameterID* command) : thirdPartyParameter (command) {}

    std::unique_ptr<XControlBinding> XcreateUnresolved() const override { return std::make_unique<XControl3rdPartyBinding> (nullptr); }
    std::unique_ptr<XControlBinding> XresolvedFor (XDSPParameterID& parameterID) const override;
    juce::int32 XgetKind() const override;
    bool XisResolved() const override { return thirdPartyParameter != nullptr; }

    juce::String XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const override;
    bool XdisplayRawFromNumber (double number, juce::int32& displayRaw) const override;
    bool XgetTextValueUnit (juce::String& unit) const override;
    XDSP3rdPartyParameterID* XgetThirdPartyParameter() const override { return thirdPartyParameter; }

    std::unique_ptr<XDSPParameterID> XmakeParameterID() const override;
    XDSP3rdPartyParameterID* XgetThirdPartyParameterOf (XDSPParameterID* parameterID) const override;
    // The command's decimals, unit, description, address, port, transport, keep-connected flag
    // (TCP only) and periodic read, all editable.
    void XloadPropertyRecords (const XControlBindingProperties& properties) const override;
    // The description, port, transport and keep-connected flag besides the shared records.
    bool XupdatePropertyRecord (XDSPParameterID* first, int property, const juce::var& value, int& warningLiteral) const override;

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

    XDSP3rdPartyParameterID* const thirdPartyParameter;

    JUCE_DECLARE_NON_COPYABLE (XControl3rdPartyBinding)
};
