/*
 * Keeps a pool of reusable TCP connections keyed "ip:port". Each has a socket guarded by
 * socketLock, a use count guarded by useLock, and an idle counter. Callers borrow through
 * xgetConnection, which hands out an active pooled connection or has XConnectsUnderWay build and
 * connect a new one, and return it with xreleaseConnection. An exchange holds socketLock from
 * writing the request to the end of the reply. The timer tick, registered by XstartClient, removes
 * unused inactive connections, closes idle ones and counts down the bar on addresses whose connect
 * failed. Where two locks are held together here, clientLock comes first.
 */
#include "network/XTCPClient.h"
#include "network/XNetworkClock.h"
#include "network/XNetworkFraming.h"
#include "network/XNetworkTimerManager.h"
#include "network/XSocketIO.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"

namespace
{
    // Limits the dump of a failed message to its first 100 bytes, under a label that says so, so a
    // large message does not flood the log.
    void dumpFailedMessage (const void* data, unsigned size, const char* label, const char* labelFirst100)
    {
        if (size <= 100)
            XUtility::XdumpBuffer (label, data, size);
        else
            XUtility::XdumpBuffer (labelFirst100, data, 100);
    }
}

XTCPClientConnection::XTCPClientConnection (const juce::String& i, int p)
    : ip (i), port (p)
{
}

// Locked so the socket is not closed while a send or exchange still holds socketLock on it.
XTCPClientConnection::~XTCPClientConnection()
{
    const juce::ScopedLock sl (socketLock);
    if (socket != nullptr && socket->isConnected())
        socket->close();
    socket.reset();
}

// The connect can take up to C_connectTimeoutMs, so it runs on a local socket with no lock held;
// only the swap takes socketLock. The new socket is stored even when the connect failed, with
// active false. XsetReadWait counts toward success because the reply loop relies on each read
// returning after C_readPollMs.
bool XTCPClientConnection::xconnect()
{
    auto fresh = std::make_unique<juce::StreamingSocket>();
    const bool ok = fresh->connect (ip, port, XNetworkFraming::C_connectTimeoutMs) && fresh->isConnected()
                    && XSocketIO::XsetReadWait (fresh->getRawSocketHandle(), XNetworkFraming::C_readPollMs);
    const juce::ScopedLock sl (socketLock);
    socket = std::move (fresh);
    active = ok;
    return ok;
}

// Clears active before closing, so a thread that checks active after taking socketLock sees the
// connection as gone; the tick later removes it once unused.
void XTCPClientConnection::xinactivate()
{
    const juce::ScopedLock sl (socketLock);
    active = false;
    if (socket != nullptr && socket->isConnected())
        socket->close();
    socket.reset();
}

bool XTCPClientConnection::XsendMessage (const void* data, unsigned size)
{
    const juce::ScopedLock sl (socketLock);
    auto target = [this] { return ip + ":" + juce::String (port); };
    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }
    // Any send restarts the idle count that the tick uses to close idle connections.
    idleTime = 0;
    int lastResult = 0;
    // triesLeft runs 2, 1, 0: at most three writes, each waiting up to 3000 ms on a full buffer. A
    // partial write counts as failed, and the next try writes the whole message from its start.
    for (int triesLeft = 2; triesLeft >= 0; --triesLeft)
    {
        try
        {
            if (socket != nullptr && socket->isConnected())
            {
                lastResult = XSocketIO::XwriteAll (socket->getRawSocketHandle(), data, (int) size, 3000);
                if (lastResult == (int) size)
                    return true;
            }
            dumpFailedMessage (data, size, "Error Sending TCP Message:", "Error Sending TCP Message first 100 bytes:");
            XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessage: Error writing TCP message to " + target()
                                           + " : error =" + juce::String (lastResult) + ". Retry " + juce::String (triesLeft) + "...");
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessage: Exception writing TCP message to " + target()
                                           + " : error =" + juce::String (lastResult) + ". Retry " + juce::String (triesLeft) + "...");
        }
        // Only a socket that reports itself disconnected is reconnected in place and given its
        // read period again. When that reconnect fails the connection is inactivated and its
        // socket reset, so the remaining tries find no socket and fail at once.
        if (socket != nullptr && ! socket->isConnected())
        {
            if (socket->connect (ip, port, XNetworkFraming::C_connectTimeoutMs))
            {
                XSocketIO::XsetReadWait (socket->getRawSocketHandle(), XNetworkFraming::C_readPollMs);
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessage: Cannot form connection to remote host " + target() + ". Abort message sent");
                xinactivate();
            }
        }
    }
    xinactivate();
    XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessage: All retry failed writing TCP message to " + target() + ". Inactivating the connection.");
    return false;
}

