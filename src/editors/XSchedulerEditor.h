#pragma once
#include "editors/XListTableEditor.h"
#include "editors/XSchedulerTable.h"

// The editor of a project's scheduler: its only content is the scheduler's table. A project
// preset dragged from the object library and dropped here becomes a schedule entry.
class XSchedulerEditor : public XListTableEditor<XSchedulerTable, XProjectScheduleContainer>
{
public:
    explicit XSchedulerEditor (XBaseContainer* container);

protected:
    // The dragged project preset.
    void xaddDropped (void* data) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XSchedulerEditor)
};
