/*
 * Paints and lays out the document-data screen from the public fields its dialog sets. The project
 * and document pointers decide which group frames are drawn, and projectGroupTop and
 * documentGroupTop place them. resized positions all eight label and editor pairs from the per-row
 * offset and height tables, whether or not their group is visible.
 */
#include "dialogs/XConsoleDocumentDataScreen.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_projectDataRow = 410, C_documentDataRow = 394;
    constexpr int C_labelX = 70, C_labelWidth = 120, C_editorX = 195;
    // Offset from the group top and height of each row.
    constexpr int C_rowTop[XConsoleDocumentDataScreen::C_numFields] = { 20, 45, 120, 145, 170, 20, 45, 70 };
    constexpr int C_rowHeight[XConsoleDocumentDataScreen::C_numFields] = { 20, 70, 20, 20, 100, 20, 20, 20 };

    void xdrawGroup (juce::Graphics& g, int top, int width, int height, int captionRow)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (width - 100), (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawText (XLabelText::get (captionRow), 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
    }
}

void XConsoleDocumentDataScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    // The frames are 275 and 105 px tall, which is 10 and 20 less than the group heights the
    // dialog adds up for the screen height, leaving a gap below each frame.
    if (project != nullptr)
        xdrawGroup (g, projectGroupTop, getWidth(), 275, C_projectDataRow);
    if (document != nullptr)
        xdrawGroup (g, documentGroupTop, getWidth(), 105, C_documentDataRow);
}

void XConsoleDocumentDataScreen::resized()
{
    const int w = getWidth();
    for (int i = 0; i < C_numFields; ++i)
    {
        // For example, with the project group at 10, row 4 sits at y 180 and is 100 px tall; at
        // width 500 its editor spans 500 − 265 = 235 px.
        const int top = (i < C_numProjectFields ? projectGroupTop : documentGroupTop) + C_rowTop[i];
        labels[i].setBounds (C_labelX, top, C_labelWidth, C_rowHeight[i]);
        editors[i].setBounds (C_editorX, top, w - 265, C_rowHeight[i]);
    }
}
