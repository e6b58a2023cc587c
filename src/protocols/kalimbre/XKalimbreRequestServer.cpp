/*
 * Serves the requests that arrive on the runtime's own TCP server. XtcpMessageHandler first checks
 * that the frame fits the received block and that its length field agrees with size. It then
 * dispatches by payload type: DSP value frames go to the shared value reports, CPU command frames
 * to xhandleTCPCPUMessage, and PC data frames, the only ones allowed in the extended form, to
 * xhandleTCPPCConfigMessage. Each handler that answers builds a reply message and passes it
 * through xfinishReply, which addresses it back to the request's source, fixes its length and CRC,
 * and copies it into the reply block. A reply size left at zero means no answer was written;
 * status receives a refusal code or, for bulk and PC data loads, the load's own result code.
 */
#include "protocols/kalimbre/XKalimbreRequestServer.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "protocols/kalimbre/XKalimbreServiceSupport.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include <cstring>

namespace xkalimbrerequestserver
{
    // The bulk-load kind and action of a command word, or false.
    static bool bulkLoadOfCommand (juce::uint16 command, XKalimbreBulkLoadType& kind, XKalimbreBulkLoadAction& action)
    {
        // One row per bulk-load kind, holding the three command words that begin a load of that
        // kind, carry its data and end it.
        struct Row { juce::uint16 begin, data, end; XKalimbreBulkLoadType kind; };
        static const Row rows[] = {
            { XKALIMBRE_CMD_NETLIST_LOAD_BEGIN, XKALIMBRE_CMD_NETLIST_LOAD_DATA, XKALIMBRE_CMD_NETLIST_LOAD_END, XKALIMBRE_BULK_NETLIST },
            { XKALIMBRE_CMD_SCHEMATIC_LOAD_BEGIN, XKALIMBRE_CMD_SCHEMATIC_LOAD_DATA, XKALIMBRE_CMD_SCHEMATIC_LOAD_END, XKALIMBRE_BULK_SCHEMATIC },
            { XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN, XKALIMBRE_CMD_FIRMWARE_LOAD_DATA, XKALIMBRE_CMD_FIRMWARE_LOAD_END, XKALIMBRE_BULK_FIRMWARE },
            { XKALIMBRE_CMD_PRESET_LOAD_BEGIN, XKALIMBRE_CMD_PRESET_LOAD_DATA, XKALIMBRE_CMD_PRESET_LOAD_END, XKALIMBRE_BULK_PRESET },
            { XKALIMBRE_CMD_MINI_PANEL_LOAD_BEGIN, XKALIMBRE_CMD_MINI_PANEL_LOAD_DATA, XKALIMBRE_CMD_MINI_PANEL_LOAD_END, XKALIMBRE_BULK_MINI_PANEL },
            { XKALIMBRE_CMD_FILE_LOAD_BEGIN, XKALIMBRE_CMD_FILE_LOAD_DATA, XKALIMBRE_CMD_FILE_LOAD_END, XKALIMBRE_BULK_FILE },
        };
        // Rows are scanned in order and the first matching word wins. kind is written for every
        // row tried, so it only has meaning when true is returned.
        for (auto& row : rows)
        {
            kind = row.kind;
            if (command == row.begin) { action = XKALIMBRE_BULK_BEGIN; return true; }
            if (command == row.data)  { action = XKALIMBRE_BULK_DATA;  return true; }
            if (command == row.end)   { action = XKALIMBRE_BULK_END;   return true; }
        }
        // A word found in no row, such as a device command, returns false, and the caller refuses
        // it.
        return false;
    }
}

using namespace xkalimbrerequestserver;

// Holds references only: the device pointer, the listener list, the value reports and the bulk
// loads belong to the owner and must outlive this server.
XKalimbreRequestServer::XKalimbreRequestServer (const std::atomic<XDeviceID*>& device,
                                                XSharedListenerList<XKalimbreDeviceServiceListener>& listeners,
                                                const XKalimbreValueReports& valueReports, XKalimbreBulkLoads& loads)
    : ownDevice (device), deviceListeners (listeners), values (valueReports), bulkLoads (loads)
{
}

