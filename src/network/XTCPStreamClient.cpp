/*
 * Keeps one TCP connection per ip:port key, each with its own reader thread that pulls messages
 * off the socket and hands them to its connection listeners; the client registers itself as one
 * and forwards each message to its own listeners. A caller gets a connection through
 * xgetConnectionBase with its use count raised and must give it back through xreleaseConnection.
 * On each tick the client drops unused connections that are inactive or idle too long and counts
 * down barred addresses. A connection's sends and reads all run under its socketLock, so a read
 * waiting out its timeout delays a send, and the reverse.
 */
#include "network/XTCPStreamClient.h"
#include "foundation/XAssertionHook.h"
#include "network/XTCPClient.h"
#include "network/XNetworkClock.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XNetworkFraming.h"
#include "network/XSocketIO.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

XTCPStreamClientConnection::XTCPStreamClientConnection (const juce::String& threadTitle, const juce::String& prefix, const juce::String& i,
                                                        int p, const XMessageFraming* f, bool useFraming)
    : juce::Thread (threadTitle), ip (i), port (p), framing (f), logPrefix (prefix)
{
    // Framing is taken from the framing object only when it is asked for and given; the start and
    // stop bytes are copied, and a negative size is treated as empty.
    if (useFraming && framing != nullptr)
    {
        frameType = framing->XgetFrameType();
        startBytes.replaceAll (framing->XgetStartBytes(), (size_t) juce::jmax (0, framing->XgetStartBytesSize()));
        stopBytes.replaceAll (framing->XgetStopBytes(), (size_t) juce::jmax (0, framing->XgetStopBytesSize()));
    }
    else
    {
        // Framing asked for without a framing object gives type 0, for which xreadFramedMessage
        // returns -1 on every read; no framing gives type 4, raw reads.
        frameType = useFraming ? 0 : 4;
    }
}

XTCPStreamClientConnection::~XTCPStreamClientConnection()
{
    // closed and the exit signal come first so the reader leaves its loop, and notify cuts short
    // its pause between passes; the socket is closed only after the thread has ended.
    closed = true;
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
    const juce::ScopedLock sl (socketLock);
    if (socket != nullptr && socket->isConnected())
        socket->close();
    socket.reset();
}

void XTCPStreamClientConnection::xinactivate()
{
    // Under socketLock it waits for any read or send under way on another thread;
    // juce::CriticalSection is reentrant, so XsendMessage and xreadStep call this while already
    // holding the lock.
    const juce::ScopedLock sl (socketLock);
    // closed ends the reader loop for good, unlike active alone, which XinactivateConnections
    // clears.
    closed = true;
    active = false;
    if (socket != nullptr && socket->isConnected())
        socket->close();
    socket.reset();
}

void XTCPStreamClientConnection::xchangeUseCount (int delta)
{
    const juce::ScopedLock sl (useLock);
    useCount += delta;
}

void XTCPStreamClientConnection::XaddConnectionListener (XGenericProtocolListener* listener)
{
    connectionListeners.Xadd (listener);
}

void XTCPStreamClientConnection::XremoveConnectionListener (XGenericProtocolListener* listener)
{
    connectionListeners.Xremove (listener);
}

