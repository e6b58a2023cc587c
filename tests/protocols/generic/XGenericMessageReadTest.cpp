/*
 * Checks how a generic message reads received bytes into per-field slots, and how its processing
 * proxy turns a slot into a value and key attributes. Each test builds a description from FIELD
 * and PROCESS_PROXY markup with the support helpers describe, bytes and slot. It then feeds hex
 * bytes to XinterpretMessageBuffer and inspects the slots or calls XreadMessageProxyParam. The
 * local read helpers reduce the outcome to one string: "false" for a refused buffer, or the slot
 * texts joined by "|". Interpretation must come before any slot or proxy read, since both look at
 * what it stored.
 */
#include "protocols/generic/GenericMessageTestSupport.h"

namespace xgenericmessagereadtest
{

using namespace codectest;

namespace
{
    // Reads the bytes; "false" when the read refuses them, else the slots of all fields.
    juce::String read (const XGenericMessageDescription& description, const juce::String& hexText)
    {
        // The message is built on the caller's description, which stays alive for the whole call.
        XGenericMessage message (&description);
        const auto data = bytes (hexText);
        // A refused buffer ends the helper before any slot is read, so a failed read never shows
        // partial slots.
        if (! message.XinterpretMessageBuffer (data.getData(), (int) data.getSize()))
            return "false";
        juce::StringArray values;
        // One entry per described field, including fields the bytes never reached; slot renders
        // those as none, as the length cases below show.
        for (int i = 0; i < description.XgetNumFields(); ++i)
            values.add (slot (message, i));
        return values.joinIntoString ("|");
    }

    juce::String read (const juce::String& fields, const juce::String& hexText)
    {
        // The description made here lives until this function returns, which covers every slot
        // read done inside the other overload.
        auto description = describe (fields);
        return read (*description, hexText);
    }

    // Reads the bytes and runs the message's first processing proxy on a fresh address.
    juce::var valueOf (const XGenericMessageDescription& description, const juce::String& hexText, XDSPGenericParameterID& id)
    {
        XGenericMessage message (&description);
        const auto data = bytes (hexText);
        // Interpretation must succeed for these cases; hexText streamed after the check names the
        // failing input.
        EXPECT_TRUE (message.XinterpretMessageBuffer (data.getData(), (int) data.getSize())) << hexText;
        // Starting from a marker string lets a case tell a proxy that wrote nothing (expected
        // "untouched") from one that wrote any value.
        juce::var value ("untouched");
        // Proxy 0 is the first PROCESS_PROXY in the markup; id goes by address so callers can
        // inspect its key attributes afterwards, as KeyAttributeReplacement does.
        EXPECT_TRUE (message.XreadMessageProxyParam (description.XgetProcessingProxy (0), &id, value));
        return value;
    }

