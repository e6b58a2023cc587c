#pragma once
#include "foundation/XJuceHeaders.h"

// How a generic protocol cuts what it receives into messages, as the transport reads it: the
// frame type (1 start and stop bytes, 2 stop bytes only, 4 one message per datagram or read),
// the start and stop bytes, and whether a TCP connection stays open. The protocol layer's
// descriptions provide it.
class XMessageFraming
{
public:
    virtual ~XMessageFraming() = default;

    virtual int XgetFrameType() const = 0;
    virtual const juce::uint8* XgetStartBytes() const = 0;
    virtual int XgetStartBytesSize() const = 0;
    virtual const juce::uint8* XgetStopBytes() const = 0;
    virtual int XgetStopBytesSize() const = 0;
    virtual bool XgetTCPKeep() const = 0;
};
