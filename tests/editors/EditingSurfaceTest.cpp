/*
 * Tests the base editing surface that every editor shares: keyboard handling, arrow moves with
 * undo groups, copy, cut and delete, z-order, the popup menu, host listener calls, side panel
 * refreshes, the property list and the property sheet. Most tests build the surface through the
 * shared fixture's surface() over a container with items added by addItem, select items with
 * select, then drive the editor by key presses, request handlers or mouse events. Results are read
 * back from the container's children, the static copy buffer, the paste container's undo entries
 * and the recording host and editor types. Several tests loop over cases and reset surfaces and
 * the container at the end of each.
 */
#include "editors/EditorTestSupport.h"
#include "support/XTestPictures.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"

namespace editingsurfacetest
{

using namespace editortest;

namespace
{
    // The items of a popup menu as "id text enabled" lines (separators as "-").
    juce::StringArray menuLines (const juce::PopupMenu& menu)
    {
        // Walks the whole menu in order; a separator line carries no id or enabled flag.
        juce::StringArray lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            lines.add (item.isSeparator ? juce::String ("-")
                                        : juce::String (item.itemID) + " " + item.text + " " + juce::String ((int) item.isEnabled));
        }
        return lines;
    }

    // The children's display orders as strings, in the container's child order, so a z-order
    // change shows as a renumbering.
    juce::StringArray orders (XBaseContainer& of)
    {
        juce::StringArray result;
        for (auto* child : of.children)
            result.add (juce::String (child->displayOrder));
        return result;
    }
}

using EditorSurface = EditorFixture;

// A plain container has no project, so the editor's project pointer stays null.
TEST_F (EditorSurface, ConstructionSetsTheEditingDefaultsAndFindsNoProjectForAPlainContainer)
{
    auto& edit = surface();
    EXPECT_TRUE (edit.editingState);
    EXPECT_TRUE (edit.supportDragAndDrop);
    EXPECT_TRUE (edit.dragEnabled);
    EXPECT_TRUE (edit.hasBackgroundColour);
    EXPECT_EQ (edit.backgroundColour, XGUIConstant::C_editorColour);
    EXPECT_TRUE (edit.getWantsKeyboardFocus());
    EXPECT_EQ (edit.projectContainer, nullptr);

    // Drags are enabled exactly while both flags hold.
    struct Case { bool editing, support, enabled; };
    // Each case sets the two flags in both orders and expects the same result, so drag enabling
    // follows both flags whichever setter runs last.
    for (const auto& c : { Case { true, true, true }, Case { false, true, false }, Case { true, false, false }, Case { false, false, false } })
    {
        edit.XsetEditingState (c.editing);
        edit.XsetSupportDragAndDrop (c.support);
        EXPECT_EQ (edit.dragEnabled, c.enabled) << c.editing << c.support;
        edit.XsetSupportDragAndDrop (c.support);
        edit.XsetEditingState (c.editing);
        EXPECT_EQ (edit.dragEnabled, c.enabled) << c.editing << c.support;
    }
}

