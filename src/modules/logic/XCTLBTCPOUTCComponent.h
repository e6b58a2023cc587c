#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLReceivedQueue.h"
#include "network/XGenericProtocolListener.h"
#include "network/XTCPControllerClient.h"

// "TCP Client Connection (Input/Output)": sends its Tx input over a TCP connection to the
// configured address and port (opened by the first value), puts what the remote sends on its
// Rx output, one block per pass, and shows the connection on two logic outputs: Connecting,
// true for the one pass that opened it, and Connected. Processed in every pass.
class XCTLBTCPOUTCComponent : public XCTLCompilableComponent, public XGenericProtocolListener
{
public:
    XCTLBTCPOUTCComponent();
    ~XCTLBTCPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    // A block read by the module's own connection (TCP only).
    void XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port,
                                 void* data, unsigned size) override;

    // The module's client (null without one); valid until the next clean-up.
    XTCPControllerClient* XgetClient() const { return client.get(); }
    int XgetNumQueuedBlocks() const { return receivedQueue.XgetNumBlocks(); }

private:
    juce::String txTarget, rxTarget, connectingTarget, connectedTarget;
    juce::MemoryBlock lastTxValue, lastRxValue;
    bool connecting = false;
    bool connected = false;
    juce::String remoteAddress;
    juce::int32 port = 1024;
    // Kept through clean-up.
    bool keepConnected = true;
    std::unique_ptr<XTCPControllerClient> client;
    XCTLReceivedQueue receivedQueue { "XCTLBTCPOUTCComponent" };
};