    juce::var valueOf (const juce::String& fields, const juce::String& hexText)
    {
        auto description = describe (fields);
        // A fresh address with no key attributes, for cases that only look at the value.
        XDSPGenericParameterID id;
        return valueOf (*description, hexText, id);
    }
}

TEST (XGenericMessageRead, ValueForms)
{
    // Each case is one field's attributes, the hex received and the expected slot text. Without
    // BYTE_ORDER_LE the two received bytes 1234 come out swapped as 34 12; with it they keep their
    // order as 12 34. Code 1000 still reads true but leaves its slot as none.
    struct Case { const char* field; const char* received; const char* slots; };
    const Case cases[] = {
        { "FIELD_D_TYPE=\"11\"", "1234", "34 12" },
        { "FIELD_D_TYPE=\"11\" BYTE_ORDER_LE=\"TRUE\"", "1234", "12 34" },
        { "FIELD_D_TYPE=\"19\"", "3f800000", "00 00 80 3f" },
        { "FIELD_D_TYPE=\"40\"", "ff202a48", "e8 03 00 00" },
        { "FIELD_D_TYPE=\"42\"", "21", "01" },
        { "FIELD_D_TYPE=\"33\"", "3041", "0a" },
        { "FIELD_D_TYPE=\"33\" WIDTH=\"2\"", "7a31", "01" },
        { "FIELD_D_TYPE=\"22\"", "6f4e", "01 00 00 00" },
        { "FIELD_D_TYPE=\"22\"", "4f4646", "00 00 00 00" },
        { "FIELD_D_TYPE=\"20\" WIDTH=\"5\"", "5452554500", "01 00 00 00" },
        { "FIELD_D_TYPE=\"35\"", "202d3132", "f4 ff ff ff" },
        { "FIELD_D_TYPE=\"34\"", "2d322e35", "00 00 00 00 00 00 04 c0" },
        { "FIELD_D_TYPE=\"31\" WIDTH=\"5\"", "2761620027", "27 61 62 00 27" },
        { "FIELD_D_TYPE=\"31\"", "276127", "27 61 27" },
        { "FIELD_D_TYPE=\"0\" WIDTH=\"2\"", "0102", "01 02" },
        { "FIELD_D_TYPE=\"1000\"", "01", "none" },
    };
    // The attributes are wrapped in a FIELD element; streaming c.field labels a failing case.
    for (const auto& c : cases)
        EXPECT_EQ (read (juce::String ("<FIELD ") + c.field + "/>", c.received), juce::String (c.slots)) << c.field;
}

TEST (XGenericMessageRead, TerminatorsAndTextEnds)
{
    // The same two fields with and without READ_TERM. With it, the terminator 2C is consumed, so
    // the WIDTH 2 field that follows gets 31 32. Without it, the terminator stays in the buffer
    // and the second field starts on it, giving 2c 31. The first slot excludes the terminator
    // either way.
    const juce::String withRead = "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\"/><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"2\"/>";
    const juce::String withoutRead = "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\"/><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"2\"/>";
    EXPECT_EQ (read (withRead, "4f4b2c3132"), "4f 4b|31 32");
    EXPECT_EQ (read (withoutRead, "4f4b2c3132"), "4f 4b|2c 31");
    // The text runs to the end without a terminator; a variable field of WIDTH 0 is empty.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\"/>", "4f4b"), "4f 4b");
    // The empty first field reads as none and leaves the single byte 07 to the field that follows.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"0\"/><FIELD FIELD_D_TYPE=\"10\"/>", "07"), "none|07");
    // Number texts also end at a zero byte; plain texts do not.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"0d\"/><FIELD FIELD_D_TYPE=\"10\"/>", "310005"), "01 00 00 00|00");
    // The plain text keeps the 00 and 05 bytes, stops only at the 0d terminator and leaves it out
    // of the slot.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"0d\"/>", "3100050d"), "31 00 05");
}

TEST (XGenericMessageRead, ValidationChecksumAndLength)
{
    // A one-byte field that must equal aa because VALIDATE is set, followed by a one-byte field;
    // any other first byte makes the whole read false.
    const juce::String validated = "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"aa\" VALIDATE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\"/>";
    EXPECT_EQ (read (validated, "aa05"), "aa|05");
    EXPECT_EQ (read (validated, "ab05"), "false");
    // Without VALIDATE the defined value stands whatever arrives.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"aa\"/>", "ab"), "aa");
    // A defined text of another length never matches.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\" TERM_BYTE=\"0d\"/>", "4f4b210d"), "false");
    // With the terminator straight after the two text bytes, the text matches its defined value
    // and is stored.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\" TERM_BYTE=\"0d\"/>", "4f4b0d"), "4f 4b");
    // A NaN real never matches.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"18\" DEFINED_V=\"0\" VALIDATE=\"TRUE\"/>", "7ff8000000000000"), "false");

    // Two bytes covered by the checksum, then a two-byte checksum field whose slot stays none even
    // when the check passes. The accepted 01f5 equals 0xfa + 0xfb, while 01f6 after the same two
    // bytes is refused.
    const juce::String summed = "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\"/>";
    EXPECT_EQ (read (summed, "fafb01f5"), "fa fb|none");
    EXPECT_EQ (read (summed, "fafb01f6"), "false");
    EXPECT_EQ (read (summed, "fafb"), "fa fb|none");             // ends before the checksum: not checked
    const juce::String crc = "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"9\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
                             "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>";
    // The two cases differ only in the order of the last two bytes, so the checksum field's
    // BYTE_ORDER_LE decides which order is accepted.
    EXPECT_NE (read (crc, "3132333435363738393dbb"), "false");
    EXPECT_EQ (read (crc, "313233343536373839bb3d"), "false");
    // Kinds 1 and 3 check only the first byte of a wider field.
    EXPECT_NE (read ("<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"1\"/>",
                     "fafb5577"), "false");

    // Empty messages and descriptions without fields read true and yield nothing.
    EXPECT_EQ (read (validated, ""), "none|none");
    // An empty description accepts any bytes and joins no slots, giving an empty string.
    EXPECT_EQ (read ("", "0102"), "");
    // A longer message leaves its tail unread; a shorter one stops at its end.
    EXPECT_EQ (read (validated, "aa050607"), "aa|05");
    EXPECT_EQ (read (validated, "aa"), "aa|none");
    // A fixed-size field that passes the end makes the read false.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"10\"/><FIELD FIELD_D_TYPE=\"12\"/>", "01020304"), "false");
    // After the one-byte first field only three bytes remain, fewer than the fixed-size second
    // field needs. The read is refused rather than cut short.
    EXPECT_EQ (read ("<FIELD FIELD_D_TYPE=\"10\"/><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"4\"/>", "01020304"), "false");
    // The checksum field needs two bytes but only one remains. Unlike fafb, which has no checksum
    // bytes at all, this is refused.
    EXPECT_EQ (read (summed, "fafb01"), "false");
    // For each of these codes, a WIDTH of the largest int32 against two received bytes must be
    // refused.
    for (auto code : { "0", "30", "31", "100", "20" })
        EXPECT_EQ (read (juce::String ("<FIELD FIELD_D_TYPE=\"") + code + "\" WIDTH=\"2147483647\"/>", "0102"), "false") << code;
}

TEST (XGenericMessageRead, SlotsNotReachedAreEmptied)
{
    auto description = describe ("<FIELD FIELD_D_TYPE=\"10\"/><FIELD FIELD_D_TYPE=\"10\"/>");
    XGenericMessage message (description.get());
    const juce::uint8 full[] = { 1, 2 }, shorter[] = { 3 };
    ASSERT_TRUE (message.XinterpretMessageBuffer (full, 2));
    EXPECT_EQ (slot (message, 1), "02");
    // Reusing the message: the shorter second buffer empties slot 1, so the 02 from the first read
    // does not linger.
    ASSERT_TRUE (message.XinterpretMessageBuffer (shorter, 1));
    EXPECT_EQ (slot (message, 0), "03");
    EXPECT_EQ (slot (message, 1), "none");
    // A null buffer of length 0 is accepted and empties every slot.
    ASSERT_TRUE (message.XinterpretMessageBuffer (nullptr, 0));
    EXPECT_EQ (slot (message, 0), "none");
    XGenericMessage withoutDescription (nullptr);
    // Without a description every read is refused.
    EXPECT_FALSE (withoutDescription.XinterpretMessageBuffer (full, 2));
}

TEST (XGenericMessageRead, ProcessingProxyValues)
{
    // Each case must match c.value including its var type, so an int 254 would not pass against an
    // int64 or double. With VALUE_BIT_MASK 0F, 0x3a gives 0x0a, which is 10. With mask F0 and
    // shift 4 it gives 3, and shift 36 yields the same 3. A VALUE_FIELD of -1 or 5, or the unknown
    // code 1000, leaves the value "untouched" although the proxy read still returns true.
    struct Case { const char* fields; const char* received; juce::var value; };
    const Case cases[] = {
        { "<FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "fe", 254 },
        { "<FIELD FIELD_D_TYPE=\"14\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "fe", -2 },
        { "<FIELD FIELD_D_TYPE=\"11\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "fffe", 65534 },
        { "<FIELD FIELD_D_TYPE=\"15\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "fffe", -2 },
        { "<FIELD FIELD_D_TYPE=\"12\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "ffffffff", -1 },
        { "<FIELD FIELD_D_TYPE=\"17\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "0000000100000000", (juce::int64) 0x100000000LL },
        { "<FIELD FIELD_D_TYPE=\"18\" VALUE_NUM_DEC=\"2\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "c00b000000000000", -337 },
        { "<FIELD FIELD_D_TYPE=\"19\" VALUE_NUM_DEC=\"1\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "3fc00000", 15 },
        { "<FIELD FIELD_D_TYPE=\"34\" VALUE_NUM_DEC=\"1\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "31352e3939", 159 },
        { "<FIELD FIELD_D_TYPE=\"40\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "12202a48", 1000 },
        { "<FIELD FIELD_D_TYPE=\"42\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "21", 2 },
        { "<FIELD FIELD_D_TYPE=\"41\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "25", 5 },
        { "<FIELD FIELD_D_TYPE=\"22\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "4f6e", 1 },
        { "<FIELD FIELD_D_TYPE=\"30\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "6869", "hi" },
        { "<FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"0F\"/>", "3a", 10 },
        { "<FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"F0\" VALUE_BIT_SHIFT=\"4\"/>", "3a", 3 },
        { "<FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"F0\" VALUE_BIT_SHIFT=\"36\"/>", "3a", 3 },
        { "<FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"-1\"/>", "3a", "untouched" },
        { "<FIELD FIELD_D_TYPE=\"10\"/><PROCESS_PROXY VALUE_FIELD=\"5\"/>", "3a", "untouched" },
        { "<FIELD FIELD_D_TYPE=\"1000\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>", "3a", "untouched" },
    };
    for (const auto& c : cases)
    {
        const auto value = valueOf (c.fields, c.received);
        EXPECT_TRUE (value.equalsWithSameType (c.value)) << c.fields << " gave " << value.toString();
    }

    // The field's STRING_LOOKUP_TABLE 4 maps the received text through a table set up by
    // protocolWithStringTable. The reads go through message description 1 of that protocol, where
    // one byte maps to 1 and the other to 0.
    auto protocol = protocolWithStringTable ("<FIELD FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"4\"/><PROCESS_PROXY VALUE_FIELD=\"0\"/>");
    XDSPGenericParameterID id;
    EXPECT_TRUE (valueOf (*protocol->XgetMessageDescription (1), "42", id).equalsWithSameType (1));
    EXPECT_TRUE (valueOf (*protocol->XgetMessageDescription (1), "43", id).equalsWithSameType (0));
}

TEST (XGenericMessageRead, KeyAttributeReplacement)
{
    // KEY_FIELDS gives, for each key attribute in order, the field whose bytes replace it. An
    // entry of -1 takes the HARDCODE_PARAM_ID with the matching PARAM_KEY_NUM, or leaves the
    // attribute alone when there is none. The trailing 9 names neither a field nor an appended
    // attribute.
    auto description = describe ("<FIELD FIELD_D_TYPE=\"42\"/><FIELD FIELD_D_TYPE=\"11\"/><FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"0d\"/>"
                                 "<PROCESS_PROXY KEY_FIELDS=\"0 -1 1 2 -1 9\">"
                                 "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Track\"/></PROCESS_PROXY>");
    XDSPGenericParameterID id;
    const juce::int32 zero = 0;
    const juce::uint16 u16 = 0;
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_INT32, &zero, 4);     // 0: device number from code 42
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_STRING, "old", 3);    // 1: hard-coded text
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_INT32, &zero, 4);     // 2: code 11 does not fit X_INT32
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_STRING, "x", 1);      // 3: received text
    id.keyAttributes.XappendAttribute (GENERIC_ATTR_UINT16, &u16, 2);     // 4: -1 without an entry
    juce::ignoreUnused (u16);

    valueOf (*description, "21 1234 4142 0d", id);
    EXPECT_EQ (id.keyAttributes.XgetValueText (0), "2");
    EXPECT_EQ (id.keyAttributes.XgetValueText (1), "Track");
    EXPECT_EQ (id.keyAttributes.XgetValueText (2), "0");
    EXPECT_EQ (id.keyAttributes.XgetValueText (3), "AB");
    EXPECT_EQ (id.keyAttributes.XgetValueText (4), "0");
    // used sums the stored sizes after replacement: 4 for each int32, 5 for "Track" where "old"
    // took 3, 2 for the received text where "x" took 1, and 2 for the uint16. So text replacements
    // resize the store.
    EXPECT_EQ (id.keyAttributes.used, 4u + 5u + 4u + 2u + 2u);

    // Fixed-size kinds are written in place with the first bytes given.
    const juce::uint8 bytes4[] = { 1, 2, 3, 4 };
    // Replacement checks the kind against the stored attribute, so a UINT8 write to the UINT16
    // attribute 4 changes nothing.
    XGenericMessage::XreplaceParamIDKeyAttribute (&id, X_FIELD_UINT8, 4, bytes4, 4);
    EXPECT_EQ (id.keyAttributes.XgetValueText (4), "0");                  // UINT8 is not UINT16
    // With the matching kind, only the first two of the four bytes, 01 02, are used and read back
    // as 0x0201.
    XGenericMessage::XreplaceParamIDKeyAttribute (&id, X_FIELD_UINT16, 4, bytes4, 4);
    EXPECT_EQ (id.keyAttributes.XgetValueText (4), juce::String (0x0201));
    // Given one byte for an int32 attribute, the value reads back as 1.
    XGenericMessage::XreplaceParamIDKeyAttribute (&id, X_FIELD_INT32, 2, bytes4, 1);
    EXPECT_EQ (id.keyAttributes.XgetValueText (2), "1");
    // An index past the five attributes and a null address must both return without changing
    // anything the test checks.
    XGenericMessage::XreplaceParamIDKeyAttribute (&id, X_FIELD_INT32, 9, bytes4, 4);
    XGenericMessage::XreplaceParamIDKeyAttribute (nullptr, X_FIELD_INT32, 0, bytes4, 4);

    XGenericMessage message (description.get());
    juce::var value;
    // A null proxy or a null address makes the proxy read return false.
    EXPECT_FALSE (message.XreadMessageProxyParam (nullptr, &id, value));
    EXPECT_FALSE (message.XreadMessageProxyParam (description->XgetProcessingProxy (0), nullptr, value));
}

} // namespace xgenericmessagereadtest
