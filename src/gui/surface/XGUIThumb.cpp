/*
 * Builds the small shapes a display draws over its objects. An XGUIThumb is a filled, unstroked
 * square that stays on top, takes clicks and passes left-button press, drag and release to its
 * owner's XperformThumbAction with its type and index; drags carry the rounded distance from the
 * press. An XGUIRectangle is an outline that lets clicks through. Both remember where they were
 * last placed and rebuild their drawable shape only when that changes.
 */
#include "gui/surface/XGUIThumb.h"

namespace
{
    // Drawable rectangles are set from a parallelogram; an axis-aligned rectangle converts with no
    // skew.
    juce::Parallelogram<float> xparallelogram (int x, int y, int width, int height)
    {
        return juce::Parallelogram<float> (juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height));
    }

    // Any type not listed maps to ParentCursor, which the constructor takes as "set no cursor of
    // its own", so the handle inherits its parent's.
    juce::MouseCursor::StandardCursorType xcursorForThumb (VelmarThumbType type)
    {
        switch (type)
        {
            case 0:  return juce::MouseCursor::TopLeftCornerResizeCursor;
            case 1:  return juce::MouseCursor::TopRightCornerResizeCursor;
            case 2:  return juce::MouseCursor::BottomLeftCornerResizeCursor;
            case 3:  return juce::MouseCursor::BottomRightCornerResizeCursor;
            case 4:  return juce::MouseCursor::LeftRightResizeCursor;
            case 5:  return juce::MouseCursor::UpDownResizeCursor;
            case 6:  return juce::MouseCursor::UpDownLeftRightResizeCursor;
            case 17: return juce::MouseCursor::PointingHandCursor;
            default: return juce::MouseCursor::ParentCursor;
        }
    }
}

XGUIThumb::XGUIThumb (VelmarThumbType type, juce::Colour fill, int thumbWidth, int thumbHeight, XGUIComponent* thumbOwner)
    : thumbType (type), owner (thumbOwner), fillColour (fill), width (thumbWidth), height (thumbHeight),
      placed (0, 0, thumbWidth, thumbHeight)
{
    // The shape starts at the origin, matching the initial placed rectangle, so a first
    // XsetThumbPosition (0, 0) has nothing to rebuild.
    setRectangle (xparallelogram (0, 0, width, height));
    setFill (juce::FillType (fill));
    setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeThickness (0.0f);
    setAlwaysOnTop (true);
    // The handle takes its own clicks, so a press on it never starts a rubber band on the display
    // below.
    setInterceptsMouseClicks (true, true);
    if (xcursorForThumb (type) != juce::MouseCursor::ParentCursor)
        setMouseCursor (xcursorForThumb (type));
}

void XGUIThumb::XsetThumbPosition (int x, int y)
{
    // Example: a 6 by 6 handle asked twice for (20, 30) rebuilds its shape once; only the top left
    // can change, since the size is fixed at construction.
    const juce::Rectangle<int> wanted (x, y, width, height);
    if (wanted == placed)
        return;
    placed = wanted;
    setRectangle (xparallelogram (x, y, width, height));
}

void XGUIThumb::mouseDown (const juce::MouseEvent& e)
{
    // The index is -1 unless the owner set it.
    if (e.mods.isLeftButtonDown() && owner != nullptr)
        owner->XperformThumbAction (thumbType, VELMAR_THUMB_START, 0.0, 0.0, index);
}

void XGUIThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && owner != nullptr)
        owner->XperformThumbAction (thumbType, VELMAR_THUMB_DRAG, (double) juce::roundToInt (e.getDistanceFromDragStartX()),
                                    (double) juce::roundToInt (e.getDistanceFromDragStartY()), index);
}

void XGUIThumb::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && owner != nullptr)
        owner->XperformThumbAction (thumbType, VELMAR_THUMB_END, 0.0, 0.0, index);
}

XGUIRectangle::XGUIRectangle()
{
    setFill (juce::FillType (juce::Colours::transparentBlack));
    // Red, 2 px, no fill: only the outline shows.
    setStrokeFill (juce::FillType (juce::Colours::red));
    setStrokeThickness (2.0f);
    // The outline never takes clicks, so presses inside it still reach the display.
    setInterceptsMouseClicks (false, false);
}

void XGUIRectangle::XsetRectangleSizePosition (int newX, int newY, int newWidth, int newHeight)
{
    // The placed flag forces the first call through even when the values equal the zero defaults.
    if (placed && newX == x && newY == y && newWidth == width && newHeight == height)
        return;
    placed = true;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    setRectangle (xparallelogram (x, y, width, height));
}
