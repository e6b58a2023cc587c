#include <gtest/gtest.h>
#include "foundation/XWakeEvent.h"
#include <atomic>
#include <thread>

// A signal given before the wait is kept for it, and taken by it.
TEST (XWakeEventTest, ASignalGivenBeforeTheWaitIsKeptAndTakenOnce)
{
    XWakeEvent event;
    event.Xsignal();
    event.Xsignal();
    EXPECT_TRUE (event.Xwait (0));
    EXPECT_FALSE (event.Xwait (0));
    EXPECT_FALSE (event.Xwait (20));
}

// A thread asleep without a limit wakes when another thread signals.
TEST (XWakeEventTest, ASleeperWithoutLimitWakesOnASignalFromAnotherThread)
{
    XWakeEvent event, started;
    std::atomic<bool> woken { false };
    std::thread sleeper ([&] {
        started.Xsignal();
        woken = event.Xwait (-1);
    });
    ASSERT_TRUE (started.Xwait (60000));
    event.Xsignal();
    sleeper.join();
    EXPECT_TRUE (woken);
}
