/*
 * Estimates how much of the device's DSP a schematic uses and places its modules on cores.
 * xregenerate walks the children once, summing each compilable module's MIPS and memory;
 * shared-group and per-core-limit bookkeeping is held in an XCoreShare. It then spreads the totals
 * evenly over the cores as percentages. xassignCores runs that pass with recalculation, then
 * xsplitOverCores walks the given sequence greedily, filling a core until a limit, MIPS or memory
 * test sends the next module on. The percent figures in mipsUse and memoryUse are shared state:
 * the split reads mipsUse[0] as its target, both passes overwrite them, and xcheckResources turns
 * the largest into prompts.
 */
#include "compiler/XSchematicResources.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"
#include <algorithm>

namespace xschematicresources
{
    // Adds with the compiler builtin that reports overflow. On overflow the result pins at the
    // largest uint64, so (2^64 - 2) + 5 gives 2^64 - 1, and a huge module figure cannot wrap the
    // totals back to small numbers.
    static juce::uint64 xsaturatedSum (juce::uint64 a, juce::uint64 b)
    {
        juce::uint64 sum = 0;
        return __builtin_add_overflow (a, b, &sum) ? std::numeric_limits<juce::uint64>::max() : sum;
    }

    // Floors at 0 instead of wrapping: 100 less 250 gives 0, which keeps the remaining-memory
    // figures in xsplitOverCores from turning huge.
    static juce::uint64 xsaturatedDifference (juce::uint64 a, juce::uint64 b)
    {
        return a > b ? a - b : 0;
    }

    // A double as an unsigned count, truncated; negative and NaN give 0.
    static juce::uint64 xtruncate (double value)
    {
        // Written as a negated comparison because every comparison with NaN is false, so NaN lands
        // here together with the negatives.
        if (! (value > 0.0))
            return 0;
        // Values from this bound upward, including any at or above 2^64 that the cast could not
        // represent, give the maximum instead.
        return value >= 18446744073709549568.0 ? std::numeric_limits<juce::uint64>::max() : (juce::uint64) value;
    }
}

using namespace xschematicresources;

XSchematicResources::XSchematicResources (const juce::OwnedArray<XBaseObject>& childList, const XSchematicFacts& deviceFacts)
    : children (childList), facts (deviceFacts)
{
}

bool XSchematicResources::XsetCapacities (juce::uint32 mips, const juce::uint32* memory, juce::uint32 ioBuffers,
                                          juce::uint32 networkIOBuffers)
{
    // changed also counts a differing IO or network IO buffer count, not only the MIPS and memory
    // capacities.
    bool changed = mips != mipsCapacity || ioBuffers != deviceIOBuffers || networkIOBuffers != deviceNetworkIOBuffers;
    mipsCapacity = mips;
    for (int k = 0; k < C_numMemoryKinds; ++k)
    {
        // The || does not skip the store below, so every kind is overwritten even after a
        // difference was found; a null list makes every capacity 0.
        const auto capacity = memory != nullptr ? memory[k] : 0u;
        changed = changed || capacity != memoryCapacity[k];
        memoryCapacity[k] = capacity;
    }
    deviceIOBuffers = ioBuffers;
    deviceNetworkIOBuffers = networkIOBuffers;
    return changed;
}

const XDSPModuleResource* XSchematicResources::xresourceRow (const XDSPModuleDefinition* definition) const
{
    return definition != nullptr ? facts.XgetFamily().XgetCoreLimits (*definition) : nullptr;
}

bool XSchematicResources::xcoreIsFullFor (XDSPCompilableComponent& module, const XCoreShare& share) const
{
    const auto* definition = module.XgetDSPModuleDefinition();
    const auto* row = xresourceRow (definition);
    // row is null whenever definition is, so the check on row guards the dereference of
    // definition. A kind with no entry in the share yet still has instances left and does not
    // count as full.
    if (row == nullptr || ! definition->limited || row->perCoreLimit == 0)
        return false;
    const auto it = share.instancesLeft.find (definition->definitionID);
    return it != share.instancesLeft.end() && it->second == 0;
}

