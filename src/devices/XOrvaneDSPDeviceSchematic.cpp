#include "devices/XOrvaneDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "modules/XDSPPhysicalIOCardComponent.h"

// The processor's schematic: its fixed components and card modules, the labels the device's
// points carry into it, its template, validation and editors.

namespace
{
    // The label a point takes: none for a text of blanks only.
    juce::String xdspStoredLabel (const juce::String& label)
    {
        return label.trim().isEmpty() ? juce::String() : label;
    }

    // The point's position among the list's points of its IO type and behaviour; -1 when the
    // point is not in the list.
    int xdspOrdinalOf (const juce::Array<XIO*>& list, const XIO& point)
    {
        int ordinal = 0;
        for (auto* entry : list)
        {
            if (entry == &point)
                return ordinal;
            if (entry != nullptr && entry->pointType == point.pointType && entry->ioBehavior == point.ioBehavior)
                ++ordinal;
        }
        return -1;
    }

    const XIOBoardDefinition* xdspBoard (const juce::String& name)
    {
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (name));
    }

    // The count held within the board's range; the result is stored back in the device.
    juce::uint32 xdspClampToBoard (juce::uint32& count, const XIOBoardDefinition& board)
    {
        const auto low = (juce::uint32) juce::jmax (0, board.minNumPoints);
        const auto high = (juce::uint32) juce::jmax (0, board.numPoints);
        if (count < low)
            count = low;
        if (count > high)
            count = high;
        return count;
    }

    void xdspSetPoints (XDSPCompilableComponent* module, int count)
    {
        if (module == nullptr)
            return;
        module->numInputGroups = count;
        module->XreConstructIOPointsFromDefinition();
    }
}

// ---- labels ----

bool XOrvaneDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* point, XComponent*, bool byOrdinal,
                                                                 juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    if (io == nullptr || (io->ioBehavior != VELMAR_IO_INPUT && io->ioBehavior != VELMAR_IO_OUTPUT))
        return false;
    const auto& list = io->ioBehavior == VELMAR_IO_INPUT ? inputPoints : outputPoints;

    XIO* match = nullptr;
    if (! byOrdinal)
    {
        match = juce::isPositiveAndBelow (io->pointNumber, list.size()) ? list[io->pointNumber] : nullptr;
    }
    else
    {
        int ordinal = 0;
        for (auto* entry : list)
        {
            if (entry == nullptr || entry->pointType != io->pointType || entry->ioBehavior != io->ioBehavior)
                continue;
            if (ordinal++ == io->pointNumber)
            {
                match = entry;
                break;
            }
        }
    }
    if (match == nullptr)
        return false;
    match->label = xdspStoredLabel (label);
    xsendChangeMessage();
    return true;
}

bool XOrvaneDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent*,
                                                                               juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    auto* schematic = XgetSchematic();
    if (io == nullptr || schematic == nullptr)
        return true;
    if (io->ioBehavior != VELMAR_IO_INPUT && io->ioBehavior != VELMAR_IO_OUTPUT)
        return true;
    const bool deviceInput = io->ioBehavior == VELMAR_IO_INPUT;
    const int ordinal = xdspOrdinalOf (deviceInput ? inputPoints : outputPoints, *io);
    if (ordinal < 0)
        return true;
    if (schematic->dspType != VELMAR_DSP_TYPE_ORVANE)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type");
        return true;
    }

    for (auto* child : schematic->children)
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
        if (card == nullptr || card->devicePointType != io->pointType)
            continue;
        auto* module = card->XgetDSPModuleDefinition();
        if (module == nullptr || module->isSignalSource != deviceInput)
            continue;
        int local = ordinal;
        if (card->slotNumber >= 1 && card->slotNumber <= 30)
        {
            const juce::int64 first = (juce::int64) card->typeOrder * card->pointsPerCard;
            if (ordinal < first || ordinal >= first + card->pointsPerCard)
                continue;
            local = (int) (ordinal - first);
        }
        else if (card->slotNumber < 31 || card->slotNumber > 34)
        {
            continue;
        }

        // A device input comes out of the card module; a device output goes into it.
        const auto& cardPoints = deviceInput ? card->outputPoints : card->inputPoints;
        if (auto* cardPoint = juce::isPositiveAndBelow (local, cardPoints.size()) ? cardPoints[local] : nullptr)
        {
            cardPoint->label = xdspStoredLabel (label);
            card->sendChangeMessage();
        }
        return true;
    }
    return true;
}

// ---- sampling rate and card slots ----

VelmarDSPSamplingRate XOrvaneDSPDevice::XgetComponentSamplingRate()
{
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            return schematic->samplingRate;
    return 0;
}

void XOrvaneDSPDevice::xpostCardSlotChangedAction (int slotNumber, VelmarObjectID cardModuleID, int count)
{
    if (auto* schematic = XgetSchematic())
        schematic->XreplaceCardModuleToSchematic (cardModuleID, (juce::uint32) slotNumber, (juce::uint32) juce::jmax (0, count));
}

