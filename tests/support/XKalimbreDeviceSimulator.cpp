/*
 * Simulates a device for tests over the project's own TCP and UDP servers. start connects both
 * servers to one endpoint, whose handlers parse each frame into a Received record, consult the
 * scripted fault and build an answer from state kept under one lock: parameter values, images,
 * files, presets, clock and network settings. TCP requests are answered in place by answer and
 * answerCPU. UDP requests only trigger datagrams that the simulator sends from its own address.
 * Uploads run as a begin, numbered data blocks and an end, while downloads cut stored images into
 * blocks by sequence number; tests read back what arrived and wait on it with waitFor.
 */
#include "support/XKalimbreDeviceSimulator.h"
#include "support/XTestPorts.h"
#include "network/XTCPServer.h"
#include "network/XUDPServer.h"
#include <cstring>

namespace
{
    // Frame fields travel high byte first, so be16 of the bytes 01 02 gives 0x0102.
    juce::uint16 be16 (const juce::uint8* p) { return (juce::uint16) ((p[0] << 8) | p[1]); }
    juce::uint32 be32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }
    void put16 (XKalimbreDeviceSimulator::Bytes& b, juce::uint16 v)
    {
        b.push_back ((juce::uint8) (v >> 8));
        b.push_back ((juce::uint8) v);
    }
    void put32 (XKalimbreDeviceSimulator::Bytes& b, juce::uint32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back ((juce::uint8) (v >> shift));
    }
    // Writes the text as UTF-8 into a fixed field of width bytes, cut off when longer and
    // zero-filled when shorter; a full field carries no terminator.
    void putText (XKalimbreDeviceSimulator::Bytes& b, size_t at, size_t width, const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        for (size_t i = 0; i < width; ++i)
            b[at + i] = i < utf8.size() ? (juce::uint8) utf8[i] : (juce::uint8) 0;
    }
    // Reads at most width bytes and stops at a zero or 0xFF byte, so a field filled with 0xFF
    // reads as empty.
    juce::String textAt (const juce::uint8* p, size_t width)
    {
        size_t n = 0;
        while (n < width && p[n] != 0 && p[n] != 0xFF)
            ++n;
        // A field that is no text (image bytes, say) reads as none.
        if (! juce::CharPointer_UTF8::isValidString ((const char*) p, (int) n))
            return {};
        return juce::String::fromUTF8 ((const char*) p, (int) n);
    }

    // Data command of a read sequence -> image and block size.
    struct ReadKind { juce::uint16 data; XKalimbreDeviceSimulator::Image image; juce::uint16 blockSize; };
    // The firmware row has block size 0 and takes config.firmwareBlockSize instead.
    const ReadKind readKinds[] = {
        { 21, XKalimbreDeviceSimulator::NETLIST, 1024 },   { 29, XKalimbreDeviceSimulator::SCHEMATIC, 512 },
        { 35, XKalimbreDeviceSimulator::FIRMWARE, 0 },     { 45, XKalimbreDeviceSimulator::PRESET, 512 },
        { 52, XKalimbreDeviceSimulator::MINI_PANEL, 1024 }, { 84, XKalimbreDeviceSimulator::THIRD_PARTY, 512 },
    };
    // The begin and end commands of read sequences carry no data and get the plain header answer.
    const juce::uint16 readBegins[] = { 19, 27, 33, 43, 58, 82 };
    const juce::uint16 readEnds[] = { 23, 31, 47, 60, 86 };
    // Begin command of a load sequence -> image, data and end commands.
    struct LoadKind { juce::uint16 begin, data, end, end2; XKalimbreDeviceSimulator::Image image; };
    // Uploads are tracked in loads under their begin command; the firmware row accepts either of
    // two end commands.
    const LoadKind loadKinds[] = {
        { 20, 22, 24, 24, XKalimbreDeviceSimulator::NETLIST },    { 28, 30, 32, 32, XKalimbreDeviceSimulator::SCHEMATIC },
        { 34, 36, 37, 38, XKalimbreDeviceSimulator::FIRMWARE },   { 44, 46, 48, 48, XKalimbreDeviceSimulator::PRESET },
        { 57, 51, 59, 59, XKalimbreDeviceSimulator::MINI_PANEL }, { 81, 83, 85, 85, XKalimbreDeviceSimulator::THIRD_PARTY },
    };
    // Commands answered with the CPU header only.
    const juce::uint16 plainCommands[] = { 1, 13, 39, 42, 49, 54, 71, 72, 73, 80 };
}

XKalimbreDeviceSimulator::XKalimbreDeviceSimulator() : XKalimbreDeviceSimulator (Config()) {}

// Six placeholder texts, so the settings block answered for command 79 has one for each of its
// fields before setBastel is called.
XKalimbreDeviceSimulator::XKalimbreDeviceSimulator (const Config& c) : config (c)
{
    for (int i = 0; i < 6; ++i)
        bastelTexts.add ("text" + juce::String (i + 1));
}

XKalimbreDeviceSimulator::~XKalimbreDeviceSimulator()
{
    stop();
}

