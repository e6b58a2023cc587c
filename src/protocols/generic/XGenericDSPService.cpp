/*
 * Runs generic-protocol traffic for registered devices, each filed under a key hashed from address
 * and port. Registration builds lists of processing, periodic and TCP start messages, sends the
 * start messages at once, and may start a UDP server for the device. allLists owns every list
 * while the key tables point into it, all under serviceLock; where serverLock is also held, it is
 * taken first. The thread sleeps until something is registered, then each pass sends the periodic
 * messages that are due, marking lists busy while they are in use. XstopService clears the tables
 * and marks the lists for removal; cleanup frees only lists that are not busy.
 */
#include "protocols/generic/XGenericDSPService.h"
#include "foundation/XAssertionHook.h"
#include "definitions/XGenericProtocolDescription.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDSPGenericParameterID.h"
#include "localisation/XTextTables.h"
#include "network/XNetworkClock.h"
#include "network/XNetworkTimerManager.h"
#include "network/XTCPGenericClient.h"
#include "network/XUDPClient.h"
#include "network/XUDPGenericServer.h"

XGenericDSPService::XGenericDSPService() : juce::Thread ("Generic Control Network Service") {}

XGenericDSPService::~XGenericDSPService()
{
    stopFlag = true;
    // The thread is stopped first, so no pass uses a server or list while they are torn down.
    stopThread (10000);
    {
        const juce::ScopedLock sl (serverLock);
        for (auto& entry : udpServers)
        {
            // Each server thread gets up to 120 s to end before it is deleted.
            entry.second->stopThread (120000);
            entry.second.reset();
        }
        udpServers.clear();
    }
    {
        const juce::ScopedLock sl (serviceLock);
        // Clearing allLists deletes every list, because it owns them.
        allLists.clear();
    }
    clients.Xremove();
}

juce::int32 XGenericDSPService::XgenerateProtocolKey (const juce::String& ipAddress, int port)
{
    return (juce::int32) (ipAddress + ":" + juce::String (port)).hashCode();
}

juce::uint64 XGenericDSPService::XgenerateGenericPhysicalID (const juce::String& ipAddress)
{
    juce::uint8 ip[4] = {};
    juce::uint64 id = XDSPGenericParameterID::C_physicalIDMark;
    if (XUtility::XconvertStringToIPAddress (ipAddress, ip))
        id |= ((juce::uint64) ip[0] << 24) | ((juce::uint64) ip[1] << 16) | ((juce::uint64) ip[2] << 8) | (juce::uint64) ip[3];
    return id;
}

//==============================================================================
bool XGenericDSPService::XstartClient()
{
    auto freshTCP = std::make_shared<XTCPGenericClient>();
    freshTCP->XsetIdleTimeout (500);
    // The service receives the generic messages that this client reads.
    freshTCP->XaddGenericMessageListener (this);
    freshTCP->XstartClient();
    auto freshUDP = std::make_shared<XUDPClient>();
    freshUDP->XstartClient();
    clients.Xreplace (freshTCP, freshUDP);
    return true;
}

void XGenericDSPService::XremoveClients()
{
    clients.Xremove();
}

void XGenericDSPService::XaddDSPServiceListener (XGenericDSPServiceListener* listener)
{
    listeners.Xadd (listener);
}

void XGenericDSPService::XremoveDSPServiceListener (XGenericDSPServiceListener* listener)
{
    listeners.Xremove (listener);
}

std::shared_ptr<XGenericProtocolFraming> XGenericDSPService::xframingOf (const XGenericProtocolDescription* description)
{
    const juce::ScopedLock sl (serviceLock);
    auto& framing = framings[description];
    // One framing per description, made on first request and then shared; the map holds it until
    // XstopService clears the map, and a caller's shared pointer keeps it alive after that.
    if (framing == nullptr)
        framing = std::make_shared<XGenericProtocolFraming> (*description);
    return framing;
}

int XGenericDSPService::XgetUDPServerPort (juce::int32 key) const
{
    const juce::ScopedLock sl (serviceLock);
    // 0 when the key has no server.
    return udpServerPorts.contains (key) ? udpServerPorts[key] : 0;
}

int XGenericDSPService::XgetNumProcessingLists() const
{
    const juce::ScopedLock sl (serviceLock);
    return allLists.size();
}

