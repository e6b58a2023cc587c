/*
 * Places a link's ends and corners from its blocks' pin positions on the 10-unit grid.
 * xautoRouteLink reads and snaps the pin positions and chooses one of four outcomes: keep the
 * corners, straighten, restore the remembered route, or compute a new one. xcomputeNewRoute picks
 * the in/out, forward or backward search, and each search writes routeKind, cornerCount and the
 * corners directly. The routed flag and the remembered route carry state between calls, and other
 * links' lanes are read through the pins' used-position queries.
 */
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUIConnectivityComponent.h"

// The automatic routing of links on the 10-unit grid: a route the link has is kept where the
// ends allow it, level ends straighten a two-corner route (remembered and brought back when
// the ends part again), and otherwise a fresh route of two or four corners is found whose
// lanes avoid those of the other links at the same two blocks. Every search stops after at
// most 32 steps.

namespace
{
    constexpr int C_maxSteps = 32;

    // Integer division by 10 toward zero, times 10.
    int xR (int v)
    {
        // Truncates toward zero: 47 gives 40, -47 gives -40.
        return v / 10 * 10;
    }

    bool xverticalUsed (const juce::Array<XGUIIO*>& pins, int laneX)
    {
        for (auto* pin : pins)
            if (pin != nullptr && pin->XisVerticalPositionUsed (laneX))
                return true;
        return false;
    }

    bool xhorizontalUsed (const juce::Array<XGUIIO*>& pins, int laneY)
    {
        for (auto* pin : pins)
            if (pin != nullptr && pin->XisHorizontalPositionUsed (laneY))
                return true;
        return false;
    }

    // Moves x right by 10 while the pins use it, at most 32 times.
    int xstepRightWhileUsed (const juce::Array<XGUIIO*>& pins, int laneX)
    {
        for (int step = 0; step < C_maxSteps && xverticalUsed (pins, laneX); ++step)
            laneX += 10;
        return laneX;
    }
}

void XGUILink::xautoRouteLink (bool toModel)
{
    // Without both blocks, or without a pin position, the route stays as it is.
    if (sourceBlock == nullptr || destBlock == nullptr)
        return;
    auto* link = XgetLinkModel();
    if (link != nullptr)
        destIndex = link->destInIndex;
    int ex = 0, ey = 0;
    if (! destBlock->XgetInputPointContainerPosition (destIndex, ex, ey))
        return;
    if (link != nullptr)
        sourceIndex = link->sourceOutIndex;
    int sx = 0, sy = 0;
    // An ordinary link starts at the source's output pin, an in/out link at one of its input
    // points; any other behaviour is not routed.
    if (linkBehavior == VELMAR_LINK_OUTPUT)
    {
        if (! sourceBlock->XgetOutputPointContainerPosition (sourceIndex, sx, sy))
            return;
    }
    else if (linkBehavior == VELMAR_LINK_INOUT)
    {
        if (! sourceBlock->XgetInputPointContainerPosition (sourceIndex, sx, sy))
            return;
    }
    else
    {
        return;
    }

    sx = xR (sx);
    sy = xR (sy);
    ex = xR (ex);
    ey = xR (ey);
    startX = sx;
    startY = sy;
    endX = ex;
    endY = ey;

    enum { XKEEP, XLEVEL, XREMEMBERED } next = XKEEP;
    // A routed link keeps its corners unless one of two things happens. A two-corner route whose
    // ends become level is remembered and straightened. A straight route whose ends part is
    // restored from memory or recomputed. An unrouted link is always placed.
    if (routed)
    {
        if (routeKind == 2)
        {
            if (sy == ey)
            {
                xrememberRoute();
                next = XLEVEL;
            }
        }
        else if (routeKind == 1 && sy != ey)
        {
            next = XREMEMBERED;
        }
    }
    else
    {
        next = sy == ey ? XLEVEL : XREMEMBERED;
    }

    if (next != XKEEP)
    {
        // Level ends straighten the link only when the source lies left of the destination;
        // otherwise the remembered route or a new one is used.
        if (next == XLEVEL && sx < ex)
        {
            routeKind = 1;
            cornerCount = 0;
        }
        else if (remembered.kind != 0)
        {
            routeKind = remembered.kind;
            cornerCount = remembered.count;
            for (int i = 0; i < C_maxCorners; ++i)
            {
                cornerX[i] = remembered.cornerX[i];
                cornerY[i] = remembered.cornerY[i];
                cornerSelected[i] = remembered.cornerSelected[i];
            }
            // The restored first and last corners take the new end heights so the outer segments
            // stay horizontal. The memory is then cleared, so it is used once.
            if (cornerCount > 0)
            {
                cornerY[0] = sy;
                cornerY[cornerCount - 1] = ey;
            }
            remembered = XRoute();
        }
        else
        {
            xcomputeNewRoute (sx, sy, ex, ey);
        }
        routed = true;
    }

    // Every slot, used or not, goes to the nearest ten for non-negative values: 47 gives 50.
    for (int i = 0; i < C_maxCorners; ++i)
    {
        cornerX[i] = xR (cornerX[i] + 5);
        cornerY[i] = xR (cornerY[i] + 5);
    }
    if (toModel)
        XupdateToDataModel();
}

