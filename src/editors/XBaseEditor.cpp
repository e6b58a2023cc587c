/*
 * Runs the editing sheet of one container. Keys, the popup menu and mouse-ups lead to selection,
 * delete, z-order, copy and paste actions, and to requests that host listeners open or close
 * sub-editors. A move or resize gesture always goes Start, Drag, filter callback, End. Start
 * records the selection's bounding box and the container's limits. Drag clamps the offsets, snaps
 * them to steps of 10 and posts them to the shared mouse-move filter. The filter calls back into
 * XmouseFilterEventHandler, which applies them. End applies any move still pending and ends the
 * gesture. The copy buffer is static, so one editor can copy and another paste.
 */
#include "editors/XBaseEditor.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUILink.h"
#include "systemview/XDantePinLocator.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "containers/XControlSchematicContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectScheduleContainer.h"
#include "containers/XUndoableContainer.h"
#include "devices/XDanteDevice.h"
#include "devices/XGenericDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"
#include "modules/logic/XCTLModuleComponent.h"
#include "modules/dsp/XDSPPhysicalIOCardKinds.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"
#include "gui/surface/XGUISizableComponent.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XSizableComponent.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XSystemSetting.h"

namespace
{
    // The project a component belongs to: the component itself or the first project among
    // its parents, through components only.
    XProjectContainer* xfindProject (XComponent* start)
    {
        // Each step checks the component itself, then its parent. The parent is checked even when
        // it is not a component, so a project directly above is found. The walk goes on only
        // through parents that are components, and otherwise ends with null.
        for (auto* current = start; current != nullptr;)
        {
            if (auto* project = dynamic_cast<XProjectContainer*> (current))
                return project;
            auto* up = const_cast<XBaseObject*> (current->parent);
            if (auto* project = dynamic_cast<XProjectContainer*> (up))
                return project;
            current = dynamic_cast<XComponent*> (up);
        }
        return nullptr;
    }

    // The container part of a Dante or generic device, else null.
    XBaseContainer* xdeviceContainer (XComponent* model)
    {
        // Only Dante and generic devices count, so every other container gets the plain container
        // request from callers.
        if (dynamic_cast<XDanteDevice*> (model) != nullptr || dynamic_cast<XGenericDevice*> (model) != nullptr)
            return dynamic_cast<XBaseContainer*> (model);
        return nullptr;
    }

    XGUISizableComponent* xsizableWithModel (XBaseObject* object)
    {
        auto* gui = dynamic_cast<XGUISizableComponent*> (object);
        // GUI objects without a model give null, so double-click and destroy requests on them are
        // ignored.
        return gui != nullptr && gui->model != nullptr ? gui : nullptr;
    }

    void xremoveOutlines (XBaseEditor& editor)
    {
        // Outlines are removed as children before the array lets go of them. The start bounds are
        // cleared with them so that both lists stay paired by index.
        for (auto* outline : editor.outlineRectangles)
            editor.removeChildComponent (outline);
        editor.outlineRectangles.clear();
        editor.outlineStartBounds.clear();
    }

    // Takes back the container's newest undo group; the sheet then lets go of the objects the
    // undo took away.
    void xundo (XBaseEditor& editor)
    {
        auto* undoable = dynamic_cast<XUndoableContainer*> (editor.dataContainer);
        // An editor whose container cannot undo ignores undo requests.
        if (undoable == nullptr)
            return;
        undoable->XperformUndoAction();
        editor.xupdatePropertyEditor (editor.editingState);
    }

    bool xeditable (XGUISizableComponent* item)
    {
        // A null item, or one without a sizable model, counts as not editable and is neither
        // hidden nor moved during a gesture.
        auto* model = item != nullptr ? item->XgetSizableModel() : nullptr;
        return model != nullptr && ! model->nonEditable;
    }
}

XBaseEditor::XBaseEditor (XBaseContainer* edited)
    : XSelectableDisplay (edited)
{
    JUCE_ASSERT_MESSAGE_THREAD
    editorTiles = true;
    hasBackgroundColour = true;
    backgroundColour = XGUIConstant::C_editorColour;
    // Dragging needs both editing and drag support. Both setters below recompute this in the same
    // way.
    dragEnabled = editingState && supportDragAndDrop;
    setWantsKeyboardFocus (true);
    // When the edited container is not a component, the cast gives null, the walk does not run and
    // no project is kept.
    projectContainer = xfindProject (dynamic_cast<XComponent*> (edited));
}

XBaseEditor::~XBaseEditor()
{
    // The editor leaves the mouse filter first, so no queued move can reach a deleted editor.
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
    hostListeners.clear();
    // The property sheet keeps nothing of an editor that is gone.
    if (auto* panel = XObjectPropertyPanel::C_Singleton)
    {
        auto* sheet = panel->sheet.get();
        // The sheet counts as this editor's when its own object is this editor or its undo
        // container is this editor's container. It also counts when any selected component, link
        // or IO point is shown inside this editor.
        bool mine = sheet != nullptr
                 && (sheet->ownPropertiesObject.get() == static_cast<XBaseObject*> (this)
                     || (sheet->undoContainer != nullptr && static_cast<XBaseContainer*> (sheet->undoContainer) == dataContainer));
        auto shownHere = [this] (const auto& held) { return isParentOf (dynamic_cast<juce::Component*> (held.get())); };
        if (sheet != nullptr)
            for (const auto& held : sheet->selectedComponents)
                mine = mine || shownHere (held);
        if (sheet != nullptr)
            for (const auto& held : sheet->selectedLinks)
                mine = mine || shownHere (held);
        if (sheet != nullptr)
            for (const auto& held : sheet->selectedIOPoints)
                mine = mine || shownHere (held);
        if (mine)
        {
            // Every selection is cleared, not only the ones shown here, so the sheet keeps no
            // pointer into objects this editor drew.
            sheet->selectedComponents.clear();
            sheet->selectedIOPoints.clear();
            sheet->selectedLinks.clear();
            sheet->ownPropertiesObject = {};
            sheet->undoContainer = nullptr;
        }
    }
}

