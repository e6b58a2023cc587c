/*
 * Builds messages from FIELD descriptions through the codectest helpers and compares the hex text
 * they return with the expected bytes. describe turns FIELD markup into a message description.
 * build loads a parameter ID, a value, a fourth value, an optional sequence counter and optional
 * proxies, then returns the generated bytes as lower-case hex pairs separated by spaces. It
 * returns "null" when no buffer is generated and "load failed" when loading is refused. bytes
 * turns such hex text back into data, so formatted numbers can be compared as text.
 */
#include "protocols/generic/GenericMessageTestSupport.h"
#include "protocols/generic/XGenericNumberFormat.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"

namespace xgenericmessagebuildtest
{

using namespace codectest;

TEST (XGenericMessageBuild, FieldsFromTheValue)
{
    // A FIELD's attributes, the value built from and the expected hex.
    struct Case { const char* field; juce::var value; const char* bytes; };
    // Worked cases: 0x1FF in type 10 keeps the low byte ff. 3f 80 00 00 and 3f f0 00 ... are 1.0
    // as big-endian IEEE single and double. "12abc" reads as 12, which is 0x0c. WIDTH 4 zero-pads
    // "ab" and cuts "abcdef". Type 31 with WIDTH 5 counts both quotes, leaving one zero before the
    // closing quote. DEFINED_V is cut or zero-padded to WIDTH. Type 1000 builds no bytes.
    const Case cases[] = {
        { "FIELD_D_TYPE=\"11\" IS_VALUE=\"TRUE\"", 0x1234, "12 34" },
        { "FIELD_D_TYPE=\"11\" IS_VALUE=\"TRUE\" BYTE_ORDER_LE=\"TRUE\"", 0x1234, "34 12" },
        { "FIELD_D_TYPE=\"16\" IS_VALUE=\"TRUE\"", -2, "ff ff ff fe" },
        { "FIELD_D_TYPE=\"17\" IS_VALUE=\"TRUE\"", -2, "ff ff ff ff ff ff ff fe" },
        { "FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"", 0x1FF, "ff" },
        { "FIELD_D_TYPE=\"19\" IS_VALUE=\"TRUE\"", 1, "3f 80 00 00" },
        { "FIELD_D_TYPE=\"18\" IS_VALUE=\"TRUE\"", 1, "3f f0 00 00 00 00 00 00" },
        { "FIELD_D_TYPE=\"19\" IS_VALUE=\"TRUE\"", 2.9, "40 00 00 00" },          // truncated to 2
        { "FIELD_D_TYPE=\"16\" IS_VALUE=\"TRUE\"", "12abc", "00 00 00 0c" },     // text read as an integer
        { "FIELD_D_TYPE=\"40\" IS_VALUE=\"TRUE\"", 1000, "12 20 2a 48" },
        { "FIELD_D_TYPE=\"40\" IS_VALUE=\"TRUE\"", 884735, "12 7f 7f 7f" },
        { "FIELD_D_TYPE=\"41\" IS_VALUE=\"TRUE\"", 5, "25" },
        { "FIELD_D_TYPE=\"42\" IS_VALUE=\"TRUE\"", 1, "20" },
        { "FIELD_D_TYPE=\"22\" IS_VALUE=\"TRUE\"", 0, "4f 46 46" },
        { "FIELD_D_TYPE=\"22\"", 1, "4f 46 46" },
        { "FIELD_D_TYPE=\"20\" IS_VALUE=\"TRUE\"", 3, "54 52 55 45" },
        { "FIELD_D_TYPE=\"21\" IS_VALUE=\"TRUE\"", 0, "4e 4f" },
        { "FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"", "abc", "61 62 63 0d" },
        { "FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" TERM_BYTE=\"0D\"", "abc", "61 62 63" },
        { "FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" WIDTH=\"4\"", "ab", "61 62 00 00" },
        { "FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" WIDTH=\"4\"", "abcdef", "61 62 63 64" },
        { "FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\"", 1234, "31 32 33 34" },
        { "FIELD_D_TYPE=\"31\" IS_VALUE=\"TRUE\" WIDTH=\"5\"", "ab", "27 61 62 00 27" },
        { "FIELD_D_TYPE=\"32\" IS_VALUE=\"TRUE\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0a\"", "ab", "22 61 62 22 0a" },
        { "FIELD_D_TYPE=\"0\" WIDTH=\"3\"", 9, "00 00 00" },
        { "FIELD_D_TYPE=\"0\" WIDTH=\"3\" DEFINED_V=\"01 02 03 04\"", {}, "01 02 03" },
        { "FIELD_D_TYPE=\"0\" WIDTH=\"3\" DEFINED_V=\"01\"", {}, "01 00 00" },
        { "FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\"", -5, "2d 35" },
        { "FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" WIDTH=\"2\" STR_FORMAT=\"%02d\"", 7, "30 37" },
        { "FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" STR_FORMAT=\"%02d\"", 7, "37" },      // variable width: no format
        { "FIELD_D_TYPE=\"33\" IS_VALUE=\"TRUE\"", 10, "30 61" },
        { "FIELD_D_TYPE=\"34\" IS_VALUE=\"TRUE\"", 5, "35" },
        { "FIELD_D_TYPE=\"1000\" IS_VALUE=\"TRUE\"", 5, "" },
        { "FIELD_D_TYPE=\"11\" IS_VALUE=\"TRUE\" DEFINED_V=\"258\"", 7, "01 02" },        // a defined value wins
    };
    // This build overload wraps the single field in a description of its own.
    for (const auto& c : cases)
        EXPECT_EQ (build (juce::String ("<FIELD ") + c.field + "/>", c.value), juce::String (c.bytes)) << c.field;
}

TEST (XGenericMessageBuild, DecimalsOfTheAddressScaleReals)
{
    auto description = describe ("<FIELD FIELD_D_TYPE=\"34\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\"/>"
                                 "<FIELD FIELD_D_TYPE=\"34\" IS_VALUE=\"TRUE\" WIDTH=\"6\" STR_FORMAT=\"%6.2f\"/>");
    XDSPGenericParameterID id;
    // Two decimals turn 1234 into 12.34 in all three fields; %6.2f in width 6 adds the leading
    // space seen in the result.
    id.numOfDecimal = 2;
    // The hex separators are removed before bytes converts back, so the only space in the text
    // comes from the format.
    const auto built = bytes (build (*description, id, 1234).removeCharacters (" "));
    EXPECT_EQ (built.toString(), "12.3412.34 12.34");
}

TEST (XGenericMessageBuild, FieldsFromKeyAndDeviceAttributes)
{
    XDSPGenericParameterID id;
    const juce::int32 one = 1;
    // PARAM_NUM indexes attributes in append order: key 0 is int32 1, key 1 "VOL", key 2 the
    // binary 01 02.
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_INT32, &one, 4);
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_STRING, "VOL", 3);
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_BINARY, "\x01\x02", 2);
    const juce::uint16 short16 = 0x0102;
    // Device attributes: 0 is int32 1, 1 is uint16 0x0102.
    id.deviceAttributes.XappendAttribute (GENERIC_ATTR_INT32, &one, 4);
    id.deviceAttributes.XappendAttribute (GENERIC_ATTR_UINT16, &short16, 2);

