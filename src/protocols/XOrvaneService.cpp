#include "protocols/XOrvaneService.h"
#include "protocols/XOrvaneText.h"
#include "protocols/XOrvaneBusyReplyCheck.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "localisation/XTextTables.h"
#include "network/XTCPServer.h"
#include "network/XTCPProcessor.h"
#include "network/XUDPServer.h"
#include "network/XUDPClient.h"
#include <cstring>
#include <climits>
#include <cstdlib>

XOrvaneService XOrvaneService::C_Singleton;
const juce::String XOrvaneService::C_broadcastAddress ("255.255.255.255");

using namespace XOrvaneText;

namespace
{
    void logError (const juce::String& text) { XLogger::Xlog (XLOG_ERROR, text); }
}

//==============================================================================
XOrvaneResetProcessor::XOrvaneResetProcessor() : juce::Thread ("Orvane Device Reset Thread") {}

XOrvaneResetProcessor::~XOrvaneResetProcessor()
{
    stopThread (10000);
}

void XOrvaneResetProcessor::run()
{
    if (wait (delayMs) && threadShouldExit())
        return;
    if (threadShouldExit())
        return;
    if (auto* s = service.exchange (nullptr))
        s->xrunReset();
}

//==============================================================================
XOrvaneService::XOrvaneService() : juce::Thread ("Orvane Network Service") {}

XOrvaneService::~XOrvaneService()
{
    stopRequested = true;
    stopThread (10000);
    resetThread.stopThread (10000);
    xstopServers();
    XstopClient();
}

XOrvaneSharedBytes XOrvaneService::xload (const XOrvaneSharedBytes& slot)
{
    return std::atomic_load (&slot);
}

void XOrvaneService::xstore (XOrvaneSharedBytes& slot, XOrvaneSharedBytes bytes)
{
    std::atomic_store (&slot, std::move (bytes));
}

XOrvaneSharedBytes XOrvaneService::xbytesOf (const XOrvaneMessage& message)
{
    return std::make_shared<const juce::MemoryBlock> (message.XgetBuildBuffer(), message.XgetBuildLength());
}

template <typename ListenerType, typename Function>
void XOrvaneService::xforEachListener (const juce::Array<ListenerType*>& list, Function&& function) const
{
    // Walks a snapshot from the last registered to the first; a listener removed meanwhile
    // is skipped.
    juce::Array<ListenerType*> snapshot;
    {
        const juce::ScopedLock sl (listenerLock);
        snapshot = list;
    }
    for (int n = snapshot.size(); --n >= 0;)
    {
        {
            const juce::ScopedLock sl (listenerLock);
            if (! list.contains (snapshot.getUnchecked (n)))
                continue;
        }
        function (snapshot.getUnchecked (n));
    }
}

void XOrvaneService::XaddDeviceServiceListener (XOrvaneDeviceServiceListener* l)
{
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

//==============================================================================
bool XOrvaneService::XstartClient()
{
    XOrvaneNumericMessage keepAlive;
    keepAlive.XinitializeMessage (VelmarOrvaneCommandKeepAlive);
    xstore (keepAliveBytes, xbytesOf (keepAlive));
    auto bytes = xload (keepAliveBytes);

    auto makeClient = [&] (std::unique_ptr<XTCPOrvaneClient>& client, ClientAdapter& adapter, bool async)
    {
        if (client != nullptr)
        {
            client->XstopClient();
            client->XremoveOrvaneMessageListener (&adapter);
            client.reset();
        }
        client = std::make_unique<XTCPOrvaneClient>();
        client->XsetTimings (settings.clientTimings);
        client->XsetBusyReplyCheck (&XOrvaneBusyReplyCheck::C_instance);
        client->XaddOrvaneMessageListener (&adapter);
        client->XstartClient (const_cast<void*> (bytes->getData()), (int) bytes->getSize(), async);
    };
    makeClient (controlClient, controlAdapter, false);
    makeClient (updateClient, updateAdapter, true);

    if (udpClient != nullptr)
        udpClient->XstopClient();
    udpClient = std::make_unique<XUDPClient>();
    udpClient->XstartClient();
    return true;
}

void XOrvaneService::XreleasePreparedMessages()
{
    const juce::ScopedLock sl (rebuildLock);
    for (auto* slot : { &keepAliveBytes, &statusKeepAliveBytes, &deviceInfoRequestBytes, &deviceInfoAnswerBytes, &heartbeatBytes })
        xstore (*slot, nullptr);
    lastHeartBeatSignature.clear();
    lastStatus = -1;
}

bool XOrvaneService::XstopClient()
{
    auto stopOne = [this] (std::unique_ptr<XTCPOrvaneClient>& client, ClientAdapter& adapter)
    {
        if (client == nullptr)
            return;
        client->XstopClient();
        client->XremoveOrvaneMessageListener (&adapter);
        client.reset();
    };
    stopOne (controlClient, controlAdapter);
    stopOne (updateClient, updateAdapter);
    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
    return true;
}

bool XOrvaneService::xstartServers (bool logAndReport, juce::Array<int>* failedPorts)
{
    bool result = true;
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
                logError ("XOrvaneService::XstartService: Starting TCP update server port " + port);
            if (logAndReport && server.slot == &groupServer)
                logError ("XOrvaneService::XstartService: Starting TCP group server port " + port);
            if (*server.slot != nullptr)
            {
                (*server.slot)->XstopServer();
                (*server.slot)->stopThread (120000);
            }
            bool ok = false;
            server.slot->reset (new XTCPServer (server.port, XNETWORK_PROTOCOL_ORVANE, ok, settings.listenAddress));
            if (ok)
            {
                if (logAndReport)
                    logError (juce::String ("XOrvaneService::XstartService: Successfully start TCP ") + server.name + " Server port " + port);
                (*server.slot)->XaddServerListener (this);
                (*server.slot)->startThread();
                if (logAndReport)
                    logError (juce::String ("XOrvaneService::XstartService: Successfully start TCP ") + server.name + " Server Thread port " + port);
            }
            else
            {
                if (logAndReport)
                {
                    logError (juce::String ("XOrvaneService::XstartService: TCP ") + server.lower + " server start failure port " + port);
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
}

bool XOrvaneService::XstartService (XDeviceID* device, bool startTCPServers, bool openConnections, bool heartbeat,
                                    bool deviceFilter, juce::Array<int>& failedPorts)
{
    failedPorts.clearQuick();
    if (device == nullptr)
    {
        logError ("XOrvaneService::XstartService: no system device");
        return false;
    }
    systemDevice = device;
    juce::String mac;
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        mac = XUtility::XconvertMacAddressToString (device->mac);
    }
    {
        const juce::ScopedLock sl (rebuildLock);
        ownMacText = mac;
        lastHeartBeatSignature.clear();
        lastStatus = -1;
    }
    xupdateSystemHeartBeatAndKeepAliveMessage();

    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDevInfo);
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/SrcMac", xownMacText());
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    xstore (deviceInfoRequestBytes, xbytesOf (request));

    XupdateSystemDeviceInfoMessage();

    stopRequested = false;
    tcpServersWanted = startTCPServers;
    openConnectionsToHeardDevices = openConnections;
    heartbeatWanted = heartbeat;
    deviceFilterOn = deviceFilter;
    resetThread.delayMs = settings.resetDelayMs;

    const bool result = xstartServers (true, &failedPorts);
    xheartbeatSwitch (startTCPServers && heartbeat);
    return result;
}

void XOrvaneService::xheartbeatSwitch (bool on)
{
    if (on)
    {
        heartbeatOn = true;
        return;
    }
    if (heartbeatOn.exchange (false))
    {
        // One final heartbeat before going quiet.
        XsendSystemHeartBeat();
    }
}

bool XOrvaneService::XstopService()
{
    xheartbeatSwitch (false);
    xstopServers();
    stopRequested = true;
    notify();
    return true;
}

bool XOrvaneService::XsuspendService()
{
    xheartbeatSwitch (false);
    XstopClient();
    xstopServers();
    return true;
}

bool XOrvaneService::XresumeServie()
{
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
        wait (settings.heartbeatPeriodMs);
        if (threadShouldExit() || stopRequested)
            break;
        try
        {
            if (heartbeatOn && systemDevice.load() != nullptr)
                XsendSystemHeartBeat();
            const juce::ScopedLock sl (serviceLock);
            for (juce::HashMap<juce::int64, int>::Iterator it (projectGroupCountdowns); it.next();)
                if (it.getValue() >= 0)
                    projectGroupCountdowns.set (it.getKey(), it.getValue() - 1);
        }
        catch (...)
        {
            logError ("XOrvaneService->run: Exception detected! Skipping...");
            break;
        }
    }
}

//==============================================================================
juce::String XOrvaneService::xownMacText() const
{
    const juce::ScopedLock sl (rebuildLock);
    return ownMacText;
}

