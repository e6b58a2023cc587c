/*
 * Checks how a generic attribute list turns typed text into stored bytes and back. Each store case
 * builds a fresh list, stores text at index 0 and compares the raw bytes (as spaced hex) and the
 * text read back. A 16-bit attribute sits after the first one, and its bytes and text must not
 * change when the first one is resized. The second test uses a mismatched type, the unknown type,
 * an index past the end and type numbers outside the known ones, and expects a refused store,
 * empty text and an unchanged list.
 */
#include <gtest/gtest.h>
#include "dialogs/XGenericAttributeEditText.h"
#include "ids/XGenericAttributeList.h"
#include <cfloat>

namespace xgenericattributeedittexttest
{

namespace
{
    // Renders the bytes as lowercase hex pairs separated by one space; the third argument of
    // toHexString is the group size, so {0xab, 0x01} gives "ab 01". A null pointer gives an empty
    // string, so an attribute without data compares equal to "".
    juce::String hexOf (const juce::uint8* data, juce::uint32 length)
    {
        return data == nullptr ? juce::String() : juce::String::toHexString (data, (int) length, 1);
    }

    // Reads the attribute's bytes through the list's data pointer and its lengths array; the index
    // is cast to int for the array subscript.
    juce::String bytesOf (const XGenericAttributeList& list, juce::uint32 index)
    {
        return hexOf (list.XgetAttributeData (index), list.lengths[(int) index]);
    }

    // Hex of a host value's own bytes, so the float and double expectations follow the machine's
    // byte order and encoding instead of being written out by hand.
    juce::String bytesOfValue (const void* value, size_t size)
    {
        return juce::String::toHexString (value, (int) size, 1);
    }

    // One attribute of the type from its XML text, followed by a 16-bit one (0x1234) that
    // must keep its value when the first one changes length.
    void fill (XGenericAttributeList& list, juce::int32 type, const juce::String& initial)
    {
        list.XappendFromText (type, initial);
        list.XappendFromText (GENERIC_ATTR_UINT16, "4660");
    }

