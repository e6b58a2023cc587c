#include <benchmark/benchmark.h>
#include "definitions/XDefinitionLibraryManager.h"
#include "modules/logic/XCTLProcessingDriver.h"
#include "support/XLogicModuleSet.h"
#include <atomic>
#include <memory>
#include <vector>

namespace
{
    class BenchmarkClock : public XCTLClock
    {
    public:
        juce::int64 XgetMilliseconds() override { return now.load(); }
        std::atomic<juce::int64> now { 0 };
    };

    // 100 groups of ten logic modules. In each, a feedback module and an inverter make a
    // value that flips every pass; gates, a flip-flop, a store, a delay, a flicker filter and a
    // trigger queue follow it, so every module has work in every pass.
    struct MixedSchematic
    {
        MixedSchematic()
        {
            if (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) 800100) == nullptr)
                XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            juce::uint16 componentID = 1;
            for (int group = 0; group < 100; ++group)
            {
                const juce::int32 b = 1 + 10 * group;
                add (800600, componentID++, { b + 1 }, { b });           // feedback
                add (800102, componentID++, { b }, { b + 1 });           // NOT
                add (800100, componentID++, { b + 1, b }, { b + 2 }, 2); // AND
                add (800101, componentID++, { b + 1, b + 2 }, { b + 3 }, 2); // OR
                add (800103, componentID++, { b, b + 3 }, { b + 4 }, 2); // XOR
                add (800108, componentID++, { b + 4, b + 1, b + 3 }, { b + 5 }); // flip-flop
                add (800603, componentID++, { b + 5 }, { b + 6 });       // store
                add (800104, componentID++, { b + 6 }, { b + 7 });       // delay
                add (800107, componentID++, { b + 7 }, { b + 8 });       // flicker filter
                add (800106, componentID++, { b + 8 }, { b + 9 });       // trigger queue
            }
            driver.XsetClock (&clock);
            driver.XloadModules (set.modules, 0);
            driver.XstartProcessing();
        }
        ~MixedSchematic() { driver.XunloadModules(); }

        void add (VelmarObjectID id, juce::uint16 componentID, std::vector<juce::int32> inputs, std::vector<juce::int32> outputs,
                  int inputGroups = -1)
        {
            set.XaddModule (id, componentID, inputs, outputs, inputGroups);
        }

        XLogicModuleSet set;
        BenchmarkClock clock;
        XCTLProcessingDriver driver;
    };
}

// One pass of the driver over 1,000 logic modules of mixed kinds, 10 ms of its clock apart.
static void BM_LogicPassOver1000MixedModules (benchmark::State& state)
{
    MixedSchematic schematic;
    for (auto _ : state)
    {
        schematic.clock.now += 10;
        schematic.driver.XrunPass();
    }
    state.SetItemsProcessed (state.iterations() * schematic.set.modules.size());
    state.counters["modules"] = (double) schematic.set.modules.size();
}
BENCHMARK (BM_LogicPassOver1000MixedModules)->Unit (benchmark::kMicrosecond);