    struct Case { const char* field; const char* bytes; };
    // Type 42 from key 0 (value 1) gives 20, like the value 1 in FieldsFromTheValue. The two
    // binary bytes are zero-padded to WIDTH 3.
    const Case cases[] = {
        { "FIELD_D_TYPE=\"42\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"", "20" },
        { "FIELD_D_TYPE=\"42\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\"", "20" },
        { "FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"", "01" },
        { "FIELD_D_TYPE=\"30\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\"", "56 4f 4c" },
        { "FIELD_D_TYPE=\"0\" IS_KEY=\"TRUE\" PARAM_NUM=\"2\" WIDTH=\"3\"", "01 02 00" },
        // A shorter attribute gives zeros after its bytes; a missing one gives no value.
        { "FIELD_D_TYPE=\"16\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"1\"", "00 00 01 02" },
        { "FIELD_D_TYPE=\"16\" IS_KEY=\"TRUE\" PARAM_NUM=\"9\"", "00 00 00 00" },
        { "FIELD_D_TYPE=\"16\" IS_KEY=\"TRUE\" PARAM_NUM=\"200\" IS_VALUE=\"TRUE\"", "00 00 00 07" },
    };
    for (const auto& c : cases)
    {
        auto description = describe (juce::String ("<FIELD ") + c.field + "/>");
        // The value 7 is passed for every case; only the IS_VALUE fallback with PARAM_NUM 200
        // shows it.
        EXPECT_EQ (build (*description, id, 7), juce::String (c.bytes)) << c.field;
    }
}

TEST (XGenericMessageBuild, Checksums)
{
    // Covered bytes FA FB sum to 0x1F5; 31 ... 39 is the catalogue's check input.
    struct Case { const char* fields; const char* bytes; };
    // Worked example: the quoted case covers 27 + 61 + 27 + 0d = 0xbc, one byte. CS_TYPE 2 over
    // the digits gives bb 3d, and BYTE_ORDER_LE swaps it to 3d bb.
    const Case cases[] = {
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"fa fb\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\"/>", "fa fb 01 f5" },
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"fa fb\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"1\"/>", "fa fb 55" },
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"3\" DEFINED_V=\"01 02 03\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"3\"/>", "01 02 03 00" },
        { "<FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"123456789\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/>",
          "31 32 33 34 35 36 37 38 39 bb 3d" },
        { "<FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"123456789\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>",
          "31 32 33 34 35 36 37 38 39 3d bb" },
        // Wider fields: the sum's low bytes at the end, zeros before.
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"fa fb\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"6\"/>", "fa fb 00 00 00 00 01 f5" },
        // The checksum comes before covered fields, and the message's kind is the last one named.
        { "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"0\"/><FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"0f f0\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>", "ff 0f f0" },
        // Quotes and terminator are covered.
        { "<FIELD FIELD_D_TYPE=\"31\" DEFINED_V=\"a\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\"/>", "27 61 27 0d bc" },
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"05\" CS_REQ=\"TRUE\" CS_TYPE=\"7\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"7\"/>", "05 00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (build (c.fields), juce::String (c.bytes)) << c.fields;
    // CRC16 with start value 0 over the nine digits matches the bytes of the CS_TYPE 2 cases, high
    // byte first by default.
    EXPECT_EQ (XGenericChecksum::XcalculateCRC16 (0, reinterpret_cast<const juce::uint8*> ("123456789"), 9), 0xBB3D);
}

