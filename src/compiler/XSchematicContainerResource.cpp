/*
 * Estimates the schematic's DSP load in xreGenerateSchematicResource, which starts from a reserved
 * share of total MIPS and adds each compilable child's cost in child order. An XCoreShare records
 * which cost groups are already paid and how many instances of a limited definition remain. It is
 * cleared when a limited definition runs out. For each module, the order is: check fullness, take
 * the cost, then record the module. Figures are only rebuilt while resourcesStale is set.
 */
#include "compiler/XSchematicContainer.h"
#include "modules/XDSPCompilableComponent.h"
#include "foundation/XLogger.h"

// The schematic's estimate of its use of the device's DSP: MIPS and seven memory kinds per
// core, with costs shared by instances of one group and kinds limited per core. Totals are
// kept in 64 bits and saturate, so no figure a file gives can wrap them.

namespace
{
    juce::uint64 xsaturatedSum (juce::uint64 a, juce::uint64 b)
    {
        juce::uint64 sum = 0;
        return __builtin_add_overflow (a, b, &sum) ? std::numeric_limits<juce::uint64>::max() : sum;
    }
}

// For example, 0.13f widens to about 0.1299999952, not exactly 0.13. Other DSP types reserve
// nothing.
double XSchematicContainer::xreserveFactor (VelmarDSPType type)
{
    // Single-precision constants, widened.
    if (type == VELMAR_DSP_TYPE_KALIMBRE)
        return (double) 0.13f;
    if (type == VELMAR_DSP_TYPE_ORVANE)
        return (double) 0.15f;
    return 0.0;
}

// Row 0 serves KALIMBRE and row 1 serves ORVANE. For other types the result is null, and callers
// then keep the module's own costs with no grouping or limits.
const XDSPModuleResource* XSchematicContainer::xresourceRow (const XDSPModuleDefinition* definition) const
{
    if (definition == nullptr)
        return nullptr;
    if (dspType == VELMAR_DSP_TYPE_KALIMBRE)
        return &definition->resources[0];
    if (dspType == VELMAR_DSP_TYPE_ORVANE)
        return &definition->resources[1];
    return nullptr;
}

// Full only when a limited definition already has an entry with zero instances left; a definition
// not yet seen on this core is never full.
bool XSchematicContainer::xcoreIsFullFor (XDSPCompilableComponent& module, const XCoreShare& share) const
{
    const auto* definition = module.XgetDSPModuleDefinition();
    const auto* row = xresourceRow (definition);
    if (row == nullptr || ! definition->limited || row->perCoreLimit == 0)
        return false;
    const auto it = share.instancesLeft.find (definition->definitionID);
    return it != share.instancesLeft.end() && it->second == 0;
}

XSchematicContainer::XModuleCost XSchematicContainer::xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate,
                                                                                const XCoreShare& share)
{
    // With recalculate set, the module recomputes its costs against the current capacities and
    // sampling rate before they are read.
    if (recalculate)
        module.XcalculateModuleResource (mipsCapacity, memoryCapacity, samplingRate);

    XModuleCost cost;
    cost.mips = module.XgetMIPSCost();
    for (int k = 0; k < C_numMemoryKinds; ++k)
        cost.memory[(size_t) k] = module.XgetMemoryCost (k);

    const auto* row = xresourceRow (module.XgetDSPModuleDefinition());
    if (row == nullptr)
        return cost;
    const auto mipsGroup = (juce::uint32) row->singleMipsGroup;
    // Later instances of a single-MIPS group cost no MIPS because the group's first instance
    // already paid.
    if (row->singleMips && mipsGroup != 0 && share.mipsGroups.contains (mipsGroup))
        cost.mips = 0;
    const auto memoryGroup = (juce::uint32) row->singleDMGroup;
    // For each memory kind with a nonzero base, the group's first instance pays the base and later
    // ones pay 0. Kinds with base 0 keep the module's own cost.
    if (memoryGroup != 0)
    {
        const bool counted = share.memoryGroups.contains (memoryGroup);
        for (int k = 0; k < C_numMemoryKinds; ++k)
        {
            const auto base = (juce::uint32) row->singleDMBase[k];
            if (base != 0)
                cost.memory[(size_t) k] = counted ? 0 : base;
        }
    }
    return cost;
}

// With a limit of 3, the first instance stores 2, the second 1 and the third 0. A fourth finds the
// core full, the share is cleared before this runs, and the entry restarts at 2.
void XSchematicContainer::xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XCoreShare& share)
{
    const auto* definition = module.XgetDSPModuleDefinition();
    const auto* row = xresourceRow (definition);
    if (row == nullptr)
        return;

    const auto limit = (juce::uint32) row->perCoreLimit;
    if (definition->limited && limit != 0)
    {
        const auto it = share.instancesLeft.find (definition->definitionID);
        if (it == share.instancesLeft.end())
        {
            share.instancesLeft.emplace (definition->definitionID, limit - 1);
        }
        else if (it->second > 0)
        {
            --it->second;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xassignObjectPerCoreLimit: ***** Should not hit this case. Program error!");
            it->second = limit - 1;
        }
    }
    const auto mipsGroup = (juce::uint32) row->singleMipsGroup;
    if (row->singleMips && mipsGroup != 0)
        share.mipsGroups.addIfNotAlreadyThere (mipsGroup);
    const auto memoryGroup = (juce::uint32) row->singleDMGroup;
    if (row->singleDMBase[0] != 0 && memoryGroup != 0)
        share.memoryGroups.addIfNotAlreadyThere (memoryGroup);
}

