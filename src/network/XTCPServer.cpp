/*
 * Listens on one TCP port and accepts connections on its own thread, giving each to a reader of
 * the protocol chosen at construction; the readers are kept in processors under serverLock.
 * Connections over the total or per-peer limit are refused, and closed ones are retired at the
 * next accept or at the network timer's tick, which also ends connections idle past idleLimit.
 * Retired and ended readers pass to the thread cleanup manager, and listeners are told of each
 * creation and retirement. Readers' messages reach the server's listeners through
 * XincomingTCPMessageHandler, and sends choose their targets under the lock but write outside it,
 * holding each target until its write ends.
 */
#include "network/XTCPServer.h"
#include "foundation/XAssertionHook.h"
#include "network/XNetworkLimits.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XSocketIO.h"
#include "foundation/XLogger.h"
#include <algorithm>
#include <cerrno>
#include <system_error>

// Pause after each failed listen attempt; the last failure pauses too, so a port that never opens
// costs three pauses.
int XTCPServer::C_listenRetryPauseMs = 1000;
int XTCPServer::C_sendWaitMs = 3000;
// Failed accepts pause from the first value and double up to the longest: 20, 40, 80, 160, 320,
// 640, then 1000 ms for each further failure.
int XTCPServer::C_acceptRetryFirstPauseMs = 20;
int XTCPServer::C_acceptRetryLongestPauseMs = 1000;

XTCPServer::XTCPServer (int p, XNetworkProtocol proto, bool& ok, const juce::String& address)
    : juce::Thread ("TCP Server Thread :" + juce::String (p)), port (p), protocol (proto), listenAddress (address)
{
    const juce::ScopedLock sl (serverLock);
    stopped = true;
    idleLimit = 10000;
    const juce::String portText (port);
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: In New XTCPServer before new Streaming Socket port : " + portText);
    c_socket = std::make_unique<juce::StreamingSocket>();
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: Trying to Listen on Port : " + portText);
    ok = false;

    // ok is true only if one of up to three attempts listens; a port outside 0 to 65535 fails
    // every attempt without calling createListener.
    for (int attemptsLeft = 3; attemptsLeft > 0; --attemptsLeft)
    {
        const bool listening = port >= 0 && port <= 65535 && c_socket->createListener (port, listenAddress);
        if (listening)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: Port listen successful on Port : " + portText);
            ok = true;
            break;
        }
        XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: ****** Listen failed on Port : " + portText
                                       + "  retry count : " + juce::String (attemptsLeft));
        c_socket->close();
        juce::Thread::sleep (C_listenRetryPauseMs);
    }
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: Server setup completed on Port : " + portText
                                   + (ok ? "  SUCCESSFUL" : " *** FAILED ***"));
}

XTCPServer::~XTCPServer()
{
    // Set before the thread is stopped, so the accept loop ends even if it wakes with a
    // connection.
    stopped = true;
    if (isThreadRunning())
    {
        signalThreadShouldExit();
        notify(); // ends a pause after a failed accept
        if (c_socket != nullptr)
            c_socket->close(); // ends a waiting accept
        waitForThreadToExit (-1);
    }
    XNetworkTimerManager::XremoveFromExistingInstance (this);

    const juce::ScopedLock sl (serverLock);
    // Remaining readers go to the cleanup manager before the listening socket is freed.
    xendProcessors();
    c_socket.reset();
}

bool XTCPServer::xowns (const XTCPProcessor* processor) const
{
    // Linear search by pointer, used after listeners had a chance to change the list.
    for (auto& owned : processors)
        if (owned.get() == processor)
            return true;
    return false;
}

void XTCPServer::xendProcessors()
{
    const juce::ScopedLock sl (serverLock);
    // The list is emptied first so no tick or send finds these readers again; clear gives the
    // moved-from vector a known empty state.
    auto ending = std::move (processors);
    processors.clear();
    // Every reader is woken before any is handed over, so they all shut down at once rather than
    // one after another.
    for (auto& processor : ending)
        processor->xwakeReader();
    for (auto& processor : ending)
        XNetworkThreadCleanupManager::XstopOrHandOver (std::move (processor), 120000);
}

