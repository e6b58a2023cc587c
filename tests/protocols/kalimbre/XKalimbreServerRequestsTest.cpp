/*
 * Tests how a Kalimbre service's TCP server answers requests, both from a second service acting as
 * its client and from raw frames sent over a plain socket. The fixture points the global data
 * folder at a fresh folder under the test home and starts both services through startBoth. The
 * tests then check which files land in that folder, which reply words and result codes come back,
 * and what the device and DSP listeners record. Logged messages are counted to tell apart failures
 * that give the same code. `exchange` reads the length-prefixed reply frames, and `replyWord` and
 * `resultOf` pick them apart.
 */
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace xkalimbreserverrequeststest
{

using Sim = XKalimbreDeviceSimulator;

namespace
{
    // Inside the test namespace the process is root: without these capabilities file modes
    // bind it as they bind the files' owner. Threads made afterwards inherit the drop.
    bool dropFileCapabilities()
    {
        // Version 3 of the capability interface spreads 64 capability bits over two data structs,
        // hence data[2]. Pid 0 refers to the calling thread.
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        // The current sets are read first so that capset below writes them back with only the
        // chosen bits changed.
        if (::syscall (SYS_capget, &header, data) != 0)
            return false;
        // cap / 32 picks the 32-bit word and cap % 32 the bit within it. For example, CAP_FOWNER
        // (3) clears bit 3 of data[0].effective. Only the effective set is cleared; the permitted
        // set is left as it was.
        for (int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            data[cap / 32].effective &= ~(1u << (cap % 32));
        return ::syscall (SYS_capset, &header, data) == 0;
    }

    juce::MemoryBlock contentsOf (const juce::File& file)
    {
        // The whole file is read into one block, which tests compare byte for byte with the data
        // that was sent.
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        // Recursive, with hidden entries skipped. Each entry is recorded as a path relative to the
        // folder, so nested or linked entries show up as well.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories + juce::File::ignoreHiddenFiles))
            names.add (entry.getFile().getRelativePathFrom (folder));
        // Sorting ignores case, so the joined string does not depend on directory order. For
        // example, the result is ControlPanelConfig.xml,logo.png,OrvaneControlFW.zip.
        names.sort (true);
        return names;
    }
}

// The service runs its own TCP server; a second service is its client, as a controlling
// party would be.
class XKalimbreServerRequestsTest : public KalimbreServiceFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because the home folder the data folder lives in comes from
        // the test environment.
        KalimbreServiceFixture::SetUp();
        dataFolder = XTestEnvironment::home().getChildFile ("data");
        dataFolder.createDirectory();
        // The service reads this global setting to decide where loaded files are written.
        XSystemSetting::C_Singleton.dataFolder = dataFolder.getFullPathName();
    }

    void startBoth()
    {
        startService (true, false);
        XKalimbreServiceSettings clientSettings;
        // The client's device port is the server's own port, so each client request reaches the
        // service under test.
        clientSettings.deviceTcpPort = settings.serverTcpPort;
        clientSettings.replyTimeoutMs = 3000;
        client = std::make_unique<XKalimbreService>();
        client->XsetSettings (clientSettings);
        client->XstartClient();
        // The target device carries the server's MAC and the loopback address, and the client load
        // calls below address it.
        runtime = std::make_unique<XKalimbreDeviceID>();
        std::memcpy (runtime->mac, system->mac, 6);
        runtime->ipText = "127.0.0.1";
    }

    void TearDown() override
    {
        // The client is stopped and released before the fixture's own teardown runs.
        if (client != nullptr)
            client->XstopClient();
        client.reset();
        KalimbreServiceFixture::TearDown();
    }

    // One raw frame to the server; the reply frame (empty when none comes before the marker).
    Sim::Bytes exchange (juce::StreamingSocket& peer, const Sim::Bytes& frame)
    {
        EXPECT_TRUE (XsendAll (peer, frame));
        // Bytes 1 and 2 carry a big-endian length, so the first three bytes are enough to size the
        // frame. If fewer than three arrive within 3000 ms, whatever did arrive is returned; tests
        // use an empty or short result to mean no reply.
        auto head = XreadFor (peer, 3000, 3);
        if (head.size() < 3)
            return head;
        // The frame spans the length plus 2. For example, length 24 gives a 26-byte reply, so 23
        // more bytes are read after the head.
        const size_t total = (((size_t) head[1] << 8) | head[2]) + 2;
        auto rest = XreadFor (peer, 3000, total - head.size());
        head.insert (head.end(), rest.begin(), rest.end());
        return head;
    }

    Sim::Bytes cpuFrame (juce::uint16 command, juce::uint16 preset, juce::uint16 sequence, const Sim::Bytes& data = {})
    {
        // The fixed peer MAC 02:00:00:00:00:33 is echoed back in bytes 11 to 16 of the replies,
        // and the DSP listener reports it as device 0x020000000033.
        const juce::uint8 peerMac[6] = { 0x02, 0, 0, 0, 0, 0x33 };
        return Sim::makeFrame (1, 0, Sim::cpuPayload (command, preset, sequence, data), peerMac, system->mac, 1);
    }

    // The reply word is big-endian at bytes 19 and 20, and 0 when the reply is too short to hold
    // it. For example, command 11 is answered with 0x800B.
    static juce::uint16 replyWord (const Sim::Bytes& reply) { return reply.size() >= 21 ? (juce::uint16) ((reply[19] << 8) | reply[20]) : 0; }
    // The result code is byte 18, and -1 when the reply is too short, so a missing reply never
    // looks like success (0).
    static int resultOf (const Sim::Bytes& reply) { return reply.size() >= 19 ? reply[18] : -1; }

    juce::File dataFolder;
    std::unique_ptr<XKalimbreService> client;
    std::unique_ptr<XKalimbreDeviceID> runtime;
};

