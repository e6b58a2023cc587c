/*
 * Builds newer-family commands for one device and sends them through the exchanger, which resolves
 * the device to its address and connections. Network set-up and reset can also go as UDP
 * broadcasts through the datagram sender, addressed by source and destination MAC. Device
 * information replies are parsed here and handed to the device message handler, whose outcome can
 * release the control connection. Disconnecting asks the DSP listeners for the device's startup
 * subscriptions and unsubscribes them over the update connection before releasing it.
 */
#include "protocols/orvane/XOrvaneDeviceCommands.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include <cstring>

XOrvaneDeviceCommands::XOrvaneDeviceCommands (XOrvaneExchanger& e, const XOrvaneOwnMessages& own, XOrvaneDatagramSender& d,
                                              XOrvaneDeviceMessages& messages, const XOrvaneServiceClients& c,
                                              XSharedListenerList<XOrvaneDSPServiceListener>& dsp)
    : exchanger (e), ownMessages (own), sender (d), deviceMessages (messages), clients (c), dspListeners (dsp)
{
}

// Exchanges the stored info request over the device's connection, then parses the reply. It
// returns true whenever the reply parses, whether the device messages report, ignore or refuse it.
// It returns false when the address cannot be resolved, the request is absent, the exchange fails
// or the reply does not parse.
bool XOrvaneDeviceCommands::XsendDeviceInfoRequest (XDeviceID* device)
{
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
        return false;
    auto request = ownMessages.XgetDeviceInfoRequest();
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    // A missing request gives -1, so the check below fails; a positive result is the reply length,
    // which must also fit the 1024-byte buffer before it is parsed.
    const int result = request != nullptr ? exchanger.Xexchange (address, request->getData(), (unsigned) request->getSize(), reply, size) : -1;
    XOrvaneStringMessage answer;
    if (result > 0 && (size_t) result <= reply.getSize()
        && answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
    {
        // Ports no connection can go to: the device is ignored, its control connection goes.
        if (deviceMessages.XhandleDeviceInfoReply (answer, &address) == XOrvaneDeviceMessages::XInfoOutcome::portsRefused)
            if (const auto client = clients.XgetControlClient())
                client->XreleaseConnection (address.deviceID, address.ip, address.controlPort);
        return true;
    }
    XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDeviceInfoRequest: Error getting device info from device");
    return false;
}

// Both preset setters send the number as decimal text through the exchanger's set command, e.g.
// preset 12 goes as "12".
bool XOrvaneDeviceCommands::XsendDevicePresetRecall (XDeviceID* device, unsigned preset)
{
    return exchanger.XsendSet (device, "/Dev/CurrentPreset", juce::String (preset));
}

bool XOrvaneDeviceCommands::XsendDevicePowerOnPresetRequest (XDeviceID* device, juce::uint16 preset)
{
    return exchanger.XsendSet (device, "/Dev/PowerOnPreset", juce::String (preset));
}

bool XOrvaneDeviceCommands::XremoveDevicePreset (XDeviceID* device, juce::Array<juce::uint16>& presets)
{
    // More than 255 presets go in several messages.
    int position = 0;
    // Each pass fills one message until it is full or the list is used up, then waits for the
    // reply before the next pass. Position carries over, so 300 presets with messages full at 255
    // go as 255 and then 45. An empty list still sends one message with no segments.
    do
    {
        XOrvaneNumericMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandSet);
        for (; position < presets.size() && ! request.XisFull(); ++position)
            if (request.XaddSegment (VelmarOrvaneCommandSet, "/Dev/PresetDelete", juce::String (presets[position])) == 0)
            {
                XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XremoveDevicePreset: Error sending message");
                return false;
            }
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (! exchanger.XsendAndGetReply (device, &request, reply, length))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XremoveDevicePreset: Error sending message");
            return false;
        }
    }
    while (position < presets.size());
    return true;
}

