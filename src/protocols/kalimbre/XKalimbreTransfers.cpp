/*
 * Drives device uploads and downloads through an XKalimbreExchanger, which does all sending and
 * waits for replies. The block-transfer family describes each read or load as a constant
 * TransferKind row, giving its begin, data and end commands, message capacity, block-size source,
 * exact-reply flag, progress label and message factory. It hands that row to xtransfer, which
 * builds the data message and runs the exchanger's command sequence. PC data, image info, preset
 * mask and file info each send one command and log and return false on a failed exchange or when
 * the exchanger has no client. File loads send the begin message, numbered 4096-byte blocks and
 * the end message themselves, reporting progress after each block.
 */
#include "protocols/kalimbre/XKalimbreTransfers.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "ids/XDeviceID.h"

// Every request below is sent through the exchanger given here.
XKalimbreTransfers::XKalimbreTransfers (XKalimbreExchanger& e) : exchanger (e) {}

// One row of the block-transfer family.
struct XKalimbreTransfers::TransferKind
{
    // Sequence direction handed to the exchanger; each row below is either a read or a load.
    XKalimbreCommandSequenceType type;
    // The begin and end commands frame the sequence; block is the command loaded into the data
    // message.
    XKalimbreCPUCommand begin, block, end;
    // Payload capacity the data message is built with, and also the block size unless
    // callersBlockSize is set.
    juce::uint16 capacity;
    bool callersBlockSize;   // otherwise blocks of the capacity
    // Passed to the exchanger unchanged; among the rows below only the zipped firmware read sets
    // it.
    bool exactReply;
    // Label passed on to the exchanger's progress reporting; rows may share one, as all four
    // firmware rows do.
    int progressLabel;
    // Builds the row's message class at the given capacity, so a single xtransfer serves every
    // message type.
    std::unique_ptr<XKalimbreCPUDataLoadMessage> (*make) (juce::uint16 capacity);
};

namespace xkalimbretransfers
{
    // Instantiated once per message class, giving a plain function pointer that a constant
    // TransferKind row can hold.
    template <class Message>
    std::unique_ptr<XKalimbreCPUDataLoadMessage> makeTransferMessage (juce::uint16 capacity)
    {
        return std::make_unique<Message> (capacity);
    }
}

using namespace xkalimbretransfers;

// A fresh data message is built on each call, so the shared static rows carry no state between
// transfers. The message gets the row's data command, the preset and 0 before the sequence starts.
bool XKalimbreTransfers::xtransfer (const TransferKind& kind, XDeviceID* device, juce::uint16 preset, juce::uint8* buffer,
                                    unsigned size, unsigned blockSize)
{
    auto message = kind.make (kind.capacity);
    message->XinitializeMessage();
    message->XloadCommand ((juce::uint16) kind.block, preset, 0);
    // Example: XreadFirmwareFromDevice with blockSize 2048 uses 2048, while XreadNetlistFromDevice
    // ignores its 0 and uses 1024.
    const unsigned block = kind.callersBlockSize ? blockSize : kind.capacity;
    // A block size that 16 bits cannot hold is refused by the sequence as size 0.
    return exchanger.XsendCommandSequenceAndGetReply (device, kind.type, kind.begin, kind.end, XKALIMBRE_DATA_LOAD_DEFAULT,
                                                      (juce::uint16) (block <= 0xFFFF ? block : 0), message.get(), buffer, size,
                                                      kind.exactReply, kind.progressLabel);
}

// Each row is a function-local static, built once on first call; the 0 block size is ignored
// because callersBlockSize is false.
bool XKalimbreTransfers::XreadNetlistFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_NETLIST_READ_BEGIN, XKALIMBRE_CMD_NETLIST_READ_DATA, XKALIMBRE_CMD_NETLIST_READ_END,
                                     1024, false, false, 258, makeTransferMessage<XKalimbreCPUNetlistLoadMessage> };
    return xtransfer (kind, device, 0, buffer, size, 0);
}

