#pragma once
#include "gui/controls/XGUIControlComponent.h"
#include "gui/widgets/XLabels.h"

class XControlCTLTextBoxComponent;

// The widget of a logic text box: a text box whose value has a declared type (TEXT_VT: text,
// integer, number, percentage, binary data or IP address). It shows the value in the form of
// its type and turns typed text into a value of that type; a percentage outside 0 to 100 or
// an invalid IP address is refused with a warning. With HEX_CONV set, a button at its right
// edge switches text and binary values between readable text and hexadecimal bytes; binary
// data that cannot be shown as one line of text is always shown in hex.
class XGUIControlCTLTextBoxComponent : public XGUIControlComponent,
                                       public juce::Label::Listener,
                                       public juce::Button::Listener,
                                       public XClickableLabelListener
{
public:
    explicit XGUIControlCTLTextBoxComponent (XComponent* modelObject);
    ~XGUIControlCTLTextBoxComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;
    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    void XclickableLabelMouseDown (const juce::MouseEvent& e) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}
    void buttonClicked (juce::Button* button) override;

    XControlCTLTextBoxComponent* XgetCTLTextBoxModel() const;

    // Whether bytes can be shown as one line of readable text: none is 0x80 or above, a line
    // feed or a carriage return.
    static bool XisReadable (const void* data, size_t size);
    // The bytes up to the first zero byte, each byte one character.
    static juce::String XreadableText (const juce::MemoryBlock& block);

    static constexpr juce::int32 C_minimumWidth = 70;
    static constexpr juce::int32 C_minimumHeight = 20;
    static constexpr int C_hexButtonWidth = 40;

    bool hexMode = true;
    XClickableLabel textLabel;
    juce::TextButton hexButton;

private:
    // Shows the control's value in the form of its type (and of the mode).
    void xshowValue();
    void xshowCaption();
    // Whether the value may be shown as readable text (the switch out of hex mode).
    bool xcanShowAsText() const;
    static void xwarn (int literalRow);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlCTLTextBoxComponent)
};
