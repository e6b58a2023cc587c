#pragma once
#include "foundation/XJuceHeaders.h"

// Upper bounds that keep peers from making the transport use memory or threads without end.
class XNetworkLimits
{
public:
    // Largest message accepted from the network: a 1 MiB file piece plus framing and encoding.
    static constexpr unsigned C_maxMessageSize = 1048576u + 65536u;
    // Largest number of live connections of one TCP server.
    static constexpr int C_maxServerConnections = 128;
    // Largest number of them from one peer address: one peer cannot take the whole port.
    static constexpr int C_maxServerConnectionsPerPeer = C_maxServerConnections / 8;
    // Largest number of worker threads of one UDP server; at the cap the receiving thread
    // waits for a worker (the socket's buffer holds what arrives meanwhile).
    static constexpr int C_maxUDPProcessors = 8;
    // Longest text a peer may give for one field of its identity (name, model, versions, time
    // zone, addresses); a longer one is refused with a log line, so that no text a peer sends
    // costs more than its length once.
    static constexpr unsigned C_maxPeerTextLength = 256;
};
