/*
 * Implements the Dante subscription square. Its fill follows the model's removal flag, set on
 * initialisation and again before each base refresh. After a successful base reconnection the
 * square is laid out from the transmit pin's canvas x and the receive pin's canvas y, and the
 * receive point's pending position is reset to -1, ending the marker that
 * XGUISystemDanteConnectionDetailIO put there. Hovering sets the hover flag on both channel points
 * of the model link; a left-button release asks the receiving physical device to clear the channel
 * and marks the link as removal-pending.
 */
#include "systemview/XGUISystemDanteConnectionDetailLink.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailLink.h"
#include "systemview/XDanteSubscriptionRequest.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/look/XGUIConstant.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "model/XConnectivityComponent.h"
#include "foundation/XLogger.h"

namespace
{
    // Sets a point's hover highlight; a change message only when the flag changed.
    void xsetPointHighlight (XIO* point, bool on)
    {
        auto* dante = dynamic_cast<XSystemDanteConnectionDetailIO*> (point);
        if (dante == nullptr || dante->hoverHighlight == on)
            return;
        dante->hoverHighlight = on;
        dante->sendChangeMessage();
    }

    // Negative indexes and indexes at or past count give null; count is the model's number of
    // points, not the array's size.
    XIO* xpointAt (const juce::Array<XIO*>& points, int count, int index)
    {
        return index >= 0 && index < count ? points[index] : nullptr;
    }
}

XGUISystemDanteConnectionDetailLink::XGUISystemDanteConnectionDetailLink (XComponent* modelObject)
    : XGUISystemLink (modelObject)
{
    JUCE_ASSERT_MESSAGE_THREAD
}

XGUISystemDanteConnectionDetailLink::~XGUISystemDanteConnectionDetailLink() = default;

void XGUISystemDanteConnectionDetailLink::xapplyModelFill()
{
    if (auto* link = dynamic_cast<XSystemDanteConnectionDetailLink*> (model))
        setFill (juce::FillType (link->removalPending != 0 ? XGUIConstant::C_danteConnectionLinkInProgressColour
                                                           : XGUIConstant::C_danteConnectionLinkColour));
}

void XGUISystemDanteConnectionDetailLink::XobjectInitialize()
{
    // Base initialisation first, then the fill and mouse settings for the square.
    XGUISystemLink::XobjectInitialize();
    xapplyModelFill();
    setStrokeThickness (1.0f);
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Refreshes from the model take the model's route kind again; only the square is drawn.
    routeKind = C_squareRouteKind;
}

void XGUISystemDanteConnectionDetailLink::XrefreshGUIObject()
{
    xapplyModelFill();
    XGUISystemLink::XrefreshGUIObject();
}

void XGUISystemDanteConnectionDetailLink::XsetSelectState (bool isSelected)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const bool wasSelected = selected;
    XGUISystemLink::XsetSelectState (isSelected);
    if (isSelected == wasSelected)
        return;
    setStrokeFill (juce::FillType (wholeSelected ? XGUIConstant::C_highlightedLinkColour : XGUIConstant::C_networkLinkColour));
    setStrokeThickness (wholeSelected ? 4.0f : 1.0f);
    repaint();
}

bool XGUISystemDanteConnectionDetailLink::XreConnectGUILinks()
{
    if (! XGUISystemLink::XreConnectGUILinks())
        return false;
    // The square needs both blocks; an editor built with its subscriptions knows them only now.
    XupdatePathPosition();
    // The index must be in range of both the block's input count and its input pin list before a
    // pin is read; otherwise no marker is cleared, yet the reconnection still counts as done.
    if (destBlock != nullptr && destIndex >= 0 && destIndex <= destBlock->numberOfInputs
        && destIndex < destBlock->inputPins.size())
        if (auto* pin = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (destBlock->inputPins[destIndex]))
            if (auto* point = pin->XgetDantePoint())
            {
                point->pendingSubscriptionPosition = -1;
                point->sendChangeMessage();
            }
    return true;
}