bool XTCPStreamClientConnection::XsendMessage (const void* data, unsigned size)
{
    // The lock is held through every retry and reconnect, so the reader cannot take bytes off the
    // socket while a send is going on.
    const juce::ScopedLock sl (socketLock);
    const juce::String target = ip + ":" + juce::String (port);
    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, logPrefix + "->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }
    // Only a send resets the idle count that XtimerCallback adds to; received data does not.
    idleTime = 0;
    int lastResult = 0;
    // Three attempts, logged as Retry 2, Retry 1 and Retry 0; each write may wait up to 3000 ms
    // for room.
    for (int triesLeft = 2; triesLeft >= 0; --triesLeft)
    {
        try
        {
            // Bounded whether or not the socket has been made non-blocking by a read yet.
            if (socket != nullptr && socket->isConnected())
            {
                lastResult = XSocketIO::XwriteAll (socket->getRawSocketHandle(), data, (int) size, 3000);
                if (lastResult == (int) size)
                    return true;
            }
            if (size <= 100)
                XUtility::XdumpBuffer ("Error Sending Generic TCP Message:", data, size);
            else
                XUtility::XdumpBuffer ("Error Sending Generic TCP Message first 100 bytes:", data, 100);
            XLogger::Xlog (XLOG_ERROR, logPrefix + "->XsendMessage: Error writing TCP message to " + target + " : error ="
                                           + juce::String (lastResult) + ". Retry " + juce::String (triesLeft) + "...");
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, logPrefix + "->XsendMessage: Exception writing TCP message to " + target + " : error ="
                                           + juce::String (lastResult) + ". Retry " + juce::String (triesLeft) + "...");
        }
        // A dropped socket is reconnected before the next attempt; if that fails, xinactivate
        // resets the socket, so the remaining attempts only log and the loop ends with
        // inactivation.
        if (socket != nullptr && ! socket->isConnected() && ! socket->connect (ip, port, XNetworkFraming::C_connectTimeoutMs))
        {
            XLogger::Xlog (XLOG_ERROR, logPrefix + "->XsendMessage: Cannot form connection to remote host " + target + ". Abort message sent");
            xinactivate();
        }
    }
    xinactivate();
    XLogger::Xlog (XLOG_ERROR, logPrefix + "->XsendMessage: All retry failed writing TCP message to " + target + ". Inactivating the connection.");
    return false;
}

// Returns false when reading cannot go on (no socket, disconnected, buffer full, wait error) and
// true otherwise, including when nothing arrived within C_readStepMs; lastHeard moves only when
// bytes arrive.
bool XTCPStreamClientConnection::xreadStep (juce::int64& lastHeard)
{
    if (socket == nullptr || ! socket->isConnected() || fill >= C_bufferSize)
        return false;
    const int ready = socket->waitUntilReady (true, C_readStepMs);
    if (ready < 0 || ! socket->isConnected())
        return false;
    if (ready == 0)
        return true;
    // Reads whatever is available, up to the free room in receiveBuffer, without waiting for more.
    const int got = socket->read (receiveBuffer + fill, C_bufferSize - fill, false);
    if (got > 0)
    {
        fill += got;
        lastHeard = XNetworkClock::Xnow();
        return true;
    }
    // Readable without bytes: the peer has closed; the next tick retires the connection.
    if (XNetworkFraming::XhasPeerClosed (*socket))
    {
        XLogger::Xlog (XLOG_ERROR, logPrefix + "->run: Connection closed by remote host " + ip + ":" + juce::String (port));
        xinactivate();
    }
    return true;
}

bool XTCPStreamClientConnection::xkeepReading (juce::int64 lastHeard, int timeoutMs) const
{
    // The timeout counts from the last bytes received, not from the start of the read, so a steady
    // trickle of bytes keeps a reader going past timeoutMs.
    return ! threadShouldExit() && ! closed && XNetworkClock::Xnow() - lastHeard < timeoutMs;
}

// Copies the bytes from first to last inclusive (first 2, last 9 gives 8 bytes) and drops
// everything up to last, including any bytes before first. A message larger than capacity is still
// dropped, and -1 returned.
int XTCPStreamClientConnection::xtakeMessage (int first, int last, juce::uint8* destination, unsigned capacity, const char* reader)
{
    const int length = last - first + 1;
    int result = -1;
    if (length > (int) capacity)
        XLogger::Xlog (XLOG_ERROR, logPrefix + "::" + reader + ": Error Processing message. Buffer too small to hold message. Skipped!");
    else
    {
        std::memcpy (destination, receiveBuffer + first, (size_t) length);
        result = length;
    }
    // The bytes after the message move to the front so the next read searches from index 0.
    const int rest = fill - (last + 1);
    if (rest > 0)
        std::memmove (receiveBuffer, receiveBuffer + last + 1, (size_t) rest);
    fill = juce::jmax (0, rest);
    return result;
}