// With editing off, every key is still reported consumed, but deleting, moving, copying and undo
// all do nothing: the item stays, keeps its place, the copy buffer stays empty and the undo
// entries keep their count. Only Escape acts, and it clears the selection.
TEST_F (EditorSurface, EveryKeyIsConsumedAndEscapeClearsTheSelectionAlsoWhenEditingIsOff)
{
    auto& item = addItem (100, 100);
    auto& edit = surface();
    edit.XsetEditingState (false);
    select (edit, item);
    const auto undoBefore = paste().XgetUndoEntries().size();

    for (int key : { (int) juce::KeyPress::deleteKey, (int) juce::KeyPress::backspaceKey, (int) juce::KeyPress::upKey,
                     (int) juce::KeyPress::rightKey, (int) 'a', (int) juce::KeyPress::F1Key })
        EXPECT_TRUE (edit.keyPressed (juce::KeyPress (key))) << key;
    EXPECT_TRUE (edit.keyPressed (command ('c')));
    EXPECT_TRUE (edit.keyPressed (command ('z')));
    EXPECT_TRUE (container->XisChild (&item));
    EXPECT_EQ (item.x, 100);
    EXPECT_EQ (item.y, 100);
    EXPECT_TRUE (XBaseEditor::C_globalCopyBuffer.isEmpty());
    EXPECT_EQ (paste().XgetUndoEntries().size(), undoBefore);
    EXPECT_EQ (edit.selectedComponents.size(), 1);

    EXPECT_TRUE (edit.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (edit.selectedComponents.isEmpty());
}

// The area is 400 x 300 and the grid step 10: moving up from y 10 gives 0, while from y 9 the step
// would leave the area and is refused; down from y 260 with height 30 puts the bottom at 300, the
// edge, while from 261 it would reach 301.
TEST_F (EditorSurface, ArrowsMoveTheSelectionOneGridStepWithOneUndoGroupEachUnlessTheStepLeavesTheArea)
{
    container->containerWidth = 400;
    container->containerHeight = 300;
    struct Case { int key, x, y, w, h; int expectedX, expectedY; };
    const Case cases[] = {
        { juce::KeyPress::upKey, 100, 10, 40, 30, 100, 0 },
        { juce::KeyPress::upKey, 100, 9, 40, 30, 100, 9 },         // top 9: refused
        { juce::KeyPress::downKey, 100, 260, 40, 30, 100, 270 },   // bottom 290 + 10 = 300
        { juce::KeyPress::downKey, 100, 261, 40, 30, 100, 261 },
        { juce::KeyPress::leftKey, 10, 50, 40, 30, 0, 50 },
        { juce::KeyPress::leftKey, 5, 50, 40, 30, 5, 50 },
        { juce::KeyPress::rightKey, 350, 50, 40, 30, 360, 50 },     // right 390 + 10 = 400
        { juce::KeyPress::rightKey, 351, 50, 40, 30, 351, 50 },
    };
    for (const auto& c : cases)
    {
        auto& item = addItem (c.x, c.y, c.w, c.h);
        auto& edit = surface();
        select (edit, item);
        // Undo buffer and refresh record start empty, so each case counts only its own key press.
        paste().XclearUndoBuffer();
        edit.refreshes.clear();

        EXPECT_TRUE (edit.keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (item.x, c.expectedX) << c.key << " at " << c.x << "," << c.y;
        EXPECT_EQ (item.y, c.expectedY) << c.key << " at " << c.x << "," << c.y;
        const bool moved = item.x != c.x || item.y != c.y;
        // A move makes exactly one undo group and a refused step makes none.
        EXPECT_EQ (groupStarts (paste()), moved ? 1 : 0);
        EXPECT_EQ (edit.refreshes.size(), 1);   // a refused step still refreshes the side panels
        EXPECT_FALSE (edit.moveActive);
        // The surface is destroyed before the container is cleared, so the next case builds a new
        // surface over an empty container.
        surfaces.clear();
        container->XclearContainer();
    }
}

// Right then down from 100, 100 gives 110, 110 in two groups; the first undo takes back only the
// down step, and the second, given with upper case Z, the right step.
TEST_F (EditorSurface, TwoArrowPressesMakeTwoUndoGroupsThatUndoOneByOne)
{
    auto& item = addItem (100, 100);
    auto& edit = surface();
    select (edit, item);
    paste().XclearUndoBuffer();
    edit.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    edit.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (positions (*container), juce::StringArray ("110,110"));
    EXPECT_EQ (groupStarts (paste()), 2);

    edit.keyPressed (command ('z'));
    EXPECT_EQ (positions (*container), juce::StringArray ("110,100"));
    edit.keyPressed (command ('Z'));
    EXPECT_EQ (positions (*container), juce::StringArray ("100,100"));
}

// Arrows still move when drag and drop is off, but neither Delete nor cut removes the item; the
// cut still fills the copy buffer.
TEST_F (EditorSurface, WithoutDragAndDropSupportArrowsStillMoveButDeleteDoesNothing)
{
    auto& item = addItem (100, 100);
    auto& edit = surface();
    edit.XsetSupportDragAndDrop (false);
    select (edit, item);
    edit.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (item.x, 90);
    edit.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    edit.keyPressed (command ('x'));
    EXPECT_TRUE (container->XisChild (&item));
    EXPECT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);   // the cut still copied
}

// Upper and lower case letters both act, but only with the command modifier alone; shift, alt or a
// held mouse button alongside it, or no modifier, make the key do nothing. Paste with an empty
// buffer and an unbound letter also change nothing.
TEST_F (EditorSurface, CommandLettersActOnlyWithExactlyTheCommandModifier)
{
    using M = juce::ModifierKeys;
    struct Case { int key; int mods; const char* expected; };
    const Case cases[] = {
        { 'c', M::commandModifier, "copied 1, items 1" },
        { 'C', M::commandModifier, "copied 1, items 1" },
        { 'c', M::commandModifier | M::shiftModifier, "copied 0, items 1" },
        { 'c', M::commandModifier | M::leftButtonModifier, "copied 0, items 1" },
        { 'c', 0, "copied 0, items 1" },
        { 'c', M::altModifier, "copied 0, items 1" },
        { 'x', M::commandModifier, "copied 1, items 0" },
        { 'X', M::commandModifier, "copied 1, items 0" },
        { 'x', M::shiftModifier, "copied 0, items 1" },
        { 'v', M::commandModifier, "copied 0, items 1" },   // empty buffer: nothing
        { 'q', M::commandModifier, "copied 0, items 1" },
    };
    for (const auto& c : cases)
    {
        // The copy buffer is static, so it is cleared per case before the count is read.
        XBaseEditor::XclearCopyBuffer();
        auto& item = addItem (100, 100);
        auto& edit = surface();
        select (edit, item);
        EXPECT_TRUE (edit.keyPressed (juce::KeyPress (c.key, juce::ModifierKeys (c.mods), 0)));
        EXPECT_EQ ("copied " + juce::String (XBaseEditor::C_globalCopyBuffer.size()) + ", items " + juce::String (container->children.size()),
                   juce::String (c.expected))
            << (char) c.key << " mods " << c.mods;
        surfaces.clear();
        container->XclearContainer();
    }
    // No case may show a prompt to the user.
    EXPECT_TRUE (prompt.shown.empty());
}

// A cut copies an object that refuses deletion but leaves both the object and its GUI object in
// place; the selection is still emptied.
TEST_F (EditorSurface, CutOfObjectsThatRefuseDeletionCopiesThemAndLeavesThem)
{
    auto& kept = addItem (100, 100);
    kept.deletable = false;
    auto& edit = surface();
    select (edit, kept);
    edit.keyPressed (command ('x'));
    EXPECT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);
    EXPECT_TRUE (container->XisChild (&kept));
    EXPECT_NE (guiOf (edit, kept), nullptr);
    EXPECT_TRUE (edit.selectedComponents.isEmpty());
}

