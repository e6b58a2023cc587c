/*
 * Implements bounded, big-endian field access on a payload's slice of a shared frame buffer.
 * XinitializeMessage fixes the buffer, the payload's start offset and the readable length. Every
 * getter and setter then goes through xreadable or xwritable, which return null for any field
 * reaching past the readable frame or the buffer, so reads yield zero or empty and writes do
 * nothing. The CPU payload's header accessors sit on these at offsets 0, 2 and 4.
 */
#include "protocols/kalimbre/XKalimbrePayload.h"
#include "foundation/XUtility.h"
#include <cstring>

void XKalimbrePayload::XinitializeMessage (juce::uint8* b, juce::uint32 length, juce::uint16* cursor)
{
    buffer = b;
    // A null buffer gets length 0, so every later read and write fails its bounds check.
    bufferLength = b != nullptr ? length : 0;
    // Until XlimitToFrame is called, the whole buffer counts as readable.
    readableLength = bufferLength;
    start = cursor != nullptr ? *cursor : (juce::uint16) 19;
    if (cursor != nullptr)
        *cursor = (juce::uint16) (*cursor + XcalculateMaxMessageLength());
}

void XKalimbrePayload::XlimitToFrame (juce::uint32 frameBytes)
{
    // Clamped so that a frame size above the buffer cannot widen reads past it.
    readableLength = juce::jmin (frameBytes, bufferLength);
}

bool XKalimbrePayload::XcarriesBytes (juce::uint64 count) const
{
    return buffer != nullptr && (juce::uint64) start + count <= readableLength;
}

const juce::uint8* XKalimbrePayload::xreadable (juce::uint64 offset, juce::uint64 width) const
{
    // Sums are taken in 64 bits so a large offset cannot wrap. With start 10 and 16 readable
    // bytes, a 2-byte field at offset 4 ends at 16 and is readable; at offset 5 it would end at 17
    // and gives null.
    if (buffer == nullptr || (juce::uint64) start + offset + width > readableLength)
        return nullptr;
    return buffer + start + offset;
}

juce::uint8* XKalimbrePayload::xwritable (juce::uint64 offset, juce::uint64 width) const
{
    if (buffer == nullptr || (juce::uint64) start + offset + width > bufferLength)
        return nullptr;
    return buffer + start + offset;
}

juce::uint8 XKalimbrePayload::xgetU8 (juce::uint32 offset) const
{
    const auto* p = xreadable (offset, 1);
    return p != nullptr ? p[0] : (juce::uint8) 0;
}

juce::uint16 XKalimbrePayload::xgetU16 (juce::uint32 offset) const
{
    const auto* p = xreadable (offset, 2);
    // Big-endian: bytes 0x12 0x34 read as 0x1234.
    return p != nullptr ? (juce::uint16) ((p[0] << 8) | p[1]) : (juce::uint16) 0;
}

juce::uint32 XKalimbrePayload::xgetU32 (juce::uint32 offset) const
{
    const auto* p = xreadable (offset, 4);
    if (p == nullptr)
        return 0;
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
}

void XKalimbrePayload::xsetU8 (juce::uint32 offset, juce::uint8 value)
{
    if (auto* p = xwritable (offset, 1))
        p[0] = value;
}

void XKalimbrePayload::xsetU16 (juce::uint32 offset, juce::uint16 value)
{
    if (auto* p = xwritable (offset, 2))
    {
        p[0] = (juce::uint8) (value >> 8);
        p[1] = (juce::uint8) value;
    }
}

void XKalimbrePayload::xsetU32 (juce::uint32 offset, juce::uint32 value)
{
    if (auto* p = xwritable (offset, 4))
    {
        p[0] = (juce::uint8) (value >> 24);
        p[1] = (juce::uint8) (value >> 16);
        p[2] = (juce::uint8) (value >> 8);
        p[3] = (juce::uint8) value;
    }
}

juce::String XKalimbrePayload::xgetText (juce::uint32 offset, juce::uint32 width) const
{
    const auto* p = xreadable (offset, width);
    return p != nullptr ? XUtility::XcreateStringFromCharArray (p, (int) width) : juce::String();
}

void XKalimbrePayload::xsetText (juce::uint32 offset, juce::uint32 width, const juce::String& text)
{
    auto* p = xwritable (offset, width);
    if (p == nullptr)
        return;
    std::memset (p, 0, width);
    const auto utf8 = text.toUTF8();
    // Text is cut at the width with no terminator kept: "Hello" in 8 bytes fills 5 and leaves 3
    // zeros, while a 10-byte text in 8 keeps only its first 8 bytes.
    std::memcpy (p, utf8.getAddress(), juce::jmin ((size_t) width, utf8.sizeInBytes() - 1));
}

bool XKalimbrePayload::xsetBytes (juce::uint32 offset, const void* data, juce::uint32 width)
{
    auto* p = xwritable (offset, width);
    if (p == nullptr)
        return false;
    if (data != nullptr)
        std::memcpy (p, data, width);
    else
        std::memset (p, 0, width);
    return true;
}

bool XKalimbrePayload::xgetBytes (juce::uint32 offset, void* destination, juce::uint32 width) const
{
    const auto* p = xreadable (offset, width);
    if (p == nullptr || destination == nullptr)
        return false;
    std::memcpy (destination, p, width);
    return true;
}

//==============================================================================
void XKalimbreCPUPayload::XloadCommand (juce::uint16 command, juce::uint16 preset, juce::uint16 payloadNumber)
{
    xsetU16 (0, command);
    xsetU16 (2, preset);
    xsetU16 (4, payloadNumber);
}

void XKalimbreCPUPayload::XreadCommand (juce::uint16& command, juce::uint16& preset, juce::uint16& payloadNumber) const
{
    command = xgetU16 (0);
    preset = xgetU16 (2);
    payloadNumber = xgetU16 (4);
}
