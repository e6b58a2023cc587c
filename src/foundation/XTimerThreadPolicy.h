#pragma once

// Scheduling of the framework's timer thread (Linux). For every tick it posts a message to the
// message thread and sleeps until that thread has called the timers; the message thread wakes it
// while still holding the event's and the timers' locks. As an ordinary thread it preempts the
// message thread that woke it and sleeps again on those locks, three round trips a tick, sixty
// ticks a second while a window is shown. As a batch thread it does not preempt on waking, runs
// once the message thread has let go, and finds the locks free. Its timing is otherwise the same.
struct XTimerThreadPolicy
{
    // The framework names the thread so; it exists once the first timer has started.
    static constexpr const char* C_threadName = "JUCE Timer";

    // Makes the timer thread a batch thread; true when it was found and changed.
    static bool XrunAsBatch();

    // Makes the calling thread a batch thread (a worker that one thread hands work to: woken, it
    // runs on an idle core or once the thread that woke it sleeps, instead of preempting it and
    // having it switched back in only to go to sleep); true when changed.
    static bool XrunCallingThreadAsBatch();
};
