#pragma once
#include "gui/surface/XGUISizableComponent.h"

class XDragAndDropData;

// What a select thumb stands for: 0 an off-line object, 1 a selected object, 2 an object
// being edited.
using VelmarControlThumbType = juce::int32;
constexpr VelmarControlThumbType VELMAR_THUMB_OFFLINE = 0;
constexpr VelmarControlThumbType VELMAR_THUMB_SELECTED = 1;
constexpr VelmarControlThumbType VELMAR_THUMB_EDITING = 2;

// A rectangle laid over a widget or drawing object: it takes every point inside it, shows the
// move cursor and, for the selected and editing kinds, hands its mouse events to the owner's
// XperformControlThumbAction (1 down, 0 up, 2 double click, 3 drag) in the owner's coordinates;
// the offline kind swallows them. The editing thumb of a panel widget is also the drop target
// for other widgets dragged onto it (the widget decides what fits).
class XControlSelectThumb : public juce::DrawableRectangle,
                            public juce::DragAndDropTarget
{
public:
    XControlSelectThumb (VelmarControlThumbType type, XGUISizableComponent* owner);

    // Places the thumb on (x, y, width, height) of its parent; the outline is rebuilt only
    // when the rectangle changed.
    void XsetThumbRectangle (const juce::Rectangle<int>& area);
    juce::Rectangle<int> XgetThumbRectangle() const { return placed; }

    bool hitTest (int, int) override { return true; }
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    // The colour the thumb fills itself with now.
    juce::Colour XgetFillColour() const;

    const VelmarControlThumbType thumbType;
    XGUISizableComponent* const owner;
    juce::int32 width = 0;
    juce::int32 height = 0;
    // A drag that fits hovers over the thumb.
    bool dragOver = false;

private:
    void xforward (juce::int32 action, const juce::MouseEvent& e);
    void xsetDragOver (bool over);

    juce::Rectangle<int> placed;

    JUCE_DECLARE_NON_COPYABLE (XControlSelectThumb)
};
