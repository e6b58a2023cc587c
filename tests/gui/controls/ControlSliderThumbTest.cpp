/*
 * Drives XControlSliderThumb handles with synthetic mouse events and checks what they report to a
 * recording owner. It covers the drag distance scaled by kind and click count, the first drag sent
 * at once and later ones throttled through the shared mouse-move filter, and Ctrl routing to
 * whole-widget control actions. It also covers round hit areas, cursors per kind, logging of an
 * invalid kind, and triangle paths sized by XsetSize. Each test builds its handles through the
 * fixture, which owns the owner and the log capture. TearDown deletes the filter singleton and
 * then releases the constants that SetUp initialised.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XControlComboBox.h"
#include "gui/controls/XControlSliderThumb.h"

namespace controlsliderthumbtest
{

using namespace widgettest;

namespace
{
    // The owner of the handles under test: records their actions.
    class RecordingOwner : public XGUISizableComponent
    {
    public:
        RecordingOwner() : XGUISizableComponent (nullptr) {}
        // Stores every thumb action in call order, so tests can read START, DRAG and END by
        // position.
        void XperformThumbAction (VelmarThumbType kind, VelmarThumbAction action, double dx, double dy, int index) override
        {
            actions.push_back ({ kind, action, dx, dy, index });
        }
        // Ctrl-driven actions land here instead of in actions; tests compare only the sequence of
        // action codes and ignore the event.
        void XperformControlThumbAction (juce::int32 action, const juce::MouseEvent&) override { controlActions.add (action); }

        struct Action { VelmarThumbType kind; VelmarThumbAction action; double dx, dy; int index; };
        std::vector<Action> actions;
        juce::Array<int> controlActions;

        // Keeps only the drags, since START and END share the list; tests count drags to see
        // whether the filter delivered or dropped one.
        std::vector<Action> drags() const
        {
            std::vector<Action> d;
            for (auto& a : actions)
                if (a.action == VELMAR_THUMB_DRAG)
                    d.push_back (a);
            return d;
        }
    };

    // Another listener of the mouse-move filter: it sees every filtered event.
    struct FilterWitness : XMouseFilterEventListener
    {
        // Records only the second argument, which the test uses as a marker (77) to recognise its
        // own event.
        void XmouseFilterEventHandler (VelmarMouseEventType, int a, int, int, int) override { seen.push_back (a); }
        std::vector<int> seen;
    };

    class ControlSliderThumbTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The log capture exists before any handle is built, so construction-time log lines
            // are caught too.
            log = std::make_unique<modeltest::LogCapture>();
            XGUIConstant::XinitializeConstant();
        }

        void TearDown() override
        {
            XMouseMoveEventFilter::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        // Bounds and XsetSize are both 30x30; the hit tests and path bounds below are computed
        // against this size, e.g. the knob centre (15,15).
        std::unique_ptr<XControlSliderThumb> handle (VelmarThumbType kind, bool nonControllable = false)
        {
            auto h = std::make_unique<XControlSliderThumb> (kind, &owner, nonControllable);
            h->setBounds (0, 0, 30, 30);
            h->XsetSize (30, 30);
            return h;
        }

        // A press with a number of clicks, then one drag to dx, then the release.
        static void dragBy (XControlSliderThumb& h, float dx, int clicks = 1)
        {
            // Every event keeps the press point as its mouse-down position, so the distance
            // measured is dx from (10,10); with dx 80 the raw distance is 80.
            const juce::Point<float> down (10.0f, 10.0f);
            h.mouseDown (mouse (h, down, left(), down, clicks));
            h.mouseDrag (mouse (h, down + juce::Point<float> (dx, 0.0f), left(), down, clicks));
            h.mouseUp (mouse (h, down + juce::Point<float> (dx, 0.0f), left(), down, clicks));
        }

        // Captured log lines, read by the invalid-kind test.
        std::unique_ptr<modeltest::LogCapture> log;
        // Shared by all handles a test creates; loops clear its actions between cases.
        RecordingOwner owner;
    };
}

TEST_F (ControlSliderThumbTest, ClicksAndTheLevelLineScaleTheDistances)
{
    struct Case { VelmarThumbType kind; int clicks; double reported; };
    // Expected distances for an 80-pixel drag: kind 8 reports 80, 10 and 5 for one, two and three
    // clicks (80, 80/8, 80/16); kind 10 reports 10 for one click and 80/64 = 1.25 for two.
    const Case cases[] = { { 8, 1, 80.0 }, { 8, 2, 10.0 }, { 8, 3, 5.0 }, { 10, 1, 10.0 }, { 10, 2, 80.0 / 64.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.kind) + " clicks " + std::to_string (c.clicks));
        owner.actions.clear();
        auto h = handle (c.kind);
        dragBy (*h, 80.0f, c.clicks);
        // Exactly three actions are expected: START with index 1, one DRAG sent at once because it
        // is the first, and END on release.
        ASSERT_EQ (owner.actions.size(), 3u);
        EXPECT_EQ (owner.actions[0].action, VELMAR_THUMB_START);
        EXPECT_EQ (owner.actions[0].index, 1);
        EXPECT_EQ (owner.actions[1].action, VELMAR_THUMB_DRAG);
        EXPECT_DOUBLE_EQ (owner.actions[1].dx, c.reported);
        EXPECT_EQ (owner.actions[2].action, VELMAR_THUMB_END);
        // After release, dragScale is back at 1 and pressed is cleared, whatever scale the click
        // count chose.
        EXPECT_EQ (h->dragScale, 1);
        EXPECT_FALSE (h->pressed);
    }
    // Shift at the press asks for a start with 100.
    owner.actions.clear();
    auto h = handle (7);
    h->mouseDown (mouse (*h, { 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (owner.actions[0].index, 100);
}

TEST_F (ControlSliderThumbTest, TheFirstDragIsAtOnceLaterOnesThroughTheFilterNoneAfterRelease)
{
    auto h = handle (8);
    const juce::Point<float> down (10.0f, 10.0f);
    // The first drag after the press reaches the owner synchronously, with dx 1.
    h->mouseDown (mouse (*h, down, left()));
    h->mouseDrag (mouse (*h, down + juce::Point<float> (1.0f, 0.0f), left(), down));
    ASSERT_EQ (owner.drags().size(), 1u);
    EXPECT_DOUBLE_EQ (owner.drags()[0].dx, 1.0);
    // Ten more within the filter's period: one action, with the last distance.
    for (int i = 2; i <= 11; ++i)
        h->mouseDrag (mouse (*h, down + juce::Point<float> ((float) i, 0.0f), left(), down));
    // Still one drag: drags 2 to 11 went to the filter, which delivers later and only once, with
    // the latest distance, 11.
    EXPECT_EQ (owner.drags().size(), 1u);
    // Pumps the message loop, with a limit of 10000, until the filtered drag arrives.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return owner.drags().size() >= 2; }, 10000));
    EXPECT_EQ (owner.drags().size(), 2u);
    EXPECT_DOUBLE_EQ (owner.drags()[1].dx, 11.0);

    // A drag posted right before the release is dropped with it.
    h->mouseDrag (mouse (*h, down + juce::Point<float> (30.0f, 0.0f), left(), down));
    // The release comes before the filter period ends, so the pending 30-pixel drag must never
    // arrive.
    h->mouseUp (mouse (*h, down + juce::Point<float> (30.0f, 0.0f), left(), down));
    EXPECT_EQ (owner.actions.back().action, VELMAR_THUMB_END);
    // A witness's own event passing the filter proves a filter period went by.
    FilterWitness witness;
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    filter->XaddMouseEventListener (&witness);
    filter->XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, 77, 0, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! witness.seen.empty(); }, 10000));
    filter->XremoveMouseEventListener (&witness);
    // The witness saw exactly its own event, while the owner still holds two drags and ends with
    // END.
    EXPECT_EQ (witness.seen, std::vector<int> { 77 });
    EXPECT_EQ (owner.drags().size(), 2u);
    EXPECT_EQ (owner.actions.back().action, VELMAR_THUMB_END);
}

TEST_F (ControlSliderThumbTest, CtrlWorksTheWholeWidget)
{
    auto h = handle (7);
    const juce::Point<float> down (10.0f, 10.0f);
    // With Ctrl (left(true)), press, drag and release are reported as control actions 1, 3 and 0,
    // and no thumb action is recorded.
    h->mouseDown (mouse (*h, down, left (true)));
    h->mouseDrag (mouse (*h, down + juce::Point<float> (0.0f, 40.0f), left (true), down));
    h->mouseUp (mouse (*h, down + juce::Point<float> (0.0f, 40.0f), left (true), down));
    EXPECT_EQ (owner.controlActions, juce::Array<int> ({ 1, 3, 0 }));
    EXPECT_TRUE (owner.actions.empty());

    // The option box does the same with a Ctrl click instead of opening.
    XControlComboBox box ("OptionDial", &owner);
    // The box gets one item so a plain click would have something to show; the Ctrl click must
    // instead report control action 1 and leave the popup closed.
    box.addItem ("a", 1);
    box.mouseDown (mouse (box, { 5, 5 }, left (true)));
    EXPECT_EQ (owner.controlActions.getLast(), 1);
    EXPECT_FALSE (box.isPopupActive());
}

TEST_F (ControlSliderThumbTest, KnobsAreRoundToTheMouse)
{
    // Kinds 9 and 20 hit only inside the circle of the 30x30 handle: the corners (0,0) and (29,29)
    // miss and the centre (15,15) hits; each other listed kind hits at a corner.
    for (VelmarThumbType kind : { 9, 20 })
    {
        auto knob = handle (kind);
        EXPECT_FALSE (knob->hitTest (0, 0));
        EXPECT_TRUE (knob->hitTest (15, 15));
        EXPECT_FALSE (knob->hitTest (29, 29));
    }
    for (VelmarThumbType kind : { 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 19 })
        EXPECT_TRUE (handle (kind)->hitTest (0, 0)) << kind;
}

TEST_F (ControlSliderThumbTest, ANonControllableHandleReportsNothingAndShowsTheStopCursor)
{
    // When non-controllable, the handle shows the custom stop cursor, and a whole drag records no
    // action and leaves pressed false.
    auto h = handle (9, true);
    ASSERT_NE (XGUIConstant::C_customStopCursorPtr, nullptr);
    EXPECT_EQ (h->getMouseCursor(), *XGUIConstant::C_customStopCursorPtr);
    dragBy (*h, 40.0f);
    EXPECT_TRUE (owner.actions.empty());
    EXPECT_FALSE (h->pressed);
    // Re-enabling restores kind 9's up-down cursor, and its drag reports the usual three actions.
    h->XsetNonControllable (false);
    EXPECT_EQ (h->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    dragBy (*h, 40.0f);
    EXPECT_EQ (owner.actions.size(), 3u);

    struct Cursor { VelmarThumbType kind; juce::MouseCursor::StandardCursorType cursor; };
    // The cursor each kind shows when controllable.
    const Cursor cursors[] = { { 7, juce::MouseCursor::UpDownResizeCursor }, { 8, juce::MouseCursor::LeftRightResizeCursor },
                               { 10, juce::MouseCursor::UpDownResizeCursor }, { 11, juce::MouseCursor::LeftRightResizeCursor },
                               { 12, juce::MouseCursor::PointingHandCursor }, { 16, juce::MouseCursor::PointingHandCursor },
                               { 19, juce::MouseCursor::LeftRightResizeCursor }, { 20, juce::MouseCursor::UpDownResizeCursor } };
    for (const auto& c : cursors)
        EXPECT_EQ (handle (c.kind)->getMouseCursor(), juce::MouseCursor (c.cursor)) << c.kind;
}

TEST_F (ControlSliderThumbTest, AnInvalidKindLogsAtConstructionAndPaint)
{
    // Kind 17 is treated as invalid: constructing it logs once and each paint logs again, so two
    // paints must give two paint lines.
    auto bad = handle (17);
    const juce::String built ("XControlSliderThumb->XControlSliderThumb: Invalid thumb type!");
    const juce::String painted ("XControlSliderThumb->paint: Invalid thumb type!");
    EXPECT_TRUE (log->lines().contains (built));
    juce::Image image (juce::Image::ARGB, 30, 30, true);
    juce::Graphics g (image);
    bad->paint (g);
    bad->paint (g);
    // Counts exact matches, so a message logged only on the first paint would fail.
    int n = 0;
    for (auto& line : log->lines())
        n += line == painted ? 1 : 0;
    EXPECT_EQ (n, 2);
    bad->XsetNonControllable (false);
    EXPECT_TRUE (log->lines().contains ("XControlSliderThumb->XsetNonControllable: Invalid thumb type!"));
}

TEST_F (ControlSliderThumbTest, UpAndDownTrianglesFollowTheSize)
{
    auto up = handle (12);
    up->XsetSize (40, 20);
    // For 40x20 the up path is inset 5 on each side: x 5 to 35 (width 30), y 5 to 15 (height 10);
    // at 41 wide the down path's width becomes 31, and (20,8) lies inside it.
    EXPECT_EQ (up->upPath->getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 30.0f, 10.0f));
    auto down = handle (13);
    down->XsetSize (41, 20);
    EXPECT_EQ (down->downPath->getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 31.0f, 10.0f));
    EXPECT_TRUE (down->downPath->contains (20.0f, 8.0f));
}

} // namespace controlsliderthumbtest
