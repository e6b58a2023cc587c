#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XNetworkTimerListener.h"
#include "network/XGenericProtocolListener.h"
#include "network/XMessageFraming.h"
#include "network/XConnectsUnderWay.h"
#include <atomic>
#include <map>
#include <memory>

// A connection of the controller and generic TCP clients: a thread that keeps reading what
// the peer sends, cuts it into messages by its framing and hands them to its listeners.
class XTCPStreamClientConnection : public juce::Thread
{
public:
    // frameType: 1 start and stop bytes, 2 stop bytes, 4 one message per read (from the
    // framing when there is one).
    XTCPStreamClientConnection (const juce::String& threadName, const juce::String& logPrefix, const juce::String& ip, int port,
                                const XMessageFraming* framing, bool useFraming);
    ~XTCPStreamClientConnection() override;

    bool XsendMessage (const void* data, unsigned size);
    int xreadNextStartStopFramingMessage (juce::uint8* destination, unsigned capacity, int timeoutMs);
    int xreadNextStopFramingMessage (juce::uint8* destination, unsigned capacity, int timeoutMs);
    int xreadNextIPFramingMessage (juce::uint8* destination, unsigned capacity, int timeoutMs);
    // The reader the framing selects; -1 for an unknown frame type.
    int xreadFramedMessage (juce::uint8* destination, unsigned capacity, int timeoutMs);
    void run() override;

    void XaddConnectionListener (XGenericProtocolListener* listener);
    void XremoveConnectionListener (XGenericProtocolListener* listener);

    static constexpr int C_bufferSize = 1024;
    // One read step of the connection, and the pause between two passes of its thread.
    static constexpr int C_readStepMs = 10;
    static constexpr int C_passPauseMs = 50;

private:
    void xinactivate();
    void xchangeUseCount (int delta);
    // Waits one read step for bytes and reads what came; lastHeard is the time (XNetworkClock)
    // bytes last came. False when nothing more can come: no connected socket or a full buffer.
    bool xreadStep (juce::int64& lastHeard);
    // Whether a read may go on: not asked to stop, not closed, and silent for less than the
    // time-out on the clock.
    bool xkeepReading (juce::int64 lastHeard, int timeoutMs) const;
    int xtakeMessage (int first, int last, juce::uint8* destination, unsigned capacity, const char* reader);

    juce::uint8 receiveBuffer[C_bufferSize] {};
    int fill = 0;
    juce::String ip;
    int port = 0;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<int> idleTime { 0 };
    int useCount = 0;
    std::atomic<bool> active { false };
    std::atomic<bool> closeWhenIdle { true };
    juce::CriticalSection socketLock;
    juce::CriticalSection useLock;
    std::atomic<bool> closed { true };
    const XMessageFraming* framing = nullptr;
    int frameType = 4;
    juce::MemoryBlock startBytes, stopBytes;
    juce::String logPrefix;
    XSharedListenerList<XGenericProtocolListener> connectionListeners;

    friend class XTCPStreamClient;
    friend class XTCPControllerClient;
    friend class XTCPGenericClient;
    JUCE_DECLARE_NON_COPYABLE (XTCPStreamClientConnection)
};

// What the controller and generic TCP clients share: one connection per address and port,
// idle closing, a bar of some ticks after a failed connect, and delivery to listeners.
// Connects run outside the client's lock, one at a time per address: the tick and the callers
// of other addresses never wait for a peer that does not answer.
class XTCPStreamClient : public XGenericProtocolListener, public XNetworkTimerListener
{
public:
    ~XTCPStreamClient() override;

    void XstartClient();
    void XstopClient();
    void XsetIdleTimeout (int ms) { idleLimit = ms; }
    void XaddGenericMessageListener (XGenericProtocolListener* listener);
    void XremoveGenericMessageListener (XGenericProtocolListener* listener);

    void XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port, void* data, unsigned size) override;
    void XtimerCallback() override;

    // Seams: ticks an address stays barred after a failed connect (30), reply silence (10000 ms).
    void XsetFailedConnectTicks (int ticks) { failedConnectTicks = ticks; }
    void XsetReplyTimeout (int ms) { replyTimeoutMs = ms; }
    bool XisBarred (const juce::String& ip, int port) const;
    int XgetConnectionCount() const;
    // Clears every connection's active flag; the next tick retires them.
    void XinactivateConnections();

protected:
    explicit XTCPStreamClient (const juce::String& clientName);

    XTCPStreamClientConnection* xgetConnectionBase (const juce::String& ip, int port, const XMessageFraming* framing,
                                                    bool useFraming, bool closeWhenIdle, bool createIfMissing, bool& connectTried);
    void xreleaseConnection (XTCPStreamClientConnection* connection);
    static juce::String xkey (const juce::String& ip, int port) { return ip + ":" + juce::String (port); }

    juce::String clientName;
    juce::CriticalSection clientLock;
    std::map<juce::String, std::unique_ptr<XTCPStreamClientConnection>> connections;
    juce::HashMap<juce::String, int> failedConnects;
    XConnectsUnderWay connects;
    std::atomic<int> idleLimit { 2000 };
    bool running = false;
    XSharedListenerList<XGenericProtocolListener> listeners;
    int failedConnectTicks = 30;
    int replyTimeoutMs = 10000;

    JUCE_DECLARE_NON_COPYABLE (XTCPStreamClient)
};
