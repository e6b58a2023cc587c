/*
 * Checks successful compiles and validations of fixture schematics. For each module it checks the
 * execution order, hop level, core and dynamic module number, then the fixed modules' numbers and
 * each core's netlist block as read back by an independent decoder. Every table row builds a
 * design in a fixture and lists its modules in execution order. The test compiles the design and
 * compares each module. It then writes the netlist core area to a file and checks each core's
 * header, used size and records against the modules placed on that core. Further tests cover the
 * reserve and buffer counts of an empty design, validating twice, the scripted MIPS and memory
 * questions, presets named by a parent project, third-party configurations and the per-core debug
 * dump.
 */
#include "compiler/CompilerTestSupport.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XUniqueName.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectPresetContainer.h"

namespace xschematiccompiletest
{

using namespace compilertest;

namespace
{
    // One module of a fixture as the compile must leave it.
    struct Placed
    {
        // Component ID used to find the module among the children.
        juce::uint16 id;
        // The hopLevel the compile must assign.
        int level;
        // Core the module must be placed on; it also selects the group whose netlist records are
        // compared.
        int core;
        // Dynamic module number. In these rows the count runs from 0 on core 0 and from 0x1000 on
        // core 1.
        int number;
    };

    struct FixtureRow
    {
        const char* name;
        VelmarDSPType family;
        juce::uint32 cores;
        std::function<void (XSchematicFixture&)> build;
        // In execution order.
        std::function<std::vector<Placed>()> expected;
        // Inter-core audio buffers field of every core header.
        int interCoreField;
    };

    constexpr auto K = VELMAR_DSP_TYPE_KALIMBRE;
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;

    // The smallest design: a source with ID 11 feeding one processing module with ID 12.
    void chain (XSchematicFixture& f)
    {
        auto* source = f.Xadd (C_source, 11);
        auto* process = f.Xadd (C_process, 12, 1, 1);
        XSchematicFixture::Xlink (source, 0, process, 0);
    }

    // Children in the order output, second, source, first: the source feeds both processing
    // modules, the first feeds the output module.
    void fanOut (XSchematicFixture& f)
    {
        // The output module is added first, so the compile must reorder the children rather than
        // follow the order they were added in.
        auto* output = f.Xadd (C_output, 11, 1);
        auto* second = f.Xadd (C_process, 12, 1, 1);
        auto* source = f.Xadd (C_source, 13);
        auto* first = f.Xadd (C_process, 14, 1, 1);
        XSchematicFixture::Xlink (source, 0, first, 0);
        XSchematicFixture::Xlink (source, 0, second, 0);
        XSchematicFixture::Xlink (first, 0, output, 0);
    }

    // A source and four modules of a kind limited to two per core, chained.
    void limitedChain (XSchematicFixture& f)
    {
        // The IDs run from 11 for the source to 15 for the last limited module.
        XConnectivityComponent* previous = f.Xadd (C_source, 11);
        for (juce::uint16 id = 12; id <= 15; ++id)
        {
            auto* module = f.Xadd (C_limited, id);
            XSchematicFixture::Xlink (previous, 0, module, 0);
            previous = module;
        }
    }

    // 500 modules in chains of ten behind sources (the newer family's 8 KB block holds them).
    std::vector<Placed> chainsOfTen()
    {
        // Execution goes by level first: all 50 chain heads, then all second modules, and so on.
        // Within a level, chains come in ID order, and module numbers follow that order from 0.
        std::vector<Placed> placed;
        for (int level = 1; level <= 10; ++level)
            for (int chainStart = 0; chainStart < 500; chainStart += 10)
                placed.push_back ({ (juce::uint16) (11 + chainStart + level - 1), level, 0, 0 });
        for (size_t i = 0; i < placed.size(); ++i)
            placed[i].number = (int) i;
        return placed;
    }

    // 10 chained and 490 modules without points (the older family's 4 KB block holds them).
    std::vector<Placed> chainAndSingles()
    {
        // Module 11 heads the chain, IDs 21 to 510 have no points and also sit at level 1, and the
        // chain's other nine modules then take levels 2 to 10.
        std::vector<Placed> placed { { 11, 1, 0, 0 } };
        for (int i = 10; i < 500; ++i)
            placed.push_back ({ (juce::uint16) (11 + i), 1, 0, 0 });
        for (int level = 2; level <= 10; ++level)
            placed.push_back ({ (juce::uint16) (11 + level - 1), level, 0, 0 });
        for (size_t i = 0; i < placed.size(); ++i)
            placed[i].number = (int) i;
        return placed;
    }

