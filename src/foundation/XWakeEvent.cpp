#include "foundation/XWakeEvent.h"
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace xwakeevent
{
    static_assert (sizeof (std::atomic<int>) == sizeof (int), "the futex word is the atomic's int");

    static int* word (std::atomic<int>& value) { return reinterpret_cast<int*> (&value); }

    // Sleeps while the word holds expected, at most timeout (none when null).
    static void sleepWhile (std::atomic<int>& value, int expected, const timespec* timeout)
    {
        ::syscall (SYS_futex, word (value), FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
    }

    static void wakeAll (std::atomic<int>& value)
    {
        ::syscall (SYS_futex, word (value), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    }
}

void XWakeEvent::Xsignal()
{
    signalled.store (1);
    // A sleeper that announced itself after this load sees the signal before it sleeps.
    if (sleepers.load() > 0)
        xwakeevent::wakeAll (signalled);
}

bool XWakeEvent::Xwait (int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs < 0 ? 0 : timeoutMs);
    for (;;)
    {
        if (signalled.exchange (0) == 1)
            return true;
        timespec remaining {};
        if (timeoutMs >= 0)
        {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds> (deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            remaining.tv_sec = (time_t) (left / 1000000000);
            remaining.tv_nsec = (long) (left % 1000000000);
        }
        sleepers.fetch_add (1);
        // Announced first, then looked again: a signal given meanwhile is not slept through.
        if (signalled.load() == 0)
            xwakeevent::sleepWhile (signalled, 0, timeoutMs >= 0 ? &remaining : nullptr);
        sleepers.fetch_sub (1);
    }
}
