/*
 * Shows and edits the serial side of an RS232-over-IP bridge: its mode, its baud rate, line
 * settings packed into one byte and, in serial-to-network mode, a target IP address and port.
 * xupdateDataFromProxy loads these from the bridge's device ID into working members and snapshots
 * mode, baud rate, line byte and target IP for later use. Apply falls back to that snapshot for
 * empty combos, and a rejected target IP is restored from it. Combo item IDs are the stored value
 * plus one, so converting between selection and value adds or subtracts 1. xsetEditorEnableState
 * alone decides which groups and buttons show and where they sit, driven by the editing flag and
 * the current mode.
 */
#include "dialogs/XIP232DeviceSetupSerialScreen.h"
#include "dialogs/XIP232DeviceSetupSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XIP232DeviceProxy.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include <cstring>

namespace bridgeSerial
{
    // Text-table indices for captions, group titles, mode items and the two mode descriptions.
    constexpr int C_modifyLabel = 615, C_applyLabel = 225, C_cancelLabel = 80;
    constexpr int C_modeGroupLabel = 606, C_serialGroupLabel = 605, C_targetGroupLabel = 611;
    constexpr int C_serialRowLabels[4] = { 607, 608, 609, 610 };
    constexpr int C_targetRowLabels[2] = { 616, 612 };
    constexpr int C_modeItemLabels[2] = { 613, 614 };
    constexpr int C_networkToSerialText = 205, C_serialToNetworkText = 206;

    // Baud rates offered in the combo; each is added with ID rate + 1, for example 9600 as 9601.
    const juce::uint32 C_baudRates[] = { 600, 1200, 2400, 9600, 14400, 19200, 38400, 56000, 57600, 115200 };

    // Items whose text came back empty are left out of their combo.
    static void xaddItem (juce::ComboBox& combo, const juce::String& text, int id)
    {
        if (text.isNotEmpty())
            combo.addItem (text, id);
    }
}

using Support = XIP232DeviceSetupSupport;

// Builds the line byte from three combo IDs, each holding its field's bits plus one, with a zero
// ID (no selection) taking that field from fallback. For example, 8 bits (ID 4), 2 stop bits (ID
// 5) and Even (ID 25) give 3 + 4 + 24 = 31. With no parity selected and fallback 0x1B, the parity
// bits become 0x18. The masks 0x03, 0x04 and 0x38 do not overlap, so the sum acts as a bitwise OR.
juce::uint8 XIP232DeviceSetupSerialScreen::XlineParameterOf (int dataSizeID, int stopBitsID, int parityID, juce::uint8 fallback)
{
    const int dataSize = dataSizeID > 0 ? dataSizeID - 1 : (fallback & 0x03);
    const int stopBits = stopBitsID > 0 ? stopBitsID - 1 : (fallback & 0x04);
    const int parity = parityID > 0 ? parityID - 1 : (fallback & 0x38);
    return (juce::uint8) (dataSize + stopBits + parity);
}

XIP232DeviceSetupSerialScreen::XIP232DeviceSetupSerialScreen()
{
    // Item IDs are the stored value + 1 (the line byte's field bits for the serial combos).
    bridgeSerial::xaddItem (modeCombo, XLabelText::get (bridgeSerial::C_modeItemLabels[0]), C_modeNetworkToSerial + 1);
    bridgeSerial::xaddItem (modeCombo, XLabelText::get (bridgeSerial::C_modeItemLabels[1]), C_modeSerialToNetwork + 1);
    for (auto rate : bridgeSerial::C_baudRates)
        bridgeSerial::xaddItem (baudCombo, juce::String (rate), (int) rate + 1);
    // Data sizes 5 to 8 bits get IDs 1 to 4, which are field values 0 to 3 in the byte's low two
    // bits.
    for (int bits = 5; bits <= 8; ++bits)
        bridgeSerial::xaddItem (dataSizeCombo, juce::String (bits) + " bits", bits - 4);
    bridgeSerial::xaddItem (stopBitsCombo, "1 stop bit", 1);
    // Stop-bit IDs 1 and 5 are field values 0 and 4, the 0x04 bit.
    bridgeSerial::xaddItem (stopBitsCombo, "2 stop bit", 5);
    // Parity IDs minus one are 0, 8, 24, 40 and 56, all within the 0x38 bits.
    const std::pair<const char*, int> parities[] = { { "None", 1 }, { "Odd", 9 }, { "Even", 25 }, { "Mark", 41 }, { "Clear", 57 } };
    for (auto& p : parities)
        bridgeSerial::xaddItem (parityCombo, p.first, p.second);

    // Every combo reports changes here, but only the mode combo is acted on.
    for (auto* combo : { &modeCombo, &baudCombo, &dataSizeCombo, &stopBitsCombo, &parityCombo })
        combo->addListener (this);
    for (auto* editor : { &targetIPEditor, &targetPortEditor })
    {
        editor->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeLarge)));
        editor->addListener (this);
    }
    modifyButton.setButtonText (XLabelText::get (bridgeSerial::C_modifyLabel));
    applyButton.setButtonText (XLabelText::get (bridgeSerial::C_applyLabel));
    cancelButton.setButtonText (XLabelText::get (bridgeSerial::C_cancelLabel));
    for (auto* button : { &modifyButton, &applyButton, &cancelButton })
        button->addListener (this);
}