void XTCPServer::XaddServerListener (XServerListener* listener)
{
    listeners.Xadd (listener);
}

void XTCPServer::XremoveServerListener (XServerListener* listener)
{
    listeners.Xremove (listener);
}

int XTCPServer::XgetConnectionCount() const
{
    const juce::ScopedLock sl (serverLock);
    return (int) processors.size();
}

std::unique_ptr<XTCPProcessor> XTCPServer::xcreateProcessor (std::unique_ptr<juce::StreamingSocket> socket)
{
    // Any protocol not listed, the older family included, gets the length-framed reader.
    switch (protocol)
    {
        case XNETWORK_PROTOCOL_ORVANE:                  return std::make_unique<XTCPOrvaneProcessor> (std::move (socket), this);
        case XNETWORK_PROTOCOL_CONTROLLER:              return std::make_unique<XTCPControllerProcessor> (std::move (socket), this);
        case XNETWORK_PROTOCOL_ORVANE_3RDPARTY_CONTROL: return std::make_unique<XTCPOrvane3rdPartyControlProcessor> (std::move (socket), this);
        case XNETWORK_PROTOCOL_KALIMBRE:
        default:                                        return std::make_unique<XTCPKalimbreProcessor> (std::move (socket), this);
    }
}

void XTCPServer::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    const juce::String portText (port);
    if (c_socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Not able to run TCP Server Thread on port " + portText);
        return;
    }
    // A stop that came earlier has also signalled the thread, so clearing this flag cannot undo
    // it.
    stopped = false;
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: starting TCP Server processing for port " + portText);
    // Registered through the manager's own operation: a shut-down on another thread may delete
    // the manager at any time, so no pointer to it is kept.
    XNetworkTimerManager::XaddToInstance (this);

    // The pause after the latest failed accept; 0 while accepts succeed. Tries within a run of
    // failures log nothing but its first failure.
    int failedAcceptPauseMs = 0;
    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            if (failedAcceptPauseMs == 0)
                XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: waiting for new connection from port " + portText);
            // Cleared so that a value left by earlier calls is not reported as the accept's error.
            errno = 0;
            std::unique_ptr<juce::StreamingSocket> socket (c_socket->waitForNextConnection());
            // The framework returns at once after a failed accept; errno is still the accept's.
            const int acceptError = errno;
            // A null socket while the listener is still open counts as a failed accept; a null one
            // with the listener closed is handled below.
            if (socket == nullptr && c_socket->isConnected())
            {
                ++failedAccepts;
                if (failedAcceptPauseMs == 0)
                {
                    XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: detected new connection from port " + portText);
                    XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Accept failed on port " + portText + ": "
                                                   + (acceptError != 0 ? juce::String (std::generic_category().message (acceptError))
                                                                       : juce::String ("unknown error"))
                                                   + ". Trying again after growing pauses");
                    // jmax keeps the first pause at 1 ms or more; a 0 would never double, and 0
                    // also marks that no failure is in progress.
                    failedAcceptPauseMs = juce::jmax (1, C_acceptRetryFirstPauseMs);
                }
                else
                {
                    failedAcceptPauseMs = juce::jmin (2 * failedAcceptPauseMs, C_acceptRetryLongestPauseMs);
                }
                wait (failedAcceptPauseMs); // a stop ends it (notify)
                continue;
            }
            // A success or a closed listener resets the pause, so the next failure logs again and
            // starts from the first pause.
            failedAcceptPauseMs = 0;
            XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: detected new connection from port " + portText);
            if (socket == nullptr)
            {
                wait (20); // listening socket gone: do not spin
                continue;
            }
            // A new socket seen after a stop is dropped before the lock is taken, since
            // XstopServer may hold serverLock while its own wake connection is accepted.
            if (stopped || threadShouldExit())
                continue;

            // The new connection is announced and started under the lock, so that XstopServer
            // cannot delete it in between.
            const juce::ScopedLock sl (serverLock);
            // Checked again under the lock, since a stop may have finished between the check above
            // and taking the lock.
            if (stopped)
                continue;
            // Connections whose end has been seen go now, not at the tick: they hold no slot,
            // and the list never holds more than the open connections and the new one.
            xretireClosed();
            // Retirement calls listeners, which may stop the server.
            if (stopped)
                continue;
            const auto peer = socket->getHostName();
            // Only connections not yet closed count toward the limits; a peer is matched by its
            // address text.
            int open = 0, fromPeer = 0;
            for (auto& existing : processors)
                if (! existing->closed)
                {
                    ++open;
                    fromPeer += existing->XgetPeerAddress() == peer ? 1 : 0;
                }
            if (open >= XNetworkLimits::C_maxServerConnections)
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Too many connections on port " + portText
                                               + ", refusing connection from " + peer);
                // The refused socket goes out of scope here and is freed, which ends the peer's
                // connection.
                continue;
            }
            if (fromPeer >= XNetworkLimits::C_maxServerConnectionsPerPeer)
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Too many connections from " + peer + " on port " + portText
                                               + ", refusing connection");
                continue;
            }
            processors.push_back (xcreateProcessor (std::move (socket)));
            auto* processor = processors.back().get();
            // Listeners are told before the reader starts, so none of its messages reaches them
            // before the announcement.
            listeners.XcallReverse ([processor] (XServerListener& l) { l.XtcpConnectionCreatedHandler (processor, processor->XgetPort()); });
            // A listener may have stopped the server, which empties the list; the reader is
            // started only if the server still owns it.
            if (xowns (processor))
                processor->startThread();
        }
        catch (...)
        {
            // An exception ends only this pass; the loop keeps accepting.
            XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Exception detected! Skipping message...");
        }
    }

    XNetworkTimerManager::XremoveFromExistingInstance (this);
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Stopped TCP Server Thread on port " + portText);
}

