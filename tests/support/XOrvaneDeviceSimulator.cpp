/*
 * Stands in for a networked device in client tests, on three ports. A TCP control port answers
 * requests from in-memory values, blobs and files. A TCP update port lets each connection
 * subscribe to targets and receive pushed updates. A UDP port is read by a thread of its own.
 * Every message on any channel passes through record, which parses it into segments, appends it to
 * the log under the lock and calls the observer, so tests can wait on and inspect the traffic.
 * Setters taking the same lock add faults such as error codes, refused targets, busy replies, raw
 * replies, padded downloads, false sizes and corrupted read-backs. start must succeed before any
 * traffic; the destructor calls stop.
 */
#include "support/XOrvaneDeviceSimulator.h"
#include "support/XTestPorts.h"
#include "network/XTCPServer.h"
#include "network/XNetworkFraming.h"
#include "network/XTCPProcessor.h"
#include <cstring>

namespace
{
    // Writes six bytes as upper-case two-digit hex joined by dashes, for example
    // 0A-1B-2C-3D-4E-5F.
    juce::String macString (const juce::uint8* mac)
    {
        juce::String text;
        for (int i = 0; i < 6; ++i)
            text << (i > 0 ? "-" : "") << juce::String::toHexString ((int) mac[i]).paddedLeft ('0', 2).toUpperCase();
        return text;
    }

    // Gives the bytes of a string for segment calls that take an explicit length.
    const juce::uint8* u8 (const std::string& s) { return reinterpret_cast<const juce::uint8*> (s.data()); }
}

// Reads the simulator's UDP port on one thread and hands every ESC ... CR message of a datagram
// to the simulator in arrival order.
class XOrvaneDeviceSimulator::UdpReceiver : public juce::Thread
{
public:
    explicit UdpReceiver (XOrvaneDeviceSimulator& o) : juce::Thread ("Simulator UDP"), owner (o), socket (true) {}
    // Waits up to five seconds for run to see threadShouldExit.
    ~UdpReceiver() override { stopThread (5000); }

    bool bind (int port) { return socket.bindToPort (port); }

    void run() override
    {
        // The buffer is large enough for any UDP datagram.
        std::vector<juce::uint8> buffer (65536);
        while (! threadShouldExit())
        {
            // The 20 ms wait lets the loop check threadShouldExit regularly instead of blocking on
            // a read.
            if (socket.waitUntilReady (true, 20) <= 0)
                continue;
            const int got = socket.read (buffer.data(), (int) buffer.size(), false);
            // Finds a start byte and then the first stop byte after it. Bytes before a start and a
            // message with no stop are dropped, and a datagram holding two framed messages gives
            // two handleUdp calls in order.
            for (int from = 0; got > 0 && from < got;)
            {
                const int start = XNetworkFraming::XfindByte (buffer.data(), from, got, XNetworkFraming::C_orvaneStartByte);
                const int stop = start < 0 ? -1 : XNetworkFraming::XfindByte (buffer.data(), start + 1, got, XNetworkFraming::C_orvaneStopByte);
                if (stop < 0)
                    break;
                juce::MemoryBlock message (buffer.data() + start, (size_t) (stop - start + 1));
                owner.handleUdp (message, (unsigned) message.getSize());
                from = stop + 1;
            }
        }
    }

private:
    XOrvaneDeviceSimulator& owner;
    juce::DatagramSocket socket;
};

// The update port's listener: gives every accepted connection an ID of its own, so that each
// keeps its own subscriptions.
class XOrvaneDeviceSimulator::UpdateReceiver : public XServerListener
{
public:
    explicit UpdateReceiver (XOrvaneDeviceSimulator& o) : owner (o) {}

    // Assigns the connection its ID and empty subscriptions.
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int) override { owner.updateConnectionOpened (processor); }
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int) override { owner.updateConnectionClosed (processor); }
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size, juce::MemoryBlock&, unsigned* replySize,
                             unsigned char*) override
    {
        *replySize = 0;
        owner.handleUpdate (connectionID, message, size);
    }
    void XudpMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*) override {}

private:
    XOrvaneDeviceSimulator& owner;
};

// Counts the control port's connections as they are accepted; messages are left to the
// control endpoint.
class XOrvaneDeviceSimulator::ControlConnections : public XServerListener
{
public:
    explicit ControlConnections (XOrvaneDeviceSimulator& o) : owner (o) {}

    // Only counts connections; the control endpoint, also registered on this server, answers the
    // messages.
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override { ++owner.opened[CONTROL]; }
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned, juce::MemoryBlock&, unsigned*, unsigned char*) override {}
    void XudpMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*) override {}

private:
    XOrvaneDeviceSimulator& owner;
};

XOrvaneDeviceSimulator::XOrvaneDeviceSimulator() : XOrvaneDeviceSimulator (Config()) {}

XOrvaneDeviceSimulator::XOrvaneDeviceSimulator (const Config& c) : config (c) {}

