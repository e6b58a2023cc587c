#pragma once
#include "live/XDantePhysicalDevice.h"
#include "live/XDanteDeviceProxy.h"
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
    // connections from what the test set (empty texts beyond them).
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

        juce::StringArray transmitNames, transmitLabels, receiveNames, connections;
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
