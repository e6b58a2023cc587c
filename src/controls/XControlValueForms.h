#pragma once
#include "foundation/XJuceHeaders.h"
#include "controls/XControlBinding.h"
#include <memory>

// The value forms of a panel control and the conversions between them: the device value, the
// display raw value, the display number (plain and rounded) and the display text, through the
// control's binding, within the control's range. It writes the control's value fields and reads
// its binding and range.
class XControlValueForms
{
public:
    XControlValueForms (juce::int32& displayRawValue, juce::var& dspValue, double& displayDouble, double& roundedDisplayDouble,
                        juce::String& displayString, const std::unique_ptr<XControlBinding>& binding, const bool& showUnit,
                        const juce::int32& maxValue, const juce::int32& minValue, const juce::int32& stepValue,
                        const bool& hasDynamicNames, const juce::StringArray& dynamicDisplayNames);

    // The control's settings the binding works within.
    XControlBindingLimits XgetLimits() const;

    // ---- Effective limits ----
    // The range and step the control works with: its own, narrowed by the definition of a
    // kind-1 binding (the step of an unset STEP is the definition's).
    juce::int32 XgetEffectiveMax() const;
    juce::int32 XgetEffectiveMin() const;
    juce::int32 XgetEffectiveStep() const;

    // ---- Storing a value ----
    // Every form of a value as the binding gave it.
    void xstoreValue (const XControlBindingValue& value);
    // The forms of a display raw value a widget wrote (device value derived); false, and nothing
    // stored, while the binding is unresolved.
    bool xstoreDisplayRawValue (juce::int32 displayRaw);
    // A text (with the unit when shown) or binary value (as hex text); the integer forms are 0.
    void xstoreTextOrBinaryValue (const juce::var& value, const juce::String& unit);
    // A device value the binding reports, in every form.
    void xstoreDeviceValue (const juce::var& value);
    // The value forms from the device value again, as the read path stores them.
    void xrecomputeFromDeviceValue();

    // ---- Conversions ----
    juce::String XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw) const;
    juce::String XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw) const;
    // The device value of a display number within the range; the held one when there is none.
    juce::var& XconvertDisplayDoubleToDSPRawValue (double displayNumber);
    juce::int32 XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber) const;
    juce::int32 XconvertDisplayDoubleToDisplayRawValue (double displayNumber) const;
    double XconvertDisplayRawValueToDisplayDouble (int displayRaw) const;

private:
    juce::int32& displayRawValue;
    juce::var& dspValue;
    double& displayDouble;
    double& roundedDisplayDouble;
    juce::String& displayString;
    const std::unique_ptr<XControlBinding>& binding;
    const bool& showUnit;
    const juce::int32& maxValue;
    const juce::int32& minValue;
    const juce::int32& stepValue;
    const bool& hasDynamicNames;
    const juce::StringArray& dynamicDisplayNames;

    JUCE_DECLARE_NON_COPYABLE (XControlValueForms)
};
