/*
 * Handles the newer family's UDP datagrams. The command ID picks a handler for heartbeat, run (UDP
 * test), reset and Ethernet setup messages, and each handler walks the message's segments in
 * order. Each handler checks the first source MAC segment through ownMessages and requires a
 * destination MAC that addresses this runtime. Heartbeats then feed the project group, the heard
 * addresses, the announced-port check and the device listeners. A heartbeat may also trigger a
 * device information request over a control connection before the device is counted online. Valid
 * reset messages go to the reset object, and valid Ethernet setup messages go to the control
 * listeners.
 */
#include "protocols/orvane/XOrvaneDatagramReceiver.h"
#include "protocols/orvane/XOrvaneText.h"
#include "protocols/orvane/XOrvanePeerText.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"

using namespace XOrvaneText;

namespace
{
    // Operation name used both for the peer-text length checks and for the port log.
    const char* const C_udpHandler = "XOrvaneService->XudpMessageHandler";
}

XOrvaneDatagramReceiver::XOrvaneDatagramReceiver (const Switches& sw, const XOrvaneOwnMessages& own, const XOrvaneServiceClients& c,
                                                  XOrvaneDatagramSender& d, XSharedListenerList<XOrvaneDeviceServiceListener>& device,
                                                  XSharedListenerList<XOrvaneControlCommandListener>& control,
                                                  XOrvaneDeviceMessages& messages, XOrvaneAnnouncedPorts& ports,
                                                  XHeardAddresses& heard, XOrvaneProjectGroup& group, XOrvaneDeviceReset& r)
    : switches (sw), ownMessages (own), clients (c), sender (d), deviceListeners (device), controlListeners (control),
      deviceMessages (messages), announcedPorts (ports), heardAddresses (heard), projectGroup (group), reset (r)
{
}

void XOrvaneDatagramReceiver::XudpMessageHandler (juce::MemoryBlock& message, unsigned size)
{
    // Clamps size to the block so that parsing never reads past the data.
    size = juce::jmin (size, (unsigned) message.getSize());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (static_cast<const juce::uint8*> (message.getData()), size);
    // Only these four commands are expected over UDP; an unparseable command or any other command
    // is logged and dropped.
    switch (command)
    {
        case VelmarOrvaneCommandNone:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Invalid command. Skipping message");
            return;
        case VelmarOrvaneCommandHeartBeat:   xhandleHeartBeat (message, size); return;
        case VelmarOrvaneCommandRun:         xhandleUdpRun (message, size); return;
        case VelmarOrvaneCommandReset:       xhandleUdpReset (message, size); return;
        case VelmarOrvaneCommandSetEthernet: xhandleUdpEthernet (message, size); return;
        default:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Unexpected Message Command for UDP:" + juce::String ((int) command));
            return;
    }
}

