/*
 * Tests for the project-editor device blocks, checked through the test surface, which builds each
 * block via the factory and owns it. They cover factory defaults, initialisation and the extra
 * room for a second status line. They also cover how the mapping state sets the painted body
 * colour and status lines, plus pictures, popup edit items and listener fan-out. Most tests create
 * a fresh design device per case and clear the surface's blocks before that device goes out of
 * scope, so no block outlives its model.
 */
#include "gui/deviceblocks/DeviceBlockTestSupport.h"
#include "gui/deviceblocks/XPlainDeviceGUIComponents.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "devices/XDSPBaseDevice.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "support/XTestPictures.h"

namespace deviceblocktest
{

using namespace deviceblocks;

namespace
{
    // A DSP design device that records what the preset requests ask of it.
    struct PresetDevice : FakeDevice, XDSPBaseDevice
    {
        // Records each copy request with its preset number and reports success, so a test can see
        // whether a block ever asked the device to store a preset.
        bool XsetCurrentValueToPreset (juce::uint16 preset) override { calls.add ("copy " + juce::String (preset)); return true; }
        bool XremovePresetValues (juce::uint16 preset) override { calls.add ("remove " + juce::String (preset)); return true; }
        // Holds the requests in arrival order, such as "copy 3" and then "remove 3".
        juce::StringArray calls;
    };

    // Flattens the top level of a popup menu into item IDs, with -1 for each separator, so a whole
    // menu can be compared with one array.
    juce::Array<int> itemIDs (const juce::PopupMenu& menu)
    {
        juce::Array<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.add (it.getItem().isSeparator ? -1 : it.getItem().itemID);
        return ids;
    }
}

TEST_F (DeviceBlockTest, TheFactoryBuildsEachPlainKindWithTheBlockDefaults)
{
    // Both objects come from the object factory by ID and are owned here; the other two cases use
    // physical devices with no proxy.
    auto thirdParty = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (701005, nullptr, nullptr));
    auto generic = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (701004, nullptr, nullptr));
    XPhysicalDevice plain (nullptr);
    XIP232PhysicalDevice bridge (nullptr);
    ASSERT_NE (thirdParty, nullptr);
    ASSERT_NE (generic, nullptr);

    struct Case
    {
        XComponent* model;
        int guiID;
        const std::type_info& type;
    };
    // Each case pairs a model with the GUI ID passed to the surface and the exact block class
    // expected back.
    const Case cases[] = {
        { &plain, 400000, typeid (XDeviceGUIComponent) },
        { dynamic_cast<XComponent*> (thirdParty.get()), 400010, typeid (X3rdPartyDeviceGUIComponent) },
        { &bridge, 400011, typeid (XIP232DeviceGUIComponent) },
        { dynamic_cast<XComponent*> (generic.get()), 400012, typeid (XGenericDeviceGUIComponent) },
    };
    // The devices name their own blocks.
    EXPECT_EQ (thirdParty->guiObjectID, 400010);
    EXPECT_EQ (generic->guiObjectID, 400012);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.guiID);
        auto* block = surface.make (c.model, c.guiID);
        ASSERT_NE (block, nullptr);
        // Compares the dynamic type, so a subclass of the expected block would fail.
        EXPECT_EQ (typeid (*block), c.type);
        EXPECT_EQ (block->model, c.model);
        EXPECT_EQ (block->baseMinimumWidth, 100);
        EXPECT_EQ (block->baseMinimumHeight, 70);
        EXPECT_EQ (block->minimumWidth, 100);
        EXPECT_EQ (block->minimumHeight, 70);
        EXPECT_EQ (block->maximumWidth, 300);
        EXPECT_EQ (block->maximumHeight, 800);
        EXPECT_EQ (block->bottomExtraBase, 0);
        EXPECT_TRUE (block->mappingCandidates.isEmpty());
        EXPECT_TRUE (block->mappingCompatibility.isEmpty());
        EXPECT_TRUE (block->importCandidates.isEmpty());
        EXPECT_TRUE (block->associableDSPDevices.isEmpty());
        // The factory initialised it.
        EXPECT_TRUE (block->initialised);
        // The data pass on the display takes the border from the model; the body stays.
        EXPECT_EQ (block->bodyColour, juce::Colour (0xffc0c0c0));
        EXPECT_EQ (block->pinLabelColour, juce::Colours::black);
    }
    // Straight from the factory, before any data pass, the border is black.
    std::unique_ptr<XBaseObject> fresh (XBaseObject::XcreateObject (400010, nullptr, asModel (dynamic_cast<XComponent*> (thirdParty.get()))));
    auto* block = dynamic_cast<XDeviceGUIComponent*> (fresh.get());
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->borderColour, juce::Colours::black);
    EXPECT_EQ (block->bodyColour, juce::Colour (0xffc0c0c0));
}

