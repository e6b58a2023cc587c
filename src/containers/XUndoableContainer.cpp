/*
 * Records the container's changes as undo entries and takes the newest step back. XaddChild and
 * XremoveChild push add and delete entries after a step start, and editors push modify entries
 * that hold a copy of the object from before the change. XperformUndoAction pops one step and
 * sorts its entries into components and links. It restores deleted and changed components first,
 * then takes the links back, and removes added components last. The loading, undoRunning and
 * groupOpen flags decide whether anything is recorded, and keptForUndo on an object marks that an
 * entry holds it, so removing it from the container leaves it alive.
 */
#include "containers/XUndoableContainer.h"
#include "model/XConnectivityComponent.h"
#include "model/XLink.h"
#include "foundation/XLogger.h"
#include <algorithm>

namespace
{
    // Every message of this file goes to the log at error level, including the warnings for
    // skipped entries.
    void xlogUndo (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    const juce::String C_invalidActionText ("XUndoableContainer::XperformUndoAction: Invalid Action:");

    // A link is matched by its two endpoints, the component and point index on each side, because
    // a modify entry holds a copy and never the live link itself.
    bool xsameLink (const XLink& a, const XLink& b)
    {
        return a.sourceCompID == b.sourceCompID && a.sourceOutIndex == b.sourceOutIndex
            && a.destCompID == b.destCompID && a.destInIndex == b.destInIndex;
    }

    // Kind and direction of every point, inputs then outputs.
    juce::String xpointLayout (const XConnectivityComponent& component)
    {
        // Example: two inputs of type 1 and behavior 0 plus one output of type 2 and behavior 1
        // give "1:0,1:0,|2:1,|"; a null point is written as "-".
        juce::String layout;
        for (const auto* list : { &component.inputPoints, &component.outputPoints })
        {
            for (auto* point : *list)
                layout << (point == nullptr ? juce::String ("-") : juce::String ((int) point->pointType) + ":" + juce::String ((int) point->ioBehavior)) << ",";
            layout << "|";
        }
        return layout;
    }

    // Whether the component's points are the ones its definition gives for its present state:
    // then a clone into it rebuilds them in place. Points of another layout (read from a file,
    // added by hand) would be deleted with their links by that rebuild.
    bool xpointsFollowDefinition (XConnectivityComponent& component)
    {
        // A fresh object with the same objectID and parent is built and the live state is cloned
        // into it, so its points are the ones the definition gives for that state. A probe that
        // cannot be made, or that is not a connectivity component, counts as not following, which
        // sends the caller down the path that keeps the points. The unique_ptr frees the probe on
        // every return.
        std::unique_ptr<XBaseObject> probe (XBaseObject::XcreateObject (component.objectID, component.parent, nullptr));
        auto* built = dynamic_cast<XConnectivityComponent*> (probe.get());
        if (built == nullptr)
            return false;
        component.XobjectClone (built, false);
        return xpointLayout (*built) == xpointLayout (component);
    }

    // Copies the state back into a component, keeping its own points and their links: the
    // points the clone builds are dropped, and the point fields come back as they were.
    void xcloneKeepingPoints (XBaseObject& copy, XConnectivityComponent& live)
    {
        juce::Array<XIO*> inputs, outputs;
        // Swapping the point lists out leaves them empty, so the clone below builds fresh points
        // and does not touch the live ones or their links.
        inputs.swapWith (live.inputPoints);
        outputs.swapWith (live.outputPoints);
        // The counts, offsets and chOffsetDone describe the kept points, so they are saved here
        // and written back after the clone.
        const auto numInputs = live.numInputs, numOutputs = live.numOutputs;
        const auto inOffset = live.inOffset, outOffset = live.outOffset;
        const bool chOffsetDone = live.chOffsetDone;

        copy.XobjectClone (&live, false);

        // Every point the clone built is disconnected and then deleted.
        for (auto* list : { &live.inputPoints, &live.outputPoints })
            for (auto* built : *list)
            {
                if (built != nullptr)
                    built->XdisconnectComponent();
                delete built;
            }
        // The original points go back in with their links untouched.
        live.inputPoints.swapWith (inputs);
        live.outputPoints.swapWith (outputs);
        live.numInputs = numInputs;
        live.numOutputs = numOutputs;
        live.inOffset = inOffset;
        live.outOffset = outOffset;
        live.chOffsetDone = chOffsetDone;
    }
}

XUndoableContainer::~XUndoableContainer()
{
    // Clearing the buffer deletes the objects that the owning entries still hold.
    XclearUndoBuffer();
}

bool XUndoableContainer::XaddChild (XBaseObject* child)
{
    const bool added = XBaseContainer::XaddChild (child);
    // A refused child leaves no entry. A null child goes on, and XpushUndoBuffer logs and drops
    // its add entry.
    if (! added && child != nullptr)
        return false;
    // The step start comes before the entry, so the add is its own step unless a group is open.
    // Both pushes do nothing while loading or during an undo.
    XpropagateParentModifiedState (true);
    XpushUndoBufferStart();
    XpushUndoBuffer (VELMAR_UNDO_ADD, child);
    return added;
}

void XUndoableContainer::XremoveChild (XBaseObject* child)
{
    // A pointer that is not a child here goes straight to the base removal and is not recorded.
    if (child != nullptr && ! XisChild (child))
    {
        XBaseContainer::XremoveChild (child);
        return;
    }
    // While recording, keptForUndo is set before the removal so the object stays alive for its
    // delete entry. When not recording (during a load, or when an undo removes what it added), a
    // child without keptForUndo is deleted by the removal, and the deleted flag notes this.
    const bool recording = ! loading && ! undoRunning;
    const bool deleted = child != nullptr && ! recording && ! child->keptForUndo;
    if (child != nullptr && recording)
        child->keptForUndo = true;
    XNamedContainer::XremoveChild (child);
    // Deleted without a record: no older entry may keep pointing at it.
    if (deleted)
        undoBuffer.erase (std::remove_if (undoBuffer.begin(), undoBuffer.end(), [child] (const auto& entry)
        {
            // Only entries that do not own their object are erased, add entries among them.
            return entry != nullptr && entry->object == child && ! entry->owns;
        }), undoBuffer.end());
    // Both pushes record nothing when not recording, so an undo or a load leaves no delete entry.
    XpushUndoBufferStart();
    XpushUndoBuffer (VELMAR_UNDO_DELETE, child);
}

void XUndoableContainer::XclearContainer()
{
    // The loop walks a snapshot because each removal changes the child list. When recording, each
    // removal leaves a delete entry, and clearing the buffer next deletes those retained children.
    for (auto* child : XgetChildrenSnapshot())
        XremoveChild (child);
    XclearUndoBuffer();
}

void XUndoableContainer::XclearUndoBuffer()
{
    // Popping from the back deletes the newest entries first. Only owned objects that are still
    // marked keptForUndo are deleted.
    while (! undoBuffer.empty())
    {
        auto entry = std::move (undoBuffer.back());
        undoBuffer.pop_back();
        if (entry != nullptr && entry->owns && entry->object != nullptr && entry->object->keptForUndo)
            delete entry->object;
    }
}

void XUndoableContainer::XpushUndoBufferStart()
{
    // Inside a group only the group's own start counts, so everything pushed meanwhile lands in
    // one step.
    if (loading || undoRunning || groupOpen)
        return;
    // Starts are not stacked: an empty step that is already open is reused by the next push.
    if (! undoBuffer.empty() && undoBuffer.back() != nullptr && undoBuffer.back()->action == VELMAR_UNDO_GROUP_START)
        return;
    undoBuffer.push_back (std::make_unique<XUndoEntry>());
}

void XUndoableContainer::XpushUndoBuffer (VelmarUndoActionType action, XBaseObject* object)
{
    // Like the step start, entries are dropped while loading or undoing, so taking a step back
    // leaves nothing new to undo.
    if (loading || undoRunning)
        return;
    if (object == nullptr)
    {
        xlogUndo ("XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!");
        return;
    }

    auto entry = std::make_unique<XUndoEntry>();
    entry->action = action;
    switch (action)
    {
        case VELMAR_UNDO_ADD:
            entry->object = object;
            break;

        case VELMAR_UNDO_DELETE:
            // The removed object itself is kept, owned by the entry, and flagged so that its
            // container's removal does not delete it.
            object->keptForUndo = true;
            entry->object = object;
            entry->owns = true;
            break;

        case VELMAR_UNDO_MODIFY:
        {
            // The newest modify entry of the same object holds the state from before the
            // first of the changes: it stays.
            const auto* newest = undoBuffer.empty() ? nullptr : undoBuffer.back().get();
            // Only the newest entry is checked. Example: modify a, modify a gives one entry, but
            // modify a, modify b, modify a gives three, because the entry for b breaks the run.
            if (newest != nullptr && newest->action == VELMAR_UNDO_MODIFY && newest->object != nullptr)
            {
                if (auto* sizable = dynamic_cast<XSizableComponent*> (object))
                {
                    auto* held = dynamic_cast<XSizableComponent*> (newest->object);
                    if (held != nullptr && held->componentID == sizable->componentID)
                        return;
                }
                else if (auto* link = dynamic_cast<XLink*> (object))
                {
                    auto* held = dynamic_cast<XLink*> (newest->object);
                    if (held != nullptr && xsameLink (*held, *link))
                        return;
                }
                else
                {
                    // When the newest entry is a modify, an object that is neither a sizable
                    // component nor a link is not recorded.
                    xlogUndo ("XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!");
                    return;
                }
            }
            // The copy is a fresh object with the same objectID and parent, with the present state
            // cloned in. Undo later clones it back onto the live object.
            auto* copy = XBaseObject::XcreateObject (object->objectID, object->parent, nullptr);
            if (copy == nullptr)
            {
                xlogUndo ("XUndoableContainer::XpushUndoBuffer: Error creating a copy of the object! Abort push!");
                return;
            }
            object->XobjectClone (copy, false);
            // The copy is flagged and owned like a removed object, so clearing the buffer deletes
            // it.
            copy->keptForUndo = true;
            entry->object = copy;
            entry->owns = true;
            break;
        }

        // Step starts come only from XpushUndoBufferStart; this method logs and drops that value
        // and any other unknown one.
        case VELMAR_UNDO_GROUP_START:
        default:
            xlogUndo ("XUndoableContainer::XpushUndoBuffer: Invalid Type :" + juce::String ((int) action));
            return;
    }
    undoBuffer.push_back (std::move (entry));
}

void XUndoableContainer::XperformUndoAction()
{
    // undoRunning stays set throughout, so the adds and removals made below record nothing, and
    // XremoveChild deletes what it takes out.
    undoRunning = true;
    xcallListeners (listeners, [] (XContainerListener& l) { l.XcontainerUndoOperationStart(); });

    // The step starts that close the step taken back last (or an empty one).
    while (! undoBuffer.empty())
    {
        if (undoBuffer.back() == nullptr)
        {
            xlogUndo ("XUndoableContainer::xpopUndoStart: Null undo entry detected");
            undoBuffer.pop_back();
            break;
        }
        if (undoBuffer.back()->action != VELMAR_UNDO_GROUP_START)
            break;
        undoBuffer.pop_back();
    }

    // The entries of the newest step, newest first; their start stays for the next undo.
    juce::Array<XTakenEntry> components, links;
    // Example: [start, add a, start, modify b, delete c] pops delete c and modify b and leaves
    // [start, add a, start]. The next undo drops the trailing start, takes add a and leaves
    // [start], which XhasUndoableStep then empties.
    while (! undoBuffer.empty())
    {
        // A null entry is dropped and ends the scan, so the step is cut short there.
        if (undoBuffer.back() == nullptr)
        {
            xlogUndo ("XUndoableContainer::XpopUndoBuffer: Null undo entry detected");
            undoBuffer.pop_back();
            break;
        }
        if (undoBuffer.back()->action == VELMAR_UNDO_GROUP_START)
            break;
        const auto entry = std::move (undoBuffer.back());
        undoBuffer.pop_back();
        if (entry->object == nullptr)
            continue;
        // Once out of the buffer, the object is no longer held for undo, so a container may delete
        // it again. From here on only the raw pointer in XTakenEntry refers to it.
        entry->object->keptForUndo = false;
        const XTakenEntry taken { entry->object, entry->action, entry->owns };
        // Components and links are split so that each kind is taken back in its own pass; both
        // lists keep the newest-first order.
        if (dynamic_cast<XSizableComponent*> (entry->object) != nullptr)
            components.add (taken);
        else if (dynamic_cast<XLink*> (entry->object) != nullptr)
            links.add (taken);
        else
        {
            xlogUndo ("XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :"
                  + juce::String (entry->object->objectID));
            // An object of no known kind is deleted only when its entry owned it.
            if (entry->owns)
                delete entry->object;
        }
    }

    // Deleted components are added back and changed ones restored before any link is taken back.
    // Components that were added wait for the third pass.
    for (const auto& entry : components)
        xundoComponent (entry);
    // Links first, then the objects they may have connected.
    for (const auto& entry : links)
        xundoLink (entry);
    for (const auto& entry : components)
    {
        // An added component is removed only now, after its links were taken back; with
        // keptForUndo cleared, XremoveChild deletes it. Modify and delete entries were handled in
        // the first pass.
        if (entry.action == VELMAR_UNDO_ADD)
            XremoveChild (entry.object);
        else if (entry.action != VELMAR_UNDO_MODIFY && entry.action != VELMAR_UNDO_DELETE)
            xlogUndo (C_invalidActionText + juce::String ((int) entry.action));
    }

    xcallListeners (listeners, [] (XContainerListener& l) { l.XcontainerUndoOperationEnd(); });
    undoRunning = false;
    // Display orders are renumbered once, after the whole step and with the undo flag already
    // cleared.
    xrenumberDisplayOrders();
}

bool XUndoableContainer::XhasUndoableStep()
{
    // A lone step start holds nothing to take back, so it is dropped and the answer becomes false.
    if (undoBuffer.size() == 1 && undoBuffer.front() != nullptr && undoBuffer.front()->action == VELMAR_UNDO_GROUP_START)
        undoBuffer.pop_front();
    return ! undoBuffer.empty();
}

std::vector<const XUndoEntry*> XUndoableContainer::XgetUndoEntries() const
{
    // The pointers are borrowed from the buffer and become invalid once their entries are popped
    // or the buffer is cleared.
    std::vector<const XUndoEntry*> entries;
    entries.reserve (undoBuffer.size());
    for (const auto& entry : undoBuffer)
        entries.push_back (entry.get());
    return entries;
}

// ---- scopes ----

XUndoableContainer::ScopedGroup::ScopedGroup (XUndoableContainer* undoable)
{
    // An outer group already holds the buffer, so this scope leaves container null and its close
    // does nothing.
    if (undoable == nullptr || undoable->groupOpen)
        return;
    container = undoable;
    // The size before the start lets Xclose tell whether this scope's start is the only thing that
    // was added.
    entriesBefore = undoable->undoBuffer.size();
    // The start is pushed before groupOpen is set, because XpushUndoBufferStart pushes nothing
    // while a group is open. It may still push nothing while loading or undoing, or when the
    // newest entry is already a start.
    undoable->XpushUndoBufferStart();
    undoable->groupOpen = true;
}

XUndoableContainer::ScopedGroup::~ScopedGroup()
{
    Xclose();
}

void XUndoableContainer::ScopedGroup::Xclose (bool dropEmptyStep)
{
    if (container == nullptr)
        return;
    container->groupOpen = false;
    auto& buffer = container->undoBuffer;
    // Example: with five entries before, the group's start makes six; if nothing else was pushed,
    // the size is still six and the start is popped. If no start was pushed, the size stays five
    // and nothing is popped.
    if (dropEmptyStep && buffer.size() == entriesBefore + 1 && buffer.back() != nullptr
        && buffer.back()->action == VELMAR_UNDO_GROUP_START)
        buffer.pop_back();
    // A null container makes a second Xclose, and the destructor after an explicit Xclose, do
    // nothing.
    container = nullptr;
}

// wasLoading is read before loading is set, so a nested scope puts back the outer scope's true
// instead of clearing it.
XUndoableContainer::ScopedLoading::ScopedLoading (XUndoableContainer* undoable)
    : container (undoable), wasLoading (undoable != nullptr && undoable->loading)
{
    if (container != nullptr)
        container->loading = true;
}

XUndoableContainer::ScopedLoading::~ScopedLoading()
{
    if (container != nullptr)
        container->loading = wasLoading;
}

// ---- taking back ----

void XUndoableContainer::xundoComponent (const XTakenEntry& entry)
{
    // Handles delete and modify entries; add entries wait for the last pass of XperformUndoAction.
    switch (entry.action)
    {
        case VELMAR_UNDO_DELETE:
            // During an undo, XaddChild records nothing. An object that can be neither added nor
            // found as a child has no owner left, so it is deleted.
            if (! XaddChild (entry.object) && ! XisChild (entry.object))
                delete entry.object;
            break;

        case VELMAR_UNDO_MODIFY:
        {
            // The copy from before the change is deleted when this case ends, and its componentID
            // is used to find the live child.
            std::unique_ptr<XBaseObject> copy (entry.object);
            auto* live = dynamic_cast<XSizableComponent*> (XgetChildComponent (copy->componentID));
            if (live == nullptr)
            {
                xlogUndo ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:"
                      + juce::String ((int) copy->componentID));
                break;
            }
            auto* connectivity = dynamic_cast<XConnectivityComponent*> (live);
            // A component whose points differ from its definition's layout gets the old state with
            // its own points and links kept. Otherwise a plain clone may rebuild the points in
            // place.
            if (connectivity != nullptr && ! xpointsFollowDefinition (*connectivity))
                xcloneKeepingPoints (*copy, *connectivity);
            else
                copy->XobjectClone (live, false);
            // Listeners learn of the restored state through the component's change message.
            live->sendChangeMessage();
            break;
        }

        case VELMAR_UNDO_ADD:
            // Added components are removed later, after their links.
            break;

        case VELMAR_UNDO_GROUP_START:
        default:
            xlogUndo (C_invalidActionText + juce::String ((int) entry.action));
            // The object of an invalid entry is deleted when the entry owned it.
            if (entry.owns)
                delete entry.object;
            break;
    }
}

