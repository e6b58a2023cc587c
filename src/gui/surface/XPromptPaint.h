#pragma once
#include "foundation/XJuceHeaders.h"

// Puts device values on screen as soon as the messages that brought them have been handled,
// instead of at the window's next refresh tick (up to a frame later). Requests made while
// messages are being handled are served together by one paint of each window. Paints come at
// most every C_minimumGapMs; a request closer to the last paint, or one that finds the
// window's last paint still in flight to the display, is served as soon as that allows (the
// refresh tick, if it comes first, paints it anyway).
class XPromptPaint : private juce::AsyncUpdater, private juce::Timer, private juce::DeletedAtShutdown
{
public:
    // Message thread only: the window showing the component paints what it has to repaint.
    static void XrequestFor (juce::Component& component);
    // Message thread only: the window showing the component paints what it has to repaint now,
    // and the paint is sent to the display (for a window just put on the screen, which would
    // show what lies under it until its first refresh).
    static void XpaintNow (juce::Component& component);

    static constexpr double C_minimumGapMs = 8.0;
    // How long a request waits at most for the window's last paint to reach the display.
    static constexpr int C_longestWaitMs = 16;

    ~XPromptPaint() override;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (XPromptPaint)

private:
    XPromptPaint() = default;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void xpaint();

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    double lastPaintMs = 0.0;
    double waitingSinceMs = -1.0;
};
