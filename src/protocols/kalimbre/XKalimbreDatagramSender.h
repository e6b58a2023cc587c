#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XTCPClient.h"
#include "protocols/kalimbre/XKalimbreServiceSettings.h"
#include "protocols/shared/XServiceClients.h"

class XDeviceID;
class XKalimbreMessage;

// Sends older-family datagrams to one device, to the broadcast address, or out of every local
// interface, through the service's UDP client.
class XKalimbreDatagramSender
{
public:
    XKalimbreDatagramSender (const XKalimbreServiceSettings& settings, const XServiceClients<XTCPClient>& clients);

    bool XhasClient() const { return clients.XgetUDPClient() != nullptr; }

    // Addresses and finishes a datagram; the bytes to send (0 when there are none). Without a
    // device the destination is broadcastAddress.
    static unsigned XprepareDatagram (XDeviceID* device, XKalimbreMessage* message, const juce::String& broadcastAddress,
                                      juce::String& destination);

    bool XsendCommand (XDeviceID* device, XKalimbreMessage* message);
    bool XsendCommandToAllInterfaces (XDeviceID* device, XKalimbreMessage* message);
    // Broadcasts (or sends to the device) out of one interface, the generic one when the host
    // does not have interfaceAddress.
    bool XsendCommandOnInterface (XDeviceID* device, XKalimbreMessage* message, const juce::String& interfaceAddress);

private:
    const XKalimbreServiceSettings& settings;
    const XServiceClients<XTCPClient>& clients;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDatagramSender)
};
