/*
 * Gives a wall controller block a mapping submenu outside control mode, sends item IDs from
 * 1000001 up to the model mapping and passes all other items to the device block.
 */
#include "gui/deviceblocks/XTolvaDeviceGUIComponent.h"
#include "devices/XBaseDevice.h"
#include "localisation/XTextTables.h"

namespace xtolvadeviceguicomponent
{
    constexpr int C_mapSubmenuLabelRow = 246;
}

bool XTolvaDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE)
        return true;
    if (auto* device = XgetDevice(); device != nullptr && device->XisSupportConfigMapping())
    {
        juce::PopupMenu mapping;
        xaddModelMappingItems (mapping);
        menu->addSubMenu (XLabelText::get (xtolvadeviceguicomponent::C_mapSubmenuLabelRow), mapping, true);
        menu->addSeparator();
    }
    xaddEditItems (*menu);
    return true;
}

void XTolvaDeviceGUIComponent::XperformPopupAction (int itemID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (itemID == C_noDeviceItem)
        return;
    // Every ID from 1000001 up counts as a mapping item, and its candidate index is the offset
    // from the first.
    if (itemID >= C_firstMappingItem)
    {
        xtoggleModelMapping (itemID - C_firstMappingItem);
        return;
    }
    XDeviceGUIComponent::XperformPopupAction (itemID);
}
