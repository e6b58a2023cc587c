#include <benchmark/benchmark.h>
#include "support/XSchematicFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "modules/XCompilableComponent.h"

// The schematic compiler on a 500-module schematic of each family: the whole compile (IO
// buffer numbering, preparation with core assignment, netlist, presets, 3rd-party
// configuration, size and hash) and the validation (the preparation alone).
namespace
{
    // Newer family: 50 chains of ten; older family: its 4 KB core block holds 500 records only
    // when most modules have no points: 10 chained, 490 without points.
    std::unique_ptr<XSchematicFixture> makeSchematic (VelmarDSPType family)
    {
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (1);
        schematictest::XdefineTestKinds();
        auto fixture = std::make_unique<XSchematicFixture> (family, 1, 1000000);
        fixture->XaddFixedModules();
        fixture->XbuildChains (family == VELMAR_DSP_TYPE_ORVANE ? 500 : 10, 500);
        return fixture;
    }

    void compile (benchmark::State& state, VelmarDSPType family)
    {
        auto fixture = makeSchematic (family);
        for (auto _ : state)
        {
            auto compiled = fixture->Xcompile();
            if (! compiled.ok)
                state.SkipWithError (compiled.message.toRawUTF8());
            benchmark::DoNotOptimize (compiled.netlist->XgetNetlistHash());
        }
        state.SetItemsProcessed (state.iterations() * 500);
    }

    void validate (benchmark::State& state, VelmarDSPType family)
    {
        auto fixture = makeSchematic (family);
        for (auto _ : state)
        {
            VelmarResultStatus status = VELMAR_RESULT_OK;
            juce::String message;
            if (! fixture->Xvalidate (status, message))
                state.SkipWithError (message.toRawUTF8());
        }
        state.SetItemsProcessed (state.iterations() * 500);
    }
}

static void BM_SchematicCompileNewerFamily500Modules (benchmark::State& state) { compile (state, VELMAR_DSP_TYPE_ORVANE); }
BENCHMARK (BM_SchematicCompileNewerFamily500Modules)->Unit (benchmark::kMillisecond);

static void BM_SchematicCompileOlderFamily500Modules (benchmark::State& state) { compile (state, VELMAR_DSP_TYPE_KALIMBRE); }
BENCHMARK (BM_SchematicCompileOlderFamily500Modules)->Unit (benchmark::kMillisecond);

static void BM_SchematicValidateNewerFamily500Modules (benchmark::State& state) { validate (state, VELMAR_DSP_TYPE_ORVANE); }
BENCHMARK (BM_SchematicValidateNewerFamily500Modules)->Unit (benchmark::kMillisecond);

static void BM_SchematicValidateOlderFamily500Modules (benchmark::State& state) { validate (state, VELMAR_DSP_TYPE_KALIMBRE); }
BENCHMARK (BM_SchematicValidateOlderFamily500Modules)->Unit (benchmark::kMillisecond);