TEST_F (EditorSurface, DeleteRemovesDeletableObjectsAndLinksInOneUndoGroupAndTellsTheHost)
{
    // Two blocks joined by a link, plus an item that is not editable, one that refuses deletion
    // and one that can go.
    auto& a = addBlock (0, 1, 20, 20);
    auto& b = addBlock (1, 0, 300, 20);
    auto& fixed = addItem (100, 200);
    fixed.nonEditable = true;
    auto& kept = addItem (200, 200);
    kept.deletable = false;
    auto& gone = addItem (300, 200);
    link (a, 0, b, 0);
    auto& edit = surface();
    RecordingHost host, second;
    edit.XaddEditorHostListener (&host);
    edit.XaddEditorHostListener (&second);
    auto* wire = dynamic_cast<GUIBlock*> (guiOf (edit, a))->outputPins[0]->outputLinks[0];
    ASSERT_NE (wire, nullptr);
    // Selects the link between the blocks so it is deleted along with the selected objects.
    edit.XguiLinkSingleSelectRequestHandler (wire);
    for (auto* model : { (XBaseObject*) &fixed, (XBaseObject*) &kept, (XBaseObject*) &gone })
        select (edit, *model);
    paste().XclearUndoBuffer();
    const auto goneID = gone.componentID;

    // Only the deletable item and the selected link go; every host listener is told of each
    // deleted object, both selections and the end-of-selection link list are emptied, and the
    // whole delete is one closed undo group.
    edit.XguiComponentDeleteRequestHandler();
    EXPECT_TRUE (container->XisChild (&fixed));
    EXPECT_TRUE (container->XisChild (&kept));
    EXPECT_EQ (container->XgetChildComponent (goneID), nullptr);
    EXPECT_EQ (b.inputPoints[0]->inputLink, nullptr);
    EXPECT_TRUE (a.outputPoints[0]->outputLinks.isEmpty());
    EXPECT_EQ (host.calls, juce::StringArray ("deleted " + juce::String ((int) goneID)));
    EXPECT_EQ (second.calls, host.calls);
    EXPECT_TRUE (edit.selectedComponents.isEmpty());
    EXPECT_TRUE (edit.selectedLinks.isEmpty());
    EXPECT_TRUE (edit.linksSelectedAtEnd.isEmpty());
    EXPECT_FALSE (paste().XisGroupOpen());
    EXPECT_EQ (groupStarts (paste()), 1);

    // One undo brings the object back.
    edit.keyPressed (command ('z'));
    // After the undo all five children are back: both blocks and the three items.
    EXPECT_EQ (container->children.size(), 5);
    EXPECT_TRUE (container->XisChild (&a));
}

