/*
 * Tests the popup menu and menu actions of the older-family device blocks, plus their preset
 * requests and their third-party marker. Each test gets a RecordingDesign from the factory through
 * makeDesign and builds a block for it on the surface with blockOf. It reads the menu through
 * menuOf with the describe, findItem and findSubmenu helpers, and drives actions through
 * XperformPopupAction or XModalDialog::XdialogExitCallback. Display requests land in the shared
 * recorder, new-preset dialogs in FakeNewPresetDialog, and 3rd-party removals in a RemovalRecorder
 * parent. Preset item IDs are 200 plus the slot number, so item 269 is slot 69, shown as "(70)".
 */
#include "gui/kalimbreblocks/KalimbreBlockTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/XTestPictures.h"
#include "devices/XKalConsoleDevice.h"
#include "devices/XOrvaneDSPDevice.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "gui/deviceblocks/XOrvaneDSPDeviceGUIComponent.h"

namespace kalimbreblockmenutest
{

using namespace kalimbreblocks;

namespace
{
    // Each test gets a fresh project, factory hook and dialog openers from setUpBlocks, and
    // tearDownBlocks destroys the blocks before the designs they show.
    class KalimbreBlockTest : public ::testing::Test, public KalimbreBlockFixture
    {
    protected:
        void SetUp() override { setUpBlocks(); }
        void TearDown() override { tearDownBlocks(); }

        // The preset submenu's entries: ticks, the separator and the new-preset item.
        juce::String presetSubmenu (XGUIComponent& block)
        {
            const auto menu = menuOf (block);
            const auto* submenu = findSubmenu (menu, XLabelText::get (311));
            return submenu != nullptr ? describe (*submenu) : juce::String ("<none>");
        }
    };

    // True while the block waits for a modal dialog's result, as it does after item 401 is chosen.
    bool registered (XModalDialogResultListener* listener) { return XModalDialog::C_callbackListener.contains (listener); }
}

TEST_F (KalimbreBlockTest, TheFactoryBuildsEachOlderFamilyKind)
{
    auto* design = makeDesign();
    // Each GUI object ID, passed to blockOf with the same design, must make the block class listed
    // with it.
    struct Case { int id; const std::type_info& kind; };
    const Case cases[] = {
        { 400001, typeid (XKalimbreDeviceGUIComponent) },
        { 400002, typeid (XKalimbreDSPDeviceGUIComponent) },
        { 400003, typeid (XKalimbreMiniDeviceGUIComponent) },
        { 400004, typeid (XKalimbreTouchDeviceGUIComponent) },
        { 400005, typeid (XKalimbrePCDeviceGUIComponent) },
        { 400006, typeid (XKalimbreSMDeviceGUIComponent) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* block = blockOf (design, c.id);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (typeid (*block), c.kind);
        // The block's model is the design it was made for, and its objectID is the GUI ID it was
        // built with, not the design's.
        EXPECT_EQ (block->model, design);
        EXPECT_EQ (block->objectID, c.id);
        // The device block's construction values.
        EXPECT_EQ (block->baseMinimumWidth, 100);
        EXPECT_EQ (block->baseMinimumHeight, 70);
        EXPECT_EQ (block->maximumWidth, 300);
        EXPECT_EQ (block->maximumHeight, 800);
        EXPECT_EQ (block->bottomExtraBase, 0);
        EXPECT_TRUE (block->mappingCandidates.isEmpty());
        EXPECT_TRUE (block->importCandidates.isEmpty());
        EXPECT_TRUE (block->initialised);
    }
    // Building blocks with other GUI IDs leaves the design's own GUI ID at 400002, the ID blockOf
    // uses by default.
    EXPECT_EQ (design->guiObjectID, 400002);
}

TEST_F (KalimbreBlockTest, PresetSubmenuListsTheFamilysNamedSlotsWithTheirTicks)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    // Slot 70 is named too, so the test can show that the older family leaves it out while the
    // newer one lists it.
    namePreset (0, "Morning");
    namePreset (69, "Last older slot");
    namePreset (70, "First newer slot");
    // Only slot 69 holds device values, so only item 269 is ticked.
    design->definedPresets = { 69 };

    // The older family (DSP type 0) offers slots 0 to 69; a free slot adds "Create New Preset".
    EXPECT_EQ (presetSubmenu (*block), "200 269+ | 401");
    const auto menu = menuOf (*block);
    // Item text numbers slots from one, so slot 0 reads "(1) - Morning".
    EXPECT_EQ (findItem (menu, 200).text, "(1) - Morning");
    EXPECT_EQ (findItem (menu, 269).text, "(70) - Last older slot");

    // A newer-family DSP type offers all 200.
    design->dspType = (VelmarDSPType) 1;
    // Slot 70 appears as item 270 after 269, with the separator and 401 still last.
    EXPECT_EQ (presetSubmenu (*block), "200 269+ 270 | 401");
}

TEST_F (KalimbreBlockTest, WithEverySlotNamedThereIsNoNewPresetItem)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    for (int n = 0; n < 70; ++n)
        namePreset (n, "P" + juce::String (n));
    const auto menu = menuOf (*block);
    const auto* submenu = findSubmenu (menu, XLabelText::get (311));
    ASSERT_NE (submenu, nullptr);
    // countItems skips separators, so 70 means only the preset items are present; a 401 item would
    // have made it 71.
    EXPECT_EQ (countItems (*submenu), 70);
    EXPECT_TRUE (findItem (*submenu, 401).text.isEmpty());

