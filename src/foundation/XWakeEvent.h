#pragma once
#include <condition_variable>
#include <mutex>

// Wakes a thread that sleeps until another one has something for it. The waiter is notified
// after the lock is released, so it does not wake only to sleep again on the signaller's lock:
// one wake-up per signal (the framework's event notifies while holding its lock).
class XWakeEvent
{
public:
    void Xsignal()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            signalled = true;
        }
        condition.notify_all();
    }

    // Sleeps until signalled, at most timeoutMs (no limit when negative); true when signalled.
    // Takes the signal.
    bool Xwait (int timeoutMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        const auto isSignalled = [this] { return signalled; };
        if (timeoutMs < 0)
            condition.wait (lock, isSignalled);
        else if (! condition.wait_for (lock, std::chrono::milliseconds (timeoutMs), isSignalled))
            return false;
        signalled = false;
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool signalled = false;
};
