#pragma once
#include "foundation/XJuceHeaders.h"
#include "support/XServerEndpoint.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "ids/XOrvaneDeviceID.h"
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class XTCPServer;
class XTCPProcessor;

// A newer-family device for tests: control and update TCP ports and a UDP port on this host
// (inside the test's network namespace). It answers heartbeat-driven discovery (DevInfo,
// KeepAlive), parameter requests, subscriptions, image and file transfers, can answer busy or
// stay silent, reports its own value changes as Update messages to the update connections that
// subscribed them, and records everything it receives. Datagrams are handled on one thread in
// the order they arrive, so a marker datagram tells when the ones before it are recorded.
class XOrvaneDeviceSimulator
{
public:
    enum Channel { CONTROL = 0, UPDATE = 1, UDP = 2 };

    struct Config
    {
        juce::String address { "127.0.0.1" };   // TCP listen address and the IP it reports
        juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x02 };
        juce::String model { "OrvSim" };
        juce::String name { "Simulated" };
        juce::String password { "sim-pass" };
        juce::String version { "1.0.0" };
        juce::String dnsIP { "10.77.0.254" };
        juce::String timeZone { "UTC0" };
        int controlPort = 0;                      // 0: a free port
        int updatePort = 0;
        int udpPort = 0;                          // receives broadcasts (bound to every address)
        int runtimeUdpPort = 19153;               // where UDP test answers go
        unsigned status = 0;
    };

    struct Received
    {
        Channel channel;
        VelmarOrvaneCommandID command;
        std::vector<std::pair<std::string, std::string>> segments;   // target, value bytes
        std::vector<juce::uint8> raw;
        double timeMs;
    };

    XOrvaneDeviceSimulator();
    explicit XOrvaneDeviceSimulator (const Config& config);
    ~XOrvaneDeviceSimulator();

    bool start();
    void stop();

    int controlPort() const { return config.controlPort; }
    int updatePort() const { return config.updatePort; }
    int udpPort() const { return config.udpPort; }
    juce::uint64 deviceID() const;
    juce::String macText() const;
    const Config& getConfig() const { return config; }
    // An identity with the simulator's address, ports and MAC, for the runtime's requests.
    std::unique_ptr<XOrvaneDeviceID> makeIdentity() const;

    // A heartbeat datagram to ip:port.
    bool sendHeartBeat (const juce::String& ip, int port, const juce::String& destMac = "00-00-00-00-00-00");
    bool sendDatagram (const juce::String& ip, int port, const void* data, size_t size);
    // Sends a marker datagram to the simulator's own UDP port and waits until it is recorded:
    // every datagram that reached the port before it is recorded by then. Markers are recorded
    // as UDP "Lock" messages.
    bool udpBarrier (int timeoutMs = 20000);

    // Values answered to Get/GetStr and written by Set/SetStr.
    void setValue (const juce::String& target, const juce::String& value);
    juce::String getValue (const juce::String& target) const;
    // Images for Upload/Download and files for the file commands.
    void setBlob (const juce::String& target, const juce::MemoryBlock& data);
    juce::MemoryBlock getBlob (const juce::String& target) const;
    void setFile (const juce::String& name, const juce::MemoryBlock& data);
    juce::MemoryBlock getFile (const juce::String& name) const;
    bool hasFile (const juce::String& name) const;

    // A DSP design as the device holds it: the images, and the hashes it reports for them
    // (the sizes reported are the images' own). Presets by slot (0 to 199): the image (80-byte
    // header and value text) and its hash; the preset information reports the length of the
    // value text, and the name and no-mute byte of the image's header.
    struct Design
    {
        juce::String projectID;
        juce::MemoryBlock netlist;
        juce::String netlistHash;
        juce::MemoryBlock schematic;
        juce::String schematicHash;
        std::map<int, std::pair<juce::MemoryBlock, juce::String>> presets;
        juce::MemoryBlock currentValues;   // "target:value;...\r"
    };
    void setDesign (const Design& design);
    // A lying device: sizes reported apart from what it holds (for a preset: the text length).
    void setReportedSizes (juce::uint32 netlist, juce::uint32 schematic);
    void setReportedPresetSize (int slot, juce::uint32 textLength);
    void setReportedFileSize (const juce::String& name, juce::uint32 size);
    // Download requests of a target so far.
    int downloadCount (const juce::String& target) const;

    // The next count control requests (keep-alives left out) are answered "Error" /Int/Error:10.
    void setBusyReplies (int count) { busyReplies = count; }
    // Requests are recorded but never answered.
    void setSilent (bool shouldBeSilent) { silent = shouldBeSilent; }
    // Every control request is answered "Error" /Int/Error:code (0: off).
    void setErrorReplies (int code) { errorCode = code; }
    // Control requests whose first target (up to any "[") is this one are answered "Error"
    // /Int/Error:5 (empty: off).
    void setErrorTarget (const juce::String& target);
    // Download/DownloadFile answers carry at most this many value bytes (0: all).
    void setDownloadLimit (unsigned bytes) { downloadLimit = bytes; }
    // Download answers of the target carry this many 0xFF bytes after what the device holds (a
    // device that answers with its whole table, more than it reported); 0 turns it off.
    void setDownloadPadding (const juce::String& target, unsigned bytes);
    // Control requests (keep-alives left out) are answered this long after they arrive.
    void setReplyDelay (int milliseconds) { replyDelayMs = milliseconds; }
    // DownloadFile answers for the file carry the byte at the offset inverted (a device that
    // stored the file wrongly); an empty name turns it off.
    void setFileReadBackFault (const juce::String& name, unsigned offset);
    // A raw answer sent instead of the normal one for the next control request other than a
    // keep-alive.
    void setNextRawReply (const std::vector<juce::uint8>& bytes);

    // The device's own value changes: every update connection receives one Update (or
    // UpdateStr) with those of the segments whose targets it subscribed. True when one went out.
    bool pushUpdate (const std::vector<std::pair<juce::String, juce::String>>& segments, bool asString = false);
    // Bytes to every update connection, subscribed or not: for tests of what the runtime makes of
    // whatever arrives there, beyond what a device sends.
    bool pushRaw (const void* data, unsigned size);
    bool pushUnsolicited (const std::vector<std::pair<juce::String, juce::String>>& segments, bool asString = false);
    int updateConnectionCount() const;
    // Connections accepted so far on the control or update port.
    int connectionsOpened (Channel channel) const;

    // Called on the receiving thread with every message once it is recorded; set before start().
    void setReceiveObserver (std::function<void (const Received&)> observer) { receiveObserver = std::move (observer); }
    // Keeps at most this many records, dropping the oldest (0: all), for long runs.
    void setRecordLimit (size_t limit) { recordLimit = limit; }

    std::vector<Received> received (Channel channel) const;
    std::vector<Received> received (Channel channel, VelmarOrvaneCommandID command) const;
    // Waits until the condition over the records holds.
    bool waitFor (std::function<bool (const XOrvaneDeviceSimulator&)> condition, int timeoutMs) const;
    bool waitForCount (Channel channel, VelmarOrvaneCommandID command, size_t count, int timeoutMs) const;
    // The targets the update connections hold subscribed (each once).
    std::vector<juce::String> subscriptions() const;
    void clearRecords();

