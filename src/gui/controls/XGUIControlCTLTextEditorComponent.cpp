/*
 * Edits a script held as a control's string value in a code editor, with Submit, Load and Save
 * buttons above it. Values from the control go into the shared document through xtakeValue.
 * Document edits set modified and enable Submit, and only xsubmit sends the text to the network.
 * Carriage returns are stored escaped in the value and unescaped in the document, so
 * XtextFromValue and XvalueFromText must stay inverses. Loading a file only fills the document and
 * waits for Submit. Saving writes the document as shown, including any unsent edits.
 */
#include "gui/controls/XGUIControlCTLTextEditorComponent.h"
#include "controls/XControlCTLTextEditorComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "gui/surface/XPromptPaint.h"

namespace
{
    enum
    {
        SCRIPT_LABEL_SAVE_TITLE = 787,
        SCRIPT_LABEL_LOAD_TITLE = 885
    };
    constexpr int C_scriptTooltipSubmit = 207;
    const char* const C_scriptFilePattern = "*.lua";
}

XGUIControlCTLTextEditorComponent::XGUIControlCTLTextEditorComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
    baseMinimumWidth = minimumWidth = C_minimumSize;
    baseMinimumHeight = minimumHeight = C_minimumSize;
    submitButton.setButtonText ("Submit");
    loadButton.setButtonText ("Load script from file...");
    saveButton.setButtonText ("Save script to file...");
    // The document listener lives for the whole object; the button listeners are added in
    // XinstantiateGUIChildObject.
    document.addListener (this);
}

XGUIControlCTLTextEditorComponent::~XGUIControlCTLTextEditorComponent()
{
    document.removeListener (this);
    for (auto* button : { &submitButton, &loadButton, &saveButton })
        button->removeListener (this);
    // The editor is detached from this component before its unique_ptr frees it.
    xdeleteEditor();
}

XControlCTLTextEditorComponent* XGUIControlCTLTextEditorComponent::XgetTextEditorModel() const
{
    return dynamic_cast<XControlCTLTextEditorComponent*> (model);
}

juce::String XGUIControlCTLTextEditorComponent::XtextFromValue (const juce::var& value)
{
    // The stored form has carriage returns replaced by C_escapedCr; this restores them for the
    // editor.
    return XUtility::XconvertVarDataValueToString (value, VELMAR_VALUE_STRING).replace (XUtility::C_escapedCr, XUtility::C_cr);
}

juce::String XGUIControlCTLTextEditorComponent::XvalueFromText (const juce::String& text)
{
    return text.replace (XUtility::C_cr, XUtility::C_escapedCr);
}

void XGUIControlCTLTextEditorComponent::xdeleteEditor()
{
    if (codeEditor == nullptr)
        return;
    removeChildComponent (codeEditor.get());
    codeEditor.reset();
}

// ---- model ----

void XGUIControlCTLTextEditorComponent::XobjectInitialize()
{
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlCTLTextEditorComponent::XinstantiateGUIChildObject()
{
    if (XgetTextEditorModel() != nullptr)
    {
        // Any earlier editor is removed first, so repeated instantiation never leaves two editors
        // over one document.
        xdeleteEditor();
        // No tokeniser: the script is shown without colouring.
        codeEditor = std::make_unique<juce::CodeEditorComponent> (document, nullptr);
        codeEditor->setEnabled (! nonControllable);
        addAndMakeVisible (codeEditor.get());

        submitButton.addListener (this);
        // A fresh editor starts with nothing waiting, so Submit starts disabled and grey.
        modified = false;
        xshowNothingWaiting();
        submitButton.setTooltip (XTooltips::get (C_scriptTooltipSubmit));
        addAndMakeVisible (submitButton);
        for (auto* button : { &loadButton, &saveButton })
        {
            button->addListener (this);
            addAndMakeVisible (button);
        }
    }
    XGUIControlComponent::XinstantiateGUIChildObject();
    // A new editor lies over the covers until they are brought back on top.
    xregenerateControlThumb();
}

void XGUIControlCTLTextEditorComponent::xtakeValue()
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    // The replacement fires the document listener, which marks the editor modified; every caller
    // therefore clears modified and Submit afterwards.
    document.replaceAllContent (XtextFromValue (control->dspValue));
    // Undoing past a value from the control would bring back text it replaced, and every
    // device value would add to the history.
    document.clearUndoHistory();
}

void XGUIControlCTLTextEditorComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    if (auto* editor = XgetTextEditorModel())
    {
        if (codeEditor != nullptr)
            codeEditor->setEnabled (! nonControllable);
        xtakeValue();
        // A relayout is done only when the file-button setting changes, since it decides whether
        // Load and Save get bounds.
        const bool layoutChanged = fileButtons != editor->loadFile;
        fileButtons = editor->loadFile;
        // Load needs both the setting and a controllable control, Submit needs a controllable
        // control, and Save is always visible but gets empty bounds without file buttons.
        loadButton.setVisible (fileButtons && ! nonControllable);
        submitButton.setVisible (! nonControllable);
        saveButton.setVisible (true);
        if (layoutChanged)
            resized();
    }
    // This runs after xtakeValue so the modified state that the replacement set is cleared.
    modified = false;
    xshowNothingWaiting();
    repaint();
}

void XGUIControlCTLTextEditorComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // What this changes is painted once the messages at hand are handled.
    XPromptPaint::XrequestFor (*this);
    if (XgetTextEditorModel() == nullptr)
        return;
    // A value from the control replaces unsent edits.
    xtakeValue();
    modified = false;
    xshowNothingWaiting();
}