void XKalimbreRequestServer::XtcpMessageHandler (int, juce::MemoryBlock& request, unsigned size, juce::MemoryBlock& reply,
                                                 unsigned* replySize, unsigned char* status)
{
    // When the caller passes no reply-size or status pointer, writes go to these locals, so the
    // code below can write through replyLength and result without checking.
    unsigned ignoredSize = 0;
    unsigned char ignoredStatus = 0;
    auto& replyLength = replySize != nullptr ? *replySize : ignoredSize;
    auto& result = status != nullptr ? *status : ignoredStatus;
    // Cleared first so that every early return, including malformed frames and unknown payloads,
    // reports that no reply was written.
    replyLength = 0;

    // size is the frame's L (EL for the extended form); the frame is size + 2 bytes.
    auto* frame = static_cast<juce::uint8*> (request.getData());
    // Computed in 64 bits so that size + 2 cannot wrap. For example, size 30 means a 32-byte
    // frame, and the request block must hold at least 32 bytes.
    const juce::uint64 frameBytes = (juce::uint64) size + 2;
    const juce::uint16 length = XKalimbreMessage::XreadLengthField (frame, request.getSize());
    // A length field of 0xFFFF marks the extended form. In the short form the field must equal
    // size exactly, or the frame is dropped.
    const bool extended = length == 0xFFFF;
    // The type byte is read only once the frame is known to lie inside the block and to hold a
    // full header. Otherwise 0xFF is used, and the check below rejects the frame before the switch
    // is reached.
    const juce::uint8 type = frameBytes <= request.getSize() && size >= XKalimbreMessage::C_headerLength
                               ? frame[XKalimbreMessage::C_payloadTypeAt] : (juce::uint8) 0xFF;
    // Only PC data comes in the extended form.
    if (frameBytes > request.getSize() || size < XKalimbreMessage::C_headerLength || (! extended && length != size)
        || (extended && (size < 25 || type != XKALIMBRE_PAYLOAD_PC_DATA)))
    {
        // Malformed frames are dropped with no reply, and status is left as the caller set it.
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XtcpMessageHandler: Malformed frame of " + juce::String (size + 2) + " bytes. Skipping");
        return;
    }
    switch (type)
    {
        case XKALIMBRE_PAYLOAD_DSP:
        case XKALIMBRE_PAYLOAD_DSP_MULTI:
        {
            // A frame that does not carry what it claims is answered at once with no address.
            XDSPVelmarParameterID lastAddress;
            // The whole frame, including its two trailing bytes, goes to the value reports.
            // lastAddress is the address echoed back in the answer.
            const bool handled = values.XhandleDSPValues (frame, (unsigned) frameBytes, type == XKALIMBRE_PAYLOAD_DSP_MULTI, &lastAddress);
            XKalimbreDSPReadMessage answer;
            answer.XinitializeMessage();
            answer.XgetPayloadAs<XKalimbreDSPReadPayload>()->XloadDSPParameter (&lastAddress);
            if (! handled)
            {
                // The refusal goes both into the answer's result code and into status. On success,
                // status is left untouched.
                answer.XsetResultCode (XKalimbreServiceSupport::C_refusedPayload);
                result = XKalimbreServiceSupport::C_refusedPayload;
            }
            // The DSP answer is sent whether or not the values were handled.
            xfinishReply (answer, frame, reply, replySize);
            return;
        }
        case XKALIMBRE_PAYLOAD_CPU:
            xhandleTCPCPUMessage (frame, (unsigned) frameBytes, reply, replySize, status);
            return;
        case XKALIMBRE_PAYLOAD_PC_DATA:
            xhandleTCPPCConfigMessage (frame, (unsigned) frameBytes, reply, replySize, status);
            return;
        default:
            break;
    }
    // Payload types with no handler are logged and refused without a reply.
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XtcpMessageHandler: Unexpected Payload :" + juce::String ((int) type));
    result = XKalimbreServiceSupport::C_refusedPayload;
}