juce::uint64 XOrvaneService::XgetSystemDeviceID() const
{
    auto* device = systemDevice.load();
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
        logError ("XOrvaneService::xupdateSystemHeartBeatAndKeepAliveMessage: cannot create system heartbeat message");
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
        logError ("XOrvaneService::XupdateSystemDeviceInfoMessage: cannot create system device info message");
        return;
    }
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
    if (auto* orvane = dynamic_cast<XOrvaneDeviceID*> (device))
    {
        answer.XaddSegment (c, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (orvane->dnsServer));
        answer.XaddSegment (c, "/Sys/TimeZone", orvane->timeZone);
        answer.XaddSegment (c, "/Sys/NTPEnable", orvane->ntp ? "1" : "0");
        // Peers log in with the runtime's password, so the answer carries it; it is never logged.
        answer.XaddSegment (c, "/Dev/Password", orvane->devicePassword);
        answer.XaddSegment (c, "/Dev/MainBoardVersion", orvane->mainVersion);
        answer.XaddSegment (c, "/Dev/CardID/Dante", juce::String (orvane->danteCardType));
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
    if (udpClient == nullptr)
    {
        logError ("XOrvaneService->XsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return false;
    }
    xupdateSystemHeartBeatAndKeepAliveMessage();
    auto bytes = xload (heartbeatBytes);
    if (bytes == nullptr || ! xudpSendBroadcastCommand (bytes->getData(), (unsigned) bytes->getSize()))
    {
        logError ("XOrvaneService->XsendSystemHeartBeat: Error writing UDP message to remote");
        return false;
    }
    return true;
}

bool XOrvaneService::xudpSendBroadcastCommand (XOrvaneMessage* message, bool)
{
    if (message == nullptr)
    {
        logError ("XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }
    return xudpSendBroadcastCommand (message->XgetBuildBuffer(), message->XgetBuildLength());
}

bool XOrvaneService::xudpSendBroadcastCommand (const void* data, unsigned size)
{
    auto* client = udpClient.get();
    auto* device = systemDevice.load();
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
        logError ("XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }
    if (broadcast != C_broadcastAddress)
    {
        juce::String all (C_broadcastAddress);
        if (! client->XsendMessage (all, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
        {
            logError ("XOrvaneService::xudpSendBroadcastCommand: Error writing UDP message to 255.255.255.255");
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
    if (data == nullptr || size == 0)
    {
        logError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: empty message. Abort!");
        return false;
    }
    auto* client = udpClient.get();
    if (client == nullptr)
    {
        logError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
        return false;
    }
    XSystemSetting::XguardInitialized();
    const juce::StringArray interfaces = XSystemSetting::C_Singleton.hostIPAddressList;
    if (interfaces.isEmpty())
    {
        juce::String ip = XUDPClientConnection::C_broadcastIP;
        if (! client->XsendMessage (ip, settings.deviceUdpPort, client->XgetDefaultLocalPort(), const_cast<void*> (data), size))
        {
            logError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");
            return false;
        }
        return true;
    }
    for (auto& address : interfaces)
        if (! client->XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, address, settings.deviceUdpPort,
                                               const_cast<void*> (data), size))
            logError ("XOrvaneService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :" + address);
    return true;
}

//==============================================================================
XTCPServer* XOrvaneService::XgetTCPServer (int index) const
{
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
    std::map<juce::int64, int> copy;
    const juce::ScopedLock sl (serviceLock);
    for (juce::HashMap<juce::int64, int>::Iterator it (projectGroupCountdowns); it.next();)
        copy[it.getKey()] = it.getValue();
    return copy;
}

juce::String XOrvaneService::XgetProjectGroupAddress (juce::int64 deviceID) const
{
    const juce::ScopedLock sl (serviceLock);
    return projectGroupAddresses[deviceID];
}

void XOrvaneService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port)
{
    if (dynamic_cast<XTCPOrvaneProcessor*> (processor) == nullptr)
    {
        logError ("XOrvaneService::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }
    if (port != settings.updatePort)
    {
        logError ("******* TCP other connection type setup -> At Port:" + juce::String (port));
        return;
    }
    int id = 0;
    {
        const juce::ScopedLock sl (connectionLock);
        for (juce::HashMap<int, XTCPProcessor*>::Iterator it (updateConnections); it.next();)
            if (it.getValue() == processor)
            {
                logError ("XOrvaneService::XtcpConnectionCreatedHandler: duplicate update TCP connection detected. ignore this new one!");
                return;
            }
        id = (int) connectionIDs.XnextID (processor);
        if (id <= 0 || updateConnections.contains (id))
        {
            logError ("XOrvaneService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
            return;
        }
        processor->XsetConnectionID (id);
        updateConnections.set (id, processor);
    }
    logError ("******* TCP Update connection setup ID " + juce::String (id) + " -> Port:" + juce::String (port));
    xforEachListener (controlListeners, [id] (XOrvaneControlCommandListener* l) { l->XUpdateTCPConnectionDetected (id); });
}

void XOrvaneService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port)
{
    logError ("*** Detected TCP connection removed : Port: " + juce::String (port));
    if (dynamic_cast<XTCPOrvaneProcessor*> (processor) == nullptr)
    {
        logError ("XOrvaneService::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }
    if (port != settings.updatePort)
        return;
    const int id = processor->XgetConnectionID();
    logError ("****** TCP connection removed ID " + juce::String (id) + " -> Port:" + juce::String (port));
    {
        const juce::ScopedLock sl (connectionLock);
        if (id > 0)
            connectionIDs.XreleaseID ((juce::uint32) id);
        if (! updateConnections.contains (id))
        {
            logError ("XOrvaneService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
            return;
        }
    }
    xforEachListener (controlListeners, [id] (XOrvaneControlCommandListener* l) { l->XUpdateTCPConnectionDisconnected (id); });
    const juce::ScopedLock sl (connectionLock);
    updateConnections.remove (id);
}

void XOrvaneService::XcheckMessageFilter (XNetworkProtocol, void*, unsigned, bool*) {}

bool XOrvaneService::xcheckUDPSourceMac (const juce::uint8* text, unsigned length, juce::uint64& deviceID)
{
    if (text == nullptr)
        return false;
    const juce::String own = xownMacText();
    if ((int) length == own.getNumBytesAsUTF8() && std::memcmp (text, own.toRawUTF8(), length) == 0)
        return false;
    juce::uint8 mac[6];
    if (! XUtility::XconvertStringToMacAddress (bytesToText (text, length), mac))
        return false;
    deviceID = macToDeviceID (mac);
    return true;
}

bool XOrvaneService::xaddressesRuntime (const juce::uint8* value, unsigned length) const
{
    if (value == nullptr)
        return false;
    const juce::String own = xownMacText();
    if ((int) length == own.getNumBytesAsUTF8() && std::memcmp (value, own.toRawUTF8(), length) == 0)
        return true;
    const auto& all = XOrvaneMessage::C_systemBroadcastMacString;
    return length == 17 && std::memcmp (value, all.toRawUTF8(), 17) == 0;
}

void XOrvaneService::xcheckAndCreateUpdateTCPConnection (juce::uint64 deviceID, juce::String& ip, int updatePort)
{
    auto* client = updateClient.get();
    if (deviceID == 0 || client == nullptr)
    {
        logError ("XOrvaneService::xcheckAndCreateUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return;
    }
    if (client->XcheckTCPConnectionExists (deviceID, ip, updatePort))
        return;

    juce::Array<juce::String*> targets;
    xforEachListener (dspListeners, [&] (XOrvaneDSPServiceListener* l) { l->XObtainStartupSubscriptionList ((juce::int64) deviceID, targets); });
    if (! targets.isEmpty())
    {
        juce::Array<XOrvaneSharedBytes> messages;
        xbuildTargetMessages (VelmarOrvaneCommandSubscribe, targets, messages);
        bool ok = client->XsendStartupMessage (deviceID, ip, updatePort, false, const_cast<void*> (messages[0]->getData()),
                                               (unsigned) messages[0]->getSize());
        for (int n = 1; ok && n < messages.size(); ++n)
            ok = client->XsendMessage (deviceID, ip, updatePort, false, const_cast<void*> (messages[n]->getData()),
                                       (unsigned) messages[n]->getSize());
        if (! ok)
            logError ("XOrvaneService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message");
        return;
    }
    auto keepAlive = xload (keepAliveBytes);
    if (keepAlive == nullptr
        || ! client->XsendMessage (deviceID, ip, updatePort, false, const_cast<void*> (keepAlive->getData()), (unsigned) keepAlive->getSize()))
        logError ("XOrvaneService::xhandleDeviceInfoReplyMessage: Error connectin update TCP connection");
}

void XOrvaneService::xbuildTargetMessages (VelmarOrvaneCommandID command, const juce::Array<juce::String*>& targets,
                                           juce::Array<XOrvaneSharedBytes>& messages)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (command);
    for (auto* target : targets)
    {
        if (target == nullptr)
            continue;
        if (message.XisFull())
        {
            messages.add (xbytesOf (message));
            message.XresetMessage (command);
        }
        message.XaddSegment (command, *target, juce::String());
    }
    if (message.XgetSegmentCount() > 0 || messages.isEmpty())
        messages.add (xbytesOf (message));
}

void XOrvaneService::xrunReset()
{
    xforEachListener (controlListeners, [] (XOrvaneControlCommandListener* l) { l->XProcessDeviceReset(); });
}

//==============================================================================
// Inbound messages
void XOrvaneService::xreplyWithBytes (const XOrvaneSharedBytes& bytes, juce::MemoryBlock& reply, unsigned* replySize)
{
    if (bytes == nullptr || bytes->getSize() == 0)
    {
        *replySize = 0;
        return;
    }
    if (reply.getSize() < bytes->getSize())
        reply.setSize (bytes->getSize());
    std::memcpy (reply.getData(), bytes->getData(), bytes->getSize());
    *replySize = (unsigned) bytes->getSize();
}

void XOrvaneService::xreplyWith (const XOrvaneMessage& message, juce::MemoryBlock& reply, unsigned* replySize)
{
    const unsigned length = message.XgetBuildLength();
    if (message.XgetBuildBuffer() == nullptr || length == 0)
    {
        *replySize = 0;
        return;
    }
    if (reply.getSize() < length)
        reply.setSize (length);
    std::memcpy (reply.getData(), message.XgetBuildBuffer(), length);
    *replySize = length;
}

void XOrvaneService::xreplyError (int code, juce::MemoryBlock& reply, unsigned* replySize)
{
    XOrvaneNumericMessage error;
    error.XinitializeMessage (VelmarOrvaneCommandError);
    error.XaddSegment (VelmarOrvaneCommandError, "/Int/Error", juce::String (code));
    xreplyWith (error, reply, replySize);
}

void XOrvaneService::XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                         juce::MemoryBlock& reply, unsigned* replySize, unsigned char*)
{
    unsigned dummy = 0;
    if (replySize == nullptr)
        replySize = &dummy;
    *replySize = 0;
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    if (command == VelmarOrvaneCommandNone)
    {
        logError ("XOrvaneService->XtcpMessageHandler: Invalid command. Skipping message");
        return;
    }

    switch (command)
    {
        case VelmarOrvaneCommandKeepAlive:
            xupdateSystemHeartBeatAndKeepAliveMessage();
            xreplyWithBytes (xload (statusKeepAliveBytes), reply, replySize);
            return;

        case VelmarOrvaneCommandDevInfo:
        {
            XOrvaneStringMessage request;
            if (! request.XinterpretMessageBuffer (data, size))
            {
                logError ("XOrvaneService->XtcpMessageHandler: Error processing device info request message");
                xreplyError (0, reply, replySize);
                return;
            }
            xreplyWithBytes (xload (deviceInfoAnswerBytes), reply, replySize);
            return;
        }

        case VelmarOrvaneCommandProjectGroup:
            xhandleProjectGroup (message, size, reply, replySize);
            return;

        case VelmarOrvaneCommandGet: case VelmarOrvaneCommandGetStr: case VelmarOrvaneCommandSet: case VelmarOrvaneCommandSetStr:
        case VelmarOrvaneCommandSubscribe: case VelmarOrvaneCommandUnsubscribe: case VelmarOrvaneCommandUpdate:
        case VelmarOrvaneCommandUpdateStr: case VelmarOrvaneCommandUpload: case VelmarOrvaneCommandDownload:
        case VelmarOrvaneCommandLock: case VelmarOrvaneCommandUnlock: case VelmarOrvaneCommandRun:
        {
            auto request = XOrvaneMessage::XcreateMessageForCommand (command);
            auto answer = XOrvaneMessage::XcreateMessageForCommand (command);
            answer->XinitializeMessage (VelmarOrvaneCommandOk);
            const bool updateConnection = connectionID > 0;
            if (request->XinterpretMessageBuffer (data, size))
            {
                const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
                while (request->XinterpretNextSegment (t, tl, v, vl))
                {
                    auto* target = const_cast<juce::uint8*> (t);
                    auto* value = const_cast<juce::uint8*> (v);
                    if (tl > 5 && std::memcmp (t, "/Int/", 5) == 0)
                    {
                        if (XOrvaneMessage::XdetermineTargetID (t, tl) == XTARGET_INT_TCP_TEST)
                            answer->XsetResultCode (0);
                        continue;
                    }
                    auto* replyMessage = answer.get();
                    if (updateConnection)
                        xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
                                          { l->XProcessUpdateTCPCommandTarget (connectionID, command, target, tl, value, vl); });
                    else
                        xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
                                          { l->XProcessTCPCommandTarget (command, target, tl, value, vl, replyMessage); });
                }
            }
            if (updateConnection)
                return;
            if (answer->XgetResultCode() != 0)
            {
                logError ("XOrvaneService->XtcpMessageHandler: Error processing request message");
                xreplyError (answer->XgetResultCode(), reply, replySize);
                return;
            }
            xreplyWith (*answer, reply, replySize);
            return;
        }

        case VelmarOrvaneCommandGetFileInfo: case VelmarOrvaneCommandDeleteFile:
        case VelmarOrvaneCommandUploadFile: case VelmarOrvaneCommandDownloadFile:
            xhandleFileRequest (command, message, size, reply, replySize);
            return;

        case VelmarOrvaneCommandReset:
        {
            if (! resetStarted.exchange (true))
            {
                resetThread.delayMs = settings.resetDelayMs;
                resetThread.service = this;
                resetThread.startThread();
            }
            XOrvaneStringMessage ok;
            ok.XinitializeMessage (VelmarOrvaneCommandOk);
            xreplyWith (ok, reply, replySize);
            return;
        }

        default:
            logError ("XOrvaneService->XtcpMessageHandler: Unexpected Message Command for TCP:" + juce::String ((int) command));
            xreplyError (2, reply, replySize);
            return;
    }
}

void XOrvaneService::xhandleProjectGroup (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize)
{
    auto* data = static_cast<juce::uint8*> (message.getData());
    XOrvaneBinaryMessage request;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    VelmarSystemTargetID targetID = XOrvaneMessage::C_systemTargetCount;
    bool ok = request.XinterpretMessageBuffer (data, size) && request.XinterpretNextSegment (t, tl, v, vl);
    if (ok)
        targetID = XOrvaneMessage::XdetermineTargetID (t, tl);
    if (! ok || targetID >= XOrvaneMessage::C_systemTargetCount || v == nullptr || vl == 0)
    {
        logError ("XOrvaneService->XtcpMessageHandler: Error processing project group setup message");
        XOrvaneNumericMessage error;
        error.XinitializeMessage (VelmarOrvaneCommandError);
        xreplyWith (error, reply, replySize);
        return;
    }
    if (targetID != XTARGET_DEV_GROUP_ID)
    {
        XOrvaneNumericMessage error;
        error.XinitializeMessage (VelmarOrvaneCommandError);
        xreplyWith (error, reply, replySize);
        return;
    }
    {
        const juce::ScopedLock sl (serviceLock);
        projectGroupAddresses.clear();
        projectGroupCountdowns.clear();
    }
    xforEachListener (controlListeners, [] (XOrvaneControlCommandListener* l) { l->XClearAllGroupDeviceRequest(); });

    const juce::uint64 own = XgetSystemDeviceID();
    juce::Array<juce::uint64> collected;
    for (unsigned offset = 0; offset + 8 <= vl; offset += 8)
    {
        juce::uint64 id = 0;
        for (unsigned k = 0; k < 8; ++k)
            id = (id << 8) | v[offset + k];
        const juce::ScopedLock sl (serviceLock);
        if (id == own || projectGroupAddresses.contains ((juce::int64) id))
            continue;
        projectGroupAddresses.set ((juce::int64) id, juce::String());
        projectGroupCountdowns.set ((juce::int64) id, -1);
        collected.add (id);
    }
    if (! collected.isEmpty())
        xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
                          { l->XUpdateGroupDeviceRequest (collected.getRawDataPointer(), (unsigned) collected.size()); });
    XOrvaneBinaryMessage okReply;
    okReply.XinitializeMessage (VelmarOrvaneCommandOk);
    xreplyWith (okReply, reply, replySize);
}

bool XOrvaneService::XresolveRequestFile (const juce::uint8* name, unsigned length, juce::File& file)
{
    // Peers name files "/./" followed by a name relative to the file request folder.
    if (name == nullptr || length <= 3 || std::memcmp (name, "/./", 3) != 0)
        return false;
    XSystemSetting::XguardInitialized();
    juce::String folder = XSystemSetting::C_Singleton.fileRequestFolder;
    if (folder.isEmpty())
        folder = XSystemSetting::C_Singleton.dataFolder;
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return false;
    return XFileConfinement (juce::File (folder)).XresolveRelativeName (name + 3, length - 3, file);
}

void XOrvaneService::xhandleFileRequest (VelmarOrvaneCommandID command, juce::MemoryBlock& message, unsigned size,
                                         juce::MemoryBlock& reply, unsigned* replySize)
{
    auto* data = static_cast<juce::uint8*> (message.getData());
    auto request = XOrvaneMessage::XcreateMessageForCommand (command);
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! request->XinterpretMessageBuffer (data, size) || ! request->XinterpretNextSegment (t, tl, v, vl))
    {
        xreplyError (1, reply, replySize);
        return;
    }
    auto* target = const_cast<juce::uint8*> (t);
    auto* value = const_cast<juce::uint8*> (v);
    const bool piece = command == VelmarOrvaneCommandUploadFile || command == VelmarOrvaneCommandDownloadFile;
    unsigned nameLength = tl;
    juce::Array<unsigned> info;
    if (piece)
    {
        auto* binary = static_cast<XOrvaneBinaryMessage*> (request.get());
        if (! XOrvaneMessage::XinterpretFileTargetInfo (t, tl, nameLength, info) || binary->XwasLastValueChopped())
        {
            xreplyError (1, reply, replySize);
            return;
        }
        if (command == VelmarOrvaneCommandUploadFile && (vl != info[1] - info[0] || info[2] > C_maxRequestFileSize))
        {
            logError ("XOrvaneService->XtcpMessageHandler: File piece length does not match its range. Refused");
            xreplyError (1, reply, replySize);
            return;
        }
    }
    juce::File file;
    if (! XresolveRequestFile (t, nameLength, file))
    {
        logError ("XOrvaneService->XtcpMessageHandler: File request outside the file request folder. Refused");
        xreplyError (1, reply, replySize);
        return;
    }

    auto answer = XOrvaneMessage::XcreateMessageForCommand (command);
    answer->XinitializeMessage (VelmarOrvaneCommandOk);
    auto* replyMessage = answer.get();
    xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
    {
        switch (command)
        {
            case VelmarOrvaneCommandGetFileInfo: l->XProcessFileInfoRequest (target, tl, replyMessage); break;
            case VelmarOrvaneCommandDeleteFile:  l->XProcessFileDeleteRequest (target, tl, replyMessage); break;
            case VelmarOrvaneCommandUploadFile:  l->XProcessFileUploadRequest (target, nameLength, value, vl, info, replyMessage); break;
            default:                             l->XProcessFileDownloadRequest (target, nameLength, value, vl, info, replyMessage); break;
        }
    });
    // A request left "not done" (nobody took it, or the file could not be opened, written or
    // deleted) is an error; the other codes keep their "Ok" reply.
    if (answer->XgetResultCode() == 1)
    {
        xreplyError (1, reply, replySize);
        return;
    }
    xreplyWith (*answer, reply, replySize);
}

void XOrvaneService::XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char*)
{
    size = juce::jmin (size, (unsigned) message.getSize());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (static_cast<const juce::uint8*> (message.getData()), size);
    switch (command)
    {
        case VelmarOrvaneCommandNone:
            logError ("XOrvaneService->XudpMessageHandler: Invalid command. Skipping message");
            return;
        case VelmarOrvaneCommandHeartBeat:   xhandleHeartBeat (message, size); return;
        case VelmarOrvaneCommandRun:         xhandleUdpRun (message, size); return;
        case VelmarOrvaneCommandReset:       xhandleUdpReset (message, size); return;
        case VelmarOrvaneCommandSetEthernet: xhandleUdpEthernet (message, size); return;
        default:
            logError ("XOrvaneService->XudpMessageHandler: Unexpected Message Command for UDP:" + juce::String ((int) command));
            return;
    }
}

void XOrvaneService::xhandleHeartBeat (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        logError ("XOrvaneService->XudpMessageHandler: Error processing heartbeat message");
        return;
    }
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::uint64 deviceID = 0;
    bool sourceChecked = false, destinationSeen = false;
    while (m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
        {
            sourceChecked = true;
            if (! xcheckUDPSourceMac (v, vl, deviceID))
                return;
        }
        else if (id == XTARGET_INT_DEST_MAC)
        {
            if (! xaddressesRuntime (v, vl))
                return;
            destinationSeen = true;
            break;
        }
    }
    if (! destinationSeen)
        return;

    juce::int64 status = 0;
    juce::String ip;
    int controlPort = 0;
    bool haveStatus = false, haveIp = false, havePort = false;
    while (! (haveStatus && haveIp && havePort) && m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_SYS_STATUS:    status = bytesToNumber (v, vl); haveStatus = true; break;
            case XTARGET_SYS_IP:        ip = bytesToText (v, vl); haveIp = true; break;
            case XTARGET_SYS_CTRL_PORT: controlPort = (int) bytesToNumber (v, vl); havePort = true; break;
            default: break;
        }
    }
    if (deviceID == 0 || controlPort == 0 || ip.isEmpty())
        return;

    {
        XSystemSetting::XguardInitialized();
        const int tolerance = XSystemSetting::C_Singleton.offlineTorance;
        const juce::ScopedLock sl (serviceLock);
        if (projectGroupCountdowns.contains ((juce::int64) deviceID))
            projectGroupCountdowns.set ((juce::int64) deviceID, tolerance);
        if (projectGroupAddresses.contains ((juce::int64) deviceID) && projectGroupAddresses[(juce::int64) deviceID] != ip)
            projectGroupAddresses.set ((juce::int64) deviceID, ip);
    }
    if (deviceFilterOn)
    {
        const juce::ScopedLock sl (listenerLock);
        if (deviceFilterList.isEmpty() || ! deviceFilterList.contains (deviceID))
            return;
    }

    bool ignore = false, unknown = false, refresh = false;
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceHeartBeatReceived (deviceID, ignore, unknown, refresh); });
    if (ignore)
        return;

    juce::String gateway, subnet, model;
    bool dhcp = false;
    if (unknown || refresh)
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            switch (XOrvaneMessage::XdetermineTargetID (t, tl))
            {
                case XTARGET_SYS_GATEWAY: gateway = bytesToText (v, vl); break;
                case XTARGET_SYS_SUBNET:  subnet = bytesToText (v, vl); break;
                case XTARGET_SYS_DHCP:    dhcp = isFlagOn (v, vl); break;
                case XTARGET_DEV_MODEL:   model = bytesToText (v, vl); break;
                default: break;
            }
        }
    if (unknown)
        xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l)
                          { l->XNewDeviceHeartBeatReceived (deviceID, model, ip, gateway, subnet, dhcp); });

    const auto statusWord = (unsigned) status;
    auto* client = controlClient.get();
    if (refresh && openConnectionsToHeardDevices && client != nullptr && ! client->XcheckTCPConnectionExists (deviceID, ip, controlPort))
    {
        auto request = xload (deviceInfoRequestBytes);
        juce::MemoryBlock answer (1024);
        unsigned answerSize = 0;
        int result = -1;
        if (request != nullptr)
            result = client->XsendMessageAndGetReply (deviceID, ip, controlPort, false, const_cast<void*> (request->getData()),
                                                      (unsigned) request->getSize(), answer, answerSize);
        XOrvaneStringMessage info;
        if (result > 0 && info.XinterpretMessageBuffer (static_cast<const juce::uint8*> (answer.getData()), (unsigned) result))
        {
            xhandleDeviceInfoReplyMessage (info);
        }
        else
        {
            logError ("XOrvaneService::xhandleHeartBeatMessage: Error getting device info from device");
            xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l)
                              { l->XUpdateDeviceIPConfigAfterFailed (deviceID, ip, gateway, subnet, dhcp); });
            xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XupdateDeviceOnlineCount (deviceID, statusWord); });
            logError ("XOrvaneService->XudpMessageHandler: Error processing heartbeat message");
            return;
        }
    }
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XupdateDeviceOnlineCount (deviceID, statusWord); });
}

