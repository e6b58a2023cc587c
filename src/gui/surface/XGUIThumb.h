#pragma once
#include "gui/surface/XGUIComponent.h"

// A small square handle that turns mouse presses and drags into thumb actions of its owner:
// the resize corners of sizable objects and the corners of links. Placed in display
// coordinates on the display's component.
class XGUIThumb : public juce::DrawableRectangle
{
public:
    XGUIThumb (VelmarThumbType type, juce::Colour fill, int width, int height, XGUIComponent* owner);

    // Places the handle with its top left at (x, y); the shape is rebuilt only when it moved.
    void XsetThumbPosition (int x, int y);
    juce::Rectangle<int> XgetThumbRectangle() const { return placed; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    VelmarThumbType thumbType;
    XGUIComponent* owner;
    juce::Colour fillColour;
    juce::int32 width, height;
    // Passed back with every action.
    juce::int32 index = -1;

private:
    juce::Rectangle<int> placed;

    JUCE_DECLARE_NON_COPYABLE (XGUIThumb)
};

// The outline rectangle a display uses as rubber band and move outline.
class XGUIRectangle : public juce::DrawableRectangle
{
public:
    XGUIRectangle();

    // The shape is rebuilt only when the rectangle changed.
    void XsetRectangleSizePosition (int x, int y, int width, int height);

    juce::int32 x = 0, y = 0, width = 0, height = 0;

private:
    bool placed = false;

    JUCE_DECLARE_NON_COPYABLE (XGUIRectangle)
};
