#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XUDPServer.h"
#include "network/XGenericProtocolListener.h"
#include "network/XMessageFraming.h"

// Frames datagrams as a generic protocol's framing says and passes every message to its
// generic listeners on its own thread, with the device address it was given.
class XUDPGenericServer : public XUDPServer
{
public:
    using XUDPServer::XUDPServer;
    ~XUDPGenericServer() override { xshutdown(); }

    // The owner's set-up right after construction.
    void XsetGenericProtocol (const juce::String& deviceAddress, const XMessageFraming* framing);
    void XaddGenericListener (XGenericProtocolListener* listener);

    void run() override;

    static constexpr int C_bufferSize = 1024;

private:
    // Reads one datagram of the device; one from any other sender is dropped (0).
    int xreadFromDevice (void* destination, int maxBytes);
    void xdeliver (const juce::uint8* data, int size);

    juce::uint8 receiveBuffer[C_bufferSize] {};
    int held = 0;
    juce::String address;
    const XMessageFraming* framing = nullptr;
    XSharedListenerList<XGenericProtocolListener> genericListeners;
};
