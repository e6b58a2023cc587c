/*
 * Takes a received message apart. XinterpretMessageBuffer walks the fields in order and xreadField
 * turns each field's bytes into the field's value form. xstoreValue packs these values one after
 * another into valueArea and records where each one sits in its slot. Checks against defined
 * values, followed by a checksum comparison at the end, decide whether the message matches.
 * Afterwards XreadMessageProxyParam uses the stored values to fill key attributes and one var.
 */
#include "protocols/generic/XGenericMessage.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "definitions/XGenericStringToValueTable.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDSPGenericParameterID.h"
#include <cmath>

namespace
{
    // Stored values may sit at any offset inside valueArea, so they are copied out with memcpy
    // instead of being read through a cast pointer.
    template <typename T>
    T readHostValue (const juce::uint8* bytes)
    {
        T value;
        std::memcpy (&value, bytes, sizeof (T));
        return value;
    }

    // A real times 10^decimals, truncated toward zero into 32 bits (NaN 0).
    juce::int32 scaledRealToInt32 (double real, int decimals)
    {
        // The real is scaled before truncation. For example, 12.345 with 2 decimals gives 1234.5,
        // which truncates to 1234.
        return XUtility::XtruncateToInt32 (real * std::pow (10.0, (double) decimals));
    }

    // Strings are parsed for a leading integer, doubles are truncated, and everything else passes
    // through int64 before being narrowed to 32 bits.
    juce::int32 genericIntegerForm (const juce::var& value)
    {
        if (value.isString())
            return XUtility::XparseLeadingInt (value.toString());
        if (value.isDouble())
            return scaledRealToInt32 ((double) value, 0);
        return (juce::int32) (juce::int64) value;
    }

    // The key attribute kind a field data type maps to; 0 for none.
    int keyKindOfCode (int code)
    {
        // The text booleans and the ASCII and PQ integers map to INT32 because xreadField stores
        // each of them as a 32-bit integer.
        switch (code)
        {
            case X_FIELD_BINARY:                                   return GENERIC_ATTR_BINARY;
            case X_FIELD_UINT8: case X_FIELD_ASCII_HEX_BYTE:
            case X_FIELD_PQ_BYTE:                                  return GENERIC_ATTR_UINT8;
            case X_FIELD_UINT16:                                   return GENERIC_ATTR_UINT16;
            case X_FIELD_UINT32:                                   return GENERIC_ATTR_UINT32;
            case X_FIELD_UINT64:                                   return GENERIC_ATTR_UINT64;
            case X_FIELD_INT8:                                     return GENERIC_ATTR_INT8;
            case X_FIELD_INT16:                                    return GENERIC_ATTR_INT16;
            case X_FIELD_INT32: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO: case X_FIELD_BOOL_ON_OFF:
            case X_FIELD_ASCII_INT32: case X_FIELD_PQ_INT:
            case X_FIELD_PQ_DEVICE_ID:                             return GENERIC_ATTR_INT32;
            case X_FIELD_INT64:                                    return GENERIC_ATTR_INT64;
            case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:        return GENERIC_ATTR_DOUBLE;
            case X_FIELD_FLOAT:                                    return GENERIC_ATTR_FLOAT;
            case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII:
            case X_FIELD_DOUBLE_QUOTED_ASCII:                      return GENERIC_ATTR_STRING;
            default:                                               return 0;
        }
    }

    // This depends on the three boolean codes being adjacent and on X_FIELD_ASCII through
    // X_FIELD_ASCII_INT32 forming one range; xreadField makes the same assumption when it splits
    // strings from numeric text.
    bool isTextCode (int code)
    {
        return (code >= X_FIELD_BOOL_TRUE_FALSE && code <= X_FIELD_BOOL_ON_OFF)
            || (code >= X_FIELD_ASCII && code <= X_FIELD_ASCII_INT32);
    }
}

// A zero-length value is a success that leaves the slot untouched. A value that would pass the end
// of valueArea fails and stores nothing.
bool XGenericMessage::xstoreValue (int index, const void* data, unsigned length, int& area)
{
    if (length == 0)
        return true;
    if (area + (int) length > C_valueAreaBytes)
        return false;
    std::memcpy (valueArea + area, data, length);
    slots[(size_t) index] = { area, length };
    area += (int) length;
    return true;
}

