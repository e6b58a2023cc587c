#pragma once
#include "gui/widgets/XTableCells.h"

// The pieces the editors' table screens share: help label, sort buttons, columns, row and
// cell painting, refresh geometry and the warning and question boxes.
namespace XTableScreenLayout
{
    // One header column: ID, label text row (or -1 with a fixed text), widths; maximum -1 for none.
    struct XColumn
    {
        int id;
        int labelRow;
        const char* fixedText;
        int width;
        int minimumWidth;
        int maximumWidth;
    };

    constexpr int C_rowHeight = 22;
    constexpr int C_headerHeight = 80;
    // Height of the whole table for n rows: help, header and list.
    inline int XtableHeight (int rows) { return C_rowHeight * rows + 110; }

    void XsetUpHelpLabel (juce::Label& label, int width, int height, const juce::String& text);
    // The button of the active order grey, the other light grey.
    void XshowSortOrder (juce::TextButton& active, juce::TextButton& other);
    void XaddColumns (juce::TableHeaderComponent& header, const XColumn* columns, int count);

    // Selected rows light blue, odd rows 0xEE grey, even rows unfilled.
    void XpaintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected);
    // The grey lines along the cell's bottom and right edges.
    void XpaintCellLines (juce::Graphics& g, int width, int height);
    // One line of text in (2, 0, width - 4, height), left or centred, with an ellipsis.
    void XpaintCellText (juce::Graphics& g, const juce::String& text, int width, int height, bool centred);

    // Table (0, 0, width, table height) and list box (0, 80, width, 22 x rows + 30).
    void XlayOut (juce::Component& table, juce::TableListBox& list, int width, int rows);

    // The warning box of the tables and editors (answer not used).
    void XshowWarning (const juce::String& message);
    // The deletion question; true for "Yes".
    bool XaskToProceed (const juce::String& message);

    // Label text and message text in the current language.
    const juce::String& XlabelText (int row);
    const juce::String& XmessageText (int row);
}
