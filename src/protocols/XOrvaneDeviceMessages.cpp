/*
 * Routes messages from newer-family devices to listeners and opens their update connections.
 * XhandleMessage validates the command word, then passes value updates to the listeners and the
 * value reports, and scans keep-alives from the control connection for an update port and a
 * status. XhandleDeviceInfoReply parses a device information answer into an XOrvaneDeviceID.
 * Announced ports go through XOrvaneAnnouncedPorts first, and XOrvaneExchanger opens the update
 * connection. Every collaborator is held by reference, so each must outlive this object.
 */
#include "protocols/XOrvaneDeviceMessages.h"
#include "protocols/XOrvaneText.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XOrvaneDeviceID.h"
#include <cstring>

using namespace XOrvaneText;

XOrvaneDeviceMessages::XOrvaneDeviceMessages (const XOrvaneOwnMessages& own, XSharedListenerList<XOrvaneDeviceServiceListener>& device,
                                              XOrvaneExchanger& e, const XOrvaneValueReports& v, XOrvaneAnnouncedPorts& ports)
    : ownMessages (own), deviceListeners (device), exchanger (e), values (v), announcedPorts (ports)
{
}

void XOrvaneDeviceMessages::XhandleMessage (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl)
{
    // size never exceeds the block, so parsing stays inside it.
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<const juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    if (command == VelmarOrvaneCommandNone)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XorvaneMessageHandler: Invalid command. Skipping message");
        return;
    }
    // The message class is chosen per command, so numeric and string updates each parse their own
    // way; listeners get XDeviceCheckDSPAllowUpdate before the values are delivered, and an
    // unparsable update is dropped without a log.
    if (command == VelmarOrvaneCommandUpdate || command == VelmarOrvaneCommandUpdateStr)
    {
        auto m = XOrvaneMessage::XcreateMessageForCommand (command);
        if (! m->XinterpretMessageBuffer (data, size))
            return;
        deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XDeviceCheckDSPAllowUpdate (deviceID); });
        values.XdeliverValues (deviceID, *m);
        return;
    }
    if (command == VelmarOrvaneCommandKeepAlive)
    {
        // Keep-alives on other connections are ignored.
        if (! fromControl)
            return;
        XOrvaneNumericMessage m;
        if (! m.XinterpretMessageBuffer (data, size))
            return;
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::int64 updatePort = 0;
        // Segments are handled in order, so an update port is used only if its segment comes
        // before the status segment; otherwise updatePort is still 0, the port check is skipped
        // and the connection is opened with port 0.
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_SYS_UPDATE_PORT)
                updatePort = bytesToNumber (v, vl);
            else if (id == XTARGET_SYS_STATUS)
            {
                // A status value with bit 0x20 set opens no connection for that segment.
                if (v != nullptr && vl > 0 && (bytesToNumber (v, vl) & 0x20) != 0)
                    continue;
                // A rejected port ends handling of the whole message; Xcheck logs it once per
                // device.
                if (updatePort != 0 && ! announcedPorts.Xcheck (deviceID, updatePort, "XOrvaneService->XorvaneMessageHandler"))
                    return;
                juce::String address (ip);
                exchanger.XopenUpdateConnection (deviceID, address, (int) updatePort);
            }
        }
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XorvaneMessageHandler: Error Invalid message command detected. Command:" + juce::String ((int) command));
}

