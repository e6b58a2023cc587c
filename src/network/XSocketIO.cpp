/*
 * Thin wrappers over POSIX poll, recv, recvfrom, send, fcntl and setsockopt on a raw socket
 * handle. Each one turns the system's results into the small set the header promises: a byte
 * count, 0 for nothing yet, or -1 (C_ended) for an ended or failed connection. XreadAvailable
 * never blocks, because it reads with MSG_DONTWAIT. XreadWaiting and XwaitForDatagram block inside
 * recv for the period XsetReadWait set, so XsetReadWait must run on the handle before them.
 * XwriteAll sends without blocking and waits through XwaitWritable's poll only when the send
 * buffer is full. No state is kept between calls.
 */
#include "network/XSocketIO.h"
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace xsocketio
{
    // Shared by both waits. A negative timeoutMs makes poll wait without limit, and an EINTR
    // retries with the full timeout again. POLLHUP or POLLERR still report 1, so the caller's next
    // read sees the end; only POLLNVAL, a handle that is not open, becomes -1.
    static int waitFor (int handle, short events, int timeoutMs)
    {
        if (handle < 0)
            return -1;
        pollfd entry { handle, events, 0 };
        for (;;)
        {
            const int result = ::poll (&entry, 1, timeoutMs);
            if (result > 0)
                return (entry.revents & POLLNVAL) != 0 ? -1 : 1;
            if (result == 0)
                return 0;
            if (errno != EINTR)
                return -1;
        }
    }
}

int XSocketIO::XwaitReadable (int handle, int timeoutMs)
{
    return xsocketio::waitFor (handle, POLLIN, timeoutMs);
}

int XSocketIO::XwaitWritable (int handle, int timeoutMs)
{
    return xsocketio::waitFor (handle, POLLOUT, timeoutMs);
}

int XSocketIO::XreadAvailable (int handle, void* destination, int maxBytes)
{
    if (handle < 0)
        return C_ended;
    if (maxBytes <= 0)
        return 0;
    for (;;)
    {
        const auto got = ::recv (handle, destination, (size_t) maxBytes, MSG_DONTWAIT);
        if (got > 0)
            return (int) got;
        // A recv result of 0 is the peer's orderly close. EAGAIN under MSG_DONTWAIT below only
        // means nothing is queued.
        if (got == 0)
            return C_ended;
        if (errno == EINTR)
            continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : C_ended;
    }
}

int XSocketIO::XwaitForDatagram (int handle, void* destination, int maxBytes, juce::String* senderAddress)
{
    if (handle < 0)
        return C_ended;
    if (maxBytes <= 0)
        return 0;
    sockaddr_in sender {};
    socklen_t senderSize = sizeof (sender);
    for (;;)
    {
        const auto got = senderAddress != nullptr
                             ? ::recvfrom (handle, destination, (size_t) maxBytes, 0, reinterpret_cast<sockaddr*> (&sender), &senderSize)
                             : ::recv (handle, destination, (size_t) maxBytes, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : C_ended;
        // The sender text is written only when bytes arrived; a 0-byte datagram returns 0 and
        // leaves senderAddress unchanged.
        if (got > 0 && senderAddress != nullptr)
        {
            char text[INET_ADDRSTRLEN] = {};
            *senderAddress = sender.sin_family == AF_INET && ::inet_ntop (AF_INET, &sender.sin_addr, text, sizeof (text)) != nullptr
                                 ? juce::String (text)
                                 : juce::String();
        }
        return (int) got;
    }
}

bool XSocketIO::XsetReadWait (int handle, int timeoutMs)
{
    if (handle < 0)
        return false;
    const int flags = ::fcntl (handle, F_GETFL, 0);
    // For example 1500 ms gives {1 s, 500000 us}. O_NONBLOCK is cleared so recv blocks, and
    // SO_RCVTIMEO bounds each blocking recv, after which it fails with EAGAIN.
    timeval wait { timeoutMs / 1000, (timeoutMs % 1000) * 1000 };
    return flags != -1 && ::fcntl (handle, F_SETFL, flags & ~O_NONBLOCK) == 0
           && ::setsockopt (handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait)) == 0;
}

int XSocketIO::XreadWaiting (int handle, void* destination, int maxBytes)
{
    if (handle < 0)
        return C_ended;
    if (maxBytes <= 0)
        return 0;
    const auto got = ::recv (handle, destination, (size_t) maxBytes, 0);
    if (got > 0)
        return (int) got;
    if (got == 0)
        return C_ended;
    // EAGAIN here is the XsetReadWait period running out, reported as 0 and not as an end.
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : C_ended;
}

int XSocketIO::XwriteAll (int handle, const void* data, int size, int timeoutMs)
{
    if (handle < 0)
        return -1;
    int sent = 0;
    while (sent < size)
    {
        // MSG_NOSIGNAL keeps a write to a closed peer from raising SIGPIPE. Example: with size 10,
        // a first send of 6 and then a full buffer waits for POLLOUT before the last 4 go out.
        const auto written = ::send (handle, static_cast<const char*> (data) + sent, (size_t) (size - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (written > 0)
        {
            sent += (int) written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && XwaitWritable (handle, timeoutMs) > 0)
            continue;
        // Reached on a hard error, on a zero-byte send or when the write wait timed out. A partial
        // count is returned as is (6 of 10 above); -1 only when nothing went out.
        return sent > 0 ? sent : -1;
    }
    return sent;
}

void XSocketIO::XshutDown (int handle)
{
    if (handle >= 0)
        ::shutdown (handle, SHUT_RDWR);
}
