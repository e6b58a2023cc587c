/*
 * Lets CAN-panel control positions be bound to device parameters through XControlSlotDrop. The
 * popup menu gains a clear item, drops are checked against the slot, and the body is painted in
 * one colour when the control has no parameter IDs and another when it has some. The button and
 * dial variants differ only in the last flag of the drop check.
 */
#include "gui/controls/XGUIControlCANControlComponent.h"
#include "gui/controls/XControlSlotDrop.h"
#include "gui/look/XGUIConstant.h"

bool XGUIControlCANControlComponent::XpreparePopup (juce::PopupMenu* menu)
{
    XControlSlotDrop::XaddClearControlItem (menu, XgetControlModel(), operatingMode);
    return XGUIControlComponent::XpreparePopup (menu);
}

void XGUIControlCANControlComponent::XperformPopupAction (int itemID)
{
    // Any item that XclearSlot does not handle falls through to the base popup action.
    if (! XControlSlotDrop::XclearSlot (itemID, XgetControlModel(), *this))
        XGUIControlComponent::XperformPopupAction (itemID);
}

void XGUIControlCANControlComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    // fillAll covers the whole area, so this colour is painted over whatever the base paint drew.
    if (auto* control = XgetControlModel())
        g.fillAll (control->parameterIds.isEmpty() ? XGUIConstant::C_controlMiniNoDataColour
                                                   : XGUIConstant::C_controlMiniHasDataColour);
}

bool XGUIControlCANButtonComponent::xcheckDropOkay (XDragAndDropData* data)
{
    return XControlSlotDrop::XcheckPanelSlotDrop (data, XgetControlModel(), true, true);
}

bool XGUIControlCANDialComponent::xcheckDropOkay (XDragAndDropData* data)
{
    return XControlSlotDrop::XcheckPanelSlotDrop (data, XgetControlModel(), true, false);
}
