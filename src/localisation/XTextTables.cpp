/*
 * Defines the three text tables and the language switch they share; static initialisers fill each
 * table from the generated cell literals when the program loads.
 */
#include "localisation/XTextTables.h"
#include "localisation/XTextTableData.h"

// Built at load in this order and released at exit in the reverse order (each table from its
// last cell to its first).
juce::String XLabelText::C_LabelText[XLabelText::C_numRows][7];
// The flag only exists to run XbuildTable at load; empty literals leave their cells empty, so get
// falls back to the English column for them.
[[maybe_unused]] static const bool labelTextBuilt = XTextTableData::XbuildTable (XLabelText::C_LabelText,
                                                                XTextTableData::C_labelCells);
const juce::String XLabelText::d_UnknownLabel ("*** Unknown ***");

juce::String XLiteral::C_Literal[XLiteral::C_numRows][7];
[[maybe_unused]] static const bool literalBuilt = XTextTableData::XbuildTable (XLiteral::C_Literal,
                                                              XTextTableData::C_literalCells);

juce::String XTooltips::C_Tooltips[XTooltips::C_numRows][7];
[[maybe_unused]] static const bool tooltipsBuilt = XTextTableData::XbuildTable (XTooltips::C_Tooltips,
                                                               XTextTableData::C_tooltipCells);
const juce::String XTooltips::d_TooltipsUnknownMessage ("*** Unknown Message ***");

// Column 0, English, until XsetCurrentLanguage runs.
juce::uint32 XLabelText::C_CurrentLanguage = 0;
juce::uint32 XLiteral::C_CurrentLanguage = 0;
juce::uint32 XTooltips::C_CurrentLanguage = 0;

void XTextTables::XsetCurrentLanguage (juce::uint32 language)
{
    // E.g. language 3 selects column 3, while 9 is out of range and selects column 0; all three
    // tables always switch together.
    const juce::uint32 column = language < 7 ? language : 0;
    XLabelText::C_CurrentLanguage = column;
    XLiteral::C_CurrentLanguage = column;
    XTooltips::C_CurrentLanguage = column;
}
