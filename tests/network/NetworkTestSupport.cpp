/*
 * Helpers shared by the network tests. They include a fixture that sends the log to the test home
 * and shuts the network singletons down afterwards, and a server listener that records deliveries
 * and can hold or slow them. There are also loopback socket helpers with time limits, a port whose
 * connects stay unanswered, and a clock the test moves forward. The listener keeps its received
 * list and last-created processor under its lock, and keeps its counters atomic. That lets a test
 * poll them from its own thread while handlers run on other threads.
 */
#include "network/NetworkTestSupport.h"
#include "network/XSocketIO.h"
#include "support/XTestPorts.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

int XfreeTcpPort() { return XreserveFreePort (true); }
int XfreeUdpPort() { return XreserveFreePort (false); }

void NetworkTest::SetUp()
{
    // The settings singleton is initialised before its fields are written. The data folder is the
    // test home, which is where readLog looks for the log file.
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.dataFolder = XTestEnvironment::home().getFullPathName();
    XSystemSetting::C_Singleton.logToFile = true;
}

void NetworkTest::TearDown()
{
    // The singletons are shut down first. The statics set next go back to 1000 ms and 10000 ms, so
    // a test that changed them does not affect the next one.
    XNetworkTimerManager::XshutdownInstance();
    XNetworkThreadCleanupManager::XshutdownInstance();
    // Lets several tests share one process when run by hand.
    XNetworkTimerManager::C_timerExited = false;
    XNetworkTimerManager::C_periodMs = 1000;
    XNetworkThreadCleanupManager::C_stopLimitMs = 10000;
}

juce::String NetworkTest::readLog()
{
    return XTestEnvironment::home().getChildFile ("OrvaneSystem.log").loadFileAsString();
}

int NetworkTest::countInLog (const juce::String& text)
{
    // Searched as bytes: the framework's search from an index walks the text from its start
    // each time, which takes minutes on a log of many megabytes.
    const auto log = readLog().toStdString();
    const auto wanted = text.toStdString();
    int count = 0;
    // Each search starts one past the previous hit, so overlapping matches count: "aa" in "aaa"
    // gives 2.
    for (auto at = log.find (wanted); at != std::string::npos; at = log.find (wanted, at + 1))
        ++count;
    return count;
}

void RecordingServerListener::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);
    created = processor;
    ++createdTotal;
}

void RecordingServerListener::XtcpConnectionRemovedHandler (XTCPProcessor*, int)
{
    ++removed;
}

void RecordingServerListener::XtcpMessageHandler (int, juce::MemoryBlock& message, unsigned size,
                                                  juce::MemoryBlock& reply, unsigned* replySize, unsigned char*)
{
    // Only the first size bytes of the block are copied. handlersEntered is counted before the
    // hold and the delay, so a test can see that a delivery started while it is blocked. A held
    // delivery gives up after 60 seconds. The reply function runs before the message is recorded,
    // so messages() does not yet include it.
    Bytes bytes (static_cast<const juce::uint8*> (message.getData()), static_cast<const juce::uint8*> (message.getData()) + size);
    ++handlersEntered;
    if (held)
        released.wait (60000);
    if (handlerDelayMs > 0)
        juce::Thread::sleep (handlerDelayMs);
    if (replyFunction)
        replyFunction (bytes, reply, replySize);
    const juce::ScopedLock sl (lock);
    received.push_back (std::move (bytes));
}

void RecordingServerListener::XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char*)
{
    // Same order as the TCP handler, but with no reply.
    Bytes bytes (static_cast<const juce::uint8*> (message.getData()), static_cast<const juce::uint8*> (message.getData()) + size);
    ++handlersEntered;
    if (held)
        released.wait (60000);
    if (handlerDelayMs > 0)
        juce::Thread::sleep (handlerDelayMs);
    const juce::ScopedLock sl (lock);
    received.push_back (std::move (bytes));
}

std::vector<Bytes> RecordingServerListener::messages() const
{
    const juce::ScopedLock sl (lock);
    return received;
}

size_t RecordingServerListener::messageCount() const
{
    const juce::ScopedLock sl (lock);
    return received.size();
}

void RecordingServerListener::holdHandlers()
{
    // The event is reset before held is set, so a delivery that sees held waits for
    // releaseHandlers. The event is manual-reset: one signal frees every waiting delivery, and
    // later ones pass straight through until the next hold.
    released.reset();
    held = true;
}

void RecordingServerListener::releaseHandlers()
{
    held = false;
    released.signal();
}