private:
    // Opens the servers on the configured ports and starts them; false when one cannot listen.
    bool xopen();
    class UdpReceiver;
    friend class UdpReceiver;
    class UpdateReceiver;
    friend class UpdateReceiver;
    class ControlConnections;
    void handleControl (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize);
    void handleUpdate (int connectionID, juce::MemoryBlock& message, unsigned size);
    void updateConnectionOpened (XTCPProcessor* processor);
    void updateConnectionClosed (XTCPProcessor* processor);
    void handleUdp (juce::MemoryBlock& message, unsigned size);
    Received record (Channel channel, const juce::uint8* data, unsigned size);
    void buildAnswer (const Received& request, const juce::uint8* data, unsigned size, XOrvaneMessage& answer);

    Config config;
    std::unique_ptr<XServerEndpoint> controlEndpoint;
    std::unique_ptr<UpdateReceiver> updateReceiver;
    std::unique_ptr<ControlConnections> controlConnections;
    std::atomic<int> opened[2] { { 0 }, { 0 } };
    std::unique_ptr<XTCPServer> controlServer, updateServer;
    std::unique_ptr<UdpReceiver> udpReceiver;
    std::atomic<int> barriers { 0 };

    mutable juce::CriticalSection lock;
    std::vector<Received> records;
    std::map<std::string, std::string> values;
    std::map<std::string, juce::MemoryBlock> blobs;
    std::map<std::string, juce::MemoryBlock> files;
    // Per update connection (by the ID the simulator gives it): the targets it subscribed.
    std::map<int, std::vector<juce::String>> subscribed;
    int nextConnectionID = 1;
    std::vector<juce::uint8> nextRawReply;
    std::string faultFile;
    std::string errorTarget;
    // Per slot: the preset information record (80 bytes) as the device reports it.
    std::map<int, std::vector<juce::uint8>> presetInfo;
    void setPresetRecord (int slot, const juce::MemoryBlock& image, const juce::String& hash);
    std::map<std::string, juce::uint32> reportedFileSizes;
    std::map<std::string, unsigned> downloadPadding;
    void rebuildPresetInfo();
    unsigned faultOffset = 0;
    std::atomic<int> busyReplies { 0 };
    std::atomic<bool> silent { false };
    std::atomic<int> errorCode { 0 };
    std::atomic<unsigned> downloadLimit { 0 };
    std::atomic<int> replyDelayMs { 0 };
    std::function<void (const Received&)> receiveObserver;
    std::atomic<size_t> recordLimit { 0 };
};
