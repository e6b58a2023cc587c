#pragma once
#include "foundation/XJuceHeaders.h"
#include <condition_variable>
#include <mutex>
#include <set>

// The keys a client is connecting outside its lock: one connect per key at a time. A caller
// that finds its key taken waits for that connect to end (no lock of the client held), then
// looks for the connection again.
class XConnectsUnderWay
{
public:
    XConnectsUnderWay() = default;

    // Takes the key for a connect; false when a connect for it is already under way.
    bool XtryBegin (const juce::String& key);
    // Gives the key back and wakes whoever waits for it.
    void Xend (const juce::String& key);
    // Waits until no connect is under way for the key (for any key when it is empty).
    void XwaitFor (const juce::String& key);
    int XgetCount() const;

private:
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::set<juce::String> keys;

    JUCE_DECLARE_NON_COPYABLE (XConnectsUnderWay)
};