    std::vector<FixtureRow> fixtureRows()
    {
        std::vector<FixtureRow> rows;
        for (auto family : { K, O })
        {
            // An inter-core value of -1 means every header must repeat the compiler's audio buffer
            // count.
            rows.push_back ({ "empty", family, 1, [] (XSchematicFixture&) {}, [] { return std::vector<Placed>(); }, -1 });
            rows.push_back ({ "chain", family, 1, chain, [] { return std::vector<Placed> { { 11, 1, 0, 0 }, { 12, 2, 0, 1 } }; }, -1 });
            // Children added as output, second, source, first still execute as source, second,
            // first, output, because modules of equal level keep their child order.
            rows.push_back ({ "fan-out", family, 1, fanOut, []
                              {
                                  // The output module comes last: its level is the module count.
                                  return std::vector<Placed> { { 13, 1, 0, 0 }, { 12, 2, 0, 1 }, { 14, 2, 0, 2 }, { 11, 4, 0, 3 } };
                              }, -1 });
        }
        // The older family's 500 modules come out in the order chainAndSingles lists.
        rows.push_back ({ "500 modules", K, 1, [] (XSchematicFixture& f) { f.XbuildChains (10, 500); }, chainAndSingles, -1 });
        rows.push_back ({ "500 modules", O, 1, [] (XSchematicFixture& f) { f.XbuildChains (500, 500); }, chainsOfTen, -1 });

        // Two cores: the third limited module opens core 1; one buffer crosses (3 = 2 + 1).
        rows.push_back ({ "two cores, limited kind", O, 2, limitedChain, []
                          {
                              // Core 1's numbers start at 0x1000, so modules 14 and 15 take 0x1000
                              // and 0x1001.
                              return std::vector<Placed> { { 11, 1, 0, 0 }, { 12, 2, 0, 1 }, { 13, 3, 0, 2 },
                                                           { 14, 4, 1, 0x1000 }, { 15, 5, 1, 0x1001 } };
                          }, 3 });
        // Two cores: the output module never stays on core 0 while it is current; its input
        // buffer crosses.
        rows.push_back ({ "two cores, fan-out", O, 2, fanOut, []
                          {
                              return std::vector<Placed> { { 13, 1, 0, 0 }, { 12, 2, 0, 1 }, { 14, 2, 0, 2 }, { 11, 4, 1, 0x1000 } };
                          }, 3 });
        // Two cores: core 0 has taken its share (reserve 15000 + 100 + 500 + 500 over the
        // average 15800) when the third heavy module comes, which opens core 1.
        rows.push_back ({ "two cores, share", O, 2, [] (XSchematicFixture& f)
                          {
                              // A source followed by three heavy modules, chained in ID order.
                              XConnectivityComponent* previous = f.Xadd (C_source, 11);
                              for (juce::uint16 id = 12; id <= 14; ++id)
                              {
                                  auto* module = f.Xadd (C_heavy, id);
                                  XSchematicFixture::Xlink (previous, 0, module, 0);
                                  previous = module;
                              }
                          }, []
                          {
                              return std::vector<Placed> { { 11, 1, 0, 0 }, { 12, 2, 0, 1 }, { 13, 3, 0, 2 }, { 14, 4, 1, 0x1000 } };
                          }, 3 });
        return rows;
    }