//==============================================================================
XTCPClient::XTCPClient() = default;

XTCPClient::~XTCPClient()
{
    // Removed from the timer first, so no tick walks connections while they are destroyed. running
    // false stops new connects before the wait for those already under way.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
    }
    // A connect under way returns to this client when it ends.
    connects.XwaitFor ({});
    const juce::ScopedLock sl (clientLock);
    // Clearing destroys each connection, and its destructor closes the socket.
    connections.clear();
    failedConnects.clear();
}

void XTCPClient::XstartClient()
{
    {
        const juce::ScopedLock sl (clientLock);
        running = true;
    }
    // Outside the client's lock: the tick holds the timer's lock while it calls the client.
    XNetworkTimerManager::XaddToInstance (this);
}

// Unlike the destructor, this waits for borrowed connections. It checks every 1000 ms until no
// connection has a use count above zero, then drops them all under clientLock. It does not return
// while any use remains, and failedConnects is kept.
void XTCPClient::XstopClient()
{
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
    }
    for (;;)
    {
        bool inUse = false;
        {
            const juce::ScopedLock sl (clientLock);
            for (auto& entry : connections)
            {
                const juce::ScopedLock ul (entry.second->useLock);
                inUse = inUse || entry.second->useCount > 0;
            }
            if (! inUse)
            {
                connections.clear();
                return;
            }
        }
        juce::Thread::sleep (1000);
    }
}

int XTCPClient::XgetConnectsUnderWay() const
{
    return connects.XgetCount();
}

int XTCPClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (clientLock);
    return (int) connections.size();
}

bool XTCPClient::XisBarred (const juce::String& ip, int port) const
{
    const juce::ScopedLock sl (clientLock);
    return failedConnects.contains (xkey (ip, port));
}

// Uses a throwaway socket that only tells whether a connect succeeds within C_connectTimeoutMs. It
// neither uses the pool nor reads or sets the bar on failed addresses.
bool XTCPClient::XtestTCPConnection (juce::String& ip, int port)
{
    juce::StreamingSocket socket;
    const bool ok = socket.connect (ip, port, XNetworkFraming::C_connectTimeoutMs);
    socket.close();
    return ok;
}

XTCPClientConnection* XTCPClient::xgetConnection (const juce::String& ip, int port, bool closeWhenIdle)
{
    const auto key = xkey (ip, port);
    // The lambdas capture ip, port and key by reference, so they are valid only during the
    // XfindOrConnect call below.
    XConnectSteps<XTCPClientConnection> steps;
    // An active connection goes out with its use count raised.
    steps.handOut = [closeWhenIdle] (XTCPClientConnection& connection) -> XTCPClientConnection*
    {
        // An inactive pooled connection is not handed out. The latest caller's closeWhenIdle
        // replaces any earlier value.
        if (! connection.active)
            return nullptr;
        {
            const juce::ScopedLock ul (connection.useLock);
            ++connection.useCount;
        }
        connection.closeWhenIdle = closeWhenIdle;
        return &connection;
    };
    steps.mayConnect = [&] { return ! failedConnects.contains (key); };
    steps.make = [&] { return std::make_unique<XTCPClientConnection> (ip, port); };
    steps.connect = [] (XTCPClientConnection& connection) { return connection.xconnect(); };
    // Bars the key for failedConnectTicks ticks, during which mayConnect refuses it;
    // XcountDownFailedConnects lifts the bar.
    steps.onFailure = [&] { failedConnects.set (key, failedConnectTicks); };
    // A connection not kept is closed here.
    steps.discard = [&] (std::unique_ptr<XTCPClientConnection>, bool connected)
    {
        if (! connected)
            XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XTCPClientConnection: Cannot form connection to remore host " + key);
    };
    return connects.XfindOrConnect (clientLock, running, connections, key, steps);
}

void XTCPClient::xreleaseConnection (XTCPClientConnection* connection)
{
    // Taken under clientLock as well as useLock, so the count cannot change while the tick or
    // XstopClient is checking use counts under clientLock.
    const juce::ScopedLock sl (clientLock);
    const juce::ScopedLock ul (connection->useLock);
    --connection->useCount;
}

bool XTCPClient::XsendMessage (juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size)
{
    auto* connection = xgetConnection (ip, port, closeWhenIdle);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    // The connection stays borrowed for the whole send, so the tick cannot remove it meanwhile.
    const bool ok = connection->XsendMessage (data, size);
    xreleaseConnection (connection);
    return ok;
}

