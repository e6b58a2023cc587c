/*
 * Exercises the Kalimbre service against a simulated device, sending real frames over UDP and TCP
 * on the local host. The fixture supplies the service, simulator, device, system record, settings
 * and the device and DSP listeners. Most tests call a public send, load or read method and then
 * check two things: what the simulator recorded, filtered by transport and command, and what the
 * listeners were told. Other tests hand raw frames straight to XudpMessageHandler and read the
 * status byte it writes. Listener reports arrive through the message loop, so tests pump it until
 * a condition holds within a time limit, and they hold the listener lock while reading its
 * recorded lists.
 */
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include "network/XUDPClient.h"
#include "localisation/XTextTables.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xkalimbreservicetest
{

using Sim = XKalimbreDeviceSimulator;

// Fixture for tests that need the service already started with its default flags; the announcing
// tests below use a fixture that does not start it.
class XKalimbreServiceTest : public KalimbreServiceFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because startService works on the objects the fixture builds.
        KalimbreServiceFixture::SetUp();
        startService();
    }
};

// With no flags, the service opens no TCP server, opens three UDP servers and does not announce
// itself.
TEST_F (XKalimbreServiceTest, StartedAsTheRuntimeDoesItRunsOnlyTheUDPServers)
{
    EXPECT_EQ (service->XgetTCPServer(), nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE (service->XgetUDPServer (i), nullptr);
    EXPECT_FALSE (service->XisAnnouncing());
    // No heartbeat goes out. Each wake-up runs one turn of the loop, as its one-second timeout
    // does; two turns are let run.
    service->startThread();
    // Each notify wakes the thread for one loop turn, and the wait for the turn counter makes
    // every turn finish before the next wake-up, so the counter reads 1 and then 2.
    for (int turn = 1; turn <= 2; ++turn)
    {
        service->notify();
        ASSERT_TRUE (XwaitUntil ([&] { return service->XgetHeartbeatTurns() >= turn; }, 10000));
    }
    // A datagram sent afterwards through the same client to the same port arrives after any
    // heartbeat of those turns would have: once it is in, it is all that came.
    XKalimbreCPUCommandMessage marker;
    marker.XinitializeMessage();
    marker.XloadCommand (XKALIMBRE_CMD_FLASH, 0, 0);
    // The marker goes through the service's own UDP client, the same path any heartbeat would
    // take, so it cannot overtake one.
    ASSERT_TRUE (service->xudpSendCommand (nullptr, &marker));
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, XKALIMBRE_CMD_FLASH, 1, 5000));
    const auto arrived = simulator->received (Sim::UDP);
    // Exactly one datagram means the two loop turns sent nothing at all.
    ASSERT_EQ (arrived.size(), 1u);
    EXPECT_EQ (arrived.front().command, XKALIMBRE_CMD_FLASH);
}

// The discovery request goes out over UDP as command 14, and the simulated device answers with its
// configured information.
TEST_F (XKalimbreServiceTest, DiscoveryRequestIsAnsweredWithDeviceInformation)
{
    ASSERT_TRUE (service->XsendDeviceInfoRequest());
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 14, 1, 5000));
    const auto request = simulator->received (Sim::UDP, 14).front().raw;
    // The request is 26 bytes long. Bytes 5 to 10 carry the runtime's MAC from the system record,
    // and bytes 11 to 16 are all 0xFF.
    EXPECT_EQ (request.size(), 26u);
    EXPECT_EQ (request[4], 2);
    EXPECT_EQ (Sim::Bytes (request.begin() + 11, request.begin() + 17), Sim::Bytes (6, 0xFF));
    EXPECT_EQ (Sim::Bytes (request.begin() + 5, request.begin() + 11), Sim::Bytes (system->mac, system->mac + 6));

    // The answer reaches the listener only through the message loop, so the loop is pumped until
    // at least one info record is present.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return deviceListener.count (deviceListener.infos) > 0; }, 5000));
    const juce::ScopedLock sl (deviceListener.lock);
    const auto& info = *deviceListener.infos.front();
    // Every field below must match the simulator's configuration, which shows that the answer was
    // parsed field by field.
    EXPECT_EQ (info.deviceID, simulator->deviceID());
    EXPECT_EQ (info.name, "Simulated");
    EXPECT_EQ (info.modelName, "KalSim");
    EXPECT_EQ (info.version, "2.0.1");
    EXPECT_EQ (info.ipText, "127.0.0.2");
    EXPECT_EQ (info.bootID, 0x0102);
    EXPECT_EQ (info.consoleApplication, 7);
}

// A heartbeat is reported as a pair of the device ID and the 16-bit status word it carries.
TEST_F (XKalimbreServiceTest, HeartbeatsCarryTheStatusWordAndOwnFramesAreDropped)
{
    ASSERT_TRUE (simulator->sendHeartBeat (0x1234));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return deviceListener.count (deviceListener.heartbeats) > 0; }, 5000));
    {
        const juce::ScopedLock sl (deviceListener.lock);
        EXPECT_EQ (deviceListener.heartbeats.front(), std::make_pair (simulator->deviceID(), (juce::uint16) 0x1234));
    }

    // A heartbeat from the runtime's own MAC, then one with a result code: neither is reported;
    // a later good one is.
    auto own = Sim::makeFrame (1, 0, Sim::cpuPayload (0x8000, 0, 7), system->mac, nullptr, 2);
    // The second argument of makeFrame is the result code, set to 3 here. The first frame instead
    // carries the runtime's own MAC as its source.
    auto failed = Sim::makeFrame (1, 3, Sim::cpuPayload (0x8000, 0, 8), simulator->getConfig().mac, nullptr, 2);
    ASSERT_TRUE (simulator->sendDatagram (own));
    ASSERT_TRUE (simulator->sendDatagram (failed));
    // The good heartbeat is sent last, so once it shows up the two frames before it have been
    // handled.
    ASSERT_TRUE (simulator->sendHeartBeat (9));
    // The datagrams are handled in order: once the good one is reported the other two were handled.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&]
    {
        const juce::ScopedLock sl (deviceListener.lock);
        return std::any_of (deviceListener.heartbeats.begin(), deviceListener.heartbeats.end(), [] (auto& h) { return h.second == 9; });
    }, 5000));
    // Posted messages still waiting are delivered before counting, so a wrongly made report of a
    // dropped frame would already be in the list.
    XdeliverPostedMessages();
    const juce::ScopedLock sl (deviceListener.lock);
    // Two heartbeats in total: 0x1234 from the start and 9. Neither dropped frame added an entry.
    ASSERT_EQ (deviceListener.heartbeats.size(), 2u);
    EXPECT_EQ (deviceListener.heartbeats.back().second, 9);
}

