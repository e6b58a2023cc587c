/*
 * Implements the older-family network-view boxes: the base box builds its popup menu from the
 * cached device definition, the status flags and the login state, then sends each chosen item to a
 * prompt, a setup dialog, the firmware flow or a proxy command. The DSP subclass adds an open
 * button, a design export and mute handling on top of the same menu. The model is always reached
 * through xgetKalimbreDevice, xgetKalimbreProxy and xgetDefinition, each of which yields null when
 * a link in that chain is missing, so every caller checks for null. Deferred actions hold a
 * SafePointer and do nothing once the box is gone. Flag icons are built lazily and then only shown
 * or hidden.
 */
#include "gui/networkview/XNVKalimbreDeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "ids/XOrvaneDeviceID.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "gui/networkview/XNetworkViewTextRows.h"
#include "gui/XDialogOpeners.h"
#include "gui/networkview/XNVFirmwareFlow.h"

namespace
{
    // Menu items.
    enum
    {
        // Only uniqueness matters here, not order: 9, 10 and 11 are listed out of sequence. The
        // values must match between xaddFamilyItems and XperformPopupAction, and the DSP subclass
        // adds its export item (11) to the same menu.
        C_kalLoginItem = 1, C_kalLogoutItem = 2, C_kalSetupItem = 3, C_kalFirmwareItem = 4,
        C_kalMuteItem = 7, C_kalUnmuteItem = 8, C_kalExportItem = 11, C_kalFlashItem = 9, C_kalStopFlashItem = 10,
        C_kalClearDataItem = 12, C_kalResetItem = 13, C_kalRemoveItem = 14, C_kalUsbRecoveryItem = 15,
        C_kalClockItem = 16, C_kalResyncItem = 20
    };
    // Compared with definition->firmwareType to decide whether the USB recovery item is offered.
    constexpr int C_kalFirmwareTypeImg = 1;
    // Bits of the flags from xreadStatusFlags. For example, 0x0006 means both flashing and muted,
    // so the stop-flashing and unmute items are enabled.
    constexpr unsigned int C_kalStatusFlashing = 0x0002, C_kalStatusMuted = 0x0004;
    // Bits of the local status flags passed to xupdateDeviceLocalStatusFlag and read by
    // xreadLocalStatusFlags; several may be set at once.
    constexpr unsigned int C_kalLocalClockOff = 0x0002, C_kalLocalFirmwareOlder = 0x0004, C_kalLocalFirmwareUnsupported = 0x0008;
}

XKalimbrePhysicalDevice* XNVKalimbreDeviceGUIComponent::xgetKalimbreDevice() const
{
    // Null whenever the model is not an older-family physical device, including when it is another
    // device kind.
    return dynamic_cast<XKalimbrePhysicalDevice*> (model);
}

XKalimbreDeviceProxy* XNVKalimbreDeviceGUIComponent::xgetKalimbreProxy() const
{
    auto* device = xgetKalimbreDevice();
    // Null when there is no device or when its proxy is not a XKalimbreDeviceProxy.
    return device != nullptr ? dynamic_cast<XKalimbreDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

const XOrvaneDeviceDefinition* XNVKalimbreDeviceGUIComponent::xgetDefinition() const
{
    auto* proxy = xgetKalimbreProxy();
    // A null definition makes every optional menu feature count as absent, and it skips the clock
    // icons.
    return proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
}

// ---- model ----

void XNVKalimbreDeviceGUIComponent::XobtainDataFromModel()
{
    auto* proxy = xgetKalimbreProxy();
    // Cached here so that paint reads a plain member instead of asking the proxy on every repaint.
    // It becomes false when there is no proxy.
    firmwareUpgrading = proxy != nullptr && proxy->XisFirmwareUpgrading();
    XNVDeviceGUIComponent::XobtainDataFromModel();
}

void XNVKalimbreDeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int newFlags)
{
    // The base class handles its part of the flags first; the icons below are added only for an
    // older-family model.
    XNVDeviceGUIComponent::xupdateDeviceLocalStatusFlag (newFlags);
    if (xgetKalimbreDevice() == nullptr)
        return;

    const auto* definition = xgetDefinition();
    // Clock icons are touched only for definitions that check the clock; otherwise any existing
    // clock icon keeps its last visibility.
    if (definition != nullptr && definition->checkClock)
    {
        const bool clockOff = (newFlags & C_kalLocalClockOff) != 0;
        // Each icon is created on first need and kept afterwards. For example, flags 0x0002 create
        // and show the clock-error icon and hide the OK icon.
        if (clockOff && clockErrorIcon == nullptr)
            clockErrorIcon = xmakeIcon (XGUIConstant::C_deviceClockErrorImageData, XTooltips::get (xnvtext::tooltip::clockNotSynchronized));
        if (! clockOff && clockOKIcon == nullptr)
            clockOKIcon = xmakeIcon (XGUIConstant::C_deviceClockOKImageData, XTooltips::get (xnvtext::tooltip::clockOk));
        xshowChild (clockErrorIcon.get(), clockOff);
        xshowChild (clockOKIcon.get(), ! clockOff);
    }
    // The two firmware bits are independent: flags 0x000C show both the warning icon and the error
    // icon.
    const bool older = (newFlags & C_kalLocalFirmwareOlder) != 0;
    if (older && warningIcon == nullptr)
        warningIcon = xmakeIcon (XGUIConstant::C_warningIconImageData, XTooltips::get (xnvtext::tooltip::firmwareOutdated));
    xshowChild (warningIcon.get(), older);
    const bool unsupported = (newFlags & C_kalLocalFirmwareUnsupported) != 0;
    if (unsupported && errorIcon == nullptr)
        errorIcon = xmakeIcon (XGUIConstant::C_errorIconImageData, XTooltips::get (xnvtext::tooltip::firmwareIncompatible));
    xshowChild (errorIcon.get(), unsupported);
    // Lays the box out again so that icons whose visibility just changed get placed.
    resized();
}