bool XKalimbreDeviceSimulator::start()
{
    // The endpoint routes both servers' messages to handleTcp and handleUdp; it has to exist
    // before the servers are given it as their listener.
    endpoint = std::make_unique<XServerEndpoint> (
        [this] (juce::MemoryBlock& m, unsigned size, juce::MemoryBlock& reply, unsigned* replySize) { handleTcp (m, size, reply, replySize); },
        [this] (juce::MemoryBlock& m, unsigned size) { handleUdp (m, size); });
    // A port of 0 is exchanged for a reserved free one first, so config and the tests see the real
    // ports.
    if (config.tcpPort == 0)
        config.tcpPort = XreserveFreePort (true);
    if (config.udpPort == 0)
        config.udpPort = XreserveFreePort (false);
    bool okTcp = false, okUdp = false;
    tcpServer = std::make_unique<XTCPServer> (config.tcpPort, XNETWORK_PROTOCOL_KALIMBRE, okTcp, config.address);
    udpServer = std::make_unique<XUDPKalimbreServer> (config.udpPort, okUdp);
    // On failure the servers stay allocated and unstarted until stop, which the destructor calls,
    // releases them.
    if (! okTcp || ! okUdp)
        return false;
    tcpServer->XaddServerListener (endpoint.get());
    udpServer->XaddServerListener (endpoint.get());
    tcpServer->XsetIdleLimit (600000);
    tcpServer->startThread();
    udpServer->startThread();
    return true;
}

void XKalimbreDeviceSimulator::stop()
{
    // A server that is null is skipped, so stop can run before start or more than once.
    if (tcpServer != nullptr)
        tcpServer->XstopServer();
    if (udpServer != nullptr)
        udpServer->XstopServer();
    tcpServer.reset();
    udpServer.reset();
}

// Packs the MAC bytes high byte first: 00:11:22:33:44:55 gives 0x001122334455.
juce::uint64 XKalimbreDeviceSimulator::deviceID() const
{
    juce::uint64 id = 0;
    for (auto b : config.mac)
        id = (id << 8) | b;
    return id;
}

std::unique_ptr<XKalimbreDeviceID> XKalimbreDeviceSimulator::makeIdentity() const
{
    auto identity = std::make_unique<XKalimbreDeviceID>();
    std::memcpy (identity->mac, config.mac, 6);
    identity->deviceID = deviceID();
    identity->ipText = config.address;
    juce::StringArray parts;
    parts.addTokens (config.address, ".", {});
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        identity->ip[i] = (juce::uint8) parts[i].getIntValue();
    identity->modelName = config.model;
    identity->name = config.name;
    return identity;
}

//==============================================================================
juce::uint8 XKalimbreDeviceSimulator::checksum (const Bytes& frame, size_t lastIndex)
{
    // Sums the bytes 1 to lastIndex modulo 256 and skips byte 3, where the checksum itself sits,
    // so the start byte is never counted.
    unsigned sum = 0;
    for (size_t i = 1; i <= lastIndex && i < frame.size(); ++i)
        if (i != 3)
            sum += frame[i];
    return (juce::uint8) sum;
}

XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::makeFrame (juce::uint8 payloadType, juce::uint8 resultCode,
                                                                     const Bytes& payload, const juce::uint8* source,
                                                                     const juce::uint8* destination, juce::uint8 transport)
{
    // The length field counts the frame minus two bytes. The 19 header bytes, the payload and the
    // end byte make 20 plus the payload, so an empty payload gives length 18 and a 20-byte frame.
    const size_t length = 18 + payload.size();
    Bytes frame { 0x04 };
    put16 (frame, (juce::uint16) length);
    // Checksum placeholder, filled in once the frame is complete.
    frame.push_back (0);
    frame.push_back (transport);
    for (int i = 0; i < 6; ++i)
        frame.push_back (source != nullptr ? source[i] : (juce::uint8) 0);
    // A null destination fills all six bytes with 0xFF, which handleUdp also accepts as addressed
    // to everyone.
    for (int i = 0; i < 6; ++i)
        frame.push_back (destination != nullptr ? destination[i] : (juce::uint8) 0xFF);
    frame.push_back (payloadType);
    frame.push_back (resultCode);
    frame.insert (frame.end(), payload.begin(), payload.end());
    frame.push_back (0x05);
    // With lastIndex equal to the length, the sum covers indices 1 to length and leaves out only
    // the end byte at length + 1.
    frame[3] = checksum (frame, length);
    return frame;
}

// Command, preset and sequence, two bytes each and high byte first, then the data; parse reads
// them back at frame offsets 19, 21 and 23.
XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::cpuPayload (juce::uint16 command, juce::uint16 preset,
                                                                      juce::uint16 sequence, const Bytes& data)
{
    Bytes payload;
    put16 (payload, command);
    put16 (payload, preset);
    put16 (payload, sequence);
    payload.insert (payload.end(), data.begin(), data.end());
    return payload;
}

// Fourteen bytes: an 8-byte module name, cut or zero-padded, then the type, a 15-bit module ID
// whose top bit carries the write flag, and the channel, aux and param.
XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::addressBytes (const Address& a, bool writeFlag)
{
    Bytes b (8, 0);
    for (size_t i = 0; i < 8 && i < a.module.size(); ++i)
        b[i] = (juce::uint8) a.module[i];
    b.push_back (a.type);
    put16 (b, (juce::uint16) ((a.moduleID & 0x7FFF) | (writeFlag ? 0x8000 : 0)));
    b.push_back (a.channel);
    b.push_back (a.aux);
    b.push_back (a.param);
    return b;
}

XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::deviceInfoData() const
{
    Bytes d (1024, 0);
    // A 1024-byte block in which unset bytes stay 0: model in 32 bytes at 2, version in 16 at 34,
    // password in 8 at 50, MAC at 114 and the address at 120.
    d[0] = 1;
    d[1] = 2;
    putText (d, 2, 32, config.model);
    putText (d, 34, 16, config.version);
    putText (d, 50, 8, config.password);
    std::memcpy (d.data() + 114, config.mac, 6);
    auto identity = makeIdentity();
    std::memcpy (d.data() + 120, identity->ip, 4);
    const juce::uint8 gateway[4] = { identity->ip[0], identity->ip[1], identity->ip[2], 254 };
    const juce::uint8 mask[4] = { 255, 255, 255, 0 };
    std::memcpy (d.data() + 124, gateway, 4);
    std::memcpy (d.data() + 128, mask, 4);
    putText (d, 132, 32, config.name);
    d[164] = 0;
    d[165] = 3;
    d[166] = 0;
    d[167] = 0x01;
    d[168] = 0x02;
    d[169] = 4;
    d[170] = 5;
    d[171] = 0xFF;
    d[172] = 1;
    const juce::uint8 dante1[4] = { 169, 254, 1, 2 };
    std::memcpy (d.data() + 173, dante1, 4);
    std::memcpy (d.data() + 181, mask, 4);
    d[185] = 1;
    // Dante interface settings the device was given are what it reports from then on.
    {
        const juce::ScopedLock sl (lock);
        // Once command 12 brought at least 39 bytes, its bytes 13 to 38 replace the 26 bytes from
        // offset 173, overwriting the fixed address, mask and flag written above; shorter data
        // keeps those defaults.
        if (ethernet.size() >= 39)
            std::copy (ethernet.begin() + 13, ethernet.begin() + 39, d.begin() + 173);
    }
    d[199] = 7;
    d[200] = 0xFF;
    return d;
}

//==============================================================================
void XKalimbreDeviceSimulator::setValue (const Address& address, juce::int32 value)
{
    const juce::ScopedLock sl (lock);
    // Values set here are what TCP reads of the same address answer.
    values[address] = value;
}

bool XKalimbreDeviceSimulator::getValue (const Address& address, juce::int32& value) const
{
    const juce::ScopedLock sl (lock);
    auto it = values.find (address);
    if (it == values.end())
        return false;
    value = it->second;
    return true;
}

void XKalimbreDeviceSimulator::setImage (Image image, const juce::MemoryBlock& data, juce::uint16 preset)
{
    const juce::ScopedLock sl (lock);
    // Only preset images are kept per preset number; every other image is stored under 0, so the
    // preset argument does not matter for it.
    images[{ (int) image, image == PRESET ? preset : 0 }] = data;
}

juce::MemoryBlock XKalimbreDeviceSimulator::getImage (Image image, juce::uint16 preset) const
{
    const juce::ScopedLock sl (lock);
    auto it = images.find ({ (int) image, image == PRESET ? preset : 0 });
    return it != images.end() ? it->second : juce::MemoryBlock();
}

bool XKalimbreDeviceSimulator::hasImage (Image image, juce::uint16 preset) const
{
    const juce::ScopedLock sl (lock);
    return images.count ({ (int) image, image == PRESET ? preset : 0 }) > 0;
}

void XKalimbreDeviceSimulator::setFile (const juce::String& name, const juce::MemoryBlock& data, const juce::String& info)
{
    const juce::ScopedLock sl (lock);
    // Replaces any file of the same name; the info text is what command 67 reports.
    files[name.toStdString()] = { data, info };
}

juce::MemoryBlock XKalimbreDeviceSimulator::getFile (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    auto it = files.find (name.toStdString());
    return it != files.end() ? it->second.first : juce::MemoryBlock();
}

juce::String XKalimbreDeviceSimulator::getFileInfo (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    auto it = files.find (name.toStdString());
    return it != files.end() ? it->second.second : juce::String();
}

bool XKalimbreDeviceSimulator::hasFile (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    return files.count (name.toStdString()) > 0;
}

void XKalimbreDeviceSimulator::setImageInfo (bool schematic, juce::uint32 size, const juce::String& hash)
{
    const juce::ScopedLock sl (lock);
    imageInfo[schematic ? 1 : 0] = { size, hash };
}

std::pair<juce::uint32, juce::String> XKalimbreDeviceSimulator::getImageInfo (bool schematic) const
{
    const juce::ScopedLock sl (lock);
    return imageInfo[schematic ? 1 : 0];
}

void XKalimbreDeviceSimulator::setPresetInfo (int preset, juce::uint8 flag, const juce::String& name, const juce::String& hash)
{
    const juce::ScopedLock sl (lock);
    // Preset numbers outside 0 to 69 are ignored.
    if (preset >= 0 && preset < 70)
        presets[preset] = { flag, name, hash };
}

XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::getPresetMask() const
{
    const juce::ScopedLock sl (lock);
    return presetMask;
}

void XKalimbreDeviceSimulator::setClock (const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    clock = text;
}

juce::String XKalimbreDeviceSimulator::getClock() const
{
    const juce::ScopedLock sl (lock);
    return clock;
}

void XKalimbreDeviceSimulator::setBastel (const juce::uint8* address, const juce::String& zone, bool on, const juce::StringArray& texts)
{
    const juce::ScopedLock sl (lock);
    // A null address keeps the current DNS bytes; the zone, NTP flag and texts are replaced in
    // every case.
    if (address != nullptr)
        std::memcpy (dns, address, 4);
    timeZone = zone;
    ntp = on;
    bastelTexts = texts;
}

juce::String XKalimbreDeviceSimulator::getName() const
{
    const juce::ScopedLock sl (lock);
    return deviceName;
}

juce::String XKalimbreDeviceSimulator::getPassword() const
{
    const juce::ScopedLock sl (lock);
    return devicePassword;
}

XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::getEthernetData() const
{
    const juce::ScopedLock sl (lock);
    return ethernet;
}

std::pair<juce::String, juce::MemoryBlock> XKalimbreDeviceSimulator::getPCData (juce::uint16 command) const
{
    const juce::ScopedLock sl (lock);
    auto it = pcData.find (command);
    return it != pcData.end() ? it->second : std::pair<juce::String, juce::MemoryBlock>();
}

void XKalimbreDeviceSimulator::setFault (Fault f, int times, int skip)
{
    const juce::ScopedLock sl (lock);
    // times is the number of faulty answers before the fault clears itself (0 or less keeps it),
    // and skip is the number of requests answered normally first; see nextFault.
    fault = f;
    faultTimes = times;
    faultSkip = skip;
}

void XKalimbreDeviceSimulator::setRawReply (const Bytes& bytes)
{
    const juce::ScopedLock sl (lock);
    rawReply = bytes;
}

void XKalimbreDeviceSimulator::setReplyMutator (std::function<void (Bytes&)> mutator)
{
    const juce::ScopedLock sl (lock);
    replyMutator = std::move (mutator);
}

XKalimbreDeviceSimulator::Fault XKalimbreDeviceSimulator::nextFault()
{
    // Called once for each TCP request. With setFault (FAULT_SILENT, 2, 1), the first request is
    // answered normally (skip goes from 1 to 0). The next two get no answer (times goes from 2 to
    // 1, then from 1 to 0, which clears the fault), and the fourth is answered normally again.
    const juce::ScopedLock sl (lock);
    if (fault == FAULT_NONE)
        return FAULT_NONE;
    if (faultSkip > 0)
    {
        --faultSkip;
        return FAULT_NONE;
    }
    const auto current = fault;
    if (faultTimes > 0 && --faultTimes == 0)
        fault = FAULT_NONE;
    return current;
}

//==============================================================================
bool XKalimbreDeviceSimulator::sendDatagram (const Bytes& frame)
{
    // From the device's own address, as a device on the network sends.
    juce::DatagramSocket socket (true);
    // Binding port 0 on config.address makes the datagram come from the device's own address on a
    // free port; a failed bind or a short write returns false.
    if (! socket.bindToPort (0, config.address))
        return false;
    return socket.write (config.runtimeAddress, config.runtimeUdpPort, frame.data(), (int) frame.size()) == (int) frame.size();
}

bool XKalimbreDeviceSimulator::sendHeartBeat (juce::uint16 status)
{
    // The status travels in the CPU header's sequence field; transport 2 and a null destination
    // give the all-0xFF destination.
    return sendDatagram (makeFrame (1, 0, cpuPayload (0x8000, 0, status), config.mac, nullptr, 2));
}

bool XKalimbreDeviceSimulator::sendDeviceInfo()
{
    return sendDatagram (makeFrame (1, 0, cpuPayload (0x800E, 0, 0, deviceInfoData()), config.mac, nullptr, 2));
}

bool XKalimbreDeviceSimulator::sendReport (juce::uint16 commandWord)
{
    return sendDatagram (makeFrame (1, 0, cpuPayload (commandWord, 0, 0), config.mac, nullptr, 2));
}

bool XKalimbreDeviceSimulator::sendValue (const Address& address, juce::int32 value)
{
    // A single value goes out as a payload-type 0 frame with the write flag set, the same shape as
    // the read reply in answer.
    auto payload = addressBytes (address, true);
    put32 (payload, (juce::uint32) value);
    return sendDatagram (makeFrame (0, 0, payload, config.mac, nullptr, 2));
}

bool XKalimbreDeviceSimulator::sendValues (const std::vector<std::pair<Address, juce::int32>>& list)
{
    Bytes payload;
    // A list goes out as payload type 2: a count, then for each entry its address without the
    // write flag and its value, 18 bytes per entry.
    put16 (payload, (juce::uint16) list.size());
    for (auto& entry : list)
    {
        auto a = addressBytes (entry.first, false);
        payload.insert (payload.end(), a.begin(), a.end());
        put32 (payload, (juce::uint32) entry.second);
    }
    return sendDatagram (makeFrame (2, 0, payload, config.mac, nullptr, 2));
}

