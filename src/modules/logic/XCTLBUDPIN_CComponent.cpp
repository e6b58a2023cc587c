/*
 * Runs a UDP receive module. Initialisation builds a server on the configured port, registers the
 * module as listener and starts the server thread. XudpMessageHandler queues each datagram from
 * the network thread. Each pass emits one queued datagram. The TCP handlers do nothing.
 */
#include "modules/logic/XCTLBUDPIN_CComponent.h"
#include "modules/logic/XCTLNetworkSettings.h"
#include "foundation/XLogger.h"

XCTLBUDPIN_CComponent::XCTLBUDPIN_CComponent() = default;

XCTLBUDPIN_CComponent::~XCTLBUDPIN_CComponent()
{
    XCTLBUDPIN_CComponent::XcleanupProcessControl();
}

void XCTLBUDPIN_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    outputTarget = xbuildTarget (9, 255, 0, 0);
    port = (int) xreadCurrentValue (0, 255, 0, 1);
    // A port of 0 or less builds no server but still requests one pass.
    if (port > 0)
    {
        bool ok = false;
        // The server is built outside the lock; only the swap is guarded.
        auto newServer = std::make_unique<XUDPControllerServer> (port, ok, XCTLNetworkSettings::XgetListenAddress());
        const juce::ScopedLock sl (moduleLock);
        server = std::move (newServer);
        if (! ok)
        {
            // The word "TCP" is the message's own.
            XLogger::Xlog (XLOG_ERROR, "XCTLBUDPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                           + juce::String (port));
            // On failure, no pass is requested and the server is kept until clean-up.
            return;
        }
        server->XaddServerListener (this);
        server->startThread();
    }
    xsetProcessRequest (true);
}

void XCTLBUDPIN_CComponent::XcleanupProcessControl()
{
    outputTarget.clear();
    lastReceivedValue.reset();
    port = 1024;
    std::unique_ptr<XUDPControllerServer> stopping;
    {
        const juce::ScopedLock sl (moduleLock);
        // The server is moved out under the lock, so XgetServer returns null while it stops.
        stopping = std::move (server);
    }
    if (stopping != nullptr)
    {
        // The listener is removed before stopping, so no datagram is queued during shutdown.
        stopping->XremoveServerListener (this);
        stopping->XstopServer();
        stopping.reset();
    }
    receivedQueue.XclearQueue();
}

bool XCTLBUDPIN_CComponent::XneedToProcessModule (const bool*)
{
    // Input flags are ignored; only waiting datagrams trigger a pass.
    return ! receivedQueue.XisEmpty();
}

void XCTLBUDPIN_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    juce::MemoryBlock received;
    if (receivedQueue.XtakeOldest (received))
    {
        lastReceivedValue.replaceAll (received.getData(), received.getSize());
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (received));
        xreport (targets, texts, outputTarget, XbytesText (received));
    }
    if (! receivedQueue.XisEmpty())
        xrequestProcessing();
    xsetProcessRequest (false);
}

void XCTLBUDPIN_CComponent::XtcpConnectionCreatedHandler (XTCPProcessor*, int) {}
void XCTLBUDPIN_CComponent::XtcpConnectionRemovedHandler (XTCPProcessor*, int) {}
void XCTLBUDPIN_CComponent::XtcpMessageHandler (int, juce::MemoryBlock&, unsigned, juce::MemoryBlock&, unsigned*, unsigned char*) {}

void XCTLBUDPIN_CComponent::XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag)
{
    if (size != 0)
        receivedQueue.XappendBlock (message.getData(), juce::jmin ((size_t) size, message.getSize()));
    xrequestProcessing();
    // The flag is zeroed whenever one is given; no reply is ever built.
    if (flag != nullptr)
        *flag = 0;
}

XUDPServer* XCTLBUDPIN_CComponent::XgetServer() const
{
    const juce::ScopedLock sl (moduleLock);
    return server.get();
}
