/*
 * Turns a schematic's child modules into netlist, preset and third-party control images for a
 * device. XcompileSchematic checks the device facts and opens the IO buffer numberings, which
 * another running compile or validation blocks. xpreCompileSchematic then orders the modules by
 * hop level, lifts the buffer counters above the device's channels, assigns cores and remaps
 * inter-core buffers. The netlist writer and the preset and config steps then write the images.
 * Validation runs the same preparation without images or the resource check.
 */
#include "compiler/XSchematicCompiler.h"
#include "compiler/XSchematicCardModules.h"
#include "compiler/XSchematicCompileFailures.h"
#include "compiler/XSchematicContainer.h"
#include "compiler/XSchematicIOBufferNumberings.h"
#include "compiler/XSchematicNetlistWriter.h"
#include "compiler/XSchematicResources.h"
#include "containers/XProjectContainer.h"
#include "model/XIOKinds.h"
#include "ids/XDSPVelmarNetlist.h"
#include "ids/XDSPVelmarPreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "localisation/XTextTables.h"
#include "foundation/XSystemSetting.h"
#include <algorithm>

namespace xschematiccompiler
{
    using CompileFailure = XSchematicCompileFailures;

    // Only the first numInputs points are looked at, and the size bound keeps a numInputs larger
    // than the point list from reading past it.
    static bool xhasConnectedInput (XDSPCompilableComponent& module)
    {
        for (int i = 0; i < module.numInputs && i < module.inputPoints.size(); ++i)
            if (auto* point = dynamic_cast<XCompilableIO*> (module.inputPoints.getUnchecked (i)))
                if (point->isConnected)
                    return true;
        return false;
    }

    // The first project up the parents, or null.
    static const XProjectContainer* xfindProject (const XBaseObject* object)
    {
        // Walks the parent chain from the object itself upward.
        for (; object != nullptr; object = object->parent)
            if (auto* project = dynamic_cast<const XProjectContainer*> (object))
                return project;
        return nullptr;
    }
}

using namespace xschematiccompiler;

XSchematicCompiler::XSchematicCompiler (const XBaseObject& owner, const juce::OwnedArray<XBaseObject>& childList,
                                        const XSchematicFixedModules& fixed, XSchematicResources& figures,
                                        XSchematicCardModules& cardModules, XSchematicNetlistWriter& writer,
                                        const XSchematicFacts& deviceFacts)
    : schematic (owner), children (childList), fixedModules (fixed), resources (figures), cards (cardModules),
      netlistWriter (writer), facts (deviceFacts)
{
}

// Families that cannot compile, and core counts outside 1 to C_maxCores, both fail with the
// unsupported-device code.
bool XSchematicCompiler::xcheckCompileFacts (const char* operation, VelmarResultStatus& status, juce::String& message) const
{
    if (! facts.XgetFamily().XcanCompile())
    {
        CompileFailure::xlog (juce::String (operation) + ": Unsupported DSP type:" + juce::String ((int) facts.XgetDSPType()));
        return CompileFailure::xfail (status, message, XSchematicContainer::C_unsupportedDeviceCode);
    }
    const auto numDSPCores = facts.XgetNumDSPCores();
    if (numDSPCores < 1 || numDSPCores > (juce::uint32) XSchematicResources::C_maxCores)
    {
        CompileFailure::xlog (juce::String (operation) + ": Unsupported number of DSP cores:" + juce::String (numDSPCores));
        return CompileFailure::xfail (status, message, XSchematicContainer::C_unsupportedDeviceCode);
    }
    return true;
}

