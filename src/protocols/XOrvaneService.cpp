/*
 * Runs the newer-family network side: three TCP servers (control, update, group), a UDP server, a
 * set of UDP clients, a periodic thread, and lists of device, DSP and control listeners. The
 * runtime's own outgoing messages are built once into immutable shared byte blocks. These are
 * swapped with atomic shared_ptr operations, so any thread can send a snapshot without locking,
 * while rebuilds are serialized by rebuildLock. Fields of the system device are read only under
 * the system device lock. XstartService records the device and builds the messages before starting
 * the servers. Stopping or suspending sends a final heartbeat first, then stops the servers, and
 * suspend also stops the clients. XresumeServie starts them again in the reverse order.
 */
#include "protocols/XOrvaneService.h"
#include "protocols/XOrvaneText.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "network/XTCPServer.h"
#include "network/XUDPServer.h"
#include "network/XUDPClient.h"

// The service's life: servers, thread and heartbeat, listener lists, and the runtime's own
// prepared messages with their broadcasts.

using namespace XOrvaneText;

XOrvaneResetProcessor::XOrvaneResetProcessor() : juce::Thread ("Orvane Device Reset Thread") {}

XOrvaneResetProcessor::~XOrvaneResetProcessor()
{
    // stopThread signals exit and notifies, which wakes run from its wait early; it then waits up
    // to 10 s for run to return.
    stopThread (10000);
}

void XOrvaneResetProcessor::run()
{
    // wait returns true when notified before delayMs runs out; a notify that comes with an exit
    // request cancels the reset.
    if (wait (delayMs) && threadShouldExit())
        return;
    // Covers an exit request made while the full delay elapsed without a notify.
    if (threadShouldExit())
        return;
    // exchange takes the service pointer and clears it in one step, so each arming runs at most
    // one reset, and clearing the pointer before the delay ends cancels it.
    if (auto* s = service.exchange (nullptr))
        s->xrunReset();
}

XOrvaneService::XOrvaneService() : juce::Thread ("Orvane Network Service") {}

void XOrvaneService::xlogError (const juce::String& text)
{
    XLogger::Xlog (XLOG_ERROR, text);
}

XOrvaneService::~XOrvaneService()
{
    // Set before stopThread so that run's loop ends on its next check even if it is between waits.
    stopRequested = true;
    stopThread (10000);
    resetThread.stopThread (10000);
    // Servers go before clients; xstopServers also tells control listeners about the update
    // connections that were dropped.
    xstopServers();
    XstopClient();
}

XOrvaneSharedBytes XOrvaneService::xload (const XOrvaneSharedBytes& slot)
{
    // Readers get a reference-counted snapshot that stays valid even if a rebuild replaces the
    // slot meanwhile.
    return std::atomic_load (&slot);
}

void XOrvaneService::xstore (XOrvaneSharedBytes& slot, XOrvaneSharedBytes bytes)
{
    std::atomic_store (&slot, std::move (bytes));
}

XOrvaneSharedBytes XOrvaneService::xbytesOf (const XOrvaneMessage& message)
{
    // Copies the built bytes, so the message can go out of scope and the block is never changed
    // afterwards.
    return std::make_shared<const juce::MemoryBlock> (message.XgetBuildBuffer(), message.XgetBuildLength());
}

void XOrvaneService::XaddDeviceServiceListener (XOrvaneDeviceServiceListener* l)
{
    // Null is ignored and a listener already in the list is not added twice; the other add methods
    // follow the same rule.
    const juce::ScopedLock sl (listenerLock);
    if (l != nullptr)
        deviceListeners.addIfNotAlreadyThere (l);
}

void XOrvaneService::XremoveDeviceServiceListener (XOrvaneDeviceServiceListener* l)
{
    const juce::ScopedLock sl (listenerLock);
    deviceListeners.removeFirstMatchingValue (l);
}

void XOrvaneService::XaddDSPServiceListener (XOrvaneDSPServiceListener* l)
{
    const juce::ScopedLock sl (listenerLock);
    if (l != nullptr)
        dspListeners.addIfNotAlreadyThere (l);
}

void XOrvaneService::XremoveDSPServiceListener (XOrvaneDSPServiceListener* l)
{
    const juce::ScopedLock sl (listenerLock);
    dspListeners.removeFirstMatchingValue (l);
    // The counter goes up on every call, even when the listener was not in the list.
    ++dspListenerRemovals;
}

