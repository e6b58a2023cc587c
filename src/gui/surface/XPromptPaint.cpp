#include "gui/surface/XPromptPaint.h"

JUCE_IMPLEMENT_SINGLETON (XPromptPaint)

XPromptPaint::~XPromptPaint()
{
    cancelPendingUpdate();
    clearSingletonInstance();
}

void XPromptPaint::XrequestFor (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* window = component.getTopLevelComponent();
    if (window == nullptr || ! window->isOnDesktop())
        return;
    auto* self = getInstance();
    for (auto& known : self->windows)
        if (known == window)
        {
            self->triggerAsyncUpdate();
            return;
        }
    self->windows.add (window);
    self->triggerAsyncUpdate();
}

void XPromptPaint::handleAsyncUpdate()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (now - lastPaintMs >= C_minimumGapMs)
    {
        lastPaintMs = now;
        for (auto& window : windows)
            if (window != nullptr)
                if (auto* peer = window->getPeer())
                    peer->performAnyPendingRepaintsNow();
    }
    windows.removeIf ([] (const juce::Component::SafePointer<juce::Component>& w) { return w == nullptr; });
}
