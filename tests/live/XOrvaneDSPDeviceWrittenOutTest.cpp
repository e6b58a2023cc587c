#include "live/LiveTestSupport.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "support/XScriptedOrvaneDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"

namespace xorvanedspdevicewrittenouttest
{

using namespace livetest;

// A newer-family DSP processor that holds a design with a preset comes online: its answers are
// bytes written out here from the tables of the protocol and the images, not made by the
// project's own builders or simulator.
namespace
{
    using Bytes = XScriptedOrvaneDevice::Bytes;
    using Device = XScriptedOrvaneDevice;

    const std::string z (1, '\0');
    const std::string C_gain ("/DSP/GAIN___0/2/0/0/0/0");
    const std::string C_mute ("/DSP/GAIN___0/2/0/0/0/1");

    void putBE (Bytes& b, size_t offset, juce::uint64 value, int width)
    {
        for (int i = 0; i < width; ++i)
            b[offset + (size_t) i] = (juce::uint8) (value >> (8 * (width - 1 - i)));
    }

    void putText (Bytes& b, size_t offset, const std::string& text)
    {
        std::copy (text.begin(), text.end(), b.begin() + (std::ptrdiff_t) offset);
    }

    Bytes withBinaryValue (const std::string& wordAndTarget, const Bytes& value)
    {
        Bytes m { 0x1B };
        m.insert (m.end(), wordAndTarget.begin(), wordAndTarget.end());
        m.push_back (':');
        const auto encoded = Device::binaryValue (value);
        m.insert (m.end(), encoded.begin(), encoded.end());
        m.push_back (0x0D);
        return m;
    }


    const std::string C_values = C_gain + ":-12;" + C_mute + ":1\r";

    // A design as the device holds it, written out from the layouts of the images.
    struct Design
    {
        explicit Design (int cores)
        {
            // The netlist: one core block of 8192 bytes per core (the first with one module, two
            // program words and the used length 28 in its trailer), the data region (perm ID 4,
            // dynamic ID 0, no action triggers) and from offset 0x6000 of it the parameter-target text.
            const std::string targets = C_gain + ":0;" + C_mute + ":0\r";
            netlist.assign ((size_t) (cores * 8192 + 0x6000), 0xFF);
            for (int core = 0; core < cores; ++core)
            {
                const size_t block = (size_t) core * 8192;
                std::fill (netlist.begin() + (std::ptrdiff_t) block, netlist.begin() + (std::ptrdiff_t) block + 24, (juce::uint8) 0x00);
                putBE (netlist, block + 8188, core == 0 ? 28 : 24, 2);
                putBE (netlist, block + 8190, 0, 2);
            }
            putBE (netlist, 0, 1, 2);
            putBE (netlist, 24, 0x1001, 2);
            putBE (netlist, 26, 0x0000, 2);
            const size_t data = (size_t) cores * 8192;
            putBE (netlist, data + 0x0000, 4, 2);
            putBE (netlist, data + 0x1000, 0, 2);
            netlist.insert (netlist.end(), targets.begin(), targets.end());
            netlistHash = juce::MD5 (netlist.data(), data).toHexString().toStdString();   // the core blocks only
            schematicHash = juce::MD5 (schematic.data(), schematic.size()).toHexString().toStdString();

            // Preset 2, "Lobby": header (number, text length 0x36, no-mute 0xFF, name, hash, 9
            // bytes 0xFF) and text; its information record reports the text's length.
            image.assign (80, 0x00);
            putBE (image, 0, 2, 2);
            putBE (image, 2, 0x36, 4);
            image[6] = 0xFF;
            putText (image, 7, "Lobby");
            std::fill (image.begin() + 39, image.end(), (juce::uint8) 0xFF);
            image.insert (image.end(), text.begin(), text.end());
            presetHash = juce::MD5 (image.data(), image.size()).toHexString().toStdString();
            putText (image, 39, presetHash);
            record.assign (80, 0x00);
            putBE (record, 0, 2, 2);
            putBE (record, 2, 0x36, 4);
            putText (record, 7, "Lobby");
            putText (record, 39, presetHash);
            std::fill (record.begin() + 71, record.end(), (juce::uint8) 0xFF);
        }