TEST_F (XKalimbreServerRequestsTest, PCDataLoadsReplaceTheirFilesInTheDataFolder)
{
    startBoth();
    // The old content proves that the load replaces the file rather than appending to it.
    dataFolder.getChildFile ("ControlPanelConfig.xml").replaceWithText ("old panel");
    auto panel = kalimbrePattern (70000, 1);
    // The passed name is not used: the panel always lands in ControlPanelConfig.xml.
    ASSERT_TRUE (client->XloadPCPanelConfigToDevice (runtime.get(), "ignored.xml", static_cast<juce::uint8*> (panel.getData()), 70000));
    EXPECT_EQ (contentsOf (dataFolder.getChildFile ("ControlPanelConfig.xml")), panel);
    EXPECT_EQ (deviceListener.reloads, 1);

    auto image = kalimbrePattern (3000, 2);
    ASSERT_TRUE (client->XloadPCImageFileToDevice (runtime.get(), "logo.png", static_cast<juce::uint8*> (image.getData()), 3000));
    EXPECT_EQ (contentsOf (dataFolder.getChildFile ("logo.png")), image);
    EXPECT_EQ (deviceListener.reloads, 2);

    juce::String package ("anything.zip");
    ASSERT_TRUE (client->XloadAndroidFirmwareToDevice (runtime.get(), package, static_cast<juce::uint8*> (image.getData()), 1000));
    // The package name is also ignored; only the first 1000 bytes of the image buffer are sent.
    EXPECT_EQ (contentsOf (dataFolder.getChildFile ("OrvaneControlFW.zip")).getSize(), 1000u);
    EXPECT_EQ (deviceListener.firmwareLoads, 1);
    // Exactly these three names are left, so no temporary files remain in the folder.
    EXPECT_EQ (namesIn (dataFolder).joinIntoString (","), "ControlPanelConfig.xml,logo.png,OrvaneControlFW.zip");

    // Larger than the transport takes: refused, the panel file kept.
    auto huge = kalimbrePattern (1200000, 3);
    EXPECT_FALSE (client->XloadPCPanelConfigToDevice (runtime.get(), "x", static_cast<juce::uint8*> (huge.getData()), 1200000));
    EXPECT_EQ (contentsOf (dataFolder.getChildFile ("ControlPanelConfig.xml")), panel);
}

