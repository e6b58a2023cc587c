/*
 * Tests how the Dante connection editor finds the pin at a canvas position, and how a receive row
 * follows the mouse with hover highlights. The fixture lays out three devices through the shared
 * test fixture's addDevice, then builds the editor over them. Each test drives a pin with mouse
 * events or direct filter moves and checks its hoveredPin, the hoverHighlight flags of the Dante
 * points and the change messages they send. The mouse-move filter is a single shared instance, so
 * each test that adds a listener removes it before returning, and several tests check that the
 * filter's event type is back to none once the mouse has left.
 */
#include "systemview/DanteSubscriptionTestSupport.h"
#include "systemview/XDantePinLocator.h"

namespace dantesubscriptionlocatetest
{

using namespace dantesubscriptiontest;

namespace
{
    // Records what the mouse-move filter delivers.
    struct FilterRecorder : XMouseFilterEventListener
    {
        // Records each delivered move as "type x y" so that a test can compare the whole sequence
        // as one string array; the last two arguments are ignored.
        void XmouseFilterEventHandler (VelmarMouseEventType type, int x, int y, int, int) override
        {
            events.add (juce::String ((int) type) + " " + juce::String (x) + " " + juce::String (y));
        }
        // Filled only when the filter delivers on the message thread, which is why the tests pump
        // the loop until it grows.
        juce::StringArray events;
    };

    // A matrix on the canvas: Stage's four transmit columns along the top edge of a block at
    // (100, 10), 12 wide and 13 apart (x 100, 113, 126, 139; y 14 to 33); Amp's four receive
    // rows along the left edge of a block at (0, 60), 300 wide and 12 high (y 64, 77, 90, 103);
    // Side's receive pins along the right edge of a block at (400, 200).
    class DanteSubscriptionLocateTest : public DanteSubscriptionTest
    {
    protected:
        // The base SetUp must run first, and all three devices must be added before makeEditor so
        // that the editor is built over every block.
        void SetUp() override
        {
            DanteSubscriptionTest::SetUp();
            // Stage has no receive and four transmit channels, laid out as columns; Amp has four
            // receive rows; Side has two receive pins.
            stage = &addDevice (0, 4, nullptr, transmitColumns(), { 100, 10, 80, 40 });
            amp = &addDevice (4, 0, nullptr, receiveRows (300), { 0, 60, 320, 80 });
            side = &addDevice (2, 0, nullptr, strips(), { 400, 200, 100, 80 });
            makeEditor();
        }

        // Indexes count from 0: column (2) is the third column, at canvas x 126 to 137.
        Pin* column (int n) const { return transmitPin (*stage, n); }
        Pin* row (int n) const { return receivePin (*amp, n); }
        // A pin's highlight is read from its Dante point's flag, not from the component.
        static bool lit (Pin* pin) { return pin->XgetDantePoint()->hoverHighlight; }