void XOrvaneDatagramReceiver::xhandleHeartBeat (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Error processing heartbeat message");
        return;
    }
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::uint64 deviceID = 0;
    bool sourceChecked = false, destinationSeen = false;
    // Only the first source MAC segment is checked; a rejected source or destination drops the
    // heartbeat. The loop stops at the destination, and the loops below carry on from the next
    // segment.
    while (m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
        {
            sourceChecked = true;
            if (! ownMessages.XcheckSourceMac (v, vl, deviceID))
                return;
        }
        else if (id == XTARGET_INT_DEST_MAC)
        {
            if (! ownMessages.XaddressesRuntime (v, vl))
                return;
            destinationSeen = true;
            break;
        }
    }
    // Without a destination MAC segment, the heartbeat is not taken as addressed to this runtime.
    if (! destinationSeen)
        return;

    juce::int64 status = 0, announcedPort = 0;
    juce::String ip;
    bool haveStatus = false, haveIp = false, havePort = false;
    XOrvanePeerText texts (C_udpHandler);
    // Stops as soon as status, IP and port are all found, leaving the later segments for the
    // detail loop; segments failing the peer-text length check are skipped.
    while (! (haveStatus && haveIp && havePort) && m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0 || ! texts.XisShortEnough (t, tl, v, vl))
            continue;
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_SYS_STATUS:    status = bytesToNumber (v, vl); haveStatus = true; break;
            case XTARGET_SYS_IP:        ip = bytesToText (v, vl); haveIp = true; break;
            case XTARGET_SYS_CTRL_PORT: announcedPort = bytesToNumber (v, vl); havePort = true; break;
            default: break;
        }
    }
    // deviceID stays 0 when no source MAC was accepted; a port of 0 or a missing IP also drops the
    // heartbeat.
    if (deviceID == 0 || announcedPort == 0 || ip.isEmpty())
        return;
    // A port no connection can go to makes the announcement malformed: the device is ignored.
    if (! announcedPorts.Xcheck (deviceID, announcedPort, C_udpHandler))
        return;
    // Xcheck has confirmed the port lies in 1..65535, so the int cast is exact.
    const int controlPort = (int) announcedPort;

    {
        // The project group hears of the device before the device filter runs, so filtered-out
        // devices still reach it; the tolerance comes from the system settings.
        XSystemSetting::XguardInitialized();
        const int tolerance = XSystemSetting::C_Singleton.offlineTorance;
        projectGroup.XheardFrom (deviceID, ip, tolerance);
    }
    if (switches.deviceFilterOn)
    {
        const juce::ScopedLock sl (filterLock);
        // With the filter on, an empty list lets no device through.
        if (deviceFilterList.isEmpty() || ! deviceFilterList.contains (deviceID))
            return;
    }

    heardAddresses.XheardAt (deviceID, ip);
    // A device that announced a port no connection can go to is not counted online (and so
    // gets no online check) until its information answer announces valid ports.
    const bool portsIgnored = announcedPorts.XisIgnored (deviceID);

    bool ignore = false, unknown = false, refresh = false;
    // Listeners may set ignore, unknown and refresh, all of which start false.
    deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XDeviceHeartBeatReceived (deviceID, ignore, unknown, refresh); });
    if (ignore)
        return;

    juce::String gateway, subnet, model;
    bool dhcp = false;
    // Gateway, subnet, DHCP and model are read only when a listener needs them, starting from the
    // segments after those already consumed.
    if (unknown || refresh)
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0 || ! texts.XisShortEnough (t, tl, v, vl))
                continue;
            switch (XOrvaneMessage::XdetermineTargetID (t, tl))
            {
                case XTARGET_SYS_GATEWAY: gateway = bytesToText (v, vl); break;
                case XTARGET_SYS_SUBNET:  subnet = bytesToText (v, vl); break;
                case XTARGET_SYS_DHCP:    dhcp = isFlagOn (v, vl); break;
                case XTARGET_DEV_MODEL:   model = bytesToText (v, vl); break;
                default: break;
            }
        }
    if (unknown)
        deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l)
                          { l.XNewDeviceHeartBeatReceived (deviceID, model, ip, gateway, subnet, dhcp); });

    const auto statusWord = (unsigned) status;
    const auto client = clients.XgetControlClient();
    // Device information is requested only on refresh, with opening connections enabled, a control
    // client present, and no TCP connection yet to this device, IP and control port.
    if (refresh && switches.openConnectionsToHeardDevices && client != nullptr && ! client->XcheckTCPConnectionExists (deviceID, ip, controlPort))
    {
        auto request = ownMessages.XgetDeviceInfoRequest();
        juce::MemoryBlock answer (1024);
        unsigned answerSize = 0;
        int result = -1;
        // The wait for information is registered before the request goes out, even when no request
        // message is available.
        deviceMessages.XawaitInformation (deviceID, ip);
        if (request != nullptr)
            result = client->XsendMessageAndGetReply (deviceID, ip, controlPort, false, const_cast<void*> (request->getData()),
                                                      (unsigned) request->getSize(), answer, answerSize);
        XOrvaneStringMessage info;
        // result is used as the answer length; 0 or a negative value means there is no usable
        // answer.
        if (result > 0 && info.XinterpretMessageBuffer (static_cast<const juce::uint8*> (answer.getData()), (unsigned) result))
        {
            // The address the request went to is passed along with the reply.
            XOrvaneDeviceAddress askedAt;
            askedAt.deviceID = deviceID;
            askedAt.ip = ip;
            askedAt.controlPort = controlPort;
            using Outcome = XOrvaneDeviceMessages::XInfoOutcome;
            const auto outcome = deviceMessages.XhandleDeviceInfoReply (info, &askedAt);
            // A refused answer changes nothing, and the device it came from is not counted:
            // the connection made to ask it goes again.
            if (outcome == Outcome::contradicted || outcome == Outcome::portsRefused || (portsIgnored && outcome != Outcome::reported))
            {
                client->XreleaseConnection (deviceID, ip, controlPort);
                return;
            }
        }
        else if (portsIgnored)
        {
            // A device with ignored ports whose request fails stays uncounted.
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xhandleHeartBeatMessage: Error getting device info from device");
            return;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xhandleHeartBeatMessage: Error getting device info from device");
            // When there is no answer, the heartbeat's own IP settings are passed on and the
            // device is still counted online with its status.
            deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l)
                              { l.XUpdateDeviceIPConfigAfterFailed (deviceID, ip, gateway, subnet, dhcp); });
            deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XupdateDeviceOnlineCount (deviceID, statusWord); });
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Error processing heartbeat message");
            return;
        }
    }
    else if (portsIgnored)
    {
        // Without a refresh, a device with ignored ports is not counted online.
        return;
    }
    // Reached after an accepted answer or when no request was needed; the status is truncated to
    // unsigned.
    deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XupdateDeviceOnlineCount (deviceID, statusWord); });
}

