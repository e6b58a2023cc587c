/*
 * Keeps received byte blocks in a deque under one lock, with a running byte total kept alongside
 * so the byte cap is checked without summing the blocks. Appends from transport threads and takes
 * from passes share that lock, and a drop flag records whether the previous append was refused.
 */
#include "modules/logic/XCTLReceivedQueue.h"
#include "modules/logic/XCTLNetworkSettings.h"
#include "foundation/XLogger.h"

XCTLReceivedQueue::XCTLReceivedQueue (const juce::String& ownerName) : owner (ownerName) {}

bool XCTLReceivedQueue::XappendBlock (const void* data, size_t size)
{
    // Empty input counts as success with nothing queued, so it neither counts against the caps nor
    // ends a burst of drops.
    if (size == 0 || data == nullptr)
        return true;
    const juce::ScopedLock sl (lock);
    const bool fits = (int) blocks.size() < XCTLNetworkSettings::C_maxQueuedBlocks.load()
                   && queuedBytes + (juce::int64) size <= XCTLNetworkSettings::C_maxQueuedBytes.load();
    if (! fits)
    {
        // Only the first refusal of a burst logs; an accepted append or a clear ends the burst.
        if (! dropping)
            XLogger::Xlog (XLOG_ERROR, owner + "::XappendBlock: Received queue full (" + juce::String ((int) blocks.size())
                                           + " blocks, " + juce::String (queuedBytes) + " bytes). Dropping received data");
        dropping = true;
        return false;
    }
    dropping = false;
    blocks.emplace_back (data, size);
    queuedBytes += (juce::int64) size;
    return true;
}

bool XCTLReceivedQueue::XtakeOldest (juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (lock);
    if (blocks.empty())
        return false;
    // Swapping hands over the bytes without a copy, and the block's size then equals what the
    // append added to the total.
    block.swapWith (blocks.front());
    blocks.pop_front();
    queuedBytes -= (juce::int64) block.getSize();
    return true;
}

bool XCTLReceivedQueue::XisEmpty() const
{
    const juce::ScopedLock sl (lock);
    return blocks.empty();
}

int XCTLReceivedQueue::XgetNumBlocks() const
{
    const juce::ScopedLock sl (lock);
    return (int) blocks.size();
}

void XCTLReceivedQueue::XclearQueue()
{
    const juce::ScopedLock sl (lock);
    blocks.clear();
    queuedBytes = 0;
    dropping = false;
}
