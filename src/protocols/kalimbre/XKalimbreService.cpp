/*
 * Runs the older-family protocol service's life cycle: starting and stopping the UDP servers and
 * the optional TCP server, replacing the client pair, and the background loop that announces the
 * runtime and sends its heartbeat. XstartService sets the own device, builds the prepared
 * heartbeat and device-info frames, and starts the servers. run then wakes about once a second and
 * sends the heartbeat while announcing, rebuilding the prepared frames when the system device's
 * status flags change. XstopService clears the identity and drops the prepared frames under the
 * same lock the rebuild takes, so a rebuild in progress cannot bring them back afterwards.
 */
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XAssertionHook.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "ids/XDeviceID.h"
#include "network/XNetworkTimerManager.h"
#include "network/XTCPClient.h"
#include "network/XTCPServer.h"
#include "network/XUDPClient.h"
#include "network/XUDPServer.h"

// Indexed by XKalimbreBulkLoadType, so the entries must stay in that enum's order.
const juce::String XKalimbreService::C_receivingBulkLoadFileName[XKALIMBRE_BULK_LOAD_KINDS] = {
    "TempNetlistReceiveBuffer", "TempSchematicReceiveBuffer", "TempDigitalUpgradeReceiveBuffer",
    "TempPresetReceiveBuffer",  "TempFileReceiveBuffer",      "TempPanelMiniReceiveBuffer"
};

// The receiver gets two callbacks. The first answers with the runtime's device info, but only
// while announceSelf is set; the second sends a UDP test response with no target device.
XKalimbreService::XKalimbreService()
    : juce::Thread ("Kalimbre Network Service"),
      receiver (deviceListeners, values, heardAddresses,
                { [this]
                  {
                      if (announceSelf)
                          xsendSystemDeviceInfo();
                  },
                  [this] { commands.XsendDeviceUDPTestResponse (nullptr); } })
{
}

XKalimbreService::~XKalimbreService()
{
    // The stop flag is set before stopThread, so the loop leaves at its next check even if the
    // wait is not interrupted. Servers and clients are released only after the thread has had up
    // to 10 s to finish.
    stopRequested = true;
    stopThread (10000);
    xstopServers();
    XstopClient();
}

XUDPServer* XKalimbreService::XgetUDPServer (int index) const
{
    // Index 0 is the plain server, 1 the filtered one and 2 the extra one; any other index gives
    // null.
    switch (index)
    {
        case 0:  return udpServer.get();
        case 1:  return udpFilteredServer.get();
        case 2:  return udpExtraServer.get();
        default: return nullptr;
    }
}

//==============================================================================
bool XKalimbreService::XstartClient()
{
    // Each call makes a fresh pair of clients, and the TCP client takes its reply timeout from the
    // current settings. The call always returns true.
    auto tcp = std::make_shared<XTCPClient>();
    tcp->XsetReplyTimeout (settings.replyTimeoutMs);
    tcp->XstartClient();
    auto udp = std::make_shared<XUDPClient>();
    udp->XstartClient();
    // An exchange still holding an old client keeps it until it returns.
    clients.Xreplace (std::move (tcp), std::move (udp));
    return true;
}

void XKalimbreService::XstopClient()
{
    clients.Xremove();
}

