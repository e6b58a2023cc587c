/*
 * Device commands follow one path: xdeviceCheck copies an XOrvaneDeviceID's address, a numeric,
 * string or binary message is built, and xexchange sends it over the control client and waits for
 * a reply, which counts as success only when xisOkReply sees an "Ok" command. Fire-and-forget
 * commands use XsendMessage on the control client, and subscription traffic goes through the
 * update client after xcheckAndCreateUpdateTCPConnection. Ethernet setup and reset can also fall
 * back to UDP broadcasts that name the device by MAC text. The shared state read here is the two
 * clients, the prepared device-info request bytes and the DSP listener list.
 */
#include "protocols/XOrvaneService.h"
#include "foundation/XUtility.h"
#include "ids/XOrvaneDeviceID.h"
#include <cstring>

// Exchanges with devices over the control and update connections, and the device commands.

void XOrvaneService::xbuildTargetMessages (VelmarOrvaneCommandID command, const juce::Array<juce::String*>& targets,
                                           juce::Array<XOrvaneSharedBytes>& messages)
{
    // One message is filled at a time and published as immutable bytes whenever it is full. For
    // example, 600 targets give three messages, of 255, 255 and 90 segments, if a message holds
    // 255 segments.
    XOrvaneNumericMessage message;
    message.XinitializeMessage (command);
    for (auto* target : targets)
    {
        // Null entries are skipped, so they neither count toward a message's segments nor stop the
        // walk.
        if (target == nullptr)
            continue;
        // The check comes before the add, so a full message is flushed only when another target
        // still needs room. With exactly 255 targets, no empty second message is produced.
        if (message.XisFull())
        {
            messages.add (xbytesOf (message));
            message.XresetMessage (command);
        }
        message.XaddSegment (command, *target, juce::String());
    }
    // Leftover segments are flushed here. An empty or all-null target list still yields one
    // message with no segments, so callers always get at least one message to send.
    if (message.XgetSegmentCount() > 0 || messages.isEmpty())
        messages.add (xbytesOf (message));
}

// Only devices whose dynamic type is XOrvaneDeviceID pass. A null pointer or any other device type
// gives false and leaves the address untouched. The fields are copied so that later sends work
// from this snapshot, not from the device object.
bool XOrvaneService::xdeviceCheck (XDeviceID* device, DeviceAddress& address) const
{
    auto* orvane = dynamic_cast<XOrvaneDeviceID*> (device);
    if (orvane == nullptr)
        return false;
    address.deviceID = orvane->deviceID;
    address.ip = orvane->ipText;
    address.controlPort = (int) orvane->controlPort;
    address.updatePort = (int) orvane->updatePort;
    return true;
}

// Returns -1 when there is no control client. Otherwise it returns the client's result, which
// callers treat as the reply's length in bytes. The IP is copied because the client takes a
// non-const string.
int XOrvaneService::xexchange (const DeviceAddress& address, const void* request, unsigned size, juce::MemoryBlock& reply, unsigned& replySize)
{
    const auto client = clients.XgetControlClient();
    if (client == nullptr)
        return -1;
    juce::String ip (address.ip);
    return client->XsendMessageAndGetReply (address.deviceID, ip, address.controlPort, false, const_cast<void*> (request), size,
                                            reply, replySize);
}

