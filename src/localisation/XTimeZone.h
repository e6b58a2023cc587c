#pragma once
#include "foundation/XJuceHeaders.h"

// The time zones offered by the device setup: per row the label shown, the daylight-saving
// flag ("none", "true" or "custom") and the POSIX TZ rule sent to the device. Row 0 is the
// custom zone with an empty rule.
class XTimeZone
{
public:
    static juce::String C_timeZoneList[100][3];
};
