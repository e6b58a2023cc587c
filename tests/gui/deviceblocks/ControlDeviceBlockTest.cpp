/*
 * Tests the popup menus and actions of the wall-controller and control-device blocks. Mapping
 * lists physical devices found through the proxy manager, and the control block can also associate
 * with DSP devices in the project and export a panel file. SetUp starts the proxy service and
 * makes the physical-device manager a proxy listener, so each device reported by report or
 * discover becomes a physical device a block can list. design makes model devices, which the
 * fixture or a project owns, and surface builds blocks over them. describe turns each menu into
 * lines compared as one text.
 */
#include "gui/deviceblocks/DeviceBlockTestSupport.h"
#include "live/OrvaneProxyTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XTestPictures.h"
#include "gui/deviceblocks/XTolvaDeviceGUIComponent.h"
#include "gui/deviceblocks/XOrvaneControlDeviceGUIComponent.h"
#include "containers/XProjectContainer.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XTolvaDevice.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "model/ModelTestSupport.h"

namespace controldeviceblocktest
{

using namespace deviceblocks;

namespace
{
    // The items of a menu and its submenus: "title>" for a submenu, "-" for a separator,
    // then "id text", with " (off)" for a disabled and " (x)" for a ticked item.
    juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
    {
        // Each submenu level indents by two spaces. An item prints as "id text", with " (off)"
        // when disabled and " (x)" when ticked, so a ticked first candidate reads "  1000001 ...
        // (x)".
        juce::StringArray lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                lines.add (indent + "-");
            else if (item.subMenu != nullptr)
            {
                lines.add (indent + item.text + ">");
                lines.addArray (describe (*item.subMenu, indent + "  "));
            }
            else
                lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)")
                           + (item.isTicked ? " (x)" : ""));
        }
        return lines;
    }

    // The block's own edit items, as describe prints them; most expected menus end with these.
    const juce::StringArray C_editItems { "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };

    // Concatenates the parts in the order given.
    juce::StringArray joined (std::initializer_list<juce::StringArray> parts)
    {
        juce::StringArray all;
        for (const auto& part : parts)
            all.addArray (part);
        return all;
    }

    // Blocks of the control and wall-controller devices against the simulated wall controller
    // (reported online) and devices whose information the test reports.
    struct ControlDeviceBlockTest : livetest::OrvaneProxyTest
    {
        // The physical manager is hooked to proxy additions and removals before any test reports a
        // device, so reports build physical devices.
        void SetUp() override
        {
            livetest::OrvaneProxyTest::SetUp();
            XGUIConstant::XinitializeConstant();
            manager().XstartService();
            auto* physical = XPhysicalDeviceManager::XgetInstance();
            proxies()->XaddProxyAddedListener (physical);
            proxies()->XaddProxyRemovedListener (physical);
            surface.setSize (600, 400);
        }
        // Blocks go first, then the designs they were built over, then the project and the
        // physical manager, before the base teardown.
        void TearDown() override
        {
            surface.blocks.clear();
            for (auto& d : designs)
                d.reset();
            project.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            livetest::OrvaneProxyTest::TearDown();
            XGUIConstant::XreleaseConstant();
        }

        // Another device of a model, reported as its information reply would report it.
        juce::int64 report (const juce::String& model, const juce::String& name, juce::uint8 last, bool online)
        {
            // Starts from the fixture's reported identity and replaces both the last MAC byte and
            // the low byte of the device ID with last. With 0x31, the ID ends in 0x31 and the menu
            // shows the MAC ending "-31".
            auto identity = reportedIdentity();
            identity->modelName = model;
            identity->name = name;
            identity->mac[5] = last;
            identity->deviceID = (identity->deviceID & ~0xffull) | last;
            // The online flag decides whether the menu marks the device "[OFF]".
            proxies()->XDeviceInfoReceived (identity->deviceID, identity.get(), online);
            return (juce::int64) identity->deviceID;
        }

        template <typename Device>
        Device* design (VelmarObjectID id, XBaseContainer* parent = nullptr)
        {
            // Any non-null parent makes the project the new object's parent object. The device is
            // then added to that container; otherwise the fixture's designs own it. An object of
            // the wrong class is deleted and null is returned.
            auto* object = XBaseObject::XcreateObject (id, parent != nullptr ? static_cast<XBaseObject*> (project.get()) : nullptr, nullptr);
            auto* device = dynamic_cast<Device*> (object);
            EXPECT_NE (device, nullptr) << id;
            if (device == nullptr)
            {
                delete object;
                return nullptr;
            }
            if (parent != nullptr)
                parent->XaddChild (object);
            else
                designs.emplace_back (object);
            return device;
        }

        // The library's definition of the device's model, made mappable.
        static void mappable (XOrvaneBaseDevice& device)
        {
            // Enables mapping on the definition object that the device returns.
            auto* definition = device.XgetDeviceDefinition();
            ASSERT_NE (definition, nullptr);
            definition->configMapping = true;
        }

        juce::StringArray menuOf (XDeviceGUIComponent& block)
        {
            juce::PopupMenu menu;
            // XpreparePopup must report that it filled the menu.
            EXPECT_TRUE (block.XpreparePopup (&menu));
            return describe (menu);
        }
        // One line per item, as a failure prints it.
        static std::string text (const juce::StringArray& lines) { return lines.joinIntoString ("\n").toStdString(); }

        juce::String simulatedText() const
        {
            return "Simulated (Tolva Wall Controller 4) <02-00-0A-4D-00-02>";
        }

        Surface surface;
        std::unique_ptr<XProjectContainer> project;
        std::vector<std::unique_ptr<XBaseObject>> designs;
        XScriptedUserPrompt prompt;
    };
}

