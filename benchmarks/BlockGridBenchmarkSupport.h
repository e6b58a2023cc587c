#pragma once
// What the editor benchmarks share: the settings and libraries they start from, and a
// schematic of module blocks in rows, 40 x 30 each on a 60 x 50 pitch.
#include <benchmark/benchmark.h>
#include "support/XSchematicFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "editors/XBaseEditor.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XMouseMoveEventFilter.h"

namespace blockgridbenchmark
{
    inline void XprepareSettings()
    {
        XSystemSetting::XguardInitialized();
        XSystemSetting::C_Singleton.logToFile = false;
        XGUIConstant::XinitializeConstant();
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (1);
        schematictest::XdefineTestKinds();
    }

    // Sizes the schematic to 3200 x 1400 and adds the blocks; false (with the state's error
    // set) when one is refused.
    inline bool XaddBlockGrid (benchmark::State& state, XSchematicFixture& fixture, int blocks, int columns)
    {
        fixture.schematic->XsetContainerSize (3200, 1400);
        for (int i = 0; i < blocks; ++i)
        {
            auto* block = fixture.Xadd (schematictest::C_process, (juce::uint16) (11 + i), 1, 1);
            if (block == nullptr)
            {
                state.SkipWithError ("a block was refused");
                return false;
            }
            block->x = 20 + (i % columns) * 60;
            block->y = 20 + (i / columns) * 50;
            block->width = 40;
            block->height = 30;
        }
        return true;
    }

    // The editor stops listening to the mouse before it goes.
    inline void XreleaseEditor (XBaseEditor& editor)
    {
        if (XMouseMoveEventFilter::XgetInstance() != nullptr)
            XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (&editor);
    }

    inline double XmillisecondsSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }
}
