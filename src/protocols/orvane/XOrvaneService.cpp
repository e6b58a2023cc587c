/*
 * Brings the service up and down and keeps its heartbeat going. XstartService records the system
 * device and the wanted switches, then xstartServers rebuilds the three TCP servers and the UDP
 * server and makes the service their listener. XsuspendService and XresumeServie tear these down
 * and rebuild them from the saved switches, also stopping and restarting the clients. The
 * service's own thread, in run, wakes once per heartbeat period to broadcast the heartbeat while
 * it is on and to count down the project group. heartbeatOn, stopRequested and systemDevice are
 * atomics because that thread reads them while the other methods change them.
 */
#include "protocols/orvane/XOrvaneService.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"
#include "ids/XDeviceID.h"
#include "network/XTCPServer.h"
#include "network/XUDPServer.h"

// The service's life: servers, clients, thread and heartbeat.

XOrvaneService::XOrvaneService() : juce::Thread ("Orvane Network Service") {}

// The heartbeat thread is stopped first (stopRequested makes run leave at its next check,
// stopThread waits up to 10 s), so no heartbeat goes out while the reset, servers and clients are
// taken down.
XOrvaneService::~XOrvaneService()
{
    stopRequested = true;
    stopThread (10000);
    reset.Xstop();
    xstopServers();
    XstopClient();
}

// The clients start with the keep-alive prepared now and the control, update and group ports; what
// devices send on the control and update clients reaches the device messages through the two
// adapters. Always returns true.
bool XOrvaneService::XstartClient()
{
    const auto bytes = ownMessages.XprepareKeepAlive();
    clients.XstartClients (*bytes, settings.clientTimings, { settings.controlPort, settings.updatePort, settings.groupPort },
                           { controlAdapter, updateAdapter });
    return true;
}

bool XOrvaneService::XstopClient()
{
    clients.XstopClients();
    return true;
}

bool XOrvaneService::xstartServers (bool logAndReport, juce::Array<int>* failedPorts)
{
    bool result = true;
    // TCP servers are built only when XstartService asked for them; the UDP server below is
    // rebuilt in every case.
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
                XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XstartService: Starting TCP update server port " + port);
            if (logAndReport && server.slot == &groupServer)
                XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XstartService: Starting TCP group server port " + port);
            // A server left from an earlier start is stopped and its thread joined (up to 120 s)
            // before reset replaces it, so the old one is gone before the new one is created for
            // the same port.
            if (*server.slot != nullptr)
            {
                (*server.slot)->XstopServer();
                (*server.slot)->stopThread (120000);
            }
            bool ok = false;
            // The constructor reports through ok whether the server could start; only then is the
            // service added as listener and the thread started. A failed server stays in its slot,
            // unstarted.
            server.slot->reset (new XTCPServer (server.port, XNETWORK_PROTOCOL_ORVANE, ok, settings.listenAddress));
            if (ok)
            {
                if (logAndReport)
                    XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::XstartService: Successfully start TCP ") + server.name + " Server port " + port);
                (*server.slot)->XaddServerListener (this);
                (*server.slot)->startThread();
                if (logAndReport)
                    XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::XstartService: Successfully start TCP ") + server.name + " Server Thread port " + port);
            }
            else
            {
                // Failed TCP ports are only listed when logging and reporting, the one case in
                // which a list is passed.
                if (logAndReport)
                {
                    XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::XstartService: TCP ") + server.lower + " server start failure port " + port);
                    failedPorts->add (server.port);
                }
                result = false;
            }
        }
    }

    // The UDP server is replaced the same way; its failure is listed whenever a list was given,
    // whatever logAndReport says.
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

// The UDP server is told to stop before the TCP servers are torn down, but its thread is joined
// and deleted only after them. Every TCP slot is left null, so XgetTCPServer returns nullptr until
// the next start.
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

    // The stopped servers deleted their connections: the update connections they held are gone.
    updateConnections.XdropAll();
}

// A null device fails at once and leaves the running state untouched. Otherwise the switches are
// saved for XresumeServie, and the heartbeat is switched on when both TCP servers and heartbeat
// were asked for, even if some port failed; the result is false when any server failed.
bool XOrvaneService::XstartService (XDeviceID* device, bool startTCPServers, bool openConnections, bool heartbeat,
                                    bool deviceFilter, juce::Array<int>& failedPorts)
{
    failedPorts.clearQuick();
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XstartService: no system device");
        return false;
    }
    systemDevice = device;
    ownMessages.XprepareForDevice (*device);

    stopRequested = false;
    tcpServersWanted = startTCPServers;
    switches.openConnectionsToHeardDevices = openConnections;
    heartbeatWanted = heartbeat;
    switches.deviceFilterOn = deviceFilter;

    const bool result = xstartServers (true, &failedPorts);
    xheartbeatSwitch (startTCPServers && heartbeat);
    return result;
}

// exchange lets the final heartbeat go out only on the change from on to off: XsuspendService
// followed by XstopService switches off twice but sends one.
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

// The clients keep running; notify wakes run from its wait so that, seeing stopRequested, the loop
// ends without waiting out the period.
bool XOrvaneService::XstopService()
{
    xheartbeatSwitch (false);
    xstopServers();
    stopRequested = true;
    notify();
    // The identity is its owner's, which deletes it after the stop.
    systemDevice = nullptr;
    heardAddresses.Xclear();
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

// Servers and heartbeat come back from the switches XstartService saved, with no logging and no
// failed-port list; always returns true.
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
    X_ASSERT_NOT_MESSAGE_THREAD
    stopRequested = false;
    while (! threadShouldExit() && ! stopRequested)
    {
        // wait returns early on notify; the flags are checked again after it, so a stop during the
        // wait sends no further heartbeat.
        wait (settings.heartbeatPeriodMs);
        if (threadShouldExit() || stopRequested)
            break;
        try
        {
            if (heartbeatOn && systemDevice.load() != nullptr)
                XsendSystemHeartBeat();
            // The project group is counted down once per period whether or not the heartbeat is
            // on.
            projectGroup.XcountDown();
        }
        catch (...)
        {
            // Any exception ends the loop for good: the thread returns and no heartbeats or
            // countdowns follow.
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->run: Exception detected! Skipping...");
            break;
        }
    }
}

// Fails before rebuilding the message when the sender has no UDP client; a null heartbeat or a
// failed broadcast also returns false.
bool XOrvaneService::XsendSystemHeartBeat()
{
    if (! sender.XhasClient())
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return false;
    }
    ownMessages.XupdateHeartBeatAndKeepAlive();
    auto bytes = ownMessages.XgetHeartBeat();
    if (bytes == nullptr || ! sender.XsendBroadcast (bytes->getData(), (unsigned) bytes->getSize()))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendSystemHeartBeat: Error writing UDP message to remote");
        return false;
    }
    return true;
}

XTCPServer* XOrvaneService::XgetTCPServer (int index) const
{
    // Index 0 is control, 1 update, 2 group; any other index, or an empty slot, gives nullptr.
    switch (index)
    {
        case 0: return controlServer.get();
        case 1: return updateServer.get();
        case 2: return groupServer.get();
        default: return nullptr;
    }
}
