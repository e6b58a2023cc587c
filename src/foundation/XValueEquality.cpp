/*
 * Compares blocks by size first, calling memcmp only when they hold bytes, and compares values by
 * their bytes whenever either side is a binary block.
 */
#include "foundation/XValueEquality.h"
#include <cstring>

bool XValueEquality::XblocksEqual (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize()
        && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

bool XValueEquality::XvaluesEqual (const juce::var& a, const juce::var& b)
{
    const auto* blockA = a.getBinaryData();
    const auto* blockB = b.getBinaryData();
    // When only one side is binary, the values are never equal, whatever the other side holds.
    if (blockA != nullptr || blockB != nullptr)
        return blockA != nullptr && blockB != nullptr && XblocksEqual (*blockA, *blockB);
    return a == b;
}