// Device reports, the UDP test round trip and pushed parameter values all reach their listeners.
TEST_F (XKalimbreServiceTest, ReportsReachTheListeners)
{
    ASSERT_TRUE (simulator->sendReport (0x8002));
    ASSERT_TRUE (simulator->sendReport (0x8035));
    // Each of the two reports must count exactly once, as one preset recall and one netlist
    // renewal.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return deviceListener.count (deviceListener.presetRecalls) == 1
                                                  && deviceListener.count (deviceListener.netlistRenewals) == 1; }, 5000));
    ASSERT_TRUE (service->XperformUdpTest (device.get()));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return deviceListener.count (deviceListener.udpResults) > 0; }, 5000));
    // The two addresses differ only in their fourth field. They carry the values -12 and 40, and
    // the listener keeps them in the order they were sent.
    ASSERT_TRUE (simulator->sendValues ({ { { "GAIN", 2, 5, 1, 0, 3 }, -12 }, { { "GAIN", 2, 5, 2, 0, 3 }, 40 } }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dspListener.count() == 2; }, 5000));
    EXPECT_EQ (dspListener.snapshot()[0].value, -12);
    EXPECT_EQ (dspListener.snapshot()[1].channel, 2);
}

// The message filter drops DSP value broadcasts unless they come from a device of interest and
// belong to the Kalimbre protocol.
TEST_F (XKalimbreServiceTest, FilteredPortPassesOnlyDevicesOfInterest)
{
    const Sim::Address gain { "GAIN", 2, 5, 1, 0, 3 };
    // The value frame is built by hand. The four bytes 0, 0, 0, 9 encode the value 9 with the most
    // significant byte first and go just before the last byte. Byte 2 is then rewritten to the new
    // size minus 2, for example 40 for a 42-byte frame.
    auto value = Sim::makeFrame (0, 0, Sim::addressBytes (gain, true), simulator->getConfig().mac, nullptr, 2);
    value.insert (value.end() - 1, { 0, 0, 0, 9 });
    value[2] = (juce::uint8) (value.size() - 2);
    auto drops = [&] (XNetworkProtocol protocol)
    {
        bool drop = false;
        // The filter reports its decision only through the out flag, which starts false so that an
        // untouched flag reads as passed.
        service->XcheckMessageFilter (protocol, value.data(), (unsigned) value.size(), &drop);
        return drop;
    };
    const auto id = (juce::int64) simulator->deviceID();
    EXPECT_TRUE (drops (XNETWORK_PROTOCOL_KALIMBRE));
    service->XaddInterestedDSPBroadcastDeviceID (id);
    EXPECT_FALSE (drops (XNETWORK_PROTOCOL_KALIMBRE));
    EXPECT_TRUE (drops (XNETWORK_PROTOCOL_ORVANE));
    // Adding the same ID twice and then removing it once makes the frame drop again, so repeated
    // adds do not stack up.
    service->XaddInterestedDSPBroadcastDeviceID (id);
    service->XremoveInterestedDSPBroadcastDeviceID (id);
    EXPECT_TRUE (drops (XNETWORK_PROTOCOL_KALIMBRE));

    // Through the filtered port: a device of interest gets its values through.
    service->XaddInterestedDSPBroadcastDeviceID (id);
    // From here the simulator sends to the filtered port instead of the plain UDP port.
    simulator->setRuntimeUdpPort (settings.udpFilteredPort);
    ASSERT_TRUE (simulator->sendValue (gain, 9));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dspListener.count() > 0; }, 5000));
    EXPECT_EQ (dspListener.snapshot()[0].value, 9);
    // No read query was issued: the value came from the broadcast alone.
    EXPECT_EQ (dspListener.queries.load(), 0);
}

// A write followed by a read of the same address goes through TCP and round-trips the value.
TEST_F (XKalimbreServiceTest, WriteThenReadAParameter)
{
    auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
    ASSERT_TRUE (service->XsendDSPWriteCommand (device.get(), p.get(), -7));
    juce::int32 stored = 0;
    ASSERT_TRUE (simulator->getValue ({ "EQ", 7, 10, 2, 0, 5 }, stored));
    EXPECT_EQ (stored, -7);
    const auto write = simulator->received (Sim::TCP).back().raw;
    // The write frame is 38 bytes with 0x80 at byte 28, and the read frame is 34 bytes with 0x00
    // there. The four extra bytes of the write hold the value.
    EXPECT_EQ (write.size(), 38u);
    EXPECT_EQ (write[28], 0x80);   // write flag

    juce::int32 value = 0;
    ASSERT_TRUE (service->XsendDSPReadCommand (device.get(), p.get(), &value));
    EXPECT_EQ (value, -7);
    const auto read = simulator->received (Sim::TCP).back().raw;
    EXPECT_EQ (read.size(), 34u);
    EXPECT_EQ (read[28], 0x00);
    // Only the read reports to the DSP listener, with the value and the simulated device's ID; the
    // write reports nothing.
    ASSERT_EQ (dspListener.count(), 1u);
    EXPECT_EQ (dspListener.snapshot()[0].value, -7);
    EXPECT_EQ (dspListener.snapshot()[0].device, simulator->deviceID());

    juce::String text;
    service->XobtainDSPReadCommandString (device.get(), p.get(), text);
    // The text form prints each byte as two hex digits and a space, so 34 bytes give 102
    // characters. It starts with byte 2 equal to 0x20, which is 34 minus 2, the same size rule
    // used in the filter test.
    EXPECT_EQ (text.length(), 34 * 3);
    EXPECT_TRUE (text.startsWith ("04 00 20 "));
    // With no device, the text comes back empty.
    service->XobtainDSPReadCommandString (nullptr, p.get(), text);
    EXPECT_TRUE (text.isEmpty());
}