XSchematicResources::XModuleCost XSchematicResources::xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate,
                                                                                const XCoreShare& share)
{
    // With recalculate set, the module refreshes its own figures from the current capacities and
    // sampling rate before they are read below.
    if (recalculate)
        module.XcalculateModuleResource (mipsCapacity, memoryCapacity, facts.XgetSamplingRate());

    XModuleCost cost;
    cost.mips = module.XgetMIPSCost();
    for (int k = 0; k < C_numMemoryKinds; ++k)
        cost.memory[(size_t) k] = module.XgetMemoryCost (k);

    const auto* row = xresourceRow (module.XgetDSPModuleDefinition());
    if (row == nullptr)
        return cost;
    // A single-MIPS group pays once per share: once an earlier member of the group is recorded,
    // later members cost 0 MIPS until the share is cleared.
    const auto mipsGroup = (juce::uint32) row->singleMipsGroup;
    if (row->singleMips && mipsGroup != 0 && share.mipsGroups.contains (mipsGroup))
        cost.mips = 0;
    // For a shared memory group, each kind with a nonzero base costs the base instead of the
    // module's own figure, and 0 once the group is recorded. Two members with a base of 100 in
    // data memory A cost 100, then 0.
    const auto memoryGroup = (juce::uint32) row->singleDMGroup;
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

// Must run after xobtainComponentResource for the same module, since recording its groups first
// would make the module's own shared cost 0. With limit 2, the first instance of a limited kind
// leaves 1 and the second leaves 0. The third finds xcoreIsFullFor true, so callers clear the
// share and the entry starts again at 1.
void XSchematicResources::xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XCoreShare& share)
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

juce::int64 XSchematicResources::xioMemory (juce::int32 audioBuffers, juce::int32 logicBuffers) const
{
    // Example: audio 4 and logic 10 give 64 * 4 + 10 = 266. Audio 0 with 8 device and 2 network
    // buffers and logic 10 gives 64 * 10 + 10 = 650.
    const juce::int64 audio = audioBuffers > 0 ? (juce::int64) audioBuffers
                                               : (juce::int64) deviceIOBuffers + (juce::int64) deviceNetworkIOBuffers;
    const juce::int64 logic = logicBuffers < 0 ? 0 : (juce::int64) logicBuffers;
    return 64 * audio + logic;
}

juce::int64 XSchematicResources::xusableDataMemoryA (juce::int64 ioMemory) const
{
    return (juce::int64) memoryCapacity[0] - ioMemory;
}

double XSchematicResources::xmemoryPercent (int kind, double figure, juce::int64 ioMemory) const
{
    // Callers only ask for kinds whose capacity is not 0, so the divisions here have a nonzero
    // divisor.
    if (kind != 0)
        return figure * 100.0 / (double) memoryCapacity[kind];
    // Example: a capacity of 1000 with 1200 taken by IO buffers leaves -200, so a figure of 50
    // reports (1200 + 50) * 100 / 1000 = 125 %.
    const auto usable = xusableDataMemoryA (ioMemory);
    if (usable > 0)
        return figure * 100.0 / (double) usable;
    // The IO buffers take all of data memory A: the share of IO buffers and design together,
    // 100 % or more.
    return ((double) ioMemory + figure) * 100.0 / (double) memoryCapacity[0];
}

