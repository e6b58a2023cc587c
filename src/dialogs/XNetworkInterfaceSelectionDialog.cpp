#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "gui/XGUIConstant.h"
#include "gui/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::C_Singleton = nullptr;
XNetworkInterfaceSelectionScreen* XNetworkInterfaceSelectionDialog::C_networkScreen = nullptr;

XNetworkInterfaceSelectionScreen::XNetworkInterfaceSelectionScreen()
{
    promptLabel.setJustificationType (juce::Justification::centred);
    promptLabel.setFont (XLookAndFeel::C_fontSizeLarge);
    promptLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    addAndMakeVisible (promptLabel);
    addressBox.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    addAndMakeVisible (addressBox);
}

void XNetworkInterfaceSelectionScreen::resized()
{
    const int w = getWidth();
    const int c = juce::jmin (w - 40, 400);
    const int x = (w - c) / 2;
    promptLabel.setBounds (x, 20, c, 100);
    addressBox.setBounds (x, 130, c, 25);
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XNetworkInterfaceSelectionDialog();
    return C_Singleton;
}

void XNetworkInterfaceSelectionDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XNetworkInterfaceSelectionDialog::XNetworkInterfaceSelectionDialog()
{
    C_networkScreen = new XNetworkInterfaceSelectionScreen();
    addAndMakeVisible (C_networkScreen);
    okButton.setButtonText (XLabelText::get (79));
    cancelButton.setButtonText (XLabelText::get (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (480, 260);
}

XNetworkInterfaceSelectionDialog::~XNetworkInterfaceSelectionDialog()
{
    delete C_networkScreen;
    C_networkScreen = nullptr;
}

void XNetworkInterfaceSelectionDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XNetworkInterfaceSelectionDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (C_networkScreen != nullptr)
        C_networkScreen->setBounds (0, 0, w, juce::jmax (0, h - 50));
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XNetworkInterfaceSelectionDialog::buttonClicked (juce::Button* button)
{
    int result = 0;
    if (button == &okButton && C_networkScreen != nullptr)
        result = juce::jmax (0, C_networkScreen->addressBox.getSelectedId());
    XreportDialogButton (*this, result);
}
