/*
 * Tests the byte-stream logic modules through table steps run by runTable: the constant, the
 * extractors, the combiner and the condition, the selectors, and the delay, holder and queue. Each
 * step writes inputs and network updates to an XLogicModuleHarness and runs one pass. It then
 * checks both the report rows and exactly which outputs were written. Byte values are built from
 * hex text, and the delay and queue are also run against a lowered pending cap.
 */
#include "modules/logic/LogicModuleTableSupport.h"
#include "modules/logic/XCTLBoundedList.h"
#include "modules/logic/XCTLByteStreamModules.h"
#include "modules/logic/XCTLByteStreamSelectorModules.h"
#include "modules/logic/XCTLValueTimedModules.h"

namespace xctlbytestreammodulestest
{

using namespace logictest;

namespace
{
    enum : VelmarObjectID
    {
        C_bconst = 800400, C_bextra = 800401, C_bcomb = 800402, C_bif = 800403, C_bdelay = 800404, C_bbuffer = 800405,
        C_binsel = 800406, C_boutsel = 800407, C_bexvar = 800408, C_bqueue = 800409
    };

    // Rows with module type 9, the type every module here carries in its targets.
    std::string r (const char* name, int channel, int parameter, const std::string& text)
    {
        return row (name, 9, channel, parameter, text);
    }

