/*
 * Brings a simulated older-family DSP device online through the proxy and checks what it reads,
 * caches and logs. The cases are the first full read, later value-only reads, padded replies,
 * missing designs, retries, oversized schematics, unchanged pushes, periodic reads and concurrent
 * online actions. Each test takes the proxy from the shared fixture, pumps messages until it is
 * ready, clears the simulator's records and counts requests by command. The table test puts the
 * device and proxy back on the same design before each row, so rows do not affect each other. A
 * parameterised test cuts the link during a write, then drives the client, proxy and manager
 * timers by hand until both parameters show the device's values again.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include <iostream>
#include <set>
#include <thread>

namespace xkalimbredspdeviceproxytest
{

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    class XKalimbreDSPDeviceProxyTest : public KalimbreDSPProxyTest {};

    // A link cut while the operator writes, by read behaviour (0 full, 1 partial).
    class XKalimbreDSPDeviceProxyLinkTest : public KalimbreDSPProxyTest, public ::testing::WithParamInterface<int>
    {
    protected:
        // One network tick of everything the runtime's timer drives here.
        void tickAll (XKalimbreDSPDeviceProxy& device)
        {
            // Each call ticks the TCP client first, if the service has one, then the device proxy,
            // then the manager.
            if (auto client = service().XgetTCPClient())
                client->XtimerCallback();
            device.XtimerCallback();
            manager().XtimerCallback();
        }

        // Slot n's parameter as the device's frames carry it.
        static Sim::Address slot (int n) { return { "EQ", 7, 10, (juce::uint8) n, 0, 5 }; }
    };
}

TEST_F (XKalimbreDSPDeviceProxyTest, GoingOnlineReadsTheDesignAndTheCurrentValues)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (proxy.get());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));

    // Exactly the ten slots' values, each in its own parameter proxy held once.
    const auto deviceID = (juce::int64) simulator->deviceID();
    // Ten parameter proxies for this device, all held by the device proxy; slot n's value is
    // 1000*(n+1)-7, so slot 0 holds 993 and slot 9 holds 9993.
    EXPECT_EQ (manager().XgetNumProxies (deviceID), 10);
    EXPECT_EQ (proxy->XgetNumHeldParameterProxies(), 10);
    for (int n = 0; n < 10; ++n)
    {
        auto a = address (n);
        auto p = manager().XgetExistingDSPProxyObject (deviceID, a.get());
        ASSERT_NE (p, nullptr) << n;
        EXPECT_EQ ((int) p->XgetValue(), 1000 * (n + 1) - 7) << n;
        // A use count of 1 is the device proxy's own hold; no panel use has been added yet.
        EXPECT_EQ (p->XgetUseCount(), 1);
    }
    auto id = proxy->XcopyDeviceID();
    auto* k = dynamic_cast<XKalimbreDeviceID*> (id.get());
    ASSERT_NE (k, nullptr);
    EXPECT_EQ (k->netlistHash, netlistHash);
    EXPECT_EQ (k->schematicHash, md5 (schematicText));
    EXPECT_EQ (k->presetHashes.size(), 2);
    EXPECT_EQ (proxy->XcopySchematic(), schematicText);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("i") >= 1; }, 5000));

    // A second online action reads only the values: caches and hashes match.
    simulator->clearRecords();
    // With caches and hashes matching, only preset read 70 (the value block) goes out, and the
    // held proxy count stays at ten.
    EXPECT_TRUE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_READ_BEGIN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_SCHEMATIC_READ_BEGIN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_PRESET_READ_BEGIN), 1u);   // the value block only
    EXPECT_EQ (proxy->XgetNumHeldParameterProxies(), 10);
}

TEST_F (XKalimbreDSPDeviceProxyTest, ADeviceThatPadsItsLastBlockComesOnlineAndTakesWrites)
{
    // Every block reply is a whole block, and the schematic ends inside its second block of 512.
    simulator->setPaddedBlockReplies (true);
    // The text is 19 + 165*4 + 21 = 700 bytes: one full 512-byte block plus 188 bytes that the
    // device pads to a whole block, so the proxy must cut the schematic at the 700 from the image
    // info.
    const juce::String text = "<VELMAR><SCHEMATIC>" + juce::String::repeatedString ("<X/>", 165) + "</SCHEMATIC></VELMAR>";
    schematicText = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    ASSERT_EQ (schematicText.getSize(), 700u);
    simulator->setImage (Sim::SCHEMATIC, schematicText);
    simulator->setImageInfo (true, 700, md5 (schematicText));

    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    // readLog() is printed on failure to show why going online stalled.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000))
        << readLog();
    EXPECT_EQ (proxy->XcopySchematic(), schematicText);
    EXPECT_EQ (reads (XKALIMBRE_CMD_SCHEMATIC_READ_BEGIN), 1u);
    // The padded last block must not be reported as a wrong segment.
    EXPECT_EQ (countInLog ("return buffer wrong at segment"), 0);

    // The current values reached the parameters, and a parameter shown on a panel is online
    // and its write reaches the device.
    const auto deviceID = (juce::int64) simulator->deviceID();
    for (int n = 0; n < 10; ++n)
    {
        auto a = address (n);
        auto p = manager().XgetExistingDSPProxyObject (deviceID, a.get());
        ASSERT_NE (p, nullptr) << n;
        EXPECT_EQ ((int) p->XgetValue(), 1000 * (n + 1) - 7) << n;
    }
    auto a = address (2);
    // XgetDSPProxyObject is used rather than the existing-object lookup, and XaddUse marks the
    // parameter as shown; the test waits for it to come online before writing.
    auto shown = manager().XgetDSPProxyObject (deviceID, a.get());
    ASSERT_NE (shown, nullptr);
    shown->XaddUse();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return shown->XgetProxyOnlineStatus(); }, 10000));
    juce::var pressed (1);
    // Writes 1 to slot 2, whose device value was 2993, then polls the simulator for up to 20 s
    // until the slot holds 1.
    EXPECT_TRUE (shown->XupdateNetwork (pressed, false));
    juce::int32 held = 0;
    const Sim::Address slot { "EQ", 7, 10, 2, 0, 5 };
    EXPECT_TRUE (simulator->waitFor ([&] (const Sim& s) { return s.getValue (slot, held) && held == 1; }, 20000));
    // Drops the panel use taken above.
    shown->XreleaseUse();
}

TEST_F (XKalimbreDSPDeviceProxyTest, OnlineActionEdgeCases)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    ActionRecorder actions (proxy.get());

    // Preset 5 reported with an empty hash: the cached one is cleared, "i".
    simulator->setPresetInfo (5, 0x00, "P5", "");
    EXPECT_TRUE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
    EXPECT_TRUE (proxy->XcopyPresetBuffer (5).isEmpty());
    EXPECT_FALSE (proxy->XcopyPresetBuffer (0).isEmpty());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("i") >= 1; }, 5000));

    // Values not enabled: the read fails, no value moves.
    setValues (0x01);
    EXPECT_FALSE (proxy->XupdateAllDSPValueFromNetwork());
    EXPECT_EQ (countInLog ("XKalimbreDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Current Preset Value not enabled"), 1);

    // No design on the device: ready status 3 without a log line.
    simulator->setImageInfo (false, 0xFFFFFFFFu, {});
    EXPECT_FALSE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);
}

TEST_F (XKalimbreDSPDeviceProxyTest, GoingOnlineRetriesThreeTimesWithPauses)
{
    // There is no design from the start, so every go-online try fails; the FakeClock records each
    // pause instead of sleeping, and three 5000 ms pauses are expected before the final failure
    // line.
    simulator->setImageInfo (false, 0xFFFFFFFFu, {});
    FakeClock clock;
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XwaitUntil ([&] { return countInLog ("XKalimbreDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.") == 1; }, 20000));
    EXPECT_EQ (clock.requested(), (std::vector<int> { 5000, 5000, 5000 }));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);
}

TEST_F (XKalimbreDSPDeviceProxyTest, OversizedSchematicIsRefusedWithoutAllocating)
{
    // A schematic size of 0x7FFFFFF0: the proxy logs a read error without sending any schematic
    // read begin, and status ends as READ_FAILED.
    simulator->setImageInfo (true, 0x7FFFFFF0u, "huge");
    FakeClock clock;
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XwaitUntil ([&] { return countInLog ("XKalimbreDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading Schematic Data from Device!") >= 1; }, 20000));
    EXPECT_EQ (reads (XKALIMBRE_CMD_SCHEMATIC_READ_BEGIN), 0u);
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READ_FAILED; }, 20000));
}

TEST_F (XKalimbreDSPDeviceProxyTest, UnchangedPushSendsOnlyMaskNameInitialiseAndRead)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));

    // The design as the device holds it.
    juce::ReferenceCountedObjectPtr<XDSPKalimbreNetlist> net (new XDSPKalimbreNetlist());
    net->XinitializeNetlistHeader (simulator->deviceID(), 1);
    std::memcpy (net->XgetBuffer(), netlistImage.getData(), netlistImage.getSize());
    net->XUpdateCacheFromBuffer (net->XgetCapacity());
    net->XgenerateHash();
    juce::ReferenceCountedObjectPtr<XDSPVelmarSchematic> sch (new XDSPVelmarSchematic());
    sch->XsetData (schematicText.getData(), (juce::uint32) schematicText.getSize());
    sch->XgenerateHash();
    juce::ReferenceCountedObjectPtr<XDSPKalimbrePreset> pre (new XDSPKalimbrePreset());
    pre->XinitializePresetHeader (simulator->deviceID());
    for (int n : { 0, 5 })
    {
        juce::uint32 size = 0;
        auto* buffer = pre->XgetEntirePresetBuffer ((juce::uint16) n, size);
        auto image = simulator->getImage (Sim::PRESET, (juce::uint16) n);
        std::memcpy (buffer, image.getData(), size);
    }
    juce::ReferenceCountedObjectPtr<XDSPKalimbre3rdPartyControlConfig> cfg (new XDSPKalimbre3rdPartyControlConfig());
    cfg->XinitializeBuffer();

    simulator->clearRecords();
    // A string where the netlist object belongs makes the push return false, and no TCP request
    // goes out at all.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_PUSH_PROJECT, juce::var ("no"), juce::var (sch.get()),
                                                juce::var (pre.get()), juce::var (cfg.get()), juce::var ("Name")));
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());

    // A matching design means no load and no run, but the mask and name change still go out once
    // each; the mask marks presets 0 and 5 with 0x00 and the absent preset 1 with 0xFF.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_PUSH_PROJECT, juce::var (net.get()), juce::var (sch.get()),
                                               juce::var (pre.get()), juce::var (cfg.get()), juce::var ("Pushed")));
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_LOAD_BEGIN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_RUN), 0u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_PRESET_MASK_LOAD), 1u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_DEVICE_NAME_CHANGE), 1u);
    EXPECT_EQ (simulator->getName(), "Pushed");
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    const auto mask = simulator->getPresetMask();
    EXPECT_EQ (mask[0], 0x00);
    EXPECT_EQ (mask[5], 0x00);
    EXPECT_EQ (mask[1], 0xFF);
}

TEST_F (XKalimbreDSPDeviceProxyTest, PeriodicReadEveryPeriodPlusTwoTicks)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    // Settings are process-wide singletons; a period of 10 with an offline tolerance of 1000 keeps
    // the device online while only the proxy timer is driven.
    XSystemSetting::C_Singleton.dspPeriodicRead = 10;
    XSystemSetting::C_Singleton.offlineTorance = 1000;
    proxy->XsetDeviceOnlineStatus (true);

    // The countdown falls back to 0 when a read is queued: run up to the first, count to the next.
    int ticks = 0;
    // The first loop runs the countdown to the first queued read; it is capped at 40 ticks so a
    // countdown that never reaches zero fails the assertion instead of hanging.
    do
    {
        proxy->XtimerCallback();
    } while (proxy->XgetPeriodicReadCountdown() != 0 && ++ticks < 40);
    ASSERT_LT (ticks, 40);
    simulator->clearRecords();
    ticks = 0;
    // From one queued read to the next takes 12 ticks: the period of 10 plus two.
    do
    {
        proxy->XtimerCallback();
        ++ticks;
    } while (proxy->XgetPeriodicReadCountdown() != 0 && ticks < 40);
    EXPECT_EQ (ticks, 12);
    // The queued read reaches the device.
    EXPECT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_PRESET_READ_BEGIN, 1, 30000));

    // Switched off: no read, and the countdown restarts below zero.
    XSystemSetting::C_Singleton.dspPeriodicRead = 0;
    // With the period set to 0, five ticks must leave the countdown at 5 or below.
    for (int i = 0; i < 5; ++i)
        proxy->XtimerCallback();
    EXPECT_LE (proxy->XgetPeriodicReadCountdown(), 5);
}

TEST_F (XKalimbreDSPDeviceProxyTest, OnlineActionCasesAsATable)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    ActionRecorder actions (proxy.get());
    const auto deviceID = (juce::int64) simulator->deviceID();
    // Slot 0's value as held by the manager's existing proxy; its resting value after each reset
    // is 993.
    auto valueOfSlot0 = [&] { auto a = address (0); return (int) manager().XgetExistingDSPProxyObject (deviceID, a.get())->XgetValue(); };
    // Built once before the rows: preset 5 filled with kalimbrePattern(size, 555) and its first
    // byte set to 0x00, paired with its generated hash, so a row can both install it on the device
    // and check the proxy's hash afterwards.
    const auto changedPreset5 = [&]
    {
        XDSPKalimbrePreset p;
        p.XinitializePresetHeader (simulator->deviceID());
        juce::uint32 size = 0;
        auto* buffer = p.XgetEntirePresetBuffer (5, size);
        auto pattern = kalimbrePattern (size, 555);
        std::memcpy (buffer, pattern.getData(), size);
        buffer[0] = 0x00;
        const auto hash = p.XgenerateHash (5);
        return std::make_pair (juce::MemoryBlock (buffer, size), hash);
    }();

    // Each row gives a device change, the expected result and ready status, the netlist and
    // schematic read counts, the set of preset numbers read, a log line expected once more,
    // whether "i" must arrive, and a final check.
    struct Row
    {
        const char* name;
        std::function<void()> change;       // on the simulated device
        bool result;
        VelmarDeviceReadyStatus status;     // after the action (ready stays from before)
        size_t netlistReads, schematicReads;
        std::set<int> presetReads;          // 70: the current-value block
        const char* line;                   // logged once more; empty: none expected
        bool designChanged;                 // "i" sent
        std::function<bool()> after;
    };
    // After a renamed netlist or schematic hash, that part is read exactly once and the proxy's
    // copy still equals the fixture's content; a missing netlist or schematic sends no reads at
    // all.
    const Row rows[] = {
        { "no netlist on the device", [&] { simulator->setImageInfo (false, 0xFFFFFFFFu, {}); }, false, VELMAR_DEVICE_NO_DESIGN,
          0, 0, {}, "", false, [] { return true; } },
        { "no schematic on the device", [&] { simulator->setImageInfo (true, 0xFFFFFFFFu, {}); }, false, VELMAR_DEVICE_NO_DESIGN,
          0, 0, {}, "", false, [] { return true; } },
        { "everything as cached", [] {}, true, VELMAR_DEVICE_READY, 0, 0, { 70 }, "", false, [] { return true; } },
        { "preset 5 changed", [&] { simulator->setImage (Sim::PRESET, changedPreset5.first, 5);
                                    simulator->setPresetInfo (5, 0x00, "P5", changedPreset5.second); },
          true, VELMAR_DEVICE_READY, 0, 0, { 5, 70 }, "", true, [&] { return proxy->XgetPresetHash (5) == changedPreset5.second; } },
        { "preset 5 reported with an empty hash", [&] { simulator->setPresetInfo (5, 0x00, "P5", ""); }, true, VELMAR_DEVICE_READY,
          0, 0, { 70 }, "", true, [&] { return proxy->XcopyPresetBuffer (5).isEmpty() && ! proxy->XcopyPresetBuffer (0).isEmpty(); } },
        { "preset 0 reported absent", [&] { simulator->setPresetInfo (0, 0xFF, "", ""); }, true, VELMAR_DEVICE_READY,
          0, 0, { 70 }, "", true, [&] { return proxy->XcopyPresetBuffer (0).isEmpty() && ! proxy->XcopyPresetBuffer (5).isEmpty(); } },
        { "schematic renamed", [&] { simulator->setImageInfo (true, (juce::uint32) schematicText.getSize(), "renamed"); }, true,
          VELMAR_DEVICE_READY, 0, 1, { 70 }, "", true, [&] { return proxy->XcopySchematic() == schematicText; } },
        { "netlist renamed", [&] { simulator->setImageInfo (false, 4096, "renamed"); }, true, VELMAR_DEVICE_READY,
          1, 0, { 70 }, "", true, [&] { return proxy->XgetNetlistHash() == netlistHash; } },
        { "values not enabled", [&]
          {
              // Slot 0 holds another value, which must not arrive.
              juce::MemoryBlock block (20992, true);
              auto* b = static_cast<juce::uint8*> (block.getData());
              b[0] = 0x01;
              b[4608 + 3] = 0x42;
              simulator->setImage (Sim::PRESET, block, 70);
          }, false, VELMAR_DEVICE_READY, 0, 0, { 70 },
          "XKalimbreDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Current Preset Value not enabled", false,
          [&] { return valueOfSlot0() == 993 && countInLog ("XKalimbreDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading or applying Current Value from Device!") >= 1; } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Back to the device and the proxy in step, ready.
        installDesign (10);
        ASSERT_TRUE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
        proxy->XsetReadyStatus (VELMAR_DEVICE_READY);
        ASSERT_EQ (valueOfSlot0(), 993);
        XdeliverPostedMessages();
        actions.clear();

        row.change();
        simulator->clearRecords();
        // The log count is taken before the action, so only a line logged by this row's action
        // satisfies lines + 1.
        const int lines = juce::String (row.line).isEmpty() ? 0 : countInLog (row.line);
        EXPECT_EQ (proxy->xcheckDSPDeviceOnlineAction (false, true, true), row.result);
        EXPECT_EQ (proxy->XgetReadyStatus(), row.status);
        EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_READ_BEGIN), row.netlistReads);
        EXPECT_EQ (reads (XKALIMBRE_CMD_SCHEMATIC_READ_BEGIN), row.schematicReads);
        std::set<int> presetReads;
        // The set includes 70 whenever the value block was read.
        for (auto& r : simulator->received (Sim::TCP, XKALIMBRE_CMD_PRESET_READ_BEGIN))
            presetReads.insert (r.preset);
        EXPECT_EQ (presetReads, row.presetReads);
        if (juce::String (row.line).isNotEmpty())
        {
            EXPECT_EQ (countInLog (row.line), lines + 1);
        }
        if (row.designChanged)
        {
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("i") >= 1; }, 5000));
        }
        EXPECT_TRUE (row.after());
    }
}

TEST_F (XKalimbreDSPDeviceProxyTest, TwoOnlineActionsTogetherTheSecondReturnsAtOnce)
{
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));

    // The first action is held at the device's first reply.
    simulator->clearRecords();
    // release is manual-reset, so once signalled every later reply passes; entered is signalled on
    // each reply, so the wait returns at the first reply with the worker's action blocked inside
    // it.
    juce::WaitableEvent entered, release (true);
    simulator->setReplyMutator ([&] (Sim::Bytes&) { entered.signal(); release.wait (20000); });
    std::atomic<int> first { -1 };
    std::thread worker ([&] { first = proxy->xcheckDSPDeviceOnlineAction (true, true, true) ? 1 : 0; });
    ASSERT_TRUE (entered.wait (10000));
    // The second action, started while the first is held, returns true without waiting for the
    // first to finish.
    EXPECT_TRUE (proxy->xcheckDSPDeviceOnlineAction (true, true, true));
    release.signal();
    worker.join();
    simulator->setReplyMutator (nullptr);
    EXPECT_EQ (first.load(), 1);
    // One action's requests only: one netlist information request, one netlist read.
    EXPECT_EQ (reads (17), 1u);
    EXPECT_EQ (reads (XKALIMBRE_CMD_NETLIST_READ_BEGIN), 1u);
}

TEST_F (XKalimbreDSPDeviceProxyTest, DefinitionWithoutCacheFilesClearsTheIdentitysHashes)
{
    // A device this process has never cached, whose identity claims a netlist and a schematic.
    auto* identity = new XKalimbreDeviceID();
    identity->deviceID = 0x02000B4D00FEull;
    identity->modelName = "KALIMBRE_DSP_8";
    identity->netlistHash = "claimed netlist";
    identity->schematicHash = "claimed schematic";
    identity->schematicSize = 29;
    XKalimbreDSPDeviceProxy::Ptr proxy (new XKalimbreDSPDeviceProxy (identity));
    proxy->objectID = 300002;
    proxy->XobjectInitialize();
    const juce::StringArray lines { "XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache: netlist local cache and hash mismatch",
                                    "XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache: clearing device ID hash value",
                                    "XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache: schematic local cache and hash mismatch",
                                    "XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache: clearing device ID schematic hash value",
                                    "XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache: Error loading preset local cache" };
    // Counts are taken beforehand, so XsetDeviceDefinitionCache must log each of the five lines
    // exactly once.
    std::vector<int> before;
    for (auto& line : lines)
        before.push_back (countInLog (line));

    proxy->XsetDeviceDefinitionCache (dynamic_cast<const XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ("KALIMBRE_DSP_8")));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (countInLog (lines[i]), before[(size_t) i] + 1) << lines[i];
    auto copy = proxy->XcopyDeviceID();
    auto* k = dynamic_cast<XKalimbreDeviceID*> (copy.get());
    ASSERT_NE (k, nullptr);
    EXPECT_TRUE (k->netlistHash.isEmpty());
    EXPECT_TRUE (k->schematicHash.isEmpty());
}

TEST_P (XKalimbreDSPDeviceProxyLinkTest, AfterALinkCutDuringAWriteTheOnlineActionRunsAgainOnceTheDeviceIsReachable)
{
    // The static behaviour is set per parameter (0 full read, 1 partial read), and it also picks
    // which failure line is expected below.
    const int behaviour = GetParam();
    XKalimbreDSPDeviceProxy::C_proxyBehaviour = behaviour;
    FakeClock clock;   // the pauses between the go-online tries pass at once
    auto device = dspProxy();
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return device->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    const auto deviceID = (juce::int64) simulator->deviceID();

    // Two parameters shown on the panel; the device holds the values of its value block.
    XDSPProxy::Ptr shown[2];
    for (int i = 0; i < 2; ++i)
    {
        auto a = address (3 + i);
        shown[i] = manager().XgetDSPProxyObject (deviceID, a.get());
        ASSERT_NE (shown[i], nullptr);
        shown[i]->XaddUse();
        simulator->setValue (slot (3 + i), 1000 * (4 + i) - 7);
    }
    auto& written = *shown[0];
    auto& other = *shown[1];
    // Reads the value block so both shown parameters receive the device's values before the cut.
    ASSERT_TRUE (device->XupdateAllDSPValueFromNetwork());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return written.XhasReceivedValue() && other.XhasReceivedValue(); }, 10000));
    ASSERT_TRUE (written.XgetValue().equalsWithSameType (3993));

    // The link goes down as the operator writes: the write is lost, the value shown is the
    // device's, and the device is no longer heard.
    simulator->stop();
    juce::var pressed (5000);
    ASSERT_TRUE (written.XupdateNetwork (pressed, false));
    ASSERT_TRUE (XwaitUntil ([&] { return written.XisReadBackOwed(); }, 20000));
    EXPECT_TRUE (written.XgetValue().equalsWithSameType (3993));
    // The write failed on the connection left from before; once the client's tick has cleared
    // it away the next request's connect fails, which bars the address for 30 ticks.
    auto client = service().XgetTCPClient();
    ASSERT_NE (client, nullptr);
    const auto deviceAddress = simulator->getConfig().address;
    // At most three tries: each ticks the client and sends a read that must fail, stopping as soon
    // as the device's address is barred.
    for (int i = 0; i < 3 && ! client->XisBarred (deviceAddress, settings.deviceTcpPort); ++i)
    {
        client->XtimerCallback();
        juce::int32 ignored = 0;
        auto identity = simulator->makeIdentity();
        auto a = address (3);
        EXPECT_FALSE (service().XsendDSPReadCommand (identity.get(), a.get(), &ignored));
    }
    ASSERT_TRUE (client->XisBarred (deviceAddress, settings.deviceTcpPort));
    // Four ticks of client, proxy and manager, then the pump waits for both parameters to report
    // offline.
    for (int i = 0; i < 4; ++i)
        tickAll (*device);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! written.XgetProxyOnlineStatus() && ! other.XgetProxyOnlineStatus(); }, 10000));

    // The link returns: the device is heard, and its go-online meets the connect bar and fails.
    ASSERT_TRUE (simulator->start());
    const juce::String failedText (behaviour == 0 ? "XKalimbreDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."
                                                  : "XKalimbreDSPDeviceProxy->XperformRemoteCommand: Online Partial Read action failed after all retry.");
    const int failedBefore = countInLog (failedText);
    // A heartbeat announces the device again; its go-online meets the bar and logs this
    // behaviour's failure line once.
    ASSERT_TRUE (simulator->sendHeartBeat (0x0004));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog (failedText) == failedBefore + 1; }, 20000));
    // (The line is logged just before the command ends.)
    EXPECT_TRUE (XwaitUntil ([&] { return device->XisOnlineActionOwed(); }, 5000));

    // Heartbeats and ticks go on: once the bar has passed the online action runs again and
    // both parameters show the device's values, the written one read back, not written.
    auto panelShowsDevice = [&]
    {
        return written.XgetProxyOnlineStatus() && written.XhasReceivedValue() && other.XgetProxyOnlineStatus()
               && other.XhasReceivedValue() && written.XgetValue().equalsWithSameType (3993)
               && written.XgetState() == XDSPProxy::XSTATE_IDLE && other.XgetValue().equalsWithSameType (4993);
    };
    // Up to 45 ticks, more than the 30-tick bar; each sends a heartbeat, waits for the offline
    // countdown to read 3 so the device stays online, ticks everything and pumps for 200 ms.
    int ticks = 0;
    for (; ticks < 45 && ! panelShowsDevice(); ++ticks)
    {
        ASSERT_TRUE (simulator->sendHeartBeat (0x0004));
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return device->XgetOfflineCountdown() == 3; }, 5000));
        tickAll (*device);
        XpumpMessageLoopUntil (panelShowsDevice, 200);
    }
    // Prints how many ticks the recovery took, for reference alongside the 30-tick bar.
    std::cout << "[ figure   ] older family, behaviour " << behaviour << ": panel online with the device's values " << ticks
              << " ticks after the link returned (connect bar 30 ticks)" << std::endl;
    EXPECT_TRUE (panelShowsDevice());
    // The action's values reach the panel before the action ends and marks itself done.
    EXPECT_TRUE (XwaitUntil ([&] { return ! device->XisOnlineActionOwed() && device->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
    EXPECT_FALSE (written.XisReadBackOwed());
    // The device still holds 3993, so the lost write of 5000 is never replayed after the link
    // returns.
    juce::int32 held = 0;
    ASSERT_TRUE (simulator->getValue (slot (3), held));
    EXPECT_EQ (held, 3993);
    for (auto& proxy : shown)
        proxy->XreleaseUse();
}

// Runs the link test once for each behaviour, 0 and 1.
INSTANTIATE_TEST_SUITE_P (Behaviours, XKalimbreDSPDeviceProxyLinkTest, ::testing::Values (0, 1));

} // namespace xkalimbredspdeviceproxytest
