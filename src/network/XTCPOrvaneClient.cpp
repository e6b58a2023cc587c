/*
 * Keeps one framed TCP connection per device, address and port, each with its own thread, for a
 * protocol whose messages run from a start byte to a stop byte. The client hands connections out
 * through connects.XfindOrConnect, keyed by xkey, raising a use count that its callers drop again
 * with xreleaseConnection. On async connections the thread reads unsolicited messages and passes
 * them to the client, which forwards them to its own listeners; on control connections the
 * caller's send-and-reply exchange holds socketLock across both steps. Keep-alives are sent from
 * each connection's thread. XstartClient registers the client with the timer manager, whose tick
 * retires unused inactive or idle connections and ages the failed-connect bars; XstopClient undoes
 * all of this.
 */
#include "network/XTCPOrvaneClient.h"
#include "foundation/XAssertionHook.h"
#include "network/XNetworkLimits.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XTCPClient.h"
#include "network/XNetworkClock.h"
#include "network/XNetworkFraming.h"
#include "network/XSocketIO.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include <cstring>

// The thread is named after the port. The receive buffer starts at the base size, zero-filled, and
// the connection registers as a listener of its own thread until the destructor removes it.
XTCPOrvaneClientConnection::XTCPOrvaneClientConnection (juce::uint64 id, const juce::String& i, int p, bool isAsync,
                                                        const juce::MemoryBlock& keepAliveMessage, const XTCPOrvaneClientTimings& t)
    : juce::Thread ("TCP_Orvane_" + juce::String (p)), deviceID (id), ip (i), port (p), async (isAsync),
      keepAlive (keepAliveMessage), timings (t)
{
    receiveBuffer.setSize (XNetworkFraming::C_baseBufferSize, true);
    addListener (this);
}

XTCPOrvaneClientConnection::~XTCPOrvaneClientConnection()
{
    // Order matters: the thread is told to stop and woken from wait() by notify(), then joined
    // without a time limit, so it can no longer touch the socket when the socket is closed and
    // freed below.
    closed = true;
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
    removeListener (this);
    // Locks are taken socketLock first, then handleLock, the same order as in xinactivate and
    // xconnect.
    const juce::ScopedLock sl (socketLock);
    const juce::ScopedLock hl (handleLock);
    if (socket != nullptr && socket->isConnected())
        socket->close();
    socket.reset();
    retiredSocket.reset();
}

bool XTCPOrvaneClientConnection::xconnect()
{
    // The new socket is connected outside the locks, so a slow connect does not block threads
    // reading the connection's state.
    auto fresh = std::make_unique<juce::StreamingSocket>();
    // Each read waits at most one read period (20 ms) for bytes.
    const bool ok = fresh->connect (ip, port, XNetworkFraming::C_connectTimeoutMs) && fresh->isConnected()
                    && XSocketIO::XsetReadWait (fresh->getRawSocketHandle(), XNetworkFraming::C_readPollMs);
    const juce::ScopedLock sl (socketLock);
    // The socket is replaced only when the connect, the connected check and the read-wait setting
    // all succeed; on failure the old socket stays and the connection is marked inactive and
    // closed.
    if (ok)
    {
        const juce::ScopedLock hl (handleLock);
        socket = std::move (fresh);
    }
    active = ok;
    closed = ! ok;
    return ok;
}

int XTCPOrvaneClientConnection::xhandle() const
{
    // Takes only handleLock, so run can ask for the handle while a caller holds socketLock through
    // a long read.
    const juce::ScopedLock hl (handleLock);
    return socket != nullptr ? socket->getRawSocketHandle() : -1;
}

void XTCPOrvaneClientConnection::xinactivate()
{
    // Holding socketLock means this waits for any send or read under way to finish.
    const juce::ScopedLock sl (socketLock);
    closed = true;
    active = false;
    const juce::ScopedLock hl (handleLock);
    if (socket != nullptr)
    {
        // Shut down now, closed with the connection: the handle is not reused meanwhile.
        XSocketIO::XshutDown (socket->getRawSocketHandle());
        // The shut-down socket is kept in retiredSocket rather than destroyed, so its handle stays
        // allocated until the connection goes; any socket retired earlier is destroyed by this
        // assignment.
        retiredSocket = std::move (socket);
    }
}

