/*
 * Draws a link between two blocks on the canvas: a path from a start point through up to
 * C_maxCorners corners to an end point, or two short stubs with name labels in tag mode. Geometry
 * comes from the link model in XobtainDataFromModel and goes back in XupdateToDataModel; end
 * positions are recomputed from the blocks' pins and snapped to a 10-pixel grid.
 * XreConnectGUILinks must find the blocks first, since the end updates do nothing while
 * sourceBlock or destBlock is null, and XdisconnectGUIComponent undoes each pin registration.
 * Selection changes go to the listeners between start and end calls.
 */
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XCanvasHost.h"
#include "foundation/XLogger.h"

// Shared by all links: while either is set, rebuilding a path also moves the corner handles.
bool XGUILink::C_splittingLink = false;
bool XGUILink::C_movingSingleCorner = false;

namespace
{
    void xlogLink (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    int xgrid (int v)
    {
        // Integer division truncates toward zero to a multiple of 10: 37 gives 30, and -37 gives
        // -30.
        return v / 10 * 10;
    }
}

XGUILink::XGUILink (XComponent* modelObject)
    : XGUIComponent (modelObject)
{
    // Asserts, in debug builds, that construction runs on the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
}

XGUILink::~XGUILink()
{
    // Corner handles are owned here but shown in the host's overlay, so they are released
    // explicitly along with the labels.
    xremoveLabels();
    for (auto& thumb : cornerThumbs)
        thumb.reset();
    tagName = {};
}

void XGUILink::XobjectInitialize()
{
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeThickness (1.0f);
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);

    // Resets all selection, geometry and tag state, and drops handles and labels, before the model
    // is read.
    wholeSelected = startSelected = endSelected = false;
    for (auto& flag : cornerSelected)
        flag = false;
    left = top = 0;
    linkBehavior = VELMAR_LINK_OUTPUT;
    routeKind = 0;
    for (int i = 0; i < C_maxCorners; ++i)
        cornerX[i] = cornerY[i] = moveCornerX[i] = moveCornerY[i] = 0;
    cornerCount = 0;
    tagMode = false;
    startX = startY = endX = endY = 0;
    remembered = XRoute();
    moveStartX = moveStartY = moveEndX = moveEndY = 0;
    pressX = pressY = 0;
    tagName = {};
    for (auto& thumb : cornerThumbs)
        thumb.reset();
    xremoveLabels();
    sourceBlock = destBlock = nullptr;
    auto* link = XgetLinkModel();
    // Without a model the IDs and indices stay 0, which XreConnectGUILinks treats as having no
    // block.
    sourceID = link != nullptr ? link->sourceCompID : (juce::uint16) 0;
    destID = link != nullptr ? link->destCompID : (juce::uint16) 0;
    sourceIndex = link != nullptr ? link->sourceOutIndex : 0;
    destIndex = link != nullptr ? link->destInIndex : 0;
    // The base class is initialised last, after this object's fields are set.
    XGUIComponent::XobjectInitialize();
}

void XGUILink::XobjectClone (XBaseObject*, bool)
{
    // Cloning only logs; the link is left unchanged.
    xlogLink ("XGUILink::XobjectClone: Does NOT support object clone for GUI Link!");
}

// ---- requests ----

