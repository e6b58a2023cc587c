#pragma once
#include <atomic>

// Wakes a thread that sleeps until another one has something for it. A signal costs one system
// call when the thread sleeps and none when it is awake; the woken thread returns at once, with
// no lock to take again (a condition variable's waiter takes its mutex again on waking, and
// its release then wakes in the system once more).
class XWakeEvent
{
public:
    void Xsignal();

    // Sleeps until signalled, at most timeoutMs (no limit when negative); true when signalled.
    // Takes the signal: signals given while nobody waited count once.
    bool Xwait (int timeoutMs);

private:
    // 1 while a signal waits to be taken; the word the sleeper sleeps on.
    std::atomic<int> signalled { 0 };
    std::atomic<int> sleepers { 0 };
};
