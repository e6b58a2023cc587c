/*
 * Keeps a GUI object's rectangle in step with its sizable model. Initialising and
 * XobtainDataFromModel read position, size and colours from the model, clamp the size to the
 * minimum, and write a corrected size back to the model. Mouse presses and the corner thumbs do
 * not move the object themselves: they send select, start, drag and end requests to the registered
 * listeners. XstartMoveResize, XdragMoveResize and XendMoveResize carry out the move by saving the
 * start rectangle, offsetting from it, and writing the result to the model. The four thumbs live
 * on the canvas overlay only while the object is selected.
 */
#include "gui/surface/XGUISizableComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XCanvasHost.h"
#include "model/XSizableComponent.h"
#include "foundation/XLogger.h"

namespace
{
    void xlogSizable (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // Colours resolved from the transparent names come out as ARGB 0. Those and transparent white
    // count as not drawn, and paint skips any fill or border in them.
    bool xisDrawnColour (juce::Colour colour)
    {
        return colour.getARGB() != 0 && colour != juce::Colours::transparentWhite;
    }
}

// One list shared by all sizable objects. The destructor removes this object so that a destroyed
// object is not left in it.
juce::Array<XBaseObject*> XGUISizableComponent::C_draggingComponents;

// With a model, position and size are read from the model. Without one, x, y, width and height are
// kept locally.
XGUISizableComponent::XGUISizableComponent (XComponent* modelObject)
    : XGUIComponent (modelObject),
      positionFromModel (modelObject != nullptr),
      sizeFromModel (modelObject != nullptr)
{
}

XGUISizableComponent::~XGUISizableComponent()
{
    C_draggingComponents.removeAllInstancesOf (this);
    for (int i = 3; i >= 0; --i)
        resizeThumbs[i].reset();
    setTooltip ({});
}

XSizableComponent* XGUISizableComponent::XgetSizableModel() const
{
    return dynamic_cast<XSizableComponent*> (model);
}

// An empty name or any of the three transparent names gives ARGB 0. Other names go through JUCE's
// colour-name lookup, which gives defaultColour for an unknown name.
juce::Colour XGUISizableComponent::XresolveColourName (const juce::String& name, juce::Colour defaultColour)
{
    if (name.isEmpty() || name.equalsIgnoreCase (XComponent::C_transparentBlackName)
        || name.equalsIgnoreCase (XComponent::C_transparentWhiteName) || name.equalsIgnoreCase (XComponent::C_transparentName))
        return juce::Colour (0u);
    return juce::Colours::findColourForName (name, defaultColour);
}

void XGUISizableComponent::xresolveModelColours()
{
    // Without a sizable model the current colours stay as they are.
    if (auto* sizable = XgetSizableModel())
    {
        bodyColour = XresolveColourName (sizable->componentColour, XGUIConstant::C_componentDefaultBodyColour);
        borderColour = XresolveColourName (sizable->borderColour, XGUIConstant::C_componentDefaultBorderColour);
        textColour = XresolveColourName (sizable->textColour, XGUIConstant::C_componentDefaultTextColour);
    }
}

void XGUISizableComponent::XobjectInitialize()
{
    setEnabled (true);
    setVisible (true);

    bodyColour = XGUIConstant::C_componentDefaultBodyColour;
    borderColour = XGUIConstant::C_componentDefaultBorderColour;
    textColour = XGUIConstant::C_componentDefaultTextColour;
    moving = false;
    startX = startY = startWidth = startHeight = 0;
    // A kind may set larger minimums before this call, for example through XsetSizeLimits. Any
    // value below 10 is raised to 10.
    minimumWidth = juce::jmax (minimumWidth, 10);
    minimumHeight = juce::jmax (minimumHeight, 10);
    kindFlag = false;
    gradient = false;
    fillColour = juce::Colour (0u);
    gradientSideColour = XGUIConstant::C_componentDefaultGradientSideColour;

    if (auto* sizable = XgetSizableModel())
    {
        x = sizable->x;
        y = sizable->y;
        width = juce::jmax (sizable->width, minimumWidth);
        height = juce::jmax (sizable->height, minimumHeight);
        // A model smaller than the minimum is corrected in place so that model and view agree. A
        // model width of 4 with a minimum of 10 becomes 10 in both.
        if (sizable->width < minimumWidth || sizable->height < minimumHeight)
        {
            sizable->x = x;
            sizable->y = y;
            sizable->width = width;
            sizable->height = height;
        }
        xresolveModelColours();
    }
    else
    {
        x = y = 0;
        width = minimumWidth;
        height = minimumHeight;
    }

    // Destroys any thumbs left from before; the base initialisation then runs after all local
    // state is set.
    xdeleteThumbs();
    XGUIComponent::XobjectInitialize();
}

// ---- requests to the display ----

void XGUISizableComponent::XtriggerContainerAutoSelectNewComponent (bool autoSelect)
{
    // Each trigger only sends a request to the registered listeners; nothing changes on this
    // object.
    xcallListeners ([autoSelect] (XGUIComponentListener& l) { l.XguiAutoSelectNewlyCreatedComponentRequestHandler (autoSelect); });
}

void XGUISizableComponent::XtriggerContainerMultiObjectUndo (bool start)
{
    xcallListeners ([start] (XGUIComponentListener& l) { l.XguiContainerMultiObjectUndo (start); });
}

void XGUISizableComponent::XtriggerContainerSelect()
{
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerToggleSelect()
{
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentToggleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerStartMultipleSelect()
{
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUISizableComponent::XtriggerContainerMulitpleSelect()
{
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentMultipleSelectRequestHandler (this); });
}

void XGUISizableComponent::XtriggerContainerEndMultipleSelect()
{
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUISizableComponent::XtriggerContainerDeSelect()
{
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDeSelectRequestHandler (this); });
}

// ---- geometry ----

void XGUISizableComponent::XinstantiateGUIChildObject()
{
    // Reads the model first so that the bounds applied are the clamped model rectangle.
    XobtainDataFromModel();
    setBounds (x, y, width, height);
}

void XGUISizableComponent::XunInstantiateGUIChildObject()
{
    // Hiding the handles destroys them rather than just making them invisible.
    xsetThumbVisible (false);
}

void XGUISizableComponent::XrefreshGUIObject()
{
    // Reapplies the current fields without reading the model. Call XobtainDataFromModel first to
    // pick up changes made in the model.
    setBounds (x, y, width, height);
    xupdateThumbPosition();
    repaint();
}

XComponent* XGUISizableComponent::XgetGUIContainerComponent()
{
    // The container is found once from the parent and cached. A parent that is not an XComponent
    // gives null, and the lookup is tried again on the next call.
    if (guiContainer == nullptr)
        guiContainer = const_cast<XComponent*> (dynamic_cast<const XComponent*> (parent));
    return guiContainer;
}

void XGUISizableComponent::XobtainDataFromModel()
{
    auto* sizable = XgetSizableModel();
    if (sizable == nullptr)
        return;
    if (sizeFromModel)
    {
        width = sizable->width;
        height = sizable->height;
    }
    if (positionFromModel)
    {
        x = sizable->x;
        y = sizable->y;
    }
    // Clamps to the minimum, then writes back only when the clamp changed the model's size,
    // rewriting the position too. A model of 5×30 with a minimum of 10×10 becomes 10×30 in both
    // view and model.
    width = juce::jmax (width, minimumWidth);
    height = juce::jmax (height, minimumHeight);
    xresolveModelColours();
    if (sizeFromModel && (sizable->width != width || sizable->height != height))
    {
        sizable->x = x;
        sizable->y = y;
        sizable->width = width;
        sizable->height = height;
    }
}

void XGUISizableComponent::XupdateToDataModel()
{
    if (auto* sizable = XgetSizableModel())
    {
        sizable->x = x;
        sizable->y = y;
        sizable->width = width;
        sizable->height = height;
    }
}

// ---- selection and handles ----

void XGUISizableComponent::XsetSelectState (bool isSelected)
{
    // Does nothing when the state is unchanged, so selecting an object again does not rebuild its
    // thumbs.
    if (selected == isSelected)
        return;
    selected = isSelected;
    xsetThumbVisible (selected);
    // The move cursor shows only while the object is selected.
    setMouseCursor (selected ? juce::MouseCursor::UpDownLeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void XGUISizableComponent::XsetPresetHighlightState (bool highlight)
{
    if (presetHighlight == highlight)
        return;
    presetHighlight = highlight;
    repaint();
}

void XGUISizableComponent::Xset3rdPartyControlHighlightState (bool highlight)
{
    if (thirdPartyHighlight == highlight)
        return;
    thirdPartyHighlight = highlight;
    repaint();
}

void XGUISizableComponent::xdeleteThumbs()
{
    for (int i = 3; i >= 0; --i)
        resizeThumbs[i].reset();
}

void XGUISizableComponent::xhideThumbs (bool hide)
{
    for (auto& thumb : resizeThumbs)
        if (thumb != nullptr)
            thumb->setVisible (! hide);
}

void XGUISizableComponent::xsetThumbVisible (bool visible)
{
    if (! visible)
    {
        xdeleteThumbs();
        return;
    }
    // With no canvas host, no thumbs are created, even though the object is marked selected.
    auto* host = XgetCanvasHost();
    if (host == nullptr)
        return;
    for (int type = 0; type < 4; ++type)
        resizeThumbs[type] = std::make_unique<XGUIThumb> (type, juce::Colours::red, 8, 8, this);
    xupdateThumbPosition();
    for (auto& thumb : resizeThumbs)
    {
        thumb->setVisible (true);
        host->XgetOverlayComponent().addAndMakeVisible (thumb.get());
    }
}

void XGUISizableComponent::xupdateThumbPosition()
{
    // Each 8-pixel thumb sits just inside its corner. A 100×50 object at (20, 30) puts thumb 3 at
    // (112, 72).
    const int corners[4][2] = { { x, y }, { x + width - 8, y }, { x, y + height - 8 }, { x + width - 8, y + height - 8 } };
    for (int i = 0; i < 4; ++i)
        if (resizeThumbs[i] != nullptr)
            resizeThumbs[i]->XsetThumbPosition (corners[i][0], corners[i][1]);
}

// Extends a running total passed in by the caller. The box grows to cover this object, and
// growWidth/Height keep the largest room left below the maximum. shrinkWidth/Height keep the
// largest amount by which the minimum exceeds the current size; this is zero or negative when the
// object is at or above its minimum. The caller must seed the values before the first object.
void XGUISizableComponent::XcalculateBoundingBox (int& left, int& top, int& right, int& bottom, int& growWidth,
                                                  int& growHeight, int& shrinkWidth, int& shrinkHeight)
{
    left = juce::jmin (left, x);
    right = juce::jmax (right, x + width);
    top = juce::jmin (top, y);
    bottom = juce::jmax (bottom, y + height);
    growWidth = juce::jmax (growWidth, maximumWidth - width);
    growHeight = juce::jmax (growHeight, maximumHeight - height);
    shrinkWidth = juce::jmax (shrinkWidth, minimumWidth - width);
    shrinkHeight = juce::jmax (shrinkHeight, minimumHeight - height);
}

bool XGUISizableComponent::XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly)
{
    // When wholly is true, the object must lie inside the rectangle. Otherwise overlapping or
    // touching an edge is enough. An object spanning 10 to 50 across is caught by a rectangle
    // ending at 30 only when wholly is false.
    bool caught = x >= left && x + width <= right && y >= top && y + height <= bottom;
    if (! caught && ! wholly)
        caught = x <= right && x + width >= left && y <= bottom && y + height >= top;
    if (! caught)
        return false;
    // Selection is requested from the listeners, not set here; the result only reports that the
    // object was caught.
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentMultipleSelectRequestHandler (this); });
    return true;
}

