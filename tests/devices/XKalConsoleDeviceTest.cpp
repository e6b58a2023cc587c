/*
 * Tests XKalConsoleDevice without any physical unit, through a fixture that makes a fresh
 * definition for each console it builds and keeps every definition alive until the test ends.
 * console() creates and initialises a device, then points it at such a model; the model's compile
 * type then decides what XcreateDefaultChild makes, whether the console counts as a DSP device and
 * how it answers. withoutCreator unregisters a factory creator so that one child cannot be made,
 * and TearDown registers every removed creator again. Most tests run a table of cases against one
 * console, and they depend on the order of the rows.
 */
#include "devices/KalimbreDSPCompileTestSupport.h"
#include "devices/XKalConsoleDevice.h"
#include "compiler/XSchematicContainer.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "model/XObjectFactory.h"
#include "modules/dsp/XDSP3rdPartyControlList.h"
#include "modules/XModulePreset.h"
#include "support/XSchematicFixture.h"

namespace xkalconsoledevicetest
{

// The console as a design object: what its model's compile type makes of it, the children it
// starts with, its element, its save checks and the answers of a console that is no DSP device.

using namespace livetest;
using namespace pushtest;

namespace
{
    using Kind = XKalConsoleDevice::XConsoleKind;

    class XKalConsoleDeviceTest : public LiveTest
    {
    protected:
        // The libraries are initialised before the test kinds are defined, and a failure to define
        // them stops the test before it runs.
        void SetUp() override
        {
            LiveTest::SetUp();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            ASSERT_TRUE (schematictest::XdefineTestKinds());
        }

        void TearDown() override
        {
            // Puts back any creator that a test removed but did not restore itself, so that later
            // tests find the factory whole. The libraries are cleaned up only after
            // LiveTest::TearDown.
            for (const auto& saved : removedCreators)
                XObjectFactory::XregisterCreator (saved.first, saved.second);
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // Each call adds a new definition to models, so a console made earlier keeps a valid model
        // after later calls. The name carries the compile type: compile type 4 gives
        // "KAL_CONSOLE_4". hwPanelName is assigned after the shaping call, so it is "HW_T"
        // whatever that call writes.
        XKalimbreDeviceDefinition& model (int compileType, const juce::String& child = {})
        {
            auto* m = models.add (new XKalimbreDeviceDefinition());
            m->name = "KAL_CONSOLE_" + juce::String (compileType);
            m->manufacturer = "Kalimbre Works";
            m->image = "console_png";
            m->compileType = compileType;
            m->childResource = child;
            EXPECT_TRUE (dspcompiletest::shapeLikeTheOlderProcessor (*m));
            m->hwPanelName = "HW_T";
            return *m;
        }

        // The device is initialised before its definition is set and has no children yet. The name
        // "Desk" is the one that push and compile messages quote later.
        std::unique_ptr<XKalConsoleDevice> console (int compileType, const juce::String& child = {})
        {
            auto device = std::make_unique<XKalConsoleDevice>();
            device->XobjectInitialize();
            device->definition = &model (compileType, child);
            device->name = "Desk";
            return device;
        }

        // A schematic of the compiler tests' kinds: module 12 heads a chain; preset 0 and one
        // 3rd-party configuration ("Level") are taken from it.
        void giveSchematic (XKalConsoleDevice& device)
        {
            // The schematic's parent is set and ownership is released to the device before the
            // preset and configuration calls, because those calls go through the device and need
            // the schematic to be its child.
            XSchematicFixture fixture (VELMAR_DSP_TYPE_KALIMBRE);
            fixture.XaddFixedModules();
            fixture.XbuildChains (6, 7);
            fixture.schematic->parent = &device;
            ASSERT_TRUE (device.XaddChild (fixture.schematic.release()));
            ASSERT_TRUE (device.XsetCurrentValueToPreset (0));
            juce::String configName ("Level");
            // The same key and module 12 are used later by the set configuration and remove
            // configuration cases.
            ASSERT_TRUE (device.Xset3rdPartyControlConfig (XModuleValue::XpackKey (0, 0, 0, 0), 12, configName));
        }

        // Records the current creator together with the class name before clearing it, so that
        // TearDown or the test itself can register it again.
        void withoutCreator (const juce::String& className)
        {
            removedCreators.push_back ({ className, XObjectFactory::XgetCreator (className) });
            XObjectFactory::XregisterCreator (className, nullptr);
        }

        juce::OwnedArray<XKalimbreDeviceDefinition> models;
        std::vector<std::pair<juce::String, XObjectCreator>> removedCreators;
    };

