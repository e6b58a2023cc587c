/*
 * Checks the 3rd party control table against a fixture project, with a scripted prompt standing in
 * for message boxes. Each test adds entries to the fixture, attaches the table, then reads cell
 * text, types names into editor cells, or clicks sort and delete buttons. It then checks the rows,
 * the boxes shown and the sizes sent to a listener. After attaching, posted messages must be
 * delivered before cells are read. The table is declared after the fixture, so it is destroyed
 * before the project it was attached to.
 */
#include "editors/EditorTableFixture.h"
#include "editors/XSM3rdPartyControlTable.h"
#include "support/XTestPictures.h"
#include "gui/look/XLookAndFeel.h"

namespace thirdpartycontroltabletest
{

using namespace editortables;

namespace
{
    // Each test gets a fresh prompt, fixture project, unattached table and size recorder.
    class ThirdPartyTable : public ::testing::Test
    {
    protected:
        // Reads column 2 of every row in the table's current order, so the result shows both the
        // names and the sort order.
        juce::StringArray namesShown()
        {
            juce::StringArray names;
            for (int row = 0; row < table.getNumRows(); ++row)
                names.add (table.xcellText (row, 2));
            return names;
        }

        // The recorder is registered only after the attach call, so anything it holds comes from
        // the posted messages or from later steps.
        void attach()
        {
            table.Xattach (fixture.thirdParty, fixture.project.get());
            table.XaddListResizedListener (&sizes);
            // The header lays its columns out asynchronously, refilling the cells.
            deliverPostedMessages();
        }

        XScriptedUserPrompt prompt;
        TableProject fixture;
        XSM3rdPartyControlTable table;
        SizeRecorder sizes;
    };

    // Title expected on the warning box shown when an entry to delete is no longer in the list.
    const juce::String C_warningTitle ("Warning Detected!");
}

// The fixture already holds an entry, but an unattached table has no rows. It refuses edits and
// actions on row 0 without showing a box and makes no cell component. XupdateScreen still gives it
// the empty height of 110 at width 950.
TEST_F (ThirdPartyTable, UnattachedTableHasNoRowsAndRefusesEdits)
{
    fixture.addEntry ("Gain", 1);
    EXPECT_EQ (table.getNumRows(), 0);
    juce::String text ("Other");
    EXPECT_FALSE (table.XupdateStringValue (0, 2, text));
    EXPECT_FALSE (table.XperformAction (0, 10, 0));
    EXPECT_EQ (table.refreshComponentForCell (0, 2, false, nullptr), nullptr);
    EXPECT_TRUE (prompt.shown.empty());
    table.XupdateScreen();
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (0, 0, 950, 110));
}

