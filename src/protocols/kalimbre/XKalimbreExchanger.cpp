/*
 * Carries older-family request/reply exchanges with devices over the service's TCP client. The
 * public senders stamp the request with the device MAC and transport 1, refresh its length and
 * CRC, check that the frame fits its buffer, and pass the bytes to xexchange. xexchange sends,
 * checks the reply frame and result code, and retries once when the device reports busy.
 * XsendCommandSequenceAndGetReply builds a multi-block transfer on top: a begin command, one data
 * or read command per block, then an end command, with progress reported to the device listeners
 * after each block. XrequestText formats a stamped request as hex text without sending it.
 */
#include "protocols/kalimbre/XKalimbreExchanger.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "localisation/XTextTables.h"

XKalimbreExchanger::XKalimbreExchanger (const XKalimbreServiceSettings& s, const XServiceClients<XTCPClient>& c,
                                        XSharedListenerList<XKalimbreDeviceServiceListener>& listeners)
    : settings (s), clients (c), deviceListeners (listeners)
{
}

// Every caller in this file passes transport 1, while the datagram sender uses 2. The device must
// not be null, and each caller checks that first.
void XKalimbreExchanger::xstampRequest (XDeviceID* device, XKalimbreMessage* request, juce::uint8 transport)
{
    request->XaddressFrame (device->mac, transport);
}

bool XKalimbreExchanger::xexchange (const ExchangeTexts& texts, XDeviceID* device, const juce::uint8* request, unsigned requestSize,
                                    XKalimbreMessage* reply)
{
    const juce::String prefix = juce::String ("XKalimbreService->") + texts.prefix + ": ";
    auto lengthError = [&] (juce::uint32 length, juce::uint32 capacity)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Error in message length:" + juce::String (length) + " Larger than available buffer:"
                                       + juce::String (capacity) + " Or wrong CRC code");
    };
    // A reply buffer under 20 bytes is refused before anything is sent. That matches the 20-byte
    // minimum applied below to received frames.
    if (reply == nullptr || reply->XgetBuffer() == nullptr || reply->XgetBufferLength() < 20)
    {
        lengthError (0, reply != nullptr ? reply->XgetBufferLength() : 0);
        return false;
    }
    juce::String ip (device->ipText);
    const int port = settings.deviceTcpPort;
    const juce::uint32 capacity = reply->XgetBufferLength();
    // The bytes the caller reads from the reply: a reply with code 0 must carry them.
    const juce::uint64 expected = juce::jmin ((juce::uint64) reply->XcalculateMessageLength() + 2, (juce::uint64) capacity);

    for (int send = 1;; ++send)
    {
        // Looked up for every send: a suspension during a busy wait ends the exchange.
        auto client = clients.XgetTCPClient();
        // A missing client counts as zero bytes received, so it takes the same write-error path as
        // a failed send.
        const int received = client != nullptr
                               ? client->XsendMessageAndGetFrameReply (ip, port, true, const_cast<juce::uint8*> (request), requestSize,
                                                                       reply->XgetBuffer(), capacity)
                               : 0;
        if (received <= 0)
        {
            XLogger::Xlog (XLOG_ERROR, prefix + texts.writeError);
            return false;
        }
        // The reply is limited to the bytes actually received, so the length, CRC and result-code
        // reads below see only this frame.
        reply->XlimitToFrame ((juce::uint32) received);
        const juce::uint16 length = reply->XgetLengthField();
        // The frame must be at least 20 bytes, its length field plus 2 must equal the byte count,
        // and its CRC must check. For example, a length field of 30 needs exactly 32 bytes.
        // Otherwise the connection to that address and port is closed.
        if (received < 20 || (int) length + 2 != received || ! reply->XvalidateMessageCRC())
        {
            lengthError (length, capacity);
            client->XcloseConnection (ip, port);
            return false;
        }
        // The result code is located using the frame's own length field.
        const juce::uint8 code = XKalimbreMessage::XgetResultCode (reply->XgetBuffer(), length);
        if (code == XKALIMBRE_RESULT_OK)
        {
            // A reply with a result code of OK that is shorter than the expected length is treated
            // like a malformed frame.
            if ((juce::uint64) received < expected)
            {
                lengthError (length, capacity);
                client->XcloseConnection (ip, port);
                return false;
            }
            return true;
        }
        if (code == XKALIMBRE_RESULT_BUSY)
        {
            // The client is released before the sleep, so the exchange does not hold it while
            // waiting.
            client.reset();
            juce::Thread::sleep (settings.busyWaitMs);
            // There are at most two sends: a second busy reply returns false after the wait,
            // without logging.
            if (send >= 2)
                return false;
            continue;
        }
        XLogger::Xlog (XLOG_ERROR, prefix + "Error in reply result code :" + juce::String ((int) code));
        return false;
    }
}

