/*
 * Three kinds of thread feed one recorder. Listener accepts TCP connections and starts a
 * Connection thread for each, and DatagramReader reads UDP. Each hands what it receives to
 * xrecordAndAnswer, which records it under the shared lock and picks a reply. The thread then
 * waits out the reply delay itself and sends the reply on the same socket. The peer owns the
 * connections in a vector guarded by that lock. start replaces ports of 0 with the bound ones;
 * stop tears down the listener, the reader and then the connections.
 */
#include "support/XGenericDevicePeer.h"
#include "support/TestEnvironment.h"

// Reads one accepted TCP connection on its own thread and answers on it; its writes share
// writeLock with sendTCP from the test thread.
class XGenericDevicePeer::Connection : public juce::Thread
{
public:
    Connection (XGenericDevicePeer& o, std::unique_ptr<juce::StreamingSocket> s, int n)
        : juce::Thread ("GenericPeerConnection"), owner (o), socket (std::move (s)), number (n)
    {
    }

    // The socket is closed before the wait, which ends the read loop, since that loop runs only
    // while the socket is connected; the thread then gets up to 5 seconds to finish.
    ~Connection() override
    {
        signalThreadShouldExit();
        close();
        stopThread (5000);
    }

    void close()
    {
        const juce::ScopedLock sl (writeLock);
        socket->close();
    }

    bool isOpen() const { return socket->isConnected(); }

    // True only when the whole buffer was written to a connected socket.
    bool send (const Bytes& bytes)
    {
        const juce::ScopedLock sl (writeLock);
        return socket->isConnected() && socket->write (bytes.data(), (int) bytes.size()) == (int) bytes.size();
    }

    void run() override
    {
        Bytes pending;
        juce::uint8 buffer[4096];
        while (! threadShouldExit() && socket->isConnected())
        {
            // Waits at most 20 ms so a stop request is seen soon; an error ends the thread, a
            // timeout just loops.
            const int ready = socket->waitUntilReady (true, 20);
            if (ready < 0)
                break;
            if (ready == 0)
                continue;
            const int got = socket->read (buffer, (int) sizeof (buffer), false);
            // Zero or fewer bytes means the other side closed or the read failed, and the thread
            // ends.
            if (got <= 0)
                break;
            pending.insert (pending.end(), buffer, buffer + got);
            // Cuts as many messages out of pending as it holds. With stop byte 0x0A, a read of
            // "ab\ncd" gives the message "ab\n", stop byte included, and leaves "cd" for the next
            // read; without a stop byte the whole read is one message.
            for (;;)
            {
                size_t end = pending.size();
                if (owner.config.tcpStopByte >= 0)
                {
                    auto stop = std::find (pending.begin(), pending.end(), (juce::uint8) owner.config.tcpStopByte);
                    if (stop == pending.end())
                        break;
                    end = (size_t) (stop - pending.begin()) + 1;
                }
                if (end == 0)
                    break;
                Received message { TCP, Bytes (pending.begin(), pending.begin() + (long) end), juce::Time::getMillisecondCounterHiRes(),
                                   socket->getHostName(), 0, number };
                pending.erase (pending.begin(), pending.begin() + (long) end);
                Bytes reply;
                // A reply goes out only when one was chosen, it is not empty and the delay ended
                // without a stop request.
                if (owner.xrecordAndAnswer (std::move (message), reply) && ! reply.empty() && owner.xwaitReplyDelay (*this))
                    send (reply);
                // Without a stop byte pending was emptied in one pass, so there is nothing more to
                // cut.
                if (owner.config.tcpStopByte < 0)
                    break;
            }
        }
    }

private:
    XGenericDevicePeer& owner;
    std::unique_ptr<juce::StreamingSocket> socket;
    juce::CriticalSection writeLock;
    int number;
};

// Accepts TCP connections and hands each to a new Connection thread owned by the peer.
class XGenericDevicePeer::Listener : public juce::Thread
{
public:
    explicit Listener (XGenericDevicePeer& o) : juce::Thread ("GenericPeerListener"), owner (o) {}

    ~Listener() override
    {
        signalThreadShouldExit();
        socket.close();
        stopThread (5000);
    }

