#pragma once
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/controls/XControlSelectThumb.h"

class XDrawingComponent;
class XDrawingPicture;

// Base of the GUI objects of the drawing models. On top of the dragable object: an editing
// thumb over the whole object in edit mode (it takes the mouse for selecting, moving,
// resizing and the popup), a selection thumb while selected, a popup with copy, delete and
// stacking commands for editable models, and an orange cover while selected in control mode.
// Both thumbs are made on first need and kept; when not needed they only leave the children.
class XGUIDrawingComponent : public XGUIDragableComponent
{
public:
    explicit XGUIDrawingComponent (XComponent* modelObject);
    ~XGUIDrawingComponent() override;

    void XinstantiateGUIChildObject() override;
    void XrefreshGUIObject() override;
    void XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop) override;
    void XsetSelectState (bool isSelected) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Popup item IDs.
    enum
    {
        C_popupDelete = 40,
        C_popupCopy = 41,
        C_popupMoveToTop = 42,
        C_popupMoveToBack = 43
    };
    static constexpr juce::int32 C_drawingMinimumSize = 10;
    static constexpr juce::int32 C_drawingMaximumSize = 2000;

    std::unique_ptr<XControlSelectThumb> editingThumb;
    std::unique_ptr<XControlSelectThumb> selectionThumb;

protected:
    // Replaces the current picture by the decoded bytes (bytes declaring a picture beyond the
    // size limits give none).
    void xdecodePicture (const void* bytes, size_t size);
    // The image-data resolution: the picture's bytes, filled in when needed, or else the
    // blank picture (the current one stays when that is missing too).
    void xresolvePicture (XDrawingPicture& picture);
    // The cover of a drawing selected in control mode (not drawn by the shapes).
    void xpaintControlSelection (juce::Graphics& g);
    // The model as drawing, or null.
    XDrawingComponent* xgetDrawingModel() const;

private:
    // The stored geometry held within the drawing limits (and a sane place) before it becomes
    // the component's bounds: a loaded file may say anything.
    void xlimitGeometry();
    void xshowThumb (std::unique_ptr<XControlSelectThumb>& thumb, VelmarControlThumbType type);
    void xhideThumb (XControlSelectThumb* thumb);

    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingComponent)
};

// The kinds that do nothing when clicked in control mode: ellipse, image, label, line and
// rectangle.
class XGUIDrawingInactiveComponent : public XGUIDrawingComponent
{
public:
    explicit XGUIDrawingInactiveComponent (XComponent* modelObject) : XGUIDrawingComponent (modelObject) {}
};
