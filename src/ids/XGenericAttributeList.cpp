/*
 * Implements the attribute list. Values are kept as raw bytes in one growing buffer, with parallel
 * arrays of type, offset and length for each attribute and a separate count. XmakeRoom is the only
 * place the buffer grows; appends use it, and so does XshiftBuffer when a value gets longer. XML
 * loading clears the list and turns each child's text into bytes according to its type.
 * XgetValueText turns the bytes back into text in the same forms.
 */
#include "ids/XGenericAttributeList.h"
#include "ids/XIdentityText.h"
#include "foundation/XLogger.h"

namespace
{
    // Copies the bytes into a value instead of casting the pointer, because attributes start at
    // any offset and may not be aligned for T.
    template <typename T>
    T readAs (const juce::uint8* data)
    {
        T value;
        std::memcpy (&value, data, sizeof (T));
        return value;
    }
}

juce::MemoryBlock XGenericAttributeList::XbytesFromHexText (const juce::String& text)
{
    juce::MemoryBlock bytes;
    // The byte being built. Each hex digit shifts it left by four, so only the last two digits of
    // a piece survive: "1A2" gives 0xA2.
    juce::uint8 value = 0;
    for (auto p = text.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();
        // Every separator, and the end of the text, closes a piece. So "0A 1F" gives 0A 1F, two
        // blanks in a row give an extra 00, and a trailing blank adds a 00 for the empty last
        // piece.
        if (c == 0 || c == ' ' || c == '\n' || c == '\r' || c == '\t')
        {
            bytes.append (&value, 1);
            value = 0;
            if (c == 0)
                break;
            continue;
        }
        const int digit = xidHexDigit (c);
        if (digit >= 0)
            value = (juce::uint8) ((value << 4) | digit);
    }
    return bytes;
}

// Starts with one zero-filled 128-byte step, so a list of up to 128 bytes does not reallocate.
XGenericAttributeList::XGenericAttributeList()
    : buffer (C_growStep, true), capacity (C_growStep)
{
}

int XGenericAttributeList::XgetTypeByteCount (juce::int32 type)
{
    switch (type)
    {
        case GENERIC_ATTR_UINT8: case GENERIC_ATTR_INT8: case GENERIC_ATTR_BOOL:    return 1;
        case GENERIC_ATTR_UINT16: case GENERIC_ATTR_INT16:                          return 2;
        case GENERIC_ATTR_UINT32: case GENERIC_ATTR_INT32: case GENERIC_ATTR_FLOAT: return 4;
        case GENERIC_ATTR_UINT64: case GENERIC_ATTR_INT64: case GENERIC_ATTR_DOUBLE: return 8;
        default:                                                                    return -1;
    }
}

bool XGenericAttributeList::XmakeRoom (juce::uint32 extra)
{
    // The sum is taken in 64 bits so a large extra cannot wrap around and slip past the capacity
    // check.
    const juce::uint64 needed = (juce::uint64) used + extra;
    if (needed <= capacity)
        return true;
    if (needed > C_maxBytes)
        return false;

    juce::uint64 newCapacity = capacity;
    // Grows in whole 128-byte steps: with 100 used and an extra 200, 300 bytes are needed, so a
    // capacity of 128 becomes 384.
    while (newCapacity < needed)
        newCapacity += C_growStep;

    // The new block is zero-filled and receives only the used bytes; after the swap, the old block
    // is freed when grown leaves scope.
    juce::HeapBlock<juce::uint8> grown ((size_t) newCapacity, true);
    if (used > 0)
        std::memcpy (grown.get(), buffer.get(), used);
    buffer.swapWith (grown);
    capacity = (juce::uint32) newCapacity;
    return true;
}

bool XGenericAttributeList::XappendAttribute (juce::int32 type, const void* data, juce::uint32 length)
{
    // A length of 0 is accepted with any data and gives an attribute with no bytes, placed at the
    // current end.
    if ((data == nullptr && length > 0) || ! XmakeRoom (length))
        return false;
    if (length > 0)
        std::memcpy (buffer.get() + used, data, length);
    // The three per-attribute arrays are appended together, so index i means the same attribute in
    // each.
    types.add (type);
    positions.add (used);
    lengths.add (length);
    used += length;
    ++count;
    return true;
}

bool XGenericAttributeList::XreplaceAttribute (juce::uint32 index, juce::int32 requiredType,
                                               const void* data, juce::uint32 length)
{
    // Checks the index against both the count and the array size, and refuses to change an
    // attribute's type.
    if (index >= count || (int) index >= types.size() || types[(int) index] != requiredType)
        return false;
    if (data == nullptr && length > 0)
        return false;
    const juce::uint32 oldLength = (int) index < lengths.size() ? lengths[(int) index] : 0;
    // The shift leaves this attribute's own position unchanged, so the copy below goes to the same
    // offset, in the buffer as it is after any growth.
    if (! XshiftBuffer (index, oldLength, length))
        return false;
    if (length > 0)
        std::memcpy (buffer.get() + positions[(int) index], data, length);
    lengths.set ((int) index, length);
    return true;
}