void XOrvaneService::xhandleUdpRun (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        logError ("XOrvaneService->XudpMessageHandler: Error processing UDP Run message");
        return;
    }
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::uint64 deviceID = 0;
    juce::String senderMac;
    bool sourceChecked = false, senderAccepted = false, test = false, testResponse = false;
    while (m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
        {
            sourceChecked = true;
            if (! xcheckUDPSourceMac (v, vl, deviceID))
                break;
            senderAccepted = true;
            senderMac = bytesToText (v, vl);
        }
        else if (id == XTARGET_INT_DEST_MAC)
        {
            if (! xaddressesRuntime (v, vl))
                break;
        }
        else if (id == XTARGET_INT_UDP_TEST)
            test = true;
        else if (id == XTARGET_INT_UDP_TEST_RESP)
            testResponse = true;
    }
    if (test && senderAccepted)
    {
        XOrvaneStringMessage answer;
        answer.XinitializeMessage (VelmarOrvaneCommandRun);
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", xownMacText());
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", senderMac);
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTestResp", "1");
        xudpSendBroadcastCommandToAllInterfaces (&answer);
    }
    else if (! test && testResponse && deviceID != 0)
    {
        xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceUDPTestResultReceived (deviceID); });
    }
}

void XOrvaneService::xhandleUdpReset (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    bool valid = false;
    if (m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::uint64 deviceID = 0;
        bool sourceChecked = false, destinationSeen = false;
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
            {
                sourceChecked = true;
                if (! xcheckUDPSourceMac (v, vl, deviceID))
                {
                    sourceChecked = false;
                    break;
                }
            }
            else if (id == XTARGET_INT_DEST_MAC)
            {
                if (! xaddressesRuntime (v, vl))
                    break;
                destinationSeen = true;
            }
        }
        valid = sourceChecked && destinationSeen;
    }
    if (valid)
    {
        if (! resetStarted.exchange (true))
            xforEachListener (controlListeners, [] (XOrvaneControlCommandListener* l) { l->XProcessDeviceReset(); });
        return;
    }
    if (! resetStarted)
        logError ("XOrvaneService->XudpMessageHandler: Error processing UDP device reset message");
}

