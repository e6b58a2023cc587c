#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include "network/XMessageFilterListener.h"
#include "protocols/XKalimbreCPUCommand.h"
#include "protocols/XKalimbreDeviceServiceListener.h"
#include "protocols/XKalimbreDSPServiceListener.h"
#include "protocols/XServiceClients.h"
#include "network/XTCPClient.h"
#include <array>
#include <atomic>
#include <memory>

class XDeviceID;
class XDSPParameterID;
class XDSPVelmarParameterID;
class XTCPServer;
class XUDPServer;
class XKalimbreMessage;
class XKalimbreCPUDataLoadMessage;

// Ports, address and waits of the older-family service. The defaults are the protocol's;
// tests move them so that services and device simulators share one host.
struct XKalimbreServiceSettings
{
    int serverTcpPort = 10001;     // the runtime's own TCP server, when asked for
    int udpPort = 10002;           // the runtime's UDP servers
    int udpFilteredPort = 10006;   // parameter broadcasts, filtered by the interest list
    int udpExtraPort = 10003;
    int deviceTcpPort = 10001;     // where requests to devices go
    int deviceUdpPort = 10002;     // where datagrams to devices go
    juce::String listenAddress;    // empty: every local address
    int busyWaitMs = 2000;         // pause after a busy reply
    int replyTimeoutMs = 55000;    // longest wait for a silent or cut-short reply
};

// Bytes of a prepared frame, never changed once published; rebuilt frames replace them.
typedef std::shared_ptr<const juce::MemoryBlock> XKalimbreSharedBytes;

// The older-family protocol service: UDP servers for device reports, an optional TCP server
// through which others talk to the runtime as a device, clients to devices, the runtime's own
// heartbeat and device information, and the requests the live devices make.
class XKalimbreService : public juce::Thread, public XServerListener, public XMessageFilterListener
{
public:
    XKalimbreService();
    ~XKalimbreService() override;

    static XKalimbreService C_Singleton;
    // Temporary files receiving bulk loads, by XKalimbreBulkLoadType.
    static const juce::String C_receivingBulkLoadFileName[XKALIMBRE_BULK_LOAD_KINDS];

    // Seams; set before XstartClient / XstartService.
    void XsetSettings (const XKalimbreServiceSettings& newSettings) { settings = newSettings; }
    const XKalimbreServiceSettings& XgetSettings() const { return settings; }

    // ---- Life ----
    bool XstartClient();
    bool XstartService (XDeviceID* ownDevice, bool startTCPServer, bool announceSelf, juce::Array<int>& failedPorts);
    bool XstopService();
    bool XsuspendService();
    bool XresumeServie();
    // Stops and releases both clients (shut-down, after the thread has stopped).
    void XstopClient();
    void run() override;

    // ---- Listeners and interest list ----
    void XaddDeviceServiceListener (XKalimbreDeviceServiceListener* listener) { deviceListeners.Xadd (listener); }
    void XremoveDeviceServiceListener (XKalimbreDeviceServiceListener* listener) { deviceListeners.Xremove (listener); }
    void XaddDSPServiceListener (XKalimbreDSPServiceListener* listener) { dspListeners.Xadd (listener); }
    void XremoveDSPServiceListener (XKalimbreDSPServiceListener* listener) { dspListeners.Xremove (listener); }
    void XaddInterestedDSPBroadcastDeviceID (juce::int64 deviceID);
    void XremoveInterestedDSPBroadcastDeviceID (juce::int64 deviceID);