// ---- editing state, gate and properties ----

void XBaseEditor::XsetEditingState (bool editing)
{
    JUCE_ASSERT_MESSAGE_THREAD
    editingState = editing;
    dragEnabled = editingState && supportDragAndDrop;
}

void XBaseEditor::XsetSupportDragAndDrop (bool support)
{
    XSelectableDisplay::XsetSupportDragAndDrop (support);
    dragEnabled = editingState && supportDragAndDrop;
}

bool XBaseEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (dataContainer == nullptr)
    {
        // With no container nothing can be added, and the caller treats false as a refused drop or
        // paste.
        XLogger::Xlog (XLOG_ERROR, "XBaseEditor::XdropOrPasteComponentToContainer: Errro data Model Container is NULL");
        return false;
    }
    return dataContainer->XaddChild (component);
}

bool XBaseEditor::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // Containers without names add nothing and loading still succeeds, but an update to them
    // reports failure.
    if (auto* named = dynamic_cast<XNamedContainer*> (dataContainer))
        return named->XloadPropertyAttributes (list, first, second);
    return true;
}

bool XBaseEditor::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (dataContainer))
        return named->XupdatePropertyAttributes (property, value);
    return false;
}

// ---- drops ----

bool XBaseEditor::isInterestedInDragSource (const SourceDetails&)
{
    // No drag source is accepted, yet drag moves are still passed on to the host listeners below.
    return false;
}

void XBaseEditor::itemDropped (const SourceDetails&)
{
}

void XBaseEditor::itemDragMove (const SourceDetails& details)
{
    const int x = details.localPosition.x, y = details.localPosition.y;
    xcallHostListeners ([x, y] (XEditorHostListener& l) { l.XeditorDragMoveHandler (x, y); });
}

// ---- keys ----

bool XBaseEditor::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Escape deselects even when not editing. Every key returns true, so none reaches parent
    // components, including those ignored when not editing.
    if (code == juce::KeyPress::escapeKey)
    {
        xdeSelectAll();
        return true;
    }
    if (! editingState)
        return true;

    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        XguiComponentDeleteRequestHandler();
        return true;
    }
    // Arrow keys move the selection by 10, the same step that drags snap to.
    if (code == juce::KeyPress::upKey)
        xarrowStep (0, -10);
    else if (code == juce::KeyPress::downKey)
        xarrowStep (0, 10);
    else if (code == juce::KeyPress::leftKey)
        xarrowStep (-10, 0);
    else if (code == juce::KeyPress::rightKey)
        xarrowStep (10, 0);
    else if (key.getModifiers().getRawFlags() == juce::ModifierKeys::commandModifier)
    {
        // OR-ing 0x20 folds an ASCII capital to lower case, for example 'C' (0x43) becomes 'c'
        // (0x63), so both key codes match.
        switch (code | 0x20)
        {
            case 'c':
                XcopySelectedDataModelComponents();
                break;
            case 'x':
                // Cut copies first. The delete that follows does nothing unless the container may
                // be changed, so a cut outside editing only copies.
                XcopySelectedDataModelComponents();
                XguiComponentDeleteRequestHandler();
                break;
            case 'v':
                XguiComponentPasteRequestHandler();
                break;
            case 'z':
                xundo (*this);
                break;
            default:
                break;
        }
    }
    return true;
}

void XBaseEditor::xarrowStep (int dx, int dy)
{
    // An arrow step runs a whole gesture, so undo recording, outlines and end handling work as
    // they do for a mouse drag. Start also fills the box fields tested below.
    XguiComponentStartMoveResizeRequestHandler();
    bool fits = false;
    if (dy < 0)
        fits = boxTop >= 10;
    else if (dy > 0)
        fits = (juce::int64) boxBottom + 10 <= limitHeight;
    else if (dx < 0)
        fits = boxLeft >= 10;
    else
        fits = (juce::int64) boxRight + 10 <= limitWidth;
    if (fits)
        XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_MOVE, dx, dy, 0, 0);
    XguiComponentEndMoveResizeRequestHandler();
}

// ---- display ----

void XBaseEditor::XinstantiateContainerGUIComponent()
{
    XSelectableDisplay::XinstantiateContainerGUIComponent();
    // After the children are built, the property sheet is refreshed for the current editing state.
    xupdatePropertyEditor (editingState);
}

void XBaseEditor::XguiEndSelectRequestHandler()
{
    xupdatePropertyEditor (editingState);
}

void XBaseEditor::XcontainerSizeChangedHandler (juce::int32 width, juce::int32 height)
{
    // The editor takes the container's new size, and the host is told so it can adjust its own
    // view.
    setBounds (0, 0, width, height);
    xcallHostListeners ([width, height] (XEditorHostListener& l) { l.XeditorSizeChangedHandler (width, height); });
}

void XBaseEditor::mouseUp (const juce::MouseEvent& e)
{
    XSelectableDisplay::mouseUp (e);
    // The base class settles the selection first. The sheet then follows it, and focus is taken so
    // that later keys reach keyPressed.
    xupdatePropertyEditor (editingState);
    grabKeyboardFocus();
}

