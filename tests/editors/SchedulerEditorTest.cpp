/*
 * Tests the scheduler editor directly and inside the host window. The fixture builds a project and
 * points the schedule entries' wall clock at FixedClock, so a new entry's dateTime equals
 * FixedClock::now. The destructor puts the system clock back and deletes the side panels.
 * makeEditor obtains the editor through the scheduler and hands over ownership. dragOf wraps a
 * pointer in drag data of a given type, so tests can call isInterestedInDragSource and itemDropped
 * without a real drag. The tests cover layout, entries from drops, drops that add nothing, a
 * scheduler that refuses children, and a host picture.
 */
#include "editors/EditorTableFixture.h"
#include "model/ModelTestSupport.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XSchedulerEditor.h"
#include "containers/XProjectPreset.h"
#include "editors/XComponentSelectionDisplay.h"
#include "editors/XComponentSelectionPanel.h"
#include "gui/look/XLookAndFeel.h"
#include "support/XEditorHostWindow.h"
#include "support/XTestPictures.h"

namespace schedulereditortest
{

using namespace editortables;

namespace
{
    using Entry = XProjectScheduleComponent;

    struct FixedClock
    {
        static juce::int64 now;
        // Stands in for the system clock through Entry::C_wallClock. It returns whatever the test
        // stored in now.
        static juce::int64 read() { return now; }
    };
    juce::int64 FixedClock::now = 0;

    // A scheduler that takes no entry.
    struct RefusingScheduler : XProjectScheduleContainer
    {
        // Refuses every child, so the editor's add path always fails.
        bool XaddChild (XBaseObject*) override { return false; }
    };

    class SchedulerEditor : public ::testing::Test
    {
    protected:
        SchedulerEditor()
        {
            scheduler = fixture.project->scheduler.get();
            FixedClock::now = 1775824496789;   // 2026-04-10 12:34:56.789 UTC
            // Every entry made after this line reads its time from FixedClock.
            Entry::C_wallClock = &FixedClock::read;
            preset.presetID = 4;
        }
        ~SchedulerEditor() override
        {
            // Restored here, or every later test would keep the fixed time.
            Entry::C_wallClock = &Entry::XreadSystemClock;
            // Drops refresh the side panels, which would outlive the test otherwise.
            XEditorSidePanels::XdeletePanels();
        }

        // The scheduler reports the editor kind through kind, which starts at -1 and must come
        // back as 3. A failed cast gives a null pointer, and the EXPECT records it.
        std::unique_ptr<XSchedulerEditor> makeEditor()
        {
            VelmarEditingPanelType kind = -1;
            juce::Array<XBaseObject*> editors;
            EXPECT_TRUE (scheduler->XcreateObjectEditor (nullptr, kind, editors));
            EXPECT_EQ (kind, 3);
            auto* editor = dynamic_cast<XSchedulerEditor*> (editors.getFirst());
            EXPECT_NE (editor, nullptr);
            return std::unique_ptr<XSchedulerEditor> (editor);
        }

        // The var holds the new drag data, which carries the type and the untouched pointer. The
        // details have no source component and a zero position.
        static juce::DragAndDropTarget::SourceDetails dragOf (void* data, XDragAndDropType type = 13)
        {
            return { juce::var (new XDragAndDropData (type, data)), nullptr, {} };
        }

        XScriptedUserPrompt prompt;
        TableProject fixture;
        XProjectScheduleContainer* scheduler = nullptr;
        XProjectPreset preset;
    };
}

// The table takes no clicks itself but passes them to its children. With no entries it spans the
// full 1050 width at 110 high.
TEST_F (SchedulerEditor, SchedulerShowsItsTableOnACanvasAsTallAsTheRows)
{
    auto editor = makeEditor();
    EXPECT_EQ (editor->table.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->table.isVisible());
    bool own = true, children = false;
    editor->table.getInterceptsMouseClicks (own, children);
    EXPECT_FALSE (own);
    EXPECT_TRUE (children);
    EXPECT_EQ (scheduler->containerWidth, 1050);
    EXPECT_EQ (scheduler->containerHeight, 400);
    EXPECT_EQ (editor->table.getBounds(), juce::Rectangle<int> (0, 0, 1050, 110));
}

TEST_F (SchedulerEditor, DroppedPresetBecomesAOneTimeEntryStartingNow)
{
    auto editor = makeEditor();
    auto details = dragOf (&preset);
    ASSERT_TRUE (editor->isInterestedInDragSource (details));
    // One drop adds one entry named Schedule_1 for preset 4. It starts at FixedClock::now with
    // recurrence 0 and has a non-zero component ID.
    editor->itemDropped (details);

    ASSERT_EQ (scheduler->children.size(), 1);
    auto* entry = dynamic_cast<Entry*> (scheduler->children.getFirst());
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->name, "Schedule_1");
    EXPECT_EQ (entry->presetID, 4);
    EXPECT_EQ (entry->dateTime, FixedClock::now);
    EXPECT_EQ (entry->recurrence, 0);
    EXPECT_NE (entry->componentID, 0);
    EXPECT_EQ (editor->table.getNumRows(), 1);
    EXPECT_EQ (editor->table.xcellText (0, 3), "5");
    EXPECT_EQ (XSchedulerTable::XgetItemID (*entry, 11), 9999);
    EXPECT_FALSE (editor->autoSelectNewObjects);

