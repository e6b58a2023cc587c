/*
 * Drives one band handle of a response graph: a component that paints itself as discs around its
 * centre, tests hits against circles, and turns mouse drags into band values. A left press
 * registers the handle with the mouse-move filter and either selects the band, storing the handle
 * centre as the owner's drag origin, or starts a side-handle drag. mouseDrag passes the distance
 * from the drag start to the filter, which calls XmouseFilterEventHandler back. That handler turns
 * the distance, divided by the click scale, into gain, frequency, bandwidth or angle and writes it
 * into the model. It then has the owner replot. mouseUp unregisters the handle and resets the drag
 * state.
 */
#include "gui/controls/XControlGraphThumb.h"
#include "gui/controls/XGUIControlGraphComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "controls/XControlGraphComponent.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"

namespace
{
    // True when (px, py) lies inside or on the circle of the given radius around (cx, cy). The
    // squares are taken in double so large offsets cannot overflow int.
    bool graphThumbWithin (int px, int py, int cx, int cy, int radius)
    {
        const auto dx = (double) (px - cx), dy = (double) (py - cy);
        return dx * dx + dy * dy <= (double) radius * radius;
    }
}

XControlGraphThumb::XControlGraphThumb (juce::int32 thumbKind, juce::int32 type, juce::uint8 thumbBand, const juce::String& text,
                                        XGUIControlGraphComponent* graphOwner, bool notControllable)
    : kind (thumbKind), graphType (type), band (thumbBand), label (text), owner (graphOwner), nonControllable (notControllable)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeThickness (0.0f);
    // At centre (0, 0) and size 40 the wanted rectangle is (-20, -20, 40, 40). That differs from
    // the empty placed rectangle, so the outline is always set once here.
    XplaceOnCentre();
    needsRebuild = true;

    // A non-controllable handle gets the stop cursor when one exists and no kind cursor. Its mouse
    // handlers return early as well.
    if (nonControllable)
    {
        if (XGUIConstant::C_customStopCursorPtr != nullptr)
            setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
        return;
    }
    // The cursor follows what the handler moves: kind 0 gain only, kinds 1, 4 and 5 frequency
    // only, kinds 2 and 3 both.
    switch (kind)
    {
        case 0: setMouseCursor (juce::MouseCursor::UpDownResizeCursor); break;
        case 1:
        case 4:
        case 5: setMouseCursor (juce::MouseCursor::LeftRightResizeCursor); break;
        case 2:
        case 3: setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor); break;
        // An unknown kind is logged and keeps the default cursor.
        default:
            XLogger::Xlog (XLOG_ERROR, "XControlGraphThumb->XControlGraphThumb: Invalid thumb type!");
            break;
    }
}

XControlGraphThumb::~XControlGraphThumb()
{
    // The singleton may no longer exist here; if it does, the handle is unregistered from it.
    if (auto* filter = XMouseMoveEventFilter::C_Singleton)
        filter->XremoveMouseEventListener (this);
}

XControlGraphComponent* XControlGraphThumb::xgraphModel() const
{
    return owner != nullptr ? owner->XgetGraphModel() : nullptr;
}

void XControlGraphThumb::XplaceOnCentre()
{
    // Example: width 40 and centre (100, 60) give (80, 40, 40, 40). An unchanged rectangle skips
    // setRectangle.
    const juce::Rectangle<int> wanted (centreX - width / 2, centreY - height / 2, width, height);
    if (wanted == placed)
        return;
    placed = wanted;
    setRectangle (juce::Parallelogram<float> (wanted.toFloat()));
}

bool XControlGraphThumb::hitTest (int x, int y)
{
    // (a, b) is the local centre. An unselected handle is hit within half its height of the
    // centre. A selected one is hit within C_handleRadius of the centre or, with side handles, of
    // either point sideOffset to the left or right.
    const int a = width / 2, b = height / 2;
    if (! selected)
        return graphThumbWithin (x, y, a, b, height / 2);
    if (graphThumbWithin (x, y, a, b, C_handleRadius))
        return true;
    return xhasSideHandles()
           && (graphThumbWithin (x, y, a + sideOffset, b, C_handleRadius) || graphThumbWithin (x, y, a - sideOffset, b, C_handleRadius));
}