        XDanteConnectionDetailDevice* stage = nullptr;
        XDanteConnectionDetailDevice* amp = nullptr;
        XDanteConnectionDetailDevice* side = nullptr;
    };
}

TEST_F (DanteSubscriptionLocateTest, TheEditorFindsThePinAtACanvasPosition)
{
    auto* sidePin = receivePin (*side, 1);
    ASSERT_NE (sidePin, nullptr);
    struct Case
    {
        const char* name;
        Pin* asking;
        int x, y;
        Pin* expected;
    };
    // Traced with the fixture's layout: (131, 82) lies in column 2 (x 126 to 137) and in row 1 (y
    // 77 to 88). (145, 95) lies in column 3 (139 to 150) and in row 2 (90 to 101). (131, 120) lies
    // below the last row, which ends at 115. The side pin's case adds the pin's place to its
    // block's corner at (400, 200).
    const Case cases[] = {
        { "a row finds the column crossing it", row (1), 131, 82, column (2) },
        { "a row finds a column under the position", row (1), 105, 20, column (0) },
        { "a row between columns finds nothing", row (1), 20, 82, nullptr },
        { "a row never finds another row", row (1), 5, 93, nullptr },
        { "a row never finds itself", row (1), 5, 82, nullptr },
        { "a column finds the row crossing it", column (3), 145, 95, row (2) },
        { "a column never finds another column", column (3), 115, 20, nullptr },
        { "a column finds a receive pin under the position", column (3), 400 + sidePin->x + 3, 200 + sidePin->y + 15, sidePin },
        { "without an asking pin, the pin under the position", nullptr, 131, 82, row (1) },
        { "without an asking pin, no crossing", nullptr, 131, 120, nullptr },
        { "far away", row (0), 1000, 1000, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The result starts non-null so that a case expecting nullptr proves the handler
        // overwrites it rather than leaving it untouched.
        XBaseObject* result = column (0);
        editor->XguiComponentDanteLocateIOObjectRequestHandler (c.asking, c.x, c.y, result);
        EXPECT_EQ (result, static_cast<XBaseObject*> (c.expected));
        // The editor's handler and the locator must give the same answer for every case.
        EXPECT_EQ (XDantePinLocator::XlocatePin (*editor, c.asking, c.x, c.y), c.expected);
    }

    // A pin asks its block, which asks the editor.
    XBaseObject* result = nullptr;
    blockOf (*amp)->XguiIODanteLocateIOObjectRequestHandler (row (1), 131, 82, result);
    EXPECT_EQ (result, static_cast<XBaseObject*> (column (2)));
}

TEST_F (DanteSubscriptionLocateTest, ARowHighlightsItselfAndTheColumnUnderTheMouse)
{
    auto* r = row (1);
    // Counts the change messages that the row's point and column 3's point deliver.
    ChangeCounter rowChanges (*r->XgetDantePoint()), thirdChanges (*column (3)->XgetDantePoint());

    // The row starts at canvas x 0, so x 131 in the row is x 131 on the canvas, inside column 2.
    // Entering lights both the row and column 2, with one change message from the row.
    r->mouseEnter (mouse (*r, { 131.0f, 5.0f }, {}));
    EXPECT_TRUE (lit (r));
    EXPECT_TRUE (lit (column (2)));
    EXPECT_EQ (r->hoveredPin.getComponent(), column (2));
    EXPECT_EQ (rowChanges.delivered(), 1);

    // Column 3's change messages count every change of its highlight, and only those.
    struct Step
    {
        const char* name;
        int x, y;
        Pin* hovered;
        int thirdChanges;
    };
    // Column 3 changes on the first step (lit), keeps its count while the mouse moves along it,
    // changes again when column 2 takes over (unlit), stays at 2 between the columns where it is
    // already unlit, and reaches 3 when it is lit again.
    const Step steps[] = {
        { "to the next column", 142, 82, column (3), 1 },
        { "along the same column", 145, 95, column (3), 1 },
        { "back to the first column", 128, 82, column (2), 2 },
        { "between the columns", 20, 82, nullptr, 2 },
        { "back to a column", 142, 82, column (3), 3 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Calls the filter handler directly with canvas coordinates, without going through the
        // filter's queue.
        r->XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_MOVE, step.x, step.y, 0, 0);
        EXPECT_EQ (r->hoveredPin.getComponent(), step.hovered);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ (lit (column (n)), column (n) == step.hovered) << n;
        EXPECT_EQ (thirdChanges.delivered(), step.thirdChanges);
    }

    // Leaving clears every highlight, forgets the hovered pin and sets the filter's event type
    // back to none.
    r->mouseExit (mouse (*r, { 142.0f, 5.0f }, {}));
    EXPECT_FALSE (lit (r));
    EXPECT_FALSE (lit (column (3)));
    EXPECT_EQ (r->hoveredPin.getComponent(), nullptr);
    EXPECT_EQ (XMouseMoveEventFilter::C_mouseEventType, VELMAR_MOUSE_EVENT_NONE);
}

TEST_F (DanteSubscriptionLocateTest, MovesReachTheRowThroughTheMouseMoveFilter)
{
    auto* r = row (2);
    FilterRecorder recorder;
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (&recorder);

    // At x 20 the row lies between block edge and columns, so nothing is hovered yet.
    r->mouseEnter (mouse (*r, { 20.0f, 5.0f }, {}));
    EXPECT_EQ (r->hoveredPin.getComponent(), nullptr);
    r->mouseMove (mouse (*r, { 105.0f, 5.0f }, {}));
    // The filter hands the move on later, on the message thread, in canvas coordinates.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! recorder.events.isEmpty(); }, 5000));
    // Row 2 starts at canvas y 90, so a move at y 5 inside it is recorded at y 95.
    EXPECT_EQ (recorder.events, juce::StringArray ("1 105 95"));
    EXPECT_EQ (r->hoveredPin.getComponent(), column (0));
    EXPECT_TRUE (lit (column (0)));

    // After the mouse left, the row is no longer told.
    r->mouseExit (mouse (*r, { 105.0f, 5.0f }, {}));
    // The row has left, so this move over column 2 reaches the recorder but no longer changes the
    // row's hover.
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, 131, 95, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return recorder.events.size() == 2; }, 5000));
    EXPECT_EQ (r->hoveredPin.getComponent(), nullptr);
    EXPECT_FALSE (lit (column (2)));
    // Needed because the filter outlives the test while the recorder is a local.
    XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (&recorder);
}