void XOrvaneService::XaddControlCommandListener (XOrvaneControlCommandListener* l)
{
    const juce::ScopedLock sl (listenerLock);
    if (l != nullptr)
        controlListeners.addIfNotAlreadyThere (l);
}

void XOrvaneService::XremoveControlCommandListener (XOrvaneControlCommandListener* l)
{
    const juce::ScopedLock sl (listenerLock);
    controlListeners.removeFirstMatchingValue (l);
}

bool XOrvaneService::XstartClient()
{
    // A bare KeepAlive with no segments; the clients get their own copy of its bytes, with the
    // ports in the order control, update, group.
    XOrvaneNumericMessage keepAlive;
    keepAlive.XinitializeMessage (VelmarOrvaneCommandKeepAlive);
    const auto bytes = xbytesOf (keepAlive);
    xstore (keepAliveBytes, bytes);
    clients.XstartClients (*bytes, settings.clientTimings, { settings.controlPort, settings.updatePort, settings.groupPort });
    return true;
}

bool XOrvaneService::XstopClient()
{
    clients.XstopClients();
    return true;
}

void XOrvaneService::XreleasePreparedMessages()
{
    const juce::ScopedLock sl (rebuildLock);
    // Empties all five slots; senders already holding a snapshot still finish with it.
    for (auto* slot : { &keepAliveBytes, &statusKeepAliveBytes, &deviceInfoRequestBytes, &deviceInfoAnswerBytes, &heartbeatBytes })
        xstore (*slot, nullptr);
    // With the signature cleared and heartbeatBytes empty, the next heartbeat update always
    // rebuilds.
    lastHeartBeatSignature.clear();
    lastStatus = -1;
}

bool XOrvaneService::xstartServers (bool logAndReport, juce::Array<int>* failedPorts)
{
    bool result = true;
    // TCP servers are started only when XstartService asked for them, but the UDP server below is
    // always restarted.
    if (tcpServersWanted)
    {
        struct ServerSlot { std::unique_ptr<XTCPServer>* slot; int port; const char* name; const char* lower; };
        const ServerSlot servers[] = {
            { &controlServer, settings.controlPort, "Control", "control" },
            { &updateServer, settings.updatePort, "Update", "update" },
            { &groupServer, settings.groupPort, "group", "group" },
        };
        for (auto& server : servers)
        {
            const juce::String port (server.port);
            if (logAndReport && server.slot == &updateServer)
                xlogError ("XOrvaneService::XstartService: Starting TCP update server port " + port);
            if (logAndReport && server.slot == &groupServer)
                xlogError ("XOrvaneService::XstartService: Starting TCP group server port " + port);
            // A server already in the slot is stopped, and its thread gets up to 120 s, before it
            // is replaced.
            if (*server.slot != nullptr)
            {
                (*server.slot)->XstopServer();
                (*server.slot)->stopThread (120000);
            }
            bool ok = false;
            // The constructor reports binding through ok; the slot keeps the object even when ok
            // is false, so a later restart or xstopServers still stops it.
            server.slot->reset (new XTCPServer (server.port, XNETWORK_PROTOCOL_ORVANE, ok, settings.listenAddress));
            if (ok)
            {
                if (logAndReport)
                    xlogError (juce::String ("XOrvaneService::XstartService: Successfully start TCP ") + server.name + " Server port " + port);
                (*server.slot)->XaddServerListener (this);
                (*server.slot)->startThread();
                if (logAndReport)
                    xlogError (juce::String ("XOrvaneService::XstartService: Successfully start TCP ") + server.name + " Server Thread port " + port);
            }
            else
            {
                // Failed TCP ports are recorded only on the logging path; XresumeServie passes
                // false and no list.
                if (logAndReport)
                {
                    xlogError (juce::String ("XOrvaneService::XstartService: TCP ") + server.lower + " server start failure port " + port);
                    failedPorts->add (server.port);
                }
                result = false;
            }
        }
    }

    if (udpServer != nullptr)
    {
        udpServer->XstopServer();
        udpServer->stopThread (120000);
    }
    bool bound = false;
    udpServer.reset (new XUDPOrvaneServer (settings.udpPort, bound, settings.listenAddress));
    if (bound)
    {
        udpServer->XaddServerListener (this);
        udpServer->startThread();
    }
    else
    {
        if (failedPorts != nullptr)
            failedPorts->add (settings.udpPort);
        result = false;
    }
    return result;
}

