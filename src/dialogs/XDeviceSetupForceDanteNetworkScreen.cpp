/*
 * Runs the Dante network tab. On activation it shows the first Dante interface's address, mask,
 * gateway and DHCP state from the device, with the controls locked. "Change" unlocks them and sets
 * editing, which stops device updates from overwriting what the user types. "Cancel" reloads from
 * the device and relocks. "Apply" asks for confirmation, then parses the three addresses and sends
 * them to an XKalimbrePhysicalDevice, disconnecting it on success. Either answer ends in
 * xendEditing, which relocks and swaps Apply and Cancel back for Change.
 */
#include "dialogs/XDeviceSetupForceDanteNetworkScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "foundation/XUtility.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

// Four zero bytes passed as the last three address arguments of XsetDeviceDanteEthernet.
const juce::uint8 XDeviceSetupForceDanteNetworkScreen::C_emptyIP[4] = { 0, 0, 0, 0 };

namespace forcedante
{
    // Indices into the label and literal text tables. The four caption rows label the ip, mask,
    // gateway and DHCP rows, in that order.
    constexpr int C_changeRow = 228, C_applyRow = 225, C_cancelRow = 80, C_okRow = 79;
    constexpr int C_groupTitleRow = 187, C_noticeRow = 654, C_interfaceRow = 168;
    constexpr int C_captionRows[4] = { 22, 231, 232, 233 };
    constexpr int C_selectTitleRow = 85, C_warningTitleRow = 341, C_infoTitleRow = 83;
    constexpr int C_settingIPMessage = 108, C_proceedMessage = 36, C_badAddressMessage = 53;
    constexpr int C_successMessage = 231, C_failureMessage = 55;
    // The group starts below the red notice, which spans 20 to 70. The height is 80 for the
    // group's top, plus 180 for its frame, plus 10 spare.
    constexpr int C_activatedGroupTop = 80;
    constexpr int C_activatedHeight = 270;

    static void xwarn (const juce::String& message)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow), message,
                                                         XLabelText::get (C_okRow), XLabelText::get (C_cancelRow));
    }

    static void xcopy (juce::uint8* target, const std::optional<XDeviceProxy::XAddress>& source)
    {
        // A missing address writes zeros into all four bytes.
        for (int i = 0; i < 4; ++i)
            target[i] = source.has_value() ? (*source)[(size_t) i] : 0;
    }
}

XDeviceSetupForceDanteNetworkScreen::XDeviceSetupForceDanteNetworkScreen()
{
    // The three editors, the DHCP box and the three buttons all report to this screen; the
    // destructor deregisters the same seven.
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        editor->setPasswordCharacter (0);
        editor->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor->addListener (this);
    }
    dhcpBox.addListener (this);
    changeButton.setButtonText (XLabelText::get (forcedante::C_changeRow));
    applyButton.setButtonText (XLabelText::get (forcedante::C_applyRow));
    cancelButton.setButtonText (XLabelText::get (forcedante::C_cancelRow));
    for (auto* button : { &changeButton, &applyButton, &cancelButton })
        button->addListener (this);
}

XDeviceSetupForceDanteNetworkScreen::~XDeviceSetupForceDanteNetworkScreen()
{
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
        editor->removeListener (this);
    for (juce::Button* button : { (juce::Button*) &dhcpBox, (juce::Button*) &changeButton, (juce::Button*) &applyButton,
                                  (juce::Button*) &cancelButton })
        button->removeListener (this);
}

