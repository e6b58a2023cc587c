#pragma once
#include "foundation/XJuceHeaders.h"

// What the host's font configuration (fontconfig) knows of the characters its font families
// cover. The framework draws every character of a text with the one typeface it is given (no
// per-glyph fallback on Linux), so the look and feel asks here for a family that has the
// glyphs of a user-interface language.
class XHostFontCoverage
{
public:
    // The fontconfig language tag of a user-interface language: "en", "zh-cn", "zh-tw", "de",
    // "it", "fr", "es" for 0 to 6; "en" for any other number.
    static const char* XlanguageTag (int language);

    // Families of scalable fonts that cover the language, in the order fontconfig prefers them
    // for sans-serif text in that language; every name a font carries is listed. Empty when
    // fontconfig is not available or knows no such font.
    static juce::StringArray XfamiliesForLanguage (int language);
};
