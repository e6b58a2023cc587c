/*
 * Checks a newer-family DSP design's card slots against the cards a physical unit reports, and how
 * the mapping menu reacts to a mismatch. SetUp registers the test card definitions in the IO board
 * library and gives card B the related board D and card Z the related board 0. It also gives the
 * shared unit model four configurable slots and a Dante option, and builds the design device from
 * its model ID. unit() wraps an identity in a proxy that reads that same model and registers it
 * with the physical-device manager. The tests set the design's cards through designCard() and
 * compare them with XisCardMismatch, or read the mismatch through the block's menu.
 */
#include "gui/kalimbreblocks/KalimbreBlockTestSupport.h"
#include "devices/XOrvaneDSPDevice.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XPhysicalDeviceManager.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "model/XDeviceIOCard.h"

namespace kalimbreblockcardtest
{

// The card check of the mapping menu: a newer-family physical device's fitted cards against
// the design's, through the cards' related boards.

using namespace kalimbreblocks;

namespace
{
    constexpr VelmarObjectID C_newerDSPModel = 701001;   // ORVANE_DSP_16: four card slots, Dante option
    // Test cards: B accepts D in its place, Z accepts an empty design slot.
    constexpr int C_A = 690001, C_B = 690002, C_D = 690004, C_Z = 690009, C_dante64 = 690010, C_dante32 = 690011;
    // SetUp never adds this ID to the library, so a unit reporting it fits a card the libraries do
    // not know; the case table expects no mismatch for it.
    constexpr int C_unknownCard = 690099;

    class KalimbreBlockCardTest : public ::testing::Test, public KalimbreBlockFixture
    {
    protected:
        // The cards must be in the library and in the map before the related boards are added
        // through the map, and before any design card is built from them.
        void SetUp() override
        {
            setUpBlocks();
            for (int id : { C_A, C_B, C_D, C_Z, C_dante64, C_dante32 })
                addCard (id);
            // A fitted B accepts a design's D, but not the other way: the "relation is one way"
            // case expects a mismatch for a fitted D against a design's B.
            cards[C_B]->affiliates.add (C_D);
            // Related board 0 is how Z accepts an empty design slot ("card accepting an empty
            // slot" expects no mismatch).
            cards[C_Z]->affiliates.add (0);
            // Each unit's proxy keeps a pointer to this model, so later changes here, such as
            // clearing ioCardConfigurable, change the result of checks on units that already
            // exist.
            unitModel.ioCardConfigurable = true;
            unitModel.ioCardMax = 4;
            unitModel.danteOptionAvailable = true;

            // The factory result stays owned by object until the cast has succeeded. If the cast
            // fails, design is reset to null, the assertion returns, and object deletes the
            // created device.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_newerDSPModel, nullptr, nullptr));
            design.reset (dynamic_cast<XOrvaneDSPDevice*> (object.get()));
            ASSERT_NE (design, nullptr);
            object.release();
            design->name = "Newer DSP";
            // The design is hung under the fixture's project before its card set is read.
            design->parent = project.get();
            // The slot count is read the same way the check reads it, through XgetDesignCards.
            ASSERT_EQ (designCards().slotCount, 4);
        }

        // Modal callbacks are cleared first, and the block goes before the design it was built on.
        // The physical-device manager is deleted before the fixture's own teardown.
        void TearDown() override
        {
            XModalDialog::C_callbackListener.clear();
            block.reset();
            design.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            tearDownBlocks();
        }

        // The library gets the definition, and the map keeps the same pointer so tests can reach
        // the definition by its ID.
        void addCard (int id)
        {
            auto* card = new XIOBoardDefinition();
            card->definitionID = (juce::uint32) id;
            card->name = "CARD_" + juce::String (id);
            XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (card);
            cards[id] = card;
        }

        // The design's card in a slot (0 empties it); slot -1 is the Dante option card.
        void designCard (int slot, int id)
        {
            // A reference to either the Dante holder or a slot holder, so that one reset serves
            // both. Slot must be -1 or 0 to 3, because the index is not checked.
            auto& holder = slot < 0 ? design->danteCard : design->slotCards[(size_t) slot];
            // ID 0 leaves the slot empty, and any other ID builds a design card from that
            // definition.
            holder.reset (id == 0 ? nullptr : new XDeviceIOCard (cards[id]));
        }

        XKalimbreDeviceGUIComponent::XCardSet designCards() { return XKalimbreDeviceGUIComponent::XgetDesignCards (design.get()); }

