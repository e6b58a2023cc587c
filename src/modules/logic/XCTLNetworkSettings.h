#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>

// Settings of the logic network modules: the address their servers listen on and the caps of
// the queues in which they keep received data until a pass takes it.
class XCTLNetworkSettings
{
public:
    // Listen address of the TCP and UDP server modules; empty listens on every address, as the
    // runtime's other services do. Read when a server is made.
    static juce::String XgetListenAddress();
    static void XsetListenAddress (const juce::String& address);

    // Largest number of blocks and of bytes one module keeps queued (1024 blocks, 1 MiB).
    static std::atomic<int> C_maxQueuedBlocks;
    static std::atomic<juce::int64> C_maxQueuedBytes;

private:
    static juce::CriticalSection C_lock;
    static juce::String C_listenAddress;
};
