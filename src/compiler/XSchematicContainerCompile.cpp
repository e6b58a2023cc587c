/*
 * Compiles a DSP schematic into a netlist, a preset image and a 3rd-party control configuration,
 * and prepares the same data for validation. A compile first checks the DSP type and core count
 * and opens IO buffer numberings; only one compile or validation can hold them at a time. It then
 * orders the modules by signal flow, numbers their IO buffers and packs them onto the DSP cores.
 * On more than one core it re-maps the buffers that cross cores, and when interactive it asks the
 * user about resource overuse. The modules, sorted by component ID, are then written into the
 * netlist, the presets and the configuration in that order, stopping at the first failure. Each
 * failure logs a line, adds user text to the message and sets the status to error.
 */
#include "compiler/XSchematicContainer.h"
#include "compiler/XSchematicIOBufferNumberings.h"
#include "containers/XProjectContainer.h"
#include "modules/XDSPCompilableComponent.h"
#include "model/XIOKinds.h"
#include "ids/XDSPVelmarNetlist.h"
#include "ids/XDSPVelmarPreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include <algorithm>

// The compile of a DSP schematic: IO buffer numbering, the preparation (signal-flow order,
// buffers, numbers, core assignment, inter-core re-mapping, resource questions), the netlist,
// the presets and 3rd-party configurations. One compile or validation runs at a time.

