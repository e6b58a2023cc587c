/*
 * The ellipse, rectangle and line objects copy their outline settings from the model, both when
 * they are built and on each refresh. Each paints only its shape, with the thickness clamped to
 * the box. Each overrides hitTest so that, unless it is selected or filled, it takes clicks only
 * on its outline plus a 3-pixel margin; the line applies this whether or not it is filled.
 */
#include "drawing/XGUIDrawingShapeComponents.h"
#include "drawing/XDrawingShapeComponents.h"
#include <cmath>

namespace
{
    // The thickness a shape is painted with: within 0 and the box's smaller side (a thicker
    // outline would turn the shape inside out).
    int xpaintThickness (juce::int32 thickness, int width, int height)
    {
        // A thickness of 30 in a 20 x 50 box gives 20, and a negative thickness gives 0.
        return juce::jlimit (0, juce::jmax (0, juce::jmin (width, height)), thickness);
    }
}

// ---- ellipse ----

XGUIDrawingEllipseComponent::XGUIDrawingEllipseComponent (XComponent* modelObject)
    : XGUIDrawingInactiveComponent (modelObject)
{
    if (auto* ellipse = dynamic_cast<XDrawingEllipseComponent*> (model))
    {
        lineThickness = ellipse->lineThickness;
        fillArea = ellipse->fillArea;
    }
}

void XGUIDrawingEllipseComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    if (auto* ellipse = dynamic_cast<XDrawingEllipseComponent*> (model))
    {
        lineThickness = ellipse->lineThickness;
        fillArea = ellipse->fillArea;
    }
}

void XGUIDrawingEllipseComponent::paint (juce::Graphics& g)
{
    const int thickness = xpaintThickness (lineThickness, getWidth(), getHeight());
    const float w = (float) getWidth(), h = (float) getHeight(), t = (float) thickness;
    if (fillArea)
    {
        g.setColour (bodyColour);
        g.fillEllipse (0.0f, 0.0f, w, h);
    }
    // The stroke is inset by half the thickness, at least 1 pixel, and the size shrinks by the
    // full thickness: a 100 x 60 box with thickness 4 draws at (2, 2) with size 96 x 56, so the
    // stroke stays inside the box.
    const float a = (float) juce::jmax (thickness / 2, 1);
    g.setColour (borderColour);
    g.drawEllipse (a, a, w - t, h - t, t);
}

bool XGUIDrawingEllipseComponent::hitTest (int px, int py)
{
    if (selected || fillArea)
        return true;
    // The longer axis is scaled onto the shorter one, so the ellipse is tested as a circle whose
    // radius is half the short side. int64 keeps the products from overflowing. For a 200 x 100
    // box, r = 50 and px = 200 maps to dx = 50.
    const juce::int64 w = juce::jmax (getWidth(), 1), h = juce::jmax (getHeight(), 1);
    juce::int64 r, dx, dy;
    if (w > h)
    {
        r = h / 2;
        dx = (juce::int64) px * h / w - r;
        dy = py - r;
    }
    else
    {
        r = w / 2;
        dx = px - r;
        dy = (juce::int64) py * w / h - r;
    }
    const double d = std::sqrt ((double) (dx * dx + dy * dy));
    // A hit lies strictly between r minus the thickness minus 3 and r. With r = 50 and thickness
    // 2, the distance must lie between 45 and 50.
    return (double) (r - lineThickness - 3) < d && d < (double) r;
}

// ---- rectangle ----

XGUIDrawingRectangleComponent::XGUIDrawingRectangleComponent (XComponent* modelObject)
    : XGUIDrawingInactiveComponent (modelObject)
{
    if (auto* rectangle = dynamic_cast<XDrawingRectangleComponent*> (model))
    {
        lineThickness = rectangle->lineThickness;
        fillArea = rectangle->fillArea;
    }
}

void XGUIDrawingRectangleComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    if (auto* rectangle = dynamic_cast<XDrawingRectangleComponent*> (model))
    {
        lineThickness = rectangle->lineThickness;
        fillArea = rectangle->fillArea;
    }
}

void XGUIDrawingRectangleComponent::paint (juce::Graphics& g)
{
    // The clip is filled rather than the whole box, so a partial repaint covers only its own
    // region. With w = h = 100 and t = 5, a clip from (10, 10) to (90, 90) lies inside the outline
    // and gets no border.
    const auto clip = g.getClipBounds();
    const int w = getWidth(), h = getHeight(), t = xpaintThickness (lineThickness, w, h);
    if (fillArea)
    {
        g.setColour (bodyColour);
        g.fillRect (clip);
    }
    // A repaint inside the outline leaves the outline alone.
    if (clip.getX() >= t && clip.getY() >= t && clip.getRight() <= w - t && clip.getBottom() <= h - t)
        return;
    g.setColour (borderColour);
    g.drawRect (0, 0, w, h, t);
}