    // ---- XServerListener, XMessageFilterListener ----
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int connectionID) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int connectionID) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& request, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* status) override;
    void XudpMessageHandler (juce::MemoryBlock& datagram, unsigned size, unsigned char* status) override;
    void XcheckMessageFilter (XNetworkProtocol protocol, void* frame, unsigned size, bool* drop) override;

    // ---- Exchanges with a device over TCP ----
    bool xtcpSendCommandAndGetReply (XDeviceID* device, XKalimbreMessage* request, XKalimbreMessage* reply);
    bool xtcpSendCommand (XDeviceID* device, XKalimbreMessage* request);
    bool xtcpSendExtendedMessageCommandAndGetReply (XDeviceID* device, XKalimbreMessage* request, XKalimbreMessage* reply);
    bool xtcpSendCommandWithNoReply (XDeviceID* device, XKalimbreMessage* request);
    bool xtcpSendCommandSequenceAndGetReply (XDeviceID* device, XKalimbreCommandSequenceType type, XKalimbreCPUCommand begin,
                                             XKalimbreCPUCommand end, XKalimbreDataLoadType loadType, juce::uint16 blockSize,
                                             XKalimbreCPUDataLoadMessage* dataMessage, juce::uint8* buffer, juce::uint32 size,
                                             bool resizeReply, int progressLabel);

    // ---- UDP sends ----
    bool xudpSendCommand (XDeviceID* device, XKalimbreMessage* message);
    bool xudpSendCommandToAllInterfaces (XDeviceID* device, XKalimbreMessage* message);
    bool XsendDeviceUDPTestResponse (XDeviceID* device);

    // ---- Device information and configuration ----
    bool XperformTcpTest (XDeviceID* device);
    bool XperformUdpTest (XDeviceID* device);
    bool XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress);
    bool XsendDeviceInfoRequest();
    bool XsendNetlistInfoRequest (XDeviceID* device, unsigned* size, juce::String& name);
    bool XsendSchematicInfoRequest (XDeviceID* device, unsigned* size, juce::String& name);
    // flags, names and hashes hold 70 entries each.
    bool XsendPresetInfoRequest (XDeviceID* device, juce::uint8* flags, juce::String* names, juce::String* hashes);
    bool XreadDeviceRTClock (XDeviceID* device, juce::String& clock);
    bool XreadDeviceBastelInfo (XDeviceID* device, juce::uint8* dns, juce::String& timeZone, bool* flag, juce::String& text1,
                                juce::String& text2, juce::String& text3, juce::String& text4, juce::String& text5,
                                juce::String& text6);
    bool XloadRTClockToDevice (XDeviceID* device, juce::String clock);
    bool XloadDNSIPToDevice (XDeviceID* device, const juce::uint8* address);
    bool XloadTimeZoneToDevice (XDeviceID* device, juce::String timeZone, bool flag);
    bool XsendRemoteResetRequest (XDeviceID* device, bool byTcp, bool byUdp);
    bool xtcpSendSimpleCPUActionCommandMessage (XDeviceID* device, XKalimbreCPUCommand command, juce::uint8 action);
    bool XsendDeviceNetlistRunRequest (XDeviceID* device);
    bool XsendDeviceSiteManagerClearConfigRequest (XDeviceID* device);
    bool XsendDeviceSiteManagerConfigReloadRequest (XDeviceID* device);
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    bool XsendDeviceClearUserDataRequest (XDeviceID* device);
    bool XsendDeviceNameChangeRequest (XDeviceID* device, const juce::String& name);
    bool XsendDevicePasswordChangeRequest (XDeviceID* device, const juce::String& password);
    bool XsendDevicePresetRecallRequest (XDeviceID* device, juce::uint16 preset);
    bool XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                          const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dante1IP,
                                          const juce::uint8* dante1Gateway, const juce::uint8* dante1SubnetMask,
                                          juce::uint8 dante1Dhcp, const juce::uint8* dante2IP, const juce::uint8* dante2Gateway,
                                          const juce::uint8* dante2SubnetMask, juce::uint8 dante2Dhcp);

    // ---- Parameter reads and writes ----
    bool XsendDSPReadCommand (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32* value);
    bool XsendDSPWriteCommand (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32 value);
    bool XsendDeviceDSPMultiReadRequest (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters);
    void XobtainDSPWriteCommandString (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32 value, juce::String& text);
    void XobtainDSPReadCommandString (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::String& text);

    // ---- Image and file transfers ----
    bool XreadNetlistFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadSchematicFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool Xread3rdPartyConfigFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadMiniPanelConfigFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadCurrentDSPValueFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadPresetDataFromDevice (XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size);
    bool XreadFirmwareFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size, unsigned blockSize);
    bool XreadZipFirmwareFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size, unsigned blockSize);
    bool XloadNetlistToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool XloadSchematicToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool Xload3rdPartyConfigToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool XloadMiniPanelConfigToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool XloadPresetDataToDevice (XDeviceID* device, juce::uint16 preset, juce::uint8* data, unsigned size);
    bool XloadFirmwareToDevice (XDeviceID* device, juce::uint8* data, unsigned size, unsigned blockSize);
    bool XloadZipFirmwareToDevice (XDeviceID* device, juce::uint8* data, unsigned size, unsigned blockSize);
    bool XloadPCPanelConfigToDevice (XDeviceID* device, const juce::String& name, juce::uint8* data, unsigned size);
    bool XloadPCImageFileToDevice (XDeviceID* device, const juce::String& name, juce::uint8* data, unsigned size);
    bool XloadAndroidFirmwareToDevice (XDeviceID* device, juce::String& name, juce::uint8* data, unsigned size);
    bool XloadNetlistInfoToDevice (XDeviceID* device, unsigned size, const juce::String& name);
    bool XloadSchematicInfoToDevice (XDeviceID* device, unsigned size, const juce::String& name);
    // mask holds 70 bytes; null sends zeros.
    bool XloadPresetMaskToDevice (XDeviceID* device, juce::uint8* mask);
    bool XreadFileInfoFromDevice (XDeviceID* device, juce::String& fileName, juce::String& hash, unsigned* size);
    bool XloadFileToDevice (XDeviceID* device, juce::String& fileName, juce::String& hash, juce::uint8* data, unsigned size);

    // ---- Requests served by the runtime's own TCP server ----
    juce::uint8 xhandleBulkDataLoadMessage (XKalimbreBulkLoadType kind, XKalimbreBulkLoadAction action,
                                            XKalimbreCPUDataLoadMessage* block);

    // ---- State seen by tests and by Control ----
    std::shared_ptr<XTCPClient> XgetTCPClient() const { return clients.XgetTCPClient(); }
    std::shared_ptr<XUDPClient> XgetUDPClient() const { return clients.XgetUDPClient(); }
    XTCPServer* XgetTCPServer() const { return tcpServer.get(); }
    // 0: udpPort, 1: udpFilteredPort, 2: udpExtraPort.
    XUDPServer* XgetUDPServer (int index) const;
    bool XisAnnouncing() const { return announcing; }
    bool XisBulkLoadActive (XKalimbreBulkLoadType kind) const;
    XKalimbreSharedBytes XgetHeartBeatMessage() const { return std::atomic_load (&heartbeatBytes); }
    XKalimbreSharedBytes XgetDeviceInfoMessage() const { return std::atomic_load (&deviceInfoBytes); }

