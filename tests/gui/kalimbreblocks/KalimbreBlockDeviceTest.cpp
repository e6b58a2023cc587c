/*
 * Runs the older-family blocks against a simulated older-family DSP processor reached through a
 * real proxy. SetUp waits for the proxy to become ready, registers it with the physical-device
 * manager, and checks that the manager made an older-family DSP device for it. The tests cover the
 * mapping submenu, the import of the device's design through a transfer file in the data folder,
 * and snapshots of the block before and after mapping. chooseDevice() opens a fresh menu, triggers
 * the device selection, answers the dialog and waits for the result. The import depends on that
 * order of calls.
 */
#include "gui/kalimbreblocks/KalimbreBlockTestSupport.h"
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XPhysicalDeviceManager.h"
#include "gui/widgets/XGenericDialogs.h"
#include "support/XTestPictures.h"

namespace kalimbreblockdevicetest
{

// The older-family blocks against a simulated older-family DSP processor on the network: the
// mapping menu and the import of the design the device holds.

using namespace kalimbreblocks;

namespace
{
    class KalimbreBlockDeviceTest : public livetest::KalimbreDSPProxyTest, public KalimbreBlockFixture
    {
    protected:
        void SetUp() override
        {
            // The base SetUp starts the simulator and proxy that everything below needs.
            livetest::KalimbreDSPProxyTest::SetUp();
            setUpBlocks (false);
            proxy = dspProxy();
            ASSERT_NE (proxy, nullptr);
            // Registration is only tried once the proxy reports ready, and SetUp fails if it never
            // does.
            XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000);
            ASSERT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
            // The manager only knows the device after this call, and every lookup below uses the
            // simulator's device ID.
            devices()->XproxyAddedHandler (proxy.get());
            deviceID = (juce::int64) simulator->deviceID();
            ASSERT_NE (dynamic_cast<XKalimbreDSPPhysicalDevice*> (devices()->XgetDevice (deviceID)), nullptr);
        }

        void TearDown() override
        {
            // The blocks go first, then the selection dialog and any modal components. Posted
            // messages are delivered before the manager is deleted, so no late callback reaches a
            // deleted manager. The proxy is released before the base teardown.
            tearDownBlocks (false);
            XAsyncUserSelectionDialog::XdeleteInstance();
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            XdeliverPostedMessages();
            XPhysicalDeviceManager::XdeleteInstance();
            proxy = nullptr;
            livetest::KalimbreDSPProxyTest::TearDown();
        }

        static XPhysicalDeviceManager* devices() { return XPhysicalDeviceManager::XgetInstance(); }

        juce::String deviceEntry() const
        {
            // The same "name <MAC>" text the menu and the selection dialog show for the device.
            return simulator->getConfig().name + " <" + XUtility::XconvertMacAddressToString (simulator->getConfig().mac) + ">";
        }

        juce::File transferFile() const
        {
            // The transfer file is named after the device ID in the data folder; the import tests
            // check that it never remains.
            return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("temp_" + juce::String (deviceID) + "_Schematic.xml");
        }

        // Opens the device selection from a fresh menu and answers it: OK on the first device,
        // or Cancel. Returns once the block has had the result.
        bool chooseDevice (XKalimbreDeviceGUIComponent& block, bool ok)
        {
            // Action 54 works on the lists of the last menu built, so a menu is built first.
            menuOf (block);
            block.XperformPopupAction (54);
            auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
            // Returns false if the dialog never appears, before any option is read.
            if (! XpumpMessageLoopUntil ([&] { return dialog->isShowing(); }, 10000))
                return false;
            options.clear();
            for (int i = 0; i < dialog->optionList.getNumItems(); ++i)
                options.add (dialog->optionList.getItemText (i));
            dialog->buttonClicked (ok ? &dialog->okButton : &dialog->cancelButton);
            // The block stays registered as a modal callback listener until its result is handled,
            // so this waits for the import to finish.
            return XpumpMessageLoopUntil ([&] { return ! XModalDialog::C_callbackListener.contains (&block); }, 10000);
        }

        XKalimbreDSPDeviceProxy::Ptr proxy;
        juce::int64 deviceID = 0;
        juce::StringArray options;
    };
}

TEST_F (KalimbreBlockDeviceTest, TheMappingMenuListsTheModelsDevicesAndTheTickedOneUnmaps)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    const auto mapLabel = XLabelText::get (246);

    auto menu = menuOf (*block);
    const auto* submenu = findSubmenu (menu, mapLabel);
    ASSERT_NE (submenu, nullptr);
    // One entry, 1000001, with no tick before mapping.
    EXPECT_EQ (describe (*submenu), "1000001");
    EXPECT_EQ (findItem (menu, 1000001).text, deviceEntry());
    EXPECT_EQ (block->mappingCandidates, juce::Array<juce::int64> ({ deviceID }));
    EXPECT_EQ (block->mappingCompatibility, juce::Array<bool> ({ true }));

    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, deviceID);
    EXPECT_EQ (design->XgetMappedPhysicalDevice(), devices()->XgetDevice (deviceID));
    menu = menuOf (*block);
    // Mapping ticks that entry ("+").
    EXPECT_EQ (describe (*findSubmenu (menu, mapLabel)), "1000001+");

    // The ticked item unmaps.
    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, 0);
    EXPECT_EQ (design->XgetMappedPhysicalDevice(), nullptr);

    // An offline device is marked.
    proxy->XsetProxyOnlineStatus (false);
    menu = menuOf (*block);
    EXPECT_EQ (findItem (menu, 1000001).text, deviceEntry() + " [OFF]");

    // Positions outside the last menu's lists do nothing.
    block->XperformPopupAction (1000002);
    EXPECT_EQ (design->mappedDeviceID, 0);
}

