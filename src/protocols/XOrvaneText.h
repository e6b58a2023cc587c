#pragma once
#include "foundation/XJuceHeaders.h"

// Value texts of the newer-family protocol: dotted IPv4 addresses, MAC addresses as
// upper-case hexadecimal pairs joined by "-", decimal numbers and flags.
namespace XOrvaneText
{
    // Dotted decimal of four bytes, first byte first.
    inline juce::String ipToText (const juce::uint8* ip)
    {
        return juce::String (ip[0]) + "." + juce::String (ip[1]) + "." + juce::String (ip[2]) + "." + juce::String (ip[3]);
    }

    // Exactly four non-empty unsigned decimal fields of at most 255; ip is written only on success.
    inline bool textToIp (const juce::String& text, juce::uint8* ip)
    {
        juce::uint8 bytes[4] = {};
        auto p = text.getCharPointer();
        for (int field = 0; field < 4; ++field)
        {
            if (field > 0)
            {
                if (*p != '.')
                    return false;
                ++p;
            }
            int value = 0, digits = 0;
            while (*p >= '0' && *p <= '9')
            {
                value = value * 10 + (int) (*p - '0');
                ++p;
                if (++digits > 3 || value > 255)
                    return false;
            }
            if (digits == 0)
                return false;
            bytes[field] = (juce::uint8) value;
        }
        if (! p.isEmpty())
            return false;
        std::memcpy (ip, bytes, 4);
        return true;
    }

    inline juce::String macToText (const juce::uint8* mac)
    {
        juce::String text;
        for (int i = 0; i < 6; ++i)
        {
            if (i > 0)
                text << "-";
            text << juce::String::toHexString ((int) mac[i]).paddedLeft ('0', 2).toUpperCase();
        }
        return text;
    }

    // Six pairs of hexadecimal digits, each of the first five followed by ":" or "-". On
    // failure the six bytes are 0.
    inline bool textToMac (const juce::String& text, juce::uint8* mac)
    {
        auto hex = [] (juce::juce_wchar c) -> int
        {
            if (c >= '0' && c <= '9') return (int) (c - '0');
            if (c >= 'a' && c <= 'f') return (int) (c - 'a') + 10;
            if (c >= 'A' && c <= 'F') return (int) (c - 'A') + 10;
            return -1;
        };
        juce::uint8 bytes[6] = {};
        auto p = text.getCharPointer();
        bool ok = true;
        for (int pair = 0; pair < 6 && ok; ++pair)
        {
            const int high = hex (*p);
            const int low = high < 0 ? -1 : hex (*(p + 1));
            if (high < 0 || low < 0)
            {
                ok = false;
                break;
            }
            p += 2;
            bytes[pair] = (juce::uint8) (high * 16 + low);
            if (pair < 5)
            {
                if (*p != ':' && *p != '-')
                    ok = false;
                else
                    ++p;
            }
        }
        if (! ok)
            std::memset (bytes, 0, 6);
        std::memcpy (mac, bytes, 6);
        return ok;
    }

    // The MAC read as a 48-bit big-endian number.
    inline juce::uint64 macToDeviceID (const juce::uint8* mac)
    {
        juce::uint64 id = 0;
        for (int i = 0; i < 6; ++i)
            id = (id << 8) | mac[i];
        return id;
    }

    // The value's text: its bytes up to its length or the first 0 byte, as UTF-8.
    inline juce::String bytesToText (const juce::uint8* value, unsigned length)
    {
        if (value == nullptr)
            return {};
        unsigned n = 0;
        while (n < length && value[n] != 0)
            ++n;
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (value), (int) n);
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
        return negative ? -(juce::int64) result : (juce::int64) result;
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
