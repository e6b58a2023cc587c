/*
 * Checks how XGenericMessageDescription and its field and proxy descriptions read MSG XML and
 * write it back. It also checks how a loaded protocol description fills parameter ID attributes
 * from their defaults. Helpers wrap field text in a MSG element, load it, and capture XupdateXML
 * output as a string. The expected text pins attribute order, which attributes are omitted, and
 * how declared values turn into bytes for each FIELD_D_TYPE code. Copies made with XcloneObject
 * are compared by their written form. The last test runs XinitializeParameterIDData more than once
 * to show that it replaces earlier attributes.
 */
#include "definitions/GenericProtocolTestSupport.h"
#include "ids/XDSPGenericParameterID.h"
#include "foundation/XUtility.h"

namespace xgenericmessagedescriptiontest
{

using D = XDefinitionTestData;

namespace
{
    // Loads a MSG element with the given attributes and children; the default gives it ID 1.
    std::unique_ptr<XGenericMessageDescription> message (const juce::String& children, const juce::String& attributes = "ID=\"1\"")
    {
        auto description = std::make_unique<XGenericMessageDescription>();
        auto element = D::xml ("<MSG " + attributes + ">" + children + "</MSG>");
        description->XloadXML (element.get());
        return description;
    }

    // Wraps one FIELD element in a message, so XgetField (0) reaches it.
    std::unique_ptr<XGenericMessageDescription> field (const juce::String& attributes, const juce::String& children = {})
    {
        return message ("<FIELD " + attributes + ">" + children + "</FIELD>");
    }

    juce::String written (const XGenericMessageDescription& description)
    {
        return generictest::writtenBy ([&] (juce::FileOutputStream* s) { return description.XupdateXML (s); });
    }

    // Writes only the field, without the surrounding MSG element.
    juce::String writtenField (const juce::String& attributes, const juce::String& children = {})
    {
        auto description = field (attributes, children);
        return generictest::writtenBy ([&] (juce::FileOutputStream* s) { return description->XgetField (0)->XupdateXML (s); });
    }

