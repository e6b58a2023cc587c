/*
 * Checks how XSystemSetting sets up the installed system device from host data and from the stored
 * SystemDevice.xml in the test data folder, and how renames and saves keep that file. Each test
 * writes or leaves out the stored file, then calls XinitializeSystemDevice with a new
 * XOrvaneDeviceID plus the host MAC, IP and address list. It then reads the device back through
 * the singleton's systemDevice. The helpers re-point the singleton's dataFolder on every call, and
 * Cleanup drops the installed device at the end of each test so the next one starts without it.
 */
#include <gtest/gtest.h>
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"
#include "ids/XOrvaneDeviceID.h"
#include "support/TestEnvironment.h"
#include <sys/stat.h>

namespace xsystemdevicetest
{

namespace
{
    juce::File dataFolder()
    {
        // Initialization is guarded first, then dataFolder is overwritten so every read and write
        // below goes to a folder under the test home.
        XSystemSetting::XguardInitialized();
        auto folder = XTestEnvironment::home().getChildFile ("data");
        folder.createDirectory();
        XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
        return folder;
    }

    juce::File systemDeviceFile() { return dataFolder().getChildFile ("SystemDevice.xml"); }

    XDeviceID* installed() { return XSystemSetting::C_Singleton.systemDevice.get(); }

    // A stored identity file in the form the runtime writes.
    void writeStoredFile (const juce::String& deviceAttributes)
    {
        // Same layout as the runtime's own output: a type-4 header and one DEVICE element carrying
        // the given attributes.
        ASSERT_TRUE (systemDeviceFile().replaceWithText (
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER XML_TYPE=\"4\"></VELMAR_HEADER>\n<DEVICE "
            + deviceAttributes + ">\n</DEVICE>\n</VELMAR>"));
    }

    struct Cleanup
    {
        // Runs on scope exit, including early returns from failed ASSERTs, so no test leaves a
        // device installed.
        ~Cleanup() { XSystemSetting::C_Singleton.systemDevice.reset(); }
    };
}

TEST (XSystemDevice, FirstStartTakesIdentityFromTheHost)
{
    Cleanup cleanup;
    dataFolder();
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "00:11:22:33:44:55", "192.168.1.20", { "192.168.1.20" });

    auto* d = installed();
    ASSERT_NE (nullptr, d);
    EXPECT_EQ (juce::String ("Starharbor Control II"), d->name);
    EXPECT_EQ (juce::String ("STARHARBOR_CONTROL_II"), d->modelName);
    EXPECT_EQ (juce::String ("192.168.1.20"), d->ipText);
    EXPECT_EQ (0, std::memcmp (d->ip, "\xC0\xA8\x01\x14", 4));
    EXPECT_EQ (juce::String ("255.255.255.255"), d->broadcastText);
    EXPECT_EQ (0, std::memcmp (d->mac, "\x00\x11\x22\x33\x44\x55", 6));
    // With no stored file the device ID is the host MAC read as one number: 0x1122334455 =
    // 73588229205.
    EXPECT_EQ (73588229205ull, d->deviceID);
    EXPECT_EQ (juce::String ("4_0_0"), d->version);
    EXPECT_EQ (juce::String ("192.168.1.20"), XSystemSetting::C_Singleton.lastUsedIP);
    EXPECT_EQ (juce::String ("00:11:22:33:44:55"), XSystemSetting::C_Singleton.lastUsedMAC);
    EXPECT_EQ (juce::StringArray ({ "192.168.1.20" }), XSystemSetting::C_Singleton.hostIPAddressList);
    // A first start with no stored file writes none.
    EXPECT_FALSE (systemDeviceFile().exists());
}

TEST (XSystemDevice, HostWithoutMacAndStoredMask)
{
    Cleanup cleanup;
    writeStoredFile ("ID=\"5\" NAME=\"Front Desk\" MODEL_NAME=\"STARHARBOR_CONTROL_II\" SUBNET_MASK=\"255.255.255.0\"");
    const auto before = systemDeviceFile().getLastModificationTime();
    // Dashes in the MAC and leading zeros in the IP are accepted; the stored ID 5 gives way to the
    // MAC, since 102 is 0x66.
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "00-00-00-00-00-66", "192.168.001.020", {});

    auto* d = installed();
    ASSERT_NE (nullptr, d);
    EXPECT_EQ (juce::String ("Front Desk"), d->name);
    EXPECT_EQ (juce::String ("192.168.1.255"), d->broadcastText);
    EXPECT_EQ (102ull, d->deviceID);
    // The caller's form is kept as the last used address.
    EXPECT_EQ (juce::String ("192.168.001.020"), XSystemSetting::C_Singleton.lastUsedIP);
    EXPECT_EQ (juce::String ("192.168.1.20"), d->ipText);
    // The model name already matches, so the stored file is read but not rewritten.
    EXPECT_EQ (before, systemDeviceFile().getLastModificationTime());
}

TEST (XSystemDevice, BadAddressTextsAndEmptyMac)
{
    Cleanup cleanup;
    writeStoredFile ("ID=\"77\" MAC=\"01:02:03:04:05:06\" MODEL_NAME=\"STARHARBOR_CONTROL_II\"");
    // An empty host MAC leaves the stored MAC and ID 77 in place, and unparsable IP text becomes
    // 0.0.0.0.
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "", "not an address", {});
    auto* d = installed();
    ASSERT_NE (nullptr, d);
    EXPECT_EQ (juce::String ("0.0.0.0"), d->ipText);
    EXPECT_EQ (77ull, d->deviceID);
    EXPECT_EQ (0, std::memcmp (d->mac, "\x01\x02\x03\x04\x05\x06", 6));

    // Passing the already installed device again keeps it installed, while a MAC that does not
    // parse zeroes both the MAC bytes and the ID.
    XSystemSetting::XinitializeSystemDevice (d, "zz:zz", "10.0.0.1", {});
    EXPECT_EQ (d, installed());
    EXPECT_EQ (0ull, d->deviceID);
    EXPECT_EQ (0, std::memcmp (d->mac, "\0\0\0\0\0\0", 6));
}

