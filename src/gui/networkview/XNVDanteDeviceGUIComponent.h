#pragma once
#include "gui/networkview/XNVDeviceGUIComponent.h"

// The network-view box of a Dante device: the plain box with a setup item that opens the
// Dante device setup dialog through the installed dialog openers (a double click does the
// same); without them the request is logged.
class XNVDanteDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVDanteDeviceGUIComponent (XComponent* modelObject) : XNVDeviceGUIComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    JUCE_DECLARE_NON_COPYABLE (XNVDanteDeviceGUIComponent)
};
