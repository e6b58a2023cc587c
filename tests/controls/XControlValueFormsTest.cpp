/*
 * Checks how XControlValueForms turns one value into its other forms: display raw value, display
 * double, device value and text. Each form is built from a binding and a settings aggregate of
 * max, min, step, a show-unit flag and a pointer. A resolved third-party binding scales between
 * the control range and the device range. An unresolved generic binding makes the forms calls
 * return false and every conversion hand back the fallback value it was given.
 */
#include "controls/XControlValueForms.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include <gtest/gtest.h>
#include <cmath>

namespace xcontrolvalueformstest
{

// A 3rd-party command of 0 to 255 behind a control of 0.0 to 100.0 (one decimal, unit shown).
TEST (XControlValueFormsTest, ConversionsFallBackOnTheHeldValue)
{
    XDSP3rdPartyParameterID command;
    command.dspMin = 0;
    command.dspMax = 255;
    command.numOfDecimal = 1;
    command.dspUnit = "%";
    const XControl3rdPartyBinding binding (&command);
    // The aggregate gives max 1000, min 0, an unset step, the unit shown and a null pointer; at
    // one decimal the 1000 raw steps read as 0.0 to 100.0.
    const XControlValueForms forms (binding, { 1000, 0, XControlBinding::C_unsetStep, true, nullptr });

    EXPECT_EQ (forms.XgetEffectiveMax(), 1000);
    EXPECT_EQ (forms.XgetEffectiveMin(), 0);
    XControlBindingValue v;
    // 255 * 500 / 1000 = 127.5, truncated.
    ASSERT_TRUE (forms.XformsOfDisplayRawValue (500, v));
    EXPECT_EQ (v.device, juce::var (127));
    EXPECT_EQ (v.text, "50.0%");
    ASSERT_TRUE (forms.XformsOfDeviceValue (juce::var (51), v));
    // 51 is one fifth of 255, so the display raw value is 1000 * 51 / 255 = 200.
    EXPECT_EQ (v.displayRaw, 200);

    const juce::var held (9);
    EXPECT_EQ (forms.XconvertDisplayDoubleToDSPRawValue (50.0, held), juce::var (127));
    EXPECT_EQ (forms.XconvertDisplayDoubleToDSPRawValue (std::nan (""), held), held);
    // 12.3 at one decimal is 123 raw. 100.1 would be 1001, above max 1000, so the held 7 comes
    // back; the unchecked variant returns 1001 as is.
    EXPECT_EQ (forms.XconvertDisplayDoubleToDisplayRawValue (12.3, 7), 123);
    EXPECT_EQ (forms.XconvertDisplayDoubleToDisplayRawValue (100.1, 7), 7);
    EXPECT_EQ (forms.XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (100.1, 7), 1001);
    EXPECT_EQ (forms.XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (std::nan (""), 7), 7);
    // 205 raw at one decimal divides by 10 to give 20.5.
    EXPECT_DOUBLE_EQ (forms.XconvertDisplayRawValueToDisplayDouble (205), 20.5);

    // Text and binary values keep their own forms; the unit only when shown.
    const auto text = forms.XformsOfTextOrBinaryValue ("on", "%");
    EXPECT_EQ (text.text, "on%");
    // A text value carries no position in the range, so its display raw value stays 0.
    EXPECT_EQ (text.displayRaw, 0);
    // The same binding with the show-unit flag false drops the unit from the text.
    const XControlValueForms hidden (binding, { 1000, 0, XControlBinding::C_unsetStep, false, nullptr });
    EXPECT_EQ (hidden.XformsOfTextOrBinaryValue ("on", "%").text, "on");
}

// Unresolved, nothing converts: every conversion answers the held value.
TEST (XControlValueFormsTest, UnresolvedBindingKeepsTheHeldValue)
{
    const XControlGenericBinding binding (nullptr);
    // The aggregate's step of 2 is still the effective step, though the binding resolves nothing.
    const XControlValueForms forms (binding, { 10, 0, 2, true, nullptr });
    XControlBindingValue v;
    EXPECT_FALSE (forms.XformsOfDisplayRawValue (4, v));
    EXPECT_FALSE (forms.XformsOfDeviceValue (juce::var (4), v));
    EXPECT_EQ (forms.XconvertDisplayDoubleToDSPRawValue (4.0, juce::var (-1)), juce::var (-1));
    EXPECT_EQ (forms.XconvertDisplayDoubleToDisplayRawValue (4.0, 3), 3);
    // With nothing resolved the display string is empty rather than a formatted number.
    EXPECT_EQ (forms.XgetDSPDisplayStirngFromDisplayRawValue (4), "");
    EXPECT_EQ (forms.XgetEffectiveStep(), 2);
}

}
