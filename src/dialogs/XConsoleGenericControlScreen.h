#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericParameterIDDescription.h"
#include "ids/XDSPGenericParameterID.h"

class XControlBaseComponent;

// The screen of the generic control dialog: the device IP, the value range and decimals, the
// generic protocol with its four messages, and one row per key parameter of the protocol. Every
// edit changes a working copy of the control's generic-protocol address; the dialog's OK
// copies it back. Message thread only.
class XConsoleGenericControlScreen : public juce::Component,
                                     public juce::Button::Listener,
                                     public juce::TextEditor::Listener,
                                     public juce::ComboBox::Listener
{
public:
    XConsoleGenericControlScreen();
    ~XConsoleGenericControlScreen() override;

    void buttonClicked (juce::Button*) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Takes the control and its address (not owned), copies the address into the working copy
    // and fills the screen from it.
    void XsetupScreen (XControlBaseComponent* control, XDSPGenericParameterID* parameter);
    // Copies the working copy over the target address and gives the control the address's
    // range and a step of 1 where it has none (then marks it modified).
    void XapplyToTarget();

    void xreconstructParamKeyFields();
    void xreconstructComboBox();
    void xreloadValueToScreen();

    const XDSPGenericParameterID& XgetWorkingCopy() const { return workingCopy; }
    XDSPGenericParameterID* XgetTargetParameter() const { return targetParameter; }
    XControlBaseComponent* XgetTargetControl() const { return targetControl; }
    int XgetKeyRowCount() const { return nameLabels.size(); }
    const juce::OwnedArray<XGenericParameterIDDescription>& XgetKeyDefinitions() const { return keyDefinitions; }

    static constexpr int C_rowPitch = 25;

    // Widgets, in the order of the fixed labels' texts.
    juce::Label ipLabel, maxLabel, minLabel, decimalLabel, protocolLabel;
    juce::Label writeLabel, writeReplyLabel, readLabel, readReplyLabel;
    juce::TextEditor ipEditor, maxEditor, minEditor;
    juce::ComboBox decimalList, protocolList, writeList, writeReplyList, readList, readReplyList;
    juce::OwnedArray<juce::Label> nameLabels;
    juce::OwnedArray<juce::Label> typeLabels;
    juce::OwnedArray<juce::TextEditor> valueEditors;

private:
    void xacceptEdit (juce::TextEditor& editor);
    // Adopts the key definitions and messages of the protocol; false (none of them, message
    // lists holding only `emptyEntryRow`) when the ID names no generic protocol.
    bool xadoptProtocol (juce::int32 protocolID, bool withNoneEntry, int emptyEntryRow);
    void xfillMessageLists (const juce::Array<int>& ids, const juce::StringArray& names, bool withNoneEntry);
    void xfillMessageListsWithOnly (int row);
    // The rounded number of a limit text; false for a text that is no number or leaves 32 bits.
    static bool xreadLimit (const juce::String& text, juce::int32& value);
    void xupdateHeight();
    juce::ComboBox* xmessageList (int index);
    juce::int32* xmessageID (juce::ComboBox* list);

    XControlBaseComponent* targetControl = nullptr;
    XDSPGenericParameterID* targetParameter = nullptr;
    XDSPGenericParameterID workingCopy;
    int groupTop1 = 10, groupTop2 = 75, groupTop3 = 165, groupTop4 = 330;
    // Copies of the shown protocol's key definitions; a library reload replaces the library's.
    juce::OwnedArray<XGenericParameterIDDescription> keyDefinitions;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGenericControlScreen)
};
