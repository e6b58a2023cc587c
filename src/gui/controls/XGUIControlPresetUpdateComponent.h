#pragma once
#include "gui/controls/XGUIControlComponent.h"

// The widget of a preset update control: a plain control widget in its body colour, without a
// gesture of its own.
class XGUIControlPresetUpdateComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlPresetUpdateComponent (XComponent* modelObject) : XGUIControlComponent (modelObject) {}

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlPresetUpdateComponent)
};
