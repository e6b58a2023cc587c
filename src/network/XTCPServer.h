#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XServerListener.h"
#include "foundation/XSharedListenerList.h"
#include "network/XNetworkTimerListener.h"
#include "network/XTCPProcessor.h"
#include <atomic>
#include <memory>
#include <vector>

// Listens on one TCP port and gives every accepted connection a reader thread of the kind
// its protocol selects. Connections idle for longer than the idle limit are retired on the tick;
// ended ones at the tick or at the next accepted connection, whichever comes first.
class XTCPServer : public juce::Thread, public XServerProcessListener, public XNetworkTimerListener
{
public:
    // Creates the listening socket (three attempts, 1 s apart); ok tells whether it listens.
    // An empty listenAddress listens on every local address.
    XTCPServer (int port, XNetworkProtocol protocol, bool& ok, const juce::String& listenAddress = {});
    ~XTCPServer() override;

    void run() override;
    void XtimerCallback() override;
    void XincomingTCPMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                     juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XincomingUDPMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag,
                                     const juce::String& senderAddress) override;

    void XaddServerListener (XServerListener* listener);
    // Calls that start after it returns no longer reach the listener; XstopServer then waits
    // for the readers, so none is still under way.
    void XremoveServerListener (XServerListener* listener);
    void XstopServer();
    // Each connection's message is written whole, with waits of at most C_sendWaitMs while its
    // socket's buffer is full; a connection whose peer does not take it is dropped (logged).
    // The sends run without the server's lock: the tick, a stop and other sends go on meanwhile.
    void XsendMessageToAllConnections (void* data, unsigned size);
    void XsendMessageToConnection (int connectionID, void* data, unsigned size);

    int XgetPort() const { return port; }
    int XgetConnectionCount() const;
    // Longest idle time of a connection in milliseconds (10000); 0 retires no connection for
    // being idle. Ended connections are removed at the tick or the next accept either way.
    void XsetIdleLimit (int ms) { idleLimit = ms; }
    int XgetIdleLimit() const { return idleLimit; }
    // Pause after a failed listen attempt (1000 ms).
    static int C_listenRetryPauseMs;
    // Longest wait for room in a connection's send buffer (3000 ms).
    static int C_sendWaitMs;
    // Pauses after an accept that failed while the port stays open (no descriptor left, ...):
    // the first pause, each further one twice as long up to the longest (20 ms, 1000 ms); an
    // accepted connection ends them. A stop ends a pause at once.
    static int C_acceptRetryFirstPauseMs;
    static int C_acceptRetryLongestPauseMs;
    // Accepts that have failed with the port open since the thread started.
    int XgetFailedAccepts() const { return failedAccepts; }

private:
    std::unique_ptr<XTCPProcessor> xcreateProcessor (std::unique_ptr<juce::StreamingSocket> socket);
    // Writes to one connection held for the send (XTCPProcessor::xholdForSend).
    void xsendOnConnection (XTCPProcessor& processor, const void* data, unsigned size);
    bool xowns (const XTCPProcessor* processor) const;
    // Takes the processor out of the list, tells the listeners and hands it to the clean-up
    // thread; nothing when it is no longer listed. Under the lock.
    void xretire (XTCPProcessor* processor);
    // Retires every connection whose end has been seen. Under the lock.
    void xretireClosed();
    // Empties the list, wakes every reader so that they end together, then stops and deletes
    // each (one that does not stop goes to the clean-up thread). Under the lock.
    void xendProcessors();

    int port = 0;
    std::unique_ptr<juce::StreamingSocket> c_socket;
    XNetworkProtocol protocol;
    std::vector<std::unique_ptr<XTCPProcessor>> processors;
    XSharedListenerList<XServerListener> listeners;
    juce::CriticalSection serverLock;
    std::atomic<bool> stopped { true };
    std::atomic<int> idleLimit { 10000 };
    std::atomic<int> failedAccepts { 0 };
    juce::String listenAddress;

    JUCE_DECLARE_NON_COPYABLE (XTCPServer)
};
