#include "editors/XSM3rdPartyControlEditor.h"
#include "editors/XTableScreenLayout.h"
#include "containers/XProjectContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "model/XExpandableComponent.h"
#include "foundation/XLogger.h"
#include "gui/XDragAndDropData.h"
#include "gui/XGUIComponent.h"
#include "gui/XGUIConstant.h"

namespace
{
    constexpr VelmarObjectID C_partyEntryID = 78105;
    constexpr int C_partyUnsupportedTypeText = 226;
    constexpr int C_partyNotAddedText = 227;
    constexpr int C_partyProtocolText = 270;
    constexpr int C_partyExistsText = 271;
    constexpr int C_partyMinimumHeight = 400;

    // A panel control definition that newer-family panels only may carry, or none at all.
    bool xpartyRefusedDefinition (const XObjectDefinition* definition)
    {
        auto* control = dynamic_cast<const XControlDefinition*> (definition);
        return control == nullptr || control->orvaneOnly;
    }
}

XSM3rdPartyControlEditor::XSM3rdPartyControlEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    if (auto* list = xthirdPartyList(); list != nullptr && projectContainer != nullptr)
    {
        addAndMakeVisible (table);
        table.XaddListResizedListener (this);
        table.Xattach (list, projectContainer);
    }
    editorTiles = false;
    hasBackgroundColour = true;
    backgroundColour = XGUIConstant::C_editorColour;
    minimumCanvasHeight = C_partyMinimumHeight;
    if (xthirdPartyList() != nullptr)
        xfitToEntries();
}

XSM3rdPartyControlEditor::~XSM3rdPartyControlEditor()
{
    table.XremoveListResizedListener (this);
}

XProjectThirdPartyControlContainer* XSM3rdPartyControlEditor::xthirdPartyList() const
{
    return dynamic_cast<XProjectThirdPartyControlContainer*> (dataContainer);
}

void XSM3rdPartyControlEditor::xfitToEntries()
{
    const int height = XTableScreenLayout::XtableHeight (dataContainer->children.size());
    dataContainer->XsetContainerSize (XSM3rdPartyControlTable::C_width, juce::jmax (height, minimumCanvasHeight));
    table.setBounds (0, 0, XSM3rdPartyControlTable::C_width, height);
}

void XSM3rdPartyControlEditor::XlistResized (int width, int height)
{
    if (xthirdPartyList() == nullptr)
        return;
    dataContainer->XsetContainerSize (width, juce::jmax (height, minimumCanvasHeight));
    table.setBounds (0, 0, width, height);
}

bool XSM3rdPartyControlEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    return editingState && supportDragAndDrop && drag != nullptr && drag->type == C_draggedComponentsType;
}

void XSM3rdPartyControlEditor::itemDropped (const SourceDetails& details)
{
    auto* list = xthirdPartyList();
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (! editingState || ! supportDragAndDrop || list == nullptr || projectContainer == nullptr || drag == nullptr
        || drag->type != C_draggedComponentsType || drag->data == nullptr)
        return;

    xtellSelected();
    autoSelectNewObjects = true;
    xdeSelectAll();

    using namespace XTableScreenLayout;
    juce::String warning;
    // A copy: deselecting a dragged object may change the class-wide array.
    const auto dragged = *static_cast<const juce::Array<XBaseObject*>*> (drag->data);
    for (auto* object : dragged)
    {
        auto* gui = dynamic_cast<XGUIComponent*> (object);
        if (gui == nullptr)
            continue;
        auto* control = dynamic_cast<XControlBaseComponent*> (gui->model);
        auto* address = control != nullptr && control->parameterIds.size() > 0
                            ? dynamic_cast<XDSPVelmarParameterID*> (control->parameterIds.getFirst()) : nullptr;
        if (address != nullptr)
        {
            if (xpartyRefusedDefinition (control->definition))
            {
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
                auto* cached = dynamic_cast<const XDSPParameterDefinition*> (control->parameterDefinition);
                entry->precision = cached != nullptr ? cached->precision : 0;
                const auto d = address->XgetDeviceProjectPermID();
                const auto m = address->XgetModulePermID();
                entry->name = projectContainer->XgetProjectDeviceModuleName (d, m) + "_"
                            + projectContainer->XgetProjectDeviceModuleParamName (d, m, address->XgetDSPParamID()) + "_"
                            + juce::String ((int) address->XgetDSPChannelID() + 1);
                if (! XdropOrPasteComponentToContainer (entry))
                    delete entry;
            }
        }
        gui->XtriggerContainerDeSelect();
    }

    if (warning.isNotEmpty())
        XshowWarning (warning + "\n" + XmessageText (C_partyNotAddedText));

    autoSelectNewObjects = false;
    xupdatePropertyEditor (editingState);
    if (isShowing())
        grabKeyboardFocus();
}

bool XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component == nullptr || dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    if (xthirdPartyList() != nullptr && dynamic_cast<XDragableComponent*> (component) != nullptr
        && xpartyRefusedDefinition (component->definition))
        return false;
    if (! dataContainer->XaddChild (component))
        return false;
    if (xthirdPartyList() != nullptr)
        xfitToEntries();
    table.XupdateScreen();
    return true;
}