// Returns false only when a fixed-size field runs past the received bytes or the value area is
// full. A validated mismatch only clears result, and the caller's loop then stops.
bool XGenericMessage::xreadField (int index, const juce::uint8* data, int count, int& position, int& area, bool& result)
{
    const auto& field = *description->XgetField (index);
    const int code = field.dataType;
    const juce::uint8* received = data + position;
    const int left = count - position;

    // The received bytes in the value form of the code.
    juce::uint8 number[8];
    const juce::uint8* value = nullptr;
    unsigned valueLength = 0;
    int consumed = 0;

    // A checksum field consumes its width (a negative width counts as 0) but stores nothing
    // itself, unless it carries a defined value.
    if (code == X_FIELD_BINARY || code == X_FIELD_CHECKSUM)
    {
        consumed = juce::jmax (0, (int) field.width);
        if (consumed > left)
            return false;
        if (code == X_FIELD_BINARY)
        {
            value = received;
            valueLength = (unsigned) consumed;
        }
    }
    else if (code >= X_FIELD_UINT8 && code <= X_FIELD_FLOAT)
    {
        // Little-endian fields are copied as received and other fields are reversed. For example,
        // a big-endian UINT16 received as 01 02 is stored as 02 01.
        consumed = XgetValueWidth (code);
        if (consumed > left)
            return false;
        for (int i = 0; i < consumed; ++i)
            number[i] = field.littleEndian ? received[i] : received[consumed - 1 - i];
        value = number;
        valueLength = (unsigned) consumed;
    }
    else if (isTextCode (code))
    {
        // The text rule: a fixed width takes WIDTH bytes; a variable one runs to the terminator
        // or the end (a WIDTH of 0 is empty).
        int textLength = 0;
        // The fixed width decides the consumed length even when the text inside it is shorter.
        if (field.fixedWidth)
        {
            textLength = consumed = (int) field.width;
            if (consumed > left)
                return false;
        }
        else if (field.width != 0)
        {
            // Numeric and boolean text also stops at a zero byte, while strings stop only at the
            // terminator. With termByte '\r' and readTerm set, "42\r" gives a text length of 2 and
            // consumes 3 bytes, so the terminator stays out of the value.
            const bool endsAtZero = ! (code >= X_FIELD_ASCII && code <= X_FIELD_DOUBLE_QUOTED_ASCII);
            while (textLength < left && received[textLength] != field.termByte && ! (endsAtZero && received[textLength] == 0))
                ++textLength;
            consumed = textLength;
            if (field.readTerm && textLength < left && received[textLength] == field.termByte)
                ++consumed;
        }

        if (code >= X_FIELD_ASCII && code <= X_FIELD_DOUBLE_QUOTED_ASCII)
        {
            value = received;
            valueLength = (unsigned) textLength;
        }
        else
        {
            // The text is cut at the first zero so that zero padding inside a fixed width does not
            // disturb parsing.
            int end = 0;
            while (end < textLength && received[end] != 0)
                ++end;
            const auto text = XUtility::XcreateStringFromBytes (received, (size_t) end);
            if (code <= X_FIELD_BOOL_ON_OFF)
            {
                // The word is chosen by the code's offset from X_FIELD_BOOL_TRUE_FALSE, case is
                // ignored, and any other text stores 0.
                static const char* const words[3] = { "TRUE", "YES", "ON" };
                const juce::int32 flag = text.equalsIgnoreCase (words[code - X_FIELD_BOOL_TRUE_FALSE]) ? 1 : 0;
                std::memcpy (number, &flag, sizeof (flag));
                valueLength = sizeof (flag);
            }
            else if (code == X_FIELD_ASCII_HEX_BYTE)
            {
                number[0] = (juce::uint8) XDefinitionAttributeReader::XparseHex (text);
                valueLength = 1;
            }
            else if (code == X_FIELD_ASCII_DOUBLE)
            {
                const double real = XDefinitionAttributeReader::XparseReal (text);
                std::memcpy (number, &real, sizeof (real));
                valueLength = sizeof (real);
            }
            else
            {
                const juce::int32 integer = XUtility::XparseLeadingInt (text);
                std::memcpy (number, &integer, sizeof (integer));
                valueLength = sizeof (integer);
            }
            value = number;
        }
    }
    else if (code == X_FIELD_PQ_INT)
    {
        consumed = 4;
        if (consumed > left)
            return false;
        // Byte 0 is skipped, and bytes 1 to 3 are base-96 digits each offset by 32 (9216 is 96
        // times 96). For example, bytes 0x21 0x22 0x23 give 1*9216 + 2*96 + 3 = 9411.
        const juce::int32 v = (received[1] - 32) * 9216 + (received[2] - 32) * 96 + (received[3] - 32);
        std::memcpy (number, &v, sizeof (v));
        value = number;
        valueLength = sizeof (v);
    }
    else if (code == X_FIELD_PQ_BYTE || code == X_FIELD_PQ_DEVICE_ID)
    {
        consumed = 1;
        if (consumed > left)
            return false;
        // The byte is stored after removing the 0x20 offset, so 0x25 is stored as 5.
        number[0] = (juce::uint8) (received[0] - 0x20);
        value = number;
        valueLength = 1;
    }

    if (field.hasDefinedValue)
    {
        const auto* defined = static_cast<const juce::uint8*> (field.definedValue.getData());
        const auto definedLength = (unsigned) field.definedValue.getSize();
        if (field.validate)
        {
            bool same = definedLength == valueLength && (valueLength == 0 || std::memcmp (defined, value, valueLength) == 0);
            // Reals compare as numbers: a NaN never matches.
            if (same && valueLength == 8 && (code == X_FIELD_DOUBLE || code == X_FIELD_ASCII_DOUBLE))
                same = readHostValue<double> (defined) == readHostValue<double> (value);
            else if (same && valueLength == 4 && code == X_FIELD_FLOAT)
                same = readHostValue<float> (defined) == readHostValue<float> (value);
            if (! same)
                result = false;
        }
        // The stored value is the defined one even when validation is off or fails, so readers see
        // the description's bytes rather than the received ones.
        value = defined;
        valueLength = definedLength;
    }

    if (! xstoreValue (index, value, valueLength, area))
        return false;
    // Position moves only after the value is stored. A code handled by none of the branches
    // consumes nothing and stores nothing.
    position += consumed;
    return true;
}

