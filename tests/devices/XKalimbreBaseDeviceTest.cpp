/*
 * Checks how a console device of the older family answers from its model definition, fills its
 * property rows and bill-of-materials row, picks editors from its children, exchanges channel
 * names with a mapped network audio unit, and reads its mapping attributes from XML. Model tests
 * point the device's definition at a model the test owns through a unique_ptr, built by
 * olderModel. The editor tests install factory creators that make plain named components. TearDown
 * removes those creators and deletes the physical device manager singleton before the base
 * teardown runs.
 */
#include "live/LiveTestSupport.h"
#include "devices/DanteChannelTestSupport.h"
#include "devices/XKalConsoleDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XPropertyDataList.h"
#include "ids/XDanteDeviceID.h"
#include "live/XDantePhysicalDevice.h"
#include "live/XPhysicalDeviceManager.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "model/XObjectFactory.h"

namespace xkalimbrebasedevicetest
{

// The older family's user-configured device base, through its console.

using namespace livetest;
using namespace dantechannels;

namespace
{
    // A model of the older family with a distinct number in every field.
    std::unique_ptr<XKalimbreDeviceDefinition> olderModel()
    {
        // The counts and limits take the numbers 11 to 25 in field order, so a wrong getter shows
        // up as a wrong number; numLogOut and maxAudioIO both hold 16.
        auto model = std::make_unique<XKalimbreDeviceDefinition>();
        model->name = "KAL_CONSOLE_T";
        model->description = "Console T";
        model->manufacturer = "Velmar";
        model->processorName = "KALIMBRE_SHARC";
        model->physicalModel = "KAL_CONSOLE_PHYS";
        model->numIn = 11;
        model->numOut = 12;
        model->numNetIn = 13;
        model->numNetOut = 14;
        model->numLogIn = 15;
        model->numLogOut = 16;
        model->maxAudioIO = 16;
        model->maxNetworkAudioIO = 17;
        model->maxReservedIO = 18;
        model->maxLogicIO = 19;
        model->hwModuleID = 20;
        model->maxHWChannels = 21;
        model->sysModuleID = 22;
        model->maxSysChannels = 23;
        model->cpuModuleID = 24;
        model->maxCPUChannels = 25;
        // The five flags alternate false and true, so a getter that reads a neighbouring flag, or
        // inverts one, gives an answer other than the expected one.
        model->fixedArchitecture = false;
        model->exportDesign = true;
        model->importDesign = false;
        model->configMapping = true;
        model->controlMapping = false;
        // dspDeviceType is 0, the same as the bare device's answer, so the DSP type row cannot
        // tell a model answer from a default.
        model->dspDeviceType = 0;
        return model;
    }

    // The fixture undoes the global state the tests change: the editor creators in the object
    // factory and the physical device manager instance.
    class XKalimbreBaseDeviceTest : public LiveTest
    {
    protected:
        void TearDown() override
        {
            // Setting each editor name's creator to null stops the factory from making the
            // recording components, so a later test gets no XNamedComponent from them.
            for (auto* name : { "XSchematicEditor", "XControlPanelEditor", "XMiniControlPanelEditor" })
                XObjectFactory::XregisterCreator (name, nullptr);
            // Deleting the manager singleton keeps physical device state from one test out of the
            // next.
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
        }

        // Editors are plain named components; the factory gives each its object ID.
        static void recordingEditors()
        {
            // The lambda ignores its argument and returns a new XNamedComponent; callers own each
            // result and delete it themselves.
            for (auto* name : { "XSchematicEditor", "XControlPanelEditor", "XMiniControlPanelEditor" })
                XObjectFactory::XregisterCreator (name, [] (const void*) -> XBaseObject* { return new XNamedComponent(); });
        }

