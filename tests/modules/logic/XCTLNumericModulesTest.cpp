/*
 * Drives the numeric logic modules through the logic-module harness, mostly with runTable:
 * constant, range converter, condition, add, multiply, subtract, divide and counter. Each test
 * stores settings as current values, initialises, then runs table steps. A step gives the inputs
 * written, the rows the pass must report, the outputs it must write and, optionally, updates
 * applied from the network beforehand. The cases check which inputs are reported as changes, when
 * results are written and what happens at edges such as NaN, zero divisors, limits and
 * out-of-range channels.
 */
#include "modules/logic/LogicModuleTableSupport.h"
#include "modules/logic/XCTLNumericArithmeticModules.h"
#include "modules/logic/XCTLNumericValueModules.h"

namespace xctlnumericmodulestest
{

using namespace logictest;

namespace
{
    // Object IDs of the numeric module definitions these tests instantiate.
    enum : VelmarObjectID
    {
        C_nconst = 800300, C_nrconv = 800301, C_nif = 800302, C_nadd = 800304, C_nsub = 800305, C_nmult = 800306,
        C_ndiv = 800307, C_ninc = 800309
    };

    // Row for a numeric module, with the 9 that every row here carries.
    std::string r (const char* name, int channel, int parameter, const std::string& text)
    {
        return row (name, 9, channel, parameter, text);
    }
}

class XCTLNumericModulesTest : public LogicModuleTest {};

TEST_F (XCTLNumericModulesTest, ConstantWritesItsOutputsWhenAbsentOrRequested)
{
    XLogicModuleHarness h (C_nconst, 2);
    // The constants for channels 0 and 1 are stored before initialisation.
    h.XsetCurrentValue (9, 0, 0, 0, 1.5).XsetCurrentValue (9, 1, 0, 0, 100.0);
    h.Xinitialize();
    const auto c = [] (int channel, const std::string& text) { return r ("NCONST_C", channel, 0, text); };
    // The first pass writes both outputs because none are present yet, and the next has nothing to
    // do. Of the updates, only channel 1, parameter 0 has an effect; channel 255, channel 2 of a
    // two-channel module and parameter 1 are ignored. Rows show six significant digits, so 1234567
    // reads 1.23457e+06 while the output holds the full value.
    runTable (h, {
        { {}, { c (0, "1.5"), c (1, "100") }, { { 0, 1.5 }, { 1, 100.0 } } },
        { {}, {}, {} },
        // One channel's constant from the network makes the next pass rewrite every output.
        { {}, { c (0, "1.5"), c (1, "1.23457e+06") }, { { 0, 1.5 }, { 1, 1234567.0 } },
          { { 1, 0, "1234567", true }, { 255, 0, "3", false }, { 2, 0, "3", false }, { 0, 1, "3", false } } },
        { {}, {}, {} },
    });
}

TEST_F (XCTLNumericModulesTest, RangeConverterMapsAndHoldsAtBothEnds)
{
    struct Case
    {
        const char* title;
        double a, b, p, q;
        std::vector<TableStep> steps;
    };
    const auto in = [] (const std::string& t) { return r ("NRCONV_C", 0, 0, t); };
    const auto out = [] (const std::string& t) { return r ("NRCONV_C", 0, 1, t); };
    // Parameters 2 to 5 hold A, B, P and Q, and A..B maps onto P..Q: 5 in 0..10 gives 5/10 × 100 =
    // 50, while -3 holds at 0 and 12 at 100. With A = B = 5, the input 5 gives P and 5.01 gives Q.
    // With A = 100 and B = 0, 100 gives P, 100.5 gives Q and -50 gives P. NaN passes through as
    // NaN.
    const Case cases[] = {
        { "0..10 onto 0..100", 0, 10, 0, 100,
          { { {}, {}, {} },
            { { { 0, 5.0 } }, { in ("5"), out ("50") }, { { 0, 50.0 } } },
            { { { 0, -3.0 } }, { in ("-3"), out ("0") }, { { 0, 0.0 } } },
            { { { 0, 12.0 } }, { in ("12"), out ("100") }, { { 0, 100.0 } } },
            // Written again unchanged: mapped again, not reported as input.
            { { { 0, 12.0 } }, { out ("100") }, { { 0, 100.0 } } },
            // A new value whose changed flag is clear asks for no pass.
            { { { 0, 7.0, false } }, {}, {} },
            { { { 0, C_nan } }, { in (numberText (C_nan)), out (numberText (C_nan)) }, { { 0, C_nan } } } } },
        { "A = B = 5", 5, 5, 1, 2,
          { { { { 0, 5.0 } }, { in ("5"), out ("1") }, { { 0, 1.0 } } },
            { { { 0, 5.01 } }, { in ("5.01"), out ("2") }, { { 0, 2.0 } } } } },
        { "A = 100 above B = 0", 100, 0, 1, 2,
          { { { { 0, 100.0 } }, { in ("100"), out ("1") }, { { 0, 1.0 } } },
            { { { 0, 100.5 } }, { in ("100.5"), out ("2") }, { { 0, 2.0 } } },
            { { { 0, -50.0 } }, { in ("-50"), out ("1") }, { { 0, 1.0 } } } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (C_nrconv);
        h.XsetCurrentValue (0, 255, 0, 2, c.a).XsetCurrentValue (0, 255, 0, 3, c.b);
        h.XsetCurrentValue (0, 255, 0, 4, c.p).XsetCurrentValue (0, 255, 0, 5, c.q);
        h.Xinitialize();
        runTable (h, c.steps);
    }

    {
        SCOPED_TRACE ("a new value whose changed flag is clear, in a pass another input asks for: reported, not mapped");
        XLogicModuleHarness h (C_nrconv, 2);
        h.XsetCurrentValue (0, 255, 0, 3, 10.0).XsetCurrentValue (0, 255, 0, 5, 100.0);
        h.Xinitialize();
        h.Xpass();
        // B = 10 and Q = 100, with A and P left at 0, so channel 1's 2 maps to 20, while channel
        // 0's 1 appears only as an input row.
        runTable (h, { { { { 0, 1.0, false }, { 1, 2.0 } },
                         { in ("1"), r ("NRCONV_C", 1, 0, "2"), r ("NRCONV_C", 1, 1, "20") }, { { 1, 20.0 } } } });
    }

    SCOPED_TRACE ("network updates");
    XLogicModuleHarness h (C_nrconv);
    h.XsetCurrentValue (0, 255, 0, 3, 10.0).XsetCurrentValue (0, 255, 0, 5, 100.0);
    h.Xinitialize();
    // Input 5 of 0..10 first maps to 50; B = 20 from the network then gives 5/20 × 100 = 25.
    h.XsetInput (0, 5.0);
    h.Xpass();
    // In the third step, channel 255, channel 1 of a one-channel module and parameter 6 ask for
    // nothing. In the last step, an empty text for channel 0, parameter 1 still brings a remap of
    // the present input.
    runTable (h, {
        // B from the network: the present input is mapped again on the request.
        { {}, { out ("25") }, { { 0, 25.0 } }, { { 255, 3, "20", true } } },
        // A stored input of 4 makes the input 5 a change.
        { {}, { in ("5"), out ("25") }, { { 0, 25.0 } }, { { 0, 0, "4", true } } },
        { {}, {}, {}, { { 255, 0, "4", false }, { 1, 2, "1", false }, { 255, 6, "1", false } } },
        { {}, { out ("25") }, { { 0, 25.0 } }, { { 0, 1, "", true } } },
    });
}

TEST_F (XCTLNumericModulesTest, ConditionTurnsOnTheFirstConditionThatHoldsInThousandths)
{
    // Conditions: 0 "= 2", 1 "> 1", 2 operator 6 (never), 3 "< 0" (NaN counts as the smallest).
    XLogicModuleHarness h (C_nif, 4);
    // Parameter 3 is a condition's operator and 4 its constant; as the comment above lists,
    // operator 0 tests =, 2 tests > and 4 tests <.
    h.XsetCurrentValue (0, 0, 0, 3, 0).XsetCurrentValue (0, 0, 0, 4, 2.0);
    h.XsetCurrentValue (0, 1, 0, 3, 2).XsetCurrentValue (0, 1, 0, 4, 1.0);
    h.XsetCurrentValue (0, 2, 0, 3, 6).XsetCurrentValue (0, 2, 0, 4, 0.0);
    h.XsetCurrentValue (0, 3, 0, 3, 4).XsetCurrentValue (0, 3, 0, 4, 0.0);
    h.Xinitialize();
    const auto in = [] (const std::string& t) { return r ("NIF____C", 255, 0, t); };
    const auto match = [] (int n) { return r ("NIF____C", 255, 1, std::to_string (n)); };
    // Expected state rows: parameter 2 of condition c is 1 only when c + 1 equals on, so on = 0
    // gives all zeros.
    const auto states = [] (int on)
    {
        Rows rows;
        for (int c = 0; c < 4; ++c)
            rows.push_back (r ("NIF____C", c, 2, c + 1 == on ? "1" : "0"));
        return rows;
    };
    // Output 0 carries the match number, and outputs 1 to 4 carry the states of conditions 1 to 4.
    const auto outs = [] (int on)
    {
        std::vector<TableOut> written { { 0, (double) on } };
        for (int c = 0; c < 4; ++c)
            written.push_back ({ c + 1, c + 1 == on });
        return written;
    };
    const auto pass = [&] (std::vector<TableIn> inputs, Rows first, int on)
    {
        auto rows = first;
        for (auto& s : states (on))
            rows.push_back (s);
        rows.push_back (match (on));
        return TableStep { inputs, rows, outs (on) };
    };
    // 2.0004 and 2.0009 both equal 2 while 2.001 does not, so the comparison works on thousandths.
    // 0.5 holds no condition, and both -1 and NaN hold only "< 0".
    runTable (h, {
        // Not present: nothing.
        { {}, {}, {} },
        // A first input of 0 is not reported: the stored input starts at 0.
        pass ({ { 0, 0.0 } }, {}, 0),
        pass ({ { 0, 2.0004 } }, { in ("2.0004") }, 1),
        pass ({ { 0, 2.0009 } }, { in ("2.0009") }, 1),
        // 2.001 fails "= 2" and holds "> 1": only the first that holds is on.
        pass ({ { 0, 2.001 } }, { in ("2.001") }, 2),
        pass ({ { 0, 0.5 } }, { in ("0.5") }, 0),
        pass ({ { 0, -1.0 } }, { in ("-1") }, 4),
        pass ({ { 0, C_nan } }, { in (numberText (C_nan)) }, 4),
        // Unchanged input without a request: no pass.
        { { { 0, C_nan, false } }, {}, {} },
    });

    SCOPED_TRACE ("updates: the count is n + 1; operators and constants need a condition's channel");
    auto changedRows = Rows { in ("2") };
    for (auto& s : states (0))
        changedRows.push_back (s);
    changedRows.push_back (match (0));
    // In the first step, updates to channels 255 and 5 and to parameter 5 ask for nothing; in the
    // second, the updates on channels 0, 1 and 4 each ask for a pass.
    runTable (h, {
        { {}, {}, {}, { { 255, 3, "1", false }, { 5, 3, "1", false }, { 255, 4, "1", false }, { 255, 2, "1", false },
                        { 0, 5, "1", false } } },
        // Condition 0 becomes "!= 2" and condition 1 "> 2.5": the input 2 holds none.
        { { { 0, 2.0 } }, changedRows, outs (0), { { 0, 3, "1", true }, { 1, 4, "2.5", true }, { 4, 2, "1", true } } },
    });

    // -0.0009 equals a constant of 0; an operator of -1 never holds.
    XLogicModuleHarness z (C_nif, 2);
    // Condition 0 has operator -1 and condition 1 tests = against its default constant of 0, so
    // -0.0009 gives match 2.
    z.XsetCurrentValue (0, 0, 0, 3, -1).XsetCurrentValue (0, 1, 0, 3, 0);
    z.Xinitialize();
    z.XsetInput (0, -0.0009);
    EXPECT_EQ (z.Xpass(), (Rows { r ("NIF____C", 255, 0, "-0.0009"), r ("NIF____C", 0, 2, "0"), r ("NIF____C", 1, 2, "1"),
                                  r ("NIF____C", 255, 1, "2") }));
}

TEST_F (XCTLNumericModulesTest, AddMultiplyAndSubtractWriteOnceEveryInputIsPresentAndOneChanged)
{
    {
        SCOPED_TRACE ("NADD 1 + 2 + 3; the third input missing writes nothing");
        XLogicModuleHarness h (C_nadd, 3);
        h.Xinitialize();
        const auto v = [] (int c, const char* t) { return r ("NADD___C", c, 0, t); };
        const auto result = [] (const char* t) { return r ("NADD___C", 255, 1, t); };
        // A sum needs every input present and at least one changed. The first two steps lack input
        // 2; once 1 and 3 arrive, 1 + 2 + 3 = 6. In the last step, writing 3 again to input 2 is
        // not reported as a change, yet still brings the sum.
        runTable (h, {
            { { { 0, 1.0 }, { 1, 2.0 } }, { v (0, "1"), v (1, "2") }, {} },
            { { { 0, 4.0 }, { 1, 2.0 } }, { v (0, "4") }, {} },
            // A network update changes nothing visible.
            { {}, {}, {}, { { 255, 0, "9", true } } },
            { { { 0, 1.0 }, { 2, 3.0 } }, { v (0, "1"), v (2, "3"), result ("6") }, { { 0, 6.0 } } },
            // All present, none changed: nothing, also right after an update.
            { {}, {}, {}, { { 0, 0, "1", true } } },
            { { { 2, 3.0 } }, { result ("6") }, { { 0, 6.0 } } },
        });
    }
    {
        SCOPED_TRACE ("NMULT 2 x 0.5");
        XLogicModuleHarness h (C_nmult, 2);
        h.Xinitialize();
        // 2 × 0.5 = 1, written to output 0.
        runTable (h, { { { { 0, 2.0 }, { 1, 0.5 } }, { r ("NMULT__C", 0, 0, "2"), r ("NMULT__C", 1, 0, "0.5"), r ("NMULT__C", 255, 1, "1") },
                         { { 0, 1.0 } } } });
    }
    {
        SCOPED_TRACE ("NSUB 10 - 3 - 2; each subtrahend reported once per change of its own value");
        XLogicModuleHarness h (C_nsub, 2);
        h.Xinitialize();
        const auto s = [] (int c, const char* t) { return r ("NSUB___C", c, 1, t); };
        // The subtrahends arrive first with no minuend, so no result is written; then 10 − 3 − 2 =
        // 5. Minuend 20 with subtrahend 3 written again reports only the minuend, and 20 − 3 − 2 =
        // 15.
        runTable (h, {
            { { { 1, 3.0 }, { 2, 2.0 } }, { s (0, "3"), s (1, "2") }, {} },
            { { { 0, 10.0 } }, { r ("NSUB___C", 255, 0, "10"), r ("NSUB___C", 255, 2, "5") }, { { 0, 5.0 } } },
            { { { 0, 20.0 }, { 1, 3.0 } }, { r ("NSUB___C", 255, 0, "20"), r ("NSUB___C", 255, 2, "15") }, { { 0, 15.0 } } },
        });
    }
}

TEST_F (XCTLNumericModulesTest, DivisionGivesAWholeQuotientAndARemainderAndSkipsWhatDoesNotFit)
{
    struct Case
    {
        const char* title;
        double dividend;
        std::vector<double> divisors;
        Rows results;          // after the input reports
        std::vector<TableOut> written;
    };
    const auto q = [] (const char* t) { return r ("NDIV___C", 255, 2, t); };
    const auto rem = [] (const char* t) { return r ("NDIV___C", 255, 3, t); };
    // The quotient is the dividend over the product of the divisors, cut toward zero and written
    // as an integer; the remainder is the dividend minus quotient × product. So -7/2 gives -3 and
    // -7 − (−6) = -1; 7/−2 gives -3 and 7 − 6 = 1; 20/(2 × 3) gives 3 and 20 − 18 = 2. Zero
    // divisors, quotients beyond 32 bits and a NaN dividend write nothing.
    const Case cases[] = {
        { "7 / 2", 7, { 2 }, { q ("3"), rem ("1") }, { { 0, juce::var (3) }, { 1, 1.0 } } },
        { "-7 / 2", -7, { 2 }, { q ("-3"), rem ("-1") }, { { 0, juce::var (-3) }, { 1, -1.0 } } },
        { "7 / -2", 7, { -2 }, { q ("-3"), rem ("1") }, { { 0, juce::var (-3) }, { 1, 1.0 } } },
        { "7.5 / 2", 7.5, { 2 }, { q ("3"), rem ("1.5") }, { { 0, juce::var (3) }, { 1, 1.5 } } },
        { "20 / (2 x 3)", 20, { 2, 3 }, { q ("3"), rem ("2") }, { { 0, juce::var (3) }, { 1, 2.0 } } },
        { "divisor 0", 7, { 0 }, {}, {} },
        { "divisor -0", 7, { -0.0 }, {}, {} },
        { "quotient beyond 32 bits", 1.0e10, { 1 }, {}, {} },
        { "NaN dividend", C_nan, { 1 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (C_ndiv, (int) c.divisors.size());
        h.Xinitialize();
        std::vector<TableIn> inputs { { 0, c.dividend } };
        Rows rows;
        // Zero inputs produce no input row because stored values start at 0, so rows are built
        // only for a non-zero dividend and divisors; NaN compares unequal to 0 and is reported.
        if (c.dividend != 0.0)
            rows.push_back (r ("NDIV___C", 255, 0, numberText (c.dividend)));
        for (size_t k = 0; k < c.divisors.size(); ++k)
        {
            inputs.push_back ({ (int) k + 1, c.divisors[k] });
            if (c.divisors[k] != 0.0)
                rows.push_back (r ("NDIV___C", (int) k, 1, numberText (c.divisors[k])));
        }
        for (auto& result : c.results)
            rows.push_back (result);
        runTable (h, { { inputs, rows, c.written } });
        // A division that wrote nothing leaves the request pending.
        EXPECT_EQ (h.module().XisProcessRequested(), c.written.empty());
    }
}

TEST_F (XCTLNumericModulesTest, CounterStepsOnTheReleaseOfItsButtons)
{
    const auto state = [] (int k, bool on) { return r ("NINC___C", 255, k, on ? "1" : "0"); };
    const auto result = [] (const char* t) { return r ("NINC___C", 255, 3, t); };
    // A press is two steps. Writing true reports only the button's state; writing false reports
    // the release and the new count, which is also written to output 0.
    const auto press = [&] (int k, const char* after) -> std::vector<TableStep>
    {
        return { { { { k, true } }, { state (k, true) }, {} },
                 { { { k, false } }, { state (k, false), result (after) }, { { 0, juce::String (after).getDoubleValue() } } } };
    };
    {
        SCOPED_TRACE ("step 1 within 0..3 from 0");
        XLogicModuleHarness h (C_ninc);
        // Parameter 4 is the step, here 1, and parameter 6 the upper limit, here 3.
        h.XsetCurrentValue (0, 255, 0, 4, 1.0).XsetCurrentValue (0, 255, 0, 5, 0.0);
        h.XsetCurrentValue (0, 255, 0, 6, 3.0).XsetCurrentValue (0, 255, 0, 7, 0.0);
        h.Xinitialize();
        std::vector<TableStep> steps { { {}, { result ("0") }, { { 0, 0.0 } } } };
        // Input 1 steps up by 1 and stops at 3. Input 2 then steps down to 2, and input 0 brings
        // the count to 0.
        for (const char* after : { "1", "2", "3", "3", "3" })
            for (auto& s : press (1, after))
                steps.push_back (s);
        for (auto& s : press (2, "2"))
            steps.push_back (s);
        for (auto& s : press (0, "0"))
            steps.push_back (s);
        // Settings from the network change nothing by themselves.
        steps.push_back ({ {}, {}, {}, { { 255, 4, "5", true }, { 3, 4, "1", false } } });
        steps.push_back ({ {}, {}, {}, { { 255, 3, "5", false }, { 2, 6, "100", true } } });
        // After the step becomes 5 from the network, one release from 0 gives 5.
        for (auto& s : press (1, "5"))
            steps.push_back (s);
        runTable (h, steps);
    }
    {
        SCOPED_TRACE ("defaults: step and limits 0 keep the value at 0");
        XLogicModuleHarness h (C_ninc);
        h.Xinitialize();
        std::vector<TableStep> steps { { {}, { result ("0") }, { { 0, 0.0 } } } };
        for (auto& s : press (1, "0"))
            steps.push_back (s);
        runTable (h, steps);
    }
    {
        SCOPED_TRACE ("a stored Inc state of true with an empty Inc input counts as a release");
        XLogicModuleHarness h (C_ninc);
        h.XsetCurrentValue (9, 255, 0, 1, true).XsetCurrentValue (0, 255, 0, 4, 1.0).XsetCurrentValue (0, 255, 0, 6, 10.0);
        h.Xinitialize();
        // One pass writes the starting 0, then treats the stored true with no input as a release:
        // 0 + 1 = 1, within the limit of 10.
        runTable (h, { { {}, { result ("0"), state (1, false), result ("1") }, { { 0, 1.0 } } } });
    }
}

} // namespace xctlnumericmodulestest
