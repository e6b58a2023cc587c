/*
 * Provides UDP listening servers and their worker threads. A server binds one reusable port; each
 * protocol's run reads datagrams, frames them, passes each message through the filters and then to
 * xassignProcessor. That call hands a copy to a free XUDPProcessor, or starts a new one up to
 * XNetworkLimits::C_maxUDPProcessors. The worker calls back into the server, its listener, which
 * passes the message and sender on to the server's listeners. The timer retires workers idle past
 * the limit. Stopping shuts the socket down to end the blocking read, then stops the workers.
 */
#include "network/XUDPServer.h"
#include "foundation/XAssertionHook.h"
#include "network/XNetworkFraming.h"
#include "network/XNetworkLimits.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XSocketIO.h"
#include "foundation/XLogger.h"
#include "foundation/XTimerThreadPolicy.h"
#include <sys/socket.h>
#include <cstring>

namespace
{
    bool enablePortReuse (juce::DatagramSocket& socket)
    {
        const int handle = socket.getRawSocketHandle();
        const int one = 1;
        // SO_REUSEPORT lets more than one socket bind the same port, as XUDPClientConnection's
        // sockets also do.
        return handle >= 0 && ::setsockopt (handle, SOL_SOCKET, SO_REUSEPORT, &one, sizeof (one)) == 0;
    }
}

//==============================================================================
XUDPProcessor::XUDPProcessor (XServerProcessListener* listener)
    : juce::Thread ("UDP Processor Thread")
{
    // The block is sized for the largest datagram up front, so a hand-over normally copies without
    // growing it.
    message.setSize (XUDPServer::C_maxDatagramSize, true);
    processListeners.Xadd (listener);
    addListener (this);
}

XUDPProcessor::~XUDPProcessor()
{
    stop = true;
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    removeListener (this);
}

bool XUDPProcessor::XprocessBuffer (XNetworkProtocol, const unsigned char* data, unsigned newSize, const juce::String& senderAddress)
{
    {
        const juce::ScopedLock sl (processorLock);
        // A worker takes one message at a time: one still delivering, or one being retired,
        // refuses, and the server tries the next.
        if (! alive || busy)
            return false;
        busy = true;
        size = newSize;
        sender = senderAddress;
        if (message.getSize() < newSize)
            message.setSize (newSize, false);
        // The bytes are copied under the lock, so the caller may reuse its buffer as soon as this
        // returns.
        if (newSize > 0)
            std::memcpy (message.getData(), data, newSize);
    }
    xwake();
    return true;
}

void XUDPProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    // Woken by the server for every message: as a batch thread it does not preempt the server,
    // which goes on to its next read (or to sleep) first.
    XTimerThreadPolicy::XrunCallingThreadAsBatch();
    stop = false;
    if (threadShouldExit())
        return;

    while (! stop && ! threadShouldExit())
    {
        bool deliver = false;
        unsigned messageSize = 0;
        juce::String from;
        {
            const juce::ScopedLock sl (processorLock);
            deliver = alive && busy && size != 0;
            messageSize = size;
            from = sender;
        }
        if (deliver)
        {
            unsigned char flag = 0;
            try
            {
                // message is read without the lock, which holds because busy stays set until
                // delivery ends, so XprocessBuffer cannot overwrite it meanwhile.
                processListeners.XcallReverse ([&] (XServerProcessListener& l) { l.XincomingUDPMessageHandler (message, messageSize, &flag, from); });
            }
            catch (...)
            {
                XLogger::Xlog (XLOG_ERROR, "XUDPProcessor->run: Exception detected! Skipping message...");
            }
            const juce::ScopedLock sl (processorLock);
            // Clearing busy frees the worker, and the idle count restarts from the last delivery.
            size = 0;
            busy = false;
            idleTime = 0;
        }
        // Asleep until the next hand-over, the retirement or a stop, each of which wakes it.
        if (! stop)
            wake.Xwait (-1);
    }
}