// Each factory device ID gives its block's GUI ID: 701021 gives 400013 and 701003 gives 400009. No
// mapping candidates exist until a menu has been built.
TEST_F (ControlDeviceBlockTest, TheFactoryBuildsBothBlocksFromTheirDevices)
{
    auto* tolva = design<XTolvaDevice> (701021);
    auto* control = design<XOrvaneControlDevice> (701003);
    ASSERT_NE (tolva, nullptr);
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (tolva->guiObjectID, 400013);
    EXPECT_EQ (control->guiObjectID, 400009);
    auto* tolvaBlock = surface.make<XTolvaDeviceGUIComponent> (tolva, tolva->guiObjectID);
    auto* controlBlock = surface.make<XOrvaneControlDeviceGUIComponent> (control, control->guiObjectID);
    ASSERT_NE (tolvaBlock, nullptr);
    ASSERT_NE (controlBlock, nullptr);
    for (auto* block : { static_cast<XDeviceGUIComponent*> (tolvaBlock), static_cast<XDeviceGUIComponent*> (controlBlock) })
    {
        EXPECT_EQ (block->minimumWidth, 100);
        EXPECT_EQ (block->maximumHeight, 800);
        EXPECT_TRUE (block->initialised);
        EXPECT_TRUE (block->mappingCandidates.isEmpty());
    }
}