bool XBaseEditor::XprepareDisplayPopup (juce::PopupMenu* menu)
{
    if (! editingState || menu == nullptr)
        return true;
    // Paste is enabled whenever the shared buffer holds objects, even ones copied in another
    // editor.
    menu->addItem (C_popupPaste, XLabelText::get (88), ! C_globalCopyBuffer.isEmpty());
    menu->addSeparator();
    bool undoEnabled = false;
    if (auto* undoable = dynamic_cast<XUndoableContainer*> (dataContainer))
        undoEnabled = undoable->XhasUndoableStep();
    menu->addItem (C_popupUndo, XLabelText::get (526), undoEnabled);
    return true;
}

void XBaseEditor::XperformDisplayPopupAction (int itemID)
{
    if (itemID == C_popupUndo)
    {
        xundo (*this);
    }
    else if (itemID == C_popupPaste)
    {
        XguiComponentPasteRequestHandler();
    }
    else
    {
        // IDs this editor does not own are left to the base popup handling.
        XSelectableDisplay::XperformDisplayPopupAction (itemID);
    }
}

// ---- requests to the host ----

void XBaseEditor::XguiComponentDoubleClickRequestHandler (XBaseObject* object)
{
    auto* gui = xsizableWithModel (object);
    if (gui == nullptr)
        return;
    auto* model = gui->model;
    // Container requests carry the GUI object's ID, while IO card and module requests carry the
    // model's ID.
    const auto guiID = gui->XBaseObject::componentID;
    const auto modelID = model->componentID;

    if (auto* childContainer = dynamic_cast<XBaseContainer*> (model))
    {
        if (auto* device = xdeviceContainer (model))
            xcallHostListeners ([guiID, device] (XEditorHostListener& l) { l.XopenDeviceEditorRequest (guiID, device); });
        else
            xcallHostListeners ([guiID, childContainer] (XEditorHostListener& l) { l.XopenObjectEditorRequest (guiID, 0, childContainer, false); });
        return;
    }

    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model))
    {
        // A card missing its hardware, system or CPU part gets no card editor and falls through to
        // the module checks.
        if (card->hardwareComponent != nullptr && card->systemComponent != nullptr && card->cpuComponent != nullptr)
        {
            // Trigger-action cards pass their CPU part first instead of their hardware part.
            const bool trigger = dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr;
            XBaseObject* first = trigger ? card->cpuComponent : card->hardwareComponent;
            XBaseObject* second = card->systemComponent;
            const juce::String name = card->definition != nullptr ? card->definition->name : juce::String();
            xcallHostListeners ([=] (XEditorHostListener& l) { l.XopenIOCardEditorRequest (modelID, name, card, first, second); });
            return;
        }
    }
    if (auto* module = dynamic_cast<XDSPModuleComponent*> (model))
        xcallHostListeners ([modelID, module] (XEditorHostListener& l) { l.XopenModuleEditorRequest (modelID, module); });
    else if (auto* logic = dynamic_cast<XCTLModuleComponent*> (model))
        xcallHostListeners ([modelID, logic] (XEditorHostListener& l) { l.XopenLogicModuleEditorRequest (modelID, logic); });
}

void XBaseEditor::XguiComponentSpecialActionRequestHandler (XBaseObject* object, VelmarGUIAction action)
{
    // The helper skips null targets, so a project without a scheduler or schematic opens nothing.
    auto open = [this] (juce::uint16 id, int kind, XBaseContainer* target, bool flag)
    {
        if (target != nullptr)
            xcallHostListeners ([=] (XEditorHostListener& l) { l.XopenObjectEditorRequest (id, kind, target, flag); });
    };

    if (action == 3 || action == 4)
    {
        // Actions 3 and 4 take the object itself as a control device, not a GUI component. Action
        // 4 opens it under its parent's ID only when that parent is a DSP device.
        auto* control = dynamic_cast<XOrvaneControlDevice*> (object);
        if (control == nullptr)
            return;
        if (action == 3)
            open (control->componentID, 0, control, false);
        else if (auto* dsp = dynamic_cast<const XOrvaneDSPDevice*> (control->parent))
            open (dsp->componentID, 1, control, false);
        return;
    }

    auto* gui = dynamic_cast<XGUIComponent*> (object);
    auto* model = gui != nullptr ? dynamic_cast<XSizableComponent*> (gui->model) : nullptr;
    if (model == nullptr)
        return;
    // Actions 1 and 2 need the project above the model, and do nothing when none is found.
    if (action == 1 || action == 2)
    {
        auto* project = xfindProject (model);
        if (project == nullptr)
            return;
        if (action == 1)
            open (65535, 0, project->scheduler.get(), false);
        else
            open (65534, 0, project->controlSchematic.get(), true);
    }
    else if (action == 5)
    {
        // Action 5 opens the DSP device's CAN controller with kind 1. Any other model does
        // nothing.
        if (auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (model))
            open (dsp->componentID, 1, dsp->canController.get(), false);
    }
}

void XBaseEditor::XguiComponentDestroyChildEditorRequestHandler (XBaseObject* object)
{
    auto* gui = xsizableWithModel (object);
    if (gui == nullptr)
        return;
    auto* model = gui->model;
    const auto guiID = gui->XBaseObject::componentID;
    // This mirrors the double-click choice for closing. IO cards and logic modules get no close
    // request here.
    if (auto* childContainer = dynamic_cast<XBaseContainer*> (model))
    {
        if (auto* device = xdeviceContainer (model))
            xcallHostListeners ([guiID, device] (XEditorHostListener& l) { l.XcloseDeviceEditorRequest (guiID, device); });
        else
            xcallHostListeners ([guiID, childContainer] (XEditorHostListener& l) { l.XcloseContainerEditorRequest (guiID, childContainer); });
    }
    else if (auto* module = dynamic_cast<XDSPModuleComponent*> (model))
    {
        const auto id = model->componentID;
        xcallHostListeners ([id, module] (XEditorHostListener& l) { l.XcloseModuleEditorRequest (id, module); });
    }
}

