#include <benchmark/benchmark.h>
#include <csignal>
#include "foundation/XJuceHeaders.h"

int main (int argc, char** argv)
{
    std::signal (SIGPIPE, SIG_IGN);
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
