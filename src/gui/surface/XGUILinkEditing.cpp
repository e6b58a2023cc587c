/*
 * Lets the mouse and the corner handles edit a link's route, always through editor requests. A
 * press selects either the corners under it or the whole link and may start a corner move. The
 * editor then calls XstartMoveResize once to snapshot the route, XdragMoveResize with the total
 * offset since then, and XendMoveResize to simplify the route and write it to the model. A drag
 * from a bare segment of the only selected link inserts two corners in xtrySplit and continues as
 * a corner move. The static flags, pressX/pressY and the split offset carry the gesture from
 * mouseDown through mouseDrag to mouseUp.
 */
#include "gui/surface/XGUILink.h"
#include "foundation/XLogger.h"

// Editing a link with the mouse: selecting it, catching it with a rubber band, moving its
// corners (directly or with their handles), splitting a segment of the one selected link into
// two new corners, and simplifying the route at the end of a move. The link only sends
// requests; the editor moves the selection through XstartMoveResize, XdragMoveResize and
// XendMoveResize.

namespace
{
    // a <= v <= b, empty when b < a.
    bool xwithin (int v, int a, int b)
    {
        return a <= v && v <= b;
    }

    bool xnear (int a, int b, int distance)
    {
        return std::abs (a - b) <= distance;
    }

    int xnearestTen (int v)
    {
        // Rounds to the nearest multiple of ten, halves upward for non-negative values: 94 gives
        // 90, 95 gives 100.
        return (v + 5) / 10 * 10;
    }

    // Drag distance at the moment a mouse-started corner move began (a split places the new
    // corners at the mouse already).
    int splitOffsetX = 0, splitOffsetY = 0;
}

// ---- rubber band and bounding box ----

bool XGUILink::XcheckMultipleSelect (int areaLeft, int areaTop, int areaRight, int areaBottom, bool wholly)
{
    auto inside = [&] (int px, int py) { return px >= areaLeft && px <= areaRight && py >= areaTop && py <= areaBottom; };
    bool caught = false;
    // A straight link is caught when both ends lie in the area. Unless the whole link must be
    // inside, it is also caught when its height lies in the area and the area's left or right edge
    // falls in the start-to-end span. Example: a line at y 50 from x 100 to 300 and an area of
    // 150..400 by 40..60 is caught, since 50 lies in 40..60 and 150 lies in 100..300.
    if (cornerCount == 0)
    {
        caught = inside (startX, startY) && inside (endX, endY);
        if (! caught && ! wholly)
            caught = xwithin (startY, areaTop, areaBottom) && (xwithin (areaLeft, startX, endX) || xwithin (areaRight, startX, endX));
    }
    else
    {
        bool anyInside = false;
        for (int i = 0; i < cornerCount; ++i)
        {
            // Each corner's flag is reset here, so only corners inside this area stay selected;
            // catching any corner catches the link, and a later move carries just those corners.
            cornerSelected[i] = inside (cornerX[i], cornerY[i]);
            anyInside = anyInside || cornerSelected[i];
        }
        if (anyInside)
        {
            caught = true;
        }
        else if (! wholly)
        {
            // The first segment runs horizontally at startY to corner 0, each even corner starts a
            // vertical segment to the next, each odd corner a horizontal one, and the last runs at
            // endY. A segment counts when its line lies in the area and the area's left or right
            // edge (top or bottom for a vertical one) falls on its span.
            auto horizontal = [&] (int lineY, int x1, int x2)
            {
                return xwithin (lineY, areaTop, areaBottom) && (xwithin (areaLeft, x1, x2) || xwithin (areaRight, x1, x2));
            };
            auto vertical = [&] (int lineX, int y1, int y2)
            {
                return xwithin (lineX, areaLeft, areaRight) && (xwithin (areaTop, y1, y2) || xwithin (areaBottom, y1, y2));
            };
            const int last = cornerCount - 1;
            caught = horizontal (startY, startX, cornerX[0]) || horizontal (endY, cornerX[last], endX);
            for (int i = 0; i < last && ! caught; ++i)
                caught = (i % 2 == 1) ? horizontal (cornerY[i + 1], cornerX[i], cornerX[i + 1])
                                      : vertical (cornerX[i], cornerY[i], cornerY[i + 1]);
            // A link caught by a segment alone gets every corner selected, so a move carries its
            // whole route.
            if (caught)
                for (int i = 0; i < cornerCount; ++i)
                    cornerSelected[i] = true;
        }
    }
    if (! caught)
        return false;
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
    return true;
}