TEST_F (DeviceBlockTest, ANewBlockIsNotInitialisedUntilItsInitialisation)
{
    auto device = makeDevice (true, false);
    // Constructed directly rather than through the factory, so XobjectInitialize has not run yet.
    XDeviceGUIComponent block (device.get());
    EXPECT_FALSE (block.initialised);
    // Before initialisation the device counts as unmapped but the pale body is not drawn.
    EXPECT_FALSE (block.XisDeviceMapped());
    // With config mapping supported and nothing mapped, only the initialised flag keeps the pale
    // body from being returned.
    EXPECT_EQ (block.XgetPaintBodyColour(), block.bodyColour);
    block.XobjectInitialize();
    EXPECT_TRUE (block.initialised);
    EXPECT_EQ (block.XgetPaintBodyColour(), juce::Colour (0x99a0a0a0));
}

TEST_F (DeviceBlockTest, OnlyBothMappingKindsTogetherGiveTheSecondLineItsRoom)
{
    struct Case
    {
        bool config, control;
        int extra;
        juce::StringArray lines;
        juce::Array<int> tops;
    };
    // Only the case with both kinds gets 10 extra pixels. In a 120-high block the first line sits
    // at 120 - 15 = 105 and the second 10 higher, at 95. Each line spans the full 160 width.
    const Case cases[] = {
        { false, false, 0, {}, {} },
        { true, false, 0, { "Mac : Not Mapped" }, { 105 } },
        { false, true, 0, { "Control IP : Not Defined" }, { 105 } },
        { true, true, 10, { "Mac : Not Mapped", "Control IP : Not Defined" }, { 105, 95 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.config) + " " + juce::String ((int) c.control));
        auto device = makeDevice (c.config, c.control);
        auto* block = surface.make (device.get(), 400010, 160, 120);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->extraMinimumHeight, c.extra);
        EXPECT_EQ (block->minimumHeight, 70 + c.extra);
        juce::StringArray texts;
        juce::Array<int> tops;
        for (const auto& line : block->XgetStatusLines())
        {
            texts.add (line.text);
            tops.add (line.area.getY());
            EXPECT_EQ (line.area.getHeight(), 15);
            EXPECT_EQ (line.area.getWidth(), 160);
        }
        EXPECT_EQ (texts, c.lines);
        EXPECT_EQ (tops, c.tops);

        // A model change recomputes the room from the device's answers.
        device->controlMapping = ! c.control;
        block->XobtainDataFromModel();
        EXPECT_EQ (block->extraMinimumHeight, c.config && ! c.control ? 10 : 0);
        // Destroys this case's block before its device is destroyed at the end of the loop body.
        surface.blocks.clear();
    }
}

