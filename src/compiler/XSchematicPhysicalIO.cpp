/*
 * Keeps the device's available physical inputs and outputs for each of 20 IO types. It pushes them
 * onto the schematic's IO modules of that type and sets labels on their points. It reads the
 * schematic's child list and facts by reference and owns neither, so both must outlive it. Each
 * module it changes gets a change message.
 */
#include "compiler/XSchematicPhysicalIO.h"
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "foundation/XLogger.h"

XSchematicPhysicalIO::XSchematicPhysicalIO (const juce::OwnedArray<XBaseObject>& childList, const XSchematicFacts& deviceFacts)
    : children (childList), facts (deviceFacts)
{
}

juce::int32 XSchematicPhysicalIO::XgetAvailablePhysicalInputs (int type) const
{
    // A type out of range reads as 0 instead of indexing past the arrays.
    return type >= 0 && type < C_numIOTypes ? availablePhysicalInputs[type] : 0;
}

juce::int32 XSchematicPhysicalIO::XgetAvailablePhysicalOutputs (int type) const
{
    return type >= 0 && type < C_numIOTypes ? availablePhysicalOutputs[type] : 0;
}

void XSchematicPhysicalIO::XsetAvailablePhysicalIO (VelmarIOType type, juce::int32 inputs, juce::int32 outputs)
{
    // An invalid type is logged and changes nothing, neither the stored counts nor any module.
    if (type < 0 || type >= C_numIOTypes)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetAvailablePhysicalIO: Invalid IO type:" + juce::String ((int) type));
        return;
    }
    availablePhysicalInputs[type] = inputs;
    availablePhysicalOutputs[type] = outputs;
    // Every IO module of the type is updated, not just the first one found.
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
        // Non-IO children, modules without a definition and modules of another type are skipped.
        if (definition == nullptr || module->systemIOType != type)
            continue;
        // The device's inputs feed an input module's output points; its outputs take the
        // signals of an output module's input points.
        if (definition->isSignalSource)
            module->XsetPhysicalOutputConnection (inputs);
        else
            module->XsetPhysicalInputConnection (outputs);
        // Sent to each updated module so its listeners see the new connection count.
        module->sendChangeMessage();
    }
}

void XSchematicPhysicalIO::XsetIOModulePointLabel (VelmarIOType type, VelmarIOBehavior behaviour, juce::int32 index,
                                                  juce::String& label)
{
    // Only families that show device IO on IO modules take labels; for others the call is logged
    // and ignored.
    if (! facts.XgetFamily().XshowsDeviceIOOnIOModules())
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type");
        return;
    }
    // Any other behaviour is ignored without logging.
    if (behaviour != VELMAR_IO_OUTPUT && behaviour != VELMAR_IO_INPUT)
        return;

    // Device outputs are the inputs of the output module; device inputs the outputs of the
    // input module.
    const bool deviceOutput = behaviour == VELMAR_IO_OUTPUT;
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
        // An output label goes to a module that is not a signal source, and an input label to one
        // that is.
        if (definition == nullptr || module->systemIOType != type || definition->isSignalSource == deviceOutput)
            continue;

        const auto& points = deviceOutput ? module->inputPoints : module->outputPoints;
        const int count = deviceOutput ? module->numInputs : module->numOutputs;
        // An index outside the point count, or a null point, ends the search with no label set.
        auto* point = index >= 0 && index < count ? points[index] : nullptr;
        if (point == nullptr)
            return;
        // A label of only whitespace clears the point's label; any other label is stored as given,
        // untrimmed.
        point->label = label.trim().isNotEmpty() ? label : juce::String();
        module->sendChangeMessage();
        // Only the first module matching type and direction is labelled.
        return;
    }
}