    // Hex text of a block with the bytes separated by spaces, as the expected strings below spell
    // it.
    juce::String hexOf (const juce::MemoryBlock& block)
    {
        return XUtility::XformatHexStringData (block.getData(), (juce::uint32) block.getSize());
    }
}

TEST (XGenericFieldDescription, WidthsFlagsAndTerminators)
{
    // Without WIDTH the width is -1 and no WIDTH is written. WIDTH 0 still does not make a fixed
    // width, but it is written back.
    auto variable = field ("FIELD_D_TYPE=\"30\"");
    EXPECT_EQ (variable->XgetField (0)->width, -1);
    EXPECT_FALSE (variable->XgetField (0)->fixedWidth);
    EXPECT_FALSE (writtenField ("FIELD_D_TYPE=\"30\"").contains ("WIDTH"));
    auto zero = field ("FIELD_D_TYPE=\"30\" WIDTH=\"0\"");
    EXPECT_FALSE (zero->XgetField (0)->fixedWidth);
    EXPECT_TRUE (writtenField ("FIELD_D_TYPE=\"30\" WIDTH=\"0\"").contains (" WIDTH=\"0\""));

    // IS_KEY accepts only upper-case TRUE.
    EXPECT_FALSE (field ("IS_KEY=\"true\"")->XgetField (0)->isKey);
    EXPECT_TRUE (field ("IS_KEY=\"TRUE\"")->XgetField (0)->isKey);

    // TERM_BYTE is read as hex with or without a 0x prefix, so all three texts give 13. It is
    // written as two lower-case hex digits. The written attributes follow a fixed order, not the
    // order they were read in.
    for (auto text : { "0D", "0x0D", "d" })
        EXPECT_EQ (field (juce::String ("TERM_BYTE=\"") + text + "\"")->XgetField (0)->termByte, 13) << text;
    EXPECT_EQ (writtenField ("FIELD_D_TYPE=\"30\" TERM_BYTE=\"d\" WRITE_TERM=\"TRUE\""),
               "\n<FIELD ID=\"0\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\" FIELD_D_TYPE=\"30\"></FIELD>");
    // The terminator is written for types 20 and 30 without a width. It is not written for a
    // fixed-width text field, even with READ_TERM, nor for type 10.
    EXPECT_TRUE (writtenField ("FIELD_D_TYPE=\"20\" TERM_BYTE=\"d\"").contains ("TERM_BYTE=\"0d\""));
    EXPECT_FALSE (writtenField ("FIELD_D_TYPE=\"30\" WIDTH=\"4\" TERM_BYTE=\"d\" READ_TERM=\"TRUE\"").contains ("TERM"));
    EXPECT_FALSE (writtenField ("FIELD_D_TYPE=\"10\" TERM_BYTE=\"d\"").contains ("TERM"));

    // PARAM_NUM only for key fields below 128; CS_TYPE only on checksum and covered fields.
    EXPECT_FALSE (writtenField ("FIELD_D_TYPE=\"10\" PARAM_NUM=\"3\"").contains ("PARAM_NUM"));
    EXPECT_FALSE (writtenField ("FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"200\"").contains ("PARAM_NUM"));
    EXPECT_TRUE (writtenField ("FIELD_D_TYPE=\"10\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"3\"").contains ("PARAM_NUM=\"3\""));
    EXPECT_TRUE (writtenField ("FIELD_D_TYPE=\"10\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"").contains ("CS_REQ=\"TRUE\" CS_TYPE=\"2\""));
    EXPECT_FALSE (writtenField ("FIELD_D_TYPE=\"10\" CS_TYPE=\"2\"").contains ("CS_TYPE"));
    // Type 100 writes CS_TYPE even without CS_REQ.
    EXPECT_TRUE (writtenField ("FIELD_D_TYPE=\"100\" WIDTH=\"1\"").contains ("CS_TYPE=\"0\""));
    // Field IDs keep their low 8 bits: 300 - 256 = 44.
    EXPECT_EQ (field ("ID=\"300\"")->XgetField (0)->fieldID, 44);
}

TEST (XGenericFieldDescription, DefinedValues)
{
    struct Case { const char* code; const char* text; const char* bytes; };
    const juce::int32 one = 1, zero = 0;
    const juce::uint16 pattern16 = 0x1234;
    // Per type code: 0 reads hex bytes, 10 keeps the low byte of 300 (0x2c), and 30 copies the
    // UTF-8 bytes of its text. Rows with no expected bytes are only checked for hasDefinedValue
    // here and get exact checks below.
    const Case cases[] = {
        { "0", "01 57 7F 03", "01 57 7f 03" },
        { "10", "300", "2c" },
        { "33", "10", "0a" },
        { "11", "4660", "" },
        { "20", "true", "" },
        { "20", "yes", "" },
        { "30", "SET ", "53 45 54 20" },
        { "30", "\xc3\xa9", "c3 a9" },
    };
    for (const auto& c : cases)
    {
        auto description = field (juce::String ("FIELD_D_TYPE=\"") + c.code + "\" DEFINED_V=\"" + juce::String::fromUTF8 (c.text) + "\"");
        const auto* f = description->XgetField (0);
        EXPECT_TRUE (f->hasDefinedValue) << c.code << " " << c.text;
        if (juce::String (c.bytes).isNotEmpty())
        {
            EXPECT_EQ (hexOf (f->definedValue), juce::String (c.bytes)) << c.code << " " << c.text;
        }
    }
    // Host order for numbers.
    auto u16 = field ("FIELD_D_TYPE=\"11\" DEFINED_V=\"4660\"");
    // Type 11 is a 16-bit value, compared against a host-order copy of 0x1234, which is 4660.
    EXPECT_EQ (u16->XgetField (0)->definedValue, juce::MemoryBlock (&pattern16, 2));
    // Type 20 stores a 4-byte flag: "true" gives 1, and other text such as "yes" gives 0.
    EXPECT_EQ (field ("FIELD_D_TYPE=\"20\" DEFINED_V=\"true\"")->XgetField (0)->definedValue, juce::MemoryBlock (&one, 4));
    EXPECT_EQ (field ("FIELD_D_TYPE=\"20\" DEFINED_V=\"yes\"")->XgetField (0)->definedValue, juce::MemoryBlock (&zero, 4));
    const double real = 1500.0;
    // Type 34 skips leading blanks and reads the number prefix, so " 1.5e3x" gives the 8-byte
    // double 1500.
    EXPECT_EQ (field ("FIELD_D_TYPE=\"34\" DEFINED_V=\" 1.5e3x\"")->XgetField (0)->definedValue, juce::MemoryBlock (&real, 8));
    const juce::int64 big = 9007199254740993LL;
    // Type 13 is read as a 64-bit integer. 9007199254740993 cannot be held exactly in a double, so
    // matching the exact bytes shows it is not parsed through one.
    EXPECT_EQ (field ("FIELD_D_TYPE=\"13\" DEFINED_V=\"9007199254740993\"")->XgetField (0)->definedValue, juce::MemoryBlock (&big, 8));

    // No defined value: the text is dropped and not written back.
    for (auto attributes : { "FIELD_D_TYPE=\"41\" DEFINED_V=\"5\"", "FIELD_D_TYPE=\"0\" DEFINED_V=\"   \"",
                             "FIELD_D_TYPE=\"100\" DEFINED_V=\"1\"", "DEFINED_V=\"1\"" })
    {
        // Cases without a value: type 41, hex text of blanks only, type 100, and a field without
        // FIELD_D_TYPE.
        auto description = field (attributes);
        EXPECT_FALSE (description->XgetField (0)->hasDefinedValue) << attributes;
        EXPECT_TRUE (description->XgetField (0)->definedValueText.isEmpty()) << attributes;
        EXPECT_FALSE (writtenField (attributes).contains ("DEFINED_V")) << attributes;
    }
}

// A defined value past the 1024 bytes a value may take is not used, but the field is written
// back, and copied, with the text the author wrote.
TEST (XGenericFieldDescription, AnOverLongDefinedValueIsNotUsedButWrittenBackAsRead)
{
    struct Case
    {
        const char* what;
        const char* code;
        juce::String attribute;   // DEFINED_V as it stands in the file
        int valueBytes;           // of the value used; 0 none
    };
    // A text field without WIDTH is a terminated field, written with its terminator.
    const auto tokens = [] (int n) { return juce::String::repeatedString ("a5 ", n - 1) + "a5"; };
    // valueBytes is 0 when the value is dropped. 1025 hex tokens or characters exceed the limit,
    // and 1024 fit. 300 copies of a&b< make 1200 characters, and 600 two-byte characters make 1200
    // bytes.
    const Case cases[] = {
        { "1025 binary bytes", "0", tokens (1025), 0 },
        { "1024 binary bytes", "0", tokens (1024), 1024 },
        { "1025 characters of text", "30", juce::String::repeatedString ("x", 1025), 0 },
        { "1024 characters of text", "30", juce::String::repeatedString ("x", 1024), 1024 },
        { "quoted text escaped in the file", "31", juce::String::repeatedString ("a&amp;b&lt;", 300), 0 },
        // 600 characters, 1200 bytes in UTF-8.
        { "double-quoted text longer in bytes than in characters", "32",
          juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 600), 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto attributes = juce::String ("FIELD_D_TYPE=\"") + c.code + "\" DEFINED_V=\"" + c.attribute + "\"";
        auto description = field (attributes);
        const auto* f = description->XgetField (0);
        EXPECT_EQ (f->hasDefinedValue, c.valueBytes > 0);
        EXPECT_EQ ((int) f->definedValue.getSize(), c.valueBytes);

        // Binary type 0 is written without a terminator; the text types gain TERM_BYTE 00 because
        // they have no WIDTH.
        const juce::String terminator (juce::String (c.code) == "0" ? "" : " TERM_BYTE=\"00\"");
        const auto expected = "\n<FIELD ID=\"0\"" + terminator + " FIELD_D_TYPE=\"" + c.code + "\" DEFINED_V=\"" + c.attribute + "\"></FIELD>";
        // The written DEFINED_V equals the attribute text from the file, escapes included, whether
        // or not the value was used.
        EXPECT_EQ (generictest::writtenBy ([&] (juce::FileOutputStream* s) { return f->XupdateXML (s); }), expected);

        // The copy keeps both the used flag and the text, so it writes the same output.
        XGenericMessageDescription copy;
        description->XcloneObject (&copy);
        EXPECT_EQ (copy.XgetField (0)->hasDefinedValue, c.valueBytes > 0);
        EXPECT_EQ (written (copy), written (*description));
    }
}

TEST (XGenericMessageDescription, ProcessingProxies)
{
    juce::String fourteen;
    for (int i = 0; i < 14; ++i)
        fourteen << "<FIELD ID=\"" << i << "\" FIELD_D_TYPE=\"10\"/>";
    // proxyID ignores the ID attribute and numbers the proxies after the fourteen fields, as 14
    // and 15. KEY_FIELDS is a space-separated list kept as given, -1 included. VALUE_BIT_MASK is
    // hex, so F0 is 240, and VALUE_FIELD defaults to -1.
    auto description = message (fourteen + "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1 -1 7 3 5\" VALUE_BIT_MASK=\"F0\"/>"
                                           "<PROCESS_PROXY VALUE_FIELD=\"2\"/>");
    ASSERT_EQ (description->XgetNumProcessingProxies(), 2);
    const auto* first = description->XgetProcessingProxy (0);
    EXPECT_EQ (first->proxyID, 14);
    EXPECT_EQ (first->keyFields, (juce::Array<int> { 1, -1, 7, 3, 5 }));
    EXPECT_EQ (first->valueBitMask, 240);
    EXPECT_EQ (first->valueField, -1);
    EXPECT_EQ (description->XgetProcessingProxy (1)->proxyID, 15);
    EXPECT_TRUE (description->XgetProcessingProxy (1)->keyFields.isEmpty());

    const auto text = written (*description);
    // The mask is written back as 0xf0, and the second proxy, which has none, writes no mask. An
    // empty key list is written as an empty attribute. MSG writes NAME, DESC and IN_OUT even when
    // they were absent.
    EXPECT_TRUE (text.contains ("\n<PROCESS_PROXY ID=\"14\" KEY_FIELDS=\"1 -1 7 3 5\" VALUE_FIELD=\"-1\" VALUE_BIT_MASK=\"0xf0\"></PROCESS_PROXY>")) << text;
    EXPECT_TRUE (text.contains ("\n<PROCESS_PROXY ID=\"15\" KEY_FIELDS=\"\" VALUE_FIELD=\"2\"></PROCESS_PROXY>")) << text;
    EXPECT_TRUE (text.startsWith ("\n<MSG ID=\"1\" NAME=\"\" DESC=\"\" IN_OUT=\"0\">"));
    EXPECT_TRUE (text.endsWith ("\n</MSG>"));

    // Hard-coded entries under PROCESS_PROXY: the width follows from the value.
    auto entries = message ("<PROCESS_PROXY KEY_FIELDS=\"-1\">"
                            "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Min\" VALUE_WIDTH=\"9\"/>"
                            "<HARDCODE_PARAM_ID FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"NoKey\"/>"
                            "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" HARDCODED_VALUE=\" \"/></PROCESS_PROXY>");
    // Of the three entries, only the one with both PARAM_KEY_NUM and FIELD_D_TYPE is kept. Its
    // width 3 is the length of "Min", not VALUE_WIDTH 9.
    const auto& list = entries->XgetProcessingProxy (0)->entries;
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list.widths[0], 3);
    EXPECT_TRUE (written (*entries).contains ("\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Min\" VALUE_WIDTH=\"3\">"
                                              "</HARDCODE_PARAM_ID>\n</PROCESS_PROXY>"));
}