void XGUILink::XtriggerContainerAutoSelectNewComponent (bool)
{
    // These block-level requests only log when called on a link.
    xlogLink ("XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerMultiObjectUndo (bool)
{
    xlogLink ("XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

// 0 single, 1 toggle, 2 deselect: start, the request, end.
void XGUILink::xtellSelectRequest (int kind)
{
    // Three separate xcallListeners passes, so the start call goes out before the request and the
    // end call after it; any kind other than 0 or 1 deselects.
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xcallListeners ([this, kind] (XGUIComponentListener& l)
    {
        if (kind == 0)
            l.XguiLinkSingleSelectRequestHandler (this);
        else if (kind == 1)
            l.XguiLinkToggleSelectRequestHandler (this);
        else
            l.XguiLinkDeSelectRequestHandler (this);
    });
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerSelect()
{
    for (auto& flag : cornerSelected)
        flag = true;
    xtellSelectRequest (0);
}

void XGUILink::XtriggerContainerToggleSelect()
{
    // Corners take the state the toggle leads to: a selected link gets every corner cleared, an
    // unselected one every corner set.
    for (auto& flag : cornerSelected)
        flag = ! selected;
    xtellSelectRequest (1);
}

void XGUILink::XtriggerContainerDeSelect()
{
    for (auto& flag : cornerSelected)
        flag = false;
    xtellSelectRequest (2);
}

void XGUILink::XtriggerContainerStartMultipleSelect()
{
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerMulitpleSelect()
{
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerEndMultipleSelect()
{
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUILink::XreportEndSelection()
{
    if (startSelected || endSelected)
        xcallListeners ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndSelectRequestHandler (this); });
    else
        xcallListeners ([this] (XGUIComponentListener& l) { l.XguiLinkStartEndDeSelectRequestHandler (this); });
}

// ---- life on the editor ----

void XGUILink::XinstantiateGUIChildObject()
{
    XobtainDataFromModel();
    // A route kind of 0 has its corners computed by xautoRouteLink before the path is built.
    if (routeKind == 0)
        xautoRouteLink();
    XupdatePathPosition();
}

void XGUILink::XrefreshGUIObject()
{
    // Both ends are always updated; each successful update rebuilds the path itself, so it is
    // rebuilt here only when neither end could be placed.
    const bool startDone = XupdateStartPointPosition();
    const bool endDone = XupdateEndPointPosition();
    if (! startDone && ! endDone)
        XupdatePathPosition();
}

XComponent* XGUILink::XgetGUIContainerComponent()
{
    // The container is looked up through the parent and cached; while none is found the lookup is
    // retried on every call.
    if (guiContainer == nullptr)
        if (auto* owner = const_cast<XGUIComponent*> (dynamic_cast<const XGUIComponent*> (parent)))
            guiContainer = owner->XgetGUIContainerComponent();
    return guiContainer;
}

int XGUILink::xgetNumSelectedLinksOnEditor()
{
    auto* host = XgetCanvasHost();
    return host != nullptr ? host->XgetNumSelectedLinks() : 0;
}

juce::Point<int> XGUILink::XtoDisplay (juce::Point<float> local) const
{
    // Converts a local point to the parent's coordinates by rounding and adding the link's
    // position.
    return local.roundToInt() + getPosition();
}

void XGUILink::XsetSelectState (bool isSelected)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (selected == isSelected)
        return;
    selected = isSelected;
    if (isSelected)
    {
        // wholeSelected holds only when every used corner is selected; with no corners it is true.
        wholeSelected = true;
        for (int i = 0; i < cornerCount; ++i)
            if (! cornerSelected[i])
                wholeSelected = false;
    }
    else
    {
        for (auto& flag : cornerSelected)
            flag = false;
        wholeSelected = false;
    }
    // Handles are rebuilt to match the new state.
    xsetThumbVisible (isSelected);
}

// ---- model ----

void XGUILink::XobtainDataFromModel()
{
    auto* link = XgetLinkModel();
    if (link == nullptr)
        return;
    sourceID = link->sourceCompID;
    destID = link->destCompID;
    sourceIndex = link->sourceOutIndex;
    destIndex = link->destInIndex;
    linkBehavior = link->linkBehavior;
    routeKind = link->linkType;
    startX = link->xStart;
    startY = link->yStart;
    endX = link->xEnd;
    endY = link->yEnd;
    // The corner count is clamped to 0..C_maxCorners, but all C_maxCorners coordinates are copied,
    // unused ones included.
    cornerCount = juce::jlimit (0, C_maxCorners, link->numLinkPoints);
    for (int i = 0; i < C_maxCorners; ++i)
    {
        cornerX[i] = link->xCoord[i];
        cornerY[i] = link->yCoord[i];
    }
    routed = link->hasLinkPoints;
    tagMode = link->isTag;
    tagName = link->tagName;
    // left and top become the smallest x and y over the start, the end and the used corners.
    left = juce::jmin (startX, endX);
    top = juce::jmin (startY, endY);
    for (int i = 0; i < cornerCount; ++i)
    {
        left = juce::jmin (left, cornerX[i]);
        top = juce::jmin (top, cornerY[i]);
    }
    // Tag labels that exist show the tag name as text and tooltip.
    if (tagMode)
        for (auto* label : { startLabel.get(), endLabel.get() })
            if (label != nullptr)
            {
                label->setText (tagName, juce::dontSendNotification);
                label->setTooltip (tagName);
            }
    // Handles are rebuilt, since the corners may have moved.
    xsetThumbVisible (selected);
}

void XGUILink::XupdateToDataModel()
{
    auto* link = XgetLinkModel();
    if (link == nullptr)
        return;
    link->xStart = startX;
    link->yStart = startY;
    link->xEnd = endX;
    link->yEnd = endY;
    link->linkType = routeKind;
    // The stored corner count comes from the route kind, not from cornerCount, and only that many
    // coordinates, at most C_maxCorners, are written; tag state, IDs and indices are not written
    // back.
    link->numLinkPoints = XLink::XgetNumLinkPoints (routeKind);
    link->linkBehavior = linkBehavior;
    link->hasLinkPoints = routed;
    for (int i = 0; i < juce::jmin (link->numLinkPoints, C_maxCorners); ++i)
    {
        link->xCoord[i] = cornerX[i];
        link->yCoord[i] = cornerY[i];
    }
}

// ---- ends ----

bool XGUILink::XupdateStartPointPosition (bool toModel)
{
    if (sourceBlock == nullptr)
        return false;
    int px = 0, py = 0;
    bool found = false;
    // An output link starts at the source block's output pin and an in/out link at its input pin,
    // since in/out pins sit with the inputs; any other behaviour leaves the start unplaced.
    if (linkBehavior == VELMAR_LINK_OUTPUT)
        found = sourceBlock->XgetOutputPointContainerPosition (sourceIndex, px, py);
    else if (linkBehavior == VELMAR_LINK_INOUT)
        found = sourceBlock->XgetInputPointContainerPosition (sourceIndex, px, py);
    if (! found)
        return false;
    startX = xgrid (px);
    startY = xgrid (py);
    // The first corner follows the start's height, so the first segment stays horizontal.
    if (cornerCount > 0)
        cornerY[0] = startY;
    // A kind-2 route is saved with xrememberRoute and re-routed when the ends become level; a
    // kind-1 route is re-routed when they stop being level.
    if (routeKind == 2 && startY == endY)
    {
        xrememberRoute();
        xautoRouteLink (toModel);
    }
    else if (routeKind == 1 && startY != endY)
    {
        xautoRouteLink (toModel);
    }
    XupdatePathPosition();
    // The model is written only when toModel is set; otherwise the change stays in the drawing.
    if (toModel)
        XupdateToDataModel();
    return true;
}

bool XGUILink::XupdateEndPointPosition (bool toModel)
{
    if (destBlock == nullptr)
        return false;
    int px = 0, py = 0;
    // The end always lands on an input pin of the destination block.
    if (! destBlock->XgetInputPointContainerPosition (destIndex, px, py))
        return false;
    endX = xgrid (px);
    endY = xgrid (py);
    // The last corner follows the end's height, keeping the last segment horizontal.
    if (cornerCount > 0)
        cornerY[cornerCount - 1] = endY;
    if (routeKind == 2 && startY == endY)
    {
        xrememberRoute();
        xautoRouteLink (toModel);
    }
    else if (routeKind == 1 && startY != endY)
    {
        xautoRouteLink (toModel);
    }
    XupdatePathPosition();
    if (toModel)
        XupdateToDataModel();
    return true;
}

void XGUILink::xrememberRoute()
{
    // Snapshots the corners and their selection as a kind-2 route before auto-routing replaces
    // them.
    remembered.kind = 2;
    remembered.count = cornerCount;
    for (int i = 0; i < C_maxCorners; ++i)
    {
        remembered.cornerX[i] = cornerX[i];
        remembered.cornerY[i] = cornerY[i];
        remembered.cornerSelected[i] = cornerSelected[i];
    }
}

// ---- drawing ----

void XGUILink::XupdatePathPosition()
{
    // left and top are reset from the ends, then widened by the corners below; with no host they
    // are updated but the path is not.
    left = juce::jmin (startX, endX);
    top = juce::jmin (startY, endY);
    auto* host = XgetCanvasHost();
    if (host == nullptr)
    {
        xlogLink ("XGUILink->XupdatePathPosition : Null container to show label");
        return;
    }

    juce::Path outline;
    if (tagMode)
    {
        // Tag mode draws only a 10-pixel stub out of the start and into the end, and places the
        // name labels on the host.
        outline.startNewSubPath ((float) startX, (float) startY);
        outline.lineTo ((float) (startX + 10), (float) startY);
        outline.startNewSubPath ((float) (endX - 10), (float) endY);
        outline.lineTo ((float) endX, (float) endY);
        xupdateTagLabels (*host);
    }
    else
    {
        outline.startNewSubPath ((float) startX, (float) startY);
        for (int i = 0; i < cornerCount; ++i)
        {
            outline.lineTo ((float) cornerX[i], (float) cornerY[i]);
            left = juce::jmin (left, cornerX[i]);
            top = juce::jmin (top, cornerY[i]);
        }
        outline.lineTo ((float) endX, (float) endY);
        // A drawn route shows no labels, so any left from tag mode are removed.
        xremoveLabels();
    }
    setPath (outline.createPathWithRoundedCorners (10.0f));
    // Handles follow the path only while a corner is moved or a link split; otherwise they stay
    // where they are.
    if (C_movingSingleCorner || C_splittingLink)
        xupdateThumbPosition();
}

void XGUILink::XshowLinkLoop (bool show)
{
    // A loop shows red at 4 pixels; clearing goes back to black at 1 pixel, the width
    // XobjectInitialize sets.
    setStrokeFill (juce::FillType (show ? juce::Colours::red : juce::Colours::black));
    setStrokeThickness (show ? 4.0f : 1.0f);
}

// ---- corner handles ----

void XGUILink::xsetThumbVisible (bool visible)
{
    auto* host = XgetCanvasHost();
    if (host == nullptr)
    {
        xlogLink ("XGUILink->xsetThumbVisible : Null container to show Thumb");
        return;
    }
    // Handles are recreated from scratch on each call; the host is needed to place them in its
    // overlay.
    for (auto& thumb : cornerThumbs)
        thumb.reset();
    // Tag links get no handles; selection shows in the label background instead, red when selected
    // and firebrick otherwise.
    if (tagMode)
    {
        const auto colour = selected ? juce::Colours::red : juce::Colours::firebrick;
        for (auto* label : { startLabel.get(), endLabel.get() })
            if (label != nullptr)
                label->setColour (juce::Label::backgroundColourId, colour);
        return;
    }
    if (! visible)
        return;
    for (int i = 0; i < cornerCount; ++i)
    {
        // Each handle is 8 by 8, offset by 4 so it is centred on its corner, and stays visible
        // only if its corner is selected.
        cornerThumbs[i] = std::make_unique<XGUIThumb> (6, juce::Colours::red, 8, 8, this);
        cornerThumbs[i]->XsetThumbPosition (cornerX[i] - 4, cornerY[i] - 4);
        cornerThumbs[i]->setVisible (true);
        host->XgetOverlayComponent().addAndMakeVisible (cornerThumbs[i].get());
        cornerThumbs[i]->setVisible (cornerSelected[i]);
    }
}

void XGUILink::xupdateThumbPosition()
{
    for (int i = 0; i < C_maxCorners; ++i)
        if (auto* thumb = cornerThumbs[i].get())
        {
            // Handles past cornerCount are hidden rather than deleted.
            thumb->setVisible (i < cornerCount && cornerSelected[i]);
            thumb->XsetThumbPosition (cornerX[i] - 4, cornerY[i] - 4);
        }
}

void XGUILink::xhideShowThumbs (bool show)
{
    // false hides every handle; true shows only those whose corner is selected.
    for (int i = 0; i < C_maxCorners; ++i)
        if (auto* thumb = cornerThumbs[i].get())
            thumb->setVisible (show && cornerSelected[i]);
}

// ---- connecting ----

bool XGUILink::XreConnectGUILinks()
{
    auto* host = XgetCanvasHost();
    if (host == nullptr)
    {
        xlogLink ("XGUILink::XreConnectGUILinks: Error connecting GUI link. No editor found!");
        return false;
    }
    auto* link = XgetLinkModel();
    // The model's IDs take precedence over the stored ones; a source ID that finds no block leaves
    // sourceBlock as it was.
    if (link != nullptr)
        sourceID = link->sourceCompID;
    if (sourceID != 0)
        if (auto* block = host->XfindBlock (sourceID))
            sourceBlock = block;

    if (link != nullptr)
        destID = link->destCompID;
    auto* block = destID != 0 ? host->XfindBlock (destID) : nullptr;
    // A missing destination block is not an error: the link stays unattached at that end and the
    // call reports success.
    if (block == nullptr)
        return true;

    // The pin is first checked at the stored index, then destIndex is reloaded from the model and
    // the pin fetched again for that index.
    auto* pin = block->inputPins[destIndex];
    if (pin == nullptr || destIndex > block->numberOfInputs)
    {
        xlogLink ("XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + juce::String ((int) destID));
        return false;
    }
    auto* point = pin->XgetIOModel();
    const int pointBehaviour = point != nullptr ? point->ioBehavior : -1;
    if (pointBehaviour != VELMAR_IO_INPUT && pointBehaviour != VELMAR_IO_INOUT)
    {
        xlogLink ("XGUILink::XreConnectGUILinks: Invlid type. Error connecting inputs for destination ID :" + juce::String ((int) destID));
        return false;
    }
    if (link != nullptr)
        destIndex = link->destInIndex;
    pin = block->inputPins[destIndex];
    if (pin == nullptr)
    {
        if (pointBehaviour == VELMAR_IO_INPUT)
        {
            xlogLink ("XGUIConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:" + juce::String (destIndex)
                      + " Available points:" + juce::String (block->inputPins.size()));
            xlogLink ("XGUILink::XreConnectGUILinks: Error connecting inputs for destination object :" + juce::String ((int) destID));
        }
        else
        {
            xlogLink ("XGUIConnectivityComponent::XconnectInOutDestPoint: Error conencting INOUT Point index:" + juce::String (destIndex)
                      + " Available points:" + juce::String (block->inputPins.size()));
            xlogLink ("XGUILink::XreConnectGUILinks: Error connecting inout for destination object :" + juce::String ((int) destID));
        }
        return false;
    }
    // An input pin keeps only its first link, while an in/out pin collects several without
    // duplicates.
    if (pointBehaviour == VELMAR_IO_INPUT)
    {
        if (pin->inputLink == nullptr)
            pin->inputLink = this;
    }
    else
    {
        pin->inOutDestLinks.addIfNotAlreadyThere (this);
    }
    destBlock = block;
    return true;
}

void XGUILink::XdisconnectGUIComponent()
{
    if (destBlock != nullptr)
    {
        // The pin holds the link where the connection put it: in its in/out destination list
        // when its point is in/out (whatever the link's kind), else as its input link.
        auto* pin = destBlock->inputPins[destIndex];
        const bool inDestList = pin != nullptr && pin->inOutDestLinks.contains (this);
        if (inDestList)
        {
            pin->inOutDestLinks.removeAllInstancesOf (this);
            pin->repaint();
        }
        const bool asInput = pin != nullptr && pin->inputLink == this;
        if (asInput)
        {
            pin->inputLink = nullptr;
            pin->repaint();
        }
        if (linkBehavior == VELMAR_LINK_INOUT && ! inDestList && ! asInput)
        {
            if (pin != nullptr)
                xlogLink ("XGUIIO::XremoveInOutDestLink: Cannot remove input and output link");
            xlogLink ("XGUIConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting Output Point index:" + juce::String (destIndex));
        }
        else if (pin == nullptr)
        {
            xlogLink ("XGUIConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:" + juce::String (destIndex));
        }
        // The destination end is forgotten even when no pin held the link.
        destID = 0;
        destIndex = 0;
        destBlock = nullptr;
    }

    if (sourceBlock != nullptr)
    {
        const bool inOut = linkBehavior == VELMAR_LINK_INOUT;
        // Mirrors XupdateStartPointPosition: in/out links sit on the source's input pins, output
        // links on its output pins.
        auto* pin = inOut ? sourceBlock->inputPins[sourceIndex] : sourceBlock->outputPins[sourceIndex];
        auto* list = pin == nullptr ? nullptr : (inOut ? &pin->inOutSourceLinks : &pin->outputLinks);
        if (list != nullptr && list->contains (this))
        {
            list->removeAllInstancesOf (this);
            pin->repaint();
        }
        else
        {
            if (list != nullptr)
                xlogLink (inOut ? "XGUIIO::XremoveInOutSourceLink: Cannot remove input and output link"
                                : "XGUIIO::XremoveOutputLink: Cannot remove output link");
            xlogLink ((inOut ? "XGUIConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting Output Point index:"
                             : "XGUIConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:")
                      + juce::String (sourceIndex));
        }
        // As at the destination end, the source end is forgotten whether or not removal succeeded.
        sourceID = 0;
        sourceIndex = 0;
        sourceBlock = nullptr;
    }

    // The pin that made the link keeps it only while it is attached, whatever the source block
    // lookup found, so the link is never deleted twice.
    if (auto* owner = const_cast<XGUIIO*> (dynamic_cast<const XGUIIO*> (parent)))
    {
        owner->outputLinks.removeAllInstancesOf (this);
        owner->inOutSourceLinks.removeAllInstancesOf (this);
    }
}