// Collects a device information answer segment by segment and skips empty values. The first source
// MAC must pass XcheckSourceMac and the first destination MAC must address this runtime; either
// failure stops parsing and the reply is dropped. The reply is used only if it was addressed,
// yielded a device ID and named an IP and both ports, all non-zero.
void XOrvaneDeviceMessages::XhandleDeviceInfoReply (XOrvaneMessage& reply)
{
    XOrvaneDeviceID identity;
    juce::uint64 deviceID = 0;
    juce::int64 controlPort = 0, updatePort = 0;
    juce::String ip;
    bool sourceChecked = false, destinationChecked = false, addressed = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (reply.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        const juce::String text = bytesToText (v, vl);
        if (id == XTARGET_INT_SRC_MAC)
        {
            if (! sourceChecked)
            {
                sourceChecked = true;
                if (! ownMessages.XcheckSourceMac (v, vl, deviceID))
                    break;
            }
            continue;
        }
        if (id == XTARGET_INT_DEST_MAC)
        {
            if (! destinationChecked)
            {
                destinationChecked = true;
                if (! ownMessages.XaddressesRuntime (v, vl))
                    break;
                addressed = true;
            }
            continue;
        }
        juce::uint8 bytes[6];
        switch (id)
        {
            case XTARGET_SYS_IP:
                ip = text;
                if (XUtility::XconvertStringToIPAddress (text, bytes))
                {
                    std::memcpy (identity.ip, bytes, 4);
                    identity.ipText = XUtility::XconvertIpAddressToString (identity.ip);
                    identity.XsetDeviceSubnetMask (identity.subnetMask);
                }
                break;
            case XTARGET_SYS_GATEWAY: if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.gateway, bytes, 4); break;
            case XTARGET_SYS_SUBNET:  if (XUtility::XconvertStringToIPAddress (text, bytes)) identity.XsetDeviceSubnetMask (bytes); break;
            case XTARGET_SYS_DHCP:    identity.dhcp = isFlagOn (v, vl) ? 1 : 0; break;
            case XTARGET_SYS_CTRL_PORT:
                controlPort = bytesToNumber (v, vl);
                // A zero port leaves the identity's port as it was and also fails the completeness
                // check below.
                if (controlPort != 0)
                    identity.controlPort = (juce::uint32) controlPort;
                break;
            case XTARGET_SYS_UPDATE_PORT:
                updatePort = bytesToNumber (v, vl);
                if (updatePort != 0)
                    identity.updatePort = (juce::uint32) updatePort;
                break;
            case XTARGET_SYS_MAC:
                if (XUtility::XconvertStringToMacAddress (text, bytes))
                {
                    std::memcpy (identity.mac, bytes, 6);
                    // A /Sys/Mac segment sets deviceID from that MAC, replacing any earlier value.
                    deviceID = identity.deviceID = macToDeviceID (bytes);
                }
                break;
            case XTARGET_SYS_VERSION:     identity.version = text; break;
            case XTARGET_SYS_DANTE1_MAC:  if (XUtility::XconvertStringToMacAddress (text, bytes)) std::memcpy (identity.dante1Mac, bytes, 6); break;
            case XTARGET_SYS_DANTE2_MAC:  if (XUtility::XconvertStringToMacAddress (text, bytes)) std::memcpy (identity.dante2Mac, bytes, 6); break;
            case XTARGET_SYS_TIME_ZONE:   identity.timeZone = text; break;
            case XTARGET_SYS_NTP_ENABLE:  identity.ntp = isFlagOn (v, vl); break;
            case XTARGET_SYS_DNS_IP:      if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.dnsServer, bytes, 4); break;
            case XTARGET_DEV_MODEL:       identity.modelName = text; break;
            case XTARGET_DEV_NAME:        identity.name = text; break;
            case XTARGET_DEV_PASSWORD:    identity.devicePassword = text; break;
            case XTARGET_DEV_SAMPLING_RATE: identity.samplingRate = (juce::int32) bytesToNumber (v, vl); break;
            case XTARGET_DEV_CARD_ID_DANTE: identity.danteCardType = (juce::int32) bytesToNumber (v, vl); break;
            case XTARGET_DEV_MAIN_BOARD_VERSION: identity.mainVersion = text; break;
            default:
                // Card targets are numbered from 1 in the target table, so CARD_ID_1 + 2 writes
                // slotCards[2]; ids past C_numCardSlots fall through unused.
                if (id >= XTARGET_DEV_CARD_ID_1 && id < XTARGET_DEV_CARD_ID_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.slotCards[id - XTARGET_DEV_CARD_ID_1] = (juce::int32) bytesToNumber (v, vl);
                else if (id >= XTARGET_DEV_CARD_VERSION_1 && id < XTARGET_DEV_CARD_VERSION_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.cardVersions[id - XTARGET_DEV_CARD_VERSION_1] = text;
                break;
        }
    }
    if (! addressed || deviceID == 0 || controlPort == 0 || updatePort == 0 || ip.isEmpty())
        return;
    for (auto port : { controlPort, updatePort })
        if (! announcedPorts.Xcheck (deviceID, port, "XOrvaneService->xhandleDeviceInfoReplyMessage"))
            return;
    // Listeners learn of the device before its update connection is opened.
    deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XDeviceInfoReceived (deviceID, &identity, true); });
    exchanger.XopenUpdateConnection (deviceID, ip, (int) updatePort);
}