void XControlGraphThumb::mouseDown (const juce::MouseEvent& e)
{
    if (nonControllable)
        return;
    const int clicks = e.getNumberOfClicks();
    // One click gives a scale of 1, a double click 8 and a triple click 16. The handler divides
    // drag distances by it for finer moves, and paint picks the cover colour from it.
    dragScale = clicks <= 1 ? 1 : 8 * (clicks - 1);
    if (owner == nullptr)
        return;

    if (e.mods.isLeftButtonDown())
    {
        // Every left press registers, whichever part was hit.
        XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
        // (px, py) is the press position relative to the handle centre.
        const int px = juce::roundToInt (e.position.x) - width / 2;
        const int py = juce::roundToInt (e.position.y) - height / 2;
        // Without side handles, any press counts as the centre. Example with sideOffset 50: a
        // press at local x 70 gives px 50, which misses the centre circle and hits the right side
        // handle.
        if (! xhasSideHandles() || graphThumbWithin (px, py, 0, 0, C_handleRadius))
        {
            if (xgraphModel() != nullptr)
            {
                // The drag origin is stored in the owner's coordinates; the handler adds drag
                // distances to it.
                owner->xselectControlThumb ((VelmarControlGraphType) graphType, band);
                owner->dragOriginX = centreX;
                owner->dragOriginY = centreY;
            }
        }
        else if (graphThumbWithin (px, py, sideOffset, 0, C_handleRadius))
        {
            sideDrag = true;
            rightSide = true;
            // Both sides start from the same offset. For the left handle the handler negates dx,
            // so moving outward grows the offset on either side.
            sideStart = sideOffset;
        }
        else if (graphThumbWithin (px, py, -sideOffset, 0, C_handleRadius))
        {
            sideDrag = true;
            rightSide = false;
            sideStart = sideOffset;
        }
        pressed = true;
        firstDragPending = true;
        // Brings the handle above its siblings so it paints and takes hits on top.
        toFront (true);
    }
    repaint();
}

void XControlGraphThumb::mouseDrag (const juce::MouseEvent& e)
{
    // Only left drags that follow this handle's own press are passed on.
    if (nonControllable || owner == nullptr || ! e.mods.isLeftButtonDown() || ! pressed)
        return;
    // These are distances from the drag start, not increments. The filter gets firstDragPending
    // together with them.
    const int dx = juce::roundToInt (e.getDistanceFromDragStartX());
    const int dy = juce::roundToInt (e.getDistanceFromDragStartY());
    XMouseMoveEventFilter::XdeliverHandleDrag (*this, firstDragPending, dx, dy);
}

void XControlGraphThumb::mouseUp (const juce::MouseEvent& e)
{
    if (nonControllable || owner == nullptr || ! e.mods.isLeftButtonDown())
        return;
    if (auto* filter = XMouseMoveEventFilter::C_Singleton)
    {
        // Any pending filtered event is cancelled before the handle unregisters.
        filter->XcancelMouseEvent();
        filter->XremoveMouseEventListener (this);
    }
    if (xgraphModel() != nullptr)
    {
        // The origin is zeroed only while a model exists, mirroring mouseDown, which sets it only
        // then.
        owner->dragOriginX = 0.0;
        owner->dragOriginY = 0.0;
    }
    pressed = false;
    firstDragPending = false;
    sideDrag = false;
    dragScale = 1;
    repaint();
}

void XControlGraphThumb::xwriteValue (XControlGraphComponent& graph, int parameterKind, double value) const
{
    double raw;
    if (const auto* definition = graph.bandDefinition[graphType][parameterKind])
    {
        // With a definition, the value is scaled by 10 to the precision, rounded half up and
        // clamped to dataMin ... dataMax. Example: precision 1 and value 3.46 give floor(34.6 +
        // 0.5) = 35.
        raw = std::floor (value * std::pow (10.0, (double) definition->precision) + 0.5);
        if (raw > definition->dataMax)
            raw = definition->dataMax;
        if (raw < definition->dataMin)
            raw = definition->dataMin;
    }
    else
    {
        // Without a definition the value rounds half away from zero: 2.5 gives 3, -2.5 gives -3.
        raw = value > 0.0 ? std::floor (value + 0.5) : std::ceil (value - 0.5);
    }
    // Keeps raw inside the int range so the cast below is defined.
    raw = juce::jlimit (-2147483648.0, 2147483647.0, raw);
    graph.XupdateGraphNetworkDSPValue (graphType, parameterKind, band, (int) raw);
}

