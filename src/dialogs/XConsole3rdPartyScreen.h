#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "dialogs/XConsole3rdPartyByteView.h"
#include <memory>

class XControlBaseComponent;
class XDSP3rdPartyTestProcessor;

// The editing screen of the 3rd-party message dialog: the device's address and transport, how
// the control's value is carried, and the write, read and expected-reply commands with their
// framing and checksum, each shown live byte by byte. Every edit goes to a working copy of the
// control's parameter; the dialog's OK copies it back. Message thread only, apart from the
// connection-test worker, which works on its own copy.
class XConsole3rdPartyScreen : public juce::Component,
                               public juce::Button::Listener,
                               public juce::TextEditor::Listener,
                               public juce::ComboBox::Listener,
                               public juce::Timer
{
public:
    XConsole3rdPartyScreen();
    ~XConsole3rdPartyScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void timerCallback() override;

    // Set by the opener: the control, its parameter (both not owned) and what the control does.
    void XsetControl (XControlBaseComponent* control) { controlObject = control; }
    void XsetTargetParameter (XDSP3rdPartyParameterID* parameter) { targetParameter = parameter; }
    void XsetApplies (bool readApplies, bool writeApplies);
    XControlBaseComponent* XgetControl() const { return controlObject; }
    XDSP3rdPartyParameterID* XgetTargetParameter() const { return targetParameter; }
    XDSP3rdPartyParameterID& XgetWorkingCopy() { return workingCopy; }

    // Refills the checksum and value position choices from the current message lengths.
    void xreconstructComboBox();
    // Shows the working copy in every widget, with visibility and enablement.
    void xreloadValueToScreen();

    // OK: copies the working copy into the target parameter and gives the control the
    // parameter's limits and step 1 where its own are unset (then marked modified).
    void XapplyToTarget();
    // Whether a connection test is still running.
    bool XisConnectionTestRunning() const;

    static const juce::int32 C_transportTypeNameID[2];
    static const juce::int32 C_checkSumTypeNameID[4];
    static const juce::int32 C_valueFormatNameID[6];

    static constexpr int C_deviceTop = 10;
    static constexpr int C_valueFormatTop = 150;
    static constexpr int C_commandTop = 265;
    static constexpr int C_leastWidth = 825;
    // Item IDs of the marker choices.
    static constexpr int C_noMarkerID = 1000;
    static constexpr int C_crMarkerID = 1001;
    static constexpr int C_lfMarkerID = 1002;

private:
    // One caption: a label with its own text, placed by the layout.
    struct Caption
    {
        juce::Label label;
        int section = 0, x = 0, y = 0, width = 100;
        bool xFromCentre = false;
    };

    Caption& xaddCaption (const juce::String& text, int section, int x, int y, int width = 100,
                          juce::Justification justification = juce::Justification::centredRight, bool xFromCentre = false);
    void xinitEditor (juce::TextEditor& editor, const juce::String& id);
    void xinitCombo (juce::ComboBox& box, const juce::String& id);
    void xinitButton (juce::Button& button, const juce::String& id);
    // The three byte views of the preview, with the tokens of the working copy.
    void xdrawPreview (juce::Graphics& g, const juce::MemoryBlock& bytes, const juce::String& text, juce::StringArray& tokens,
                       int top, bool hasValueRange, XConsole3rdPartyByteView::Range value);
    void xshowConnectionState();
    void xstartConnectionTest();
    void xopenTestDialog (bool readTest);
    // The value of a Max or Min text; false when it is no number or does not fit 32 bits.
    bool xparseLimit (const juce::String& text, juce::int32& raw) const;
    void xhandleEditor (juce::TextEditor& editor, bool focusLost);
    // A command text into its byte form; a value position that no longer fits is cleared.
    void xapplyCommandText (juce::TextEditor& editor);
    static void xfillPositions (juce::ComboBox& box, int first, int last);
    static void xwarn (const juce::String& message);

    XControlBaseComponent* controlObject = nullptr;
    XDSP3rdPartyParameterID* targetParameter = nullptr;
    XDSP3rdPartyParameterID workingCopy;
    std::unique_ptr<XDSP3rdPartyTestProcessor> connectionWorker;
    bool readApplies = false, writeApplies = false;

    // What the reload derived for painting.
    bool startPresent = false, endPresent = false, checksumPresent = false, valueFormatSet = false;
    XConsole3rdPartyByteView::Range checksumRange, writeValueRange, replyValueRange;
    juce::MemoryBlock writePreview, readPreview, replyPreview;

    juce::OwnedArray<Caption> captions;
    Caption* valueMaxCaption = nullptr;
    Caption* valueMinCaption = nullptr;
    Caption* decimalsCaption = nullptr;
    Caption* checksumStartCaption = nullptr;
    Caption* checksumLengthCaption = nullptr;
    Caption* writeViewCaptions[2] = {};
    Caption* readViewCaptions[2] = {};
    Caption* replyViewCaptions[2] = {};
    Caption* positionCaptions[6] = {};

    juce::TextEditor descriptionEditor, ipEditor, portEditor, maxEditor, minEditor, writeEditor, readEditor, replyEditor;
    juce::TextButton connectionTestButton, testWriteButton, testReadButton;
    juce::ToggleButton keepConnectedToggle, writeToggle, readToggle;
    juce::Label connectionStatusLabel;
    juce::ComboBox transportCombo, valueFormatCombo, decimalsCombo, stringFormatCombo, checksumCombo, checksumStartCombo,
        checksumLengthCombo, startByteCombo, endByteCombo, writeStartCombo, writeLengthCombo, replyStartCombo, replyLengthCombo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyScreen)
};
