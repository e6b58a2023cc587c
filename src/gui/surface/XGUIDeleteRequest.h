#pragma once
#include "foundation/XJuceHeaders.h"

class XGUIComponentListener;

// Calls the listeners of a GUI object, last registered first, over a snapshot of its list. A
// listener may delete the object (and the list with it), so the walk stops as soon as the
// object is gone; a listener removed during the walk is not called.
template <typename Listener, typename Function>
void XcallListenersWhileAlive (juce::Component& object, const juce::Array<Listener*>& listeners, Function&& call)
{
    juce::Component::SafePointer<juce::Component> alive (&object);
    const auto snapshot = listeners;
    for (int i = snapshot.size(); --i >= 0;)
    {
        if (alive == nullptr)
            return;
        if (auto* listener = snapshot.getUnchecked (i); listener != nullptr && listeners.contains (listener))
            call (*listener);
    }
}

// Asks the listeners of a GUI object to delete their selection, as XcallListenersWhileAlive
// walks them.
void XrequestSelectionDelete (juce::Component& object, const juce::Array<XGUIComponentListener*>& listeners);
