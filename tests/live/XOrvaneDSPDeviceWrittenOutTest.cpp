#include "live/LiveTestSupport.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "support/XScriptedOrvaneDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "ids/XDSPVelmarParameterID.h"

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
    // The netlist: one core block of 8192 bytes per core (the first with one module, two
    // program words and the used length 28 in its trailer), the data region (perm ID 4, dynamic
    // ID 0, no action triggers) and from offset 0x6000 of it the parameter-target text.
    const std::string targets = C_gain + ":0;" + C_mute + ":0\r";
    Bytes netlist ((size_t) (cores * 8192 + 0x6000), 0xFF);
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
    const auto netlistHash = juce::MD5 (netlist.data(), data).toHexString().toStdString();
    const std::string schematic ("<SCHEMATIC NAME=\"Written out\"/>");
    const auto schematicHash = juce::MD5 (schematic.data(), schematic.size()).toHexString().toStdString();

    // Preset 2, "Lobby": header (number, text length 0x36, no-mute 0xFF, name, hash, 9 bytes
    // 0xFF) and text; its information record reports the text's length.
    const std::string text = C_gain + ":-12;" + C_mute + ":1\r";
    ASSERT_EQ (text.size(), 0x36u);
    Bytes image (80, 0x00);
    putBE (image, 0, 2, 2);
    putBE (image, 2, 0x36, 4);
    image[6] = 0xFF;
    putText (image, 7, "Lobby");
    std::fill (image.begin() + 39, image.end(), (juce::uint8) 0xFF);
    image.insert (image.end(), text.begin(), text.end());
    const auto presetHash = juce::MD5 (image.data(), image.size()).toHexString().toStdString();
    putText (image, 39, presetHash);
    Bytes record (80, 0x00);
    putBE (record, 0, 2, 2);
    putBE (record, 2, 0x36, 4);
    putText (record, 7, "Lobby");
    putText (record, 39, presetHash);
    std::fill (record.begin() + 71, record.end(), (juce::uint8) 0xFF);

    device.answer ("\x1b" "GetStr /Dev/ProjectID:",
                   Device::framed ("Ok /Dev/ProjectID:P-7" + z + ";/Dev/Netlist/Hash:" + netlistHash + z + ";/Dev/Netlist/Size:"
                                   + std::to_string (netlist.size()) + z + ";/Dev/Schematic/Hash:" + schematicHash + z
                                   + ";/Dev/Schematic/Size:" + std::to_string (schematic.size()) + z));
    device.answer ("\x1b" "Get /Dev/Scheduler/Enable:", Device::framed ("Ok /Dev/Scheduler/Enable:0"));
    device.answer ("\x1b" "Get /Dev/Controller/Enable:", Device::framed ("Ok /Dev/Controller/Enable:0"));
    device.answer ("\x1b" "Download /Dev/Netlist:", withBinaryValue ("Ok /Dev/Netlist", netlist));
    device.answer ("\x1b" "Download /Dev/Schematic:", withBinaryValue ("Ok /Dev/Schematic", Bytes (schematic.begin(), schematic.end())));
    device.answer ("\x1b" "Download /Dev/PresetInfo:", withBinaryValue ("Ok /Dev/PresetInfo", record));
    device.answer ("\x1b" "Download /Dev/Preset/3:", withBinaryValue ("Ok /Dev/Preset/3", image));
    const std::string values = C_gain + ":-12;" + C_mute + ":1\r";
    device.answer ("\x1b" "Download /Dev/CurrentValue:", withBinaryValue ("Ok /Dev/CurrentValue", Bytes (values.begin(), values.end())));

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

} // namespace xorvanedspdevicewrittenouttest
