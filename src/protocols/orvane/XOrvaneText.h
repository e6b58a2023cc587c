#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XUtility.h"

// Value helpers of the newer-family protocol: device IDs from MACs, texts, decimal numbers
// and flags. Address texts go through XUtility's conversions.
namespace XOrvaneText
{
    // The MAC read as a 48-bit big-endian number.
    inline juce::uint64 macToDeviceID (const juce::uint8* mac)
    {
        juce::uint64 id = 0;
        for (int i = 0; i < 6; ++i)
            id = (id << 8) | mac[i];
        return id;
    }

    // The value's text: its bytes up to its length or the first 0 byte, as UTF-8 (as Latin-1
    // when they are not valid UTF-8). Not XUtility::XcreateStringFromCharArray, which also ends
    // at 0xFF (older-family fields).
    inline juce::String bytesToText (const juce::uint8* value, unsigned length)
    {
        return XUtility::XcreateStringFromBytes (value, length);
    }

    // C-style decimal: leading blanks, one sign, digits up to the first other character; 0 without digits.
    inline juce::int64 bytesToNumber (const juce::uint8* value, unsigned length)
    {
        if (value == nullptr)
            return 0;
        unsigned n = 0;
        while (n < length && (value[n] == ' ' || value[n] == '\t'))
            ++n;
        bool negative = false;
        if (n < length && (value[n] == '-' || value[n] == '+'))
            negative = value[n++] == '-';
        juce::uint64 result = 0;
        while (n < length && value[n] >= '0' && value[n] <= '9')
            result = result * 10u + (juce::uint64) (value[n++] - '0');
        // Negated as unsigned: "-9223372036854775808" must not overflow a signed negation.
        return (juce::int64) (negative ? (juce::uint64) 0 - result : result);
    }

    inline bool isFlagOn (const juce::uint8* value, unsigned length)
    {
        return value != nullptr && length == 1 && value[0] == '1';
    }

    inline bool equalsText (const juce::uint8* value, unsigned length, const char* text)
    {
        const auto n = std::strlen (text);
        return value != nullptr && length == n && std::memcmp (value, text, n) == 0;
    }
}