TEST_F (DeviceBlockTest, TheMappingStateDecidesBodyColourAndStatusLines)
{
    // The MAC bytes from Physical's defaults, with last byte 0x5f, give "00-1B-2C-3D-4E-5F" in the
    // mapped case.
    Physical unit (0x4711, "Stage Left");
    Physical other (0x4712, "Stage Right");
    struct Case
    {
        const char* what;
        juce::int64 mappedID;
        XPhysicalDevice* held;
        juce::String controlIP;
        bool mapped;
        juce::String macLine, ipLine;
        juce::Colour macColour, ipColour;
    };
    const auto pale = juce::Colour (0x99a0a0a0), normal = juce::Colour (0xffc0c0c0);
    // The Mac line and the IP line are judged separately. In the "no id" case the IP text is
    // defined, so its line is grey while the Mac line stays brown.
    const Case cases[] = {
        { "unmapped", 0, nullptr, "", false, "Mac : Not Mapped", "Control IP : Not Defined", juce::Colours::brown, juce::Colours::brown },
        { "mapped", 0x4711, unit.device.get(), "10.0.0.7", true, "Mac : 00-1B-2C-3D-4E-5F", "Control IP : 10.0.0.7",
          juce::Colours::grey, juce::Colours::grey },
        // An ID whose physical device is not present does not count.
        { "absent", 0x4712, nullptr, "", false, "Mac : Not Mapped", "Control IP : Not Defined", juce::Colours::brown, juce::Colours::brown },
        // A held device without an ID does not count either.
        { "no id", 0, other.device.get(), "10.0.0.8", false, "Mac : Not Mapped", "Control IP : 10.0.0.8",
          juce::Colours::brown, juce::Colours::grey },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto device = makeDevice (true, true);
        auto* block = surface.make (device.get(), 400010, 160, 120);
        ASSERT_NE (block, nullptr);
        // The mapping fields are set after the block is made, and the checks read them live
        // without another data pass.
        device->mappedDeviceID = c.mappedID;
        device->mappedPhysicalDevice = c.held;
        device->controlIPText = c.controlIP;
        EXPECT_EQ (block->XisDeviceMapped(), c.mapped);
        EXPECT_EQ (block->XgetPaintBodyColour(), c.mapped ? normal : pale);
        const auto lines = block->XgetStatusLines();
        // Both mapping kinds are supported here, so every case shows exactly two lines.
        ASSERT_EQ (lines.size(), 2);
        EXPECT_EQ (lines[0].text, c.macLine);
        EXPECT_EQ (lines[0].colour, c.macColour);
        EXPECT_EQ (lines[1].text, c.ipLine);
        EXPECT_EQ (lines[1].colour, c.ipColour);
        // Painting leaves the block's own body colour as it was.
        juce::Image image (juce::Image::ARGB, 160, 120, true);
        juce::Graphics g (image);
        block->paint (g);
        EXPECT_EQ (block->bodyColour, normal);
        // Drops the pointer to the physical device before this case's design device is destroyed.
        device->mappedPhysicalDevice = nullptr;
        surface.blocks.clear();
    }
}

TEST_F (DeviceBlockTest, ADeviceThatCannotBeMappedKeepsItsBodyColour)
{
    auto device = makeDevice (false, true);
    auto* block = surface.make (device.get(), 400010);
    ASSERT_NE (block, nullptr);
    // Without config mapping support an unmapped device is not drawn pale.
    EXPECT_EQ (block->XgetPaintBodyColour(), juce::Colour (0xffc0c0c0));
}

TEST_F (DeviceBlockTest, DuringAMoveNeitherStatusLinesNorTheHighlightAreDrawn)
{
    auto device = makeDevice (true, true);
    auto* block = surface.make (device.get(), 400010);
    ASSERT_NE (block, nullptr);
    // While a move or resize is in progress, the status lines are empty and the body colour is the
    // unhighlighted one.
    block->XstartMoveResize();
    EXPECT_TRUE (block->XgetStatusLines().isEmpty());
    EXPECT_EQ (block->XgetPaintBodyColour(), juce::Colour (0xffc0c0c0));
    block->XendMoveResize();
    EXPECT_EQ (block->XgetStatusLines().size(), 2);
}

