#include "modules/logic/LogicModuleTestSupport.h"
#include "modules/logic/XCTLLogicDelayModules.h"
#include "modules/logic/XCTLLogicPulseModules.h"
#include <chrono>
#include <cstdlib>

namespace xctltimedlogicmodulestest
{

using namespace logictest;

namespace
{
    // One call of a timeline: at a time, optionally an input written (-1: none), the reports
    // expected and whether the module wants processing afterwards.
    struct Call
    {
        juce::int64 time;
        int input;
        Rows expected;
    };

    void runTimeline (XLogicModuleHarness& h, const std::vector<Call>& calls, int point = 0)
    {
        for (const auto& call : calls)
        {
            if (call.input >= 0)
                h.XsetInput (point, juce::var (call.input == 1));
            EXPECT_EQ (h.XpassAt (call.time), call.expected) << "at " << call.time;
        }
    }

    const auto delayIn = [] (const char* text) { return row ("LDELAY_C", 9, 0, 0, text); };
    const auto delayOut = [] (const char* text) { return row ("LDELAY_C", 9, 0, 1, text); };
    const auto flickIn = [] (const char* text) { return row ("LFLICK_C", 9, 0, 0, text); };
    const auto flickOut = [] (const char* text) { return row ("LFLICK_C", 9, 0, 1, text); };
    const auto timerOut = [] (const char* text) { return row ("LTIMER_C", 9, 255, 0, text); };
    const auto trigOut = [] (const char* text) { return row ("LTRIG__C", 9, 255, 1, text); };
    const auto trigIn = [] (int n, const char* text) { return row ("LTRIG__C", 9, n, 0, text); };
}

class XCTLTimedLogicModulesTest : public LogicModuleTest {};

TEST_F (XCTLTimedLogicModulesTest, DelayReplaysEveryEdgeAfterItsTimeAndTheLatestDueEventDecides)
{
    {
        SCOPED_TRACE ("on time 1000, off time 200: a pulse shorter than the difference ends true");
        XLogicModuleHarness h (C_delay);
        h.XsetCurrentValue (0, 255, 0, 2, 1000).XsetCurrentValue (0, 255, 0, 3, 200);
        h.Xinitialize();
        // The first processing schedules an event for every present input: none is present.
        runTimeline (h, { { -10, -1, {} },
                          { 0, 1, { delayIn ("1") } },
                          { 100, 0, { delayIn ("0") } },
                          { 299, -1, {} },
                          { 300, -1, { delayOut ("0") } },
                          { 999, -1, {} },
                          { 1000, -1, { delayOut ("1") } } });
        EXPECT_TRUE ((bool) h.Xoutput (0));
        EXPECT_FALSE (h.XneedsProcessing());
    }
    {
        SCOPED_TRACE ("on event due 500 and off event due 700 in one call: false, one report");
        XLogicModuleHarness h (C_delay);
        h.XsetCurrentValue (0, 255, 0, 2, 500).XsetCurrentValue (0, 255, 0, 3, 600);
        h.Xinitialize();
        runTimeline (h, { { 0, 1, { delayIn ("1") } }, { 100, 0, { delayIn ("0") } }, { 800, -1, { delayOut ("0") } } });
        EXPECT_FALSE ((bool) h.Xoutput (0));
    }
    {
        SCOPED_TRACE ("off event due 500 and on event due 700: true; the earlier off event is dropped");
        XLogicModuleHarness h (C_delay);
        h.XsetCurrentValue (0, 255, 0, 2, 600).XsetCurrentValue (0, 255, 0, 3, 500);
        h.XsetCurrentValue (9, 0, 0, 0, true);
        h.Xinitialize();
        runTimeline (h, { { 0, 0, { delayIn ("0") } }, { 100, 1, { delayIn ("1") } }, { 800, -1, { delayOut ("1") } } });
        EXPECT_TRUE ((bool) h.Xoutput (0));
    }
    {
        SCOPED_TRACE ("an input written again with its value schedules another event");
        XLogicModuleHarness h (C_delay);
        h.XsetCurrentValue (0, 255, 0, 2, 200).XsetCurrentValue (0, 255, 0, 3, 200);
        h.Xinitialize();
        runTimeline (h, { { 0, 1, { delayIn ("1") } }, { 200, -1, { delayOut ("1") } }, { 300, 1, {} },
                          { 500, -1, { delayOut ("1") } } });
    }
}

TEST_F (XCTLTimedLogicModulesTest, DelayNetworkUpdatesSetTimesAndRescheduleEveryPresentInput)
{
    XLogicModuleHarness h (C_delay, 2);
    auto& delay = h.as<XCTLLDELAY_CComponent>();
    h.XsetCurrentValue (0, 255, 0, 2, 200).XsetCurrentValue (0, 255, 0, 3, 200);
    h.Xinitialize();
    h.XsetInput (0, true);
    h.XpassAt (0);
    h.XpassAt (200);
    EXPECT_FALSE (h.XneedsProcessing());

    struct Update { int channel; int parameter; bool accepted; };
    const Update updates[] = { { 255, 0, false }, { 2, 2, false }, { 255, 7, false }, { 1, 1, true }, { 255, 2, true } };
    for (const auto& u : updates)
    {
        SCOPED_TRACE (juce::String (u.channel) + "/" + juce::String (u.parameter));
        delay.XupdateModuleParamFromNetwork ((juce::uint8) u.channel, 0, (juce::uint8) u.parameter, "1000");
        EXPECT_EQ (delay.XisProcessRequested(), u.accepted);
        if (! u.accepted)
            continue;
        // The request makes every present input schedule an event again with its value.
        h.XpassAt (300);
    }
    // The first request scheduled with the on time of then (due 500), the second with 1000.
    EXPECT_TRUE (h.XneedsProcessing());
    EXPECT_EQ (h.XpassAt (499), Rows {});
    EXPECT_EQ (h.XpassAt (500), Rows { delayOut ("1") });
    EXPECT_EQ (h.XpassAt (1299), Rows {});
    EXPECT_EQ (h.XpassAt (1300), Rows { delayOut ("1") });
    EXPECT_FALSE (h.XneedsProcessing());
}

// An input that toggles at every call queues an event per call; each queue keeps at most the
// pending cap: over it, the newest event takes the place of the queue's last one (logged once
// per burst), so the output still ends with the input's last value. Events due at the same time
// in one queue are one event.
TEST_F (XCTLTimedLogicModulesTest, DelayQueuesStayWithinTheCapAndTheLatestEdgeStillArrives)
{
    CapScope cap (4);
    XLogicModuleHarness h (C_delay, 2);
    auto& delay = h.as<XCTLLDELAY_CComponent>();
    h.XsetCurrentValue (0, 255, 0, 2, 1000).XsetCurrentValue (0, 255, 0, 3, 1000);
    h.Xinitialize();
    // Channel 1 is written true twice in the same millisecond: one event.
    h.XsetInput (1, true);
    h.XpassAt (0);
    h.XsetInput (1, true);
    h.XpassAt (0);
    EXPECT_EQ (delay.XgetNumPending (1), 1);
    for (juce::int64 t = 1; t <= 99; ++t)
    {
        h.XsetInput (0, t % 2 == 1);
        h.XpassAt (t);
        EXPECT_LE (delay.XgetNumPending (0), 8) << t;
    }
    EXPECT_EQ (delay.XgetNumPending (0), 8);
    EXPECT_EQ (countLog ("LDELAY_C: pending list full"), 2);   // the on and the off queue
    // The edges that were kept fire; the last one (true, written at 99) decides the end.
    h.XpassAt (1002);
    bool lastOutput = false;
    for (juce::int64 t = 1003; t <= 1200; ++t)
    {
        h.XpassAt (t);
        lastOutput = (bool) h.Xoutput (0);
    }
    EXPECT_TRUE (lastOutput);
    EXPECT_TRUE ((bool) h.Xoutput (1));
    EXPECT_FALSE (h.XneedsProcessing());
    EXPECT_EQ (delay.XgetNumPending (0), 0);
    // A new burst is logged again.
    for (juce::int64 t = 2000; t < 2020; ++t)
    {
        h.XsetInput (0, t % 2 == 0);
        h.XpassAt (t);
    }
    EXPECT_EQ (countLog ("LDELAY_C: pending list full"), 4);
}

TEST_F (XCTLTimedLogicModulesTest, FlickerFilterPassesOnlyValuesThatHoldForTheFilterDelay)
{
    {
        SCOPED_TRACE ("a flicker restarts the wait and the unchanged output is written and reported again");
        XLogicModuleHarness h (C_flicker);
        h.XsetCurrentValue (0, 255, 0, 2, 1000);
        h.Xinitialize();
        runTimeline (h, { { 0, 1, { flickIn ("1") } }, { 400, 0, { flickIn ("0") } }, { 1000, -1, {} },
                          { 1399, -1, {} }, { 1400, -1, { flickOut ("0") } } });
        EXPECT_TRUE (h.XoutputWritten (0));
    }
    {
        SCOPED_TRACE ("a value that holds reaches the output at the first call at or after the delay");
        XLogicModuleHarness h (C_flicker);
        h.XsetCurrentValue (0, 255, 0, 2, 1000);
        h.Xinitialize();
        runTimeline (h, { { 0, 1, { flickIn ("1") } }, { 999, -1, {} }, { 1250, -1, { flickOut ("1") } }, { 3000, -1, {} } });
        EXPECT_FALSE (h.XneedsProcessing());
    }
    {
        SCOPED_TRACE ("a filter delay of 0 passes a new value in the same call");
        XLogicModuleHarness h (C_flicker);
        h.XsetCurrentValue (0, 255, 0, 2, 0);
        h.Xinitialize();
        runTimeline (h, { { 0, 1, { flickIn ("1"), flickOut ("1") } } });
    }
}

TEST_F (XCTLTimedLogicModulesTest, TimerPulsesOnceEveryTriggerTimeWhileStarted)
{
    XLogicModuleHarness h (C_timer);
    auto& timer = h.as<XCTLLTIMER_CComponent>();
    h.XsetCurrentValue (0, 255, 0, 1, true).XsetCurrentValue (0, 255, 0, 2, 1000);
    h.Xinitialize();

    // Calls every 100 ms from T = 5000: armed at T, fires at the first call after T + 1000.
    std::vector<Call> calls;
    for (juce::int64 t = 5000; t <= 7300; t += 100)
    {
        Rows expected;
        if (t == 6100 || t == 7300)
            expected = { timerOut ("1") };
        if (t == 6200)
            expected = { timerOut ("0") };
        calls.push_back ({ t, -1, expected });
    }
    runTimeline (h, calls);
    EXPECT_TRUE (h.XneedsProcessing());

    // Stopped while a pulse is pending: the pulse still ends.
    timer.XupdateModuleParamFromNetwork (255, 0, 1, "0");
    EXPECT_EQ (h.XpassAt (7400), Rows { timerOut ("0") });
    EXPECT_EQ (h.XpassAt (9000), Rows {});
    EXPECT_FALSE (h.XneedsProcessing());

    // Channels other than 255 reach nothing (the timer has no inputs).
    timer.XupdateModuleParamFromNetwork (0, 0, 1, "1");
    EXPECT_FALSE (timer.XisProcessRequested());
}

TEST_F (XCTLTimedLogicModulesTest, TimerWithTriggerTimeZeroNeverFires)
{
    XLogicModuleHarness h (C_timer);
    h.XsetCurrentValue (0, 255, 0, 1, true).XsetCurrentValue (0, 255, 0, 2, 0);
    h.Xinitialize();
    for (juce::int64 t = 0; t < 5000; t += 100)
        EXPECT_EQ (h.XpassAt (t), Rows {});
}

TEST_F (XCTLTimedLogicModulesTest, TriggerQueueTurnsEveryRisingEdgeIntoOnePulseAtLeastOneWidthApart)
{
    {
        SCOPED_TRACE ("one edge after a long quiet: true in the same call, false at the first call after the width");
        XLogicModuleHarness h (C_trigger, 1);
        h.XsetCurrentValue (0, 255, 0, 2, 200);
        h.Xinitialize();
        runTimeline (h, { { 10000, 1, { trigIn (0, "1"), trigOut ("1") } }, { 10199, -1, {} }, { 10200, -1, { trigOut ("0") } } });
    }
    for (const bool oneCall : { true, false })
    {
        SCOPED_TRACE (oneCall ? "three edges in one call" : "three edges in calls 10 ms apart");
        XLogicModuleHarness h (C_trigger, 3);
        h.XsetCurrentValue (0, 255, 0, 2, 200);
        h.Xinitialize();
        const juce::int64 t = 10000;
        for (int n = 0; n < 3; ++n)
        {
            h.XsetInput (n, true);
            if (! oneCall)
                h.XpassAt (t + 10 * n);
        }
        if (oneCall)
            h.XpassAt (t);
        EXPECT_TRUE ((bool) h.Xoutput (0));
        // Pulses T..T+200, T+400..T+600, T+800..T+1000, seen by calls every 10 ms.
        juce::String changes;
        bool last = true;
        for (juce::int64 now = t + 30; now <= t + 1100; now += 10)
        {
            h.XpassAt (now);
            if ((bool) h.Xoutput (0) != last)
            {
                last = (bool) h.Xoutput (0);
                changes << (int) (now - t) << (last ? "+" : "-") << " ";
            }
        }
        EXPECT_EQ (changes, "200- 400+ 600- 800+ 1000- ");
    }
}

// Rising edges faster than pulses can be shown queue pulses up to the pending cap; later edges
// are refused with a log line (once per burst) and the queued pulses all appear.
TEST_F (XCTLTimedLogicModulesTest, TriggerQueueKeepsAtMostTheCapOfPulses)
{
    CapScope cap (4);
    XLogicModuleHarness h (C_trigger, 1);
    auto& trigger = h.as<XCTLLTRIG__CComponent>();
    h.XsetCurrentValue (0, 255, 0, 2, 200);
    h.Xinitialize();
    const juce::int64 t = 10000;
    for (int n = 0; n < 40; ++n)
    {
        h.XsetInput (0, n % 2 == 0);
        h.XpassAt (t + n);
        EXPECT_LE (trigger.XgetNumQueuedPulses(), 4) << n;
    }
    EXPECT_EQ (trigger.XgetNumQueuedPulses(), 4);
    EXPECT_EQ (countLog ("LTRIG__C: pending list full"), 1);
    int pulses = 1;   // the first started at once
    bool last = true;
    for (juce::int64 now = t + 40; now <= t + 3000; now += 10)
    {
        h.XpassAt (now);
        if ((bool) h.Xoutput (0) != last)
        {
            last = (bool) h.Xoutput (0);
            pulses += last ? 1 : 0;
        }
    }
    EXPECT_EQ (pulses, 4);
    EXPECT_FALSE (h.XneedsProcessing());
}

TEST_F (XCTLTimedLogicModulesTest, TriggerQueueKeepsOneWidthAfterThePreviousPulse)
{
    XLogicModuleHarness h (C_trigger, 1);
    h.XsetCurrentValue (0, 255, 0, 2, 200);
    h.Xinitialize();
    const juce::int64 e = 20200;
    h.XsetInput (0, true);
    h.XpassAt (e - 200);
    EXPECT_EQ (h.XpassAt (e), Rows { trigOut ("0") });
    h.XsetInput (0, false);
    h.XpassAt (e + 10);

    {
        SCOPED_TRACE ("an edge 50 ms after the end: the pulse runs from E + 200 to E + 400");
        h.XsetInput (0, true);
        EXPECT_EQ (h.XpassAt (e + 50), Rows { trigIn (0, "1") });
        EXPECT_EQ (h.XpassAt (e + 199), Rows {});
        EXPECT_EQ (h.XpassAt (e + 200), Rows { trigOut ("1") });
        EXPECT_EQ (h.XpassAt (e + 400), Rows { trigOut ("0") });
    }
    {
        SCOPED_TRACE ("the next call only after the whole pulse: no output change, the pulse end is still kept");
        const juce::int64 e2 = e + 400;
        h.XsetInput (0, false);
        h.XpassAt (e2 + 10);
        h.XsetInput (0, true);
        EXPECT_EQ (h.XpassAt (e2 + 50), Rows { trigIn (0, "1") });
        EXPECT_EQ (h.XpassAt (e2 + 500), Rows {});
        EXPECT_FALSE ((bool) h.Xoutput (0));
        // The pulse ended at E2 + 400: a new edge waits until E2 + 600.
        h.XsetInput (0, false);
        h.XpassAt (e2 + 510);
        h.XsetInput (0, true);
        EXPECT_EQ (h.XpassAt (e2 + 520), Rows { trigIn (0, "1") });
        EXPECT_EQ (h.XpassAt (e2 + 599), Rows {});
        EXPECT_EQ (h.XpassAt (e2 + 600), Rows { trigOut ("1") });
    }
}

TEST_F (XCTLTimedLogicModulesTest, ModulesKeepTimeOnlyByTheirClockAndAJumpFiresWhatFellDueOnce)
{
    XLogicModuleHarness timerHarness (C_timer);
    timerHarness.XsetCurrentValue (0, 255, 0, 1, true).XsetCurrentValue (0, 255, 0, 2, 1000);
    timerHarness.Xinitialize();
    XLogicModuleHarness delayHarness (C_delay);
    delayHarness.XsetCurrentValue (0, 255, 0, 2, 1000).XsetCurrentValue (0, 255, 0, 3, 1000);
    delayHarness.Xinitialize();

    timerHarness.XpassAt (0);
    delayHarness.XsetInput (0, true);
    delayHarness.XpassAt (0);
    delayHarness.XsetInput (0, false);
    delayHarness.XpassAt (10);

    // Real time passes while the clock stands: nothing falls due.
    juce::Thread::sleep (20);
    for (int n = 0; n < 5; ++n)
    {
        EXPECT_EQ (timerHarness.XpassAt (500), Rows {});
        EXPECT_EQ (delayHarness.XpassAt (500), Rows {});
    }

    // A jump of an hour: the timer pulses once, the delay's two events fire in one call, the
    // later one deciding.
    const juce::int64 hour = 3600 * 1000;
    EXPECT_EQ (timerHarness.XpassAt (hour), Rows { timerOut ("1") });
    EXPECT_EQ (timerHarness.XpassAt (hour + 1), Rows { timerOut ("0") });
    EXPECT_EQ (timerHarness.XpassAt (hour + 2), Rows {});
    EXPECT_EQ (delayHarness.XpassAt (hour), Rows { delayOut ("0") });
    EXPECT_FALSE (delayHarness.XneedsProcessing());
}

TEST_F (XCTLTimedLogicModulesTest, TheDefaultClockIsMonotonic)
{
    auto& clock = XCTLClock::XgetMonotonicClock();
    const auto steady = std::chrono::duration_cast<std::chrono::milliseconds> (
                            std::chrono::steady_clock::now().time_since_epoch()).count();
    const auto first = clock.XgetMilliseconds();
    EXPECT_LE (std::abs (first - (juce::int64) steady), 1000);
    EXPECT_GE (clock.XgetMilliseconds(), first);
}

} // namespace xctltimedlogicmodulestest