void XGUILink::XcalculateBoundingBox (int& minX, int& minY, int& maxX, int& maxY, int&, int&, int&, int&)
{
    // Only selected ends and corners widen the box: the start and the corners can lower the
    // minimum, the end can raise the maximum.
    if (startSelected)
    {
        minX = juce::jmin (minX, startX);
        minY = juce::jmin (minY, startY);
    }
    if (endSelected)
    {
        maxX = juce::jmax (maxX, endX);
        maxY = juce::jmax (maxY, endY);
    }
    for (int i = 0; i < cornerCount; ++i)
        if (cornerSelected[i])
        {
            minX = juce::jmin (minX, cornerX[i]);
            minY = juce::jmin (minY, cornerY[i]);
        }
}

// ---- moving corners ----

void XGUILink::XstartMoveResize()
{
    // The handles stay hidden for the whole move and come back in XendMoveResize.
    xhideShowThumbs (false);
    if (auto* link = XgetLinkModel())
    {
        sourceIndex = link->sourceOutIndex;
        destIndex = link->destInIndex;
    }
    // The snapshot lets XdragMoveResize apply each drag as an offset from the gesture start rather
    // than adding up steps, and lets XendMoveResize tell whether anything moved. All six slots are
    // copied, used or not.
    moveStartX = startX;
    moveStartY = startY;
    moveEndX = endX;
    moveEndY = endY;
    for (int i = 0; i < C_maxCorners; ++i)
    {
        moveCornerX[i] = cornerX[i];
        moveCornerY[i] = cornerY[i];
    }
}

void XGUILink::XdragMoveResize (int dx, int dy, int, int, bool apply)
{
    bool moved = false;
    const int last = cornerCount - 1;
    // A selected corner takes dx, and so does the other corner of its vertical segment (i+1 for an
    // even i, i-1 for an odd i), which keeps that segment vertical.
    for (int i = 0; i < cornerCount; ++i)
    {
        if (! cornerSelected[i])
            continue;
        moved = true;
        cornerX[i] = moveCornerX[i] + dx;
        const int verticalPartner = (i % 2 == 1) ? i - 1 : i + 1;
        if (verticalPartner >= 0 && verticalPartner < cornerCount && ! cornerSelected[verticalPartner])
            cornerX[verticalPartner] = moveCornerX[verticalPartner] + dx;
        // The first and last corners keep their heights because they share them with the pins. An
        // inner corner takes dy, and so does the other corner of its horizontal segment (i+1 for
        // odd, i-1 for even). Example: four corners, corner 1 selected, dx 20, dy 10: corners 0
        // and 1 move right by 20, corners 1 and 2 move down by 10.
        if (i != 0 && i != last)
        {
            cornerY[i] = moveCornerY[i] + dy;
            const int horizontalPartner = (i % 2 == 1) ? i + 1 : i - 1;
            if (horizontalPartner >= 0 && horizontalPartner < cornerCount && ! cornerSelected[horizontalPartner])
                cornerY[horizontalPartner] = moveCornerY[horizontalPartner] + dy;
        }
    }
    // With apply false only the numbers change; the drawn path is rebuilt only when apply is true.
    if (moved && apply)
        XupdatePathPosition();
}