//==============================================================================
XKalimbreDeviceSimulator::Received XKalimbreDeviceSimulator::parse (Channel channel, const juce::uint8* data, size_t size) const
{
    // Unparsed fields default to payload type 0xFF and zeros. A frame under 20 bytes keeps them
    // all, and only types 1 and 3 with at least 26 bytes get a command, preset and sequence.
    Received r { channel, 0xFF, 0, 0, 0, 0, Bytes (data, data + size), juce::Time::getMillisecondCounterHiRes() };
    if (size >= 20)
    {
        r.payloadType = data[17];
        r.resultCode = data[18];
    }
    if (size >= 26 && (r.payloadType == 1 || r.payloadType == 3))
    {
        r.command = be16 (data + 19);
        r.preset = be16 (data + 21);
        r.sequence = be16 (data + 23);
    }
    return r;
}

void XKalimbreDeviceSimulator::keep (const Received& r)
{
    const juce::ScopedLock sl (lock);
    records.push_back (r);
}

XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::replyFrame (const Received& request, juce::uint8 payloadType,
                                                                      juce::uint8 result, const Bytes& payload) const
{
    // Replies go to the request's source MAC at bytes 5 to 10; a request too short to hold it is
    // answered to the all-0xFF destination.
    const juce::uint8* requester = request.raw.size() >= 11 ? request.raw.data() + 5 : nullptr;
    return makeFrame (payloadType, result, payload, config.mac, requester, 1);
}

XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::cpuReply (const Received& request, juce::uint8 result, const Bytes& data) const
{
    // Echoes the command with its top bit set, so 12 becomes 0x800C, together with the request's
    // preset and sequence.
    return replyFrame (request, 1, result, cpuPayload ((juce::uint16) (request.command | 0x8000), request.preset, request.sequence, data));
}

// Answers one TCP request in place. The request is parsed and held in handled, then the next
// scripted fault chooses between no answer, a fault answer and the normal one; replySize stays 0
// whenever nothing is to be sent.
void XKalimbreDeviceSimulator::handleTcp (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize)
{
    // size is the frame's length field (extended: the 32-bit length); the frame is size + 2.
    const KeptWhenHandled handled (*this, parse (TCP, static_cast<const juce::uint8*> (message.getData()),
                                                  juce::jmin ((size_t) size + 2, message.getSize())));
    const auto& request = handled.request;
    *replySize = 0;
    Bytes bytes;
    const auto f = nextFault();
    switch (f)
    {
        // A silent fault leaves replySize 0, so the request gets no answer.
        case FAULT_SILENT:
            return;
        // Busy and error-code faults keep the request's payload type. A CPU request also gets its
        // echoed header, while any other type gets an empty payload; busy uses result 20 and the
        // error-code fault the scripted errorCode.
        case FAULT_BUSY:
            bytes = replyFrame (request, request.payloadType, 20, request.payloadType == 1 ? cpuPayload (request.command | 0x8000, request.preset, request.sequence) : Bytes());
            break;
        case FAULT_ERROR_CODE:
            bytes = replyFrame (request, request.payloadType, errorCode, request.payloadType == 1 ? cpuPayload (request.command | 0x8000, request.preset, request.sequence) : Bytes());
            break;
        // A frame with an empty payload, whatever the request's type.
        case FAULT_SHORT_REPLY:
            bytes = replyFrame (request, request.payloadType, 0, {});
            break;
        // The scripted raw bytes go out unchanged, and empty raw bytes mean no answer.
        case FAULT_RAW:
        {
            const juce::ScopedLock sl (lock);
            bytes = rawReply;
            break;
        }
        // Covers normal answers and the two length faults, which start from the normal answer. An
        // empty answer, from command 41 or a frame nothing handles, sends nothing.
        default:
            bytes = answer (request);
            if (bytes.empty())
                return;
            {
                // The mutator runs under the lock on every normal answer, before any length fault
                // is applied.
                const juce::ScopedLock sl (lock);
                if (replyMutator)
                    replyMutator (bytes);
            }
            if (f == FAULT_LENGTH_ABOVE || f == FAULT_LENGTH_BELOW)
            {
                // Only the length field changes, by +10 or -4, while the bytes stay as they are; a
                // 20-byte frame's 18 becomes 28 or 14.
                const int length = be16 (bytes.data() + 1) + (f == FAULT_LENGTH_ABOVE ? 10 : -4);
                bytes[1] = (juce::uint8) (length >> 8);
                bytes[2] = (juce::uint8) length;
            }
            break;
    }
    if (bytes.empty())
        return;
    // The reply block grows when too small and is never shrunk, so replySize, not the block's
    // size, tells how many bytes to send.
    if (reply.getSize() < bytes.size())
        reply.setSize (bytes.size());
    std::memcpy (reply.getData(), bytes.data(), bytes.size());
    *replySize = (unsigned) bytes.size();
}