TEST_F (XKalimbreServerRequestsTest, PCDataNamesThatLeaveTheFolderWriteNothing)
{
    startBoth();
    const auto home = XTestEnvironment::home();
    // A symbolic link in the folder that leads out of it.
    const auto outside = home.getChildFile ("outside.png");
    outside.replaceWithText ("kept");
    // The link is created inside the data folder and points at outside.png, so a write through it
    // would escape the folder.
    ASSERT_TRUE (outside.createSymbolicLink (dataFolder.getChildFile ("link.png"), true));
    // The recursive listing of home, including the link, is compared afterwards to show nothing
    // was created or removed anywhere.
    const auto before = namesIn (home);
    juce::uint8 data[16] = { 1, 2, 3 };
    // Eight names: parent traversal, an absolute path, a subfolder, the two dot entries, a
    // backslash, an empty name and the outward link. Each must be refused.
    const char* names[] = { "../x", "/etc/x", "a/b", "..", ".", "a\\b", "", "link.png" };
    for (auto* name : names)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (client->XloadPCImageFileToDevice (runtime.get(), name, data, sizeof (data)));
    }
    // 135 is 0x87, logged once per refused name.
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendExtendedMessageCommandAndGetReply: Error in reply result code :135"), 8);
    EXPECT_EQ (countInLog ("XKalimbreService::xhandleTCPPCConfigMessage: refused file name: not a plain name inside the data folder"), 8);
    // The rejected name itself does not appear in the log.
    EXPECT_EQ (countInLog ("../x"), 0);
    EXPECT_EQ (outside.loadFileAsString(), "kept");
    EXPECT_EQ (namesIn (home).joinIntoString (","), before.joinIntoString (","));
    EXPECT_FALSE (juce::File ("/etc/x").exists());
    EXPECT_EQ (deviceListener.reloads, 0);

    // A name field cut by a NUL byte is the part before it.
    ASSERT_TRUE (client->XloadPCImageFileToDevice (runtime.get(), juce::String ("ab"), data, sizeof (data)));
    XKalimbreCPUPCDataLoadMessage m;
    std::vector<juce::uint8> buffer (200, 0);
    m.XinitializeMessage (nullptr, buffer.data(), (juce::uint32) buffer.size());
    m.XloadCommand (0x8202, 0, 0);
    m.XloadData ("ab", data, sizeof (data));
    // The bytes after "ab" are overwritten with a NUL followed by "../". The server must stop at
    // the NUL rather than join the rest into the path.
    buffer[27] = 0;
    buffer[28] = '.';
    buffer[29] = '.';
    buffer[30] = '/';
    m.XaddressFrame (system->mac, 1);
    // The length and CRC are recomputed after the edit, so the frame is not turned away for a bad
    // checksum.
    ASSERT_TRUE (m.XupdateExtendedMessageLengthAndCRC());
    auto peer = XconnectPeer (settings.serverTcpPort);
    ASSERT_NE (peer, nullptr);
    // Only the built frame length is sent, not the whole 200-byte buffer.
    auto reply = exchange (*peer, Sim::Bytes (buffer.begin(), buffer.begin() + (long) m.XgetFrameLength()));
    EXPECT_EQ (replyWord (reply), 0x8203);
    EXPECT_EQ (resultOf (reply), 0);
    // Only "ab" and the untouched link are present, so nothing was written through "../".
    EXPECT_EQ (namesIn (dataFolder).joinIntoString (","), "ab,link.png");
}

