#pragma once
#include "dialogs/XDeviceSetupScreen.h"

// The "General" tab of the bridge setup dialog: the bridge's name, which can be edited and
// confirmed (a bridge takes no name, so a confirmed name is only shown until the next
// activation), and its MAC address, model and firmware version. It does not listen to the
// bridge: it is filled at each activation.
class XIP232DeviceSetupGeneralScreen : public XDeviceSetupScreen, public juce::TextEditor::Listener
{
public:
    XIP232DeviceSetupGeneralScreen();
    ~XIP232DeviceSetupGeneralScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    bool XisEditing() const { return editing; }

    juce::TextEditor nameEditor;
    juce::TextButton cancelButton;
    juce::TextButton modifyButton;

private:
    // Ends editing and shows the bridge's name again.
    void xcancelNameChange();
    // Checks and confirms the editor's name; false when the caller is to cancel.
    bool xapplyNameChange();
    juce::String xcurrentName() const;
    void xlistenToEditorKeys (bool listen);

    bool nameGroupShown = false;
    bool identityGroupShown = false;
    int nameTop = 0;
    int identityTop = 0;
    bool editing = false;
    bool listeningToKeys = false;

    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceSetupGeneralScreen)
};
