#pragma once
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XMouseMoveEventFilter.h"

// The kinds of slider handle (values of VelmarThumbType; 17 is none of them).
enum class XSliderThumbKind : VelmarThumbType
{
    verticalCap = 7,            // vertical fader cap, grey
    horizontalCap = 8,          // horizontal fader cap, grey
    knob = 9,                   // rotary knob, grey
    levelLine = 10,             // level line of a text dial
    bar = 11,                   // bar over the whole widget
    upButton = 12,              // triangle pointing up
    downButton = 13,            // triangle pointing down
    scaleOnce = 14,             // step-scale button "1x"
    scaleFive = 15,             // step-scale button "5x"
    scaleTen = 16,              // step-scale button "10x"
    colouredVerticalCap = 18,   // vertical fader cap in the knob and rail colours
    colouredHorizontalCap = 19, // horizontal fader cap in the knob and rail colours
    colouredKnob = 20           // rotary knob in the knob and rail colours
};

// The handle an operator drags or clicks on a dial or slider widget: fader caps (7, 8, 18,
// 19), rotary knobs (9, 20), a level line (10), a bar (11), up and down buttons (12, 13) and
// step-scale buttons (14-16). It draws itself by kind and turns a left-button gesture into
// thumb actions of its owner (0 start, 2 drag, 1 end); drags after the first go through the
// 40 ms mouse-move filter. A double or triple click (and kind 10 always) divides the reported
// distances, so the value moves more finely. With Ctrl or Cmd the gesture works the whole
// widget instead. The owner makes, places, sizes and deletes it.
class XControlSliderThumb : public XMouseFilterEventListener,
                            public juce::DrawableRectangle
{
public:
    XControlSliderThumb (VelmarThumbType type, XGUIComponent* owner, bool nonControllable);
    ~XControlSliderThumb() override;

    // Stores the size; the up and down kinds rebuild their triangles.
    void XsetSize (int newWidth, int newHeight);
    // A non-controllable handle ignores gestures (Ctrl or Cmd clicks still reach the owner)
    // and shows the stop cursor.
    void XsetNonControllable (bool state);

    void XmouseFilterEventHandler (VelmarMouseEventType type, int a, int b, int c, int d) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int px, int py) override;
    // The owner places the handle: the drawable's fitting of its bounds to its outline is not
    // wanted when the widget moves between parents.
    void parentHierarchyChanged() override {}

    // Whether a kind is one of the handle kinds.
    static bool XisValidKind (VelmarThumbType type);
    // The kind as a handle kind (meaningful when valid).
    XSliderThumbKind XgetKind() const { return (XSliderThumbKind) kind; }

    const VelmarThumbType kind;
    XGUIComponent* const owner;
    bool nonControllable = false;
    juce::int32 width = 0;
    juce::int32 height = 0;
    // A fraction of the range (0 to 1) that kinds 9, 10, 11 and 20 draw.
    float position = 0.0f;
    bool pressed = false;
    bool firstDragPending = false;
    // A scale button showing the current scale.
    bool chosen = false;
    std::unique_ptr<juce::Path> upPath;
    std::unique_ptr<juce::Path> downPath;
    // Distances are divided by it: 1 at rest.
    juce::int32 dragScale = 1;
    juce::Colour knobColour { juce::Colours::darkgrey };
    juce::Colour railColour { juce::Colours::white };

private:
    // The kind's cursor; false for an invalid kind.
    bool xapplyKindCursor();
    bool xisCtrlOrCmd (const juce::MouseEvent& e) const { return e.mods.isCtrlDown() || e.mods.isCommandDown(); }
    bool xforwardToSizable (const juce::MouseEvent& e, int action);
    void xpaintKnob (juce::Graphics& g, bool ownColours);
    void xpaintPressedCover (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE (XControlSliderThumb)
};
