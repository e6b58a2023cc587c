#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XServerListener.h"
#include "foundation/XSharedListenerList.h"
#include "network/XMessageFilterListener.h"
#include "network/XNetworkTimerListener.h"
#include "foundation/XWakeEvent.h"
#include <atomic>
#include <memory>
#include <vector>

// A worker thread of a UDP server: delivers one message at a time to the server's listeners.
class XUDPProcessor : public juce::Thread, private juce::Thread::Listener
{
public:
    explicit XUDPProcessor (XServerProcessListener* listener);
    ~XUDPProcessor() override;

    // Takes a copy of the message, and the address it came from, when the processor is alive
    // and not busy.
    bool XprocessBuffer (XNetworkProtocol protocol, const unsigned char* data, unsigned size,
                         const juce::String& senderAddress = {});
    void run() override;

private:
    // Wakes the thread: a message handed over, the retirement or a stop.
    void xwake() { wake.Xsignal(); }
    void exitSignalSent() override { xwake(); }

    bool alive = true;
    std::atomic<bool> stop { true };
    bool busy = false;
    int idleTime = 0;
    unsigned size = 0;
    juce::MemoryBlock message;
    juce::String sender;
    juce::CriticalSection processorLock;
    XSharedListenerList<XServerProcessListener> processListeners;
    XWakeEvent wake;

    friend class XUDPServer;
    JUCE_DECLARE_NON_COPYABLE (XUDPProcessor)
};

// Receives datagrams on one UDP port on a thread of its own; each kind cuts them into
// messages of its protocol. Can also send from its own socket.
class XUDPServer : public juce::Thread, public XServerProcessListener, public XNetworkTimerListener
{
public:
    // Binds the socket (port reuse on); ok tells whether it is bound. An empty listenAddress
    // binds to every local address.
    XUDPServer (int port, bool& ok, const juce::String& listenAddress = {});
    ~XUDPServer() override;

    void run() override = 0;
    void XtimerCallback() override;
    void XincomingTCPMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                     juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XincomingUDPMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag,
                                     const juce::String& senderAddress) override;

    void XaddServerListener (XServerListener* listener);
    // Calls that start after it returns no longer reach the listener; XstopServer then waits
    // for the workers, so none is still under way.
    void XremoveServerListener (XServerListener* listener);
    void XaddMessageFilterListener (XMessageFilterListener* filter);
    void XremoveMessageFilterListener (XMessageFilterListener* filter);
    void XsetFiltering (bool shouldFilter) { filtering = shouldFilter; }
    void XstopServer();
    bool XsendMessage (juce::String& ip, int port, void* data, unsigned size);

    int XgetPort() const { return port; }
    // The port the socket is bound to (differs from XgetPort when bound to port 0).
    int XgetBoundPort() const;
    bool XisBound() const;
    int XgetProcessorCount() const;
    // True when every message read so far has been handed to the listeners.
    bool XisIdle() const;
    // Longest idle time of a worker in milliseconds (10000).
    void XsetIdleLimit (int ms) { idleLimit = ms; }

    static constexpr unsigned C_maxDatagramSize = 2048;

protected:
    // Registers with the tick (unless withTimer is false), clears stopped; false without a socket.
    bool xbeginRun (const char* kindName, bool withTimer);
    void xendRun();
    // Waits for a datagram (until one comes, the server stops or C_longestReadWaitMs passes)
    // and reads it (cut to maxBytes); 0 when none came. The sender's address text goes to
    // senderAddress when one is given.
    int xreadAttempt (void* destination, int maxBytes, juce::String* senderAddress = nullptr);
    // Wakes the receiving thread for good: the socket receives nothing more.
    void xwakeReceiver();
    static constexpr int C_longestReadWaitMs = 1000;
    bool xshouldRun() const { return ! threadShouldExit() && ! stopped; }
    // Hands the message, with the address it came from (empty when not read), to a worker.
    void xassignProcessor (XNetworkProtocol protocol, unsigned char* data, unsigned size, const juce::String& senderAddress = {});
    // Stops the workers, each after the message it is handing on.
    void xstopProcessors();
    // The reading thread and the workers stopped, before a kind's destructor lets go of what
    // they use (every kind's destructor calls it first).
    void xshutdown();
    // Asks the filters (last registered first) when filtering is on; true when the frame is to be dropped.
    bool xfilterDrops (XNetworkProtocol protocol, void* data, unsigned size);

    int port = 0;
    std::unique_ptr<juce::DatagramSocket> socket;
    std::atomic<bool> stopped { true };
    std::atomic<bool> filtering { false };
    // Changed and walked under the lock: a filter removed is never asked afterwards.
    juce::Array<XMessageFilterListener*> filters;
    juce::CriticalSection filterLock;
    juce::CriticalSection serverLock;
    juce::CriticalSection sendLock;
    std::vector<std::unique_ptr<XUDPProcessor>> processors;
    XSharedListenerList<XServerListener> listeners;
    std::atomic<int> idleLimit { 10000 };

    JUCE_DECLARE_NON_COPYABLE (XUDPServer)
};

// Older-family frames, one per datagram, each with the address it came from; asks the filters
// when filtering is on.
class XUDPKalimbreServer : public XUDPServer
{
public:
    using XUDPServer::XUDPServer;
    ~XUDPKalimbreServer() override { xshutdown(); }
    void run() override;
};

// Newer-family messages ESC ... CR; several per datagram.
class XUDPOrvaneServer : public XUDPServer
{
public:
    using XUDPServer::XUDPServer;
    ~XUDPOrvaneServer() override { xshutdown(); }
    void run() override;
};

// Controller data: every datagram of up to 1024 bytes is one message.
class XUDPControllerServer : public XUDPServer
{
public:
    using XUDPServer::XUDPServer;
    ~XUDPControllerServer() override { xshutdown(); }
    void run() override;
};
