#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include "network/XOrvaneProtocolListener.h"
#include "network/XMessageFilterListener.h"
#include "network/XTCPOrvaneClient.h"
#include "ids/XUnique32BitID.h"
#include "protocols/XOrvaneMessage.h"
#include "protocols/XOrvaneDeviceServiceListener.h"
#include "protocols/XOrvaneDSPServiceListener.h"
#include "protocols/XOrvaneControlCommandListener.h"
#include "protocols/XOrvaneServiceClients.h"
#include <atomic>
#include <map>
#include <memory>

class XDeviceID;
class XOrvaneDeviceID;
class XDSPParameterID;
class XTCPServer;
class XUDPServer;
class XTCPProcessor;

// Sampling rate value as the caller passes it; the service sends the number.
typedef int VelmarDSPSamplingRate;

// Ports, addresses and waits of the newer-family service. The defaults are the protocol's;
// tests move them so that several services and device simulators share one host.
struct XOrvaneServiceSettings
{
    int controlPort = 19150;        // the runtime's TCP servers
    int updatePort = 19151;
    int groupPort = 19152;
    int udpPort = 19153;            // the runtime's UDP server
    int deviceUdpPort = 19153;      // where broadcasts, heartbeats and UDP tests go
    int deviceControlPort = 19150;  // a device's control port, where its keep-alives come from
    juce::String listenAddress;     // empty: every local address
    int heartbeatPeriodMs = 1000;
    int resetDelayMs = 5000;
    int batchPauseMs = 20;
    XTCPOrvaneClientTimings clientTimings;
};

// Bytes of a prepared message, never changed once published; rebuilt messages replace it.
typedef std::shared_ptr<const juce::MemoryBlock> XOrvaneSharedBytes;

// Carries out a reset requested over TCP after a pause, on its own thread.
class XOrvaneResetProcessor : public juce::Thread
{
public:
    XOrvaneResetProcessor();
    ~XOrvaneResetProcessor() override;
    void run() override;

    std::atomic<class XOrvaneService*> service { nullptr };
    int delayMs = 5000;
};

