/*
 * Covers the text and value conversions in XUtility for addresses, numbers, typed values, bytes
 * and colour names. Each test runs tables of inputs against expected results. Several tests fill
 * their outputs with marker values first, so that the test can see what a refused input leaves
 * behind.
 */
#include <gtest/gtest.h>
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"

namespace xutilityconversiontest
{

namespace
{
    // ok is the expected return value; b0 to b3 are the bytes expected afterwards, all zero for
    // every refused case.
    struct IPCase { const char* text; bool ok; int b0, b1, b2, b3; };
}

TEST (XUtilityConversion, IPv4TextToBytes)
{
    const IPCase cases[] = {
        { "192.168.0.21", true, 192, 168, 0, 21 },
        { "0.0.0.0", true, 0, 0, 0, 0 },
        { "255.255.255.255", true, 255, 255, 255, 255 },
        { "-0.1.2.3", true, 0, 1, 2, 3 },
        { "-.1.2.3", true, 0, 1, 2, 3 },
        { "192.168.0.256", false, 0, 0, 0, 0 },
        { "192.168..21", false, 0, 0, 0, 0 },
        { ".1.2.3", false, 0, 0, 0, 0 },
        { "1.2.3", false, 0, 0, 0, 0 },
        { "1.2.3.4.5", false, 0, 0, 0, 0 },
        { "1.2.3.x", false, 0, 0, 0, 0 },
        { " 1.2.3.4", false, 0, 0, 0, 0 },
        { "1-2.3.4.5", false, 0, 0, 0, 0 },
        { "1.2.3.", false, 0, 0, 0, 0 },
        { "-1.2.3.4", false, 0, 0, 0, 0 },
        { "", false, 0, 0, 0, 0 },
        // Fields that overflow atoi or are longer than three digits are refused.
        { "4294967297.0.0.1", false, 0, 0, 0, 0 },
        { "1.2.3.4294967300", false, 0, 0, 0, 0 },
        { "0001.2.3.4", false, 0, 0, 0, 0 },
        { "99999999999999999999.1.1.1", false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // The 9s show that a refused text zeroes all four bytes rather than leaving them
        // untouched, and that an accepted text overwrites every byte.
        juce::uint8 ip[4] = { 9, 9, 9, 9 };
        EXPECT_EQ (c.ok, XUtility::XconvertStringToIPAddress (c.text, ip)) << c.text;
        EXPECT_EQ (c.b0, ip[0]) << c.text;
        EXPECT_EQ (c.b1, ip[1]) << c.text;
        EXPECT_EQ (c.b2, ip[2]) << c.text;
        EXPECT_EQ (c.b3, ip[3]) << c.text;
    }
    // A null output is refused even for a valid address, and the reverse conversion gives empty
    // text for null.
    EXPECT_FALSE (XUtility::XconvertStringToIPAddress ("1.2.3.4", nullptr));

    const juce::uint8 bytes[4] = { 10, 0, 255, 7 };
    EXPECT_EQ (juce::String ("10.0.255.7"), XUtility::XconvertIpAddressToString (bytes));
    EXPECT_EQ (juce::String (""), XUtility::XconvertIpAddressToString (nullptr));
}

TEST (XUtilityConversion, MacTextAndBytes)
{
    const juce::uint8 expected[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    // Colon and dash separators are accepted, even when mixed, as are hex digits of either case;
    // text beyond the sixth byte, as in the last case, is ignored.
    for (auto text : { "00:1a:2B:3c:4D:5e", "00-1A-2B-3C-4D-5E", "00:1A-2B:3C-4D:5E", "00-1A-2B-3C-4D-5E-77" })
    {
        juce::uint8 mac[6] = {};
        EXPECT_TRUE (XUtility::XconvertStringToMacAddress (text, mac)) << text;
        EXPECT_EQ (0, std::memcmp (mac, expected, 6)) << text;
    }
    // The refused texts have no separators, too few bytes, a trailing separator, a non-hex digit,
    // dots, or nothing at all; each must leave all six bytes zero, not 1 to 6.
    for (auto text : { "001A2B3C4D5E", "00:1A:2B:3C:4D", "00:1A:2B:3C:4D:", "00:1G:2B:3C:4D:5E", "00.1A.2B.3C.4D.5E", "" })
    {
        juce::uint8 mac[6] = { 1, 2, 3, 4, 5, 6 };
        EXPECT_FALSE (XUtility::XconvertStringToMacAddress (text, mac)) << text;
        for (auto b : mac)
            EXPECT_EQ (0, b) << text;
    }
    EXPECT_FALSE (XUtility::XconvertStringToMacAddress ("00:1A:2B:3C:4D:5E", nullptr));

    EXPECT_EQ (juce::String ("00-1A-2B-3C-4D-5E"), XUtility::XconvertMacAddressToString (expected));
    EXPECT_EQ (juce::String (""), XUtility::XconvertMacAddressToString (nullptr));

    // The first digit gives the high nibble and the second the low one; a non-hex digit counts as
    // 0, so '9' and 'x' give 0x90.
    EXPECT_EQ (0xAF, XUtility::XconvertHexToNum ('a', 'F'));
    EXPECT_EQ (0x90, XUtility::XconvertHexToNum ('9', 'x'));
}

TEST (XUtilityConversion, EthernetSetupCheck)
{
    const juce::uint8 zero[4] = {}, ip[4] = { 192, 168, 0, 21 }, gw[4] = { 192, 168, 1, 1 };
    const juce::uint8 mask24[4] = { 255, 255, 255, 0 }, mask16[4] = { 255, 255, 0, 0 };
    juce::String message ("unchanged");

    // All-zero addresses pass when the fourth argument is true, and a setup that passes leaves
    // message untouched.
    EXPECT_TRUE (XUtility::XvalidateEthernetSetup (zero, zero, zero, true, message));
    EXPECT_EQ (juce::String ("unchanged"), message);
    EXPECT_TRUE (XUtility::XvalidateEthernetSetup (ip, gw, mask16, false, message));
    EXPECT_EQ (juce::String ("unchanged"), message);

    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (ip, gw, mask24, false, message));
    EXPECT_EQ (XLiteral::get (352), message);
    message = "x";
    // An all-zero IP, gateway or mask with the fourth argument false gives label 351; message is
    // reset before each check so that each check proves it was written.
    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (zero, gw, mask16, false, message));
    EXPECT_EQ (XLiteral::get (351), message);
    message = "x";
    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (ip, zero, mask16, false, message));
    EXPECT_EQ (XLiteral::get (351), message);
    message = "x";
    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (ip, gw, zero, false, message));
    EXPECT_EQ (XLiteral::get (351), message);

    // The English wording is compared only when the table's English cell for 351 is filled, and
    // only after switching to English.
    if (XLiteral::C_Literal[351][0].isNotEmpty())
    {
        XTextTables::XsetCurrentLanguage (0);
        EXPECT_EQ (juce::String ("IP or gateway or subnet mask address cannot be 0.0.0.0. Please fix the issue and try again!"), XLiteral::get (351));
        EXPECT_EQ (juce::String ("IP and gateway need to be on the same network segment. Please fix the issue and try again!"), XLiteral::get (352));
    }
}