// Dispatches on payload type: 0 reads or writes one value, 2 reads a list, 3 stores the data sent
// for a command and 1 goes to answerCPU. Any other type, or a frame too short for its type, gets
// no answer.
XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::answer (const Received& request)
{
    const auto& raw = request.raw;
    if (raw.size() < 20)
        return {};
    if (request.payloadType == 0 && raw.size() >= 34)
    {
        // The address fields sit at 19 to 32: the module name in 8 bytes, the type at 27, the
        // module ID at 28 and 29 without its top bit, then the channel, aux and param at 30 to 32.
        Address a { textAt (raw.data() + 19, 8).toStdString(), raw[27], (juce::uint16) (be16 (raw.data() + 28) & 0x7FFF), raw[30], raw[31], raw[32] };
        // The top bit of byte 28 marks a write, which needs 38 bytes: its 4-byte value at 33, then
        // the end byte.
        const bool write = (raw[28] & 0x80) != 0;
        const juce::ScopedLock sl (lock);
        if (write && raw.size() >= 38)
        {
            values[a] = (juce::int32) be32 (raw.data() + 33);
            return replyFrame (request, 0, 0, {});
        }
        // A read answers with the write flag set and the stored value; values[a] inserts 0 for an
        // address never set, so such an address reads as 0.
        auto payload = addressBytes (a, true);
        put32 (payload, (juce::uint32) values[a]);
        return replyFrame (request, 0, 0, payload);
    }
    if (request.payloadType == 2 && raw.size() >= 23)
    {
        // The count is echoed as sent, even when fewer entries fit.
        const int count = be16 (raw.data() + 19);
        Bytes payload;
        put16 (payload, (juce::uint16) count);
        const juce::ScopedLock sl (lock);
        // Entries are 14 bytes each from offset 21 and are read only while one ends before the end
        // byte; a count of 2 needs 21 + 28 + 1 = 50 bytes.
        for (int i = 0; i < count && 21 + 14 * (size_t) (i + 1) <= raw.size() - 1; ++i)
        {
            const auto* e = raw.data() + 21 + 14 * i;
            Address a { textAt (e, 8).toStdString(), e[8], (juce::uint16) (be16 (e + 9) & 0x7FFF), e[11], e[12], e[13] };
            auto entry = addressBytes (a, false);
            payload.insert (payload.end(), entry.begin(), entry.end());
            put32 (payload, (juce::uint32) values[a]);
        }
        return replyFrame (request, 2, 0, payload);
    }
    if (request.payloadType == 3 && raw.size() >= 62)
    {
        // The CPU header is followed by a 32-byte name at 25, a 4-byte size at 57 and the data at
        // 61; a size reaching past the end byte gets result 5.
        const juce::uint32 size = be32 (raw.data() + 57);
        if (61 + (size_t) size + 1 > raw.size())
            return cpuReply (request, 5);
        {
            const juce::ScopedLock sl (lock);
            pcData[request.command] = { textAt (raw.data() + 25, 32), juce::MemoryBlock (raw.data() + 61, size) };
        }
        // Acknowledged with the next command number and preset and sequence 0, not with the usual
        // echo carrying the top bit.
        return replyFrame (request, 1, 0, cpuPayload ((juce::uint16) (request.command + 1), 0, 0));
    }
    if (request.payloadType == 1 && raw.size() >= 26)
        return answerCPU (request);
    return {};
}

