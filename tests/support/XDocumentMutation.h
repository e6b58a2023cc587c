#pragma once
#include "foundation/XJuceHeaders.h"
#include <iterator>

// Random damage to an XML document's text for the loaders' fuzz tests: a flipped character,
// a removed or repeated run, a quoted value replaced by a hostile number, or one of the given
// element names put in front of an element.
namespace xmlfuzz
{
    // Numbers that probe counts, indices and sizes.
    inline const char* const C_hostileNumbers[] = { "-1", "0", "255", "256", "257", "65535", "65536", "2147483647",
                                                    "-2147483648", "4294967295", "99999999999999999999", "1e9", "", "x" };

    inline juce::String XmutateDocument (const juce::String& text, juce::Random& random, const juce::StringArray& elementNames)
    {
        const int length = text.length();
        if (length == 0)
            return text;
        const int at = random.nextInt (length);
        switch (random.nextInt (5))
        {
            case 0:
                return text.substring (0, at) + juce::String::charToString ((juce::juce_wchar) (32 + random.nextInt (95)))
                     + text.substring (at + 1);
            case 1:
                return text.substring (0, at) + text.substring (juce::jmin (length, at + 1 + random.nextInt (200)));
            case 2:
            {
                const auto run = text.substring (at, at + 1 + random.nextInt (400));
                return text.substring (0, at) + run + run + text.substring (at + run.length());
            }
            case 3:
            {
                // The next quoted value becomes a hostile number.
                const int open = text.indexOf (at, "=\"");
                const int close = open >= 0 ? text.indexOf (open + 2, "\"") : -1;
                if (close < 0)
                    return text;
                const auto* number = C_hostileNumbers[random.nextInt ((int) std::size (C_hostileNumbers))];
                return text.substring (0, open + 2) + number + text.substring (close);
            }
            default:
            {
                const int open = text.indexOf (at, "<");
                if (open < 0 || elementNames.isEmpty())
                    return text;
                return text.substring (0, open + 1) + elementNames[random.nextInt (elementNames.size())] + " "
                     + text.substring (open + 1);
            }
        }
    }
}
