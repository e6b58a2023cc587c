#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XLogger.h"
#include "modules/logic/XCTLBoundedList.h"
#include <limits>
#include <vector>

// Due times of a timed logic module in the order they were queued; the module takes out the
// entries that have fallen due, in that order, and keeps the rest. A queue holds at most the
// pending cap of XCTLPendingLimits; the first entry of a burst over the cap is logged, naming
// the queue's owner.
class XCTLDueTimeQueue
{
public:
    void XsetOwner (const juce::String& name) { owner = name; }

    // False (nothing queued) when the queue is full.
    bool XappendDueTime (juce::int64 due)
    {
        if (xisFull ("new values refused"))
            return false;
        entries.push_back (due);
        return true;
    }

    // Queues an event whose effect only the latest due time decides: an entry equal to the last
    // one is already there (both fall due in the same call), and when the queue is full the new
    // entry takes the place of the last one.
    void XmergeDueTime (juce::int64 due)
    {
        if (! entries.empty() && entries.back() == due)
            return;
        if (xisFull ("the newest event replaces the last queued one"))
        {
            entries.back() = due;
            return;
        }
        entries.push_back (due);
    }

    bool XisEmpty() const { return entries.empty(); }
    int XgetSize() const { return (int) entries.size(); }
    juce::int64 XgetLast() const { return entries.back(); }
    void XclearQueue()
    {
        entries.clear();
        refusing = false;
    }

    // Calls take (t) for every entry t <= now in queue order, removing them.
    template <typename Function>
    void XtakeDue (juce::int64 now, Function&& take)
    {
        size_t kept = 0;
        for (size_t n = 0; n < entries.size(); ++n)
        {
            if (entries[n] <= now)
                take (entries[n]);
            else
                entries[kept++] = entries[n];
        }
        entries.resize (kept);
    }

    // Earlier than every time a module uses: the start of "last fired".
    static constexpr juce::int64 C_beforeAll = std::numeric_limits<juce::int64>::min();

private:
    // Whether the queue is at the cap (logged at the first of a burst).
    bool xisFull (const char* consequence)
    {
        const int cap = juce::jmax (1, XCTLPendingLimits::C_maxPendingEntries.load());
        if ((int) entries.size() < cap)
        {
            refusing = false;
            return false;
        }
        if (! refusing)
            XLogger::Xlog (XLOG_ERROR, owner + ": pending list full (" + juce::String ((int) entries.size()) + " entries), "
                                           + consequence);
        refusing = true;
        return true;
    }

    std::vector<juce::int64> entries;
    bool refusing = false;
    juce::String owner;
};
