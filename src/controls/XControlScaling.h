#pragma once
#include "foundation/XJuceHeaders.h"

// The integer arithmetic of the panel controls: linear maps between a display range and a
// device range, snapping to a step, rounding to decimals and conversion of wide or
// floating-point results to 32 bits. Every map is exact (128-bit intermediate products),
// truncates toward zero, and saturates instead of wrapping; an empty source range maps to
// the target's minimum.
class XControlScaling
{
public:
    // toMin + (toMax - toMin) * (value - fromMin) / (fromMax - fromMin), saturated to 32 bits;
    // toMin (saturated) when fromMax equals fromMin.
    static juce::int32 XlinearMap (juce::int64 value, juce::int64 fromMin, juce::int64 fromMax,
                                   juce::int64 toMin, juce::int64 toMax);
    // value - ((value - minimum) remainder step) when minimum < value < maximum and step > 0;
    // the value itself otherwise (nothing clamps it).
    static juce::int32 XsnapToStep (juce::int32 value, juce::int64 minimum, juce::int64 maximum, juce::int64 step);
    // Rounds half away from zero to the given number of decimals (none for 0 or less).
    static double XroundToDecimals (double value, int decimals);
    // 10 to the power of the exponent (1 for 0 or less).
    static double XpowerOfTen (int exponent);
    // floor (value + 0.5), saturated to 32 bits; NaN gives 0.
    static juce::int32 XroundToInt32 (double value);
    // The value truncated toward zero, saturated to 32 bits; NaN gives 0.
    static juce::int32 XtruncateToInt32 (double value);
    static juce::int32 XsaturateToInt32 (juce::int64 value);
    // A device value as a 32-bit integer: wide and floating-point values saturate.
    static juce::int32 XvarToInt32 (const juce::var& value);
    // The number of the count segments lit for a value in a range: (value - minimum) * count /
    // (maximum - minimum) in 64 bits, clipped to 0..count. An empty range lights none; a
    // reversed range (maximum below minimum) keeps its inverted scale.
    static juce::int32 XsegmentsLit (juce::int64 value, juce::int64 minimum, juce::int64 maximum, juce::int64 count);
};
