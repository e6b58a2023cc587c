/*
 * Turns attribute text into numbers, booleans and token lists for the definition loaders, and
 * reads attributes from an XML element with a fallback for a null element or an absent attribute.
 * The integer parsers hand off to the shared utility, while the real, hex and split routines walk
 * the characters themselves.
 */
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XUtility.h"

int XDefinitionAttributeReader::XparseInt (const juce::String& text)
{
    return XUtility::XparseLeadingInt (text);
}

juce::int64 XDefinitionAttributeReader::XparseInt64 (const juce::String& text)
{
    return XUtility::XparseLeadingInt64 (text);
}

double XDefinitionAttributeReader::XparseReal (const juce::String& text)
{
    // Blanks are skipped first so the check below looks at the sign or the first digit. For
    // example, "  -.5x" passes the check at ".5" and is read from the "-", while "abc" or "e5"
    // give 0.
    auto p = text.getCharPointer();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    auto first = p;
    if (*first == '-' || *first == '+')
        ++first;
    const bool startsWithNumber = (*first >= '0' && *first <= '9')
                               || (*first == '.' && first[1] >= '0' && first[1] <= '9');
    if (! startsWithNumber)
        return 0.0;
    return juce::CharacterFunctions::readDoubleValue (p);
}

juce::uint32 XDefinitionAttributeReader::XparseHex (const juce::String& text)
{
    juce::uint32 value = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // A character that is not a hex digit is dropped rather than ending the scan, so "0x1F"
        // reads 0, 1 and F and gives 31. Digits past the eighth shift the earliest ones out.
        const auto digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());
        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit;
    }
    return value;
}

bool XDefinitionAttributeReader::XhasAttribute (const juce::XmlElement* element, const juce::String& name)
{
    return element != nullptr && element->hasAttribute (name);
}

juce::String XDefinitionAttributeReader::XreadText (const juce::XmlElement* element, const juce::String& name,
                                                    const juce::String& absent)
{
    if (element == nullptr || ! element->hasAttribute (name))
        return absent;
    return element->getStringAttribute (name);
}

int XDefinitionAttributeReader::XreadInt (const juce::XmlElement* element, const juce::String& name, int absent)
{
    if (element == nullptr || ! element->hasAttribute (name))
        return absent;
    return XparseInt (element->getStringAttribute (name));
}

bool XDefinitionAttributeReader::XreadBool (const juce::XmlElement* element, const juce::String& name)
{
    // An absent attribute reads as empty text, so no separate presence test is needed.
    return element != nullptr && element->getStringAttribute (name) == "TRUE";
}

juce::StringArray XDefinitionAttributeReader::XsplitTokens (const juce::String& text, bool keepQuoted)
{
    juce::StringArray tokens;
    if (text.isEmpty())
        return tokens;

    // Each token is copied once, from its first character up to the separator that ends it.
    bool quoted = false;
    auto start = text.getCharPointer();
    auto p = start;
    while (! p.isEmpty())
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        // The quote state toggles on every double quote. With quotes kept, `x "a b" y` gives x, "a
        // b" and y.
        if (keepQuoted && c == '"')
            quoted = ! quoted;
        else if (! quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n'))
        {
            tokens.add (juce::String (start, here));
            start = p;
        }
    }
    // The last token is added even when it is empty, so "a " gives "a" and "".
    tokens.add (juce::String (start, p));
    return tokens;
}

juce::StringArray XDefinitionAttributeReader::XsplitTokenList (const juce::String& text)
{
    juce::StringArray tokens;
    auto isSeparator = [] (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto p = text.getCharPointer();
    while (! p.isEmpty())
    {
        // Runs of separators are skipped before each token, so "  a  b " gives only "a" and "b".
        while (isSeparator (*p))
            ++p;
        if (p.isEmpty())
            break;
        auto start = p;
        while (! p.isEmpty() && ! isSeparator (*p))
            ++p;
        tokens.add (juce::String (start, p));
    }
    return tokens;
}
