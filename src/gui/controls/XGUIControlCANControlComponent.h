#pragma once
#include "gui/controls/XGUIControlComponent.h"

// A control position of a CAN-bus panel: it shows whether it is bound and is bound by dragging
// panel widgets of its own device onto it. "Clear Control" unbinds it.
class XGUIControlCANControlComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlCANControlComponent (XComponent* modelObject) : XGUIControlComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlCANControlComponent)
};

// A CAN-panel button: it takes parameters whose definition allows a button.
class XGUIControlCANButtonComponent : public XGUIControlCANControlComponent
{
public:
    explicit XGUIControlCANButtonComponent (XComponent* modelObject) : XGUIControlCANControlComponent (modelObject) {}

    bool xcheckDropOkay (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlCANButtonComponent)
};

// A CAN-panel dial: it takes parameters whose definition allows a dial.
class XGUIControlCANDialComponent : public XGUIControlCANControlComponent
{
public:
    explicit XGUIControlCANDialComponent (XComponent* modelObject) : XGUIControlCANControlComponent (modelObject) {}

    bool xcheckDropOkay (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlCANDialComponent)
};
