#include "systemview/DanteSubscriptionTestSupport.h"

namespace dantesubscriptionscreenshottest
{

using namespace dantesubscriptiontest;

namespace
{
    class DanteSubscriptionScreenshotTest : public DanteSubscriptionTest {};
}

TEST_F (DanteSubscriptionScreenshotTest, ADanteMatrixWithSquaresAMarkerAndAHoveredPin)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";

    // Stage's transmit columns along the top edge of its block, below its name (x 120, 133,
    // 146, 159; y 20 to 39); Amp's receive rows from the canvas's left edge, below its name
    // (y 70, 83, 96, 109).
    Layout columns = transmitColumns(), rows = receiveRows (250);
    columns.verticalOffset = rows.verticalOffset = 20;
    auto& stage = addDevice (0, 4, nullptr, columns, { 120, 0, 70, 44 });
    auto& amp = addDevice (4, 0, nullptr, rows, { 0, 50, 260, 76 });
    ASSERT_NE (subscribe (stage, 0, amp, 0), nullptr);
    ASSERT_NE (subscribe (stage, 2, amp, 1), nullptr);
    auto* leaving = subscribe (stage, 3, amp, 3);
    ASSERT_NE (leaving, nullptr);
    leaving->removalPending = 1;
    makeEditor (280, 150);

    // A request pending on row 2 for column 1, and the mouse over column 1.
    auto* pending = receivePoint (amp, 2);
    pending->pendingSubscriptionPosition = transmitPin (stage, 1)->XgetTransmitColumnPosition();
    pending->sendChangeMessage();
    deliver (pending);
    auto* hovered = transmitPoint (stage, 1);
    hovered->hoverHighlight = true;
    hovered->sendChangeMessage();
    deliver (hovered);
    ASSERT_NE (receivePin (amp, 2)->pendingMarker, nullptr);

    juce::DocumentWindow window ("Dante matrix", juce::Colours::darkgrey, 0);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return window.isShowing(); }, 5000));

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "systemview", "dante-matrix.png"));

    auto reddish = [] (juce::Colour c) { return c.getRed() > c.getGreen() + 40; };
    // Subscribed squares in lime at the crossings, the one being removed in the in-progress red.
    EXPECT_EQ (image.getPixelAt (126, 76), juce::Colours::lime);
    EXPECT_EQ (image.getPixelAt (152, 89), juce::Colours::lime);
    EXPECT_TRUE (reddish (image.getPixelAt (165, 115))) << image.getPixelAt (165, 115).toDisplayString (true);
    // The pending marker in row 2 under column 1.
    EXPECT_TRUE (reddish (image.getPixelAt (139, 102))) << image.getPixelAt (139, 102).toDisplayString (true);
    // The hovered column is red, a subscribed one green.
    EXPECT_EQ (image.getPixelAt (139, 28), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (152, 28), XGUIConstant::C_datneConnectionIOConnectedColour);
    // Rows are translucent blue away from the squares.
    const auto rowPixel = image.getPixelAt (60, 76);
    EXPECT_GT (rowPixel.getBlue(), rowPixel.getRed()) << rowPixel.toDisplayString (true);
    // Between the rows there is no row colour and no square.
    EXPECT_EQ (testpictures::countWhere (image, { 0, 82, 250, 1 }, [] (juce::Colour c) { return c == juce::Colours::lime; }), 0);

    window.clearContentComponent();
}

} // namespace dantesubscriptionscreenshottest