bool XKalimbreService::xstartServers (juce::Array<int>* failedPorts)
{
    bool result = true;
    auto fail = [&] (int port)
    {
        if (failedPorts != nullptr)
            failedPorts->add (port);
        result = false;
    };

    // The TCP server is only rebuilt when XstartService asked for it; otherwise any existing one
    // is left alone.
    if (tcpServerWanted)
    {
        // An existing server is stopped and its thread joined, for up to 120 s, before a
        // replacement is made for the same port.
        if (tcpServer != nullptr)
        {
            tcpServer->XstopServer();
            tcpServer->stopThread (120000);
        }
        bool ok = false;
        tcpServer.reset (new XTCPServer (settings.serverTcpPort, XNETWORK_PROTOCOL_KALIMBRE, ok, settings.listenAddress));
        // ok reports whether the port was bound. A server that did not bind stays in its slot but
        // is never given a listener or started.
        if (ok)
        {
            tcpServer->XaddServerListener (this);
            tcpServer->startThread();
        }
        else
        {
            fail (settings.serverTcpPort);
        }
    }

    struct UdpSlot { std::unique_ptr<XUDPServer>* slot; int port; bool filtered; };
    // The three UDP servers share one set-up path. Only the filtered one gets this service as its
    // message filter, with filtering switched on.
    const UdpSlot slots[] = { { &udpServer, settings.udpPort, false },
                              { &udpFilteredServer, settings.udpFilteredPort, true },
                              { &udpExtraServer, settings.udpExtraPort, false } };
    for (auto& s : slots)
    {
        if (*s.slot != nullptr)
        {
            (*s.slot)->XstopServer();
            (*s.slot)->stopThread (120000);
        }
        bool bound = false;
        s.slot->reset (new XUDPKalimbreServer (s.port, bound, settings.listenAddress));
        // A port that fails to bind is recorded and the remaining servers are still tried, so one
        // failure does not stop the others from starting.
        if (! bound)
        {
            fail (s.port);
            continue;
        }
        (*s.slot)->XaddServerListener (this);
        if (s.filtered)
        {
            (*s.slot)->XaddMessageFilterListener (this);
            (*s.slot)->XsetFiltering (true);
        }
        (*s.slot)->startThread();
    }
    // False if any wanted server failed to bind.
    return result;
}

void XKalimbreService::xstopServers()
{
    // All servers are told to stop first, and their threads are joined afterwards, so they wind
    // down together instead of one after another.
    if (tcpServer != nullptr)
        tcpServer->XstopServer();
    if (udpServer != nullptr)
        udpServer->XstopServer();
    if (udpFilteredServer != nullptr)
    {
        // The filter listener is removed before the filtered server stops, so no filter call
        // reaches this service during shut-down.
        udpFilteredServer->XremoveMessageFilterListener (this);
        udpFilteredServer->XstopServer();
    }
    if (udpExtraServer != nullptr)
        udpExtraServer->XstopServer();
    for (auto* slot : { &udpServer, &udpFilteredServer, &udpExtraServer })
        if (*slot != nullptr)
            (*slot)->stopThread (120000);
    if (tcpServer != nullptr)
        tcpServer->stopThread (120000);
    // Deleted only after every thread has been joined.
    tcpServer.reset();
    udpServer.reset();
    udpFilteredServer.reset();
    udpExtraServer.reset();
}

namespace xkalimbreservice
{
    // Keeps the prepared messages from being rebuilt while the stopping service drops them.
    static juce::CriticalSection& xpreparedMessagesLock()
    {
        // A function-local static, so one lock covers every instance and exists before the first
        // use.
        static juce::CriticalSection lock;
        return lock;
    }
}

using namespace xkalimbreservice;

void XKalimbreService::xbuildPreparedMessages()
{
    // juce::CriticalSection is reentrant, so xsendSystemHeartBeat can call this while it already
    // holds the same lock.
    const juce::ScopedLock sl (xpreparedMessagesLock());
    XKalimbreCPUCommandMessage heartbeat;
    heartbeat.XinitializeMessage();
    // The status is carried in the sequence field, truncated to 16 bits. For example, status
    // 0x12345 goes out as 0x2345.
    heartbeat.XloadCommand (XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_HEARTBEAT, 0, (juce::uint16) lastStatus.load());
    heartbeat.XupdateMessageLengthAndCRC();
    // Published as a new immutable block. Readers holding the old block keep a complete frame, and
    // later loads see the new one.
    std::atomic_store (&heartbeatBytes, XKalimbreSharedBytes (std::make_shared<const juce::MemoryBlock> (
                                            heartbeat.XgetBuffer(), heartbeat.XgetBufferLength())));

    XKalimbreCPUDeviceInfoMessage info;
    info.XinitializeMessage();
    info.XloadCommand (XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_DEVICE_INFO_REQUEST, 0, 0);
    // With no own device, the info payload keeps its initialized contents. Otherwise the device is
    // read under the system device lock.
    if (auto* device = ownDevice.load())
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        info.XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XloadDeviceInfo (*device);
    }
    info.XupdateMessageLengthAndCRC();
    std::atomic_store (&deviceInfoBytes, XKalimbreSharedBytes (std::make_shared<const juce::MemoryBlock> (
                                             info.XgetBuffer(), info.XgetBufferLength())));
}

