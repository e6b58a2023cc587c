/*
 * Tests the IO card option tables that XOrvaneDeviceDefinition builds while loading. loadCards
 * fills the singleton library manager's IO board and control libraries with cards and their
 * SUPPORT_RATE values. load then reads a device DEFINITION whose slot, Dante, network and hardcode
 * attributes are matched against those cards. Each option table holds parallel card names,
 * descriptions and option numbers for one slot or Dante choice at one of three rate indices. Apart
 * from the fixed-card cases, each table starts with an empty name, None and number 1.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"

namespace xiocardoptiontablestest
{

using D = XDefinitionTestData;

namespace
{
    // Cards A, B, C and D at every rate, R1 at rate 1 only, R3 at the unknown rate 3,
    // DA (rate 0) and DX (every rate) as Dante cards, and a control named like a card.
    void loadCards()
    {
        // A failed ASSERT_TRUE here returns only from this helper, and the calling test goes on.
        auto& manager = XDefinitionLibraryManager::C_Singleton;
        ASSERT_TRUE (manager.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->XloadLibraryText (D::libraryText (
            "<DEFINITION ID=\"600001\" NAME=\"A\" DESC=\"Card A\"/>"
            "<DEFINITION ID=\"600002\" NAME=\"B\" DESC=\"Card B\"/>"
            "<DEFINITION ID=\"600003\" NAME=\"C\" DESC=\"Card C\"/>"
            "<DEFINITION ID=\"600004\" NAME=\"D\" DESC=\"Card D\"/>"
            "<DEFINITION ID=\"600005\" NAME=\"R1\" DESC=\"Rate one\" SUPPORT_RATE=\"1\"/>"
            "<DEFINITION ID=\"600006\" NAME=\"R3\" DESC=\"Rate three\" SUPPORT_RATE=\"3\"/>"
            "<DEFINITION ID=\"601001\" NAME=\"DA\" DESC=\"Dante 48\" SUPPORT_RATE=\"0\"/>"
            "<DEFINITION ID=\"601002\" NAME=\"DX\" DESC=\"Dante all\"/>"), "cards"));
        // NotACard lives in the control library, so a slot list naming it must not offer it.
        ASSERT_TRUE (manager.XgetLibrary (VELMAR_DEF_LIB_CONTROL)->XloadLibraryText (D::libraryText (
            "<DEFINITION ID=\"112999\" NAME=\"NotACard\"/>"), "controls"));
    }

    std::unique_ptr<XOrvaneDeviceDefinition> load (const juce::String& attributes)
    {
        auto device = std::make_unique<XOrvaneDeviceDefinition>();
        auto element = D::xml ("<DEFINITION ID=\"701001\" NAME=\"DEV\" " + attributes + "/>");
        // XloadXML returns the ID of the definition it loaded.
        EXPECT_EQ (device->XloadXML (element.get()), 701001u);
        return device;
    }

    // where labels each failure with the slot or table being checked.
    void expectTable (const XIOCardOptionTable& table, juce::StringArray names, juce::StringArray descriptions,
                      juce::Array<int> numbers, const juce::String& where)
    {
        EXPECT_EQ (table.cardNames, names) << where;
        EXPECT_EQ (table.descriptions, descriptions) << where;
        EXPECT_EQ (table.optionNumbers, numbers) << where;
    }
}

TEST (XIOCardOptionTables, ModelWithoutCardAttributes)
{
    loadCards();
    auto d = load ("");
    // With no card attributes, all 24 slots at all 3 rates offer only the None entry.
    for (int slot = 0; slot < 24; ++slot)
        for (int rate = 0; rate < 3; ++rate)
            expectTable (d->slotCardOptions[slot][rate], { "" }, { "None" }, { 1 }, "slot " + juce::String (slot));
    for (int rate = 0; rate < 3; ++rate)
    {
        EXPECT_EQ (d->danteCardOptions[rate].size(), 0);
        EXPECT_EQ (d->danteDefaultCard[rate], "");
    }
    EXPECT_FALSE (d->ioCardHardcoded);
    EXPECT_FALSE (d->ioCardConfigurable);
    EXPECT_EQ (d->ioCardMax, 0);
}

TEST (XIOCardOptionTables, SlotListsNumberByTokenPosition)
{
    loadCards();
    // SLOT_TYPE lists cards for every slot and SLOT_TYPE_n adds cards to slot n; IOCARD_n fixes
    // slot n to one card and overrides that slot's SLOT_TYPE_n.
    auto d = load ("IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"30\" MASTER_IO_CARD=\"M\" SLOT_TYPE=\"A B C\""
                   " SLOT_TYPE_5=\"D\" SLOT_TYPE_6=\"A  B R1 R3 NotACard Missing\" SLOT_TYPE_7=\"A\""
                   " IOCARD_2=\"Gone\" IOCARD_3=\"B\" SLOT_TYPE_3=\"D\"");
    EXPECT_TRUE (d->ioCardConfigurable);
    EXPECT_EQ (d->ioCardMax, 30);
    EXPECT_EQ (d->masterIOCard, "M");

    expectTable (d->slotCardOptions[0][0], { "", "A", "B", "C" }, { "None", "Card A", "Card B", "Card C" }, { 1, 2, 3, 4 }, "slot 0");
    // Slot 5 appends D to the shared list as number 5.
    expectTable (d->slotCardOptions[5][2], { "", "A", "B", "C", "D" }, { "None", "Card A", "Card B", "Card C", "Card D" },
                 { 1, 2, 3, 4, 5 }, "slot 5");
    // Doubled blank: an empty token keeps its number; rate filters keep the numbering.
    expectTable (d->slotCardOptions[6][0], { "", "A", "B", "C", "A", "B" },
                 { "None", "Card A", "Card B", "Card C", "Card A", "Card B" }, { 1, 2, 3, 4, 5, 7 }, "slot 6 rate 0");
    // Slot 6's own tokens are numbered by position after the shared ones: A 5, the empty token 6,
    // B 7, R1 8, R3 9, NotACard 10, Missing 11. Rate 1 adds R1 at 8, while R3 and the unknown
    // names appear at no rate.
    expectTable (d->slotCardOptions[6][1], { "", "A", "B", "C", "A", "B", "R1" },
                 { "None", "Card A", "Card B", "Card C", "Card A", "Card B", "Rate one" }, { 1, 2, 3, 4, 5, 7, 8 }, "slot 6 rate 1");
    // A card named both in SLOT_TYPE and in SLOT_TYPE_7 is offered twice.
    expectTable (d->slotCardOptions[7][0], { "", "A", "B", "C", "A" }, { "None", "Card A", "Card B", "Card C", "Card A" },
                 { 1, 2, 3, 4, 5 }, "slot 7 (card named twice)");
    // Fixed cards: the card alone, "None" when its board is missing.
    for (int rate = 0; rate < 3; ++rate)
    {
        expectTable (d->slotCardOptions[2][rate], { "Gone" }, { "None" }, { 1 }, "slot 2");
        expectTable (d->slotCardOptions[3][rate], { "B" }, { "Card B" }, { 1 }, "slot 3");
    }
    // fixedIOCard holds a card name only for slots given IOCARD_n.
    EXPECT_EQ (d->fixedIOCard[3], "B");
    EXPECT_EQ (d->fixedIOCard[4], "");
}

TEST (XIOCardOptionTables, DanteAndNetworkCards)
{
    loadCards();
    // DANTE_DEFAULT_TYPE tokens are tried in order for each rate: the leading blank and Missing
    // give nothing, and DA supports only rate 0, so rates 1 and 2 fall to DX.
    auto d = load ("DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DA DX R1\" DANTE_DEFAULT_TYPE=\" Missing DA DX\""
                   " NETWORK_GPIO_AVAILABLE=\"TRUE\" NETWORK_LOGIC_TYPE=\"NL\" NETWORK_VOLTAGE_TYPE=\"NV\"");
    EXPECT_EQ (d->danteDefaultCard[0], "DA");
    EXPECT_EQ (d->danteDefaultCard[1], "DX");
    EXPECT_EQ (d->danteDefaultCard[2], "DX");
    expectTable (d->danteCardOptions[0], { "", "DA", "DX" }, { "None", "Dante 48", "Dante all" }, { 1, 2, 3 }, "dante 0");
    // At rate 1, DA is filtered out, but DX and R1 keep their positional numbers 3 and 4.
    expectTable (d->danteCardOptions[1], { "", "DX", "R1" }, { "None", "Dante all", "Rate one" }, { 1, 3, 4 }, "dante 1");
    EXPECT_TRUE (d->networkGPIOAvailable);
    EXPECT_EQ (d->networkLogicCard, "NL");
    EXPECT_EQ (d->networkVoltageCard, "NV");

    // Without DANTE_OPTION_AVAILABLE the Dante tables stay empty, yet the default card is still
    // resolved.
    auto noOption = load ("DANTE_TYPE=\"DA DX\" DANTE_DEFAULT_TYPE=\"DX\"");
    EXPECT_EQ (noOption->danteCardOptions[0].size(), 0);
    EXPECT_EQ (noOption->danteDefaultCard[0], "DX");
    // Index 4 lies outside 0 to 2 and clamps to 0, not to 2.
    EXPECT_EQ (XOrvaneDeviceDefinition::XclampRateIndex (4), 0);
    EXPECT_EQ (XOrvaneDeviceDefinition::XclampRateIndex (2), 2);
}

TEST (XIOCardOptionTables, HardcodedCards)
{
    // The doubled blank becomes a 0 entry, and 999999, which names no loaded card, is kept as
    // given.
    auto d = load ("IOCARD_HARDCODE=\"600001  600002 999999\"");
    EXPECT_TRUE (d->ioCardHardcoded);
    EXPECT_EQ (d->ioCardHardcode, juce::Array<int> ({ 600001, 0, 600002, 999999 }));
}

TEST (XIOCardOptionTables, QuotedTokensStayWhole)
{
    loadCards();
    // The escaped quotes keep B C as one token, number 3, which matches no card, so C after it is
    // number 4.
    auto d = load ("SLOT_TYPE=\"A &quot;B C&quot; C\"");
    expectTable (d->slotCardOptions[0][0], { "", "A", "C" }, { "None", "Card A", "Card C" }, { 1, 2, 4 }, "quoted");
}

} // namespace xiocardoptiontablestest
