/*
 * Tests of the meter and LED widgets, driven without a device. The fixture adds meter controls to
 * the base fixture's page with their type, range and segment count set. `report` feeds a value the
 * way a read leaves it and then raises the change notice. `paintOf` paints a widget straight into
 * an image, which updates paint-side state such as `litCount` and `lastShownValue` for inspection.
 * Controls are configured before `makeDisplay`; a control added after it needs
 * `XobtainDataFromModel` before its widget reflects its settings.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlLedComponent.h"
#include "gui/controls/XGUIControlMeterComponent.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"
#include "foundation/XSystemSetting.h"
#include "support/XTestDialogOpeners.h"

namespace controlmeterledwidgettest
{

using namespace widgettest;

namespace
{
    // Adds the two helpers below to the shared widget fixture; each test builds its controls, then
    // makes (and sometimes shows) the display before reading the widgets.
    class ControlMeterLedWidgetTest : public WidgetTest
    {
    protected:
        // Every meter sits at y 10, so callers that place several pass their own x. A segment
        // count of 0 leaves the count unset, which the layout test shows becomes 16.
        XControlMeterComponent* addMeter (juce::int32 type, juce::int32 max, juce::int32 min, int x = 10, int width = 40,
                                          int height = 200, juce::int32 segments = 16)
        {
            auto* meter = addControl<XControlMeterComponent> (C_meterModelID, x, 10, width, height);
            meter->meterType = type;
            meter->maxValue = max;
            meter->minValue = min;
            meter->numLED = segments;
            return meter;
        }

        // A device report as the control's read path leaves it, then the notice.
        static void report (XControlBaseComponent& control, juce::int32 value)
        {
            // All three value fields are written before the notice, so listeners reading any of
            // them during the notice see the new report.
            control.displayRawValue = value;
            control.displayDouble = control.roundedDisplayDouble = value;
            control.XnotifyValueChanged();
        }

        // Paints a component as the display would (the cover of a repaint recorder aside).
        static juce::Image paintOf (juce::Component& widget)
        {
            // The image starts transparent and `paint` is called directly, bypassing the repaint
            // machinery, so the call returns only after state like `litCount` is updated.
            juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
            juce::Graphics g (image);
            widget.paint (g);
            return image;
        }
    };
}

TEST_F (ControlMeterLedWidgetTest, LitSegmentsOverEveryKindOfRange)
{
    // The unset extremes used as range bounds, where value minus min times segments overflows 32
    // bits.
    constexpr juce::int32 top = XControlBaseComponent::C_unsetMax, bottom = XControlBaseComponent::C_unsetMin;
    struct Case { juce::int32 max, min, value, lit; };
    // Each row is max, min, value, expected lit of 16, truncated: 50 of 100 gives 8, 6 gives 0.96
    // so 0, 7 gives 1.12 so 1, and for the reversed range 0..100 a value of 20 gives 16 × 80 / 100
    // = 12.8 so 12.
    const Case cases[] = {
        { 100, 0, 50, 8 }, { 100, 0, 100, 16 }, { 100, 0, -5, 0 }, { 100, 0, 1000, 16 }, { 100, 0, 6, 0 }, { 100, 0, 7, 1 },
        // The unset range: the products pass 32 bits.
        { top, bottom, top, 16 }, { top, bottom, 0, 8 }, { top, bottom, bottom, 0 }, { top, bottom, -1, 7 },
        { top, bottom, 1073741824, 12 },
        // An empty range lights nothing.
        { 10, 10, 10, 0 }, { 10, 10, 11, 0 }, { 10, 10, -2147483647, 0 }, { 0, 0, 0, 0 },
        // A reversed range keeps its inverted scale.
        { 0, 100, 20, 12 }, { 0, 100, 100, 0 }, { 0, 100, 0, 16 }, { 0, 100, -50, 16 },
    };
    std::vector<XControlMeterComponent*> meters;
    for (const auto& c : cases)
        meters.push_back (addMeter (1, c.max, c.min, 10 + 45 * (int) meters.size()));
    makeDisplay();
    for (size_t i = 0; i < meters.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE ("max " + std::to_string (c.max) + " min " + std::to_string (c.min) + " value " + std::to_string (c.value));
        auto* widget = widgetOf<XGUIControlMeterComponent> (*meters[i]);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->segmentCount, 16);
        // The count is checked twice: computed directly, then as left by painting with the raw
        // value, so both paths must agree.
        EXPECT_EQ (widget->XcomputeLitSegments (c.value), c.lit);
        meters[i]->displayRawValue = c.value;
        paintOf (*widget);
        EXPECT_EQ (widget->litCount, c.lit);
    }
}

TEST_F (ControlMeterLedWidgetTest, LayoutOfSegments)
{
    // A 20 × 10 request, grown to the minimum size.
    auto* small = addMeter (1, 100, 0, 10, 20, 10);          // grown to the factory's minimum 20 x 40
    auto* unset = addMeter (2, 100, 0, 100, 200, 60, 0);     // NUM_LED 0: 16 segments
    auto* tight = addMeter (2, 100, 0, 400, 40, 60, 32);     // too narrow for 32
    makeDisplay();
    auto* smallWidget = widgetOf<XGUIControlMeterComponent> (*small);
    ASSERT_NE (smallWidget, nullptr);
    EXPECT_EQ (smallWidget->minimumWidth, 20);
    EXPECT_EQ (smallWidget->baseMinimumHeight, 40);
    EXPECT_EQ (smallWidget->getHeight(), 40);
    // Area height 40 - 10 - 22 = 8: the segment height would be -1, so 2 with 8 / 4 segments.
    EXPECT_EQ (smallWidget->areaHeight, 8);
    EXPECT_EQ (smallWidget->segmentHeight, 2);
    EXPECT_EQ (smallWidget->segmentCount, 2);

    auto* unsetWidget = widgetOf<XGUIControlMeterComponent> (*unset);
    EXPECT_EQ (unsetWidget->segmentCount, 16);
    // The inner width is 200 − 10 = 190; with a gap of 2, 16 segments of 10 fill it exactly (160 +
    // 15 × 2), giving a pitch of 12.
    EXPECT_EQ (unsetWidget->segmentWidth, (190 - 32 + 2) / 16);
    // Segments are numbered from 1: segment 1 starts at x 5 and spans from y 10 down to the
    // 22-pixel label strip at the bottom.
    EXPECT_EQ (unsetWidget->XgetSegmentBounds (1), juce::Rectangle<int> (5, 60 - 22 - 28, 10, 28));
    EXPECT_EQ (unsetWidget->XgetSegmentBounds (2).getX(), 5 + 12);

    auto* tightWidget = widgetOf<XGUIControlMeterComponent> (*tight);
    EXPECT_EQ (tightWidget->segmentWidth, 2);
    // With width 2 and gap 2 each segment takes 4 of the 30 inner pixels, so only 7 fit instead of
    // the 32 asked for.
    EXPECT_EQ (tightWidget->segmentCount, 30 / 4);
}

TEST_F (ControlMeterLedWidgetTest, PeakHoldAndRepaintedRegions)
{
    auto* meter = addMeter (3, 100, 0, 10, 40, 200);
    // 16 × 20 / 100 = 3.2, truncated to 3.
    meter->displayRawValue = 20;   // 3 of 16 lit
    makeDisplay();
    showDisplay();
    auto* widget = widgetOf<XGUIControlMeterComponent> (*meter);
    ASSERT_NE (widget, nullptr);
    ASSERT_TRUE (widget->isShowing());
    paintOf (*widget);
    ASSERT_EQ (widget->litCount, 3);
    ASSERT_EQ (widget->segmentHeight, 8);
    // L is the label strip height; step is the segment pitch, a height of 8 plus the gap of 2.
    const int H = 200, L = 22, step = 10;
    auto& recorder = recordRepaints (*widget);

    // A rise from 3 to 9 repaints segments 3 to 9 and the text, and marks 9 as the peak.
    report (*meter, 57);
    EXPECT_EQ (widget->peakSegment, 9);
    EXPECT_TRUE (widget->isTimerRunning());
    EXPECT_EQ (widget->getTimerInterval(), XGUIControlMeterComponent::C_peakHoldMs);
    ASSERT_EQ (recorder.areas.size(), 2u);
    EXPECT_EQ (recorder.areas[0], widget->XgetLabelStrip());
    // The area spans segments 3 through 9, seven steps, and the inner width of 30 starting at x 5.
    EXPECT_EQ (recorder.areas[1], juce::Rectangle<int> (5, H - L - 3 - step * 9, 30, step * 7));
    paintOf (*widget);
    recorder.clear();

    // A fall to 4 keeps the mark; the repaint runs from 4 up to 9.
    report (*meter, 25);
    EXPECT_EQ (widget->peakSegment, 9);
    // Segments 4 through 9: six steps.
    EXPECT_EQ (recorder.areas.back(), juce::Rectangle<int> (5, H - L - 3 - step * 9, 30, step * 6));
    paintOf (*widget);
    // A rise to 7 does not restart the hold; a rise to 10 moves the mark and restarts it.
    widget->stopTimer();
    // 16 × 44 / 100 = 7.04, so 7 lit, still under the peak of 9.
    report (*meter, 44);
    EXPECT_EQ (widget->peakSegment, 9);
    EXPECT_FALSE (widget->isTimerRunning());
    paintOf (*widget);
    // 16 × 63 / 100 = 10.08, so 10 lit, above the old peak.
    report (*meter, 63);
    EXPECT_EQ (widget->peakSegment, 10);
    EXPECT_TRUE (widget->isTimerRunning());
    paintOf (*widget);

    // A change that keeps the lit count repaints only the text strip, and only when the
    // number changes.
    recorder.clear();
    // 64 still lights 10 segments, so only the text strip changes.
    report (*meter, 64);
    ASSERT_EQ (recorder.areas.size(), 1u);
    EXPECT_EQ (recorder.areas[0], widget->XgetLabelStrip());
    paintOf (*widget);
    recorder.clear();
    // A notice with an unchanged value repaints nothing at all.
    meter->XnotifyValueChanged();
    EXPECT_TRUE (recorder.areas.empty());

    // The hold ends: the peak segment is repainted and forgotten.
    widget->timerCallback();
    EXPECT_EQ (widget->peakSegment, -1);
    ASSERT_EQ (recorder.areas.size(), 1u);
    EXPECT_EQ (recorder.areas[0], juce::Rectangle<int> (5, H - 5 - L - 10 * step, 30, step));
    EXPECT_FALSE (widget->isTimerRunning());
    stopRecording (*widget);

    // A horizontal meter repaints along x.
    auto* row = addMeter (4, 100, 0, 100, 200, 60);
    auto* rowWidget = widgetOf<XGUIControlMeterComponent> (*row);
    ASSERT_NE (rowWidget, nullptr);
    // Without this the horizontal meter would paint with the settings it had when added.
    rowWidget->XobtainDataFromModel();   // made when the control was added, before its settings
    paintOf (*rowWidget);
    ASSERT_EQ (rowWidget->litCount, 0);
    auto& rowRecorder = recordRepaints (*rowWidget);
    // 16 × 19 / 100 = 3.04, so 3 lit.
    report (*row, 19);   // 3 lit
    const int w = rowWidget->segmentWidth;
    // From segment 0 (nothing painted yet, left of the first) to 3, as far as it lies on the widget.
    EXPECT_EQ (rowRecorder.areas.back(), juce::Rectangle<int> (-1 * (w + 2) + 5, 60 - L - rowWidget->segmentHeight, 4 * (w + 2),
                                                               rowWidget->segmentHeight).getIntersection (rowWidget->getLocalBounds()));
    stopRecording (*rowWidget);
}

TEST_F (ControlMeterLedWidgetTest, TextAtAndBeyondTheEnds)
{
    // Only the first meter has a maximum label; the second shows the plain number.
    auto* meter = addMeter (1, 100, 0, 10, 60, 200);
    meter->maxLabel = "FULL";
    auto* plain = addMeter (1, 100, 0, 100, 60, 200);
    makeDisplay();
    for (auto* m : { meter, plain })
    {
        auto* widget = widgetOf<XGUIControlMeterComponent> (*m);
        ASSERT_NE (widget, nullptr);
        // A value beyond max clamps to all 16 segments, and the text shows the converted maximum
        // rather than 250.
        m->displayRawValue = 250;
        m->displayDouble = 250.0;
        paintOf (*widget);
        EXPECT_EQ (widget->litCount, 16);
        EXPECT_EQ (widget->lastShownValue, m->XconvertDisplayRawValueToDisplayDouble (100));
        // A value below min clamps the same way, to 0 lit and the converted minimum.
        m->displayRawValue = -5;
        paintOf (*widget);
        EXPECT_EQ (widget->litCount, 0);
        EXPECT_EQ (widget->lastShownValue, m->XconvertDisplayRawValueToDisplayDouble (0));
    }
    EXPECT_EQ (widgetOf<XGUIControlMeterComponent> (*meter)->maximumLabel, "FULL");
}

TEST_F (ControlMeterLedWidgetTest, LedLitTableColoursAndRepaints)
{
    constexpr juce::int32 top = XControlBaseComponent::C_unsetMax, bottom = XControlBaseComponent::C_unsetMin;
    struct Case { juce::int32 threshold, value; bool reverse, lit; };
    // Each row is threshold, value, reverse, expected lit: a lamp lights when the value reaches
    // the threshold, and reverse inverts that, so 49 under 50 lights only when reversed; the unset
    // extremes are included.
    const Case cases[] = {
        { 50, 50, false, true }, { 50, 49, false, false }, { 50, 50, true, false }, { 50, 49, true, true },
        { top, top, false, true }, { top, top - 1, false, false }, { bottom, bottom, false, true }, { bottom, bottom, true, false },
        { 0, 0, false, true }, { 0, -1, true, true },
    };
    std::vector<XControlLedComponent*> leds;
    for (const auto& c : cases)
    {
        auto* led = addControl<XControlLedComponent> (C_ledModelID, 10, 10 + 30 * (int) leds.size(), 120, 25);
        led->threshold = c.threshold;
        led->reverse = c.reverse;
        led->displayRawValue = c.value;
        // An unparsable colour name, so the widget falls back to red and a translucent red for
        // off.
        led->ledColor = "notAColour";
        leds.push_back (led);
    }
    makeDisplay();
    for (size_t i = 0; i < leds.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto* widget = widgetOf<XGUIControlLedComponent> (*leds[i]);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->lit, cases[i].lit);
        EXPECT_EQ (widget->onColour, juce::Colours::red);
        // The off colour is the on red with alpha 0x4C.
        EXPECT_EQ (widget->offColour.getARGB(), 0x4Cff0000u);
    }

    showDisplay();
    auto& led = *leds[0];
    auto* widget = widgetOf<XGUIControlLedComponent> (led);
    auto& recorder = recordRepaints (*widget);
    // Reports on the same side of the threshold repaint nothing; crossing repaints the lamp.
    for (juce::int32 v : { 60, 70, 50 })
    {
        led.displayRawValue = v;
        led.XnotifyValueChanged();
    }
    EXPECT_TRUE (recorder.areas.empty());
    led.displayRawValue = 10;
    led.XnotifyValueChanged();
    ASSERT_EQ (recorder.areas.size(), 1u);
    // Only the lamp square is repainted, not the text beside it.
    EXPECT_EQ (recorder.areas[0], juce::Rectangle<int> (5, 5, 15, 15));
    EXPECT_FALSE (widget->lit);
    stopRecording (*widget);
}

TEST_F (ControlMeterLedWidgetTest, LedTextCarriesTheUnitOfItsParameter)
{
    auto* plain = addControl<XControlLedComponent> (C_ledModelID, 10, 10, 160, 30);
    plain->threshold = 50;
    auto* gain = addControl<XControlLedComponent> (C_ledModelID, 10, 50, 160, 30);
    // With parameter 3 bound, a raw 125 at precision 1 reads as 12.5 with the unit.
    bind (*gain, 3);   // Gain: precision 1, unit "dB"
    gain->threshold = 125;
    gain->ledColor = "blue";
    makeDisplay();
    auto* gainWidget = widgetOf<XGUIControlLedComponent> (*gain);
    ASSERT_NE (gainWidget, nullptr);
    EXPECT_EQ (gainWidget->onColour, juce::Colours::blue);
    // The control's text carries the unit; without a parameter the plain number is shown.
    EXPECT_EQ (plain->XgetDSPDisplayStringFromDSPValue (50), "");
    EXPECT_EQ (gain->XgetDSPDisplayStringFromDSPValue (125), "12.5dB");
    // Both texts are drawn right of the lamp in the text colour.
    for (auto* led : { plain, gain })
    {
        const auto image = paintOf (*widgetOf<XGUIControlLedComponent> (*led));
        testpictures::writeArtefact (image, "control-widgets", "led-text-" + juce::String (led == plain ? "plain" : "gain") + ".png");
        // The text area starts at x 25, right of the lamp; more than 5 bright pixels there shows
        // text was drawn.
        EXPECT_GT (testpictures::countWhere (image, { 25, 5, 135, 20 }, [] (juce::Colour c) { return c.getBrightness() > 0.8f; }), 5);
    }
}

// The LED's "Detail Config" entry and the dialog it opens go by the kind of its first parameter,
// whatever kind the control itself is bound as.
TEST_F (ControlMeterLedWidgetTest, LedDetailConfigFollowsTheKindOfItsFirstParameter)
{
    // Records each dialog opened, with the read and write flags as digits, and reports it as
    // opened.
    struct Openers : XDialogOpenerHooks
    {
        bool XopenThirdPartyDetailDialog (XGUIControlComponent&, bool read, bool write) override
        {
            opened.add ("3rd party " + juce::String ((int) read) + juce::String ((int) write));
            return true;
        }
        bool XopenGenericDetailDialog (XGUIControlComponent&, bool read, bool write) override
        {
            opened.add ("generic " + juce::String ((int) read) + juce::String ((int) write));
            return true;
        }
        juce::StringArray opened;
    };
    // The kind of the first parameter, or none at all.
    enum First { NONE, OWN, THIRD_PARTY, GENERIC, PLAIN };
    struct Case { const char* name; First first; bool superUser; bool offered; const char* opened; };
    // Each row names the case, its first parameter, whether the user is a super user, whether the
    // entry is offered and what a press opens; a generic parameter is hidden from a non-super
    // user, yet a press still opens its dialog.
    const Case cases[] = {
        { "3rd party", THIRD_PARTY, false, true, "3rd party 10" },
        { "3rd party, super user", THIRD_PARTY, true, true, "3rd party 10" },
        { "generic, super user", GENERIC, true, true, "generic 10" },
        { "generic: no entry for the operator", GENERIC, false, false, "generic 10" },
        { "own module", OWN, true, false, "" },
        { "an address of no kind", PLAIN, true, false, "" },
        { "no parameter", NONE, true, false, "" },
    };
    XInstalledDialogOpeners<Openers> openers;
    std::vector<XControlLedComponent*> leds;
    for (const auto& c : cases)
    {
        auto* led = addControl<XControlLedComponent> (C_ledModelID, 10, 10 + 30 * (int) leds.size(), 120, 25);
        switch (c.first)
        {
            case OWN:         led->parameterIds.add (onlineParameter (3).release()); break;
            case THIRD_PARTY: led->parameterIds.add (controltest::thirdPartyParameter (0, 100).release()); break;
            case GENERIC:     led->parameterIds.add (controltest::genericParameter (0, 100).release()); break;
            case PLAIN:       led->parameterIds.add (new XDSPParameterID()); break;
            case NONE:        break;
        }
        leds.push_back (led);
    }
    makeDisplay();
    for (size_t i = 0; i < leds.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        // The super-user flag is global, so it is set per case and reset after the loop so later
        // tests do not inherit it.
        XSystemSetting::C_Singleton.superUser = c.superUser;
        auto* widget = widgetOf<XGUIControlLedComponent> (*leds[i]);
        ASSERT_NE (widget, nullptr);
        XPropertyDataList list;
        EXPECT_TRUE (widget->XloadPropertyAttributes (list, true, true));
        // Whether the Detail Config slot is present in the widget's property list.
        EXPECT_EQ (list.slots[XGUIControlComponent::C_detailConfigProperty].present, c.offered);

        openers.opened.clear();
        juce::var press (true);
        // The press reports success exactly when some dialog was opened.
        EXPECT_EQ (widget->XupdatePropertyAttributes ((VelmarPropertyID) XGUIControlComponent::C_detailConfigProperty, press),
                   juce::String (c.opened).isNotEmpty());
        EXPECT_EQ (openers.opened.joinIntoString (","), c.opened);
    }
    XSystemSetting::C_Singleton.superUser = false;
}

} // namespace controlmeterledwidgettest
