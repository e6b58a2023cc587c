/*
 * Turns drops on the control-logic schematic into new objects and hands them to
 * XSchematicDropPlacement. A library definition becomes an object made from its definition ID. A
 * single dragged panel widget whose model is a control with one parameter becomes an IO module of
 * the kind XCTLIOModuleComponent picks. That module gets a copy of the control's parameter address
 * and a description built by XParameterDescriber, a visitor that writes text only when the
 * parameter's own kind matches the control's binding kind. Drops and pastes both end at
 * XdropOrPasteComponentToContainer, which rebuilds a logic module's IO points, keeps the object
 * inside the container's area and adds it.
 */
#include "editors/XControlSchematicEditor.h"
#include "editors/XSchematicDropPlacement.h"
#include "containers/XProjectContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "foundation/XLogger.h"
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSPParameterIDVisitor.h"
#include "localisation/XTextTables.h"
#include "modules/logic/XCTLIOModuleComponent.h"

#include <optional>

namespace
{
    constexpr int C_unknownLabel = 60;
    constexpr int C_deviceElementLabel = 132;

    // Logged by the gate for both a null component and a missing container.
    const char* const C_gateFailure = "XControlSchematicEditor::XdropOrPasteComponentToContainer: Null object or container";

    // The project above a component: the first parent that is one, through components only.
    XProjectContainer* xprojectAbove (const XComponent& component)
    {
        // Only components expose a parent here, so the first parent that is neither a project nor
        // a component ends the walk with null.
        for (auto* up = component.parent; up != nullptr;)
        {
            // The parent is held as a const pointer; the cast lets the walk return a non-const
            // project for the describer's name lookups.
            if (auto* project = dynamic_cast<XProjectContainer*> (const_cast<XBaseObject*> (up)))
                return project;
            auto* next = dynamic_cast<const XComponent*> (up);
            if (next == nullptr)
                return nullptr;
            up = next->parent;
        }
        return nullptr;
    }

    // The description of a control's first parameter by its own kind, given only when the
    // control's binding is of that kind too (and, for the kinds that name a device, a project
    // is above the control).
    class XParameterDescriber : public XDSPParameterIDConstVisitor
    {
    public:
        // The description stays empty unless a visit below both matches the binding kind and,
        // where needed, finds a project.
        XParameterDescriber (juce::int32 kindOfBinding, XProjectContainer* projectAbove)
            : bindingKind (kindOfBinding), project (projectAbove)
        {
        }

        // Own-module parameters show device, module, channel, aux and parameter. Channel and aux
        // are shown one higher than stored, so channel ID 0 with aux ID 2 reads "Ch: 1 Aux: 3".
        void XvisitVelmar (const XDSPVelmarParameterID& own) override
        {
            if (bindingKind != XCTLControlLimits::C_ownModuleBinding || project == nullptr)
                return;
            const auto device = own.XgetDeviceProjectPermID();
            const auto module = own.XgetModulePermID();
            description = project->XgetChildComponentName (device) + "\n"
                        + project->XgetProjectDeviceModuleName (device, module) + "\n"
                        + "Ch: " + juce::String ((int) own.XgetDSPChannelID() + 1)
                        + " Aux: " + juce::String ((int) own.XgetDSPAuxID() + 1)
                        + " - " + project->XgetProjectDeviceModuleParamName (device, module, own.XgetDSPParamID());
        }

        // Needs no project: the parameter's own description name is used as it stands, even when
        // that name is empty.
        void Xvisit3rdParty (const XDSP3rdPartyParameterID& party) override
        {
            if (bindingKind == XCTLControlLimits::C_3rdPartyBinding)
                description = party.descriptionName;
        }

        void XvisitGeneric (const XDSPGenericParameterID& generic) override
        {
            if (bindingKind != XCTLControlLimits::C_genericBinding || project == nullptr)
                return;
            const auto device = generic.XgetDeviceProjectPermID();
            // Device ID 0 takes the label text instead of a lookup in the project.
            const auto deviceName = device == 0 ? XLabelText::get (C_unknownLabel) : project->XgetChildComponentName (device);
            description = deviceName + "\n" + generic.descriptionName;
        }

        // Because this is optional, a matched 3rd-party parameter with an empty name still yields
        // "" rather than the fallback label.
        std::optional<juce::String> description;   // none: the parameter is not described

    private:
        const juce::int32 bindingKind;
        XProjectContainer* const project;
    };
}

XControlSchematicEditor::XControlSchematicEditor (XBaseContainer* owner)
    : XDocumentEditor (owner)
{
    // Switched on so XDocumentEditor draws the title block and opens the document data dialog on a
    // double-click in it.
    titleBlock = true;
}

XControlSchematicEditor::~XControlSchematicEditor() = default;

// ---- drops ----

