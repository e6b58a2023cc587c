#pragma once
#include "foundation/XJuceHeaders.h"
#include <memory>

// Owns the application's tooltip window while the pointer is in use. The framework's tooltip
// window looks for the component under the pointer eight times a second, and has the desktop
// poll the pointer ten times a second, for as long as it exists, although nothing can change
// while the pointer rests. So the window is made when the pointer moves: over the watched
// component, seen at once; anywhere else (a dialog's window), seen by a poll once a second.
// It is closed once the pointer has rested for restMs with no tip showing (longer than the
// tooltip window's delay before a tip appears, 700 ms).
class XTooltipHost : private juce::MouseListener, private juce::Timer
{
public:
    static constexpr int C_pollMs = 1000;
    static constexpr int C_restMs = 10000;

    explicit XTooltipHost (juce::Component& watched, int pollMs = C_pollMs, int restMs = C_restMs);
    ~XTooltipHost() override;

    // The tooltip window; null while the pointer rests.
    juce::TooltipWindow* XgetWindow() const { return window.get(); }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void timerCallback() override;
    void xmoved (juce::Point<int> screenPosition);

    juce::Component& watched;
    const int restMs;
    std::unique_ptr<juce::TooltipWindow> window;
    juce::Point<int> lastPosition;
    juce::uint32 lastMoveMs = 0;

    JUCE_DECLARE_NON_COPYABLE (XTooltipHost)
};
