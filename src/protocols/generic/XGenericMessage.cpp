/*
 * Builds the wire bytes of one generic message from its description in two stages.
 * XloadMessageParamID encodes each field's value (proxy values, key or device attributes, the
 * value, a UDP port, a sequence number) into a shared value area and records its place in that
 * field's slot. XgenerateMessageBuffer then walks the fields in order and writes each into the
 * output buffer: numbers in the field's byte order, booleans as words, text quoted, cut or padded,
 * and fixed PQ and hex forms. A checksum placeholder is filled once all fields are written.
 * Loading must come before generating, since a field with an empty slot writes only its defined
 * value or zeros.
 */
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericNumberFormat.h"
#include "definitions/XGenericStringToValueTable.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDSPGenericParameterID.h"
#include <cmath>

namespace
{
    // A parameter value as a 32-bit integer: a real truncated toward zero (NaN 0, held within
    // range), a text read as a decimal integer, a 64-bit number's low 32 bits.
    juce::int32 genericValueAsInt32 (const juce::var& value)
    {
        if (value.isString())
            return XUtility::XparseLeadingInt (value.toString());
        if (value.isDouble())
            return XUtility::XtruncateToInt32 ((double) value);
        if (value.isInt64())
            return (juce::int32) (juce::int64) value;
        if (value.isInt() || value.isBool())
            return (int) value;
        return 0;
    }

    // Copies the number in the machine's byte order, or returns -1 when it does not fit the
    // remaining capacity; xbuildField orders the bytes later.
    template <typename T>
    int storeNumber (juce::uint8* destination, int capacity, T number)
    {
        if ((int) sizeof (T) > capacity)
            return -1;
        std::memcpy (destination, &number, sizeof (T));
        return (int) sizeof (T);
    }

    // The codes whose values have a fixed width from XgetValueWidth. This depends on the
    // field-code enum placing them in these three runs.
    bool isFixedCode (int code)
    {
        return (code >= X_FIELD_UINT8 && code <= X_FIELD_BOOL_ON_OFF)
            || (code >= X_FIELD_ASCII_HEX_BYTE && code <= X_FIELD_ASCII_INT32)
            || (code >= X_FIELD_PQ_INT && code <= X_FIELD_PQ_DEVICE_ID);
    }
}

// One slot per field. With a null description there are no slots, and both loading and generating
// fail.
XGenericMessage::XGenericMessage (const XGenericMessageDescription* d)
    : description (d)
{
    if (description != nullptr)
        slots.resize ((size_t) description->XgetNumFields());
}

XGenericMessage::~XGenericMessage() = default;

// Byte width of a code's stored value. Text, binary, checksum and other codes return -1, meaning a
// variable width or none.
int XGenericMessage::XgetValueWidth (int code)
{
    switch (code)
    {
        case X_FIELD_UINT8: case X_FIELD_INT8: case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_PQ_BYTE: case X_FIELD_PQ_DEVICE_ID:
            return 1;
        case X_FIELD_UINT16: case X_FIELD_INT16:
            return 2;
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_FLOAT: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO:
        case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_PQ_INT:
            return 4;
        case X_FIELD_UINT64: case X_FIELD_INT64: case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            return 8;
        default:
            return -1;
    }
}

// Returns nullptr with length 0 for a field out of range or one whose slot has a negative start.
// The result points into this message's value area.
const juce::uint8* XGenericMessage::XgetFieldValue (int field, unsigned& length) const
{
    length = 0;
    if (! juce::isPositiveAndBelow (field, (int) slots.size()) || slots[(size_t) field].start < 0)
        return nullptr;
    length = slots[(size_t) field].length;
    return valueArea + slots[(size_t) field].start;
}

// The bytes of the last XgenerateMessageBuffer. A failed build sets the length to 0, so this then
// returns null.
const unsigned char* XGenericMessage::XgetMessageBuffer (unsigned& length) const
{
    length = (unsigned) outputLength;
    return outputLength > 0 ? outputBuffer : nullptr;
}

void XGenericMessage::xclearSlots()
{
    for (auto& slot : slots)
        slot = {};
}

