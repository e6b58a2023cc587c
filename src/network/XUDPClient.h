#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XNetworkTimerListener.h"
#include <atomic>
#include <map>
#include <memory>

// One bound datagram socket of XUDPClient, per destination, interface and ports.
class XUDPClientConnection
{
public:
    XUDPClientConnection (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort);
    ~XUDPClientConnection();

    bool XsendMessage (const void* data, unsigned size);
    // Whether the connection may be removed; closes it when idle for longer than the limit.
    bool XcheckAndCloseIdleClient (int idleLimitMs, int unused);

    // Destination of broadcasts ("255.255.255.255"); a seam for tests.
    static juce::String C_broadcastIP;
    static const juce::String C_emptyInterfaceIP;
    static constexpr unsigned C_maxDatagramSize = 2048;

private:
    juce::String ip;
    juce::String interfaceIp;
    int port = 0;
    std::unique_ptr<juce::DatagramSocket> socket;
    int idleTime = 0;
    int useCount = 0;
    std::atomic<bool> active { false };
    juce::CriticalSection socketLock;
    juce::CriticalSection useLock;

    friend class XUDPClient;
    JUCE_DECLARE_NON_COPYABLE (XUDPClientConnection)
};

// Sends single datagrams from reusable bound sockets (broadcast enabled); sockets close at
// the third tick after their last send.
class XUDPClient : public XNetworkTimerListener
{
public:
    XUDPClient();
    ~XUDPClient() override;

    void XstartClient();
    void XstopClient();

    bool XsendMessage (juce::String& ip, int port, int localPort, void* data, unsigned size);
    bool XsendMessageToInterface (const juce::String& ip, const juce::String& interfaceIp, int port, void* data, unsigned size);

    void XtimerCallback() override;

    int XgetDefaultLocalPort() const { return defaultLocalPort; }
    void XsetDefaultLocalPort (int localPort) { defaultLocalPort = localPort; }
    int XgetConnectionCount() const;
    bool XhasConnection (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort) const;

private:
    XUDPClientConnection* xgetConnection (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort);
    void xreleaseConnection (XUDPClientConnection* connection);
    static juce::String xkey (const juce::String& ip, const juce::String& interfaceIp, int port, int localPort);

    juce::CriticalSection clientLock;
    std::map<juce::String, std::unique_ptr<XUDPClientConnection>> connections;
    int idleLimit = 2000;
    bool running = false;
    int defaultLocalPort = 0;

    JUCE_DECLARE_NON_COPYABLE (XUDPClient)
};
