#pragma once
#include "model/XNamedComponent.h"
#include "containers/XBaseContainer.h"

// A named container with undo recording. While its own load runs (loading set), nothing it
// does is recorded as an undoable action.
class XUndoableContainer : public XNamedComponent, public XBaseContainer
{
public:
    bool loading = false;
};