// Mapping items start at 1000001 and follow mappingCandidates, so 1000001 maps the first candidate
// and 1000002 the second. An offline device of the same model is listed with "[OFF]"; a device of
// another model is left out.
TEST_F (ControlDeviceBlockTest, AWallControllerListsTheDevicesOfItsModelAndMapsAndUnmapsByTheTick)
{
    ASSERT_NE (discover (true), nullptr);
    const auto simulatedID = (juce::int64) simulator->deviceID();
    const auto other = report ("TOLVA_WALL_4", "Lobby Wall", 0x31, false);
    report ("GLINTA_PANEL_7", "Lobby Panel", 0x32, true);
    ASSERT_NE (XPhysicalDeviceManager::XgetInstance()->XgetDevice (other), nullptr);

    auto* tolva = design<XTolvaDevice> (701021);
    ASSERT_NE (tolva, nullptr);
    mappable (*tolva);
    auto* block = surface.make<XTolvaDeviceGUIComponent> (tolva, 400013);
    ASSERT_NE (block, nullptr);

    // In the manager's order (by device ID); the offline device is marked, the other model
    // is not offered.
    EXPECT_EQ (text (menuOf (*block)), text (joined ({ { "Map Physical Device ...>", "  1000001 " + simulatedText(),
                                            "  1000002 Lobby Wall (Tolva Wall Controller 4) <02-00-0A-4D-00-31> [OFF]", "-" },
                                          C_editItems })));
    EXPECT_EQ (block->mappingCandidates, (juce::Array<juce::int64> { simulatedID, other }));
    const int simulatedItem = 1000001, otherItem = 1000002;

    // Choosing an item maps; the item is ticked; choosing it again unmaps.
    block->XperformPopupAction (simulatedItem);
    EXPECT_EQ (tolva->mappedDeviceID, simulatedID);
    EXPECT_NE (tolva->mappedPhysicalDevice, nullptr);
    EXPECT_TRUE (menuOf (*block).contains ("  " + juce::String (simulatedItem) + " " + simulatedText() + " (x)"));
    // Choosing another candidate replaces the mapping; choosing the mapped one again clears both
    // fields.
    block->XperformPopupAction (otherItem);
    EXPECT_EQ (tolva->mappedDeviceID, other);
    block->XperformPopupAction (otherItem);
    EXPECT_EQ (tolva->mappedDeviceID, 0);
    EXPECT_EQ (tolva->mappedPhysicalDevice, nullptr);

    // Past the list, and the disabled item, nothing happens.
    block->XperformPopupAction (1000003);
    block->XperformPopupAction (1000);
    EXPECT_EQ (tolva->mappedDeviceID, 0);
    EXPECT_TRUE (surface.edits.calls.isEmpty());
}

// The accepted models' order sets the list order. The GLINTA panel comes first, then both TOLVA
// devices, and the DSP model is excluded.
TEST_F (ControlDeviceBlockTest, ADefinitionAcceptingTwoPhysicalModelsListsTheDevicesOfBothInItsOrder)
{
    ASSERT_NE (discover (true), nullptr);
    const auto simulatedID = (juce::int64) simulator->deviceID();
    const auto wall = report ("TOLVA_WALL_4", "Lobby Wall", 0x31, false);
    const auto panel = report ("GLINTA_PANEL_7", "Lobby Panel", 0x32, true);
    report ("ORVANE_DSP_16", "Rack", 0x33, true);

    auto* tolva = design<XTolvaDevice> (701021);
    ASSERT_NE (tolva, nullptr);
    mappable (*tolva);
    // This changes the definition object returned by the device, so the block reads the new list
    // on its next menu.
    tolva->XgetDeviceDefinition()->acceptedPhysicalModels = { "GLINTA_PANEL_7", "TOLVA_WALL_4" };
    auto* block = surface.make<XTolvaDeviceGUIComponent> (tolva, 400013);
    ASSERT_NE (block, nullptr);

    const auto menu = menuOf (*block);
    EXPECT_EQ (block->mappingCandidates, (juce::Array<juce::int64> { panel, simulatedID, wall })) << text (menu);
    EXPECT_TRUE (menu[1].startsWith ("  1000001 Lobby Panel (")) << text (menu);
    block->XperformPopupAction (1000001);
    EXPECT_EQ (tolva->mappedDeviceID, panel);

    // An empty list falls back to the definition's one physical model.
    tolva->XgetDeviceDefinition()->acceptedPhysicalModels.clear();
    menuOf (*block);
    // With the list cleared, only the TOLVA devices remain: the simulator and the wall.
    EXPECT_EQ (block->mappingCandidates, (juce::Array<juce::int64> { simulatedID, wall }));
}

