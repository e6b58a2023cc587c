#pragma once
#include "foundation/XJuceHeaders.h"
#include <functional>

class XBaseObject;
class XControlBaseComponent;
class XDragAndDropData;
class XProjectPreset;

// What the slot widgets of the wall controller and the small and CAN panels share: the
// "Clear Control" popup item, the preset-recall binding a dropped project preset makes, and
// the tests applied to dragged controls.
struct XControlSlotDrop
{
    // Popup item that clears a slot's bindings.
    static constexpr int C_popupClearControl = 90;

    // Adds "Clear Control" between two separators, enabled only while the slot is bound; none
    // in control mode or without menu or slot.
    static void XaddClearControlItem (juce::PopupMenu* menu, const XControlBaseComponent* slot, int operatingMode);

    // For the "Clear Control" item: removes the slot's bindings and repaints its widget, true.
    // False for any other item.
    static bool XclearSlot (int itemID, XControlBaseComponent* slot, juce::Component& widget);

    // The preset carried by a drag of a project preset, or null.
    static XProjectPreset* XgetDraggedPreset (XDragAndDropData* data);

    // Binds an unbound slot to the devices' preset-recall parameter; false when the slot is
    // bound already or the binding is refused.
    static bool XbindPresetRecall (XControlBaseComponent& slot);

    // Whether a button control is of a toggling type (4, 5, 6, 8, 10, 11, 12 or 13).
    static bool XisToggleTypeButton (const XControlBaseComponent& control);

    // Whether a dragged control's parameters are of a type similar to the reference's: true
    // when either has no parameter.
    static bool XisSimilarToReference (const XControlBaseComponent& reference, const XControlBaseComponent& dragged);

    // A drag of widgets onto a slot: every entry must be a control widget whose control the
    // test accepts and whose parameters are similar to the reference's (the slot when it is
    // bound, else the first dragged control). An empty drag fits; any other drag type does not.
    static bool XcheckDraggedControls (XDragAndDropData* data, const XControlBaseComponent& slot,
                                       const std::function<bool (const XControlBaseComponent&)>& accepts);

    // What a small-panel or CAN-panel slot takes: own-module parameters (the first addressed
    // by numbers on the small panel, by target string on the slot's own device on the CAN
    // panel) whose definition allows the slot's kind of control.
    static bool XfitsPanelSlot (XControlBaseComponent& slot, const XControlBaseComponent& dragged, bool canSlot, bool buttonSlot);

    // The drop check of a small-panel or CAN-panel slot for a drag of widgets.
    static bool XcheckPanelSlotDrop (XDragAndDropData* data, XControlBaseComponent* slot, bool canSlot, bool buttonSlot);
};
