#include <gtest/gtest.h>
#include "localisation/XTextTables.h"

namespace xtexttablewordingtest
{

namespace
{
const char* const columnName[7] = { "English", "Simplified Chinese", "Traditional Chinese", "German",
                                    "Italian", "French", "Spanish" };

// The item name a label shows: its text up to the first full stop, without edge blanks.
juce::String itemName (const juce::String& label)
{
    const int end = label.indexOfAnyOf (juce::CharPointer_UTF8 (".\xe3\x80\x82"));
    return (end < 0 ? label : label.substring (0, end)).trim();
}
} // namespace

// A text that sends the user to a menu item or button names it as that language shows it.
TEST (TextTableWording, TextsNameMenuItemsAsTheyAreShown)
{
    struct Case { const juce::String (*table)[7]; const char* tableName; int row; int labelRow; };
    const Case cases[] = {
        { XLiteral::C_Literal, "message", 353, 779 },   // "Reload Help file from web site"
        { XTooltips::C_Tooltips, "tooltip", 174, 783 }, // "Re-synchronize device data"
        { XTooltips::C_Tooltips, "tooltip", 200, 855 }, // "Update All Design Templates"
    };
    for (const auto& c : cases)
        for (int column = 1; column < 7; ++column)
        {
            const auto& text = c.table[c.row][column];
            if (text.isEmpty())
                continue;
            const auto& label = XLabelText::C_LabelText[c.labelRow][column];
            const auto name = itemName (label.isNotEmpty() ? label : XLabelText::C_LabelText[c.labelRow][0]);
            EXPECT_TRUE (text.contains (name)) << c.tableName << " row " << c.row << ", " << columnName[column]
                                               << ": does not name \"" << name << "\"";
        }
}

// Cells whose wording was corrected: what each must read, or hold, in its language.
TEST (TextTableWording, CorrectedCellsSayWhatTheirRowsMean)
{
    enum Column { ZH_CN = 1, ZH_TW = 2, DE = 3, FR = 5, ES = 6 };
    struct Case { const juce::String (*table)[7]; const char* tableName; int row; int column; const char* text; };
    const Case cases[] = {
        // The time of day, not a clock signal.
        { XTooltips::C_Tooltips, "tooltip", 30, DE, "Uhrzeit in Ordnung" },
        { XTooltips::C_Tooltips, "tooltip", 31, DE, "Uhrzeit nicht synchronisiert" },
        // Captions of the button that mutes and of the one that unmutes: actions, not states.
        { XLabelText::C_LabelText, "label", 288, FR, "Couper le son" },
        { XLabelText::C_LabelText, "label", 289, FR, "R\xc3\xa9tablir le son" },
        { XLabelText::C_LabelText, "label", 288, DE, "Stummschalten" },
        { XLabelText::C_LabelText, "label", 289, DE, "Stummschaltung aufheben" },
        { XLabelText::C_LabelText, "label", 837, DE, "Passwort f\xc3\xbcr das Laden aus der Ferne" },
        // Taiwan's words for check sums, parity and verifying.
        { XLabelText::C_LabelText, "label", 445, ZH_TW, "\xe7\xb8\xbd\xe5\x92\x8c\xe6\xaa\xa2\xe6\x9f\xa5\xe7\xa2\xbc\xe9\xa1\x9e\xe5\x9e\x8b" },
        { XLabelText::C_LabelText, "label", 610, ZH_TW, "\xe5\x90\x8c\xe4\xbd\x8d\xe5\x85\x83" },
        { XLabelText::C_LabelText, "label", 623, ZH_TW, "\xe6\xad\xa3\xe5\x9c\xa8\xe8\xbc\x89\xe5\x85\xa5\xe4\xb8\xa6\xe9\xa9\x97\xe8\xad\x89\xe9\x9f\x8c\xe9\xab\x94" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.table[c.row][c.column], juce::String (juce::CharPointer_UTF8 (c.text)))
            << c.tableName << " row " << c.row << ", " << columnName[c.column];

    // The number follows "a", not "al".
    EXPECT_TRUE (XLiteral::C_Literal[264][6].endsWith ("ascienden a ")) << XLiteral::C_Literal[264][6];
    // Traditional Chinese: troubleshooting and exiting as Taiwan says them.
    const auto& monitor = XLiteral::C_Literal[339][2];
    for (const char* avoided : { "\xe6\x8e\x92\xe6\x9f\xa5", "\xe9\x80\x80\xe5\x87\xba" })
        EXPECT_FALSE (monitor.contains (juce::CharPointer_UTF8 (avoided))) << monitor;
    for (const char* used : { "\xe6\x8e\x92\xe8\xa7\xa3", "\xe7\xb5\x90\xe6\x9d\x9f" })
        EXPECT_TRUE (monitor.contains (juce::CharPointer_UTF8 (used))) << monitor;
}

// Every text about a cable names it with one word per Chinese column.
TEST (TextTableWording, ACableHasOneNamePerChineseColumn)
{
    const juce::String cable[3] = { {}, juce::CharPointer_UTF8 ("\xe7\xba\xbf\xe7\xbc\x86"),      // 线缆
                                    juce::CharPointer_UTF8 ("\xe7\xb7\x9a\xe7\xba\x9c") };          // 線纜
    struct Table { const juce::String (*cells)[7]; int rows; const char* name; };
    const Table tables[] = { { XLabelText::C_LabelText, XLabelText::C_numRows, "label" },
                             { XLiteral::C_Literal, XLiteral::C_numRows, "message" },
                             { XTooltips::C_Tooltips, XTooltips::C_numRows, "tooltip" } };
    int checked = 0;
    for (const auto& table : tables)
        for (int row = 0; row < table.rows; ++row)
        {
            const auto english = table.cells[row][0].toLowerCase();
            const bool aboutCable = english.matchesWildcard ("*cable*", true) && ! english.contains ("cabled");
            if (! aboutCable)
                continue;
            for (int column : { 1, 2 })
            {
                const auto& text = table.cells[row][column];
                if (text.isEmpty())
                    continue;
                ++checked;
                EXPECT_TRUE (text.contains (cable[column])) << table.name << " row " << row << ", " << columnName[column] << ": " << text;
            }
        }
    EXPECT_GT (checked, 20);
}

} // namespace xtexttablewordingtest