private:
    // The log texts of one kind of exchange.
    struct ExchangeTexts
    {
        const char* prefix;
        const char* writeError;
    };
    struct BulkLoadSlot
    {
        bool active = false;
        std::unique_ptr<juce::FileOutputStream> file;
        juce::uint16 expectedBlock = 0;
    };

    // Life.
    bool xstartServers (juce::Array<int>* failedPorts);
    void xstopServers();
    void xbuildPreparedMessages();
    void xsendSystemHeartBeat();
    bool xsendSystemDeviceInfo();
    bool xsendPrepared (const XKalimbreSharedBytes& bytes, XKalimbreMessage& view, bool toAllInterfaces);

    // Exchanges.
    bool xexchange (const ExchangeTexts& texts, XDeviceID* device, const juce::uint8* request, unsigned requestSize,
                    XKalimbreMessage* reply);
    void xstampRequest (XDeviceID* device, XKalimbreMessage* request, juce::uint8 transport);
    // The request as the device would get it, every byte as two lower-case hexadecimal digits
    // and a space; empty without a device.
    juce::String xrequestText (XDeviceID* device, XKalimbreMessage& request);
    void xreportProgress (juce::uint64 deviceID, juce::uint32 block, juce::uint32 blocks, int labelRow);
    bool xsimpleCommand (XDeviceID* device, XKalimbreCPUCommand command, juce::uint16 preset, const char* failure);
    // Addresses and finishes a datagram; the bytes to send (0 when there are none).
    unsigned xprepareDatagram (XDeviceID* device, XKalimbreMessage* message, const juce::String& broadcastAddress,
                               juce::String& destination);
    static juce::String xformatCommand (juce::uint16 command);
    // Whether the frame's source is the runtime itself.
    static bool xisOwnFrame (const juce::uint8* frame);

    // Transfers.
    struct TransferKind;
    bool xtransfer (const TransferKind& kind, XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size,
                    unsigned blockSize);
    bool xloadPCData (XDeviceID* device, XKalimbreCPUCommand command, const juce::String& name, const juce::uint8* data,
                      unsigned size, const char* failure);
    bool xloadImageInfo (XDeviceID* device, XKalimbreCPUCommand command, unsigned size, const juce::String& name,
                         const char* failure);

    // Inbound datagrams.
    void xhandleUDPCPUMessage (juce::uint8* frame, unsigned frameBytes, unsigned char* status);
    // One value (payload type 0) or a batch (2) to the DSP-service listeners; lastAddress, when
    // given, takes the last address read. False for a frame that does not carry its value.
    bool xhandleDSPValues (juce::uint8* frame, unsigned frameBytes, bool multi, XDSPVelmarParameterID* lastAddress);

    // Requests on the runtime's TCP server.
    void xhandleTCPCPUMessage (juce::uint8* frame, unsigned frameBytes, juce::MemoryBlock& reply, unsigned* replySize,
                               unsigned char* status);
    void xhandleTCPPCConfigMessage (juce::uint8* frame, unsigned frameBytes, juce::MemoryBlock& reply, unsigned* replySize,
                                    unsigned char* status);
    void xfinishReply (XKalimbreMessage& message, const juce::uint8* request, juce::MemoryBlock& reply, unsigned* replySize);
    void xrenameOwnDevice (const juce::String& name);

    XKalimbreServiceSettings settings;
    std::atomic<XDeviceID*> ownDevice { nullptr };
    std::atomic<bool> announcing { false };
    std::atomic<bool> stopRequested { false };
    bool tcpServerWanted = false;
    std::atomic<bool> announceSelf { false };

    std::unique_ptr<XTCPServer> tcpServer;
    std::unique_ptr<XUDPServer> udpServer, udpFilteredServer, udpExtraServer;
    // Held by every exchange that uses them, so suspension never deletes one in use.
    XServiceClients<XTCPClient> clients;

    XSharedListenerList<XKalimbreDeviceServiceListener> deviceListeners;
    XSharedListenerList<XKalimbreDSPServiceListener> dspListeners;

    juce::CriticalSection interestLock;
    juce::HashMap<juce::int64, juce::int64> interestList { 101 };

    // Prepared frames: immutable bytes swapped atomically.
    XKalimbreSharedBytes heartbeatBytes, deviceInfoBytes;
    std::atomic<juce::int64> lastStatus { 0 };

    mutable juce::CriticalSection bulkLock;
    std::array<BulkLoadSlot, XKALIMBRE_BULK_LOAD_KINDS> bulkSlots;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreService)
};