void XBaseEditor::XaddEditorHostListener (XEditorHostListener* listener)
{
    XListenerList::Xadd (hostListeners, listener);
}

void XBaseEditor::XremoveEditorHostListener (XEditorHostListener* listener)
{
    XListenerList::Xremove (hostListeners, listener);
}

// ---- delete and z-order ----

XGUIConnectivityComponent* XBaseEditor::XfindBlock (juce::uint16 blockID)
{
    // Gives null when no child has that ID or the child is not a connectivity block.
    return dynamic_cast<XGUIConnectivityComponent*> (XgetChildComponent (blockID));
}

void XBaseEditor::XaddLink (XGUILink& link)
{
    XaddChild (&link);
}

void XBaseEditor::XremoveLink (XGUILink& link)
{
    XremoveChild (&link);
}

bool XBaseEditor::xcanChangeContainer() const
{
    // This gate guards delete and both z-order changes. Copy and paste do not use it.
    return editingState && supportDragAndDrop && dataContainer != nullptr;
}

void XBaseEditor::XguiComponentDeleteRequestHandler()
{
    if (! xcanChangeContainer())
        return;
    // All link and component deletions form one undo group, which is closed before the sheet is
    // refreshed.
    XUndoableContainer::ScopedGroup group (dynamic_cast<XUndoableContainer*> (dataContainer));

    // The loop runs over a copy, because listener callbacks may change the selection. The contains
    // check skips links already gone from it.
    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
    {
        if (! selectedLinks.contains (link))
            continue;
        auto* model = link->XgetLinkModel();
        auto* block = link->sourceBlock;
        // A link that is not an output finds its pin among the input pins of its source block at
        // sourceIndex. An output link uses the output pins.
        const bool inOut = link->linkBehavior != VELMAR_LINK_OUTPUT;
        auto* pin = block == nullptr ? nullptr : (inOut ? block->inputPins[link->sourceIndex] : block->outputPins[link->sourceIndex]);
        auto* point = pin != nullptr ? pin->XgetIOModel() : nullptr;
        // Non-editable links, or links without a model or pin, are not disconnected, but they
        // still leave both selection lists.
        if (model != nullptr && point != nullptr && ! model->nonEditable)
        {
            model->XdisconnectComponent();
            if (inOut)
                point->ioListeners.call ([model] (XIOListener& l) { l.XIOInputAndOutputSourceLinkDeletedHandler (model); });
            else
                point->ioListeners.call ([model] (XIOListener& l) { l.XIOOutputSourceLinkDeletedHandler (model); });
            point->XpropagateParentModifiedState (true);
            // A model flagged keptForUndo is left alive; every other disconnected model is deleted
            // here.
            if (! model->keptForUndo)
                delete model;
        }
        linksSelectedAtEnd.removeAllInstancesOf (link);
    }
    selectedLinks.clear();

    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
    {
        // Components that are skipped are not removed, but xdeSelectAll below still deselects
        // them.
        if (! selectedComponents.contains (item) || item->model == nullptr || item->model->nonEditable
            || ! item->model->XallowDelete())
            continue;
        // The ID is read before the child is removed, and it is the value the host listeners
        // receive.
        const auto id = item->XBaseObject::componentID;
        selectedComponents.removeAllInstancesOf (item);
        dataContainer->XremoveChild (id);
        xcallHostListeners ([id] (XEditorHostListener& l) { l.XcomponentDeletedHandler (id); });
    }

    xdeSelectAll();
    group.Xclose();
    // The sheet lets go of the deleted objects.
    xupdatePropertyEditor (editingState);
}

void XBaseEditor::xrenumberContainerOrders()
{
    dataContainer->XrenumberDisplayOrders();
    // After renumbering the orders run from 0 to n-1, so the highest order is the child count
    // minus one. For example, 5 children give 4.
    dataContainer->highestDisplayOrder = dataContainer->children.size() - 1;
    if (auto* named = dynamic_cast<XNamedContainer*> (dataContainer))
        named->XpropagateParentModifiedState (true);
}

void XBaseEditor::XguiComponentMoveToTopRequestHandler()
{
    if (! xcanChangeContainer())
        return;
    // Dense orders first, so that the highest + 1 never leaves the 32-bit range.
    dataContainer->XrenumberDisplayOrders();
    dataContainer->highestDisplayOrder = dataContainer->children.size() - 1;
    // Each selected child gets the highest order plus one, in selection order. With 5 children and
    // two selected, they become 5 and 6, and the final renumber turns them into the top two.
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
    {
        if (auto* child = dataContainer->XgetChildComponent (item->XBaseObject::componentID))
        {
            const juce::int64 next = (juce::int64) dataContainer->highestDisplayOrder + 1;
            if (next <= std::numeric_limits<juce::int32>::max())
            {
                child->displayOrder = (juce::int32) next;
                dataContainer->highestDisplayOrder = (juce::int32) next;
            }
        }
        // The GUI item comes to the front even when no model child matched its ID.
        item->toFront (false);
    }
    xrenumberContainerOrders();
}

