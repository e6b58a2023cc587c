#include <gtest/gtest.h>
#include "live/XOnlineActionRetry.h"
#include <vector>

namespace xonlineactionretrytest
{

// Ticks (heard and reachable) until the retry asks to run; -1 when it does not within limit.
static int ticksUntilRun (XOnlineActionRetry& retry, int limit = 100)
{
    for (int tick = 1; tick <= limit; ++tick)
        if (retry.Xtick (true, true))
            return tick;
    return -1;
}

TEST (XOnlineActionRetryTest, AFailedActionRunsAgainAtGrowingIntervalsUntilItSucceeds)
{
    XOnlineActionRetry retry;
    EXPECT_EQ (ticksUntilRun (retry), -1);   // nothing owed

    retry.XactionStarted();
    EXPECT_FALSE (retry.Xtick (true, true));   // running
    retry.XactionEnded (false);
    std::vector<int> intervals;
    for (int i = 0; i < 7; ++i)
    {
        intervals.push_back (ticksUntilRun (retry));
        EXPECT_FALSE (retry.Xtick (true, true));   // running until it ends
        retry.XactionEnded (false);
    }
    EXPECT_EQ (intervals, (std::vector<int> { 1, 2, 4, 8, 16, 30, 30 }));

    intervals.clear();
    intervals.push_back (ticksUntilRun (retry));
    retry.XactionEnded (true);
    EXPECT_FALSE (retry.XisOwed());
    EXPECT_EQ (ticksUntilRun (retry), -1);
}

TEST (XOnlineActionRetryTest, ItWaitsForTheDeviceToBeHeardAndReachableAndForgetsItOffline)
{
    XOnlineActionRetry retry;
    retry.XactionStarted();
    retry.XactionEnded (false);
    // Not heard, or heard while its address is barred: no run, however long.
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_FALSE (retry.Xtick (false, true));
        EXPECT_FALSE (retry.Xtick (true, false));
    }
    // The first tick that finds it reachable runs it.
    EXPECT_TRUE (retry.Xtick (true, true));
    retry.XqueueFailed();
    EXPECT_TRUE (retry.Xtick (true, true));

    // Offline forgets what was owed; a new go-online starts the intervals over.
    retry.XactionEnded (false);
    retry.XdeviceOffline();
    EXPECT_FALSE (retry.XisOwed());
    EXPECT_EQ (ticksUntilRun (retry), -1);
    retry.XactionStarted();
    retry.XactionEnded (false);
    EXPECT_EQ (ticksUntilRun (retry), 1);
}

} // namespace xonlineactionretrytest
