/*
 * Shows the GUI objects of a model container on one canvas and keeps their selection and the
 * gestures on its empty surface. It listens to its container: a sizable child added to the model
 * gets a GUI object made from its ID, a removed one is deselected, taken apart and detached, and
 * size changes resize the display. XinstantiateContainerGUIComponent builds all objects in display
 * order, then reconnects and places the links between blocks. Left-drags on the empty surface move
 * a rubber band through the shared mouse filter and end in a rectangle selection or, in swipe
 * mode, a swipe request; Ctrl or Command with the wheel asks listeners to zoom.
 */
#include "gui/surface/XSelectableDisplay.h"
#include <map>
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XGUILink.h"
#include "gui/look/XGUIConstant.h"
#include "model/XNamedComponent.h"
#include "foundation/XLogger.h"

const juce::String XSelectableDisplay::C_emptyName ("No Name");

namespace
{
    void xlogDisplay (const juce::String& text)
    {
        // Every display message goes out at error level.
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // Once both blocks of a link are known: without a route it is routed, then both ends are
    // taken from their pins (a stored route kept as an end move keeps it).
    void xplaceBetweenBlocks (XGUILink& link)
    {
        if (link.sourceBlock == nullptr || link.destBlock == nullptr)
            return;
        if (link.routeKind == 0)
            link.xautoRouteLink();
        link.XrefreshGUIObject();
    }
}

XSelectableDisplay::XSelectableDisplay (XBaseContainer* bound)
    : dataContainer (bound),
      rubberBand (std::make_unique<XGUIRectangle>())
{
    JUCE_ASSERT_MESSAGE_THREAD
    rubberBand->setStrokeFill (juce::FillType (juce::Colours::blue));
    rubberBand->setStrokeThickness (1.0f);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    if (dataContainer != nullptr)
    {
        dataContainer->XaddContainerListener (this);
        dataContainer->XaddContainerRemovalListener (this);
        // The sizes are copied so XsetContainerSize notifies only on a real change.
        containerWidth = dataContainer->containerWidth;
        containerHeight = dataContainer->containerHeight;
    }
}

XSelectableDisplay::~XSelectableDisplay()
{
    // A gesture that never ended leaves no group open.
    multiObjectUndo.reset();
    if (dataContainer != nullptr)
    {
        dataContainer->XremoveContainerListener (this);
        dataContainer->XremoveContainerRemovalListener (this);
        dataContainer = nullptr;
    }
    // The instance pointer is read directly so tearing down a display never creates the filter,
    // for example after XdeleteInstance at shut-down.
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
    // These lists hold objects about to be deleted below; they are emptied first.
    selectedComponents.clear();
    selectedIOs.clear();
    selectedLinks.clear();
    linksSelectedAtEnd.clear();
    displayListeners.clear();

    // The GUI objects go while the display is whole: links first leave the pins at both
    // ends, then the objects are deleted. They are taken off the surface last first before,
    // so that no deletion searches and shifts the surface's list of components.
    for (auto* child : XgetChildrenSnapshot())
        if (auto* object = dynamic_cast<XGUIComponent*> (child))
            object->XdisconnectGUIComponent();
    removeAllChildren();
    xremoveAllChildren();
    rubberBand.reset();
}

// ---- container part ----

void XSelectableDisplay::XsetContainerSize (juce::int32 width, juce::int32 height)
{
    // Listeners hear only of a real change, while the bounds are set on every call, keeping the
    // display's position.
    if (width != containerWidth || height != containerHeight)
    {
        containerWidth = width;
        containerHeight = height;
        xcallListeners (listeners, [width, height] (XContainerListener& l) { l.XcontainerSizeChangedHandler (width, height); });
    }
    setBounds (getX(), getY(), width, height);
}

bool XSelectableDisplay::XaddChild (XBaseObject* child)
{
    if (auto* sizable = dynamic_cast<XGUISizableComponent*> (child))
    {
        // Only sizable objects join the container's child list; links are shown as components
        // only, which is why XremoveChild detaches them from no list.
        if (! XBaseContainer::XaddChild (sizable))
            return false;
        addAndMakeVisible (sizable);
        // Each added object goes to the front without taking focus, so later objects lie above
        // earlier ones.
        sizable->toFront (false);
        sizable->XaddGUIComponentEditListener (this);
        // Set during undo operations, so restored objects come back selected.
        if (autoSelectNewObjects)
            XguiComponentMultipleSelectRequestHandler (sizable);
        return true;
    }
    if (auto* link = dynamic_cast<XGUILink*> (child))
    {
        addAndMakeVisible (link);
        link->toFront (false);
        link->XaddGUIComponentEditListener (this);
        if (autoSelectNewObjects)
        {
            // A new link is selected whole: every corner and both ends, each end reported on its
            // own, before it joins the multiple selection.
            for (auto& flag : link->cornerSelected)
                flag = true;
            link->startSelected = true;
            link->XreportEndSelection();
            link->endSelected = true;
            link->XreportEndSelection();
            XguiLinkMultipleSelectRequestHandler (link);
        }
        return true;
    }
    // The caller deletes a rejected object.
    xlogDisplay ("XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!");
    return false;
}

void XSelectableDisplay::XremoveChild (XBaseObject* child)
{
    if (auto* sizable = dynamic_cast<XGUISizableComponent*> (child))
    {
        removeChildComponent (sizable);
        sizable->XremoveGUIComponentEditListener (this);
        XBaseContainer::XremoveChild (sizable);
        return;
    }
    if (auto* link = dynamic_cast<XGUILink*> (child))
    {
        removeChildComponent (link);
        link->XremoveGUIComponentEditListener (this);
        return;
    }
    xlogDisplay ("XBaseEditor::XremoveChild: Invalid GUI component type to remove! Skipped!");
}

// ---- building ----

XGUIComponent* XSelectableDisplay::xmakeGUIObject (XBaseObject* child)
{
    // A model child without a GUI object ID gets no object.
    if (child == nullptr || child->guiObjectID == VELMAR_NO_OBJECT_ID)
        return nullptr;
    auto* object = XBaseObject::XcreateObject (child->guiObjectID, static_cast<XComponent*> (this), child);
    auto* gui = dynamic_cast<XGUIComponent*> (object);
    // A created object that is not a GUI component is deleted here and the caller gets null.
    if (gui == nullptr)
        delete object;
    return gui;
}

void XSelectableDisplay::xapplyModelGeometry (XGUIComponent* object)
{
    auto* sizable = dynamic_cast<XGUISizableComponent*> (object);
    if (sizable == nullptr)
        return;
    auto* model = sizable->XgetSizableModel();
    if (model == nullptr)
    {
        xlogDisplay ("XGUIComponent->XobtainSizePositionFromDataModel : Null data model");
        return;
    }
    sizable->x = model->x;
    sizable->y = model->y;
    // The model size is raised to the object's minimum without changing the model: model width 4
    // with minimumWidth 10 gives 10.
    sizable->width = juce::jmax (model->width, sizable->minimumWidth);
    sizable->height = juce::jmax (model->height, sizable->minimumHeight);
    sizable->setBounds (sizable->x, sizable->y, sizable->width, sizable->height);
}

void XSelectableDisplay::XinstantiateContainerGUIComponent()
{
    if (dataContainer == nullptr)
        return;
    // The first child of each order number, taken 0, 1, 2 ... up to the first number no child
    // has; one pass over the children whatever numbers they carry.
    std::map<juce::int32, XBaseObject*> byOrder;
    for (auto* child : dataContainer->children)
        if (child != nullptr && child->displayOrder >= 0)
            byOrder.emplace (child->displayOrder, child);
    juce::int32 order = 0;
    for (auto it = byOrder.begin(); it != byOrder.end() && it->first == order; ++it, ++order)
    {
        XBaseObject* found = it->second;
        if (auto* gui = xmakeGUIObject (found))
        {
            if (! XaddChild (gui))
            {
                // continue still runs the loop's increments, so the order count advances past a
                // rejected object.
                delete gui;
                continue;
            }
            gui->XinstantiateGUIChildObject();
            // Geometry is applied after the object's own children exist.
            xapplyModelGeometry (gui);
        }
    }
    // Links can be joined only once every block is on the display.
    xreConnectGUIChildComponentLinks();
}

void XSelectableDisplay::xreConnectGUIChildComponentLinks()
{
    for (auto* child : XgetChildrenSnapshot())
    {
        auto* block = dynamic_cast<XGUIConnectivityComponent*> (child);
        if (block == nullptr)
            continue;
        bool failed = false;
        // Bounded by both the pin count and the array size, so a shorter array is never read past
        // its end.
        for (int i = 0; i < juce::jmin (block->numberOfOutputs, block->outputPins.size()); ++i)
            if (auto* pin = block->outputPins.getUnchecked (i); pin != nullptr && ! pin->XreConnectGUIIOLinks())
            {
                xlogDisplay ("XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting GUI Output Point index:" + juce::String (i));
                failed = true;
            }
        for (int i = 0; i < juce::jmin (block->numberOfInputs, block->inputPins.size()); ++i)
            if (auto* pin = block->inputPins.getUnchecked (i); pin != nullptr && ! pin->XreConnectGUIIOLinks())
            {
                xlogDisplay ("XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting Input Point index:" + juce::String (i));
                failed = true;
            }
        // One summary line per failing block follows the lines for its pins.
        if (failed)
        {
            juce::String name;
            if (auto* named = dynamic_cast<XNamedComponent*> (block->model))
                name = named->name;
            else
                xlogDisplay ("XGUINamedComponent::XgetComponentName : Null data model");
            xlogDisplay ("XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                         + juce::String ((int) block->XBaseObject::componentID) + " Component Name:" + name);
        }
    }

    // The links were put on the display with the block they leave, before the block at their
    // other end existed: now that all are attached, each is routed and its ends put on its pins.
    for (auto* child : XgetChildrenSnapshot())
        if (auto* block = dynamic_cast<XGUIConnectivityComponent*> (child))
            for (auto* pins : { &block->outputPins, &block->inputPins })
                for (auto* pin : *pins)
                    if (pin != nullptr)
                        for (auto* links : { &pin->outputLinks, &pin->inOutSourceLinks })
                            for (auto* link : juce::Array<XGUILink*> (*links))
                                xplaceBetweenBlocks (*link);
}

void XSelectableDisplay::XsetGUIContainerMode (VelmarGUIOperatingMode mode)
{
    // Stored first, because objects added later take this mode in XchildAddedHandler.
    operatingMode = mode;
    for (auto* child : XgetChildrenSnapshot())
        if (auto* object = dynamic_cast<XGUIComponent*> (child))
            object->XsetGUIOperatingMode (mode, supportDragAndDrop);
    repaint();
}

void XSelectableDisplay::XsetSupportDragAndDrop (bool support)
{
    supportDragAndDrop = support;
}

bool XSelectableDisplay::XprepareDisplayPopup (juce::PopupMenu*)
{
    // Returning false means mouseDown shows no menu on a right click.
    return false;
}

void XSelectableDisplay::XperformDisplayPopupAction (int itemID)
{
    // A dismissed popup gives 0, which is not logged.
    if (itemID != 0)
        xlogDisplay ("XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=" + juce::String (itemID));
}

void XSelectableDisplay::XpopupMenuCallback (int result, XSelectableDisplay* display)
{
    if (display != nullptr)
        display->XperformDisplayPopupAction (result);
}

// ---- container notifications ----

void XSelectableDisplay::XchildAddedHandler (XBaseObject* child)
{
    // Only sizable model children get objects here; links come with their blocks.
    if (dynamic_cast<XSizableComponent*> (child) == nullptr)
        return;
    if (auto* gui = xmakeGUIObject (child))
    {
        if (! XaddChild (gui))
        {
            delete gui;
            return;
        }
        // A new object takes the display's current mode before building its own children.
        gui->XsetGUIOperatingMode (operatingMode, supportDragAndDrop);
        gui->XinstantiateGUIChildObject();
    }
}

void XSelectableDisplay::XchildRemovedHandler (XBaseObject* child)
{
    if (child == nullptr)
        return;
    auto* gui = dynamic_cast<XGUIComponent*> (XgetChildComponent (child->componentID));
    if (gui == nullptr)
        return;
    // Deselected first so no selection list still holds the object.
    XguiComponentDeSelectRequestHandler (gui);
    gui->XunInstantiateGUIChildObject();
    // Only sizable objects are disconnected before being detached.
    if (dynamic_cast<XGUISizableComponent*> (gui) != nullptr)
        gui->XdisconnectGUIComponent();
    XremoveChild (gui);
}

void XSelectableDisplay::XcontainerSizeChangedHandler (juce::int32 width, juce::int32 height)
{
    setBounds (0, 0, width, height);
}

void XSelectableDisplay::XcontainerUndoOperationStart()
{
    // Undo clears the selection and turns on auto-select so the objects it restores come back
    // selected; XcontainerUndoOperationEnd turns it off.
    xdeSelectAll();
    autoSelectNewObjects = true;
}

void XSelectableDisplay::XcontainerUndoOperationEnd()
{
    autoSelectNewObjects = false;
}

void XSelectableDisplay::XclearAllComponents()
{
    // The objects are removed from the model container, not from the display; the loop walks a
    // snapshot taken beforehand.
    const auto snapshot = XgetChildrenSnapshot();
    if (dataContainer == nullptr)
        return;
    xdeSelectAll();
    for (auto* child : snapshot)
        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (child); sizable != nullptr && XisChild (sizable))
            dataContainer->XremoveChild (sizable->XBaseObject::componentID);
}

void XSelectableDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any change from a broadcaster this display listens to is passed on as its own.
    sendChangeMessage();
}

