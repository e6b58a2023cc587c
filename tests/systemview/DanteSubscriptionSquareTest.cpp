#include "systemview/DanteSubscriptionTestSupport.h"

namespace dantesubscriptionsquaretest
{

using namespace dantesubscriptiontest;

namespace
{
    class DanteSubscriptionSquareTest : public DanteSubscriptionTest
    {
    protected:
        // "Stage" transmits along the bottom edge of a block at (100, 20), "Amp" receives along
        // the right edge of a block at (300, 200); Stage 2 -> Amp 1 is subscribed.
        void build (XPhysicalDevice* ampPhysical = nullptr, bool removalPending = false)
        {
            tx = &addDevice (1, 4, nullptr, strips(), { 100, 20, 120, 100 });
            rx = &addDevice (4, 0, ampPhysical, strips(), { 300, 200, 120, 100 });
            link = subscribe (*tx, 2, *rx, 1);
            ASSERT_NE (link, nullptr);
            link->removalPending = removalPending ? 1 : 0;
            makeEditor();
            square = squareOf (link);
            ASSERT_NE (square, nullptr);
        }

        XDanteConnectionDetailDevice* tx = nullptr;
        XDanteConnectionDetailDevice* rx = nullptr;
        XSystemDanteConnectionDetailLink* link = nullptr;
        Square* square = nullptr;
    };
}

TEST_F (DanteSubscriptionSquareTest, TheSquareSitsWhereTheTransmitColumnCrossesTheReceiveRow)
{
    build();
    EXPECT_EQ (square->getParentComponent(), editor.get());
    // Placed by the layout: column x 3 + 2 x 13 in the block at 100; row y 4 + 13 in the block at 200.
    EXPECT_EQ (square->getPath().getBounds(), juce::Rectangle<float> (129.0f, 217.0f, 12.0f, 12.0f));

    // The worked case: a transmit pin at x 40 in a block at x 100, a receive pin at y 30 in a
    // block at y 200.
    transmitPin (*tx, 2)->x = 40;
    receivePin (*rx, 1)->y = 30;
    square->XupdatePathPosition();
    const auto& path = square->getPath();
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (140.0f, 230.0f, 12.0f, 12.0f));
    EXPECT_TRUE (path.contains (146.0f, 236.0f));
    EXPECT_TRUE (path.contains (146.0f, 230.5f));
    EXPECT_FALSE (path.contains (140.3f, 230.3f));
    EXPECT_FALSE (path.contains (151.7f, 241.7f));
    // The drawable's bounds follow the path.
    EXPECT_TRUE (square->getBounds().contains (juce::Rectangle<int> (140, 230, 12, 12)));
    EXPECT_LT (square->getWidth(), 20);
    // The whole square takes clicks.
    EXPECT_TRUE (square->hitTest (0, 0));
    EXPECT_TRUE (square->hitTest (square->getWidth() - 1, square->getHeight() - 1));
}

