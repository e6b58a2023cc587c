/*
 * Runs a TCP server module whose work is split across threads. Initialisation reads the settings,
 * builds the server, registers the module as its listener and starts the server thread. Network
 * threads call the handlers, which number connections and queue received blocks. The driver's pass
 * sends a changed Tx value and emits one queued block. The server pointer is guarded by
 * moduleLock, and the connection table and ID allocator by connectionLock. Clean-up runs before
 * every initialisation and in the destructor.
 */
#include "modules/logic/XCTLBTCPIN_CComponent.h"
#include "modules/logic/XCTLNetworkSettings.h"
#include "foundation/XLogger.h"

// Indexed by the setting value; for example, setting 1 gives 60000 ms.
const int XCTLBTCPIN_CComponent::C_connectionTimeoutMs[4] = { 10000, 60000, 300000, 0 };

XCTLBTCPIN_CComponent::XCTLBTCPIN_CComponent() = default;

XCTLBTCPIN_CComponent::~XCTLBTCPIN_CComponent()
{
    // The qualified call skips virtual dispatch, so this class's clean-up stops the server while
    // its members still exist.
    XCTLBTCPIN_CComponent::XcleanupProcessControl();
}

void XCTLBTCPIN_CComponent::XinitializeProcessControl()
{
    // Clean-up comes first, so re-initialising stops any earlier server and empties the queue and
    // connection table.
    XcleanupProcessControl();
    txTarget = xbuildTarget (9, 255, 0, 0);
    rxTarget = xbuildTarget (9, 255, 0, 1);
    port = (int) xreadCurrentValue (0, 255, 0, 2);
    // Setting 3 equal to 0 means broadcast, which matches the network update where the text for 0
    // selects all.
    sendToAll = (int) xreadCurrentValue (0, 255, 0, 3) == 0;
    const int timeout = (int) xreadCurrentValue (0, 255, 0, 4);
    // The unsigned cast rejects negatives and values over 3 in one test; for example, -1 becomes
    // huge. An out-of-range setting keeps the previous timeout, because clean-up does not reset
    // it.
    if ((unsigned) timeout <= 3)
        connectionTimeout = C_connectionTimeoutMs[timeout];

    // A port below 1 builds no server, but a pass is still requested.
    if (port < 1)
    {
        xsetProcessRequest (true);
        return;
    }

    bool ok = false;
    // The server is built outside the lock, so moduleLock is held only for the pointer swap.
    auto newServer = std::make_unique<XTCPServer> (port, XNETWORK_PROTOCOL_CONTROLLER, ok, XCTLNetworkSettings::XgetListenAddress());
    const juce::ScopedLock sl (moduleLock);
    server = std::move (newServer);
    if (! ok)
    {
        // The failed server stays until clean-up, neither started nor listened to.
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                       + juce::String (port));
        return;
    }
    // The idle limit and the listener are set before the thread starts, so the first connection
    // already sees both.
    server->XsetIdleLimit (connectionTimeout.load());
    server->XaddServerListener (this);
    server->startThread();
    processRequest = true;
}

void XCTLBTCPIN_CComponent::XcleanupProcessControl()
{
    txTarget.clear();
    lastTxValue.reset();
    port = 1024;
    sendToAll = false;
    // -1 means no client heard yet; xsendTx drops unicasts until a message arrives.
    lastReceivingConnection = -1;
    std::unique_ptr<XTCPServer> stopping;
    {
        const juce::ScopedLock sl (moduleLock);
        stopping = std::move (server);
    }
    if (stopping != nullptr)
    {
        // The listener is removed before stopping, so no handler reaches the module while the
        // server shuts down.
        stopping->XremoveServerListener (this);
        stopping->XstopServer();
        stopping.reset();
    }
    // The stopped server's readers are gone without removal notices: forget them and their IDs.
    xforgetConnections();
    receivedQueue.XclearQueue();
}

void XCTLBTCPIN_CComponent::xforgetConnections()
{
    const juce::ScopedLock sl (connectionLock);
    // Each ID goes back to the allocator, so it can number a later connection.
    for (juce::HashMap<int, XTCPProcessor*>::Iterator it (connections); it.next();)
        connectionIDs.XreleaseID ((juce::uint32) it.getKey());
    connections.clear();
}

bool XCTLBTCPIN_CComponent::XneedToProcessModule (const bool* changed)
{
    // changed is indexed by buffer number, so the Tx input's own flag decides.
    return ! receivedQueue.XisEmpty() || changed[inputBuffers[0]];
}