bool XGenericAttributeList::XshiftBuffer (juce::uint32 index, juce::uint32 oldLength, juce::uint32 newLength)
{
    // An unchanged length or an out-of-range index returns true with nothing moved.
    if (oldLength == newLength || index >= count || (int) index >= positions.size())
        return true;
    const juce::uint32 p = positions[(int) index];
    // Refuses an attribute whose end would lie past the used bytes.
    if ((juce::uint64) p + oldLength > used)
        return false;
    const juce::uint32 tail = used - (p + oldLength);

    // Example: lengths 2, 4 and 8 at offsets 0, 2 and 6, with 14 used. Growing attribute 1 to 6
    // bytes moves the 8 tail bytes from offset 6 to 8; used becomes 16 and attribute 2 moves to 8.
    if (newLength > oldLength)
    {
        const juce::uint32 grow = newLength - oldLength;
        // Room is made before buffer.get() is read below, because growing replaces the buffer.
        if (! XmakeRoom (grow))
            return false;
        std::memmove (buffer.get() + p + newLength, buffer.get() + p + oldLength, tail);
        used += grow;
        for (int i = (int) index + 1; i < positions.size(); ++i)
            positions.set (i, positions[i] + grow);
    }
    else
    {
        const juce::uint32 shrink = oldLength - newLength;
        // Shrinking needs no room, and memmove handles the overlapping ranges.
        std::memmove (buffer.get() + p + newLength, buffer.get() + p + oldLength, tail);
        used -= shrink;
        for (int i = (int) index + 1; i < positions.size(); ++i)
            positions.set (i, positions[i] - shrink);
    }
    return true;
}

void XGenericAttributeList::Xclear()
{
    // Keeping the buffer and its capacity lets a reload reuse the memory.
    used = 0;
    count = 0;
    types.clear();
    positions.clear();
    lengths.clear();
}

void XGenericAttributeList::XcopyFrom (const XGenericAttributeList& source)
{
    if (&source == this)
        return;
    // Reallocates only when the capacity differs. The old bytes are not kept because the source's
    // used bytes are copied over them next.
    if (capacity != source.capacity)
    {
        buffer.allocate (source.capacity, true);
        capacity = source.capacity;
    }
    if (source.used > 0)
        std::memcpy (buffer.get(), source.buffer.get(), source.used);
    used = source.used;
    types = source.types;
    lengths = source.lengths;
    count = source.count;

    // Positions follow from the lengths.
    positions.clearQuick();
    juce::uint32 offset = 0;
    for (auto length : lengths)
    {
        positions.add (offset);
        offset += length;
    }
}

void XGenericAttributeList::XloadXML (const juce::XmlElement* element, const juce::String& childTag)
{
    // Clears first, so a null element leaves an empty list.
    Xclear();
    if (element == nullptr)
        return;
    // Tag names match in any case; T is read as a bit pattern and stored as a 32-bit signed type.
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (childTag))
            XappendFromText ((juce::int32) (juce::uint32) xidAttributeBits (child, "T"), child->getStringAttribute ("V"));
}

