/*
 * Converts between numbers and byte blocks in four ways: a number to its raw bytes, a number to
 * decimal text, raw bytes back to a number, and decimal text in a block back to a number. Each
 * component caches its settings in xloadSettings from the current values. xupdateSetting replaces
 * one of them from network text. xconvert runs the static helper on the input and fills both the
 * output value and its report text. The helpers are static and hold no state beyond their
 * arguments.
 */
#include "modules/logic/XCTLValueConverterModules.h"
#include "modules/logic/XCTLNumberRules.h"
#include <cstdio>
#include <cstring>

namespace
{
    // Bytes of the data types 0 to 4; 0 for any other.
    int xwidthOf (int dataType)
    {
        // The data type is the index: 0 to 2 are the integer types, 3 a single and 4 a double. The
        // range check keeps a negative or large type from indexing past the table.
        static const int widths[] = { 1, 2, 4, 4, 8 };
        return dataType >= 0 && dataType < 5 ? widths[dataType] : 0;
    }
}

juce::MemoryBlock XCTLNTOB___CComponent::XencodeNumber (double value, int dataType, bool swap)
{
    const int width = xwidthOf (dataType);
    juce::uint64 bits = 0;
    // Types 0 to 2 share the 32-bit integer path, and the loop below writes only their low bytes,
    // so for type 0 only the lowest 8 bits survive. A negative type also lands here, but its width
    // is 0, so the block comes out empty.
    if (dataType <= 2)
        bits = (juce::uint64) (juce::uint32) XCTLNumberRules::XtruncateOrSmallest32 (value);
    else if (dataType == 3)
    {
        const float single = XCTLNumberRules::XtoSingle (value);
        juce::uint32 singleBits = 0;
        // The float's bit pattern is copied rather than cast, so the bytes hold the single's
        // encoding, not its integer value.
        std::memcpy (&singleBits, &single, sizeof (singleBits));
        bits = singleBits;
    }
    else if (dataType == 4)
        std::memcpy (&bits, &value, sizeof (bits));

    juce::uint8 bytes[8] = {};
    // Byte k takes bits 8k to 8k+7, least significant first, and swapping mirrors the index.
    // Example: bits 0x0102 with width 2 give 02 01, or 01 02 when swapped; width 1 is never
    // mirrored.
    for (int k = 0; k < width; ++k)
    {
        const auto byte = (juce::uint8) (bits >> (8 * k));
        bytes[swap && width > 1 ? width - 1 - k : k] = byte;
    }
    return juce::MemoryBlock (bytes, (size_t) width);
}

void XCTLNTOB___CComponent::xloadSettings()
{
    // Setting 2 is the data type and setting 3 the swap flag, which is on only when its integer is
    // 1.
    dataType = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2));
    swapBytes = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 3)) == 1;
}

bool XCTLNTOB___CComponent::xconvert (const double& input, juce::var& output, juce::String& text)
{
    const auto bytes = XencodeNumber (input, dataType, swapBytes);
    output = bytes;
    text = XbytesText (bytes);
    return true;
}

bool XCTLNTOB___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter == 2)
        dataType = XUtility::XparseLeadingInt (text);
    else if (parameter == 3)
        swapBytes = text == XUtility::C_string1;
    else
        return false;
    return true;
}

//==============================================================================
juce::MemoryBlock XCTLNTOBS__CComponent::XformatNumber (double value, int decimals, int fieldWidth, bool leftJustify)
{
    // The longest text: a sign, 309 whole digits, a point and the largest number of decimals.
    char text[2 + 309 + 1 + C_maxDecimals + C_maxWidth + 8];
    // Out-of-range settings are clamped, not rejected: decimals of -3 become 0 and a width of 50
    // becomes 20, which keeps the text within the buffer sized above.
    const int places = juce::jlimit (0, C_maxDecimals, decimals);
    const int field = juce::jlimit (0, C_maxWidth, fieldWidth);
    // The star arguments pass width and precision at run time, and the minus flag pads on the
    // right. Example: 3.14159 with 2 decimals and width 6 gives "  3.14", or "3.14  " left
    // justified.
    const int length = leftJustify ? std::snprintf (text, sizeof (text), "%-*.*f", field, places, value)
                                   : std::snprintf (text, sizeof (text), "%*.*f", field, places, value);
    // snprintf returns the length it wanted to write, or a negative number on error. The clamp
    // keeps the block within what was written, and an error gives an empty block; the terminating
    // zero is never included.
    return juce::MemoryBlock (text, (size_t) juce::jlimit (0, (int) sizeof (text) - 1, length));
}

