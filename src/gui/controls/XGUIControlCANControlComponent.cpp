#include "gui/controls/XGUIControlCANControlComponent.h"
#include "gui/controls/XControlSlotDrop.h"
#include "gui/XGUIConstant.h"

bool XGUIControlCANControlComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* control = XgetControlModel();
    if (menu != nullptr && control != nullptr && operatingMode != VELMAR_GUI_CONTROL_MODE)
        XControlSlotDrop::XaddClearControlItem (*menu, *control);
    return XGUIControlComponent::XpreparePopup (menu);
}

void XGUIControlCANControlComponent::XperformPopupAction (int itemID)
{
    if (itemID != XControlSlotDrop::C_popupClearControl)
    {
        XGUIControlComponent::XperformPopupAction (itemID);
        return;
    }
    if (auto* control = XgetControlModel())
    {
        control->XclearAllDSPControlParameters();
        repaint();
    }
}

void XGUIControlCANControlComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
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