void XTCPOrvaneClientConnection::xinterrupt()
{
    // Takes no socketLock, so it can run while another thread is blocked in a read or write under
    // that lock; the shutdown makes that call return, and notify wakes run from wait().
    closed = true;
    active = false;
    const juce::ScopedLock hl (handleLock);
    if (socket != nullptr)
        XSocketIO::XshutDown (socket->getRawSocketHandle());
    notify();
}

void XTCPOrvaneClientConnection::xchangeUseCount (int delta)
{
    // The timer skips any connection whose count is above zero, so each raise must be matched by a
    // drop.
    const juce::ScopedLock sl (useLock);
    useCount += delta;
}

int XTCPOrvaneClientConnection::xgetUseCount() const
{
    const juce::ScopedLock sl (useLock);
    return useCount;
}

void XTCPOrvaneClientConnection::XaddOrvaneMessageListener (XOrvaneProtocolListener* listener)
{
    protocolListeners.Xadd (listener);
}

void XTCPOrvaneClientConnection::XremoveOrvaneMessageListener (XOrvaneProtocolListener* listener)
{
    protocolListeners.Xremove (listener);
}

void XTCPOrvaneClientConnection::xnotifyListeners (juce::MemoryBlock& message, unsigned size)
{
    // Each listener gets the connection's device ID, address and port with the message bytes and
    // their length.
    protocolListeners.XcallReverse ([&] (XOrvaneProtocolListener& l) { l.XorvaneMessageHandler (deviceID, ip, port, message, size); });
}

bool XTCPOrvaneClientConnection::XsendMessage (const void* data, unsigned size)
{
    // Holding socketLock keeps a send from interleaving with another send or with a request's
    // reply read.
    const juce::ScopedLock sl (socketLock);
    auto target = [this] { return juce::String (deviceID) + "@" + ip + ":" + juce::String (port); };
    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }
    // Resets the idle time that the timer counts up for closeWhenIdle connections.
    idleTime = 0;
    int lastResult = 0;
    // Three attempts, triesLeft running 2, 1, 0; only a write that returns the full size counts as
    // success.
    for (int triesLeft = 2; triesLeft >= 0; --triesLeft)
    {
        try
        {
            // Written at once; a message larger than the socket's buffer waits for room.
            if (socket != nullptr && socket->isConnected())
            {
                lastResult = XSocketIO::XwriteAll (socket->getRawSocketHandle(), data, (int) size, 3000);
                if (lastResult == (int) size)
                    return true;
            }
            XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessage: Error writing TCP message to " + target()
                                           + " : error =" + juce::String (lastResult) + ". Retry " + juce::String (triesLeft) + "...");
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessage: Exception writing TCP message to " + target()
                                           + " : error =" + juce::String (lastResult) + ". Retry " + juce::String (triesLeft) + "...");
        }
        // A socket that reports itself disconnected is reconnected in place; if that fails the
        // connection is inactivated, which moves the socket out, so later attempts find no socket
        // and only log.
        if (socket != nullptr && ! socket->isConnected())
        {
            if (socket->connect (ip, port, XNetworkFraming::C_connectTimeoutMs))
            {
                XSocketIO::XsetReadWait (socket->getRawSocketHandle(), XNetworkFraming::C_readPollMs);
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessage: Cannot form connection to remote host " + target() + ". Abort message sent");
                xinactivate();
            }
        }
    }
    // Every path that reaches here has failed all attempts, so the connection is marked inactive
    // for the timer to remove.
    xinactivate();
    XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessage: All retry failed writing TCP message to " + ip + ":"
                                   + juce::String (port) + ". Inactivating the connection.");
    return false;
}

