/*
 * Lets a user drag one or more selected pins of a block onto a pin of another block to create
 * links. mouseDrag gathers the selected pins on the grabbed pin's side, gives each its distance
 * from the first as a drag offset, and starts a drag whose description points at that list. On
 * hover, isInterestedInDragSource maps each dragged pin to the target pin at the same offset,
 * checks every pair both ways and lights the matches. itemDropped refuses drops that would close a
 * link loop and marks that loop's path with XhighlightLinkLoop; otherwise it has each match create
 * a link, all in one undo group.
 */
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XDragAndDropData.h"
#include "foundation/XUserPrompt.h"
#include "model/XConnectivityComponent.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"

namespace
{
    // Packs a point's type, behaviour and number into the description form that XisDropOkay
    // compares against.
    XIODescription xdescribePoint (const XIO& point)
    {
        return { point.pointType, point.ioBehavior, point.pointNumber };
    }

    // The dragged pins of a drag description of pins, or null.
    const juce::Array<XGUIIO*>* xdraggedPins (const juce::var& description)
    {
        auto* data = XDragAndDropData::XfromDescription (description);
        // Only descriptions made by mouseDrag with C_dragType are accepted; anything else dragged
        // over a pin yields null, so the pin ignores it.
        if (data == nullptr || data->type != XGUIIO::C_dragType)
            return nullptr;
        // The payload is the address of the list mouseDrag passed in, so that list must stay
        // unchanged until the drag ends.
        return static_cast<const juce::Array<XGUIIO*>*> (data->data);
    }
}

// ---- starting a drag ----

void XGUIIO::mouseDrag (const juce::MouseEvent& e)
{
    // C_draggingIO turns away the repeated drag events, so a drag is not started twice; it is
    // cleared on the left-button release in mouseUp.
    if (! e.mods.isLeftButtonDown() || C_draggingIO)
        return;
    C_draggingIO = true;
    auto* block = XgetParentBlock();
    auto* point = XgetIOModel();
    if (block == nullptr || point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->mouseDrag : Dragging IO from non Connectivity component! Abort Operation!");
        return;
    }

    // The list is rebuilt on each new drag, so offsets from an earlier drag never carry over.
    C_draggingPoints.clear();
    const int pointBehaviour = point->ioBehavior;
    if (pointBehaviour == VELMAR_IO_INPUT || pointBehaviour == VELMAR_IO_INOUT || pointBehaviour == VELMAR_IO_OUTPUT)
    {
        // In/out pins sit with the inputs, so only an output pin draws from the output side.
        const bool inputs = pointBehaviour != VELMAR_IO_OUTPUT;
        const auto& side = inputs ? block->inputPins : block->outputPins;
        // The scan stops at whichever is smaller, the pin array or the block's declared count.
        const int limit = juce::jmin (side.size(), inputs ? block->numberOfInputs : block->numberOfOutputs);
        int first = -1;
        for (int i = 0; i < limit; ++i)
        {
            auto* pin = side.getUnchecked (i);
            auto* pinPoint = pin != nullptr ? pin->XgetIOModel() : nullptr;
            if (pin == nullptr || ! pin->selected || pinPoint == nullptr)
                continue;
            // Offsets count from the first selected pin, not the grabbed one: with pins 2, 3 and 5
            // selected the offsets are 0, 1 and 3, and the grabbed pin is only in the list if it
            // is itself selected.
            if (first < 0)
                first = i;
            C_draggingPoints.add (pin);
            pinPoint->dragOffset = i - first;
        }
    }
    else
    {
        // An unknown behaviour is logged and the drag still starts, carrying an empty list.
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :"
                                       + juce::String (pointBehaviour));
    }

    // mouseDrag keeps being called every 50 ms while the button stays down, even if the mouse is
    // still; the C_draggingIO check turns those calls away.
    beginDragAutoRepeat (50);
    startDragging (juce::var (new XDragAndDropData (C_dragType, &C_draggingPoints)), this, juce::ScaledImage(), false);
}

void XGUIIO::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        C_draggingIO = false;
}

// ---- matching and rules ----

