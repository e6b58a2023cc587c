/*
 * Works out a module's cost on its core and turns it into percentages of the core's limits. The
 * family's cost row picks both the definition's resource block and the row of the fixed tables. A
 * channel figure built from inputs, outputs and bands feeds a linear formula, or, for hard-coded
 * room combiner and FIR modules, a table lookup. Rate scaling then doubles the MIPS cost, and the
 * last memory kind when formula-based, once per rate step.
 */
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/family/XDSPFamily.h"
#include "foundation/XLogger.h"

// The module's cost on one DSP core: processing (MIPS) and seven memory kinds, as absolute
// figures and as percentages of the core's limits. Costs are worked out in 64 bits with
// saturation, so no size a file gives can wrap them.

const juce::int32 XDSPCompilableComponent::C_roomCombinerMIPs[2][32] = {
    { 0, 3515, 5213, 7175, 9401, 11891, 14645, 17663, 20945, 24491, 28301, 32375, 36713, 41315, 46181, 51311,
      57600, 63000, 69000, 75600, 82200, 88800, 96000, 103800, 111000, 118800, 127200, 135600, 144600, 153600, 162600, 172200 },
    { 0, 12028, 13049, 14474, 16256, 18566, 21113, 24182, 26924, 29768, 32846, 36158, 39704, 43065, 46586, 50705,
      57600, 63000, 69000, 75000, 81600, 88800, 95400, 103200, 110400, 118200, 126600, 135000, 143400, 152400, 161400, 170400 } };

const juce::int32 XDSPCompilableComponent::C_roomCombinerDM[2][32] = {
    { 0, 458, 548, 650, 764, 890, 1028, 1178, 1340, 1514, 1700, 1898, 2108, 2330, 2564, 2810,
      3068, 3338, 3620, 3914, 4220, 4538, 4868, 5210, 5564, 5930, 6308, 6698, 7100, 7514, 7940, 8378 },
    { 0, 458, 548, 650, 764, 890, 1028, 1178, 1340, 1514, 1700, 1898, 2108, 2330, 2564, 2810,
      3068, 3338, 3620, 3914, 4220, 4538, 4868, 5210, 5564, 5930, 6308, 6698, 7100, 7514, 7940, 8378 } };

const juce::int32 XDSPCompilableComponent::C_firMIPs[2][12] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 4578, 8674, 12770, 16866, 20962, 25058, 33250, 66018, 98786, 131554, 131554, 131554 } };

const juce::int32 XDSPCompilableComponent::C_firDM[2][12] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 147, 275, 403, 531, 659, 787, 1043, 2067, 3091, 4115, 4115, 4115 } };

const juce::int32 XDSPCompilableComponent::C_firPM[2][12] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 134, 262, 390, 518, 646, 774, 1030, 2054, 3078, 4102, 4102, 4102 } };

namespace
{
    constexpr juce::int64 C_costMax = std::numeric_limits<juce::int64>::max();

    juce::int64 xsaturatedAdd (juce::int64 a, juce::int64 b)
    {
        juce::int64 result = 0;
        // On overflow, the sign of b picks which bound is returned.
        if (__builtin_add_overflow (a, b, &result))
            return b > 0 ? C_costMax : std::numeric_limits<juce::int64>::min();
        return result;
    }

    juce::int64 xsaturatedMultiply (juce::int64 a, juce::int64 b)
    {
        juce::int64 result = 0;
        // Operands of differing sign saturate to the minimum; otherwise the result saturates to
        // the maximum.
        if (__builtin_mul_overflow (a, b, &result))
            return ((a < 0) != (b < 0)) ? std::numeric_limits<juce::int64>::min() : C_costMax;
        return result;
    }

    // base + first + (figure - 1) x add, the channel figure less one held at 0 or more; a
    // negative sum counts as no cost.
    juce::uint64 xlinearCost (juce::int64 base, juce::int64 first, juce::int64 add, juce::int64 figure)
    {
        // Base 10, first 20, add 5 and figure 3 give 10 + 20 + 2 x 5 = 40; a figure of 0 or 1
        // gives 30.
        const auto sum = xsaturatedAdd (xsaturatedAdd (base, first), xsaturatedMultiply (juce::jmax ((juce::int64) 0, figure - 1), add));
        return (juce::uint64) juce::jmax ((juce::int64) 0, sum);
    }

    // Doubling per step of the sampling rate, saturated.
    juce::uint64 xrateScaled (juce::uint64 cost, int samplingRate)
    {
        // Rate 2 quadruples the cost, so 40 becomes 160; rates other than 1 and 2 leave it
        // unchanged, and values above half of C_costMax stop at C_costMax.
        const int shift = samplingRate == 1 ? 1 : samplingRate == 2 ? 2 : 0;
        for (int i = 0; i < shift; ++i)
            cost = cost > (juce::uint64) C_costMax / 2 ? (juce::uint64) C_costMax : cost * 2;
        return cost;
    }

