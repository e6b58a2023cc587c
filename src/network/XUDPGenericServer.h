#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XUDPServer.h"
#include "protocols/XGenericProtocolListener.h"
#include "protocols/XGenericProtocolDescription.h"

// Frames datagrams as a generic protocol description says and passes every message to its
// generic listeners on its own thread, with the device address it was given.
class XUDPGenericServer : public XUDPServer
{
public:
    using XUDPServer::XUDPServer;
    ~XUDPGenericServer() override { stopThread (-1); }

    // The owner's set-up right after construction.
    void XsetGenericProtocol (const juce::String& deviceAddress, XGenericProtocolDescription* description);
    void XaddGenericListener (XGenericProtocolListener* listener);

    void run() override;

    static constexpr int C_bufferSize = 1024;

private:
    void xdeliver (const juce::uint8* data, int size);
    static int xfindSequence (const juce::uint8* data, int held, const juce::uint8* sequence, int sequenceSize);

    juce::uint8 receiveBuffer[C_bufferSize] {};
    int held = 0;
    juce::String address;
    XGenericProtocolDescription* description = nullptr;
    juce::Array<XGenericProtocolListener*> genericListeners;
};
