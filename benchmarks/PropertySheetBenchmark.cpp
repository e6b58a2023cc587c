// The property sheet with 1,000 selected module blocks of a schematic editor: the hand-over
// (the record emptied, every block publishing its properties, the rows filled and laid out)
// and a refresh of the record as the mode buttons make it. Reported per iteration
// (milliseconds): hand-over and refresh.
#include <benchmark/benchmark.h>
#include "support/XSchematicFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "editors/XBaseEditor.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "foundation/XSystemSetting.h"
#include "gui/XGUIConstant.h"
#include "gui/XGUISizableComponent.h"
#include "gui/XMouseMoveEventFilter.h"
#include "modules/XCompilableComponent.h"

namespace
{
    constexpr int C_blocks = 1000;

    double millisecondsSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }

    void handOverAndRefresh (benchmark::State& state)
    {
        XSystemSetting::XguardInitialized();
        XSystemSetting::C_Singleton.logToFile = false;
        XSystemSetting::C_Singleton.advanceProperty = true;
        XGUIConstant::XinitializeConstant();
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (1);
        schematictest::XdefineTestKinds();

        XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE, 1, 100000000);
        auto& schematic = *fixture.schematic;
        schematic.XsetContainerSize (3200, 1400);
        for (int i = 0; i < C_blocks; ++i)
        {
            auto* block = fixture.Xadd (schematictest::C_process, (juce::uint16) (11 + i), 1, 1);
            if (block == nullptr)
            {
                state.SkipWithError ("a block was refused");
                return;
            }
            block->x = 20 + (i % 40) * 60;
            block->y = 20 + (i / 40) * 50;
            block->width = 40;
            block->height = 30;
        }
        {
            XBaseEditor editor (&schematic);
            editor.setBounds (0, 0, schematic.containerWidth, schematic.containerHeight);
            editor.XinstantiateContainerGUIComponent();
            for (auto* child : editor.children)
                if (auto* gui = dynamic_cast<XGUISizableComponent*> (child))
                    editor.selectedComponents.add (gui);
            if (editor.selectedComponents.size() != C_blocks)
            {
                state.SkipWithError ("not every block has a GUI object");
                return;
            }
            auto& sheet = *XObjectPropertyPanel::C_Singleton->sheet;
            sheet.sheetWidth = 220;
            sheet.sheetHeight = 600;

            double handOverTotal = 0.0, refreshTotal = 0.0;
            for (auto _ : state)
            {
                auto start = juce::Time::getMillisecondCounterHiRes();
                editor.xupdatePropertyEditor (true);
                const double handOver = millisecondsSince (start);

                start = juce::Time::getMillisecondCounterHiRes();
                std::fill (std::begin (sheet.groupShown), std::end (sheet.groupShown), false);
                std::fill (std::begin (sheet.propertyShown), std::end (sheet.propertyShown), false);
                sheet.xupdatePropertyDisplay();
                const double refresh = millisecondsSince (start);

                handOverTotal += handOver;
                refreshTotal += refresh;
                state.SetIterationTime ((handOver + refresh) / 1000.0);
            }
            const double n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
            state.counters["handover_ms"] = handOverTotal / n;
            state.counters["refresh_ms"] = refreshTotal / n;
            if (XMouseMoveEventFilter::XgetInstance() != nullptr)
                XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (&editor);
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
