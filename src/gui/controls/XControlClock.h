#pragma once
#include "foundation/XJuceHeaders.h"

// The millisecond clock of the panel widgets' timing (a momentary button's hold and repeat).
// It never goes back: a change of the wall clock does not shift a held button. Tests install
// their own.
class XControlClock
{
public:
    virtual ~XControlClock() = default;

    // Milliseconds from an arbitrary start; never decreasing.
    virtual juce::int64 XnowMilliseconds() = 0;

    // The clock in use.
    static XControlClock& XgetInstance();
    // Installs a clock (not owned); null restores the monotonic system clock.
    static void XsetInstance (XControlClock* clock);
};
