/*
 * Provides the network tab of a device's setup window, showing up to three stacked sections:
 * control-network addresses, DNS and time zone, and connectivity tests with a UDP statistic.
 * XactivateScreen chooses the sections from the device type and its cached definition, stacks them
 * vertically and fills the fields from the proxy. Change, Apply and Cancel buttons move each
 * settings section between read-only and editing. While editing, the set editingNetwork or
 * editingTime flag stops proxy change callbacks from overwriting the fields. Apply parses the text
 * into the shared ip, mask, gateway and dns caches and sends them as proxy commands. paint draws
 * the group boxes, captions, test states and the response-time histogram from the proxy's latest
 * test record.
 */
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XDanteDeviceProxy.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XVelmarNetworkConfig.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "localisation/XTimeZone.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

// Named, not anonymous: the sources are compiled in batches.
namespace networkscreen
{
    // Clamps the height into the range the font accepts, so a zero or negative look-and-feel size
    // still yields a usable font.
    static juce::Font plainFont (float height) { return juce::Font (juce::jlimit (0.1f, 10000.0f, height)); }

    static void showInfo (int message)
    {
        XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (message));
    }

    static void showWarningText (const juce::String& message)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), message,
                                                          XLabelText::get (79), XLabelText::get (80));
    }

    // A device that reports no address leaves the four bytes zeroed, which the editors show as
    // 0.0.0.0.
    static void copyAddress (juce::uint8* to, const std::optional<XDeviceProxy::XAddress>& from)
    {
        if (from)
            std::memcpy (to, from->data(), 4);
        else
            std::memset (to, 0, 4);
    }

    // The background colour follows the enabled state so that read-only fields look greyed.
    static void setFieldEnabled (juce::TextEditor& editor, bool enabled)
    {
        editor.setEnabled (enabled);
        editor.setColour (juce::TextEditor::backgroundColourId,
                          enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }

    // Hiding removes the child from the parent as well as making it invisible, so a hidden control
    // takes no mouse input and is not painted.
    static void show (juce::Component& parent, juce::Component& child, bool shown)
    {
        if (shown)
        {
            parent.addAndMakeVisible (child);
        }
        else
        {
            parent.removeChildComponent (&child);
            child.setVisible (false);
        }
    }

    // The statistic button caption is one of two label rows, chosen by the running state, followed
    // by a common suffix row.
    static juce::String statisticText (bool running)
    {
        return XLabelText::get (running ? 771 : 770) + XLabelText::get (772);
    }
}


XDeviceSetupNetworkScreen::XDeviceSetupNetworkScreen()
{
    // All six editors share the large font and report their Return key to this screen.
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &networkDnsEditor, &timeDnsEditor, &customZoneEditor })
    {
        editor->setFont (networkscreen::plainFont (XLookAndFeel::C_fontSizeLarge));
        editor->addListener (this);
    }
    changeNetworkButton.setButtonText (XLabelText::get (228));
    networkApplyButton.setButtonText (XLabelText::get (225));
    networkCancelButton.setButtonText (XLabelText::get (80));
    changeTimeButton.setButtonText (XLabelText::get (691));
    timeApplyButton.setButtonText (XLabelText::get (225));
    timeCancelButton.setButtonText (XLabelText::get (80));
    tcpTestButton.setButtonText (XLabelText::get (226));
    udpTestButton.setButtonText (XLabelText::get (227));
    statisticButton.setButtonText (networkscreen::statisticText (false));
    // Every button routes its clicks to buttonClicked, which tells them apart by address.
    for (auto* b : { &changeNetworkButton, &networkApplyButton, &networkCancelButton, &changeTimeButton, &timeApplyButton,
                     &timeCancelButton, &tcpTestButton, &udpTestButton, &statisticButton })
        b->addListener (this);
    dhcpToggle.addListener (this);
    ntpToggle.addListener (this);
    // The daylight toggle is display only: it is never enabled, and shows the flag that comes with
    // the chosen time-zone row.
    daylightToggle.setEnabled (false);

    // ComboBox IDs are row + 1, because JUCE reserves ID 0 for no selection. Rows with an empty
    // display name are skipped, so IDs may have gaps.
    timeZoneBox.setSelectedId (0, juce::dontSendNotification);
    timeZoneBox.clear (juce::dontSendNotification);
    for (int row = 0; row < 100; ++row)
        if (XTimeZone::C_timeZoneList[row][0].isNotEmpty())
            timeZoneBox.addItem (XTimeZone::C_timeZoneList[row][0], row + 1);
    timeZoneBox.addListener (this);
}

XDeviceSetupNetworkScreen::~XDeviceSetupNetworkScreen()
{
    // Detaches from the modal dialog results in case the interface choice is still open when the
    // screen goes away.
    XModalDialog::XremoveDialogResultListener (this);
}

// ---- Device questions ----

