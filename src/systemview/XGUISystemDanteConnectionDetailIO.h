#pragma once
#include "systemview/XGUISystemIO.h"
#include "gui/surface/XMouseMoveEventFilter.h"

class XSystemDanteConnectionDetailIO;

// The pin of one Dante channel of a Dante connection-detail device: a transmit channel
// (output point) or a receive channel (input point). Dropping one channel pin onto another,
// or clicking a receive row (pins along the left edge of their block) where a transmit column
// crosses it, asks the receiving physical device to subscribe the receive channel to the
// transmit channel, after a check that both devices run at the same sampling rate. Until the
// subscription link reaches the receive point, a receive row shows a marker at the transmit
// column. Rows also highlight the channel the mouse is over, through the mouse-move filter.
// The channel's connection names are shown as an arrow and, for pins along the bottom edge, as
// the tooltip. Message thread only.
class XGUISystemDanteConnectionDetailIO : public XGUISystemIO,
                                          public XMouseFilterEventListener,
                                          public juce::TooltipClient
{
public:
    explicit XGUISystemDanteConnectionDetailIO (XComponent* modelObject);
    ~XGUISystemDanteConnectionDetailIO() override;

    // The marker of a receive row first, then the point's direction.
    void XobtainDataFromModel() override;
    // The generic test; a receive channel with connection names takes no drop.
    bool XisDropOkay (XIODescription* other) override;
    // Requests the subscription between this pin's channel and the other pin's channel.
    void XhandleDropItem (XGUIIO* source) override;

    // Links are shown (made and deleted) only by rows.
    void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID, int sourceNumber,
                                                       juce::uint16 destID, int destNumber) override;
    void XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID, int sourceNumber,
                                               juce::uint16 destID, int destNumber) override;
    void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link) override;
    void XIOOutputSourceLinkDeletedHandler (XBaseObject* link) override;
    void XIOClearDanteConnectionName() override;
    // Appended as a line of its own.
    void XIOAddDanteConnectionName (const juce::String& name) override;

    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void XmouseFilterEventHandler (VelmarMouseEventType type, int x, int y, int, int) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    // The connection names for a pin along the bottom edge, else nothing.
    juce::String getTooltip() override;

    // The model as Dante channel point, or null.
    XSystemDanteConnectionDetailIO* XgetDantePoint() const;
    // The side of its block the pin sits on: 1 top, 2 bottom, 3 left, 4 right, 5 strips; 0
    // outside a block.
    int XgetPlacementKind() const;
    // Where a transmit pin's column lies: its x in its block, plus the block's x in the canvas
    // for a pin along the top edge.
    int XgetTransmitColumnPosition() const;
    // A canvas position given in pin coordinates.
    juce::Point<int> XgetCanvasPosition (juce::Point<int> local) const;

    static constexpr int C_markerSize = 12;
    static constexpr float C_markerCornerRadius = 4.0f;
    static constexpr int C_rowPlacement = 3;
    static constexpr int C_bottomPlacement = 2;
    static constexpr int C_topPlacement = 1;

    // The names of the channel's connections, one a line.
    juce::String connectionNames;
    // The pending-subscription marker of a receive row (a child of the pin), or null.
    std::unique_ptr<juce::DrawablePath> pendingMarker;
    // The pin highlighted because the mouse is over this row; forgotten when it goes away.
    juce::Component::SafePointer<XGUISystemDanteConnectionDetailIO> hoveredPin;

private:
    // Asks the pin's listeners, last registered first, for the object at a canvas position.
    XBaseObject* xlocate (juce::Point<int> canvasPosition);
    // Follows the located pin: the hovered pin changes to it, or is forgotten when none is.
    void xhoverLocated (XBaseObject* located, bool forgetWhenNone);
    void xrefreshPendingMarker();
    // Sets or clears a pin's hover highlight on its point; a change message only on a change.
    static void xsetHighlight (XGUISystemDanteConnectionDetailIO* pin, bool on);
    static void xsetPendingPosition (XSystemDanteConnectionDetailIO* point, int position);

    JUCE_DECLARE_NON_COPYABLE (XGUISystemDanteConnectionDetailIO)
};
