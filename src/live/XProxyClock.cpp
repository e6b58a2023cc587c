/*
 * Provides the system clock and lets one other clock be installed through an atomic pointer, so
 * the clock can be switched from any thread; XgetInstance falls back to the system clock while
 * none is installed.
 */
#include "live/XProxyClock.h"
#include <atomic>
#include <sys/time.h>

namespace
{
    class XSystemProxyClock : public XProxyClock
    {
    public:
        juce::int64 XnowMilliseconds() override
        {
            struct timeval now {};
            gettimeofday (&now, nullptr);
            // E.g. 5 s and 2,500 us give 5002 ms; the sub-millisecond rest is dropped.
            return (juce::int64) now.tv_sec * 1000 + (juce::int64) now.tv_usec / 1000;
        }

        void Xsleep (int milliseconds) override
        {
            // Zero or negative pauses return at once.
            if (milliseconds > 0)
                juce::Thread::sleep (milliseconds);
        }
    };

    XSystemProxyClock C_systemClock;
    std::atomic<XProxyClock*> C_installedClock { nullptr };
}

XProxyClock& XProxyClock::XgetInstance()
{
    auto* clock = C_installedClock.load();
    return clock != nullptr ? *clock : C_systemClock;
}

void XProxyClock::XsetInstance (XProxyClock* clock)
{
    C_installedClock = clock;
}
