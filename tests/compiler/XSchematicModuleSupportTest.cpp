/*
 * Checks how a schematic's module support check treats the processor model and the sampling rate.
 * A test definition T_NARR_0 is offered only for P1 and P2 and is excluded at rate 2. An Orvane
 * design holds a delay, a serial, that narrow module, a plain module and an orphan whose kind has
 * no definition. For each processor and rate row, the check must return false, append one line per
 * unsupported module to the message, and set each module's valid flag.
 */
#include "compiler/CompilerTestSupport.h"

namespace xschematicmodulesupporttest
{

using namespace compilertest;

namespace
{
    // Builds one expected line, for example "\"Serial\" -- DSP module type \"SERIAL_0\" is not
    // supported by device model \n".
    juce::String line (const juce::String& module, const juce::String& kind, const juce::String& tail)
    {
        return "\"" + module + "\" -- DSP module type \"" + kind + "\"" + tail + "\n";
    }
}

class XSchematicModuleSupportTest : public CompilerTest {};

TEST_F (XSchematicModuleSupportTest, UnsupportedModulesAreFlaggedAndListed)
{
    // Offered only for two processors and not at 192 kHz.
    ASSERT_NE (defineModule ("<DEFINITION ID=\"31\" NAME=\"T_NARR_0\" DESC=\"Narrow\" CAT1=\"TEST\" SUPPORTED_PROCESSOR=\"(P1)(P2)\""
                             " EXCLUDED_SAMPLING_RATE=\"2\"><IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\" /></DEFINITION>"),
               nullptr);
    XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE);
    auto& design = *fixture.schematic;
    auto* delay = fixture.Xadd (6, 11);      // not at 192 kHz
    auto* serial = fixture.Xadd (10, 12);    // newer processors only
    auto* narrow = fixture.Xadd (31, 13);
    auto* plain = fixture.Xadd (C_process, 14);
    // A module whose kind has no definition.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (36, &design, nullptr));
    // Object ID 36 is created directly rather than through the fixture, so the cast is checked
    // here.
    auto* orphan = dynamic_cast<XDSPCompilableComponent*> (object.get());
    ASSERT_NE (orphan, nullptr);
    orphan->componentID = 15;
    orphan->name = "Orphan";
    ASSERT_TRUE (design.XaddChild (object.release()));
    // The names are set after adding, and the expected message lines quote them.
    delay->name = "Delay 1";
    serial->name = "Serial";
    narrow->name = "Narrow";

    struct Row
    {
        const char* processor;
        int rate;
        juce::String message;
        bool delayValid, serialValid, narrowValid;
    };
    const juce::String model (" is not supported by device model ");
    const juce::String rate (" is not supported for device sampling rate : ");
    // Lines appear in child order: delay, serial, narrow, orphan. In the first row, rate 2 fails
    // the delay on rate, the serial is supported, and the narrow and the orphan fail on model.
    const Row rows[] = {
        { "ORVANE_SHARC_2", 2,
          line ("Delay 1", "DELAY__0", rate + "192KHz") + line ("Narrow", "T_NARR_0", model) + line ("Orphan", "", model),
          false, true, false },
        { "KALIMBRE_SHARC", 0,
          line ("Serial", "SERIAL_0", model) + line ("Narrow", "T_NARR_0", model) + line ("Orphan", "", model),
          true, false, false },
        { "P1", 1, line ("Serial", "SERIAL_0", model) + line ("Orphan", "", model), true, false, true },
        // Narrow is offered neither for the processor nor at the rate: the processor line only.
        { "P3", 2, line ("Delay 1", "DELAY__0", rate + "192KHz") + line ("Serial", "SERIAL_0", model)
                       + line ("Narrow", "T_NARR_0", model) + line ("Orphan", "", model),
          false, false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.processor);
        design.XsetSamplingRate (row.rate);
        // The message starts non-empty to show that the check appends to it rather than replacing
        // it.
        juce::String message ("kept\n");
        EXPECT_FALSE (design.XreValidateDSPModule (row.processor, message));
        EXPECT_TEXT (message, "kept\n" + row.message);
        EXPECT_EQ (delay->XisModuleValid(), row.delayValid);
        EXPECT_EQ (serial->XisModuleValid(), row.serialValid);
        EXPECT_EQ (narrow->XisModuleValid(), row.narrowValid);
        // The plain C_process module passes in every row.
        EXPECT_TRUE (plain->XisModuleValid());
        // Listed, but its flag stays set.
        EXPECT_TRUE (orphan->XisModuleValid());
    }

    // Every module supported again: true, and the message is left as it was.
    design.XremoveChild (orphan);
    // The serial fails for P1 and the orphan is always listed, so both are removed. Rate 0 is not
    // excluded for the delay or the narrow module.
    design.XremoveChild (serial);
    design.XsetSamplingRate (0);
    juce::String message ("kept");
    EXPECT_TRUE (design.XreValidateDSPModule ("P1", message));
    EXPECT_TEXT (message, "kept");
    EXPECT_TRUE (narrow->XisModuleValid());
}

} // namespace xschematicmodulesupporttest