    // Counts pins the way the core header does: inputs plus outputs plus one, where a side with no
    // points takes the other side's count. For example, a source with no inputs and one output
    // counts 1 + 1 + 1 = 3, and a 64 by 64 module counts 129.
    int pinsOf (const XDSPCompilableComponent& module)
    {
        const int i = module.numInputs, o = module.numOutputs;
        return (i != 0 ? i : o) + (o != 0 ? o : i) + 1;
    }
}

class XSchematicCompileTest : public CompilerTest {};

TEST_F (XSchematicCompileTest, FixturesOfIncreasingSizeGiveTheirOrderCoresNumbersAndImages)
{
    for (const auto& row : fixtureRows())
    {
        SCOPED_TRACE (juce::String (row.name) + (row.family == K ? " (older family)" : " (newer family)"));
        XSchematicFixture fixture (row.family, row.cores);
        // The expected list covers every child, so the fixed modules added here are not counted
        // among the children.
        fixture.XaddFixedModules();
        row.build (fixture);
        auto compiled = fixture.Xcompile();
        ASSERT_TRUE (compiled.ok) << compiled.message;
        // Success leaves status 0 and an empty message.
        EXPECT_EQ (compiled.status, 0);
        EXPECT_TEXT (compiled.message, "");
        EXPECT_TRUE (sequencePointersAreNull());
        EXPECT_TRUE (prompt.shown.empty());

        auto& design = *fixture.schematic;
        const auto expected = row.expected();
        // Modules grouped by core in execution order, so they line up with each core's records.
        std::vector<std::vector<XDSPCompilableComponent*>> perCore (row.cores);
        for (const auto& place : expected)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (design.XgetChildComponent (place.id));
            ASSERT_NE (module, nullptr) << place.id;
            EXPECT_EQ (module->hopLevel, place.level) << place.id;
            EXPECT_EQ ((int) module->coreNumber, place.core) << place.id;
            EXPECT_EQ ((int) module->XgetDynamicModuleNumber(), place.number) << place.id;
            perCore[(size_t) place.core].push_back (module);
        }
        // Every child must be accounted for by the expected list.
        ASSERT_EQ ((int) expected.size(), design.children.size());

        // The fixed modules' numbers.
        const bool older = row.family == K;
        EXPECT_EQ (design.XgetHardwareModule()->XgetDynamicModuleNumber(), older ? 0x201 : 0x401);
        EXPECT_EQ (design.XgetSystemModule()->XgetDynamicModuleNumber(), older ? 0x1FF : 0x3FF);
        EXPECT_EQ (design.XgetCPUModule()->XgetDynamicModuleNumber(), older ? 0x202 : 0x402);
        if (! older)
        {
            // Only the newer family numbers a system module for a second core.
            EXPECT_EQ (design.XgetSystemCore2Module()->XgetDynamicModuleNumber(), 0x13FF);
        }

        // The core blocks read back by the independent reader.
        auto& netlist = *compiled.netlist;
        // Only the core area is written; the decoder reads it as blocks of 4096 bytes for the
        // older family or 8192 bytes for the newer, one block per core.
        const auto image = file ("netlist.bin");
        image.replaceWithData (netlist.XgetBuffer(), netlist.XgetCoreAreaSize());
        const auto blocks = decode ({ "core-blocks", image.getFullPathName(), older ? "4096" : "8192", juce::String (row.cores) });
        // The decoder's MD5 of the area must equal the netlist's own hash, which is 32 characters
        // long.
        EXPECT_TEXT (blocks["md5"].toString(), netlist.XgetNetlistHash());
        EXPECT_EQ (netlist.XgetNetlistHash().length(), 32);
        for (juce::uint32 c = 0; c < row.cores; ++c)
        {
            SCOPED_TRACE ("core " + juce::String (c));
            const auto core = blocks["cores"][(int) c];
            const auto header = core["header"];
            const auto& modules = perCore[c];
            int pins = 0;
            for (auto* module : modules)
                pins += pinsOf (*module);
            EXPECT_EQ ((int) header["modules"], (int) modules.size());
            EXPECT_EQ ((int) header["audio_buffers"], design.XgetCompiler().XgetAudioIOBuffers());
            EXPECT_EQ ((int) header["logic_buffers"], design.XgetCompiler().XgetLogicIOBuffers());
            EXPECT_EQ ((int) header["pins"], pins);
            // The two-core rows give the field their own figure; the other rows expect the audio
            // buffer count.
            EXPECT_EQ ((int) header["inter_core"], row.interCoreField >= 0 ? row.interCoreField : design.XgetCompiler().XgetAudioIOBuffers());
            // None of these fixtures uses EQ, bands, IIR or FIR, so the four counts add up to
            // zero.
            EXPECT_EQ ((int) header["eq"] + (int) header["bands"] + (int) header["iir"] + (int) header["fir"], 0);
            EXPECT_EQ ((int) header["sampling_rate"], 0);
            // The bytes used per core equal the netlist's write position, the records run exactly
            // to that point, and the trailing word is zero.
            EXPECT_EQ ((int) core["used"], (int) netlist.XgetNetlistPos (c));
            EXPECT_EQ ((int) core["trailer_zero"], 0);
            EXPECT_EQ ((int) core["records_end"], (int) core["used"]);

            const auto* records = core["records"].getArray();
            ASSERT_NE (records, nullptr);
            // There is one record per module on the core, in execution order.
            ASSERT_EQ (records->size(), (int) modules.size());
            for (int i = 0; i < records->size(); ++i)
            {
                const auto& record = records->getReference (i);
                auto* module = modules[(size_t) i];
                EXPECT_EQ ((int) record["definition"], (int) module->objectID) << i;
                EXPECT_EQ ((int) record["inputs"], module->numInputs) << i;
                EXPECT_EQ ((int) record["outputs"], module->numOutputs) << i;
            }
        }
    }
}

