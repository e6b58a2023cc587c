/*
 * Tests the logic, numeric and binary store modules and the matching feedback modules through the
 * harness. Each case seeds current values, initializes, and runs a list of passes. A pass may
 * write input 0, then checks the report rows and what output 0 received in that pass. The other
 * tests send parameter updates from the network and check which are accepted and what they change.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "modules/logic/XCTLFeedbackModuleKinds.h"
#include "modules/logic/XCTLStoreModuleKinds.h"
#include <cmath>

namespace xctlstoreandfeedbackmodulestest
{

using namespace logictest;

namespace
{
    // One pass of a table: the input (void: none written), the reports and the output written
    // in the pass (void: not written).
    struct Pass
    {
        juce::var input;
        Rows expected;
        juce::var written;
    };

    // Turns a var into text so expected and actual values can be compared. Void becomes "-",
    // binary data becomes "bytes " plus hex with no separators, and everything else goes through
    // double. Comparing text lets a NaN match a NaN, which never equals itself as a double.
    std::string text (const juce::var& v)
    {
        if (v.isVoid())
            return "-";
        if (const auto* block = v.getBinaryData())
            return "bytes " + juce::String::toHexString (block->getData(), (int) block->getSize(), 0).toStdString();
        if (v.isBool())
            return v ? "true" : "false";
        return juce::String ((double) v).toStdString();
    }

    // Writes input 0 only when the pass gives one, so a void input tests a pass with no new value.
    // The counter n tags each failure with the index of its pass.
    void runPasses (XLogicModuleHarness& h, const std::vector<Pass>& passes)
    {
        int n = 0;
        for (const auto& pass : passes)
        {
            if (! pass.input.isVoid())
                h.XsetInput (0, pass.input);
            EXPECT_EQ (h.Xpass(), pass.expected) << "pass " << n;
            // An output not written in this pass is compared as void ("-"), so a pass whose
            // written value is {} requires that nothing was written.
            EXPECT_EQ (text (h.XoutputWritten (0) ? h.Xoutput (0) : juce::var()), text (pass.written)) << "pass " << n;
            ++n;
        }
    }

    // Used both as an input and as an expected value; the comparisons go through text().
    const double notANumber = std::nan ("");
}

class XCTLStoreAndFeedbackModulesTest : public LogicModuleTest {};

TEST_F (XCTLStoreAndFeedbackModulesTest, StoresPassANewInputToTheOutputAndTheStoredValue)
{
    struct Case
    {
        const char* title;
        VelmarObjectID id;
        const char* name;
        juce::var lastInput;
        std::vector<Pass> passes;
    };
    // A stored change is expected as two report rows with the same text: row (9, 0, 0) and row (5,
    // 0, 2).
    const auto both = [] (const char* name, const std::string& t)
    {
        return Rows { row (name, 9, 0, 0, t), row (name, 5, 0, 2, t) };
    };
    // The second pass of each case repeats the input and expects neither a report nor a write. A
    // NaN written twice is reported and written both times. For the binary store, the empty block
    // after 01ab counts as a change and is reported with empty text.
    const Case cases[] = {
        { "LSTORE", C_logicStore, "LSTORE_C", false,
          { { true, both ("LSTORE_C", "1"), true }, { true, {}, {} }, { false, both ("LSTORE_C", "0"), false } } },
        { "NSTORE", C_numericStore, "NSTORE_C", 1.5,
          { { 2.25, both ("NSTORE_C", "2.25"), 2.25 }, { 2.25, {}, {} },
            { notANumber, both ("NSTORE_C", juce::String (notANumber).toStdString()), notANumber },
            { notANumber, both ("NSTORE_C", juce::String (notANumber).toStdString()), notANumber } } },
        { "BSTORE", C_binaryStore, "BSTORE_C", bytes ({}),
          { { bytes ({ 0x01, 0xAB }), both ("BSTORE_C", "01ab"), bytes ({ 0x01, 0xAB }) }, { bytes ({ 0x01, 0xAB }), {}, {} },
            // A number is not a byte stream: the channel is left alone.
            { 7, {}, {} }, { bytes ({}), both ("BSTORE_C", ""), bytes ({}) } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (c.id);
        // Seeds the last input before Xinitialize, so the first pass compares against it. For
        // example, LSTORE starts at false, so the first input true is reported as "1".
        h.XsetCurrentValue (9, 0, 0, 0, c.lastInput);
        h.Xinitialize();
        runPasses (h, c.passes);
    }
}

TEST_F (XCTLStoreAndFeedbackModulesTest, StoreValueFromTheNetworkIsStoredWithoutTouchingTheOutput)
{
    // The second argument gives the module two channels, so channel 2 is out of range in the
    // update list below.
    XLogicModuleHarness h (C_logicStore, 2);
    auto& store = h.as<XCTLLSTORE_CComponent>();
    h.Xinitialize();
    // An initial pass runs first, so later passes show only what the updates cause.
    h.Xpass();

    struct Update { int channel; int parameter; const char* text; bool accepted; };
    // Rejected updates use channel 255, out-of-range channel 2, or parameter 0. The last update
    // sets channel 0 from the text "01", which the final checks expect to read as true.
    const Update updates[] = { { 255, 2, "1", false }, { 2, 2, "1", false }, { 0, 0, "1", false }, { 1, 2, "1", true },
                               { 0, 2, "01", true } };
    for (const auto& u : updates)
    {
        SCOPED_TRACE (juce::String (u.channel) + "/" + juce::String (u.parameter));
        store.XupdateModuleParamFromNetwork ((juce::uint8) u.channel, 0, (juce::uint8) u.parameter, u.text);
        EXPECT_EQ (store.XisProcessRequested(), u.accepted);
        // Even an accepted update gives no report and no output write in the following pass.
        EXPECT_EQ (h.Xpass(), Rows {});
        EXPECT_FALSE (h.XoutputWritten (0));
        EXPECT_FALSE (h.XoutputWritten (1));
    }
    EXPECT_TRUE (store.XgetStoredValue (0));
    EXPECT_TRUE (store.XgetStoredValue (1));

    XLogicModuleHarness b (C_binaryStore);
    b.Xinitialize();
    // The binary store takes the parameter text as hex and stores the bytes 0x01 0xAB.
    b.as<XCTLBSTORE_CComponent>().XupdateModuleParamFromNetwork (0, 0, 2, "01ab");
    EXPECT_EQ (b.as<XCTLBSTORE_CComponent>().XgetStoredValue (0), juce::MemoryBlock ("\x01\xab", 2));
}

TEST_F (XCTLStoreAndFeedbackModulesTest, FeedbackPutsOutWhatItTookOnePassLater)
{
    struct Case
    {
        const char* title;
        VelmarObjectID id;
        const char* name;
        juce::var initial;
        std::vector<Pass> passes;
    };
    const auto in = [] (const char* name, const std::string& t) { return Rows { row (name, 9, 0, 0, t) }; };
    // In every case the written column trails the input column by one pass. The first pass puts
    // out the seeded initial value, and a pass with no earlier input writes nothing.
    const Case cases[] = {
        { "LFB: the initial value, then each written input one pass later", C_logicFeedback, "LFB____C", true,
          { { {}, {}, true }, { {}, {}, {} }, { false, {}, {} }, { {}, {}, false }, { {}, {}, {} },
            // Written with the value it holds: not reported, but put out again.
            { false, {}, {} }, { {}, {}, false }, { true, in ("LFB____C", "1"), {} }, { {}, {}, true } } },
        { "NFB: a NaN is reported every time it is written", C_numericFeedback, "NFB____C", 0.5,
          { { 2.0, in ("NFB____C", "2"), 0.5 }, { {}, {}, 2.0 },
            { notANumber, in ("NFB____C", juce::String (notANumber).toStdString()), {} },
            { notANumber, in ("NFB____C", juce::String (notANumber).toStdString()), notANumber } } },
        { "BFB: equal bytes are put out again unreported; a value that is no byte stream is ignored", C_binaryFeedback, "BFB____C",
          bytes ({ 9 }),
          { { bytes ({ 1, 2 }), in ("BFB____C", "0102"), bytes ({ 9 }) }, { bytes ({ 1, 2 }), {}, bytes ({ 1, 2 }) },
            { 5, {}, bytes ({ 1, 2 }) }, { {}, {}, {} } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        XLogicModuleHarness h (c.id);
        // Seeds the initial value (parameter 2) that the first pass puts out.
        h.XsetCurrentValue (0, 0, 0, 2, c.initial);
        h.Xinitialize();
        // Initializing alone is expected not to request processing.
        EXPECT_FALSE (h.XneedsProcessing());
        runPasses (h, c.passes);
    }
}

TEST_F (XCTLStoreAndFeedbackModulesTest, FeedbackInitialValueFromTheNetworkCountsOnlyWhileTheOutputIsAbsent)
{
    XLogicModuleHarness h (C_logicFeedback, 2);
    auto& feedback = h.as<XCTLLFB____CComponent>();
    h.Xinitialize();

    // Channel 3 of a module of two channels, channel 255 and other parameters: ignored, so the
    // first pass puts out the initial values of the definition (false) but for channel 1.
    for (const auto& [channel, parameter] : { std::pair { 3, 2 }, std::pair { 255, 2 }, std::pair { 0, 0 } })
        feedback.XupdateModuleParamFromNetwork ((juce::uint8) channel, 0, (juce::uint8) parameter, "1");
    // Only this update is accepted, so it alone requests processing.
    feedback.XupdateModuleParamFromNetwork (1, 0, 2, "1");
    EXPECT_TRUE (feedback.XisProcessRequested());
    // This pass consumes the request, putting out false on channel 0 and the received true on
    // channel 1.
    h.Xpass();
    EXPECT_FALSE (feedback.XisProcessRequested());
    EXPECT_FALSE ((bool) h.Xoutput (0));
    EXPECT_TRUE ((bool) h.Xoutput (1));
    // Channel 255 is still rejected after the pass.
    feedback.XupdateModuleParamFromNetwork (255, 0, 2, "1");
    EXPECT_FALSE (feedback.XisProcessRequested());

    // The output is present now: a new initial value changes nothing on it.
    feedback.XupdateModuleParamFromNetwork (1, 0, 2, "0");
    h.Xpass();
    EXPECT_FALSE (h.XoutputWritten (1));
    EXPECT_TRUE ((bool) h.Xoutput (1));
}

} // namespace xctlstoreandfeedbackmodulestest
