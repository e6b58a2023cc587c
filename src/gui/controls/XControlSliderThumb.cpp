/*
 * Draws and drives one part of a slider-like widget, chosen by kind: a fader cap, knob, level
 * line, bar, step button, scale button or coloured cap. C_kindLooks gives each kind its cursor and
 * tells whether it is buffered to an image; a kind not in the table is logged as invalid. A left
 * press sends VELMAR_THUMB_START to the owner and registers with the mouse-move filter. Drags come
 * back through the filter to XmouseFilterEventHandler, which sends VELMAR_THUMB_DRAG with
 * distances divided by the click scale; release sends VELMAR_THUMB_END. With Ctrl or Cmd held,
 * press, drag and release go to the owning sizable widget instead.
 */
#include "gui/controls/XControlSliderThumb.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUISizableComponent.h"
#include "foundation/XLogger.h"

namespace
{
    // The fader caps, knobs and line use this radial shading between the two colours.
    juce::ColourGradient xsliderThumbGradient (float farX, float farY)
    {
        // The gradient is radial, centred on the top-left corner and reaching black at (farX,
        // farY).
        return juce::ColourGradient (juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::black, farX, farY, true);
    }

    juce::Rectangle<float> xsliderRect (double x, double y, double w, double h)
    {
        return { (float) x, (float) y, (float) w, (float) h };
    }
}

namespace controlsliderthumb
{
    // Each handle kind's mouse cursor, and whether it is drawn once into an image and reused.
    struct XKindLook
    {
        XSliderThumbKind kind;
        juce::MouseCursor::StandardCursorType cursor;
        bool cachedImage;
    };

    // Looked up by value, so the entry order does not matter. Caps and buttons are buffered to an
    // image. The knobs and the level line paint the current position and are redrawn each time, as
    // is the bar.
    constexpr XKindLook C_kindLooks[] = {
        { XSliderThumbKind::verticalCap,           juce::MouseCursor::UpDownResizeCursor,    true },
        { XSliderThumbKind::horizontalCap,         juce::MouseCursor::LeftRightResizeCursor, true },
        { XSliderThumbKind::knob,                  juce::MouseCursor::UpDownResizeCursor,    false },
        { XSliderThumbKind::levelLine,             juce::MouseCursor::UpDownResizeCursor,    false },
        { XSliderThumbKind::bar,                   juce::MouseCursor::LeftRightResizeCursor, false },
        { XSliderThumbKind::upButton,              juce::MouseCursor::PointingHandCursor,    true },
        { XSliderThumbKind::downButton,            juce::MouseCursor::PointingHandCursor,    true },
        { XSliderThumbKind::scaleOnce,             juce::MouseCursor::PointingHandCursor,    true },
        { XSliderThumbKind::scaleFive,             juce::MouseCursor::PointingHandCursor,    true },
        { XSliderThumbKind::scaleTen,              juce::MouseCursor::PointingHandCursor,    true },
        { XSliderThumbKind::colouredVerticalCap,   juce::MouseCursor::UpDownResizeCursor,    true },
        { XSliderThumbKind::colouredHorizontalCap, juce::MouseCursor::LeftRightResizeCursor, true },
        { XSliderThumbKind::colouredKnob,          juce::MouseCursor::UpDownResizeCursor,    false },
    };

    // The look of a kind; null for a value that is no handle kind.
    static const XKindLook* xfindLook (VelmarThumbType type)
    {
        // A linear search over the 13 entries.
        for (const auto& look : C_kindLooks)
            if ((VelmarThumbType) look.kind == type)
                return &look;
        return nullptr;
    }
}

