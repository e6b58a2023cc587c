/*
 * Sends datagrams through sockets kept per destination, interface, port and local port, each
 * opened on first use and bound with port reuse so that several can share a local port. A send
 * goes through xgetConnection, which finds or makes the connection and raises its use count under
 * the client's lock, then the connection's own send, then xreleaseConnection. Each timer tick ages
 * unused connections and removes closed ones; the tick never ages or removes a connection in use.
 * Locks are taken in the order: client, then a connection's socket lock, then its use lock.
 */
#include "network/XUDPClient.h"
#include "network/XNetworkTimerManager.h"
#include "foundation/XLogger.h"
#include <sys/socket.h>

juce::String XUDPClientConnection::C_broadcastIP ("255.255.255.255");
const juce::String XUDPClientConnection::C_emptyInterfaceIP;

XUDPClientConnection::XUDPClientConnection (const juce::String& i, const juce::String& iface, int p, int localPort)
    : ip (i), interfaceIp (iface), port (p)
{
    const juce::ScopedLock sl (socketLock);
    // The socket is created with broadcasting enabled; the connection becomes active only if both
    // port reuse and binding succeed, and an inactive one refuses every send.
    socket = std::make_unique<juce::DatagramSocket> (true);
    const int handle = socket->getRawSocketHandle();
    const int one = 1;
    const bool reuse = handle >= 0 && ::setsockopt (handle, SOL_SOCKET, SO_REUSEPORT, &one, sizeof (one)) == 0;
    const bool bound = reuse && localPort >= 0 && localPort <= 65535 && socket->bindToPort (localPort, interfaceIp);
    if (! bound)
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection::XUDPClientConnection: Error binding to local port : " + juce::String (localPort));
    active = bound;
}

XUDPClientConnection::~XUDPClientConnection()
{
    const juce::ScopedLock sl (socketLock);
    socket.reset();
}

bool XUDPClientConnection::XsendMessage (const void* data, unsigned size)
{
    // Checked before the lock is taken, so an oversized message fails without touching the socket
    // or its idle time.
    if (size > C_maxDatagramSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Message size \"" + juce::String (size)
                                       + "\" exceed system maximum of \"" + juce::String (C_maxDatagramSize) + "\"");
        return false;
    }

    const juce::ScopedLock sl (socketLock);
    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }
    // Every send attempt, even one that then fails, restarts the idle count from zero.
    idleTime = 0;
    const juce::String target = ip + ":" + juce::String (port);
    int result = 0;
    try
    {
        if (socket != nullptr)
        {
            int ready = 1;
            // The wait for writability lasts up to 3000 ms, and only a timeout (0) skips the
            // write; with no valid raw handle the write is tried at once.
            if (socket->getRawSocketHandle() >= 0)
                ready = socket->waitUntilReady (false, 3000);
            if (ready != 0)
            {
                result = socket->write (ip, port, data, (int) size);
                if (result == (int) size)
                    return true;
            }
        }
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Error writing UDP message to " + target
                                       + " to interface : " + interfaceIp + " : error=" + juce::String (result));
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Exception writing UDP message to " + target
                                       + " to interface : " + interfaceIp + " : error=" + juce::String (result));
    }
    // Any failure closes the socket for good. From then on xgetConnection returns null for this
    // key, until a tick finds the connection unused and removes it, after which a new one can be
    // made.
    socket.reset();
    active = false;
    XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Error sending to UDP port " + target
                                   + " to interface : " + interfaceIp + "!! Inactivating the connection.");
    return false;
}

bool XUDPClientConnection::XcheckAndCloseIdleClient (int idleLimitMs, int)
{
    const juce::ScopedLock sl (socketLock);
    const juce::ScopedLock ul (useLock);
    if (useCount > 0)
        return false;
    if (! active)
        return true;
    // Each call adds 1000 to the idle count. With the client's limit of 2000, the count reaches
    // 1000, then 2000, then 3000 on the third call after the last send, and that call closes the
    // socket.
    idleTime += 1000;
    if (idleTime > idleLimitMs)
    {
        socket.reset();
        active = false;
        return true;
    }
    return false;
}

