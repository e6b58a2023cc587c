/*
 * Drives the base editor's move and resize gestures through its handlers: start, then drag or
 * mouse-filter steps, then end. The tests check that drag offsets are cut to a grid and kept
 * inside the container, and that one gesture makes one undo group however many steps it has. They
 * also check that large selections move outlines instead of the objects while the gesture lasts
 * and that a resize stops at the tightest minimum. Gestures need both editing and drag-and-drop
 * enabled, and non-editable objects stay put.
 */
#include "editors/EditorTestSupport.h"
#include "foundation/XSystemSetting.h"

namespace gesturetest
{

using namespace editortest;

using EditorGesture = EditorFixture;

TEST_F (EditorGesture, DragOffsetsAreKeptInsideTheAreaAndCutToTheGrid)
{
    // A 500 by 400 area holding a 40 by 30 box at 100,100 sets the clamp cases: the box's left and
    // top stop at 0, its left edge at most at 460 and its top at most at 370.
    container->containerWidth = 500;
    container->containerHeight = 400;
    struct Case { int dx, dy; const char* expected; };
    // The offsets are cut toward zero to tens, so 14 moves the box 10, -15 moves it -10 and 9
    // moves nothing; in the last case 27 and -39 become 20 and -30, giving 120,70.
    const Case cases[] = {
        { 14, 0, "110,100" },
        { -15, 0, "90,100" },
        { 9, 9, "100,100" },
        { -400, 0, "0,100" },        // the box's left edge stops at 0
        { 400, 0, "460,100" },       // its right edge at the width
        { 0, -400, "100,0" },
        { 0, 400, "100,370" },
        { 27, -39, "120,70" },
    };
    for (const auto& c : cases)
    {
        auto& item = addItem (100, 100, 40, 30);
        auto& edit = surface();
        select (edit, item);
        // The buffer is cleared after selecting so that only the drag's entries are counted.
        paste().XclearUndoBuffer();
        edit.XguiComponentStartMoveResizeRequestHandler();
        edit.XguiComponentDragRequestHandler (c.dx, c.dy, 0, 0);
        edit.XguiComponentEndMoveResizeRequestHandler();
        EXPECT_EQ (positions (*container), juce::StringArray (c.expected)) << c.dx << "," << c.dy;
        const bool moved = positions (*container)[0] != "100,100";
        EXPECT_EQ (groupStarts (paste()), moved ? 1 : 0) << c.dx << "," << c.dy;   // a click records nothing
        // Editors go before the models they show, and each case then starts from an empty
        // container.
        surfaces.clear();
        container->XclearContainer();
    }
}

TEST_F (EditorGesture, OneDragWithManyStepsThroughTheFilterIsOneUndoGroup)
{
    auto& a = addItem (100, 100);
    auto& b = addItem (200, 100);
    auto& edit = surface();
    select (edit, a);
    select (edit, b);
    paste().XclearUndoBuffer();
    edit.XguiComponentStartMoveResizeRequestHandler();
    for (int step = 1; step <= 5; ++step)
    {
        // The offsets are totals from the gesture's start, not increments: step 5 sends 50 and the
        // items end 50 to the right.
        edit.XguiComponentDragRequestHandler (10 * step, 0, 0, 0);
        // Waits until the model or its GUI has reached the step's position, since a step may be
        // applied later through the message loop.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return a.x == 100 + 10 * step || guiOf (edit, a)->x == 100 + 10 * step; }, 5000)) << step;
    }
    edit.XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (positions (*container), juce::StringArray ({ "150,100", "250,100" }));
    EXPECT_EQ (groupStarts (paste()), 1);
    EXPECT_EQ (edit.gestureState, 0);
    // One undo takes back the whole five-step drag because it was recorded as a single group.
    edit.keyPressed (command ('z'));
    EXPECT_EQ (positions (*container), juce::StringArray ({ "100,100", "200,100" }));
}

TEST_F (EditorGesture, LargeSelectionsMoveRedOutlinesAndHideTheObjectsWhileTheGestureLasts)
{
    XSystemSetting::XguardInitialized();
    // Outlines are used only above this count: 4 selected objects use them and 3 do not.
    XSystemSetting::C_Singleton.consoleEditingSimplifyCount = 3;
    struct Case { int selected; bool outlines; };
    for (const auto& c : { Case { 4, true }, Case { 3, false } })
    {
        juce::Array<EditItem*> items;
        for (int i = 0; i < c.selected; ++i)
            items.add (&addItem (50 + 60 * i, 100, 40, 30));
        auto& edit = surface();
        for (auto* item : items)
            select (edit, *item);

        edit.XguiComponentStartMoveResizeRequestHandler();
        EXPECT_EQ (edit.outlineMode, c.outlines);
        EXPECT_EQ (edit.outlineRectangles.size(), c.outlines ? c.selected : 0);
        EXPECT_EQ (guiOf (edit, *items[0])->isVisible(), ! c.outlines);
        // Moves by 20,10, so the second item at 110,100 gets its outline at 130,110; after the
        // gesture ends, its model lands there in both cases.
        edit.XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_MOVE, 20, 10, 0, 0);
        if (c.outlines)
        {
            auto* outline = edit.outlineRectangles[1];
            EXPECT_EQ (juce::Rectangle<int> (outline->x, outline->y, outline->width, outline->height), juce::Rectangle<int> (130, 110, 40, 30));
            EXPECT_EQ (outline->getParentComponent(), &edit);
        }
        edit.XguiComponentEndMoveResizeRequestHandler();
        EXPECT_TRUE (edit.outlineRectangles.isEmpty());
        EXPECT_FALSE (edit.outlineMode);
        EXPECT_TRUE (guiOf (edit, *items[0])->isVisible());
        EXPECT_EQ (items[1]->x, 130);
        EXPECT_EQ (items[1]->y, 110);
        for (auto* child : edit.getChildren())
            EXPECT_EQ (dynamic_cast<XGUIRectangle*> (child) == nullptr || child == edit.rubberBand.get(), true);
        surfaces.clear();
        container->XclearContainer();
    }
}

