/*
 * Keeps a tooltip window only while the pointer moves. Mouse events from the watched component,
 * and a timer poll of the pointer's screen position, both note the move and make the window; the
 * timer closes it once the pointer has rested for restMs with no tip showing.
 */
#include "gui/surface/XTooltipHost.h"

XTooltipHost::XTooltipHost (juce::Component& w, int pollMs, int rest)
    : watched (w), restMs (rest)
{
    JUCE_ASSERT_MESSAGE_THREAD
    lastPosition = juce::Desktop::getMousePosition();
    // With true, events from every child of the watched component count too.
    watched.addMouseListener (this, true);
    startTimer (pollMs);
}

XTooltipHost::~XTooltipHost()
{
    stopTimer();
    watched.removeMouseListener (this);
}

void XTooltipHost::mouseEnter (const juce::MouseEvent& e) { xmoved (e.getScreenPosition()); }
void XTooltipHost::mouseMove (const juce::MouseEvent& e)  { xmoved (e.getScreenPosition()); }
void XTooltipHost::mouseDrag (const juce::MouseEvent& e)  { xmoved (e.getScreenPosition()); }

void XTooltipHost::xmoved (juce::Point<int> screenPosition)
{
    lastPosition = screenPosition;
    lastMoveMs = juce::Time::getMillisecondCounter();
    if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow>();
}

void XTooltipHost::timerCallback()
{
    const auto position = juce::Desktop::getMousePosition();
    if (position != lastPosition)
    {
        xmoved (position);
        return;
    }
    // A tip showing stays until the framework hides it on the next move or press.
    if (window != nullptr && ! window->isVisible() && juce::Time::getMillisecondCounter() - lastMoveMs >= (juce::uint32) restMs)
        window.reset();
}