TEST (XUtilityConversion, LeadingIntegerLikeAtoi)
{
    // Leading whitespace and one sign are skipped, digits stop at the first non-digit, and
    // unparseable text gives 0; out-of-range values clamp to the int limits.
    struct { const char* text; int expected; } cases[] = {
        { "42", 42 }, { " \t\n-17abc", -17 }, { "+8", 8 }, { "", 0 }, { "abc", 0 }, { "-", 0 }, { "--3", 0 },
        { "3 4", 3 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 }, { "99999999999999999999", 2147483647 },
        { "-2147483648", -2147483647 - 1 }, { "-99999999999999999999", -2147483647 - 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XparseLeadingInt (c.text), c.expected) << c.text;

    // 64 bits, wrapping like atoll on the common platforms.
    struct { const char* text; juce::int64 expected; } wide[] = {
        { " -9007199254740993x", -9007199254740993LL }, { "9223372036854775807", 9223372036854775807LL },
        { "18446744073709551615", -1 }, { "", 0 }, { "+7", 7 },
    };
    // The 64-bit parser wraps instead of clamping: 18446744073709551615 is 2^64 - 1 and comes back
    // as -1.
    for (const auto& c : wide)
        EXPECT_EQ (XUtility::XparseLeadingInt64 (c.text), c.expected) << c.text;

    struct { double value; juce::int32 expected; } reals[] = {
        { 2.9, 2 }, { -2.9, -2 }, { 1e12, 2147483647 }, { -1e12, -2147483647 - 1 }, { std::nan (""), 0 },
    };
    // Truncation is toward zero (2.9 gives 2, -2.9 gives -2), values outside the int32 range clamp
    // to its ends, and NaN gives 0.
    for (const auto& c : reals)
        EXPECT_EQ (XUtility::XtruncateToInt32 (c.value), c.expected) << c.value;
}

TEST (XUtilityConversion, ValuesByType)
{
    juce::var v;
    // Trailing letters are dropped, and 99999999999 clamps to 2147483647, as XparseLeadingInt
    // does.
    XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_INTEGER, "-42xyz");
    EXPECT_TRUE (v.isInt());
    EXPECT_EQ (-42, (int) v);
    XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_INTEGER, "99999999999");
    EXPECT_EQ (2147483647, (int) v);

    // Only the exact text "1" gives true; "TRUE", "true", "2" and empty all give false, yet the
    // var is a bool in each case.
    struct { const char* text; bool expected; } bools[] = { { "1", true }, { "TRUE", false }, { "true", false }, { "2", false }, { "", false } };
    for (const auto& b : bools)
    {
        XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_BOOLEAN, b.text);
        EXPECT_TRUE (v.isBool());
        EXPECT_EQ (b.expected, (bool) v) << b.text;
    }

    // The leading number is taken and a unit suffix such as dB is dropped; text with no number
    // gives 0.0.
    XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_DOUBLE, "2.5dB");
    EXPECT_DOUBLE_EQ (2.5, (double) v);
    XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_DOUBLE, "abc");
    EXPECT_DOUBLE_EQ (0.0, (double) v);

    XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_STRING, "Hello");
    EXPECT_EQ (juce::String ("Hello"), v.toString());

    // Binary text is read as hex pairs, so four characters make two bytes, and converting back
    // gives the same lower-case text.
    XUtility::XconvertStringToVarDataValue (v, VELMAR_VALUE_BINARY, "0aff");
    ASSERT_NE (nullptr, v.getBinaryData());
    EXPECT_EQ (2u, v.getBinaryData()->getSize());
    EXPECT_EQ (juce::String ("0aff"), XUtility::XconvertVarDataValueToString (v, VELMAR_VALUE_BINARY));

    const juce::var before ("keep");
    v = before;
    // An unknown type value leaves the var as it was.
    XUtility::XconvertStringToVarDataValue (v, (VelmarValueDataType) 9, "1");
    EXPECT_EQ (juce::String ("keep"), v.toString());

    // Booleans are written as 1 or 0. Empty text comes back for an unknown type, or for a var
    // without binary data under the binary type.
    EXPECT_EQ (juce::String ("17"), XUtility::XconvertVarDataValueToString (juce::var (17), VELMAR_VALUE_INTEGER));
    EXPECT_EQ (juce::String ("1"), XUtility::XconvertVarDataValueToString (juce::var (true), VELMAR_VALUE_BOOLEAN));
    EXPECT_EQ (juce::String ("0"), XUtility::XconvertVarDataValueToString (juce::var (false), VELMAR_VALUE_BOOLEAN));
    EXPECT_EQ (juce::String (0.25), XUtility::XconvertVarDataValueToString (juce::var (0.25), VELMAR_VALUE_DOUBLE));
    EXPECT_EQ (juce::String ("text"), XUtility::XconvertVarDataValueToString (juce::var ("text"), VELMAR_VALUE_STRING));
    EXPECT_EQ (juce::String (""), XUtility::XconvertVarDataValueToString (juce::var (3), VELMAR_VALUE_BINARY));
    EXPECT_EQ (juce::String (""), XUtility::XconvertVarDataValueToString (juce::var (3), (VelmarValueDataType) 7));
}