void XGUILink::XendMoveResize()
{
    // Any difference from the snapshot, unused slots included, marks the model as modified.
    bool changed = startX != moveStartX || startY != moveStartY || endX != moveEndX || endY != moveEndY;
    for (int i = 0; i < C_maxCorners; ++i)
        changed = changed || cornerX[i] != moveCornerX[i] || cornerY[i] != moveCornerY[i];
    if (changed)
        if (auto* link = XgetLinkModel())
            link->XpropagateParentModifiedState (true);

    // A route whose ends and corners all share one height becomes a straight link.
    if (routeKind != 1)
    {
        bool level = startY == endY;
        for (int i = 0; i < cornerCount && level; ++i)
            level = cornerY[i] == startY;
        if (level)
        {
            for (int i = 0; i < C_maxCorners; ++i)
                cornerX[i] = cornerY[i] = 0;
            cornerCount = 0;
            routeKind = 1;
            XupdatePathPosition();
        }
        else if (cornerCount >= 3)
        {
            // Three corners in a row on one line (one x after an even i, one y after an odd i)
            // leave a zero-length segment between the last two. Those two corners are dropped by
            // shifting the later slots down two. Example: (100,50),(100,80),(100,80),(100,120)
            // becomes (100,50),(100,120).
            bool removed = false;
            for (int i = 0; i < cornerCount - 2; ++i)
            {
                const bool same = (i % 2 == 0) ? (cornerX[i] == cornerX[i + 1] && cornerX[i + 1] == cornerX[i + 2])
                                               : (cornerY[i] == cornerY[i + 1] && cornerY[i + 1] == cornerY[i + 2]);
                if (! same)
                    continue;
                for (int j = i + 1; j + 2 < C_maxCorners; ++j)
                {
                    cornerX[j] = cornerX[j + 2];
                    cornerY[j] = cornerY[j + 2];
                    cornerSelected[j] = cornerSelected[j + 2];
                }
                cornerCount -= 2;
                removed = true;
            }
            if (removed)
            {
                // The kind follows the count: no corners is 1, two is 2, four is 3, six is 4.
                routeKind = cornerCount == 0 ? 1 : cornerCount / 2 + 1;
                XupdatePathPosition();
            }
        }
    }

    // The route reaches the model only after the simplification. The handles then reappear at the
    // new corners and the snapshot is cleared.
    XupdateToDataModel();
    xhideShowThumbs (true);
    xupdateThumbPosition();
    moveStartX = moveStartY = moveEndX = moveEndY = 0;
    for (int i = 0; i < C_maxCorners; ++i)
        moveCornerX[i] = moveCornerY[i] = 0;
}

void XGUILink::XperformThumbAction (VelmarThumbType, VelmarThumbAction action, double dx, double dy, int)
{
    // Handle gestures become the same editor requests as a mouse-driven corner move, so the editor
    // moves every selected object together; the offsets are truncated to whole units.
    switch (action)
    {
        case VELMAR_THUMB_START:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
            break;
        case VELMAR_THUMB_END:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
            break;
        case VELMAR_THUMB_DRAG:
        {
            const int moveX = (int) dx, moveY = (int) dy;
            xcallListeners ([moveX, moveY] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (moveX, moveY, 0, 0); });
            break;
        }
        default:
            XLogger::Xlog (XLOG_ERROR, "XGUILink->XperformThumbAction : Invalid Thumb action:" + juce::String (action));
            break;
    }
}

// ---- mouse ----

bool XGUILink::xisNearEndOrCorner (int px, int py) const
{
    if ((xnear (px, startX, 5) && xnear (py, startY, 5)) || (xnear (px, endX, 5) && xnear (py, endY, 5)))
        return true;
    for (int i = 0; i < cornerCount; ++i)
        if (xnear (px, cornerX[i], 5) && xnear (py, cornerY[i], 5))
            return true;
    return false;
}

