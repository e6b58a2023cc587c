/*
 * Builds, checks and reads older-family frames, each held in one byte buffer per message: a
 * 19-byte header from the start byte to the result code, then payload fields that the payload
 * object binds from byte 19, then an end byte at L + 1. A message either allocates a zeroed buffer
 * of its kind's largest size or is laid over a caller's buffer. XinitializeMessage must bind a
 * buffer before the sealing calls (XupdateMessageLengthAndCRC or the extended variant) can
 * succeed, and XlimitToFrame bounds the reads of a received frame. The static readers take a raw
 * frame with its length field L and check L before reading a byte. The CPU and DSP subclasses
 * stamp their payload type, and the CPU one forwards command fields to a CPU payload.
 */
#include "protocols/kalimbre/XKalimbreMessage.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "ids/XDeviceID.h"
#include <cstring>

// Shared by all messages; while it is null, XgetSystemDeviceMac writes a zero source MAC.
std::atomic<XDeviceID*> XKalimbreMessage::C_systemDevice { nullptr };

// Big-endian: bytes 0x00, 0x18 give 24.
static juce::uint16 xkalimbreRead16 (const juce::uint8* p)
{
    return (juce::uint16) ((p[0] << 8) | p[1]);
}

// Inverse of xkalimbreRead16: 300 becomes 0x01, 0x2C.
static void xkalimbreWrite16 (juce::uint8* p, juce::uint16 value)
{
    p[0] = (juce::uint8) (value >> 8);
    p[1] = (juce::uint8) value;
}

XKalimbreMessage::XKalimbreMessage (std::unique_ptr<XKalimbrePayload> p) : payload (std::move (p)) {}

XKalimbreMessage::~XKalimbreMessage()
{
    xreleaseBuffer();
}

// Only an owned buffer is deleted; a laid-over buffer stays with its caller, and every length is
// reset so later reads see no buffer.
void XKalimbreMessage::xreleaseBuffer()
{
    if (ownsBuffer)
        delete[] buffer;
    ownsBuffer = false;
    buffer = nullptr;
    bufferLength = 0;
    readableLength = 0;
}

void XKalimbreMessage::XinitializeMessage (juce::uint16* cursor, void* frame, juce::uint32 length)
{
    // Releasing first means re-initialising never leaves a previously owned buffer behind.
    xreleaseBuffer();
    if (frame != nullptr)
    {
        buffer = static_cast<juce::uint8*> (frame);
        bufferLength = length;
    }
    else
    {
        // The whole frame size, largest L + 2.
        const juce::uint16 size = XcalculateMaxMessageLength();
        // At 0xFFFF no buffer is made: the payload is bound to a null buffer with its cursor at 19
        // and the message stays without a buffer, so the caller must pass one.
        if (size == 0xFFFF)
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XinitializeMessage: Message cannot create buffer for Extended message. Need to provie buffer to this message.");
            if (payload != nullptr)
            {
                juce::uint16 at = 19;
                payload->XinitializeMessage (nullptr, 0, &at);
            }
            return;
        }
        // The trailing () zero-fills, so header bytes not yet written read as 0.
        buffer = new juce::uint8[size]();
        bufferLength = size;
        ownsBuffer = true;
    }
    // Until XlimitToFrame is called, the whole buffer counts as received.
    readableLength = bufferLength;
    xplaceFields (cursor);
}

void XKalimbreMessage::xplaceFields (juce::uint16* cursor)
{
    // Without a caller's cursor, the local one is used; with one, the caller sees whatever
    // position the payload leaves in it.
    juce::uint16 local = 1;
    auto& at = cursor != nullptr ? *cursor : local;
    at = 1;
    // Only the result code is cleared; other header bytes of a laid-over buffer keep their
    // contents.
    if (bufferLength > C_resultAt)
        buffer[C_resultAt] = 0;
    // 1 + 18 = 19, the first payload byte.
    at = (juce::uint16) (at + C_headerLength);
    if (payload != nullptr)
        payload->XinitializeMessage (buffer, bufferLength, &at);
}

juce::uint16 XKalimbreMessage::XcalculateMessageLength()
{
    // A 6-byte payload gives L = 24 and a 26-byte frame.
    return (juce::uint16) ((payload != nullptr ? payload->XcalculateMessageLength() : 0) + C_headerLength);
}

juce::uint16 XKalimbreMessage::XcalculateMaxMessageLength()
{
    // The extra 2 cover the start byte and the end byte at L + 1, so this is a buffer size, not an
    // L.
    return (juce::uint16) ((payload != nullptr ? payload->XcalculateMaxMessageLength() : 0) + C_headerLength + 2);
}