TEST (XGenericMessageBuild, SequenceStringTableProxiesAndPort)
{
    auto sequenced = describe ("<FIELD FIELD_D_TYPE=\"16\" IS_SEQUENCE_NUMBER=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\" IS_SEQUENCE_NUMBER=\"TRUE\"/>"
                               "<FIELD FIELD_D_TYPE=\"41\" IS_DYNAMIC_UDP_PORT=\"TRUE\"/>");
    XDSPGenericParameterID id;
    int counter = 5;
    // 5 goes to the 32-bit field and 6 to the byte field, so each sequence field takes the count
    // and advances it. The fourth value 3 gives 23 in type 41, as value 5 gave 25 earlier.
    EXPECT_EQ (build (*sequenced, id, {}, 3, &counter), "00 00 00 05 06 23");
    EXPECT_EQ (counter, 7);
    auto single = describe ("<FIELD FIELD_D_TYPE=\"10\" IS_SEQUENCE_NUMBER=\"TRUE\"/>");
    counter = 5;
    // The counter is held through the pointer, so two builds with one sequence field advance it
    // from 5 to 7.
    EXPECT_EQ (build (*single, id, {}, {}, &counter), "05");
    EXPECT_EQ (build (*single, id, {}, {}, &counter), "06");
    EXPECT_EQ (counter, 7);

    auto protocol = protocolWithStringTable ("<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" STRING_LOOKUP_TABLE=\"4\"/>");
    const auto* withTable = protocol->XgetMessageDescription (1);
    // The table comes from protocolWithStringTable: value 1 maps to the single byte 42. Value 7
    // has no entry and builds an empty result, not "null".
    EXPECT_EQ (build (*withTable, id, 1), "42");
    EXPECT_EQ (build (*withTable, id, 7), "");

    // A field with IS_PROXY and IS_VALUE builds from the value but still takes its proxy value.
    auto proxied = describe ("<FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\"/>"
                             "<FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\"/>");
    juce::var first (11), second (22);
    juce::Array<juce::var*> proxies { &first, &second };
    // The first field builds from the value 7 yet uses slot 0 (11), the second gets 22 = 0x16, and
    // the third finds no slot and gives 00.
    EXPECT_EQ (build (*proxied, id, 7, {}, nullptr, &proxies), "07 16 00");
    juce::Array<juce::var*> withNull { nullptr, &second, &first };
    // The null slot 0 is used up by the first field, so the third takes 11 = 0x0b.
    EXPECT_EQ (build (*proxied, id, 7, {}, nullptr, &withNull), "07 16 0b");
}

