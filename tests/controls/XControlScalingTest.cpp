/*
 * Checks the integer scaling helpers of XControlScaling and the control value paths that use them:
 * a linear map between ranges, snapping to a step, rounding and 32-bit conversion, and whole
 * controls bound to an own, third-party or generic parameter. Each map check compares the helper
 * with expectedMap, a separate 128-bit version of the same formula, so ranges whose intermediate
 * products overflow 64 bits are still checked exactly. A written value goes from displayRawValue
 * through the snap and the map into dspValue, and a device report comes back through the inverse
 * map. The display checks cover raw integers, display doubles and text, including NaN and
 * out-of-range input.
 */
#include "controls/ControlTestSupport.h"
#include <cmath>
#include <limits>

namespace xcontrolscalingtest
{

using namespace controltest;

namespace
{
    // __int128 is a GCC and Clang extension, and __extension__ keeps pedantic builds from warning
    // about it. It holds products such as 4294967295 * 4294967294, which overflow juce::int64.
    __extension__ using Wide = __int128;
    // The minimum is written with an LL suffix so its type is a 64-bit long long on every
    // platform.
    constexpr juce::int64 I32MAX = 2147483647, I32MIN = -2147483648LL;

    // The linear map as written: to_min + (to_max - to_min) * (v - from_min) / (from_max - from_min),
    // exact in 128 bits with truncation toward zero; an empty source range gives to_min; the result
    // held to 32 bits.
    juce::int64 expectedMap (juce::int64 v, juce::int64 fromMin, juce::int64 fromMax, juce::int64 toMin, juce::int64 toMax)
    {
        // Widened before subtracting, because fromMax - fromMin over -I32MAX..I32MAX is
        // 4294967294, which is outside 32 bits.
        const Wide span = (Wide) fromMax - fromMin;
        // C++ integer division truncates toward zero, so 1 of 0..3 onto 0..-10 gives -10 * 1 / 3 =
        // -3, not -4. A zero span returns toMin at once, which avoids a division by zero.
        Wide r = span == 0 ? (Wide) toMin : (Wide) toMin + ((Wide) toMax - toMin) * ((Wide) v - fromMin) / span;
        // Saturation example: I32MAX of 0..1 onto 0..I32MAX gives I32MAX * I32MAX, which is
        // clamped to I32MAX, while I32MIN over the same ranges is clamped to I32MIN.
        if (r > I32MAX) r = I32MAX;
        if (r < I32MIN) r = I32MIN;
        return (juce::int64) r;
    }

