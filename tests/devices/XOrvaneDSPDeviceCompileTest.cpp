/*
 * Drives XOrvaneDSPDevice::XcompileDevice inside a test project and decodes the images it
 * produces: netlist, presets, design text and third-party configuration. The fixture builds a
 * project with one processor holding a fixture schematic, maps it to a simulated newer-family unit
 * through a proxy, and can associate control panels and add logic modules of a test kind to the
 * project's control schematic. ScriptedSchematic replaces the schematic through the object factory
 * so tests can make the design save fail, vanish, overflow or come out empty; its static mode and
 * record are reset in SetUp. compile seeds the comparison state and gathers every out-parameter
 * into an Outcome that table-driven cases check, clearing the project and proxy between cases.
 */
#include "devices/DevicePushTestSupport.h"
#include "containers/ProjectTestSupport.h"
#include "modules/logic/LogicModuleTestSupport.h"
#include "support/XImageDecoder.h"
#include "support/XSchematicFixture.h"
#include "containers/XControlSchematicContainer.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "devices/XGenericDevice.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvaneDSPDeviceProxy.h"

namespace xorvanedspdevicecompiletest
{

using namespace pushtest;

namespace
{
    // C_model is the processor kind defined in SetUp and made by addProcessor; C_unitID is the
    // physical ID of the simulated unit and the device ID every image is expected to carry.
    constexpr VelmarObjectID C_model = 701016;
    constexpr VelmarObjectID C_policyKindID = 899000;
    constexpr juce::int64 C_unitID = 0x0A000042;
    constexpr juce::uint32 C_boardID = 600123;
    // The card-table value written for a slot with no card, as the card tests expect between
    // boards.
    constexpr juce::uint32 C_emptySlot = 9999999;
    // The hash DesignTextFailures expects for an empty design text; ComparisonWithTheUnit reports
    // it for preset slot 7, which holds a named preset, so there it counts as a difference.
    const char* const C_emptyMD5 = "d41d8cd98f00b204e9800998ecf8427e";

    // A logic kind with one parameter of every policy, in the order MODULE, CHANNEL, AUX,
    // AUX_CHNL0, CHANNEL_AUX; its values are texts, the second one empty.
    std::unique_ptr<XDSPModuleDefinition> policyKind()
    {
        juce::String text ("<DEFINITION ID=\"899000\" NAME=\"T_POLICY\" DESC=\"T\" CAT1=\"TEST\">");
        const char* const policies[] = { "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" };
        // Parameters 1 to 5 take the policies in order, each a text value (VT 3) defaulting to
        // v;<p> except parameter 2, whose empty default TheImagesReadBackAsCompiled sees written
        // as a single space.
        for (int p = 1; p <= 5; ++p)
            text << "<CTL_PARAMETER ID=\"" << p << "\" NAME=\"P" << p << "\" VT=\"3\" DEFAULT=\"" << (p == 2 ? "" : "v;" + juce::String (p))
                 << "\" MODTYPE=\"0\" DUPLICATE_POLICY=\"" << policies[p - 1] << "\"/>";
        text << "</DEFINITION>";
        auto element = juce::parseXML (text);
        auto definition = std::make_unique<XDSPModuleDefinition>();
        // The definition is owned by the fixture's logicKind; modules only point at it.
        definition->XloadXML (element.get());
        return definition;
    }

    juce::File writeBytes (const juce::String& name, const void* data, size_t size)
    {
        return asFile (juce::MemoryBlock (data, size), name);
    }

    juce::String md5sumOf (const juce::File& file)
    {
        // Runs the external md5sum tool and keeps the text before its first space, the hex digest,
        // to compare with hashes the code computes itself.
        int exitCode = -1;
        const auto output = XrunProcess ({ "md5sum", file.getFullPathName() }, exitCode);
        EXPECT_EQ (exitCode, 0);
        return output.toString().upToFirstOccurrenceOf (" ", false, false).trim();
    }

    // The schematic's save, replaced by the test: the real one, a failure, a file that is not
    // there afterwards, a sparse file one byte beyond what a unit keeps, or an empty file.
    struct ScriptedSchematic : XSchematicContainer
    {
        enum Mode { REAL, FAIL, VANISH, OVERSIZED, EMPTY };

        bool XsaveSchematicXML (const juce::File& target, bool flag) override
        {
            // Every save records the target's file name in savedTo whatever the mode, so tests can
            // check which files were written.
            savedTo.add (target.getFileName());
            switch (mode)
            {
                case FAIL:
                    return false;
                case VANISH:
                    target.deleteFile();
                    return true;
                case OVERSIZED:
                {
                    target.deleteFile();
                    juce::FileOutputStream out (target);
                    // Seeking to C_maxSchematicSize and writing one byte leaves C_maxSchematicSize
                    // + 1 bytes, the 67108865 that DesignTextFailures expects in the log.
                    out.setPosition (XDSPVelmarSchematic::C_maxSchematicSize);
                    out.writeByte (1);
                    return out.getStatus().wasOk();
                }
                case EMPTY:
                    target.deleteFile();
                    // Leaves a zero-byte file that still exists, unlike VANISH.
                    return target.create().wasOk();
                case REAL:
                default:
                    return XSchematicContainer::XsaveSchematicXML (target, flag);
            }
        }

        // Static because the factory creates the schematic out of the test's reach; SetUp resets
        // both before each test.
        static inline Mode mode = REAL;
        static inline juce::StringArray savedTo;
    };