    // A port of 0 binds a free port; the bound port is written back through the reference into
    // config, so tcpPort() reports it.
    bool open (const juce::String& address, int& port)
    {
        if (! socket.createListener (port, address))
            return false;
        port = socket.getBoundPort();
        return true;
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            // The 20 ms waits keep the exit flag checked while no one connects.
            if (socket.waitUntilReady (true, 20) <= 0)
                continue;
            std::unique_ptr<juce::StreamingSocket> accepted (socket.waitForNextConnection());
            if (accepted == nullptr || threadShouldExit())
                continue;
            // Connections are numbered 1, 2, and so on in accept order; the thread starts before
            // the connection joins the list under the lock.
            auto connection = std::make_unique<Connection> (owner, std::move (accepted), ++owner.accepted);
            connection->startThread();
            const juce::ScopedLock sl (owner.lock);
            owner.connections.push_back (std::move (connection));
        }
    }

private:
    XGenericDevicePeer& owner;
    juce::StreamingSocket socket;
};

// Reads datagrams on its own thread and replies to each sender's address and port.
class XGenericDevicePeer::DatagramReader : public juce::Thread
{
public:
    explicit DatagramReader (XGenericDevicePeer& o) : juce::Thread ("GenericPeerDatagrams"), owner (o) {}

    ~DatagramReader() override
    {
        signalThreadShouldExit();
        stopThread (5000);
    }

    bool open (const juce::String& address, int& port)
    {
        if (! socket.bindToPort (port, address))
            return false;
        port = socket.getBoundPort();
        return true;
    }

    // writeLock serialises replies from this thread with sendUDP from the test thread.
    bool send (const juce::String& ip, int port, const Bytes& bytes)
    {
        const juce::ScopedLock sl (writeLock);
        return socket.write (ip, port, bytes.data(), (int) bytes.size()) == (int) bytes.size();
    }

    void run() override
    {
        // 65536 bytes hold any UDP datagram, so each datagram is read whole and becomes one
        // message.
        juce::uint8 buffer[65536];
        while (! threadShouldExit())
        {
            if (socket.waitUntilReady (true, 20) <= 0)
                continue;
            juce::String sender;
            int senderPort = 0;
            const int got = socket.read (buffer, (int) sizeof (buffer), false, sender, senderPort);
            if (got <= 0)
                continue;
            Received message { UDP, Bytes (buffer, buffer + got), juce::Time::getMillisecondCounterHiRes(), sender, senderPort, 0 };
            Bytes reply;
            if (owner.xrecordAndAnswer (std::move (message), reply) && ! reply.empty() && owner.xwaitReplyDelay (*this))
                send (sender, senderPort, reply);
        }
    }

private:
    XGenericDevicePeer& owner;
    juce::DatagramSocket socket;
    juce::CriticalSection writeLock;
};

//==============================================================================
XGenericDevicePeer::XGenericDevicePeer() : XGenericDevicePeer (Config()) {}

// Polls in 10 ms waits until the delay has passed. A delay of 0 skips the loop and returns true
// unless a stop was requested. The delay is read once, when the wait starts.
bool XGenericDevicePeer::xwaitReplyDelay (juce::Thread& thread) const
{
    const auto until = juce::Time::getMillisecondCounterHiRes() + replyDelayMs.load();
    while (juce::Time::getMillisecondCounterHiRes() < until)
    {
        if (thread.threadShouldExit())
            return false;
        thread.wait (10);
    }
    return ! thread.threadShouldExit();
}

XGenericDevicePeer::XGenericDevicePeer (const Config& c) : config (c) {}

XGenericDevicePeer::~XGenericDevicePeer()
{
    stop();
}

// TCP is set up first, then UDP, and -1 skips either. A bind failure returns false at once and
// leaves whatever already started running until stop.
bool XGenericDevicePeer::start()
{
    if (config.tcpPort >= 0)
    {
        listener = std::make_unique<Listener> (*this);
        if (! listener->open (config.address, config.tcpPort))
            return false;
        listener->startThread();
    }
    if (config.udpPort >= 0)
    {
        datagramReader = std::make_unique<DatagramReader> (*this);
        if (! datagramReader->open (config.address, config.udpPort))
            return false;
        datagramReader->startThread();
    }
    return true;
}

// Listener and reader go first, so no new connection joins the list. Connections are moved out
// under the lock but destroyed after it is released, because each destructor waits for its thread,
// and that thread may be waiting for the lock in xrecordAndAnswer.
void XGenericDevicePeer::stop()
{
    listener.reset();
    datagramReader.reset();
    std::vector<std::unique_ptr<Connection>> closing;
    {
        const juce::ScopedLock sl (lock);
        closing.swap (connections);
    }
    closing.clear();
}

