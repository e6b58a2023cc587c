/*
 * Keeps the IO card modules in a schematic's child list in step with the device's card slots. Each
 * public change first checks that the family takes IO cards and that the slot is in range. It then
 * removes or adjusts the slot's cards, places new ones through xplaceNewCard, and renumbers every
 * card by kind with xreOrderCardModulesInSchematic. No card list is kept: the cards are found each
 * time by scanning the container's children.
 */
#include "compiler/XSchematicCardModules.h"
#include "containers/XBaseContainer.h"
#include "modules/dsp/XDSPPhysicalIOCardKinds.h"
#include "foundation/XLogger.h"

namespace xschematiccardmodules
{
    // A serial input card placed in a slot brings the serial output card into the same slot with
    // it.
    constexpr VelmarObjectID C_serialInputCard = 65507;
    constexpr VelmarObjectID C_serialOutputCard = 65506;
    // Highest ordinary slot; slot 32 and the network slots 31, 33 and 34 are checked separately
    // from the range 1 to 24.
    constexpr juce::uint32 C_lastCardSlot = 24;

    static void xlogCards (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // The output partner a card of a network slot brings, or none.
    static VelmarObjectID xnetworkPartnerOf (VelmarObjectID id)
    {
        switch (id)
        {
            case 65509: return 65508;
            case 65511: return 65510;
            case 65525: return 65524;
            default: return VELMAR_NO_OBJECT_ID;
        }
    }

    static bool xisNetworkSlot (juce::uint32 slot)
    {
        return slot == 31 || slot == 33 || slot == 34;
    }

    // The bottom of a card block: its height is at least what its points need.
    static juce::int64 xbottomOf (const XDSPPhysicalIOCardComponent& card)
    {
        // Worked in 64 bits, and rounded down to a multiple of 10: for 4 points, (40 + 54) / 10 =
        // 9, so a block at least 90 high.
        const juce::int64 needed = (((juce::int64) card.pointsPerCard * 10 + 54) / 10) * 10;
        return (juce::int64) card.y + juce::jmax ((juce::int64) card.height, needed);
    }

    // Positions are summed in 64 bits and clamped back into int32, so a very deep column stops at
    // the limit instead of wrapping.
    static juce::int32 xclampPosition (juce::int64 value)
    {
        return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                           (juce::int64) std::numeric_limits<juce::int32>::max(), value);
    }
}

using namespace xschematiccardmodules;

XSchematicCardModules::XSchematicCardModules (XBaseObject& owner, XBaseContainer& childList, const XSchematicFacts& deviceFacts,
                                              const XSchematicFixedModules& fixed)
    : schematic (owner), container (childList), facts (deviceFacts), fixedModules (fixed)
{
}

// Returns the container's children that are card modules, in child order; the pointers are
// borrowed, not owned.
juce::Array<XDSPPhysicalIOCardComponent*> XSchematicCardModules::xcardModules() const
{
    juce::Array<XDSPPhysicalIOCardComponent*> cards;
    for (auto* child : container.children)
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
            cards.add (card);
    return cards;
}

// Covers only cards that exist now; a new card gets the modules in xplaceNewCard.
void XSchematicCardModules::XupdateCardSystemModules()
{
    for (auto* card : xcardModules())
        card->XsetSystemModules (fixedModules.hardware.get(), fixedModules.system.get(), fixedModules.cpu.get());
}

void XSchematicCardModules::xdetachSystemModules()
{
    for (auto* card : xcardModules())
        card->XsetSystemModules (nullptr, nullptr, nullptr);
}