void XKalimbreRequestServer::xfinishReply (XKalimbreMessage& message, const juce::uint8* request, juce::MemoryBlock& reply,
                                           unsigned* replySize)
{
    // The answer is addressed to the source field of the request. If the length and CRC cannot be
    // updated, nothing is copied, and the reply size keeps its earlier value, which is zero when
    // called through XtcpMessageHandler.
    message.XaddressFrame (request + XKalimbreMessage::C_sourceAt, 1);
    if (! message.XupdateMessageLengthAndCRC())
        return;
    const auto bytes = (size_t) message.XgetFrameLength();
    // The reply block only ever grows. A larger block keeps its extra bytes, so replySize, not the
    // block's size, gives the answer's length.
    if (reply.getSize() < bytes)
        reply.setSize (bytes);
    std::memcpy (reply.getData(), message.XgetBuffer(), bytes);
    if (replySize != nullptr)
        *replySize = (unsigned) bytes;
}

void XKalimbreRequestServer::xrenameOwnDevice (const juce::String& name)
{
    auto* device = ownDevice.load();
    // With no own device, for example after XstopService, the name is dropped and the caller's
    // answer is not changed.
    if (device == nullptr)
        return;
    XSystemSetting::XguardInitialized();
    // Under the system device lock: when the own device is the system device, the rename goes
    // through XSystemSetting; otherwise only this device's name field changes.
    const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
    if (device == XSystemSetting::C_Singleton.systemDevice.get())
        XSystemSetting::XrenameSystemDevice (name);
    else
        device->name = name;
}