void XOrvaneService::xstopServers()
{
    // The UDP server is told to stop first, but its thread is joined only after the TCP servers
    // are gone.
    if (udpServer != nullptr)
        udpServer->XstopServer();
    for (auto* slot : { &controlServer, &updateServer, &groupServer })
    {
        if (*slot != nullptr)
        {
            (*slot)->XstopServer();
            (*slot)->stopThread (120000);
            slot->reset();
        }
    }
    if (udpServer != nullptr)
    {
        udpServer->stopThread (120000);
        udpServer.reset();
    }

    // The stopped servers deleted their connections: the update connections they held are gone.
    juce::Array<int> gone;
    {
        // IDs are collected and their connection IDs released under connectionLock. Listeners are
        // called only after the lock is dropped, so a callback can call back into the service.
        const juce::ScopedLock sl (connectionLock);
        for (juce::HashMap<int, XTCPProcessor*>::Iterator it (updateConnections); it.next();)
        {
            gone.add (it.getKey());
            connectionIDs.XreleaseID ((juce::uint32) it.getKey());
        }
        updateConnections.clear();
    }
    for (int id : gone)
        xforEachListener (controlListeners, [id] (XOrvaneControlCommandListener* l) { l->XUpdateTCPConnectionDisconnected (id); });
}

bool XOrvaneService::XstartService (XDeviceID* device, bool startTCPServers, bool openConnections, bool heartbeat,
                                    bool deviceFilter, juce::Array<int>& failedPorts)
{
    // Cleared first, so the list holds only the ports that failed in this call.
    failedPorts.clearQuick();
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::XstartService: no system device");
        return false;
    }
    systemDevice = device;
    juce::String mac;
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        mac = XUtility::XconvertMacAddressToString (device->mac);
    }
    {
        // Clearing the signature forces the following rebuild even when the identity is the same
        // as in a previous start.
        const juce::ScopedLock sl (rebuildLock);
        ownMacText = mac;
        lastHeartBeatSignature.clear();
        lastStatus = -1;
    }
    xupdateSystemHeartBeatAndKeepAliveMessage();

    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDevInfo);
    // The device info request is built once and stored, so it can be sent later without
    // rebuilding.
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/SrcMac", xownMacText());
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    xstore (deviceInfoRequestBytes, xbytesOf (request));

    XupdateSystemDeviceInfoMessage();

    // The flags are set before the servers start, so handlers on server threads see this call's
    // choices.
    stopRequested = false;
    tcpServersWanted = startTCPServers;
    openConnectionsToHeardDevices = openConnections;
    heartbeatWanted = heartbeat;
    deviceFilterOn = deviceFilter;
    resetThread.delayMs = settings.resetDelayMs;

    const bool result = xstartServers (true, &failedPorts);
    // The heartbeat runs only when both the TCP servers and the heartbeat are wanted.
    xheartbeatSwitch (startTCPServers && heartbeat);
    return result;
}

void XOrvaneService::xheartbeatSwitch (bool on)
{
    // Switching on only sets the flag; run sends the first heartbeat after its next wait.
    if (on)
    {
        heartbeatOn = true;
        return;
    }
    // exchange lets only the caller that actually turns the flag off send the final heartbeat, so
    // repeated stops send one.
    if (heartbeatOn.exchange (false))
    {
        // One final heartbeat before going quiet.
        XsendSystemHeartBeat();
    }
}

bool XOrvaneService::XstopService()
{
    // The final heartbeat goes out while the servers and UDP client still exist; the clients are
    // left running here.
    xheartbeatSwitch (false);
    xstopServers();
    stopRequested = true;
    // Wakes run from its wait so the thread ends without waiting out a heartbeat period.
    notify();
    // The identity is its owner's, which deletes it after the stop.
    systemDevice = nullptr;
    return true;
}

bool XOrvaneService::XsuspendService()
{
    // The last heartbeat still needs the UDP client; the servers stop before the clients, so
    // that no handler starts an exchange on a client that is going.
    xheartbeatSwitch (false);
    xstopServers();
    XstopClient();
    return true;
}

