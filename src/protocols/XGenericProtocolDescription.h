#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XMessageFraming.h"

// The description of one generic protocol. Holds the framing fields the transport reads:
// FRAME_TYPE (1 start and stop bytes, 2 stop bytes only, 4 one message per datagram or read),
// START_BYTES, STOP_BYTES and TCP_KEEP.
class XGenericProtocolDescription : public XMessageFraming
{
public:
    XGenericProtocolDescription() = default;
    ~XGenericProtocolDescription() override = default;

    int XgetFrameType() const override { return frameType; }
    void XsetFrameType (int type) { frameType = type; }

    const juce::uint8* XgetStartBytes() const override { return static_cast<const juce::uint8*> (startBytes.getData()); }
    int XgetStartBytesSize() const override { return (int) startBytes.getSize(); }
    void XsetStartBytes (const void* data, int size) { startBytes.replaceAll (data, (size_t) juce::jmax (0, size)); }

    const juce::uint8* XgetStopBytes() const override { return static_cast<const juce::uint8*> (stopBytes.getData()); }
    int XgetStopBytesSize() const override { return (int) stopBytes.getSize(); }
    void XsetStopBytes (const void* data, int size) { stopBytes.replaceAll (data, (size_t) juce::jmax (0, size)); }

    bool XgetTCPKeep() const override { return tcpKeep; }
    void XsetTCPKeep (bool keep) { tcpKeep = keep; }

private:
    int frameType = 0;
    juce::MemoryBlock startBytes;
    juce::MemoryBlock stopBytes;
    bool tcpKeep = false;

    JUCE_DECLARE_NON_COPYABLE (XGenericProtocolDescription)
};