void XKalimbreRequestServer::xhandleTCPCPUMessage (juce::uint8* frame, unsigned frameBytes, juce::MemoryBlock& reply, unsigned* replySize,
                                                   unsigned char* status)
{
    unsigned char ignored = 0;
    auto& result = status != nullptr ? *status : ignored;
    // Converts back to the frame's L, the form the CPU field readers take. A 40-byte frame gives
    // 38.
    const auto length = (juce::uint16) (frameBytes - 2);
    const juce::uint16 command = XKalimbreCPUMessage::XgetCPUCommand (frame, length);
    const juce::uint16 preset = XKalimbreCPUMessage::XgetCPUPresetNumber (frame, length);
    const juce::uint16 sequence = XKalimbreCPUMessage::XgetCPUPayloadSequence (frame, length);

    juce::uint8 code = XKALIMBRE_RESULT_OK;
    XKalimbreBulkLoadType kind = XKALIMBRE_BULK_NETLIST;
    XKalimbreBulkLoadAction action = XKALIMBRE_BULK_BEGIN;
    // By default the answer echoes the command word with the reply flag set.
    juce::uint16 replyCommand = (juce::uint16) (XKALIMBRE_REPLY_FLAG | command);
    switch (command)
    {
        case XKALIMBRE_CMD_REMOTE_RESET:
        case XKALIMBRE_CMD_TCP_TEST:
            // A TCP test is answered as if it were a remote reset.
            replyCommand = XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_REMOTE_RESET;
            break;
        case XKALIMBRE_CMD_DEVICE_NAME_CHANGE:
        {
            XKalimbreCPUDeviceNameMessage message;
            message.XinitializeMessage (nullptr, frame, frameBytes);
            // A name request whose frame holds no payload is refused, and the device is not
            // renamed.
            if (! message.XcarriesPayload())
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleTCPCPUMessage: Name request of " + juce::String (frameBytes)
                                               + " bytes carries no name. Refused");
                code = XKalimbreServiceSupport::C_refusedCommand;
                break;
            }
            xrenameOwnDevice (message.XgetPayloadAs<XKalimbreCPUDeviceNamePayload>()->XgetName());
            break;
        }
        case XKALIMBRE_CMD_FLASH:
        {
            XKalimbreCPUActionMessage message;
            message.XinitializeMessage (nullptr, frame, frameBytes);
            if (! message.XcarriesPayload())
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleTCPCPUMessage: Flash request of " + juce::String (frameBytes)
                                               + " bytes carries no action. Refused");
                code = XKalimbreServiceSupport::C_refusedCommand;
                break;
            }
            // Only action 1 turns flashing on; any other value turns it off.
            const bool on = message.XgetPayloadAs<XKalimbreCPUActionPayload>()->XgetAction() == 1;
            deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l) { l.XDeviceFlashActionReceived (on); });
            break;
        }
        default:
            // Anything that is not a bulk-load command word is refused with no reply at all, not
            // even an error answer.
            if (! bulkLoadOfCommand (command, kind, action))
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleTCPCPUMessage: Unexpected CPU command received :" + XKalimbreServiceSupport::XformatCommand (command));
                result = XKalimbreServiceSupport::C_refusedCommand;
                return;
            }
            // Only data blocks carry a payload. Begin and end actions pass no message to the bulk
            // loads.
            if (action == XKALIMBRE_BULK_DATA)
            {
                // A view on the received block: its data size comes from the frame.
                XKalimbreCPUDataLoadMessage block (std::make_unique<XKalimbreCPUDataLoadPayload> ((juce::uint16) 0));
                block.XinitializeMessage (nullptr, frame, frameBytes);
                code = bulkLoads.XhandleBulkDataLoadMessage (kind, action, &block);
            }
            else
            {
                code = bulkLoads.XhandleBulkDataLoadMessage (kind, action, nullptr);
            }
            // Bulk loads report their own result code in status, success included.
            result = code;
            break;
    }

    // Refusals from name and flash requests reach status here. Their successful outcomes leave
    // status as the caller set it.
    if (code == XKalimbreServiceSupport::C_refusedCommand)
        result = code;
    XKalimbreCPUCommandMessage answer;
    answer.XinitializeMessage();
    // Preset number and sequence are echoed back, so the peer can match the answer to its request.
    answer.XloadCommand (replyCommand, preset, sequence);
    answer.XsetResultCode (code);
    xfinishReply (answer, frame, reply, replySize);
}

