/*
 * Implements the tick counter: the period is read from the settings on each tick, so a changed
 * setting applies at once. Counters start at minus a random offset and count up; a tick past the
 * period resets to 0 and reports a re-read due.
 */
#include "live/XPeriodicReRead.h"
#include "foundation/XSystemSetting.h"

namespace
{
    int xperiodSetting()
    {
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.dspPeriodicRead;
    }

    // Offset restarts use when the re-read is off.
    constexpr int C_idlePeriod = 60;

    int xrandomOffset (int period)
    {
        static juce::SpinLock lock;
        static juce::Random random (juce::Time::currentTimeMillis());
        const juce::SpinLock::ScopedLockType hold (lock);
        return random.nextInt (period);
    }

    std::atomic<XPeriodicReRead::XOffsetSource> offsetSource { &xrandomOffset };
}

void XPeriodicReRead::XsetOffsetSource (XOffsetSource source) noexcept
{
    offsetSource = source != nullptr ? source : &xrandomOffset;
}

int XPeriodicReRead::xoffset (int period)
{
    // Clamping keeps any source inside [0, period): with period 60 a source returning 75 gives 59.
    return juce::jlimit (0, period - 1, offsetSource.load() (period));
}

XPeriodicReRead::XPeriodicReRead()
{
    const int period = xperiodSetting();
    counter = period > 0 ? -xoffset (period) : 0;
}

void XPeriodicReRead::xrestart (int period)
{
    // Only a counter already past 0 restarts; one still in its negative offset keeps it, so
    // repeated offline ticks draw no new offsets.
    if (counter.load() > 0)
        counter = -xoffset (period);
}

bool XPeriodicReRead::Xtick (bool deviceOnline)
{
    const int period = xperiodSetting();
    if (period <= 0)
    {
        xrestart (C_idlePeriod);
        return false;
    }
    if (! deviceOnline)
    {
        xrestart (period);
        return false;
    }
    // fetch_add returns the old value: with period 3 from 0, ticks see 0, 1, 2 and 3 and return
    // false; the fifth sees 4, resets and returns true.
    if (counter.fetch_add (1) <= period)
        return false;
    counter = 0;
    return true;
}
