#pragma once
#include "foundation/XJuceHeaders.h"

// The printf-style STR_FORMAT of a fixed-width ASCII number field. The format comes from a
// user's file, so it is used only when it is literal text around exactly one conversion of the
// field's kind: for reals one of f F e E g G a A (length modifier l or L), for integers one of
// d i o u x X (length modifier hh h l ll j z t), each with optional flags (- + blank # 0) and a
// width and precision of at most two digits; "%%" is literal text. The value is passed as the
// type the conversion reads. No '*', positional argument, %n, %s or any other conversion.
class XGenericNumberFormat
{
public:
    enum Kind { REAL, INTEGER };

    static bool XisAcceptable (const juce::String& format, Kind kind);

    // The formatted text into destination; the number of characters, or -1 when the format is
    // not acceptable or the text does not fit.
    static int XformatReal (const juce::String& format, double value, char* destination, int capacity);
    static int XformatInteger (const juce::String& format, juce::int32 value, char* destination, int capacity);

    // The real in the general notation with six significant digits ("%g"), '.' as decimal point.
    static int XformatGeneral (double value, char* destination, int capacity);

    static constexpr int C_maxFormatLength = 64;
};