void XNVKalimbreDeviceGUIComponent::xupdateUIButtonState()
{
    auto* proxy = xgetKalimbreProxy();
    // Only a password-protected device gets a tooltip, which says either logged in or locked; any
    // other device has its tooltip cleared.
    if (proxy != nullptr && proxy->XisDeviceHasPassword())
        setTooltip (XTooltips::get (proxy->XisDevicePasswordValid() ? xnvtext::tooltip::loggedIn : xnvtext::tooltip::deviceLocked));
    else
        setTooltip ({});
}

void XNVKalimbreDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    // Deregisters before continuing, so this box handles each dialog result once, then hands the
    // dialog ID and result to the shared firmware flow.
    XModalDialog::XremoveDialogResultListener (this);
    XNVFirmwareFlow::XcontinueUpgrade (this, dialogID, result);
}

// ---- painting ----

void XNVKalimbreDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVDeviceGUIComponent::paint (g);
    auto* proxy = xgetKalimbreProxy();
    if (proxy != nullptr && proxy->XisDeviceHasPassword())
    {
        // Drawn 5 px in from the bottom-right corner. With width 200 and a 16 px picture, x is 200
        // - 5 - 16 = 179.
        const auto& picture = proxy->XisDevicePasswordValid() ? XGUIConstant::C_unlockImageData : XGUIConstant::C_lockImageData;
        if (picture.isValid())
            g.drawImageAt (picture, width - 5 - picture.getWidth(), height - 5 - picture.getHeight());
    }
    // Painted last, so the notice covers the base drawing and the lock picture.
    if (firmwareUpgrading)
        xpaintUpgradeNotice (g);
}

// ---- popup ----

