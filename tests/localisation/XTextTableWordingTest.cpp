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

} // namespace xtexttablewordingtest
