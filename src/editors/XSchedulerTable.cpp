/*
 * Drives the scheduler table. The attached scheduler fills rows in name or date order; columns 1
 * to 4 are painted text, column 2 also has a name editor, columns 5 to 15 are option boxes and
 * column 16 is a Delete button. Each option box shows one field of the entry's start (5 to 9) or
 * end (11 to 15), broken down in local time, or its recurrence (10). A change is merged back into
 * that time with mktime and written to the entry at once, and then every option box in the row is
 * refreshed. The option lists are static arrays filled once by a static initialiser in this file.
 */
#include "editors/XSchedulerTable.h"
#include "containers/XProjectContainer.h"
#include "foundation/XLogger.h"
#include <ctime>

using namespace XTableScreenLayout;

namespace
{
    constexpr int C_scheduleNameColumn = 2;
    // Column 10 is the recurrence option box, sitting between the start fields 5 to 9 and the end
    // fields 11 to 15.
    constexpr int C_scheduleTypeColumn = 10;
    constexpr int C_scheduleDeleteColumn = 16;
    constexpr VelmarTableAction C_scheduleDeleteAction = 0;

    constexpr int C_scheduleDeleteLabel = 89;
    constexpr int C_scheduleSortByNameLabel = 709;
    constexpr int C_scheduleSortByDateLabel = 710;

    constexpr int C_scheduleHelpText = 276;
    constexpr int C_scheduleProceedText = 36;
    constexpr int C_scheduleRemovingText = 277;
    constexpr int C_scheduleDeleteNotFoundText = 278;
    constexpr int C_scheduleNameUsedText = 279;

    // One day in milliseconds (24 × 60 × 60 × 1000); an entry gets this as the gap between start
    // and end when it first becomes recurring.
    constexpr juce::int64 C_scheduleOneDay = 86400000;

    const XColumn C_scheduleColumns[] =
    {
        { 1, 506, nullptr, 40, 20, -1 },
        { 2, 708, nullptr, 100, 50, -1 },
        { 3, 707, nullptr, 40, 20, -1 },
        { 4, 304, nullptr, 100, 40, -1 },
        { 5, -1, "Year", 60, 40, -1 },
        { 6, -1, "Month", 60, 40, -1 },
        { 7, -1, "Day", 60, 40, -1 },
        { 8, -1, "Hr", 60, 40, -1 },
        { 9, -1, "Min", 60, 40, -1 },
        { 10, 154, nullptr, 100, 40, -1 },
        { 11, -1, "End Year", 60, 40, -1 },
        { 12, -1, "End Month", 60, 40, -1 },
        { 13, -1, "End Day", 60, 40, -1 },
        { 14, -1, "End Hr", 60, 40, -1 },
        { 15, -1, "End Min", 60, 40, -1 },
        { 16, C_scheduleDeleteLabel, nullptr, 40, 40, 40 },
    };

    // The date fields of the option boxes, in column order from the start (5) or end (11).
    enum XScheduleDateField { XSCHEDULE_YEAR, XSCHEDULE_MONTH, XSCHEDULE_DAY, XSCHEDULE_HOUR, XSCHEDULE_MINUTE };

    // Column 10 is excluded here, so it is handled separately wherever date columns are tested.
    bool xscheduleIsDateColumn (int column) { return (column >= 5 && column <= 9) || (column >= 11 && column <= 15); }
    // Start and end columns map to the same field, so 7 and 13 both give XSCHEDULE_DAY; the result
    // is only meaningful for date columns.
    XScheduleDateField xscheduleFieldOf (int column) { return (XScheduleDateField) (column <= 9 ? column - 5 : column - 11); }

    // The stored time broken down in the local time zone; every field 0 when that fails.
    std::tm xscheduleLocalFields (juce::int64 milliseconds)
    {
        // Stored times are in milliseconds, and integer division drops the sub-second part: 1500
        // ms becomes second 1.
        const std::time_t seconds = (std::time_t) (milliseconds / 1000);
        std::tm fields {};
        // localtime_r is the reentrant POSIX form, writing into fields instead of shared static
        // storage.
        if (::localtime_r (&seconds, &fields) == nullptr)
            fields = std::tm {};
        return fields;
    }

    // A column's option list as parallel arrays: item i shows texts[i] and has ID ids[i], for
    // count items.
    struct XScheduleOptions
    {
        const juce::String* texts;
        const int* ids;
        int count;
    };

