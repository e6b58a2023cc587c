/*
 * Implements the newer-family network-view boxes. The DSP box adds an open button, a design
 * export, mute handling and a CPU-board recovery item that replaces the whole menu while the
 * device reports recovery mode. The control box builds its menu from an older-family device's
 * cached definition and sends actions to prompts, the setup dialog or proxy commands, while the
 * wall-controller box adds the firmware-upgrade notice. Item IDs 1 to 14 use the same values as
 * the older-family box.
 */
#include "gui/networkview/XNVOrvaneDeviceGUIComponent.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "localisation/XTextTables.h"
#include "gui/networkview/XNetworkViewTextRows.h"
#include "gui/XDialogOpeners.h"
#include "gui/networkview/XNVFirmwareFlow.h"

namespace
{
    enum
    {
        C_orvLoginItem = 1, C_orvLogoutItem = 2, C_orvSetupItem = 3, C_orvFirmwareItem = 4,
        C_orvMuteItem = 7, C_orvUnmuteItem = 8, C_orvFlashItem = 9, C_orvStopFlashItem = 10, C_orvExportItem = 11,
        // Recovery (17) is the only ID here that the older-family box does not use.
        C_orvClearDataItem = 12, C_orvResetItem = 13, C_orvRemoveItem = 14, C_orvRecoveryItem = 17
    };
    // The recovery bit (0x0800) switches the DSP menu to the single recovery item.
    constexpr unsigned int C_orvStatusFlashing = 0x0002, C_orvStatusMuted = 0x0004, C_orvStatusRecovery = 0x0800;

    // Null when the model is not an older-family physical device or when its proxy is not a
    // XKalimbreDeviceProxy.
    XKalimbreDeviceProxy* kalimbreProxyOf (XComponent* model)
    {
        auto* device = dynamic_cast<XKalimbrePhysicalDevice*> (model);
        return device != nullptr ? dynamic_cast<XKalimbreDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    }
}

// ---- DSP processor ----

XNVOrvaneDSPDeviceGUIComponent::XNVOrvaneDSPDeviceGUIComponent (XComponent* modelObject)
    : XNVOrvaneDeviceGUIComponent (modelObject)
{
    openButton.setButtonText (XLabelText::get (xnvtext::label::openDeviceToControl));
    // Stays disabled until xupdateOpenButton finds the device usable.
    openButton.setEnabled (false);
    openButton.addListener (this);
    addAndMakeVisible (openButton);
}

XNVOrvaneDSPDeviceGUIComponent::~XNVOrvaneDSPDeviceGUIComponent()
{
    openButton.removeListener (this);
}

void XNVOrvaneDSPDeviceGUIComponent::XsetSelectState (bool isSelected)
{
    XNVOrvaneDeviceGUIComponent::XsetSelectState (isSelected);
    xupdateUIButtonState();
}

void XNVOrvaneDSPDeviceGUIComponent::resized()
{
    XNVOrvaneDeviceGUIComponent::resized();
    // Same layout as the older-family DSP box: a 20 px button 30 px above the bottom with 50 px
    // side margins.
    openButton.setBounds (50, getHeight() - 30, getWidth() - 100, 20);
}

void XNVOrvaneDSPDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent* device, bool online)
{
    XNVOrvaneDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    // A change in online state can enable or disable the open button, so its state is recomputed.
    xupdateUIButtonState();
}

void XNVOrvaneDSPDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent* device, VelmarDeviceReadyStatus status)
{
    XNVOrvaneDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    // A change in ready status is one of the open button's conditions, so its state is recomputed.
    xupdateUIButtonState();
}

void XNVOrvaneDSPDeviceGUIComponent::xupdateUIButtonState()
{
    XNVOrvaneDeviceGUIComponent::xupdateUIButtonState();
    xupdateOpenButton (openButton);
}

void XNVOrvaneDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
        xrequestOpen (dynamic_cast<XOrvaneDSPPhysicalDevice*> (model));
}

