#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"

// The screen of the interface choice: a prompt over a drop-down list of addresses. Each item's
// ID is its address's position in the opener's list counted from 1; 0 means no selection.
class XNetworkInterfaceSelectionScreen : public XWorkAreaWindow
{
public:
    XNetworkInterfaceSelectionScreen();
    ~XNetworkInterfaceSelectionScreen() override = default;

    // Centres the 175-pixel high content at the top offset, at most 450 wide.
    void resized() override;

    int workAreaWidth = 0;
    int workAreaHeight = 0;
    int topOffset = 0;
    juce::Label promptLabel;
    juce::ComboBox addressBox;
};

// Lets the operator choose the host address. OK is its only button: inside a dialog window it
// ends the window's modal state with the selected item ID, otherwise the button listeners get
// (dialog type, selected item ID). The opener fills the list, sets the prompt, and removes the
// dialog and its listener when it handles the result.
class XNetworkInterfaceSelectionDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XNetworkInterfaceSelectionDialog* XgetInstance();
    static void XdeleteInstance();
    ~XNetworkInterfaceSelectionDialog() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    static XNetworkInterfaceSelectionDialog* C_Singleton;
    static XNetworkInterfaceSelectionScreen* C_networkScreen;
    static XScrollWindow* C_networkScroll;

private:
    XNetworkInterfaceSelectionDialog();
};