//==============================================================================
XGenericMessageProcessingList* XGenericDSPService::xcreateList (XGenericProtocolDescription* description, const juce::String& ipAddress,
                                                                int port, int localPort, XDeviceGenericParameterID* deviceID)
{
    // The list gets a fresh parameter ID filled from the description, then from the device ID when
    // one is given; the address is set last, so it wins over both.
    auto* list = new XGenericMessageProcessingList (description, ipAddress, port, localPort);
    list->parameterID = std::make_unique<XDSPGenericParameterID>();
    description->XinitializeParameterIDData (list->parameterID.get());
    if (deviceID != nullptr)
        list->parameterID->XcopyFromDeviceIDObject (deviceID);
    list->parameterID->ipAddress = ipAddress;
    return list;
}

void XGenericDSPService::xregisterProcessingMessage (int transport, const juce::String& ipAddress, int port, juce::int32 key,
                                                     XGenericProtocolDescription* description, XDeviceGenericParameterID* deviceID)
{
    const juce::ScopedLock sl (serviceLock);
    // Any transport other than UDP is checked against the TCP table.
    auto& table = transport == VelmarControlTransportUDP ? udpProcessingLists : tcpProcessingLists;
    // A key already filed is left alone, so registering the same device twice adds no second list.
    if (table.contains (key))
        return;

    // The list always goes into allLists, but it is filed in a table only for TCP or UDP
    // transport.
    auto* list = allLists.add (xcreateList (description, ipAddress, port, 0, deviceID));
    for (auto* message : description->XgetProcessingList())
        list->XaddProcessingMessage (new XGenericMessage (message), -1, -1, -1);
    if (transport == VelmarControlTransportTCP || transport == VelmarControlTransportUDP)
        table.set (key, list);
}

void XGenericDSPService::xregisterPeriodicMessage (int transport, const juce::String& ipAddress, int port, juce::int32 key,
                                                   XGenericProtocolDescription* description, XDeviceGenericParameterID* deviceID,
                                                   juce::var& localPort)
{
    const juce::ScopedLock sl (serviceLock);
    auto& table = transport == VelmarControlTransportUDP ? udpPeriodicLists : tcpPeriodicLists;
    if (table.contains (key))
        return;

    // The local port, which is the bound UDP server port or 0, is stored in the list so that a
    // pass can send through that server.
    auto* list = allLists.add (xcreateList (description, ipAddress, port, (int) localPort, deviceID));
    const juce::OwnedArray<XGenericOutgoingMessageDescription>* records = nullptr;
    if (transport == VelmarControlTransportTCP)
        records = &description->XgetTCPPeriodicMessages();
    else if (transport == VelmarControlTransportUDP)
        records = &description->XgetUDPPeriodicMessages();

    if (records != nullptr)
    {
        for (auto* record : *records)
        {
            if (record->message == nullptr)
                continue;
            auto message = std::make_unique<XGenericMessage> (record->message);
            int sequence = 0;
            unsigned length = 0;
            // Each periodic message is bound to the list's parameter ID and built once, here; a
            // message that fails to load or build is logged and left out, and the others are still
            // registered.
            if (! message->XloadMessageParamID (list->parameterID.get(), nullptr, juce::var(), localPort, sequence)
                || message->XgenerateMessageBuffer (length) == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->xregisterPeriodicMessage: Error preparing periodic message "
                                               + juce::String (record->messageID) + ". Skipping");
                continue;
            }
            // Ownership passes to the list, together with the record's period, start offset and
            // send gap.
            list->XaddProcessingMessage (message.release(), record->periodicTime, record->startOffset, record->sendGap);
        }
    }
    if (transport == VelmarControlTransportTCP || transport == VelmarControlTransportUDP)
        table.set (key, list);
}

bool XGenericDSPService::xstartUDPServer (const juce::String& ipAddress, XGenericProtocolDescription* description, juce::int32 key,
                                          juce::var& localPort, juce::String& errorText)
{
    const juce::ScopedLock sl (serviceLock);
    // Every failure writes the address and the description's configured UDP port into errorText.
    const auto failed = [&]
    {
        errorText = XLiteral::get (239) + ipAddress + ":" + juce::String (description->udpServerPort);
        return false;
    };

    // A key that already has a server or a port is refused.
    if (udpServerPorts.contains (key) || udpServers.count (key) != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService::xstartUDPServer: *** UDP port already used" + juce::String (description->udpServerPort));
        return failed();
    }

    bool ok = false;
    // The constructor reports through ok whether the server could be made.
    auto server = std::make_unique<XUDPGenericServer> (description->udpServerPort, ok);
    if (! ok)
        return failed();
    server->XsetGenericProtocol (ipAddress, xframingOf (description).get());
    const int boundPort = server->XisBound() ? server->XgetBoundPort() : -1;
    // localPort becomes the port actually bound, or -1 when the server is not bound; the caller's
    // periodic list takes it from here.
    localPort = boundPort;

    server->XaddGenericListener (this);
    server->startThread();
    // The server is filed three ways: by bound port for sending in the pass, by key to its port,
    // and by key to the owning pointer.
    udpServersByPort.set (boundPort, server.get());
    udpServerPorts.set (key, boundPort);
    udpServers[key] = std::move (server);
    return true;
}

