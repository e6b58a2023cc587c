/*
 * Exercises how a processor device pushes its compiled images to a physical unit, and how it reads
 * values back and recalls presets. Three fixtures are used: recording proxies that note each
 * command they are handed, a simulated processor reached through a real proxy, and a full compile
 * of a built schematic. Each test builds a processor through the factory, hands it netlist,
 * schematic, preset and third-party config images, maps it to a unit's ID and calls
 * XpushProjectToPhysicalDevice. It then checks the message text, the command and its arguments,
 * the ready states and that the device's images were cleared. Cases end by deleting the physical
 * device manager so the next unit is registered fresh.
 */
#include "devices/DevicePushTestSupport.h"
#include "live/OrvaneProxyTestSupport.h"
#include "containers/ProjectTestSupport.h"
#include "devices/XOrvaneDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlSchematicContainer.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "live/XOrvanePhysicalDevices.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "modules/logic/XCTLIOModuleComponent.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "modules/XModulePreset.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "model/ConnectivityTestSupport.h"
#include "support/XSchematicFixture.h"
#include "support/XThreadStartFailure.h"

namespace xorvanedspdevicepushtest
{

using namespace livetest;
using namespace pushtest;
using conntest::addPoint;

namespace
{
    // The processor model the factory builds and the numeric logic module model. The device name
    // holds XML-special characters and quotes, and the checks compare it byte for byte in
    // messages, command arguments and the unit's stored name.
    constexpr VelmarObjectID C_processorModel = 701016;
    constexpr VelmarObjectID C_logicNumericModule = 800001;
    const juce::String C_deviceName ("Hall <A> & \"B\"");

    // A processor's proxy that records the push command it is handed and answers as scripted.
    struct RecordingDSPProxy : XOrvaneDSPDeviceProxy
    {
        using XOrvaneDSPDeviceProxy::XOrvaneDSPDeviceProxy;
        // Records the seven-argument push command: its mode, its command number, every argument,
        // and the proxy's ready state at the moment of the call. It then returns the scripted
        // answer instead of contacting a unit.
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                    juce::var a3, juce::var a4, juce::var a5, juce::var a6, juce::var a7) override
        {
            modes.add ((int) mode);
            commands.add ((int) command);
            arguments = { a1, a2, a3, a4, a5, a6, a7 };
            // Taken inside the call, so a test can see which state the device set before it handed
            // the command over.
            readyAtCall = XgetReadyStatus();
            return accept;
        }
        using XOrvaneDSPDeviceProxy::XprocessRemoteCommand;

        bool accept = true;
        juce::Array<int> modes, commands;
        juce::Array<juce::var> arguments;
        // Starts at NOT_READY, so the later check for NO_DESIGN shows that the state really
        // changed before the call.
        VelmarDeviceReadyStatus readyAtCall = VELMAR_DEVICE_NOT_READY;
    };

    // Small images of a compile, as the compile leaves them in the device.
    struct Images
    {
        // Builds each image with a header or buffer for the given ID and hashes the netlist and
        // schematic. The schematic data is the bare XML text, counted in UTF-8 bytes.
        explicit Images (juce::uint64 id)
        {
            netlist = new XDSPOrvaneNetlist();
            netlist->XinitializeNetlistHeader (id, 1);
            netlist->XgenerateHash();
            schematic = new XDSPVelmarSchematic();
            const juce::String xml ("<SCHEMATIC/>");
            schematic->XsetData (xml.toRawUTF8(), (juce::uint32) xml.getNumBytesAsUTF8());
            schematic->XgenerateHash();
            presets = new XDSPOrvanePreset();
            presets->XinitializePresetHeader (id);
            config = new XDSPOrvane3rdPartyControlConfig();
            config->XinitializeBuffer();
        }

        // Assigns the same reference-counted objects the fixture keeps. After the push clears the
        // device's pointers, the test can still inspect them and compare command arguments by
        // object identity.
        void giveTo (XOrvaneDSPDevice& device) const
        {
            device.netlistImage = netlist;
            device.schematicImage = schematic;
            device.presetImage = presets;
            device.thirdPartyImage = config;
        }

        XDSPOrvaneNetlist::Ptr netlist;
        XDSPVelmarSchematic::Ptr schematic;
        XDSPOrvanePreset::Ptr presets;
        XDSPOrvane3rdPartyControlConfig::Ptr config;
    };

    // True only when all four image pointers are null, which is how every push is expected to
    // leave the device, whether it succeeds or fails.
    bool hasNoImages (const XOrvaneDSPDevice& device)
    {
        return device.netlistImage == nullptr && device.schematicImage == nullptr && device.presetImage == nullptr
            && device.thirdPartyImage == nullptr;
    }

    // Entry i of a network table: (device ID, point number).
    std::pair<juce::uint64, int> entryOf (const juce::uint8* table, int i)
    {
        // Each entry is 12 bytes: an 8-byte device ID read most significant byte first, then a
        // 32-bit point number at offset 8. Entry 2 starts at byte 24, and the bytes 01 02 03 04 05
        // 06 07 08 there give 0x0102030405060708.
        juce::uint64 device = 0;
        for (int b = 0; b < 8; ++b)
            device = (device << 8) | table[i * 12 + b];
        return { device, (int) XDeviceImageFile::XgetBE32 (table + i * 12 + 8) };
    }

    // A processor made by the factory with a schematic child.
    std::unique_ptr<XOrvaneDSPDevice> makeProcessor (const XBaseObject* parent = nullptr)
    {
        // If the factory does not yield this type, the EXPECT records the failure and nullptr is
        // returned, so the callers' ASSERT_NE stops the test. mapOnLoad is switched off so the
        // device maps only when a test maps it.
        std::unique_ptr<XOrvaneDSPDevice> device (
            dynamic_cast<XOrvaneDSPDevice*> (XBaseObject::XcreateObject (C_processorModel, parent, nullptr)));
        EXPECT_NE (device, nullptr);
        if (device == nullptr)
            return nullptr;
        device->mapOnLoad = false;
        device->name = C_deviceName;
        // The child built from model 130005 is the schematic the push looks for. The "no
        // schematic" case removes it again with XclearContainer.
        auto* schematic = XBaseObject::XcreateObject (130005, device.get(), nullptr);
        EXPECT_TRUE (device->XaddChild (schematic));
        return device;
    }

