/*
 * Accumulates a message's checksums byte by byte and then writes or checks its checksum field.
 * Xreset clears all three running values and unsets the kind. Xfeed adds the covered bytes under
 * each field's own type, and the kind set by XsetMessageKind picks which value XfillField lays out
 * and XmatchesField compares.
 */
#include "protocols/generic/XGenericChecksum.h"

void XGenericChecksum::Xreset()
{
    sum = 0;
    crc = 0;
    exclusiveOr = 0;
    // -1 is no kind: XfillField then writes nothing and XmatchesField accepts any bytes.
    messageKind = -1;
}

juce::uint16 XGenericChecksum::XcalculateCRC16 (juce::uint16 value, const juce::uint8* data, int count)
{
    for (int i = 0; i < count; ++i)
    {
        value ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) != 0 ? (juce::uint16) ((value >> 1) ^ 0xA001) : (juce::uint16) (value >> 1);
    }
    return value;
}

void XGenericChecksum::Xfeed (int checksumType, const juce::uint8* data, int count)
{
    switch (checksumType)
    {
        case 0:
        // Kinds 0 and 1 share one 32-bit sum, which wraps on overflow.
        case 1:
            for (int i = 0; i < count; ++i)
                sum += data[i];
            break;
        case 2:
            crc = XcalculateCRC16 (crc, data, count);
            break;
        case 3:
            for (int i = 0; i < count; ++i)
                exclusiveOr ^= data[i];
            break;
        default:
            break;
    }
}

bool XGenericChecksum::XfillField (juce::uint8* field, int width, bool littleEndian) const
{
    if (width < 1)
        return false;
    auto writeMostSignificantFirst = [field, width] (juce::uint32 value, int significantBytes)
    {
        for (int i = 0; i < width; ++i)
        {
            const int fromEnd = width - 1 - i;
            // Right-aligned, most significant byte first: width 6 with sum 0x01020304 gives 00 00
            // 01 02 03 04, and width 2 keeps only the low bytes 03 04.
            field[i] = fromEnd < significantBytes ? (juce::uint8) (value >> (8 * fromEnd)) : 0;
        }
    };

    switch (messageKind)
    {
        case 0:
            writeMostSignificantFirst (sum, 4);
            return true;
        case 1:
            // One printable byte made from the sum's low byte: a low byte of 200 gives 200 % 96 =
            // 8, plus 32 = 40.
            field[0] = (juce::uint8) (((sum % 256) % 96) + 32);
            return true;
        case 2:
        {
            juce::uint16 value = crc;
            if (littleEndian)
                value = (juce::uint16) ((value << 8) | (value >> 8));
            writeMostSignificantFirst (value, 2);
            return true;
        }
        case 3:
            field[0] = exclusiveOr;
            return true;
        default:
            return false;
    }
}

bool XGenericChecksum::XmatchesField (const juce::uint8* field, int width, bool littleEndian) const
{
    if (width < 1 || width > C_maxFieldWidth)
        return width < 1;
    juce::uint8 expected[C_maxFieldWidth];
    if (! XfillField (expected, width, littleEndian))
        return true;
    if (messageKind == 1 || messageKind == 3)
        return field[0] == expected[0];
    return std::memcmp (field, expected, (size_t) width) == 0;
}