bool XGenericDSPService::xsendStartupMessages (juce::int32 key, juce::String& ipAddress, XGenericProtocolDescription* description)
{
    // With no TCP client there is nothing to send, and that counts as success, as does a key with
    // no start list.
    auto client = xgetTCPClient();
    if (client == nullptr)
        return true;

    // The start bytes are copied, so that no list is held across the network exchange.
    juce::Array<juce::MemoryBlock> messages;
    juce::Array<int> gaps;
    {
        const juce::ScopedLock sl (serviceLock);
        auto* list = tcpStartLists[key];
        if (list == nullptr)
            return true;
        for (int i = 0; i < list->XgetNumMessages(); ++i)
        {
            messages.add (juce::MemoryBlock (list->buffers[i], list->lengths[i]));
            gaps.add (list->sendGaps[i]);
        }
    }
    juce::Array<void*> data;
    juce::Array<unsigned> sizes;
    for (auto& message : messages)
    {
        data.add (message.getData());
        sizes.add ((unsigned) message.getSize());
    }
    const auto framing = xframingOf (description);
    // The start messages are sent in order with their gaps; the connection closes afterwards
    // unless the description keeps TCP open.
    return client->XsendStartupMessage (ipAddress, description->remotePort, framing.get(), ! description->tcpKeep,
                                        data, sizes, gaps);
}

bool XGenericDSPService::XregisterGenericProtocolProcessing (juce::String& ipAddress, XGenericProtocolDescription* description,
                                                             XDeviceGenericParameterID* deviceID, juce::String& errorText)
{
    if (description == nullptr)
        return false;

    // The first lists wake the loop that sleeps while nothing is registered (after the lock is
    // released, whichever way the registration ends).
    struct FirstListsWake
    {
        ~FirstListsWake()
        {
            if (wasEmpty && service.XgetNumProcessingLists() > 0)
                service.notify();
        }
        XGenericDSPService& service;
        bool wasEmpty;
    };
    // wasEmpty is read before any list is added, and the wake object is declared before the lock.
    const FirstListsWake wake { *this, XgetNumProcessingLists() == 0 };
    const juce::ScopedLock sl (serviceLock);
    juce::int32 key = 0;
    juce::var localPort (0);

    // A device with its own UDP server is keyed by the description's UDP server port; a server
    // that cannot start ends the registration before anything is filed under that key.
    if (description->needUDPServer)
    {
        key = XgenerateProtocolKey (ipAddress, description->udpServerPort);
        if (! xstartUDPServer (ipAddress, description, key, localPort, errorText))
            return false;
        udpProtocols.set (key, description);
        udpSequences.set (key, 0);
        xregisterProcessingMessage (VelmarControlTransportUDP, ipAddress, description->udpServerPort, key, description, deviceID);
    }
    else if (description->transport == VelmarControlTransportUDP)
    {
        // A UDP device without a server of its own is filed under its address and port, so
        // that every such device gets its periodic messages.
        key = XgenerateProtocolKey (ipAddress, description->remotePort);
    }

    if (description->transport == VelmarControlTransportUDP)
    {
        // For UDP transport the periodic list is filed under the key chosen above.
        xregisterPeriodicMessage (VelmarControlTransportUDP, ipAddress, description->remotePort, key, description, deviceID, localPort);
    }
    else if (description->transport == VelmarControlTransportTCP)
    {
        const auto tcpKey = XgenerateProtocolKey (ipAddress, description->remotePort);
        // The same address and port may be registered again only with the same description; such a
        // repeat files nothing new and still returns true.
        if (tcpProtocols.contains (tcpKey))
        {
            if (tcpProtocols[tcpKey] != description)
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:"
                                               + ipAddress + ":" + juce::String (description->remotePort));
                errorText = XLiteral::get (236) + ipAddress;
                return false;
            }
        }
        else
        {
            tcpProtocols.set (tcpKey, description);
            tcpSequences.set (tcpKey, 0);
            xregisterProcessingMessage (VelmarControlTransportTCP, ipAddress, description->remotePort, tcpKey, description, deviceID);

            if (! tcpStartLists.contains (tcpKey))
            {
                auto* list = allLists.add (xcreateList (description, ipAddress, description->remotePort, 0, deviceID));
                // The key's sequence is passed by reference into each start message's load and
                // stored back afterwards, so later messages continue from it.
                int sequence = tcpSequences[tcpKey];
                for (auto* record : description->XgetTCPStartMessages())
                {
                    if (record->message == nullptr)
                        continue;
                    auto message = std::make_unique<XGenericMessage> (record->message);
                    unsigned length = 0;
                    if (! message->XloadMessageParamID (list->parameterID.get(), nullptr, juce::var(), juce::var(), sequence)
                        || message->XgenerateMessageBuffer (length) == nullptr)
                    {
                        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XregisterGenericProtocolProcessing: Error preparing start message "
                                                       + juce::String (record->messageID) + ". Skipping");
                        continue;
                    }
                    // Start messages have no period (-1): they are sent once, through
                    // xsendStartupMessages.
                    list->XaddProcessingMessage (message.release(), -1, record->startOffset, record->sendGap);
                }
                tcpStartLists.set (tcpKey, list);
                tcpSequences.set (tcpKey, sequence);
            }
            xregisterPeriodicMessage (VelmarControlTransportTCP, ipAddress, description->remotePort, tcpKey, description, deviceID, localPort);

            // A failed start send fails the registration, releases the connection to the device,
            // and puts the address and port into errorText.
            if (! xsendStartupMessages (tcpKey, ipAddress, description))
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping");
                errorText = XLiteral::get (237) + ipAddress + ":" + juce::String (description->remotePort) + XLiteral::get (238);
                if (auto client = xgetTCPClient())
                    client->XreleaseConnection (ipAddress, description->remotePort, xframingOf (description).get());
                return false;
            }
        }
    }

    // enabled lets the periodic pass send; XstopService clears it.
    enabled = true;
    return true;
}

