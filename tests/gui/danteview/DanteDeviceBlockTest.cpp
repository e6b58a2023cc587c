/*
 * Tests the Dante device block family: the factory that maps object IDs to block classes with
 * their sizes, pin layout and click handling, and the "Map Physical Device ..." context menu with
 * its mapping and control-IP submenus. They also cover mapping and unmapping a physical device
 * from the candidate list, and the control-IP dialog with its address checks. Design devices are
 * built against the fixture's shared definition, whose configMapping, controlMapping and
 * controlProtocol fields are set before each device and block are made. Each test clears the
 * devices' definition pointers before they go away. The dialog tests need a display and pump the
 * message loop until the block stops listening for modal results.
 */
#include "gui/danteview/DanteViewTestSupport.h"
#include "containers/XProjectContainer.h"

namespace dantedeviceblocktest
{

using namespace danteviewtest;

namespace
{
    // Hardware addresses for the two announced devices that carry one; the other two are announced
    // without.
    const juce::uint8 C_macA[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x0A };
    const juce::uint8 C_macB[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x0B };

    class DanteDeviceBlockTest : public DanteViewTest
    {
    protected:
        // A Dante design device with the channel counts and the mapping kinds of the definition.
        std::unique_ptr<XDanteDevice> designDevice (int receive, int transmit)
        {
            auto device = make<XDanteDevice> (C_danteID);
            device->definition = &definition;
            device->XsetNumOfDanteInputOutput (1, receive, transmit);
            return device;
        }

        // The entries of the "Dante Device Mapping" submenu.
        static std::vector<MenuEntry> mappingItems (XGUIComponent& block)
        {
            std::vector<MenuEntry> items;
            // inside records whether the latest depth-1 entry was the mapping submenu. Depth-2
            // entries after it are collected until the next depth-1 entry.
            bool inside = false;
            for (const auto& e : menuOf (block))
            {
                if (e.depth == 1)
                    inside = e.submenu && e.text == "Dante Device Mapping";
                else if (inside && e.depth == 2)
                    items.push_back (e);
            }
            return items;
        }

