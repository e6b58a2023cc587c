/*
 * Declares the older-family protocol service. It is a thread, the listener for its own TCP and UDP
 * servers, and the message filter for the filtered UDP server. Its public calls are either
 * life-cycle methods, implemented in the service source, or thin inline methods that forward to
 * collaborators: exchanger for TCP exchanges, datagrams for UDP sends, commands, parameters and
 * transfers for requests to devices, receiver for incoming datagrams, and requests for the
 * runtime's own TCP server. The collaborators are members built from the fields declared before
 * them, which they share with the service.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include "network/XMessageFilterListener.h"
#include "protocols/kalimbre/XKalimbreBulkLoads.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "protocols/kalimbre/XKalimbreDatagramReceiver.h"
#include "protocols/kalimbre/XKalimbreDatagramSender.h"
#include "protocols/kalimbre/XKalimbreDeviceCommands.h"
#include "protocols/kalimbre/XKalimbreDeviceServiceListener.h"
#include "protocols/kalimbre/XKalimbreDSPServiceListener.h"
#include "protocols/kalimbre/XKalimbreExchanger.h"
#include "protocols/kalimbre/XKalimbreParameterRequests.h"
#include "protocols/kalimbre/XKalimbreRequestServer.h"
#include "protocols/kalimbre/XKalimbreServiceSettings.h"
#include "protocols/kalimbre/XKalimbreTransfers.h"
#include "protocols/kalimbre/XKalimbreValueReports.h"
#include "protocols/shared/XServiceClients.h"
#include "network/XTCPClient.h"
#include <atomic>
#include <memory>

class XDeviceID;
class XDSPParameterID;
class XDSPVelmarParameterID;
class XTCPServer;
class XUDPServer;
class XKalimbreMessage;
class XKalimbreCPUDataLoadMessage;

// Bytes of a prepared frame, never changed once published; rebuilt frames replace them.
typedef std::shared_ptr<const juce::MemoryBlock> XKalimbreSharedBytes;

// The older-family protocol service: UDP servers for device reports, an optional TCP server
// through which others talk to the runtime as a device, clients to devices, the runtime's own
// heartbeat and device information, and the requests the live devices make. The service runs
// the servers, the clients and the heartbeat; the work of each kind of message is done by a
// collaborator that holds only what it needs.
class XKalimbreService : public juce::Thread, public XServerListener, public XMessageFilterListener
{
public:
    XKalimbreService();
    ~XKalimbreService() override;

    // A static instance of the service. Its destructor runs at program exit and stops the thread,
    // the servers and the clients.
    static XKalimbreService C_Singleton;
    // Temporary files receiving bulk loads, by XKalimbreBulkLoadType.
    static const juce::String C_receivingBulkLoadFileName[XKALIMBRE_BULK_LOAD_KINDS];

    // Seams; set before XstartClient / XstartService.
    void XsetSettings (const XKalimbreServiceSettings& newSettings) { settings = newSettings; }
    // Returned by reference, so a later XsetSettings changes what this reference shows.
    const XKalimbreServiceSettings& XgetSettings() const { return settings; }

    // ---- Life ----
    bool XstartClient();
    // ownDevice stays owned by the caller and must live until XstopService returns. failedPorts is
    // cleared and then lists each port that did not bind; the result is false if any did.
    bool XstartService (XDeviceID* ownDevice, bool startTCPServer, bool announceSelf, juce::Array<int>& failedPorts);
    // Ends announcing, stops the servers, forgets heard addresses and wakes the loop so run
    // returns. The clients remain, and the identity and prepared frames are dropped.
    bool XstopService();
    // Stops clients and servers but keeps the thread, the identity and the prepared frames, so
    // XresumeServie can bring the service back.
    bool XsuspendService();
    // Makes new clients and servers from the current settings and restores announcing from the
    // flags given to XstartService. Ports that fail to bind are not reported.
    bool XresumeServie();
    // Stops and releases both clients (shut-down, after the thread has stopped).
    void XstopClient();
    // The heartbeat loop. It returns when the thread is told to exit or when XstopService sets
    // stopRequested.
    void run() override;

    // ---- Listeners and interest list ----
    void XaddDeviceServiceListener (XKalimbreDeviceServiceListener* listener) { deviceListeners.Xadd (listener); }
    // Device listeners are shared with the exchanger, the receiver and the request server; DSP
    // listeners are shared with parameters and values.
    void XremoveDeviceServiceListener (XKalimbreDeviceServiceListener* listener) { deviceListeners.Xremove (listener); }
    void XaddDSPServiceListener (XKalimbreDSPServiceListener* listener) { dspListeners.Xadd (listener); }
    void XremoveDSPServiceListener (XKalimbreDSPServiceListener* listener) { dspListeners.Xremove (listener); }
    // Only datagrams whose device ID is in this list pass the filtered UDP server. Adding an ID
    // twice keeps a single entry.
    void XaddInterestedDSPBroadcastDeviceID (juce::int64 deviceID);
    void XremoveInterestedDSPBroadcastDeviceID (juce::int64 deviceID);

    // ---- XServerListener, XMessageFilterListener ----
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int connectionID) override;
    // Both connection handlers do nothing.
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int connectionID) override;
    // TCP requests go straight to the request server, on the server's thread, with their reply
    // block and status.
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& request, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* status) override
    {
        requests.XtcpMessageHandler (connectionID, request, size, reply, replySize, status);
    }
    // Datagrams without a known sender reach the receiver with an empty address.
    void XudpMessageHandler (juce::MemoryBlock& datagram, unsigned size, unsigned char* status) override
    {
        receiver.XudpMessageHandler (datagram, size, status, {});
    }
    // A datagram with the dotted address it came from (empty when not known), as the UDP
    // servers hand it over.
    void XudpMessageWithSenderHandler (juce::MemoryBlock& datagram, unsigned size, unsigned char* status,
                                       const juce::String& senderAddress) override
    {
        receiver.XudpMessageHandler (datagram, size, status, senderAddress);
    }
    // Whether the device's heartbeats still come from ip: a device heard there does not move
    // away from it.
    bool XisDeviceStillHeardAt (juce::uint64 deviceID, const juce::String& ip) const { return heardAddresses.XisHeardAt (deviceID, ip); }
    // Sets drop for every frame: foreign protocols are dropped, and Kalimbre frames pass only when
    // their device ID is of interest.
    void XcheckMessageFilter (XNetworkProtocol protocol, void* frame, unsigned size, bool* drop) override;

    // ---- Exchanges with a device over TCP ----
    bool xtcpSendCommandAndGetReply (XDeviceID* d, XKalimbreMessage* request, XKalimbreMessage* reply) { return exchanger.XsendCommandAndGetReply (d, request, reply); }
    bool xtcpSendCommand (XDeviceID* d, XKalimbreMessage* request) { return exchanger.XsendCommand (d, request); }
    bool xtcpSendExtendedMessageCommandAndGetReply (XDeviceID* d, XKalimbreMessage* request, XKalimbreMessage* reply)
    {
        return exchanger.XsendExtendedMessageCommandAndGetReply (d, request, reply);
    }
    bool xtcpSendCommandWithNoReply (XDeviceID* d, XKalimbreMessage* request) { return exchanger.XsendCommandWithNoReply (d, request); }
    // The sequence exchange passes every argument through unchanged.
    bool xtcpSendCommandSequenceAndGetReply (XDeviceID* d, XKalimbreCommandSequenceType type, XKalimbreCPUCommand begin,
                                             XKalimbreCPUCommand end, XKalimbreDataLoadType loadType, juce::uint16 blockSize,
                                             XKalimbreCPUDataLoadMessage* dataMessage, juce::uint8* buffer, juce::uint32 size,
                                             bool resizeReply, int progressLabel)
    {
        return exchanger.XsendCommandSequenceAndGetReply (d, type, begin, end, loadType, blockSize, dataMessage, buffer, size,
                                                          resizeReply, progressLabel);
    }

    // ---- UDP sends ----
    bool xudpSendCommand (XDeviceID* d, XKalimbreMessage* message) { return datagrams.XsendCommand (d, message); }
    // UDP sends go through datagrams, which was given the settings and the shared clients.
    bool xudpSendCommandToAllInterfaces (XDeviceID* d, XKalimbreMessage* message) { return datagrams.XsendCommandToAllInterfaces (d, message); }
    bool XsendDeviceUDPTestResponse (XDeviceID* d) { return commands.XsendDeviceUDPTestResponse (d); }

    // ---- Device information and configuration ----
    bool XperformTcpTest (XDeviceID* d) { return commands.XperformTcpTest (d); }
    // Device tests, information reads and configuration requests go through commands, which
    // combines TCP exchanges and UDP sends.
    bool XperformUdpTest (XDeviceID* d) { return commands.XperformUdpTest (d); }
    bool XperformUdpTestOnInterface (XDeviceID* d, juce::String& interfaceAddress) { return commands.XperformUdpTestOnInterface (d, interfaceAddress); }
    bool XsendDeviceInfoRequest() { return commands.XsendDeviceInfoRequest(); }
    bool XsendNetlistInfoRequest (XDeviceID* d, unsigned* size, juce::String& name) { return commands.XsendNetlistInfoRequest (d, size, name); }
    bool XsendSchematicInfoRequest (XDeviceID* d, unsigned* size, juce::String& name) { return commands.XsendSchematicInfoRequest (d, size, name); }
    // flags, names and hashes hold 70 entries each.
    bool XsendPresetInfoRequest (XDeviceID* d, juce::uint8* flags, juce::String* names, juce::String* hashes)
    {
        return commands.XsendPresetInfoRequest (d, flags, names, hashes);
    }
    bool XreadDeviceRTClock (XDeviceID* d, juce::String& clock) { return commands.XreadDeviceRTClock (d, clock); }
    bool XreadDeviceBastelInfo (XDeviceID* d, juce::uint8* dns, juce::String& timeZone, bool* flag, juce::String& text1,
                                juce::String& text2, juce::String& text3, juce::String& text4, juce::String& text5,
                                juce::String& text6)
    {
        return commands.XreadDeviceBastelInfo (d, dns, timeZone, flag, text1, text2, text3, text4, text5, text6);
    }
    bool XloadRTClockToDevice (XDeviceID* d, juce::String clock) { return commands.XloadRTClockToDevice (d, clock); }
    bool XloadDNSIPToDevice (XDeviceID* d, const juce::uint8* address) { return commands.XloadDNSIPToDevice (d, address); }
    bool XloadTimeZoneToDevice (XDeviceID* d, juce::String timeZone, bool flag) { return commands.XloadTimeZoneToDevice (d, timeZone, flag); }
    bool XsendRemoteResetRequest (XDeviceID* d, bool byTcp, bool byUdp) { return commands.XsendRemoteResetRequest (d, byTcp, byUdp); }
    bool xtcpSendSimpleCPUActionCommandMessage (XDeviceID* d, XKalimbreCPUCommand command, juce::uint8 action)
    {
        return commands.XsendSimpleCPUActionCommandMessage (d, command, action);
    }
    bool XsendDeviceNetlistRunRequest (XDeviceID* d) { return commands.XsendDeviceNetlistRunRequest (d); }
    bool XsendDeviceSiteManagerClearConfigRequest (XDeviceID* d) { return commands.XsendDeviceSiteManagerClearConfigRequest (d); }
    bool XsendDeviceSiteManagerConfigReloadRequest (XDeviceID* d) { return commands.XsendDeviceSiteManagerConfigReloadRequest (d); }
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* d) { return commands.XsendDeviceFirmwareUpgradeRunRequest (d); }
    bool XsendDeviceClearUserDataRequest (XDeviceID* d) { return commands.XsendDeviceClearUserDataRequest (d); }
    bool XsendDeviceNameChangeRequest (XDeviceID* d, const juce::String& name) { return commands.XsendDeviceNameChangeRequest (d, name); }
    bool XsendDevicePasswordChangeRequest (XDeviceID* d, const juce::String& password) { return commands.XsendDevicePasswordChangeRequest (d, password); }
    bool XsendDevicePresetRecallRequest (XDeviceID* d, juce::uint16 preset) { return commands.XsendDevicePresetRecallRequest (d, preset); }
    bool XsendDeviceEthernetSetupRequest (XDeviceID* d, const juce::uint8* ip, const juce::uint8* gateway,
                                          const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dante1IP,
                                          const juce::uint8* dante1Gateway, const juce::uint8* dante1SubnetMask,
                                          juce::uint8 dante1Dhcp, const juce::uint8* dante2IP, const juce::uint8* dante2Gateway,
                                          const juce::uint8* dante2SubnetMask, juce::uint8 dante2Dhcp)
    {
        return commands.XsendDeviceEthernetSetupRequest (d, ip, gateway, subnetMask, dhcp, dante1IP, dante1Gateway, dante1SubnetMask,
                                                         dante1Dhcp, dante2IP, dante2Gateway, dante2SubnetMask, dante2Dhcp);
    }

    // ---- Parameter reads and writes ----
    bool XsendDSPReadCommand (XDeviceID* d, XDSPVelmarParameterID* parameter, juce::int32* value) { return parameters.XsendDSPReadCommand (d, parameter, value); }
    // Parameter reads and writes go through parameters, which also reports to the DSP listeners.
    bool XsendDSPWriteCommand (XDeviceID* d, XDSPVelmarParameterID* parameter, juce::int32 value) { return parameters.XsendDSPWriteCommand (d, parameter, value); }
    bool XsendDeviceDSPMultiReadRequest (XDeviceID* d, juce::Array<XDSPParameterID*>& list) { return parameters.XsendDeviceDSPMultiReadRequest (d, list); }
    void XobtainDSPWriteCommandString (XDeviceID* d, XDSPVelmarParameterID* parameter, juce::int32 value, juce::String& text)
    {
        parameters.XobtainDSPWriteCommandString (d, parameter, value, text);
    }
    void XobtainDSPReadCommandString (XDeviceID* d, XDSPVelmarParameterID* parameter, juce::String& text)
    {
        parameters.XobtainDSPReadCommandString (d, parameter, text);
    }

    // ---- Image and file transfers ----
    bool XreadNetlistFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadNetlistFromDevice (d, buffer, size); }
    // Transfers to and from a device go through transfers, which works only through TCP exchanges.
    bool XreadSchematicFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadSchematicFromDevice (d, buffer, size); }
    bool Xread3rdPartyConfigFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.Xread3rdPartyConfigFromDevice (d, buffer, size); }
    bool XreadMiniPanelConfigFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadMiniPanelConfigFromDevice (d, buffer, size); }
    bool XreadCurrentDSPValueFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size) { return transfers.XreadCurrentDSPValueFromDevice (d, buffer, size); }
    bool XreadPresetDataFromDevice (XDeviceID* d, juce::uint16 preset, juce::uint8* buffer, unsigned size)
    {
        return transfers.XreadPresetDataFromDevice (d, preset, buffer, size);
    }
    bool XreadFirmwareFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size, unsigned blockSize)
    {
        return transfers.XreadFirmwareFromDevice (d, buffer, size, blockSize);
    }
    bool XreadZipFirmwareFromDevice (XDeviceID* d, juce::uint8* buffer, unsigned size, unsigned blockSize)
    {
        return transfers.XreadZipFirmwareFromDevice (d, buffer, size, blockSize);
    }
    bool XloadNetlistToDevice (XDeviceID* d, juce::uint8* data, unsigned size) { return transfers.XloadNetlistToDevice (d, data, size); }
    bool XloadSchematicToDevice (XDeviceID* d, juce::uint8* data, unsigned size) { return transfers.XloadSchematicToDevice (d, data, size); }
    bool Xload3rdPartyConfigToDevice (XDeviceID* d, juce::uint8* data, unsigned size) { return transfers.Xload3rdPartyConfigToDevice (d, data, size); }
    bool XloadMiniPanelConfigToDevice (XDeviceID* d, juce::uint8* data, unsigned size) { return transfers.XloadMiniPanelConfigToDevice (d, data, size); }
    bool XloadPresetDataToDevice (XDeviceID* d, juce::uint16 preset, juce::uint8* data, unsigned size)
    {
        return transfers.XloadPresetDataToDevice (d, preset, data, size);
    }
    bool XloadFirmwareToDevice (XDeviceID* d, juce::uint8* data, unsigned size, unsigned blockSize)
    {
        return transfers.XloadFirmwareToDevice (d, data, size, blockSize);
    }
    bool XloadZipFirmwareToDevice (XDeviceID* d, juce::uint8* data, unsigned size, unsigned blockSize)
    {
        return transfers.XloadZipFirmwareToDevice (d, data, size, blockSize);
    }
    bool XloadPCPanelConfigToDevice (XDeviceID* d, const juce::String& name, juce::uint8* data, unsigned size)
    {
        return transfers.XloadPCPanelConfigToDevice (d, name, data, size);
    }
    bool XloadPCImageFileToDevice (XDeviceID* d, const juce::String& name, juce::uint8* data, unsigned size)
    {
        return transfers.XloadPCImageFileToDevice (d, name, data, size);
    }
    bool XloadAndroidFirmwareToDevice (XDeviceID* d, juce::String& name, juce::uint8* data, unsigned size)
    {
        return transfers.XloadAndroidFirmwareToDevice (d, name, data, size);
    }
    bool XloadNetlistInfoToDevice (XDeviceID* d, unsigned size, const juce::String& name) { return transfers.XloadNetlistInfoToDevice (d, size, name); }
    bool XloadSchematicInfoToDevice (XDeviceID* d, unsigned size, const juce::String& name) { return transfers.XloadSchematicInfoToDevice (d, size, name); }
    // mask holds 70 bytes; null sends zeros.
    bool XloadPresetMaskToDevice (XDeviceID* d, juce::uint8* mask) { return transfers.XloadPresetMaskToDevice (d, mask); }
    bool XreadFileInfoFromDevice (XDeviceID* d, juce::String& fileName, juce::String& hash, unsigned* size)
    {
        return transfers.XreadFileInfoFromDevice (d, fileName, hash, size);
    }
    bool XloadFileToDevice (XDeviceID* d, juce::String& fileName, juce::String& hash, juce::uint8* data, unsigned size)
    {
        return transfers.XloadFileToDevice (d, fileName, hash, data, size);
    }

    // ---- Requests served by the runtime's own TCP server ----
    juce::uint8 xhandleBulkDataLoadMessage (XKalimbreBulkLoadType kind, XKalimbreBulkLoadAction action,
                                            XKalimbreCPUDataLoadMessage* block)
    {
        // The same bulk-load state the request server drives, so a load begun by a peer is visible
        // here too.
        return bulkLoads.XhandleBulkDataLoadMessage (kind, action, block);
    }

    // ---- State seen by tests and by Control ----
    std::shared_ptr<XTCPClient> XgetTCPClient() const { return clients.XgetTCPClient(); }
    // Both getters return a shared pointer that keeps its client alive even after a later
    // XstopClient or XsuspendService.
    std::shared_ptr<XUDPClient> XgetUDPClient() const { return clients.XgetUDPClient(); }
    // A raw pointer, valid only until the next start, stop or suspend replaces or deletes the
    // server.
    XTCPServer* XgetTCPServer() const { return tcpServer.get(); }
    // 0: udpPort, 1: udpFilteredPort, 2: udpExtraPort.
    XUDPServer* XgetUDPServer (int index) const;
    // True only between a start or resume that asked for both the TCP server and announcing and
    // the next stop or suspend.
    bool XisAnnouncing() const { return announcing; }
    // Turns of the heartbeat loop finished so far, whether or not a heartbeat went out in them.
    int XgetHeartbeatTurns() const { return heartbeatTurns; }
    // Read from the same bulk-load state that peers drive through the TCP server.
    bool XisBulkLoadActive (XKalimbreBulkLoadType kind) const { return bulkLoads.XisActive (kind); }
    // A snapshot of the prepared frame. It is null after XstopService and stays valid for its
    // holder even when a rebuild replaces it.
    XKalimbreSharedBytes XgetHeartBeatMessage() const { return std::atomic_load (&heartbeatBytes); }
    XKalimbreSharedBytes XgetDeviceInfoMessage() const { return std::atomic_load (&deviceInfoBytes); }

private:
    // Rebuilds every wanted server, stopping any existing one first; failedPorts may be null.
    bool xstartServers (juce::Array<int>* failedPorts);
    void xstopServers();
    // Takes the prepared-messages lock itself and publishes both frames.
    void xbuildPreparedMessages();
    void xsendSystemHeartBeat();
    bool xsendSystemDeviceInfo();
    // Sends a private copy of the published bytes through view; null bytes give false.
    bool xsendPrepared (const XKalimbreSharedBytes& bytes, XKalimbreMessage& view, bool toAllInterfaces);

    // Read when servers and clients are started, so changes apply at the next start or resume.
    XKalimbreServiceSettings settings;
    // Set by XstartService and cleared by XstopService. It is read from the loop, the request
    // server and the frame build on other threads.
    std::atomic<XDeviceID*> ownDevice { nullptr };
    // Gates the heartbeats of the loop; cleared first by stop and suspend.
    std::atomic<bool> announcing { false };
    // Set to end the loop; reset by XstartService, XresumeServie and at the start of run.
    std::atomic<bool> stopRequested { false };
    // A plain bool, written by XstartService and read by xstartServers and XresumeServie.
    bool tcpServerWanted = false;
    // Besides gating announcing, it decides whether the receiver's callback answers with device
    // info.
    std::atomic<bool> announceSelf { false };

    // Owned servers; each is stopped and its thread joined before it is replaced or deleted.
    std::unique_ptr<XTCPServer> tcpServer;
    // Indexes 0, 1 and 2 of XgetUDPServer. Only the filtered server consults XcheckMessageFilter.
    std::unique_ptr<XUDPServer> udpServer, udpFilteredServer, udpExtraServer;
    // Held by every exchange that uses them, so suspension never deletes one in use.
    XServiceClients<XTCPClient> clients;

    // Shared with collaborators, which call their listeners from the network threads.
    XSharedListenerList<XKalimbreDeviceServiceListener> deviceListeners;
    XSharedListenerList<XKalimbreDSPServiceListener> dspListeners;

    // Guards interestList between the filter calls from the UDP server thread and the add and
    // remove calls.
    juce::CriticalSection interestLock;
    // Keys and values are both the device ID; 101 is the map's initial slot count.
    juce::HashMap<juce::int64, juce::int64> interestList { 101 };

    // Prepared frames: immutable bytes swapped atomically.
    XKalimbreSharedBytes heartbeatBytes, deviceInfoBytes;
    // The status flags the current heartbeat frame was built from. A different value read by the
    // loop triggers a rebuild.
    std::atomic<juce::int64> lastStatus { 0 };
    // Incremented at the end of each loop turn, whether or not a heartbeat was sent.
    std::atomic<int> heartbeatTurns { 0 };

    // Collaborators, each given the fields above that its work needs.
    XKalimbreDatagramSender datagrams { settings, clients };
    XKalimbreExchanger exchanger { settings, clients, deviceListeners };
    XKalimbreDeviceCommands commands { exchanger, datagrams };
    XKalimbreParameterRequests parameters { exchanger, dspListeners };
    XKalimbreTransfers transfers { exchanger };
    XKalimbreValueReports values { dspListeners };
    XHeardAddresses heardAddresses;
    // Also takes the two callbacks set up in the service's constructor.
    XKalimbreDatagramReceiver receiver;
    // Given the temporary file names, indexed by bulk-load kind.
    XKalimbreBulkLoads bulkLoads { C_receivingBulkLoadFileName };
    // Reads ownDevice directly, so XstopService clearing it takes effect for the next rename at
    // once.
    XKalimbreRequestServer requests { ownDevice, deviceListeners, values, bulkLoads };

    JUCE_DECLARE_NON_COPYABLE (XKalimbreService)
};
