#include "live/OrvaneProxyTestSupport.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/SchematicExportRecorder.h"
#include "ids/XOrvaneDeviceID.h"
#include "support/FoundationTestSupport.h"

namespace xorvanedesignexporttest
{

using namespace livetest;

namespace
{
    // A newer-family DSP processor that runs a design with presets 0 and 5, exported into the
    // recording schematic.
    class XOrvaneDesignExportTest : public OrvaneDSPProxyTest
    {
    protected:
        void TearDown() override
        {
            fake.restore();
            OrvaneDSPProxyTest::TearDown();
        }

        // Preset 0 holds three entries, the middle one with a target that names no parameter;
        // preset 5 one entry.
        void presetsWithABadTarget()
        {
            presets->XenablePreset (0, "Preset 0", false);
            presets->XwriteNextPresetValue (0, orvaneGainTarget (1), 1);
            presets->XwriteNextPresetValue (0, "/Bad/Target", 7);
            presets->XwriteNextPresetValue (0, orvaneGainTarget (2), -5);
            presets->XgenerateHash (0);
        }

        // The proxy once it has read the design from the simulated device.
        XOrvaneDSPDeviceProxy::Ptr readyProxy()
        {
            simulator->setDesign (deviceDesign());
            auto proxy = heardAndOnline();
            if (proxy != nullptr)
                XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000);
            return proxy;
        }

        juce::File target() const { return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("export.xml"); }

        FakeSchematicInstall fake;
    };
}

TEST_F (XOrvaneDesignExportTest, PresetEntriesReachTheSchematicWithoutCards)
{
    fake.install();
    presetsWithABadTarget();
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    XOrvaneDSPPhysicalDevice device (proxy.get());

    auto file = target();
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (file));
    const auto& r = FakeSchematic::record;
    EXPECT_EQ (r.loaded, juce::MemoryBlock (schematic->XgetData(), schematic->XgetSize()));
    EXPECT_EQ (r.currentValuesFrom, simulator->deviceID());
    EXPECT_EQ (r.savedTo, file.getFullPathName() + " true");
    EXPECT_EQ (r.cardsCleared, 1);   // the newer family leaves its card modules out
    EXPECT_EQ (r.destroyed, 1);

    // Preset, module, type, channel, aux, parameter, value; the bad target is logged and the
    // entry after it still read.
    EXPECT_EQ (r.presetValues, juce::StringArray ({ "0 3 0 0 0 1 1", "0 3 0 0 0 2 -5", "5 3 0 0 0 1 51" }));
    EXPECT_EQ (countInLog ("XDSPOrvanePreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : /Bad/Target"), 1);
}

TEST_F (XOrvaneDesignExportTest, RefusalsAreLoggedAndWriteNothing)
{
    fake.install();
    XOrvaneDeviceProxy::Ptr plain (new XOrvaneDeviceProxy (new XOrvaneDeviceID()));
    XOrvaneDSPDeviceProxy::Ptr unread (new XOrvaneDSPDeviceProxy (new XOrvaneDeviceID()));
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    expectExportRefusals<XOrvaneDSPPhysicalDevice> ("XOrvaneDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ",
                                                    plain.get(), unread.get(), proxy.get(), target(), &countInLog);
    // Only the export that got as far as the save left the card modules out.
    EXPECT_EQ (FakeSchematic::record.cardsCleared, 1);
}

TEST_F (XOrvaneDesignExportTest, ThePresetCopyStandsApartFromTheProxy)
{
    // The copy is the proxy's set as it was: changing the copy leaves the proxy alone.
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    auto copy = proxy->XcopyPresets();
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (copy->XhasPreset (5));
    EXPECT_EQ (copy->XgetDeviceID(), simulator->deviceID());
    EXPECT_EQ (copy->XgetHash (5), proxy->XgetPresetHash (5));
    copy->XclearPreset (5);
    EXPECT_FALSE (copy->XhasPreset (5));
    EXPECT_EQ (proxy->XcopyPresets()->XgetHash (5), presets->XgetHash (5));
}

TEST_F (XOrvaneDesignExportTest, TheRealSchematicWritesAWellFormedFile)
{
    // A schematic text as the design tool sends it: the schematic inside its document element.
    const juce::String text ("<VELMAR><SCHEMATIC/></VELMAR>");
    schematic->XsetData (text.toRawUTF8(), (juce::uint32) text.getNumBytesAsUTF8());
    schematic->XgenerateHash();
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    XOrvaneDSPPhysicalDevice device (proxy.get());
    auto file = target();
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (file));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("SCHEMATIC"));
    juce::String output;
    EXPECT_EQ (XrunCommand ({ "xmllint", "--noout", file.getFullPathName() }, &output), 0) << output;
}

} // namespace xorvanedesignexporttest
