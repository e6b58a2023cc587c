/*
 * Shows the network settings of an RS232-over-IP bridge (IP address, port, subnet mask and
 * gateway) and lets the user change and send them. Activation takes a bridge identity object
 * through the support layer and fills four editors from the device proxy; while not editing,
 * change notifications refill them from the proxy. Modify unlocks the fields and swaps in Apply
 * and Cancel. Apply parses each field into the ip, port, mask and gateway members, writes them
 * into the identity object and hands it to XsendConfiguration. The identity object is held from
 * activation to deactivation and is the only object Apply writes into.
 */
#include "dialogs/XIP232DeviceSetupNetworkScreen.h"
#include "dialogs/XIP232DeviceSetupSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XIP232DeviceProxy.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include <cstring>

namespace bridgeNetwork
{
    // Text-table indices; the four row labels are matched by index to the IP, port, mask and
    // gateway editors.
    constexpr int C_modifyLabel = 228, C_applyLabel = 225, C_cancelLabel = 80;
    constexpr int C_groupLabel = 604;
    constexpr int C_rowLabels[4] = { 22, 612, 231, 232 };
}

using Support = XIP232DeviceSetupSupport;

XIP232DeviceSetupNetworkScreen::XIP232DeviceSetupNetworkScreen()
{
    // Every editor reports Return to this screen, and the destructor removes the same four
    // listeners.
    for (auto* editor : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
    {
        editor->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeLarge)));
        editor->addListener (this);
    }
    modifyButton.setButtonText (XLabelText::get (bridgeNetwork::C_modifyLabel));
    applyButton.setButtonText (XLabelText::get (bridgeNetwork::C_applyLabel));
    cancelButton.setButtonText (XLabelText::get (bridgeNetwork::C_cancelLabel));
    for (auto* button : { &modifyButton, &applyButton, &cancelButton })
        button->addListener (this);
}

XIP232DeviceSetupNetworkScreen::~XIP232DeviceSetupNetworkScreen()
{
    for (auto* editor : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
        editor->removeListener (this);
}

// Checked before each proxy read and send: data is shown and sent only for an
// XIP232PhysicalDevice.
bool XIP232DeviceSetupNetworkScreen::xisBridge() const
{
    return dynamic_cast<XIP232PhysicalDevice*> (physicalDevice) != nullptr;
}

void XIP232DeviceSetupNetworkScreen::XactivateScreen (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XactivateScreen (device);
    // Apply edits this object and passes it to XsendConfiguration; deactivation releases it.
    identityCopy = Support::XcopyBridgeIdentity (physicalDevice);
    editing = false;
    bridgeShown = xisBridge();
    if (bridgeShown)
    {
        // The group sits at y=10 and is 155 high, the screen is 175 tall (10 + 155 + 10), and the
        // button row sits at groupTop + 120.
        groupTop = 10;
        for (auto* editor : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
            addAndMakeVisible (editor);
        xupdateNetworkDataFromProxy();
        xsetNetworkEditorEnableState (false);
        addAndMakeVisible (modifyButton);
        // Modify is usable only if the bridge is online at activation.
        modifyButton.setEnabled (Support::XisOnline (physicalDevice));
        Support::XshowOnScreen (*this, applyButton, false);
        Support::XshowOnScreen (*this, cancelButton, false);
        setBounds (0, 0, getWidth(), 175);
    }
    else
    {
        // When the device is not a bridge, every control is hidden and the screen collapses to 10
        // pixels, with paint drawing only the background.
        for (juce::Component* c : std::initializer_list<juce::Component*> { &ipEditor, &portEditor, &maskEditor, &gatewayEditor,
                                                                            &modifyButton, &applyButton, &cancelButton })
            Support::XshowOnScreen (*this, *c, false);
        setBounds (0, 0, getWidth(), 10);
    }
    resized();
    repaint();
}

void XIP232DeviceSetupNetworkScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
    // Released here; the next activation takes a new identity object.
    identityCopy = nullptr;
}

void XIP232DeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Bridge reports refresh the fields, but the update returns early while editing, so typed
    // values are not overwritten.
    xupdateNetworkDataFromProxy();
}

