#pragma once
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteListeners.h"

// The Dante tab of a Dante device: its Dante name (renamed here when the device is a Dante
// device of its own), its identity, the identify request and, when the device offers it, a
// soft reset.
class XDanteDeviceSetupGeneralScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       public juce::TextEditor::Listener
{
public:
    XDanteDeviceSetupGeneralScreen();
    ~XDanteDeviceSetupGeneralScreen() override;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standaloneDevice) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void buttonClicked (juce::Button* button) override;

    void XdanteDeviceDetailUpdatedHandler() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    bool XisEditing() const { return editing; }
    bool XisNameModifiable() const { return nameModifiable; }
    bool XisSoftResetOffered() const { return softResetOffered; }

    juce::TextButton identifyButton;
    juce::TextEditor nameEditor;
    juce::TextButton cancelButton;
    juce::TextButton modifyButton;
    juce::TextButton softResetButton;

private:
    // The characters of a name that a Dante name may not hold, in their order.
    static juce::String xinvalidCharacters (const juce::String& name);
    bool xapplyNameChange();
    void xcancelNameChange();
    juce::String xcurrentName() const;

    bool nameSection = false, identitySection = false, resetSection = false;
    bool nameModifiable = false;
    bool softResetOffered = false;
    int nameY = 0, identityY = 0, resetY = 0;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupGeneralScreen)
};
