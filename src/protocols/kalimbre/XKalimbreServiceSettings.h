#pragma once
#include "foundation/XJuceHeaders.h"

// Ports, address and waits of the older-family service. The defaults are the protocol's;
// tests move them so that services and device simulators share one host.
struct XKalimbreServiceSettings
{
    int serverTcpPort = 10001;     // the runtime's own TCP server, when asked for
    int udpPort = 10002;           // the runtime's UDP servers
    int udpFilteredPort = 10006;   // parameter broadcasts, filtered by the interest list
    int udpExtraPort = 10003;
    int deviceTcpPort = 10001;     // where requests to devices go
    int deviceUdpPort = 10002;     // where datagrams to devices go
    juce::String listenAddress;    // empty: every local address
    int busyWaitMs = 2000;         // pause after a busy reply
    int replyTimeoutMs = 55000;    // longest wait for a silent or cut-short reply
};
