/*
 * One confirmation dialog about leaving: a lazily created instance shows a centred question above
 * Ok and Cancel, and each click goes to XreportDialogButton with 0 for Ok and 1 for Cancel.
 */
#include "app/XControlExitDialog.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XControlExitDialog* XControlExitDialog::C_Singleton = nullptr;

// Built on the first call; later calls return the same dialog until XdeleteInstance deletes it and
// resets the pointer.
XControlExitDialog* XControlExitDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XControlExitDialog();
    return C_Singleton;
}

void XControlExitDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XControlExitDialog::XControlExitDialog()
{
    questionLabel.setJustificationType (juce::Justification::centred);
    questionLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    questionLabel.setFont (XLookAndFeel::C_fontSizeTitle);
    questionLabel.setText (XLiteral::get (17), juce::dontSendNotification);
    addAndMakeVisible (questionLabel);
    okButton.setButtonText (XLabelText::get (79));
    cancelButton.setButtonText (XLabelText::get (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (480, 260);
}

void XControlExitDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The question sits just below the middle and both buttons share a row 40 px above the bottom;
    // e.g. width 480 puts Ok at x 130 and Cancel at x 280.
    questionLabel.setBounds (0, h / 2, w, 30);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XControlExitDialog::buttonClicked (juce::Button* button)
{
    XreportDialogButton (*this, button == &okButton ? 0 : 1);
}
