#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XUtility.h"
#include <cstdio>
#include <limits>

// Text forms shared by the identity and parameter-address classes: dotted IPv4 and MAC
// texts, leading-integer reading and decimal display texts. Private to the identifiers.
namespace
{
    inline int xidHexDigit (juce::juce_wchar c)
    {
        if (c >= '0' && c <= '9') return (int) (c - '0');
        if (c >= 'a' && c <= 'f') return (int) (c - 'a') + 10;
        if (c >= 'A' && c <= 'F') return (int) (c - 'A') + 10;
        return -1;
    }

    // Address texts go through the foundation's conversions.
    inline juce::String xidIpToString (const juce::uint8* bytes) { return XUtility::XconvertIpAddressToString (bytes); }
    inline bool xidStringToIp (const juce::String& text, juce::uint8* bytes) { return XUtility::XconvertStringToIPAddress (text, bytes); }
    inline bool xidStringToMac (const juce::String& text, juce::uint8* bytes) { return XUtility::XconvertStringToMacAddress (text, bytes); }
    inline juce::String xidMacToString (const juce::uint8* bytes) { return XUtility::XconvertMacAddressToString (bytes); }

    // The leading decimal integer of a text as atoi reads it (white space, one sign, digits),
    // accumulated in 64 bits that wrap, so callers can keep the field's width.
    inline juce::uint64 xidLeadingBits (const juce::String& text)
    {
        return (juce::uint64) XUtility::XparseLeadingInt64 (text);
    }

    // A flag attribute: true only for the exact text "TRUE".
    inline bool xidReadFlag (const juce::XmlElement* element, const char* name)
    {
        return element->getStringAttribute (name) == "TRUE";
    }

    inline juce::uint64 xidAttributeBits (const juce::XmlElement* element, const char* name)
    {
        return xidLeadingBits (element->getStringAttribute (name));
    }

    // A signed 32-bit attribute read as its leading integer; missing when it is absent.
    inline juce::int32 xidReadInt32 (const juce::XmlElement* element, const char* name, juce::int32 missing)
    {
        if (! element->hasAttribute (name))
            return missing;
        return (juce::int32) (juce::uint32) xidAttributeBits (element, name);
    }

    // Writes the tag (a blank, the name, '="'), the value as it is and the closing quote.
    inline bool xidWriteTag (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + "\"");
    }

    // A double truncated toward zero into an int, held within the int range; NaN gives 0.
    inline int xidTruncateToInt (double x)
    {
        return XUtility::XtruncateToInt32 (x);
    }

    // A raw value shown with 1, 2 or 3 decimals ("%.1f" of raw / 10 and so on); any other
    // number of decimals gives the plain integer text.
    inline juce::String xidDecimalText (int raw, int decimals)
    {
        if (decimals < 1 || decimals > 3)
            return juce::String (raw);
        static const char* const formats[] = { "%.1f", "%.2f", "%.3f" };
        static const double divisors[] = { 10.0, 100.0, 1000.0 };
        char text[64];
        std::snprintf (text, sizeof (text), formats[decimals - 1], (double) raw / divisors[decimals - 1]);
        return juce::String (text);
    }
}
