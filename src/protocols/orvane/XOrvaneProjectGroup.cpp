/*
 * Keeps two maps under one lock, both keyed by device ID: the last address of each member and its
 * heartbeat countdown.
 */
#include "protocols/orvane/XOrvaneProjectGroup.h"

void XOrvaneProjectGroup::Xclear()
{
    const juce::ScopedLock sl (lock);
    addresses.clear();
    countdowns.clear();
}

bool XOrvaneProjectGroup::XaddMember (juce::uint64 deviceID)
{
    const juce::ScopedLock sl (lock);
    if (addresses.contains ((juce::int64) deviceID))
        return false;
    addresses.set ((juce::int64) deviceID, juce::String());
    countdowns.set ((juce::int64) deviceID, -1);
    return true;
}

void XOrvaneProjectGroup::XheardFrom (juce::uint64 deviceID, const juce::String& ip, int tolerance)
{
    const juce::ScopedLock sl (lock);
    // Heartbeats from devices that are not members change nothing, and an address is written only
    // when it differs.
    if (countdowns.contains ((juce::int64) deviceID))
        countdowns.set ((juce::int64) deviceID, tolerance);
    if (addresses.contains ((juce::int64) deviceID) && addresses[(juce::int64) deviceID] != ip)
        addresses.set ((juce::int64) deviceID, ip);
}

void XOrvaneProjectGroup::XcountDown()
{
    const juce::ScopedLock sl (lock);
    // Only countdowns at 0 or above are lowered, so a countdown stops at -1. Example: tolerance 3
    // gives 3, 2, 1, 0 and then -1 over four periods.
    for (juce::HashMap<juce::int64, int>::Iterator it (countdowns); it.next();)
        if (it.getValue() >= 0)
            countdowns.set (it.getKey(), it.getValue() - 1);
}

std::map<juce::int64, int> XOrvaneProjectGroup::XgetCountdowns() const
{
    // A copy is returned so callers can iterate over it without holding the lock.
    std::map<juce::int64, int> copy;
    const juce::ScopedLock sl (lock);
    for (juce::HashMap<juce::int64, int>::Iterator it (countdowns); it.next();)
        copy[it.getKey()] = it.getValue();
    return copy;
}

juce::String XOrvaneProjectGroup::XgetAddress (juce::int64 deviceID) const
{
    const juce::ScopedLock sl (lock);
    // An ID that is not a member gives an empty string.
    return addresses[deviceID];
}