XOrvaneDeviceSimulator::~XOrvaneDeviceSimulator()
{
    stop();
}

bool XOrvaneDeviceSimulator::start()
{
    // A port picked here can be taken by another test before it is bound: then all picked
    // ports are picked again.
    const bool pickControl = config.controlPort == 0, pickUpdate = config.updatePort == 0, pickUdp = config.udpPort == 0;
    // Up to five tries when any port is picked here. With all ports fixed, the loop breaks after
    // the first failure.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (pickControl)
            config.controlPort = XreserveFreePort (true);
        if (pickUpdate)
            config.updatePort = XreserveFreePort (true);
        if (pickUdp)
            config.udpPort = XreserveFreePort (false);
        if (xopen())
            return true;
        // Tears down whatever the failed try opened before ports are picked again.
        stop();
        if (! pickControl && ! pickUpdate && ! pickUdp)
            break;
    }
    return false;
}

bool XOrvaneDeviceSimulator::xopen()
{
    // The endpoint routes every control message to handleControl on the server's thread.
    controlEndpoint = std::make_unique<XServerEndpoint> (
        [this] (juce::MemoryBlock& m, unsigned size, juce::MemoryBlock& reply, unsigned* replySize) { handleControl (m, size, reply, replySize); },
        nullptr);
    updateReceiver = std::make_unique<UpdateReceiver> (*this);
    controlConnections = std::make_unique<ControlConnections> (*this);
    bool okControl = false, okUpdate = false, okUdp = false;
    // Each server reports through its bool whether it could bind.
    controlServer = std::make_unique<XTCPServer> (config.controlPort, XNETWORK_PROTOCOL_ORVANE, okControl, config.address);
    updateServer = std::make_unique<XTCPServer> (config.updatePort, XNETWORK_PROTOCOL_ORVANE, okUpdate, config.address);
    udpReceiver = std::make_unique<UdpReceiver> (*this);
    okUdp = udpReceiver->bind (config.udpPort);
    // Listeners and threads are started only after all three binds succeed, so a failed try starts
    // nothing.
    if (! okControl || ! okUpdate || ! okUdp)
        return false;
    controlServer->XaddServerListener (controlConnections.get());
    controlServer->XaddServerListener (controlEndpoint.get());
    updateServer->XaddServerListener (updateReceiver.get());
    controlServer->XsetIdleLimit (600000);
    updateServer->XsetIdleLimit (600000);
    controlServer->startThread();
    updateServer->startThread();
    udpReceiver->startThread();
    return true;
}

void XOrvaneDeviceSimulator::stop()
{
    // Servers are stopped before being destroyed, and destroying udpReceiver stops its thread.
    for (auto* server : { controlServer.get(), updateServer.get() })
        if (server != nullptr)
            server->XstopServer();
    controlServer.reset();
    updateServer.reset();
    udpReceiver.reset();
}

juce::uint64 XOrvaneDeviceSimulator::deviceID() const
{
    // The six MAC bytes form a 48-bit number, first byte highest. For example, 00-00-00-00-01-02
    // gives 258.
    juce::uint64 id = 0;
    for (int i = 0; i < 6; ++i)
        id = (id << 8) | config.mac[i];
    return id;
}

juce::String XOrvaneDeviceSimulator::macText() const
{
    return macString (config.mac);
}

std::unique_ptr<XOrvaneDeviceID> XOrvaneDeviceSimulator::makeIdentity() const
{
    auto identity = std::make_unique<XOrvaneDeviceID>();
    std::memcpy (identity->mac, config.mac, 6);
    identity->deviceID = deviceID();
    identity->ipText = config.address;
    // The address in both forms, as a device-information answer gives it.
    const juce::IPAddress address (config.address);
    // Copies the four bytes of the IPv4 address.
    std::memcpy (identity->ip, address.address, 4);
    identity->controlPort = (juce::uint32) config.controlPort;
    identity->updatePort = (juce::uint32) config.updatePort;
    identity->modelName = config.model;
    identity->name = config.name;
    return identity;
}

bool XOrvaneDeviceSimulator::sendDatagram (const juce::String& ip, int port, const void* data, size_t size)
{
    juce::DatagramSocket socket (true);
    // Succeeds only when the whole datagram is written.
    return socket.write (ip, port, data, (int) size) == (int) size;
}

bool XOrvaneDeviceSimulator::udpBarrier (int timeoutMs)
{
    // Each barrier takes the next number, so a marker left by an earlier barrier cannot satisfy a
    // later one.
    const juce::String number (++barriers);
    XOrvaneNumericMessage marker;
    marker.XinitializeMessage (VelmarOrvaneCommandLock);
    marker.XaddSegment (VelmarOrvaneCommandLock, "/Int/Marker", number);
    if (! sendDatagram ("127.0.0.1", config.udpPort, marker.XgetBuildBuffer(), marker.XgetBuildLength()))
        return false;
    // Waits until a lock message with that one marker value has been recorded on the UDP channel.
    return waitFor ([&] (const XOrvaneDeviceSimulator& s)
    {
        for (auto& r : s.received (UDP, VelmarOrvaneCommandLock))
            if (r.segments.size() == 1 && r.segments[0].second == number.toStdString())
                return true;
        return false;
    }, timeoutMs);
}