    // The newer family still has free slots above 69.
    design->dspType = (VelmarDSPType) 1;
    const auto newer = menuOf (*block);
    // 71 counts the 70 named slots plus item 401; the unnamed slots 70 to 199 add no items.
    EXPECT_EQ (countItems (*findSubmenu (newer, XLabelText::get (311))), 71);
    EXPECT_EQ (findItem (newer, 401).text, XLabelText::get (299));
}

TEST_F (KalimbreBlockTest, NoPresetItemsOutsideAProjectOrWithoutItsPresetList)
{
    // This design has no project as its parent.
    auto* outside = makeDesign (false);
    auto* inProject = makeDesign();
    auto* a = blockOf (outside);
    auto* b = blockOf (inProject);
    // Dropping the project's preset list leaves the in-project design without one too.
    project->presetList.reset();
    for (auto* block : { a, b })
    {
        const auto menu = menuOf (*block);
        EXPECT_EQ (findSubmenu (menu, XLabelText::get (311)), nullptr);
        // Item 50, the remove-from-current-preset entry, disappears along with the submenu.
        EXPECT_TRUE (findItem (menu, 50).text.isEmpty());
        // The rest of the menu stays.
        EXPECT_EQ (findItem (menu, 51).text, XLabelText::get (505));
        EXPECT_EQ (findItem (menu, 40).text, XLabelText::get (89));
    }
    // Actions that need the list do nothing.
    FakeNewPresetDialog dialog;
    // Without a list, 401 opens no dialog and 50 removes nothing: neither reaches the dialog, the
    // listener registry or the display.
    b->XperformPopupAction (401);
    b->XperformPopupAction (50);
    EXPECT_TRUE (dialog.shown.isEmpty());
    EXPECT_FALSE (registered (b));
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (KalimbreBlockTest, RemoveFromCurrentPresetNeedsACurrentPresetTheDeviceHolds)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    namePreset (4, "Evening");
    // Item 50 is enabled only when a current preset is set and the device holds values in it.
    struct Case { int current; juce::Array<int> defined; bool enabled; };
    const Case cases[] = {
        { 1000, { 4 }, false },   // no current preset
        { 4, {}, false },         // current, but the device keeps no values in it
        { 4, { 4 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        project->presetList->currentPresetID = (juce::uint16) c.current;
        design->definedPresets = c.defined;
        const auto item = findItem (menuOf (*block), 50);
        EXPECT_EQ (item.text, XLabelText::get (242));
        EXPECT_EQ (item.isEnabled, c.enabled);
    }

    // The loop left preset 4 current and held, so this removal goes to the display as preset 4.
    block->XperformPopupAction (50);
    project->presetList->currentPresetID = 1000;
    block->XperformPopupAction (50);                          // no current preset: nothing
    // Item 205 copies into slot 5 even though slot 5 has no name and so no menu item; 205 minus
    // 200 gives preset 5.
    block->XperformPopupAction (205);
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "remove preset 4", "copy preset 5" }));
}

TEST_F (KalimbreBlockTest, ThirdPartyItemShowsTheCountOnlyForTheOlderFamily)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    // Item 51 is labelled 505 and stays disabled while the device reports no third-party
    // configurations.
    auto item = findItem (menuOf (*block), 51);
    EXPECT_EQ (item.text, XLabelText::get (505));
    EXPECT_FALSE (item.isEnabled);

    design->thirdPartyCount = 3;
    item = findItem (menuOf (*block), 51);
    // With a count of 3 the label gains " - (3 ", label 506 and ")", and the item is enabled.
    EXPECT_EQ (item.text, XLabelText::get (505) + " - (3 " + XLabelText::get (506) + ")");
    EXPECT_TRUE (item.isEnabled);

    design->dspType = (VelmarDSPType) 1;
    // A newer-family DSP type drops item 51 entirely.
    EXPECT_TRUE (findItem (menuOf (*block), 51).text.isEmpty());
}

