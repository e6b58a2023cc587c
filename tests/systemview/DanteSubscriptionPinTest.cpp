/*
 * Tests how Dante channel pins turn a drop, a drag or a click into a subscription request, and how
 * they show connection names, pending markers and link squares. Nodes builds two Dante node
 * fixtures with recording devices that log each request as a line such as "connect 7 Stage-Box
 * Snare". The fixture lays out transmit and receive blocks on the canvas and builds the editor
 * over them. The checks read the recorded requests, the captured log lines, the prompts shown and
 * each point's pendingSubscriptionPosition, which the tests set to -1 for no subscription pending.
 */
#include "systemview/DanteSubscriptionTestSupport.h"
#include "gui/surface/XDragAndDropData.h"
#include "support/TestEnvironment.h"

namespace dantesubscriptionpintest
{

using namespace dantesubscriptiontest;

namespace
{
    // The exact lines that the drop handler logs when it refuses: one for a pin that is not a
    // usable Dante point, the other for a point it can get no IO information for. The tests
    // compare them in full.
    const juce::String C_invalidLine = "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Invalid IO point";
    const juce::String C_abortLine = "XGUISystemDanteConnectionDetailIO::XhandleDropItem: Error obtaining IO information. Dante Config Abort!";

    // Two Dante nodes: "Stage-Box" transmitting ("Vox L", "Vox R", "Kick", "Snare"), "Amp-Rack"
    // receiving, each with its recording physical device.
    struct Nodes
    {
        Nodes()
        {
            // Stage gets two receive and four transmit channels, Amp four receive channels.
            stageNode.setChannels (2, 4);
            ampNode.setChannels (4, 0);
            stage.XobjectInitialize();
            amp.XobjectInitialize();
            // A request quotes the transmit name at the transmit point's number, not at the pin's
            // place: point 3 is "Snare".
            stage.transmitNames = { "Vox L", "Vox R", "Kick", "Snare" };
        }
        // Sets the sampling rate in each node's identity; a drop compares the two before sending a
        // request.
        void rates (juce::uint64 stageRate, juce::uint64 ampRate)
        {
            stageNode.changeIdentity ([stageRate] (XDanteDeviceID& d) { d.samplingRate = stageRate; });
            ampNode.changeIdentity ([ampRate] (XDanteDeviceID& d) { d.samplingRate = ampRate; });
        }

        XDanteNodeFixture stageNode { 0x1D01, "Stage-Box" };
        XDanteNodeFixture ampNode { 0x1D02, "Amp-Rack" };
        // Each recording device talks to its own node's proxy, so a request lands in the list of
        // the device that sends it.
        RecordingDante stage { &stageNode.proxy() };
        RecordingDante amp { &ampNode.proxy() };
    };

    class DanteSubscriptionPinTest : public DanteSubscriptionTest
    {
    protected:
        // The stage's transmit pins along the bottom edge of a block at x 100, the amp's receive
        // pins along the right edge of a block at x 300.
        void buildStrips (XPhysicalDevice* stagePhysical, XPhysicalDevice* ampPhysical)
        {
            // Either physical device may be null; the rate and device cases use this to leave one
            // side without a device.
            tx = &addDevice (2, 4, stagePhysical, strips(), { 100, 20, 120, 100 });
            rx = &addDevice (4, 0, ampPhysical, strips(), { 300, 20, 120, 100 });
            makeEditor();
        }

        // A fresh container and editor for the next case.
        void clearCanvas()
        {
            // The editor is destroyed before the container it was built over is replaced, and the
            // layouts are cleared so that the next build starts from none.
            editor.reset();
            container = std::make_unique<modeltest::TestContainer>();
            layouts().clear();
        }

