/*
 * Supplies the control clock in use. It is a file-local monotonic clock built on JUCE's
 * high-resolution millisecond counter, unless a clock has been installed. An installed clock takes
 * the monotonic clock's place until null is set again.
 */
#include "gui/controls/XControlClock.h"

namespace
{
    class XMonotonicControlClock : public XControlClock
    {
    public:
        juce::int64 XnowMilliseconds() override
        {
            // The counter gives milliseconds as a double; the cast drops the fraction.
            return (juce::int64) juce::Time::getMillisecondCounterHiRes();
        }
    };

    XMonotonicControlClock C_monotonicControlClock;
    // Read and written on the message thread only.
    XControlClock* C_installedControlClock = nullptr;
}

XControlClock& XControlClock::XgetInstance()
{
    return C_installedControlClock != nullptr ? *C_installedControlClock : C_monotonicControlClock;
}

void XControlClock::XsetInstance (XControlClock* clock)
{
    C_installedControlClock = clock;
}
