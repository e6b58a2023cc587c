/*
 * Compiles the DSP modules that are direct children of a container, in the schematic compiler's
 * order, and reports a failure through message and the log. XcompileSchematic installs per-device
 * buffer numberings in a scope and runs xpreCompileSchematic. That step covers initialisation, hop
 * levels, level-by-level sequencing, fixed numbers for the system modules, resources, cores and
 * dynamic numbers, and re-mapping. The sequence is then copied and sorted by component ID for the
 * parameter pass of xgenerateSchematicNetlist. Presets and 3rd-party configuration are written
 * last, system modules first. The public counters, maps and numberings keep what the compile left,
 * so tests can inspect them.
 */
#include "support/XModuleCompileDriver.h"
#include "model/XIOKinds.h"
#include "foundation/XLogger.h"
#include "localisation/XTextTables.h"

const juce::String XModuleCompileDriver::C_invalidSequenceCode ("CMP0001");
const juce::String XModuleCompileDriver::C_exhaustedCode ("CMP0002");
const juce::String XModuleCompileDriver::C_nestedCompileCode ("CMP0003");

namespace
{
    // A module with no inputs, an empty point list or no connected point is treated as a starting
    // point for hop levels.
    bool xhasNoConnectedInput (XDSPCompilableComponent& module)
    {
        if (module.numInputs <= 0 || module.inputPoints.isEmpty())
            return true;
        for (auto* point : module.inputPoints)
            if (point != nullptr && point->isConnected)
                return false;
        return true;
    }
}

XModuleCompileDriver::XModuleCompileDriver (XBaseContainer& container, Device d, SystemModules system)
    : schematic (container), device (d), systemModules (system)
{
}

juce::Array<XDSPCompilableComponent*> XModuleCompileDriver::xmodules() const
{
    juce::Array<XDSPCompilableComponent*> modules;
    for (auto* child : schematic.children)
        if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
            modules.add (module);
    return modules;
}

juce::Array<XDSPCompilableComponent*> XModuleCompileDriver::xsystemModules() const
{
    juce::Array<XDSPCompilableComponent*> modules;
    for (auto* module : { systemModules.cpu, systemModules.hardware, systemModules.system, systemModules.systemCore2 })
        if (module != nullptr)
            modules.add (module);
    return modules;
}

bool XModuleCompileDriver::xfail (const juce::String& text)
{
    message = text;
    XLogger::Xlog (XLOG_ERROR, "XModuleCompileDriver: " + text);
    return false;
}

bool XModuleCompileDriver::XcompileSchematic (XDSPVelmarNetlist& netlist, XDSPVelmarPreset* presets,
                                              XDSPVelmar3rdPartyControlConfig* configuration, const juce::StringArray& presetNames)
{
    // The older family takes numberings built from the device's counts; the other family uses its
    // numberings' own ranges.
    const bool older = device.family == VELMAR_DSP_TYPE_KALIMBRE;
    if (older)
    {
        audioNumbering = std::make_unique<XUniqueKalimbreAudioIOBufferID> (device.analogCount, device.networkCount, device.reservedCount);
        logicNumbering = std::make_unique<XUniqueKalimbreLogicIOBufferID> (device.logicCount, device.controlCount, device.triggerCount);
    }
    else
    {
        audioNumbering = std::make_unique<XUniqueOrvaneAudioIOBufferID>();
        logicNumbering = std::make_unique<XUniqueOrvaneLogicIOBufferID>();
    }

    // The scope makes these numberings current for the compile. It fails to install while another
    // compile's scope is active, which is the case beforeSequencing can set up.
    XIOBufferSequenceScope scope (audioNumbering.get(), logicNumbering.get());
    if (! scope.XisInstalled())
        return xfail (XLiteral::get (71) + C_nestedCompileCode);
    if (beforeSequencing)
        beforeSequencing();

    if (! xpreCompileSchematic())
        return false;
    // Checked after each phase that hands out buffer numbers, because exhaustion is only recorded,
    // not returned by the phases.
    if (XCompilableComponent::XisIOBufferExhausted())
        return xfail (XLiteral::get (71) + C_exhaustedCode);

    sortedModules = sequence;
    // A stable sort keeps the sequence order among modules with equal component IDs. sequence
    // itself stays in hop order for the module records.
    std::stable_sort (sortedModules.begin(), sortedModules.end(),
                      [] (XDSPCompilableComponent* a, XDSPCompilableComponent* b) { return a->componentID < b->componentID; });

    if (! xgenerateSchematicNetlist (netlist))
        return false;
    if (XCompilableComponent::XisIOBufferExhausted())
        return xfail (XLiteral::get (71) + C_exhaustedCode);

    // System modules come first in every preset and configuration write.
    auto writeOrder = xsystemModules();
    writeOrder.addArray (sortedModules);
    if (presets != nullptr)
        for (int n = 0; n < presetNames.size(); ++n)
        {
            // An empty name skips its slot but keeps the index: names "A", "", "C" enable presets
            // 0 and 2.
            if (presetNames[n].isEmpty())
                continue;
            presets->XenablePreset ((juce::uint16) n, presetNames[n], false);
            for (auto* module : writeOrder)
                if (! module->XwritePresetData ((juce::uint16) n, presets))
                    return xfail ("preset " + juce::String (n) + " of module " + juce::String ((int) module->componentID));
        }
    if (configuration != nullptr)
        for (auto* module : writeOrder)
            if (! module->Xwrite3rdPartyControlConfigData (configuration))
                return xfail ("3rd party configuration of module " + juce::String ((int) module->componentID));
    return true;
}

