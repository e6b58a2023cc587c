/*
 * Tests the editors' shared copy and paste. Copying replaces the static `C_globalCopyBuffer` with
 * parentless clones and resets the static step counter `C_nextPasteOffset` to 1. Each paste places
 * fresh clones at an offset that depends on the counter and on the shape of the buffered group.
 * Because the buffer and counter are statics, a copy made on one surface can be pasted on another.
 * The tests build items or linked blocks, select them on a surface, copy, and paste into the same
 * or another container. They then check positions, selection, undo grouping, link rebuilding,
 * container growth and the warning prompts.
 */
#include "editors/EditorTestSupport.h"

namespace copypastetest
{

using namespace editortest;

using EditorCopyPaste = EditorFixture;

namespace
{
    // Expected record of the warning that a refused or partly refused paste shows, in the scripted
    // prompt's '|'-separated form.
    const juce::String C_notPasted ("1|Warning Detected!|Some components cannot be pasted into this container. Please try again!|Ok|Cancel");
    const juce::String C_linksLost ("1|Warning Detected!|Error reconstructing some of the links of pasted objects.|Ok|Cancel");

    // Copies the prompt's shown boxes into a `juce::StringArray`, so they can be compared with
    // `EXPECT_EQ` against one expected record.
    juce::StringArray boxes (const XScriptedUserPrompt& prompt)
    {
        juce::StringArray result;
        for (auto& line : modeltest::shownBoxes (prompt))
            result.add (line);
        return result;
    }
}

TEST_F (EditorCopyPaste, CopyReplacesTheBufferWithParentlessClonesOfTheCopyableSelection)
{
    auto& a = addItem (10, 20, 30, 40);
    auto& b = addItem (100, 20);
    // b is selected but not copyable, so the second copy must hold only a's clone.
    b.copyable = false;
    auto& c = addItem (200, 20);
    a.name = "Alpha";
    auto& edit = surface();
    select (edit, c);
    edit.XcopySelectedDataModelComponents();
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);
    // Moves the counter away from its start, so the next copy can be seen resetting it to 1.
    XBaseEditor::C_nextPasteOffset = 5;

    edit.xdeSelectAll();
    select (edit, a);
    select (edit, b);
    edit.XcopySelectedDataModelComponents();
    EXPECT_EQ (XBaseEditor::C_nextPasteOffset, 1);
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);
    auto* copy = dynamic_cast<EditItem*> (XBaseEditor::C_globalCopyBuffer[0]);
    ASSERT_NE (copy, nullptr);
    // It is a clone and not the original: same name and bounds but no parent, and the container
    // still holds all three items.
    EXPECT_NE (copy, &a);
    EXPECT_EQ (copy->parent, nullptr);
    EXPECT_EQ (copy->name, "Alpha");
    EXPECT_EQ (juce::Rectangle<int> (copy->x, copy->y, copy->width, copy->height), juce::Rectangle<int> (10, 20, 30, 40));
    EXPECT_EQ (container->children.size(), 3);

    // A copy of an empty selection empties the buffer.
    edit.xdeSelectAll();
    edit.XcopySelectedDataModelComponents();
    EXPECT_TRUE (XBaseEditor::C_globalCopyBuffer.isEmpty());
}