// A read of many parameters is split into requests of at most 70, so 150 addresses give 70, 70 and
// 10.
TEST_F (XKalimbreServiceTest, BatchedReadOf150ParametersGoesIn70_70_10)
{
    juce::OwnedArray<XDSPParameterID> owned;
    juce::Array<XDSPParameterID*> list;
    for (int i = 0; i < 150; ++i)
    {
        // Parameter i sits at module 100 + i with the value i*3 - 200. Index 0 reads -200 and
        // index 149 reads 247, which lets the check below work backwards from each module ID.
        auto p = kalimbreAddress ("LVL", 3, (juce::uint16) (100 + i), (juce::uint8) (i % 8), 0, 1);
        simulator->setValue ({ "LVL", 3, (juce::uint16) (100 + i), (juce::uint8) (i % 8), 0, 1 }, i * 3 - 200);
        list.add (owned.add (p.release()));
    }
    // A null entry at index 20 and a default-built ID at the end make 152 entries, yet only the
    // 150 real ones are sent and answered. The owned array takes over the default one so that it
    // is deleted.
    list.insert (20, nullptr);
    list.add (new XDSPParameterID());
    owned.add (list.getLast());
    ASSERT_TRUE (service->XsendDeviceDSPMultiReadRequest (device.get(), list));

    std::vector<int> counts;
    for (auto& r : simulator->received (Sim::TCP))
        if (r.payloadType == 2)
            counts.push_back ((r.raw[19] << 8) | r.raw[20]);
    EXPECT_EQ (counts, (std::vector<int> { 70, 70, 10 }));
    const auto values = dspListener.snapshot();
    ASSERT_EQ (values.size(), 150u);
    for (auto& v : values)
        EXPECT_EQ (v.value, (v.moduleID - 100) * 3 - 200);

    juce::Array<XDSPParameterID*> empty;
    // An empty list sends nothing and returns false.
    EXPECT_FALSE (service->XsendDeviceDSPMultiReadRequest (device.get(), empty));
}

// A busy reply is retried exactly once. With one busy reply the write succeeds after two frames;
// with two it fails after two frames.
TEST_F (XKalimbreServiceTest, BusyOnceIsRetriedBusyTwiceFails)
{
    auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
    simulator->setFault (Sim::FAULT_BUSY, 1);
    ASSERT_TRUE (service->XsendDSPWriteCommand (device.get(), p.get(), 1));
    EXPECT_EQ (simulator->received (Sim::TCP).size(), 2u);

    simulator->clearRecords();
    simulator->setFault (Sim::FAULT_BUSY, 2);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (service->XsendDSPWriteCommand (device.get(), p.get(), 2));
    // Each busy reply costs one busy wait, so two of them take at least twice the setting, with 20
    // ms of slack for timer granularity.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 2 * settings.busyWaitMs - 20.0);
    EXPECT_EQ (simulator->received (Sim::TCP).size(), 2u);
    // A busy reply is handled as a retry and is not logged as a result-code error.
    EXPECT_EQ (countInLog ("Error in reply result code"), 0);
}

