#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlTolvaControlComponent;

// The widget of one item of a wall controller's page: its label and a sketch of its kind of
// action. On the design side it is bound by dropping onto it: a project preset makes it a
// preset-recall action, dragged panel widgets give it their parameters and a kind of action
// that follows the kind of the first dragged control. "Clear Control" unbinds it again.
class XGUIControlTolvaComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlTolvaComponent (XComponent* modelObject) : XGUIControlComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;
    bool xcheckDropOkay (XDragAndDropData* data) override;
    bool xperformDrop (XDragAndDropData* data) override;

    XControlTolvaControlComponent* XgetTolvaModel() const;

private:
    // Unbinds the item and returns label, action and range to those of a new item.
    void xclearControl (XControlTolvaControlComponent& item);
    // Action, value and option texts from the first dragged control, which also hands over
    // its range.
    static void xprepareFromDragged (XControlTolvaControlComponent& item, XControlBaseComponent& dragged);
    // The sketch of an action kind below the label, from height h down.
    static void xpaintActionSketch (juce::Graphics& g, juce::int32 actionType, int h);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlTolvaComponent)
};
