#pragma once
#include "foundation/XJuceHeaders.h"
#include "support/XServerEndpoint.h"
#include "ids/XKalimbreDeviceID.h"
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class XTCPServer;
class XUDPServer;

// An older-family device for tests: a TCP port for requests and a UDP port for broadcasts on
// this host (inside the test's network namespace, on 127.0.0.x). It reads and builds frames
// from the byte layout itself, without the product's message classes. It answers discovery,
// UDP tests, parameter reads, writes and batches, information records, block transfers (a
// loaded preset image also sets that preset's information), file and PC data loads; it sends
// heartbeats, events and parameter reports; it can answer busy, stay silent, cut or stretch
// its replies, answer an error or raw bytes; and it records everything it receives.
class XKalimbreDeviceSimulator
{
public:
    using Bytes = std::vector<juce::uint8>;
    enum Channel { TCP = 0, UDP = 1 };

    // Faults of the TCP replies.
    enum Fault
    {
        FAULT_NONE,
        FAULT_BUSY,           // result code 20
        FAULT_SILENT,         // no reply at all
        FAULT_SHORT_REPLY,    // a complete frame of the header only, result code 0
        FAULT_LENGTH_ABOVE,   // the length field declares more bytes than are sent
        FAULT_LENGTH_BELOW,   // the length field declares fewer bytes than are sent
        FAULT_ERROR_CODE,     // the header only, with the error code set by setErrorCode
        FAULT_RAW             // the bytes set by setRawReply
    };

    // Images moved in block sequences.
    enum Image { NETLIST, SCHEMATIC, THIRD_PARTY, MINI_PANEL, PRESET, FIRMWARE };

    struct Config
    {
        juce::String address { "127.0.0.2" };     // TCP listen address and the IP it reports
        juce::uint8 mac[6] = { 0x02, 0x00, 0x0B, 0x4D, 0x00, 0x02 };
        juce::String model { "KalSim" };
        juce::String name { "Simulated" };
        juce::String version { "2.0.1" };
        juce::String password { "kal-pass" };
        int tcpPort = 0;                            // 0: a free port
        int udpPort = 0;                            // receives broadcasts (bound to every address)
        juce::String runtimeAddress { "127.0.0.1" };
        int runtimeUdpPort = 10002;                 // where its datagrams go
        juce::uint16 firmwareBlockSize = 512;       // the device's firmware read blocks
    };

    struct Received
    {
        Channel channel;
        juce::uint8 payloadType;
        juce::uint8 resultCode;
        juce::uint16 command;     // CPU frames only
        juce::uint16 preset;
        juce::uint16 sequence;
        Bytes raw;                // the whole frame
        double timeMs;
    };

    // One parameter address as the frames carry it.
    struct Address
    {
        std::string module;
        juce::uint8 type = 0;
        juce::uint16 moduleID = 0;
        juce::uint8 channel = 0, aux = 0, param = 0;
        bool operator< (const Address& o) const
        {
            return std::tie (module, type, moduleID, channel, aux, param) < std::tie (o.module, o.type, o.moduleID, o.channel, o.aux, o.param);
        }
    };

    XKalimbreDeviceSimulator();
    explicit XKalimbreDeviceSimulator (const Config& config);
    ~XKalimbreDeviceSimulator();

    bool start();
    void stop();

    int tcpPort() const { return config.tcpPort; }
    int udpPort() const { return config.udpPort; }
    juce::uint64 deviceID() const;
    const Config& getConfig() const { return config; }
    // An identity with the simulator's address and MAC, for the runtime's requests.
    std::unique_ptr<XKalimbreDeviceID> makeIdentity() const;

    // ---- Frames, built from the byte layout ----
    // 0x04, L, checksum, transport, source, destination, payload type, result, payload, 0x05.
    static Bytes makeFrame (juce::uint8 payloadType, juce::uint8 resultCode, const Bytes& payload, const juce::uint8* source,
                            const juce::uint8* destination, juce::uint8 transport);
    static Bytes cpuPayload (juce::uint16 command, juce::uint16 preset, juce::uint16 sequence, const Bytes& data = {});
    static juce::uint8 checksum (const Bytes& frame, size_t lastIndex);
    static Bytes addressBytes (const Address& address, bool writeFlag);
    Bytes deviceInfoData() const;

    // ---- Device state ----
    void setValue (const Address& address, juce::int32 value);
    bool getValue (const Address& address, juce::int32& value) const;
    void setImage (Image image, const juce::MemoryBlock& data, juce::uint16 preset = 0);
    juce::MemoryBlock getImage (Image image, juce::uint16 preset = 0) const;
    bool hasImage (Image image, juce::uint16 preset = 0) const;
    void setFile (const juce::String& name, const juce::MemoryBlock& data, const juce::String& info);
    juce::MemoryBlock getFile (const juce::String& name) const;
    juce::String getFileInfo (const juce::String& name) const;
    bool hasFile (const juce::String& name) const;
    // Netlist (false) or schematic (true) size and hash.
    void setImageInfo (bool schematic, juce::uint32 size, const juce::String& hash);
    std::pair<juce::uint32, juce::String> getImageInfo (bool schematic) const;
    void setPresetInfo (int preset, juce::uint8 flag, const juce::String& name, const juce::String& hash);
    Bytes getPresetMask() const;
    void setClock (const juce::String& clock);
    juce::String getClock() const;
    // DNS server, time zone, NTP flag and the six texts of the information block.
    void setBastel (const juce::uint8* dns, const juce::String& timeZone, bool ntp, const juce::StringArray& texts);
    // What name, password and network-settings requests left. The Dante interfaces of the last
    // network-settings request are reported in the device information from then on.
    juce::String getName() const;
    juce::String getPassword() const;
    Bytes getEthernetData() const;
    // PC data loads by command word: name and data.
    std::pair<juce::String, juce::MemoryBlock> getPCData (juce::uint16 command) const;

