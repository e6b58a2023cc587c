#pragma once
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "foundation/XSystemSetting.h"
#include "network/XServerListener.h"
#include "network/XTCPProcessor.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XMessageFraming.h"
#include "network/XNetworkClock.h"
#include <vector>
#include <atomic>
#include <functional>

using Bytes = std::vector<juce::uint8>;

// A port that is free on this host right now (bound to 0 and released).
int XfreeTcpPort();
int XfreeUdpPort();

// Log lines go to the test's data folder; the network singletons are shut down after the test.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    static juce::String readLog();
    static int countInLog (const juce::String& text);
};

// Records what a server hands to its listener; the reply function may fill the reply.
class RecordingServerListener : public XServerListener
{
public:
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) override;

    std::vector<Bytes> messages() const;
    size_t messageCount() const;
    bool waitForMessages (size_t count, int timeoutMs) const;
    XTCPProcessor* lastCreated() const;
    int createdCount() const { return createdTotal; }
    int removedCount() const { return removed; }

    // Called for every TCP message; may set the reply. Runs on the reader thread.
    std::function<void (const Bytes&, juce::MemoryBlock&, unsigned*)> replyFunction;
    // Milliseconds each delivery takes.
    std::atomic<int> handlerDelayMs { 0 };
    // Deliveries that have started (counted before the delay).
    std::atomic<int> handlersEntered { 0 };
    // While held, each delivery waits after counting itself until the handlers are released.
    void holdHandlers();
    void releaseHandlers();

private:
    juce::CriticalSection lock;
    std::vector<Bytes> received;
    XTCPProcessor* created = nullptr;
    std::atomic<int> createdTotal { 0 };
    std::atomic<int> removed { 0 };
    std::atomic<bool> held { false };
    juce::WaitableEvent released { true };
};

// A generic protocol's framing as the transport reads it, set by the test.
class TestFraming : public XMessageFraming
{
public:
    int XgetFrameType() const override { return frameType; }
    const juce::uint8* XgetStartBytes() const override { return start.data(); }
    int XgetStartBytesSize() const override { return (int) start.size(); }
    const juce::uint8* XgetStopBytes() const override { return stop.data(); }
    int XgetStopBytesSize() const override { return (int) stop.size(); }
    bool XgetTCPKeep() const override { return false; }

    int frameType = 0;
    Bytes start, stop;
};

// A connected test peer on loopback.
std::unique_ptr<juce::StreamingSocket> XconnectPeer (int port);
bool XsendAll (juce::StreamingSocket& socket, const Bytes& bytes);
// Reads what arrives within the time (stops early once 'expected' bytes are in).
Bytes XreadFor (juce::StreamingSocket& socket, int timeoutMs, size_t expected = SIZE_MAX);
Bytes XbytesOf (const char* text);

// A loopback port whose connects wait unanswered: its listener's queue is full and it never
// accepts on its own, so the system drops further SYNs and a connect waits out its time-out.
// Making room lets the next SYN that a waiting connect's system sends again (after about a
// second) through.
class XHangingPort
{
public:
    XHangingPort();
    ~XHangingPort();
    // Connects to the port that still wait for their first answer, as the system lists them.
    int connectsWaiting() const { return connectsWaitingTo (port); }
    static int connectsWaitingTo (int port);
    // Takes the connection that fills the queue: the next SYN is answered.
    void makeRoom();
    // The next connection accepted within the time; -1 when none came. The caller closes it.
    int acceptWithin (int timeoutMs);

    int port = 0;

private:
    int listener = -1;
    std::vector<int> fillers;
};

// Whether the peer of the socket closes it within the time (its bytes before that are read
// and dropped).
bool XclosedByPeerWithin (int handle, int timeoutMs);

// The transport's clock: the system's steady time plus an offset that the test moves forward.
// Installed while it exists.
class XSteppedNetworkClock : public XNetworkClock
{
public:
    XSteppedNetworkClock() { XNetworkClock::XsetInstance (this); }
    ~XSteppedNetworkClock() override { XNetworkClock::XsetInstance (nullptr); }
    juce::int64 XnowMilliseconds() override;
    void Xadvance (int milliseconds) { offset += milliseconds; }

private:
    std::atomic<juce::int64> offset { 0 };
};
