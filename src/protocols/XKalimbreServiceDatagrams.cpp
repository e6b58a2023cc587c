// Older-family datagrams: what devices report to the UDP servers, and the UDP sends.
#include "protocols/XKalimbreService.h"
#include "protocols/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "network/XUDPClient.h"
#include <cstdio>
#include <cstring>

// The command as printf's "0x%4x" gives it.
juce::String XKalimbreService::xformatCommand (juce::uint16 command)
{
    char text[16];
    // The width of 4 pads with spaces, not zeros, so 0x1a becomes "0x  1a" and 0x1234 becomes
    // "0x1234"; a 16-bit command has at most four hex digits, so the 16-byte buffer always fits.
    std::snprintf (text, sizeof (text), "0x%4x", (unsigned) command);
    return text;
}

// True only when a system device is set and the six bytes at C_sourceAt equal its MAC; without a
// system device no frame counts as our own. The caller must already have checked that the frame
// reaches past those six bytes.
bool XKalimbreService::xisOwnFrame (const juce::uint8* frame)
{
    if (XKalimbreMessage::C_systemDevice.load() == nullptr)
        return false;
    juce::uint8 own[6];
    XKalimbreMessage::XgetSystemDeviceMac (own);
    return std::memcmp (frame + XKalimbreMessage::C_sourceAt, own, 6) == 0;
}

// Entry point for each datagram from the UDP servers: checks the frame against its own length
// field, drops frames this runtime sent, then dispatches on payload type. status may be null; when
// given, it ends as 0 for handled payloads, 0x82 for an unknown payload type, or whatever
// xhandleUDPCPUMessage sets, and it is left untouched for malformed or own frames.
void XKalimbreService::XudpMessageHandler (juce::MemoryBlock& datagram, unsigned size, unsigned char* status)
{
    auto* frame = static_cast<juce::uint8*> (datagram.getData());
    // Reads never go past the smaller of the claimed size and the block's real size, so an
    // oversized size argument cannot run off the buffer.
    const unsigned available = (unsigned) juce::jmin ((size_t) size, datagram.getSize());
    // The length field counts every byte but the first two, so a field of 30 needs at least 32
    // available bytes; frames under 20 bytes or shorter than a header are rejected before anything
    // else reads them.
    const juce::uint16 length = XKalimbreMessage::XreadLengthField (frame, available);
    // Only what lies inside the frame received counts.
    if (available < 20 || length < XKalimbreMessage::C_headerLength || (unsigned) length + 2 > available)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XudpMessageHandler: Malformed frame of " + juce::String (available)
                                       + " bytes with length " + juce::String (length) + ". Skipping");
        return;
    }
    const unsigned frameBytes = (unsigned) length + 2;
    // Our own broadcasts come back to us and return here before status is written.
    if (xisOwnFrame (frame))
        return;

    unsigned char ignored = 0;
    // Binds to the caller's status or to a local, so each case can write a result without a null
    // check.
    auto& result = status != nullptr ? *status : ignored;
    switch (XKalimbreMessage::XgetPayloadType (frame, length))
    {
        case XKALIMBRE_PAYLOAD_DSP:
            result = 0;
            xhandleDSPValues (frame, frameBytes, false, nullptr);
            break;
        case XKALIMBRE_PAYLOAD_DSP_MULTI:
            result = 0;
            xhandleDSPValues (frame, frameBytes, true, nullptr);
            break;
        // Accepted with status 0 but not processed.
        case XKALIMBRE_PAYLOAD_PC_DATA:
            result = 0;
            break;
        case XKALIMBRE_PAYLOAD_CPU:
            // The CPU handler writes the status itself, including its error codes.
            xhandleUDPCPUMessage (frame, frameBytes, status);
            break;
        default:
            result = 0x82;
            break;
    }
}