TEST_F (ThirdPartyTable, ColumnsShowTheEntryAndItsParameter)
{
    fixture.addEntry ("Gain", 4, 2, 7, 3, 1);
    fixture.addEntry ("NoChannel", 5, 255, 7, 3, 0);
    fixture.addEntry ("OtherModule", 6, 0, 7, 9, 0);
    fixture.addEntry ("NoDevice", 1, 0, 42, 3, 0);
    attach();

    // Rows are sorted by name, so NoDevice, added last, comes before OtherModule.
    ASSERT_EQ (namesShown(), juce::StringArray ({ "Gain", "NoChannel", "NoDevice", "OtherModule" }));
    struct Case { int row; int column; const char* text; };
    // Column 1 numbers the rows from 1 whatever the entry is: row 0 shows 1 and row 3 shows 4.
    const Case cases[] = {
        { 0, 1, "1" }, { 3, 1, "4" },
        { 0, 3, "Main DSP" }, { 0, 4, "Mod3" }, { 0, 5, "3" }, { 0, 6, "2" }, { 0, 7, "Par3.4" },
        { 0, 8, "-80.5dB : 10dB" }, { 0, 9, "-805 : 100" },
        { 1, 5, "N/A" },
        // A module the device does not know, a device that is not in the project.
        { 3, 4, "Mod9" }, { 3, 8, "0 : 0" }, { 3, 9, "0 : 0" },
        { 2, 3, "" }, { 2, 4, "" }, { 2, 8, "0 : 0" }, { 2, 9, "0 : 0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (table.xcellText (c.row, c.column), c.text) << c.row << "/" << c.column;

    // The height is 22 per row plus 110, so 4 rows give 198. The list box starts at y 80 and is 4
    // × 22 + 30 = 118 high, so it ends at the table's bottom.
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> (0, 0, 950, 4 * 22 + 110));
    EXPECT_EQ (table.listBox.getBounds(), juce::Rectangle<int> (0, 80, 950, 4 * 22 + 30));
    EXPECT_TRUE (sizes.sizes.empty()) << "attaching tells no listener";
    // Column 2 holds text editors for the names and column 10 holds the delete buttons, checked
    // here on the last row.
    EXPECT_NE (cellOf<XTextEditorTableComponent> (table, 2, 3), nullptr);
    EXPECT_NE (cellOf<XButtonTableComponent> (table, 10, 3), nullptr);
}

// Each case types a name into Gain's cell, then checks the box shown, whether Gain was renamed and
// what the cell shows afterwards. Only the last case, a 32-character name, is accepted; 33
// characters are refused.
TEST_F (ThirdPartyTable, NamesAreCheckedBeforeTheEntryIsRenamed)
{
    auto* gain = fixture.addEntry ("Gain", 1);
    fixture.addEntry ("Level", 2);
    attach();
    // The invalid characters are appended once each and not in typed order: "a b\"c=" reports =
    // first, then the quote, then the space.
    const juce::String invalid ("Name not valid. Cannot contain invalid char : ");
    const juce::String tooLong ("3rd party control string name can only be max 32 characters long. Please re-enter a shorter name!");
    const juce::String used ("Control object name has already been used. Please select a different name!");
    struct Case { juce::String text; bool renamed; juce::String message; };
    // Used names are compared without regard to case. GAIN clashes with the entry's own name and
    // level with the other entry, yet Gain typed unchanged passes with no box.
    const Case cases[] = {
        { "", false, "Component name cannot be empty. Please Retry!" },
        { "Gain", false, {} },   // unchanged: accepted without a box
        { juce::String::repeatedString ("a", 33), false, tooLong },
        { "a=b", false, invalid + "=" },
        { "a b\"c=", false, invalid + "=\" " },
        { "GAIN", false, used },      // the list's own name, other case
        { "level", false, used },
        { juce::String::repeatedString ("b", 32), true, {} },
    };
    for (const auto& c : cases)
    {
        // The cell is looked up again on every pass because a rename can refresh the table and
        // replace its cell components.
        auto* cell = cellOf<XTextEditorTableComponent> (table, 2, table.rows.indexOf (gain));
        ASSERT_NE (cell, nullptr);
        typeName (*cell, c.text);
        const auto messages = takeMessages (prompt);
        if (c.message.isEmpty())
            EXPECT_TRUE (messages.isEmpty()) << c.text << ": " << messages.joinIntoString ("|");
        else
            EXPECT_EQ (messages, juce::StringArray (c.message)) << c.text;
        EXPECT_EQ (gain->name, c.renamed ? c.text : juce::String ("Gain")) << c.text;
        // A refused name puts the last accepted one back into the cell.
        auto* shownCell = cellOf<XTextEditorTableComponent> (table, 2, table.rows.indexOf (gain));
        ASSERT_NE (shownCell, nullptr);
        EXPECT_EQ (shownCell->editor.getText(), gain->name) << c.text;
    }
    EXPECT_EQ (prompt.shown.size(), 0u);
    // The registry stores keys made by XgenerateNameKey. After the accepted rename, the old key
    // must be gone and the new one present.
    auto* names = fixture.thirdParty->nameRegistry.get();
    ASSERT_NE (names, nullptr);
    EXPECT_FALSE (names->names.contains (XUniqueName::XgenerateNameKey ("Gain")));
    EXPECT_TRUE (names->names.contains (XUniqueName::XgenerateNameKey (gain->name)));
}

// In device order a rename only changes the row's text and causes no resize. In name order the
// renamed entry moves and the table refreshes once. The edited cell then belongs to the entry that
// moved into its row.
TEST_F (ThirdPartyTable, RenameMovesTheRowOnlyInNameOrder)
{
    // Device order: Alpha (device 7) before Zulu (device 9).
    fixture.addEntry ("Alpha", 1, 0, 7);
    fixture.addEntry ("Zulu", 2, 0, 9);
    attach();

    table.buttonClicked (&table.sortByDeviceButton);
    ASSERT_EQ (namesShown(), juce::StringArray ({ "Alpha", "Zulu" }));
    sizes.sizes.clear();
    // Zz would sort after Zulu by name, but device order keeps Alpha's row first.
    typeName (*cellOf<XTextEditorTableComponent> (table, 2, 0), "Zz");
    EXPECT_EQ (namesShown(), juce::StringArray ({ "Zz", "Zulu" }));
    EXPECT_TRUE (sizes.sizes.empty()) << "no refresh in device order";

    table.buttonClicked (&table.sortByNameButton);
    // Switching to name order puts Zz after Zulu and gives Zz row 1.
    ASSERT_EQ (namesShown(), juce::StringArray ({ "Zulu", "Zz" }));
    sizes.sizes.clear();
    auto* cell = cellOf<XTextEditorTableComponent> (table, 2, 1);
    // Beta sorts before Zulu, so the edited entry moves from row 1 to row 0.
    typeName (*cell, "Beta");
    EXPECT_EQ (namesShown(), juce::StringArray ({ "Beta", "Zulu" }));
    ASSERT_EQ (sizes.sizes.size(), 1u);
    // The row's cell now shows the entry that moved in; Escape keeps that name.
    EXPECT_EQ (cell->editor.getText(), "Zulu");
    // Escape drops the typed text and leaves the editor on the name of the entry now in that row.
    typeName (*cell, "Typed", juce::KeyPress::escapeKey);
    EXPECT_EQ (cell->editor.getText(), "Zulu");
    EXPECT_EQ (cellOf<XTextEditorTableComponent> (table, 2, 0)->editor.getText(), "Beta");
}

// The active sort button is grey and the other is light grey. A click through triggerClick arrives
// asynchronously, so the test pumps the message loop until a size is reported. Calling
// buttonClicked directly acts at once.
TEST_F (ThirdPartyTable, SortButtonsSwapColoursAndReportTheSize)
{
    fixture.addEntry ("B", 1, 0, 7);
    fixture.addEntry ("A", 2, 0, 9);
    fixture.addEntry ("C", 3, 0, 8);
    attach();
    const auto colourOf = [] (juce::TextButton& b) { return b.findColour (juce::TextButton::buttonColourId); };
    EXPECT_EQ (colourOf (table.sortByNameButton), juce::Colours::grey);
    EXPECT_EQ (colourOf (table.sortByDeviceButton), juce::Colours::lightgrey);

    table.sortByDeviceButton.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! sizes.sizes.empty(); }, 5000));
    EXPECT_FALSE (table.sortByName);
    // Device order follows the devices given to the entries, 7, 8 and 9, which puts B, C, A.
    EXPECT_EQ (namesShown(), juce::StringArray ({ "B", "C", "A" }));
    EXPECT_EQ (colourOf (table.sortByNameButton), juce::Colours::lightgrey);
    EXPECT_EQ (colourOf (table.sortByDeviceButton), juce::Colours::grey);
    // Width 950 and 3 × 22 + 110 = 176.
    EXPECT_EQ (sizes.sizes.back(), std::make_pair (950, 3 * 22 + 110));

    table.buttonClicked (&table.sortByNameButton);
    EXPECT_EQ (namesShown(), juce::StringArray ({ "A", "B", "C" }));
    // The direct call reported its size synchronously, as the second entry.
    EXPECT_EQ (sizes.sizes.size(), 2u);
}