bool XSchematicCompiler::xopenNumberings (const char* operation, XSchematicDeviceIO& device,
                                           std::unique_ptr<XSchematicIOBufferNumberings>& numberings,
                                           VelmarResultStatus& status, juce::String& message)
{
    if (! xcheckCompileFacts (operation, status, message))
        return false;
    // Runs before the numberings are opened, so every card carries its kind's IO buffer base
    // during this compile.
    cards.xupdatePhysicalIOCardIOBufferPosition();
    // The caller's pointer keeps the numberings alive for the whole compile or validation. A
    // counter of 0 from them is treated as exhausted numbers.
    numberings = std::make_unique<XSchematicIOBufferNumberings> (device, facts.XgetFamily());
    if (! numberings->XisInstalled())
    {
        CompileFailure::xlog (juce::String (operation) + ": Another compile or validation is in progress. Abort!");
        return CompileFailure::xfail (status, message, XSchematicContainer::C_numberingCode);
    }
    if (numberings->audioCounter == 0 || numberings->logicCounter == 0)
        return CompileFailure::xfailExhausted (operation, nullptr, status, message);
    return true;
}

// ---- compile ----

bool XSchematicCompiler::XcompileSchematic (XSchematicDeviceIO* device, XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presets,
                                             XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                                             juce::String& message)
{
    const char* operation = "XSchematicContainer::XcompileSchematic";
    if (device == nullptr || netlist == nullptr)
    {
        CompileFailure::xlog ("XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!");
        return CompileFailure::xfail (status, message, XSchematicContainer::C_nullNetlistCode);
    }
    std::unique_ptr<XSchematicIOBufferNumberings> numberings;
    if (! xopenNumberings (operation, *device, numberings, status, message))
        return false;

    XIOBufferReMap audioReMap, logicReMap;
    // Each of the family's unmapped buffer numbers maps to itself in both remaps, before
    // preparation adds the inter-core entries.
    for (auto* map : { &audioReMap, &logicReMap })
        for (auto unmapped : facts.XgetFamily().XgetUnmappedBuffers())
            map->emplace (unmapped, unmapped);

    juce::Array<XDSPCompilableComponent*> sequence;
    juce::uint16 moduleCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    // Working copies that the preparation advances and the writer then uses.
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

    const auto numDSPCores = facts.XgetNumDSPCores();
    // The writer gets both orders: sequence in hop order, and sorted in component ID order, which
    // the preset and config data also follow. The chain stops at the first step that returns
    // false.
    if (! netlistWriter.xwrite (sequence, sorted, netlist, numDSPCores, audioCounter, logicCounter, lastInterCoreAudio, multiCore,
                                audioReMap, logicReMap, status, message)
        || ! xgeneratePresetData (sorted, presets, status, message)
        || ! xgenerate3rdPartyConfigData (sorted, configuration, status, message))
        return false;

    netlist->XupdateNetlistSize();
    netlist->XgenerateHash();
    XSystemSetting::XguardInitialized();
    // Debug dumps are written only when the setting is on: one per core, then the parameter
    // section.
    if (XSystemSetting::C_Singleton.logDSPDebug)
    {
        for (juce::uint32 core = 0; core < numDSPCores; ++core)
            netlist->XdumpDebug (core);
        netlist->XdumpParamSection();
    }
    return true;
}

bool XSchematicCompiler::xgeneratePresetData (const juce::Array<XDSPCompilableComponent*>& sortedModules,
                                               XDSPVelmarPreset* presets, VelmarResultStatus& status, juce::String& message)
{
    // Without a project or a preset list there is nothing to write, and this counts as success.
    const auto* project = xfindProject (&schematic);
    if (project == nullptr || project->presetList == nullptr)
        return true;

    // The preset ID is the slot index, and slots with an empty name are skipped.
    const int slots = facts.XgetFamily().XgetPresetSlotCount();
    for (int n = 0; n < slots; ++n)
    {
        const auto presetID = (juce::uint16) n;
        const auto& presetName = project->presetList->XgetPresetSlotName (presetID);
        if (presetName.isEmpty())
            continue;

        // The image's record of the preset, named as the project names it.
        bool noMute = true;
        // A slot with no matching preset record keeps noMute true.
        for (auto* child : project->presetList->children)
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                if (preset->presetID == presetID && preset->name == presetName)
                {
                    noMute = preset->noMute;
                    break;
                }
        // With no preset image, each module's write still runs and is passed null.
        if (presets != nullptr)
            presets->XenablePreset (presetID, presetName, noMute);

        // Fixed modules are written first, then the others in component ID order. The first
        // failure stops all the slots, appends a localised text and sets the error status.
        for (auto* module : fixedModules.xinWritingOrder())
        {
            if (module->XwritePresetData (presetID, presets))
                continue;
            CompileFailure::xlog ("XSchematicContainer::xgeneratePresetData: Error generating system module preset");
            CompileFailure::xlogModuleFailure ("XSchematicContainer::xgeneratePresetData", *module);
            message += XLiteral::get (94);
            status = VELMAR_RESULT_ERROR;
            return false;
        }
        for (auto* module : sortedModules)
        {
            if (module->XwritePresetData (presetID, presets))
                continue;
            CompileFailure::xlog ("XSchematicContainer::xgeneratePresetData: Error generating DSP  module preset");
            CompileFailure::xlogModuleFailure ("XSchematicContainer::xgeneratePresetData", *module);
            message += XLiteral::get (94);
            status = VELMAR_RESULT_ERROR;
            return false;
        }
    }
    return true;
}