// Fields are read only while data remains, so fields after the end of a short message get no value
// and do not fail the match. A null or empty buffer returns true with every slot cleared. The
// checksum is fed the raw bytes of each field marked checksumRequired, in order, and the field's
// own raw bytes are compared at the end.
bool XGenericMessage::XinterpretMessageBuffer (const void* data, int count)
{
    if (description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XinterpretMessageBuffer: Null messsage description");
        return false;
    }
    xclearSlots();
    checksum.Xreset();
    const int numFields = juce::jmin (description->XgetNumFields(), (int) slots.size());
    if (data == nullptr || count <= 0 || numFields == 0)
        return true;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    bool result = true;
    int position = 0;
    int area = 0;
    const XGenericFieldDescription* checksumField = nullptr;
    int checksumPosition = -1;

    for (int i = 0; i < numFields && result && position < count; ++i)
    {
        const auto* field = description->XgetField (i);
        if (field == nullptr)
            continue;
        // The raw start is kept because both the checksum feed and the final comparison work on
        // the received bytes, not on the stored values.
        const int start = position;
        // A fixed-size field that passes the end, or values past the value area, do not fit.
        if (! xreadField (i, bytes, count, position, area, result))
            return false;
        if (field->dataType == X_FIELD_CHECKSUM)
        {
            checksumField = field;
            checksumPosition = start;
        }
        if (field->checksumRequired)
            checksum.Xfeed (field->checksumType, bytes + start, position - start);
        if (field->checksumRequired || field->dataType == X_FIELD_CHECKSUM)
            checksum.XsetMessageKind (field->checksumType);
    }

    // The checksum is compared only when every field has matched so far and the checksum field has
    // a width.
    if (result && checksumField != nullptr && checksumField->width >= 1
        && ! checksum.XmatchesField (bytes + checksumPosition, checksumField->width, checksumField->littleEndian))
        result = false;
    return result;
}

