#pragma once
#include "foundation/XJuceHeaders.h"

class XDSPVelmarParameterID;

// Told by the older-family service of parameter values that devices report or that reads
// return; asked, before a device's batch of values is decoded, whether that device matters.
// Called on the thread that produced the event; the parameter is valid during the call only.
class XKalimbreDSPServiceListener
{
public:
    virtual ~XKalimbreDSPServiceListener() = default;
    virtual void XDSPKalimbreDataUpdated (juce::uint64 deviceID, XDSPVelmarParameterID* parameter, juce::int32 value) = 0;
    // Sets interested to true when the listener wants the device's values; leaves it otherwise.
    virtual void XDSPQueryInterestedInDevice (juce::uint64 deviceID, bool& interested) = 0;
};