int XTCPStreamClientConnection::xreadNextIPFramingMessage (juce::uint8* destination, unsigned capacity, int timeoutMs)
{
    const juce::ScopedLock sl (socketLock);
    try
    {
        if (closed)
        {
            fill = 0;
            return -1;
        }
        auto lastHeard = XNetworkClock::Xnow();
        // Bytes left over from an earlier read are returned at once without reading; otherwise it
        // reads until something arrives or the timeout runs out.
        while (fill == 0 && xkeepReading (lastHeard, timeoutMs) && xreadStep (lastHeard))
        {
        }
        if (fill == 0)
            return -1;
        // Everything buffered goes out as one message, however the peer split its writes.
        return xtakeMessage (0, fill - 1, destination, capacity, "xreadNextIPFramingMessage");
    }
    catch (...)
    {
        fill = 0;
        XLogger::Xlog (XLOG_ERROR, logPrefix + "::xreadNextIPFramingMessage: Exception detected! Skipping message...");
        return -1;
    }
}

int XTCPStreamClientConnection::xreadNextStopFramingMessage (juce::uint8* destination, unsigned capacity, int timeoutMs)
{
    const juce::ScopedLock sl (socketLock);
    try
    {
        if (closed)
        {
            fill = 0;
            return -1;
        }
        const auto* stop = static_cast<const juce::uint8*> (stopBytes.getData());
        const int stopSize = (int) stopBytes.getSize();
        auto lastHeard = XNetworkClock::Xnow();
        int match = -1;
        // At least one step and search, however late this thread runs: a message already held
        // is never dropped unsearched.
        do
        {
            const bool more = xreadStep (lastHeard);
            match = XNetworkFraming::XfindSequence (receiveBuffer, fill, stop, stopSize);
            // A full buffer makes xreadStep return false; with no stop bytes found, the whole
            // buffer is then dropped below.
            if (match >= 0 || ! more)
                break;
        }
        while (xkeepReading (lastHeard, timeoutMs));
        if (match < 0)
        {
            // On a timeout without stop bytes, the partial data is thrown away rather than kept
            // for the next call.
            fill = 0;
            return -1;
        }
        return xtakeMessage (0, match, destination, capacity, "xreadNextStopFramingMessage");
    }
    catch (...)
    {
        fill = 0;
        XLogger::Xlog (XLOG_ERROR, logPrefix + "::xreadNextStopFramingMessage: Exception detected! Skipping message...");
        return -1;
    }
}

