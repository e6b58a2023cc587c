/*
 * Drives the schematic compiler into each failure it reports. Every failure must return false, set
 * the error status, give its exact message, show no box and leave both static IO buffer sequence
 * pointers null. Failures are rows of a table: a family, a core count and a build function that
 * adds modules to a fixture, plus an optional log line that must appear. Further tests check that
 * validation fails where the compile's preparation fails, that exactly 1536 IO pins on one core
 * still compile, and that a compile or validation started from the question box of a running
 * compile is refused while the running compile goes on to succeed.
 */
#include "compiler/CompilerTestSupport.h"

namespace xschematiccompilefailuretest
{

using namespace compilertest;

namespace
{
    // Short names for the two families used by the rows.
    constexpr auto K = VELMAR_DSP_TYPE_KALIMBRE;
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;

    // One failure case of the table.
    struct FailureRow
    {
        // Trace label; the test appends the family name to it.
        const char* name;
        VelmarDSPType family;
        // Number of DSP cores the fixture is made with.
        juce::uint32 cores;
        // Adds the modules that cause the failure to the fixture before the images are made.
        std::function<void (XSchematicFixture&)> build;
        // The whole message the compile must return, compared exactly, including any trailing
        // newlines.
        juce::String message;
        // A log line that must be there ("" for none).
        juce::String logLine;
        // When true, the compile is passed a null netlist in place of the fixture's image.
        bool nullNetlist = false;
    };

    // Adds a source with component ID 11, then count modules of the given kind with IDs 12 onward.
    // Each module is fed from output 0 of the one before into its input 0.
    void chainOf (XSchematicFixture& f, VelmarObjectID kind, int count)
    {
        XConnectivityComponent* previous = f.Xadd (C_source, 11);
        for (int i = 0; i < count; ++i)
        {
            auto* module = f.Xadd (kind, (juce::uint16) (12 + i));
            XSchematicFixture::Xlink (previous, 0, module, 0);
            previous = module;
        }
    }

