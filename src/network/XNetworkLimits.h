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
    // Largest number of worker threads of one UDP server.
    static constexpr int C_maxUDPProcessors = 64;
};
