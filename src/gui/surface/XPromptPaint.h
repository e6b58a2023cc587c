#pragma once
#include "foundation/XJuceHeaders.h"

// Puts device values on screen as soon as the messages that brought them have been handled,
// instead of at the window's next refresh tick (up to a frame later). Requests made while
// messages are being handled are served together by one paint of each window, and paints
// come at most every C_minimumGapMs; closer ones are left to the refresh tick.
class XPromptPaint : private juce::AsyncUpdater, private juce::DeletedAtShutdown
{
public:
    // Message thread only: the window showing the component paints what it has to repaint.
    static void XrequestFor (juce::Component& component);

    static constexpr double C_minimumGapMs = 8.0;

    ~XPromptPaint() override;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (XPromptPaint)

private:
    XPromptPaint() = default;
    void handleAsyncUpdate() override;

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    double lastPaintMs = 0.0;
};