// Load and read rows for the same data share capacity and message class and differ only in
// direction, commands and label.
bool XKalimbreTransfers::XloadNetlistToDevice (XDeviceID* device, juce::uint8* data, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_NETLIST_LOAD_BEGIN, XKALIMBRE_CMD_NETLIST_LOAD_DATA, XKALIMBRE_CMD_NETLIST_LOAD_END,
                                     1024, false, false, 257, makeTransferMessage<XKalimbreCPUNetlistLoadMessage> };
    return xtransfer (kind, device, 0, data, size, 0);
}

bool XKalimbreTransfers::XreadSchematicFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_SCHEMATIC_READ_BEGIN, XKALIMBRE_CMD_SCHEMATIC_READ_DATA, XKALIMBRE_CMD_SCHEMATIC_READ_END,
                                     512, false, false, 260, makeTransferMessage<XKalimbreCPUSchematicLoadMessage> };
    return xtransfer (kind, device, 0, buffer, size, 0);
}

bool XKalimbreTransfers::XloadSchematicToDevice (XDeviceID* device, juce::uint8* data, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_SCHEMATIC_LOAD_BEGIN, XKALIMBRE_CMD_SCHEMATIC_LOAD_DATA, XKALIMBRE_CMD_SCHEMATIC_LOAD_END,
                                     512, false, false, 259, makeTransferMessage<XKalimbreCPUSchematicLoadMessage> };
    return xtransfer (kind, device, 0, data, size, 0);
}

bool XKalimbreTransfers::Xread3rdPartyConfigFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_3RD_PARTY_READ_BEGIN, XKALIMBRE_CMD_3RD_PARTY_READ_DATA, XKALIMBRE_CMD_3RD_PARTY_READ_END,
                                     512, false, false, 488, makeTransferMessage<XKalimbreCPU3rdPartyConfigLoadMessage> };
    return xtransfer (kind, device, 0, buffer, size, 0);
}

bool XKalimbreTransfers::Xload3rdPartyConfigToDevice (XDeviceID* device, juce::uint8* data, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_3RD_PARTY_LOAD_BEGIN, XKALIMBRE_CMD_3RD_PARTY_LOAD_DATA, XKALIMBRE_CMD_3RD_PARTY_LOAD_END,
                                     512, false, false, 489, makeTransferMessage<XKalimbreCPU3rdPartyConfigLoadMessage> };
    return xtransfer (kind, device, 0, data, size, 0);
}

bool XKalimbreTransfers::XreadMiniPanelConfigFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_MINI_PANEL_READ_BEGIN, XKALIMBRE_CMD_MINI_PANEL_READ_DATA, XKALIMBRE_CMD_MINI_PANEL_READ_END,
                                     1024, false, false, 280, makeTransferMessage<XKalimbreCPUPanelMiniLoadMessage> };
    return xtransfer (kind, device, 0, buffer, size, 0);
}

bool XKalimbreTransfers::XloadMiniPanelConfigToDevice (XDeviceID* device, juce::uint8* data, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_MINI_PANEL_LOAD_BEGIN, XKALIMBRE_CMD_MINI_PANEL_LOAD_DATA, XKALIMBRE_CMD_MINI_PANEL_LOAD_END,
                                     1024, false, false, 279, makeTransferMessage<XKalimbreCPUPanelMiniLoadMessage> };
    return xtransfer (kind, device, 0, data, size, 0);
}

// Uses the same commands and capacity as XreadPresetDataFromDevice; only the fixed preset and the
// progress label differ.
bool XKalimbreTransfers::XreadCurrentDSPValueFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size)
{
    // The current values are preset 70, one past the stored presets.
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_PRESET_READ_BEGIN, XKALIMBRE_CMD_PRESET_READ_DATA, XKALIMBRE_CMD_PRESET_READ_END,
                                     512, false, false, 256, makeTransferMessage<XKalimbreCPUPresetLoadMessage> };
    return xtransfer (kind, device, 70, buffer, size, 0);
}

bool XKalimbreTransfers::XreadPresetDataFromDevice (XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_PRESET_READ_BEGIN, XKALIMBRE_CMD_PRESET_READ_DATA, XKALIMBRE_CMD_PRESET_READ_END,
                                     512, false, false, 262, makeTransferMessage<XKalimbreCPUPresetLoadMessage> };
    return xtransfer (kind, device, preset, buffer, size, 0);
}