XIP232DeviceSetupSerialScreen::~XIP232DeviceSetupSerialScreen()
{
    for (auto* combo : { &modeCombo, &baudCombo, &dataSizeCombo, &stopBitsCombo, &parityCombo })
        combo->removeListener (this);
    for (auto* editor : { &targetIPEditor, &targetPortEditor })
        editor->removeListener (this);
}

bool XIP232DeviceSetupSerialScreen::xisBridge() const
{
    return dynamic_cast<XIP232PhysicalDevice*> (physicalDevice) != nullptr;
}

void XIP232DeviceSetupSerialScreen::XactivateScreen (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XactivateScreen (device);
    identityCopy = Support::XcopyBridgeIdentity (physicalDevice);
    editing = false;
    xupdateDataFromProxy();
    // Mode and serial controls show for any device, and the target editors only in
    // serial-to-network mode; for a non-bridge, mode keeps its earlier value because the update
    // returned early.
    const bool shown = physicalDevice != nullptr;
    modeGroupShown = serialGroupShown = shown;
    targetGroupShown = shown && mode == C_modeSerialToNetwork;
    for (auto* combo : { &modeCombo, &baudCombo, &dataSizeCombo, &stopBitsCombo, &parityCombo })
        Support::XshowOnScreen (*this, *combo, shown);
    Support::XshowOnScreen (*this, targetIPEditor, targetGroupShown);
    Support::XshowOnScreen (*this, targetPortEditor, targetGroupShown);
    Support::XshowOnScreen (*this, modifyButton, shown);
    Support::XshowOnScreen (*this, applyButton, false);
    Support::XshowOnScreen (*this, cancelButton, false);
    // For a bridge this locks the fields, sets group positions and redraws; for a non-bridge it
    // returns at once.
    xsetEditorEnableState (false);
    // The fixed height of 420 holds everything: the target group ends at 265 + 80 = 345 and the
    // buttons start at 355 + 20.
    setBounds (0, 0, getWidth(), 420);
}

void XIP232DeviceSetupSerialScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
    // Released here; the next activation takes a new identity object.
    identityCopy = nullptr;
}

void XIP232DeviceSetupSerialScreen::xupdateDataFromProxy()
{
    // Skipped while editing, so bridge reports do not overwrite the user's choices, and skipped
    // for non-bridges.
    if (editing || ! xisBridge())
        return;
    // Defaults used when there is no bridge proxy or its ID is not an XIP232DeviceID:
    // serial-to-network, 600 baud, line byte 3 (8 bits, 1 stop bit and None in the item tables),
    // the ID type's default target IP and port 0.
    mode = C_modeSerialToNetwork;
    baudRate = 600;
    lineParameter = 3;
    std::memcpy (targetIP, XIP232DeviceID::C_defaultIPAddress, 4);
    targetPort = 0;
    if (auto* proxy = Support::XgetBridgeProxy (physicalDevice))
        proxy->XwithDeviceID ([this] (XDeviceID* identity)
        {
            if (auto* id = dynamic_cast<XIP232DeviceID*> (identity))
            {
                mode = id->mode;
                baudRate = id->baudRate;
                lineParameter = id->serialParameter;
                std::memcpy (targetIP, id->targetIP, 4);
                targetPort = (juce::uint16) id->targetPort;
            }
        });
    // Snapshot of what the bridge reported, kept for Apply's empty-combo fallback and for
    // xcheckTargetIP's restore.
    bridgeMode = mode;
    bridgeBaudRate = baudRate;
    bridgeLineParameter = lineParameter;
    std::memcpy (bridgeTargetIP, targetIP, 4);

    // An ID that no item carries leaves its combo without a selection.
    modeCombo.setSelectedId (mode + 1, juce::dontSendNotification);
    // The rate is capped so that rate + 1 fits in an int; for example, 115200 selects ID 115201.
    baudCombo.setSelectedId ((int) juce::jmin<juce::uint32> (baudRate, 0x7ffffffe) + 1, juce::dontSendNotification);
    // The low two bits always map to an item, IDs 1 to 4.
    dataSizeCombo.setSelectedId ((lineParameter & 3) + 1, juce::dontSendNotification);
    // Always 1 or 5, the two stop-bit IDs.
    stopBitsCombo.setSelectedId ((lineParameter & 4) | 1, juce::dontSendNotification);
    // Parity field values 16, 32 and 48 give IDs 17, 33 and 49, which no item carries.
    parityCombo.setSelectedId ((lineParameter & 0x38) | 1, juce::dontSendNotification);
    targetIPEditor.setText (XUtility::XconvertIpAddressToString (targetIP), false);
    targetPortEditor.setText (juce::String (targetPort), false);
}

