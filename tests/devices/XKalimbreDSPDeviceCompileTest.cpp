/*
 * Compiles the older DSP processor's design into netlist, preset, third-party and design-text
 * images, checks them through a separate decoder, compares them with the hashes a simulated unit
 * reports, and pushes them to that unit. The fixture from the compile support provides a project,
 * a simulator and its proxy, and makeDevice supplies the device under test. compile() returns
 * result, status, message, mapped, online and the modified kind; report() sets the hashes the unit
 * answers with, push() queues the images, and waitReady() waits for the proxy's ready state. A
 * push takes the images away from the device, so each push here follows a compile of its own.
 */
#include "devices/KalimbreDSPCompileTestSupport.h"
#include "live/KalimbreProxyTestSupport.h"
#include "devices/DevicePushTestSupport.h"
#include "devices/XKalimbreDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "ids/XDeviceImageFile.h"
#include "ids/XKalimbreDeviceID.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "modules/XCompilableComponent.h"
#include "modules/XModulePreset.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "support/XImageDecoder.h"
#include "support/XSchematicFixture.h"

namespace xkalimbredspdevicecompiletest
{

// The older DSP processor's compile into images, the comparison with what the unit reports,
// and the push of the images to a simulated unit, with its faults.

using namespace livetest;

namespace
{
    using namespace dspcompiletest;
    // The factory ID used for the older DSP model by makeDevice and by the no-schematic case.
    constexpr VelmarObjectID C_olderDSPModel = 700000;

    class XKalimbreDSPDeviceCompileTest : public KalimbreDSPCompileFixture<XKalimbreDSPDevice>
    {
    protected:
        // Returns null if the factory makes another type or if the project refuses the child; the
        // name Rack shows up in push messages and as the unit's name after a push.
        XKalimbreDSPDevice* makeDevice (XProjectContainer& owner) override
        {
            auto* made = dynamic_cast<XKalimbreDSPDevice*> (XBaseObject::XcreateObject (C_olderDSPModel, &owner, nullptr));
            if (made == nullptr)
                return nullptr;
            made->name = "Rack";
            return owner.XaddChild (made) ? made : nullptr;
        }