//==============================================================================
int XGenericMessage::xloadDataValue (const XGenericFieldDescription& field, const juce::var& value, int decimals, int position)
{
    auto* destination = valueArea + position;
    // Room left in the value area; a store that exceeds it returns -1.
    const int capacity = C_valueAreaBytes - position;
    const juce::int32 v = genericValueAsInt32 (value);
    // The value is first made a 32-bit integer, then divided by 10^decimals for the real and
    // general-text forms. For example, v = 1234 with 2 decimals gives 12.34, while integer forms
    // store 1234.
    const double scaled = (double) v / std::pow (10.0, (double) decimals);

    switch (field.dataType)
    {
        case X_FIELD_UINT8: case X_FIELD_INT8: case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_PQ_BYTE:
            return storeNumber (destination, capacity, (juce::uint8) v);
        case X_FIELD_PQ_DEVICE_ID:
            // Device numbers count from 1 outside the wire and from 0 on it.
            return storeNumber (destination, capacity, (juce::uint8) (v - 1));
        case X_FIELD_UINT16: case X_FIELD_INT16:
            return storeNumber (destination, capacity, (juce::uint16) v);
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO:
        case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_PQ_INT:
            return storeNumber (destination, capacity, v);
        case X_FIELD_UINT64: case X_FIELD_INT64:
            // Both 64-bit codes store v sign-extended, so -1 becomes eight 0xFF bytes.
            return storeNumber (destination, capacity, (juce::int64) v);
        case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            return storeNumber (destination, capacity, scaled);
        case X_FIELD_FLOAT:
            return storeNumber (destination, capacity, (float) scaled);
        case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
        {
            juce::String text;
            // Text comes from the field's string table by integer value, else from a text value,
            // else from the general formatting of the scaled number.
            if (field.stringTable != nullptr)
            {
                field.stringTable->XgetDeviceStringFromValue (v, text);
            }
            else if (value.isString())
            {
                text = value.toString();
            }
            else
            {
                char general[64];
                const int written = XGenericNumberFormat::XformatGeneral (scaled, general, (int) sizeof (general));
                if (written > 0)
                    text = juce::String (general, (size_t) written);
            }
            const auto length = (int) text.getNumBytesAsUTF8();
            // A -1 makes XloadMessageParamID abort the whole load.
            if (length > capacity)
                return -1;
            std::memcpy (destination, text.toRawUTF8(), (size_t) length);
            return length;
        }
        default:
            // Other codes, binary and checksum among them, store nothing from a value and get no
            // slot.
            return 0;
    }
}

int XGenericMessage::xloadMessageValue (const XGenericFieldDescription& field, const XGenericAttributeList& attributes,
                                        unsigned index, int position)
{
    // An attribute index past the count or the length list yields no slot rather than an error.
    if (index >= attributes.count || (int) index >= attributes.lengths.size())
        return 0;
    const auto* bytes = attributes.XgetAttributeData (index);
    const int available = (int) attributes.lengths[(int) index];
    auto* destination = valueArea + position;
    const int capacity = C_valueAreaBytes - position;

    int take = 0;
    switch (field.dataType)
    {
        // Variable-width codes take the whole attribute; all others take exactly their value
        // width.
        case X_FIELD_BINARY: case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
            take = available;
            break;
        default:
            take = XgetValueWidth (field.dataType);
            break;
    }
    // An empty or missing attribute, or a code without a width, stores nothing.
    if (take <= 0 || bytes == nullptr || available <= 0)
        return 0;
    if (take > capacity)
        return -1;

    // A shorter attribute gives its own bytes and zeros after them.
    std::memset (destination, 0, (size_t) take);
    std::memcpy (destination, bytes, (size_t) juce::jmin (take, available));
    // Device numbers are lowered by one here too, as in xloadDataValue.
    if (field.dataType == X_FIELD_PQ_DEVICE_ID)
        destination[0] = (juce::uint8) (destination[0] - 1);
    return take;
}

