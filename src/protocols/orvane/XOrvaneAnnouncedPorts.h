#pragma once
#include "foundation/XJuceHeaders.h"

// Checks the ports newer-family devices announce. A device announcing one no connection can go
// to is ignored (no connection, not counted online) until a device information answer
// announces valid ports again; it is logged once.
class XOrvaneAnnouncedPorts
{
public:
    XOrvaneAnnouncedPorts() = default;

    // Whether a connection can go to the port: 1 to 65535.
    static bool XisValid (juce::int64 port) { return port >= 1 && port <= 65535; }
    // Whether the port is valid; one that is not makes the device ignored and is logged once
    // per device, under the operation's name.
    bool Xcheck (juce::uint64 deviceID, juce::int64 port, const char* operation);
    // The device announced valid ports: it is no longer ignored.
    void XclearIgnored (juce::uint64 deviceID);
    bool XisIgnored (juce::uint64 deviceID) const;

    // Devices remembered at most as ignored; beyond it the first entries make room.
    static constexpr int C_maxIgnored = 4096;

private:
    mutable juce::CriticalSection lock;
    juce::SortedSet<juce::uint64> devicesWithBadPorts;
    juce::SortedSet<juce::uint64> ignored;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneAnnouncedPorts)
};
