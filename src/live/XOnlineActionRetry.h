#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>

// Whether a device's online action still owes its result, and when to run it again. An
// action that failed is run again at the first network tick that finds the device heard and
// reachable (no connect bar on its address), then, while it keeps failing, after 2, 4, 8 ...
// up to 30 ticks. Going offline forgets it: coming online runs the action anyway.
class XOnlineActionRetry
{
public:
    XOnlineActionRetry() = default;

    // The online command starts its action (with its own tries): the interval starts over.
    void XactionStarted();
    // An action ended; a failure is owed again.
    void XactionEnded (bool succeeded);
    void XdeviceOffline();
    // One network tick: true when the action should run again now (it then counts as running
    // until XactionEnded, or XqueueFailed when it could not be queued).
    bool Xtick (bool deviceHeard, bool reachable);
    void XqueueFailed() { running = false; }

    bool XisOwed() const { return owed.load(); }
    bool XisRunning() const { return running.load(); }

    static constexpr int C_longestIntervalTicks = 30;

private:
    std::atomic<bool> owed { false };
    std::atomic<bool> running { false };
    std::atomic<int> interval { 1 };
    std::atomic<int> countdown { 0 };

    JUCE_DECLARE_NON_COPYABLE (XOnlineActionRetry)
};