// Each case copies from a 1000x800 container and pastes c.pastes times into an empty one; the
// counter is 1 after the copy and each paste adds 1. A single object moves 20 per step on both
// axes (100 to 120, and to 160 after three). A column moves only right, here 130 per step (40,
// 170, 300); a row moves only down; a group that is neither moves like a single. Objects are
// clamped inside the area: 960,770 at 40x30 already touches the corner, so it stays.
TEST_F (EditorCopyPaste, PasteOffsetsFollowTheShapeOfTheBufferAndTheStepCounter)
{
    struct Item { int x, y, w, h; };
    struct Case
    {
        const char* what;
        std::vector<Item> items;
        int pastes;
        std::vector<const char*> expected;   // the positions of the last paste's objects
    };
    const Case cases[] = {
        { "single, first", { { 100, 100, 40, 30 } }, 1, { "120,120" } },
        { "single, third", { { 100, 100, 40, 30 } }, 3, { "160,160" } },
        { "one column", { { 40, 40, 60, 20 }, { 40, 100, 50, 20 }, { 40, 160, 30, 20 } }, 1, { "170,40", "170,100", "170,160" } },
        { "one column, second", { { 40, 40, 60, 20 }, { 40, 100, 50, 20 }, { 40, 160, 30, 20 } }, 2, { "300,40", "300,100", "300,160" } },
        { "one row", { { 10, 50, 30, 40 }, { 200, 50, 30, 20 } }, 1, { "10,100", "200,100" } },
        { "neither", { { 10, 50, 30, 40 }, { 200, 80, 30, 20 } }, 1, { "30,70", "220,100" } },
        { "at the right edge", { { 960, 100, 40, 30 } }, 2, { "960,140" } },
        { "at the bottom right", { { 960, 770, 40, 30 } }, 1, { "960,770" } },
        { "column from x 0", { { 0, 10, 40, 20 }, { 50, 60, 40, 20 } }, 1, { "110,10", "160,60" } },
    };
    for (const auto& c : cases)
    {
        auto& source = otherContainer();
        source.containerWidth = 1000;
        source.containerHeight = 800;
        juce::Array<EditItem*> items;
        for (const auto& item : c.items)
            items.add (&addItem (source, item.x, item.y, item.w, item.h));
        auto& from = surfaceOf (source);
        for (auto* item : items)
            select (from, *item);
        from.XcopySelectedDataModelComponents();

        auto& target = otherContainer();
        target.containerWidth = 1000;
        target.containerHeight = 800;
        auto& to = surfaceOf (target);
        for (int i = 0; i < c.pastes; ++i)
        {
            // Clearing before each paste leaves only the last paste's objects for `positions()` to
            // read, while the counter keeps advancing.
            target.XclearContainer();
            to.XpasteSelectedDataModelComponents();
        }
        juce::StringArray expected;
        for (auto* text : c.expected)
            expected.add (text);
        EXPECT_EQ (positions (target), expected) << c.what;
        EXPECT_EQ (XBaseEditor::C_nextPasteOffset, c.pastes + 1) << c.what;
        // In none of these cases may the paste change the target's area.
        EXPECT_EQ (juce::Rectangle<int> (0, 0, target.containerWidth, target.containerHeight), juce::Rectangle<int> (0, 0, 1000, 800)) << c.what;
    }
    // Clamping at the edges happens without any prompt.
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (EditorCopyPaste, ANewCopyStartsTheStepsAgainAndPastingNeverChangesTheBuffer)
{
    auto& item = addItem (100, 100);
    auto& edit = surface();
    select (edit, item);
    edit.keyPressed (command ('c'));
    // Three pastes from one copy land 20, 40 and 60 away from the original, while the buffered
    // clone stays at x 100.
    for (int i = 0; i < 3; ++i)
        edit.keyPressed (command ('v'));
    EXPECT_EQ (positions (*container), juce::StringArray ({ "100,100", "120,120", "140,140", "160,160" }));
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);
    EXPECT_EQ (dynamic_cast<XSizableComponent*> (XBaseEditor::C_globalCopyBuffer[0])->x, 100);

    // The last pasted object is selected; copying it starts at +20 again.
    ASSERT_EQ (edit.selectedComponents.size(), 1);
    // Copying resets the counter, so this paste lands 20 past the 160,160 object, at 180,180.
    edit.keyPressed (command ('c'));
    edit.keyPressed (command ('v'));
    EXPECT_EQ (positions (*container)[4], "180,180");
}

TEST_F (EditorCopyPaste, PastedObjectsAreSelectedAndOnePasteIsOneUndoGroup)
{
    auto& a = addItem (10, 10);
    auto& b = addItem (10, 100);
    auto& edit = surface();
    select (edit, a);
    select (edit, b);
    edit.XcopySelectedDataModelComponents();
    // Starts from an empty undo history and refresh log, so only the paste's own effects are
    // counted.
    paste().XclearUndoBuffer();
    edit.refreshes.clear();

    edit.XpasteSelectedDataModelComponents();
    ASSERT_EQ (container->children.size(), 4);
    // The two items form a column, so both clones shift right together, by 110.
    EXPECT_EQ (positions (*container), juce::StringArray ({ "10,10", "10,100", "120,10", "120,100" }));
    ASSERT_EQ (edit.selectedComponents.size(), 2);
    for (auto* gui : edit.selectedComponents)
        EXPECT_TRUE (gui->model == container->children[2] || gui->model == container->children[3]);
    EXPECT_FALSE (edit.autoSelectNewObjects);
    EXPECT_FALSE (paste().XisGroupOpen());
    // One group was opened and closed for both clones, so the undo below removes both.
    EXPECT_EQ (groupStarts (paste()), 1);
    EXPECT_EQ (edit.refreshes, (juce::Array<bool> { true }));
    // Fresh component IDs; each clone keeps its original's order, after it.
    EXPECT_NE (container->children[2]->componentID, a.componentID);
    EXPECT_NE (container->children[3]->componentID, b.componentID);
    juce::StringArray orders;
    for (auto* child : container->children)
        orders.add (juce::String (child->displayOrder));
    // Each clone sits right after its original in display order: a 0, a's clone 1, b moved to 2,
    // b's clone 3.
    EXPECT_EQ (orders, juce::StringArray ({ "0", "2", "1", "3" }));
    EXPECT_EQ (container->highestDisplayOrder, 3);

    edit.keyPressed (command ('z'));
    EXPECT_EQ (positions (*container), juce::StringArray ({ "10,10", "10,100" }));
}

