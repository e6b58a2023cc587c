#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XConnectsUnderWay.h"
#include "network/XNetworkTimerListener.h"
#include <atomic>
#include <map>
#include <memory>

// One persistent connection of XTCPClient to an address and port.
class XTCPClientConnection
{
public:
    XTCPClientConnection (const juce::String& ip, int port);
    ~XTCPClientConnection();

    // Writes the whole message, with up to three tries and a reconnect between them.
    bool XsendMessage (const void* data, unsigned size);

private:
    // Connects a new connection's socket (no lock of the client held); true when connected.
    bool xconnect();
    void xinactivate();

    juce::String ip;
    int port = 0;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<int> idleTime { 0 };
    int useCount = 0;
    std::atomic<bool> active { false };
    std::atomic<bool> closeWhenIdle { true };
    juce::CriticalSection socketLock;
    juce::CriticalSection useLock;

    friend class XTCPClient;
    JUCE_DECLARE_NON_COPYABLE (XTCPClientConnection)
};

// Request and reply exchanges over TCP: one reusable connection per address and port,
// closed when idle on request, and a 30-tick bar on an address whose connect failed.
// Connects run outside the client's lock, one at a time per address: the tick and the callers
// of other addresses never wait for a device that does not answer.
class XTCPClient : public XNetworkTimerListener
{
public:
    XTCPClient();
    ~XTCPClient() override;

    void XstartClient();
    void XstopClient();
    void XsetIdleTimeout (int ms) { idleLimit = ms; }

    bool XtestTCPConnection (juce::String& ip, int port);
    bool XsendMessage (juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size);
    // Bytes placed in reply: replyCapacity when full, fewer at the end byte, the time-out or
    // when the calling thread is asked to stop, 0 when the connection is inactive or no reply
    // is wanted, -1 on failure.
    int XsendMessageAndGetReply (juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned requestSize,
                                 void* reply, unsigned replyCapacity, bool flushFirst, bool stopAtEndByte, juce::uint8 endByte);
    // Older-family frames: reads the frame that bytes 1-2 of the reply declare (0x04, length L,
    // ..., 0x05 at L + 1) and returns its L + 2 bytes as soon as it is complete. A reply that
    // does not start as a frame, is longer than replyCapacity or lacks its end byte is refused
    // at once (-1) and the connection dropped; a cut-short one ends at the time-out.
    int XsendMessageAndGetFrameReply (juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned requestSize,
                                      void* reply, unsigned replyCapacity);
    // Drops the connection to the address (its next use connects anew).
    void XcloseConnection (const juce::String& ip, int port);

    void XtimerCallback() override;

    // Seams: ticks an address stays barred after a failed connect (30), reply wait (55000 ms,
    // on XNetworkClock from the end of the request's write).
    void XsetFailedConnectTicks (int ticks) { failedConnectTicks = ticks; }
    void XsetReplyTimeout (int ms) { replyTimeoutMs = ms; }
    int XgetConnectionCount() const;
    int XgetConnectsUnderWay() const;
    bool XisBarred (const juce::String& ip, int port) const;

    // One tick of a failed-connect list: counts above 1 drop by one, the others are removed.
    static void XcountDownFailedConnects (juce::HashMap<juce::String, int>& failed);

private:
    enum ReplyEnd { REPLY_FILLS_BUFFER, REPLY_AT_END_BYTE, REPLY_FRAME };
    int xexchange (juce::String& ip, int port, bool closeWhenIdle, void* request, unsigned requestSize, void* reply,
                   unsigned replyCapacity, bool flushFirst, ReplyEnd end, juce::uint8 endByte);
    XTCPClientConnection* xgetConnection (const juce::String& ip, int port, bool closeWhenIdle);
    void xreleaseConnection (XTCPClientConnection* connection);
    static juce::String xkey (const juce::String& ip, int port) { return ip + ":" + juce::String (port); }

    juce::CriticalSection clientLock;
    std::map<juce::String, std::unique_ptr<XTCPClientConnection>> connections;
    juce::HashMap<juce::String, int> failedConnects;
    XConnectsUnderWay connects;
    std::atomic<int> idleLimit { 2000 };
    bool running = false;
    int failedConnectTicks = 30;
    int replyTimeoutMs = 55000;

    JUCE_DECLARE_NON_COPYABLE (XTCPClient)
};
