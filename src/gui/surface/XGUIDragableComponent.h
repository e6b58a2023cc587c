#pragma once
#include "gui/surface/XGUINamedComponent.h"

// What the select thumb over a widget forwards: 0 mouse up, 1 mouse down, 2 double click,
// 3 drag.
using VelmarControlSelectThumbAction = juce::int32;

// The GUI object that works in both modes: in edit mode a sizable object, in control mode its
// kind's own control handling; with Ctrl or Cmd in control mode (or in another mode) a drag
// starts a drag and drop of it and the other objects selected on its display (type 7).
// Base of the panel widgets and the drawing objects' GUI kinds.
class XGUIDragableComponent : public XGUIExpandableComponent,
                              public juce::DragAndDropContainer
{
public:
    explicit XGUIDragableComponent (XComponent* modelObject) : XGUIExpandableComponent (modelObject) {}
    ~XGUIDragableComponent() override = default;

    void XperformControlThumbAction (VelmarControlSelectThumbAction action, const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    virtual void xcontrolMouseDown (const juce::MouseEvent&) {}
    virtual void xcontrolMouseUp (const juce::MouseEvent&) {}
    virtual void xcontrolMouseDoubleClick (const juce::MouseEvent&) {}
    virtual void xcontrolMosueDrag (const juce::MouseEvent&) {}
    virtual void xeditMouseDown (const juce::MouseEvent&) {}
    virtual void xeditMouseUp (const juce::MouseEvent&) {}
    virtual void xeditMouseDoubleClick (const juce::MouseEvent&) {}
    virtual void xeditMosueDrag (const juce::MouseEvent&) {}

    // Starts a drag of this object and the display's other selected objects (one at a time).
    void xstartDraggingComponent();

    // The drag type of a drag of components.
    static constexpr juce::int32 C_dragType = 7;
    // A drag of components runs until the next mouse up on a dragable object.
    static bool C_draggingComponent;

private:
    bool xisCtrlOrCmd (const juce::MouseEvent& e) const { return e.mods.isCtrlDown() || e.mods.isCommandDown(); }
    void xcontrolMouseDownAndFocus (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE (XGUIDragableComponent)
};