    // A second drop: the name the scheduler's name table proposes.
    const auto expected = scheduler->nameRegistry->XgenerateName ("Schedule_1");
    EXPECT_NE (expected, "Schedule_1");
    editor->itemDropped (details);
    ASSERT_EQ (scheduler->children.size(), 2);
    EXPECT_EQ (dynamic_cast<Entry*> (scheduler->children[1])->name, expected);
    EXPECT_EQ (editor->table.getNumRows(), 2);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (SchedulerEditor, DropsWithoutAPresetAddNothing)
{
    auto editor = makeEditor();
    // Only "preset item without data" is accepted, yet it still adds nothing, because there is no
    // preset to point at.
    struct Case { const char* what; XDragAndDropType type; void* data; bool editing; bool interested; };
    const Case cases[] = {
        { "no preset defined item", 0, &preset, true, false },
        { "preset item without data", 13, nullptr, true, true },
        { "panel controls", 7, &preset, true, false },
        { "not editing", 13, &preset, false, false },
    };
    for (const auto& c : cases)
    {
        // Editing is switched per case, so the last case runs with editing off.
        editor->XsetEditingState (c.editing);
        auto details = dragOf (c.data, c.type);
        EXPECT_EQ (editor->isInterestedInDragSource (details), c.interested) << c.what;
        editor->itemDropped (details);
        EXPECT_EQ (scheduler->children.size(), 0) << c.what;
    }
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (SchedulerEditor, RefusedEntryLeavesNothingBehind)
{
    RefusingScheduler refusing;
    // The editor finds its project through the scheduler's parent, which the next assertion
    // checks.
    refusing.parent = fixture.project.get();
    auto editor = std::make_unique<XSchedulerEditor> (&refusing);
    ASSERT_EQ (editor->projectContainer, fixture.project.get());
    const auto height = refusing.containerHeight;
    editor->itemDropped (dragOf (&preset));
    EXPECT_EQ (refusing.children.size(), 0);
    EXPECT_EQ (editor->table.getNumRows(), 0);
    // A refused entry must not grow the container either.
    EXPECT_EQ (refusing.containerHeight, height);
    modeltest::LogCapture log;
    // A null object fails and logs exactly one line.
    EXPECT_FALSE (editor->XdropOrPasteComponentToContainer (nullptr));
    EXPECT_EQ (modeltest::toLines (log.lines()),
               modeltest::Lines ({ "XSchedulerEditor::XdropOrPasteComponentToContainer: Null object or container" }));
}

// In the host beside both side panels: the library lists the project's presets, and its
// preset leaf's own drag description, dropped on the editor, adds the entry.
TEST_F (SchedulerEditor, PresetLeafOfTheLibraryDroppedInTheHost)
{
    juce::String morning ("Morning");
    ASSERT_TRUE (fixture.project->presetList->XaddProjectPresetData (4, morning, true));
    // The application look and feel gives the snapshot its real colours. It is reset after the
    // scope, once the host and editor are gone.
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    {
        auto editor = makeEditor();
        XEditorHostWindow host;
        host.setSize (1400, 420);
        host.XsetEditor (editor.get());
        host.XsetPresetList (fixture.project->presetList.get());
        auto& library = *XComponentSelectionPanel::C_Singleton->libraryTree;
        ASSERT_EQ (library.shownTreeKind, VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER);
        auto* root = library.projectPresetsRoot.get();
        ASSERT_NE (root, nullptr);
        ASSERT_EQ (root->getNumSubItems(), 1);
        // The leaf's own drag description is used as a real drag from the library would be.
        const auto description = root->getSubItem (0)->getDragSourceDescription();
        const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { 300, 200 });
        ASSERT_TRUE (editor->isInterestedInDragSource (details));
        editor->itemDropped (details);
        ASSERT_EQ (scheduler->children.size(), 1);
        EXPECT_EQ (dynamic_cast<Entry*> (scheduler->children.getFirst())->presetID, 4);
        EXPECT_EQ (editor->table.xcellText (0, 4), "Morning");

        root->setOpen (true);
        // Posted messages are delivered so the opened root is laid out before the snapshot.
        deliverPostedMessages();
        const auto picture = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "editors", "SchedulerEditorInHost.png"));
        // The editor's background right of the library, below the table.
        const auto origin = editor->getScreenPosition() - host.getScreenPosition();
        EXPECT_EQ (picture.getPixelAt (origin.x + 500, origin.y + 300), XGUIConstant::C_editorColour);
        host.XsetEditor (nullptr, true, false);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace schedulereditortest