// Answers a CPU request under the lock. It tries, in order, the plain commands, the read begins
// and ends, the read data commands, the upload commands, command 37 and finally the switch; the
// state changed here is what the getters report.
XKalimbreDeviceSimulator::Bytes XKalimbreDeviceSimulator::answerCPU (const Received& request)
{
    const auto& raw = request.raw;
    const auto* data = raw.data() + 25;
    const size_t dataBytes = raw.size() - 26;   // between the CPU header and the end byte
    const auto command = request.command;
    const juce::ScopedLock sl (lock);

    for (auto c : plainCommands)
        if (command == c)
            return cpuReply (request, 0);
    for (auto c : readBegins)
        if (command == c)
            return cpuReply (request, 0);
    for (auto c : readEnds)
        if (command == c)
            return cpuReply (request, 0);
    for (auto& k : readKinds)
    {
        if (command != k.data)
            continue;
        const auto key = std::make_pair ((int) k.image, k.image == PRESET ? (int) request.preset : 0);
        // images[key] inserts an empty block for an image never set, so even its first block gets
        // result 5.
        const auto& image = images[key];
        const size_t block = k.blockSize != 0 ? k.blockSize : config.firmwareBlockSize;
        // Block n starts at n times the block size. A 2500-byte netlist in 1024-byte blocks
        // answers sequence 2 with 452 bytes and sequence 3 with result 5.
        const size_t offset = (size_t) request.sequence * block;
        if (offset >= image.getSize())
            return cpuReply (request, 5);
        const size_t n = juce::jmin (block, image.getSize() - offset);
        const auto* bytes = static_cast<const juce::uint8*> (image.getData()) + offset;
        Bytes carried (bytes, bytes + n);
        // With paddedBlocks the last, shorter block is filled up to the block size with padByte.
        if (paddedBlocks)
            carried.resize (block, padByte);
        return cpuReply (request, 0, carried);
    }
    for (auto& k : loadKinds)
    {
        if (command == k.begin)
        {
            // A begin starts the upload over, dropping any data gathered since an earlier begin of
            // the same kind, and remembers the preset a preset image is stored under.
            loads[k.begin] = Load { true, 0, request.preset, {} };
            return cpuReply (request, 0);
        }
        if (command == k.data)
        {
            auto& load = loads[k.begin];
            // Blocks must arrive numbered 0, 1, 2 and so on; a repeat, a gap or a block with no
            // begin gets result 0x88 and is not kept.
            if (! load.active || request.sequence != load.next)
                return cpuReply (request, 0x88);
            // The block is everything between the CPU header and the end byte.
            load.data.append (data, dataBytes);
            ++load.next;
            return cpuReply (request, 0);
        }
        if ((command == k.end || command == k.end2) && loads[k.begin].active)
        {
            auto& load = loads[k.begin];
            // The finished upload replaces the stored image; a preset image goes under the preset
            // its begin named.
            images[{ (int) k.image, k.image == PRESET ? (int) load.preset : 0 }] = load.data;
            // A stored preset's record carries its presence byte, name and hash.
            if (k.image == PRESET && load.preset < 70 && load.data.getSize() >= 65)
            {
                const auto* record = static_cast<const juce::uint8*> (load.data.getData());
                presets[load.preset] = { record[0], textAt (record + 1, 32), textAt (record + 33, 32) };
            }
            // Reset, so a later data block without a new begin is refused.
            load = Load();
            return cpuReply (request, 0);
        }
    }
    // Command 37 reaches this point without an active upload and still gets result 0; any other
    // end command without one falls through to result 5.
    if (command == 37)
        return cpuReply (request, 0);

    switch (command)
    {
        // Each text is limited to what arrived: at most 8 bytes here and 32 for the name.
        case 3:  devicePassword = textAt (data, juce::jmin ((size_t) 8, dataBytes)); return cpuReply (request, 0);
        case 11: deviceName = textAt (data, juce::jmin ((size_t) 32, dataBytes)); return cpuReply (request, 0);
        // The raw data is kept whole; deviceInfoData reports part of it once at least 39 bytes
        // arrived.
        case 12: ethernet.assign (data, data + dataBytes); return cpuReply (request, 0);
        // Ten preset records in one frame. Each has its own CPU header (0x800F, the preset,
        // sequence 0) followed by 65 bytes: the presence flag, the name and the hash; a preset
        // number of 70 or above gets zeros.
        case 15:
        {
            Bytes payload;
            for (int k = 0; k < 10; ++k)
            {
                // The k-th preset number is read at offset 21 + 6k when the request is long
                // enough, and is 0 otherwise.
                const int preset = 19 + 6 * k + 6 <= (int) raw.size() ? be16 (raw.data() + 21 + 6 * k) : 0;
                Bytes entry (65, 0);
                if (preset < 70)
                {
                    entry[0] = presets[preset].flag;
                    putText (entry, 1, 32, presets[preset].name);
                    putText (entry, 33, 32, presets[preset].hash);
                }
                auto header = cpuPayload (0x800F, (juce::uint16) preset, 0, entry);
                payload.insert (payload.end(), header.begin(), header.end());
            }
            return replyFrame (request, 1, 0, payload);
        }
        // At most 70 mask bytes are kept.
        case 16: presetMask.assign (data, data + juce::jmin ((size_t) 70, dataBytes)); return cpuReply (request, 0);
        case 17:
        case 25:
        {
            // Command 25 uses the schematic slot (index 1), as setImageInfo does with schematic
            // set, and 17 uses the other. The answer is the 4-byte size followed by the hash in 32
            // bytes.
            const auto& info = imageInfo[command == 25 ? 1 : 0];
            Bytes d;
            put32 (d, info.first);
            Bytes hash (32, 0);
            putText (hash, 0, 32, info.second);
            d.insert (d.end(), hash.begin(), hash.end());
            return cpuReply (request, 0, d);
        }
        case 18:
        case 26:
            // Stored only with at least 36 bytes: the size, then the 32-byte hash. Shorter data is
            // acknowledged and ignored.
            if (dataBytes >= 36)
                imageInfo[command == 26 ? 1 : 0] = { be32 (data), textAt (data + 4, 32) };
            return cpuReply (request, 0);
        case 61:
            // A file upload needs 156 data bytes to start: the name takes the first 120 and the
            // info the next 32.
            if (dataBytes < 156)
                return cpuReply (request, 5);
            fileLoad = Load { true, 0, 0, {} };
            fileLoadName = textAt (data, 120);
            fileLoadInfo = textAt (data + 120, 32);
            return cpuReply (request, 0);
        case 63:
            // The same numbering rule as for image uploads.
            if (! fileLoad.active || request.sequence != fileLoad.next)
                return cpuReply (request, 0x88);
            fileLoad.data.append (data, dataBytes);
            ++fileLoad.next;
            return cpuReply (request, 0);
        case 65:
            // An end with no active upload stores nothing but still gets result 0; a file of the
            // same name is replaced.
            if (fileLoad.active)
                files[fileLoadName.toStdString()] = { fileLoad.data, fileLoadInfo };
            fileLoad = Load();
            return cpuReply (request, 0);
        case 67:
        {
            // An unknown name answers zeroed info bytes and size 0.
            const auto name = textAt (data, juce::jmin ((size_t) 120, dataBytes)).toStdString();
            Bytes d (32, 0);
            juce::uint32 size = 0;
            if (files.count (name) > 0)
            {
                putText (d, 0, 32, files[name].second);
                size = (juce::uint32) files[name].first.getSize();
            }
            put32 (d, size);
            return cpuReply (request, 0, d);
        }
        // The clock text is kept in at most 19 bytes and answered in 19 bytes by command 70.
        case 69: clock = textAt (data, juce::jmin ((size_t) 19, dataBytes)); return cpuReply (request, 0);
        case 70:
        {
            Bytes d (19, 0);
            putText (d, 0, 19, clock);
            return cpuReply (request, 0, d);
        }
        // Shorter data keeps the DNS bytes but is still acknowledged.
        case 76: if (dataBytes >= 4) std::memcpy (dns, data, 4); return cpuReply (request, 0);
        case 77:
            // Needs 81 bytes: the NTP flag, which is on only when it is 1, then an 80-byte zone.
            if (dataBytes >= 81)
            {
                ntp = data[0] == 1;
                timeZone = textAt (data + 1, 80);
            }
            return cpuReply (request, 0);
        case 79:
        {
            // A 1024-byte block: the NTP flag, the zone, the DNS bytes, then the six texts at the
            // fixed offsets and widths below.
            Bytes d (1024, 0);
            d[0] = ntp ? 1 : 0;
            putText (d, 1, 80, timeZone);
            std::memcpy (d.data() + 81, dns, 4);
            const size_t at[] = { 85, 118, 151, 184, 190, 223 };
            const size_t width[] = { 33, 33, 33, 6, 33, 33 };
            for (int i = 0; i < 6; ++i)
                putText (d, at[i], width[i], bastelTexts[i]);
            return cpuReply (request, 0, d);
        }
        // No answer at all, since handleTcp leaves replySize 0 for an empty answer.
        case 41:
            return {};
        // Every other command gets result 5.
        default:
            return cpuReply (request, 5);
    }
}