//==============================================================================
bool XGenericMessage::XreadMessageProxyParam (const XGenericProxyParamDescription* proxy, XDSPGenericParameterID* parameterID,
                                              juce::var& value) const
{
    // Key field i fills key attribute i. A negative field number takes that attribute's constant
    // bytes from the proxy's entries instead, and a number past the last field is skipped. The
    // value comes from valueField and is left unchanged when that field has no usable value. In
    // those cases the result is still true.
    if (proxy == nullptr || parameterID == nullptr || description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XreadMessageProxyParam: Null messsage description");
        return false;
    }
    const int numFields = description->XgetNumFields();

    for (int i = 0; i < proxy->keyFields.size(); ++i)
    {
        const int f = proxy->keyFields[i];
        if (f >= numFields)
            continue;
        if (f < 0)
        {
            const int entry = proxy->entries.XfindFirst (i);
            if (entry < 0)
                continue;
            const auto& bytes = proxy->entries.values.getReference (entry);
            const int width = juce::jmin (proxy->entries.widths[entry], (int) bytes.getSize());
            if (width > 0)
                XreplaceParamIDKeyAttribute (parameterID, proxy->entries.dataTypes[entry], (unsigned) i,
                                             static_cast<const juce::uint8*> (bytes.getData()), (unsigned) width);
            continue;
        }
        unsigned length = 0;
        if (const auto* bytes = XgetFieldValue (f, length))
            XreplaceParamIDKeyAttribute (parameterID, description->XgetField (f)->dataType, (unsigned) i, bytes, length);
    }

    const int f = proxy->valueField;
    unsigned length = 0;
    const auto* bytes = juce::isPositiveAndBelow (f, numFields) ? XgetFieldValue (f, length) : nullptr;
    if (bytes == nullptr || length == 0)
        return true;

    const auto& field = *description->XgetField (f);
    const int code = field.dataType;
    const int width = XgetValueWidth (code);
    // A stored value shorter than its type's width, for example a shorter defined value, leaves
    // value unchanged.
    if (width > 0 && (int) length < width)
        return true;

    bool applied = true;
    switch (code)
    {
        case X_FIELD_UINT8: case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_PQ_BYTE:
            value = (int) bytes[0];
            break;
        case X_FIELD_INT8:
            value = (int) (juce::int8) bytes[0];
            break;
        case X_FIELD_UINT16:
            value = (int) readHostValue<juce::uint16> (bytes);
            break;
        case X_FIELD_INT16:
            value = (int) readHostValue<juce::int16> (bytes);
            break;
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO:
        case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_PQ_INT:
            value = (int) readHostValue<juce::int32> (bytes);
            break;
        case X_FIELD_UINT64: case X_FIELD_INT64:
            value = readHostValue<juce::int64> (bytes);
            break;
        case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            // Reals become scaled integers. With valueDecimals 2, 12.345 becomes 1234.
            value = (int) scaledRealToInt32 (readHostValue<double> (bytes), field.valueDecimals);
            break;
        case X_FIELD_FLOAT:
            value = (int) scaledRealToInt32 ((double) readHostValue<float> (bytes), field.valueDecimals);
            break;
        case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
        {
            const auto text = XUtility::XcreateStringFromBytes (bytes, length);
            // With a string table, the device string is turned into its number, and a string the
            // table does not know gives 0.
            if (field.stringTable == nullptr)
            {
                value = text;
            }
            else
            {
                int number = 0;
                if (! field.stringTable->XgetValueFromDeviceString (text, number))
                    number = 0;
                value = number;
            }
            break;
        }
        case X_FIELD_PQ_DEVICE_ID:
            // The device ID is stored with the 0x20 offset already removed and is reported one
            // higher, so a received 0x20 becomes 1.
            value = (int) bytes[0] + 1;
            break;
        default:
            applied = false;
            break;
    }

    // The mask is applied to the integer form, then the shift. For example, mask 0x0F00 with shift
    // 8 turns 0x0A35 into 10. Text values are parsed for a leading integer first.
    if (applied && proxy->valueBitMask != 0)
        value = (int) ((genericIntegerForm (value) & (juce::int32) proxy->valueBitMask) >> (proxy->valueBitShift % 32));
    return true;
}

// Nothing changes unless the key attribute exists and its stored kind equals the kind the field
// type maps to. Binary and string attributes are replaced with the full bytes, while fixed-size
// kinds are written in place.
void XGenericMessage::XreplaceParamIDKeyAttribute (XDSPGenericParameterID* parameterID, int code, unsigned keyNumber,
                                                   const unsigned char* bytes, unsigned count)
{
    if (parameterID == nullptr || bytes == nullptr || count == 0)
        return;
    auto& attributes = parameterID->keyAttributes;
    const int kind = keyKindOfCode (code);
    if (kind == 0 || keyNumber >= attributes.count || (int) keyNumber >= attributes.types.size()
        || attributes.types[(int) keyNumber] != kind)
        return;

    if (kind == GENERIC_ATTR_BINARY || kind == GENERIC_ATTR_STRING)
    {
        attributes.XreplaceAttribute (keyNumber, kind, bytes, count);
        return;
    }

    // Fixed-size kinds are written in place: as many bytes as the kind holds, the first ones
    // given (zeros after a shorter value); the attribute keeps its length.
    juce::uint8 contents[8] = {};
    const int size = XGenericAttributeList::XgetTypeByteCount (kind);
    if (code == X_FIELD_PQ_DEVICE_ID)
    {
        // A PQ device ID is written as a 32-bit integer one higher than the received byte,
        // whatever count is given.
        const juce::int32 device = (juce::int32) bytes[0] + 1;
        std::memcpy (contents, &device, sizeof (device));
    }
    else
    {
        std::memcpy (contents, bytes, (size_t) juce::jmin ((unsigned) size, count));
    }
    // At most the attribute's own length is written, so an attribute shorter than its kind
    // receives only the first bytes.
    const int stored = juce::jmin (size, (int) attributes.lengths[(int) keyNumber]);
    if (stored > 0)
        std::memcpy (attributes.buffer.get() + attributes.positions[(int) keyNumber], contents, (size_t) stored);
}
