/*
 * Tests for the older-family DSP device. They cover its written element and reading it back,
 * mapping to a physical unit on load, the schematic built from its model, editor creation, preset
 * recall through a unit proxy, design-file export and import (including randomly damaged files),
 * point labels pushed into schematic IO modules, and when the master IO card is written. The
 * fixture loads the definition libraries in control mode before each test. It tears down in
 * roughly the reverse order, clearing the editor creator and the physical device manager on the
 * way. Devices come from makeDevice, and written() turns a device into the text of its element
 * through a scratch file.
 */
#include "devices/DevicePushTestSupport.h"
#include "devices/XKalimbreDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "model/ConnectivityTestSupport.h"
#include "model/XDeviceIOCard.h"
#include "model/XObjectFactory.h"
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "modules/dsp/XDSPModuleComponent.h"

namespace xkalimbredspdevicetest
{

// The older family's DSP processor as a design object: its element, mapping on load, the
// schematic it keeps in step with its model, editors and preset recall.

using namespace livetest;
using namespace pushtest;

namespace
{
    // Each device made by makeDevice uses this model ID, as do the elements read back through
    // deviceFrom; the hand-written element in the mapping test carries the same number as DEF_ID.
    constexpr VelmarObjectID C_olderDSPModel = 700000;   // KALIMBRE_DSP_8, DSP type 0

    class XKalimbreDSPDeviceTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            // The libraries are loaded after the base setup and before any test body creates a
            // device from C_olderDSPModel.
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        }

        void TearDown() override
        {
            // Clears the creator registered in SchematicEditorOnly. A null creator is set after
            // every test, whether or not one was registered, so a later test starts without it.
            XObjectFactory::XregisterCreator ("XSchematicEditor", nullptr);
            // Physical units registered by makeUnitProxy, such as unit 4242 that the mapping test
            // finds in the manager, go away with the manager instance.
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
            // The libraries are cleaned up last, after the base teardown, mirroring SetUp, where
            // they are loaded after it.
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        static std::unique_ptr<XKalimbreDSPDevice> makeDevice()
        {
            // XcreateObject returns a base pointer. If the object made for the model ID is not an
            // XKalimbreDSPDevice, the cast yields null, the expectation records a failure, and
            // null is returned to the caller.
            std::unique_ptr<XKalimbreDSPDevice> device (
                dynamic_cast<XKalimbreDSPDevice*> (XBaseObject::XcreateObject (C_olderDSPModel, nullptr, nullptr)));
            EXPECT_NE (device, nullptr);
            return device;
        }

        // The device's element as written.
        static juce::String written (XKalimbreDSPDevice& device)
        {
            const auto file = XTestEnvironment::home().getChildFile ("device.xml");
            // Deleting first means a failed write cannot hand back text left by an earlier call.
            file.deleteFile();
            {
                // The stream lives only in this block, so it is flushed and closed before
                // loadFileAsString reads the file back.
                juce::FileOutputStream out (file);
                EXPECT_TRUE (device.XupdateXML (&out, true, true, true));
            }
            return file.loadFileAsString();
        }

        // A default model shared by the makeUnitProxy calls in the mapping and recall tests.
        XOrvaneDeviceDefinition unitModel;
    };

    // The schematic's IO module of a system IO type that carries the device's inputs (the
    // module's outputs) or outputs (its inputs).
    XDSPIOModuleComponent* ioModule (XSchematicContainer& schematic, VelmarIOType type, bool deviceInput)
    {
        // Returns the first matching module in child order. Modules without a DSP module
        // definition are skipped, and the result is null when no module matches.
        for (auto* child : schematic.children)
            if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (child))
                if (auto* definition = module->XgetDSPModuleDefinition();
                    definition != nullptr && module->systemIOType == type && definition->isSignalSource == deviceInput)
                    return module;
        return nullptr;
    }
}

