#pragma once
#include "foundation/XJuceHeaders.h"
#include <cstddef>

class XUndoableContainer;

// Holds an undo container's group open while it lives, so that everything recorded meanwhile
// is one undo step; the group is closed on every way out of the scope. Inside a group that is
// already held open it opens nothing and closes nothing. A null container makes it do nothing.
class XScopedUndoGroup
{
public:
    explicit XScopedUndoGroup (XUndoableContainer* container);
    ~XScopedUndoGroup();

    // Closes the group before the scope ends. With dropEmptyStep, a step start this group
    // pushed and nothing followed is taken out again, so the gesture leaves no trace.
    void Xclose (bool dropEmptyStep = false);

private:
    // Null once closed, or when the group was held open by an outer scope.
    XUndoableContainer* container = nullptr;
    std::size_t entriesBefore = 0;

    JUCE_DECLARE_NON_COPYABLE (XScopedUndoGroup)
};
