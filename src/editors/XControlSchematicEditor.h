#pragma once
#include "editors/XDocumentEditor.h"
#include "gui/surface/XDragAndDropData.h"

class XControlBaseComponent;

// The editing surface of a project's control-logic schematic. Logic modules and drawing
// elements dropped from the object library or pasted enter through one gate that rebuilds a
// logic module's points and keeps the object inside the schematic's area. A single panel
// control dragged off a control-panel editor becomes a logic IO module (logic, numeric or
// binary, by its parameter's range) bound to the control's parameter, with a description
// naming the device, module and parameter.
class XControlSchematicEditor : public XDocumentEditor
{
public:
    explicit XControlSchematicEditor (XBaseContainer* container);
    ~XControlSchematicEditor() override;

    // The gate of drops and pastes: the container's XaddChild answer; on false the caller
    // deletes the object.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Drawing elements (2), logic modules (5) and pins (8) while editing with drag and drop;
    // objects dragged off a surface (7) when exactly one is dragged.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // The logic IO module for a dropped object: made for a panel control's widget bound to
    // exactly one parameter (bound to a copy of that parameter when the module takes the
    // control's ranges), null for anything else.
    XBaseObject* XmakeBoundIOModule (XBaseObject* dropped);
    // The description of a control's parameter: device, module, channel, aux and parameter of
    // an own-module parameter; device and description of a generic one; the description of a
    // 3rd-party one; else "Unknown".
    static juce::String XdescribeControlParameter (XControlBaseComponent& control);

    static constexpr XDragAndDropType C_systemComponentDrag = 2;
    static constexpr XDragAndDropType C_logicModuleDrag = 5;
    static constexpr XDragAndDropType C_draggedObjectsDrag = 7;
    static constexpr XDragAndDropType C_pinDrag = 8;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlSchematicEditor)
};
