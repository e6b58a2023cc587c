/*
 * Compiles a console of the DSP compile type and pushes it to a simulated unit through the shared
 * processor compile fixture. The console model is registered in the older device library and
 * shaped like the processor, and the fixture calls makeDevice to add the console to a project. The
 * tests cover four things. The compiled netlist, preset, third-party and schematic images are read
 * back through a separate decoder. Pushes send the images byte for byte and a later compile then
 * reports no change. Only netlist and schematic hashes decide whether the design changed. Each
 * refusal fails with its own message and sends nothing over TCP.
 */
#include "devices/KalimbreDSPCompileTestSupport.h"
#include "devices/XKalConsoleDevice.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "ids/XDeviceImageFile.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "support/XImageDecoder.h"

namespace xkalconsoledevicepushtest
{

// The console's compile and push of each kind against simulated units: the DSP console
// through the processor's fixture, the panel consoles through their panel files.

using namespace livetest;

namespace
{
    using namespace dspcompiletest;

    // An older-family console model of a compile type, registered in the older device library.
    XKalimbreDeviceDefinition* consoleModel (VelmarObjectID id, int compileType)
    {
        // The model's name is built from its ID, e.g. 200010 gives "KAL_CONSOLE_200010", and the
        // model is added to the older device library so the factory and compiler can find it.
        auto* m = new XKalimbreDeviceDefinition();
        m->definitionID = (juce::uint32) id;
        m->name = "KAL_CONSOLE_" + juce::String (id);
        m->manufacturer = "Velmar";
        m->compileType = compileType;
        XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_KALIMBRE_DEVICE)->xaddDefinition (m);
        return m;
    }

    // The console of the DSP kind, its model shaped like the processor's.
    class XKalConsoleDSPTest : public KalimbreDSPCompileFixture<XKalConsoleDevice>
    {
    protected:
        static constexpr VelmarObjectID C_consoleID = 200010;

        // Returns nullptr if any step fails: shaping the model, building the console from its ID,
        // or adding it to the owner. The name "Rack" is what later appears in push messages and on
        // the simulated unit.
        XKalConsoleDevice* makeDevice (XProjectContainer& owner) override
        {
            auto* m = consoleModel (C_consoleID, XKalConsoleDevice::XCONSOLE_DSP);
            if (! shapeLikeTheOlderProcessor (*m))
                return nullptr;

            auto* made = dynamic_cast<XKalConsoleDevice*> (XBaseObject::XcreateObject (C_consoleID, &owner, nullptr));
            if (made == nullptr)
                return nullptr;
            made->name = "Rack";
            if (! owner.XaddChild (made))
                return nullptr;
            // The DSP compile type given to the model is what makes this console a DSP device.
            EXPECT_TRUE (made->XisDSPDevice());
            return made;
        }
    };
}

