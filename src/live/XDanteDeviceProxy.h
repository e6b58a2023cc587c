#pragma once
#include "live/XDeviceProxy.h"

class XDanteDeviceID;

// The proxy of a Dante node: per interface its link, clock and statistics, per channel its
// names, rates and states, read through the query operations below. A Dante proxy is never
// timed out; it goes offline only when told to. The state sits under the Dante lock and the
// queries return copies.
class XDanteDeviceProxy : public XDeviceProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDanteDeviceProxy>;

    static constexpr int C_numInterfaces = 2;
    static constexpr int C_numChannels = 128;

    explicit XDanteDeviceProxy (XDeviceID* identity);
    ~XDanteDeviceProxy() override;

    bool XsetProxyOnlineStatus (bool online) override;
    std::optional<XMacAddress> XgetDeviceMacAddress() override;
    std::optional<XAddress> XgetDeviceIPAddress() override;
    bool XgetDeviceDHCPEnableFlag() override;
    int XgetNetworkViewGUIObjectID() override { return 410007; }
    juce::String XgetDeviceImageName() override { return C_defaultDanteDeviceImageName; }
    int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour) override;
    void XtimerCallback() override {}

    // ---- Interface queries (n: 0 or 1) ----
    bool XgetDanteInterfaceOnline (int n) const;
    int XgetDanteInterfaceSpeed (int n) const;
    int XgetDanteDeviceClockState (int n) const;
    juce::String XgetDanteDeviceClockStateName (int n) const;
    int XgetDanteIfstatTxUtilitization (int n) const;
    int XgetDanteIfstatRxUtilitization (int n) const;
    int XgetDanteIfstatTxErrorCount (int n) const;
    int XgetDanteIfstatRxErrorCount (int n) const;
    unsigned short XgetDanteIfstatFlags (int n) const;
    std::optional<XAddress> XgetDanteDeviceIp (int n) const;
    std::optional<XAddress> XgetDanteDeviceSubnetMask (int n) const;
    std::optional<XAddress> XgetDanteDeviceGateway (int n) const;
    std::optional<XAddress> XgetDanteDeviceDNS (int n) const;
    bool XgetDanteDeviceDHCP (int n) const;
    std::optional<XMacAddress> XgetDanteDeviceMac (int n) const;

    // ---- Channel queries ----
    juce::String XgetDanteTransmitChannelName (int n) const;
    juce::String XgetDanteTransmitChannelLabel (int n) const;
    int XgetDanteTransmitChannelSamplingRate (int n) const;
    bool XgetDanteTransmitChannelMuteState (int n) const;
    bool XgetDanteTransmitChannelEnableState (int n) const;
    juce::String XgetDanteReceiveChannelName (int n) const;
    juce::String XgetDanteReceiveConnectionName (int n) const;
    int XgetDanteReceiveChannelSamplingRate (int n) const;
    bool XgetDanteReceiveChannelMuteState (int n) const;

    // ---- Latency and clock ----
    juce::uint64 XgetDanteUnicastLatency() const { const juce::ScopedLock sl (danteLock); return clock.unicastLatency; }
    juce::uint64 XgetDanteLatencyFPP() const { const juce::ScopedLock sl (danteLock); return clock.framesPerPacket; }
    juce::uint64 XgetDanteLatencyMin() const { const juce::ScopedLock sl (danteLock); return clock.minimumLatency; }
    int XgetDanteClockServoState() const { const juce::ScopedLock sl (danteLock); return clock.servoState; }
    juce::String XgetDanteClockServoStateName() const { const juce::ScopedLock sl (danteLock); return clock.servoStateName; }
    juce::int32 XgetDanteClockDrift() const { const juce::ScopedLock sl (danteLock); return clock.drift; }
    juce::int32 XgetDanteClockMaxDrift() const { const juce::ScopedLock sl (danteLock); return clock.maxDrift; }
    juce::uint16 XgetDanteClockCapabilityFlag() const { const juce::ScopedLock sl (danteLock); return clock.capabilityFlags; }

    // Copies of the whole channel tables (128 entries each).
    juce::StringArray XgetDanteTransmitChannelNames() const;
    juce::StringArray XgetDanteTransmitChannelLabels() const;
    juce::Array<bool> XgetDanteTransmitChannelMuteStates() const;
    juce::Array<bool> XgetDanteTransmitChannelEnableStates() const;
    juce::Array<int> XgetDanteTransmitChannelSamplingRates() const;
    juce::StringArray XgetDanteReceiveChannelNames() const;
    juce::StringArray XgetDanteReceiveConnectionNames() const;
    juce::Array<bool> XgetDanteReceiveChannelMuteStates() const;
    juce::Array<int> XgetDanteReceiveChannelSamplingRates() const;

    // Channel counts of the Dante identity (0 without one).
    int XgetNumTransmitChannels() const;
    int XgetNumReceiveChannels() const;

    // Written by the physical devices: whether interface statistics are queried periodically.
    std::atomic<bool> interfaceStatisticsQuery { false };

    static const juce::String C_defaultDanteDeviceImageName;
    static const juce::Array<juce::uint64> C_emptyAvailableList;

    struct Interface
    {
        bool online = false;
        juce::uint32 speed = 0, clockState = 0;
        juce::String clockStateName;
        juce::uint32 txUtilisation = 0, rxUtilisation = 0, txErrors = 0, rxErrors = 0;
        juce::uint16 flags = 0;
    };
    struct TransmitChannel
    {
        juce::String name, label;
        juce::uint32 samplingRate = 0;
        bool enabled = false, muted = true;
    };
    struct Clock
    {
        juce::uint64 unicastLatency = 0, framesPerPacket = 0, minimumLatency = 0;
        int servoState = 0;
        juce::String servoStateName;
        juce::int32 drift = 0, maxDrift = 0;
        juce::uint16 capabilityFlags = 0;
    };
    struct ReceiveChannel
    {
        juce::String name, connection;
        juce::uint32 samplingRate = 0;
        bool muted = true;
    };

private:
    // The interface entry, or null (logged with the operation's name) for a bad number.
    const Interface* xinterface (int n, const char* operation) const;
    // Whether n is a valid channel of the direction (logged with the operation's name if not).
    bool xchannel (int n, bool transmit, const char* operation) const;
    std::optional<XAddress> xidentityAddress (int n, const char* operation, int which) const;

    mutable juce::CriticalSection danteLock;
    Interface interfaces[C_numInterfaces];
    Clock clock;
    TransmitChannel transmit[C_numChannels];
    ReceiveChannel receive[C_numChannels];

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceProxy)
};