// A side receive pin and a column both get an enter and a move; neither lights nor arms the
// filter, and even a direct filter move leaves the side pin without a hovered pin.
TEST_F (DanteSubscriptionLocateTest, OnlyRowsFollowTheMouse)
{
    auto* pin = receivePin (*side, 0);
    auto* c = column (1);
    for (auto* p : { pin, c })
    {
        p->mouseEnter (mouse (*p, { 2.0f, 2.0f }, {}));
        p->mouseMove (mouse (*p, { 3.0f, 2.0f }, {}));
    }
    EXPECT_FALSE (lit (pin));
    EXPECT_FALSE (lit (c));
    EXPECT_EQ (XMouseMoveEventFilter::C_mouseEventType, VELMAR_MOUSE_EVENT_NONE);
    pin->XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_MOVE, 131, 82, 0, 0);
    EXPECT_EQ (pin->hoveredPin.getComponent(), nullptr);
}

TEST_F (DanteSubscriptionLocateTest, AHoveredPinThatGoesAwayIsForgotten)
{
    auto* r = row (0);
    r->mouseEnter (mouse (*r, { 131.0f, 5.0f }, {}));
    // Watching column 2 lets the test see that it is deleted when Stage's block is removed.
    juce::Component::SafePointer<Pin> watched (column (2));
    ASSERT_EQ (r->hoveredPin.getComponent(), watched.getComponent());

    // Stage's block goes with its pins.
    container->XremoveChild (stage->componentID);
    ASSERT_EQ (watched.getComponent(), nullptr);
    EXPECT_EQ (r->hoveredPin.getComponent(), nullptr);
    // After the hovered pin is gone, a later move and the exit must not touch it, and the row
    // still unlights on exit.
    r->XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_MOVE, 20, 70, 0, 0);
    r->mouseExit (mouse (*r, { 20.0f, 5.0f }, {}));
    EXPECT_FALSE (lit (r));
}

TEST_F (DanteSubscriptionLocateTest, APinGoneFromTheEditorIsNoLongerTold)
{
    FilterRecorder recorder;
    XMouseMoveEventFilter::XgetInstance()->XaddMouseEventListener (&recorder);
    auto* r = row (3);
    r->mouseEnter (mouse (*r, { 20.0f, 5.0f }, {}));

    // The row goes with the editor while it is still hovered, so the move posted next must reach
    // the recorder without touching it.
    editor.reset();
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_MOVE, 131, 108, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! recorder.events.isEmpty(); }, 5000));
    EXPECT_EQ (recorder.events, juce::StringArray ("1 131 108"));
    XMouseMoveEventFilter::XgetInstance()->XremoveMouseEventListener (&recorder);
}

} // namespace dantesubscriptionlocatetest
