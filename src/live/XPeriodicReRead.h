#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>

// Counts network ticks towards a DSP device's periodic re-read of all values. The period is
// the "dspPeriodicRead" setting in ticks (0 or less: none); counters start at a random
// negative offset so devices found together do not re-read together, and restart so while
// the device is offline or the re-read is off.
class XPeriodicReRead
{
public:
    // Returns an offset in [0, period) for a counter's start; period is at least 1.
    using XOffsetSource = int (*) (int period);

    XPeriodicReRead();

    // One network tick; true when a re-read is due now.
    bool Xtick (bool deviceOnline);
    int XgetCounter() const noexcept { return counter.load(); }

    // Replaces the random offsets (tests); nullptr restores them.
    static void XsetOffsetSource (XOffsetSource source) noexcept;

private:
    void xrestart (int period);
    static int xoffset (int period);

    std::atomic<int> counter { 0 };

    JUCE_DECLARE_NON_COPYABLE (XPeriodicReRead)
};