void XBaseEditor::XguiComponentMoveToBackRequestHandler()
{
    if (! xcanChangeContainer())
        return;
    // Dense orders first, so that no order + 1 leaves the 32-bit range.
    dataContainer->XrenumberDisplayOrders();
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
    {
        if (auto* chosen = dataContainer->XgetChildComponent (item->XBaseObject::componentID))
        {
            // Every other non-negative order moves up by one before the chosen child takes 0. When
            // A and then B are processed, B ends lowest and A just above it.
            for (auto* child : dataContainer->children)
                if (child != chosen && child->displayOrder >= 0)
                    ++child->displayOrder;
            chosen->displayOrder = 0;
        }
        item->toBack();
    }
    xrenumberContainerOrders();
}

// ---- move and resize ----

void XBaseEditor::XguiComponentStartMoveResizeRequestHandler()
{
    // State 1 marks a gesture whose undo entries are not yet recorded. A Start inside a gesture
    // that has already moved leaves state 2 as it is.
    if (gestureState == 0)
        gestureState = 1;
    xremoveOutlines (*this);

    XSystemSetting::XguardInitialized();
    const int simplify = XSystemSetting::C_Singleton.consoleEditingSimplifyCount;
    // With a simplify count of 20 and 25 components selected, for example, red outlines stand in
    // for the items and editable items are hidden while they move.
    outlineMode = simplify >= 1 && selectedComponents.size() > simplify;

    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
        link->XstartMoveResize();
    // Links selected only at their end are started too, but never a second time when they are also
    // fully selected.
    for (auto* link : juce::Array<XGUILink*> (linksSelectedAtEnd))
        if (! selectedLinks.contains (link))
            link->XstartMoveResize();
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
    {
        if (outlineMode)
        {
            // Every selected item gets an outline, non-editable ones included. Outline i and start
            // bounds i belong to selected component i.
            auto* outline = outlineRectangles.add (std::make_unique<XGUIRectangle>());
            outline->setStrokeFill (juce::FillType (juce::Colours::red));
            outline->setStrokeThickness (1.0f);
            outline->XsetRectangleSizePosition (item->x, item->y, item->width, item->height);
            outlineStartBounds.add ({ item->x, item->y, item->width, item->height });
            addAndMakeVisible (outline);
            outline->toFront (false);
        }
        if (xeditable (item))
        {
            if (outlineMode)
                item->setVisible (false);
            item->XstartMoveResize();
        }
    }

    // The limits come from the container, or from the editor's own size when it has none.
    limitWidth = dataContainer != nullptr ? dataContainer->containerWidth : containerWidth;
    limitHeight = dataContainer != nullptr ? dataContainer->containerHeight : containerHeight;
    // The box starts inverted, left at the full width and right at 0, so the first item's edges
    // replace these values. With nothing selected it stays inverted, which Drag checks.
    boxLeft = limitWidth;
    boxTop = limitHeight;
    boxRight = boxBottom = 0;
    growWidth = growHeight = 0;
    // Each change starts at minus its own dimension.
    shrinkWidth = -limitWidth;
    shrinkHeight = -limitHeight;
    // Each item and link narrows the box and the grow and shrink limits through its own
    // XcalculateBoundingBox.
    for (auto* item : selectedComponents)
        item->XcalculateBoundingBox (boxLeft, boxTop, boxRight, boxBottom, growWidth, growHeight, shrinkWidth, shrinkHeight);
    for (auto* link : selectedLinks)
        link->XcalculateBoundingBox (boxLeft, boxTop, boxRight, boxBottom, growWidth, growHeight, shrinkWidth, shrinkHeight);

    // Offsets are totals since Start. Requested and applied both at zero means nothing is pending.
    for (int i = 0; i < 4; ++i)
        requested[i] = applied[i] = 0;
    moveActive = true;
    // Moves posted during the gesture come back through XmouseFilterEventHandler once the editor
    // is registered here.
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
}

void XBaseEditor::XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh)
{
    if (! moveActive || ! editingState || ! supportDragAndDrop)
        return;
    if (boxLeft <= boxRight)
    {
        // The box stays inside the limits. With boxLeft 30, boxRight 470 and width 500, dx is held
        // to between -30 and 30. The jmin and jmax keep 0 allowed when the box already lies
        // outside.
        dx = juce::jlimit (juce::jmin (0, -boxLeft), juce::jmax (0, limitWidth - boxRight), dx);
        dy = juce::jlimit (juce::jmin (0, -boxTop), juce::jmax (0, limitHeight - boxBottom), dy);
        // Growth is limited to the room left after the move itself.
        dw = juce::jmin (dw, juce::jmax (0, limitWidth - boxRight - dx));
        dh = juce::jmin (dh, juce::jmax (0, limitHeight - boxBottom - dy));
    }
    // A pure move stays one, whatever room the objects have to change size.
    if (dw != 0)
        dw = juce::jmax (shrinkWidth, juce::jmin (growWidth, dw));
    if (dh != 0)
        dh = juce::jmax (shrinkHeight, juce::jmin (growHeight, dh));
    // Integer division snaps toward zero: 37 becomes 30 and -37 becomes -30.
    dx = dx / 10 * 10;
    dy = dy / 10 * 10;
    dw = dw / 10 * 10;
    dh = dh / 10 * 10;
    // Mouse moves within one 10-step post nothing, so the filter only sees real changes.
    if (dx == requested[0] && dy == requested[1] && dw == requested[2] && dh == requested[3])
        return;
    requested[0] = dx;
    requested[1] = dy;
    requested[2] = dw;
    requested[3] = dh;
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, dx, dy, dw, dh);
}