TEST_F (XKalimbreDSPDeviceTest, SavedElementReadsBackWithItsSchematic)
{
    auto device = makeDevice();
    // The default child is the schematic, so the written element has one to carry.
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // The angle brackets in the name must be escaped; the xmllint check below confirms the output
    // is well-formed.
    device->name = "Rack <A>";
    const auto text = written (*device);
    // The element starts with a newline and ends right at its closing tag, with no trailing
    // newline.
    EXPECT_TRUE (text.startsWith ("\n<KALIMBRE_DEVICE "));
    EXPECT_TRUE (text.endsWith ("\n</KALIMBRE_DEVICE>"));
    // indexOf equals lastIndexOf only when there is one opening SCHEMATIC tag or none (both -1).
    // Together with the schematic check after loading, this means exactly one.
    EXPECT_EQ (text.indexOf ("<SCHEMATIC "), text.lastIndexOf ("<SCHEMATIC "));
    EXPECT_TRUE (xmllintAccepts (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())));

    auto loaded = deviceFrom<XKalimbreDSPDevice> (C_olderDSPModel, text);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->name, "Rack <A>");
    ASSERT_NE (loaded->XgetSchematic(), nullptr);
    // The loaded device has exactly one child: the schematic read from the element.
    EXPECT_EQ (loaded->children.size(), 1);
    EXPECT_EQ (loaded->XgetSchematic()->children.size(), device->XgetSchematic()->children.size());
    // From the first reading on, a read and a write give the same element.
    const auto again = written (*loaded);
    auto reloaded = deviceFrom<XKalimbreDSPDevice> (C_olderDSPModel, again);
    ASSERT_NE (reloaded, nullptr);
    EXPECT_EQ (written (*reloaded), again);
}

TEST_F (XKalimbreDSPDeviceTest, MapsOnLoadOnlyWithTheFlagAndAPositiveID)
{
    // Makes a proxy for physical unit 4242 on model 300002. The next line checks that the manager
    // now holds an older-family physical device under that ID.
    auto proxy = makeUnitProxy<XKalimbreDSPDeviceProxy, XKalimbreDeviceID> (4242, "Unit", 300002, unitModel);
    ASSERT_NE (dynamic_cast<XKalimbreDSPPhysicalDevice*> (XPhysicalDeviceManager::XgetInstance()->XgetDevice (4242)), nullptr);
    struct Case
    {
        bool flag;
        const char* id;
        bool mapped;
    };
    // Mapping happens only for flag true with ID 4242. "0" and "-4242" are not positive, and
    // "4243" is positive but no unit is registered under it.
    const Case cases[] = { { true, "4242", true }, { false, "4242", false }, { true, "0", false },
                           { true, "-4242", false }, { true, "4243", false } };
    for (const auto& c : cases)
    {
        // The trace reads, for example, "1 4242", with the flag printed as 0 or 1.
        SCOPED_TRACE (juce::String ((int) c.flag) + " " + c.id);
        auto device = makeDevice();
        // The flag is set before loading because XloadXML is what decides whether to map.
        device->mapOnLoad = c.flag;
        auto xml = juce::parseXML ("<KALIMBRE_DEVICE DEF_ID=\"700000\" NAME=\"D\" MAPPED_DEVICE_ID=\"" + juce::String (c.id) + "\"/>");
        ASSERT_TRUE (device->XloadXML (xml.get()));
        EXPECT_EQ (device->XgetMappedPhysicalDevice() != nullptr, c.mapped);
    }
}