// Delivers DSP parameter values to dspListeners. A single-value frame carries one parameter; a
// multi frame carries a counted list whose count must match what the frame holds. Returns false
// for a frame that cannot be read and true otherwise, also when no listener wants the device. When
// lastAddress is given, it ends holding the last parameter delivered.
bool XKalimbreService::xhandleDSPValues (juce::uint8* frame, unsigned frameBytes, bool multi, XDSPVelmarParameterID* lastAddress)
{
    // frameBytes - 2 gives back the length field value that XudpMessageHandler added 2 to.
    const juce::uint64 deviceID = XKalimbreMessage::XgetDeviceID (frame, (juce::uint16) (frameBytes - 2));
    if (! multi)
    {
        XKalimbreDSPWriteMessage message;
        message.XinitializeMessage (nullptr, frame, frameBytes);
        XDSPVelmarParameterID parameter;
        juce::int32 value = 0;
        if (! message.XreadDSPParameter (&parameter, &value))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleDSPValues: Parameter frame of " + juce::String (frameBytes)
                                           + " bytes carries no value. Skipping");
            return false;
        }
        // The proxy key is rebuilt from the parameter just read, before any listener sees it.
        parameter.XregenerateProxyKey();
        dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPKalimbreDataUpdated (deviceID, &parameter, value); });
        if (lastAddress != nullptr)
            lastAddress->XcopyFromIDObject (&parameter);
        return true;
    }

    XKalimbreDSPMultiWriteMessage message;
    message.XinitializeMessage (nullptr, frame, frameBytes);
    // The count is checked against the frame before anything is passed on.
    const int entries = message.XgetMultiPayload()->XgetCarriedEntryCount();
    // A declared count that differs from the entries the frame carries rejects the whole frame, so
    // no partial list reaches listeners.
    if (entries != (int) message.XgetMultiPayload()->XgetEntryCount())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleDSPValues: Frame of " + juce::String (frameBytes) + " bytes cannot carry "
                                       + juce::String ((int) message.XgetMultiPayload()->XgetEntryCount()) + " entries. Skipping");
        return false;
    }
    bool interested = false;
    // Listeners set interested to true when they want this device; if none does, no entry is
    // decoded and the call still counts as handled.
    dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPQueryInterestedInDevice (deviceID, interested); });
    if (! interested)
        return true;
    for (int i = 0; i < entries; ++i)
    {
        XDSPVelmarParameterID parameter;
        juce::int32 value = 0;
        // Stops at the first entry that cannot be read; entries before it have already been
        // delivered.
        if (! message.XreadDSPParameter ((juce::uint16) i, &parameter, &value))
            break;
        parameter.XregenerateProxyKey();
        dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPKalimbreDataUpdated (deviceID, &parameter, value); });
        if (lastAddress != nullptr)
            lastAddress->XcopyFromIDObject (&parameter);
    }
    return true;
}

// Handles a CPU payload. A non-zero result code in the frame gives status 0x80 and nothing else
// happens. Otherwise status is 0, except 0x81 when a device-info reply names another device and
// 0x83 for an unknown command; a device-info reply too short to read is logged but keeps status 0.
void XKalimbreService::xhandleUDPCPUMessage (juce::uint8* frame, unsigned frameBytes, unsigned char* status)
{
    unsigned char ignored = 0;
    auto& result = status != nullptr ? *status : ignored;
    const auto length = (juce::uint16) (frameBytes - 2);
    const juce::uint16 command = XKalimbreCPUMessage::XgetCPUCommand (frame, length);
    if (XKalimbreMessage::XgetResultCode (frame, length) != 0)
    {
        result = 0x80;
        return;
    }
    const juce::uint64 deviceID = XKalimbreMessage::XgetDeviceID (frame, length);
    result = 0;
    switch (command)
    {
        case XKALIMBRE_CMD_DEVICE_INFO_REQUEST:
            // An info request is answered only when announceSelf is set.
            if (announceSelf)
                xsendSystemDeviceInfo();
            break;
        // Known commands that need no action.
        case XKALIMBRE_CMD_UNNAMED_50:
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_REMOTE_RESET:
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_UNNAMED_50:
            break;
        case XKALIMBRE_CMD_UDP_TEST:
            XsendDeviceUDPTestResponse (nullptr);
            break;
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_HEARTBEAT:
        {
            const juce::uint16 word = XKalimbreCPUMessage::XgetCPUPayloadSequence (frame, length);
            deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l) { l.XDeviceHeartBeatReceived (deviceID, word); });
            break;
        }
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_PRESET_RECALLED:
            deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l) { l.XDevicePresetRecalled (deviceID); });
            break;
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_DEVICE_INFO_REQUEST:
        {
            XKalimbreDeviceID identity;
            XKalimbreCPUDeviceInfoMessage message;
            message.XinitializeMessage (nullptr, frame, frameBytes);
            if (! message.XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XreadDeviceInfo (identity))
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleUDPCPUMessage: Device Info Message of " + juce::String (frameBytes)
                                               + " bytes is too short. Skipping Device Info");
                break;
            }
            // The device ID inside the payload must equal the one in the frame header.
            if (identity.deviceID != deviceID)
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                                               + juce::String (deviceID) + " Not match with Device Info Data! Skipping Device Info");
                result = 0x81;
                break;
            }
            deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l) { l.XDeviceInfoReceived (deviceID, &identity, true); });
            break;
        }
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_NETLIST_RENEWED:
            deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l) { l.XDeviceNetlistRenewed (deviceID); });
            break;
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_UDP_TEST:
            deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l) { l.XDeviceUDPTestResultReceived (deviceID); });
            break;
        default:
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleUDPCPUMessage: Unexpected CPU command received :" + xformatCommand (command));
            result = 0x83;
            break;
    }
}

