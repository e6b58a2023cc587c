/*
 * Handles messages arriving from newer-family devices and the answers to device information
 * requests. Update messages reach the value reports after the device listeners are told.
 * Keep-alives from a control connection may open the update connection at the announced port,
 * unless the device is ignored or an information answer is awaited for that device and address. An
 * information answer is parsed into a device identity and checked against its source MAC, the
 * address asked, addresses heard elsewhere and the announced ports. Only then is it reported to
 * listeners and followed by an update connection. The awaiting set, guarded by its own lock and
 * capped in size, links the two paths.
 */
#include "protocols/orvane/XOrvaneDeviceMessages.h"
#include "protocols/orvane/XOrvaneText.h"
#include "protocols/orvane/XOrvanePeerText.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XOrvaneDeviceID.h"
#include <cstring>

using namespace XOrvaneText;

XOrvaneDeviceMessages::XOrvaneDeviceMessages (const XOrvaneOwnMessages& own, XSharedListenerList<XOrvaneDeviceServiceListener>& device,
                                              XOrvaneExchanger& e, const XOrvaneValueReports& v, XOrvaneAnnouncedPorts& ports,
                                              const XHeardAddresses& heard)
    : ownMessages (own), deviceListeners (device), exchanger (e), values (v), announcedPorts (ports), heardAddresses (heard)
{
}

namespace
{
    // Renders the low 48 bits of an ID as a MAC, most significant byte first: ID 0x0A0B0C0D0E0F
    // gives bytes 0A 0B 0C 0D 0E 0F, and any higher bits are dropped.
    juce::String macText (juce::uint64 deviceID)
    {
        juce::uint8 mac[6];
        for (int i = 0; i < 6; ++i)
            mac[i] = (juce::uint8) (deviceID >> (8 * (5 - i)));
        return XUtility::XconvertMacAddressToString (mac);
    }

    // Prefix shared by the log lines and the text length checks of information answers.
    const char* const C_infoReply = "XOrvaneService->xhandleDeviceInfoReplyMessage";
}

void XOrvaneDeviceMessages::XhandleMessage (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl)
{
    // The size is clamped to the block, so a larger claimed size never reads past the data.
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<const juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    if (command == VelmarOrvaneCommandNone)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XorvaneMessageHandler: Invalid command. Skipping message");
        return;
    }
    // Update messages are first announced to the device listeners for this ID, in reverse order,
    // and their values are delivered after that; a buffer that does not parse is dropped silently.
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
        // Keep-alives from any other connection are ignored.
        if (! fromControl)
            return;
        XOrvaneNumericMessage m;
        if (! m.XinterpretMessageBuffer (data, size))
            return;
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::int64 updatePort = 0;
        // Segments are read in order, so the update port must come before the status segment to be
        // used: a status that comes first sees updatePort 0 and is skipped.
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_SYS_UPDATE_PORT)
                updatePort = bytesToNumber (v, vl);
            else if (id == XTARGET_SYS_STATUS)
            {
                // A status value with bit 0x20 set opens no connection.
                if (v != nullptr && vl > 0 && (bytesToNumber (v, vl) & 0x20) != 0)
                    continue;
                // No port announced (yet): nothing to connect to.
                if (updatePort == 0)
                    continue;
                // A port the announced-port check refuses ends handling of the whole message.
                if (! announcedPorts.Xcheck (deviceID, updatePort, "XOrvaneService->XorvaneMessageHandler"))
                    return;
                // While an information answer is awaited for this device at this ip, that answer's
                // handling decides on the update connection, so the keep-alive leaves it alone.
                if (announcedPorts.XisIgnored (deviceID) || xisAwaiting (deviceID, ip))
                    return;
                juce::String address (ip);
                exchanger.XopenUpdateConnection (deviceID, address, (int) updatePort);
            }
        }
        return;
    }
    // Any other valid command is logged with its number and ignored.
    XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XorvaneMessageHandler: Error Invalid message command detected. Command:" + juce::String ((int) command));
}

