#include "editors/XSchedulerEditor.h"
#include "editors/XTableScreenLayout.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectPreset.h"
#include "definitions/XSimpleDefinitions.h"
#include "model/XExpandableComponent.h"
#include "foundation/XLogger.h"
#include "gui/XDragAndDropData.h"
#include "gui/XGUIConstant.h"

namespace
{
    constexpr VelmarObjectID C_scheduleEntryID = 78103;
    constexpr int C_scheduleMinimumHeight = 400;
}

XSchedulerEditor::XSchedulerEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    if (auto* scheduler = xscheduler(); scheduler != nullptr && projectContainer != nullptr)
    {
        addAndMakeVisible (table);
        // The table's own surface lets clicks through to the editor; its widgets take theirs.
        table.setInterceptsMouseClicks (false, true);
        table.XaddListResizedListener (this);
        table.Xattach (scheduler, projectContainer);
    }
    editorTiles = false;
    hasBackgroundColour = true;
    backgroundColour = XGUIConstant::C_editorColour;
    minimumCanvasHeight = C_scheduleMinimumHeight;
    if (xscheduler() != nullptr)
        xfitToEntries();
}

XSchedulerEditor::~XSchedulerEditor()
{
    table.XremoveListResizedListener (this);
}

XProjectScheduleContainer* XSchedulerEditor::xscheduler() const
{
    return dynamic_cast<XProjectScheduleContainer*> (dataContainer);
}

void XSchedulerEditor::xfitToEntries()
{
    const int height = XTableScreenLayout::XtableHeight (dataContainer->children.size());
    dataContainer->XsetContainerSize (XSchedulerTable::C_width, juce::jmax (height, minimumCanvasHeight));
    table.setBounds (0, 0, XSchedulerTable::C_width, height);
}

void XSchedulerEditor::XlistResized (int width, int height)
{
    if (xscheduler() == nullptr)
        return;
    dataContainer->XsetContainerSize (width, juce::jmax (height, minimumCanvasHeight));
    table.setBounds (0, 0, width, height);
}

bool XSchedulerEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    return editingState && supportDragAndDrop && drag != nullptr && drag->type == XDragAndDropData::C_projectPresetType;
}

void XSchedulerEditor::itemDropped (const SourceDetails& details)
{
    auto* scheduler = xscheduler();
    auto* drag = XDragAndDropData::XfromDescription (details.description);
    if (! editingState || ! supportDragAndDrop || scheduler == nullptr || projectContainer == nullptr || drag == nullptr
        || drag->type != XDragAndDropData::C_projectPresetType || drag->data == nullptr)
        return;

    xtellSelected();
    autoSelectNewObjects = true;
    xdeSelectAll();

    const auto* preset = static_cast<const XProjectPreset*> (drag->data);
    if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (
            XBaseObject::XcreateObject (C_scheduleEntryID, static_cast<XBaseObject*> (scheduler), nullptr)))
    {
        entry->componentID = 0;
        entry->displayOrder = -1;
        entry->presetID = preset->presetID;
        entry->name = "Schedule_1";
        if (! XdropOrPasteComponentToContainer (entry))
            delete entry;
    }

    autoSelectNewObjects = false;
    xupdatePropertyEditor (editingState);
    if (isShowing())
        grabKeyboardFocus();
}

bool XSchedulerEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component == nullptr || dataContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchedulerEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    if (xscheduler() != nullptr && dynamic_cast<XDragableComponent*> (component) != nullptr)
    {
        auto* control = dynamic_cast<const XControlDefinition*> (component->definition);
        if (control == nullptr || control->orvaneOnly)
            return false;
    }
    if (! dataContainer->XaddChild (component))
        return false;
    if (xscheduler() != nullptr)
        xfitToEntries();
    table.XupdateScreen();
    return true;
}