XGUIIO* XGUIIO::xfindMatchingPin (int offset)
{
    // Offset 0 is the hovered pin itself, so that case needs no lookup.
    if (offset == 0)
        return this;
    auto* block = XgetParentBlock();
    auto* point = XgetIOModel();
    if (block == nullptr || point == nullptr)
        return nullptr;
    // Uses this pin's own behaviour, so an in/out target matches among the input pins, as
    // mouseDrag grouped them.
    const bool inputs = behaviour == VELMAR_IO_INPUT || behaviour == VELMAR_IO_INOUT;
    const auto& side = inputs ? block->inputPins : block->outputPins;
    // Treats the point number as the pin's position in its side array: a target numbered 4 with
    // offsets 0, 1 and 3 matches pins 4, 5 and 7. An index outside the side gives null, which
    // rejects the whole drag.
    const int index = point->pointNumber + offset;
    if (index < 0 || index > (inputs ? block->numberOfInputs : block->numberOfOutputs) || index >= side.size())
        return nullptr;
    return side.getUnchecked (index);
}

bool XGUIIO::XisDropOkay (XIODescription* other)
{
    auto* point = XgetIOModel();
    if (point == nullptr || other == nullptr)
        return false;
    // Pins of different point types can never be linked.
    if (other->ioType != point->pointType)
        return false;
    switch (behaviour)
    {
        // An in/out pin accepts any partner except an output while it already has an input link.
        case VELMAR_IO_INOUT:
            return ! (other->behaviour == VELMAR_IO_OUTPUT && inputLink != nullptr);
        case VELMAR_IO_OUTPUT:
            return other->behaviour == VELMAR_IO_INPUT || other->behaviour == VELMAR_IO_INOUT;
        case VELMAR_IO_INPUT:
            // An input takes only one source, so it refuses once its point is connected.
            return (other->behaviour == VELMAR_IO_OUTPUT || other->behaviour == VELMAR_IO_INOUT) && ! point->isConnected;
        default:
            return false;
    }
}

bool XGUIIO::XisDropParentOkay (XBaseObject* first, XBaseObject* second)
{
    // Refuses only a link between pins of one parent, so a block cannot be wired to itself by
    // dragging.
    return first != second;
}

// Clears the hovered pin and every pin lit by isInterestedInDragSource, then forgets them so the
// next hover starts empty.
void XGUIIO::xclearDropHighlights()
{
    dropHighlight = false;
    repaint();
    for (auto* pin : C_draggingDestPoints)
    {
        pin->dropHighlight = false;
        pin->repaint();
    }
    C_draggingDestPoints.clear();
}

bool XGUIIO::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto* dragged = xdraggedPins (details.description);
    if (! supportDragAndDrop || dragged == nullptr || XgetParentBlock() == nullptr)
        return false;

    auto* point = XgetIOModel();
    if (! dragged->isEmpty())
    {
        // Only the first dragged pin's parent is compared, since mouseDrag takes all pins from one
        // block.
        auto* firstPoint = dragged->getFirst() != nullptr ? dragged->getFirst()->XgetIOModel() : nullptr;
        if (firstPoint != nullptr && point != nullptr
            && ! XisDropParentOkay (firstPoint->XgetParentComponent(), point->XgetParentComponent()))
            return false;
    }

    juce::Array<XGUIIO*> matches;
    // All or nothing: one dragged pin without a valid partner rejects the whole drag, so a partial
    // set is never highlighted.
    for (auto* pin : *dragged)
    {
        auto* draggedPoint = pin != nullptr ? pin->XgetIOModel() : nullptr;
        if (draggedPoint == nullptr)
            continue;
        auto* match = xfindMatchingPin (draggedPoint->dragOffset);
        auto* matchPoint = match != nullptr ? match->XgetIOModel() : nullptr;
        // A pin matching itself happens when it is dragged over its own position; that is refused.
        if (match == nullptr || match == pin || matchPoint == nullptr)
            return false;
        auto matchDescription = xdescribePoint (*matchPoint);
        auto draggedDescription = xdescribePoint (*draggedPoint);
        // Both pins must accept each other; the order only decides which check runs first, since
        // && stops at the first refusal.
        const bool ok = (matchPoint->ioBehavior == VELMAR_IO_INOUT && draggedPoint->ioBehavior == VELMAR_IO_INOUT)
                            ? pin->XisDropOkay (&matchDescription) && match->XisDropOkay (&draggedDescription)
                            : match->XisDropOkay (&draggedDescription) && pin->XisDropOkay (&matchDescription);
        if (! ok)
            return false;
        matches.add (match);
    }

    // Highlighting happens during this check, and C_draggingDestPoints collects the lit pins
    // without duplicates until xclearDropHighlights empties it.
    for (auto* match : matches)
        C_draggingDestPoints.addIfNotAlreadyThere (match);
    dropHighlight = true;
    repaint();
    for (auto* pin : C_draggingDestPoints)
    {
        pin->dropHighlight = true;
        pin->repaint();
    }
    return true;
}

