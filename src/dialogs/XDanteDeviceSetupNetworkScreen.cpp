/*
 * Shows the network settings of the Dante interfaces of the attached device, at most two columns,
 * together with each interface's traffic and error statistics, and lets the user change the
 * settings. XactivateScreen attaches the device, reads the interface count, fills the held
 * addresses and the editors from the physical device, lays out the sections, registers for detail
 * updates and starts the periodic statistics query; XdeActivateScreen undoes these steps. The held
 * arrays mirror the editors and are refilled from the device on each update, except while editing.
 * Change, Apply and Cancel switch editing on and off, and Apply confirms, parses, validates and
 * then sends the settings to the device.
 */
#include "dialogs/XDanteDeviceSetupNetworkScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvaneDeviceProxy.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    // The address as one 32-bit number, its first dotted number in the top byte.
    int xaddressValue (const XDanteDeviceSetupNetworkScreen::Address& a)
    {
        return (int) (((juce::uint32) a[0] << 24) | ((juce::uint32) a[1] << 16) | ((juce::uint32) a[2] << 8) | (juce::uint32) a[3]);
    }
}

// Widgets are only set up here; XactivateScreen adds the ones a device needs. The editors report
// the Return key to textEditorReturnKeyPressed, and the toggles and buttons report to
// buttonClicked.
XDanteDeviceSetupNetworkScreen::XDanteDeviceSetupNetworkScreen()
{
    for (int n = 0; n < C_numInterfaces; ++n)
    {
        for (auto* editor : { &ipEditors[n], &maskEditors[n], &gatewayEditors[n] })
        {
            editor->setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
            editor->addListener (this);
        }
        dhcpToggles[n].addListener (this);
    }
    changeButton.setButtonText (XLabelText::get (228));
    applyButton.setButtonText (XLabelText::get (225));
    cancelButton.setButtonText (XLabelText::get (80));
    resetErrorsButton.setButtonText (XLabelText::get (357));
    for (auto* button : { &changeButton, &applyButton, &cancelButton, &resetErrorsButton })
        button->addListener (this);
}

XDanteDeviceSetupNetworkScreen::~XDanteDeviceSetupNetworkScreen()
{
    // Releases the detail listener and the periodic query while this class is still whole, before
    // the base destructor detaches.
    XdeActivateScreen();
}

juce::String XDanteDeviceSetupNetworkScreen::XrateText (int rate)
{
    // For example, 2500 gives "2Mbps", because the integer division drops the rest, and 999 gives
    // "999Kbps".
    return rate >= 1000 ? juce::String (rate / 1000) + "Mbps" : juce::String (rate) + "Kbps";
}

XDanteDeviceSetupNetworkScreen::Address& XDanteDeviceSetupNetworkScreen::xheld (int n, Field field)
{
    // Any field other than IP or mask falls to the gateway. The caller keeps n below
    // C_numInterfaces.
    return field == IpField ? heldIp[n] : field == MaskField ? heldMask[n] : heldGateway[n];
}

juce::TextEditor& XDanteDeviceSetupNetworkScreen::xeditor (int n, Field field)
{
    return field == IpField ? ipEditors[n] : field == MaskField ? maskEditors[n] : gatewayEditors[n];
}

XDanteDeviceSetupNetworkScreen::Address XDanteDeviceSetupNetworkScreen::xdeviceValue (int n, Field field) const
{
    auto* physical = XgetShownPhysicalDevice();
    std::optional<XDeviceProxy::XAddress> value;
    if (field == IpField)
        value = XBaseDevice::XgetDanteDeviceIp (physical, n);
    else if (field == MaskField)
        value = XBaseDevice::XgetDanteDeviceSubnetMask (physical, n);
    else
        value = XBaseDevice::XgetDanteDeviceGateway (physical, n);
    // A value the device does not report becomes an all-zero address.
    return value.value_or (Address {});
}

void XDanteDeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    auto* physical = XgetShownPhysicalDevice();
    // While editing, a detail update or change callback must not overwrite the text being typed,
    // so the refresh is skipped. Cancel and XactivateScreen therefore clear editing before they
    // call this.
    if (editing || physical == nullptr || interfaceCount == 0)
        return;
    // The loop is capped at C_numInterfaces, so a device that reports more interfaces cannot index
    // past the arrays.
    for (int n = 0; n < juce::jmin (interfaceCount, (int) C_numInterfaces); ++n)
    {
        for (auto field : { IpField, MaskField, GatewayField })
        {
            xheld (n, field) = xdeviceValue (n, field);
            xeditor (n, field).setText (XUtility::XconvertIpAddressToString (xheld (n, field).data()), false);
        }
        heldDhcp[n] = XBaseDevice::XgetDanteDeviceDHCP (physical, n);
        dhcpToggles[n].setToggleState (heldDhcp[n], juce::dontSendNotification);
    }
}

void XDanteDeviceSetupNetworkScreen::xsetNetworkEditorEnableState (int n, bool enable)
{
    dhcpToggles[n].setEnabled (enable);
    for (auto field : { IpField, MaskField, GatewayField })
        XsetFieldEnabled (xeditor (n, field), enable && ! heldDhcp[n]);
}

void XDanteDeviceSetupNetworkScreen::xshowInterfaceWidgets (int n, bool shown)
{
    juce::Component* widgets[] = { &ipEditors[n], &maskEditors[n], &gatewayEditors[n], &dhcpToggles[n] };
    for (auto* widget : widgets)
    {
        if (shown)
            addAndMakeVisible (widget);
        else
        {
            // Hidden widgets are removed as children, so a one-interface device shows no second
            // column.
            removeChildComponent (widget);
            widget->setVisible (false);
        }
    }
}

void XDanteDeviceSetupNetworkScreen::XactivateScreen (XDanteConnectionDetailDevice* device, bool)
{
    // The previous device is released first, because xattach does not unhook its listeners or stop
    // its query.
    if (XgetShownDevice() != nullptr)
        XdeActivateScreen();
    xattach (device);
    auto* physical = XgetShownPhysicalDevice();

    networkSection = statisticsSection = device != nullptr;
    interfaceCount = physical != nullptr ? physical->XgetDanteNumOfInterface() : 0;
    editing = false;

    for (int n = 0; n < C_numInterfaces; ++n)
    {
        const bool shown = interfaceCount >= n + 1;
        // The refresh fills every shown interface in one call, so it runs once, at the first
        // column.
        if (shown && n == 0)
            xupdateNetworkDataFromProxy();
        xshowInterfaceWidgets (n, shown);
        if (shown)
            xsetNetworkEditorEnableState (n, false);
    }

    // The network block takes the top 225 px and the statistics block 115 more. With a device the
    // height is 340; without one both sections are off and it is 10.
    int y = 10;
    if (networkSection)
    {
        networkY = 10;
        addAndMakeVisible (changeButton);
        removeChildComponent (&applyButton);
        removeChildComponent (&cancelButton);
        y = 225;
    }
    else
    {
        removeChildComponent (&changeButton);
        removeChildComponent (&applyButton);
        removeChildComponent (&cancelButton);
    }
    if (statisticsSection)
    {
        statisticsY = y;
        addAndMakeVisible (resetErrorsButton);
        y += 115;
    }
    else
    {
        removeChildComponent (&resetErrorsButton);
        resetErrorsButton.setVisible (false);
    }

    // The width is kept and the height follows the content; resized then places the editors and
    // buttons for that layout.
    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
    if (device != nullptr)
        device->XaddDanteDetailListener (this);
    // The statistics are only queried while the tab is shown, and only on a Dante-capable device;
    // XdeActivateScreen turns the query off again.
    if (XpassesDanteTest (physical))
        physical->XenableDanteIfstatPeriodicQuery (true);
}

