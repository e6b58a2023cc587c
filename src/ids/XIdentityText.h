#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XUtility.h"

// Text forms shared by the identity and parameter-address classes: dotted IPv4 and MAC
// texts, leading-integer reading and one-write attributes. Private to the identifiers.
namespace
{
    // Address texts go through the foundation's conversions.
    inline juce::String xidIpToString (const juce::uint8* bytes) { return XUtility::XconvertIpAddressToString (bytes); }
    inline bool xidStringToIp (const juce::String& text, juce::uint8* bytes) { return XUtility::XconvertStringToIPAddress (text, bytes); }
    inline bool xidStringToMac (const juce::String& text, juce::uint8* bytes) { return XUtility::XconvertStringToMacAddress (text, bytes); }
    inline juce::String xidMacToString (const juce::uint8* bytes) { return XUtility::XconvertMacAddressToString (bytes); }

    // The leading decimal integer of a text as atoi reads it (white space, one sign, digits),
    // accumulated in 64 bits that wrap, so callers can keep the field's width.
    inline juce::uint64 xidLeadingBits (const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
            ++p;
        bool negative = false;
        if (*p == '+' || *p == '-')
        {
            negative = (*p == '-');
            ++p;
        }
        juce::uint64 value = 0;
        while (*p >= '0' && *p <= '9')
        {
            value = value * 10u + (juce::uint64) (*p - '0');
            ++p;
        }
        return negative ? (juce::uint64) 0 - value : value;
    }

    inline juce::uint64 xidAttributeBits (const juce::XmlElement* element, const char* name)
    {
        return xidLeadingBits (element->getStringAttribute (name));
    }

    // One attribute in one write: a blank, the name, "=", and the value in double quotes.
    inline bool xidWriteAttribute (juce::FileOutputStream* stream, const juce::String& name,
                                   const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, " " + name + "=\"" + value + "\"");
    }

    inline bool xidWriteTextAttribute (juce::FileOutputStream* stream, const juce::String& name,
                                       const juce::String& value)
    {
        return xidWriteAttribute (stream, name, XXMLUtility::XconvertTextForXML (value));
    }
}