bool XSchematicResources::xregenerate (bool recalculate, juce::int32 audioBuffers, juce::int32 logicBuffers, XTotals& totals)
{
    // Fresh figures are left alone and totals is not written, so a caller must mark the figures
    // stale first to force a pass, as xassignCores does.
    if (! resourcesStale)
        return false;

    const auto numDSPCores = facts.XgetNumDSPCores();
    XTotals sum;
    // The sum starts with the family's MIPS reserve over all cores: a capacity of 1000, 2 cores
    // and a factor of 0.1 start it at 200.
    sum.mips = (juce::uint64) ((double) ((juce::uint64) mipsCapacity * numDSPCores) * facts.XgetFamily().XgetMipsReserveFactor());

    XCoreShare share;
    // Children are taken in child order as if on one core, and children that are not compilable
    // are skipped. The share is cleared whenever a limited kind has no instance left, so its next
    // instances and shared groups count again.
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (child);
        if (module == nullptr)
            continue;
        if (xcoreIsFullFor (*module, share))
            share.xclear();
        const auto cost = xobtainComponentResource (*module, recalculate, share);
        sum.mips = xsaturatedSum (sum.mips, cost.mips);
        for (size_t k = 0; k < (size_t) C_numMemoryKinds; ++k)
            sum.memory[k] = xsaturatedSum (sum.memory[k], cost.memory[k]);
        xassignObjectPerCoreLimit (*module, share);
        // Every module is put on core 0 here; only xsplitOverCores hands out later cores.
        module->XsetCoreNumber (0);
    }

    // With no DSP cores, the percent figures keep their old values, yet the totals are still
    // written and staleness is cleared.
    if (numDSPCores != 0)
    {
        const auto ioMemory = xioMemory (audioBuffers, logicBuffers);
        const double cores = (double) numDSPCores;
        if (mipsCapacity != 0)
            mipsUse[0] = (double) sum.mips * 100.0 / cores / (double) mipsCapacity;
        for (int k = 0; k < C_numMemoryKinds; ++k)
            if (memoryCapacity[k] != 0)
                memoryUse[0][k] = xmemoryPercent (k, (double) sum.memory[(size_t) k] / cores, ioMemory);
        // Both cores show the same averaged figures until xsplitOverCores replaces them.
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

void XSchematicResources::xmoduleResourceUpdateRequest (XBaseObject* module)
{
    if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
        compilable->XcalculateModuleResource (mipsCapacity, memoryCapacity, facts.XgetSamplingRate());
    resourcesStale = true;
}

void XSchematicResources::xassignCores (const juce::Array<XDSPCompilableComponent*>& sequence, juce::int32 audioIOBuffers,
                                        juce::int32 logicIOBuffers, juce::String& message, bool& limitExceeded)
{
    // Forcing staleness makes xregenerate run and recompute every module. It must come first
    // because xsplitOverCores takes mipsUse[0] from that pass as its target. The split writes the
    // final figures, so staleness is cleared afterwards.
    resourcesStale = true;
    XTotals totals;
    xregenerate (true, audioIOBuffers, logicIOBuffers, totals);
    xsplitOverCores (sequence, totals, xioMemory (audioIOBuffers, logicIOBuffers), message, limitExceeded);
    resourcesStale = false;
}

void XSchematicResources::xaddInterCoreAudioCost (juce::int64 crossing)
{
    if (crossing > 0 && mipsCapacity != 0)
    {
        // The cost is in percent of one core's capacity: 2 buffers on a 10000 MIPS core give 600 /
        // 10000 * 100 = 6 %, added to each core.
        const double cost = (double) crossing * 300.0 / (double) mipsCapacity * 100.0;
        mipsUse[0] += cost;
        mipsUse[1] += cost;
    }
}

// ---- core assignment ----

void XSchematicResources::xfinishCore (int core, juce::uint64 runningMips, const XMemoryFigures& running, juce::int64 ioMemory)
{
    // Percent of one core, unlike xregenerate's average: 550 running MIPS on a 1000 MIPS core
    // gives 55 %. Kinds whose capacity is 0 keep their old figure.
    if (mipsCapacity != 0)
        mipsUse[core] = (double) runningMips * 100.0 / (double) mipsCapacity;
    for (int k = 0; k < C_numMemoryKinds; ++k)
        if (memoryCapacity[k] != 0)
            memoryUse[core][k] = xmemoryPercent (k, (double) running[(size_t) k], ioMemory);
}

void XSchematicResources::xsplitOverCores (const juce::Array<XDSPCompilableComponent*>& sequence, const XTotals& totals,
                                           juce::int64 ioMemory, juce::String& message, bool& limitExceeded)
{
    // The core count is clamped to 1..2, so a count of 0 still leaves one core to fill.
    const int cores = (int) juce::jlimit ((juce::uint32) 1, (juce::uint32) C_maxCores, facts.XgetNumDSPCores());
    const int lastCore = cores - 1;
    // reserve is one core's MIPS reserve. target turns the averaged percent from xregenerate back
    // into MIPS (55 % of 1000 gives 550), the load each core aims for.
    const auto reserve = xtruncate (facts.XgetFamily().XgetMipsReserveFactor() * (double) mipsCapacity);
    const auto target = xtruncate (mipsUse[0] * (double) mipsCapacity / 100.0);
    // A capacity as the overflow tests see it: data memory A less the IO buffers.
    auto capacityOf = [this, ioMemory] (int kind) -> juce::uint64
    {
        if (kind != 0)
            return memoryCapacity[kind];
        return (juce::uint64) juce::jmax ((juce::int64) 0, xusableDataMemoryA (ioMemory));
    };

    XMemoryFigures running {};
    XMemoryFigures remaining = totals.memory;
    // Every core starts at just the reserve and no memory, so a core that receives no module still
    // reports its reserve.
    for (int c = 0; c < cores; ++c)
        xfinishCore (c, reserve, running, ioMemory);

    bool finished[C_maxCores] = {};
    int current = 0;
    juce::uint64 runningMips = reserve;
    juce::uint32 moduleNumber = 0;
    XCoreShare share;

    // The sequence is placed greedily in order: each module either joins the current core or
    // closes it and opens the next, and placement never goes back to an earlier core.
    for (auto* module : sequence)
    {
        // A limited kind with no instance left on this core forces a new core. On the last core
        // there is none, so the message and limitExceeded are set, and the module still goes on
        // the last core.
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
        // Output modules always ask to move on, so they land on a later core whenever one is left.
        bool overflow = forced || module->XisOutput();
        if (! overflow)
        {
            bool memoryTest = true;
            // Past the target, a module with MIPS moves on only if the memory still to place, with
            // 10 % headroom, fits on the cores left; 900 remaining needs 990 <= capacity *
            // coresLeft. If it does not fit, the module stays and the memory test is skipped.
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
                // Below the target, or past it with a module that costs no MIPS, the module moves
                // on when it would take the core past its full capacity. This does not apply when
                // the target itself is already at or above capacity.
                overflow = true;
                memoryTest = false;
            }
            // Memory overflows when a kind would reach its usable capacity, not only pass it: 900
            // running plus a cost of 100 against a capacity of 1000 moves the module.
            for (int k = 0; k < C_numMemoryKinds && memoryTest && ! overflow; ++k)
                overflow = memoryCapacity[k] != 0 && xsaturatedSum (running[(size_t) k], cost.memory[(size_t) k]) >= capacityOf (k);
        }

        // The last core takes whatever is left, overflowing or not.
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
            // The closed core's figures are written now. The new core starts with this module's
            // cost plus the reserve and an empty share. Its dynamic numbers start at core *
            // 0x1000, so three modules on core 0 get 0, 1 and 2, and the first on core 1 gets
            // 0x1000.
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

        xassignObjectPerCoreLimit (*module, share);
        module->XsetCoreNumber ((juce::uint32) current);
        module->XsetDynamicModuleNumber ((juce::uint16) moduleNumber);
        ++moduleNumber;
    }
    // Writes the figures of the core still being filled when the sequence ends.
    if (! finished[current])
        xfinishCore (current, runningMips, running, ioMemory);
}