void XDanteDeviceSetupNetworkScreen::XdeActivateScreen()
{
    // Editing is cleared even when no device is attached. The listener and the query go before
    // xdetach, because both lookups go through the shown device.
    editing = false;
    if (XgetShownDevice() == nullptr)
        return;
    if (auto* device = xlistenableDevice())
        device->XremoveDanteDetailListener (this);
    auto* physical = XgetShownPhysicalDevice();
    if (XpassesDanteTest (physical))
        physical->XenableDanteIfstatPeriodicQuery (false);
    xdetach();
}

void XDanteDeviceSetupNetworkScreen::XdanteDeviceDetailUpdatedHandler()
{
    xupdateNetworkDataFromProxy();
    repaint();
}

void XDanteDeviceSetupNetworkScreen::xendEditing()
{
    // Only the view state returns here. The values are not reloaded: Cancel reloads them itself,
    // and Apply leaves what was just sent.
    editing = false;
    for (int n = 0; n < juce::jmin (interfaceCount, (int) C_numInterfaces); ++n)
        xsetNetworkEditorEnableState (n, false);
    addAndMakeVisible (changeButton);
    removeChildComponent (&applyButton);
    removeChildComponent (&cancelButton);
    repaint();
}

void XDanteDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    const int shownInterfaces = juce::jmin (interfaceCount, (int) C_numInterfaces);
    for (int n = 0; n < shownInterfaces; ++n)
    {
        // Only the toggles of shown interfaces match. The held flag is updated before the column
        // is re-enabled, so turning DHCP on greys the address editors at once.
        if (button == &dhcpToggles[n])
        {
            heldDhcp[n] = dhcpToggles[n].getToggleState();
            xsetNetworkEditorEnableState (n, true);
            repaint();
            return;
        }
    }
    if (button == &changeButton)
    {
        editing = true;
        for (int n = 0; n < shownInterfaces; ++n)
            xsetNetworkEditorEnableState (n, true);
        // Focus is only taken when the first editor is on screen.
        if (ipEditors[0].isShowing())
            ipEditors[0].grabKeyboardFocus();
        removeChildComponent (&changeButton);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
        repaint();
    }
    else if (button == &cancelButton)
    {
        // Editing must be false before the reload, or xupdateNetworkDataFromProxy would return at
        // once. The reload discards the typed text and any changed DHCP flags.
        editing = false;
        xupdateNetworkDataFromProxy();
        xendEditing();
    }
    else if (button == &resetErrorsButton)
    {
        auto* physical = XgetShownPhysicalDevice();
        // Only a Dante-capable device receives the clear request. The counters shown afterwards
        // are read from the device on the next paint.
        if (XpassesDanteTest (physical))
            physical->XsendDeviceIfstatClearError();
        repaint();
    }
    else if (button == &applyButton)
    {
        xapply();
    }
}

bool XDanteDeviceSetupNetworkScreen::xparseField (int n, Field field)
{
    auto& editor = xeditor (n, field);
    Address parsed {};
    if (XUtility::XconvertStringToIPAddress (editor.getText(), parsed.data()))
    {
        xheld (n, field) = parsed;
        return true;
    }
    // The notice's answer is not used; either way the field is reset to the device's value.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), XLiteral::get (53),
                                                     XLabelText::get (79), XLabelText::get (80));
    xheld (n, field) = xdeviceValue (n, field);
    editor.setText (XUtility::XconvertIpAddressToString (xheld (n, field).data()), false);
    return false;
}

