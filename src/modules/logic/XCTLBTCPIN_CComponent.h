#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLReceivedQueue.h"
#include "network/XServerListener.h"
#include "network/XTCPServer.h"
#include "ids/XUnique32BitID.h"
#include <atomic>

// "TCP Server (Binary Input)": listens on a TCP port, accepts any number of clients, puts every
// block a client sends on its Rx output, one block per pass, and sends its Tx input to all
// connected clients or to the client heard last. Received blocks wait in a capped queue; the
// module asks its driver for a pass on the transport's thread.
class XCTLBTCPIN_CComponent : public XCTLCompilableComponent, public XServerListener
{
public:
    XCTLBTCPIN_CComponent();
    ~XCTLBTCPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // A queued block or a written Tx input.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Channel 255 only: 3 "Tx Dest." ("0" sends to all), 4 "Connection Timeout" (0 to 3, also
    // given to a running server); a new port takes effect at the next initialisation.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) override;

    // The running server (null without one); valid until the next clean-up.
    XTCPServer* XgetServer() const;
    // Connections numbered by the module.
    int XgetNumConnections() const;
    int XgetLastReceivingConnection() const { return lastReceivingConnection.load(); }
    int XgetConnectionTimeout() const { return connectionTimeout.load(); }
    bool XisSendingToAll() const { return sendToAll.load(); }
    int XgetNumQueuedBlocks() const { return receivedQueue.XgetNumBlocks(); }

    // Milliseconds of the "Connection Timeout" values 0 to 3 ("10 sec", "1 min", "5 min",
    // "Never" = 0, no idle limit).
    static const int C_connectionTimeoutMs[4];

private:
    void xsendTx (const juce::MemoryBlock& bytes);
    void xforgetConnections();

    juce::String txTarget;
    juce::String rxTarget;
    juce::MemoryBlock lastTxValue;
    juce::MemoryBlock lastRxValue;
    juce::int32 port = 1024;
    std::atomic<bool> sendToAll { false };
    // The definition's default (10 s) until a setting says otherwise.
    std::atomic<int> connectionTimeout { 10000 };
    std::atomic<int> lastReceivingConnection { -1 };
    // Guarded by the module lock; used on the driver's thread and by network updates.
    std::unique_ptr<XTCPServer> server;
    XCTLReceivedQueue receivedQueue { "XCTLBTCPIN_CComponent" };
    // Guards the connection table and the ID allocator (accept, message and driver threads).
    mutable juce::CriticalSection connectionLock;
    XUnique32BitID connectionIDs;
    juce::HashMap<int, XTCPProcessor*> connections;
};
