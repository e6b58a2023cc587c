/*
 * Builds a Dante identity, wraps it in a proxy with a fixed object id, and puts a test physical
 * device over that proxy that points back at the fixture. Identity edits go through the proxy's
 * XwithDeviceID and change only its copy. The report calls then hand a proxy action text straight
 * to the device's actionListenerCallback, so listeners see the change on the calling thread. The
 * device's request handlers record each request as text and, with answers on, apply it through the
 * fixture and report it the same way.
 */
#include "support/XDanteNodeFixture.h"
#include "ids/XDanteDeviceID.h"
#include <cstring>

namespace
{
    // Action text indexes of the proxy: identity, interfaces, detail, channel counts.
    constexpr int C_identityText = 14;
    constexpr int C_interfaceText = 16;
    constexpr int C_detailText = 18;
    constexpr int C_channelCountText = 19;
    // Object id given to the proxy; it is set before XobjectInitialize runs.
    constexpr int C_danteProxyObjectID = 300006;

    // Per channel event: the text of the first report and of the second (-1: none).
    struct EventTexts
    {
        int first, second;
    };
    // Indexed by the ChannelEvent value, so its rows must stay in the enum's order; a -1 second
    // text makes channelText fall back to the first.
    const EventTexts C_eventTexts[] = {
        { 20, 29 },   // transmit name
        { 21, 30 },   // transmit label
        { 22, -1 },   // transmit sampling
        { 23, 31 },   // transmit mute
        { 24, 32 },   // transmit enabled
        { 25, 33 },   // receive name
        { 26, -1 },   // receive sampling
        { 27, 34 },   // receive mute
        { 28, 35 },   // receive connection
    };
}

XDanteNodeFixture::XDanteNodeFixture (juce::uint64 deviceID, const juce::String& name)
{
    // The identity is filled in before the proxy is created over it.
    auto* identity = new XDanteDeviceID();
    identity->deviceID = deviceID;
    identity->name = name;
    danteProxy = new XDanteDeviceProxy (identity);
    danteProxy->objectID = C_danteProxyObjectID;
    danteProxy->XobjectInitialize();
    // Initialized only after the proxy is fully set up, since the device is built over it.
    physical = std::make_unique<Device> (danteProxy.get());
    physical->XobjectInitialize();
    // The back pointer the answering request handlers call through; set last, after
    // initialization.
    physical->node = this;
}

XDanteNodeFixture::~XDanteNodeFixture()
{
    // As a proxy manager letting go: an online proxy holds itself while on the network tick.
    if (danteProxy != nullptr)
        danteProxy->XdetachFromTimer();
    // The device goes first, while the proxy it was built over is still referenced here.
    physical = nullptr;
    danteProxy = nullptr;
}

template <typename Fn>
void XDanteNodeFixture::xchangeIdentity (Fn&& fn)
{
    danteProxy->XwithDeviceID ([&] (XDeviceID* identity)
    {
        // A non-Dante identity is left untouched, and the callback still returns true.
        if (auto* dante = dynamic_cast<XDanteDeviceID*> (identity))
            fn (*dante);
        return true;
    });
}

// Only the proxy's copy changes; listeners hear of it only after a report such as reportIdentity.
void XDanteNodeFixture::setIdentity (const juce::String& name, const juce::String& vendor, const juce::String& model)
{
    xchangeIdentity ([&] (XDanteDeviceID& d)
    {
        d.name = name;
        d.danteVendor = vendor;
        d.danteModelName = model;
    });
}

void XDanteNodeFixture::setInterfaces (int count)
{
    xchangeIdentity ([&] (XDanteDeviceID& d) { d.numInterfaces = count; });
}

