#include <gtest/gtest.h>
#include "foundation/XWakeEvent.h"
#include <atomic>
#include <chrono>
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

// Two threads handing a turn back and forth many times: every signal to a thread that is
// falling asleep at that moment wakes it (a lost wake-up leaves a turn waiting to the limit).
TEST (XWakeEventTest, NoSignalIsLostBetweenTwoThreadsTakingTurns)
{
    constexpr int turns = 20000;
    XWakeEvent ping, pong;
    std::atomic<int> missed { 0 };
    std::thread other ([&] {
        for (int n = 0; n < turns; ++n)
        {
            if (! ping.Xwait (30000))
                ++missed;
            pong.Xsignal();
        }
    });
    for (int n = 0; n < turns; ++n)
    {
        ping.Xsignal();
        if (! pong.Xwait (30000))
            ++missed;
    }
    other.join();
    EXPECT_EQ (missed.load(), 0);
}

// A wait with a limit ends at about its limit without a signal, and a signal given by another
// thread while it sleeps ends it early.
TEST (XWakeEventTest, ALimitedWaitEndsAtItsLimitOrAtASignal)
{
    XWakeEvent event, started;
    const auto from = std::chrono::steady_clock::now();
    EXPECT_FALSE (event.Xwait (30));
    EXPECT_GE (std::chrono::steady_clock::now() - from, std::chrono::milliseconds (30));

    std::atomic<bool> woken { false };
    std::thread sleeper ([&] {
        started.Xsignal();
        woken = event.Xwait (60000);
    });
    ASSERT_TRUE (started.Xwait (60000));
    event.Xsignal();
    sleeper.join();
    EXPECT_TRUE (woken);
}