void XIP232DeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    // Skipped while editing and for non-bridges; callers that want a refresh after editing clear
    // the flag first.
    if (editing || ! xisBridge())
        return;
    auto* proxy = physicalDevice->XgetDeviceProxy();
    // Copies the 4 address bytes, or four zero bytes when the proxy reports none, so a missing
    // address shows as the all-zero address.
    auto take = [] (std::optional<XDeviceProxy::XAddress> address, juce::uint8* out)
    {
        const XDeviceProxy::XAddress zero {};
        std::memcpy (out, (address ? *address : zero).data(), 4);
    };
    take (proxy != nullptr ? proxy->XgetDeviceIPAddress() : std::nullopt, ip);
    take (proxy != nullptr ? proxy->XgetDeviceSubnetMaskAddress() : std::nullopt, mask);
    take (proxy != nullptr ? proxy->XgetDeviceGatewayAddress() : std::nullopt, gateway);
    // The port comes from the bridge's device ID through XwithDeviceID; it stays 0 when there is
    // no bridge proxy or the ID is not an XIP232DeviceID.
    port = 0;
    if (auto* bridge = Support::XgetBridgeProxy (physicalDevice))
        port = bridge->XwithDeviceID ([] (XDeviceID* identity)
        {
            auto* id = dynamic_cast<XIP232DeviceID*> (identity);
            return id != nullptr ? (juce::uint16) id->devicePort : (juce::uint16) 0;
        });
    ipEditor.setText (XUtility::XconvertIpAddressToString (ip), true);
    portEditor.setText (juce::String (port), true);
    maskEditor.setText (XUtility::XconvertIpAddressToString (mask), true);
    gatewayEditor.setText (XUtility::XconvertIpAddressToString (gateway), true);
}

void XIP232DeviceSetupNetworkScreen::xsetNetworkEditorEnableState (bool enabled)
{
    for (auto* editor : { &ipEditor, &portEditor, &maskEditor, &gatewayEditor })
        Support::XsetEditorState (*editor, enabled);
}

// The common exit from an edit session: it locks the fields, brings Modify back only when a bridge
// is shown, and hides Apply and Cancel.
void XIP232DeviceSetupNetworkScreen::xendEditing()
{
    editing = false;
    xsetNetworkEditorEnableState (false);
    if (bridgeShown)
        addAndMakeVisible (modifyButton);
    Support::XshowOnScreen (*this, applyButton, false);
    Support::XshowOnScreen (*this, cancelButton, false);
}

void XIP232DeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    if (button == &modifyButton)
    {
        // Set first, so bridge reports stop refreshing the fields while the user types.
        editing = true;
        xsetNetworkEditorEnableState (true);
        if (ipEditor.isShowing())
            ipEditor.grabKeyboardFocus();
        Support::XshowOnScreen (*this, modifyButton, false);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
    }
    else if (button == &cancelButton)
    {
        // Cleared before the refresh because xupdateNetworkDataFromProxy returns early while
        // editing; the fields then show the bridge's values again.
        editing = false;
        xupdateNetworkDataFromProxy();
        xendEditing();
    }
    else if (button == &applyButton)
        xapply();
    else
        return;
    repaint();
}

std::array<juce::uint8, 4> XIP232DeviceSetupNetworkScreen::xbridgeAddress (const juce::TextEditor& editor) const
{
    // Any editor other than IP or mask is treated as the gateway; with no proxy or no reported
    // value, the result is four zero bytes.
    auto* proxy = physicalDevice != nullptr ? physicalDevice->XgetDeviceProxy() : nullptr;
    std::optional<XDeviceProxy::XAddress> address;
    if (proxy != nullptr)
        address = &editor == &ipEditor ? proxy->XgetDeviceIPAddress()
                : &editor == &maskEditor ? proxy->XgetDeviceSubnetMaskAddress()
                : proxy->XgetDeviceGatewayAddress();
    return address ? *address : XDeviceProxy::XAddress {};
}

