#pragma once
#include "support/XGenericDevicePeer.h"
#include <array>

// An RS232-over-IP bridge for tests, on UDP (port 1500 by default, inside the test's network
// namespace). It answers each 40-byte discovery request with its 35-byte announcement and
// decodes every 40-byte configuration datagram field by field; a configuration carrying its
// MAC address becomes its new settings, so the next announcement reports them.
class XIP232BridgeSimulator
{
public:
    using Bytes = XGenericDevicePeer::Bytes;
    using Address = std::array<juce::uint8, 4>;

    struct Settings
    {
        std::array<juce::uint8, 6> mac {};
        juce::uint8 version = 0x12;        // major in the high nibble
        Address ip {}, mask {}, gateway {}, targetIP {};
        juce::uint16 devicePort = 0, targetPort = 0;
        juce::uint8 mode = 3;
        juce::uint32 baudRate = 115200;
        juce::uint8 lineParameter = 3;
        juce::uint16 bridgeID = 0;
        juce::uint8 bridgeIDType = 0;

        bool operator== (const Settings& o) const;
    };

    // A decoded configuration datagram.
    struct Configuration
    {
        Settings settings;
        std::string code;                  // bytes 6-11
    };

    explicit XIP232BridgeSimulator (const Settings& initial, const juce::String& address = "127.0.0.1", int port = 1500);
    ~XIP232BridgeSimulator();

    bool start();
    const juce::String& address() const { return peer->address(); }
    int port() const { return peer->udpPort(); }

    Settings settings() const;
    std::vector<Configuration> configurations() const;
    size_t discoveryRequests() const;
    bool waitForConfigurations (size_t count, int timeoutMs) const;
    bool waitForDiscoveryRequests (size_t count, int timeoutMs) const;

    // The 40-byte request the bridges answer.
    static Bytes discoveryRequest();
    // The announcement of a bridge's settings.
    static Bytes announcementOf (const Settings& settings);
    // Reads a configuration datagram; false unless it has 40 bytes.
    static bool decode (const Bytes& datagram, Configuration& out);

private:
    bool xanswer (const XGenericDevicePeer::Received& message, Bytes& reply);

    std::unique_ptr<XGenericDevicePeer> peer;
    mutable juce::CriticalSection lock;
    Settings current;
    std::vector<Configuration> received;
    size_t requests = 0;
};
