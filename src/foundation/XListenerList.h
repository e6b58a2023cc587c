#pragma once
#include "foundation/XJuceHeaders.h"

// Listener lists: plain pointers in order of registration, no duplicates,
// no null entries, never owned.
namespace XListenerList
{
    // Registration in JUCE's list, whose walk (call) runs from the last registered to the
    // first: a listener removed during a walk is not called by it, one added waits for the
    // next. Null is ignored here.
    template <typename Listener>
    void Xadd (juce::ListenerList<Listener>& list, Listener* listener)
    {
        if (listener != nullptr)
            list.add (listener);
    }

    template <typename Listener>
    void Xremove (juce::ListenerList<Listener>& list, Listener* listener)
    {
        if (listener != nullptr)
            list.remove (listener);
    }

    template <typename Listener>
    void Xadd (juce::Array<Listener*>& list, Listener* listener)
    {
        if (listener != nullptr && ! list.contains (listener))
            list.add (listener);
    }

    template <typename Listener>
    void Xremove (juce::Array<Listener*>& list, Listener* listener)
    {
        list.removeFirstMatchingValue (listener);
    }
}