void XOrvaneDSPDevice::xplaceNetworkCard (int slot, VelmarObjectID cardModuleID, int count)
{
    auto* model = XgetDeviceDefinition();
    auto* schematic = XgetSchematic();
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
    const auto* processor = model->processor;
    const auto type = (VelmarDSPType) model->dspDeviceType;

    for (auto* schematic : XgetSchematics())
    {
        schematic->hardwarePanelName = model->hwPanelName;
        if (auto* hardware = schematic->XgetHardwareModule())
        {
            xdspSetPoints (hardware, model->maxHWChannels);
            hardware->XsetHardwareMicPreChannelCount (model->maxHWMicPreChannels);
            hardware->XsetHardwareLogicOutChannelCount (model->maxHWLogicOutChannels);
        }
        xdspSetPoints (schematic->XgetSystemModule(), model->maxSysChannels);
        xdspSetPoints (schematic->XgetSystemCore2Module(), model->maxSysChannels);
        xdspSetPoints (schematic->XgetCPUModule(), model->maxCPUChannels);

        schematic->dspType = type;
        schematic->numDSPCores = processor != nullptr ? (juce::uint32) processor->numCores : 1u;
        for (auto* fixed : { schematic->XgetHardwareModule(), schematic->XgetSystemModule(),
                             schematic->XgetSystemCore2Module(), schematic->XgetCPUModule() })
            if (fixed != nullptr)
                fixed->dspType = type;
        for (auto* child : schematic->children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
                module->dspType = type;

        if (processor != nullptr)
        {
            juce::uint32 memory[XDeviceProcessorDefinition::C_numMemoryKinds];
            for (int k = 0; k < XDeviceProcessorDefinition::C_numMemoryKinds; ++k)
                memory[k] = (juce::uint32) juce::jmax (0, processor->maxMemory[k]);
            schematic->XsetDeviceResource ((juce::uint32) juce::jmax (0, processor->maxMIPS), memory, processor->maxAudioIO,
                                           processor->maxNetworkIO, processor->sampleRates);
        }
        else
        {
            const juce::uint32 memory[XDeviceProcessorDefinition::C_numMemoryKinds] = {};
            schematic->XsetDeviceResource (0, memory, 0, 0, {});
        }
    }
}

// ---- template ----

XBaseObject* XOrvaneDSPDevice::XcreateDefaultChild()
{
    auto fail = [] (XBaseObject* object)
    {
        delete object;
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return (XBaseObject*) nullptr;
    };
    auto* object = XBaseObject::XcreateObject (C_schematicObjectID, this, nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (object);
    auto* model = XgetDeviceDefinition();
    if (schematic == nullptr || model == nullptr || model->childResource.isEmpty()
        || ! schematic->XloadContainerXMLFromResource (model->childResource.toRawUTF8()))
        return fail (object);
    if (! XaddChild (schematic))
        return fail (object);
    xupdateSchematicPhysicalIO();

    if (! model->danteOptionAvailable)
    {
        const auto rate = XOrvaneDeviceDefinition::XclampRateIndex ((int) schematic->samplingRate);
        if (auto* board = xdspBoard (model->danteDefaultCard[rate]))
        {
            const auto count = xdspClampToBoard (danteNumPoints, *board);
            if (! model->fixedArchitecture)
                schematic->XreplaceNetworkCardModuleToSchematic (board->cardModuleID, C_danteCardSlot, count);
        }
    }
    if (! model->fixedArchitecture && model->networkGPIOAvailable)
    {
        if (auto* board = xdspBoard (model->networkLogicCard))
            schematic->XreplaceNetworkCardModuleToSchematic (board->cardModuleID, C_networkLogicCardSlot,
                                                             xdspClampToBoard (netLogicNumPoints, *board));
        if (auto* board = xdspBoard (model->networkVoltageCard))
            schematic->XreplaceNetworkCardModuleToSchematic (board->cardModuleID, C_networkControlCardSlot,
                                                             xdspClampToBoard (netControlNumPoints, *board));
    }
    if (! model->fixedModules && model->presetTrigger)
        schematic->XreplaceCardModuleToSchematic (C_presetTriggerCardModuleID, C_presetTriggerCardSlot, 8);
    return schematic;
}

// ---- validation and editors ----

bool XOrvaneDSPDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message)
{
    for (auto* schematic : XgetSchematics())
        if (! schematic->XvalidateSchematic (this, status, message))
            return false;
    return true;
}

bool XOrvaneDSPDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                            juce::Array<XBaseObject*>& editors)
{
    kind = 0;
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseContainer*> (schematic));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XOrvaneDSPDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (child);
    if (child == nullptr || schematic == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_schematicEditorObjectID, owner, static_cast<XBaseContainer*> (schematic));
}