TEST_F (EditorCopyPaste, APasteOrDeleteInsideAHeldGroupLeavesThatGroupOpen)
{
    auto& a = addItem (10, 10);
    auto& edit = surface();
    select (edit, a);
    edit.XcopySelectedDataModelComponents();
    paste().XclearUndoBuffer();

    // A gesture on the surface holds a group open; a paste and a delete within it join it.
    edit.XguiContainerMultiObjectUndo (true);
    edit.XpasteSelectedDataModelComponents();
    // The paste found a group already open and did not close it.
    EXPECT_TRUE (paste().XisGroupOpen());
    ASSERT_EQ (container->children.size(), 2);
    edit.xdeSelectAll();
    select (edit, *container->children[1]);
    edit.XguiComponentDeleteRequestHandler();
    EXPECT_TRUE (paste().XisGroupOpen());
    edit.XpasteSelectedDataModelComponents();
    edit.XguiContainerMultiObjectUndo (false);
    EXPECT_FALSE (paste().XisGroupOpen());
    // Only the outer group was started; the paste, the delete and the second paste all joined it,
    // leaving two children.
    EXPECT_EQ (groupStarts (paste()), 1);
    ASSERT_EQ (container->children.size(), 2);

    // One undo takes back the whole gesture.
    edit.keyPressed (command ('z'));
    EXPECT_EQ (positions (*container), juce::StringArray ({ "10,10" }));
}

TEST_F (EditorCopyPaste, APasteIntoAnotherEditorRebuildsTheLinksBetweenTheCopiedObjectsOnly)
{
    auto& a = addBlock (0, 1, 20, 20);
    auto& b = addBlock (1, 1, 200, 20);
    auto& c = addBlock (1, 0, 400, 20);
    a.pasteMask = b.pasteMask = c.pasteMask = 1;
    // a links to b and b links to c; only a and b are copied, so only the a-to-b link has both
    // ends in the buffer.
    link (a, 0, b, 0);
    link (b, 0, c, 0);
    auto& from = surface();
    select (from, a);
    select (from, b);
    from.XcopySelectedDataModelComponents();

    auto& target = otherContainer();
    auto& to = surfaceOf (target);
    to.XpasteSelectedDataModelComponents();
    EXPECT_TRUE (prompt.shown.empty());
    ASSERT_EQ (target.children.size(), 2);
    auto* pastedA = dynamic_cast<BlockModel*> (target.children[0]);
    auto* pastedB = dynamic_cast<BlockModel*> (target.children[1]);
    ASSERT_NE (pastedA, nullptr);
    ASSERT_NE (pastedB, nullptr);
    EXPECT_EQ (juce::Point<int> (pastedA->x, pastedA->y), juce::Point<int> (20, 110));   // one row, 80 high
    ASSERT_EQ (pastedA->outputPoints[0]->outputLinks.size(), 1);
    auto* rebuilt = pastedA->outputPoints[0]->outputLinks[0];
    // The rebuilt link targets the pasted B's new component ID, not the original b's, and B's
    // input point refers back to it.
    EXPECT_EQ (rebuilt->destCompID, pastedB->componentID);
    EXPECT_EQ (pastedB->inputPoints[0]->inputLink, rebuilt);
    // b's link to c, which was not copied, is not pasted.
    EXPECT_TRUE (pastedB->outputPoints[0]->outputLinks.isEmpty());
    // The rebuilt link has its GUI link between the pasted blocks, selected with them.
    EXPECT_EQ (to.selectedComponents.size(), 2);
    EXPECT_EQ (to.selectedLinks.size(), 1);
    // The source is untouched.
    EXPECT_EQ (a.outputPoints[0]->outputLinks.size(), 1);
    EXPECT_EQ (b.outputPoints[0]->outputLinks.size(), 1);

    // A block copied alone comes without its links and without a warning.
    from.xdeSelectAll();
    select (from, b);
    from.XcopySelectedDataModelComponents();
    target.XclearContainer();
    to.XpasteSelectedDataModelComponents();
    ASSERT_EQ (target.children.size(), 1);
    auto* alone = dynamic_cast<BlockModel*> (target.children[0]);
    // Copied alone, b has both of its links ending outside the buffer, so neither is rebuilt.
    EXPECT_TRUE (alone->outputPoints[0]->outputLinks.isEmpty());
    EXPECT_EQ (alone->inputPoints[0]->inputLink, nullptr);
    EXPECT_TRUE (prompt.shown.empty());
}

