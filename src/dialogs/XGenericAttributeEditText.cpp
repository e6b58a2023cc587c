/*
 * Converts a generic attribute's value to and from editor text. Reading checks that the index is
 * in range and that the recorded type matches. Writing sends binary and string values through the
 * list's replace call, which can change their length; every fixed-width type is written over its
 * existing bytes, but only when the slot's recorded length and position fit inside the buffer.
 * Decimal text is read as a saturated 64-bit value and then cut to the field's width.
 */
#include "dialogs/XGenericAttributeEditText.h"
#include "ids/XGenericAttributeList.h"
#include "foundation/XUtility.h"
#include <cfloat>
#include <cmath>

namespace
{
    bool holdsType (const XGenericAttributeList& list, juce::uint32 index, juce::int32 type)
    {
        // The index must be inside the count and inside the types array before the recorded type
        // is compared.
        return index < list.count && (int) index < list.types.size() && list.types[(int) index] == type;
    }

    template <typename T>
    bool storeInPlace (XGenericAttributeList& list, juce::uint32 index, T value)
    {
        const auto i = (int) index;
        // The value is written only if its slot is at least as wide as T and ends inside the
        // buffer's capacity; otherwise nothing is written.
        if (i >= list.lengths.size() || i >= list.positions.size() || list.lengths[i] < sizeof (T)
            || (juce::uint64) list.positions[i] + sizeof (T) > list.capacity)
            return false;
        std::memcpy (list.buffer.get() + list.positions[i], &value, sizeof (T));
        return true;
    }

    // Read in 64 bits and held within that range, so that the unsigned 32-bit values above the
    // signed range come through whole before the field's low bits are kept.
    juce::uint64 readInteger (const juce::String& text)
    {
        // Casting the signed reading to unsigned keeps negative text usable for every width: "-1"
        // becomes all ones, so it stores 255 in an 8-bit field.
        return (juce::uint64) XUtility::XparseLeadingInt64Saturating (text);
    }

    double readDouble (const juce::String& text)
    {
        auto p = text.getCharPointer();
        return juce::CharacterFunctions::readDoubleValue (p);
    }

    float narrowToFloat (double value)
    {
        // Finite values are clamped to the float range: 1e300 becomes FLT_MAX rather than
        // infinity. Infinities and NaN pass through unchanged.
        if (std::isfinite (value))
            value = juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, value);
        return (float) value;
    }
}

juce::String XGenericAttributeEditText::XgetText (const XGenericAttributeList& list, juce::uint32 index, juce::int32 type)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (type == GENERIC_ATTR_UNKNOWN || ! holdsType (list, index, type))
        return {};
    if (type == GENERIC_ATTR_BOOL)
    {
        const auto* data = list.XgetAttributeData (index);
        // A boolean is true when its first byte is nonzero; a missing data pointer reads as false.
        return data != nullptr && data[0] != 0 ? XUtility::C_string1 : XUtility::C_string0;
    }
    return list.XgetValueText (index);
}

bool XGenericAttributeEditText::XstoreText (XGenericAttributeList& list, juce::uint32 index, juce::int32 type,
                                            const juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (type <= GENERIC_ATTR_UNKNOWN || type > GENERIC_ATTR_FLOAT || ! holdsType (list, index, type))
        return false;

    switch (type)
    {
        case GENERIC_ATTR_BINARY:
        {
            // Empty text is refused, so an edit cannot replace a binary value with zero bytes.
            if (text.isEmpty())
                return false;
            const auto bytes = XGenericAttributeList::XbytesFromHexText (text);
            return list.XreplaceAttribute (index, type, bytes.getData(), (juce::uint32) bytes.getSize());
        }
        case GENERIC_ATTR_STRING:
            return list.XreplaceAttribute (index, type, text.toRawUTF8(), (juce::uint32) text.getNumBytesAsUTF8());
        case GENERIC_ATTR_UINT8:
        // Signed and unsigned fields share one path and keep only the low bits: "300" in an 8-bit
        // field stores 300 - 256 = 44.
        case GENERIC_ATTR_INT8:   return storeInPlace (list, index, (juce::uint8) readInteger (text));
        case GENERIC_ATTR_UINT16:
        case GENERIC_ATTR_INT16:  return storeInPlace (list, index, (juce::uint16) readInteger (text));
        case GENERIC_ATTR_UINT32:
        case GENERIC_ATTR_INT32:  return storeInPlace (list, index, (juce::uint32) readInteger (text));
        case GENERIC_ATTR_UINT64:
        case GENERIC_ATTR_INT64:  return storeInPlace (list, index, readInteger (text));
        // Any nonzero integer text is stored as the single byte 1, and anything else as 0.
        case GENERIC_ATTR_BOOL:   return storeInPlace (list, index, (juce::uint8) (readInteger (text) != 0 ? 1 : 0));
        case GENERIC_ATTR_DOUBLE: return storeInPlace (list, index, readDouble (text));
        case GENERIC_ATTR_FLOAT:  return storeInPlace (list, index, narrowToFloat (readDouble (text)));
        default:                  return false;
    }
}