// With editing off, or with drag and drop off, moving to the top keeps orders 0 and 1 and delete
// keeps the item.
TEST_F (EditorSurface, DeleteAndZOrderNeedEditingSupportAndAContainer)
{
    auto& item = addItem (100, 100);
    auto& other = addItem (200, 100);
    auto& edit = surface();
    struct Case { bool editing, support; };
    for (const auto& c : { Case { false, true }, Case { true, false } })
    {
        edit.XsetEditingState (c.editing);
        edit.XsetSupportDragAndDrop (c.support);
        select (edit, item);
        edit.XguiComponentMoveToTopRequestHandler();
        EXPECT_EQ (orders (*container), juce::StringArray ({ "0", "1" }));
        edit.XguiComponentDeleteRequestHandler();
        EXPECT_TRUE (container->XisChild (&item));
    }
    juce::ignoreUnused (other);

    // Without a container nothing is touched and the gate refuses with its log line.
    LogCapture log;
    // An editor with no container touches nothing; the drop or paste is refused and the one log
    // line expected comes from that refusal.
    RecordingEditor bare (nullptr);
    bare.XguiComponentDeleteRequestHandler();
    bare.XguiComponentMoveToBackRequestHandler();
    EXPECT_FALSE (bare.XdropOrPasteComponentToContainer (&item));
    EXPECT_EQ (toLines (log.lines()), (Lines { "XBaseEditor::XdropOrPasteComponentToContainer: Errro data Model Container is NULL" }));
}

// Orders start at 0, 1 and 2; moving a to the top renumbers them to 2, 0 and 1 and keeps the
// highest order at the child count less one, and the GUI objects follow in the editor's child
// order.
TEST_F (EditorSurface, MoveToTopAndToBackReorderTheChildrenAndTheirGUIObjects)
{
    auto& a = addItem (10, 10);
    auto& b = addItem (60, 10);
    auto& c = addItem (110, 10);
    auto& edit = surface();
    auto zIndex = [&] (const XBaseObject& model) { return edit.getIndexOfChildComponent (guiOf (edit, model)); };

    select (edit, a);
    // Clears the modified flag so the next check shows that the reorder set it.
    paste().modified = false;
    edit.XguiComponentMoveToTopRequestHandler();
    EXPECT_EQ (orders (*container), juce::StringArray ({ "2", "0", "1" }));
    EXPECT_EQ (container->highestDisplayOrder, 2);
    EXPECT_GT (zIndex (a), zIndex (c));
    EXPECT_TRUE (paste().modified);

    edit.xdeSelectAll();
    select (edit, c);
    select (edit, b);
    // The selected objects go to the back one after the other, in the order they were selected.
    edit.XguiComponentMoveToBackRequestHandler();
    // c to the back, then b behind it: b 0, c 1, a 2.
    EXPECT_EQ (orders (*container), juce::StringArray ({ "2", "0", "1" }));
    EXPECT_LT (zIndex (b), zIndex (c));
    EXPECT_LT (zIndex (c), zIndex (a));
    EXPECT_EQ (container->highestDisplayOrder, 2);
}