int XTCPStreamClientConnection::xreadNextStartStopFramingMessage (juce::uint8* destination, unsigned capacity, int timeoutMs)
{
    const juce::ScopedLock sl (socketLock);
    try
    {
        if (closed)
        {
            fill = 0;
            return -1;
        }
        const auto* start = static_cast<const juce::uint8*> (startBytes.getData());
        const auto* stop = static_cast<const juce::uint8*> (stopBytes.getData());
        const int startSize = (int) startBytes.getSize();
        const int stopSize = (int) stopBytes.getSize();
        auto lastHeard = XNetworkClock::Xnow();

        // Phase one finds the start bytes, phase two the stop bytes; both search the buffer from
        // index 0.
        int first = -1;
        // At least one step and search, as in the stop reader.
        do
        {
            const bool more = xreadStep (lastHeard);
            first = XNetworkFraming::XfindSequence (receiveBuffer, fill, start, startSize);
            if (first >= 0 || ! more)
                break;
        }
        while (xkeepReading (lastHeard, timeoutMs));
        if (first < 0)
        {
            fill = 0;
            return -1;
        }

        int last = -1;
        for (;;)
        {
            last = XNetworkFraming::XfindSequence (receiveBuffer, fill, stop, stopSize);
            // The search for stop bytes ends when they are found, on a timeout, when the start
            // bytes reach the buffer's end so no room is left after them, or when no more can be
            // read.
            if (last >= 0 || ! xkeepReading (lastHeard, timeoutMs) || first + startSize >= C_bufferSize || ! xreadStep (lastHeard))
                break;
        }
        if (last < 0)
        {
            fill = 0;
            return -1;
        }
        // Since stop bytes are searched from the buffer's start, a stray stop sequence ahead of
        // the start bytes is found first; the start bytes after it stay buffered for the next
        // call.
        if (last < first)
        {
            // Stop bytes before the start bytes: no message; drop up to that stop byte.
            const int rest = fill - (last + 1);
            if (rest > 0)
                std::memmove (receiveBuffer, receiveBuffer + last + 1, (size_t) rest);
            fill = juce::jmax (0, rest);
            return -1;
        }
        return xtakeMessage (first, last, destination, capacity, "xreadNextStartStopFramingMessage");
    }
    catch (...)
    {
        fill = 0;
        XLogger::Xlog (XLOG_ERROR, logPrefix + "::xreadNextStartStopFramingMessage: Exception detected! Skipping message...");
        return -1;
    }
}

int XTCPStreamClientConnection::xreadFramedMessage (juce::uint8* destination, unsigned capacity, int timeoutMs)
{
    // 1 is start and stop framing, 2 stop framing, 4 raw bytes; any other type, 0 included, reads
    // nothing.
    switch (frameType)
    {
        case 1:  return xreadNextStartStopFramingMessage (destination, capacity, timeoutMs);
        case 2:  return xreadNextStopFramingMessage (destination, capacity, timeoutMs);
        case 4:  return xreadNextIPFramingMessage (destination, capacity, timeoutMs);
        default: return -1;
    }
}

void XTCPStreamClientConnection::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    bool hasSocket = false;
    {
        // A send that fails meanwhile inactivates the connection under this lock; closed was
        // set with the connect and stays as a failed send may have left it.
        const juce::ScopedLock sl (socketLock);
        hasSocket = socket != nullptr;
    }
    if (! hasSocket)
    {
        XLogger::Xlog (XLOG_ERROR, logPrefix + "->run: Not able to run background processing Thread on TCP port " + juce::String (port));
        return;
    }
    // A stop that came before the thread got here ends it without a pass.
    if (threadShouldExit())
        return;

    // One message buffer on the thread's stack, the same size as receiveBuffer, so a message that
    // fills receiveBuffer still fits.
    juce::uint8 message[C_bufferSize];
    while (! closed && ! threadShouldExit())
    {
        // An inactive connection that is not closed (XinactivateConnections) only idles here until
        // the tick retires it.
        if (! active)
        {
            wait (C_passPauseMs);
            continue;
        }
        // The raised use count keeps XtimerCallback and XstopClient from retiring the connection
        // during the read and the listener calls.
        xchangeUseCount (1);
        try
        {
            const int length = xreadFramedMessage (message, C_bufferSize, C_readStepMs);
            if (length >= 1)
            {
                // The connection's address and port go with each message so listeners can tell
                // connections apart.
                connectionListeners.XcallReverse ([&] (XGenericProtocolListener& l)
                                                  { l.XgenericMessageHandler (VelmarControlTransportTCP, ip, port, message, (unsigned) length); });
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, logPrefix + "->run: Exception detected! Skipping message...");
        }
        xchangeUseCount (-1);
        // The pause is skipped once closed so the loop ends at once.
        if (! closed)
            wait (C_passPauseMs);
    }
}

//==============================================================================
XTCPStreamClient::XTCPStreamClient (const juce::String& name) : clientName (name) {}

