/*
 * Tests interactive editing of an XGUILink on the canvas editor. The areas covered are the
 * three-unit hit band, the cursor over segments and corners, splitting a segment by dragging it,
 * and moving single corners. Also covered are removing redundant corners when a move ends,
 * rubber-band selection, handle actions, moving selected blocks through the editor's timed mouse
 * filter, and deleting a selection with undo. EditingFixture joins two blocks with one link, and
 * setRoute writes the link's ends and corners directly before the path is rebuilt. route() prints
 * the kind and every corner in one string, with a star on selected corners, so each expectation
 * checks the whole route at once. Some results arrive only after the filter's timer fires, so
 * those tests pump the message loop.
 */
#include "gui/CanvasTestSupport.h"

namespace linkeditingtest
{

using namespace canvastest;

namespace
{
    // Two blocks with a link whose route the tests set; the editor shows them.
    struct EditingFixture : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            a = &addBlock (0, 2, -5, 15);      // output 0 starts at (100, 60)
            b = &addBlock (2, 0, 297, 15);     // input 0 ends at (300, 60)
            link (*a, 0, *b, 0);
            makeEditor();
            // The link under test is the view attached to output pin 0 of block a, which exists
            // only once the editor has been built.
            wire = blockOf (*a)->outputPins[0]->outputLinks[0];
            // The recording listener collects the requests the link sends to its owner, such as
            // "move start", "drag …" and "move end".
            wire->XaddGUIComponentEditListener (&listener);
        }

        // Sets the route: kind from the corner count, ends kept.
        void setRoute (int startY, int endY, std::initializer_list<juce::Point<int>> corners)
        {
            wire->startX = 100;
            wire->startY = startY;
            wire->endX = 300;
            wire->endY = endY;
            wire->cornerCount = (int) corners.size();
            // A straight link is kind 1; otherwise the kind is half the corner count plus one. So
            // 2 corners give kind 2, 4 corners kind 3 and 6 corners kind 4.
            wire->routeKind = corners.size() == 0 ? 1 : (int) corners.size() / 2 + 1;
            int i = 0;
            for (auto c : corners)
            {
                wire->cornerX[i] = c.x;
                wire->cornerY[i] = c.y;
                ++i;
            }
            // Rebuilds the path from the new ends and corners; hitTest and local() depend on the
            // resulting shape and position.
            wire->XupdatePathPosition();
        }

        juce::String route() const
        {
            // For example, corners (200,60) and (220,100), with the second selected, on a kind 3
            // route print as "kind 3: (200,60) (220,100)*".
            juce::String text = "kind " + juce::String (wire->routeKind) + ":";
            for (int i = 0; i < wire->cornerCount; ++i)
                text << " (" << wire->cornerX[i] << "," << wire->cornerY[i] << ")" << (wire->cornerSelected[i] ? "*" : "");
            return text;
        }

        juce::Point<float> local (int x, int y) const
        {
            // Converts a canvas point into the link component's own coordinates, which its hitTest
            // and mouse handlers expect.
            return (juce::Point<int> (x, y) - wire->getPosition()).toFloat();
        }

        bool hitAt (int x, int y)
        {
            const auto p = local (x, y).roundToInt();
            return wire->hitTest (p.x, p.y);
        }

        // A press at one display point, drags to the others, and the release.
        void pressDragRelease (juce::Point<int> press, std::initializer_list<juce::Point<int>> drags, bool release = true)
        {
            // Every drag and the release carry the press point as the mouse-down position, so the
            // link sees one continuous gesture. With release false, the gesture is left open for
            // the test to continue or end.
            const auto down = local (press.x, press.y);
            wire->mouseDown (mouse (*wire, down, left()));
            for (auto d : drags)
                wire->mouseDrag (mouse (*wire, local (d.x, d.y), left(), down));
            if (release)
                wire->mouseUp (mouse (*wire, local (press.x, press.y), left(), down));
        }

        BlockModel* a = nullptr;
        BlockModel* b = nullptr;
        XGUILink* wire = nullptr;
        RecordingListener listener;
    };
}