void XDanteDeviceSetupNetworkScreen::xapply()
{
    auto& prompt = XUserPrompt::XgetInstance();
    // The boxes below run modal loops, in which the physical device may be removed (the shown
    // device then forgets it): after each the device is read again, and the apply ends when it
    // is no longer the one the question named.
    auto* const physical = XgetShownPhysicalDevice();
    // Without a physical device the question names no device.
    const auto question = XLiteral::get (108) + (physical != nullptr ? physical->XgetDanteDeviceName() : juce::String())
                          + XLiteral::get (36);
    if (! prompt.XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (85), question,
                                      XLabelText::get (79), XLabelText::get (80))
        || XgetShownPhysicalDevice() != physical)
    {
        xendEditing();
        return;
    }

    // From the confirmation on, the statistics are no longer queried, also when the fields are
    // refused below.
    if (XpassesDanteTest (physical))
        physical->XenableDanteIfstatPeriodicQuery (false);

    const int shownInterfaces = juce::jmin (interfaceCount, (int) C_numInterfaces);
    // A text that does not parse takes the device's value back (xparseField); the fields after
    // it keep their held values and the apply goes on.
    bool parsed = true;
    for (int n = 0; n < shownInterfaces && parsed; ++n)
    {
        for (auto field : { IpField, MaskField, GatewayField })
            if (parsed)
                parsed = xparseField (n, field);
        // The DHCP flag is taken from the toggle only when all three fields of that interface
        // parsed.
        if (parsed)
            heldDhcp[n] = dhcpToggles[n].getToggleState();
    }
    // Each parse warning is modal, so the device is checked again after it.
    if (XgetShownPhysicalDevice() != physical)
    {
        xendEditing();
        return;
    }
    // On the first invalid interface the warning is shown and the method returns without
    // xendEditing. Editing stays on with the entered values, so they can be corrected.
    for (int n = 0; n < shownInterfaces; ++n)
    {
        juce::String message;
        if (! XUtility::XvalidateEthernetSetup (heldIp[n].data(), heldGateway[n].data(), heldMask[n].data(), heldDhcp[n], message))
        {
            prompt.XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), message,
                                        XLabelText::get (79), XLabelText::get (80));
            return;
        }
    }

    // This kind of device gets both interfaces in one call, always indices 0 and 1, whatever the
    // shown count. On success it is cleaned up and disconnected.
    auto* older = dynamic_cast<XKalimbrePhysicalDevice*> (physical);
    if (older != nullptr && older->XgetDanteAuxDeviceProxy() != nullptr
        && dynamic_cast<XOrvaneDeviceProxy*> (older->XgetDeviceProxy()) == nullptr)
    {
        if (older->XsetDeviceDanteEthernet (heldIp[0].data(), heldMask[0].data(), heldGateway[0].data(), heldDhcp[0],
                                            heldIp[1].data(), heldMask[1].data(), heldGateway[1].data(), heldDhcp[1]))
        {
            prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (231));
            older->XcleanupAndDisconnectDevice();
        }
        else
        {
            prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (55));
        }
    }
    else if (physical != nullptr)
    {
        bool changed = false;
        for (int n = 0; n < shownInterfaces; ++n)
        {
            // Each interface is compared with what the device reports now, so an unchanged
            // interface sends nothing.
            const bool same = heldIp[n] == xdeviceValue (n, IpField) && heldMask[n] == xdeviceValue (n, MaskField)
                              && heldGateway[n] == xdeviceValue (n, GatewayField)
                              && heldDhcp[n] == XBaseDevice::XgetDanteDeviceDHCP (physical, n);
            if (same)
                continue;
            // An interface counts as changed before the capability check, so the message also
            // appears when nothing could be sent.
            changed = true;
            if (! XpassesDanteTest (physical))
                continue;
            // With DHCP only the interface index is sent. Static settings go as 32-bit numbers
            // from xaddressValue.
            if (heldDhcp[n])
                physical->XconfigDeviceInterfaceDynamic (n);
            else
                physical->XconfigDeviceInterfaceStatic (n, xaddressValue (heldIp[n]), xaddressValue (heldMask[n]), 0,
                                                        xaddressValue (heldGateway[n]));
        }
        if (changed)
            prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (231));
    }
    // Both device paths, and a missing device, end editing here.
    xendEditing();
}

void XDanteDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (int n = 0; n < C_numInterfaces; ++n)
        for (auto field : { IpField, MaskField, GatewayField })
            if (&editor == &xeditor (n, field))
            {
                // Return only parses that one field, keeping its value or restoring the device's;
                // nothing is sent until Apply.
                xparseField (n, field);
                return;
            }
}

void XDanteDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    // c is one column's width: the width less 195 px of captions and 70 px of right margin, split
    // between two columns. For example, w = 665 gives c = 200, with columns at x = 195 and 395.
    const int c = (w - 265) / 2;
    const int shownInterfaces = juce::jmin (interfaceCount, (int) C_numInterfaces);
    auto* physical = XgetShownPhysicalDevice();
    const auto large = XscreenFont (XLookAndFeel::C_fontSizeLarge);
    if (networkSection)
    {
        const int y = networkY;
        XdrawSection (g, y, w, 205, XLabelText::get (187));
        // The captions fall at y+40 for the MAC line, then at y+65 to y+140, level with the four
        // widget rows placed in resized.
        const int captionRows[] = { 21, 22, 231, 232, 233 };
        for (int i = 0; i < 5; ++i)
            XdrawCaption (g, XLabelText::get (captionRows[i]), y + 40 + 25 * i);
        for (int n = 0; n < shownInterfaces; ++n)
        {
            const int x = 195 + n * c;
            g.setFont (large);
            g.setColour (XGUIConstant::C_dialogScreenTextColour);
            g.drawText (XLabelText::get (168) + juce::String (n + 1), x, y + 20, c - 5, 20, juce::Justification::centred);
            const auto mac = physical != nullptr ? physical->XgetDanteDeviceMac (n) : std::nullopt;
            // A MAC the device does not report is drawn as all-zero bytes.
            const XDeviceProxy::XMacAddress macBytes = mac.value_or (XDeviceProxy::XMacAddress {});
            g.drawText (XUtility::XconvertMacAddressToString (macBytes.data()), x, y + 40, c - 5, 20, juce::Justification::centredLeft);
        }
    }
    if (statisticsSection)
    {
        const int y = statisticsY;
        XdrawSection (g, y, w, 105, XLabelText::get (358));
        XdrawCaption (g, XLabelText::get (355), y + 20);
        XdrawCaption (g, XLabelText::get (356), y + 45);
        g.setFont (large);
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        for (int n = 0; n < shownInterfaces; ++n)
        {
            const int x = 195 + n * c;
            // Without a physical device, every figure shows as 0.
            const int tx = physical != nullptr ? physical->XgetDanteInterfaceTxUtil (n) : 0;
            const int rx = physical != nullptr ? physical->XgetDanteInterfaceRxUtil (n) : 0;
            const int txErrors = physical != nullptr ? physical->XgetDanteInterfaceTxError (n) : 0;
            const int rxErrors = physical != nullptr ? physical->XgetDanteInterfaceRxError (n) : 0;
            g.drawText (XrateText (tx) + "  Error: " + juce::String (txErrors), x, y + 20, c - 5, 20, juce::Justification::centredLeft);
            g.drawText (XrateText (rx) + "  Error : " + juce::String (rxErrors), x, y + 45, c - 5, 20, juce::Justification::centredLeft);
        }
    }
}

void XDanteDeviceSetupNetworkScreen::resized()
{
    // XactivateScreen sets both sections together, so returning here also leaves the reset button
    // unplaced when there is no device.
    if (! networkSection)
        return;
    const int w = getWidth();
    const int c = (w - 265) / 2;
    const int y = networkY;
    for (int n = 0; n < C_numInterfaces; ++n)
    {
        const int x = 195 + n * c;
        ipEditors[n].setBounds (x, y + 65, c - 5, 20);
        maskEditors[n].setBounds (x, y + 90, c - 5, 20);
        gatewayEditors[n].setBounds (x, y + 115, c - 5, 20);
        dhcpToggles[n].setBounds (x, y + 140, c - 5, 20);
    }
    changeButton.setBounds ((w - 150) / 2, y + 165, 150, 25);
    // Apply and Cancel are 80 px wide and sit symmetrically, 50 px either side of the centre.
    applyButton.setBounds (w / 2 - 130, y + 165, 80, 25);
    cancelButton.setBounds (w / 2 + 50, y + 165, 80, 25);
    resetErrorsButton.setBounds ((w - 150) / 2, statisticsY + 70, 150, 20);
}
