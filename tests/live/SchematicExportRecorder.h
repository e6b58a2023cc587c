#pragma once
#include "live/XSchematicExportTarget.h"
#include "model/XObjectFactory.h"
#include "model/XNamedComponent.h"
#include "live/XDeviceProxy.h"
#include <functional>
#include <gtest/gtest.h>

namespace livetest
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

    // Puts the recording schematic in the factory's place for the schematic container, and
    // the real one back.
    struct FakeSchematicInstall
    {
        void install()
        {
            original = XObjectFactory::XgetCreator ("XSchematicContainer");
            XObjectFactory::XregisterCreator ("XSchematicContainer", &FakeSchematic::create);
            FakeSchematic::record = SchematicRecord();
            FakeSchematic::failLoad = FakeSchematic::failSave = false;
        }

        void restore()
        {
            if (original != nullptr)
                XObjectFactory::XregisterCreator ("XSchematicContainer", original);
            original = nullptr;
        }

        XObjectCreator original = nullptr;
    };

    // The refusals every family's export shares, for one family's DSP physical device kind: no
    // proxy and a proxy of another kind make no schematic; a DSP proxy that has read no schematic
    // gives the "cannot obtain" line; a schematic that refuses the text, and then the save,
    // writes nothing. The schematic made is deleted every time. ready has read its design;
    // countInLog counts log lines.
    template <typename Device>
    void expectExportRefusals (const juce::String& prefix, XDeviceProxy* otherKind, XDeviceProxy* unread, XDeviceProxy* ready,
                               juce::File file, const std::function<int (const juce::String&)>& countInLog)
    {
        Device none (nullptr);
        EXPECT_FALSE (none.XexportDeviceSchamaticAndPresetToFile (file));
        Device foreign (otherKind);
        EXPECT_FALSE (foreign.XexportDeviceSchamaticAndPresetToFile (file));
        EXPECT_EQ (countInLog (prefix + "error creating schematic. Operation aborted!"), 2);
        EXPECT_EQ (FakeSchematic::record.destroyed, 0);

        Device early (unread);
        EXPECT_FALSE (early.XexportDeviceSchamaticAndPresetToFile (file));
        EXPECT_EQ (countInLog (prefix + "cannot obtain device schematic or preset data. operation aborted!"), 1);
        EXPECT_EQ (FakeSchematic::record.destroyed, 1);

        Device device (ready);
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
        FakeSchematic::failSave = false;
    }
}