bool XNVOrvaneDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    if (dynamic_cast<XOrvaneDSPPhysicalDevice*> (model) != nullptr)
    {
        // In recovery mode the menu holds only the recovery item, enabled when online; the early
        // return skips the export and family items.
        if ((xreadStatusFlags() & C_orvStatusRecovery) != 0)
        {
            menu->addItem (C_orvRecoveryItem, XLabelText::get (xnvtext::label::cpuBoardFirmwareRecovery), XisDeviceOnline());
            return true;
        }
        xaddExportItem (*menu);
    }
    xaddFamilyItems (*menu);
    return true;
}

void XNVOrvaneDSPDeviceGUIComponent::XperformPopupAction (int itemID)
{
    // Whether the model is a newer-family device; the firmware, mute and recovery items act only
    // when it is.
    const bool newer = dynamic_cast<XOrvanePhysicalDevice*> (model) != nullptr;
    switch (itemID)
    {
        case C_orvFirmwareItem:
            // For a model that is not a newer-family device, the firmware item is consumed without
            // any action.
            if (newer)
                XNVOrvaneDeviceGUIComponent::XperformPopupAction (itemID);
            return;
        case C_orvMuteItem:
        case C_orvUnmuteItem:
            if (newer)
                xaskMute (itemID == C_orvMuteItem);
            return;
        case C_orvExportItem:
            // The writer casts the model again when the file is chosen, so a model that changed in
            // the meantime writes nothing.
            if (dynamic_cast<XOrvaneDSPPhysicalDevice*> (model) != nullptr)
                xexportDesign ([this] (juce::File& file)
                {
                    auto* dsp = dynamic_cast<XOrvaneDSPPhysicalDevice*> (model);
                    return dsp != nullptr && dsp->XexportDeviceSchamaticAndPresetToFile (file);
                });
            return;
        case C_orvRecoveryItem:
            if (! newer)
                return;
            XDialogOpeners::XgetInstance()->XstartCpuRecovery (this);
            return;
        default:
            break;
    }
    XNVOrvaneDeviceGUIComponent::XperformPopupAction (itemID);
}

// ---- control devices ----

bool XNVOrvaneControlDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    const bool online = XisDeviceOnline();
    // A model that is not an older-family device gets only setup and, when offline, remove.
    if (dynamic_cast<XKalimbrePhysicalDevice*> (model) == nullptr)
    {
        menu->addItem (C_orvSetupItem, XLabelText::get (xnvtext::label::deviceSetup), true);
        menu->addSeparator();
        if (! online)
        {
            menu->addSeparator();
            menu->addItem (C_orvRemoveItem, XLabelText::get (xnvtext::label::removeDeviceFromDesigner), true);
        }
        return true;
    }
    auto* proxy = kalimbreProxyOf (model);
    const auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    // Returns false when no definition is cached, so such a device shows none of the optional
    // items.
    auto has = [definition] (bool XOrvaneDeviceDefinition::*flag) { return definition != nullptr && definition->*flag; };
    const bool password = proxy != nullptr && proxy->XisDeviceHasPassword();
    const bool loggedIn = proxy != nullptr && proxy->XisDevicePasswordValid();
    const unsigned int status = xreadStatusFlags();

    if (password)
    {
        menu->addItem (C_orvLoginItem, XLabelText::get (xnvtext::label::loginToDevice), online && ! loggedIn);
        menu->addItem (C_orvLogoutItem, XLabelText::get (xnvtext::label::logoutFromDevice), online && loggedIn);
        menu->addSeparator();
    }
    menu->addItem (C_orvSetupItem, XLabelText::get (xnvtext::label::deviceSetup), true);
    menu->addSeparator();
    if (has (&XOrvaneDeviceDefinition::mute))
    {
        // The muted bit decides which item is enabled; offline, both are disabled.
        menu->addItem (C_orvMuteItem, XLabelText::get (xnvtext::label::muteDevice), online && (status & C_orvStatusMuted) == 0);
        menu->addItem (C_orvUnmuteItem, XLabelText::get (xnvtext::label::unmuteDevice), online && (status & C_orvStatusMuted) != 0);
        menu->addSeparator();
    }
    if (has (&XOrvaneDeviceDefinition::flash))
    {
        menu->addItem (C_orvFlashItem, XLabelText::get (xnvtext::label::flashFrontPanel), online && (status & C_orvStatusFlashing) == 0);
        menu->addItem (C_orvStopFlashItem, XLabelText::get (xnvtext::label::stopFrontPanelFlashing), online && (status & C_orvStatusFlashing) != 0);
        menu->addSeparator();
    }
    if (has (&XOrvaneDeviceDefinition::clearData))
        menu->addItem (C_orvClearDataItem, XLabelText::get (xnvtext::label::clearAllUserData), online);
    if (has (&XOrvaneDeviceDefinition::firmwareUpgrade))
        menu->addItem (C_orvFirmwareItem, XLabelText::get (xnvtext::label::firmwareUpgrade), online);
    // One separator closes the clear-data and firmware group whenever either of them exists.
    if (has (&XOrvaneDeviceDefinition::firmwareUpgrade) || has (&XOrvaneDeviceDefinition::clearData))
        menu->addSeparator();
    if (has (&XOrvaneDeviceDefinition::remoteReset))
    {
        menu->addItem (C_orvResetItem, XLabelText::get (xnvtext::label::remoteResetDevice), online);
        menu->addSeparator();
    }
    // Removing from the designer is offered only for an offline device.
    if (! online)
    {
        menu->addSeparator();
        menu->addItem (C_orvRemoveItem, XLabelText::get (xnvtext::label::removeDeviceFromDesigner), true);
    }
    return true;
}