// UDP requests get no answer from the server. Only CPU frames of at least 26 bytes addressed to
// this MAC or to all 0xFF trigger a datagram of the simulator's own.
void XKalimbreDeviceSimulator::handleUdp (juce::MemoryBlock& message, unsigned size)
{
    const KeptWhenHandled handled (*this, parse (UDP, static_cast<const juce::uint8*> (message.getData()),
                                                  juce::jmin ((size_t) size, message.getSize())));
    const auto& r = handled.request;
    if (r.payloadType != 1 || r.raw.size() < 26)
        return;
    const bool forMe = std::memcmp (r.raw.data() + 11, config.mac, 6) == 0;
    const bool broadcast = std::all_of (r.raw.begin() + 11, r.raw.begin() + 17, [] (juce::uint8 b) { return b == 0xFF; });
    if (! forMe && ! broadcast)
        return;
    // While info answers are held, a request only marks one as owed, so several held requests
    // still give a single answer on release.
    if (r.command == 14 && infoHeld)
        infoOwed = true;
    else if (r.command == 14)
        sendDeviceInfo();
    else if (r.command == 55)
        sendReport (0x8037);
}

void XKalimbreDeviceSimulator::holdDeviceInfoAnswers (bool hold)
{
    infoHeld = hold;
    // exchange clears the owed flag as it reads it, so a release sends the owed info only once.
    if (! hold && infoOwed.exchange (false))
        sendDeviceInfo();
}

//==============================================================================
std::vector<XKalimbreDeviceSimulator::Received> XKalimbreDeviceSimulator::received (Channel channel) const
{
    const juce::ScopedLock sl (lock);
    std::vector<Received> out;
    for (auto& r : records)
        if (r.channel == channel)
            out.push_back (r);
    return out;
}

std::vector<XKalimbreDeviceSimulator::Received> XKalimbreDeviceSimulator::received (Channel channel, juce::uint16 command) const
{
    auto all = received (channel);
    // Only payload types 1 and 3 carry a command, so frames of every other type are dropped.
    all.erase (std::remove_if (all.begin(), all.end(), [command] (const Received& r) { return r.payloadType != 1 && r.payloadType != 3 ? true : r.command != command; }),
               all.end());
    return all;
}

bool XKalimbreDeviceSimulator::waitFor (std::function<bool (const XKalimbreDeviceSimulator&)> condition, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    // On the message thread the dispatch loop runs in 5 ms slices, so messages posted by the code
    // under test get delivered; any other thread just sleeps. The condition is checked before the
    // deadline, so it can succeed even with a timeout of 0.
    const bool pump = messages != nullptr && messages->isThisTheMessageThread();
    while (! condition (*this))
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        if (pump)
            messages->runDispatchLoopUntil (5);
        else
            juce::Thread::sleep (5);
    }
    return true;
}

bool XKalimbreDeviceSimulator::waitForCount (Channel channel, juce::uint16 command, size_t count, int timeoutMs) const
{
    // Captures by value; true once that many frames of the command arrived on the channel.
    return waitFor ([=] (const XKalimbreDeviceSimulator& s) { return s.received (channel, command).size() >= count; }, timeoutMs);
}

void XKalimbreDeviceSimulator::clearRecords()
{
    const juce::ScopedLock sl (lock);
    records.clear();
}