// The library's definition does not map, so only edit items appear. In control mode the menu is
// empty. Once mapping is enabled and no device is known, a single disabled item 1000 appears.
TEST_F (ControlDeviceBlockTest, AWallControllerThatCannotBeMappedOrIsInControlModeOffersLess)
{
    auto* tolva = design<XTolvaDevice> (701021);
    ASSERT_NE (tolva, nullptr);
    auto* block = surface.make<XTolvaDeviceGUIComponent> (tolva, 400013);
    ASSERT_NE (block, nullptr);
    // The library's wall controller does not map.
    EXPECT_EQ (text (menuOf (*block)), text (C_editItems));
    mappable (*tolva);
    block->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, true);
    EXPECT_TRUE (menuOf (*block).isEmpty());
    block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, false);
    // After switching back with false, the expected menu holds only the mapping submenu and its
    // separator.
    EXPECT_EQ (text (menuOf (*block)), text (juce::StringArray ({ "Map Physical Device ...>", "  1000 No Device Available! (off)", "-" })));
}

TEST_F (ControlDeviceBlockTest, TheControlMenuPlacesMappingAndAssociationsByWhatIsFound)
{
    // A project created from ID 130001 holds the control and DSP devices, so the block can find
    // the DSP devices beside it.
    project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    auto* control = design<XOrvaneControlDevice> (701003, project.get());
    ASSERT_NE (control, nullptr);
    mappable (*control);
    auto* block = surface.make<XOrvaneControlDeviceGUIComponent> (control, 400009);
    ASSERT_NE (block, nullptr);

    // Neither devices nor DSP devices.
    EXPECT_EQ (text (menuOf (*block)), text (joined ({ { "Map Physical Device ...>", "  1000 No Device Available! (off)", "-" }, C_editItems })));

    // Only DSP devices: the association submenu directly.
    auto* dspA = design<XOrvaneDSPDevice> (701008, project.get());
    auto* dspB = design<XOrvaneDSPDevice> (701001, project.get());
    ASSERT_NE (dspA, nullptr);
    ASSERT_NE (dspB, nullptr);
    dspA->name = "Main DSP";
    dspB->name = "Zone DSP";
    // Association items start at 2000001 in project order, so 2000002 is "Zone DSP".
    const juce::StringArray associations { "Associate Glinta design with Orvane DSP Devices ...>",
                                           "  2000001 Main DSP (ORVANE_DSP_8F)", "  2000002 Zone DSP (ORVANE_DSP_16)" };
    EXPECT_EQ (text (menuOf (*block)), text (joined ({ associations, { "-" }, C_editItems })));

    // Choosing an unticked DSP device associates once; choosing it ticked removes it.
    block->XperformPopupAction (2000002);
    EXPECT_EQ (dspB->associatedDevices.size(), 1);
    EXPECT_TRUE (dspB->associatedDevices.contains (control));
    EXPECT_TRUE (dspB->associatedDeviceIDs.contains (control->XgetDeviceProjectPermID()));
    EXPECT_TRUE (menuOf (*block).contains ("  2000002 Zone DSP (ORVANE_DSP_16) (x)"));
    block->XperformPopupAction (2000002);
    EXPECT_TRUE (dspB->associatedDevices.isEmpty());
    EXPECT_TRUE (dspB->associatedDeviceIDs.isEmpty());
    // Past the list nothing happens.
    block->XperformPopupAction (2000003);
    EXPECT_TRUE (dspA->associatedDevices.isEmpty());

    // Devices and DSP devices: both submenus under the mapping title.
    ASSERT_NE (discover (true), nullptr);
    // A control design of a model that maps to the simulated panels.
    control->XgetDeviceDefinition()->physicalModel = "GLINTA_PANEL_7";
    const auto foyer = report ("GLINTA_PANEL_7", "Foyer", 0x41, true);
    ASSERT_NE (XPhysicalDeviceManager::XgetInstance()->XgetDevice (foyer), nullptr);
    // The expected text joins the name, the proxy's model description and the MAC with its last
    // byte 0x41.
    const auto foyerText = "Foyer (" + proxies()->XgetOrvaneDeviceProxy (foyer)->XgetDeviceModelDescription() + ") <02-00-0A-4D-00-41>";
    // With both physical devices and DSP devices present, each list becomes a nested submenu under
    // the mapping title.
    EXPECT_EQ (text (menuOf (*block)), text (joined ({ { "Map Physical Device ...>", "  Physical Devices ...>",
                                            "    1000001 " + foyerText,
                                            "  Associate Glinta design with Orvane DSP Devices ...>",
                                            "    2000001 Main DSP (ORVANE_DSP_8F)", "    2000002 Zone DSP (ORVANE_DSP_16)", "-" },
                                          C_editItems })));
    block->XperformPopupAction (1000001);
    EXPECT_NE (control->mappedPhysicalDevice, nullptr);

    // Only devices: the mapping submenu alone.
    // (The project's undo buffer keeps the removed devices.)
    project->XremoveChild (dspA);
    project->XremoveChild (dspB);
    EXPECT_EQ (text (menuOf (*block)), text (joined ({ { "Map Physical Device ...>", "  1000001 " + foyerText + " (x)", "-" },
                                          C_editItems })));
}

