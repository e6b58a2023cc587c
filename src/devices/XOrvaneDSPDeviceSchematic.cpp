/*
 * Keeps the processor's schematic in step with the device's points and card slots. A label change
 * on a device point is resolved through xlabelTarget to an ordinal, which is then matched to a
 * card module's point in the schematic. Slot changes replace card modules in the first schematic.
 * xupdateSchematicPhysicalIO reapplies the model's fixed components and resources to every
 * schematic. XcreateDefaultChild builds the template schematic and seeds the network and
 * preset-trigger cards, clamping each stored point count to its board's range before placing the
 * card.
 */
#include "devices/XOrvaneDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"

// The processor's schematic: its fixed components and card modules, the labels the device's
// points carry into it, its template, validation and editors.

namespace
{
    // Board definition named in the model; null for an empty name, an unknown name or a definition
    // that is not a board.
    const XIOBoardDefinition* xdspBoard (const juce::String& name)
    {
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (name));
    }

    // The count held within the board's range; the result is stored back in the device.
    juce::uint32 xdspClampToBoard (juce::uint32& count, const XIOBoardDefinition& board)
    {
        // Negative board values are floored to 0 before the unsigned cast, so they cannot wrap.
        // With minNumPoints 4 and numPoints 16, a count of 20 becomes 16 and 2 becomes 4. If the
        // minimum exceeds the maximum, the maximum wins because it is applied last.
        const auto low = (juce::uint32) juce::jmax (0, board.minNumPoints);
        const auto high = (juce::uint32) juce::jmax (0, board.numPoints);
        if (count < low)
            count = low;
        if (count > high)
            count = high;
        return count;
    }
}

// ---- labels ----

bool XOrvaneDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*,
                                                                               juce::String& label)
{
    XIO* io = nullptr;
    XSchematicContainer* schematic = nullptr;
    int ordinal = -1;
    if (! xlabelTarget (point, io, schematic, ordinal))
        return true;
    // A device input is fed by a card module that is a signal source, so the point's direction
    // selects which modules can hold it.
    const bool deviceInput = io->ioBehavior == VELMAR_IO_INPUT;
    if (! schematic->XgetFamily().XtakesIOCards())
    {
        // Only schematic families that take IO cards have card modules to relabel; any other
        // family is logged and the change is accepted.
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type");
        return true;
    }

    for (auto* child : schematic->children)
    {
        // Skips cards of another point type and modules whose signal-source flag does not match
        // the point's direction.
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
        if (card == nullptr || card->devicePointType != io->pointType)
            continue;
        auto* module = card->XgetDSPModuleDefinition();
        if (module == nullptr || module->isSignalSource != deviceInput)
            continue;
        int local = ordinal;
        // In slots 1–30, the typeOrder-th card of a type holds ordinals typeOrder*pointsPerCard up
        // to the next multiple. With 8 points per card, typeOrder 2 covers 16–23, and ordinal 19
        // becomes local point 3. The product is taken in 64 bits.
        if (card->slotNumber >= 1 && card->slotNumber <= 30)
        {
            const juce::int64 first = (juce::int64) card->typeOrder * card->pointsPerCard;
            if (ordinal < first || ordinal >= first + card->pointsPerCard)
                continue;
            local = (int) (ordinal - first);
        }
        else if (card->slotNumber < 31 || card->slotNumber > 34)
        {
            // Slots 31–34 take the ordinal unchanged; a card in any other slot is skipped.
            continue;
        }

        // A device input comes out of the card module; a device output goes into it.
        const auto& cardPoints = deviceInput ? card->outputPoints : card->inputPoints;
        // A local index outside the card's point list leaves every label untouched.
        if (auto* cardPoint = juce::isPositiveAndBelow (local, cardPoints.size()) ? cardPoints[local] : nullptr)
        {
            cardPoint->label = xstoredLabel (label);
            card->sendChangeMessage();
        }
        // The first card that passes the checks ends the search, whether or not a point was
        // labelled.
        return true;
    }
    return true;
}

// ---- sampling rate and card slots ----

VelmarDSPSamplingRate XOrvaneDSPDevice::XgetComponentSamplingRate()
{
    // The sampling rate comes from the first schematic child; 0 when there is none.
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            return schematic->XgetSamplingRate();
    return 0;
}

void XOrvaneDSPDevice::xpostCardSlotChangedAction (int slotNumber, VelmarObjectID cardModuleID, int count)
{
    // The count is floored at 0 before the unsigned cast; the change goes to the first child only.
    if (auto* schematic = XgetSchematic())
        schematic->XreplaceCardModuleToSchematic (cardModuleID, (juce::uint32) slotNumber, (juce::uint32) juce::jmax (0, count));
}