bool XGenericMessage::XloadMessageParamID (XDSPGenericParameterID* parameterID, const juce::Array<juce::var*>* proxyValues,
                                           const juce::var& value, const juce::var& dynamicUDPPort, int& sequenceNumber)
{
    if (parameterID == nullptr || description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XloadMessageParamID: Null messsage description");
        return false;
    }
    // Slots left by an earlier load are cleared, so a field this load leaves empty falls back to
    // its defined value or zeros.
    xclearSlots();

    int position = 0;
    int proxyIndex = 0;
    for (int i = 0; i < description->XgetNumFields(); ++i)
    {
        const auto* field = description->XgetField (i);
        if (field == nullptr)
            continue;

        int length = 0;
        // Proxy fields take the proxy values in order, one each. A null entry still uses up its
        // place, and fields beyond the array's size get nothing.
        if (field->isProxy && proxyValues != nullptr && proxyIndex < proxyValues->size())
        {
            if (const auto* proxyValue = proxyValues->getUnchecked (proxyIndex))
                length = xloadDataValue (*field, *proxyValue, parameterID->numOfDecimal, position);
            ++proxyIndex;
        }

        // A key, device-key, value, port or sequence field is then loaded at the same position,
        // replacing any proxy bytes, and the first flag that applies decides. A key or device key
        // counts only with an attribute number below 128.
        if (length >= 0)
        {
            if (field->isKey && field->paramNum < 128)
                length = xloadMessageValue (*field, parameterID->keyAttributes, field->paramNum, position);
            else if (field->isDeviceKey && field->paramNum < 128)
                length = xloadMessageValue (*field, parameterID->deviceAttributes, field->paramNum, position);
            else if (field->isValue)
                length = xloadDataValue (*field, value, parameterID->numOfDecimal, position);
            else if (field->isDynamicUDPPort)
                length = xloadDataValue (*field, dynamicUDPPort, parameterID->numOfDecimal, position);
            else if (field->isSequenceNumber)
                length = xloadDataValue (*field, juce::var (sequenceNumber++), parameterID->numOfDecimal, position);
        }

        if (length < 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XloadMessageParamID: Values do not fit the message. Aborted!");
            xclearSlots();
            return false;
        }
        // A field of length 0 keeps its empty slot and takes no room in the value area.
        if (length > 0)
        {
            slots[(size_t) i] = { position, (unsigned) length };
            position += length;
        }
    }
    return true;
}

//==============================================================================
bool XGenericMessage::xappendOutput (const void* data, int count)
{
    // A count of zero or less succeeds with nothing written. A count that exceeds the room left
    // fails without writing any bytes.
    if (count <= 0)
        return true;
    if (count > C_maxMessageBytes - outputLength)
        return false;
    std::memcpy (outputBuffer + outputLength, data, (size_t) count);
    outputLength += count;
    return true;
}

bool XGenericMessage::xappendZeros (int count)
{
    if (count <= 0)
        return true;
    if (count > C_maxMessageBytes - outputLength)
        return false;
    std::memset (outputBuffer + outputLength, 0, (size_t) count);
    outputLength += count;
    return true;
}

