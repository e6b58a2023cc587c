#pragma once
#include "gui/networkview/XNVDeviceGUIComponent.h"

// The network-view box of an RS232-over-IP bridge: the plain box with a setup item that opens
// the bridge's setup dialog on the tab shown last through the installed dialog openers (a
// double click does the same); without them the request is logged.
class XNVIP232DeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVIP232DeviceGUIComponent (XComponent* modelObject) : XNVDeviceGUIComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    JUCE_DECLARE_NON_COPYABLE (XNVIP232DeviceGUIComponent)
};