    // A numeric logic module of the control schematic bound to a generic protocol.
    void addLogicModule (XControlSchematicContainer& logic, int protocol)
    {
        // ASSERT in a void helper returns from the helper only. The binding is moved into the
        // module, so the module owns it.
        auto* object = XBaseObject::XcreateObject (C_logicNumericModule, &logic, nullptr);
        auto* module = dynamic_cast<XCTLIOModuleComponent*> (object);
        ASSERT_NE (module, nullptr);
        auto binding = std::make_unique<XDSPGenericParameterID>();
        binding->protocolID = protocol;
        module->binding = std::move (binding);
        ASSERT_TRUE (logic.XaddChild (module));
    }

    // A proxy that keeps the one-argument commands it is handed, as "mode command argument" (the
    // argument marked when it is not a 32-bit integer), and answers as scripted.
    template <typename Proxy>
    struct RecallRecorder : Proxy
    {
        using Proxy::Proxy;
        // Records one-argument commands as text. For example, mode 0, command 21 and integer 7
        // become "0 21 7"; a non-integer argument gets "not an int " before its text.
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1) override
        {
            calls.add (juce::String ((int) mode) + " " + juce::String ((int) command) + " "
                       + (a1.isInt() ? "" : "not an int ") + a1.toString());
            return answer;
        }
        using Proxy::XprocessRemoteCommand;

        juce::StringArray calls;
        bool answer = true;
    };

    // SetUp defines the processor model with dspDeviceType 1 before any device is built. TearDown
    // deletes the physical device manager before the base teardown and cleans up the libraries
    // last.
    class XOrvaneDSPDevicePushTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            ASSERT_TRUE (useDesignLibraries());
            conntest::defineDevice ((juce::uint32) C_processorModel, [] (XOrvaneDeviceDefinition& d) { d.dspDeviceType = 1; });
        }

        void TearDown() override
        {
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // A processor's recording proxy (or an older-family processor's proxy) under that ID.
        XDeviceProxy::Ptr processorProxy (juce::int64 id, bool newerFamily = true)
        {
            // The newer family gets the recording proxy with an Orvane ID and model 300007. The
            // older family gets a plain Kalimbre proxy with model 300002, which is never a
            // RecordingDSPProxy.
            if (newerFamily)
                return makeUnitProxy<RecordingDSPProxy, XOrvaneDeviceID> (id, "Unit", 300007, definition);
            return makeUnitProxy<XKalimbreDSPDeviceProxy, XKalimbreDeviceID> (id, "Unit", 300002, definition);
        }

        // The device definition handed to every unit proxy the fixture makes.
        XOrvaneDeviceDefinition definition;
    };
}

TEST_F (XOrvaneDSPDevicePushTest, PushEdgeCases)
{
    enum Unit { NONE, NEWER, OLDER };
    struct Case
    {
        const char* what;
        Unit unit;
        bool images, schematic, accept, first, associations;
        bool result;
        // A positive messageRow is an XLiteral index, expected to be followed by the device name
        // and a newline.
        int messageRow;     // 0: the not-mapped line, -1: none
        int command;        // the command handed over, 0 for none
    };
    // A forced push (first true) hands over command 14 and an unforced one hands over 13. The
    // refused case still hands over 13, but the push returns false and adds literal 67.
    const Case cases[] = {
        { "not mapped", NONE, true, true, true, false, false, false, 0, 0 },
        { "an older-family processor", OLDER, true, true, true, false, false, false, 0, 0 },
        { "no compile", NEWER, false, true, true, false, false, false, 68, 0 },
        { "no schematic", NEWER, true, false, true, false, false, false, 69, 0 },
        { "the proxy refuses", NEWER, true, true, false, false, false, false, 67, 13 },
        { "an unforced push", NEWER, true, true, true, false, false, true, -1, 13 },
        { "a forced push with associated panels", NEWER, true, true, true, true, true, true, -1, 14 },
    };
    // Each case gets a new ID, 501 to 507, so each case's unit is registered under an ID no
    // earlier case used.
    juce::int64 id = 500;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ++id;
        auto device = makeProcessor();
        ASSERT_NE (device, nullptr);
        // Removes the schematic child so the push meets a processor without one, which gives
        // literal 69.
        if (! c.schematic)
            device->XclearContainer();
        if (c.associations)
            device->associatedDeviceIDs.add (12);
        // With no unit, the proxy stays null and unit stays nullptr. devices.contains(nullptr) is
        // then false, which matches command 0.
        XDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        if (c.unit != NONE)
        {
            proxy = processorProxy (id, c.unit == NEWER);
            unit = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
            ASSERT_NE (unit, nullptr);
            ASSERT_TRUE (device->XmapPhysicalDevice (id));
        }
        // The older-family proxy fails this cast, so the recording checks below are skipped for
        // it.
        auto* recording = dynamic_cast<RecordingDSPProxy*> (proxy.get());
        if (recording != nullptr)
            recording->accept = c.accept;
        const Images images ((juce::uint64) id);
        if (c.images)
            images.giveTo (*device);

        juce::Array<XPhysicalDevice*> devices;
        // Starting with text shows that the push appends its lines to the message rather than
        // replacing it.
        juce::String message ("earlier\n");
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (devices, c.first, false, message), c.result);

        juce::String expected ("earlier\n");
        if (c.messageRow == 0)
            expected << notMapped (C_deviceName);
        else if (c.messageRow > 0)
            expected << XLiteral::get (c.messageRow) << C_deviceName << "\n";
        EXPECT_EQ (message, expected);
        // Nothing is left pending, whatever happened.
        EXPECT_TRUE (hasNoImages (*device));
        // The unit is listed whenever a command was handed over, including the refused case whose
        // push returns false.
        EXPECT_EQ (devices.contains (unit), c.command != 0);

        if (recording != nullptr)
        {
            // Exactly one command, or none when the push stopped before reaching the proxy.
            EXPECT_EQ (recording->commands, c.command != 0 ? juce::Array<int> ({ c.command }) : juce::Array<int>());
            if (c.command != 0)
            {
                // Mode 0 for the push. Arguments 0 to 3 are the very image objects the device
                // held, and argument 4 reports whether associated panels exist.
                EXPECT_EQ (recording->modes, juce::Array<int> ({ 0 }));
                const auto& a = recording->arguments;
                ASSERT_EQ (a.size(), 7);
                EXPECT_EQ (a[0].getObject(), images.netlist.get());
                EXPECT_EQ (a[1].getObject(), images.schematic.get());
                EXPECT_EQ (a[2].getObject(), images.presets.get());
                EXPECT_EQ (a[3].getObject(), images.config.get());
                EXPECT_EQ ((bool) a[4], c.associations);
                EXPECT_EQ (a[5].toString(), C_deviceName);
                EXPECT_TRUE (a[6].toString().isEmpty());   // no project
                // The proxy's state was 3 before its worker could end.
                EXPECT_EQ (recording->readyAtCall, VELMAR_DEVICE_NO_DESIGN);
            }
            // The recording proxy runs no worker, so after a successful push both the unit and the
            // proxy stay at NO_DESIGN. After any failure both are NOT_READY.
            const auto ready = c.result ? VELMAR_DEVICE_NO_DESIGN : VELMAR_DEVICE_NOT_READY;
            EXPECT_EQ (unit->XgetReadyStatus(), ready);
            EXPECT_EQ (proxy->XgetReadyStatus(), ready);
        }

        // Without a new compile the next push has nothing to send.
        if (c.result)
        {
            // The first push cleared the images, so the second fails with the same literal as "no
            // compile", and the proxy receives no second command.
            juce::String again;
            EXPECT_FALSE (device->XpushProjectToPhysicalDevice (devices, c.first, false, again));
            EXPECT_EQ (again, XLiteral::get (68) + C_deviceName + "\n");
            EXPECT_EQ (recording->commands.size(), 1);
        }
        // The device goes first, then the test's proxy reference, then the manager with its units.
        device.reset();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