TEST_F (XKalimbreServerRequestsTest, AnOldFileThatCannotBeRemovedAnswers0x89)
{
    // The capabilities must be dropped before startBoth, so that the service threads inherit the
    // reduced set and the read-only folder applies to them.
    ASSERT_TRUE (dropFileCapabilities());
    startBoth();
    const auto panelFile = dataFolder.getChildFile ("ControlPanelConfig.xml");
    panelFile.replaceWithText ("old panel");
    // Mode 0555 stops entries in the folder from being removed or created, while the existing file
    // can still be read.
    ASSERT_EQ (::chmod (dataFolder.getFullPathName().toRawUTF8(), 0555), 0);
    juce::uint8 data[100] = {};
    const bool loaded = client->XloadPCPanelConfigToDevice (runtime.get(), "p", data, sizeof (data));
    EXPECT_FALSE (loaded);
    EXPECT_EQ (panelFile.loadFileAsString(), "old panel");
    EXPECT_EQ (deviceListener.reloads, 0);
    // 137 is 0x89: removing the old file failed, and the old file survives.
    EXPECT_EQ (countInLog ("Error in reply result code :137"), 1);
    EXPECT_EQ (countInLog ("XKalimbreService::xhandleTCPPCConfigMessage: error removing old config File:ControlPanelConfig.xml"), 1);

    // Without an old file the new one cannot be written either: 0x87.
    ::chmod (dataFolder.getFullPathName().toRawUTF8(), 0755);
    panelFile.deleteFile();
    ASSERT_EQ (::chmod (dataFolder.getFullPathName().toRawUTF8(), 0555), 0);
    EXPECT_FALSE (client->XloadPCPanelConfigToDevice (runtime.get(), "p", data, sizeof (data)));
    ::chmod (dataFolder.getFullPathName().toRawUTF8(), 0755);
    EXPECT_FALSE (panelFile.exists());
    // 135 (0x87): with no old file to remove, the new file cannot be created. A count of 1 shows
    // this code was not also produced earlier in this test.
    EXPECT_EQ (countInLog ("Error in reply result code :135"), 1);
}