void XUndoableContainer::xundoLink (const XTakenEntry& entry)
{
    // The static cast holds because XperformUndoAction puts only XLink objects into the links
    // list.
    auto* link = static_cast<XLink*> (entry.object);
    // The source point is obtained once and used by every case; a null point aborts the case with
    // a log.
    auto* source = link->XreObtainSourceIOObject();

    switch (entry.action)
    {
        case VELMAR_UNDO_DELETE:
        {
            // The link was removed: put it back; one that cannot go back is deleted at once.
            std::unique_ptr<XLink> removed (link);
            // Each failed branch below leaves the link to the unique_ptr, which deletes it. Only
            // after the link is reconnected and added to the source point's list is it released.
            if (source == nullptr)
            {
                xlogUndo ("XUndoableContainer::XperformUndoAction: Error add link object. Abort undo");
                break;
            }
            // An output point takes the link into its output list and an in/out point into its
            // in/out source list; any other kind of point is refused.
            const bool output = source->XisOutput();
            if (! output && ! source->XisInOut())
            {
                xlogUndo ("XUndoableContainer::XperformUndoAction: Error add link object. Inavlid IO type. Abort undo");
                break;
            }
            const juce::String operation (output ? "XIO::XreConnectRemovedOutputLink: Cannot Add link."
                                                 : "XIO::XreConnectRemovedInputAndOutputLink: Cannot Add link.");
            auto* owner = source->XgetParentComponent();
            // The point must belong to the component that the link names as its source.
            if (owner == nullptr || owner->componentID != link->sourceCompID)
            {
                xlogUndo (operation + " Unexpected Comp ID ");
                break;
            }
            if (! link->XreConnectLinks()
                || ! (output ? source->XaddOutputLink (link) : source->XaddInOutSourceLink (link)))
            {
                xlogUndo (operation);
                break;
            }
            removed.release();
            // The handlers receive the four endpoints, read into locals before any listener runs.
            const auto sourceID = link->sourceCompID;
            const auto sourceIndex = (int) link->sourceOutIndex;
            const auto destID = link->destCompID;
            const auto destIndex = (int) link->destInIndex;
            source->ioListeners.call ([&] (XIOListener& l)
            {
                if (output)
                    l.XIONewOutputSourceLinkCreatedHandler (link, sourceID, sourceIndex, destID, destIndex);
                else
                    l.XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceID, sourceIndex, destID, destIndex);
            });
            source->XpropagateParentModifiedState (true);
            break;
        }

        case VELMAR_UNDO_MODIFY:
            xundoLinkModify (link, source);
            break;

        case VELMAR_UNDO_ADD:
        {
            // The link was added: take it out. One whose point cannot be found stays attached.
            if (source == nullptr)
            {
                xlogUndo ("XUndoableContainer::XperformUndoAction: Error delete link object. Abort undo");
                break;
            }
            const bool output = source->XisOutput();
            if (! output && ! source->XisInOut())
            {
                xlogUndo ("XUndoableContainer::XperformUndoAction: Error deleting link object. Inavlid IO type. Abort undo");
                break;
            }
            // The entry holds the live link, not a copy. It is disconnected and announced as
            // deleted, then deleted unless keptForUndo is set, a flag XperformUndoAction cleared
            // when it took the entry.
            link->XdisconnectComponent();
            source->ioListeners.call ([&] (XIOListener& l)
            {
                if (output)
                    l.XIOOutputSourceLinkDeletedHandler (link);
                else
                    l.XIOInputAndOutputSourceLinkDeletedHandler (link);
            });
            source->XpropagateParentModifiedState (true);
            if (! link->keptForUndo)
                delete link;
            break;
        }

        case VELMAR_UNDO_GROUP_START:
        default:
            xlogUndo (C_invalidActionText + juce::String ((int) entry.action));
            // The link is deleted only when the invalid entry owned it.
            if (entry.owns)
                delete link;
            break;
    }
}

