/*
 * Tests the processor block XOrvaneDSPDeviceGUIComponent. The block is made by the object factory
 * over a processor device and shows up to five buttons. Three of them follow the device's web,
 * scheduler and controller options, one follows the model definition's CAN flag and one follows
 * the associated control designs. The tests cover the buttons' column at the block's bottom, the
 * editor items of the popup menu, the special actions sent to the edit listener, the association
 * menu answered through a scripted prompt, and a painted picture. Each test gets a fresh
 * definition registered under C_model, and TearDown removes the blocks before the devices and
 * controls they point at.
 */
#include <gtest/gtest.h>
#include "gui/CanvasTestSupport.h"
#include "gui/deviceblocks/DeviceBlockTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/XTestPictures.h"
#include "gui/deviceblocks/XOrvaneDSPDeviceGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "localisation/XTextTables.h"

namespace orvanedspblocktest
{

namespace
{
    using Block = XOrvaneDSPDeviceGUIComponent;
    // Only C_model is registered by SetUp; C_canModel exists only after the painting test adds its
    // own definition, so makeDevice with it fails anywhere else.
    constexpr VelmarObjectID C_model = 701016;    // a newer-family processor for the factory
    constexpr VelmarObjectID C_canModel = 701017; // another one
    // Object ID handed to the factory and to surface.make to choose the block type.
    constexpr int C_blockGUIID = 400008;

    // One special action as the listener received it; equality compares the object pointer and the
    // action value so whole vectors can be compared in one expectation.
    struct Action
    {
        XBaseObject* object;
        VelmarGUIAction action;
        bool operator== (const Action& o) const { return object == o.object && action == o.action; }
    };

    // The display's side: records the special actions with what they were sent for.
    struct ActionListener : canvastest::RecordingListener
    {
        // Each request is stored with its object and also logged as "special" in the recording
        // listener's event list.
        void XguiComponentSpecialActionRequestHandler (XBaseObject* object, VelmarGUIAction action) override
        {
            actions.push_back ({ object, action });
            add ("special");
        }
        std::vector<Action> actions;
    };

    // "id" or "id-" (disabled) per item, "|" per separator.
    juce::StringArray menuItems (const juce::PopupMenu& menu)
    {
        // Flattens the menu in order, for example an enabled 56, a disabled 57 and a separator
        // give "56", "57-", "|".
        juce::StringArray parts;
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            parts.add (item.isSeparator ? juce::String ("|") : juce::String (item.itemID) + (item.isEnabled ? "" : "-"));
        }
        return parts;
    }

