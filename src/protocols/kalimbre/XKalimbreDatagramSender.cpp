/*
 * Sends older-family command frames as datagrams through the UDP client, which is looked up from
 * the service clients on every send. XprepareDatagram does the shared work: it picks the
 * destination, addresses the frame with transport value 2, refreshes the length and CRC, and
 * returns the byte count. The three send methods differ only in where the datagram leaves: the
 * default local port, each host interface in turn, or one chosen interface. Host interface lists
 * are read from the shared system setting under its device lock.
 */
#include "protocols/kalimbre/XKalimbreDatagramSender.h"
#include "protocols/kalimbre/XKalimbreMessage.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "ids/XDeviceID.h"
#include "network/XUDPClient.h"

XKalimbreDatagramSender::XKalimbreDatagramSender (const XKalimbreServiceSettings& s, const XServiceClients<XTCPClient>& c)
    : settings (s), clients (c)
{
}

unsigned XKalimbreDatagramSender::XprepareDatagram (XDeviceID* device, XKalimbreMessage* message, const juce::String& broadcastAddress,
                                                    juce::String& destination)
{
    // A null message gives 0 and leaves destination unchanged; each sender treats 0 as nothing to
    // send.
    if (message == nullptr)
        return 0;
    destination = device != nullptr ? device->ipText : broadcastAddress;
    // With no device the frame gets a null MAC, so broadcast frames carry no device address.
    message->XaddressFrame (device != nullptr ? device->mac : nullptr, 2);
    message->XupdateMessageLengthAndCRC();
    // The frame length is clamped to the buffer. For example, a frame length of 300 in a 256-byte
    // buffer sends 256 bytes.
    return (unsigned) juce::jmin (message->XgetFrameLength(), (juce::uint64) message->XgetBufferLength());
}

bool XKalimbreDatagramSender::XsendCommand (XDeviceID* device, XKalimbreMessage* message)
{
    juce::String destination;
    // This path broadcasts to the literal limited broadcast address, while the two other senders
    // use the broadcast constant of XUDPClientConnection.
    const unsigned size = XprepareDatagram (device, message, "255.255.255.255", destination);
    auto client = clients.XgetUDPClient();
    if (client != nullptr && size > 0
        && client->XsendMessage (destination, settings.deviceUdpPort, client->XgetDefaultLocalPort(), message->XgetBuffer(), size))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xudpSendCommand: Error writing UDP message to remote");
    return false;
}

bool XKalimbreDatagramSender::XsendCommandToAllInterfaces (XDeviceID* device, XKalimbreMessage* message)
{
    XSystemSetting::XguardInitialized();
    juce::String destination;
    const unsigned size = XprepareDatagram (device, message, XUDPClientConnection::C_broadcastIP, destination);
    if (size == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    auto client = clients.XgetUDPClient();
    juce::StringArray interfaces;
    {
        // The list is copied under the lock, so the sends below run without holding the system
        // device lock.
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        interfaces = XSystemSetting::C_Singleton.hostIPAddressList;
    }
    // Only when the host lists no interfaces does a single send from the default local port decide
    // the result; its failure is the only way this method fails after preparing.
    if (interfaces.isEmpty())
    {
        if (client == nullptr
            || ! client->XsendMessage (destination, settings.deviceUdpPort, client->XgetDefaultLocalPort(), message->XgetBuffer(), size))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to generic interface");
            return false;
        }
        return true;
    }
    // A failure on any interface, including a missing client, is only logged, and the method still
    // returns true.
    for (auto& address : interfaces)
        if (client == nullptr || ! client->XsendMessageToInterface (destination, address, settings.deviceUdpPort, message->XgetBuffer(), size))
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to interface :" + address);
    return true;
}

bool XKalimbreDatagramSender::XsendCommandOnInterface (XDeviceID* device, XKalimbreMessage* message, const juce::String& interfaceAddress)
{
    auto client = clients.XgetUDPClient();
    juce::String destination;
    const unsigned size = XprepareDatagram (device, message, XUDPClientConnection::C_broadcastIP, destination);

    XSystemSetting::XguardInitialized();
    bool known = false;
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        known = XSystemSetting::C_Singleton.hostIPAddressList.contains (interfaceAddress);
    }
    // An address the host does not list is replaced by the empty-interface value, so the datagram
    // still goes out on the generic interface instead of failing.
    const juce::String from = known ? interfaceAddress : XUDPClientConnection::C_emptyInterfaceIP;
    if (client != nullptr && size > 0
        && client->XsendMessageToInterface (destination, from, settings.deviceUdpPort, message->XgetBuffer(), size))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
                                   + interfaceAddress);
    return false;
}