TEST (XUtilityConversion, HexDisplayTexts)
{
    const juce::uint8 bytes[] = { 0x0A, 0xFF };
    juce::MemoryBlock block (bytes, 2);
    // Each byte becomes two lower-case hex digits, separated by single spaces with none at the
    // end. XconvertStringToHexDisplayStirng shows the UTF-8 bytes, so the two-byte character gives
    // two pairs.
    EXPECT_EQ (juce::String ("0a ff"), XUtility::XconvertMemoryBlockToDisplayString (block));
    EXPECT_EQ (juce::String ("0a ff"), XUtility::XconvertBinaryDataToDisplayString (bytes, 2));
    EXPECT_EQ (juce::String ("0a ff"), XUtility::XformatHexStringData (bytes, 2));
    EXPECT_EQ (juce::String ("41 42 c3 a4"), XUtility::XconvertStringToHexDisplayStirng (juce::String (juce::CharPointer_UTF8 ("AB\xc3\xa4"))));
    // A zero or negative length, a null pointer or an empty block each give empty text.
    EXPECT_EQ (juce::String (""), XUtility::XconvertBinaryDataToDisplayString (bytes, 0));
    EXPECT_EQ (juce::String (""), XUtility::XconvertBinaryDataToDisplayString (bytes, -3));
    EXPECT_EQ (juce::String (""), XUtility::XconvertBinaryDataToDisplayString (nullptr, 4));
    EXPECT_EQ (juce::String (""), XUtility::XconvertMemoryBlockToDisplayString (juce::MemoryBlock()));
    EXPECT_EQ (juce::String (""), XUtility::XconvertStringToHexDisplayStirng (""));
}

