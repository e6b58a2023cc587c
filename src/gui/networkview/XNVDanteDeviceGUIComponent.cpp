#include "gui/networkview/XNVDanteDeviceGUIComponent.h"
#include "live/XDantePhysicalDevice.h"
#include "foundation/XLogger.h"
#include "localisation/XTextTables.h"
#include "gui/networkview/XNetworkViewTextRows.h"
#include "gui/XDialogOpeners.h"

bool XNVDanteDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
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
    if (auto* dialogs = XDialogOpeners::XgetInstance())
        dialogs->XopenDanteDeviceSetupDialog (dynamic_cast<XDantePhysicalDevice*> (model));
    else
        XLogger::Xlog (XLOG_ERROR, "XNVDanteDeviceGUIComponent->XperformPopupAction : no setup dialog to open");
}