bool RecordingServerListener::waitForMessages (size_t count, int timeoutMs) const
{
    // Polls every 5 ms. It returns true at once when the count is already reached, even with a
    // zero timeout.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (messageCount() < count)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

XTCPProcessor* RecordingServerListener::lastCreated() const
{
    const juce::ScopedLock sl (lock);
    return created;
}

std::unique_ptr<juce::StreamingSocket> XconnectPeer (int port)
{
    auto socket = std::make_unique<juce::StreamingSocket>();
    // Gives up after 3 seconds and returns nullptr, so callers must check the result.
    if (! socket->connect ("127.0.0.1", port, 3000))
        return nullptr;
    return socket;
}

bool XsendAll (juce::StreamingSocket& socket, const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // Each round waits up to 3 seconds for room to write. A timeout or an error returns false,
        // possibly after part of the bytes went out. An empty vector returns true at once.
        if (socket.waitUntilReady (false, 3000) <= 0)
            return false;
        // Only what the socket takes now: a peer that stops reading must not block the test.
        const auto n = ::send (socket.getRawSocketHandle(), bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        sent += (size_t) n;
    }
    return true;
}

Bytes XreadFor (juce::StreamingSocket& socket, int timeoutMs, size_t expected)
{
    Bytes out;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    juce::uint8 buffer[4096];
    // Stops at the deadline or once expected bytes are in. One read can overshoot by up to 4096:
    // with expected 10, a read of 12 returns 12. A read of 0 or less only pauses 5 ms, so a closed
    // peer makes the loop wait out the full time.
    while (juce::Time::getMillisecondCounter() < end && out.size() < expected)
    {
        if (socket.waitUntilReady (true, 10) > 0)
        {
            const int n = socket.read (buffer, (int) sizeof (buffer), false);
            if (n > 0)
                out.insert (out.end(), buffer, buffer + n);
            else
                juce::Thread::sleep (5);
        }
    }
    return out;
}

Bytes XbytesOf (const char* text)
{
    // The terminating zero is not copied.
    return Bytes (text, text + std::strlen (text));
}

XHangingPort::XHangingPort()
{
    // Binding to port 0 on loopback lets the system choose the port, which getsockname reads back.
    // With a backlog of 0, each nonblocking connect that completes within 500 ms is kept as a
    // filler. The first connect that does not complete is closed and ends the loop, after at most
    // 8 tries.
    listener = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    EXPECT_EQ (::bind (listener, (sockaddr*) &address, sizeof (address)), 0);
    EXPECT_EQ (::listen (listener, 0), 0);
    ::getsockname (listener, (sockaddr*) &address, &length);
    port = ntohs (address.sin_port);
    // Connections that complete fill the queue; the first that stays unanswered shows it full.
    for (int n = 0; n < 8; ++n)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect (fd, (sockaddr*) &address, sizeof (address));
        int error = 0;
        socklen_t size = sizeof (error);
        if (XSocketIO::XwaitWritable (fd, 500) > 0 && ::getsockopt (fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
        {
            fillers.push_back (fd);
            continue;
        }
        ::close (fd);
        break;
    }
    EXPECT_EQ (connectsWaiting(), 0);
}

XHangingPort::~XHangingPort()
{
    for (auto fd : fillers)
        ::close (fd);
    ::close (listener);
}

int XHangingPort::connectsWaitingTo (int port)
{
    // Lines of /proc/net/tcp: "sl local_address rem_address st ...", addresses as hex "IP:PORT",
    // state 02 for a connect that waits for its answer. Only connects to the loopback address
    // count: another test's listener may hold the same port number on another address. A read
    // while other sockets of the namespace come and go may skip a line or show one twice: each
    // connect is counted once by its local address, and the largest count of a few reads is taken.
    int largest = 0;
    for (int read = 0; read < 5; ++read)
    {
        std::set<std::pair<unsigned, unsigned>> waiting;
        if (auto* table = std::fopen ("/proc/net/tcp", "r"))
        {
            char line[512];
            while (std::fgets (line, sizeof (line), table) != nullptr)
            {
                unsigned localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0, state = 0;
                // %*d skips the slot number. The header line, and any line with fewer than five
                // fields, is skipped.
                if (std::sscanf (line, " %*d: %x:%x %x:%x %x", &localAddress, &localPort, &remoteAddress, &remotePort, &state) == 5
                    && remoteAddress == htonl (INADDR_LOOPBACK) && (int) remotePort == port && state == 2)
                    waiting.insert ({ localAddress, localPort });
            }
            std::fclose (table);
        }
        largest = std::max (largest, (int) waiting.size());
    }
    return largest;
}

void XHangingPort::makeRoom()
{
    // Accepting the queued connection frees a queue slot, and the fillers are closed too. A
    // timeout leaves nothing to close and fails the check.
    const int taken = acceptWithin (5000);
    EXPECT_GE (taken, 0);
    if (taken >= 0)
        ::close (taken);
    for (auto fd : fillers)
        ::close (fd);
    fillers.clear();
}

int XHangingPort::acceptWithin (int timeoutMs)
{
    // Returns -1 when nothing is pending in time; otherwise it returns whatever accept gives,
    // which can itself be -1.
    if (XSocketIO::XwaitReadable (listener, timeoutMs) <= 0)
        return -1;
    return ::accept (listener, nullptr, nullptr);
}

bool XclosedByPeerWithin (int handle, int timeoutMs)
{
    // Polls in 50 ms slices. Bytes read are dropped, and only C_ended from XreadAvailable counts
    // as closed.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    char bytes[256];
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (XSocketIO::XwaitReadable (handle, 50) <= 0)
            continue;
        if (XSocketIO::XreadAvailable (handle, bytes, (int) sizeof (bytes)) == XSocketIO::C_ended)
            return true;
    }
    return false;
}

juce::int64 XSteppedNetworkClock::XnowMilliseconds()
{
    // With steady time at 5000 ms and one Xadvance (2000), the result is 7000.
    const auto steady = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    return (juce::int64) steady + offset.load();
}
