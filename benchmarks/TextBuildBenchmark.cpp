// The two text builders at growing sizes: splitting a definition attribute into tokens (one
// long quoted run kept whole, or split at every blank) and escaping a label for a page script.
// Time per character stays flat when the building is linear.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "model/XSizableComponent.h"

namespace textbuildbenchmark
{
    // The piece repeated, cut to n characters.
    juce::String repeatedTo (const char* piece, int n)
    {
        juce::MemoryOutputStream out;
        const auto unit = juce::String::fromUTF8 (piece);
        for (int length = 0; length < n; length += unit.length())
            out << unit;
        return out.toUTF8().substring (0, n);
    }
}

static void BM_SplitTokens (benchmark::State& state)
{
    using namespace textbuildbenchmark;
    const auto n = (int) state.range (0);
    const bool keepQuoted = state.range (1) != 0;
    const auto text = "\"" + repeatedTo ("abcd ", n - 2) + "\"";
    for (auto _ : state)
        benchmark::DoNotOptimize (XDefinitionAttributeReader::XsplitTokens (text, keepQuoted).size());
    state.SetItemsProcessed (state.iterations() * n);
    state.SetLabel (keepQuoted ? "one quoted token" : "split at blanks");
}
BENCHMARK (BM_SplitTokens)->ArgsProduct ({ { 1 << 10, 1 << 13, 1 << 16, 1 << 19 }, { 1, 0 } })->Unit (benchmark::kMicrosecond);

static void BM_EscapeForPageScript (benchmark::State& state)
{
    using namespace textbuildbenchmark;
    const auto n = (int) state.range (0);
    // Plain letters, every escaped kind, a non-ASCII letter and a line separator.
    const auto text = repeatedTo ("Gain <\"A\"> & 'B'\\\n\r\t\xc3\xa9\xe2\x80\xa8 level ", n);
    for (auto _ : state)
        benchmark::DoNotOptimize (XSizableComponent::XescapeForJavaScript (text).length());
    state.SetItemsProcessed (state.iterations() * n);
}
BENCHMARK (BM_EscapeForPageScript)->RangeMultiplier (8)->Range (1 << 10, 1 << 19)->Unit (benchmark::kMicrosecond);
