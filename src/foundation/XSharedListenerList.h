#pragma once
#include "foundation/XJuceHeaders.h"

// Walks of listener lists that are changed under a lock on several threads.
namespace XListenerSnapshot
{
    // Calls every listener from the last registered to the first over a snapshot taken under
    // the lock; the lock is not held during the calls, and a listener removed meanwhile is
    // skipped.
    template <typename Listener, typename Function>
    void XcallReverse (const juce::CriticalSection& lock, const juce::Array<Listener*>& list, Function&& call)
    {
        juce::Array<Listener*> snapshot;
        {
            const juce::ScopedLock sl (lock);
            snapshot = list;
        }
        for (int n = snapshot.size(); --n >= 0;)
        {
            auto* listener = snapshot.getUnchecked (n);
            {
                const juce::ScopedLock sl (lock);
                if (! list.contains (listener))
                    continue;
            }
            call (listener);
        }
    }
}

// A listener list changed and walked on several threads: plain pointers in order of
// registration (null and duplicates ignored, never owned), changed under its own lock and
// walked as XListenerSnapshot::XcallReverse does.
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

    int Xsize() const
    {
        const juce::ScopedLock sl (lock);
        return listeners.size();
    }

    bool Xcontains (Listener* listener) const
    {
        const juce::ScopedLock sl (lock);
        return listeners.contains (listener);
    }

    template <typename Function>
    void XcallReverse (Function&& call) const
    {
        XListenerSnapshot::XcallReverse (lock, listeners, [&call] (Listener* listener) { call (*listener); });
    }

private:
    mutable juce::CriticalSection lock;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XSharedListenerList)
};