TEST_F (KalimbreBlockDeviceTest, ADeviceOfAnotherModelIsNotOffered)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    // The model name is changed on the live identity, so the device no longer matches the design's
    // model.
    proxy->XwithDeviceID ([] (XDeviceID* id) { id->modelName = "KALIMBRE_IO_BOX"; return 0; });
    const auto menu = menuOf (*block);
    // Only entry 1000 remains in the submenu, carrying label 255, and the import-from-device item
    // 54 is absent.
    EXPECT_EQ (describe (*findSubmenu (menu, XLabelText::get (246))), "1000-");
    EXPECT_EQ (findItem (menu, 1000).text, XLabelText::get (255));
    EXPECT_TRUE (findItem (menu, 54).text.isEmpty());             // nothing to import from either
    EXPECT_EQ (findItem (menu, 53).text, XLabelText::get (248));
}

TEST_F (KalimbreBlockDeviceTest, ImportFromTheDeviceReadsItsDesignAndLeavesNoTransferFile)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    // A file left behind by an earlier run is not what gets imported.
    ASSERT_TRUE (transferFile().replaceWithText ("stale"));

    ASSERT_TRUE (chooseDevice (*block, true));
    EXPECT_EQ (options, juce::StringArray ({ deviceEntry() }));
    ASSERT_EQ (design->imported.size(), 1);
    EXPECT_EQ (design->importedPaths[0], transferFile().getFullPathName());
    EXPECT_TRUE (design->imported[0].contains ("SCHEMATIC"));
    EXPECT_FALSE (design->imported[0].contains ("stale"));
    // The transfer file is removed after a successful import.
    EXPECT_FALSE (transferFile().exists());
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "destroy editor" }));
    ASSERT_FALSE (prompt.shown.empty());
    EXPECT_EQ (prompt.shown.back().icon, XUserPrompt::XICON_INFO);
    EXPECT_EQ (prompt.shown.back().message, XLiteral::get (285));

    // A design the device cannot take: its reason, and the file is gone as well.
    prompt.shown.clear();
    design->importSucceeds = false;
    ASSERT_TRUE (chooseDevice (*block, true));
    // The device still receives the text, so the count rises to 2, and the file is removed on
    // failure as well.
    EXPECT_EQ (design->imported.size(), 2);
    EXPECT_FALSE (transferFile().exists());
    ASSERT_FALSE (prompt.shown.empty());
    EXPECT_EQ (prompt.shown.back().icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown.back().message, "the design does not fit");
}

TEST_F (KalimbreBlockDeviceTest, CancelOfflineAndVanishedDevicesImportNothing)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);

    // Cancel shows no prompt at all.
    ASSERT_TRUE (chooseDevice (*block, false));
    EXPECT_TRUE (design->imported.isEmpty());
    EXPECT_TRUE (prompt.shown.empty());

    // An offline choice is refused with literal 284, before any file is fetched.
    proxy->XsetProxyOnlineStatus (false);
    ASSERT_TRUE (chooseDevice (*block, true));
    EXPECT_TRUE (design->imported.isEmpty());
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[0].message, XLiteral::get (284));
    EXPECT_FALSE (transferFile().exists());

    // The device goes away between the menu and the choice: nothing at all.
    prompt.shown.clear();
    proxy->XsetProxyOnlineStatus (true);
    menuOf (*block);
    block->XperformPopupAction (54);
    // The device is removed after the dialog was opened from the menu, so the choice refers to a
    // device the manager no longer has.
    devices()->XproxyRemovedHandler (proxy.get());
    ASSERT_EQ (devices()->XgetDevice (deviceID), nullptr);
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog->isShowing(); }, 10000));
    dialog->buttonClicked (&dialog->okButton);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! XModalDialog::C_callbackListener.contains (block); }, 10000));
    EXPECT_TRUE (design->imported.isEmpty());
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (KalimbreBlockDeviceTest, PicturesOfTheBlockUnmappedAndMapped)
{
    auto* design = makeDesign();
    design->width = 220;
    design->height = 170;
    // The block is created at the design's 220 by 170 size, so the snapshots have a fixed size.
    auto* block = blockOf<XKalimbreDSPDeviceGUIComponent> (design, 400002, 220, 170);
    block->XobtainDataFromModel();
    block->XrefreshGUIObject();
    ASSERT_EQ (block->getWidth(), 220);
    auto picture = [&] (const juce::String& name)
    {
        block->repaint();
        // The snapshot is taken at scale 1, so pixel coordinates match the block's own
        // coordinates.
        const auto image = block->createComponentSnapshot (block->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (testpictures::writeArtefact (image, "kalimbreblocks", name));
        return image;
    };
    auto distinctColours = [] (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return colours.size();
    };

    const auto unmapped = picture ("older-dsp-block-unmapped.png");
    menuOf (*block);
    block->XperformPopupAction (1000001);
    ASSERT_EQ (design->mappedDeviceID, deviceID);
    const auto mapped = picture ("older-dsp-block-mapped.png");

    EXPECT_GT (distinctColours (unmapped), 3u);
    EXPECT_GT (distinctColours (mapped), 3u);
    // The name band is drawn in the body colour: pale while unmapped, the default colour once
    // mapped (a point of the band left of the name).
    const auto bodyPoint = juce::Point<int> (12, 11);
    EXPECT_NE (unmapped.getPixelAt (bodyPoint.x, bodyPoint.y), mapped.getPixelAt (bodyPoint.x, bodyPoint.y));
    // The mapped snapshot shows the default base colour at that point.
    EXPECT_EQ (mapped.getPixelAt (bodyPoint.x, bodyPoint.y), XGUIConstant::C_deviceDefaultBaseColour);
}

} // namespace kalimbreblockdevicetest
