// The property sheet with 1,000 selected module blocks of a schematic editor: the hand-over
// (the record emptied, every block publishing its properties, the rows filled and laid out)
// and a refresh of the record as the mode buttons make it. Reported per iteration
// (milliseconds): hand-over and refresh.
#include "BlockGridBenchmarkSupport.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "gui/surface/XGUISizableComponent.h"
#include "modules/XCompilableComponent.h"

namespace
{
    using namespace blockgridbenchmark;

    constexpr int C_blocks = 1000;

    void handOverAndRefresh (benchmark::State& state)
    {
        XprepareSettings();
        // The property setting is switched on for this run and switched back off at the end.
        XSystemSetting::C_Singleton.advanceProperty = true;

        XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE, 1, 100000000);
        auto& schematic = *fixture.schematic;
        // If the grid cannot be built, the benchmark returns before any iteration runs.
        if (! XaddBlockGrid (state, fixture, C_blocks, 40))
            return;
        {
            XBaseEditor editor (&schematic);
            editor.setBounds (0, 0, schematic.containerWidth, schematic.containerHeight);
            editor.XinstantiateContainerGUIComponent();
            // Every child that is a sizable GUI object is selected, so the selection is the whole
            // grid; the count check then requires one GUI object for each of the 1,000 blocks.
            for (auto* child : editor.children)
                if (auto* gui = dynamic_cast<XGUISizableComponent*> (child))
                    editor.selectedComponents.add (gui);
            if (editor.selectedComponents.size() != C_blocks)
            {
                state.SkipWithError ("not every block has a GUI object");
                return;
            }
            // The sheet is reached through the panel singleton, and its size is fixed so every run
            // lays out rows in the same 220 × 600 area.
            auto& sheet = *XObjectPropertyPanel::C_Singleton->sheet;
            sheet.sheetWidth = 220;
            sheet.sheetHeight = 600;

            double handOverTotal = 0.0, refreshTotal = 0.0;
            for (auto _ : state)
            {
                auto start = juce::Time::getMillisecondCounterHiRes();
                editor.xupdatePropertyEditor (true);
                const double handOver = XmillisecondsSince (start);

                start = juce::Time::getMillisecondCounterHiRes();
                // Every group and property flag is cleared before the display is updated, which
                // reproduces the refresh the mode buttons make.
                std::fill (std::begin (sheet.groupShown), std::end (sheet.groupShown), false);
                std::fill (std::begin (sheet.propertyShown), std::end (sheet.propertyShown), false);
                sheet.xupdatePropertyDisplay();
                const double refresh = XmillisecondsSince (start);

                handOverTotal += handOver;
                refreshTotal += refresh;
                // Under UseManualTime the iteration counts as the sum of both parts in seconds, so
                // 12 ms plus 3 ms gives 0.015.
                state.SetIterationTime ((handOver + refresh) / 1000.0);
            }
            // Clamping to at least one keeps the averages from dividing by zero.
            const double n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
            state.counters["handover_ms"] = handOverTotal / n;
            state.counters["refresh_ms"] = refreshTotal / n;
            // The editor is released while it is still in scope; the side panels are deleted only
            // after it is gone.
            XreleaseEditor (editor);
        }
        XEditorSidePanels::XdeletePanels();
        XSystemSetting::C_Singleton.advanceProperty = false;
    }
}

static void BM_PropertySheetHandOverAndRefresh1000SelectedBlocks (benchmark::State& state)
{
    handOverAndRefresh (state);
}
BENCHMARK (BM_PropertySheetHandOverAndRefresh1000SelectedBlocks)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (20);