// Moving the only child to the back keeps order 0; at the top of the 32-bit range, moving a child
// to the top renumbers the orders from 0 rather than counting past the maximum.
TEST_F (EditorSurface, ZOrderOfTheOnlyChildAndOfOrdersAtTheTopOfTheRange)
{
    auto& only = addItem (10, 10);
    auto& edit = surface();
    select (edit, only);
    edit.XguiComponentMoveToBackRequestHandler();
    EXPECT_EQ (only.displayOrder, 0);
    EXPECT_EQ (container->highestDisplayOrder, 0);

    // Orders at the end of the 32-bit range: the next order does not wrap.
    auto& second = addItem (60, 10);
    only.displayOrder = std::numeric_limits<juce::int32>::max() - 1;
    second.displayOrder = std::numeric_limits<juce::int32>::max();
    container->highestDisplayOrder = std::numeric_limits<juce::int32>::max();
    edit.xdeSelectAll();
    select (edit, only);
    edit.XguiComponentMoveToTopRequestHandler();
    EXPECT_EQ (orders (*container), juce::StringArray ({ "1", "0" }));
    EXPECT_EQ (container->highestDisplayOrder, 1);
}

// Each popup line reads as id, text and enabled flag. With editing off the menu stays empty, yet
// the call still returns true; Paste is enabled only when something was copied, Undo only when a
// group with an entry exists, and a group start with no entry after it is removed when the menu is
// prepared.
TEST_F (EditorSurface, ThePopupOffersPasteAndUndoByTheBufferStates)
{
    auto& item = addItem (10, 10);
    auto& edit = surface();
    struct Case { bool editing; bool copied; int undoEntries; bool loneStart; const char* expected; int entriesAfter; };
    const Case cases[] = {
        { false, true, 2, false, "", 2 },
        { true, false, 0, false, "44 Paste 0|-|45 Undo 0", 0 },
        { true, true, 0, false, "44 Paste 1|-|45 Undo 0", 0 },
        { true, false, 1, true, "44 Paste 0|-|45 Undo 0", 0 },   // the lone group start goes
        { true, false, 2, false, "44 Paste 0|-|45 Undo 1", 2 },
    };
    for (const auto& c : cases)
    {
        XBaseEditor::XclearCopyBuffer();
        paste().XclearUndoBuffer();
        edit.XsetEditingState (c.editing);
        if (c.copied)
        {
            select (edit, item);
            edit.XcopySelectedDataModelComponents();
        }
        if (c.loneStart)
            paste().XpushUndoBufferStart();
        else if (c.undoEntries > 0)
            paste().XpushUndoBufferStart(), paste().XpushUndoBuffer (VELMAR_UNDO_MODIFY, &item);
        juce::PopupMenu menu;
        EXPECT_TRUE (edit.XprepareDisplayPopup (&menu));
        EXPECT_EQ (menuLines (menu).joinIntoString ("|"), juce::String (c.expected));
        EXPECT_EQ ((int) paste().XgetUndoEntries().size(), c.entriesAfter);
    }
}

// Paste places the copy offset from the original, 10, 10 to 30, 30, and Undo removes it again; an
// unknown action id is logged while id 0 is ignored without a line.
TEST_F (EditorSurface, PopupActionsUndoPasteOrReachTheDisplay)
{
    auto& item = addItem (10, 10);
    auto& edit = surface();
    select (edit, item);
    edit.XcopySelectedDataModelComponents();
    edit.XperformDisplayPopupAction (XBaseEditor::C_popupPaste);
    EXPECT_EQ (positions (*container), juce::StringArray ({ "10,10", "30,30" }));
    edit.XperformDisplayPopupAction (XBaseEditor::C_popupUndo);
    EXPECT_EQ (positions (*container), juce::StringArray ("10,10"));

    LogCapture log;
    edit.XperformDisplayPopupAction (7);
    edit.XperformDisplayPopupAction (0);
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=7" }));
}