void XGenericDevicePeer::replyTo (const Bytes& request, const Bytes& reply)
{
    const juce::ScopedLock sl (lock);
    // Appended, so with duplicate requests the reply added first wins.
    exactReplies.emplace_back (request, reply);
}

void XGenericDevicePeer::replyToAny (Transport transport, const Bytes& reply)
{
    const juce::ScopedLock sl (lock);
    // Replaces any earlier reply for that transport.
    anyReply[transport] = reply;
    hasAnyReply[transport] = true;
}

void XGenericDevicePeer::setResponder (Responder r)
{
    const juce::ScopedLock sl (lock);
    responder = std::move (r);
}

// Clears only the script: silent mode, the reply delay and the records stay. The transport replies
// keep their bytes, but their flags are turned off.
void XGenericDevicePeer::clearScript()
{
    const juce::ScopedLock sl (lock);
    exactReplies.clear();
    hasAnyReply[TCP] = hasAnyReply[UDP] = false;
    responder = nullptr;
}

// Every message is recorded, even in silent mode. An exact byte match wins. Otherwise a set
// responder decides alone and the transport reply is not used.
bool XGenericDevicePeer::xrecordAndAnswer (Received message, Bytes& reply)
{
    Responder decide;
    bool found = false;
    {
        const juce::ScopedLock sl (lock);
        records.push_back (message);
        if (silent)
            return false;
        for (const auto& exact : exactReplies)
        {
            if (exact.first == message.bytes)
            {
                reply = exact.second;
                return true;
            }
        }
        // The responder is copied under the lock and called after the lock is released, so a slow
        // responder does not hold up the other threads' recording.
        decide = responder;
        if (decide == nullptr && hasAnyReply[message.transport])
        {
            reply = anyReply[message.transport];
            found = true;
        }
    }
    if (decide != nullptr)
        return decide (message, reply);
    return found;
}

bool XGenericDevicePeer::sendTCP (const Bytes& bytes)
{
    const juce::ScopedLock sl (lock);
    bool sent = false;
    for (auto& connection : connections)
        if (connection->isOpen())
            sent = connection->send (bytes) || sent;
    return sent;
}

bool XGenericDevicePeer::sendUDP (const juce::String& ip, int port, const Bytes& bytes)
{
    // False when the peer has no UDP socket.
    return datagramReader != nullptr && datagramReader->send (ip, port, bytes);
}

void XGenericDevicePeer::closeConnections()
{
    const juce::ScopedLock sl (lock);
    // Only the sockets are closed; the connection threads then end but stay listed until stop.
    for (auto& connection : connections)
        connection->close();
}

int XGenericDevicePeer::openConnections() const
{
    const juce::ScopedLock sl (lock);
    int open = 0;
    for (auto& connection : connections)
        if (connection->isOpen() && connection->isThreadRunning())
            ++open;
    return open;
}

std::vector<XGenericDevicePeer::Received> XGenericDevicePeer::received() const
{
    const juce::ScopedLock sl (lock);
    // A copy, so the caller can read it while the threads keep recording.
    return records;
}

std::vector<XGenericDevicePeer::Received> XGenericDevicePeer::received (Transport transport) const
{
    std::vector<Received> matching;
    const juce::ScopedLock sl (lock);
    for (const auto& record : records)
        if (record.transport == transport)
            matching.push_back (record);
    return matching;
}

size_t XGenericDevicePeer::count (Transport transport) const
{
    return received (transport).size();
}

bool XGenericDevicePeer::waitFor (std::function<bool (const XGenericDevicePeer&)> condition, int timeoutMs) const
{
    return XwaitUntil ([&] { return condition (*this); }, timeoutMs);
}

bool XGenericDevicePeer::waitForCount (Transport transport, size_t wanted, int timeoutMs) const
{
    // Captures transport and wanted by value; true once the count reaches wanted within the
    // timeout.
    return waitFor ([=] (const XGenericDevicePeer& peer) { return peer.count (transport) >= wanted; }, timeoutMs);
}

void XGenericDevicePeer::clearRecords()
{
    const juce::ScopedLock sl (lock);
    records.clear();
}

XGenericDevicePeer::Bytes XGenericDevicePeer::bytesOf (const char* text)
{
    // The bytes of the text, without its terminating zero.
    return Bytes (text, text + std::strlen (text));
}
