#pragma once
#include "gui/surface/XGUISizableComponent.h"

// A sizable GUI object that draws its model's name in a coloured band (top, left or right)
// and an optional icon.
class XGUINamedComponent : public XGUISizableComponent
{
public:
    explicit XGUINamedComponent (XComponent* modelObject) : XGUISizableComponent (modelObject) {}

    void paint (juce::Graphics& g) override;

    // 1 top, 2 left, 3 right; any other value draws no band.
    juce::int32 nameBandPosition = 1;

protected:
    // Draws the icon at y: natural size centred when the body is wide enough, else scaled.
    void xdrawIcon (juce::Graphics& g, int top);

    JUCE_DECLARE_NON_COPYABLE (XGUINamedComponent)
};

// A sizable GUI object of an expandable model; base of the dragable kind.
class XGUIExpandableComponent : public XGUISizableComponent
{
public:
    explicit XGUIExpandableComponent (XComponent* modelObject) : XGUISizableComponent (modelObject) {}

    JUCE_DECLARE_NON_COPYABLE (XGUIExpandableComponent)
};