bool XOrvaneService::XresumeServie()
{
    // Reuses the flags from the last XstartService; failures are neither reported nor returned.
    stopRequested = false;
    XstartClient();
    xstartServers (false, nullptr);
    xheartbeatSwitch (tcpServersWanted && heartbeatWanted);
    return true;
}

void XOrvaneService::run()
{
    stopRequested = false;
    while (! threadShouldExit() && ! stopRequested)
    {
        // Sleeps one heartbeat period, or less when notify wakes it.
        wait (settings.heartbeatPeriodMs);
        if (threadShouldExit() || stopRequested)
            break;
        try
        {
            if (heartbeatOn && systemDevice.load() != nullptr)
                XsendSystemHeartBeat();
            const juce::ScopedLock sl (serviceLock);
            // Every non-negative countdown drops by one per period and then stays at -1. For
            // example, 2 becomes 1, 0 and then -1 after three periods.
            for (juce::HashMap<juce::int64, int>::Iterator it (projectGroupCountdowns); it.next();)
                if (it.getValue() >= 0)
                    projectGroupCountdowns.set (it.getKey(), it.getValue() - 1);
        }
        catch (...)
        {
            // Any exception ends the loop, and with it the thread.
            xlogError ("XOrvaneService->run: Exception detected! Skipping...");
            break;
        }
    }
}

juce::String XOrvaneService::xownMacText() const
{
    const juce::ScopedLock sl (rebuildLock);
    return ownMacText;
}

juce::uint64 XOrvaneService::XgetSystemDeviceID() const
{
    auto* device = systemDevice.load();
    // Without a system device the ID is 0.
    if (device == nullptr)
        return 0;
    const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
    return macToDeviceID (device->mac);
}

void XOrvaneService::xupdateSystemHeartBeatAndKeepAliveMessage()
{
    auto* device = systemDevice.load();
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::xupdateSystemHeartBeatAndKeepAliveMessage: cannot create system heartbeat message");
        return;
    }
    // The identity is changed on connection threads: copy what the messages need under its lock.
    juce::uint32 status = 0;
    juce::String mac, ip, gateway, subnet, dhcp, model, name;
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        status = device->statusFlags;
        mac = XUtility::XconvertMacAddressToString (device->mac);
        ip = XUtility::XconvertIpAddressToString (device->ip);
        gateway = XUtility::XconvertIpAddressToString (device->gateway);
        subnet = XUtility::XconvertIpAddressToString (device->subnetMask);
        dhcp = device->dhcp != 0 ? "1" : "0";
        model = device->modelName;
        name = device->name;
    }
    const juce::String controlPort (settings.controlPort);

    // Any change of status, name, model or addresses rebuilds both messages.
    const juce::String signature = juce::String (status) + "|" + mac + "|" + ip + "|" + gateway + "|" + subnet + "|" + dhcp
                                   + "|" + model + "|" + name + "|" + controlPort;
    // The lock is held from the comparison through both stores, so two rebuilders cannot
    // interleave; a sender can still briefly pick a new heartbeat with the old keep-alive.
    const juce::ScopedLock sl (rebuildLock);
    if (signature == lastHeartBeatSignature && xload (heartbeatBytes) != nullptr)
        return;
    ownMacText = mac;

    XOrvaneStringMessage heartbeat;
    heartbeat.XinitializeMessage (VelmarOrvaneCommandHeartBeat);
    const auto c = VelmarOrvaneCommandHeartBeat;
    heartbeat.XaddSegment (c, "/Int/SrcMac", mac);
    heartbeat.XaddSegment (c, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    heartbeat.XaddSegment (c, "/Sys/CtrlPort", controlPort);
    heartbeat.XaddSegment (c, "/Sys/Status", juce::String (status));
    heartbeat.XaddSegment (c, "/Sys/Ip", ip);
    heartbeat.XaddSegment (c, "/Dev/Model", model);
    heartbeat.XaddSegment (c, "/Sys/Gateway", gateway);
    heartbeat.XaddSegment (c, "/Sys/Subnet", subnet);
    heartbeat.XaddSegment (c, "/Sys/Dhcp", dhcp);

    XOrvaneNumericMessage keepAlive;
    keepAlive.XinitializeMessage (VelmarOrvaneCommandKeepAlive);
    keepAlive.XaddSegment (VelmarOrvaneCommandKeepAlive, "/Sys/UpdatePort", juce::String (settings.updatePort));
    // The cast makes a status with the top bit set come out negative: 0x80000000 gives
    // "-2147483648" here, but "2147483648" in the heartbeat.
    keepAlive.XaddSegment (VelmarOrvaneCommandKeepAlive, "/Sys/Status", juce::String ((juce::int32) status));

    xstore (heartbeatBytes, xbytesOf (heartbeat));
    xstore (statusKeepAliveBytes, xbytesOf (keepAlive));
    lastHeartBeatSignature = signature;
    lastStatus = (juce::int64) status;
}