        static bool listening (XModalDialogResultListener* listener)
        {
            // A block listens for modal results while its dialog is open, so the tests use this to
            // tell when a dialog round has ended.
            return XModalDialog::C_callbackListener.contains (listener);
        }
    };
}

TEST_F (DanteDeviceBlockTest, TheFactoryBuildsEachDantePieceWithItsConstructionValues)
{
    Node node;
    node.setChannels (2, 4);
    auto design = designDevice (0, 0);
    auto detail = make<XDanteConnectionDetailDevice> (C_detailID, &node.device());
    struct Case
    {
        int id;
        XBaseObject* model;
        std::function<bool (XBaseObject*)> isClass;
        int baseMinimum[2], minimum[2], maximum[2];
        int placements[2], offsets[2], pinStyle;
        bool takesClicks;
    };
    // The crossing block uses this constant for both maximum dimensions.
    const auto unlimited = XDVDanteDetailGUIComponent::C_unlimitedSize;
    // Only the device block and the overview take clicks themselves. The crossing and strip blocks
    // refuse clicks but let their children take them.
    const Case cases[] = {
        { C_danteBlockID, design.get(), [] (XBaseObject* o) { return typeid (*o) == typeid (XDanteDeviceGUIComponent); },
          { 100, 70 }, { 100, 70 }, { 300, 800 }, { 3, 4 }, { 3, 35 }, 0, true },
        { C_overviewID, detail.get(), [] (XBaseObject* o) { return dynamic_cast<XDVDanteOverviewGUIComponent*> (o) != nullptr; },
          { 100, 70 }, { 100, 70 }, { 300, 800 }, { 0, 0 }, { 3, 35 }, 0, true },
        { C_crossingID, detail.get(), [] (XBaseObject* o) { return dynamic_cast<XDVDanteDetailGUIComponent*> (o) != nullptr; },
          { 50, 50 }, { 50, 50 }, { unlimited, unlimited }, { 5, 5 }, { 10, 10 }, 3, false },
        { C_transmitID, detail.get(), [] (XBaseObject* o) { return dynamic_cast<XDVDanteHorTransmitterGUIComponent*> (o) != nullptr; },
          { 50, 50 }, { 50, 50 }, { 600, 600 }, { 0, 2 }, { 10, 3 }, 1, false },
        { C_receiveID, detail.get(), [] (XBaseObject* o) { return dynamic_cast<XDVDanteVerReceiverGUIComponent*> (o) != nullptr; },
          { 50, 50 }, { 50, 50 }, { 600, 600 }, { 4, 0 }, { 3, 10 }, 2, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The factory is asked for the base type; isClass checks which class the ID actually
        // produced.
        auto block = makeBlock<XDanteDeviceGUIComponent> (c.id, c.model);
        ASSERT_NE (block, nullptr);
        EXPECT_TRUE (c.isClass (block.get()));
        EXPECT_EQ (block->model, dynamic_cast<XComponent*> (c.model));
        // Factory-made blocks carry no GUI object ID yet.
        EXPECT_EQ (block->guiObjectID, (VelmarObjectID) VELMAR_NO_OBJECT_ID);
        EXPECT_TRUE (block->initialised);
        EXPECT_EQ (std::make_pair (block->baseMinimumWidth, block->baseMinimumHeight), std::make_pair (c.baseMinimum[0], c.baseMinimum[1]));
        EXPECT_EQ (std::make_pair (block->maximumWidth, block->maximumHeight), std::make_pair (c.maximum[0], c.maximum[1]));
        EXPECT_EQ (std::make_pair (block->inputPlacement, block->outputPlacement), std::make_pair (c.placements[0], c.placements[1]));
        EXPECT_EQ (std::make_pair (block->horizontalPinOffset, block->verticalPinOffset), std::make_pair (c.offsets[0], c.offsets[1]));
        EXPECT_EQ (block->pinStyle, c.pinStyle);
        // The flags start false, so a block expected to take clicks fails if the getter does not
        // write them.
        bool clicks = false, childClicks = false;
        block->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_EQ (clicks, c.takesClicks);
        if (! c.takesClicks)
        {
            EXPECT_TRUE (childClicks);
        }
    }
    // design outlives the loop; its definition pointer is cleared here, as in every test of this
    // file.
    design->definition = nullptr;
}

// In edit mode, configMapping adds the Dante mapping submenu and controlMapping adds the
// control-IP submenu, both under "Map Physical Device ..." and followed by a separator. With
// neither flag only the edit items remain. In control mode the block adds nothing.
TEST_F (DanteDeviceBlockTest, TheMapSubmenuHoldsOnlyTheMappingKindsTheDeviceSupports)
{
    struct Case
    {
        bool config, control;
        VelmarGUIOperatingMode mode;
        juce::StringArray expected;
    };
    const juce::StringArray editItems { "Copy", "Delete", "-", "Move to Top", "Move to Back" };
    // head is taken by value, so each case gets its own copy with the edit items appended.
    auto with = [&] (juce::StringArray head) { head.addArray (editItems); return head; };
    const Case cases[] = {
        { true, true, VELMAR_GUI_EDIT_MODE,
          with ({ "> Map Physical Device ...", "  > Dante Device Mapping", "    No Device Available!",
                  "  > Universal Control IP setting", "    Setup IP Address ...", "-" }) },
        { true, false, VELMAR_GUI_EDIT_MODE,
          with ({ "> Map Physical Device ...", "  > Dante Device Mapping", "    No Device Available!", "-" }) },
        { false, true, VELMAR_GUI_EDIT_MODE,
          with ({ "> Map Physical Device ...", "  > Universal Control IP setting", "    Setup IP Address ...", "-" }) },
        { false, false, VELMAR_GUI_EDIT_MODE, editItems },
        // In control mode only what the device block adds there: nothing.
        { true, true, VELMAR_GUI_CONTROL_MODE, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.config) + juce::String ((int) c.control) + " mode " + juce::String (c.mode));
        definition.configMapping = c.config;
        definition.controlMapping = c.control;
        // The flags are set on the shared definition before this case's device and block are made.
        auto device = designDevice (8, 8);
        auto block = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, device.get());
        ASSERT_NE (block, nullptr);
        block->operatingMode = c.mode;
        EXPECT_EQ (outline (menuOf (*block)), c.expected);
        device->definition = nullptr;
    }
}

