/*
 * Vets printf-style formats that arrive as data, then formats one real or 32-bit integer through
 * snprintf with them. Each formatter returns the number of characters written, or -1 when the
 * format is rejected, snprintf fails or the output does not fit in capacity. Every formatter with
 * a format first has acceptedConversion vet it, so snprintf only gets a format that reads exactly
 * the one argument it is passed. Real output has a one-character locale decimal point turned into
 * '.'.
 */
#include "protocols/XGenericNumberFormat.h"
#include <clocale>
#include <cstdio>
#include <cstring>

namespace
{
    // The conversion character of an acceptable format, or 0.
    char acceptedConversion (const juce::String& format, XGenericNumberFormat::Kind kind)
    {
        // Rejects an empty or over-long format before scanning it. An accepted format has exactly
        // one conversion, with optional flags, and a width and a precision of at most two digits
        // each; no length modifier is allowed, and "%%" is a literal. As REAL, "%08.3f" gives 'f';
        // "%ld", "%100d" and "%d%d" give 0, and so does a format with no conversion.
        if (format.isEmpty() || format.getNumBytesAsUTF8() > (size_t) XGenericNumberFormat::C_maxFormatLength)
            return 0;
        const char* text = format.toRawUTF8();
        const char* conversions = kind == XGenericNumberFormat::REAL ? "fFeEgGaA" : "diouxX";
        char found = 0;

        for (const char* p = text; *p != 0; ++p)
        {
            if (*p != '%')
                continue;
            ++p;
            if (*p == '%')
                continue;
            if (found != 0)
                return 0;
            while (*p != 0 && std::strchr ("-+ #0", *p) != nullptr)
                ++p;
            int digits = 0;
            while (*p >= '0' && *p <= '9')
            {
                ++p;
                if (++digits > 2)
                    return 0;
            }
            if (*p == '.')
            {
                ++p;
                digits = 0;
                while (*p >= '0' && *p <= '9')
                {
                    ++p;
                    if (++digits > 2)
                        return 0;
                }
            }
            if (*p == 0 || std::strchr (conversions, *p) == nullptr)
                return 0;
            found = *p;
        }
        return found;
    }

    // printf writes the locale's decimal point; the wire wants '.'.
    int withDotDecimalPoint (int written, char* destination, int capacity)
    {
        if (written < 0 || written >= capacity)
            return -1;
        // Only a single-byte point other than '.' is replaced; a longer one leaves the text as
        // written.
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && point[0] != 0 && point[0] != '.' && point[1] == 0)
            for (int i = 0; i < written; ++i)
                if (destination[i] == point[0])
                    destination[i] = '.';
        return written;
    }
}

bool XGenericNumberFormat::XisAcceptable (const juce::String& format, Kind kind)
{
    return acceptedConversion (format, kind) != 0;
}

int XGenericNumberFormat::XformatReal (const juce::String& format, double value, char* destination, int capacity)
{
    if (acceptedConversion (format, REAL) == 0 || capacity <= 0)
        return -1;
    return withDotDecimalPoint (std::snprintf (destination, (size_t) capacity, format.toRawUTF8(), value), destination, capacity);
}

int XGenericNumberFormat::XformatInteger (const juce::String& format, juce::int32 value, char* destination, int capacity)
{
    const char conversion = acceptedConversion (format, INTEGER);
    if (conversion == 0 || capacity <= 0)
        return -1;
    // With d and i the value is passed signed; o, u, x and X get its bits as unsigned, so -1 with
    // "%x" writes ffffffff.
    const int written = (conversion == 'd' || conversion == 'i')
                          ? std::snprintf (destination, (size_t) capacity, format.toRawUTF8(), (int) value)
                          : std::snprintf (destination, (size_t) capacity, format.toRawUTF8(), (unsigned int) value);
    return written >= 0 && written < capacity ? written : -1;
}

int XGenericNumberFormat::XformatGeneral (double value, char* destination, int capacity)
{
    if (capacity <= 0)
        return -1;
    // Six significant digits, so 1234567.0 becomes 1.23457e+06.
    return withDotDecimalPoint (std::snprintf (destination, (size_t) capacity, "%g", value), destination, capacity);
}