// A reply is accepted only when the length is positive, fits inside the reply block and validates
// to the Ok command. For example, a result of 0 or -1, or 2000 with a 1024-byte block, fails
// before the bytes are parsed.
bool XOrvaneService::xisOkReply (int result, const juce::MemoryBlock& reply)
{
    return result > 0 && reply.getData() != nullptr && (size_t) result <= reply.getSize()
           && XOrvaneMessage::XobtainValidateCommandID (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
                  == VelmarOrvaneCommandOk;
}

// A null request is refused with the same "Null device" log as a bad device. replyLength is
// written only on success and comes from the exchange's return value, not from the size
// out-parameter.
bool XOrvaneService::xtcpSendControlCommandAndGetReply (XDeviceID* device, XOrvaneMessage* request, juce::MemoryBlock& reply,
                                                        unsigned& replyLength)
{
    DeviceAddress address;
    if (request == nullptr || ! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }
    unsigned size = 0;
    const int result = xexchange (address, request->XgetBuildBuffer(), request->XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        xlogError ("XOrvaneService->xtcpSendControlCommandAndGetReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    replyLength = (unsigned) result;
    return true;
}

// Behaves like the pointer version, but takes the message by reference and puts the caller's
// operation name into both log lines.
bool XOrvaneService::xrequestWithOkReply (XDeviceID* device, const XOrvaneMessage& request, juce::MemoryBlock& reply,
                                          unsigned& replyLength, const char* operation)
{
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        xlogError (juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    unsigned size = 0;
    const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        xlogError (juce::String ("XOrvaneService->") + operation + ": Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    replyLength = (unsigned) result;
    return true;
}

// Success here only means the client accepted the bytes for writing. No reply is read, so the
// device's own answer is never checked.
bool XOrvaneService::xtcpSendControlCommandNoReply (XDeviceID* device, XOrvaneMessage* request)
{
    DeviceAddress address;
    if (request == nullptr || ! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!");
        return false;
    }
    const auto client = clients.XgetControlClient();
    if (client == nullptr
        || ! client->XsendMessage (address.deviceID, address.ip, address.controlPort, false,
                                   const_cast<juce::uint8*> (request->XgetBuildBuffer()), request->XgetBuildLength()))
    {
        xlogError ("XOrvaneService->xtcpSendControlCommandNoReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    return true;
}

// A device ID of 0 is refused before any connection is touched. The update connection is created
// or checked first so that the sends below have a connection to use.
bool XOrvaneService::xsendUpdateMessages (const DeviceAddress& address, const juce::Array<XOrvaneSharedBytes>& messages)
{
    const auto client = clients.XgetUpdateClient();
    if (address.deviceID == 0 || client == nullptr)
    {
        xlogError ("XOrvaneService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
        return false;
    }
    juce::String ip (address.ip);
    xcheckAndCreateUpdateTCPConnection (address.deviceID, ip, address.updatePort);
    // Messages are sent in order and the loop stops at the first failed write. Messages sent
    // before the failure stay delivered.
    for (auto& bytes : messages)
        if (! client->XsendMessage (address.deviceID, ip, address.updatePort, false, const_cast<void*> (bytes->getData()),
                                    (unsigned) bytes->getSize()))
        {
            xlogError ("XOrvaneService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
            return false;
        }
    return true;
}

// Wraps the one request as shared bytes so that it goes through the same update path as
// multi-message sends.
bool XOrvaneService::xtcpSendUpdateAysncCommand (XDeviceID* device, XOrvaneMessage* request)
{
    DeviceAddress address;
    if (request == nullptr || ! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    messages.add (xbytesOf (*request));
    return xsendUpdateMessages (address, messages);
}

// Sends one numeric "Set" segment and waits for an Ok reply. An XaddSegment return of 0 counts as
// a failure and nothing is sent.
bool XOrvaneService::XsendTCPCommand (XDeviceID* device, const juce::String& target, const juce::String& value)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandSet);
    // 1024 is only the reply block's starting size.
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (request.XaddSegment (VelmarOrvaneCommandSet, target, value) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        xlogError ("XOrvaneService->XsendTCPCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendTCPCommand (XDeviceID* device, VelmarOrvaneCommandID, const juce::String& target, const juce::String& value)
{
    return XsendTCPCommand (device, target, value);
}

bool XOrvaneService::XsendTCPStringCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                            const juce::String& value)
{
    XOrvaneStringMessage request;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // Unlike the numeric commands, a failed XinitializeMessage is caught here before any segment
    // is added.
    if (! request.XinitializeMessage (command) || request.XaddSegment (command, target, value) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        xlogError ("XOrvaneService->XsendTCPStringCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendTCPBinaryCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                            const juce::uint8* data, int size)
{
    XOrvaneBinaryMessage request;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    const char* t = target.toRawUTF8();
    // The target goes in as its raw UTF-8 bytes without the terminator. A negative size is clamped
    // to 0, so the segment then carries no data.
    if (! request.XinitializeMessage (command)
        || request.XaddSegment (command, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t), data,
                                (unsigned) juce::jmax (0, size)) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        xlogError ("XOrvaneService->XsendTCPBinaryCommand: Error sending message");
        return false;
    }
    return true;
}

// A null or non-Orvane device returns false without a log.
bool XOrvaneService::XsendDeviceInfoRequest (XDeviceID* device)
{
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
        return false;
    auto request = xload (deviceInfoRequestBytes);
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    // If the prepared request has not been built yet, the result is -1 and the request fails.
    const int result = request != nullptr ? xexchange (address, request->getData(), (unsigned) request->getSize(), reply, size) : -1;
    XOrvaneStringMessage answer;
    // No Ok command is required here. Any reply that parses as a string message is passed to the
    // device-info handler.
    if (result > 0 && (size_t) result <= reply.getSize()
        && answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
    {
        xhandleDeviceInfoReplyMessage (answer);
        return true;
    }
    xlogError ("XOrvaneService::XsendDeviceInfoRequest: Error getting device info from device");
    return false;
}

bool XOrvaneService::XsendDevicePresetRecall (XDeviceID* device, unsigned preset)
{
    // The preset number is sent as decimal text, for example 7 as "7".
    return XsendTCPCommand (device, "/Dev/CurrentPreset", juce::String (preset));
}

bool XOrvaneService::XsendDevicePowerOnPresetRequest (XDeviceID* device, juce::uint16 preset)
{
    return XsendTCPCommand (device, "/Dev/PowerOnPreset", juce::String (preset));
}

// The do-while always sends at least one message, so an empty list still sends one "Set" with no
// segments. A failure part-way leaves the presets in earlier messages already deleted on the
// device.
bool XOrvaneService::XremoveDevicePreset (XDeviceID* device, juce::Array<juce::uint16>& presets)
{
    // More than 255 presets go in several messages.
    int position = 0;
    do
    {
        XOrvaneNumericMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandSet);
        // Segments are added until the list ends or the message is full. Position carries over, so
        // the next message resumes at the first preset not yet sent.
        for (; position < presets.size() && ! request.XisFull(); ++position)
            if (request.XaddSegment (VelmarOrvaneCommandSet, "/Dev/PresetDelete", juce::String (presets[position])) == 0)
            {
                xlogError ("XOrvaneService->XremoveDevicePreset: Error sending message");
                return false;
            }
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
        {
            xlogError ("XOrvaneService->XremoveDevicePreset: Error sending message");
            return false;
        }
    }
    while (position < presets.size());
    return true;
}

bool XOrvaneService::XsendDeviceSamplingRateSetRequest (XDeviceID* device, VelmarDSPSamplingRate rate)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandSet);
    // The rate goes out as plain integer text and is not checked against any list of rates. No
    // reply is awaited.
    if (request.XaddSegment (VelmarOrvaneCommandSet, "/Dev/SamplingRate", juce::String ((int) rate)) == 0
        || ! xtcpSendControlCommandNoReply (device, &request))
    {
        xlogError ("XOrvaneService->XsendTCPCommandNoReply: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsetDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned netlistSize,
                                           juce::String& schematicHash, unsigned schematicSize)
{
    const auto c = VelmarOrvaneCommandSetStr;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // All five config values travel in one string "Set" message. A failed add at any point aborts
    // before anything is sent.
    if (request.XaddSegment (c, "/Dev/ProjectID", projectID) == 0 || request.XaddSegment (c, "/Dev/Netlist/Hash", netlistHash) == 0
        || request.XaddSegment (c, "/Dev/Netlist/Size", juce::String (netlistSize)) == 0
        || request.XaddSegment (c, "/Dev/Schematic/Hash", schematicHash) == 0
        || request.XaddSegment (c, "/Dev/Schematic/Size", juce::String (schematicSize)) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        xlogError ("XOrvaneService->XsendTCPMultiSegmentStringCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                                      const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dnsIP,
                                                      const juce::uint8*, const juce::uint8*, const juce::uint8*, juce::uint8,
                                                      const juce::uint8*, const juce::uint8*, const juce::uint8*, juce::uint8)
{
    if (ip == nullptr || gateway == nullptr || subnetMask == nullptr || dnsIP == nullptr)
        return false;
    // Record layout: bytes 0–3 hold the IP, 4–7 the gateway, 8–11 the subnet mask, byte 12 the
    // DHCP flag and 13–16 the DNS address. The Dante parameters are never read.
    juce::uint8 record[17];
    std::memcpy (record, ip, 4);
    std::memcpy (record + 4, gateway, 4);
    std::memcpy (record + 8, subnetMask, 4);
    record[12] = dhcp;
    std::memcpy (record + 13, dnsIP, 4);
    // The binary upload over TCP is tried first. Only if it fails does the code fall through to
    // the broadcast.
    if (XsendTCPBinaryCommand (device, VelmarOrvaneCommandUpload, "/Sys/NetworkConfig", record, 17))
        return true;
    // The UDP form needs the device's MAC, so a null device ends here.
    if (device == nullptr)
        return false;

    const auto c = VelmarOrvaneCommandSetEthernet;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    // The broadcast names the sender and the target device by MAC text, and its IP values are sent
    // as dotted text. The results of the individual XaddSegment calls are not checked.
    request.XaddSegment (c, "/Int/SrcMac", xownMacText());
    request.XaddSegment (c, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    request.XaddSegment (c, "/Sys/Ip", XUtility::XconvertIpAddressToString (ip));
    request.XaddSegment (c, "/Sys/Gateway", XUtility::XconvertIpAddressToString (gateway));
    request.XaddSegment (c, "/Sys/Subnet", XUtility::XconvertIpAddressToString (subnetMask));
    request.XaddSegment (c, "/Sys/Dhcp", dhcp != 0 ? "1" : "0");
    request.XaddSegment (c, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (dnsIP));
    return xudpSendBroadcastCommandToAllInterfaces (&request);
}

bool XOrvaneService::XsendDeviceRemoteResetRequest (XDeviceID* device, bool byTCP, bool byUDP)
{
    // When the TCP reset gets an Ok reply, the function returns true and no UDP reset is sent.
    if (byTCP)
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandReset);
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (xtcpSendControlCommandAndGetReply (device, &request, reply, length))
            return true;
        xlogError ("XOrvaneService->XsendSimpleTCPStringCommand: Error sending message");
    }
    // UDP is used when TCP was not asked for or failed. With both flags false, or byUDP set and a
    // null device, the result is false.
    if (byUDP && device != nullptr)
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandReset);
        request.XaddSegment (VelmarOrvaneCommandReset, "/Int/SrcMac", xownMacText());
        request.XaddSegment (VelmarOrvaneCommandReset, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
        return xudpSendBroadcastCommandToAllInterfaces (&request);
    }
    return false;
}

bool XOrvaneService::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandRun);
    // The firmware path is sent as the segment's value, and success means only that the bytes were
    // written.
    if (request.XaddSegment (VelmarOrvaneCommandRun, "/Dev/FirmwareRun", "/root/tmp/Firmware.zip") == 0
        || ! xtcpSendControlCommandNoReply (device, &request))
    {
        xlogError ("XOrvaneService->XsendTCPStringCommandNoReply: Error sending message");
        return false;
    }
    return true;
}

// Returns true whenever the device resolves, even if the unsubscribe sends fail.
bool XOrvaneService::XdisconnectRemoteDevice (XDeviceID* device, bool releaseControl, bool releaseUpdate)
{
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
        return false;
    // The client is fetched once into a shared pointer, which keeps it alive for the release call
    // below.
    if (const auto controlClient = clients.XgetControlClient(); releaseControl && controlClient != nullptr)
        controlClient->XreleaseConnection (address.deviceID, address.ip, address.controlPort);
    if (const auto updateClient = clients.XgetUpdateClient(); releaseUpdate && updateClient != nullptr)
    {
        if (address.deviceID == 0)
        {
            xlogError ("XOrvaneService::xunscribeAllforUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        }
        else if (updateClient->XcheckTCPConnectionExists (address.deviceID, address.ip, address.updatePort))
        {
            juce::Array<juce::String*> targets;
            // The targets to unsubscribe are the startup subscription lists gathered from every
            // DSP listener for this device.
            xforEachListener (dspListeners, [&] (XOrvaneDSPServiceListener* l)
                              { l->XObtainStartupSubscriptionList ((juce::int64) address.deviceID, targets); });
            if (! targets.isEmpty())
            {
                juce::Array<XOrvaneSharedBytes> messages;
                xbuildTargetMessages (VelmarOrvaneCommandUnsubscribe, targets, messages);
                for (auto& bytes : messages)
                    if (! updateClient->XsendMessage (address.deviceID, address.ip, address.updatePort, false,
                                                      const_cast<void*> (bytes->getData()), (unsigned) bytes->getSize()))
                    {
                        xlogError ("XOrvaneService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message");
                        // The first failed send stops further unsubscriptions, but the update
                        // connection is still released below.
                        break;
                    }
            }
        }
        updateClient->XreleaseConnection (address.deviceID, address.ip, address.updatePort);
    }
    return true;
}