    // Returns the text of the first item with that ID; "<absent>" makes a missing item show up
    // readably in a failed comparison.
    juce::String itemText (const juce::PopupMenu& menu, int itemID)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (it.getItem().itemID == itemID)
                return it.getItem().text;
        return "<absent>";
    }

    // Field order is the brace order used by the tests, so { true, false, true } means web and
    // controller on and the rest off.
    struct Flags
    {
        bool web = false, scheduler = false, controller = false, can = false, associated = false;
    };

    struct OrvaneDSPBlockTest : ::testing::Test
    {
        void SetUp() override
        {
            // Foundation state and GUI constants are reset before the definition is registered, so
            // each test starts from the same library contents.
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            // The pointer is kept so tests can change can and configMapping after blocks exist;
            // the next data pass reads them again.
            definition = new XOrvaneDeviceDefinition();
            definition->definitionID = (juce::uint32) C_model;
            definition->name = "MODEL_" + juce::String (C_model);
            XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (definition);
            // Blocks are placed on this 800 by 600 surface; the painting test later shrinks it to
            // the picture's size.
            surface.setBounds (0, 0, 800, 600);
        }

        void TearDown() override
        {
            // Blocks go first because they hold the devices and the fixture's listener; the
            // processors go before the controls their associatedDevices point at.
            surface.blocks.clear();
            devices.clear();
            controls.clear();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        XOrvaneDSPDevice& makeDevice (const juce::String& name = "Processor", VelmarObjectID modelID = C_model)
        {
            // The unique_ptr keeps the factory's object until the cast succeeds, so an object of
            // the wrong type is deleted when the throw leaves this scope.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (modelID, nullptr, nullptr));
            auto* device = dynamic_cast<XOrvaneDSPDevice*> (object.get());
            if (device == nullptr)
                throw std::runtime_error ("the factory made no processor");
            // Ownership passes from here to devices, which outlives every block that uses the
            // device.
            object.release();
            device->name = name;
            devices.emplace_back (device);
            return *device;
        }

        XOrvaneControlDevice& makeControl (const juce::String& name)
        {
            // Controls live in the fixture so association lists can point at them for the whole
            // test.
            controls.push_back (std::make_unique<XOrvaneControlDevice>());
            controls.back()->name = name;
            return *controls.back();
        }

        // Sets the five flag sources of the processor; the associated design is a project one.
        void setFlags (XOrvaneDSPDevice& device, const Flags& f)
        {
            device.webOption = f.web;
            device.scheduleOption = f.scheduler;
            device.controllerOption = f.controller;
            // The CAN flag sits on the shared definition, not the device, so it changes every
            // processor of C_model at once.
            definition->can = f.can;
            device.associatedDeviceIDs.clear();
            device.associatedDevices.clear();
            // Both an ID and a device object are added, because the associated button needs the
            // two together.
            if (f.associated)
            {
                device.associatedDeviceIDs.add (12);
                device.associatedDevices.add (&makeControl ("Panel"));
            }
        }

        Block* make (XOrvaneDSPDevice& device, int w = 160, int h = 240)
        {
            // surface.make can return null; the listener is attached only to a real block, and
            // callers assert on the result.
            auto* block = surface.make<Block> (&device, C_blockGUIID, w, h);
            if (block != nullptr)
                block->XaddGUIComponentEditListener (&listener);
            return block;
        }

        XOrvaneDeviceDefinition* definition = nullptr;
        std::vector<std::unique_ptr<XOrvaneDSPDevice>> devices;
        std::vector<std::unique_ptr<XOrvaneControlDevice>> controls;
        deviceblocks::Surface surface;
        ActionListener listener;
        XScriptedUserPrompt prompt;
    };

    // A button counts as shown only if it is both a child of this block and visible; a hidden or
    // detached one fails.
    bool isShownChild (Block& block, Block::XButtonIndex index)
    {
        auto& button = block.XgetButton (index);
        return button.getParentComponent() == &block && button.isVisible();
    }
}

// Builds the block through the factory itself rather than surface.make, and checks the size limits
// and empty candidate lists it starts with.
TEST_F (OrvaneDSPBlockTest, TheFactoryBuildsTheProcessorBlockWithTheDeviceBlockStartValues)
{
    auto& device = makeDevice();
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_blockGUIID, nullptr, deviceblocks::asModel (&device)));
    auto* block = dynamic_cast<Block*> (object.get());
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->model, static_cast<XComponent*> (&device));
    EXPECT_EQ (block->baseMinimumWidth, 100);
    EXPECT_EQ (block->baseMinimumHeight, 70);
    EXPECT_EQ (block->maximumWidth, 300);
    EXPECT_EQ (block->maximumHeight, 800);
    EXPECT_EQ (block->bottomExtraBase, 0);
    EXPECT_TRUE (block->mappingCandidates.isEmpty());
    EXPECT_TRUE (block->importCandidates.isEmpty());
    // A freshly built block has attached none of its buttons yet, whatever the device's options.
    for (int i = 0; i < Block::C_buttonCount; ++i)
        EXPECT_EQ (block->XgetButton ((Block::XButtonIndex) i).getParentComponent(), nullptr) << i;
}