// Each case makes every object fail to paste in a different way. The container accepts another
// kind (acceptMask 2), or it refuses children, or the editor gate refuses, or the objects are
// non-editable. The objects sit at x 2900, beyond the 1000-wide target, and growOnPaste is set. So
// a half-done paste would show up as added children, undo entries, an open group or a larger area.
TEST_F (EditorCopyPaste, ARefusedPasteLeavesNothingBehindAndWarnsOnce)
{
    struct Case { const char* what; bool containerRefusesKind, containerRefusesAdd, gateRefuses, nonEditable; };
    const Case cases[] = {
        { "kind not accepted", true, false, false, false },
        { "container refuses the child", false, true, false, false },
        { "editor gate refuses", false, false, true, false },
        { "non-editable", false, false, false, true },
    };
    for (const auto& c : cases)
    {
        auto& source = otherContainer();
        auto& a = addItem (source, 2900, 100);   // beyond the target's right edge
        auto& b = addItem (source, 2900, 300);
        a.nonEditable = b.nonEditable = c.nonEditable;
        auto& from = surfaceOf (source);
        select (from, a);
        select (from, b);
        from.XcopySelectedDataModelComponents();

        auto& target = otherContainer();
        target.containerWidth = 1000;
        target.containerHeight = 800;
        target.growOnPaste = true;
        addItem (target, 10, 10);
        target.acceptMask = c.containerRefusesKind ? 2 : 1;
        target.refuseChildren = c.containerRefusesAdd;
        auto& to = surfaceOf (target);
        to.refuseGate = c.gateRefuses;
        auto& kept = *target.children[0];
        // kept is selected before the paste, so finding the selection empty afterwards shows that
        // the paste cleared it.
        select (to, kept);
        target.XclearUndoBuffer();
        prompt.shown.clear();
        const auto offset = XBaseEditor::C_nextPasteOffset;

        to.XpasteSelectedDataModelComponents();
        EXPECT_EQ (target.children.size(), 1) << c.what;
        EXPECT_EQ (to.XgetChildrenSnapshot().size(), 1) << c.what;
        EXPECT_TRUE (target.XgetUndoEntries().empty()) << c.what;
        EXPECT_TRUE (to.selectedComponents.isEmpty()) << c.what;
        EXPECT_FALSE (target.XisGroupOpen()) << c.what;
        EXPECT_EQ (juce::Point<int> (target.containerWidth, target.containerHeight), juce::Point<int> (1000, 800)) << c.what;
        // A refused paste still advances the step counter by one.
        EXPECT_EQ (XBaseEditor::C_nextPasteOffset, offset + 1) << c.what;
        // One warning box in all, not one per refused object.
        EXPECT_EQ (boxes (prompt), juce::StringArray (C_notPasted)) << c.what;
        // The buffer still holds both clones afterwards.
        EXPECT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 2) << c.what;
    }
}

TEST_F (EditorCopyPaste, APartlyRefusedPastePastesTheRestAndWarns)
{
    auto& good = addItem (10, 10);
    auto& odd = addItem (10, 100);
    // With pasteMask 4, odd is of a kind this container refuses, while good still pastes.
    odd.pasteMask = 4;
    auto& edit = surface();
    select (edit, good);
    select (edit, odd);
    edit.XcopySelectedDataModelComponents();
    edit.XpasteSelectedDataModelComponents();
    // good's clone lands at 120,10, shifted as part of the two-item column.
    EXPECT_EQ (positions (*container), juce::StringArray ({ "10,10", "10,100", "120,10" }));
    // Only the pasted clone is selected.
    EXPECT_EQ (edit.selectedComponents.size(), 1);
    EXPECT_EQ (boxes (prompt), juce::StringArray (C_notPasted));
}

