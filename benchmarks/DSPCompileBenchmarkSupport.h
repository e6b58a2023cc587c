#pragma once
#include <benchmark/benchmark.h>
#include "support/XSchematicFixture.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "devices/XBaseDevice.h"
#include "live/XPhysicalDeviceManager.h"

// The set-up and the measured loop that the processor compile benchmarks share.
namespace dspcompilebench
{
    // A schematic of the family with its fixed modules and the given number of modules in
    // chains of ten, added to the device as its child.
    template <typename Device>
    void addChainedSchematic (Device& device, VelmarDSPType family, int modules)
    {
        XSchematicFixture fixture (family, 1, 1000000);
        fixture.XaddFixedModules();
        fixture.XbuildChains (modules, modules);
        auto* schematic = fixture.schematic.release();
        schematic->parent = &device;
        device.XaddChild (schematic);
    }

    // A proxy of the kind for a unit that is never reached, known to the physical devices.
    template <typename Proxy, typename Identity>
    XDeviceProxy::Ptr addStandInUnit (juce::int64 unitID, const juce::String& name, VelmarObjectID objectID,
                                      XOrvaneDeviceDefinition& model)
    {
        auto* identity = new Identity();
        identity->deviceID = (juce::uint64) unitID;
        identity->name = name;
        auto* unit = new Proxy (identity);
        unit->objectID = objectID;
        unit->XobjectInitialize();
        unit->XsetDeviceDefinitionCache (&model);
        XDeviceProxy::Ptr proxy (unit);
        XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
        return proxy;
    }

    // The measured loop: one whole compile of the device per iteration; a failed compile ends
    // the run with its message.
    template <typename Device>
    void compileEachIteration (benchmark::State& state, Device& device, int itemsPerIteration)
    {
        XDeviceIDMap deviceMap, allDevices;
        XGenericParameterMap genericMap;
        XDSPTypeMap typeMap;
        for (auto _ : state)
        {
            bool mapped = false, online = false;
            juce::String name, message;
            auto modified = VELMAR_NETLIST_NOT_COMPARED;
            auto status = VELMAR_RESULT_OK;
            if (! device.XcompileDevice (deviceMap, allDevices, genericMap, typeMap, mapped, name, online, modified, message, status))
            {
                state.SkipWithError (message.toRawUTF8());
                break;
            }
            benchmark::DoNotOptimize (device.netlistImage->XgetNetlistHash());
        }
        state.SetItemsProcessed (state.iterations() * itemsPerIteration);
    }
}