void XNVKalimbreDeviceGUIComponent::xaddFamilyItems (juce::PopupMenu& menu)
{
    auto* device = xgetKalimbreDevice();
    auto* proxy = xgetKalimbreProxy();
    const bool online = XisDeviceOnline();
    // A model that is not an older-family device gets only the setup item and, when offline, the
    // remove item.
    if (device == nullptr)
    {
        menu.addItem (C_kalSetupItem, XLabelText::get (xnvtext::label::deviceSetup), true);
        menu.addSeparator();
        if (! online)
        {
            menu.addSeparator();
            menu.addItem (C_kalRemoveItem, XLabelText::get (xnvtext::label::removeDeviceFromDesigner), true);
        }
        return;
    }
    const auto* definition = xgetDefinition();
    const bool password = proxy != nullptr && proxy->XisDeviceHasPassword();
    const bool loggedIn = proxy != nullptr && proxy->XisDevicePasswordValid();
    const unsigned int status = xreadStatusFlags();
    const unsigned int local = xreadLocalStatusFlags();
    // Zero when there is no proxy; it is compared only with VELMAR_DEVICE_READ_FAILED below.
    const int ready = proxy != nullptr ? (int) proxy->XgetReadyStatus() : 0;
    // Takes a pointer to a bool member of the definition and returns false when no definition is
    // cached, so such a device gets no optional items.
    auto has = [definition] (bool XOrvaneDeviceDefinition::*flag) { return definition != nullptr && definition->*flag; };

    // The two items are complementary: each is enabled only when online and in the opposite login
    // state.
    if (password)
    {
        menu.addItem (C_kalLoginItem, XLabelText::get (xnvtext::label::loginToDevice), online && ! loggedIn);
        menu.addItem (C_kalLogoutItem, XLabelText::get (xnvtext::label::logoutFromDevice), online && loggedIn);
        menu.addSeparator();
    }
    menu.addItem (C_kalSetupItem, XLabelText::get (xnvtext::label::deviceSetup), true);
    menu.addSeparator();
    if (has (&XOrvaneDeviceDefinition::mute))
    {
        // The muted bit decides which item is enabled. With status 0x0004, mute is disabled and
        // unmute is enabled. Offline, both are disabled.
        menu.addItem (C_kalMuteItem, XLabelText::get (xnvtext::label::muteDevice), online && (status & C_kalStatusMuted) == 0);
        menu.addItem (C_kalUnmuteItem, XLabelText::get (xnvtext::label::unmuteDevice), online && (status & C_kalStatusMuted) != 0);
        menu.addSeparator();
    }
    if (has (&XOrvaneDeviceDefinition::flash))
    {
        menu.addItem (C_kalFlashItem, XLabelText::get (xnvtext::label::flashFrontPanel), online && (status & C_kalStatusFlashing) == 0);
        menu.addItem (C_kalStopFlashItem, XLabelText::get (xnvtext::label::stopFrontPanelFlashing), online && (status & C_kalStatusFlashing) != 0);
        menu.addSeparator();
    }
    if (has (&XOrvaneDeviceDefinition::clearData))
        menu.addItem (C_kalClearDataItem, XLabelText::get (xnvtext::label::clearAllUserData), online);
    // Shown only while the local clock-off bit is set and the definition checks the clock, so the
    // action below can rely on that bit.
    if (has (&XOrvaneDeviceDefinition::checkClock) && (local & C_kalLocalClockOff) != 0)
        menu.addItem (C_kalClockItem, XLabelText::get (xnvtext::label::synchronizeDeviceClock), online);
    if (has (&XOrvaneDeviceDefinition::firmwareUpgrade))
    {
        menu.addItem (C_kalFirmwareItem, XLabelText::get (xnvtext::label::firmwareUpgrade), online);
        // The definition is non-null here because has() just returned true. Recovery is offered
        // only offline, and only for image-type firmware.
        if (! online && definition->firmwareType == C_kalFirmwareTypeImg)
            menu.addItem (C_kalUsbRecoveryItem, XLabelText::get (xnvtext::label::usbFirmwareRecovery), true);
    }
    // One separator closes the clear-data, clock and firmware group whenever either of its
    // defining features exists.
    if (has (&XOrvaneDeviceDefinition::firmwareUpgrade) || has (&XOrvaneDeviceDefinition::clearData))
        menu.addSeparator();
    // Offered only when the device is online but its data could not be read.
    if (online && ready == VELMAR_DEVICE_READ_FAILED)
    {
        menu.addItem (C_kalResyncItem, XLabelText::get (xnvtext::label::resynchronizeDeviceData), true);
        menu.addSeparator();
    }
    if (has (&XOrvaneDeviceDefinition::remoteReset))
    {
        menu.addItem (C_kalResetItem, XLabelText::get (xnvtext::label::remoteResetDevice), online);
        menu.addSeparator();
    }
    // Removing from the designer is offered only for an offline device.
    if (! online)
    {
        menu.addSeparator();
        menu.addItem (C_kalRemoveItem, XLabelText::get (xnvtext::label::removeDeviceFromDesigner), true);
    }
}

bool XNVKalimbreDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    // The base box adds nothing here; the family items are the whole menu.
    xaddFamilyItems (*menu);
    return true;
}

// ---- actions ----

