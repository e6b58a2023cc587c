#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XLogger.h"
#include <atomic>
#include <deque>

// Limits of what the delay and queue modules hold back: entries one pending list or queue may
// keep. Entries over the cap are refused.
struct XCTLPendingLimits
{
    static std::atomic<int> C_maxPendingEntries;
};

// The entries a logic module holds back, oldest first, at most XCTLPendingLimits' cap. A refused
// entry is logged once per burst of refusals, naming the list's owner.
template <typename Entry>
class XCTLBoundedList
{
public:
    void XsetOwner (const juce::String& name) { owner = name; }

    // False (and nothing appended) when the list is full.
    bool XappendEntry (Entry&& entry)
    {
        if ((int) entries.size() >= XCTLPendingLimits::C_maxPendingEntries.load())
        {
            if (! refusing)
                XLogger::Xlog (XLOG_ERROR, owner + ": pending list full ("
                                               + juce::String ((int) entries.size()) + " entries), new values refused");
            refusing = true;
            return false;
        }
        refusing = false;
        entries.push_back (std::move (entry));
        return true;
    }

    bool XisEmpty() const { return entries.empty(); }
    int XgetSize() const { return (int) entries.size(); }
    void XclearList() { entries.clear(); refusing = false; }

    // Takes out the oldest entry; false when there is none.
    bool XtakeOldest (Entry& out)
    {
        if (entries.empty())
            return false;
        out = std::move (entries.front());
        entries.pop_front();
        return true;
    }

    // Takes out the first entry, from the oldest, for which isDue holds; false when none does.
    template <typename Predicate>
    bool XtakeFirst (Predicate&& isDue, Entry& out)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
        {
            if (isDue (*it))
            {
                out = std::move (*it);
                entries.erase (it);
                return true;
            }
        }
        return false;
    }

private:
    std::deque<Entry> entries;
    bool refusing = false;
    juce::String owner;
};