// The processor's own proxy takes the push on a pooled worker; when that worker's thread cannot
// start, the push fails as a refused one does and no ready state waits for an upload.
TEST_F (XOrvaneDSPDevicePushTest, APushWhoseWorkerCannotStartFails)
{
    // Uses the real processor proxy, whose push runs on a worker thread, instead of the recording
    // one.
    constexpr juce::int64 id = 520;
    auto device = makeProcessor();
    ASSERT_NE (device, nullptr);
    auto proxy = makeUnitProxy<XOrvaneDSPDeviceProxy, XOrvaneDeviceID> (id, "Unit", 300007, definition);
    auto* unit = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
    ASSERT_NE (unit, nullptr);
    ASSERT_TRUE (device->XmapPhysicalDevice (id));
    const Images images ((juce::uint64) id);
    images.giveTo (*device);
    pool();

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    {
        // Thread starts fail only while noThreads is in scope, so only this push is affected.
        // Afterwards the message matches the refused case's literal 67.
        XThreadStartFailure noThreads;
        ASSERT_TRUE (noThreads.active);
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (devices, false, false, message));
    }
    EXPECT_EQ (message, XLiteral::get (67) + C_deviceName + "\n");
    // The proxy logs exactly one line about the thread it could not start.
    EXPECT_EQ (countInLog ("XProxyProcessor->XstartCommand: Cannot start processor thread"), 1);
    EXPECT_EQ (unit->XgetReadyStatus(), VELMAR_DEVICE_NOT_READY);
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NOT_READY);
    EXPECT_TRUE (hasNoImages (*device));
    device.reset();
    proxy = nullptr;
    XPhysicalDeviceManager::XdeleteInstance();
}

// The target's netlist gets one logic table and one control table, indexed by network input number
// rather than by position in the input list.
TEST_F (XOrvaneDSPDevicePushTest, NetworkTablesFollowTheLinksOfTheNetworkInputs)
{
    auto project = projecttest::makeProject();
    // Registers a creator under the class name so the factory can build processors inside the
    // project.
    XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
    auto* source = makeProcessor (project.get()).release();
    ASSERT_TRUE (project->XaddChild (source));
    auto* target = makeProcessor (project.get()).release();
    ASSERT_TRUE (project->XaddChild (target));
    // The source's mapped ID is what the tables record as the device of each linked entry.
    source->mappedDeviceID = 0x0102030405060708;

    // The source drives through three network logic outputs and two network control outputs;
    // an audio output sits between them and does not count.
    for (auto type : { 3, 3, 4, 7, 3, 7 })
        addPoint (*source, (VelmarIOType) type, VELMAR_IO_OUTPUT);
    // The target: 70 network logic inputs with network control inputs in between.
    for (int i = 0; i < 70; ++i)
    {
        // Builds the list L0, L1, C0, L2, L3, C1, L4, and so on. From logic input 4 onward, logic
        // input k sits at list index k + 2, so logic input 63 is at index 65.
        addPoint (*target, 3, VELMAR_IO_INPUT);
        if (i == 1 || i == 3)
            addPoint (*target, 7, VELMAR_IO_INPUT);
    }
    // Links source output sourceIndex to the target input at list index targetIndex. It reports
    // whether a link object was created.
    auto link = [&] (int sourceIndex, int targetIndex)
    {
        auto* out = source->outputPoints[sourceIndex];
        return out->XcreateNewOutputLink (source->componentID, sourceIndex, target->componentID, targetIndex) != nullptr;
    };
    // Logic input 0 from the source's second logic point; logic input 2 (list index 3) from its
    // third; logic input 63 (list index 65) from its first; control input 1 (list index 5) from
    // its second.
    ASSERT_TRUE (link (1, 0));
    // Logic input 2 (list index 3) is fed by source output 4, a logic point.
    ASSERT_TRUE (link (4, 3));
    ASSERT_TRUE (link (0, 65));
    // Control input 1 (list index 5) is fed by source output 5, a control point.
    ASSERT_TRUE (link (5, 5));
    // A control link into logic input 3 (list index 4) is not a logic link.
    ASSERT_TRUE (link (5, 4));
    // Logic input 1 (list index 1) from the first point, then its link points beyond the source.
    ASSERT_TRUE (link (0, 1));
    // The link's source index is set to 40, beyond the source's six outputs, so the table entry
    // for logic input 1 must come out empty.
    ASSERT_NE (target->inputPoints[1]->inputLink, nullptr);
    target->inputPoints[1]->inputLink->sourceOutIndex = 40;

    // Every entry of both tables is first filled with nonzero values. Entries expected to read (0,
    // 0) therefore show that the push overwrote them rather than leaving them.
    Images images (99);
    for (int i = 0; i < XDSPOrvaneNetlist::C_numOfNetworkConfig; ++i)
    {
        images.netlist->XsetNetworkLogicConfig (i, 0xDEAD, 5);
        images.netlist->XsetNetworkVoltageConfig (i, 0xBEEF, 6);
    }
    images.giveTo (*target);
    // The recording proxy and the mapping both use ID 99, matching the images' header.
    auto proxy = processorProxy (99);
    ASSERT_TRUE (target->XmapPhysicalDevice (99));
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (target->XpushProjectToPhysicalDevice (devices, false, false, message)) << message;

    // The tables are read through the test's own netlist reference, because the push cleared the
    // device's image pointers.
    const auto* logic = images.netlist->XgetNetworkLogicConfig();
    const auto* control = images.netlist->XgetNetworkVoltageConfig();
    const juce::uint64 sourceID = 0x0102030405060708;
    struct Entry
    {
        const juce::uint8* table;
        int index;
        juce::uint64 device;
        int point;
    };
    // The point number is the source output's index in its output list. For example, link (4, 3)
    // writes point 4 for logic input 2.
    const Entry entries[] = {
        { logic, 0, sourceID, 1 },      // the source point's number among the source's outputs
        { logic, 1, 0, 0 },             // a link beyond its source
        { logic, 2, sourceID, 4 },
        { logic, 3, 0, 0 },             // a link of another kind
        { logic, 4, 0, 0 },             // no link
        { logic, 63, sourceID, 0 },
        { control, 0, 0, 0 },
        { control, 1, sourceID, 5 },
        { control, 2, 0, 0 },           // beyond the device's control inputs
        { control, 63, 0, 0 },
    };
    // Each entry is checked under a trace naming its table and index.
    for (const auto& e : entries)
    {
        SCOPED_TRACE (juce::String (e.table == logic ? "logic " : "control ") + juce::String (e.index));
        EXPECT_EQ (entryOf (e.table, e.index), std::make_pair (e.device, e.point));
    }
    // Source and target were released into the project, so clearing the project disposes of them.
    project->XclearContainer();
}