// Export item 61 appears, followed by a separator and ahead of the edit items, only when the
// super-user setting is on.
TEST_F (ControlDeviceBlockTest, TheExportItemNeedsTheSuperUserSetting)
{
    auto* control = design<XOrvaneControlDevice> (701003);
    ASSERT_NE (control, nullptr);
    auto* block = surface.make<XOrvaneControlDeviceGUIComponent> (control, 400009);
    ASSERT_NE (block, nullptr);
    for (bool superUser : { false, true })
    {
        XSystemSetting::C_Singleton.superUser = superUser;
        const auto menu = menuOf (*block);
        EXPECT_EQ (text (menu), text (superUser ? joined ({ { "61 Export Universal Control Panel", "-" }, C_editItems }) : C_editItems));
    }
}

// The chosen file already holds text and has a name with a space and an ampersand; the export must
// replace it. The exported file must be well formed for xmllint, have a header containing "3", and
// hold the two panels and the editing attributes but no element of the device itself.
TEST_F (ControlDeviceBlockTest, TheExportedPanelFileIsValidXMLOfTypeThreeWithThePanelsOnly)
{
    const auto folder = XmakeTestFolder ("control-export");
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    auto* control = design<XOrvaneControlDevice> (701003);
    ASSERT_NE (control, nullptr);
    auto* first = control->XcreateDefaultChild();
    auto* second = control->XcreateDefaultChild();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    control->editingAttributes = std::make_unique<XContainerEditingAttributes>();
    control->editingAttributes->scale = 2.0;
    auto* block = surface.make<XOrvaneControlDeviceGUIComponent> (control, 400009);
    ASSERT_NE (block, nullptr);

    const auto target = folder.getChildFile ("panel & co.xml");
    target.replaceWithText ("old contents");
    prompt.fileAnswer = target;
    block->XperformPopupAction (61);

    // Two prompts are expected: the file chooser, then the success message.
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[0].title, "Please select the file to save design to.");
    EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_INFO);
    EXPECT_EQ (prompt.shown[1].message, "Successfully saved device design to file");
    // The temporary file in the data folder must be gone after a successful export.
    EXPECT_FALSE (folder.getChildFile ("temp_PanelDevice.xml").exists());

    // Runs the external xmllint tool, which must be on the path; a non-zero exit fails with its
    // output.
    juce::ChildProcess lint;
    juce::StringArray command { "xmllint", "--noout" };
    command.add (target.getFullPathName());
    ASSERT_TRUE (lint.start (command));
    const auto lintOutput = lint.readAllProcessOutput();
    EXPECT_EQ (lint.getExitCode(), 0u) << lintOutput;

    auto xml = juce::XmlDocument::parse (target);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VELMAR");
    auto* header = xml->getChildByName ("VELMAR_HEADER");
    ASSERT_NE (header, nullptr);
    EXPECT_TRUE (header->toString().contains ("3"));
    // The panels in child order, then the editing attributes; no element of the device itself.
    juce::StringArray elements;
    for (auto* element : xml->getChildIterator())
        elements.add (element->getTagName());
    EXPECT_EQ (elements, juce::StringArray ({ "VELMAR_HEADER", "ORVANE_PANEL", "ORVANE_PANEL", "EDIT_ATTR" }));
    EXPECT_FALSE (target.loadFileAsString().contains ("<" + XOrvaneControlDevice::C_elementName));
}

