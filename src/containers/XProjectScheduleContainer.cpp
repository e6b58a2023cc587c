/*
 * Holds the scheduler's entries and builds the scheduler editor for them. Listing inserts each
 * entry into a caller's array through XinsertSorted, using a three-way comparator on either the
 * name or the start time.
 */
#include "containers/XProjectScheduleContainer.h"
#include "containers/XSortedInsertion.h"
#include "foundation/XXMLUtility.h"

const juce::String XProjectScheduleContainer::C_allowedXMLNode[1] = { "SCHEDULE_OBJECT" };
const juce::String XProjectScheduleContainer::C_elementName ("SCHEDULER");

namespace
{
    // The editor object ID given to XcreateObject, and the panel type reported for it.
    constexpr VelmarObjectID C_schedulerEditorID = 220015;
    constexpr VelmarEditingPanelType C_schedulerPanel = 3;
}

XProjectScheduleContainer::XProjectScheduleContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    selectionTreeKind = VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER;
}

bool XProjectScheduleContainer::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                                     juce::Array<XBaseObject*>& editors)
{
    // The panel type is set even when the editor cannot be created.
    kind = C_schedulerPanel;
    auto* editor = XBaseObject::XcreateObject (C_schedulerEditorID, owner, static_cast<XBaseContainer*> (this));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

bool XProjectScheduleContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, C_elementName, first, second, third);
}

void XProjectScheduleContainer::XfillScheduleList (juce::Array<XProjectScheduleComponent*>& list, bool byName)
{
    for (auto* child : children)
    {
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (child);
        if (entry == nullptr)
            continue;
        XinsertSorted (list, entry, [byName] (const XProjectScheduleComponent* a, const XProjectScheduleComponent* b)
        {
            if (byName)
                return a->name.compare (b->name);
            // An explicit -1/0/1 is used instead of subtracting, since the difference of two
            // 64-bit times may not fit the int result.
            return a->dateTime < b->dateTime ? -1 : (a->dateTime > b->dateTime ? 1 : 0);
        });
    }
}