void XDanteNodeFixture::setInterfaceAddress (int n, std::array<juce::uint8, 4> ip, std::array<juce::uint8, 6> mac, bool dhcp)
{
    // An out-of-range interface index is ignored silently, before the identity is touched.
    if (n < 0 || n >= XDanteDeviceID::C_numInterfaces)
        return;
    xchangeIdentity ([&] (XDanteDeviceID& d)
    {
        // Copies exactly 4 IP bytes and 6 MAC bytes into the interface record; the mask and
        // gateway stay as they were.
        std::memcpy (d.interfaces[n].ip, ip.data(), ip.size());
        std::memcpy (d.interfaces[n].mac, mac.data(), mac.size());
        d.interfaces[n].dhcp = dhcp;
    });
}

void XDanteNodeFixture::setChannels (int receive, int transmit)
{
    xchangeIdentity ([&] (XDanteDeviceID& d)
    {
        d.numReceiveChannels = receive;
        d.numTransmitChannels = transmit;
    });
}

void XDanteNodeFixture::setOnline (bool online)
{
    danteProxy->XsetProxyOnlineStatus (online);
}

void XDanteNodeFixture::report (const juce::String& text)
{
    // After release() the pointer is null, so reports are dropped.
    if (physical != nullptr)
        physical->actionListenerCallback (text);
}

// Each report sends the proxy's action text at its fixed index, with no channel suffix.
void XDanteNodeFixture::reportIdentity() { report (XBaseProxy::C_actionText[C_identityText]); }
void XDanteNodeFixture::reportChannelCounts() { report (XBaseProxy::C_actionText[C_channelCountText]); }
void XDanteNodeFixture::reportDetail() { report (XBaseProxy::C_actionText[C_detailText]); }
void XDanteNodeFixture::reportInterfaces() { report (XBaseProxy::C_actionText[C_interfaceText]); }

juce::String XDanteNodeFixture::channelText (ChannelEvent event, bool second, int channel)
{
    const auto& texts = C_eventTexts[(int) event];
    // For example, (ReceiveSampling, true, 3) has no second text and gives text 26 plus "@3",
    // while (TransmitMute, true, 3) gives text 31 plus "@3".
    const int index = second && texts.second >= 0 ? texts.second : texts.first;
    return XBaseProxy::C_actionText[index] + "@" + juce::String (channel);
}

void XDanteNodeFixture::reportChannel (ChannelEvent event, bool second, int channel)
{
    report (channelText (event, second, channel));
}

void XDanteNodeFixture::changeIdentity (const std::function<void (XDanteDeviceID&)>& change)
{
    xchangeIdentity ([&] (XDanteDeviceID& d) { change (d); });
}

void XDanteNodeFixture::setInterfaceNetwork (int n, std::array<juce::uint8, 4> ip, std::array<juce::uint8, 4> mask,
                                             std::array<juce::uint8, 4> gateway, bool dhcp)
{
    if (n < 0 || n >= XDanteDeviceID::C_numInterfaces)
        return;
    xchangeIdentity ([&] (XDanteDeviceID& d)
    {
        std::memcpy (d.interfaces[n].ip, ip.data(), ip.size());
        std::memcpy (d.interfaces[n].subnetMask, mask.data(), mask.size());
        std::memcpy (d.interfaces[n].gateway, gateway.data(), gateway.size());
        d.interfaces[n].dhcp = dhcp;
    });
}

// ---- the node's side of the requests ----

