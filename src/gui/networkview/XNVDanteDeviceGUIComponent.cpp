/*
 * Adds a setup item to the popup of a Dante device box. Choosing that item calls the installed
 * dialog openers with the model cast to a Dante device. Every other item goes to the plain device
 * box.
 */
#include "gui/networkview/XNVDanteDeviceGUIComponent.h"
#include "live/XDantePhysicalDevice.h"
#include "localisation/XTextTables.h"
#include "gui/networkview/XNetworkViewTextRows.h"
#include "gui/XDialogOpeners.h"

bool XNVDanteDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    // The setup item comes first and is always enabled. It stays even when the base adds nothing
    // for an online device, because this method returns true either way.
    menu->addItem (C_setupItem, XLabelText::get (xnvtext::label::deviceSetup), true);
    menu->addSeparator();
    XNVDeviceGUIComponent::XpreparePopup (menu);
    return true;
}

void XNVDanteDeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (itemID != C_setupItem)
    {
        XNVDeviceGUIComponent::XperformPopupAction (itemID);
        return;
    }
    // The model is passed through dynamic_cast, so a model that is not a Dante device reaches the
    // opener as null.
    XDialogOpeners::XgetInstance()->XopenDanteDeviceSetupDialog (dynamic_cast<XDantePhysicalDevice*> (model));
}
