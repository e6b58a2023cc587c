#pragma once
#include "foundation/XJuceHeaders.h"
#include <memory>

// Holds the message thread while a device proxy manager tells its listeners or lets a proxy go:
// gained at once on the message thread (or without a message manager); refused when the
// calling thread is being stopped.
struct XMessageThreadHold
{
    XMessageThreadHold()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        if (mm == nullptr || mm->isThisTheMessageThread())
        {
            gained = true;
            return;
        }
        lock = std::make_unique<juce::MessageManagerLock> (juce::Thread::getCurrentThread());
        gained = lock->lockWasGained();
    }

    std::unique_ptr<juce::MessageManagerLock> lock;
    bool gained = false;
};
