/*
 * Declares the protocol service as a thread that is also the listener of its own servers and
 * clients, and wires a fixed set of collaborators to each other at construction. Almost every
 * public method is a one-line forward: TCP requests go to the request server, datagrams to the
 * datagram receiver, device messages to the device messages, and outgoing commands, transfers and
 * parameter requests to the exchanger, commands, transfers and parameters objects. The service
 * itself holds the server objects, the settings, the listener lists and the switches its life
 * methods set, and runs the heartbeat loop.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include "network/XOrvaneProtocolListener.h"
#include "network/XMessageFilterListener.h"
#include "network/XTCPOrvaneClient.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneDeviceServiceListener.h"
#include "protocols/orvane/XOrvaneDSPServiceListener.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"
#include "protocols/orvane/XOrvaneAnnouncedPorts.h"
#include "protocols/orvane/XOrvaneDatagramReceiver.h"
#include "protocols/orvane/XOrvaneDatagramSender.h"
#include "protocols/orvane/XOrvaneDeviceCommands.h"
#include "protocols/orvane/XOrvaneDeviceMessages.h"
#include "protocols/orvane/XOrvaneDeviceReset.h"
#include "protocols/orvane/XOrvaneExchanger.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneParameterRequests.h"
#include "protocols/orvane/XOrvaneProjectGroup.h"
#include "protocols/orvane/XOrvaneRequestServer.h"
#include "protocols/orvane/XOrvaneServiceClients.h"
#include "protocols/orvane/XOrvaneServiceSettings.h"
#include "protocols/orvane/XOrvaneTransfers.h"
#include "protocols/orvane/XOrvaneUpdateConnections.h"
#include "protocols/orvane/XOrvaneValueReports.h"
#include <atomic>
#include <map>
#include <memory>

// Forward declarations are enough because these appear only as pointers and unique_ptr members
// here; the constructor and destructor are defined out of line, where the server headers are
// included and the types are complete.
class XDeviceID;
class XDSPParameterID;
class XTCPServer;
class XUDPServer;
class XTCPProcessor;

// The newer-family protocol service: runs the servers for devices and peers, the clients to
// devices and the runtime's heartbeat, and holds the listener lists. Requests, transfers,
// parameter access and what arrives are the collaborators' jobs; its methods forward to them.
class XOrvaneService : public juce::Thread,
                       public XServerListener,
                       public XOrvaneProtocolListener,
                       public XMessageFilterListener
{
public:
    XOrvaneService();
    ~XOrvaneService() override;

    // One instance for the whole program; its constructor only names the thread and starts
    // nothing.
    static XOrvaneService C_Singleton;
    // Total size accepted for a file that a peer uploads to the runtime.
    static const juce::uint32 C_maxRequestFileSize = XOrvaneRequestServer::C_maxRequestFileSize;

    // Seams; set before XstartClient / XstartService.
    void XsetSettings (const XOrvaneServiceSettings& newSettings) { settings = newSettings; }
    // requestServer is built with a reference to this same member, so a later XsetSettings, which
    // assigns in place, is seen by it.
    const XOrvaneServiceSettings& XgetSettings() const { return settings; }

    // ---- Life ----
    bool XstartClient();
    // systemDevice is stored, not owned, and must stay alive until XstopService clears it.
    // failedPorts is cleared and then receives each port whose server could not start; the
    // heartbeat runs only when startTCPServers and heartbeat are both true.
    bool XstartService (XDeviceID* systemDevice, bool startTCPServers, bool openConnectionsToHeardDevices, bool heartbeat,
                        bool deviceFilter, juce::Array<int>& failedPorts);
    // Sends a last heartbeat if it was on, removes the servers and ends the heartbeat loop, but
    // leaves the clients running; XstopClient stops those.
    bool XstopService();
    bool XstopClient();
    // Suspend stops heartbeat, servers and clients but keeps the device and the switches; resume
    // rebuilds from those switches and returns true even if a port failed.
    bool XsuspendService();
    bool XresumeServie();
    // Application shut-down, after XstopService and XstopClient: drops the prepared messages,
    // so that nothing of the service outlives the application's objects.
    void XreleasePreparedMessages() { ownMessages.Xrelease(); }
    // Heartbeat loop on the service's own thread; asserts it is not the message thread.
    void run() override;

    // ---- Listener lists ----
    void XaddDeviceServiceListener (XOrvaneDeviceServiceListener* l) { deviceListeners.Xadd (l); }
    void XremoveDeviceServiceListener (XOrvaneDeviceServiceListener* l) { deviceListeners.Xremove (l); }
    void XaddDSPServiceListener (XOrvaneDSPServiceListener* l) { dspListeners.Xadd (l); }
    void XremoveDSPServiceListener (XOrvaneDSPServiceListener* l) { dspListeners.Xremove (l); }
    // requestServer keeps a reference to controlListeners, so a listener added here is seen by it
    // when TCP requests arrive; the device reset, update connections and datagram receiver are
    // built with the same list.
    void XaddControlCommandListener (XOrvaneControlCommandListener* l) { controlListeners.Xadd (l); }
    void XremoveControlCommandListener (XOrvaneControlCommandListener* l) { controlListeners.Xremove (l); }

    // ---- The runtime's own messages ----
    void XupdateSystemDeviceInfoMessage() { ownMessages.XupdateDeviceInfo(); }
    // Rebuilds both messages; XsendSystemHeartBeat does this itself before each broadcast.
    void xupdateSystemHeartBeatAndKeepAliveMessage() { ownMessages.XupdateHeartBeatAndKeepAlive(); }
    // Rebuilds the heartbeat when needed and broadcasts it.
    bool XsendSystemHeartBeat();
    // The unnamed bool is ignored; every overload hands the message or bytes to the sender
    // unchanged.
    bool xudpSendBroadcastCommand (XOrvaneMessage* message, bool = false) { return sender.XsendBroadcast (message); }
    bool xudpSendBroadcastCommand (const void* data, unsigned size) { return sender.XsendBroadcast (data, size); }
    bool xudpSendBroadcastCommandToAllInterfaces (XOrvaneMessage* message) { return sender.XsendToAllInterfaces (message); }
    bool xudpSendBroadcastCommandToAllInterfaces (const void* data, unsigned size) { return sender.XsendToAllInterfaces (data, size); }
    // Prepared messages come back as shared bytes that can be null, so callers test them as
    // XsendSystemHeartBeat does.
    XOrvaneSharedBytes XgetHeartBeatMessage() const { return ownMessages.XgetHeartBeat(); }
    XOrvaneSharedBytes XgetStatusKeepAliveMessage() const { return ownMessages.XgetStatusKeepAlive(); }
    XOrvaneSharedBytes XgetDeviceInfoMessage() const { return ownMessages.XgetDeviceInfoAnswer(); }
    XOrvaneSharedBytes XgetDeviceInfoRequestMessage() const { return ownMessages.XgetDeviceInfoRequest(); }

    // ---- Used by the handlers and requests ----
    void xcheckAndCreateUpdateTCPConnection (juce::uint64 deviceID, juce::String& ip, int updatePort)
    {
        // The exchanger receives the device ID, address and update port as given.
        exchanger.XopenUpdateConnection (deviceID, ip, updatePort);
    }
    bool xcheckUDPSourceMac (const juce::uint8* text, unsigned length, juce::uint64& deviceID)
    {
        return ownMessages.XcheckSourceMac (text, length, deviceID);
    }
    // The file a peer's file request names: only "/./" names inside the file request folder
    // (no "..", no absolute path, no symbolic link leading out). False otherwise.
    static bool XresolveRequestFile (const juce::uint8* name, unsigned length, juce::File& file)
    {
        return XOrvaneRequestServer::XresolveRequestFile (name, length, file);
    }

    // ---- XServerListener, XOrvaneProtocolListener, XMessageFilterListener ----
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override { updateConnections.XconnectionCreated (processor, port); }
    // The service is the listener of all three TCP servers, so connections from each arrive here;
    // the port goes along with the processor to updateConnections.
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override { updateConnections.XconnectionRemoved (processor, port); }
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char*) override
    {
        // The trailing pointer is ignored; the request server writes any answer into reply and
        // replySize.
        requestServer.XtcpMessageHandler (connectionID, message, size, reply, replySize);
    }
    // Datagrams from the UDP server go to the datagram receiver; the trailing pointer is ignored.
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char*) override { datagramReceiver.XudpMessageHandler (message, size); }
    // A device's message on a connection of the caller's: from its control port or its update port.
    void XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size) override
    {
        // Only the device control port counts as control: a message from any other port, the
        // update port included, is handled as an update message. With deviceControlPort 5000, a
        // message from 5000 is control and one from 5001 is not.
        deviceMessages.XhandleMessage (deviceID, ip, message, size, port == settings.deviceControlPort);
    }
    // No filtering: the result flag is left as the caller set it.
    void XcheckMessageFilter (XNetworkProtocol, void*, unsigned, bool*) override {}
    void xhandleDeviceInfoReplyMessage (XOrvaneMessage& reply) { deviceMessages.XhandleDeviceInfoReply (reply); }
    // Whether the device's heartbeats still name this address (a proxy does not move away from it).
    bool XisDeviceStillHeardAt (juce::uint64 deviceID, const juce::String& ip) const { return heardAddresses.XisHeardAt (deviceID, ip); }

    // ---- Exchanges and device commands ----
    bool xtcpSendControlCommandAndGetReply (XDeviceID* d, XOrvaneMessage* request, juce::MemoryBlock& reply, unsigned& replyLength)
    {
        // Request and reply go through the exchanger; reply and replyLength carry back what it
        // received.
        return exchanger.XsendAndGetReply (d, request, reply, replyLength);
    }
    bool xtcpSendControlCommandNoReply (XDeviceID* d, XOrvaneMessage* request) { return exchanger.XsendNoReply (d, request); }
    bool xtcpSendUpdateAysncCommand (XDeviceID* d, XOrvaneMessage* request) { return exchanger.XsendUpdateAsync (d, request); }
    bool XsendTCPCommand (XDeviceID* d, const juce::String& target, const juce::String& value) { return exchanger.XsendSet (d, target, value); }
    // The same: a numeric "Set", whatever command is passed.
    bool XsendTCPCommand (XDeviceID* d, VelmarOrvaneCommandID, const juce::String& target, const juce::String& value)
    {
        return exchanger.XsendSet (d, target, value);
    }
    bool XsendTCPStringCommand (XDeviceID* d, VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value)
    {
        return exchanger.XsendStringCommand (d, command, target, value);
    }
    bool XsendTCPBinaryCommand (XDeviceID* d, VelmarOrvaneCommandID command, const juce::String& target, const juce::uint8* data, int size)
    {
        return exchanger.XsendBinaryCommand (d, command, target, data, size);
    }
    // commands was built with the exchanger, sender, clients and device messages, and each method
    // of this group forwards to it unchanged.
    bool XsendDeviceInfoRequest (XDeviceID* d) { return commands.XsendDeviceInfoRequest (d); }
    bool XsendDevicePresetRecall (XDeviceID* d, unsigned preset) { return commands.XsendDevicePresetRecall (d, preset); }
    bool XsendDevicePowerOnPresetRequest (XDeviceID* d, juce::uint16 preset) { return commands.XsendDevicePowerOnPresetRequest (d, preset); }
    bool XremoveDevicePreset (XDeviceID* d, juce::Array<juce::uint16>& presets) { return commands.XremoveDevicePreset (d, presets); }
    bool XsendDeviceSamplingRateSetRequest (XDeviceID* d, VelmarDSPSamplingRate rate) { return commands.XsendDeviceSamplingRateSetRequest (d, rate); }
    bool XsetDeviceConfigInfo (XDeviceID* d, juce::String& projectID, juce::String& netlistHash, unsigned netlistSize,
                               juce::String& schematicHash, unsigned schematicSize)
    {
        return commands.XsetDeviceConfigInfo (d, projectID, netlistHash, netlistSize, schematicHash, schematicSize);
    }
    // The second and third network blocks are optional: their pointers default to null and their
    // DHCP flags to 0, and all are passed through unchanged.
    bool XsendDeviceEthernetSetupRequest (XDeviceID* d, const juce::uint8* ip, const juce::uint8* gateway,
                                          const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dnsIP,
                                          const juce::uint8* dante1IP = nullptr, const juce::uint8* dante1Gateway = nullptr,
                                          const juce::uint8* dante1Subnet = nullptr, juce::uint8 dante1Dhcp = 0,
                                          const juce::uint8* dante2IP = nullptr, const juce::uint8* dante2Gateway = nullptr,
                                          const juce::uint8* dante2Subnet = nullptr, juce::uint8 dante2Dhcp = 0)
    {
        return commands.XsendDeviceEthernetSetupRequest (d, ip, gateway, subnetMask, dhcp, dnsIP, dante1IP, dante1Gateway, dante1Subnet,
                                                         dante1Dhcp, dante2IP, dante2Gateway, dante2Subnet, dante2Dhcp);
    }
    bool XsendDeviceRemoteResetRequest (XDeviceID* d, bool byTCP, bool byUDP) { return commands.XsendDeviceRemoteResetRequest (d, byTCP, byUDP); }
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* d) { return commands.XsendDeviceFirmwareUpgradeRunRequest (d); }
    bool XdisconnectRemoteDevice (XDeviceID* d, bool releaseControl, bool releaseUpdate)
    {
        return commands.XdisconnectRemoteDevice (d, releaseControl, releaseUpdate);
    }

    // ---- File and image transfers ----
    bool XloadDeviceNetlist (XDeviceID* d, const juce::uint8* data, unsigned size) { return transfers.XloadDeviceNetlist (d, data, size); }
    // Each load, read and delete of this group forwards unchanged to transfers.
    bool XloadDeviceSchematic (XDeviceID* d, const juce::uint8* data, unsigned size) { return transfers.XloadDeviceSchematic (d, data, size); }
    bool XloadDeviceGroupID (XDeviceID* d, const juce::uint8* data, unsigned size) { return transfers.XloadDeviceGroupID (d, data, size); }
    bool XloadDevice3rdPartyConfig (XDeviceID* d, const juce::uint8* data, unsigned size) { return transfers.XloadDevice3rdPartyConfig (d, data, size); }
    bool XloadDeviceCardConfigInfo (XDeviceID* d, const juce::uint8* data, unsigned size) { return transfers.XloadDeviceCardConfigInfo (d, data, size); }
    bool XloadDevicePresetData (XDeviceID* d, juce::uint16 preset, const juce::uint8* data, unsigned size)
    {
        return transfers.XloadDevicePresetData (d, preset, data, size);
    }
    bool XloadDeviceFile (XDeviceID* d, juce::String& fileName, const juce::uint8* data, unsigned size)
    {
        return transfers.XloadDeviceFile (d, fileName, data, size);
    }
    bool XdeleteDeviceFile (XDeviceID* d, juce::String& fileName) { return transfers.XdeleteDeviceFile (d, fileName); }
    bool XreadDeviceFileInfo (XDeviceID* d, juce::String& fileName, unsigned& size, juce::String& hash)
    {
        return transfers.XreadDeviceFileInfo (d, fileName, size, hash);
    }
    bool XreadDeviceFile (XDeviceID* d, juce::String& fileName, juce::uint8* buffer, unsigned size)
    {
        return transfers.XreadDeviceFile (d, fileName, buffer, size);
    }
    bool XreadDeviceNetlist (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadDeviceNetlist (d, buffer, size); }
    bool XreadDeviceSchematic (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadDeviceSchematic (d, buffer, size); }
    bool XreadDevice3rdPartyConfig (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadDevice3rdPartyConfig (d, buffer, size); }
    bool XreadDevicePresetData (XDeviceID* d, juce::uint16 preset, juce::uint8* buffer, unsigned size)
    {
        return transfers.XreadDevicePresetData (d, preset, buffer, size);
    }
    // Unlike the other reads, size is taken by reference here, so transfers can report a length
    // back.
    bool XreadDeviceCurrentDSPValue (XDeviceID* d, juce::uint8* buffer, unsigned& size) { return transfers.XreadDeviceCurrentDSPValue (d, buffer, size); }
    // Per preset number: flag 0 for a preset the device holds (0xFF otherwise), the length of
    // its value text (its image is the 80-byte header followed by that text), name and hash.
    bool XreadDevicePresetInfo (XDeviceID* d, juce::uint8* flags, int* lengths, juce::String* names, juce::String* hashes, juce::uint16 count)
    {
        return transfers.XreadDevicePresetInfo (d, flags, lengths, names, hashes, count);
    }
    bool XreadDeviceConfigInfo (XDeviceID* d, juce::String& projectID, juce::String& netlistHash, unsigned& netlistSize,
                                juce::String& schematicHash, unsigned& schematicSize)
    {
        return transfers.XreadDeviceConfigInfo (d, projectID, netlistHash, netlistSize, schematicHash, schematicSize);
    }
    bool XreadDeviceResourceInfo (XDeviceID* d, int& temperature, int& pmdaUsed1, int& dmdaUsed1, int& extMemUsed1,
                                  int& pmdaUsed2, int& dmdaUsed2, int& extMemUsed2, int& dspErrWrite)
    {
        return transfers.XreadDeviceResourceInfo (d, temperature, pmdaUsed1, dmdaUsed1, extMemUsed1, pmdaUsed2, dmdaUsed2, extMemUsed2,
                                                  dspErrWrite);
    }
    bool XreadDeviceRTClock (XDeviceID* d, juce::String& clock) { return transfers.XreadDeviceRTClock (d, clock); }
    bool XreadDeviceSchedulerInfo (XDeviceID* d, juce::String& fileName, bool& enabled, juce::String& hash)
    {
        return transfers.XreadDeviceSchedulerInfo (d, fileName, enabled, hash);
    }
    bool XreadDeviceControllerInfo (XDeviceID* d, juce::String& fileName, bool& enabled, juce::String& hash)
    {
        return transfers.XreadDeviceControllerInfo (d, fileName, enabled, hash);
    }

    // ---- Parameter access, subscriptions and UDP tests ----
    bool XsendDSPWrite (XDeviceID* d, juce::String& target, int value) { return parameters.XsendDSPWrite (d, target, value); }
    // Reads name the target both as text and as a hash; the result comes back through value.
    bool XsendDSPRead (XDeviceID* d, juce::String& target, juce::int64 targetHash, int* value)
    {
        return parameters.XsendDSPRead (d, target, targetHash, value);
    }
    bool XsendCTLRead (XDeviceID* d, juce::String& target, juce::int64 targetHash, juce::String& value)
    {
        return parameters.XsendCTLRead (d, target, targetHash, value);
    }
    bool XsendDeviceDSPMultipleRead (XDeviceID* d, juce::Array<XDSPParameterID*>& p) { return parameters.XsendDeviceDSPMultipleRead (d, p); }
    bool XsendDeviceCTLMultipleRead (XDeviceID* d, juce::Array<XDSPParameterID*>& p) { return parameters.XsendDeviceCTLMultipleRead (d, p); }
    void XobtainDSPWriteCommandString (XDeviceID* d, juce::String& target, int value, juce::String& text)
    {
        parameters.XobtainDSPWriteCommandString (d, target, value, text);
    }
    void XobtainDSPReadCommandString (XDeviceID* d, juce::String& target, juce::String& text) { parameters.XobtainDSPReadCommandString (d, target, text); }
    // Subscriptions take the target names as an array of string pointers and forward them to
    // parameters.
    bool XsendDSPSubscriptionMessage (XDeviceID* d, juce::Array<juce::String*>& targets) { return parameters.XsendDSPSubscriptionMessage (d, targets); }
    bool XsendDSPUnsubscriptionMessage (XDeviceID* d, juce::Array<juce::String*>& targets) { return parameters.XsendDSPUnsubscriptionMessage (d, targets); }
    bool XperformUdpTest (XDeviceID* d) { return parameters.XperformUdpTest (d); }
    bool XperformUdpTestOnInterface (XDeviceID* d, juce::String& interfaceAddress) { return parameters.XperformUdpTestOnInterface (d, interfaceAddress); }

    // ---- State seen by tests and by Control ----
    std::shared_ptr<XTCPOrvaneClient> XgetControlClient() const { return clients.XgetControlClient(); }
    std::shared_ptr<XTCPOrvaneClient> XgetUpdateClient() const { return clients.XgetUpdateClient(); }
    // 0 is control, 1 update, 2 group; nullptr for other indices or while that slot is empty.
    XTCPServer* XgetTCPServer (int index) const;
    // XresumeServie switches it back on only if XstartService asked for both TCP servers and
    // heartbeat.
    bool XisHeartBeatOn() const { return heartbeatOn; }
    bool XisResetStarted() const { return reset.XisStarted(); }
    // xstopServers drops all update connections, since the stopped servers deleted them.
    int XgetUpdateConnectionCount() const { return updateConnections.XgetCount(); }
    juce::uint64 XgetSystemDeviceID() const { return ownMessages.XgetSystemDeviceID(); }
    // Project group members: device ID -> countdown (-1 not heard yet).
    std::map<juce::int64, int> XgetProjectGroupCountdowns() const { return projectGroup.XgetCountdowns(); }
    juce::String XgetProjectGroupAddress (juce::int64 deviceID) const { return projectGroup.XgetAddress (deviceID); }

private:
    // Passes what a device sends on one of the two clients on, saying which one it was.
    class ClientAdapter : public XOrvaneProtocolListener
    {
    public:
        // fromControl says which client the adapter was given to; unlike the service's own
        // handler, the port the message came from plays no part.
        ClientAdapter (XOrvaneDeviceMessages& m, bool control) : messages (m), fromControl (control) {}
        void XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int, juce::MemoryBlock& message, unsigned size) override
        {
            messages.XhandleMessage (deviceID, ip, message, size, fromControl);
        }
    private:
        XOrvaneDeviceMessages& messages;
        bool fromControl;
    };

    // Switching on only sets the flag; switching off sends one final heartbeat per on period.
    void xheartbeatSwitch (bool on);
    // Rebuilds every server; with logAndReport false nothing is logged and TCP failures are not
    // listed, so failedPorts may be null. Returns false if any server failed.
    bool xstartServers (bool logAndReport, juce::Array<int>* failedPorts);
    void xstopServers();

    // Held by value; requestServer keeps a reference to this member.
    XOrvaneServiceSettings settings;
    // Atomic because the heartbeat thread reads it while XstartService and XstopService change it;
    // ownMessages and sender are built with it, and since std::atomic cannot be copied they
    // receive it by reference.
    std::atomic<XDeviceID*> systemDevice { nullptr };
    // Read by run each period and by XisHeartBeatOn; xheartbeatSwitch exchanges it so that only
    // one final heartbeat goes out.
    std::atomic<bool> heartbeatOn { false };
    // Set by XstopService and the destructor to end run's loop; cleared by XstartService,
    // XresumeServie and run's own start.
    std::atomic<bool> stopRequested { false };
    // Saved by XstartService so that XresumeServie can rebuild the same servers and heartbeat.
    bool tcpServersWanted = false;
    bool heartbeatWanted = false;
    // openConnectionsToHeardDevices and deviceFilterOn, set by XstartService; datagramReceiver is
    // built with it.
    XOrvaneDatagramReceiver::Switches switches;
    // Null until started and after xstopServers; each start stops and replaces any server present.
    // A server that failed to start stays in its slot.
    std::unique_ptr<XTCPServer> controlServer, updateServer, groupServer;
    // Holds an XUDPOrvaneServer, rebuilt on every start whether or not TCP servers are wanted.
    std::unique_ptr<XUDPServer> udpServer;

    XSharedListenerList<XOrvaneDeviceServiceListener> deviceListeners;
    XSharedListenerList<XOrvaneDSPServiceListener> dspListeners;
    XSharedListenerList<XOrvaneControlCommandListener> controlListeners;

    // The collaborators, each holding only what its job needs, declared in the order of use.
    XOrvaneServiceClients clients;
    XOrvaneOwnMessages ownMessages { settings, systemDevice };
    XOrvaneDatagramSender sender { settings, clients, systemDevice };
    XOrvaneExchanger exchanger { clients, ownMessages, dspListeners };
    XOrvaneValueReports values { dspListeners };
    XOrvaneAnnouncedPorts announcedPorts;
    XHeardAddresses heardAddresses;
    XOrvaneDeviceMessages deviceMessages { ownMessages, deviceListeners, exchanger, values, announcedPorts, heardAddresses };
    // What devices send on the clients goes to the device messages.
    ClientAdapter controlAdapter { deviceMessages, true };
    ClientAdapter updateAdapter { deviceMessages, false };
    XOrvaneDeviceCommands commands { exchanger, ownMessages, sender, deviceMessages, clients, dspListeners };
    XOrvaneParameterRequests parameters { settings, exchanger, values, ownMessages, sender };
    XOrvaneTransfers transfers { exchanger, deviceListeners };
    // Counted down by run once per heartbeat period; the request server and the datagram receiver
    // are built with it too.
    XOrvaneProjectGroup projectGroup;
    // Stopped in the destructor before the servers; built with the control-command list.
    XOrvaneDeviceReset reset { controlListeners };
    // Told of each TCP connection by the service's handlers and emptied by xstopServers.
    XOrvaneUpdateConnections updateConnections { settings, controlListeners };
    // Answers the TCP requests passed on by XtcpMessageHandler.
    XOrvaneRequestServer requestServer { settings, ownMessages, controlListeners, projectGroup, reset };
    // Handles each datagram from the UDP server, with the switches set by XstartService.
    XOrvaneDatagramReceiver datagramReceiver { switches, ownMessages, clients, sender, deviceListeners, controlListeners,
                                               deviceMessages, announcedPorts, heardAddresses, projectGroup, reset };

    JUCE_DECLARE_NON_COPYABLE (XOrvaneService)
};