// An object beyond the 1000x800 area keeps its coordinate on that axis and shifts 20 on the other,
// so 1100,100 pastes at 1100,120. With growOnPaste the area grows to the clone's far edge (1100+40
// gives 1140 wide; 900+30 gives 930 high). Without it, the area stays 1000x800 and the clone sits
// outside.
TEST_F (EditorCopyPaste, AContainerThatMayGrowGrowsToHoldAPasteBeyondItsEdges)
{
    struct Case { bool grows; int x, y; juce::Point<int> size; const char* at; };
    const Case cases[] = {
        { true, 1100, 100, { 1140, 800 }, "1100,120" },
        { false, 1100, 100, { 1000, 800 }, "1100,120" },
        { true, 100, 900, { 1000, 930 }, "120,900" },
    };
    for (const auto& c : cases)
    {
        auto& source = otherContainer();
        auto& item = addItem (source, c.x, c.y, 40, 30);
        auto& from = surfaceOf (source);
        select (from, item);
        from.XcopySelectedDataModelComponents();

        auto& target = otherContainer();
        target.containerWidth = 1000;
        target.containerHeight = 800;
        target.growOnPaste = c.grows;
        auto& to = surfaceOf (target);
        to.XpasteSelectedDataModelComponents();
        EXPECT_EQ (juce::Point<int> (target.containerWidth, target.containerHeight), c.size) << c.x << "," << c.y;
        EXPECT_EQ (positions (target), juce::StringArray (c.at)) << c.x << "," << c.y;
        if (c.grows)
        {
            // The surface's width follows the grown container.
            EXPECT_EQ (to.getWidth(), target.containerWidth);
        }
    }
}

TEST_F (EditorCopyPaste, AnEmptyBufferPastesNothing)
{
    addItem (10, 10);
    auto& edit = surface();
    paste().XclearUndoBuffer();
    // Both the paste key and the paste handler run with nothing in the buffer.
    edit.keyPressed (command ('v'));
    edit.XguiComponentPasteRequestHandler();
    EXPECT_EQ (container->children.size(), 1);
    EXPECT_TRUE (paste().XgetUndoEntries().empty());
    EXPECT_TRUE (prompt.shown.empty());
    // The counter reads 1, and there is no undo entry, no prompt and no refresh.
    EXPECT_EQ (XBaseEditor::C_nextPasteOffset, 1);
    EXPECT_TRUE (edit.refreshes.isEmpty());
}

TEST_F (EditorCopyPaste, TheStepCounterAndOffsetsStayInRangeAtTheEndOfTheCounter)
{
    auto& item = addItem (100, 100);
    auto& edit = surface();
    select (edit, item);
    edit.XcopySelectedDataModelComponents();
    // Pushes the counter to the highest int32 value.
    XBaseEditor::C_nextPasteOffset = std::numeric_limits<juce::int32>::max();
    edit.XpasteSelectedDataModelComponents();
    edit.XpasteSelectedDataModelComponents();
    // After two more pastes the counter has not wrapped; it stays at the maximum.
    EXPECT_EQ (XBaseEditor::C_nextPasteOffset, std::numeric_limits<juce::int32>::max());
    // 20 x the counter is far beyond the area: held at its edges.
    EXPECT_EQ (positions (*container), juce::StringArray ({ "100,100", "2960,1970", "2960,1970" }));
}

TEST_F (EditorCopyPaste, ClearingTheBufferDeletesItsObjects)
{
    auto& item = addItem (100, 100);
    auto& edit = surface();
    select (edit, item);
    edit.XcopySelectedDataModelComponents();
    struct Watch : XComponentDestroyedListener
    {
        void XcomponentDestroyedHandler (XBaseObject*) override { ++destroyed; }
        int destroyed = 0;
    } watch;
    // The listener is attached to the buffered clone, not the original item, so only the clone's
    // deletion counts.
    dynamic_cast<XComponent*> (XBaseEditor::C_globalCopyBuffer[0])->XaddComponentDestroyedListener (&watch);
    XBaseEditor::XclearCopyBuffer();
    EXPECT_TRUE (XBaseEditor::C_globalCopyBuffer.isEmpty());
    // The clone was deleted, not just removed from the list.
    EXPECT_EQ (watch.destroyed, 1);
}

} // namespace copypastetest
