#pragma once
#include "foundation/XJuceHeaders.h"

// Guards the text fields of one message from a device: a value longer than
// XNetworkLimits::C_maxPeerTextLength is refused, and the first one refused is logged under the
// handler's name (one line per message).
class XOrvanePeerText
{
public:
    explicit XOrvanePeerText (const char* operationName) : operation (operationName) {}

    // Whether the value (up to its first 0 byte) is short enough to be taken.
    bool XisShortEnough (const juce::uint8* target, unsigned targetLength, const juce::uint8* value, unsigned valueLength);

private:
    const char* operation;
    bool logged = false;

    JUCE_DECLARE_NON_COPYABLE (XOrvanePeerText)
};
