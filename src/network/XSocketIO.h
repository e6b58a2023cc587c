#pragma once
#include "foundation/XJuceHeaders.h"

// The few system calls a message exchange needs, on a socket's handle: a wait that costs one
// poll, a read that never blocks or one that waits in the read itself, and a write that waits
// only when the socket's buffer is full.
// Results leave no doubt between "nothing yet" and "the connection has ended".
class XSocketIO
{
public:
    // 1 when the handle is readable (or has ended), 0 after timeoutMs (-1: no limit), -1 on error.
    static int XwaitReadable (int handle, int timeoutMs);
    // 1 when the handle can take bytes, 0 after timeoutMs, -1 on error.
    static int XwaitWritable (int handle, int timeoutMs);

    // Bytes read (at most maxBytes), 0 when none are waiting, C_ended when the peer closed the
    // connection or it failed.
    static int XreadAvailable (int handle, void* destination, int maxBytes);
    static constexpr int C_ended = -1;

    // One datagram of a datagram socket, cut to maxBytes, waiting for it as long as
    // XsetReadWait allows, in one system call: its size, 0 when none came in that time (or the
    // socket was shut down), C_ended on an error. When senderAddress is given it receives the
    // sender's IPv4 address as dotted text (left alone when nothing was read).
    static int XwaitForDatagram (int handle, void* destination, int maxBytes, juce::String* senderAddress = nullptr);

    // Makes reads on the handle block, each for at most timeoutMs (XreadWaiting).
    static bool XsetReadWait (int handle, int timeoutMs);
    // Bytes read (at most maxBytes), waiting for them as long as XsetReadWait allows; 0 when
    // none came in that time, C_ended when the connection has ended (or was shut down).
    static int XreadWaiting (int handle, void* destination, int maxBytes);

    // Writes all size bytes, waiting up to timeoutMs whenever the socket's buffer is full; the
    // count written (size on success), or a negative result when the first write failed.
    static int XwriteAll (int handle, const void* data, int size, int timeoutMs);

    // Ends the connection in both directions without closing the handle: a thread waiting on it
    // wakes at once, and the handle stays its own until closed.
    static void XshutDown (int handle);
};