bool XDeviceSetupNetworkScreen::xisTwoFamilyDevice() const
{
    // Only this device type gets the network section, and the time and test sections also require
    // it, so this check gates every section.
    return dynamic_cast<XKalimbrePhysicalDevice*> (physicalDevice) != nullptr;
}

bool XDeviceSetupNetworkScreen::xisOnline() const
{
    // The proxy's online status wins when a proxy exists; otherwise the device's own status is
    // used. No device counts as offline.
    if (physicalDevice == nullptr)
        return false;
    if (auto* proxy = physicalDevice->XgetDeviceProxy())
        return proxy->XgetProxyOnlineStatus();
    return physicalDevice->XgetOnlineStatus();
}

XKalimbreDeviceProxy* XDeviceSetupNetworkScreen::xkalimbreProxy() const
{
    // Returns null when there is no device, no proxy, or a proxy of another kind. Callers check
    // the result before each use.
    return physicalDevice != nullptr ? dynamic_cast<XKalimbreDeviceProxy*> (physicalDevice->XgetDeviceProxy()) : nullptr;
}

// ---- Activation ----

void XDeviceSetupNetworkScreen::XactivateScreen (XPhysicalDevice* device)
{
    // Resets both edit modes first, so a screen left mid-edit always comes back read-only with the
    // device's values.
    JUCE_ASSERT_MESSAGE_THREAD
    XDeviceSetupScreen::XactivateScreen (device);
    editingNetwork = editingTime = false;

    auto* proxy = xkalimbreProxy();
    const auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    // The newer family shows its DNS editor in the network section; the older family shows it in
    // the time section instead.
    newerFamily = dynamic_cast<XOrvanePhysicalDevice*> (physicalDevice) != nullptr;
    sectionShown[C_sectionNetwork] = xisTwoFamilyDevice();
    // The test and time sections, and permission to change the network, all need both the network
    // section and a cached definition. Without a definition only the read-only network fields
    // appear.
    const bool defined = sectionShown[C_sectionNetwork] && definition != nullptr;
    sectionShown[C_sectionTest] = defined && definition->networkTest;
    sectionShown[C_sectionTime] = defined && definition->checkClock;
    networkSetup = defined && definition->setNetwork;
    const bool online = xisOnline();

    // Sections are stacked from y = 10. With all three shown: network at 10, time at 200, test at
    // 390, and the screen ends up 640 high. With network and tests only, the tests start at 200.
    int y = 10;
    if (sectionShown[C_sectionNetwork])
    {
        sectionTop[C_sectionNetwork] = 10;
        y = 200;
        for (juce::Component* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor,
                                    (juce::Component*) &gatewayEditor, (juce::Component*) &dhcpToggle })
            networkscreen::show (*this, *c, true);
        networkscreen::show (*this, networkDnsEditor, newerFamily);
        xupdateNetworkDataFromProxy();
        xsetNetworkEditorEnableState (false);
        networkscreen::show (*this, changeNetworkButton, true);
        // Change stays disabled while offline or when the definition forbids network setup; only
        // the latter case gets an explanatory tooltip.
        changeNetworkButton.setEnabled (online && networkSetup);
        changeNetworkButton.setTooltip (networkSetup ? juce::String() : XTooltips::get (177));
    }
    else
    {
        for (juce::Component* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor,
                                    (juce::Component*) &gatewayEditor, (juce::Component*) &dhcpToggle,
                                    (juce::Component*) &networkDnsEditor, (juce::Component*) &changeNetworkButton })
            networkscreen::show (*this, *c, false);
    }
    // Apply and Cancel appear only during an edit, so activation always hides them.
    networkscreen::show (*this, networkApplyButton, false);
    networkscreen::show (*this, networkCancelButton, false);

    if (sectionShown[C_sectionTime])
    {
        sectionTop[C_sectionTime] = y;
        y += 190;
        networkscreen::show (*this, timeDnsEditor, ! newerFamily);
        for (juce::Component* c : { (juce::Component*) &ntpToggle, (juce::Component*) &timeZoneBox,
                                    (juce::Component*) &customZoneEditor, (juce::Component*) &daylightToggle })
            networkscreen::show (*this, *c, true);
        xupdateTimeDataFromProxy();
        xsetTimeEditorEnableState (false);
        xupdateNetworkDataFromProxy();
        networkscreen::show (*this, changeTimeButton, true);
        changeTimeButton.setEnabled (online);
    }
    else
    {
        for (juce::Component* c : { (juce::Component*) &timeDnsEditor, (juce::Component*) &ntpToggle,
                                    (juce::Component*) &timeZoneBox, (juce::Component*) &customZoneEditor,
                                    (juce::Component*) &daylightToggle, (juce::Component*) &changeTimeButton })
            networkscreen::show (*this, *c, false);
    }
    networkscreen::show (*this, timeApplyButton, false);
    networkscreen::show (*this, timeCancelButton, false);

    // Activation always shows the statistic as stopped. No clear command is sent to the device
    // here.
    statisticRunning = false;
    statisticButton.setButtonText (networkscreen::statisticText (false));
    for (auto* b : { &tcpTestButton, &udpTestButton, &statisticButton })
    {
        networkscreen::show (*this, *b, sectionShown[C_sectionTest]);
        // Test buttons need the section and an online device.
        b->setEnabled (sectionShown[C_sectionTest] && online);
    }
    if (sectionShown[C_sectionTest])
    {
        sectionTop[C_sectionTest] = y;
        y += 250;
    }

    // Only the height changes, to the stacked total, and the width is kept. resized is called
    // explicitly because setBounds skips it when the size is unchanged, yet the section tops may
    // have moved.
    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
}

void XDeviceSetupNetworkScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Each update returns early while its own section is being edited, so device reports never
    // overwrite values the user is typing.
    xupdateNetworkDataFromProxy();
    xupdateTimeDataFromProxy();
}

// ---- Fields from the device ----

void XDeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    auto* proxy = physicalDevice != nullptr ? physicalDevice->XgetDeviceProxy() : nullptr;
    // The older family has no network DNS field, so for it only the address, mask, gateway and
    // DHCP fields are refreshed here.
    if (editingNetwork || ! xisTwoFamilyDevice() || proxy == nullptr)
        return;
    networkscreen::copyAddress (ip, proxy->XgetDeviceIPAddress());
    networkscreen::copyAddress (mask, proxy->XgetDeviceSubnetMaskAddress());
    networkscreen::copyAddress (gateway, proxy->XgetDeviceGatewayAddress());
    dhcp = proxy->XgetDeviceDHCPEnableFlag();
    ipEditor.setText (XUtility::XconvertIpAddressToString (ip), false);
    maskEditor.setText (XUtility::XconvertIpAddressToString (mask), false);
    gatewayEditor.setText (XUtility::XconvertIpAddressToString (gateway), false);
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);
    // The DNS editor is refreshed only when the device reports an address. Otherwise the cache and
    // the text keep their previous values.
    if (newerFamily)
        if (auto* kalimbre = dynamic_cast<XKalimbreDeviceProxy*> (proxy))
            if (auto address = kalimbre->XgetDeviceDNSIP())
            {
                std::memcpy (dns, address->data(), 4);
                networkDnsEditor.setText (XUtility::XconvertIpAddressToString (dns), false);
            }
}

void XDeviceSetupNetworkScreen::xupdateTimeDataFromProxy()
{
    if (editingTime || ! xisTwoFamilyDevice())
        return;
    auto* proxy = xkalimbreProxy();
    // The dns cache is shared by both DNS editors. For the older family it is loaded here from the
    // time-related data rather than in the network update.
    if (! newerFamily)
    {
        networkscreen::copyAddress (dns, proxy != nullptr ? proxy->XgetDeviceDNSIP() : std::nullopt);
        timeDnsEditor.setText (XUtility::XconvertIpAddressToString (dns), false);
    }
    ntp = proxy != nullptr && proxy->XgetDeviceNTPEnabled();
    const auto zone = proxy != nullptr ? proxy->XgetDeviceTimeZone() : juce::String();
    // Row 0 is the custom zone; the search starts at row 1 and matches the device's zone against
    // column 2 of the table. An empty or unmatched zone leaves row 0, whose table rule is then
    // shown.
    timeZoneRow = 0;
    if (zone.isNotEmpty())
        for (int row = 1; row < 100; ++row)
            if (XTimeZone::C_timeZoneList[row][2] == zone)
            {
                timeZoneRow = row;
                break;
            }
    timeZoneRule = XTimeZone::C_timeZoneList[timeZoneRow][2];
    ntpToggle.setToggleState (ntp, juce::dontSendNotification);
    // Sending the change asynchronously makes comboBoxChanged run later, which recomputes the rule
    // and daylight flag for the chosen row.
    timeZoneBox.setSelectedId (timeZoneRow + 1, juce::sendNotificationAsync);
    customZoneEditor.setText (timeZoneRule, false);
    daylightToggle.setToggleState (daylightSaving, juce::dontSendNotification);
}

void XDeviceSetupNetworkScreen::xsetNetworkEditorEnableState (bool on)
{
    // Fixed address fields are editable only while editing with DHCP off; the DHCP toggle and
    // network DNS field follow the edit mode alone.
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
        networkscreen::setFieldEnabled (*editor, on && ! dhcp);
    dhcpToggle.setEnabled (on);
    networkscreen::setFieldEnabled (networkDnsEditor, on);
}