// Column 10 with action 0 asks Yes or No before deleting; any other action code returns true
// without asking. In name order row 1 is Mute.
TEST_F (ThirdPartyTable, DeleteAsksFirstAndRemovesTheEntry)
{
    fixture.addEntry ("Gain", 1);
    fixture.addEntry ("Mute", 2);
    attach();

    // "No" keeps the entry.
    prompt.okAnswers = { false };
    EXPECT_FALSE (table.XperformAction (1, 10, 0));
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_QUESTION);
    EXPECT_EQ (prompt.shown[0].title, "Please Select");
    EXPECT_EQ (prompt.shown[0].okText, "Yes");
    EXPECT_EQ (prompt.shown[0].cancelText, "No");
    EXPECT_EQ (prompt.shown[0].message, "Removing 3rd Party Control Config \"Mute\".\n\n\nDo you want to proceed?");
    EXPECT_EQ (fixture.thirdParty->children.size(), 2);
    prompt.shown.clear();

    // Other actions do nothing.
    EXPECT_TRUE (table.XperformAction (1, 10, 3));
    EXPECT_TRUE (prompt.shown.empty());

    // "Yes" through the last row's button: the refresh deletes that very cell.
    juce::Component::SafePointer<XButtonTableComponent> cell (cellOf<XButtonTableComponent> (table, 10, 1));
    ASSERT_NE (cell.getComponent(), nullptr);
    cell->button.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return table.getNumRows() == 1; }, 5000));
    EXPECT_EQ (namesShown(), juce::StringArray ("Gain"));
    EXPECT_EQ (fixture.thirdParty->children.size(), 1);
    EXPECT_EQ (cell.getComponent(), nullptr);
    // One row left: 22 + 110 = 132.
    EXPECT_EQ (sizes.sizes.back(), std::make_pair (950, 22 + 110));
}