void XIP232DeviceSetupSerialScreen::xsetEditorEnableState (bool enabled)
{
    // A device that is not a bridge keeps whatever layout it had; nothing below runs.
    if (! xisBridge())
        return;
    modeGroupShown = serialGroupShown = true;
    // The target group follows the current mode, which comboBoxChanged updates during editing.
    targetGroupShown = mode == C_modeSerialToNetwork;
    Support::XshowOnScreen (*this, targetIPEditor, targetGroupShown);
    Support::XshowOnScreen (*this, targetPortEditor, targetGroupShown);

    // Outside editing, Modify shows (enabled only while the bridge is online) and Apply and Cancel
    // hide; during editing, the reverse.
    if (! editing)
    {
        addAndMakeVisible (modifyButton);
        modifyButton.setEnabled (Support::XisOnline (physicalDevice));
        Support::XshowOnScreen (*this, applyButton, false);
        Support::XshowOnScreen (*this, cancelButton, false);
    }
    else
    {
        modifyButton.setEnabled (false);
        Support::XshowOnScreen (*this, modifyButton, false);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
    }
    for (auto* combo : { &modeCombo, &baudCombo, &dataSizeCombo, &stopBitsCombo, &parityCombo })
        Support::XsetComboState (*combo, enabled);
    for (auto* editor : { &targetIPEditor, &targetPortEditor })
        Support::XsetEditorState (*editor, enabled);

    // The mode group sits at 10 (105 high) and the serial group at 125 (130 high), and the target
    // group at 265. Without the target group the buttons take its place at 265; with it they move
    // to 355 (265 + 80 + 10).
    modeTop = 10;
    serialTop = 125;
    targetTop = 265;
    buttonTop = targetGroupShown ? 355 : 265;
    resized();
    repaint();
}

void XIP232DeviceSetupSerialScreen::comboBoxChanged (juce::ComboBox* combo)
{
    // Only the mode combo changes layout; the other combos are read at Apply.
    if (combo != &modeCombo)
        return;
    const int id = modeCombo.getSelectedId();
    // ID 0 (no selection) leaves the mode as it was.
    if (id > 0)
        mode = (juce::uint8) (id - 1);
    // Reapplies the layout so the target group appears or disappears with the new mode, keeping
    // the fields enabled.
    xsetEditorEnableState (true);
}

void XIP232DeviceSetupSerialScreen::xendEditing()
{
    editing = false;
    xsetEditorEnableState (false);
}

void XIP232DeviceSetupSerialScreen::buttonClicked (juce::Button* button)
{
    if (button == &modifyButton)
    {
        // Set before the layout call so that call hides Modify and shows Apply and Cancel.
        editing = true;
        xsetEditorEnableState (true);
        if (modeCombo.isShowing())
            modeCombo.grabKeyboardFocus();
    }
    else if (button == &cancelButton)
    {
        // Cleared before the reload because xupdateDataFromProxy returns early while editing;
        // combos and fields then show the bridge's values again.
        editing = false;
        xupdateDataFromProxy();
        xendEditing();
    }
    else if (button == &applyButton)
        xapply();
    else
        return;
    repaint();
}

bool XIP232DeviceSetupSerialScreen::xcheckTargetIP()
{
    juce::uint8 parsed[4];
    // A bad text restores the target IP from the bridge snapshot, not from the last typed value.
    if (XUtility::XconvertStringToIPAddress (targetIPEditor.getText(), parsed))
    {
        std::memcpy (targetIP, parsed, 4);
        return true;
    }
    Support::XshowInvalidAddressWarning();
    std::memcpy (targetIP, bridgeTargetIP, 4);
    targetIPEditor.setText (XUtility::XconvertIpAddressToString (targetIP), false);
    return false;
}

bool XIP232DeviceSetupSerialScreen::xcheckTargetPort (bool store, bool notify)
{
    juce::uint16 parsed = 0;
    // With store false the port is only validated; on failure the field is reset to the current
    // targetPort, and notify is passed on to setText.
    if (Support::XparsePort (targetPortEditor.getText(), parsed))
    {
        if (store)
            targetPort = parsed;
        return true;
    }
    Support::XshowInvalidAddressWarning();
    targetPortEditor.setText (juce::String (targetPort), notify);
    return false;
}

