/*
 * Checks XcalculateModuleResource on DSP modules. It covers the MIPS and memory costs derived from
 * a module definition's resource rows, the percentages against device limits, and the results for
 * out-of-table sizes, negative sums and sizes too large for 64 bits. Each case writes its own
 * coefficients into the definition row for the module's DSP type with apply, then sets input,
 * output and band counts. It runs the calculation and reads the costs back with XgetMIPSCost and
 * XgetMemoryCost, and the original row is put back after each case.
 */
#include "modules/ModuleTestSupport.h"

namespace xmoduleresourcetest
{

using namespace moduletest;

namespace
{
    // The coefficients of one resource block: base, first channel, each further channel.
    struct Coefficients
    {
        // The three flags are copied into the definition row as they stand; the tabled and
        // single-channel FIR sets turn all three on.
        bool channelOnly, mipsHardcode, dmHardcode;
        int mips[3];
        // Seven memory kinds per stage; the tables below check kinds 0, 2 and 6.
        int memory[3][7];
    };

    // All coefficients are zero, so in rows that use this set the costs come from tables inside
    // the calculation.
    const Coefficients C_tabled { true, true, true, { 0, 0, 0 }, {} };
    const Coefficients C_firSingle { true, true, true, { 0, 4578, 0 }, { {}, { 147, 0, 134, 0, 0, 0, 0 }, {} } };
    // Base, first channel and each further channel cost 100, 50 and 30 MIPS; memory kind 0 costs
    // 2, 1 and 4, and kind 6 has a base of 5.
    const Coefficients C_linear { false, false, false, { 100, 50, 30 }, { { 2, 0, 0, 0, 0, 0, 5 }, { 1, 0, 0, 0, 0, 0, 0 }, { 4, 0, 0, 0, 0, 0, 0 } } };
    const Coefficients C_oddExternal { false, false, false, { 0, 0, 0 }, { { 0, 0, 0, 0, 0, 0, 5 }, {}, {} } };
    const Coefficients C_negative { false, false, false, { -100, 10, 0 }, { { -8, 0, 0, 0, 0, 0, 0 }, {}, {} } };
    // Further-channel coefficients sit at the int32 maximum for the saturation test.
    const Coefficients C_huge { false, false, false, { 0, 0, 0x7FFFFFFF }, { {}, {}, { 0x7FFFFFFF, 0, 0, 0, 0, 0, 0x7FFFFFFF } } };

    // Overwrites one resource row of the definition in place; the table test restores it after
    // each case.
    void apply (XDSPModuleDefinition& d, int row, const Coefficients& c)
    {
        auto& r = d.resources[row];
        r.channelOnly = c.channelOnly;
        r.mipsHardcode = c.mipsHardcode;
        r.dmHardcode = c.dmHardcode;
        r.mipsBase = c.mips[0];
        r.mips1Channel = c.mips[1];
        r.mipsAddChannel = c.mips[2];
        for (int k = 0; k < 7; ++k)
        {
            r.memBase[k] = c.memory[0][k];
            r.mem1Channel[k] = c.memory[1][k];
            r.memAddChannel[k] = c.memory[2][k];
        }
    }