        // Creates a child through the factory with the device as parent, checks that it has the
        // Page type, then adds it; a wrong type records a failure and returns null without adding
        // anything.
        template <typename Page>
        static Page* addChild (XKalConsoleDevice& device, VelmarObjectID id, int order)
        {
            auto* page = dynamic_cast<Page*> (XBaseObject::XcreateObject (id, &device, nullptr));
            EXPECT_NE (page, nullptr) << id;
            if (page == nullptr)
                return nullptr;
            EXPECT_TRUE (device.XaddChild (page));
            // The order is set after XaddChild, so it is the value the editor walk reads later.
            page->displayOrder = order;
            return page;
        }
    };

    // Turns editors into their object IDs, in the same order, so a whole result can be compared
    // with one EXPECT_EQ.
    juce::Array<int> objectIDs (const juce::Array<XBaseObject*>& editors)
    {
        juce::Array<int> ids;
        for (auto* e : editors)
            ids.add ((int) e->objectID);
        return ids;
    }
}

TEST_F (XKalimbreBaseDeviceTest, AnswersComeFromTheOlderFamilyModel)
{
    auto model = olderModel();
    XKalConsoleDevice device;
    XKalConsoleDevice bare;
    device.definition = model.get();

    // Each row asks one getter of the device with the model and of the bare device with no
    // definition, and compares both answers as text.
    struct Case
    {
        const char* what;
        std::function<juce::String (XKalConsoleDevice&)> ask;
        const char* withModel;
        const char* without;
    };
    // The cast through int makes bools and enums print as 0 or 1, to match the strings in the
    // table.
    auto number = [] (auto value) { return juce::String ((int) value); };
    // Without a model, fixed architecture answers 1 and the network view ID stays at the same
    // constant; every other getter gives 0 or an empty string.
    const Case cases[] = {
        { "DSP type", [&] (XKalConsoleDevice& d) { return number (d.XgetDSPDeviceType()); }, "0", "0" },
        { "model", [] (XKalConsoleDevice& d) { return d.XgetDeviceModel(); }, "KAL_CONSOLE_T", "" },
        { "physical model", [] (XKalConsoleDevice& d) { return d.XgetDevicePhysicalModelName(); }, "KAL_CONSOLE_PHYS", "" },
        { "processor", [] (XKalConsoleDevice& d) { return d.XgetDevicePhysicalProcessorName(); }, "KALIMBRE_SHARC", "" },
        { "fixed architecture", [&] (XKalConsoleDevice& d) { return number (d.XisDeviceFixedArchitecture()); }, "0", "1" },
        // Crossed: import answers the export flag and export the import flag.
        { "import", [&] (XKalConsoleDevice& d) { return number (d.XisSupportImportDesign()); }, "1", "0" },
        { "export", [&] (XKalConsoleDevice& d) { return number (d.XisSupportExportDesign()); }, "0", "0" },
        { "config mapping", [&] (XKalConsoleDevice& d) { return number (d.XisSupportConfigMapping()); }, "1", "0" },
        { "control mapping", [&] (XKalConsoleDevice& d) { return number (d.XisSupportControlMapping()); }, "0", "0" },
        { "max audio", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxAudioIO()); }, "16", "0" },
        { "max network audio", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxNetworkAudioIO()); }, "17", "0" },
        { "max reserved", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxReservedIO()); }, "18", "0" },
        { "max logic", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxLogicIO()); }, "19", "0" },
        { "hardware module", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceHWModuleID()); }, "20", "0" },
        { "hardware channels", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxHWChannel()); }, "21", "0" },
        { "system module", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceSysModuleID()); }, "22", "0" },
        { "system channels", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxSysChannel()); }, "23", "0" },
        { "CPU module", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceCPUModuleID()); }, "24", "0" },
        { "CPU channels", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxCPUChannel()); }, "25", "0" },
        // Not answered from the model: the device base's defaults.
        { "max control", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxControlIO()); }, "0", "0" },
        { "max trigger", [&] (XKalConsoleDevice& d) { return number (d.XgetDeviceMaxTriggerIO()); }, "0", "0" },
        { "network view", [&] (XKalConsoleDevice& d) { return number (d.XgetNetworkViewGUIObjectID()); }, "410001", "410001" },
    };
    // A failing row is named by its what text, so the table can be read without line positions.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.ask (device), c.withModel) << c.what;
        EXPECT_EQ (c.ask (bare), c.without) << c.what;
    }

    // A model of another family counts as none.
    XOrvaneDeviceDefinition newer;
    // The bare device now has a non-null definition of another family, yet both checks expect the
    // answers of the no-model column.
    newer.name = "NEWER";
    bare.definition = &newer;
    EXPECT_EQ (bare.XgetDeviceModel(), "");
    EXPECT_EQ (bare.XgetDeviceMaxAudioIO(), 0);
    device.definition = nullptr;
}

