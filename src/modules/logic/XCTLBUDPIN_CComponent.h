#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLReceivedQueue.h"
#include "network/XServerListener.h"
#include "network/XUDPServer.h"

// "UDP Server (Binary Input)": listens on a UDP port and puts every datagram (its first 1024
// bytes) on its output, one per pass. Datagrams wait in a capped queue; the module asks its
// driver for a pass on the transport's thread. Nothing can be sent back.
class XCTLBUDPIN_CComponent : public XCTLCompilableComponent, public XServerListener
{
public:
    XCTLBUDPIN_CComponent();
    ~XCTLBUDPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // A queued datagram.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) override;

    // The running server (null without one); valid until the next clean-up.
    XUDPServer* XgetServer() const;
    int XgetNumQueuedBlocks() const { return receivedQueue.XgetNumBlocks(); }

private:
    juce::String outputTarget;
    juce::MemoryBlock lastReceivedValue;
    juce::int32 port = 1024;
    // Guarded by the module lock.
    std::unique_ptr<XUDPControllerServer> server;
    XCTLReceivedQueue receivedQueue { "XCTLBUDPIN_CComponent" };
};