XControlSliderThumb::XControlSliderThumb (VelmarThumbType type, XGUIComponent* ownerObject, bool state)
    : kind (type), owner (ownerObject), nonControllable (state)
{
    // The thumb takes clicks for itself and for its children.
    setInterceptsMouseClicks (true, true);
    setStrokeThickness (0.0f);
    setFill (juce::FillType (juce::Colour (0u)));
    // Only the two button kinds get a path. Its shape is built in XsetSize once the size is known.
    if (XgetKind() == XSliderThumbKind::upButton)
        upPath = std::make_unique<juce::Path>();
    else if (XgetKind() == XSliderThumbKind::downButton)
        downPath = std::make_unique<juce::Path>();

    // An invalid kind is logged but the thumb is still built, with the default cursor.
    if (! xapplyKindCursor())
        XLogger::Xlog (XLOG_ERROR, "XControlSliderThumb->XControlSliderThumb: Invalid thumb type!");
    if (auto* look = controlsliderthumb::xfindLook (kind); look != nullptr && look->cachedImage)
        setBufferedToImage (true);
    // The stop cursor replaces the kind cursor when one exists.
    if (nonControllable && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
}

XControlSliderThumb::~XControlSliderThumb()
{
    // If the filter singleton still exists, the thumb is unregistered from it.
    if (auto* filter = XMouseMoveEventFilter::C_Singleton)
        filter->XremoveMouseEventListener (this);
    upPath.reset();
    downPath.reset();
}

bool XControlSliderThumb::XisValidKind (VelmarThumbType type)
{
    return controlsliderthumb::xfindLook (type) != nullptr;
}

bool XControlSliderThumb::xapplyKindCursor()
{
    auto* look = controlsliderthumb::xfindLook (kind);
    if (look == nullptr)
        return false;
    setMouseCursor (look->cursor);
    return true;
}

void XControlSliderThumb::XsetSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    // Each arrow is a triangle with a 5 px margin. Example at 20 x 20: the down arrow is (5, 5),
    // (15, 5), (10, 15) and the up arrow is (5, 15), (10, 5), (15, 15).
    if (XgetKind() == XSliderThumbKind::downButton && downPath != nullptr)
    {
        downPath->clear();
        downPath->startNewSubPath (5.0f, 5.0f);
        downPath->lineTo ((float) (width - 5), 5.0f);
        downPath->lineTo ((float) (width / 2), (float) (height - 5));
        downPath->closeSubPath();
    }
    else if (XgetKind() == XSliderThumbKind::upButton && upPath != nullptr)
    {
        upPath->clear();
        upPath->startNewSubPath (5.0f, (float) (height - 5));
        upPath->lineTo ((float) (width / 2), 5.0f);
        upPath->lineTo ((float) (width - 5), (float) (height - 5));
        upPath->closeSubPath();
    }
    repaint();
}

void XControlSliderThumb::XsetNonControllable (bool state)
{
    nonControllable = state;
    // Turning the state on shows the stop cursor; turning it off restores the kind's cursor.
    if (state)
    {
        if (XGUIConstant::C_customStopCursorPtr != nullptr)
            setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
        return;
    }
    if (! xapplyKindCursor())
        XLogger::Xlog (XLOG_ERROR, "XControlSliderThumb->XsetNonControllable: Invalid thumb type!");
}

// ---- gestures ----

// With Ctrl or Cmd held, the gesture moves or sizes the owning widget instead.
bool XControlSliderThumb::xforwardToSizable (const juce::MouseEvent& e, int action)
{
    // Returns false, letting the plain gesture proceed, unless Ctrl or Cmd is held and the owner
    // is sizable. Actions are 1 down, 3 drag and 0 up.
    if (! xisCtrlOrCmd (e))
        return false;
    auto* sizable = dynamic_cast<XGUISizableComponent*> (owner);
    if (sizable == nullptr)
        return false;
    sizable->XperformControlThumbAction (action, e.getEventRelativeTo (sizable));
    return true;
}

void XControlSliderThumb::mouseDown (const juce::MouseEvent& e)
{
    if (! nonControllable)
    {
        const int clicks = e.getNumberOfClicks();
        // One click gives 1, two give 8 and three give 16. The level line multiplies again by 8,
        // giving 8, 64 or 128.
        dragScale = clicks > 1 ? clicks * 8 - 8 : 1;
        if (XgetKind() == XSliderThumbKind::levelLine)
            dragScale *= 8;
    }
    if (owner == nullptr)
        return;
    // A Ctrl or Cmd press goes to the sizable widget and starts no thumb gesture.
    if (xforwardToSizable (e, 1))
        return;
    if (nonControllable || ! e.mods.isLeftButtonDown())
        return;
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
    // Shift passes 100 instead of 1 as the final argument of the start action.
    owner->XperformThumbAction (kind, VELMAR_THUMB_START, 0.0, 0.0, e.mods.isShiftDown() ? 100 : 1);
    pressed = true;
    firstDragPending = true;
    repaint();
}

void XControlSliderThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;
    if (xforwardToSizable (e, 3))
        return;
    // Only this thumb's own left drags, after its press, are passed on.
    if (! e.mods.isLeftButtonDown() || nonControllable || ! pressed)
        return;
    // These are distances from the drag start, not increments.
    const int dx = juce::roundToInt (e.getDistanceFromDragStartX());
    const int dy = juce::roundToInt (e.getDistanceFromDragStartY());
    XMouseMoveEventFilter::XdeliverHandleDrag (*this, firstDragPending, dx, dy);
}

