/*
 * Runs a single dialog that edits the descriptive texts of a project container and a document
 * container on one document-data screen. The constructor builds and styles the screen's eight
 * label and editor pairs and attaches the screen through xattachScreen. XsetupDialog then points
 * the screen at the containers, hides the group of a missing container, fills the editors and
 * sizes the screen. xfieldText maps each row to the container string it edits, and both filling
 * and xapplyOk go through that same mapping. The static screen and scroll pointers are valid only
 * while the singleton exists; the destructor clears them.
 */
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XConsoleDocumentDataScreen.h"
#include "containers/XProjectContainer.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/widgets/XWindows.h"
#include "localisation/XTextTables.h"

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::C_Singleton = nullptr;
XConsoleDocumentDataScreen* XConsoleDocumentDataDialog::C_documentScreen = nullptr;
XScrollWindow* XConsoleDocumentDataDialog::C_documentScroll = nullptr;

namespace
{
    // Text-table rows for the eight labels, in row order: the five project fields first, then the
    // three document fields.
    constexpr int C_labelRows[XConsoleDocumentDataScreen::C_numFields] = { 403, 404, 401, 405, 406, 407, 408, 409 };

    // The container text behind each row, or null while that container is missing.
    juce::String* xfieldText (XProjectContainer* project, XDocumentContainer* document, int row)
    {
        // Rows 0 to 4 map to project strings and the rest to document strings; for example, row 6
        // gives texts[1], the document number. row must be below C_numFields.
        if (row < XConsoleDocumentDataScreen::C_numProjectFields)
        {
            if (project == nullptr)
                return nullptr;
            juce::String* texts[] = { &project->companyName, &project->companyAddress, &project->author,
                                      &project->description, &project->note };
            return texts[row];
        }
        if (document == nullptr)
            return nullptr;
        juce::String* texts[] = { &document->title, &document->number, &document->date };
        return texts[row - XConsoleDocumentDataScreen::C_numProjectFields];
    }
}

// The dialog is created on first use, and later calls return the same one until XdeleteInstance.
XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleDocumentDataDialog();
    return C_Singleton;
}

void XConsoleDocumentDataDialog::XdeleteInstance()
{
    // The destructor resets C_Singleton, so a later XgetInstance builds a new dialog.
    delete C_Singleton;
}

XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
    : XConsoleDesignerDialog ({ 630, 490, 480, true, C_okResult, C_cancelResult })
{
    // The screen only draws and lays out, so this dialog styles the screen's labels and editors
    // and adds them as children.
    auto* content = new XConsoleDocumentDataScreen();
    for (int i = 0; i < XConsoleDocumentDataScreen::C_numFields; ++i)
    {
        auto& label = content->labels[i];
        label.setJustificationType (juce::Justification::centredRight);
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setText (XLabelText::get (C_labelRows[i]), juce::dontSendNotification);
        label.setInterceptsMouseClicks (false, false);
        content->addAndMakeVisible (label);
    }
    for (int i = 0; i < XConsoleDocumentDataScreen::C_numFields; ++i)
    {
        auto& editor = content->editors[i];
        editor.selectAllOnFocus = true;
        editor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        // Rows 1 and 4, the company address and the note, are multi-line and let Return start a
        // new line. They also get the taller rows, 70 and 100 px, in the screen layout.
        if (i == 1 || i == 4)
        {
            editor.setMultiLine (true, true);
            editor.setReturnKeyStartsNewLine (true);
        }
        content->addAndMakeVisible (editor);
    }
    // A default layout with both groups shown; XsetupDialog recomputes the tops and the height.
    content->projectGroupTop = 10;
    content->documentGroupTop = 295;
    content->setBounds (0, 0, 500, 400);
    C_documentScreen = content;
    // The screen pointer is kept in a static so that XsetupDialog and xapplyOk can reach it. The
    // scroll window returned by xattachScreen is kept alongside it.
    C_documentScroll = xattachScreen (content);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog()
{
    // xreleaseScreen runs first, then the static pointers are cleared.
    xreleaseScreen();
    C_documentScreen = nullptr;
    C_documentScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsoleDocumentDataDialog::XsetupDialog (XProjectContainer* projectContainer, XDocumentContainer* documentContainer)
{
    project = projectContainer;
    document = documentContainer;
    auto& content = *C_documentScreen;
    content.project = project;
    content.document = document;
    // The height is the sum of the groups present. With both groups it is 285 + 125 = 410 and the
    // document group starts at 295. With only a document it is 125 and the document group starts
    // at 10. With neither it is 0.
    int height = 0;
    if (project != nullptr)
    {
        content.projectGroupTop = 10;
        height = XConsoleDocumentDataScreen::C_projectGroupHeight;
    }
    if (document != nullptr)
    {
        content.documentGroupTop = project != nullptr ? content.projectGroupTop + XConsoleDocumentDataScreen::C_projectGroupHeight : 10;
        height += XConsoleDocumentDataScreen::C_documentGroupHeight;
    }
    for (int i = 0; i < XConsoleDocumentDataScreen::C_numFields; ++i)
    {
        const bool shown = i < XConsoleDocumentDataScreen::C_numProjectFields ? project != nullptr : document != nullptr;
        content.labels[i].setVisible (shown);
        content.editors[i].setVisible (shown);
    }
    // Editors of a missing container keep their previous text but stay hidden.
    for (int i = 0; i < XConsoleDocumentDataScreen::C_numFields; ++i)
        if (auto* text = xfieldText (project, document, i))
            content.editors[i].setText (*text, true);
    // The width stays at the constructor's 500. resized is called explicitly because JUCE's
    // setBounds calls it only when the size changes.
    content.setBounds (0, 0, content.getWidth(), height);
    content.resized();
    content.repaint();
}

// Writes back only rows whose container exists and whose editor text differs from the stored
// string. The result code is left untouched, and the method always returns true.
bool XConsoleDocumentDataDialog::xapplyOk (int&)
{
    auto* content = C_documentScreen;
    if (content == nullptr)
        return true;
    bool projectChanged = false, anyChanged = false;
    for (int i = 0; i < XConsoleDocumentDataScreen::C_numFields; ++i)
    {
        auto* text = xfieldText (content->project, content->document, i);
        const auto typed = content->editors[i].getText();
        if (text == nullptr || *text == typed)
            continue;
        *text = typed;
        anyChanged = true;
        projectChanged = projectChanged || i < XConsoleDocumentDataScreen::C_numProjectFields;
    }
    // A changed project row marks the project as modified. Any change, including a project one,
    // also marks the document as modified when a document is set.
    if (projectChanged)
        content->project->XpropagateParentModifiedState (true);
    if (anyChanged && content->document != nullptr)
        content->document->XpropagateParentModifiedState (true);
    return true;
}
