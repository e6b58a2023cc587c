#pragma once
#include "live/XDantePhysicalDevice.h"
#include "live/XDanteDeviceProxy.h"
#include "ids/XDanteDeviceID.h"
#include <array>

// A Dante node for tests: a Dante proxy whose identity (name, vendor, model, interfaces with
// their addresses, channel counts) the test sets, and the Dante physical device over it, whose
// channel names and labels the test sets too. The report operations hand the node's Dante
// events to the physical device as its proxy's action texts do, on the calling thread, so the
// physical device's listeners have been called when they return. Message thread only.
class XDanteNodeFixture
{
public:
    // The channel events of a node; each has a second report (flag true) but the sampling ones.
    enum ChannelEvent
    {
        TransmitName, TransmitLabel, TransmitSampling, TransmitMute, TransmitEnabled,
        ReceiveName, ReceiveSampling, ReceiveMute, ReceiveConnection
    };

    // The physical device: a Dante physical device that answers its channel names, labels and
    // connections from what the test set (empty texts beyond them), and its clock, latency,
    // interface statistics and transmit mutes likewise. The Dante requests it receives are
    // recorded as texts ("name Stage-2", "static 0 10.0.0.5 255.0.0.0 10.0.0.1", ...); with
    // answering on, the node takes each one over and reports it as a node would.
    class Device : public XDantePhysicalDevice
    {
    public:
        using XDantePhysicalDevice::XDantePhysicalDevice;
        juce::StringArray XgetDanteTransmitChannelNames() override { return transmitNames; }
        juce::StringArray XgetDanteTransmitChannelLabels() override { return transmitLabels; }
        juce::StringArray XgetDanteReceiveChannelNames() override { return receiveNames; }
        juce::StringArray XgetDanteReceiveConnectionNames() override { return connections; }
        juce::String XgetDanteTransmitChannelName (int n) override { return transmitNames[n]; }
        juce::String XgetDanteTransmitChannelLabel (int n) override { return transmitLabels[n]; }
        juce::String XgetDanteReceiveChannelName (int n) override { return receiveNames[n]; }
        juce::String XgetDanteReceiveConnectionName (int n) override { return connections[n]; }
        juce::Array<bool> XgetDanteTransmitChannelMuteStates() override { return transmitMutes; }
        bool XgetDanteTransmitChannelMuteState (int n) override { return transmitMutes[n]; }

        int XgetDanteDeviceClockState (int n) override { return xinRange (n) ? clockStates[n] : 0; }
        juce::String XgetDanteDeviceClockStateName (int n) override { return xinRange (n) ? clockStateNames[n] : juce::String(); }
        int XgetDanteDeviceClockServoState() override { return servoState; }
        juce::String XgetDanteDeviceClockServoStateName() override { return servoStateName; }
        juce::uint64 XgetDanteDeviceUnicastLatency() override { return unicastLatency; }
        juce::uint64 XgetDanteDeviceLatencyMin() override { return minimumLatency; }
        juce::uint64 XgetDanteDeviceLatencyFPP() override { return framesPerPacket; }
        int XgetDanteInterfaceTxUtil (int n) override { return xinRange (n) ? statistics[n].tx : 0; }
        int XgetDanteInterfaceRxUtil (int n) override { return xinRange (n) ? statistics[n].rx : 0; }
        int XgetDanteInterfaceTxError (int n) override { return xinRange (n) ? statistics[n].txErrors : 0; }
        int XgetDanteInterfaceRxError (int n) override { return xinRange (n) ? statistics[n].rxErrors : 0; }

        void XsendDeviceSoftReset() override { requests.add ("softReset"); }
        void XsendDeviceIdentify() override { requests.add ("identify"); }
        void XsendDeviceIfstatClearError() override;
        void XconfigDeviceClockingPerferredMaster (bool on) override;
        void XconfigDeviceSamplingRate (juce::uint64 rate) override;
        void XconfigDeviceEncodingFormat (juce::uint64 encoding) override;
        void XconfigDeviceInterfaceDynamic (int n) override;
        void XconfigDeviceInterfaceStatic (int n, int ip, int mask, int dns, int gateway) override;
        void XconfigDeviceUnicastPerformance (juce::uint64 latency, juce::uint64 fpp) override;
        void XconfigSetDeviceReceiveChannelName (unsigned int channel, const juce::String& name) override;
        void XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const juce::String& label) override;
        void XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool mute) override;
        void XconfigSetDeviceName (const juce::String& name) override;

        struct Statistics
        {
            int tx = 0, rx = 0, txErrors = 0, rxErrors = 0;
        };

        juce::StringArray transmitNames, transmitLabels, receiveNames, connections;
        juce::Array<bool> transmitMutes;
        int clockStates[2] {};
        juce::String clockStateNames[2];
        int servoState = 0;
        juce::String servoStateName;
        juce::uint64 unicastLatency = 0, minimumLatency = 0, framesPerPacket = 0;
        Statistics statistics[2];

        // Everything registered with the device: status, Dante and Dante-detail listeners.
        int numListeners() const { return statusListeners.size() + danteListeners.size() + danteDetailListeners.size(); }

        juce::StringArray requests;
        bool answers = false;
        XDanteNodeFixture* node = nullptr;

    private:
        static bool xinRange (int n) { return n >= 0 && n < 2; }
    };

    explicit XDanteNodeFixture (juce::uint64 deviceID = 0x1D00, const juce::String& name = "Stage-Box");
    ~XDanteNodeFixture();

    XDanteDeviceProxy& proxy() { return *danteProxy; }
    Device& device() { return *physical; }
    // The physical device handed over (to a manager, or to a test that deletes it); the
    // fixture's reports then go nowhere.
    Device* release() { return physical.release(); }

    // ---- identity (the proxy's copy; the events below tell the listeners) ----
    void setIdentity (const juce::String& name, const juce::String& vendor, const juce::String& model);
    void setInterfaces (int count);
    void setInterfaceAddress (int n, std::array<juce::uint8, 4> ip, std::array<juce::uint8, 6> mac, bool dhcp = false);
    // Receive (input) and transmit (output) channel counts.
    void setChannels (int receive, int transmit);
    // The interface's whole network record.
    void setInterfaceNetwork (int n, std::array<juce::uint8, 4> ip, std::array<juce::uint8, 4> mask,
                              std::array<juce::uint8, 4> gateway, bool dhcp);
    // Any other part of the identity (versions, rates, encodings, capability, clock master).
    void changeIdentity (const std::function<void (XDanteDeviceID&)>& change);
    void setOnline (bool online);

    // ---- events ----
    void reportIdentity();
    void reportChannelCounts();
    void reportDetail();
    void reportInterfaces();
    void reportChannel (ChannelEvent event, bool second, int channel);
    // Any action text as the proxy would send it.
    void report (const juce::String& text);

    // The action text of a channel event.
    static juce::String channelText (ChannelEvent event, bool second, int channel);

private:
    template <typename Fn>
    void xchangeIdentity (Fn&& fn);

    XDanteDeviceProxy::Ptr danteProxy;
    std::unique_ptr<Device> physical;
};