void XGUIIO::itemDragExit (const juce::DragAndDropTarget::SourceDetails&)
{
    xclearDropHighlights();
}

// ---- dropping ----

void XGUIIO::itemDropped (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (! supportDragAndDrop)
        return;
    const auto* dragged = xdraggedPins (details.description);
    auto* target = XgetParentBlock();
    if (dragged != nullptr && target != nullptr)
    {
        // Every link made by this drop lands in one undo step; each path out of this block closes
        // the group again.
        target->XtriggerContainerMultiObjectUndo (true);
        if (! dragged->isEmpty())
        {
            bool loop = false;
            auto* firstDragged = dragged->getFirst();
            auto* source = firstDragged != nullptr ? firstDragged->XgetParentBlock() : nullptr;
            // In/out targets skip the loop check and go straight to link creation.
            if (behaviour != VELMAR_IO_INOUT)
            {
                if (source == nullptr)
                {
                    target->XtriggerContainerMultiObjectUndo (false);
                    xclearDropHighlights();
                    return;
                }
                // The receiving block is the one whose inputs get the new links: the target when
                // this pin is an input, else the block the drag came from.
                auto* receiving = behaviour == VELMAR_IO_INPUT ? target : source;
                auto* sending = receiving == target ? source : target;
                auto* receivingModel = receiving->XgetConnectivityModel();
                auto stamp = juce::Time::getMillisecondCounter();
                // A false result from XcheckLinkLoop is treated as a loop; this search runs with
                // true and the first stamp.
                if (receivingModel != nullptr && ! receivingModel->XcheckLinkLoop (sending->model, true, stamp))
                {
                    loop = true;
                    // Walks from the receiving block's output pins toward the sending block,
                    // colouring or restoring each link on the way through XhighlightLinkLoop; the
                    // stamp keeps each block visited once.
                    auto markPath = [receiving, sending] (bool show, juce::uint32 searchStamp)
                    {
                        if (receiving->visitStamp == searchStamp)
                            return;
                        receiving->visitStamp = searchStamp;
                        if (receiving == sending)
                            return;
                        for (auto* pin : juce::Array<XGUIIO*> (receiving->outputPins))
                            if (pin != nullptr && ! pin->XhighlightLinkLoop (sending, show, searchStamp))
                                break;
                    };
                    markPath (true, stamp);
                    // Whatever the user picks, a drop that would loop creates no links.
                    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                                     XLiteral::get (163), XLabelText::get (79),
                                                                     XLabelText::get (80));
                    // A new stamp: the search marked the blocks with the first one.
                    auto restoreStamp = juce::Time::getMillisecondCounter();
                    // The millisecond counter can return the same value twice in quick succession,
                    // so the stamp is bumped to make sure it differs.
                    if (restoreStamp == stamp)
                        ++restoreStamp;
                    if (! receivingModel->XcheckLinkLoop (sending->model, false, restoreStamp))
                        markPath (false, restoreStamp);
                }
            }

            if (! loop)
            {
                target->XtriggerContainerAutoSelectNewComponent (true);
                // Compares heights on the canvas: each pin's y inside its block plus the block's
                // y.
                const int targetY = target->y + y;
                const int draggedY = (firstDragged != nullptr && source != nullptr) ? source->y + firstDragged->y : targetY;
                // Picks the creation order: with the target lower (targetY 300, dragged 100) an
                // input target runs in reverse, last dragged pin first, and an output target runs
                // forwards; equal heights keep forwards.
                bool forwards = true;
                if (targetY < draggedY)
                    forwards = behaviour != VELMAR_IO_OUTPUT;
                else if (targetY > draggedY)
                    forwards = behaviour == VELMAR_IO_OUTPUT;
                const juce::Array<XGUIIO*> order (*dragged);
                for (int n = 0; n < order.size(); ++n)
                {
                    auto* pin = order.getUnchecked (forwards ? n : order.size() - 1 - n);
                    auto* draggedPoint = pin != nullptr ? pin->XgetIOModel() : nullptr;
                    if (draggedPoint == nullptr)
                        continue;
                    // Each match is looked up again here; a pin with no match is skipped instead
                    // of stopping the drop.
                    if (auto* match = xfindMatchingPin (draggedPoint->dragOffset))
                        match->XhandleDropItem (pin);
                }
                target->XtriggerContainerAutoSelectNewComponent (false);
            }
        }
        target->XtriggerContainerMultiObjectUndo (false);
    }
    // Highlights are cleared on every path past the support check.
    xclearDropHighlights();
}