TEST_F (XSchematicCompileTest, AnEmptySchematicShowsTheReserveAndItsFirstGeneralBuffers)
{
    for (auto family : { K, O })
    {
        SCOPED_TRACE ((int) family);
        // A 1000 MIPS core makes the reserve read as a percentage after dividing by 10: 129 gives
        // 12.9 and 150 gives 15.0.
        XSchematicFixture fixture (family, 1, 1000);
        // With audio 4, network 2 and reserved 3, the older family counts 2 x 4 + 2 x 2 + 3 + 3 =
        // 18 audio buffers, while the newer family counts 3.
        fixture.device.audio = 4;
        fixture.device.network = 2;
        fixture.device.reserved = 3;
        fixture.XaddFixedModules();
        const auto compiled = fixture.Xcompile();
        ASSERT_TRUE (compiled.ok) << compiled.message;
        // Reserve 129 (older) or 150 (newer) of 1000.
        EXPECT_DOUBLE_EQ (fixture.schematic->XgetResources().XgetMIPSUse (0), family == K ? 12.9 : 15.0);
        // No module takes a general buffer: 2A + 2N + R + 3, or 0x1002 - 0xFFF.
        EXPECT_EQ (fixture.schematic->XgetCompiler().XgetAudioIOBuffers(), family == K ? 2 * 4 + 2 * 2 + 3 + 3 : 3);
        // A finished compile leaves the resource figures current.
        EXPECT_FALSE (fixture.schematic->XgetResources().XisStale());
    }
}

TEST_F (XSchematicCompileTest, ValidatingTwiceGivesTheSameNumbersAndNeverAsks)
{
    // Two cores of 1000 MIPS each, so the 20 heavy modules added below are far over every
    // threshold.
    XSchematicFixture fixture (O, 2, 1000);
    fixture.XaddFixedModules();
    fanOut (fixture);
    // Far above every threshold: the validation neither asks nor refuses.
    for (juce::uint16 id = 20; id < 40; ++id)
        fixture.Xadd (C_heavy, id);
    juce::Array<int> first;
    for (int pass = 0; pass < 2; ++pass)
    {
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        // Validation succeeds however far the design is over the thresholds; only the compile
        // checks them.
        ASSERT_TRUE (fixture.Xvalidate (status, message)) << message;
        EXPECT_EQ (status, 0);
        EXPECT_TEXT (message, "");
        EXPECT_TRUE (sequencePointersAreNull());
        juce::Array<int> numbers;
        for (auto* child : fixture.schematic->children)
            if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
                numbers.add ((int) module->coreNumber << 16 | module->XgetDynamicModuleNumber());
        if (pass == 0)
            first = numbers;
        else
            EXPECT_LIST (numbers, first);
    }
    // Core 0's figure is over 300 %, which the compile below refuses.
    EXPECT_GT (fixture.schematic->XgetResources().XgetMIPSUse (0), 300.0);
    EXPECT_TRUE (prompt.shown.empty());

    // The compile of the same design refuses it.
    EXPECT_FALSE (fixture.Xcompile().ok);
}