juce::uint32 XKalimbreMessage::XcalculateExtendedMessageLength()
{
    // Summed in 64 bits and clamped, so oversized payloads saturate at 0xFFFFFFFF instead of
    // wrapping.
    const juce::uint64 length = (juce::uint64) (payload != nullptr ? payload->XcalculateExtendedMessageLength() : 0) + C_headerLength;
    return (juce::uint32) juce::jmin (length, (juce::uint64) 0xFFFFFFFFu);
}

void XKalimbreMessage::XregenerateMessageBufferFromMessageLength()
{
    // A buffer of exactly L + 2 bytes is kept as is, with its contents and field bindings.
    const juce::uint32 size = (juce::uint32) XcalculateMessageLength() + 2;
    if (buffer != nullptr && bufferLength == size)
        return;
    // A laid-over buffer is dropped without deletion and replaced by an owned one.
    xreleaseBuffer();
    buffer = new juce::uint8[size]();
    bufferLength = size;
    readableLength = size;
    ownsBuffer = true;
    xplaceFields (nullptr);
}

bool XKalimbreMessage::XupdateMessageLengthAndCRC()
{
    if (buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XupdateMessageLengthAndCRC: Invalid Buffer");
        return false;
    }
    const juce::uint32 length = XcalculateMessageLength();
    // L at most bufferLength - 2 keeps the end byte at L + 1 inside; bufferLength is checked first
    // so that subtraction cannot wrap; an L below 18 can only come from the 16-bit sum wrapping.
    if (bufferLength < 2 || length > bufferLength - 2 || length < C_headerLength)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XupdateMessageLengthAndCRC: Message length larger than buffer");
        return false;
    }
    // The length goes in before the checksum because the checksum covers bytes 1-2; for L = 24 it
    // sums bytes 1, 2 and 4 to 24, and the end byte lands at 25, outside the sum.
    xkalimbreWrite16 (buffer + C_lengthAt, (juce::uint16) length);
    buffer[0] = 0x04;
    buffer[length + 1] = 0x05;
    buffer[C_checksumAt] = XcalculateChecksum (buffer, length);
    return true;
}

bool XKalimbreMessage::XupdateExtendedMessageLengthAndCRC()
{
    if (buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XupdateExtendedMessageLengthAndCRC: Invalid Buffer");
        return false;
    }
    const juce::uint64 length = XcalculateExtendedMessageLength();
    // An extended length of at least 25 keeps its own four bytes, 21 to 24, inside the frame.
    if (bufferLength < 2 || length > (juce::uint64) bufferLength - 2 || length < C_extendedLengthAt + 4)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XupdateExtendedMessageLengthAndCRC: Message length larger than buffer");
        return false;
    }
    xkalimbreWrite16 (buffer + C_lengthAt, 0xFFFF);
    buffer[C_extendedLengthAt] = (juce::uint8) (length >> 24);
    buffer[C_extendedLengthAt + 1] = (juce::uint8) (length >> 16);
    buffer[C_extendedLengthAt + 2] = (juce::uint8) (length >> 8);
    buffer[C_extendedLengthAt + 3] = (juce::uint8) length;
    buffer[0] = 0x04;
    buffer[length + 1] = 0x05;
    buffer[C_checksumAt] = XcalculateChecksum (buffer, length);
    return true;
}

bool XKalimbreMessage::XvalidateMessageCRC() const
{
    // With fewer than 4 received bytes, the checksum byte itself is missing.
    if (buffer == nullptr || readableLength < 4)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XvalidateMessageCRC: Invalid Buffer");
        return false;
    }
    const juce::uint32 length = xkalimbreRead16 (buffer + C_lengthAt);
    // L must reach the checksum byte, and the L + 2 bytes it claims must all have been received.
    if (length < C_checksumAt || (juce::uint64) length + 2 > readableLength)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XvalidateMessageCRC: Message length " + juce::String (length)
                  + " outside the frame of " + juce::String (readableLength) + " bytes");
        return false;
    }
    const juce::uint8 expected = XcalculateChecksum (buffer, length);
    if (buffer[C_checksumAt] != expected)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XvalidateMessageCRC: Invalid CRC value " + juce::String ((int) buffer[C_checksumAt])
                  + " expected " + juce::String ((int) expected));
        return false;
    }
    return true;
}

void XKalimbreMessage::XlimitToFrame (juce::uint32 frameBytes)
{
    // Capped at the buffer; the payload gets the same limit so its field reads also stop at the
    // frame.
    readableLength = juce::jmin (frameBytes, bufferLength);
    if (payload != nullptr)
        payload->XlimitToFrame (readableLength);
}