        // One fault row: the simulated fault, its times and skip values passed unchanged to
        // setFault, whether push uses the full command (14 instead of 13), and the tail of the log
        // line the failing step writes.
        struct FaultCase
        {
            const char* what;
            Sim::Fault fault;
            int times, skip;
            bool full;
            const char* line;
        };
        void faultyPush (const FaultCase& c, bool recover);

    };
}

TEST_F (XKalimbreDSPDeviceCompileTest, CompiledImagesReadBackThroughTheIndependentDecoder)
{
    const auto o = compile();
    ASSERT_TRUE (o.result) << o.message;
    EXPECT_TRUE (o.mapped);
    EXPECT_TRUE (o.online);
    EXPECT_EQ (o.unitName, "Simulated");
    EXPECT_EQ (o.status, VELMAR_RESULT_OK);
    EXPECT_EQ (o.modified, VELMAR_NETLIST_MODIFIED);   // the unit runs another design
    // No temporary file from the compile is left behind.
    EXPECT_TRUE (pushtest::leftovers().isEmpty()) << pushtest::leftovers().joinIntoString (",");

    // Netlist: the modules in their order, with their IDs and names.
    const auto& netlist = *device->netlistImage;
    EXPECT_EQ (netlist.XgetDeviceID(), simulator->deviceID());
    // The netlist bytes go to a file that XdecodeImage reads; entries pairs each decoded perm ID
    // with its name.
    const auto decoded = XdecodeImage ({ "kalimbre-netlist", write ("n.dat", netlist.XgetBuffer(), netlist.XgetCapacity()).getFullPathName() });
    juce::StringArray entries;
    for (const auto& e : *decoded["id_entries"].getArray())
        entries.add (e["perm"].toString() + " " + e["name"].toString());
    // The check searches the joined text, so it confirms that IDs 11 to 17 each appear with a T_
    // name, but not in what order.
    for (int id = 11; id <= 17; ++id)
        EXPECT_TRUE (entries.joinIntoString ("|").contains (juce::String (id) + " T_")) << entries.joinIntoString ("|");
    bool valueSlot = false;
    // Module 12's parameter 0 must have a slot whose default is 42.
    for (const auto& slot : *decoded["slots"].getArray())
        valueSlot = valueSlot || ((int) slot["perm"] == 12 && (int) slot["param"] == 0 && (int) slot["default"] == 42);
    EXPECT_TRUE (valueSlot);

    // Presets 0 to 69 of the project: named, with the design's values; 70 is not one of them.
    ASSERT_TRUE (device->presetImage->XwriteToCacheFile());
    const auto presets = XdecodeImage ({ "kalimbre-presets", XDeviceImageFile::XgetCacheFile (simulator->deviceID(), "_Preset.dat").getFullPathName() });
    std::map<int, juce::var> records;
    // Records are keyed by n; reading a number that has no record inserts a void var, whose
    // present is false, so the checks for 1 and 70 pass whether those records are listed as absent
    // or not listed at all.
    for (const auto& r : *presets["records"].getArray())
        records[(int) r["n"]] = r;
    ASSERT_TRUE ((bool) records[0]["present"]);
    EXPECT_EQ (records[0]["name"].toString(), "Show");
    EXPECT_EQ ((int) records[0]["no_mute"], 0);
    EXPECT_EQ ((int) records[5]["no_mute"], 0xFF);
    EXPECT_EQ (records[69]["name"].toString(), "Last");
    bool value = false;
    // Any value of 42 among preset 0's values passes, the same number as the netlist slot's
    // default.
    for (const auto& v : records[0]["values"].getDynamicObject()->getProperties())
        value = value || (int) v.value == 42;
    EXPECT_TRUE (value) << juce::JSON::toString (records[0]) << juce::JSON::toString (decoded["slots"]);
    EXPECT_FALSE ((bool) records[1]["present"]);
    EXPECT_FALSE ((bool) records[70]["present"]);

    // 3rd-party configuration: the one entry.
    const auto& config = *device->thirdPartyImage;
    // The third-party decoder takes the family name as a third argument; the image holds exactly
    // one record, perm 12 named Level.
    const auto third = XdecodeImage ({ "third-party", write ("3.dat", config.XgetBuffer(), config.XgetBufferSize()).getFullPathName(), "kalimbre" });
    ASSERT_EQ ((int) third["count"], 1);
    EXPECT_EQ (third["records"][0]["name"].toString(), "Level");
    EXPECT_EQ ((int) third["records"][0]["perm"], 12);
    EXPECT_TRUE ((bool) third["rest_is_ff"]);
    EXPECT_EQ (config.XgetDeviceID(), simulator->deviceID());

    // Design text: the schematic file, its hash its MD5, the power-on preset with it.
    const auto& schematic = *device->schematicImage;
    const juce::MemoryBlock text (schematic.XgetData(), schematic.XgetSize());
    EXPECT_TRUE (pushtest::xmllintAccepts (text));
    EXPECT_EQ (pushtest::xmlTypeOf (text), 1);
    // The stored hash must equal an MD5 of exactly the bytes held, with the size taken from
    // XgetSize.
    EXPECT_EQ (schematic.XgetHash(), XDeviceImageFile::Xmd5Text (text.getData(), text.getSize()));
    EXPECT_EQ (schematic.powerOnPreset, 5);
    EXPECT_EQ (schematic.XgetDeviceID(), simulator->deviceID());
}

TEST_F (XKalimbreDSPDeviceCompileTest, ComparisonWithWhatTheUnitReports)
{
    ASSERT_TRUE (compile().result);
    // currentHashes gives the hashes of the images just compiled; each row below reports them to
    // the unit with one part changed.
    const auto same = currentHashes();
    ASSERT_TRUE (same.netlist.isNotEmpty());
    ASSERT_EQ (same.presets.count (0), 1u);
    ASSERT_EQ (same.presets.count (69), 1u);

    // with sets or adds one preset's hash and without erases one, each working on a copy of
    // same.presets.
    auto with = [&] (int preset, const juce::String& hash)
    {
        auto presets = same.presets;
        presets[preset] = hash;
        return presets;
    };
    auto without = [&] (int preset)
    {
        auto presets = same.presets;
        presets.erase (preset);
        return presets;
    };
    struct Case
    {
        const char* what;
        juce::String netlist, schematic;
        std::map<int, juce::String> presets;
        VelmarDSPNetlistModifiedType incoming, expected;
    };
    // incoming is the kind passed to compile; the rows expect SAME only when the netlist, the
    // design text and presets 0 to 69 all match. Preset 70 is ignored, and an incoming MODIFIED or
    // OTHER_RATE is replaced by the comparison's own answer.
    const Case cases[] = {
        { "everything the same", same.netlist, same.schematic, same.presets, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "another netlist", "x" + same.netlist.substring (1), same.schematic, same.presets, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "another design text", same.netlist, "", same.presets, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "preset 69 differs", same.netlist, same.schematic, with (69, "other"), VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "preset 0 missing", same.netlist, same.schematic, without (0), VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "preset 3 extra", same.netlist, same.schematic, with (3, "extra"), VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "preset 70 is not looked at", same.netlist, same.schematic, with (70, "other"), VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "incoming 2, all the same", same.netlist, same.schematic, same.presets, VELMAR_NETLIST_MODIFIED, VELMAR_NETLIST_SAME },
        // An incoming 2 no longer skips the preset comparison.
        { "incoming 2, preset 5 differs", same.netlist, same.schematic, with (5, "other"), VELMAR_NETLIST_MODIFIED, VELMAR_NETLIST_MODIFIED },
        { "incoming 4, preset 5 differs", same.netlist, same.schematic, with (5, "other"), VELMAR_NETLIST_OTHER_RATE, VELMAR_NETLIST_MODIFIED },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // report sets what the simulator answers before the compile asks it.
        report (c.netlist, c.schematic, c.presets);
        const auto o = compile (c.incoming);
        ASSERT_TRUE (o.result) << o.message;
        EXPECT_TRUE (o.online);
        EXPECT_EQ (o.modified, c.expected);
    }

    // Offline: no comparison; the online flag and the kind are left as they were.
    simulator->stop();
    proxy->XsetProxyOnlineStatus (false);
    auto o = compile (VELMAR_NETLIST_OTHER_RATE);
    EXPECT_TRUE (o.result);
    EXPECT_TRUE (o.mapped);
    EXPECT_FALSE (o.online);
    EXPECT_EQ (o.modified, VELMAR_NETLIST_OTHER_RATE);
    EXPECT_NE (device->netlistImage, nullptr);
}

TEST_F (XKalimbreDSPDeviceCompileTest, CompileRefusals)
{
    // Not mapped: true, status 1, no images.
    ASSERT_TRUE (device->XunMapPhysicalDevice());
    auto o = compile();
    EXPECT_TRUE (o.result);
    EXPECT_FALSE (o.mapped);
    EXPECT_EQ (o.status, VELMAR_RESULT_WARNING);
    EXPECT_EQ (device->netlistImage, nullptr);
    EXPECT_TRUE (o.message.isEmpty());

    // Outside a project: status 2, the images of the last compile kept.
    ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
    ASSERT_TRUE (compile().result);
    // kept holds the last netlist, so the failing compile can be shown to leave it in place.
    XDSPKalimbreNetlist::Ptr kept = device->netlistImage;
    auto* savedParent = device->parent;
    // Clearing parent by hand puts the device outside a project; it is restored right after the
    // compile, before any check.
    device->parent = nullptr;
    o = compile();
    device->parent = savedParent;
    EXPECT_FALSE (o.result);
    EXPECT_EQ (o.status, VELMAR_RESULT_ERROR);
    EXPECT_EQ (device->netlistImage, kept);

    // No schematic: the images are dropped, the row's message.
    auto* empty = dynamic_cast<XKalimbreDSPDevice*> (XBaseObject::XcreateObject (C_olderDSPModel, project.get(), nullptr));
    ASSERT_NE (empty, nullptr);
    empty->name = "Empty";
    ASSERT_TRUE (project->XaddChild (empty));
    ASSERT_TRUE (empty->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
    std::swap (device, empty);
    o = compile();
    std::swap (device, empty);
    EXPECT_FALSE (o.result);
    EXPECT_EQ (o.status, VELMAR_RESULT_ERROR);
    EXPECT_EQ (o.message, "Cannot locate design for Device:Empty\n");
    EXPECT_EQ (empty->netlistImage, nullptr);
    EXPECT_EQ (empty->schematicImage, nullptr);
    EXPECT_TRUE (pushtest::leftovers().isEmpty());

    // A working file in the way is replaced and gone afterwards.
    const auto working = XDevicePushSteps::XgetDeviceWorkingFile ((juce::int64) simulator->deviceID(), "Schematic.xml");
    // The working file's name starts with the device ID followed by temp_; a stale file with that
    // name must not stop the compile.
    EXPECT_TRUE (working.getFileName().startsWith (juce::String ((juce::int64) simulator->deviceID()) + "temp_"));
    working.replaceWithText ("stale");
    ASSERT_TRUE (compile().result);
    EXPECT_FALSE (working.exists());
}

TEST_F (XKalimbreDSPDeviceCompileTest, PushedImagesArriveByteIdenticalAndALaterCompileMatches)
{
    for (const bool full : { false, true })
    {
        SCOPED_TRACE (full ? "command 14" : "command 13");
        // Each round pushes a design the unit does not hold yet.
        auto* chained = dynamic_cast<XCompilableComponent*> (device->XgetSchematic()->XgetChildComponent (12));
        ASSERT_TRUE (chained->XsetCurrentValue (0, 0, 0, 0, juce::var (full ? 7 : 8)));
        ASSERT_TRUE (device->XsetCurrentValueToPreset (0));
        auto o = compile();
        ASSERT_TRUE (o.result) << o.message;
        EXPECT_EQ (o.modified, VELMAR_NETLIST_MODIFIED);
        // imageBytes takes the compiled bytes before the push, because the device drops its images
        // when it pushes.
        const auto expected = imageBytes();
        // clearRecords starts the simulator's record of traffic afresh for this push.
        simulator->clearRecords();

        juce::String message;
        ASSERT_TRUE (push (full, message)) << message;
        EXPECT_TRUE (message.isEmpty());
        // The device no longer holds images; the proxy has its own.
        EXPECT_EQ (device->netlistImage, nullptr);
        EXPECT_EQ (device->presetImage, nullptr);
        // push only queues the work; waitReady waits for READY before the unit's images are read
        // back.
        ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY));

        EXPECT_EQ (simulator->getImage (Sim::NETLIST), expected.netlist);
        EXPECT_EQ (simulator->getImage (Sim::SCHEMATIC), expected.schematic);
        EXPECT_EQ (simulator->getImage (Sim::THIRD_PARTY), expected.thirdParty);
        for (const auto& p : expected.presets)
            EXPECT_EQ (simulator->getImage (Sim::PRESET, (juce::uint16) p.first), p.second) << p.first;
        EXPECT_EQ (simulator->getName(), "Rack");
        // The mask has 70 entries: 0x00 for presets 0 and 69, which the compile fills, and 0xFF
        // for preset 1, which it leaves absent.
        const auto mask = simulator->getPresetMask();
        ASSERT_EQ (mask.size(), 70u);
        EXPECT_EQ (mask[0], 0x00);
        EXPECT_EQ (mask[69], 0x00);
        EXPECT_EQ (mask[1], 0xFF);

        // The unit now holds the design: a later compile says so.
        o = compile();
        ASSERT_TRUE (o.result);
        EXPECT_EQ (o.modified, VELMAR_NETLIST_SAME);
    }

