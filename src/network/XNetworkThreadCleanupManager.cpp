#include "network/XNetworkThreadCleanupManager.h"
#include "foundation/XLogger.h"
#include <sys/time.h>

std::atomic<XNetworkThreadCleanupManager*> XNetworkThreadCleanupManager::C_Singleton { nullptr };
int XNetworkThreadCleanupManager::C_stopLimitMs = 10000;

namespace
{
    juce::int64 wallClockMs()
    {
        struct timeval tv {};
        ::gettimeofday (&tv, nullptr);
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
    waitForThreadToExit (-1);
}

juce::CriticalSection& XNetworkThreadCleanupManager::xcreateLock()
{
    static juce::CriticalSection lock;
    return lock;
}

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::XgetInstance()
{
    if (auto* existing = C_Singleton.load())
        return existing;

    const juce::ScopedLock sl (xcreateLock());
    if (auto* existing = C_Singleton.load())
        return existing;
    auto* manager = new XNetworkThreadCleanupManager();
    manager->startThread();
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

void XNetworkThreadCleanupManager::XaddThreadToCleanup (juce::Thread* thread)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.add (thread);
    }
    notify();
}

int XNetworkThreadCleanupManager::XgetQueueSize() const
{
    const juce::ScopedLock sl (queueLock);
    return queue.size();
}

void XNetworkThreadCleanupManager::run()
{
    if (threadShouldExit())
        return;

    while (! threadShouldExit())
    {
        int queued = 0;
        {
            const juce::ScopedLock sl (queueLock);
            queued = queue.size();
        }
        if (queued == 0)
        {
            wait (1000);
            continue;
        }

        juce::Thread* thread = nullptr;
        {
            const juce::ScopedLock sl (queueLock);
            if (queue.isEmpty())
                continue;
            thread = queue.removeAndReturn (0);
        }
        if (thread == nullptr)
            continue;

        const auto start = wallClockMs();
        const bool ended = XstopThreadWithoutKill (thread, C_stopLimitMs);
        const auto elapsed = wallClockMs() - start;
        if (elapsed > 200)
            XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : "
                                           + juce::String (elapsed));
        if (ended)
        {
            delete thread;
        }
        else
        {
            // Still running: keep it queued and try again; killing it could leave its locks held.
            XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::run: Thread \"" + thread->getThreadName()
                                           + "\" did not stop within " + juce::String (C_stopLimitMs) + "ms, retrying later");
            const juce::ScopedLock sl (queueLock);
            queue.add (thread);
        }
    }
}

void XNetworkThreadCleanupManager::XshutdownInstance()
{
    const juce::ScopedLock sl (xcreateLock());
    auto* manager = C_Singleton.load();
    if (manager == nullptr)
        return;

    if (! XstopThreadWithoutKill (manager, 2 * C_stopLimitMs + 1000))
    {
        XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::XshutdownInstance: clean-up thread did not stop; left running");
        C_Singleton = nullptr;
        return;
    }

    {
        const juce::ScopedLock ql (manager->queueLock);
        for (auto* thread : manager->queue)
        {
            if (thread == nullptr)
                continue;
            if (XstopThreadWithoutKill (thread, C_stopLimitMs))
                delete thread;
            else
                XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::XshutdownInstance: Thread \"" + thread->getThreadName()
                                               + "\" did not stop; left running");
        }
        manager->queue.clear();
    }
    C_Singleton = nullptr;
    delete manager;
}
