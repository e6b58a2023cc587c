/*
 * Stores the logic network settings: the queue caps are atomics read without a lock, while the
 * listen address string is copied in and out under C_lock.
 */
#include "modules/logic/XCTLNetworkSettings.h"

std::atomic<int> XCTLNetworkSettings::C_maxQueuedBlocks { 1024 };
std::atomic<juce::int64> XCTLNetworkSettings::C_maxQueuedBytes { 1024 * 1024 };
juce::CriticalSection XCTLNetworkSettings::C_lock;
juce::String XCTLNetworkSettings::C_listenAddress;

juce::String XCTLNetworkSettings::XgetListenAddress()
{
    const juce::ScopedLock sl (C_lock);
    return C_listenAddress;
}

void XCTLNetworkSettings::XsetListenAddress (const juce::String& address)
{
    const juce::ScopedLock sl (C_lock);
    C_listenAddress = address;
}
