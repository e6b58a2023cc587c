#pragma once
#include "editors/XBaseEditor.h"

class XControlBaseComponent;
class XControlPanelContainer;
class XGUIControlComponent;
class XObjectDefinition;

// The editing surface of one control-panel page: the page's background image or colour, a
// hint on an empty page, edit mode while editing and control mode (controls bound to their
// devices again, tooltips from their parameters) otherwise. Every object dropped or pasted
// enters through XdropOrPasteComponentToContainer, which keeps it inside the page and refuses
// what the page's device does not support. Drops come from the object library (panel
// controls, drawing elements, 3rd-party and generic controls, project presets) and from
// other displays (dragged controls, copied). Message thread only.
class XControlPanelEditor : public XBaseEditor
{
public:
    explicit XControlPanelEditor (XBaseContainer* container);
    ~XControlPanelEditor() override;

    // ---- display ----
    bool XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseEditor::XremoveChild;
    void XsetGUIContainerMode (VelmarGUIOperatingMode mode) override;
    // Only the colour name is read; the image name and bytes come from the page itself.
    void XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String& imageName) override;
    void paint (juce::Graphics& g) override;

    // ---- editor ----
    // Editing: edit mode and the editor tile (with drag-and-drop support); else control mode.
    void XsetEditingState (bool editing) override;
    // Keeps the object inside the page and adds it; false when the page's device does not
    // take it or the page refuses it (nothing kept: the caller deletes the object).
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Drag kinds 6, 7, 11, 12 and 13 while editing with drag-and-drop support.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}

    // The page, when the edited container is one.
    XControlPanelContainer* XgetPage() const;
    // Whether the page's device takes newer-family control objects (its definition's
    // ORVANE_CTL); false off a page or without such a device.
    bool XdeviceSupportsOrvaneControls() const;
    // The hover text of a control in control mode: channel, aux or band and the parameter's
    // name; empty unless bound to exactly one own-module parameter inside a project.
    static juce::String XmakeTooltipLabel (XControlBaseComponent& control);

    // Null when the page shows no image.
    juce::Image backgroundImage;
    juce::int32 backgroundImageWidth = 0;
    juce::int32 backgroundImageHeight = 0;

    // Message table rows of the hint and the warnings.
    static constexpr int C_emptyPageHintText = 349;
    static constexpr int C_unsupportedTypeText = 226;
    static constexpr int C_notAddedText = 227;
    static constexpr int C_orvaneBoundText = 340;
    // Drag kinds taken.
    enum : juce::int32
    {
        C_controlDefinitionDrag = 6,
        C_draggedComponentsDrag = 7,
        C_thirdPartyDefinitionDrag = 11,
        C_genericDefinitionDrag = 12,
        C_projectPresetDrag = 13
    };
    // The preset button made for a dropped project preset.
    static constexpr VelmarObjectID C_presetButtonID = 112012;

private:
    // Mode switch of one control widget (edit: detached, value 0; control: re-bound, tooltip).
    void xswitchControl (XGUIControlComponent& widget, XControlBaseComponent& control, VelmarGUIOperatingMode mode);
    // The drops of each kind (the start and end of a drop are itemDropped's).
    void xdropDefinition (const XObjectDefinition& definition, juce::int32 kind, int x, int y);
    void xdropPreset (const void* preset, int x, int y);
    void xdropDraggedComponents (const juce::Array<XBaseObject*>& dragged, int x, int y);
    // Places a new object at the snapped drop point and lets it through the gate; an object
    // that is not sizable or is refused is deleted.
    void xplaceAndEnter (XBaseObject* object, int x, int y);

    JUCE_DECLARE_NON_COPYABLE (XControlPanelEditor)
};
