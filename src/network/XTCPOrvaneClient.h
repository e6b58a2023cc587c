#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XConnectsUnderWay.h"
#include "network/XNetworkTimerListener.h"
#include "network/XOrvaneProtocolListener.h"
#include "network/XBusyReplyCheck.h"
#include "foundation/XSharedListenerList.h"
#include "foundation/XTextKeyOrder.h"
#include <map>
#include <atomic>
#include <memory>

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
// continuously (update connections) and sends the keep-alive. Between those the thread sleeps
// in the system until bytes arrive, the next keep-alive is due or it is asked to stop.
class XTCPOrvaneClientConnection : public juce::Thread, private juce::Thread::Listener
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

    // Longest sleep of an idle connection thread without a keep-alive to send.
    static constexpr int C_longestIdleWaitMs = 5000;
    // Largest receive buffer that a stream of messages grows (from 1024 bytes, doubling).
    static constexpr int C_streamBufferSize = 65536;

private:
    // Connects the new connection's socket (no lock of the client held); true when connected.
    bool xconnect();
    // readFirst: bytes are known to wait, so the first read needs no wait.
    int xreadNextMessage (juce::MemoryBlock& message, unsigned& size, int timeoutMs, bool readFirst = false);
    // Moves the unread bytes to the front of the receive buffer.
    void xcompact();
    void xinactivate();
    // Ends the connection from any thread without waiting for its socket lock: whoever waits on
    // the socket (the thread, an exchange) wakes at once and finds it closed.
    void xinterrupt();
    void exitSignalSent() override { xinterrupt(); }
    int xhandle() const;
    void xnotifyListeners (juce::MemoryBlock& message, unsigned size);
    void xchangeUseCount (int delta);
    int xgetUseCount() const;

    // Bytes [consumed, held) of the receive buffer are received and not yet read as a message.
    juce::MemoryBlock receiveBuffer;
    int held = 0;
    int consumed = 0;
    int shrinkCountdown = -1;
    juce::uint64 deviceID = 0;
    juce::String ip;
    int port = 0;
    std::unique_ptr<juce::StreamingSocket> socket;
    // A socket taken out of use keeps its handle until the connection is deleted, so that a
    // thread still waiting on the handle never meets a reused one.
    std::unique_ptr<juce::StreamingSocket> retiredSocket;
    // Guards the socket pointer against retirement while its handle is shut down or read.
    juce::CriticalSection handleLock;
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
    XSharedListenerList<XOrvaneProtocolListener> protocolListeners;

    friend class XTCPOrvaneClient;
    JUCE_DECLARE_NON_COPYABLE (XTCPOrvaneClientConnection)
};

// The newer-family TCP client: one connection per device and port, kept open with a
// keep-alive; a busy reply is answered by one resend; a failed connect bars the key.
// Connects run outside the client's lock, so a slow or unreachable device delays only the
// callers that want that device.
class XTCPOrvaneClient : public XOrvaneProtocolListener, public XNetworkTimerListener
{
public:
    XTCPOrvaneClient();
    ~XTCPOrvaneClient() override;

    void XstartClient (void* keepAliveData, int keepAliveSize, bool async);
    // Stops every connection: exchanges under way get a short grace to finish, then every
    // connection is ended and its thread stopped, all at once.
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
    int XgetConnectionCount() const;
    // Connections let go (no longer active) that a tick has not yet taken away: a tick takes
    // one only while nothing uses it.
    int XgetReleasedConnectionCount() const;
    int XgetConnectsUnderWay();

    // What tells the device's busy answer, which is answered by one resend; null (the
    // default) takes no reply for busy. The check must outlive the client.
    void XsetBusyReplyCheck (const XBusyReplyCheck* check) { busyReplyCheck = check; }

    // The runtime's own listening ports: a device address on this host with one of them is
    // the runtime itself, and is never connected to (the key is barred like a failed connect).
    void XsetOwnPorts (const juce::Array<int>& ports);

    // Time that exchanges under way are given to finish when the client stops.
    static constexpr int C_stopGraceMs = 2000;

private:
    XTCPOrvaneClientConnection* xgetConnection (juce::uint64 deviceID, const juce::String& ip, int port, bool closeWhenIdle, bool create, bool& created);
    void xreleaseConnection (XTCPOrvaneClientConnection* connection);
    static juce::String xkey (juce::uint64 deviceID, const juce::String& ip, int port);

    juce::CriticalSection clientLock;
    std::map<juce::String, std::unique_ptr<XTCPOrvaneClientConnection>, XTextKeyOrder> connections;
    juce::HashMap<juce::String, int> failedConnects { 101 };
    std::atomic<int> idleLimit { 2000 };
    bool running = false;
    bool async = false;
    juce::MemoryBlock keepAlive;
    XTCPOrvaneClientTimings timings;
    juce::Array<int> ownPorts;
    std::atomic<const XBusyReplyCheck*> busyReplyCheck { nullptr };
    XSharedListenerList<XOrvaneProtocolListener> protocolListeners;

    // Keys being connected outside the client lock; taken and given back under the client lock.
    XConnectsUnderWay connects;

    JUCE_DECLARE_NON_COPYABLE (XTCPOrvaneClient)
};