// Each image type is loaded in blocks and read back byte for byte, with one progress report per
// block.
TEST_F (XKalimbreServiceTest, ImagesAreReadAndLoadedByteIdenticalWithProgress)
{
    struct Row
    {
        const char* name;
        Sim::Image image;
        juce::uint16 preset;
        size_t size;
        std::function<bool (juce::uint8*, unsigned)> load, read;
        juce::uint16 dataCommand;
        size_t blocks;
    };
    auto* s = service.get();
    auto* d = device.get();
    // The block count depends on the type, so each type splits its data its own way. Firmware with
    // the given block size of 512 splits 1100 bytes into 512 + 512 + 76, which is 3 blocks.
    const Row rows[] = {
        { "netlist", Sim::NETLIST, 0, 1500, [=] (juce::uint8* b, unsigned n) { return s->XloadNetlistToDevice (d, b, n); },
          [=] (juce::uint8* b, unsigned n) { return s->XreadNetlistFromDevice (d, b, n); }, 21, 2 },
        { "schematic", Sim::SCHEMATIC, 0, 2048, [=] (juce::uint8* b, unsigned n) { return s->XloadSchematicToDevice (d, b, n); },
          [=] (juce::uint8* b, unsigned n) { return s->XreadSchematicFromDevice (d, b, n); }, 29, 4 },
        { "3rd party", Sim::THIRD_PARTY, 0, 700, [=] (juce::uint8* b, unsigned n) { return s->Xload3rdPartyConfigToDevice (d, b, n); },
          [=] (juce::uint8* b, unsigned n) { return s->Xread3rdPartyConfigFromDevice (d, b, n); }, 84, 2 },
        { "mini panel", Sim::MINI_PANEL, 0, 1024, [=] (juce::uint8* b, unsigned n) { return s->XloadMiniPanelConfigToDevice (d, b, n); },
          [=] (juce::uint8* b, unsigned n) { return s->XreadMiniPanelConfigFromDevice (d, b, n); }, 52, 1 },
        { "preset 9", Sim::PRESET, 9, 1200, [=] (juce::uint8* b, unsigned n) { return s->XloadPresetDataToDevice (d, 9, b, n); },
          [=] (juce::uint8* b, unsigned n) { return s->XreadPresetDataFromDevice (d, 9, b, n); }, 45, 3 },
        { "firmware", Sim::FIRMWARE, 0, 1100, [=] (juce::uint8* b, unsigned n) { return s->XloadFirmwareToDevice (d, b, n, 512); },
          [=] (juce::uint8* b, unsigned n) { return s->XreadFirmwareFromDevice (d, b, n, 512); }, 35, 3 },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto data = kalimbrePattern (row.size, (int) row.size);
        deviceListener.progress.clear();
        ASSERT_TRUE (row.load (static_cast<juce::uint8*> (data.getData()), (unsigned) data.getSize()));
        EXPECT_EQ (simulator->getImage (row.image, row.preset), data);
        const auto loaded = deviceListener.progressSnapshot();
        // When loading, the first progress report is marked first, and the last is marked last
        // with a fraction of 1.0.
        ASSERT_EQ (loaded.size(), row.blocks);
        EXPECT_TRUE (loaded.front().first);
        EXPECT_TRUE (loaded.back().last);
        EXPECT_EQ (loaded.back().fraction, 1.0);

        deviceListener.progress.clear();
        simulator->clearRecords();
        juce::MemoryBlock back (row.size, true);
        ASSERT_TRUE (row.read (static_cast<juce::uint8*> (back.getData()), (unsigned) back.getSize()));
        EXPECT_EQ (back, data);
        const auto read = deviceListener.progressSnapshot();
        ASSERT_EQ (read.size(), row.blocks);
        // When reading, the first report has a fraction of 0.0 if there are several blocks, and
        // 1.0 if the single block is also the last.
        EXPECT_EQ (read.front().fraction, row.blocks == 1 ? 1.0 : 0.0);
        EXPECT_EQ (read.back().fraction, 1.0);
        // Each data request is recorded under the row's data command, numbered 0, 1, 2 and so on
        // in order.
        const auto requests = simulator->received (Sim::TCP, row.dataCommand);
        ASSERT_EQ (requests.size(), row.blocks);
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ (requests[i].sequence, i);
    }

    // Current values: preset 70 in every message; progress text of label 256.
    auto values = kalimbrePattern (600, 70);
    simulator->setImage (Sim::PRESET, values, 70);
    simulator->clearRecords();
    deviceListener.progress.clear();
    juce::MemoryBlock back (600, true);
    // The current values are read from the simulator's preset slot 70, so every frame of this
    // transfer must carry preset 70.
    ASSERT_TRUE (service->XreadCurrentDSPValueFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 600));
    EXPECT_EQ (back, values);
    for (auto& r : simulator->received (Sim::TCP))
        EXPECT_EQ (r.preset, 70);
    EXPECT_EQ (deviceListener.progressSnapshot().front().text, XLabelText::get (256));

    // Zipped firmware with an exact reply per block.
    auto zip = kalimbrePattern (5000, 5);
    simulator->setImage (Sim::FIRMWARE, zip);
    // A zipped firmware load of 5000 bytes in blocks of 4096 succeeds, while the same load with
    // blocks of 4097 is refused.
    ASSERT_TRUE (service->XloadZipFirmwareToDevice (device.get(), static_cast<juce::uint8*> (zip.getData()), 5000, 4096));
    EXPECT_EQ (simulator->getImage (Sim::FIRMWARE), zip);
    EXPECT_FALSE (service->XloadZipFirmwareToDevice (device.get(), static_cast<juce::uint8*> (zip.getData()), 5000, 4097));
    // An empty netlist fails before sending, because its segment count works out to zero, and the
    // log shows the message once.
    EXPECT_FALSE (service->XloadNetlistToDevice (device.get(), static_cast<juce::uint8*> (zip.getData()), 0));
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Number of segment is less than or equal zero"), 1);
}

// The device pads even the last block to full size, yet the runtime copies only the image's own
// bytes from each block.
TEST_F (XKalimbreServiceTest, BlockRepliesPaddedToAWholeBlockAreReadByteIdentical)
{
    // The device answers every block, the last one too, with a whole block; the runtime takes
    // from each only the bytes of the image that block holds.
    simulator->setPaddedBlockReplies (true);
    struct Row
    {
        const char* name;
        Sim::Image image;
        juce::uint16 preset;
        size_t size;
        std::function<bool (juce::uint8*, unsigned)> read;
        juce::uint16 dataCommand, endCommand;
        size_t blocks;
    };
    auto* s = service.get();
    auto* d = device.get();
    const Row rows[] = {
        { "netlist", Sim::NETLIST, 0, 1500, [=] (juce::uint8* b, unsigned n) { return s->XreadNetlistFromDevice (d, b, n); }, 21, 23, 2 },
        { "schematic", Sim::SCHEMATIC, 0, 700, [=] (juce::uint8* b, unsigned n) { return s->XreadSchematicFromDevice (d, b, n); }, 29, 31, 2 },
        { "3rd party", Sim::THIRD_PARTY, 0, 1300, [=] (juce::uint8* b, unsigned n) { return s->Xread3rdPartyConfigFromDevice (d, b, n); }, 84, 86, 3 },
        { "mini panel", Sim::MINI_PANEL, 0, 100, [=] (juce::uint8* b, unsigned n) { return s->XreadMiniPanelConfigFromDevice (d, b, n); }, 52, 60, 1 },
        { "preset 9", Sim::PRESET, 9, 1200, [=] (juce::uint8* b, unsigned n) { return s->XreadPresetDataFromDevice (d, 9, b, n); }, 45, 47, 3 },
        { "current values", Sim::PRESET, 70, 600, [=] (juce::uint8* b, unsigned n) { return s->XreadCurrentDSPValueFromDevice (d, b, n); }, 45, 47, 2 },
        { "firmware", Sim::FIRMWARE, 0, 1100, [=] (juce::uint8* b, unsigned n) { return s->XreadFirmwareFromDevice (d, b, n, 512); }, 35, 37, 3 },
        // The zipped read sizes its reply buffer to the transfer's block, below the class's 4096.
        { "zipped firmware", Sim::FIRMWARE, 0, 1100, [=] (juce::uint8* b, unsigned n) { return s->XreadZipFirmwareFromDevice (d, b, n, 512); }, 35, 37, 3 },
    };
    // The buffer is 64 bytes longer than the image and filled with 0xEE, but the read is given
    // only the image size. The check below confirms that every byte past the image still holds
    // 0xEE.
    constexpr size_t guard = 64;
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto image = kalimbrePattern (row.size, 300 + (int) row.size);
        simulator->setImage (row.image, image, row.preset);
        simulator->clearRecords();
        deviceListener.progress.clear();
        // The bytes behind the image's size must stay as they were.
        juce::MemoryBlock back (row.size + guard, false);
        back.fillWith (0xEE);
        ASSERT_TRUE (row.read (static_cast<juce::uint8*> (back.getData()), (unsigned) row.size));
        EXPECT_EQ (std::memcmp (back.getData(), image.getData(), row.size), 0);
        const auto* bytes = static_cast<const juce::uint8*> (back.getData());
        for (size_t i = row.size; i < row.size + guard; ++i)
            ASSERT_EQ (bytes[i], 0xEE) << i;
        const auto requests = simulator->received (Sim::TCP, row.dataCommand);
        ASSERT_EQ (requests.size(), row.blocks);
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ (requests[i].sequence, i);
        // Each transfer ends with exactly one request of the row's end command.
        EXPECT_EQ (simulator->received (Sim::TCP, row.endCommand).size(), 1u);
        const auto progress = deviceListener.progressSnapshot();
        ASSERT_EQ (progress.size(), row.blocks);
        EXPECT_TRUE (progress.back().last);
    }
    // Every block was taken as it arrived: no reply waited for the time-out, none was refused.
    EXPECT_EQ (countInLog ("Timeout on waiting for remote reply"), 0);
    EXPECT_EQ (countInLog ("return buffer wrong at segment"), 0);
    EXPECT_EQ (countInLog ("Reply is not a frame"), 0);
}