TEST_F (XKalConsoleDSPTest, CompiledImagesReadBackThroughTheIndependentDecoder)
{
    const auto o = compile();
    ASSERT_TRUE (o.result) << o.message;
    EXPECT_TRUE (o.mapped);
    EXPECT_TRUE (o.online);
    EXPECT_EQ (o.unitName, "Simulated");
    EXPECT_EQ (o.modified, VELMAR_NETLIST_MODIFIED);
    // The push support must leave no stray files or records behind after a successful compile.
    EXPECT_TRUE (pushtest::leftovers().isEmpty()) << pushtest::leftovers().joinIntoString (",");

    const auto& netlist = *device->netlistImage;
    EXPECT_EQ (netlist.XgetDeviceID(), simulator->deviceID());
    // The netlist buffer is written to a file at its full capacity so the decoder reads the image
    // as the unit would; every ID from 11 to 17 must have an entry whose name starts with T_.
    const auto decoded = XdecodeImage ({ "kalimbre-netlist", write ("n.dat", netlist.XgetBuffer(), netlist.XgetCapacity()).getFullPathName() });
    juce::StringArray entries;
    for (const auto& e : *decoded["id_entries"].getArray())
        entries.add (e["perm"].toString() + " " + e["name"].toString());
    for (int id = 11; id <= 17; ++id)
        EXPECT_TRUE (entries.joinIntoString ("|").contains (juce::String (id) + " T_")) << entries.joinIntoString ("|");

    // Presets 0 to 69 of the project with their names; 70 is none of them.
    ASSERT_TRUE (device->presetImage->XwriteToCacheFile());
    // The preset image is decoded from the cache file it was just written to, and records are
    // keyed by their number.
    const auto presets = XdecodeImage ({ "kalimbre-presets", XDeviceImageFile::XgetCacheFile (simulator->deviceID(), "_Preset.dat").getFullPathName() });
    std::map<int, juce::var> records;
    for (const auto& r : *presets["records"].getArray())
        records[(int) r["n"]] = r;
    EXPECT_EQ (records[0]["name"].toString(), "Show");
    EXPECT_EQ ((int) records[5]["no_mute"], 0xFF);
    EXPECT_EQ (records[69]["name"].toString(), "Last");
    EXPECT_FALSE ((bool) records[1]["present"]);
    // std::map::operator[] inserts an empty var for a missing record, so "present" reads false
    // whether the decoder lists record 70 as absent or not at all.
    EXPECT_FALSE ((bool) records[70]["present"]);

    const auto& config = *device->thirdPartyImage;
    // The third-party image must hold exactly one record, named "Level", with the rest of the
    // buffer filled with 0xFF.
    const auto third = XdecodeImage ({ "third-party", write ("3.dat", config.XgetBuffer(), config.XgetBufferSize()).getFullPathName(), "kalimbre" });
    ASSERT_EQ ((int) third["count"], 1);
    EXPECT_EQ (third["records"][0]["name"].toString(), "Level");
    EXPECT_TRUE ((bool) third["rest_is_ff"]);

    const auto& schematic = *device->schematicImage;
    const juce::MemoryBlock text (schematic.XgetData(), schematic.XgetSize());
    EXPECT_EQ (pushtest::xmlTypeOf (text), 1);
    // The schematic hash must equal the MD5 of its own text, so the unit can compare it on the
    // next compile.
    EXPECT_EQ (schematic.XgetHash(), XDeviceImageFile::Xmd5Text (text.getData(), text.getSize()));
    EXPECT_EQ (schematic.powerOnPreset, 5);
}

TEST_F (XKalConsoleDSPTest, PushedImagesArriveByteIdenticalAndALaterCompileMatches)
{
    // The first round pushes without the full flag and the second with it, so both push commands
    // are checked.
    for (const bool full : { false, true })
    {
        SCOPED_TRACE (full ? "command 14" : "command 13");
        auto* chained = dynamic_cast<XCompilableComponent*> (device->XgetSchematic()->XgetChildComponent (12));
        // A different value in child component 12, stored into preset 0, gives each round a change
        // to compile and push.
        ASSERT_TRUE (chained->XsetCurrentValue (0, 0, 0, 0, juce::var (full ? 7 : 8)));
        ASSERT_TRUE (device->XsetCurrentValueToPreset (0));
        auto o = compile();
        ASSERT_TRUE (o.result) << o.message;
        // After the first push only a preset value differs, and presets are not compared.
        EXPECT_EQ (o.modified, full ? VELMAR_NETLIST_SAME : VELMAR_NETLIST_MODIFIED);
        // The expected bytes are taken before the push, because the push releases the netlist and
        // third-party images, as checked below.
        const auto expected = imageBytes();
        simulator->clearRecords();

        juce::String message;
        ASSERT_TRUE (push (full, message)) << message;
        EXPECT_TRUE (message.isEmpty());
        EXPECT_EQ (device->netlistImage, nullptr);
        EXPECT_EQ (device->thirdPartyImage, nullptr);
        // The pushed images are compared only once the unit reports ready again.
        ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY));

        EXPECT_EQ (simulator->getImage (Sim::NETLIST), expected.netlist);
        EXPECT_EQ (simulator->getImage (Sim::SCHEMATIC), expected.schematic);
        EXPECT_EQ (simulator->getImage (Sim::THIRD_PARTY), expected.thirdParty);
        for (const auto& p : expected.presets)
            EXPECT_EQ (simulator->getImage (Sim::PRESET, (juce::uint16) p.first), p.second) << p.first;
        EXPECT_EQ (simulator->getName(), "Rack");

        o = compile();
        ASSERT_TRUE (o.result);
        // Once the unit holds the pushed images, a recompile with nothing changed must report
        // SAME.
        EXPECT_EQ (o.modified, VELMAR_NETLIST_SAME);
    }
}