//==============================================================================
XUDPClient::XUDPClient() = default;

XUDPClient::~XUDPClient()
{
    // The client is taken off the timer first, so that no tick walks the map while it is being
    // cleared.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    const juce::ScopedLock sl (clientLock);
    connections.clear();
}

juce::String XUDPClient::xkey (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort)
{
    return ip + ":" + interfaceIp + ":" + juce::String (port) + ":" + juce::String (localPort);
}

void XUDPClient::XstartClient()
{
    {
        const juce::ScopedLock sl (clientLock);
        running = true;
    }
    // Outside the client's lock: the tick holds the timer's lock while it calls the client.
    XNetworkTimerManager::XaddToInstance (this);
}

void XUDPClient::XstopClient()
{
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
    }
    // With a limit of 0, every unused connection closes on its first check. The loop repeats once
    // a second until no sender holds a connection, then drops them all.
    for (;;)
    {
        bool inUse = false;
        {
            const juce::ScopedLock sl (clientLock);
            for (auto& entry : connections)
                if (! entry.second->XcheckAndCloseIdleClient (0, 0))
                    inUse = true;
            if (! inUse)
            {
                connections.clear();
                return;
            }
        }
        // The sleep happens outside the client's lock, because xreleaseConnection needs that lock;
        // holding it here would keep the use counts from ever falling.
        juce::Thread::sleep (1000);
    }
}

int XUDPClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (clientLock);
    return (int) connections.size();
}

bool XUDPClient::XhasConnection (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort) const
{
    const juce::ScopedLock sl (clientLock);
    return connections.count (xkey (ip, interfaceIp, port, localPort)) > 0;
}

XUDPClientConnection* XUDPClient::xgetConnection (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort)
{
    const auto key = xkey (ip, interfaceIp, port, localPort);
    const juce::ScopedLock sl (clientLock);
    if (! running)
        return nullptr;
    // operator[] adds an empty slot for a new key, which is then filled. A connection that failed
    // to bind stays in the map and yields null until the tick removes it.
    auto& slot = connections[key];
    if (slot == nullptr)
        slot = std::make_unique<XUDPClientConnection> (ip, interfaceIp, port, localPort);
    auto* connection = slot.get();
    if (! connection->active)
        return nullptr;
    // The count is raised while the client's lock is still held. The tick needs that lock, so it
    // cannot remove the connection between lookup and use.
    const juce::ScopedLock ul (connection->useLock);
    ++connection->useCount;
    return connection;
}

void XUDPClient::xreleaseConnection (XUDPClientConnection* connection)
{
    const juce::ScopedLock sl (clientLock);
    const juce::ScopedLock ul (connection->useLock);
    --connection->useCount;
}

bool XUDPClient::XsendMessage (juce::String& ip, int port, int localPort, void* data, unsigned size)
{
    // This path uses no interface and the caller's local port; XsendMessageToInterface names an
    // interface and uses defaultLocalPort instead.
    auto* connection = xgetConnection (ip, XUDPClientConnection::C_emptyInterfaceIP, port, localPort);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    const bool ok = connection->XsendMessage (data, size);
    xreleaseConnection (connection);
    return ok;
}

bool XUDPClient::XsendMessageToInterface (const juce::String& ip, const juce::String& interfaceIp, int port, void* data, unsigned size)
{
    auto* connection = xgetConnection (ip, interfaceIp, port, defaultLocalPort);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!");
        return false;
    }
    const bool ok = connection->XsendMessage (data, size);
    xreleaseConnection (connection);
    return ok;
}

void XUDPClient::XtimerCallback()
{
    const juce::ScopedLock sl (clientLock);
    for (auto it = connections.begin(); it != connections.end();)
    {
        // Erasing destroys the connection, and its destructor closes any socket still open under
        // its socket lock.
        if (it->second->XcheckAndCloseIdleClient (idleLimit, 0))
            it = connections.erase (it);
        else
            ++it;
    }
}