    // A control device whose element cannot be written.
    struct UnwritableControlDevice : XOrvaneControlDevice
    {
        // Always fails the write, so a compile writing the touch-panel file takes its error path.
        bool XupdateXML (juce::FileOutputStream*, bool, bool, bool) override { return false; }
    };

    struct Outcome
    {
        bool result = false;
        bool mapped = false;
        juce::String name;
        bool online = false;
        VelmarDSPNetlistModifiedType modified = VELMAR_NETLIST_NOT_COMPARED;
        juce::String message;
        VelmarResultStatus status = VELMAR_RESULT_OK;
    };
}

class XOrvaneDSPDeviceCompileTest : public livetest::LiveTest
{
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        log = std::make_unique<modeltest::LogCapture>();
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        ASSERT_TRUE (schematictest::XdefineTestKinds());
        XloadLogicModuleDefinitions();
        project = projecttest::make<XProjectContainer> (130001);
        // Registered before any processor exists, so every XOrvaneDSPDevice and
        // XSchematicContainer the project makes from here on uses these creators.
        XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
        XObjectFactory::XregisterCreator ("XSchematicContainer", [] (const void*) -> XBaseObject* { return new ScriptedSchematic(); });
        ScriptedSchematic::mode = ScriptedSchematic::REAL;
        ScriptedSchematic::savedTo.clear();
        // Defines the processor kind C_model with default settings; tests later change its card
        // options through model.
        model = conntest::defineDevice ((juce::uint32) C_model, [] (XOrvaneDeviceDefinition&) {});
        board.definitionID = C_boardID;
        board.name = "TEST_BOARD";
        // The project ID the design text image must carry.
        project->projectID = "P-77";
    }

    void TearDown() override
    {
        project.reset();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
        LiveTest::TearDown();
        XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    }

    // A processor of the project with a schematic of a few modules in a chain.
    XOrvaneDSPDevice* addProcessor (int modules = 3)
    {
        // componentID 1 is the processor's project ID: allDevices maps 1 to the unit, and
        // OwnPanelControlsAddressTheMappedUnit expects 1 for its own controls.
        auto* device = projecttest::addChild<XOrvaneDSPDevice> (*project, C_model,
                                                                [] (XOrvaneDSPDevice& d) { d.componentID = 1; });
        if (device == nullptr)
            return nullptr;
        device->name = "Proc";
        device->mapOnLoad = false;
        // All three options cleared, so only what a test sets explicitly shows in the netlist
        // options.
        device->webOption = device->scheduleOption = device->controllerOption = false;
        XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE);
        fixture.XaddFixedModules();
        fixture.XbuildChains (modules, modules);
        // The schematic leaves the fixture's ownership here and is handed to the device as a child
        // with its parent set.
        auto* schematic = fixture.schematic.release();
        schematic->parent = device;
        EXPECT_TRUE (device->XaddChild (schematic));
        return device;
    }

    // A control device of the project, with a password, that the processor is associated with.
    XOrvaneControlDevice* associatePanel (XOrvaneDSPDevice& device, const juce::String& name)
    {
        auto* panel = projecttest::addChild<XOrvaneControlDevice> (*project, 701003, [&] (XOrvaneControlDevice& d)
        {
            // The ID grows with the project's child count, so each panel added gets its own.
            d.componentID = (juce::uint16) (20 + project->children.size());
            d.name = name;
            // A password with XML special characters, so TouchPanelFile can check it is written
            // escaped and absent from the log.
            d.password = "1<2&3";
        });
        associate (device, panel->componentID);
        return panel;
    }

    static void associate (XOrvaneDSPDevice& device, juce::uint16 componentID)
    {
        device.associatedDeviceIDs.add (componentID);
        // The associated device objects are rebuilt from the ID list; TouchPanelFile also calls
        // this after clearing the IDs, so the objects follow the list.
        device.XreGenerateAssociatedControlDeviceObject();
    }

    // The processor mapped to a newer-family processor unit on the stand-in network.
    void mapToUnit (XOrvaneDSPDevice& device, bool online)
    {
        // The proxy is held by the fixture so reportHeld and changeUnit can later edit the
        // identity it reports.
        proxy = makeUnitProxy<XOrvaneDSPDeviceProxy, XOrvaneDeviceID> (C_unitID, "Rack 1", 300007, unitDefinition);
        proxy->XsetProxyOnlineStatus (online);
        // Mapping is by physical ID, after the proxy exists, and must succeed.
        ASSERT_TRUE (device.XmapPhysicalDevice (C_unitID));
    }

    Outcome compile (XOrvaneDSPDevice& device, VelmarDSPNetlistModifiedType incoming = VELMAR_NETLIST_NOT_COMPARED)
    {
        XDeviceIDMap deviceMap;
        XGenericParameterMap genericMap;
        XDSPTypeMap typeMap;
        Outcome o;
        // modified is both input and output of XcompileDevice; the offline case expects its
        // incoming value back untouched.
        o.modified = incoming;
        o.result = device.XcompileDevice (deviceMap, allDevices, genericMap, typeMap, o.mapped, o.name, o.online, o.modified,
                                          o.message, o.status);
        return o;
    }

    // The unit reports what the device holds now, at the rate.
    void reportHeld (XOrvaneDSPDevice& device, VelmarDSPSamplingRate rate)
    {
        ASSERT_NE (device.presetImage, nullptr);
        // Hashes for all 200 preset slots are generated first, so the copy below has a value for
        // every slot.
        for (juce::uint16 n = 0; n < 200; ++n)
            device.presetImage->XgenerateHash (n);
        proxy->XwithDeviceID ([&] (XDeviceID* identity)
        {
            auto* unit = dynamic_cast<XOrvaneDeviceID*> (identity);
            ASSERT_NE (unit, nullptr);
            // Copying the device's current netlist, schematic and panel hashes, rate and preset
            // hashes makes the unit report exactly what was just compiled, the baseline each
            // comparison case then alters.
            unit->netlistHash = device.netlistImage->XgetNetlistHash();
            unit->schematicHash = device.schematicImage->XgetHash();
            unit->panelHash = device.touchPanelHash;
            unit->samplingRate = rate;
            unit->presetHashes.clear();
            for (juce::int16 n = 0; n < 200; ++n)
                unit->presetHashes.set (n, device.presetImage->XgetHash ((juce::uint16) n));
        });
    }

    template <typename Fn>
    void changeUnit (Fn&& fn)
    {
        // Assumes the proxy's identity is an XOrvaneDeviceID, as mapToUnit creates it; used only
        // after that call.
        proxy->XwithDeviceID ([&] (XDeviceID* identity) { fn (*dynamic_cast<XOrvaneDeviceID*> (identity)); });
    }

    static bool hasImages (const XOrvaneDSPDevice& d)
    {
        return d.netlistImage != nullptr && d.presetImage != nullptr && d.schematicImage != nullptr && d.thirdPartyImage != nullptr;
    }
    static bool hasNoImages (const XOrvaneDSPDevice& d)
    {
        return d.netlistImage == nullptr && d.presetImage == nullptr && d.schematicImage == nullptr && d.thirdPartyImage == nullptr;
    }

    // A module of the control schematic, of the policy kind, 2 channels and 1 aux.
    void addLogicModule (juce::uint16 componentID)
    {
        // Created under the project's control schematic through logictest::C_and, then given the
        // policy kind by pointing moduleDefinition at logicKind.
        auto* object = XBaseObject::XcreateObject (logictest::C_and, project->controlSchematic.get(), nullptr);
        auto* module = dynamic_cast<XCTLCompilableComponent*> (object);
        ASSERT_NE (module, nullptr);
        module->componentID = componentID;
        module->moduleDefinition = logicKind.get();
        // The decoded netlist shows channel indices 0 and 1 for these two input groups.
        module->numInputGroups = 2;
        module->numOutputGroups = 1;
        project->controlSchematic->XaddChild (module);
    }

    std::unique_ptr<modeltest::LogCapture> log;
    std::unique_ptr<XProjectContainer> project;
    XOrvaneDeviceDefinition* model = nullptr;
    XOrvaneDeviceDefinition unitDefinition;
    XIOBoardDefinition board;
    XDeviceProxy::Ptr proxy;
    XDeviceIDMap allDevices;
    std::unique_ptr<XDSPModuleDefinition> logicKind = policyKind();
};