bool XKalimbreMessage::XcarriesPayload()
{
    // L = 24 needs at least 26 received bytes.
    return buffer != nullptr && (juce::uint32) XcalculateMessageLength() + 2 <= readableLength;
}

void XKalimbreMessage::XaddressFrame (const juce::uint8* destinationMac, juce::uint8 transport)
{
    // Needs the full 19-byte header in the buffer.
    if (buffer == nullptr || bufferLength <= C_resultAt)
        return;
    if (destinationMac != nullptr)
        std::memcpy (buffer + C_destinationAt, destinationMac, 6);
    else
        std::memset (buffer + C_destinationAt, 0xFF, 6);
    XgetSystemDeviceMac (buffer + C_sourceAt);
    buffer[C_transportAt] = transport;
}

juce::uint64 XKalimbreMessage::XgetFrameLength() const
{
    // Reads the buffer's size, not the received length.
    if (buffer == nullptr || bufferLength < 3)
        return 0;
    const juce::uint16 length = xkalimbreRead16 (buffer + C_lengthAt);
    if (length != 0xFFFF)
        return (juce::uint64) length + 2;
    // The extended length needs bytes up to 24.
    if (bufferLength < C_extendedLengthAt + 4)
        return 0;
    const juce::uint64 extended = ((juce::uint64) buffer[C_extendedLengthAt] << 24) | ((juce::uint64) buffer[C_extendedLengthAt + 1] << 16)
                                  | ((juce::uint64) buffer[C_extendedLengthAt + 2] << 8) | buffer[C_extendedLengthAt + 3];
    return extended + 2;
}

juce::uint16 XKalimbreMessage::XgetLengthField() const
{
    return buffer != nullptr && bufferLength >= 3 ? xkalimbreRead16 (buffer + C_lengthAt) : (juce::uint16) 0;
}

void XKalimbreMessage::XsetPayloadType (juce::uint8 type)
{
    if (buffer != nullptr && bufferLength > C_payloadTypeAt)
        buffer[C_payloadTypeAt] = type;
}

void XKalimbreMessage::XsetResultCode (juce::uint8 code)
{
    if (buffer != nullptr && bufferLength > C_resultAt)
        buffer[C_resultAt] = code;
}

juce::uint8 XKalimbreMessage::XgetResultCodeField() const
{
    // Bounded by the received length, so a frame too short for byte 18 reads 0.
    return buffer != nullptr && readableLength > C_resultAt ? buffer[C_resultAt] : (juce::uint8) 0;
}

juce::uint64 XKalimbreMessage::XgetSourceDeviceID() const
{
    // Needs source bytes 5 to 10 received.
    if (buffer == nullptr || readableLength < C_sourceAt + 6)
        return 0;
    juce::uint64 id = 0;
    // Big-endian into 48 bits: 00 11 22 33 44 55 gives 0x001122334455.
    for (juce::uint32 i = 0; i < 6; ++i)
        id = (id << 8) | buffer[C_sourceAt + i];
    return id;
}

//==============================================================================
juce::uint64 XKalimbreMessage::XgetDeviceID (const void* frame, juce::uint16 length)
{
    // L of at least 11 means a frame of at least 13 bytes, so source bytes 5 to 10 lie inside.
    if (frame == nullptr || length <= 10)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XgetDeviceID: Message length too short %" + juce::String (length));
        return 0;
    }
    const auto* bytes = static_cast<const juce::uint8*> (frame);
    juce::uint64 id = 0;
    for (juce::uint32 i = 0; i < 6; ++i)
        id = (id << 8) | bytes[C_sourceAt + i];
    return id;
}

juce::uint8 XKalimbreMessage::XgetPayloadType (const void* frame, juce::uint16 length)
{
    // Byte 17 lies inside a frame only when L is at least 16.
    if (frame == nullptr || length < C_payloadTypeAt - 1)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XgetPayloadType: Message length too short " + juce::String (length));
        return 99;
    }
    return static_cast<const juce::uint8*> (frame)[C_payloadTypeAt];
}

juce::uint8 XKalimbreMessage::XgetResultCode (const void* frame, juce::uint16 length)
{
    // L of at least 18 means a frame of at least 20 bytes, so byte 18 lies inside.
    if (frame == nullptr || length <= C_resultAt - 1)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMessage->XgetResultCode: Message length too short " + juce::String (length));
        return 0;
    }
    return static_cast<const juce::uint8*> (frame)[C_resultAt];
}