bool XOrvaneDeviceSimulator::sendHeartBeat (const juce::String& ip, int port, const juce::String& destMac)
{
    const auto c = VelmarOrvaneCommandHeartBeat;
    XOrvaneStringMessage m;
    m.XinitializeMessage (c);
    m.XaddSegment (c, "/Int/SrcMac", macText());
    m.XaddSegment (c, "/Int/DestMac", destMac);
    m.XaddSegment (c, "/Sys/CtrlPort", juce::String (config.controlPort));
    m.XaddSegment (c, "/Sys/Status", juce::String (config.status));
    m.XaddSegment (c, "/Sys/Ip", config.address);
    m.XaddSegment (c, "/Dev/Model", config.model);
    m.XaddSegment (c, "/Sys/Gateway", "10.77.0.254");
    m.XaddSegment (c, "/Sys/Subnet", "255.255.255.0");
    m.XaddSegment (c, "/Sys/Dhcp", "0");
    return sendDatagram (ip, port, m.XgetBuildBuffer(), m.XgetBuildLength());
}

void XOrvaneDeviceSimulator::setValue (const juce::String& target, const juce::String& value)
{
    // Handlers on the server threads read these maps, so every access takes the lock.
    const juce::ScopedLock sl (lock);
    values[target.toStdString()] = value.toStdString();
}

juce::String XOrvaneDeviceSimulator::getValue (const juce::String& target) const
{
    const juce::ScopedLock sl (lock);
    auto it = values.find (target.toStdString());
    return it != values.end() ? juce::String (it->second) : juce::String();
}

void XOrvaneDeviceSimulator::setBlob (const juce::String& target, const juce::MemoryBlock& data)
{
    const juce::ScopedLock sl (lock);
    blobs[target.toStdString()] = data;
}

juce::MemoryBlock XOrvaneDeviceSimulator::getBlob (const juce::String& target) const
{
    const juce::ScopedLock sl (lock);
    auto it = blobs.find (target.toStdString());
    return it != blobs.end() ? it->second : juce::MemoryBlock();
}

void XOrvaneDeviceSimulator::setFile (const juce::String& name, const juce::MemoryBlock& data)
{
    const juce::ScopedLock sl (lock);
    files[name.toStdString()] = data;
}

juce::MemoryBlock XOrvaneDeviceSimulator::getFile (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    auto it = files.find (name.toStdString());
    return it != files.end() ? it->second : juce::MemoryBlock();
}

bool XOrvaneDeviceSimulator::hasFile (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    return files.count (name.toStdString()) > 0;
}

void XOrvaneDeviceSimulator::setDesign (const Design& d)
{
    const juce::ScopedLock sl (lock);
    // Sizes are derived from the blobs, so a design's reported sizes match its data until
    // setReportedSizes overrides them.
    values["/Dev/ProjectID"] = d.projectID.toStdString();
    values["/Dev/Netlist/Hash"] = d.netlistHash.toStdString();
    values["/Dev/Netlist/Size"] = std::to_string (d.netlist.getSize());
    values["/Dev/Schematic/Hash"] = d.schematicHash.toStdString();
    values["/Dev/Schematic/Size"] = std::to_string (d.schematic.getSize());
    blobs["/Dev/Netlist"] = d.netlist;
    blobs["/Dev/Schematic"] = d.schematic;
    blobs["/Dev/CurrentValue"] = d.currentValues;
    presetInfo.clear();
    for (auto& [slot, preset] : d.presets)
    {
        // Slots are 0-based, but targets are 1-based: slot 0 is stored under "/Dev/Preset/1".
        blobs["/Dev/Preset/" + std::to_string (slot + 1)] = preset.first;
        setPresetRecord (slot, preset.first, preset.second);
    }
    rebuildPresetInfo();
}

