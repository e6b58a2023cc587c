/*
 * Opens an undo group on construction by pushing a group-start entry and setting the container's
 * groupOpen flag. It closes the group on destruction or on an earlier Xclose. When the container
 * is null or a group is already open, the scope never takes the container, so closing does
 * nothing. With dropEmptyStep, a group that recorded nothing is removed again.
 */
#include "containers/XScopedUndoGroup.h"
#include "containers/XUndoableContainer.h"

XScopedUndoGroup::XScopedUndoGroup (XUndoableContainer* undoable)
{
    if (undoable == nullptr || undoable->groupOpen)
        return;
    container = undoable;
    // The count is taken before the start entry is pushed, so Xclose can tell whether anything
    // followed it.
    entriesBefore = undoable->undoBuffer.size();
    undoable->XpushUndoBufferStart();
    undoable->groupOpen = true;
}

XScopedUndoGroup::~XScopedUndoGroup()
{
    Xclose();
}

void XScopedUndoGroup::Xclose (bool dropEmptyStep)
{
    if (container == nullptr)
        return;
    container->groupOpen = false;
    auto& buffer = container->undoBuffer;
    // With 4 entries before, the start is dropped only if there are now exactly 5 and the last one
    // is the group start this scope pushed.
    if (dropEmptyStep && buffer.size() == entriesBefore + 1 && buffer.back() != nullptr
        && buffer.back()->action == VELMAR_UNDO_GROUP_START)
        buffer.pop_back();
    // Clearing the pointer makes a second close, such as the one in the destructor, a no-op.
    container = nullptr;
}