TEST_F (XKalimbreBaseDeviceTest, PointCountsFromTheModelOtherKindsFromTheUnit)
{
    auto model = olderModel();
    XKalConsoleDevice device;
    device.definition = model.get();
    struct Case
    {
        VelmarIOType type;
        VelmarIOBehavior behaviour;
        int expected;
    };
    // Types 4, 2 and 5 read numIn/numOut, numNetIn/numNetOut and numLogIn/numLogOut for input and
    // output, so the expected values are those olderModel fields, 11 to 16.
    const Case cases[] = {
        { 4, VELMAR_IO_INPUT, 11 }, { 4, VELMAR_IO_OUTPUT, 12 },
        { 2, VELMAR_IO_INPUT, 13 }, { 2, VELMAR_IO_OUTPUT, 14 },
        { 5, VELMAR_IO_INPUT, 15 }, { 5, VELMAR_IO_OUTPUT, 16 },
        // Any other kind asks the mapped unit: none is mapped.
        { 0, VELMAR_IO_INPUT, 0 }, { 3, VELMAR_IO_OUTPUT, 0 }, { 4, (VelmarIOBehavior) 2, 0 },
    };
    // The trace prints type and behaviour as ints, so a failing row can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ (device.XgetNumIOPoints (c.type, c.behaviour), c.expected) << (int) c.type << " " << (int) c.behaviour;

    // With no definition, even a type the model would count answers 0.
    XKalConsoleDevice bare;
    EXPECT_EQ (bare.XgetNumIOPoints (4, VELMAR_IO_INPUT), 0);
    device.definition = nullptr;
}