// ---- gestures on the empty surface ----

void XSelectableDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Registered on every press and removed in mouseUp, so only a display with a gesture in
    // progress receives filtered drags.
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
    if (e.mods.isRightButtonDown())
    {
        juce::PopupMenu menu;
        // A right click shows a menu only if XprepareDisplayPopup filled one, and never starts a
        // rubber band.
        if (XprepareDisplayPopup (&menu))
            menu.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (XpopupMenuCallback, this));
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;
    mouseDownX = juce::roundToInt (e.position.x);
    mouseDownY = juce::roundToInt (e.position.y);
    if (! swipeMode)
    {
        rubberBand->XsetRectangleSizePosition (mouseDownX, mouseDownY, 1, 1);
        rubberBand->setVisible (true);
        // Added again on each press, since mouseUp takes the band off the display.
        addAndMakeVisible (rubberBand.get());
        rubberBand->toFront (false);
    }
}

void XSelectableDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // The band follows the drag at most every 40 ms, given as the press point and the signed
    // offset from it.
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_CANVAS_DRAG, mouseDownX, mouseDownY,
                                                           juce::roundToInt (e.position.x) - mouseDownX,
                                                           juce::roundToInt (e.position.y) - mouseDownY);
}

void XSelectableDisplay::XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4)
{
    // Only canvas drags move the band; other filtered events are ignored.
    if (type == VELMAR_MOUSE_EVENT_CANVAS_DRAG)
        rubberBand->XsetRectangleSizePosition (v1, v2, v3, v4);
}

