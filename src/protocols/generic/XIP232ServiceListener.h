#pragma once
#include "foundation/XJuceHeaders.h"

class XDeviceID;

// Told of every RS232-over-IP bridge that answers the discovery request. The identity (an
// XIP232DeviceID) lives only for the call; a listener that keeps it copies it.
class XIP232ServiceListener
{
public:
    virtual ~XIP232ServiceListener() = default;
    virtual void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool isNew) = 0;
};