    // One map input; name goes into the failure trace.
    struct MapCase
    {
        const char* name;
        juce::int64 v, fromMin, fromMax, toMin, toMax;
    };
}

class XControlScalingTest : public ControlTest {};

TEST_F (XControlScalingTest, LinearMapMatchesTheExactFormula)
{
    // Full range: I32MAX of -I32MAX..I32MAX onto I32MIN..I32MAX is I32MIN + 4294967295 *
    // 4294967294 / 4294967294 = I32MAX, and the intermediate product needs more than 64 bits.
    // Reversed ranges have negative spans: 25 of 100..0 onto 0..1000 is 1000 * -75 / -100 = 750.
    const MapCase cases[] = {
        { "worked example: 50 of 0..100 onto -80..20", 50, 0, 100, -80, 20 },
        { "the way back: -30 of -80..20 onto 0..100", -30, -80, 20, 0, 100 },
        { "truncation toward zero, negative quotient", 1, 0, 3, 0, -10 },
        { "truncation toward zero, positive quotient", 2, 0, 3, 0, 10 },
        { "empty source range gives the target minimum", 5, 5, 5, -80, 20 },
        { "empty device range on the way back", 7, 3, 3, 0, 100 },
        { "unset range over a full device range, top", I32MAX, -I32MAX, I32MAX, I32MIN, I32MAX },
        { "unset range over a full device range, bottom", -I32MAX, -I32MAX, I32MAX, I32MIN, I32MAX },
        { "unset range over a full device range, middle", 0, -I32MAX, I32MAX, I32MIN, I32MAX },
        { "unset range over a full device range, just above bottom", -I32MAX + 1, -I32MAX, I32MAX, I32MIN, I32MAX },
        { "full device range onto the unset range", I32MIN, I32MIN, I32MAX, -I32MAX, I32MAX },
        { "value beyond the source range saturates high", I32MAX, 0, 1, 0, I32MAX },
        { "value beyond the source range saturates low", I32MIN, 0, 1, 0, I32MAX },
        { "reversed target", 25, 0, 100, 100, 0 },
        { "reversed source", 25, 100, 0, 0, 1000 },
    };
    for (const auto& c : cases)
    {
        // The case name is attached to any failure in this iteration.
        SCOPED_TRACE (c.name);
        // Both sides are cast to juce::int64 so EXPECT_EQ compares one type.
        EXPECT_EQ ((juce::int64) XControlScaling::XlinearMap (c.v, c.fromMin, c.fromMax, c.toMin, c.toMax),
                   expectedMap (c.v, c.fromMin, c.fromMax, c.toMin, c.toMax));
    }
    // The worked examples of the write and read path, as numbers.
    EXPECT_EQ (XControlScaling::XlinearMap (50, 0, 100, -80, 20), -30);
    // The inverse of the write path: -30 of -80..20 onto 0..100 is 100 * 50 / 100 = 50, so the
    // worked example round-trips.
    EXPECT_EQ (XControlScaling::XlinearMap (-30, -80, 20, 0, 100), 50);
    // With an empty source range such as 5..5, the result is the target minimum whatever the
    // value.
    EXPECT_EQ (XControlScaling::XlinearMap (5, 5, 5, -80, 20), -80);
}

TEST_F (XControlScalingTest, SnappingOnlyStrictlyInsideWithAPositiveStep)
{
    struct Case { const char* name; juce::int32 v; juce::int64 min, max, step; };
    const Case cases[] = {
        { "13 in 0..100 step 5", 13, 0, 100, 5 },
        { "at the minimum", 0, 0, 100, 5 },
        { "at the maximum", 100, 0, 100, 5 },
        { "beyond the maximum", 103, 0, 100, 5 },
        { "below the minimum", -3, 0, 100, 5 },
        { "negative range", -13, -100, 0, 5 },
        { "step 0", 13, 0, 100, 0 },
        { "step -1", 13, 0, 100, -1 },
        { "step wider than the range", 50, 0, 100, 1000 },
        { "full range, step 7", 2147483646, -2147483647, 2147483647, 7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::int64 expected = c.v;
        // The expectation restates the rule under test. It snaps down to min + k * step only when
        // the step is positive and the value lies strictly between min and max, and bounds or
        // beyond pass unchanged. For -13 in -100..0 with step 5, (-13 + 100) % 5 = 2, so the
        // result is -15.
        if (c.step > 0 && c.v > c.min && c.v < c.max)
            expected = (juce::int64) ((Wide) c.v - ((Wide) c.v - c.min) % c.step);
        EXPECT_EQ ((juce::int64) XControlScaling::XsnapToStep (c.v, c.min, c.max, c.step), expected);
    }
    EXPECT_EQ (XControlScaling::XsnapToStep (13, 0, 100, 5), 10);
}

TEST_F (XControlScalingTest, RoundingAndConversionToThirtyTwoBits)
{
    // For a positive value, rounding to two decimals equals floor(x * 100 + 0.5) / 100, and the
    // result is compared with the exact double that formula gives.
    EXPECT_EQ (XControlScaling::XroundToDecimals (2.345, 2), std::floor (2.345 * 100 + 0.5) / 100);
    // Halves round away from zero here, so -2.5 becomes -3 and -1.25 becomes -1.3.
    EXPECT_EQ (XControlScaling::XroundToDecimals (-2.5, 0), -3.0);
    EXPECT_EQ (XControlScaling::XroundToDecimals (2.5, 0), 3.0);
    EXPECT_EQ (XControlScaling::XroundToDecimals (-1.25, 1), -1.3);
    // A negative decimal count leaves the value unchanged, and NaN passes through as NaN.
    EXPECT_EQ (XControlScaling::XroundToDecimals (7.0, -2), 7.0);
    EXPECT_TRUE (std::isnan (XControlScaling::XroundToDecimals (std::nan (""), 2)));

    // NaN becomes 0, and huge or infinite inputs saturate instead of overflowing.
    EXPECT_EQ (XControlScaling::XroundToInt32 (std::nan ("")), 0);
    EXPECT_EQ (XControlScaling::XroundToInt32 (1e300), 2147483647);
    EXPECT_EQ (XControlScaling::XroundToInt32 (-1e300), (juce::int32) I32MIN);
    EXPECT_EQ (XControlScaling::XroundToInt32 (std::numeric_limits<double>::infinity()), 2147483647);
    // Unlike XroundToDecimals, halves round upward here, so 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ (XControlScaling::XroundToInt32 (2.5), 3);
    EXPECT_EQ (XControlScaling::XroundToInt32 (-2.5), -2);
    EXPECT_EQ (XControlScaling::XtruncateToInt32 (-2.9), -2);
    EXPECT_EQ (XControlScaling::XsaturateToInt32 ((juce::int64) 1 << 40), 2147483647);
    EXPECT_EQ (XControlScaling::XsaturateToInt32 (-((juce::int64) 1 << 40)), (juce::int32) I32MIN);
}

TEST_F (XControlScalingTest, OwnParameterSnapsToTheEffectiveStepAndNeverClamps)
{
    struct Case { const char* name; juce::int32 step; juce::int32 written; juce::int32 sent; };
    // The expectations show that the control's step is used only when it is larger than the
    // definition's. STEP 2 still snaps 13 to 10, STEP 10 snaps 27 to 20, and a step of 0, -1 or
    // unset falls back to 5. A value past the bounds, such as 103, is sent unclamped.
    const Case cases[] = {
        { "definition step 5", XControlBaseComponent::C_unsetStep, 13, 10 },
        { "at the minimum", XControlBaseComponent::C_unsetStep, 0, 0 },
        { "at the maximum", XControlBaseComponent::C_unsetStep, 100, 100 },
        { "beyond the maximum", XControlBaseComponent::C_unsetStep, 103, 103 },
        { "STEP 2 below the definition's 5", 2, 13, 10 },
        { "STEP 10 above the definition's 5", 10, 27, 20 },
        { "STEP 0: the definition's 5", 0, 13, 10 },
        { "STEP -1: the definition's 5", -1, 13, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = makeControl();
        control->stepValue = c.step;
        ASSERT_TRUE (control->XaddDSPParameter (ownParameter (1).release()));
        control->XupdateNetworkDSPValue (c.written);
        EXPECT_EQ (control->displayRawValue, c.sent);
        // The snapped value is both the displayed raw value and the value sent, and it keeps the
        // same var type.
        EXPECT_TRUE (control->dspValue.equalsWithSameType (c.sent));
    }
}

TEST_F (XControlScalingTest, ThirdPartyAndGenericMapsAndTheirEdges)
{
    struct Case
    {
        const char* name;
        // 2 selects a third-party parameter and any other value a generic one, as the branch below
        // shows.
        int kind;
        juce::int32 min, max, step, dspMin, dspMax;
        juce::int32 written;
    };
    // With the third-party parameter and step 5, 13 snaps to 10 and sends 1000 * 10 / 100 = 100,
    // while step 0 skips the snap and sends 130. The empty control range 5..5 sends dspMin, -80,
    // because the span is zero.
    const Case cases[] = {
        { "3rd-party worked example", 2, 0, 100, XControlBaseComponent::C_unsetStep, -80, 20, 50 },
        { "generic worked example", 3, 0, 100, XControlBaseComponent::C_unsetStep, -80, 20, 50 },
        { "3rd-party empty control range", 2, 5, 5, XControlBaseComponent::C_unsetStep, -80, 20, 7 },
        { "generic empty control range", 3, 5, 5, XControlBaseComponent::C_unsetStep, -80, 20, 7 },
        { "3rd-party step 0", 2, 0, 100, 0, 0, 1000, 13 },
        { "generic step -1", 3, 0, 100, -1, 0, 1000, 13 },
        { "3rd-party step 5", 2, 0, 100, 5, 0, 1000, 13 },
        { "unset range over a full device range", 2, XControlBaseComponent::C_unsetMin, XControlBaseComponent::C_unsetMax,
          XControlBaseComponent::C_unsetStep, (juce::int32) I32MIN, (juce::int32) I32MAX, 123456789 },
        { "generic full device range, bottom", 3, XControlBaseComponent::C_unsetMin, XControlBaseComponent::C_unsetMax,
          XControlBaseComponent::C_unsetStep, (juce::int32) I32MIN, (juce::int32) I32MAX, -2147483647 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = makeControl();
        control->XsetBindingKind (c.kind);
        control->minValue = c.min;
        control->maxValue = c.max;
        control->stepValue = c.step;
        std::unique_ptr<XDSPParameterID> id;
        if (c.kind == 2)
            id = thirdPartyParameter (c.dspMin, c.dspMax);
        else
            id = genericParameter (c.dspMin, c.dspMax);
        // The raw pointer is kept before release() so the cache is primed with the same object
        // that parameterIds now holds.
        auto* raw = id.get();
        control->parameterIds.add (id.release());
        control->xobtainDSPParameterCache (raw);

        juce::int64 snapped = c.written;
        // Unlike the own parameter, an unset step here means no snap at all rather than a fallback
        // step.
        if (c.step > 0 && c.step != XControlBaseComponent::C_unsetStep && c.written > c.min && c.written < c.max)
            snapped = c.written - ((juce::int64) c.written - c.min) % c.step;
        control->XupdateNetworkDSPValue (c.written);
        EXPECT_EQ ((juce::int64) control->displayRawValue, snapped);
        // The var is read back as int and compared with the 128-bit map of the snapped value onto
        // the device range.
        EXPECT_EQ ((juce::int64) (int) control->dspValue, expectedMap (snapped, c.min, c.max, c.dspMin, c.dspMax));

        // A report of a device value maps back.
        for (const juce::int64 device : { (juce::int64) c.dspMin, (juce::int64) c.dspMax, (juce::int64) -30 })
        {
            juce::var report ((int) device);
            // A non-numeric placeholder, so the check below proves the report itself was stored
            // with its int type.
            control->dspValue = juce::var ("none");
            control->xupdateObjectDSPValue (report);
            // Reports map the other way: -30 of -80..20 onto 0..100 gives 50.
            EXPECT_EQ ((juce::int64) control->displayRawValue, expectedMap (device, c.dspMin, c.dspMax, c.min, c.max));
            EXPECT_TRUE (control->dspValue.equalsWithSameType ((int) device));
        }
    }
}

TEST_F (XControlScalingTest, DisplayNumbersOfEachKind)
{
    auto third = makeControl();
    third->XsetBindingKind (2);
    third->minValue = 0;
    third->maxValue = 100;
    // The checks below show one decimal and the unit dB, so raw 50 displays as 5.0 and "5.0dB".
    auto* command = thirdPartyParameter (-80, 20, 1, "dB").release();
    third->parameterIds.add (command);
    third->xobtainDSPParameterCache (command);
    juce::var report (-30);
    third->xupdateObjectDSPValue (report);
    EXPECT_EQ (third->displayRawValue, 50);
    EXPECT_EQ (third->displayDouble, 5.0);
    EXPECT_EQ (third->displayString, "5.0dB");
    EXPECT_EQ (third->XconvertDisplayRawValueToDisplayDouble (55), 5.5);
    EXPECT_EQ (third->XconvertDisplayDoubleToDisplayRawValue (5.5), 55);
    // 10.1 is raw 101, past the maximum of 100, so the checked conversion returns the current 50
    // and the unchecked one returns 101.
    EXPECT_EQ (third->XconvertDisplayDoubleToDisplayRawValue (10.1), 50);   // out of range: current value
    EXPECT_EQ (third->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (10.1), 101);
    EXPECT_EQ (third->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (std::nan ("")), 50);   // no number: current value
    EXPECT_EQ (third->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (1e300), 2147483647);
    EXPECT_TRUE (third->XconvertDisplayDoubleToDSPRawValue (5.0).equalsWithSameType (-30));
    // -1e300 saturates to I32MIN, which the map turns into -80 + I32MIN and then clamps back to
    // I32MIN.
    EXPECT_TRUE (third->XconvertDisplayDoubleToDSPRawValue (-1e300).equalsWithSameType (
        (int) expectedMap (I32MIN, 0, 100, -80, 20)));

    auto own = makeControl();
    // The checks show that this definition starts at raw -20 and shows one decimal with the unit
    // dB.
    ASSERT_TRUE (own->XaddDSPParameter (ownParameter (3).release()));
    EXPECT_EQ (own->displayRawValue, -20);
    EXPECT_EQ (own->displayDouble, -2.0);
    EXPECT_EQ (own->displayString, "-2.0dB");
    // 3.04 rounds to one decimal, 3.0, which is raw 30.
    EXPECT_EQ (own->XconvertDisplayDoubleToDisplayRawValue (3.04), 30);
    EXPECT_EQ (own->XconvertDisplayDoubleToDisplayRawValue (500.0), -20);   // beyond 1200: current value
    EXPECT_EQ (own->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (std::nan ("")), -20);
    EXPECT_TRUE (own->XconvertDisplayDoubleToDSPRawValue (std::nan ("")).equalsWithSameType (-20));
    // NaN and out-of-range input also keep the current -20 on the DSP side.
    EXPECT_TRUE (own->XconvertDisplayDoubleToDSPRawValue (1e12).equalsWithSameType (-20));   // out of range: stays
    EXPECT_TRUE (own->XconvertDisplayDoubleToDSPRawValue (3.04).equalsWithSameType (30));
    EXPECT_EQ (own->XconvertDisplayRawValueToDisplayDouble (-25), -2.5);

    auto none = makeControl();
    // A control with no parameter converts every value to zero.
    EXPECT_EQ (none->XconvertDisplayRawValueToDisplayDouble (5), 0.0);
    EXPECT_EQ (none->XconvertDisplayDoubleToDisplayRawValue (5.0), 0);
}

} // namespace xcontrolscalingtest