void XSelectableDisplay::mouseUp (const juce::MouseEvent& e)
{
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
    if (! e.mods.isLeftButtonDown())
        return;
    const int dx = juce::roundToInt (e.position.x) - mouseDownX;
    const int dy = juce::roundToInt (e.position.y) - mouseDownY;

    if (swipeMode)
    {
        // Example: dx 60, dy -20 gives a right swipe, since horizontal wins; moves of 49 px or
        // less in both directions do nothing.
        if (std::abs (dx) <= 49 && std::abs (dy) <= 49)
            return;
        VelmarSwipeType swipe;
        if (std::abs (dx) > std::abs (dy))
            swipe = dx > 0 ? VELMAR_SWIPE_RIGHT : VELMAR_SWIPE_LEFT;
        else
            swipe = dy > 0 ? VELMAR_SWIPE_DOWN : VELMAR_SWIPE_UP;
        xcallDisplayListeners ([swipe] (XSelectableDisplayListener& l) { l.XdisplaySwipeRequest (swipe); });
        return;
    }

    removeChildComponent (rubberBand.get());
    // Every release outside swipe mode clears the selection, so a click on the empty surface
    // deselects everything.
    xdeSelectAll();
    // Both sides must reach 10 px: a 30 by 5 drag selects nothing.
    if (std::abs (dx) >= 10 && std::abs (dy) >= 10)
    {
        const int x0 = mouseDownX, y0 = mouseDownY;
        const int left = juce::jmin (x0, x0 + dx), right = juce::jmax (x0, x0 + dx);
        const int top = juce::jmin (y0, y0 + dy), bottom = juce::jmax (y0, y0 + dy);
        // wholly is true for downward drags and false for upward ones; each object decides with it
        // whether the rectangle selects it.
        const bool wholly = dy > 0;
        for (auto* child : XgetChildrenSnapshot())
            if (auto* object = dynamic_cast<XGUIComponent*> (child); object != nullptr && XisChild (child))
                object->XcheckMultipleSelect (left, top, right, bottom, wholly);
    }
    // Listeners hear of the selection even when it is empty.
    xtellSelected();
}

void XSelectableDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Inertial wheel events are dropped altogether, not passed on.
    if (wheel.isInertial)
        return;
    if ((e.mods.isCtrlDown() || e.mods.isCommandDown()) && wheel.deltaY != 0.0f)
    {
        // Each wheel step asks for a fixed 0.01 in its direction, whatever its size.
        const float step = wheel.deltaY > 0.0f ? 0.01f : -0.01f;
        xcallDisplayListeners ([step] (XSelectableDisplayListener& l) { l.XdisplayZoomChangeRequest (step); });
        return;
    }
    // Other wheel events take the default path, which hands them to the parent, such as an
    // enclosing viewport.
    juce::Component::mouseWheelMove (e, wheel);
}

void XSelectableDisplay::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    // Edit-mode tiles win over the background colour; with neither, nothing is painted and what
    // lies below shows through.
    if (editorTiles && operatingMode == VELMAR_GUI_EDIT_MODE)
    {
        g.setTiledImageFill (darkEditorTiles ? XGUIConstant::C_editorTileBlackImageData : XGUIConstant::C_editorTileImageData,
                             0, 0, 1.0f);
        g.fillRect (clip);
    }
    else if (hasBackgroundColour)
    {
        g.setColour (backgroundColour);
        g.fillRect (clip);
    }
}

// ---- listeners ----

void XSelectableDisplay::XaddSelectableDisplayListener (XSelectableDisplayListener* listener)
{
    XListenerList::Xadd (displayListeners, listener);
}

void XSelectableDisplay::XremoveSelectableDisplayListener (XSelectableDisplayListener* listener)
{
    XListenerList::Xremove (displayListeners, listener);
}

void XSelectableDisplay::xtellSelected()
{
    // The display passes itself as its container base.
    auto* self = static_cast<XBaseContainer*> (this);
    xcallDisplayListeners ([self] (XSelectableDisplayListener& l) { l.XdisplaySelectedRequest (self); });
}
