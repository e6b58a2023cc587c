/*
 * Checks how the newer-family design's mapping menu judges a discovered unit against the design's
 * card, and how choosing that unit maps, warns and unmaps. SetUp starts a simulated ORVANE_DSP_16
 * unit through the proxy base and registers three test IO board definitions. It makes the unit
 * report card B in its first slot and hands the proxy to XPhysicalDeviceManager. Only then does it
 * build the design from the object factory, along with its block. designCard sets the design's
 * first-slot card, entry gives the expected mapping item text, and card warnings are collected in
 * warnings through the test dialog openers.
 */
#include "gui/kalimbreblocks/KalimbreBlockTestSupport.h"
#include "live/OrvaneProxyTestSupport.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XPhysicalDeviceManager.h"
#include "devices/XOrvaneDSPDevice.h"
#include "definitions/XIOBoardDefinition.h"
#include "model/XDeviceIOCard.h"

namespace kalimbreblocknewerdevicetest
{

// The mapping menu of a newer-family design against a simulated newer-family DSP processor
// whose fitted cards it reports.

using namespace kalimbreblocks;

namespace
{
    constexpr VelmarObjectID C_newerDSPModel = 701001;   // ORVANE_DSP_16
    // Test cards: the fitted B accepts D in its place.
    constexpr int C_A = 690001, C_B = 690002, C_D = 690004;

    class KalimbreBlockNewerDeviceTest : public livetest::OrvaneProxyTest, public KalimbreBlockFixture
    {
    protected:
        // The device model the proxy base simulates.
        juce::String deviceModel() const override { return "ORVANE_DSP_16"; }

        void SetUp() override
        {
            livetest::OrvaneProxyTest::SetUp();
            // False: the definition libraries are not loaded again here.
            setUpBlocks (false);
            for (int id : { C_A, C_B, C_D })
            {
                auto* card = new XIOBoardDefinition();
                card->definitionID = (juce::uint32) id;
                card->name = "CARD_" + juce::String (id);
                XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (card);
                cards[id] = card;
            }
            cards[C_B]->affiliates.add (C_D);

            XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
            manager().XstartService();
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            // The proxy is put online before the physical device is added.
            proxy->XsetProxyOnlineStatus (true);
            // The unit reports card B in its first slot.
            proxy->XwithDeviceID ([] (XDeviceID* identity)
            {
                auto* id = dynamic_cast<XOrvaneDeviceID*> (identity);
                // Clears every slot and the Dante card, so B in slot 0 is the only card reported.
                std::fill (std::begin (id->slotCards), std::end (id->slotCards), 0);
                id->slotCards[0] = C_B;
                id->danteCard = 0;
                return 0;
            });
            // The manager is given the proxy once its identity reports card B; the assertion below
            // checks that it became a DSP physical device under the simulator's ID.
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            deviceID = (juce::int64) simulator->deviceID();
            ASSERT_NE (dynamic_cast<XOrvaneDSPPhysicalDevice*> (XPhysicalDeviceManager::XgetInstance()->XgetDevice (deviceID)), nullptr);

            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_newerDSPModel, nullptr, nullptr));
            // object keeps ownership until the cast is checked: on a failed cast design is null
            // and object deletes the object, and only on success is ownership released to design.
            design.reset (dynamic_cast<XOrvaneDSPDevice*> (object.get()));
            ASSERT_NE (design, nullptr);
            object.release();
            design->name = "Newer DSP";
            design->parent = project.get();
            // The block is built directly for the design, not through blockOf, so the fixture's
            // blocks list does not own it.
            block = std::make_unique<XOrvaneDeviceGUIComponent> (design.get());
            block->XobjectInitialize();
            // Records each card warning as the design name and the unit's device ID.
            dialogs->onCardWarning = [this] (XOrvaneDevice* d, XOrvanePhysicalDevice* p)
            {
                warnings.add (d->name + " -> " + juce::String (p->XgetDeviceProxy()->XgetDeviceID()));
            };
        }

        void TearDown() override
        {
            // Teardown runs in reverse order of setup: the block before its design, then the
            // fixture's project and dialogs, the device manager, the proxy and last the proxy
            // base.
            block.reset();
            design.reset();
            tearDownBlocks (false);
            XPhysicalDeviceManager::XdeleteInstance();
            proxy = nullptr;
            livetest::OrvaneProxyTest::TearDown();
        }

        // ID 0 leaves the design's first slot empty.
        void designCard (int id) { design->slotCards[0].reset (id == 0 ? nullptr : new XDeviceIOCard (cards[id])); }

        juce::String entry() const
        {
            // The unit's configured name followed by its MAC address in angle brackets.
            return simulator->getConfig().name + " <" + XUtility::XconvertMacAddressToString (simulator->getConfig().mac) + ">";
        }

        XOrvaneDeviceProxy::Ptr proxy;
        juce::int64 deviceID = 0;
        std::map<int, XIOBoardDefinition*> cards;
        std::unique_ptr<XOrvaneDSPDevice> design;
        std::unique_ptr<XKalimbreDeviceGUIComponent> block;
        juce::StringArray warnings;
    };
}

TEST_F (KalimbreBlockNewerDeviceTest, TheReportedCardsDecideTheWarningThroughTheirRelatedBoards)
{
    // Label 675 is the warning appended to the entry when the design's card does not fit.
    const auto warning = XLabelText::get (675);
    struct Case { const char* name; int designCard; bool online; juce::String text; bool compatible; };
    const Case cases[] = {
        { "fitted card accepts the design's", C_D, true, entry(), true },
        { "same card", C_B, true, entry(), true },
        { "other card", C_A, true, entry() + " " + warning, false },
        { "other card, offline", C_A, false, entry() + " [OFF] " + warning, false },
        { "no design card", 0, false, entry() + " [OFF] " + warning, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        designCard (c.designCard);
        proxy->XsetProxyOnlineStatus (c.online);
        const auto menu = menuOf (*block);
        // Item 1000001 is the simulated unit's entry; going offline inserts " [OFF] " before the
        // warning.
        EXPECT_EQ (findItem (menu, 1000001).text, c.text);
        // One compatibility flag per listed unit, and here only the simulated one is listed.
        EXPECT_EQ (block->mappingCompatibility, juce::Array<bool> ({ c.compatible }));
    }
}

TEST_F (KalimbreBlockNewerDeviceTest, MappingAMismatchedUnitOpensTheWarningAndTheTickedItemUnmaps)
{
    designCard (C_D);
    // Preparing the menu first lists the unit under item 1000001 before the action chooses it.
    menuOf (*block);
    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, deviceID);
    EXPECT_TRUE (warnings.isEmpty());
    // Choosing the ticked, mapped unit again unmaps it.
    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, 0);

    designCard (C_A);
    menuOf (*block);
    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, deviceID);
    // A card mismatch still maps the unit, and opens exactly one warning naming the design and the
    // unit.
    EXPECT_EQ (warnings, juce::StringArray ("Newer DSP -> " + juce::String (deviceID)));
    EXPECT_EQ (describe (*findSubmenu (menuOf (*block), XLabelText::get (246))), "1000001+");
    // Unmapping opens no second warning.
    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, 0);
    EXPECT_EQ (warnings.size(), 1);

    // Without anything to show the warning the mapping still happens, and is logged.
    dialogs.reset();
    menuOf (*block);
    block->XperformPopupAction (1000001);
    EXPECT_EQ (design->mappedDeviceID, deviceID);
}

} // namespace kalimbreblocknewerdevicetest
