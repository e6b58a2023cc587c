#include "gui/controls/ControlWidgetTestSupport.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlCTLTextBoxComponent.h"
#include "controls/XControlCTLTextEditorComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"
#include "controls/XControlMiniControlComponent.h"
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlTextBoxComponent.h"
#include "controls/XControlTolvaControlComponent.h"

namespace controlpageatresttest
{

using namespace widgettest;

namespace
{
    // Counts the repaints a component and its children ask for, and lets them through: the
    // component paints as before (through this), so the window's own paints run the widgets'
    // paint code.
    class RepaintCounter : public juce::CachedComponentImage
    {
    public:
        explicit RepaintCounter (juce::Component& c) : owner (c) {}
        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
        bool invalidateAll() override { areas.push_back (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
        void releaseResources() override {}

        juce::String describe() const
        {
            juce::String text;
            for (auto& a : areas)
                text << a.toString() << "; ";
            return text;
        }

        juce::Component& owner;
        std::vector<juce::Rectangle<int>> areas;
    };

    // The whole component painted as its window paints it.
    void paintAll (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
    }

    using PageAtRest = WidgetTest;
}

// Every widget kind and style on one page, online and holding values, in a window: once it has
// been painted, painting it again asks for no repaint, and neither do the messages that follow.
// A widget that asks for one from its own paint has the page painted at every refresh.
TEST_F (PageAtRest, PaintingAPageThatDidNotChangeAsksForNoRepaint)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";

    for (juce::int32 type = 1; type <= 13; ++type)
    {
        auto* button = addControl<XControlButtonComponent> (C_buttonModelID, 10 + 75 * ((type - 1) % 10), 10 + 50 * ((type - 1) / 10), 70, 44);
        button->buttonType = type;
        button->configuredValue = 100;
        button->offText = "Off";
        button->onText = "On";
        bind (*button, 1);
        button->XupdateNetworkDSPValue (type % 2 == 0 ? 100 : 0);
    }
    for (juce::int32 style = 1; style <= 12; ++style)
    {
        const bool wide = style == 3 || style == 6 || style == 10 || style == 7 || style == 8 || style == 5;
        auto* dial = addControl<XControlDialComponent> (C_dialModelID, 10 + 130 * ((style - 1) % 6), 120 + 140 * ((style - 1) / 6),
                                                        wide ? 125 : 90, wide ? 70 : 130);
        dial->dialType = style;
        dial->configuredValue = 60;
        bind (*dial, 1);
        dial->XupdateNetworkDSPValue (35);
    }
    XControlMeterComponent* firstMeter = nullptr;
    for (juce::int32 type = 1; type <= 4; ++type)
    {
        const bool vertical = type == 1 || type == 3;
        auto* meter = addControl<XControlMeterComponent> (C_meterModelID, 10 + 130 * (type - 1), 420, vertical ? 50 : 120, vertical ? 160 : 60);
        meter->meterType = type;
        bind (*meter, 1);
        if (firstMeter == nullptr)
            firstMeter = meter;
    }
    for (int i = 0; i < 2; ++i)
    {
        auto* led = addControl<XControlLedComponent> (C_ledModelID, 540 + 130 * i, 420, 120, 30);
        led->threshold = 50;
        bind (*led, 1);
    }
    auto* box = addControl<XControlTextBoxComponent> (116004, 800, 10, 160, 30);
    bind (*box, 5);
    box->XupdateNetworkDSPValue (juce::String ("Hello, panel"));
    auto* logic = addControl<XControlCTLTextBoxComponent> (116005, 800, 50, 160, 30);
    logic->textValueType = 4;
    bind (*logic, 5);
    auto* script = addControl<XControlCTLTextEditorComponent> (116006, 800, 90, 200, 200);
    bind (*script, 5);
    for (juce::int32 action = 0; action <= 5; ++action)
    {
        auto* item = addControl<XControlTolvaControlComponent> (113003, 10 + 200 * (action % 3), 600 + 70 * (action / 3), 190, 60);
        item->tolvaLabel = "Item";
        item->actionType = action;
    }
    int x = 620;
    for (VelmarObjectID slot : { 113000, 113001, 113004, 113005 })
    {
        auto* control = addControl (slot, x, 600, 64, 48);
        bind (*control, 1);
        x += 70;
    }
    auto* preset = addControl<XControlPresetButtonComponent> (112012, 620, 660, 120, 44);
    preset->presetName = "Morning";
    bind (*preset, 6);
    auto* update = addControl (112015, 750, 660, 80, 44);
    bind (*update, 6);
    addControl (112010, 800, 300, 200, 150);

    auto& d = makeDisplay();
    d.setBounds (0, 0, 1010, 740);
    juce::DocumentWindow window ("At rest", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&d, true);
    window.setVisible (true);
    ASSERT_GT (d.getNumChildComponents(), 40);
    XdeliverPostedMessages (3);
    // The first paint places what moved since the widgets were made.
    paintAll (d);
    XdeliverPostedMessages (3);

    auto* counter = new RepaintCounter (d);
    d.setCachedComponentImage (counter);
    counter->areas.clear();
    paintAll (d);
    EXPECT_TRUE (counter->areas.empty()) << "asked for from a paint: " << counter->describe();
    XdeliverPostedMessages (3);
    EXPECT_TRUE (counter->areas.empty()) << "asked for after a paint: " << counter->describe();

    // A device's report still repaints (the counter sees the request).
    ASSERT_NE (firstMeter, nullptr);
    auto& proxy = *firstMeter->XgetAttachedProxies().getFirst();
    juce::var v (90);
    proxy.XupdateUIObject (v);
    proxy.XmarkValueReceived();
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ! counter->areas.empty(); }, 10000)) << "a value change asks for no repaint";

    d.setCachedComponentImage (nullptr);
    window.clearContentComponent();
}

} // namespace controlpageatresttest