TEST_F (DeviceBlockTest, AModelThatIsNoDesignDeviceGivesABareBlock)
{
    XPhysicalDevice plain (nullptr);
    // A physical device is not a design device, so the block has no device, no icon, no status
    // lines and no extra room.
    auto* block = surface.make (&plain, 400000);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->XgetDevice(), nullptr);
    EXPECT_FALSE (block->icon.isValid());
    EXPECT_TRUE (block->XgetStatusLines().isEmpty());
    EXPECT_EQ (block->XgetPaintBodyColour(), block->bodyColour);
    EXPECT_EQ (block->extraMinimumHeight, 0);
}

TEST_F (DeviceBlockTest, ThePictureComesFromTheDeviceWhenItsNameIsEmbedded)
{
    struct Case
    {
        juce::String name;
        bool shown;
    };
    // Only the default image name resolves to a picture; an unknown name and an empty name both
    // leave the icon invalid and its size zero.
    for (const auto& c : { Case { XBaseDevice::C_deviceDefaultImageName, true }, Case { "no_such_picture_png", false },
                           Case { "", false } })
    {
        SCOPED_TRACE (c.name);
        auto device = makeDevice (false, false);
        device->imageName = c.name;
        auto* block = surface.make (device.get(), 400010);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->icon.isValid(), c.shown);
        EXPECT_EQ (block->iconWidth > 0 && block->iconHeight > 0, c.shown);
        if (c.shown)
        {
            EXPECT_EQ (block->iconWidth, block->icon.getWidth());
        }
        surface.blocks.clear();
    }
}

TEST_F (DeviceBlockTest, ALaterDataPassTakesTheBorderButKeepsTheBody)
{
    auto device = makeDevice (false, false);
    auto* block = surface.make (device.get(), 400010);
    ASSERT_NE (block, nullptr);
    // Only the border colour is taken from the model; the red component colour is ignored.
    device->componentColour = "red";
    device->borderColour = "blue";
    block->XobtainDataFromModel();
    EXPECT_EQ (block->bodyColour, juce::Colour (0xffc0c0c0));
    EXPECT_EQ (block->borderColour, juce::Colours::blue);
}

TEST_F (DeviceBlockTest, TheEditItemsAppearOnlyWhenEditingIsAllowed)
{
    struct Case
    {
        VelmarGUIOperatingMode mode;
        bool permission;
        juce::Array<int> items;
    };
    // Edit items appear only in edit mode with permission: IDs 41 and 40, a separator, then 42 and
    // 43.
    const Case cases[] = {
        { VELMAR_GUI_EDIT_MODE, true, { 41, 40, -1, 42, 43 } },
        { VELMAR_GUI_EDIT_MODE, false, {} },
        { VELMAR_GUI_CONTROL_MODE, true, {} },
        { VELMAR_GUI_CONTROL_MODE, false, {} },
    };
    auto device = makeDevice (true, true);
    auto* block = surface.make (device.get(), 400010);
    ASSERT_NE (block, nullptr);
    for (const auto& c : cases)
    {
        block->XsetGUIOperatingMode (c.mode, c.permission);
        juce::PopupMenu menu;
        // XpreparePopup reports true even when it adds no items.
        EXPECT_TRUE (block->XpreparePopup (&menu));
        EXPECT_EQ (itemIDs (menu), c.items);
    }
    block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    juce::PopupMenu menu;
    block->XpreparePopup (&menu);
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            texts.add (it.getItem().text);
    // The texts follow the ID order above, so 41 is Copy, 40 is Delete, 42 is Move to Top and 43
    // is Move to Back.
    EXPECT_EQ (texts, juce::StringArray ({ "Copy", "Delete", "Move to Top", "Move to Back" }));
}