// Labels, tooltips and colour of the five buttons, and the block's listening to each.
TEST_F (OrvaneDSPBlockTest, EveryButtonCarriesItsLabelTooltipAndPanelColour)
{
    auto& device = makeDevice();
    // All five flags are on so every button exists and can be checked.
    setFlags (device, { true, true, true, true, true });
    auto* block = make (device);
    ASSERT_NE (block, nullptr);

    struct Row { Block::XButtonIndex index; const char* label; const char* tooltip; };
    const Row rows[] = {
        { Block::C_webButton, "Project Web Interface", "Edit Project Web Interface Configuration" },
        { Block::C_schedulerButton, "Project Scheduler", "Edit Project Scheduler Configuration" },
        { Block::C_controllerButton, "Project Controller", "Edit Project Universal Controller Configuration" },
        { Block::C_canBusButton, "CAN Bus Controller", "Edit Associated CAN Bus Controller Configuration" },
        { Block::C_associatedButton, "Associated Glinta(s)", "Edit Project Universal Controller Configuration" },
    };
    for (const auto& r : rows)
    {
        auto& button = block->XgetButton (r.index);
        EXPECT_EQ (button.getButtonText(), r.label);
        EXPECT_EQ (button.getTooltip(), r.tooltip);
        // All five buttons share the same panel colour, compared as exact ARGB.
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), 0xffbfc6cdu);
        EXPECT_TRUE (isShownChild (*block, r.index)) << r.label;
    }
}

// Which buttons show, how much the block grows and where each button stands.
TEST_F (OrvaneDSPBlockTest, ShownButtonsGrowTheBlockAndStandInAColumnFromTheBottomUp)
{
    struct Case
    {
        const char* name;
        Flags flags;
        // Expected top per button (web, scheduler, controller, CAN, associated) below the
        // block's height; 0: not shown.
        int offsets[Block::C_buttonCount];
    };
    // The offsets show the stacking order from the bottom up: controller, scheduler, CAN, web,
    // associated. Shown buttons take consecutive 20-pixel steps starting 32 above the bottom edge;
    // for example scheduler and CAN give 32 and 52, and all five give controller 32 up to
    // associated 112.
    const Case cases[] = {
        { "none", {}, { 0, 0, 0, 0, 0 } },
        { "web only", { true }, { 32, 0, 0, 0, 0 } },
        { "controller and web", { true, false, true }, { 52, 0, 32, 0, 0 } },
        { "scheduler and CAN", { false, true, false, true }, { 0, 32, 0, 52, 0 } },
        { "associated only", { false, false, false, false, true }, { 0, 0, 0, 0, 32 } },
        { "all five", { true, true, true, true, true }, { 92, 52, 32, 72, 112 } },
    };

    // The block without buttons sets the height every button adds to.
    auto& reference = makeDevice();
    // The processor has no flags set, so its minimum height is the base that each shown button
    // adds 20 to.
    auto* plain = make (reference);
    ASSERT_NE (plain, nullptr);
    const int plainMinimum = plain->minimumHeight;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& device = makeDevice();
        setFlags (device, c.flags);
        // Width 161 makes the centring arithmetic truncate, and height 300 gives each button's top
        // as 300 minus its offset.
        auto* block = make (device, 161, 300);
        ASSERT_NE (block, nullptr);

        int count = 0;
        for (int i = 0; i < Block::C_buttonCount; ++i)
        {
            const auto index = (Block::XButtonIndex) i;
            const bool expected = c.offsets[i] != 0;
            EXPECT_EQ (block->XisButtonShown (index), expected) << i;
            EXPECT_EQ (isShownChild (*block, index), expected) << i;
            if (! expected)
                continue;
            ++count;
            // (161 - 90) / 2 truncates to 35.
            EXPECT_EQ (block->XgetButton (index).getBounds(), juce::Rectangle<int> (35, 300 - c.offsets[i], 90, 20)) << i;
        }
        // Both the extra bottom space and the rise in minimum height equal 20 per shown button;
        // three buttons give 60.
        EXPECT_EQ (block->bottomExtraBase, 20 * count);
        EXPECT_EQ (block->minimumHeight - plainMinimum, 20 * count);
    }
}

