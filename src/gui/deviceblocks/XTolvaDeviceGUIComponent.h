#pragma once
#include "gui/deviceblocks/XDeviceGUIComponent.h"

// The block of a wall controller: maps its design device to one of the physical devices of
// the models it accepts. Message thread only.
class XTolvaDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;

    // Outside control mode: the mapping submenu when the device can be mapped, then the edit
    // items; true.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    // 1000001 + j maps to candidate j (unmaps when mapped to it); 1000 does nothing.
    void XperformPopupAction (int itemID) override;
};