// Returns the length of one message, start byte through stop byte, copied into message, or -1.
// held counts the bytes in receiveBuffer and consumed is the offset of the first unread one; both
// persist between calls, so bytes after one message serve the next call. With readFirst, the first
// read takes what is already available without waiting.
int XTCPOrvaneClientConnection::xreadNextMessage (juce::MemoryBlock& message, unsigned& size, int timeoutMs, bool readFirst)
{
    const juce::ScopedLock sl (socketLock);
    try
    {
        // A caller's block larger than the receive buffer grows the buffer to that size, up to the
        // message cap; compacting first keeps unread bytes at the front, and the shrink countdown
        // restarts.
        if (receiveBuffer.getSize() < message.getSize())
        {
            xcompact();
            receiveBuffer.setSize (juce::jmin (message.getSize(), (size_t) XNetworkLimits::C_maxMessageSize), false);
            shrinkCountdown = 10;
        }
        if (closed)
        {
            // A closed connection drops anything still buffered.
            held = consumed = 0;
            return -1;
        }

        auto bytes = [this] { return static_cast<juce::uint8*> (receiveBuffer.getData()); };
        // The silence is measured on the clock from the last bytes that came.
        auto lastHeard = XNetworkClock::Xnow();
        bool ended = false;
        // Reads what waits; otherwise waits up to one read period for bytes.
        auto readStep = [&]
        {
            // A full buffer is compacted so the read has room after the unread bytes.
            if (held == (int) receiveBuffer.getSize())
                xcompact();
            const int handle = socket != nullptr ? socket->getRawSocketHandle() : -1;
            const int room = (int) receiveBuffer.getSize() - held;
            int got = 0;
            if (readFirst)
                got = XSocketIO::XreadAvailable (handle, bytes() + held, room);
            readFirst = false;
            if (got == 0)
                got = XSocketIO::XreadWaiting (handle, bytes() + held, room);
            if (got > 0)
            {
                held += got;
                lastHeard = XNetworkClock::Xnow();
                // A read that filled the buffer: more is streaming in, so the next read takes
                // more at once (the buffer shrinks back once the stream has been read).
                if (got == room && receiveBuffer.getSize() < (size_t) C_streamBufferSize)
                {
                    receiveBuffer.setSize (receiveBuffer.getSize() * 2, false);
                    shrinkCountdown = 10;
                }
                return;
            }
            // Only a peer close or a missing socket ends the stream; an empty read within the read
            // period just lets the loop go round again.
            ended = ended || got == XSocketIO::C_ended || handle < 0;
        };
        // timeoutMs counts from the last bytes received, so a steady trickle keeps the read going
        // past timeoutMs in total.
        auto keepReading = [&] { return ! ended && ! threadShouldExit() && ! closed && XNetworkClock::Xnow() - lastHeard < timeoutMs; };
        auto fail = [&]
        {
            // A plain timeout keeps the connection active; only an ended stream inactivates it.
            held = consumed = 0;
            if (ended)
                xinactivate();
            return -1;
        };

        // The start byte; bytes before it are dropped.
        int start = XNetworkFraming::XfindByte (bytes(), consumed, held, XNetworkFraming::C_orvaneStartByte);
        while (start < 0 && keepReading())
        {
            // No start byte among the held bytes means all of them are dropped before the next
            // read, and the search restarts at offset zero.
            held = consumed = 0;
            readStep();
            start = XNetworkFraming::XfindByte (bytes(), 0, held, XNetworkFraming::C_orvaneStartByte);
        }
        if (start < 0)
            return fail();
        consumed = start;

        // The stop byte; the buffer doubles up to the message cap.
        int searchFrom = consumed + 1;
        int stop = XNetworkFraming::XfindByte (bytes(), searchFrom, held, XNetworkFraming::C_orvaneStopByte);
        while (stop < 0 && keepReading())
        {
            // A buffer filled by one unfinished message that already begins at offset zero cannot
            // be compacted, so it doubles; at the cap the connection is dropped.
            if (held == (int) receiveBuffer.getSize() && consumed == 0)
            {
                if (receiveBuffer.getSize() >= XNetworkLimits::C_maxMessageSize)
                {
                    XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection::xreadNextMessage: Message from " + ip + ":" + juce::String (port)
                                                   + " exceeds the maximum of " + juce::String (XNetworkLimits::C_maxMessageSize)
                                                   + " bytes. Dropping connection");
                    held = consumed = 0;
                    xinactivate();
                    return -1;
                }
                receiveBuffer.setSize (juce::jmin (receiveBuffer.getSize() * 2, (size_t) XNetworkLimits::C_maxMessageSize), false);
                shrinkCountdown = 10;
            }
            // Resuming after the bytes already searched avoids rescanning them. Because searched
            // is relative to consumed, it still holds after a compact: consumed 4 and held 10 give
            // searched 6; a compact leaves consumed 0 and held 6, a read of 5 makes held 11, and
            // the search resumes at 6, the first new byte.
            const int searched = held - consumed;
            readStep();
            searchFrom = juce::jmax (consumed + 1, consumed + searched);
            stop = XNetworkFraming::XfindByte (bytes(), searchFrom, held, XNetworkFraming::C_orvaneStopByte);
        }
        if (stop < 0)
            return fail();

        // Both framing bytes are included: start at 3 and stop at 9 give 7 bytes.
        const int length = stop + 1 - consumed;
        // The caller's block grows to fit the message but is never shrunk here.
        if (message.getSize() < (size_t) length)
            message.setSize ((size_t) length, false);
        std::memcpy (message.getData(), bytes() + consumed, (size_t) length);
        size = (unsigned) length;

        // What follows the message stays for the next call; an empty buffer shrinks back ten
        // messages after it grew.
        consumed = stop + 1;
        // The countdown, set to 10 on growth, drops by one each time a message leaves the buffer
        // empty. The tenth such call finds it at 1 and shrinks a buffer larger than the base; -1
        // means no countdown is running.
        if (consumed >= held)
        {
            held = consumed = 0;
            if (shrinkCountdown != -1)
            {
                if (shrinkCountdown <= 1 && receiveBuffer.getSize() > (size_t) XNetworkFraming::C_baseBufferSize)
                {
                    receiveBuffer.setSize (XNetworkFraming::C_baseBufferSize, false);
                    shrinkCountdown = -1;
                }
                else if (--shrinkCountdown <= 0)
                {
                    shrinkCountdown = -1;
                }
            }
        }
        return length;
    }
    catch (...)
    {
        // After an exception the buffered bytes are dropped, but the connection stays active.
        held = consumed = 0;
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection::xreadNextStartStopFramingMessage: Exception detected! Skipping message...");
        return -1;
    }
}

