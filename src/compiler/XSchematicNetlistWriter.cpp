/*
 * Writes a compile's netlist in stages. First come the module records in sequence order, while
 * modules and IO pins are counted per core. Then come the parameters of the fixed modules in
 * writing order, the action triggers for families that write them, the parameters of the sorted
 * modules, and last the per-core headers. Each record write is checked at once against the IO
 * buffer pool and the family's position limit. Parameter and meter counts run through all
 * parameter writes and are examined only when a write fails. Each failure sets status to error
 * and, apart from a null netlist, adds text to the message.
 */
#include "compiler/XSchematicNetlistWriter.h"
#include "compiler/XSchematicCompileFailures.h"
#include "compiler/XSchematicContainer.h"
#include "compiler/XSchematicResources.h"
#include "modules/dsp/XDSPActionTriggerCompilableComponent.h"
#include "ids/XDSPVelmarNetlist.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"

namespace xschematicnetlistwriter
{
    // The IO pin limit for each core, checked only after all parameters are written.
    constexpr juce::uint32 C_maxPinsPerCore = 1536;
    constexpr int C_maxCores = XSchematicResources::C_maxCores;
    using NetlistFailure = XSchematicCompileFailures;
}

using namespace xschematicnetlistwriter;

XSchematicNetlistWriter::XSchematicNetlistWriter (const XSchematicFacts& deviceFacts, const XSchematicFixedModules& fixed)
    : facts (deviceFacts), fixedModules (fixed)
{
}