bool XGenericMessage::xbuildField (const XGenericFieldDescription& field, const Slot& slot, int& checksumField)
{
    const int code = field.dataType;
    const auto* slotBytes = slot.start >= 0 ? valueArea + slot.start : nullptr;

    // The value the field writes: its defined value first, then its slot.
    const juce::uint8* value = nullptr;
    int valueLength = 0;
    juce::uint8 zeros[8] = {};
    // Fixed-width codes always write their width. A defined value is used only when its size
    // matches the width, then a slot of exactly that length, and otherwise zeros. Variable codes
    // use a defined value, else the slot, else nothing.
    if (isFixedCode (code))
    {
        const int width = XgetValueWidth (code);
        if (field.hasDefinedValue && (int) field.definedValue.getSize() == width)
            value = static_cast<const juce::uint8*> (field.definedValue.getData());
        else if (slotBytes != nullptr && (int) slot.length == width)
            value = slotBytes;
        else
            value = zeros;
        valueLength = width;
    }
    else if (field.hasDefinedValue)
    {
        value = static_cast<const juce::uint8*> (field.definedValue.getData());
        valueLength = (int) field.definedValue.getSize();
    }
    else if (slotBytes != nullptr && slot.length > 0)
    {
        value = slotBytes;
        valueLength = (int) slot.length;
    }

    auto readInt32 = [value]
    {
        juce::int32 v = 0;
        std::memcpy (&v, value, sizeof (v));
        return v;
    };

    switch (code)
    {
        case X_FIELD_UINT8: case X_FIELD_UINT16: case X_FIELD_UINT32: case X_FIELD_UINT64:
        case X_FIELD_INT8: case X_FIELD_INT16: case X_FIELD_INT32: case X_FIELD_INT64:
        case X_FIELD_DOUBLE: case X_FIELD_FLOAT:
        {
            // Bytes are copied as stored when littleEndian is set and reversed otherwise.
            juce::uint8 bytes[8];
            for (int i = 0; i < valueLength; ++i)
                bytes[i] = field.littleEndian ? value[i] : value[valueLength - 1 - i];
            return xappendOutput (bytes, valueLength);
        }
        case X_FIELD_BINARY:
        {
            // Exactly width bytes: the value is cut to width or padded with zeros.
            const int width = juce::jmax (0, (int) field.width);
            const int take = juce::jmin (width, valueLength);
            return xappendOutput (value, take) && xappendZeros (width - take);
        }
        case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO: case X_FIELD_BOOL_ON_OFF:
        {
            static const char* const words[3][2] = { { "FALSE", "TRUE" }, { "NO", "YES" }, { "OFF", "ON" } };
            // Any nonzero 32-bit value writes the second word. For example, X_FIELD_BOOL_YES_NO
            // with 5 writes "YES".
            const char* word = words[code - X_FIELD_BOOL_TRUE_FALSE][readInt32() != 0 ? 1 : 0];
            return xappendOutput (word, (int) std::strlen (word));
        }
        case X_FIELD_ASCII:
            // Without a fixed width, the text is written whole, followed by the terminator byte
            // when writeTerm is set. With a fixed width, it is cut or zero-padded to width.
            if (! field.fixedWidth)
                return xappendOutput (value, valueLength) && (! field.writeTerm || xappendOutput (&field.termByte, 1));
            return xappendOutput (value, juce::jmin ((int) field.width, valueLength))
                && xappendZeros ((int) field.width - juce::jmin ((int) field.width, valueLength));
        case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
        {
            const juce::uint8 quote = code == X_FIELD_QUOTED_ASCII ? 0x27 : 0x22;
            if (! field.fixedWidth)
                return xappendOutput (&quote, 1) && xappendOutput (value, valueLength) && xappendOutput (&quote, 1)
                    && (! field.writeTerm || xappendOutput (&field.termByte, 1));
            // WIDTH bytes in all: the quotes around the text, cut or padded with zeros.
            if (field.width < 2)
                return xappendOutput (&quote, (int) field.width);
            // For example, width 6 with "AB" writes a quote, A, B, two zeros and a quote.
            const int inner = (int) field.width - 2;
            const int take = juce::jmin (inner, valueLength);
            return xappendOutput (&quote, 1) && xappendOutput (value, take) && xappendZeros (inner - take) && xappendOutput (&quote, 1);
        }
        case X_FIELD_ASCII_HEX_BYTE:
        {
            static const char* const digits = "0123456789abcdef";
            // Two lowercase hex digits of the first byte: 0x3A writes "3a".
            const char text[2] = { digits[value[0] >> 4], digits[value[0] & 0x0F] };
            return xappendOutput (text, 2);
        }
        case X_FIELD_ASCII_DOUBLE: case X_FIELD_ASCII_INT32:
        {
            // Room for what still fits the message and a terminator.
            char text[C_maxMessageBytes + 1];
            // A result shorter than this capacity is exactly what still fits the message.
            const int capacity = C_maxMessageBytes - outputLength + 1;
            const bool real = code == X_FIELD_ASCII_DOUBLE;
            // A format is used only for fixed-width fields, and only when XGenericNumberFormat
            // accepts it for the number kind.
            bool formatted = field.fixedWidth && field.stringFormat.isNotEmpty();
            if (formatted && ! XGenericNumberFormat::XisAcceptable (field.stringFormat, real ? XGenericNumberFormat::REAL
                                                                                            : XGenericNumberFormat::INTEGER))
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XgenerateMessageBuffer: STR_FORMAT not accepted, number written without it:"
                                               + field.stringFormat);
                formatted = false;
            }
            int written = -1;
            if (real)
            {
                double number = 0.0;
                std::memcpy (&number, value, sizeof (number));
                written = formatted ? XGenericNumberFormat::XformatReal (field.stringFormat, number, text, capacity)
                                    : XGenericNumberFormat::XformatGeneral (number, text, capacity);
            }
            else
            {
                written = formatted ? XGenericNumberFormat::XformatInteger (field.stringFormat, readInt32(), text, capacity)
                                    : std::snprintf (text, (size_t) capacity, "%d", (int) readInt32());
            }
            // A formatting error or text too long for the message fails the build.
            return written >= 0 && written < capacity && xappendOutput (text, written);
        }
        case X_FIELD_PQ_INT:
        {
            const juce::int32 v = readInt32();
            // A 0x12 lead and three base-96 digits offset by 0x20. For example, 9221 writes 0x12
            // 0x21 0x20 0x25, the form xprocessPQMessage reads back.
            const juce::uint8 bytes[4] = { 0x12, (juce::uint8) ((v / 9216) % 96 + 0x20),
                                           (juce::uint8) ((v / 96) % 96 + 0x20), (juce::uint8) (v % 96 + 0x20) };
            return xappendOutput (bytes, 4);
        }
        case X_FIELD_PQ_BYTE: case X_FIELD_PQ_DEVICE_ID:
        {
            // One byte offset by 0x20: 0 writes 0x20.
            const auto byte = (juce::uint8) (value[0] + 0x20);
            return xappendOutput (&byte, 1);
        }
        case X_FIELD_CHECKSUM:
            // The position is recorded and width zero bytes are reserved; the sum is written there
            // after all fields.
            checksumField = outputLength;
            return xappendZeros (juce::jmax (0, (int) field.width));
        default:
            // Codes with no output form write nothing and do not fail.
            return true;
    }
}

