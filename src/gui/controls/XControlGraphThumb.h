#pragma once
#include "gui/surface/XMouseMoveEventFilter.h"

class XGUIControlGraphComponent;
class XControlGraphComponent;

// The draggable handle of one band of a response graph. Dragging its centre changes the band's
// gain, its frequency or both; a selected equaliser or all-pass handle also shows two side
// handles whose distance from the centre sets the band's bandwidth or phase angle. Drags after
// the first are throttled by the mouse-move filter. Owned by its graph widget; message thread.
class XControlGraphThumb : public XMouseFilterEventListener,
                           public juce::DrawableRectangle
{
public:
    XControlGraphThumb (juce::int32 kind, juce::int32 graphType, juce::uint8 band, const juce::String& label,
                        XGUIControlGraphComponent* owner, bool nonControllable);
    ~XControlGraphThumb() override;

    void XmouseFilterEventHandler (VelmarMouseEventType type, int dx, int dy, int, int) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;

    // Places the handle's rectangle of its width and height centred on its centre point; the
    // outline is rebuilt only when a corner moved.
    void XplaceOnCentre();
    // The side offset for a fraction (side-handle position, normally 0 to 1).
    static juce::int32 XsideOffsetFor (double fraction) { return (juce::int32) (fraction * 55.0 + 30.0); }

    juce::int32 kind;
    juce::int32 graphType;
    juce::uint8 band;
    juce::String label;
    XGUIControlGraphComponent* owner;
    juce::int32 centreX = 0, centreY = 0;
    juce::int32 width = 40, height = 40;
    bool pressed = false;
    bool firstDragPending = false;
    bool selected = false;
    bool needsRebuild = true;
    double fraction = 0.0;
    juce::int32 sideOffset = 50;
    bool sideDrag = false;
    juce::int32 sideStart = 0;
    bool rightSide = false;
    juce::int32 dragScale = 1;
    bool nonControllable;

    static constexpr juce::int32 C_handleRadius = 20;

private:
    // The owner's graph model when the owner is a graph widget, or null.
    XControlGraphComponent* xgraphModel() const;
    // Converts a display value of a kind to its raw value and writes it for this band.
    void xwriteValue (XControlGraphComponent& graph, int kind, double value) const;
    bool xhasSideHandles() const { return kind >= 3 && kind <= 5; }

    juce::Rectangle<int> placed;

    JUCE_DECLARE_NON_COPYABLE (XControlGraphThumb)
};
