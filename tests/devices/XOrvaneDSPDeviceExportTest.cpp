/*
 * Tests exporting an Orvane DSP device's schematic design to a file and importing such files into
 * other devices. The fixture registers six card definitions in SetUp. makeDesign builds a device
 * of a test model holding a schematic of two process modules, with optional card modules and an
 * optional own control device loaded from XML, and exported() writes its design to the test home
 * folder. The tests cover the file's contents and round-trip equality, which option cards an
 * import places from the model definition, sampling-rate warnings, refused files leaving the
 * device as it was, failed exports keeping the target file, and randomly mutated files that must
 * either import or be refused with one of two messages.
 */
#include "compiler/CompilerTestSupport.h"
#include "model/ConnectivityTestSupport.h"
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "devices/XDevicePushSteps.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"
#include "support/XDocumentMutation.h"
#include <csignal>
#include <sys/resource.h>

namespace xorvanedspdeviceexporttest
{

using namespace compilertest;

namespace
{
    // The DSP type every schematic fixture here is built for.
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;
    // Card module IDs of the embedded DSP library: audio in, audio out, Dante, network logic,
    // network control.
    constexpr int C_audioInModule = 65527;
    constexpr int C_audioOutModule = 65526;
    constexpr int C_danteModule = 65525;
    constexpr int C_netLogicModule = 65511;
    constexpr int C_netControlModule = 65509;

    // Returns the XML of an own control device with DEF_ID 701012, the given name and two panels
    // in display order, Main then Levels. The name is inserted without escaping, so callers pass
    // plain text. The same string serves makeDesign and the body of a file that has no SCHEMATIC
    // element.
    juce::String ownControlDevice (const char* name)
    {
        return juce::String ("<ORVANE_CONTROL_DEVICE DEF_ID=\"701012\" NAME=\"") + name + "\" PASSWORD=\"1&amp;2\">"
             + "<ORVANE_PANEL DEF_ID=\"130020\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" NAME=\"Main\"/>"
             + "<ORVANE_PANEL DEF_ID=\"130020\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\" NAME=\"Levels\"/>"
             + "</ORVANE_CONTROL_DEVICE>";
    }

    // "slot:points" of every card module (the input side of a pair), in slot order.
    juce::String cardModules (const XSchematicContainer& schematic)
    {
        // Keyed by slot number, so the text comes out in ascending slot order whatever the child
        // order is. emplace keeps the first card seen for a slot. For example, cards in slot 2
        // with 8 points and slot 1 with 4 points give "1:4 2:8".
        std::map<juce::uint32, juce::String> slots;
        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
                slots.emplace (card->slotNumber, juce::String (card->slotNumber) + ":" + juce::String (card->pointsPerCard));
        juce::StringArray texts;
        for (auto& [slot, text] : slots)
            texts.add (text);
        return texts.joinIntoString (" ");
    }

    // The component IDs of the schematic's DSP modules that are not card modules.
    juce::String moduleIDs (const XSchematicContainer& schematic)
    {
        // Card components are skipped before the module cast, so only the other modules are
        // listed, in child order. After an import the round-trip test expects "11 12", the two
        // process modules makeDesign adds.
        juce::StringArray ids;
        for (auto* child : schematic.children)
            if (dynamic_cast<XDSPPhysicalIOCardComponent*> (child) == nullptr)
                if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
                    ids.add (juce::String (module->componentID));
        return ids.joinIntoString (" ");
    }

    // Joins page names in display order with "|". The own control device from ownControlDevice
    // gives "Main|Levels".
    juce::String pageNames (XOrvaneControlDevice& device)
    {
        juce::StringArray names;
        for (auto* page : device.XgetPagesInDisplayOrder())
            names.add (page->name);
        return names.joinIntoString ("|");
    }

    // Exports, fixture files and fuzz input all live under the test environment's home folder.
    juce::File homeFile (const juce::String& name) { return XTestEnvironment::home().getChildFile (name); }