void XGUILink::xcomputeNewRoute (int sx, int sy, int ex, int ey)
{
    if (linkBehavior == VELMAR_LINK_INOUT)
    {
        xcomputeInOutRoute (sx, ex);
    }
    else if (sx < ex)
    {
        // Forward route: the lane starts two grid steps right of the start (sx 100 gives 130) and
        // moves right past lanes the source's outputs use. If the destination's inputs use it as
        // well, it moves on and the source check repeats.
        int laneX = xR (sx + 21) + 10;
        laneX = xstepRightWhileUsed (sourceBlock->outputPins, laneX);
        for (int pass = 0; pass < C_maxSteps; ++pass)
        {
            if (! xverticalUsed (destBlock->inputPins, laneX))
                break;
            laneX = xR (laneX + 1) + 10;
            laneX = xstepRightWhileUsed (sourceBlock->outputPins, laneX);
        }
        routeKind = 2;
        cornerCount = 2;
        cornerX[0] = cornerX[1] = laneX;
        cornerY[0] = sy;
        cornerY[1] = ey;
    }
    else
    {
        xcomputeBackwardRoute (sx, sy, ey);
    }
}

void XGUILink::xcomputeInOutRoute (int sx, int ex)
{
    // The search starts beside the block on the near side and moves away from the other one.
    const bool sourceLeft = sx < ex;
    auto* first = sourceLeft ? sourceBlock : destBlock;
    auto* second = sourceLeft ? destBlock : sourceBlock;
    // The start lane for sx 100 is 60. A start at x 19 or less begins 10 per input pin left of the
    // near block. The lane never goes below 0.
    int laneX = sx > 19 ? xR (sx - 21) - 10 : xR (first->x - 10 * first->inputPins.size());
    laneX = juce::jmax (xstepRightWhileUsed (first->inputPins, laneX), 0);
    for (int pass = 0; pass < C_maxSteps; ++pass)
    {
        if (! xverticalUsed (second->inputPins, laneX))
            break;
        // When the other block uses the lane, the search moves at least 10 further left, then
        // right again past the near block's lanes.
        laneX = xR (laneX - 1) - 10;
        laneX = juce::jmax (xstepRightWhileUsed (first->inputPins, laneX), 0);
    }
    routeKind = 2;
    cornerCount = 2;
    cornerX[0] = cornerX[1] = laneX;
    cornerY[0] = startY;
    cornerY[1] = endY;
}

void XGUILink::xcomputeBackwardRoute (int sx, int sy, int ey)
{
    auto* source = sourceBlock;
    auto* dest = destBlock;

    // Lane near the source, right of its block.
    const int limitA = xR (source->x + source->width + 10 * source->outputPins.size() + 10);
    // laneA starts like the forward lane (sx 300 gives 330) and moves right past used output
    // lanes. It goes no further than the source's right edge plus 10 per output pin plus 10.
    int laneA = sx + 20 < 0 ? xR (source->x + source->width + 10) : xR (sx + 21) + 10;
    if (laneA < limitA && ! source->outputPins.isEmpty())
        for (int step = 0; step < C_maxSteps && laneA < limitA && xverticalUsed (source->outputPins, laneA); ++step)
            laneA += 10;

    // Lane across, above the source block when the destination is higher, else below it.
    const bool upwards = sy > ey;
    const int laneY0 = upwards ? xR (source->y - 10) : xR (source->y + source->height + 10);
    const int stepY = upwards ? -10 : 10;
    auto searchSource = [&] (int laneY)
    {
        for (int step = 0; step < C_maxSteps && xhorizontalUsed (source->outputPins, laneY); ++step)
            laneY += stepY;
        return laneY;
    };
    // The crossing lane moves away from the source block while the source uses it. If the
    // destination uses it, it moves one more step, or goes back to the first lane once it has
    // become negative.
    int laneY = searchSource (laneY0);
    for (int pass = 0; pass < C_maxSteps; ++pass)
    {
        if (! xhorizontalUsed (dest->inputPins, laneY))
            break;
        if (laneY < 0)
            laneY = laneY0;
        else
            laneY = upwards ? xR (laneY - 1) - 10 : xR (laneY + 1) + 10;
        laneY = searchSource (laneY);
    }

    // Lane near the destination, left of its block.
    const int n = dest->inputPins.size();
    int laneB = 0;
    // If the crossing lane lies between the two pin heights, laneB starts 10 per input pin left of
    // the destination and moves right toward 10 left of it. Otherwise it starts 10 left and moves
    // left by up to one slot per pin.
    if (laneY > juce::jmin (sy, ey) && laneY < juce::jmax (sy, ey))
    {
        const int limitB = xR (dest->x - 10);
        laneB = xR (dest->x - 10 * n);
        if (laneB < limitB && n > 0)
            for (int step = 0; step < C_maxSteps && laneB < limitB && xverticalUsed (dest->inputPins, laneB); ++step)
                laneB += 10;
    }
    else
    {
        const int limitB = xR (dest->x - 10 - 10 * n);
        laneB = xR (dest->x - 10);
        if (laneB > limitB && n > 0)
            for (int step = 0; step < C_maxSteps && laneB > limitB && xverticalUsed (dest->inputPins, laneB); ++step)
                laneB -= 10;
    }
    laneB = juce::jmax (laneB, 0);

    // The four corners go from the start at laneA to the crossing height laneY, across to laneB,
    // and back to the end's height.
    routeKind = 3;
    cornerCount = 4;
    cornerX[0] = cornerX[1] = laneA;
    cornerY[0] = sy;
    cornerY[1] = cornerY[2] = laneY;
    cornerX[2] = cornerX[3] = laneB;
    cornerY[3] = ey;
}