XDialogOpeners::XSetupDialogKind XNVKalimbreDeviceGUIComponent::XgetSetupDialogKind() const
{
    auto* device = XgetPhysicalDevice();
    // An attached Dante auxiliary proxy takes precedence over the definition's Dante flags.
    if (device != nullptr && device->XgetDanteAuxDeviceProxy() != nullptr)
        return XDialogOpeners::XSETUP_WITH_DANTE;
    const auto* definition = xgetDefinition();
    auto* proxy = xgetKalimbreProxy();
    if (definition != nullptr && definition->dante && proxy != nullptr)
    {
        // The card is read through the proxy's device ID; the optional is empty when that ID is
        // not an XOrvaneDeviceID.
        const auto card = proxy->XwithDeviceID ([] (XDeviceID* d)
        {
            auto* orvane = dynamic_cast<XOrvaneDeviceID*> (d);
            return orvane != nullptr ? std::optional<int> (orvane->danteCard) : std::optional<int>();
        });
        // An unknown card forces the Dante setup. With a known card, the Dante setup is forced
        // only if the option is available and the card is non-zero. For example, card 0 gives the
        // plain setup and card 2 gives the forced one.
        if (! card.has_value() || (definition->danteOptionAvailable && *card != 0))
            return XDialogOpeners::XSETUP_FORCED_DANTE;
    }
    return XDialogOpeners::XSETUP_PLAIN;
}

void XNVKalimbreDeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (itemID == C_kalRemoveItem)
    {
        // Removal goes to the base before the device lookup, so it works even when the model is
        // not an older-family device.
        XNVDeviceGUIComponent::XperformPopupAction (itemID);
        return;
    }
    auto* device = xgetKalimbreDevice();
    // Lets the prompt callbacks below detect that the box was deleted while a question was open.
    const juce::Component::SafePointer<juce::Component> alive (this);
    switch (itemID)
    {
        case C_kalLoginItem:
        {
            if (device == nullptr)
                return;
            juce::String typed;
            if (! XUserPrompt::XgetInstance().XaskText (XLabelText::get (xnvtext::label::changePassword),
                                                        XLiteral::get (xnvtext::literal::enterDevicePassword), typed, true))
                return;
            // The box may be gone after the prompt returns, and the device is looked up again
            // rather than reusing the pointer taken before the prompt.
            if (alive == nullptr)
                return;
            device = xgetKalimbreDevice();
            if (device == nullptr)
                return;
            // The typed password is upper-cased before the login. The tooltip and the lock picture
            // are refreshed whether or not the login succeeded.
            if (! device->XloginToDevice (typed.toUpperCase(), false))
                xwarn (XLiteral::get (xnvtext::literal::invalidPassword));
            xupdateUIButtonState();
            repaint();
            return;
        }
        case C_kalLogoutItem:
            if (device == nullptr)
                return;
            XUserPrompt::XgetInstance().XaskOkCancel (XUserPrompt::XICON_QUESTION, XLabelText::get (xnvtext::label::pleaseSelect),
                                                      XLiteral::get (xnvtext::literal::confirmLogout),
                                                      XLabelText::get (xnvtext::label::ok), XLabelText::get (xnvtext::label::cancel),
                                                      [this, alive] (bool ok)
            {
                if (alive == nullptr)
                    return;
                // Logging in with an empty password performs the logout. The refresh below runs on
                // cancel as well.
                if (ok)
                    if (auto* d = xgetKalimbreDevice())
                        d->XloginToDevice ({}, false);
                xupdateUIButtonState();
                repaint();
            });
            return;
        case C_kalSetupItem:
            if (device == nullptr)
                return;
            XDialogOpeners::XgetInstance()->XopenDeviceSetupDialog (device, XgetSetupDialogKind());
            return;
        case C_kalFirmwareItem:
            if (device == nullptr)
                return;
            // The upgrade starts only after the warning is accepted and only if the box still
            // exists.
            xaskThen (XLiteral::get (xnvtext::literal::firmwareUpgradeWarning), [this, alive]
            {
                if (alive == nullptr)
                    return;
                XDialogOpeners::XgetInstance()->XstartFirmwareUpgrade (this);
            });
            return;
        case C_kalFlashItem:
        case C_kalStopFlashItem:
            if (device != nullptr)
                xsendCommand (XPROXY_CMD_FLASH, itemID == C_kalFlashItem);
            return;
        case C_kalClearDataItem:
            if (device == nullptr)
                return;
            xaskThen (XLiteral::get (xnvtext::literal::willClearAllUserData) + xgetDeviceName()
                          + XLiteral::get (xnvtext::literal::doYouWantToProceed), [this, alive]
            {
                if (alive != nullptr)
                    xsendCommand (XPROXY_CMD_CLEAR_USER_DATA);
            });
            return;
        case C_kalResetItem:
            if (device == nullptr)
                return;
            xaskThen (XLiteral::get (xnvtext::literal::willRemoteResetDevice) + xgetDeviceName()
                          + XLiteral::get (xnvtext::literal::doYouWantToProceed), [this, alive]
            {
                if (alive != nullptr)
                    xsendCommand (XPROXY_CMD_REMOTE_RESET);
            });
            return;
        case C_kalUsbRecoveryItem:
            return;
        case C_kalClockItem:
        {
            // The clock bit is checked again at action time, because the flags can change between
            // opening the menu and choosing the item.
            if (device == nullptr || (xreadLocalStatusFlags() & C_kalLocalClockOff) == 0)
                return;
            // The current local time is shown in the question as the value the device clock will
            // take.
            const auto now = juce::Time::getCurrentTime().formatted (XUtility::C_timeFormat);
            xaskThen (XLiteral::get (xnvtext::literal::deviceClockDiffers) + xgetDeviceName() + " -> " + now
                          + XLiteral::get (xnvtext::literal::rebootInterruptsAudio), [this, alive]
            {
                if (alive == nullptr)
                    return;
                // Sets the clock first and then resets the device, in the order the question
                // announces.
                xsendCommand (XPROXY_CMD_SET_CLOCK);
                xsendCommand (XPROXY_CMD_REMOTE_RESET);
            });
            return;
        }
        case C_kalResyncItem:
            // Resynchronisation is requested only by setting the proxy's online status to false.
            if (auto* proxy = xgetKalimbreProxy())
                proxy->XsetProxyOnlineStatus (false);
            return;
        default:
            break;
    }
    // Every other ID, including mute (7), unmute (8) and export (11) for the base box, goes to the
    // generic device box.
    XNVDeviceGUIComponent::XperformPopupAction (itemID);
}