// The newer-family protocol service: servers for devices and peers, clients to devices,
// the runtime's own heartbeat and answers, and the requests the live devices make.
class XOrvaneService : public juce::Thread,
                       public XServerListener,
                       public XOrvaneProtocolListener,
                       public XMessageFilterListener
{
public:
    XOrvaneService();
    ~XOrvaneService() override;

    static XOrvaneService C_Singleton;
    static const juce::String C_broadcastAddress;
    // Total size accepted for a file that a peer uploads to the runtime.
    static const juce::uint32 C_maxRequestFileSize = 1u << 30;

    // Seams; set before XstartClient / XstartService.
    void XsetSettings (const XOrvaneServiceSettings& newSettings) { settings = newSettings; }
    const XOrvaneServiceSettings& XgetSettings() const { return settings; }

    // ---- Life ----
    bool XstartClient();
    bool XstartService (XDeviceID* systemDevice, bool startTCPServers, bool openConnectionsToHeardDevices, bool heartbeat,
                        bool deviceFilter, juce::Array<int>& failedPorts);
    bool XstopService();
    bool XstopClient();
    bool XsuspendService();
    bool XresumeServie();
    // Application shut-down, after XstopService and XstopClient: drops the prepared messages,
    // so that nothing of the service outlives the application's objects.
    void XreleasePreparedMessages();
    void run() override;

    // ---- Listener lists ----
    void XaddDeviceServiceListener (XOrvaneDeviceServiceListener* listener);
    void XremoveDeviceServiceListener (XOrvaneDeviceServiceListener* listener);
    void XaddDSPServiceListener (XOrvaneDSPServiceListener* listener);
    void XremoveDSPServiceListener (XOrvaneDSPServiceListener* listener);
    void XaddControlCommandListener (XOrvaneControlCommandListener* listener);
    void XremoveControlCommandListener (XOrvaneControlCommandListener* listener);

    // ---- The runtime's own messages ----
    void XupdateSystemDeviceInfoMessage();
    void xupdateSystemHeartBeatAndKeepAliveMessage();
    // Rebuilds the heartbeat when needed and broadcasts it.
    bool XsendSystemHeartBeat();
    bool xudpSendBroadcastCommand (XOrvaneMessage* message, bool unused = false);
    bool xudpSendBroadcastCommand (const void* data, unsigned size);
    bool xudpSendBroadcastCommandToAllInterfaces (XOrvaneMessage* message);
    bool xudpSendBroadcastCommandToAllInterfaces (const void* data, unsigned size);
    XOrvaneSharedBytes XgetHeartBeatMessage() const { return xload (heartbeatBytes); }
    XOrvaneSharedBytes XgetStatusKeepAliveMessage() const { return xload (statusKeepAliveBytes); }
    XOrvaneSharedBytes XgetDeviceInfoMessage() const { return xload (deviceInfoAnswerBytes); }
    XOrvaneSharedBytes XgetDeviceInfoRequestMessage() const { return xload (deviceInfoRequestBytes); }

    // ---- Used by the handlers and requests ----
    void xcheckAndCreateUpdateTCPConnection (juce::uint64 deviceID, juce::String& ip, int updatePort);
    bool xcheckUDPSourceMac (const juce::uint8* text, unsigned length, juce::uint64& deviceID);
    // The file a peer's file request names: only "/./" names inside the file request folder
    // (no "..", no absolute path, no symbolic link leading out). False otherwise.
    static bool XresolveRequestFile (const juce::uint8* name, unsigned length, juce::File& file);

    // ---- XServerListener, XOrvaneProtocolListener, XMessageFilterListener ----
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) override;
    void XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size) override;
    void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned size, bool* drop) override;
    void xhandleDeviceInfoReplyMessage (XOrvaneMessage& reply);

    // ---- Exchanges and device commands ----
    bool xtcpSendControlCommandAndGetReply (XDeviceID* device, XOrvaneMessage* request, juce::MemoryBlock& reply, unsigned& replyLength);
    bool xtcpSendControlCommandNoReply (XDeviceID* device, XOrvaneMessage* request);
    bool xtcpSendUpdateAysncCommand (XDeviceID* device, XOrvaneMessage* request);
    bool XsendTCPCommand (XDeviceID* device, const juce::String& target, const juce::String& value);
    // The same: a numeric "Set", whatever command is passed.
    bool XsendTCPCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value);
    bool XsendTCPStringCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value);
    bool XsendTCPBinaryCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                const juce::uint8* data, int size);
    bool XsendDeviceInfoRequest (XDeviceID* device);
    bool XsendDevicePresetRecall (XDeviceID* device, unsigned preset);
    bool XsendDevicePowerOnPresetRequest (XDeviceID* device, juce::uint16 preset);
    bool XremoveDevicePreset (XDeviceID* device, juce::Array<juce::uint16>& presets);
    bool XsendDeviceSamplingRateSetRequest (XDeviceID* device, VelmarDSPSamplingRate rate);
    bool XsetDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned netlistSize,
                               juce::String& schematicHash, unsigned schematicSize);
    bool XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                          const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dnsIP,
                                          const juce::uint8* dante1IP = nullptr, const juce::uint8* dante1Gateway = nullptr,
                                          const juce::uint8* dante1Subnet = nullptr, juce::uint8 dante1Dhcp = 0,
                                          const juce::uint8* dante2IP = nullptr, const juce::uint8* dante2Gateway = nullptr,
                                          const juce::uint8* dante2Subnet = nullptr, juce::uint8 dante2Dhcp = 0);
    bool XsendDeviceRemoteResetRequest (XDeviceID* device, bool byTCP, bool byUDP);
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    bool XdisconnectRemoteDevice (XDeviceID* device, bool releaseControl, bool releaseUpdate);

    // ---- File and image transfers ----
    bool XloadDeviceNetlist (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDeviceSchematic (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDeviceGroupID (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDevice3rdPartyConfig (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDeviceCardConfigInfo (XDeviceID* device, const juce::uint8* data, unsigned size);
    bool XloadDevicePresetData (XDeviceID* device, juce::uint16 preset, const juce::uint8* data, unsigned size);
    bool XloadDeviceFile (XDeviceID* device, juce::String& fileName, const juce::uint8* data, unsigned size);
    bool XdeleteDeviceFile (XDeviceID* device, juce::String& fileName);
    bool XreadDeviceFileInfo (XDeviceID* device, juce::String& fileName, unsigned& size, juce::String& hash);
    bool XreadDeviceFile (XDeviceID* device, juce::String& fileName, juce::uint8* buffer, unsigned size);
    bool XreadDeviceNetlist (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadDeviceSchematic (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadDevice3rdPartyConfig (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadDevicePresetData (XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size);
    bool XreadDeviceCurrentDSPValue (XDeviceID* device, juce::uint8* buffer, unsigned& size);
    // Per preset number: flag 0 for a preset the device holds (0xFF otherwise), the length of
    // its value text (its image is the 80-byte header followed by that text), name and hash.
    bool XreadDevicePresetInfo (XDeviceID* device, juce::uint8* flags, int* lengths, juce::String* names, juce::String* hashes,
                                juce::uint16 count);
    bool XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned& netlistSize,
                                juce::String& schematicHash, unsigned& schematicSize);
    bool XreadDeviceResourceInfo (XDeviceID* device, int& temperature, int& pmdaUsed1, int& dmdaUsed1, int& extMemUsed1,
                                  int& pmdaUsed2, int& dmdaUsed2, int& extMemUsed2, int& dspErrWrite);
    bool XreadDeviceRTClock (XDeviceID* device, juce::String& clock);
    bool XreadDeviceSchedulerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash);
    bool XreadDeviceControllerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash);

    // ---- Parameter access, subscriptions and UDP tests ----
    bool XsendDSPWrite (XDeviceID* device, juce::String& target, int value);
    bool XsendDSPRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, int* value);
    bool XsendCTLRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, juce::String& value);
    bool XsendDeviceDSPMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters);
    bool XsendDeviceCTLMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters);
    void XobtainDSPWriteCommandString (XDeviceID* device, juce::String& target, int value, juce::String& text);
    void XobtainDSPReadCommandString (XDeviceID* device, juce::String& target, juce::String& text);
    bool XsendDSPSubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets);
    bool XsendDSPUnsubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets);
    bool XperformUdpTest (XDeviceID* device);
    bool XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress);

    // ---- State seen by tests and by Control ----
    std::shared_ptr<XTCPOrvaneClient> XgetControlClient() const { return clients.XgetControlClient(); }
    std::shared_ptr<XTCPOrvaneClient> XgetUpdateClient() const { return clients.XgetUpdateClient(); }
    XTCPServer* XgetTCPServer (int index) const;
    bool XisHeartBeatOn() const { return heartbeatOn; }
    bool XisResetStarted() const { return resetStarted; }
    int XgetUpdateConnectionCount() const;
    juce::uint64 XgetSystemDeviceID() const;
    // Project group members: device ID -> countdown (-1 not heard yet).
    std::map<juce::int64, int> XgetProjectGroupCountdowns() const;
    juce::String XgetProjectGroupAddress (juce::int64 deviceID) const;