unsigned char* XGenericMessage::XgenerateMessageBuffer (unsigned& length)
{
    length = 0;
    if (description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XgenerateMessageBuffer: Null messsage description");
        return nullptr;
    }

    // Each build starts from an empty output and a reset checksum, so the buffer can be rebuilt
    // after a new load.
    outputLength = 0;
    checksum.Xreset();
    const XGenericFieldDescription* checksumDescription = nullptr;
    int checksumPosition = -1;

    for (int i = 0; i < description->XgetNumFields(); ++i)
    {
        const auto* field = description->XgetField (i);
        if (field == nullptr)
            continue;
        const int start = outputLength;
        int fieldChecksumPosition = -1;
        // A field index past the slots gets a default Slot.
        const Slot slot = i < (int) slots.size() ? slots[(size_t) i] : Slot();
        if (! xbuildField (*field, slot, fieldChecksumPosition))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XgenerateMessageBuffer: Message longer than "
                                           + juce::String (C_maxMessageBytes) + " bytes. Aborted!");
            outputLength = 0;
            return nullptr;
        }
        if (fieldChecksumPosition >= 0)
        {
            checksumDescription = field;
            checksumPosition = fieldChecksumPosition;
        }
        // Each field marked checksumRequired feeds exactly the bytes it wrote, whether they come
        // before or after the checksum field.
        if (field->checksumRequired)
            checksum.Xfeed (field->checksumType, outputBuffer + start, outputLength - start);
        // The checksum kind is taken from the last field that requires a checksum or is a
        // checksum.
        if (field->checksumRequired || field->dataType == X_FIELD_CHECKSUM)
            checksum.XsetMessageKind (field->checksumType);
    }

    // Filled last, so the sum covers fields written after the placeholder. With several checksum
    // fields, only the last recorded one is filled.
    if (checksumDescription != nullptr && checksumDescription->width >= 1)
        checksum.XfillField (outputBuffer + checksumPosition, checksumDescription->width, checksumDescription->littleEndian);

    // The pointer is this message's own buffer. It stays valid until the next build or until the
    // message is destroyed.
    length = (unsigned) outputLength;
    return outputBuffer;
}