// Only announced devices whose 8 receive and 4 transmit channels match the design become
// candidates. Their IDs start at 1000001 in announcement order, and an offline device's text ends
// with "[OFF]".
TEST_F (DanteDeviceBlockTest, CandidatesAreTheDanteDevicesWithTheDesignsChannelCounts)
{
    definition.configMapping = true;
    auto online = announce (0x1D0A, "Stage-A", 8, 4, C_macA);
    auto offline = announce (0x1D0B, "Stage-B", 8, 4, C_macB);
    announce (0x1D0C, "Fewer-Inputs", 4, 4);
    announce (0x1D0D, "More-Outputs", 8, 8);
    // Only Stage-A is set online, so Stage-B's item carries "[OFF]".
    online->XsetProxyOnlineStatus (true);

    auto device = designDevice (8, 4);
    auto block = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, device.get());
    ASSERT_NE (block, nullptr);

    auto items = mappingItems (*block);
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].id, 1000001);
    EXPECT_EQ (items[0].text, "Stage-A <00-1D-C1-00-00-0A>");
    EXPECT_EQ (items[1].id, 1000002);
    EXPECT_EQ (items[1].text, "Stage-B <00-1D-C1-00-00-0B> [OFF]");
    EXPECT_TRUE (items[0].enabled && items[1].enabled);
    EXPECT_FALSE (items[0].ticked || items[1].ticked);

    // Choosing a candidate maps the device; the ticked one unmaps it.
    block->XperformPopupAction (1000002);
    EXPECT_EQ (device->mappedDeviceID, (juce::int64) 0x1D0B);
    items = mappingItems (*block);
    ASSERT_EQ (items.size(), 2u);
    EXPECT_FALSE (items[0].ticked);
    EXPECT_TRUE (items[1].ticked);
    block->XperformPopupAction (1000001);
    EXPECT_EQ (device->mappedDeviceID, (juce::int64) 0x1D0A);
    // The menu is built again with Stage-A mapped, so the next choice of 1000001 hits the ticked
    // item and clears both the ID and the physical device.
    mappingItems (*block);
    block->XperformPopupAction (1000001);
    EXPECT_EQ (device->mappedDeviceID, 0);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);

    // IDs outside the candidates, and the disabled item, change nothing and log nothing.
    for (const int id : { 1000000, 1000003, 1001, 1000 })
    {
        // 1000000 and 1000003 lie just outside the two candidates, 1000 is the disabled notice's
        // ID and 1001 a neighbouring one.
        SCOPED_TRACE (id);
        block->XperformPopupAction (id);
        EXPECT_EQ (device->mappedDeviceID, 0);
    }
    // Ignored IDs leave no "Invalid Popup menu action" entry in the log.
    EXPECT_EQ (countInLog ("Invalid Popup menu action"), 0);

    // No device with the design's counts: only the disabled notice.
    auto unmatched = designDevice (2, 2);
    auto other = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, unmatched.get());
    ASSERT_NE (other, nullptr);
    const auto none = mappingItems (*other);
    ASSERT_EQ (none.size(), 1u);
    EXPECT_EQ (none[0].id, 1000);
    EXPECT_EQ (none[0].text, "No Device Available!");
    EXPECT_FALSE (none[0].enabled);
    // The disabled notice is not counted as a candidate.
    EXPECT_TRUE (other->mappingCandidates.isEmpty());
    device->definition = nullptr;
    unmatched->definition = nullptr;
}