TEST (XGenericMessageBuild, StringFormatOnlyWhenSafe)
{
    XSystemSetting::XguardInitialized();
    // Code 34 is checked as a real and 35 as an integer; text is what value 7 builds in a field of
    // WIDTH 8.
    struct Case { const char* format; int code; bool accepted; const char* text; };
    const Case cases[] = {
        { "%02d", 35, true, "07" },
        { "V%+05d;", 35, true, "V+0007;" },
        { "%x", 35, true, "7" },
        { "%X%%", 35, true, "7%" },
        { "%u", 35, true, "7" },
        { "%-4i|", 35, true, "7   |" },
        { "%6.2f", 34, true, "  7.00" },
        { "%e", 34, true, "7.000000e+00" },
        { "%.1G", 34, true, "7" },
        { "%%%a", 34, true, "%0x1.cp+2" },
        { "%d", 34, false, "7" },
        { "%f", 35, false, "7" },
        { "%s", 35, false, "7" },
        { "%n", 35, false, "7" },
        { "%ld", 35, true, "7" },
        // Length modifiers: the value goes as the type the conversion reads.
        { "%.2lf", 34, true, "7.00" },
        { "%lf", 34, true, "7.000000" },
        { "%.1Lf", 34, true, "7.0" },
        { "%hd", 35, true, "7" },
        { "%03hhd", 35, true, "007" },
        { "%lld|", 35, true, "7|" },
        { "%jd", 35, true, "7" },
        { "%zu", 35, true, "7" },
        { "%td", 35, true, "7" },
        { "%lx", 35, true, "7" },
        // Unsafe for one number: text, a count written back, a wide or second argument.
        { "%s", 34, false, "7" },
        { "%ls", 35, false, "7" },
        { "%p", 35, false, "7" },
        { "%hn", 35, false, "7" },
        { "%lln", 35, false, "7" },
        { "%.*f", 34, false, "7" },
        { "%1$d", 35, false, "7" },
        { "%f %f", 34, false, "7" },
        { "%hhhd", 35, false, "7" },
        { "%Ld", 35, false, "7" },
        { "%hf", 34, false, "7" },
        { "%llf", 34, false, "7" },
        { "%*d", 35, false, "7" },
        { "%d%d", 35, false, "7" },
        { "no conversion", 35, false, "7" },
        { "%100d", 35, false, "7" },
        { "%.100f", 34, false, "7" },
        { "%", 35, false, "7" },
        { "%#08x", 35, true, "0x000007" },
    };
    for (const auto& c : cases)
    {
        const auto kind = c.code == 34 ? XGenericNumberFormat::REAL : XGenericNumberFormat::INTEGER;
        EXPECT_EQ (XGenericNumberFormat::XisAcceptable (c.format, kind), c.accepted) << c.format;
        // The format is escaped so it survives inside the quoted attribute.
        const auto field = juce::String ("<FIELD FIELD_D_TYPE=\"") + juce::String (c.code) + "\" IS_VALUE=\"TRUE\" WIDTH=\"8\" STR_FORMAT=\""
                         + XXMLUtility::XconvertTextForXML (c.format) + "\"/>";
        // Rejected formats fall back to the plain "7", so each case also checks that the builder
        // follows XisAcceptable.
        EXPECT_EQ (bytes (build (field, 7).removeCharacters (" ")).toString(), juce::String (c.text)) << c.format;
    }
    // -1 as unsigned for the unsigned conversions.
    EXPECT_EQ (bytes (build ("<FIELD FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" WIDTH=\"8\" STR_FORMAT=\"%x\"/>", -1).removeCharacters (" ")).toString(), "ffffffff");
    // The 32-bit value as the conversion's type: -1 stays -1 when signed, takes its width when unsigned.
    const std::pair<const char*, const char*> widths[] = {
        { "%ld", "-1" }, { "%lld", "-1" }, { "%hd", "-1" }, { "%hx", "ffff" }, { "%hhx", "ff" }, { "%lx", "ffffffff" }, { "%llu", "4294967295" },
    };
    // %hx keeps the low 16 bits, ffff, and %hhx ff. %llu gives 4294967295, so -1 becomes unsigned
    // 32-bit before widening.
    for (const auto& [format, text] : widths)
        EXPECT_EQ (bytes (build (juce::String ("<FIELD FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" WIDTH=\"10\" STR_FORMAT=\"") + format + "\"/>", -1)
                              .removeCharacters (" ")).toString(), juce::String (text)) << format;
}

