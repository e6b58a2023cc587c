#pragma once
#include "foundation/XJuceHeaders.h"

class XTCPProcessor;

// How a server reads and frames received bytes.
enum XNetworkProtocol
{
    XNETWORK_PROTOCOL_KALIMBRE = 0,
    XNETWORK_PROTOCOL_ORVANE = 1,
    XNETWORK_PROTOCOL_CONTROLLER = 4,
    XNETWORK_PROTOCOL_ORVANE_3RDPARTY_CONTROL = 5
};

// What the owner of a TCP or UDP server implements.
class XServerListener
{
public:
    virtual ~XServerListener() = default;
    virtual void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) = 0;
    virtual void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) = 0;
    // One received TCP message. *replySize is 0 on entry; set it to the bytes of reply to send.
    virtual void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                     juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) = 0;
    virtual void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) = 0;
    // One received UDP message with the dotted address it came from (empty when not known).
    // The UDP servers call this one; a listener that does not need the sender leaves it as it
    // is, and gets the message through XudpMessageHandler.
    virtual void XudpMessageWithSenderHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag,
                                               const juce::String& senderAddress)
    {
        juce::ignoreUnused (senderAddress);
        XudpMessageHandler (message, size, flag);
    }
};

// The link between a reader (TCP connection or UDP worker) and its server.
class XServerProcessListener
{
public:
    virtual ~XServerProcessListener() = default;
    virtual void XincomingTCPMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) = 0;
    // senderAddress: where the datagram came from; empty when the server does not read it.
    virtual void XincomingUDPMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag,
                                             const juce::String& senderAddress) = 0;
};