    // Resolves names in the data folder XDevicePushSteps uses. The export tests check that
    // "temp_Schematic.xml" there is removed after an export, and they block it with a folder.
    juce::File dataFile (const juce::String& name)
    {
        return XDevicePushSteps::XgetDataFile (name);
    }
}

class XOrvaneDSPDeviceExportTest : public CompilerTest
{
protected:
    // Each card definition maps a board name used by the model definitions and devices below to
    // one of the card module IDs; the two Dante boards share the Dante module.
    void SetUp() override
    {
        CompilerTest::SetUp();
        conntest::defineCard (600200, "AUDIO_IN4", { { 0, 0, 4 } }, true, 4, 4, 4, C_audioInModule);
        conntest::defineCard (600201, "AUDIO_OUT8", { { 0, 2, 8 } }, true, 4, 8, 8, C_audioOutModule);
        conntest::defineCard (600202, "DANTE_A", {}, true, 4, 4, 16, C_danteModule);
        conntest::defineCard (600203, "DANTE_B", {}, true, 4, 8, 32, C_danteModule);
        conntest::defineCard (600204, "NET_LOGIC", {}, true, 4, 2, 16, C_netLogicModule);
        conntest::defineCard (600205, "NET_VOLT", {}, true, 4, 2, 8, C_netControlModule);
    }

    // A model: plain unless the filler says more; its modules run on "PROC_T".
    XOrvaneDeviceDefinition* defineModel (VelmarObjectID id, const std::function<void (XOrvaneDeviceDefinition&)>& fill = {})
    {
        // The filler runs after the defaults, so it can override them. The option-card cases use
        // this to turn danteOptionAvailable off.
        return conntest::defineDevice ((juce::uint32) id, [&] (XOrvaneDeviceDefinition& d)
        {
            d.dspDeviceType = 1;
            d.processorName = "PROC_T";
            d.danteOptionAvailable = true;
            if (fill)
                fill (d);
        });
    }

    std::unique_ptr<XOrvaneDSPDevice> makeDevice (VelmarObjectID model)
    {
        // The created object is cast, so a model that does not yield an XOrvaneDSPDevice gives
        // null and fails the expectation instead of being used.
        std::unique_ptr<XOrvaneDSPDevice> device (dynamic_cast<XOrvaneDSPDevice*> (XBaseObject::XcreateObject (model, nullptr, nullptr)));
        EXPECT_NE (device, nullptr);
        if (device != nullptr)
            device->mapOnLoad = false;
        return device;
    }

    // A device of the model with a schematic of two modules at the rate, the card modules
    // given and, when named, an own control device.
    std::unique_ptr<XOrvaneDSPDevice> makeDesign (VelmarObjectID model, int rate, const std::vector<std::pair<int, int>>& cards,
                                                  const char* ownDevice)
    {
        auto device = makeDevice (model);
        if (device == nullptr)
            return nullptr;
        // The fixture adds the fixed modules and two process modules with component IDs 11 and 12.
        // release() hands the schematic over, and the device owns it once XaddChild takes it;
        // parent is set before that.
        XSchematicFixture fixture { O };
        fixture.XaddFixedModules();
        fixture.Xadd (schematictest::C_process, 11, 1, 1);
        fixture.Xadd (schematictest::C_process, 12, 1, 1);
        auto* design = fixture.schematic.release();
        design->parent = device.get();
        design->XsetSamplingRate (rate);
        EXPECT_TRUE (device->XaddChild (design));
        // Physical IO is refreshed from the device first, then each requested card module is
        // placed at 4 points. For example, { { C_audioInModule, 1 } } makes cardModules report
        // "1:4".
        device->xupdateSchematicPhysicalIO();
        for (auto [module, slot] : cards)
            design->XreplaceCardModuleToSchematic ((VelmarObjectID) module, (juce::uint32) slot, 4);
        if (ownDevice != nullptr)
        {
            // The wrapper element makes getFirstChildElement return the ORVANE_CONTROL_DEVICE
            // element, which loads into an object created from the same DEF_ID. Registering it
            // afterwards puts it in associatedDeviceIDs, where the second test sees it as 0xFFFF.
            auto element = juce::parseXML ("<ORVANE_DSP_DEVICE>" + ownControlDevice (ownDevice) + "</ORVANE_DSP_DEVICE>");
            auto* child = element->getFirstChildElement();
            auto* object = XBaseObject::XcreateObject (701012, device.get(), nullptr);
            device->ownControlDevice.reset (dynamic_cast<XOrvaneControlDevice*> (object));
            EXPECT_NE (device->ownControlDevice, nullptr);
            EXPECT_TRUE (device->ownControlDevice->XloadXML (child));
            device->xaddDefaultControlDeviceToAssociateList();
        }
        return device;
    }

