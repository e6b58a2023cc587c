/*
 * Draws a drawing sheet's title block in the editor's lower right corner and links the document's
 * details to the property sheet and a modal dialog. paint draws the surface, then the block.
 * XgetTitleBlockTexts collects the block's texts from the document and its project, and each value
 * row reuses its caption's distance from C_captions. The details entry and a double-click in the
 * block both open the dialog through xopenDocumentDataDialog, which registers this editor as a
 * result listener. The callback and the destructor both unregister it, and the dialog's result
 * repaints the block.
 */
#include "editors/XDocumentEditor.h"
#include "containers/XDocumentContainer.h"
#include "containers/XProjectContainer.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_documentDetailsRow = 573;
    constexpr int C_dialogTitleRow = 105;
    // Captions of the title block's four value rows: label row, distance above the bottom.
    constexpr std::pair<int, int> C_captions[] = { { 396, 80 }, { 397, 60 }, { 401, 40 }, { 398, 20 } };
}

XDocumentEditor::XDocumentEditor (XBaseContainer* edited)
    : XBaseEditor (edited)
{
    // Construction is only allowed on the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
}

XDocumentEditor::~XDocumentEditor()
{
    // A dialog still open must not report to an editor that is gone.
    XModalDialog::XremoveDialogResultListener (this);
}

void XDocumentEditor::XguiComponentEndMoveResizeRequestHandler()
{
    XBaseEditor::XguiComponentEndMoveResizeRequestHandler();
    // After the base ends the gesture, the document grows to hold its children, but only inside a
    // project.
    if (auto* document = dynamic_cast<XDocumentContainer*> (dataContainer); document != nullptr && projectContainer != nullptr)
        document->XresizeDocumentContainerBasedOnChild();
}

void XDocumentEditor::paint (juce::Graphics& g)
{
    XSelectableDisplay::paint (g);
    if (titleBlock)
        xpaintTitleBlock (g);
}

void XDocumentEditor::xpaintTitleBlock (juce::Graphics& g)
{
    // Block origin from the editor's size: a 1000 by 800 editor puts the block at x0 = 700, y0 =
    // 600.
    const int w = getWidth();
    const int h = getHeight();
    const int x0 = w - C_titleBlockWidth;
    const int y0 = h - C_titleBlockHeight;

    g.setColour (juce::Colours::white);
    g.fillRect (x0, y0, C_titleBlockWidth, C_titleBlockHeight);
    g.setColour (juce::Colours::grey);
    // A 15-pixel grey band heads the white block.
    g.fillRect (x0, y0, C_titleBlockWidth, 15);
    g.drawRect (juce::Rectangle<float> ((float) x0, (float) y0, (float) C_titleBlockWidth, (float) C_titleBlockHeight), 5.0f);
    for (const auto& caption : C_captions)
        g.drawLine ((float) x0, (float) (h - caption.second), (float) w, (float) (h - caption.second), 2.0f);
    g.setFont (XLookAndFeel::C_fontSizeSmall);
    for (const auto& caption : C_captions)
        g.drawText (XLabelText::get (caption.first), w - 295, h - caption.second, 50, 15, juce::Justification::centredLeft, true);

    const auto texts = XgetTitleBlockTexts();
    // Without a document inside a project, only the frame, rules and captions are drawn.
    if (! texts.filled)
        return;
    g.setColour (juce::Colours::black);
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    g.drawText (texts.headline, w - 295, h - 180, 290, 25, juce::Justification::centred, true);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    // The address is fitted into a 65-pixel box on at most five lines.
    g.drawFittedText (texts.address, w - 295, h - 150, 290, 65, juce::Justification::centred, 5);
    // Pairs each value with the caption of the same index, so title, number, author and date must
    // stay in the order of C_captions.
    const juce::String* values[] = { &texts.title, &texts.number, &texts.author, &texts.date };
    for (size_t i = 0; i < std::size (values); ++i)
        g.drawText (*values[i], w - 240, h - C_captions[i].second, 230, 15, juce::Justification::centredLeft, true);
}

XDocumentEditor::TitleBlockTexts XDocumentEditor::XgetTitleBlockTexts() const
{
    TitleBlockTexts texts;
    auto* document = dynamic_cast<XDocumentContainer*> (dataContainer);
    if (document == nullptr || projectContainer == nullptr)
        return texts;
    texts.filled = true;
    const auto& company = projectContainer->companyName;
    // An empty company name falls back to the project's name.
    texts.headline = company.isNotEmpty() ? company : projectContainer->name;
    texts.address = projectContainer->companyAddress;
    texts.title = document->title;
    texts.number = document->number;
    texts.author = projectContainer->author;
    texts.date = document->date;
    return texts;
}

bool XDocumentEditor::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // Containers that are not named containers add nothing of their own; the details entry is
    // still added.
    if (auto* named = dynamic_cast<XNamedContainer*> (dataContainer))
        if (! named->XloadPropertyAttributes (list, first, second))
            return false;
    list.XaddPropertyData (C_documentDetailsProperty, false, juce::var (XLabelText::get (C_documentDetailsRow)));
    return true;
}

bool XDocumentEditor::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (dataContainer))
    {
        // When the container takes the property, the editor repaints so the title block shows the
        // change.
        if (named->XupdatePropertyAttributes (property, value))
        {
            repaint();
            return true;
        }
    }
    // Opening the dialog still answers false, as the property itself changes nothing.
    if (property == C_documentDetailsProperty)
        xopenDocumentDataDialog();
    return false;
}

void XDocumentEditor::xopenDocumentDataDialog()
{
    auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
    dialog->XsetupDialog (projectContainer, dynamic_cast<XDocumentContainer*> (dataContainer));
    // Registered before the dialog shows, so its result reaches XmodalDialogResultCallback.
    XModalDialog::XaddDialogResultListener (this);
    dialog->XdisplayDialog (XLabelText::get (C_dialogTitleRow), false, C_documentDataDialogID);
}

void XDocumentEditor::XmodalDialogResultCallback (int dialogID, int)
{
    // The listener is dropped on any dialog's result, but only the document data dialog's result
    // repaints.
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID == C_documentDataDialogID)
        repaint();
}

bool XDocumentEditor::XisInTitleBlock (juce::Point<int> position) const
{
    // Strict comparisons leave the block's edges outside: on a 1000-wide editor x must exceed 700.
    return position.x > getWidth() - C_titleBlockWidth && position.y > getHeight() - C_titleBlockHeight;
}

void XDocumentEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Needs the block switched on and the editor editing.
    if (titleBlock && editingState && XisInTitleBlock (e.getPosition()))
        xopenDocumentDataDialog();
}
