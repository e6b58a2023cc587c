#include "localisation/XTextTables.h"

juce::String XLabelText::C_LabelText[XLabelText::C_numRows][7];
juce::uint32 XLabelText::C_CurrentLanguage = 0;
const juce::String XLabelText::d_UnknownLabel ("*** Unknown ***");

juce::String XLiteral::C_Literal[XLiteral::C_numRows][7];
juce::uint32 XLiteral::C_CurrentLanguage = 0;

juce::String XTooltips::C_Tooltips[XTooltips::C_numRows][7];
juce::uint32 XTooltips::C_CurrentLanguage = 0;
const juce::String XTooltips::d_TooltipsUnknownMessage ("*** Unknown Message ***");

void XTextTables::XsetCurrentLanguage (juce::uint32 language)
{
    const juce::uint32 column = language < 7 ? language : 0;
    XLabelText::C_CurrentLanguage = column;
    XLiteral::C_CurrentLanguage = column;
    XTooltips::C_CurrentLanguage = column;
}