void XTCPOrvaneClientConnection::xcompact()
{
    // Moves the unread bytes to the front of the buffer; with nothing consumed there is nothing to
    // move.
    if (consumed <= 0)
        return;
    const int rest = held - consumed;
    if (rest > 0)
        std::memmove (receiveBuffer.getData(), static_cast<juce::uint8*> (receiveBuffer.getData()) + consumed, (size_t) rest);
    held = juce::jmax (0, rest);
    consumed = 0;
}

int XTCPOrvaneClientConnection::XsendMessageAndGetReply (const void* request, unsigned size, juce::MemoryBlock& reply,
                                                         unsigned& replySize, unsigned timeoutMs)
{
    // Only control connections can do this; on an async connection the thread reads the incoming
    // messages itself.
    if (async)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessageAndGetReply: Trying to send message and get reply on an async connection. This operation is NOT supported. Abort send!");
        return -1;
    }
    // The lock is held across send and read so no other exchange can take this reply;
    // XsendMessage's own lock on the same critical section is re-entrant.
    const juce::ScopedLock sl (socketLock);
    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessageAndGetReply: Connection already inactive. Waiting for cleanup");
        return -1;
    }
    if (! XsendMessage (request, size))
    {
        xinactivate();
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
        return -1;
    }
    try
    {
        // Any failure, a read timeout included, inactivates the connection, though a timeout in
        // xreadNextMessage alone would not.
        const int length = xreadNextMessage (reply, replySize, (int) timeoutMs);
        if (length == -1)
        {
            xinactivate();
            XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
            return -1;
        }
        return length;
    }
    catch (...)
    {
        xinactivate();
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        return -1;
    }
}

