#include <benchmark/benchmark.h>
#include "support/XModuleCompileDriver.h"
#include "containers/XUndoableContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "model/XIO.h"

// The compile of a 500-module schematic into a device netlist: compile initialisation, hop
// levels, sequencing with IO buffer numbering, resource estimates, module records and
// parameters.
namespace
{
    struct Schematic
    {
        explicit Schematic (VelmarDSPType family, int chained, int total)
        {
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (1);
            container.objectID = 9999999;
            container.XobjectInitialize();
            juce::uint16 id = 1;
            auto add = [&] (VelmarObjectID definition, int inputs, int outputs)
            {
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (definition, &container, nullptr));
                module->componentID = id++;
                module->XsetDSPType (family);
                module->numInputGroups = inputs;
                module->numOutputGroups = outputs;
                container.XaddChild (module);
                module->XreConstructIOPointsFromDefinition();
                return module;
            };
            // Chains of ten gains behind signal generators, then modules without points.
            XDSPCompilableComponent* previous = nullptr;
            for (int i = 0; i < chained; ++i)
            {
                auto* module = i % 10 == 0 ? add (8, 0, 1) : add (1, 1, 1);
                if (i % 10 != 0 && previous != nullptr)
                    previous->outputPoints[0]->XcreateNewOutputLink (previous->componentID, 0, module->componentID, 0);
                previous = module;
            }
            for (int i = chained; i < total; ++i)
                add (1, 0, 0);
        }

        XUndoableContainer container;
    };

    void compile (benchmark::State& state, VelmarDSPType family, int chained)
    {
        Schematic schematic (family, chained, 500);
        XModuleCompileDriver::Device device;
        device.family = family;
        for (auto _ : state)
        {
            std::unique_ptr<XDSPVelmarNetlist> netlist;
            if (family == VELMAR_DSP_TYPE_KALIMBRE)
                netlist = std::make_unique<XDSPKalimbreNetlist>();
            else
                netlist = std::make_unique<XDSPOrvaneNetlist>();
            netlist->XinitializeNetlistHeader (1, 1);
            XModuleCompileDriver driver (schematic.container, device);
            if (! driver.XcompileSchematic (*netlist))
                state.SkipWithError (driver.message.toRawUTF8());
            benchmark::DoNotOptimize (netlist->XgetNetlistPos (0));
        }
        state.SetItemsProcessed (state.iterations() * 500);
    }
}

// Newer family: 500 chained modules (50 generators, 450 gains) in one 8 KB core block.
static void BM_CompileNewerFamily500Modules (benchmark::State& state)
{
    compile (state, VELMAR_DSP_TYPE_ORVANE, 500);
}
BENCHMARK (BM_CompileNewerFamily500Modules)->Unit (benchmark::kMillisecond);

// Older family: its 4 KB core block holds the records of 500 modules only when most have no
// points: 10 chained, 490 without points.
static void BM_CompileOlderFamily500Modules (benchmark::State& state)
{
    compile (state, VELMAR_DSP_TYPE_KALIMBRE, 10);
}
BENCHMARK (BM_CompileOlderFamily500Modules)->Unit (benchmark::kMillisecond);
