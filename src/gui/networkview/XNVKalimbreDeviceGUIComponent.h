#pragma once
#include "gui/networkview/XNVDeviceGUIComponent.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/XDialogOpeners.h"
#include <functional>

class XKalimbrePhysicalDevice;
class XKalimbreDeviceProxy;
class XOrvaneDeviceDefinition;

// The network-view box of an older-family device: the device operations in its menu (login
// and logout, setup, front-panel flashing, clearing user data, clock synchronisation,
// re-synchronisation, remote reset, firmware upgrade), a lock picture for a device with a
// password, clock, warning and error icons from the local status flags, and a full-box notice
// while a firmware upgrade runs. Every question goes through XUserPrompt.
class XNVKalimbreDeviceGUIComponent : public XNVDeviceGUIComponent,
                                      public XModalDialogResultListener
{
public:
    explicit XNVKalimbreDeviceGUIComponent (XComponent* modelObject) : XNVDeviceGUIComponent (modelObject) {}

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override { XNVDeviceGUIComponent::resized(); }
    void xupdateDeviceLocalStatusFlag (unsigned int flags) override;

    void XmodalDialogResultCallback (int dialogID, int result) override;
    // The box's tooltip from the device's password state.
    virtual void xupdateUIButtonState();

    // The setup dialog the device gets; the setup item opens it, and the firmware item starts
    // the upgrade, through the installed dialog openers (without them the request is logged).
    XDialogOpeners::XSetupDialogKind XgetSetupDialogKind() const;

    bool firmwareUpgrading = false;

protected:
    XKalimbrePhysicalDevice* xgetKalimbreDevice() const;
    XKalimbreDeviceProxy* xgetKalimbreProxy() const;
    const XOrvaneDeviceDefinition* xgetDefinition() const;
    // Adds the family's items (after what a kind put first).
    void xaddFamilyItems (juce::PopupMenu& menu);
    // The processors' open button: enabled for a supported, logged-in, online and ready device,
    // with the tooltip that says what is missing.
    void xupdateOpenButton (juce::TextButton& button);
    // Asks the box listeners to open the device at the box's position.
    void xrequestOpen (XPhysicalDevice* device);
    // The processors' export item (11) and a separator; enabled for an online, ready device.
    void xaddExportItem (juce::PopupMenu& menu);
    // Mute (true) or unmute after the question.
    void xaskMute (bool mute);
    // The processors' design export: a save chooser, then the writer; a warning when it fails.
    void xexportDesign (std::function<bool (juce::File&)> writer);

    JUCE_DECLARE_NON_COPYABLE (XNVKalimbreDeviceGUIComponent)
};

// The older-family kinds that differ only in the device they show.
class XNVKalimbreMiniDeviceGUIComponent : public XNVKalimbreDeviceGUIComponent
{
public:
    using XNVKalimbreDeviceGUIComponent::XNVKalimbreDeviceGUIComponent;
};

class XNVKalimbreTouchDeviceGUIComponent : public XNVKalimbreDeviceGUIComponent
{
public:
    using XNVKalimbreDeviceGUIComponent::XNVKalimbreDeviceGUIComponent;
};

class XNVKalimbrePCDeviceGUIComponent : public XNVKalimbreDeviceGUIComponent
{
public:
    using XNVKalimbreDeviceGUIComponent::XNVKalimbreDeviceGUIComponent;
};

class XNVKalimbreSMDeviceGUIComponent : public XNVKalimbreDeviceGUIComponent
{
public:
    using XNVKalimbreDeviceGUIComponent::XNVKalimbreDeviceGUIComponent;
};

// The older-family DSP processor's box: an open button that asks the holder to open the device
// for control, mute and unmute, and the export of the device's design to a file.
class XNVKalimbreDSPDeviceGUIComponent : public XNVKalimbreDeviceGUIComponent,
                                         public juce::Button::Listener
{
public:
    explicit XNVKalimbreDSPDeviceGUIComponent (XComponent* modelObject);
    ~XNVKalimbreDSPDeviceGUIComponent() override;

    void XsetSelectState (bool isSelected) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void resized() override;
    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, VelmarDeviceReadyStatus status) override;
    void xupdateUIButtonState() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton openButton;

    JUCE_DECLARE_NON_COPYABLE (XNVKalimbreDSPDeviceGUIComponent)
};