// Requests too short for what they carry are answered at once with the refusal code, so that
// the peer does not wait for its time-out; nothing is applied.
TEST_F (XKalimbreServerRequestsTest, MalformedRequestsAreAnsweredWithTheRefusalCode)
{
    startBoth();
    auto peer = XconnectPeer (settings.serverTcpPort);
    ASSERT_NE (peer, nullptr);
    const auto nameBefore = system->name;

    // A name request without its 32 name bytes, a flash request without its action byte.
    struct Case { juce::uint16 command; juce::uint16 replyWord; };
    for (const Case c : { Case { 11, 0x800B }, Case { 13, 0x800D } })
    {
        // The command is sent with preset 2 and sequence 3 but without the data the command needs.
        const auto reply = exchange (*peer, cpuFrame (c.command, 2, 3));
        ASSERT_EQ (reply.size(), 26u) << c.command;
        EXPECT_EQ (replyWord (reply), c.replyWord);
        EXPECT_EQ (resultOf (reply), 0x83);
        // The preset is echoed in bytes 21 and 22 and the sequence in bytes 23 and 24, so the peer
        // can match the refusal to its request.
        EXPECT_EQ ((reply[21] << 8) | reply[22], 2);
        EXPECT_EQ ((reply[23] << 8) | reply[24], 3);
        // Byte 3 must equal Sim::checksum over all but the last two bytes of the reply.
        EXPECT_EQ (reply[3], Sim::checksum (reply, reply.size() - 2));
    }
    EXPECT_EQ (system->name, nameBefore);
    {
        // The listener is filled from the service's threads, so it is read under its lock.
        const juce::ScopedLock sl (deviceListener.lock);
        EXPECT_TRUE (deviceListener.flashes.empty());
    }

    // A parameter frame without its value and a multiple one that claims more entries than it
    // carries: a read frame with no address (14 zero bytes) and result code 0x82.
    const juce::uint8 peerMac[6] = { 0x02, 0, 0, 0, 0, 0x33 };
    auto noValue = Sim::addressBytes ({ "GAIN", 2, 9, 1, 0, 4 }, true);
    // A big-endian count of 5 followed by a single entry and its 4-byte value, so the count claims
    // four more entries than the frame holds.
    Sim::Bytes tooFew { 0, 5 };
    const auto entry = Sim::addressBytes ({ "GAIN", 2, 9, 1, 0, 4 }, true);
    tooFew.insert (tooFew.end(), entry.begin(), entry.end());
    tooFew.insert (tooFew.end(), { 0, 0, 0, 1 });
    // Type 0 is the single-value frame and type 2 the multiple-value frame.
    for (const auto& [type, payload] : { std::make_pair (0, noValue), std::make_pair (2, tooFew) })
    {
        const auto reply = exchange (*peer, Sim::makeFrame ((juce::uint8) type, 0, payload, peerMac, system->mac, 1));
        ASSERT_EQ (reply.size(), 34u) << type;
        EXPECT_EQ (reply[17], 0);
        EXPECT_EQ (reply[18], 0x82);
        EXPECT_EQ (Sim::Bytes (reply.begin() + 11, reply.begin() + 17), Sim::Bytes (peerMac, peerMac + 6));
        EXPECT_EQ (Sim::Bytes (reply.begin() + 19, reply.begin() + 33), Sim::Bytes (14, 0));
        EXPECT_EQ (reply[3], Sim::checksum (reply, reply.size() - 2));
    }
    // Not even the one complete entry in tooFew reaches the DSP listener.
    EXPECT_EQ (dspListener.count(), 0u);

    // A panel configuration whose size field claims 1000 bytes of which the frame carries 10.
    Sim::Bytes pcData { 0x82, 0x00, 0, 0, 0, 0 };
    pcData.resize (pcData.size() + 32, 0);
    // 0x03E8 is 1000, the claimed size, while only 10 bytes follow.
    pcData.insert (pcData.end(), { 0x00, 0x00, 0x03, 0xE8 });
    pcData.insert (pcData.end(), 10, 'x');
    const auto reply = exchange (*peer, Sim::makeFrame (3, 0, pcData, peerMac, system->mac, 1));
    ASSERT_EQ (reply.size(), 26u);
    EXPECT_EQ (replyWord (reply), 0x8201);
    EXPECT_EQ (resultOf (reply), 0x83);
    // No file is written even though the panel name is fixed and needs no name field.
    EXPECT_FALSE (dataFolder.getChildFile ("ControlPanelConfig.xml").exists());
    EXPECT_EQ (deviceListener.reloads, 0);
}

TEST_F (XKalimbreServerRequestsTest, BulkLoadsArriveInTheirTemporaryFiles)
{
    startBoth();
    struct Row { const char* file; std::function<bool (juce::uint8*, unsigned)> load; size_t size; };
    auto* c = client.get();
    auto* d = runtime.get();
    juce::String fileName ("f.bin"), hash ("h");
    const Row rows[] = {
        { "TempNetlistReceiveBuffer", [=] (juce::uint8* b, unsigned n) { return c->XloadNetlistToDevice (d, b, n); }, 3000 },
        { "TempSchematicReceiveBuffer", [=] (juce::uint8* b, unsigned n) { return c->XloadSchematicToDevice (d, b, n); }, 1025 },
        { "TempPresetReceiveBuffer", [=] (juce::uint8* b, unsigned n) { return c->XloadPresetDataToDevice (d, 4, b, n); }, 512 },
        { "TempPanelMiniReceiveBuffer", [=] (juce::uint8* b, unsigned n) { return c->XloadMiniPanelConfigToDevice (d, b, n); }, 2000 },
        { "TempFileReceiveBuffer", [&] (juce::uint8* b, unsigned n) { return c->XloadFileToDevice (d, fileName, hash, b, n); }, 9000 },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.file);
        // The old content is longer than none of the loads, so the exact comparison shows each
        // file is truncated and rewritten rather than overwritten in place.
        dataFolder.getChildFile (row.file).replaceWithText ("an older load that is longer than the new one ........................");
        // The pattern is seeded by the size, so each row's data differs.
        auto data = kalimbrePattern (row.size, (int) row.size);
        ASSERT_TRUE (row.load (static_cast<juce::uint8*> (data.getData()), (unsigned) row.size));
        EXPECT_EQ (contentsOf (dataFolder.getChildFile (row.file)), data);
    }
    // None of these loads triggers a reload.
    EXPECT_EQ (deviceListener.reloads, 0);
}

