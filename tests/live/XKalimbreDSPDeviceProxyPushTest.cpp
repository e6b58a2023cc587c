/*
 * Pushes a design built to differ from the simulator's through XprocessRemoteCommand, then checks
 * from the simulator's recorded requests what was loaded, read back and run. KalimbrePushDesign
 * builds all four parts of a design from a device ID and a variant, so each variant hashes
 * differently. The fixture waits for a ready proxy and finds requests by command in the TCP
 * record. Each test clears the simulator's records before a push, so counts and orders cover that
 * push only. One test corrupts one read-back reply per row through the simulator's reply mutator;
 * another sends only a changed preset, then a preset whose filled size is zero.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include <set>

namespace xkalimbredspdeviceproxypushtest
{

// The older-family design push of a changed design, its read-back and read-backs that differ.

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // A design other than the simulator's: a different core block and twelve slots, another
    // schematic, presets 0 and 7, a one-entry 3rd-party configuration.
    struct KalimbrePushDesign
    {
        XDSPKalimbreNetlist::Ptr netlist { new XDSPKalimbreNetlist() };
        XDSPVelmarSchematic::Ptr schematic { new XDSPVelmarSchematic() };
        XDSPKalimbrePreset::Ptr presets { new XDSPKalimbrePreset() };
        XDSPKalimbre3rdPartyControlConfig::Ptr config { new XDSPKalimbre3rdPartyControlConfig() };

        // The variant goes into the IIR count, the schematic's VARIANT attribute and every preset
        // value, so designs with different variants differ in every part; for example, variant 1
        // gives an IIR count of 4 and preset 7 values 710 to 721.
        KalimbrePushDesign (juce::uint64 deviceID, int variant)
        {
            netlist->XinitializeNetlistHeader (deviceID, 1);
            netlist->XsetHeaderNumOfModule (0, 1);
            netlist->XsetHeaderNumOfIIR (0, (juce::uint16) (3 + variant));
            // Twelve parameter slots, indexes 0 to 11, that differ only in their slot index.
            for (int i = 0; i < 12; ++i)
                netlist->XwriteParameterSlot (10, 7, (juce::uint8) i, 0, 5, 0);
            netlist->XwriteModuleEntry (10, 1, "EQ");
            // The size is updated after the last write and before the hash, so the hash and
            // netlistBytes cover exactly the written content.
            netlist->XupdateNetlistSize();
            netlist->XgenerateHash();

            const juce::String xml ("<VELMAR><SCHEMATIC VARIANT=\"" + juce::String (variant) + "\"/></VELMAR>");
            schematic->XsetData (xml.toRawUTF8(), (juce::uint32) xml.getNumBytesAsUTF8());
            schematic->XgenerateHash();

            presets->XinitializePresetHeader (deviceID);
            for (int n : { 0, 7 })
            {
                presets->XenablePreset ((juce::uint16) n, "Pushed " + juce::String (n), false);
                for (int i = 0; i < 12; ++i)
                    presets->XwriteNextPresetValue ((juce::uint16) n, 100 * n + 10 * variant + i);
                presets->XgenerateHash ((juce::uint16) n);
            }

            // The configuration gets a single entry named Level.
            config->XinitializeBuffer();
            config->XwriteKalimbreNextConfigValue ("Level", 0, 0, 1, 1, -100, 100, 10, 0, 0, 5);
        }

        // These return the bytes the device should hold after a push, for comparison with the
        // simulator's stored images; presetBytes returns only the filled part of preset n, whose
        // size comes back through the out parameter.
        juce::MemoryBlock netlistBytes() const { return { netlist->XgetBuffer(), netlist->XgetNetlistSize() }; }
        juce::MemoryBlock schematicBytes() const { return { schematic->XgetData(), schematic->XgetSize() }; }
        juce::MemoryBlock presetBytes (int n) const
        {
            juce::uint32 size = 0;
            auto* bytes = presets->XgetFilledPresetBuffer ((juce::uint16) n, size);
            return { bytes, size };
        }
    };

    class XKalimbreDSPDeviceProxyPushTest : public KalimbreDSPProxyTest
    {
    protected:
        // Pumps messages for up to 20 seconds until the proxy is ready; the wait's result is
        // ignored, so callers assert the status themselves.
        XKalimbreDSPDeviceProxy::Ptr readyProxy()
        {
            auto proxy = dspProxy();
            if (proxy != nullptr)
                XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000);
            return proxy;
        }

        // Sends the four parts and the name as vars in one immediate command; full picks
        // XPROXY_CMD_PUSH_PROJECT_FULL, which the read-back test uses so every part goes out even
        // when unchanged.
        static bool push (XKalimbreDSPDeviceProxy& proxy, const KalimbrePushDesign& d, bool full, const juce::String& name = "Pushed")
        {
            return proxy.XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, full ? XPROXY_CMD_PUSH_PROJECT_FULL : XPROXY_CMD_PUSH_PROJECT,
                                                juce::var (d.netlist.get()), juce::var (d.schematic.get()), juce::var (d.presets.get()),
                                                juce::var (d.config.get()), juce::var (name));
        }

        // Index of the first request with the command, or -1.
        int firstIndexOf (juce::uint16 command) const
        {
            // Only payload types 1 and 3 count as requests here; the index points into the whole
            // TCP record, so indexes of different commands can be compared for order.
            const auto all = simulator->received (Sim::TCP);
            for (size_t i = 0; i < all.size(); ++i)
                if ((all[i].payloadType == 1 || all[i].payloadType == 3) && all[i].command == command)
                    return (int) i;
            return -1;
        }
    };
}

TEST_F (XKalimbreDSPDeviceProxyPushTest, AChangedDesignIsLoadedReadBackAndRun)
{
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    ActionRecorder actions (proxy.get());
    // Variant 1, so the design differs from what the simulator holds, as the next assertion
    // confirms by netlist hash.
    const KalimbrePushDesign design (simulator->deviceID(), 1);
    ASSERT_NE (design.netlist->XgetNetlistHash(), netlistHash);

    simulator->clearRecords();
    ASSERT_TRUE (push (*proxy, design, false));

    // The device now holds the pushed design and its records.
    EXPECT_EQ (simulator->getImage (Sim::NETLIST), design.netlistBytes());
    EXPECT_EQ (simulator->getImage (Sim::SCHEMATIC), design.schematicBytes());
    // The netlist's record is expected to report 4096 as its size whatever netlistBytes holds,
    // while the schematic's record reports its actual byte count.
    EXPECT_EQ (simulator->getImageInfo (false), std::make_pair ((juce::uint32) 4096, design.netlist->XgetNetlistHash()));
    EXPECT_EQ (simulator->getImageInfo (true), std::make_pair (design.schematic->XgetSize(), design.schematic->XgetHash()));
    EXPECT_EQ (simulator->getImage (Sim::PRESET, 0), design.presetBytes (0));
    EXPECT_EQ (simulator->getImage (Sim::PRESET, 7), design.presetBytes (7));
    EXPECT_TRUE (simulator->hasImage (Sim::THIRD_PARTY));
    const auto mask = simulator->getPresetMask();
    // The mask has 70 entries: pushed presets 0 and 7 read 0x00, and preset 5, which the design
    // lacks, reads 0xFF.
    ASSERT_EQ (mask.size(), 70u);
    EXPECT_EQ (mask[0], 0x00);
    EXPECT_EQ (mask[7], 0x00);
    EXPECT_EQ (mask[5], 0xFF);
    EXPECT_EQ (simulator->getName(), "Pushed");

    // Order: loads, then the read-back of netlist, schematic, preset 7 and 3rd-party
    // configuration, then mask, name, initialise, run and the values.
    const int netlistLoad = firstIndexOf (XKALIMBRE_CMD_NETLIST_LOAD_BEGIN);
    const int netlistRead = firstIndexOf (XKALIMBRE_CMD_NETLIST_READ_BEGIN);
    const int schematicRead = firstIndexOf (XKALIMBRE_CMD_SCHEMATIC_READ_BEGIN);
    const int thirdPartyRead = firstIndexOf (XKALIMBRE_CMD_3RD_PARTY_READ_BEGIN);
    const int maskLoad = firstIndexOf (XKALIMBRE_CMD_PRESET_MASK_LOAD);
    const int run = firstIndexOf (XKALIMBRE_CMD_NETLIST_RUN);
    ASSERT_GE (netlistLoad, 0);
    EXPECT_GT (netlistRead, netlistLoad);
    EXPECT_GT (schematicRead, netlistRead);
    EXPECT_GT (thirdPartyRead, schematicRead);
    EXPECT_GT (maskLoad, thirdPartyRead);
    EXPECT_GT (run, maskLoad);
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_RUN), 1u);
    // Presets 0 and 7 loaded; both read back (the device's records changed), 5 left alone.
    std::set<int> loaded, readBack;
    // Collects the preset numbers of every preset load and read begin recorded during the push.
    for (auto& r : simulator->received (Sim::TCP, XKALIMBRE_CMD_PRESET_LOAD_BEGIN))
        loaded.insert (r.preset);
    for (auto& r : simulator->received (Sim::TCP, XKALIMBRE_CMD_PRESET_READ_BEGIN))
        if (r.preset != 70)
            readBack.insert (r.preset);
    EXPECT_EQ (loaded, (std::set<int> { 0, 7 }));
    EXPECT_EQ (readBack, (std::set<int> { 0, 7 }));

    // The mirror and the identity follow the design; "i" goes out.
    EXPECT_EQ (proxy->XgetNetlistHash(), design.netlist->XgetNetlistHash());
    EXPECT_EQ (proxy->XgetSchematicHash(), design.schematic->XgetHash());
    EXPECT_EQ (proxy->XgetPresetHash (7), design.presets->XgetHash (7));
    EXPECT_EQ (proxy->XcopyPresetBuffer (7), design.presetBytes (7));
    auto id = proxy->XcopyDeviceID();
    auto* k = dynamic_cast<XKalimbreDeviceID*> (id.get());
    ASSERT_NE (k, nullptr);
    EXPECT_EQ (k->netlistHash, design.netlist->XgetNetlistHash());
    EXPECT_EQ (k->schematicHash, design.schematic->XgetHash());
    EXPECT_EQ (k->schematicSize, design.schematic->XgetSize());
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    EXPECT_FALSE (proxy->XisTransferInProgress());
    // The design-changed action "i" arrives asynchronously, so messages are pumped until the
    // recorder has seen it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("i") >= 1; }, 5000));

    // The same design again, unforced: nothing of it is loaded or run.
    simulator->clearRecords();
    // An unforced push of an identical design still returns true, but with matching hashes nothing
    // is loaded or run.
    ASSERT_TRUE (push (*proxy, design, false));
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_LOAD_BEGIN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_PRESET_LOAD_BEGIN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_RUN), 0u);
}

TEST_F (XKalimbreDSPDeviceProxyPushTest, AReadBackThatDiffersFailsThePushWithoutRun)
{
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    // One byte of one read-back reply changed on the way (length and checksum kept right).
    struct Row { const char* name; juce::uint16 replyCommand; int preset; size_t byteAt; const char* line; };
    const Row rows[] = {
        { "netlist core block", 0x8000 | XKALIMBRE_CMD_NETLIST_READ_DATA, -1, 25 + 40,
          "XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: Netlist verification error" },
        { "schematic", 0x8000 | XKALIMBRE_CMD_SCHEMATIC_READ_DATA, -1, 25 + 3,
          "XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: Netlist verification error" },
        { "preset 7", 0x8000 | XKALIMBRE_CMD_PRESET_READ_DATA, 7, 25 + 500,
          "XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: Preset:7 verification error!" },
        { "3rd-party configuration", 0x8000 | XKALIMBRE_CMD_3RD_PARTY_READ_DATA, -1, 25 + 10,
          "XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: 3rd party config verification error!" },
    };
    // Variants 2 to 5 go to the four rows, so each row's design differs from the last one pushed;
    // after the loop variant is 6, which the final untouched push uses.
    int variant = 2;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new design each time, so that every part of it is loaded and read back.
        const KalimbrePushDesign design (simulator->deviceID(), variant++);
        // The counter is shared through a pointer because the mutator is copied by value into the
        // simulator, yet the test must read the same count.
        auto hits = std::make_shared<std::atomic<int>> (0);
        simulator->setReplyMutator ([row, hits] (Sim::Bytes& frame)
        {
            // A frame passes untouched if it is too short to hold the target byte, if byte 17 is
            // not 1, if its big-endian command at bytes 19 to 20 differs, or, for a preset row, if
            // bytes 21 to 22 name another preset; the post-increment alters only the first
            // matching frame.
            if (frame.size() <= row.byteAt + 1 || frame[17] != 1 || ((frame[19] << 8) | frame[20]) != row.replyCommand
                || (row.preset >= 0 && ((frame[21] << 8) | frame[22]) != row.preset) || (*hits)++ != 0)
                return;
            // XOR with 0x5A changes the byte whatever its value; byte 3 is then set to the
            // checksum over all but the last two bytes, so only the read-back comparison can catch
            // the change.
            frame[row.byteAt] ^= 0x5A;
            frame[3] = Sim::checksum (frame, frame.size() - 2);
        });
        simulator->clearRecords();
        const int before = countInLog (row.line);
        EXPECT_FALSE (push (*proxy, design, true));
        // Removed right after the push, so later rows and the final push get untouched replies.
        simulator->setReplyMutator (nullptr);
        // A count above zero proves the targeted reply actually passed through the mutator.
        EXPECT_EQ (hits->load() > 0, true);
        EXPECT_EQ (countInLog (row.line), before + 1);
        // Loaded, read back, refused: no mask, name, initialise or run follow.
        EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_LOAD_BEGIN), 1u);
        EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_RUN), 0u);
        EXPECT_EQ (reads (XKALIMBRE_CMD_PRESET_MASK_LOAD), 0u);
        EXPECT_EQ (reads (XKALIMBRE_CMD_DEVICE_NAME_CHANGE), 0u);
        EXPECT_FALSE (proxy->XisTransferInProgress());
    }

    // Untouched, the push goes through and the device runs the design.
    const KalimbrePushDesign design (simulator->deviceID(), variant);
    simulator->clearRecords();
    // A full push of an unseen variant with no mutator sends the run exactly once and leaves the
    // proxy ready.
    EXPECT_TRUE (push (*proxy, design, true));
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_RUN), 1u);
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
}

namespace
{
    // Presets whose preset 3 reports a filled size of 0.
    struct KalimbreEmptyPreset3 : XDSPKalimbrePreset
    {
        // Returns zero for preset 3 only; every other preset keeps the base class's filled size.
        juce::uint32 xgetFilledSize (juce::uint16 n) override { return n == 3 ? 0 : XDSPKalimbrePreset::xgetFilledSize (n); }
    };
}

TEST_F (XKalimbreDSPDeviceProxyPushTest, OnlyAChangedPresetIsSentAndAnEmptyOneFailsThePush)
{
    auto proxy = readyProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    // The device's own design, with preset 3 added.
    KalimbrePushDesign design (simulator->deviceID(), 0);
    // The device's own netlist image overwrites the buffer, the cache is refreshed from the whole
    // capacity and the hash is regenerated, so the netlist matches the device and is not loaded.
    std::memcpy (design.netlist->XgetBuffer(), netlistImage.getData(), netlistImage.getSize());
    design.netlist->XUpdateCacheFromBuffer (design.netlist->XgetCapacity());
    design.netlist->XgenerateHash();
    design.schematic->XsetData (schematicText.getData(), (juce::uint32) schematicText.getSize());
    design.schematic->XgenerateHash();
    // Reinitialised after the constructor's one-entry write; the push below expects no 3rd-party
    // configuration load.
    design.config->XinitializeBuffer();
    // Copies presets 0 and 5 from the simulator's images over their entire buffers, then adds
    // preset 3 with one value equal to variant, so a different variant gives preset 3 a different
    // hash.
    auto fillPresets = [&] (XDSPKalimbrePreset& presets, int variant)
    {
        presets.XinitializePresetHeader (simulator->deviceID());
        for (int n : { 0, 5 })
        {
            juce::uint32 size = 0;
            auto* buffer = presets.XgetEntirePresetBuffer ((juce::uint16) n, size);
            const auto image = simulator->getImage (Sim::PRESET, (juce::uint16) n);
            std::memcpy (buffer, image.getData(), size);
        }
        presets.XenablePreset (3, "Three", false);
        presets.XwriteNextPresetValue (3, variant);
        presets.XgenerateHash (3);
    };
    fillPresets (*design.presets, 1);

    simulator->clearRecords();
    // Only preset 3 differs from the device, so it alone is loaded; with the netlist unchanged
    // there is no run.
    ASSERT_TRUE (push (*proxy, design, false));
    std::set<int> loaded;
    for (auto& r : simulator->received (Sim::TCP, XKALIMBRE_CMD_PRESET_LOAD_BEGIN))
        loaded.insert (r.preset);
    EXPECT_EQ (loaded, (std::set<int> { 3 }));
    EXPECT_EQ (simulator->getImage (Sim::PRESET, 3), design.presetBytes (3));
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_LOAD_BEGIN), 0u);
    EXPECT_EQ (reads (28), 0u);   // schematic load
    EXPECT_EQ (reads (81), 0u);   // 3rd-party configuration load
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_RUN), 0u);
    EXPECT_EQ (proxy->XgetPresetHash (3), design.presets->XgetHash (3));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    // Preset 3 changed again but with nothing filled: the push fails at it, nothing of it sent.
    XDSPKalimbrePreset::Ptr empty (new KalimbreEmptyPreset3());
    fillPresets (*empty, 2);
    design.presets = empty;
    simulator->clearRecords();
    const juce::String line ("XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: error loading preset data for Preset ID:3");
    // The push fails before any preset load begins and before the mask goes out, and the
    // transfer-in-progress flag is cleared on this failure path.
    EXPECT_FALSE (push (*proxy, design, false));
    EXPECT_EQ (countInLog (line), 1);
    EXPECT_EQ (reads (XKALIMBRE_CMD_PRESET_LOAD_BEGIN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_PRESET_MASK_LOAD), 0u);
    EXPECT_FALSE (proxy->XisTransferInProgress());
}

} // namespace xkalimbredspdeviceproxypushtest