//==============================================================================
void XGenericDSPService::xsendPeriodicMessages()
{
    // Sends each message of a claimed list whose period has elapsed, sleeping that message's gap
    // after it except for the list's last message, then releases the list under serviceLock, so
    // cleanup, which tests busy under the same lock, never frees a list in the middle of a send.
    auto sendList = [this] (XGenericMessageProcessingList& list, const std::function<void (int)>& send)
    {
        for (int i = 0; i < list.XgetNumMessages(); ++i)
        {
            if (! list.XisTimeout (i))
                continue;
            send (i);
            if (list.sendGaps[i] > 0 && i < list.XgetNumMessages() - 1)
                juce::Thread::sleep (list.sendGaps[i]);
        }
        const juce::ScopedLock sl (serviceLock);
        list.busy = false;
    };
    // Claims every idle list of a table by setting busy under the lock; the sends then run outside
    // it. Nothing is claimed without a client or while the service is disabled.
    auto collect = [this] (ListTable& table, bool clientExists)
    {
        juce::Array<XGenericMessageProcessingList*> collected;
        const juce::ScopedLock sl (serviceLock);
        if (! clientExists || ! enabled)
            return collected;
        for (ListTable::Iterator it (table); it.next();)
        {
            auto* list = it.getValue();
            if (! list->busy)
            {
                list->busy = true;
                collected.add (list);
            }
        }
        return collected;
    };

    auto tcp = xgetTCPClient();
    for (auto* list : collect (tcpPeriodicLists, tcp != nullptr))
        sendList (*list, [&] (int i)
        {
            // A periodic message never closes the connection.
            tcp->XsendMessage (list->address, list->port, xframingOf (list->description).get(), false,
                               const_cast<unsigned char*> (list->buffers[i]), list->lengths[i]);
        });

    auto udp = xgetUDPClient();
    for (auto* list : collect (udpPeriodicLists, udp != nullptr))
    {
        // serverLock is held across the whole UDP list, so XstopService cannot delete the server
        // being sent through; the server is found by the list's local port.
        const juce::ScopedLock sl (serverLock);
        XUDPGenericServer* server = nullptr;
        if (list->localPort > 0)
        {
            const juce::ScopedLock ll (serviceLock);
            server = udpServersByPort[list->localPort];
        }
        sendList (*list, [&] (int i)
        {
            auto* bytes = const_cast<unsigned char*> (list->buffers[i]);
            // A list with its own server sends from that server; otherwise the shared UDP client
            // sends with the list's local port.
            if (server != nullptr)
                server->XsendMessage (list->address, list->port, bytes, list->lengths[i]);
            else
                udp->XsendMessage (list->address, list->port, list->localPort, bytes, list->lengths[i]);
        });
    }
}

