/*
 * Runs the schematic checks that stop short of making device images. XvalidateSchematic runs the
 * pre-compile pass with its final flag false. Without a device it passes zero buffer counters;
 * with one it passes counters read from numberings opened for that device, which stay alive
 * through the pass. XreValidateDSPModule walks the children and marks each DSP module valid. It
 * then marks a module invalid and adds a line to the message when its definition does not support
 * the processor or the sampling rate.
 */
#include "compiler/XSchematicContainer.h"
#include "compiler/XSchematicIOBufferNumberings.h"
#include "modules/XDSPModuleComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "localisation/XTextTables.h"
#include "foundation/XSystemSetting.h"

// The checks of a DSP schematic that make no device images: the compile's preparation on its
// own, and each module's support by the processor and the sampling rate.

bool XSchematicContainer::XvalidateSchematic (XSchematicDeviceIO* device, VelmarResultStatus& status, juce::String& message)
{
    const char* operation = "XSchematicContainer::XvalidateSchematic";
    juce::Array<XDSPCompilableComponent*> sequence;
    juce::uint16 moduleCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    bool multiCore = false;
    XIOBufferReMap audioReMap, logicReMap;
    // Without a device no numberings are opened, and the pass gets zero for every buffer counter.
    if (device == nullptr)
    {
        juce::uint16 unused = 0;
        return xpreCompileSchematic (nullptr, sequence, moduleCount, unused, unused, lastInterCoreAudio, lastInterCoreLogic,
                                     multiCore, audioReMap, logicReMap, false, status, message);
    }
    // The numberings stay installed for the modules only while this object lives, so it must
    // outlive the pre-compile call; it is freed on return.
    std::unique_ptr<XSchematicIOBufferNumberings> numberings;
    // When the numberings cannot be opened, this returns false and the pass never runs.
    if (! xopenNumberings (operation, *device, numberings, status, message))
        return false;
    // The counters are copied, so the pass works on local values and the numberings keep their
    // starting counts.
    auto audioCounter = numberings->audioCounter;
    auto logicCounter = numberings->logicCounter;
    return xpreCompileSchematic (device, sequence, moduleCount, audioCounter, logicCounter, lastInterCoreAudio,
                                 lastInterCoreLogic, multiCore, audioReMap, logicReMap, false, status, message);
}

bool XSchematicContainer::XreValidateDSPModule (const juce::String& processor, juce::String& message)
{
    // Only 0 to 2 name a rate; any other value leaves the name empty in the rate message.
    const auto rateName = samplingRate >= 0 && samplingRate < 3 ? XSystemSetting::C_samplingRateName[samplingRate] : juce::String();
    bool allSupported = true;
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPModuleComponent*> (child);
        if (module == nullptr)
            continue;
        // Every module starts valid so that a flag from an earlier run does not linger; only the
        // two support failures below clear it.
        module->XsetModuleValid (true);

        auto* definition = module->XgetDSPModuleDefinition();
        // Each message line opens with the module's quoted name and a text-table phrase, and the
        // branches close it with the definition name.
        const auto lead = "\"" + module->name + "\" -- " + XLiteral::get (122) + "\"";
        // With no definition, the name comes from module->definition if set, or is empty. The
        // module stays marked valid but still counts as a failure.
        if (definition == nullptr)
        {
            const auto name = module->definition != nullptr ? module->definition->name : juce::String();
            message += lead + name + "\"" + XLiteral::get (123) + "\n";
            allSupported = false;
        }
        else if (! definition->XisModuleSupportByProcessor (processor))
        {
            // Processor support is checked first, so a module failing both checks reports only the
            // processor line.
            module->XsetModuleValid (false);
            message += lead + definition->name + "\"" + XLiteral::get (123) + "\n";
            allSupported = false;
        }
        else if (! definition->XisModuleSupportSamplingRate (samplingRate))
        {
            module->XsetModuleValid (false);
            // The rate line ends with the rate name instead of a closing quote.
            message += lead + definition->name + "\"" + XLiteral::get (373) + rateName + "\n";
            allSupported = false;
        }
    }
    // The loop never stops early, so every failing module is reported. The result is false when
    // any line was added.
    return allSupported;
}