bool XKalimbreTransfers::XloadPresetDataToDevice (XDeviceID* device, juce::uint16 preset, juce::uint8* data, unsigned size)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_PRESET_LOAD_BEGIN, XKALIMBRE_CMD_PRESET_LOAD_DATA, XKALIMBRE_CMD_PRESET_LOAD_END,
                                     512, false, false, 261, makeTransferMessage<XKalimbreCPUPresetLoadMessage> };
    return xtransfer (kind, device, preset, data, size, 0);
}

// The caller's blockSize is used here and is sent as 0 when it exceeds 65535.
bool XKalimbreTransfers::XreadFirmwareFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size, unsigned blockSize)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_FIRMWARE_READ_BEGIN, XKALIMBRE_CMD_FIRMWARE_READ_DATA, XKALIMBRE_CMD_FIRMWARE_READ_END,
                                     512, true, false, 623, makeTransferMessage<XKalimbreCPUFirmwareLoadMessage> };
    return xtransfer (kind, device, 0, buffer, size, blockSize);
}

// This is the only transfer that passes exactReply true, and its message capacity is 4096.
bool XKalimbreTransfers::XreadZipFirmwareFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size, unsigned blockSize)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_READ, XKALIMBRE_CMD_FIRMWARE_READ_BEGIN, XKALIMBRE_CMD_FIRMWARE_READ_DATA, XKALIMBRE_CMD_FIRMWARE_READ_END,
                                     4096, true, true, 623, makeTransferMessage<XKalimbreCPUZipFirmwareLoadMessage> };
    return xtransfer (kind, device, 0, buffer, size, blockSize);
}

bool XKalimbreTransfers::XloadFirmwareToDevice (XDeviceID* device, juce::uint8* data, unsigned size, unsigned blockSize)
{
    // Both firmware loads end with 37, the end command of the firmware reads.
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN, XKALIMBRE_CMD_FIRMWARE_LOAD_DATA, XKALIMBRE_CMD_FIRMWARE_READ_END,
                                     512, true, false, 623, makeTransferMessage<XKalimbreCPUFirmwareLoadMessage> };
    return xtransfer (kind, device, 0, data, size, blockSize);
}

// Uses the zip message at 4096 capacity but, unlike the zip read, does not ask for an exact reply.
bool XKalimbreTransfers::XloadZipFirmwareToDevice (XDeviceID* device, juce::uint8* data, unsigned size, unsigned blockSize)
{
    static const TransferKind kind { XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN, XKALIMBRE_CMD_FIRMWARE_LOAD_DATA, XKALIMBRE_CMD_FIRMWARE_READ_END,
                                     4096, true, false, 623, makeTransferMessage<XKalimbreCPUZipFirmwareLoadMessage> };
    return xtransfer (kind, device, 0, data, size, blockSize);
}

//==============================================================================
bool XKalimbreTransfers::xloadPCData (XDeviceID* device, XKalimbreCPUCommand command, const juce::String& name,
                                      const juce::uint8* data, unsigned size, const char* failure)
{
    // The frame is size + 62 bytes in a buffer of size + 100: a size whose buffer would wrap
    // 32 bits is refused.
    constexpr unsigned spare = 100;
    // A null pointer is accepted only together with size 0, which gives a frame with no data
    // bytes.
    if (size > 0xFFFFFFFFu - spare || (data == nullptr && size > 0))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (failure) + " Data of " + juce::String (size) + " bytes refused");
        return false;
    }
    // Zero-filled, so any bytes the frame does not use are 0; the HeapBlock frees the buffer on
    // every return path.
    juce::HeapBlock<juce::uint8> buffer ((size_t) size + spare, true);
    XKalimbreCPUPCDataLoadMessage request;
    request.XinitializeMessage (nullptr, buffer.get(), size + spare);
    request.XloadCommand ((juce::uint16) command, 0, 0);
    request.XloadData (name, data, size);
    XKalimbreCPUCommandMessage reply;
    reply.XinitializeMessage();
    // The client check runs first, so no send is tried without a client; the reply's content is
    // never read, only whether the exchange succeeded.
    if (! exchanger.XhasClient() || ! exchanger.XsendExtendedMessageCommandAndGetReply (device, &request, &reply))
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }
    return true;
}

