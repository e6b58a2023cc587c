#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "network/XTCPClient.h"
#include <memory>

namespace xkalimbredspdeviceproxyfuzztest
{

// The DSP proxy's reads of netlist, schematic, preset and current-value blocks against replies
// that arrive well framed (length field and checksum right) but with mutated contents, sizes,
// block numbers or result codes. Bounded and seeded; run under AddressSanitizer by the
// sanitizer script.

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;
    using Bytes = Sim::Bytes;

    // The replies a mutation aims at, by the reply's command word (and preset for the blocks).
    enum class DSPFuzzTarget { netlistBlock, schematicBlock, presetBlock, valueBlock, netlistInfo, schematicInfo, presetInfo };
    // What is done to the one reply.
    enum class DSPFuzzChange { flipData, truncateData, extendData, blockNumber, commandWord, resultCode, infoSize };

    constexpr size_t C_dspFuzzDataAt = 25;   // first byte after the CPU header

    juce::uint16 dspFuzzBE16 (const Bytes& b, size_t at) { return (juce::uint16) ((b[at] << 8) | b[at + 1]); }
    void dspFuzzPut16 (Bytes& b, size_t at, juce::uint16 v) { b[at] = (juce::uint8) (v >> 8); b[at + 1] = (juce::uint8) v; }

    // Length field and checksum made right again for the frame's present size.
    void dspFuzzReframe (Bytes& frame)
    {
        const auto length = (juce::uint16) (frame.size() - 2);
        dspFuzzPut16 (frame, 1, length);
        frame.back() = 0x05;
        frame[3] = Sim::checksum (frame, length);
    }

    bool dspFuzzMatches (DSPFuzzTarget target, const Bytes& frame)
    {
        if (frame.size() < C_dspFuzzDataAt + 1 || frame[17] != 1)
            return false;
        const auto command = dspFuzzBE16 (frame, 19);
        const auto preset = dspFuzzBE16 (frame, 21);
        switch (target)
        {
            case DSPFuzzTarget::netlistBlock:   return command == (0x8000 | XKALIMBRE_CMD_NETLIST_READ_DATA);
            case DSPFuzzTarget::schematicBlock: return command == (0x8000 | XKALIMBRE_CMD_SCHEMATIC_READ_DATA);
            case DSPFuzzTarget::presetBlock:    return command == (0x8000 | XKALIMBRE_CMD_PRESET_READ_DATA) && preset != 70;
            case DSPFuzzTarget::valueBlock:     return command == (0x8000 | XKALIMBRE_CMD_PRESET_READ_DATA) && preset == 70;
            case DSPFuzzTarget::netlistInfo:    return command == 0x8011;
            case DSPFuzzTarget::schematicInfo:  return command == 0x8019;
            case DSPFuzzTarget::presetInfo:     return command == 0x800F;
        }
        return false;
    }

    // One mutation: the index-th reply of the target gets the change.
    struct DSPFuzzPlan
    {
        DSPFuzzTarget target;
        DSPFuzzChange change;
        int index;
        juce::int64 seed;
    };

    struct DSPFuzzState
    {
        std::atomic<int> seen { 0 };
        std::atomic<bool> applied { false };
        std::atomic<int> dataBytes { -1 };   // data bytes of the changed reply
    };

