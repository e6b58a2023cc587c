#pragma once
#include "foundation/XJuceHeaders.h"

// The millisecond time base of the logic modules that keep time, read once per processing
// call. The default is monotonic, so a step of the wall clock neither stalls nor fires a
// module's due times; tests give modules a clock of their own.
class XCTLClock
{
public:
    virtual ~XCTLClock() = default;
    virtual juce::int64 XgetMilliseconds() = 0;

    // The process's monotonic clock.
    static XCTLClock& XgetMonotonicClock();
};