// ---- resource questions ----

bool XSchematicResources::xcheckResources (double threshold, VelmarResultStatus& status, juce::String& message)
{
    // Only the first two cores' figures exist; the largest per-core figure of each kind decides.
    const int cores = facts.XgetNumDSPCores() > 1 ? 2 : 1;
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
    // Above the threshold, the warning's answer is ignored and the compile stops. Between 100 and
    // the threshold the user may choose to go on. With a threshold below 100, any figure above it
    // stops the compile.
    if (mips > threshold)
    {
        prompt.XaskOkCancelAndWait (XUserPrompt::XICON_WARNING, XLabelText::get (341), mipsText + XLiteral::get (268),
                                    XLabelText::get (79), XLabelText::get (80));
        return refuse();
    }
    if (mips > 100.0
        && ! prompt.XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (85), mipsText + XLiteral::get (265),
                                         XLabelText::get (81), XLabelText::get (82)))
        return refuse();

    // Any memory kind above 100 % stops the compile after a warning that lists all seven kinds.
    if (std::any_of (std::begin (memory), std::end (memory), [] (double use) { return use > 100.0; }))
    {
        // Each label after the first starts with the percent sign that closes the previous figure,
        // and the final "%\n\n" closes the last one.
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
    // On success, status and message are left as they were.
    return true;
}