void XControlSliderThumb::XmouseFilterEventHandler (VelmarMouseEventType type, int a, int b, int, int)
{
    if (type != VELMAR_MOUSE_EVENT_HANDLE_DRAG || nonControllable || owner == nullptr)
        return;
    // Every handle listens while pressed; only a pressed one moves.
    if (! pressed)
        return;
    // Example: dragScale 8 and a 40 px distance send 5.0. The division is done in double, so
    // fractions survive.
    owner->XperformThumbAction (kind, VELMAR_THUMB_DRAG, (double) a / (double) dragScale, (double) b / (double) dragScale, 0);
}

void XControlSliderThumb::mouseUp (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;
    // A Ctrl or Cmd release ends the sizable gesture and only resets the scale.
    if (xforwardToSizable (e, 0))
    {
        dragScale = 1;
        return;
    }
    if (! e.mods.isLeftButtonDown() || nonControllable)
        return;
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    filter->XcancelMouseEvent();
    filter->XremoveMouseEventListener (this);
    owner->XperformThumbAction (kind, VELMAR_THUMB_END, 0.0, 0.0, 0);
    pressed = false;
    firstDragPending = false;
    dragScale = 1;
    repaint();
}

bool XControlSliderThumb::hitTest (int px, int py)
{
    // Only knobs have a round hit area; every other kind takes its whole rectangle.
    if (XgetKind() != XSliderThumbKind::knob && XgetKind() != XSliderThumbKind::colouredKnob)
        return true;
    const double cx = width / 2, cy = height / 2;
    // The test is strict. Example: at width 40, the point (20, 0) lies exactly 20 from the centre
    // and misses.
    return std::hypot ((double) px - cx, (double) py - cy) < (double) (width / 2);
}

// ---- painting ----

void XControlSliderThumb::xpaintKnob (juce::Graphics& g, bool ownColours)
{
    // The minimum of 17 keeps the inner ellipse, W - 16 wide, at least 1 px.
    const int W = juce::jmax (width, 17), H = juce::jmax (height, 17);
    if (ownColours)
    {
        g.setColour (railColour);
        g.fillEllipse (xsliderRect (2, 2, W - 4, H - 4));
        g.setColour (knobColour);
        g.fillEllipse (xsliderRect (8, 8, W - 16, H - 16));
    }
    else
    {
        g.setColour (juce::Colours::darkgrey);
        g.fillEllipse (xsliderRect (2, 2, W - 4, H - 4));
        g.setGradientFill (xsliderThumbGradient ((float) W, (float) H));
        g.fillEllipse (xsliderRect (8, 8, W - 16, H - 16));
    }
    const int r = (width - 8) / 2;
    // The dot sweeps 270 degrees: position 0 gives -45 degrees (lower right), 0.5 the top and 1
    // gives 225 degrees (lower left).
    const double angle = (double) position * 1.5 * juce::MathConstants<double>::pi - juce::MathConstants<double>::pi / 4.0;
    // r = (width - 8) / 2 keeps the 8 px dot inside the knob. Example: width 40 gives r 16, and
    // position 0.5 puts the dot's corner at (16, 0).
    const int px = (int) ((std::cos (angle) + 1.0) * r);
    const int py = (int) ((1.0 - std::sin (angle)) * r);
    g.setColour (juce::Colours::green);
    g.fillEllipse (xsliderRect (px, py, 8, 8));
}

void XControlSliderThumb::xpaintPressedCover (juce::Graphics& g)
{
    // Scale 1 uses the plain cover, more than 8 the 4x cover and 2 to 8 the 2x cover. A single
    // click on the level line gives 8, so it shows the 2x cover.
    if (dragScale == 1)
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
    else if (dragScale > 8)
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour4x);
    else
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour2x);
    if (XgetKind() == XSliderThumbKind::knob || XgetKind() == XSliderThumbKind::colouredKnob)
        g.fillEllipse (xsliderRect (0, 0, width, height));
    else if (XgetKind() == XSliderThumbKind::bar)
        g.fillRect (xsliderRect (0, 0, (int) ((float) width * position), height));
    else
        g.fillRoundedRectangle (xsliderRect (0, 0, width, height), 2.0f);
}