void XGUILink::mouseDown (const juce::MouseEvent& e)
{
    // A right press asks to select the link, then opens its menu asynchronously. The SafePointer
    // lets the callback notice a link deleted while the menu was open; in that case the result is
    // dropped.
    if (e.mods.isRightButtonDown())
    {
        xtellSelectRequest (0);
        juce::PopupMenu menu;
        if (XpreparePopup (&menu))
        {
            juce::Component::SafePointer<juce::Component> safe (this);
            menu.showMenuAsync (juce::PopupMenu::Options(), [safe] (int result)
            {
                if (auto* component = safe.getComponent())
                    XpopupMenuCallback (result, dynamic_cast<XGUILink*> (component));
            });
        }
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;
    // Ctrl or Command toggles. Every corner flag is set to the opposite of the current selection,
    // so a link being added is selected whole and one being removed keeps no corners. The editor
    // gets a toggle request (kind 1).
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
    {
        for (auto& flag : cornerSelected)
            flag = ! selected;
        xtellSelectRequest (1);
        return;
    }

    // Corners within 5 of the press on both axes are selected alone, and a corner move starts at
    // once with a zero split offset. A press anywhere else selects every corner, which means the
    // whole link.
    const auto press = XtoDisplay (e.position);
    bool anyCorner = false;
    for (int i = 0; i < C_maxCorners; ++i)
    {
        cornerSelected[i] = i < cornerCount && xnear (press.x, cornerX[i], 5) && xnear (press.y, cornerY[i], 5);
        anyCorner = anyCorner || cornerSelected[i];
    }
    if (anyCorner)
    {
        for (int i = 0; i < cornerCount; ++i)
        {
            if (! cornerSelected[i])
                continue;
            C_splittingLink = true;
            splitOffsetX = splitOffsetY = 0;
            xtellSelectRequest (0);
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
        }
        C_movingSingleCorner = true;
        xsetThumbVisible (true);
    }
    else
    {
        for (auto& flag : cornerSelected)
            flag = true;
        xtellSelectRequest (0);
    }
    // The press, snapped to the grid, is what xtrySplit splits at and what hitTest checks when
    // choosing the cursor.
    pressX = xnearestTen (press.x);
    pressY = xnearestTen (press.y);
}

void XGUILink::mouseUp (const juce::MouseEvent& e)
{
    // Ends a corner move that a press or a split started.
    if (e.mods.isLeftButtonDown() && C_splittingLink)
    {
        C_splittingLink = false;
        xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
        pressX = pressY = 0;
    }
    C_movingSingleCorner = false;
}

void XGUILink::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    const int dx = juce::roundToInt (e.getDistanceFromDragStartX());
    const int dy = juce::roundToInt (e.getDistanceFromDragStartY());
    // During a corner move the editor gets the drag minus the distance at which the move began.
    // Corners that a split placed under the mouse therefore start from zero. Example: a split at
    // dx 12 followed by a drag to dx 30 sends 18.
    if (C_splittingLink)
    {
        const int moveX = dx - splitOffsetX, moveY = dy - splitOffsetY;
        xcallListeners ([moveX, moveY] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (moveX, moveY, 0, 0); });
        return;
    }
    // Otherwise the drag may split a segment, and the distance at that moment becomes the offset.
    if (xtrySplit ({ dx, dy }))
    {
        splitOffsetX = dx;
        splitOffsetY = dy;
    }
}

