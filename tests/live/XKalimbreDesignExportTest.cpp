#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XSchematicExportTarget.h"
#include "model/XObjectFactory.h"
#include "model/XNamedComponent.h"
#include "ids/XKalimbreDeviceID.h"
#include "support/FoundationTestSupport.h"

using namespace livetest;

namespace
{
    // What the fake schematic was asked.
    struct SchematicRecord
    {
        juce::MemoryBlock loaded;
        juce::uint64 currentValuesFrom = 0;
        juce::StringArray presetValues;
        int cardsCleared = 0;
        juce::String savedTo;
        int destroyed = 0;
    };

    // A schematic that records what the export asks of it.
    struct FakeSchematic : XNamedComponent, XSchematicExportTarget
    {
        static inline SchematicRecord record;
        static inline bool failLoad = false, failSave = false;

        ~FakeSchematic() override { ++record.destroyed; }
        bool XloadContainerXMLFromDataBuffer (const juce::uint8* data, juce::uint32 size) override
        {
            record.loaded = juce::MemoryBlock (data, size);
            return ! failLoad;
        }
        bool XclearAllCardModuleFromSchematic() override { ++record.cardsCleared; return true; }
        bool XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID) override { record.currentValuesFrom = deviceID; return true; }
        void XsetDataValueToPreset (juce::uint16 preset, juce::uint16 module, juce::uint8 type, juce::uint8 channel,
                                    juce::uint8 aux, juce::uint8 parameter, juce::var& value) override
        {
            record.presetValues.add (juce::String (preset) + " " + juce::String (module) + " " + juce::String (type) + " "
                                     + juce::String (channel) + " " + juce::String (aux) + " " + juce::String (parameter) + " "
                                     + value.toString());
        }
        bool XsaveSchematicXML (const juce::File& target, bool flag) override
        {
            record.savedTo = target.getFullPathName() + (flag ? " true" : " false");
            return ! failSave;
        }

        static XBaseObject* create (const void*) { return new FakeSchematic(); }
    };

    class XKalimbreDesignExportTest : public KalimbreDSPProxyTest
    {
    protected:
        void TearDown() override
        {
            if (original != nullptr)
                XObjectFactory::XregisterCreator ("XSchematicContainer", original);
            KalimbreDSPProxyTest::TearDown();
        }

        void useFakeSchematic()
        {
            original = XObjectFactory::XgetCreator ("XSchematicContainer");
            XObjectFactory::XregisterCreator ("XSchematicContainer", &FakeSchematic::create);
            FakeSchematic::record = SchematicRecord();
            FakeSchematic::failLoad = FakeSchematic::failSave = false;
        }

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
                ASSERT_EQ (image.getSize(), size);
                std::memcpy (buffer, image.getData(), size);
                for (int slot = 0; slot < 10; ++slot)
                    buffer[512 + slot] = (juce::uint8) (slot % 2 == 0 ? 0x00 : 0x01);
                const auto hash = presets.XgenerateHash ((juce::uint16) n);
                simulator->setImage (XKalimbreDeviceSimulator::PRESET, juce::MemoryBlock (buffer, size), (juce::uint16) n);
                simulator->setPresetInfo (n, 0x00, "P" + juce::String (n), hash);
            }
        }

        juce::File target() const { return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("export.xml"); }

        XObjectCreator original = nullptr;
    };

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
    EXPECT_EQ (r.savedTo, file.getFullPathName() + " true");
    EXPECT_EQ (r.cardsCleared, 0);   // the older family keeps its card modules
    EXPECT_EQ (r.destroyed, 1);

    // Expected from the presets the simulator holds (0 and 5): a slot's value only where its
    // enable byte is 0x00, slot by slot, presets in order.
    juce::StringArray expected;
    for (int slot = 0; slot < 10; ++slot)
        for (int p : { 0, 5 })
        {
            const auto image = simulator->getImage (XKalimbreDeviceSimulator::PRESET, (juce::uint16) p);
            const auto* b = static_cast<const juce::uint8*> (image.getData());
            if (b[512 + slot] != 0x00)
                continue;
            expected.add (juce::String (p) + " 10 7 " + juce::String (slot) + " 0 5 " + juce::String (be32 (b + 4608 + 4 * slot)));
        }
    ASSERT_EQ (expected.size(), 10);
    EXPECT_EQ (r.presetValues, expected);
}

TEST_F (XKalimbreDesignExportTest, RefusalsAreLoggedAndWriteNothing)
{
    useFakeSchematic();
    const juce::String prefix ("XKalimbreDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");
    auto file = target();

    // No proxy, or a proxy of another kind: no schematic is made.
    XKalimbreDSPPhysicalDevice none (nullptr);
    EXPECT_FALSE (none.XexportDeviceSchamaticAndPresetToFile (file));
    XKalimbreDeviceProxy::Ptr plain (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    XKalimbreDSPPhysicalDevice foreign (plain.get());
    EXPECT_FALSE (foreign.XexportDeviceSchamaticAndPresetToFile (file));
    EXPECT_EQ (countInLog (prefix + "error creating schematic. Operation aborted!"), 2);
    EXPECT_EQ (FakeSchematic::record.destroyed, 0);

    // A DSP proxy that has read no schematic yet.
    XKalimbreDSPDeviceProxy::Ptr unread (new XKalimbreDSPDeviceProxy (new XKalimbreDeviceID()));
    XKalimbreDSPPhysicalDevice early (unread.get());
    EXPECT_FALSE (early.XexportDeviceSchamaticAndPresetToFile (file));
    EXPECT_EQ (countInLog (prefix + "cannot obtain device schematic or preset data. operation aborted!"), 1);
    EXPECT_EQ (FakeSchematic::record.destroyed, 1);

    // The schematic refuses the text, then the save.
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    XKalimbreDSPPhysicalDevice device (proxy.get());
    FakeSchematic::failLoad = true;
    EXPECT_FALSE (device.XexportDeviceSchamaticAndPresetToFile (file));
    EXPECT_EQ (countInLog (prefix + "Error updating schamatic with current value. operation aborted!"), 1);
    EXPECT_TRUE (FakeSchematic::record.presetValues.isEmpty());
    FakeSchematic::failLoad = false;
    FakeSchematic::failSave = true;
    EXPECT_FALSE (device.XexportDeviceSchamaticAndPresetToFile (file));
    EXPECT_EQ (countInLog (prefix + "Error saving schematic to file. operation aborted!"), 1);
    EXPECT_EQ (FakeSchematic::record.destroyed, 3);
    EXPECT_FALSE (file.exists());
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
    EXPECT_EQ (XrunCommand ({ "xmllint", "--noout", file.getFullPathName() }, &output), 0) << output;
}