TEST_F (DeviceBlockTest, EditActionsReachEveryListenerAndOtherIDsReachNone)
{
    auto device = makeDevice (false, false);
    auto* block = surface.make (device.get(), 400010);
    ASSERT_NE (block, nullptr);
    canvastest::RecordingListener second;
    // Added on top of surface.edits, which the surface registers when it makes the block.
    block->XaddGUIComponentEditListener (&second);
    // IDs 0, 44 and 1000 are not edit actions and must record nothing in either listener.
    for (int id : { 41, 40, 42, 43, 0, 44, 1000 })
        block->XperformPopupAction (id);
    const juce::StringArray expected ({ "copy", "delete", "top", "back" });
    EXPECT_EQ (surface.edits.calls, expected);
    EXPECT_EQ (second.calls, expected);
    // Removed while the block still lives, since the block is owned by the surface and outlasts
    // this local listener.
    block->XremoveGUIComponentEditListener (&second);
}

// Only the older-family blocks and the DSP blocks built on them keep values in presets: a
// plain device block takes no preset request, whatever its device.
TEST_F (DeviceBlockTest, APlainDeviceBlockTakesNoPresetRequest)
{
    PresetDevice dsp;
    dsp.XobjectInitialize();
    // The cast picks the FakeDevice base of the two-base device before it is used as the block's
    // model.
    auto* block = surface.make (static_cast<FakeDevice*> (&dsp), 400010);
    ASSERT_NE (block, nullptr);
    // A plain device block is not a preset holder, so no preset request can reach it, and the
    // device logs none.
    EXPECT_EQ (dynamic_cast<XGUIPresetHolder*> (static_cast<XGUIComponent*> (block)), nullptr);
    EXPECT_TRUE (dsp.calls.isEmpty());
    surface.blocks.clear();
}

TEST_F (DeviceBlockTest, PicturesOfMappedAndUnmappedBlocks)
{
    Physical unit (0x4711, "Stage Left");
    auto unmapped = makeDevice (true, true);
    auto mapped = makeDevice (true, true);
    mapped->name = "Mapped Rack";
    mapped->mappedDeviceID = 0x4711;
    mapped->mappedPhysicalDevice = unit.device.get();
    mapped->controlIPText = "10.0.0.7";
    for (auto* device : { unmapped.get(), mapped.get() })
    {
        const bool isMapped = device == mapped.get();
        auto* block = surface.make (device, 400010, 180, 130);
        ASSERT_NE (block, nullptr);
        // The snapshot is painted over white, so any transparency in the body colour blends with
        // white.
        const auto image = Surface::snapshot (*block);
        // Writes each picture as a PNG artefact for inspection; the write itself must succeed.
        EXPECT_TRUE (testpictures::writeArtefact (image, "deviceblocks", isMapped ? "block-mapped.png" : "block-unmapped.png"));
        // The body at the middle of the left edge: the pale mapping colour over the white
        // snapshot background, or the normal body colour.
        const auto body = image.getPixelAt (20, 60);
        if (isMapped)
            EXPECT_EQ (body.getRed(), 0xc0);
        else
            EXPECT_NEAR (body.getRed(), 0xa0 * 0x99 / 255 + 255 * (255 - 0x99) / 255, 3);
        // Status text is drawn in the bottom band.
        const auto textColour = isMapped ? juce::Colours::grey : juce::Colours::brown;
        // Counts pixels in the bottom 15 rows (y 115 to 129) that lie within 40 per channel of the
        // status colour; more than ten means text was drawn.
        EXPECT_GT (testpictures::countWhere (image, { 0, 130 - 15, 180, 15 }, [&] (juce::Colour p)
                   { return std::abs (p.getRed() - textColour.getRed()) < 40 && std::abs (p.getGreen() - textColour.getGreen()) < 40
                            && std::abs (p.getBlue() - textColour.getBlue()) < 40; }), 10);
        surface.blocks.clear();
    }
    // Clears the held pointer before the test's locals are destroyed.
    mapped->mappedPhysicalDevice = nullptr;
}

} // namespace deviceblocktest
