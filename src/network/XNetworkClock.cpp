#include "network/XNetworkClock.h"
#include <atomic>
#include <chrono>
#include <mutex>

namespace
{
    std::atomic<XNetworkClock*> installed { nullptr };
    // Held while an installed clock is read and while one is installed or removed.
    std::mutex installedMutex;

    juce::int64 steadyMilliseconds()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }
}

juce::int64 XNetworkClock::Xnow()
{
    if (installed.load() == nullptr)
        return steadyMilliseconds();
    const std::lock_guard<std::mutex> held (installedMutex);
    if (auto* clock = installed.load())
        return clock->XnowMilliseconds();
    return steadyMilliseconds();
}

void XNetworkClock::XsetInstance (XNetworkClock* clock)
{
    // Once this returns no thread reads the clock replaced.
    const std::lock_guard<std::mutex> held (installedMutex);
    installed = clock;
}
