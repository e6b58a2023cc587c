#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>
#include <deque>
#include <memory>

// Owns threads retired by the transport: stops them one at a time on its own thread, in the
// order of hand-over, and deletes them. A thread is never killed; one that does not stop in
// time is tried again later.
class XNetworkThreadCleanupManager : public juce::Thread
{
public:
    ~XNetworkThreadCleanupManager() override;

    // The manager, created and started on the first call.
    static XNetworkThreadCleanupManager* XgetInstance();

    // Takes ownership of the thread and wakes the clean-up thread.
    void XaddThreadToCleanup (std::unique_ptr<juce::Thread> thread);
    void XaddThreadToCleanup (juce::Thread* thread) { XaddThreadToCleanup (std::unique_ptr<juce::Thread> (thread)); }

    void run() override;

    // Application shutdown: stops the clean-up thread and every queued thread, deletes the manager.
    static void XshutdownInstance();

    // Asks the thread to exit, wakes it and waits up to timeoutMs; never kills it.
    // Returns true when the thread is no longer running.
    static bool XstopThreadWithoutKill (juce::Thread* thread, int timeoutMs);
    // Stops the thread as XstopThreadWithoutKill does and deletes it; one that does not stop
    // in time, or the calling thread itself, goes to the clean-up thread instead.
    static void XstopOrHandOver (std::unique_ptr<juce::Thread> thread, int timeoutMs);

    // Number of threads waiting to be stopped.
    int XgetQueueSize() const;

    static std::atomic<XNetworkThreadCleanupManager*> C_Singleton;

    // Limit for one stop (10000 ms).
    static int C_stopLimitMs;

private:
    XNetworkThreadCleanupManager();
    static juce::CriticalSection& xcreateLock();

    juce::CriticalSection queueLock;
    std::deque<std::unique_ptr<juce::Thread>> queue;

    JUCE_DECLARE_NON_COPYABLE (XNetworkThreadCleanupManager)
};