bool XKalimbreExchanger::XsendCommandAndGetReply (XDeviceID* device, XKalimbreMessage* request, XKalimbreMessage* reply)
{
    if (device == nullptr || request == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }
    xstampRequest (device, request, 1);
    // A failed length and CRC update gives size 0 and is logged with the same "too large" text.
    const juce::uint64 size = request->XupdateMessageLengthAndCRC() ? request->XgetFrameLength() : 0;
    if (size == 0 || size > request->XgetBufferLength())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendCommandAndGetReply: Outgoing message length too large");
        return false;
    }
    // The texts are built once and shared by every call.
    static const ExchangeTexts texts { "xtcpSendCommandAndGetReply", "Error writing TCP message to remote. Checking whether need to retry..." };
    return xexchange (texts, device, request->XgetBuffer(), (unsigned) size, reply);
}

// The reply goes into a local command message and is discarded; only the outcome of the exchange
// counts. The size is clamped to the buffer rather than rejected.
bool XKalimbreExchanger::XsendCommand (XDeviceID* device, XKalimbreMessage* request)
{
    if (device == nullptr || request == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendCommand: Null device to send to! Operation aborted!");
        return false;
    }
    xstampRequest (device, request, 1);
    if (! request->XupdateMessageLengthAndCRC())
        return false;
    const auto size = (unsigned) juce::jmin (request->XgetFrameLength(), (juce::uint64) request->XgetBufferLength());
    XKalimbreCPUCommandMessage reply;
    reply.XinitializeMessage();
    static const ExchangeTexts texts { "xtcpSendCommand", "Error writing TCP message to remote" };
    return xexchange (texts, device, request->XgetBuffer(), size, &reply);
}

// Same as XsendCommandAndGetReply except that the extended length and CRC update is used.
bool XKalimbreExchanger::XsendExtendedMessageCommandAndGetReply (XDeviceID* device, XKalimbreMessage* request, XKalimbreMessage* reply)
{
    if (device == nullptr || request == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendExtendedMessageCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }
    xstampRequest (device, request, 1);
    const juce::uint64 size = request->XupdateExtendedMessageLengthAndCRC() ? request->XgetFrameLength() : 0;
    if (size == 0 || size > request->XgetBufferLength())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendExtendedMessageCommandAndGetReply: Outgoing message length too large");
        return false;
    }
    static const ExchangeTexts texts { "xtcpSendExtendedMessageCommandAndGetReply",
                                       "Error writing TCP message to remote. Checking whether need to retry..." };
    return xexchange (texts, device, request->XgetBuffer(), (unsigned) size, reply);
}