    juce::uint64 xtableTimes (juce::int32 entry, juce::int64 figure)
    {
        // A negative product of table entry and figure is clamped to no cost.
        return (juce::uint64) juce::jmax ((juce::int64) 0, xsaturatedMultiply (entry, figure));
    }
}

void XDSPCompilableComponent::XcalculateModuleResource (juce::uint32 mipsLimit, const juce::uint32* memoryLimits,
                                                        int samplingRate)
{
    if (moduleDefinition == nullptr)
        moduleDefinition = XgetDSPModuleDefinition();
    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!");
        return;
    }

    // One row index serves both the resource block and the fixed tables.
    const int row = XgetFamily().XgetCostRow();
    const auto& block = moduleDefinition->resources[row];
    const auto id = (VelmarObjectID) moduleDefinition->definitionID;
    const bool roomCombiner = id == C_roomCombinerID;
    const bool fir = id == C_firFilterID || id == C_customFirFilterID;
    const juce::int64 bands = numFrequencyBands;
    const juce::int64 inputs = juce::jmax ((juce::int64) 0, (juce::int64) numInputGroups);
    // A channel-only block counts inputs; otherwise the figure is inputs x outputs x bands, with
    // outputs and bands at least 1: 2 inputs, 0 outputs and 4 bands give 8.
    const juce::int64 figure = block.channelOnly
                                   ? inputs
                                   : xsaturatedMultiply (xsaturatedMultiply (inputs, juce::jmax ((juce::int64) 1, (juce::int64) numOutputGroups)),
                                                         juce::jmax ((juce::int64) 1, bands));
    // A figure of 0 or 1 with at most one band takes the one-channel cost, base + first, whatever
    // the hard-code flags say.
    const bool singleChannel = figure <= 1 && bands <= 1;

    auto roomCombinerLine = [figure]
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!"
                                       + juce::String (figure));
    };
    auto firLine = [bands]
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!"
                                       + juce::String (bands));
    };
    // The tables hold 32 room combiner figures and 12 FIR band counts; outside them the cost is
    // logged and not assigned.
    const bool roomCombinerInTable = figure >= 1 && figure <= 32;
    const bool firInTable = bands >= 1 && bands <= 12;

    if (singleChannel)
        mipsCost = xlinearCost (block.mipsBase, block.mips1Channel, 0, 1);
    else if (! block.mipsHardcode)
        mipsCost = xlinearCost (block.mipsBase, block.mips1Channel, block.mipsAddChannel, figure);
    else if (roomCombiner)
    {
        // A figure of 3 reads entry 2 of the row.
        if (roomCombinerInTable)
            mipsCost = (juce::uint64) juce::jmax (0, C_roomCombinerMIPs[row][figure - 1]);
        else
            roomCombinerLine();
    }
    else if (fir)
    {
        // FIR tables are indexed by band count and scaled by the whole channel figure.
        if (firInTable)
            mipsCost = xtableTimes (C_firMIPs[row][bands - 1], figure);
        else
            firLine();
    }
    // Table MIPS values are rate-scaled as well, unlike table memory values.
    mipsCost = xrateScaled (mipsCost, samplingRate);
    // A cost of 160 against a limit of 1000 gives 16.0.
    if (mipsLimit != 0)
        mipsFigure = (double) mipsCost / (double) mipsLimit * 100.0;

    for (int k = 0; k < C_numMemoryKinds; ++k)
    {
        auto& cost = memoryCosts[k];
        bool fromFormula = true;
        if (singleChannel)
            cost = xlinearCost (block.memBase[k], block.mem1Channel[k], 0, 1);
        else if (k == 0 && roomCombiner && block.dmHardcode)
        {
            fromFormula = false;
            if (roomCombinerInTable)
                cost = (juce::uint64) juce::jmax (0, C_roomCombinerDM[row][figure - 1]);
            else
                roomCombinerLine();
        }
        else if ((k == 0 || k == 2) && fir && block.dmHardcode)
        {
            fromFormula = false;
            if (firInTable)
                cost = xtableTimes ((k == 0 ? C_firDM : C_firPM)[row][bands - 1], figure);
            else
                firLine();
        }
        else
            cost = xlinearCost (block.memBase[k], block.mem1Channel[k], block.memAddChannel[k], figure);

        // Only the last memory kind scales with the sampling rate.
        if (k == C_numMemoryKinds - 1 && fromFormula)
            cost = xrateScaled (cost, samplingRate);
        // Always even; the saturated maximum is odd and below 2^64 - 1, so this cannot wrap.
        if ((cost & 1) != 0)
            ++cost;
        // An odd cost is made even before the percentage is taken: 7 becomes 8.
        if (memoryLimits != nullptr && memoryLimits[k] != 0)
            memoryFigures[k] = (double) cost / (double) memoryLimits[k] * 100.0;
    }
}