// ---- move and resize ----

void XGUISizableComponent::XstartMoveResize()
{
    auto* sizable = XgetSizableModel();
    // The start rectangle comes from the model when the flags say the model owns it. A null model
    // is logged and zeros are used instead.
    if (positionFromModel)
    {
        if (sizable == nullptr)
        {
            xlogSizable ("XGUISizableComponent->XgetComponentX : Null data model");
            xlogSizable ("XGUISizableComponent->XgetComponentY : Null data model");
        }
        startX = sizable != nullptr ? sizable->x : 0;
        startY = sizable != nullptr ? sizable->y : 0;
    }
    else
    {
        startX = x;
        startY = y;
    }
    if (sizeFromModel)
    {
        if (sizable == nullptr)
        {
            xlogSizable ("XGUISizableComponent->XgetComponentWidth : Null data model");
            xlogSizable ("XGUISizableComponent->XgetComponentHeight : Null data model");
        }
        startWidth = sizable != nullptr ? sizable->width : 0;
        startHeight = sizable != nullptr ? sizable->height : 0;
    }
    else
    {
        startWidth = width;
        startHeight = height;
    }
    // Clamped so that a drag always starts from a legal size.
    startWidth = juce::jmax (startWidth, minimumWidth);
    startHeight = juce::jmax (startHeight, minimumHeight);
    xhideThumbs (true);
    moving = true;
}

