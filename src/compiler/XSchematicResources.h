#pragma once
#include "foundation/XJuceHeaders.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "compiler/XSchematicFacts.h"
#include "containers/XControlPanelChildInterfaces.h"
#include <array>
#include <unordered_map>

// A schematic's estimate of its use of the device's DSP: MIPS and seven memory kinds per core,
// with costs shared by instances of one group and kinds limited per core, the modules' cores
// and the questions a compile asks when the design does not fit. It reads the schematic's
// device facts and keeps the device's capacities and its use figures. Totals are kept in 64 bits and saturate, so no
// figure a file gives can wrap them.
class XSchematicResources
{
public:
    static constexpr int C_numMemoryKinds = 7;
    static constexpr int C_maxCores = 2;
    using XMemoryFigures = std::array<juce::uint64, C_numMemoryKinds>;

    // The design's total need: MIPS and the seven memory kinds, saturated at 2^64 - 1.
    struct XTotals
    {
        juce::uint64 mips = 0;
        XMemoryFigures memory {};
    };

    XSchematicResources (const juce::OwnedArray<XBaseObject>& children, const XSchematicFacts& facts);

    // ---- The device's capacities ----
    juce::uint32 XgetMIPSCapacity() const { return mipsCapacity; }
    // The seven memory kinds' capacities.
    const juce::uint32* XgetMemoryCapacities() const { return memoryCapacity; }
    juce::uint32 XgetDeviceIOBuffers() const { return deviceIOBuffers; }
    juce::uint32 XgetDeviceNetworkIOBuffers() const { return deviceNetworkIOBuffers; }
    // Takes the device's capacities (no memory list: all 0); true when the MIPS or a memory
    // capacity differs from before. The figures are left as they are.
    bool XsetCapacities (juce::uint32 mips, const juce::uint32* memory, juce::uint32 ioBuffers, juce::uint32 networkIOBuffers);

    // ---- The design's use, percent per core ----
    double XgetMIPSUse (int core) const { return mipsUse[core]; }
    double XgetMemoryUse (int core, int kind) const { return memoryUse[core][kind]; }
    // Figures as a saved schematic gives them.
    void XsetMIPSUse (int core, double figure) { mipsUse[core] = figure; }
    void XsetMemoryUse (int core, int kind, double figure) { memoryUse[core][kind] = figure; }
    bool XisStale() const { return resourcesStale; }
    // The figures no longer fit the design or the device: the next regeneration computes them.
    void XmarkStale() { resourcesStale = true; }

    // Recomputes the figures when they are stale (recalculate: every module first recomputes
    // its own need). Audio IO buffers above 0 are taken as given, else the device's IO and
    // network IO buffers; negative logic IO buffers count as 0. The totals are written only
    // when a computation takes place; returns whether one did.
    bool xregenerate (bool recalculate, juce::int32 audioIOBuffers, juce::int32 logicIOBuffers, XTotals& totals);
    // A module asks for its need to be recomputed; the figures become stale.
    void xmoduleResourceUpdateRequest (XBaseObject* module);

    // The figures recomputed for the compile's IO buffers, then every module in sequence given
    // its core and dynamic module number. limitExceeded (and the message) tell of a kind that
    // is limited per core and found no room on the last core.
    void xassignCores (const juce::Array<XDSPCompilableComponent*>& sequence, juce::int32 audioIOBuffers,
                       juce::int32 logicIOBuffers, juce::String& message, bool& limitExceeded);
    // Each audio buffer passed between the cores costs 300 MIPS on both.
    void xaddInterCoreAudioCost (juce::int64 crossingBuffers);
    // Asks whether to go on with a design above 100 %; above the threshold (MIPS) or with any
    // memory kind above 100 % it only tells. False (status and message set) when the compile
    // stops.
    bool xcheckResources (double threshold, VelmarResultStatus& status, juce::String& message);

private:
    // The per-core limit and cost-sharing bookkeeping of one pass over the modules: the MIPS
    // and memory groups already counted, and the instances of each limited kind that still
    // fit on the current core, by definition ID.
    struct XCoreShare
    {
        juce::Array<juce::uint32> mipsGroups;
        juce::Array<juce::uint32> memoryGroups;
        std::unordered_map<juce::uint32, juce::uint32> instancesLeft;

        void xclear()
        {
            mipsGroups.clearQuick();
            memoryGroups.clearQuick();
            instancesLeft.clear();
        }
    };
    // One module's contribution to the totals.
    struct XModuleCost
    {
        juce::uint64 mips = 0;
        XMemoryFigures memory {};
    };

    // The definition's per-core limits and shared costs in the schematic's family; null for a
    // module without a definition or a family without them.
    const XDSPModuleResource* xresourceRow (const XDSPModuleDefinition* definition) const;
    // Whether the module's kind must start a new core: limited, with a per-core limit, and no
    // instance left on the current one.
    bool xcoreIsFullFor (XDSPCompilableComponent& module, const XCoreShare& share) const;
    XModuleCost xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate, const XCoreShare& share);
    void xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XCoreShare& share);
    // Data memory A the IO buffers take: 64 per audio buffer (the device's buffers when the
    // count is not above 0) and 1 per logic buffer (none when negative).
    juce::int64 xioMemory (juce::int32 audioBuffers, juce::int32 logicBuffers) const;
    // Data memory A left after the IO buffers; 0 or negative when they take it all.
    juce::int64 xusableDataMemoryA (juce::int64 ioMemory) const;
    // Percent of a memory kind's capacity that a figure uses (the capacity is not 0); for
    // data memory A with no room left after the IO buffers, the share of IO buffers and
    // figure together, never below 100.
    double xmemoryPercent (int kind, double figure, juce::int64 ioMemory) const;
    void xsplitOverCores (const juce::Array<XDSPCompilableComponent*>& sequence, const XTotals& totals, juce::int64 ioMemory,
                          juce::String& message, bool& limitExceeded);
    void xfinishCore (int core, juce::uint64 runningMips, const XMemoryFigures& running, juce::int64 ioMemory);

    const juce::OwnedArray<XBaseObject>& children;
    const XSchematicFacts& facts;
    juce::uint32 mipsCapacity = 0;
    juce::uint32 memoryCapacity[C_numMemoryKinds] = {};
    juce::uint32 deviceIOBuffers = 0;
    juce::uint32 deviceNetworkIOBuffers = 0;
    double mipsUse[C_maxCores] = {};
    double memoryUse[C_maxCores][C_numMemoryKinds] = {};
    bool resourcesStale = true;

    JUCE_DECLARE_NON_COPYABLE (XSchematicResources)
};