//==============================================================================
XUDPServer::XUDPServer (int p, bool& ok, const juce::String& listenAddress)
    : juce::Thread ("UDP Server Thread :" + juce::String (p)), port (p)
{
    const juce::ScopedLock sl (serverLock);
    // stopped stays set until run begins, so xassignProcessor takes on no worker before then.
    stopped = true;
    filtering = false;

    socket = std::make_unique<juce::DatagramSocket> (false);
    // ok is true only if every step succeeds in order: a valid handle, port reuse, a port from 0
    // to 65535, binding to listenAddress and setting the read wait. A server that fails keeps no
    // socket, and its run returns at once.
    ok = socket->getRawSocketHandle() >= 0 && enablePortReuse (*socket)
         && port >= 0 && port <= 65535 && socket->bindToPort (port, listenAddress)
         && XSocketIO::XsetReadWait (socket->getRawSocketHandle(), C_longestReadWaitMs);
    if (! ok)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPServer->XUDPServer: Cannot create datagram and bind to port " + juce::String (port) + ". Abort!");
        socket.reset();
    }
}

XUDPServer::~XUDPServer()
{
    // The order matters. The shutdown ends a blocked read, stopThread waits for run, and only then
    // do the timer and workers go, so no tick or new worker touches a server being destroyed. The
    // socket is freed last.
    stopped = true;
    xwakeReceiver();
    stopThread (-1);
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    {
        const juce::ScopedLock sl (serverLock);
        auto ending = std::move (processors);
        processors.clear();
        for (auto& processor : ending)
        {
            processor->stop = true;
            XNetworkThreadCleanupManager::XstopOrHandOver (std::move (processor), 10000);
        }
    }
    socket.reset();
}

int XUDPServer::XgetBoundPort() const
{
    return socket != nullptr ? socket->getBoundPort() : -1;
}

bool XUDPServer::XisBound() const
{
    return socket != nullptr && socket->getBoundPort() >= 0;
}

int XUDPServer::XgetProcessorCount() const
{
    const juce::ScopedLock sl (serverLock);
    return (int) processors.size();
}

bool XUDPServer::XisIdle() const
{
    const juce::ScopedLock sl (serverLock);
    // Returns true when there are no workers; any worker with a message in hand makes it false.
    for (auto& processor : processors)
    {
        const juce::ScopedLock pl (processor->processorLock);
        if (processor->busy)
            return false;
    }
    return true;
}

void XUDPServer::XaddServerListener (XServerListener* listener)
{
    listeners.Xadd (listener);
}

void XUDPServer::XremoveServerListener (XServerListener* listener)
{
    listeners.Xremove (listener);
}

void XUDPServer::XaddMessageFilterListener (XMessageFilterListener* filter)
{
    const juce::ScopedLock sl (filterLock);
    if (filter != nullptr)
        filters.addIfNotAlreadyThere (filter);
}

void XUDPServer::XremoveMessageFilterListener (XMessageFilterListener* filter)
{
    // Waits for a filter walk in progress, so the filter is not asked after this returns.
    const juce::ScopedLock sl (filterLock);
    filters.removeFirstMatchingValue (filter);
}

bool XUDPServer::xfilterDrops (XNetworkProtocol protocol, void* data, unsigned size)
{
    if (! filtering)
        return false;
    // Held through the walk: XremoveMessageFilterListener waits for it, so a removed filter is never asked.
    const juce::ScopedLock sl (filterLock);
    if (filters.isEmpty())
        return false;
    bool drop = false;
    // juce::CriticalSection is reentrant, so a filter may add or remove filters from its callback;
    // walking a copy keeps the indexes valid. Filters are asked from last to first, and the result
    // is whatever drop holds after all of them.
    const auto snapshot = filters;
    for (int n = snapshot.size(); --n >= 0;)
        snapshot.getUnchecked (n)->XcheckMessageFilter (protocol, data, size, &drop);
    return drop;
}

