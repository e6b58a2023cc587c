/*
 * Shared table-screen helpers as free functions over JUCE widgets and the prompt singleton; they
 * hold no state of their own. Texts are fetched from the label and literal tables by row, so box
 * titles and button captions follow the current language.
 */
#include "editors/XTableScreenLayout.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_layoutWarningTitleRow = 341;
    constexpr int C_layoutOkRow = 79;
    constexpr int C_layoutCancelRow = 80;
    constexpr int C_layoutYesRow = 81;
    constexpr int C_layoutNoRow = 82;
    constexpr int C_layoutPleaseSelectRow = 85;
}

namespace XTableScreenLayout
{
    // Thin forwards to the text tables that return references to their strings.
    const juce::String& XlabelText (int row) { return XLabelText::get (row); }
    const juce::String& XmessageText (int row) { return XLiteral::get (row); }

    void XsetUpHelpLabel (juce::Label& label, int width, int height, const juce::String& text)
    {
        label.setBounds (0, 0, width, height);
        label.setColour (juce::Label::backgroundColourId, XGUIConstant::C_editorColour);
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setVisible (true);
    }

    void XshowSortOrder (juce::TextButton& active, juce::TextButton& other)
    {
        active.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
        other.setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey);
    }

    void XaddColumns (juce::TableHeaderComponent& header, const XColumn* columns, int count)
    {
        // Every column gets the same flags: visible, resizable, draggable and listed in the
        // header's column menu.
        const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                        | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;
        for (int i = 0; i < count; ++i)
        {
            const auto& c = columns[i];
            // A negative label row uses the fixed text; a row of 0 or more ignores fixedText.
            const juce::String text = c.labelRow >= 0 ? XLabelText::get (c.labelRow) : juce::String (c.fixedText);
            header.addColumn (text, c.id, c.width, c.minimumWidth, c.maximumWidth, flags);
        }
    }

    void XpaintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
    {
        // Selection takes precedence over the stripe, and odd and even rows alternate between the
        // band and no fill.
        if (selected)
            g.fillAll (juce::Colours::lightblue);
        else if (row % 2 != 0)
            g.fillAll (juce::Colour (0xffeeeeee));
        juce::ignoreUnused (width, height);
    }

    void XpaintCellLines (juce::Graphics& g, int width, int height)
    {
        g.setColour (juce::Colours::grey);
        // Drawing only the bottom and right edges means neighbouring cells share one grid line
        // instead of doubling it.
        g.drawLine (0.0f, (float) height, (float) width, (float) height);
        g.drawLine ((float) width, 0.0f, (float) width, (float) height);
    }

    void XpaintCellText (juce::Graphics& g, const juce::String& text, int width, int height, bool centred)
    {
        // The 2-pixel inset on each side keeps text off the grid lines; the last argument shows an
        // ellipsis for text that does not fit.
        g.drawText (text, 2, 0, width - 4, height,
                    centred ? juce::Justification::centred : juce::Justification::centredLeft, true);
    }

    void XlayOut (juce::Component& table, juce::TableListBox& list, int width, int rows)
    {
        // The list box starts below the 80-pixel header. Example: 5 rows gives a 220-high table
        // and a list 140 high starting at 80, so the list ends at 220.
        table.setBounds (0, 0, width, XtableHeight (rows));
        list.setBounds (0, C_headerHeight, width, C_rowHeight * rows + 30);
    }

    void XshowWarning (const juce::String& message)
    {
        // The notice's answer is discarded, so either button only closes it.
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_layoutWarningTitleRow),
                                                         message, XLabelText::get (C_layoutOkRow), XLabelText::get (C_layoutCancelRow));
    }

    bool XaskToProceed (const juce::String& message)
    {
        // Uses the prompt's waiting form, so a caller such as the sampling-rate card check has the
        // answer before it continues.
        return XUserPrompt::XgetInstance().XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION,
                                                                XLabelText::get (C_layoutPleaseSelectRow), message,
                                                                XLabelText::get (C_layoutYesRow), XLabelText::get (C_layoutNoRow));
    }
}