// Double-click and close requests for a child that is itself a container go to every host
// listener, the last added first; adding a listener again does not register it twice.
TEST_F (EditorSurface, RequestsForContainerChildrenGoToTheHostListenersLastFirst)
{
    // A child that is itself a container (its own editor), and a plain item.
    auto* inner = new PasteContainer();
    inner->objectID = C_itemID;
    // This id makes the editor show the inner container as an item.
    inner->guiObjectID = 501304;   // shown as an item
    inner->pasteMask = 1;
    inner->x = 20;
    inner->y = 20;
    inner->width = 60;
    inner->height = 40;
    container->XaddChild (inner);
    auto& plain = addItem (200, 20);
    auto& edit = surface();
    juce::StringArray order;
    struct Ordered : RecordingHost
    {
        Ordered (juce::StringArray& o, const char* n) : log (o), name (n) {}
        void XopenObjectEditorRequest (juce::uint16 id, int kind, XBaseContainer* c, bool flag) override
        {
            log.add (name);
            RecordingHost::XopenObjectEditorRequest (id, kind, c, flag);
        }
        juce::StringArray& log;
        const char* name;
    } first (order, "first"), last (order, "last");
    edit.XaddEditorHostListener (&first);
    edit.XaddEditorHostListener (&last);
    edit.XaddEditorHostListener (&first);   // added once

    // The ids in the host's call record are the component id as an integer.
    const auto id = juce::String ((int) inner->componentID);
    edit.XguiComponentDoubleClickRequestHandler (guiOf (edit, *inner));
    EXPECT_EQ (order, juce::StringArray ({ "last", "first" }));
    // The host is asked to open the inner container with both trailing arguments as 0, and
    // receives the container itself.
    EXPECT_EQ (last.calls, juce::StringArray ("open " + id + " 0 0"));
    EXPECT_EQ (last.containers, (juce::Array<XBaseContainer*> { inner }));

    edit.XguiComponentDestroyChildEditorRequestHandler (guiOf (edit, *inner));
    EXPECT_EQ (last.calls[1], "close " + id);

    // A plain item, an object that is no GUI object and a GUI object without a model: nothing.
    edit.XguiComponentDoubleClickRequestHandler (guiOf (edit, plain));
    edit.XguiComponentDestroyChildEditorRequestHandler (guiOf (edit, plain));
    edit.XguiComponentDoubleClickRequestHandler (&plain);
    for (int action = 0; action <= 6; ++action)
        edit.XguiComponentSpecialActionRequestHandler (guiOf (edit, plain), action);   // no project, no device
    EXPECT_EQ (last.calls.size(), 2);

    edit.XremoveEditorHostListener (&last);
    // A removed listener is no longer called; the first listener now has three calls, open, close
    // and this open.
    edit.XguiComponentDoubleClickRequestHandler (guiOf (edit, *inner));
    EXPECT_EQ (last.calls.size(), 2);
    EXPECT_EQ (first.calls.size(), 3);
}

// Setting the container size resizes the editor to match and tells the host; a drag over the
// editor is reported with its position although the editor is not interested in the source.
TEST_F (EditorSurface, SizeChangesAndDragsOverTheEditorReachTheHost)
{
    auto& edit = surface();
    RecordingHost host;
    edit.XaddEditorHostListener (&host);
    container->XsetContainerSize (800, 600);
    EXPECT_EQ (edit.getBounds(), juce::Rectangle<int> (0, 0, 800, 600));
    juce::Component source;
    juce::DragAndDropTarget::SourceDetails details (juce::var(), &source, { 35, 47 });
    EXPECT_FALSE (edit.isInterestedInDragSource (details));
    edit.itemDragMove (details);
    EXPECT_EQ (host.calls, juce::StringArray ({ "size 800 600", "drag 35 47" }));
}

// Building the GUI, ending a selection and the mouse up each refresh the side panels once with
// false while editing is off, giving three refreshes in all.
TEST_F (EditorSurface, SelectionEndsMouseUpsAndBuildingRefreshTheSidePanels)
{
    addItem (10, 10);
    RecordingEditor edit (container.get());
    edit.setBounds (0, 0, 400, 300);
    edit.XsetEditingState (false);
    edit.XinstantiateContainerGUIComponent();
    edit.XguiEndSelectRequestHandler();
    edit.mouseDown (mouse (edit, { 300.0f, 200.0f }, left()));
    edit.mouseUp (mouse (edit, { 300.0f, 200.0f }, left()));
    EXPECT_EQ (edit.refreshes, (juce::Array<bool> { false, false, false }));
}