bool XUDPServer::xbeginRun (const char* kindName, bool withTimer)
{
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (kindName) + "->run: Not able to run UDP Server Thread on port " + juce::String (port));
        return false;
    }
    stopped = false;
    // Only servers that use workers register for the tick that retires them.
    if (withTimer)
        XNetworkTimerManager::XaddToInstance (this);
    return true;
}

void XUDPServer::xendRun()
{
    XNetworkTimerManager::XremoveFromExistingInstance (this);
}

int XUDPServer::xreadAttempt (void* destination, int maxBytes, juce::String* senderAddress)
{
    if (socket == nullptr || maxBytes <= 0)
    {
        wait (XNetworkFraming::C_readPollMs);
        return 0;
    }
    // Asleep in the read until a datagram comes or the socket's read wait (C_longestReadWaitMs)
    // passes: one system call per datagram, the sender's text only when asked for. XstopServer
    // shuts the socket down, which ends the read.
    const int got = XSocketIO::XwaitForDatagram (socket->getRawSocketHandle(), destination, maxBytes, senderAddress);
    if (got < 0)
    {
        wait (XNetworkFraming::C_readPollMs); // an error: do not spin
        return 0;
    }
    // A datagram read after a stop request is reported as 0, so it is never handled.
    return xshouldRun() ? got : 0;
}

void XUDPServer::xwakeReceiver()
{
    if (socket != nullptr)
        XSocketIO::XshutDown (socket->getRawSocketHandle());
}

void XUDPServer::xassignProcessor (XNetworkProtocol protocol, unsigned char* data, unsigned size, const juce::String& senderAddress)
{
    // At the cap, wait for a worker to become free; datagrams that arrive meanwhile wait in
    // the socket's buffer.
    for (;;)
    {
        {
            const juce::ScopedLock sl (serverLock);
            // A stopped server takes on no worker: its workers have been stopped for good.
            if (stopped)
                return;
            for (auto& processor : processors)
                if (processor->XprocessBuffer (protocol, data, size, senderAddress))
                    return;

            if ((int) processors.size() < XNetworkLimits::C_maxUDPProcessors)
            {
                // The message is handed over before the thread starts, so the worker finds it on
                // its first pass instead of waiting for a wake.
                auto processor = std::make_unique<XUDPProcessor> (this);
                processor->XprocessBuffer (protocol, data, size, senderAddress);
                processor->startThread();
                processors.push_back (std::move (processor));
                return;
            }
        }
        if (threadShouldExit() || stopped)
            return;
        // The sleep is outside the server's lock, so the tick and XstopServer can take the lock
        // meanwhile.
        juce::Thread::sleep (1);
    }
}

void XUDPServer::XtimerCallback()
{
    const juce::ScopedLock sl (serverLock);
    for (auto it = processors.begin(); it != processors.end();)
    {
        auto* processor = it->get();
        bool retire = false;
        {
            const juce::ScopedLock pl (processor->processorLock);
            if (processor->alive && processor->busy)
            {
                retire = false;
            }
            else if (processor->alive)
            {
                // Each tick adds 1000. With an idleLimit of 2000, a worker with no delivery
                // retires on the third tick.
                processor->idleTime += 1000;
                retire = processor->idleTime > idleLimit;
            }
            else
            {
                retire = true;
            }
            if (retire)
                processor->alive = false;
        }
        if (! retire)
        {
            ++it;
            continue;
        }
        // stop and a wake end the worker's loop. The worker leaves the list at once, and the
        // cleanup manager ends its thread away from this lock.
        processor->stop = true;
        processor->xwake();
        auto retired = std::move (*it);
        it = processors.erase (it);
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (std::move (retired));
    }
}

