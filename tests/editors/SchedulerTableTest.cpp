/*
 * Drives the scheduler table editor over a project's scheduler, under a fixed central European
 * time zone. Each fixture test adds schedule entries, attaches the table and works its cells.
 * Those cells are the name editor in column 2, start boxes in columns 5 to 9, the recurrence box
 * in 10, end boxes in 11 to 15 and the delete button in 16. Box changes are checked against the
 * entry's stored milliseconds and against what the boxes show afterwards, along with row order,
 * resize notices and prompt messages. Entries added after attaching appear only once XupdateScreen
 * runs.
 */
#include "editors/EditorTableFixture.h"
#include "editors/XSchedulerTable.h"
#include "support/XTestPictures.h"
#include "gui/look/XLookAndFeel.h"
#include <ctime>

namespace schedulertabletest
{

using namespace editortables;

namespace
{
    using Entry = XProjectScheduleComponent;

    // Central European time: summer time from the last Sunday of March (02:00 -> 03:00) to
    // the last Sunday of October (03:00 -> 02:00).
    struct ScopedCentralEuropeanTime
    {
        // tzset is called straight after setenv so the C library's local time conversions use the
        // new rule at once instead of a zone read earlier.
        ScopedCentralEuropeanTime()
        {
            ::setenv ("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
            ::tzset();
        }
        // TZ is removed and re-read, so later tests in the process go back to the default zone
        // rather than keeping this rule.
        ~ScopedCentralEuropeanTime()
        {
            ::unsetenv ("TZ");
            ::tzset();
        }
    };

    // 2026-04-10 12:34:56.789 UTC: 14:34:56 summer time.
    constexpr juce::int64 C_aprilStart = 1775824496789;

    class SchedulerTable : public ::testing::Test
    {
    protected:
        // Preset 4 is the one addEntry gives by default, and naming it "Morning" lets rows show
        // that name in column 4.
        SchedulerTable()
        {
            scheduler = fixture.project->scheduler.get();
            juce::String name ("Morning");
            fixture.project->presetList->XaddProjectPresetData (4, name, false);
        }

        // The entry is made through the object factory, starting and ending at the same instant,
        // and added to the scheduler; type goes into recurrence and preset into the 16-bit preset
        // ID. The table is not told, so call attach or XupdateScreen afterwards.
        Entry* addEntry (const juce::String& name, juce::int64 start, int type = 0, int preset = 4)
        {
            auto* entry = dynamic_cast<Entry*> (XBaseObject::XcreateObject (78103, scheduler, nullptr));
            EXPECT_NE (entry, nullptr);
            entry->name = name;
            entry->dateTime = start;
            entry->endDate = start;
            entry->recurrence = type;
            entry->presetID = (juce::uint16) preset;
            EXPECT_TRUE (scheduler->XaddChild (entry));
            return entry;
        }

        // Every list resize from here on is recorded in sizes, which the resort and delete tests
        // read.
        void attach()
        {
            table.Xattach (scheduler, fixture.project.get());
            table.XaddListResizedListener (&sizes);
            // The header lays its columns out asynchronously, refilling the cells.
            deliverPostedMessages();
        }

        // A missing cell fails the test, and the message gives the column and row asked for.
        XComboBoxTableComponent& box (int column, int row)
        {
            auto* cell = cellOf<XComboBoxTableComponent> (table, column, row);
            EXPECT_NE (cell, nullptr) << column << "/" << row;
            return *cell;
        }

        // The item IDs the five boxes from the column on show.
        std::vector<int> shown (int firstColumn, int row)
        {
            std::vector<int> ids;
            for (int column = firstColumn; column < firstColumn + 5; ++column)
                ids.push_back (box (column, row).comboBox.getSelectedId());
            return ids;
        }

        // Reads the name column of every row in the order the table shows them.
        juce::StringArray namesShown()
        {
            juce::StringArray names;
            for (int row = 0; row < table.getNumRows(); ++row)
                names.add (table.xcellText (row, 2));
            return names;
        }