namespace
{
    // Every compile diagnostic goes to the log at error level.
    void xlogCompile (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // True when any of the module's first numInputs input points is a connected XCompilableIO. The
    // loop also stops at the size of the point array, and points of other types are skipped. In
    // the preparation, a module with no connected input is started like a source.
    bool xhasConnectedInput (XDSPCompilableComponent& module)
    {
        for (int i = 0; i < module.numInputs && i < module.inputPoints.size(); ++i)
            if (auto* point = dynamic_cast<XCompilableIO*> (module.inputPoints.getUnchecked (i)))
                if (point->isConnected)
                    return true;
        return false;
    }

    // The first project up the parents, or null.
    const XProjectContainer* xfindProject (const XBaseObject* object)
    {
        // The walk starts at the object itself, so a project passed in is returned as it is.
        for (; object != nullptr; object = object->parent)
            if (auto* project = dynamic_cast<const XProjectContainer*> (object))
                return project;
        return nullptr;
    }

    juce::uint64 xsaturatedSum (juce::uint64 a, juce::uint64 b)
    {
        // The sum saturates, so the maximum plus 1 gives the maximum. Running totals in the core
        // assignment therefore cannot wrap to a small value and then pass a capacity test.
        juce::uint64 sum = 0;
        return __builtin_add_overflow (a, b, &sum) ? std::numeric_limits<juce::uint64>::max() : sum;
    }

    juce::uint64 xsaturatedDifference (juce::uint64 a, juce::uint64 b)
    {
        // The result is clamped at 0, so taking 50 from 30 gives 0 rather than a wrapped value.
        return a > b ? a - b : 0;
    }

    // A double as an unsigned count, truncated; negative and NaN give 0.
    juce::uint64 xtruncate (double value)
    {
        // The test is written as "not greater than" so that NaN, which fails every comparison,
        // also gives 0. A value of 2.7 gives 2.
        if (! (value > 0.0))
            return 0;
        // Values at or above the threshold saturate to the maximum, so the cast stays within
        // range.
        return value >= 18446744073709549568.0 ? std::numeric_limits<juce::uint64>::max() : (juce::uint64) value;
    }
}

void XSchematicContainer::xlogModuleFailure (const char* operation, const XDSPModuleComponent& module)
{
    xlogCompile (juce::String (operation) + ": failed at module NAME:" + module.name + " COMP_ID:"
                 + juce::String ((int) module.componentID));
}

bool XSchematicContainer::xfail (VelmarResultStatus& status, juce::String& message, const juce::String& code)
{
    // Adds the user text and then the internal-error code on its own line. Returning false lets
    // each caller end with return xfail(...).
    message += XLiteral::get (71) + code + "\n";
    status = VELMAR_RESULT_ERROR;
    return false;
}

bool XSchematicContainer::xfailExhausted (const char* operation, const XDSPModuleComponent* module,
                                          VelmarResultStatus& status, juce::String& message)
{
    // A null module logs only the exhaustion, as happens when the counters are spent before any
    // module has been sequenced.
    xlogCompile (juce::String (operation) + ": IO buffer numbers exhausted!");
    if (module != nullptr)
        xlogModuleFailure (operation, *module);
    return xfail (status, message, C_numberingCode);
}

bool XSchematicContainer::xcheckCompileFacts (const char* operation, VelmarResultStatus& status, juce::String& message) const
{
    // Only the two supported DSP types pass. Any other type stops the compile with the
    // unsupported-device code before numberings are opened.
    if (dspType != VELMAR_DSP_TYPE_KALIMBRE && dspType != VELMAR_DSP_TYPE_ORVANE)
    {
        xlogCompile (juce::String (operation) + ": Unsupported DSP type:" + juce::String ((int) dspType));
        return xfail (status, message, C_unsupportedDeviceCode);
    }
    // Core counts from 1 up to C_maxCores pass. Both 0 and any larger count fail with the same
    // code.
    if (numDSPCores < 1 || numDSPCores > (juce::uint32) C_maxCores)
    {
        xlogCompile (juce::String (operation) + ": Unsupported number of DSP cores:" + juce::String (numDSPCores));
        return xfail (status, message, C_unsupportedDeviceCode);
    }
    return true;
}

bool XSchematicContainer::xopenNumberings (const char* operation, XSchematicDeviceIO& device,
                                           std::unique_ptr<XSchematicIOBufferNumberings>& numberings,
                                           VelmarResultStatus& status, juce::String& message)
{
    if (! xcheckCompileFacts (operation, status, message))
        return false;
    xupdatePhysicalIOCardIOBufferPosition();
    // The caller's pointer owns the numberings for the rest of the compile or validation.
    numberings = std::make_unique<XSchematicIOBufferNumberings> (device, dspType);
    // If the numberings are not installed, another compile or validation holds them. This run
    // stops without touching that one.
    if (! numberings->XisInstalled())
    {
        xlogCompile (juce::String (operation) + ": Another compile or validation is in progress. Abort!");
        return xfail (status, message, C_numberingCode);
    }
    // A starting counter of 0 in either kind is treated as exhausted numbers.
    if (numberings->audioCounter == 0 || numberings->logicCounter == 0)
        return xfailExhausted (operation, nullptr, status, message);
    return true;
}

// ---- compile ----

bool XSchematicContainer::XcompileSchematic (XSchematicDeviceIO* device, XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presets,
                                             XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                                             juce::String& message)
{
    const char* operation = "XSchematicContainer::XcompileSchematic";
    // Both a null device and a null netlist end the compile here, before any numbering is opened.
    if (device == nullptr || netlist == nullptr)
    {
        xlogCompile ("XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!");
        return xfail (status, message, C_nullNetlistCode);
    }
    std::unique_ptr<XSchematicIOBufferNumberings> numberings;
    if (! xopenNumberings (operation, *device, numberings, status, message))
        return false;

    XIOBufferReMap audioReMap, logicReMap;
    // For the Orvane type, both re-maps are seeded so that IDs 0x1000 and 0x1001 map to themselves
    // before the preparation adds its entries.
    if (dspType == VELMAR_DSP_TYPE_ORVANE)
        for (auto* map : { &audioReMap, &logicReMap })
            for (juce::uint16 special : { (juce::uint16) 0x1000, (juce::uint16) 0x1001 })
                map->emplace (special, special);

    juce::Array<XDSPCompilableComponent*> sequence;
    juce::uint16 moduleCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    // These are working copies of the starting counters. The preparation advances them, and the
    // netlist writer receives the final values.
    auto audioCounter = numberings->audioCounter;
    auto logicCounter = numberings->logicCounter;
    bool multiCore = false;
    if (! xpreCompileSchematic (device, sequence, moduleCount, audioCounter, logicCounter, lastInterCoreAudio,
                                lastInterCoreLogic, multiCore, audioReMap, logicReMap, true, status, message))
        return false;

    // Ascending component ID; equal IDs keep their sequence order.
    auto sorted = sequence;
    std::stable_sort (sorted.begin(), sorted.end(), [] (const XDSPCompilableComponent* a, const XDSPCompilableComponent* b)
    {
        return a->componentID < b->componentID;
    });

    // The netlist, presets and configuration are written in that order, and the first failure ends
    // the compile; each failing step has already set the status and message.
    if (! xgenerateSchematicNetlist (sequence, sorted, netlist, numDSPCores, audioCounter, logicCounter, lastInterCoreAudio,
                                     multiCore, audioReMap, logicReMap, status, message)
        || ! xgeneratePresetData (sorted, presets, status, message)
        || ! xgenerate3rdPartyConfigData (sorted, configuration, status, message))
        return false;

    // The netlist size is updated and the hash generated only after every section has been
    // written.
    netlist->XupdateNetlistSize();
    netlist->XgenerateHash();
    // The settings singleton is made ready before its debug flag is read. With the flag set, each
    // core's netlist is dumped, then the parameter section.
    XSystemSetting::XguardInitialized();
    if (XSystemSetting::C_Singleton.logDSPDebug)
    {
        for (juce::uint32 core = 0; core < numDSPCores; ++core)
            netlist->XdumpDebug (core);
        netlist->XdumpParamSection();
    }
    return true;
}

bool XSchematicContainer::xgeneratePresetData (const juce::Array<XDSPCompilableComponent*>& sortedModules,
                                               XDSPVelmarPreset* presets, VelmarResultStatus& status, juce::String& message)
{
    // With no project among the parents, or a project without a preset list, no preset is written
    // and the step succeeds.
    const auto* project = xfindProject (this);
    if (project == nullptr || project->presetList == nullptr)
        return true;

    // Kalimbre schematics scan preset IDs 0 to 69 and others scan 0 to 199. Slots with an empty
    // name are skipped.
    const int slots = dspType == VELMAR_DSP_TYPE_KALIMBRE ? 70 : 200;
    for (int n = 0; n < slots; ++n)
    {
        const auto presetID = (juce::uint16) n;
        const auto& presetName = project->presetList->XgetPresetSlotName (presetID);
        if (presetName.isEmpty())
            continue;

        // The image's record of the preset, named as the project names it.
        bool noMute = true;
        // The first preset child that matches both ID and name supplies its no-mute flag. With no
        // match, the preset is enabled with noMute true.
        for (auto* child : project->presetList->children)
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                if (preset->presetID == presetID && preset->name == presetName)
                {
                    noMute = preset->noMute;
                    break;
                }
        // A null preset image skips the enabling, but the modules below are still asked to write
        // the preset, and they receive the null image.
        if (presets != nullptr)
            presets->XenablePreset (presetID, presetName, noMute);

        // For each preset, the fixed modules write before the DSP modules, which follow in
        // component-ID order. Absent fixed modules are skipped, and the first failure ends the
        // step.
        for (auto* module : { cpuModule.get(), hardwareModule.get(), systemModule.get(), systemCore2Module.get() })
        {
            if (module == nullptr || module->XwritePresetData (presetID, presets))
                continue;
            xlogCompile ("XSchematicContainer::xgeneratePresetData: Error generating system module preset");
            xlogModuleFailure ("XSchematicContainer::xgeneratePresetData", *module);
            message += XLiteral::get (94);
            status = VELMAR_RESULT_ERROR;
            return false;
        }
        for (auto* module : sortedModules)
        {
            if (module->XwritePresetData (presetID, presets))
                continue;
            xlogCompile ("XSchematicContainer::xgeneratePresetData: Error generating DSP  module preset");
            xlogModuleFailure ("XSchematicContainer::xgeneratePresetData", *module);
            message += XLiteral::get (94);
            status = VELMAR_RESULT_ERROR;
            return false;
        }
    }
    return true;
}

bool XSchematicContainer::xgenerate3rdPartyConfigData (const juce::Array<XDSPCompilableComponent*>& sortedModules,
                                                       XDSPVelmar3rdPartyControlConfig* configuration,
                                                       VelmarResultStatus& status, juce::String& message)
{
    // Same order as the presets: the present fixed modules first, then the DSP modules by
    // component ID. The first failure adds its user text, sets the error status and stops.
    for (auto* module : { cpuModule.get(), hardwareModule.get(), systemModule.get(), systemCore2Module.get() })
    {
        if (module == nullptr || module->Xwrite3rdPartyControlConfigData (configuration))
            continue;
        xlogCompile ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating system module config");
        xlogModuleFailure ("XSchematicContainer::xgenerate3rdPartyConfigData", *module);
        message += XLiteral::get (157);
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    for (auto* module : sortedModules)
    {
        if (module->Xwrite3rdPartyControlConfigData (configuration))
            continue;
        xlogCompile ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating DSP  module config");
        xlogModuleFailure ("XSchematicContainer::xgenerate3rdPartyConfigData", *module);
        message += XLiteral::get (157);
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    return true;
}

// ---- preparation ----

bool XSchematicContainer::xpreCompileSchematic (XSchematicDeviceIO* device, juce::Array<XDSPCompilableComponent*>& sequence,
                                                juce::uint16& moduleCount, juce::uint16& audioCounter, juce::uint16& logicCounter,
                                                juce::uint16& lastInterCoreAudioBuffer, juce::uint16& lastInterCoreLogicBuffer,
                                                bool& multiCore, XIOBufferReMap& audioReMap, XIOBufferReMap& logicReMap,
                                                bool interactive, VelmarResultStatus& status, juce::String& message)
{
    const char* operation = "XSchematicContainer::xpreCompileSchematic";
    // The device's channel counts are needed below, so a null device fails at once with the
    // null-device code.
    if (device == nullptr)
    {
        xlogCompile ("XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!");
        return xfail (status, message, C_nullDeviceCode);
    }

    XSystemSetting::XguardInitialized();
    // The MIPS percentage above which the resource question refuses outright. It is 120 for
    // Kalimbre, 300 for Orvane when the super-user setting is on and 120 otherwise, and 100 for
    // any other type.
    const double threshold = dspType == VELMAR_DSP_TYPE_KALIMBRE ? 120.0
                           : dspType == VELMAR_DSP_TYPE_ORVANE ? (XSystemSetting::C_Singleton.superUser ? 300.0 : 120.0)
                                                               : 100.0;

    // Only children that are compilable DSP modules take part; the fixed modules are numbered
    // separately below.
    juce::Array<XDSPCompilableComponent*> modules;
    for (auto* child : children)
        if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
            modules.add (module);

    // Initialization counts the modules into moduleCount, starting from 0, and numbers their pins
    // through a shared tally.
    moduleCount = 0;
    juce::uint16 pinTally = 0;
    for (auto* module : modules)
        module->XcompileInitialization (moduleCount, pinTally);
    // Compilation starts from the sources and from modules with no connected input.
    for (auto* module : modules)
        if (module->XisSource() || ! xhasConnectedInput (*module))
            module->XcompileObject();
    // Output modules are put on the highest level, moduleCount, so they are sequenced after every
    // other module.
    for (auto* module : modules)
        if (module->XisOutput())
            module->hopLevel = moduleCount;

    // Level by level, each level in child order; levels above the module count are never
    // reached, and the walk stops once every counted module is in.
    const auto audioOnEntry = audioCounter;
    const auto logicOnEntry = logicCounter;
    // Pairs of hop level and child index, leaving out levels outside 1 to moduleCount. The stable
    // sort keeps child order within a level.
    std::vector<std::pair<juce::int32, int>> levels;
    for (int i = 0; i < modules.size(); ++i)
    {
        const auto level = modules.getUnchecked (i)->hopLevel;
        if (level >= 1 && level <= (juce::int32) moduleCount)
            levels.emplace_back (level, i);
    }
    std::stable_sort (levels.begin(), levels.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    sequence.clearQuick();
    juce::int32 sequenced = 0;
    for (size_t i = 0; i < levels.size();)
    {
        // The walk stops as soon as the sequenced count reaches moduleCount, even if levels
        // remain.
        if (sequenced >= (juce::int32) moduleCount)
            break;
        const auto level = levels[i].first;
        for (; i < levels.size() && levels[i].first == level; ++i)
        {
            auto* module = modules.getUnchecked (levels[i].second);
            // Sequencing a module numbers its IO buffers from the running counters. The shared
            // exhausted flag is checked after each module, so a failure can name that module.
            module->XfillInSequenceArray (level, sequence, sequenced, audioCounter, logicCounter);
            if (XCompilableComponent::XisIOBufferExhausted())
                return xfailExhausted (operation, module, status, message);
        }
    }

    // The counters start above the device's own channels.
    const juce::uint32 audioChannels = (juce::uint32) device->XgetDeviceMaxAudioIO() + device->XgetDeviceMaxNetworkAudioIO();
    const juce::uint32 logicChannels = (juce::uint32) device->XgetDeviceMaxLogicIO() + device->XgetDeviceMaxControlIO()
                                     + device->XgetDeviceMaxTriggerIO();
    // A counter still at or below the device's channel count is moved just above it. With 16 audio
    // and 8 network audio channels, a counter of 20 becomes 25, while one of 30 stays as it is.
    for (auto counter : { std::make_pair (&audioCounter, audioChannels), std::make_pair (&logicCounter, logicChannels) })
    {
        if ((juce::uint32) *counter.first > counter.second)
            continue;
        // Fails when the first number above the device's channels would pass C_lastGenericID.
        if (counter.second + 1 > (juce::uint32) XIOBufferIDPool::C_lastGenericID)
            return xfailExhausted (operation, nullptr, status, message);
        *counter.first = (juce::uint16) (counter.second + 1);
    }

    // Each counted module must appear exactly once: the sequenced count must equal both
    // moduleCount and the length of the array.
    if (sequenced != (juce::int32) moduleCount || sequence.size() != sequenced)
    {
        xlogCompile ("XSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        return xfail (status, message, C_invalidSequenceCode);
    }

    // The fixed modules get set module numbers, which differ between Kalimbre and the other types.
    // Kalimbre gives the core-2 system module no number, and absent modules are skipped.
    const bool older = dspType == VELMAR_DSP_TYPE_KALIMBRE;
    const std::pair<XDSPCompilableComponent*, juce::uint16> fixedNumbers[] = {
        { hardwareModule.get(), (juce::uint16) (older ? 0x201 : 0x401) },
        { systemModule.get(), (juce::uint16) (older ? 0x1FF : 0x3FF) },
        { older ? nullptr : systemCore2Module.get(), (juce::uint16) 0x13FF },
        { cpuModule.get(), (juce::uint16) (older ? 0x202 : 0x402) } };
    for (const auto& entry : fixedNumbers)
        if (entry.first != nullptr)
            entry.first->XsetDynamicModuleNumber (entry.second);

    // Buffer counts are taken from the final counters. Kalimbre adds 1 and the others subtract
    // 0xFFF, so an Orvane counter of 0x1010 gives 17.
    audioIOBuffers = older ? (juce::int32) audioCounter + 1 : (juce::int32) audioCounter - 0xFFF;
    logicIOBuffers = older ? (juce::int32) logicCounter + 1 : (juce::int32) logicCounter - 0xFFF;
    // Marking the figures stale and passing recalculate as true makes every module recompute its
    // need before the totals feed the core assignment.
    resourcesStale = true;
    XResourceTotals totals;
    xreGenerateSchematicResource (true, audioIOBuffers, logicIOBuffers, totals);

    bool limitExceeded = false;
    // The assignment writes per-core figures and may set limitExceeded together with a user
    // message. The error itself is raised only after the resource questions.
    xassignCores (sequence, totals, message, limitExceeded);

    // Cleared so that a later regeneration without recalculate keeps the per-core figures just
    // written.
    resourcesStale = false;
    multiCore = false;
    // On one core no re-map is done, and the last inter-core buffers are simply the final
    // counters.
    lastInterCoreAudioBuffer = audioCounter;
    lastInterCoreLogicBuffer = logicCounter;

    if (numDSPCores > 1)
    {
        multiCore = true;
        // Re-mapping numbers from the counters as they were before sequencing. Inter-core buffers
        // go first, so they take one unbroken run, then every other buffer follows. With an entry
        // counter of 100 and five inter-core buffers, those become 100 to 104 and
        // lastInterCoreAudioBuffer is 104.
        auto audioReMapCounter = audioOnEntry;
        auto logicReMapCounter = logicOnEntry;
        for (auto* module : sequence)
        {
            module->XreMapInterCoreIOBuffers (audioReMap, audioReMapCounter, logicReMap, logicReMapCounter);
            if (XCompilableComponent::XisIOBufferExhausted())
                return xfailExhausted (operation, module, status, message);
        }
        lastInterCoreAudioBuffer = (juce::uint16) (audioReMapCounter - 1);
        lastInterCoreLogicBuffer = (juce::uint16) (logicReMapCounter - 1);
        for (auto* module : sequence)
        {
            module->XreMapOtherIOBuffers (audioReMap, audioReMapCounter, logicReMap, logicReMapCounter);
            if (XCompilableComponent::XisIOBufferExhausted())
                return xfailExhausted (operation, module, status, message);
        }

        // Each audio buffer passed between the cores costs 300 MIPS on both.
        const auto crossing = (juce::int64) lastInterCoreAudioBuffer - (juce::int64) audioOnEntry + 1;
        // Worked example: an entry of 100 and a last buffer of 104 give 5 crossings. At a capacity
        // of 3000 MIPS, that adds 5 × 300 / 3000 × 100 = 50 percentage points to both core 0 and
        // core 1. A capacity of zero adds nothing.
        if (crossing > 0 && mipsCapacity != 0)
        {
            const double cost = (double) crossing * 300.0 / (double) mipsCapacity * 100.0;
            mipsUse[0] += cost;
            mipsUse[1] += cost;
        }
    }

    // The questions are asked only when interactive, and a refusal returns first. A core-limit
    // breach then fails, using the message set during the assignment.
    if (interactive && ! xcheckResources (threshold, status, message))
        return false;
    if (limitExceeded)
    {
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    return true;
}

// ---- core assignment ----

void XSchematicContainer::xfinishCore (int core, juce::uint64 runningMips, const XMemoryFigures& running, juce::int64 ioMemory)
{
    // Figures are percentages of capacity, so 1500 running MIPS of 3000 gives 50. A capacity of
    // zero leaves that core's earlier figure in place.
    if (mipsCapacity != 0)
        mipsUse[core] = (double) runningMips * 100.0 / (double) mipsCapacity;
    for (int k = 0; k < C_numMemoryKinds; ++k)
        if (memoryCapacity[k] != 0)
            memoryUse[core][k] = xmemoryPercent (k, (double) running[(size_t) k], ioMemory);
}

void XSchematicContainer::xassignCores (const juce::Array<XDSPCompilableComponent*>& sequence, const XResourceTotals& totals,
                                        juce::String& message, bool& limitExceeded)
{
    // The core count is clamped to 1 through C_maxCores, so the per-core arrays are always indexed
    // in range.
    const int cores = (int) juce::jlimit ((juce::uint32) 1, (juce::uint32) C_maxCores, numDSPCores);
    const int lastCore = cores - 1;
    const auto reserve = xtruncate (xreserveFactor (dspType) * (double) mipsCapacity);
    // Each core starts with a reserve of MIPS. target is core 0's MIPS figure turned from a
    // percentage back into MIPS, and once a core's running MIPS pass it, the assignment considers
    // moving on.
    const auto target = xtruncate (mipsUse[0] * (double) mipsCapacity / 100.0);
    const auto ioMemory = xioMemory (audioIOBuffers, logicIOBuffers);
    // A capacity as the overflow tests see it: data memory A less the IO buffers.
    auto capacityOf = [this, ioMemory] (int kind) -> juce::uint64
    {
        if (kind != 0)
            return memoryCapacity[kind];
        return (juce::uint64) juce::jmax ((juce::int64) 0, xusableDataMemoryA (ioMemory));
    };

    XMemoryFigures running {};
    XMemoryFigures remaining = totals.memory;
    // Every core first gets reserve-only figures, so cores left unused still report the reserve.
    for (int c = 0; c < cores; ++c)
        xfinishCore (c, reserve, running, ioMemory);

    bool finished[C_maxCores] = {};
    int current = 0;
    juce::uint64 runningMips = reserve;
    juce::uint32 moduleNumber = 0;
    XCoreShare share;

    // Modules are packed greedily in sequence order. moduleNumber is the core × 0x1000 plus the
    // module's place on that core, so the third module on core 1 gets 0x1002.
    for (auto* module : sequence)
    {
        // A module that does not fit the core's per-core limits forces a move to the next core. On
        // the last core there is no next one, so the limit text replaces the message and the
        // breach is flagged.
        const bool forced = xcoreIsFullFor (*module, share);
        if (forced)
        {
            share.xclear();
            if (current == lastCore)
            {
                const auto* definition = module->XgetDSPModuleDefinition();
                message = XLiteral::get (356) + (definition != nullptr ? definition->name : juce::String()) + XLiteral::get (357);
                limitExceeded = true;
            }
        }

        const auto cost = xobtainComponentResource (*module, false, share);
        // Output modules always ask to leave the current core.
        bool overflow = forced || module->XisOutput();
        if (! overflow)
        {
            bool memoryTest = true;
            // Past the target, a module that uses MIPS moves on only when the memory still to be
            // placed, plus a tenth, fits every kind into the cores left. For example, 1000
            // remaining needs 1100 ≤ capacity × cores left. When it does not fit, the module stays
            // unless the memory test below overflows.
            if (runningMips > target && cost.mips != 0)
            {
                const double coresLeft = (double) (cores - current - 1);
                bool restFits = true;
                for (int k = 0; k < C_numMemoryKinds && restFits; ++k)
                    restFits = (double) remaining[(size_t) k] * 1.1 <= (double) capacityOf (k) * coresLeft;
                overflow = restFits;
                memoryTest = ! restFits;
            }
            else if (target < mipsCapacity && xsaturatedSum (runningMips, cost.mips) > mipsCapacity)
            {
                // Reached when target is under the capacity and adding the module would pass the
                // MIPS capacity; memory is then not tested.
                overflow = true;
                memoryTest = false;
            }
            // Memory overflows on reaching a capacity, not only on passing it. Kind 0 is tested
            // against data memory A less the IO buffers, and kinds with zero capacity never
            // overflow.
            for (int k = 0; k < C_numMemoryKinds && memoryTest && ! overflow; ++k)
                overflow = memoryCapacity[k] != 0 && xsaturatedSum (running[(size_t) k], cost.memory[(size_t) k]) >= capacityOf (k);
        }

        // On the last core the module is added even when it overflows. Its totals can then pass
        // 100%, which the resource questions catch.
        if (! overflow || current == lastCore)
        {
            runningMips = xsaturatedSum (runningMips, cost.mips);
            for (size_t k = 0; k < (size_t) C_numMemoryKinds; ++k)
            {
                running[k] = xsaturatedSum (running[k], cost.memory[k]);
                remaining[k] = xsaturatedDifference (remaining[k], cost.memory[k]);
            }
        }
        else
        {
            // The full core is closed with its figures, and the next core starts with the reserve
            // plus this module's cost.
            xfinishCore (current, runningMips, running, ioMemory);
            finished[current] = true;
            for (size_t k = 0; k < (size_t) C_numMemoryKinds; ++k)
            {
                running[k] = cost.memory[k];
                remaining[k] = xsaturatedDifference (remaining[k], cost.memory[k]);
            }
            runningMips = xsaturatedSum (cost.mips, reserve);
            share.xclear();
            ++current;
            moduleNumber = (juce::uint32) current * 0x1000;
            // An output module goes on to the last core; the cores it passes keep the reserve.
            while (module->XisOutput() && current < lastCore)
            {
                xfinishCore (current, reserve, XMemoryFigures {}, ioMemory);
                finished[current] = true;
                ++current;
                moduleNumber = (juce::uint32) current * 0x1000;
            }
        }

        // The share collects this module's per-core use, which the next module's fit test reads.
        xassignObjectPerCoreLimit (*module, share);
        module->XsetCoreNumber ((juce::uint32) current);
        module->XsetDynamicModuleNumber ((juce::uint16) moduleNumber);
        ++moduleNumber;
    }
    // The core in use at the end gets its final figures.
    if (! finished[current])
        xfinishCore (current, runningMips, running, ioMemory);
}

// ---- resource questions ----

bool XSchematicContainer::xcheckResources (double threshold, VelmarResultStatus& status, juce::String& message)
{
    // Only the first two cores are checked, and each figure is the higher of their two values.
    const int cores = numDSPCores > 1 ? 2 : 1;
    double mips = 0.0;
    double memory[C_numMemoryKinds] = {};
    for (int c = 0; c < cores; ++c)
    {
        mips = juce::jmax (mips, mipsUse[c]);
        for (int k = 0; k < C_numMemoryKinds; ++k)
            memory[k] = juce::jmax (memory[k], memoryUse[c][k]);
    }

    auto& prompt = XUserPrompt::XgetInstance();
    auto refuse = [&]
    {
        status = VELMAR_RESULT_ERROR;
        message = XLiteral::get (267);
        return false;
    };
    const auto mipsText = XLiteral::get (264) + juce::String (mips) + "%\n\n";
    // Above the threshold, the warning is shown and the compile is refused whatever the user
    // answers.
    if (mips > threshold)
    {
        prompt.XaskOkCancelAndWait (XUserPrompt::XICON_WARNING, XLabelText::get (341), mipsText + XLiteral::get (268),
                                    XLabelText::get (79), XLabelText::get (80));
        return refuse();
    }
    // Between 100% and the threshold, the user may accept, and cancelling refuses. With a
    // threshold of 120, 110% asks the question and 130% refuses.
    if (mips > 100.0
        && ! prompt.XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (85), mipsText + XLiteral::get (265),
                                         XLabelText::get (81), XLabelText::get (82)))
        return refuse();

    // If any memory kind is above 100% on either checked core, every kind is listed and the
    // compile is refused after the warning, with no way to go on.
    if (std::any_of (std::begin (memory), std::end (memory), [] (double use) { return use > 100.0; }))
    {
        static const char* const labels[C_numMemoryKinds] = {
            "Data Mem A ", "% : Data Mem B ", "% : Program Mem A ", "% : Program Mem B ", "% : Instruction Mem A ",
            "% : Instruction Mem B ", "% : External Mem " };
        auto text = XLiteral::get (266);
        for (int k = 0; k < C_numMemoryKinds; ++k)
            text += juce::String (labels[k]) + juce::String (memory[k]);
        text += "%\n\n" + XLiteral::get (268);
        prompt.XaskOkCancelAndWait (XUserPrompt::XICON_WARNING, XLabelText::get (341), text, XLabelText::get (79),
                                    XLabelText::get (80));
        return refuse();
    }
    return true;
}