void XOrvaneDSPDevice::xplaceNetworkCard (int slot, VelmarObjectID cardModuleID, int count)
{
    auto* model = XgetDeviceDefinition();
    auto* schematic = XgetSchematic();
    // Network card placement applies only to models whose architecture is not fixed.
    if (model != nullptr && ! model->fixedArchitecture && schematic != nullptr)
        schematic->XreplaceNetworkCardModuleToSchematic (cardModuleID, (juce::uint32) slot, (juce::uint32) juce::jmax (0, count));
}

void XOrvaneDSPDevice::xpostDanteCardSlotChangedAction (VelmarObjectID cardModuleID, int count)
{
    xplaceNetworkCard (C_danteCardSlot, cardModuleID, count);
}

void XOrvaneDSPDevice::xpostNetworkLogicCardSlotChangedAction (VelmarObjectID cardModuleID, int count)
{
    xplaceNetworkCard (C_networkLogicCardSlot, cardModuleID, count);
}

void XOrvaneDSPDevice::xpostNetworkControlCardSlotChangedAction (VelmarObjectID cardModuleID, int count)
{
    xplaceNetworkCard (C_networkControlCardSlot, cardModuleID, count);
}

bool XOrvaneDSPDevice::xconstructCardPoints (XDeviceIOCard* card, juce::uint32 limit, int slotNumber, int kind,
                                             VelmarIOType type, VelmarIOBehavior direction, juce::Array<XIO*>& oldList,
                                             juce::Array<XIO*>& newList, int& cursor, int& count)
{
    // The base class builds the card's points; the schematic's fixed components are then resynced.
    // The result is true whatever the base class did.
    XCardConnectivityComponent::xconstructCardPoints (card, limit, slotNumber, kind, type, direction, oldList, newList,
                                                      cursor, count);
    xupdateSchematicPhysicalIO();
    return true;
}

// ---- fixed components ----

void XOrvaneDSPDevice::xupdateSchematicPhysicalIO()
{
    auto* model = XgetDeviceDefinition();
    if (model == nullptr)
        return;
    // Every schematic child is updated, not only the first one.
    for (auto* schematic : XgetSchematics())
    {
        xsetSchematicFixedComponents (*schematic, *model);
        xsetSchematicResources (*schematic, model->processor);
    }
}

// ---- template ----

XBaseObject* XOrvaneDSPDevice::XcreateDefaultChild()
{
    // Null when the template schematic cannot be created; that failure is already logged.
    auto* schematic = xcreateTemplateSchematic();
    if (schematic == nullptr)
        return nullptr;
    xupdateSchematicPhysicalIO();
    auto* model = XgetDeviceDefinition();

    if (! model->danteOptionAvailable)
    {
        // The schematic's rate, passed through XclampRateIndex, selects the entry of
        // danteDefaultCard.
        const auto rate = XOrvaneDeviceDefinition::XclampRateIndex ((int) schematic->XgetSamplingRate());
        if (auto* board = xdspBoard (model->danteDefaultCard[rate]))
        {
            // The clamped count is written back into danteNumPoints even when a fixed architecture
            // keeps the card from being placed.
            const auto count = xdspClampToBoard (danteNumPoints, *board);
            if (! model->fixedArchitecture)
                schematic->XreplaceNetworkCardModuleToSchematic (board->cardModuleID, C_danteCardSlot, count);
        }
    }
    if (! model->fixedArchitecture && model->networkGPIOAvailable)
    {
        // The logic and control counts are clamped and stored only when their board exists.
        if (auto* board = xdspBoard (model->networkLogicCard))
            schematic->XreplaceNetworkCardModuleToSchematic (board->cardModuleID, C_networkLogicCardSlot,
                                                             xdspClampToBoard (netLogicNumPoints, *board));
        if (auto* board = xdspBoard (model->networkVoltageCard))
            schematic->XreplaceNetworkCardModuleToSchematic (board->cardModuleID, C_networkControlCardSlot,
                                                             xdspClampToBoard (netControlNumPoints, *board));
    }
    // The preset trigger card always gets 8 points at its own slot.
    if (! model->fixedModules && model->presetTrigger)
        schematic->XreplaceCardModuleToSchematic (C_presetTriggerCardModuleID, C_presetTriggerCardSlot, 8);
    return schematic;
}
