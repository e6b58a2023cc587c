#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlMiniControlComponent;

// A control position of the older family's small wall panel: it shows whether it is bound and
// its label, and is bound by dragging panel widgets onto it. "Clear Control" unbinds it.
class XGUIControlMiniControlComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlMiniControlComponent (XComponent* modelObject) : XGUIControlComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;

    XControlMiniControlComponent* XgetMiniModel() const;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlMiniControlComponent)
};

// A small-panel button: it takes parameters whose definition allows a button, and a project
// preset, which makes it an action recalling that preset on every device.
class XGUIControlMiniButtonComponent : public XGUIControlMiniControlComponent
{
public:
    explicit XGUIControlMiniButtonComponent (XComponent* modelObject) : XGUIControlMiniControlComponent (modelObject) {}

    bool xcheckDropOkay (XDragAndDropData* data) override;
    bool xperformDrop (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlMiniButtonComponent)
};

// A small-panel dial: it takes parameters whose definition allows a dial.
class XGUIControlMiniDialComponent : public XGUIControlMiniControlComponent
{
public:
    explicit XGUIControlMiniDialComponent (XComponent* modelObject) : XGUIControlMiniControlComponent (modelObject) {}

    bool xcheckDropOkay (XDragAndDropData* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlMiniDialComponent)
};