void XDeviceSetupNetworkScreen::xsetTimeEditorEnableState (bool on)
{
    networkscreen::setFieldEnabled (timeDnsEditor, on);
    ntpToggle.setEnabled (on);
    timeZoneBox.setEnabled (on);
    timeZoneBox.setColour (juce::ComboBox::backgroundColourId,
                           on ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    // The custom rule can be typed only when row 0 is selected. Any other row fills the editor
    // from the table.
    networkscreen::setFieldEnabled (customZoneEditor, on && timeZoneRow == 0);
    daylightToggle.setEnabled (false);
}

void XDeviceSetupNetworkScreen::xselectTimeZoneRow (int row)
{
    // A selected ID of 0, meaning no selection, gives row -1, which is clamped to the custom row
    // 0.
    timeZoneRow = juce::jlimit (0, 99, row);
    if (timeZoneRow == 0)
    {
        timeZoneRule = customZoneEditor.getText();
        daylightSaving = false;
    }
    else
    {
        timeZoneRule = XTimeZone::C_timeZoneList[timeZoneRow][2];
        // Column 1 holds the text "true" for rows with daylight saving. Any other text means none.
        daylightSaving = XTimeZone::C_timeZoneList[timeZoneRow][1] == "true";
        customZoneEditor.setText (timeZoneRule, false);
    }
}

void XDeviceSetupNetworkScreen::comboBoxChanged (juce::ComboBox* box)
{
    // The time-zone box is the only combo box this screen listens to.
    if (box != &timeZoneBox)
        return;
    xselectTimeZoneRow (timeZoneBox.getSelectedId() - 1);
    daylightToggle.setToggleState (daylightSaving, juce::dontSendNotification);
    // Re-applying the enable state lets the custom editor open or close as the row moves to or
    // from 0, while keeping the current edit mode.
    xsetTimeEditorEnableState (editingTime);
}

// ---- Address fields ----

juce::uint8* XDeviceSetupNetworkScreen::xcachedAddress (const juce::TextEditor& editor)
{
    if (&editor == &ipEditor) return ip;
    if (&editor == &maskEditor) return mask;
    if (&editor == &gatewayEditor) return gateway;
    // Both DNS editors share one cache. For each family only one of them is shown.
    if (&editor == &networkDnsEditor || &editor == &timeDnsEditor) return dns;
    return nullptr;
}

bool XDeviceSetupNetworkScreen::xreadProxyAddress (const juce::TextEditor& editor, juce::uint8* out) const
{
    auto* proxy = physicalDevice != nullptr ? physicalDevice->XgetDeviceProxy() : nullptr;
    std::optional<XDeviceProxy::XAddress> value;
    if (proxy != nullptr)
    {
        if (&editor == &ipEditor) value = proxy->XgetDeviceIPAddress();
        else if (&editor == &maskEditor) value = proxy->XgetDeviceSubnetMaskAddress();
        else if (&editor == &gatewayEditor) value = proxy->XgetDeviceGatewayAddress();
        else if (auto* kalimbre = dynamic_cast<XKalimbreDeviceProxy*> (proxy)) value = kalimbre->XgetDeviceDNSIP();
    }
    networkscreen::copyAddress (out, value);
    return value.has_value();
}

bool XDeviceSetupNetworkScreen::xparseOrRestore (juce::TextEditor& editor)
{
    auto* cached = xcachedAddress (editor);
    // Editors without an address cache, such as the custom zone, count as valid without parsing.
    if (cached == nullptr)
        return true;
    // The text is parsed into a scratch buffer, so a failed parse never leaves a half-written
    // cache.
    juce::uint8 parsed[4] {};
    if (XUtility::XconvertStringToIPAddress (editor.getText(), parsed))
    {
        std::memcpy (cached, parsed, 4);
        return true;
    }
    networkscreen::showWarningText (XLiteral::get (53));
    // On failure the cache and the text go back to the device's current value, not to the last
    // value typed.
    xreadProxyAddress (editor, cached);
    editor.setText (XUtility::XconvertIpAddressToString (cached), false);
    return false;
}

void XDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return only validates an address field, commits it to the cache, or restores it; nothing is
    // sent to the device.
    if (! xisTwoFamilyDevice() || &editor == &customZoneEditor)
        return;
    xparseOrRestore (editor);
}

// ---- Buttons ----

void XDeviceSetupNetworkScreen::xsetTestButtonsEnabled (bool enabled)
{
    for (auto* b : { &tcpTestButton, &udpTestButton, &statisticButton })
        b->setEnabled (enabled);
}

void XDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    if (button == &dhcpToggle)
    {
        // Toggling DHCP only happens during an edit, because the toggle is disabled otherwise. It
        // re-runs the enable state so the fixed-address fields lock or unlock at once.
        dhcp = dhcpToggle.getToggleState();
        xsetNetworkEditorEnableState (true);
    }
    else if (button == &changeNetworkButton)
    {
        editingNetwork = true;
        xsetNetworkEditorEnableState (true);
        ipEditor.grabKeyboardFocus();
        networkscreen::show (*this, changeNetworkButton, false);
        networkscreen::show (*this, networkApplyButton, true);
        networkscreen::show (*this, networkCancelButton, true);
        // Tests stay disabled while either section is being edited. Both end-edit paths check the
        // other section's flag before enabling them again.
        xsetTestButtonsEnabled (false);
    }
    else if (button == &networkCancelButton)
    {
        editingNetwork = false;
        // The flag is cleared before reloading, because the update skips the fields while editing
        // is still set.
        xupdateNetworkDataFromProxy();
        xendNetworkEdit();
    }
    else if (button == &networkApplyButton)
    {
        if (xisTwoFamilyDevice())
        {
            // A refused combination keeps the edit going and the screen as it is.
            juce::String message;
            bool parsed = true;
            // Parsing stops at the first bad field: that field is restored and the rest are left
            // as typed.
            for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
                if (parsed)
                    parsed = xparseOrRestore (*editor);
            // DHCP is read after the address parses, and before validation, which needs it.
            dhcp = dhcpToggle.getToggleState();
            if (parsed && newerFamily)
                parsed = xparseOrRestore (networkDnsEditor);
            if (parsed)
            {
                if (! XUtility::XvalidateEthernetSetup (ip, gateway, mask, dhcp, message))
                {
                    networkscreen::showWarningText (message);
                    return;
                }
                xapplyNetwork();
            }
        }
        // A parse failure, or a device of another type, also ends the edit here. Only a rejected
        // validation returns early and keeps the edit open.
        xendNetworkEdit();
    }
    else if (button == &changeTimeButton)
    {
        editingTime = true;
        xsetTimeEditorEnableState (true);
        // The older family's first editable time field is its DNS editor. The newer family has no
        // DNS editor in this section, so it gets no focus change.
        if (! newerFamily)
            timeDnsEditor.grabKeyboardFocus();
        networkscreen::show (*this, changeTimeButton, false);
        networkscreen::show (*this, timeApplyButton, true);
        networkscreen::show (*this, timeCancelButton, true);
        xsetTestButtonsEnabled (false);
    }
    else if (button == &timeCancelButton)
    {
        editingTime = false;
        xupdateTimeDataFromProxy();
        xendTimeEdit();
    }
    else if (button == &timeApplyButton)
    {
        if (xisTwoFamilyDevice())
            xapplyTime();
        xendTimeEdit();
    }
    else if (button == &tcpTestButton || button == &udpTestButton)
    {
        // Tests are sent only to a proxy of the right kind; with any other proxy the click does
        // nothing.
        if (auto* proxy = xisTwoFamilyDevice() ? xkalimbreProxy() : nullptr)
            proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, button == &tcpTestButton ? XPROXY_CMD_TCP_TEST : XPROXY_CMD_UDP_TEST);
    }
    else if (button == &statisticButton)
    {
        if (! statisticRunning)
        {
            // Ensures the host settings exist before their host address list is copied.
            XSystemSetting::XguardInitialized();
            interfaceList = XSystemSetting::C_Singleton.hostIPAddressList;
            // With no host address there is no interface to run on, so the click ends here without
            // a repaint.
            if (interfaceList.isEmpty())
                return;
            xstartStatistic();
        }
        else
        {
            // Stopping clears the running flag at once, whether or not a proxy exists to receive
            // the clear command.
            statisticRunning = false;
            if (auto* proxy = xisTwoFamilyDevice() ? xkalimbreProxy() : nullptr)
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_CLEAR_UDP_TEST);
            xshowStatisticText();
        }
    }
    repaint();
}

void XDeviceSetupNetworkScreen::xapplyNetwork()
{
    auto* device = dynamic_cast<XKalimbrePhysicalDevice*> (physicalDevice);
    auto* proxy = xkalimbreProxy();
    // A reference-counted config holds all values, so it stays alive while it is handed both to
    // the device and, wrapped in a var, to the proxy command.
    XVelmarNetworkConfig::Ptr config (new XVelmarNetworkConfig());
    std::memcpy (config->ip, ip, 4);
    std::memcpy (config->subnetMask, mask, 4);
    std::memcpy (config->gateway, gateway, 4);
    config->dhcp = dhcp;
    std::memcpy (config->dns, dns, 4);
    // The DNS address is always marked as given. For the older family it is the value loaded by
    // the time section.
    config->dnsGiven = true;
    // The Dante card's interfaces (0 and 1) go back as the card reports them.
    if (device != nullptr && device->XgetDanteAuxDeviceProxy() != nullptr)
    {
        // The count is clamped to the two Dante slots 0 and 1; for example, a reported 3 still
        // copies only two interfaces.
        const int interfaces = juce::jlimit (0, 2, device->XgetDanteNumOfInterface());
        for (int n = 0; n < interfaces; ++n)
        {
            networkscreen::copyAddress (config->danteIP[n], device->XgetDanteDeviceIp (n));
            networkscreen::copyAddress (config->danteSubnetMask[n], device->XgetDanteDeviceSubnetMask (n));
            networkscreen::copyAddress (config->danteGateway[n], device->XgetDanteDeviceGateway (n));
            config->danteDhcp[n] = device->XgetDanteDeviceDHCP (n);
        }
    }
    // The device keeps its own copy of the config whether or not the proxy accepts the command.
    if (device != nullptr)
        device->XsetNetworkConfig (config.get());

    // If the proxy accepts the command, info message 54 is shown and the fields keep the typed
    // values. The caller's xendNetworkEdit then ends the edit.
    if (proxy != nullptr && proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SET_ETHERNET, juce::var (config.get())))
    {
        networkscreen::showInfo (54);
        return;
    }
    // A refused or impossible command shows message 55 and reloads the device's values over the
    // typed ones.
    networkscreen::showInfo (55);
    editingNetwork = false;
    xupdateNetworkDataFromProxy();
}