TEST_F (EditingFixture, TheHitBandIsThreeUnitsWide)
{
    // For a straight link on y 60 from x 100 to x 300, points up to 3 off the line are hits and 4
    // off are misses. The band does not reach past the end at x 300.
    setRoute (60, 60, {});
    EXPECT_TRUE (hitAt (200, 63));
    EXPECT_FALSE (hitAt (200, 64));
    EXPECT_TRUE (hitAt (300, 57));
    EXPECT_FALSE (hitAt (303, 60));

    // With both corners at x 150, the vertical segment is hit up to x 153, while (120, 90), off
    // every segment, misses.
    setRoute (60, 120, { { 150, 60 }, { 150, 120 } });
    EXPECT_TRUE (hitAt (153, 90));
    EXPECT_FALSE (hitAt (154, 90));
    EXPECT_TRUE (hitAt (150, 123));    // along a segment the band reaches 3 past its corner
    EXPECT_FALSE (hitAt (150, 124));
    EXPECT_TRUE (hitAt (153, 60));
    EXPECT_FALSE (hitAt (120, 90));
}

TEST_F (EditingFixture, TheCursorShowsWhetherASegmentCanBeSplit)
{
    setRoute (60, 120, { { 150, 60 }, { 150, 120 } });
    // The cursor is set during hitTest, so each cursor check directly follows a hit test at the
    // point in question.
    editor->XguiLinkSingleSelectRequestHandler (wire);
    ASSERT_TRUE (hitAt (150, 90));
    // In the middle of a segment of the only selected link, the copy cursor offers a split. At
    // (150, 64), 4 from the corner at (150, 60), the four-way cursor offers a corner move instead.
    EXPECT_EQ (wire->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CopyingCursor));
    ASSERT_TRUE (hitAt (150, 64));   // near a corner
    EXPECT_EQ (wire->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor));

    // With a second link selected no split is possible: four-way while whole selected.
    link (*a, 1, *b, 1);
    // Once two links are selected, the cursor depends only on wholeSelected: four-way when it is
    // set, normal when it is not.
    editor->XguiLinkMultipleSelectRequestHandler (blockOf (*a)->outputPins[1]->outputLinks[0]);
    ASSERT_EQ (editor->selectedLinks.size(), 2);
    wire->wholeSelected = true;
    ASSERT_TRUE (hitAt (150, 90));
    EXPECT_EQ (wire->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor));
    wire->wholeSelected = false;
    ASSERT_TRUE (hitAt (150, 90));
    EXPECT_EQ (wire->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (EditingFixture, DraggingTheMiddleOfAStraightLinkSplitsItAndTheCornerFollowsTheMouse)
{
    setRoute (60, 60, {});
    // Press mid-link and drag to (220, 100) without releasing. The split inserts four corners
    // forming a box down to y 100 between x 200 and x 220, and the dragged corner, index 2, is
    // selected.
    pressDragRelease ({ 200, 60 }, { { 220, 100 } }, false);
    EXPECT_EQ (route(), "kind 3: (200,60) (200,100) (220,100)* (220,60)");
    // C_splittingLink is static state of XGUILink; it stays set for the whole gesture and is
    // cleared on mouse up.
    EXPECT_TRUE (XGUILink::C_splittingLink);
    EXPECT_TRUE (editor->moveActive);
    ASSERT_NE (wire->cornerThumbs[2], nullptr);   // hidden while the move lasts
    EXPECT_FALSE (wire->cornerThumbs[2]->isVisible());

    // The same mouse position again moves nothing; 40 further up brings the corner back.
    const auto down = local (200, 60);
    // Repeating the last position moves nothing, even after the filter's window has passed.
    wire->mouseDrag (mouse (*wire, local (220, 100), left(), down));
    XrunUntilTimersDueWithin (60);   // past the mouse filter's 40 ms window
    EXPECT_EQ (route(), "kind 3: (200,60) (200,100) (220,100)* (220,60)");
    // Dragging back to y 60 brings corners 2 and 1 onto the line. The change arrives through the
    // filter's timer, so the loop is pumped until it lands.
    wire->mouseDrag (mouse (*wire, local (220, 60), left(), down));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return wire->cornerY[2] == 60; }, 5000));
    EXPECT_EQ (wire->cornerY[1], 60);   // the corner sharing the horizontal segment follows
    // On release, all corners lie on y 60 and are redundant, so they are removed. The route
    // becomes straight (kind 1), and the model's link type follows.
    wire->mouseUp (mouse (*wire, local (220, 60), left(), down));
    EXPECT_FALSE (XGUILink::C_splittingLink);
    EXPECT_EQ (route(), "kind 1:");
    EXPECT_EQ (dynamic_cast<XLink*> (wire->model)->linkType, 1);
}

