/*
 * Runs every registered Google Benchmark case inside a JUCE GUI scope, ignores SIGPIPE so writes
 * to closed sockets return errors, then shuts down the network singletons.
 */
#include <benchmark/benchmark.h>
#include <csignal>
#include "foundation/XJuceHeaders.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"

int main (int argc, char** argv)
{
    std::signal (SIGPIPE, SIG_IGN);
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    XNetworkTimerManager::XshutdownInstance();
    XNetworkThreadCleanupManager::XshutdownInstance();
    return 0;
}