// A folder named like the temporary file makes its creation fail. The export must then warn, log,
// and leave the target uncreated.
TEST_F (ControlDeviceBlockTest, AFailedExportWarnsAndLogs)
{
    modeltest::LogCapture log;
    auto* control = design<XOrvaneControlDevice> (701003);
    ASSERT_NE (control, nullptr);
    auto* block = surface.make<XOrvaneControlDeviceGUIComponent> (control, 400009);
    ASSERT_NE (block, nullptr);
    // The temporary file's place is taken by a folder.
    const auto folder = XmakeTestFolder ("control-export-fail");
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    folder.getChildFile ("temp_PanelDevice.xml").createDirectory();
    const auto target = folder.getChildFile ("out.xml");
    // The second answer is an empty file, which the second export takes as a cancel.
    prompt.fileAnswers = { target, juce::File() };
    block->XperformPopupAction (61);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[1].title, "Warning Detected!");
    EXPECT_EQ (prompt.shown[1].message, "Error saving device design to file! Please retry!");
    EXPECT_FALSE (target.exists());
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("XOrvaneControlDevice::XexportUniversalControlDesign: Error creating temp file"));

    // Cancelling the chooser does nothing.
    block->XperformPopupAction (61);
    // Only the chooser is added, so the count rises from 2 to 3.
    EXPECT_EQ (prompt.shown.size(), 3u);
}

TEST_F (ControlDeviceBlockTest, PicturesOfTheControlAndWallControllerBlocks)
{
    ASSERT_NE (discover (true), nullptr);
    auto* tolva = design<XTolvaDevice> (701021);
    auto* control = design<XOrvaneControlDevice> (701003);
    ASSERT_NE (tolva, nullptr);
    ASSERT_NE (control, nullptr);
    mappable (*tolva);
    mappable (*control);
    tolva->name = "Wall 1";
    control->name = "Panel Design";
    EXPECT_TRUE (tolva->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
    struct Shot
    {
        XBaseDevice* device;
        int guiID;
        const char* file;
        bool mapped;
    };
    // The wall controller is mapped to the simulator; the control device stays unmapped.
    for (const auto& shot : { Shot { tolva, 400013, "wallcontroller-mapped.png", true }, Shot { control, 400009, "control-unmapped.png", false } })
    {
        auto* model = dynamic_cast<XComponent*> (shot.device);
        auto* block = surface.make (model, shot.guiID, 180, 140);
        ASSERT_NE (block, nullptr);
        const auto image = Surface::snapshot (*block);
        EXPECT_TRUE (testpictures::writeArtefact (image, "deviceblocks", shot.file));
        // Mapped, the body's red is 0xc0. Unmapped, it is 0xa0 blended at alpha 0x99 over white:
        // 160 * 153 / 255 + 255 * 102 / 255 = 96 + 102 = 198, within 3.
        const auto body = image.getPixelAt (20, 60);
        if (shot.mapped)
            EXPECT_EQ (body.getRed(), 0xc0);
        else
            EXPECT_NEAR (body.getRed(), 0xa0 * 0x99 / 255 + 255 * (255 - 0x99) / 255, 3);
        // The blocks are cleared each pass, so each picture holds one block.
        surface.blocks.clear();
    }
    // The wall controller is unmapped before teardown.
    tolva->XunMapPhysicalDevice();
}

} // namespace controldeviceblocktest