void XOrvaneDeviceSimulator::setPresetRecord (int slot, const juce::MemoryBlock& image, const juce::String& hash)
{
    // The record of a held preset: its number, the length of its value text (the image less
    // its 80-byte header), the no-mute byte and the name of the image's header, and its hash;
    // the last 9 bytes 0xFF.
    std::vector<juce::uint8> r (80, 0x00);
    // Record layout: bytes 0-1 hold the slot and bytes 2-5 the text length, both with the high
    // byte first. Byte 6 and the name in bytes 7-38 come from the image header, with the name
    // ending at a 0 or 0xFF byte. Bytes 39-70 hold the hash text and bytes 71-79 are 0xFF.
    std::fill (r.begin() + 71, r.end(), (juce::uint8) 0xFF);
    const auto* header = static_cast<const juce::uint8*> (image.getData());
    // For example, a 100-byte image gives a text length of 20, stored as 00 00 00 14.
    const auto textLength = (juce::uint32) (image.getSize() > 80 ? image.getSize() - 80 : 0);
    r[0] = (juce::uint8) (slot >> 8);
    r[1] = (juce::uint8) slot;
    for (int i = 0; i < 4; ++i)
        r[(size_t) (2 + i)] = (juce::uint8) (textLength >> (24 - 8 * i));
    // Header bytes are copied only when the image covers them; an empty image leaves zeros.
    if (image.getSize() >= 39)
    {
        r[6] = header[6];
        for (size_t i = 7; i < 39 && header[i] != 0x00 && header[i] != 0xFF; ++i)
            r[i] = header[i];
    }
    // The hash is cut to 32 characters, and a shorter one leaves zeros behind it.
    const auto hashText = hash.toStdString().substr (0, 32);
    std::memcpy (r.data() + 39, hashText.data(), hashText.size());
    presetInfo[slot] = std::move (r);
}

// Called with the lock held; joins the records in presetInfo's iteration order into the blob
// clients download.
void XOrvaneDeviceSimulator::rebuildPresetInfo()
{
    juce::MemoryBlock info;
    for (auto& [slot, record] : presetInfo)
        info.append (record.data(), record.size());
    blobs["/Dev/PresetInfo"] = info;
}

void XOrvaneDeviceSimulator::setReportedSizes (juce::uint32 netlist, juce::uint32 schematic)
{
    const juce::ScopedLock sl (lock);
    values["/Dev/Netlist/Size"] = std::to_string (netlist);
    values["/Dev/Schematic/Size"] = std::to_string (schematic);
}

void XOrvaneDeviceSimulator::setReportedPresetSize (int slot, juce::uint32 textLength)
{
    const juce::ScopedLock sl (lock);
    // operator[] creates an empty record for a new slot, which is first given a blank 80-byte
    // record before the length is written.
    auto& record = presetInfo[slot];
    if (record.size() != 80)
        setPresetRecord (slot, {}, {});
    for (int i = 0; i < 4; ++i)
        presetInfo[slot][(size_t) (2 + i)] = (juce::uint8) (textLength >> (24 - 8 * i));
    rebuildPresetInfo();
}

void XOrvaneDeviceSimulator::setReportedFileSize (const juce::String& name, juce::uint32 size)
{
    const juce::ScopedLock sl (lock);
    reportedFileSizes[name.toStdString()] = size;
}

void XOrvaneDeviceSimulator::setDownloadPadding (const juce::String& target, unsigned bytes)
{
    const juce::ScopedLock sl (lock);
    // Zero removes the padding for the target.
    if (bytes == 0)
        downloadPadding.erase (target.toStdString());
    else
        downloadPadding[target.toStdString()] = bytes;
}

int XOrvaneDeviceSimulator::downloadCount (const juce::String& target) const
{
    int n = 0;
    // Counts downloads whose first target equals the given text exactly.
    for (auto& r : received (CONTROL, VelmarOrvaneCommandDownload))
        n += ! r.segments.empty() && juce::String (r.segments.front().first) == target ? 1 : 0;
    return n;
}

void XOrvaneDeviceSimulator::setFileReadBackFault (const juce::String& name, unsigned offset)
{
    const juce::ScopedLock sl (lock);
    faultFile = name.toStdString();
    faultOffset = offset;
}

void XOrvaneDeviceSimulator::setNextRawReply (const std::vector<juce::uint8>& bytes)
{
    const juce::ScopedLock sl (lock);
    nextRawReply = bytes;
}

namespace xorvanedevicesimulator
{
    std::unique_ptr<XOrvaneMessage> updateMessage (const std::vector<std::pair<juce::String, juce::String>>& segments, bool asString)
    {
        // The message kind decides both the message type and the update command.
        auto m = XOrvaneMessage::XcreateMessage (asString ? VelmarOrvaneMessageString : VelmarOrvaneMessageNumeric);
        const auto c = asString ? VelmarOrvaneCommandUpdateStr : VelmarOrvaneCommandUpdate;
        m->XinitializeMessage (c);
        for (auto& s : segments)
            m->XaddSegment (c, s.first, s.second);
        return m;
    }
}

