#pragma once
#include "foundation/XJuceHeaders.h"

// Receiver of complete newer-family messages read on a client connection (not taken as replies).
class XOrvaneProtocolListener
{
public:
    virtual ~XOrvaneProtocolListener() = default;
    virtual void XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port,
                                        juce::MemoryBlock& message, unsigned size) = 0;
};
