#pragma once
#include "gui/XSelectableDisplay.h"

// The editing kind of display: it moves and resizes its selection on the 10-unit grid inside
// its area (objects, selected links and links selected at an end together, through the
// mouse-move filter, in one undo step) and deletes its selection. Sizable objects show their
// resize handles and links their corners, paths, labels and tags only on an editor.
class XBaseEditor : public XSelectableDisplay
{
public:
    explicit XBaseEditor (XBaseContainer* container);
    ~XBaseEditor() override;

    void XguiComponentStartMoveResizeRequestHandler() override;
    void XguiComponentEndMoveResizeRequestHandler() override;
    // The distance from the start of the gesture, kept inside the area and cut to multiples
    // of 10, reaches the selection through the mouse-move filter.
    void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override;
    // Deletes the selected links and objects (not the non-editable ones) in one undo step.
    void XguiComponentDeleteRequestHandler() override;
    void XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4) override;
    // The Dante channel pin at a canvas position (XDantePinLocator), or null.
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* asking, int x, int y, XBaseObject*& result) override;

    bool moveActive = false;

private:
    // Applies one move of the selection (the distance from the gesture's start).
    void xapplyMove (int dx, int dy, int dw, int dh);

    bool moveRecorded = false;
    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    int growWidth = 0, growHeight = 0, shrinkWidth = 0, shrinkHeight = 0;
    int requested[4] = {};
    int applied[4] = {};

    JUCE_DECLARE_NON_COPYABLE (XBaseEditor)
};