    // Exports the device's design to a file of the test's home folder.
    juce::File exported (XOrvaneDSPDevice& device, const juce::String& name = "design.xml")
    {
        // EXPECT rather than ASSERT, so a failed export still returns the path, and later reads
        // compare against whatever the file holds.
        const auto file = homeFile (name);
        EXPECT_TRUE (device.XexportSchematic (file));
        return file;
    }
};

TEST_F (XOrvaneDSPDeviceExportTest, ExportAndImportAgainGiveTheSameFile)
{
    defineModel (701016, [] (XOrvaneDeviceDefinition& d) { d.hwPanelName = "P16"; });
    auto device = makeDesign (701016, 1, { { C_audioInModule, 1 }, { C_audioOutModule, 2 } }, "Own Panel");
    ASSERT_NE (device, nullptr);
    const auto before = cardModules (*device->XgetSchematic());
    const auto file = exported (*device);

    // The file: the schematic document type, no card modules, the own control device.
    juce::String app, version;
    VelmarOemID oem;
    EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (file, app, version, oem), 1);
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<ORVANE_CONTROL_DEVICE"));
    auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    auto* schematicElement = root->getChildByName ("SCHEMATIC");
    ASSERT_NE (schematicElement, nullptr);
    // The card module IDs defined above all begin with 655, so no child of SCHEMATIC may carry
    // such a DEF_ID: card modules are not written to the file.
    for (auto* child : schematicElement->getChildIterator())
        EXPECT_FALSE (child->getStringAttribute ("DEF_ID").startsWith ("655")) << child->toString();
    // The device itself is unchanged.
    EXPECT_EQ (cardModules (*device->XgetSchematic()), before);
    // The temporary file the export writes in the data folder is gone afterwards.
    EXPECT_FALSE (dataFile ("temp_Schematic.xml").exists());

    // Into a fresh device of the same model: the same design, written again the same.
    auto other = makeDesign (701016, 1, {}, nullptr);
    // Other cards than the exporting device's: one in the third slot, and a name of no board.
    other->slotCardNames[2] = "AUDIO_OUT8";
    // Slot index 2 shows up as slot 3 in the result. AUDIO_OUT8 gives 8 points, so the expectation
    // is "3:8". The unknown board name at index 5 places nothing.
    other->slotCardNames[5] = "NO_SUCH_BOARD";
    // Preset so the test can show that a successful import leaves the message untouched.
    juce::String message ("earlier");
    ASSERT_TRUE (other->XimportSchematic (file, message));
    EXPECT_EQ (message, "earlier");
    auto* imported = other->XgetSchematic();
    ASSERT_NE (imported, nullptr);
    // The imported schematic replaces the device's existing one rather than being added beside it.
    EXPECT_EQ (other->children.size(), 1);
    EXPECT_EQ (moduleIDs (*imported), "11 12");
    // The importing device's slot cards, at the board's full point count.
    EXPECT_EQ (cardModules (*imported), "3:8");
    ASSERT_NE (other->ownControlDevice, nullptr);
    EXPECT_EQ (other->ownControlDevice->name, "Own Panel");
    EXPECT_EQ (pageNames (*other->ownControlDevice), "Main|Levels");
    // The own control device from the file is the only associated device.
    EXPECT_EQ (other->associatedDeviceIDs, juce::Array<juce::uint16> ({ XOrvaneDSPDevice::C_ownControlDeviceID }));
    // The re-export must match the first file exactly.
    EXPECT_EQ (exported (*other, "again.xml").loadFileAsString(), text);
    // Both devices run at rate 1, so no rate warning is shown.
    EXPECT_TRUE (prompt.shown.empty());
}