private:
    // Receives the messages of one of the two clients and says which one it was.
    class ClientAdapter : public XOrvaneProtocolListener
    {
    public:
        ClientAdapter (XOrvaneService& s, bool control) : service (s), fromControl (control) {}
        void XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size) override;
    private:
        XOrvaneService& service;
        bool fromControl;
    };

    struct DeviceAddress
    {
        juce::uint64 deviceID = 0;
        juce::String ip;
        int controlPort = 0;
        int updatePort = 0;
    };

    static void xlogError (const juce::String& text);
    static XOrvaneSharedBytes xload (const XOrvaneSharedBytes& slot);
    void xstore (XOrvaneSharedBytes& slot, XOrvaneSharedBytes bytes);
    static XOrvaneSharedBytes xbytesOf (const XOrvaneMessage& message);

    void xclientMessageHandler (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl);
    bool xdeviceCheck (XDeviceID* device, DeviceAddress& address) const;
    int xexchange (const DeviceAddress& address, const void* request, unsigned size, juce::MemoryBlock& reply, unsigned& replySize);
    static bool xisOkReply (int result, const juce::MemoryBlock& reply);
    // Sends a request and checks for an "Ok" answer, logging as the reads and queries do.
    bool xrequestWithOkReply (XDeviceID* device, const XOrvaneMessage& request, juce::MemoryBlock& reply, unsigned& replyLength,
                              const char* operation);
    // Splits the targets into messages of at most 255 segments, each with an empty value.
    static void xbuildTargetMessages (VelmarOrvaneCommandID command, const juce::Array<juce::String*>& targets,
                                      juce::Array<XOrvaneSharedBytes>& messages);
    bool xsendUpdateMessages (const DeviceAddress& address, const juce::Array<XOrvaneSharedBytes>& messages);
    void xreportProgress (juce::uint64 deviceID, bool start, bool end, int labelRow, double fraction);
    bool xloadImage (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target, const juce::uint8* data,
                     unsigned size, int labelRow);
    bool xreadImage (XDeviceID* device, const juce::String& target, juce::uint8* buffer, unsigned size, int labelRow,
                     const char* operation, const char* readBackError);
    bool xreadEnableInfo (XDeviceID* device, const juce::String& target, juce::String& fileName, bool& enabled,
                          juce::String& hash, const char* operation);
    void xdeliverValues (juce::uint64 deviceID, XOrvaneMessage& answer);
    juce::String xownMacText() const;

    // TCP handler steps.
    void xreplyWith (const XOrvaneMessage& message, juce::MemoryBlock& reply, unsigned* replySize);
    void xreplyWithBytes (const XOrvaneSharedBytes& bytes, juce::MemoryBlock& reply, unsigned* replySize);
    void xreplyError (int code, juce::MemoryBlock& reply, unsigned* replySize);
    void xhandleProjectGroup (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize);
    void xhandleFileRequest (VelmarOrvaneCommandID command, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize);
    void xhandleHeartBeat (juce::MemoryBlock& message, unsigned size);
    void xhandleUdpRun (juce::MemoryBlock& message, unsigned size);
    void xhandleUdpReset (juce::MemoryBlock& message, unsigned size);
    void xhandleUdpEthernet (juce::MemoryBlock& message, unsigned size);
    bool xaddressesRuntime (const juce::uint8* value, unsigned length) const;
    // Whether a port a device announces lies in 1 to 65535; one that does not is logged once
    // per device, under the operation's name.
    bool xcheckAnnouncedPort (juce::uint64 deviceID, juce::int64 port, const char* operation);

    void xheartbeatSwitch (bool on);
    bool xstartServers (bool logAndReport, juce::Array<int>* failedPorts);
    void xstopServers();
    friend class XOrvaneResetProcessor;
    void xrunReset();

    template <typename ListenerType, typename Function>
    void xforEachListener (const juce::Array<ListenerType*>& list, Function&& function) const;

    XOrvaneServiceSettings settings;
    std::atomic<XDeviceID*> systemDevice { nullptr };
    juce::String ownMacText;
    std::atomic<bool> heartbeatOn { false };
    std::atomic<bool> stopRequested { false };
    bool tcpServersWanted = false;
    std::atomic<bool> openConnectionsToHeardDevices { false };
    bool heartbeatWanted = false;
    std::unique_ptr<XTCPServer> controlServer, updateServer, groupServer;
    std::unique_ptr<XUDPServer> udpServer;
    ClientAdapter controlAdapter { *this, true };
    ClientAdapter updateAdapter { *this, false };
    XOrvaneServiceClients clients { controlAdapter, updateAdapter };

    mutable juce::CriticalSection connectionLock;
    XUnique32BitID connectionIDs;
    juce::HashMap<int, XTCPProcessor*> updateConnections { 101 };

    juce::CriticalSection badPortLock;
    juce::SortedSet<juce::uint64> devicesWithBadPorts;

    std::atomic<bool> deviceFilterOn { false };
    juce::Array<juce::uint64> deviceFilterList;

    mutable juce::CriticalSection listenerLock;
    juce::Array<XOrvaneDeviceServiceListener*> deviceListeners;
    juce::Array<XOrvaneDSPServiceListener*> dspListeners;
    // Counts removals, so that a walk over a snapshot re-checks membership only after one.
    std::atomic<int> dspListenerRemovals { 0 };
    juce::Array<XOrvaneControlCommandListener*> controlListeners;

    // Prepared messages: immutable bytes swapped under the swap lock.
    mutable juce::SpinLock swapLock;
    XOrvaneSharedBytes keepAliveBytes, statusKeepAliveBytes, deviceInfoRequestBytes, deviceInfoAnswerBytes, heartbeatBytes;
    juce::CriticalSection rebuildLock;
    juce::String lastHeartBeatSignature;
    std::atomic<juce::int64> lastStatus { -1 };

    std::atomic<bool> resetStarted { false };
    XOrvaneResetProcessor resetThread;

    mutable juce::CriticalSection serviceLock;
    juce::HashMap<juce::int64, juce::String> projectGroupAddresses { 101 };
    juce::HashMap<juce::int64, int> projectGroupCountdowns { 101 };

    JUCE_DECLARE_NON_COPYABLE (XOrvaneService)
};

template <typename ListenerType, typename Function>
inline void XOrvaneService::xforEachListener (const juce::Array<ListenerType*>& list, Function&& function) const
{
    XListenerSnapshot::XcallReverse (listenerLock, list, function);
}
