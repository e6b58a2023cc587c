#pragma once
#include "controls/XControlBinding.h"

// What the bindings to a command or parameter with a device range of its own (3rd-party,
// generic) share: the control's range maps linearly onto the device range, and the display
// number is the display raw value scaled by the command's decimals.
class XControlMappedBinding : public XControlBinding
{
public:
    bool XresolvesThroughDefinition() const override { return false; }
    juce::int32 XsnapDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const override;
    bool XvalueFromDevice (const juce::var& device, const XControlBindingLimits& limits, XControlBindingValue& value) const override;
    bool XvalueFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits, XControlBindingValue& value) const override;
    juce::String XgetTextFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const override;
    bool XdeviceValueFromNumber (double number, const XControlBindingLimits& limits, juce::var& device) const override;
    bool XisDisplayRawInRange (juce::int32 displayRaw, const XControlBindingLimits& limits) const override;
    double XnumberFromDisplayRaw (juce::int32 displayRaw) const override;
    bool XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const override;

    // A linear map between the control's range and the device range.
    juce::int32 XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const override;
    juce::int32 XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const override;

    bool XhasOptionValueDisplay() const override { return true; }
    // The device address, periodic read, decimals and unit of the bound command or parameter.
    bool XupdatePropertyRecord (XDSPParameterID* first, int property, const juce::var& value, int& warningLiteral) const override;

protected:
    XControlMappedBinding() = default;

    // The bound command's data; read only while resolved.
    virtual juce::int32 xgetDeviceMax() const = 0;
    virtual juce::int32 xgetDeviceMin() const = 0;
    virtual juce::int32 xgetDecimals() const = 0;
    virtual const juce::String& xgetUnit() const = 0;
    // The display text of a display raw value, without the unit.
    virtual juce::String xgetDisplayText (juce::int32 displayRaw) const = 0;
    // The settings of a command or parameter of the kind, written by property edits.
    virtual void xsetDeviceAddress (XDSPParameterID& parameterID, const juce::String& address) const = 0;
    virtual bool xgetPeriodicRead (XDSPParameterID& parameterID) const = 0;
    virtual void xsetPeriodicRead (XDSPParameterID& parameterID, bool periodic) const = 0;
    virtual void xsetDecimals (XDSPParameterID& parameterID, juce::int32 decimals) const = 0;
    virtual void xsetUnit (XDSPParameterID& parameterID, const juce::String& unit) const = 0;
    // True when the parameter ID is of the kind.
    virtual bool xisOfKind (XDSPParameterID* parameterID) const = 0;
};