void XBaseEditor::XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4)
{
    // Only move events are handled here; every other type goes to the base class.
    if (type == VELMAR_MOUSE_EVENT_MOVE)
    {
        // A move arriving after End has cleared moveActive is dropped.
        if (moveActive)
        {
            // The newest offsets: a move still queued in the filter is no longer wanted.
            requested[0] = v1;
            requested[1] = v2;
            requested[2] = v3;
            requested[3] = v4;
            xapplyMove (v1, v2, v3, v4);
        }
        return;
    }
    XSelectableDisplay::XmouseFilterEventHandler (type, v1, v2, v3, v4);
}

void XBaseEditor::XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* asking, int x, int y, XBaseObject*& result)
{
    // The result is whatever the pin locator finds at that point, set through the reference.
    result = XDantePinLocator::XlocatePin (*this, asking, x, y);
}

void XBaseEditor::xapplyMove (int dx, int dy, int dw, int dh)
{
    // The first applied move of a gesture records a modify entry for every moving model in one
    // group, so one undo restores the positions from before the gesture. State 2 stops later moves
    // from recording again.
    if (gestureState == 1)
    {
        gestureState = 2;
        if (auto* undoable = dynamic_cast<XUndoableContainer*> (dataContainer))
        {
            const XUndoableContainer::ScopedGroup group (undoable);
            auto record = [undoable] (XGUIComponent* object)
            {
                if (object->model != nullptr)
                    undoable->XpushUndoBuffer (VELMAR_UNDO_MODIFY, object->model);
            };
            for (auto* link : selectedLinks)
                record (link);
            for (auto* link : linksSelectedAtEnd)
                if (! selectedLinks.contains (link))
                    record (link);
            for (auto* item : selectedComponents)
                record (item);
        }
    }
    // The applied offsets let End tell whether a posted move never arrived.
    applied[0] = dx;
    applied[1] = dy;
    applied[2] = dw;
    applied[3] = dh;
    const auto items = juce::Array<XGUISizableComponent*> (selectedComponents);
    for (int i = 0; i < items.size(); ++i)
    {
        // Each outline is placed from its own start bounds plus the total offsets, never from its
        // last position.
        if (outlineMode && i < outlineRectangles.size())
        {
            const auto& from = outlineStartBounds.getReference (i);
            outlineRectangles.getUnchecked (i)->XsetRectangleSizePosition (from.getX() + dx, from.getY() + dy,
                                                                           from.getWidth() + dw, from.getHeight() + dh);
        }
        if (xeditable (items.getUnchecked (i)))
            items.getUnchecked (i)->XdragMoveResize (dx, dy, dw, dh, true);
    }
    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
        link->XdragMoveResize (dx, dy, dw, dh, ! linksSelectedAtEnd.contains (link));
    for (auto* link : juce::Array<XGUILink*> (linksSelectedAtEnd))
    {
        // Nothing reaches the link models before the end of the gesture.
        if (link->startSelected)
            link->XupdateStartPointPosition (false);
        if (link->endSelected)
            link->XupdateEndPointPosition (false);
        link->XupdatePathPosition();
    }
}

void XBaseEditor::XguiComponentEndMoveResizeRequestHandler()
{
    // An End without a Start, or a second End, does nothing.
    if (! moveActive)
        return;
    // A move still waiting in the filter is applied now, so the end sees the last position.
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
    {
        // The queued event is cancelled and the editor leaves the filter. The requested offsets
        // are then applied directly when they differ from what was shown.
        XMouseMoveEventFilter::C_Singleton->XcancelMouseEvent();
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
    }
    if (requested[0] != applied[0] || requested[1] != applied[1] || requested[2] != applied[2] || requested[3] != applied[3])
        xapplyMove (requested[0], requested[1], requested[2], requested[3]);

    // Returning to state 0 lets the next gesture record its undo entries again.
    gestureState = 0;
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
    {
        if (xeditable (item))
        {
            // Items hidden for outline mode are shown again before their own move ends.
            if (outlineMode)
                item->setVisible (true);
            item->XendMoveResize();
        }
    }
    for (auto* link : juce::Array<XGUILink*> (selectedLinks))
        link->XendMoveResize();
    for (auto* link : juce::Array<XGUILink*> (linksSelectedAtEnd))
        if (! selectedLinks.contains (link))
            link->XendMoveResize();
    xremoveOutlines (*this);
    outlineMode = false;
    moveActive = false;
    for (int i = 0; i < 4; ++i)
        requested[i] = applied[i] = 0;
    xupdatePropertyEditor (editingState);
}

// ---- copy and paste ----

juce::OwnedArray<XBaseObject> XBaseEditor::C_globalCopyBuffer;
// The paste offset multiplier starts at 1, returns to 1 on each copy and grows by one per paste,
// so repeated pastes land further away.
juce::int32 XBaseEditor::C_nextPasteOffset = 1;

namespace
{
    juce::int32 xclampToInt32 (juce::int64 value)
    {
        // Values outside the 32-bit range are held at its limits, for example 2147483600 + 100
        // becomes 2147483647.
        return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                           (juce::int64) std::numeric_limits<juce::int32>::max(), value);
    }

    // Clones the object's children into the clone when both hold children.
    void xcloneChildren (XBaseObject* from, XBaseObject* to)
    {
        auto* source = dynamic_cast<XBaseContainer*> (from);
        auto* target = dynamic_cast<XBaseContainer*> (to);
        if (source != nullptr && target != nullptr)
            source->XcontainerClone (target);
    }

    bool xhasLinks (const XIO* point)
    {
        // A point with no links and not marked connected is skipped when links are rebuilt after a
        // paste.
        return point->isConnected || point->inputLink != nullptr || ! point->outputLinks.isEmpty()
            || ! point->inOutSourceLinks.isEmpty() || ! point->inOutDestLinks.isEmpty();
    }
}

