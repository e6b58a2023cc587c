/*
 * Keeps one lazily created clean-up thread that owns retired threads in a queue and stops them one
 * by one, never killing any. XstopOrHandOver stops a thread inline or queues it. run drains the
 * queue and requeues threads that outlive C_stopLimitMs. XshutdownInstance stops the manager, then
 * the queued threads, lets go of any still running, and deletes the manager.
 */
#include "network/XNetworkThreadCleanupManager.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"
#include <sys/time.h>

std::atomic<XNetworkThreadCleanupManager*> XNetworkThreadCleanupManager::C_Singleton { nullptr };
// Default wait for one stop attempt; the manager's own shutdown wait is 2 * 10000 + 1000 = 21000
// ms.
int XNetworkThreadCleanupManager::C_stopLimitMs = 10000;

namespace
{
    juce::int64 wallClockMs()
    {
        struct timeval tv {};
        ::gettimeofday (&tv, nullptr);
        // Used only to time one stop attempt for the slow-stop log.
        return (juce::int64) tv.tv_sec * 1000 + tv.tv_usec / 1000;
    }
}

XNetworkThreadCleanupManager::XNetworkThreadCleanupManager()
    : juce::Thread ("XNetworkCleanupThrad")
{
}

XNetworkThreadCleanupManager::~XNetworkThreadCleanupManager()
{
    signalThreadShouldExit();
    notify();
    // No limit: run returns once it sees the exit flag, after any stop attempt it is in.
    waitForThreadToExit (-1);
}

juce::CriticalSection& XNetworkThreadCleanupManager::xcreateLock()
{
    static juce::CriticalSection lock;
    return lock;
}

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::XgetInstance()
{
    // Fast path without the lock; the second check under the lock keeps two first callers from
    // each creating a manager.
    if (auto* existing = C_Singleton.load())
        return existing;

    const juce::ScopedLock sl (xcreateLock());
    if (auto* existing = C_Singleton.load())
        return existing;
    auto* manager = new XNetworkThreadCleanupManager();
    manager->startThread();
    // Published only after startThread, so a caller on the fast path gets a manager whose thread
    // is started.
    C_Singleton = manager;
    return manager;
}

bool XNetworkThreadCleanupManager::XstopThreadWithoutKill (juce::Thread* thread, int timeoutMs)
{
    if (thread == nullptr)
        return true;
    thread->signalThreadShouldExit();
    thread->notify();
    return thread->waitForThreadToExit (timeoutMs);
}

void XNetworkThreadCleanupManager::XstopOrHandOver (std::unique_ptr<juce::Thread> thread, int timeoutMs)
{
    if (thread == nullptr)
        return;
    // A thread cannot wait for its own exit, so the calling thread is always queued; any other
    // thread is queued only when the wait times out.
    if (thread.get() != juce::Thread::getCurrentThread() && XstopThreadWithoutKill (thread.get(), timeoutMs))
        thread.reset();
    else
        XgetInstance()->XaddThreadToCleanup (std::move (thread));
}

void XNetworkThreadCleanupManager::XaddThreadToCleanup (std::unique_ptr<juce::Thread> thread)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.push_back (std::move (thread));
    }
    notify();
}

int XNetworkThreadCleanupManager::XgetQueueSize() const
{
    const juce::ScopedLock sl (queueLock);
    return (int) queue.size();
}

void XNetworkThreadCleanupManager::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (threadShouldExit())
        return;

    while (! threadShouldExit())
    {
        int queued = 0;
        {
            const juce::ScopedLock sl (queueLock);
            queued = (int) queue.size();
        }
        if (queued == 0)
        {
            // Sleeps up to a second, or until XaddThreadToCleanup notifies.
            wait (1000);
            continue;
        }

        std::unique_ptr<juce::Thread> thread;
        {
            const juce::ScopedLock sl (queueLock);
            // Checked again because the queue may have changed between the two locks.
            if (queue.empty())
                continue;
            thread = std::move (queue.front());
            queue.pop_front();
        }
        if (thread == nullptr)
            continue;

        const auto start = wallClockMs();
        const bool ended = XstopThreadWithoutKill (thread.get(), C_stopLimitMs);
        const auto elapsed = wallClockMs() - start;
        // A stop that took over 200 ms is logged even when it succeeded.
        if (elapsed > 200)
            XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : "
                                           + juce::String (elapsed));
        if (ended)
        {
            thread.reset();
        }
        else
        {
            // Still running: keep it queued and try again; killing it could leave its locks held.
            XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::run: Thread \"" + thread->getThreadName()
                                           + "\" did not stop within " + juce::String (C_stopLimitMs) + "ms, retrying later");
            const juce::ScopedLock sl (queueLock);
            // Goes to the back, so the other queued threads get their turn before this one is
            // retried.
            queue.push_back (std::move (thread));
        }
    }
}

void XNetworkThreadCleanupManager::XshutdownInstance()
{
    const juce::ScopedLock sl (xcreateLock());
    auto* manager = C_Singleton.load();
    if (manager == nullptr)
        return;

    // When the manager does not stop, run may still be using the queue, so the queue is left alone
    // and the manager is not deleted.
    if (! XstopThreadWithoutKill (manager, 2 * C_stopLimitMs + 1000))
    {
        XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::XshutdownInstance: clean-up thread did not stop; left running");
        C_Singleton = nullptr;
        return;
    }

    {
        const juce::ScopedLock ql (manager->queueLock);
        for (auto& thread : manager->queue)
        {
            if (thread == nullptr)
                continue;
            if (XstopThreadWithoutKill (thread.get(), C_stopLimitMs))
            {
                thread.reset();
                continue;
            }
            // Deleting a running thread would wait for it: it is let go instead.
            XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::XshutdownInstance: Thread \"" + thread->getThreadName()
                                           + "\" did not stop; left running");
            (void) thread.release();
        }
        manager->queue.clear();
    }
    // A later XgetInstance then creates a new manager.
    C_Singleton = nullptr;
    delete manager;
}