void XCTLBTCPIN_CComponent::xsendTx (const juce::MemoryBlock& bytes)
{
    // The send calls take a non-const pointer.
    auto* data = const_cast<void*> (bytes.getData());
    const auto size = (unsigned) bytes.getSize();
    if (sendToAll)
    {
        server->XsendMessageToAllConnections (data, size);
        return;
    }
    // A unicast goes to the client heard last. It is dropped when none has been heard or that
    // client has since left the table.
    const int id = lastReceivingConnection.load();
    if (id == -1)
        return;
    {
        const juce::ScopedLock sl (connectionLock);
        if (! connections.contains (id))
            return;
    }
    server->XsendMessageToConnection (id, data, size);
}

void XCTLBTCPIN_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int i = inputBuffers[0];
    const int o = outputBuffers[0];
    // Tx acts only on a present, changed byte value. An empty block is recorded and reported but
    // not sent.
    if (present[i] && changed[i])
        if (const auto* bytes = XbytesOf (*values[i]))
        {
            lastTxValue.replaceAll (bytes->getData(), bytes->getSize());
            xreport (targets, texts, txTarget, XbytesText (*bytes));
            if (server != nullptr && bytes->getSize() > 0)
                xsendTx (*bytes);
        }

    juce::MemoryBlock received;
    // One block per pass; any blocks left ask the driver for another pass.
    if (receivedQueue.XtakeOldest (received))
    {
        lastRxValue.replaceAll (received.getData(), received.getSize());
        xwriteOutput (values, present, changed, o, juce::var (received));
        xreport (targets, texts, rxTarget, XbytesText (received));
    }
    if (! receivedQueue.XisEmpty())
        xrequestProcessing();
    xsetProcessRequest (false);
}

void XCTLBTCPIN_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Only channel 255 carries module-wide settings.
    if (channel != 255)
        return;
    const juce::ScopedLock sl (moduleLock);
    if (parameter == 4)
    {
        const int n = XUtility::XparseLeadingInt (text);
        // Values outside 0 to 3 are ignored; a running server gets the new idle limit at once.
        if ((unsigned) n <= 3)
        {
            connectionTimeout = C_connectionTimeoutMs[n];
            if (server != nullptr)
                server->XsetIdleLimit (connectionTimeout.load());
        }
    }
    else if (parameter == 3)
    {
        sendToAll = text == XUtility::C_string0;
    }
    // Set for any channel-255 parameter, including ones not handled above.
    processRequest = true;
}

//==============================================================================
void XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    // Only controller-protocol processors are numbered; others are logged and left out.
    auto* reader = dynamic_cast<XTCPControllerProcessor*> (processor);
    if (reader == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }
    const juce::ScopedLock sl (connectionLock);
    // A linear scan rejects a reader that is already registered, so it never holds two IDs.
    for (juce::HashMap<int, XTCPProcessor*>::Iterator it (connections); it.next();)
        if (it.getValue() == reader)
        {
            XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
            return;
        }
    const auto id = (int) connectionIDs.XnextID (reader);
    // 0 counts as allocation failure; an ID already in the table is refused as well.
    if (id == 0 || connections.contains (id))
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
        return;
    }
    // The ID is stored on the reader so the removal handler can find its entry.
    reader->XsetConnectionID (id);
    connections.set (id, reader);
}

void XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    auto* reader = dynamic_cast<XTCPControllerProcessor*> (processor);
    if (reader == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }
    const juce::ScopedLock sl (connectionLock);
    const int id = reader->XgetConnectionID();
    // Only the connection that holds the ID gives it back.
    if (! connections.contains (id) || connections[id] != reader)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }
    connectionIDs.XreleaseID ((juce::uint32) id);
    connections.remove (id);
}

void XCTLBTCPIN_CComponent::XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                                juce::MemoryBlock&, unsigned* replySize, unsigned char* flag)
{
    // The copy is bounded by the block's real size; for example, size 2000 on a 1500-byte block
    // copies 1500. Empty messages are not queued, but they still request a pass and mark their
    // sender.
    if (size != 0)
        receivedQueue.XappendBlock (message.getData(), juce::jmin ((size_t) size, message.getSize()));
    xrequestProcessing();
    lastReceivingConnection = connectionID;
    // No reply is ever sent: the flag and the reply size are zeroed when given.
    if (flag != nullptr)
        *flag = 0;
    if (replySize != nullptr)
        *replySize = 0;
}

void XCTLBTCPIN_CComponent::XudpMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*) {}

XTCPServer* XCTLBTCPIN_CComponent::XgetServer() const
{
    const juce::ScopedLock sl (moduleLock);
    // The pointer is read under the lock but used after it is released.
    return server.get();
}

int XCTLBTCPIN_CComponent::XgetNumConnections() const
{
    const juce::ScopedLock sl (connectionLock);
    return connections.size();
}
