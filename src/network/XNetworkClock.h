#pragma once
#include "foundation/XJuceHeaders.h"

// The time by which waits and periods that involve peers are measured (the transport's, the
// protocol services' and their callers'): a steady clock that never steps back. The default is
// the system's monotonic clock; tests install their own, so that a wait can be shown to end by
// the time passed rather than by the turns its loop has made.
class XNetworkClock
{
public:
    virtual ~XNetworkClock() = default;

    // Milliseconds from an arbitrary fixed start.
    virtual juce::int64 XnowMilliseconds() = 0;

    // The time of the clock in use.
    static juce::int64 Xnow();
    // Installs a clock (not owned); null restores the system's clock. Returns once no thread
    // reads the clock it replaces any more, so that clock may then be destroyed.
    static void XsetInstance (XNetworkClock* clock);
};