        Bytes netlist;
        std::string netlistHash;
        const std::string schematic { "<SCHEMATIC NAME=\"Written out\"/>" };
        std::string schematicHash;
        const std::string text = C_gain + ":-12;" + C_mute + ":1\r";
        Bytes image, record;
        std::string presetHash;
    };

    class XOrvaneDSPDeviceWrittenOutTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.logToFile = true;
            XSystemSetting::C_Singleton.offlineTorance = 3;
            auto* system = new XOrvaneDeviceID();
            const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
            std::memcpy (system->mac, mac, 6);
            system->deviceID = 0x02000A4D0001ull;
            XSystemSetting::C_Singleton.systemDevice.reset (system);
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            auto* definition = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ("ORVANE_DSP_16"));
            ASSERT_NE (definition, nullptr);
            cores = juce::jmax (1, definition->XgetNumberOfDSPCores());
            ASSERT_TRUE (device.start());
            // A device the host has not seen: no image caches left by an earlier test.
            for (auto* suffix : { "_Netlist.dat", "_Schematic.xml", "_Preset.dat", "_3rdParty.dat" })
                XDeviceImageFile::XgetCacheFile (device.deviceID(), suffix).deleteFile();
            startOrvaneClientOnFreePorts();
            XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
            manager().XstartService();
        }

        void TearDown() override
        {
            if (gain != nullptr)
                gain->XreleaseUse();
            gain = nullptr;
            XProxyProcessorPool::XshutdownInstance();
            XOrvaneDeviceProxyManager::XdeleteInstance();
            LiveTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            device.stop();
            XdeliverPostedMessages();
            XSystemSetting::C_Singleton.systemDevice.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // The device's answers for the design it holds: its configuration record, no scheduler
        // or controller, the images, the preset information and the current values.
        void answerWith (const Design& d)
        {
            device.answer ("\x1b" "GetStr /Dev/ProjectID:",
                           Device::framed ("Ok /Dev/ProjectID:P-7" + z + ";/Dev/Netlist/Hash:" + d.netlistHash + z + ";/Dev/Netlist/Size:"
                                           + std::to_string (d.netlist.size()) + z + ";/Dev/Schematic/Hash:" + d.schematicHash + z
                                           + ";/Dev/Schematic/Size:" + std::to_string (d.schematic.size()) + z));
            device.answer ("\x1b" "Get /Dev/Scheduler/Enable:", Device::framed ("Ok /Dev/Scheduler/Enable:0"));
            device.answer ("\x1b" "Get /Dev/Controller/Enable:", Device::framed ("Ok /Dev/Controller/Enable:0"));
            device.answer ("\x1b" "Download /Dev/Netlist:", withBinaryValue ("Ok /Dev/Netlist", d.netlist));
            device.answer ("\x1b" "Download /Dev/Schematic:", withBinaryValue ("Ok /Dev/Schematic", Bytes (d.schematic.begin(), d.schematic.end())));
            device.answer ("\x1b" "Download /Dev/PresetInfo:", withBinaryValue ("Ok /Dev/PresetInfo", d.record));
            device.answer ("\x1b" "Download /Dev/Preset/3:", withBinaryValue ("Ok /Dev/Preset/3", d.image));
            device.answer ("\x1b" "Download /Dev/CurrentValue:", withBinaryValue ("Ok /Dev/CurrentValue", Bytes (C_values.begin(), C_values.end())));
        }

        bool received (const Bytes& expected) const
        {
            for (auto& r : device.controlRequests())
                if (r == expected)
                    return true;
            return false;
        }

        FakeClock clock;
        Device device;
        int cores = 1;
        XDSPProxy::Ptr gain;
    };
}