// Reads all segments into an identity and decides the outcome. It clears the awaiting mark for the
// asked address, and only a reported answer reaches listeners and opens the update connection at
// the announced port.
XOrvaneDeviceMessages::XInfoOutcome XOrvaneDeviceMessages::XhandleDeviceInfoReply (XOrvaneMessage& reply, const XOrvaneDeviceAddress* askedAt)
{
    XOrvaneDeviceID identity;
    juce::uint64 deviceID = 0, sourceID = 0, macID = 0;
    XOrvanePeerText texts (C_infoReply);
    juce::int64 controlPort = 0, updatePort = 0;
    juce::String ip;
    bool sourceChecked = false, destinationChecked = false, addressed = false, controlPortSeen = false, updatePortSeen = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (reply.XinterpretNextSegment (t, tl, v, vl))
    {
        // Segments without a value are skipped entirely, so an empty port never counts as seen.
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        if (id == XTARGET_INT_SRC_MAC)
        {
            // Only the first source MAC is checked; a failing check stops reading, leaving the
            // outcome to what was read before it.
            if (! sourceChecked)
            {
                sourceChecked = true;
                if (! ownMessages.XcheckSourceMac (v, vl, deviceID))
                    break;
                // deviceID starts from the source MAC and is replaced by /Sys/Mac when that
                // segment arrives; xcheckAnswer compares the two.
                sourceID = deviceID;
            }
            continue;
        }
        if (id == XTARGET_INT_DEST_MAC)
        {
            if (! destinationChecked)
            {
                destinationChecked = true;
                // A destination MAC that does not address the runtime stops reading; addressed
                // then stays false and the answer is incomplete.
                if (! ownMessages.XaddressesRuntime (v, vl))
                    break;
                addressed = true;
            }
            continue;
        }
        // Values failing the text length check are skipped before anything is stored from them.
        if (! texts.XisShortEnough (t, tl, v, vl))
            continue;
        const juce::String text = bytesToText (v, vl);
        juce::uint8 bytes[6];
        switch (id)
        {
            case XTARGET_SYS_IP:
                ip = text;
                if (XUtility::XconvertStringToIPAddress (text, bytes))
                {
                    std::memcpy (identity.ip, bytes, 4);
                    identity.ipText = XUtility::XconvertIpAddressToString (identity.ip);
                    // Re-applies the identity's current mask after its ip changes.
                    identity.XsetDeviceSubnetMask (identity.subnetMask);
                }
                break;
            case XTARGET_SYS_GATEWAY: if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.gateway, bytes, 4); break;
            case XTARGET_SYS_SUBNET:  if (XUtility::XconvertStringToIPAddress (text, bytes)) identity.XsetDeviceSubnetMask (bytes); break;
            case XTARGET_SYS_DHCP:    identity.dhcp = isFlagOn (v, vl) ? 1 : 0; break;
            case XTARGET_SYS_CTRL_PORT:
                controlPort = bytesToNumber (v, vl);
                controlPortSeen = true;
                // A port of 0 is marked seen but is not stored in the identity.
                if (controlPort != 0)
                    identity.controlPort = (juce::uint32) controlPort;
                break;
            case XTARGET_SYS_UPDATE_PORT:
                updatePort = bytesToNumber (v, vl);
                updatePortSeen = true;
                if (updatePort != 0)
                    identity.updatePort = (juce::uint32) updatePort;
                break;
            case XTARGET_SYS_MAC:
                if (XUtility::XconvertStringToMacAddress (text, bytes))
                {
                    std::memcpy (identity.mac, bytes, 6);
                    deviceID = macID = identity.deviceID = macToDeviceID (bytes);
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
                // Card IDs and card versions map to slots by their offset from the first target:
                // the third card ID target goes to slotCards[2]; ids beyond the slot count are
                // ignored.
                if (id >= XTARGET_DEV_CARD_ID_1 && id < XTARGET_DEV_CARD_ID_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.slotCards[id - XTARGET_DEV_CARD_ID_1] = (juce::int32) bytesToNumber (v, vl);
                else if (id >= XTARGET_DEV_CARD_VERSION_1 && id < XTARGET_DEV_CARD_VERSION_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.cardVersions[id - XTARGET_DEV_CARD_VERSION_1] = text;
                break;
        }
    }
    // An announced port of 0 is checked (and refused) like any other; only a missing one leaves
    // the answer incomplete.
    const auto outcome = ! addressed || deviceID == 0 || ! controlPortSeen || ! updatePortSeen || ip.isEmpty()
                             ? XInfoOutcome::incomplete
                             : xcheckAnswer (deviceID, sourceID, macID, controlPort, updatePort, ip, askedAt);
    // Only a refused answer keeps the keep-alives of the asked address from opening an update
    // connection; an incomplete one leaves that to them.
    if (askedAt != nullptr && (outcome == XInfoOutcome::reported || outcome == XInfoOutcome::incomplete))
        xsetAwaiting (askedAt->deviceID, askedAt->ip, false);
    // Contradicted and refused answers return here, before any listener hears of them.
    if (outcome != XInfoOutcome::reported)
        return outcome;
    // Listeners receive a pointer to the identity, which is local to this method.
    deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XDeviceInfoReceived (deviceID, &identity, true); });
    exchanger.XopenUpdateConnection (deviceID, ip, (int) updatePort);
    return XInfoOutcome::reported;
}