// The target starts with its own control device and an extra associated ID 7. Importing a file
// without ORVANE_CONTROL_DEVICE removes the own control device and its 0xFFFF entry but keeps 7.
TEST_F (XOrvaneDSPDeviceExportTest, AFileWithoutOwnControlDeviceTakesTheImportersAway)
{
    defineModel (701016);
    auto source = makeDesign (701016, 0, {}, nullptr);
    const auto file = exported (*source);
    EXPECT_FALSE (file.loadFileAsString().contains ("ORVANE_CONTROL_DEVICE"));

    auto target = makeDesign (701016, 0, {}, "Old Panel");
    target->associatedDeviceIDs.add (7);
    ASSERT_EQ (target->associatedDeviceIDs, juce::Array<juce::uint16> ({ 0xFFFF, 7 }));
    juce::String message;
    ASSERT_TRUE (target->XimportSchematic (file, message));
    EXPECT_EQ (target->ownControlDevice, nullptr);
    EXPECT_EQ (target->associatedDeviceIDs, juce::Array<juce::uint16> ({ 7 }));
}

TEST_F (XOrvaneDSPDeviceExportTest, UnsuitableFilesLeaveTheDeviceAsItWas)
{
    defineModel (701016);
    auto device = makeDesign (701016, 0, { { C_audioInModule, 1 } }, "Kept");
    auto* design = device->XgetSchematic();

    // A design of the older family.
    auto older = makeDesign (701016, 0, {}, nullptr);
    // Saved with XsaveSchematicXML directly, so the file holds a schematic of another DSP type
    // than the devices here.
    older->XgetSchematic()->XsetDSPType (VELMAR_DSP_TYPE_KALIMBRE);
    const auto olderFile = homeFile ("older.xml");
    ASSERT_TRUE (older->XgetSchematic()->XsaveSchematicXML (olderFile, true));
    const auto notXML = homeFile ("text.xml");
    ASSERT_TRUE (notXML.replaceWithText ("not a design"));
    const auto noSchematic = homeFile ("panel.xml");
    ASSERT_TRUE (noSchematic.replaceWithText ("<?xml version=\"1.0\"?><VELMAR>" + ownControlDevice ("X") + "</VELMAR>"));

    struct Case
    {
        const char* what;
        juce::File file;
        int row;
    };
    // Only the file of the other DSP type gives message 261, whose text is checked after the loop.
    // Unreadable XML, a missing SCHEMATIC element, a missing file and a folder all give 260.
    const Case cases[] = {
        { "DSP type 0", olderFile, 261 },
        { "not XML", notXML, 260 },
        { "no schematic element", noSchematic, 260 },
        { "no file", homeFile ("missing.xml"), 260 },
        { "a folder", XTestEnvironment::home(), 260 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Preset so the test can show that every refusal overwrites the message.
        juce::String message ("replaced");
        EXPECT_FALSE (device->XimportSchematic (c.file, message));
        EXPECT_EQ (message, XLiteral::get (c.row));
        // After each refusal the same schematic object, its card modules and the own control
        // device "Kept" are all still in place.
        EXPECT_EQ (device->XgetSchematic(), design);
        EXPECT_EQ (device->children.size(), 1);
        EXPECT_EQ (cardModules (*design), "1:4");
        ASSERT_NE (device->ownControlDevice, nullptr);
        EXPECT_EQ (device->ownControlDevice->name, "Kept");
    }
    EXPECT_EQ (XLiteral::get (261),
               "The device design is NOT suitable for this type of device! Please select a matching design for this device.");

    // A device whose model is not a newer-family device definition.
    auto bare = makeDevice (701016);
    ASSERT_NE (bare, nullptr);
    // With no definition the import fails with message 140 before it adds any schematic.
    bare->definition = nullptr;
    juce::String message;
    EXPECT_FALSE (bare->XimportSchematic (olderFile, message));
    EXPECT_EQ (message, XLiteral::get (140));
    EXPECT_TRUE (bare->children.isEmpty());
}

// Each case defines its own model ID, so the definitions do not overwrite one another. Slot 31
// gets the Dante card, 33 and 34 the network logic and voltage cards, and 32 the card placed under
// presetTrigger.
TEST_F (XOrvaneDSPDeviceExportTest, ImportPlacesTheModelsOptionCards)
{
    struct Case
    {
        const char* name;
        int rate;                       // the importing device's
        juce::StringArray danteNames;
        bool danteOption, fixedArchi, gpio, fixedMods, presetTrigger;
        const char* cards;              // option-slot card modules, "slot:points"
    };
    const Case cases[] = {
        { "built-in Dante at the second rate", 1, { "DANTE_A", "DANTE_B" }, false, false, false, false, false, "31:32" },
        { "a rate beyond the names takes the first", 3, { "DANTE_A", "DANTE_B", "DANTE_A" }, false, false, false, false, false, "31:16" },
        { "a short list gives no card", 2, { "DANTE_A", "DANTE_B" }, false, false, false, false, false, "" },
        { "optional Dante: the device's own card and count", 0, {}, true, false, false, false, false, "31:6" },
        { "network GPIO with the stored counts, not clamped", 0, {}, true, false, true, false, false, "31:6 33:40 34:1" },
        { "a fixed architecture places none of them", 0, { "DANTE_A" }, false, true, true, false, true, "32:8" },
        { "fixed modules keep the preset trigger out", 0, {}, true, false, false, true, true, "31:6" },
    };
    // One model per case, in case order; the ASSERT below keeps the two arrays the same length.
    const VelmarObjectID models[] = { 701016, 701017, 701018, 701019, 701020, 701022, 700700 };
    ASSERT_EQ (std::size (models), std::size (cases));
    int next = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto model = models[next++];
        defineModel (model, [&] (XOrvaneDeviceDefinition& d)
        {
            d.danteOptionAvailable = c.danteOption;
            for (int i = 0; i < c.danteNames.size(); ++i)
                d.danteDefaultCard[i] = c.danteNames[i];
            d.fixedArchitecture = c.fixedArchi;
            d.networkGPIOAvailable = c.gpio;
            d.networkLogicCard = "NET_LOGIC";
            d.networkVoltageCard = "NET_VOLT";
            d.fixedModules = c.fixedMods;
            d.presetTrigger = c.presetTrigger;
        });
        // The design comes at the importing device's rate: no rate change.
        auto source = makeDesign (model, c.rate, {}, nullptr);
        const auto file = exported (*source);
        auto target = makeDesign (model, c.rate, {}, nullptr);
        // The importing device's own Dante card and stored point counts, set before the import
        // reads them. DANTE_B at 6 points gives "31:6", and the network counts 40 and 1 appear
        // unclamped even though those boards were defined with 16 and 8.
        target->danteCardName = "DANTE_B";
        target->danteNumPoints = 6;
        target->netLogicNumPoints = 40;
        target->netControlNumPoints = 1;
        juce::String message;
        ASSERT_TRUE (target->XimportSchematic (file, message));
        // Traced: at rate 1 the names give DANTE_B, defined with 32 points, so "31:32". At rate 3,
        // past the three names, the first (DANTE_A, 16) is taken. At rate 2 with only two names no
        // card is placed.
        EXPECT_EQ (cardModules (*target->XgetSchematic()), juce::String (c.cards));
        // The import keeps the importing device's rate.
        EXPECT_EQ (target->XgetComponentSamplingRate(), c.rate);
    }
}