    void dspFuzzApply (const DSPFuzzPlan& plan, juce::Random& random, Bytes& frame)
    {
        const size_t end = frame.size() - 1;   // the end byte
        switch (plan.change)
        {
            case DSPFuzzChange::flipData:
            {
                const int flips = 1 + random.nextInt (8);
                for (int i = 0; i < flips && end > C_dspFuzzDataAt; ++i)
                    frame[C_dspFuzzDataAt + (size_t) random.nextInt ((int) (end - C_dspFuzzDataAt))] = (juce::uint8) random.nextInt (256);
                break;
            }
            case DSPFuzzChange::truncateData:
            {
                const size_t data = end - C_dspFuzzDataAt;
                const size_t cut = data == 0 ? 0 : 1 + (size_t) random.nextInt ((int) data);
                frame.erase (frame.begin() + (long) (end - cut), frame.begin() + (long) end);
                break;
            }
            case DSPFuzzChange::extendData:
            {
                const int extra = 1 + random.nextInt (random.nextBool() ? 8 : 3000);
                for (int i = 0; i < extra; ++i)
                    frame.insert (frame.end() - 1, (juce::uint8) random.nextInt (256));
                break;
            }
            case DSPFuzzChange::blockNumber:
                dspFuzzPut16 (frame, 23, (juce::uint16) (dspFuzzBE16 (frame, 23) + 1 + random.nextInt (0xFFFE)));
                break;
            case DSPFuzzChange::commandWord:
                dspFuzzPut16 (frame, 19, (juce::uint16) random.nextInt (0x10000));
                break;
            case DSPFuzzChange::resultCode:
            {
                // Busy (20) is a retry, covered elsewhere.
                auto code = (juce::uint8) (1 + random.nextInt (255));
                frame[18] = code == 20 ? (juce::uint8) 21 : code;
                break;
            }
            case DSPFuzzChange::infoSize:
            {
                // The first four data bytes: an image size in the information replies.
                static const juce::uint32 sizes[] = { 0, 1, 28, 30, 511, 512, 513, 4096, 65535, 65536, 0x00FFFFFF,
                                                       (juce::uint32) XDSPVelmarSchematic::C_maxSchematicSize,
                                                       (juce::uint32) XDSPVelmarSchematic::C_maxSchematicSize + 1,
                                                       0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF };
                const auto size = random.nextBool() ? sizes[random.nextInt ((int) std::size (sizes))] : (juce::uint32) random.nextInt();
                for (int i = 0; i < 4 && C_dspFuzzDataAt + (size_t) i < end; ++i)
                    frame[C_dspFuzzDataAt + (size_t) i] = (juce::uint8) (size >> (24 - 8 * i));
                break;
            }
        }
        dspFuzzReframe (frame);
    }

    class XKalimbreDSPDeviceProxyFuzzTest : public KalimbreDSPProxyTest
    {
    protected:
        void mutate (const DSPFuzzPlan& plan, const std::shared_ptr<DSPFuzzState>& state)
        {
            simulator->setReplyMutator ([plan, state, random = juce::Random (plan.seed)] (Bytes& frame) mutable
            {
                if (! dspFuzzMatches (plan.target, frame) || state->seen++ != plan.index)
                    return;
                dspFuzzApply (plan, random, frame);
                state->dataBytes = (int) frame.size() - (int) C_dspFuzzDataAt - 1;
                state->applied = true;
            });
        }

        // Preset images are read only when their reported hash differs from the mirror's.
        void reportStalePresetHashes (bool stale)
        {
            for (int n : { 0, 5 })
            {
                XDSPKalimbrePreset image;
                image.XinitializePresetHeader (simulator->deviceID());
                juce::uint32 size = 0;
                auto* buffer = image.XgetEntirePresetBuffer ((juce::uint16) n, size);
                const auto stored = simulator->getImage (Sim::PRESET, (juce::uint16) n);
                std::memcpy (buffer, stored.getData(), juce::jmin ((size_t) size, stored.getSize()));
                simulator->setPresetInfo (n, 0x00, "P" + juce::String (n), stale ? juce::String ("stale") : image.XgenerateHash ((juce::uint16) n));
            }
        }

        int refusals() const
        {
            return countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: return buffer wrong at segment:")
                   + countInLog ("Error in message length:")
                   + countInLog ("XTCPClientConnection->XsendMessageAndGetReply: Reply is not a frame of at most");
        }
    };
}