// ---- drawing ----

void XGUIControlCTLTextEditorComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
}

void XGUIControlCTLTextEditorComponent::resized()
{
    XGUIControlComponent::resized();
    if (XgetTextEditorModel() == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    if (codeEditor != nullptr)
    {
        // A read-only control has no button row, so the editor takes almost the whole area.
        if (nonControllable)
            codeEditor->setBounds (2, 2, w - 4, h - 5);
        else
            codeEditor->setBounds (2, C_buttonRowHeight + 2, w - 4, h - C_buttonRowHeight - 4);
    }
    // The buttons are 130 pixels wide and 5 pixels apart: Submit at x 5, Load at x 140, Save at x
    // 275.
    submitButton.setBounds (5, 2, 130, 30);
    if (fileButtons)
    {
        loadButton.setBounds (140, 2, 130, 30);
        saveButton.setBounds (275, 2, 130, 30);
    }
    else
    {
        // Empty bounds keep Load and Save out of sight even if they are visible.
        loadButton.setBounds ({});
        saveButton.setBounds ({});
    }
}

// ---- edits and Submit ----

void XGUIControlCTLTextEditorComponent::xshowNothingWaiting()
{
    submitButton.setEnabled (false);
    submitButton.setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey);
}

void XGUIControlCTLTextEditorComponent::xdocumentChanged()
{
    // Only the first change after a reset does anything; later keystrokes find modified already
    // set.
    if (XgetTextEditorModel() == nullptr || modified)
        return;
    // Every control sends to its devices: edits wait for Submit.
    modified = true;
    submitButton.setEnabled (true);
    submitButton.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
}

void XGUIControlCTLTextEditorComponent::codeDocumentTextInserted (const juce::String&, int)
{
    xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::codeDocumentTextDeleted (int, int)
{
    xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::xsubmit()
{
    auto* control = XgetTextEditorModel();
    if (control == nullptr)
        return;
    // The whole document is sent, with carriage returns escaped back into the stored form.
    control->XupdateNetworkDSPValue (XvalueFromText (document.getAllContent()));
    modified = false;
    xshowNothingWaiting();
}

// ---- buttons and files ----

void XGUIControlCTLTextEditorComponent::buttonClicked (juce::Button* button)
{
    if (XgetTextEditorModel() == nullptr)
        return;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The file-chooser callbacks can run after this component is gone; the SafePointer turns them
    // into no-ops then.
    juce::Component::SafePointer<XGUIControlCTLTextEditorComponent> self (this);
    if (button == &submitButton)
        xsubmit();
    else if (button == &loadButton)
        XUserPrompt::XgetInstance().XchooseFileToOpen (XLabelText::get (SCRIPT_LABEL_LOAD_TITLE), home, C_scriptFilePattern,
                                                       [self] (const juce::File& file)
                                                       {
                                                           if (self != nullptr)
                                                               self->XloadScriptFile (file);
                                                       });
    else if (button == &saveButton)
        XUserPrompt::XgetInstance().XchooseFileToSave (XLabelText::get (SCRIPT_LABEL_SAVE_TITLE), home, C_scriptFilePattern,
                                                       [self] (const juce::File& file)
                                                       {
                                                           if (self != nullptr)
                                                               self->XsaveScriptFile (file);
                                                       });
}

bool XGUIControlCTLTextEditorComponent::XloadScriptFile (const juce::File& file)
{
    // An empty File, as from a cancelled chooser, loads nothing.
    if (file == juce::File())
        return false;
    juce::MemoryBlock data;
    juce::int64 size = 0;
    const auto result = XUtility::XreadRegularFile (file, C_maxScriptFileBytes, data, size);
    if (result != XUtility::XREAD_DONE)
    {
        // A missing file fails quietly; any other read failure, such as a file larger than
        // C_maxScriptFileBytes, is logged.
        if (result != XUtility::XREAD_NOT_FOUND)
            XLogger::Xlog (XLOG_ERROR, "XGUIControlCTLTextEditorComponent->XloadScriptFile: Cannot read a script of at most "
                                           + juce::String (C_maxScriptFileBytes) + " bytes from " + file.getFullPathName());
        return false;
    }
    // An empty file leaves the document as it was.
    if (data.isEmpty())
        return false;
    // Up to the first zero byte; UTF-8 when the bytes are, otherwise one character per byte.
    document.replaceAllContent (XUtility::XcreateStringFromBytes (data.getData(), data.getSize()));
    return true;
}

bool XGUIControlCTLTextEditorComponent::XsaveScriptFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    // What is written is the document as shown, in UTF-8 with unescaped carriage returns, whether
    // or not it has been submitted.
    const auto text = document.getAllContent();
    // A hidden temporary file of its own beside the chosen one, moved over it when complete.
    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto result = XUtility::XreplaceFileThroughTemporary (file, temporary.getFile(),
                                                                [&text] (juce::FileOutputStream& out)
                                                                {
                                                                    return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
                                                                });
    if (result == XUtility::XREPLACE_DONE)
        return true;
    // The log names which step failed: writing the temporary file, or moving it over the chosen
    // file.
    XLogger::Xlog (XLOG_ERROR, "XGUIControlCTLTextEditorComponent->XsaveScriptFile: Cannot write " + file.getFullPathName()
                                   + (result == XUtility::XREPLACE_NOT_MOVED ? " (not moved over it)" : " (not written)")
                                   + ", an existing file is kept");
    return false;
}