        // Declared first, so TZ is set before the project and table are built and cleared only
        // after they are destroyed: members are built in declaration order and destroyed in
        // reverse.
        ScopedCentralEuropeanTime timeZone;
        // Records the prompts the table shows and answers them from okAnswers, as takeMessages and
        // the delete test use it.
        XScriptedUserPrompt prompt;
        TableProject fixture;
        XProjectScheduleContainer* scheduler = nullptr;
        XSchedulerTable table;
        SizeRecorder sizes;
    };
}

// Every option list ends with an "N/A" item whose ID is 9999. Years run from 2015 to 2064, 50
// values plus N/A giving 51 entries. Months and days use their own number as ID, while hour and
// minute IDs are one above the value: "00" gets 1 and minute 59 gets 60. Recurrence IDs are also
// one above the index, so "Yearly" at index 4 has ID 5.
TEST (SchedulerLists, OptionListsEndWithTheNotApplicableItem)
{
    struct Case { const juce::String* texts; const int* ids; int count; const char* first; int firstID; const char* last; int lastID; };
    const Case cases[] = {
        { XSchedulerTable::C_yearList, XSchedulerTable::C_yearID, 51, "2015", 2015, "2064", 2064 },
        { XSchedulerTable::C_monthList, XSchedulerTable::C_monthID, 13, "Jan", 1, "Dec", 12 },
        { XSchedulerTable::C_dayList, XSchedulerTable::C_dayID, 32, "1", 1, "31", 31 },
        { XSchedulerTable::C_hourList, XSchedulerTable::C_hourID, 25, "00", 1, "23", 24 },
        { XSchedulerTable::C_minList, XSchedulerTable::C_minID, 61, "00", 1, "59", 60 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.texts[0], c.first);
        EXPECT_EQ (c.ids[0], c.firstID);
        // count - 2 is the last real value and count - 1 the N/A item.
        EXPECT_EQ (c.texts[c.count - 2], c.last);
        EXPECT_EQ (c.ids[c.count - 2], c.lastID);
        EXPECT_EQ (c.texts[c.count - 1], "N/A");
        EXPECT_EQ (c.ids[c.count - 1], 9999);
    }
    EXPECT_EQ (XSchedulerTable::C_hourList[9], "09");
    EXPECT_EQ (XSchedulerTable::C_recurringList[0], "One Time");
    EXPECT_EQ (XSchedulerTable::C_recurringList[4], "Yearly");
    EXPECT_EQ (XSchedulerTable::C_recurringID[4], 5);
}

// Rows come in name order, so Daily, Old and Once are rows 0, 1 and 2. C_aprilStart is 14:34
// summer time, so the hour box selects ID 15 and the minute box ID 35. Column 3 shows the preset
// ID plus one: 4 shows as 5 and 1000 as 1001. Column 4 shows the preset's name when the list has
// it.
TEST_F (SchedulerTable, RowShowsTheEntryInLocalTime)
{
    addEntry ("Daily", C_aprilStart, 1, 4);
    addEntry ("Once", C_aprilStart, 0, 1000);
    addEntry ("Old", 1275386400000, 0, 4);   // 2010: before the year list
    attach();

    ASSERT_EQ (namesShown(), juce::StringArray ({ "Daily", "Old", "Once" }));
    EXPECT_EQ (table.xcellText (0, 1), "1");
    EXPECT_EQ (table.xcellText (0, 3), "5");
    EXPECT_EQ (table.xcellText (0, 4), "Morning");
    EXPECT_EQ (table.xcellText (2, 3), "1001");
    EXPECT_EQ (table.xcellText (2, 4), "Last Power Off Value");

    EXPECT_EQ (shown (5, 0), (std::vector<int> { 2026, 4, 10, 15, 35 }));
    // Daily's recurrence 1 shows as box ID 2. Its end boxes match the start because addEntry gave
    // both the same instant, and they are enabled because the entry recurs.
    EXPECT_EQ (box (10, 0).comboBox.getSelectedId(), 2);
    EXPECT_EQ (shown (11, 0), (std::vector<int> { 2026, 4, 10, 15, 35 }));
    EXPECT_TRUE (box (11, 0).isEnabled());

    // A one-time entry shows "N/A" in disabled end boxes.
    EXPECT_EQ (shown (11, 2), (std::vector<int> (5, 9999)));
    EXPECT_EQ (box (13, 2).comboBox.getText(), "N/A");
    EXPECT_FALSE (box (13, 2).isEnabled());

    // A year outside the list selects nothing.
    EXPECT_EQ (box (5, 1).comboBox.getSelectedId(), 0);
    EXPECT_EQ (box (5, 1).comboBox.getText(), "");
    // The other boxes of that row still show their parts, with the month reading "Jun".
    EXPECT_EQ (box (6, 1).comboBox.getText(), "Jun");
}

// Each case starts from one entry and changes one start box. It then checks that the stored start
// was rebuilt in local time with seconds and milliseconds dropped, that the end is untouched and
// that every start box shows the normalised result.
TEST_F (SchedulerTable, StartFieldChangesAreNormalisedInLocalTime)
{
    struct Case { const char* what; juce::int64 start; int column; int id; juce::int64 stored; std::vector<int> boxes; };
    // For "31 April", day ID 31 in April becomes 1 May at 14:34, 21 days on from C_aprilStart less
    // its 56.789 s: 1775824496789 + 1814400000 - 56789 = 1777638840000. For "hour 00", ID 1 gives
    // 00:34, 14 hours earlier: 1775824496789 - 50400000 - 56789 = 1775774040000. In March, hour ID
    // 3 asks for 02:30, which does not exist on the change day, and the boxes come back at 03:30,
    // hour ID 4.
    const Case cases[] = {
        { "31 April is 1 May", C_aprilStart, 7, 31, 1777638840000, { 2026, 5, 1, 15, 35 } },
        { "hour 00", C_aprilStart, 8, 1, 1775774040000, { 2026, 4, 10, 1, 35 } },
        { "minute 59", C_aprilStart, 9, 60, 1775825940000, { 2026, 4, 10, 15, 60 } },
        { "next year", C_aprilStart, 5, 2027, 1807360440000, { 2027, 4, 10, 15, 35 } },
        { "January is winter time", C_aprilStart, 6, 1, 1768052040000, { 2026, 1, 10, 15, 35 } },
        { "into the October change", 1792836000000, 7, 26, 1793012400000, { 2026, 10, 26, 13, 1 } },
        { "02:30 skipped in March", 1774744200000, 8, 3, 1774747800000, { 2026, 3, 29, 4, 31 } },
    };
    for (const auto& c : cases)
    {
        // The scheduler is emptied so every case has a single entry in row 0.
        for (auto* child : scheduler->XgetChildrenSnapshot())
            scheduler->XremoveChild (child);
        auto* entry = addEntry ("Entry", c.start);
        attach();
        // Cleared after attaching, so a true value at the end shows the box change alone set it.
        entry->modified = false;

        // The synchronous notification updates the entry before the next line reads it.
        box (c.column, 0).comboBox.setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (entry->dateTime, c.stored) << c.what;
        EXPECT_EQ (entry->dateTime % 60000, 0) << c.what << ": seconds and milliseconds are cleared";
        EXPECT_EQ (entry->endDate, c.start) << c.what;
        EXPECT_TRUE (entry->modified) << c.what;
        EXPECT_EQ (shown (5, 0), c.boxes) << c.what;
        // The box that was used takes the shown (normalised) item as its last accepted one.
        EXPECT_EQ (box (c.column, 0).lastID, box (c.column, 0).comboBox.getSelectedId()) << c.what;
    }
}

// Choosing "Daily", box ID 2 and stored value 1, sets the end to the start plus 86400000 ms (one
// day), replacing the stored 5. It also enables all five end boxes.
TEST_F (SchedulerTable, RecurrenceEnablesTheEndOneDayAfterTheStart)
{
    auto* entry = addEntry ("Entry", C_aprilStart);
    attach();
    entry->endDate = 5;

    box (10, 0).comboBox.setSelectedId (2, juce::sendNotificationSync);   // "Daily"
    EXPECT_EQ (entry->recurrence, 1);
    EXPECT_EQ (entry->endDate, C_aprilStart + 86400000);
    EXPECT_EQ (shown (11, 0), (std::vector<int> { 2026, 4, 11, 15, 35 }));
    for (int column = 11; column <= 15; ++column)
        EXPECT_TRUE (box (column, 0).isEnabled()) << column;

    // Month ID 6 on the end moves it to 11 June and leaves the start as it was.
    box (12, 0).comboBox.setSelectedId (6, juce::sendNotificationSync);
    const auto end = entry->endDate;
    EXPECT_EQ (shown (11, 0), (std::vector<int> { 2026, 6, 11, 15, 35 }));
    EXPECT_EQ (entry->dateTime, C_aprilStart);

    // Weekly keeps the end; back to one time keeps it but shows "N/A".
    box (10, 0).comboBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (entry->endDate, end);
    box (10, 0).comboBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (entry->recurrence, 0);
    EXPECT_EQ (entry->endDate, end);
    EXPECT_EQ (shown (11, 0), (std::vector<int> (5, 9999)));
    EXPECT_FALSE (box (11, 0).isEnabled());

    // "N/A" is never taken from a box.
    box (5, 0).comboBox.setSelectedId (9999, juce::sendNotificationSync);
    // The box returns to the shown year only through the message loop, so the loop is pumped for
    // up to 5000 ms; the stored start never changes.
    XpumpMessageLoopUntil ([&] { return box (5, 0).comboBox.getSelectedId() == 2026; }, 5000);
    EXPECT_EQ (box (5, 0).comboBox.getSelectedId(), 2026);
    EXPECT_EQ (entry->dateTime, C_aprilStart);
}

// In date order a start change resorts the rows and sends one resize notice. In name order the
// same kind of change only repaints and sends none.
TEST_F (SchedulerTable, DateOrderResortsOnAStartChangeNameOrderRepaintsOnly)
{
    addEntry ("Early", C_aprilStart);
    addEntry ("Late", C_aprilStart + 2 * 86400000);
    attach();
    // buttonClicked is called directly to switch to date order, and the active sort button is
    // drawn grey.
    table.buttonClicked (&table.sortByDateButton);
    ASSERT_EQ (namesShown(), juce::StringArray ({ "Early", "Late" }));
    EXPECT_EQ (table.sortByDateButton.findColour (juce::TextButton::buttonColourId), juce::Colours::grey);
    // The sizes from attaching and sorting are forgotten so that only the resort is counted.
    sizes.sizes.clear();

    // Early moves to the 20th: after Late. The box of row 0 then shows Late's day.
    auto* dayBox = &box (7, 0);
    dayBox->comboBox.setSelectedId (20, juce::sendNotificationSync);
    EXPECT_EQ (namesShown(), juce::StringArray ({ "Late", "Early" }));
    EXPECT_EQ (sizes.sizes.size(), 1u);
    // Late starts two days after 10 April, on the 12th. The same cell component, now in row 0,
    // shows that day and takes it as its last accepted ID.
    EXPECT_EQ (dayBox->comboBox.getSelectedId(), 12);
    EXPECT_EQ (dayBox->lastID, 12);
    EXPECT_EQ (box (7, 1).comboBox.getSelectedId(), 20);

    table.buttonClicked (&table.sortByNameButton);
    ASSERT_EQ (namesShown(), juce::StringArray ({ "Early", "Late" }));
    sizes.sizes.clear();
    // Day 1 on Late, row 1, would put it first in date order, but in name order the rows stay
    // where they are and no resize is sent.
    box (7, 1).comboBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (namesShown(), juce::StringArray ({ "Early", "Late" }));
    EXPECT_TRUE (sizes.sizes.empty());
    EXPECT_EQ (box (7, 1).comboBox.getSelectedId(), 1);
}

// Each case types into Alpha's name cell and reads the prompts. An empty name, a name with a
// double quote, or a name matching an entry's name in any letter case (Alpha's own included) is
// refused and the name is kept. A 40-character name is accepted.
TEST_F (SchedulerTable, NamesAreCheckedWithoutALengthLimit)
{
    auto* first = addEntry ("Alpha", C_aprilStart);
    addEntry ("Beta", C_aprilStart);
    attach();
    const juce::String used ("Schedule name has already been used. Please select a different name!");
    struct Case { juce::String text; bool renamed; juce::String message; };
    const Case cases[] = {
        { "", false, "Component name cannot be empty. Please Retry!" },
        { "a\"b", false, "Name not valid. Cannot contain invalid char : \"" },
        { "BETA", false, used },
        { "alpha", false, used },
        { juce::String::repeatedString ("x", 40), true, {} },
    };
    for (const auto& c : cases)
    {
        // The row is looked up on every pass, since an accepted rename refills the table in name
        // order and moves the entry.
        auto* cell = cellOf<XTextEditorTableComponent> (table, 2, table.rows.indexOf (first));
        ASSERT_NE (cell, nullptr);
        typeName (*cell, c.text);
        const auto messages = takeMessages (prompt);
        EXPECT_EQ (messages, c.message.isEmpty() ? juce::StringArray() : juce::StringArray (c.message)) << c.text;
        EXPECT_EQ (first->name, c.renamed ? c.text : juce::String ("Alpha")) << c.text;
    }
    // Renamed in name order: the table was refilled and the entry moved down.
    EXPECT_EQ (namesShown(), juce::StringArray ("Beta", juce::String::repeatedString ("x", 40)));
}

// Column 16 deletes a row. The question for row 1 names it "Scheduler Item : 2", and answering No
// returns false and keeps both entries.
TEST_F (SchedulerTable, DeleteRemovesThisVeryEntry)
{
    addEntry ("Alpha", C_aprilStart);
    auto* beta = addEntry ("Beta", C_aprilStart);
    attach();

    prompt.okAnswers = { false };
    EXPECT_FALSE (table.XperformAction (1, 16, 0));
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].message, "Removing Scheduler Item : 2\n\n\nDo you want to proceed?");
    EXPECT_EQ (scheduler->children.size(), 2);