void XIP232DeviceSetupSerialScreen::xapply()
{
    if (xisBridge())
    {
        // A combo without a selection (a value the lists lack) keeps what the bridge reported.
        const int modeID = modeCombo.getSelectedId();
        mode = modeID > 0 ? (juce::uint8) (modeID - 1) : bridgeMode;
        const int baudID = baudCombo.getSelectedId();
        // For example, ID 115201 gives 115200 baud.
        baudRate = baudID > 0 ? (juce::uint32) (baudID - 1) : bridgeBaudRate;
        // The line byte is taken from the three serial combos, falling back field by field to the
        // bridge's byte.
        lineParameter = XlineParameterOf (dataSizeCombo.getSelectedId(), stopBitsCombo.getSelectedId(),
                                          parityCombo.getSelectedId(), bridgeLineParameter);
        bool valid = true;
        // Target IP and port are checked only in serial-to-network mode, and a failed IP check
        // skips the port check; in the other mode both are sent as zeros.
        if (mode == C_modeSerialToNetwork)
            valid = xcheckTargetIP() && xcheckTargetPort (true, false);
        else
        {
            std::memset (targetIP, 0, 4);
            targetPort = 0;
        }
        if (valid)
        {
            // Without a bridge identity to start from nothing is sent (the failure message shows).
            if (identityCopy != nullptr)
            {
                auto& copy = *identityCopy;
                copy.mode = mode;
                copy.baudRate = baudRate;
                copy.serialParameter = lineParameter;
                std::memcpy (copy.targetIP, targetIP, 4);
                copy.targetIPText = XUtility::XconvertIpAddressToString (targetIP);
                copy.targetPort = (juce::int16) targetPort;
            }
            // On a failed send the working values are reloaded from the bridge; editing is cleared
            // first so the reload runs.
            if (! Support::XsendConfiguration (physicalDevice, identityCopy.get()))
            {
                editing = false;
                xupdateDataFromProxy();
            }
        }
    }
    // Editing ends in every case, including after rejected target input.
    xendEditing();
}

void XIP232DeviceSetupSerialScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return checks only the field typed in: the target IP is stored on success, while the port is
    // only validated.
    if (&editor == &targetIPEditor)
        xcheckTargetIP();
    else if (&editor == &targetPortEditor)
        xcheckTargetPort (false, true);
}

void XIP232DeviceSetupSerialScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    if (modeGroupShown)
    {
        Support::XpaintGroup (g, w, modeTop, 105, XLabelText::get (bridgeSerial::C_modeGroupLabel));
        // The mode row reuses the group title as its caption.
        Support::XpaintRowCaption (g, modeTop, 0, XLabelText::get (bridgeSerial::C_modeGroupLabel));
        // A description is drawn only for the two known modes; any other value leaves the area
        // empty.
        const int text = mode == C_modeNetworkToSerial ? bridgeSerial::C_networkToSerialText
                       : mode == C_modeSerialToNetwork ? bridgeSerial::C_serialToNetworkText : -1;
        if (text >= 0)
            g.drawFittedText (XLiteral::get (text), 195, modeTop + 45, w - 265, 60, juce::Justification::centredLeft, 4);
    }
    if (serialGroupShown)
    {
        Support::XpaintGroup (g, w, serialTop, 130, XLabelText::get (bridgeSerial::C_serialGroupLabel));
        for (int k = 0; k < 4; ++k)
            Support::XpaintRowCaption (g, serialTop, k, XLabelText::get (bridgeSerial::C_serialRowLabels[k]));
    }
    if (targetGroupShown)
    {
        Support::XpaintGroup (g, w, targetTop, 80, XLabelText::get (bridgeSerial::C_targetGroupLabel));
        for (int k = 0; k < 2; ++k)
            Support::XpaintRowCaption (g, targetTop, k, XLabelText::get (bridgeSerial::C_targetRowLabels[k]));
    }
}

void XIP232DeviceSetupSerialScreen::resized()
{
    const int w = getWidth();
    // Only shown groups are laid out; hidden controls keep their last bounds.
    if (modeGroupShown)
        modeCombo.setBounds (Support::XfieldBounds (w, modeTop, 0));
    if (serialGroupShown)
    {
        juce::ComboBox* combos[] = { &baudCombo, &dataSizeCombo, &stopBitsCombo, &parityCombo };
        for (int k = 0; k < 4; ++k)
            combos[k]->setBounds (Support::XfieldBounds (w, serialTop, k));
    }
    if (targetGroupShown)
    {
        targetIPEditor.setBounds (Support::XfieldBounds (w, targetTop, 0));
        targetPortEditor.setBounds (Support::XfieldBounds (w, targetTop, 1));
    }
    // The buttons go 20 below buttonTop, for example at 285 without the target group and at 375
    // with it.
    Support::XplaceButtons (w, buttonTop + 20, modifyButton, applyButton, cancelButton);
}