// Item 999 reads "Setup IP Address ..." unticked when there is no address, and shows the address
// in parentheses, ticked, when there is one. Choosing it opens a 640-wide "Device Control IP
// Setup" dialog with the current address and the device's generic control parameters. The height
// is 130 for protocol 9999999, and 180 plus 25 per parameter for 2600002, so 230 for its two
// parameters.
TEST_F (DanteDeviceBlockTest, TheControlIPItemShowsTheAddressAndOpensTheDialogSizedByTheProtocol)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    // Protocol 2600002 declares two device parameters; 9999999 is not added here.
    addProtocol (2600002, "TRANSPORT=\"0\" REMOTE_PORT=\"4001\"",
                 "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Unit\" DEFAULT=\"7\"/>"
                 "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"Room\" DEFAULT=\"Hall\"/>");
    definition.configMapping = false;
    definition.controlMapping = true;
    FakeIPMappingDialog dialog;
    struct Case
    {
        int protocol;
        const char* address;
        const char* itemText;
        bool ticked;
        int height;
    };
    const Case cases[] = {
        { 9999999, "", "Setup IP Address ...", false, 130 },
        { 2600002, "10.0.0.9", "(10.0.0.9) - Change IP setting ...", true, 2 * 25 + 180 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.protocol);
        definition.controlProtocol = c.protocol;
        auto device = designDevice (0, 0);
        if (juce::String (c.address).isNotEmpty())
            device->XsetControlDeviceID (c.address);
        auto block = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, device.get());
        ASSERT_NE (block, nullptr);
        const auto entries = menuOf (*block);
        auto item = std::find_if (entries.begin(), entries.end(), [] (const MenuEntry& e) { return e.id == 999; });
        ASSERT_NE (item, entries.end());
        EXPECT_EQ (item->text, c.itemText);
        EXPECT_EQ (item->ticked, c.ticked);
        EXPECT_TRUE (item->enabled);

        // setups records each opening of the dialog and is cleared so each case sees exactly one.
        dialog.setups.clear();
        block->XperformPopupAction (999);
        EXPECT_EQ (dialog.setups, juce::StringArray (c.address));
        EXPECT_EQ (dialog.lastParameter, device->XgetGenericControlDeviceParameter());
        EXPECT_EQ (dialog.lastDescriptions, device->XgetGenericControlDeviceParamDescription());
        auto* window = windowShowing (dialog.content);
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Device Control IP Setup");
        EXPECT_EQ (dialog.content.getWidth(), 640);
        EXPECT_EQ (dialog.content.getHeight(), c.height);
        EXPECT_TRUE (listening (block.get()));
        // Result 1 is the path the next test's "cancelled" case shows keeps the old address, so
        // controlIPText stays at the starting one.
        ASSERT_TRUE (closeWindow (dialog.content, 1));
        // The block stops listening only once the close has gone through the message loop, so the
        // test waits for it.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! listening (block.get()); }, 5000));
        EXPECT_EQ (device->controlIPText, c.address);
        device->definition = nullptr;
    }
}

