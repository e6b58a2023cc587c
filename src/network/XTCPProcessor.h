#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class XTCPServer;

// The reader thread of one accepted TCP connection. Each reader kind cuts the byte stream
// into messages of its protocol and hands them, through the server, to the server's listeners.
class XTCPProcessor : public juce::Thread
{
public:
    XTCPProcessor (std::unique_ptr<juce::StreamingSocket> socket, XServerProcessListener* listener);
    ~XTCPProcessor() override;

    void run() override = 0;

    int XgetConnectionID() const { return connectionID; }
    void XsetConnectionID (int id) { connectionID = id; }
    int XgetPort() const { return port; }
    // The peer's dotted IPv4 address.
    juce::String XgetPeerAddress() const;
    juce::StreamingSocket* XgetSocket() const { return socket.get(); }
    bool XisClosed() const { return closed; }

protected:
    // Waits for bytes (until they come, the reader is woken or C_longestReadWaitMs passes) and
    // reads at most maxBytes without blocking; returns the count read (0 when none). Marks the
    // connection closed when the socket is gone or the peer has closed it.
    int xreadAttempt (void* destination, int maxBytes);
    // Closes the connection and wakes its reader at once: its socket is shut down.
    void xwakeReader();
    // True while the reader should keep reading.
    bool xshouldRun() const;
    // Hands one message to the process listeners (busy set meanwhile) and sends the reply.
    void xdeliverMessage (juce::MemoryBlock& message, unsigned size);
    // Shrinks the read and reply buffers back after a large message (ten messages later).
    void xbufferUpkeep (juce::MemoryBlock& readBuffer, int& readCountdown, int bytesHeld);
    // Drops the connection after a message larger than the cap.
    void xrefuseOversized (juce::uint64 size);
    void xsetIdleZero();
    // Ends the reader thread; every reader calls it from its destructor, so the thread never
    // runs on a partly destroyed object.
    void xstopReader();
    // Keeps the processor from being deleted while a send of the server, taken under the
    // server's lock and made outside it, uses its socket.
    void xholdForSend();
    void xreleaseAfterSend();

    virtual const char* xreaderName() const = 0;

    static constexpr int C_longestReadWaitMs = 1000;

    std::unique_ptr<juce::StreamingSocket> socket;
    int port = 0;
    std::atomic<int> connectionID { -1 };
    std::atomic<bool> closed { true };
    std::atomic<bool> busy { false };
    int idleTime = 0;
    juce::CriticalSection processorLock;
    // One send of the server at a time on the socket.
    juce::CriticalSection sendLock;
    std::mutex sendHoldMutex;
    std::condition_variable sendHoldsReleased;
    int sendHolds = 0;
    XSharedListenerList<XServerProcessListener> processListeners;

    juce::MemoryBlock replyBuffer;
    int replyCountdown = -1;

    friend class XTCPServer;
    JUCE_DECLARE_NON_COPYABLE (XTCPProcessor)
};

// Older-family frames: 0x04, 16-bit length L, ..., 0x05 at index L + 1 (extended: 32-bit L).
class XTCPKalimbreProcessor : public XTCPProcessor
{
public:
    XTCPKalimbreProcessor (std::unique_ptr<juce::StreamingSocket> socket, XServerProcessListener* listener);
    ~XTCPKalimbreProcessor() override { xstopReader(); }
    void run() override;

protected:
    const char* xreaderName() const override { return "XTCPKalimbreProcessor"; }
};

// Newer-family messages: ESC (0x1B) ... CR (0x0D).
class XTCPOrvaneProcessor : public XTCPProcessor
{
public:
    XTCPOrvaneProcessor (std::unique_ptr<juce::StreamingSocket> socket, XServerProcessListener* listener);
    ~XTCPOrvaneProcessor() override { xstopReader(); }
    void run() override;

protected:
    const char* xreaderName() const override { return "XTCPOrvaneProcessor"; }
    // Shared by the 3rd-party control reader, which starts a message at the first non-CR byte.
    void xrunTerminatedReader (bool startAtFirstNonCR);
};

// Controller data: every read is one message.
class XTCPControllerProcessor : public XTCPProcessor
{
public:
    XTCPControllerProcessor (std::unique_ptr<juce::StreamingSocket> socket, XServerProcessListener* listener);
    ~XTCPControllerProcessor() override { xstopReader(); }
    void run() override;

protected:
    const char* xreaderName() const override { return "XTCPControllerProcessor"; }
};

// Newer-family 3rd-party control text: first non-CR byte ... CR.
class XTCPOrvane3rdPartyControlProcessor : public XTCPOrvaneProcessor
{
public:
    XTCPOrvane3rdPartyControlProcessor (std::unique_ptr<juce::StreamingSocket> socket, XServerProcessListener* listener);
    ~XTCPOrvane3rdPartyControlProcessor() override { xstopReader(); }
    void run() override;

protected:
    const char* xreaderName() const override { return "XTCPOrvane3rdPartyControlProcessor"; }
};