void XSchematicCardModules::xplaceNewCard (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option,
                                         const juce::Point<int>* keptPlace)
{
    // The unique_ptr holds the new object until the container takes it. A non-card object, or a
    // card the container refuses, is deleted when the method returns.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (cardID, &schematic, nullptr));
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
    if (card == nullptr)
        return;

    juce::Point<int> place;
    if (keptPlace != nullptr)
    {
        place = *keptPlace;
    }
    else
    {
        // The bottom of the card's column; the left column's edge for inputs, the right one's
        // for outputs.
        bool any = false;
        juce::int64 edge = 0, bottom = 0;
        for (auto* other : xcardModules())
        {
            // Only cards of the same direction share a column.
            if (other->inputCard != card->inputCard)
                continue;
            // The first matching card seeds both edge and bottom. After that, inputs keep the
            // smallest x and outputs the largest. Example: input cards at x 10 and 30 with bottoms
            // 100 and 150 put a new input card at (10, 160).
            edge = ! any ? other->x : card->inputCard ? juce::jmin (edge, (juce::int64) other->x)
                                                      : juce::jmax (edge, (juce::int64) other->x);
            bottom = ! any ? xbottomOf (*other) : juce::jmax (bottom, xbottomOf (*other));
            any = true;
        }
        if (! any)
            edge = card->inputCard ? 10 : (juce::int64) container.containerWidth - 150;
        place = { xclampPosition (edge), any ? xclampPosition (bottom + 10) : 40 };
    }

    // Slot, position and fixed modules are set before the add, so the card is complete when the
    // container receives it.
    card->XsetCardSlotNumber (slot, option);
    card->x = place.x;
    card->y = place.y;
    card->XsetSystemModules (fixedModules.hardware.get(), fixedModules.system.get(), fixedModules.cpu.get());
    if (container.XaddChild (card))
        object.release();
}

void XSchematicCardModules::XreplaceCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option)
{
    // No card ID means: empty the slot, and renumber only when a card was actually removed.
    if (cardID == VELMAR_NO_OBJECT_ID)
    {
        if (xclearCardModuleFromSchematic (slot))
            xreOrderCardModulesInSchematic();
        return;
    }
    if (! facts.XgetFamily().XtakesIOCards())
    {
        xlogCards ("XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Orvane system. Abort!");
        return;
    }
    // Accepts slots 0 to 24 and 32; the network slots 31, 33 and 34 are refused here.
    if (slot > C_lastCardSlot && slot != 32)
    {
        xlogCards ("XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot " + juce::String (slot));
        return;
    }

    // The card of the slot with the new card's direction keeps its place for the new one.
    const bool input = XDSPPhysicalIOCardComponent::XisInputCardID (cardID);
    std::unique_ptr<juce::Point<int>> keptPlace;
    // Looked up before the clear below, which removes the very card whose position is kept.
    for (auto* card : xcardModules())
        if (card->slotNumber == slot && card->inputCard == input)
        {
            keptPlace = std::make_unique<juce::Point<int>> (card->x, card->y);
            break;
        }

    // Both directions of the slot are cleared. Only the new card takes over the old card's place;
    // a serial partner goes to the bottom of its own column.
    xclearCardModuleFromSchematic (slot);
    xplaceNewCard (cardID, slot, option, keptPlace.get());
    if (cardID == C_serialInputCard)
        xplaceNewCard (C_serialOutputCard, slot, option, nullptr);
    xreOrderCardModulesInSchematic();
}

void XSchematicCardModules::XreplaceNetworkCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option)
{
    if (cardID == VELMAR_NO_OBJECT_ID)
    {
        if (xclearCardModuleFromSchematic (slot))
            xreOrderCardModulesInSchematic();
        return;
    }
    if (! facts.XgetFamily().XtakesIOCards())
    {
        xlogCards ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Orvane system. Abort!");
        return;
    }
    if (! xisNetworkSlot (slot))
    {
        xlogCards ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots"
                   + juce::String (slot));
        return;
    }

    XDSPPhysicalIOCardComponent* inputCard = nullptr;
    XDSPPhysicalIOCardComponent* outputCard = nullptr;
    for (auto* card : xcardModules())
    {
        if (card->slotNumber != slot)
            continue;
        // A reference to the matching pointer, so only the first input and the first output card
        // of the slot are kept.
        auto*& held = card->inputCard ? inputCard : outputCard;
        if (held == nullptr)
            held = card;
        if (inputCard != nullptr && outputCard != nullptr)
            break;
    }

    if (inputCard != nullptr || outputCard != nullptr)
    {
        // The slot keeps its cards; only their channel count follows.
        for (auto* card : { inputCard, outputCard })
        {
            if (card == nullptr)
                continue;
            // Clamped so that an option above the int32 maximum does not turn negative.
            card->numInputGroups = (juce::int32) juce::jmin (option, (juce::uint32) std::numeric_limits<juce::int32>::max());
            // The points are rebuilt from the definition before listeners are told of the change.
            card->XreConstructIOPointsFromDefinition();
            card->sendChangeMessage();
        }
    }
    else
    {
        // An empty network slot gets the card, plus its output partner when it has one.
        xplaceNewCard (cardID, slot, option, nullptr);
        const auto partner = xnetworkPartnerOf (cardID);
        if (partner != VELMAR_NO_OBJECT_ID)
            xplaceNewCard (partner, slot, option, nullptr);
    }
    xreOrderCardModulesInSchematic();
}