int XTCPClient::XsendMessageAndGetReply (juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned requestSize,
                                         void* reply, unsigned replyCapacity, bool flushFirst, bool stopAtEndByte, juce::uint8 endByte)
{
    return xexchange (ip, port, closeWhenIdle, request, requestSize, reply, replyCapacity, flushFirst,
                      stopAtEndByte ? REPLY_AT_END_BYTE : REPLY_FILLS_BUFFER, endByte);
}

int XTCPClient::XsendMessageAndGetFrameReply (juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned requestSize,
                                              void* reply, unsigned replyCapacity)
{
    return xexchange (ip, port, closeWhenIdle, request, requestSize, reply, replyCapacity, false, REPLY_FRAME, 0);
}

void XTCPClient::XcloseConnection (const juce::String& ip, int port)
{
    // Held like a use while it is closed outside the client lock: an exchange under way on it
    // keeps its socket lock until the exchange ends.
    XTCPClientConnection* connection = nullptr;
    {
        const juce::ScopedLock sl (clientLock);
        const auto found = connections.find (xkey (ip, port));
        if (found == connections.end())
            return;
        connection = found->second.get();
        const juce::ScopedLock ul (connection->useLock);
        ++connection->useCount;
    }
    connection->xinactivate();
    xreleaseConnection (connection);
}

int XTCPClient::xexchange (juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned requestSize, void* reply,
                           unsigned replyCapacity, bool flushFirst, ReplyEnd end, juce::uint8 endByte)
{
    const bool stopAtEndByte = end == REPLY_AT_END_BYTE;
    auto* connection = xgetConnection (ip, port, closeWhenIdle);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        return -1;
    }

    // Stays 0 when the connection is inactive or replyCapacity is 0; -1 and partial counts are set
    // below.
    int result = 0;
    {
        // socketLock is held from the request's write to the end of the reply, so no other send on
        // this connection comes between them. connection->XsendMessage takes the same
        // juce::CriticalSection again, which is re-entrant.
        const juce::ScopedLock sl (connection->socketLock);
        auto* socket = connection->socket.get();
        if (! connection->active || socket == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        }
        else
        {
            try
            {
                // Drains stale bytes in 100-byte chunks before sending. A chunk shorter than 100
                // ends the drain: a final short read, 0 when nothing was waiting, or -1 when the
                // connection ended, which XwaitReadable's result of 1 or -1 also lets through.
                if (flushFirst && socket->isConnected())
                {
                    juce::uint8 discard[100];
                    const int handle = socket->getRawSocketHandle();
                    while (XSocketIO::XwaitReadable (handle, 0) != 0)
                    {
                        const int got = XSocketIO::XreadAvailable (handle, discard, (int) sizeof (discard));
                        if (got < (int) sizeof (discard))
                        {
                            if (got > 0)
                                XUtility::XdumpBuffer ("Final read in:", discard, (unsigned) got);
                            break;
                        }
                        XUtility::XdumpBuffer ("read in:", discard, (unsigned) got);
                        if (! socket->isConnected())
                            break;
                    }
                }

                // A failed send has already had its three tries; the connection is dropped so the
                // tick removes it.
                if (! connection->XsendMessage (request, requestSize))
                {
                    connection->xinactivate();
                    XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
                    result = -1;
                }
                else if (replyCapacity > 0)
                {
                    auto* bytes = static_cast<juce::uint8*> (reply);
                    unsigned received = 0;
                    // The wait is measured on the clock: a read may take longer than its period.
                    const auto waitStart = XNetworkClock::Xnow();
                    // A frame is read as its 3-byte head first, then exactly the rest it declares.
                    unsigned wanted = end == REPLY_FRAME ? juce::jmin (3u, replyCapacity) : replyCapacity;
                    bool frameKnown = false, frameRefused = false;
                    for (;;)
                    {
                        if (XNetworkClock::Xnow() - waitStart >= replyTimeoutMs)
                            break;
                        // A thread asked to stop waits no further.
                        if (juce::Thread::currentThreadShouldExit())
                            break;
                        // Checked before the next read, so the loop stops as soon as the last byte
                        // received is the end byte. An end byte earlier inside a chunk does not
                        // stop it.
                        if (stopAtEndByte && received > 0 && bytes[received - 1] == endByte)
                            break;

                        int readResult = -1;
                        // With the socket disconnected, readResult stays -1, which ends the loop
                        // below.
                        if (socket->isConnected())
                        {
                            // Waits at most one read period (the socket's read wait) for bytes.
                            readResult = XSocketIO::XreadWaiting (socket->getRawSocketHandle(), bytes + received, (int) (wanted - received));
                        }
                        if (readResult > 0)
                            received += (unsigned) readResult;
                        // For REPLY_FRAME the first pass only fills the 3-byte head; the declared
                        // frame size then becomes the new target.
                        if (received >= wanted)
                        {
                            if (end != REPLY_FRAME || frameKnown)
                                break;
                            // The length comes from bytes 1-2, high byte first, plus 2. Example:
                            // head bytes[1] 0x00 and bytes[2] 0x0A give 10 and a frameSize of 12,
                            // so 9 more bytes are read after the head.
                            const unsigned frameSize = ((unsigned) bytes[1] << 8 | bytes[2]) + 2u;
                            // The reply is refused when the buffer holds under 3 bytes, the start
                            // byte is wrong, or the declared size is below 4 or above
                            // replyCapacity.
                            frameRefused = wanted < 3 || bytes[0] != XNetworkFraming::C_kalimbreStartByte || frameSize < 4 || frameSize > replyCapacity;
                            if (frameRefused)
                                break;
                            frameKnown = true;
                            wanted = frameSize;
                            continue;
                        }
                        // Reached only while the reply is incomplete. Each read, even an empty
                        // one, restarts the idle count, so idleness is counted from the last read.
                        connection->idleTime = 0;
                        // -1 means the connection ended or failed. 0, a read period with no bytes,
                        // goes round again until the time-out.
                        if (readResult < 0)
                            break;
                    }

                    // A frame read to its full declared size must end with C_kalimbreEndByte; with
                    // frameSize 12 that is bytes[11].
                    if (end == REPLY_FRAME && frameKnown && received == wanted && bytes[wanted - 1] != XNetworkFraming::C_kalimbreEndByte)
                        frameRefused = true;

                    if (frameRefused)
                    {
                        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Reply is not a frame of at most "
                                                       + juce::String (replyCapacity) + " bytes. Dropping the connection");
                        XUtility::XdumpBuffer ("Byte Read :", bytes, received);
                        connection->xinactivate();
                        result = -1;
                    }
                    else if (received == wanted && (end != REPLY_FRAME || frameKnown))
                    {
                        result = (int) received;
                    }
                    else if (stopAtEndByte && received > 0 && bytes[received - 1] == endByte)
                    {
                        result = (int) received;
                    }
                    else
                    {
                        // A time-out or a stop request. The partial count is returned, but the
                        // connection is dropped, so late bytes of this reply cannot be read as the
                        // next one.
                        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only "
                                                       + juce::String (received) + " bytes read");
                        XUtility::XdumpBuffer ("Command Send :", request, requestSize);
                        XUtility::XdumpBuffer ("Byte Read :", bytes, received);
                        connection->xinactivate();
                        result = (int) received;
                    }
                }
            }
            catch (...)
            {
                connection->xinactivate();
                XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
                result = -1;
            }
        }
    }
    // Released only after socketLock is let go, so clientLock is not taken while this socket lock
    // is held.
    xreleaseConnection (connection);
    return result;
}