void XGUISizableComponent::XdragMoveResize (int dx, int dy, int dw, int dh, bool apply)
{
    // When apply is false, the step is ignored entirely.
    if (! apply)
        return;
    const int newX = startX + dx;
    const int newY = startY + dy;
    // Each step offsets the saved start, not the previous step, so the drag offsets are totals.
    // Starting at (10, 10, 50, 40) with dw = −60 gives max(minimumWidth, −10) = minimumWidth.
    const int newWidth = juce::jmax (minimumWidth, startWidth + dw);
    const int newHeight = juce::jmax (minimumHeight, startHeight + dh);
    // With a model-owned position, the model is written on every step. A null model ends the step
    // before the view changes.
    if (positionFromModel)
    {
        auto* sizable = XgetSizableModel();
        if (sizable == nullptr)
        {
            xlogSizable ("XGUISizableComponent->XsetComponentSizeAndPosition : Null data model");
            return;
        }
        sizable->x = newX;
        sizable->y = newY;
        sizable->width = newWidth;
        sizable->height = newHeight;
    }
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    setBounds (x, y, width, height);
}

void XGUISizableComponent::XendMoveResize()
{
    // Only a real change marks the parent as modified; a click without movement leaves that state
    // alone.
    if (auto* sizable = XgetSizableModel())
        if (x != startX || y != startY || width != startWidth || height != startHeight)
            sizable->XpropagateParentModifiedState (true);
    moving = false;
    // The start values are cleared only after the comparison above, which needs them.
    startX = startY = startWidth = startHeight = 0;
    xhideThumbs (false);
    xupdateThumbPosition();
    repaint();
    // Writes the final rectangle to the model even when positionFromModel is off.
    XupdateToDataModel();
}