bool XGUILink::xtrySplit (juce::Point<int> distance)
{
    // A split needs exactly one selected link and at most four corners, because it adds two and
    // six is the limit. No split happens for a drag of 5 or less on both axes, or for a press near
    // an end or a corner.
    if (xgetNumSelectedLinksOnEditor() != 1 || routeKind < 1 || routeKind > 3)
        return false;
    if (std::abs (distance.x) <= 5 && std::abs (distance.y) <= 5)
        return false;
    const int px = pressX, py = pressY;
    if (xisNearEndOrCorner (px, py))
        return false;
    // The new corners sit at the press and at the press plus the drag, both on the grid. strictly
    // leaves out the ends of a span.
    const int nx = xnearestTen (px + distance.x), ny = xnearestTen (py + distance.y);
    auto strictly = [] (int v, int a, int b) { return (a < v && v < b) || (b < v && v < a); };

    int selectedCorner = -1;
    if (routeKind == 1)
    {
        // A straight link must be pressed on its line between the ends, and it gets a four-corner
        // detour. Example: line at y 50 from x 100 to 300, press (200,50), drag (30,40): corners
        // (200,50),(200,90),(230,90),(230,50), with corner 2 selected.
        if (py != startY || ! strictly (px, startX, endX))
            return false;
        routeKind = 3;
        cornerCount = 4;
        const int xs[4] = { px, px, nx, nx }, ys[4] = { py, ny, ny, py };
        for (int i = 0; i < 4; ++i)
        {
            cornerX[i] = xs[i];
            cornerY[i] = ys[i];
        }
        selectedCorner = 2;
    }
    else
    {
        // 0: first segment, 1: last segment, 2: horizontal after corner i, 3: vertical after corner i.
        int segment = -1, after = -1;
        // The press is looked up on the first segment, the last segment, or an inner one. An even
        // corner i starts a vertical segment at cornerX[i], an odd corner a horizontal one at
        // cornerY[i].
        if (py == startY && strictly (px, startX, cornerX[0]))
            segment = 0;
        else if (py == endY && strictly (px, cornerX[cornerCount - 1], endX))
            segment = 1;
        else
            for (int i = 0; i <= cornerCount - 2; ++i)
            {
                if (i % 2 == 0 && px == cornerX[i] && strictly (py, cornerY[i], cornerY[i + 1]))
                    segment = 3, after = i;
                else if (i % 2 == 1 && py == cornerY[i] && strictly (px, cornerX[i], cornerX[i + 1]))
                    segment = 2, after = i;
            }
        if (segment < 0)
            return false;

        // E is the slot of the first new corner; corners from E onward move up two slots to make
        // room.
        const int E = segment == 0 ? 0 : segment == 1 ? cornerCount : after + 1;
        for (int j = cornerCount - 1; j >= E; --j)
        {
            cornerX[j + 2] = cornerX[j];
            cornerY[j + 2] = cornerY[j];
        }
        switch (segment)
        {
            // First segment: a vertical jog at px from the pin height to ny. The old corner 0, now
            // slot 2, is pulled to ny so the following segment stays vertical.
            case 0:
                cornerX[0] = px; cornerY[0] = py;
                cornerX[1] = px; cornerY[1] = ny;
                cornerY[2] = ny;
                selectedCorner = 1;
                break;
            // Last segment: the old last corner drops to ny, and a jog at px leads back to the
            // end's height.
            case 1:
                cornerY[E - 1] = ny;
                cornerX[E] = px; cornerY[E] = ny;
                cornerX[E + 1] = px; cornerY[E + 1] = py;
                selectedCorner = E;
                break;
            // Horizontal segment: a vertical jog at px, with the following corner pulled to ny.
            // Which new corner is selected depends on whether the drag runs the same way as the
            // route from start to end on that axis.
            case 2:
                cornerX[E] = px; cornerY[E] = py;
                cornerX[E + 1] = px; cornerY[E + 1] = ny;
                cornerY[E + 2] = ny;
                selectedCorner = ((ny > py && startY < endY) || (ny < py && startY > endY)) ? E + 1 : E;
                break;
            // Vertical segment: a horizontal jog at py out to nx, with the following corner pulled
            // to nx.
            default:
                cornerX[E] = px; cornerY[E] = py;
                cornerX[E + 1] = nx; cornerY[E + 1] = py;
                cornerX[E + 2] = nx;
                selectedCorner = ((nx > px && startX < endX) || (nx < px && startX > endX)) ? E + 1 : E;
                break;
        }
        routeKind += 1;
        cornerCount += 2;
    }
    // Only the chosen corner stays selected. Setting routed keeps the router from replacing this
    // route.
    for (int i = 0; i < C_maxCorners; ++i)
        cornerSelected[i] = i == selectedCorner;
    routed = true;

    // A select sequence makes this link the editor's selection, and the corner move started here
    // is fed by the following drags.
    C_splittingLink = true;
    xsetThumbVisible (true);
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
    return true;
}

// ---- hit test ----