TEST_F (XOrvaneDSPDeviceCompileTest, TheImagesReadBackAsCompiled)
{
    auto* device = addProcessor();
    ASSERT_NE (device, nullptr);
    // Web and controller options set, schedule left off by addProcessor, to be read back from the
    // netlist.
    device->controllerOption = true;
    device->webOption = true;
    // Configurable cards with a maximum of 4 and boards in slots 0 and 2 give the card list board,
    // empty, board, empty checked below.
    model->ioCardConfigurable = true;
    model->ioCardMax = 4;
    device->slotCards[0] = std::make_unique<XDeviceIOCard> (&board);
    device->slotCards[2] = std::make_unique<XDeviceIOCard> (&board);
    addLogicModule (12);
    // The second name has XML special characters and must come back verbatim from the preset
    // image.
    juce::String day ("Day"), night ("Night & <late>"), spare ("Spare");
    // The boolean passed with each preset comes back as no_mute 0xFF for true and 0x00 for false
    // in the decoded records.
    ASSERT_TRUE (project->presetList->XaddProjectPresetData (0, day, true));
    ASSERT_TRUE (project->presetList->XaddProjectPresetData (3, night, false));
    ASSERT_TRUE (project->presetList->XaddProjectPresetData (199, spare, true));
    project->powerOnPreset = 3;
    // Project IDs 1 and 2 mapped to physical IDs; both come back as the design text's group IDs.
    allDevices.set (1, C_unitID);
    allDevices.set (2, 0x0F0A0A0A0B);
    // Mapped but offline, so the compile builds the images without comparing with the unit.
    mapToUnit (*device, false);

    const auto o = compile (*device);
    ASSERT_TRUE (o.result) << o.message;
    EXPECT_TRUE (o.mapped);
    EXPECT_EQ (o.name, "Rack 1");
    EXPECT_FALSE (o.online);
    EXPECT_EQ (o.status, VELMAR_RESULT_OK);
    EXPECT_TRUE (o.message.isEmpty()) << o.message;
    ASSERT_TRUE (hasImages (*device));

    // The netlist: the controller's logic targets first, in pass, aux and definition order,
    // each value up to its NUL.
    auto& netlist = *device->netlistImage;
    EXPECT_EQ (netlist.XgetDeviceID(), (juce::uint64) C_unitID);
    // A model that names no processor runs on one core.
    EXPECT_EQ (netlist.XgetNumOfCores(), 1u);
    const auto netlistFile = writeBytes ("netlist.dat", netlist.XgetBuffer(), netlist.XgetNetlistSize());
    const auto decoded = XdecodeImage ({ "orvane-netlist", netlistFile.getFullPathName(), "1" });
    const auto* entries = decoded["entries"].getArray();
    ASSERT_NE (entries, nullptr);
    // Order from this table: for index 0 then 1, the CHANNEL (2) and CHANNEL_AUX (5) parameters;
    // then MODULE (1) and AUX (3) at index 255; then AUX_CHNL0 (4) at index 0 only. Parameter 2's
    // empty text appears as a single space.
    const char* const expected[][2] = {
        { "/CTL/T_POLICY/12/0/0/0/2", " " },      { "/CTL/T_POLICY/12/0/0/0/5", "v;5" },
        { "/CTL/T_POLICY/12/0/1/0/2", " " },      { "/CTL/T_POLICY/12/0/1/0/5", "v;5" },
        { "/CTL/T_POLICY/12/0/255/0/1", "v;1" },  { "/CTL/T_POLICY/12/0/255/0/3", "v;3" },
        { "/CTL/T_POLICY/12/0/0/0/4", "v;4" },
    };
    // More entries than the table are required, since the DSP modules' targets come after these.
    ASSERT_GT (entries->size(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        SCOPED_TRACE (i);
        const auto& entry = *(*entries)[i].getArray();
        EXPECT_EQ (entry[0].toString(), expected[i][0]);
        EXPECT_EQ (entry[1].toString(), expected[i][1]);
        EXPECT_TRUE ((bool) entry[2]);
    }
    // The DSP modules' own targets follow.
    EXPECT_TRUE ((*entries)[(int) std::size (expected)][0].toString().startsWith ("/DSP/"));
    EXPECT_TRUE ((bool) decoded["ends_with_cr"]);

    // Its hash is the MD5 of the core blocks.
    EXPECT_EQ (netlist.XgetNetlistHash(), md5sumOf (writeBytes ("cores.dat", netlist.XgetBuffer(), XDSPOrvaneNetlist::C_blockSize)));
    EXPECT_TRUE (netlist.webOption);
    EXPECT_FALSE (netlist.scheduleOption);
    EXPECT_TRUE (netlist.controllerOption);

    // Card list and network tables as a push uploads them.
    const auto cards = netlist.XgetCardSlotData();
    const auto cardList = XdecodeImage ({ "card-list", writeBytes ("cards.dat", cards.getData(), cards.getSize()).getFullPathName() });
    // One value per slot up to ioCardMax: the board's definition ID where a card sits, C_emptySlot
    // where none does.
    EXPECT_EQ (juce::JSON::toString (cardList["cards"], true),
               juce::JSON::toString (juce::var (juce::Array<juce::var> { (int) C_boardID, (int) C_emptySlot, (int) C_boardID,
                                                                         (int) C_emptySlot }), true));
    netlist.XsetNetworkLogicConfig (0, 0x0102030405060708, 7);
    // -1 as the second value is stored as 32-bit 0xFFFFFFFF; entry 1, never set, stays zero, and
    // the table has 64 entries.
    netlist.XsetNetworkLogicConfig (63, C_unitID, -1);
    const auto table = XdecodeImage ({ "network-table", writeBytes ("logic.dat", netlist.XgetNetworkLogicConfig(),
                                                                    netlist.XgetNetworkLogicConfigSize()).getFullPathName() });
    ASSERT_EQ (table["entries"].size(), 64);
    EXPECT_EQ ((juce::int64) table["entries"][0][0], (juce::int64) 0x0102030405060708);
    EXPECT_EQ ((int) table["entries"][0][1], 7);
    EXPECT_EQ ((juce::int64) table["entries"][1][0], 0);
    EXPECT_EQ ((juce::int64) table["entries"][63][0], C_unitID);
    EXPECT_EQ ((juce::int64) table["entries"][63][1], (juce::int64) 0xFFFFFFFF);

    // Presets: the project's named slots, with their names and mute choices (no module holds
    // values of its own here, so their texts are empty).
    juce::MemoryBlock presetBytes;
    juce::StringArray enabled;
    // Only named slots are collected; their buffers are joined in slot order and decoded as one
    // stream.
    for (juce::uint16 n = 0; n < 200; ++n)
        if (device->presetImage->XgetPresetName (n).isNotEmpty())
        {
            juce::uint32 size = 0;
            const auto* data = device->presetImage->XgetFilledPresetBuffer (n, size);
            ASSERT_NE (data, nullptr);
            presetBytes.append (data, size);
            enabled.add (juce::String (n));
        }
    EXPECT_EQ (enabled.joinIntoString (" "), "0 3 199");
    const auto presets = XdecodeImage ({ "orvane-presets", asFile (presetBytes, "presets.dat").getFullPathName() });
    ASSERT_EQ (presets["records"].size(), 3);
    const std::tuple<int, const char*, int> records[] = { { 0, "Day", 0xFF }, { 3, "Night & <late>", 0x00 }, { 199, "Spare", 0xFF } };
    for (int i = 0; i < 3; ++i)
    {
        const auto& r = presets["records"][i];
        EXPECT_EQ ((int) r["n"], std::get<0> (records[i]));
        EXPECT_EQ (r["name"].toString(), std::get<1> (records[i]));
        EXPECT_EQ ((int) r["no_mute"], std::get<2> (records[i]));
    }
    EXPECT_EQ ((int) presets["rest"], 0);

    // No 3rd-party configurations: the empty form.
    const auto& config = *device->thirdPartyImage;
    EXPECT_EQ (config.XgetDeviceID(), (juce::uint64) C_unitID);
    const auto thirdParty = XdecodeImage ({ "third-party", writeBytes ("third.dat", config.XgetBuffer(), config.XgetBufferSize()).getFullPathName(),
                                            "orvane" });
    // With no configurations the image is 131072 bytes, holds no entries and its remaining bytes
    // are 0xFF.
    EXPECT_EQ ((int) thirdParty["size"], 131072);
    EXPECT_EQ ((int) thirdParty["count"], 0);
    EXPECT_TRUE ((bool) thirdParty["rest_is_ff"]);

    // The design text: the schematic file as saved, hashed as md5sum does; the working file is
    // gone.
    const auto& design = *device->schematicImage;
    const auto again = XTestEnvironment::home().getChildFile ("again.xml");
    // Saving the schematic again gives the reference bytes, so the design image must equal a fresh
    // save byte for byte.
    ASSERT_TRUE (device->XgetSchematic()->XsaveSchematicXML (again, false));
    EXPECT_EQ (juce::MemoryBlock (design.XgetData(), design.XgetSize()), bytesOf (again));
    EXPECT_EQ (design.XgetHash(), md5sumOf (again));
    EXPECT_EQ (design.XgetDeviceID(), (juce::uint64) C_unitID);
    EXPECT_EQ (design.projectID, "P-77");
    EXPECT_EQ (design.powerOnPreset, 3);
    juce::Array<juce::uint64> groups (design.groupIDs);
    groups.sort();
    // Group IDs are the physical IDs from allDevices, sorted here because their order is not
    // checked.
    EXPECT_EQ (groups, (juce::Array<juce::uint64> { (juce::uint64) C_unitID, (juce::uint64) 0x0F0A0A0A0B }));
    // Two saves: the compile's working file, named by the unit ID followed by temp_Schematic.xml,
    // then the test's own; an empty leftovers list shows the working file was removed.
    EXPECT_EQ (ScriptedSchematic::savedTo, juce::StringArray (juce::String (C_unitID) + "temp_Schematic.xml", "again.xml"));
    EXPECT_EQ (leftovers(), juce::StringArray());
}

TEST_F (XOrvaneDSPDeviceCompileTest, ComparisonWithTheUnit)
{
    enum Change { NOTHING, NETLIST, SCHEMATIC, PANEL, PRESET_7, PRESET_199, RATE, RATE_AND_NETLIST };
    struct Case
    {
        const char* what;
        bool online;
        bool panels;                              // an associated touch panel
        Change change;                            // what the unit reports otherwise
        VelmarDSPNetlistModifiedType incoming;
        VelmarDSPNetlistModifiedType expected;
    };
    // Each case compiles once for a baseline, makes the unit report the same, alters one thing and
    // compiles again with an incoming state. Online compiles compare whatever arrives; offline
    // ones return the incoming state; a different sampling rate yields VELMAR_NETLIST_OTHER_RATE
    // even when the netlist also differs; an empty panel hash on the unit matches only when no
    // panel is associated.
    const Case cases[] = {
        { "offline: nothing compared, nothing touched", false, true, NETLIST, VELMAR_NETLIST_CONTROL_ADDRESS, VELMAR_NETLIST_CONTROL_ADDRESS },
        { "the unit holds the design", true, true, NOTHING, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "an incoming 2 is compared all the same", true, true, NOTHING, VELMAR_NETLIST_MODIFIED, VELMAR_NETLIST_SAME },
        { "an incoming 2 and another preset", true, true, PRESET_7, VELMAR_NETLIST_MODIFIED, VELMAR_NETLIST_MODIFIED },
        { "the last preset differs", true, true, PRESET_199, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "another netlist", true, true, NETLIST, VELMAR_NETLIST_SAME, VELMAR_NETLIST_MODIFIED },
        { "another design text", true, true, SCHEMATIC, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "no touch-panel file on the unit", true, true, PANEL, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_MODIFIED },
        { "no panels here, none on the unit", true, false, PANEL, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_SAME },
        { "another rate, all else equal", true, true, RATE, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_OTHER_RATE },
        { "another rate wins over another netlist", true, true, RATE_AND_NETLIST, VELMAR_NETLIST_NOT_COMPARED, VELMAR_NETLIST_OTHER_RATE },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* device = addProcessor();
        ASSERT_NE (device, nullptr);
        juce::String named ("Evening");
        // A named preset in slot 7, so PRESET_7 changes a slot the device actually holds.
        project->presetList->XaddProjectPresetData (7, named, true);
        if (c.panels)
            associatePanel (*device, "Panel");
        mapToUnit (*device, c.online);
        // The rate the schematic reports, handed back as the unit's rate so only the RATE cases
        // differ.
        const auto rate = device->XgetSchematic()->XgetSamplingRate();

        ASSERT_TRUE (compile (*device).result);
        reportHeld (*device, rate);
        const auto panelHash = device->touchPanelHash;
        // A panel hash exists exactly when a touch panel is associated.
        EXPECT_EQ (panelHash.isNotEmpty(), c.panels);
        changeUnit ([&] (XOrvaneDeviceID& unit)
        {
            switch (c.change)
            {
                case NETLIST: unit.netlistHash = "0123"; break;
                case SCHEMATIC: unit.schematicHash = {}; break;
                case PANEL: unit.panelHash = {}; break;
                case PRESET_7: unit.presetHashes.set (7, C_emptyMD5); break;
                case PRESET_199: unit.presetHashes.set (199, "x"); break;
                // One above the schematic's rate, so the rates differ.
                case RATE: unit.samplingRate = rate + 1; break;
                case RATE_AND_NETLIST: unit.samplingRate = rate + 1; unit.netlistHash = {}; break;
                case NOTHING: break;
            }
        });

        const auto o = compile (*device, c.incoming);
        EXPECT_TRUE (o.result) << o.message;
        EXPECT_EQ (o.online, c.online);
        EXPECT_EQ (o.modified, c.expected);
        EXPECT_EQ (o.status, VELMAR_RESULT_OK);
        // The second compile leaves the panel hash as the first one produced it.
        EXPECT_EQ (device->touchPanelHash, panelHash);

        // The project, proxy and manager singleton are cleared so the next case starts with a new
        // processor and unit.
        project->XclearContainer();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

TEST_F (XOrvaneDSPDeviceCompileTest, SkippedAndFailedCompiles)
{
    enum Setup { UNMAPPED, OLDER_UNIT, OUTSIDE_PROJECT, NO_SCHEMATIC, LOGIC_WITHOUT_DEFINITION };
    struct Case
    {
        const char* what;
        Setup setup;
        bool result;
        bool mapped;
        VelmarResultStatus status;
        const char* message;
        const char* images;   // "kept", "released" or "new"
    };
    // Skipped compiles (unmapped, or mapped to an older-family unit) succeed with a warning and
    // keep the earlier images; a compile outside a project fails but keeps them, while failures of
    // a mapped processor inside the project release all four. No case compares with the unit.
    const Case cases[] = {
        { "not mapped", UNMAPPED, true, false, VELMAR_RESULT_WARNING, "", "kept" },
        { "mapped to an older-family processor", OLDER_UNIT, true, false, VELMAR_RESULT_WARNING, "", "kept" },
        { "outside a project", OUTSIDE_PROJECT, false, true, VELMAR_RESULT_ERROR, "", "kept" },
        { "no schematic", NO_SCHEMATIC, false, true, VELMAR_RESULT_ERROR, "Cannot locate design for Device:Proc\n", "released" },
        { "a logic module without definition", LOGIC_WITHOUT_DEFINITION, false, true, VELMAR_RESULT_ERROR,
          "Internal Error! Code=SCH0006\n", "released" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::unique_ptr<XOrvaneDSPDevice> alone;
        XOrvaneDSPDevice* device = nullptr;
        if (c.setup == OUTSIDE_PROJECT)
        {
            // A processor made alone has no project, the OUTSIDE_PROJECT setup.
            alone = projecttest::make<XOrvaneDSPDevice> (C_model);
            device = alone.get();
        }
        else
            device = addProcessor();
        ASSERT_NE (device, nullptr);
        device->name = "Proc";

        if (c.setup == OLDER_UNIT)
        {
            // An older-family proxy: the device maps to it, yet the compile reports mapped false.
            proxy = makeUnitProxy<XKalimbreDSPDeviceProxy, XKalimbreDeviceID> (C_unitID, "Old", 300002, unitDefinition);
            device->XmapPhysicalDevice (C_unitID);
        }
        else if (c.setup != UNMAPPED)
            mapToUnit (*device, true);
        // Removing all children removes the schematic, the NO_SCHEMATIC setup.
        if (c.setup == NO_SCHEMATIC)
            device->XclearContainer();
        if (c.setup == LOGIC_WITHOUT_DEFINITION)
        {
            device->controllerOption = true;
            addLogicModule (5);
            // The first control-schematic child is the module just added; clearing its definition
            // gives error SCH0006.
            dynamic_cast<XCTLCompilableComponent*> (project->controlSchematic->children.getFirst())->moduleDefinition = nullptr;
        }
        // A marker netlist image, compared by pointer afterwards to tell kept images from released
        // ones.
        XDSPOrvaneNetlist::Ptr earlier (new XDSPOrvaneNetlist());
        device->netlistImage = earlier;

        const auto o = compile (*device);
        EXPECT_EQ (o.result, c.result);
        EXPECT_EQ (o.mapped, c.mapped);
        EXPECT_EQ (o.status, c.status);
        EXPECT_EQ (o.message, c.message);
        EXPECT_EQ (o.modified, VELMAR_NETLIST_NOT_COMPARED);
        if (juce::String (c.images) == "kept")
            EXPECT_EQ (device->netlistImage, earlier);
        else
            EXPECT_TRUE (hasNoImages (*device));

        // Both the project's children and the control schematic's are cleared, since
        // addLogicModule adds to the latter.
        alone.reset();
        project->XclearContainer();
        project->controlSchematic->XclearContainer();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

TEST_F (XOrvaneDSPDeviceCompileTest, CardTableOfTheModel)
{
    struct Case
    {
        const char* what;
        bool configurable;
        int maximum;
        std::vector<int> hardcoded;   // empty: none
        std::vector<juce::uint32> expected;
    };
    // 25 entries, one more than the 24-entry table the second case stops at, so the hard-coded
    // list is dropped whole.
    std::vector<int> long25 (25, 4);
    std::vector<juce::uint32> all24 (24, C_emptySlot);
    all24[0] = all24[2] = C_boardID;
    // A hard-coded list is copied as given and wins over configurable slots; a configurable model
    // fills up to its maximum, capped at 24; neither leaves an empty table.
    const Case cases[] = {
        { "configurable: cards and empty slots up to the maximum", true, 4, {}, { C_boardID, C_emptySlot, C_boardID, C_emptySlot } },
        { "a maximum beyond the table stops at 24", true, 30, {}, all24 },
        { "a hard-coded list is copied", false, 0, { 5, 6, 7 }, { 5, 6, 7 } },
        { "the list wins over configurable slots", true, 4, { 9 }, { 9 } },
        { "a list of 25 leaves the table empty", false, 0, long25, {} },
        { "neither: no table", false, 4, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        model->ioCardConfigurable = c.configurable;
        model->ioCardMax = c.maximum;
        // ioCardHardcoded follows whether a list is given, and the list is rebuilt for each case.
        model->ioCardHardcoded = ! c.hardcoded.empty();
        model->ioCardHardcode.clearQuick();
        for (auto v : c.hardcoded)
            model->ioCardHardcode.add (v);
        auto* device = addProcessor();
        ASSERT_NE (device, nullptr);
        device->slotCards[0] = std::make_unique<XDeviceIOCard> (&board);
        device->slotCards[2] = std::make_unique<XDeviceIOCard> (&board);
        mapToUnit (*device, false);
        ASSERT_TRUE (compile (*device).result);
        const auto& netlist = *device->netlistImage;
        std::vector<juce::uint32> table (netlist.XgetCardSlotValues(), netlist.XgetCardSlotValues() + netlist.XgetCardSlotCount());
        EXPECT_EQ (table, c.expected);
        // Slots past the count up to C_maxNumOfCardSlot must stay zero.
        for (auto i = netlist.XgetCardSlotCount(); i < XDSPOrvaneNetlist::C_maxNumOfCardSlot; ++i)
            EXPECT_EQ (netlist.XgetCardSlotValues()[i], 0u);
        project->XclearContainer();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

TEST_F (XOrvaneDSPDeviceCompileTest, DesignTextFailures)
{
    using S = ScriptedSchematic;
    struct Case
    {
        const char* what;
        S::Mode mode;
        bool result;
        VelmarResultStatus status;
        const char* message;
        const char* logged;   // a log line holding this, "" for none checked
    };
    // Each ScriptedSchematic mode against the message, status and log line it causes; failures
    // release every image, while an empty design text compiles with a zero-size image.
    const Case cases[] = {
        { "the save fails", S::FAIL, false, VELMAR_RESULT_ERROR, "Cannot save design for Device:Proc\n", "" },
        { "the saved file is gone", S::VANISH, false, VELMAR_RESULT_ERROR, "Internal Error! Code=DSP0001\n",
          "XOrvaneDSPDevice::XgenericPushProjectToPhysicalDevice: Schematic temp file not found. Abort!" },
        { "beyond what a unit keeps", S::OVERSIZED, false, VELMAR_RESULT_ERROR, "Cannot obtain compiled data for Device:Proc\n",
          "Schematic too large: 67108865 bytes" },
        { "an empty design text", S::EMPTY, true, VELMAR_RESULT_OK, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* device = addProcessor();
        ASSERT_NE (device, nullptr);
        mapToUnit (*device, false);
        S::mode = c.mode;
        const auto o = compile (*device);
        // Restored right after the compile so later saves in the case use the real schematic.
        S::mode = S::REAL;
        EXPECT_EQ (o.result, c.result);
        EXPECT_EQ (o.status, c.status);
        EXPECT_EQ (o.message, c.message);
        if (juce::String (c.logged).isNotEmpty())
        {
            EXPECT_TRUE (log->lines().joinIntoString ("\n").contains (c.logged));
        }
        if (c.result)
        {
            ASSERT_TRUE (hasImages (*device));
            // The empty design text gives a zero-size image whose hash is C_emptyMD5.
            EXPECT_EQ (device->schematicImage->XgetSize(), 0u);
            EXPECT_EQ (device->schematicImage->XgetHash(), C_emptyMD5);
        }
        else
            EXPECT_TRUE (hasNoImages (*device));
        // No working files may remain, in success or failure.
        EXPECT_EQ (leftovers(), juce::StringArray());
        project->XclearContainer();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

TEST_F (XOrvaneDSPDeviceCompileTest, TouchPanelFile)
{
    auto* device = addProcessor();
    ASSERT_NE (device, nullptr);
    mapToUnit (*device, false);
    const auto file = device->XgetTouchPanelFile();
    // The touch-panel file is named by the mapped unit's physical ID followed by
    // temp_GlintaConfig.xml and lives in the data folder.
    EXPECT_EQ (file.getFileName(), juce::String (C_unitID) + "temp_GlintaConfig.xml");
    EXPECT_EQ (file.getParentDirectory(), dataFolder());
    // Deleted so that its absence after the next compile shows nothing was written.
    file.deleteFile();

    // Without associated devices no file is written and nothing is compared but the empty text.
    ASSERT_TRUE (compile (*device).result);
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (device->touchPanelHash.isEmpty());

    // A control device and a device of another kind: one element between header and footer.
    associatePanel (*device, "Lobby");
    auto* other = projecttest::addChild<XGenericDevice> (*project, projecttest::C_genericID,
                                                         [] (XGenericDevice& d) { d.componentID = 9; });
    ASSERT_NE (other, nullptr);
    associate (*device, other->componentID);
    // Both the control device and the generic device are associated, but only the control device
    // writes an element.
    ASSERT_EQ (device->associatedDevices.size(), 2);
    ASSERT_TRUE (compile (*device).result);
    ASSERT_TRUE (file.existsAsFile());
    const auto written = bytesOf (file);
    // The file is XML of type 4, accepted by xmllint, readable and writable by the owner only
    // (0600), and its md5sum is the stored touchPanelHash.
    EXPECT_EQ (xmlTypeOf (written), 4);
    EXPECT_TRUE (xmllintAccepts (written));
    EXPECT_EQ (permissionsOf (file), 0600);
    EXPECT_EQ (device->touchPanelHash, md5sumOf (file));
    const auto text = textOf (written);
    // The first and last occurrence coincide, so exactly one control device element is written.
    EXPECT_EQ (text.indexOf ("<ORVANE_CONTROL_DEVICE"), text.lastIndexOf ("<ORVANE_CONTROL_DEVICE"));
    EXPECT_TRUE (text.contains ("NAME=\"Lobby\""));
    EXPECT_TRUE (text.contains ("1&lt;2&amp;3"));
    // The raw password is searched in the captured log to show it was never logged.
    EXPECT_FALSE (log->lines().joinIntoString ("\n").contains ("1<2&3"));

    // A later compile without associations leaves that file in place.
    device->associatedDeviceIDs.clearQuick();
    device->XreGenerateAssociatedControlDeviceObject();
    ASSERT_TRUE (compile (*device).result);
    EXPECT_EQ (bytesOf (file), written);
    // The stored hash is cleared although the file keeps its earlier bytes.
    EXPECT_TRUE (device->touchPanelHash.isEmpty());

    // Only a device of another kind: header and footer.
    associate (*device, other->componentID);
    ASSERT_TRUE (compile (*device).result);
    EXPECT_FALSE (textOf (bytesOf (file)).contains ("ORVANE_CONTROL_DEVICE"));
    EXPECT_TRUE (xmllintAccepts (bytesOf (file)));
    // Even a header-and-footer file is hashed, unlike the no-association case, where the hash
    // stays empty.
    EXPECT_EQ (device->touchPanelHash, md5sumOf (file));
    const auto headerOnly = bytesOf (file);

    // A panel that cannot be written fails the compile and keeps the previous file whole.
    XObjectFactory::XregisterCreator ("XOrvaneControlDevice", [] (const void*) -> XBaseObject* { return new UnwritableControlDevice(); });
    // This panel comes from the factory entry registered just above, whose write always fails.
    associatePanel (*device, "Broken");
    const auto o = compile (*device);
    EXPECT_FALSE (o.result);
    EXPECT_TRUE (hasNoImages (*device));
    // The failed compile leaves the header-only file byte for byte, and the search below finds no
    // other GlintaConfig file, so no partial copy remains.
    EXPECT_EQ (bytesOf (file), headerOnly);
    EXPECT_TRUE (log->lines().joinIntoString ("\n").contains ("XOrvaneDSPDevice::XgenericCompileDSPDevice: Error writing panel XML"));
    juce::StringArray stale;
    for (const auto& f : dataFolder().findChildFiles (juce::File::findFiles, false, "*GlintaConfig*"))
        stale.add (f.getFileName());
    EXPECT_EQ (stale, juce::StringArray (file.getFileName()));
}

TEST_F (XOrvaneDSPDeviceCompileTest, WithoutNamedPresetsEverySlotIsClear)
{
    auto* device = addProcessor();
    ASSERT_NE (device, nullptr);
    mapToUnit (*device, false);
    // A preset outside the slots names none.
    auto* other = new XProjectPreset();
    // Preset ID 200 lies outside slots 0 to 199, so no slot takes its name.
    other->name = "Elsewhere";
    other->presetID = 200;
    project->presetList->XaddChild (other);
    ASSERT_TRUE (compile (*device).result);
    juce::StringArray named;
    for (juce::uint16 n = 0; n < 200; ++n)
        if (device->presetImage->XgetPresetName (n).isNotEmpty() || device->presetImage->XgetHash (n).isNotEmpty())
            named.add (juce::String (n));
    // No slot has a name or a hash, so a project without named slots leaves all 200 clear.
    EXPECT_EQ (named, juce::StringArray());
    EXPECT_EQ (device->presetImage->XgetDeviceID(), (juce::uint64) C_unitID);
}

TEST_F (XOrvaneDSPDeviceCompileTest, OwnPanelControlsAddressTheMappedUnit)
{
    auto* device = addProcessor();
    ASSERT_NE (device, nullptr);
    // The processor's own control device, created with the processor as its parent.
    device->ownControlDevice = projecttest::make<XOrvaneControlDevice> (701012, device);
    ASSERT_NE (device->ownControlDevice, nullptr);
    auto page = containertest::makePage (130020);
    ASSERT_NE (page, nullptr);
    auto* control = new containertest::TestControl();
    // Two bindings on one control, both naming project ID 77: one of the newer DSP type with
    // physical ID 5, one of the older type with 6.
    auto* newer = control->bind (VELMAR_DSP_TYPE_ORVANE, 77, 5);
    auto* older = control->bind (VELMAR_DSP_TYPE_KALIMBRE, 77, 6);
    page->XaddChild (control);
    device->ownControlDevice->XaddChild (page.release());
    mapToUnit (*device, false);

    ASSERT_TRUE (compile (*device).result);
    // The processor's own controls address it: its project ID and the unit it is mapped to.
    EXPECT_EQ (newer->XgetDeviceProjectPermID(), 1);
    EXPECT_EQ (newer->XgetDevicePhysicalID(), (juce::uint64) C_unitID);
    // The older-type binding keeps project ID 77 and physical ID 6; only the newer-type one is
    // redirected to the processor (ID 1) and its unit.
    EXPECT_EQ (older->XgetDeviceProjectPermID(), 77);
    EXPECT_EQ (older->XgetDevicePhysicalID(), 6u);
}

} // namespace xorvanedspdevicecompiletest