void XGUISizableComponent::XperformThumbAction (VelmarThumbType type, VelmarThumbAction action, double dx, double dy, int)
{
    switch (action)
    {
        case VELMAR_THUMB_START:
            // Thumb gestures become the same start, drag and end requests that the mouse sends, so
            // a resize travels the same route as a move.
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
            return;
        case VELMAR_THUMB_END:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
            return;
        case VELMAR_THUMB_DRAG:
        {
            double moveX = 0, moveY = 0, resizeWidth = 0, resizeHeight = 0;
            switch (type)
            {
                // A drag of (5, 3) on the top-left thumb asks for a move of (5, 3) and a resize of
                // (−5, −3), so the bottom-right corner stays in place. The bottom-right thumb only
                // resizes.
                case 0: moveX = dx; moveY = dy; resizeWidth = -dx; resizeHeight = -dy; break;
                case 1: moveY = dy; resizeWidth = dx; resizeHeight = -dy; break;
                case 2: moveX = dx; resizeWidth = -dx; resizeHeight = dy; break;
                case 3: resizeWidth = dx; resizeHeight = dy; break;
                default:
                    XLogger::Xlog (XLOG_ERROR, "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:" + juce::String (type));
                    return;
            }
            // The casts truncate toward zero, so −0.7 becomes 0.
            const int values[4] = { (int) moveX, (int) moveY, (int) resizeWidth, (int) resizeHeight };
            xcallListeners ([&values] (XGUIComponentListener& l)
            {
                l.XguiComponentDragRequestHandler (values[0], values[1], values[2], values[3]);
            });
            return;
        }
        default:
            XLogger::Xlog (XLOG_ERROR, "XGUISizableComponent->XperformThumbAction : Invalid Thumb action:" + juce::String (action));
            return;
    }
}

// This kind has no control thumbs, so the call does nothing.
void XGUISizableComponent::XperformControlThumbAction (juce::int32, const juce::MouseEvent&) {}

// ---- mouse ----