TEST_F (EditingFixture, SplittingEachSegmentOfATwoCornerRoute)
{
    struct Case { juce::Point<int> press, to; const char* expected; };
    // Each case splits a different segment of the route (100,60), (150,60), (150,120), (300,120).
    // Each ends with four corners (kind 3), and the corner at the drag target is selected.
    const Case cases[] = {
        { { 120, 60 }, { 120, 80 }, "kind 3: (120,60) (120,80)* (150,80) (150,120)" },                 // first segment
        { { 250, 120 }, { 250, 150 }, "kind 3: (150,60) (150,150) (250,150)* (250,120)" },             // last segment
        { { 150, 90 }, { 180, 90 }, "kind 3: (150,60) (150,90) (180,90)* (180,120)" },                  // the vertical one
    };
    for (const auto& c : cases)
    {
        setRoute (60, 120, { { 150, 60 }, { 150, 120 } });
        // The selection is cleared first so that every case starts from an unselected link.
        editor->xdeSelectAll();
        pressDragRelease (c.press, { c.to }, false);
        EXPECT_EQ (route(), c.expected);
        // No mouse up is sent, so the move is ended and the static flag cleared by hand to keep
        // state from leaking into the next case.
        editor->XguiComponentEndMoveResizeRequestHandler();
        XGUILink::C_splittingLink = false;
    }
}

TEST_F (EditingFixture, SixCornerRoutesAndPressesNearCornersAreNotSplit)
{
    // A press mid-segment on a six-corner route does not split it, so the corner count stays at 6
    // after the drag and release.
    setRoute (60, 60, { { 120, 60 }, { 120, 80 }, { 160, 80 }, { 160, 40 }, { 200, 40 }, { 200, 60 } });
    pressDragRelease ({ 180, 40 }, { { 180, 70 } });
    EXPECT_EQ (wire->cornerCount, 6);

    // A press on a corner moves that corner and its neighbours on the shared segments.
    setRoute (60, 120, { { 150, 60 }, { 150, 90 }, { 250, 90 }, { 250, 120 } });
    editor->xdeSelectAll();
    // The press at (152, 88), 2 from the corner at (150, 90), grabs that corner instead of
    // splitting. The (30, 20) drag takes it to (180, 110), and corners 0 and 2 follow along the
    // shared segments.
    pressDragRelease ({ 152, 88 }, { { 182, 108 } }, false);
    EXPECT_TRUE (XGUILink::C_movingSingleCorner);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return wire->cornerX[1] == 180; }, 5000));
    EXPECT_EQ (route(), "kind 3: (180,60) (180,110)* (250,110) (250,120)");
    // Releasing ends the single-corner move and clears its static flag.
    wire->mouseUp (mouse (*wire, local (182, 108), left(), local (152, 88)));
    EXPECT_FALSE (XGUILink::C_movingSingleCorner);
}

TEST_F (EditingFixture, APressOnNoSegmentStartsNoCornerMove)
{
    // Corners off the grid: the press point, rounded to 10, lies on no segment.
    setRoute (60, 120, { { 135, 60 }, { 135, 120 } });
    // Single-select marks both corners. The press at (136, 90) then lies on no segment, so no drag
    // request reaches the listener and the route is unchanged; "drag 24 0 0 0" is what the first
    // drag, 24 to the right, would have sent.
    editor->XguiLinkSingleSelectRequestHandler (wire);
    listener.calls.clear();
    pressDragRelease ({ 136, 90 }, { { 160, 90 }, { 170, 90 } });
    EXPECT_FALSE (listener.calls.contains ("drag 24 0 0 0"));
    for (auto& line : listener.calls)
        EXPECT_FALSE (line.startsWith ("drag")) << line;
    EXPECT_EQ (route(), "kind 2: (135,60)* (135,120)*");
}

