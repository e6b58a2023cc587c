#pragma once
#include "foundation/XJuceHeaders.h"

// Told when the first shown control of a subscribable parameter appears (subscribed true) or
// the last one goes (false); target is the parameter's control string.
class XDSPVelmarProxyListener
{
public:
    virtual ~XDSPVelmarProxyListener() = default;
    virtual void XDSPSubscriptionStateChangedHandler (juce::uint64 deviceID, juce::String& target, bool subscribed) = 0;
};