bool XGUIDrawingRectangleComponent::hitTest (int px, int py)
{
    if (selected || fillArea)
        return true;
    const juce::int64 m = (juce::int64) lineThickness + 3, w = getWidth(), h = getHeight();
    // A hit lies within lineThickness + 3 of an edge: with thickness 2 in a 100-wide box, px from
    // 0 to 5 or from 95 up is accepted.
    return (px >= 0 && px <= m) || px >= w - m || (py >= 0 && py <= m) || py >= h - m;
}

// ---- line ----

XGUIDrawingLineComponent::XGUIDrawingLineComponent (XComponent* modelObject)
    : XGUIDrawingInactiveComponent (modelObject)
{
    if (auto* line = dynamic_cast<XDrawingLineComponent*> (model))
    {
        lineType = line->lineType;
        lineThickness = line->lineThickness;
    }
}

void XGUIDrawingLineComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    if (auto* line = dynamic_cast<XDrawingLineComponent*> (model))
    {
        lineType = line->lineType;
        lineThickness = line->lineThickness;
    }
}

juce::Point<float> XGUIDrawingLineComponent::XgetArrowSize (juce::int32 thickness)
{
    // Thin lines get a fixed 10 x 20 head. From thickness 5 up the head scales with the thickness:
    // 6 gives 12 x 24.
    if (thickness < 5)
        return { 10.0f, 20.0f };
    return { 2.0f * (float) thickness, 4.0f * (float) thickness };
}

void XGUIDrawingLineComponent::paint (juce::Graphics& g)
{
    g.setColour (borderColour);
    const int thickness = xpaintThickness (lineThickness, getWidth(), getHeight());
    const float w = (float) getWidth(), h = (float) getHeight(), t = (float) thickness;
    // Integer halves place vertical and horizontal lines, so a 7-pixel-wide box puts a vertical
    // line at x = 3.
    const float w2 = (float) (getWidth() / 2), h2 = (float) (getHeight() / 2);
    const auto head = XgetArrowSize (thickness);
    auto line = [&] (float x1, float y1, float x2, float y2) { g.drawLine (x1, y1, x2, y2, t); };
    auto arrow = [&] (float x1, float y1, float x2, float y2)
    {
        g.drawArrow (juce::Line<float> (x1, y1, x2, y2), t, head.x, head.y);
    };
    // The screen's heads: the end of each arrow below (see the line types of the model).
    switch (lineType)
    {
        case 1:  line (0, h2, w, h2); break;
        case 2:  arrow (0, h2, w, h2); break;
        case 3:  arrow (w, h2, 0, h2); break;
        // Types 4, 8, 12 and 16 draw two arrows from the centre outwards; any type outside 1..16
        // draws nothing.
        case 4:  arrow (0.5f * w, h2, w, h2); arrow (0.5f * w, h2, 0, h2); break;
        case 5:  line (w2, 0, w2, h); break;
        case 6:  arrow (w2, h, w2, 0); break;
        case 7:  arrow (w2, 0, w2, h); break;
        case 8:  arrow (w2, 0.5f * h, w2, 0); arrow (w2, 0.5f * h, w2, h); break;
        case 9:  line (0, h, w, 0); break;
        case 10: arrow (0, h, w, 0); break;
        case 11: arrow (w, 0, 0, h); break;
        case 12: arrow (0.5f * w, 0.5f * h, w, 0); arrow (0.5f * w, 0.5f * h, 0, h); break;
        case 13: line (0, 0, w, h); break;
        case 14: arrow (0, 0, w, h); break;
        case 15: arrow (w, h, 0, 0); break;
        case 16: arrow (0.5f * w, 0.5f * h, w, h); arrow (0.5f * w, 0.5f * h, 0, 0); break;
        default: break;
    }
}

bool XGUIDrawingLineComponent::hitTest (int px, int py)
{
    // A selected line, or one of an unknown type, takes the whole box.
    if (selected || lineType < 1 || lineType > 16)
        return true;
    const juce::int64 m = (juce::int64) lineThickness + 3, w = juce::jmax (getWidth(), 1), h = getHeight();
    juce::int64 c;
    // Types 1 to 4 test a horizontal band, 5 to 8 a vertical band, 9 to 12 the rising diagonal and
    // 13 to 16 the falling one. For type 13 in a 200 x 100 box, px = 100 expects py near 50,
    // within thickness + 3.
    if (lineType <= 4)
        return h / 2 - m < py && py < h / 2 + m;
    if (lineType <= 8)
        return w / 2 - m < px && px < w / 2 + m;
    if (lineType <= 12)
        c = h - (juce::int64) px * h / w;
    else
        c = (juce::int64) px * h / w;
    return c - m < py && py < c + m;
}
