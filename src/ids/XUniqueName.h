#pragma once
#include "foundation/XJuceHeaders.h"

// Registry of the names used within one scope. Names are compared without regard to letter
// case through their key; the names themselves are not stored. Users test and remove names
// directly on the map with XgenerateNameKey.
class XUniqueName
{
public:
    XUniqueName() = default;

    // Registers the name; a taken one is logged and left out.
    void XaddName (const juce::String& name);
    // The base name when it is free, otherwise one candidate variant of it (not registered).
    juce::String XgenerateName (const juce::String& baseName) const;

    // The 64-bit string hash of the upper-case name.
    static juce::int64 XgenerateNameKey (const juce::String& name);

    juce::HashMap<juce::int64, juce::int64> names { 101 };

    JUCE_DECLARE_NON_COPYABLE (XUniqueName)
};