void XGUISystemDanteConnectionDetailLink::XupdatePathPosition()
{
    // Without both blocks the path keeps its last shape.
    if (sourceBlock == nullptr || destBlock == nullptr)
        return;
    auto* link = XgetLinkModel();

    // The model's indexes replace the cached ones whenever a model link exists.
    if (link != nullptr)
        sourceIndex = link->sourceOutIndex;
    auto* transmitPin = sourceBlock->outputPins[sourceIndex];
    // A missing pin logs and leaves the path as it was.
    if (transmitPin == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XgetOutputPointContainerStartPosition: Error getting Output Point index:"
                                       + juce::String (sourceIndex));
        return;
    }
    // Transmit column x plus receive row y: a transmit pin at x 30 in a block at x 200 and a
    // receive pin at y 40 in a block at y 100 give a square from (230, 140) to (242, 152).
    const int squareX = transmitPin->x + sourceBlock->x;

    if (link != nullptr)
        destIndex = link->destInIndex;
    auto* receivePin = destBlock->inputPins[destIndex];
    if (receivePin == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XgetInputPointContainerStartPosition: Error getting input Point index:"
                                       + juce::String (destIndex));
        return;
    }
    const int squareY = destBlock->y + receivePin->y;

    juce::Path square;
    square.startNewSubPath ((float) squareX, (float) squareY);
    square.lineTo ((float) (squareX + C_squareSize), (float) squareY);
    square.lineTo ((float) (squareX + C_squareSize), (float) (squareY + C_squareSize));
    square.lineTo ((float) squareX, (float) (squareY + C_squareSize));
    square.closeSubPath();
    // Setting the path recomputes the drawable's bounds.
    setPath (square.createPathWithRoundedCorners (C_squareCornerRadius));
}

void XGUISystemDanteConnectionDetailLink::mouseUp (const juce::MouseEvent& e)
{
    // Only a left-button event removes the subscription.
    if (! e.mods.isLeftButtonDown())
        return;
    auto* link = dynamic_cast<XSystemDanteConnectionDetailLink*> (model);
    // Every step tolerates null, so a link without a destination, point or device ends in the log
    // below.
    auto* destination = link != nullptr ? link->destComponent : nullptr;
    const int index = link != nullptr ? link->destInIndex : -1;
    auto* point = destination != nullptr
                      ? dynamic_cast<XSystemDanteConnectionDetailIO*> (xpointAt (destination->inputPoints, destination->numInputs, index))
                      : nullptr;
    auto* device = point != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (point->XgetParentComponent()) : nullptr;
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemDanteConnectionDetailLink::mouseUp: Cannot obtain dante information to remove link. Abort!");
        return;
    }
    // The channel is named by the receive point's index in its device's input list; the flag then
    // lets xapplyModelFill choose the in-progress colour.
    XDanteSubscriptionRequest::XclearReceiveChannel (device->XgetMappedPhysicalDevice(), index);
    link->removalPending = 1;
    link->sendChangeMessage();
}

void XGUISystemDanteConnectionDetailLink::xhighlightPoints (bool on)
{
    auto* link = dynamic_cast<XSystemDanteConnectionDetailLink*> (model);
    if (link == nullptr)
        return;
    if (auto* source = link->sourceComponent)
    {
        // For a link with a nonzero behaviour the source index is looked up among the source's
        // inputs rather than its outputs.
        const bool fromInOut = link->linkBehavior != 0;
        xsetPointHighlight (fromInOut ? xpointAt (source->inputPoints, source->numInputs, link->sourceOutIndex)
                                      : xpointAt (source->outputPoints, source->numOutputs, link->sourceOutIndex),
                            on);
    }
    if (auto* destination = link->destComponent)
        xsetPointHighlight (xpointAt (destination->inputPoints, destination->numInputs, link->destInIndex), on);
}

void XGUISystemDanteConnectionDetailLink::mouseEnter (const juce::MouseEvent&)
{
    // Hovering the square highlights both channel points of the subscription.
    xhighlightPoints (true);
}

void XGUISystemDanteConnectionDetailLink::mouseExit (const juce::MouseEvent&)
{
    // Leaving the square clears both highlights again.
    xhighlightPoints (false);
}
