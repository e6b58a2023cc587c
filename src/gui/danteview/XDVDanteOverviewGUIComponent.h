#pragma once
#include "gui/danteview/XDanteDeviceGUIComponent.h"
#include "devices/XDanteListeners.h"

class XDanteConnectionDetailDevice;
class XSelectableDisplay;

// The Dante view's row of one device: a rounded tile with the device's view name, its Dante
// interfaces (link state and speed, address, clock state) and its clock status, all read from
// the physical device at paint time and repainted when the device reports new details. Rows
// are re-ordered by dragging one onto another (before the target from its upper half, after
// it from its lower half); the popup opens the Dante device setup dialog.
// Message thread only.
class XDVDanteOverviewGUIComponent : public XDanteConnectionDetailDeviceGUIComponent,
                                     public XDanteDetailListener,
                                     public juce::DragAndDropTarget,
                                     public juce::DragAndDropContainer
{
public:
    explicit XDVDanteOverviewGUIComponent (XComponent* modelObject);
    ~XDVDanteOverviewGUIComponent() override;

    // The device block's initialisation; then the row keeps its own geometry and takes the
    // overview colour.
    void XobjectInitialize() override;
    // Only the setup item; true.
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;
    // A left-button drag starts dragging the row.
    void mouseDrag (const juce::MouseEvent& e) override;
    void XdanteDeviceDetailUpdatedHandler() override;

    // Another row: marks the half under the pointer.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    // Moves the dragged row before or after this one and renumbers the display's objects.
    void itemDropped (const SourceDetails& details) override;

    // What one interface column shows; interfaces above 1 are offline, without speed and
    // address (each read logged).
    struct XInterfaceColumn
    {
        int x, width;
        juce::String caption;
        bool online;
        juce::String speed, address, clockState;
    };
    juce::Array<XInterfaceColumn> XgetInterfaceColumns() const;

    // The status line: "SYNC" when an interface's clock is synchronised, else the servo state's
    // name; the dot lime when synchronised or the servo is good, else yellow.
    struct XClockStatus
    {
        juce::String text;
        bool preferredMaster;
        juce::Colour dot;
    };
    XClockStatus XgetClockStatus() const;

    // Gives the dragged object the display order target, shifts the objects at or above it up
    // by one and renumbers every display object with a model to 0 ... n-1 in that order
    // (models and GUI objects alike); the display's highest order becomes n-1. False, with
    // nothing changed, when the dragged object is not on the display or has no model.
    static bool XmoveToDisplayOrder (XSelectableDisplay& display, XGUIComponent& dragged, int target);

    bool insertAbove = false;
    bool insertBelow = false;

    static constexpr int C_dragType = 9;
    static constexpr int C_setupItem = 30;

private:
    XDanteConnectionDetailDevice* xdetailDevice() const;
    static XDVDanteOverviewGUIComponent* xrowOf (const SourceDetails& details);
    void xclearMarks();

    JUCE_DECLARE_NON_COPYABLE (XDVDanteOverviewGUIComponent)
};
