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
    XPeriodicReRead();

    // One network tick; true when a re-read is due now.
    bool Xtick (bool deviceOnline);
    int XgetCounter() const noexcept { return counter.load(); }

private:
    void xrestart (int period);

    std::atomic<int> counter { 0 };
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (XPeriodicReRead)
};