// Only the project's controller rebuilds the netlist's generic protocol text from the control
// logic's bindings. Other processors keep the text they already hold.
TEST_F (XOrvaneDSPDevicePushTest, TheProjectControllerCarriesTheProtocolsOfTheControlLogic)
{
    auto project = projecttest::makeProject();
    XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
    ASSERT_NE (project->controlSchematic, nullptr);
    // Three known entries and one other known entry collapse to two IDs, each listed once, and the
    // unknown protocol is left out.
    for (int protocol : { C_knownProtocol, C_unknownProtocol, C_knownProtocol, C_otherKnownProtocol, C_knownProtocol })
        addLogicModule (*project->controlSchematic, protocol);
    // The project file path becomes the push command's last argument.
    project->projectFilePath = "/projects/hall.xml";

    struct Case
    {
        const char* what;
        bool controller;
        // The blocker's name is the working file's name without the ID prefix. A directory there
        // keeps the protocol file from being created.
        juce::String blocker;          // a folder in the way, in the data folder
        bool result;
        juce::StringArray protocols;   // the DEFINITION IDs of the netlist's protocol text
        juce::String logLine;
    };
    // Only the first case writes a new text. The failing case keeps "kept" and never reaches the
    // unit.
    const Case cases[] = {
        { "the controller: each known protocol once", true, {}, true, { "2000001", "2000002" }, {} },
        { "another processor keeps the text it holds", false, {}, true, { "kept" }, {} },
        { "the protocol file cannot be made", true, "temp_ControlGenericProtocol.xml", false, { "kept" },
          "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error creating protocol file" },
    };
    juce::int64 id = 700;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ++id;
        auto* device = makeProcessor (project.get()).release();
        ASSERT_TRUE (project->XaddChild (device));
        device->controllerOption = c.controller;
        Images images ((juce::uint64) id);
        // Presetting the text to "kept" (4 bytes) makes an unchanged text recognisable afterwards.
        images.netlist->XsetGenericProtocolText ("kept", 4);
        images.giveTo (*device);
        auto proxy = processorProxy (id);
        ASSERT_TRUE (device->XmapPhysicalDevice (id));
        if (c.blocker.isNotEmpty())
        {
            // The directory is made inside the data folder, where the export writes its file.
            ASSERT_TRUE (dataFolder().getChildFile (c.blocker).createDirectory().wasOk());
        }
        // A stale working file of an earlier push goes first.
        const auto working = dataFolder().getChildFile (juce::String (id) + "temp_ControlGenericProtocol.xml");
        // In every case this stale file is gone after the push unless the push wrote a new one in
        // its place.
        ASSERT_TRUE (working.replaceWithText ("stale"));

        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        // The log count is taken before the push, so exactly one new failure line can be checked.
        const auto logBefore = c.logLine.isEmpty() ? 0 : countInLog (c.logLine);
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (devices, false, false, message), c.result);
        // The file written for this push stays until the next push of the device.
        const bool written = c.result && c.protocols != juce::StringArray ({ "kept" });
        EXPECT_EQ (working.existsAsFile(), written);
        auto* recording = dynamic_cast<RecordingDSPProxy*> (proxy.get());
        if (c.result)
        {
            EXPECT_TRUE (message.isEmpty()) << message;
            ASSERT_EQ (recording->arguments.size(), 7);
            EXPECT_EQ (recording->arguments[6].toString(), "/projects/hall.xml");
            const auto& text = images.netlist->XgetGenericProtocolText();
            if (! written)
                EXPECT_EQ (textOf (text), "kept");
            else
            {
                EXPECT_EQ (protocolIDsIn (text), c.protocols);
                // The written text must parse as XML and match the working file byte for byte.
                EXPECT_TRUE (xmllintAccepts (text));
                EXPECT_EQ (bytesOf (working), text);
            }
        }
        else
        {
            // Fails before anything reaches the unit.
            EXPECT_EQ (message, XLiteral::get (68) + C_deviceName + "\n");
            // The failure comes before the proxy is handed any command, so the proxy stays
            // NOT_READY.
            EXPECT_TRUE (recording->commands.isEmpty());
            EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NOT_READY);
            EXPECT_EQ (countInLog (c.logLine), logBefore + 1);
        }
        EXPECT_TRUE (hasNoImages (*device));
        if (c.blocker.isNotEmpty())
            dataFolder().getChildFile (c.blocker).deleteRecursively();
        // leftovers() must list only this push's working file when one was written, and nothing
        // otherwise.
        EXPECT_EQ (leftovers(), written ? juce::StringArray ({ working.getFileName() }) : juce::StringArray());
        working.deleteFile();
        // Each case's processor leaves the project before the next one is added.
        project->XremoveChild (device);
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

