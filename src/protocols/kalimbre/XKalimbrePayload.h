#pragma once
#include "foundation/XJuceHeaders.h"

// The payload of an older-family frame: a view on the frame buffer that knows where each
// field of its kind lies. Fields are read only inside the frame (a received frame limits the
// readable bytes) and written only inside the buffer; numbers are big-endian.
class XKalimbrePayload
{
public:
    XKalimbrePayload() = default;
    virtual ~XKalimbrePayload() = default;

    // Places the payload at the cursor's position in the buffer and advances the cursor past
    // its largest layout.
    virtual void XinitializeMessage (juce::uint8* buffer, juce::uint32 length, juce::uint16* cursor);
    // Bytes the payload occupies now, and at most.
    virtual juce::uint16 XcalculateMessageLength() { return 0; }
    virtual juce::uint16 XcalculateMaxMessageLength() { return 0; }
    virtual juce::uint32 XcalculateExtendedMessageLength() { return 0; }

    // Reads stop at the first frameBytes bytes of the buffer: the frame received into it.
    void XlimitToFrame (juce::uint32 frameBytes);
    // Whether the payload's first count bytes lie inside the readable frame.
    bool XcarriesBytes (juce::uint64 count) const;
    // Frame offset of the payload's first byte.
    juce::uint16 XgetFrameOffset() const { return start; }

protected:
    // Payload bytes [offset, offset + width), or null when they are not all readable (writable).
    const juce::uint8* xreadable (juce::uint64 offset, juce::uint64 width) const;
    juce::uint8* xwritable (juce::uint64 offset, juce::uint64 width) const;

    juce::uint8 xgetU8 (juce::uint32 offset) const;
    juce::uint16 xgetU16 (juce::uint32 offset) const;
    juce::uint32 xgetU32 (juce::uint32 offset) const;
    void xsetU8 (juce::uint32 offset, juce::uint8 value);
    void xsetU16 (juce::uint32 offset, juce::uint16 value);
    void xsetU32 (juce::uint32 offset, juce::uint32 value);
    // A text field: read up to the first 0x00 or 0xFF; written as its UTF-8 bytes, cut at the
    // width, the rest of the field zero.
    juce::String xgetText (juce::uint32 offset, juce::uint32 width) const;
    void xsetText (juce::uint32 offset, juce::uint32 width, const juce::String& text);
    // Copies width bytes into the field (zeros when data is null); false outside the buffer.
    bool xsetBytes (juce::uint32 offset, const void* data, juce::uint32 width);
    // Copies the field out; false (nothing copied) when it is not all inside the frame.
    bool xgetBytes (juce::uint32 offset, void* destination, juce::uint32 width) const;

    juce::uint8* buffer = nullptr;
    juce::uint32 bufferLength = 0;
    juce::uint32 readableLength = 0;
    juce::uint16 start = 0;

    JUCE_DECLARE_NON_COPYABLE (XKalimbrePayload)
};

// The six-byte header every CPU payload begins with: command word, preset number and payload
// number (block number, or a status word in heartbeats). Kinds with fixed data pass its length.
class XKalimbreCPUPayload : public XKalimbrePayload
{
public:
    explicit XKalimbreCPUPayload (juce::uint16 fixedDataLength = 0) : dataLength (fixedDataLength) {}

    juce::uint16 XcalculateMessageLength() override { return (juce::uint16) (C_headerLength + dataLength); }
    juce::uint16 XcalculateMaxMessageLength() override { return (juce::uint16) (C_headerLength + dataLength); }
    juce::uint32 XcalculateExtendedMessageLength() override { return C_headerLength; }

    void XloadCommand (juce::uint16 command, juce::uint16 preset, juce::uint16 payloadNumber);
    void XreadCommand (juce::uint16& command, juce::uint16& preset, juce::uint16& payloadNumber) const;
    void XloadPayloadNumber (juce::uint16 payloadNumber) { xsetU16 (4, payloadNumber); }
    juce::uint16 XgetCommand() const { return xgetU16 (0); }
    juce::uint16 XgetPresetNumber() const { return xgetU16 (2); }
    juce::uint16 XgetPayloadNumber() const { return xgetU16 (4); }

    static constexpr juce::uint16 C_headerLength = 6;

protected:
    juce::uint16 dataLength = 0;
};