TEST_F (XKalimbreBaseDeviceTest, ManufacturerAndModelInPropertiesAndBillOfMaterials)
{
    struct Case
    {
        const char* definedBy;          // "" without a model
        const char* manufacturerOverride;
        const char* modelOverride;
        const char* propertyManufacturer;
        const char* propertyModel;
        bool readOnly;
        const char* bomManufacturer;
        const char* bomModel;
    };
    // Rows: in the first two, the model's maker makes both slots read-only and shows its own maker
    // and description in the properties, while the bill takes any non-empty override; with maker
    // "Unknown", the manufacturer override wins in the properties and both slots stay editable;
    // with no model, the overrides fill every text.
    const Case cases[] = {
        { "Velmar", "", "", "Velmar", "Console T", true, "Velmar", "Console T" },
        // The model's own maker wins in the properties; the bill takes the overrides.
        { "Velmar", "Acme", "X1", "Velmar", "Console T", true, "Acme", "X1" },
        { "Unknown", "Acme", "", "Acme", "Console T", false, "Acme", "Console T" },
        { "Unknown", "", "", "Unknown", "Console T", false, "Unknown", "Console T" },
        { "", "Acme", "X1", "Acme", "X1", false, "Acme", "X1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.definedBy) + "/" + c.manufacturerOverride + "/" + c.modelOverride);
        auto model = olderModel();
        // Only the maker changes per row; the model text in both places comes from the description
        // "Console T", not from the name.
        model->manufacturer = c.definedBy;
        XKalConsoleDevice device;
        // An empty maker stands for no model: the definition stays null, and only the overrides
        // can supply the two texts.
        device.definition = juce::String (c.definedBy).isEmpty() ? nullptr : model.get();
        device.manufacturerOverride = c.manufacturerOverride;
        device.modelOverride = c.modelOverride;

        XPropertyDataList list;
        // Slots 20 and 42 of the list are where the manufacturer and model rows land.
        device.XloadPropertyAttributes (list, true, true);
        EXPECT_EQ (list.slots[20].value.toString(), c.propertyManufacturer);
        EXPECT_EQ (list.slots[42].value.toString(), c.propertyModel);
        EXPECT_EQ (list.slots[20].readOnly, c.readOnly);
        EXPECT_EQ (list.slots[42].readOnly, c.readOnly);

        XBOMData row;
        juce::Array<XBOMData*> rows;
        bool added = false;
        int item = 0, sub = 0;
        // The call gets a fresh row and zero counters; only the row's manufacturer, model and
        // configuration are checked, not rows, added or the counters.
        device.XfillBOMList (&row, true, added, rows, true, item, sub);
        EXPECT_EQ (row.manufacturer, c.bomManufacturer);
        EXPECT_EQ (row.model, c.bomModel);
        EXPECT_TRUE (row.configuration.isEmpty());   // no card rows
        device.definition = nullptr;
    }

    XKalConsoleDevice device;
    juce::Array<XBOMData*> rows;
    bool added = false;
    int item = 0, sub = 0;
    // With a null row the call logs its null line exactly once and appends nothing to rows.
    device.XfillBOMList (nullptr, true, added, rows, true, item, sub);
    EXPECT_EQ (countInLog ("XKalimbreBaseDevice::XfillBOMList: null bomData"), 1);
    EXPECT_TRUE (rows.isEmpty());
}

TEST_F (XKalimbreBaseDeviceTest, EditorsFollowTheFirstChildsKind)
{
    recordingEditors();
    struct Case
    {
        const char* what;
        VelmarObjectID first;        // object ID of the first child; 0 for none
        juce::Array<int> orders;     // display orders of further children of the first's kind
        bool result;
        int kind;
        juce::Array<int> editors;
        int logged;                  // "Not able to obtain child" lines
    };
    // Rows: a first child of the schematic or mini page kind gives one editor and kind 0; a page
    // kind gives kind 1 and one editor per page from order 0 with no gap, so orders 0 1 3 give two
    // and 0 1 2 give three; no child, or a web page first, gives false, kind 0 and one log line.
    const Case cases[] = {
        { "no child", 0, {}, false, 0, {}, 1 },
        { "schematic", 130005, {}, true, 0, { 220001 }, 0 },
        { "mini page", 130008, {}, true, 0, { 220005 }, 0 },
        { "PC pages 0 1 3", 130007, { 1, 3 }, true, 1, { 220004, 220004 }, 0 },
        { "touch pages 0 1 2", 130013, { 1, 2 }, true, 1, { 220011, 220011, 220011 }, 0 },
        { "newer pages 0 1", 130020, { 1 }, true, 1, { 220011, 220011 }, 0 },
        { "web page first", 130015, {}, false, 0, {}, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The log is counted before each row and compared as a difference, because it keeps the
        // lines of earlier rows.
        const int before = countInLog ("XKalimbreBaseDevice::XcreateObjectEditor: Not able to obtain child for device");
        XKalConsoleDevice device;
        if (c.first != 0)
        {
            auto* first = XBaseObject::XcreateObject (c.first, &device, nullptr);
            ASSERT_NE (first, nullptr);
            ASSERT_TRUE (device.XaddChild (first));
            first->displayOrder = 0;
            for (int order : c.orders)
            {
                auto* page = XBaseObject::XcreateObject (c.first, &device, nullptr);
                ASSERT_TRUE (device.XaddChild (page));
                page->displayOrder = order;
            }
        }
        // kind starts at 7, a value that no row expects, so each row shows that the call wrote
        // kind.
        VelmarEditingPanelType kind = 7;
        juce::Array<XBaseObject*> editors;
        EXPECT_EQ (device.XcreateObjectEditor (nullptr, kind, editors), c.result);
        EXPECT_EQ (kind, c.kind);
        EXPECT_EQ (objectIDs (editors), c.editors);
        EXPECT_EQ (countInLog ("XKalimbreBaseDevice::XcreateObjectEditor: Not able to obtain child for device") - before, c.logged);
        // The caller owns the returned editors.
        for (auto* e : editors)
            delete e;
    }
}

TEST_F (XKalimbreBaseDeviceTest, PageWalkSkipsOtherKindsButCountsTheirOrder)
{
    recordingEditors();
    XKalConsoleDevice device;
    // PC pages hold orders 0 and 2, and a web page holds 1; the walk still reaches order 2 and
    // gives two editors, so the web page fills the gap without getting an editor.
    addChild<XControlPanelPCContainer> (device, 130007, 0);
    addChild<XControlPanelWebContainer> (device, 130015, 1);   // another kind holds order 1
    addChild<XControlPanelPCContainer> (device, 130007, 2);
    VelmarEditingPanelType kind = 0;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (device.XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, 1);
    EXPECT_EQ (objectIDs (editors), juce::Array<int> ({ 220004, 220004 }));
    for (auto* e : editors)
        delete e;

    // No page holds order 0: true, no editor.
    XKalConsoleDevice later;
    // The single page starts at order 1, so the walk from order 0 finds nothing; kind still holds
    // 1 from the call above.
    addChild<XControlPanelPCContainer> (later, 130007, 1);
    juce::Array<XBaseObject*> none;
    EXPECT_TRUE (later.XcreateObjectEditor (nullptr, kind, none));
    EXPECT_EQ (kind, 1);
    EXPECT_TRUE (none.isEmpty());

    // The factory making no page editor still gives true.
    XObjectFactory::XregisterCreator ("XControlPanelEditor", nullptr);
    EXPECT_TRUE (device.XcreateObjectEditor (nullptr, kind, none));
    EXPECT_TRUE (none.isEmpty());
}

TEST_F (XKalimbreBaseDeviceTest, AnEditorForOneChild)
{
    recordingEditors();
    XKalConsoleDevice device;
    struct Case
    {
        VelmarObjectID child;
        int editor;   // 0: none
    };
    // Every child is added to the same device, so each lookup searches a growing list; the web
    // page, which gives no editor as a first child in the walk, gets one here.
    const Case cases[] = { { 130005, 220001 }, { 130008, 220005 }, { 130007, 220004 },
                           { 130013, 220011 }, { 130015, 220013 }, { 130020, 220011 } };
    for (const auto& c : cases)
    {
        auto* child = XBaseObject::XcreateObject (c.child, &device, nullptr);
        ASSERT_TRUE (device.XaddChild (child)) << c.child;
        // The unique_ptr owns each editor, so it is freed on every pass.
        std::unique_ptr<XBaseObject> editor (device.XcreateObjectEditorForChild (nullptr, child));
        ASSERT_NE (editor, nullptr) << c.child;
        EXPECT_EQ ((int) editor->objectID, c.editor) << c.child;
    }

    // A page of the right kind that was never added is refused like a null child, and both log the
    // not-found line, two in all.
    XControlPanelPCContainer stranger;
    EXPECT_EQ (device.XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (device.XcreateObjectEditorForChild (nullptr, nullptr), nullptr);
    EXPECT_EQ (countInLog ("XKalimbreBaseDevice->XcreateObjectEditorForChild: Child not found!"), 2);

    // A child of no editor kind.
    auto* other = XBaseObject::XcreateObject (130001, &device, nullptr);
    ASSERT_NE (other, nullptr);
    ASSERT_TRUE (device.XaddChild (other));
    EXPECT_EQ (device.XcreateObjectEditorForChild (nullptr, other), nullptr);
    EXPECT_EQ (countInLog ("XKalimbreBaseDevice::XcreateObjectEditorForChild: Not able to obtain child for device"), 1);
}

TEST_F (XKalimbreBaseDeviceTest, DantePushSendsOnlySetAndChangedTexts)
{
    // The recording unit starts with three transmit and three receive names and records each call
    // it receives as a text in calls.
    auto proxy = danteProxy ("Stage", 3, 3, 0x78);
    RecordingDante unit (proxy.get());
    unit.transmitNames = { "Main L", "tx1", "tx2" };
    unit.receiveNames = { "rx0", "rx1", "rx2" };
    XKalConsoleDevice device (&unit);
    XKalConsoleDevice source;

    // The third and fourth arguments are the point's two texts; the output points take transmit
    // channels 0, 1 and 2 in the order they are created, and the input points take receive
    // channels 0 and 1.
    networkPoint (device, VELMAR_IO_OUTPUT, "Main L", "");   // equal to the unit's name: not sent
    networkPoint (device, VELMAR_IO_OUTPUT, "", "");         // nothing to send
    networkPoint (device, VELMAR_IO_OUTPUT, "", "Out 3");    // the second label
    auto* fed = networkPoint (device, VELMAR_IO_INPUT, "Mic", "");
    networkPoint (device, VELMAR_IO_INPUT, "rx1", "");

    auto sourceProxy = danteProxy ("Rack", 2, 2, 0x78);
    RecordingDante sourceUnit (sourceProxy.get());
    XKalConsoleDevice mappedSource (&sourceUnit);
    // The source device's mapped unit is named Rack, and its output 0 is named Feed; the pushed
    // subscription names the two as Rack@Feed.
    networkPoint (mappedSource, VELMAR_IO_OUTPUT, "Feed", "");
    XSystemNetworkAudioLink cable;
    cable.sourceComponent = &mappedSource;
    cable.sourceOutIndex = 0;
    fed->inputLink = &cable;

    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    juce::Array<XPhysicalDevice*> devices;
    EXPECT_TRUE (device.XpushProjectPreProcessing (status, message));
    // Calling the XKalimbreBaseDevice version directly bypasses any override in XKalConsoleDevice;
    // devices stays empty.
    EXPECT_TRUE (device.XKalimbreBaseDevice::XpushProjectToPhysicalDevice (devices, true, true, message));   // neither flag counts
    EXPECT_TRUE (device.XpushProjectPostProcessing (status, message));
    // Expected order: mute 0 1 to mute 2 1 come first and the matching 0 calls come last; transmit
    // 2 is renamed, because 0 already has the unit's name and 1 has no text; receive 0 is renamed
    // Mic and subscribed to its link's source; receive 1 and 2, with no incoming link, are
    // cleared.
    EXPECT_EQ (unit.calls, juce::StringArray ({ "mute 0 1", "mute 1 1", "mute 2 1",
                                                "tx 2 Out 3",
                                                "rx 0 Mic", "connect 0 Rack@Feed", "clear 1", "clear 2",
                                                "mute 0 0", "mute 1 0", "mute 2 0" }));
    EXPECT_TRUE (message.isEmpty());
    EXPECT_TRUE (devices.isEmpty());
    // cable is destroyed before device at the end of the scope, so the point's link is cleared
    // first to leave no pointer to it.
    fed->inputLink = nullptr;

    // Without a mapped unit, or one that is no Dante unit: true, nothing called.
    XKalConsoleDevice alone;
    // alone's point has a text to send, but with no unit mapped all three steps still return true.
    networkPoint (alone, VELMAR_IO_OUTPUT, "A", "");
    EXPECT_TRUE (alone.XpushProjectPreProcessing (status, message));
    EXPECT_TRUE (alone.XKalimbreBaseDevice::XpushProjectToPhysicalDevice (devices, false, false, message));
    EXPECT_TRUE (alone.XpushProjectPostProcessing (status, message));
}

TEST_F (XKalimbreBaseDeviceTest, DantePointsNamedAfterTheMappedUnit)
{
    auto proxy = danteProxy ("Stage", 2, 2, 0x78);
    RecordingDante unit (proxy.get());
    // The second receive name holds only spaces, and the second transmit label is empty, so each
    // side has one channel that falls back.
    unit.receiveNames = { "Mic A", "  " };
    unit.transmitNames = { "tx0", "tx1" };
    unit.transmitLabels = { "Lab0", "" };
    XKalConsoleDevice device (&unit);
    struct Case
    {
        VelmarIOBehavior behaviour;
        int channel;
        const char* after;
    };
    const Case cases[] = {
        { VELMAR_IO_INPUT, 0, "Mic A" },
        { VELMAR_IO_INPUT, 1, "" },        // a blank name gives an empty label
        { VELMAR_IO_INPUT, 5, "keep" },    // above the channel count: kept
        { VELMAR_IO_OUTPUT, 0, "Lab0" },
        { VELMAR_IO_OUTPUT, 1, "tx1" },    // no label: the channel name
        { VELMAR_IO_OUTPUT, 2, "keep" },   // at the count but past the lists: kept
    };
    juce::Array<XSystemNetworkAudioIO*> points;
    for (const auto& c : cases)
    {
        points.add (networkPoint (device, c.behaviour, "keep", ""));
        // danteIndex picks the unit channel whose name the point takes; every point starts with
        // label keep, so an untouched label shows.
        points.getLast()->danteIndex = c.channel;
    }
    int inputs = -1, outputs = -1;
    // Both counts start at -1 and come back as 2, the channel counts the proxy was built with,
    // whatever indices the points hold.
    device.XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_EQ (inputs, 2);
    EXPECT_EQ (outputs, 2);
    for (int i = 0; i < points.size(); ++i)
        EXPECT_EQ (points[i]->label, cases[i].after) << i;
}

TEST_F (XKalimbreBaseDeviceTest, ConfigAddressInUseAndMappingAttributes)
{
    XKalConsoleDevice device;
    device.name = "Desk";
    // The config address check below compares against this control ID set from address text.
    EXPECT_TRUE (device.XsetControlDeviceID ("10.77.0.9"));
    juce::String address ("10.77.0.9"), message;
    EXPECT_TRUE (device.XcheckConfigIPUsed (address, message));
    // The message names the device that uses the address, here Desk.
    EXPECT_EQ (message, "Device Config IP address 10.77.0.9 is being used by device Desk\n\nPlease enter another IP Address!");
    juce::String other ("10.77.0.8"), untouched ("x");
    // A different address gives false and leaves the message as it was, shown by its earlier text
    // x.
    EXPECT_FALSE (device.XcheckConfigIPUsed (other, untouched));
    EXPECT_EQ (untouched, "x");

    // Read back: the address text and its ID; an element without one still gets the tag.
    auto element = juce::parseXML ("<KALCONSOLE_DEVICE MAPPED_DEVICE_ID=\"1234\" MAPPED_CONTROL_IP=\"10.0.0.2\"/>");
    XKalConsoleDevice loaded;
    EXPECT_TRUE (loaded.XloadXMLAttribute (element.get()));
    EXPECT_EQ (loaded.mappedDeviceID, 1234);
    EXPECT_EQ (loaded.controlIPText, "10.0.0.2");
    // The control ID is built from the MAPPED_CONTROL_IP text; the attribute text is kept as well.
    EXPECT_EQ (loaded.controlDeviceID, 0x0F0000000A000002LL);
    auto plain = juce::parseXML ("<KALCONSOLE_DEVICE/>");
    XKalConsoleDevice none;
    EXPECT_TRUE (none.XloadXMLAttribute (plain.get()));
    // Without the attributes, mappedDeviceID stays 0 and controlDeviceID is the bare tag constant.
    EXPECT_EQ (none.mappedDeviceID, 0);
    EXPECT_EQ (none.controlDeviceID, XBaseDevice::C_controlDeviceIDTag);
    // With no unit mapped, the project permanent ID falls back to componentID.
    EXPECT_EQ (none.XgetDeviceProjectPermID(), none.componentID);
}

} // namespace xkalimbrebasedevicetest