void XCTLNTOBS__CComponent::xloadSettings()
{
    decimals = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2));
    fieldWidth = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 3));
    // At load any nonzero value turns left justification on, while xupdateSetting turns it on only
    // for the number 1.
    leftJustify = (bool) xreadCurrentValue (0, 255, 0, 4);
}

bool XCTLNTOBS__CComponent::xconvert (const double& input, juce::var& output, juce::String& text)
{
    const auto bytes = XformatNumber (input, decimals, fieldWidth, leftJustify);
    output = bytes;
    text = XbytesText (bytes);
    return true;
}

bool XCTLNTOBS__CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    // The text is parsed once up front, since all three settings are numbers.
    const int number = XUtility::XparseLeadingInt (text);
    if (parameter == 2)
        decimals = number;
    else if (parameter == 3)
        fieldWidth = number;
    else if (parameter == 4)
        leftJustify = number == 1;
    else
        return false;
    return true;
}

//==============================================================================
bool XCTLBTON___CComponent::XdecodeNumber (const juce::MemoryBlock& bytes, int dataType, bool swap, double& value)
{
    const int width = xwidthOf (dataType);
    value = 0.0;
    // An unknown type is not an error: it yields 0 and a true return, so the output is still
    // written.
    if (width == 0)
        return true;
    // Only the first width bytes are read; a longer stream is accepted and the rest is ignored.
    if (bytes.getSize() < (size_t) width)
        return false;
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    juce::uint64 bits = 0;
    for (int k = 0; k < width; ++k)
        bits |= (juce::uint64) data[swap ? width - 1 - k : k] << (8 * k);
    switch (dataType)
    {
        // Narrowing to the signed type of that width restores the sign, so byte FF as type 0 gives
        // -1 rather than 255.
        case 0: value = (double) (juce::int8) (juce::uint8) bits; break;
        case 1: value = (double) (juce::int16) (juce::uint16) bits; break;
        case 2: value = (double) (juce::int32) (juce::uint32) bits; break;
        case 3:
        {
            const auto singleBits = (juce::uint32) bits;
            float single = 0.0f;
            std::memcpy (&single, &singleBits, sizeof (single));
            value = (double) single;
            break;
        }
        default: std::memcpy (&value, &bits, sizeof (value)); break;
    }
    return true;
}

void XCTLBTON___CComponent::xloadSettings()
{
    // Unlike the encoder, setting 2 is the swap flag and setting 3 the data type.
    swapBytes = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2)) == 1;
    dataType = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 3));
}

bool XCTLBTON___CComponent::xconvert (const juce::MemoryBlock& input, juce::var& output, juce::String& text)
{
    double value = 0.0;
    // On a short stream, output and text keep their old contents and false goes back to the
    // caller.
    if (! XdecodeNumber (input, dataType, swapBytes, value))
        return false;
    output = value;
    text = XnumericText (value);
    return true;
}

bool XCTLBTON___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter == 2)
        swapBytes = text == XUtility::C_string1;
    else if (parameter == 3)
        dataType = XUtility::XparseLeadingInt (text);
    else
        return false;
    return true;
}

//==============================================================================
double XCTLBSTON__CComponent::XreadNumber (const juce::MemoryBlock& bytes, int dataType)
{
    // This is checked before the text is built, so an unknown type never parses the stream.
    if (dataType < 0 || dataType > 4)
        return 0.0;
    const auto text = XUtility::XcreateStringFromLatin1 (bytes.getData(), bytes.getSize());
    // Types 0 to 2 take the leading integer and drop any fraction. Types 3 and 4 parse a real, and
    // type 3 is then narrowed through XtoSingle, so its result carries only single precision.
    if (dataType <= 2)
        return (double) XUtility::XparseLeadingInt (text);
    const double value = XCTLNumberRules::XdoubleOf (text);
    return dataType == 3 ? (double) XCTLNumberRules::XtoSingle (value) : value;
}

void XCTLBSTON__CComponent::xloadSettings()
{
    dataType = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2));
}

bool XCTLBSTON__CComponent::xconvert (const juce::MemoryBlock& input, juce::var& output, juce::String& text)
{
    const double value = XreadNumber (input, dataType);
    output = value;
    text = XnumericText (value);
    return true;
}

bool XCTLBSTON__CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2)
        return false;
    dataType = XUtility::XparseLeadingInt (text);
    return true;
}