bool XIP232DeviceSetupNetworkScreen::xcheckAddress (juce::TextEditor& editor, juce::uint8* lastGood)
{
    juce::uint8 parsed[4];
    // On success the member takes the parsed bytes; on failure both field and member are reset to
    // what the bridge reports, not to the previously typed value.
    if (XUtility::XconvertStringToIPAddress (editor.getText(), parsed))
    {
        std::memcpy (lastGood, parsed, 4);
        return true;
    }
    Support::XshowInvalidAddressWarning();
    const auto restored = xbridgeAddress (editor);
    std::memcpy (lastGood, restored.data(), 4);
    editor.setText (XUtility::XconvertIpAddressToString (lastGood), true);
    return false;
}

bool XIP232DeviceSetupNetworkScreen::xcheckPort (bool store)
{
    juce::uint16 parsed = 0;
    // With store false (the Return key), a valid port is only checked; a bad one restores the
    // field to the last stored port.
    if (Support::XparsePort (portEditor.getText(), parsed))
    {
        if (store)
            port = parsed;
        return true;
    }
    Support::XshowInvalidAddressWarning();
    portEditor.setText (juce::String (port), true);
    return false;
}

void XIP232DeviceSetupNetworkScreen::xapply()
{
    // A device that is not a bridge goes straight to ending the edit.
    if (xisBridge())
    {
        // Addresses that parse are sent as they are: a bridge on a LAN without a router may have
        // no gateway, or one outside its segment.
        const bool valid = xcheckAddress (ipEditor, ip) && xcheckPort (true)
                        && xcheckAddress (maskEditor, mask) && xcheckAddress (gatewayEditor, gateway);
        if (valid)
        {
            // Without a bridge identity to start from nothing is sent (the failure message shows).
            if (identityCopy != nullptr)
            {
                auto& copy = *identityCopy;
                std::memcpy (copy.ip, ip, 4);
                copy.ipText = XUtility::XconvertIpAddressToString (ip);
                copy.XsetDeviceSubnetMask (mask);   // the broadcast address follows the new IP and mask
                std::memcpy (copy.gateway, gateway, 4);
                copy.devicePort = (juce::int16) port;
            }
            // On a failed send the fields are reloaded from the bridge; editing is cleared first
            // so the reload is not skipped.
            if (! Support::XsendConfiguration (physicalDevice, identityCopy.get()))
            {
                editing = false;
                xupdateNetworkDataFromProxy();
            }
        }
    }
    // Editing ends whether the fields were valid, rejected or failed to send.
    xendEditing();
}

void XIP232DeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return checks only the field typed in: an address is stored into its member at once, while
    // the port is not (store false).
    if (&editor == &portEditor)
        xcheckPort (false);
    else if (&editor == &ipEditor)
        xcheckAddress (editor, ip);
    else if (&editor == &maskEditor)
        xcheckAddress (editor, mask);
    else if (&editor == &gatewayEditor)
        xcheckAddress (editor, gateway);
}

void XIP232DeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    if (! bridgeShown)
        return;
    // A 155-high group box with four caption rows, matched by index to the editors placed in
    // resized.
    Support::XpaintGroup (g, getWidth(), groupTop, 155, XLabelText::get (bridgeNetwork::C_groupLabel));
    for (int k = 0; k < 4; ++k)
        Support::XpaintRowCaption (g, groupTop, k, XLabelText::get (bridgeNetwork::C_rowLabels[k]));
}

void XIP232DeviceSetupNetworkScreen::resized()
{
    const int w = getWidth();
    juce::TextEditor* editors[] = { &ipEditor, &portEditor, &maskEditor, &gatewayEditor };
    for (int k = 0; k < 4; ++k)
        editors[k]->setBounds (Support::XfieldBounds (w, groupTop, k));
    // Modify, Apply and Cancel go at groupTop + 120, for example 130 with groupTop 10.
    Support::XplaceButtons (w, groupTop + 120, modifyButton, applyButton, cancelButton);
}