TEST_F (XKalimbreServerRequestsTest, BulkLoadCodesAndRecovery)
{
    startBoth();
    auto peer = XconnectPeer (settings.serverTcpPort);
    ASSERT_NE (peer, nullptr);
    // The three blocks total 207 bytes (100 + 100 + 7), which is exactly what the file should hold
    // at the end.
    const Sim::Bytes blocks[3] = { Sim::Bytes (100, 'a'), Sim::Bytes (100, 'b'), Sim::Bytes (7, 'c') };

    struct Step { juce::uint16 command, sequence; int block; juce::uint16 replyWord; int result; };
    // Commands 20, 22 and 24 begin, carry and end a load. Block -1 sends no data, and -2 sends
    // none in a data request.
    const Step steps[] = {
        { 22, 0, 0, 0x8016, 0x86 },   // data without a load
        { 24, 0, -1, 0x8018, 0x86 },  // end without a load
        { 20, 0, -1, 0x8014, 0 },
        { 20, 0, -1, 0x8014, 0x85 },  // a second begin
        { 22, 0, 0, 0x8016, 0 },
        { 22, 2, 2, 0x8016, 0x88 },   // out of order
        { 22, 1, 1, 0x8016, 0 },
        { 22, 2, 2, 0x8016, 0 },
        { 22, 3, -2, 0x8016, 0x88 },  // no data
        { 24, 0, -1, 0x8018, 0 },
        { 24, 0, -1, 0x8018, 0x86 },
        { 54, 0, -1, 0x8001, 0 },
        { 1, 0, -1, 0x8001, 0 },
    };
    for (auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.command) + "/" + juce::String (step.sequence));
        // Any negative block index sends an empty data field.
        const auto data = step.block >= 0 ? blocks[step.block] : Sim::Bytes();
        const auto reply = exchange (*peer, cpuFrame (step.command, 5, step.sequence, data));
        ASSERT_EQ (reply.size(), 26u);
        EXPECT_EQ (replyWord (reply), step.replyWord);
        EXPECT_EQ (resultOf (reply), step.result);
        // Every reply echoes the sequence in bytes 23 and 24 and preset 5 in bytes 21 and 22.
        EXPECT_EQ ((reply[23] << 8) | reply[24], step.sequence);
        EXPECT_EQ ((reply[21] << 8) | reply[22], 5);
        EXPECT_EQ (Sim::Bytes (reply.begin() + 11, reply.begin() + 17), (Sim::Bytes { 0x02, 0, 0, 0, 0, 0x33 }));
        EXPECT_EQ (reply[3], Sim::checksum (reply, reply.size() - 2));
    }
    // Only the out-of-order step is logged with this text. Block 2 is the 7-byte one.
    EXPECT_EQ (countInLog ("XKalimbreService->xhandleBulkDataLoadMessage: Invalid sequence with size:7 Expecting sequence:1 Got sequence:2"), 1);
    // Only the three accepted blocks are written, in order, so neither refused request left data
    // in the file.
    const auto written = contentsOf (dataFolder.getChildFile ("TempNetlistReceiveBuffer"));
    Sim::Bytes expected;
    for (auto& b : blocks)
        expected.insert (expected.end(), b.begin(), b.end());
    EXPECT_EQ (Sim::Bytes ((const juce::uint8*) written.getData(), (const juce::uint8*) written.getData() + written.getSize()), expected);
}