TEST (XGenericMessageBuild, BoundsAreNeverPassed)
{
    // A message longer than 1024 bytes is not built; one of exactly 1024 is.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1025\"/>"), "null");
    for (auto code : { "0", "30", "31", "100" })
        EXPECT_EQ (build (juce::String ("<FIELD FIELD_D_TYPE=\"") + code + "\" WIDTH=\"2147483647\" IS_VALUE=\"TRUE\"/>", "x"), "null") << code;
    // 1024 bytes print as 1024 two-digit pairs joined by 1023 spaces.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1024\"/>").length(), 1024 * 3 - 1);
    // 1000 + 30 = 1030 bytes, past the 1024 bound.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1000\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"30\"/>"), "null");
    // A formatted number that does not fit either.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1020\"/><FIELD FIELD_D_TYPE=\"34\" WIDTH=\"9\" STR_FORMAT=\"%.9f\" IS_VALUE=\"TRUE\"/>", 1),
               "null");
    // %.9f of 1 gives 11 bytes despite WIDTH 9: 1020 + 11 = 1031 is refused, while 1013 + 11 =
    // 1024 fits exactly.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1013\"/><FIELD FIELD_D_TYPE=\"34\" WIDTH=\"9\" STR_FORMAT=\"%.9f\" IS_VALUE=\"TRUE\"/>", 1)
                   .endsWith ("31 2e 30 30 30 30 30 30 30 30 30"), true);

    // A defined value past the value area is not used: the field takes its role's value.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" DEFINED_V=\"" + juce::String::repeatedString ("x", 1025) + "\"/>", "ab"),
               "61 62");

    // Values past the value area are not loaded.
    const juce::String longText (juce::String::repeatedString ("x", 700));
    // Two texts of 700 characters each: the load is refused.
    EXPECT_EQ (build ("<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\"/>", longText), "load failed");

    // A missing description or address.
    XGenericMessage empty (nullptr);
    XDSPGenericParameterID id;
    int counter = 0;
    EXPECT_FALSE (empty.XloadMessageParamID (&id, nullptr, {}, {}, counter));
    unsigned length = 9;
    // The length, set to 9 beforehand, is reset to 0 along with the null result.
    EXPECT_EQ (empty.XgenerateMessageBuffer (length), nullptr);
    EXPECT_EQ (length, 0u);
    auto description = describe ("<FIELD FIELD_D_TYPE=\"10\"/>");
    XGenericMessage message (description.get());
    // A null parameter ID is refused even when the message has a description.
    EXPECT_FALSE (message.XloadMessageParamID (nullptr, nullptr, {}, {}, counter));
}

} // namespace xgenericmessagebuildtest