XTCPStreamClient::~XTCPStreamClient()
{
    // Leaves the timer first so no tick runs on a client being destroyed.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    {
        const juce::ScopedLock sl (clientLock);
        // With running false no new connect is started.
        running = false;
    }
    // A connect under way returns to this client when it ends.
    connects.XwaitFor ({});
    const juce::ScopedLock sl (clientLock);
    for (auto& entry : connections)
        entry.second->XremoveConnectionListener (this);
    // Destroying each connection waits without limit for its reader thread to end, and does so
    // under clientLock.
    connections.clear();
    failedConnects.clear();
}

void XTCPStreamClient::XstartClient()
{
    {
        const juce::ScopedLock sl (clientLock);
        running = true;
    }
    // Outside the client's lock: the tick holds the timer's lock while it calls the client.
    XNetworkTimerManager::XaddToInstance (this);
}

void XTCPStreamClient::XstopClient()
{
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    // Taken out under the lock and stopped outside it: a send or reply wait under way on a
    // connection holds neither the tick nor the callers that want other connections.
    std::map<juce::String, std::unique_ptr<XTCPStreamClientConnection>> stopping;
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
        // The map is swapped out under the lock so the stops below, which can take long, run
        // without it.
        stopping.swap (connections);
    }
    for (;;)
    {
        bool waitMore = false;
        for (auto& entry : stopping)
        {
            auto* connection = entry.second.get();
            // Each pass waits up to 120000 ms per thread; the passes repeat one second apart until
            // every thread has stopped and no use count is raised.
            if (! XNetworkThreadCleanupManager::XstopThreadWithoutKill (connection, 120000))
                waitMore = true;
            const juce::ScopedLock ul (connection->useLock);
            if (connection->useCount > 0)
                waitMore = true;
        }
        if (! waitMore)
            break;
        juce::Thread::sleep (1000);
    }
    for (auto& entry : stopping)
        entry.second->XremoveConnectionListener (this);
}

void XTCPStreamClient::XaddGenericMessageListener (XGenericProtocolListener* listener)
{
    listeners.Xadd (listener);
}

void XTCPStreamClient::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    listeners.Xremove (listener);
}

void XTCPStreamClient::XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port, void* data, unsigned size)
{
    // Runs on a connection's reader thread, passing its messages on to the client's own listeners.
    listeners.XcallReverse ([&] (XGenericProtocolListener& l) { l.XgenericMessageHandler (transport, ip, port, data, size); });
}

bool XTCPStreamClient::XisBarred (const juce::String& ip, int port) const
{
    const juce::ScopedLock sl (clientLock);
    // An address is barred after a failed connect until the tick has counted its entry down.
    return failedConnects.contains (xkey (ip, port));
}

int XTCPStreamClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (clientLock);
    return (int) connections.size();
}

void XTCPStreamClient::XinactivateConnections()
{
    const juce::ScopedLock sl (clientLock);
    // Only active is cleared: sockets stay open, hand-outs and sends refuse the connections, and
    // the next tick retires those not in use.
    for (auto& entry : connections)
        entry.second->active = false;
}