TEST (XUtilityConversion, TextChecksAndCleanUps)
{
    // Hyphens and dots become underscores, and a newline in a label becomes a space.
    EXPECT_EQ (juce::String ("Speaker_Symbol_png"), XUtility::XconvertFileNameToResourceName ("Speaker-Symbol.png"));
    EXPECT_EQ (juce::String ("line one line two"), XUtility::XconvertLabelStringToWebLabelString ("line one\nline two"));

    // Partial input such as a lone sign or dot passes, as does at most one leading minus and one
    // dot; exponents, blanks and a minus after digits do not.
    for (auto t : { "-", ".", "-.", "12", "-1.5", "0.", ".5" })
        EXPECT_TRUE (XUtility::XisDoubleNumberString (t)) << t;
    for (auto t : { "", "--1", "1..2", "1.2.3", "1-", "1e5", " 1" })
        EXPECT_FALSE (XUtility::XisDoubleNumberString (t)) << t;

    const juce::uint8 field[] = { 'A', 'B', 0x00, 'C', 'D' };
    // Reading stops at the first zero byte or at the given length, and a field of 0xFF bytes
    // counts as empty.
    EXPECT_EQ (juce::String ("AB"), XUtility::XcreateStringFromCharArray (field, 5));
    const juce::uint8 ff[] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ (juce::String (""), XUtility::XcreateStringFromCharArray (ff, 5));
    const juce::uint8 full[] = { 'x', 'y', 'z' };
    EXPECT_EQ (juce::String ("xy"), XUtility::XcreateStringFromCharArray (full, 2));
    EXPECT_EQ (juce::String ("xyz"), XUtility::XcreateStringFromCharArray (full, 3));
    EXPECT_EQ (juce::String (""), XUtility::XcreateStringFromCharArray (full, 0));
    const juce::uint8 broken[] = { 'a', 0xC3, 'b' };   // not UTF-8: no crash, bytes kept
    // A lead byte with no valid continuation is kept as one character rather than dropped, so
    // three bytes give three characters.
    EXPECT_EQ (3, XUtility::XcreateStringFromCharArray (broken, 3).length());
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("a\xc3\x83" "b")), XUtility::XcreateStringFromCharArray (broken, 3));

    // Latin-1: each byte one character, up to the first zero byte.
    const juce::uint8 latin[] = { 'A', 0xE9, 0x80, 0xFF, 0x00, 'B' };
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("A\xc3\xa9\xc2\x80\xc3\xbf")), XUtility::XcreateStringFromLatin1 (latin, 6));
    EXPECT_EQ (juce::String ("A"), XUtility::XcreateStringFromLatin1 (latin, 1));
    EXPECT_EQ (juce::String(), XUtility::XcreateStringFromLatin1 (nullptr, 3));
    EXPECT_EQ (juce::String(), XUtility::XcreateStringFromLatin1 (latin + 4, 2));

    // Bytes from outside: valid UTF-8 as UTF-8, anything else (a sequence cut short at the end,
    // a stray continuation byte) as Latin-1, so that no malformed string comes out.
    const juce::uint8 utf8[] = { 'a', 0xC3, 0xA9, 0x00, 'z' };
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("a\xc3\xa9")), XUtility::XcreateStringFromBytes (utf8, 5));
    const juce::uint8 cut[] = { 'a', 'b', 0xF2 };
    // The last byte starts a multi-byte sequence with nothing after it, so the whole input is read
    // as Latin-1 and that byte becomes one character.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("ab\xc3\xb2")), XUtility::XcreateStringFromBytes (cut, 3));
    EXPECT_TRUE (XUtility::XcreateStringFromBytes (cut, 3).substring (1).isNotEmpty());
    const juce::uint8 stray[] = { 0x80, 'x' };
    EXPECT_EQ (2, XUtility::XcreateStringFromBytes (stray, 2).length());

    juce::String message ("unchanged");
    // A valid name leaves message untouched; a refused one overwrites it with text built from the
    // refused characters, such as "= " for "a b=c d".
    EXPECT_TRUE (XUtility::Xvalidate3rdPartyControlName ("Main_Volume", message));
    EXPECT_EQ (juce::String ("unchanged"), message);
    EXPECT_FALSE (XUtility::Xvalidate3rdPartyControlName ("a b=c d", message));
    EXPECT_EQ (juce::String ("= "), message);
    EXPECT_FALSE (XUtility::Xvalidate3rdPartyControlName ("say \"hi\"", message));
    EXPECT_EQ (juce::String ("\" "), message);

    XUtility::XdumpBuffer ("nothing happens", field, 5);
}

