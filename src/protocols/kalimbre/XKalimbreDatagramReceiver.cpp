/*
 * Handles each received UDP datagram of the protocol: it checks that the frame is whole, drops
 * frames sent from the own system device, and dispatches by payload type. DSP values go to the
 * value-report handler, and CPU frames are decoded by command. Peer requests trigger the answer
 * callbacks, while replies and reports go to the device listeners in reverse order. The status
 * byte, when given, gets 0 for a handled frame, or 0x80 to 0x83 for a failed result code, a
 * mismatched identity, an unknown payload type or an unknown command; malformed and own frames
 * leave it untouched.
 */
#include "protocols/kalimbre/XKalimbreDatagramReceiver.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "protocols/kalimbre/XKalimbreServiceSupport.h"
#include "foundation/XLogger.h"
#include "ids/XKalimbreDeviceID.h"
#include <cstring>

XKalimbreDatagramReceiver::XKalimbreDatagramReceiver (XSharedListenerList<XKalimbreDeviceServiceListener>& listeners,
                                                      const XKalimbreValueReports& valueReports, XHeardAddresses& heard,
                                                      Answers answerCalls)
    : deviceListeners (listeners), values (valueReports), heardAddresses (heard), answers (std::move (answerCalls))
{
}

bool XKalimbreDatagramReceiver::xisOwnFrame (const juce::uint8* frame)
{
    // Without a system device there is no own MAC to compare, so the frame is treated as foreign.
    if (XKalimbreMessage::C_systemDevice.load() == nullptr)
        return false;
    juce::uint8 own[6];
    XKalimbreMessage::XgetSystemDeviceMac (own);
    // Compares the frame's six source bytes with the own MAC.
    return std::memcmp (frame + XKalimbreMessage::C_sourceAt, own, 6) == 0;
}

void XKalimbreDatagramReceiver::XudpMessageHandler (juce::MemoryBlock& datagram, unsigned size, unsigned char* status,
                                                    const juce::String& senderAddress)
{
    auto* frame = static_cast<juce::uint8*> (datagram.getData());
    // The smaller of the reported size and the block size bounds every later read.
    const unsigned available = (unsigned) juce::jmin ((size_t) size, datagram.getSize());
    const juce::uint16 length = XKalimbreMessage::XreadLengthField (frame, available);
    // Only what lies inside the frame received counts.
    if (available < 20 || length < XKalimbreMessage::C_headerLength || (unsigned) length + 2 > available)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XudpMessageHandler: Malformed frame of " + juce::String (available)
                                       + " bytes with length " + juce::String (length) + ". Skipping");
        return;
    }
    const unsigned frameBytes = (unsigned) length + 2;
    if (xisOwnFrame (frame))
        return;

    unsigned char ignored = 0;
    // Binding to a local byte lets every branch set a result without checking for null.
    auto& result = status != nullptr ? *status : ignored;
    switch (XKalimbreMessage::XgetPayloadType (frame, length))
    {
        case XKALIMBRE_PAYLOAD_DSP:
            result = 0;
            // The flag tells the handler whether the frame holds a single value or a multi batch.
            values.XhandleDSPValues (frame, frameBytes, false, nullptr);
            break;
        case XKALIMBRE_PAYLOAD_DSP_MULTI:
            result = 0;
            values.XhandleDSPValues (frame, frameBytes, true, nullptr);
            break;
        // PC data is acknowledged with 0 but not processed.
        case XKALIMBRE_PAYLOAD_PC_DATA:
            result = 0;
            break;
        case XKALIMBRE_PAYLOAD_CPU:
            xhandleUDPCPUMessage (frame, frameBytes, status, senderAddress);
            break;
        default:
            result = 0x82;
            break;
    }
}

void XKalimbreDatagramReceiver::xhandleUDPCPUMessage (juce::uint8* frame, unsigned frameBytes, unsigned char* status,
                                                      const juce::String& senderAddress)
{
    unsigned char ignored = 0;
    auto& result = status != nullptr ? *status : ignored;
    // Recovers the length field value that passed the checks in XudpMessageHandler.
    const auto length = (juce::uint16) (frameBytes - 2);
    const juce::uint16 command = XKalimbreCPUMessage::XgetCPUCommand (frame, length);
    // A nonzero result code in the frame stops handling before any listener is told.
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
            answers.deviceInfoRequested();
            break;
        // These commands are accepted with status 0 and no further action.
        case XKALIMBRE_CMD_UNNAMED_50:
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_REMOTE_RESET:
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_UNNAMED_50:
            break;
        case XKALIMBRE_CMD_UDP_TEST:
            answers.udpTestRequested();
            break;
        case XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_HEARTBEAT:
        {
            const juce::uint16 word = XKalimbreCPUMessage::XgetCPUPayloadSequence (frame, length);
            // The sender's address is recorded only when both the device ID and the address are
            // known.
            if (deviceID != 0 && senderAddress.isNotEmpty())
                heardAddresses.XheardAt (deviceID, senderAddress);
            // Listeners receive the CPU payload sequence word along with the device ID.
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
            // XreadDeviceInfo fails when the frame does not carry the whole 1024-byte block; the
            // status then stays 0 and no listener is told.
            message.XinitializeMessage (nullptr, frame, frameBytes);
            if (! message.XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XreadDeviceInfo (identity))
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleUDPCPUMessage: Device Info Message of " + juce::String (frameBytes)
                                               + " bytes is too short. Skipping Device Info");
                break;
            }
            // The identity inside the block must match the device ID of the frame header, else the
            // status is 0x81.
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
            // Any other command is logged with its formatted number, and the status becomes 0x83.
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleUDPCPUMessage: Unexpected CPU command received :" + XKalimbreServiceSupport::XformatCommand (command));
            result = 0x83;
            break;
    }
}
