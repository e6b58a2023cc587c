/*
 * Declares the network-view boxes for the newer device family. The shared base takes over the
 * older family's constructors unchanged. The DSP box derives from that base, is also a button
 * listener and owns an open button. The control box derives straight from the generic device box
 * and receives modal dialog results. The wall-controller box reuses the control box's menu and
 * dialog handling and adds its own model reading, painting and an upgrade flag.
 */
#pragma once
#include "gui/networkview/XNVKalimbreDeviceGUIComponent.h"

// The newer family's boxes on the older family's: the DSP processor's box (with a CPU-board
// firmware recovery mode), the control devices' box with a reduced menu, and the wall
// controller's box with the firmware-upgrade notice.
class XNVOrvaneDeviceGUIComponent : public XNVKalimbreDeviceGUIComponent
{
public:
    using XNVKalimbreDeviceGUIComponent::XNVKalimbreDeviceGUIComponent;
};

// Through juce::Button::Listener, the clicks of any button that registers this box arrive in
// buttonClicked.
class XNVOrvaneDSPDeviceGUIComponent : public XNVOrvaneDeviceGUIComponent,
                                       public juce::Button::Listener
{
public:
    explicit XNVOrvaneDSPDeviceGUIComponent (XComponent* modelObject);
    ~XNVOrvaneDSPDeviceGUIComponent() override;

    void XsetSelectState (bool isSelected) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void resized() override;
    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, VelmarDeviceReadyStatus status) override;
    void xupdateUIButtonState() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton openButton;

    JUCE_DECLARE_NON_COPYABLE (XNVOrvaneDSPDeviceGUIComponent)
};

// Unlike the DSP box, this does not derive from the older family's box; it derives directly from
// XNVDeviceGUIComponent.
class XNVOrvaneControlDeviceGUIComponent : public XNVDeviceGUIComponent,
                                           public XModalDialogResultListener
{
public:
    // Only hands the model object to the generic device box; it sets up nothing of its own.
    explicit XNVOrvaneControlDeviceGUIComponent (XComponent* modelObject) : XNVDeviceGUIComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;

    JUCE_DECLARE_NON_COPYABLE (XNVOrvaneControlDeviceGUIComponent)
};

// Inherits the reduced menu and the dialog-result handling; only model reading and painting are
// overridden.
class XNVTolvaDeviceGUIComponent : public XNVOrvaneControlDeviceGUIComponent
{
public:
    using XNVOrvaneControlDeviceGUIComponent::XNVOrvaneControlDeviceGUIComponent;

    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    // Starts false on every new wall-controller box.
    bool firmwareUpgrading = false;
};
