/*
 * Paints windows promptly on the message thread. XrequestFor records the component's top-level
 * window once and triggers an async update, so all requests made while messages are handled are
 * served by one xpaint. xpaint drops windows that have gone, keeps at least C_minimumGapMs between
 * paints by rescheduling on the timer, and paints each window whose previous paint the window
 * system bridge reports settled, retrying every millisecond for up to C_longestWaitMs otherwise.
 * XpaintNow serves one window at once, without the gap.
 */
#include "gui/surface/XPromptPaint.h"
#include "gui/surface/XWindowSystemBridge.h"

JUCE_IMPLEMENT_SINGLETON (XPromptPaint)

XPromptPaint::~XPromptPaint()
{
    // Both triggers are stopped before the instance pointer is cleared, so neither can run xpaint
    // on a deleted instance.
    cancelPendingUpdate();
    stopTimer();
    clearSingletonInstance();
}

void XPromptPaint::XrequestFor (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* window = component.getTopLevelComponent();
    // A window not on the desktop has no peer to paint through.
    if (window == nullptr || ! window->isOnDesktop())
        return;
    auto* self = getInstance();
    bool known = false;
    // Each window is kept once however many components ask for it.
    for (auto& w : self->windows)
        known = known || w == window;
    if (! known)
        self->windows.add (window);
    self->triggerAsyncUpdate();
}

void XPromptPaint::XpaintNow (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* window = component.getTopLevelComponent();
    auto* peer = window != nullptr && window->isOnDesktop() ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return;
    // When the last paint is still in flight nothing is painted here, but the flush and the wake
    // still happen.
    if (XWindowSystemBridge::XsettlePaints (*peer))
        peer->performAnyPendingRepaintsNow();
    XWindowSystemBridge::Xflush();
    XWindowSystemBridge::XwakeForQueuedEvents (*peer);
}

void XPromptPaint::handleAsyncUpdate()
{
    xpaint();
}

void XPromptPaint::timerCallback()
{
    stopTimer();
    xpaint();
}

void XPromptPaint::xpaint()
{
    windows.removeIf ([] (const juce::Component::SafePointer<juce::Component>& w) { return w == nullptr; });
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // Example: last paint at 100.0 ms and now 103.2 ms gives a timer of ceil (4.8) = 5 ms; jmax
    // keeps it at 1 ms or more.
    if (now - lastPaintMs < C_minimumGapMs)
    {
        startTimer (juce::jmax (1, (int) std::ceil (lastPaintMs + C_minimumGapMs - now)));
        return;
    }
    bool inFlight = false;
    juce::ComponentPeer* anyPeer = nullptr;
    for (auto& window : windows)
        if (auto* peer = window->getPeer())
        {
            anyPeer = peer;
            if (XWindowSystemBridge::XsettlePaints (*peer))
                peer->performAnyPendingRepaintsNow();
            else
                inFlight = true;
        }
    if (anyPeer != nullptr)
    {
        XWindowSystemBridge::Xflush();
        // Settling reads from the display: input it brought along must not wait in the queue.
        XWindowSystemBridge::XwakeForQueuedEvents (*anyPeer);
    }
    // lastPaintMs moves only when no window was in flight, so the gap counts from the last paint
    // with every window settled.
    if (! inFlight)
    {
        lastPaintMs = now;
        waitingSinceMs = -1.0;
        return;
    }
    // Example: a first in-flight result at 200 ms retries about every millisecond; a call at 216
    // ms or later gives up and resets, leaving the window's refresh tick to paint.
    if (waitingSinceMs < 0.0)
        waitingSinceMs = now;
    if (now - waitingSinceMs < C_longestWaitMs)
        startTimer (1);
    else
        waitingSinceMs = -1.0;
}