void XTCPOrvaneClientConnection::run()
{
    // The connection's own thread: it reads unsolicited messages on async connections and sends
    // keep-alives on all connections that have a keep-alive message.
    X_ASSERT_NOT_MESSAGE_THREAD
    // Marks the connection in use while this thread reads or answers on it, however the block ends.
    struct InUse
    {
        explicit InUse (XTCPOrvaneClientConnection& c) : connection (c) { connection.xchangeUseCount (1); }
        ~InUse() { connection.xchangeUseCount (-1); }
        XTCPOrvaneClientConnection& connection;
    };
    // The thread's own message block, separate from the buffer a caller passes for a reply; it
    // grows with large messages and shrinks ten loop turns later.
    juce::MemoryBlock block (XNetworkFraming::C_baseBufferSize, true);
    int blockCountdown = -1;
    // Without a socket the thread ends at once.
    if (xhandle() < 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->run: Not able to run background processing Thread on TCP port " + juce::String (port));
        return;
    }
    if (active)
        closed = false;
    // Starting at zero makes the keep-alive due at the first check once the clock is past zero.
    juce::int64 nextKeepAlive = 0;

    while (! threadShouldExit() && ! closed)
    {
        try
        {
            const auto now = XNetworkClock::Xnow();
            const bool keepAliveDue = keepAlive.getSize() > 0 && now > nextKeepAlive;
            // Waits until just past the next keep-alive, limited to 1 ms up to one interval: with
            // 300 ms left the wait is 301 ms. Without a keep-alive message the longest idle wait
            // applies.
            const int idleWaitMs = keepAlive.getSize() > 0 ? (int) juce::jlimit ((juce::int64) 1, (juce::int64) timings.keepAliveIntervalMs, nextKeepAlive - now + 1)
                                                          : C_longestIdleWaitMs;
            if (! keepAliveDue)
            {
                // Asleep until bytes arrive (update connections), the keep-alive is due or a stop.
                const int handle = async && active && held == consumed ? xhandle() : -1;
                const bool readable = async && active && (held > consumed || (handle >= 0 && XSocketIO::XwaitReadable (handle, idleWaitMs) > 0));
                // A control connection's buffer belongs to the exchange under way (it reads
                // under the socket lock): this thread only sleeps.
                if (! readable && handle < 0 && (! async || held == consumed))
                    wait (idleWaitMs);
                if (readable && active && ! threadShouldExit())
                {
                    const InUse inUse (*this);
                    unsigned size = 0;
                    const auto sizeBefore = block.getSize();
                    // Reads one message, first taking the bytes already waiting, then waiting at
                    // most one read period.
                    const int length = xreadNextMessage (block, size, XNetworkFraming::C_readPollMs, true);
                    if (block.getSize() > sizeBefore)
                        blockCountdown = 10;
                    if (length > 0)
                        xnotifyListeners (block, size);
                }
            }

            // The clock is read again because the wait or the read above took time.
            if (keepAlive.getSize() > 0 && XNetworkClock::Xnow() > nextKeepAlive && ! threadShouldExit())
            {
                // The next keep-alive is scheduled before sending, so a failing send is not
                // repeated on every turn.
                nextKeepAlive = XNetworkClock::Xnow() + timings.keepAliveIntervalMs;
                if (active)
                {
                    const InUse inUse (*this);
                    int length = -1;
                    unsigned size = 0;
                    {
                        // Holding socketLock keeps the keep-alive from interleaving with a
                        // caller's send or exchange; on a control connection the reply goes to the
                        // listeners like any other message.
                        const juce::ScopedLock sl (socketLock);
                        if (async)
                            XsendMessage (keepAlive.getData(), (unsigned) keepAlive.getSize());
                        else
                            length = XsendMessageAndGetReply (keepAlive.getData(), (unsigned) keepAlive.getSize(), block, size,
                                                              (unsigned) timings.keepAliveReplyTimeoutMs);
                    }
                    if (length > 0)
                        xnotifyListeners (block, size);
                }
            }

            // Counts loop turns since the block last grew, not messages.
            if (blockCountdown != -1 && --blockCountdown <= 0)
            {
                if (block.getSize() > (size_t) XNetworkFraming::C_baseBufferSize)
                    block.setSize (XNetworkFraming::C_baseBufferSize, false);
                blockCountdown = -1;
            }
        }
        catch (...)
        {
            // An exception costs that turn only; the loop goes on.
            XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->run: Exception detected! Skipping message...");
        }
    }
}

//==============================================================================
XTCPOrvaneClient::XTCPOrvaneClient() = default;

