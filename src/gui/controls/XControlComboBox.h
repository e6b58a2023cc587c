#pragma once
#include "gui/surface/XGUIComponent.h"

// The option list of a dial: a Ctrl or Cmd click goes to the owner's control-thumb handling
// (selecting or dragging the whole widget) instead of opening the list.
class XControlComboBox : public juce::ComboBox
{
public:
    explicit XControlComboBox (const juce::String& name, XGUIComponent* ownerObject = nullptr)
        : juce::ComboBox (name), owner (ownerObject) {}

    void mouseDown (const juce::MouseEvent& e) override;

    XGUIComponent* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlComboBox)
};