// Files and PC data are sent to the device and must arrive unchanged.
TEST_F (XKalimbreServiceTest, FilesAndPCDataLoadByteIdentical)
{
    juce::String name ("site/config.bin"), hash ("0123456789abcdef0123456789abcdef");
    // Sizes of 4096 and 4097 sit on either side of the file block size: one block and one progress
    // report, then two.
    for (size_t size : { (size_t) 4096, (size_t) 4097 })
    {
        auto data = kalimbrePattern (size, (int) size);
        deviceListener.progress.clear();
        ASSERT_TRUE (service->XloadFileToDevice (device.get(), name, hash, static_cast<juce::uint8*> (data.getData()), (unsigned) size));
        EXPECT_EQ (simulator->getFile (name), data);
        EXPECT_EQ (deviceListener.progressSnapshot().size(), size == 4096 ? 1u : 2u);
        EXPECT_EQ (deviceListener.progressSnapshot().back().text, XLabelText::get (281));
        juce::String info;
        unsigned reported = 0;
        // The file info read back gives the hash and the size that were sent with the file.
        ASSERT_TRUE (service->XreadFileInfoFromDevice (device.get(), name, info, &reported));
        EXPECT_EQ (info, hash);
        EXPECT_EQ (reported, size);
    }
    const auto blocks = simulator->received (Sim::TCP, 63);
    // The last block of the 4097-byte file carries the single leftover byte plus 26 bytes of
    // framing.
    EXPECT_EQ (blocks.back().raw.size(), 1u + 26);

    auto panel = kalimbrePattern (20000, 3);
    ASSERT_TRUE (service->XloadPCPanelConfigToDevice (device.get(), "panel.xml", static_cast<juce::uint8*> (panel.getData()), 20000));
    // The 20000-byte panel goes out under command 0x8200 as one frame of 20062 bytes with 0xFF at
    // byte 1. The simulator stores both the name and the data.
    EXPECT_EQ (simulator->getPCData (0x8200).second, panel);
    EXPECT_EQ (simulator->getPCData (0x8200).first, "panel.xml");
    const auto frame = simulator->received (Sim::TCP, 0x8200).back().raw;
    EXPECT_EQ (frame.size(), 20000u + 62);
    EXPECT_EQ (frame[1], 0xFF);
    ASSERT_TRUE (service->XloadPCImageFileToDevice (device.get(), "logo.png", static_cast<juce::uint8*> (panel.getData()), 100));
    EXPECT_EQ (simulator->getPCData (0x8202).second.getSize(), 100u);
    juce::String package ("fw.zip");
    ASSERT_TRUE (service->XloadAndroidFirmwareToDevice (device.get(), package, static_cast<juce::uint8*> (panel.getData()), 10));
    EXPECT_EQ (simulator->getPCData (0x8204).first, "fw.zip");

    // Outgoing sizes whose buffer would wrap are refused before anything is sent.
    EXPECT_FALSE (service->XloadPCImageFileToDevice (device.get(), "x", static_cast<juce::uint8*> (panel.getData()), 0xFFFFFFF0u));
}