void XTCPServer::XtimerCallback()
{
    // serverLock is held for the whole tick; only listeners called on this thread can change the
    // list meanwhile.
    const juce::ScopedLock sl (serverLock);
    // Pointers are copied first because xretire erases from the list during the loop.
    std::vector<XTCPProcessor*> snapshot;
    for (auto& processor : processors)
        snapshot.push_back (processor.get());
    for (auto* processor : snapshot)
    {
        // A listener told of an earlier retirement may have stopped the server meanwhile.
        if (! xowns (processor))
            continue;
        bool retire = false;
        {
            // Guards idleTime, which the reader resets through xsetIdleZero.
            const juce::ScopedLock pl (processor->processorLock);
            if (processor->closed)
            {
                retire = true;
            }
            else if (! processor->busy && idleLimit > 0)
            {
                processor->idleTime += 1000;
                if (processor->idleTime > idleLimit)
                {
                    // Woken and closed before retirement so its thread can end.
                    processor->xwakeReader();
                    retire = true;
                }
            }
        }
        // Retired after processorLock is let go, since xretire calls listeners and the cleanup
        // manager.
        if (retire)
            xretire (processor);
    }
}

void XTCPServer::xretire (XTCPProcessor* processor)
{
    const juce::ScopedLock sl (serverLock);
    // Not found means an earlier retirement or a stop already took it.
    const auto found = std::find_if (processors.begin(), processors.end(), [processor] (auto& p) { return p.get() == processor; });
    if (found == processors.end())
        return;
    // Owned by retired while listeners are told, so the pointer they get stays valid until the
    // cleanup manager takes it.
    auto retired = std::move (*found);
    processors.erase (found);
    listeners.XcallReverse ([processor] (XServerListener& l) { l.XtcpConnectionRemovedHandler (processor, processor->XgetPort()); });
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (std::move (retired));
}

void XTCPServer::xretireClosed()
{
    const juce::ScopedLock sl (serverLock);
    // Collected first because xretire erases from processors.
    std::vector<XTCPProcessor*> ended;
    for (auto& processor : processors)
        if (processor->closed)
            ended.push_back (processor.get());
    // A listener told of one retirement may stop the server: xretire skips what is gone.
    for (auto* processor : ended)
        xretire (processor);
}