TEST (XUtilityConversion, ColourNames)
{
    // Names match regardless of case but must otherwise be exact; the default entry, the
    // transparent entry and any unmatched name give 0xFFFFFF.
    EXPECT_EQ (0xA9A9A9u, XUtility::XgetColourRGB ("darkgrey"));
    EXPECT_EQ (0xA9A9A9u, XUtility::XgetColourRGB ("DarkGrey"));
    for (auto name : { "Dark Grey", "DarkGray", "DEFAULT", "TransparentBlack", "", "GhostWhite", "Moccasin" })
        EXPECT_EQ (0xFFFFFFu, XUtility::XgetColourRGB (name)) << name;
    EXPECT_EQ (0x00FFFFu, XUtility::XgetColourRGB ("Cyan"));
    EXPECT_EQ (0x00FFFFu, XUtility::XgetColourRGB ("Aqua"));
    EXPECT_EQ (0x2F4F4Fu, XUtility::XgetColourRGB ("darkslategrey"));
    EXPECT_EQ (0x000000u, XUtility::XgetColourRGB ("Black"));

    // The tables are parallel and indexed from 0 while IDs start at 1, so entry i has ID i + 1;
    // Aqua and Cyan are separate entries with one RGB value.
    EXPECT_EQ (juce::String ("Aqua"), XUtility::C_colourNameString[4]);
    EXPECT_EQ (5, XUtility::C_colourID[4]);
    EXPECT_EQ (juce::String ("Cyan"), XUtility::C_colourNameString[22]);
    EXPECT_EQ (23, XUtility::C_colourID[22]);
    EXPECT_EQ (juce::String ("YellowGreen"), XUtility::C_colourNameString[139]);
    EXPECT_EQ (140, XUtility::C_colourID[139]);
    EXPECT_EQ (1, XUtility::C_colourID[0]);
    EXPECT_EQ (XUtility::C_defaultColourName, XUtility::C_colourNameString[0]);
    EXPECT_EQ (XUtility::C_transparentColourName, XUtility::C_colourNameString[1]);

    juce::StringArray seen;
    // Across all C_numColours entries, every ARGB value must be fully opaque and every name
    // unique, compared ignoring case.
    for (int i = 0; i < XUtility::C_numColours; ++i)
    {
        EXPECT_EQ (i + 1, XUtility::C_colourID[i]);
        EXPECT_EQ (0xFF000000u, XUtility::C_colourARGB[i] & 0xFF000000u) << i;
        EXPECT_FALSE (seen.contains (XUtility::C_colourNameString[i], true)) << i;
        seen.add (XUtility::C_colourNameString[i]);
    }
}

} // namespace xutilityconversiontest