        // A newer-family DSP unit of the design's model with the cards fitted by slot (and the
        // Dante card), known to the physical-device manager.
        XPhysicalDevice* unit (juce::uint64 id, const juce::String& name, std::vector<int> fitted, int dante = 0,
                               bool online = true)
        {
            // Each unit needs its own ID: the ID goes into the last MAC byte and is the key the
            // manager is asked for on return.
            auto* identity = new XOrvaneDeviceID();
            identity->deviceID = id;
            identity->name = name;
            identity->modelName = "ORVANE_DSP_16";
            const juce::uint8 mac[6] = { 0x00, 0x1b, 0x2c, 0x3d, 0x4e, (juce::uint8) id };
            std::memcpy (identity->mac, mac, 6);
            // Only the first fitted.size() slots are written, and the identity's defaults stay in
            // the rest. The card test writes up to six entries, two more than the design has.
            for (size_t s = 0; s < fitted.size(); ++s)
                identity->slotCards[s] = fitted[s];
            identity->danteCard = dante;
            XDeviceProxy::Ptr proxy (new XOrvaneDSPDeviceProxy (identity));
            proxy->objectID = 300007;
            proxy->XobjectInitialize();
            // The qualified call reaches the Kalimbre base implementation through the newer-family
            // proxy, so the unit's model is the fixture's unitModel.
            dynamic_cast<XKalimbreDeviceProxy*> (proxy.get())->XKalimbreDeviceProxy::XsetDeviceDefinitionCache (&unitModel);
            // The online flag is what the menu later marks as [OFF].
            proxy->XsetProxyOnlineStatus (online);
            // The fixture array keeps each proxy alive for the whole test.
            proxies.add (proxy);
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            // Returns null if the manager made no device for the proxy, which the card test
            // asserts against.
            return XPhysicalDeviceManager::XgetInstance()->XgetDevice ((juce::int64) id);
        }

        XKalimbreDeviceGUIComponent& newerBlock()
        {
            // Replaces any earlier block. The recorder sees its edit callbacks.
            block = std::make_unique<XOrvaneDeviceGUIComponent> (design.get());
            block->XobjectInitialize();
            block->XaddGUIComponentEditListener (&recorder);
            return *block;
        }

        static juce::String macOf (juce::uint64 id)
        {
            // The same six bytes unit() writes, so the string equals the MAC text the menu shows
            // for that unit ID.
            const juce::uint8 mac[6] = { 0x00, 0x1b, 0x2c, 0x3d, 0x4e, (juce::uint8) id };
            return XUtility::XconvertMacAddressToString (mac);
        }

        std::map<int, XIOBoardDefinition*> cards;
        XOrvaneDeviceDefinition unitModel;
        std::unique_ptr<XOrvaneDSPDevice> design;
        std::unique_ptr<XKalimbreDeviceGUIComponent> block;
        juce::Array<XDeviceProxy::Ptr> proxies;
    };
}

TEST_F (KalimbreBlockCardTest, FittedCardsAgainstTheDesignsThroughTheirRelatedBoards)
{
    struct Case
    {
        const char* name;
        std::vector<int> design;   // slots 0 to 3
        int designDante;
        std::vector<int> fitted;   // slots 0 to 5
        int fittedDante;
        bool mismatch;
    };
    // Design slots beyond the design list are emptied, and fitted slots beyond the fitted list
    // keep the identity defaults. A Dante value of 0 means no Dante card.
    const Case cases[] = {
        { "same cards", { C_A, C_B }, C_dante64, { C_A, C_B }, C_dante64, false },
        { "empty slots fitted", { C_A, C_B }, C_dante64, {}, 0, false },
        { "other card", { C_A }, 0, { C_B }, 0, true },
        { "fitted card accepts the design's", { C_D }, 0, { C_B }, 0, false },
        { "the relation is one way", { C_B }, 0, { C_D }, 0, true },
        { "card where the design has none", {}, 0, { C_A }, 0, true },
        { "card accepting an empty slot", {}, 0, { C_Z }, 0, false },
        { "card the libraries do not know", { C_A }, 0, { C_unknownCard }, 0, false },
        { "beyond the design's slots", { C_A, C_A, C_A, C_A }, 0, { C_A, C_A, C_A, C_A, C_B, C_B }, 0, false },
        { "other Dante card", {}, C_dante32, {}, C_dante64, true },
        { "Dante card where the design has none", {}, 0, {}, C_dante64, true },
        { "no Dante card fitted", {}, C_dante32, {}, 0, false },
    };
    // Pre-incremented per case, so the units get IDs 0x31 upward and no case finds an earlier
    // case's unit in the manager.
    juce::uint64 id = 0x30;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All four slots and the Dante card are rewritten each round, so no design card from the
        // previous case remains. Example: after "beyond the design's slots", "other Dante card"
        // starts with four empty slots.
        for (int s = 0; s < 4; ++s)
            designCard (s, s < (int) c.design.size() ? c.design[(size_t) s] : 0);
        designCard (-1, c.designDante);
        auto* device = unit (++id, "Unit", c.fitted, c.fittedDante);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (XKalimbreDeviceGUIComponent::XisCardMismatch (designCards(), device), c.mismatch);
    }
}

