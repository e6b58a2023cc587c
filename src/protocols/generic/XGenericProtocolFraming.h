#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XMessageFraming.h"

class XGenericProtocolDescription;

// A generic protocol's framing as the transport reads it: a copy of its description's frame
// type, start and stop bytes and TCP_KEEP, so that the transport never reads the description.
class XGenericProtocolFraming : public XMessageFraming
{
public:
    explicit XGenericProtocolFraming (const XGenericProtocolDescription& description);

    int XgetFrameType() const override { return frameType; }
    const juce::uint8* XgetStartBytes() const override { return static_cast<const juce::uint8*> (startBytes.getData()); }
    int XgetStartBytesSize() const override { return (int) startBytes.getSize(); }
    const juce::uint8* XgetStopBytes() const override { return static_cast<const juce::uint8*> (stopBytes.getData()); }
    int XgetStopBytesSize() const override { return (int) stopBytes.getSize(); }
    bool XgetTCPKeep() const override { return tcpKeep; }

private:
    int frameType = 0;
    juce::MemoryBlock startBytes;
    juce::MemoryBlock stopBytes;
    bool tcpKeep = false;

    JUCE_DECLARE_NON_COPYABLE (XGenericProtocolFraming)
};