TEST_F (KalimbreBlockTest, TheMenuOrderAndControlMode)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    namePreset (0, "A");
    // Item 53 is the import item: turning import off below removes it, and with export off no
    // export item shows.
    design->supportExport = false;
    // Presets, 3rd party, transfer, mapping (no device of the model on the network), edit items.
    EXPECT_EQ (describe (menuOf (*block)),
               "[" + XLabelText::get (311) + ": 200 | 401] 50- | 51- | 53 | [" + XLabelText::get (246) + ": 1000-] | 41 40 | 42 43");

    design->supportImport = false;
    EXPECT_TRUE (findItem (menuOf (*block), 53).text.isEmpty());

    // In control mode the block still prepares a menu, as menuOf expects, but adds no entries to
    // it.
    block->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    EXPECT_EQ (describe (menuOf (*block)), "");
}

TEST_F (KalimbreBlockTest, NewPresetDialogResultCopiesIntoTheNewPresetOnce)
{
    FakeNewPresetDialog dialog;
    auto* design = makeDesign();
    auto* block = blockOf (design);
    // Choosing 401 opens the dialog and registers the block for its result.
    block->XperformPopupAction (401);
    // The dialog is given the family's slot count first, 70 here, then labels 309 and 307 and 1,
    // the dialog ID the result comes back with below.
    EXPECT_EQ (dialog.shown, juce::StringArray ({ "70 | " + XLabelText::get (309) + " | " + XLabelText::get (307) + " | 1" }));
    EXPECT_EQ (dialog.list, project->presetList.get());
    EXPECT_TRUE (registered (block));

    // Result 7 from dialog 1 copies the current values into preset 7 and unregisters the block.
    XModalDialog::XdialogExitCallback (7, 1);
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "copy preset 7" }));
    EXPECT_FALSE (registered (block));

    struct Case { int dialogID, result; };
    // A result of -1, a result of 200 beyond slots 0 to 69, and a result from dialog 4 all copy
    // nothing, yet each still leaves the block unregistered.
    for (const auto& c : { Case { 1, -1 }, Case { 1, 200 }, Case { 4, 3 } })
    {
        SCOPED_TRACE (juce::String (c.dialogID) + " " + juce::String (c.result));
        recorder.calls.clear();
        block->XperformPopupAction (401);
        XModalDialog::XdialogExitCallback (c.result, c.dialogID);
        EXPECT_TRUE (recorder.calls.isEmpty());
        EXPECT_FALSE (registered (block));
    }

    // The newer family's count goes to the dialog.
    design->dspType = (VelmarDSPType) 1;
    dialog.shown.clear();
    block->XperformPopupAction (401);
    // The newer family passes 200 as the slot count.
    EXPECT_TRUE (dialog.shown[0].startsWith ("200 | "));

    // A block deleted while its dialog is open is never reached.
    blocks.clear();
    // Destroying the block, still registered from the action above, removes it from the listener
    // list.
    EXPECT_TRUE (XModalDialog::C_callbackListener.isEmpty());
}

TEST_F (KalimbreBlockTest, TheDSPBlockDrawsTheThirdPartyMarkerOnlyWhenHighlightedInEditMode)
{
    auto* design = makeDesign();
    auto* block = blockOf<XKalimbreDSPDeviceGUIComponent> (design);
    // Snapshots the block and reads the pixel at (6, 6), where the marker is drawn.
    auto redAtMarker = [&]
    {
        const auto image = block->createComponentSnapshot (block->getLocalBounds(), true, 1.0f);
        return image.getPixelAt (6, 6);
    };
    block->Xset3rdPartyControlHighlightState (true);
    EXPECT_EQ (redAtMarker(), juce::Colours::red);
    // Saves the marked block as an image artefact for inspection.
    EXPECT_TRUE (testpictures::writeArtefact (block->createComponentSnapshot (block->getLocalBounds(), true, 1.0f),
                                              "kalimbreblocks", "older-dsp-block-3rd-party-marker.png"));
    block->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    // Control mode hides the marker even though the highlight is still on.
    EXPECT_NE (redAtMarker(), juce::Colours::red);
}

namespace
{
    // A container above the device that records the 3rd-party removal requests passed up.
    struct RemovalRecorder : modeltest::Element<XSizableComponent>
    {
        RemovalRecorder() : modeltest::Element<XSizableComponent> ("RECORDER") {}
        // Records index, device and value as one string and reports the request as handled.
        bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 device, juce::uint16 value) override
        {
            requests.add (juce::String (index) + " " + juce::String (device) + " " + juce::String (value));
            return true;
        }
        juce::StringArray requests;
    };
}