TEST_F (XKalimbreDSPDeviceProxyFuzzTest, MutatedBlocksAreRefusedAndTheProxyStaysUsable)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    const auto deviceID = (juce::int64) simulator->deviceID();
    const auto presetHash0 = proxy->XgetPresetHash (0), presetHash5 = proxy->XgetPresetHash (5);
    ASSERT_TRUE (presetHash0.isNotEmpty());

    // Blocks per target as the simulator sends them: netlist 64, schematic 1, two presets of
    // 41, values 41, one reply for each information request (seven for the presets).
    struct TargetRow { DSPFuzzTarget target; int replies; };
    const TargetRow targets[] = {
        { DSPFuzzTarget::netlistBlock, 64 }, { DSPFuzzTarget::schematicBlock, 1 }, { DSPFuzzTarget::presetBlock, 82 },
        { DSPFuzzTarget::valueBlock, 41 },   { DSPFuzzTarget::netlistInfo, 1 },    { DSPFuzzTarget::schematicInfo, 1 },
        { DSPFuzzTarget::presetInfo, 7 },
    };
    const DSPFuzzChange changes[] = { DSPFuzzChange::flipData, DSPFuzzChange::truncateData, DSPFuzzChange::extendData,
                                      DSPFuzzChange::blockNumber, DSPFuzzChange::commandWord, DSPFuzzChange::resultCode,
                                      DSPFuzzChange::infoSize };

    juce::Random random (0x5EED22);
    int applied = 0, sizeRefusals = 0;
    const int rounds = 42;
    for (int round = 0; round < rounds; ++round)
    {
        // Every target with every change over the rounds; the block hit is drawn.
        const auto& row = targets[round % (int) std::size (targets)];
        const auto change = changes[(round / (int) std::size (targets) + round) % (int) std::size (changes)];
        const DSPFuzzPlan plan { row.target, change, random.nextInt (row.replies), random.nextInt64() };
        SCOPED_TRACE ("round " + std::to_string (round) + " target " + std::to_string ((int) plan.target) + " change "
                      + std::to_string ((int) plan.change) + " block " + std::to_string (plan.index));

        const bool presets = plan.target == DSPFuzzTarget::presetBlock;
        if (presets)
            reportStalePresetHashes (true);
        auto state = std::make_shared<DSPFuzzState>();
        const int refusedBefore = refusals();
        mutate (plan, state);
        const bool ok = proxy->xcheckDSPDeviceOnlineAction (true, true, true);
        simulator->setReplyMutator (nullptr);
        if (presets)
            reportStalePresetHashes (false);

        if (state->applied)
        {
            ++applied;
            // A data block carrying fewer bytes than asked for, or more than a whole block (1024
            // bytes for the netlist, 512 for the others), is refused with a line; one carrying
            // more within a whole block gives the bytes asked for.
            const bool dataBlock = plan.target == DSPFuzzTarget::netlistBlock || plan.target == DSPFuzzTarget::schematicBlock
                                   || plan.target == DSPFuzzTarget::presetBlock || plan.target == DSPFuzzTarget::valueBlock;
            const int wholeBlock = plan.target == DSPFuzzTarget::netlistBlock ? 1024 : 512;
            if (dataBlock && (change == DSPFuzzChange::truncateData || (change == DSPFuzzChange::extendData && state->dataBytes > wholeBlock)))
            {
                EXPECT_FALSE (ok);
                EXPECT_GT (refusals(), refusedBefore);
                ++sizeRefusals;
            }
            else if (dataBlock && change == DSPFuzzChange::extendData)
            {
                EXPECT_EQ (refusals(), refusedBefore);
            }
        }

        // Untouched replies again, after the network tick has cleared a connection that a refused
        // reply closed: the proxy reads what differs and ends with the device's design and values.
        if (auto client = service().XgetTCPClient())
            client->XtimerCallback();
        ASSERT_TRUE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
        EXPECT_EQ (proxy->XgetNetlistHash(), netlistHash);
        EXPECT_EQ (proxy->XcopySchematic(), schematicText);
        EXPECT_EQ (proxy->XgetPresetHash (0), presetHash0);
        EXPECT_EQ (proxy->XgetPresetHash (5), presetHash5);
        auto a = address (3);
        auto value = manager().XgetExistingDSPProxyObject (deviceID, a.get());
        ASSERT_NE (value, nullptr);
        EXPECT_EQ ((int) value->XgetValue(), 3993);
    }
    // The plan reached the device's replies most of the time, size refusals among them.
    EXPECT_GT (applied, rounds / 2);
    EXPECT_GT (sizeRefusals, 0);
}

} // namespace xkalimbredspdeviceproxyfuzztest