// The three PC loaders differ only in command and log text; name and data go into one extended
// frame.
bool XKalimbreTransfers::XloadPCPanelConfigToDevice (XDeviceID* device, const juce::String& name, juce::uint8* data, unsigned size)
{
    return xloadPCData (device, XKALIMBRE_CMD_PC_PANEL_CONFIG_LOAD, name, data, size,
                        "XKalimbreService->XloadPCPanelConfigToDevice: Error sending Panel Config Load Request to device!");
}

bool XKalimbreTransfers::XloadPCImageFileToDevice (XDeviceID* device, const juce::String& name, juce::uint8* data, unsigned size)
{
    return xloadPCData (device, XKALIMBRE_CMD_PC_IMAGE_FILE_LOAD, name, data, size,
                        "XKalimbreService->XloadPCImageFileToDevice: Error sending Image Load Request to device!");
}

// name is a non-const reference here, but it is only passed on as a const reference.
bool XKalimbreTransfers::XloadAndroidFirmwareToDevice (XDeviceID* device, juce::String& name, juce::uint8* data, unsigned size)
{
    return xloadPCData (device, XKALIMBRE_CMD_PANEL_FIRMWARE_LOAD, name, data, size,
                        "XKalimbreService->XloadAndroidFirmwareToDevice: Error sending Android Firmware upgrade Request to device!");
}

//==============================================================================
bool XKalimbreTransfers::xloadImageInfo (XDeviceID* device, XKalimbreCPUCommand command, unsigned size, const juce::String& name,
                                         const char* failure)
{
    // Only the netlist info command gets the netlist message; any other command, the schematic one
    // included, gets the schematic info message.
    std::unique_ptr<XKalimbreCPUMessage> request;
    if (command == XKALIMBRE_CMD_NETLIST_INFO_LOAD)
        request = std::make_unique<XKalimbreCPUNetlistInfoMessage>();
    else
        request = std::make_unique<XKalimbreCPUSchematicInfoMessage>();
    request->XinitializeMessage();
    request->XloadCommand ((juce::uint16) command, 0, 0);
    // Both message types fill the same image-info payload with the size and the name, and the name
    // is stored through XsetHash.
    auto* info = request->XgetPayloadAs<XKalimbreCPUImageInfoPayload>();
    info->XsetSize (size);
    info->XsetHash (name);
    XKalimbreCPUCommandMessage reply;
    reply.XinitializeMessage();
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, request.get(), &reply))
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }
    return true;
}

bool XKalimbreTransfers::XloadNetlistInfoToDevice (XDeviceID* device, unsigned size, const juce::String& name)
{
    return xloadImageInfo (device, XKALIMBRE_CMD_NETLIST_INFO_LOAD, size, name,
                           "XKalimbreService->XloadNetlistInfoToDevice: Error sending Netlist Info Load Request to device!");
}

bool XKalimbreTransfers::XloadSchematicInfoToDevice (XDeviceID* device, unsigned size, const juce::String& name)
{
    return xloadImageInfo (device, XKALIMBRE_CMD_SCHEMATIC_INFO_LOAD, size, name,
                           "XKalimbreService->XloadSchematicInfoToDevice: Error sending Schematic Info Load Request to device!");
}

// Sends a single mask command and waits for a plain command reply; nothing in that reply is read.
bool XKalimbreTransfers::XloadPresetMaskToDevice (XDeviceID* device, juce::uint8* mask)
{
    XKalimbreCPUPresetEnableMaskMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XKALIMBRE_CMD_PRESET_MASK_LOAD, 0, 0);
    request.XgetPayloadAs<XKalimbreCPUPresetEnableMaskPayload>()->XsetMask (mask);
    XKalimbreCPUCommandMessage reply;
    reply.XinitializeMessage();
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &request, &reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XloadPresetMaskToDevice: Error writing Preset mask to device!");
        return false;
    }
    return true;
}

