/*
 * Tests the panel modules (toggle button, momentary button, slider, radio button) and the Lua
 * script module. Each test drives the module with runTable steps. A step lists inputs to write,
 * the expected report rows, the expected output values and, optionally, network updates with
 * whether each should be accepted. The script test also builds the module's points from type
 * counts, checks the point names and the stored script text, and checks the kept input values and
 * log lines after processing.
 */
#include "modules/logic/LogicModuleTableSupport.h"
#include "modules/logic/XCTLULUA___CComponent.h"
#include "modules/logic/XCTLUserInterfaceModules.h"

namespace xctluserinterfaceandscriptmodulestest
{

using namespace logictest;

namespace
{
    // Object ids handed to the harness for the four panel modules; the script test passes its id
    // 800800 directly.
    enum : VelmarObjectID { C_uibtn = 800700, C_uislid = 800701, C_uimbtn = 800702, C_uirbtn = 800703 };

    // Every panel row is on channel 255 with leading argument 9, so the rows of one module differ
    // only by parameter and text.
    std::string r (const char* name, int parameter, const std::string& text)
    {
        return row (name, 9, 255, parameter, text);
    }
}

class XCTLUserInterfaceAndScriptModulesTest : public LogicModuleTest {};

TEST_F (XCTLUserInterfaceAndScriptModulesTest, ToggleButtonFollowsThePanelAndItsInput)
{
    const auto in = [] (bool on) { return r ("UIBTN__C", 0, on ? "1" : "0"); };
    const auto out = [] (bool on) { return r ("UIBTN__C", 1, on ? "1" : "0"); };
    const auto current = [] (bool on) { return r ("UIBTN__C", 3, on ? "1" : "0"); };
    {
        SCOPED_TRACE ("input passes to the output");
        XLogicModuleHarness h (C_uibtn);
        h.Xinitialize();
        // In step two, updates on channel 0 or on parameter 5 are rejected; only (255, 3) sets the
        // out state and writes true. Step three writes the same value the output already holds.
        runTable (h, {
            // State and out state agree: the first processing writes nothing.
            { {}, {}, {} },
            { {}, { out (true) }, { { 0, true } }, { { 0, 3, "1", false }, { 255, 5, "1", false }, { 255, 3, "1", true } } },
            // An input equal to the out state: written again, reported as In and Current State only.
            { { { 0, true } }, { in (true), current (true) }, { { 0, true } } },
            { { { 0, false } }, { in (false), out (false), current (false) }, { { 0, false } } },
            // The button type plays no part.
            { {}, {}, {}, { { 255, 2, "1", true } } },
        });
    }
    {
        SCOPED_TRACE ("input updates the control only");
        XLogicModuleHarness h (C_uibtn);
        // With parameter 4 set to 1, an input reaches only In and Current State; the output gets
        // true only once the panel update on parameter 2 is accepted.
        h.XsetCurrentValue (0, 255, 0, 4, 1);
        h.Xinitialize();
        runTable (h, {
            { { { 0, true } }, { in (true), current (true) }, {} },
            { {}, { out (true) }, { { 0, true } }, { { 255, 2, "0", true } } },
        });
    }
}

TEST_F (XCTLUserInterfaceAndScriptModulesTest, MomentaryButtonFollowsTheCurrentState)
{
    XLogicModuleHarness h (C_uimbtn);
    h.Xinitialize();
    const auto out = [] (bool on) { return r ("UIMBTN_C", 0, on ? "1" : "0"); };
    // Here the panel's parameter 1 drives the out state. An accepted out state of "1" on parameter
    // 0 is answered with false, matching the current state.
    runTable (h, {
        { {}, {}, {} },
        { {}, { out (true) }, { { 0, true } }, { { 0, 1, "1", false }, { 255, 2, "1", false }, { 255, 1, "1", true } } },
        { {}, { out (false) }, { { 0, false } }, { { 255, 1, "0", true } } },
        // An out state from the panel that disagrees is set right.
        { {}, { out (false) }, { { 0, false } }, { { 255, 0, "1", true } } },
    });
}

TEST_F (XCTLUserInterfaceAndScriptModulesTest, SliderAndRadioButtonMapValuesAndPositions)
{
    struct Case
    {
        const char* title;
        VelmarObjectID id;
        const char* name;
        double low, high;
        std::vector<TableStep> steps;
    };
    // Builds the value row, then the output row unless out is empty, then the position row. In the
    // 0..100 case, 25 gives position 250, and positions 500 and 1500 come back as 50 and 150.
    const auto rows = [] (const char* name, const std::string& v, const std::string& out, int position) -> Rows
    {
        Rows result { r (name, 0, v) };
        if (! out.empty())
            result.push_back (r (name, 1, out));
        result.push_back (r (name, 4, std::to_string (position)));
        return result;
    };
    // In the 10..10 case, 10 gives position 0 and 11 gives 1000, and the panel position 700 comes
    // back as 10. NaN and -5 both give position 0.
    const Case cases[] = {
        { "slider 0..100", C_uislid, "UISLID_C", 0, 100,
          { { { { 0, 25.0 } }, rows ("UISLID_C", "25", "25", 250), { { 0, 25.0 } } },
            { {}, { r ("UISLID_C", 1, "50") }, { { 0, 50.0 } }, { { 0, 4, "500", false }, { 255, 6, "1", false }, { 255, 4, "500", true } } },
            // No clamping of a position from the panel.
            { {}, { r ("UISLID_C", 1, "150") }, { { 0, 150.0 } }, { { 255, 4, "1500", true } } },
            { { { 0, C_nan } }, rows ("UISLID_C", numberText (C_nan), numberText (C_nan), 0), { { 0, C_nan } } },
            { { { 0, -5.0 } }, rows ("UISLID_C", "-5", "-5", 0), { { 0, -5.0 } } } } },
        { "slider 100..0", C_uislid, "UISLID_C", 100, 0,
          { { { { 0, 50.0 } }, rows ("UISLID_C", "50", "50", 0), { { 0, 50.0 } } },
            { { { 0, 150.0 } }, rows ("UISLID_C", "150", "150", 1000), { { 0, 150.0 } } },
            { {}, { r ("UISLID_C", 1, "100") }, { { 0, 100.0 } }, { { 255, 4, "0", true } } } } },
        { "slider 10..10", C_uislid, "UISLID_C", 10, 10,
          { { { { 0, 10.0 } }, rows ("UISLID_C", "10", "10", 0), { { 0, 10.0 } } },
            { { { 0, 11.0 } }, rows ("UISLID_C", "11", "11", 1000), { { 0, 11.0 } } },
            { {}, { r ("UISLID_C", 1, "10") }, { { 0, 10.0 } }, { { 255, 4, "700", true } } } } },
        { "radio button 0..100", C_uirbtn, "UIRBTN_C", 0, 100,
          { { { { 0, 25.0 } }, rows ("UIRBTN_C", "25", "25", 250), { { 0, 25.0 } } },
            { {}, { r ("UIRBTN_C", 1, "50") }, { { 0, 50.0 } }, { { 255, 4, "500", true } } } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (c.id);
        h.XsetCurrentValue (0, 255, 0, 2, c.low).XsetCurrentValue (0, 255, 0, 3, c.high);
        h.Xinitialize();
        // A first pass runs before the steps, so the first step sees only its own input.
        h.Xpass();
        runTable (h, c.steps);
    }

    SCOPED_TRACE ("input updates the control only");
    XLogicModuleHarness h (C_uislid);
    // Sets the high end to 100 and parameter 5 to 1. An input then yields no output row, and the
    // output follows only after the accepted update (255, 0).
    h.XsetCurrentValue (0, 255, 0, 3, 100.0).XsetCurrentValue (0, 255, 0, 5, 1);
    h.Xinitialize();
    runTable (h, {
        { { { 0, 25.0 } }, rows ("UISLID_C", "25", "", 250), {} },
        { {}, { r ("UISLID_C", 1, "25") }, { { 0, 25.0 } }, { { 255, 0, "3", true } } },
    });
}

TEST_F (XCTLUserInterfaceAndScriptModulesTest, ScriptModuleStoresItsTextNamesItsPointsAndKeepsItsInputs)
{
    XLogicModuleHarness h (800800);
    auto& script = h.as<XCTLULUA___CComponent>();
    // The counts keyed 17, 18 and 19 become one Logic, two Numeric and one Binary input, as the
    // names checked below show; key 18 on the outputs gives two Numeric outputs.
    script.userInputCounts[17] = 1;
    script.userInputCounts[18] = 2;
    script.userInputCounts[19] = 1;
    script.userOutputCounts[18] = 2;
    // Rebuilds the points from the counts; the buffers below are assigned only after this, once
    // numInputs and numOutputs are known.
    script.XreConstructIOPointsFromDefinition();
    ASSERT_EQ (script.numInputs, 4);
    ASSERT_EQ (script.numOutputs, 2);
    for (int k = 0; k < 4; ++k)
        h.XsetInputBuffer (k, k + 1);
    for (int k = 0; k < 2; ++k)
        h.XsetOutputBuffer (k, XLogicModuleHarness::C_firstOutputBuffer + k);

    // The default text is the template; a stored text has its backslash-r pairs replaced.
    h.Xinitialize();
    EXPECT_TRUE (script.XgetScriptText().contains ("local InTable = ..."));
    EXPECT_TRUE (script.XgetScriptText().contains ("return OutTable, DebugMessage;"));
    // The stored text is a, backslash, r, b, backslash, n, c, two backslashes, r. Only backslash-r
    // pairs become a carriage return, so "\n" stays, and the doubled backslash keeps one backslash
    // before the new carriage return.
    h.XsetCurrentValue (0, 255, 0, 0, "a\\rb\\nc\\\\r");
    h.Xinitialize();
    EXPECT_EQ (script.XgetScriptText(), juce::String ("a\rb\\nc\\\r"));
    EXPECT_EQ (script.XgetInputNames(), juce::StringArray ({ "1_Logic", "2_Numeric", "3_Numeric", "4_Binary" }));
    EXPECT_EQ (script.XgetOutputNames(), juce::StringArray ({ "1_Numeric", "2_Numeric" }));

    // Log lines are counted relative to this point, so lines logged earlier do not count.
    const int before = countLog ("Start Lua module processing.");
    runTable (h, {
        { {}, {}, {} },
        // Changed inputs are kept whether present or not; a number is no byte stream.
        { { { 0, true }, { 2, 2.5 }, { 3, 7.0 } }, {}, {} },
    });
    // The two table steps are expected to run two processings, each start matched by a finish
    // line.
    EXPECT_EQ (countLog ("Start Lua module processing.") - before, 2);
    EXPECT_EQ (countLog ("Finish Lua module processing."), countLog ("Start Lua module processing."));
    EXPECT_EQ (describe (script.XgetInputValue (0)), "true");
    // Input 1 was never written and reads 0; input 3 got a number, so it stays an empty byte
    // stream; index 4 lies past the four inputs and reads void.
    EXPECT_EQ (describe (script.XgetInputValue (1)), "0");
    EXPECT_EQ (describe (script.XgetInputValue (2)), "2.5");
    EXPECT_EQ (describe (script.XgetInputValue (3)), "bytes ");
    EXPECT_EQ (describe (script.XgetInputValue (4)), "-");
    runTable (h, { { { { 3, juce::var (juce::MemoryBlock ("\x01\x02", 2)) } }, {}, {} } });
    EXPECT_EQ (describe (script.XgetInputValue (3)), "bytes 0102");

    // Only channel 255, parameter 0 sets the text.
    runTable (h, { { {}, {}, {}, { { 0, 0, "x", false }, { 255, 1, "x", false }, { 255, 2, "x", false },
                                   { 255, 0, "x\\ry", true } } } });
    EXPECT_EQ (script.XgetScriptText(), juce::String ("x\ry"));

    // Clean-up empties everything; a module without points names none and only logs.
    h.Xcleanup();
    EXPECT_TRUE (script.XgetInputNames().isEmpty());
    EXPECT_TRUE (script.XgetScriptText().isEmpty());
    // A script module with no counts set has no points.
    XLogicModuleHarness empty (800800);
    empty.Xinitialize();
    EXPECT_TRUE (empty.as<XCTLULUA___CComponent>().XgetInputNames().isEmpty());
    EXPECT_EQ (empty.Xpass(), Rows {});
}

} // namespace xctluserinterfaceandscriptmodulestest