TEST_F (KalimbreBlockCardTest, OnlyNewerFamilyUnitsWithCardSlotsAreChecked)
{
    designCard (0, C_A);
    auto* fitted = unit (0x41, "Unit", { C_B });
    ASSERT_TRUE (XKalimbreDeviceGUIComponent::XisCardMismatch (designCards(), fitted));
    // Same unit and same cards: only the model's configurable flag decides that no check is made.
    unitModel.ioCardConfigurable = false;
    EXPECT_FALSE (XKalimbreDeviceGUIComponent::XisCardMismatch (designCards(), fitted));

    // An older-family unit has no card report to compare.
    auto* identity = new XKalimbreDeviceID();
    identity->modelName = "ORVANE_DSP_16";
    XKalimbreDeviceProxy::Ptr older (new XKalimbreDSPDeviceProxy (identity));
    older->XKalimbreDeviceProxy::XsetDeviceDefinitionCache (&unitModel);
    XKalimbreDSPPhysicalDevice olderUnit (older.get());
    // The flag is set back, so the false result below comes from the older family alone.
    unitModel.ioCardConfigurable = true;
    EXPECT_FALSE (XKalimbreDeviceGUIComponent::XisCardMismatch (designCards(), &olderUnit));
    EXPECT_FALSE (XKalimbreDeviceGUIComponent::XisCardMismatch (designCards(), nullptr));
}

TEST_F (KalimbreBlockCardTest, AMismatchIsMarkedInTheMenuAndMappingItOpensTheWarning)
{
    designCard (0, C_A);
    // Three units of the design's model: matching, mismatched, and mismatched and offline. The
    // menu lists them from 1000001 in this order.
    unit (0x51, "Good", { C_A });
    unit (0x52, "Wrong cards", { C_B });
    unit (0x53, "Wrong and off", { C_B }, 0, false);
    juce::StringArray warnings;
    // Records each warning as "design name -> unit name" so the test can tell which mapping raised
    // it.
    dialogs->onCardWarning = [&] (XOrvaneDevice* d, XOrvanePhysicalDevice* p)
    {
        warnings.add (d->name + " -> " + p->XgetDeviceProxy()->XwithDeviceID ([] (const XDeviceID* i) { return i->name; }));
    };

    auto& b = newerBlock();
    const auto menu = menuOf (b);
    const auto warning = XLabelText::get (675);
    juce::StringArray texts;
    for (int j = 0; j < 3; ++j)
        texts.add (findItem (menu, 1000001 + j).text);
    juce::StringArray expected;
    expected.add ("Good <" + macOf (0x51) + ">");
    expected.add ("Wrong cards <" + macOf (0x52) + "> " + warning);
    // The offline mark comes before the warning text.
    expected.add ("Wrong and off <" + macOf (0x53) + "> [OFF] " + warning);
    EXPECT_EQ (texts, expected);
    // The compatibility list runs parallel to the menu entries: only the matching unit counts as
    // compatible.
    EXPECT_EQ (b.mappingCompatibility, juce::Array<bool> ({ true, false, false }));

    b.XperformPopupAction (1000001);                          // a suitable unit: no warning
    EXPECT_EQ (design->mappedDeviceID, 0x51);
    EXPECT_TRUE (warnings.isEmpty());
    b.XperformPopupAction (1000002);                          // remapped, with the warning
    EXPECT_EQ (design->mappedDeviceID, 0x52);
    EXPECT_EQ (warnings, juce::StringArray ("Newer DSP -> Wrong cards"));
    // Choosing the ticked entry again unmaps, and unmapping raises no further warning.
    b.XperformPopupAction (1000002);                          // ticked: unmapped, no warning
    EXPECT_EQ (design->mappedDeviceID, 0);
    EXPECT_EQ (warnings.size(), 1);
}

} // namespace kalimbreblockcardtest
