#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneServiceClients.h"
#include "protocols/orvane/XOrvaneServiceSettings.h"
#include <atomic>

class XDeviceID;

// Sends newer-family datagrams through the service's UDP client: to the runtime's broadcast
// address, out of every local interface, or out of one.
class XOrvaneDatagramSender
{
public:
    XOrvaneDatagramSender (const XOrvaneServiceSettings& settings, const XOrvaneServiceClients& clients,
                           const std::atomic<XDeviceID*>& systemDevice);

    static const juce::String C_broadcastAddress;

    bool XhasClient() const { return clients.XgetUDPClient() != nullptr; }

    // To the runtime's broadcast address, and to 255.255.255.255 as well when that differs.
    bool XsendBroadcast (XOrvaneMessage* message);
    bool XsendBroadcast (const void* data, unsigned size);
    bool XsendToAllInterfaces (XOrvaneMessage* message);
    bool XsendToAllInterfaces (const void* data, unsigned size);
    // A broadcast out of one interface, the generic one when the host does not have interfaceAddress.
    void XsendOnInterface (const XOrvaneMessage& message, const juce::String& interfaceAddress);

private:
    const XOrvaneServiceSettings& settings;
    const XOrvaneServiceClients& clients;
    const std::atomic<XDeviceID*>& systemDevice;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDatagramSender)
};