TEST_F (EditingFixture, TheEndOfAMoveRemovesRedundantCorners)
{
    // Corners (150, 90) and (150, 100) lie on the straight vertical run from (150, 60) to (150,
    // 120). Ending a move drops them, leaving two corners (kind 2), and the model's point count
    // follows.
    setRoute (60, 120, { { 150, 60 }, { 150, 90 }, { 150, 100 }, { 150, 120 } });
    wire->XstartMoveResize();
    wire->XendMoveResize();
    EXPECT_EQ (route(), "kind 2: (150,60) (150,120)");
    EXPECT_EQ (dynamic_cast<XLink*> (wire->model)->numLinkPoints, 2);

    // A second start and end on the already tidy route leaves modified false, so the model is
    // marked only when a corner was actually removed.
    dynamic_cast<XLink*> (wire->model)->modified = false;
    wire->XstartMoveResize();
    wire->XendMoveResize();
    EXPECT_FALSE (dynamic_cast<XLink*> (wire->model)->modified);
}

TEST_F (EditingFixture, ARubberBandCatchesLinksByTheirCornersOrCrossings)
{
    setRoute (60, 60, {});
    // The straight link crosses the band between x 150 and x 160. With false, a crossing is enough
    // to catch it; with true, only a corner inside the band counts.
    EXPECT_TRUE (wire->XcheckMultipleSelect (150, 40, 160, 80, false));
    EXPECT_FALSE (wire->XcheckMultipleSelect (150, 40, 160, 80, true));

    setRoute (60, 120, { { 150, 60 }, { 150, 90 }, { 250, 90 }, { 250, 120 } });
    listener.calls.clear();
    EXPECT_TRUE (wire->XcheckMultipleSelect (240, 80, 260, 100, true));
    EXPECT_EQ (route(), "kind 3: (150,60) (150,90) (250,90)* (250,120)");
    // Catching a corner sends exactly one multiple-select request to the listener.
    EXPECT_EQ (listener.calls, juce::StringArray ("link multiple"));
    // Caught by a crossing, the link is selected as a whole, so every corner gets a star.
    EXPECT_TRUE (wire->XcheckMultipleSelect (140, 70, 160, 80, false));   // crosses the first vertical segment
    EXPECT_EQ (route(), "kind 3: (150,60)* (150,90)* (250,90)* (250,120)*");
}

TEST_F (EditingFixture, HandleActionsBecomeMoveRequests)
{
    LogCapture log;
    // Thumb 6's start, drag and end actions become move start, a drag truncated toward zero (12.7
    // to 12, -3.2 to -3) and move end. The unknown action 9 only logs an error.
    wire->XperformThumbAction (6, VELMAR_THUMB_START, 0, 0, -1);
    wire->XperformThumbAction (6, VELMAR_THUMB_DRAG, 12.7, -3.2, -1);
    wire->XperformThumbAction (6, VELMAR_THUMB_END, 0, 0, -1);
    wire->XperformThumbAction (6, 9, 0, 0, -1);
    EXPECT_EQ (listener.calls, juce::StringArray ({ "move start", "drag 12 -3 0 0", "move end" }));
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUILink->XperformThumbAction : Invalid Thumb action:9" }));
}