    // One row: the attribute type, its initial XML text, the typed text, whether XstoreText should
    // succeed, the bytes expected afterwards and the text XgetText should then return.
    struct StoreCase
    {
        juce::int32 type;
        const char* initial;
        const char* typed;
        bool stored;
        juce::String bytes;     // host order (little-endian here)
        juce::String shown;
    };
}

TEST (XGenericAttributeEditText, TypedTextIsStoredAtTheTypesWidthAndShownInItsNormalForm)
{
    // A store of "1e300" into a float is expected to give FLT_MAX; it is kept in a variable so
    // that bytesOfValue can take its address.
    const float floatMax = FLT_MAX;
    const double twoAndHalf = 2.5;
    const float quarter = 0.25f;
    // Worked rows: UINT8 "300" keeps 300 − 256 = 44 (0x2c); INT16 "40000" becomes 40000 − 65536 =
    // −25536, low byte first as 40 9c; UINT32 saturates at 4294967295, while UINT64
    // "18446744073709551616" stops at the signed maximum. BINARY splits on any whitespace, an
    // empty token between two blanks becomes 00, "123" keeps its last two digits, and empty text
    // is refused, leaving the old bytes.
    const StoreCase cases[] = {
        { GENERIC_ATTR_BINARY, "00", "ab 1 ff", true, "ab 01 ff", "ab 01 ff" },
        { GENERIC_ATTR_BINARY, "00", "0x1F", true, "1f", "1f" },
        { GENERIC_ATTR_BINARY, "00", "ab  ff", true, "ab 00 ff", "ab 00 ff" },
        { GENERIC_ATTR_BINARY, "00", " ", true, "00 00", "00 00" },
        { GENERIC_ATTR_BINARY, "00", "0a ff", true, "0a ff", "0a ff" },
        { GENERIC_ATTR_BINARY, "00", "1 2 ", true, "01 02 00", "01 02 00" },
        { GENERIC_ATTR_BINARY, "00", "123", true, "23", "23" },
        { GENERIC_ATTR_BINARY, "00", "1\t2\r3\n4", true, "01 02 03 04", "01 02 03 04" },
        { GENERIC_ATTR_BINARY, "0a 0b", "", false, "0a 0b", "0a 0b" },
        { GENERIC_ATTR_UINT8, "1", "300", true, "2c", "44" },
        { GENERIC_ATTR_UINT8, "1", "abc", true, "00", "0" },
        { GENERIC_ATTR_UINT8, "1", "  +7x9", true, "07", "7" },
        { GENERIC_ATTR_UINT16, "1", "-1", true, "ff ff", "65535" },
        { GENERIC_ATTR_UINT32, "1", "4294967295", true, "ff ff ff ff", "4294967295" },
        { GENERIC_ATTR_UINT32, "1", "99999999999999999999", true, "ff ff ff ff", "4294967295" },
        { GENERIC_ATTR_UINT64, "1", "18446744073709551616", true, "ff ff ff ff ff ff ff 7f", "9223372036854775807" },
        { GENERIC_ATTR_UINT64, "1", "-1", true, "ff ff ff ff ff ff ff ff", "18446744073709551615" },
        { GENERIC_ATTR_INT8, "1", "-1", true, "ff", "-1" },
        { GENERIC_ATTR_INT8, "1", "200", true, "c8", "-56" },
        { GENERIC_ATTR_INT16, "1", "40000", true, "40 9c", "-25536" },
        { GENERIC_ATTR_INT32, "1", "-5", true, "fb ff ff ff", "-5" },
        { GENERIC_ATTR_INT32, "1", "", true, "00 00 00 00", "0" },
        { GENERIC_ATTR_INT64, "1", "-99999999999999999999", true, "00 00 00 00 00 00 00 80", "-9223372036854775808" },
        { GENERIC_ATTR_BOOL, "TRUE", "7", true, "01", "1" },
        { GENERIC_ATTR_BOOL, "TRUE", "0", true, "00", "0" },
        { GENERIC_ATTR_BOOL, "FALSE", "-3", true, "01", "1" },
        { GENERIC_ATTR_DOUBLE, "1", "2.5", true, bytesOfValue (&twoAndHalf, 8), "2.5" },
        { GENERIC_ATTR_FLOAT, "1", "0.25", true, bytesOfValue (&quarter, 4), "0.25" },
        { GENERIC_ATTR_FLOAT, "1", "1e300", true, bytesOfValue (&floatMax, 4), juce::String (floatMax) },
        { GENERIC_ATTR_STRING, "VOL", "Gain \xc3\xa9", true, "47 61 69 6e 20 c3 a9", juce::String (juce::CharPointer_UTF8 ("Gain \xc3\xa9")) },
        { GENERIC_ATTR_STRING, "VOL", "", true, "", "" },
    };

    // Each case gets a new list, so that no store from one row can carry over into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " " + c.initial + " <- '" + c.typed + "'");
        XGenericAttributeList list;
        fill (list, c.type, c.initial);

        // The typed text is read as UTF-8, so the string case stores the bytes c3 a9 as they are
        // and reads back the same character.
        EXPECT_EQ (XGenericAttributeEditText::XstoreText (list, 0, c.type, juce::CharPointer_UTF8 (c.typed)), c.stored);
        EXPECT_EQ (bytesOf (list, 0), c.bytes);
        EXPECT_EQ (XGenericAttributeEditText::XgetText (list, 0, c.type), c.shown);
        // Attribute 1 must still read 34 12 (low byte first), whatever length attribute 0 ended
        // with.
        EXPECT_EQ (bytesOf (list, 1), "34 12");
        EXPECT_EQ (XGenericAttributeEditText::XgetText (list, 1, GENERIC_ATTR_UINT16), "4660");
    }
}

TEST (XGenericAttributeEditText, NothingIsReadOrWrittenWithoutAnAttributeOfTheDescribedType)
{
    // Index 0 holds a UINT8 of 9, and index 1 holds an attribute of the unknown type.
    XGenericAttributeList list;
    list.XappendFromText (GENERIC_ATTR_UINT8, "9");
    list.XappendFromText (GENERIC_ATTR_UNKNOWN, "");
    const struct { juce::uint32 index; juce::int32 type; } cases[] = {
        { 0, GENERIC_ATTR_INT8 },       // another type at the index
        { 0, GENERIC_ATTR_STRING },
        { 1, GENERIC_ATTR_UNKNOWN },    // the unknown type holds nothing
        { 2, GENERIC_ATTR_UINT8 },      // no attribute at the index
        { 0, 14 },                      // past the known types
        { 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " " + juce::String (c.type));
        // Each mismatch must refuse the store and read back nothing.
        EXPECT_FALSE (XGenericAttributeEditText::XstoreText (list, c.index, c.type, "5"));
        EXPECT_EQ (XGenericAttributeEditText::XgetText (list, c.index, c.type), "");
    }
    // The byte, the count and the used value must still be what the two appends left, so no
    // refused call wrote or appended anything.
    EXPECT_EQ (bytesOf (list, 0), "09");
    EXPECT_EQ (list.count, 2u);
    EXPECT_EQ (list.used, 1u);
}

} // namespace xgenericattributeedittexttest