    XScheduleOptions xscheduleOptionsOf (int column)
    {
        // Column 10 takes the recurrence list; every other column is treated as a date column, and
        // the minute field falls through to the minute list after the switch.
        if (column == C_scheduleTypeColumn)
            return { XSchedulerTable::C_recurringList, XSchedulerTable::C_recurringID, 5 };
        switch (xscheduleFieldOf (column))
        {
            case XSCHEDULE_YEAR: return { XSchedulerTable::C_yearList, XSchedulerTable::C_yearID, 51 };
            case XSCHEDULE_MONTH: return { XSchedulerTable::C_monthList, XSchedulerTable::C_monthID, 13 };
            case XSCHEDULE_DAY: return { XSchedulerTable::C_dayList, XSchedulerTable::C_dayID, 32 };
            case XSCHEDULE_HOUR: return { XSchedulerTable::C_hourList, XSchedulerTable::C_hourID, 25 };
            case XSCHEDULE_MINUTE: break;
        }
        return { XSchedulerTable::C_minList, XSchedulerTable::C_minID, 61 };
    }

}

// Storage for the static option lists; each size must equal both the header's declaration and the
// count given in xscheduleOptionsOf.
juce::String XSchedulerTable::C_yearList[51];
juce::String XSchedulerTable::C_monthList[13];
juce::String XSchedulerTable::C_dayList[32];
juce::String XSchedulerTable::C_hourList[25];
juce::String XSchedulerTable::C_minList[61];
juce::String XSchedulerTable::C_recurringList[5];
int XSchedulerTable::C_yearID[51];
int XSchedulerTable::C_monthID[13];
int XSchedulerTable::C_dayID[32];
int XSchedulerTable::C_hourID[25];
int XSchedulerTable::C_minID[61];
int XSchedulerTable::C_recurringID[5];

namespace
{
    // Texts from "first" on (two digits when asked), item IDs the value + offset, then "N/A".
    template <size_t N>
    void xscheduleFillNumbers (juce::String (&texts)[N], int (&ids)[N], int first, int idOffset, bool twoDigits)
    {
        // The last slot is kept for N/A, so N - 1 numbered items are made. For hours (N = 25,
        // first 0, offset 1) this gives texts "00" to "23" with IDs 1 to 24.
        for (int i = 0; i < (int) N - 1; ++i)
        {
            const int value = first + i;
            texts[i] = twoDigits ? juce::String (value).paddedLeft ('0', 2) : juce::String (value);
            ids[i] = value + idOffset;
        }
        texts[N - 1] = "N/A";
        // The N/A item always gets ID 9999, C_notApplicableID, in every numbered list.
        ids[N - 1] = XSchedulerTable::C_notApplicableID;
    }

    // This runs once during static initialisation and its result only triggers the fill. It is
    // defined after the arrays it writes, and statics in one file are initialised in order, so the
    // juce::String arrays already exist when it runs.
    [[maybe_unused]] const bool C_scheduleListsFilled = []
    {
        using T = XSchedulerTable;
        xscheduleFillNumbers (T::C_yearList, T::C_yearID, 2015, 0, false);
        xscheduleFillNumbers (T::C_dayList, T::C_dayID, 1, 0, false);
        // JUCE ComboBox item IDs must be non-zero, so hour 0 and minute 0 take ID 1; XgetItemID
        // adds the same 1 and XupdateComboBoxValue subtracts it.
        xscheduleFillNumbers (T::C_hourList, T::C_hourID, 0, 1, true);
        xscheduleFillNumbers (T::C_minList, T::C_minID, 0, 1, true);
        const char* months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        for (int i = 0; i < 12; ++i)
        {
            T::C_monthList[i] = months[i];
            // Month IDs run from 1 to 12, matching tm_mon + 1 in XgetItemID.
            T::C_monthID[i] = i + 1;
        }
        T::C_monthList[12] = "N/A";
        T::C_monthID[12] = T::C_notApplicableID;
        const char* kinds[] = { "One Time", "Daily", "Weekly", "Monthly", "Yearly" };
        for (int i = 0; i < 5; ++i)
        {
            T::C_recurringList[i] = kinds[i];
            // Each recurrence ID is the stored recurrence value plus one, so "One Time" is stored
            // as 0 and shown as ID 1.
            T::C_recurringID[i] = i + 1;
        }
        return true;
    }();
}

XSchedulerTable::XSchedulerTable()
    : XListTableScreen (C_width)
{
    xsetUp (XmessageText (C_scheduleHelpText), 60, sortByDateButton, C_scheduleSortByNameLabel, C_scheduleSortByDateLabel,
            C_scheduleColumns, (int) std::size (C_scheduleColumns));
    // Neither the help label nor its children take mouse clicks.
    helpLabel.setInterceptsMouseClicks (false, false);
}