    // The first four rows are made for both families; the rows after them apply to one family or
    // to a particular core count.
    std::vector<FailureRow> failureRows()
    {
        // Prefix of the coded internal error messages; each row adds its code and a newline.
        const juce::String internal ("Internal Error! Code=");
        std::vector<FailureRow> rows;
        for (auto family : { K, O })
        {
            // Two modules feed each other and there is no source, so sequencing has nowhere to
            // start.
            rows.push_back ({ "cycle without a source", family, 1, [] (XSchematicFixture& f)
                              {
                                  auto* a = f.Xadd (C_process, 11, 1, 1);
                                  auto* b = f.Xadd (C_process, 12, 1, 1);
                                  XSchematicFixture::Xlink (a, 0, b, 0);
                                  XSchematicFixture::Xlink (b, 0, a, 0);
                              }, internal + "SCH0002\n", "XSchematicContainer::xpreCompileSchematic: Invalid Sequence!" });
            // Three limited modules exceed the two allowed per core on a fixture with one core; no
            // log line is required for this row.
            rows.push_back ({ "per-core limit on the only core", family, 1, [] (XSchematicFixture& f) { chainOf (f, C_limited, 3); },
                              "Too Many DSP module of type :T_LIM__0. Please reduce the number of DSP module of this type.", "" });
            rows.push_back ({ "null netlist", family, 1, [] (XSchematicFixture& f) { chainOf (f, C_process, 1); },
                              internal + "SCH0003\n", "XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!",
                              true });
            // The type is set after the build, so the fixture is made for a valid family while the
            // compile sees type 2.
            rows.push_back ({ "DSP type other than 0 and 1", family, 1, [] (XSchematicFixture& f)
                              {
                                  chainOf (f, C_process, 1);
                                  f.schematic->XsetDSPType ((VelmarDSPType) 2);
                              }, internal + "SCH0004\n", "XSchematicContainer::XcompileSchematic: Unsupported DSP type:2" });
        }
        // Two cores hold four limited modules, so the fifth one overflows the last core.
        rows.push_back ({ "per-core limit on the last core", O, 2, [] (XSchematicFixture& f) { chainOf (f, C_limited, 5); },
                          "Too Many DSP module of type :T_LIM__0. Please reduce the number of DSP module of this type.", "" });
        // The total is one pin over the 1536 per-core limit; the passing test further down uses 57
        // inputs to land on 1536 exactly.
        rows.push_back ({ "1537 IO pins on a core", O, 1, [] (XSchematicFixture& f)
                          {
                              // 11 x (64 + 64 + 1) + (58 + 59 + 1)
                              for (juce::uint16 id = 11; id < 22; ++id)
                                  f.Xadd (C_process, id, 64, 64);
                              f.Xadd (C_process, 22, 58, 59);
                          }, "Number of IO pins exceed system limit. Count is: 1537\n has reached the maximum: 1536\n",
                          "XSchematicContainer::xgenerateSchematicNetlist: Maximum # of IO pin has reached per core limit!" });
        // 340 modules with one input and one output each overflow the older family's 4096-byte
        // block; the log must name the module with component ID 349.
        rows.push_back ({ "netlist overflow", K, 1, [] (XSchematicFixture& f)
                          {
                              // 12-byte records from byte 24: the 339th ends at 4092.
                              for (juce::uint16 id = 11; id < 11 + 340; ++id)
                                  f.Xadd (C_process, id, 1, 1);
                          }, "Design is too large to fit into the device. Please reduce number of DSP modules!\n",
                          "XSchematicContainer::xgenerateSchematicNetlist: failed at module NAME:M349 COMP_ID:349" });
        // A single parameter module with 64 inputs and 64 outputs reaches 4095 parameters, one
        // over the older family's 4094.
        rows.push_back ({ "parameter breach", K, 1, [] (XSchematicFixture& f) { f.Xadd (C_parameters, 11, 64, 64); },
                          "Parameter count exceed system limit. Count is: 4095\n has reached the maximum: 4094\n",
                          "XSchematicContainer::xgenerateSchematicNetlist: failed at module NAME:M11 COMP_ID:11" });
        // A 64 by 64 meter module counts 1026 meters against the older family's limit of 1024.
        rows.push_back ({ "meter breach", K, 1, [] (XSchematicFixture& f) { f.Xadd (C_meters, 11, 64, 64); },
                          "Meter count exceed system limit. Count is: 1026\n has reached the maximum: 1024\n",
                          "XSchematicContainer::xgenerateSchematicNetlist: Meter count exceed system limit. Count is:1026" });
        // Two such modules reach 2050 against the newer family's 2048, and the log names the
        // second module.
        rows.push_back ({ "meter breach, newer family", O, 1, [] (XSchematicFixture& f)
                          {
                              f.Xadd (C_meters, 11, 64, 64);
                              f.Xadd (C_meters, 12, 64, 64);
                          }, "Meter count exceed system limit. Count is: 2050\n has reached the maximum: 2048\n",
                          "XSchematicContainer::xgenerateSchematicNetlist: failed at module NAME:M12 COMP_ID:12" });
        rows.push_back ({ "numbering exhausted during sequencing", K, 1, [] (XSchematicFixture& f)
                          {
                              // One general number (0xFFF3): the second module's output finds none.
                              f.device.audio = 0x7FF8;
                              f.device.reserved = 1;
                              chainOf (f, C_process, 2);
                          }, internal + "SCH0007\n", "XSchematicContainer::xpreCompileSchematic: failed at module NAME:M12 COMP_ID:12" });
        // Audio at 0x7FFA leaves no general number at all, so XcompileSchematic logs the failure
        // itself and it is not reported during sequencing.
        rows.push_back ({ "no general number at all", K, 1, [] (XSchematicFixture& f)
                          {
                              f.device.audio = 0x7FFA;
                              chainOf (f, C_process, 1);
                          }, internal + "SCH0007\n", "XSchematicContainer::XcompileSchematic: IO buffer numbers exhausted!" });
        return rows;
    }
}

class XSchematicCompileFailureTest : public CompilerTest {};

TEST_F (XSchematicCompileFailureTest, EachFailureGivesStatusTwoItsMessageAndNoNumberings)
{
    for (const auto& row : failureRows())
    {
        SCOPED_TRACE (juce::String (row.name) + (row.family == K ? " (older family)" : " (newer family)"));
        // The capture opens before the fixture is made, so lines logged while building are
        // captured too.
        LogCapture rowLog;
        XSchematicFixture fixture (row.family, row.cores);
        row.build (fixture);
        // Images are made even for the null-netlist row, which then passes null in place of the
        // netlist only.
        auto images = fixture.XmakeImages();
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        const bool ok = fixture.schematic->XcompileSchematic (&fixture.device, row.nullNetlist ? nullptr : images.netlist.get(),
                                                              images.presets.get(), images.configuration.get(), status, message);
        EXPECT_FALSE (ok);
        EXPECT_EQ (status, VELMAR_RESULT_ERROR);
        EXPECT_TEXT (message, row.message);
        // A failed compile must leave both static sequence pointers null, so a later compile can
        // start.
        EXPECT_TRUE (sequencePointersAreNull());
        if (row.logLine.isNotEmpty())
        {
            EXPECT_TRUE (rowLog.lines().contains (row.logLine)) << rowLog.lines().joinIntoString ("\n");
        }
        // No failure in the table shows a question box.
        EXPECT_TRUE (prompt.shown.empty());
    }
}

TEST_F (XSchematicCompileFailureTest, TheValidationFailsWhereThePreparationFails)
{
    // Validation runs the same preparation as the compile: five limited modules on two cores fail
    // with the compile's message.
    XSchematicFixture fixture (O, 2);
    chainOf (fixture, C_limited, 5);
    VelmarResultStatus status = VELMAR_RESULT_OK;
    // The message starts with text that must not survive, which proves that validation replaces
    // the message and does not append to it.
    juce::String message ("kept? ");
    EXPECT_FALSE (fixture.Xvalidate (status, message));
    EXPECT_EQ (status, VELMAR_RESULT_ERROR);
    EXPECT_TEXT (message, "Too Many DSP module of type :T_LIM__0. Please reduce the number of DSP module of this type.");
    EXPECT_TRUE (sequencePointersAreNull());

    status = VELMAR_RESULT_OK;
    message = {};
    // A null device fails validation with code SCH0001 and a log line from the preparation step.
    EXPECT_FALSE (fixture.schematic->XvalidateSchematic (nullptr, status, message));
    EXPECT_TEXT (message, "Internal Error! Code=SCH0001\n");
    EXPECT_TRUE (logLines().contains ("XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!"));
}

TEST_F (XSchematicCompileFailureTest, FifteenHundredThirtySixPinsPass)
{
    XSchematicFixture fixture (O);
    for (juce::uint16 id = 11; id < 22; ++id)
        fixture.Xadd (C_process, id, 64, 64);
    // 57 inputs in place of 58 give 11 x 129 + 117 = 1536 pins, exactly the limit, and the design
    // compiles.
    fixture.Xadd (C_process, 22, 57, 59);
    const auto compiled = fixture.Xcompile();
    EXPECT_TRUE (compiled.ok) << compiled.message;
}

// A compile or validation entered while one runs (here from the modal loop of its question
// box) is refused and leaves the running one's numberings in place.
TEST_F (XSchematicCompileFailureTest, ACompileEnteredDuringAnotherIsRefused)
{
    // 18 heavy modules of 500 MIPS each plus the 1500 reserve make 10500, which is 105 % of 10000.
    // The compile therefore asks its question, and the scripted prompt runs whileWaiting inside
    // the wait.
    XSchematicFixture outer (O, 1, 10000);
    for (juce::uint16 id = 11; id < 29; ++id)
        outer.Xadd (C_heavy, id);
    // This older-family design is small enough to compile on its own, as the last line of the test
    // shows.
    XSchematicFixture inner (K);
    chainOf (inner, C_process, 1);

    int asked = 0;
    prompt.whileWaiting = [&]
    {
        ++asked;
        // While its box waits, the outer compile's sequence pointers are set.
        EXPECT_FALSE (sequencePointersAreNull());
        auto* audio = XCompilableComponent::C_audioIOBufferSequencePtr;
        // Both nested calls fail with SCH0007 and leave the outer compile's audio pointer
        // unchanged.
        const auto nested = inner.Xcompile();
        EXPECT_FALSE (nested.ok);
        EXPECT_EQ (nested.status, VELMAR_RESULT_ERROR);
        EXPECT_TEXT (nested.message, "Internal Error! Code=SCH0007\n");
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        EXPECT_FALSE (inner.Xvalidate (status, message));
        EXPECT_EQ (status, VELMAR_RESULT_ERROR);
        EXPECT_TEXT (message, "Internal Error! Code=SCH0007\n");
        EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, audio);
    };
    const auto compiled = outer.Xcompile();
    // The question is asked exactly once, and the scripted Ok answer lets the outer compile finish
    // successfully and clear its pointers.
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (compiled.ok) << compiled.message;
    EXPECT_TRUE (sequencePointersAreNull());
    // The nested refusal is logged by XcompileSchematic.
    EXPECT_EQ (logLines().indexOf ("XSchematicContainer::XcompileSchematic: Another compile or validation is in progress. Abort!") >= 0,
               true);

    // Afterwards the inner one compiles.
    EXPECT_TRUE (inner.Xcompile().ok);
}

} // namespace xschematiccompilefailuretest
