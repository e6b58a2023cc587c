/*
 * Tests the preset-button and preset-update widgets. A click on a preset button writes its preset
 * number to the bound parameter, even when that preset is already active. The active mark follows
 * the device's reported value, an offline cover takes the clicks, and the update widget ignores
 * clicks. presetButton adds a bound preset-button model; makeDisplay builds the widgets, which the
 * tests reach through widgetOf. sentToProxy and proxyValue show what reached the parameter's
 * proxy.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlPresetButtonComponent.h"
#include "gui/controls/XGUIControlPresetUpdateComponent.h"
#include "controls/XControlPresetButtonComponent.h"

namespace controlpresetwidgettest
{

using namespace widgettest;

namespace
{
    constexpr VelmarObjectID C_presetButtonID = 112012;
    constexpr VelmarObjectID C_presetUpdateID = 112015;
    // The full 32-bit range with step 1: every preset number is sent as it is.
    constexpr juce::uint8 C_wideParameter = 6;

    class PresetWidgetTest : public WidgetTest
    {
    protected:
        XControlPresetButtonComponent* presetButton (juce::uint16 presetID, int x)
        {
            auto* button = addControl<XControlPresetButtonComponent> (C_presetButtonID, x, 10, 90, 40);
            if (button != nullptr)
            {
                button->presetId = presetID;
                button->presetName = "Scene " + juce::String (presetID);
                // Bound to the full-range parameter, so the preset number reaches the proxy
                // unscaled.
                bind (*button, C_wideParameter);
            }
            return button;
        }

        static void click (juce::Component& target)
        {
            target.mouseDown (mouse (target, { 20, 20 }, left()));
            target.mouseUp (mouse (target, { 20, 20 }, left()));
        }

        // A device report of the bound parameter.
        static void report (XControlBaseComponent& control, int value)
        {
            // The report goes in through the first attached proxy and reaches the control through
            // the message loop, so the loop is pumped until displayRawValue shows it.
            auto& proxy = *control.XgetAttachedProxies().getFirst();
            juce::var v (value);
            proxy.XupdateUIObject (v);
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return control.displayRawValue == value; }, 10000));
        }
    };
}

TEST_F (PresetWidgetTest, AClickWritesThePresetNumberEvenWhenItIsHeldAlready)
{
    auto* first = presetButton (0, 10);
    makeDisplay();
    auto* widget = widgetOf<XGUIControlPresetButtonComponent> (*first);
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->pressed);
    ASSERT_EQ (first->displayRawValue, 0);   // the device's first report: preset 0 is active
    EXPECT_TRUE (widget->XisActivePreset());

    widget->mouseDown (mouse (*widget, { 20, 20 }, left()));
    EXPECT_TRUE (widget->pressed);
    // Mouse down only marks the button pressed; the write happens on mouse up.
    EXPECT_FALSE (sentToProxy (*first));
    widget->mouseUp (mouse (*widget, { 20, 20 }, left()));
    EXPECT_FALSE (widget->pressed);
    EXPECT_TRUE (sentToProxy (*first));
    // Preset 0 is written again although the device already reports 0.
    EXPECT_EQ ((int) proxyValue (*first), 0);
}

TEST_F (PresetWidgetTest, TheActiveMarkFollowsTheReportedValue)
{
    auto* a = presetButton (2, 10);
    auto* b = presetButton (2, 110);
    auto* c = presetButton (3, 210);
    makeDisplay();
    showDisplay();
    struct Step { int reported; bool aActive, bActive, cActive; };
    // Buttons a and b share preset 2, so a report of 2 marks both; a report of 7 matches no
    // button.
    const Step steps[] = { { 2, true, true, false }, { 3, false, false, true }, { 7, false, false, false } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.reported);
        // Repaints are recorded on c only; every step changes c's mark, so each one should ask for
        // a repaint.
        auto& recorder = recordRepaints (*widgetOf (*c));
        report (*a, s.reported);
        report (*b, s.reported);
        report (*c, s.reported);
        EXPECT_EQ (widgetOf<XGUIControlPresetButtonComponent> (*a)->XisActivePreset(), s.aActive);
        EXPECT_EQ (widgetOf<XGUIControlPresetButtonComponent> (*b)->XisActivePreset(), s.bActive);
        EXPECT_EQ (widgetOf<XGUIControlPresetButtonComponent> (*c)->XisActivePreset(), s.cActive);
        EXPECT_FALSE (recorder.areas.empty());   // a report repaints the button
        stopRecording (*widgetOf (*c));
    }
}

TEST_F (PresetWidgetTest, TheOfflineCoverSwallowsClicks)
{
    auto* button = presetButton (4, 10);
    makeDisplay();
    auto* widget = widgetOf<XGUIControlPresetButtonComponent> (*button);
    button->XnotifyOnlineStatusChanged (false);
    ASSERT_NE (widget->offlineCover, nullptr);
    auto& cover = *widget->offlineCover;
    // While offline, a hit at (20, 20) lands on the cover, not on the widget.
    EXPECT_EQ (widget->getComponentAt (juce::Point<int> (20, 20)), &cover);
    cover.mouseDown (mouse (cover, { 20, 20 }, left()));
    EXPECT_FALSE (widget->pressed);
    cover.mouseUp (mouse (cover, { 20, 20 }, left()));
    EXPECT_FALSE (sentToProxy (*button));

    button->XnotifyOnlineStatusChanged (true);
    EXPECT_EQ (widget->getComponentAt (juce::Point<int> (20, 20)), widget);
    click (*widget);
    // Back online, the hit reaches the widget again and the click writes preset 4.
    EXPECT_EQ ((int) proxyValue (*button), 4);
}

TEST_F (PresetWidgetTest, APresetUpdateWidgetIgnoresClicks)
{
    auto* update = addControl (C_presetUpdateID, 10, 10, 60, 40);
    bind (*update, C_wideParameter);
    makeDisplay();
    auto* widget = widgetOf<XGUIControlPresetUpdateComponent> (*update);
    ASSERT_NE (widget, nullptr);
    // The update widget stays in control mode and has no offline cover, so clicks reach it and
    // must be ignored by the widget itself.
    EXPECT_EQ (widget->operatingMode, VELMAR_GUI_CONTROL_MODE);
    EXPECT_EQ (widget->offlineCover, nullptr);
    click (*widget);
    widget->mouseDoubleClick (mouse (*widget, { 20, 20 }, left()));
    EXPECT_FALSE (sentToProxy (*update));
    // No click or double click changes the reported value or writes to the proxy.
    EXPECT_EQ (update->displayRawValue, 0);
}

} // namespace controlpresetwidgettest