XTCPStreamClientConnection* XTCPStreamClient::xgetConnectionBase (const juce::String& ip, int port, const XMessageFraming* framing,
                                                                  bool useFraming, bool closeWhenIdle, bool createIfMissing, bool& connectTried)
{
    const auto key = xkey (ip, port);
    const juce::String prefix = clientName + "Connection";
    connectTried = false;
    XConnectSteps<XTCPStreamClientConnection> steps;
    // An active connection of the caller's framing goes out with its use count raised and its
    // thread running.
    steps.handOut = [&] (XTCPStreamClientConnection& connection) -> XTCPStreamClientConnection*
    {
        // A connection already open with another framing is refused, not shared.
        if (useFraming && connection.framing != framing)
        {
            XLogger::Xlog (XLOG_ERROR, clientName + "->xgetConnection: Detected a different protocol for connection. Abort!");
            return nullptr;
        }
        if (! connection.active)
            return nullptr;
        connection.xchangeUseCount (1);
        // The latest caller's choice replaces any earlier one.
        connection.closeWhenIdle = closeWhenIdle;
        if (! connection.isThreadRunning())
            connection.startThread();
        return &connection;
    };
    // A barred address is not retried until its count runs out.
    steps.mayConnect = [&] { return ! failedConnects.contains (key) && createIfMissing; };
    steps.make = [&]
    {
        const juce::String threadName = useFraming ? "TCP_Generic_" + juce::String (port) : juce::String ("TCP_Controller_");
        return std::make_unique<XTCPStreamClientConnection> (threadName, prefix, ip, port, framing, useFraming);
    };
    steps.connect = [&] (XTCPStreamClientConnection& connection)
    {
        auto socket = std::make_unique<juce::StreamingSocket>();
        // Both checks must hold; a socket that connects but does not report connected counts as
        // failed.
        bool ok = socket->connect (ip, port, XNetworkFraming::C_connectTimeoutMs) && socket->isConnected();
        if (! ok)
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "->XTCPClientConnection: Cannot form connection to remore host " + key);
            socket.reset();
        }
        else if (useFraming && framing == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "->XTCPClientConnection: Null framing type! Abort!");
            socket->close();
            ok = false;
        }
        {
            // Set together under socketLock, so a send or read on the connection never sees a new
            // socket with the old flags.
            const juce::ScopedLock cl (connection.socketLock);
            connection.socket = std::move (socket);
            connection.active = ok;
            connection.closed = ! ok;
        }
        // Set only when a connect was actually attempted, so the caller can tell a failed connect
        // from a refused hand-out.
        connectTried = true;
        return ok;
    };
    steps.kept = [this] (XTCPStreamClientConnection& connection) { connection.XaddConnectionListener (this); };
    // Bars the key for failedConnectTicks ticks.
    steps.onFailure = [&] { failedConnects.set (key, failedConnectTicks); };
    // Its thread never ran.
    steps.discard = [] (std::unique_ptr<XTCPStreamClientConnection> connection, bool)
    {
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (std::move (connection));
    };
    return connects.XfindOrConnect (clientLock, running, connections, key, steps);
}

void XTCPStreamClient::xreleaseConnection (XTCPStreamClientConnection* connection)
{
    // Under clientLock so the tick, which holds it, never sees the count drop halfway through its
    // check; every hand-out needs exactly one release.
    const juce::ScopedLock sl (clientLock);
    connection->xchangeUseCount (-1);
}

void XTCPStreamClient::XtimerCallback()
{
    const juce::ScopedLock sl (clientLock);
    juce::StringArray removals;
    for (auto& entry : connections)
    {
        auto* connection = entry.second.get();
        {
            const juce::ScopedLock ul (connection->useLock);
            // A connection in use is never retired, however long idle or inactive.
            if (connection->useCount > 0)
                continue;
        }
        // An idle limit of -1 retires every unused connection on each tick.
        if (idleLimit == -1 || ! connection->active)
        {
            removals.add (entry.first);
            continue;
        }
        if (! connection->closeWhenIdle)
            continue;
        // Each tick counts as 1000 ms: with a limit of 3000, the fourth tick after the last send
        // reaches 4000 and retires the connection.
        connection->idleTime += 1000;
        if (connection->idleTime > idleLimit)
        {
            connection->xinactivate();
            removals.add (entry.first);
        }
    }
    // Keys are collected first and erased here, as erasing inside the loop above would break its
    // iteration.
    for (auto& key : removals)
    {
        auto connection = std::move (connections[key]);
        connections.erase (key);
        connection->XremoveConnectionListener (this);
        // The clean-up manager takes ownership and ends the reader thread away from clientLock.
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (std::move (connection));
    }
    // Each tick also counts down the bars set by failed connects.
    XTCPClient::XcountDownFailedConnects (failedConnects);
}