    // The entry goes while the question is open.
    prompt.shown.clear();
    // Beta is removed while the question is open, so going on finds no entry and the table reports
    // it instead of deleting another.
    prompt.whileWaiting = [&] { scheduler->XremoveChild (beta); };
    EXPECT_FALSE (table.XperformAction (1, 16, 0));
    EXPECT_EQ (takeMessages (prompt), juce::StringArray ({ "Removing Scheduler Item : 2\n\n\nDo you want to proceed?",
                                                           "Error deleting schedule object. Object NOT found!" }));
    prompt.whileWaiting = nullptr;
    // The table is refreshed by hand to drop the removed entry's row.
    table.XupdateScreen();
    ASSERT_EQ (table.getNumRows(), 1);

    // The last row's own button: its cell is deleted by the refresh.
    juce::Component::SafePointer<XButtonTableComponent> cell (cellOf<XButtonTableComponent> (table, 16, 0));
    ASSERT_NE (cell.getComponent(), nullptr);
    cell->button.triggerClick();
    // The row count reaches zero only after the message loop runs, so the loop is pumped for up to
    // 5000 ms.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return table.getNumRows() == 0; }, 5000));
    EXPECT_EQ (scheduler->children.size(), 0);
    EXPECT_EQ (cell.getComponent(), nullptr);
    // With no rows the table reports 1050 by 110; the picture test shows that each row adds 22.
    EXPECT_EQ (sizes.sizes.back(), std::make_pair (1050, 110));
}