//==============================================================================
unsigned XKalimbreService::xprepareDatagram (XDeviceID* device, XKalimbreMessage* message, const juce::String& broadcastAddress,
                                             juce::String& destination)
{
    // Addresses the frame to the device's MAC, or to none for a broadcast, before updating length
    // and CRC, so the CRC covers the final address. Returns 0 for a null message, else the frame
    // length capped at the buffer length; destination becomes the device's IP text or
    // broadcastAddress.
    if (message == nullptr)
        return 0;
    destination = device != nullptr ? device->ipText : broadcastAddress;
    message->XaddressFrame (device != nullptr ? device->mac : nullptr, 2);
    message->XupdateMessageLengthAndCRC();
    return (unsigned) juce::jmin (message->XgetFrameLength(), (juce::uint64) message->XgetBufferLength());
}

bool XKalimbreService::xudpSendCommand (XDeviceID* device, XKalimbreMessage* message)
{
    juce::String destination;
    const unsigned size = xprepareDatagram (device, message, "255.255.255.255", destination);
    auto client = XgetUDPClient();
    if (client != nullptr && size > 0
        && client->XsendMessage (destination, settings.deviceUdpPort, client->XgetDefaultLocalPort(), message->XgetBuffer(), size))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xudpSendCommand: Error writing UDP message to remote");
    return false;
}

// Sends one datagram on every host interface listed in the system settings, or through the
// client's default route when none is listed. Per-interface failures are only logged, so once the
// datagram is non-empty and interfaces exist the call returns true.
bool XKalimbreService::xudpSendCommandToAllInterfaces (XDeviceID* device, XKalimbreMessage* message)
{
    XSystemSetting::XguardInitialized();
    juce::String destination;
    const unsigned size = xprepareDatagram (device, message, XUDPClientConnection::C_broadcastIP, destination);
    if (size == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    auto client = XgetUDPClient();
    juce::StringArray interfaces;
    {
        // The address list is copied under the system device lock, and sending happens after the
        // lock is released.
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        interfaces = XSystemSetting::C_Singleton.hostIPAddressList;
    }
    if (interfaces.isEmpty())
    {
        if (client == nullptr
            || ! client->XsendMessage (destination, settings.deviceUdpPort, client->XgetDefaultLocalPort(), message->XgetBuffer(), size))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to generic interface");
            return false;
        }
        return true;
    }
    for (auto& address : interfaces)
        if (client == nullptr || ! client->XsendMessageToInterface (destination, address, settings.deviceUdpPort, message->XgetBuffer(), size))
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to interface :" + address);
    return true;
}

// Returns false only when no UDP client exists; a failed send is logged and still returns true.
bool XKalimbreService::XsendDeviceUDPTestResponse (XDeviceID* device)
{
    if (XgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceUDPTestResponse: UDP Client not available. Send Aborted!");
        return false;
    }
    XKalimbreCPUCommandMessage answer;
    answer.XinitializeMessage();
    // The reply flag turns the test command into its answer, the same value the receive switch
    // hands to XDeviceUDPTestResultReceived.
    answer.XloadCommand (XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_UDP_TEST, 0, 0);
    if (! xudpSendCommand (device, &answer))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceUDPTestResponse: Error writing UDP message to remote");
    return true;
}