TEST (XGenericMessageDescription, FieldProxies)
{
    // Entries under FIELD_PROXY: type 0 hex "00" with VALUE_WIDTH 2, text exactly its width, text
    // without VALUE_WIDTH, an entry without PARAM_KEY_NUM, and text shorter than its width. A
    // second FIELD_PROXY follows.
    auto description = field ("IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"16\"",
                              "<FIELD_PROXY>"
                              "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"00\" VALUE_WIDTH=\"2\"/>"
                              "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Track\" VALUE_WIDTH=\"5\"/>"
                              "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Track\"/>"
                              "<HARDCODE_PARAM_ID FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"01\"/>"
                              "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"ab\" VALUE_WIDTH=\"4\"/>"
                              "</FIELD_PROXY><FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"9\" HARDCODED_VALUE=\"01\"/></FIELD_PROXY>");
    const auto* f = description->XgetField (0);
    ASSERT_NE (f->fieldProxy, nullptr);
    const auto& list = f->fieldProxy->entries;
    // Only keys 0, 1 and 3 are kept: the entry without VALUE_WIDTH and the one without a key
    // number are dropped, and the second FIELD_PROXY adds nothing. The hex entry's width is its
    // single byte, not the declared 2.
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (hexOf (list.values[0]), "00");
    EXPECT_EQ (list.widths[0], 1);
    EXPECT_EQ (list.values[1], juce::MemoryBlock ("Track", 5));
    // A text shorter than its width is padded with zero bytes.
    EXPECT_EQ (hexOf (list.values[2]), "61 62 00 00");
    EXPECT_EQ (generictest::writtenBy ([&] (juce::FileOutputStream* s) { return f->XupdateXML (s); }),
               "\n<FIELD ID=\"0\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"16\">\n<FIELD_PROXY>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"00\" VALUE_WIDTH=\"1\"></HARDCODE_PARAM_ID>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Track\" VALUE_WIDTH=\"5\"></HARDCODE_PARAM_ID>"
               "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"ab\" VALUE_WIDTH=\"4\"></HARDCODE_PARAM_ID>"
               "\n</FIELD_PROXY></FIELD>");

    // Without IS_PROXY the child is ignored and not written; an empty one is still written.
    auto plain = field ("FIELD_D_TYPE=\"16\"", "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" HARDCODED_VALUE=\"01\"/></FIELD_PROXY>");
    // The field proxy is built only when IS_PROXY is TRUE.
    EXPECT_EQ (plain->XgetField (0)->fieldProxy, nullptr);
    EXPECT_TRUE (writtenField ("IS_PROXY=\"TRUE\"", "<FIELD_PROXY/>").contains ("<FIELD_PROXY>\n</FIELD_PROXY></FIELD>"));
}

