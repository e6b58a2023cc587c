#pragma once
#include "foundation/XJuceHeaders.h"

// Transport of a generic or controller message.
enum VelmarControlTransportType
{
    VelmarControlTransportTCP = 0,
    VelmarControlTransportUDP = 1
};

// Receiver of messages of the generic and controller protocols.
class XGenericProtocolListener
{
public:
    virtual ~XGenericProtocolListener() = default;
    virtual void XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port,
                                         void* data, unsigned size) = 0;
};