void XOrvaneService::XupdateSystemDeviceInfoMessage()
{
    auto* device = systemDevice.load();
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::XupdateSystemDeviceInfoMessage: cannot create system device info message");
        return;
    }
    // The device lock is held for the whole build, because every segment reads a device field.
    const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
    const auto c = VelmarOrvaneCommandOk;
    const juce::String mac = XUtility::XconvertMacAddressToString (device->mac);
    XOrvaneStringMessage answer;
    answer.XinitializeMessage (c);
    answer.XaddSegment (c, "/Int/SrcMac", mac);
    answer.XaddSegment (c, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    answer.XaddSegment (c, "/Sys/Ip", XUtility::XconvertIpAddressToString (device->ip));
    answer.XaddSegment (c, "/Sys/Gateway", XUtility::XconvertIpAddressToString (device->gateway));
    answer.XaddSegment (c, "/Sys/Subnet", XUtility::XconvertIpAddressToString (device->subnetMask));
    answer.XaddSegment (c, "/Sys/Dhcp", device->dhcp != 0 ? "1" : "0");
    answer.XaddSegment (c, "/Sys/Mac", mac);
    answer.XaddSegment (c, "/Dev/Model", device->modelName);
    answer.XaddSegment (c, "/Dev/Name", device->name);
    answer.XaddSegment (c, "/Sys/CtrlPort", juce::String (settings.controlPort));
    answer.XaddSegment (c, "/Sys/UpdatePort", juce::String (settings.updatePort));
    answer.XaddSegment (c, "/Sys/Version", device->XgetDeviceVersion());
    // The extra segments are added only when the system device is an XOrvaneDeviceID.
    if (auto* orvane = dynamic_cast<XOrvaneDeviceID*> (device))
    {
        answer.XaddSegment (c, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (orvane->dnsServer));
        answer.XaddSegment (c, "/Sys/TimeZone", orvane->timeZone);
        answer.XaddSegment (c, "/Sys/NTPEnable", orvane->ntp ? "1" : "0");
        // Peers log in with the runtime's password, so the answer carries it; it is never logged.
        answer.XaddSegment (c, "/Dev/Password", orvane->devicePassword);
        answer.XaddSegment (c, "/Dev/MainBoardVersion", orvane->mainVersion);
        answer.XaddSegment (c, "/Dev/CardID/Dante", juce::String (orvane->danteCardType));
        // Slots are numbered from 1 in the target but indexed from 0, so slot 1 reads
        // slotCards[0]. Empty slots (card 0) get no CardID or CardVersion segment.
        for (int slot = 1; slot <= XOrvaneDeviceID::C_numCardSlots; ++slot)
            if (orvane->slotCards[slot - 1] != 0)
                answer.XaddSegment (c, "/Dev/CardID/" + juce::String (slot), juce::String (orvane->slotCards[slot - 1]));
        answer.XaddSegment (c, "/Sys/Dante1/Mac", XUtility::XconvertMacAddressToString (orvane->dante1Mac));
        for (int slot = 1; slot <= XOrvaneDeviceID::C_numCardSlots; ++slot)
            if (orvane->slotCards[slot - 1] != 0)
                answer.XaddSegment (c, "/Dev/CardVersion/" + juce::String (slot), orvane->cardVersions[slot - 1]);
        answer.XaddSegment (c, "/Dev/SamplingRate", juce::String (orvane->samplingRate));
    }
    xstore (deviceInfoAnswerBytes, xbytesOf (answer));
}