bool XModuleCompileDriver::xpreCompileSchematic()
{
    const bool older = device.family == VELMAR_DSP_TYPE_KALIMBRE;
    const auto modules = xmodules();
    // Counters are reset so a second compile on the same driver starts from scratch.
    moduleCounter = 0;
    pinTally = 0;
    audioHigh = audioNumbering->XgetGenericStart();
    logicHigh = logicNumbering->XgetGenericStart();
    // The generic starts are kept as the starting counters for the re-mapping below, before
    // sequencing raises the high marks.
    const auto audioOnEntry = audioHigh;
    const auto logicOnEntry = logicHigh;

    for (auto* module : modules)
        module->XcompileInitialization (moduleCounter, pinTally);
    // Compiling starts from sources and unconnected modules, and outputs are then put on the last
    // level, moduleCounter, so that they sequence last.
    for (auto* module : modules)
        if (module->XisSource() || xhasNoConnectedInput (*module))
            module->XcompileObject();
    for (auto* module : modules)
        if (module->XisOutput())
            module->hopLevel = moduleCounter;

    sequence.clear();
    juce::int32 sequenced = 0;
    // Levels run from 1 to moduleCounter and stop early once every module is sequenced.
    for (int level = 1; level <= (int) moduleCounter && sequenced < modules.size(); ++level)
        for (auto* module : modules)
            module->XfillInSequenceArray (level, sequence, sequenced, audioHigh, logicHigh);

    // Both the count the modules reported and the array length must equal moduleCounter; a module
    // left out or placed twice makes the sequence invalid.
    if (sequenced != (int) moduleCounter || sequenced != sequence.size())
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        return xfail (XLiteral::get (71) + C_invalidSequenceCode);
    }

    // The high marks are raised to at least the device's points plus one. For example, 8 audio
    // points and no network points give at least 9.
    audioHigh = juce::jmax (audioHigh, (juce::uint16) (device.audioPoints + device.networkAudioPoints + 1));
    logicHigh = juce::jmax (logicHigh, (juce::uint16) (device.logicPoints + device.controlPoints + device.triggerPoints + 1));

    auto setFixed = [] (XDSPCompilableComponent* module, juce::uint16 number)
    {
        if (module != nullptr)
            module->XsetDynamicModuleNumber (number);
    };
    // System modules are not in the sequence; they get fixed numbers that depend on the family,
    // and systemCore2 gets one only on the newer family.
    setFixed (systemModules.hardware, older ? 513 : 1025);
    setFixed (systemModules.cpu, older ? 514 : 1026);
    setFixed (systemModules.system, older ? 511 : 1023);
    if (! older)
        setFixed (systemModules.systemCore2, 5119);

    for (auto* module : modules)
        module->XcalculateModuleResource (device.mipsLimit, device.memoryLimits, device.samplingRate);
    // Dynamic numbers are 1-based positions in the sequence. Without coreOf every module is placed
    // on core 0.
    for (int i = 0; i < sequence.size(); ++i)
    {
        auto* module = sequence.getUnchecked (i);
        module->XsetCoreNumber (coreOf ? coreOf (*module, i) : 0);
        module->XsetDynamicModuleNumber ((juce::uint16) (i + 1));
    }

    reMapped = device.cores > 1;
    if (reMapped)
    {
        // Both passes share the counters, so inter-core buffers take the lower numbers and the
        // other buffers follow them.
        juce::uint16 audioCounter = audioOnEntry, logicCounter = logicOnEntry;
        for (auto* module : sequence)
            module->XreMapInterCoreIOBuffers (audioMap, audioCounter, logicMap, logicCounter);
        for (auto* module : sequence)
            module->XreMapOtherIOBuffers (audioMap, audioCounter, logicMap, logicCounter);
    }
    return true;
}