void XBaseEditor::XclearCopyBuffer()
{
    // Passing true deletes the copied objects as well as emptying the buffer.
    C_globalCopyBuffer.clear (true);
}

void XBaseEditor::XguiComponentCopyRequestHandler()
{
    XcopySelectedDataModelComponents();
}

void XBaseEditor::XguiComponentPasteRequestHandler()
{
    XpasteSelectedDataModelComponents();
}

void XBaseEditor::XcopySelectedDataModelComponents()
{
    // A new copy replaces the buffer and deletes the earlier clones.
    C_globalCopyBuffer.clear (true);
    C_nextPasteOffset = 1;

    for (auto* item : selectedComponents)
    {
        auto* model = item->XgetSizableModel();
        if (model == nullptr || ! model->XallowCopy())
            continue;
        // Copies are made without a parent and cloned deeply with their children, so later edits
        // to the originals do not reach the buffer.
        auto* copy = XBaseObject::XcreateObject (model->objectID, nullptr, nullptr);
        if (copy == nullptr)
            continue;
        // Objects whose model is missing, refuses copying or cannot be created are left out
        // without any notice.
        model->XobjectClone (copy, true);
        xcloneChildren (model, copy);
        // 3rd-party control assignments are never copied.
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (copy))
            module->XdropThirdPartyList();
        C_globalCopyBuffer.add (copy);
    }
}

void XBaseEditor::xcomputePasteOffset (juce::int64& dx, juce::int64& dy, juce::int64& right, juce::int64& bottom) const
{
    // All copied items sharing one x but not one y form a column, which is pasted to the right by
    // the widest width plus 70, times n. One shared y forms a row, pasted down by the tallest
    // height plus 10, times n. Anything else, or a single item, moves diagonally by 20n.
    juce::int64 columnX = -1, columnWidth = 0, rowY = -1, rowHeight = 0;
    bool oneColumn = true, oneRow = true;
    // The minimum values mark that no sizable object was seen, and both edges then become 0.
    right = bottom = std::numeric_limits<juce::int64>::min();
    for (auto* object : C_globalCopyBuffer)
    {
        auto* sizable = dynamic_cast<XSizableComponent*> (object);
        if (sizable == nullptr)
            continue;
        if (columnX <= 0 || columnX == sizable->x)
        {
            columnX = sizable->x;
            columnWidth = juce::jmax (columnWidth, (juce::int64) sizable->width);
        }
        else
        {
            oneColumn = false;
        }
        if (rowY <= 0 || rowY == sizable->y)
        {
            rowY = sizable->y;
            rowHeight = juce::jmax (rowHeight, (juce::int64) sizable->height);
        }
        else
        {
            oneRow = false;
        }
        right = juce::jmax (right, (juce::int64) sizable->x + sizable->width);
        bottom = juce::jmax (bottom, (juce::int64) sizable->y + sizable->height);
    }
    if (right == std::numeric_limits<juce::int64>::min())
        right = bottom = 0;

    const juce::int64 n = C_nextPasteOffset;
    if (oneColumn && ! oneRow)
    {
        // Three items at x 100 with widths 80, 120 and 100 and different y give, on the second
        // paste (n 2), a dx of (120 + 70) * 2 = 380.
        dx = (columnWidth + 70) * n;
        dy = 0;
    }
    else if (oneRow && ! oneColumn)
    {
        dx = 0;
        dy = (rowHeight + 10) * n;
    }
    else
    {
        dx = dy = 20 * n;
    }
}

