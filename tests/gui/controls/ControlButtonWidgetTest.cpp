/*
 * Drives control button widgets with synthetic presses and releases on a fake control clock, and
 * checks the values each button type writes to its model and its proxy. The fixture installs
 * FakeControlClock as the clock instance for its whole life, so hold and repeat timing moves only
 * when a test moves now. runTimer advances that time by the widget's own timer interval and calls
 * timerCallback by hand, recording each change of displayRawValue. Buttons are added to the model
 * and bound to parameter 1 before makeDisplay builds the widgets, and the widgets then show the
 * type, reverse, hold and repeat set on the model.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XControlClock.h"
#include "gui/controls/XGUIControlButtonComponent.h"
#include "controls/XControlButtonComponent.h"

namespace controlbuttonwidgettest
{

using namespace widgettest;

namespace
{
    // The control clock driven by the test.
    struct FakeControlClock : XControlClock
    {
        // Registering here and clearing in the destructor keeps the clock instance from pointing
        // at a destroyed object; as a fixture member it is in place before any test body runs.
        FakeControlClock() { XControlClock::XsetInstance (this); }
        ~FakeControlClock() override { XControlClock::XsetInstance (nullptr); }
        juce::int64 XnowMilliseconds() override { return now; }
        // Tests read a start from here and measure only from it, so no expectation depends on this
        // absolute value.
        juce::int64 now = 5000000;
    };

    class ControlButtonWidgetTest : public WidgetTest
    {
    protected:
        // A button on the Level parameter (0 to 100, step 5) of the online device.
        XControlButtonComponent* addButton (juce::int32 type, bool reverse = false, int x = 10)
        {
            // addControl can give null, and the helper passes that on before bind, which needs a
            // real control.
            auto* button = addControl<XControlButtonComponent> (C_buttonModelID, x, 10, 60, 40);
            if (button == nullptr)
                return nullptr;
            bind (*button, 1);
            button->buttonType = type;
            button->reverse = reverse;
            // 40 differs from both ends of the 0 to 100 range, so the tables can tell a push
            // type's release value from a toggle's.
            button->configuredValue = 40;
            return button;
        }

        XGUIControlButtonComponent* buttonWidget (const XComponent& model)
        {
            return widgetOf<XGUIControlButtonComponent> (model);
        }

        static void press (XGUIControlButtonComponent& widget)
        {
            // (10, 10) lies inside the 60 by 40 button, so the event lands on it.
            widget.mouseDown (mouse (widget, { 10, 10 }, left()));
        }

        static void release (XGUIControlButtonComponent& widget)
        {
            widget.mouseUp (mouse (widget, { 10, 10 }, left()));
        }

        // Lets the widget's timer run on the fake clock up to a time; every value the control
        // takes is recorded with the time relative to start.
        void runTimer (XGUIControlButtonComponent& widget, XControlButtonComponent& button, juce::int64 start, juce::int64 until,
                       std::vector<std::pair<int, int>>& sent)
        {
            auto last = button.displayRawValue;
            // The loop stops when the widget stops its timer, or when the next tick would pass
            // start + until. The clock is never moved past that bound, so the caller can then set
            // it to the exact release time. With a 50 ms interval, start 0 and until 120, it ticks
            // at 50 and 100 and stops because 150 > 120.
            while (widget.isTimerRunning() && clock.now + widget.getTimerInterval() <= start + until)
            {
                clock.now += widget.getTimerInterval();
                widget.timerCallback();
                // Only changes are recorded, so a tick that leaves the value alone adds nothing
                // and the list holds just the transitions.
                if (button.displayRawValue != last)
                {
                    last = button.displayRawValue;
                    sent.push_back ({ (int) (clock.now - start), last });
                }
            }
        }

        // Each test gets its own clock, installed before the display is made and removed after it
        // is gone.
        FakeControlClock clock;
    };
}

TEST_F (ControlButtonWidgetTest, EveryTypeByValueAndReverse)
{
    // Push types send VALUE (40) on release; toggles switch between the ends; momentary types
    // send the on value when pressed and the off value when released after the hold time.
    struct Case { juce::int32 type; bool reverse; juce::int32 start; juce::int32 afterPress; juce::int32 afterRelease; bool onAfter; };
    std::vector<Case> cases;
    // Every type is tried once unreversed and once reversed.
    for (bool reverse : { false, true })
    {
        // Push types stay at 0 while held and send 40 on release; they read as on afterwards
        // unless reversed.
        for (juce::int32 type : { 1, 2, 3, 7, 9 })
            cases.push_back ({ type, reverse, 0, 0, 40, ! reverse });
        for (juce::int32 type : { 4, 5, 6, 8, 10 })
        {
            // Toggles are tried from both states: from 0 a click goes to 100, and from 55, between
            // the ends, it goes to 0. Whether the result reads as on flips with reverse.
            cases.push_back ({ type, reverse, 0, 0, 100, ! reverse });
            cases.push_back ({ type, reverse, 55, 55, 0, reverse });
        }
        for (juce::int32 type : { 11, 12, 13 })
            cases.push_back ({ type, reverse, reverse ? 100 : 0, reverse ? 0 : 100, reverse ? 100 : 0, false });
    }
    std::vector<XControlButtonComponent*> buttons;
    for (size_t i = 0; i < cases.size(); ++i)
        buttons.push_back (addButton (cases[i].type, cases[i].reverse, 10 + 65 * (int) (i % 12)));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        buttons[i]->y = 10 + 45 * (int) (i / 12);
        // The start value is on the model before makeDisplay, so each widget begins with it.
        buttons[i]->XupdateNetworkDSPValue (cases[i].start);
    }
    makeDisplay();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE ("type " + std::to_string (c.type) + (c.reverse ? " reversed" : "") + " from " + std::to_string (c.start));
        auto& button = *buttons[i];
        auto* widget = buttonWidget (button);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->buttonType, c.type);
        press (*widget);
        EXPECT_TRUE (widget->pressed);
        EXPECT_EQ (button.displayRawValue, c.afterPress);
        EXPECT_EQ ((int) proxyValue (button), c.afterPress);
        // Release must send at once. If the hold time were still running, the off value would come
        // later from the timer, and both the afterRelease and timer checks would fail.
        clock.now += 100;   // past the hold time
        release (*widget);
        EXPECT_FALSE (widget->pressed);
        EXPECT_EQ (button.displayRawValue, c.afterRelease);
        EXPECT_EQ ((int) proxyValue (button), c.afterRelease);
        EXPECT_EQ (widget->XisOn(), c.onAfter);
        EXPECT_FALSE (widget->isTimerRunning());
    }
}

TEST_F (ControlButtonWidgetTest, HoldAndRepeatSequencesOnTheControlClock)
{
    // Times in expected are milliseconds after the press, and the last pair's value is what the
    // proxy must end with.
    struct Case { juce::int32 hold, repeat; bool reverse; int releaseAt; std::vector<std::pair<int, int>> expected; };
    const Case cases[] = {
        // Released after 20 ms: the off value follows when the hold time is over.
        { 50, 0, false, 20, { { 0, 100 }, { 50, 0 } } },
        // Released after 100 ms: at once.
        { 50, 0, false, 100, { { 0, 100 }, { 100, 0 } } },
        // Repeat below twice the hold time: on and off for the hold time each.
        { 100, 150, false, 350, { { 0, 100 }, { 100, 0 }, { 200, 100 }, { 300, 0 } } },
        // Otherwise the period is the repeat time, off for the hold time.
        { 100, 500, false, 950, { { 0, 100 }, { 400, 0 }, { 500, 100 }, { 900, 0 } } },
        // Reversed: MIN is the on value; the deferred release sends MAX.
        { 100, 150, true, 350, { { 0, 0 }, { 100, 100 }, { 200, 0 }, { 300, 100 } } },
        { 50, 0, true, 20, { { 0, 0 }, { 50, 100 } } },
        // Released while on in a pulse, after its hold time: off at once, nothing more.
        { 100, 500, false, 450, { { 0, 100 }, { 400, 0 } } },
    };
    std::vector<XControlButtonComponent*> buttons;
    int n = 0;
    for (const auto& c : cases)
    {
        // Type 13 is one of the momentary types; a button per case keeps widget state from passing
        // between cases.
        auto* button = addButton (13, c.reverse, 10 + 65 * n++);
        button->minHoldTime = c.hold;
        button->repeatTime = c.repeat;
        // Starting at the off end makes the press a change, recorded at time 0.
        button->XupdateNetworkDSPValue (c.reverse ? 100 : 0);
        buttons.push_back (button);
    }
    makeDisplay();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE ("case " + std::to_string (i));
        auto& button = *buttons[i];
        auto* widget = buttonWidget (button);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->holdTime, c.hold);
        EXPECT_EQ (widget->repeatTime, c.repeat);
        std::vector<std::pair<int, int>> sent;
        const auto start = clock.now;
        press (*widget);
        // The press is recorded at time 0 without checking for a change.
        sent.push_back ({ 0, button.displayRawValue });
        runTimer (*widget, button, start, c.releaseAt, sent);
        // runTimer stops at or before releaseAt, and setting the clock exactly there gives release
        // the time the case names. In the third case the release at 350 falls while the value is
        // already 0 from 300, so release changes nothing and the timer stops.
        clock.now = start + c.releaseAt;
        const auto before = button.displayRawValue;
        release (*widget);
        // Only an immediate change counts as sent at release. A deferred off value appears in the
        // next runTimer instead: in the first case, release at 20 leaves 100, and 0 follows at 50.
        if (button.displayRawValue != before)
            sent.push_back ({ c.releaseAt, button.displayRawValue });
        // 100000 ms is only a bound; the loop ends as soon as the widget stops its timer.
        runTimer (*widget, button, start, 100000, sent);
        EXPECT_EQ (sent, c.expected);
        EXPECT_FALSE (widget->isTimerRunning());
        EXPECT_EQ ((int) proxyValue (button), c.expected.back().second);
        // holdUntil is back at 0 once no deferred release is pending.
        EXPECT_EQ (widget->holdUntil, 0);
    }
}

TEST_F (ControlButtonWidgetTest, AButtonThatIsNotControllableOrOfNoTypeSendsNothing)
{
    auto* fixed = addButton (13);
    // A nonControllable button does not even take the press, and it shows the custom stop cursor.
    fixed->nonControllable = true;
    // Type 0 matches none of the known types; press, release and paint each log it as unknown.
    auto* none = addButton (0, false, 100);
    makeDisplay();

    auto* fixedWidget = buttonWidget (*fixed);
    ASSERT_NE (fixedWidget, nullptr);
    ASSERT_NE (XGUIConstant::C_customStopCursorPtr, nullptr);
    EXPECT_EQ (fixedWidget->getMouseCursor(), *XGUIConstant::C_customStopCursorPtr);
    const auto before = fixed->displayRawValue;
    press (*fixedWidget);
    EXPECT_FALSE (fixedWidget->pressed);
    release (*fixedWidget);
    EXPECT_EQ (fixed->displayRawValue, before);
    EXPECT_FALSE (fixedWidget->isTimerRunning());

    auto* noneWidget = buttonWidget (*none);
    ASSERT_NE (noneWidget, nullptr);
    EXPECT_EQ (noneWidget->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    const auto value = none->displayRawValue;
    press (*noneWidget);
    release (*noneWidget);
    // The snapshot runs paint, which produces the paint log line checked below.
    noneWidget->createComponentSnapshot (noneWidget->getLocalBounds());
    EXPECT_EQ (none->displayRawValue, value);
    // The proxy may never have received a value and so be void; otherwise it must match the model.
    EXPECT_TRUE (proxyValue (*none).isVoid() || (int) proxyValue (*none) == value);
    const auto lines = log->lines();
    for (const auto* operation : { "xcontrolMouseDown", "xcontrolMouseUp", "paint" })
        EXPECT_TRUE (lines.contains (juce::String ("XGUIControlButtonComponent->") + operation + ": Unknown button type :0"))
            << operation << "\n" << lines.joinIntoString ("\n");
}

TEST_F (ControlButtonWidgetTest, ADeviceValueChangesTheLookAsAPressDoes)
{
    auto* toggle = addButton (4);
    toggle->XupdateNetworkDSPValue (0);
    makeDisplay();
    showDisplay();
    auto* widget = buttonWidget (*toggle);
    ASSERT_NE (widget, nullptr);
    // This is the reference image for the off state; (30, 20) is the centre of the 60 by 40
    // button.
    const auto off = snapshot (*widget);
    EXPECT_FALSE (widget->XisOn());
    // The off cover darkens the red centre.
    const auto offCentre = off.getPixelAt (30, 20);

    auto& recorder = recordRepaints (*widget);
    // Writing the value and notifying, without a press, is the path a device report takes. The
    // widget must repaint all its bounds for the look to follow.
    toggle->displayRawValue = 100;   // as a device report leaves it
    toggle->XnotifyValueChanged();
    ASSERT_FALSE (recorder.areas.empty());
    for (const auto& area : recorder.areas)
        EXPECT_TRUE (area.contains (widget->getLocalBounds()));
    stopRecording (*widget);
    EXPECT_TRUE (widget->XisOn());
    const auto on = snapshot (*widget);
    // Without the darker off cover, the centre is redder.
    EXPECT_GT (on.getPixelAt (30, 20).getRed(), offCentre.getRed());
}

} // namespace controlbuttonwidgettest
