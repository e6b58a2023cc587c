#pragma once
#include "foundation/XJuceHeaders.h"

// The three text tables share one layout: rows of seven language columns (English, Simplified
// Chinese, Traditional Chinese, German, Italian, French, Spanish). An empty cell in the current
// language gives the row's English cell.

using XLabelTextID = juce::int32;

class XLabelText
{
public:
    static constexpr int C_numRows = 889;
    static juce::String C_LabelText[C_numRows][7];
    static juce::uint32 C_CurrentLanguage;
    static const juce::String d_UnknownLabel;

    // Lookup of a row known to lie in the table.
    static const juce::String& get (int row)
    {
        const auto& cell = C_LabelText[row][C_CurrentLanguage];
        return cell.isEmpty() ? C_LabelText[row][0] : cell;
    }
    // Guarded lookup: a row past the last gives "*** Unknown ***".
    static const juce::String& XgetGuarded (juce::uint32 row)
    {
        return row >= (juce::uint32) C_numRows ? d_UnknownLabel : get ((int) row);
    }
};

class XLiteral
{
public:
    static constexpr int C_numRows = 433;
    static juce::String C_Literal[C_numRows][7];
    static juce::uint32 C_CurrentLanguage;

    static const juce::String& get (int row)
    {
        const auto& cell = C_Literal[row][C_CurrentLanguage];
        return cell.isEmpty() ? C_Literal[row][0] : cell;
    }
};

class XTooltips
{
public:
    static constexpr int C_numRows = 209;
    static juce::String C_Tooltips[C_numRows][7];
    static juce::uint32 C_CurrentLanguage;
    static const juce::String d_TooltipsUnknownMessage;

    static const juce::String& get (int row)
    {
        const auto& cell = C_Tooltips[row][C_CurrentLanguage];
        return cell.isEmpty() ? C_Tooltips[row][0] : cell;
    }
    static const juce::String& XgetGuarded (juce::uint32 row)
    {
        return row >= (juce::uint32) C_numRows ? d_TooltipsUnknownMessage : get ((int) row);
    }
};

class XTextTables
{
public:
    // Sets the current language of all three tables; a column outside 0 to 6 gives English.
    static void XsetCurrentLanguage (juce::uint32 language);
};