void XGenericDSPService::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    stopFlag = false;
    passCount = 0;
    int cleanupCounter = 0;
    try
    {
        while (! threadShouldExit() && ! stopFlag)
        {
            // Nothing registered: asleep until the first registration (or a stop) wakes it; the
            // passes then start afresh, each after a full interval.
            bool nothingRegistered = false;
            {
                const juce::ScopedLock sl (serviceLock);
                nothingRegistered = allLists.isEmpty();
            }
            if (nothingRegistered)
            {
                wait (-1);
                continue;
            }
            // Each pass waits the full interval first; a notify, from a stop or a first
            // registration, ends the wait early.
            wait (passIntervalMs.load());
            if (threadShouldExit() || stopFlag)
                break;
            xsendPeriodicMessages();
            ++passCount;
            // Counted in C_passMs steps, not in the actual wait: with steps of 100, the 601st pass
            // passes 60000 and runs the cleanup.
            cleanupCounter += XGenericMessageProcessingList::C_passMs;
            if (cleanupCounter > 60000)
            {
                xcheckAndCleanupProcessingList();
                cleanupCounter = 0;
            }
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->run: Exception detected! Skipping...");
    }
}

//==============================================================================
bool XGenericDSPService::XstopService()
{
    stopFlag = true;
    // The flag and notify end the loop; the thread is not joined here.
    notify();
    {
        const juce::ScopedLock sl (serviceLock);
        // Disabled before anything is torn down, so a pass that collects after this sends nothing.
        enabled = false;
    }
    if (auto client = xgetTCPClient())
        client->XinactivateConnections();

    const juce::ScopedLock sl (serverLock);
    {
        std::map<int, std::unique_ptr<XUDPGenericServer>> servers;
        {
            const juce::ScopedLock ll (serviceLock);
            // The servers are taken out of the tables under serviceLock, then stopped with only
            // serverLock held, so their receiving threads can still take serviceLock and finish.
            servers.swap (udpServers);
            udpServerPorts.clear();
            udpServersByPort.clear();
        }
        for (auto& entry : servers)
        {
            entry.second->stopThread (120000);
            entry.second.reset();
        }
    }
    {
        const juce::ScopedLock ll (serviceLock);
        for (auto* table : { &tcpProcessingLists, &tcpStartLists, &tcpPeriodicLists, &udpProcessingLists, &udpPeriodicLists })
        {
            for (ListTable::Iterator it (*table); it.next();)
                it.getValue()->removal = true;
            table->clear();
        }
        tcpProtocols.clear();
        udpProtocols.clear();
        tcpSequences.clear();
        udpSequences.clear();
        // The servers that read them are gone.
        framings.clear();
    }
    xcheckAndCleanupProcessingList();
    return true;
}

void XGenericDSPService::xcheckAndCleanupProcessingList()
{
    const juce::ScopedLock sl (serviceLock);
    // Walks backwards, so removing an entry does not skip the next one.
    for (int i = allLists.size(); --i >= 0;)
    {
        auto* list = allLists.getUnchecked (i);
        if (list->removal && ! list->busy)
            allLists.remove (i);
    }
}

void XGenericDSPService::XreleaseProtocolDescriptions()
{
    XstopService();
    // A receiving thread or a loop pass may still hold a list (and read its description).
    const auto start = XNetworkClock::Xnow();
    // Polls every 5 ms, freeing lists as they stop being busy, for at most C_releaseWaitMs.
    while (XgetNumProcessingLists() > 0 && XNetworkClock::Xnow() - start < C_releaseWaitMs)
    {
        juce::Thread::sleep (5);
        xcheckAndCleanupProcessingList();
    }
    // Lists still present after the wait are logged and left in place.
    if (XgetNumProcessingLists() > 0)
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XreleaseProtocolDescriptions: A busy list did not end. Continuing");
}