// The request is written once and no frame is read back, so neither a busy reply nor an error code
// is seen.
bool XKalimbreExchanger::XsendCommandWithNoReply (XDeviceID* device, XKalimbreMessage* request)
{
    if (device == nullptr || request == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendCommandWithNoReply: Null device to send to! Operation aborted!");
        return false;
    }
    xstampRequest (device, request, 1);
    auto client = clients.XgetTCPClient();
    if (request->XupdateMessageLengthAndCRC() && client != nullptr)
    {
        juce::String ip (device->ipText);
        const auto size = (unsigned) juce::jmin (request->XgetFrameLength(), (juce::uint64) request->XgetBufferLength());
        if (client->XsendMessage (ip, settings.deviceTcpPort, true, request->XgetBuffer(), size))
            return true;
    }
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendCommand: Error writing TCP message with NO reply to remote");
    return false;
}

// Progress is spread over the block indexes. For example, with 5 blocks, block 2 gives 0.5 and
// block 4 gives 1.0. first is set for block 0 and last for block blocks − 1. Listeners are called
// in reverse order on the calling thread.
void XKalimbreExchanger::XreportProgress (juce::uint64 deviceID, juce::uint32 block, juce::uint32 blocks, int labelRow)
{
    // A transfer of one block is done when that block is.
    const double fraction = blocks > 1 ? (double) block / (double) (blocks - 1) : 1.0;
    const juce::String& text = XLabelText::XgetGuarded ((juce::uint32) labelRow);
    deviceListeners.XcallReverse ([&] (XKalimbreDeviceServiceListener& l)
                                  { l.XDeviceLocalProgressUpdate (deviceID, block == 0, block + 1 == blocks, text, fraction); });
}