// In all four cases the read-back returns true and leaves status and message exactly as they were
// given.
TEST_F (XOrvaneDSPDevicePushTest, ReadBackOnlyFromAnOnlineNewerFamilyProcessor)
{
    struct Case
    {
        const char* what;
        int unit;       // 0 none, 1 newer, 2 older
        bool online;
    };
    const Case cases[] = { { "not mapped", 0, false }, { "offline", 1, false }, { "older family", 2, true }, { "online", 1, true } };
    juce::int64 id = 800;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ++id;
        auto device = makeProcessor();
        XDeviceProxy::Ptr proxy;
        if (c.unit != 0)
        {
            proxy = processorProxy (id, c.unit == 1);
            // The online state is set on the proxy before the device maps to its unit.
            proxy->XsetProxyOnlineStatus (c.online);
            ASSERT_TRUE (device->XmapPhysicalDevice (id));
        }
        // The starting values differ from what a read-back would write, so any change would show.
        auto status = VELMAR_RESULT_WARNING;
        juce::String message ("untouched");
        EXPECT_TRUE (device->XretreveDataFromPhysicalDevice (status, message));
        EXPECT_EQ (status, VELMAR_RESULT_WARNING);
        EXPECT_EQ (message, "untouched");
        device.reset();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

// Preset recall sends command 21 in mode 0 with the preset number as an integer, and only to a
// newer-family processor's proxy.
TEST_F (XOrvaneDSPDevicePushTest, PresetRecallGoesOnlyToTheProxyOfANewerFamilyProcessor)
{
    using NewerDSP = RecallRecorder<XOrvaneDSPDeviceProxy>;
    using OlderDSP = RecallRecorder<XKalimbreDSPDeviceProxy>;
    using Wall = RecallRecorder<XTolvaDeviceProxy>;
    auto newerProxy = makeUnitProxy<NewerDSP, XOrvaneDeviceID> (901, "Newer", 300007, definition);
    auto olderProxy = makeUnitProxy<OlderDSP, XKalimbreDeviceID> (902, "Older", 300002, definition);
    auto wallProxy = makeUnitProxy<Wall, XOrvaneDeviceID> (903, "Wall", 300012, definition);
    auto& newer = dynamic_cast<NewerDSP&> (*newerProxy);
    auto& older = dynamic_cast<OlderDSP&> (*olderProxy);
    auto& wall = dynamic_cast<Wall&> (*wallProxy);

    auto device = makeProcessor();
    // An unmapped processor reports success without sending anything.
    EXPECT_TRUE (device->XactivateDevicePreset (true, 4));   // not mapped

    // The unit's answer is the result.
    ASSERT_TRUE (device->XmapPhysicalDevice (901));
    // With the unit mapped and online, the recall returns whatever the proxy answers.
    newer.answer = false;
    EXPECT_FALSE (device->XactivateDevicePreset (true, 7));
    newer.answer = true;
    EXPECT_TRUE (device->XactivateDevicePreset (true, 199));
    // Both recalls reached the proxy, including the refused one, with their preset numbers
    // unchanged.
    EXPECT_EQ (newer.calls.joinIntoString (" | "), juce::String ("0 21 7 | 0 21 199"));

    // Offline nothing goes out to the unit.
    EXPECT_TRUE (device->XactivateDevicePreset (false, 9));
    EXPECT_EQ (newer.calls.size(), 2);

    // An older-family processor is not this device's kind: nothing is sent.
    ASSERT_TRUE (device->XmapPhysicalDevice (902));
    EXPECT_TRUE (device->XactivateDevicePreset (true, 8));
    EXPECT_TRUE (older.calls.isEmpty());
    EXPECT_EQ (newer.calls.size(), 2);
    device.reset();

    // A newer-family processor unit without a proxy, or with a wall controller's: the manager
    // never holds one (it files a unit under its proxy's ID and picks the unit's kind from the
    // proxy), but the factory builds one around any proxy or none, and the processor's
    // constructor maps the unit it is given.
    for (auto* proxy : { (XDeviceProxy*) nullptr, wallProxy.get() })
    {
        SCOPED_TRACE (proxy == nullptr ? "no proxy" : "a wall controller's proxy");
        // Model 320008 builds a newer-family unit around whatever proxy it is given, even none.
        // The processor built on it maps it, yet the recall fails because no newer-family
        // processor proxy is behind it.
        std::unique_ptr<XBaseObject> unit (XBaseObject::XcreateObject (320008, nullptr, proxy));
        auto* newerUnit = dynamic_cast<XOrvaneDSPPhysicalDevice*> (unit.get());
        ASSERT_NE (newerUnit, nullptr);
        ASSERT_EQ (newerUnit->XgetDeviceProxy(), proxy);
        XOrvaneDSPDevice processor (newerUnit);
        ASSERT_EQ (processor.XgetMappedPhysicalDevice(), newerUnit);
        EXPECT_FALSE (processor.XactivateDevicePreset (true, 5));
    }
    // The wall controller's proxy never received the recall.
    EXPECT_TRUE (wall.calls.isEmpty());
}

// ---- against a simulated processor ----

namespace
{
    // The ready states a physical device passes on to its listeners.
    struct ReadyStates : XPhysicalDeviceStatusListener
    {
        // Records every ready state the unit reports, in order.
        void XdeviceReadyStatusChangedHandler (XComponent*, VelmarDeviceReadyStatus status) override { seen.add ((int) status); }
        juce::Array<int> seen;
    };

    // Pushes to a simulated processor through a real proxy. The proxy comes from dspProxy() or,
    // failing that, from discovery, and the processor maps to the simulator's ID.
    class XOrvaneDSPDeviceSimulatorPushTest : public OrvaneDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneDSPProxyTest::SetUp();
            conntest::defineDevice ((juce::uint32) C_processorModel, [] (XOrvaneDeviceDefinition& d) { d.dspDeviceType = 1; });
            proxy = dspProxy();
            if (proxy == nullptr)
                proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
            ASSERT_NE (proxy, nullptr);
            unit = physicalFor (*proxy);
            ASSERT_NE (dynamic_cast<XOrvaneDSPPhysicalDevice*> (unit), nullptr);
            device = makeProcessor();
            ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        }

        void TearDown() override
        {
            device.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
            OrvaneDSPProxyTest::TearDown();
        }

        // Hands the base fixture's images to the device. They must be handed over again before
        // each push, because each push clears them.
        void giveImages()
        {
            device->netlistImage = netlist;
            device->schematicImage = schematic;
            device->presetImage = presets;
            device->thirdPartyImage = config;
        }

        // Pushes the fixture's images and waits for the worker's final ready state.
        VelmarDeviceReadyStatus push (bool first)
        {
            giveImages();
            const int holders = proxy->getReferenceCount();
            juce::Array<XPhysicalDevice*> devices;
            juce::String message;
            EXPECT_TRUE (device->XpushProjectToPhysicalDevice (devices, first, false, message)) << message;
            EXPECT_EQ (devices, juce::Array<XPhysicalDevice*> ({ unit }));
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN; }, 120000));
            EXPECT_TRUE (settle (*proxy, holders));
            return proxy->XgetReadyStatus();
        }

        // The filled bytes of one preset slot. The simulator's paths count from 1, so slot 0 is
        // /Dev/Preset/1 and slot 5 is /Dev/Preset/6.
        juce::MemoryBlock presetBytes (int slot)
        {
            juce::uint32 size = 0;
            auto* bytes = presets->XgetFilledPresetBuffer ((juce::uint16) slot, size);
            return juce::MemoryBlock (bytes, size);
        }

        XOrvaneDSPDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        std::unique_ptr<XOrvaneDSPDevice> device;
    };
}

