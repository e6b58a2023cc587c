/*
 * Tests XDeviceID's XML element writing and reading, covering escaping, unsigned 64-bit IDs, and
 * the MAC and IPv4 parsing rules. It also checks that the derived broadcast address matches
 * Python's ipaddress module. The sameness and copy tests show which fields each operation
 * considers. Every load goes through XloadDeviceIDXML on a parsed element, so reading rules are
 * checked on exactly the path the element writer's output takes.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XDeviceID.h"

namespace xdeviceidtest
{

namespace
{
    juce::String ipOf (const juce::uint8* b)
    {
        return juce::String (b[0]) + "." + juce::String (b[1]) + "." + juce::String (b[2]) + "." + juce::String (b[3]);
    }

    // The caller must pass no more values than the target array holds; the values are written in
    // order from index 0.
    void setBytes (juce::uint8* target, std::initializer_list<int> values)
    {
        int i = 0;
        for (auto v : values)
            target[i++] = (juce::uint8) v;
    }

    // Loading into a fresh id means any field the XML omits shows the loader's own default rather
    // than a leftover value.
    std::unique_ptr<XDeviceID> loadFrom (const juce::String& xml)
    {
        auto element = idstest::parse (xml);
        auto id = std::make_unique<XDeviceID>();
        EXPECT_NE (element, nullptr);
        EXPECT_TRUE (id->XloadDeviceIDXML (element.get()));
        return id;
    }
}

TEST (XDeviceID, FreshIdentityWritesDefaultsAndReadsBack)
{
    XDeviceID fresh;
    EXPECT_EQ (fresh.broadcastText, "255.255.255.255");
    EXPECT_EQ (fresh.dhcp, 1);

    const auto file = idstest::tempFile ("fresh.xml");
    ASSERT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s) { return fresh.XupdateDeviceIDXML (s); }));
    // A fresh id writes no preset hash attributes. The MAC is written as dash-separated uppercase
    // hex.
    EXPECT_EQ (file.loadFileAsString(),
               "\n<DEVICE ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
               " SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\">\n</DEVICE>");

    auto back = loadFrom (file.loadFileAsString());
    EXPECT_TRUE (back->XisTheSameID (&fresh));
    EXPECT_EQ (back->broadcastText, "255.255.255.255");
    EXPECT_EQ (back->presetHashes.size(), 0);
}

TEST (XDeviceID, FullIdentityPassesXmllintAndReadsBackEqual)
{
    XDeviceID id;
    id.deviceID = 0xFEDCBA9876543210ull;   // above 2^63
    id.name = "Hall \"A\" & <B> 'C'";
    id.modelName = "M&M";
    id.version = "1.2<3>";
    setBytes (id.mac, { 0x00, 0x1C, 0x2D, 0x3E, 0x4F, 0x5A });
    setBytes (id.ip, { 192, 168, 1, 10 });
    setBytes (id.gateway, { 192, 168, 1, 1 });
    id.XsetDeviceSubnetMask (255, 255, 255, 0);
    id.dhcp = 0;
    // Indexes 0 and 199 both survive the round trip, and the quote and ampersand in a value are
    // escaped.
    id.presetHashes.set (0, "abc");
    id.presetHashes.set (199, "x&y\"z");

    const auto file = idstest::tempFile ("device.xml");
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDeviceIDXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    // A value above 2^63 must be written as an unsigned decimal, not as a negative number.
    EXPECT_TRUE (file.loadFileAsString().contains ("ID=\"18364758544493064720\""));
    EXPECT_TRUE (file.loadFileAsString().contains ("MAC=\"00-1C-2D-3E-4F-5A\""));

    auto element = idstest::readElement (file, "DEVICE");
    ASSERT_NE (element, nullptr);
    XDeviceID back;
    EXPECT_TRUE (back.XloadDeviceIDXML (element.get()));
    EXPECT_TRUE (back.XisTheSameID (&id));
    EXPECT_EQ (back.deviceID, 0xFEDCBA9876543210ull);
    EXPECT_EQ (back.name, id.name);
    EXPECT_EQ (back.ipText, "192.168.1.10");
    EXPECT_EQ (back.broadcastText, "192.168.1.255");
    EXPECT_EQ (back.presetHashes.size(), 2);
    EXPECT_EQ (back.presetHashes[199], "x&y\"z");
}

TEST (XDeviceID, ReadingEdgeCases)
{
    // Missing DHCP is off, not the initial on; a non-number is off too.
    EXPECT_EQ (loadFrom ("<DEVICE ID=\"5\"/>")->dhcp, 0);
    // Only a numeric value enables DHCP; "TRUE" reads as 0, while "257" reads as 1.
    EXPECT_EQ (loadFrom ("<DEVICE DHCP=\"TRUE\"/>")->dhcp, 0);
    EXPECT_EQ (loadFrom ("<DEVICE DHCP=\"257\"/>")->dhcp, 1);

    // MAC forms.
    const juce::uint8 expected[6] = { 0x0A, 0x1C, 0x2D, 0x3E, 0x4F, 0x5A };
    // Colon and dash separators, even mixed, and either hex case all parse to the same six bytes.
    for (auto text : { "0a:1c:2d:3e:4f:5a", "0A-1C-2D-3E-4F-5A", "0a-1C:2d-3E:4f-5A" })
    {
        auto id = loadFrom (juce::String ("<DEVICE MAC=\"") + text + "\"/>");
        EXPECT_EQ (std::memcmp (id->mac, expected, 6), 0) << text;
    }
    // Too few parts, no separators, a non-hex digit or an empty value each clear the MAC to zeros
    // instead of keeping the previous bytes.
    for (auto text : { "0A-1C-2D", "0A1C2D3E4F5A", "0G-1C-2D-3E-4F-5A", "" })
    {
        XDeviceID id;
        setBytes (id.mac, { 1, 2, 3, 4, 5, 6 });
        auto element = idstest::parse (juce::String ("<DEVICE MAC=\"") + text + "\"/>");
        id.XloadDeviceIDXML (element.get());
        const juce::uint8 zero[6] = {};
        EXPECT_EQ (std::memcmp (id.mac, zero, 6), 0) << text;
    }

    // Addresses: leading zeros, malformed, missing.
    auto id = loadFrom ("<DEVICE IP=\"192.168.001.010\" GATEWAY=\"1.2.3\" SUBNET_MASK=\"255.255.256.0\"/>");
    EXPECT_EQ (id->ipText, "192.168.1.10");
    EXPECT_EQ (ipOf (id->gateway), "0.0.0.0");
    EXPECT_EQ (ipOf (id->subnetMask), "0.0.0.0");

    // Device IDs: unsigned 64-bit, missing or not a number gives 0.
    EXPECT_EQ (loadFrom ("<DEVICE ID=\"18446744073709551615\"/>")->deviceID, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ (loadFrom ("<DEVICE ID=\"9223372036854775808\"/>")->deviceID, 0x8000000000000000ull);
    EXPECT_EQ (loadFrom ("<DEVICE ID=\"abc\"/>")->deviceID, 0u);
}

TEST (XDeviceID, PresetHashesFromXml)
{
    XDeviceID id;
    id.presetHashes.set (7, "old7");
    id.presetHashes.set (5, "old5");
    // Loading replaces the whole map: index 7 is dropped, index 200 lies outside the accepted
    // range, and an empty value is not stored.
    auto element = idstest::parse ("<DEVICE PRESET_HASH_5=\"new5\" PRESET_HASH_200=\"ignored\" PRESET_HASH_3=\"\"/>");
    id.XloadDeviceIDXML (element.get());
    EXPECT_EQ (id.presetHashes.size(), 1);
    EXPECT_EQ (id.presetHashes[5], "new5");
    EXPECT_FALSE (id.presetHashes.contains (7));
    EXPECT_FALSE (id.presetHashes.contains (200));
}

// Runs python3, which must be on the PATH, and compares its broadcast addresses with the class's.
// Passing strict=False lets the network text keep host bits, as the device IP does.
TEST (XDeviceID, BroadcastMatchesPythonIpaddress)
{
    const char* pairs[][2] = {
        { "192.168.1.10", "255.255.255.0" }, { "192.168.1.20", "255.255.255.0" },
        { "10.77.0.1", "255.255.0.0" }, { "172.16.5.4", "255.240.0.0" },
        { "192.168.1.130", "255.255.255.128" }, { "8.8.8.8", "0.0.0.0" },
        { "1.2.3.4", "255.255.255.255" }, { "0.0.0.0", "255.255.255.252" },
        { "203.0.113.77", "255.255.255.224" }, { "100.64.9.9", "255.192.0.0" },
    };

    juce::String script = "import ipaddress\n";
    for (auto& p : pairs)
        script << "print(ipaddress.IPv4Network('" << p[0] << "/" << p[1] << "', strict=False).broadcast_address)\n";
    const auto scriptFile = idstest::tempFile ("broadcast.py");
    ASSERT_TRUE (scriptFile.replaceWithText (script));
    juce::ChildProcess python;
    ASSERT_TRUE (python.start (juce::StringArray { "python3", scriptFile.getFullPathName() }));
    juce::StringArray expected;
    expected.addLines (python.readAllProcessOutput().trim());
    ASSERT_EQ (expected.size(), (int) std::size (pairs));

    for (size_t i = 0; i < std::size (pairs); ++i)
    {
        XDeviceID id;
        juce::uint8 mask[4];
        // juce::IPAddress parses the dotted text into its four address bytes, which are copied
        // into the id and the mask.
        juce::IPAddress ipAddress (pairs[i][0]), maskAddress (pairs[i][1]);
        for (int k = 0; k < 4; ++k)
        {
            id.ip[k] = ipAddress.address[k];
            mask[k] = maskAddress.address[k];
        }
        id.XsetDeviceSubnetMask (mask);
        EXPECT_EQ (id.broadcastText, expected[(int) i]) << pairs[i][0] << "/" << pairs[i][1];
        EXPECT_EQ (ipOf (id.broadcast), expected[(int) i]);

        // Reading the XML applies the same rule.
        auto back = loadFrom (juce::String ("<DEVICE IP=\"") + pairs[i][0] + "\" SUBNET_MASK=\"" + pairs[i][1] + "\"/>");
        EXPECT_EQ (back->broadcastText, expected[(int) i]);
    }
}

// The broadcast is fixed when the mask is set: changing the IP afterwards does not update it, and
// the setter leaves the IP text empty.
TEST (XDeviceID, MaskBeforeIpUsesTheOldIp)
{
    XDeviceID id;
    setBytes (id.ip, { 10, 0, 0, 1 });
    id.XsetDeviceSubnetMask (255, 255, 255, 0);
    setBytes (id.ip, { 192, 168, 7, 7 });
    EXPECT_EQ (id.broadcastText, "10.0.0.255");
    EXPECT_TRUE (id.ipText.isEmpty());   // the IP text is not touched
}

// Names compare case-sensitively. Preset hashes, status flags and progress take no part in
// sameness.
TEST (XDeviceID, SamenessAndCopy)
{
    XDeviceID a, b;
    a.name = "Amp";
    b.name = "amp";
    EXPECT_FALSE (a.XisTheSameID (&b));
    EXPECT_FALSE (a.XisTheSameID (nullptr));
    b.name = "Amp";
    b.presetHashes.set (1, "h");
    b.statusFlags = 3;
    b.progress = 0.5;
    EXPECT_TRUE (a.XisTheSameID (&b));

    XDeviceID source;
    source.deviceID = 42;
    source.ipText = "1.2.3.4";
    source.presetHashes.set (2, "two");
    source.statusFlags = 9;
    XDeviceID keep;
    keep.presetHashes.set (5, "five");
    // Passing true keeps the target's own preset hashes, and the status flags are not copied
    // across.
    keep.XcopyFromIDObject (&source, true);
    EXPECT_EQ (keep.deviceID, 42u);
    EXPECT_EQ (keep.ipText, "1.2.3.4");
    EXPECT_EQ (keep.presetHashes.size(), 1);
    EXPECT_EQ (keep.presetHashes[5], "five");
    EXPECT_EQ (keep.statusFlags, 0u);

    // Passing false replaces the preset hashes with the source's.
    keep.XcopyFromIDObject (&source, false);
    EXPECT_EQ (keep.presetHashes.size(), 1);
    EXPECT_EQ (keep.presetHashes[2], "two");
    EXPECT_FALSE (keep.presetHashes.contains (5));
}

} // namespace xdeviceidtest
