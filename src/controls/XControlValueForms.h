#pragma once
#include "foundation/XJuceHeaders.h"
#include "controls/XControlBinding.h"

// The conversions between the value forms of a panel control (the device value, the display raw
// value, the display number plain and rounded, the display text) through the control's binding,
// within the control's limits. Made for the conversions at hand: it keeps none of the control's
// fields; the control hands in the value it holds where a conversion falls back on it, and
// stores the forms a conversion answers.
class XControlValueForms
{
public:
    // The binding must outlive the value forms.
    XControlValueForms (const XControlBinding& controlBinding, const XControlBindingLimits& controlLimits)
        : binding (controlBinding), limits (controlLimits) {}

    // ---- Effective limits ----
    // The range and step the control works with: its own, narrowed by the definition of a
    // kind-1 binding (the step of an unset STEP is the definition's).
    juce::int32 XgetEffectiveMax() const { return binding.XgetEffectiveMax (limits); }
    juce::int32 XgetEffectiveMin() const { return binding.XgetEffectiveMin (limits); }
    juce::int32 XgetEffectiveStep() const { return binding.XgetEffectiveStep (limits); }

    // ---- The forms of a value ----
    // The forms of a display raw value a widget wrote (device value derived); false while the
    // binding is unresolved.
    bool XformsOfDisplayRawValue (juce::int32 displayRaw, XControlBindingValue& forms) const;
    // The forms of a device value the binding reports; false while the binding is unresolved.
    bool XformsOfDeviceValue (const juce::var& value, XControlBindingValue& forms) const;
    // A text (with the unit when shown) or binary value (as hex text); the integer forms are 0.
    XControlBindingValue XformsOfTextOrBinaryValue (const juce::var& value, const juce::String& unit) const;

    // ---- Conversions ----
    juce::String XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) const;
    juce::String XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw) const;
    // The device value of a display number within the range; the held one when there is none.
    juce::var XconvertDisplayDoubleToDSPRawValue (double displayNumber, const juce::var& held) const;
    // The display raw value of a display number; the held one when there is none.
    juce::int32 XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber, juce::int32 held) const;
    // The same within the range the kind checks; the held one outside it.
    juce::int32 XconvertDisplayDoubleToDisplayRawValue (double displayNumber, juce::int32 held) const;
    double XconvertDisplayRawValueToDisplayDouble (int displayRaw) const;

private:
    const XControlBinding& binding;
    const XControlBindingLimits limits;
};