TEST_F (EditorGesture, AResizeStopsWhereTheSelectedObjectWithTheLeastRoomReachesItsMinimum)
{
    auto& wide = addItem (100, 100, 80, 60);
    auto& narrow = addItem (300, 100, 40, 60);
    auto& edit = surface();
    select (edit, wide);
    select (edit, narrow);
    auto* narrowGUI = guiOf (edit, narrow);
    // The narrow item can lose only 30 of its 40 before reaching its minimum of 10, so the -100
    // drag is cut to -30 for both items and the wide one goes from 80 to 50.
    ASSERT_EQ (narrowGUI->minimumWidth, 10);
    edit.XguiComponentStartMoveResizeRequestHandler();
    edit.XguiComponentDragRequestHandler (0, 0, -100, 0);
    edit.XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (narrow.width, 10);
    EXPECT_EQ (wide.width, 50);
}

TEST_F (EditorGesture, GesturesNeedEditingAndDragAndDropSupportAndNonEditableObjectsStay)
{
    auto& item = addItem (100, 100);
    auto& fixed = addItem (200, 100);
    fixed.nonEditable = true;
    auto& edit = surface();
    select (edit, item);
    select (edit, fixed);
    for (auto off : { 0, 1 })
    {
        // The first pass turns editing off with drag-and-drop on, the second turns drag-and-drop
        // off with editing on; neither moves anything.
        edit.XsetEditingState (off != 0);
        edit.XsetSupportDragAndDrop (off == 0);
        edit.XguiComponentStartMoveResizeRequestHandler();
        edit.XguiComponentDragRequestHandler (50, 0, 0, 0);
        edit.XguiComponentEndMoveResizeRequestHandler();
        EXPECT_EQ (positions (*container), juce::StringArray ({ "100,100", "200,100" }));
    }
    edit.XsetEditingState (true);
    edit.XsetSupportDragAndDrop (true);
    edit.XguiComponentStartMoveResizeRequestHandler();
    edit.XguiComponentDragRequestHandler (50, 0, 0, 0);
    edit.XguiComponentEndMoveResizeRequestHandler();
    // Only the editable item moves; the nonEditable one stays at 200,100 though it is selected.
    EXPECT_EQ (positions (*container), juce::StringArray ({ "150,100", "200,100" }));
    EXPECT_EQ (edit.refreshes.size(), 3);
}

} // namespace gesturetest