bool XKalimbreService::XstartService (XDeviceID* device, bool startTCPServer, bool announce, juce::Array<int>& failedPorts)
{
    failedPorts.clearQuick();
    // The heartbeat starts with the status kept from the last start; the loop refreshes it.
    const auto kept = lastStatus.exchange (0);
    ownDevice = device;
    lastStatus = kept;
    xbuildPreparedMessages();
    lastStatus = 0;

    stopRequested = false;
    tcpServerWanted = startTCPServer;
    announceSelf = announce;

    const bool result = xstartServers (&failedPorts);
    // The static system device is set only after the servers have been started.
    XKalimbreMessage::C_systemDevice = device;
    // Announcing needs both the TCP server and the announce flag.
    announcing = startTCPServer && announce;
    return result;
}

bool XKalimbreService::XstopService()
{
    // Announcing is cleared first, so the loop sends nothing more while the servers are stopping.
    announcing = false;
    xstopServers();
    heardAddresses.Xclear();
    stopRequested = true;
    // Wakes the loop from its one-second wait, so run returns without waiting out the turn.
    notify();
    // The identity belongs to the owner, which may delete it once the service has stopped.
    auto* device = ownDevice.exchange (nullptr);
    // The static system device is cleared only if it still points at this service's identity; one
    // set by another owner is left alone.
    XKalimbreMessage::C_systemDevice.compare_exchange_strong (device, nullptr);
    // The prepared messages describe that identity: they go with it (the next start makes them).
    const juce::ScopedLock sl (xpreparedMessagesLock());
    // Once these are null, xsendPrepared returns false and no frame describing the old identity
    // can be sent.
    std::atomic_store (&heartbeatBytes, XKalimbreSharedBytes());
    std::atomic_store (&deviceInfoBytes, XKalimbreSharedBytes());
    return true;
}

bool XKalimbreService::XsuspendService()
{
    // Unlike XstopService, the thread keeps running and the identity and prepared frames stay,
    // while the clients are released too.
    announcing = false;
    XstopClient();
    xstopServers();
    return true;
}

bool XKalimbreService::XresumeServie()
{
    // Failed ports are not collected here; announcing returns only if both flags given to
    // XstartService allow it.
    stopRequested = false;
    XstartClient();
    xstartServers (nullptr);
    announcing = tcpServerWanted && announceSelf;
    return true;
}

void XKalimbreService::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    stopRequested = false;
    try
    {
        // One device-info announcement goes out as the loop begins, before the first wait.
        if (announcing)
            xsendSystemDeviceInfo();
        while (! threadShouldExit() && ! stopRequested)
        {
            // Waits up to 1 s; notify from XstopService ends the wait early.
            wait (1000);
            if (threadShouldExit() || stopRequested)
                break;
            // Heartbeats need both announcing and an identity; a turn without them still counts
            // below.
            if (announcing && ownDevice.load() != nullptr)
                xsendSystemHeartBeat();
            ++heartbeatTurns;
        }
    }
    catch (...)
    {
        // Any exception ends the loop; it is logged and the thread returns.
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->run: Exception detected! Skipping...");
    }
}