void XOrvaneService::xhandleUdpEthernet (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    bool ok = false;
    juce::uint8 ip[4] = {}, gateway[4] = {}, subnet[4] = {}, dns[4] = {};
    bool dhcp = true;
    if (m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::uint64 deviceID = 0;
        bool sourceChecked = false, destinationSeen = false, failed = false;
        while (! failed && m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            switch (id)
            {
                case XTARGET_INT_SRC_MAC:
                    if (! sourceChecked)
                    {
                        sourceChecked = true;
                        if (! xcheckUDPSourceMac (v, vl, deviceID))
                            failed = true;
                    }
                    break;
                case XTARGET_INT_DEST_MAC:
                    if (! xaddressesRuntime (v, vl))
                        failed = true;
                    else
                        destinationSeen = true;
                    break;
                case XTARGET_SYS_IP:      failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), ip); break;
                case XTARGET_SYS_GATEWAY: failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), gateway); break;
                case XTARGET_SYS_SUBNET:  failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), subnet); break;
                case XTARGET_SYS_DNS_IP:  failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), dns); break;
                case XTARGET_SYS_DHCP:    dhcp = isFlagOn (v, vl); break;
                default: break;
            }
        }
        ok = ! failed && sourceChecked && destinationSeen;
    }
    if (! ok)
    {
        logError ("XOrvaneService->XudpMessageHandler: Error processing UDP device ethernet setup message");
        return;
    }
    xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l) { l->XProcessDeviceEthernetSetup (ip, gateway, subnet, dhcp, dns); });
}

void XOrvaneService::ClientAdapter::XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int, juce::MemoryBlock& message, unsigned size)
{
    service.xclientMessageHandler (deviceID, ip, message, size, fromControl);
}

void XOrvaneService::XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size)
{
    xclientMessageHandler (deviceID, ip, message, size, port == settings.deviceControlPort);
}

void XOrvaneService::xclientMessageHandler (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl)
{
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<const juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    if (command == VelmarOrvaneCommandNone)
    {
        logError ("XOrvaneService->XorvaneMessageHandler: Invalid command. Skipping message");
        return;
    }
    if (command == VelmarOrvaneCommandUpdate || command == VelmarOrvaneCommandUpdateStr)
    {
        auto m = XOrvaneMessage::XcreateMessageForCommand (command);
        if (! m->XinterpretMessageBuffer (data, size))
            return;
        xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceCheckDSPAllowUpdate (deviceID); });
        xdeliverValues (deviceID, *m);
        return;
    }
    if (command == VelmarOrvaneCommandKeepAlive)
    {
        if (! fromControl)
            return;
        XOrvaneNumericMessage m;
        if (! m.XinterpretMessageBuffer (data, size))
            return;
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        int updatePort = 0;
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_SYS_UPDATE_PORT)
                updatePort = (int) bytesToNumber (v, vl);
            else if (id == XTARGET_SYS_STATUS)
            {
                if (v != nullptr && vl > 0 && (bytesToNumber (v, vl) & 0x20) != 0)
                    continue;
                juce::String address (ip);
                xcheckAndCreateUpdateTCPConnection (deviceID, address, updatePort);
            }
        }
        return;
    }
    logError ("XOrvaneService->XorvaneMessageHandler: Error Invalid message command detected. Command:" + juce::String ((int) command));
}