void XUDPServer::XincomingUDPMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag,
                                             const juce::String& senderAddress)
{
    // Each worker is created with this server as its listener, so every delivered message arrives
    // here.
    listeners.XcallReverse ([&] (XServerListener& l) { l.XudpMessageWithSenderHandler (message, size, flag, senderAddress); });
}

void XUDPServer::XincomingTCPMessageHandler (int, juce::MemoryBlock&, unsigned, juce::MemoryBlock&, unsigned*, unsigned char*)
{
    XLogger::Xlog (XLOG_ERROR, "XUDPServer->XincomingTCPMessageHandler: Unexpected TCP message");
}

void XUDPServer::XstopServer()
{
    const juce::ScopedLock sl (serverLock);
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPServer->XstopServer: No socket to stop on port " + juce::String (port));
        return;
    }
    // stopped also ends xassignProcessor's loop, so no worker is started once the old ones are
    // stopped.
    stopped = true;
    xwakeReceiver();
    xstopProcessors();
}

void XUDPServer::xstopProcessors()
{
    // The lock is reentrant, so the call from XstopServer, which already holds it, does not block.
    const juce::ScopedLock sl (serverLock);
    auto ending = std::move (processors);
    processors.clear();
    for (auto& processor : ending)
    {
        {
            const juce::ScopedLock pl (processor->processorLock);
            // The worker is marked dead first, so no message is handed to a worker being stopped.
            processor->alive = false;
        }
        processor->stop = true;
        // A worker may be handing a message to this server's listeners: it finishes before the
        // server (which may be deleted next) lets go of it; the worker calling this is handed on.
        XNetworkThreadCleanupManager::XstopOrHandOver (std::move (processor), 120000);
    }
}

void XUDPServer::xshutdown()
{
    // Same order as the destructor: end the read, wait for run, then stop the workers, so run
    // cannot start a worker after they are gone.
    stopped = true;
    xwakeReceiver();
    stopThread (-1);
    xstopProcessors();
}

bool XUDPServer::XsendMessage (juce::String& ip, int destinationPort, void* data, unsigned size)
{
    if (size > C_maxDatagramSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPServer->XsendMessage: Message size \"" + juce::String (size)
                                       + "\" exceed system maximum of \"" + juce::String (C_maxDatagramSize) + "\"");
        return false;
    }

    // Sends go out from the bound listening socket, one at a time under sendLock. Unlike
    // XUDPClientConnection, a failed send leaves the socket open.
    const juce::ScopedLock sl (sendLock);
    int result = 0;
    try
    {
        if (socket != nullptr)
        {
            bool timedOut = false;
            if (socket->getRawSocketHandle() >= 0)
                timedOut = socket->waitUntilReady (false, 3000) == 0;
            if (! timedOut)
            {
                result = socket->write (ip, destinationPort, data, (int) size);
                if (result < 0)
                    result = 0;
                if (result == (int) size)
                    return true;
            }
        }
        XLogger::Xlog (XLOG_ERROR, "XUDPServer->XsendMessage: Error writing UDP message to " + ip + ":"
                                       + juce::String (destinationPort) + " : error=" + juce::String (result));
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPServer->XsendMessage: Exception writing UDP message to " + ip + ":"
                                       + juce::String (destinationPort) + " to interface : " + " : error=" + juce::String (result));
    }
    XLogger::Xlog (XLOG_ERROR, "XUDPServer->XsendMessage: Error sending to UDP port " + ip + ":" + juce::String (destinationPort));
    return false;
}

