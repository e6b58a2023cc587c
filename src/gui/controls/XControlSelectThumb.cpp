/*
 * Builds the rectangle laid over a widget. Its fill colour is derived from its kind and from
 * whether a fitting drag hovers over it, and its mouse events are handed to the owner as action
 * codes. XsetThumbRectangle sets both the outline, at zero origin, and the component bounds, so
 * the painted area and the hit area share one size. While a drag passes over,
 * isInterestedInDragSource asks the owning control widget whether the data fits and turns on the
 * hover colour. itemDropped or itemDragExit turns it off again.
 */
#include "gui/controls/XControlSelectThumb.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/look/XGUIConstant.h"
#include "gui/controls/XGUIControlComponent.h"

XControlSelectThumb::XControlSelectThumb (VelmarControlThumbType type, XGUISizableComponent* ownerObject)
    : thumbType (type), owner (ownerObject)
{
    // For the editing kind the colour depends on dragOver, so xsetDragOver refreshes the fill
    // whenever the hover state changes.
    setFill (juce::FillType (XgetFillColour()));
    setStrokeThickness (0.0f);
    // Drawables ignore the mouse by default; a thumb takes it.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

juce::Colour XControlSelectThumb::XgetFillColour() const
{
    switch (thumbType)
    {
        case VELMAR_THUMB_OFFLINE:  return XGUIConstant::C_controlOffLineColour;
        case VELMAR_THUMB_SELECTED: return XGUIConstant::C_controlSelectedColour;
        case VELMAR_THUMB_EDITING:  return dragOver ? XGUIConstant::C_controlAllowDropColour : XGUIConstant::C_controlEditingColour;
        // Unknown kinds are filled with fully transparent colour 0.
        default:                    return juce::Colour (0u);
    }
}

void XControlSelectThumb::XsetThumbRectangle (const juce::Rectangle<int>& area)
{
    // The size is stored even when the rectangle is unchanged, because paint reads it.
    width = area.getWidth();
    height = area.getHeight();
    if (area == placed)
        return;
    placed = area;
    // The drawable draws in its own coordinates, so the outline starts at (0, 0), while setBounds
    // positions the component in its parent.
    setRectangle (juce::Parallelogram<float> (area.withZeroOrigin().toFloat()));
    setBounds (area);
}

void XControlSelectThumb::paint (juce::Graphics& g)
{
    g.setColour (XgetFillColour());
    g.fillRect (0, 0, width, height);
}

void XControlSelectThumb::xforward (juce::int32 action, const juce::MouseEvent& e)
{
    // Offline thumbs and a missing owner swallow the event. Otherwise it is converted to the
    // owner's coordinates.
    if (owner != nullptr && (thumbType == VELMAR_THUMB_SELECTED || thumbType == VELMAR_THUMB_EDITING))
        owner->XperformControlThumbAction (action, e.getEventRelativeTo (owner));
}

void XControlSelectThumb::mouseDown (const juce::MouseEvent& e) { xforward (1, e); }
void XControlSelectThumb::mouseUp (const juce::MouseEvent& e) { xforward (0, e); }
void XControlSelectThumb::mouseDoubleClick (const juce::MouseEvent& e) { xforward (2, e); }
void XControlSelectThumb::mouseDrag (const juce::MouseEvent& e) { xforward (3, e); }

// ---- drop target ----

void XControlSelectThumb::xsetDragOver (bool over)
{
    // Repeated calls with the same state cause no repaint.
    if (dragOver == over)
        return;
    dragOver = over;
    setFill (juce::FillType (XgetFillColour()));
    repaint();
}

bool XControlSelectThumb::isInterestedInDragSource (const SourceDetails& details)
{
    // Only owners that are control widgets take drops, and only on the editing thumb.
    auto* widget = dynamic_cast<XGUIControlComponent*> (owner);
    if (thumbType != VELMAR_THUMB_EDITING || widget == nullptr)
        return false;
    if (! widget->xcheckDropOkay (XDragAndDropData::XfromDescription (details.description)))
        return false;
    xsetDragOver (true);
    return true;
}

void XControlSelectThumb::itemDropped (const SourceDetails& details)
{
    auto* widget = dynamic_cast<XGUIControlComponent*> (owner);
    auto* data = XDragAndDropData::XfromDescription (details.description);
    // The fit is checked again at drop time. The dragged widgets are deselected only when the
    // owner performed the drop and the data is a widget drag.
    if (thumbType == VELMAR_THUMB_EDITING && widget != nullptr && widget->xcheckDropOkay (data)
        && widget->xperformDrop (data) && data != nullptr && data->type == XGUIDragableComponent::C_dragType)
    {
        // The loop runs over a copy of the dragged array, so changes to that array during
        // deselection cannot disturb it.
        if (auto* dragged = static_cast<juce::Array<XBaseObject*>*> (data->data))
            for (auto* object : juce::Array<XBaseObject*> (*dragged))
                if (auto* other = dynamic_cast<XGUIControlComponent*> (object))
                    other->XtriggerContainerDeSelect();
    }
    // Hover ends whether or not the drop was taken.
    xsetDragOver (false);
}

void XControlSelectThumb::itemDragExit (const SourceDetails&)
{
    xsetDragOver (false);
}
