/*
 * Exercises the generic parameter address: its key and device attribute lists, its XML element
 * form, the keys derived from its key bytes, copying, and value conversions. Each list is a packed
 * byte buffer described by parallel positions, lengths and types arrays plus used, count and
 * capacity, and the tests check those fields directly after each call. bothLists lets one step
 * table drive both lists through their owners' add and replace calls. counting builds distinct
 * byte patterns, attributeBytes reads one attribute back, and writeElement captures the element
 * text that XupdateDSPParamXML produces.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "definitions/XGenericValueTable.h"

namespace xdspgenericparameteridtest
{

using idstest::bytes;
using idstest::hex;

namespace
{
    // One attribute list with the operations of its owner (key list or device list).
    struct ListAccess
    {
        const char* name;
        // Returns the live list by reference, so checks made after a call see the owner's current
        // state.
        std::function<XGenericAttributeList&()> list;
        std::function<void (const juce::MemoryBlock&)> add;
        std::function<bool (juce::uint32, const juce::MemoryBlock&)> replaceBytes;
        std::function<bool (juce::uint32, const juce::String&)> replaceText;
    };

    // The lambdas capture both owners by reference, so the returned entries are valid only while
    // the two owner objects live; the key list comes first, then the device list.
    std::vector<ListAccess> bothLists (XDSPGenericParameterID& keyOwner, XDeviceGenericParameterID& deviceOwner)
    {
        return {
            { "key",
              [&]() -> XGenericAttributeList& { return keyOwner.keyAttributes; },
              [&] (const juce::MemoryBlock& b) { keyOwner.XaddKeyAttr (b.getData(), (juce::uint32) b.getSize()); },
              [&] (juce::uint32 i, const juce::MemoryBlock& b) { return keyOwner.XreplaceKeyAttr (i, b.getData(), (juce::uint32) b.getSize()); },
              [&] (juce::uint32 i, const juce::String& t) { return keyOwner.XreplaceKeyAttr (i, t); } },
            { "device",
              [&]() -> XGenericAttributeList& { return deviceOwner.deviceAttributes; },
              [&] (const juce::MemoryBlock& b) { deviceOwner.XaddDeviceAttr (b.getData(), (juce::uint32) b.getSize()); },
              [&] (juce::uint32 i, const juce::MemoryBlock& b) { return deviceOwner.XreplaceDeviceAttr (i, b.getData(), (juce::uint32) b.getSize()); },
              [&] (juce::uint32 i, const juce::String& t) { return deviceOwner.XreplaceDeviceAttr (i, t); } },
        };
    }

    juce::MemoryBlock counting (int count, int first)
    {
        juce::MemoryBlock block;
        for (int i = 0; i < count; ++i)
        {
            // Each byte is first plus its index cast to uint8, so values wrap past 255: counting
            // (400, 50) runs 50 to 255 and then starts again at 0.
            const auto b = (juce::uint8) (first + i);
            block.append (&b, 1);
        }
        return block;
    }

    juce::MemoryBlock attributeBytes (const XGenericAttributeList& list, juce::uint32 index)
    {
        // An empty attribute has no data pointer, as TextAttributes shows, and maps to an empty
        // block so it compares equal to an empty expectation.
        const auto* data = list.XgetAttributeData (index);
        // Copies lengths[index] bytes from the attribute's start, so the result does not depend on
        // later moves inside the buffer.
        return data == nullptr ? juce::MemoryBlock() : juce::MemoryBlock (data, list.lengths[(int) index]);
    }

    std::vector<juce::uint32> toVector (const juce::Array<juce::uint32>& a)
    {
        return std::vector<juce::uint32> (a.begin(), a.end());
    }

    // Writes only the element body and returns the file text; a false return from
    // XupdateDSPParamXML fails the current test, but the text is still returned.
    juce::String writeElement (XDSPParameterID& id, const juce::String& fileName)
    {
        const auto file = idstest::tempFile (fileName);
        EXPECT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s) { return id.XupdateDSPParamXML (s); }));
        return file.loadFileAsString();
    }

    // Reference hex text that the key tests pass to idstest::hash32 and hash64 to get the expected
    // paramKey and proxyKey for the key bytes "abc".
    const juce::String md5OfAbc ("900150983cd24fb0d6963f7d28e17f72");
}

//==============================================================================
TEST (XDSPGenericParameterID, AppendReplaceShift)
{
    // Each step on a list: operation, index, bytes, result, then positions, lengths, used,
    // capacity and the used bytes.
    enum Op { Add, Replace, ReplaceText };
    struct Step { Op op; juce::uint32 index; const char* data; bool ok;
                  std::vector<juce::uint32> positions, lengths; juce::uint32 used, capacity; const char* content; };
    // Step 3 shrinks attribute 0 from 3 bytes to 1, so attribute 1 moves from position 3 to 1 and
    // used drops from 8 to 6; step 4 grows it to 4 and moves attribute 1 to 4. An empty
    // replacement keeps the attribute with length 0, so count stays 2. Step 7 fails because index
    // 2 equals the count, and step 8 fails because text cannot replace a binary attribute; neither
    // step changes the list. Used never passes 128, so capacity stays there.
    const Step steps[] = {
        { Add,         0, "01 02 03",       true,  { 0 },    { 3 },    3, 128, "01 02 03" },
        { Add,         0, "0A 0B 0C 0D 0E", true,  { 0, 3 }, { 3, 5 }, 8, 128, "01 02 03 0A 0B 0C 0D 0E" },
        { Replace,     0, "FF",             true,  { 0, 1 }, { 1, 5 }, 6, 128, "FF 0A 0B 0C 0D 0E" },
        { Replace,     0, "11 22 33 44",    true,  { 0, 4 }, { 4, 5 }, 9, 128, "11 22 33 44 0A 0B 0C 0D 0E" },
        { Replace,     1, "55 66",          true,  { 0, 4 }, { 4, 2 }, 6, 128, "11 22 33 44 55 66" },
        { Replace,     1, "",               true,  { 0, 4 }, { 4, 0 }, 4, 128, "11 22 33 44" },
        { Replace,     2, "77",             false, { 0, 4 }, { 4, 0 }, 4, 128, "11 22 33 44" },
        { ReplaceText, 0, "x",              false, { 0, 4 }, { 4, 0 }, 4, 128, "11 22 33 44" },
        { Replace,     1, "77 88",          true,  { 0, 4 }, { 4, 2 }, 6, 128, "11 22 33 44 77 88" },
    };

    // Each list belongs to a different owner, so the device run starts empty even though the key
    // run has filled the key list.
    XDSPGenericParameterID keyOwner;
    XDeviceGenericParameterID deviceOwner;
    for (auto& access : bothLists (keyOwner, deviceOwner))
    {
        int stepNumber = 0;
        for (const auto& s : steps)
        {
            ++stepNumber;
            // Add returns nothing, so add steps are expected to succeed.
            bool ok = true;
            if (s.op == Add)
                access.add (bytes (s.data));
            else if (s.op == Replace)
                ok = access.replaceBytes (s.index, bytes (s.data));
            else
                ok = access.replaceText (s.index, s.data);
            const auto& list = access.list();
            EXPECT_EQ (ok, s.ok) << access.name << " step " << stepNumber;
            EXPECT_EQ (toVector (list.positions), s.positions) << access.name << " step " << stepNumber;
            EXPECT_EQ (toVector (list.lengths), s.lengths) << access.name << " step " << stepNumber;
            EXPECT_EQ (list.used, s.used) << access.name << " step " << stepNumber;
            EXPECT_EQ (list.capacity, s.capacity) << access.name << " step " << stepNumber;
            // count must always equal the number of entries in lengths.
            EXPECT_EQ (list.count, (juce::uint32) s.lengths.size());
            // Only the first used bytes are compared; bytes between used and capacity are not
            // checked.
            EXPECT_EQ (hex (juce::MemoryBlock (list.buffer.get(), list.used)), juce::String (s.content))
                << access.name << " step " << stepNumber;
        }
        // Attributes added from raw bytes are typed binary.
        EXPECT_EQ (access.list().types[0], GENERIC_ATTR_BINARY);
    }
}

TEST (XDSPGenericParameterID, ListsGrowUntilTheDataFits)
{
    XDSPGenericParameterID keyOwner;
    XDeviceGenericParameterID deviceOwner;
    for (auto& access : bothLists (keyOwner, deviceOwner))
    {
        auto& list = access.list();
        // Each block has a different byte pattern, so an attribute copied to the wrong place shows
        // up in the content checks.
        const auto a = counting (100, 0), b = counting (100, 100), c = counting (300, 7), d = counting (400, 50);

        access.add (a);                                  // 100 of 128
        access.add (b);                                  // one step: 256
        EXPECT_EQ (list.capacity, 256u) << access.name;
        access.add (c);                                  // 500 > 56 free + 128: grows until it fits
        // Capacity grows in 128-byte steps: 384 is still short of 500, so the list grows again to
        // 512.
        EXPECT_EQ (list.capacity, 512u) << access.name;
        EXPECT_EQ (list.used, 500u);
        EXPECT_EQ (toVector (list.positions), (std::vector<juce::uint32> { 0, 100, 200 }));

        EXPECT_TRUE (access.replaceBytes (0, d));        // 100 -> 400 bytes: 800 used
        // From 512, three 128-byte steps give 640, 768 and 896, the first capacity at or above
        // 800; the later attributes' positions shift by the 300 extra bytes.
        EXPECT_EQ (list.capacity, 896u) << access.name;
        EXPECT_EQ (list.used, 800u);
        EXPECT_EQ (toVector (list.positions), (std::vector<juce::uint32> { 0, 400, 500 }));
        // The three attributes keep their bytes after the shift.
        EXPECT_EQ (attributeBytes (list, 0), d);
        EXPECT_EQ (attributeBytes (list, 1), b);
        EXPECT_EQ (attributeBytes (list, 2), c);

        EXPECT_TRUE (access.replaceBytes (2, counting (10, 1)));   // the last one shorter
        EXPECT_EQ (list.used, 510u);
        // Shrinking an attribute never lowers the capacity.
        EXPECT_EQ (list.capacity, 896u);
        EXPECT_EQ (attributeBytes (list, 1), b);
    }

    // The last attribute grows when the buffer is exactly full.
    XDSPGenericParameterID full;
    // 100 + 28 bytes fill the initial 128-byte capacity exactly.
    full.XaddKeyAttr (counting (100, 0).getData(), 100);
    full.XaddKeyAttr (counting (28, 0).getData(), 28);
    EXPECT_EQ (full.keyAttributes.used, 128u);
    EXPECT_EQ (full.keyAttributes.capacity, 128u);
    // Growing the last attribute from 28 to 40 bytes needs 140, one step past 128 to 256, and
    // attribute 0 is left as it was.
    EXPECT_TRUE (full.XreplaceKeyAttr (1, counting (40, 9).getData(), 40));
    EXPECT_EQ (full.keyAttributes.capacity, 256u);
    EXPECT_EQ (full.keyAttributes.used, 140u);
    EXPECT_EQ (attributeBytes (full.keyAttributes, 0), counting (100, 0));
    EXPECT_EQ (attributeBytes (full.keyAttributes, 1), counting (40, 9));

    // An absurd size is refused without touching the list.
    EXPECT_FALSE (full.xcheckKeyBufferSize (0xFFFFFFF0u));
    EXPECT_EQ (full.keyAttributes.capacity, 256u);
}

TEST (XDSPGenericParameterID, TextAttributes)
{
    XDSPGenericParameterID id;
    // XappendFromText stores the text as bytes under the given type.
    id.keyAttributes.XappendFromText (GENERIC_ATTR_STRING, "ab");
    id.XaddKeyAttr ("\x01", 1);
    // A byte replacement is refused on a string-typed attribute and leaves it unchanged.
    EXPECT_FALSE (id.XreplaceKeyAttr (0, "zz", 2));                  // bytes into a text attribute
    // Text is stored as UTF-8, so U+00E9 becomes the two bytes C3 A9 and attribute 0 keeps length
    // 2, with the binary 01 byte right after it.
    EXPECT_TRUE (id.XreplaceKeyAttr (0, juce::String::charToString ((juce::juce_wchar) 0xE9)));
    EXPECT_EQ (toVector (id.keyAttributes.lengths), (std::vector<juce::uint32> { 2, 1 }));
    EXPECT_EQ (hex (juce::MemoryBlock (id.keyAttributes.buffer.get(), id.keyAttributes.used)), "C3 A9 01");

    XDeviceGenericParameterID device;
    device.deviceAttributes.XappendFromText (GENERIC_ATTR_STRING, "");
    // An empty text attribute yields a null data pointer.
    EXPECT_EQ (device.deviceAttributes.XgetAttributeData (0), nullptr);
    // Text can still replace an empty string attribute, and XgetValueText reads the new text back.
    EXPECT_TRUE (device.XreplaceDeviceAttr (0, juce::String ("dev")));
    EXPECT_EQ (device.deviceAttributes.XgetValueText (0), "dev");
    EXPECT_EQ (XDeviceGenericParameterID::C_paramTypeName.size(), 14);
    EXPECT_EQ (XDeviceGenericParameterID::C_paramTypeName[3], "Unsigend 16 bit Integer");
}

//==============================================================================
TEST (XDSPGenericParameterID, FreshElement)
{
    XDSPGenericParameterID id;
    const auto text = writeElement (id, "gen_fresh.xml");
    // A default address writes an empty IP attribute and no child elements.
    EXPECT_EQ (text, "\n<GENERIC_CONTROL IP=\"\">\n</GENERIC_CONTROL>");

    XDSPGenericParameterID back;
    // These preset values differ from the defaults, which shows that loading resets fields absent
    // from the element: dspMax returns to 1, periodicRead returns to 1, and the existing key
    // attribute is cleared.
    back.dspMax = 9;
    back.periodicRead = 0;
    back.XaddKeyAttr ("\x01", 1);
    EXPECT_TRUE (back.XloadDSPParamXML (idstest::parse (text.trim()).get()));
    EXPECT_EQ (back.dspMax, 1);
    EXPECT_EQ (back.periodicRead, 1);
    EXPECT_EQ (back.keyAttributes.count, 0u);
    EXPECT_EQ (back.keyAttributes.used, 0u);
    // Writing the reloaded address reproduces the same text exactly.
    EXPECT_EQ (writeElement (back, "gen_fresh2.xml"), text);
}

TEST (XDSPGenericParameterID, ElementRoundTrip)
{
    // KEY_ATTR children as read and as written back.
    struct Attr { const char* tIn; const char* vIn; const char* tOut; const char* vOut; const char* storedBytes; };
    // Type 1 reads hex bytes split on single whitespace characters, so the double space in "01
    // ab" and the trailing newline each give an extra 00 byte, and "1ff" keeps its low byte ff.
    // Type 2 stores one byte, so 300 wraps to 44 (0x2C). Type 11 accepts only uppercase TRUE, so
    // "true" is written back as FALSE. A missing T gives type 0 and the unknown type 20 stores
    // nothing, and both are written with an empty V. A null storedBytes skips the byte check.
    const Attr keys[] = {
        { "1", "01 AB 00", "1", "01 ab 00", "01 AB 00" },
        { "1", "01  ab", "1", "01 00 ab", "01 00 AB" },
        { "1", "1ff\tx7\n", "1", "ff 07 00", "FF 07 00" },
        { "1", "", "1", "", "" },
        { "2", "300", "2", "44", "2C" },
        { "3", "65535", "3", "65535", nullptr },
        { "4", "4294967295", "4", "4294967295", "FF FF FF FF" },
        { "5", "18446744073709551615", "5", "18446744073709551615", "FF FF FF FF FF FF FF FF" },
        { "6", "-128", "6", "-128", "80" },
        { "7", "-32768", "7", "-32768", nullptr },
        { "8", "-2147483648", "8", "-2147483648", nullptr },
        { "9", "-9223372036854775808", "9", "-9223372036854775808", nullptr },
        { "10", "0.1", "10", "0.1", nullptr },
        { "11", "TRUE", "11", "TRUE", "01" },
        { "11", "true", "11", "FALSE", "00" },
        { "12", "a&amp;b &quot;c&quot; &lt;d&gt; &apos;", "12", "a&amp;b &quot;c&quot; &lt;d&gt; &apos;", nullptr },
        { "13", "1.5", "13", "1.5", nullptr },
        { nullptr, "x", "0", "", "" },
        { "20", "abc", "20", "", "" },
    };
    struct DevAttr { const char* t; const char* v; };
    // Device attributes are written back exactly as they were read.
    const DevAttr devices[] = { { "1", "c0 a8" }, { "12", "dev&amp;1" }, { "4", "7" } };

    // PROTOCOL 4294967295 is read into a signed field as -1 and PERIODIC_READ FALSE as 0; the
    // entity references in DSP_UNIT are unescaped on load and escaped again on write.
    juce::String input ("<GENERIC_CONTROL IP=\"192.168.1.10\" PERIODIC_READ=\"FALSE\" DEVICE_PERM_ID=\"7\""
                        " PROTOCOL=\"4294967295\" WRITE_MSG_ID=\"2\" WRITE_REPLY_ID=\"3\" READ_MSG_ID=\"4\" READ_REPLY_ID=\"5\""
                        " DSP_MAX=\"100\" DSP_MIN=\"-100\" DSP_DECIMAL=\"1\" DSP_UNIT=\"&lt;dB&gt; &amp; &quot;\" DESC_NAME=\"Level &amp; x\">");
    juce::String expected ("\n<GENERIC_CONTROL IP=\"192.168.1.10\" PERIODIC_READ=\"FALSE\" DEVICE_PERM_ID=\"7\""
                           " PROTOCOL=\"4294967295\" WRITE_MSG_ID=\"2\" WRITE_REPLY_ID=\"3\" READ_MSG_ID=\"4\" READ_REPLY_ID=\"5\""
                           " DSP_MAX=\"100\" DSP_MIN=\"-100\" DSP_DECIMAL=\"1\" DSP_UNIT=\"&lt;dB&gt; &amp; &quot;\" DESC_NAME=\"Level &amp; x\">");
    for (const auto& k : keys)
    {
        input << "<KEY_ATTR" << (k.tIn != nullptr ? juce::String (" T=\"") + k.tIn + "\"" : juce::String()) << " V=\"" << k.vIn << "\"/>";
        // The writer's exact spacing, including the blank between > and the end tag, is part of
        // the expected text.
        expected << "\n<KEY_ATTR T=\"" << k.tOut << "\" V=\"" << k.vOut << "\" > </KEY_ATTR>";
    }
    // Child tags are matched without regard to case, so the lowercase key_attr is loaded and then
    // written as KEY_ATTR, while the unknown OTHER element is skipped.
    input << "<key_attr T=\"2\" V=\"9\"/><OTHER T=\"2\" V=\"1\"/>";
    expected << "\n<KEY_ATTR T=\"2\" V=\"9\" > </KEY_ATTR>";
    for (const auto& d : devices)
    {
        input << "<dev_attr T=\"" << d.t << "\" V=\"" << d.v << "\"/>";
        // Device children are written with two spaces before T.
        expected << "\n<DEV_ATTR  T=\"" << d.t << "\" V=\"" << d.v << "\"> </DEV_ATTR>";
    }
    input << "</GENERIC_CONTROL>";
    expected << "\n</GENERIC_CONTROL>";

    XDSPGenericParameterID id;
    ASSERT_TRUE (id.XloadDSPParamXML (idstest::parse (input).get()));
    EXPECT_EQ (id.protocolID, -1);
    EXPECT_EQ (id.deviceProjectPermID, 7);
    EXPECT_EQ (id.periodicRead, 0);
    EXPECT_EQ (id.dspUnit, "<dB> & \"");
    // One more than the table, for the lowercase key_attr.
    EXPECT_EQ (id.keyAttributes.count, (juce::uint32) std::size (keys) + 1);
    for (juce::uint32 i = 0; i < (juce::uint32) std::size (keys); ++i)
    {
        // A missing T yields type 0.
        EXPECT_EQ (id.keyAttributes.types[(int) i], keys[i].tIn != nullptr ? juce::String (keys[i].tIn).getIntValue() : 0);
        if (keys[i].storedBytes != nullptr)
        {
            EXPECT_EQ (hex (attributeBytes (id.keyAttributes, i)), juce::String (keys[i].storedBytes)) << keys[i].vIn;
        }
    }
    EXPECT_EQ (id.deviceAttributes.count, 3u);

    const auto first = writeElement (id, "gen_first.xml");
    EXPECT_EQ (first, expected);

    const auto file = idstest::tempFile ("gen_doc.xml");
    // The second pass goes through a full document: it is written under a header, checked by
    // xmllint, parsed back and written again, and the result must match the first text.
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDSPParamXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    auto element = idstest::readElement (file, "GENERIC_CONTROL");
    ASSERT_NE (element, nullptr);
    XDSPGenericParameterID back;
    EXPECT_TRUE (back.XloadDSPParamXML (element.get()));
    EXPECT_EQ (writeElement (back, "gen_second.xml"), first);

    // Texts that need escaping in the IP and in a long key text that grows the buffer.
    XDSPGenericParameterID odd;
    odd.ipAddress = "1&\"2";
    // 300 characters need 384 bytes of capacity, which is three 128-byte steps.
    odd.keyAttributes.XappendFromText (GENERIC_ATTR_STRING, juce::String::repeatedString ("<&>", 100));
    EXPECT_EQ (odd.keyAttributes.capacity, 384u);
    const auto oddFile = idstest::tempFile ("gen_odd.xml");
    ASSERT_TRUE (idstest::writeUnderHeader (oddFile, [&] (juce::FileOutputStream* s) { return odd.XupdateDSPParamXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (oddFile));
    XDSPGenericParameterID oddBack;
    oddBack.XloadDSPParamXML (idstest::readElement (oddFile, "GENERIC_CONTROL").get());
    EXPECT_EQ (oddBack.ipAddress, odd.ipAddress);
    // The special characters in the IP and in the long key text come back unchanged after escaping
    // and reloading.
    EXPECT_EQ (oddBack.keyAttributes.XgetValueText (0), odd.keyAttributes.XgetValueText (0));

    // A failing stream stops the element with false.
    EXPECT_FALSE (id.XupdateDSPParamXML (nullptr));
    EXPECT_FALSE (id.XupdateDeviceParamXML (nullptr));
    XDeviceGenericParameterID empty;
    // With no device attributes the device writer has nothing to write and returns true even
    // without a stream.
    EXPECT_TRUE (empty.XupdateDeviceParamXML (nullptr));     // nothing to write
}

//==============================================================================
TEST (XDSPGenericParameterID, KeysAndDevices)
{
    XDSPGenericParameterID a, b;
    a.XaddKeyAttr ("abc", 3);
    b.XaddKeyAttr ("abc", 3);
    a.ipAddress = "192.168.1.10";
    b.ipAddress = "not an address";
    // b has a different IP and a device attribute, but the same key bytes as a.
    b.deviceAttributes.XappendFromText (GENERIC_ATTR_UINT32, "5");      // device attributes take no part

    EXPECT_EQ (a.XgenerateParamKey(), idstest::hash32 (md5OfAbc));
    EXPECT_EQ (a.XgenerateProxyKey(), idstest::hash64 (md5OfAbc));
    EXPECT_EQ (a.devicePhysicalID, 0x0F000000C0A8010Aull);
    // b has not generated its keys yet, so the identity check fails until it does.
    EXPECT_FALSE (a.XisTheSame (&b));
    // b gets the same keys even though its IP and device attributes differ, so those take no part
    // in the keys.
    EXPECT_EQ (b.XgenerateProxyKey(), a.proxyKey);
    EXPECT_EQ (b.XgenerateParamKey(), a.paramKey);
    // An IP text that does not parse leaves only the 0x0F top byte.
    EXPECT_EQ (b.XgetDevicePhysicalID(), 0x0F00000000000000ull);
    EXPECT_TRUE (a.XisTheSame (&b));
    // The two IPs differ, so the two are not the same device.
    EXPECT_FALSE (a.XisTheSameDevice (&b));

    // Caches stay until regenerated; replacing a key attribute does not remake them.
    a.XreplaceKeyAttr (0, "abd", 3);
    EXPECT_EQ (a.XgenerateParamKey(), idstest::hash32 (md5OfAbc));
    // Regenerating hashes the new bytes "abd" and gives a different key.
    EXPECT_NE (a.XregenerateParamKey(), idstest::hash32 (md5OfAbc));
    EXPECT_NE (a.XregenerateProxyKey(), b.proxyKey);

    // Setting the physical ID sets the IP text; the stored ID follows on regeneration.
    XDSPGenericParameterID c;
    c.XsetDevicePhysicalID (0x0F000000C0A8010Aull);
    EXPECT_EQ (c.ipAddress, "192.168.1.10");
    EXPECT_EQ (c.devicePhysicalID, 0x0F00000000000000ull);
    c.XregenerateProxyKey();
    EXPECT_EQ (c.devicePhysicalID, 0x0F000000C0A8010Aull);
    c.XsetDeviceProjectPermID (12);
    EXPECT_EQ (c.XgetDeviceProjectPermID(), 12);

    XDSPGenericParameterID sameIp;
    sameIp.ipAddress = "192.168.1.10";
    // Matching IP text makes the two the same device, although sameIp never generated its keys.
    EXPECT_TRUE (sameIp.XisTheSameDevice (&c));
    XDSPVelmarParameterID own;
    // An address of another kind matches neither on device nor on identity.
    EXPECT_FALSE (sameIp.XisTheSameDevice (&own));
    EXPECT_FALSE (sameIp.XisTheSame (&own));

    // Similar parameter kinds: protocol, messages and DSP limits.
    XDSPGenericParameterID p, q;
    p.protocolID = q.protocolID = 3;
    p.readMsgID = q.readMsgID = 4;
    p.ipAddress = "1.1.1.1";
    // The IPs differ, but protocol and message IDs match, so the two are still similar.
    EXPECT_TRUE (p.XisSimilarModuleParamType (&q));
    q.numOfDecimal = 1;
    // A different number of decimals is enough to break similarity.
    EXPECT_FALSE (p.XisSimilarModuleParamType (&q));
    EXPECT_FALSE (p.XisSimilarModuleParamType (&own));
}

TEST (XDSPGenericParameterID, Copy)
{
    XGenericValueTable table;
    XDSPGenericParameterID source;
    source.descriptionName = "d";
    source.ipAddress = "10.0.0.1";
    source.periodicRead = 0;
    source.deviceProjectPermID = 3;
    source.protocolID = 9;
    source.writeMsgID = 1;
    source.readReplyMsgID = 4;
    source.dspMax = 50;
    source.dspUnit = "Hz";
    // The value table is held by pointer, and the copy points to the same table.
    source.valueTable = &table;
    // 300 bytes push capacity to 384, and the copy must reproduce that capacity.
    source.XaddKeyAttr (counting (300, 0).getData(), 300);
    source.XaddKeyAttr ("xy", 2);
    source.XaddDeviceAttr ("\x05", 1);
    source.XregenerateProxyKey();
    source.XregenerateParamKey();

    XDSPGenericParameterID copy;
    copy.XcopyFromIDObject (&source);
    EXPECT_EQ (copy.valueTable, &table);
    EXPECT_EQ (copy.paramKey, source.paramKey);
    EXPECT_EQ (copy.devicePhysicalID, source.devicePhysicalID);
    // The copy's proxyKey is all bits set until it is regenerated, after which it matches the
    // source's.
    EXPECT_EQ (copy.proxyKey, ~(juce::uint64) 0);           // not copied
    EXPECT_EQ (copy.keyAttributes.capacity, source.keyAttributes.capacity);
    EXPECT_EQ (toVector (copy.keyAttributes.positions), (std::vector<juce::uint32> { 0, 300 }));
    EXPECT_EQ (attributeBytes (copy.keyAttributes, 1), juce::MemoryBlock ("xy", 2));
    EXPECT_EQ (writeElement (copy, "gen_copy.xml"), writeElement (source, "gen_source.xml"));
    EXPECT_EQ (copy.XregenerateProxyKey(), source.proxyKey);

    // The copy owns its bytes.
    source.XreplaceKeyAttr (1, "zz", 2);
    EXPECT_EQ (attributeBytes (copy.keyAttributes, 1), juce::MemoryBlock ("xy", 2));

    XDeviceGenericParameterID device;
    device.XcopyFromDeviceIDObject (&source);
    EXPECT_EQ (attributeBytes (device.deviceAttributes, 0), juce::MemoryBlock ("\x05", 1));
    // A null source leaves the device list as it is.
    device.XcopyFromDeviceIDObject (nullptr);
    EXPECT_EQ (device.deviceAttributes.count, 1u);

    // From another kind of address only the description name comes.
    XDSPVelmarParameterID own;
    own.descriptionName = "own";
    copy.XcopyFromIDObject (&own);
    EXPECT_EQ (copy.descriptionName, "own");
    EXPECT_EQ (copy.ipAddress, "10.0.0.1");
    EXPECT_EQ (copy.keyAttributes.count, 2u);
    // Copying from itself or from null leaves the key list intact.
    copy.XcopyFromIDObject (&copy);
    copy.XcopyFromIDObject (nullptr);
    EXPECT_EQ (copy.keyAttributes.count, 2u);
}

//==============================================================================
TEST (XDSPGenericParameterID, ConversionsWithAValueTable)
{
    XGenericValueTable table;
    auto element = idstest::parse ("<VALUE_TABLE TABLE_ID=\"1\" NUM_DECIMAL=\"1\">"
                                   "<ENTRY DSP=\"10\" UI=\"3\" DS=\"0.5\"/><ENTRY DSP=\"20\" UI=\"4\" DS=\"Loud\"/>"
                                   "<ENTRY DSP=\"30\" UI=\"5\"/></VALUE_TABLE>");
    // Three entries map DSP values to UI values; the third has no display text.
    table.XloadXML (element.get());

    XDSPGenericParameterID id;
    id.valueTable = &table;
    id.numOfDecimal = 2;
    struct ToRaw { double x; int raw; };
    // 0.5 matches the entry shown as 0.5 and gives UI 3; 7.26 matches no entry and gives 726,
    // which is the value scaled by numOfDecimal 2.
    const ToRaw toRaw[] = { { 0.5, 3 }, { 0.54, 3 }, { 5.0, 5 }, { 0.0, 4 }, { 7.26, 726 } };
    for (const auto& c : toRaw)
        EXPECT_EQ (id.XconvertUIDoubleToUIRaw (c.x), c.raw) << c.x;

    // A raw UI value shows its entry's display text, the entry without display text shows its UI
    // number, and a value with no entry gives an empty string.
    EXPECT_EQ (id.XconvertUIRawToUIString (3), "0.5");
    EXPECT_EQ (id.XconvertUIRawToUIString (5), "5");
    EXPECT_EQ (id.XconvertUIRawToUIString (9), "");
    // DSP value 20 finds the entry shown as Loud; 99 finds no entry and gives an empty string.
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, 20), "Loud");
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, 99), "");
}

TEST (XDSPGenericParameterID, ConversionsWithoutAValueTable)
{
    struct ToRaw { int decimals; double x; int raw; };
    // With 0 decimals, halves round toward positive infinity: 1.5 gives 2, -1.5 gives -1, 2.5
    // gives 3 and -2.5 gives -2. With 2 decimals, 1.25 × 100 gives 125. With 5 decimals, 1.5 gives
    // the same 2 as with 0, and 1e12 is clamped to the int maximum.
    const ToRaw toRaw[] = {
        { 0, 1.5, 2 }, { 0, -1.5, -1 }, { 0, 2.5, 3 }, { 0, -2.5, -2 }, { 2, 1.25, 125 }, { 4, 1.00005, 10001 },
        { 5, 1.5, 2 }, { 0, 1e12, std::numeric_limits<int>::max() },
    };
    for (const auto& c : toRaw)
    {
        XDSPGenericParameterID id;
        id.numOfDecimal = c.decimals;
        EXPECT_EQ (id.XconvertUIDoubleToUIRaw (c.x), c.raw) << c.x;
    }

    struct ToText { int decimals, raw; const char* text; };
    // 1234 with 2 decimals reads 12.34, and -5 with 1 decimal reads -0.5.
    const ToText toText[] = { { 2, 1234, "12.34" }, { 1, -5, "-0.5" }, { 4, 1234, "1234" }, { 0, -12, "-12" } };
    for (const auto& c : toText)
    {
        XDSPGenericParameterID id;
        id.numOfDecimal = c.decimals;
        EXPECT_EQ (id.XconvertUIRawToUIString (c.raw), juce::String (c.text));
    }

    struct Scale { int dspMin, dspMax, uiMax, uiMin, value; const char* text; };
    // Traces: (55 − 0) × (10 − 0) / (100 − 0) is 5 in integer division, plus uiMin 0 gives 5; (−55
    // + 100) × 20 / 200 is 4, plus −10 gives −6.
    const Scale scales[] = {
        { 0, 100, 10, 0, 55, "5" },
        { -100, 100, 10, -10, -55, "-6" },
        { 5, 5, 10, -10, 5, "-10" },            // empty device range: the display minimum, no division
        { 0, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 1, "-2147483649" },
    };
    for (const auto& c : scales)
    {
        XDSPGenericParameterID id;
        id.dspMin = c.dspMin;
        id.dspMax = c.dspMax;
        EXPECT_EQ (id.XconvertDSPRawToUIString (c.uiMax, c.uiMin, c.value), juce::String (c.text));
    }
}

} // namespace xdspgenericparameteridtest