void XOrvaneService::xdeliverValues (juce::uint64 deviceID, XOrvaneMessage& answer)
{
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::Array<XOrvaneDSPServiceListener*> snapshot;
    {
        const juce::ScopedLock sl (listenerLock);
        snapshot = dspListeners;
    }
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        const juce::int64 hash = XOrvaneMessage::XcomputeTargetHash (t, tl);
        juce::String value = bytesToText (v, vl);
        for (int n = snapshot.size(); --n >= 0;)
        {
            {
                const juce::ScopedLock sl (listenerLock);
                if (! dspListeners.contains (snapshot.getUnchecked (n)))
                    continue;
            }
            snapshot.getUnchecked (n)->XDSPOrvaneDataUpdated ((juce::int64) deviceID, hash, value);
        }
    }
}

void XOrvaneService::xhandleDeviceInfoReplyMessage (XOrvaneMessage& reply)
{
    XOrvaneDeviceID identity;
    juce::uint64 deviceID = 0;
    int controlPort = 0, updatePort = 0;
    juce::String ip;
    bool sourceChecked = false, destinationChecked = false, addressed = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (reply.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        const juce::String text = bytesToText (v, vl);
        if (id == XTARGET_INT_SRC_MAC)
        {
            if (! sourceChecked)
            {
                sourceChecked = true;
                if (! xcheckUDPSourceMac (v, vl, deviceID))
                    break;
            }
            continue;
        }
        if (id == XTARGET_INT_DEST_MAC)
        {
            if (! destinationChecked)
            {
                destinationChecked = true;
                if (! xaddressesRuntime (v, vl))
                    break;
                addressed = true;
            }
            continue;
        }
        juce::uint8 bytes[6];
        switch (id)
        {
            case XTARGET_SYS_IP:
                ip = text;
                if (XUtility::XconvertStringToIPAddress (text, bytes))
                {
                    std::memcpy (identity.ip, bytes, 4);
                    identity.ipText = XUtility::XconvertIpAddressToString (identity.ip);
                    identity.XsetDeviceSubnetMask (identity.subnetMask);
                }
                break;
            case XTARGET_SYS_GATEWAY: if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.gateway, bytes, 4); break;
            case XTARGET_SYS_SUBNET:  if (XUtility::XconvertStringToIPAddress (text, bytes)) identity.XsetDeviceSubnetMask (bytes); break;
            case XTARGET_SYS_DHCP:    identity.dhcp = isFlagOn (v, vl) ? 1 : 0; break;
            case XTARGET_SYS_CTRL_PORT:
                controlPort = (int) bytesToNumber (v, vl);
                if (controlPort != 0)
                    identity.controlPort = (juce::uint32) controlPort;
                break;
            case XTARGET_SYS_UPDATE_PORT:
                updatePort = (int) bytesToNumber (v, vl);
                if (updatePort != 0)
                    identity.updatePort = (juce::uint32) updatePort;
                break;
            case XTARGET_SYS_MAC:
                if (XUtility::XconvertStringToMacAddress (text, bytes))
                {
                    std::memcpy (identity.mac, bytes, 6);
                    deviceID = identity.deviceID = macToDeviceID (bytes);
                }
                break;
            case XTARGET_SYS_VERSION:     identity.version = text; break;
            case XTARGET_SYS_DANTE1_MAC:  if (XUtility::XconvertStringToMacAddress (text, bytes)) std::memcpy (identity.dante1Mac, bytes, 6); break;
            case XTARGET_SYS_DANTE2_MAC:  if (XUtility::XconvertStringToMacAddress (text, bytes)) std::memcpy (identity.dante2Mac, bytes, 6); break;
            case XTARGET_SYS_TIME_ZONE:   identity.timeZone = text; break;
            case XTARGET_SYS_NTP_ENABLE:  identity.ntp = isFlagOn (v, vl); break;
            case XTARGET_SYS_DNS_IP:      if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.dnsServer, bytes, 4); break;
            case XTARGET_DEV_MODEL:       identity.modelName = text; break;
            case XTARGET_DEV_NAME:        identity.name = text; break;
            case XTARGET_DEV_PASSWORD:    identity.devicePassword = text; break;
            case XTARGET_DEV_SAMPLING_RATE: identity.samplingRate = (juce::int32) bytesToNumber (v, vl); break;
            case XTARGET_DEV_CARD_ID_DANTE: identity.danteCardType = (juce::int32) bytesToNumber (v, vl); break;
            case XTARGET_DEV_MAIN_BOARD_VERSION: identity.mainVersion = text; break;
            default:
                if (id >= XTARGET_DEV_CARD_ID_1 && id < XTARGET_DEV_CARD_ID_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.slotCards[id - XTARGET_DEV_CARD_ID_1] = (juce::int32) bytesToNumber (v, vl);
                else if (id >= XTARGET_DEV_CARD_VERSION_1 && id < XTARGET_DEV_CARD_VERSION_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.cardVersions[id - XTARGET_DEV_CARD_VERSION_1] = text;
                break;
        }
    }
    if (! addressed || deviceID == 0 || controlPort == 0 || updatePort == 0 || ip.isEmpty())
        return;
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceInfoReceived (deviceID, &identity, true); });
    xcheckAndCreateUpdateTCPConnection (deviceID, ip, updatePort);
}

//==============================================================================
// Exchanges and device commands
bool XOrvaneService::xdeviceCheck (XDeviceID* device, DeviceAddress& address) const
{
    auto* orvane = dynamic_cast<XOrvaneDeviceID*> (device);
    if (orvane == nullptr)
        return false;
    address.deviceID = orvane->deviceID;
    address.ip = orvane->ipText;
    address.controlPort = (int) orvane->controlPort;
    address.updatePort = (int) orvane->updatePort;
    return true;
}

int XOrvaneService::xexchange (const DeviceAddress& address, const void* request, unsigned size, juce::MemoryBlock& reply, unsigned& replySize)
{
    auto* client = controlClient.get();
    if (client == nullptr)
        return -1;
    juce::String ip (address.ip);
    return client->XsendMessageAndGetReply (address.deviceID, ip, address.controlPort, false, const_cast<void*> (request), size,
                                            reply, replySize);
}