TEST_F (DanteSubscriptionSquareTest, IndicesWithoutPinsLeaveTheSquareWhereItWas)
{
    build();
    const auto before = square->getPath().getBounds();

    // Without its blocks the square does nothing and says nothing.
    auto* destination = square->destBlock;
    square->destBlock = nullptr;
    {
        LogCapture quiet;
        square->XupdatePathPosition();
        EXPECT_TRUE (quiet.lines().isEmpty());
        EXPECT_EQ (square->getPath().getBounds(), before);
    }
    square->destBlock = destination;

    struct Case
    {
        const char* name;
        int sourceIndex, destIndex;
        juce::String line;
    };
    const Case cases[] = {
        { "destination beyond the pins", 2, 7, "XGUIConnectivityComponent::XgetInputPointContainerStartPosition: Error getting input Point index:7" },
        { "negative destination", 2, -1, "XGUIConnectivityComponent::XgetInputPointContainerStartPosition: Error getting input Point index:-1" },
        { "source beyond the pins", 9, 1, "XGUIConnectivityComponent::XgetOutputPointContainerStartPosition: Error getting Output Point index:9" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        link->sourceOutIndex = c.sourceIndex;
        link->destInIndex = c.destIndex;
        LogCapture log;
        square->XupdatePathPosition();
        EXPECT_EQ (log.lines(), juce::StringArray (c.line));
        EXPECT_EQ (square->getPath().getBounds(), before);
    }

    // Back on its pins (the square takes its indices from the model again).
    link->sourceOutIndex = 2;
    link->destInIndex = 1;
    square->XupdatePathPosition();
    EXPECT_EQ (square->destIndex, 1);
    EXPECT_EQ (square->getPath().getBounds(), before);
}

TEST_F (DanteSubscriptionSquareTest, SelectionStrokesTheSquareInTheHighlightOrTheNetworkColour)
{
    build();
    EXPECT_EQ (square->getFill().colour, XGUIConstant::C_danteConnectionLinkColour);
    EXPECT_EQ (square->getStrokeFill().colour, XGUIConstant::C_systemLinkColour);

    // Selected as a whole: with every corner of whatever route the base keeps.
    for (auto& corner : square->cornerSelected)
        corner = true;
    square->XsetSelectState (true);
    EXPECT_TRUE (square->wholeSelected);
    EXPECT_EQ (square->getStrokeFill().colour, XGUIConstant::C_highlightedLinkColour);
    EXPECT_EQ (square->getStrokeType().getStrokeThickness(), 4.0f);
    square->XsetSelectState (false);
    EXPECT_EQ (square->getStrokeFill().colour, XGUIConstant::C_networkLinkColour);
    EXPECT_EQ (square->getStrokeType().getStrokeThickness(), 1.0f);
    // No change of state, no change of look.
    square->setStrokeThickness (2.0f);
    square->XsetSelectState (false);
    EXPECT_EQ (square->getStrokeType().getStrokeThickness(), 2.0f);
}

TEST_F (DanteSubscriptionSquareTest, AClickAsksToDropTheSubscriptionAndShowsItInProgress)
{
    XDanteNodeFixture ampNode (0x1D02, "Amp-Rack");
    ampNode.setChannels (4, 0);
    RecordingDante amp (&ampNode.proxy());
    amp.XobjectInitialize();

    for (const bool mapped : { true, false })
    {
        SCOPED_TRACE (mapped ? "receiving device mapped" : "no physical device");
        build (mapped ? &amp : nullptr);
        // The receive channel is named by the link's destination index, not by the point number.
        receivePoint (*rx, 1)->pointNumber = 9;
        amp.requests.clear();

        // A right click does nothing; dragging moves nothing.
        const auto place = square->getPath().getBounds();
        square->mouseDown (mouse (*square, { 3.0f, 3.0f }, right()));
        square->mouseUp (mouse (*square, { 3.0f, 3.0f }, right()));
        square->mouseDown (mouse (*square, { 3.0f, 3.0f }, left()));
        square->mouseDrag (mouse (*square, { 40.0f, 30.0f }, left(), { 3.0f, 3.0f }));
        EXPECT_EQ (link->removalPending, 0);
        EXPECT_TRUE (editor->selectedLinks.isEmpty());
        EXPECT_EQ (square->getPath().getBounds(), place);

        square->mouseUp (mouse (*square, { 3.0f, 3.0f }, left()));
        EXPECT_EQ (amp.requests, mapped ? juce::StringArray ("clear 1") : juce::StringArray());
        EXPECT_EQ (link->removalPending, 1);
        deliver (link);
        EXPECT_EQ (square->getFill().colour, XGUIConstant::C_danteConnectionLinkInProgressColour);
        // The square stays until its link is deleted.
        EXPECT_EQ (squareOf (link), square);

        editor.reset();
        container = std::make_unique<modeltest::TestContainer>();
        layouts().clear();
    }
}

TEST_F (DanteSubscriptionSquareTest, WithoutItsReceivingDeviceAClickChangesNothing)
{
    build();
    auto* saved = link->destComponent;
    link->destComponent = nullptr;
    LogCapture log;
    square->mouseUp (mouse (*square, { 3.0f, 3.0f }, left()));
    EXPECT_EQ (log.lines(), juce::StringArray ("XGUISystemDanteConnectionDetailLink::mouseUp: Cannot obtain dante information to remove link. Abort!"));
    EXPECT_EQ (link->removalPending, 0);
    link->destComponent = saved;
}

TEST_F (DanteSubscriptionSquareTest, ASquareMadeForALinkBeingRemovedStartsInProgress)
{
    build (nullptr, true);
    EXPECT_EQ (square->getFill().colour, XGUIConstant::C_danteConnectionLinkInProgressColour);
}

TEST_F (DanteSubscriptionSquareTest, HoveringHighlightsBothPointsOfTheSubscription)
{
    build();
    auto* transmit = transmitPoint (*tx, 2);
    auto* receive = receivePoint (*rx, 1);
    ChangeCounter transmitChanges (*transmit), receiveChanges (*receive);

    // The pins paint in red while highlighted (neither is a row).
    auto centreOf = [] (Pin* pin, juce::Point<int> at)
    {
        juce::Image image (juce::Image::ARGB, pin->width, pin->height, true);
        juce::Graphics g (image);
        pin->paint (g);
        return image.getPixelAt (at.x, at.y);
    };

    square->mouseEnter (mouse (*square, { 3.0f, 3.0f }, {}));
    EXPECT_TRUE (transmit->hoverHighlight);
    EXPECT_TRUE (receive->hoverHighlight);
    EXPECT_EQ (transmitChanges.delivered(), 1);
    EXPECT_EQ (receiveChanges.delivered(), 1);
    EXPECT_EQ (centreOf (transmitPin (*tx, 2), { 6, 8 }), juce::Colours::red);
    EXPECT_EQ (centreOf (receivePin (*rx, 1), { 8, 6 }), juce::Colours::red);
    // Entering again changes nothing, so tells nothing.
    square->mouseEnter (mouse (*square, { 3.0f, 3.0f }, {}));
    EXPECT_EQ (transmitChanges.delivered(), 1);

    square->mouseExit (mouse (*square, { 30.0f, 3.0f }, {}));
    EXPECT_FALSE (transmit->hoverHighlight);
    EXPECT_FALSE (receive->hoverHighlight);
    EXPECT_EQ (receiveChanges.delivered(), 2);
    EXPECT_NE (centreOf (transmitPin (*tx, 2), { 6, 8 }), juce::Colours::red);

    // A link from an in/out point names its source among the inputs.
    link->linkBehavior = VELMAR_LINK_INOUT;
    link->sourceOutIndex = 0;
    auto* inOut = receivePoint (*tx, 0);
    square->mouseEnter (mouse (*square, { 3.0f, 3.0f }, {}));
    EXPECT_TRUE (inOut->hoverHighlight);
    EXPECT_FALSE (transmitPoint (*tx, 0)->hoverHighlight);
    square->mouseExit (mouse (*square, { 30.0f, 3.0f }, {}));
    EXPECT_FALSE (inOut->hoverHighlight);
}

TEST_F (DanteSubscriptionSquareTest, ReconnectingTheSquareClearsTheReceivePointsMarker)
{
    rx = &addDevice (4, 0, nullptr, receiveRows (300), { 0, 60, 320, 80 });
    tx = &addDevice (0, 4, nullptr, transmitColumns(), { 100, 10, 80, 40 });
    link = subscribe (*tx, 3, *rx, 2);
    ASSERT_NE (link, nullptr);
    makeEditor();
    square = squareOf (link);
    ASSERT_NE (square, nullptr);
    auto* point = receivePoint (*rx, 2);
    auto* row = receivePin (*rx, 2);

    point->pendingSubscriptionPosition = 139;
    point->sendChangeMessage();
    deliver (point);
    ASSERT_NE (row->pendingMarker, nullptr);

    ASSERT_TRUE (square->XreConnectGUILinks());
    EXPECT_EQ (point->pendingSubscriptionPosition, -1);
    deliver (point);
    EXPECT_EQ (row->pendingMarker, nullptr);
    // Column 3 at 100 + 39, row 2 at 60 + 4 + 26.
    EXPECT_EQ (square->getPath().getBounds(), juce::Rectangle<float> (139.0f, 90.0f, 12.0f, 12.0f));
}

} // namespace dantesubscriptionsquaretest