void XSchedulerTable::xfillRows()
{
    rows.clearQuick();
    rows.minimiseStorageOverheads();
    if (container != nullptr)
        container->XfillScheduleList (rows, sortByName);
}

void XSchedulerTable::Xattach (XProjectScheduleContainer* list, XProjectContainer* projectContainer)
{
    container = list;
    project = projectContainer;
    xrefill();
}

int XSchedulerTable::XgetItemID (const XProjectScheduleComponent& entry, int column)
{
    // Stored recurrence 0 to 4 maps to items 1 to 5.
    if (column == C_scheduleTypeColumn)
        return entry.recurrence + 1;
    if (! xscheduleIsDateColumn (column))
        return 0;
    // A one-time entry has no end, so its end boxes show N/A rather than the stored end date.
    if (column >= 11 && entry.recurrence == 0)
        return C_notApplicableID;
    // Start columns read dateTime and end columns read endDate; a start at local 14:30 gives hour
    // ID 15 and minute ID 31.
    const auto t = xscheduleLocalFields (column <= 9 ? entry.dateTime : entry.endDate);
    // A failed breakdown leaves every field 0: year 1900, month 1, day 0 (no item), hour and minute 1.
    switch (xscheduleFieldOf (column))
    {
        case XSCHEDULE_YEAR: return t.tm_year + 1900;
        case XSCHEDULE_MONTH: return t.tm_mon + 1;
        case XSCHEDULE_DAY: return t.tm_mday;
        case XSCHEDULE_HOUR: return t.tm_hour + 1;
        case XSCHEDULE_MINUTE: break;
    }
    return t.tm_min + 1;
}

void XSchedulerTable::xshowItem (XComboBoxTableComponent& cell, const XProjectScheduleComponent& entry, int column)
{
    const int id = XgetItemID (entry, column);
    // lastID is set together with the selection, and dontSendNotification keeps the box's
    // listeners from being told, so showing a value is not reported as a change.
    cell.lastID = id;
    cell.comboBox.setSelectedId (id, juce::dontSendNotification);
    // End boxes are enabled only for recurring entries; the enabled state of the start and
    // recurrence boxes is left as it is.
    if (column >= 11)
        cell.setEnabled (entry.recurrence != 0);
}

void XSchedulerTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    XpaintCellLines (g, width, height);
    auto* entry = xentryAt (row);
    // The project's preset list is also required, because column 4 shows the preset's name.
    if (project == nullptr || project->presetList == nullptr || entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchedulerTable::paintCell: Invalid row number");
        return;
    }
    // Columns 5 to 16 are components, so only columns 1 to 4 are painted.
    if (column < 1 || column > 4)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchedulerTable::paintCell: Invalid Column ID");
        return;
    }
    XpaintCellText (g, xcellText (row, column), width, height, column == 1);
}

juce::String XSchedulerTable::xcellText (int row, int column)
{
    auto* entry = xentryAt (row);
    if (project == nullptr || project->presetList == nullptr || entry == nullptr)
        return {};
    switch (column)
    {
        case 1: return juce::String (row + 1);
        case 2: return entry->name;
        // The preset ID is shown one-based, so a stored 0 shows "1".
        case 3: return juce::String ((int) entry->presetID + 1);
        case 4: return project->presetList->XgetPresetName (entry->presetID);
        default: return {};
    }
}

juce::Component* XSchedulerTable::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    auto* entry = xentryAt (row);
    if (entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchedulerTable::refreshComponentForCell: Invalid row number");
        return nullptr;
    }
    if (column == C_scheduleNameColumn)
    {
        auto* cell = dynamic_cast<XTextEditorTableComponent*> (existing);
        if (cell == nullptr)
            cell = new XTextEditorTableComponent (row, C_scheduleNameColumn, this);
        cell->value = entry->name;
        cell->editor.setText (entry->name, false);
        return cell;
    }
    // Date and recurrence cells share one component type; their options are set only when the box
    // is created, and every refresh selects the entry's current item again.
    if (xscheduleIsDateColumn (column) || column == C_scheduleTypeColumn)
    {
        auto* cell = dynamic_cast<XComboBoxTableComponent*> (existing);
        if (cell == nullptr)
        {
            cell = new XComboBoxTableComponent (row, column, this);
            const auto options = xscheduleOptionsOf (column);
            cell->XsetOptions (options.texts, options.ids, options.count);
        }
        xshowItem (*cell, *entry, column);
        return cell;
    }
    if (column == C_scheduleDeleteColumn)
    {
        if (auto* button = dynamic_cast<XButtonTableComponent*> (existing))
            return button;
        return new XButtonTableComponent (row, C_scheduleDeleteColumn, this, XlabelText (C_scheduleDeleteLabel), C_scheduleDeleteAction);
    }
    return nullptr;
}

