#include "network/XNetworkClock.h"
#include <atomic>
#include <chrono>

namespace
{
    std::atomic<XNetworkClock*> installed { nullptr };
}

juce::int64 XNetworkClock::Xnow()
{
    if (auto* clock = installed.load())
        return clock->XnowMilliseconds();
    return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void XNetworkClock::XsetInstance (XNetworkClock* clock)
{
    installed = clock;
}