        XDanteConnectionDetailDevice* tx = nullptr;
        XDanteConnectionDetailDevice* rx = nullptr;
    };
}

TEST_F (DanteSubscriptionPinTest, ADropMakesTheSameRequestWhicheverOfTheTwoPinsReceivesIt)
{
    Nodes nodes;
    buildStrips (&nodes.stage, &nodes.amp);
    auto* transmit = transmitPin (*tx, 2);
    auto* receive = receivePin (*rx, 1);
    ASSERT_NE (transmit, nullptr);
    ASSERT_NE (receive, nullptr);
    // The request names the channels by their point numbers, not by their places.
    receivePoint (*rx, 1)->pointNumber = 7;
    transmitPoint (*tx, 2)->pointNumber = 3;
    // Along the bottom edge the column is the pin's x inside its block: 3 + 2 x 13.
    ASSERT_EQ (transmit->x, 29);

    // The same request must come out whichever pin receives the drop; only the receiving device is
    // asked.
    for (const bool ontoReceive : { true, false })
    {
        SCOPED_TRACE (ontoReceive ? "transmit dropped on receive" : "receive dropped on transmit");
        // Reset each round so that the second round's position cannot be left over from the first.
        receivePoint (*rx, 1)->pendingSubscriptionPosition = -1;
        nodes.amp.requests.clear();
        if (ontoReceive)
            receive->XhandleDropItem (transmit);
        else
            transmit->XhandleDropItem (receive);
        EXPECT_EQ (nodes.amp.requests, juce::StringArray ("connect 7 Stage-Box Snare"));
        EXPECT_TRUE (nodes.stage.requests.isEmpty());
        // The receive point takes the transmit pin's x of 29, while the transmit point's position
        // stays at -1.
        EXPECT_EQ (receivePoint (*rx, 1)->pendingSubscriptionPosition, 29);
        EXPECT_EQ (transmitPoint (*tx, 2)->pendingSubscriptionPosition, -1);
        EXPECT_TRUE (prompt.shown.empty());
    }
}

TEST_F (DanteSubscriptionPinTest, TheColumnOfAPinAlongTheTopEdgeCountsItsBlocksPlace)
{
    Nodes nodes;
    tx = &addDevice (0, 4, &nodes.stage, transmitColumns(), { 100, 10, 80, 40 });
    rx = &addDevice (4, 0, &nodes.amp, strips(), { 300, 100, 120, 100 });
    makeEditor();
    // Along the top edge the block's place counts: pin 3 sits at 3 × 13 = 39 in its block, and the
    // block's 100 is added. Along the bottom edge, by contrast, the position is only the pin's x
    // inside its block.
    receivePin (*rx, 0)->XhandleDropItem (transmitPin (*tx, 3));
    // Pins 13 apart from 0, the block at 100.
    EXPECT_EQ (receivePoint (*rx, 0)->pendingSubscriptionPosition, 100 + 39);
    EXPECT_EQ (nodes.amp.requests, juce::StringArray ("connect 0 Stage-Box Snare"));
}

TEST_F (DanteSubscriptionPinTest, ADragOfATransmitPinDroppedOnAReceivePinSubscribes)
{
    // The drag is made of events handed to the pin, with no pointer held down behind them: the
    // framework's drag container asserts on that and starts no drag image.
    XTolerateFrameworkAssertions tolerate ("juce_DragAndDropContainer.cpp");
    Nodes nodes;
    buildStrips (&nodes.stage, &nodes.amp);
    auto* transmit = transmitPin (*tx, 1);
    auto* receive = receivePin (*rx, 2);

    // The generic pin drag: select, drag, offer and drop.
    editor->xdeSelectAll();
    // Selecting only the transmit pin makes it the one pin that the drag below carries.
    editor->XguiIOMultipleSelectRequestHandler (transmit);
    transmit->mouseDrag (mouse (*transmit, { 6.0f, 12.0f }, left(), { 6.0f, 2.0f }));
    transmit->mouseUp (mouse (*transmit, { 6.0f, 12.0f }, left()));
    // The drop details are built by hand around XGUIIO's static dragging points, since no real
    // drag starts without a pointer held down.
    const juce::DragAndDropTarget::SourceDetails details (juce::var (new XDragAndDropData (XGUIIO::C_dragType, &XGUIIO::C_draggingPoints)),
                                                          nullptr, { 1, 1 });
    ASSERT_TRUE (receive->isInterestedInDragSource (details));
    receive->itemDropped (details);

    // Transmit pin 1 is "Vox R", and receive pin 2 has point number 2.
    EXPECT_EQ (nodes.amp.requests, juce::StringArray ("connect 2 Stage-Box Vox R"));
    EXPECT_EQ (receivePoint (*rx, 2)->pendingSubscriptionPosition, transmit->x);
    // A request makes no model link: that comes from the network.
    EXPECT_TRUE (transmitPoint (*tx, 1)->outputLinks.isEmpty());
}

TEST_F (DanteSubscriptionPinTest, DropsThatMakeNoRequest)
{
    Nodes nodes;
    buildStrips (&nodes.stage, &nodes.amp);
    auto* transmit = transmitPin (*tx, 0);
    auto* receive = receivePin (*rx, 0);

    // A Dante channel point outside any connection-detail device, and a plain pin.
    std::unique_ptr<XBaseObject> loosePoint (XBaseObject::XcreateObject (280013, nullptr, nullptr));
    // Set to output so that the loose point plays the transmit role.
    auto* loose = dynamic_cast<XSystemDanteConnectionDetailIO*> (loosePoint.get());
    ASSERT_NE (loose, nullptr);
    loose->ioBehavior = VELMAR_IO_OUTPUT;
    Pin loosePin (loose);
    // A generic XGUIIO around a plain point, not a Dante pin.
    std::unique_ptr<XBaseObject> plainPoint (XBaseObject::XcreateObject (80000, nullptr, nullptr));
    XGUIIO plainPin (dynamic_cast<XComponent*> (plainPoint.get()));
    // A Dante pin with no model point at all.
    Pin modelless (nullptr);

    struct Case
    {
        const char* name;
        std::function<void()> drop;
        juce::StringArray log;
    };
    // A side that is missing or not a Dante point logs the invalid line; a Dante point with no
    // device around it logs the abort line; an in/out point logs nothing.
    const std::vector<Case> cases = {
        { "a plain pin dropped on a receive pin", [&] { receive->XhandleDropItem (&plainPin); }, { C_invalidLine } },
        { "nothing dropped", [&] { receive->XhandleDropItem (nullptr); }, { C_invalidLine } },
        { "dropped on a pin without model", [&] { modelless.XhandleDropItem (transmit); }, { C_invalidLine } },
        { "a point outside a device", [&] { receive->XhandleDropItem (&loosePin); }, { C_abortLine } },
        { "onto a point outside a device", [&] { loosePin.XhandleDropItem (receive); }, { C_abortLine } },
        // The roles follow the direction of the pin given the drop: in/out takes part in none.
        { "onto an in/out point", [&]
          {
              // Restored to input before the checks, so the point stays as the strips laid it out.
              receivePoint (*rx, 0)->ioBehavior = VELMAR_IO_INOUT;
              receive->XhandleDropItem (transmit);
              receivePoint (*rx, 0)->ioBehavior = VELMAR_IO_INPUT;
          },
          {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh capture for each case, so that each case's lines are compared on their own.
        LogCapture log;
        c.drop();
        EXPECT_EQ (log.lines(), c.log);
        EXPECT_TRUE (nodes.amp.requests.isEmpty());
        // No case may send a request or leave a position pending.
        EXPECT_EQ (receivePoint (*rx, 0)->pendingSubscriptionPosition, -1);
    }
}

TEST_F (DanteSubscriptionPinTest, AReceiveChannelWithConnectionsTakesNoDrop)
{
    buildStrips (nullptr, nullptr);
    auto* receive = receivePin (*rx, 0);
    auto* transmit = transmitPin (*tx, 0);
    XIODescription fromTransmit { 13, VELMAR_IO_OUTPUT, 0 };
    XIODescription fromReceive { 13, VELMAR_IO_INPUT, 0 };
    XIODescription otherType { 4, VELMAR_IO_OUTPUT, 0 };

    // An unconnected receive pin takes a description of the same kind in the output direction, but
    // not one of another kind.
    EXPECT_TRUE (receive->XisDropOkay (&fromTransmit));
    EXPECT_FALSE (receive->XisDropOkay (&otherType));
    // Once the receive pin holds a connection name it refuses the drop; clearing the name lets it
    // take the drop again.
    receive->XIOAddDanteConnectionName ("Kick@Stage-Box");
    EXPECT_FALSE (receive->XisDropOkay (&fromTransmit));
    receive->XIOClearDanteConnectionName();
    EXPECT_TRUE (receive->XisDropOkay (&fromTransmit));

    transmit->XIOAddDanteConnectionName ("Mon 1@Amp-Rack");
    // A transmit pin that holds connections still takes drops: only receive channels are limited.
    EXPECT_TRUE (transmit->XisDropOkay (&fromReceive));
}

TEST_F (DanteSubscriptionPinTest, ConnectionNamesAreLinesAndTheTooltipOfPinsAlongTheBottomEdge)
{
    tx = &addDevice (0, 2, nullptr, strips(), { 20, 20, 100, 100 });       // transmit along the bottom edge
    rx = &addDevice (2, 0, nullptr, strips(), { 200, 20, 100, 100 });      // receive along the right edge
    auto& rows = addDevice (2, 0, nullptr, receiveRows (200), { 0, 200, 220, 60 });
    auto& bottom = addDevice (2, 0, nullptr, bottomPins(), { 300, 200, 100, 60 });
    makeEditor();

    struct Case
    {
        const char* name;
        Pin* pin;
        int placement;
        bool tooltip;
    };
    const Case cases[] = {
        { "transmit, bottom edge", transmitPin (*tx, 0), 2, true },
        { "receive, bottom edge", receivePin (bottom, 1), 2, true },
        { "receive, right edge", receivePin (*rx, 0), 4, false },
        { "receive row", receivePin (rows, 1), 3, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (c.pin, nullptr);
        // The case names give the kinds: 2 for the bottom edge, 4 for the right edge, 3 for a
        // receive row.
        EXPECT_EQ (c.pin->XgetPlacementKind(), c.placement);
        EXPECT_EQ (c.pin->getTooltip(), juce::String());
        c.pin->XIOAddDanteConnectionName ("Kick@Stage-Box");
        c.pin->XIOAddDanteConnectionName ("Snare@Stage-Box");
        // Names are joined with newlines in the order they were added.
        EXPECT_EQ (c.pin->connectionNames, "Kick@Stage-Box\nSnare@Stage-Box");
        // Only pins along the bottom edge show the names as their tooltip.
        EXPECT_EQ (c.pin->getTooltip(), c.tooltip ? c.pin->connectionNames : juce::String());
        c.pin->XIOClearDanteConnectionName();
        EXPECT_EQ (c.pin->getTooltip(), juce::String());
    }
}

TEST_F (DanteSubscriptionPinTest, TheSamplingRatesOfTheTwoPhysicalDevices)
{
    struct Case
    {
        const char* name;
        juce::uint64 stageRate, ampRate;
        bool stageMapped, ampMapped;
        juce::StringArray requests;
        juce::String logTail, boxTail;
    };
    // Only two non-zero rates that differ are refused; a zero on either side lets the request
    // through. Without a transmitting device the request still goes, with empty node and channel
    // names. Without a receiving device nothing is sent, yet nothing is refused either.
    const Case cases[] = {
        { "different", 48000, 96000, true, true, {}, "mismatch on sampling rate :48000->96000", "48000 -- 96000" },
        { "equal", 96000, 96000, true, true, { "connect 1 Stage-Box Kick" }, {}, {} },
        { "transmitting rate 0", 0, 96000, true, true, { "connect 1 Stage-Box Kick" }, {}, {} },
        { "receiving rate 0", 48000, 0, true, true, { "connect 1 Stage-Box Kick" }, {}, {} },
        // Without a transmitting device the names are empty.
        { "no transmitting device", 48000, 96000, false, true, { "connect 1  " }, {}, {} },
        { "no receiving device", 48000, 96000, true, false, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Fresh nodes for each case, so that the rates and request lists start clean.
        Nodes nodes;
        nodes.rates (c.stageRate, c.ampRate);
        buildStrips (c.stageMapped ? &nodes.stage : nullptr, c.ampMapped ? &nodes.amp : nullptr);
        auto* transmit = transmitPin (*tx, 2);
        auto* receive = receivePin (*rx, 1);
        // A position the transmit point held before: a refusal clears it too.
        transmitPoint (*tx, 2)->pendingSubscriptionPosition = 55;
        prompt.shown.clear();

        LogCapture log;
        receive->XhandleDropItem (transmit);

        EXPECT_EQ (nodes.amp.requests, c.requests);
        // A case is a refusal exactly when it expects a log tail.
        const bool refused = c.logTail.isNotEmpty();
        if (refused)
        {
            ASSERT_EQ (log.lines().size(), 1);
            EXPECT_EQ (log.lines()[0], "XGUISystemDanteConnectionDetailIO::XhandleDropItem: " + c.logTail);
            ASSERT_EQ (prompt.shown.size(), 1u);
            const auto& box = prompt.shown.front();
            EXPECT_EQ (box.icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (box.title, "Warning Detected!");
            EXPECT_EQ (box.message, "Detected mis-match of Dante sampling rate :" + c.boxTail);
            EXPECT_EQ (box.okText, "Ok");
            EXPECT_EQ (box.cancelText, "Cancel");
            // A refusal clears the positions of both points, including the transmit point's
            // earlier 55.
            EXPECT_EQ (receivePoint (*rx, 1)->pendingSubscriptionPosition, -1);
            EXPECT_EQ (transmitPoint (*tx, 2)->pendingSubscriptionPosition, -1);
        }
        else
        {
            EXPECT_TRUE (log.lines().isEmpty());
            EXPECT_TRUE (prompt.shown.empty());
            // The marker position stays whether or not a request could be sent.
            EXPECT_EQ (receivePoint (*rx, 1)->pendingSubscriptionPosition, transmit->x);
            // When the drop goes through, the transmit point's own earlier position is left as it
            // was.
            EXPECT_EQ (transmitPoint (*tx, 2)->pendingSubscriptionPosition, 55);
        }
        // Needed before the next case, since buildStrips adds its blocks to the fixture's
        // container.
        clearCanvas();
    }
}

TEST_F (DanteSubscriptionPinTest, OnlyAReceivingDeviceWithADantePartGetsTheRequest)
{
    // The card outlives every round; a plain recording device only gets a request while the card's
    // proxy is attached to it.
    XDanteNodeFixture card (0x1D09, "Card");
    for (const bool withCard : { false, true })
    {
        SCOPED_TRACE (withCard ? "a Dante card attached" : "no Dante part");
        RecordingPlain plain;
        plain.XobjectInitialize();
        if (withCard)
            plain.XsetDanteAuxDeviceProxy (&card.proxy());
        buildStrips (nullptr, &plain);
        receivePin (*rx, 3)->XhandleDropItem (transmitPin (*tx, 0));
        // With the card attached the request goes with empty names, since no transmitting device
        // is mapped.
        EXPECT_EQ (plain.requests, withCard ? juce::StringArray ("connect 3  ") : juce::StringArray());
        EXPECT_EQ (receivePoint (*rx, 3)->pendingSubscriptionPosition, transmitPin (*tx, 0)->x);
        clearCanvas();
        // Detached before the plain device goes out of scope at the end of the round.
        plain.XsetDanteAuxDeviceProxy (nullptr);
    }
}

TEST_F (DanteSubscriptionPinTest, ANegativeReceiveChannelIsNotSent)
{
    Nodes nodes;
    buildStrips (&nodes.stage, &nodes.amp);
    receivePoint (*rx, 0)->pointNumber = -1;
    LogCapture log;
    // The drop builds a request, but a negative receive channel is refused with a log line and
    // never reaches the device.
    receivePin (*rx, 0)->XhandleDropItem (transmitPin (*tx, 0));
    EXPECT_TRUE (nodes.amp.requests.isEmpty());
    EXPECT_EQ (log.lines(), juce::StringArray ("XDanteSubscriptionRequest::XconnectReceiveChannel: Invalid receive channel number:-1"));
}

TEST_F (DanteSubscriptionPinTest, AReceiveRowShowsItsMarkerWhileASubscriptionIsPending)
{
    auto& rows = addDevice (3, 0, nullptr, receiveRows (300), { 0, 100, 320, 60 });
    rx = &addDevice (3, 0, nullptr, strips(), { 400, 100, 100, 80 });
    makeEditor();
    auto* row = receivePin (rows, 1);
    auto* point = receivePoint (rows, 1);
    ASSERT_EQ (row->XgetPlacementKind(), 3);

    struct Step
    {
        int position;
        bool marker;
    };
    // A position of -1 or 0 shows no marker; any positive position shows one.
    const Step steps[] = { { -1, false }, { 57, true }, { 120, true }, { 0, false }, { 80, true }, { -1, false } };
    juce::DrawablePath* previous = nullptr;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.position);
        point->pendingSubscriptionPosition = step.position;
        // The change message is sent and then handed over at once by deliver, since the row
        // updates its marker only when the message arrives.
        point->sendChangeMessage();
        deliver (point);
        ASSERT_EQ (row->pendingMarker != nullptr, step.marker);
        if (! step.marker)
        {
            // Without a marker the row has no children at all, so the marker is removed rather
            // than only hidden.
            EXPECT_EQ (row->getNumChildComponents(), 0);
            previous = nullptr;
            continue;
        }
        auto* marker = row->pendingMarker.get();
        EXPECT_EQ (marker->getParentComponent(), row);
        EXPECT_TRUE (marker->isVisible());
        // A 12 by 12 square in the row, its left edge at the pending position.
        EXPECT_EQ (marker->getPath().getBounds(), juce::Rectangle<float> ((float) step.position, 0.0f, 12.0f, 12.0f));
        // Rounded corners: the corner itself is outside, the middle inside.
        EXPECT_FALSE (marker->getPath().contains ((float) step.position + 0.3f, 0.3f));
        EXPECT_TRUE (marker->getPath().contains ((float) step.position + 6.0f, 6.0f));
        EXPECT_EQ (marker->getFill().colour, XGUIConstant::C_danteConnectionLinkInProgressColour);
        // A new position moves the marker there is.
        if (previous != nullptr)
        {
            EXPECT_EQ (marker, previous);
        }
        previous = marker;
    }

    // Pins other than rows show no marker.
    auto* side = receivePoint (*rx, 0);
    // A receive pin on the right edge gets a pending position too but shows no marker.
    side->pendingSubscriptionPosition = 57;
    side->sendChangeMessage();
    deliver (side);
    EXPECT_EQ (receivePin (*rx, 0)->pendingMarker, nullptr);
}

TEST_F (DanteSubscriptionPinTest, AClickOnAReceiveRowSubscribesToTheColumnTheEditorLocates)
{
    Nodes nodes;
    tx = &addDevice (0, 4, &nodes.stage, transmitColumns(), { 100, 10, 80, 40 });
    rx = &addDevice (4, 0, &nodes.amp, receiveRows (300), { 0, 60, 320, 80 });
    makeEditor();
    auto* row = receivePin (*rx, 1);
    ASSERT_EQ (row->XgetPlacementKind(), 3);

    // Column 2 spans 126 to 137 on the canvas; the row starts at canvas x 0.
    row->mouseDown (mouse (*row, { 131.0f, 5.0f }, left()));
    // The click at x 131 locates column 2, the transmit point named "Kick", and row 1 asks for it.
    EXPECT_EQ (nodes.amp.requests, juce::StringArray ("connect 1 Stage-Box Kick"));
    auto* point = receivePoint (*rx, 1);
    // The position is the column's left edge on the canvas, 126, not the click's x of 131.
    EXPECT_EQ (point->pendingSubscriptionPosition, 126);
    deliver (point);
    ASSERT_NE (row->pendingMarker, nullptr);
    // The marker stands in the row where the column crosses it.
    EXPECT_EQ (row->pendingMarker->getPath().getBounds().getX(), 126.0f);

    // Where no column crosses the row, nothing is located and nothing asked.
    nodes.amp.requests.clear();
    point->pendingSubscriptionPosition = -1;
    row->mouseDown (mouse (*row, { 20.0f, 5.0f }, left()));
    // x 20 lies left of Stage's block at 100, and x 190 lies right of its last column, which ends
    // at 151; neither locates a column.
    row->mouseDown (mouse (*row, { 190.0f, 5.0f }, left()));
    EXPECT_TRUE (nodes.amp.requests.isEmpty());
    EXPECT_EQ (point->pendingSubscriptionPosition, -1);
}

TEST_F (DanteSubscriptionPinTest, ReceiveRowsNeitherStartNorTakeDrags)
{
    // Events handed to the pins, with no pointer held down: see above.
    XTolerateFrameworkAssertions tolerate ("juce_DragAndDropContainer.cpp");
    tx = &addDevice (0, 2, nullptr, strips(), { 20, 20, 100, 100 });
    rx = &addDevice (2, 0, nullptr, strips(), { 200, 20, 100, 100 });
    auto& rows = addDevice (2, 0, nullptr, receiveRows (200), { 0, 200, 220, 60 });
    makeEditor();

    struct Case
    {
        const char* name;
        Pin* pin;
        bool drags;
    };
    const Case cases[] = { { "receive row", receivePin (rows, 0), false }, { "receive pin on the right edge", receivePin (*rx, 0), true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // These are static and shared across the cases, so each case resets them before it drags.
        XGUIIO::C_draggingIO = false;
        XGUIIO::C_draggingPoints.clear();
        editor->xdeSelectAll();
        editor->XguiIOMultipleSelectRequestHandler (c.pin);
        c.pin->mouseDrag (mouse (*c.pin, { 12.0f, 5.0f }, left(), { 2.0f, 5.0f }));
        // A row never starts a drag, while a receive pin on the right edge does.
        EXPECT_EQ (XGUIIO::C_draggingIO, c.drags);
        c.pin->mouseUp (mouse (*c.pin, { 12.0f, 5.0f }, left()));
    }

    // A transmit pin dragged over a row is not taken; over a receive pin it is.
    auto* transmit = transmitPin (*tx, 0);
    editor->xdeSelectAll();
    editor->XguiIOMultipleSelectRequestHandler (transmit);
    XGUIIO::C_draggingIO = false;
    transmit->mouseDrag (mouse (*transmit, { 6.0f, 12.0f }, left(), { 6.0f, 2.0f }));
    transmit->mouseUp (mouse (*transmit, { 6.0f, 12.0f }, left()));
    const juce::DragAndDropTarget::SourceDetails details (juce::var (new XDragAndDropData (XGUIIO::C_dragType, &XGUIIO::C_draggingPoints)),
                                                          nullptr, { 1, 1 });
    // A receive row refuses the transmit drag that a receive pin takes.
    EXPECT_FALSE (receivePin (rows, 0)->isInterestedInDragSource (details));
    EXPECT_TRUE (receivePin (*rx, 0)->isInterestedInDragSource (details));
    receivePin (*rx, 0)->itemDragExit (details);
}

TEST_F (DanteSubscriptionPinTest, OnlyRowsShowTheLinksTheirPointsGainAndLose)
{
    // Transmit pins in a left column (rows) on one device, along the top edge on another; the
    // second device's channel 0 is subscribed before the editor is made.
    auto& rowSender = addDevice (0, 2, nullptr, { 0, 3, 2, 0, 4, 0 }, { 10, 10, 120, 60 });
    auto& columnSender = addDevice (0, 2, nullptr, transmitColumns(), { 200, 10, 80, 40 });
    rx = &addDevice (4, 0, nullptr, strips(), { 300, 200, 120, 100 });
    // Subscribed before the editor exists, so the column pin is built with the link already in
    // place.
    auto* early = subscribe (columnSender, 0, *rx, 3);
    ASSERT_NE (early, nullptr);
    makeEditor();
    // A link present when the editor is built is shown by the column too; only links gained or
    // lost later differ by placement.
    ASSERT_EQ (transmitPin (columnSender, 0)->outputLinks.size(), 1);

    // Tells each listener of the point that the link is deleted, without deleting the link itself.
    auto tellDeleted = [] (XIO* point, XLink* link)
    {
        point->ioListeners.call ([link] (XIOListener& l) { l.XIOOutputSourceLinkDeletedHandler (link); });
    };

    // Gained: only the row shows it.
    auto* rowLink = subscribe (rowSender, 1, *rx, 0);
    auto* columnLink = subscribe (columnSender, 1, *rx, 1);
    ASSERT_NE (rowLink, nullptr);
    ASSERT_NE (columnLink, nullptr);
    auto* row = transmitPin (rowSender, 1);
    ASSERT_EQ (row->outputLinks.size(), 1);
    // The row shows its new link as a square, put on the editor rather than inside the pin.
    auto* square = dynamic_cast<Square*> (row->outputLinks.getFirst());
    ASSERT_NE (square, nullptr);
    EXPECT_EQ (square->getParentComponent(), editor.get());
    EXPECT_TRUE (transmitPin (columnSender, 1)->outputLinks.isEmpty());

    // Lost: only the row lets its square go.
    tellDeleted (transmitPoint (rowSender, 1), rowLink);
    EXPECT_TRUE (row->outputLinks.isEmpty());
    // Told that its early link is deleted, the column keeps showing it.
    tellDeleted (transmitPoint (columnSender, 0), early);
    EXPECT_EQ (transmitPin (columnSender, 0)->outputLinks.size(), 1);
    // Deleted by the test, after the listeners were told about it.
    delete rowLink;
}

TEST_F (DanteSubscriptionPinTest, TheMarkerStaysUntilTheSubscriptionLinkReachesTheReceiveRow)
{
    Nodes nodes;
    // Transmit pins in a left column (at x 10 in their block) show the links they gain.
    tx = &addDevice (0, 4, &nodes.stage, { 0, 3, 2, 10, 4, 0 }, { 340, 10, 80, 100 });
    rx = &addDevice (4, 0, &nodes.amp, receiveRows (300), { 0, 60, 320, 80 });
    makeEditor();
    auto* row = receivePin (*rx, 2);
    auto* point = receivePoint (*rx, 2);

    // The drop sends the request and sets the pending position; the marker appears only once the
    // change is delivered.
    row->XhandleDropItem (transmitPin (*tx, 1));
    EXPECT_EQ (nodes.amp.requests, juce::StringArray ("connect 2 Stage-Box Vox R"));
    deliver (point);
    ASSERT_NE (row->pendingMarker, nullptr);
    // The request alone changes nothing more.
    deliver (point);
    EXPECT_NE (row->pendingMarker, nullptr);

    // The subscription appears: its square is put on the canvas and reaches the row.
    auto* link = subscribe (*tx, 1, *rx, 2);
    ASSERT_NE (link, nullptr);
    // The subscription clears the pending position to -1, but the marker goes only when that
    // change is delivered.
    EXPECT_EQ (point->pendingSubscriptionPosition, -1);
    deliver (point);
    EXPECT_EQ (row->pendingMarker, nullptr);
}

} // namespace dantesubscriptionpintest