bool XSchedulerTable::XupdateComboBoxValue (int row, int column, int itemID)
{
    auto* entry = xentryAt (row);
    if (entry == nullptr)
        return false;
    // Only the box's own field is replaced and the rest come from the stored time as broken down
    // now, so changing the month keeps the day, hour and minute.
    if (xscheduleIsDateColumn (column))
    {
        auto& stored = column <= 9 ? entry->dateTime : entry->endDate;
        auto t = xscheduleLocalFields (stored);
        switch (xscheduleFieldOf (column))
        {
            // Item IDs become tm values: year ID 2020 gives tm_year 120, month ID 3 gives tm_mon
            // 2, and hour ID 15 gives tm_hour 14.
            case XSCHEDULE_YEAR: t.tm_year = itemID - 1900; break;
            case XSCHEDULE_MONTH: t.tm_mon = itemID - 1; break;
            // Day IDs are the day itself, since tm_mday counts from 1.
            case XSCHEDULE_DAY: t.tm_mday = itemID; break;
            case XSCHEDULE_HOUR: t.tm_hour = itemID - 1; break;
            case XSCHEDULE_MINUTE: t.tm_min = itemID - 1; break;
        }
        // Seconds are cleared, and tm_isdst -1 lets mktime decide daylight saving for the new
        // time. mktime also normalises out-of-range fields, so day 31 in a 30-day month rolls into
        // the next month.
        t.tm_sec = 0;
        t.tm_isdst = -1;
        // mktime reads the fields as local time and returns seconds, which are stored back as
        // milliseconds.
        stored = (juce::int64) std::mktime (&t) * 1000;
    }
    else if (column == C_scheduleTypeColumn)
    {
        // Going from one-time to recurring sets the end to one day after the start; changing
        // between recurring kinds keeps the existing end.
        const juce::int32 type = itemID - 1;
        if (entry->recurrence == 0 && type != 0)
            entry->endDate = entry->dateTime + C_scheduleOneDay;
        entry->recurrence = type;
    }
    else
    {
        return false;
    }
    // The entry's parents are marked as modified, and the row refresh then also enables or
    // disables the end boxes after a recurrence change.
    entry->XpropagateParentModifiedState (true);
    xupdateEntireRow (row, entry);
    return true;
}

void XSchedulerTable::xupdateEntireRow (int row, XProjectScheduleComponent* entry)
{
    if (entry == nullptr)
        return;
    // The range includes recurrence box 10; cells without an option box component are skipped.
    for (int column = 5; column <= 15; ++column)
        if (auto* cell = dynamic_cast<XComboBoxTableComponent*> (listBox.getCellComponent (column, row)))
            xshowItem (*cell, *entry, column);
    // In date order the change can move the row, so the screen is rebuilt; in name order only this
    // row is repainted.
    if (! sortByName)
        XupdateScreen();
    else
        listBox.repaintRow (row);
}

bool XSchedulerTable::XupdateStringValue (int row, int, juce::String& text)
{
    // The entry itself, found among the scheduler's children by identity.
    XProjectScheduleComponent* entry = nullptr;
    const auto check = xcheckRename (rows, row, container, text, entry);
    if (check != XRenameCheck::accepted)
        return check == XRenameCheck::unchanged;
    // Here, unlike in the 3rd-party table, there is no length limit and no re-find: the entry
    // returned by the check is the one renamed.
    if (! xnameIsFree (*container, text, C_scheduleNameUsedText))
        return false;
    if (! entry->XreplaceName (text))
        return false;
    if (sortByName)
        XupdateScreen();
    return true;
}

bool XSchedulerTable::XperformAction (int row, int, VelmarTableAction action)
{
    if (container == nullptr || row < 0 || row >= rows.size() || rows.getUnchecked (row) == nullptr)
        return false;
    auto* entry = rows.getUnchecked (row);
    if (action != C_scheduleDeleteAction)
        return true;
    // The question identifies the entry by its one-based row number, not by its name.
    const auto question = XmessageText (C_scheduleRemovingText) + juce::String (row + 1) + "\n\n" + XmessageText (C_scheduleProceedText);
    if (! XaskToProceed (question))
        return false;
    // The entry may have gone while the question was open: it is compared, not read.
    if (! container->XisChild (entry))
    {
        XshowWarning (XmessageText (C_scheduleDeleteNotFoundText));
        return false;
    }
    container->XremoveChild (entry);
    XupdateScreen();
    return true;
}