TEST (XSystemDevice, StoredModelNameIsReplacedAndFileRewritten)
{
    Cleanup cleanup;
    writeStoredFile ("ID=\"9\" NAME=\"Lobby &amp; Bar\" MODEL_NAME=\"OLD_MODEL\" SUBNET_MASK=\"255.255.0.0\"");
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "02:00:0a:4d:00:01", "10.77.0.1", { "10.77.0.1" });
    ASSERT_NE (nullptr, installed());
    EXPECT_EQ (juce::String ("STARHARBOR_CONTROL_II"), installed()->modelName);

    // The stored model name differed, so the file was rewritten with a type-4 header; the escaped
    // ampersand in NAME round-trips and the stored mask is kept.
    const auto root = XXMLUtility::XparseXMLFile (systemDeviceFile());
    ASSERT_NE (nullptr, root);
    juce::String app, version;
    VelmarOemID oem = VELMAR_OEM_0;
    EXPECT_EQ (4, XXMLUtility::XretrieverVelmarXMLType (systemDeviceFile(), app, version, oem));
    const auto* device = root->getChildByName ("DEVICE");
    ASSERT_NE (nullptr, device);
    EXPECT_EQ (juce::String ("STARHARBOR_CONTROL_II"), device->getStringAttribute ("MODEL_NAME"));
    EXPECT_EQ (juce::String ("Lobby & Bar"), device->getStringAttribute ("NAME"));
    EXPECT_EQ (juce::String ("255.255.0.0"), device->getStringAttribute ("SUBNET_MASK"));

    const auto text = systemDeviceFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("</VELMAR_HEADER>\n<DEVICE "));
    EXPECT_TRUE (text.contains (">\n</DEVICE>\n</VELMAR>"));

    struct stat info {};
    ASSERT_EQ (0, ::stat (systemDeviceFile().getFullPathName().toRawUTF8(), &info));
    // Only the owner may read and write the rewritten file.
    EXPECT_EQ (0600u, (unsigned) (info.st_mode & 0777));
}

TEST (XSystemDevice, UnreadableStoredFileKeepsDefaultsAndIsRewritten)
{
    Cleanup cleanup;
    // Truncated XML that cannot be parsed.
    ASSERT_TRUE (systemDeviceFile().replaceWithText ("<VELMAR><DEVICE NAME=\"broken\""));
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "", "", {});
    ASSERT_NE (nullptr, installed());
    EXPECT_EQ (juce::String ("STARHARBOR_CONTROL_II"), installed()->modelName);
    const auto root = XXMLUtility::XparseXMLFile (systemDeviceFile());
    ASSERT_NE (nullptr, root);
    EXPECT_NE (nullptr, root->getChildByName ("DEVICE"));
}

TEST (XSystemDevice, RenameRoundTripAndConcurrentSaves)
{
    Cleanup cleanup;
    const auto folder = dataFolder();
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "00:11:22:33:44:55", "192.168.1.20", {});
    XSystemSetting::XrenameSystemDevice ("Stage\x01 Left\r\n\"Main\" <A&B>");
    // Control characters such as \x01 and the CR LF pair are removed, while quotes, angle brackets
    // and the ampersand stay.
    EXPECT_EQ (juce::String ("Stage Left\"Main\" <A&B>"), installed()->name);

    // Renames and saves from several threads at once leave one readable file, no temporaries.
    {
        // The array owns the threads and deletes them when this block ends, after each has been
        // waited for.
        juce::OwnedArray<juce::Thread> threads;
        struct Renamer : juce::Thread
        {
            Renamer (int n) : juce::Thread ("renamer"), index (n) {}
            void run() override
            {
                for (int i = 0; i < 20; ++i)
                {
                    XSystemSetting::XrenameSystemDevice ("Name " + juce::String (index) + "-" + juce::String (i));
                    XSystemSetting::XsaveSystemDeviceXML();
                }
            }
            int index;
        };
        for (int n = 0; n < 4; ++n)
            threads.add (new Renamer (n))->startThread();
        for (auto* t : threads)
            EXPECT_TRUE (t->waitForThreadToExit (30000));
    }
    // Saves must leave no temp_* file behind in the data folder.
    EXPECT_EQ (0, folder.getNumberOfChildFiles (juce::File::findFiles, "temp_*"));
    EXPECT_TRUE (folder.getChildFile ("SystemDevice.xml").existsAsFile());
    XSystemSetting::XrenameSystemDevice ("Stage\x01 Left \"Main\" <A&B>");

    // A fresh start reads the renamed identity back.
    XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "00:11:22:33:44:55", "192.168.1.20", {});
    // The fresh device can get its name only from the file, so the rename just before this start
    // must have been written out.
    EXPECT_EQ (juce::String ("Stage Left \"Main\" <A&B>"), installed()->name);
    EXPECT_EQ (juce::String ("STARHARBOR_CONTROL_II"), installed()->modelName);
    // Same host MAC as the first test, so the same device ID.
    EXPECT_EQ (73588229205ull, installed()->deviceID);
}

} // namespace xsystemdevicetest
