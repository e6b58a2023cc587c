// Bounded fuzz of the older-family handlers and exchanges; run under AddressSanitizer too.
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include "network/XNetworkTimerManager.h"
#include <random>

namespace xkalimbrefuzztest
{

using Sim = XKalimbreDeviceSimulator;

namespace
{
    // Applies one to four random edits to the frame in place, each at an index drawn before the
    // kind of edit. The edits are: overwrite a byte, flip one bit, erase, insert, truncate to at +
    // 1 bytes, rewrite bytes 1-2, or rewrite bytes at fixed offsets. Truncation always keeps at
    // least one byte, but an erase on a one-byte frame empties it; that ends the loop, and the
    // caller then skips the frame. Half the time byte 3 is then recomputed over the declared
    // length clamped to size - 1, e.g. a declared 0xFFFF on a 40-byte frame stops at index 39.
    void mutate (Sim::Bytes& frame, std::mt19937& rng)
    {
        const int edits = 1 + (int) (rng() % 4);
        for (int e = 0; e < edits && ! frame.empty(); ++e)
        {
            const size_t at = rng() % frame.size();
            switch (rng() % 7)
            {
                case 0: frame[at] = (juce::uint8) rng(); break;
                case 1: frame[at] ^= (juce::uint8) (1u << (rng() % 8)); break;
                case 2: frame.erase (frame.begin() + (long) at); break;
                case 3: frame.insert (frame.begin() + (long) at, (juce::uint8) rng()); break;
                case 4: frame.resize (at + 1); break;
                case 5:
                    // A length field that lies.
                    if (frame.size() > 2)
                    {
                        // One time in three byte 1 becomes 0xFF; if byte 2 is also drawn as 0xFF
                        // the frame declares 0xFFFF, the value the TCP path below reads as the
                        // extended form.
                        frame[1] = (juce::uint8) (rng() % 3 == 0 ? 0xFF : rng());
                        frame[2] = (juce::uint8) rng();
                    }
                    break;
                default:
                    // Counts and sizes at the places the kinds keep them.
                    for (size_t pos : { (size_t) 19, (size_t) 20, (size_t) 57, (size_t) 58, (size_t) 21, (size_t) 22 })
                        if (pos < frame.size() && rng() % 2)
                            frame[pos] = (juce::uint8) (rng() % 2 ? 0xFF : rng());
                    break;
            }
        }
        // Often a checksum that fits again, so the checks behind it are reached.
        if (frame.size() > 4 && rng() % 2)
            frame[3] = Sim::checksum (frame, juce::jmin ((size_t) ((frame[1] << 8) | frame[2]), frame.size() - 1));
    }