// Information records, settings and simple device commands each make a round trip through the
// simulator.
TEST_F (XKalimbreServiceTest, InformationRecordsAndConfigurationCommands)
{
    simulator->setImageInfo (false, 1234, "netlisthash");
    unsigned size = 0;
    juce::String hash;
    ASSERT_TRUE (service->XsendNetlistInfoRequest (device.get(), &size, hash));
    EXPECT_EQ (size, 1234u);
    EXPECT_EQ (hash, "netlisthash");
    ASSERT_TRUE (service->XsendSchematicInfoRequest (device.get(), &size, hash));
    // Only the netlist record was set, so the schematic request succeeds but reports a size of
    // 0xFFFFFFFF.
    EXPECT_EQ (size, 0xFFFFFFFFu);
    ASSERT_TRUE (service->XloadSchematicInfoToDevice (device.get(), 77, "schem"));
    EXPECT_EQ (simulator->getImageInfo (true), std::make_pair ((juce::uint32) 77, juce::String ("schem")));
    ASSERT_TRUE (service->XloadNetlistInfoToDevice (device.get(), 5, "n"));

    // The mask alternates 0 and 0xFF over 70 presets. Passing null instead sends 70 zero bytes.
    juce::uint8 mask[70];
    for (int i = 0; i < 70; ++i)
        mask[i] = (juce::uint8) (i % 2 == 0 ? 0 : 0xFF);
    ASSERT_TRUE (service->XloadPresetMaskToDevice (device.get(), mask));
    EXPECT_EQ (simulator->getPresetMask(), Sim::Bytes (mask, mask + 70));
    ASSERT_TRUE (service->XloadPresetMaskToDevice (device.get(), nullptr));
    EXPECT_EQ (simulator->getPresetMask(), Sim::Bytes (70, 0));

    ASSERT_TRUE (service->XloadRTClockToDevice (device.get(), "2030-01-02 03:04:05"));
    juce::String clock;
    ASSERT_TRUE (service->XreadDeviceRTClock (device.get(), clock));
    EXPECT_EQ (clock, "2030-01-02 03:04:05");

    const juce::uint8 dns[4] = { 9, 9, 9, 9 };
    ASSERT_TRUE (service->XloadDNSIPToDevice (device.get(), dns));
    ASSERT_TRUE (service->XloadTimeZoneToDevice (device.get(), "CET-1CEST", true));
    juce::uint8 dnsBack[4] = {};
    juce::String zone, t1, t2, t3, t4, t5, t6;
    bool ntp = false;
    // The read returns the DNS address, time zone and NTP flag that were just written, plus six
    // texts from the simulated device.
    ASSERT_TRUE (service->XreadDeviceBastelInfo (device.get(), dnsBack, zone, &ntp, t1, t2, t3, t4, t5, t6));
    EXPECT_EQ (Sim::Bytes (dnsBack, dnsBack + 4), Sim::Bytes (dns, dns + 4));
    EXPECT_EQ (zone, "CET-1CEST");
    EXPECT_TRUE (ntp);
    EXPECT_EQ (t1, "text1");
    EXPECT_EQ (t6, "text6");

    ASSERT_TRUE (service->XsendDeviceNameChangeRequest (device.get(), juce::String::repeatedString ("x", 40)));
    // Names longer than 32 characters and passwords longer than 8 are cut to those lengths. The
    // password never appears in the log.
    EXPECT_EQ (simulator->getName(), juce::String::repeatedString ("x", 32));
    ASSERT_TRUE (service->XsendDevicePasswordChangeRequest (device.get(), "longpassword"));
    EXPECT_EQ (simulator->getPassword(), "longpass");
    EXPECT_EQ (countInLog ("longpass"), 0);

    const juce::uint8 ip[4] = { 10, 1, 2, 3 }, mask4[4] = { 255, 0, 0, 0 };
    // Each address argument becomes four bytes, with null giving four zeros, and each number
    // becomes one byte. The arguments therefore encode 4+4+4+1, then 4+4+4+1, then 4+4+4+1, which
    // is 39 bytes in the order given.
    ASSERT_TRUE (service->XsendDeviceEthernetSetupRequest (device.get(), ip, nullptr, mask4, 1, nullptr, nullptr, nullptr, 0, ip, ip,
                                                           ip, 1));
    EXPECT_EQ (simulator->getEthernetData(),
               (Sim::Bytes { 10, 1, 2, 3, 0, 0, 0, 0, 255, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             10, 1, 2, 3, 10, 1, 2, 3, 10, 1, 2, 3, 1 }));

    struct Command { const char* name; std::function<bool()> call; juce::uint16 command; juce::uint16 preset; };
    auto* s = service.get();
    auto* d = device.get();
    // Each row gives a call, the single command number it must send over TCP, and the preset that
    // frame must carry.
    const Command commands[] = {
        { "tcp test", [=] { return s->XperformTcpTest (d); }, 54, 0 },
        { "reset", [=] { return s->XsendRemoteResetRequest (d, true, false); }, 1, 0 },
        { "netlist run", [=] { return s->XsendDeviceNetlistRunRequest (d); }, 39, 0 },
        { "site clear", [=] { return s->XsendDeviceSiteManagerClearConfigRequest (d); }, 72, 0 },
        { "site reload", [=] { return s->XsendDeviceSiteManagerConfigReloadRequest (d); }, 71, 0 },
        { "clear user data", [=] { return s->XsendDeviceClearUserDataRequest (d); }, 73, 0 },
        { "preset recall", [=] { return s->XsendDevicePresetRecallRequest (d, 12); }, 49, 12 },
        { "flash", [=] { return s->xtcpSendSimpleCPUActionCommandMessage (d, XKALIMBRE_CMD_FLASH, 1); }, 13, 0 },
        { "mute", [=] { return s->xtcpSendSimpleCPUActionCommandMessage (d, XKALIMBRE_CMD_MUTE, 0); }, 42, 0 },
    };
    for (auto& c : commands)
    {
        SCOPED_TRACE (c.name);
        simulator->clearRecords();
        ASSERT_TRUE (c.call());
        const auto got = simulator->received (Sim::TCP, c.command);
        ASSERT_EQ (got.size(), 1u);
        EXPECT_EQ (got[0].preset, c.preset);
    }
    // The mute command sent with 0 carries that 0 at byte 25.
    EXPECT_EQ (simulator->received (Sim::TCP, 42).back().raw[25], 0);

    // The upgrade run waits for no reply (the simulated device gives none).
    simulator->clearRecords();
    // The call returns without waiting for a reply, so the frame is confirmed afterwards by
    // waiting on the simulator.
    ASSERT_TRUE (service->XsendDeviceFirmwareUpgradeRunRequest (device.get()));
    EXPECT_TRUE (simulator->waitForCount (Sim::TCP, 41, 1, 5000));
}

// Preset information is filled in from several replies, and a failure keeps what came before it.
TEST_F (XKalimbreServiceTest, PresetInformationFailingMidwayKeepsTheGroupsBefore)
{
    for (int i = 0; i < 70; ++i)
        simulator->setPresetInfo (i, (juce::uint8) (i < 40 ? 1 : 0xFF), "Preset " + juce::String (i), "hash" + juce::String (i));
    juce::uint8 flags[70];
    juce::String names[70], hashes[70];
    // Flags start at 0x77 so that entries the request never touched can be told apart from real
    // flags of 1 or 0xFF.
    std::fill (flags, flags + 70, 0x77);
    ASSERT_TRUE (service->XsendPresetInfoRequest (device.get(), flags, names, hashes));
    EXPECT_EQ (flags[39], 1);
    EXPECT_EQ (flags[40], 0xFF);
    EXPECT_EQ (names[69], "Preset 69");
    EXPECT_EQ (hashes[0], "hash0");

    std::fill (flags, flags + 70, 0x77);
    for (auto& n : names)
        n.clear();
    simulator->setFault (Sim::FAULT_ERROR_CODE, 1, 3);
    // With the fault set, presets 0 to 29 keep their data, while from preset 30 on the flag is
    // still 0x77 and the name stays empty.
    EXPECT_FALSE (service->XsendPresetInfoRequest (device.get(), flags, names, hashes));
    EXPECT_EQ (names[29], "Preset 29");
    EXPECT_EQ (flags[30], 0x77);
    EXPECT_TRUE (names[30].isEmpty());
    EXPECT_EQ (countInLog ("XKalimbreService->XsendPresetInfoRequest: Error sending Preset Info Request to device!"), 1);
}