// The data pass follows the processor's options: a button comes and goes and the block is laid
// out again without being resized.
TEST_F (OrvaneDSPBlockTest, TurningAnOptionOnOrOffAddsOrRemovesItsButtonAtTheNextDataPass)
{
    auto& device = makeDevice();
    setFlags (device, { true });
    // With only the web option on, the web button stands lowest, at 240 - 32.
    auto* block = make (device, 160, 240);
    ASSERT_NE (block, nullptr);
    const int minimumWithWeb = block->minimumHeight;
    EXPECT_EQ (block->XgetButton (Block::C_webButton).getY(), 240 - 32);

    device.scheduleOption = true;
    // The synchronous change message runs the block's data pass at once, so the new option is
    // visible right after this call.
    device.sendSynchronousChangeMessage();
    EXPECT_TRUE (isShownChild (*block, Block::C_schedulerButton));
    EXPECT_EQ (block->minimumHeight, minimumWithWeb + 20);
    // The scheduler stands below the web interface button now.
    EXPECT_EQ (block->XgetButton (Block::C_schedulerButton).getBounds(), juce::Rectangle<int> (35, 240 - 32, 90, 20));
    // The scheduler stacks below the web button, so the web button moves up one 20-pixel step from
    // 208 to 188.
    EXPECT_EQ (block->XgetButton (Block::C_webButton).getY(), 240 - 52);

    device.scheduleOption = false;
    device.sendSynchronousChangeMessage();
    // Turning the option off detaches the button from the block again, and the minimum height
    // falls back.
    EXPECT_EQ (block->XgetButton (Block::C_schedulerButton).getParentComponent(), nullptr);
    EXPECT_EQ (block->minimumHeight, minimumWithWeb);
    EXPECT_EQ (block->XgetButton (Block::C_webButton).getY(), 240 - 32);

    // The CAN flag comes from the model's definition and is read again as well.
    definition->can = true;
    // Only the definition changed here, so the data pass also reads the model's definition again,
    // not just the device's options.
    device.sendSynchronousChangeMessage();
    EXPECT_TRUE (isShownChild (*block, Block::C_canBusButton));
}

TEST_F (OrvaneDSPBlockTest, TheAssociatedButtonNeedsAnIDAndADeviceObject)
{
    // ids is how many IDs are added; the device list always gets one entry, which is null when
    // withObject is false.
    struct Case { const char* name; int ids; bool withObject; bool shown; };
    const Case cases[] = {
        { "id and device", 1, true, true },
        { "id whose device is missing", 1, false, false },
        { "device without id", 0, true, false },
        { "nothing", 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& device = makeDevice();
        for (int i = 0; i < c.ids; ++i)
            device.associatedDeviceIDs.add (12);
        device.associatedDevices.add (c.withObject ? static_cast<XBaseDevice*> (&makeControl ("Panel")) : nullptr);
        auto* block = make (device);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (isShownChild (*block, Block::C_associatedButton), c.shown);
    }
}

// Items 56 to 58 lead the menu, one per option that is on, with a separator after them, in
// edit and in control mode.
TEST_F (OrvaneDSPBlockTest, TheMenuOpensWithTheEditorItemsOfTheOptionsThatAreOn)
{
    // lead is the expected start of the menu: the IDs of the options that are on, followed by a
    // separator.
    struct Case { const char* name; Flags flags; juce::StringArray lead; };
    const Case cases[] = {
        { "all three", { true, true, true }, { "56", "57", "58", "|" } },
        { "scheduler only", { false, true }, { "57", "|" } },
        { "web and controller", { true, false, true }, { "56", "58", "|" } },
    };
    // The same expectations hold in edit and in control mode; the second argument is true only for
    // edit mode.
    for (auto mode : { VELMAR_GUI_EDIT_MODE, VELMAR_GUI_CONTROL_MODE })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " in mode " + juce::String (mode));
            auto& device = makeDevice();
            setFlags (device, c.flags);
            auto* block = make (device);
            ASSERT_NE (block, nullptr);
            block->XsetGUIOperatingMode (mode, mode == VELMAR_GUI_EDIT_MODE);
            juce::PopupMenu menu;
            EXPECT_TRUE (block->XpreparePopup (&menu));
            const auto items = menuItems (menu);
            juce::StringArray lead;
            // The comparison stops at the shorter list, so a menu shorter than lead fails the
            // comparison instead of reading past its end.
            for (int i = 0; i < juce::jmin (c.lead.size(), items.size()); ++i)
                lead.add (items[i]);
            EXPECT_EQ (lead, c.lead);
            const auto all = items.joinIntoString (" ");
            // Items of options that are off must not appear anywhere in the menu, not just in its
            // first positions.
            for (auto id : { "56", "57", "58" })
                EXPECT_EQ (items.contains (id), c.lead.contains (id)) << id << " in " << all;
        }

    auto& device = makeDevice();
    setFlags (device, { true, true, true });
    auto* block = make (device);
    juce::PopupMenu menu;
    block->XpreparePopup (&menu);
    // The three item texts are the same as the tooltips of the matching buttons.
    EXPECT_EQ (itemText (menu, 56), "Edit Project Web Interface Configuration");
    EXPECT_EQ (itemText (menu, 57), "Edit Project Scheduler Configuration");
    EXPECT_EQ (itemText (menu, 58), "Edit Project Universal Controller Configuration");

    // Without options the menu is the family's: nothing of this block's is added.
    auto& bare = makeDevice();
    auto* bareBlock = make (bare);
    juce::PopupMenu bareMenu;
    bareBlock->XpreparePopup (&bareMenu);
    EXPECT_FALSE (menuItems (bareMenu).contains ("56"));
    // Without options no leading separator is added either, so the first item comes from the block
    // family's own menu.
    EXPECT_NE (menuItems (bareMenu)[0], "|");
}

