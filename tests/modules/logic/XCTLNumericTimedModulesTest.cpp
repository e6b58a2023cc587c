/*
 * Table-driven tests of the numeric delay, queue, holder and selector logic modules, each run in
 * an `XLogicModuleHarness` built from a module definition ID. Every `runTable` row gives the
 * inputs written in that call, the report rows and output values expected from it, any network
 * writes with whether each is accepted, and, for the timed modules, the fake time of the call.
 * Rows run in order against one harness, so each row's expectations depend on the state the
 * earlier rows left behind.
 */
#include "modules/logic/LogicModuleTableSupport.h"
#include "modules/logic/XCTLBoundedList.h"
#include "modules/logic/XCTLNumericSelectorModules.h"
#include "modules/logic/XCTLValueTimedModules.h"

namespace xctlnumerictimedmodulestest
{

using namespace logictest;

namespace
{
    enum : VelmarObjectID { C_ndelay = 800303, C_nbuffer = 800311, C_ninsel = 800312, C_noutsel = 800313, C_nqueue = 800314 };

    // Builds an expected report row for these modules, always with 9 in the module-type field that
    // `rowOf` in the driver tests also carries.
    std::string r (const char* name, int channel, int parameter, const std::string& text)
    {
        return row (name, 9, channel, parameter, text);
    }
}

class XCTLNumericTimedModulesTest : public LogicModuleTest {};

TEST_F (XCTLNumericTimedModulesTest, DelayReplaysEachValueOneDelayLaterOnePerCall)
{
    const auto in = [] (const char* t) { return r ("NDELAY_C", 0, 0, t); };
    const auto out = [] (const char* t) { return r ("NDELAY_C", 0, 1, t); };
    XLogicModuleHarness h (C_ndelay);
    // Sets the delay to 1000. The 0 that arrives at 10 is due at 1010 and the 5 at 210 is due at
    // 1210, so nothing leaves at 1009 and both are due by 1500.
    h.XsetCurrentValue (0, 255, 0, 2, 1000);
    h.XsetTime (0);
    h.Xinitialize();
    runTable (h, {
        { {}, {}, {}, {}, 0 },
        // The stored input starts at 0: a first 0 is not reported, but it is delayed all the same.
        { { { 0, 0.0 } }, {}, {}, {}, 10 },
        { { { 0, 5.0 } }, { in ("5") }, {}, {}, 210 },
        { {}, {}, {}, {}, 1009 },
        // Both values are due: they leave one per call, in arrival order.
        { {}, { out ("0") }, { { 0, 0.0 } }, {}, 1500 },
        { {}, { out ("5") }, { { 0, 5.0 } }, {}, 1500 },
        { {}, {}, {}, {}, 1501 },
    });
    // Once both pending values have left, the module stops asking for passes.
    EXPECT_FALSE (h.XneedsProcessing());

    SCOPED_TRACE ("a shortened delay lets a later value out first");
    // The 7 arriving at 2000 keeps its 1000 delay and is due at 3000. The 8 arrives under the
    // delay shortened to 100, so it is due at 2200 and leaves first. The two refused writes leave
    // the delay unchanged.
    runTable (h, {
        { { { 0, 7.0 } }, { in ("7") }, {}, {}, 2000 },
        { { { 0, 8.0 } }, { in ("8") }, {}, { { 255, 2, "100", true }, { 1, 2, "5", false }, { 255, 1, "5", false } }, 2100 },
        { {}, { out ("8") }, { { 0, 8.0 } }, {}, 2200 },
        { {}, {}, {}, {}, 2999 },
        { {}, { out ("7") }, { { 0, 7.0 } }, {}, 3000 },
        // A new delay from the network: the present input leaves again one new delay later.
        { {}, {}, {}, { { 255, 2, "50", true } }, 3100 },
        { {}, { out ("8") }, { { 0, 8.0 } }, {}, 3150 },
    });

    SCOPED_TRACE ("a delay of 0 lets a value out in the call in which it arrives");
    runTable (h, { { { { 0, 9.0 } }, { in ("9"), out ("9") }, { { 0, 9.0 } }, { { 0, 2, "0", true } }, 4000 } });
    EXPECT_FALSE (h.XneedsProcessing());
}

TEST_F (XCTLNumericTimedModulesTest, DelayAndQueueRefuseValuesOverTheCap)
{
    // Limits the pending lists to three entries for this test only.
    CapScope cap (3);
    XLogicModuleHarness d (C_ndelay);
    d.XsetCurrentValue (0, 255, 0, 2, 1000);
    d.Xinitialize();
    for (int k = 1; k <= 5; ++k)
    {
        d.XsetInput (0, (double) k);
        d.XpassAt (k);
    }
    // Values 1 and 2 and 3 are kept, 4 and 5 are refused, and the log line appears once for the
    // two refusals.
    EXPECT_EQ (d.as<XCTLNDELAY_CComponent>().XgetNumPending (0), 3);
    EXPECT_EQ (countLog ("NDELAY_C: pending list full"), 1);
    // Only the oldest value leaves in this call, even though all three are due.
    EXPECT_EQ (d.XpassAt (2000), (Rows { r ("NDELAY_C", 0, 1, "1") }));

    XLogicModuleHarness q (C_nqueue, 5);
    q.Xinitialize();
    for (int k = 0; k < 5; ++k)
        q.XsetInput (k, (double) k + 1);
    q.Xpass();
    // One left in the pass; three were kept, two refused.
    EXPECT_EQ (q.as<XCTLNQUEUE_CComponent>().XgetQueueSize(), 2);
    EXPECT_EQ (countLog ("NQUEUE_C: pending list full"), 1);
    // Cleanup empties whatever is still queued.
    q.Xcleanup();
    EXPECT_EQ (q.as<XCTLNQUEUE_CComponent>().XgetQueueSize(), 0);
}

TEST_F (XCTLNumericTimedModulesTest, HolderPassesOnTheRisingEdgeOrWhileTheLevelHolds)
{
    const auto en = [] (bool on) { return r ("NBUFFERC", 255, 0, on ? "1" : "0"); };
    const auto in = [] (int c, const char* t) { return r ("NBUFFERC", c, 1, t); };
    const auto out = [] (int c, const char* t) { return r ("NBUFFERC", c, 2, t); };
    {
        SCOPED_TRACE ("rising edge");
        // Harness input 0 is the shared enable, and input 1 is channel 0's value, reported as
        // channel 0, parameter 1. Channel 1's value input is never written.
        XLogicModuleHarness h (C_nbuffer, 2);
        h.Xinitialize();
        runTable (h, {
            // Channel 1's input never got a value: it never passes. No enable: nothing passes.
            { { { 1, 3.0 } }, { in (0, "3") }, {} },
            { { { 0, true } }, { en (true), out (0, "3") }, { { 0, 3.0 } } },
            { { { 1, 4.0 } }, { in (0, "4") }, {} },
            { { { 0, true } }, { out (0, "4") }, { { 0, 4.0 } } },
            { { { 0, false } }, { en (false) }, {} },
            // The mode from the network: the level mode passes in every call while enabled.
            { { { 0, true } }, { en (true), out (0, "4") }, { { 0, 4.0 } }, { { 255, 3, "1", true } } },
            { { { 1, 5.0 } }, { in (0, "5"), out (0, "5") }, { { 0, 5.0 } } },
            { { absent (0) }, { en (false) }, {}, { { 255, 3, "1", true } } },
            { {}, {}, {}, { { 3, 3, "1", false }, { 255, 2, "1", false } } },
        });
    }
}

TEST_F (XCTLNumericTimedModulesTest, QueueLetsOneValueOutPerCallInChannelOrder)
{
    const auto in = [] (int c, const char* t) { return r ("NQUEUE_C", c, 0, t); };
    const auto out = [] (const char* t) { return r ("NQUEUE_C", 255, 1, t); };
    // All three channels are written in the first call, but only one value leaves per call, lowest
    // channel first.
    XLogicModuleHarness h (C_nqueue, 3);
    h.Xinitialize();
    runTable (h, {
        { { { 0, 1.0 }, { 1, 2.0 }, { 2, 3.0 } }, { in (0, "1"), in (1, "2"), in (2, "3"), out ("1") }, { { 0, 1.0 } } },
        { {}, { out ("2") }, { { 0, 2.0 } } },
        // The same value written again is queued again.
        { { { 1, 2.0 } }, { in (1, "2"), out ("3") }, { { 0, 3.0 } } },
        { {}, { out ("2") }, { { 0, 2.0 } } },
        { {}, {}, {} },
    });
    EXPECT_FALSE (h.XneedsProcessing());
}

TEST_F (XCTLNumericTimedModulesTest, InputSelectorRoutesTheSelectedChannel)
{
    const auto sel = [] (const char* t) { return r ("NINSEL_C", 255, 0, t); };
    const auto in = [] (int c, const char* t) { return r ("NINSEL_C", c, 1, t); };
    const auto out = [] (const char* t) { return r ("NINSEL_C", 255, 2, t); };
    // Harness input 0 is the select. Inputs 1 to 4 are channels 0 to 3, so a select of k routes
    // channel k-1, and 0 or anything above 4 routes nothing.
    XLogicModuleHarness h (C_ninsel, 4);
    h.Xinitialize();
    runTable (h, {
        // Selecting a channel whose input was never written routes nothing, and the request stays.
        { { { 0, 2.0 } }, { sel ("2") }, {} },
        { { { 2, 20.0 }, { 1, 10.0 } }, { in (0, "10"), in (1, "20"), out ("20") }, { { 0, 20.0 } } },
        // 2.9 counts as 2: no change, not reported again.
        { { { 0, 2.9 } }, {}, {} },
        { { { 1, 11.0 } }, { in (0, "11") }, {} },
        { { { 2, 21.0 } }, { in (1, "21"), out ("21") }, { { 0, 21.0 } } },
        { { { 0, 0.0 } }, { sel ("0") }, {} },
        { { { 0, 5.0 } }, { sel ("5") }, {} },
        { { { 0, -1.0 } }, { sel ("4294967295") }, {} },
        // NaN and values beyond 64 bits select nothing.
        { { { 0, C_nan } }, { sel ("0") }, {} },
        { { { 0, 1.0e30 } }, {}, {} },
        { { { 0, 1.0 } }, { sel ("1"), out ("11") }, { { 0, 11.0 } } },
    });
}

TEST_F (XCTLNumericTimedModulesTest, OutputSelectorSendsTheInputToTheSelectedOutput)
{
    const auto sel = [] (const char* t) { return r ("NOUTSELC", 255, 0, t); };
    const auto in = [] (const char* t) { return r ("NOUTSELC", 255, 1, t); };
    const auto out = [] (int c, const char* t) { return r ("NOUTSELC", c, 2, t); };
    XLogicModuleHarness h (C_noutsel, 4);
    // The stored select of 3 and the stored input of 7 make output 2 the selected one from the
    // start.
    h.XsetCurrentValue (9, 255, 0, 0, 3.0).XsetCurrentValue (9, 255, 0, 1, 7.0);
    h.Xinitialize();
    runTable (h, {
        // Right after initialisation: select equal to the stored one and unchanged data write nothing.
        { { { 0, 3.0, false }, { 1, 7.0, false } }, {}, {} },
        { { { 1, 7.0 } }, { out (2, "7") }, { { 2, 7.0 } } },
        { { { 0, 1.0 } }, { sel ("1"), out (0, "7") }, { { 0, 7.0 } } },
        { { absent (1) }, {}, {} },
        { { { 0, 2.0 } }, { sel ("2") }, {} },
        { { { 1, 8.0 } }, { in ("8"), out (1, "8") }, { { 1, 8.0 } } },
        { { { 0, 5.0 } }, { sel ("5") }, {} },
    });
    // Output 2 keeps the 7 it was sent while selected, even though later selections sent values
    // elsewhere.
    EXPECT_EQ (describe (h.Xoutput (2)), "7");
}

} // namespace xctlnumerictimedmodulestest
