// Bytes per second read from what a peer sends: a 4 MiB file target with a "[" every other
// byte, and a "SetStr" message whose 4 MiB value of Latin-1 bytes is read as its text. Both
// take time linear in their length; SetBytesProcessed gives the rate in MiB/s.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XUtility.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include <vector>

namespace
{
    constexpr size_t inputSize = 4u << 20;
}

static void BM_FileTargetOfBrackets (benchmark::State& state)
{
    std::vector<juce::uint8> target (inputSize, ' ');
    for (size_t n = 0; n < inputSize; n += 2)
        target[n] = '[';
    target.back() = ']';
    for (auto _ : state)
    {
        unsigned nameLength = 0;
        juce::Array<unsigned> info;
        benchmark::DoNotOptimize (XOrvaneMessage::XinterpretFileTargetInfo (target.data(), (unsigned) target.size(), nameLength, info));
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) inputSize);
}
BENCHMARK (BM_FileTargetOfBrackets)->Unit (benchmark::kMillisecond);

static void BM_Latin1ValueOfAStringMessage (benchmark::State& state)
{
    std::vector<juce::uint8> value (inputSize);
    for (size_t n = 0; n < inputSize; ++n)
        value[n] = (juce::uint8) (0x80 + n % 0x80);
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandSetStr);
    message.XaddSegment (VelmarOrvaneCommandSetStr, reinterpret_cast<const juce::uint8*> ("/Dev/Name"), 9, value.data(), (unsigned) value.size());
    const std::vector<juce::uint8> bytes (message.XgetBuildBuffer(), message.XgetBuildBuffer() + message.XgetBuildLength());
    for (auto _ : state)
    {
        XOrvaneStringMessage received;
        const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
        received.XinterpretMessageBuffer (bytes.data(), (unsigned) bytes.size());
        received.XinterpretNextSegment (t, tl, v, vl);
        benchmark::DoNotOptimize (XUtility::XcreateStringFromLatin1 (v, vl).length());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) inputSize);
}
BENCHMARK (BM_Latin1ValueOfAStringMessage)->Unit (benchmark::kMillisecond);