// The MIPS and memory questions, answered by the script.
TEST_F (XSchematicCompileTest, ScriptedAnswersToTheResourceQuestions)
{
    const juce::String refused ("Design exceed device limit. Please reduce design and try again.");
    const juce::String mipsLead ("\nCalculated design required MIPs is over the device maximum MIPs\n\nDesign MIPs is ");
    const juce::String proceed ("\n\nYou can still try out the design in the device. But design may result in unexpected audio "
                                "performance.\n\n\n!!! WARNING !!! May result in unexpected audio performance\n\n\nDo you still "
                                "want to proceed?");
    const juce::String cannot ("Cannot load design into device!");

    struct Row
    {
        const char* name;
        VelmarDSPType family;
        bool superUser;
        int heavyModules;   // 500 MIPS each on a 10000 MIPS core
        bool answer;
        bool compiles;
        juce::String box;   // "" for no box
    };
    // Newer family: reserve 1500; older: 1299 (0.13 in single precision, truncated).
    const Row rows[] = {
        { "100 % exactly, no question", O, false, 17, true, true, "" },
        { "over 100, Yes", O, false, 18, true, true,
          "2|Please Select|" + mipsLead + "105%\n\n" + proceed + "|Yes|No" },
        { "over 100, No", O, false, 18, false, false,
          "2|Please Select|" + mipsLead + "105%\n\n" + proceed + "|Yes|No" },
        { "over the threshold", O, false, 22, true, false,
          "1|Warning Detected!|" + mipsLead + "125%\n\n" + cannot + "|Ok|Cancel" },
        { "older family over its threshold", K, false, 22, true, false,
          "1|Warning Detected!|" + mipsLead + "122.99%\n\n" + cannot + "|Ok|Cancel" },
        { "super user: 250 % asks and Yes compiles", O, true, 47, true, true,
          "2|Please Select|" + mipsLead + "250%\n\n" + proceed + "|Yes|No" },
        { "super user: above 300 % refused", O, true, 58, true, false,
          "1|Warning Detected!|" + mipsLead + "305%\n\n" + cannot + "|Ok|Cancel" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row starts with an empty box list, its own scripted answer and its own user level.
        prompt.shown.clear();
        prompt.okAnswer = row.answer;
        XSystemSetting::C_Singleton.superUser = row.superUser;
        // MIPS use is heavyModules x 500 plus the reserve, over 10000. 17 modules give 100 % and
        // no question, 18 give 105 % and a Yes/No box, and 22 give 125 % (122.99 % on the older
        // family) and a refusing Ok/Cancel box. For a super user, 47 give 250 % and ask, while 58
        // give 305 % and refuse.
        XSchematicFixture fixture (row.family, 1, 10000);
        for (int i = 0; i < row.heavyModules; ++i)
            fixture.Xadd (C_heavy, (juce::uint16) (11 + i));
        const auto compiled = fixture.Xcompile();
        EXPECT_EQ (compiled.ok, row.compiles) << compiled.message;
        // A No answer and a refusal both end with status 2 and the same message.
        EXPECT_EQ (compiled.status, row.compiles ? 0 : 2);
        EXPECT_TEXT (compiled.message, row.compiles ? juce::String() : refused);
        EXPECT_EQ (boxes(), row.box.isEmpty() ? Lines() : Lines { row.box.toStdString() });
        // Whether it is refused or accepted, the compile clears the sequence pointers.
        EXPECT_TRUE (sequencePointersAreNull());
    }
}

TEST_F (XSchematicCompileTest, MemoryOverTheDeviceIsRefusedWithItsFigures)
{
    // A 100000 MIPS core keeps the MIPS question out of the way, so the only box is the memory
    // one.
    XSchematicFixture fixture (O, 1, 100000);
    fixture.XsetMemoryCapacity (1, 10000);
    // Three memory modules, which the box reports as 150 % of data memory B.
    for (juce::uint16 id = 11; id < 14; ++id)
        fixture.Xadd (C_memory, id);
    const auto compiled = fixture.Xcompile();
    EXPECT_FALSE (compiled.ok);
    EXPECT_EQ (compiled.status, 2);
    EXPECT_TEXT (compiled.message, "Design exceed device limit. Please reduce design and try again.");
    // Exactly one box, the memory warning, is shown before the refusal.
    ASSERT_EQ (prompt.shown.size(), 1u);
    const auto& box = prompt.shown.front();
    EXPECT_EQ (box.icon, XUserPrompt::XICON_WARNING);
    EXPECT_TEXT (box.title, "Warning Detected!");
    // IO memory: 64 x 3 audio buffers + 3 logic buffers of data memory A.
    EXPECT_TEXT (box.message, "Design memory requirement is higher than device maximum.\n\nDesign memory : Data Mem A 0% : "
                              "Data Mem B 150% : Program Mem A 0% : Program Mem B 0% : Instruction Mem A 0% : "
                              "Instruction Mem B 0% : External Mem 0%\n\nCannot load design into device!");
}

TEST_F (XSchematicCompileTest, PresetsNamedByTheProjectAndThirdPartyConfigurationsAreWritten)
{
    for (auto family : { K, O })
    {
        SCOPED_TRACE ((int) family);
        XSchematicFixture fixture (family);
        fixture.XaddFixedModules();
        chain (fixture);
        auto* process = dynamic_cast<XDSPCompilableComponent*> (fixture.schematic->XgetChildComponent (12));
        // The value 42 at key 0,0,0,0 is copied into presets 0, 3 and 100.
        process->XsetCurrentValue (0, 0, 0, 0, juce::var (42));
        process->XsetCurrentValueToPreset (0);
        process->XsetCurrentValueToPreset (3);
        process->XsetCurrentValueToPreset (100);
        XUniqueName names;
        juce::uint32 count = 0;
        // The same key is also registered as a third-party configuration named Level; a
        // configuration is written by each compile below, with or without a project.
        ASSERT_TRUE (process->Xset3rdPartyConfig ((juce::uint32) XModuleValue::XpackKey (0, 0, 0, 0), "Level", names, count));

        // Without a project above it the schematic writes no preset.
        auto alone = fixture.Xcompile();
        ASSERT_TRUE (alone.ok) << alone.message;
        EXPECT_FALSE (alone.presets->XhasPreset (3));
        EXPECT_EQ (alone.configuration->XgetNumOfConfig(), 1u);

        // Named presets of the project: the older family has 70 slots, the newer 200.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (130001, nullptr, nullptr));
        // The project is owned here. The schematic's parent is set only around the compile, so the
        // project can be freed before the fixture without leaving the parent dangling.
        auto* project = dynamic_cast<XProjectContainer*> (object.get());
        ASSERT_NE (project, nullptr);
        juce::String show ("Show"), late ("Late");
        // Only presets 3 and 100 are named by the project; preset 0 has a value but no name.
        project->presetList->XaddProjectPresetData (3, show, false);
        project->presetList->XaddProjectPresetData (100, late, true);
        fixture.schematic->parent = project;
        auto compiled = fixture.Xcompile();
        fixture.schematic->parent = nullptr;
        ASSERT_TRUE (compiled.ok) << compiled.message;
        EXPECT_TRUE (compiled.presets->XhasPreset (3));
        EXPECT_TEXT (compiled.presets->XgetPresetName (3), "Show");
        // Preset 0 holds a value but the project does not name it, so it is not written.
        EXPECT_FALSE (compiled.presets->XhasPreset (0));
        // Preset 100 fits only within the newer family's 200 slots, not the older family's 70.
        EXPECT_EQ (compiled.presets->XhasPreset (100), family == O);
        EXPECT_EQ (compiled.configuration->XgetNumOfConfig(), 1u);
    }
}

TEST_F (XSchematicCompileTest, DebugDumpsEveryCoreWhenAsked)
{
    // Turning debug logging on makes the compile write a DSP_debug file per core into the data
    // folder.
    XSystemSetting::C_Singleton.logDSPDebug = true;
    XSchematicFixture fixture (O, 2);
    // The limited chain spreads over both cores, so the files for cores 0 and 1 must both exist.
    limitedChain (fixture);
    ASSERT_TRUE (fixture.Xcompile().ok);
    const auto folder = juce::File (XSystemSetting::C_Singleton.dataFolder);
    EXPECT_TRUE (folder.getChildFile ("DSP_debug_0.txt").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("DSP_debug_1.txt").existsAsFile());
}

} // namespace xschematiccompiletest