// ---- DSP processor ----

XNVKalimbreDSPDeviceGUIComponent::XNVKalimbreDSPDeviceGUIComponent (XComponent* modelObject)
    : XNVKalimbreDeviceGUIComponent (modelObject)
{
    openButton.setButtonText (XLabelText::get (xnvtext::label::openDeviceToControl));
    // Stays disabled until xupdateOpenButton finds the device usable.
    openButton.setEnabled (false);
    openButton.addListener (this);
    addAndMakeVisible (openButton);
}

XNVKalimbreDSPDeviceGUIComponent::~XNVKalimbreDSPDeviceGUIComponent()
{
    openButton.removeListener (this);
}

void XNVKalimbreDSPDeviceGUIComponent::XsetSelectState (bool isSelected)
{
    XNVKalimbreDeviceGUIComponent::XsetSelectState (isSelected);
    xupdateUIButtonState();
}

void XNVKalimbreDSPDeviceGUIComponent::resized()
{
    XNVKalimbreDeviceGUIComponent::resized();
    // The button keeps a 50 px margin on each side and sits 30 px above the bottom. For a 300×150
    // box its bounds are (50, 120, 200, 20).
    openButton.setBounds (50, getHeight() - 30, getWidth() - 100, 20);
}

void XNVKalimbreDSPDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent* device, bool online)
{
    XNVKalimbreDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    // A change in online state can enable or disable the open button, so its state is recomputed.
    xupdateUIButtonState();
}

void XNVKalimbreDSPDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent* device, VelmarDeviceReadyStatus status)
{
    XNVKalimbreDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    // A change in ready status is one of the open button's conditions, so its state is recomputed.
    xupdateUIButtonState();
}

void XNVKalimbreDSPDeviceGUIComponent::xupdateUIButtonState()
{
    XNVKalimbreDeviceGUIComponent::xupdateUIButtonState();
    // The tooltip is set first, then the open button's enabled state and tooltip.
    xupdateOpenButton (openButton);
}

void XNVKalimbreDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
        xrequestOpen (dynamic_cast<XKalimbreDSPPhysicalDevice*> (model));
}

bool XNVKalimbreDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;
    // The export item comes first in the menu, and only for a DSP device; the family items follow.
    if (dynamic_cast<XKalimbreDSPPhysicalDevice*> (model) != nullptr)
        xaddExportItem (*menu);
    xaddFamilyItems (*menu);
    return true;
}

