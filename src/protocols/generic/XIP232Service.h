#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include "protocols/generic/XIP232ServiceListener.h"
#include "protocols/shared/XServiceClients.h"
#include "network/XTCPClient.h"
#include <atomic>
#include <memory>

// Finds RS232-over-IP bridges: every 10 s its thread broadcasts a fixed 40-byte request to UDP
// port 1500, and each bridge's answer, handed to XudpMessageHandler, becomes an XIP232DeviceID
// for the listeners. The runtime builds the service without starting it: no client, no
// thread, no listener, so it sends and hears nothing unless started (as the tests do).
class XIP232Service : public juce::Thread, public XServerListener
{
public:
    XIP232Service();
    ~XIP232Service() override;

    static XIP232Service C_Singleton;
    static const char C_discoverRequest[40];
    static const juce::String C_broadcastIP;
    static constexpr int C_discoveryPort = 1500;

    // A UDP client for the requests (registered with the network tick); always true.
    bool XstartClient();
    void XremoveClient();
    void XsetStopFlag (bool shouldStop) { stopFlag = shouldStop; }

    // Listeners are added before the thread starts and left alone while it runs.
    void XaddServiceListener (XIP232ServiceListener* listener);
    void XremoveServiceListener (XIP232ServiceListener* listener);

    void run() override;
    // Sends the discovery request once.
    void xsendDiscoveryMessage();
    // Sends one 40-byte configuration datagram to the discovery destination; false (logged)
    // without a client or when the send fails.
    bool XsendIP232Config (const juce::uint8* datagram, unsigned size);

    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    // Reads one bridge's answer (35 bytes or more).
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) override;

    // Seams: the pass of the loop (500 ms), the time between requests (10000 ms) and where they go.
    void XsetDiscoveryTiming (int passMs, int periodMs);
    void XsetDiscoveryDestination (const juce::String& ip, int port);

    static constexpr unsigned C_answerSize = 35;

private:
    std::atomic<bool> stopFlag { false };
    int broadcastCounter = 0;
    // Only its UDP client is used.
    XServiceClients<XTCPClient> clients;
    XSharedListenerList<XIP232ServiceListener> listeners;
    mutable juce::CriticalSection lock;
    std::atomic<int> passMs { 500 };
    std::atomic<int> periodMs { 10000 };
    juce::String destinationIP { C_broadcastIP };
    int destinationPort = C_discoveryPort;

    JUCE_DECLARE_NON_COPYABLE (XIP232Service)
};
