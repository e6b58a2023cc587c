/*
 * Runs a TCP client module. Initialisation reads the address, port and keep-connected setting,
 * then builds, registers and starts a client. Data the remote sends arrives through
 * XgenericMessageHandler into a queue. Each pass emits one queued block, sends a changed Tx value,
 * and writes the Connecting and Connected outputs only when they change.
 */
#include "modules/logic/XCTLBTCPOUTCComponent.h"
#include "foundation/XLogger.h"

XCTLBTCPOUTCComponent::XCTLBTCPOUTCComponent() = default;

XCTLBTCPOUTCComponent::~XCTLBTCPOUTCComponent()
{
    XCTLBTCPOUTCComponent::XcleanupProcessControl();
}

void XCTLBTCPOUTCComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    txTarget = xbuildTarget (9, 255, 0, 0);
    rxTarget = xbuildTarget (9, 255, 0, 1);
    connectingTarget = xbuildTarget (9, 255, 0, 2);
    connectedTarget = xbuildTarget (9, 255, 0, 3);
    remoteAddress = xreadCurrentValue (0, 255, 0, 4).toString();
    port = (int) xreadCurrentValue (0, 255, 0, 5);
    // The client is told to close after each send when keepConnected is false.
    keepConnected = (int) xreadCurrentValue (0, 255, 0, 6) == 1;

    // No client is built and no pass is requested, so the module stays idle.
    if (remoteAddress.isEmpty() || port <= 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : "
                                       + juce::String (port));
        return;
    }
    client = std::make_unique<XTCPControllerClient>();
    client->XaddGenericMessageListener (this);
    client->XstartClient();
    xsetProcessRequest (true);
}

void XCTLBTCPOUTCComponent::XcleanupProcessControl()
{
    txTarget.clear();
    rxTarget.clear();
    connectingTarget.clear();
    connectedTarget.clear();
    lastTxValue.reset();
    lastRxValue.reset();
    // With both back at false, the first pass writes these outputs only if they turn true.
    connecting = connected = false;
    remoteAddress.clear();
    port = 1024;
    if (client != nullptr)
    {
        // Connections are inactivated and the client stopped before the listener is removed.
        client->XinactivateConnections();
        client->XstopClient();
        client->XremoveGenericMessageListener (this);
        client.reset();
    }
    receivedQueue.XclearQueue();
}

bool XCTLBTCPOUTCComponent::XneedToProcessModule (const bool*)
{
    // Always true, because the connection state is polled in every pass.
    return true;
}

void XCTLBTCPOUTCComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int i = inputBuffers[0];
    bool newConnection = false;

    juce::MemoryBlock received;
    // The received block is emitted before Tx is handled, one block per pass.
    if (receivedQueue.XtakeOldest (received))
    {
        lastRxValue.replaceAll (received.getData(), received.getSize());
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (received));
        xreport (targets, texts, rxTarget, XbytesText (received));
    }
    if (! receivedQueue.XisEmpty())
        xrequestProcessing();

    if (present[i] && changed[i])
        if (const auto* bytes = XbytesOf (*values[i]))
        {
            lastTxValue.replaceAll (bytes->getData(), bytes->getSize());
            xreport (targets, texts, txTarget, XbytesText (*bytes));
            XLogger::Xlog (XLOG_ERROR, "Sending TCP message : "
                                           + juce::String::toHexString (bytes->getData(), (int) bytes->getSize(), 1).toLowerCase()
                                           + (bytes->getSize() > 0 ? " " : ""));
            if (client != nullptr)
            {
                // Copied because the client call takes a non-const reference.
                auto address = remoteAddress;
                // newConnection is set by the client when this send opened a connection.
                client->XsendMessage (address, port, ! keepConnected, const_cast<void*> (bytes->getData()),
                                      (unsigned) bytes->getSize(), newConnection);
            }
        }

    // Connecting is true only in the pass whose send opened a connection, and falls back to false
    // in the next pass.
    if (newConnection != connecting)
    {
        connecting = newConnection;
        xwriteOutput (values, present, changed, outputBuffers[1], juce::var (connecting));
        xreport (targets, texts, connectingTarget, XlogicText (connecting));
    }

    auto address = remoteAddress;
    const bool nowConnected = client != nullptr && client->XisTCPConnected (address, port, ! keepConnected);
    if (nowConnected != connected)
    {
        connected = nowConnected;
        xwriteOutput (values, present, changed, outputBuffers[2], juce::var (connected));
        xreport (targets, texts, connectedTarget, XlogicText (connected));
    }
    xsetProcessRequest (false);
    XLogger::Xlog (XLOG_ERROR, "Processing TCP Output  module : " + juce::String ((int) dynamicID));
}

void XCTLBTCPOUTCComponent::XgenericMessageHandler (VelmarControlTransportType transport, juce::String&, int,
                                                    void* data, unsigned size)
{
    // Other transports are ignored; empty blocks still request a pass.
    if (transport != VelmarControlTransportTCP)
        return;
    if (size != 0)
        receivedQueue.XappendBlock (data, size);
    xrequestProcessing();
}
