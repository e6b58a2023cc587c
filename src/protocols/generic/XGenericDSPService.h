#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XGenericProtocolListener.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include "protocols/generic/XGenericMessageProcessingList.h"
#include "protocols/generic/XGenericProtocolFraming.h"
#include "protocols/shared/XServiceClients.h"
#include "network/XTCPGenericClient.h"
#include <atomic>
#include <map>
#include <memory>

class XGenericProtocolDescription;
class XGenericMessageDescription;
class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XUDPGenericServer;

// Drives foreign devices through their generic protocol descriptions. Each registered device
// (address, description, device attributes) gets its messages prepared once: the patterns that
// received bytes are tried against, the start messages of a new TCP connection and the
// periodic messages, which the service's thread sends from a loop of 200 ms passes. Received
// messages (TCP connections of its generic client, UDP servers it starts) become parameter
// values for its listeners; the generic parameter proxies send their reads and writes through
// it. The service holds descriptions it does not own: XreleaseProtocolDescriptions lets go of
// them before their library is replaced.
//
// Locks: the server lock (sends through a UDP server, stopping the servers) is always taken
// before the service lock (flags, tables, lists and their busy and removal flags).
class XGenericDSPService : public XGenericProtocolListener, public juce::Thread
{
public:
    XGenericDSPService();
    ~XGenericDSPService() override;

    static XGenericDSPService C_Singleton;

    // New generic TCP and UDP clients in place of the old ones; always true.
    bool XstartClient();
    // Stops and drops both clients (suspension and shut-down); sends fail until XstartClient.
    void XremoveClients();
    // Ends every registration: servers stopped, lists marked for removal, tables emptied. The
    // loop ends at its next pass. Always true.
    bool XstopService();
    // XstopService, then waits (20 s at most) until no thread still reads a description through
    // a list (the servers, which read theirs, are gone with the stop). Call before the
    // descriptions are deleted.
    void XreleaseProtocolDescriptions();

    void XsetStopFlag (bool shouldStop) { stopFlag = shouldStop; }
    bool XgetStopFlag() const { return stopFlag; }

    void XaddDSPServiceListener (XGenericDSPServiceListener* listener);
    void XremoveDSPServiceListener (XGenericDSPServiceListener* listener);

    // Registers one device's protocol; on false the error text says why, for the operator.
    bool XregisterGenericProtocolProcessing (juce::String& ipAddress, XGenericProtocolDescription* description,
                                             XDeviceGenericParameterID* deviceID, juce::String& errorText);

    // One command over TCP; with a reply description the reply is read and its values go to
    // the listeners.
    bool XsendDSPTCPCommand (XGenericProtocolDescription* description, XGenericMessageDescription* outMessage,
                             XGenericMessageDescription* replyMessage, XDSPGenericParameterID* parameterID,
                             juce::Array<juce::var*>* values, juce::var& value);
    // One command over UDP; an answer arrives at the registration's UDP server.
    bool XsendDSPUDPCommand (XGenericProtocolDescription* description, XGenericMessageDescription* outMessage,
                             XDSPGenericParameterID* parameterID, juce::Array<juce::var*>* values, juce::var& value);

    void XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port, void* data, unsigned size) override;
    void run() override;

    // The key a registration and its messages are filed under: the hash of "address:port".
    static juce::int32 XgenerateProtocolKey (const juce::String& ipAddress, int port);
    // 0x0F in the top byte and the IPv4 address in the low 32 bits (0 for another text).
    static juce::uint64 XgenerateGenericPhysicalID (const juce::String& ipAddress);

    // Seam: the sleep of one loop pass (200 ms); the timing still counts 200 ms per pass.
    void XsetPassInterval (int milliseconds) { passIntervalMs = milliseconds; }
    // Passes made since the loop started.
    int XgetPassCount() const { return passCount.load(); }
    // The local port of the UDP server of a registration's key; 0 when there is none.
    int XgetUDPServerPort (juce::int32 key) const;
    int XgetNumProcessingLists() const;

private:
    using ListTable = juce::HashMap<int, XGenericMessageProcessingList*>;

    std::shared_ptr<XTCPGenericClient> xgetTCPClient() const { return clients.XgetTCPClient(); }
    std::shared_ptr<XUDPClient> xgetUDPClient() const { return clients.XgetUDPClient(); }
    // What the transport reads of a description: one copy of its framing per description,
    // kept until the service stops (a send in progress holds its own reference).
    std::shared_ptr<XGenericProtocolFraming> xframingOf (const XGenericProtocolDescription* description);

    bool xstartUDPServer (const juce::String& ipAddress, XGenericProtocolDescription* description, juce::int32 key,
                          juce::var& localPort, juce::String& errorText);
    void xregisterProcessingMessage (int transport, const juce::String& ipAddress, int port, juce::int32 key,
                                     XGenericProtocolDescription* description, XDeviceGenericParameterID* deviceID);
    void xregisterPeriodicMessage (int transport, const juce::String& ipAddress, int port, juce::int32 key,
                                   XGenericProtocolDescription* description, XDeviceGenericParameterID* deviceID, juce::var& localPort);
    XGenericMessageProcessingList* xcreateList (XGenericProtocolDescription* description, const juce::String& ipAddress, int port,
                                                int localPort, XDeviceGenericParameterID* deviceID);
    // Sends a TCP start list on a new connection; false when no connection could be had.
    bool xsendStartupMessages (juce::int32 key, juce::String& ipAddress, XGenericProtocolDescription* description);
    void xcheckAndCleanupProcessingList();
    void xsendPeriodicMessages();

    void xprocessPQMessage (XGenericMessageProcessingList& list, const juce::uint8* data, unsigned size);
    void xtellListeners (XDSPGenericParameterID* parameterID, juce::var& value, bool createProxyIfNeeded);

    std::atomic<bool> stopFlag { false };
    bool enabled = false;
    XServiceClients<XTCPGenericClient> clients;
    juce::HashMap<int, XGenericProtocolDescription*> tcpProtocols { 101 };
    juce::HashMap<int, XGenericProtocolDescription*> udpProtocols { 101 };
    juce::HashMap<int, int> tcpSequences { 101 };
    juce::HashMap<int, int> udpSequences { 101 };
    std::map<int, std::unique_ptr<XUDPGenericServer>> udpServers;
    juce::HashMap<int, int> udpServerPorts { 101 };
    juce::CriticalSection serverLock;
    juce::HashMap<int, XUDPGenericServer*> udpServersByPort { 101 };
    ListTable tcpProcessingLists { 101 };
    ListTable tcpStartLists { 101 };
    ListTable tcpPeriodicLists { 101 };
    ListTable udpProcessingLists { 101 };
    ListTable udpPeriodicLists { 101 };
    juce::OwnedArray<XGenericMessageProcessingList> allLists;
    std::map<const XGenericProtocolDescription*, std::shared_ptr<XGenericProtocolFraming>> framings;
    juce::CriticalSection serviceLock;
    XSharedListenerList<XGenericDSPServiceListener> listeners;
    std::atomic<int> passIntervalMs { XGenericMessageProcessingList::C_passMs };
    // The longest wait of XreleaseProtocolDescriptions for a busy list.
    static constexpr juce::int64 C_releaseWaitMs = 20000;
    std::atomic<int> passCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (XGenericDSPService)
};
