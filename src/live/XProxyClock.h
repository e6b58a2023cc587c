#pragma once
#include "foundation/XJuceHeaders.h"

// The time and the pauses of the proxy layer: the spacing between two writes of a parameter
// proxy and the pause after a send. The default is the system clock and a real sleep; tests
// install their own so that they need not wait.
class XProxyClock
{
public:
    virtual ~XProxyClock() = default;

    // Milliseconds since the epoch of the system clock.
    virtual juce::int64 XnowMilliseconds() = 0;
    // Pauses the calling thread.
    virtual void Xsleep (int milliseconds) = 0;

    // The clock in use.
    static XProxyClock& XgetInstance();
    // Installs a clock (not owned); null restores the system clock.
    static void XsetInstance (XProxyClock* clock);
};
