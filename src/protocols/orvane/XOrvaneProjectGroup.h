#pragma once
#include "foundation/XJuceHeaders.h"
#include <map>

// The members of the runtime's project group: the address each was last heard from, and a
// countdown the heartbeat thread lowers and each heartbeat of the member sets again.
class XOrvaneProjectGroup
{
public:
    XOrvaneProjectGroup() = default;

    void Xclear();
    // Adds a member not heard yet; false when it is one already.
    bool XaddMember (juce::uint64 deviceID);
    // A member's heartbeat: its countdown starts again from tolerance, its address is kept.
    void XheardFrom (juce::uint64 deviceID, const juce::String& ip, int tolerance);
    // One heartbeat period passed.
    void XcountDown();

    // Device ID -> countdown (-1 not heard yet).
    std::map<juce::int64, int> XgetCountdowns() const;
    juce::String XgetAddress (juce::int64 deviceID) const;

private:
    mutable juce::CriticalSection lock;
    juce::HashMap<juce::int64, juce::String> addresses { 101 };
    juce::HashMap<juce::int64, int> countdowns { 101 };

    JUCE_DECLARE_NON_COPYABLE (XOrvaneProjectGroup)
};
