/*
 * Simulates a serial-over-IP bridge on a UDP-only generic peer. Every datagram goes through
 * xanswer, which answers the discovery request with the encoded current settings and decodes
 * 40-byte configuration datagrams, applying those that carry its MAC. The encoder and decoder
 * follow two fixed wire layouts, with addresses reversed and 16-bit values low byte first. The
 * settings, the configurations and the request count are guarded by one lock, shared by the peer's
 * thread and the test's getters.
 */
#include "support/XIP232BridgeSimulator.h"
#include "protocols/generic/XIP232Service.h"

namespace
{
    // Addresses travel last octet first.
    XIP232BridgeSimulator::Address readAddress (const juce::uint8* d)
    {
        return { d[3], d[2], d[1], d[0] };
    }

    void writeAddress (juce::uint8* d, const XIP232BridgeSimulator::Address& a)
    {
        for (int k = 0; k < 4; ++k)
            d[k] = a[(size_t) (3 - k)];
    }

    // Low byte first: 1500 (0x05DC) travels as DC 05.
    juce::uint16 readLE16 (const juce::uint8* d) { return (juce::uint16) (d[0] | (d[1] << 8)); }

    void writeLE16 (juce::uint8* d, juce::uint16 v)
    {
        d[0] = (juce::uint8) v;
        d[1] = (juce::uint8) (v >> 8);
    }
}

bool XIP232BridgeSimulator::Settings::operator== (const Settings& o) const
{
    return mac == o.mac && version == o.version && ip == o.ip && mask == o.mask && gateway == o.gateway
        && targetIP == o.targetIP && devicePort == o.devicePort && targetPort == o.targetPort && mode == o.mode
        && baudRate == o.baudRate && lineParameter == o.lineParameter && bridgeID == o.bridgeID
        && bridgeIDType == o.bridgeIDType;
}

XIP232BridgeSimulator::XIP232BridgeSimulator (const Settings& initial, const juce::String& address, int port)
    : current (initial)
{
    XGenericDevicePeer::Config config;
    config.address = address;
    // -1 disables TCP; a port of 0 would bind a free UDP port.
    config.tcpPort = -1;
    config.udpPort = port;
    peer = std::make_unique<XGenericDevicePeer> (config);
    // Every datagram reaches xanswer through the responder; nothing is answered until start.
    peer->setResponder ([this] (const XGenericDevicePeer::Received& message, Bytes& reply) { return xanswer (message, reply); });
}

XIP232BridgeSimulator::~XIP232BridgeSimulator()
{
    // Stops the peer's threads first, because the lock and state they use in xanswer are destroyed
    // before the peer member.
    peer->stop();
}

bool XIP232BridgeSimulator::start()
{
    return peer->start();
}

XIP232BridgeSimulator::Bytes XIP232BridgeSimulator::discoveryRequest()
{
    return Bytes (XIP232Service::C_discoverRequest, XIP232Service::C_discoverRequest + sizeof (XIP232Service::C_discoverRequest));
}

XIP232BridgeSimulator::Bytes XIP232BridgeSimulator::announcementOf (const Settings& s)
{
    // 35 bytes: MAC at 0 to 5, version 6, target address and port, own address and port, gateway,
    // mode 23, the 24-bit baud rate at 24 to 26 low byte first (115200 gives 00 C2 01), line
    // parameter, bridge ID, its type, and the mask at 31.
    Bytes d (35, 0);
    std::copy (s.mac.begin(), s.mac.end(), d.begin());
    d[6] = s.version;
    writeAddress (&d[7], s.targetIP);
    writeLE16 (&d[11], s.targetPort);
    writeAddress (&d[13], s.ip);
    writeLE16 (&d[17], s.devicePort);
    writeAddress (&d[19], s.gateway);
    d[23] = s.mode;
    d[24] = (juce::uint8) s.baudRate;
    d[25] = (juce::uint8) (s.baudRate >> 8);
    d[26] = (juce::uint8) (s.baudRate >> 16);
    d[27] = s.lineParameter;
    writeLE16 (&d[28], s.bridgeID);
    d[30] = s.bridgeIDType;
    writeAddress (&d[31], s.mask);
    return d;
}

bool XIP232BridgeSimulator::decode (const Bytes& d, Configuration& out)
{
    // The configuration layout differs from the announcement: bytes 6 to 11 are the code and every
    // later field sits further on. No version is carried, so it reads as 0.
    if (d.size() != 40)
        return false;
    auto& s = out.settings;
    std::copy (d.begin(), d.begin() + 6, s.mac.begin());
    out.code.assign (d.begin() + 6, d.begin() + 12);
    s.targetIP = readAddress (&d[12]);
    s.targetPort = readLE16 (&d[16]);
    s.ip = readAddress (&d[18]);
    s.devicePort = readLE16 (&d[22]);
    s.gateway = readAddress (&d[24]);
    s.mode = d[28];
    s.baudRate = (juce::uint32) d[29] | ((juce::uint32) d[30] << 8) | ((juce::uint32) d[31] << 16);
    s.lineParameter = d[32];
    s.bridgeID = readLE16 (&d[33]);
    s.bridgeIDType = d[35];
    s.mask = readAddress (&d[36]);
    s.version = 0;
    return true;
}

bool XIP232BridgeSimulator::xanswer (const XGenericDevicePeer::Received& message, Bytes& reply)
{
    const juce::ScopedLock sl (lock);
    // Checked before decode, so a discovery request is never taken for a configuration even when
    // it has 40 bytes.
    if (message.bytes == discoveryRequest())
    {
        ++requests;
        reply = announcementOf (current);
        return true;
    }
    Configuration configuration;
    if (! decode (message.bytes, configuration))
        return false;
    received.push_back (configuration);
    // Every configuration is kept. Only one carrying this MAC changes the settings, and it keeps
    // the bridge's version, so the next announcement reports everything else it set.
    if (configuration.settings.mac == current.mac)
    {
        const auto version = current.version;
        current = configuration.settings;
        current.version = version;
    }
    // Configurations get no reply.
    return false;
}

XIP232BridgeSimulator::Settings XIP232BridgeSimulator::settings() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

std::vector<XIP232BridgeSimulator::Configuration> XIP232BridgeSimulator::configurations() const
{
    const juce::ScopedLock sl (lock);
    return received;
}

size_t XIP232BridgeSimulator::discoveryRequests() const
{
    const juce::ScopedLock sl (lock);
    return requests;
}

bool XIP232BridgeSimulator::waitForConfigurations (size_t count, int timeoutMs) const
{
    // Waits on the simulator's own counts, not on the peer's records.
    return peer->waitFor ([this, count] (const XGenericDevicePeer&) { return configurations().size() >= count; }, timeoutMs);
}

bool XIP232BridgeSimulator::waitForDiscoveryRequests (size_t count, int timeoutMs) const
{
    return peer->waitFor ([this, count] (const XGenericDevicePeer&) { return discoveryRequests() >= count; }, timeoutMs);
}
