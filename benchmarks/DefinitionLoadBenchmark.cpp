#include <benchmark/benchmark.h>
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XSystemSetting.h"

// The runtime's start-up library load: the embedded set of mode 1 and the (absent) user file.
static void BM_StartupLibraryLoad (benchmark::State& state)
{
    juce::TemporaryFile dataFolder;
    dataFolder.getFile().createDirectory();
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.dataFolder = dataFolder.getFile().getFullPathName();

    auto& manager = XDefinitionLibraryManager::C_Singleton;
    int definitions = 0;
    for (auto _ : state)
    {
        manager.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        state.PauseTiming();
        definitions = 0;
        for (int type = 0; type < VELMAR_DEF_LIB_COUNT; ++type)
            definitions += manager.XgetLibrary (type)->XgetNumDefinitions();
        manager.XcleanupLibraries();
        state.ResumeTiming();
    }
    state.counters["definitions"] = definitions;
    dataFolder.getFile().deleteRecursively();
}
BENCHMARK (BM_StartupLibraryLoad)->Unit (benchmark::kMillisecond);

// Lookups by ID and by name across the libraries, as the factory and the proxy managers do.
static void BM_DefinitionLookup (benchmark::State& state)
{
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    manager.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    const auto* device = manager.XgetDefinition (701003u);
    const auto name = device != nullptr ? device->name : juce::String ("missing");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (manager.XgetDefinition (130020u));
        benchmark::DoNotOptimize (manager.XgetDefinition (name));
    }
    manager.XcleanupLibraries();
}
BENCHMARK (BM_DefinitionLookup);