bool XOrvaneDeviceSimulator::pushUpdate (const std::vector<std::pair<juce::String, juce::String>>& segments, bool asString)
{
    if (updateServer == nullptr)
        return false;
    // What each connection gets, taken under the lock and sent after it (the server's lock
    // comes first where both are held).
    std::vector<std::pair<int, std::vector<std::pair<juce::String, juce::String>>>> sends;
    {
        const juce::ScopedLock sl (lock);
        // Each connection gets only the segments it subscribed to, and a connection with none gets
        // nothing. Sending happens after the lock is released.
        for (auto& [connection, targets] : subscribed)
        {
            std::vector<std::pair<juce::String, juce::String>> own;
            for (auto& s : segments)
                if (std::find (targets.begin(), targets.end(), s.first) != targets.end())
                    own.push_back (s);
            if (! own.empty())
                sends.emplace_back (connection, std::move (own));
        }
    }
    for (auto& [connection, own] : sends)
    {
        auto m = xorvanedevicesimulator::updateMessage (own, asString);
        updateServer->XsendMessageToConnection (connection, const_cast<juce::uint8*> (m->XgetBuildBuffer()), m->XgetBuildLength());
    }
    // True when at least one connection was sent an update.
    return ! sends.empty();
}

bool XOrvaneDeviceSimulator::pushUnsolicited (const std::vector<std::pair<juce::String, juce::String>>& segments, bool asString)
{
    // Sent to every update connection whatever its subscriptions.
    auto m = xorvanedevicesimulator::updateMessage (segments, asString);
    return pushRaw (m->XgetBuildBuffer(), m->XgetBuildLength());
}

bool XOrvaneDeviceSimulator::pushRaw (const void* data, unsigned size)
{
    // False when nothing is connected, since no one would receive the message.
    if (updateServer == nullptr || updateServer->XgetConnectionCount() == 0)
        return false;
    updateServer->XsendMessageToAllConnections (const_cast<void*> (data), size);
    return true;
}

int XOrvaneDeviceSimulator::updateConnectionCount() const
{
    return updateServer != nullptr ? updateServer->XgetConnectionCount() : 0;
}

XOrvaneDeviceSimulator::Received XOrvaneDeviceSimulator::record (Channel channel, const juce::uint8* data, unsigned size)
{
    Received r;
    r.channel = channel;
    // An invalid message gets command none but is still logged with its raw bytes.
    r.command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    r.raw.assign (data, data + size);
    r.timeMs = juce::Time::getMillisecondCounterHiRes();
    if (r.command != VelmarOrvaneCommandNone)
    {
        auto m = XOrvaneMessage::XcreateMessageForCommand (r.command);
        if (m->XinterpretMessageBuffer (data, size))
        {
            const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
            // A segment without a value is stored with an empty string.
            while (m->XinterpretNextSegment (t, tl, v, vl))
                r.segments.emplace_back (std::string ((const char*) t, tl), v != nullptr ? std::string ((const char*) v, vl) : std::string());
        }
    }
    {
        const juce::ScopedLock sl (lock);
        records.push_back (r);
        const size_t limit = recordLimit;
        // A recordLimit of 0 keeps every record. Otherwise the oldest records are dropped: with a
        // limit of 100, a 101st record drops the first.
        if (limit > 0 && records.size() > limit)
            records.erase (records.begin(), records.begin() + (std::ptrdiff_t) (records.size() - limit));
    }
    // The observer runs on the receiving thread, outside the lock.
    if (receiveObserver)
        receiveObserver (r);
    return r;
}

int XOrvaneDeviceSimulator::connectionsOpened (Channel channel) const
{
    // Only the TCP channels are counted; UDP gives 0.
    return channel == CONTROL || channel == UPDATE ? opened[channel].load() : 0;
}

void XOrvaneDeviceSimulator::updateConnectionOpened (XTCPProcessor* processor)
{
    // Each update connection gets the next ID, stored on its processor so that closing can find
    // its subscriptions.
    ++opened[UPDATE];
    const juce::ScopedLock sl (lock);
    const int id = nextConnectionID++;
    processor->XsetConnectionID (id);
    subscribed[id] = {};
}

void XOrvaneDeviceSimulator::updateConnectionClosed (XTCPProcessor* processor)
{
    const juce::ScopedLock sl (lock);
    subscribed.erase (processor->XgetConnectionID());
}

void XOrvaneDeviceSimulator::handleUpdate (int connectionID, juce::MemoryBlock& message, unsigned size)
{
    // The message is recorded first, so traffic from a connection with no subscription entry is
    // still logged.
    const auto r = record (UPDATE, static_cast<const juce::uint8*> (message.getData()), size);
    const juce::ScopedLock sl (lock);
    auto found = subscribed.find (connectionID);
    if (found == subscribed.end())
        return;
    auto& targets = found->second;
    for (auto& s : r.segments)
    {
        const juce::String target (s.first);
        // Subscribe adds a target once, and unsubscribe removes every copy of it; other commands
        // leave the subscriptions alone.
        if (r.command == VelmarOrvaneCommandSubscribe && std::find (targets.begin(), targets.end(), target) == targets.end())
            targets.push_back (target);
        else if (r.command == VelmarOrvaneCommandUnsubscribe)
            targets.erase (std::remove (targets.begin(), targets.end(), target), targets.end());
    }
}

