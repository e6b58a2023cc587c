#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlLedComponent;

// The widget of an LED control: a lamp lit while the control's value has reached its
// threshold (below it when reversed), with the threshold's text beside it. It never sends; a
// report repaints the lamp only, and only when it changes.
class XGUIControlLedComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlLedComponent (XComponent* modelObject) : XGUIControlComponent (modelObject) {}

    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;

    // Whether the control's current value lights the lamp.
    bool XcomputeLit() const;
    // The lamp's rectangle.
    juce::Rectangle<int> XgetLampBounds() const { return { 5, 5, 15, getHeight() - 10 }; }
    XControlLedComponent* XgetLedModel() const;

    juce::Colour onColour { juce::Colours::red };
    juce::Colour offColour { juce::Colours::red.withAlpha ((juce::uint8) 0x4C) };
    bool lit = false;

private:
    void xtakeColours();

    JUCE_DECLARE_NON_COPYABLE (XGUIControlLedComponent)
};
