#pragma once
#include "containers/XNamedContainer.h"
#include <deque>
#include <vector>

class XIO;
class XLink;

// What an undo entry records.
enum VelmarUndoActionType : juce::int32
{
    VELMAR_UNDO_ADD = 1,
    VELMAR_UNDO_MODIFY = 2,
    VELMAR_UNDO_DELETE = 3,
    VELMAR_UNDO_GROUP_START = 4
};

// One record of an undo buffer: the added object itself (not owned), the removed object
// itself (owned), a copy of a changed object from before the change (owned), or nothing for
// the start of a step. An owned object carries keptForUndo, so no container deletes it.
struct XUndoEntry
{
    VelmarUndoActionType action = VELMAR_UNDO_GROUP_START;
    XBaseObject* object = nullptr;
    bool owns = false;
};

// A named container with an undo buffer. Adding and removing children, changing them
// (modify entries pushed by the editors and the property sheet) and linking their IO points
// leave entries, grouped into steps; XperformUndoAction takes back the newest step. There is
// no redo. Nothing is recorded while the container loads or while an undo runs.
class XUndoableContainer : public XNamedContainer
{
public:
    XUndoableContainer() = default;
    ~XUndoableContainer() override;

    // The container's add, then an add entry.
    bool XaddChild (XBaseObject* child) override;
    // The child is retained for its delete entry (so it stays alive), then removed.
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;
    // Removes every child, then empties the buffer (which deletes them).
    void XclearContainer() override;

    // Deletes every entry, newest first, and the retained objects the entries own.
    void XclearUndoBuffer();
    // Opens a step, unless recording is off, a group is held open or the newest entry
    // already opens one.
    void XpushUndoBufferStart();
    // Records one entry; consecutive modify entries of one object keep the first.
    void XpushUndoBuffer (VelmarUndoActionType action, XBaseObject* object);
    // Takes back everything recorded since the newest step start.
    void XperformUndoAction();

    // Whether an undo would take anything back; a buffer that holds nothing but one step start
    // is emptied first.
    bool XhasUndoableStep();
    // The entries, oldest first.
    std::vector<const XUndoEntry*> XgetUndoEntries() const;
    // Whether a group is held open (XUndoableContainer::ScopedGroup).
    bool XisGroupOpen() const { return groupOpen; }
    // Whether the container is being loaded (XUndoableContainer::ScopedLoading).
    bool XisLoading() const { return loading; }
    // Whether XperformUndoAction runs.
    bool XisUndoRunning() const { return undoRunning; }

    // Holds the container's group open while it lives, so that everything recorded meanwhile
    // is one undo step; the group is closed on every way out of the scope. Inside a group that
    // is already held open it opens nothing and closes nothing. A null container makes it do
    // nothing.
    class ScopedGroup
    {
    public:
        explicit ScopedGroup (XUndoableContainer* container);
        ~ScopedGroup();

        // Closes the group before the scope ends. With dropEmptyStep, a step start this group
        // pushed and nothing followed is taken out again, so the gesture leaves no trace.
        void Xclose (bool dropEmptyStep = false);

    private:
        // Null once closed, or when the group was held open by an outer scope.
        XUndoableContainer* container = nullptr;
        std::size_t entriesBefore = 0;

        JUCE_DECLARE_NON_COPYABLE (ScopedGroup)
    };

    // Marks the container as loading while it lives, so that nothing is recorded, then puts
    // back the state it found. A null container makes it do nothing.
    class ScopedLoading
    {
    public:
        explicit ScopedLoading (XUndoableContainer* container);
        ~ScopedLoading();

    private:
        XUndoableContainer* const container;
        const bool wasLoading;

        JUCE_DECLARE_NON_COPYABLE (ScopedLoading)
    };

private:
    // Oldest at the front, newest at the back.
    std::deque<std::unique_ptr<XUndoEntry>> undoBuffer;
    bool undoRunning = false;
    // Set by a ScopedGroup for a gesture on several objects: everything pushed meanwhile
    // falls into one step.
    bool groupOpen = false;
    bool loading = false;

    struct XTakenEntry
    {
        XBaseObject* object;
        VelmarUndoActionType action;
        bool owns;
    };

    void xundoComponent (const XTakenEntry& entry);
    void xundoLink (const XTakenEntry& entry);
    void xundoLinkModify (XLink* copy, XIO* source);
};
