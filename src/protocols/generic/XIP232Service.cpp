/*
 * Runs the discovery side of the RS232-over-IP bridge search: a thread loop sends a fixed request
 * to a configurable destination on a timer, and each answer reaching XudpMessageHandler is decoded
 * into a reference-counted XIP232DeviceID passed to every listener. Sending goes through the UDP
 * client held in clients, which XstartClient puts in place and XremoveClient drops; without one,
 * sends are logged and abandoned. The destination is guarded by lock and the timing by atomics, so
 * both can be changed while the thread runs.
 */
#include "protocols/generic/XIP232Service.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XIP232DeviceID.h"
#include "network/XUDPClient.h"

const char XIP232Service::C_discoverRequest[40] = { '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                                    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                                    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                                    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9' };

XIP232Service::XIP232Service() : juce::Thread ("IP232 Network Service") {}

XIP232Service::~XIP232Service()
{
    // Setting the flag first lets the loop end at its next pass; stopThread then waits up to 10 s
    // for it.
    stopFlag = true;
    stopThread (10000);
    // The clients are removed only after the thread has been asked to stop and waited for.
    clients.Xremove();
}

bool XIP232Service::XstartClient()
{
    // The new client is started before it is handed to clients.
    auto fresh = std::make_shared<XUDPClient>();
    fresh->XstartClient();
    clients.Xreplace (nullptr, fresh);
    return true;
}

void XIP232Service::XremoveClient()
{
    clients.Xremove();
}

void XIP232Service::XaddServiceListener (XIP232ServiceListener* listener)
{
    listeners.Xadd (listener);
}

void XIP232Service::XremoveServiceListener (XIP232ServiceListener* listener)
{
    listeners.Xremove (listener);
}

void XIP232Service::XsetDiscoveryTiming (int pass, int period)
{
    // Both values are kept at 1 ms or more: a negative pass would make wait block with no timeout,
    // and a zero pass would never advance the counter, spinning the loop.
    passMs = juce::jmax (1, pass);
    periodMs = juce::jmax (1, period);
}

void XIP232Service::XsetDiscoveryDestination (const juce::String& ip, int port)
{
    // This takes the same lock the senders use, so they never see a new IP paired with the old
    // port.
    const juce::ScopedLock sl (lock);
    destinationIP = ip;
    destinationPort = port;
}

//==============================================================================
void XIP232Service::xsendDiscoveryMessage()
{
    auto client = clients.XgetUDPClient();
    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XIP232Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!");
        return;
    }
    juce::String ip;
    int port = 0;
    {
        // The destination is copied out under the lock so the send itself runs without holding it.
        const juce::ScopedLock sl (lock);
        ip = destinationIP;
        port = destinationPort;
    }
    char request[sizeof (C_discoverRequest)];
    std::memcpy (request, C_discoverRequest, sizeof (request));
    // The request is sent from the client's default local port.
    if (! client->XsendMessage (ip, port, client->XgetDefaultLocalPort(), request, (unsigned) sizeof (request)))
        XLogger::Xlog (XLOG_ERROR, "XIP232Service->xsendDiscoveryMessage: Error writing UDP message to remote");
}

bool XIP232Service::XsendIP232Config (const juce::uint8* datagram, unsigned size)
{
    auto client = clients.XgetUDPClient();
    if (client == nullptr || datagram == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XIP232Service->XsendIP232Config: Error sending UDP message to remote");
        return false;
    }
    juce::String ip;
    int port = 0;
    {
        const juce::ScopedLock sl (lock);
        ip = destinationIP;
        port = destinationPort;
    }
    // The caller's bytes are copied into a buffer of exactly size bytes, and that copy is what is
    // sent.
    juce::HeapBlock<juce::uint8> bytes (size);
    std::memcpy (bytes.get(), datagram, size);
    if (! client->XsendMessage (ip, port, client->XgetDefaultLocalPort(), bytes.get(), size))
    {
        XLogger::Xlog (XLOG_ERROR, "XIP232Service->XsendIP232Config: Error writing UDP message to remote");
        return false;
    }
    return true;
}