void XOrvaneDatagramReceiver::xhandleUdpRun (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Error processing UDP Run message");
        return;
    }
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::uint64 deviceID = 0;
    juce::String senderMac;
    bool sourceChecked = false, senderAccepted = false, test = false, testResponse = false;
    // Unlike the heartbeat loop, this one reads to the end; a rejected source or destination ends
    // it early, and only flags seen before that point count.
    while (m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
        {
            sourceChecked = true;
            if (! ownMessages.XcheckSourceMac (v, vl, deviceID))
                break;
            senderAccepted = true;
            senderMac = bytesToText (v, vl);
        }
        else if (id == XTARGET_INT_DEST_MAC)
        {
            if (! ownMessages.XaddressesRuntime (v, vl))
                break;
        }
        else if (id == XTARGET_INT_UDP_TEST)
            test = true;
        else if (id == XTARGET_INT_UDP_TEST_RESP)
            testResponse = true;
    }
    // A test request from an accepted sender is answered on every interface, addressed back to the
    // sender's MAC text.
    if (test && senderAccepted)
    {
        XOrvaneStringMessage answer;
        answer.XinitializeMessage (VelmarOrvaneCommandRun);
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", ownMessages.XownMacText());
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", senderMac);
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTestResp", "1");
        sender.XsendToAllInterfaces (&answer);
    }
    else if (! test && testResponse && deviceID != 0)
    {
        deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l) { l.XDeviceUDPTestResultReceived (deviceID); });
    }
}

void XOrvaneDatagramReceiver::xhandleUdpReset (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    bool valid = false;
    if (m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::uint64 deviceID = 0;
        bool sourceChecked = false, destinationSeen = false;
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
            {
                sourceChecked = true;
                if (! ownMessages.XcheckSourceMac (v, vl, deviceID))
                {
                    // sourceChecked is reset so that a rejected source makes the message invalid.
                    sourceChecked = false;
                    break;
                }
            }
            else if (id == XTARGET_INT_DEST_MAC)
            {
                if (! ownMessages.XaddressesRuntime (v, vl))
                    break;
                destinationSeen = true;
            }
        }
        // Valid needs an accepted source and a destination that addresses this runtime.
        valid = sourceChecked && destinationSeen;
    }
    if (valid)
    {
        reset.XrunNow();
        return;
    }
    // While a reset is already started, invalid reset messages are not logged.
    if (! reset.XisStarted())
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Error processing UDP device reset message");
}

void XOrvaneDatagramReceiver::xhandleUdpEthernet (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    bool ok = false;
    // Addresses start all-zero and DHCP starts on, so fields missing from the message are passed
    // on with those values.
    juce::uint8 ip[4] = {}, gateway[4] = {}, subnet[4] = {}, dns[4] = {};
    bool dhcp = true;
    if (m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::uint64 deviceID = 0;
        bool sourceChecked = false, destinationSeen = false, failed = false;
        // An address that fails to parse, a rejected source or a rejected destination ends the
        // loop and rejects the whole message.
        while (! failed && m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            switch (id)
            {
                case XTARGET_INT_SRC_MAC:
                    if (! sourceChecked)
                    {
                        sourceChecked = true;
                        if (! ownMessages.XcheckSourceMac (v, vl, deviceID))
                            failed = true;
                    }
                    break;
                case XTARGET_INT_DEST_MAC:
                    if (! ownMessages.XaddressesRuntime (v, vl))
                        failed = true;
                    else
                        destinationSeen = true;
                    break;
                case XTARGET_SYS_IP:      failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), ip); break;
                case XTARGET_SYS_GATEWAY: failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), gateway); break;
                case XTARGET_SYS_SUBNET:  failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), subnet); break;
                case XTARGET_SYS_DNS_IP:  failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), dns); break;
                case XTARGET_SYS_DHCP:    dhcp = isFlagOn (v, vl); break;
                default: break;
            }
        }
        ok = ! failed && sourceChecked && destinationSeen;
    }
    if (! ok)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XudpMessageHandler: Error processing UDP device ethernet setup message");
        return;
    }
    // Listeners get the four 4-byte address arrays and the DHCP flag only after the source and
    // destination have both been accepted.
    controlListeners.XcallReverse ([&] (XOrvaneControlCommandListener& l) { l.XProcessDeviceEthernetSetup (ip, gateway, subnet, dhcp, dns); });
}
