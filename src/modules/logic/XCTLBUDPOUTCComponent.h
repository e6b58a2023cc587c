#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "network/XUDPClient.h"

// "UDP Client (Binary Output)": sends every written input as one datagram to the configured
// address and port, from the configured local port (0: any).
class XCTLBUDPOUTCComponent : public XCTLCompilableComponent
{
public:
    XCTLBUDPOUTCComponent();
    ~XCTLBUDPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    // The module's client (null without one); valid until the next clean-up.
    XUDPClient* XgetClient() const { return client.get(); }

private:
    juce::String inputTarget;
    juce::MemoryBlock lastSentValue;
    juce::String remoteAddress;
    juce::int32 remotePort = 1024;
    juce::int32 localPort = 0;
    std::unique_ptr<XUDPClient> client;
};