juce::uint16 XKalimbreMessage::XreadLengthField (const void* frame, size_t size)
{
    // Here size is a raw byte count, not L.
    return frame != nullptr && size >= 3 ? xkalimbreRead16 (static_cast<const juce::uint8*> (frame) + C_lengthAt) : (juce::uint16) 0;
}

juce::uint8 XKalimbreMessage::XcalculateChecksum (const juce::uint8* frame, juce::uint64 lastIndex)
{
    // The 8-bit sum wraps modulo 256 (bytes totalling 300 give 44); lastIndex is inclusive and
    // byte 3 is skipped so the checksum never sums itself.
    juce::uint8 sum = 0;
    for (juce::uint64 i = 1; i <= lastIndex; ++i)
        if (i != C_checksumAt)
            sum = (juce::uint8) (sum + frame[i]);
    return sum;
}

void XKalimbreMessage::XgetSystemDeviceMac (juce::uint8* mac)
{
    // Zeroed first, so a null system device leaves a zero MAC.
    std::memset (mac, 0, 6);
    if (auto* device = C_systemDevice.load())
    {
        // The six bytes are copied while holding the system-device lock.
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        std::memcpy (mac, device->mac, 6);
    }
}

//==============================================================================
void XKalimbreCPUMessage::XinitializeMessage (juce::uint16* cursor, void* frame, juce::uint32 length)
{
    XKalimbreMessage::XinitializeMessage (cursor, frame, length);
    // Stamped after the base binds the buffer; with no buffer nothing is written, and a laid-over
    // received frame has byte 17 overwritten.
    XsetPayloadType (XKALIMBRE_PAYLOAD_CPU);
}

void XKalimbreCPUMessage::XloadCommand (juce::uint16 command, juce::uint16 preset, juce::uint16 payloadNumber)
{
    // The cast yields null for a payload of another kind, so only a CPU payload is loaded;
    // otherwise just the log line.
    if (auto* cpu = XgetPayloadAs<XKalimbreCPUPayload>())
        cpu->XloadCommand (command, preset, payloadNumber);
    else
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUMessage->XloadCommand: Null payload. Command aborted!");
}

bool XKalimbreCPUMessage::XreadCommand (juce::uint16& command, juce::uint16& preset, juce::uint16& payloadNumber)
{
    if (auto* cpu = XgetPayloadAs<XKalimbreCPUPayload>())
    {
        // On failure the three references are left untouched.
        cpu->XreadCommand (command, preset, payloadNumber);
        return true;
    }
    XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUMessage->XreadCommand: Null payload. Command aborted!");
    return false;
}

void XKalimbreCPUMessage::XloadPayloadNubmer (juce::uint16 payloadNumber)
{
    if (auto* cpu = XgetPayloadAs<XKalimbreCPUPayload>())
        cpu->XloadPayloadNumber (payloadNumber);
    else
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUMessage->XloadPayloadNubmer: Null payload. Command aborted!");
}

juce::uint16 XKalimbreCPUMessage::XgetCPUCommand (const void* frame, juce::uint16 length)
{
    // L of at least 19 means a frame of at least 21 bytes, so the command at bytes 19-20 lies
    // inside; 0xFFFF is returned on failure.
    if (frame == nullptr || length <= 18)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUMessage->XgetCPUCommand: Message length too short %" + juce::String (length));
        return 0xFFFF;
    }
    return xkalimbreRead16 (static_cast<const juce::uint8*> (frame) + 19);
}

juce::uint16 XKalimbreCPUMessage::XgetCPUPresetNumber (const void* frame, juce::uint16 length)
{
    // L of at least 21 keeps preset bytes 21-22 inside the frame.
    if (frame == nullptr || length <= 20)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUMessage->XgetCPUPresetNumber: Message length too short %" + juce::String (length));
        return 0;
    }
    return xkalimbreRead16 (static_cast<const juce::uint8*> (frame) + 21);
}

juce::uint16 XKalimbreCPUMessage::XgetCPUPayloadSequence (const void* frame, juce::uint16 length)
{
    // L of at least 23 keeps sequence bytes 23-24 inside the frame.
    if (frame == nullptr || length <= 22)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUMessage->XgetCPUPayloadSequence: Message length too short %" + juce::String (length));
        return 0;
    }
    return xkalimbreRead16 (static_cast<const juce::uint8*> (frame) + 23);
}

//==============================================================================
void XKalimbreDSPMessage::XinitializeMessage (juce::uint16* cursor, void* frame, juce::uint32 length)
{
    XKalimbreMessage::XinitializeMessage (cursor, frame, length);
    // As for CPU frames, the type byte is written only when a buffer is bound.
    XsetPayloadType (XKALIMBRE_PAYLOAD_DSP);
}