    // Builds an extended-form PC data frame carrying size bytes of 0x42 under the given command
    // and name, in a zeroed buffer 100 bytes larger than the data, and returns only the frame's
    // own bytes. In the message test the frame runs 62 bytes beyond its data, which fits in the
    // 100 spare.
    Sim::Bytes pcData (juce::uint16 command, const char* name, size_t size)
    {
        std::vector<juce::uint8> buffer (size + 100, 0);
        std::vector<juce::uint8> data (size, 0x42);
        XKalimbreCPUPCDataLoadMessage m;
        m.XinitializeMessage (nullptr, buffer.data(), (juce::uint32) buffer.size());
        m.XloadCommand (command, 0, 0);
        m.XloadData (name, data.data(), (juce::uint32) size);
        m.XupdateExtendedMessageLengthAndCRC();
        return Sim::Bytes (buffer.begin(), buffer.begin() + (long) m.XgetFrameLength());
    }
}

// Quick ticks, so that dropped connections are cleared between rounds (set before any thread runs).
class XKalimbreFuzzTest : public KalimbreServiceFixture
{
protected:
    // C_periodMs is class-wide, so the 50 ms period also holds for tests that run after this
    // fixture in the same process.
    XKalimbreFuzzTest() { XNetworkTimerManager::C_periodMs = 50; }
};

// Every refusal writes a log line, and each line waits for the disk: not for this loop.
class XKalimbreFrameFuzzTest : public KalimbreServiceFixture
{
protected:
    XKalimbreFrameFuzzTest() { logToFile = false; }
};

// Feeds 30000 frames, drawn from seeds of each handled kind, to the UDP and TCP handlers; nine
// rounds in ten mutate the copy and every tenth sends the seed unchanged. Passing means no crash,
// a reply size that never exceeds the reply block, and a heartbeat that still works afterwards.
TEST_F (XKalimbreFrameFuzzTest, FuzzedFramesOfEveryKindNeverBreakTheHandlers)
{
    // The data folder is moved under the test home before the service starts; the check after the
    // loop looks one directory above the home for a file named like the first PC data seed.
    const auto folder = XTestEnvironment::home().getChildFile ("fuzzdata");
    folder.createDirectory();
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    startService (false, true);
    const auto* mac = simulator->getConfig().mac;
    const juce::uint8 peer[6] = { 0x02, 0, 0, 0, 0, 0x44 };

    std::vector<Sim::Bytes> seeds;
    // Wraps a CPU payload holding the command, a zero second field, the sequence and the data into
    // a frame from the simulator's MAC to the system's MAC; the DSP seeds below pass 0 and 2 as
    // the first argument and use a separate peer MAC.
    auto cpu = [&] (juce::uint16 command, const Sim::Bytes& data = {}, juce::uint16 sequence = 0)
    { seeds.push_back (Sim::makeFrame (1, 0, Sim::cpuPayload (command, 0, sequence, data), mac, system->mac, 1)); };
    // One bare seed per listed command, with sequence 3 and no data.
    for (juce::uint16 c : { 0x8000, 0x8001, 0x8002, 0x8032, 0x8035, 0x8037, 14, 50, 55, 1, 54, 20, 24, 28, 32, 34, 38, 44, 48,
                            57, 59, 61, 65, 99 })
        cpu (c, {}, 3);
    cpu (0x800E, simulator->deviceInfoData());
    cpu (11, Sim::Bytes (32, 'n'));
    cpu (13, { 1 });
    // These commands get 300 bytes of body, so truncation, erasure and the length edits have a
    // long frame to work on.
    for (juce::uint16 c : { 22, 30, 36, 46, 51, 63 })
        cpu (c, Sim::Bytes (300, 0x11), 0);
    auto value = Sim::addressBytes ({ "GAIN", 2, 9, 1, 0, 4 }, true);
    value.insert (value.end(), { 0, 0, 1, 0 });
    seeds.push_back (Sim::makeFrame (0, 0, value, peer, system->mac, 1));
    // A value list: two bytes holding 3, then three entries, each an address followed by four
    // value bytes whose last byte is the entry index.
    Sim::Bytes values { 0, 3 };
    for (int i = 0; i < 3; ++i)
    {
        auto entry = Sim::addressBytes ({ "LVL", 3, (juce::uint16) i, 0, 0, 1 }, false);
        values.insert (values.end(), entry.begin(), entry.end());
        values.insert (values.end(), { 0, 0, 0, (juce::uint8) i });
    }
    seeds.push_back (Sim::makeFrame (2, 0, values, peer, system->mac, 1));
    seeds.push_back (pcData (0x8200, "p", 200));
    seeds.push_back (pcData (0x8202, "img.png", 300));
    seeds.push_back (pcData (0x8204, "f", 50));

    // A fixed seed makes the 30000 rounds the same sequence on every run, so a failure recurs at
    // the same round.
    std::mt19937 rng (4242);
    for (int round = 0; round < 30000; ++round)
    {
        // Copied by value, so mutation never alters the seed itself.
        auto frame = seeds[rng() % seeds.size()];
        if (round % 10 != 0)
            mutate (frame, rng);
        if (frame.empty())
            continue;
        // Exactly the frame's bytes, so that any read past them is caught.
        juce::MemoryBlock block (frame.data(), frame.size());
        unsigned char status = 0;
        if (rng() % 2)
        {
            service->XudpMessageHandler (block, (unsigned) frame.size(), &status);
            continue;
        }
        // A reader hands over the length its frame declares (the extended one for 0xFFFF).
        unsigned size = (unsigned) frame.size() - 2;
        // Worked case: bytes 1-2 of 0x00 0x24 give 36, while 0xFF 0xFF on a frame of at least 25
        // bytes takes bytes 21-24 big-endian instead. One round in eight then swaps in a random
        // size, so the handler also sees a length unrelated to the bytes it got.
        if (frame.size() >= 3)
            size = (unsigned) ((frame[1] << 8) | frame[2]);
        if (size == 0xFFFF && frame.size() >= 25)
            size = ((unsigned) frame[21] << 24) | ((unsigned) frame[22] << 16) | ((unsigned) frame[23] << 8) | frame[24];
        if (rng() % 8 == 0)
            size = (unsigned) rng();
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        service->XtcpMessageHandler (0, block, size, reply, &replySize, &status);
        // ASSERT stops the test at the first round whose reported reply size runs past the reply
        // block.
        ASSERT_LE (replySize, reply.getSize());
    }
    // Nothing was written outside the folder, and the handlers still work.
    EXPECT_FALSE (XTestEnvironment::home().getParentDirectory().getChildFile ("p").exists());
    // The count is taken just before a clean 0x8000 frame is sent with a null status pointer;
    // exactly one more heartbeat shows the UDP path still dispatches after the fuzzing.
    const auto heartbeats = deviceListener.count (deviceListener.heartbeats);
    auto beat = Sim::makeFrame (1, 0, Sim::cpuPayload (0x8000, 0, 1), mac, nullptr, 2);
    juce::MemoryBlock block (beat.data(), beat.size());
    service->XudpMessageHandler (block, (unsigned) beat.size(), nullptr);
    EXPECT_EQ (deviceListener.count (deviceListener.heartbeats), heartbeats + 1);
}

// Runs 150 exchanges while two replies in three are mutated, choosing among seven reading
// exchanges by round % 7: rounds 0-149 give kinds 0-2 twenty-two turns each and kinds 3-6
// twenty-one. Each failed exchange is followed by waiting until no connection is left. The test
// ends with an unmutated read that must succeed.
TEST_F (XKalimbreFuzzTest, FuzzedRepliesToReadsAndTransfersNeverBreakTheService)
{
    // A short reply timeout bounds how long an exchange waits for a reply that never arrives in
    // usable form.
    settings.replyTimeoutMs = 150;
    startService();
    // The image sizes match the 1500- and 700-byte buffers of cases 3 and 4, and the 70 matches
    // the 70-slot arrays of case 2.
    simulator->setImage (Sim::NETLIST, kalimbrePattern (1500, 1));
    simulator->setImage (Sim::PRESET, kalimbrePattern (700, 2), 70);
    simulator->setFile ("f", kalimbrePattern (100, 3), "hash");
    juce::OwnedArray<XDSPParameterID> owned;
    juce::Array<XDSPParameterID*> list;
    // The OwnedArray deletes the twelve addresses at the end of the test; list only borrows the
    // pointers for the multi read.
    for (int i = 0; i < 12; ++i)
        list.add (owned.add (kalimbreAddress ("LVL", 3, (juce::uint16) i, 0, 0, 1).release()));

    std::mt19937 rng (99);
    // The lambda holds rng by reference, so every reply draws from one continuing sequence; rng()
    // % 3 != 0 mutates two replies in three.
    simulator->setReplyMutator ([&rng] (Sim::Bytes& frame)
    {
        if (rng() % 3 != 0)
            mutate (frame, rng);
    });
    int successes = 0;
    for (int round = 0; round < 150; ++round)
    {
        bool ok = false;
        switch (round % 7)
        {
            case 0:
            {
                auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
                juce::int32 value = 0;
                ok = service->XsendDSPReadCommand (device.get(), p.get(), &value);
                break;
            }
            case 1: ok = service->XsendDeviceDSPMultiReadRequest (device.get(), list); break;
            case 2:
            {
                juce::uint8 flags[70];
                juce::String names[70], hashes[70];
                ok = service->XsendPresetInfoRequest (device.get(), flags, names, hashes);
                break;
            }
            case 3:
            {
                std::vector<juce::uint8> buffer (1500);
                ok = service->XreadNetlistFromDevice (device.get(), buffer.data(), (unsigned) buffer.size());
                break;
            }
            case 4:
            {
                std::vector<juce::uint8> buffer (700);
                ok = service->XreadCurrentDSPValueFromDevice (device.get(), buffer.data(), (unsigned) buffer.size());
                break;
            }
            case 5:
            {
                juce::String name ("f"), hash;
                unsigned size = 0;
                ok = service->XreadFileInfoFromDevice (device.get(), name, hash, &size);
                break;
            }
            default:
            {
                juce::uint8 dns[4];
                juce::String zone, a, b, c, d, e, f;
                bool ntp = false;
                ok = service->XreadDeviceBastelInfo (device.get(), dns, zone, &ntp, a, b, c, d, e, f);
                break;
            }
        }
        successes += ok ? 1 : 0;
        if (! ok)
            waitForNoConnection();
    }
    // Unmutated replies (a third of them) let some exchanges through.
    EXPECT_GT (successes, 0);
    // With the mutator removed and the last connection closed, the same EQ read as case 0 must
    // succeed, showing the service recovered.
    simulator->setReplyMutator (nullptr);
    waitForNoConnection();
    auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
    juce::int32 value = 0;
    EXPECT_TRUE (service->XsendDSPReadCommand (device.get(), p.get(), &value));
}

} // namespace xkalimbrefuzztest