// The refresh after a start change in date order drops the rows of entries that left the
// scheduler meanwhile: the option box that reported the change may be deleted by it.
TEST_F (SchedulerTable, DateChangeWhoseRefreshDropsItsOwnRow)
{
    // A is removed behind the table's back after sorting by date, so B is still shown in row 1
    // with a stale row 0.
    auto* first = addEntry ("A", C_aprilStart);
    auto* last = addEntry ("B", C_aprilStart + 86400000);
    attach();
    table.buttonClicked (&table.sortByDateButton);
    scheduler->XremoveChild (first);

    // Minute ID 1 on B's row sets 14:00:00.000 on 11 April: C_aprilStart + 86400000 - 34 * 60000 -
    // 56789. The refresh leaves one row and deletes the box that reported the change, and B's
    // minute box, now in row 0, shows ID 1.
    juce::Component::SafePointer<XComboBoxTableComponent> cell (&box (9, 1));
    cell->comboBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (cell.getComponent(), nullptr);
    ASSERT_EQ (table.getNumRows(), 1);
    EXPECT_EQ (last->dateTime, C_aprilStart + 86400000 - 34 * 60000 - 56789);
    EXPECT_EQ (box (9, 0).comboBox.getSelectedId(), 1);

    // A name change in name order does the same to the name cell.
    table.buttonClicked (&table.sortByNameButton);
    // Z joins and the table is refreshed, giving B in row 0 and Z in row 1. B is then removed
    // unseen, so renaming Z through row 1 refreshes away the cell being typed in.
    auto* again = addEntry ("Z", C_aprilStart);
    table.XupdateScreen();
    scheduler->XremoveChild (last);
    juce::Component::SafePointer<XTextEditorTableComponent> nameCell (cellOf<XTextEditorTableComponent> (table, 2, 1));
    ASSERT_NE (nameCell.getComponent(), nullptr);
    typeName (*nameCell, "Y");
    EXPECT_EQ (again->name, "Y");
    EXPECT_EQ (nameCell.getComponent(), nullptr);
}

