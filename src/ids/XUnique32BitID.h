#pragma once
#include "foundation/XJuceHeaders.h"

// Hands out non-zero 32-bit IDs unique among the objects registered with it, reusing released
// IDs first. Not thread-safe: its owner serialises the calls.
class XUnique32BitID
{
public:
    XUnique32BitID() = default;

    // A free ID, now registered for the object; 0 when no ID is left.
    juce::uint32 XnextID (void* object);
    // Gives the ID back; it will be handed out again first.
    void XreleaseID (juce::uint32 id);

    static const juce::uint32 C_maxID = 0xFFFFFFFEu;

    juce::HashMap<juce::int32, void*> usedIDs { 101 };
    juce::HashMap<juce::int32, juce::uint32> releasedIDs { 101 };
    juce::uint32 nextID = 1;

    JUCE_DECLARE_NON_COPYABLE (XUnique32BitID)
};
