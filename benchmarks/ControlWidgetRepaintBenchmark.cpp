// A control page of 500 panel widgets (dials, meters, buttons and LEDs, a quarter each): one
// iteration gives each control a new value as a device report leaves it (value fields, then the
// notice to its widget) and paints the whole page into an image.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "containers/XControlPanelContainer.h"
#include "controls/XControlBaseComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlMeterComponent.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XMouseMoveEventFilter.h"

namespace
{
    // i % 4 picks the model, so each of the four kinds gets 125 widgets.
    constexpr int C_numWidgets = 500;
    // Definition IDs of a dial, a meter, a button and an LED control.
    constexpr VelmarObjectID C_widgetModelIDs[] = { 112000, 112003, 112005, 112006 };
}

static void BM_RepaintAPageOf500WidgetsAfter500ValueChanges (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    XGUIConstant::XinitializeConstant();
    {
        std::unique_ptr<XBaseObject> pageObject (XBaseObject::XcreateObject (130020, nullptr, nullptr));
        auto* page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
        if (page == nullptr)
        {
            state.SkipWithError ("no page");
            return;
        }
        // 25 columns on a 50-pixel pitch fill 1250, and 500 / 25 = 20 rows fill 1000.
        page->XsetContainerSize (1250, 1000);
        std::vector<XControlBaseComponent*> controls;
        for (int i = 0; i < C_numWidgets; ++i)
        {
            auto* control = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (C_widgetModelIDs[i % 4], page, nullptr));
            if (control == nullptr)
            {
                state.SkipWithError ("no control");
                return;
            }
            // Example: i = 37 goes to x = 12 * 50 = 600, y = 1 * 50 = 50, and it is a button (37 %
            // 4 = 1 picks 112003).
            control->x = (i % 25) * 50;
            control->y = (i / 25) * 50;
            control->width = 48;
            control->height = 48;
            control->maxValue = 100;
            control->minValue = 0;
            control->stepValue = 1;
            if (auto* meter = dynamic_cast<XControlMeterComponent*> (control))
                meter->meterType = 1;
            if (auto* dial = dynamic_cast<XControlDialComponent*> (control))
                dial->dialType = 1 + (i / 4) % 11;
            page->XaddChild (control);
            controls.push_back (control);
        }
        // The display is sized to the whole page and its GUI components are created before any
        // paint.
        std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
        display->setBounds (0, 0, 1250, 1000);
        display->XinstantiateContainerGUIComponent();
        // One cleared image is reused, and each iteration paints over it.
        juce::Image image (juce::Image::ARGB, 1250, 1000, true);

        int round = 0;
        for (auto _ : state)
        {
            ++round;
            for (size_t i = 0; i < controls.size(); ++i)
            {
                auto* control = controls[i];
                // The value stays within 0 to 100, matching minValue and maxValue: with round 2
                // and i = 99 it is 113 % 101 = 12.
                control->displayRawValue = (round * 7 + (int) i) % 101;
                control->displayDouble = control->roundedDisplayDouble = control->displayRawValue;
                control->displayString = juce::String (control->displayRawValue);
                // The notice comes after every field is set, so the widget sees the new value.
                control->XnotifyValueChanged();
            }
            juce::Graphics g (image);
            display->paintEntireComponent (g, false);
            // Reading a pixel keeps the paint from being optimised away.
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }
        state.counters["widgets"] = C_numWidgets;
        // The display goes before the page, which the end of this scope destroys before the mouse
        // filter and the GUI constants are released.
        display.reset();
    }
    XMouseMoveEventFilter::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
}
BENCHMARK (BM_RepaintAPageOf500WidgetsAfter500ValueChanges)->Unit (benchmark::kMillisecond);