// The editor's property list matches the container's own, slot by slot, and holds at least one
// entry; with no container the load still succeeds with an empty list and an update is refused.
TEST_F (EditorSurface, TheContainersPropertiesAreTheEditorsOwn)
{
    auto& edit = surface();
    paste().name = "Schematic";
    XPropertyDataList list;
    EXPECT_TRUE (edit.XloadPropertyAttributes (list, true, true));
    XPropertyDataList direct;
    paste().XloadPropertyAttributes (direct, true, true);
    int published = 0;
    for (int id = 0; id < VELMAR_PROPERTY_ID_COUNT; ++id)
    {
        EXPECT_EQ (list.slots[id].present, direct.slots[id].present) << id;
        published += list.slots[id].present ? 1 : 0;
    }
    EXPECT_GT (published, 0);

    RecordingEditor bare (nullptr);
    XPropertyDataList empty;
    EXPECT_TRUE (bare.XloadPropertyAttributes (empty, true, true));
    juce::var value ("x");
    EXPECT_FALSE (bare.XupdatePropertyAttributes (VELMAR_PROP_MANUFACTURER, value));
}

// An editor with two selected objects (resize handles) beside an unselected one, and a paste.
TEST_F (EditorSurface, ScreenshotOfAnEditorWithASelection)
{
    // Skipped when no X display is named in the environment, since the snapshot needs a shown
    // window.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto& a = addItem (40, 40, 120, 60);
    auto& b = addItem (200, 40, 120, 60);
    auto& c = addItem (40, 160, 120, 60);
    a.name = "First";
    b.name = "Second";
    c.name = "Third";
    container->containerWidth = 420;
    container->containerHeight = 300;
    auto& edit = surface();
    juce::DocumentWindow window ("Editor", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&edit, true);
    window.setVisible (true);
    select (edit, a);
    select (edit, b);
    // Posted messages are delivered so the window and selection are painted before the snapshot.
    XdeliverPostedMessages();

    const auto image = edit.createComponentSnapshot (edit.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "editors", "selection.png"));
    // The selected objects carry their handles, the unselected one none.
    auto handles = [&] (int x, int y, int w, int h)
    {
        // Counts pure red pixels in a box grown by 4 on each side of the object, where resize
        // handles would be drawn.
        return testpictures::countWhere (image, { x - 4, y - 4, w + 8, h + 8 }, [] (juce::Colour p) { return p == juce::Colours::red; });
    };
    EXPECT_GT (handles (40, 40, 120, 60), 0);
    EXPECT_GT (handles (200, 40, 120, 60), 0);
    EXPECT_EQ (handles (40, 160, 120, 60), 0);
}

// After a delete the property sheet drops the deleted object and shows the editor's own
// properties; the undo reselects the object; when the editor is destroyed the sheet keeps no
// selection, no own properties object and no undo container.
TEST_F (EditorSurface, ThePropertySheetKeepsNothingOfDeletedObjectsOrOfAnEditorThatIsGone)
{
    auto& item = addItem (10, 10);
    auto& edit = surface();
    select (edit, item);
    edit.XguiEndSelectRequestHandler();
    ASSERT_NE (XObjectPropertyPanel::C_Singleton, nullptr);
    auto& sheet = *XObjectPropertyPanel::C_Singleton->sheet;
    EXPECT_EQ (sheet.selectedComponents.size(), 1);

    edit.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_TRUE (sheet.selectedComponents.isEmpty());
    EXPECT_EQ (sheet.ownPropertiesObject.get(), static_cast<XBaseObject*> (&edit));
    edit.keyPressed (command ('z'));
    ASSERT_EQ (edit.selectedComponents.size(), 1);   // the undo brings the object back selected
    EXPECT_EQ (sheet.selectedComponents.getFirst().get(), static_cast<XGUIComponent*> (edit.selectedComponents.getFirst()));

    surfaces.clear();
    EXPECT_TRUE (sheet.selectedComponents.isEmpty());
    EXPECT_EQ (sheet.ownPropertiesObject.get(), nullptr);
    EXPECT_EQ (sheet.undoContainer, nullptr);
}

} // namespace editingsurfacetest
