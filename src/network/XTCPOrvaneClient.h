#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XNetworkTimerListener.h"
#include "network/XOrvaneProtocolListener.h"
#include "network/XBusyReplyCheck.h"
#include <atomic>

class XTCPOrvaneClient;

// Timings of a newer-family client and its connections (milliseconds).
struct XTCPOrvaneClientTimings
{
    int replyTimeoutMs = 55000;
    int keepAliveIntervalMs = 5000;
    int keepAliveReplyTimeoutMs = 3000;
    int busyResendDelayMs = 5000;
    int failedConnectTicks = 30;
};

// One persistent connection to a device's port, with its own thread: reads messages
// continuously (update connections) and sends the keep-alive.
class XTCPOrvaneClientConnection : public juce::Thread
{
public:
    XTCPOrvaneClientConnection (juce::uint64 deviceID, const juce::String& ip, int port, bool async,
                                const juce::MemoryBlock& keepAlive, const XTCPOrvaneClientTimings& timings);
    ~XTCPOrvaneClientConnection() override;

    bool XsendMessage (const void* data, unsigned size);
    int XsendMessageAndGetReply (const void* request, unsigned size, juce::MemoryBlock& reply, unsigned& replySize, unsigned timeoutMs);
    void XaddOrvaneMessageListener (XOrvaneProtocolListener* listener);
    void XremoveOrvaneMessageListener (XOrvaneProtocolListener* listener);
    void run() override;

    bool XisActive() const { return active; }

private:
    int xreadNextMessage (juce::MemoryBlock& message, unsigned& size, int timeoutMs);
    void xinactivate();
    void xnotifyListeners (juce::MemoryBlock& message, unsigned size);
    void xchangeUseCount (int delta);

    juce::MemoryBlock receiveBuffer;
    int held = 0;
    int shrinkCountdown = -1;
    juce::uint64 deviceID = 0;
    juce::String ip;
    int port = 0;
    juce::StreamingSocket* socket = nullptr;
    std::atomic<int> idleTime { 0 };
    int useCount = 0;
    std::atomic<bool> active { false };
    std::atomic<bool> closeWhenIdle { true };
    juce::CriticalSection socketLock;
    juce::CriticalSection useLock;
    std::atomic<bool> closed { true };
    bool async = false;
    juce::MemoryBlock keepAlive;
    XTCPOrvaneClientTimings timings;
    juce::CriticalSection listenerLock;
    juce::Array<XOrvaneProtocolListener*> protocolListeners;

    friend class XTCPOrvaneClient;
    JUCE_DECLARE_NON_COPYABLE (XTCPOrvaneClientConnection)
};

// The newer-family TCP client: one connection per device and port, kept open with a
// keep-alive; a busy reply is answered by one resend; a failed connect bars the key.
class XTCPOrvaneClient : public XOrvaneProtocolListener, public XNetworkTimerListener
{
public:
    XTCPOrvaneClient();
    ~XTCPOrvaneClient() override;

    void XstartClient (void* keepAliveData, int keepAliveSize, bool async);
    void XstopClient();
    void XaddOrvaneMessageListener (XOrvaneProtocolListener* listener);
    void XremoveOrvaneMessageListener (XOrvaneProtocolListener* listener);

    bool XsendMessage (juce::uint64 deviceID, juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size);
    bool XsendStartupMessage (juce::uint64 deviceID, juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size);
    int XsendMessageAndGetReply (juce::uint64 deviceID, juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned size,
                                 juce::MemoryBlock& reply, unsigned& replySize);
    bool XcheckTCPConnectionExists (juce::uint64 deviceID, juce::String& ip, int port);
    void XreleaseConnection (juce::uint64 deviceID, juce::String& ip, int port);

    void XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size) override;
    void XtimerCallback() override;

    void XsetIdleTimeout (int ms) { idleLimit = ms; }
    // Seams for the waits; set before the first connection.
    void XsetTimings (const XTCPOrvaneClientTimings& newTimings);
    XTCPOrvaneClientTimings XgetTimings() const;
    bool XisBarred (juce::uint64 deviceID, const juce::String& ip, int port) const;

    // What tells the device's busy answer, which is answered by one resend; null (the
    // default) takes no reply for busy. The check must outlive the client.
    void XsetBusyReplyCheck (const XBusyReplyCheck* check) { busyReplyCheck = check; }

private:
    XTCPOrvaneClientConnection* xgetConnection (juce::uint64 deviceID, const juce::String& ip, int port, bool closeWhenIdle, bool create, bool& created);
    void xreleaseConnection (XTCPOrvaneClientConnection* connection);
    static juce::String xkey (juce::uint64 deviceID, const juce::String& ip, int port);

    juce::CriticalSection clientLock;
    juce::HashMap<juce::String, XTCPOrvaneClientConnection*> connections { 101 };
    juce::HashMap<juce::String, int> failedConnects { 101 };
    std::atomic<int> idleLimit { 2000 };
    bool running = false;
    bool async = false;
    juce::MemoryBlock keepAlive;
    XTCPOrvaneClientTimings timings;
    std::atomic<const XBusyReplyCheck*> busyReplyCheck { nullptr };
    juce::CriticalSection listenerLock;
    juce::Array<XOrvaneProtocolListener*> protocolListeners;

    JUCE_DECLARE_NON_COPYABLE (XTCPOrvaneClient)
};