// Each unused tick adds 1000 to idleTime. Connections in use are skipped; unused ones are removed
// when inactive or when idleLimit is -1. With idleLimit 2000, a closeWhenIdle connection reaches
// 1000, 2000 and then 3000, so it is closed on its third unused tick after its last send or read.
void XTCPClient::XtimerCallback()
{
    const juce::ScopedLock sl (clientLock);
    juce::StringArray removals;
    for (auto& entry : connections)
    {
        auto* connection = entry.second.get();
        {
            const juce::ScopedLock ul (connection->useLock);
            if (connection->useCount > 0)
                continue;
        }
        if (idleLimit == -1 || ! connection->active)
        {
            removals.add (entry.first);
            continue;
        }
        if (! connection->closeWhenIdle)
            continue;
        connection->idleTime += 1000;
        if (connection->idleTime > idleLimit)
        {
            connection->xinactivate();
            removals.add (entry.first);
        }
    }
    // Erased after the walk, because erasing from the map inside the range loop would invalidate
    // its iterator. Each erase destroys the connection and closes its socket.
    for (auto& key : removals)
        connections.erase (key);

    XcountDownFailedConnects (failedConnects);
}

// Keys are copied first because the map is changed while it is walked. A bar set to 30 falls to 29
// after one tick and is removed on the 30th tick, when its count is 1.
void XTCPClient::XcountDownFailedConnects (juce::HashMap<juce::String, int>& failed)
{
    juce::StringArray keys;
    for (juce::HashMap<juce::String, int>::Iterator it (failed); it.next();)
        keys.add (it.getKey());
    for (auto& key : keys)
    {
        const int ticks = failed[key];
        if (ticks > 1)
            failed.set (key, ticks - 1);
        else
            failed.remove (key);
    }
}