XTCPOrvaneClient::~XTCPOrvaneClient()
{
    // Leaving the timer first means no tick touches the connections while they are torn down.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    {
        const juce::ScopedLock sl (clientLock);
        // With running false, connects that have not yet finished let their connections go.
        running = false;
    }
    // Destroying each connection below joins its thread, because the connection's destructor waits
    // for it.
    connects.XwaitFor ({});
    const juce::ScopedLock sl (clientLock);
    for (auto& entry : connections)
        entry.second->XremoveOrvaneMessageListener (this);
    connections.clear();
    failedConnects.clear();
}

juce::String XTCPOrvaneClient::xkey (juce::uint64 deviceID, const juce::String& ip, int port)
{
    // The map key joins the device ID, address and port with colons, so the same device at another
    // port is a different connection.
    return juce::String (deviceID) + ":" + ip + ":" + juce::String (port);
}

void XTCPOrvaneClient::XsetTimings (const XTCPOrvaneClientTimings& newTimings)
{
    // XsendMessageAndGetReply reads the timings on every call; new connections are built from the
    // timings in force when they are made.
    const juce::ScopedLock sl (clientLock);
    timings = newTimings;
}

XTCPOrvaneClientTimings XTCPOrvaneClient::XgetTimings() const
{
    const juce::ScopedLock sl (clientLock);
    return timings;
}

void XTCPOrvaneClient::XstartClient (void* keepAliveData, int keepAliveSize, bool isAsync)
{
    {
        const juce::ScopedLock sl (clientLock);
        // The keep-alive bytes are copied into the client's block; a null pointer or a size of
        // zero or less clears it, and connections made afterwards send no keep-alive.
        if (keepAliveData != nullptr && keepAliveSize > 0)
            keepAlive.replaceAll (keepAliveData, (size_t) keepAliveSize);
        else
            keepAlive.reset();
        running = true;
        async = isAsync;
    }
    // Outside the client's lock: the tick holds the timer's lock while it calls the client.
    XNetworkTimerManager::XaddToInstance (this);
}

void XTCPOrvaneClient::XsetOwnPorts (const juce::Array<int>& ports)
{
    const juce::ScopedLock sl (clientLock);
    // These ports, together with an address the system reports as its own, are refused by
    // xgetConnection.
    ownPorts = ports;
}

int XTCPOrvaneClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (clientLock);
    return (int) connections.size();
}

int XTCPOrvaneClient::XgetReleasedConnectionCount() const
{
    const juce::ScopedLock sl (clientLock);
    // Counts inactive connections still in the map, waiting for a tick in which they are unused.
    int released = 0;
    for (const auto& entry : connections)
        if (! entry.second->active)
            ++released;
    return released;
}

int XTCPOrvaneClient::XgetConnectsUnderWay()
{
    return connects.XgetCount();
}

void XTCPOrvaneClient::XstopClient()
{
    // Taken off the timer first, so no tick removes connections while the list below is in use.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    juce::Array<XTCPOrvaneClientConnection*> all;
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
        for (auto& entry : connections)
            all.addIfNotAlreadyThere (entry.second.get());
    }
    auto anyInUse = [&]
    {
        for (auto* connection : all)
            if (connection->xgetUseCount() > 0)
                return true;
        return false;
    };

    // Exchanges under way may finish within the grace; then every connection ends at once, so
    // that stopping takes about as long for many devices as for one.
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) C_stopGraceMs;
         anyInUse() && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (XNetworkFraming::C_readPollMs);
    // All threads are signalled before any is waited on, so they wind down in parallel.
    for (auto* connection : all)
        connection->signalThreadShouldExit();
    // Each round waits up to 120 s per thread; a false result or a connection still in use leads
    // to another round a second later.
    for (;;)
    {
        bool waitMore = false;
        for (auto* connection : all)
            if (! XNetworkThreadCleanupManager::XstopThreadWithoutKill (connection, 120000))
                waitMore = true;
        if (! waitMore && ! anyInUse())
            break;
        juce::Thread::sleep (1000);
    }

    // A connect that was under way finds the client stopped and lets its connection go.
    connects.XwaitFor ({});
    const juce::ScopedLock sl (clientLock);
    for (auto& entry : connections)
        entry.second->XremoveOrvaneMessageListener (this);
    connections.clear();
}

void XTCPOrvaneClient::XaddOrvaneMessageListener (XOrvaneProtocolListener* listener)
{
    protocolListeners.Xadd (listener);
}