void XGUISizableComponent::XpopupMenuCallback (int result, XGUISizableComponent* object)
{
    if (object != nullptr)
        object->XperformPopupAction (result);
}

void XGUISizableComponent::xshowPopupMenu()
{
    juce::PopupMenu menu;
    // A kind may answer true without items: then no menu is shown.
    if (XpreparePopup (&menu) && menu.getNumItems() > 0)
        menu.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (XpopupMenuCallback, this));
}

void XGUISizableComponent::xeditDefaultMouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // A right click makes this object the only selection before the menu opens, so
        // selection-wide items such as Delete act on it.
        xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
        xshowPopupMenu();
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;
    // Ctrl or Command toggles this object in the selection, and a plain click replaces the
    // selection. A move start is requested in both cases.
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
        xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentToggleSelectRequestHandler (this); });
    else
        xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
}

void XGUISizableComponent::xeditDefaultMouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // Distances are measured from the press point, which gives the total offsets that
    // XdragMoveResize adds to its start rectangle.
    const int dx = juce::roundToInt (e.getDistanceFromDragStartX());
    const int dy = juce::roundToInt (e.getDistanceFromDragStartY());
    xcallListeners ([dx, dy] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (dx, dy, 0, 0); });
}

void XGUISizableComponent::xeditDefaultMouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
}

void XGUISizableComponent::xeditDefaultMouseDoubleClick (const juce::MouseEvent&)
{
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
}

void XGUISizableComponent::mouseDown (const juce::MouseEvent& e)        { xeditDefaultMouseDown (e); }
void XGUISizableComponent::mouseUp (const juce::MouseEvent& e)          { xeditDefaultMouseUp (e); }
void XGUISizableComponent::mouseDrag (const juce::MouseEvent& e)        { xeditDefaultMouseDrag (e); }
void XGUISizableComponent::mouseDoubleClick (const juce::MouseEvent& e) { xeditDefaultMouseDoubleClick (e); }

// ---- painting ----

void XGUISizableComponent::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    auto* sizable = XgetSizableModel();
    if (sizable == nullptr)
        return;
    // Reset on every paint; kinds such as the named block add to it after this base paint.
    layoutCursor = 0;
    int w = width, h = height;
    if (sizeFromModel)
    {
        w = juce::jmax (sizable->width, minimumWidth);
        h = juce::jmax (sizable->height, minimumHeight);
    }

    // A corner counts as touched when the clip comes within about 5 pixels of it. Only then are
    // rounded shapes drawn; a clip away from every corner is filled as a plain rectangle.
    const bool cornerTouched = (clip.getX() <= 4 && clip.getY() <= 4)
                               || (clip.getX() <= 4 && clip.getBottom() > h - 5)
                               || (clip.getY() <= 4 && clip.getRight() > w - 5)
                               || (clip.getRight() > w - 5 && clip.getBottom() > h - 5);

    const juce::Rectangle<float> body (0.0f, 0.0f, (float) w, (float) h);
    if (xisDrawnColour (fillColour))
    {
        if (gradient)
            g.setGradientFill (juce::ColourGradient (fillColour, (float) (w / 2), (float) (h / 2), gradientSideColour,
                                                     0.0f, (float) h, true));
        else
            g.setColour (fillColour);
        if (! cornerTouched)
        {
            // Fills only the clip area, which the body covers wholly here because no corner is
            // touched.
            g.fillRect (clip);
        }
        else
        {
            g.fillRoundedRectangle (body, 5.0f);
        }
    }

    // The selection frame (orange) or preset highlight (red) is a 5-pixel rounded outline that
    // replaces the border and ends painting. It is drawn only when the repaint reaches a corner.
    if (cornerTouched && (selected || presetHighlight))
    {
        g.setColour (selected ? juce::Colours::orange : juce::Colours::red);
        g.drawRoundedRectangle (body, 5.0f, 5.0f);
        return;
    }

    // The border is skipped when the clip lies strictly inside the body, where the outline cannot
    // be reached.
    const bool strictlyInside = clip.getX() > 0 && clip.getY() > 0 && ! cornerTouched && clip.getRight() < w
                                && clip.getBottom() < h;
    if (xisDrawnColour (borderColour) && ! strictlyInside)
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 3.0f, 1.0f);
    }
}
