// An editor showing 1,000 module blocks: a rubber band dragged over all of them selects them,
// then one move gesture drags the selection in 50 steps of one grid unit, with the large-
// selection outline mode off and on. Reported per iteration (milliseconds): the rubber-band
// select, the mean and the longest step (the editor's share of a step as the drag throttle
// delivers it), the mean paint of the visible area after a step, and the end of the gesture.
#include "BlockGridBenchmarkSupport.h"
#include "editors/XEditorSidePanels.h"
#include "gui/surface/XGUISizableComponent.h"
#include "modules/XCompilableComponent.h"

namespace
{
    using namespace blockgridbenchmark;

    constexpr int C_blocks = 1000;
    constexpr int C_columns = 40;
    constexpr int C_steps = 50;
    constexpr int C_gridStep = 10;

    juce::MouseEvent leftMouse (juce::Component& on, juce::Point<float> at, juce::Point<float> down)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &on, &on, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1,
                                 at != down);
    }

    void rubberBandAndDrag (benchmark::State& state, int simplifyCount)
    {
        XprepareSettings();
        const int savedSimplify = XSystemSetting::C_Singleton.consoleEditingSimplifyCount;
        XSystemSetting::C_Singleton.consoleEditingSimplifyCount = simplifyCount;

        XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE, 1, 100000000);
        auto& schematic = *fixture.schematic;
        // Rows of 40 blocks, with room to move 500 right.
        if (! XaddBlockGrid (state, fixture, C_blocks, C_columns))
            return;
        {
            XBaseEditor editor (&schematic);
            editor.setBounds (0, 0, schematic.containerWidth, schematic.containerHeight);
            editor.XinstantiateContainerGUIComponent();
            juce::Image visible (juce::Image::ARGB, 1000, 700, true);

            double selectTotal = 0.0, stepTotal = 0.0, stepLongest = 0.0, paintTotal = 0.0, endTotal = 0.0;
            int direction = 1;
            for (auto _ : state)
            {
                // A band from the empty top-left corner over every block.
                const juce::Point<float> from (5.0f, 5.0f), to (3150.0f, 1300.0f);
                auto start = juce::Time::getMillisecondCounterHiRes();
                editor.mouseDown (leftMouse (editor, from, from));
                editor.mouseDrag (leftMouse (editor, to, from));
                editor.mouseUp (leftMouse (editor, to, from));
                const double select = XmillisecondsSince (start);
                if (editor.selectedComponents.size() != C_blocks)
                {
                    state.SkipWithError ("the band did not select every block");
                    break;
                }

                auto* watched = editor.selectedComponents.getLast();
                const int watchedFrom = watched->x;
                double steps = 0.0, longest = 0.0, painting = 0.0;
                bool moved = true;
                editor.XguiComponentStartMoveResizeRequestHandler();
                for (int step = 1; step <= C_steps; ++step)
                {
                    const int dx = direction * C_gridStep * step;
                    start = juce::Time::getMillisecondCounterHiRes();
                    // What the drag throttle hands the editor for this step.
                    editor.XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_MOVE, dx, 0, 0, 0);
                    const double one = XmillisecondsSince (start);
                    steps += one;
                    longest = juce::jmax (longest, one);
                    if (watched->x != watchedFrom + dx)
                    {
                        moved = false;
                        break;
                    }
                    start = juce::Time::getMillisecondCounterHiRes();
                    {
                        juce::Graphics g (visible);
                        editor.paintEntireComponent (g, false);
                    }
                    painting += XmillisecondsSince (start);
                }
                start = juce::Time::getMillisecondCounterHiRes();
                editor.XguiComponentEndMoveResizeRequestHandler();
                const double end = XmillisecondsSince (start);
                if (! moved)
                {
                    state.SkipWithError ("a step did not move the selection");
                    break;
                }

                selectTotal += select;
                stepTotal += steps / C_steps;
                stepLongest = juce::jmax (stepLongest, longest);
                paintTotal += painting / C_steps;
                endTotal += end;
                state.SetIterationTime ((select + steps + end) / 1000.0);
                direction = -direction;
                // The undo records of the gesture are not part of the next one.
                state.PauseTiming();
                schematic.XclearUndoBuffer();
                state.ResumeTiming();
            }
            const double n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
            state.counters["select_ms"] = selectTotal / n;
            state.counters["step_ms"] = stepTotal / n;
            state.counters["step_max_ms"] = stepLongest;
            state.counters["paint_ms"] = paintTotal / n;
            state.counters["end_ms"] = endTotal / n;
            XreleaseEditor (editor);
        }
        // The side panels the selections refreshed go before the message manager.
        XEditorSidePanels::XdeletePanels();
        XSystemSetting::C_Singleton.consoleEditingSimplifyCount = savedSimplify;
    }
}

// Outline mode off: the blocks themselves move at each step.
static void BM_EditorRubberBandSelect1000BlocksThenDrag50StepsOutlinesOff (benchmark::State& state)
{
    rubberBandAndDrag (state, 0);
}
BENCHMARK (BM_EditorRubberBandSelect1000BlocksThenDrag50StepsOutlinesOff)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (6);

// Outline mode on (more than 100 selected): red outlines move, the blocks wait hidden.
static void BM_EditorRubberBandSelect1000BlocksThenDrag50StepsOutlinesOn (benchmark::State& state)
{
    rubberBandAndDrag (state, 100);
}
BENCHMARK (BM_EditorRubberBandSelect1000BlocksThenDrag50StepsOutlinesOn)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (6);