void XUndoableContainer::xundoLinkModify (XLink* copy, XIO* source)
{
    // The copy is deleted on every return.
    std::unique_ptr<XLink> owned (copy);
    if (source == nullptr)
    {
        xlogUndo ("XUndoableContainer::XperformUndoAction: Error modify link object. Abort undo");
        return;
    }
    const bool output = source->XisOutput();
    if (! output && ! source->XisInOut())
    {
        xlogUndo ("XUndoableContainer::XperformUndoAction: Error modify link object. Inavlid IO type. Abort undo");
        return;
    }

    // Only the first child with the link's source componentID is looked at, and the search ends
    // there whether or not a matching link is found.
    for (auto* child : children)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (child);
        if (component == nullptr || component->componentID != copy->sourceCompID)
            continue;
        const auto& points = output ? component->outputPoints : component->inputPoints;
        // juce::Array's index operator gives null for an index out of range, which ends the search
        // the same way as a point of the wrong kind.
        auto* point = points[copy->sourceOutIndex];
        if (point == nullptr || (output ? ! point->XisOutput() : ! point->XisInOut()))
            return;
        for (auto* live : (output ? point->outputLinks : point->inOutSourceLinks))
        {
            // The live link is the one in the point's list with the copy's destination component
            // and index. The copy's state is cloned onto it and its change message is sent.
            if (live->destCompID == copy->destCompID && live->destInIndex == copy->destInIndex)
            {
                copy->XobjectClone (live, false);
                live->sendChangeMessage();
                return;
            }
        }
        return;
    }
}
