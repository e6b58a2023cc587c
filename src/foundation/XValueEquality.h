#pragma once
#include <juce_core/juce_core.h>

// Equality of values that also holds for empty binary blocks, which have no data pointer
// (the framework's block comparison hands that null pointer to memcmp). A binary block equals
// only a block of the same bytes: the framework's comparison takes a number 0, false or a
// text against the block's converted form and finds them equal.
struct XValueEquality
{
    static bool XblocksEqual (const juce::MemoryBlock& a, const juce::MemoryBlock& b);
    static bool XvaluesEqual (const juce::var& a, const juce::var& b);
};
