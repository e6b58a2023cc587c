#include <benchmark/benchmark.h>
#include "ids/XUniqueAudioIOBufferID.h"
#include "ids/XUniqueLogicIOBufferID.h"

// Handing out 20,000 generic IO buffer numbers from a fresh numbering object, as a large
// compile run does.
static void BM_HandOut20000IOBufferNumbers (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto audio = std::make_unique<XUniqueKalimbreAudioIOBufferID> (8, 16, 4);
        for (int i = 0; i < 20000; ++i)
            benchmark::DoNotOptimize (audio->XgetNextIOBufferID());
        benchmark::DoNotOptimize (audio->XgetLargestIOBufferID());
    }
    state.SetItemsProcessed (state.iterations() * 20000);
}
BENCHMARK (BM_HandOut20000IOBufferNumbers)->Unit (benchmark::kMicrosecond);

// The same with every third number given back and taken again, so the search restarts
// below the numbers in use.
static void BM_HandOut20000WithReleases (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto logic = std::make_unique<XUniqueOrvaneLogicIOBufferID>();
        for (int i = 0; i < 20000; ++i)
        {
            const auto number = logic->XgetNextIOBufferID();
            if (i % 3 == 0)
            {
                logic->XreleaseIOBufferID (number);
                benchmark::DoNotOptimize (logic->XgetNextIOBufferID());
            }
        }
    }
    state.SetItemsProcessed (state.iterations() * 20000);
}
BENCHMARK (BM_HandOut20000WithReleases)->Unit (benchmark::kMicrosecond);
