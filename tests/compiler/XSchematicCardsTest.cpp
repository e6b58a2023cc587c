/*
 * Tests how a newer-family schematic places, replaces, pairs, orders and clears its physical IO
 * card modules by slot number. Each test starts from a fixture schematic and adds cards through
 * the slot methods. It reads them back with two helpers: cardsOf lists every card as ID, slot,
 * position and type order in child order, and cardIn finds the card of one slot and direction.
 * Later tests cover the IO buffer base each card kind receives, the removal of links when a slot
 * is cleared, and refusals that log exactly one line and leave the children untouched.
 */
#include "compiler/CompilerTestSupport.h"

namespace xschematiccardstest
{

using namespace compilertest;

namespace
{
    // Short names for the two families, used in the refusal table and the fixture below.
    constexpr auto K = VELMAR_DSP_TYPE_KALIMBRE;
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;

    // "ID slot x,y order" per card module, in child order.
    juce::StringArray cardsOf (XSchematicContainer& schematic)
    {
        // Only card modules are listed; other children are skipped, so an empty list means there
        // is no card at all.
        juce::StringArray cards;
        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
                cards.add (juce::String ((int) card->objectID) + " " + juce::String (card->slotNumber) + " " + juce::String (card->x)
                           + "," + juce::String (card->y) + " " + juce::String (card->typeOrder));
        return cards;
    }