bool XModuleCompileDriver::xgenerateSchematicNetlist (XDSPVelmarNetlist& netlist)
{
    const bool older = device.family == VELMAR_DSP_TYPE_KALIMBRE;
    const juce::uint16 overflow = older ? 0xFFC : 0x1FFC;
    juce::uint16 modulesPerCore[2] = { 0, 0 };
    juce::uint32 pinsPerCore[2] = { 0, 0 };

    for (auto* module : sequence)
    {
        // Any core above 1 is counted with core 1.
        const auto core = juce::jmin ((juce::uint32) 1, module->coreNumber);
        ++modulesPerCore[core];
        // A side with no points counts as the other side. For example, 0 inputs and 2 outputs give
        // 2 + 2 + 1 = 5 pins.
        const int inputs = module->numInputs > 0 ? module->numInputs : module->numOutputs;
        const int outputs = module->numOutputs > 0 ? module->numOutputs : module->numInputs;
        pinsPerCore[core] += (juce::uint32) (inputs + outputs + 1);
        if (pinsPerCore[core] > 0x600)
            return xfail ("XSchematicContainer::xgenerateSchematicNetlist: Maximum # of IO pin has reached per core limit!");
        // The record writer's return value is checked against a per-family limit.
        if (module->XwriteNetlistData (&netlist, reMapped, audioMap, logicMap) >= overflow)
            return xfail ("XSchematicContainer::xgenerateSchematicNetlist: Netlist overflow");
    }
    // Header counts are written only for the cores the device has, at most two.
    for (juce::uint32 core = 0; core < device.cores && core < 2; ++core)
        netlist.XsetHeaderNumOfModule (core, modulesPerCore[core]);
    netlist.XupdateNetlistSize();

    // The cause is inferred from the counters after the failed write: over the parameter limit
    // first, then over the meter limit, and otherwise a plain write failure.
    auto reportParameters = [this, older]
    {
        const bool parameters = parameterCount > (older ? 0xFFEu : 0x4000u);
        return xfail (parameters ? "parameter limit" : meterCount > (older ? 0x400u : 0x800u) ? "meter limit" : "parameter write");
    };
    for (auto* module : xsystemModules())
        if (! module->XwriteNetlistParam (parameterCount, meterCount, &netlist))
            return reportParameters();
    // Action-trigger parameters are written only on the newer family, and only when the cpu module
    // has that type.
    if (! older)
        if (auto* cpu = dynamic_cast<XDSPActionTriggerCompilableComponent*> (systemModules.cpu))
            if (! cpu->XwriteActionTriggerParam (&netlist))
                return xfail ("XSchematicContainer::xgenerateSchematicNetlist: error generating action trigger parameter!");
    // Sequenced modules write their parameters in component ID order, after the system modules.
    for (auto* module : sortedModules)
        if (! module->XwriteNetlistParam (parameterCount, meterCount, &netlist))
            return reportParameters();
    return true;
}