TEST_F (KalimbreBlockTest, RemovingThirdPartyConfigurationsGoesUpWithTheDevicesID)
{
    RemovalRecorder above;
    auto* design = makeDesign (false);
    // The recorder is the design's parent, so requests the block passes up reach it.
    design->parent = &above;
    design->componentID = 37;
    auto* block = blockOf (design);
    // The block carries the design's component ID.
    EXPECT_EQ (block->XBaseObject::componentID, 37);
    block->XperformPopupAction (51);
    // Item 51 sends index -1, the device's component ID 37 and value 0.
    EXPECT_EQ (above.requests, juce::StringArray ("-1 37 0"));

    // The disabled and separator IDs and the import message's result do nothing else.
    block->XperformPopupAction (52);
    block->XperformPopupAction (1000);
    EXPECT_EQ (above.requests.size(), 1);
    EXPECT_TRUE (recorder.calls.isEmpty());
    // Registering the block by hand lets dialog 3's exit callback reach it with result 0.
    XModalDialog::XaddDialogResultListener (block);
    XModalDialog::XdialogExitCallback (0, 3);
    EXPECT_FALSE (registered (block));
    // Exactly one prompt has been shown, and it carries literal 141.
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].message, XLiteral::get (141));
    // The local recorder dies at the end of the test while the design lives until TearDown, so the
    // parent link is cleared first.
    design->parent = nullptr;
}

namespace
{
    // A device of a DSP kind recording the preset operations it is asked for.
    template <typename Device>
    struct PresetRecordingDevice : Device
    {
        // Both overrides record the preset number and report success.
        bool XsetCurrentValueToPreset (juce::uint16 n) override { calls.add ("copy " + juce::String (n)); return true; }
        bool XremovePresetValues (juce::uint16 n) override { calls.add ("remove " + juce::String (n)); return true; }
        juce::StringArray calls;
    };

    struct RecordingConsole : PresetRecordingDevice<XKalConsoleDevice>
    {
        // The flag lets one console instance answer both as a DSP device and as a non-DSP device.
        bool XisDSPDevice() override { return dsp; }
        bool dsp = true;
    };

    // What a display's two preset requests do to a block: copy into 3, then remove 200.
    void askBothPresetRequests (XGUIComponent& block)
    {
        // A block that is no XGUIPresetHolder receives neither request, which would also leave the
        // record empty.
        if (auto* holder = dynamic_cast<XGUIPresetHolder*> (&block))
        {
            holder->XcopyCurrentValuesToPreset (3);
            holder->XremoveValuesFromPreset (200);
        }
    }
}

TEST_F (KalimbreBlockTest, PresetRequestsReachTheDSPDevicesButRemovalNotTheConsole)
{
    // This device lives on the stack, so its block must be destroyed before the test returns.
    PresetRecordingDevice<RecordingDesign> older;
    // Initialised by hand, since it is constructed directly and not by the factory.
    older.XobjectInitialize();
    auto* olderBlock = blockOf (&older, 400002);
    ASSERT_NE (olderBlock, nullptr);
    askBothPresetRequests (*olderBlock);
    EXPECT_EQ (older.calls, juce::StringArray ({ "copy 3", "remove 200" }));

    PresetRecordingDevice<XOrvaneDSPDevice> newer;
    newer.XobjectInitialize();
    // The newer DSP's own block class is built directly rather than through blockOf.
    auto newerBlock = std::make_unique<XOrvaneDSPDeviceGUIComponent> (&newer);
    askBothPresetRequests (*newerBlock);
    EXPECT_EQ (newer.calls, juce::StringArray ({ "copy 3", "remove 200" }));
    // The block goes before the device it points at.
    newerBlock.reset();

    // A DSP console's block takes values into a preset but removes none; a console that is no
    // DSP device does neither.
    RecordingConsole console;
    console.XobjectInitialize();
    // GUI ID 400001 makes the console block for the recording console.
    auto* consoleBlock = blockOf (&console, 400001);
    ASSERT_NE (consoleBlock, nullptr);
    askBothPresetRequests (*consoleBlock);
    // Only the copy reaches a DSP console; the removal of preset 200 is not passed on.
    EXPECT_EQ (console.calls, juce::StringArray ({ "copy 3" }));
    console.dsp = false;
    console.calls.clear();
    askBothPresetRequests (*consoleBlock);
    EXPECT_TRUE (console.calls.isEmpty()) << console.calls.joinIntoString (", ");
    // The blocks made here show stack devices, so they are destroyed now, before those devices
    // leave scope, rather than in TearDown.
    blocks.clear();
}

} // namespace kalimbreblockmenutest