    // ---- Faults ----
    // The fault answers times requests (-1: all) after the next skip requests.
    void setFault (Fault fault, int times = 1, int skip = 0);
    void setErrorCode (juce::uint8 code) { errorCode = code; }
    void setRawReply (const Bytes& bytes);
    // Changes every normal TCP reply before it is sent.
    void setReplyMutator (std::function<void (Bytes&)> mutator);
    // Block read replies carry a whole block each, the last one made up with padByte (off by
    // default: the last block carries only what is left of the image).
    void setPaddedBlockReplies (bool on) { paddedBlocks = on; }
    static constexpr juce::uint8 padByte = 0xA5;
    // The block size of the device's firmware reads (Config::firmwareBlockSize).
    void setFirmwareBlockSize (juce::uint16 size)
    {
        const juce::ScopedLock sl (lock);
        config.firmwareBlockSize = size;
    }

    // ---- Sends to the runtime's UDP port, from the device's address ----
    void setRuntimeUdpPort (int port) { config.runtimeUdpPort = port; }
    bool sendDatagram (const Bytes& frame);
    bool sendHeartBeat (juce::uint16 status);
    bool sendDeviceInfo();
    // While held, device-information requests over UDP are recorded but not answered; a release
    // answers them once.
    void holdDeviceInfoAnswers (bool hold);
    // A report of the device (0x8002 preset recalled, 0x8035 netlist renewed ...).
    bool sendReport (juce::uint16 commandWord);
    bool sendValue (const Address& address, juce::int32 value);
    bool sendValues (const std::vector<std::pair<Address, juce::int32>>& values);

    // ---- Records ----
    std::vector<Received> received (Channel channel) const;
    std::vector<Received> received (Channel channel, juce::uint16 command) const;
    // Waits until the condition holds; on the message thread the message loop runs meanwhile.
    bool waitFor (std::function<bool (const XKalimbreDeviceSimulator&)> condition, int timeoutMs) const;
    bool waitForCount (Channel channel, juce::uint16 command, size_t count, int timeoutMs) const;
    void clearRecords();

private:
    struct Load
    {
        bool active = false;
        juce::uint16 next = 0;
        juce::uint16 preset = 0;
        juce::MemoryBlock data;
    };

    void handleTcp (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize);
    void handleUdp (juce::MemoryBlock& message, unsigned size);
    // A message as received; parse does not keep it, keep makes it seen by the test.
    Received parse (Channel channel, const juce::uint8* data, size_t size) const;
    void keep (const Received& r);
    // Keeps the message once its handling is done (the scope ends), so that a test that
    // waits for it finds what it changed already changed.
    struct KeptWhenHandled
    {
        KeptWhenHandled (XKalimbreDeviceSimulator& s, Received r) : simulator (s), request (std::move (r)) {}
        ~KeptWhenHandled() { simulator.keep (request); }
        XKalimbreDeviceSimulator& simulator;
        const Received request;
    };
    // The normal answer to a request; empty for none.
    Bytes answer (const Received& request);
    Bytes answerCPU (const Received& request);
    Bytes replyFrame (const Received& request, juce::uint8 payloadType, juce::uint8 result, const Bytes& payload) const;
    Bytes cpuReply (const Received& request, juce::uint8 result, const Bytes& data = {}) const;
    Fault nextFault();

    Config config;
    std::unique_ptr<XServerEndpoint> endpoint;
    std::unique_ptr<XTCPServer> tcpServer;
    std::unique_ptr<XUDPServer> udpServer;

    mutable juce::CriticalSection lock;
    std::vector<Received> records;
    std::map<Address, juce::int32> values;
    std::map<std::pair<int, int>, juce::MemoryBlock> images;
    std::map<std::string, std::pair<juce::MemoryBlock, juce::String>> files;
    std::pair<juce::uint32, juce::String> imageInfo[2] { { 0xFFFFFFFFu, {} }, { 0xFFFFFFFFu, {} } };
    struct PresetInfo { juce::uint8 flag = 0xFF; juce::String name, hash; };
    PresetInfo presets[70];
    Bytes presetMask = Bytes (70, 0);
    juce::String clock { "2024-01-02 03:04:05" };
    juce::uint8 dns[4] = { 10, 77, 0, 254 };
    juce::String timeZone { "UTC" };
    bool ntp = true;
    juce::StringArray bastelTexts;
    juce::String deviceName, devicePassword;
    Bytes ethernet;
    std::map<int, std::pair<juce::String, juce::MemoryBlock>> pcData;
    std::map<int, Load> loads;     // by begin command of the load
    Load fileLoad;
    juce::String fileLoadName, fileLoadInfo;

    Fault fault = FAULT_NONE;
    int faultTimes = 0, faultSkip = 0;
    std::atomic<juce::uint8> errorCode { 5 };
    Bytes rawReply;
    std::function<void (Bytes&)> replyMutator;
    std::atomic<bool> infoHeld { false }, infoOwed { false };
    std::atomic<bool> paddedBlocks { false };
};