void XTCPOrvaneClient::XremoveOrvaneMessageListener (XOrvaneProtocolListener* listener)
{
    protocolListeners.Xremove (listener);
}

// The client listens on every connection it keeps and passes each message on to its own listeners.
void XTCPOrvaneClient::XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size)
{
    protocolListeners.XcallReverse ([&] (XOrvaneProtocolListener& l) { l.XorvaneMessageHandler (deviceID, ip, port, message, size); });
}

bool XTCPOrvaneClient::XisBarred (juce::uint64 deviceID, const juce::String& ip, int port) const
{
    const juce::ScopedLock sl (clientLock);
    // A key stays barred while it is in failedConnects, whose counts the timer ages.
    return failedConnects.contains (xkey (deviceID, ip, port));
}

XTCPOrvaneClientConnection* XTCPOrvaneClient::xgetConnection (juce::uint64 deviceID, const juce::String& ip, int port,
                                                              bool closeWhenIdle, bool create, bool& created)
{
    const auto key = xkey (deviceID, ip, port);
    // created becomes true only when this call ran a connect, whatever its result.
    created = false;
    XConnectSteps<XTCPOrvaneClientConnection> steps;
    // An active connection goes out with its use count raised and its thread running.
    steps.handOut = [closeWhenIdle] (XTCPOrvaneClientConnection& connection) -> XTCPOrvaneClientConnection*
    {
        // An inactive connection is not handed out; the caller gets null.
        if (! connection.active)
            return nullptr;
        connection.xchangeUseCount (1);
        connection.closeWhenIdle = closeWhenIdle;
        if (! connection.isThreadRunning())
            connection.startThread();
        return &connection;
    };
    steps.mayConnect = [&]
    {
        // Refused when the key is barred or the caller only looks up an existing connection.
        if (failedConnects.contains (key) || ! create)
            return false;
        // Connecting to one of the runtime's own ports on an own address is refused and barred for
        // failedConnectTicks ticks, like a failed connect.
        if (ownPorts.contains (port) && XSystemSetting::XisOwnAddress (ip))
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClient->xgetConnection: Refusing to connect to the runtime's own address "
                                           + ip + ":" + juce::String (port));
            failedConnects.set (key, timings.failedConnectTicks);
            return false;
        }
        return true;
    };
    // A new connection takes the client's current async mode, keep-alive message and timings.
    steps.make = [&] { return std::make_unique<XTCPOrvaneClientConnection> (deviceID, ip, port, async, keepAlive, timings); };
    // A slow device delays only its own callers.
    steps.connect = [&] (XTCPOrvaneClientConnection& connection)
    {
        const bool ok = connection.xconnect();
        created = true;
        return ok;
    };
    // Only a connection that is kept gets the client as its listener.
    steps.kept = [this] (XTCPOrvaneClientConnection& connection) { connection.XaddOrvaneMessageListener (this); };
    steps.onFailure = [&]
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClientConnection->XTCPOrvaneClientConnection: Cannot form connection to remore host "
                                       + ip + ":" + juce::String (port));
        failedConnects.set (key, timings.failedConnectTicks);
    };
    // Its thread never ran.
    steps.discard = [] (std::unique_ptr<XTCPOrvaneClientConnection> connection, bool)
    {
        // Inactivated and handed to the cleanup manager instead of being destroyed in this call.
        connection->xinactivate();
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (std::move (connection));
    };
    return connects.XfindOrConnect (clientLock, running, connections, key, steps);
}

void XTCPOrvaneClient::xreleaseConnection (XTCPOrvaneClientConnection* connection)
{
    // Drops the count that handOut raised; every caller that got a connection must call this once.
    const juce::ScopedLock sl (clientLock);
    connection->xchangeUseCount (-1);
}

bool XTCPOrvaneClient::XsendMessage (juce::uint64 deviceID, juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size)
{
    bool created = false;
    auto* connection = xgetConnection (deviceID, ip, port, closeWhenIdle, true, created);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    // The send runs without clientLock, so a slow device does not hold up other connections.
    const bool ok = connection->XsendMessage (data, size);
    xreleaseConnection (connection);
    return ok;
}

