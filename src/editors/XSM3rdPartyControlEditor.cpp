/*
 * Turns controls dragged from a panel into third-party control entries of this list table. For
 * each dragged GUI object, the control's first parameter is resolved to its own module's parameter
 * address. An entry is created only if the definition is allowed, the address's DSP module type is
 * not 1 and no entry already holds that address. Refusals build one warning that is shown after
 * the loop.
 */
#include "editors/XSM3rdPartyControlEditor.h"
#include "editors/XTableScreenLayout.h"
#include "containers/XProjectContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "model/XExpandableComponent.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/surface/XGUIComponent.h"

namespace
{
    constexpr VelmarObjectID C_partyEntryID = 78105;
    constexpr int C_partyUnsupportedTypeText = 226;
    constexpr int C_partyNotAddedText = 227;
    constexpr int C_partyProtocolText = 270;
    constexpr int C_partyExistsText = 271;

    // A panel control definition that newer-family panels only may carry, or none at all.
    bool xpartyRefusedDefinition (const XObjectDefinition* definition)
    {
        auto* control = dynamic_cast<const XControlDefinition*> (definition);
        return control == nullptr || control->orvaneOnly;
    }
}

XSM3rdPartyControlEditor::XSM3rdPartyControlEditor (XBaseContainer* owner)
    : XListTableEditor (owner, C_draggedComponentsType, "XSM3rdPartyControlEditor")
{
}

void XSM3rdPartyControlEditor::xaddDropped (void* data)
{
    auto* list = xlist();
    using namespace XTableScreenLayout;
    juce::String warning;
    // A copy: deselecting a dragged object may change the class-wide array.
    const auto dragged = *static_cast<const juce::Array<XBaseObject*>*> (data);
    for (auto* object : dragged)
    {
        // Objects that are not GUI components are skipped without being deselected.
        auto* gui = dynamic_cast<XGUIComponent*> (object);
        if (gui == nullptr)
            continue;
        auto* control = dynamic_cast<XControlBaseComponent*> (gui->model);
        // Only the first parameter id is used; a control without a resolvable address creates
        // nothing and warns nothing.
        auto* address = control != nullptr ? control->XgetBinding().XgetOwnModuleParameterOf (control->parameterIds.getFirst()) : nullptr;
        if (address != nullptr)
        {
            if (xpartyRefusedDefinition (control->definition))
            {
                // The header text is added once and each refused control adds its own line; two
                // refused controls give one header followed by two description lines.
                if (warning.isEmpty())
                    warning = XmessageText (C_partyUnsupportedTypeText);
                warning << "\n\n    - " << (control->definition != nullptr ? control->definition->description : juce::String()) << "\n";
            }
            else if (address->XgetDSPModType() == 1)
            {
                warning = XmessageText (C_partyProtocolText);
            }
            else if (std::any_of (list->children.begin(), list->children.end(), [address] (XBaseObject* child)
                     {
                         auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child);
                         return entry != nullptr && entry->parameterID.XisTheSame (address);
                     }))
            {
                warning = XmessageText (C_partyExistsText);
            }
            else if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (
                         XBaseObject::XcreateObject (C_partyEntryID, static_cast<XBaseObject*> (list), nullptr)))
            {
                entry->componentID = 0;
                entry->displayOrder = -1;
                entry->parameterID.XcopyFromIDObject (address);
                auto* cached = dynamic_cast<const XDSPParameterDefinition*> (control->XgetParameterDefinition());
                // When the control has no DSP parameter definition, the precision is 0.
                entry->precision = cached != nullptr ? cached->precision : 0;
                const auto d = address->XgetDeviceProjectPermID();
                const auto m = address->XgetModulePermID();
                // The channel is shown one-based; for example, channel id 0 gives a name ending in
                // "_1".
                entry->name = projectContainer->XgetProjectDeviceModuleName (d, m) + "_"
                            + projectContainer->XgetProjectDeviceModuleParamName (d, m, address->XgetDSPParamID()) + "_"
                            + juce::String ((int) address->XgetDSPChannelID() + 1);
                if (! XdropOrPasteComponentToContainer (entry))
                    delete entry;
            }
        }
        // Every dragged GUI object is deselected, whether or not an entry was made for it.
        gui->XtriggerContainerDeSelect();
    }

    // The collected warning is shown once, after every object has been handled, with the not-added
    // text appended.
    if (warning.isNotEmpty())
        XshowWarning (warning + "\n" + XmessageText (C_partyNotAddedText));
}