//==============================================================================
void XUDPKalimbreServer::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (! xbeginRun ("XUDPKalimbreServer", true))
        return;
    juce::uint8 buffer[C_maxDatagramSize];
    juce::String sender;
    while (xshouldRun())
    {
        try
        {
            const int got = xreadAttempt (buffer, (int) sizeof (buffer), &sender);
            // The frame is a start byte, a two-byte big-endian length, the body and an end byte at
            // index length + 1, making length + 2 bytes in all. For start, 0, 5, a, b, c, end, the
            // length is 5, seven bytes arrive, buffer[6] is the end byte, and seven bytes are
            // passed on.
            if (got < 3 || buffer[0] != XNetworkFraming::C_kalimbreStartByte)
                continue;
            const unsigned length = ((unsigned) buffer[1] << 8) | buffer[2];
            // The size check comes first: got never exceeds the buffer, so the end-byte index
            // stays inside the bytes read.
            if ((unsigned) got < length + 2 || buffer[length + 1] != XNetworkFraming::C_kalimbreEndByte)
                continue;
            if (xfilterDrops (XNETWORK_PROTOCOL_KALIMBRE, buffer, length + 2))
                continue;
            xassignProcessor (XNETWORK_PROTOCOL_KALIMBRE, buffer, length + 2, sender);
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPKalimbreServer->run: Exception detected! Skipping message...");
        }
    }
    xendRun();
}

void XUDPOrvaneServer::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (! xbeginRun ("XUDPOrvaneServer", true))
        return;
    juce::uint8 buffer[C_maxDatagramSize];
    const int capacity = (int) sizeof (buffer);
    // Bytes are held across passes, so that what follows a message in a datagram is kept for the
    // next one.
    int held = 0;

    while (xshouldRun())
    {
        try
        {
            // Find the start byte, reading more while none is held.
            int start = 0;
            bool found = false;
            for (;;)
            {
                while (start < held && buffer[start] != XNetworkFraming::C_orvaneStartByte)
                    ++start;
                if (start < held)
                {
                    found = true;
                    break;
                }
                // With the buffer full, the read asks for 0 bytes and returns 0, so everything
                // held is dropped.
                const int got = xreadAttempt (buffer + held, capacity - held);
                if (got <= 0)
                    break;
                held += got;
            }
            if (! found)
            {
                held = 0;
                continue;
            }
            // A start byte in the last slot leaves no room for a stop byte.
            if (start == capacity - 1)
            {
                held = 0;
                continue;
            }

            auto findStop = [&] (int from)
            {
                for (int n = from; n < held; ++n)
                    if (buffer[n] == XNetworkFraming::C_orvaneStopByte)
                        return n;
                return -1;
            };
            int stop = findStop (start + 1);
            if (stop < 0)
            {
                // A datagram ended inside a message: drop the fragment, keep what comes next.
                const int got = xreadAttempt (buffer + held, capacity - held);
                if (got > 0)
                    std::memmove (buffer, buffer + held, (size_t) got);
                held = got > 0 ? got : 0;
                continue;
            }

            // The message runs from the start byte through the stop byte. With 10 held, a start at
            // 2 and a stop at 6, five bytes go out and the three after the stop move to the front;
            // the bytes before the start are dropped.
            xassignProcessor (XNETWORK_PROTOCOL_ORVANE, buffer + start, (unsigned) (stop - start + 1));
            const int rest = held - (stop + 1);
            if (rest > 0)
                std::memmove (buffer, buffer + stop + 1, (size_t) rest);
            held = rest;
        }
        catch (...)
        {
            // Everything held is dropped, so the next pass starts with an empty buffer.
            held = 0;
            XLogger::Xlog (XLOG_ERROR, "XUDPOrvaneServer->run: Exception detected! Skipping message...");
        }
    }
    xendRun();
}

void XUDPControllerServer::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (! xbeginRun ("XUDPControllerServer", true))
        return;
    juce::uint8 buffer[1024];
    while (xshouldRun())
    {
        try
        {
            const int got = xreadAttempt (buffer, (int) sizeof (buffer));
            // Each datagram of at least one byte goes to a worker whole, with no framing, no
            // filter and no sender address given.
            if (got >= 1)
                xassignProcessor (XNETWORK_PROTOCOL_CONTROLLER, buffer, (unsigned) got);
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPControllerServer->run: Exception detected! Skipping message...");
        }
    }
    xendRun();
}