TEST_F (OrvaneDSPBlockTest, MenuItemsAndButtonsSendTheirSpecialActionsWithTheBlock)
{
    auto& device = makeDevice();
    // The associated flag stays off; its button opens a menu instead of sending an action
    // directly.
    setFlags (device, { true, true, true, true });
    auto* block = make (device);
    ASSERT_NE (block, nullptr);
    auto* self = static_cast<XBaseObject*> (block);

    // Item 56 sends action 0, 57 sends 1 and 58 sends 2, each with the block as the object.
    const std::pair<int, VelmarGUIAction> items[] = { { 56, 0 }, { 57, 1 }, { 58, 2 } };
    for (const auto& [item, action] : items)
    {
        listener.actions.clear();
        block->XperformPopupAction (item);
        EXPECT_EQ (listener.actions, (std::vector<Action> { { self, action } })) << item;
    }

    // A click as the user makes it: the button queues it, the block hears it.
    const std::pair<Block::XButtonIndex, VelmarGUIAction> buttons[] = {
        { Block::C_webButton, 0 }, { Block::C_schedulerButton, 1 }, { Block::C_controllerButton, 2 }, { Block::C_canBusButton, 5 } };
    for (const auto& [index, action] : buttons)
    {
        listener.actions.clear();
        // A click is delivered through the message loop, so the loop is pumped until the listener
        // hears it, with a limit of 10000.
        block->XgetButton (index).triggerClick();
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! listener.actions.empty(); }, 10000)) << index;
        EXPECT_EQ (listener.actions, (std::vector<Action> { { self, action } })) << index;
    }
}