void XDeviceSetupForceDanteNetworkScreen::XactivateScreen (XPhysicalDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XDeviceSetupScreen::XactivateScreen (device);
    // With no device the screen keeps its empty state and shows only the notice.
    if (physicalDevice == nullptr)
        return;
    devicePresent = true;
    xupdateNetworkDataFromProxy();
    for (juce::Component* c : { (juce::Component*) &ipEditor, (juce::Component*) &maskEditor, (juce::Component*) &gatewayEditor,
                                (juce::Component*) &dhcpBox })
        addAndMakeVisible (c);
    xsetNetworkEditorEnableState (false);
    groupTop = forcedante::C_activatedGroupTop;

    // Change is enabled only when online, and the proxy's status overrides the device's. Apply and
    // Cancel are removed in case an earlier edit left them showing.
    bool online = physicalDevice->XgetOnlineStatus();
    if (auto* proxy = physicalDevice->XgetDeviceProxy())
        online = proxy->XgetProxyOnlineStatus();
    addAndMakeVisible (changeButton);
    changeButton.setEnabled (online);
    removeChildComponent (&applyButton);
    removeChildComponent (&cancelButton);
    setBounds (0, 0, getWidth(), forcedante::C_activatedHeight);
    resized();
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::XdeActivateScreen()
{
    // Clearing editing lets the next activation load fresh values instead of keeping a
    // half-finished edit.
    editing = false;
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupForceDanteNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
}

void XDeviceSetupForceDanteNetworkScreen::XdanteDeviceDetailUpdatedHandler()
{
    xupdateNetworkDataFromProxy();
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::xupdateNetworkDataFromProxy()
{
    // Skipped while editing so device reports never overwrite the user's typing. All values come
    // from interface 0.
    if (editing || physicalDevice == nullptr)
        return;
    forcedante::xcopy (ip, physicalDevice->XgetDanteDeviceIp (0));
    forcedante::xcopy (mask, physicalDevice->XgetDanteDeviceSubnetMask (0));
    forcedante::xcopy (gateway, physicalDevice->XgetDanteDeviceGateway (0));
    ipEditor.setText (XUtility::XconvertIpAddressToString (ip), true);
    maskEditor.setText (XUtility::XconvertIpAddressToString (mask), true);
    gatewayEditor.setText (XUtility::XconvertIpAddressToString (gateway), true);
    dhcp = physicalDevice->XgetDanteDeviceDHCP (0);
    dhcpBox.setToggleState (dhcp, juce::dontSendNotification);
}

void XDeviceSetupForceDanteNetworkScreen::xsetNetworkEditorEnableState (bool open)
{
    // The DHCP box follows open directly, but the editors open only when DHCP is also off. Ticking
    // DHCP while editing disables and greys out the three address editors.
    dhcpBox.setEnabled (open);
    const bool editorsOpen = open && ! dhcp;
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
    {
        editor->setEnabled (editorsOpen);
        editor->setColour (juce::TextEditor::backgroundColourId,
                           editorsOpen ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }
}

juce::TextEditor& XDeviceSetupForceDanteNetworkScreen::xeditorOf (int field)
{
    // Any field value other than C_ip or C_mask selects the gateway, here and in xaddressOf.
    return field == C_ip ? ipEditor : (field == C_mask ? maskEditor : gatewayEditor);
}

juce::uint8* XDeviceSetupForceDanteNetworkScreen::xaddressOf (int field)
{
    return field == C_ip ? ip : (field == C_mask ? mask : gateway);
}

void XDeviceSetupForceDanteNetworkScreen::xrestoreField (int field)
{
    // Reverts one field, both its bytes and its text, to what the device reports.
    if (physicalDevice == nullptr)
        return;
    const auto reported = field == C_ip ? physicalDevice->XgetDanteDeviceIp (0)
                        : (field == C_mask ? physicalDevice->XgetDanteDeviceSubnetMask (0) : physicalDevice->XgetDanteDeviceGateway (0));
    forcedante::xcopy (xaddressOf (field), reported);
    xeditorOf (field).setText (XUtility::XconvertIpAddressToString (xaddressOf (field)), true);
}

bool XDeviceSetupForceDanteNetworkScreen::xparseField (int field)
{
    juce::uint8 parsed[4] = {};
    // On success only that field's address bytes change. On failure the user is warned and the
    // field reverts to the device's value, discarding what was typed.
    if (XUtility::XconvertStringToIPAddress (xeditorOf (field).getText().trim(), parsed))
    {
        std::memcpy (xaddressOf (field), parsed, 4);
        return true;
    }
    forcedante::xwarn (XLiteral::get (forcedante::C_badAddressMessage));
    xrestoreField (field);
    return false;
}

void XDeviceSetupForceDanteNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return parses only the editor it came from, so a bad value is caught before Apply.
    for (int field : { C_ip, C_mask, C_gateway })
        if (&editor == &xeditorOf (field))
            xparseField (field);
}

// Values are not reloaded, so after Apply the accepted bytes stay on screen until the next update
// from the device.
void XDeviceSetupForceDanteNetworkScreen::xendEditing()
{
    editing = false;
    xsetNetworkEditorEnableState (false);
    addAndMakeVisible (changeButton);
    removeChildComponent (&applyButton);
    removeChildComponent (&cancelButton);
}

void XDeviceSetupForceDanteNetworkScreen::buttonClicked (juce::Button* button)
{
    if (button == &dhcpBox)
    {
        dhcp = dhcpBox.getToggleState();
        // Reopening with true reapplies the rule that the editors stay closed while DHCP is
        // ticked.
        xsetNetworkEditorEnableState (true);
    }
    else if (button == &changeButton)
    {
        // editing is set before unlocking, so updates that arrive during the edit are ignored.
        editing = true;
        xsetNetworkEditorEnableState (true);
        ipEditor.grabKeyboardFocus();
        removeChildComponent (&changeButton);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
    }
    else if (button == &cancelButton)
    {
        // editing must be cleared before the reload, or xupdateNetworkDataFromProxy would return
        // without restoring the device's values.
        editing = false;
        xupdateNetworkDataFromProxy();
        xendEditing();
    }
    else if (button == &applyButton)
    {
        if (physicalDevice == nullptr)
            return;
        // The question is answered asynchronously. The SafePointer and the captured device drop
        // the answer if the screen is gone or now shows another device.
        juce::Component::SafePointer<XDeviceSetupForceDanteNetworkScreen> safeThis (this);
        auto* device = physicalDevice;
        XUserPrompt::XgetInstance().XaskOkCancel (
            XUserPrompt::XICON_QUESTION, XLabelText::get (forcedante::C_selectTitleRow),
            XLiteral::get (forcedante::C_settingIPMessage) + physicalDevice->XgetDanteDeviceName() + XLiteral::get (forcedante::C_proceedMessage),
            XLabelText::get (forcedante::C_okRow), XLabelText::get (forcedante::C_cancelRow),
            [safeThis, device] (bool ok)
            {
                // The answer only counts for the device the question was about.
                if (safeThis == nullptr || safeThis->physicalDevice == nullptr || safeThis->physicalDevice != device)
                    return;
                if (ok)
                    safeThis->xapply();
                else
                    safeThis->xendEditing();
                safeThis->repaint();
            });
    }
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::xapply()
{
    // Fields are parsed in the order ip, mask, gateway. The first failure ends the edit and sends
    // nothing, though fields parsed before it keep their new bytes.
    for (int field : { C_ip, C_mask, C_gateway })
        if (! xparseField (field))
        {
            xendEditing();
            return;
        }
    dhcp = dhcpBox.getToggleState();

    // Only an XKalimbrePhysicalDevice takes the settings; any other device just ends the edit with
    // no message.
    if (auto* device = dynamic_cast<XKalimbrePhysicalDevice*> (physicalDevice))
    {
        auto& prompt = XUserPrompt::XgetInstance();
        // On success the device is cleaned up and disconnected after the message; on failure it
        // stays connected.
        if (device->XsetDeviceDanteEthernet (ip, mask, gateway, dhcp, C_emptyIP, C_emptyIP, C_emptyIP, true))
        {
            prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (forcedante::C_infoTitleRow),
                                 XLiteral::get (forcedante::C_successMessage));
            device->XcleanupAndDisconnectDevice();
        }
        else
        {
            prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (forcedante::C_infoTitleRow),
                                 XLiteral::get (forcedante::C_failureMessage));
        }
    }
    xendEditing();
}

void XDeviceSetupForceDanteNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int t = groupTop;
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    // The red notice is always drawn. The group frame, its title, the interface caption and the
    // four row captions appear only once a device has been activated.
    if (devicePresent)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) t, (float) (w - 100), 180.0f, 5.0f, 1.0f);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.drawText (XLabelText::get (forcedante::C_groupTitleRow), 55, t + 2, 400, 15, juce::Justification::centredLeft, true);
    }

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (juce::Colours::red);
    g.drawFittedText (XLabelText::get (forcedante::C_noticeRow), 50, 20, w - 100, 50, juce::Justification::centred, 10);

    if (devicePresent)
    {
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        // Values come from interface index 0, which is captioned here as 1.
        g.drawText (XLabelText::get (forcedante::C_interfaceRow) + "1", 195, t + 20, (w - 265) / 2 - 5, 20,
                    juce::Justification::centred, true);
        for (int i = 0; i < 4; ++i)
            g.drawText (XLabelText::get (forcedante::C_captionRows[i]), 75, t + 45 + 25 * i, 120, 20,
                        juce::Justification::centredLeft, true);
    }
}

void XDeviceSetupForceDanteNetworkScreen::resized()
{
    // Nothing is laid out before activation. Fields take half the space between x 195 and 70
    // pixels from the right edge, less 5: for width 600, (600 − 265) / 2 − 5 = 162. Change is
    // centred, and Apply and Cancel sit symmetrically either side of the centre, all inside the
    // 180-high frame.
    if (! devicePresent)
        return;
    const int w = getWidth();
    const int t = groupTop;
    const int fieldWidth = (w - 265) / 2 - 5;
    juce::Component* rows[] = { &ipEditor, &maskEditor, &gatewayEditor, &dhcpBox };
    for (int i = 0; i < 4; ++i)
        rows[i]->setBounds (195, t + 45 + 25 * i, fieldWidth, 20);
    changeButton.setBounds ((w - 150) / 2, t + 145, 150, 25);
    applyButton.setBounds (w / 2 - 130, t + 145, 80, 25);
    cancelButton.setBounds (w / 2 + 50, t + 145, 80, 25);
}
