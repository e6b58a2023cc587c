/*
 * Checks a printf-style format from a user's file and, when it passes, hands it to snprintf with
 * the number passed as the type its one conversion reads. acceptedConversion scans the format once
 * and yields the conversion character and length modifier, or a zero type that every public entry
 * point treats as refusal. The public formatters pick the argument type from that result. Real
 * output goes through withDotDecimalPoint so the text carries '.' whatever the C locale is, and
 * every formatter returns -1 rather than the length of a cut-off text.
 */
#include "protocols/generic/XGenericNumberFormat.h"
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace xgenericnumberformat
{
    // The one conversion of a format: its character (0 when the format is not acceptable) and
    // its length modifier.
    struct XConversion
    {
        // Zero here is the refusal marker that every caller tests.
        char type = 0;
        // Empty when the conversion has no modifier; otherwise it points at one of
        // lengthModifier's static strings, so it stays valid after the call.
        const char* length = "";
    };

    // The length modifier at p that the kind's conversions may carry, or null; the longer forms
    // are tried first.
    static const char* lengthModifier (const char* p, XGenericNumberFormat::Kind kind)
    {
        // The two-letter forms stand before their one-letter prefixes, so "hhd" matches "hh" and
        // not "h" followed by a stray 'h'.
        static const char* const integerModifiers[] = { "hh", "h", "ll", "l", "j", "z", "t" };
        static const char* const realModifiers[] = { "l", "L" };
        const bool real = kind == XGenericNumberFormat::REAL;
        const auto* begin = real ? realModifiers : integerModifiers;
        const auto* end = real ? std::end (realModifiers) : std::end (integerModifiers);
        // Compares only as many characters as the modifier has, so whatever follows it in the
        // format is not looked at here.
        for (const auto* m = begin; m != end; ++m)
            if (std::strncmp (p, *m, std::strlen (*m)) == 0)
                return *m;
        return nullptr;
    }

    static XConversion acceptedConversion (const juce::String& format, XGenericNumberFormat::Kind kind)
    {
        // Formats longer than C_maxFormatLength UTF-8 bytes are refused before any scanning.
        if (format.isEmpty() || format.getNumBytesAsUTF8() > (size_t) XGenericNumberFormat::C_maxFormatLength)
            return {};
        const char* conversions = kind == XGenericNumberFormat::REAL ? "fFeEgGaA" : "diouxX";
        XConversion found;

        // Example "T=%+5.2f%%": the first '%' is stepped over, the flag loop skips '+', the width
        // '5' counts one digit, the precision '2' one digit, there is no modifier and 'f' is
        // recorded; the later "%%" is skipped as literal text, so the result is type 'f' with an
        // empty length.
        for (const char* p = format.toRawUTF8(); *p != 0; ++p)
        {
            if (*p != '%')
                continue;
            ++p;
            // A doubled '%' is literal text; the loop's own increment then steps past the second
            // one.
            if (*p == '%')
                continue;
            // A second conversion makes the whole format unacceptable.
            if (found.type != 0)
                return {};
            while (*p != 0 && std::strchr ("-+ #0", *p) != nullptr)
                ++p;
            // A width of three or more digits is refused, e.g. "%100d".
            for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
                if (++digits > 2)
                    return {};
            // The pre-increment in the condition steps over the '.' and then over each digit,
            // leaving p on the first non-digit; "%.f" passes with no precision digits.
            if (*p == '.')
                for (int digits = 0; *++p >= '0' && *p <= '9';)
                    if (++digits > 2)
                        return {};
            if (const char* length = lengthModifier (p, kind))
            {
                found.length = length;
                p += std::strlen (length);
            }
            // This also refuses a '%' at the very end, a conversion of the other kind, and
            // anything else such as 's', 'n' or '*'.
            if (*p == 0 || std::strchr (conversions, *p) == nullptr)
                return {};
            found.type = *p;
        }
        return found;
    }

    // printf writes the locale's decimal point; the wire wants '.'.
    static int withDotDecimalPoint (int written, char* destination, int capacity)
    {
        // snprintf reports the length it would have written, so a value at or beyond capacity
        // means the text was cut off.
        if (written < 0 || written >= capacity)
            return -1;
        const char* point = std::localeconv()->decimal_point;
        // Only a one-character decimal point other than '.' is swapped, e.g. "3,5" becomes "3.5"
        // under a comma locale; multi-byte points are left as written.
        if (point != nullptr && point[0] != 0 && point[0] != '.' && point[1] == 0)
            for (int i = 0; i < written; ++i)
                if (destination[i] == point[0])
                    destination[i] = '.';
        return written;
    }

    // The 32-bit value passed as the type the conversion reads: sign-extended for d and i, as
    // its unsigned 32 bits otherwise.
    static int formatInteger (const XConversion& c, const char* format, juce::int32 value, char* destination, size_t capacity)
    {
        const std::string length (c.length);
        // Taking the unsigned bits first means unsigned conversions never see sign extension: -1
        // with "%lu" prints 4294967295, not the 64-bit maximum.
        const auto bits = (juce::uint32) value;
        if (c.type == 'd' || c.type == 'i')
        {
            if (length == "l")  return std::snprintf (destination, capacity, format, (long) value);
            if (length == "ll") return std::snprintf (destination, capacity, format, (long long) value);
            if (length == "j")  return std::snprintf (destination, capacity, format, (std::intmax_t) value);
            if (length == "z")  return std::snprintf (destination, capacity, format, (std::make_signed_t<std::size_t>) value);
            if (length == "t")  return std::snprintf (destination, capacity, format, (std::ptrdiff_t) value);
            // No modifier, "h" and "hh" all pass an int, since printf reads those promoted to int
            // and narrows them itself; "%hhd" of 300 prints 44.
            return std::snprintf (destination, capacity, format, (int) value);
        }
        if (length == "l")  return std::snprintf (destination, capacity, format, (unsigned long) bits);
        if (length == "ll") return std::snprintf (destination, capacity, format, (unsigned long long) bits);
        if (length == "j")  return std::snprintf (destination, capacity, format, (std::uintmax_t) bits);
        if (length == "z")  return std::snprintf (destination, capacity, format, (std::size_t) bits);
        if (length == "t")  return std::snprintf (destination, capacity, format, (std::make_unsigned_t<std::ptrdiff_t>) bits);
        // As above, "h" and "hh" fall through to unsigned int and printf narrows the value itself.
        return std::snprintf (destination, capacity, format, (unsigned int) bits);
    }
}