bool XSchematicCompiler::xgenerate3rdPartyConfigData (const juce::Array<XDSPCompilableComponent*>& sortedModules,
                                                       XDSPVelmar3rdPartyControlConfig* configuration,
                                                       VelmarResultStatus& status, juce::String& message)
{
    // Same order and stop-at-first-failure rule as the preset step; a null configuration is passed
    // on to every module.
    for (auto* module : fixedModules.xinWritingOrder())
    {
        if (module->Xwrite3rdPartyControlConfigData (configuration))
            continue;
        CompileFailure::xlog ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating system module config");
        CompileFailure::xlogModuleFailure ("XSchematicContainer::xgenerate3rdPartyConfigData", *module);
        message += XLiteral::get (157);
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    for (auto* module : sortedModules)
    {
        if (module->Xwrite3rdPartyControlConfigData (configuration))
            continue;
        CompileFailure::xlog ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating DSP  module config");
        CompileFailure::xlogModuleFailure ("XSchematicContainer::xgenerate3rdPartyConfigData", *module);
        message += XLiteral::get (157);
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    return true;
}

// ---- preparation ----

bool XSchematicCompiler::xpreCompileSchematic (XSchematicDeviceIO* device, juce::Array<XDSPCompilableComponent*>& sequence,
                                                juce::uint16& moduleCount, juce::uint16& audioCounter, juce::uint16& logicCounter,
                                                juce::uint16& lastInterCoreAudioBuffer, juce::uint16& lastInterCoreLogicBuffer,
                                                bool& multiCore, XIOBufferReMap& audioReMap, XIOBufferReMap& logicReMap,
                                                bool interactive, VelmarResultStatus& status, juce::String& message)
{
    const char* operation = "XSchematicContainer::xpreCompileSchematic";
    if (device == nullptr)
    {
        CompileFailure::xlog ("XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!");
        return CompileFailure::xfail (status, message, XSchematicContainer::C_nullDeviceCode);
    }

    XSystemSetting::XguardInitialized();
    const auto& family = facts.XgetFamily();
    // The refusal threshold depends on whether the user is a super user; only the interactive
    // resource check uses it.
    const double threshold = family.XgetMipsRefusalThreshold (XSystemSetting::C_Singleton.superUser);

    juce::Array<XDSPCompilableComponent*> modules;
    for (auto* child : children)
        if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
            modules.add (module);

    moduleCount = 0;
    juce::uint16 pinTally = 0;
    // Every module is initialised with the shared module count and pin tally before any module is
    // compiled.
    for (auto* module : modules)
        module->XcompileInitialization (moduleCount, pinTally);
    // Source modules, and modules with no connected input, are compiled here, ahead of the level
    // walk.
    for (auto* module : modules)
        if (module->XisSource() || ! xhasConnectedInput (*module))
            module->XcompileObject();
    // Output modules get the highest level, moduleCount, so they come last in the sequence.
    for (auto* module : modules)
        if (module->XisOutput())
            module->hopLevel = moduleCount;

    // Level by level, each level in child order; levels above the module count are never
    // reached, and the walk stops once every counted module is in.
    const auto audioOnEntry = audioCounter;
    const auto logicOnEntry = logicCounter;
    std::vector<std::pair<juce::int32, int>> levels;
    // Levels below 1 or above moduleCount are left out. The stable sort keeps child order within a
    // level: levels 2, 1, 2 for modules A, B, C give B, A, C.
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
        // Checked only between levels, so a level once started is always finished.
        if (sequenced >= (juce::int32) moduleCount)
            break;
        const auto level = levels[i].first;
        for (; i < levels.size() && levels[i].first == level; ++i)
        {
            auto* module = modules.getUnchecked (levels[i].second);
            module->XfillInSequenceArray (level, sequence, sequenced, audioCounter, logicCounter);
            // The exhaustion flag is checked after each module, and the module is named in the
            // log.
            if (XCompilableComponent::XisIOBufferExhausted())
                return CompileFailure::xfailExhausted (operation, module, status, message);
        }
    }

    // The counters start above the device's own channels.
    const juce::uint32 audioChannels = (juce::uint32) device->XgetDeviceMaxAudioIO() + device->XgetDeviceMaxNetworkAudioIO();
    const juce::uint32 logicChannels = (juce::uint32) device->XgetDeviceMaxLogicIO() + device->XgetDeviceMaxControlIO()
                                     + device->XgetDeviceMaxTriggerIO();
    for (auto counter : { std::make_pair (&audioCounter, audioChannels), std::make_pair (&logicCounter, logicChannels) })
    {
        if ((juce::uint32) *counter.first > counter.second)
            continue;
        if (counter.second + 1 > (juce::uint32) XIOBufferIDPool::C_lastGenericID)
            return CompileFailure::xfailExhausted (operation, nullptr, status, message);
        *counter.first = (juce::uint16) (counter.second + 1);
    }

    // The walk must have sequenced every counted module, and the array must hold exactly that many
    // entries.
    if (sequenced != (juce::int32) moduleCount || sequence.size() != sequenced)
    {
        CompileFailure::xlog ("XSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        return CompileFailure::xfail (status, message, XSchematicContainer::C_invalidSequenceCode);
    }

    const auto numbers = family.XgetFixedModuleNumbers();
    const std::pair<XDSPCompilableComponent*, juce::uint16> fixedNumbers[] = {
        { fixedModules.hardware.get(), numbers.hardware },
        { fixedModules.system.get(), numbers.system },
        { fixedModules.systemCore2.get(), numbers.systemCore2 },
        { fixedModules.cpu.get(), numbers.cpu } };
    // A fixed number is set only when the module exists and the family gives it a non-zero number.
    for (const auto& entry : fixedNumbers)
        if (entry.first != nullptr && entry.second != 0)
            entry.first->XsetDynamicModuleNumber (entry.second);

    audioIOBuffers = family.XgetIOBufferCount (audioCounter);
    logicIOBuffers = family.XgetIOBufferCount (logicCounter);
    bool limitExceeded = false;
    // limitExceeded is acted on only after the resource check below, so an interactive run adds
    // its resource report first.
    resources.xassignCores (sequence, audioIOBuffers, logicIOBuffers, message, limitExceeded);

    multiCore = false;
    // On a single core these stay at the final counters.
    lastInterCoreAudioBuffer = audioCounter;
    lastInterCoreLogicBuffer = logicCounter;

    if (facts.XgetNumDSPCores() > 1)
    {
        multiCore = true;
        // Remapping restarts from the counters as they were on entry. Inter-core buffers are
        // numbered first across all modules, then the others follow on.
        auto audioReMapCounter = audioOnEntry;
        auto logicReMapCounter = logicOnEntry;
        for (auto* module : sequence)
        {
            module->XreMapInterCoreIOBuffers (audioReMap, audioReMapCounter, logicReMap, logicReMapCounter);
            if (XCompilableComponent::XisIOBufferExhausted())
                return CompileFailure::xfailExhausted (operation, module, status, message);
        }
        // The counters point at the next free number: entry 5 and three inter-core buffers leave
        // the counter at 8, so the last one is 7.
        lastInterCoreAudioBuffer = (juce::uint16) (audioReMapCounter - 1);
        lastInterCoreLogicBuffer = (juce::uint16) (logicReMapCounter - 1);
        for (auto* module : sequence)
        {
            module->XreMapOtherIOBuffers (audioReMap, audioReMapCounter, logicReMap, logicReMapCounter);
            if (XCompilableComponent::XisIOBufferExhausted())
                return CompileFailure::xfailExhausted (operation, module, status, message);
        }

        // The inter-core count from the example above: 7 - 5 + 1 = 3.
        resources.xaddInterCoreAudioCost ((juce::int64) lastInterCoreAudioBuffer - (juce::int64) audioOnEntry + 1);
    }

    // Validation passes false here and skips the resource check.
    if (interactive && ! resources.xcheckResources (threshold, status, message))
        return false;
    if (limitExceeded)
    {
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    return true;
}

// ---- checks without images ----

bool XSchematicCompiler::XvalidateSchematic (XSchematicDeviceIO* device, VelmarResultStatus& status, juce::String& message)
{
    const char* operation = "XSchematicContainer::XvalidateSchematic";
    juce::Array<XDSPCompilableComponent*> sequence;
    juce::uint16 moduleCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    bool multiCore = false;
    XIOBufferReMap audioReMap, logicReMap;
    // With no device, preparation fails at once with the null-device code, and no numberings are
    // opened.
    if (device == nullptr)
    {
        juce::uint16 unused = 0;
        return xpreCompileSchematic (nullptr, sequence, moduleCount, unused, unused, lastInterCoreAudio, lastInterCoreLogic,
                                     multiCore, audioReMap, logicReMap, false, status, message);
    }
    std::unique_ptr<XSchematicIOBufferNumberings> numberings;
    // Otherwise the same opening as a compile, so a validation is also refused while another
    // compile or validation holds the numberings.
    if (! xopenNumberings (operation, *device, numberings, status, message))
        return false;
    auto audioCounter = numberings->audioCounter;
    auto logicCounter = numberings->logicCounter;
    return xpreCompileSchematic (device, sequence, moduleCount, audioCounter, logicCounter, lastInterCoreAudio,
                                 lastInterCoreLogic, multiCore, audioReMap, logicReMap, false, status, message);
}

bool XSchematicCompiler::XreValidateDSPModule (const juce::String& processor, juce::String& message)
{
    const auto samplingRate = facts.XgetSamplingRate();
    // Rate indexes 0 to 2 have names; any other index gives an empty name in the message.
    const auto rateName = samplingRate >= 0 && samplingRate < 3 ? XSystemSetting::C_samplingRateName[samplingRate] : juce::String();
    bool allSupported = true;
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPModuleComponent*> (child);
        if (module == nullptr)
            continue;
        // Each module is marked valid first, so passing the checks clears an earlier invalid mark.
        // A missing definition adds a message but leaves the module valid.
        module->XsetModuleValid (true);

        auto* definition = module->XgetDSPModuleDefinition();
        const auto lead = "\"" + module->name + "\" -- " + XLiteral::get (122) + "\"";
        if (definition == nullptr)
        {
            const auto name = module->definition != nullptr ? module->definition->name : juce::String();
            message += lead + name + "\"" + XLiteral::get (123) + "\n";
            allSupported = false;
        }
        else if (! definition->XisModuleSupportByProcessor (processor))
        {
            module->XsetModuleValid (false);
            message += lead + definition->name + "\"" + XLiteral::get (123) + "\n";
            allSupported = false;
        }
        else if (! definition->XisModuleSupportSamplingRate (samplingRate))
        {
            module->XsetModuleValid (false);
            message += lead + definition->name + "\"" + XLiteral::get (373) + rateName + "\n";
            allSupported = false;
        }
    }
    // True only when every module passed; the message lists every failure, not just the first.
    return allSupported;
}
