/*
 * Tests a base control's conversions through a resolved third-party binding, a generic binding
 * carrying text, and a generic binding with no parameter. boundControl copies the limits into the
 * control and then installs the binding. When input cannot be converted (NaN, a value past the
 * limits, or no parameter behind the binding), every conversion falls back to the held dspValue or
 * displayRawValue.
 */
#include "controls/ControlTestSupport.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include <cmath>

namespace xcontrolvalueconversiontest
{

using namespace controltest;

class XControlValueConversionTest : public ControlTest
{
protected:
    // A control of the base class with the limits given, bound through the binding given.
    std::unique_ptr<XControlBaseComponent> boundControl (std::unique_ptr<XControlBinding> binding, XControlBindingLimits limits)
    {
        auto control = makeControl();
        control->maxValue = limits.maximum;
        control->minValue = limits.minimum;
        control->stepValue = limits.step;
        control->showUnit = limits.showUnit;
        control->XsetBinding (std::move (binding));
        return control;
    }
};

// A 3rd-party command of 0 to 255 behind a control of 0.0 to 100.0 (one decimal, unit shown).
TEST_F (XControlValueConversionTest, ConversionsFallBackOnTheHeldValue)
{
    XDSP3rdPartyParameterID command;
    command.dspMin = 0;
    command.dspMax = 255;
    command.numOfDecimal = 1;
    command.dspUnit = "%";
    // boundControl reads these limits as maximum 1000, minimum 0, an unset step and the unit
    // shown.
    auto control = boundControl (std::make_unique<XControl3rdPartyBinding> (&command),
                                 { 1000, 0, XControlBinding::C_unsetStep, true, nullptr });

    EXPECT_EQ (control->XgetEffectiveMax(), 1000);
    EXPECT_EQ (control->XgetEffectiveMin(), 0);
    // 255 * 500 / 1000 = 127.5, truncated.
    control->XupdateNetworkDSPValue ((juce::int32) 500);
    EXPECT_EQ (control->dspValue, juce::var (127));
    // Raw 500 with one decimal displays as 50.0, followed by the unit.
    EXPECT_EQ (control->displayString, "50.0%");
    juce::var report (51);
    control->xupdateObjectDSPValue (report);
    // The report maps back as 51 * 1000 / 255 = 200.
    EXPECT_EQ (control->displayRawValue, 200);

    control->dspValue = 9;
    // NaN keeps the held device value 9, while 50.0 is raw 500 and is sent as 127.
    EXPECT_EQ (control->XconvertDisplayDoubleToDSPRawValue (std::nan ("")), juce::var (9));
    EXPECT_EQ (control->XconvertDisplayDoubleToDSPRawValue (50.0), juce::var (127));
    control->displayRawValue = 7;
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (12.3), 123);
    // 100.1 is raw 1001, past the maximum of 1000, so the held raw 7 is returned; the unchecked
    // conversion gives 1001.
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (100.1), 7);
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (100.1), 1001);
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (std::nan ("")), 7);
    EXPECT_DOUBLE_EQ (control->XconvertDisplayRawValueToDisplayDouble (205), 20.5);

}

// A text value of a generic parameter keeps its own form; the unit only when shown.
TEST_F (XControlValueConversionTest, TextValuesShowTheUnitOnlyWhenAsked)
{
    XDSPGenericParameterID parameter;
    parameter.dspUnit = "%";
    for (const bool shown : { true, false })
    {
        auto control = boundControl (std::make_unique<XControlGenericBinding> (&parameter),
                                     { 1000, 0, XControlBinding::C_unsetStep, shown, nullptr });
        // A string value is stored as given without mapping, and it leaves the raw value at 0.
        control->XupdateNetworkDSPValue (juce::String ("on"));
        EXPECT_EQ (control->dspValue, juce::var ("on")) << shown;
        EXPECT_EQ (control->displayString, shown ? "on%" : "on");
        EXPECT_EQ (control->displayRawValue, 0) << shown;
    }
}

// Unresolved, nothing converts: every conversion answers the held value.
TEST_F (XControlValueConversionTest, UnresolvedBindingKeepsTheHeldValue)
{
    // A generic binding with no parameter: the limits still apply, so the step reads 2, but every
    // conversion keeps the held values.
    auto control = boundControl (std::make_unique<XControlGenericBinding> (nullptr), { 10, 0, 2, true, nullptr });
    control->dspValue = -1;
    control->displayRawValue = 3;
    juce::var report (4);
    control->xupdateObjectDSPValue (report);
    EXPECT_EQ (control->displayRawValue, 3);
    EXPECT_EQ (control->XconvertDisplayDoubleToDSPRawValue (4.0), juce::var (-1));
    EXPECT_EQ (control->XconvertDisplayDoubleToDisplayRawValue (4.0), 3);
    // With no parameter there is no display text either.
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (4), "");
    EXPECT_EQ (control->XgetEffectiveStep(), 2);
}

}
