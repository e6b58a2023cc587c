#pragma once
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "foundation/XSystemSetting.h"
#include "network/XServerListener.h"
#include "network/XTCPProcessor.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XMessageFraming.h"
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