namespace
{
    std::array<juce::uint8, 4> xbytes (int value)
    {
        // Splits most significant byte first, so 0x0A000005 becomes {10, 0, 0, 5}; the unsigned
        // cast makes -1 become {255, 255, 255, 255}.
        const auto v = (juce::uint32) value;
        return { (juce::uint8) (v >> 24), (juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v };
    }

    juce::String xdotted (const std::array<juce::uint8, 4>& a)
    {
        return juce::String (a[0]) + "." + juce::String (a[1]) + "." + juce::String (a[2]) + "." + juce::String (a[3]);
    }
}

void XDanteNodeFixture::Device::XsendDeviceIfstatClearError()
{
    // The request is recorded even when answering is off.
    requests.add ("clearErrors");
    if (answers)
    {
        // Zeroes the error counters of both interfaces; the utilisation figures stay.
        for (auto& s : statistics)
            s.txErrors = s.rxErrors = 0;
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigDeviceClockingPerferredMaster (bool on)
{
    requests.add ("preferredMaster " + juce::String (on ? 1 : 0));
    if (answers)
    {
        // The flag lands in the proxy's identity, not in the device's own fields, so only
        // reportDetail makes it visible.
        node->changeIdentity ([on] (XDanteDeviceID& d) { d.preferredMaster = on; });
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigDeviceSamplingRate (juce::uint64 rate)
{
    requests.add ("rate " + juce::String (rate));
    if (answers)
    {
        node->changeIdentity ([rate] (XDanteDeviceID& d) { d.samplingRate = rate; });
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigDeviceEncodingFormat (juce::uint64 encoding)
{
    requests.add ("encoding " + juce::String (encoding));
    if (answers)
    {
        node->changeIdentity ([encoding] (XDanteDeviceID& d) { d.encoding = encoding; });
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigDeviceInterfaceDynamic (int n)
{
    // The request is recorded for any n; only the answer is limited to interfaces 0 and 1.
    requests.add ("dynamic " + juce::String (n));
    if (answers && xinRange (n))
    {
        node->changeIdentity ([n] (XDanteDeviceID& d) { d.interfaces[n].dhcp = true; });
        node->reportInterfaces();
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigDeviceInterfaceStatic (int n, int ip, int mask, int dns, int gateway)
{
    requests.add ("static " + juce::String (n) + " " + xdotted (xbytes (ip)) + " " + xdotted (xbytes (mask)) + " "
                  + xdotted (xbytes (gateway)) + (dns != 0 ? " dns " + xdotted (xbytes (dns)) : juce::String()));
    if (answers && xinRange (n))
    {
        // The dns value is not stored anywhere, and dhcp becomes false.
        node->setInterfaceNetwork (n, xbytes (ip), xbytes (mask), xbytes (gateway), false);
        node->reportInterfaces();
        // Interfaces are reported before detail, the same order as the dynamic case.
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigDeviceUnicastPerformance (juce::uint64 latency, juce::uint64 fpp)
{
    requests.add ("latency " + juce::String (latency) + " " + juce::String (fpp));
    if (answers)
    {
        // Only the latency is kept; framesPerPacket keeps whatever the test set.
        unicastLatency = latency;
        node->reportDetail();
    }
}

void XDanteNodeFixture::Device::XconfigSetDeviceReceiveChannelName (unsigned int channel, const juce::String& channelName)
{
    requests.add ("receiveName " + juce::String (channel) + " " + channelName);
    // A channel beyond the names the test set is recorded but not answered, and no event follows.
    if (answers && (int) channel < receiveNames.size())
    {
        receiveNames.set ((int) channel, channelName);
        node->reportChannel (ReceiveName, false, (int) channel);
    }
}

void XDanteNodeFixture::Device::XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const juce::String& label)
{
    requests.add ("transmitLabel " + juce::String (channel) + " " + label);
    if (answers && (int) channel < transmitLabels.size())
    {
        transmitLabels.set ((int) channel, label);
        node->reportChannel (TransmitLabel, false, (int) channel);
    }
}

void XDanteNodeFixture::Device::XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool mute)
{
    requests.add ("transmitMute " + juce::String (channel) + " " + juce::String (mute ? 1 : 0));
    if (answers && (int) channel < transmitMutes.size())
    {
        transmitMutes.set ((int) channel, mute);
        node->reportChannel (TransmitMute, false, (int) channel);
    }
}

void XDanteNodeFixture::Device::XconfigSetDeviceName (const juce::String& deviceName)
{
    requests.add ("name " + deviceName);
    if (answers)
    {
        // The name changes in the proxy's identity, so it is an identity report, not a detail one.
        node->changeIdentity ([&deviceName] (XDanteDeviceID& d) { d.name = deviceName; });
        node->reportIdentity();
    }
}