// Checks run in order: the source against /Sys/Mac, the answer against the asked address,
// addresses heard elsewhere, then both ports. The first mismatch decides the outcome, and passing
// all of them clears the device's ignored mark.
XOrvaneDeviceMessages::XInfoOutcome XOrvaneDeviceMessages::xcheckAnswer (juce::uint64 deviceID, juce::uint64 sourceID, juce::uint64 macID,
                                                                         juce::int64 controlPort, juce::int64 updatePort,
                                                                         const juce::String& ip, const XOrvaneDeviceAddress* askedAt)
{
    // Whatever contradicts what else is known changes no device.
    if (sourceID != 0 && macID != 0 && sourceID != macID)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_infoReply) + ": Answer from " + macText (sourceID) + " names device " + macText (macID)
                                       + " in /Sys/Mac. Ignored");
        return XInfoOutcome::contradicted;
    }
    if (askedAt != nullptr && (deviceID != askedAt->deviceID || ip != askedAt->ip))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_infoReply) + ": Device " + macText (askedAt->deviceID) + " asked at " + askedAt->ip
                                       + " answered as device " + macText (deviceID) + " at " + ip + ". Ignored");
        return XInfoOutcome::contradicted;
    }
    if (heardAddresses.XisHeardElsewhere (deviceID, ip))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_infoReply) + ": Device " + macText (deviceID) + " answered at " + ip
                                       + " while it is heard at another address. Ignored");
        return XInfoOutcome::contradicted;
    }

    // The control port is checked before the update port; the first refusal returns portsRefused
    // without clearing the ignored mark.
    for (auto port : { controlPort, updatePort })
        if (! announcedPorts.Xcheck (deviceID, port, C_infoReply))
            return XInfoOutcome::portsRefused;
    announcedPorts.XclearIgnored (deviceID);
    return XInfoOutcome::reported;
}

void XOrvaneDeviceMessages::XawaitInformation (juce::uint64 deviceID, const juce::String& ip)
{
    // Marks the pair so that keep-alives from that device at that ip do not open an update
    // connection until an answer clears the mark.
    xsetAwaiting (deviceID, ip, true);
}

bool XOrvaneDeviceMessages::xisAwaiting (juce::uint64 deviceID, const juce::String& ip) const
{
    const juce::ScopedLock sl (awaitingLock);
    // The pair must match exactly: the same device at another ip is not awaited.
    return awaiting.count ({ deviceID, ip }) > 0;
}

void XOrvaneDeviceMessages::xsetAwaiting (juce::uint64 deviceID, const juce::String& ip, bool isAwaiting)
{
    const juce::ScopedLock sl (awaitingLock);
    // Clearing an absent pair does nothing. Once the set holds C_maxAwaiting pairs, new marks are
    // dropped, so those devices' keep-alives are not held back.
    if (! isAwaiting)
        awaiting.erase ({ deviceID, ip });
    else if (awaiting.size() < C_maxAwaiting)
        awaiting.insert ({ deviceID, ip });
}
