#pragma once
#include "foundation/XJuceHeaders.h"

// Small process-wide helpers of the foundation.
class XUtility
{
public:
    // "%4d-%02d-%02d %02d:%02d:%02d.%03d" of the current local time.
    static juce::String XgetCurrentTimeStamp();
};
