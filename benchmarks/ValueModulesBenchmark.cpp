/*
 * Times the control-logic driver and single logic modules on their own. ValueSchematic loads the
 * definitions when needed, adds 100 chains of ten modules to an XLogicModuleSet, and hands them to
 * an XCTLProcessingDriver that reads a clock the benchmark advances by hand, one pass per
 * iteration. StreamModule connects one module straight to a vector of vars with presence and
 * change flags and calls its processing once for each block. BM_MebibyteOfStreamsThrough pushes
 * 256 generated 4 KiB blocks through such a module, and each registration passes the module ID,
 * channel count and a setup function that sets parameters before initialisation.
 */
#include <benchmark/benchmark.h>
#include "definitions/XDefinitionLibraryManager.h"
#include "modules/logic/XCTLProcessingDriver.h"
#include "support/XLogicModuleSet.h"
#include <atomic>
#include <vector>

namespace
{
    // The driver reads time only through this counter, so each pass sees exactly the time the
    // benchmark set.
    class ValueBenchmarkClock : public XCTLClock
    {
    public:
        juce::int64 XgetMilliseconds() override { return now.load(); }
        std::atomic<juce::int64> now { 0 };
    };

    void loadDefinitions()
    {
        // The libraries are initialised only when this definition is missing, so benchmarks that
        // each build a schematic do not load them twice.
        if (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) 800100) == nullptr)
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    }

    // 100 groups of ten modules of the numeric, byte-stream and converter kinds. A logic feedback
    // and an inverter flip a state every pass; it becomes a number, is mapped, encoded as bytes,
    // cut, decoded, delayed, tested and queued, so that every module has work in every pass.
    struct ValueSchematic
    {
        ValueSchematic()
        {
            loadDefinitions();
            juce::uint16 componentID = 1;
            for (int group = 0; group < 100; ++group)
            {
                // Each group takes 12 signal numbers from 1 + 12 × group and uses b to b + 10:
                // group 0 uses 1–11 and group 1 uses 13–23, so no two groups share a signal.
                const juce::int32 b = 1 + 12 * group;
                // The feedback reads the NOT's output (b + 1) and writes the NOT's input (b),
                // closing the loop that flips every pass.
                set.XaddModule (800600, componentID++, { b + 1 }, { b });                                       // feedback
                set.XaddModule (800102, componentID++, { b }, { b + 1 });                                       // NOT
                set.XaddModule (800501, componentID++, { b + 1 }, { b + 2 }, -1, { { 2, 100.0 }, { 3, 0.0 } }); // LTON
                set.XaddModule (800301, componentID++, { b + 2 }, { b + 3 }, -1,
                                { { 2, 0.0 }, { 3, 100.0 }, { 4, 0.0 }, { 5, 1.0 } });                         // NRCONV
                set.XaddModule (800504, componentID++, { b + 3 }, { b + 4 }, -1, { { 2, 4 } });                 // NTOB
                set.XaddModule (800401, componentID++, { b + 4 }, { b + 5 }, -1, {});                           // BEXTRA
                set.XaddModule (800507, componentID++, { b + 5 }, { b + 6 }, -1, { { 3, 0 } });                 // BTON
                set.XaddModule (800303, componentID++, { b + 6 }, { b + 7 }, -1, { { 2, 20 } });                // NDELAY
                set.XaddModule (800302, componentID++, { b + 7 }, { b + 8, b + 9 }, -1, {});                    // NIF
                // Reads b + 5 like BTON, so one byte stream feeds two modules.
                set.XaddModule (800409, componentID++, { b + 5 }, { b + 10 }, -1, {});                          // BQUEUE
            }
            driver.XsetClock (&clock);
            driver.XloadModules (set.modules, 0);
            driver.XstartProcessing();
        }
        // The destructor body runs before any member is destroyed, so the driver unloads the
        // modules while the set still holds them.
        ~ValueSchematic() { driver.XunloadModules(); }

        XLogicModuleSet set;
        // Declared before the driver, so it is destroyed after it, and the pointer given by
        // XsetClock stays valid for the driver's whole life.
        ValueBenchmarkClock clock;
        XCTLProcessingDriver driver;
    };

    // One module of one input and one output, worked directly with its own buffers.
    struct StreamModule
    {
        StreamModule (VelmarObjectID id, XLogicModuleSet::Settings settings, int channels, void (*setup) (XCTLCompilableComponent&))
        {
            loadDefinitions();
            std::vector<juce::int32> outputs;
            for (int c = 0; c < channels; ++c)
                outputs.push_back (2 + c);
            module = set.XaddModule (id, 1, { 1 }, outputs, channels, settings);
            if (setup != nullptr)
                setup (*module);
            // With channels + 2 slots each signal number is its own index; for example, four
            // channels use slots 0–5, and slot 0 is never written here.
            store.resize ((size_t) channels + 2);
            for (auto& v : store)
                pointers.push_back (&v);
            // These are char vectors rather than vector<bool>, which has no data() to hand over as
            // bool*.
            present.assign (store.size(), 0);
            changed.assign (store.size(), 0);
            // The setup function has already run, so its values are in the module when processing
            // is initialised.
            module->XinitializeProcessControl();
        }
        ~StreamModule() { module->XcleanupProcessControl(); }

        void process (const juce::MemoryBlock& block)
        {
            store[1] = juce::var (block);
            // Flagged present and changed each time, so every block counts as a new input.
            present[1] = changed[1] = true;
            // clearQuick keeps the allocations, so these do not grow or reallocate over the calls.
            targets.clearQuick();
            texts.clearQuick();
            module->XprocessControlModule (pointers.data(), reinterpret_cast<bool*> (present.data()),
                                           reinterpret_cast<bool*> (changed.data()), (int) store.size(), targets, texts);
        }

        XLogicModuleSet set;
        XCTLCompilableComponent* module = nullptr;
        std::vector<juce::var> store;
        std::vector<juce::var*> pointers;
        std::vector<char> present, changed;
        juce::Array<juce::String*> targets;
        juce::StringArray texts;
    };
}

