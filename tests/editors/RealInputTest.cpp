/*
 * Drives the editors with real X input under Xvfb, through xdotool. The first test shows an editor
 * in a host window and gives it the keyboard focus. It then types key combinations and waits until
 * the container's positions, copy buffer and selection read as each step expects. The second test
 * drags a preset leaf from the library tree onto the scheduler editor with the real mouse and
 * checks the entry it creates. Both tests return early, with a failure already recorded, when no X
 * display is set.
 */
#include "editors/EditorTestSupport.h"
#include "editors/EditorTableFixture.h"
#include "editors/RealInputSupport.h"
#include "editors/XSchedulerEditor.h"
#include "containers/XProjectPreset.h"
#include "editors/XComponentSelectionDisplay.h"
#include "editors/XComponentSelectionPanel.h"
#include "support/XEditorHostWindow.h"

namespace realinputtest
{

using namespace editortest;

namespace
{
    // Typed keys, from the X server through the window's peer, edit the model as the
    // synthetic key presses do.
    struct KeyStep
    {
        const char* keys;      // xdotool key names
        bool selectFirst;      // select the container's first item before the keys
        const char* positions; // the items afterwards, ";" between
        int copied;            // objects in the copy buffer afterwards
        int selected;          // selected objects afterwards, -1 for any
    };

    // Builds "positions | copied n", plus " | selected m" when asked, in the same form as
    // expectedOf. One string equality then checks the whole state. For example, after Right with
    // one item selected it reads "110,100 | copied 0 | selected 1". The copy count comes from the
    // static copy buffer, so it carries over from earlier steps.
    juce::String stateOf (XBaseContainer& container, const XBaseEditor& editor, bool withSelection)
    {
        juce::String state = EditorFixture::positions (container).joinIntoString (";") + " | copied "
                             + juce::String (XBaseEditor::C_globalCopyBuffer.size());
        if (withSelection)
            state << " | selected " << editor.selectedComponents.size();
        return state;
    }

    // A selected value of -1 leaves the selection part out, matching stateOf called with
    // withSelection false.
    juce::String expectedOf (const KeyStep& step)
    {
        juce::String state = juce::String (step.positions) + " | copied " + juce::String (step.copied);
        if (step.selected >= 0)
            state << " | selected " << step.selected;
        return state;
    }
}

using RealInput = EditorFixture;

TEST_F (RealInput, RealKeysReachTheFocusedEditorInTheHostWindow)
{
    if (! realinput::haveDisplay())
        return;
    container->containerWidth = 600;
    container->containerHeight = 400;
    auto& item = addItem (100, 100);
    auto& edit = surface();
    // The host holds the editor. ShownWindow only borrows it as content and must be destroyed
    // first, which the declaration order gives.
    XEditorHostWindow host;
    host.setSize (1000, 480);
    host.XsetEditor (&edit);
    realinput::ShownWindow shown (host, "Editor keys");
    ASSERT_TRUE (shown.waitUntilShown());
    // The keys go to whatever holds the X and JUCE focus, so the test stops here with the reason
    // when the editor could not get it.
    const auto focusProblem = shown.focus (edit);
    ASSERT_TRUE (focusProblem.isEmpty()) << focusProblem.toStdString();

    // Right and Down have selectFirst false, so the item must already be selected for them to move
    // it.
    select (edit, item);
    // Arrows move the selection by 10, and undo (ctrl+z) reverts the last edit. Paste puts the
    // copy at 130,120, beside the original at 110,100. Cut, Delete and BackSpace each remove the
    // item and undo brings it back. Escape clears the selection to 0.
    const KeyStep steps[] = {
        { "Right", false, "110,100", 0, 1 },
        { "Down", false, "110,110", 0, 1 },
        { "ctrl+z", false, "110,100", 0, -1 },
        { "ctrl+c", true, "110,100", 1, 1 },
        { "ctrl+v", false, "110,100;130,120", 1, 1 },
        { "ctrl+z", false, "110,100", 1, -1 },
        { "ctrl+x", true, "", 1, -1 },
        { "ctrl+z", false, "110,100", 1, -1 },
        { "Delete", true, "", 1, -1 },
        { "ctrl+z", false, "110,100", 1, -1 },
        { "BackSpace", true, "", 1, -1 },
        { "ctrl+z", false, "110,100", 1, -1 },
        { "Escape", true, "110,100", 1, 0 },
    };
    int index = 0;
    for (const auto& step : steps)
    {
        // Each failure is labelled with the step's index and keys, such as "4 ctrl+v".
        SCOPED_TRACE (juce::String (index++) + " " + step.keys);
        if (step.selectFirst)
        {
            // After an undo the selection is unchecked (-1), so it is cleared and exactly one
            // object is selected before the next key.
            edit.xdeSelectAll();
            ASSERT_FALSE (container->children.isEmpty());
            select (edit, *container->children.getFirst());
            ASSERT_EQ (edit.selectedComponents.size(), 1);
        }
        // The 30 ms delay goes between the key events of a combination such as ctrl+z.
        ASSERT_TRUE (realinput::xdotool ({ "key", "--delay", "30", step.keys }));
        const auto expected = expectedOf (step);
        const bool withSelection = step.selected >= 0;
        // Key events reach the window asynchronously, so the state is polled for up to five
        // seconds. The EXPECT_EQ below prints the actual and expected strings when it never
        // matched.
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return stateOf (*container, edit, withSelection) == expected; }, 5000));
        EXPECT_EQ (stateOf (*container, edit, withSelection), expected);
        // Still the editor that takes the keys.
        ASSERT_TRUE (edit.hasKeyboardFocus (false));
    }
    // Removes the editor from the host before the host is destroyed at the end of the test.
    host.XsetEditor (nullptr, true, false);
}

