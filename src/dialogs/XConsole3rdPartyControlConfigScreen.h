#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XTextEditor.h"

class XControlBaseComponent;

// The screen of the 3rd-party control name dialog: the editable name and what a 3rd-party
// controller needs to know of the control's parameter. The name field checks every change
// and asks the dialog to confirm when Return gives a free name.
class XConsole3rdPartyControlConfigScreen : public juce::Component,
                                            public juce::TextEditor::Listener
{
public:
    XConsole3rdPartyControlConfigScreen();
    ~XConsole3rdPartyControlConfigScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    // Puts the current name back into the name field.
    void XrestoreName();

    enum XInfoRow { C_dataType, C_capability, C_controlMax, C_controlMin, C_rawMax, C_rawMin, C_toggle, C_increment,
                    C_numInfoRows };

    XControlBaseComponent* control = nullptr;
    juce::String currentName;
    juce::String newName;
    juce::ListenerList<XDialogScreenListener> screenListeners;
    const int nameGroupTop = 10;
    const int infoGroupTop = 75;
    juce::Label nameLabel;
    juce::Label infoLabels[C_numInfoRows];
    XTextEditor nameField;
    juce::TextEditor infoFields[C_numInfoRows];

    // Longest name, in characters.
    static constexpr int C_maxNameLength = 32;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlConfigScreen)
};