void XOrvaneDeviceSimulator::handleUdp (juce::MemoryBlock& message, unsigned size)
{
    const auto r = record (UDP, static_cast<const juce::uint8*> (message.getData()), size);
    // Only run commands are answered, and only UDP tests addressed to this device's MAC text.
    if (r.command != VelmarOrvaneCommandRun)
        return;
    std::string sender;
    bool test = false, forMe = false;
    for (auto& s : r.segments)
    {
        if (s.first == "/Int/SrcMac")
            sender = s.second;
        else if (s.first == "/Int/DestMac")
            forMe = juce::String (s.second) == macText();
        else if (s.first == "/Int/UdpTest")
            test = true;
    }
    if (! test || ! forMe)
        return;
    XOrvaneStringMessage answer;
    const auto c = VelmarOrvaneCommandRun;
    answer.XinitializeMessage (c);
    answer.XaddSegment (c, "/Int/SrcMac", macText());
    answer.XaddSegment (c, "/Int/DestMac", juce::String (sender));
    answer.XaddSegment (c, "/Int/UdpTestResp", "1");
    // The answer names the request's sender as its destination and is broadcast to the runtime UDP
    // port.
    sendDatagram ("255.255.255.255", config.runtimeUdpPort, answer.XgetBuildBuffer(), answer.XgetBuildLength());
}

void XOrvaneDeviceSimulator::setErrorTarget (const juce::String& target)
{
    const juce::ScopedLock sl (lock);
    errorTarget = target.toStdString();
}

void XOrvaneDeviceSimulator::handleControl (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize)
{
    const auto* data = static_cast<const juce::uint8*> (message.getData());
    const auto r = record (CONTROL, data, size);
    *replySize = 0;
    // A silent simulator, or a message with no valid command, gets no reply at all.
    if (silent || r.command == VelmarOrvaneCommandNone)
        return;
    // Keep-alives are never delayed, so connection upkeep continues while requests are slowed.
    if (r.command != VelmarOrvaneCommandKeepAlive && replyDelayMs.load() > 0)
        juce::Thread::sleep (replyDelayMs.load());

    // Grows the reply buffer as needed but never shrinks it; replySize gives the valid length.
    auto send = [&] (const void* bytes, unsigned length)
    {
        if (reply.getSize() < length)
            reply.setSize (length);
        std::memcpy (reply.getData(), bytes, length);
        *replySize = length;
    };
    {
        const juce::ScopedLock sl (lock);
        // The connection's own keep-alives (its thread sends one as it starts) leave it alone.
        if (! nextRawReply.empty() && r.command != VelmarOrvaneCommandKeepAlive)
        {
            auto raw = std::move (nextRawReply);
            nextRawReply.clear();
            send (raw.data(), (unsigned) raw.size());
            return;
        }
    }
    bool targetRefused = false;
    if (! r.segments.empty())
    {
        // The target is compared without its index suffix: "/Ch/Gain[3]" is checked as "/Ch/Gain".
        const auto target = r.segments.front().first.substr (0, r.segments.front().first.find ('['));
        const juce::ScopedLock sl (lock);
        targetRefused = ! errorTarget.empty() && target == errorTarget;
    }
    // A refused target answers code 5, whatever errorCode holds.
    const int code = targetRefused ? 5 : errorCode.load();
    // Busy answers go to the requests of the test, not to the client's own keep-alives.
    if (code != 0 || (r.command != VelmarOrvaneCommandKeepAlive && busyReplies > 0 && busyReplies.fetch_sub (1) > 0))
    {
        XOrvaneNumericMessage error;
        error.XinitializeMessage (VelmarOrvaneCommandError);
        error.XaddSegment (VelmarOrvaneCommandError, "/Int/Error", juce::String (code != 0 ? code : 10));
        send (error.XgetBuildBuffer(), error.XgetBuildLength());
        return;
    }

    if (r.command == VelmarOrvaneCommandKeepAlive)
    {
        // The keep-alive answer gives the update port and the status.
        XOrvaneNumericMessage keepAlive;
        keepAlive.XinitializeMessage (VelmarOrvaneCommandKeepAlive);
        keepAlive.XaddSegment (VelmarOrvaneCommandKeepAlive, "/Sys/UpdatePort", juce::String (config.updatePort));
        keepAlive.XaddSegment (VelmarOrvaneCommandKeepAlive, "/Sys/Status", juce::String (config.status));
        send (keepAlive.XgetBuildBuffer(), keepAlive.XgetBuildLength());
        return;
    }
    auto answer = XOrvaneMessage::XcreateMessageForCommand (r.command);
    // Other commands get an Ok answer, whose segments buildAnswer adds.
    answer->XinitializeMessage (VelmarOrvaneCommandOk);
    buildAnswer (r, data, size, *answer);
    send (answer->XgetBuildBuffer(), answer->XgetBuildLength());
}