// The association menu lists the processor's control designs by position; its own design
// (ID 0xFFFF) opens with action 4, a project design with action 3.
TEST_F (OrvaneDSPBlockTest, TheAssociationMenuOpensTheChosenControlDesign)
{
    auto& device = makeDevice();
    auto& own = makeControl ("Own");
    auto& lobby = makeControl ("Lobby");
    auto& other = makeDevice ("Other processor");
    // IDs and devices pair by position: 0xFFFF with own, 21 with lobby, 22 with no device and 23
    // with another processor.
    device.associatedDeviceIDs.addArray ({ (juce::uint16) 0xFFFF, (juce::uint16) 21, (juce::uint16) 22, (juce::uint16) 23 });
    for (XBaseDevice* entry : { static_cast<XBaseDevice*> (&own), static_cast<XBaseDevice*> (&lobby),
                                static_cast<XBaseDevice*> (nullptr), static_cast<XBaseDevice*> (&other) })
        device.associatedDevices.add (entry);
    auto* block = make (device);
    ASSERT_NE (block, nullptr);
    ASSERT_TRUE (isShownChild (*block, Block::C_associatedButton));

    struct Case { int choice; std::vector<Action> expected; };
    // The choice is the 1-based list position: 1 is own, whose ID 0xFFFF gives action 4, and 2 is
    // lobby, a project design, which gives action 3. The other answers send nothing.
    const Case cases[] = {
        { 1, { { &own, 4 } } },
        { 2, { { &lobby, 3 } } },
        { 3, {} },      // no device behind the entry
        { 4, {} },      // not a control design
        { 0, {} },      // dismissed
        { 5, {} },      // past the lists
        { -1, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        listener.actions.clear();
        prompt.menus.clear();
        // One answer is queued per click; prompt.menus records each menu shown. The loop waits for
        // the menu rather than for an action, since most cases send none.
        prompt.menuAnswers.push_back (c.choice);
        block->XgetButton (Block::C_associatedButton).triggerClick();
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! prompt.menus.empty(); }, 10000));
        EXPECT_EQ (listener.actions, c.expected);
    }

    // Items only for the control designs, at their list positions.
    const auto& menu = prompt.menus.back();
    EXPECT_EQ (menuItems (menu).joinIntoString (" "), "1 2");
    EXPECT_EQ (itemText (menu, 1), "Edit Glinta Design : Own");
    EXPECT_EQ (itemText (menu, 2), "Edit Glinta Design : Lobby");
}

TEST_F (OrvaneDSPBlockTest, AChoiceBeyondTheIDsOrOfADesignThatLeftWhileTheMenuWasOpenSendsNothing)
{
    auto& device = makeDevice();
    auto& first = makeControl ("First");
    auto& second = makeControl ("Second");
    first.componentID = 21;
    second.componentID = 22;
    // One ID for two devices: the second entry has no ID.
    device.associatedDeviceIDs.add (21);
    // The second device has a position but no matching ID, so choosing it sends nothing although
    // the menu lists it.
    device.associatedDevices.addArray ({ static_cast<XBaseDevice*> (&first), static_cast<XBaseDevice*> (&second) });
    auto* block = make (device);
    ASSERT_NE (block, nullptr);
    auto& button = block->XgetButton (Block::C_associatedButton);

    prompt.menuAnswers.push_back (2);
    button.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return prompt.menus.size() == 1; }, 10000));
    // The menu lists both devices, which shows it is built from the device list, not from the IDs.
    EXPECT_EQ (menuItems (prompt.menus.back()).joinIntoString (" "), "1 2");
    EXPECT_TRUE (listener.actions.empty());

    // The first design leaves the association while the menu is open; the second stays.
    device.associatedDeviceIDs.add (22);
    prompt.menuAnswers.push_back (1);
    prompt.whileWaiting = [&] { device.XremoveAssoicatedControlDevice (&first); };
    button.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return prompt.menus.size() == 2; }, 10000));
    EXPECT_EQ (device.associatedDevices, (juce::Array<XBaseDevice*> { &second }));
    EXPECT_TRUE (listener.actions.empty());

    // The block goes while the menu is open.
    prompt.menuAnswers.push_back (1);
    // Clearing the blocks while the menu is open destroys this block, so the block and button must
    // not be used after this click.
    prompt.whileWaiting = [&] { surface.blocks.clear(); };
    // Checked before the click, while the block still exists.
    ASSERT_TRUE (isShownChild (*block, Block::C_associatedButton));
    button.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return prompt.menus.size() == 3; }, 10000));
    EXPECT_TRUE (listener.actions.empty());
}

