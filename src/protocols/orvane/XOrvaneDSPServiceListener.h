#pragma once
#include "foundation/XJuceHeaders.h"

// Told by the newer-family service of parameter values, keyed by device ID and the 64-bit
// hash of the target text; asked for the targets to subscribe when an update connection opens.
class XOrvaneDSPServiceListener
{
public:
    virtual ~XOrvaneDSPServiceListener() = default;
    virtual void XDSPOrvaneDataUpdated (juce::int64 deviceID, juce::int64 targetHash, juce::String& value) = 0;
    // Appends the subscribed targets of the device; the texts stay owned by the listener.
    virtual void XObtainStartupSubscriptionList (juce::int64 deviceID, juce::Array<juce::String*>& targets) = 0;
};
