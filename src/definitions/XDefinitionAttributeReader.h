#pragma once
#include "foundation/XJuceHeaders.h"

// Attribute reading shared by the definition kinds. Names are matched exactly (the first
// attribute of that name); an absent attribute gives the stated default.
class XDefinitionAttributeReader
{
public:
    // The leading decimal integer of a text, the way atoi reads it: leading blanks, an
    // optional sign, digits up to the first other character; no digits give 0.
    static int XparseInt (const juce::String& text);
    // The same in 64 bits, as atoll reads it; digits past 64 bits wrap.
    static juce::int64 XparseInt64 (const juce::String& text);
    // The leading decimal real of a text: leading blanks, an optional sign, digits with an
    // optional decimal point and exponent; a text that does not begin so gives 0.
    static double XparseReal (const juce::String& text);
    // Every hexadecimal digit of the text in order, every other character skipped; low 32 bits.
    static juce::uint32 XparseHex (const juce::String& text);

    static bool XhasAttribute (const juce::XmlElement* element, const juce::String& name);
    static juce::String XreadText (const juce::XmlElement* element, const juce::String& name,
                                   const juce::String& absent = {});
    static int XreadInt (const juce::XmlElement* element, const juce::String& name, int absent = 0);
    // True only for the exact text "TRUE".
    static bool XreadBool (const juce::XmlElement* element, const juce::String& name);

    // Splits at every blank, tab, CR and LF; each separator ends a token, so doubled or
    // leading/trailing separators give empty tokens; an empty text gives no tokens. With
    // quotes kept, text between double quotes is not split (the quotes stay in the token).
    static juce::StringArray XsplitTokens (const juce::String& text, bool keepQuoted);
    // The same without quoting, empty tokens dropped.
    static juce::StringArray XsplitTokenList (const juce::String& text);
};
