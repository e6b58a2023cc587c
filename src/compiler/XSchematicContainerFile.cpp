#include "compiler/XSchematicContainer.h"
#include "modules/XDSPIOModuleComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

// What the owning device tells the schematic (processor facts, physical IO, channel names),
// and the schematic file: the common header of type 1, one SCHEMATIC element, the footer.

namespace
{
    void xlogFile (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }
}

void XSchematicContainer::XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 ioBuffers,
                                              juce::uint32 networkIOBuffers, const juce::Array<VelmarDSPSamplingRate>& rates)
{
    bool changed = mips != mipsCapacity || ioBuffers != deviceIOBuffers || networkIOBuffers != deviceNetworkIOBuffers;
    mipsCapacity = mips;
    for (int k = 0; k < C_numMemoryKinds; ++k)
    {
        const auto capacity = memory != nullptr ? memory[k] : 0u;
        changed = changed || capacity != memoryCapacity[k];
        memoryCapacity[k] = capacity;
    }
    if (&rates != &supportedSamplingRates)
        supportedSamplingRates = rates;
    if (! supportedSamplingRates.isEmpty() && ! supportedSamplingRates.contains (samplingRate))
    {
        samplingRate = supportedSamplingRates.getFirst();
        changed = true;
    }
    deviceIOBuffers = ioBuffers;
    deviceNetworkIOBuffers = networkIOBuffers;

    // New capacities or a new rate make the figures stale, as a module's change does.
    if (changed)
        resourcesStale = true;
    XResourceTotals totals;
    xreGenerateSchematicResource (true, 0, 0, totals);
}

void XSchematicContainer::XsetAvailablePhysicalIO (VelmarIOType type, juce::int32 inputs, juce::int32 outputs)
{
    if (type < 0 || type >= C_numIOTypes)
    {
        xlogFile ("XSchematicContainer::XsetAvailablePhysicalIO: Invalid IO type:" + juce::String ((int) type));
        return;
    }
    availablePhysicalInputs[type] = inputs;
    availablePhysicalOutputs[type] = outputs;
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
        if (definition == nullptr || module->systemIOType != type)
            continue;
        // The device's inputs feed an input module's output points; its outputs take the
        // signals of an output module's input points.
        if (definition->isSignalSource)
            module->XsetPhysicalOutputConnection (inputs);
        else
            module->XsetPhysicalInputConnection (outputs);
        module->sendChangeMessage();
    }
}

void XSchematicContainer::XsetIOModulePointLabel (VelmarIOType type, VelmarIOBehavior behaviour, juce::int32 index,
                                                  juce::String& label)
{
    if (dspType != VELMAR_DSP_TYPE_KALIMBRE)
    {
        xlogFile ("XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type");
        return;
    }
    if (behaviour != VELMAR_IO_OUTPUT && behaviour != VELMAR_IO_INPUT)
        return;

    // Device outputs are the inputs of the output module; device inputs the outputs of the
    // input module.
    const bool deviceOutput = behaviour == VELMAR_IO_OUTPUT;
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
        auto* definition = module != nullptr ? module->XgetDSPModuleDefinition() : nullptr;
        if (definition == nullptr || module->systemIOType != type || definition->isSignalSource == deviceOutput)
            continue;

        const auto& points = deviceOutput ? module->inputPoints : module->outputPoints;
        const int count = deviceOutput ? module->numInputs : module->numOutputs;
        auto* point = index >= 0 && index < count ? points[index] : nullptr;
        if (point == nullptr)
            return;
        point->label = label.trim().isNotEmpty() ? label : juce::String();
        module->sendChangeMessage();
        return;
    }
}

bool XSchematicContainer::XsaveSchematicXML (const juce::File& target, bool flag)
{
    // A temporary file of its own beside the target, moved over it when complete.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    bool writing = false;
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temporary.getFile(), [&] (juce::FileOutputStream& out)
    {
        writing = true;
        if (! XXMLUtility::XwriteXMLHeader (&out, VELMAR_XML_SCHEMATIC))
        {
            xlogFile ("XSchematicContainer::XsaveSchematicXML: Error writing header");
            return false;
        }
        if (! XupdateXML (&out, flag, false, false))
        {
            xlogFile ("XSchematicContainer::XsaveSchematicXML: Error writing schematic XML");
            return false;
        }
        // Buffered writes fail when flushed: a failed flush counts as a failed footer.
        if (! XXMLUtility::XwriteXMLFooter (&out) || (out.flush(), ! out.getStatus().wasOk()))
        {
            xlogFile ("XSchematicContainer::XsaveSchematicXML: Error writing footer");
            return false;
        }
        return true;
    });

    if (result == XUtility::XREPLACE_NOT_WRITTEN)
    {
        if (! writing)
            xlogFile ("XSchematicContainer::XsaveSchematicXML: Error creating temp file");
        return false;
    }
    if (result == XUtility::XREPLACE_NOT_MOVED)
    {
        xlogFile ("XSchematicContainer::XsaveSchematicXML: Error copying temp file");
        return false;
    }
    XpropagateChildModifiedState (false);
    return true;
}

bool XSchematicContainer::XloadSchematicXML (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
    {
        xlogFile ("XSchematicContainer::XloadSchematicXML: Schematic file does not exists!");
        return false;
    }
    // Read under a size cap and parsed as text: no external reference is followed.
    const auto root = XXMLUtility::XparseXMLFile (file);
    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (C_elementName))
                return XloadXML (child);
    xlogFile ("XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!");
    return false;
}