    // The largest int64 value held as unsigned, the ceiling a cost saturates to.
    constexpr juce::uint64 C_max = 0x7FFFFFFFFFFFFFFFull;
}

class XModuleResourceTest : public ModuleTest {};

TEST_F (XModuleResourceTest, TableOfRulesAndEdges)
{
    struct Case
    {
        const char* what;
        VelmarObjectID id;
        VelmarDSPType type;
        const Coefficients* coefficients;
        juce::int32 inputs, outputs, bands;
        int rate;
        // An estimate made first with these inputs and bands (-1: none); where no table
        // gives a cost, the cost stays what it was.
        juce::int32 seedInputs, seedBands;
        juce::uint64 mips, dataA, programA, external;
        int roomLines, firLines;
    };
    // Rates 0, 1 and 2 stand for 48, 96 and 192 kHz, as the row names say: the FIR MIPS doubles
    // from 133000 to 266000 at rate 1, and the room combiner's 17663 becomes 70652, four times as
    // much, at rate 2, while memory stays the same.
    const Case cases[] = {
        { "FIR 4 channels 7 bands", 65, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 4, 0, 7, 0, -1, -1, 133000, 4172, 4120, 0, 0, 0 },
        { "FIR at 96 kHz", 65, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 4, 0, 7, 1, -1, -1, 266000, 4172, 4120, 0, 0, 0 },
        { "FIR single channel", 66, VELMAR_DSP_TYPE_ORVANE, &C_firSingle, 1, 0, 1, 0, -1, -1, 4578, 148, 134, 0, 0, 0 },
        { "FIR of the older row", 65, VELMAR_DSP_TYPE_KALIMBRE, &C_tabled, 3, 0, 10, 0, -1, -1, 0, 0, 0, 0, 0, 0 },
        { "room combiner 8 channels", 125, VELMAR_DSP_TYPE_KALIMBRE, &C_tabled, 8, 0, 4, 0, -1, -1, 17663, 1178, 0, 0, 0, 0 },
        { "room combiner at 192 kHz", 125, VELMAR_DSP_TYPE_KALIMBRE, &C_tabled, 8, 0, 4, 2, -1, -1, 70652, 1178, 0, 0, 0, 0 },
        { "room combiner 32 channels newer", 125, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 32, 0, 2, 0, -1, -1, 170400, 8378, 0, 0, 0, 0 },
        { "room combiner 40 channels", 125, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 40, 0, 2, 0, 8, 2, 24182, 1178, 0, 0, 2, 0 },
        { "FIR 13 bands", 65, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 2, 0, 13, 0, 2, 7, 66500, 2086, 2060, 0, 0, 3 },
        { "formula, channel figure 2", 1, VELMAR_DSP_TYPE_ORVANE, &C_linear, 2, 0, 0, 0, -1, -1, 180, 8, 0, 6, 0, 0 },
        { "formula, channel figure 24", 1, VELMAR_DSP_TYPE_ORVANE, &C_linear, 3, 2, 4, 0, -1, -1, 840, 96, 0, 6, 0, 0 },
        { "odd external at 48 kHz", 1, VELMAR_DSP_TYPE_ORVANE, &C_oddExternal, 2, 0, 0, 0, -1, -1, 0, 0, 0, 6, 0, 0 },
        { "odd external at 96 kHz", 1, VELMAR_DSP_TYPE_ORVANE, &C_oddExternal, 2, 0, 0, 1, -1, -1, 0, 0, 0, 10, 0, 0 },
        // Mended edges: no channel or no band on a table path is out of table, not entry -1.
        { "room combiner without channels", 125, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 0, 0, 2, 0, 8, 2, 24182, 1178, 0, 0, 2, 0 },
        { "FIR without bands", 65, VELMAR_DSP_TYPE_ORVANE, &C_tabled, 2, 0, 0, 0, 2, 7, 66500, 2086, 2060, 0, 0, 3 },
        // Channel figure 0 with bands: the further-channel factor is 0, not 2^32 - 1.
        { "formula without channels", 1, VELMAR_DSP_TYPE_ORVANE, &C_linear, 0, 0, 3, 0, -1, -1, 150, 4, 0, 6, 0, 0 },
        { "negative sums cost nothing", 1, VELMAR_DSP_TYPE_ORVANE, &C_negative, 2, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0 },
    };

    const juce::uint32 noLimits[7] = {};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case builds a fresh module with the same number 1.
        schematic.children.clear();
        auto* module = make (c.id, 1, c.type);
        ASSERT_NE (module, nullptr);
        // KALIMBRE reads resource row 0, and every other type reads row 1.
        const int row = c.type == VELMAR_DSP_TYPE_KALIMBRE ? 0 : 1;
        auto& definition = *module->XgetDSPModuleDefinition();
        // Saved and put back at the end so later cases and tests see the definition's own
        // coefficients.
        const auto saved = definition.resources[row];
        apply (definition, row, *c.coefficients);
        // The seed run uses rate 0 and zero limits; an out-of-table case then keeps its costs, so
        // 40 channels give the 8-channel, 2-band figures 24182 and 1178, and 13 bands give the
        // 2-channel, 7-band figures.
        if (c.seedInputs >= 0)
        {
            module->numInputGroups = c.seedInputs;
            module->XsetBandCount (c.seedBands);
            module->XcalculateModuleResource (0, noLimits, 0);
        }
        module->numInputGroups = c.inputs;
        module->numOutputGroups = c.outputs;
        module->XsetBandCount (c.bands);

        // The log is counted just before the second calculation, so lines from the seed run are
        // left out.
        const int roomBefore = countLog ("Room combiner exceed number of channels :!");
        const int firBefore = countLog ("FIR exceed number of Frequency Band :!");
        // Formula rows cost base + first + further × (figure − 1): figure 24 gives 100 + 50 + 30 ×
        // 23 = 840 MIPS and 2 + 1 + 4 × 23 = 95 memory, rounded up to 96; negative sums such as
        // −100 + 10 are clamped to 0.
        module->XcalculateModuleResource (0, noLimits, c.rate);

        EXPECT_EQ (module->XgetMIPSCost(), c.mips);
        EXPECT_EQ (module->XgetMemoryCost (0), c.dataA);
        EXPECT_EQ (module->XgetMemoryCost (2), c.programA);
        EXPECT_EQ (module->XgetMemoryCost (6), c.external);
        // Every memory cost must come out even.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ (module->XgetMemoryCost (k) % 2, 0u) << k;
        EXPECT_EQ (countLog ("Room combiner exceed number of channels :!") - roomBefore, c.roomLines);
        EXPECT_EQ (countLog ("FIR exceed number of Frequency Band :!") - firBefore, c.firLines);
        if (c.roomLines > 0)
        {
            // The log line ends with the channel count that went beyond the table.
            EXPECT_TRUE (logLines().contains ("XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!"
                                              + juce::String (c.inputs)));
        }
        if (c.firLines > 0)
        {
            EXPECT_TRUE (logLines().contains ("XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!"
                                              + juce::String (c.bands)));
        }
        definition.resources[row] = saved;
    }
}

