#pragma once
#include "foundation/XJuceHeaders.h"
#include <limits>
#include <vector>

// Due times of a timed logic module in the order they were queued; the module takes out the
// entries that have fallen due, in that order, and keeps the rest.
class XCTLDueTimeQueue
{
public:
    void XappendDueTime (juce::int64 due) { entries.push_back (due); }
    bool XisEmpty() const { return entries.empty(); }
    int XgetSize() const { return (int) entries.size(); }
    juce::int64 XgetLast() const { return entries.back(); }
    void XclearQueue() { entries.clear(); }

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
    std::vector<juce::int64> entries;
};