    // The same design pushed again with command 14 is loaded again.
    ASSERT_TRUE (compile().result);
    simulator->clearRecords();
    juce::String message;
    ASSERT_TRUE (push (true, message));
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY));
    // Exactly one netlist load begin over TCP shows that the unit loaded the design even though it
    // already held it.
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_NETLIST_LOAD_BEGIN).size(), 1u);
}

// A push that a fault of the unit stops: ready 2 for the proxy and the physical device, the
// step's log line; the next compile finds the older design, and a second push without a
// compile is refused. With recover, a further push brings the unit back.
void XKalimbreDSPDeviceCompileTest::faultyPush (const FaultCase& c, bool recover)
{
    // The proxy's load step writes its log lines with this prefix; c.line is the tail each row
    // expects.
    const juce::String prefix ("XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY, false));
    // A design the unit does not hold yet.
    auto* chained = dynamic_cast<XCompilableComponent*> (device->XgetSchematic()->XgetChildComponent (12));
    // 100 plus the fault's number gives each fault row a design that differs from the unit's and
    // from the other rows' designs.
    ASSERT_TRUE (chained->XsetCurrentValue (0, 0, 0, 0, juce::var (100 + (int) c.fault)));
    ASSERT_TRUE (device->XsetCurrentValueToPreset (0));
    auto o = compile();
    ASSERT_TRUE (o.result) << o.message;
    // The count before the fault lets the wait below look for a new line only.
    const int before = countInLog (prefix + c.line);
    simulator->setFault (c.fault, c.times, c.skip);
    juce::String message;
    ASSERT_TRUE (push (c.full, message));   // queued; the failure comes later
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READ_FAILED)) << kalimbreLines();
    // Waits up to 10000 for the step's line after the ready state drops; kalimbreLines is printed
    // if the line never comes.
    EXPECT_TRUE (XwaitUntil ([&] { return countInLog (prefix + c.line) > before; }, 10000)) << kalimbreLines();
    // The fault is switched off before the next compile, so the compile can query the unit again.
    simulator->setFault (Sim::FAULT_NONE, 0, 0);

    o = compile();
    ASSERT_TRUE (o.result);
    EXPECT_EQ (o.modified, VELMAR_NETLIST_MODIFIED);
    if (! recover)
    {
        // Pushed images are gone whatever the outcome.
        device->XreleaseImages();
        EXPECT_FALSE (push (false, message));
        EXPECT_EQ (message, "Cannot obtain compiled data for Device:Rack\n");
        return;
    }
    // The first push after the fault succeeds and takes the images; a second push with no compile
    // between them is refused, and the unit ends READY.
    ASSERT_TRUE (push (false, message));
    message.clear();
    EXPECT_FALSE (push (false, message));
    EXPECT_EQ (message, "Cannot obtain compiled data for Device:Rack\n");
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY)) << kalimbreLines();
}