bool XOrvaneDeviceCommands::XsendDeviceSamplingRateSetRequest (XDeviceID* device, VelmarDSPSamplingRate rate)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandSet);
    // The rate is sent as its integer value in text and no reply is awaited, so success means only
    // that the message was sent.
    if (request.XaddSegment (VelmarOrvaneCommandSet, "/Dev/SamplingRate", juce::String ((int) rate)) == 0
        || ! exchanger.XsendNoReply (device, &request))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendTCPCommandNoReply: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneDeviceCommands::XsetDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned netlistSize,
                                           juce::String& schematicHash, unsigned schematicSize)
{
    const auto c = VelmarOrvaneCommandSetStr;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // All five values go as segments of one string set message. The first failing segment or a
    // failed exchange gives false, and the reply content is not examined.
    if (request.XaddSegment (c, "/Dev/ProjectID", projectID) == 0 || request.XaddSegment (c, "/Dev/Netlist/Hash", netlistHash) == 0
        || request.XaddSegment (c, "/Dev/Netlist/Size", juce::String (netlistSize)) == 0
        || request.XaddSegment (c, "/Dev/Schematic/Hash", schematicHash) == 0
        || request.XaddSegment (c, "/Dev/Schematic/Size", juce::String (schematicSize)) == 0
        || ! exchanger.XsendAndGetReply (device, &request, reply, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendTCPMultiSegmentStringCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneDeviceCommands::XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                                      const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dnsIP,
                                                      const juce::uint8*, const juce::uint8*, const juce::uint8*, juce::uint8,
                                                      const juce::uint8*, const juce::uint8*, const juce::uint8*, juce::uint8)
{
    if (ip == nullptr || gateway == nullptr || subnetMask == nullptr || dnsIP == nullptr)
        return false;
    // The 17-byte record holds ip at 0-3, gateway at 4-7, subnet mask at 8-11, the dhcp flag at 12
    // and the DNS server at 13-16, uploaded to the network configuration target.
    juce::uint8 record[17];
    std::memcpy (record, ip, 4);
    std::memcpy (record + 4, gateway, 4);
    std::memcpy (record + 8, subnetMask, 4);
    record[12] = dhcp;
    std::memcpy (record + 13, dnsIP, 4);
    if (exchanger.XsendBinaryCommand (device, VelmarOrvaneCommandUpload, "/Sys/NetworkConfig", record, 17))
        return true;
    // When the upload fails, the same settings go as a UDP set-ethernet broadcast on every
    // interface, addressed by the runtime's MAC and the device's MAC, so a device is needed here
    // for its MAC.
    if (device == nullptr)
        return false;

    const auto c = VelmarOrvaneCommandSetEthernet;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    request.XaddSegment (c, "/Int/SrcMac", ownMessages.XownMacText());
    request.XaddSegment (c, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    request.XaddSegment (c, "/Sys/Ip", XUtility::XconvertIpAddressToString (ip));
    request.XaddSegment (c, "/Sys/Gateway", XUtility::XconvertIpAddressToString (gateway));
    request.XaddSegment (c, "/Sys/Subnet", XUtility::XconvertIpAddressToString (subnetMask));
    // Any non-zero dhcp byte becomes the text "1", zero becomes "0".
    request.XaddSegment (c, "/Sys/Dhcp", dhcp != 0 ? "1" : "0");
    request.XaddSegment (c, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (dnsIP));
    return sender.XsendToAllInterfaces (&request);
}

bool XOrvaneDeviceCommands::XsendDeviceRemoteResetRequest (XDeviceID* device, bool byTCP, bool byUDP)
{
    // The TCP reset is tried first and returns at once on success; on failure the UDP path runs if
    // byUDP is set. With neither flag, or UDP without a device, the result is false.
    if (byTCP)
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandReset);
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (exchanger.XsendAndGetReply (device, &request, reply, length))
            return true;
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendSimpleTCPStringCommand: Error sending message");
    }
    if (byUDP && device != nullptr)
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandReset);
        request.XaddSegment (VelmarOrvaneCommandReset, "/Int/SrcMac", ownMessages.XownMacText());
        request.XaddSegment (VelmarOrvaneCommandReset, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
        return sender.XsendToAllInterfaces (&request);
    }
    return false;
}

// Tells the device to run the firmware at a fixed path on the device; no reply is awaited.
bool XOrvaneDeviceCommands::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandRun);
    if (request.XaddSegment (VelmarOrvaneCommandRun, "/Dev/FirmwareRun", "/root/tmp/Firmware.zip") == 0
        || ! exchanger.XsendNoReply (device, &request))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendTCPStringCommandNoReply: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneDeviceCommands::XdisconnectRemoteDevice (XDeviceID* device, bool releaseControl, bool releaseUpdate)
{
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
        return false;
    // Each connection is released only when asked for and when its client exists; a missing client
    // is skipped without error.
    if (const auto controlClient = clients.XgetControlClient(); releaseControl && controlClient != nullptr)
        controlClient->XreleaseConnection (address.deviceID, address.ip, address.controlPort);
    if (const auto updateClient = clients.XgetUpdateClient(); releaseUpdate && updateClient != nullptr)
    {
        // An ID of 0 is logged instead of unsubscribing, but the update connection is still
        // released below.
        if (address.deviceID == 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xunscribeAllforUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        }
        else if (updateClient->XcheckTCPConnectionExists (address.deviceID, address.ip, address.updatePort))
        {
            juce::Array<juce::String*> targets;
            // Listeners add this device's startup subscription targets to one shared array, called
            // in reverse listener order.
            dspListeners.XcallReverse ([&] (XOrvaneDSPServiceListener& l)
                                       { l.XObtainStartupSubscriptionList ((juce::int64) address.deviceID, targets); });
            if (! targets.isEmpty())
            {
                juce::Array<XOrvaneSharedBytes> messages;
                // The targets are packed into unsubscribe messages, each sent on the update
                // connection; the first failed send stops the rest.
                XOrvaneExchanger::XbuildTargetMessages (VelmarOrvaneCommandUnsubscribe, targets, messages);
                for (auto& bytes : messages)
                    if (! updateClient->XsendMessage (address.deviceID, address.ip, address.updatePort, false,
                                                      const_cast<void*> (bytes->getData()), (unsigned) bytes->getSize()))
                    {
                        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message");
                        break;
                    }
            }
        }
        // The release follows whether the unsubscribes succeeded or were skipped; the method
        // returns true once the address has resolved.
        updateClient->XreleaseConnection (address.deviceID, address.ip, address.updatePort);
    }
    return true;
}
