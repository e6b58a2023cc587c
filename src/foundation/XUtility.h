#pragma once
#include "foundation/XJuceHeaders.h"

// Small process-wide helpers of the foundation.
class XUtility
{
public:
    // "%4d-%02d-%02d %02d:%02d:%02d.%03d" of the current local time.
    static juce::String XgetCurrentTimeStamp();

    // Formats the label and the bytes as "%02x " pairs and discards the text (no output).
    static void XdumpBuffer (juce::String label, const void* data, unsigned size);
};