TEST_F (EditingFixture, TheEditorMovesItsSelectionOnTheGridThroughTheFilter)
{
    auto* block = blockOf (*b);
    editor->XguiComponentSingleSelectRequestHandler (block);   // its pins select the link's end
    ASSERT_TRUE (editor->linksSelectedAtEnd.contains (wire));
    const auto entries = container->XgetUndoEntries().size();
    // The (27, 39) drag goes through the mouse filter, so the block stays at x 297 until the timer
    // delivers. The move is then snapped to whole tens, 20 and 30, giving x 317 and y 45.
    editor->XguiComponentStartMoveResizeRequestHandler();
    editor->XguiComponentDragRequestHandler (27, 39, 0, 0);
    EXPECT_EQ (block->x, 297);   // nothing before the filter delivers
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return block->x == 317; }, 5000));
    EXPECT_EQ (block->y, 45);
    EXPECT_EQ (wire->endY, 90);   // (45 + 35 + 10) on the grid
    editor->XguiComponentDragRequestHandler (-400, 0, 0, 0);   // kept inside the area: -297, cut to -290
    // Ending the move writes the view's position back to the block model b and opens an undo group
    // with VELMAR_UNDO_GROUP_START.
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (block->x, 7);
    EXPECT_EQ (b->x, 7);
    EXPECT_GT (container->XgetUndoEntries().size(), entries);
    EXPECT_EQ (container->XgetUndoEntries()[entries]->action, VELMAR_UNDO_GROUP_START);
}

TEST_F (EditingFixture, ALinkFollowingAMovedBlockReachesItsModelOnlyAtTheEndOfTheGesture)
{
    auto* block = blockOf (*b);
    editor->XguiComponentSingleSelectRequestHandler (block);
    ASSERT_TRUE (editor->linksSelectedAtEnd.contains (wire));
    auto* linkModel = wire->XgetLinkModel();
    const juce::Point<int> before (linkModel->xEnd, linkModel->yEnd);
    ASSERT_EQ (before, juce::Point<int> (wire->endX, wire->endY));
    const auto entries = container->XgetUndoEntries().size();

    editor->XguiComponentStartMoveResizeRequestHandler();
    // During each step the link view's end follows the block by 20, but the link model keeps its
    // old end until the gesture ends, by which point the total is 60.
    for (int step = 1; step <= 3; ++step)
    {
        editor->XguiComponentDragRequestHandler (0, 20 * step, 0, 0);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return wire->endY == before.y + 20 * step; }, 5000)) << step;
        EXPECT_EQ (juce::Point<int> (linkModel->xEnd, linkModel->yEnd), before) << step;
    }
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (juce::Point<int> (linkModel->xEnd, linkModel->yEnd), juce::Point<int> (before.x, before.y + 60));

    // One undo step takes the block and the link back.
    ASSERT_GT (container->XgetUndoEntries().size(), entries);
    EXPECT_EQ (container->XgetUndoEntries()[entries]->action, VELMAR_UNDO_GROUP_START);
    // A single undo returns the block to y 15 and the link model's end to its first position.
    container->XperformUndoAction();
    EXPECT_EQ (b->y, 15);
    EXPECT_EQ (juce::Point<int> (linkModel->xEnd, linkModel->yEnd), before);
}

TEST_F (EditingFixture, TheEditorDeletesItsSelection)
{
    // A non-editable item created through the object factory is selected along with the link and
    // block a, and must survive the delete.
    auto& item = dynamic_cast<XSizableComponent&> (*XBaseObject::XcreateObject (C_itemID, container.get(), nullptr));
    item.nonEditable = true;
    container->XaddChild (&item);
    editor->XguiLinkSingleSelectRequestHandler (wire);
    editor->XguiComponentMultipleSelectRequestHandler (blockOf (*a));
    editor->XguiComponentMultipleSelectRequestHandler (editor->XgetChildComponent (item.componentID));
    // The popup's delete action removes the whole selection. Block a goes to the undo buffer, b's
    // input pin loses its link and the selection empties, and undo then brings the block back.
    wire->XperformPopupAction (XGUILink::C_popupDelete);
    EXPECT_EQ (blockOf (*a), nullptr);
    EXPECT_FALSE (container->XisChild (a));   // taken by the undo buffer
    EXPECT_TRUE (container->XisChild (&item));
    EXPECT_EQ (blockOf (*b)->inputPins[0]->inputLink, nullptr);
    EXPECT_TRUE (editor->selectedLinks.isEmpty());
    container->XperformUndoAction();
    EXPECT_NE (blockOf (*a), nullptr);
}

} // namespace linkeditingtest