// device, the data message and its data payload are required. buffer may be null only when size is
// 0, and that case is then refused because it gives zero segments.
bool XKalimbreExchanger::XsendCommandSequenceAndGetReply (XDeviceID* device, XKalimbreCommandSequenceType type,
                                                          XKalimbreCPUCommand begin, XKalimbreCPUCommand end,
                                                          XKalimbreDataLoadType loadType, juce::uint16 blockSize,
                                                          XKalimbreCPUDataLoadMessage* dataMessage, juce::uint8* buffer,
                                                          juce::uint32 size, bool resizeReply, int progressLabel)
{
    const juce::String prefix ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: ");
    // This is only an early check: xexchange looks the client up again for every send.
    if (clients.XgetTCPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "cannot obtain TCP client! Message sending abort");
        return false;
    }
    auto* data = dataMessage != nullptr ? dataMessage->XgetDataPayload() : nullptr;
    if (device == nullptr || data == nullptr || (buffer == nullptr && size > 0))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Null device, data message or buffer. Message sending abort");
        return false;
    }
    juce::uint16 dataCommand = 0, preset = 0, unused = 0;
    // The data message's own command and preset drive the sequence: the preset goes into the
    // begin, end and read requests, and the command becomes the per-block read request.
    data->XreadCommand (dataCommand, preset, unused);

    XKalimbreCPULoadBeginMessage beginMessage;
    beginMessage.XinitializeMessage();
    beginMessage.XloadCommand ((juce::uint16) begin, preset, 0);
    beginMessage.XloadLoadType ((juce::uint8) loadType);
    XKalimbreCPUCommandMessage endMessage;
    endMessage.XinitializeMessage();
    endMessage.XloadCommand ((juce::uint16) end, preset, 0);

    XKalimbreCPUCommandMessage segmentRequest;
    // A read sends segmentRequest and receives into dataMessage. A load sends dataMessage itself.
    // Any other type is refused before anything is sent.
    if (type == XKALIMBRE_SEQUENCE_READ)
    {
        segmentRequest.XinitializeMessage();
        segmentRequest.XloadCommand (dataCommand, preset, 0);
    }
    else if (type != XKALIMBRE_SEQUENCE_LOAD)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid Sequence Type:" + juce::String ((int) type));
        return false;
    }
    // Blocks are counted in 16 bits and must fit the data message.
    if (blockSize == 0 || blockSize > data->XgetMaxDataSize())
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid block size:" + juce::String ((int) blockSize) + " for a capacity of "
                                       + juce::String ((int) data->XgetMaxDataSize()));
        return false;
    }
    data->XsetFullSize (size);
    // Segments are rounded up: size 1000 with blockSize 256 gives 3 full blocks plus one partial,
    // which is 4.
    const juce::uint32 segments = size / blockSize + (size % blockSize != 0 ? 1 : 0);
    if (segments == 0)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Number of segment is less than or equal zero");
        return false;
    }
    if (segments > 65535)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Number of segment " + juce::String (segments) + " is more than 65535");
        return false;
    }

    // Begin, every block and end each need a successful reply. A failure at any point returns at
    // once, and no end command is sent after a failed block.
    if (! XsendCommand (device, &beginMessage))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Error sending begin message:" + juce::String ((int) begin));
        return false;
    }
    for (juce::uint32 i = 0; i < segments; ++i)
    {
        const juce::uint32 offset = i * blockSize;
        // Only the last segment can be shorter. In the 1000/256 case its offset is 768 and it
        // carries 232 bytes.
        const auto segmentSize = (juce::uint16) juce::jmin ((juce::uint32) blockSize, size - offset);
        if (type == XKALIMBRE_SEQUENCE_LOAD)
        {
            // The block number is set before the data is copied, so the frame that XsendCommand
            // stamps carries both.
            dataMessage->XloadPayloadNubmer ((juce::uint16) i);
            if (! dataMessage->XloadDataSegment (buffer + offset, segmentSize) || ! XsendCommand (device, dataMessage))
            {
                XLogger::Xlog (XLOG_ERROR, prefix + "Failed to send load command at segment:" + juce::String (i));
                return false;
            }
        }
        else
        {
            segmentRequest.XloadPayloadNubmer ((juce::uint16) i);
            // A sized reply buffer holds a whole block of the transfer, not only the segment's
            // share: a device may pad the last block too. The read ends at the frame's own end.
            if (resizeReply)
            {
                dataMessage->XsetupCurrentDataSize (blockSize);
                dataMessage->XregenerateMessageBufferFromMessageLength();
            }
            dataMessage->XsetupCurrentDataSize (segmentSize);
            if (! XsendCommandAndGetReply (device, &segmentRequest, dataMessage))
            {
                XLogger::Xlog (XLOG_ERROR, prefix + "Failed to send read command at segment:" + juce::String (i));
                return false;
            }
            // The reply's block number and the data it carries are checked before anything is
            // copied. The segment's share of the transfer is taken from it: a device may pad
            // every reply, the last one too, to a whole block.
            auto* replyData = dataMessage->XgetDataPayload();
            if (replyData->XgetPayloadNumber() != i || replyData->XgetCarriedDataSize() < segmentSize
                || ! dataMessage->XreadDataSegment (buffer + offset, segmentSize))
            {
                XLogger::Xlog (XLOG_ERROR, prefix + "return buffer wrong at segment:" + juce::String (i));
                return false;
            }
        }
        // Progress is reported after each block succeeds, the last one included, before the end
        // command is sent.
        XreportProgress (device->deviceID, i, segments, progressLabel);
    }
    // A failed end command returns false even though every block was moved.
    if (! XsendCommand (device, &endMessage))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Error sending end message:" + juce::String ((int) end));
        return false;
    }
    return true;
}

// Returns an empty string for a null device or a failed length and CRC update. Otherwise the
// result is the hex text of the frame plus a trailing space. The caller's request is stamped in
// place.
juce::String XKalimbreExchanger::XrequestText (XDeviceID* device, XKalimbreMessage& request)
{
    if (device == nullptr)
        return {};
    xstampRequest (device, &request, 1);
    if (! request.XupdateMessageLengthAndCRC())
        return {};
    return XUtility::XformatHexStringData (request.XgetBuffer(), (juce::uint32) request.XgetFrameLength()) + " ";
}
