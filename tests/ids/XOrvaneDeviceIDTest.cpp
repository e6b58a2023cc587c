/*
 * Tests that an Orvane device identity writes its fields as XML attributes, reads them back,
 * compares as the same identity and copies from another identity. The anonymous helpers chain the
 * steps. fill sets values at type limits and texts with markup characters. writeAttributes streams
 * only the attribute text into a temporary file. loadFrom parses a text and loads a fresh identity
 * from the element. The tests then check the exact written text, how malformed or missing
 * attributes read, which fields sameness ignores, and which fields a keep copy preserves.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XOrvaneDeviceID.h"

namespace xorvanedeviceidtest
{

namespace
{
    // Returns the whole file text so callers can search it or cut it after a known attribute;
    // writePasswords is passed on unchanged to XupdateDeviceIDXMLAttribute.
    juce::String writeAttributes (XDeviceID& id, bool writePasswords = true)
    {
        const auto file = idstest::tempFile ("orvane_attributes.xml");
        // A value-returning helper cannot use ASSERT, so a failed write is only recorded and the
        // text written so far is still returned.
        EXPECT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s)
                                         { return id.XupdateDeviceIDXMLAttribute (s, writePasswords); }));
        return file.loadFileAsString();
    }

    // The identity is returned even when loading reports failure, so the calling test can still
    // inspect which fields were set.
    std::unique_ptr<XOrvaneDeviceID> loadFrom (const juce::String& xml)
    {
        auto element = idstest::parse (xml);
        auto id = std::make_unique<XOrvaneDeviceID>();
        EXPECT_NE (element, nullptr);
        EXPECT_TRUE (id->XloadDeviceIDXML (element.get()));
        return id;
    }

    // Values sit at the edges of their types so a round trip checks ranges and escaping: the top
    // bit set in deviceID, 4294967295 as the largest 32-bit unsigned port and netlist size, -1 as
    // a negative sampling rate, and quotes, ampersands and angle brackets in versions, time zone
    // and hashes.
    void fill (XOrvaneDeviceID& id)
    {
        id.deviceID = 0x8000000000000001ull;
        id.name = "Stage Left";
        id.controlPort = 4294967295u;
        id.updatePort = 19151;
        id.mainVersion = "2.0 & <beta>";
        id.optionInstalled = true;
        id.samplingRate = -1;
        id.danteCard = 7;
        id.danteCardType = 8;
        // Slots 0 and 23 are written one-based as CARD_1 and CARD_24, as the round-trip test
        // checks.
        id.slotCards[0] = 101;
        id.slotCardTypes[0] = 5;
        id.cardVersions[0] = "v'1'";
        id.slotCards[23] = 124;
        id.slotCardTypes[23] = 6;
        id.cardVersions[23] = "1.2";
        const juce::uint8 mac[6] = { 0x00, 0x1D, 0xA3, 0x0F, 0x2B, 0xC4 };
        std::memcpy (id.dante1Mac, mac, 6);
        id.dante1IP[0] = 169;
        id.dante2Dhcp = 0;
        id.dnsServer[3] = 53;
        id.ntp = true;
        id.timeZone = "UTC<+1>";
        id.netlistSize = 4294967295u;
        id.netlistHash = "n\"h";
        id.schematicSize = 12;
        id.schedulerEnabled = true;
        id.panelHash = "gl";
        id.upgrading = true;
    }
}

TEST (XOrvaneDeviceID, FreshIdentityAttributes)
{
    XOrvaneDeviceID fresh;
    const auto text = writeAttributes (fresh);
    // Cutting after the first DHCP="1" keeps only the trailing attributes, so the comparison pins
    // both their order and their default values.
    const auto own = text.fromFirstOccurrenceOf ("DHCP=\"1\"", false, false);
    EXPECT_EQ (own,
               " LAST_RECALLED_PRESET=\"0\" UNINIT=\"0\" DANTE_MAC_1=\"00-00-00-00-00-00\" DANTE_IP_1=\"0.0.0.0\""
               " DANTE_GATEWAY_1=\"0.0.0.0\" DANTE_SUBNET_1=\"0.0.0.0\" DANTE_DHCP_1=\"1\""
               " DANTE_MAC_2=\"00-00-00-00-00-00\" DANTE_IP_2=\"0.0.0.0\" DANTE_GATEWAY_2=\"0.0.0.0\""
               " DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\" DNS_IP=\"0.0.0.0\" NTP=\"FALSE\""
               " SCHEDULER=\"FALSE\" SCH_HASH=\"\" CONTROLLER=\"FALSE\" CTL_HASH=\"\" PRJ_HASH=\"\" GL_HASH=\"\""
               " NETLIST_SIZE=\"0\" NETLIST_HASH=\"\" SCHEMATIC_SIZE=\"0\" SCHEMATIC_HASH=\"\" SAMPLING_RATE=\"0\""
               " INSTALLED_OPTIONS=\"0\" ENABLED_OPTIONS=\"0\"");
}

TEST (XOrvaneDeviceID, FullIdentityRoundTripsUnderHeader)
{
    XOrvaneDeviceID id;
    fill (id);
    id.devicePassword = "p&<\"'>";
    id.localPassword = "mine&";

    // The device list form: the element, without passwords.
    const auto file = idstest::tempFile ("orvane.xml");
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDeviceIDXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    const auto text = file.loadFileAsString();
    // No attribute containing PASS may appear in the device list form, even though both passwords
    // are set.
    EXPECT_FALSE (text.contains ("PASS"));
    EXPECT_TRUE (text.contains (" CONTROL_PORT=\"4294967295\""));
    EXPECT_TRUE (text.contains (" SAMPLING_RATE=\"-1\""));
    // Slot 23 is written as CARD_VER_24, so a zero-based CARD_VER_23 must not appear.
    EXPECT_TRUE (text.contains (" CARD_VER_23") == false);
    // Cards are written in slot order, and every slot card comes before the Dante card attribute.
    EXPECT_LT (text.indexOf ("CARD_1=\""), text.indexOf ("CARD_24=\""));
    EXPECT_LT (text.indexOf ("CARD_VER_24=\"1.2\""), text.indexOf ("CARD_DANTE=\"7\""));
    EXPECT_TRUE (text.contains (" CARDTYPE_24=\"6\""));

    auto element = idstest::readElement (file, "DEVICE_ORVANE");
    ASSERT_NE (element, nullptr);
    XOrvaneDeviceID back;
    back.XloadDeviceIDXML (element.get());
    // The list form has no password, so it reads back empty; copying it over lets the sameness
    // check compare the remaining fields.
    EXPECT_TRUE (back.devicePassword.isEmpty());
    back.devicePassword = id.devicePassword;
    EXPECT_TRUE (back.XisTheSameID (&id));
    EXPECT_EQ (back.netlistSize, 4294967295u);
    EXPECT_EQ (back.netlistHash, "n\"h");
    EXPECT_EQ (back.panelHash, "gl");
    EXPECT_TRUE (back.schedulerEnabled);
    EXPECT_EQ (back.cardVersions[0], "v'1'");

    // The own-identity form: the attributes inside a DEVICE element, passwords escaped.
    const auto own = idstest::tempFile ("own.xml");
    ASSERT_TRUE (idstest::writeUnderHeader (own, [&] (juce::FileOutputStream* s)
    {
        // XupdateDeviceIDXMLAttribute writes only attributes, so the test supplies the DEVICE tags
        // itself; the && chain stops at the first failed append.
        return XXMLUtility::XappendText (s, "\n<DEVICE") && id.XupdateDeviceIDXMLAttribute (s)
            && XXMLUtility::XappendText (s, ">\n</DEVICE>");
    }));
    EXPECT_TRUE (idstest::xmllintAccepts (own));
    // All five XML special characters in the password are written as entities.
    EXPECT_TRUE (own.loadFileAsString().contains ("PASSWORD0=\"p&amp;&lt;&quot;&apos;&gt;\""));
    auto ownElement = idstest::readElement (own, "DEVICE");
    ASSERT_NE (ownElement, nullptr);
    XOrvaneDeviceID ownBack;
    ownBack.XloadDeviceIDXML (ownElement.get());
    EXPECT_TRUE (ownBack.XisTheSameID (&id));
    // The local password comes back only from this form, its ampersand unescaped again.
    EXPECT_EQ (ownBack.localPassword, "mine&");
}

TEST (XOrvaneDeviceID, ReadingEdgeCases)
{
    auto id = loadFrom ("<DEVICE_ORVANE NTP=\"true\" SCHEDULER=\"True\" CONTROLLER=\"TRUE\" UPGRADING=\"yes\""
                        " DANTE_MAC_1=\"00:1d:a3:0f:2b:c4\" DANTE_MAC_2=\"not a mac\" CONTROL_PORT=\" +19150x\""
                        " CARDTYPE_3=\"5\" CARD_VER_3=\"1.2\"/>");
    EXPECT_EQ (id->dante1Dhcp, 0);   // missing, although a fresh identity has it on
    EXPECT_FALSE (id->ntp);
    EXPECT_FALSE (id->schedulerEnabled);
    EXPECT_TRUE (id->controllerEnabled);
    EXPECT_FALSE (id->upgrading);
    const juce::uint8 mac[6] = { 0x00, 0x1D, 0xA3, 0x0F, 0x2B, 0xC4 }, zero[6] = {};
    EXPECT_EQ (std::memcmp (id->dante1Mac, mac, 6), 0);
    EXPECT_EQ (std::memcmp (id->dante2Mac, zero, 6), 0);
    // The leading space, plus sign and trailing x do not stop the digits 19150 from being read.
    EXPECT_EQ (id->controlPort, 19150u);

    // A slot whose card is 0 is not written, so its type and version read back empty.
    XOrvaneDeviceID source;
    source.slotCardTypes[2] = 5;
    source.cardVersions[2] = "1.2";
    const auto text = writeAttributes (source);
    EXPECT_FALSE (text.contains ("CARDTYPE_3"));

    // Options: an empty text leaves the flag, otherwise the first character decides.
    XOrvaneDeviceID options;
    options.optionInstalled = true;
    options.optionEnabled = true;
    // ENABLED_OPTIONS is "01": its first character 0 turns the flag off, although the whole text
    // would read as the number 1.
    auto element = idstest::parse ("<D INSTALLED_OPTIONS=\"\" ENABLED_OPTIONS=\"01\"/>");
    options.XloadDeviceIDXML (element.get());
    EXPECT_TRUE (options.optionInstalled);
    EXPECT_FALSE (options.optionEnabled);
}

TEST (XOrvaneDeviceID, SamenessAndCopy)
{
    XOrvaneDeviceID a, b;
    fill (a);
    fill (b);
    EXPECT_TRUE (a.XisTheSameID (&b));
    // A null pointer and a plain XDeviceID are both reported as not the same.
    EXPECT_FALSE (a.XisTheSameID (nullptr));
    XDeviceID plain;
    EXPECT_FALSE (a.XisTheSameID (&plain));

    // None of these five changes affect sameness; the card version change below does.
    b.localPassword = "x";
    b.netlistHash = "other";
    b.resourceUsage[3] = 9;
    b.schedulerEnabled = false;
    b.projectHash = "p";
    EXPECT_TRUE (a.XisTheSameID (&b));
    b.cardVersions[23] = "1.3";
    EXPECT_FALSE (a.XisTheSameID (&b));

    // Keep copy: the reply has no local password and no image information.
    XOrvaneDeviceID reply;
    fill (reply);
    reply.netlistHash = {};
    reply.netlistSize = 0;
    reply.schedulerEnabled = false;
    reply.resourceUsage[0] = 11;
    reply.resourceUsage[7] = 77;
    reply.upgrading = false;

    XOrvaneDeviceID kept;
    kept.localPassword = "operator";
    kept.netlistHash = "known";
    kept.netlistSize = 100;
    kept.schedulerEnabled = true;
    kept.panelHash = "panel";
    kept.resourceUsage[7] = 5;
    kept.upgrading = true;
    kept.lastRecalledPreset = 3;
    // With keep set, the local password, netlist size and hash, scheduler flag, panel hash,
    // upgrading flag and last recalled preset stay as they were; resourceUsage[0] takes 11 from
    // the reply while resourceUsage[7] keeps 5, and fields such as mainVersion come from the
    // reply.
    kept.XcopyFromIDObject (&reply, true);
    EXPECT_EQ (kept.localPassword, "operator");
    EXPECT_EQ (kept.netlistHash, "known");
    EXPECT_EQ (kept.netlistSize, 100u);
    EXPECT_TRUE (kept.schedulerEnabled);
    EXPECT_EQ (kept.panelHash, "panel");
    EXPECT_EQ (kept.resourceUsage[0], 11);
    EXPECT_EQ (kept.resourceUsage[7], 5);
    EXPECT_TRUE (kept.upgrading);
    EXPECT_EQ (kept.lastRecalledPreset, 3);
    EXPECT_EQ (kept.mainVersion, reply.mainVersion);
    EXPECT_TRUE (kept.XisTheSameID (&reply) == false);   // upgrading differs and is not copied
    kept.upgrading = false;
    EXPECT_TRUE (kept.XisTheSameID (&reply));

    // Without keep, the local password, netlist hash, scheduler flag and panel hash are taken from
    // the reply, yet resourceUsage[7] still keeps 5.
    kept.XcopyFromIDObject (&reply, false);
    EXPECT_TRUE (kept.localPassword.isEmpty());
    EXPECT_TRUE (kept.netlistHash.isEmpty());
    EXPECT_FALSE (kept.schedulerEnabled);
    EXPECT_EQ (kept.panelHash, "gl");
    EXPECT_EQ (kept.resourceUsage[7], 5);

    // From a plain identity only the base part is taken.
    XDeviceID base;
    base.deviceID = 9;
    // From a plain XDeviceID only deviceID changes here; mainVersion keeps the value copied from
    // the reply.
    kept.XcopyFromIDObject (&base, false);
    EXPECT_EQ (kept.deviceID, 9u);
    EXPECT_EQ (kept.mainVersion, reply.mainVersion);
}

} // namespace xorvanedeviceidtest