TEST_F (XKalConsoleDSPTest, OnlyTheNetlistAndSchematicHashesAreCompared)
{
    ASSERT_TRUE (compile().result);
    const auto netlist = device->netlistImage->XgetNetlistHash();
    const auto schematic = device->schematicImage->XgetHash();
    std::map<int, juce::String> presets;
    for (int n = 0; n < 70; ++n)
        if (const auto hash = device->presetImage->XgenerateHash ((juce::uint16) n); hash.isNotEmpty())
            presets[n] = hash;
    // Copies the reported preset hashes with preset n replaced, so each case differs from the
    // compiled state in a single place.
    auto with = [&] (int n, const juce::String& hash) { auto p = presets; p[n] = hash; return p; };

    struct Case
    {
        const char* what;
        juce::String netlist, schematic;
        std::map<int, juce::String> reported;
        VelmarDSPNetlistModifiedType incoming, expected;
    };
    const Case cases[] = {
        { "all the same", netlist, schematic, presets, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "preset 69 differs", netlist, schematic, with (69, "other"), VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "incoming 2, preset 0 differs", netlist, schematic, with (0, "other"), VELMAR_NETLIST_MODIFIED, VELMAR_NETLIST_SAME },
        { "no preset reported", netlist, schematic, {}, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "netlist differs", "other", schematic, presets, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "schematic differs", netlist, "other", presets, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The simulator is given these hashes to report, and compile is called with the incoming
        // value. Preset differences, even with an incoming MODIFIED, still give SAME; only netlist
        // or schematic differences give MODIFIED.
        report (c.netlist, c.schematic, c.reported);
        const auto o = compile (c.incoming);
        ASSERT_TRUE (o.result) << o.message;
        EXPECT_EQ (o.modified, c.expected);
    }
}

TEST_F (XKalConsoleDSPTest, RefusalsSendNothing)
{
    // A unit of the right class without a proxy: the images are handed nowhere (row 67).
    XKalimbreDSPPhysicalDevice orphan (nullptr);
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        { "no images", [&] { device->XreleaseDSPImages(); }, "Cannot obtain compiled data for Device:Rack\n" },
        { "design text above 65535 blocks of 512 bytes",
          [&] {
              // 65535 × 512 = 33,553,920 bytes, so this zero-filled text is one byte over the
              // limit.
              juce::HeapBlock<char> text (65535 * 512 + 1, true);
              device->schematicImage->XsetData (text.get(), 65535 * 512 + 1);
          },
          "Cannot obtain compiled data for Device:Rack\n" },
        { "no proxy", [&] { device->mappedPhysicalDevice = &orphan; }, "Error Loading Netlist to Device:Rack\n" },
        { "no model", [&] { device->definition = nullptr; }, "Internal Error! Code=PSH0001\n" },
        { "not mapped", [&] { device->mappedDeviceID = 0; },
          "Device \"Rack\" is NOT mapped to a physical device Yet! please map device to a physical device!\n" },
    };
    auto* model = device->definition;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a fresh compile and saves the mapped ID, so the arrange step can
        // break one thing at a time.
        ASSERT_TRUE (compile().result);
        const auto id = device->mappedDeviceID;
        c.arrange();
        simulator->clearRecords();
        juce::Array<XPhysicalDevice*> pushed;
        juce::String message;
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        EXPECT_EQ (message, c.message);
        // Unit, mapped ID and model are put back after each case, and the proxy must still be
        // ready, so no refusal has left the unit busy.
        device->mappedPhysicalDevice = unit;
        device->mappedDeviceID = id;
        device->definition = model;
        EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
        // The images are released so the next case's compile rebuilds them.
        device->XreleaseDSPImages();
    }
    // Across every refusal, the simulated unit must have received no TCP traffic at all.
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());

    // Compiled for a unit of another class: a failure without text; nothing is made.
    XOrvaneControlPhysicalDevice other (nullptr);
    device->mappedPhysicalDevice = &other;
    const auto o = compile();
    // The real unit is put back before any check, so a failed assertion cannot leave the device
    // pointing at this local object.
    device->mappedPhysicalDevice = unit;
    EXPECT_FALSE (o.result);
    EXPECT_EQ (o.status, VELMAR_RESULT_ERROR);
    // Compiling for a unit of the wrong class fails with an error status and an empty message, and
    // builds no netlist image.
    EXPECT_TRUE (o.message.isEmpty());
    EXPECT_EQ (device->netlistImage, nullptr);
    EXPECT_TRUE (pushtest::leftovers().isEmpty());
}

} // namespace xkalconsoledevicepushtest