bool XOrvaneService::xisOkReply (int result, const juce::MemoryBlock& reply)
{
    return result > 0 && reply.getData() != nullptr && (size_t) result <= reply.getSize()
           && XOrvaneMessage::XobtainValidateCommandID (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
                  == VelmarOrvaneCommandOk;
}

bool XOrvaneService::xtcpSendControlCommandAndGetReply (XDeviceID* device, XOrvaneMessage* request, juce::MemoryBlock& reply,
                                                        unsigned& replyLength)
{
    DeviceAddress address;
    if (request == nullptr || ! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }
    unsigned size = 0;
    const int result = xexchange (address, request->XgetBuildBuffer(), request->XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        logError ("XOrvaneService->xtcpSendControlCommandAndGetReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    replyLength = (unsigned) result;
    return true;
}

bool XOrvaneService::xrequestWithOkReply (XDeviceID* device, const XOrvaneMessage& request, juce::MemoryBlock& reply,
                                          unsigned& replyLength, const char* operation)
{
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError (juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    unsigned size = 0;
    const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        logError (juce::String ("XOrvaneService->") + operation + ": Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    replyLength = (unsigned) result;
    return true;
}

bool XOrvaneService::xtcpSendControlCommandNoReply (XDeviceID* device, XOrvaneMessage* request)
{
    DeviceAddress address;
    if (request == nullptr || ! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!");
        return false;
    }
    auto* client = controlClient.get();
    if (client == nullptr
        || ! client->XsendMessage (address.deviceID, address.ip, address.controlPort, false,
                                   const_cast<juce::uint8*> (request->XgetBuildBuffer()), request->XgetBuildLength()))
    {
        logError ("XOrvaneService->xtcpSendControlCommandNoReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    return true;
}

bool XOrvaneService::xsendUpdateMessages (const DeviceAddress& address, const juce::Array<XOrvaneSharedBytes>& messages)
{
    auto* client = updateClient.get();
    if (address.deviceID == 0 || client == nullptr)
    {
        logError ("XOrvaneService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
        return false;
    }
    juce::String ip (address.ip);
    xcheckAndCreateUpdateTCPConnection (address.deviceID, ip, address.updatePort);
    for (auto& bytes : messages)
        if (! client->XsendMessage (address.deviceID, ip, address.updatePort, false, const_cast<void*> (bytes->getData()),
                                    (unsigned) bytes->getSize()))
        {
            logError ("XOrvaneService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
            return false;
        }
    return true;
}

bool XOrvaneService::xtcpSendUpdateAysncCommand (XDeviceID* device, XOrvaneMessage* request)
{
    DeviceAddress address;
    if (request == nullptr || ! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    messages.add (xbytesOf (*request));
    return xsendUpdateMessages (address, messages);
}

bool XOrvaneService::XsendTCPCommand (XDeviceID* device, const juce::String& target, const juce::String& value)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandSet);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (request.XaddSegment (VelmarOrvaneCommandSet, target, value) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        logError ("XOrvaneService->XsendTCPCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendTCPCommand (XDeviceID* device, VelmarOrvaneCommandID, const juce::String& target, const juce::String& value)
{
    return XsendTCPCommand (device, target, value);
}

bool XOrvaneService::XsendTCPStringCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                            const juce::String& value)
{
    XOrvaneStringMessage request;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! request.XinitializeMessage (command) || request.XaddSegment (command, target, value) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        logError ("XOrvaneService->XsendTCPStringCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendTCPBinaryCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                            const juce::uint8* data, int size)
{
    XOrvaneBinaryMessage request;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    const char* t = target.toRawUTF8();
    if (! request.XinitializeMessage (command)
        || request.XaddSegment (command, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t), data,
                                (unsigned) juce::jmax (0, size)) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        logError ("XOrvaneService->XsendTCPBinaryCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendDeviceInfoRequest (XDeviceID* device)
{
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
        return false;
    auto request = xload (deviceInfoRequestBytes);
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    const int result = request != nullptr ? xexchange (address, request->getData(), (unsigned) request->getSize(), reply, size) : -1;
    XOrvaneStringMessage answer;
    if (result > 0 && (size_t) result <= reply.getSize()
        && answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
    {
        xhandleDeviceInfoReplyMessage (answer);
        return true;
    }
    logError ("XOrvaneService::XsendDeviceInfoRequest: Error getting device info from device");
    return false;
}

bool XOrvaneService::XsendDevicePresetRecall (XDeviceID* device, unsigned preset)
{
    return XsendTCPCommand (device, "/Dev/CurrentPreset", juce::String (preset));
}

bool XOrvaneService::XsendDevicePowerOnPresetRequest (XDeviceID* device, juce::uint16 preset)
{
    return XsendTCPCommand (device, "/Dev/PowerOnPreset", juce::String (preset));
}

bool XOrvaneService::XremoveDevicePreset (XDeviceID* device, juce::Array<juce::uint16>& presets)
{
    // More than 255 presets go in several messages.
    int position = 0;
    do
    {
        XOrvaneNumericMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandSet);
        for (; position < presets.size() && ! request.XisFull(); ++position)
            if (request.XaddSegment (VelmarOrvaneCommandSet, "/Dev/PresetDelete", juce::String (presets[position])) == 0)
            {
                logError ("XOrvaneService->XremoveDevicePreset: Error sending message");
                return false;
            }
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
        {
            logError ("XOrvaneService->XremoveDevicePreset: Error sending message");
            return false;
        }
    }
    while (position < presets.size());
    return true;
}

bool XOrvaneService::XsendDeviceSamplingRateSetRequest (XDeviceID* device, VelmarDSPSamplingRate rate)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandSet);
    if (request.XaddSegment (VelmarOrvaneCommandSet, "/Dev/SamplingRate", juce::String ((int) rate)) == 0
        || ! xtcpSendControlCommandNoReply (device, &request))
    {
        logError ("XOrvaneService->XsendTCPCommandNoReply: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsetDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned netlistSize,
                                           juce::String& schematicHash, unsigned schematicSize)
{
    const auto c = VelmarOrvaneCommandSetStr;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (request.XaddSegment (c, "/Dev/ProjectID", projectID) == 0 || request.XaddSegment (c, "/Dev/Netlist/Hash", netlistHash) == 0
        || request.XaddSegment (c, "/Dev/Netlist/Size", juce::String (netlistSize)) == 0
        || request.XaddSegment (c, "/Dev/Schematic/Hash", schematicHash) == 0
        || request.XaddSegment (c, "/Dev/Schematic/Size", juce::String (schematicSize)) == 0
        || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        logError ("XOrvaneService->XsendTCPMultiSegmentStringCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                                      const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dnsIP,
                                                      const juce::uint8*, const juce::uint8*, const juce::uint8*, juce::uint8,
                                                      const juce::uint8*, const juce::uint8*, const juce::uint8*, juce::uint8)
{
    if (ip == nullptr || gateway == nullptr || subnetMask == nullptr || dnsIP == nullptr)
        return false;
    juce::uint8 record[17];
    std::memcpy (record, ip, 4);
    std::memcpy (record + 4, gateway, 4);
    std::memcpy (record + 8, subnetMask, 4);
    record[12] = dhcp;
    std::memcpy (record + 13, dnsIP, 4);
    if (XsendTCPBinaryCommand (device, VelmarOrvaneCommandUpload, "/Sys/NetworkConfig", record, 17))
        return true;
    if (device == nullptr)
        return false;

    const auto c = VelmarOrvaneCommandSetEthernet;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    request.XaddSegment (c, "/Int/SrcMac", xownMacText());
    request.XaddSegment (c, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    request.XaddSegment (c, "/Sys/Ip", XUtility::XconvertIpAddressToString (ip));
    request.XaddSegment (c, "/Sys/Gateway", XUtility::XconvertIpAddressToString (gateway));
    request.XaddSegment (c, "/Sys/Subnet", XUtility::XconvertIpAddressToString (subnetMask));
    request.XaddSegment (c, "/Sys/Dhcp", dhcp != 0 ? "1" : "0");
    request.XaddSegment (c, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (dnsIP));
    return xudpSendBroadcastCommandToAllInterfaces (&request);
}

bool XOrvaneService::XsendDeviceRemoteResetRequest (XDeviceID* device, bool byTCP, bool byUDP)
{
    if (byTCP)
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandReset);
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (xtcpSendControlCommandAndGetReply (device, &request, reply, length))
            return true;
        logError ("XOrvaneService->XsendSimpleTCPStringCommand: Error sending message");
    }
    if (byUDP && device != nullptr)
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandReset);
        request.XaddSegment (VelmarOrvaneCommandReset, "/Int/SrcMac", xownMacText());
        request.XaddSegment (VelmarOrvaneCommandReset, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
        return xudpSendBroadcastCommandToAllInterfaces (&request);
    }
    return false;
}

bool XOrvaneService::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandRun);
    if (request.XaddSegment (VelmarOrvaneCommandRun, "/Dev/FirmwareRun", "/root/tmp/Firmware.zip") == 0
        || ! xtcpSendControlCommandNoReply (device, &request))
    {
        logError ("XOrvaneService->XsendTCPStringCommandNoReply: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneService::XdisconnectRemoteDevice (XDeviceID* device, bool releaseControl, bool releaseUpdate)
{
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
        return false;
    if (releaseControl && controlClient != nullptr)
        controlClient->XreleaseConnection (address.deviceID, address.ip, address.controlPort);
    if (releaseUpdate && updateClient != nullptr)
    {
        if (address.deviceID == 0)
        {
            logError ("XOrvaneService::xunscribeAllforUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        }
        else if (updateClient->XcheckTCPConnectionExists (address.deviceID, address.ip, address.updatePort))
        {
            juce::Array<juce::String*> targets;
            xforEachListener (dspListeners, [&] (XOrvaneDSPServiceListener* l)
                              { l->XObtainStartupSubscriptionList ((juce::int64) address.deviceID, targets); });
            if (! targets.isEmpty())
            {
                juce::Array<XOrvaneSharedBytes> messages;
                xbuildTargetMessages (VelmarOrvaneCommandUnsubscribe, targets, messages);
                for (auto& bytes : messages)
                    if (! updateClient->XsendMessage (address.deviceID, address.ip, address.updatePort, false,
                                                      const_cast<void*> (bytes->getData()), (unsigned) bytes->getSize()))
                    {
                        logError ("XOrvaneService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message");
                        break;
                    }
            }
        }
        updateClient->XreleaseConnection (address.deviceID, address.ip, address.updatePort);
    }
    return true;
}

//==============================================================================
// File and image transfers
void XOrvaneService::xreportProgress (juce::uint64 deviceID, bool start, bool end, int labelRow, double fraction)
{
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l)
                      { l->XDeviceLocalProgressUpdate (deviceID, start, end, XLabelText::get (labelRow), fraction); });
}

bool XOrvaneService::xloadImage (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                 const juce::uint8* data, unsigned size, int labelRow)
{
    if (device == nullptr)
        return false;
    xreportProgress (device->deviceID, true, false, labelRow, 0.0);
    if (size > (unsigned) INT_MAX || ! XsendTCPBinaryCommand (device, command, target, data, (int) size))
        return false;
    xreportProgress (device->deviceID, false, true, labelRow, 1.0);
    return true;
}

bool XOrvaneService::XloadDeviceNetlist (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/Netlist", data, size, 257);
}

bool XOrvaneService::XloadDeviceSchematic (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/Schematic", data, size, 259);
}

bool XOrvaneService::XloadDeviceGroupID (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandProjectGroup, "/Dev/GroupID", data, size, 697);
}

bool XOrvaneService::XloadDevice3rdPartyConfig (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/3rdPartyConfig", data, size, 489);
}

bool XOrvaneService::XloadDeviceCardConfigInfo (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/SlotInfo", data, size, 832);
}

bool XOrvaneService::XloadDevicePresetData (XDeviceID* d, juce::uint16 preset, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/Preset/" + juce::String ((int) preset + 1), data, size, 261);
}

namespace
{
    juce::String chunkTarget (const juce::String& fileName, unsigned offset, unsigned end, unsigned total)
    {
        return fileName + "[" + juce::String (offset) + " " + juce::String (end) + " " + juce::String (total) + "]";
    }
}

bool XOrvaneService::XloadDeviceFile (XDeviceID* device, juce::String& fileName, const juce::uint8* data, unsigned size)
{
    if (device == nullptr || (data == nullptr && size > 0))
        return false;
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandUploadFile);
    xreportProgress (device->deviceID, true, false, 281, 0.0);
    const unsigned piece = XOrvaneMessage::C_maxFilePieceSize;
    const unsigned chunks = size / piece + (size % piece != 0 ? 1u : 0u);
    for (unsigned j = 0; j < chunks; ++j)
    {
        const unsigned offset = j * piece;
        const unsigned end = juce::jmin (offset + piece, size);
        request.XresetMessage (VelmarOrvaneCommandUploadFile);
        const auto target = chunkTarget (fileName, offset, end, size);
        const char* t = target.toRawUTF8();
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        if (request.XaddSegment (VelmarOrvaneCommandUploadFile, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t),
                                 data + offset, end - offset) == 0
            || ! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
        {
            logError ("XOrvaneService->XloadDeviceFile: Error sending message");
            return false;
        }
        xreportProgress (device->deviceID, false, false, 281, (double) (j + 1) / (double) chunks);
    }
    xreportProgress (device->deviceID, false, true, 281, 1.0);
    return true;
}

bool XOrvaneService::XreadDeviceFile (XDeviceID* device, juce::String& fileName, juce::uint8* buffer, unsigned size)
{
    const char* operation = "XreadDeviceFile";
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError (juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    if (buffer == nullptr && size > 0)
        return false;
    juce::MemoryBlock reply (XOrvaneMessage::C_maxFilePieceSize);
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownloadFile);
    xreportProgress (address.deviceID, true, false, 282, 0.0);
    const unsigned piece = XOrvaneMessage::C_maxFilePieceSize;
    const unsigned chunks = size / piece + (size % piece != 0 ? 1u : 0u);
    for (unsigned j = 0; j < chunks; ++j)
    {
        const unsigned offset = j * piece;
        const unsigned end = juce::jmin (offset + piece, size);
        request.XresetMessage (VelmarOrvaneCommandDownloadFile);
        const auto target = chunkTarget (fileName, offset, end, size);
        const char* t = target.toRawUTF8();
        request.XaddSegment (VelmarOrvaneCommandDownloadFile, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t), nullptr, 0);
        unsigned length = 0;
        if (! xrequestWithOkReply (device, request, reply, length, operation))
            return false;
        // Only exactly the bytes of the chunk are accepted; an answer that does not parse fails the read.
        XOrvaneBinaryMessage answer;
        const juce::uint8* at; const juce::uint8* v; unsigned tl = 0, vl = 0;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
            || ! answer.XinterpretNextSegment (at, tl, v, vl) || answer.XwasLastValueChopped()
            || v == nullptr || vl != end - offset)
        {
            logError ("XOrvaneService->XreadDeviceFile: Error reading back firmware data");
            return false;
        }
        std::memcpy (buffer + offset, v, vl);
        xreportProgress (address.deviceID, false, false, 282, (double) (j + 1) / (double) chunks);
    }
    xreportProgress (address.deviceID, false, true, 282, 1.0);
    return true;
}

bool XOrvaneService::XdeleteDeviceFile (XDeviceID* device, juce::String& fileName)
{
    if (device == nullptr)
        return false;
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDeleteFile);
    request.XaddSegment (VelmarOrvaneCommandDeleteFile, fileName, "0");
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xtcpSendControlCommandAndGetReply (device, &request, reply, length))
    {
        logError ("XOrvaneService->XdeleteDeviceFile: Error sending file delete message");
        return false;
    }
    return true;
}

bool XOrvaneService::XreadDeviceFileInfo (XDeviceID* device, juce::String& fileName, unsigned& size, juce::String& hash)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetFileInfo);
    request.XaddSegment (VelmarOrvaneCommandGetFileInfo, fileName, "0");
    size = 0;
    hash.clear();
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, "XreadDeviceFileInfo"))
        return false;
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return false;
    bool haveSize = false, haveHash = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        if (tl == 0 || v == nullptr || vl == 0)
            continue;
        if (equalsText (t, tl, "/CPU/File/Info/size"))
        {
            size = (unsigned) bytesToNumber (v, vl);
            haveSize = true;
        }
        else if (equalsText (t, tl, "/CPU/File/Info/hash"))
        {
            hash = bytesToText (v, vl);
            haveHash = true;
        }
    }
    return haveSize && haveHash;
}

bool XOrvaneService::xreadImage (XDeviceID* device, const juce::String& target, juce::uint8* buffer, unsigned size, int labelRow,
                                 const char* operation, const char* readBackError)
{
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownload);
    request.XaddSegment (VelmarOrvaneCommandDownload, target, juce::String());
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError (juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    if (buffer == nullptr && size > 0)
        return false;
    xreportProgress (address.deviceID, true, false, labelRow, 0.0);
    juce::MemoryBlock reply (juce::jmax ((size_t) 1024, (size_t) size));
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, operation))
        return false;
    // The read succeeds only when exactly the image's bytes arrived for the requested target.
    XOrvaneBinaryMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    const char* requested = target.toRawUTF8();
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || answer.XwasLastValueChopped()
        || XOrvaneMessage::XdetermineTargetID (t, tl)
               != XOrvaneMessage::XdetermineTargetID (reinterpret_cast<const juce::uint8*> (requested), (unsigned) std::strlen (requested))
        || (size > 0 && v == nullptr) || vl != size)
    {
        logError (readBackError);
        return false;
    }
    if (vl > 0)
        std::memcpy (buffer, v, vl);
    xreportProgress (address.deviceID, false, true, labelRow, 1.0);
    return true;
}

bool XOrvaneService::XreadDeviceNetlist (XDeviceID* d, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/Netlist", buffer, size, 258, "XreadDeviceNetlist",
                       "XOrvaneService->XreadDeviceNetlist: Error reading back Netlist data");
}

