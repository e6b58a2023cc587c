#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"

// Asks the operator to confirm leaving the runtime: Ok reports 0, Cancel 1.
class XControlExitDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XControlExitDialog* XgetInstance();
    static void XdeleteInstance();

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::Label questionLabel;
    juce::TextButton okButton, cancelButton;

    static XControlExitDialog* C_Singleton;

private:
    XControlExitDialog();
};
