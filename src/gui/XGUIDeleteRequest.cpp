/*
 * Walks a copy of the listener list backwards, so a handler that changes the list cannot shift the
 * indices. Before each call it checks again that the object still exists and the listener is still
 * listed.
 */
#include "gui/XGUIDeleteRequest.h"
#include "gui/XGUIComponentListener.h"

void XrequestSelectionDelete (juce::Component& object, const juce::Array<XGUIComponentListener*>& listeners)
{
    juce::Component::SafePointer<juce::Component> alive (&object);
    const auto snapshot = listeners;
    for (int i = snapshot.size(); --i >= 0;)
    {
        if (alive == nullptr)
            return;
        if (listeners.contains (snapshot.getUnchecked (i)))
            snapshot.getUnchecked (i)->XguiComponentDeleteRequestHandler();
    }
}