void XBaseEditor::XpasteSelectedDataModelComponents()
{
    if (C_globalCopyBuffer.isEmpty())
        return;

    // Auto-select is on during the paste, so pasted components become the new selection. It is
    // turned off again at the end.
    xdeSelectAll();
    XguiAutoSelectNewlyCreatedComponentRequestHandler (true);

    // Every clone added by this paste belongs to one undo group.
    XUndoableContainer::ScopedGroup group (dynamic_cast<XUndoableContainer*> (dataContainer));

    juce::int64 dx = 0, dy = 0, right = 0, bottom = 0;
    xcomputePasteOffset (dx, dy, right, bottom);

    // The sizes are kept so that a paste which adds nothing can restore them.
    const juce::int32 widthBefore = dataContainer != nullptr ? dataContainer->containerWidth : 0;
    const juce::int32 heightBefore = dataContainer != nullptr ? dataContainer->containerHeight : 0;
    if (dataContainer != nullptr)
    {
        juce::int64 width = dataContainer->containerWidth, height = dataContainer->containerHeight;
        // The offset is cut back so the far edge fits: width 1000, right 900 and dx 200 give dx
        // 100. When the copy is already wider than the container, dx turns negative and is set to
        // 0.
        if (right + dx > width)
            dx = width - right;
        if (bottom + dy > height)
            dy = height - bottom;
        if (dx < 0)
        {
            dx = 0;
            if (right > width && dataContainer->growOnPaste)
            {
                // Width is updated as well, so that a later height growth keeps the new width.
                width = right;
                dataContainer->XsetContainerSize (xclampToInt32 (width), xclampToInt32 (height));
            }
        }
        if (dy < 0)
        {
            dy = 0;
            if (bottom > height && dataContainer->growOnPaste)
                dataContainer->XsetContainerSize (xclampToInt32 (width), xclampToInt32 (bottom));
        }
    }
    const int offsetX = xclampToInt32 (dx), offsetY = xclampToInt32 (dy);

    juce::Array<XConnectivityComponent*> copiedObjects, pastedObjects;
    juce::Array<juce::uint16> copiedIDs, pastedIDs;
    bool refused = false;
    int pastedCount = 0;

    for (auto* object : C_globalCopyBuffer)
    {
        if (object == nullptr)
            continue;
        auto* component = dynamic_cast<XComponent*> (object);
        auto* sizable = dynamic_cast<XSizableComponent*> (object);
        // Objects that are not sizable, are non-editable or are refused by the container's paste
        // mask are skipped, and the user is warned once at the end.
        if (sizable == nullptr || component->nonEditable || dataContainer == nullptr
            || ! dataContainer->XallowComponentPaste (sizable->pasteMask))
        {
            refused = true;
            continue;
        }

        // The clone gets the container's object as parent. The unique_ptr deletes it on every
        // refusal until the container accepts it.
        std::unique_ptr<XBaseObject> clone (XBaseObject::XcreateObject (object->objectID, dataContainer->XgetContainerObject(), nullptr));
        auto* cloneSizable = dynamic_cast<XSizableComponent*> (clone.get());
        if (cloneSizable == nullptr)
        {
            refused = true;
            continue;
        }
        object->XobjectClone (cloneSizable, true);
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (cloneSizable))
            connectivity->XdisconnectComponent();
        xcloneChildren (object, cloneSizable);
        // The copied ID is cleared before the clone is added, and pastedIDs reads the ID the clone
        // has after XaddChild.
        cloneSizable->componentID = 0;
        cloneSizable->x = xclampToInt32 ((juce::int64) cloneSizable->x + offsetX);
        cloneSizable->y = xclampToInt32 ((juce::int64) cloneSizable->y + offsetY);

        if (! XdropOrPasteComponentToContainer (cloneSizable))
        {
            refused = true;
            continue;   // the clone is deleted here
        }
        // Once added, the clone belongs to the container and must not be deleted here.
        clone.release();
        ++pastedCount;
        auto* copied = dynamic_cast<XConnectivityComponent*> (object);
        auto* pasted = dynamic_cast<XConnectivityComponent*> (cloneSizable);
        if (copied != nullptr && pasted != nullptr)
        {
            // The four lists stay paired by index, so copiedIDs[i] maps to pastedIDs[i] when links
            // between copied objects are moved onto the pasted ones.
            copiedObjects.add (copied);
            pastedObjects.add (pasted);
            copiedIDs.add (copied->componentID);
            pastedIDs.add (pasted->componentID);
        }
    }

    bool relinkFailed = false;
    for (int i = 0; i < copiedObjects.size(); ++i)
    {
        auto* copied = copiedObjects.getUnchecked (i);
        auto* pasted = pastedObjects.getUnchecked (i);
        // Only points present on both the copy and the paste are relinked, and the same offsets
        // move the link paths.
        const int outputs = juce::jmin (copied->outputPoints.size(), pasted->outputPoints.size());
        for (int k = 0; k < outputs; ++k)
        {
            auto* from = copied->outputPoints.getUnchecked (k);
            auto* to = pasted->outputPoints.getUnchecked (k);
            if (from == nullptr || to == nullptr || ! xhasLinks (from))
                continue;
            if (! to->XreConnectIOLinksFromPastedObjects (from, copiedIDs, pastedIDs, offsetX, offsetY))
            {
                XLogger::Xlog (XLOG_ERROR, "ConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Output Point index:"
                                               + juce::String (k));
                relinkFailed = true;
            }
        }
        const int inputs = juce::jmin (copied->inputPoints.size(), pasted->inputPoints.size());
        for (int k = 0; k < inputs; ++k)
        {
            auto* from = copied->inputPoints.getUnchecked (k);
            auto* to = pasted->inputPoints.getUnchecked (k);
            if (from == nullptr || to == nullptr || ! xhasLinks (from))
                continue;
            if (! to->XreConnectIOLinksFromPastedObjects (from, copiedIDs, pastedIDs, offsetX, offsetY))
            {
                XLogger::Xlog (XLOG_ERROR, "ConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Input Point index:"
                                               + juce::String (k));
                relinkFailed = true;
            }
        }
    }

    // The multiplier stops at the 32-bit maximum instead of wrapping.
    if (C_nextPasteOffset < std::numeric_limits<juce::int32>::max())
        ++C_nextPasteOffset;

    // Orders are renumbered so the new children get dense display orders.
    if (dataContainer != nullptr)
        dataContainer->XrenumberDisplayOrders();

    // A paste that added nothing leaves no trace: no grown area, no empty undo group.
    if (pastedCount == 0 && dataContainer != nullptr)
        dataContainer->XsetContainerSize (widthBefore, heightBefore);
    group.Xclose (true);

    // A refusal takes priority, so at most one warning is shown, even when relinking also failed.
    if (refused)
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), XLiteral::get (159),
                                                         XLabelText::get (79), XLabelText::get (80));
    else if (relinkFailed)
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), XLiteral::get (160),
                                                         XLabelText::get (79), XLabelText::get (80));

    XguiAutoSelectNewlyCreatedComponentRequestHandler (false);
    // The sheet follows the new selection once auto-select is off.
    xupdatePropertyEditor (editingState);
}

// ---- side panels ----

void XBaseEditor::xupdatePropertyEditor (bool editing)
{
    // The side panels update themselves from this editor and the editing state passed in.
    XEditorSidePanels::XupdateForEditor (*this, editing);
}