void XGenericAttributeList::XappendFromText (juce::int32 type, const juce::String& text)
{
    // Zero-initialized, so the member that gets set starts from zero bytes.
    union
    {
        juce::uint8 u8; juce::uint16 u16; juce::uint32 u32; juce::uint64 u64;
        double d; float f;
    } number {};
    // Read once for every integer type; each case keeps only the low bits of its width, e.g.
    // 0x1234 stored as UINT8 becomes 0x34.
    const juce::uint64 bits = xidLeadingBits (text);
    bool ok = true;

    switch (type)
    {
        case GENERIC_ATTR_BINARY:
            // Empty binary text gives an attribute with no bytes, not the single 00 byte that
            // XbytesFromHexText would give.
            if (text.isEmpty())
                ok = XappendAttribute (type, nullptr, 0);
            else
            {
                const auto bytes = XbytesFromHexText (text);
                ok = XappendAttribute (type, bytes.getData(), (juce::uint32) bytes.getSize());
            }
            break;
        case GENERIC_ATTR_STRING:
            // Stored without a terminating zero; the length is the UTF-8 byte count.
            ok = XappendAttribute (type, text.toRawUTF8(), (juce::uint32) text.getNumBytesAsUTF8());
            break;
        // Signed and unsigned kinds share a case because only the bit pattern is stored.
        case GENERIC_ATTR_UINT8: case GENERIC_ATTR_INT8:
            number.u8 = (juce::uint8) bits;
            ok = XappendAttribute (type, &number.u8, 1);
            break;
        case GENERIC_ATTR_UINT16: case GENERIC_ATTR_INT16:
            number.u16 = (juce::uint16) bits;
            ok = XappendAttribute (type, &number.u16, 2);
            break;
        case GENERIC_ATTR_UINT32: case GENERIC_ATTR_INT32:
            number.u32 = (juce::uint32) bits;
            ok = XappendAttribute (type, &number.u32, 4);
            break;
        case GENERIC_ATTR_UINT64: case GENERIC_ATTR_INT64:
            // Read as a wrapping 64-bit number: unsigned values of 2^63 and more come back whole.
            number.u64 = bits;
            ok = XappendAttribute (type, &number.u64, 8);
            break;
        case GENERIC_ATTR_DOUBLE:
            number.d = text.getDoubleValue();
            ok = XappendAttribute (type, &number.d, 8);
            break;
        case GENERIC_ATTR_BOOL:
            // Only the exact upper-case "TRUE" gives 1; any other text, "true" included, gives 0.
            number.u8 = text == "TRUE" ? 1 : 0;
            ok = XappendAttribute (type, &number.u8, 1);
            break;
        case GENERIC_ATTR_FLOAT:
            number.f = (float) text.getDoubleValue();
            ok = XappendAttribute (type, &number.f, 4);
            break;
        default:
            // An unknown type still gets an entry, with no bytes, so every matching child keeps
            // its place in the list.
            ok = XappendAttribute (type, nullptr, 0);
            break;
    }

    // Every append above passes non-null data, so it fails only when the value would pass
    // C_maxBytes; the zero-length retry always fits.
    if (! ok)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericAttributeList->XappendFromText: attribute too large, kept without its value");
        XappendAttribute (type, nullptr, 0);
    }
}

const juce::uint8* XGenericAttributeList::XgetAttributeData (juce::uint32 index) const
{
    // A zero-length attribute yields null rather than a pointer to the end of the used bytes.
    if (index >= count || (int) index >= lengths.size() || lengths[(int) index] == 0)
        return nullptr;
    return buffer.get() + positions[(int) index];
}

juce::String XGenericAttributeList::XgetValueText (juce::uint32 index) const
{
    if (index >= count || (int) index >= types.size())
        return {};
    const auto type = types[(int) index];
    const auto length = (int) index < lengths.size() ? lengths[(int) index] : 0u;
    const auto* data = XgetAttributeData (index);

    // Each byte becomes two lower-case hex digits, separated by blanks, e.g. "0a ff", which
    // XbytesFromHexText reads back to the same bytes.
    if (type == GENERIC_ATTR_BINARY)
    {
        juce::String text;
        for (juce::uint32 i = 0; i < length; ++i)
        {
            if (i > 0)
                text << " ";
            text << juce::String::toHexString ((int) data[i]).paddedLeft ('0', 2);
        }
        return text;
    }
    if (type == GENERIC_ATTR_STRING)
        return length > 0 ? juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) length) : juce::String();

    const int needed = XgetTypeByteCount (type);
    // Rejects a fixed-size type whose stored bytes are fewer than its width, so readAs does not
    // read past the attribute.
    if (needed < 0 || data == nullptr || length < (juce::uint32) needed)
        return {};

    switch (type)
    {
        // Small types go through int so they print as decimal numbers.
        case GENERIC_ATTR_UINT8:  return juce::String ((int) readAs<juce::uint8> (data));
        case GENERIC_ATTR_UINT16: return juce::String ((int) readAs<juce::uint16> (data));
        case GENERIC_ATTR_UINT32: return juce::String (readAs<juce::uint32> (data));
        case GENERIC_ATTR_UINT64: return juce::String (readAs<juce::uint64> (data));
        case GENERIC_ATTR_INT8:   return juce::String ((int) readAs<juce::int8> (data));
        case GENERIC_ATTR_INT16:  return juce::String ((int) readAs<juce::int16> (data));
        case GENERIC_ATTR_INT32:  return juce::String (readAs<juce::int32> (data));
        case GENERIC_ATTR_INT64:  return juce::String (readAs<juce::int64> (data));
        case GENERIC_ATTR_DOUBLE: return juce::String (readAs<double> (data));
        // Gives the same TRUE or FALSE text that XappendFromText reads.
        case GENERIC_ATTR_BOOL:   return data[0] != 0 ? "TRUE" : "FALSE";
        case GENERIC_ATTR_FLOAT:  return juce::String (readAs<float> (data));
        default:                  return {};
    }
}
