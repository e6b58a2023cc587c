#pragma once
#include "foundation/XJuceHeaders.h"
#include <deque>

// The blocks a network module received on transport threads, oldest first, until its passes
// take them one by one. Capped in blocks and bytes (XCTLNetworkSettings): data over the cap is
// dropped, with one log line per burst of drops.
class XCTLReceivedQueue
{
public:
    explicit XCTLReceivedQueue (const juce::String& ownerName);

    // Appends a copy of the bytes (nothing for size 0); false when the cap dropped them.
    bool XappendBlock (const void* data, size_t size);
    // Takes out the oldest block; false when there is none.
    bool XtakeOldest (juce::MemoryBlock& block);
    bool XisEmpty() const;
    int XgetNumBlocks() const;
    void XclearQueue();

    // Recursive; held by every operation.
    juce::CriticalSection& XgetLock() { return lock; }

private:
    mutable juce::CriticalSection lock;
    std::deque<juce::MemoryBlock> blocks;
    juce::int64 queuedBytes = 0;
    bool dropping = false;
    juce::String owner;
};