void XOrvaneDeviceSimulator::buildAnswer (const Received& r, const juce::uint8* data, unsigned size, XOrvaneMessage& answer)
{
    const auto ok = VelmarOrvaneCommandOk;
    const juce::ScopedLock sl (lock);
    // Caps a returned payload at downloadLimit when that is not 0. For example, a limit of 512 and
    // a 2000-byte blob send 512 bytes.
    auto limited = [this] (const juce::uint8*, size_t length) -> unsigned
    {
        const unsigned limit = downloadLimit;
        return (unsigned) (limit != 0 && length > limit ? limit : length);
    };
    switch (r.command)
    {
        case VelmarOrvaneCommandDevInfo:
        {
            // A device's information, in the order of the family's answer.
            answer.XaddSegment (ok, "/Int/SrcMac", macText());
            answer.XaddSegment (ok, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
            answer.XaddSegment (ok, "/Sys/Ip", config.address);
            answer.XaddSegment (ok, "/Sys/Gateway", "10.77.0.254");
            answer.XaddSegment (ok, "/Sys/Subnet", "255.255.255.0");
            answer.XaddSegment (ok, "/Sys/Dhcp", "0");
            answer.XaddSegment (ok, "/Sys/Mac", macText());
            answer.XaddSegment (ok, "/Dev/Model", config.model);
            answer.XaddSegment (ok, "/Dev/Name", config.name);
            answer.XaddSegment (ok, "/Sys/CtrlPort", juce::String (config.controlPort));
            answer.XaddSegment (ok, "/Sys/UpdatePort", juce::String (config.updatePort));
            answer.XaddSegment (ok, "/Sys/Version", config.version);
            answer.XaddSegment (ok, "/Sys/DNSIp", config.dnsIP);
            answer.XaddSegment (ok, "/Sys/TimeZone", config.timeZone);
            answer.XaddSegment (ok, "/Sys/NTPEnable", "0");
            answer.XaddSegment (ok, "/Dev/Password", config.password);
            answer.XaddSegment (ok, "/Dev/MainBoardVersion", config.version);
            answer.XaddSegment (ok, "/Dev/CardID/Dante", "0");
            answer.XaddSegment (ok, "/Dev/CardID/3", "17");
            answer.XaddSegment (ok, "/Sys/Dante1/Mac", XOrvaneMessage::C_systemBroadcastMacString);
            answer.XaddSegment (ok, "/Dev/CardVersion/3", "2.1");
            answer.XaddSegment (ok, "/Dev/SamplingRate", "0");
            break;
        }
        case VelmarOrvaneCommandGet:
        case VelmarOrvaneCommandGetStr:
            for (auto& s : r.segments)
            {
                // Targets never set answer "0", except the clock.
                auto it = values.find (s.first);
                // The device's clock runs with the host's unless it was set.
                const juce::String value = it != values.end() ? juce::String (it->second)
                                         : s.first == "/Sys/Clock" ? juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S")
                                                                   : juce::String ("0");
                answer.XaddSegment (ok, juce::String (s.first), value);
            }
            break;
        case VelmarOrvaneCommandSet:
        case VelmarOrvaneCommandSetStr:
            for (auto& s : r.segments)
            {
                // The PresetDelete value is used directly as the presetInfo key, and the preset
                // blob stays stored.
                values[s.first] = s.second;
                if (s.first == "/Dev/PresetDelete" && presetInfo.erase (std::atoi (s.second.c_str())) > 0)
                    rebuildPresetInfo();
            }
            break;
        case VelmarOrvaneCommandUpload:
        case VelmarOrvaneCommandProjectGroup:
            if (! r.segments.empty())
            {
                auto& target = r.segments.front().first;
                auto& v = r.segments.front().second;
                blobs[target] = juce::MemoryBlock (v.data(), v.size());
                // A preset image carries its own hash text.
                const int slot = target.rfind ("/Dev/Preset/", 0) == 0 ? std::atoi (target.c_str() + 12) - 1 : -1;
                if (slot >= 0 && slot < 200 && v.size() >= 80)
                {
                    // The hash is read from bytes 39-70 of the image, where setPresetRecord places
                    // it in the record.
                    setPresetRecord (slot, blobs[target], juce::String (v.substr (39, 32)));
                    rebuildPresetInfo();
                }
            }
            break;
        case VelmarOrvaneCommandDownload:
            if (! r.segments.empty())
            {
                auto& target = r.segments.front().first;
                // operator[] creates an empty blob for an unknown target, so such a download
                // answers an empty value. Padding is 0xFF bytes added to this copy only.
                juce::MemoryBlock blob (blobs[target]);
                if (auto padding = downloadPadding.find (target); padding != downloadPadding.end())
                {
                    const auto held = blob.getSize();
                    blob.setSize (held + padding->second);
                    std::memset (static_cast<juce::uint8*> (blob.getData()) + held, 0xFF, padding->second);
                }
                answer.XaddSegment (ok, u8 (target), (unsigned) target.size(), static_cast<const juce::uint8*> (blob.getData()),
                                    limited (nullptr, blob.getSize()));
            }
            break;
        case VelmarOrvaneCommandUploadFile:
        case VelmarOrvaneCommandDownloadFile:
        {
            if (r.segments.empty())
                break;
            auto& target = r.segments.front().first;
            unsigned nameLength = 0;
            juce::Array<unsigned> info;
            // The target carries the file name followed by numbers. Uploads use info[0] as the
            // offset and info[2] as the file size; downloads read from info[0] up to info[1].
            if (! XOrvaneMessage::XinterpretFileTargetInfo (u8 (target), (unsigned) target.size(), nameLength, info))
                break;
            auto& file = files[target.substr (0, nameLength)];
            if (r.command == VelmarOrvaneCommandUploadFile)
            {
                // Resizing to the announced size zero-fills new space. A chunk that would run past
                // the end is ignored.
                if (file.getSize() != info[2])
                    file.setSize (info[2], true);
                auto& v = r.segments.front().second;
                if (info[0] + v.size() <= file.getSize())
                    file.copyFrom (v.data(), (int) info[0], v.size());
            }
            else
            {
                // The range is clamped to the file. For example, a 100-byte file read from 80 to
                // 200 gives bytes 80-99.
                const unsigned end = juce::jmin (info[1], (unsigned) file.getSize());
                const unsigned start = juce::jmin (info[0], end);
                juce::MemoryBlock piece (static_cast<const juce::uint8*> (file.getData()) + start, end - start);
                // The faulty byte is inverted in every read-back whose range covers it; the stored
                // file stays intact.
                if (! faultFile.empty() && faultFile == target.substr (0, nameLength) && faultOffset >= start && faultOffset < end)
                    static_cast<juce::uint8*> (piece.getData())[faultOffset - start] ^= 0xFF;
                answer.XaddSegment (ok, u8 (target), (unsigned) target.size(), static_cast<const juce::uint8*> (piece.getData()),
                                    limited (nullptr, end - start));
            }
            break;
        }
        case VelmarOrvaneCommandGetFileInfo:
            // A false size can be reported even for a file not held. The hash is always taken from
            // the bytes actually held, which are empty in that case.
            if (! r.segments.empty() && (files.count (r.segments.front().first) > 0 || reportedFileSizes.count (r.segments.front().first) > 0))
            {
                auto found = files.find (r.segments.front().first);
                const juce::MemoryBlock file = found != files.end() ? found->second : juce::MemoryBlock();
                auto lie = reportedFileSizes.find (r.segments.front().first);
                const juce::int64 fileSize = lie != reportedFileSizes.end() ? (juce::int64) lie->second : (juce::int64) file.getSize();
                answer.XaddSegment (ok, "/CPU/File/Info/size", juce::String (fileSize));
                answer.XaddSegment (ok, "/CPU/File/Info/hash", juce::MD5 (file).toHexString());
            }
            break;
        case VelmarOrvaneCommandDeleteFile:
            if (! r.segments.empty())
                files.erase (r.segments.front().first);
            break;
        default:
            break;
    }
    juce::ignoreUnused (data, size);
}

std::vector<XOrvaneDeviceSimulator::Received> XOrvaneDeviceSimulator::received (Channel channel) const
{
    const juce::ScopedLock sl (lock);
    std::vector<Received> out;
    for (auto& r : records)
        if (r.channel == channel)
            out.push_back (r);
    return out;
}

std::vector<XOrvaneDeviceSimulator::Received> XOrvaneDeviceSimulator::received (Channel channel, VelmarOrvaneCommandID command) const
{
    // Takes the lock through the one-argument overload, then filters by command.
    auto all = received (channel);
    all.erase (std::remove_if (all.begin(), all.end(), [command] (const Received& r) { return r.command != command; }), all.end());
    return all;
}

// Polls every 5 ms and checks the condition once more after each sleep. It fails only when the
// deadline has passed with the condition still false.
bool XOrvaneDeviceSimulator::waitFor (std::function<bool (const XOrvaneDeviceSimulator&)> condition, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! condition (*this))
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

bool XOrvaneDeviceSimulator::waitForCount (Channel channel, VelmarOrvaneCommandID command, size_t count, int timeoutMs) const
{
    return waitFor ([=] (const XOrvaneDeviceSimulator& s) { return s.received (channel, command).size() >= count; }, timeoutMs);
}

// Joins all connections' subscriptions without duplicates, in the order first met.
std::vector<juce::String> XOrvaneDeviceSimulator::subscriptions() const
{
    const juce::ScopedLock sl (lock);
    std::vector<juce::String> all;
    for (auto& [connection, targets] : subscribed)
        for (auto& t : targets)
            if (std::find (all.begin(), all.end(), t) == all.end())
                all.push_back (t);
    return all;
}

void XOrvaneDeviceSimulator::clearRecords()
{
    const juce::ScopedLock sl (lock);
    // Clears only the log; connection counters and subscriptions stay.
    records.clear();
}
