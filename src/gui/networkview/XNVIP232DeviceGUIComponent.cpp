#include "gui/networkview/XNVIP232DeviceGUIComponent.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "localisation/XTextTables.h"
#include "gui/networkview/XNetworkViewTextRows.h"
#include "gui/XDialogOpeners.h"

bool XNVIP232DeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    menu->addItem (C_setupItem, XLabelText::get (xnvtext::label::deviceSetup), true);
    menu->addSeparator();
    XNVDeviceGUIComponent::XpreparePopup (menu);
    return true;
}

void XNVIP232DeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (itemID != C_setupItem)
    {
        XNVDeviceGUIComponent::XperformPopupAction (itemID);
        return;
    }
    // The dialog is shown even for a model that is no bridge; it then keeps no device.
    XDialogOpeners::XgetInstance()->XopenIP232DeviceSetupDialog (dynamic_cast<XIP232PhysicalDevice*> (model));
}