// After XstopClient, every request returns false at once and nothing reaches the device.
TEST_F (XKalimbreServiceTest, WithoutClientsEveryRequestFailsAtOnce)
{
    service->XstopClient();
    auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
    juce::int32 value = 0;
    EXPECT_FALSE (service->XsendDSPReadCommand (device.get(), p.get(), &value));
    EXPECT_FALSE (service->XsendDeviceInfoRequest());
    EXPECT_FALSE (service->XperformUdpTest (device.get()));
    juce::uint8 buffer[100];
    EXPECT_FALSE (service->XreadNetlistFromDevice (device.get(), buffer, 100));
    juce::String name ("f"), hash;
    EXPECT_FALSE (service->XloadFileToDevice (device.get(), name, hash, buffer, 100));
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
    // Each log line appears exactly once, so every failed request logs once and not once per
    // attempt.
    EXPECT_EQ (countInLog ("XKalimbreService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!"), 1);
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: cannot obtain TCP client! Message sending abort"), 1);
}

// Frames handed straight to XudpMessageHandler set a status byte that tells handled frames from
// the kinds of rejection.
TEST_F (XKalimbreServiceTest, UnexpectedAndMismatchedDatagramsAreMarked)
{
    auto deliver = [&] (Sim::Bytes frame)
    {
        juce::MemoryBlock block (frame.data(), frame.size());
        // The status starts at 0xEE, so a handler that never writes it is noticed.
        unsigned char status = 0xEE;
        service->XudpMessageHandler (block, (unsigned) frame.size(), &status);
        return status;
    };
    const auto* mac = simulator->getConfig().mac;
    // An unknown CPU command gives 0x83, an unknown frame type 7 gives 0x82, a result code of 4
    // gives 0x80, and a type 3 frame for 0x8200 gives 0.
    EXPECT_EQ (deliver (Sim::makeFrame (1, 0, Sim::cpuPayload (0x8099, 0, 0), mac, nullptr, 2)), 0x83);
    EXPECT_EQ (countInLog ("XKalimbreService->xhandleUDPCPUMessage: Unexpected CPU command received :0x8099"), 1);
    EXPECT_EQ (deliver (Sim::makeFrame (1, 0, Sim::cpuPayload (13, 0, 0), mac, nullptr, 2)), 0x83);
    // The log prints the command in hex padded with spaces to four characters, so 13 shows as "
    // d".
    EXPECT_EQ (countInLog ("Unexpected CPU command received :0x   d"), 1);
    EXPECT_EQ (deliver (Sim::makeFrame (7, 0, {}, mac, nullptr, 2)), 0x82);
    EXPECT_EQ (deliver (Sim::makeFrame (1, 4, Sim::cpuPayload (0x8000, 0, 1), mac, nullptr, 2)), 0x80);
    EXPECT_EQ (deliver (Sim::makeFrame (3, 0, Sim::cpuPayload (0x8200, 0, 0), mac, nullptr, 2)), 0);

    // Device information whose source differs from the MAC it carries.
    const juce::uint8 other[6] = { 0x02, 0, 0, 0, 0, 9 };
    // The source is a MAC different from the one in the information data. This gives 0x81, and no
    // info reaches the listener.
    EXPECT_EQ (deliver (Sim::makeFrame (1, 0, Sim::cpuPayload (0x800E, 0, 0, simulator->deviceInfoData()), other, nullptr, 2)), 0x81);
    // The logged ID is the six source bytes read as one number, 0x020000000009.
    EXPECT_EQ (countInLog ("XKalimbreService->xhandleUDPCPUMessage: Received invalid Device Info Message : id=" + juce::String (0x020000000009ull)
                           + " Not match with Device Info Data! Skipping Device Info"), 1);
    EXPECT_EQ (deviceListener.count (deviceListener.infos), 0u);

    // A request for device information is answered only when the service announces itself.
    simulator->clearRecords();
    // Both requests return status 0, but only command 55 is answered, with 0x8037. A
    // non-announcing service leaves request 14 unanswered.
    EXPECT_EQ (deliver (Sim::makeFrame (1, 0, Sim::cpuPayload (14, 0, 0), mac, nullptr, 2)), 0);
    EXPECT_EQ (deliver (Sim::makeFrame (1, 0, Sim::cpuPayload (55, 0, 0), mac, nullptr, 2)), 0);
    // The answer to the second request comes after any answer to the first.
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 0x8037, 1, 5000));
    for (auto& r : simulator->received (Sim::UDP))
        EXPECT_EQ (r.command, 0x8037);
}

// A listener that removes itself during a callback does not cause the others to be skipped or
// called twice.
TEST_F (XKalimbreServiceTest, ListenerRemovingItselfLeavesTheOthersCalledOnce)
{
    struct SelfRemoving : XKalimbreDeviceServiceListener
    {
        XKalimbreService* s = nullptr;
        int calls = 0;
        // The listener removes itself from inside the heartbeat callback, while the service is
        // still dispatching to the listener list.
        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override { ++calls; s->XremoveDeviceServiceListener (this); }
    } first, last;
    first.s = last.s = service.get();
    KalimbreDeviceListener middle;
    service->XaddDeviceServiceListener (&first);
    service->XaddDeviceServiceListener (&middle);
    service->XaddDeviceServiceListener (&last);
    // The last listener is added twice, yet it is called only once in total.
    service->XaddDeviceServiceListener (&last);
    auto frame = Sim::makeFrame (1, 0, Sim::cpuPayload (0x8000, 0, 5), simulator->getConfig().mac, nullptr, 2);
    juce::MemoryBlock block (frame.data(), frame.size());
    // A null status pointer is accepted.
    service->XudpMessageHandler (block, (unsigned) frame.size(), nullptr);
    service->XudpMessageHandler (block, (unsigned) frame.size(), nullptr);
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (last.calls, 1);
    // The middle listener and the fixture's own listener both see both heartbeats.
    EXPECT_EQ (middle.count (middle.heartbeats), 2u);
    EXPECT_EQ (deviceListener.count (deviceListener.heartbeats), 2u);
}

