#pragma once
#include "model/XNamedComponent.h"
#include "containers/XBaseContainer.h"

// A named container with undo recording. While its own load runs (loading set), nothing it
// does is recorded as an undoable action.
class XUndoableContainer : public XNamedComponent, public XBaseContainer
{
public:
    // Undo actions recorded for an object.
    enum
    {
        XUNDO_ADD = 1,
        XUNDO_DELETE = 3
    };

    // Opens an undo group. Containers that keep an undo buffer override it.
    virtual void XpushUndoBufferStart() {}
    // Records an action on an object; a delete entry takes the object over (keptForUndo).
    // Containers that keep an undo buffer override it.
    virtual void XpushUndoBuffer (int action, XComponent* object) { juce::ignoreUnused (action, object); }

    bool loading = false;
};
