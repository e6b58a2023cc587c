#pragma once
#include "foundation/XJuceHeaders.h"

class XDSPGenericParameterID;

// Told by the generic DSP service of every value decoded from a generic device's message, on
// the thread that received it. The address is the service's own and only valid during the call.
class XGenericDSPServiceListener
{
public:
    virtual ~XGenericDSPServiceListener() = default;
    virtual void XDSPGenericDataUpdated (XDSPGenericParameterID* parameterID, juce::var& value, bool createProxyIfNeeded) = 0;
};