void XControlGraphThumb::XmouseFilterEventHandler (VelmarMouseEventType, int dx, int dy, int, int)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* graph = xgraphModel();
    // graphType must index one of the model's slots.
    if (graph == nullptr || graphType < 0 || graphType >= XControlGraphComponent::C_numSlots)
        return;

    // jmax guards the divisions below against a scale of 0.
    const double scale = (double) juce::jmax (1, dragScale);
    if (sideDrag)
    {
        const double side = rightSide ? 1.0 : -1.0;
        // This inverts XsideOffsetFor. Example: sideStart 85, right side, dx 11 and scale 1 give
        // (11 + 85 - 30) / 55 = 1.2. The result is clamped to 0 ... 100. For bandwidth, position 0
        // gives 0.01 and position 1 gives 4.0.
        const double position = juce::jlimit (0.0, 100.0, (side * dx / scale + sideStart - 30.0) / 55.0);
        if (kind == 3 || kind == 5)
            xwriteValue (*graph, XControlGraphID::SLOT_BANDWIDTH, position * 3.990000009536743 + 0.009999999776482582);
        else if (kind == 4)
            xwriteValue (*graph, XControlGraphID::SLOT_ANGLE, position * 179.9);
    }
    else if (kind >= 0 && kind <= 5)
    {
        // The plot begins 30 px from the owner's left and 20 px from its top, so the origin is
        // shifted by those amounts below.
        const int W = owner->plotWidth, H = owner->plotHeight;
        const double range = owner->maximumGain - owner->minimumGain;
        // A plot or gain range without extent gives no value.
        if ((kind == 0 || kind == 2 || kind == 3) && H > 0 && range != 0.0)
        {
            // y is clamped to 0 ... H. The gain is maximum at y 0 and minimum at y H. Example:
            // gains 12 and -12, H 240 and y 60 give 12 - 24 * 60 / 240 = 6.
            const double y = juce::jlimit (0.0, (double) H, dy / scale + owner->dragOriginY - 20.0);
            xwriteValue (*graph, XControlGraphID::SLOT_GAIN, owner->maximumGain - range * y / H);
        }
        if (kind >= 1 && W > 0)
        {
            // x maps logarithmically across the width, so x = W / 2 gives the geometric middle of
            // the frequency range.
            const double x = juce::jlimit (0.0, (double) W, dx / scale + owner->dragOriginX - 30.0);
            const double frequency = std::pow (10.0, x * XGUIControlGraphComponent::C_freqRangeLog10 / W
                                                     + XGUIControlGraphComponent::C_freqLowLog10);
            xwriteValue (*graph, XControlGraphID::SLOT_FREQUENCY, frequency);
        }
    }

    // Order matters: the type's curve first, then the final curve that sums the types, then the
    // handles, then the repaint.
    owner->xreplotGraphType ((VelmarControlGraphType) graphType);
    owner->xplotFinalGraph();
    owner->xdrawControlThumb();
    owner->repaint();
}

void XControlGraphThumb::paint (juce::Graphics& g)
{
    const float a = (float) (width / 2), b = (float) (height / 2);

    // Scale 1 uses the plain pressed colour, 8 (a double click) the 2x colour and 16 or more the
    // 4x colour.
    juce::Colour pressedColour = XGUIConstant::C_controlButtonPressedCoverColour;
    if (dragScale > 1)
        pressedColour = dragScale < 9 ? XGUIConstant::C_controlButtonPressedCoverColour2x
                                      : XGUIConstant::C_controlButtonPressedCoverColour4x;
    const auto lime = juce::Colours::lime.withAlpha ((juce::uint8) 0xB3);

    // An unselected handle is a faint 40 px disc with a 16 px grey core.
    if (! selected)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
        g.fillEllipse (a - 20, b - 20, 40, 40);
        g.setColour (juce::Colours::lightgrey);
        g.fillEllipse (a - 8, b - 8, 16, 16);
    }
    else
    {
        // The centre disc takes the pressed colour only while the centre itself is being dragged,
        // not a side handle.
        g.setColour (pressed && ! sideDrag ? pressedColour : lime);
        g.fillEllipse (a - 20, b - 20, 40, 40);

        const float side = (float) sideOffset;
        if (xhasSideHandles())
        {
            g.setColour (pressed && sideDrag ? pressedColour : lime);
            g.fillEllipse (a - 10 + side, b - 10, 20, 20);
            g.fillEllipse (a - 10 - side, b - 10, 20, 20);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (pressed ? 0x7F : 0xB3)));
            // These lines join each side handle's inner edge to the centre disc, drawn only when
            // the gap is positive. Example: side 50 gives a 20 px line from a - 40 to a - 20.
            if ((a - 20) - (a - side + 10) > 0)
                g.fillRect (a - side + 10, b, (a - 20) - (a - side + 10), 1.0f);
            if ((a - 10 + side) - (a + 20) > 0)
                g.fillRect (a + 20, b, (a - 10 + side) - (a + 20), 1.0f);
        }

        g.setColour (juce::Colours::darkgreen);
        // Vertical arrows mark the kinds that move gain; horizontal arrows mark the kinds that
        // move frequency.
        if (kind == 0 || kind == 2 || kind == 3)
        {
            g.drawLine (a - 4, b - 10, a, b - 14);
            g.drawLine (a + 4, b - 10, a, b - 14);
            g.drawLine (a - 4, b + 10, a, b + 14);
            g.drawLine (a + 4, b + 10, a, b + 14);
        }
        if (kind >= 1 && kind <= 5)
        {
            g.drawLine (a - 14, b, a - 10, b - 4);
            g.drawLine (a - 14, b, a - 10, b + 4);
            g.drawLine (a + 14, b, a + 10, b - 4);
            g.drawLine (a + 14, b, a + 10, b + 4);
        }

        if (xhasSideHandles())
        {
            g.setColour (juce::Colours::lightgrey);
            g.setFont (XLookAndFeel::C_fontSizeTinny);
            const juce::String caption (kind == 4 ? "Angle" : "Bandwidth");
            g.drawText (caption, juce::Rectangle<float> (a - 20 - side, b + 10, 40, 10), juce::Justification::centred, false);
            g.drawText (caption, juce::Rectangle<float> (a - 20 + side, b + 10, 40, 10), juce::Justification::centred, false);
        }
    }

    // The label is drawn in red on every handle, selected or not.
    g.setColour (juce::Colours::red);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawText (label, juce::Rectangle<float> (a - 15, b - 10, 30, 20), juce::Justification::centred, false);
}