    // Turns a boolean answer into "1" or "0", so that it can sit in the same string column as the
    // answers that are strings.
    juce::String flag (bool b) { return b ? "1" : "0"; }
}

TEST_F (XKalConsoleDeviceTest, TheFactoryMakesAConsoleForEveryConsoleID)
{
    // The id streamed into the assertion names the ID that did not yield a console. Every console
    // starts with the same GUI ID and size, and with no images or web file list before any
    // compile.
    for (VelmarObjectID id : { 200000, 200117, 200238 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* device = dynamic_cast<XKalConsoleDevice*> (made.get());
        ASSERT_NE (device, nullptr) << id;
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410001);
        EXPECT_EQ (device->width, 250);
        EXPECT_EQ (device->height, 120);
        EXPECT_EQ (device->netlistImage, nullptr);
        EXPECT_EQ (device->panelImage, nullptr);
        EXPECT_EQ (device->webFileList, nullptr);
    }
}

TEST_F (XKalConsoleDeviceTest, TheModelsCompileTypeDecidesTheFirstChildren)
{
    struct Case
    {
        int compileType;
        const char* child;
        const char* removedCreator;
        std::vector<VelmarObjectID> children;   // object IDs, in child order
        const char* firstName;
        const char* logLine;
    };
    // Each row's log line is prefixed with this text, so that the count matches the whole line
    // written by XcreateDefaultChild.
    const char* const prefix = "XKalConsoleDevice::XcreateDefaultChild: ";
    // A row with removedCreator unregisters that class before the console is made, so one child
    // cannot be created; the row then expects no children and one new log line. For example,
    // compile type 5 normally yields three containers, but with XProjectScheduleContainer removed
    // it yields none and logs "Error creating child web panel". Compile types 7 and 0 make nothing
    // and log nothing.
    const Case cases[] = {
        { 1, "KalimbreDSP8Schematic_xml", nullptr, { 130005 }, nullptr, nullptr },
        { 1, "", nullptr, {}, nullptr, "Error creating child schematic" },
        { 2, "", nullptr, { 130013 }, "Page 1", nullptr },
        { 3, "MiniPanelTemplate_xml", nullptr, { 130008 }, nullptr, nullptr },
        { 3, "NoSuchTemplate_xml", nullptr, {}, nullptr, "Error creating child mini panel" },
        { 4, "", nullptr, { 130007 }, "Page 1", nullptr },
        { 4, "", "XControlPanelPCContainer", {}, nullptr, "Error creating child PC panel" },
        { 5, "", nullptr, { 130014, 130016, 130017 }, nullptr, nullptr },
        // The containers made before the one that fails are not kept.
        { 5, "", "XProjectScheduleContainer", {}, nullptr, "Error creating child web panel" },
        { 6, "", nullptr, { 130020 }, "Page 1", nullptr },
        { 6, "", "XOrvaneControlPanelContainer", {}, nullptr, "Error creating child touch panel" },
        { 7, "", nullptr, {}, nullptr, nullptr },
        { 0, "", nullptr, {}, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        // The trace shows the compile type, the child resource and the removed creator, which
        // tells apart the rows that share a compile type.
        SCOPED_TRACE (juce::String (c.compileType) + " " + c.child + " " + (c.removedCreator != nullptr ? c.removedCreator : ""));
        if (c.removedCreator != nullptr)
            withoutCreator (c.removedCreator);
        auto device = console (c.compileType, c.child);
        // The count is taken before the child is made, so that reaching before + 1 proves exactly
        // one new line, even when an earlier row already logged the same text.
        const int before = c.logLine != nullptr ? countInLog (juce::String (prefix) + c.logLine) : 0;

        auto* first = device->XcreateDefaultChild();
        std::vector<VelmarObjectID> made;
        for (auto* child : device->children)
            made.push_back (child->objectID);
        EXPECT_EQ (made, c.children);
        // The returned pointer must be the first child, or null when nothing was made.
        EXPECT_EQ (first, c.children.empty() ? nullptr : device->children.getFirst());
        // Compile type 1 counts as a DSP device even when its schematic could not be made, as the
        // row with an empty resource shows.
        EXPECT_EQ (device->XisDSPDevice(), c.compileType == 1);
        if (c.firstName != nullptr)
        {
            // Compile types 2, 4 and 6 expect their page to be named "Page 1".
            EXPECT_EQ (dynamic_cast<XControlPanelContainer*> (first)->name, c.firstName);
        }
        if (c.logLine != nullptr)
        {
            EXPECT_EQ (countInLog (juce::String (prefix) + c.logLine), before + 1);
        }
        if (c.compileType == 1 && first != nullptr)
        {
            // The schematic takes the model's panel and type at once.
            EXPECT_EQ (device->XgetSchematic()->hardwarePanelName, "HW_T");
        }
        if (c.compileType == 5 && first != nullptr)
        {
            EXPECT_FALSE (dynamic_cast<XBaseContainer*> (first)->children.isEmpty());   // the web server's first page
        }

        // The creators are restored after each row so that the next row's console can make every
        // child. Clearing the list stops TearDown from registering them a second time.
        for (const auto& saved : removedCreators)
            XObjectFactory::XregisterCreator (saved.first, saved.second);
        removedCreators.clear();
    }
}

TEST_F (XKalConsoleDeviceTest, AConsoleThatIsNoDSPDeviceAnswersWithoutItsChildren)
{
    // The same console and schematic, first as a DSP console, then as a PC panel console.
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    // The project owns the console once it is added; the raw pointer stays usable for as long as
    // the project lives.
    auto* device = console (1).release();
    ASSERT_TRUE (project->XaddChild (device));
    giveSchematic (*device);
    // The field is reset and then passed to the check, which adds the console's configuration
    // count to it; the "count added" row shows the same addition, 7 becoming 8.
    device->thirdPartyCount = 0;
    device->Xcheck3rdPartyControlConfigCount (device->thirdPartyCount);
    // The export row deletes this file before writing it, so in the PC pass, where export returns
    // 0, the import row finds no file.
    const auto exported = XTestEnvironment::home().getChildFile ("exported.xml");

    struct Case
    {
        const char* what;
        std::function<juce::String()> ask;
        const char* asDSP;     // null: not asked of the DSP console
        const char* asOther;
    };
    // The rows run in order against one device, so the preset copy from 0 to 4 comes before the
    // removal of preset 4, and export comes before import. "LEVEL" is refused as a DSP answer even
    // though the configuration is named "Level". In the PC pass, the copy, remove and offline
    // recall rows still return 1.
    const Case cases[] = {
        { "module name", [&] { return flag (device->XgetDSPModuleName (12).isNotEmpty()); }, "1", "0" },
        { "parameter name", [&] { return device->XgetDSPModuleParamName (12, 0); }, nullptr, "" },
        { "parameter range", [&] {
              // Sentinel values show that a console which is not a DSP device writes none of the
              // out-parameters.
              double lo = -7, hi = -7;
              int rawLo = -7, rawHi = -7;
              juce::String unit ("u");
              device->XgetDSPModuleParameterRange (12, 0, lo, hi, rawLo, rawHi, unit);
              return juce::String (lo) + " " + juce::String (hi) + " " + juce::String (rawLo) + " " + juce::String (rawHi) + " " + unit;
          }, nullptr, "-7 -7 -7 -7 u" },
        { "preset defined", [&] { return flag (device->XhasPresetDefined (0)); }, "1", "0" },
        { "3rd-party defined", [&] { return flag (device->Xhas3rdPartyConfigDefined()); }, "1", "0" },
        { "name clash in another case", [&] { juce::String n ("LEVEL"); return flag (device->Xcheck3rdPartyControlConfigName (n)); }, "0", "0" },
        { "free name", [&] { juce::String n ("Fresh"); return flag (device->Xcheck3rdPartyControlConfigName (n)); }, "1", "0" },
        { "configuration count", [&] { return juce::String (device->Xget3rdPartyControlConfigCount()); }, "1", "0" },
        { "count added", [&] { juce::uint32 n = 7; device->Xcheck3rdPartyControlConfigCount (n); return juce::String (n); }, "8", "7" },
        { "configuration list", [&] {
              juce::Array<XDSP3rdPartyConfigData*> list;
              device->XfillDevice3rdPartyControlConfigList (list);   // the modules' own entries
              return juce::String (list.size());
          }, "1", "0" },
        { "preset list", [&] {
              juce::Array<XModuleValue*> list;
              device->XfillDevicePresetList (list, 0);   // the presets' own values
              return flag (list.size() > 0);
          }, "1", "0" },
        { "set values to preset", [&] { return flag (device->XsetCurrentValueToPreset (3)); }, "1", "0" },
        { "copy preset", [&] { return flag (device->XcopyPresetValues (0, 4)); }, "1", "1" },
        { "remove preset", [&] { return flag (device->XremovePresetValues (4)); }, "1", "1" },
        { "recall offline", [&] { return flag (device->XactivateDevicePreset (false, 0)); }, "1", "1" },
        { "set configuration", [&] { juce::String n ("Other"); return flag (device->Xset3rdPartyControlConfig (XModuleValue::XpackKey (0, 0, 0, 0), 12, n)); }, nullptr, "0" },
        { "remove configuration", [&] { return flag (device->Xremove3rdPartyControlConfig (XModuleValue::XpackKey (0, 0, 0, 0), 12)); }, nullptr, "0" },
        { "export", [&] { exported.deleteFile(); return flag (device->XexportSchematic (exported)); }, "1", "0" },
        { "import", [&] { juce::String m; const bool ok = device->XimportSchematic (exported, m); return flag (ok) + " " + m; },
          nullptr, "0 Error loading design from file! Please retry!" },
        { "DSP device", [&] { return flag (device->XisDSPDevice()); }, "1", "0" },
    };
    // The DSP pass asks only the rows that have an asDSP answer; set configuration, remove
    // configuration and import are left for the PC pass.
    for (const auto& c : cases)
        if (c.asDSP != nullptr)
        {
            EXPECT_EQ (c.ask(), c.asDSP) << "DSP console: " << c.what;
        }

    // Pointing the same device at a PC model makes it a non-DSP console without touching its
    // children or its schematic.
    device->definition = &model (XKalConsoleDevice::XCONSOLE_PC);
    const auto children = device->children.size();
    for (const auto& c : cases)
        EXPECT_EQ (c.ask(), c.asOther) << "PC console: " << c.what;
    // None of the questions added or removed a child. The schematic still holds its configuration,
    // so the zeros and empty answers come from the console declining to ask it, and the remove
    // configuration row removed nothing.
    EXPECT_EQ (device->children.size(), children);
    ASSERT_NE (device->XgetSchematic(), nullptr);
    EXPECT_TRUE (device->XgetSchematic()->Xhas3rdPartyConfigDefined());
}

TEST_F (XKalConsoleDeviceTest, TheSchematicTakesTheModelsTypeAndTheHardwareStartsItsPhysicalBuffersAtZero)
{
    auto device = console (1, "KalimbreDSP8Schematic_xml");
    // Figures that differ from each other, so that one taken for another shows.
    auto& m = *models.getLast();
    m.hwPanelName = "HW_FRONT";
    m.maxHWChannels = 3;
    m.maxSysChannels = 5;
    m.maxCPUChannels = 2;
    m.numIn = 6;
    m.numOut = 7;
    m.numNetIn = 9;
    m.numNetOut = 10;
    m.numLogIn = 11;
    m.numLogOut = 12;
    m.maxMIPS = 1201;
    // Seven distinct capacities, one for each memory kind, so a value read from the wrong index
    // shows.
    const juce::uint32 memory[XKalimbreDeviceDefinition::C_numMemoryKinds] = { 4001, 4002, 4003, 4004, 4005, 4006, 4007 };
    std::copy (std::begin (memory), std::end (memory), m.deviceMemory);
    m.maxAudioIO = 301;
    m.maxNetworkAudioIO = 302;
    m.samplingRates = { 0 };
    // Checks that the model carries DSP device type 0 before the figures are compared.
    ASSERT_EQ (m.dspDeviceType, 0);

    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* schematic = device->XgetSchematic();
    ASSERT_NE (schematic, nullptr);
    auto* hardware = schematic->XgetHardwareModule();
    ASSERT_NE (hardware, nullptr);
    ASSERT_NE (schematic->XgetSystemModule(), nullptr);
    ASSERT_NE (schematic->XgetCPUModule(), nullptr);

    // What the model gives the schematic: the panel name; MAX_HW_CHNL, MAX_SYS_CHNL (both
    // system cores) and MAX_CPU_CHNL as the fixed modules' channel counts, their points
    // rebuilt for them; the hardware's physical buffers from 0; the DSP type in the schematic,
    // its fixed modules and its modules; NUM_IN/NUM_OUT as system audio (4), NUM_NET_IN/
    // NUM_NET_OUT as Dante (2), NUM_LOG_IN/NUM_LOG_OUT as system logic (5); the resources.
    auto expectTheModelsFigures = [&]
    {
        EXPECT_EQ (schematic->hardwarePanelName, "HW_FRONT");
        struct Fixed { const char* what; XDSPCompilableComponent* module; int channels; };
        const Fixed fixed[] = { { "hardware", schematic->XgetHardwareModule(), 3 }, { "system", schematic->XgetSystemModule(), 5 },
                                { "system core 2", schematic->XgetSystemCore2Module(), 5 }, { "CPU", schematic->XgetCPUModule(), 2 } };
        for (const auto& f : fixed)
        {
            SCOPED_TRACE (f.what);
            if (f.module == nullptr)
                continue;   // this model's design has one core
            EXPECT_EQ (f.module->numInputGroups, f.channels);
            EXPECT_EQ (f.module->XgetDSPType(), VELMAR_DSP_TYPE_KALIMBRE);
            // The points follow the channel count, as a fresh rebuild for it makes them.
            const auto points = f.module->inputPoints.size() + f.module->outputPoints.size();
            f.module->XreConstructIOPointsFromDefinition();
            EXPECT_EQ (f.module->inputPoints.size() + f.module->outputPoints.size(), points);
        }
        EXPECT_EQ (hardware->XgetFirstPhysicalIOBuffer(), 0);
        EXPECT_EQ (schematic->XgetDSPType(), VELMAR_DSP_TYPE_KALIMBRE);
        EXPECT_TRUE (schematic->XisDSPTypeSet());
        for (auto* child : schematic->children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            {
                EXPECT_EQ (module->XgetDSPType(), VELMAR_DSP_TYPE_KALIMBRE) << module->name;
            }
        EXPECT_EQ (schematic->XgetAvailablePhysicalInputs (4), 6);
        EXPECT_EQ (schematic->XgetAvailablePhysicalOutputs (4), 7);
        EXPECT_EQ (schematic->XgetAvailablePhysicalInputs (2), 9);
        EXPECT_EQ (schematic->XgetAvailablePhysicalOutputs (2), 10);
        EXPECT_EQ (schematic->XgetAvailablePhysicalInputs (5), 11);
        EXPECT_EQ (schematic->XgetAvailablePhysicalOutputs (5), 12);
        EXPECT_EQ (schematic->XgetResources().XgetMIPSCapacity(), 1201u);
        for (int k = 0; k < XKalimbreDeviceDefinition::C_numMemoryKinds; ++k)
            EXPECT_EQ (schematic->XgetResources().XgetMemoryCapacities()[k], memory[k]) << k;
        EXPECT_EQ (schematic->XgetResources().XgetDeviceIOBuffers(), 301u);
        EXPECT_EQ (schematic->XgetResources().XgetDeviceNetworkIOBuffers(), 302u);
        EXPECT_EQ (schematic->XgetSupportedSamplingRates(), juce::Array<VelmarDSPSamplingRate> ({ 0 }));
    };
    {
        SCOPED_TRACE ("default child");
        expectTheModelsFigures();
    }

    // A load brings the schematic the console holds up to date again.
    schematic->hardwarePanelName = "OTHER";
    // Every figure the model supplies is spoiled: channel counts set to 1 with the points rebuilt,
    // the Orvane type set, physical IO of 1 and 1, resources of 1, and the first physical buffer
    // set to 24.
    for (auto* module : { schematic->XgetHardwareModule(), schematic->XgetSystemModule(), schematic->XgetCPUModule() })
    {
        module->numInputGroups = 1;
        module->XreConstructIOPointsFromDefinition();
        module->XsetDSPType (VELMAR_DSP_TYPE_ORVANE);
    }
    schematic->XsetDSPType (VELMAR_DSP_TYPE_ORVANE);
    for (int type : { 2, 4, 5 })
        schematic->XsetAvailablePhysicalIO ((VelmarIOType) type, 1, 1);
    schematic->XsetDeviceResource (1, nullptr, 1, 1, juce::Array<VelmarDSPSamplingRate> ({ (VelmarDSPSamplingRate) 1 }));
    hardware->XsetFirstPhysicalIOBuffer (24);
    // The mic-pre count is not one of the model's figures, so it is expected to survive the load
    // as 4.
    hardware->XsetHardwareMicPreChannelCount (4);
    // The element carries only a name, so any figure restored by the load must come from the model
    // and not from the XML.
    auto element = juce::XmlDocument::parse ("<KALCONSOLE_DEVICE NAME=\"Desk\"/>");
    ASSERT_TRUE (device->XloadXML (element.get()));
    // The load keeps the same schematic object rather than replacing it.
    ASSERT_EQ (device->XgetSchematic(), schematic);
    {
        SCOPED_TRACE ("after a load");
        expectTheModelsFigures();
    }
    EXPECT_EQ (hardware->XgetHardwareMicPreChannelCount(), 4);

    // A new schematic has not had its type set.
    std::unique_ptr<XBaseObject> fresh (XBaseObject::XcreateObject (130005, nullptr, nullptr));
    // A schematic made directly by the factory, outside any console, reports its type as not set.
    ASSERT_NE (dynamic_cast<XSchematicContainer*> (fresh.get()), nullptr);
    EXPECT_FALSE (dynamic_cast<XSchematicContainer*> (fresh.get())->XisDSPTypeSet());
}

TEST_F (XKalConsoleDeviceTest, ImportTakesOnlyADesignOfTypeZero)
{
    // The console's own exported design, which holds DSP_TYPE="0", is the basis for both the
    // refused file and the accepted one.
    auto device = console (1, "KalimbreDSP8Schematic_xml");
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* original = device->XgetSchematic();
    const auto file = XTestEnvironment::home().getChildFile ("design.xml");
    file.deleteFile();
    ASSERT_TRUE (device->XexportSchematic (file));

    // A design of DSP type 1 is refused; the console keeps its schematic.
    const auto other = XTestEnvironment::home().getChildFile ("other.xml");
    other.replaceWithText (file.loadFileAsString().replace ("DSP_TYPE=\"0\"", "DSP_TYPE=\"1\""));
    // Proves that the replacement happened, so that the refusal is caused by the type and not by
    // an identical file.
    ASSERT_NE (other.loadFileAsString(), file.loadFileAsString());
    // The message is preset so that each failing import is seen to overwrite it.
    juce::String message ("old");
    EXPECT_FALSE (device->XimportSchematic (other, message));
    EXPECT_EQ (message, "The device design is NOT suitable for this type of device! Please select a matching design for this device.");
    EXPECT_EQ (device->XgetSchematic(), original);
    EXPECT_EQ (device->children.size(), 1);

    message = "old";
    // A missing file fails with a different message from a design of the wrong type.
    EXPECT_FALSE (device->XimportSchematic (XTestEnvironment::home().getChildFile ("missing.xml"), message));
    EXPECT_EQ (message, "Error Loading in design for device! Please retry.");

    // Its own design comes back in place of every child.
    ASSERT_TRUE (device->XimportSchematic (file, message)) << message;
    // The accepted import leaves one child, which is a new schematic object that still takes the
    // panel name "HW_T" from the model.
    EXPECT_EQ (device->children.size(), 1);
    ASSERT_NE (device->XgetSchematic(), nullptr);
    EXPECT_NE (device->XgetSchematic(), original);
    EXPECT_EQ (device->XgetSchematic()->hardwarePanelName, "HW_T");

    // Export asks the first child only.
    auto page = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (130007, device.get(), nullptr));
    auto* schematic = device->XgetSchematic();
    ASSERT_TRUE (device->XaddChild (page.release()));
    // Moving the schematic to index 1 leaves the page first, so export finds no schematic where it
    // looks.
    device->children.move (device->children.indexOf (schematic), 1);
    EXPECT_FALSE (device->XexportSchematic (XTestEnvironment::home().getChildFile ("again.xml")));
}

TEST_F (XKalConsoleDeviceTest, ElementUnderItsOwnNameAndAPanelDevicesName)
{
    // Compile type 2 makes a single page, object 130013.
    auto device = console (2);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // The angle brackets check that the name survives being written to XML and read back
    // unchanged.
    device->name = "Desk <1>";
    // The stream is closed at the end of its inner scope, before the file is read back.
    auto written = [&] (std::function<bool (juce::FileOutputStream*)> write)
    {
        const auto file = XTestEnvironment::home().getChildFile ("console.xml");
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            EXPECT_TRUE (write (&out));
        }
        return file.loadFileAsString();
    };
    // The flags (false, true, true) are the ones the console uses for its own element.
    const auto own = written ([&] (juce::FileOutputStream* s) { return device->XupdateXML (s, false, true, true); });
    EXPECT_TRUE (own.startsWith ("\n<KALCONSOLE_DEVICE ")) << own;
    EXPECT_TRUE (own.endsWith ("\n</KALCONSOLE_DEVICE>"));

    // Under another name with (false, first, true): the same content.
    const auto asTouch = written ([&] (juce::FileOutputStream* s)
                                  { return device->XupdateXMLWithNodeName (s, "KALPANEL_TOUCH_DEVICE", true, false, false); });
    // Writing under another name with different flags gives identical content apart from the tag
    // name.
    EXPECT_EQ (asTouch, own.replace ("KALCONSOLE_DEVICE", "KALPANEL_TOUCH_DEVICE"));
    // Writing to a null stream returns false.
    EXPECT_FALSE (device->XupdateXMLWithNodeName (nullptr, "KALPANEL_TOUCH_DEVICE", true, false, false));

    // Read back: the name, the page; an ID of 0 maps nothing.
    auto xml = juce::parseXML (own);
    ASSERT_NE (xml, nullptr);
    // A second console of the same compile type without a default child; the page it ends up with
    // comes from the XML alone.
    auto loaded = console (2);
    ASSERT_TRUE (loaded->XloadXML (xml.get()));
    EXPECT_EQ (loaded->name, "Desk <1>");
    ASSERT_EQ (loaded->children.size(), 1);
    EXPECT_EQ (loaded->children.getFirst()->objectID, 130013);
    // Mapping ID 0 leaves the console unmapped, with no physical device.
    EXPECT_EQ (loaded->mappedDeviceID, 0);
    EXPECT_EQ (loaded->mappedPhysicalDevice, nullptr);
}

TEST_F (XKalConsoleDeviceTest, IdentityAndSaveChecks)
{
    // Without a definition, the console falls back to the vendor "Velmar" and the default image,
    // is no DSP device and makes no child.
    auto bare = std::make_unique<XKalConsoleDevice>();
    bare->XobjectInitialize();
    EXPECT_EQ (bare->XgetDeviceVendor(), "Velmar");
    EXPECT_EQ (bare->XgetDeviceImageName(), "device_default_png");
    EXPECT_FALSE (bare->XisDSPDevice());
    EXPECT_EQ (bare->XcreateDefaultChild(), nullptr);

    auto pc = console (4);
    EXPECT_EQ (pc->XgetDeviceVendor(), "Kalimbre Works");
    EXPECT_EQ (pc->XgetDeviceImageName(), "console_png");

    struct Case
    {
        const char* what;
        XKalConsoleDevice* device;
        bool result;
        VelmarResultStatus status;
        const char* message;
    };
    auto none = console (0);
    auto dsp = console (1);
    // The status starts each row as a warning, so a row that expects a warning proves the check
    // left it untouched. Only the console without a model fails, with error code VAL0001.
    const Case cases[] = {
        { "no model", bare.get(), false, VELMAR_RESULT_ERROR, "Internal Error! Code=VAL0001\n" },
        { "PC panel, whatever its pages", pc.get(), true, VELMAR_RESULT_OK, "" },
        { "kind 0: status untouched", none.get(), true, VELMAR_RESULT_WARNING, "" },
        { "DSP console without a schematic: status untouched", dsp.get(), true, VELMAR_RESULT_WARNING, "" },
    };
    for (const auto& c : cases)
    {
        VelmarResultStatus status = VELMAR_RESULT_WARNING;
        juce::String message;
        EXPECT_EQ (c.device->XvalidateDeviceForSave (status, message), c.result) << c.what;
        EXPECT_EQ (status, c.status) << c.what;
        EXPECT_EQ (message, c.message) << c.what;
    }

    // Not mapped: nothing compiled, status 1, no message; outputs the compile does not own stay.
    for (auto* device : { bare.get(), pc.get(), dsp.get() })
    {
        XDeviceIDMap a, b;
        XGenericParameterMap generic;
        XDSPTypeMap types;
        // mapped and online are preset to true, and unitName and modified to values the compile
        // would visibly change; afterwards only mapped and the status differ.
        bool mapped = true, online = true;
        juce::String unitName ("kept"), message;
        auto modified = VELMAR_NETLIST_OTHER_RATE;
        auto status = VELMAR_RESULT_OK;
        EXPECT_TRUE (device->XcompileDevice (a, b, generic, types, mapped, unitName, online, modified, message, status));
        EXPECT_FALSE (mapped);
        EXPECT_EQ (status, VELMAR_RESULT_WARNING);
        EXPECT_TRUE (online);
        EXPECT_EQ (modified, VELMAR_NETLIST_OTHER_RATE);
        EXPECT_EQ (unitName, "kept");
        EXPECT_TRUE (message.isEmpty());
        EXPECT_EQ (device->netlistImage, nullptr);
        EXPECT_EQ (device->panelImage, nullptr);
    }
}

TEST_F (XKalConsoleDeviceTest, ASiteManagerConsoleBuildsItsSiteButSendsNothing)
{
    // Declared first: the console lets go of it when the project goes.
    XKalimbreSMPhysicalDevice unit (nullptr);
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    auto owned = console (XKalConsoleDevice::XCONSOLE_SITE_MANAGER);
    auto* device = owned.get();
    // The parent is set before the console is added, and the default children are made only after
    // it is in the project.
    device->parent = project.get();
    ASSERT_TRUE (project->XaddChild (owned.release()));
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // ID 77 and the stack unit make the console count as mapped, so the compile builds its site.
    device->mappedDeviceID = 77;
    device->mappedPhysicalDevice = &unit;

    // Every call gets fresh maps and flags; the message and status are passed in so that calls in
    // sequence can be compared.
    auto compile = [&] (juce::String& message, VelmarResultStatus& status)
    {
        XDeviceIDMap a, b;
        XGenericParameterMap generic;
        XDSPTypeMap types;
        bool mapped = false, online = false;
        juce::String unitName;
        auto modified = VELMAR_NETLIST_NOT_COMPARED;
        return device->XcompileDevice (a, b, generic, types, mapped, unitName, online, modified, message, status);
    };
    // The data folder is pointed at the test's home directory, and the two configuration files are
    // deleted, so their presence afterwards shows that this compile wrote them.
    XSystemSetting::C_Singleton.dataFolder = XTestEnvironment::home().getFullPathName();
    const auto data = dataFolder();
    for (auto name : { "scheduler.conf", "translator.conf" })
        data.getChildFile (name).deleteFile();

    // Each generator gets its own container's entries.
    juce::String message;
    auto status = VELMAR_RESULT_OK;
    // On failure, the end of the log is printed alongside the message.
    ASSERT_TRUE (compile (message, status)) << message << readLog().getLastCharacters (1500);
    EXPECT_TRUE (message.isEmpty()) << message;
    EXPECT_NE (device->webFileList, nullptr);
    EXPECT_NE (device->panelImageList, nullptr);
    EXPECT_TRUE (data.getChildFile ("scheduler.conf").existsAsFile());
    EXPECT_TRUE (data.getChildFile ("translator.conf").existsAsFile());

    // The home page has a button for the web server's page: its name HTML-escaped, its file's
    // stem percent-encoded. The web server's default page keeps the default name, "Name";
    // renamed, the page is named anew on the next compile.
    auto* server = dynamic_cast<XProjectWebServerContainer*> (device->children.getFirst());
    ASSERT_NE (server, nullptr);
    ASSERT_EQ (server->children.size(), 1);
    auto* webPage = dynamic_cast<XControlPanelWebContainer*> (server->children.getFirst());
    ASSERT_NE (webPage, nullptr);
    // The second row renames the page, recompiles and then checks the escaping of the new name. In
    // the value attribute, & becomes &amp; and each quote becomes &quot;. In the file name, each
    // space becomes an underscore, & becomes %26 and a quote becomes %22, which gives
    // Page_1_%26_%22B%22.html.
    const struct
    {
        const char* rename;     // null: the name as made
        const char* button;
    } pages[] = {
        { nullptr, "value=\"Name\" onClick=\"window.location='cgi/XLogin.php?PAGE=Name.html'\"" },
        { "Page 1 & \"B\"", "value=\"Page 1 &amp; &quot;B&quot;\" onClick=\"window.location='cgi/XLogin.php?PAGE=Page_1_%26_%22B%22.html'\"" },
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE (page.button);
        if (page.rename != nullptr)
        {
            webPage->name = page.rename;
            ASSERT_TRUE (compile (message, status)) << message;
        }
        // The home page is read again after each row, so the renamed row sees the page written by
        // its own recompile.
        const auto home = data.getChildFile ("web/index.html").loadFileAsString();
        EXPECT_TRUE (home.contains (page.button)) << home;
    }

    // The console uploads no site: false, no line, both lists dropped; then nothing to drop.
    juce::Array<XPhysicalDevice*> pushed;
    // The first push returns false but drops both lists, so the second push finds no compiled data
    // and reports the console's name.
    EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
    EXPECT_TRUE (message.isEmpty()) << message;
    EXPECT_EQ (device->webFileList, nullptr);
    EXPECT_EQ (device->panelImageList, nullptr);
    EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
    EXPECT_EQ (message, "Cannot obtain compiled data for Device:Desk\n");
    EXPECT_TRUE (pushed.isEmpty());

    // Without its schedule container the compile fails as a whole.
    device->XremoveChild (device->children.getLast());
    message.clear();
    EXPECT_FALSE (compile (message, status));
    EXPECT_EQ (message, "Internal Error! Code=COM0001\n");
    EXPECT_EQ (status, VELMAR_RESULT_ERROR);
    EXPECT_EQ (device->webFileList, nullptr);
    EXPECT_EQ (device->panelImageList, nullptr);

    // The mapping is cleared before the project and then the unit are destroyed, which happens in
    // reverse order of declaration.
    device->mappedPhysicalDevice = nullptr;
    device->mappedDeviceID = 0;
}

} // namespace xkalconsoledevicetest