bool XSchematicCardModules::xclearCardModuleFromSchematic (juce::uint32 slot)
{
    if (! facts.XgetFamily().XtakesIOCards())
    {
        xlogCards ("XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Orvane system. Abort!");
        return false;
    }
    // Accepts 0 to 24 and 31 to 34; slot 0 passes and simply finds no cards.
    if (slot > C_lastCardSlot && (slot < 31 || slot > 34))
    {
        xlogCards ("XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot " + juce::String (slot));
        return false;
    }

    // The slot's cards are gathered first. Each then has its system module parameters reset and is
    // disconnected before the container removes it.
    juce::Array<XDSPPhysicalIOCardComponent*> inSlot;
    for (auto* card : xcardModules())
        if (card->slotNumber == slot)
            inSlot.add (card);
    for (auto* card : inSlot)
    {
        card->XresetSystemModuleParameters();
        card->XdisconnectComponent();
        container.XremoveChild (card);
    }
    // True when at least one card was removed.
    return ! inSlot.isEmpty();
}

bool XSchematicCardModules::XclearAllCardModuleFromSchematic()
{
    // Clears slots 1 to 24, then the network slots; the result returned is whether slot 32 held
    // cards.
    for (juce::uint32 slot = 1; slot <= C_lastCardSlot; ++slot)
        xclearCardModuleFromSchematic (slot);
    for (juce::uint32 slot : { 31u, 33u, 34u })
        xclearCardModuleFromSchematic (slot);
    return xclearCardModuleFromSchematic (32);
}

void XSchematicCardModules::xreOrderCardModulesInSchematic()
{
    if (! facts.XgetFamily().XtakesIOCards())
    {
        xlogCards ("XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type");
        return;
    }

    // One counter per kind and direction, counted up from 0 in slot order: audio inputs in slots 2
    // and 5 get 0 and 1. Only slots 1 to 24 are walked, so cards in slots 31 to 34 keep their
    // order. Network cards always get 0, and relay outputs share the logic-output count.
    juce::int32 audioIn = 0, audioOut = 0, logicIn = 0, logicOut = 0, controlIn = 0, controlOut = 0;
    const auto cards = xcardModules();
    for (juce::uint32 slot = 1; slot <= C_lastCardSlot; ++slot)
    {
        for (auto* card : cards)
        {
            if (card->slotNumber != slot)
                continue;
            const bool input = card->inputCard;
            if (dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetTypeOrder (input ? audioIn++ : audioOut++);
            else if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetTypeOrder (0);
            else if (dynamic_cast<XDSPLogicPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetTypeOrder (input ? logicIn++ : logicOut++);
            else if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (card) != nullptr)
                card->XsetTypeOrder (input ? controlIn++ : controlOut++);
            else if (dynamic_cast<XDSPRelayPhysicalOutputCardComponent*> (card) != nullptr)
                card->XsetTypeOrder (logicOut++);
        }
    }
}

// Sets each card's IO buffer base by kind before a compile. A card of none of these kinds gets 0,
// and a card matching several checks takes the first one.
void XSchematicCardModules::xupdatePhysicalIOCardIOBufferPosition()
{
    for (auto* card : xcardModules())
    {
        juce::uint16 position = 0;
        if (dynamic_cast<XDSPNetworkPhysicalIOCardComponent*> (card) != nullptr
            || dynamic_cast<XDSPNetworkLogicPhysicalIOCardComponent*> (card) != nullptr)
            position = 64;
        else if (dynamic_cast<XDSPNetworkControlPhysicalIOCardComponent*> (card) != nullptr)
            position = 320;
        else if (dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr)
            position = 128;
        else if (dynamic_cast<XDSPControlPhysicalIOCardComponent*> (card) != nullptr)
            position = 256;
        card->XsetIOBufferBase (position);
    }
}