void XTCPServer::XincomingTCPMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag)
{
    // Passes a reader's message to the server's listeners with that reader's connection ID; they
    // all share one reply buffer and size.
    listeners.XcallReverse ([&] (XServerListener& l) { l.XtcpMessageHandler (connectionID, message, size, reply, replySize, flag); });
}

void XTCPServer::XincomingUDPMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*, const juce::String&)
{
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XincomingUDPMessageHandler: Unexpected UDP message");
}

void XTCPServer::XstopServer()
{
    const juce::ScopedLock sl (serverLock);
    if (c_socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPServer->XstopServer: No socket to stop on port " + juce::String (port));
        return;
    }
    // Readers end before the accept is woken; a connection accepted meanwhile is dropped by the
    // stopped checks in run.
    xendProcessors();
    stopped = true;
    // The thread clears `stopped` as it starts: a stop that comes first must still hold.
    signalThreadShouldExit();
    notify(); // ends a pause after a failed accept

    // Wake the blocking accept with a connection of our own.
    juce::StreamingSocket wake;
    // A listener bound to every interface is reached through loopback, otherwise through its bound
    // address; run drops this connection because stopped is set.
    const juce::String wakeAddress = (listenAddress.isEmpty() || listenAddress == "0.0.0.0") ? juce::String ("127.0.0.1") : listenAddress;
    if (wake.connect (wakeAddress, port, 3000))
        wake.close();
}

void XTCPServer::xsendOnConnection (XTCPProcessor& processor, const void* data, unsigned size)
{
    // Keeps writes from different senders from interleaving on one socket.
    const juce::ScopedLock sl (processor.sendLock);
    auto* socket = processor.socket.get();
    if (processor.closed || socket == nullptr || ! socket->isConnected())
        return;
    const int written = XSocketIO::XwriteAll (socket->getRawSocketHandle(), data, (int) size, C_sendWaitMs);
    // Anything short of the full size, an error result included, counts as a failure.
    if (written == (int) size)
        return;
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->xsendOnConnection: Cannot write " + juce::String (size) + " bytes to "
                                   + processor.XgetPeerAddress() + " on port " + juce::String (port) + " ("
                                   + juce::String (juce::jmax (0, written)) + " written). Dropping the connection");
    // Closing the connection and waking its reader lets the next accept or tick retire it.
    processor.xwakeReader();
}

void XTCPServer::XsendMessageToAllConnections (void* data, unsigned size)
{
    std::vector<XTCPProcessor*> targets;
    // Releases every hold on each way out, the early return included, so a destructor waiting for
    // the holds can go on.
    const juce::ScopeGuard release { [&targets] { for (auto* processor : targets) processor->xreleaseAfterSend(); } };
    {
        const juce::ScopedLock sl (serverLock);
        if (c_socket == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPServer->XsendMessageToAllConnections: No socket to send on port " + juce::String (port));
            return;
        }
        for (auto& processor : processors)
        {
            targets.push_back (processor.get());
            // Taken under serverLock while the server still owns the processor, so a retirement
            // after the lock is let go cannot delete it before the send ends.
            processor->xholdForSend();
        }
    }
    // Written outside serverLock so a slow peer delays neither accepts nor ticks, though its send
    // wait delays the targets after it.
    for (auto* processor : targets)
        xsendOnConnection (*processor, data, size);
}

void XTCPServer::XsendMessageToConnection (int connectionID, void* data, unsigned size)
{
    std::vector<XTCPProcessor*> targets;
    const juce::ScopeGuard release { [&targets] { for (auto* processor : targets) processor->xreleaseAfterSend(); } };
    {
        const juce::ScopedLock sl (serverLock);
        if (c_socket == nullptr)
            return;
        for (auto& processor : processors)
            if (processor->XgetConnectionID() == connectionID)
            {
                targets.push_back (processor.get());
                processor->xholdForSend();
                break;
            }
    }
    for (auto* processor : targets)
        xsendOnConnection (*processor, data, size);
}