// An associated device makes the push also send this panel file. The unit stores it under the
// proxy's Glinta config file name.
TEST_F (XOrvaneDSPDeviceSimulatorPushTest, TheProcessorHoldsWhatWasPushed)
{
    // The touch-panel file the compile leaves for an associated panel.
    const auto panelFile = dataFolder().getChildFile (juce::String ((juce::int64) simulator->deviceID()) + "temp_GlintaConfig.xml");
    ASSERT_TRUE (panelFile.replaceWithText ("<GLINTA_CONFIG/>"));
    // The same unit state is expected after a forced push (command 14) and an unforced one
    // (command 13).
    device->associatedDeviceIDs.add (0xFFFF);

    for (bool first : { true, false })
    {
        SCOPED_TRACE (first ? "command 14" : "command 13");
        EXPECT_EQ (push (first), VELMAR_DEVICE_READY);
        // The unit reaches READY after its proxy does, so it is waited for separately.
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return unit->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
        EXPECT_EQ (simulator->getBlob ("/Dev/Netlist"), juce::MemoryBlock (netlist->XgetBuffer(), netlist->XgetNetlistSize()));
        EXPECT_EQ (simulator->getBlob ("/Dev/Schematic"), juce::MemoryBlock (schematic->XgetData(), schematic->XgetSize()));
        EXPECT_EQ (simulator->getBlob ("/Dev/Preset/1"), presetBytes (0));
        EXPECT_EQ (simulator->getBlob ("/Dev/Preset/6"), presetBytes (5));
        EXPECT_EQ (simulator->getBlob ("/Dev/3rdPartyConfig"), juce::MemoryBlock (config->XgetBuffer(), config->XgetBufferSize()));
        EXPECT_EQ (simulator->getFile (XOrvaneDSPDeviceProxy::C_glintaConfigFileName), bytesOf (panelFile));
        EXPECT_EQ (simulator->getValue ("/Dev/Name"), C_deviceName);
        EXPECT_TRUE (hasNoImages (*device));
    }
}

// Each fault makes the proxy end at READ_FAILED, logging one line under the load prefix, except
// one busy answer, which a single resend covers.
TEST_F (XOrvaneDSPDeviceSimulatorPushTest, UnitFaultsEndInReadyTwoWithTheStepsLogLine)
{
    const juce::String prefix ("XOrvaneDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");
    struct Case
    {
        const char* what;
        std::function<void (XOrvaneDeviceSimulator&)> fault;
        juce::String logLine;
    };
    const Case cases[] = {
        // One busy answer is met by one resend; a second one fails the request.
        { "busy once", [] (XOrvaneDeviceSimulator& s) { s.setBusyReplies (1); }, {} },
        { "busy twice", [] (XOrvaneDeviceSimulator& s) { s.setBusyReplies (2); }, "error updating device Netlist/Schematic!" },
        { "always busy", [] (XOrvaneDeviceSimulator& s) { s.setBusyReplies (1000000); }, "error updating device Netlist/Schematic!" },
        { "silent", [] (XOrvaneDeviceSimulator& s) { s.setSilent (true); }, "error updating device Netlist/Schematic!" },
        { "the schematic upload refused", [] (XOrvaneDeviceSimulator& s) { s.setErrorTarget ("/Dev/Schematic"); },
          "error updating device Netlist/Schematic!" },
        { "a truncated read-back", [] (XOrvaneDeviceSimulator& s) { s.setDownloadLimit (16); }, "Netlist verification error" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.fault (*simulator);
        // The count is taken before the push so the check can require exactly one new line.
        const auto before = countInLog (prefix + c.logLine);
        ReadyStates states;
        // Listens for the whole push, so any READY passed on even briefly would be caught.
        unit->XaddOnlineStatusChangedListener (&states);
        const auto ready = push (true);
        if (c.logLine.isEmpty())
        {
            EXPECT_EQ (ready, VELMAR_DEVICE_READY);
        }
        else
        {
            EXPECT_EQ (ready, VELMAR_DEVICE_READ_FAILED);
            EXPECT_EQ (countInLog (prefix + c.logLine), before + 1);
            // The unit's device learns of the failure and never counts as ready.
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return unit->XgetReadyStatus() == VELMAR_DEVICE_READ_FAILED; }, 10000));
            // The failure streams message prints how many states were seen.
            EXPECT_FALSE (states.seen.contains ((int) VELMAR_DEVICE_READY)) << states.seen.size();
        }
        unit->XremoveOnlineStatusChangedListener (&states);
        EXPECT_TRUE (hasNoImages (*device));

        // The images went with the failed push: the next one has nothing to send.
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        // Even a failed upload used up the images, so the next push fails with literal 68.
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (devices, true, false, message));
        EXPECT_EQ (message, XLiteral::get (68) + C_deviceName + "\n");

        // Every fault is undone, and the clients are ticked, before the next case.
        simulator->setBusyReplies (0);
        simulator->setSilent (false);
        simulator->setErrorTarget ({});
        simulator->setDownloadLimit (0);
        ASSERT_TRUE (tickClients());
    }
}

