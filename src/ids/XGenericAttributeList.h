#pragma once
#include "foundation/XJuceHeaders.h"

// Value type of a generic-protocol attribute (the index into C_paramTypeName).
enum XGenericAttributeType : juce::int32
{
    GENERIC_ATTR_UNKNOWN = 0,
    GENERIC_ATTR_BINARY = 1,
    GENERIC_ATTR_UINT8 = 2,
    GENERIC_ATTR_UINT16 = 3,
    GENERIC_ATTR_UINT32 = 4,
    GENERIC_ATTR_UINT64 = 5,
    GENERIC_ATTR_INT8 = 6,
    GENERIC_ATTR_INT16 = 7,
    GENERIC_ATTR_INT32 = 8,
    GENERIC_ATTR_INT64 = 9,
    GENERIC_ATTR_DOUBLE = 10,
    GENERIC_ATTR_BOOL = 11,
    GENERIC_ATTR_STRING = 12,
    GENERIC_ATTR_FLOAT = 13
};

// Typed attributes stored back to back, in order, in one byte buffer that grows in 128-byte
// steps. Attribute i starts at the sum of the lengths before it; positions are offsets into the
// buffer, so they stay valid when the buffer is replaced. Numbers are in host byte order.
class XGenericAttributeList
{
public:
    XGenericAttributeList();

    // Grows the buffer until `count` more bytes fit behind the used ones. False (nothing
    // changed) only when the list would pass C_maxBytes.
    bool XmakeRoom (juce::uint32 count);
    // Appends one attribute of the given type with a copy of the bytes.
    bool XappendAttribute (juce::int32 type, const void* data, juce::uint32 count);
    // Replaces the bytes of attribute `index`, which must exist and be of `requiredType`.
    bool XreplaceAttribute (juce::uint32 index, juce::int32 requiredType, const void* data, juce::uint32 count);
    // Moves the bytes behind attribute `index` so that it takes newLength bytes instead of
    // oldLength, and updates the used length and the later positions.
    bool XshiftBuffer (juce::uint32 index, juce::uint32 oldLength, juce::uint32 newLength);
    // No attributes; the buffer and its capacity stay.
    void Xclear();
    void XcopyFrom (const XGenericAttributeList& source);

    // Empties the list and appends one attribute per child element named childTag (any case),
    // type from T, value from V.
    void XloadXML (const juce::XmlElement* element, const juce::String& childTag);
    // Appends one attribute of the type, its value read from text.
    void XappendFromText (juce::int32 type, const juce::String& text);
    // The value text as written in XML (unescaped); empty for an unknown type.
    juce::String XgetValueText (juce::uint32 index) const;
    // The bytes of attribute `index`; null when it has none.
    const juce::uint8* XgetAttributeData (juce::uint32 index) const;

    // Type 1 text: cut at every blank, line feed, carriage return and tab (each one ends a
    // piece); each piece is one byte, its hexadecimal digits read as a number with the low 8
    // bits kept, other characters skipped (empty piece: 0).
    static juce::MemoryBlock XbytesFromHexText (const juce::String& text);
    // Bytes of a fixed-size type, -1 for the others.
    static int XgetTypeByteCount (juce::int32 type);

    static constexpr juce::uint32 C_growStep = 128;
    static constexpr juce::uint32 C_maxBytes = 16 * 1024 * 1024;

    juce::HeapBlock<juce::uint8> buffer;
    juce::uint32 capacity = 0;
    juce::uint32 used = 0;
    juce::Array<juce::int32> types;
    juce::Array<juce::uint32> positions;
    juce::Array<juce::uint32> lengths;
    juce::uint32 count = 0;

    JUCE_DECLARE_NON_COPYABLE (XGenericAttributeList)
};
