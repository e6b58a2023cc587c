/*
 * These tests export a DSP device's schematic and presets to a file, going through the physical
 * device that wraps a ready proxy. A recording fake schematic captures what the export loads,
 * which values it sets and where it saves. The fake is restored at teardown. The first test
 * compares the recorded preset values with the simulator's preset images. The second checks that
 * refused exports are logged, and the third runs the real schematic and validates its output with
 * xmllint.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/SchematicExportRecorder.h"
#include "ids/XKalimbreDeviceID.h"
#include "support/FoundationTestSupport.h"

namespace xkalimbredesignexporttest
{

using namespace livetest;

namespace
{
    class XKalimbreDesignExportTest : public KalimbreDSPProxyTest
    {
    protected:
        void TearDown() override
        {
            // Restoring happens before the base teardown, so an installed fake does not outlive
            // its test.
            fake.restore();
            KalimbreDSPProxyTest::TearDown();
        }

        void useFakeSchematic() { fake.install(); }

        // The DSP proxy once it has read the design, and its physical device.
        XKalimbreDSPDeviceProxy::Ptr readyProxy()
        {
            auto proxy = dspProxy();
            if (proxy != nullptr)
                XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000);
            return proxy;
        }

        // Presets 0 and 5 again, with the enable bytes of the first ten slots set: even slots
        // hold a value (0x00), odd ones do not.
        void enableEvenSlots()
        {
            XDSPKalimbrePreset presets;
            presets.XinitializePresetHeader (simulator->deviceID());
            for (int n : { 0, 5 })
            {
                const auto image = simulator->getImage (XKalimbreDeviceSimulator::PRESET, (juce::uint16) n);
                juce::uint32 size = 0;
                auto* buffer = presets.XgetEntirePresetBuffer ((juce::uint16) n, size);
                // The size must match the image exactly; a failed ASSERT here returns from this
                // helper before any preset is rewritten.
                ASSERT_EQ (image.getSize(), size);
                std::memcpy (buffer, image.getData(), size);
                for (int slot = 0; slot < 10; ++slot)
                    buffer[512 + slot] = (juce::uint8) (slot % 2 == 0 ? 0x00 : 0x01);
                // The hash is taken after the enable bytes change, so setPresetInfo reports the
                // hash of the edited image that setImage stores.
                const auto hash = presets.XgenerateHash ((juce::uint16) n);
                simulator->setImage (XKalimbreDeviceSimulator::PRESET, juce::MemoryBlock (buffer, size), (juce::uint16) n);
                simulator->setPresetInfo (n, 0x00, "P" + juce::String (n), hash);
            }
        }

        juce::File target() const { return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("export.xml"); }

        FakeSchematicInstall fake;
    };

    // Reads four bytes big-endian as a signed value: 00 00 01 02 gives 258, and FF FF FF FF gives
    // -1.
    juce::int32 be32 (const juce::uint8* p)
    {
        return (juce::int32) (((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]);
    }
}

TEST_F (XKalimbreDesignExportTest, EnabledPresetSlotsReachTheSchematic)
{
    useFakeSchematic();
    enableEvenSlots();
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    XKalimbreDSPPhysicalDevice device (proxy.get());

    auto file = target();
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (file));
    const auto& r = FakeSchematic::record;
    EXPECT_EQ (r.loaded, schematicText);
    EXPECT_EQ (r.currentValuesFrom, simulator->deviceID());
    // The saved path is recorded with " true" appended after it.
    EXPECT_EQ (r.savedTo, file.getFullPathName() + " true");
    EXPECT_EQ (r.cardsCleared, 0);   // the older family keeps its card modules
    EXPECT_EQ (r.destroyed, 1);

    // Expected from the presets the simulator holds (0 and 5): a slot's value only where its
    // enable byte is 0x00, slot by slot, presets in order.
    juce::StringArray expected;
    // Slots form the outer loop, so the order runs slot 0 of preset 0, slot 0 of preset 5, then
    // slot 1, matching the order the fake records.
    for (int slot = 0; slot < 10; ++slot)
        for (int p : { 0, 5 })
        {
            const auto image = simulator->getImage (XKalimbreDeviceSimulator::PRESET, (juce::uint16) p);
            const auto* b = static_cast<const juce::uint8*> (image.getData());
            if (b[512 + slot] != 0x00)
                continue;
            // Each slot's value sits at 4608 plus four bytes per slot, so slot 3 is read at 4620.
            expected.add (juce::String (p) + " 10 7 " + juce::String (slot) + " 0 5 " + juce::String (be32 (b + 4608 + 4 * slot)));
        }
    // Five even slots in each of two presets give ten entries.
    ASSERT_EQ (expected.size(), 10);
    EXPECT_EQ (r.presetValues, expected);
}

TEST_F (XKalimbreDesignExportTest, RefusalsAreLoggedAndWriteNothing)
{
    useFakeSchematic();
    // A plain-family proxy and a DSP proxy that never read its design supply the refusal cases
    // alongside the ready proxy.
    XKalimbreDeviceProxy::Ptr plain (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    XKalimbreDSPDeviceProxy::Ptr unread (new XKalimbreDSPDeviceProxy (new XKalimbreDeviceID()));
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    expectExportRefusals<XKalimbreDSPPhysicalDevice> ("XKalimbreDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ",
                                                      plain.get(), unread.get(), proxy.get(), target(), &countInLog);
}

TEST_F (XKalimbreDesignExportTest, TheRealSchematicWritesAWellFormedFile)
{
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    XKalimbreDSPPhysicalDevice device (proxy.get());
    auto file = target();
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (file));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("SCHEMATIC"));
    juce::String output;
    // A zero exit code from xmllint means the file is well-formed; on failure, its output is
    // printed with the error.
    EXPECT_EQ (XrunCommand ({ "xmllint", "--noout", file.getFullPathName() }, &output), 0) << output;
}

} // namespace xkalimbredesignexporttest
