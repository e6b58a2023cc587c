#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "protocols/kalimbre/XKalimbrePayload.h"
#include <atomic>
#include <memory>

class XDeviceID;

// One older-family frame: 0x04, length L (bytes 1-2), checksum, transport, source and
// destination MAC, payload type, result code, payload, 0x05 at L + 1. The message is a view on
// one buffer that it either allocates (sized for the largest frame of its kind) or is laid
// over; its payload knows where the fields of the kind lie. Fields are built and read in place.
class XKalimbreMessage
{
public:
    explicit XKalimbreMessage (std::unique_ptr<XKalimbrePayload> payload = {});
    virtual ~XKalimbreMessage();

    // Binds the message to the buffer (not owned), or allocates its own when buffer is null,
    // and places the header and payload fields.
    virtual void XinitializeMessage (juce::uint16* cursor = nullptr, void* buffer = nullptr, juce::uint32 length = 0);
    // L: the payload's current length + 18; the largest frame (+ 20); the extended length.
    virtual juce::uint16 XcalculateMessageLength();
    virtual juce::uint16 XcalculateMaxMessageLength();
    virtual juce::uint32 XcalculateExtendedMessageLength();

    // A fresh own buffer of exactly L + 2 bytes for the current L (reply messages).
    void XregenerateMessageBufferFromMessageLength();
    // Write L (or 0xFFFF and the extended length), start and end bytes and the checksum;
    // false, with a log line, when the frame does not fit the buffer.
    bool XupdateMessageLengthAndCRC();
    bool XupdateExtendedMessageLengthAndCRC();
    // Checks the checksum of the ordinary frame in the buffer against its length field.
    bool XvalidateMessageCRC() const;
    // Field reads stop at the first frameBytes bytes: the frame that was received.
    virtual void XlimitToFrame (juce::uint32 frameBytes);
    // Whether the received frame carries the payload at its current length.
    bool XcarriesPayload();

    // Destination MAC (six 0xFF when null), source MAC of the system device and transport byte.
    void XaddressFrame (const juce::uint8* destinationMac, juce::uint8 transport);

    juce::uint8* XgetBuffer() const { return buffer; }
    juce::uint32 XgetBufferLength() const { return bufferLength; }
    // L + 2 from the length field (extended: EL + 2); 0 without buffer.
    juce::uint64 XgetFrameLength() const;
    juce::uint16 XgetLengthField() const;
    XKalimbrePayload* XgetPayload() const { return payload.get(); }
    template <class Payload>
    Payload* XgetPayloadAs() const { return dynamic_cast<Payload*> (payload.get()); }
    void XsetPayloadType (juce::uint8 type);
    void XsetResultCode (juce::uint8 code);
    juce::uint8 XgetResultCodeField() const;
    juce::uint64 XgetSourceDeviceID() const;

    // Readers of raw frames; length is the frame's L (bytes 1-2). Short frames are logged and
    // give the failure value.
    static juce::uint64 XgetDeviceID (const void* frame, juce::uint16 length);
    static juce::uint8 XgetPayloadType (const void* frame, juce::uint16 length);
    static juce::uint8 XgetResultCode (const void* frame, juce::uint16 length);
    // L of a raw frame of the given size (0 when it has fewer than 3 bytes).
    static juce::uint16 XreadLengthField (const void* frame, size_t size);
    // 8-bit sum of bytes 1 to lastIndex without byte 3.
    static juce::uint8 XcalculateChecksum (const juce::uint8* frame, juce::uint64 lastIndex);
    // MAC of C_systemDevice, or six zero bytes.
    static void XgetSystemDeviceMac (juce::uint8* mac);

    // The runtime's own identity: the source of every frame it sends.
    static std::atomic<XDeviceID*> C_systemDevice;
    static constexpr juce::uint16 C_headerLength = 18;
    // Frame offsets of the header fields.
    static constexpr juce::uint32 C_lengthAt = 1, C_checksumAt = 3, C_transportAt = 4, C_sourceAt = 5, C_destinationAt = 11,
                                  C_payloadTypeAt = 17, C_resultAt = 18, C_extendedLengthAt = 21;

protected:
    // Places the header fields and binds the payload (and any further payloads of the kind)
    // to the buffer, the cursor at byte 19.
    virtual void xplaceFields (juce::uint16* cursor);
    void xreleaseBuffer();

    std::unique_ptr<XKalimbrePayload> payload;
    bool ownsBuffer = false;
    juce::uint8* buffer = nullptr;
    juce::uint32 bufferLength = 0;
    juce::uint32 readableLength = 0;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreMessage)
};

// Frames of payload type 1: a CPU header and the data of the kind.
class XKalimbreCPUMessage : public XKalimbreMessage
{
public:
    using XKalimbreMessage::XKalimbreMessage;
    void XinitializeMessage (juce::uint16* cursor = nullptr, void* buffer = nullptr, juce::uint32 length = 0) override;

    void XloadCommand (juce::uint16 command, juce::uint16 preset, juce::uint16 payloadNumber);
    // False, with a log line, without a CPU payload.
    bool XreadCommand (juce::uint16& command, juce::uint16& preset, juce::uint16& payloadNumber);
    void XloadPayloadNubmer (juce::uint16 payloadNumber);

    static juce::uint16 XgetCPUCommand (const void* frame, juce::uint16 length);
    static juce::uint16 XgetCPUPresetNumber (const void* frame, juce::uint16 length);
    static juce::uint16 XgetCPUPayloadSequence (const void* frame, juce::uint16 length);
};

// Frames of payload type 0: one parameter address (and value), or none.
class XKalimbreDSPMessage : public XKalimbreMessage
{
public:
    using XKalimbreMessage::XKalimbreMessage;
    void XinitializeMessage (juce::uint16* cursor = nullptr, void* buffer = nullptr, juce::uint32 length = 0) override;
};
