#pragma once
#include "gui/XNVDeviceGUIComponent.h"
#include <functional>

// The network-view box of an RS232-over-IP bridge: the plain box with a setup item that opens
// the bridge's setup dialog on the tab shown last (a double click does the same).
class XNVIP232DeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVIP232DeviceGUIComponent (XComponent* modelObject) : XNVDeviceGUIComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    // Opens the bridge's setup dialog for a bridge; set by the layer that holds the dialogs.
    // Without one the request is logged.
    static std::function<void (XPhysicalDevice*)> C_setupDialogOpener;

    JUCE_DECLARE_NON_COPYABLE (XNVIP232DeviceGUIComponent)
};