TEST_F (XModuleResourceTest, PercentagesAndTheirLimits)
{
    auto* module = make (C_gain, 1);
    // Base costs of 50000 MIPS and 1000 of memory kind 0 against limits of 200000 and 4000 give 25
    // percent each.
    apply (*module->XgetDSPModuleDefinition(), 1, Coefficients { true, false, false, { 50000, 0, 0 }, { { 1000, 0, 0, 0, 0, 0, 0 }, {}, {} } });
    const juce::uint32 limits[7] = { 4000, 0, 0, 0, 0, 0, 0 };
    module->XcalculateModuleResource (200000, limits, 0);
    EXPECT_EQ (module->XgetMIPSCost(), 50000u);
    EXPECT_EQ (module->mipsFigure, 25.0);
    EXPECT_EQ (module->memoryFigures[0], 25.0);

    // A limit of 0 leaves the percentage as it was.
    module->mipsFigure = 7.0;
    module->memoryFigures[1] = 3.0;
    // A MIPS limit of 0, and a limit of 0 for memory kind 1, leave both figures set above
    // untouched.
    module->XcalculateModuleResource (0, limits, 0);
    EXPECT_EQ (module->mipsFigure, 7.0);
    EXPECT_EQ (module->memoryFigures[1], 3.0);

    // Without a definition nothing is computed.
    std::unique_ptr<XDSPCompilableComponent> bare (new XDSPCompilableComponent());
    bare->XcalculateModuleResource (1, limits, 0);
    EXPECT_TRUE (logLines().contains ("XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!"));
    EXPECT_EQ (bare->XgetMIPSCost(), 0u);
}

TEST_F (XModuleResourceTest, SizesBeyondAnyDeviceSaturateInsteadOfWrapping)
{
    auto* module = make (C_gain, 1);
    // With channel counts at the int32 maximum, the further-channel terms exceed 64 bits; MIPS
    // stops at C_max and memory at C_max + 1.
    apply (*module->XgetDSPModuleDefinition(), 1, C_huge);
    module->numInputGroups = 0x7FFFFFFF;
    module->numOutputGroups = 0x7FFFFFFF;
    module->XsetBandCount (255);
    const juce::uint32 limits[7] = { 1, 1, 1, 1, 1, 1, 1 };
    module->XcalculateModuleResource (1, limits, 2);
    EXPECT_EQ (module->XgetMIPSCost(), C_max);
    EXPECT_EQ (module->XgetMemoryCost (0), C_max + 1);   // rounded to even without wrapping
    EXPECT_EQ (module->XgetMemoryCost (6), C_max + 1);
    // Against a limit of 1, the percentage becomes correspondingly huge.
    EXPECT_GT (module->mipsFigure, 1.0e18);
}

} // namespace xmoduleresourcetest
