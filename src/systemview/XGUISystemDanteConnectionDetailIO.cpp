/*
 * Implements the channel pin of a Dante connection-detail device, where the side of its block the
 * pin sits on decides how it acts. Row pins (placement 3) paint a plain bar, neither start nor
 * accept drags, and connect by click: the object found under the click through the listeners is
 * used as if it had been dropped onto the row. Row pins also follow the mouse through the
 * mouse-move filter, highlighting their own point and the located pin, keep the
 * pending-subscription marker of a receive point, and are the only pins that pass link events on.
 * Pins on other sides use the base pin's drag and drop and paint a transmit or receive shape
 * coloured by highlight, selection and connection state. A subscription request marks the receive
 * point as pending before the rate check, and a rate mismatch clears that mark again.
 */
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XDanteSubscriptionRequest.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/look/XGUIConstant.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

namespace
{
    // Rows of the localised text tables read by the rate-mismatch prompt.
    constexpr int C_warningTitleRow = 341;
    constexpr int C_okRow = 79;
    constexpr int C_cancelRow = 80;
    constexpr int C_rateMismatchRow = 220;

    // The device owning a channel point, found through the point's parent component; null for a
    // null point or for a parent of another kind.
    XDanteConnectionDetailDevice* xdeviceOf (XSystemDanteConnectionDetailIO* point)
    {
        return point != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (point->XgetParentComponent()) : nullptr;
    }

    // The shared shape paths may be null, and a null one draws nothing.
    void xfillPath (juce::Graphics& g, const juce::Path* path)
    {
        if (path != nullptr)
            g.fillPath (*path);
    }
}

XGUISystemDanteConnectionDetailIO::XGUISystemDanteConnectionDetailIO (XComponent* modelObject)
    : XGUISystemIO (modelObject)
{
    // A row is painted as exactly this 15 x 10 rectangle.
    JUCE_ASSERT_MESSAGE_THREAD
    width = 15;
    height = 10;
}

XGUISystemDanteConnectionDetailIO::~XGUISystemDanteConnectionDetailIO()
{
    // The filter holds its listeners by plain pointer. A filter already deleted (shut-down)
    // holds nothing and is not made again for this.
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->XremoveMouseEventListener (this);
    // The marker leaves the child list before the unique_ptr deletes it, so the pin never keeps a
    // pointer to a deleted child.
    if (pendingMarker != nullptr)
        removeChildComponent (pendingMarker.get());
    pendingMarker.reset();
    connectionNames.clear();
}

XSystemDanteConnectionDetailIO* XGUISystemDanteConnectionDetailIO::XgetDantePoint() const
{
    return dynamic_cast<XSystemDanteConnectionDetailIO*> (model);
}

// Looks the pin up in its block's input list, then in its output list, and returns that list's
// placement; with no block, or in neither list, the result is 0, which matches none of the
// placement constants, so every row-only and top-only branch is skipped. The const_cast lets
// contains take the pointer type the lists hold.
int XGUISystemDanteConnectionDetailIO::XgetPlacementKind() const
{
    auto* block = XgetParentBlock();
    if (block == nullptr)
        return 0;
    auto* self = const_cast<XGUISystemDanteConnectionDetailIO*> (this);
    if (block->inputPins.contains (self))
        return block->inputPlacement;
    if (block->outputPins.contains (self))
        return block->outputPlacement;
    return 0;
}

// Only a top pin adds its block's x. A top pin at x 30 in a block at x 200 gives 230, the same x
// the subscription square takes, while pins on other sides return their own x unchanged.
int XGUISystemDanteConnectionDetailIO::XgetTransmitColumnPosition() const
{
    auto* block = XgetParentBlock();
    if (block != nullptr && XgetPlacementKind() == C_topPlacement)
        return x + block->x;
    return x;
}

// Block origin plus pin position plus the local point: a block at (100, 50), a pin at (0, 40) and
// a local (5, 3) give (105, 93); without a block the origin is (0, 0).
juce::Point<int> XGUISystemDanteConnectionDetailIO::XgetCanvasPosition (juce::Point<int> local) const
{
    auto* block = XgetParentBlock();
    const juce::Point<int> blockOrigin = block != nullptr ? juce::Point<int> (block->x, block->y) : juce::Point<int>();
    return blockOrigin + juce::Point<int> (x, y) + local;
}

// ---- model ----

void XGUISystemDanteConnectionDetailIO::XobtainDataFromModel()
{
    // The marker is brought up to date before the base reads the rest of the model.
    xrefreshPendingMarker();
    XGUISystemIO::XobtainDataFromModel();
}