// One pass of the driver over 1,000 numeric, byte-stream and converter modules, 10 ms apart.
static void BM_LogicPassOver1000ValueModules (benchmark::State& state)
{
    ValueSchematic schematic;
    for (auto _ : state)
    {
        // Each pass comes 10 ms after the last, so the 20 ms delays see time move.
        schematic.clock.now += 10;
        schematic.driver.XrunPass();
    }
    // Counted per module: 1,000 for each pass.
    state.SetItemsProcessed (state.iterations() * schematic.set.modules.size());
    state.counters["modules"] = (double) schematic.set.modules.size();
}
BENCHMARK (BM_LogicPassOver1000ValueModules)->Unit (benchmark::kMicrosecond);

// 1 MiB of streams (256 of 4 KiB) through one extractor or converter, each stream a new input
// (reported and converted, with its hex text).
static void BM_MebibyteOfStreamsThrough (benchmark::State& state, VelmarObjectID id, XLogicModuleSet::Settings settings,
                                         int channels, void (*setup) (XCTLCompilableComponent&))
{
    StreamModule stage (id, settings, channels, setup);
    std::vector<juce::MemoryBlock> streams;
    juce::Random random (5);
    for (int n = 0; n < 256; ++n)
    {
        juce::MemoryBlock block (4096);
        for (size_t k = 0; k < block.getSize(); ++k)
            block[k] = (char) (k % 64 == 63 ? 0x2c : '0' + random.nextInt (10));
        streams.push_back (block);
    }
    for (auto _ : state)
        for (const auto& block : streams)
            stage.process (block);
    // 256 × 4,096 bytes, one MiB, per iteration.
    state.SetBytesProcessed (state.iterations() * 256 * 4096);
}
namespace
{
    // Four quarters of the stream, respectively four fields ended by 0x2c.
    void quarters (XCTLCompilableComponent& m)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Channel c gets the range 1024c to 1024c + 1023; for example, channel 1 gets
            // 1024–2047, and the four ranges cover the 4,096-byte block exactly.
            m.XsetCurrentValue (0, (juce::uint8) c, 0, 2, 1024 * c);
            m.XsetCurrentValue (0, (juce::uint8) c, 0, 3, 1024 * c + 1023);
        }
    }
    void fields (XCTLCompilableComponent& m)
    {
        for (int c = 0; c < 4; ++c)
        {
            m.XsetCurrentValue (0, (juce::uint8) c, 0, 2, true);
            // Uses the same byte the generator places every 64 bytes.
            m.XsetCurrentValue (0, (juce::uint8) c, 0, 4, 0x2c);
        }
    }
    // The converters' data type (parameter 3, respectively 2) set to 4, a double.
    void doubleInParameter3 (XCTLCompilableComponent& m) { m.XsetCurrentValue (0, 255, 0, 3, 4); }
    void doubleInParameter2 (XCTLCompilableComponent& m) { m.XsetCurrentValue (0, 255, 0, 2, 4); }
}
// Four channels, so the module's store has six slots.
BENCHMARK_CAPTURE (BM_MebibyteOfStreamsThrough, BEXTRA_4_quarters, 800401, {}, 4, &quarters)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MebibyteOfStreamsThrough, BEXVAR_4_fields, 800408, {}, 4, &fields)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MebibyteOfStreamsThrough, BTON_double, 800507, {}, 1, &doubleInParameter3)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MebibyteOfStreamsThrough, BSTON_double, 800508, {}, 1, &doubleInParameter2)->Unit (benchmark::kMillisecond);
// No setup function: the constructor skips the call.
BENCHMARK_CAPTURE (BM_MebibyteOfStreamsThrough, BTOL, 800506, {}, 1, nullptr)->Unit (benchmark::kMillisecond);