TEST_F (XOrvaneDSPDeviceWrittenOutTest, ADeviceHoldingAPresetComesOnlineAndItsValuesReachTheParameters)
{
    const Design d (cores);
    answerWith (d);
    const auto& image = d.image;
    const auto& presetHash = d.presetHash;

    // Found, and a control holds the gain.
    auto identity = device.makeIdentity();
    auto* proxies = XOrvaneDeviceProxyManager::XgetInstance();
    proxies->XDeviceInfoReceived (device.deviceID(), identity.get(), false);
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (proxies->XgetOrvaneDeviceProxy ((juce::int64) device.deviceID()).get()));
    ASSERT_NE (proxy, nullptr);
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_ORVANE;
    ASSERT_TRUE (address.XdecodeParameterFromControlString (juce::String (C_gain)));
    address.devicePhysicalID = device.deviceID();
    address.XregenerateProxyKey();
    gain = manager().XgetDSPProxyObject ((juce::int64) device.deviceID(), &address);
    ASSERT_NE (gain, nullptr);
    gain->XaddUse();

    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    EXPECT_TRUE (received (Device::framed ("Download /Dev/PresetInfo:")));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/Preset/3:")));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/CurrentValue:")));
    EXPECT_EQ (countInLog ("error reading preset data!"), 0);
    EXPECT_EQ (countInLog ("failed after all retry"), 0);

    // The preset as the device holds it: its image, its text length as fill count, its hash.
    EXPECT_EQ (proxy->XgetPresetHash (2), juce::String (presetHash));
    auto presets = proxy->XcopyPresets();
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (presets->XgetFillCount (2), 0x36);
    juce::uint32 size = 0;
    const auto* held = presets->XgetFilledPresetBuffer (2, size);
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (Bytes (held, held + size), image);
    auto record2 = proxy->XcopyDeviceID();
    EXPECT_EQ (record2->presetHashes[2], juce::String (presetHash));

    // The current values reached the parameter in use.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return gain->XgetValue().toString() == "-12"; }, 10000)) << gain->XgetValue().toString();
}

