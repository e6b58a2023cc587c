#pragma once
#include "foundation/XJuceHeaders.h"

// A listener list changed and walked on several threads: plain pointers in order of
// registration (null and duplicates ignored, never owned), changed under a lock. A walk goes
// over a snapshot from the last registered listener to the first, without holding the lock
// during the calls, and skips a listener removed meanwhile.
template <typename Listener>
class XSharedListenerList
{
public:
    XSharedListenerList() = default;

    void Xadd (Listener* listener)
    {
        const juce::ScopedLock sl (lock);
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }

    void Xremove (Listener* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.removeFirstMatchingValue (listener);
    }

    bool Xcontains (Listener* listener) const
    {
        const juce::ScopedLock sl (lock);
        return listeners.contains (listener);
    }

    int Xsize() const
    {
        const juce::ScopedLock sl (lock);
        return listeners.size();
    }

    template <typename Function>
    void XcallReverse (Function&& call) const
    {
        juce::Array<Listener*> snapshot;
        {
            const juce::ScopedLock sl (lock);
            snapshot = listeners;
        }
        for (int n = snapshot.size(); --n >= 0;)
        {
            auto* listener = snapshot.getUnchecked (n);
            if (Xcontains (listener))
                call (*listener);
        }
    }

private:
    mutable juce::CriticalSection lock;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XSharedListenerList)
};
