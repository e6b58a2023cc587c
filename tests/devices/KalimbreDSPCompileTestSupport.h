#pragma once
#include "live/KalimbreProxyTestSupport.h"
#include "devices/DevicePushTestSupport.h"
#include "devices/XBaseDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "ids/XKalimbreDeviceID.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "modules/XCompilableComponent.h"
#include "modules/XModulePreset.h"
#include "support/XSchematicFixture.h"

// The fixture of the older family's DSP compile and push tests, shared by the processor and
// the DSP console.

namespace dspcompiletest
{
    using namespace livetest;
    using Sim = XKalimbreDeviceSimulator;

    // Gives an older-family console model the processor's figures (KALIMBRE_DSP_8): its
    // fixed modules, channels, points and resources, so that the processor's designs fit it.
    inline bool shapeLikeTheOlderProcessor (XKalimbreDeviceDefinition& m)
    {
        auto* model = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (700000u));
        if (model == nullptr)
            return false;
        m.hwPanelName = model->hwPanelName;
        m.maxHWChannels = model->maxHWChannels;
        m.maxSysChannels = model->maxSysChannels;
        m.maxCPUChannels = model->maxCPUChannels;
        m.numIn = model->numIn;
        m.numOut = model->numOut;
        m.numNetIn = model->numNetIn;
        m.numNetOut = model->numNetOut;
        m.numLogIn = model->numLogIn;
        m.numLogOut = model->numLogOut;
        m.dspDeviceType = model->dspDeviceType;
        // Without its processor's definition the processor has no figures either.
        if (const auto* p = model->processor)
        {
            m.maxMIPS = p->maxMIPS;
            for (int k = 0; k < XKalimbreDeviceDefinition::C_numMemoryKinds; ++k)
                m.deviceMemory[k] = (juce::uint32) juce::jmax (0, p->maxMemory[k]);
            m.maxAudioIO = p->maxAudioIO;
            m.maxNetworkAudioIO = p->maxNetworkIO;
            m.maxReservedIO = p->maxReservedIO;
            m.maxLogicIO = p->maxLogicIO;
            m.samplingRates = p->sampleRates;
            m.hwModuleID = p->hwModuleID;
            m.sysModuleID = p->sysModuleID;
            m.cpuModuleID = p->cpuModuleID;
        }
        return true;
    }

    // An older-family DSP design device (the processor or a DSP console) in a project with
    // presets 0, 5, 69 and 70, holding a design of the compiler tests' module kinds (two
    // chains, a value on module 12's channel 0, presets 0 and 69 taken from it, one 3rd-party
    // configuration) and mapped to a simulated unit. The subclass makes the device.
    template <typename Device>
    class KalimbreDSPCompileFixture : public KalimbreDSPProxyTest
    {
    protected:
        // A device of the kind under test, a child of the project, named "Rack".
        virtual Device* makeDevice (XProjectContainer& owner) = 0;

        void SetUp() override
        {
            KalimbreDSPProxyTest::SetUp();
            ASSERT_TRUE (schematictest::XdefineTestKinds());
            proxy = dspProxy();
            ASSERT_NE (proxy, nullptr);
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
            unit = dynamic_cast<XKalimbreDSPPhysicalDevice*> (pushtest::physicalFor (*proxy));
            ASSERT_NE (unit, nullptr);

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
            for (const auto& p : { std::make_pair (0, "Show"), std::make_pair (5, "Five"), std::make_pair (69, "Last"),
                                   std::make_pair (70, "Beyond") })
            {
                juce::String presetName (p.second);
                ASSERT_TRUE (project->presetList->XaddProjectPresetData ((juce::uint16) p.first, presetName, p.first == 5));
            }
            // Set once the preset exists: the list drops a power-on preset it does not hold.
            project->powerOnPreset = 5;

            device = makeDevice (*project);
            ASSERT_NE (device, nullptr);
            ASSERT_EQ (device->name, "Rack");

            // A design of the compiler tests' module kinds: two chains behind sources.
            XSchematicFixture fixture (VELMAR_DSP_TYPE_KALIMBRE);
            fixture.XaddFixedModules();
            fixture.XbuildChains (6, 7);
            // Module 12 is the first of a chain: a channel parameter on channel 0.
            auto* chained = dynamic_cast<XCompilableComponent*> (fixture.schematic->XgetChildComponent (12));
            ASSERT_NE (chained, nullptr);
            ASSERT_TRUE (chained->XsetCurrentValue (0, 0, 0, 0, juce::var (42)));
            fixture.schematic->parent = device;
            ASSERT_TRUE (device->XaddChild (fixture.schematic.release()));
            // As after a load: the model's fixed components, DSP type and resources.
            device->xupdateSchematicPhysicalIO();
            ASSERT_TRUE (device->XsetCurrentValueToPreset (0));
            ASSERT_TRUE (device->XsetCurrentValueToPreset (69));
            juce::String configName ("Level");
            ASSERT_TRUE (device->Xset3rdPartyControlConfig (XModuleValue::XpackKey (0, 0, 0, 0), 12, configName));
            ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        }

        void TearDown() override
        {
            project.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreDSPProxyTest::TearDown();
        }

        struct Outcome
        {
            bool result = false;
            bool mapped = false, online = false;
            juce::String unitName, message;
            VelmarDSPNetlistModifiedType modified = VELMAR_NETLIST_NOT_COMPARED;
            VelmarResultStatus status = VELMAR_RESULT_OK;
        };

        Outcome compile (VelmarDSPNetlistModifiedType incoming = VELMAR_NETLIST_NOT_COMPARED)
        {
            XDeviceIDMap a, b;
            XGenericParameterMap generic;
            XDSPTypeMap types;
            Outcome o;
            o.modified = incoming;
            o.result = device->XcompileDevice (a, b, generic, types, o.mapped, o.unitName, o.online, o.modified, o.message, o.status);
            return o;
        }

        bool push (bool full, juce::String& message)
        {
            juce::Array<XPhysicalDevice*> pushed;
            const bool ok = device->XpushProjectToPhysicalDevice (pushed, full, false, message);
            EXPECT_EQ (pushed.size(), ok ? 1 : pushed.size());
            return ok;
        }

        // Sets what the unit's identity reports.
        void report (const juce::String& netlist, const juce::String& schematic, const std::map<int, juce::String>& presets)
        {
            proxy->XwithDeviceID ([&] (XDeviceID* d)
            {
                if (auto* k = dynamic_cast<XKalimbreDeviceID*> (d))
                {
                    k->netlistHash = netlist;
                    k->schematicHash = schematic;
                    k->presetHashes.clear();
                    for (const auto& p : presets)
                        k->presetHashes.set ((juce::int16) p.first, p.second);
                }
                return 0;
            });
        }

        // The hashes of the device's current images: netlist, schematic, presets 0-69.
        struct Hashes
        {
            juce::String netlist, schematic;
            std::map<int, juce::String> presets;
        };
        Hashes currentHashes() const
        {
            Hashes h;
            h.netlist = device->netlistImage->XgetNetlistHash();
            h.schematic = device->schematicImage->XgetHash();
            for (int n = 0; n < 200; ++n)
            {
                const auto hash = device->presetImage->XgenerateHash ((juce::uint16) n);
                if (hash.isNotEmpty())
                    h.presets[n] = hash;
            }
            return h;
        }

        struct Images
        {
            juce::MemoryBlock netlist, schematic, thirdParty;
            std::map<int, juce::MemoryBlock> presets;
        };
        Images imageBytes() const
        {
            Images i;
            i.netlist = { device->netlistImage->XgetBuffer(), device->netlistImage->XgetNetlistSize() };
            i.schematic = { device->schematicImage->XgetData(), device->schematicImage->XgetSize() };
            i.thirdParty = { device->thirdPartyImage->XgetBuffer(), device->thirdPartyImage->XgetBufferSize() };
            for (int n : { 0, 5, 69 })
            {
                // The hash goes into the image before it is sent.
                device->presetImage->XgenerateHash ((juce::uint16) n);
                juce::uint32 size = 0;
                auto* bytes = device->presetImage->XgetFilledPresetBuffer ((juce::uint16) n, size);
                i.presets[n] = juce::MemoryBlock (bytes, size);
            }
            return i;
        }

        // The proxy's state, and the physical device's too once a push has set it.
        bool waitReady (VelmarDeviceReadyStatus status, bool unitToo = true)
        {
            return XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == status
                                                       && (! unitToo || unit->XgetReadyStatus() == status); }, 30000);
        }

        juce::File write (const juce::String& fileName, const void* data, size_t size) const
        {
            const auto file = XTestEnvironment::home().getChildFile (fileName);
            file.deleteFile();
            file.replaceWithData (data, size);
            return file;
        }

        static juce::String kalimbreLines()
        {
            juce::StringArray lines;
            for (const auto& line : juce::StringArray::fromLines (readLog()))
                if (line.contains ("Kalimbre"))
                    lines.add (line);
            return lines.joinIntoString ("\n");
        }

        XKalimbreDSPDeviceProxy::Ptr proxy;
        XKalimbreDSPPhysicalDevice* unit = nullptr;
        std::unique_ptr<XProjectContainer> project;
        Device* device = nullptr;   // owned by the project
    };
}

