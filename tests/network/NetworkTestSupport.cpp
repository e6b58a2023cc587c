#include "network/NetworkTestSupport.h"
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

static int freePort (int type)
{
    const int fd = ::socket (AF_INET, type, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_ANY);
    address.sin_port = 0;
    int port = 0;
    if (::bind (fd, (sockaddr*) &address, sizeof (address)) == 0)
    {
        socklen_t length = sizeof (address);
        if (::getsockname (fd, (sockaddr*) &address, &length) == 0)
            port = ntohs (address.sin_port);
    }
    ::close (fd);
    return port;
}

int XfreeTcpPort() { return freePort (SOCK_STREAM); }
int XfreeUdpPort() { return freePort (SOCK_DGRAM); }

void NetworkTest::SetUp()
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.dataFolder = XTestEnvironment::home().getFullPathName();
    XSystemSetting::C_Singleton.logToFile = true;
}

void NetworkTest::TearDown()
{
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
    const auto log = readLog();
    int count = 0;
    for (int at = log.indexOf (text); at >= 0; at = log.indexOf (at + 1, text))
        ++count;
    return count;
}

void RecordingServerListener::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);
    created = processor;
}

void RecordingServerListener::XtcpConnectionRemovedHandler (XTCPProcessor*, int)
{
    ++removed;
}

void RecordingServerListener::XtcpMessageHandler (int, juce::MemoryBlock& message, unsigned size,
                                                  juce::MemoryBlock& reply, unsigned* replySize, unsigned char*)
{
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
    if (! socket->connect ("127.0.0.1", port, 3000))
        return nullptr;
    return socket;
}

bool XsendAll (juce::StreamingSocket& socket, const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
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
    return Bytes (text, text + std::strlen (text));
}