bool XOrvaneService::XreadDeviceSchematic (XDeviceID* d, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/Schematic", buffer, size, 260, "XreadDeviceSchematic",
                       "XOrvaneService->XreadDeviceSchematic: Error reading back Schematic data");
}

bool XOrvaneService::XreadDevice3rdPartyConfig (XDeviceID* d, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/3rdPartyConfig", buffer, size, 488, "XreadDevice3rdPartyConfig",
                       "XOrvaneService->XreadDevice3rdPartyConfig: Error reading back 3rd party config data");
}

bool XOrvaneService::XreadDevicePresetData (XDeviceID* d, juce::uint16 preset, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/Preset/" + juce::String ((int) preset + 1), buffer, size, 262, "XreadDevicePresetData",
                       "XOrvaneService->XreadDevicePresetData: Error reading back preset data");
}

bool XOrvaneService::XreadDeviceCurrentDSPValue (XDeviceID* device, juce::uint8* buffer, unsigned& size)
{
    const char* operation = "XreadDeviceCurrentDSPValue";
    const unsigned capacity = size;
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownload);
    request.XaddSegment (VelmarOrvaneCommandDownload, "/Dev/CurrentValue", juce::String());
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        size = 0;
        logError (juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    xreportProgress (address.deviceID, true, false, 256, 0.0);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (buffer == nullptr || ! xrequestWithOkReply (device, request, reply, length, operation))
    {
        size = 0;
        return false;
    }
    XOrvaneBinaryMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || answer.XwasLastValueChopped()
        || XOrvaneMessage::XdetermineTargetID (t, tl) != XTARGET_DEV_CURRENT_VALUE || v == nullptr || vl == 0 || vl > capacity)
    {
        size = 0;
        logError ("XOrvaneService->XreadDeviceCurrentDSPValue: Error reading back current value data");
        return false;
    }
    std::memcpy (buffer, v, vl);
    size = vl;
    xreportProgress (address.deviceID, false, true, 256, 1.0);
    return true;
}

bool XOrvaneService::XreadDevicePresetInfo (XDeviceID* device, juce::uint8* flags, int* lengths, juce::String* names,
                                            juce::String* hashes, juce::uint16 count)
{
    if (flags == nullptr || lengths == nullptr || names == nullptr || hashes == nullptr)
        return false;
    for (int n = 0; n < (int) count && n < 200; ++n)
    {
        flags[n] = 0xFF;
        lengths[n] = 0;
        names[n].clear();
        hashes[n].clear();
    }
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownload);
    request.XaddSegment (VelmarOrvaneCommandDownload, "/Dev/PresetInfo", juce::String());
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, "XreadDevicePresetInfo"))
        return false;
    XOrvaneBinaryMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
        && answer.XinterpretNextSegment (t, tl, v, vl) && XOrvaneMessage::XdetermineTargetID (t, tl) == XTARGET_DEV_PRESET_INFO
        && v != nullptr && vl >= 80)
    {
        for (unsigned offset = 0; offset + 80 <= vl; offset += 80)
        {
            const juce::uint8* r = v + offset;
            const unsigned number = ((unsigned) r[0] << 8) | r[1];
            const juce::uint32 presetLength = ((juce::uint32) r[2] << 24) | ((juce::uint32) r[3] << 16) | ((juce::uint32) r[4] << 8) | r[5];
            if (number >= count || number >= 200 || presetLength == 0)
                continue;
            flags[number] = 0;
            lengths[number] = (int) presetLength;
            names[number] = bytesToText (r + 7, 32);
            hashes[number] = bytesToText (r + 39, 32);
        }
    }
    return true;
}

bool XOrvaneService::XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned& netlistSize,
                                            juce::String& schematicHash, unsigned& schematicSize)
{
    const auto c = VelmarOrvaneCommandGetStr;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    for (auto* target : { "/Dev/ProjectID", "/Dev/Netlist/Hash", "/Dev/Netlist/Size", "/Dev/Schematic/Hash", "/Dev/Schematic/Size" })
        request.XaddSegment (c, target, "0");
    projectID.clear();
    netlistHash.clear();
    schematicHash.clear();
    netlistSize = schematicSize = 0;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, "XreadDeviceConfigInfo"))
        return false;
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return true;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_DEV_PROJECT_ID:     projectID = bytesToText (v, vl); break;
            case XTARGET_DEV_NETLIST_HASH:   netlistHash = bytesToText (v, vl); break;
            case XTARGET_DEV_SCHEMATIC_HASH: schematicHash = bytesToText (v, vl); break;
            case XTARGET_DEV_NETLIST_SIZE:   netlistSize = (unsigned) bytesToNumber (v, vl); break;
            case XTARGET_DEV_SCHEMATIC_SIZE: schematicSize = (unsigned) bytesToNumber (v, vl); break;
            default: break;
        }
    return true;
}