void XGUISystemDanteConnectionDetailIO::xrefreshPendingMarker()
{
    // Only receive rows show a marker; other pins, and rows whose model is not a channel point,
    // leave any marker untouched.
    auto* point = XgetDantePoint();
    if (XgetPlacementKind() != C_rowPlacement || point == nullptr || point->ioBehavior != VELMAR_IO_INPUT)
        return;

    const int p = point->pendingSubscriptionPosition;
    // Zero or less means no pending subscription: the XhandleDropItem and link reconnection both
    // use -1 for this, and any marker is removed.
    if (p <= 0)
    {
        if (pendingMarker != nullptr)
        {
            removeChildComponent (pendingMarker.get());
            pendingMarker.reset();
        }
        return;
    }

    // A 12 x 12 square in the pin's own coordinates with its left edge at the pending position: p
    // = 230 spans x 230 to 242 and y 0 to 12, with corners rounded at radius 4.
    juce::Path square;
    square.startNewSubPath ((float) p, 0.0f);
    square.lineTo ((float) (p + C_markerSize), 0.0f);
    square.lineTo ((float) (p + C_markerSize), (float) C_markerSize);
    square.lineTo ((float) p, (float) C_markerSize);
    square.closeSubPath();
    const auto rounded = square.createPathWithRoundedCorners (C_markerCornerRadius);

    // An existing marker only takes the new path; its fill, cursor and click settings stay as set
    // when it was made.
    if (pendingMarker != nullptr)
    {
        pendingMarker->setPath (rounded);
        return;
    }
    pendingMarker = std::make_unique<juce::DrawablePath>();
    pendingMarker->setFill (juce::FillType (XGUIConstant::C_danteConnectionLinkInProgressColour));
    pendingMarker->setStrokeThickness (1.0f);
    pendingMarker->setInterceptsMouseClicks (true, false);
    pendingMarker->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    pendingMarker->setPath (rounded);
    pendingMarker->setVisible (true);
    addChildComponent (pendingMarker.get());
    pendingMarker->toFront (false);
}

// Null points are ignored; the change message tells the point's listeners about the new position.
void XGUISystemDanteConnectionDetailIO::xsetPendingPosition (XSystemDanteConnectionDetailIO* point, int position)
{
    if (point == nullptr)
        return;
    point->pendingSubscriptionPosition = position;
    point->sendChangeMessage();
}

void XGUISystemDanteConnectionDetailIO::XIOClearDanteConnectionName()
{
    connectionNames.clear();
    repaint();
}

void XGUISystemDanteConnectionDetailIO::XIOAddDanteConnectionName (const juce::String& name)
{
    // Each name after the first starts a new line: adding "A" then "B" gives "A\nB".
    if (connectionNames.isNotEmpty())
        connectionNames << "\n";
    connectionNames << name;
    repaint();
}

void XGUISystemDanteConnectionDetailIO::XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID,
                                                                                      int sourceNumber, juce::uint16 destID,
                                                                                      int destNumber)
{
    // Pins on other sides, and pins outside a block, drop the link event.
    if (XgetPlacementKind() == C_rowPlacement)
        XGUISystemIO::XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceID, sourceNumber, destID, destNumber);
}

void XGUISystemDanteConnectionDetailIO::XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID,
                                                                              int sourceNumber, juce::uint16 destID,
                                                                              int destNumber)
{
    if (XgetPlacementKind() == C_rowPlacement)
        XGUISystemIO::XIONewOutputSourceLinkCreatedHandler (link, sourceID, sourceNumber, destID, destNumber);
}

void XGUISystemDanteConnectionDetailIO::XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link)
{
    if (XgetPlacementKind() == C_rowPlacement)
        XGUISystemIO::XIOInputAndOutputSourceLinkDeletedHandler (link);
}

void XGUISystemDanteConnectionDetailIO::XIOOutputSourceLinkDeletedHandler (XBaseObject* link)
{
    if (XgetPlacementKind() == C_rowPlacement)
        XGUISystemIO::XIOOutputSourceLinkDeletedHandler (link);
}

// ---- subscription ----

bool XGUISystemDanteConnectionDetailIO::XisDropOkay (XIODescription* other)
{
    if (! XGUISystemIO::XisDropOkay (other))
        return false;
    // A receive pin that already lists connection names refuses; any other pin depends only on the
    // base test.
    return behaviour != VELMAR_IO_INPUT || connectionNames.isEmpty();
}

