#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XBaseDialog.h"
#include "gui/XWindows.h"

// The screen of the interface choice: a prompt and a combo box of addresses.
class XNetworkInterfaceSelectionScreen : public XWorkAreaWindow
{
public:
    XNetworkInterfaceSelectionScreen();
    void resized() override;

    juce::Label promptLabel;
    juce::ComboBox addressBox;
};

// Lets the operator choose the host address; Ok reports the selected item's ID (the address's
// position + 1), Cancel 0.
class XNetworkInterfaceSelectionDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XNetworkInterfaceSelectionDialog* XgetInstance();
    static void XdeleteInstance();
    ~XNetworkInterfaceSelectionDialog() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton, cancelButton;

    static XNetworkInterfaceSelectionDialog* C_Singleton;
    static XNetworkInterfaceSelectionScreen* C_networkScreen;

private:
    XNetworkInterfaceSelectionDialog();
};