// ---- compiled, pushed and read back against a simulated processor ----

namespace
{
    // Compiles a built schematic on a processor inside a project, pushes it to the simulator, and
    // reads it back. Web, schedule and controller options are off, and the design's parent is set
    // before it is added.
    class XOrvaneDSPDeviceCompilePushTest : public OrvaneDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneDSPProxyTest::SetUp();
            ASSERT_TRUE (schematictest::XdefineTestKinds());
            project = projecttest::make<XProjectContainer> (130001);
            XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
            conntest::defineDevice ((juce::uint32) C_processorModel, [] (XOrvaneDeviceDefinition&) {});
            project->projectID = "P-9";

            proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
            ASSERT_NE (proxy, nullptr);
            unit = physicalFor (*proxy);
            ASSERT_NE (unit, nullptr);
            proxy->XsetProxyOnlineStatus (true);

            device = containertest::addChild<XOrvaneDSPDevice> (*project, C_processorModel, [] (XOrvaneDSPDevice& d) { d.componentID = 1; });
            ASSERT_NE (device, nullptr);
            device->name = "Rack";
            device->mapOnLoad = false;
            device->webOption = device->scheduleOption = device->controllerOption = false;
            XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE);
            fixture.XaddFixedModules();
            fixture.XbuildChains (3, 3);
            auto* design = fixture.schematic.release();
            design->parent = device;
            ASSERT_TRUE (device->XaddChild (design));
            ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        }

        void TearDown() override
        {
            project.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
            OrvaneDSPProxyTest::TearDown();
        }

        // The project's device list maps this processor's component ID to the simulator's ID. The
        // compile must find the unit mapped and online with an OK status. The netlist comparison
        // it reports is returned.
        VelmarDSPNetlistModifiedType compile()
        {
            XDeviceIDMap deviceMap, allDevices;
            // The project's device list: this processor on its unit.
            allDevices.set ((juce::int16) device->componentID, (juce::int64) simulator->deviceID());
            XGenericParameterMap genericMap;
            XDSPTypeMap typeMap;
            bool mapped = false, online = false;
            juce::String name, message;
            auto modified = VELMAR_NETLIST_NOT_COMPARED;
            auto status = VELMAR_RESULT_OK;
            EXPECT_TRUE (device->XcompileDevice (deviceMap, allDevices, genericMap, typeMap, mapped, name, online, modified, message, status))
                << message;
            EXPECT_TRUE (mapped);
            EXPECT_TRUE (online);
            EXPECT_EQ (status, VELMAR_RESULT_OK) << message;
            return modified;
        }

        // Always a forced push. It waits for the worker's final state the same way the simulator
        // fixture does.
        VelmarDeviceReadyStatus push()
        {
            const int holders = proxy->getReferenceCount();
            juce::Array<XPhysicalDevice*> devices;
            juce::String message;
            EXPECT_TRUE (device->XpushProjectToPhysicalDevice (devices, true, false, message)) << message;
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN; }, 120000));
            EXPECT_TRUE (settle (*proxy, holders));
            return proxy->XgetReadyStatus();
        }

        std::unique_ptr<XProjectContainer> project;
        XOrvaneDSPDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        XOrvaneDSPDevice* device = nullptr;
    };
}

// The images are kept before the push, because the push clears the device's pointers.
TEST_F (XOrvaneDSPDeviceCompilePushTest, ACompiledDesignReachesTheUnitWhole)
{
    compile();
    const XDSPOrvaneNetlist::Ptr compiledNetlist = device->netlistImage;
    const XDSPVelmarSchematic::Ptr compiledSchematic = device->schematicImage;
    const XDSPOrvane3rdPartyControlConfig::Ptr compiledConfig = device->thirdPartyImage;
    ASSERT_NE (compiledNetlist, nullptr);
    ASSERT_NE (compiledSchematic, nullptr);

    ASSERT_EQ (push(), VELMAR_DEVICE_READY);
    EXPECT_EQ (simulator->getBlob ("/Dev/Netlist"), juce::MemoryBlock (compiledNetlist->XgetBuffer(), compiledNetlist->XgetNetlistSize()));
    EXPECT_EQ (simulator->getBlob ("/Dev/Schematic"), juce::MemoryBlock (compiledSchematic->XgetData(), compiledSchematic->XgetSize()));
    EXPECT_EQ (simulator->getBlob ("/Dev/3rdPartyConfig"),
               juce::MemoryBlock (compiledConfig->XgetBuffer(), juce::jmin (compiledConfig->XgetBufferSize(), (juce::uint32) 2)));
    EXPECT_EQ (simulator->getValue ("/Dev/Name"), "Rack");

    // The unit holds what was compiled.
    EXPECT_EQ (compile(), VELMAR_NETLIST_SAME);

    // A changed design whose upload fails: ready 2, and the unit still holds the older one.
    auto* added = XBaseObject::XcreateObject (schematictest::C_process, device->XgetSchematic(), nullptr);
    ASSERT_NE (added, nullptr);
    dynamic_cast<XComponent*> (added)->componentID = 40;
    ASSERT_TRUE (device->XgetSchematic()->XaddChild (added));
    compile();
    simulator->setErrorTarget ("/Dev/Schematic");
    EXPECT_EQ (push(), VELMAR_DEVICE_READ_FAILED);
    EXPECT_NE (unit->XgetReadyStatus(), VELMAR_DEVICE_READY);
    simulator->setErrorTarget ({});
    // The unit still holds the earlier design, so the new compile reports MODIFIED.
    EXPECT_EQ (compile(), VELMAR_NETLIST_MODIFIED);
}