void XGUISystemDanteConnectionDetailIO::XhandleDropItem (XGUIIO* source)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* point = XgetDantePoint();
    auto* sourcePin = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (source);
    if (point == nullptr || sourcePin == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Invalid IO point");
        return;
    }

    // This pin's own direction decides the roles: dropped onto an output, this pin transmits and
    // the source receives; onto an input, the reverse. A point that is neither stops without a
    // log.
    XGUISystemDanteConnectionDetailIO* transmitPin = nullptr;
    XGUISystemDanteConnectionDetailIO* receivePin = nullptr;
    if (point->ioBehavior == VELMAR_IO_OUTPUT)
    {
        transmitPin = this;
        receivePin = sourcePin;
    }
    else if (point->ioBehavior == VELMAR_IO_INPUT)
    {
        transmitPin = sourcePin;
        receivePin = this;
    }
    else
    {
        return;
    }

    auto* sourcePoint = sourcePin->XgetDantePoint();
    auto* transmitPoint = transmitPin->XgetDantePoint();
    auto* receivePoint = receivePin->XgetDantePoint();
    auto* transmitDevice = xdeviceOf (transmitPoint);
    auto* receiveDevice = xdeviceOf (receivePoint);
    // The source pin must have a channel point, and both the transmit and the receive point must
    // belong to connection-detail devices.
    if (sourcePoint == nullptr || transmitDevice == nullptr || receiveDevice == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Error obtaining IO information. Dante Config Abort!");
        return;
    }

    // The receive row shows the marker at the transmit column from now on, until a link
    // reconnecting to that receive pin, or the mismatch branch below, sets the position back to
    // -1.
    xsetPendingPosition (receivePoint, transmitPin->XgetTransmitColumnPosition());

    auto* transmitPhysical = transmitDevice->XgetMappedPhysicalDevice();
    auto* receivePhysical = receiveDevice->XgetMappedPhysicalDevice();
    // Both rates are passed by reference and appear in the log and the prompt.
    juce::uint64 transmitRate = 0, receiveRate = 0;
    if (! XDanteSubscriptionRequest::XratesMatch (transmitPhysical, receivePhysical, transmitRate, receiveRate))
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailIO::XhandleDropItem: mismatch on sampling rate :"
                                       + juce::String (transmitRate) + "->" + juce::String (receiveRate));
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow),
                                                         XLiteral::get (C_rateMismatchRow) + juce::String (transmitRate)
                                                             + " -- " + juce::String (receiveRate),
                                                         XLabelText::get (C_okRow), XLabelText::get (C_cancelRow));
        // One of these two points is the receive point, so the marker set above is cleared
        // whichever pin was dropped onto which.
        xsetPendingPosition (point, -1);
        xsetPendingPosition (sourcePoint, -1);
        return;
    }

    // Channels are named to the physical devices by point number, not by pin index.
    XDanteSubscriptionRequest::XconnectReceiveChannel (receivePhysical, receivePoint->pointNumber, transmitPhysical,
                                                       transmitPoint->pointNumber);
}

// ---- drag and drop, clicks ----

bool XGUISystemDanteConnectionDetailIO::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    // Rows are never drop targets; they connect by click in mouseDown.
    if (XgetPlacementKind() == C_rowPlacement)
        return false;
    return XGUISystemIO::isInterestedInDragSource (details);
}

void XGUISystemDanteConnectionDetailIO::mouseDrag (const juce::MouseEvent& e)
{
    if (XgetPlacementKind() != C_rowPlacement)
        XGUISystemIO::mouseDrag (e);
}

void XGUISystemDanteConnectionDetailIO::mouseDown (const juce::MouseEvent& e)
{
    if (XgetPlacementKind() != C_rowPlacement)
    {
        XGUISystemIO::mouseDown (e);
        return;
    }
    if (XgetDantePoint() == nullptr)
        return;
    // The click goes to canvas coordinates, and a pin found there is handled as a drop source onto
    // this row.
    if (auto* pin = dynamic_cast<XGUIIO*> (xlocate (XgetCanvasPosition (e.getEventRelativeTo (this).getPosition()))))
        XhandleDropItem (pin);
}

// Every listener gets result by reference and may set it; it stays null when none does.
XBaseObject* XGUISystemDanteConnectionDetailIO::xlocate (juce::Point<int> canvasPosition)
{
    XBaseObject* result = nullptr;
    xcallSelectListeners ([&] (XGUIIOListener& l)
    {
        l.XguiIODanteLocateIOObjectRequestHandler (this, canvasPosition.x, canvasPosition.y, result);
    });
    return result;
}

// ---- hover ----

void XGUISystemDanteConnectionDetailIO::xsetHighlight (XGUISystemDanteConnectionDetailIO* pin, bool on)
{
    auto* point = pin != nullptr ? pin->XgetDantePoint() : nullptr;
    // No change message when the flag already has the wanted value, so repeated moves over one pin
    // send nothing.
    if (point == nullptr || point->hoverHighlight == on)
        return;
    point->hoverHighlight = on;
    point->sendChangeMessage();
}