bool XControlSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    // Nothing is accepted unless the editor is editing and drag and drop is enabled; itemDropped
    // repeats these checks itself.
    if (! editingState || ! supportDragAndDrop)
        return false;
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (drag == nullptr)
        return false;
    switch (drag->type)
    {
        case C_systemComponentDrag:
        case C_logicModuleDrag:
        case C_pinDrag:
            return true;
        case C_draggedObjectsDrag:
            // For this kind the data is the array of dragged objects; null data, or any count
            // other than one, is refused.
            return drag->data != nullptr && static_cast<const juce::Array<XBaseObject*>*> (drag->data)->size() == 1;
        default:
            return false;
    }
}

void XControlSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    // Drops with null data are refused here before any type is examined.
    if (! editingState || ! supportDragAndDrop || drag == nullptr || drag->data == nullptr)
        return;

    // New objects are made under the edited container's object, or with no parent when there is no
    // container.
    auto* parentObject = dataContainer != nullptr ? dataContainer->XgetContainerObject() : nullptr;
    XBaseObject* made = nullptr;
    juce::String name;
    if (drag->type == C_systemComponentDrag || drag->type == C_logicModuleDrag)
    {
        auto* objectDef = static_cast<XObjectDefinition*> (drag->data);
        // The definition must be of the class its drag type stands for; on a mismatch nothing is
        // made.
        const bool fits = drag->type == C_systemComponentDrag ? dynamic_cast<XSystemComponentDefinition*> (objectDef) != nullptr
                                                              : dynamic_cast<XDSPModuleDefinition*> (objectDef) != nullptr;
        if (! fits)
            return;
        // The definition's description becomes the name the placement step uses.
        made = XBaseObject::XcreateObject ((VelmarObjectID) objectDef->definitionID, parentObject, nullptr);
        name = objectDef->description;
    }
    else if (drag->type == C_draggedObjectsDrag)
    {
        const auto& dragged = *static_cast<const juce::Array<XBaseObject*>*> (drag->data);
        if (dragged.size() != 1)
            return;
        // Gives null for anything but a single-parameter panel control, which ends the drop below.
        made = XmakeBoundIOModule (dragged.getFirst());
        name = XLabelText::get (C_deviceElementLabel);
    }
    // Reached with nothing made for pin drags, unhandled types and refused widgets.
    if (made == nullptr)
        return;
    XSchematicDropPlacement::XplaceNewObject (*this, made, name, details.localPosition);
}

XBaseObject* XControlSchematicEditor::XmakeBoundIOModule (XBaseObject* dropped)
{
    // The control is the widget's model; a widget of another class, or with another model, gives
    // null.
    auto* widget = dynamic_cast<XGUIControlComponent*> (dropped);
    auto* control = widget != nullptr ? dynamic_cast<XControlBaseComponent*> (widget->model) : nullptr;
    // Only a control bound to exactly one non-null parameter address qualifies.
    if (control == nullptr || control->parameterIds.size() != 1 || control->parameterIds.getFirst() == nullptr)
        return nullptr;
    const auto& address = *control->parameterIds.getFirst();

    // The kind by the parameter's range, its limits taken in 64 bits.
    const auto kind = XCTLIOModuleComponent::XgetIOModuleKindForControl (control);
    auto* parentObject = dataContainer != nullptr ? dataContainer->XgetContainerObject() : nullptr;
    auto* made = XBaseObject::XcreateObject (kind, parentObject, nullptr);
    auto* module = dynamic_cast<XCTLIOModuleComponent*> (made);
    // The object is still returned unbound when it is not an IO module, when it rejects the
    // control's range, or when it already has a binding.
    if (module == nullptr || ! module->XupdateDSPRange (control) || module->binding != nullptr)
        return made;

    // A null copy leaves the module unbound.
    if (auto binding = address.XcreateCopy())
    {
        // The copy gets a fresh proxy key instead of keeping the source address's key.
        binding->XregenerateProxyKey();
        module->binding = std::move (binding);
        // The new binding marks the module and its parents as modified.
        module->XpropagateParentModifiedState (true);
        // Set through module->binding because the local pointer was moved out on the line above.
        module->binding->descriptionName = XdescribeControlParameter (*control);
    }
    return made;
}

juce::String XControlSchematicEditor::XdescribeControlParameter (XControlBaseComponent& control)
{
    auto* address = control.parameterIds.getFirst();
    if (address == nullptr)
        return XLabelText::get (C_unknownLabel);
    // The project may be null; then own-module and generic parameters stay undescribed.
    XParameterDescriber describer (control.XgetBindingKind(), xprojectAbove (control));
    address->Xaccept (describer);
    // Any unmatched or unvisited kind falls back to the label text.
    return describer.description.value_or (XLabelText::get (C_unknownLabel));
}

// ---- gate ----

bool XControlSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_gateFailure);
        return false;
    }
    // Logic modules get their IO points rebuilt from the definition before the container is
    // checked, so this happens even when adding fails.
    if (auto* logic = dynamic_cast<XCTLModuleComponent*> (component))
        logic->XreConstructIOPointsFromDefinition();
    if (dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_gateFailure);
        return false;
    }
    // The object is moved inside the area first; XaddChild's answer is returned, and on false the
    // caller deletes the object.
    XSchematicDropPlacement::XkeepInsideArea (*component, *dataContainer);
    return dataContainer->XaddChild (component);
}
