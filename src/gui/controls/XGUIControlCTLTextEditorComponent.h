#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlCTLTextEditorComponent;

// The widget of a logic script editor: a multi-line editor of the script held as the control's
// text value, under a row of buttons: Submit, and (with LOAD_FILE) loading the script from a
// file and saving it to one. Edits wait for Submit, which sends the whole script once; a value
// from the control replaces the text and drops unsent edits. The control's value writes each
// carriage return as backslash and r; the editor and the files hold real carriage returns.
class XGUIControlCTLTextEditorComponent : public XGUIControlComponent,
                                          public juce::Button::Listener,
                                          public juce::CodeDocument::Listener
{
public:
    explicit XGUIControlCTLTextEditorComponent (XComponent* modelObject);
    ~XGUIControlCTLTextEditorComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;
    void buttonClicked (juce::Button* button) override;
    void codeDocumentTextInserted (const juce::String& newText, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;

    XControlCTLTextEditorComponent* XgetTextEditorModel() const;

    // Puts a script file's text into the editor, as an edit waiting for Submit. A missing,
    // empty or oversized file, or a folder, changes nothing (an oversized or unreadable file
    // is logged); false then.
    bool XloadScriptFile (const juce::File& file);
    // Writes the editor's text to a file through a temporary file beside it, so a failure
    // leaves an existing file as it was; a failure is logged and answers false.
    bool XsaveScriptFile (const juce::File& file);

    // The control's text form to the editor's and back.
    static juce::String XtextFromValue (const juce::var& value);
    static juce::String XvalueFromText (const juce::String& text);

    static constexpr juce::int32 C_minimumSize = 200;
    static constexpr int C_buttonRowHeight = 35;
    // Larger script files are refused.
    static constexpr juce::int64 C_maxScriptFileBytes = 16 * 1024 * 1024;

    std::unique_ptr<juce::CodeEditorComponent> codeEditor;
    juce::CodeDocument document;
    juce::TextButton submitButton;
    juce::TextButton loadButton;
    juce::TextButton saveButton;
    bool fileButtons = true;
    bool modified = false;

private:
    // Nothing waits: Submit disabled and light grey.
    void xshowNothingWaiting();
    void xtakeValue();
    void xsubmit();
    void xdocumentChanged();
    void xdeleteEditor();

    JUCE_DECLARE_NON_COPYABLE (XGUIControlCTLTextEditorComponent)
};
