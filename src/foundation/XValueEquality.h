#pragma once
#include <juce_core/juce_core.h>

// Equality of values that also holds for empty binary blocks, which have no data pointer
// (the framework's block comparison hands that null pointer to memcmp).
struct XValueEquality
{
    static bool XblocksEqual (const juce::MemoryBlock& a, const juce::MemoryBlock& b);
    static bool XvaluesEqual (const juce::var& a, const juce::var& b);
};