void XKalimbreService::xsendSystemHeartBeat()
{
    if (XgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return;
    }
    juce::int64 status = 0;
    {
        // The status flags are read under the system device lock, with 0 when there is no system
        // device.
        XSystemSetting::XguardInitialized();
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        if (auto* system = XSystemSetting::C_Singleton.systemDevice.get())
            status = (juce::int64) system->statusFlags;
    }
    if (status != lastStatus.load())
    {
        lastStatus = status;
        // The own device is checked under the prepared-messages lock, so a stop that already
        // dropped the frames is not undone by this rebuild.
        const juce::ScopedLock sl (xpreparedMessagesLock());
        if (ownDevice.load() != nullptr)
            xbuildPreparedMessages();
    }
    XKalimbreCPUCommandMessage heartbeat;
    // The heartbeat goes out through the plain send, while device info goes to every interface.
    if (! xsendPrepared (XgetHeartBeatMessage(), heartbeat, false))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xsendSystemHeartBeat: Error writing UDP message to remote");
}

bool XKalimbreService::xsendSystemDeviceInfo()
{
    // Both a missing client and a missing identity stop the send with false.
    if (XgetUDPClient() == nullptr || ownDevice.load() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xsendSystemDeviceInfo: UDP Client not available. Send Aborted!");
        return false;
    }
    XKalimbreCPUDeviceInfoMessage info;
    if (! xsendPrepared (XgetDeviceInfoMessage(), info, true))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xsendSystemDeviceInfo: Error writing UDP message to remote");
        return false;
    }
    return true;
}

bool XKalimbreService::xsendPrepared (const XKalimbreSharedBytes& bytes, XKalimbreMessage& view, bool toAllInterfaces)
{
    // Null bytes mean the service has stopped or was never started.
    if (bytes == nullptr)
        return false;
    // The published bytes stay untouched: each send addresses its own copy, seen through a
    // message of the frame's kind.
    juce::MemoryBlock copy (*bytes);
    // The copy is wrapped in a message of the frame's own kind, so the send can address it without
    // changing the published block.
    view.XinitializeMessage (nullptr, copy.getData(), (juce::uint32) copy.getSize());
    return toAllInterfaces ? datagrams.XsendCommandToAllInterfaces (nullptr, &view) : datagrams.XsendCommand (nullptr, &view);
}

//==============================================================================
void XKalimbreService::XaddInterestedDSPBroadcastDeviceID (juce::int64 deviceID)
{
    const juce::ScopedLock sl (interestLock);
    // Adding an ID that is already there keeps the single existing entry.
    if (! interestList.contains (deviceID))
        interestList.set (deviceID, deviceID);
}

void XKalimbreService::XremoveInterestedDSPBroadcastDeviceID (juce::int64 deviceID)
{
    const juce::ScopedLock sl (interestLock);
    interestList.remove (deviceID);
}

void XKalimbreService::XcheckMessageFilter (XNetworkProtocol protocol, void* frame, unsigned size, bool* drop)
{
    // Without a drop flag nothing can be reported, so the frame is left to the server.
    if (drop == nullptr)
        return;
    // Frames of any other protocol are always dropped.
    if (protocol != XNETWORK_PROTOCOL_KALIMBRE)
    {
        *drop = true;
        return;
    }
    // The smaller of size - 2 and the frame's length field. For example, size 40 with field 38
    // gives 38, size 40 with field 200 gives 38, and size 1 gives 0.
    const auto length = (juce::uint16) juce::jmin (size >= 2 ? size - 2 : 0u, (unsigned) XKalimbreMessage::XreadLengthField (frame, size));
    // Frames of 10 bytes or fewer are treated as device ID 0, so they pass only if 0 is in the
    // interest list.
    const juce::uint64 id = size > 10 ? XKalimbreMessage::XgetDeviceID (frame, length) : 0;
    const juce::ScopedLock sl (interestLock);
    *drop = ! interestList.contains ((juce::int64) id);
}

// Connection events need no action from this service.
void XKalimbreService::XtcpConnectionCreatedHandler (XTCPProcessor*, int) {}
void XKalimbreService::XtcpConnectionRemovedHandler (XTCPProcessor*, int) {}
