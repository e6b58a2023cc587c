/*
 * Tracks claimed keys in a set under one mutex: XtryBegin claims a key, Xend releases it and wakes
 * waiters, and XwaitFor blocks until it is released.
 */
#include "network/XConnectsUnderWay.h"

bool XConnectsUnderWay::XtryBegin (const juce::String& key)
{
    const std::lock_guard<std::mutex> lock (mutex);
    return keys.insert (key).second;
}

void XConnectsUnderWay::Xend (const juce::String& key)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        keys.erase (key);
    }
    ended.notify_all();
}

void XConnectsUnderWay::XwaitFor (const juce::String& key)
{
    std::unique_lock<std::mutex> lock (mutex);
    // An empty key waits until every claimed key is released.
    ended.wait (lock, [&] { return key.isEmpty() ? keys.empty() : keys.count (key) == 0; });
}

int XConnectsUnderWay::XgetCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return (int) keys.size();
}