TEST_F (XKalimbreServerRequestsTest, NameFlashParameterAndRefusedRequests)
{
    startBoth();
    auto peer = XconnectPeer (settings.serverTcpPort);
    ASSERT_NE (peer, nullptr);

    // The name field is 32 bytes, padded with NUL bytes after the text.
    Sim::Bytes name (32, 0);
    const char* newName = "Front Desk";
    std::memcpy (name.data(), newName, std::strlen (newName));
    auto reply = exchange (*peer, cpuFrame (11, 0, 0, name));
    EXPECT_EQ (replyWord (reply), 0x800B);
    EXPECT_EQ (system->name, "Front Desk");
    // The new name is also persisted to SystemDevice.xml in the data folder.
    EXPECT_TRUE (dataFolder.getChildFile ("SystemDevice.xml").loadFileAsString().contains ("Front Desk"));

    reply = exchange (*peer, cpuFrame (13, 0, 0, { 2 }));
    EXPECT_EQ (replyWord (reply), 0x800D);
    reply = exchange (*peer, cpuFrame (13, 0, 0, { 1 }));
    {
        const juce::ScopedLock sl (deviceListener.lock);
        // Action byte 2 was recorded as false and action byte 1 as true.
        EXPECT_EQ (deviceListener.flashes, (std::vector<bool> { false, true }));
    }

    // A parameter value: passed on, and answered with a read frame of the same address.
    const juce::uint8 peerMac[6] = { 0x02, 0, 0, 0, 0, 0x33 };
    auto value = Sim::addressBytes ({ "GAIN", 2, 9, 1, 0, 4 }, true);
    // 0xFFFFFFFE is read as a signed 32-bit value, giving -2 below.
    value.insert (value.end(), { 0xFF, 0xFF, 0xFF, 0xFE });
    reply = exchange (*peer, Sim::makeFrame (0, 0, value, peerMac, system->mac, 1));
    ASSERT_EQ (reply.size(), 34u);
    EXPECT_EQ (reply[17], 0);
    // The reply carries the same address in its read form (flag false) instead of a value.
    EXPECT_EQ (Sim::Bytes (reply.begin() + 19, reply.begin() + 33), Sim::addressBytes ({ "GAIN", 2, 9, 1, 0, 4 }, false));
    ASSERT_EQ (dspListener.count(), 1u);
    EXPECT_EQ (dspListener.snapshot()[0].value, -2);
    EXPECT_EQ (dspListener.snapshot()[0].device, 0x020000000033ull);

    // Refused requests get no reply: the next reply on the connection is the next request's.
    EXPECT_TRUE (XsendAll (*peer, Sim::makeFrame (5, 0, {}, peerMac, system->mac, 1)));
    // 99 is 0x63, an unknown CPU command. Neither this nor the type-5 frame is answered, so the
    // next frame read answers command 54.
    EXPECT_TRUE (XsendAll (*peer, cpuFrame (99, 0, 0)));
    reply = exchange (*peer, cpuFrame (54, 0, 0));
    EXPECT_EQ (replyWord (reply), 0x8001);
    EXPECT_EQ (countInLog ("XKalimbreService->XtcpMessageHandler: Unexpected Payload :5"), 1);
    EXPECT_EQ (countInLog ("XKalimbreService->xhandleTCPCPUMessage: Unexpected CPU command received :0x  63"), 1);

    // Only the first 20 bytes of a type-5 frame are copied into the block for a direct call to the
    // handler.
    juce::MemoryBlock block (Sim::makeFrame (5, 0, {}, peerMac, system->mac, 1).data(), 20);
    juce::MemoryBlock out;
    unsigned size = 0;
    unsigned char status = 0;
    // Called directly, the handler reports refusal 0x82 through status and a reply size of 0,
    // which is why nothing goes out on the connection.
    service->XtcpMessageHandler (0, block, 18, out, &size, &status);
    EXPECT_EQ (status, 0x82);
    EXPECT_EQ (size, 0u);
}

} // namespace xkalimbreserverrequeststest