TEST_F (XOrvaneDSPDeviceExportTest, ADesignOfAnotherRateWarnsOnlyAboutModulesTheRateCannotRun)
{
    defineModel (701016);
    // The module kind of the two process modules; its excludedSamplingRate string lists the rates
    // it cannot run at.
    auto* kind = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ("T_PROC_0"));
    ASSERT_NE (kind, nullptr);
    struct Case
    {
        const char* what;
        int fileRate, deviceRate;
        juce::String excluded;    // rates the module kind cannot run at
        bool warned;
    };
    const Case cases[] = {
        { "same rate, no check", 0, 0, "0", false },
        { "another rate, all modules run", 1, 0, "", false },
        { "another rate the modules cannot run at", 0, 2, "2", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The definition is shared, so each case sets it, and it is cleared again after the loop
        // to keep other tests unaffected.
        kind->excludedSamplingRate = c.excluded;
        auto source = makeDesign (701016, c.fileRate, {}, nullptr);
        const auto file = exported (*source);
        auto target = makeDesign (701016, c.deviceRate, {}, nullptr);
        // Cleared per case so the count below reflects this import alone.
        prompt.shown.clear();
        juce::String message;
        ASSERT_TRUE (target->XimportSchematic (file, message));
        EXPECT_EQ (target->XgetComponentSamplingRate(), c.deviceRate);
        // An excluded rate is checked only when the file's rate differs from the device's. For
        // example, "0" excluded with both at 0 gives no box, and file 0 into device 2 with "2"
        // excluded gives one box.
        ASSERT_EQ (prompt.shown.size(), c.warned ? 1u : 0u);
        if (c.warned)
        {
            const auto& box = prompt.shown.front();
            EXPECT_EQ (box.icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (box.title, "Warning Detected!");
            EXPECT_EQ (box.okText, "Ok");
            EXPECT_EQ (box.cancelText, "Cancel");
            // One line for each module the rate cannot run.
            EXPECT_TRUE (box.message.startsWith ("\"M11\" -- ")) << box.message;
            EXPECT_TRUE (box.message.contains ("\"M12\" -- ")) << box.message;
        }
    }
    kind->excludedSamplingRate = {};
}

TEST_F (XOrvaneDSPDeviceExportTest, AFailedExportKeepsTheTarget)
{
    defineModel (701016);
    auto device = makeDesign (701016, 0, {}, "Own");
    const auto target = homeFile ("kept.xml");
    ASSERT_TRUE (target.replaceWithText ("old design"));
    // Collects log lines, so each failure path can be told apart by its message.
    LogCapture capture;

    // The temporary file cannot be made.
    ASSERT_TRUE (dataFile ("temp_Schematic.xml").createDirectory().wasOk());
    EXPECT_FALSE (device->XexportSchematic (target));
    EXPECT_TRUE (capture.lines().contains ("XOrvaneDSPDevice::XexportSchematic: Error creating temp file"));
    EXPECT_EQ (target.loadFileAsString(), "old design");
    ASSERT_TRUE (dataFile ("temp_Schematic.xml").deleteRecursively());

    // The writes fail at the file size limit: the partial file never replaces the target.
    const auto exportSize = exported (*device, "whole.xml").getSize();
    const auto logSize = XLogger::C_logFilePtr->getSize();
    ASSERT_LT (logSize + 1024, exportSize);
    {
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process. Ignoring it turns
        // the overflow into a failed write, and the old limit is restored before anything is
        // checked.
        std::signal (SIGXFSZ, SIG_IGN);
        rlimit previous {};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = (rlim_t) (logSize + 1024);
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
        const bool exportedAnyway = device->XexportSchematic (target);
        ::setrlimit (RLIMIT_FSIZE, &previous);
        EXPECT_FALSE (exportedAnyway);
    }
    EXPECT_TRUE (capture.lines().contains ("XOrvaneDSPDevice::XexportSchematic: Error writing schematic XML"));
    EXPECT_EQ (target.loadFileAsString(), "old design");
    EXPECT_FALSE (dataFile ("temp_Schematic.xml").exists());

    // The target is a folder: nothing is moved over it.
    const auto folder = homeFile ("folder.xml");
    ASSERT_TRUE (folder.getChildFile ("inside").create().wasOk());
    EXPECT_FALSE (device->XexportSchematic (folder));
    EXPECT_TRUE (capture.lines().contains ("XOrvaneDSPDevice::XexportSchematic: Error copying temp file"));
    EXPECT_TRUE (folder.getChildFile ("inside").existsAsFile());

    // A target on another file system is replaced all the same, with no temporary left.
    const auto elsewhere = juce::File ("/dev/shm").getNonexistentChildFile ("export", "");
    if (elsewhere.getParentDirectory().isDirectory() && elsewhere.createDirectory().wasOk())
    {
        const auto shared = elsewhere.getChildFile ("design.xml");
        ASSERT_TRUE (shared.replaceWithText ("old design"));
        EXPECT_TRUE (device->XexportSchematic (shared));
        EXPECT_EQ (shared.loadFileAsString(), exported (*device, "whole.xml").loadFileAsString());
        // Only the replaced design.xml is in the folder: no temporary copy sits beside it.
        EXPECT_EQ (elsewhere.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
        EXPECT_FALSE (dataFile ("temp_Schematic.xml").exists());
        elsewhere.deleteRecursively();
    }

    // Without a schematic there is nothing to export.
    auto empty = makeDevice (701016);
    EXPECT_FALSE (empty->XexportSchematic (target));
    EXPECT_EQ (target.loadFileAsString(), "old design");
}

TEST_F (XOrvaneDSPDeviceExportTest, MutatedDesignFilesImportOrFailCleanly)
{
    defineModel (701016, [] (XOrvaneDeviceDefinition& d)
    {
        d.networkGPIOAvailable = true;
        d.networkLogicCard = "NET_LOGIC";
        d.networkVoltageCard = "NET_VOLT";
        d.presetTrigger = true;
    });
    auto source = makeDesign (701016, 1, { { C_audioInModule, 1 } }, "Own Panel");
    const auto original = exported (*source).loadFileAsString();
    const juce::StringArray elements { "SCHEMATIC", "COMPONENT", "ORVANE_CONTROL_DEVICE", "ORVANE_PANEL", "IN", "OUT", "LA_LNK" };
    const juce::StringArray refusals { XLiteral::get (260), XLiteral::get (261) };
    // A fixed seed makes the 150 rounds, each with one to four mutations of the listed elements,
    // the same on every run.
    juce::Random random (3301);
    int imported = 0;
    for (int round = 0; round < 150; ++round)
    {
        SCOPED_TRACE (round);
        auto text = original;
        for (int m = 1 + random.nextInt (4); m > 0; --m)
            text = xmlfuzz::XmutateDocument (text, random, elements);
        const auto file = homeFile ("fuzz.xml");
        ASSERT_TRUE (file.replaceWithText (text));

        // The target rate cycles 0, 1, 2 against the file's rate 1, so imports meet both the
        // equal-rate and the other-rate paths.
        auto target = makeDesign (701016, round % 3, {}, "Old");
        auto* old = target->XgetSchematic();
        juce::String message;
        if (target->XimportSchematic (file, message))
        {
            ++imported;
            ASSERT_EQ (target->children.size(), 1);
            ASSERT_NE (target->XgetSchematic(), nullptr);
            // A successful import keeps the device's rate, leaves exactly one schematic, and the
            // result must export again.
            EXPECT_EQ (target->XgetComponentSamplingRate(), round % 3);
            // What was imported exports again.
            EXPECT_TRUE (target->XexportSchematic (homeFile ("fuzz-again.xml")));
        }
        else
        {
            // A refusal must carry one of the two known messages and leave the old schematic and
            // the own control device "Old" in place.
            EXPECT_TRUE (refusals.contains (message)) << message;
            EXPECT_EQ (target->XgetSchematic(), old);
            ASSERT_NE (target->ownControlDevice, nullptr);
            EXPECT_EQ (target->ownControlDevice->name, "Old");
        }
    }
    // At least one mutated file must still import, so the success branch is exercised.
    EXPECT_GT (imported, 0);
}

} // namespace xorvanedspdeviceexporttest
