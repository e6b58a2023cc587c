#pragma once
#include "foundation/XJuceHeaders.h"

// Checks the ports newer-family devices announce; a device announcing one no connection can
// go to is logged once.
class XOrvaneAnnouncedPorts
{
public:
    XOrvaneAnnouncedPorts() = default;

    // Whether the port lies in 1 to 65535; one that does not is logged once per device, under
    // the operation's name.
    bool Xcheck (juce::uint64 deviceID, juce::int64 port, const char* operation);

private:
    juce::CriticalSection lock;
    juce::SortedSet<juce::uint64> devicesWithBadPorts;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneAnnouncedPorts)
};
