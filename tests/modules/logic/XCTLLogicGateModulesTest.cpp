/*
 * Tests the AND, OR, XOR, NOT and flip-flop logic modules through a harness. In each step, inputs
 * are set, removed or marked changed, then one pass runs. The test compares the rows that pass
 * reports and checks whether the output was written, and with what value. runSteps replays a list
 * of Steps in order on one initialised harness, so each step starts from the state the previous
 * ones left. The flip-flop tests also seed the state, or push it in from the network, and check
 * that such a state shows on the output only at the next edge.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "modules/logic/XCTLLogicGateModules.h"

namespace xctllogicgatemodulestest
{

using namespace logictest;

namespace
{
    // One input of a step: its value (-1: not present) and whether it is marked changed.
    struct Input
    {
        int point;
        // 1 and 0 set true and false; runSteps removes the input for any negative value, not only
        // -1.
        int value;
        // Defaulting to true lets a case list just { point, value } for a normal write; false sets
        // the value without marking the input changed.
        bool changed = true;
    };

    // All inputs of a step are applied before a single Xpass; expected is what that pass must
    // return.
    struct Step
    {
        std::vector<Input> inputs;
        Rows expected;
        // The output's value after the step, -1 when it was not written in it.
        int written = -1;
    };

    struct GateCase
    {
        const char* title;
        VelmarObjectID id;
        // Passed to the harness and then checked against the module's numInputs before any step
        // runs.
        int inputs;
        std::vector<Step> steps;
    };

    // output selects which output each step checks; the gate and flip-flop cases all use output 0.
    void runSteps (XLogicModuleHarness& h, const std::vector<Step>& steps, int output = 0)
    {
        // n only labels failures with the step index, e.g. "step 2" for the third step.
        int n = 0;
        for (const auto& step : steps)
        {
            for (const auto& input : step.inputs)
            {
                // A negative value removes the input, so a step can leave the gate with an input
                // not present.
                if (input.value < 0)
                    h.XremoveInput (input.point);
                else
                    h.XsetInput (input.point, juce::var (input.value == 1), input.changed);
            }
            EXPECT_EQ (h.Xpass(), step.expected) << "step " << n;
            // -1 requires the pass to leave the output unwritten; 0 or 1 requires it written with
            // false or true.
            if (step.written < 0)
            {
                EXPECT_FALSE (h.XoutputWritten (output)) << "step " << n;
            }
            else
            {
                EXPECT_TRUE (h.XoutputWritten (output)) << "step " << n;
                EXPECT_EQ ((bool) h.Xoutput (output), step.written == 1) << "step " << n;
            }
            ++n;
        }
    }
}

class XCTLLogicGateModulesTest : public LogicModuleTest {};

TEST_F (XCTLLogicGateModulesTest, GatesCombinePresentInputsAndWriteOnlyWhenAllArePresentAndOneChanged)
{
    // in builds an input's row with its index n and 0, out the output's row with 255 and 1; the
    // name is the module's definition name.
    const auto in = [] (const char* name, int n, const char* text) { return row (name, 9, n, 0, text); };
    const auto out = [] (const char* name, const char* text) { return row (name, 9, 255, 1, text); };

    // In the first AND step input 2 is set to 0 yet has no row, while inputs 0 and 1 set to 1 do:
    // only inputs whose value changed are reported. The output is written 0. Input 2 going to 1
    // then reports it and writes 1. XOR gives true for three true inputs and false for two.
    const GateCase cases[] = {
        { "AND: inputs reported on change, the output on every written input", C_and, 3,
          { { { { 0, 1 }, { 1, 1 }, { 2, 0 } }, { in ("AND____C", 0, "1"), in ("AND____C", 1, "1"), out ("AND____C", "0") }, 0 },
            { { { 2, 1 } }, { in ("AND____C", 2, "1"), out ("AND____C", "1") }, 1 },
            // Input 0 written again with its value: only the output is reported.
            { { { 0, 1 } }, { out ("AND____C", "1") }, 1 },
            // Present but not written: nothing.
            { { { 0, 1, false } }, {}, -1 } } },
        { "AND: an input not present holds the output back; the present ones are still reported", C_and, 3,
          { { { { 0, 1 }, { 1, -1 }, { 2, 1 } }, { in ("AND____C", 0, "1"), in ("AND____C", 2, "1") }, -1 },
            { { { 1, 0 } }, { out ("AND____C", "0") }, 0 } } },
        { "AND: all present, none written: nothing, also right after initialisation", C_and, 2,
          { { { { 0, 1, false }, { 1, 1, false } }, { in ("AND____C", 0, "1"), in ("AND____C", 1, "1") }, -1 } } },
        { "OR", C_or, 2,
          { { { { 0, 0 }, { 1, 0 } }, { out ("OR_____C", "0") }, 0 },
            { { { 1, 1 } }, { in ("OR_____C", 1, "1"), out ("OR_____C", "1") }, 1 } } },
        { "XOR: three of four true gives true", C_xor, 4,
          { { { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 0 } },
              { in ("XOR____C", 0, "1"), in ("XOR____C", 1, "1"), in ("XOR____C", 2, "1"), out ("XOR____C", "1") }, 1 },
            { { { 2, 0 } }, { in ("XOR____C", 2, "0"), out ("XOR____C", "0") }, 0 } } },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new harness, so no state carries from one case to the next.
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (c.id, c.inputs);
        // ASSERT returns from the whole test, so a count mismatch also skips the cases after it.
        ASSERT_EQ (h.module().numInputs, c.inputs);
        h.Xinitialize();
        runSteps (h, c.steps);
    }
}

TEST_F (XCTLLogicGateModulesTest, NotWritesAndReportsEveryWrittenInputReportingTheInputOnlyWhenItChanged)
{
    XLogicModuleHarness h (C_not, 2);
    ASSERT_EQ (h.module().numOutputs, 2);
    h.Xinitialize();

    h.XsetInput (0, true);
    h.XsetInput (1, false);
    // Input 1 set to false gets no input row but still gets its output row "1"; input 0 changed to
    // true gets both its own row and its output row "0".
    EXPECT_EQ (h.Xpass(), (Rows { row ("NOT____C", 9, 0, 0, "1"), row ("NOT____C", 9, 0, 1, "0"),
                                 row ("NOT____C", 9, 1, 1, "1") }));
    EXPECT_FALSE ((bool) h.Xoutput (0));
    EXPECT_TRUE ((bool) h.Xoutput (1));

    // Marking input 0 changed without a new value writes output 0 again but reports only the
    // output row; output 1 is not touched.
    h.XmarkInputChanged (0);
    EXPECT_EQ (h.Xpass(), (Rows { row ("NOT____C", 9, 0, 1, "0") }));
    EXPECT_TRUE (h.XoutputWritten (0));
    EXPECT_FALSE (h.XoutputWritten (1));

    // Present but not written: nothing.
    EXPECT_TRUE (h.Xpass().empty());
}

TEST_F (XCTLLogicGateModulesTest, FlipFlopEdgesSetResetAndToggleTheState)
{
    const auto set = [] (const char* text) { return row ("LFLIPF_C", 9, 255, 0, text); };
    const auto reset = [] (const char* text) { return row ("LFLIPF_C", 9, 255, 1, text); };
    const auto trigger = [] (const char* text) { return row ("LFLIPF_C", 9, 255, 2, text); };
    // State rows use 5 and 4, the same values XsetCurrentValue seeds below; the input rows use 9
    // and the input's index.
    const auto state = [] (const char* text) { return row ("LFLIPF_C", 5, 255, 4, text); };

    XLogicModuleHarness h (C_flipFlop);
    // Seeds the state true before Xinitialize, so the first rising Set already finds it true.
    h.XsetCurrentValue (5, 255, 0, 4, true);
    h.Xinitialize();

    // In each step the state row comes before the input row. After Reset wins the output is 0. A
    // rising Trigger toggles it to 1, the falling Trigger writes nothing, and the next rising one
    // toggles it back to 0.
    const std::vector<Step> steps = {
        // Set rising while the state is already true: reported and written all the same.
        { { { 0, 1 } }, { state ("1"), set ("1") }, 1 },
        // A falling edge only reports the input.
        { { { 0, 0 } }, { set ("0") }, -1 },
        // Set and Reset rising together: two state reports, the state ends false.
        { { { 0, 1 }, { 1, 1 } }, { state ("1"), set ("1"), state ("0"), reset ("1") }, 0 },
        { { { 2, 1 } }, { state ("1"), trigger ("1") }, 1 },
        { { { 2, 0 } }, { trigger ("0") }, -1 },
        { { { 2, 1 } }, { state ("0"), trigger ("1") }, 0 },
    };
    runSteps (h, steps);
}

TEST_F (XCTLLogicGateModulesTest, FlipFlopStateFromTheNetworkWaitsForTheNextEdge)
{
    XLogicModuleHarness h (C_flipFlop);
    // Typed access lets the test push parameters as if from the network and read the state
    // directly.
    auto& flipFlop = h.as<XCTLLFLIPF_CComponent>();
    h.Xinitialize();
    // A first pass consumes whatever initialisation reports, so each pass in the loop starts
    // clean.
    h.Xpass();

    struct Update { int channel; int parameter; const char* text; bool accepted; };
    // Only parameter 4 is accepted, and only on 255, 0 and 2. 5/4, 255/3 and 3/4 are refused. The
    // text "2" is accepted but sets the state false, because only "1" counts as true.
    const Update updates[] = {
        { 5, 4, "1", false }, { 255, 3, "1", false }, { 255, 4, "1", true }, { 0, 4, "0", true }, { 2, 4, "1", true },
        { 3, 4, "0", false }, { 255, 4, "2", true },
    };
    // Tracks the last accepted text; a refused update leaves both this and the module's state
    // unchanged.
    bool expected = false;
    for (const auto& u : updates)
    {
        SCOPED_TRACE (juce::String (u.channel) + "/" + juce::String (u.parameter) + " " + u.text);
        flipFlop.XupdateModuleParamFromNetwork ((juce::uint8) u.channel, 0, (juce::uint8) u.parameter, u.text);
        if (u.accepted)
            expected = juce::String (u.text) == "1";
        EXPECT_EQ (flipFlop.XgetState(), expected);
        // An accepted update requests processing and a refused one does not. Either way the pass
        // after it must not write output 0, so a state from the network never writes by itself.
        EXPECT_EQ (flipFlop.XisProcessRequested(), u.accepted);
        h.Xpass();
        EXPECT_FALSE (h.XoutputWritten (0));
    }

    // The network sets the state true. The rising Trigger then reports the toggled state "0" and
    // writes false, so the edge toggles from the network's value.
    flipFlop.XupdateModuleParamFromNetwork (255, 0, 4, "1");
    h.XsetInput (2, true);
    EXPECT_EQ (h.Xpass(), (Rows { row ("LFLIPF_C", 5, 255, 4, "0"), row ("LFLIPF_C", 9, 255, 2, "1") }));
    EXPECT_FALSE ((bool) h.Xoutput (0));
}

} // namespace xctllogicgatemodulestest