void XKalimbreRequestServer::xhandleTCPPCConfigMessage (juce::uint8* frame, unsigned frameBytes, juce::MemoryBlock& reply,
                                                        unsigned* replySize, unsigned char* status)
{
    unsigned char ignored = 0;
    auto& result = status != nullptr ? *status : ignored;
    // Clamped so that a large extended frame neither wraps in the 16-bit cast nor reaches 0xFFFF,
    // the extended marker. For example, frameBytes 70002 gives 70000, which is clamped to 65534,
    // where a plain cast would give 4464.
    const auto shortLength = (juce::uint16) juce::jmin (frameBytes - 2, 0xFFFEu);
    const juce::uint16 command = XKalimbreCPUMessage::XgetCPUCommand (frame, shortLength);

    // fixedName null means the file name comes from the peer's payload. firmware chooses which
    // listener event follows a successful write.
    struct Target { juce::uint16 command; const char* fixedName; const char* kind; bool firmware; };
    static const Target targets[] = {
        { XKALIMBRE_CMD_PC_PANEL_CONFIG_LOAD, "ControlPanelConfig.xml", "config", false },
        { XKALIMBRE_CMD_PC_IMAGE_FILE_LOAD, nullptr, "iamge", false },
        { XKALIMBRE_CMD_PANEL_FIRMWARE_LOAD, "OrvaneControlFW.zip", "firmware", true },
    };
    const Target* target = nullptr;
    for (auto& t : targets)
        if (t.command == command)
            target = &t;
    // Unknown PC data commands get no reply, only a refused status.
    if (target == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleTCPPCConfigMessage: Unexpected CPU command received :" + XKalimbreServiceSupport::XformatCommand (command));
        result = XKalimbreServiceSupport::C_refusedCommand;
        return;
    }

    // The data must lie inside the frame, before its end byte.
    XKalimbreCPUPCDataLoadMessage message;
    message.XinitializeMessage (nullptr, frame, frameBytes);
    juce::uint32 size = 0;
    const juce::uint8* data = nullptr;
    // Answers with command + 1 as the reply word, with preset and sequence zero, and copies the
    // code into status as well.
    const auto answerWith = [&] (juce::uint8 code)
    {
        XKalimbreCPUCommandMessage answer;
        answer.XinitializeMessage();
        answer.XloadCommand ((juce::uint16) (command + 1), 0, 0);
        answer.XsetResultCode (code);
        xfinishReply (answer, frame, reply, replySize);
        result = code;
    };
    // Unlike an unknown command, data that does not fit is refused with an answer.
    if (! message.XgetDataSizeAndBufferFromMessage (size, data))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xhandleTCPPCConfigMessage: Data size " + juce::String (size)
                                       + " larger than the frame of " + juce::String (frameBytes) + " bytes. Refused");
        answerWith (XKalimbreServiceSupport::C_refusedCommand);
        return;
    }

    // Config and firmware loads always write their fixed file; image loads use the name the peer
    // sent.
    const juce::String name = target->fixedName != nullptr ? juce::String (target->fixedName)
                                                            : message.XgetPayloadAs<XKalimbreCPUPCDataLoadPayload>()->XgetName();
    // Starts as a file error, so a refused name is answered with XKALIMBRE_RESULT_FILE_ERROR.
    juce::uint8 code = XKALIMBRE_RESULT_FILE_ERROR;
    // A plain file name inside the application data folder, nothing else.
    juce::File file;
    // A name that resolves to a directory is refused as well.
    if (! XFileConfinement (XKalimbreServiceSupport::XapplicationDataFolder()).XresolvePlainName (name, file) || file.isDirectory())
    {
        // The peer's name is not echoed into the log.
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xhandleTCPPCConfigMessage: refused file name: not a plain name inside the data folder");
    }
    else
    {
        // The old file stays until the new one is complete; when it cannot be replaced, it
        // counts as not removable.
        const bool hadOldFile = file.existsAsFile();
        // The temporary file sits beside the target and is prefixed with a random 64-bit hex
        // value, so two loads of the same name do not write the same temporary.
        const auto temporary = file.getSiblingFile ("temp_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                    + "_" + file.getFileName());
        // An empty load writes nothing and still counts as a successful write.
        const auto written = XUtility::XreplaceFileThroughTemporary (file, temporary, [&] (juce::FileOutputStream& stream)
                                                                     { return size == 0 || stream.write (data, size); });
        if (written == XUtility::XREPLACE_DONE)
        {
            code = XKALIMBRE_RESULT_OK;
        }
        else if (written == XUtility::XREPLACE_NOT_MOVED || hadOldFile)
        {
            code = XKALIMBRE_RESULT_OLD_FILE_KEPT;
            XLogger::Xlog (XLOG_ERROR, juce::String ("XKalimbreService::xhandleTCPPCConfigMessage: error removing old ") + target->kind
                                           + " File:" + file.getFileName());
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xhandleTCPPCConfigMessage: error writing File:" + file.getFileName());
        }
    }
    // Listeners hear of a load only when the file was fully replaced: firmware raises the Android
    // firmware event, while config and image loads raise the config reload event.
    if (code == XKALIMBRE_RESULT_OK)
    {
        if (target->firmware)
            deviceListeners.XcallReverse ([] (XKalimbreDeviceServiceListener& l) { l.XAndroidFirmwareLoadReceived(); });
        else
            deviceListeners.XcallReverse ([] (XKalimbreDeviceServiceListener& l) { l.XConfigReLoadReceived(); });
    }

    // Every request that passed the data check is answered with the final code.
    answerWith (code);
}