using namespace xgenericnumberformat;

bool XGenericNumberFormat::XisAcceptable (const juce::String& format, Kind kind)
{
    return acceptedConversion (format, kind).type != 0;
}

int XGenericNumberFormat::XformatReal (const juce::String& format, double value, char* destination, int capacity)
{
    const auto conversion = acceptedConversion (format, REAL);
    if (conversion.type == 0 || capacity <= 0)
        return -1;
    // Only the "L" modifier makes the conversion read a long double; "l" with a real conversion
    // reads a double, the same as no modifier.
    const int written = std::strcmp (conversion.length, "L") == 0
                          ? std::snprintf (destination, (size_t) capacity, format.toRawUTF8(), (long double) value)
                          : std::snprintf (destination, (size_t) capacity, format.toRawUTF8(), value);
    return withDotDecimalPoint (written, destination, capacity);
}

int XGenericNumberFormat::XformatInteger (const juce::String& format, juce::int32 value, char* destination, int capacity)
{
    const auto conversion = acceptedConversion (format, INTEGER);
    if (conversion.type == 0 || capacity <= 0)
        return -1;
    const int written = formatInteger (conversion, format.toRawUTF8(), value, destination, (size_t) capacity);
    // There is no locale step here, since the integer conversions write no decimal point.
    return written >= 0 && written < capacity ? written : -1;
}

int XGenericNumberFormat::XformatGeneral (double value, char* destination, int capacity)
{
    if (capacity <= 0)
        return -1;
    // The capacity check above keeps snprintf from being given a zero or wrapped-around size.
    return withDotDecimalPoint (std::snprintf (destination, (size_t) capacity, "%g", value), destination, capacity);
}