// fileName names the file in the request. On success hash is overwritten from the reply, and so is
// *size unless size is null; on failure neither is touched.
bool XKalimbreTransfers::XreadFileInfoFromDevice (XDeviceID* device, juce::String& fileName, juce::String& hash, unsigned* size)
{
    XKalimbreCPUFileInfoReadMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XKALIMBRE_CMD_FILE_INFO_READ, 0, 0);
    request.XgetPayloadAs<XKalimbreCPUFileInfoReadPayload>()->XsetFileName (fileName);
    XKalimbreCPUFileInfoMessage reply;
    reply.XinitializeMessage();
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &request, &reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XreadFileInfoFromDevice: Error sending File Info Request to device!");
        return false;
    }
    auto* info = reply.XgetPayloadAs<XKalimbreCPUFileInfoPayload>();
    hash = info->XgetInfo();
    if (size != nullptr)
        *size = info->XgetSize();
    return true;
}

bool XKalimbreTransfers::XloadFileToDevice (XDeviceID* device, juce::String& fileName, juce::String& hash, juce::uint8* data,
                                            unsigned size)
{
    // This prefix begins every log line this method writes.
    const juce::String prefix ("XKalimbreService->xtcpSendFileLoadCommandSequenceAndGetReply: ");
    constexpr unsigned blockSize = 4096;
    // One block message is reused for every block; only its number and data segment change on each
    // pass of the loop.
    XKalimbreCPUFileLoadMessage blockMessage (blockSize);
    blockMessage.XinitializeMessage();
    blockMessage.XloadCommand (XKALIMBRE_CMD_FILE_LOAD_DATA, 0, 0);
    XKalimbreCPUFileLoadBeginMessage beginMessage;
    beginMessage.XinitializeMessage();
    beginMessage.XloadCommand (XKALIMBRE_CMD_FILE_LOAD_BEGIN, 0, 0);
    // The begin payload gives the device the name, hash and total byte count before any block is
    // sent.
    auto* begin = beginMessage.XgetPayloadAs<XKalimbreCPUFileLoadBeginPayload>();
    begin->XsetFileName (fileName);
    begin->XsetInfo (hash);
    begin->XsetSize (size);
    XKalimbreCPUCommandMessage endMessage;
    endMessage.XinitializeMessage();
    endMessage.XloadCommand (XKALIMBRE_CMD_FILE_LOAD_END, 0, 0);

    if (! exchanger.XhasClient())
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "cannot obtain TCP client! Message sending abort");
        return false;
    }
    // This is the ceiling of size / 4096. For example, 10000 bytes give 2 full blocks plus one of
    // 1808, so 3, while size 0 gives 0 and is refused below.
    const unsigned blocks = size / blockSize + (size % blockSize != 0 ? 1 : 0);
    if (blocks == 0 || device == nullptr || data == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Number of segment is less than or equal zero");
        return false;
    }
    // Block numbers are 16 bits.
    if (blocks > 65535)
    {
        // This is reached above 268,431,360 bytes, which is 65535 blocks of 4096.
        XLogger::Xlog (XLOG_ERROR, prefix + "Number of segment " + juce::String (blocks) + " is more than 65535");
        return false;
    }
    // Begin, blocks and end all go through XsendCommand one message at a time, not through the
    // send-and-get-reply calls used elsewhere in this file.
    if (! exchanger.XsendCommand (device, &beginMessage))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Error sending begin message:61");
        return false;
    }
    for (unsigned i = 0; i < blocks; ++i)
    {
        const unsigned offset = i * blockSize;
        // The last block takes the remainder; the cast keeps every value because a length never
        // exceeds 4096, and offset stays small since blocks is at most 65535.
        const auto length = (juce::uint16) juce::jmin (blockSize, size - offset);
        // The 0-based block index is set before the data segment; a segment the message refuses
        // ends the transfer just as a failed send does.
        blockMessage.XloadPayloadNubmer ((juce::uint16) i);
        if (! blockMessage.XloadDataSegment (data + offset, length) || ! exchanger.XsendCommand (device, &blockMessage))
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "Failed to send load command at segment:" + juce::String (i));
            return false;
        }
        // Progress is reported after each block with its 0-based index, so the last report is
        // blocks - 1 of blocks.
        exchanger.XreportProgress (device->deviceID, i, blocks, 281);
    }
    // A failure in any block returns before this point, so the end message is sent only after
    // every block has gone.
    if (! exchanger.XsendCommand (device, &endMessage))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Error sending end message:65");
        return false;
    }
    return true;
}