// Example: no override, 2 device and 1 network buffers, 10 logic buffers gives 64 * 3 + 10 = 202.
// A positive audioBuffers replaces the device counts, and negative logicBuffers counts as 0.
juce::int64 XSchematicContainer::xioMemory (juce::int32 audioBuffers, juce::int32 logicBuffers) const
{
    const juce::int64 audio = audioBuffers > 0 ? (juce::int64) audioBuffers
                                               : (juce::int64) deviceIOBuffers + (juce::int64) deviceNetworkIOBuffers;
    const juce::int64 logic = logicBuffers < 0 ? 0 : (juce::int64) logicBuffers;
    return 64 * audio + logic;
}

// Can be zero or negative when IO memory fills or exceeds memory kind 0.
juce::int64 XSchematicContainer::xusableDataMemoryA (juce::int64 ioMemory) const
{
    return (juce::int64) memoryCapacity[0] - ioMemory;
}

// Example for kind 0: capacity 1000, IO 200, figure 400 gives 400 * 100 / 800 = 50 %. Other kinds
// divide by their full capacity.
double XSchematicContainer::xmemoryPercent (int kind, double figure, juce::int64 ioMemory) const
{
    if (kind != 0)
        return figure * 100.0 / (double) memoryCapacity[kind];
    const auto usable = xusableDataMemoryA (ioMemory);
    if (usable > 0)
        return figure * 100.0 / (double) usable;
    // The IO buffers take all of data memory A: the share of IO buffers and design together,
    // 100 % or more.
    return ((double) ioMemory + figure) * 100.0 / (double) memoryCapacity[0];
}

bool XSchematicContainer::xreGenerateSchematicResource (bool recalculate, juce::int32 audioBuffers, juce::int32 logicBuffers,
                                                        XResourceTotals& totals)
{
    // When not stale, neither totals nor the percentages are touched, and false is returned.
    if (! resourcesStale)
        return false;

    XResourceTotals sum;
    // Example: 100 MIPS, 2 cores, KALIMBRE gives 200 * 0.1299999952 = 25.9999990, truncated to 25.
    sum.mips = (juce::uint64) ((double) ((juce::uint64) mipsCapacity * numDSPCores) * xreserveFactor (dspType));

    XCoreShare share;
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (child);
        if (module == nullptr)
            continue;
        // Checked before the cost is taken, so the module that overflows the core starts on a
        // cleared share and pays its full group costs.
        if (xcoreIsFullFor (*module, share))
            share.xclear();
        const auto cost = xobtainComponentResource (*module, recalculate, share);
        sum.mips = xsaturatedSum (sum.mips, cost.mips);
        for (size_t k = 0; k < (size_t) C_numMemoryKinds; ++k)
            sum.memory[k] = xsaturatedSum (sum.memory[k], cost.memory[k]);
        xassignObjectPerCoreLimit (*module, share);
        // Every module is put on core 0, even after the share was cleared.
        module->XsetCoreNumber (0);
    }

    // Totals are averaged over the cores, and core 1 copies core 0. With zero cores, or a zero
    // capacity, the old percentages stay.
    if (numDSPCores != 0)
    {
        const auto ioMemory = xioMemory (audioBuffers, logicBuffers);
        const double cores = (double) numDSPCores;
        if (mipsCapacity != 0)
            mipsUse[0] = (double) sum.mips * 100.0 / cores / (double) mipsCapacity;
        for (int k = 0; k < C_numMemoryKinds; ++k)
            if (memoryCapacity[k] != 0)
                memoryUse[0][k] = xmemoryPercent (k, (double) sum.memory[(size_t) k] / cores, ioMemory);
        if (numDSPCores > 1)
        {
            mipsUse[1] = mipsUse[0];
            for (int k = 0; k < C_numMemoryKinds; ++k)
                memoryUse[1][k] = memoryUse[0][k];
        }
    }
    totals = sum;
    resourcesStale = false;
    return true;
}

// Current-value and frequency-band changes do not mark the figures stale.
void XSchematicContainer::XcurrentValueUpdatedHandler (juce::uint32, bool)
{
}

void XSchematicContainer::XnumOfFrequencyBandUpdatedHandler (juce::uint32)
{
}

// Recomputes this module's costs and marks the figures stale, but leaves regeneration to the next
// call of xreGenerateSchematicResource.
void XSchematicContainer::XmoduleResourceUpdateRequestHandler (XBaseObject* module)
{
    if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
        compilable->XcalculateModuleResource (mipsCapacity, memoryCapacity, samplingRate);
    resourcesStale = true;
}