void XDeviceSetupNetworkScreen::xendNetworkEdit()
{
    editingNetwork = false;
    xsetNetworkEditorEnableState (false);
    // Change comes back only if the network section is shown.
    networkscreen::show (*this, changeNetworkButton, sectionShown[C_sectionNetwork]);
    networkscreen::show (*this, networkApplyButton, false);
    networkscreen::show (*this, networkCancelButton, false);
    // The tests stay off while the time settings are still being edited.
    xsetTestButtonsEnabled (! editingTime);
}

void XDeviceSetupNetworkScreen::xapplyTime()
{
    // Only the older family has a time-section DNS field to parse. A bad value is restored from
    // the device, and the Apply then sends nothing.
    if (! newerFamily && ! xparseOrRestore (timeDnsEditor))
        return;
    // The zone is taken from the combo box again, so a custom rule typed after the last selection
    // is still picked up.
    ntp = ntpToggle.getToggleState();
    timeZoneRow = timeZoneBox.getSelectedId() - 1;
    xselectTimeZoneRow (timeZoneRow);

    // Both requests go to one worker, the DNS server's first, so that the device has it before
    // the time zone; the window does not wait for the device.
    juce::Array<XBaseProxy::XCommandStep> steps;
    if (! newerFamily)
    {
        const auto address = (unsigned int) ((juce::uint32) dns[0] << 24 | (juce::uint32) dns[1] << 16
                                             | (juce::uint32) dns[2] << 8 | (juce::uint32) dns[3]);
        steps.add ({ XPROXY_CMD_SET_DNS, { juce::var ((juce::int64) address) } });
    }
    steps.add ({ XPROXY_CMD_SET_TIME_ZONE, { juce::var (ntp), juce::var (timeZoneRule) } });
    auto* proxy = xkalimbreProxy();
    // Acceptance means only that the proxy queued the steps; the device's answer arrives later
    // through the change callback.
    const bool accepted = proxy != nullptr && proxy->XqueueCommandsInOrder (steps);
    if (accepted)
    {
        networkscreen::showInfo (54);
        return;
    }
    // On refusal the time edit is dropped and the fields go back to the device's values.
    networkscreen::showInfo (55);
    editingTime = false;
    xupdateTimeDataFromProxy();
}

void XDeviceSetupNetworkScreen::xendTimeEdit()
{
    editingTime = false;
    xsetTimeEditorEnableState (false);
    // Change comes back only if the time section is shown.
    networkscreen::show (*this, changeTimeButton, sectionShown[C_sectionTime]);
    networkscreen::show (*this, timeApplyButton, false);
    networkscreen::show (*this, timeCancelButton, false);
    // The tests stay off while the network settings are still being edited.
    xsetTestButtonsEnabled (! editingNetwork);
}

// ---- Statistic ----

void XDeviceSetupNetworkScreen::xstartStatisticOn (const juce::String& address)
{
    // A device of another type never starts a statistic.
    if (! xisTwoFamilyDevice())
        return;
    // The running flag is set before the command, so it stays set when there is no proxy and is
    // cleared only when a proxy refuses the command.
    statisticRunning = true;
    // A test that could not be queued never runs: there is nothing to show or stop.
    if (auto* proxy = xkalimbreProxy())
        if (! proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_UDP_TEST_ON_INTERFACE, juce::var (address)))
            statisticRunning = false;
}

void XDeviceSetupNetworkScreen::xshowStatisticText()
{
    // The caption and the histogram both depend on statisticRunning, so the repaint follows every
    // caption change.
    statisticButton.setButtonText (networkscreen::statisticText (statisticRunning));
    repaint();
}

void XDeviceSetupNetworkScreen::xstartStatistic()
{
    // A single host interface is used directly without asking. Two or more open the selection
    // dialog.
    if (interfaceList.size() == 1)
    {
        xstartStatisticOn (interfaceList[0]);
        xshowStatisticText();
        return;
    }
    // The dialog is a shared instance. Its address box is refilled on each start, with item IDs
    // set to list index + 1, so the dialog result maps back into interfaceList.
    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    auto& box = XNetworkInterfaceSelectionDialog::C_networkScreen->addressBox;
    box.clear (juce::dontSendNotification);
    for (int i = 0; i < interfaceList.size(); ++i)
        if (interfaceList[i].isNotEmpty())
            box.addItem (interfaceList[i], i + 1);
    // Preselects the first item; this assumes the first interface address is not empty.
    box.setSelectedItemIndex (0, juce::sendNotificationAsync);
    XNetworkInterfaceSelectionDialog::C_networkScreen->promptLabel.setText (XLiteral::get (366), juce::dontSendNotification);
    // The listener is removed again in the result callback and in the destructor.
    XModalDialog::XaddDialogResultListener (this);
    // Closing the window is no choice: it gives 0, like an empty selection.
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (206), false, false, C_interfaceDialogID, 0);
    // The caption still shows the stopped state here, because the statistic starts only when the
    // dialog returns.
    xshowStatisticText();
}