void XNVOrvaneControlDeviceGUIComponent::XperformPopupAction (int itemID)
{
    auto* device = dynamic_cast<XKalimbrePhysicalDevice*> (model);
    // Every item, including remove, does nothing unless the model is an older-family device,
    // because this return comes before the fall-through to the base.
    if (device == nullptr)
        return;
    switch (itemID)
    {
        case C_orvLoginItem:
        case C_orvLogoutItem:
            return;
        case C_orvSetupItem:
            // The control box always opens the plain setup dialog, whatever Dante state the device
            // has.
            XDialogOpeners::XgetInstance()->XopenDeviceSetupDialog (device, XDialogOpeners::XSETUP_PLAIN);
            return;
        case C_orvFirmwareItem:
            xaskThen (XLiteral::get (xnvtext::literal::firmwareUpgradeWarning),
                      [this] { XDialogOpeners::XgetInstance()->XstartFirmwareUpgrade (this); });
            return;
        case C_orvFlashItem:
        case C_orvStopFlashItem:
            // The bool selects the direction: true starts flashing and false stops it.
            xsendCommand (XPROXY_CMD_FLASH, itemID == C_orvFlashItem);
            return;
        case C_orvClearDataItem:
            xaskThen (XLiteral::get (xnvtext::literal::willClearAllUserData) + xgetDeviceName()
                          + XLiteral::get (xnvtext::literal::doYouWantToProceed),
                      [this] { xsendCommand (XPROXY_CMD_CLEAR_USER_DATA); });
            return;
        case C_orvResetItem:
            xaskThen (XLiteral::get (xnvtext::literal::willRemoteResetDevice) + xgetDeviceName()
                          + XLiteral::get (xnvtext::literal::doYouWantToProceed),
                      [this] { xsendCommand (XPROXY_CMD_REMOTE_RESET); });
            return;
        default:
            break;
    }
    // The remaining IDs, such as remove (14), go straight to the generic device box, not to
    // XNVOrvaneDeviceGUIComponent.
    XNVDeviceGUIComponent::XperformPopupAction (itemID);
}

void XNVOrvaneControlDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    // Deregisters before continuing, so this box handles each dialog result once, then hands the
    // dialog ID and result to the shared firmware flow.
    XModalDialog::XremoveDialogResultListener (this);
    XNVFirmwareFlow::XcontinueUpgrade (this, dialogID, result);
}

// ---- wall controller ----

void XNVTolvaDeviceGUIComponent::XobtainDataFromModel()
{
    auto* proxy = kalimbreProxyOf (model);
    // Cached here so that paint does not query the proxy; it is false when there is no proxy.
    firmwareUpgrading = proxy != nullptr && proxy->XisFirmwareUpgrading();
    XNVOrvaneControlDeviceGUIComponent::XobtainDataFromModel();
}

void XNVTolvaDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVOrvaneControlDeviceGUIComponent::paint (g);
    // Painted after the base drawing, so the notice covers it.
    if (firmwareUpgrading)
        xpaintUpgradeNotice (g);
}