TEST_F (XKalimbreDSPDeviceTest, TheSchematicFollowsTheModel)
{
    struct Case
    {
        int dspType;
        bool availableIO;   // the model's point counts given to the schematic
    };
    // DSP type 0 passes the model's point counts to the schematic; type 1 leaves every available
    // count at zero.
    for (const auto& c : { Case { 0, true }, Case { 1, false } })
    {
        SCOPED_TRACE (c.dspType);
        XOrvaneDeviceDefinition model;
        // The template resource the schematic is built from. Without it, the bare case below gets
        // no child.
        model.childResource = "KalimbreDSP8Schematic_xml";
        model.hwPanelName = "Panel X";
        model.dspDeviceType = c.dspType;
        model.numIn = 6;
        model.numOut = 5;
        model.numNetIn = 4;
        model.numNetOut = 3;
        model.numLogIn = 2;
        model.numLogOut = 1;
        // The three channel maxima become the input group counts of the hardware (7), system (9)
        // and CPU (11) modules checked below.
        model.maxHWChannels = 7;
        model.maxSysChannels = 9;
        model.maxCPUChannels = 11;
        XKalimbreDSPDevice device;
        device.definition = &model;
        auto* schematic = dynamic_cast<XSchematicContainer*> (device.XcreateDefaultChild());
        ASSERT_NE (schematic, nullptr);
        EXPECT_EQ (schematic->hardwarePanelName, "Panel X");
        EXPECT_EQ ((int) schematic->XgetDSPType(), c.dspType);
        EXPECT_TRUE (schematic->XisDSPTypeSet());
        EXPECT_EQ (schematic->XgetNumDSPCores(), 1u);   // no processor named
        EXPECT_EQ (schematic->XgetHardwareModule()->numInputGroups, 7);
        EXPECT_EQ (schematic->XgetSystemModule()->numInputGroups, 9);
        EXPECT_EQ (schematic->XgetCPUModule()->numInputGroups, 11);
        for (auto* child : schematic->children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
            {
                EXPECT_EQ ((int) module->XgetDSPType(), c.dspType);
            }
        // Pairs of IO type and expected available inputs: type 4 takes numIn 6, type 2 takes
        // numNetIn 4 and type 5 takes numLogIn 2. Each is 0 when availableIO is false.
        const std::pair<int, int> expected[] = { { 4, c.availableIO ? 6 : 0 }, { 2, c.availableIO ? 4 : 0 }, { 5, c.availableIO ? 2 : 0 } };
        for (const auto& e : expected)
            EXPECT_EQ (schematic->XgetAvailablePhysicalInputs (e.first), e.second) << e.first;
        // Type 4 outputs take numOut 5, so a type 0 schematic reports 5.
        EXPECT_EQ (schematic->XgetAvailablePhysicalOutputs (4), c.availableIO ? 5 : 0);
        device.definition = nullptr;
    }

    // No template named: no child, logged.
    XOrvaneDeviceDefinition bare;
    XKalimbreDSPDevice device;
    device.definition = &bare;
    EXPECT_EQ (device.XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (device.children.isEmpty());
    // The failure is logged exactly once.
    EXPECT_EQ (countInLog ("XKalimbreDSPDevice::XcreateDefaultChild: Error creating child schematic"), 1);
    device.definition = nullptr;
}

TEST_F (XKalimbreDSPDeviceTest, SchematicEditorOnly)
{
    // The creator returns a plain named component, so editor creation works without any real
    // editor class.
    XObjectFactory::XregisterCreator ("XSchematicEditor", [] (const void*) -> XBaseObject* { return new XNamedComponent(); });
    auto device = makeDevice();
    // The kind starts at 5, so the test can see it set to 0 even when creation fails.
    VelmarEditingPanelType kind = 5;
    juce::Array<XBaseObject*> editors;
    EXPECT_FALSE (device->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, 0);
    EXPECT_EQ (countInLog ("XKalimbreDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device"), 1);

    auto* schematic = device->XcreateDefaultChild();
    ASSERT_NE (schematic, nullptr);
    // Once the schematic exists, exactly one editor is made, with object ID 220001.
    EXPECT_TRUE (device->XcreateObjectEditor (nullptr, kind, editors));
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ ((int) editors[0]->objectID, 220001);
    // The caller owns the editors placed in the array.
    delete editors[0];
    std::unique_ptr<XBaseObject> editor (device->XcreateObjectEditorForChild (nullptr, schematic));
    EXPECT_NE (editor, nullptr);

    XSchematicContainer stranger;
    // A schematic that is not among the device's children gets no editor and one log line.
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (countInLog ("XKalimbreDSPDevice->XcreateObjectEditorForChild: Child not found!"), 1);
}

TEST_F (XKalimbreDSPDeviceTest, PresetRecallGoesOnlyToAnOlderFamilyUnit)
{
    // Records each remote command as "mode command argument" and returns the settable answer
    // instead of sending anything.
    struct RecallProxy : XKalimbreDSPDeviceProxy
    {
        using XKalimbreDSPDeviceProxy::XKalimbreDSPDeviceProxy;
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1) override
        {
            calls.add (juce::String ((int) mode) + " " + juce::String ((int) command) + " " + a1.toString());
            return answer;
        }
        using XKalimbreDSPDeviceProxy::XprocessRemoteCommand;
        juce::StringArray calls;
        bool answer = true;
    };
    auto older = makeUnitProxy<RecallProxy, XKalimbreDeviceID> (101, "Older", 300002, unitModel);
    // Unit 102 belongs to the newer family; recall must not reach it, and only the older unit 101
    // records calls.
    auto newer = makeUnitProxy<XOrvaneDSPDeviceProxy, XOrvaneDeviceID> (102, "Newer", 300007, unitModel);
    auto* recorder = dynamic_cast<RecallProxy*> (older.get());

    auto device = makeDevice();
    // Unmapped, the recall reports success without sending anything.
    EXPECT_TRUE (device->XactivateDevicePreset (true, 4));   // not mapped

    ASSERT_TRUE (device->XmapPhysicalDevice (102));
    EXPECT_TRUE (device->XactivateDevicePreset (true, 4));   // a newer-family unit: nothing sent

    ASSERT_TRUE (device->XmapPhysicalDevice (101));
    recorder->answer = false;
    // The proxy's false answer becomes the recall's result, but the call is still recorded as "0
    // 21 7".
    EXPECT_FALSE (device->XactivateDevicePreset (true, 7));
    recorder->answer = true;
    EXPECT_TRUE (device->XactivateDevicePreset (true, 8));
    // Exactly two commands reach the older unit: mode 0, command 21, with preset numbers 7 and 8.
    // The newer-unit recall added nothing.
    EXPECT_EQ (recorder->calls, juce::StringArray ({ "0 21 7", "0 21 8" }));

    // Offline the design applies it; nothing goes out.
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // With the first argument false, the call count stays at two.
    EXPECT_TRUE (device->XactivateDevicePreset (false, 9));
    EXPECT_EQ (recorder->calls.size(), 2);
}

TEST_F (XKalimbreDSPDeviceTest, DesignFileExportAndImport)
{
    auto source = makeDevice();
    const auto file = XTestEnvironment::home().getChildFile ("design.xml");
    file.deleteFile();
    // Export fails while the device has no schematic.
    EXPECT_FALSE (source->XexportSchematic (file));   // no schematic yet
    ASSERT_NE (source->XcreateDefaultChild(), nullptr);
    // Renaming component 11 leaves a marker to look for after import. The ampersand must survive
    // escaping.
    dynamic_cast<XNamedComponent*> (source->XgetSchematic()->XgetChildComponent (11))->name = "Inputs & more";
    ASSERT_TRUE (source->XexportSchematic (file));
    const auto bytes = bytesOf (file);
    EXPECT_TRUE (xmllintAccepts (bytes));
    EXPECT_EQ (xmlTypeOf (bytes), 1);
    const auto text = file.loadFileAsString();

    auto target = makeDevice();
    ASSERT_NE (target->XcreateDefaultChild(), nullptr);
    auto* before = target->XgetSchematic();
    struct Case
    {
        const char* what;
        juce::String content;   // empty: the file is missing
        const char* message;
    };
    // Each refusal must report exactly this message. The type mismatch is made by changing the
    // first DSP_TYPE="0" in the exported text to "1".
    const Case refusals[] = {
        { "another DSP type", text.replaceFirstOccurrenceOf ("DSP_TYPE=\"0\"", "DSP_TYPE=\"1\""),
          "The device design is NOT suitable for this type of device! Please select a matching design for this device." },
        { "not a design", "<VELMAR><NOTHING/></VELMAR>", "Error Loading in design for device! Please retry." },
        { "not XML", "\x01\x02<<", "Error Loading in design for device! Please retry." },
        { "missing", {}, "Error Loading in design for device! Please retry." },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        const auto input = XTestEnvironment::home().getChildFile ("input.xml");
        input.deleteFile();
        // Empty content leaves the input file absent, which gives the missing-file case.
        if (c.content.isNotEmpty())
            input.replaceWithText (c.content);
        juce::String message ("old text");
        EXPECT_FALSE (target->XimportSchematic (input, message));
        EXPECT_EQ (message, c.message);   // replaced, not appended
        // A refused import keeps the same schematic object and the single child.
        EXPECT_EQ (target->XgetSchematic(), before);
        EXPECT_EQ (target->children.size(), 1);
    }

    // The design of the same type replaces the schematic.
    juce::String message;
    ASSERT_TRUE (target->XimportSchematic (file, message)) << message;
    EXPECT_EQ (target->children.size(), 1);
    ASSERT_NE (target->XgetSchematic(), nullptr);
    // The marker name in the new schematic shows that the exported design, not the template, was
    // loaded.
    EXPECT_EQ (target->XgetSchematic()->XgetChildComponentName (11), "Inputs & more");
    EXPECT_EQ (target->XgetSchematic()->children.size(), source->XgetSchematic()->children.size());

    // A device without a model of the newer kind cannot make the new schematic.
    XKalimbreDSPDevice bare;
    message = "old";
    // With no model at all, the import fails with its own message, which differs from the refusals
    // above.
    EXPECT_FALSE (bare.XimportSchematic (file, message));
    EXPECT_EQ (message, "Error loading design from file! Please retry!");
}

TEST_F (XKalimbreDSPDeviceTest, ImportOfMutatedDesignFilesKeepsTheDeviceWhole)
{
    auto source = makeDevice();
    ASSERT_NE (source->XcreateDefaultChild(), nullptr);
    const auto file = XTestEnvironment::home().getChildFile ("design.xml");
    file.deleteFile();
    ASSERT_TRUE (source->XexportSchematic (file));
    const auto original = bytesOf (file);

    auto target = makeDevice();
    ASSERT_NE (target->XcreateDefaultChild(), nullptr);
    const juce::StringArray reasons { "Error Loading in design for device! Please retry.",
                                      "The device design is NOT suitable for this type of device! Please select a matching design for this device." };
    // A fixed seed makes the 150 damaged files the same on every run.
    juce::Random random (0x4B44);
    int imported = 0;
    for (int round = 0; round < 150; ++round)
    {
        SCOPED_TRACE (round);
        juce::MemoryBlock bytes (original);
        auto* data = static_cast<char*> (bytes.getData());
        // One to four edits per round. Edits stop early once the buffer is down to two bytes,
        // which a truncation at position 0 or 1 can cause.
        const int edits = 1 + random.nextInt (4);
        for (int e = 0; e < edits && bytes.getSize() > 2; ++e)
        {
            const int size = (int) bytes.getSize();
            const int at = random.nextInt (size);
            switch (random.nextInt (4))
            {
                case 0: data[at] = (char) random.nextInt (256); break;
                // jmin keeps the removal inside the buffer: at 3 bytes before the end, at most 3
                // bytes go, whatever the random length.
                case 1: bytes.removeSection ((size_t) at, (size_t) juce::jmin (size - at, 1 + random.nextInt (64))); break;
                // Truncates at the chosen position, which may be 0.
                case 2: bytes.setSize ((size_t) at); break;
                default:
                {
                    const char* pieces[] = { "<", ">", "\"", "&", "DSP_TYPE=\"1\"", "COMP_ID=\"0\"", "</SCHEMATIC>", "\xff\xfe" };
                    const char* piece = pieces[random.nextInt (8)];
                    bytes.insert (piece, std::strlen (piece), (size_t) at);
                    break;
                }
            }
            // Inserting or resizing may move the buffer, so the pointer is fetched again before
            // the next edit.
            data = static_cast<char*> (bytes.getData());
        }
        file.replaceWithData (bytes.getData(), bytes.getSize());
        auto* before = target->XgetSchematic();
        juce::String message;
        // Each round ends one of two ways: the import succeeds with a schematic present, or it is
        // refused with one of the two known messages and the old schematic kept.
        if (target->XimportSchematic (file, message))
        {
            ++imported;
            EXPECT_NE (target->XgetSchematic(), nullptr);
        }
        else
        {
            EXPECT_TRUE (reasons.contains (message)) << message;
            EXPECT_EQ (target->XgetSchematic(), before);
        }
        // Either way the device keeps exactly one child.
        EXPECT_EQ (target->children.size(), 1);
    }
    // Some mutations leave a design that still loads.
    EXPECT_GT (imported, 0);
}

TEST_F (XKalimbreDSPDeviceTest, PointLabelsReachTheSchematicIOModules)
{
    auto device = makeDevice();
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (schematic, nullptr);
    // Audio (4) and logic (5) points interleaved: a point's place counts its own type only.
    for (auto type : { 4, 5, 4, 5, 4 })
        conntest::addPoint (*device, (VelmarIOType) type, VELMAR_IO_INPUT);
    // Outputs 0 to 2 are types 5, 4, 4. Logic output 0 becomes logic point 0; audio outputs 1 and
    // 2 become audio points 0 and 1.
    for (auto type : { 5, 4, 4 })
        conntest::addPoint (*device, (VelmarIOType) type, VELMAR_IO_OUTPUT);

    struct Case
    {
        VelmarIOBehavior behaviour;
        int index;            // in the device's list
        const char* label;
        VelmarIOType type;    // the IO module reached
        int modulePoint;
        const char* expected;
    };
    const Case cases[] = {
        { VELMAR_IO_INPUT, 0, "Mic 1", 4, 0, "Mic 1" },
        { VELMAR_IO_INPUT, 4, "Mic 3", 4, 2, "Mic 3" },
        { VELMAR_IO_INPUT, 3, "Door", 5, 1, "Door" },
        { VELMAR_IO_OUTPUT, 2, " Zone B ", 4, 1, " Zone B " },
        { VELMAR_IO_OUTPUT, 0, "Lamp", 5, 0, "Lamp" },
        // Blanks only clear the label.
        { VELMAR_IO_INPUT, 4, "   ", 4, 2, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " " + c.label);
        const bool input = c.behaviour == VELMAR_IO_INPUT;
        auto* point = (input ? device->inputPoints : device->outputPoints)[c.index];
        juce::String label (c.label);
        // The first call sets the point's own label; the post-processing call then carries it into
        // the schematic.
        EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (false, point, nullptr, false, label));
        EXPECT_EQ (point->label, juce::String (c.expected));
        EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, point, nullptr, label));
        auto* module = ioModule (*schematic, c.type, input);
        ASSERT_NE (module, nullptr);
        // A device input appears as an output point of the source module, and a device output as
        // an input point.
        const auto& modulePoints = input ? module->outputPoints : module->inputPoints;
        ASSERT_GT (modulePoints.size(), c.modulePoint);
        EXPECT_EQ (modulePoints[c.modulePoint]->label, juce::String (c.expected));
    }

    // A point that is not the device's labels nothing; a newer-type schematic refuses with a
    // log line. Both still answer true.
    std::unique_ptr<XIO> stranger (dynamic_cast<XIO*> (XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[4], nullptr, nullptr)));
    ASSERT_NE (stranger, nullptr);
    stranger->pointType = 4;
    stranger->ioBehavior = VELMAR_IO_INPUT;
    juce::String other ("Other");
    EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, stranger.get(), nullptr, other));
    // Switching the schematic to the newer type makes it refuse the label with one log line.
    schematic->XsetDSPType (VELMAR_DSP_TYPE_ORVANE);
    EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, device->inputPoints[0], nullptr, other));
    EXPECT_EQ (countInLog ("XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type"), 1);
    // Neither call above put "Other" on any IO module point.
    for (auto* child : schematic->children)
        if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (child))
        {
            for (auto* list : { &module->inputPoints, &module->outputPoints })
                for (auto* modulePoint : *list)
                    EXPECT_NE (modulePoint->label, "Other");
        }
}