    // Returns the first card whose slot and direction both match, or null. One slot can hold an
    // input card and an output card at the same time, as the paired cards below show.
    XDSPPhysicalIOCardComponent* cardIn (XSchematicContainer& schematic, juce::uint32 slot, bool input)
    {
        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
                if (card->slotNumber == slot && card->inputCard == input)
                    return card;
        return nullptr;
    }
}

class XSchematicCardsTest : public CompilerTest
{
protected:
    // Every test's schematic is of the newer family. The reference below binds to the fixture's
    // schematic, so it must be declared after the fixture to be initialised after it.
    XSchematicFixture fixture { O };
    XSchematicContainer& schematic = *fixture.schematic;
};

TEST_F (XSchematicCardsTest, PlacementsInTheTwoColumns)
{
    // The first input card at 10,40; the first output card 150 left of the document's right
    // edge.
    schematic.XreplaceCardModuleToSchematic (65527, 3, 8);
    // The width is read after the first card goes in; the first output card's x is that width less
    // 150.
    const auto right = schematic.containerWidth - 150;
    schematic.XreplaceCardModuleToSchematic (65526, 4, 4);
    juce::StringArray expected;
    expected.add ("65527 3 10,40 0");
    expected.add ("65526 4 " + juce::String (right) + ",40 0");
    // Both first cards sit at y 40 with type order 0, one card per column.
    EXPECT_LIST (cardsOf (schematic), expected);

    // 8 points and a height of 40 count as 130 high: the next input card at 40 + 130 + 10.
    auto* first = cardIn (schematic, 3, true);
    // Shrinking and moving the first card shows that the next input card takes the first card's x
    // and stacks below it by the height its points imply.
    first->height = 40;
    first->x = 25;
    // The third argument is the point count. A block of points is (points x 10 + 54) / 10 x 10
    // high: 8 points give 134 / 10 x 10 = 130, which is larger than the set height of 40, so y =
    // 40 + 130 + 10 = 180.
    schematic.XreplaceCardModuleToSchematic (65515, 5, 2);
    // An audio card: second of the audio inputs.
    EXPECT_TEXT (cardsOf (schematic)[2], "65515 5 25,180 1");

    // Another input card in slot 3 keeps the block's place.
    first->y = 300;
    // Replacing a card of the same slot and direction keeps the old card's position of 25,300
    // instead of computing a new one.
    schematic.XreplaceCardModuleToSchematic (65513, 3, 2);
    auto* replaced = cardIn (schematic, 3, true);
    ASSERT_NE (replaced, nullptr);
    EXPECT_EQ (replaced->objectID, 65513);
    EXPECT_EQ (replaced->x, 25);
    EXPECT_EQ (replaced->y, 300);

    // An output card in slot 3 removes the input card and goes to the bottom of the output
    // column: (4 x 10 + 54) / 10 x 10 = 90 below 40, plus 10.
    schematic.XreplaceCardModuleToSchematic (65512, 3, 2);
    // Placing an output card in slot 3 also removes the input card that held the slot.
    EXPECT_EQ (cardIn (schematic, 3, true), nullptr);
    auto* output = cardIn (schematic, 3, false);
    ASSERT_NE (output, nullptr);
    // The card is placed in the output column at the same x as the first output card.
    EXPECT_EQ (output->x, right);
    EXPECT_EQ (output->y, 40 + 90 + 10);

    // No card: the slot is cleared.
    schematic.XreplaceCardModuleToSchematic (9999999, 3, 0);
    // An object ID with no card kind clears the output card of slot 3 as well.
    EXPECT_EQ (cardIn (schematic, 3, false), nullptr);
}

TEST_F (XSchematicCardsTest, PairedCardsAndNetworkSlots)
{
    // Kind 65507 in slot 6 brings its paired output card, 65506, with it.
    schematic.XreplaceCardModuleToSchematic (65507, 6, 2);
    ASSERT_NE (cardIn (schematic, 6, true), nullptr);
    ASSERT_NE (cardIn (schematic, 6, false), nullptr);
    EXPECT_EQ (cardIn (schematic, 6, false)->objectID, 65506);

    // Each network input kind is paired with the output kind it must bring, in slots 31, 33 and 34
    // in the same order.
    const std::pair<VelmarObjectID, VelmarObjectID> pairs[] = { { 65509, 65508 }, { 65511, 65510 }, { 65525, 65524 } };
    const juce::uint32 slots[] = { 31, 33, 34 };
    for (int i = 0; i < 3; ++i)
    {
        // The last argument becomes the numInputGroups of the output card.
        schematic.XreplaceNetworkCardModuleToSchematic (pairs[i].first, slots[i], 16);
        auto* input = cardIn (schematic, slots[i], true);
        auto* output = cardIn (schematic, slots[i], false);
        ASSERT_NE (input, nullptr) << slots[i];
        ASSERT_NE (output, nullptr) << slots[i];
        EXPECT_EQ (input->objectID, pairs[i].first);
        EXPECT_EQ (output->objectID, pairs[i].second);
        EXPECT_EQ (output->numInputGroups, 16);
    }

    // A network slot that holds cards only takes the new channel count.
    const auto before = schematic.children.size();
    auto* input = cardIn (schematic, 31, true);
    // 65525 differs from the 65509 already in slot 31, yet no child is added or removed; only both
    // cards' group counts change to 8.
    schematic.XreplaceNetworkCardModuleToSchematic (65525, 31, 8);
    EXPECT_EQ (schematic.children.size(), before);
    EXPECT_EQ (cardIn (schematic, 31, true), input);
    EXPECT_EQ (input->objectID, 65509);
    EXPECT_EQ (input->numInputGroups, 8);
    EXPECT_EQ (cardIn (schematic, 31, false)->numInputGroups, 8);

    // Clearing all slots: the result is that of slot 32.
    EXPECT_FALSE (schematic.XclearAllCardModuleFromSchematic());
    // Every card, including the network pairs, is gone even though the call above returned false.
    EXPECT_TRUE (cardsOf (schematic).isEmpty());
    // With a card in slot 32 the same call returns true.
    schematic.XreplaceCardModuleToSchematic (65520, 32, 8);
    EXPECT_TRUE (schematic.XclearAllCardModuleFromSchematic());
}

TEST_F (XSchematicCardsTest, TypeOrdersBySlot)
{
    // Two logic output cards in slots 2 and 5 and a relay card in slot 4, added out of order.
    schematic.XreplaceCardModuleToSchematic (65522, 5, 4);
    schematic.XreplaceCardModuleToSchematic (65505, 4, 4);
    schematic.XreplaceCardModuleToSchematic (65522, 2, 4);
    schematic.XreplaceCardModuleToSchematic (65527, 7, 4);
    schematic.XreplaceCardModuleToSchematic (65527, 1, 4);
    schematic.XreplaceCardModuleToSchematic (65521, 8, 4);
    schematic.XreplaceNetworkCardModuleToSchematic (65525, 31, 4);
    // Output orders run 0, 1 and 2 by slot across the logic and relay cards together, so the relay
    // card in slot 4 comes between the two logic cards whatever order they were added in.
    EXPECT_EQ (cardIn (schematic, 2, false)->typeOrder, 0);
    EXPECT_EQ (cardIn (schematic, 4, false)->typeOrder, 1);
    EXPECT_EQ (cardIn (schematic, 5, false)->typeOrder, 2);
    // The two 65527 input cards count 0 and 1 by slot. The 65521 card in slot 8 and the network
    // card in slot 31 each start a count of their own at 0.
    EXPECT_EQ (cardIn (schematic, 1, true)->typeOrder, 0);
    EXPECT_EQ (cardIn (schematic, 7, true)->typeOrder, 1);
    EXPECT_EQ (cardIn (schematic, 8, true)->typeOrder, 0);
    EXPECT_EQ (cardIn (schematic, 31, true)->typeOrder, 0);
}

// Cards are added directly as children, one per slot from 1 up, each starting with a base of 999.
// Every expected base therefore comes from the update call alone.
TEST_F (XSchematicCardsTest, BufferPositionsByKind)
{
    const std::pair<VelmarObjectID, int> kinds[] = {
        { 65527, 0 }, { 65526, 0 }, { 65515, 0 }, { 65525, 64 }, { 65524, 64 }, { 65511, 64 }, { 65509, 320 }, { 65523, 0 },
        { 65505, 0 }, { 65520, 128 }, { 65521, 256 }, { 65507, 0 }, { 65506, 0 } };
    juce::uint32 slot = 1;
    for (const auto& kind : kinds)
    {
        // Each card is created with the schematic as its parent; the unique_ptr owns it until
        // XaddChild succeeds and takes it through release.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind.first, &schematic, nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
        ASSERT_NE (card, nullptr) << kind.first;
        card->XsetCardSlotNumber (slot++, 2);
        card->XsetIOBufferBase (999);
        ASSERT_TRUE (schematic.XaddChild (object.release()));
    }
    // A child that is not a card is added, so the update must skip it; the loop below checks cards
    // only.
    auto* other = fixture.Xadd (C_process, 100, 1, 1);
    // Overwrites every 999 according to card kind. In this table most kinds get 0, 65525, 65524
    // and 65511 get 64, 65520 gets 128, 65521 gets 256, and 65509 gets 320.
    schematic.xupdatePhysicalIOCardIOBufferPosition();
    int i = 0;
    for (auto* child : schematic.children)
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
        {
            EXPECT_EQ ((int) card->ioBufferBase, kinds[i++].second) << card->objectID;
        }
    // All 13 cards were checked in child order, so none was dropped and none was moved.
    EXPECT_EQ (i, (int) std::size (kinds));
    EXPECT_NE (other, nullptr);
}

TEST_F (XSchematicCardsTest, ClearingDisconnectsAndRecordsTheRemoval)
{
    schematic.XreplaceCardModuleToSchematic (65527, 1, 2);
    auto* card = cardIn (schematic, 1, true);
    auto* process = fixture.Xadd (C_process, 100, 1, 1);
    // Card output 0 feeds the process module's input 0; clearing the slot must break this link.
    ASSERT_TRUE (XSchematicFixture::Xlink (card, 0, process, 0));
    ASSERT_NE (process->inputPoints[0]->inputLink, nullptr);
    EXPECT_TRUE (schematic.xclearCardModuleFromSchematic (1));
    EXPECT_EQ (process->inputPoints[0]->inputLink, nullptr);
    EXPECT_EQ (cardIn (schematic, 1, true), nullptr);
    // Slot 33 holds no card, so the call returns false, and unlike slot 30 in the refusal table it
    // is not reported as over the maximum slot.
    EXPECT_FALSE (schematic.xclearCardModuleFromSchematic (33));
    EXPECT_FALSE (logLines().joinIntoString ("\n").contains ("Slot number larger"));
}

TEST_F (XSchematicCardsTest, RefusalsChangeNothing)
{
    // One refusal case: the family of a fresh fixture, the call to make, and the single log line
    // it must produce.
    struct Row
    {
        // The newer family is used for the slot range cases and the older family for the
        // unsupported-family cases.
        VelmarDSPType family;
        std::function<void (XSchematicContainer&)> call;
        const char* logLine;
    };
    // On the newer family, slots 25 and 30 are over the maximum and slot 32 is not a network slot.
    // On the older family, each card method and the reorder refuse outright.
    const Row rows[] = {
        { O, [] (XSchematicContainer& s) { s.XreplaceCardModuleToSchematic (65527, 25, 2); },
          "XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 25" },
        { O, [] (XSchematicContainer& s) { s.XreplaceNetworkCardModuleToSchematic (65525, 32, 2); },
          "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots32" },
        { O, [] (XSchematicContainer& s) { s.xclearCardModuleFromSchematic (30); },
          "XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot 30" },
        { K, [] (XSchematicContainer& s) { s.XreplaceCardModuleToSchematic (65527, 1, 2); },
          "XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Orvane system. Abort!" },
        { K, [] (XSchematicContainer& s) { s.XreplaceNetworkCardModuleToSchematic (65525, 31, 2); },
          "XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Orvane system. Abort!" },
        { K, [] (XSchematicContainer& s) { s.xclearCardModuleFromSchematic (1); },
          "XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Orvane system. Abort!" },
        { K, [] (XSchematicContainer& s) { s.xreOrderCardModulesInSchematic(); },
          "XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.logLine);
        // Each row gets its own fixture, so an earlier row cannot leave state behind for a later
        // one.
        XSchematicFixture own (row.family);
        own.Xadd (C_process, 11, 1, 1);
        // The capture opens after the fixture and its module are made, so only the lines of the
        // call itself are compared.
        LogCapture rowLog;
        row.call (*own.schematic);
        // Exactly one line, equal to the row's text, is logged.
        EXPECT_EQ (toLines (rowLog.lines()), Lines { row.logLine });
        // The single processing module added above is still the only child.
        EXPECT_EQ (own.schematic->children.size(), 1);
    }
}

} // namespace xschematiccardstest
