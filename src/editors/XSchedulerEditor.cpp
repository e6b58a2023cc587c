/*
 * Turns a project preset dropped on the scheduler editor into a new schedule entry for that
 * preset. The entry is created as a child of the edited scheduler list and handed to the editor's
 * shared drop-or-paste path.
 */
#include "editors/XSchedulerEditor.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectPreset.h"
#include "model/XExpandableComponent.h"
#include "gui/surface/XDragAndDropData.h"

namespace
{
    constexpr VelmarObjectID C_scheduleEntryID = 78103;
}

XSchedulerEditor::XSchedulerEditor (XBaseContainer* edited)
    : XListTableEditor (edited, XDragAndDropData::C_projectPresetType, "XSchedulerEditor")
{
    // The table's own surface lets clicks through to the editor; its widgets take theirs.
    table.setInterceptsMouseClicks (false, true);
}

void XSchedulerEditor::xaddDropped (void* data)
{
    const auto* preset = static_cast<const XProjectPreset*> (data);
    if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (
            XBaseObject::XcreateObject (C_scheduleEntryID, static_cast<XBaseObject*> (xlist()), nullptr)))
    {
        // Component ID 0, display order -1 and the fixed name are the new entry's starting values;
        // when the drop is refused, the entry is deleted here.
        entry->componentID = 0;
        entry->displayOrder = -1;
        entry->presetID = preset->presetID;
        entry->name = "Schedule_1";
        if (! XdropOrPasteComponentToContainer (entry))
            delete entry;
    }
}
