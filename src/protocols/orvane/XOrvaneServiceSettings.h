#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XTCPOrvaneClient.h"

// Ports, addresses and waits of the newer-family service. The defaults are the protocol's;
// tests move them so that several services and device simulators share one host.
struct XOrvaneServiceSettings
{
    int controlPort = 19150;        // the runtime's TCP servers
    int updatePort = 19151;
    int groupPort = 19152;
    int udpPort = 19153;            // the runtime's UDP server
    int deviceUdpPort = 19153;      // where broadcasts, heartbeats and UDP tests go
    int deviceControlPort = 19150;  // a device's control port, where its keep-alives come from
    juce::String listenAddress;     // empty: every local address
    int heartbeatPeriodMs = 1000;
    int resetDelayMs = 5000;
    int batchPauseMs = 20;
    XTCPOrvaneClientTimings clientTimings;
};
