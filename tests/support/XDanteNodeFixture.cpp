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
    constexpr int C_danteProxyObjectID = 300006;

    // Per channel event: the text of the first report and of the second (-1: none).
    struct EventTexts
    {
        int first, second;
    };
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
    auto* identity = new XDanteDeviceID();
    identity->deviceID = deviceID;
    identity->name = name;
    danteProxy = new XDanteDeviceProxy (identity);
    danteProxy->objectID = C_danteProxyObjectID;
    danteProxy->XobjectInitialize();
    physical = std::make_unique<Device> (danteProxy.get());
    physical->XobjectInitialize();
}

XDanteNodeFixture::~XDanteNodeFixture()
{
    // As a proxy manager letting go: an online proxy holds itself while on the network tick.
    if (danteProxy != nullptr)
        danteProxy->XdetachFromTimer();
    physical = nullptr;
    danteProxy = nullptr;
}

template <typename Fn>
void XDanteNodeFixture::xchangeIdentity (Fn&& fn)
{
    danteProxy->XwithDeviceID ([&] (XDeviceID* identity)
    {
        if (auto* dante = dynamic_cast<XDanteDeviceID*> (identity))
            fn (*dante);
        return true;
    });
}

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
    if (n < 0 || n >= XDanteDeviceID::C_numInterfaces)
        return;
    xchangeIdentity ([&] (XDanteDeviceID& d)
    {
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
    if (physical != nullptr)
        physical->actionListenerCallback (text);
}

void XDanteNodeFixture::reportIdentity() { report (XBaseProxy::C_actionText[C_identityText]); }
void XDanteNodeFixture::reportChannelCounts() { report (XBaseProxy::C_actionText[C_channelCountText]); }
void XDanteNodeFixture::reportDetail() { report (XBaseProxy::C_actionText[C_detailText]); }
void XDanteNodeFixture::reportInterfaces() { report (XBaseProxy::C_actionText[C_interfaceText]); }

juce::String XDanteNodeFixture::channelText (ChannelEvent event, bool second, int channel)
{
    const auto& texts = C_eventTexts[(int) event];
    const int index = second && texts.second >= 0 ? texts.second : texts.first;
    return XBaseProxy::C_actionText[index] + "@" + juce::String (channel);
}

void XDanteNodeFixture::reportChannel (ChannelEvent event, bool second, int channel)
{
    report (channelText (event, second, channel));
}