void XGUIIO::XhandleDropItem (XGUIIO* dragged)
{
    if (dragged == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->XhandleDropItem : Cannot create link");
        return;
    }
    auto* point = XgetIOModel();
    auto* draggedPoint = dragged->XgetIOModel();
    // Yields the component ID of a point's parent, or 0 when it has none.
    auto idOf = [] (XIO* p) -> juce::uint16
    {
        auto* component = p != nullptr ? p->XgetParentComponent() : nullptr;
        return component != nullptr ? component->componentID : (juce::uint16) 0;
    };
    if (point == nullptr || draggedPoint == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists");
        return;
    }
    const int a = point->ioBehavior, b = draggedPoint->ioBehavior;
    const auto ownID = idOf (point), draggedID = idOf (draggedPoint);
    XBaseObject* made = nullptr;
    bool inOut = false;
    // The output side always creates the link: this pin if it is the output, else the dragged
    // output. For in/out pairs the in/out end is the source; when both are in/out the dragged pin
    // is the source because its branch is tested first. Input onto input, output onto output and
    // unknown behaviours are refused.
    if (a == VELMAR_IO_OUTPUT && (b == VELMAR_IO_INPUT || b == VELMAR_IO_INOUT))
        made = point->XcreateNewOutputLink (ownID, point->pointNumber, draggedID, draggedPoint->pointNumber);
    else if ((a == VELMAR_IO_INPUT || a == VELMAR_IO_INOUT) && b == VELMAR_IO_OUTPUT)
        made = draggedPoint->XcreateNewOutputLink (draggedID, draggedPoint->pointNumber, ownID, point->pointNumber);
    else if ((a == VELMAR_IO_INPUT || a == VELMAR_IO_INOUT) && b == VELMAR_IO_INOUT)
        inOut = true, made = draggedPoint->XcreateNewInputAndOutputSourceLink (draggedID, draggedPoint->pointNumber, ownID,
                                                                              point->pointNumber);
    else if (a == VELMAR_IO_INOUT && b == VELMAR_IO_INPUT)
        inOut = true, made = point->XcreateNewInputAndOutputSourceLink (ownID, point->pointNumber, draggedID,
                                                                       draggedPoint->pointNumber);
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->XhandleDropItem : Invalid Drop IO type. Add aborted!");
        return;
    }
    // inOut only chooses which message is logged when creation returns null.
    if (made == nullptr)
        XLogger::Xlog (XLOG_ERROR, inOut ? "XGUIIO::XcreateNewInputAndOutputSourceLink: Error adding output GUI link! Data Model or Editor does not exists"
                                         : "XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists");
}

// ---- the loop path ----

bool XGUIIO::XhighlightLinkLoop (XGUIComponent* target, bool show, juce::uint32 stamp)
{
    // Depth-first search along output links toward target. It returns false once target is
    // reached, so every caller up the chain stops and colours its own link, leaving the whole path
    // from start to target marked; true means target was not found from here.
    if (behaviour == VELMAR_IO_OUTPUT)
    {
        for (auto* link : juce::Array<XGUILink*> (outputLinks))
        {
            auto* block = link->destBlock;
            // The stamp marks blocks already seen in this search, so cycles and shared branches
            // are walked once.
            if (block == nullptr || block->visitStamp == stamp)
                continue;
            block->visitStamp = stamp;
            if (block == target)
            {
                link->XshowLinkLoop (show);
                return false;
            }
            for (auto* pin : juce::Array<XGUIIO*> (block->outputPins))
                if (pin != nullptr && ! pin->XhighlightLinkLoop (target, show, stamp))
                {
                    link->XshowLinkLoop (show);
                    return false;
                }
        }
        return true;
    }
    // An input or in/out pin continues the search from its own block's output pins.
    auto* block = XgetParentBlock();
    if (block == nullptr || block->visitStamp == stamp)
        return true;
    block->visitStamp = stamp;
    if (block == target)
        return false;
    for (auto* pin : juce::Array<XGUIIO*> (block->outputPins))
        if (pin != nullptr && ! pin->XhighlightLinkLoop (target, show, stamp))
            return false;
    return true;
}