    juce::var hex (const char* text)
    {
        juce::MemoryBlock block;
        // An empty text gives an empty block, the empty byte stream the tables use.
        block.loadFromHexString (text);
        return juce::var (block);
    }
}

class XCTLByteStreamModulesTest : public LogicModuleTest {};

TEST_F (XCTLByteStreamModulesTest, ConstantWritesEveryOutputAfterInitialisationAndUpdates)
{
    XLogicModuleHarness h (C_bconst, 2);
    // Only channel 0 gets a constant, so channel 1 has none and writes an empty stream.
    h.XsetCurrentValue (9, 0, 0, 0, hex ("0a0b"));
    h.Xinitialize();
    const auto c = [] (int channel, const char* t) { return r ("BCONST_C", channel, 0, t); };
    // In the third step, channel 255, channel 2 of this 2-channel module and parameter 1 are
    // refused. "FF 10" on channel 1 is accepted as bytes ff10, and every output is written again,
    // the unchanged channel 0 too.
    runTable (h, {
        // A constant of no bytes is an empty stream with an empty text.
        { {}, { c (0, "0a0b"), c (1, "") }, { { 0, hex ("0a0b") }, { 1, hex ("") } } },
        { {}, {}, {} },
        { {}, { c (0, "0a0b"), c (1, "ff10") }, { { 0, hex ("0a0b") }, { 1, hex ("ff10") } },
          { { 255, 0, "01", false }, { 2, 0, "01", false }, { 0, 1, "01", false }, { 1, 0, "FF 10", true } } },
    });
}

TEST_F (XCTLByteStreamModulesTest, FixedExtractorCutsRangesInsideTheStream)
{
    struct Case
    {
        const char* title;
        int from, to;
        const char* input;
        const char* output;
    };
    // from and to are inclusive positions clamped into the stream, so 2 to 4 on 001122334455 takes
    // bytes 2, 3 and 4, giving 223344. To before from, or both past the end, gives an empty
    // stream.
    const Case cases[] = {
        { "2 to 4", 2, 4, "001122334455", "223344" },
        { "4 to 9", 4, 9, "001122334455", "4455" },
        { "6 to 9", 6, 9, "001122334455", "" },
        { "0 to 0", 0, 0, "001122334455", "00" },
        { "0 to 0 on an empty stream", 0, 0, "", "" },
        { "to 1024 on 10 bytes", 3, 1024, "00112233445566778899", "33445566778899" },
        { "to before from", 4, 2, "001122334455", "" },
        { "negative from starts at 0", -5, 1, "001122334455", "0011" },
        { "negative to", -5, -1, "001122334455", "" },
        { "largest positions", 2147483647, 2147483647, "0011", "" },
        { "from the smallest to the largest", -2147483647 - 1, 2147483647, "0011", "0011" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (C_bextra);
        // Parameters 2 and 3 of channel 0 hold from and to.
        h.XsetCurrentValue (0, 0, 0, 2, c.from).XsetCurrentValue (0, 0, 0, 3, c.to);
        h.Xinitialize();
        runTable (h, { { { { 0, hex (c.input) } }, { r ("BEXTRA_C", 255, 0, c.input), r ("BEXTRA_C", 0, 1, c.output) },
                         { { 0, hex (c.output) } } } });
    }

    SCOPED_TRACE ("input gate and updates");
    XLogicModuleHarness h (C_bextra, 2);
    // Channel 0 cuts 0 to 1 and channel 1 cuts 2 to 3, so 01020304 splits into 0102 and 0304.
    h.XsetCurrentValue (0, 0, 0, 3, 1).XsetCurrentValue (0, 1, 0, 2, 2).XsetCurrentValue (0, 1, 0, 3, 3);
    h.Xinitialize();
    const auto in = [] (const char* t) { return r ("BEXTRA_C", 255, 0, t); };
    const auto out = [] (int n, const char* t) { return r ("BEXTRA_C", n, 1, t); };
    // In the last step only (0, 3, "0") is accepted. It sets channel 0's end to position 0, so
    // that output shrinks to 05.
    runTable (h, {
        // Not a byte stream: nothing.
        { { { 0, 5.0 } }, {}, {} },
        { { { 0, hex ("01020304") } }, { in ("01020304"), out (0, "0102"), out (1, "0304") },
          { { 0, hex ("0102") }, { 1, hex ("0304") } } },
        // The same bytes, changed flag clear: nothing; the same bytes written again: all outputs.
        { { { 0, hex ("01020304"), false } }, {}, {} },
        { { { 0, hex ("01020304") } }, { in ("01020304"), out (0, "0102"), out (1, "0304") },
          { { 0, hex ("0102") }, { 1, hex ("0304") } } },
        // Different bytes with the changed flag clear count as changed (in a pass a request asks for).
        { { { 0, hex ("05060708"), false } }, { in ("05060708"), out (0, "0506"), out (1, "0708") },
          { { 0, hex ("0506") }, { 1, hex ("0708") } }, { { 0, 2, "0", true } } },
        // A request recomputes every output without reporting the input.
        { {}, { out (0, "05"), out (1, "0708") }, { { 0, hex ("05") }, { 1, hex ("0708") } },
          { { 255, 3, "0", false }, { 2, 3, "0", false }, { 0, 4, "0", false }, { 0, 3, "0", true } } },
    });
}

TEST_F (XCTLByteStreamModulesTest, VariableExtractorSplitsFieldsAndStepsOverTerminators)
{
    struct Field
    {
        bool variable;
        int width;
        int terminator;
    };
    struct Case
    {
        const char* title;
        std::vector<Field> fields;
        const char* input;
        std::vector<const char*> outputs;
    };
    // Fields are taken in order. A fixed field takes width bytes, and a variable field takes bytes
    // up to its terminator and steps over it. E.g. 61622c636465 with variable on 0x2c and then
    // fixed 2 gives 6162, skips 2c, and gives 6364.
    const Case cases[] = {
        { "fixed 2, 1, 3", { { false, 2, 0 }, { false, 1, 0 }, { false, 3, 0 } }, "010203040506", { "0102", "03", "040506" } },
        { "variable on 0x2c", { { true, 1, 0x2c }, { false, 2, 0 } }, "61622c636465", { "6162", "6364" } },
        { "two variable fields with one terminator", { { true, 1, 0x2c }, { true, 1, 0x2c }, { true, 1, 0x2c } }, "612c622c63",
          { "61", "62", "63" } },
        { "no terminator takes the rest", { { true, 1, 0x0d }, { false, 1, 0 } }, "616263", { "616263", "" } },
        { "fields past the end are empty", { { false, 4, 0 }, { false, 1, 0 }, { true, 1, 0 } }, "0102", { "0102", "", "" } },
        { "negative and zero widths are empty", { { false, -3, 0 }, { false, 0, 0 }, { false, 1, 0 } }, "0102", { "", "", "01" } },
        { "a huge width takes the rest", { { false, 2147483647, 0 }, { false, 1, 0 } }, "0102", { "0102", "" } },
        { "terminator at the start", { { true, 1, 0x00 }, { false, 1, 0 } }, "000102", { "", "01" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (C_bexvar, (int) c.fields.size());
        for (size_t n = 0; n < c.fields.size(); ++n)
        {
            // Parameters 2, 3 and 4 of each channel hold the variable flag, the width and the
            // terminator.
            h.XsetCurrentValue (0, (juce::uint8) n, 0, 2, c.fields[n].variable);
            h.XsetCurrentValue (0, (juce::uint8) n, 0, 3, c.fields[n].width);
            h.XsetCurrentValue (0, (juce::uint8) n, 0, 4, c.fields[n].terminator);
        }
        h.Xinitialize();
        Rows rows { r ("BEXVAR_C", 255, 0, c.input) };
        std::vector<TableOut> written;
        for (size_t n = 0; n < c.outputs.size(); ++n)
        {
            rows.push_back (r ("BEXVAR_C", (int) n, 1, c.outputs[n]));
            written.push_back ({ (int) n, hex (c.outputs[n]) });
        }
        runTable (h, { { { { 0, hex (c.input) } }, rows, written } });
    }

    SCOPED_TRACE ("updates: the flag as 1, the width as a number, the terminator as hex");
    XLogicModuleHarness h (C_bexvar, 2);
    h.Xinitialize();
    // A first pass stores 610d62 so the updates below work on a stream already present.
    h.XsetInput (0, hex ("610d62"));
    h.Xpass();
    // Making channel 0 variable with terminator 0x0d splits 610d62 into 61 and 62. The later "13"
    // is read as hex 0x13, which the stream lacks, so field 0 takes all of it and field 1 is
    // empty.
    runTable (h, {
        { {}, { r ("BEXVAR_C", 0, 1, "61"), r ("BEXVAR_C", 1, 1, "62") }, { { 0, hex ("61") }, { 1, hex ("62") } },
          { { 255, 2, "1", false }, { 2, 2, "1", false }, { 0, 2, "1", true }, { 0, 4, "0x0d", true } } },
        { {}, { r ("BEXVAR_C", 0, 1, "610d62"), r ("BEXVAR_C", 1, 1, "") }, { { 0, hex ("610d62") }, { 1, hex ("") } },
          { { 0, 4, "13", true } } },
    });
}

TEST_F (XCTLByteStreamModulesTest, CombinerJoinsEveryPresentInputWhenOneChanged)
{
    // The three inputs are joined in index order. Output is written only while every input holds a
    // stream and one of them changed.
    XLogicModuleHarness h (C_bcomb, 3);
    h.Xinitialize();
    const auto in = [] (int n, const char* t) { return r ("BCOMB__C", n, 0, t); };
    const auto out = [] (const char* t) { return r ("BCOMB__C", 255, 1, t); };
    // In the fourth step input 1's 4.0 is dropped while its earlier empty stream stays, so 0102,
    // nothing and 04 join into 010204.
    runTable (h, {
        { { { 0, hex ("0102") }, { 2, hex ("03") } }, { in (0, "0102"), in (2, "03") }, {} },
        // An empty stream written is a change like any other.
        { { { 1, hex ("") } }, { in (1, ""), out ("010203") }, { { 0, hex ("010203") } } },
        // Present, none changed: nothing, also after an update.
        { {}, {}, {}, { { 7, 9, "x", true } } },
        // A value that is no byte stream is left out.
        { { { 1, 4.0 }, { 2, hex ("04") } }, { in (2, "04"), out ("010204") }, { { 0, hex ("010204") } } },
        { { absent (0), { 2, hex ("05") } }, { in (2, "05") }, {} },
    });
}

TEST_F (XCTLByteStreamModulesTest, ConditionMatchesTheFirstEqualConstant)
{
    XLogicModuleHarness h (C_bif, 3);
    // Constants 0a, 0b and 0a: the first equal one wins, so input 0a gives condition 1, never 3.
    h.XsetCurrentValue (0, 0, 0, 3, hex ("0a")).XsetCurrentValue (0, 1, 0, 3, hex ("0b")).XsetCurrentValue (0, 2, 0, 3, hex ("0a"));
    h.Xinitialize();
    const auto in = [] (const char* t) { return r ("BIF____C", 255, 0, t); };
    const auto state = [] (int k, bool on) { return r ("BIF____C", k, 2, on ? "1" : "0"); };
    const auto cond = [] (int n) { return r ("BIF____C", 255, 1, std::to_string (n)); };
    const auto matched = [&] (const char* input, int on) -> Rows
    {
        return { in (input), state (0, on == 1), state (1, on == 2), state (2, on == 3), cond (on) };
    };
    // Output 0 carries the matched number as a double, and outputs 1 to 3 carry one flag per
    // constant; 0 means no match.
    const auto outs = [] (int on)
    {
        return std::vector<TableOut> { { 0, (double) on }, { 1, on == 1 }, { 2, on == 2 }, { 3, on == 3 } };
    };
    // The network step refuses channel 255, channel 4 and parameter 4. It accepts 0C on constant
    // 2, so the unchanged 0c input now matches 2.
    runTable (h, {
        { { { 0, hex ("0a") } }, matched ("0a", 1), outs (1) },
        { { { 0, hex ("0c") } }, matched ("0c", 0), outs (0) },
        // Unchanged input, no request: not even processed.
        { { { 0, hex ("0c"), false } }, {}, {} },
        { { { 0, 1.0 } }, {}, {} },
        // A constant from the network.
        { { { 0, hex ("0c"), false } }, matched ("0c", 2), outs (2),
          { { 255, 3, "0c", false }, { 4, 0, "", false }, { 1, 4, "", false }, { 1, 3, "0C", true } } },
        { { { 0, hex ("") } }, matched ("", 0), outs (0) },
        { {}, matched ("", 0), outs (0), { { 255, 0, "ff", true }, { 255, 1, "3", true }, { 0, 2, "1", true } } },
    });
}

TEST_F (XCTLByteStreamModulesTest, SelectorsRouteByTheWholeSelection)
{
    {
        SCOPED_TRACE ("input selector");
        // Input 0 is the selection and inputs 1 and 2 are the streams; selection n routes stream n
        // to the single output.
        XLogicModuleHarness h (C_binsel, 3);
        h.Xinitialize();
        const auto sel = [] (const char* t) { return r ("BINSEL_C", 255, 0, t); };
        const auto in = [] (int n, const char* t) { return r ("BINSEL_C", n, 1, t); };
        const auto out = [] (const char* t) { return r ("BINSEL_C", 255, 2, t); };
        // The selection is taken as a whole unsigned number: 2.9 gives 2, −1 wraps to 4294967295
        // and NaN gives 0. Selection 0, or anything past the stream count, routes nothing.
        runTable (h, {
            { { { 1, hex ("01") }, { 2, hex ("02") } }, { in (0, "01"), in (1, "02") }, {} },
            { { { 0, 2.9 } }, { sel ("2"), out ("02") }, { { 0, hex ("02") } } },
            // Same bytes with the changed flag: routed again, not reported as input.
            { { { 2, hex ("02") } }, { out ("02") }, { { 0, hex ("02") } } },
            { { { 0, 1.0 } }, { sel ("1"), out ("01") }, { { 0, hex ("01") } } },
            { { { 0, -1.0 } }, { sel ("4294967295") }, {} },
            { { { 0, 0.0 } }, { sel ("0") }, {} },
            { { { 0, 4.0 } }, { sel ("4") }, {} },
            { { { 0, C_nan } }, { sel ("0") }, {} },
        });
        // The selection outlives a new initialisation (0 is no change), the stored inputs do not; out
        // of range, the request of the initialisation stays, so the module keeps asking.
        h.Xinitialize();
        runTable (h, { { { { 0, 0.0 } }, { in (0, "01"), in (1, "02") }, {} } });
        EXPECT_TRUE (h.module().XisProcessRequested());
    }
    {
        SCOPED_TRACE ("output selector");
        // Input 0 selects which of the 3 outputs gets the stream on input 1.
        XLogicModuleHarness h (C_boutsel, 3);
        h.Xinitialize();
        const auto sel = [] (const char* t) { return r ("BOUTSELC", 255, 0, t); };
        const auto in = [] (const char* t) { return r ("BOUTSELC", 255, 1, t); };
        const auto out = [] (int n, const char* t) { return r ("BOUTSELC", n, 2, t); };
        // A new selection resends the present stream to the new output. Selection 4 writes
        // nothing, and output 2 keeps aa.
        runTable (h, {
            { { { 0, 3.0 } }, { sel ("3") }, {} },
            { { { 1, hex ("aa") } }, { in ("aa"), out (2, "aa") }, { { 2, hex ("aa") } } },
            { { { 0, 1.0 } }, { sel ("1"), out (0, "aa") }, { { 0, hex ("aa") } } },
            { { { 0, 4.0 } }, { sel ("4") }, {} },
        });
        EXPECT_EQ (describe (h.Xoutput (2)), "bytes aa");
        // Removing the selection input writes nothing even with an accepted update, yet the
        // request stays set.
        runTable (h, { { { absent (0) }, {}, {}, { { 0, 0, "", true } } } });
        EXPECT_TRUE (h.module().XisProcessRequested());
    }
}

TEST_F (XCTLByteStreamModulesTest, DelayReplaysStreamsOnItsClock)
{
    const auto in = [] (const char* t) { return r ("BDELAY_C", 0, 0, t); };
    const auto out = [] (const char* t) { return r ("BDELAY_C", 0, 1, t); };
    XLogicModuleHarness h (C_bdelay);
    // A delay of 1000 on parameter 2 of channel 255, with the clock starting at 0.
    h.XsetCurrentValue (0, 255, 0, 2, 1000);
    h.XsetTime (0);
    h.Xinitialize();
    // Streams queued at 0, 100 and 200 fall due at 1000, 1100 and 1200. At 1200 they come out one
    // per pass in arrival order: 01, 01, 02. The accepted delay of 10 at 1300 requeues the present
    // 02, which comes out by 1310.
    runTable (h, {
        { { { 0, hex ("01") } }, { in ("01") }, {}, {}, 0 },
        // The same bytes written again are queued again but not reported.
        { { { 0, hex ("01") } }, {}, {}, {}, 100 },
        { { { 0, hex ("02") } }, { in ("02") }, {}, {}, 200 },
        { {}, {}, {}, {}, 999 },
        { {}, { out ("01") }, { { 0, hex ("01") } }, {}, 1200 },
        { {}, { out ("01") }, { { 0, hex ("01") } }, {}, 1200 },
        { {}, { out ("02") }, { { 0, hex ("02") } }, {}, 1200 },
        // A new delay: the present stream is queued once more with it.
        { {}, {}, {}, { { 1, 2, "10", false }, { 255, 3, "1", false }, { 255, 2, "10", true } }, 1300 },
        { {}, { out ("02") }, { { 0, hex ("02") } }, {}, 1310 },
        { { { 0, 3.0 } }, {}, {}, {}, 1400 },
    });
    // The non-stream input at 1400 queued nothing, so no pending entry keeps the module asking for
    // passes.
    EXPECT_FALSE (h.XneedsProcessing());
}

TEST_F (XCTLByteStreamModulesTest, HolderAndQueue)
{
    {
        SCOPED_TRACE ("holder");
        // Input 0 enables, and inputs 1 and 2 are held for outputs 0 and 1.
        XLogicModuleHarness h (C_bbuffer, 2);
        h.Xinitialize();
        const auto en = [] (bool on) { return r ("BBUFFERC", 255, 0, on ? "1" : "0"); };
        const auto in = [] (int n, const char* t) { return r ("BBUFFERC", n, 1, t); };
        const auto out = [] (int n, const char* t) { return r ("BBUFFERC", n, 2, t); };
        // While enable stays on, a new stream is held and reported but not sent. It goes out when
        // enable is written again or an accepted update asks for a pass. Removing enable reports
        // false and sends nothing.
        runTable (h, {
            { { { 1, hex ("01") }, { 2, hex ("02") } }, { in (0, "01"), in (1, "02") }, {} },
            { { { 0, true } }, { en (true), out (0, "01"), out (1, "02") }, { { 0, hex ("01") }, { 1, hex ("02") } } },
            { { { 1, hex ("03") } }, { in (0, "03") }, {} },
            { { { 0, true } }, { out (0, "03"), out (1, "02") }, { { 0, hex ("03") }, { 1, hex ("02") } } },
            { { { 1, hex ("04") } }, { in (0, "04"), out (0, "04"), out (1, "02") }, { { 0, hex ("04") }, { 1, hex ("02") } },
              { { 255, 3, "1", true } } },
            { { absent (0) }, { en (false) }, {}, { { 0, 3, "1", true } } },
        });
    }
    {
        SCOPED_TRACE ("queue");
        XLogicModuleHarness h (C_bqueue, 2);
        h.Xinitialize();
        const auto in = [] (int n, const char* t) { return r ("BQUEUE_C", n, 0, t); };
        const auto out = [] (const char* t) { return r ("BQUEUE_C", 255, 1, t); };
        // Both streams written in one pass are reported, but the queue sends one per pass in input
        // order and then runs empty.
        runTable (h, {
            { { { 0, hex ("01") }, { 1, hex ("02") } }, { in (0, "01"), in (1, "02"), out ("01") }, { { 0, hex ("01") } } },
            { {}, { out ("02") }, { { 0, hex ("02") } } },
            { {}, {}, {} },
        });
        EXPECT_FALSE (h.XneedsProcessing());
    }
}

TEST_F (XCTLByteStreamModulesTest, DelayAndQueueRefuseStreamsOverTheCap)
{
    const int saved = XCTLPendingLimits::C_maxPendingEntries.load();
    // A cap of 2 pending entries, written back to the saved value at the end.
    XCTLPendingLimits::C_maxPendingEntries = 2;
    XLogicModuleHarness d (C_bdelay);
    d.XsetCurrentValue (0, 255, 0, 2, 1000);
    d.Xinitialize();
    // Four writes at times 0 to 3 against a cap of 2: two are queued and the rest refused.
    for (int k = 0; k < 4; ++k)
    {
        d.XsetInput (0, hex ("01"));
        d.XpassAt (k);
    }
    EXPECT_EQ (d.as<XCTLBDELAY_CComponent>().XgetNumPending (0), 2);
    // Two passes at 5000, past every due time, send both queued entries and empty the list.
    d.XpassAt (5000);
    d.XpassAt (5000);
    // After the burst the list takes entries again, and a new burst logs again.
    for (int k = 0; k < 4; ++k)
    {
        d.XsetInput (0, hex ("02"));
        d.XpassAt (6000 + k);
    }
    // One log line per burst, not one per refused stream, so two bursts give 2.
    EXPECT_EQ (countLog ("BDELAY_C: pending list full"), 2);

    XLogicModuleHarness q (C_bqueue, 4);
    q.Xinitialize();
    // With a cap of 2, four streams written in one pass leave 1 in the queue after the pass sends
    // one.
    for (int k = 0; k < 4; ++k)
        q.XsetInput (k, hex ("0a"));
    q.Xpass();
    EXPECT_EQ (q.as<XCTLBQUEUE_CComponent>().XgetQueueSize(), 1);
    q.Xinitialize();
    EXPECT_EQ (q.as<XCTLBQUEUE_CComponent>().XgetQueueSize(), 0);
    XCTLPendingLimits::C_maxPendingEntries = saved;
}

} // namespace xctlbytestreammodulestest
