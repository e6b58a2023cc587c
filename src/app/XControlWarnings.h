#pragma once
#include "foundation/XJuceHeaders.h"

// The runtime's warning boxes, one of a kind at a time. A box runs a modal loop, in which a
// peer's request (a reload of a refused panel, say) can come to the same warning again: the
// repeat is logged, not shown inside the box that is up.
class XControlWarnings
{
public:
    XControlWarnings() = default;

    // Shows the warning of that kind (its message row) unless one is up; a repeat writes a log
    // line naming the operation instead. True when the box was shown.
    bool XshowWarning (int kind, const juce::String& message, const juce::String& operation);
    bool XisShown (int kind) const { return shown.contains (kind); }

private:
    juce::Array<int> shown;

    JUCE_DECLARE_NON_COPYABLE (XControlWarnings)
};
