#pragma once
#include "foundation/XJuceHeaders.h"

class XDSP3rdPartyParameterID;

// Told by the 3rd-party service of the reply to every successful read.
class X3rdPartyDSPServiceListener
{
public:
    virtual ~X3rdPartyDSPServiceListener() = default;
    virtual void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& reply) = 0;
};
