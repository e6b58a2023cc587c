/*
 * Builds a borderless filled rectangle in the colour of its kind, places it on its parent and
 * hands its mouse actions to its owner.
 */
#include "gui/XControlSelectThumb.h"
#include "gui/XGUIConstant.h"

XControlSelectThumb::XControlSelectThumb (VelmarControlThumbType type, XGUISizableComponent* ownerObject)
    : thumbType (type), owner (ownerObject)
{
    // Any type other than editing or selected gets the off-line colour.
    const juce::Colour fill = type == VELMAR_THUMB_EDITING    ? juce::Colour (XGUIConstant::C_controlEditingColour)
                            : type == VELMAR_THUMB_SELECTED ? juce::Colour (XGUIConstant::C_controlSelectedColour)
                                                            : juce::Colour (XGUIConstant::C_controlOffLineColour);
    setFill (juce::FillType (fill));
    setStrokeThickness (0.0f);
    // Drawables ignore the mouse by default; a thumb takes it.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

void XControlSelectThumb::XsetThumbRectangle (const juce::Rectangle<int>& area)
{
    if (area == placed)
        return;
    placed = area;
    // The outline sits at the component's own origin because setBounds places the component; area
    // (10, 20, 30, 40) gives outline (0, 0, 30, 40).
    setRectangle (juce::Parallelogram<float> (area.withZeroOrigin().toFloat()));
    setBounds (area);
}

void XControlSelectThumb::xforward (juce::int32 action, const juce::MouseEvent& e)
{
    // Off-line thumbs still take every click through hitTest but forward nothing. Forwarded events
    // are converted to the owner's coordinates.
    if (owner != nullptr && (thumbType == VELMAR_THUMB_SELECTED || thumbType == VELMAR_THUMB_EDITING))
        owner->XperformControlThumbAction (action, e.getEventRelativeTo (owner));
}

void XControlSelectThumb::mouseDown (const juce::MouseEvent& e) { xforward (1, e); }
void XControlSelectThumb::mouseUp (const juce::MouseEvent& e) { xforward (0, e); }
void XControlSelectThumb::mouseDoubleClick (const juce::MouseEvent& e) { xforward (2, e); }
void XControlSelectThumb::mouseDrag (const juce::MouseEvent& e) { xforward (3, e); }