bool XTCPOrvaneClient::XsendStartupMessage (juce::uint64 deviceID, juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size)
{
    bool created = false;
    auto* connection = xgetConnection (deviceID, ip, port, closeWhenIdle, true, created);
    bool ok = connection != nullptr;
    if (connection != nullptr)
    {
        // The start-up message goes only over a connection this call created; an existing
        // connection counts as success without sending.
        if (created)
            ok = connection->XsendMessage (data, size);
        xreleaseConnection (connection);
    }
    if (! ok)
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClient->XsendStartupMessage: Failed to get connection! Aborted!");
    return ok;
}

int XTCPOrvaneClient::XsendMessageAndGetReply (juce::uint64 deviceID, juce::String& ip, int port, bool closeWhenIdle, void* request,
                                               unsigned size, juce::MemoryBlock& reply, unsigned& replySize)
{
    bool created = false;
    auto* connection = xgetConnection (deviceID, ip, port, closeWhenIdle, true, created);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClient->XsendMessageAndGetReply: Failed to get connection to IP :" + ip + ":" + juce::String (port));
        replySize = 0;
        return -1;
    }
    // Read once, so both attempts use the same reply timeout and the delay between them.
    const auto t = XgetTimings();
    int result = connection->XsendMessageAndGetReply (request, size, reply, replySize, (unsigned) t.replyTimeoutMs);
    const auto* busy = busyReplyCheck.load();
    // A busy reply leads to one resend after the busy delay; the second result is returned as it
    // is.
    if (result != -1 && busy != nullptr && busy->XisBusyReply (reply.getData(), replySize))
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOrvaneClient->XsendMessageAndGetReply: Detect device busy and temperory not accepting command. IP:"
                                       + ip + ":" + juce::String (port));
        juce::Thread::sleep (t.busyResendDelayMs);
        result = connection->XsendMessageAndGetReply (request, size, reply, replySize, (unsigned) t.replyTimeoutMs);
    }
    xreleaseConnection (connection);
    return result;
}

bool XTCPOrvaneClient::XcheckTCPConnectionExists (juce::uint64 deviceID, juce::String& ip, int port)
{
    const juce::ScopedLock sl (clientLock);
    // Reports false once the client is stopped, even while connections remain in the map.
    return running && connections.count (xkey (deviceID, ip, port)) > 0;
}

void XTCPOrvaneClient::XreleaseConnection (juce::uint64 deviceID, juce::String& ip, int port)
{
    bool created = false;
    // Never connects; an existing connection is marked inactive, and the tick removes it once no
    // caller uses it.
    if (auto* connection = xgetConnection (deviceID, ip, port, true, false, created))
    {
        connection->active = false;
        xreleaseConnection (connection);
    }
}

void XTCPOrvaneClient::XtimerCallback()
{
    // Holds clientLock for the whole tick, so no connection is handed out while entries are
    // removed.
    const juce::ScopedLock sl (clientLock);
    juce::Array<XTCPOrvaneClientConnection*> removals;
    for (auto& entry : connections)
    {
        auto* connection = entry.second.get();
        {
            const juce::ScopedLock ul (connection->useLock);
            // A connection in use is left alone, and its idle time does not grow.
            if (connection->useCount > 0)
                continue;
        }
        if (! connection->active)
        {
            removals.addIfNotAlreadyThere (connection);
            continue;
        }
        if (connection->closeWhenIdle)
        {
            // Idle time grows by 1000 per tick and a send resets it: with a limit of 3000, the
            // fourth tick after the last send (4000 > 3000) closes the connection.
            connection->idleTime += 1000;
            if (connection->idleTime > idleLimit)
            {
                connection->xinactivate();
                removals.addIfNotAlreadyThere (connection);
            }
        }
    }
    // Removal is a separate pass because erasing during the first loop would break its iteration.
    for (auto it = connections.begin(); it != connections.end();)
    {
        if (! removals.contains (it->second.get()))
        {
            ++it;
            continue;
        }
        it->second->XremoveOrvaneMessageListener (this);
        // The cleanup manager takes ownership, so joining the thread does not happen under
        // clientLock.
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (std::move (it->second));
        it = connections.erase (it);
    }
    // Ages the failed-connect bars once per tick, so a barred key can be tried again once its
    // ticks run out.
    XTCPClient::XcountDownFailedConnects (failedConnects);
}
