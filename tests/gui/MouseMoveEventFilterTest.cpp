#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "gui/surface/XMouseMoveEventFilter.h"

namespace mousemoveeventfiltertest
{

namespace
{
    // Longer than the filter's 40 ms window: once a timer of this length fires, a pending
    // delivery has been made.
    constexpr int C_pastTheFilter = 60;

    struct Recorder : XMouseFilterEventListener
    {
        void XmouseFilterEventHandler (VelmarMouseEventType type, int a, int b, int c, int d) override
        {
            events.push_back ({ (int) type, a, b, c, d });
            if (onCall)
                onCall();
        }
        std::vector<std::array<int, 5>> events;
        std::function<void()> onCall;
    };

    struct FilterFixture : ::testing::Test
    {
        void TearDown() override { XMouseMoveEventFilter::XdeleteInstance(); }
        XMouseMoveEventFilter& filter = *XMouseMoveEventFilter::XgetInstance();
    };
}

TEST_F (FilterFixture, ManyPostsGiveOneDeliveryWithTheLastValuesAndKind)
{
    Recorder r;
    filter.XaddMouseEventListener (&r);
    filter.XaddMouseEventListener (&r);        // once only
    filter.XaddMouseEventListener (nullptr);   // ignored
    for (int i = 0; i < 9; ++i)
        filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, i, i + 1, 0, 0);
    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_CANVAS_DRAG, 10, 20, 30, 40);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! r.events.empty(); }, 5000));
    XrunUntilTimersDueWithin (C_pastTheFilter);
    ASSERT_EQ (r.events.size(), 1u);
    EXPECT_EQ (r.events[0], (std::array<int, 5> { 2, 10, 20, 30, 40 }));

    // The next post opens a new window.
    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, 1, 2, 3, 4);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return r.events.size() > 1; }, 5000));
    XrunUntilTimersDueWithin (C_pastTheFilter);
    ASSERT_EQ (r.events.size(), 2u);
    EXPECT_EQ (r.events[1], (std::array<int, 5> { 1, 1, 2, 3, 4 }));
}

// A post inside the window does not put the delivery off. The timers' order decides, not the
// clock: JUCE calls due timers in the order of their due times, all counted on one clock. The
// probe (20 ms, started after the first post) is due before the window ends; there it starts
// the reference (30 ms) and then posts again. The window ends at most 40 ms after the first
// post, the reference at least 50 ms after it, so the delivery comes first, however late the
// message loop runs them; a window restarted by the second post would end after the reference.
TEST_F (FilterFixture, PostInsideTheWindowDoesNotPutTheDeliveryOff)
{
    struct Callback : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            fired = true;
            action();
        }
        std::function<void()> action;
        bool fired = false;
    };

    Recorder r;
    filter.XaddMouseEventListener (&r);
    // An attempt counts only when the probe fires inside the window: the test thread can be held
    // for 20 ms between the first post and the probe's start.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        r.events.clear();
        Callback probe, reference;
        bool windowEndedBeforeTheProbe = false;
        std::vector<std::array<int, 5>> deliveredBeforeTheReference;
        reference.action = [&] { deliveredBeforeTheReference = r.events; };
        probe.action = [&]
        {
            windowEndedBeforeTheProbe = ! r.events.empty();
            if (windowEndedBeforeTheProbe)
                return;
            reference.startTimer (30);
            filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_CANVAS_DRAG, 10, 20, 30, 40);
        };

        filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, 1, 2, 0, 0);
        probe.startTimer (20);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return reference.fired || windowEndedBeforeTheProbe; }, 30000));
        if (windowEndedBeforeTheProbe)
            continue;

        ASSERT_EQ (deliveredBeforeTheReference.size(), 1u) << "the second post put the delivery off";
        EXPECT_EQ (deliveredBeforeTheReference[0], (std::array<int, 5> { 2, 10, 20, 30, 40 }));
        XrunUntilTimersDueWithin (C_pastTheFilter);
        EXPECT_EQ (r.events.size(), 1u);
        return;
    }
    FAIL() << "the window ended before a 20 ms timer started after the first post, ten times";
}

TEST_F (FilterFixture, CancelDropsThePendingEvent)
{
    Recorder r;
    filter.XaddMouseEventListener (&r);
    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, 5, 5, 0, 0);
    filter.XcancelMouseEvent();
    EXPECT_EQ (XMouseMoveEventFilter::C_mouseEventType, VELMAR_MOUSE_EVENT_NONE);
    XrunUntilTimersDueWithin (C_pastTheFilter);
    EXPECT_TRUE (r.events.empty());

    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, 7, 8, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! r.events.empty(); }, 5000));
    XrunUntilTimersDueWithin (C_pastTheFilter);
    ASSERT_EQ (r.events.size(), 1u);
    EXPECT_EQ (r.events[0][1], 7);
}

TEST_F (FilterFixture, ListenerRemovingItselfDoesNotDisturbTheOthers)
{
    Recorder first, middle, last;
    filter.XaddMouseEventListener (&first);
    filter.XaddMouseEventListener (&middle);
    filter.XaddMouseEventListener (&last);
    last.onCall = [&] { filter.XremoveMouseEventListener (&last); };
    filter.XremoveMouseEventListener (nullptr);

    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, 1, 1, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return first.events.size() == 1; }, 5000));
    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, 2, 2, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return first.events.size() == 2; }, 5000));
    XrunUntilTimersDueWithin (C_pastTheFilter);
    EXPECT_EQ (last.events.size(), 1u);
    EXPECT_EQ (middle.events.size(), 2u);
    EXPECT_EQ (first.events.size(), 2u);
}

TEST_F (FilterFixture, PostWithoutListenersDeliversNothing)
{
    filter.XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, 1, 1, 0, 0);
    XrunUntilTimersDueWithin (C_pastTheFilter);
    Recorder late;
    filter.XaddMouseEventListener (&late);
    XrunUntilTimersDueWithin (C_pastTheFilter);
    EXPECT_TRUE (late.events.empty());
}

} // namespace mousemoveeventfiltertest