// An entry is stored, and the device marked modified, when it is four dot-separated fields of 0 to
// 255 without signs, is empty, or equals the old address, and no other device in the project uses
// it. Otherwise a warning is shown and the dialog reopens with the previous address. Cancelling
// stores nothing.
TEST_F (DanteDeviceBlockTest, EnteredControlAddressesAreCheckedBeforeTheDeviceTakesThem)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    definition.configMapping = false;
    definition.controlMapping = true;
    struct Case
    {
        const char* name;
        const char* start;
        const char* typed;
        int result;
        const char* stored;
        bool modified;
        const char* warning;   // the warning's message start, or null when none
    };
    // The one message shared by the three malformed entries.
    const char* const invalid = "Invalid IP address format. Please retry!";
    const Case cases[] = {
        { "valid", "", "192.168.1.20", 0, "192.168.1.20", true, nullptr },
        { "field above 255", "10.0.0.1", "10.0.0.256", 0, "10.0.0.1", false, invalid },
        { "three fields", "10.0.0.1", "10.0.1", 0, "10.0.0.1", false, invalid },
        { "sign", "10.0.0.1", "10.0.0.+1", 0, "10.0.0.1", false, invalid },
        { "empty", "10.0.0.1", "", 0, "", true, nullptr },
        { "unchanged", "10.0.0.1", "10.0.0.1", 0, "10.0.0.1", true, nullptr },
        { "used elsewhere", "", "10.0.0.7", 0, "", false, "" },
        { "cancelled", "10.0.0.1", "10.9.9.9", 1, "10.0.0.1", false, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The project holds this device and another one controlled at 10.0.0.7.
        auto device = designDevice (0, 0);
        auto neighbour = designDevice (0, 0);
        neighbour->name = "Neighbour";
        neighbour->XsetControlDeviceID ("10.0.0.7");
        auto project = make<XProjectContainer> (130001);
        ASSERT_NE (project, nullptr);
        // Both devices join the project so the check for addresses in use can find the
        // neighbour's.
        for (auto* d : { device.get(), neighbour.get() })
        {
            d->parent = project.get();
            project->XaddChild (d);
        }
        // The release calls stop the unique_ptrs from deleting the devices; afterwards the test
        // reaches them only through shown and the project.
        auto* shown = device.release();
        neighbour.release();
        if (juce::String (c.start).isNotEmpty())
            shown->XsetControlDeviceID (c.start);
        // Cleared after the starting address is set, so modified reflects only the dialog's
        // effect.
        shown->modified = false;

        // prompt.shown collects each warning the block raises.
        XScriptedUserPrompt prompt;
        FakeIPMappingDialog dialog;
        auto block = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, shown);
        ASSERT_NE (block, nullptr);
        block->XperformPopupAction (999);
        ASSERT_NE (windowShowing (dialog.content), nullptr);
        // The typed text is set while the dialog is showing, before it is closed with the case's
        // result.
        dialog.addressText = c.typed;
        ASSERT_TRUE (closeWindow (dialog.content, c.result));

        if (c.warning != nullptr)
        {
            // The warning, then the dialog again with the unchanged address.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog.setups.size() == 2 && windowShowing (dialog.content) != nullptr; }, 5000));
            // The dialog reopens with the starting address, not the rejected entry.
            EXPECT_EQ (dialog.setups[1], c.start);
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
            EXPECT_EQ (prompt.shown[0].okText, "Ok");
            EXPECT_EQ (prompt.shown[0].cancelText, "Cancel");
            // An empty warning in the table marks the address-in-use case, whose message is
            // checked for the address and the other device's name rather than as an exact text.
            if (juce::String (c.warning).isNotEmpty())
                EXPECT_EQ (prompt.shown[0].message, c.warning);
            else
                EXPECT_TRUE (prompt.shown[0].message.contains ("10.0.0.7") && prompt.shown[0].message.contains ("Neighbour"))
                    << prompt.shown[0].message;
            EXPECT_TRUE (listening (block.get()));
            // Closing the reopened dialog with result 1 ends the round without storing anything.
            ASSERT_TRUE (closeWindow (dialog.content, 1));
        }
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! listening (block.get()); }, 5000));
        if (c.warning == nullptr)
        {
            EXPECT_TRUE (prompt.shown.empty());
            // The dialog opened once, since the first close settled the outcome.
            EXPECT_EQ (dialog.setups.size(), 1);
        }
        EXPECT_EQ (shown->controlIPText, c.stored);
        EXPECT_EQ (shown->modified, c.modified);
        // The block is destroyed before the devices' definitions are cleared and before the
        // project goes out of scope.
        block = nullptr;
        // The local pointers were released, so each device is reached through the project to clear
        // its definition pointer.
        for (auto* child : project->XgetChildrenSnapshot())
            if (auto* d = dynamic_cast<XDanteDevice*> (child))
                d->definition = nullptr;
    }
}

} // namespace dantedeviceblocktest