TEST_F (OrvaneDSPBlockTest, ABlockOverAnotherDeviceShowsNoButtonsAndNoEditorItems)
{
    auto& control = makeControl ("Panel");
    // The model is a control device rather than a processor, so the block has no flags to read.
    auto* block = surface.make<Block> (&control, C_blockGUIID);
    ASSERT_NE (block, nullptr);
    for (int i = 0; i < Block::C_buttonCount; ++i)
        EXPECT_EQ (block->XgetButton ((Block::XButtonIndex) i).getParentComponent(), nullptr) << i;
    EXPECT_EQ (block->bottomExtraBase, 0);
    juce::PopupMenu menu;
    // XpreparePopup still reports success even though it adds none of the editor items.
    EXPECT_TRUE (block->XpreparePopup (&menu));
    for (auto id : { "56", "57", "58" })
        EXPECT_FALSE (menuItems (menu).contains (id));
}

// Pictures: an unmapped block without buttons, a mapped one with all five and one with two.
TEST_F (OrvaneDSPBlockTest, BlocksMappedUnmappedAndWithButtonsArePainted)
{
    // configMapping is set on C_model as well, so every processor drawn here comes from a model
    // that maps.
    definition->configMapping = true;
    // The mapped processor's model has a CAN bus.
    auto* canModel = new XOrvaneDeviceDefinition();
    canModel->definitionID = (juce::uint32) C_canModel;
    canModel->name = "MODEL_" + juce::String (C_canModel);
    canModel->configMapping = canModel->can = true;
    XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (canModel);
    // The physical unit's ID matches the mapped device's mappedDeviceID set below.
    deviceblocks::Physical unit (0x4711, "Stage rack");

    auto& unmapped = makeDevice ("Unmapped");
    auto& mapped = makeDevice ("Mapped", C_canModel);
    setFlags (mapped, { true, true, true, false, true });
    mapped.mappedDeviceID = 0x4711;
    mapped.mappedPhysicalDevice = unit.device.get();
    auto& some = makeDevice ("Two buttons");
    setFlags (some, { true, false, true });

    auto* a = make (unmapped, 160, 200);
    auto* b = make (mapped, 160, 280);
    auto* c = make (some, 160, 240);
    ASSERT_TRUE (a != nullptr && b != nullptr && c != nullptr);
    // The blocks take their places from their models.
    for (auto [device, block, x] : { std::tuple { &mapped, b, 190 }, std::tuple { &some, c, 370 } })
    {
        device->x = x;
        block->XobtainDataFromModel();
        block->XrefreshGUIObject();
    }
    surface.setSize (560, 300);

    // The image is filled white before painting, so any pixel that is not white was drawn by the
    // surface.
    juce::Image image (juce::Image::ARGB, surface.getWidth(), surface.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        surface.paintEntireComponent (g, true);
    }
    EXPECT_TRUE (testpictures::writeArtefact (image, "orvaneblocks", "processor-blocks.png"));

    // Not flat, and a button's face has the panel colour.
    EXPECT_GT (testpictures::countWhere (image, image.getBounds(), [] (juce::Colour p) { return p != juce::Colours::white; }), 1000);
    const auto controller = b->XgetButton (Block::C_controllerButton).getBounds().translated (b->getX(), b->getY());
    // Samples 4 pixels in from the controller button's left edge at its vertical centre, allowing
    // 24 per channel for shading.
    const auto face = image.getPixelAt (controller.getX() + 4, controller.getCentreY());
    EXPECT_NEAR (face.getRed(), 0xbf, 24);
    EXPECT_NEAR (face.getGreen(), 0xc6, 24);
    EXPECT_NEAR (face.getBlue(), 0xcd, 24);
    // The unmapped block's body is paler than the mapped one's.
    const auto paleBody = image.getPixelAt (a->getX() + a->getWidth() / 2, a->getY() + 60);
    const auto body = image.getPixelAt (b->getX() + b->getWidth() / 2, b->getY() + 60);
    // The mapped body is exactly 0xffc0c0c0, and the unmapped body is brighter than it but not
    // pure white.
    EXPECT_EQ (body.getARGB(), 0xffc0c0c0u);
    EXPECT_GT (paleBody.getBrightness(), body.getBrightness());
    EXPECT_LT (paleBody.getBrightness(), 1.0f);

    // The device outlives this test body while unit is destroyed at its end, so the pointer is
    // cleared before TearDown runs.
    mapped.mappedPhysicalDevice = nullptr;
}

} // namespace orvanedspblocktest