TEST_F (XKalimbreDSPDeviceTest, OnlyAConfigurableMasterCardIsWrittenAfterThePoints)
{
    struct Case
    {
        const char* name;
        bool card, ioFix, written;
    };
    const Case cases[] = {
        { "no master card", false, false, false },
        { "fixed master card", true, true, false },
        { "configurable master card", true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XIOBoardDefinition board;
        // ioFix decides whether the card counts as fixed; only a non-fixed card is written.
        board.ioFix = c.ioFix;
        auto device = makeDevice();
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        conntest::addPoint (*device, 4, VELMAR_IO_INPUT);
        conntest::addPoint (*device, 4, VELMAR_IO_OUTPUT);
        if (c.card)
        {
            device->masterCard = std::make_unique<XDeviceIOCard> (&board);
            // Gives the card a count to carry in the written element.
            device->masterCard->inputCounts[0] = 3;
        }
        const auto text = written (*device);
        device->masterCard.reset();

        EXPECT_EQ (text.indexOf ("<DEVICE_IO_CARD") >= 0, c.written);
        // At most one card element is written.
        EXPECT_EQ (text.indexOf ("<DEVICE_IO_CARD"), text.lastIndexOf ("<DEVICE_IO_CARD"));
        // When written, the card closes immediately before the device's closing tag, so it is the
        // element's last child.
        EXPECT_TRUE (text.endsWith (c.written ? "</DEVICE_IO_CARD>\n</KALIMBRE_DEVICE>" : "\n</KALIMBRE_DEVICE>"));
        // The card is the device element's last child: after the schematic and the points.
        if (c.written)
        {
            EXPECT_GT (text.indexOf ("<DEVICE_IO_CARD"), text.lastIndexOf ("</SCHEMATIC>"));
        }
        EXPECT_TRUE (xmllintAccepts (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())));
    }
}

} // namespace xkalimbredspdevicetest
