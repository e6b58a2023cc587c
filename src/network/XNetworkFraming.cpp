/*
 * Socket and byte-search helpers: a non-blocking peek tells whether a stream's peer has closed,
 * and two linear scans find a frame's bytes.
 */
#include "network/XNetworkFraming.h"
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

bool XNetworkFraming::XhasPeerClosed (juce::StreamingSocket& socket)
{
    const int handle = socket.getRawSocketHandle();
    if (handle < 0)
        return true;
    char byte = 0;
    // Peeks one byte without taking it or blocking, so a later read still sees it.
    const auto got = ::recv (handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0)
        return false;
    if (got == 0)
        return true;
    // No data yet or an interrupted call means still open; any other error counts as closed.
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

int XNetworkFraming::XfindByte (const juce::uint8* data, int from, int to, juce::uint8 byte)
{
    if (data == nullptr || from >= to)
        return -1;
    const auto* found = static_cast<const juce::uint8*> (std::memchr (data + from, byte, (size_t) (to - from)));
    return found != nullptr ? (int) (found - data) : -1;
}

int XNetworkFraming::XfindSequence (const juce::uint8* data, int count, const juce::uint8* sequence, int sequenceSize)
{
    if (data == nullptr || sequence == nullptr || sequenceSize <= 0)
        return -1;
    // Example: with count 5 and sequenceSize 2, the starts 0 to 3 are tried.
    for (int i = 0; i + sequenceSize <= count; ++i)
        if (std::memcmp (data + i, sequence, (size_t) sequenceSize) == 0)
            return i;
    return -1;
}
