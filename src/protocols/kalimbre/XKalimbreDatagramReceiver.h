#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/kalimbre/XKalimbreDeviceServiceListener.h"
#include "protocols/kalimbre/XKalimbreValueReports.h"
#include "protocols/shared/XHeardAddresses.h"
#include <functional>

// What devices report to the older-family UDP servers: parameter values, heartbeats, device
// information and the other CPU reports, passed on to the listeners. The address a device's
// heartbeats come from is recorded as where it is heard.
class XKalimbreDatagramReceiver
{
public:
    // The runtime's answers to requests that arrive as datagrams.
    struct Answers
    {
        std::function<void()> deviceInfoRequested;
        std::function<void()> udpTestRequested;
    };

    XKalimbreDatagramReceiver (XSharedListenerList<XKalimbreDeviceServiceListener>& deviceListeners,
                               const XKalimbreValueReports& values, XHeardAddresses& heardAddresses, Answers answers);

    // senderAddress: the dotted address the datagram came from; empty when not known.
    void XudpMessageHandler (juce::MemoryBlock& datagram, unsigned size, unsigned char* status, const juce::String& senderAddress);

private:
    void xhandleUDPCPUMessage (juce::uint8* frame, unsigned frameBytes, unsigned char* status, const juce::String& senderAddress);
    // Whether the frame's source is the runtime itself.
    static bool xisOwnFrame (const juce::uint8* frame);

    XSharedListenerList<XKalimbreDeviceServiceListener>& deviceListeners;
    const XKalimbreValueReports& values;
    XHeardAddresses& heardAddresses;
    const Answers answers;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDatagramReceiver)
};