// A second table is built under the application's look and feel, snapshotted and written out as a
// picture. The table is destroyed before the default look and feel is cleared. Three rows of 22
// pixels plus 110 give the picture's height, and the pixel at (1000, 10) has the editor colour.
TEST_F (SchedulerTable, PictureShowsBoxesAndDisabledEnds)
{
    addEntry ("Daily", C_aprilStart, 1, 4);
    addEntry ("Once", C_aprilStart + 3 * 86400000, 0, 4);
    addEntry ("Weekly", 1792836000000, 2, 1000);

    // A table made in the application's look, as the application makes it.
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    auto shownTable = std::make_unique<XSchedulerTable>();
    shownTable->Xattach (scheduler, fixture.project.get());
    deliverPostedMessages();
    const auto picture = shownTable->createComponentSnapshot (shownTable->getLocalBounds());
    // In name order row 1 is "Once", a one-time entry, so its first end box shows N/A and is
    // disabled.
    auto* endBox = cellOf<XComboBoxTableComponent> (*shownTable, 11, 1);
    ASSERT_NE (endBox, nullptr);
    EXPECT_EQ (endBox->comboBox.getText(), "N/A");
    EXPECT_FALSE (endBox->isEnabled());
    shownTable.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    ASSERT_TRUE (testpictures::writeArtefact (picture, "editors", "SchedulerTable.png"));
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1050, 3 * 22 + 110));
    EXPECT_EQ (picture.getPixelAt (1000, 10), XGUIConstant::C_editorColour);
}

} // namespace schedulertabletest