TEST (XGenericMessageDescription, DynamicProxyListAndCopy)
{
    juce::String fields;
    // Fields 11 to 14 are proxies.
    for (int i = 0; i < 15; ++i)
        fields << "<FIELD ID=\"" << i << "\" FIELD_D_TYPE=\"16\"" << (i >= 11 ? " IS_PROXY=\"TRUE\"" : "") << "/>";
    auto description = message (fields, "ID=\"4\" NAME=\"n &amp; m\" DESC=\"d\" IN_OUT=\"1\" LOOKUP_TABLE=\"2\"");
    // The dynamic list points at the proxy fields themselves, in field order.
    const auto& dynamic = description->XgetDynamicProxyFieldList();
    ASSERT_EQ (dynamic.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (dynamic[i], description->XgetField (11 + i));

    XGenericMessageDescription copy;
    // The copy's list points at the copy's own fields, not at the source's.
    description->XcloneObject (&copy);
    ASSERT_EQ (copy.XgetDynamicProxyFieldList().size(), 4);
    EXPECT_EQ (copy.XgetDynamicProxyFieldList()[0], copy.XgetField (11));
    EXPECT_EQ (written (copy), written (*description));
    // Message attributes are written as ID, NAME, DESC, LOOKUP_TABLE and IN_OUT, whatever order
    // they were read in, and NAME keeps its escape.
    EXPECT_TRUE (written (copy).startsWith ("\n<MSG ID=\"4\" NAME=\"n &amp; m\" DESC=\"d\" LOOKUP_TABLE=\"2\" IN_OUT=\"1\">"));

    auto noTable = message ("", "ID=\"3\"");
    // Without LOOKUP_TABLE the ID is -1, and no LOOKUP_TABLE attribute is written.
    EXPECT_EQ (noTable->lookupTableID, -1);
    EXPECT_FALSE (written (*noTable).contains ("LOOKUP_TABLE"));
}

TEST (XGenericProtocolDescription, ParameterIdentitiesFromDefaults)
{
    struct Case { const char* type; const char* value; const char* bytes; };
    // Per PARAM_ID_D_TYPE: 1 reads hex tokens, and an empty text, a doubled blank or a trailing
    // blank each adds a 00 byte. 2 keeps the low byte of 300. 3 is 16 bits, here 4660 as 34 12. 11
    // gives 01 only for "1". 12 copies text, and empty text gives no bytes. 8 is a 32-bit integer
    // and 13 a float. 10 gives eight zero bytes for text that is not a number.
    const Case cases[] = {
        { "1", "20 20 20 20", "20 20 20 20" },
        { "1", "", "00" },
        { "1", "01  02", "01 00 02" },
        { "1", "05 ", "05 00" },
        { "2", "300", "2c" },
        { "3", "4660", "34 12" },
        { "11", "1", "01" },
        { "11", "2", "00" },
        { "11", "TRUE", "00" },
        { "12", "", "" },
        { "12", "abc", "61 62 63" },
        { "8", "-2", "fe ff ff ff" },
        { "13", "1.0", "00 00 80 3f" },
        { "10", "x", "00 00 00 00 00 00 00 00" },
    };
    for (const auto& c : cases)
    {
        auto protocol = generictest::loadDefinition ("", juce::String ("<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"") + c.type
                                                             + "\" DEFAULT=\"" + c.value + "\"/>");
        // Each case uses a fresh ID, which must end with exactly one key attribute of the declared
        // type.
        XDSPGenericParameterID id;
        protocol->protocolDescription.XinitializeParameterIDData (&id);
        ASSERT_EQ (id.keyAttributes.count, 1u) << c.type << " " << c.value;
        EXPECT_EQ (id.keyAttributes.types[0], juce::String (c.type).getIntValue());
        EXPECT_EQ (XUtility::XformatHexStringData (id.keyAttributes.XgetAttributeData (0), id.keyAttributes.lengths[0]),
                   juce::String (c.bytes)) << c.type << " " << c.value;
    }

    // Kinds that make no attribute leave no gap; device attributes come after the keys.
    auto protocol = generictest::loadDefinition ("", "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"7\"/>"
                                                     "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"0\" DEFAULT=\"7\"/>"
                                                     "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"8\" DEFAULT=\"7\"/>"
                                                     "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"14\" DEFAULT=\"7\"/>"
                                                     "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"dev\"/>");
    // The ID starts with stale key and device attributes and is initialized twice. Both passes
    // must give the same result, so initialization replaces what was there instead of appending.
    // Types 0 and 14 give no attribute, so types 2 and 8 become key attributes 0 and 1.
    XDSPGenericParameterID id;
    id.XaddKeyAttr ("old", 3);
    id.XaddDeviceAttr ("old", 3);
    for (int pass = 0; pass < 2; ++pass)
    {
        protocol->protocolDescription.XinitializeParameterIDData (&id);
        ASSERT_EQ (id.keyAttributes.count, 2u);
        EXPECT_EQ (id.keyAttributes.types[0], (int) GENERIC_ATTR_UINT8);
        EXPECT_EQ (id.keyAttributes.types[1], (int) GENERIC_ATTR_INT32);
        ASSERT_EQ (id.deviceAttributes.count, 1u);
        EXPECT_EQ (id.deviceAttributes.XgetValueText (0), "dev");
    }
    // A protocol with no parameter ID elements gives no device attributes. Initializing the
    // earlier ID again clears its key attributes to none.
    XDeviceGenericParameterID device;
    auto none = generictest::loadDefinition ("");
    none->protocolDescription.XinitializeDeviceParameterIDData (&device);
    EXPECT_EQ (device.deviceAttributes.count, 0u);
    none->protocolDescription.XinitializeParameterIDData (nullptr);
    none->protocolDescription.XinitializeParameterIDData (&id);
    EXPECT_EQ (id.keyAttributes.count, 0u);
}

} // namespace xgenericmessagedescriptiontest
