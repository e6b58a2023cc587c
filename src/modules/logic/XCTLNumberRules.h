#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XUtility.h"
#include <cmath>
#include <limits>

// Conversions of the numbers logic modules compute with into whole numbers and narrower reals.
// Every one is defined for NaN and for values out of the target's range, where a plain cast
// would not be.
namespace XCTLNumberRules
{
    constexpr double C_two63 = 9223372036854775808.0;

    // Truncated toward zero when the whole part fits into 64 bits; false for NaN or beyond.
    inline bool XtruncateToInt64 (double value, juce::int64& out)
    {
        const double whole = std::trunc (value);
        if (! (whole >= -C_two63 && whole < C_two63))   // also false for NaN
            return false;
        out = (juce::int64) whole;
        return true;
    }

    // The whole thousandths of a value, truncated toward zero; NaN and values whose thousandths
    // do not fit into 64 bits give the smallest 64-bit integer.
    inline juce::int64 XthousandthsOf (double value)
    {
        juce::int64 result = 0;
        return XtruncateToInt64 (value * 1000.0, result) ? result : std::numeric_limits<juce::int64>::min();
    }

    // Truncated toward zero to 32 bits; NaN and values that do not fit give the smallest 32-bit
    // integer.
    inline juce::int32 XtruncateOrSmallest32 (double value)
    {
        if (! (value > -2147483649.0 && value < 2147483648.0))
            return std::numeric_limits<juce::int32>::min();
        return (juce::int32) value;
    }

    // Truncated toward zero to 32 bits; false for NaN and values that do not fit.
    inline bool XtruncateToInt32 (double value, juce::int32& out)
    {
        if (! (value > -2147483649.0 && value < 2147483648.0))
            return false;
        out = (juce::int32) value;
        return true;
    }

    // A selection number: the whole part of the value wrapped modulo 2^32 (-1 gives 4294967295).
    // NaN and values beyond 64 bits select nothing (0). whole32 is the same whole part as a
    // signed 32-bit number, by which two selections are compared.
    inline juce::uint32 XselectionOf (double value, juce::int32* whole32 = nullptr)
    {
        juce::int64 whole = 0;
        if (! XtruncateToInt64 (value, whole))
            whole = 0;
        const auto wrapped = (juce::uint32) (juce::uint64) whole;
        if (whole32 != nullptr)
            *whole32 = (juce::int32) wrapped;
        return wrapped;
    }

    // Rounded to single precision; beyond the single range the value becomes an infinity of its
    // sign, NaN stays NaN.
    inline float XtoSingle (double value)
    {
        if (std::isnan (value))
            return std::numeric_limits<float>::quiet_NaN();
        if (value > (double) std::numeric_limits<float>::max())
            return std::numeric_limits<float>::infinity();
        if (value < -(double) std::numeric_limits<float>::max())
            return -std::numeric_limits<float>::infinity();
        return (float) value;
    }

    // A value read as an integer setting: reals truncated and held within 32 bits (NaN 0).
    inline juce::int32 XintOf (const juce::var& value)
    {
        if (value.isDouble())
            return XUtility::XtruncateToInt32 ((double) value);
        return (int) value;
    }

    // The real of a text, as the framework reads a number.
    inline double XdoubleOf (const juce::String& text)
    {
        auto p = text.getCharPointer();
        return juce::CharacterFunctions::readDoubleValue (p);
    }

    // Whether x compares to c by a comparison operator setting: 0 =, 1 !=, 2 >, 3 >=, 4 <, 5 <=;
    // any other operator never holds.
    inline bool XoperatorHolds (juce::int32 op, juce::int64 x, juce::int64 c)
    {
        switch (op)
        {
            case 0: return x == c;
            case 1: return x != c;
            case 2: return x > c;
            case 3: return x >= c;
            case 4: return x < c;
            case 5: return x <= c;
            default: return false;
        }
    }
}
