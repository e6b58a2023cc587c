#include "editors/XBaseEditor.h"
#include "gui/XGUIConnectivityComponent.h"
#include "gui/XGUILink.h"
#include "containers/XUndoableContainer.h"
#include "systemview/XDantePinLocator.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"

XBaseEditor::XBaseEditor (XBaseContainer* container)
    : XSelectableDisplay (container)
{
    editorTiles = true;
}

XBaseEditor::~XBaseEditor()
{
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
}

void XBaseEditor::XguiComponentStartMoveResizeRequestHandler()
{
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
        item->XstartMoveResize();
    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
        link->XstartMoveResize();
    for (auto* link : juce::Array<XGUILink*> (linksSelectedAtEnd))
        if (! selectedLinks.contains (link))
            link->XstartMoveResize();

    boxLeft = boxTop = std::numeric_limits<int>::max();
    boxRight = boxBottom = std::numeric_limits<int>::min();
    growWidth = growHeight = shrinkWidth = shrinkHeight = std::numeric_limits<int>::min();
    for (auto* item : selectedComponents)
        item->XcalculateBoundingBox (boxLeft, boxTop, boxRight, boxBottom, growWidth, growHeight, shrinkWidth, shrinkHeight);
    for (auto* link : selectedLinks)
        link->XcalculateBoundingBox (boxLeft, boxTop, boxRight, boxBottom, growWidth, growHeight, shrinkWidth, shrinkHeight);

    for (int i = 0; i < 4; ++i)
        requested[i] = applied[i] = 0;
    moveActive = true;
    moveRecorded = false;
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
}

void XBaseEditor::XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh)
{
    if (! moveActive)
        return;
    if (boxLeft <= boxRight)
    {
        dx = juce::jlimit (juce::jmin (0, -boxLeft), juce::jmax (0, containerWidth - boxRight), dx);
        dy = juce::jlimit (juce::jmin (0, -boxTop), juce::jmax (0, containerHeight - boxBottom), dy);
        dw = juce::jmin (dw, juce::jmax (0, containerWidth - boxRight - dx));
        dh = juce::jmin (dh, juce::jmax (0, containerHeight - boxBottom - dy));
    }
    dx = dx / 10 * 10;
    dy = dy / 10 * 10;
    if (dx == requested[0] && dy == requested[1] && dw == requested[2] && dh == requested[3])
        return;
    requested[0] = dx;
    requested[1] = dy;
    requested[2] = dw;
    requested[3] = dh;
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, dx, dy, dw, dh);
}

void XBaseEditor::XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4)
{
    if (type == VELMAR_MOUSE_EVENT_HANDLE_DRAG)
    {
        if (moveActive)
            xapplyMove (v1, v2, v3, v4);
        return;
    }
    XSelectableDisplay::XmouseFilterEventHandler (type, v1, v2, v3, v4);
}

void XBaseEditor::XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* asking, int x, int y, XBaseObject*& result)
{
    result = XDantePinLocator::XlocatePin (*this, asking, x, y);
}

void XBaseEditor::xapplyMove (int dx, int dy, int dw, int dh)
{
    if (! moveRecorded)
    {
        moveRecorded = true;
        if (auto* undoable = dynamic_cast<XUndoableContainer*> (dataContainer))
        {
            undoable->XpushUndoBufferStart();
            auto record = [undoable] (XGUIComponent* object)
            {
                if (object->model != nullptr)
                    undoable->XpushUndoBuffer (VELMAR_UNDO_MODIFY, object->model);
            };
            for (auto* link : selectedLinks)
                record (link);
            for (auto* link : linksSelectedAtEnd)
                record (link);
            for (auto* item : selectedComponents)
                record (item);
        }
    }
    applied[0] = dx;
    applied[1] = dy;
    applied[2] = dw;
    applied[3] = dh;
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
        item->XdragMoveResize (dx, dy, dw, dh, true);
    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
        link->XdragMoveResize (dx, dy, dw, dh, ! linksSelectedAtEnd.contains (link));
    for (auto* link : juce::Array<XGUILink*> (linksSelectedAtEnd))
    {
        if (link->startSelected)
            link->XupdateStartPointPosition();
        if (link->endSelected)
            link->XupdateEndPointPosition();
        link->XupdatePathPosition();
    }
}

void XBaseEditor::XguiComponentEndMoveResizeRequestHandler()
{
    if (! moveActive)
        return;
    // A move still waiting in the filter is applied now, so the end sees the last position.
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
    {
        XMouseMoveEventFilter::C_Singleton->XcancelMouseEvent();
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
    }
    if (requested[0] != applied[0] || requested[1] != applied[1] || requested[2] != applied[2] || requested[3] != applied[3])
        xapplyMove (requested[0], requested[1], requested[2], requested[3]);

    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
        item->XendMoveResize();
    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
        link->XendMoveResize();
    for (auto* link : juce::Array<XGUILink*> (linksSelectedAtEnd))
        if (! selectedLinks.contains (link))
            link->XendMoveResize();
    moveActive = false;
    moveRecorded = false;
    for (int i = 0; i < 4; ++i)
        requested[i] = applied[i] = 0;
}

void XBaseEditor::XguiComponentDeleteRequestHandler()
{
    auto* undoable = dynamic_cast<XUndoableContainer*> (dataContainer);
    if (undoable != nullptr)
    {
        undoable->XpushUndoBufferStart();
        undoable->groupOpen = true;
    }

    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
    {
        if (! selectedLinks.contains (link))
            continue;
        auto* model = link->XgetLinkModel();
        auto* block = link->sourceBlock;
        const bool inOut = link->linkBehavior != VELMAR_LINK_OUTPUT;
        auto* pin = block == nullptr ? nullptr : (inOut ? block->inputPins[link->sourceIndex] : block->outputPins[link->sourceIndex]);
        auto* point = pin != nullptr ? pin->XgetIOModel() : nullptr;
        if (model != nullptr && point != nullptr && model->nonEditable == false)
        {
            model->XdisconnectComponent();
            if (inOut)
                point->ioListeners.call ([model] (XIOListener& l) { l.XIOInputAndOutputSourceLinkDeletedHandler (model); });
            else
                point->ioListeners.call ([model] (XIOListener& l) { l.XIOOutputSourceLinkDeletedHandler (model); });
            point->XpropagateParentModifiedState (true);
            if (! model->keptForUndo)
                delete model;
        }
        linksSelectedAtEnd.removeAllInstancesOf (link);
    }
    selectedLinks.clear();

    if (dataContainer != nullptr)
        for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
            if (selectedComponents.contains (item) && item->model != nullptr && ! item->model->nonEditable)
                dataContainer->XremoveChild (item->model);

    if (undoable != nullptr)
        undoable->groupOpen = false;
}
