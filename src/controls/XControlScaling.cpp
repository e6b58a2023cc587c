/*
 * Static helpers that do the panel controls' integer maps in 128-bit arithmetic and then clamp to
 * the int32 range. The same saturating helper ends every integer result, and the floating-point
 * rounding helpers sit beside it.
 */
#include "controls/XControlScaling.h"
#include "foundation/XUtility.h"
#include <cmath>
#include <limits>

namespace
{
    // 128 bits hold any product of two differences of int64 values without overflow.
    __extension__ using Wide = __int128;

    juce::int32 xsaturate (Wide value)
    {
        if (value > (Wide) std::numeric_limits<juce::int32>::max())
            return std::numeric_limits<juce::int32>::max();
        if (value < (Wide) std::numeric_limits<juce::int32>::min())
            return std::numeric_limits<juce::int32>::min();
        return (juce::int32) value;
    }
}

juce::int32 XControlScaling::XlinearMap (juce::int64 value, juce::int64 fromMin, juce::int64 fromMax,
                                         juce::int64 toMin, juce::int64 toMax)
{
    // Example: value 50, from 0..100, to 0..255 gives 255*50 = 12750, and 12750/100 = 127 (127.5
    // truncated). Value -1, from 0..2, to 0..3 gives -3/2 = -1, not the floor -2.
    const Wide span = (Wide) fromMax - (Wide) fromMin;
    if (span == 0)
        return xsaturate (toMin);
    // C++ division truncates toward zero, as the maps require.
    const Wide product = ((Wide) toMax - (Wide) toMin) * ((Wide) value - (Wide) fromMin);
    return xsaturate ((Wide) toMin + product / span);
}

juce::int32 XControlScaling::XsnapToStep (juce::int32 value, juce::int64 minimum, juce::int64 maximum, juce::int64 step)
{
    // The ends of the range are left as they are. Because value > minimum here, the remainder is
    // never negative. Example: value 17, minimum 5, step 5 gives 17 - (12 % 5) = 15.
    if (step <= 0 || ! ((juce::int64) value > minimum && (juce::int64) value < maximum))
        return value;
    return xsaturate ((Wide) value - ((Wide) value - (Wide) minimum) % (Wide) step);
}

double XControlScaling::XpowerOfTen (int exponent)
{
    return exponent <= 0 ? 1.0 : std::pow (10.0, (double) exponent);
}

double XControlScaling::XroundToDecimals (double value, int decimals)
{
    const double scale = XpowerOfTen (decimals);
    const double scaled = value * scale;
    // Half rounds away from zero. With one decimal, 1.25 gives 12.5, then 13, then 1.3, and -1.25
    // gives -1.3.
    const double rounded = scaled >= 0.0 ? std::floor (scaled + 0.5) : std::ceil (scaled - 0.5);
    return rounded / scale;
}

juce::int32 XControlScaling::XtruncateToInt32 (double value)
{
    return XUtility::XtruncateToInt32 (value);
}

juce::int32 XControlScaling::XroundToInt32 (double value)
{
    // Half rounds upward here: -2.5 becomes floor(-2.0) = -2, unlike XroundToDecimals.
    return XtruncateToInt32 (std::floor (value + 0.5));
}

juce::int32 XControlScaling::XsaturateToInt32 (juce::int64 value)
{
    return xsaturate (value);
}

juce::int32 XControlScaling::XsegmentsLit (juce::int64 value, juce::int64 minimum, juce::int64 maximum, juce::int64 count)
{
    const Wide span = (Wide) maximum - (Wide) minimum;
    if (span == 0 || count <= 0)
        return 0;
    // Example: value 30, range 0..100, count 8 gives 240/100 = 2 segments. With a reversed range
    // 100..0, (30-100)*8/(-100) gives 5.
    const Wide lit = ((Wide) value - (Wide) minimum) * (Wide) count / span;
    return (juce::int32) juce::jlimit<Wide> (0, (Wide) count, lit);
}

juce::int32 XControlScaling::XvarToInt32 (const juce::var& value)
{
    // Other kinds of value fall through to var's own int conversion.
    if (value.isInt64())
        return XsaturateToInt32 ((juce::int64) value);
    if (value.isDouble())
        return XtruncateToInt32 ((double) value);
    return (int) value;
}
