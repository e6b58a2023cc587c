#pragma once
#include "editors/XBaseEditor.h"
#include "editors/XEditorListResizedListener.h"
#include "editors/XSchedulerTable.h"

// The editor of a project's scheduler: its only content is the scheduler's table. A project
// preset dragged from the object library and dropped here becomes a schedule entry; the
// canvas stays as tall as the table.
class XSchedulerEditor : public XBaseEditor, public XEditorListResizedListener
{
public:
    explicit XSchedulerEditor (XBaseContainer* container);
    ~XSchedulerEditor() override;

    // Adds the entry to the scheduler, sizes the canvas and refreshes the table; false
    // (nothing kept, the caller deletes the object) when the scheduler refuses it.
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    // Project presets (drag kind 13) while editing.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}
    void XlistResized (int width, int height) override;

    juce::int32 minimumCanvasHeight = 0;
    XSchedulerTable table;

private:
    XProjectScheduleContainer* xscheduler() const;
    void xfitToEntries();

    JUCE_DECLARE_NON_COPYABLE (XSchedulerEditor)
};