bool XOrvaneService::XreadDeviceResourceInfo (XDeviceID* device, int& temperature, int& pmdaUsed1, int& dmdaUsed1, int& extMemUsed1,
                                              int& pmdaUsed2, int& dmdaUsed2, int& extMemUsed2, int& dspErrWrite)
{
    const auto c = VelmarOrvaneCommandGet;
    XOrvaneNumericMessage request;
    request.XinitializeMessage (c);
    for (auto* target : { "/CPU/PMDA/Used/1", "/CPU/PMDA/Used/2", "/CPU/DMDA/Used/1", "/CPU/DMDA/Used/2", "/CPU/ExtMem/Used/1",
                          "/CPU/ExtMem/Used/2", "/CPU/Temperature", "/CPU/DspErr/Write" })
        request.XaddSegment (c, target, "0");
    temperature = pmdaUsed1 = dmdaUsed1 = extMemUsed1 = pmdaUsed2 = dmdaUsed2 = extMemUsed2 = dspErrWrite = 0;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, "XreadDeviceResourceInfo"))
        return false;
    XOrvaneNumericMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return true;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        const int number = (int) bytesToNumber (v, vl);
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_CPU_TEMPERATURE:   temperature = number; break;
            case XTARGET_CPU_PMDA_USED_1:   pmdaUsed1 = number; break;
            case XTARGET_CPU_DMDA_USED_1:   dmdaUsed1 = number; break;
            case XTARGET_CPU_EXTMEM_USED_1: extMemUsed1 = number; break;
            case XTARGET_CPU_PMDA_USED_2:   pmdaUsed2 = number; break;
            case XTARGET_CPU_DMDA_USED_2:   dmdaUsed2 = number; break;
            case XTARGET_CPU_EXTMEM_USED_2: extMemUsed2 = number; break;
            case XTARGET_CPU_DSP_ERR_WRITE: dspErrWrite = number; break;
            default: break;
        }
    }
    return true;
}

bool XOrvaneService::XreadDeviceRTClock (XDeviceID* device, juce::String& clock)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetStr);
    request.XaddSegment (VelmarOrvaneCommandGetStr, "/Sys/Clock", "0");
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, "XreadDeviceRTClock"))
        return false;
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        if (tl == 0 || v == nullptr || vl == 0)
            continue;
        if (equalsText (t, tl, "/Sys/Clock"))
        {
            clock = bytesToText (v, vl);
            return true;
        }
    }
    return false;
}

bool XOrvaneService::xreadEnableInfo (XDeviceID* device, const juce::String& target, juce::String& fileName, bool& enabled,
                                      juce::String& hash, const char* operation)
{
    enabled = false;
    hash.clear();
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGet);
    request.XaddSegment (VelmarOrvaneCommandGet, target, "0");
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xrequestWithOkReply (device, request, reply, length, operation))
        return false;
    const char* raw = target.toRawUTF8();
    const auto wanted = XOrvaneMessage::XdetermineTargetID (reinterpret_cast<const juce::uint8*> (raw), (unsigned) std::strlen (raw));
    XOrvaneNumericMessage answer;
    if (answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        while (answer.XinterpretNextSegment (t, tl, v, vl))
            if (v != nullptr && XOrvaneMessage::XdetermineTargetID (t, tl) == wanted)
                enabled = isFlagOn (v, vl);
    }
    if (enabled)
    {
        unsigned dropped = 0;
        if (! XreadDeviceFileInfo (device, fileName, dropped, hash))
        {
            logError (juce::String ("XOrvaneService->") + operation + ": Error reading file hash");
            return false;
        }
    }
    return true;
}

bool XOrvaneService::XreadDeviceSchedulerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash)
{
    return xreadEnableInfo (device, "/Dev/Scheduler/Enable", fileName, enabled, hash, "XreadDeviceSchedulerInfo");
}

bool XOrvaneService::XreadDeviceControllerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash)
{
    return xreadEnableInfo (device, "/Dev/Controller/Enable", fileName, enabled, hash, "XreadDeviceControllerInfo");
}

//==============================================================================
// Parameter access, subscriptions and UDP tests
bool XOrvaneService::XsendDSPWrite (XDeviceID* device, juce::String& target, int value)
{
    return XsendTCPCommand (device, target, juce::String (value));
}

bool XOrvaneService::XsendDSPRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, int* value)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGet);
    request.XaddSegment (VelmarOrvaneCommandGet, target, juce::String());
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::XsendDSPRead: Null device to send to! Operation aborted!");
        return false;
    }
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        logError ("XOrvaneService->XsendDSPRead: Error sending message");
        return false;
    }
    XOrvaneNumericMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || XOrvaneMessage::XcomputeTargetHash (t, tl) != targetHash)
        return false;
    if (value != nullptr)
        *value = v != nullptr ? (int) bytesToNumber (v, vl) : 0;
    return true;
}

bool XOrvaneService::XsendCTLRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, juce::String& value)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetStr);
    request.XaddSegment (VelmarOrvaneCommandGetStr, target, juce::String());
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::XsendCTLRead: Null device to send to! Operation aborted!");
        return false;
    }
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        logError ("XOrvaneService->XsendCTLRead: Error sending message");
        return false;
    }
    XOrvaneStringMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || XOrvaneMessage::XcomputeTargetHash (t, tl) != targetHash)
        return false;
    value = bytesToText (v, vl);
    return true;
}

namespace
{
    XDSPVelmarParameterID* velmarParameter (XDSPParameterID* parameter)
    {
        auto* velmar = dynamic_cast<XDSPVelmarParameterID*> (parameter);
        if (velmar != nullptr)
            velmar->XupdateVelmarControlString();
        return velmar;
    }
}

bool XOrvaneService::XsendDeviceDSPMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;
    logError ("XOrvaneService::XsendDeviceDSPMultipleRead: ************ Using DSP Periodic Sync ************ Trying to sync number of parameters : "
              + juce::String (parameters.size()));
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::XsendDeviceDSPMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    const int batch = 20;
    for (int position = 0; position < parameters.size(); position += batch)
    {
        XOrvaneNumericMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandGet);
        for (int n = position; n < position + batch && n < parameters.size(); ++n)
            if (auto* velmar = velmarParameter (parameters[n]))
                request.XaddSegment (VelmarOrvaneCommandGet, velmar->controlString, juce::String());
        juce::MemoryBlock reply (1024);
        unsigned size = 0;
        const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
        if (! xisOkReply (result, reply))
        {
            logError ("XOrvaneService->XsendDeviceDSPMultipleRead: Error sending message");
            return false;
        }
        XOrvaneNumericMessage answer;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
            return false;
        xdeliverValues (address.deviceID, answer);
        juce::Thread::sleep (settings.batchPauseMs);
    }
    return true;
}

bool XOrvaneService::XsendDeviceCTLMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::XsendDeviceCTLMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    // The segment counter is 8-bit: long lists go in several messages of at most 255 segments.
    int position = 0;
    do
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandGetStr);
        for (; position < parameters.size() && ! request.XisFull(); ++position)
            if (auto* velmar = velmarParameter (parameters[position]))
                request.XaddSegment (VelmarOrvaneCommandGetStr, velmar->controlString, juce::String());
        juce::MemoryBlock reply (1024);
        unsigned size = 0;
        const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
        if (! xisOkReply (result, reply))
        {
            logError ("XOrvaneService->XsendDeviceCTLMultipleRead: Error sending message");
            return false;
        }
        XOrvaneStringMessage answer;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
            return false;
        xdeliverValues (address.deviceID, answer);
    }
    while (position < parameters.size());
    return true;
}

namespace
{
    juce::String messageText (const XOrvaneMessage& message)
    {
        const unsigned length = message.XgetBuildLength();
        if (message.XgetBuildBuffer() == nullptr || length < 3)
            return {};
        const auto* data = message.XgetBuildBuffer() + 1;
        unsigned n = 0;
        while (n < length - 2 && data[n] != 0)
            ++n;
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) n);
    }
}

void XOrvaneService::XobtainDSPWriteCommandString (XDeviceID*, juce::String& target, int value, juce::String& text)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandSet);
    message.XaddSegment (VelmarOrvaneCommandSet, target, juce::String (value));
    text = messageText (message);
}

void XOrvaneService::XobtainDSPReadCommandString (XDeviceID*, juce::String& target, juce::String& text)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandGet);
    message.XaddSegment (VelmarOrvaneCommandGet, target, juce::String());
    text = messageText (message);
}

bool XOrvaneService::XsendDSPSubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets)
{
    DeviceAddress address;
    if (device == nullptr)
    {
        logError ("XOrvaneService::XsendDSPSubscriptionMessage: Null device to send to! Operation aborted!");
        return false;
    }
    if (targets.isEmpty())
    {
        logError ("XOrvaneService::XsendDSPSubscriptionMessage: empty subscription list! Operation aborted!");
        return false;
    }
    if (! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    xbuildTargetMessages (VelmarOrvaneCommandSubscribe, targets, messages);
    return xsendUpdateMessages (address, messages);
}

bool XOrvaneService::XsendDSPUnsubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets)
{
    DeviceAddress address;
    if (device == nullptr)
    {
        logError ("XOrvaneService::XsendDSPUnsubscriptionMessage: Null device to send to! Operation aborted!");
        return false;
    }
    if (targets.isEmpty())
    {
        logError ("XOrvaneService::XsendDSPUnsubscriptionMessage: empty subscription list! Operation aborted!");
        return false;
    }
    if (! xdeviceCheck (device, address))
    {
        logError ("XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    xbuildTargetMessages (VelmarOrvaneCommandUnsubscribe, targets, messages);
    return xsendUpdateMessages (address, messages);
}

bool XOrvaneService::XperformUdpTest (XDeviceID* device)
{
    if (device == nullptr)
    {
        logError ("XOrvaneService::XperformUdpTest: Null device to send to! Operation aborted!");
        return false;
    }
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandRun);
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", xownMacText());
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTest", "1");
    xudpSendBroadcastCommandToAllInterfaces (&message);
    return true;
}

bool XOrvaneService::XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress)
{
    if (device == nullptr)
    {
        logError ("XOrvaneService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!");
        return false;
    }
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandRun);
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", xownMacText());
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTest", "1");
    XSystemSetting::XguardInitialized();
    const juce::String chosen = XSystemSetting::C_Singleton.hostIPAddressList.contains (interfaceAddress)
                                    ? interfaceAddress : XUDPClientConnection::C_emptyInterfaceIP;
    auto* client = udpClient.get();
    if (client == nullptr
        || ! client->XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, chosen, settings.deviceUdpPort,
                                              const_cast<juce::uint8*> (message.XgetBuildBuffer()), message.XgetBuildLength()))
        logError ("XOrvaneService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :" + interfaceAddress);
    return true;
}