// The unit's current values reach a bound control through the push, and then reach the module's
// current-value preset through the read-back.
TEST_F (XOrvaneDSPDeviceCompilePushTest, ReadBackTakesTheUnitsValuesIntoTheModules)
{
    // A parameter proxy of the first module's parameter, as a bound control holds one.
    auto* module = dynamic_cast<XDSPModuleComponent*> (device->XgetSchematic()->XgetChildComponent (11));
    ASSERT_NE (module, nullptr);
    auto* kind = module->XgetDSPModuleDefinition();
    ASSERT_NE (kind, nullptr);
    // The chain's first module is a source with one parameter, of the module policy.
    const juce::uint8 parameterID = 0;
    auto* parameter = kind->XgetParameterDefinition (parameterID);
    ASSERT_NE (parameter, nullptr);
    int channels = 0, auxes = 0, count = 0;
    module->XgetCurrentValueShape (channels, auxes, count);
    // The channel byte of the pass that takes the parameter.
    juce::uint8 channel = 0;
    bool taken = false;
    // Tries passes 0 to channels until the duplicate policy yields the channel byte for parameter
    // 0.
    for (int pass = 0; pass <= channels && ! taken; ++pass)
        taken = XCompilableComponent::XgetPolicyChannel (parameter->duplicatePolicy, pass, channels, 0, channel);
    ASSERT_TRUE (taken);
    // The address names the module, unit, process type, module type, channel and parameter. The
    // control string and proxy key are regenerated from those fields before the lookup.
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_ORVANE;
    address.moduleDefinitionName = kind->name;
    address.devicePhysicalID = simulator->deviceID();
    address.modulePermID = 11;
    address.processType = module->XdetermineOrvaneProcessType ((VelmarValueDataType) parameter->valueType);
    address.description.moduleType = parameter->modType;
    address.description.channel = channel;
    address.description.param = parameterID;
    address.XupdateVelmarControlString();
    address.XregenerateProxyKey();
    control = manager().XgetDSPProxyObject ((juce::int64) simulator->deviceID(), &address);
    ASSERT_NE (control, nullptr);
    // Marks the control as used, as a bound control would.
    control->XaddUse();

    // The values the unit holds; the push reads them back once the design runs.
    const juce::String values (address.controlString + ":37\r");
    simulator->setBlob ("/Dev/CurrentValue", juce::MemoryBlock (values.toRawUTF8(), (size_t) values.getNumBytesAsUTF8()));
    compile();
    ASSERT_EQ (push(), VELMAR_DEVICE_READY);
    // The value reaches the control after the push, within 20 seconds.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->XgetValue().toString() == "37"; }, 20000));

    auto status = VELMAR_RESULT_OK;
    juce::String message;
    // The read-back stores the unit's 37 under the same module type, channel and parameter.
    EXPECT_TRUE (device->XretreveDataFromPhysicalDevice (status, message));
    juce::var value;
    ASSERT_NE (module->XgetCurrentValuePreset(), nullptr);
    ASSERT_TRUE (module->XgetCurrentValuePreset()->XgetValue (parameter->modType, channel, 0, parameterID, value));
    EXPECT_EQ ((int) value, 37);
}

// Only the controller sends its generic protocol file and network logic table to the unit, and the
// working file of the push stays behind.
TEST_F (XOrvaneDSPDeviceSimulatorPushTest, TheControllersProtocolsAndNetworkTablesReachTheUnit)
{
    // The generic protocols of the embedded library beside the libraries the proxy uses.
    ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL)
                     ->XloadLibraryXML ("VelmarGenericProtocolConf_xml"));
    auto project = projecttest::makeProject();
    XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
    ASSERT_NE (project->controlSchematic, nullptr);
    // The known protocol appears twice and yields one ID; the unknown protocol is dropped.
    for (int protocol : { C_knownProtocol, C_knownProtocol, C_unknownProtocol })
        addLogicModule (*project->controlSchematic, protocol);

    // The project's controller, driven through one network logic input by another processor.
    auto* source = makeProcessor (project.get()).release();
    ASSERT_TRUE (project->XaddChild (source));
    // Linking source output 1 to the controller's input 0 makes logic entry 0 read (0x0A0B0C0D,
    // 1).
    source->mappedDeviceID = 0x0A0B0C0D;
    // Releasing hands the fixture's processor to the project, so the fixture's TearDown no longer
    // deletes it. The project's clear at the end does.
    auto* controller = device.release();
    controller->parent = project.get();
    ASSERT_TRUE (project->XaddChild (controller));
    controller->controllerOption = true;
    addPoint (*source, 3, VELMAR_IO_OUTPUT);
    addPoint (*source, 3, VELMAR_IO_OUTPUT);
    addPoint (*controller, 3, VELMAR_IO_INPUT);
    ASSERT_NE (source->outputPoints[1]->XcreateNewOutputLink (source->componentID, 1, controller->componentID, 0), nullptr);

    // The netlist's controller option is set as well as the device's.
    netlist->controllerOption = true;
    controller->netlistImage = netlist;
    controller->schematicImage = schematic;
    controller->presetImage = presets;
    controller->thirdPartyImage = config;
    const int holders = proxy->getReferenceCount();
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (controller->XpushProjectToPhysicalDevice (devices, true, false, message)) << message;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN; }, 120000));
    ASSERT_TRUE (settle (*proxy, holders));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    // The unit's protocol file must equal the netlist's new text, hold the one ID, and parse as
    // XML.
    const auto protocols = simulator->getFile ("/root/data/CustomGenericProtocolConf.xml");
    EXPECT_EQ (protocols, netlist->XgetGenericProtocolText());
    EXPECT_EQ (protocolIDsIn (protocols), juce::StringArray ({ "2000001" }));
    EXPECT_TRUE (xmllintAccepts (protocols));
    // The unit's logic config file must equal the netlist's whole logic table.
    const auto logic = simulator->getFile ("/root/data/NetworkLogicConfig.xml");
    ASSERT_EQ (logic, juce::MemoryBlock (netlist->XgetNetworkLogicConfig(), netlist->XgetNetworkLogicConfigSize()));
    EXPECT_EQ (entryOf (static_cast<const juce::uint8*> (logic.getData()), 0), std::make_pair ((juce::uint64) 0x0A0B0C0D, 1));
    // Only the protocol file of the push stays, with what the unit received.
    const auto working = juce::String (controller->mappedDeviceID) + "temp_ControlGenericProtocol.xml";
    // The only leftover is the working file, named by the controller's mapped ID, holding what the
    // unit received.
    EXPECT_EQ (leftovers(), juce::StringArray ({ working }));
    EXPECT_EQ (bytesOf (dataFolder().getChildFile (working)), protocols);
    project->XclearContainer();
}

} // namespace xorvanedspdevicepushtest