// The push of a design with one preset to a device that answers with bytes written out here: the
// preset travels as its image (header and value text), and the read-back verifies it from the
// device's preset information, whose length is that of the value text alone.
TEST_F (XOrvaneDSPDeviceWrittenOutTest, APushedPresetTravelsAsItsImageAndIsVerifiedFromTheDevicesRecord)
{
    const Design d (cores);
    answerWith (d);
    for (const char* prefix : { "Run /Dev/NetlistInit:", "SetStr /Dev/ProjectID:", "Upload /Dev/Netlist:", "Upload /Dev/Schematic:",
                                "Upload /Dev/SlotInfo:", "Upload /Dev/Preset/3:", "Upload /Dev/3rdPartyConfig:", "ProjectGroup /Dev/GroupID:",
                                "Set /Dev/Scheduler/Enable:", "Set /Dev/Controller/Enable:", "Set /Dev/PowerOnPreset:", "SetStr /Dev/Name:",
                                "Run /Dev/NetlistRun:" })
        device.answer ("\x1b" + std::string (prefix), Device::framed ("Ok "));
    device.answer ("\x1b" "GetStr /Sys/Clock:", Device::framed ("Ok /Sys/Clock:2026-12-14 20:00:00" + z));
    device.answer ("\x1b" "GetFileInfo ", Device::framed ("Ok "));
    // No 3rd-party configuration: two zero bytes, 00 00 encoded as 0C 0C 0C.
    device.answer ("\x1b" "Download /Dev/3rdPartyConfig:", { 0x1B, 'O', 'k', ' ', '/', 'D', 'e', 'v', '/', '3', 'r', 'd', 'P', 'a', 'r', 't', 'y',
                                                            'C', 'o', 'n', 'f', 'i', 'g', ':', 0x0C, 0x0C, 0x0C, 0x0D });

    auto identity = device.makeIdentity();
    auto* proxies = XOrvaneDeviceProxyManager::XgetInstance();
    proxies->XDeviceInfoReceived (device.deviceID(), identity.get(), false);
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (proxies->XgetOrvaneDeviceProxy ((juce::int64) device.deviceID()).get()));
    ASSERT_NE (proxy, nullptr);

    // The design: the netlist and schematic the device will hold, and preset 2 "Lobby" made by
    // the compile side's preset set.
    juce::ReferenceCountedObjectPtr<XDSPOrvaneNetlist> netlist (new XDSPOrvaneNetlist());
    netlist->XinitializeNetlistHeader (device.deviceID(), (juce::uint32) cores);
    ASSERT_LE (d.netlist.size(), (size_t) netlist->XgetCapacity());
    std::memcpy (netlist->XgetBuffer(), d.netlist.data(), d.netlist.size());
    ASSERT_TRUE (netlist->XUpdateCacheFromBuffer ((juce::uint32) d.netlist.size()));
    ASSERT_EQ (netlist->XgenerateHash(), juce::String (d.netlistHash));
    juce::ReferenceCountedObjectPtr<XDSPVelmarSchematic> schematic (new XDSPVelmarSchematic());
    schematic->XsetData (d.schematic.data(), (juce::uint32) d.schematic.size());
    schematic->XgenerateHash();
    schematic->groupIDs.add (0x0102030405060708ull);
    schematic->projectID = "P-7";
    schematic->powerOnPreset = 2;
    juce::ReferenceCountedObjectPtr<XDSPOrvanePreset> presets (new XDSPOrvanePreset());
    presets->XinitializePresetHeader (device.deviceID());
    ASSERT_TRUE (presets->XenablePreset (2, "Lobby", true));
    ASSERT_TRUE (presets->XwriteNextPresetValue (2, juce::String (C_gain), -12));
    ASSERT_TRUE (presets->XwriteNextPresetValue (2, juce::String (C_mute), 1));
    juce::ReferenceCountedObjectPtr<XDSPOrvane3rdPartyControlConfig> config (new XDSPOrvane3rdPartyControlConfig());
    config->XinitializeBuffer();

    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT_FULL, juce::var (netlist.get()), juce::var (schematic.get()),
                                               juce::var (presets.get()), juce::var (config.get()), juce::var (false),
                                               juce::var ("Hall"), juce::var (juce::String())));
    EXPECT_EQ (countInLog ("XOrvaneDSPDeviceProxy->xloadDeviceNetlistPresetSchematic:"), 0);
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    // Sent: the preset's image, the empty 3rd-party configuration and the group ID.
    EXPECT_TRUE (received (withBinaryValue ("Upload /Dev/Preset/3", d.image)));
    EXPECT_TRUE (received ({ 0x1B, 'U', 'p', 'l', 'o', 'a', 'd', ' ', '/', 'D', 'e', 'v', '/', '3', 'r', 'd', 'P', 'a', 'r', 't', 'y',
                             'C', 'o', 'n', 'f', 'i', 'g', ':', 0x0C, 0x0C, 0x0C, 0x0D }));
    EXPECT_TRUE (received (withBinaryValue ("ProjectGroup /Dev/GroupID", { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 })));
    EXPECT_TRUE (received (Device::framed ("Set /Dev/PowerOnPreset:2")));
    // Read back: the information record, then the image for header and 0x36 bytes of text.
    EXPECT_TRUE (received (Device::framed ("Download /Dev/PresetInfo:")));
    EXPECT_TRUE (received (Device::framed ("Download /Dev/Preset/3:")));

    // The proxy holds the preset as read back, under the device's hash.
    EXPECT_EQ (proxy->XgetPresetHash (2), juce::String (d.presetHash));
    auto held = proxy->XcopyPresets();
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (held->XgetFillCount (2), 0x36);
    juce::uint32 size = 0;
    const auto* bytes = held->XgetFilledPresetBuffer (2, size);
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (Bytes (bytes, bytes + size), d.image);
    auto record = proxy->XcopyDeviceID();
    EXPECT_EQ (record->presetHashes[2], juce::String (d.presetHash));
    EXPECT_EQ (dynamic_cast<XOrvaneDeviceID*> (record.get())->netlistHash, juce::String (d.netlistHash));
    EXPECT_FALSE (proxy->XisTransferInProgress());
}

} // namespace xorvanedspdevicewrittenouttest
