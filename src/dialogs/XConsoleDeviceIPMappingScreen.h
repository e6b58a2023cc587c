#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericParameterIDDescription.h"
#include "gui/widgets/XTextEditor.h"
#include "ids/XDeviceGenericParameterID.h"

// The screen of the device IP mapping dialog: the control address of a generic-protocol device
// and one row per device parameter its protocol describes (name, value type, value editor).
// Edits change a working copy of the device's parameter; the dialog's OK copies it back.
// Message thread only.
class XConsoleDeviceIPMappingScreen : public juce::Component,
                                      public juce::TextEditor::Listener
{
public:
    XConsoleDeviceIPMappingScreen();
    ~XConsoleDeviceIPMappingScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;

    // Takes the address text, a copy of the parameter (none: the working copy stays) and
    // copies of the descriptions, one row each (none: no rows); rows are reused.
    void XsetupScreen (const juce::String& address, XDeviceGenericParameterID* parameter,
                       const juce::Array<XGenericParameterIDDescription*>* descriptions);
    // Shows the address text and every row's value again.
    void xreloadValueToScreen();
    // Copies the working parameter into the caller's, when there is one.
    void XapplyToCaller();

    const juce::String& XgetAddressText() const { return addressText; }
    const XDeviceGenericParameterID& XgetWorkingParameter() const { return workingParameter; }
    XDeviceGenericParameterID* XgetCallerParameter() const { return callerParameter; }
    int XgetRowCount() const { return rowCount; }

    // The row widgets (tests and the dialog's focus look at them).
    XTextEditor& XgetAddressEditor() { return addressEditor; }
    juce::Label* XgetNameLabel (int row) const { return nameLabels[row]; }
    juce::Label* XgetTypeLabel (int row) const { return typeLabels[row]; }
    XTextEditor* XgetValueEditor (int row) const { return valueEditors[row]; }

    static constexpr int C_addressGroupHeight = 55;
    static constexpr int C_rowPitch = 25;

private:
    void xacceptEdit (juce::TextEditor& editor);
    void xstyleLabel (juce::Label& label);
    void xstyleEditor (XTextEditor& editor);

    // Copies of the caller's descriptions; the caller's list may go while the dialog shows.
    juce::OwnedArray<XGenericParameterIDDescription> descriptions;
    bool hasDescriptions = false;
    XDeviceGenericParameterID* callerParameter = nullptr;
    XDeviceGenericParameterID workingParameter;
    juce::String addressText;
    int addressGroupTop = 10;
    bool hasRows = false;
    int parameterGroupTop = 75;
    juce::Label addressLabel;
    XTextEditor addressEditor;
    int rowCount = 0;
    juce::OwnedArray<juce::Label> nameLabels;
    juce::OwnedArray<juce::Label> typeLabels;
    juce::OwnedArray<XTextEditor> valueEditors;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceIPMappingScreen)
};
