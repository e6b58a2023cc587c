#include "compiler/CompilerTestSupport.h"
#include <cmath>

namespace xschematicresourcetest
{

using namespace compilertest;

namespace
{
    constexpr auto K = VELMAR_DSP_TYPE_KALIMBRE;
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;

    struct ResourceRow
    {
        const char* name;
        VelmarDSPType family;
        juce::uint32 cores;
        std::vector<VelmarObjectID> kinds;
        juce::int32 audioBuffers, logicBuffers;
        juce::uint64 totalMips;
        juce::uint64 dataMemoryA, dataMemoryB;
        double mipsUse, dataMemoryAUse;
    };
}

class XSchematicResourceTest : public CompilerTest {};

// MIPS capacity 1000 per core, every memory capacity 100000.
TEST_F (XSchematicResourceTest, FiguresOfTheEdgeCases)
{
    const ResourceRow rows[] = {
        // 1000 x 0.12999999523162842, truncated.
        { "empty, older family", K, 1, {}, 0, 0, 129, 0, 0, 12.9, 0.0 },
        { "empty, newer family", O, 1, {}, 0, 0, 150, 0, 0, 15.0, 0.0 },
        // One MIPS cost for the group; the group's memory base replaces data memory A once.
        { "single MIPS group twice", K, 1, { C_sharedMips, C_sharedMips }, 0, 0, 129 + 200, 40, 16, 32.9, 0.04 },
        { "single MIPS without a group", K, 1, { C_ownMips, C_ownMips }, 0, 0, 129 + 600, 20, 0, 72.9, 0.02 },
        // Every instance of a kind limited to one per core starts a new core.
        { "per-core limit 1", K, 1, { C_limitedOne, C_limitedOne }, 0, 0, 129 + 800, 20, 0, 92.9, 0.02 },
        // Averages over two cores; 2000 x 0.13 gives 259.
        { "two cores", K, 2, { C_ownMips, C_ownMips }, 0, 0, 259 + 600, 20, 0, 42.95, 0.01 },
        // 64 x 100 + 5 of data memory A go to IO buffers.
        { "IO buffers", K, 1, { C_ownMips, C_ownMips }, 100, 5, 129 + 600, 20, 0, 72.9, 2000.0 / 93595.0 },
        // Buffers beyond data memory A: their share and the design's, above 100 and finite.
        { "IO buffers filling data memory A", O, 1, { C_ownMips }, 2000, 0, 150 + 300, 10, 0, 45.0, (128000.0 + 10.0) / 1000.0 },
        // A type of no family: no reserve, and a group's costs are counted per instance.
        { "unknown DSP type", (VelmarDSPType) 2, 1, { C_sharedMips, C_sharedMips }, 0, 0, 400, 20, 16, 40.0, 0.02 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XSchematicFixture fixture (row.family, row.cores, 1000);
        juce::uint16 id = 11;
        for (auto kind : row.kinds)
            fixture.Xadd (kind, id++);
        auto& design = *fixture.schematic;
        // The device facts computed them once already.
        design.XgetResources().XmarkStale();
        XSchematicContainer::XResourceTotals totals;
        ASSERT_TRUE (design.xreGenerateSchematicResource (true, row.audioBuffers, row.logicBuffers, totals));
        EXPECT_EQ (totals.mips, row.totalMips);
        EXPECT_EQ (totals.memory[0], row.dataMemoryA);
        EXPECT_EQ (totals.memory[1], row.dataMemoryB);
        for (int c = 0; c < (int) row.cores; ++c)
        {
            EXPECT_NEAR (design.XgetResources().XgetMIPSUse (c), row.mipsUse, 1e-9) << c;
            EXPECT_NEAR (design.XgetResources().XgetMemoryUse (c, 0), row.dataMemoryAUse, 1e-9) << c;
            EXPECT_TRUE (std::isfinite (design.XgetResources().XgetMemoryUse (c, 0)));
            EXPECT_NEAR (design.XgetResources().XgetMemoryUse (c, 1), (double) row.dataMemoryB * 100.0 / row.cores / 100000.0, 1e-9);
        }
        // Every module was counted on core 0.
        for (auto* child : design.children)
            EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (child)->coreNumber, 0u);
        EXPECT_FALSE (design.XgetResources().XisStale());
    }
}

TEST_F (XSchematicResourceTest, AComputationRunsOnlyWhenTheFiguresAreStale)
{
    XSchematicFixture fixture (O, 1, 1000);
    auto* module = fixture.Xadd (C_ownMips, 11);
    auto& design = *fixture.schematic;
    XSchematicContainer::XResourceTotals totals;
    EXPECT_TRUE (design.xreGenerateSchematicResource (false, 0, 0, totals));
    XSchematicContainer::XResourceTotals untouched;
    untouched.mips = 7;
    EXPECT_FALSE (design.xreGenerateSchematicResource (false, 0, 0, untouched));
    EXPECT_EQ (untouched.mips, 7u);

    // A module's request, an add and a remove make them stale again.
    design.XmoduleResourceUpdateRequestHandler (module);
    EXPECT_TRUE (design.XgetResources().XisStale());
    EXPECT_TRUE (design.xreGenerateSchematicResource (false, 0, 0, totals));
    auto* second = fixture.Xadd (C_ownMips, 12);
    EXPECT_TRUE (design.XgetResources().XisStale());
    EXPECT_TRUE (design.xreGenerateSchematicResource (false, 0, 0, totals));
    EXPECT_EQ (totals.mips, 150u + 600u);
    design.XremoveChild (second);
    EXPECT_TRUE (design.XgetResources().XisStale());

    // The value and band notices change nothing.
    EXPECT_TRUE (design.xreGenerateSchematicResource (false, 0, 0, totals));
    design.XcurrentValueUpdatedHandler (0, true);
    design.XnumOfFrequencyBandUpdatedHandler (4);
    EXPECT_FALSE (design.XgetResources().XisStale());
}

TEST_F (XSchematicResourceTest, ANewDSPTypeCoreCountOrRateMakesTheFiguresStale)
{
    XSchematicFixture fixture (O, 1, 1000);
    auto* module = fixture.Xadd (C_ownMips, 11);
    auto& design = *fixture.schematic;
    XSchematicContainer::XResourceTotals totals;
    design.xreGenerateSchematicResource (false, 0, 0, totals);
    ASSERT_FALSE (design.XgetResources().XisStale());

    // The facts the schematic has already keep the figures.
    design.XsetDSPType (O);
    design.XsetNumDSPCores (1);
    design.XsetSamplingRate (design.XgetSamplingRate());
    EXPECT_FALSE (design.XgetResources().XisStale());

    // Two cores: 2000 x 0.15 of reserve, the use averaged over both.
    design.XsetNumDSPCores (2);
    ASSERT_TRUE (design.xreGenerateSchematicResource (false, 0, 0, totals));
    EXPECT_EQ (totals.mips, 300u + 300u);
    EXPECT_NEAR (design.XgetResources().XgetMIPSUse (1), 30.0, 1e-9);

    // The older family's reserve, 2000 x 0.13 truncated; the module takes the type.
    design.XsetDSPType (K);
    ASSERT_TRUE (design.xreGenerateSchematicResource (false, 0, 0, totals));
    EXPECT_EQ (totals.mips, 259u + 300u);
    EXPECT_EQ (module->XgetDSPType(), K);

    design.XsetSamplingRate (1);
    EXPECT_TRUE (design.XgetResources().XisStale());
}

TEST_F (XSchematicResourceTest, IOBuffersFillingDataMemoryAAreRefusedByTheCompile)
{
    XSchematicFixture fixture (O, 1, 100000);
    // Three audio and three logic buffers take 195 units: more than the capacity.
    fixture.XsetMemoryCapacity (0, 150);
    fixture.Xadd (C_ownMips, 11);
    const auto compiled = fixture.Xcompile();
    EXPECT_FALSE (compiled.ok);
    EXPECT_TEXT (compiled.message, "Design exceed device limit. Please reduce design and try again.");
    EXPECT_NEAR (fixture.schematic->XgetResources().XgetMemoryUse (0, 0), (195.0 + 10.0) * 100.0 / 150.0, 1e-9);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown.front().message.contains ("Data Mem A 136.667% : Data Mem B 0%"))
        << prompt.shown.front().message;
}

TEST_F (XSchematicResourceTest, TwoCoresWithoutMIPSCapacityAddNoInterCoreCost)
{
    XSchematicFixture fixture (O, 2, 0);
    // With no capacity the average is 0: the first module after the source opens core 1, and
    // the source's buffer crosses.
    XConnectivityComponent* previous = fixture.Xadd (C_source, 11);
    for (juce::uint16 id = 12; id <= 13; ++id)
    {
        auto* module = fixture.Xadd (C_limited, id);
        XSchematicFixture::Xlink (previous, 0, module, 0);
        previous = module;
    }
    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    ASSERT_TRUE (fixture.Xvalidate (status, message)) << message;
    EXPECT_EQ (fixture.schematic->XgetResources().XgetMIPSUse (0), 0.0);
    EXPECT_EQ (fixture.schematic->XgetResources().XgetMIPSUse (1), 0.0);
    EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (fixture.schematic->XgetChildComponent (12))->coreNumber, 1u);
}

} // namespace xschematicresourcetest