void XIP232Service::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    stopFlag = false;
    try
    {
        while (! threadShouldExit() && ! stopFlag)
        {
            // The first request goes out one period after the start.
            if (broadcastCounter >= periodMs.load())
            {
                broadcastCounter = 0;
                xsendDiscoveryMessage();
            }
            // With the defaults, 500 ms passes add up to 10000 ms after 20 passes, so a request
            // goes out about every 10 s.
            wait (passMs.load());
            broadcastCounter += passMs.load();
        }
    }
    catch (...)
    {
        // Any exception ends the loop, and with it the thread, after being logged.
        XLogger::Xlog (XLOG_ERROR, "XIP232Service->run: Exception detected! Skipping...");
    }
}

//==============================================================================
void XIP232Service::XtcpMessageHandler (int, juce::MemoryBlock&, unsigned, juce::MemoryBlock&, unsigned*, unsigned char*)
{
    // TCP traffic is not part of this service and is only logged.
    XLogger::Xlog (XLOG_ERROR, "XIP232Service->XtcpMessageHandler: Do not expect TCP message received");
}

void XIP232Service::XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char*)
{
    // Answers shorter than C_answerSize, by either the reported size or the block's own size, are
    // dropped silently; the last field read ends at byte 34.
    if (size < C_answerSize || message.getSize() < C_answerSize)
        return;
    const auto* d = static_cast<const juce::uint8*> (message.getData());
    // Addresses travel as little-endian numbers whose most significant byte is the first octet.
    auto address = [d] (int at, juce::uint8* octets)
    {
        for (int k = 0; k < 4; ++k)
            octets[k] = d[at + 3 - k];
    };
    // A two-byte little-endian field: bytes 0x34 0x12 give 0x1234.
    auto little16 = [d] (int at) { return (juce::uint16) (d[at] | (d[at + 1] << 8)); };

    juce::ReferenceCountedObjectPtr<XIP232DeviceID> identity (new XIP232DeviceID());
    auto& id = *identity;
    id.deviceID = 0;
    // The six MAC bytes also form the 48-bit device ID, first byte most significant: 00 11 22 33
    // 44 55 gives 0x001122334455.
    for (int i = 0; i < 6; ++i)
    {
        id.deviceID = (id.deviceID << 8) | d[i];
        id.mac[i] = d[i];
    }
    id.versionByte = d[6];
    // The high nibble goes before the dot and the low nibble after it: 0x23 becomes "2.3".
    id.versionText = juce::String (d[6] >> 4) + "." + juce::String (d[6] & 0x0F);

    juce::uint8 mask[4];
    // The mask is handed to the identity before the broadcast loop below, which reads
    // id.subnetMask.
    address (31, mask);
    id.XsetDeviceSubnetMask (mask);
    // The bytes are reversed, so bytes at 7 reading 01 00 A8 C0 give 192.168.0.1.
    address (7, id.targetIP);
    id.targetIPText = XUtility::XconvertIpAddressToString (id.targetIP);
    id.targetPort = (juce::int16) little16 (11);
    address (13, id.ip);
    id.ipText = XUtility::XconvertIpAddressToString (id.ip);
    for (int k = 0; k < 4; ++k)
        id.broadcast[k] = (juce::uint8) ((id.ip[k] & id.subnetMask[k]) | (juce::uint8) ~id.subnetMask[k]);
    id.broadcastText = XUtility::XconvertIpAddressToString (id.broadcast);
    id.devicePort = (juce::int16) little16 (17);
    address (19, id.gateway);
    id.mode = d[23];
    // Three little-endian bytes: 00 C2 01 gives 115200.
    id.baudRate = (juce::uint32) d[24] | ((juce::uint32) d[25] << 8) | ((juce::uint32) d[26] << 16);
    id.serialParameter = d[27];
    id.bridgeID = little16 (28);
    id.bridgeIDType = d[30];

    // Listeners are called last-added first; the only reference this handler holds to identity is
    // dropped when it returns.
    listeners.XcallReverse ([&] (XIP232ServiceListener& l) { l.XDeviceInfoReceived (id.deviceID, identity.get(), true); });
}