void XControlSliderThumb::paint (juce::Graphics& g)
{
    const int w = width, h = height;
    switch (XgetKind())
    {
        case XSliderThumbKind::verticalCap:
        {
            // The minima of 14 by 4 keep the white grip line, W - 13 wide, at least 1 px.
            const int W = juce::jmax (w, 14), H = juce::jmax (h, 4);
            g.setColour (juce::Colours::darkgrey);
            g.fillRoundedRectangle (xsliderRect (0, 0, 4, H), 5.0f);
            g.fillRoundedRectangle (xsliderRect (0, 0, W, 4), 5.0f);
            g.fillRoundedRectangle (xsliderRect (w - 1, 0, 1, H), 5.0f);
            g.fillRoundedRectangle (xsliderRect (0, h - 1, W, 1), 5.0f);
            g.setGradientFill (xsliderThumbGradient ((float) W, (float) H));
            g.fillRoundedRectangle (xsliderRect (2, 2, W - 3, H - 3), 2.0f);
            g.setColour (juce::Colours::white);
            g.fillRoundedRectangle (xsliderRect (7, (h - 3) / 2, W - 13, 4), 2.0f);
            break;
        }
        case XSliderThumbKind::horizontalCap:
        {
            // Nothing is drawn at zero height. The grip line needs at least 14 px of height.
            if (h < 1)
                break;
            const int W = juce::jmax (w, 4), H = juce::jmax (h, 14);
            g.setColour (juce::Colours::darkgrey);
            g.fillRoundedRectangle (xsliderRect (0, 0, 4, H), 5.0f);
            g.fillRoundedRectangle (xsliderRect (0, 0, W, 4), 5.0f);
            g.fillRoundedRectangle (xsliderRect (w - 1, 0, 1, H), 5.0f);
            g.fillRoundedRectangle (xsliderRect (0, h - 1, W, 1), 5.0f);
            g.setGradientFill (xsliderThumbGradient ((float) W, (float) H));
            g.fillRoundedRectangle (xsliderRect (2, 2, W - 3, H - 3), 2.0f);
            if (h >= 14)
            {
                g.setColour (juce::Colours::white);
                g.fillRoundedRectangle (xsliderRect ((w - 3) / 2, 7, 4, H - 13), 2.0f);
            }
            break;
        }
        case XSliderThumbKind::knob:
            xpaintKnob (g, false);
            break;
        case XSliderThumbKind::colouredKnob:
            xpaintKnob (g, true);
            break;
        case XSliderThumbKind::levelLine:
            g.setColour (juce::Colours::green);
            // A 2 px line sits at (1 - position) * (h - 2). Example: h 102 and position 0.25 give
            // y 75; position 1 gives the top.
            g.fillRect (xsliderRect (0, (int) ((1.0 - position) * (h - 2)), juce::jmax (w, 1), 2));
            break;
        case XSliderThumbKind::bar:
            // The bar draws nothing itself; only the pressed cover shows it.
            break;
        case XSliderThumbKind::upButton:
        case XSliderThumbKind::downButton:
        {
            const auto* arrow = XgetKind() == XSliderThumbKind::upButton ? upPath.get() : downPath.get();
            // The arrow stays empty until XsetSize has built it.
            if (arrow != nullptr && ! arrow->isEmpty())
            {
                g.setColour (juce::Colours::darkslategrey);
                g.fillPath (*arrow);
            }
            break;
        }
        case XSliderThumbKind::scaleOnce:
        case XSliderThumbKind::scaleFive:
        case XSliderThumbKind::scaleTen:
        {
            const int bw = XgetKind() == XSliderThumbKind::scaleTen ? w : juce::jmax (w, 1);
            const int bh = XgetKind() == XSliderThumbKind::scaleTen ? h : juce::jmax (h, 1);
            // A chosen scale button gets the lighter slate background. The font is h - 3, at least
            // 1.
            g.setColour (chosen ? juce::Colours::darkslategrey : juce::Colours::black);
            g.fillRoundedRectangle (xsliderRect (0, 0, bw, bh), 2.0f);
            g.setColour (juce::Colours::white);
            g.setFont ((float) juce::jmax (1, h - 3));
            const auto* text = XgetKind() == XSliderThumbKind::scaleOnce ? "1x" : XgetKind() == XSliderThumbKind::scaleFive ? "5x" : "10x";
            g.drawText (text, juce::Rectangle<int> (0, 0, w, h), juce::Justification::centred, true);
            break;
        }
        case XSliderThumbKind::colouredVerticalCap:
        case XSliderThumbKind::colouredHorizontalCap:
        {
            const int W = juce::jmax (w, 3), H = juce::jmax (h, 3);
            g.setColour (knobColour);
            g.fillRoundedRectangle (xsliderRect (0, 0, W, H), 6.0f);
            g.setColour (railColour);
            g.drawRoundedRectangle (xsliderRect (1, 1, W - 2, H - 2), 6.0f, 1.0f);
            break;
        }
        default:
            XLogger::Xlog (XLOG_ERROR, "XControlSliderThumb->paint: Invalid thumb type!");
            break;
    }
    // The pressed cover is drawn over every kind while pressed.
    if (pressed)
        xpaintPressedCover (g);
}