TEST_F (XKalimbreDSPDeviceCompileTest, FaultsEndInReadyTwoWithTheStepsLine)
{
    // busy uses times -1; the refused block uses times 1 and skip 3 with the full command,
    // matching the steps its comment lists before the refusal.
    const FaultCase cases[] = {
        { "busy", Sim::FAULT_BUSY, -1, 0, false, "error reading Netlist or Schematic info!" },
        // Information loads, the netlist load's start, then its first block is refused.
        { "refused block", Sim::FAULT_ERROR_CODE, 1, 3, true, "error updating device Netlist/Schematic!" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each row recovers, so the unit is READY again before the next row's push.
        faultyPush (c, true);
    }
}

// After a reply that breaks the connection the service does not reconnect at once: one per test.
TEST_F (XKalimbreDSPDeviceCompileTest, AShortReplyEndsInReadyTwo)
{
    // recover is false, so the test ends without another push to the unit after the fault.
    faultyPush ({ "short reply", Sim::FAULT_SHORT_REPLY, 1, 0, false, "error reading Netlist or Schematic info!" }, false);
}

TEST_F (XKalimbreDSPDeviceCompileTest, ASilentUnitEndsInReadyTwo)
{
    faultyPush ({ "silent", Sim::FAULT_SILENT, 1, 0, false, "error reading Netlist or Schematic info!" }, false);
}

TEST_F (XKalimbreDSPDeviceCompileTest, PushRefusalsSendNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* message;
    };
    const Case cases[] = {
        { "no images", [&] { device->XreleaseImages(); }, [] {}, "Cannot obtain compiled data for Device:Rack\n" },
        { "design text above 65535 blocks of 512 bytes",
          [&] {
              // 65535 * 512 + 1 is 33553921 bytes, one more than 65535 blocks of 512 bytes; that
              // is the size the log line below reports.
              juce::HeapBlock<char> text (65535 * 512 + 1, true);
              device->schematicImage->XsetData (text.get(), 65535 * 512 + 1);
          },
          [] {}, "Cannot obtain compiled data for Device:Rack\n" },
        { "not mapped", [&] { device->XunMapPhysicalDevice(); },
          [&] { device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()); },
          "Device \"Rack\" is NOT mapped to a physical device Yet! please map device to a physical device!\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A compile before each row gives the push images to refuse; undo maps the device again
        // for the rows after it.
        ASSERT_TRUE (compile().result);
        c.arrange();
        simulator->clearRecords();
        juce::Array<XPhysicalDevice*> pushed;
        juce::String message;
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        EXPECT_EQ (message, c.message);
        EXPECT_TRUE (pushed.isEmpty());
        EXPECT_EQ (device->netlistImage, nullptr);   // dropped whatever happened
        // A refused push leaves the proxy READY.
        EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
        c.undo();
    }
    EXPECT_EQ (countInLog ("XKalimbreDSPDevice::XgenericPushProjectToPhysicalDevice: Schematic text too large: 33553921 bytes"), 1);
    // Records are cleared in each row, so this checks that the last row's push sent nothing over
    // TCP.
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
}

} // namespace xkalimbredspdevicecompiletest
