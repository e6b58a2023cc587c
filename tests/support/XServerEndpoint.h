/*
 * A listener that forwards the TCP and UDP messages a test peer receives to two functions chosen
 * by the test, and ignores connection events. Either function may be empty, in which case that
 * kind of message is dropped.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XServerListener.h"
#include <functional>

// Hands what a test peer's server receives to functions; connection events are ignored.
class XServerEndpoint : public XServerListener
{
public:
    using TcpHandler = std::function<void (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize)>;
    using UdpHandler = std::function<void (juce::MemoryBlock& message, unsigned size)>;

    // The handlers are moved in, and either may be an empty std::function.
    XServerEndpoint (TcpHandler tcp, UdpHandler udp) : onTcp (std::move (tcp)), onUdp (std::move (udp)) {}

    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize,
                             unsigned char*) override
    {
        // With no TCP handler set, reply and replySize are left exactly as the server passed them
        // in.
        if (onTcp)
            onTcp (message, size, reply, replySize);
    }
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char*) override
    {
        if (onUdp)
            onUdp (message, size);
    }

private:
    TcpHandler onTcp;
    UdpHandler onUdp;
};
