/*
 * Controller-side wrappers over XTCPStreamClient's pool. Each borrows a connection through
 * xgetConnectionBase with no framing, uses it and returns it with xreleaseConnection.
 */
#include "network/XTCPControllerClient.h"
#include "foundation/XLogger.h"

XTCPControllerClient::XTCPControllerClient() : XTCPStreamClient ("XTCPControllerClient") {}

XTCPStreamClientConnection* XTCPControllerClient::xgetConnection (juce::String& ip, int port, bool closeWhenIdle, bool createIfMissing, bool& connectTried)
{
    return xgetConnectionBase (ip, port, nullptr, false, closeWhenIdle, createIfMissing, connectTried);
}

// connectTried goes back to the caller as xgetConnectionBase set it.
bool XTCPControllerClient::XsendMessage (juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size, bool& connectTried)
{
    auto* connection = xgetConnection (ip, port, closeWhenIdle, true, connectTried);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    const bool ok = connection->XsendMessage (data, size);
    xreleaseConnection (connection);
    return ok;
}

// Looks up with createIfMissing false. It reports true only when the connection is active, has a
// socket and that socket is connected, all read together under socketLock.
bool XTCPControllerClient::XisTCPConnected (juce::String& ip, int port, bool closeWhenIdle)
{
    bool connectTried = false;
    auto* connection = xgetConnection (ip, port, closeWhenIdle, false, connectTried);
    if (connection == nullptr)
        return false;
    bool connected = false;
    {
        const juce::ScopedLock sl (connection->socketLock);
        connected = connection->active && connection->socket != nullptr && connection->socket->isConnected();
    }
    xreleaseConnection (connection);
    return connected;
}
