#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlPresetButtonComponent;

// The widget of a preset button: the preset's number and name; a click writes the preset's
// number to the bound parameter, and a red outline marks the button while that parameter
// holds its number (the active preset).
class XGUIControlPresetButtonComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlPresetButtonComponent (XComponent* modelObject) : XGUIControlComponent (modelObject) {}

    void XobjectInitialize() override;
    void paint (juce::Graphics& g) override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;

    XControlPresetButtonComponent* XgetPresetButtonModel() const;
    // Whether the bound parameter holds this button's preset number.
    bool XisActivePreset() const;

    // Between a press on the widget and its release.
    bool pressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlPresetButtonComponent)
};