void XNVKalimbreDSPDeviceGUIComponent::XperformPopupAction (int itemID)
{
    auto* device = dynamic_cast<XKalimbreDSPPhysicalDevice*> (model);
    switch (itemID)
    {
        case C_kalMuteItem:
        case C_kalUnmuteItem:
            // Mute and unmute are asked about and sent here for a DSP device; without one, these
            // items do nothing.
            if (device != nullptr)
                xaskMute (itemID == C_kalMuteItem);
            return;
        case C_kalExportItem:
            if (device != nullptr)
                xexportDesign ([this] (juce::File& file)
                {
                    auto* dsp = dynamic_cast<XKalimbreDSPPhysicalDevice*> (model);
                    return dsp != nullptr && dsp->XexportDeviceSchamaticAndPresetToFile (file);
                });
            return;
        default:
            break;
    }
    XNVKalimbreDeviceGUIComponent::XperformPopupAction (itemID);
}

// ---- what both processors' boxes share ----

void XNVKalimbreDeviceGUIComponent::xupdateOpenButton (juce::TextButton& button)
{
    auto* proxy = xgetKalimbreProxy();
    const bool supported = (xreadLocalStatusFlags() & C_kalLocalFirmwareUnsupported) == 0;
    // Read from XisDevicePasswordValid alone, whether or not the device has a password.
    const bool loggedIn = proxy != nullptr && proxy->XisDevicePasswordValid();
    const bool online = XisDeviceOnline();
    const bool ready = proxy != nullptr && proxy->XgetReadyStatus() == VELMAR_DEVICE_READY;
    button.setEnabled (supported && loggedIn && online && ready);
    // The first unmet condition in this order names the tooltip. For example, a device that is
    // online and ready but unsupported and logged out shows the firmware-not-supported tooltip.
    int row = xnvtext::tooltip::openDeviceToControl;
    if (! online)
        row = xnvtext::tooltip::deviceNotOnline;
    else if (! ready)
        row = xnvtext::tooltip::deviceNotReady;
    else if (! supported)
        row = xnvtext::tooltip::firmwareNotSupported;
    else if (! loggedIn)
        row = xnvtext::tooltip::deviceNotLoggedIn;
    button.setTooltip (XTooltips::get (row));
}

void XNVKalimbreDeviceGUIComponent::xrequestOpen (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    // The box's position is captured now, relative to its parent, and every listener receives that
    // same position.
    const int atX = getX(), atY = getY();
    boxListeners.call ([device, atX, atY] (XNVDeviceGUIComponentListener& l)
    {
        l.XdeviceOpenRequestHandler (device, atX, atY);
    });
}

void XNVKalimbreDeviceGUIComponent::xaddExportItem (juce::PopupMenu& menu)
{
    auto* proxy = xgetKalimbreProxy();
    // Uses the proxy's own online status rather than XisDeviceOnline, together with full
    // readiness.
    const bool exportable = proxy != nullptr && proxy->XgetProxyOnlineStatus() && proxy->XgetReadyStatus() == VELMAR_DEVICE_READY;
    menu.addItem (C_kalExportItem, XLabelText::get (xnvtext::label::exportDesignToFile), exportable);
    menu.addSeparator();
}

void XNVKalimbreDeviceGUIComponent::xaskMute (bool mute)
{
    const juce::Component::SafePointer<juce::Component> alive (this);
    xaskThen (XLiteral::get (mute ? xnvtext::literal::willMuteDevice : xnvtext::literal::willUnmuteDevice) + xgetDeviceName()
                  + XLiteral::get (xnvtext::literal::doYouWantToProceed), [this, alive, mute]
    {
        // Sends the command only if the box still exists when the answer arrives.
        if (alive != nullptr)
            xsendCommand (XPROXY_CMD_MUTE, mute);
    });
}

void XNVKalimbreDeviceGUIComponent::xexportDesign (std::function<bool (juce::File&)> writer)
{
    const juce::Component::SafePointer<juce::Component> alive (this);
    XUserPrompt::XgetInstance().XchooseFileToSave (XLiteral::get (xnvtext::literal::chooseDesignFileToSave),
                                                   juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                   "*.sxml", [alive, writer = std::move (writer)] (const juce::File& chosen)
    {
        // A default-constructed File means no file was chosen, so nothing is written and no
        // message appears.
        if (alive == nullptr || chosen == juce::File())
            return;
        // A mutable copy is made because the writer takes a non-const File reference.
        juce::File file (chosen);
        if (! writer (file))
            xwarn (XLiteral::get (xnvtext::literal::designSaveError));
        else
            XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (xnvtext::label::applicationInformation),
                                                      XLiteral::get (xnvtext::literal::designSaved));
    });
}
