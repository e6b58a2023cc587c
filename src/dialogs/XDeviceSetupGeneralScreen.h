#pragma once
#include "dialogs/XDeviceSetupScreen.h"

class XKalimbreDeviceProxy;

// The device setup tab of the device's general settings: name (renaming), identity, password
// (set, change, clear), project backup and diagnostic report downloads, and remote reset.
// The sections shown, the button texts and their enabled states are settled on activation;
// later device changes only repaint. Every request goes to the device's proxy as a pooled
// command; boxes, prompts and choosers go through XUserPrompt. Message thread only.
class XDeviceSetupGeneralScreen : public XDeviceSetupScreen, public juce::TextEditor::Listener
{
public:
    XDeviceSetupGeneralScreen();
    ~XDeviceSetupGeneralScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    // Ends a name edit: the editor disabled and showing the device's name again.
    void xcancelNameChange();
    // Checks and sends the typed name; true only when the proxy took the rename.
    bool xapplyNameChange();

    enum Section { C_sectionName, C_sectionIdentity, C_sectionSecurity, C_sectionBackup, C_sectionDiagnostic,
                   C_sectionReset, C_numSections };

    bool XisSectionShown (int section) const { return section >= 0 && section < C_numSections && sectionShown[section]; }
    int XgetSectionTop (int section) const { return section >= 0 && section < C_numSections ? sectionTop[section] : 0; }
    bool XisEditingName() const { return editingName; }

    juce::TextEditor nameEditor;
    juce::TextButton cancelButton, modifyButton, clearPasswordButton, passwordButton, diagnosticButton, backupButton,
                     resetButton;

private:
    bool xisTwoFamilyDevice() const;
    bool xisNewerDSPDevice() const;
    bool xisOnline() const;
    XKalimbreDeviceProxy* xkalimbreProxy() const;
    juce::String xdeviceName() const;
    // Asks for the current password when the device has one; false (after the warning) when
    // it is not the device's.
    bool xcheckCurrentPassword();
    void xclearPassword();
    void xchangePassword();
    // Sends the password and logs in with it; the box tells the outcome.
    void xsendPassword (const juce::String& password, int successMessage);
    void xremoteReset();
    // Asks, chooses a file and sends the download command with its path.
    void xdownloadFile (int questionMessage, int chooserTitle, const juce::String& pattern, int command);

    bool sectionShown[C_numSections] {};
    int sectionTop[C_numSections] {};
    bool hasPassword = false;
    bool editingName = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupGeneralScreen)
};
