#pragma once
#include "gui/XGUISizableComponent.h"

// What a select thumb stands for: 0 an off-line object, 1 a selected object, 2 an object
// being edited.
using VelmarControlThumbType = juce::int32;
constexpr VelmarControlThumbType VELMAR_THUMB_OFFLINE = 0;
constexpr VelmarControlThumbType VELMAR_THUMB_SELECTED = 1;
constexpr VelmarControlThumbType VELMAR_THUMB_EDITING = 2;

// A rectangle laid over a widget or drawing object: it takes every point inside it, shows the
// move cursor and, for the selected and editing kinds, hands its mouse events to the owner's
// XperformControlThumbAction (1 down, 0 up, 2 double click, 3 drag) in the owner's coordinates.
class XControlSelectThumb : public juce::DrawableRectangle
{
public:
    XControlSelectThumb (VelmarControlThumbType type, XGUISizableComponent* owner);

    // Places the thumb on (x, y, width, height) of its parent; the outline is rebuilt only
    // when the rectangle changed.
    void XsetThumbRectangle (const juce::Rectangle<int>& area);
    juce::Rectangle<int> XgetThumbRectangle() const { return placed; }

    bool hitTest (int, int) override { return true; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    const VelmarControlThumbType thumbType;
    XGUISizableComponent* const owner;

private:
    void xforward (juce::int32 action, const juce::MouseEvent& e);

    juce::Rectangle<int> placed;

    JUCE_DECLARE_NON_COPYABLE (XControlSelectThumb)
};
