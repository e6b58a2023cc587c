/*
 * Sends already built newer-family datagrams to the device UDP port from the service settings,
 * through the UDP client held by the service clients, which may be absent. Broadcasts go to the
 * system device's broadcast text, read under the system device lock. When that text differs from
 * the fixed broadcast address, they go to the fixed address as well. Other sends go out of each
 * host interface address listed in the system settings, or out of one chosen interface. The
 * message overloads forward the built buffer and length to the raw-data overloads.
 */
#include "protocols/orvane/XOrvaneDatagramSender.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "ids/XDeviceID.h"
#include "network/XUDPClient.h"

XOrvaneDatagramSender::XOrvaneDatagramSender (const XOrvaneServiceSettings& s, const XOrvaneServiceClients& c,
                                              const std::atomic<XDeviceID*>& device)
    : settings (s), clients (c), systemDevice (device)
{
}

// A null message is logged and refused here, with the same log text the raw overload uses when a
// send fails.
bool XOrvaneDatagramSender::XsendBroadcast (XOrvaneMessage* message)
{
    if (message == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }
    return XsendBroadcast (message->XgetBuildBuffer(), message->XgetBuildLength());
}

// The target is the system device's broadcast text when a system device is set and that text is
// not empty, otherwise the fixed broadcast address; the text is copied under the system device
// lock so it is not read while being changed.
bool XOrvaneDatagramSender::XsendBroadcast (const void* data, unsigned size)
{
    const auto client = clients.XgetUDPClient();
    auto* device = systemDevice.load();
    juce::String broadcast (C_broadcastAddress);
    if (device != nullptr)
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        broadcast = device->broadcastText;
    }
    if (broadcast.isEmpty())
        broadcast = C_broadcastAddress;
    // Empty data, a missing client or a failed first send returns false before the second send is
    // tried.
    if (data == nullptr || size == 0 || client == nullptr
        || ! client->XsendMessage (broadcast, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }
    // When the device's broadcast text is used, the same bytes also go to the fixed address, and
    // the result is true only if both sends succeed.
    if (broadcast != C_broadcastAddress)
    {
        juce::String all (C_broadcastAddress);
        if (! client->XsendMessage (all, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to 255.255.255.255");
            return false;
        }
    }
    return true;
}

bool XOrvaneDatagramSender::XsendToAllInterfaces (XOrvaneMessage* message)
{
    // A null message goes to the raw overload as empty data, so the logging and the false result
    // happen there.
    if (message == nullptr)
        return XsendToAllInterfaces (nullptr, 0);
    return XsendToAllInterfaces (message->XgetBuildBuffer(), message->XgetBuildLength());
}

bool XOrvaneDatagramSender::XsendToAllInterfaces (const void* data, unsigned size)
{
    if (data == nullptr || size == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    const auto client = clients.XgetUDPClient();
    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
        return false;
    }
    // The interface list is copied after the settings are guaranteed initialized, so the loop
    // below works on that copy.
    XSystemSetting::XguardInitialized();
    const juce::StringArray interfaces = XSystemSetting::C_Singleton.hostIPAddressList;
    // With no known host address, one broadcast leaves through the generic interface, and its
    // result is returned.
    if (interfaces.isEmpty())
    {
        juce::String ip = XUDPClientConnection::C_broadcastIP;
        if (! client->XsendMessage (ip, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
            return false;
        }
        return true;
    }
    // A failure on one interface is logged and the loop goes on to the next; the method then
    // returns true whatever those sends did.
    for (auto& address : interfaces)
        if (! client->XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, address, settings.deviceUdpPort,
                                               const_cast<void*> (data), size))
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :" + address);
    return true;
}

void XOrvaneDatagramSender::XsendOnInterface (const XOrvaneMessage& message, const juce::String& interfaceAddress)
{
    // An address the host does not list is replaced by the empty interface address, so the
    // broadcast still goes out through the generic interface; failures are only logged, since the
    // method returns nothing.
    XSystemSetting::XguardInitialized();
    const juce::String chosen = XSystemSetting::C_Singleton.hostIPAddressList.contains (interfaceAddress)
                                    ? interfaceAddress : XUDPClientConnection::C_emptyInterfaceIP;
    const auto client = clients.XgetUDPClient();
    if (client == nullptr
        || ! client->XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, chosen, settings.deviceUdpPort,
                                              const_cast<juce::uint8*> (message.XgetBuildBuffer()), message.XgetBuildLength()))
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :" + interfaceAddress);
}
