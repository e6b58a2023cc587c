#pragma once
#include "gui/XNVDeviceGUIComponent.h"
#include <functional>

// The network-view box of a Dante device: the plain box with a setup item that opens the
// Dante device setup dialog (a double click does the same).
class XNVDanteDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVDanteDeviceGUIComponent (XComponent* modelObject) : XNVDeviceGUIComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    // Opens the Dante device setup dialog for a Dante device; set by the layer that holds the
    // dialogs (the box's layer cannot reach them). Without one the request is logged.
    static std::function<void (XPhysicalDevice*)> C_setupDialogOpener;

    JUCE_DECLARE_NON_COPYABLE (XNVDanteDeviceGUIComponent)
};
