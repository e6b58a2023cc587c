/*
 * Routes each mouse event, by operating mode and Ctrl/Cmd state, to the edit defaults, the kind's
 * control hooks or a drag of components. The static C_draggingComponent is shared by every
 * dragable object: xstartDraggingComponent sets it and refuses to start while it is set, and a
 * mouse up or thumb mouse up clears it.
 */
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/surface/XDragAndDropData.h"

bool XGUIDragableComponent::C_draggingComponent = false;

void XGUIDragableComponent::xcontrolMouseDownAndFocus (const juce::MouseEvent& e)
{
    xcontrolMouseDown (e);
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentGainFocusRequestHandler(); });
}

void XGUIDragableComponent::mouseDown (const juce::MouseEvent& e)
{
    // In control mode a selected object gets edit handling on a right press or Ctrl/Cmd, an
    // unselected one only on Ctrl/Cmd; any other press is a control press that also asks the
    // listeners for focus.
    if (operatingMode != VELMAR_GUI_CONTROL_MODE)
        xeditDefaultMouseDown (e);
    else if (selected ? (e.mods.isRightButtonDown() || xisCtrlOrCmd (e)) : xisCtrlOrCmd (e))
        xeditDefaultMouseDown (e);
    else
        xcontrolMouseDownAndFocus (e);
}

void XGUIDragableComponent::mouseUp (const juce::MouseEvent& e)
{
    if (C_draggingComponent)
        C_draggingComponent = false;
    if (operatingMode != VELMAR_GUI_CONTROL_MODE)
        xeditDefaultMouseUp (e);
    else if (selected && e.mods.isRightButtonDown())
        xeditDefaultMouseDown (e);
    else if (xisCtrlOrCmd (e))
        xeditDefaultMouseUp (e);
    else
        xcontrolMouseUp (e);
}

void XGUIDragableComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (operatingMode == VELMAR_GUI_CONTROL_MODE && ! xisCtrlOrCmd (e))
        xcontrolMouseDoubleClick (e);
    else
        xeditDefaultMouseDoubleClick (e);
}

void XGUIDragableComponent::mouseDrag (const juce::MouseEvent& e)
{
    // A drag in control mode with Ctrl/Cmd, or in a mode that is neither edit nor control, starts
    // the drag of components.
    if (operatingMode == VELMAR_GUI_EDIT_MODE)
        xeditDefaultMouseDrag (e);
    else if (operatingMode == VELMAR_GUI_CONTROL_MODE && ! xisCtrlOrCmd (e))
        xcontrolMosueDrag (e);
    else
        xstartDraggingComponent();
}

void XGUIDragableComponent::XperformControlThumbAction (VelmarControlSelectThumbAction action, const juce::MouseEvent& e)
{
    switch (action)
    {
        case 0:
            if (C_draggingComponent)
                C_draggingComponent = false;
            // The end of a move or resize is reported only when the left button is in the event's
            // modifiers.
            if (e.mods.isLeftButtonDown())
                xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
            break;
        case 1:
            xeditDefaultMouseDown (e);
            break;
        case 2:
            if (operatingMode == VELMAR_GUI_EDIT_MODE)
                xeditMouseDoubleClick (e);
            else
                xeditDefaultMouseDoubleClick (e);
            break;
        case 3:
            if (operatingMode != VELMAR_GUI_EDIT_MODE)
                xstartDraggingComponent();
            else
                xeditDefaultMouseDrag (e);
            break;
        default:
            break;
    }
}

void XGUIDragableComponent::xstartDraggingComponent()
{
    if (C_draggingComponent)
        return;
    C_draggingComponent = true;
    // The list starts with this object alone and is handed to the listeners before the drag; the
    // drag data holds a pointer to this static list, not a copy.
    C_draggingComponents.clear();
    C_draggingComponents.add (this);
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentParentSelectedComponentRequestHandler (C_draggingComponents); });
    // Keeps drag events coming every 50 ms while the mouse rests; the empty image makes JUCE use a
    // snapshot of this object, and false keeps the drag out of other JUCE windows.
    beginDragAutoRepeat (50);
    startDragging (juce::var (new XDragAndDropData (C_dragType, &C_draggingComponents)), this, juce::ScaledImage(), false);
}