// Suspending drops the clients and servers but keeps the thread. Resuming builds new ones, and the
// service works again until it is stopped.
TEST_F (XKalimbreServiceTest, SuspendAndResumeKeepTheThreadAndRenewClientsAndServers)
{
    service->startThread();
    auto oldClient = service->XgetTCPClient();
    ASSERT_TRUE (service->XsuspendService());
    EXPECT_EQ (service->XgetTCPClient(), nullptr);
    EXPECT_EQ (service->XgetUDPServer (0), nullptr);
    auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
    // While suspended, a write fails because there is no TCP client.
    EXPECT_FALSE (service->XsendDSPWriteCommand (device.get(), p.get(), 1));
    ASSERT_TRUE (service->XresumeServie());
    EXPECT_TRUE (service->isThreadRunning());
    // Resuming creates a new TCP client instead of bringing back the old one.
    EXPECT_NE (service->XgetTCPClient(), oldClient);
    ASSERT_NE (service->XgetUDPServer (1), nullptr);
    EXPECT_TRUE (service->XsendDSPWriteCommand (device.get(), p.get(), 1));
    ASSERT_TRUE (simulator->sendHeartBeat (3));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return deviceListener.count (deviceListener.heartbeats) > 0; }, 5000));
    ASSERT_TRUE (service->XstopService());
    EXPECT_TRUE (service->waitForThreadToExit (3000));
}

// Leaves the service unstarted so that each test can call startService with its own flags.
class XKalimbreAnnouncingTest : public KalimbreServiceFixture {};

TEST_F (XKalimbreAnnouncingTest, WithItsOwnServerTheServiceAnnouncesItselfAndBeatsWithTheStatusWord)
{
    // Started with its own TCP server and announcing on, the service sends its device information
    // once and then a heartbeat every second.
    startService (true, true);
    ASSERT_NE (service->XgetTCPServer(), nullptr);
    EXPECT_TRUE (service->XisAnnouncing());
    service->startThread();
    // The device information once at the start, then a heartbeat every second.
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 0x800E, 1, 5000));
    const auto info = simulator->received (Sim::UDP, 0x800E).front().raw;
    // The information frame is 1050 bytes: 25 header bytes, 1024 zero bytes and one final byte.
    EXPECT_EQ (info.size(), 1050u);
    EXPECT_EQ (Sim::Bytes (info.begin() + 25, info.end() - 1), Sim::Bytes (1024, 0));   // the runtime is of the newer family
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 0x8000, 1, 5000));

    {
        // The status flags are changed under the system device lock, which the service thread also
        // uses.
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        system->statusFlags = 0x10101;
    }
    ASSERT_TRUE (simulator->waitFor ([] (const Sim& s)
    {
        const auto beats = s.received (Sim::UDP, 0x8000);
        // A heartbeat carries the low 16 bits of the status flags in its sequence field, so
        // 0x10101 is sent as 0x0101.
        return ! beats.empty() && beats.back().sequence == 0x0101;
    }, 5000));
    EXPECT_EQ (simulator->received (Sim::UDP, 0x8000).back().raw.size(), 26u);

    ASSERT_TRUE (service->XstopService());
    // Stopping the service also ends its announcing.
    EXPECT_FALSE (service->XisAnnouncing());
    EXPECT_TRUE (service->waitForThreadToExit (3000));
}

TEST_F (XKalimbreAnnouncingTest, AnnouncingWithoutItsServerAnswersInformationRequestsOnly)
{
    // Announcing without its own TCP server, the service does not announce itself, yet it still
    // answers a device information request.
    startService (false, true);
    EXPECT_FALSE (service->XisAnnouncing());
    auto request = Sim::makeFrame (1, 0, Sim::cpuPayload (14, 0, 0), simulator->getConfig().mac, nullptr, 2);
    juce::MemoryBlock block (request.data(), request.size());
    service->XudpMessageHandler (block, (unsigned) request.size(), nullptr);
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 0x800E, 1, 5000));
    EXPECT_EQ (simulator->received (Sim::UDP, 0x800E).front().raw[4], 2);
}

// If one port is already taken, the failure is reported for that port alone and the other UDP
// servers still run.
TEST_F (XKalimbreAnnouncingTest, PortInUseIsReportedAndTheOtherServersRun)
{
    // A socket bound without address reuse keeps the port to itself.
    const int taken = ::socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((juce::uint16) settings.udpFilteredPort);
    // The zero-filled address binds to every interface on the filtered port, so the service cannot
    // bind it.
    ASSERT_EQ (::bind (taken, (sockaddr*) &address, sizeof (address)), 0);
    service = std::make_unique<XKalimbreService>();
    service->XsetSettings (settings);
    service->XstartClient();
    juce::Array<int> failed;
    // XstartService returns false and lists only the filtered port as failed.
    EXPECT_FALSE (service->XstartService (system, false, false, failed));
    EXPECT_EQ (failed, juce::Array<int> { settings.udpFilteredPort });
    EXPECT_NE (service->XgetUDPServer (0), nullptr);
    service->XaddDeviceServiceListener (&deviceListener);
    // A heartbeat still arrives through a server that did start.
    ASSERT_TRUE (simulator->sendHeartBeat (2));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return deviceListener.count (deviceListener.heartbeats) > 0; }, 5000));
    ::close (taken);
}

} // namespace xkalimbreservicetest