bool XSchematicNetlistWriter::xwrite (const juce::Array<XDSPCompilableComponent*>& sequence,
                                      const juce::Array<XDSPCompilableComponent*>& sortedModules, XDSPVelmarNetlist* netlist,
                                      juce::uint32 numCores, juce::uint16 audioCounter, juce::uint16 logicCounter,
                                      juce::uint16& lastInterCoreAudioBuffer, bool multiCore, XIOBufferReMap& audioReMap,
                                      XIOBufferReMap& logicReMap, VelmarResultStatus& status, juce::String& message)
{
    const char* operation = "XSchematicContainer::xgenerateSchematicNetlist";
    if (netlist == nullptr)
    {
        NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: Null netlist passed in. Abort!");
        return NetlistFailure::xfail (status, message, XSchematicContainer::C_nullNetlistCode);
    }
    const auto& family = facts.XgetFamily();
    const auto limits = family.XgetNetlistLimits();
    // A numCores above C_maxCores is clamped, so the extra cores get no header.
    const int cores = (int) juce::jmin (numCores, (juce::uint32) C_maxCores);
    juce::uint16 modulesPerCore[C_maxCores] = {};
    juce::uint32 pinsPerCore[C_maxCores] = {};
    juce::uint32 parameterCount = 0, meterCount = 0;

    for (auto* module : sequence)
    {
        const auto core = module->coreNumber;
        // A module on a core past the arrays still has its record written but is not counted.
        if (core < (juce::uint32) C_maxCores)
        {
            ++modulesPerCore[core];
            const juce::int64 inputs = juce::jmax (0, (int) module->numInputs);
            const juce::int64 outputs = juce::jmax (0, (int) module->numOutputs);
            // Pins are inputs plus outputs plus one, with a zero side replaced by the other.
            // Example: 3 in and 0 out give 3 + 3 + 1 = 7, 2 in and 4 out give 7, and 0 and 0 give
            // 1.
            const auto pins = (inputs != 0 ? inputs : outputs) + (outputs != 0 ? outputs : inputs) + 1;
            // The sum is done in 64 bits and capped at the uint32 maximum, so a core's total
            // cannot wrap.
            pinsPerCore[core] = (juce::uint32) juce::jmin ((juce::int64) std::numeric_limits<juce::uint32>::max(),
                                                           (juce::int64) pinsPerCore[core] + pins);
        }
        const auto position = module->XwriteNetlistData (netlist, multiCore, audioReMap, logicReMap);
        // Checked after every record, so the failure names the module that used up the pool.
        if (XCompilableComponent::XisIOBufferExhausted())
            return NetlistFailure::xfailExhausted (operation, module, status, message);
        // The position returned by the record write fails as soon as it reaches the family's
        // limit, not only past it.
        if (position >= limits.position)
        {
            NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: Netlist overflow");
            NetlistFailure::xlogModuleFailure (operation, *module);
            message += XLiteral::get (64) + "\n";
            status = VELMAR_RESULT_ERROR;
            return false;
        }
    }

    // Which limit a failed parameter write broke.
    auto reportBreach = [&] (const juce::String& code, XDSPCompilableComponent& module)
    {
        // The counts are read as the failed write left them. The parameter limit is checked before
        // the meter limit, and when neither is exceeded the given code is reported as an unknown
        // error.
        NetlistFailure::xlogModuleFailure (operation, module);
        if (parameterCount > limits.parameters)
        {
            NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: Parameter count exceed system limit. Count is:"
                         + juce::String (parameterCount));
            message += XLiteral::get (65) + juce::String (parameterCount) + "\n" + XLiteral::get (164)
                     + juce::String (limits.parameters) + "\n";
        }
        else if (meterCount > limits.meters)
        {
            NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: Meter count exceed system limit. Count is:"
                         + juce::String (meterCount));
            message += XLiteral::get (66) + juce::String (meterCount) + "\n" + XLiteral::get (164)
                     + juce::String (limits.meters) + "\n";
        }
        else
        {
            NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: Unknown compile error!");
            message += XLiteral::get (71) + code + "\n";
        }
        status = VELMAR_RESULT_ERROR;
        return false;
    };

    // Fixed modules are written before the action triggers and the DSP modules, and all of them
    // share the same parameter and meter counters.
    for (auto* module : fixedModules.xinWritingOrder())
        if (! module->XwriteNetlistParam (parameterCount, meterCount, netlist))
            return reportBreach (XSchematicContainer::C_fixedModuleParamCode, *module);

    // Only a CPU module of the action-trigger type writes them; for any other CPU this step is
    // skipped without a message.
    if (family.XwritesActionTriggers())
        if (auto* cpu = dynamic_cast<XDSPActionTriggerCompilableComponent*> (fixedModules.cpu.get()))
            if (! cpu->XwriteActionTriggerParam (netlist))
            {
                NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: error generating action trigger parameter!");
                return NetlistFailure::xfail (status, message, XSchematicContainer::C_actionTriggerCode);
            }

    for (auto* module : sortedModules)
        if (! module->XwriteNetlistParam (parameterCount, meterCount, netlist))
            return reportBreach (XSchematicContainer::C_moduleParamCode, *module);

    // Because this check follows the parameter writes, a parameter breach is reported before a pin
    // breach, and only the first core over the limit is reported.
    for (int core = 0; core < cores; ++core)
    {
        if (pinsPerCore[core] <= C_maxPinsPerCore)
            continue;
        NetlistFailure::xlog ("XSchematicContainer::xgenerateSchematicNetlist: Maximum # of IO pin has reached per core limit!");
        message += XLiteral::get (399) + juce::String (pinsPerCore[core]) + "\n" + XLiteral::get (164)
                 + juce::String (C_maxPinsPerCore) + "\n";
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    for (int core = 0; core < cores; ++core)
    {
        const auto c = (juce::uint32) core;
        netlist->XsetHeaderNumOfModule (c, modulesPerCore[core]);
        // Buffer counts are counter plus the family's buffer base plus one. Example: a counter of
        // 42 and a base of 0 give 43.
        netlist->XsetHeaderNumOfAudioIOBuffer (c, (juce::uint16) ((juce::int32) audioCounter + limits.bufferBase + 1));
        netlist->XsetHeaderNumOfLogicIOBuffer (c, (juce::uint16) ((juce::int32) logicCounter + limits.bufferBase + 1));
        // The 16-bit cast cannot truncate here, since every core below cores passed the 1536-pin
        // check above.
        netlist->XsetHeaderNumOfIOPin (c, (juce::uint16) pinsPerCore[core]);
        // EQ, band, IIR and FIR counts are always written as zero.
        netlist->XsetHeaderNumOfEQ (c, 0);
        netlist->XsetHeaderNumOfBand (c, 0);
        // The base is ORed with 1, so the addend is always odd. Base 0 adds 1, base 2 adds 3, and
        // base 3 adds 3.
        netlist->XsetHeaderNumOfInterCoreAudioBuffer (c, (juce::uint16) ((juce::int32) lastInterCoreAudioBuffer
                                                                         + (limits.bufferBase | 1)));
        netlist->XsetHeaderNumOfIIR (c, 0);
        netlist->XsetHeaderNumOfFIR (c, 0);
        netlist->XsetHeaderSamplingRate (c, (juce::uint8) facts.XgetSamplingRate());
    }
    return true;
}