void XDeviceSetupNetworkScreen::XmodalDialogResultCallback (int dialogID, int result)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID != C_interfaceDialogID)
        return;
    // A result of 0, from a closed window or an empty selection, or any value past the list shows
    // a notice and starts nothing. For example, with two interfaces a result of 3 is refused.
    if (result <= 0 || result > interfaceList.size())
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_QUESTION, XLabelText::get (85), XLiteral::get (365),
                                                          XLabelText::get (79), XLabelText::get (80));
        return;
    }
    // The device may have changed while the dialog was open, so its type is checked again.
    if (xisTwoFamilyDevice())
    {
        xstartStatisticOn (interfaceList[result - 1]);
        xshowStatisticText();
    }
}

// ---- Layout and painting ----

void XDeviceSetupNetworkScreen::resized()
{
    const int w = getWidth();
    // Fields start at x = 195 and end 70 pixels before the right edge. At a width of 600 each
    // field is 335 wide, and the group box ends at 550.
    const int fieldWidth = w - 265;
    // Hidden sections still have their controls laid out at the last top they had, but those
    // controls are invisible.
    int t = sectionTop[C_sectionNetwork];
    ipEditor.setBounds (195, t + 20, fieldWidth, 20);
    maskEditor.setBounds (195, t + 45, fieldWidth, 20);
    gatewayEditor.setBounds (195, t + 70, fieldWidth, 20);
    dhcpToggle.setBounds (195, t + 95, fieldWidth, 20);
    networkDnsEditor.setBounds (195, t + 120, fieldWidth, 20);
    // Change is centred. Apply and Cancel sit 130 pixels left of the centre and 50 pixels right of
    // it, in the same row.
    changeNetworkButton.setBounds ((w - 150) / 2, t + 145, 150, 25);
    networkApplyButton.setBounds (w / 2 - 130, t + 145, 80, 25);
    networkCancelButton.setBounds (w / 2 + 50, t + 145, 80, 25);

    t = sectionTop[C_sectionTime];
    timeDnsEditor.setBounds (195, t + 20, fieldWidth, 20);
    ntpToggle.setBounds (195, t + 45, fieldWidth, 20);
    timeZoneBox.setBounds (195, t + 70, fieldWidth, 20);
    customZoneEditor.setBounds (195, t + 95, fieldWidth, 20);
    daylightToggle.setBounds (195, t + 120, fieldWidth, 20);
    changeTimeButton.setBounds ((w - 150) / 2, t + 145, 150, 25);
    timeApplyButton.setBounds (w / 2 - 130, t + 145, 80, 25);
    timeCancelButton.setBounds (w / 2 + 50, t + 145, 80, 25);

    t = sectionTop[C_sectionTest];
    tcpTestButton.setBounds (75, t + 20, 100, 20);
    udpTestButton.setBounds (75, t + 45, 100, 20);
    statisticButton.setBounds (75, t + 70, 100, 20);
}

void XDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    // Section titles by section index, in the order of the Section enum.
    static const int titles[C_numSections] { 229, 685, 230 };
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The test box is 240 high, to hold the histogram, and the two settings boxes are 180, which
    // fits within the 250 and 190 steps used when stacking.
    for (int s = 0; s < C_numSections; ++s)
        if (sectionShown[s])
            g.drawRoundedRectangle (juce::Rectangle<float> (50.0f, (float) sectionTop[s], (float) (w - 100),
                                                            s == C_sectionTest ? 240.0f : 180.0f), 5.0f, 1.0f);
    g.setFont (networkscreen::plainFont (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    for (int s = 0; s < C_numSections; ++s)
        if (sectionShown[s])
            g.drawText (XLabelText::get (titles[s]), 55, sectionTop[s] + 2, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (networkscreen::plainFont (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    // Captions sit at x = 75 and 120 wide, left of the fields at 195; d is the row's offset,
    // matching the offsets used in resized.
    auto caption = [&g] (int row, int top, int d)
    {
        g.drawText (XLabelText::get (row), 75, top + d, 120, 20, juce::Justification::centredLeft, true);
    };
    if (sectionShown[C_sectionNetwork])
    {
        const int t = sectionTop[C_sectionNetwork];
        caption (22, t, 20);
        caption (231, t, 45);
        caption (232, t, 70);
        caption (233, t, 95);
        // Caption 686 labels whichever DNS field the family shows: in the network section for the
        // newer family, in the time section for the older one.
        if (newerFamily)
            caption (686, t, 120);
    }
    if (sectionShown[C_sectionTime])
    {
        const int t = sectionTop[C_sectionTime];
        if (! newerFamily)
            caption (686, t, 20);
        caption (687, t, 45);
        caption (688, t, 70);
        caption (689, t, 95);
        caption (690, t, 120);
    }

    // The test texts below need a device and the test section.
    if (physicalDevice == nullptr || ! sectionShown[C_sectionTest])
        return;
    const int t = sectionTop[C_sectionTest];
    // Without a matching proxy the record stays default-constructed, and the state texts show the
    // no-proxy message.
    auto* proxy = xkalimbreProxy();
    XKalimbreDeviceProxy::XNetworkTestRecord record;
    if (proxy != nullptr)
        record = proxy->XgetNetworkTestRecord();
    g.drawText (xtestStateText (proxy != nullptr, record.tcpTestState), 195, t + 20, w - 265, 20,
                juce::Justification::centredLeft, true);
    g.drawText (xtestStateText (proxy != nullptr, record.udpTestState), 195, t + 45, w - 265, 20,
                juce::Justification::centredLeft, true);
    // Sent and lost counts and the histogram appear only while the statistic is marked running.
    if (! statisticRunning)
        return;
    g.drawText (XLabelText::get (767) + juce::String (record.udpRequestsSent) + "      " + XLabelText::get (768) + " : "
                    + juce::String (record.udpRepliesLost),
                195, t + 70, w - 265, 20, juce::Justification::centredLeft, true);
    XpaintStatistic (g, w, t, record.udpRequestsSent, record.histogram);
}

juce::String XDeviceSetupNetworkScreen::xtestStateText (bool hasProxy, juce::uint32 state)
{
    if (! hasProxy)
        return XLiteral::get (59);
    // States above 3 are clamped to the last message row, so an unknown state 7 shows the same
    // text as state 3.
    return XLiteral::get (C_testStatusMessageID[juce::jmin (state, 3u)]);
}

juce::String XDeviceSetupNetworkScreen::XgetTestStateText (bool tcp) const
{
    // Uses the same texts that paint draws, read from a fresh copy of the proxy's test record.
    auto* proxy = xkalimbreProxy();
    if (proxy == nullptr)
        return xtestStateText (false, 0);
    const auto record = proxy->XgetNetworkTestRecord();
    return xtestStateText (true, tcp ? record.tcpTestState : record.udpTestState);
}

void XDeviceSetupNetworkScreen::XpaintStatistic (juce::Graphics& g, int width, int top, juce::uint32 sent,
                                                 const juce::uint32 (&counters)[13])
{
    // The plot is 115 high, starting 95 below the section top, with the same left edge and width
    // as the fields.
    const int fieldWidth = width - 265;
    g.setColour (juce::Colours::white);
    g.fillRect (195, top + 95, fieldWidth, 115);
    g.setColour (juce::Colours::black);
    g.drawRect (195, top + 95, fieldWidth, 115, 1);

    g.setFont (networkscreen::plainFont (XLookAndFeel::C_fontSizeSmall));
    g.drawText (XLabelText::get (769), 75, top + 210, 120, 20, juce::Justification::centredRight, true);
    // Twelve threshold captions label columns 0 to 11. Column 12 gets its own red caption, so the
    // width is split into 13 columns; at a field width of 335 each column is 25 pixels.
    static const char* const captions[12] { "1", "2", "3", "5", "10", "20", "30", "50", "100", "500", "1000", "2000" };
    const int column = fieldWidth / 13;
    for (int k = 0; k < 12; ++k)
        g.drawText (captions[k], 195 + k * column, top + 210, column, 20, juce::Justification::centred, true);
    g.setColour (juce::Colours::red);
    g.drawText (XLabelText::get (768), 195 + 12 * column, top + 210, column, 20, juce::Justification::centred, true);

    // Nothing sent yet: no bars. Counters above the number sent are drawn at full height.
    if (sent == 0)
        return;
    for (int k = 0; k < 13; ++k)
    {
        // Counts are clamped to the number sent, so no bar exceeds 98 pixels or 100%.
        const juce::int64 count = juce::jmin ((juce::int64) counters[k], (juce::int64) sent);
        // Heights and percentages use 64-bit integer division. For example, 50 of 200 sent gives a
        // bar of 50*98/200 = 24 pixels and the text 25.0%, so the shown fraction is always a whole
        // percent.
        const int height = (int) (count * 98 / (juce::int64) sent);
        const int x = 196 + k * column;
        const int y = top + 209 - height;
        // Columns 0 to 9 are light blue; the last three, 10 to 12, are red.
        const auto colour = k < 10 ? juce::Colours::lightblue : juce::Colours::red;
        g.setColour (colour);
        g.fillRect (x, y, column - 2, height);
        // Empty columns get no percentage label.
        if (count >= 1)
            g.drawText (juce::String (count * 100 / (juce::int64) sent) + ".0%", x, y - 15, column, 20,
                        juce::Justification::centred, true);
    }
}
