#pragma once
#include "foundation/XJuceHeaders.h"

// Hands out the non-zero 16-bit component IDs of one container. Released IDs are handed out
// again before new ones; new ones count upwards from the last one handed out, which only
// grows; 65535 is never handed out and 0 means "none left".
class XUnique16BitID
{
public:
    XUnique16BitID() = default;

    // A free ID, now registered for the object; 0 (not registered) when none is left.
    juce::uint16 XnextID (const void* object);
    // Registers a given ID for the object. False, logged, when another object holds it.
    bool XaddID (juce::uint16 id, const void* object);
    // Gives the ID back when the object holds it; an ID another object holds stays theirs.
    void XreleaseID (juce::uint16 id, const void* object);
    // The object holding the ID, or null.
    const void* XgetObject (juce::uint16 id) const { return usedIDs[(int) id]; }
    // Forgets every ID; the next new one is 1 again.
    void XclearAll();

    static constexpr juce::uint16 C_maxID = 65534;

    juce::HashMap<int, const void*> usedIDs { 101 };
    juce::HashMap<int, juce::uint16> releasedIDs { 101 };
    juce::uint16 lastID = 1;

    JUCE_DECLARE_NON_COPYABLE (XUnique16BitID)
};