namespace
{
    // The scripted prompt records any prompt shown, which the test expects to be none.
    class RealInputScheduler : public ::testing::Test
    {
    protected:
        XScriptedUserPrompt prompt;
        editortables::TableProject fixture;
    };
}

// A preset leaf dragged with the real mouse from the library onto the scheduler editor
// beside it becomes an entry for that preset.
TEST_F (RealInputScheduler, RealDragOfAPresetLeafOntoTheSchedulerEditorAddsAnEntry)
{
    if (! realinput::haveDisplay())
        return;
    auto* scheduler = fixture.project->scheduler.get();
    juce::String morning ("Morning");
    // Preset 4, "Morning", gives the library exactly one leaf under its project presets root.
    ASSERT_TRUE (fixture.project->presetList->XaddProjectPresetData (4, morning, true));
    VelmarEditingPanelType kind = -1;
    juce::Array<XBaseObject*> editors;
    ASSERT_TRUE (scheduler->XcreateObjectEditor (nullptr, kind, editors));
    // The unique_ptr takes ownership of the editor the scheduler created.
    std::unique_ptr<XSchedulerEditor> editor (dynamic_cast<XSchedulerEditor*> (editors.getFirst()));
    ASSERT_NE (editor, nullptr);
    {
        XEditorHostWindow host;
        host.setSize (1100, 480);
        host.XsetEditor (editor.get());
        host.XsetPresetList (fixture.project->presetList.get());
        realinput::ShownWindow shown (host, "Scheduler drop");
        ASSERT_TRUE (shown.waitUntilShown());
        // A press sent before the window is mapped would be lost.
        ASSERT_TRUE (shown.waitForPointer());

        auto& library = *XComponentSelectionPanel::C_Singleton->libraryTree;
        auto* root = library.projectPresetsRoot.get();
        ASSERT_NE (root, nullptr);
        // Opening the root adds the leaf's row. The wait ends when the viewport holds one child
        // per row, so the leaf's position is where it is drawn.
        root->setOpen (true);
        auto& tree = *library.treeView;
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] {
            auto* content = tree.getViewport()->getViewedComponent();
            return content != nullptr && content->getNumChildComponents() == tree.getNumRowsInTree();
        }, 10000));
        ASSERT_EQ (root->getNumSubItems(), 1);
        auto* leaf = root->getSubItem (0);
        // The press point is the middle of the leaf's row height, 40 pixels into the tree,
        // converted to screen coordinates.
        const auto from = tree.localPointToGlobal (leaf->getItemPosition (true).getCentre().withX (40));
        // Below the table, on the editor's own surface.
        const auto to = editor->localPointToGlobal (juce::Point<int> (400, 250));

        ASSERT_TRUE (realinput::dragWithRealMouse (tree, from, to));

        // The drop is handled in the message loop, so the entry count is polled.
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return scheduler->children.size() == 1; }, 10000));
        ASSERT_EQ (scheduler->children.size(), 1);
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (scheduler->children.getFirst());
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->presetID, 4);
        EXPECT_EQ (editor->table.getNumRows(), 1);
        EXPECT_EQ (editor->table.xcellText (0, 4), "Morning");
        EXPECT_TRUE (prompt.shown.empty());
        host.XsetEditor (nullptr, true, false);
    }
    // The side panels outlive the host, so they are deleted once its scope has closed.
    XEditorSidePanels::XdeletePanels();
}

} // namespace realinputtest