void XGUISystemDanteConnectionDetailIO::xhoverLocated (XBaseObject* located, bool forgetWhenNone)
{
    // A non-pin position keeps the hovered pin when called from mouseEnter and forgets it when
    // called for filter events. The same pin again changes nothing. hoveredPin reads null once its
    // pin is deleted, and xsetHighlight skips null.
    auto* pin = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (located);
    if (pin == nullptr)
    {
        if (forgetWhenNone)
        {
            xsetHighlight (hoveredPin.getComponent(), false);
            hoveredPin = nullptr;
        }
        return;
    }
    if (pin == hoveredPin.getComponent())
        return;
    xsetHighlight (hoveredPin.getComponent(), false);
    hoveredPin = pin;
    xsetHighlight (pin, true);
}

void XGUISystemDanteConnectionDetailIO::mouseEnter (const juce::MouseEvent& e)
{
    if (XgetPlacementKind() != C_rowPlacement)
        return;
    // The row highlights itself, then the pin under the pointer, and registers with the filter so
    // that later moves come back through XmouseFilterEventHandler.
    xsetHighlight (this, true);
    xhoverLocated (xlocate (XgetCanvasPosition (e.getEventRelativeTo (this).getPosition())), false);
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (this);
}

void XGUISystemDanteConnectionDetailIO::mouseMove (const juce::MouseEvent& e)
{
    if (XgetPlacementKind() != C_rowPlacement)
        return;
    const auto position = XgetCanvasPosition (e.getEventRelativeTo (this).getPosition());
    // The move is posted to the filter in canvas coordinates instead of being handled here; the
    // lookup runs when the filter calls XmouseFilterEventHandler.
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, position.x, position.y, 0, 0);
}

void XGUISystemDanteConnectionDetailIO::XmouseFilterEventHandler (VelmarMouseEventType, int px, int py, int, int)
{
    if (XgetPlacementKind() != C_rowPlacement)
        return;
    xhoverLocated (xlocate ({ px, py }), true);
}

void XGUISystemDanteConnectionDetailIO::mouseExit (const juce::MouseEvent&)
{
    if (XgetPlacementKind() != C_rowPlacement)
        return;
    // Any posted move is cancelled and the pin unregistered before both highlights are cleared and
    // the hovered pin is forgotten.
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    filter->XcancelMouseEvent();
    filter->XremoveMouseEventListener (this);
    xsetHighlight (this, false);
    xsetHighlight (hoveredPin.getComponent(), false);
    hoveredPin = nullptr;
}

juce::String XGUISystemDanteConnectionDetailIO::getTooltip()
{
    // Only bottom-edge pins have a tooltip.
    return XgetPlacementKind() == C_bottomPlacement ? connectionNames : juce::String();
}

// ---- painting ----

void XGUISystemDanteConnectionDetailIO::paint (juce::Graphics& g)
{
    // A row is a flat bar in one colour, whatever its point's state.
    if (XgetPlacementKind() == C_rowPlacement)
    {
        g.setColour (XGUIConstant::C_danteViewConnectionDetailIOColour);
        g.fillRect (0, 0, width, height);
        return;
    }

    auto* point = XgetDantePoint();
    if (point == nullptr)
    {
        xpaintFallbackBar (g);
        return;
    }

    // Priority: drop highlight, then hover (red), then selection, then connected, else the plain
    // channel colour.
    juce::Colour colour = XGUIConstant::C_danteConnectionIOColour;
    if (dropHighlight)
        colour = XGUIConstant::C_danteConnectionIOHighlightColour;
    else if (point->hoverHighlight)
        colour = juce::Colours::red;
    else if (selected)
        colour = XGUIConstant::C_danteConnectionIOHighlightColour;
    else if (point->isConnected)
        colour = XGUIConstant::C_datneConnectionIOConnectedColour;
    g.setColour (colour);

    if (point->ioBehavior == VELMAR_IO_OUTPUT)
        xfillPath (g, XGUIConstant::C_danteDetailTransmitPath);
    else if (point->ioBehavior == VELMAR_IO_INPUT)
        xfillPath (g, XGUIConstant::C_danteDetailReceivePath);
    else
        xpaintFallbackBar (g);

    // The arrow is drawn only for receive pins with names: from the right edge at mid-height to a
    // third of the width, so a 15 x 10 pin gets an arrow from (15, 5) to (5, 5) with a head 5 wide
    // and 5 long.
    if (connectionNames.isNotEmpty())
    {
        g.setColour (juce::Colours::lightgrey);
        if (point->ioBehavior == VELMAR_IO_INPUT)
            g.drawArrow ({ (float) width, (float) height * 0.5f, (float) width / 3.0f, (float) height * 0.5f }, 1.0f,
                         (float) height * 0.5f, (float) width / 3.0f);
    }
}
