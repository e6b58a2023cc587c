#pragma once
#include "containers/XBaseContainer.h"
#include "containers/XUndoableContainer.h"
#include "model/XComponent.h"
#include "gui/surface/XGUIComponentListener.h"
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XGUIThumb.h"
#include "gui/surface/XMouseMoveEventFilter.h"
#include "gui/surface/XSelectableDisplayListener.h"
#include "foundation/XListenerList.h"

class XGUISizableComponent;
class XGUIIO;
class XGUILink;

// The on-screen surface of one data container (a page, document, schematic, project view): it
// builds a GUI object for every model child with a GUI counterpart, keeps them as its own
// children, follows the container's added and removed children, keeps the selection of its
// objects, and turns gestures on its empty surface into a rubber band, a swipe or a zoom
// request. Base of the runtime's page display and of the editing surfaces. Message thread only.
class XSelectableDisplay : public XBaseContainer,
                           public XComponent,
                           public XGUIComponentListener,
                           public XMouseFilterEventListener,
                           public XContainerListener,
                           public juce::Component,
                           public juce::Button::Listener,
                           public juce::DragAndDropContainer
{
public:
    // Binds to the container (null: unbound) for the display's whole life.
    explicit XSelectableDisplay (XBaseContainer* container);
    ~XSelectableDisplay() override;

    // XBaseContainer
    void XsetContainerSize (juce::int32 width, juce::int32 height) override;
    // Takes sizable GUI objects (into the container part) and links (shown only).
    bool XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    virtual void XinstantiateContainerGUIComponent();
    virtual void XsetGUIContainerMode (VelmarGUIOperatingMode mode);
    virtual void XsetSupportDragAndDrop (bool support);
    virtual bool XprepareDisplayPopup (juce::PopupMenu* menu);
    virtual void XperformDisplayPopupAction (int itemID);

    // XGUIComponentListener
    void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool autoSelect) override;
    void XguiContainerMultiObjectUndo (bool start) override;
    void XguiStartSelectRequestHandler() override {}
    void XguiEndSelectRequestHandler() override {}
    void XguiComponentDeSelectRequestHandler (XBaseObject* object) override;
    void XguiComponentSingleSelectRequestHandler (XBaseObject* object) override;
    void XguiComponentMultipleSelectRequestHandler (XBaseObject* object) override;
    void XguiComponentToggleSelectRequestHandler (XBaseObject* object) override;
    void XguiIODeSelectRequestHandler (XBaseObject* object) override;
    void XguiIOSingleSelectRequestHandler (XBaseObject* object) override;
    void XguiIOMultipleSelectRequestHandler (XBaseObject* object) override;
    void XguiIOToggleSelectRequestHandler (XBaseObject* object) override;
    void XguiLinkDeSelectRequestHandler (XBaseObject* object) override;
    void XguiLinkSingleSelectRequestHandler (XBaseObject* object) override;
    void XguiLinkMultipleSelectRequestHandler (XBaseObject* object) override;
    void XguiLinkToggleSelectRequestHandler (XBaseObject* object) override;
    void XguiLinkStartEndSelectRequestHandler (XBaseObject* object) override;
    void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* object) override;
    void XguiComponentClearSelectionHandler (XBaseObject* object) override;
    void XguiComponentClearIOSelectionHandler (XBaseObject* object) override;
    void XguiComponentClearLinkSelectionHandler (XBaseObject* object) override;
    void XguiComponentDoubleClickRequestHandler (XBaseObject*) override {}
    void XguiComponentSpecialActionRequestHandler (XBaseObject*, VelmarGUIAction) override {}
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) override {}
    void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) override {}
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& result) override;
    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*>& selected) override;
    void XguiComponentGainFocusRequestHandler() override;
    void XguiComponentStartMoveResizeRequestHandler() override {}
    void XguiComponentEndMoveResizeRequestHandler() override {}
    void XguiComponentDragRequestHandler (int, int, int, int) override {}
    void XguiComponentDeleteRequestHandler() override {}
    void XguiComponentCopyRequestHandler() override {}
    void XguiComponentPasteRequestHandler() override {}
    void XguiComponentMoveToTopRequestHandler() override {}
    void XguiComponentMoveToBackRequestHandler() override {}
    void XguiComponentCopyValueToPresetRequestHandler (juce::uint16 preset) override;
    void XguiComponentRemovePresetRequestHandler (juce::uint16 preset) override;

    // XMouseFilterEventListener: the rubber band follows canvas drags.
    void XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4) override;

    // XContainerListener
    void XchildAddedHandler (XBaseObject* child) override;
    void XchildRemovedHandler (XBaseObject* child) override;
    void XcontainerSizeChangedHandler (juce::int32 width, juce::int32 height) override;
    void XcontainerBackgroundChangedHandler (juce::String&, juce::String&) override {}
    void XcontainerUndoOperationStart() override;
    void XcontainerUndoOperationEnd() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button*) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    // Answers every change message with one of its own.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Asks the data container to remove the model of every sizable GUI object; the
    // container's notifications then remove the GUI objects.
    void XclearAllComponents();
    void xdeSelectAll();
    static void XpopupMenuCallback (int result, XSelectableDisplay* display);
    void XaddSelectableDisplayListener (XSelectableDisplayListener* listener);
    void XremoveSelectableDisplayListener (XSelectableDisplayListener* listener);

    // The display's surface seen as a component (where handles and labels go).
    virtual juce::Component* XgetSurfaceComponent() { return this; }

    XBaseContainer* dataContainer = nullptr;
    VelmarGUIOperatingMode operatingMode = VELMAR_GUI_EDIT_MODE;
    bool supportDragAndDrop = true;
    bool swipeMode = false;
    bool autoSelectNewObjects = false;
    juce::Array<XGUISizableComponent*> selectedComponents;
    juce::Array<XGUIIO*> selectedIOs;
    juce::Array<XGUILink*> selectedLinks;
    juce::Array<XGUILink*> linksSelectedAtEnd;
    bool editorTiles = false;
    bool darkEditorTiles = false;
    bool hasBackgroundColour = false;
    juce::Colour backgroundColour;
    std::unique_ptr<XGUIRectangle> rubberBand;
    juce::int32 mouseDownX = 0, mouseDownY = 0;
    juce::ListenerList<XSelectableDisplayListener> displayListeners;
    // The undo group of a gesture on several objects, held from its start to its end.
    std::unique_ptr<XUndoableContainer::ScopedGroup> multiObjectUndo;

    // The page name of a display whose container has no name.
    static const juce::String C_emptyName;

protected:
    template <typename Function>
    void xcallDisplayListeners (Function&& call) { displayListeners.call (call); }
    // Builds the GUI object of a model child through the factory; null when it has none.
    XGUIComponent* xmakeGUIObject (XBaseObject* child);
    // Takes position and size of a sizable GUI object from its model, raised to its minimum.
    void xapplyModelGeometry (XGUIComponent* object);
    void xreConnectGUIChildComponentLinks();
    void xtellSelected();

    JUCE_DECLARE_NON_COPYABLE (XSelectableDisplay)
};
