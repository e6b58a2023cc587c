#pragma once
#include "foundation/XJuceHeaders.h"
#include "localisation/XTextTables.h"
#include <set>

// Every label, message and tooltip text of one language column, English where the cell is
// empty (what the tables show in that language).
inline juce::StringArray XtextsOfLanguage (int language)
{
    juce::StringArray texts;
    auto add = [&texts, language] (const juce::String& cell, const juce::String& english)
    {
        texts.add (cell.isEmpty() ? english : cell);
    };
    for (int row = 0; row < XLabelText::C_numRows; ++row)
        add (XLabelText::C_LabelText[row][language], XLabelText::C_LabelText[row][0]);
    for (int row = 0; row < XLiteral::C_numRows; ++row)
        add (XLiteral::C_Literal[row][language], XLiteral::C_Literal[row][0]);
    for (int row = 0; row < XTooltips::C_numRows; ++row)
        add (XTooltips::C_Tooltips[row][language], XTooltips::C_Tooltips[row][0]);
    return texts;
}

// The characters of the texts that the typeface would draw with its missing-glyph outline (the
// empty box), each once. White space needs no glyph. A character counts as missing when its
// outline is empty or equals the outline the typeface gives a code point no font maps.
inline juce::String XcharactersWithoutGlyph (juce::Typeface& typeface, const juce::StringArray& texts)
{
    auto outlineOf = [&typeface] (juce::juce_wchar c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        juce::Path outline;
        if (glyphs.isEmpty() || ! typeface.getOutlineForGlyph (glyphs.getFirst(), outline))
            return juce::String();
        return outline.toString();
    };
    const auto missingOutline = outlineOf ((juce::juce_wchar) 0x10fffd);

    std::set<juce::juce_wchar> characters;
    for (const auto& text : texts)
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (const auto c = p.getAndAdvance(); c > 0x20)
                characters.insert (c);

    juce::String missing;
    for (auto c : characters)
    {
        const auto outline = outlineOf (c);
        if (outline.isEmpty() || outline == missingOutline)
            missing += juce::String::charToString (c);
    }
    return missing;
}