// whileWaiting removes the entry while the confirmation box is open, so the delete finds nothing
// and shows a second box, the warning.
TEST_F (ThirdPartyTable, EntryGoneWhileAskingIsNotFound)
{
    auto* gain = fixture.addEntry ("Gain", 1);
    attach();
    prompt.whileWaiting = [&] { fixture.thirdParty->XremoveChild (gain); };
    EXPECT_FALSE (table.XperformAction (0, 10, 0));
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, C_warningTitle);
    EXPECT_EQ (prompt.shown[1].message, "Error deleting control object. Object NOT found!");

    // The row is stale until the next refresh: read as empty, edits refused with a box.
    prompt.whileWaiting = nullptr;
    prompt.shown.clear();
    EXPECT_EQ (table.xcellText (0, 2), "");
    // Painting the stale row's name cell must cope with the missing entry; the test only needs it
    // to return.
    juce::Image image (juce::Image::ARGB, 100, 22, true);
    juce::Graphics g (image);
    table.paintCell (g, 0, 2, 100, 22, false);
    juce::String text ("New");
    EXPECT_FALSE (table.XupdateStringValue (0, 2, text));
    EXPECT_FALSE (table.XperformAction (0, 10, 0));
    EXPECT_EQ (takeMessages (prompt), juce::StringArray ({ "Cannot rename control object. Object NOT found!",
                                                           "Error deleting control object. Object NOT found!" }));
    // XupdateScreen rebuilds the rows from the list, which is now empty.
    table.XupdateScreen();
    EXPECT_EQ (table.getNumRows(), 0);
}

// The refresh after a rename in name order drops the rows of entries that left the list
// meanwhile: the cell that reported the name may be deleted while it waits for the answer.
TEST_F (ThirdPartyTable, RenameWhoseRefreshDropsItsOwnRow)
{
    auto* first = fixture.addEntry ("A", 1);
    auto* last = fixture.addEntry ("B", 2);
    attach();
    // The table is not told of the removal, so row 0 is stale and B stays in row 1 until the
    // rename's refresh.
    fixture.thirdParty->XremoveChild (first);

    juce::Component::SafePointer<XTextEditorTableComponent> cell (cellOf<XTextEditorTableComponent> (table, 2, 1));
    ASSERT_NE (cell.getComponent(), nullptr);
    typeName (*cell, "C");
    EXPECT_EQ (last->name, "C");
    // The SafePointer going null shows that the editing cell was deleted during its own callback.
    EXPECT_EQ (cell.getComponent(), nullptr);
    ASSERT_EQ (table.getNumRows(), 1);
    EXPECT_EQ (cellOf<XTextEditorTableComponent> (table, 2, 0)->editor.getText(), "C");
    EXPECT_TRUE (prompt.shown.empty());
}

// Snapshots a table drawn in the application's look, saves it as a picture artefact and probes a
// few pixels.
TEST_F (ThirdPartyTable, PictureShowsHelpSortButtonsAndRows)
{
    fixture.addEntry ("Main_Gain_1", 4, 0, 7, 3, 0);
    fixture.addEntry ("NoChannel", 5, 255, 7, 3, 2);
    fixture.addEntry ("Unknown", 1, 0, 42, 3, 0);

    // A table made in the application's look, as the application makes it.
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    auto shownTable = std::make_unique<XSM3rdPartyControlTable>();
    shownTable->Xattach (fixture.thirdParty, fixture.project.get());
    deliverPostedMessages();
    const auto picture = shownTable->createComponentSnapshot (shownTable->getLocalBounds());
    // The rows start below the header, and the header starts at y 80 like the list box.
    const int headerBottom = 80 + shownTable->listBox.getHeader().getHeight();
    // The table is released before the default look is cleared, so it never outlives the look it
    // paints with.
    shownTable.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    ASSERT_TRUE (testpictures::writeArtefact (picture, "editors", "ThirdPartyControlTable.png"));
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 950, 3 * 22 + 110));
    // The help label's background, the odd row's grey and the unfilled even row.
    EXPECT_EQ (picture.getPixelAt (900, 10), XGUIConstant::C_editorColour);
    // Rows are 22 high, so an offset of 11 lands mid-row: row 1 is grey and row 0 is not. Alpha is
    // forced to 255 so only the colour is compared.
    EXPECT_EQ (picture.getPixelAt (15, headerBottom + 22 + 11).withAlpha ((juce::uint8) 255), juce::Colour (0xffeeeeee));
    EXPECT_NE (picture.getPixelAt (15, headerBottom + 11).withAlpha ((juce::uint8) 255), juce::Colour (0xffeeeeee));
    // The names are written in dark text.
    const auto dark = [] (juce::Colour c) { return c.getBrightness() < 0.3f; };
    // Counts dark pixels in the first row's band, starting at x 42 and 160 wide. More than 10
    // means text was drawn there.
    EXPECT_GT (testpictures::countWhere (picture, { 42, headerBottom, 160, 22 }, dark), 10);
}

} // namespace thirdpartycontroltabletest
