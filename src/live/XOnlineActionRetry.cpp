/*
 * Every field is atomic, and each method reads or writes them one at a time.
 */
#include "live/XOnlineActionRetry.h"

void XOnlineActionRetry::XactionStarted()
{
    running = true;
    interval = 1;
}

void XOnlineActionRetry::XactionEnded (bool succeeded)
{
    if (succeeded)
    {
        owed = false;
        interval = 1;
    }
    else
    {
        const int wait = interval.load();
        countdown = wait;
        // Each failure doubles the wait: countdowns of 1, 2, 4, 8 and 16 ticks, then 30 from then
        // on.
        interval = juce::jmin (wait * 2, C_longestIntervalTicks);
        owed = true;
    }
    running = false;
}

void XOnlineActionRetry::XdeviceOffline()
{
    owed = false;
    interval = 1;
    countdown = 0;
}

bool XOnlineActionRetry::Xtick (bool deviceHeard, bool reachable)
{
    if (! owed.load() || running.load() || ! deviceHeard)
        return false;
    if (countdown.load() > 0)
        --countdown;
    // The countdown keeps falling while the device is unreachable, so the rerun comes at the first
    // reachable tick after it reaches zero.
    if (countdown.load() > 0 || ! reachable)
        return false;
    running = true;
    return true;
}
