#pragma once
#include "editors/XListTableScreen.h"
#include "containers/XProjectScheduleContainer.h"

class XProjectContainer;

// The table of the scheduler editor: help text, two sort buttons and one row per schedule
// entry (name cell, preset, start as five option boxes, recurrence, end as five option
// boxes, a Delete button). Every option box change is written to the entry at once, in
// local time.
class XSchedulerTable : public XListTableScreen
{
public:
    XSchedulerTable();

    bool XupdateStringValue (int row, int column, juce::String& text) override;
    bool XupdateComboBoxValue (int row, int column, int itemID) override;
    bool XperformAction (int row, int column, VelmarTableAction action) override;

    int getNumRows() override { return rows.size(); }
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    // Links the table to the scheduler and its project and fills it, without repainting or
    // telling the listeners (the hosting editor's set-up).
    void Xattach (XProjectScheduleContainer* list, XProjectContainer* projectContainer);
    // Shows the entry's values in the row's eleven option boxes, then re-sorts (by date) or
    // repaints the row (by name).
    void xupdateEntireRow (int row, XProjectScheduleComponent* entry);

    // The text a painted column (1 to 4) shows for the row; empty without entry or project.
    juce::String xcellText (int row, int column);

    // The item a column's option box shows for the entry (local time).
    static int XgetItemID (const XProjectScheduleComponent& entry, int column);

    XProjectScheduleContainer* container = nullptr;
    XProjectContainer* project = nullptr;
    juce::Array<XProjectScheduleComponent*> rows;
    juce::TextButton sortByDateButton;

    // The option lists, texts and item IDs, filled once at start-up; 9999 ("N/A") marks an end
    // that does not apply.
    static juce::String C_yearList[51], C_monthList[13], C_dayList[32], C_hourList[25], C_minList[61],
        C_recurringList[5];
    static int C_yearID[51], C_monthID[13], C_dayID[32], C_hourID[25], C_minID[61], C_recurringID[5];

    static constexpr int C_width = 1050;
    static constexpr int C_notApplicableID = 9999;

private:
    XProjectScheduleComponent* xentryAt (int row) const { return xliveEntry (rows, row, container); }
    void xfillRows() override;
    // Sets a cell's last accepted item and selection (no notification) and its enabled state.
    static void xshowItem (XComboBoxTableComponent& cell, const XProjectScheduleComponent& entry, int column);

    JUCE_DECLARE_NON_COPYABLE (XSchedulerTable)
};