bool XGUILink::xhitSegments (int px, int py, bool& nearCorner) const
{
    // A straight link is hit within 3 of its height anywhere between the ends, in either order.
    nearCorner = false;
    if (cornerCount == 0)
        return xnear (py, startY, 3) && (xwithin (px, startX, endX) || xwithin (px, endX, startX));

    bool hit = false;
    const int last = cornerCount - 1;
    // along accepts a value on the span between a and b, widened by 3 at both ends, in either
    // order.
    auto along = [&] (int v, int a, int b)
    {
        if (xwithin (v, a - 3, b + 3) || xwithin (v, b - 3, a + 3))
            return true;
        return false;
    };
    // First and last segments: the corner end reaches 3 further.
    if (xnear (py, startY, 3) && (xwithin (px, startX, cornerX[0] + 3) || xwithin (px, cornerX[0] - 3, startX)))
    {
        hit = true;
        nearCorner = nearCorner || xnear (px, cornerX[0], 5);
    }
    if (xnear (py, endY, 3) && (xwithin (px, cornerX[last] - 3, endX) || xwithin (px, endX, cornerX[last] + 3)))
    {
        hit = true;
        nearCorner = nearCorner || xnear (px, cornerX[last], 5);
    }
    // Inner segments: within 3 of the line and on the span. A hit within 5 of either corner along
    // the segment sets nearCorner.
    for (int i = 0; i < last; ++i)
    {
        const bool vertical = i % 2 == 0;
        const bool onLine = vertical ? xnear (px, cornerX[i], 3) : xnear (py, cornerY[i], 3);
        const int v = vertical ? py : px;
        const int a = vertical ? cornerY[i] : cornerX[i];
        const int b = vertical ? cornerY[i + 1] : cornerX[i + 1];
        if (onLine && along (v, a, b))
        {
            hit = true;
            nearCorner = nearCorner || xnear (v, a, 5) || xnear (v, b, 5);
        }
    }
    return hit;
}

juce::Rectangle<float> XGUILink::getDrawableBounds() const
{
    // Every hit area lies within 5 of a point of the route or of a label's span.
    constexpr int reach = 6;
    // Squares of half-size 6 around the ends and corners, or 60-wide strips for the tag labels,
    // are joined with the path's own bounds.
    juce::Rectangle<int> area;
    auto add = [&area] (juce::Rectangle<int> r) { area = area.getUnion (r); };
    auto around = [&add] (int px, int py) { add ({ px - reach, py - reach, 2 * reach + 1, 2 * reach + 1 }); };
    around (startX, startY);
    around (endX, endY);
    if (tagMode)
    {
        // The start label reaches 60 to the right of the start, the end label 60 to the left of
        // the end.
        add ({ startX - reach, startY - reach, 60 + 2 * reach + 1, 2 * reach + 1 });
        add ({ endX - 60 - reach, endY - reach, 60 + 2 * reach + 1, 2 * reach + 1 });
    }
    else
    {
        for (int i = 0; i < cornerCount && i < C_maxCorners; ++i)
            around (cornerX[i], cornerY[i]);
    }
    return juce::DrawablePath::getDrawableBounds().getUnion (area.toFloat());
}

bool XGUILink::hitTest (int localX, int localY)
{
    const auto point = XtoDisplay ({ (float) localX, (float) localY });
    const int px = point.x, py = point.y;
    // In tag mode only the two 60-wide label spans, within 5 vertically, answer; the route between
    // them does not.
    if (tagMode)
    {
        const bool hit = (xnear (py, startY, 5) && xwithin (px, startX, startX + 60))
                         || (xnear (py, endY, 5) && xwithin (px, endX - 60, endX));
        if (hit)
            setMouseCursor (wholeSelected ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
        return hit;
    }

    bool nearCorner = false;
    if (! xhitSegments (px, py, nearCorner))
        return false;
    // The copying cursor marks places where a drag would split, using xtrySplit's conditions apart
    // from the drag distance. Near a corner, or with the whole link selected, the move cursor
    // shows instead.
    const bool splitPossible = xgetNumSelectedLinksOnEditor() == 1 && ! nearCorner && routeKind >= 1 && routeKind <= 3
                               && ! xisNearEndOrCorner (pressX, pressY);
    if (splitPossible)
        setMouseCursor (juce::MouseCursor::CopyingCursor);
    else if (nearCorner || wholeSelected)
        setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
    return true;
}