bool XOrvaneService::XsendSystemHeartBeat()
{
    // Checked first, so a missing client fails without rebuilding the message.
    if (clients.XgetUDPClient() == nullptr)
    {
        xlogError ("XOrvaneService->XsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return false;
    }
    // Rebuilds only when the device's fields changed, then sends the stored snapshot.
    xupdateSystemHeartBeatAndKeepAliveMessage();
    auto bytes = xload (heartbeatBytes);
    if (bytes == nullptr || ! xudpSendBroadcastCommand (bytes->getData(), (unsigned) bytes->getSize()))
    {
        xlogError ("XOrvaneService->XsendSystemHeartBeat: Error writing UDP message to remote");
        return false;
    }
    return true;
}

// The second parameter is ignored.
bool XOrvaneService::xudpSendBroadcastCommand (XOrvaneMessage* message, bool)
{
    if (message == nullptr)
    {
        xlogError ("XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }
    return xudpSendBroadcastCommand (message->XgetBuildBuffer(), message->XgetBuildLength());
}

bool XOrvaneService::xudpSendBroadcastCommand (const void* data, unsigned size)
{
    const auto client = clients.XgetUDPClient();
    auto* device = systemDevice.load();
    // Falls back to C_broadcastAddress when there is no device or its broadcast text is empty.
    juce::String broadcast (C_broadcastAddress);
    if (device != nullptr)
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        broadcast = device->broadcastText;
    }
    if (broadcast.isEmpty())
        broadcast = C_broadcastAddress;
    if (data == nullptr || size == 0 || client == nullptr
        || ! client->XsendMessage (broadcast, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
    {
        xlogError ("XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }
    // When a device-specific broadcast was used, the message is sent again to the general
    // broadcast address, and both sends must succeed.
    if (broadcast != C_broadcastAddress)
    {
        juce::String all (C_broadcastAddress);
        if (! client->XsendMessage (all, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
        {
            xlogError ("XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to 255.255.255.255");
            return false;
        }
    }
    return true;
}

bool XOrvaneService::xudpSendBroadcastCommandToAllInterfaces (XOrvaneMessage* message)
{
    if (message == nullptr)
        return xudpSendBroadcastCommandToAllInterfaces (nullptr, 0);
    return xudpSendBroadcastCommandToAllInterfaces (message->XgetBuildBuffer(), message->XgetBuildLength());
}

bool XOrvaneService::xudpSendBroadcastCommandToAllInterfaces (const void* data, unsigned size)
{
    // Fails when there is no data or the size is zero, so the message overload with null ends up
    // here.
    if (data == nullptr || size == 0)
    {
        xlogError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    const auto client = clients.XgetUDPClient();
    if (client == nullptr)
    {
        xlogError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
        return false;
    }
    // Called before the singleton's address list is read; the list is copied so the loop does not
    // depend on later changes.
    XSystemSetting::XguardInitialized();
    const juce::StringArray interfaces = XSystemSetting::C_Singleton.hostIPAddressList;
    // With no known interfaces, one send goes to the generic broadcast IP.
    if (interfaces.isEmpty())
    {
        juce::String ip = XUDPClientConnection::C_broadcastIP;
        if (! client->XsendMessage (ip, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
        {
            xlogError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
            return false;
        }
        return true;
    }
    // A failed interface is logged and skipped; the call still returns true.
    for (auto& address : interfaces)
        if (! client->XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, address, settings.deviceUdpPort,
                                               const_cast<void*> (data), size))
            xlogError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :" + address);
    return true;
}

XTCPServer* XOrvaneService::XgetTCPServer (int index) const
{
    // 0 is control, 1 update and 2 group; any other index, or a server not started, gives nullptr.
    switch (index)
    {
        case 0: return controlServer.get();
        case 1: return updateServer.get();
        case 2: return groupServer.get();
        default: return nullptr;
    }
}

int XOrvaneService::XgetUpdateConnectionCount() const
{
    const juce::ScopedLock sl (connectionLock);
    return updateConnections.size();
}

std::map<juce::int64, int> XOrvaneService::XgetProjectGroupCountdowns() const
{
    // The map is copied under serviceLock, so callers can iterate without holding it while run
    // keeps decrementing the countdowns.
    std::map<juce::int64, int> copy;
    const juce::ScopedLock sl (serviceLock);
    for (juce::HashMap<juce::int64, int>::Iterator it (projectGroupCountdowns); it.next();)
        copy[it.getKey()] = it.getValue();
    return copy;
}

juce::String XOrvaneService::XgetProjectGroupAddress (juce::int64 deviceID) const
{
    const juce::ScopedLock sl (serviceLock);
    // An unknown device ID gives a default-constructed, empty string.
    return projectGroupAddresses[deviceID];
}
