#include <gtest/gtest.h>
#include "editors/RealInputSupport.h"
#include "gui/surface/XTooltipHost.h"

namespace tooltiphosttest
{

// The rest after which the window goes: well beyond the 700 ms before a tip appears, so that a
// slow machine still shows the tip before the rest has passed.
constexpr int C_restMs = 4000;

// A control carrying a tooltip, and room without one.
struct Panel : juce::Component
{
    Panel()
    {
        tipped.setTooltip ("Gain of input 1");
        tipped.setBounds (20, 20, 120, 40);
        addAndMakeVisible (tipped);
        setSize (400, 240);
    }
    juce::TextButton tipped { "Gain" };
};

// Real pointer moves under Xvfb: no tooltip window while the pointer rests; a move over the
// window makes it and the control's tip shows; at rest again it goes.
TEST (XTooltipHost, RealMouseMoveBringsTheWindowAndTheTipAndARestEndsIt)
{
    if (! realinput::haveDisplay())
        return;
    Panel panel;
    realinput::ShownWindow shown (panel, "XTooltipHost");
    ASSERT_TRUE (shown.waitUntilShown());
    ASSERT_EQ (shown.focus (panel.tipped), juce::String()) << "tips show only while the application has the focus";
    const auto empty = panel.getScreenBounds().getBottomRight() - juce::Point<int> (30, 30);
    ASSERT_TRUE (realinput::xdotool (realinput::moveTo (empty)));
    XdeliverPostedMessages();

    XTooltipHost host (panel, 100, C_restMs);
    EXPECT_EQ (host.XgetWindow(), nullptr);

    const auto onControl = panel.tipped.getScreenBounds().getCentre();
    ASSERT_TRUE (realinput::xdotool (realinput::moveTo (onControl)));
    ASSERT_TRUE (realinput::xdotool (realinput::moveTo (onControl + juce::Point<int> (1, 1))));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return host.XgetWindow() != nullptr; }, 10000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return host.XgetWindow() != nullptr && host.XgetWindow()->isVisible(); }, 10000))
        << "the control's tip never showed";
    EXPECT_TRUE (host.XgetWindow()->getScreenBounds().expanded (40).contains (onControl));

    // A showing tip stays through a rest; a move off the control hides it, and the rest then ends the window.
    EXPECT_FALSE (XpumpMessageLoopUntil ([&] { return host.XgetWindow() == nullptr; }, C_restMs + 1000));
    ASSERT_TRUE (realinput::xdotool (realinput::moveTo (empty)));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return host.XgetWindow() == nullptr; }, C_restMs + 20000));
}

} // namespace tooltiphosttest
