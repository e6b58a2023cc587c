/*
 * Tests the device ID families built on XDeviceID. For Kalimbre it covers the attribute list, the
 * round trip with and without passwords, reading quirks, sameness and copy, and stopping at a
 * write failure. For IP232 it covers the defaults, the round trip and the copy rules. It also
 * checks the Dante interface getters' bounds and logging, and the network config defaults.
 * XupdateDeviceIDXMLAttribute writes only the attribute text, which writeAttributes captures and
 * the tests splice into hand-made elements.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>
#include "ids/IdsTestSupport.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XIP232DeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XVelmarNetworkConfig.h"
#include "foundation/XSystemSetting.h"

namespace xfamilydeviceidtest
{

namespace
{
    // The output has no element tag, so callers can compare attribute text or wrap it in their own
    // tag.
    juce::String writeAttributes (XDeviceID& id)
    {
        const auto file = idstest::tempFile ("family_attributes.xml");
        EXPECT_TRUE (idstest::writeBody (file, [&] (juce::FileOutputStream* s) { return id.XupdateDeviceIDXMLAttribute (s); }));
        return file.loadFileAsString();
    }

    template <typename Kind>
    std::unique_ptr<Kind> loadFrom (const juce::String& xml)
    {
        auto element = idstest::parse (xml);
        auto id = std::make_unique<Kind>();
        EXPECT_NE (element, nullptr);
        EXPECT_TRUE (id->XloadDeviceIDXML (element.get()));
        return id;
    }

    // Sets values at their edges: a 16-bit maximum, a 32-bit maximum, a negative console app, and
    // characters that need escaping.
    void fill (XKalimbreDeviceID& id)
    {
        id.deviceID = 77;
        id.name = "Rack";
        id.devicePassword = "d&<\"'>";
        id.bootID = 65535;
        id.analogID = 200;
        id.analogVersion = 3;
        id.panelID = 4;
        id.panelVersion = 5;
        id.reportedByteA = 0x12;
        id.reportedByteB = 0x34;
        id.lastRecalledPreset = 9;
        id.uninitialised = 1;
        id.dante1IP[0] = 169;
        id.dante1Dhcp = 0;
        id.dante2SubnetMask[1] = 255;
        id.dnsServer[3] = 53;
        id.ntp = true;
        id.timeZone = "CET&<>";
        id.consoleApplication = -5;
        id.netlistSize = 4294967295u;
        id.netlistHash = "nh'";
        id.schematicSize = 7;
        id.schematicHash = "sh";
        id.firmwareUpgradeMode = true;
        id.upgrading = true;
    }
}

TEST (XKalimbreDeviceID, FreshAttributes)
{
    XKalimbreDeviceID fresh;
    // Compares everything after the base DHCP attribute, which fixes the order and defaults of the
    // Kalimbre attributes.
    EXPECT_EQ (writeAttributes (fresh).fromFirstOccurrenceOf ("DHCP=\"1\"", false, false),
               " BOOT_ID=\"0\" ANALOG_ID=\"0\" ANALOG_VERSION=\"0\" PANEL_ID=\"0\" PANEL_VERSION=\"0\""
               " LAST_RECALLED_PRESET=\"0\" UNINIT=\"0\" DANTE_IP_1=\"0.0.0.0\" DANTE_GATEWAY_1=\"0.0.0.0\""
               " DANTE_SUBNET_1=\"0.0.0.0\" DANTE_DHCP_1=\"1\" DANTE_IP_2=\"0.0.0.0\" DANTE_GATEWAY_2=\"0.0.0.0\""
               " DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\" DNS_IP=\"0.0.0.0\" NTP=\"FALSE\" CONSOLE_APP=\"0\""
               " NETLIST_SIZE=\"0\" NETLIST_HASH=\"\" SCHEMATIC_SIZE=\"0\" SCHEMATIC_HASH=\"\"");
}

TEST (XKalimbreDeviceID, RoundTripsUnderHeaderWithoutPasswordsInTheElement)
{
    XKalimbreDeviceID id;
    fill (id);
    id.localPassword = "local";

    const auto file = idstest::tempFile ("kalimbre.xml");
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDeviceIDXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    // The full element carries no password attribute, so the loaded copy only matches after its
    // device password is restored by hand.
    EXPECT_FALSE (file.loadFileAsString().contains ("PASS"));
    EXPECT_TRUE (file.loadFileAsString().contains (" CONSOLE_APP=\"-5\""));

    auto element = idstest::readElement (file, "DEVICE_KALIMBRE");
    ASSERT_NE (element, nullptr);
    XKalimbreDeviceID back;
    back.XloadDeviceIDXML (element.get());
    back.devicePassword = id.devicePassword;
    EXPECT_TRUE (back.XisTheSameID (&id));
    EXPECT_EQ (back.consoleApplication, -5);
    EXPECT_EQ (back.netlistSize, 4294967295u);
    EXPECT_EQ (back.netlistHash, "nh'");
    EXPECT_EQ (back.lastRecalledPreset, 9);
    EXPECT_EQ (back.uninitialised, 1);
    // The reported bytes are not round-tripped, so the loaded values are not the 0x12 and 0x34
    // that were set.
    EXPECT_EQ (back.reportedByteA, 0xFF);   // never stored
    EXPECT_EQ (back.reportedByteB, 1);

    // The attribute form keeps the passwords, escaped.
    const auto text = writeAttributes (id);
    EXPECT_TRUE (text.contains (" LOCAL_PASS=\"local\" PASSWORD0=\"d&amp;&lt;&quot;&apos;&gt;\" BOOT_ID="));
    // Wrapping the attribute text in a tag gives an element that does carry both passwords.
    auto withPasswords = loadFrom<XKalimbreDeviceID> ("<DEVICE_KALIMBRE" + text + "/>");
    EXPECT_TRUE (withPasswords->XisTheSameID (&id));
    EXPECT_EQ (withPasswords->localPassword, "local");
    EXPECT_EQ (withPasswords->timeZone, "CET&<>");
}

TEST (XKalimbreDeviceID, ReadingEdgeCases)
{
    // 70000 narrows to 4464 and 300 to 44. Only the exact text "TRUE" reads as true, and a missing
    // DANTE_DHCP_1 reads as 0 even though a fresh id writes 1.
    auto id = loadFrom<XKalimbreDeviceID> ("<D BOOT_ID=\"70000\" ANALOG_ID=\"300\" NTP=\"true\" FW_UPGRADE=\"True\""
                                           " UPGRADING=\"TRUE\"/>");
    EXPECT_EQ (id->bootID, 4464);
    EXPECT_EQ (id->analogID, 44);
    EXPECT_EQ (id->dante1Dhcp, 0);
    EXPECT_FALSE (id->ntp);
    EXPECT_FALSE (id->firmwareUpgradeMode);
    EXPECT_TRUE (id->upgrading);
}

TEST (XKalimbreDeviceID, SamenessAndCopy)
{
    XKalimbreDeviceID a, b;
    fill (a);
    fill (b);
    // Sameness ignores the recalled preset, local password, netlist hash, schematic size and
    // reported byte, but compares the time zone case-sensitively.
    b.lastRecalledPreset = 1;
    b.localPassword = "other";
    b.netlistHash = "x";
    b.schematicSize = 99;
    b.reportedByteA = 0;
    EXPECT_TRUE (a.XisTheSameID (&b));
    EXPECT_FALSE (a.XisTheSameID (nullptr));
    XOrvaneDeviceID orvane;
    orvane.deviceID = a.deviceID;
    orvane.name = a.name;
    // An Orvane ID with the same ID and name is not the same, checked in both directions.
    EXPECT_FALSE (a.XisTheSameID (&orvane));
    EXPECT_FALSE (orvane.XisTheSameID (&a));
    b.timeZone = "cet&<>";
    EXPECT_FALSE (a.XisTheSameID (&b));

    XKalimbreDeviceID kept;
    kept.localPassword = "operator";
    // Passing true keeps the target's local password while taking the other fields, the reported
    // byte among them; passing false takes the source's password too.
    kept.XcopyFromIDObject (&a, true);
    EXPECT_EQ (kept.localPassword, "operator");
    EXPECT_EQ (kept.netlistSize, a.netlistSize);
    EXPECT_EQ (kept.schematicHash, "sh");
    EXPECT_EQ (kept.reportedByteA, 0x12);
    EXPECT_TRUE (kept.XisTheSameID (&a));
    a.localPassword = "theirs";
    kept.XcopyFromIDObject (&a, false);
    EXPECT_EQ (kept.localPassword, "theirs");
}

// Caps the file size at the offset of " BOOT_ID=", so the write of that attribute fails. The file
// must then hold exactly the text before it, showing that the method stops at the first failed
// write and reports false.
TEST (XKalimbreDeviceID, FailingStreamStopsAtTheFailedAttribute)
{
    // Unbuffered writes into a file capped just before BOOT_ID: that write fails.
    XKalimbreDeviceID id;
    id.localPassword = "lp";
    id.devicePassword = "dp";
    const auto full = writeAttributes (id);
    const int cut = full.indexOf (" BOOT_ID=");
    ASSERT_GT (cut, 0);

    const auto file = idstest::tempFile ("capped.xml");
    file.deleteFile();
    // Ignoring SIGXFSZ makes a write past the limit return an error rather than end the process.
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit (RLIMIT_FSIZE, &old);
    rlimit capped = old;
    capped.rlim_cur = (rlim_t) cut;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &capped), 0);
    bool result;
    {
        // A buffer size of 0 sends each write to the file directly, so the failure happens at the
        // attribute itself instead of at flush.
        juce::FileOutputStream out (file, 0);
        result = id.XupdateDeviceIDXMLAttribute (&out);
    }
    // The limit is restored before any check, so later tests and temp files can be written again.
    setrlimit (RLIMIT_FSIZE, &old);
    EXPECT_FALSE (result);
    EXPECT_EQ (file.loadFileAsString(), full.substring (0, cut));
    EXPECT_TRUE (file.loadFileAsString().endsWith ("PASSWORD0=\"dp\""));
}

TEST (XIP232DeviceID, FreshBridgeAndRoundTrip)
{
    // A fresh bridge has DHCP off, the default model name as both name and model, mode 2, baud
    // 115200 and serial parameter 3.
    XIP232DeviceID::Ptr fresh = new XIP232DeviceID();
    EXPECT_EQ (fresh->dhcp, 0);
    EXPECT_EQ (fresh->name, XIP232DeviceID::C_defaultModelName);
    EXPECT_EQ (fresh->modelName, XIP232DeviceID::C_defaultModelName);
    EXPECT_TRUE (writeAttributes (*fresh).endsWith (
        " DHCP=\"0\" IP232_VER=\"0\" TARGET_IP=\"0.0.0.0\" TARGET_PORT=\"0\" DEVICE_PORT=\"0\" IP232_MODE=\"2\""
        " BAUDRATE=\"115200\" IP232_PARAM=\"3\" IP232_ID=\"0\" IP232_IDTYPE=\"0\""));

    XIP232DeviceID id;
    id.versionByte = 0x12;
    id.versionText = "1.2";
    id.version = "base-version";
    id.targetIP[0] = 10;
    id.targetIP[3] = 2;
    // 40000 does not fit int16, so it is stored and written as -25536; casting back to uint16
    // recovers 40000.
    id.targetPort = (juce::int16) (juce::uint16) 40000;
    id.devicePort = 1500;
    id.mode = 1;
    id.baudRate = 9600;
    id.serialParameter = 7;
    id.bridgeID = 65535;
    id.bridgeIDType = 2;

    const auto file = idstest::tempFile ("ip232.xml");
    ASSERT_TRUE (idstest::writeUnderHeader (file, [&] (juce::FileOutputStream* s) { return id.XupdateDeviceIDXML (s); }));
    EXPECT_TRUE (idstest::xmllintAccepts (file));
    EXPECT_TRUE (file.loadFileAsString().contains (" TARGET_PORT=\"-25536\""));
    auto element = idstest::readElement (file, "DEVICE_IP232");
    ASSERT_NE (element, nullptr);
    XIP232DeviceID back;
    back.XloadDeviceIDXML (element.get());
    EXPECT_TRUE (back.XisTheSameID (&id));
    EXPECT_EQ ((juce::uint16) back.targetPort, 40000);
    EXPECT_EQ (back.targetIPText, "10.0.0.2");
    // The VERSION attribute carries the base version text. The bridge's own version text is not
    // restored by loading, so the getter returns empty.
    EXPECT_TRUE (back.XgetDeviceVersion().isEmpty());   // VERSION is the base's text
    EXPECT_EQ (back.version, "base-version");

    // An empty mode and a missing baud rate both read as 0, not as the fresh defaults.
    auto noBaud = loadFrom<XIP232DeviceID> ("<DEVICE_IP232 IP232_MODE=\"\"/>");
    EXPECT_EQ (noBaud->baudRate, 0u);
    EXPECT_EQ (noBaud->mode, 0);
    EXPECT_EQ (noBaud->serialParameter, 0);
}

TEST (XIP232DeviceID, SamenessAndCopy)
{
    XIP232DeviceID a, b;
    // The bridge version text takes no part in sameness, but the baud rate does.
    b.versionText = "9.9";
    EXPECT_TRUE (a.XisTheSameID (&b));
    EXPECT_FALSE (a.XisTheSameID (nullptr));
    XDeviceID plain;
    EXPECT_FALSE (a.XisTheSameID (&plain));
    b.baudRate = 1;
    EXPECT_FALSE (a.XisTheSameID (&b));

    plain.deviceID = 5;
    plain.name = "plain";
    // Copying from a plain XDeviceID takes the base fields and leaves the bridge fields, such as
    // the baud rate, unchanged.
    a.XcopyFromIDObject (&plain, false);
    EXPECT_EQ (a.deviceID, 5u);
    EXPECT_EQ (a.name, "plain");
    EXPECT_EQ (a.baudRate, 115200u);

    a.XcopyFromIDObject (&b, false);
    EXPECT_EQ (a.baudRate, 1u);
    EXPECT_EQ (a.XgetDeviceVersion(), "9.9");
}

TEST (XDanteDeviceID, GettersRefuseInvalidInterfaces)
{
    // The singleton must be initialised and logging pointed at an existing folder before the
    // getters run, because invalid indexes are logged to OrvaneSystem.log there.
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = true;
    XSystemSetting::C_Singleton.dataFolder = idstest::tempFile ("dantelog").getFullPathName();
    juce::File (XSystemSetting::C_Singleton.dataFolder).createDirectory();

    XDanteDeviceID id;
    id.interfaces[1].dhcp = true;
    EXPECT_EQ (id.XgetDanteDeviceMac (0), id.interfaces[0].mac);
    EXPECT_EQ (id.XgetDanteDeviceIP (1), id.interfaces[1].ip);
    EXPECT_TRUE (id.XgetDanteDeviceDHCP (1));
    // Only interfaces 0 and 1 are valid. Any other index returns nullptr or false and logs a
    // CRLF-terminated line naming the getter and the index.
    EXPECT_EQ (id.XgetDanteDeviceIP (2), nullptr);
    EXPECT_EQ (id.XgetDanteDeviceMac (-1), nullptr);
    EXPECT_FALSE (id.XgetDanteDeviceDHCP (5));
    const auto log = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("OrvaneSystem.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("* XDanteDeviceID->XgetDanteDeviceIP: Invalid interface Number 2\r\n"));
    EXPECT_TRUE (log.contains ("* XDanteDeviceID->XgetDanteDeviceMac: Invalid interface Number -1\r\n"));
    EXPECT_TRUE (log.contains ("* XDanteDeviceID->XgetDanteDeviceDHCP: Invalid interface Number 5\r\n"));

    // A fresh network config has DHCP off and zeroed Dante addresses for the second interface.
    XVelmarNetworkConfig::Ptr config = new XVelmarNetworkConfig();
    EXPECT_FALSE (config->dhcp);
    EXPECT_EQ (config->danteIP[1][3], 0);
}

} // namespace xfamilydeviceidtest
