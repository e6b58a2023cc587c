#pragma once
#include "gui/surface/XSelectableDisplay.h"
#include "gui/surface/XCanvasHost.h"
#include "editors/XEditorHostListener.h"

class XProjectContainer;
class XSizableComponent;

// The editing surface of one data container, base of every editor kind: the display of the
// container with an editing state on top. It moves and resizes its selection on the 10-unit
// grid (objects, selected links and links selected at an end together, through the mouse-move
// filter, one undo group per gesture), deletes and reorders the selection, takes the keys
// (Escape, Delete, Backspace, arrows, Command+C/X/V/Z), offers paste and undo on its popup,
// copies its selection into the process-wide copy buffer and pastes that buffer, passes the
// requests it cannot answer to its host listeners and keeps the side panels current.
// Message thread only.
class XBaseEditor : public XSelectableDisplay,
                    public XCanvasHost,
                    public juce::DragAndDropTarget
{
public:
    explicit XBaseEditor (XBaseContainer* container);
    ~XBaseEditor() override;

    // ---- editor operations ----
    // The editing state; drags are enabled while both it and the drag-and-drop support hold.
    virtual void XsetEditingState (bool editing);
    // The one gate of drops and pastes: the container's XaddChild answer. False (logged) without
    // a container. On false nothing of the object was kept: the caller deletes it.
    virtual bool XdropOrPasteComponentToContainer (XSizableComponent* component);
    // The editor's own properties are its container's (when it is a named container).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // The base editor takes no drop; drags over it are reported to the host listeners.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    // Consumes every key.
    bool keyPressed (const juce::KeyPress& key) override;

    // Brings the side panels in line with this editor's selection (creating them first).
    virtual void xupdatePropertyEditor (bool editing);

    // ---- display operations ----
    void XinstantiateContainerGUIComponent() override;
    void XsetSupportDragAndDrop (bool support) override;
    bool XprepareDisplayPopup (juce::PopupMenu* menu) override;
    void XperformDisplayPopupAction (int itemID) override;
    void XguiEndSelectRequestHandler() override;
    void XguiComponentDoubleClickRequestHandler (XBaseObject* object) override;
    void XguiComponentSpecialActionRequestHandler (XBaseObject* object, VelmarGUIAction action) override;
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* object) override;
    void XguiComponentStartMoveResizeRequestHandler() override;
    void XguiComponentEndMoveResizeRequestHandler() override;
    // The distance from the start of the gesture, kept inside the area and cut to multiples
    // of 10, reaches the selection through the mouse-move filter.
    void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override;
    void XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4) override;
    // The Dante channel pin at a canvas position (XDantePinLocator), or null.
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* asking, int x, int y, XBaseObject*& result) override;
    // Deletes the selected links and the deletable selected objects in one undo group.
    void XguiComponentDeleteRequestHandler() override;
    void XguiComponentCopyRequestHandler() override;
    void XguiComponentPasteRequestHandler() override;
    void XguiComponentMoveToTopRequestHandler() override;
    void XguiComponentMoveToBackRequestHandler() override;
    void XcontainerSizeChangedHandler (juce::int32 width, juce::int32 height) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // ---- the objects' host ----
    juce::Component& XgetOverlayComponent() override { return *XgetSurfaceComponent(); }
    int XgetNumSelectedLinks() const override { return selectedLinks.size(); }
    XGUIConnectivityComponent* XfindBlock (juce::uint16 blockID) override;
    void XaddLink (XGUILink& link) override;
    void XremoveLink (XGUILink& link) override;

    // ---- copy and paste ----
    // Replaces the copy buffer by parentless clones of the copyable selected objects.
    void XcopySelectedDataModelComponents();
    // Adds fresh clones of the copy buffer to the container, one step further each time,
    // relinks them among themselves and leaves them selected.
    void XpasteSelectedDataModelComponents();
    // Deletes the copy buffer's objects (application shut-down, before the message manager).
    static void XclearCopyBuffer();

    // ---- host ----
    // A listener is added once; walks run last registered first.
    void XaddEditorHostListener (XEditorHostListener* listener);
    void XremoveEditorHostListener (XEditorHostListener* listener);

    // The project that owns the edited container, or null.
    XProjectContainer* projectContainer = nullptr;
    bool editingState = true;
    // Drags start on the surface only while editing and drag-and-drop support both hold.
    bool dragEnabled = true;
    juce::ListenerList<XEditorHostListener> hostListeners;
    // One red outline per selected object while a gesture moves outlines (outline mode), with
    // the bounds each started from.
    juce::OwnedArray<XGUIRectangle> outlineRectangles;
    juce::Array<juce::Rectangle<int>> outlineStartBounds;
    bool outlineMode = false;
    // 0 no gesture, 1 started and nothing applied yet, 2 at least one change applied.
    juce::int32 gestureState = 0;
    bool moveActive = false;

    // The process-wide copy buffer of parentless clones, owned.
    static juce::OwnedArray<XBaseObject> C_globalCopyBuffer;
    // The paste step counter: 1 after a copy, one more after each paste.
    static juce::int32 C_nextPasteOffset;

    // Item IDs of the display popup.
    static constexpr int C_popupPaste = 44;
    static constexpr int C_popupUndo = 45;

protected:
    // Calls every host listener, last registered first; a listener may unregister meanwhile,
    // and one removed during the walk is not called by it.
    template <typename Function>
    void xcallHostListeners (Function&& call) { hostListeners.call (call); }
    // Gives the container's children the orders 0 ... n-1 (equal orders in list order) and
    // sets the highest order to n-1.
    void xrenumberContainerOrders();
    // Delete and z-order act only while editing and drag-and-drop support both hold and a
    // container exists.
    bool xcanChangeContainer() const;

private:
    // Applies one move of the selection (the distance from the gesture's start).
    void xapplyMove (int dx, int dy, int dw, int dh);
    // Moves the selection one grid step by an arrow key, through a whole gesture.
    void xarrowStep (int dx, int dy);
    // The paste offset of the buffer's shape (one column, one row or else) for the counter.
    void xcomputePasteOffset (juce::int64& dx, juce::int64& dy, juce::int64& right, juce::int64& bottom) const;

    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    int growWidth = 0, growHeight = 0, shrinkWidth = 0, shrinkHeight = 0;
    int limitWidth = 0, limitHeight = 0;
    int requested[4] = {};
    int applied[4] = {};

    JUCE_DECLARE_NON_COPYABLE (XBaseEditor)
};
