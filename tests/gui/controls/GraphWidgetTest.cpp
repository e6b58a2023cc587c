// The response-graph widget and its handles on a control page: layout, handle placement,
// gain, frequency and side drags with synthetic mouse events, drag scales, the filter's
// throttle, guards for an empty gain range and late-present types, and a picture.
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlGraphComponent.h"
#include "gui/controls/XControlGraphPlot.h"
#include "controls/XControlGraphComponent.h"
#include "definitions/XParameterDefinition.h"
#include "modules/dsp/XDSPComponentEditingAttributes.h"

namespace graphwidgettest
{

using namespace widgettest;

namespace
{
    // Object ID under which addGraph registers the graph control; each test adds exactly one
    // graph.
    constexpr VelmarObjectID C_graphModelID = 112010;
    // Slot indices used as the second index of bandDefinition and bandRawValue, so each slot of a
    // band type has its own definition and raw values.
    constexpr int C_gain = XControlGraphID::SLOT_GAIN;
    constexpr int C_frequency = XControlGraphID::SLOT_FREQUENCY;
    constexpr int C_bandwidth = XControlGraphID::SLOT_BANDWIDTH;

    class GraphWidgetTest : public WidgetTest
    {
    protected:
        // Each definition holds raw integer limits: gain in tenths of a dB (-400 … 400 is -40 …
        // +40 dB), frequency in whole Hz (20 … 20000), and bandwidth in hundredths of an octave (1
        // … 400 is 0.01 … 4.00).
        void SetUp() override
        {
            WidgetTest::SetUp();
            definition (gainDefinition, 1, -400, 400);
            definition (frequencyDefinition, 0, 20, 20000);
            definition (bandwidthDefinition, 2, 1, 400);
        }

        // Precision and display decimals are kept equal, so a raw value's scale and its displayed
        // decimals agree.
        static void definition (XDSPParameterDefinition& d, int precision, int low, int high)
        {
            d.precision = (juce::uint16) precision;
            d.displayDecimals = precision;
            d.dataMin = low;
            d.dataMax = high;
        }

        // A graph 450 x 250 (plot 300 x 200) with two peaking bands and a high-pass.
        XControlGraphComponent* addGraph (bool peaking = true, bool highPass = true)
        {
            // The control is placed at (10, 10); every later coordinate in these tests is in the
            // widget's own space, where the plot starts at x 30 and y 20.
            auto* g = addControl<XControlGraphComponent> (C_graphModelID, 10, 10, 450, 250);
            if (g == nullptr)
                return nullptr;
            if (peaking)
                bindType (*g, VELMAR_GRAPH_PEAKING, 2);
            if (highPass)
                bindType (*g, VELMAR_GRAPH_HIGH_PASS, 1);
            g->onlineState = true;
            if (peaking)
            {
                // Band 0 sits at the plot's left edge (20 Hz, 0 dB), so drags from it start at a
                // known origin. Band 1 sits at 1 kHz, +12 dB, one octave wide.
                setBand (*g, VELMAR_GRAPH_PEAKING, 0, 20.0, 0.0, 1.0);
                setBand (*g, VELMAR_GRAPH_PEAKING, 1, 1000.0, 12.0, 1.0);
            }
            if (highPass)
            {
                // The high-pass frequency goes through the update call, but slope and filter type
                // are written straight into the raw table.
                g->XupdateGraphDSPValue (VELMAR_GRAPH_HIGH_PASS, C_frequency, 0, 100);
                g->bandRawValue[VELMAR_GRAPH_HIGH_PASS][XControlGraphID::SLOT_SLOPE][0] = 1;
                g->bandRawValue[VELMAR_GRAPH_HIGH_PASS][XControlGraphID::SLOT_FILTER_TYPE][0] = 1;
            }
            return g;
        }

        // The graph keeps pointers to the fixture's definitions, so the fixture must outlive it.
        // Every bound type shares the same three definitions, and the band count is stored both in
        // the ID and in bandCount.
        void bindType (XControlGraphComponent& g, int type, int bands)
        {
            g.graphIds[type] = std::make_unique<XControlGraphID>();
            g.graphIds[type]->graphType = type;
            g.graphIds[type]->numOfBand = (juce::uint8) bands;
            g.bandCount[type] = (juce::uint8) bands;
            g.bandDefinition[type][C_gain] = &gainDefinition;
            g.bandDefinition[type][C_frequency] = &frequencyDefinition;
            g.bandDefinition[type][C_bandwidth] = &bandwidthDefinition;
        }

        // Converts to the raw scales set up in SetUp. For example, a gain of 12.0 dB becomes 120
        // and a bandwidth of 1.0 becomes 100. Frequency is truncated to whole Hz.
        static void setBand (XControlGraphComponent& g, int type, int band, double frequency, double gain, double bandwidth)
        {
            g.XupdateGraphDSPValue (type, C_frequency, band, (int) frequency);
            g.XupdateGraphDSPValue (type, C_gain, band, (int) std::lround (gain * 10));
            g.XupdateGraphDSPValue (type, C_bandwidth, band, (int) std::lround (bandwidth * 100));
        }

        // The check is non-fatal, so each caller follows it with ASSERT_NE before dereferencing
        // the widget.
        XGUIControlGraphComponent* showGraph (XControlGraphComponent& g)
        {
            makeDisplay();
            showDisplay();
            auto* widget = widgetOf<XGUIControlGraphComponent> (g);
            EXPECT_NE (widget, nullptr);
            return widget;
        }

        // A press at the handle's centre, optionally a drag by (dx, dy), then a release.
        static void press (XControlGraphThumb& thumb, juce::Point<float> at, int clicks = 1)
        {
            // The event's position and its mouse-down position are both `at`; the click count is
            // passed through so that double and triple clicks can be simulated.
            thumb.mouseDown (canvastest::mouse (thumb, at, left(), at, clicks));
        }
        static void drag (XControlGraphThumb& thumb, juce::Point<float> from, float dx, float dy)
        {
            // The mouse-down position stays at `from`, so dx and dy are the total offset since the
            // press, not a step. Two drags of 100 and then 200 end 200 pixels away.
            thumb.mouseDrag (canvastest::mouse (thumb, from.translated (dx, dy), left(), from));
        }
        static void release (XControlGraphThumb& thumb, juce::Point<float> at)
        {
            thumb.mouseUp (canvastest::mouse (thumb, at, left(), at));
        }
        // The centre is in the thumb's local coordinates and must be recomputed after a press,
        // because a selected thumb is 200 wide instead of 40.
        static juce::Point<float> centreOf (const XControlGraphThumb& thumb)
        {
            return { (float) (thumb.width / 2), (float) (thumb.height / 2) };
        }

        XDSPParameterDefinition gainDefinition, frequencyDefinition, bandwidthDefinition;
    };
}

// Indices 0, 5 and 8 are the peaking, high-pass and FIR types, as the raw-value assertions in
// later tests use them. Labels are one-based band numbers for peaking bands.
TEST_F (GraphWidgetTest, TheFactoryBuildsTheWidgetWithAHandlePerBandOfTheHandledTypes)
{
    auto* g = addGraph();
    bindType (*g, VELMAR_GRAPH_FIR_DESIGNED, 3);
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->plotWidth, 300);
    EXPECT_EQ (widget->plotHeight, 200);
    EXPECT_EQ (widget->minimumWidth, 200);
    EXPECT_EQ (widget->baseMinimumHeight, 150);
    // The widget registers itself as the graph's single listener.
    EXPECT_EQ (g->graphListeners.size(), 1);

    ASSERT_NE (widget->thumbs[0][0], nullptr);
    ASSERT_NE (widget->thumbs[0][1], nullptr);
    ASSERT_NE (widget->thumbs[5][0], nullptr);
    EXPECT_EQ (widget->thumbs[0][2], nullptr);
    EXPECT_EQ (widget->thumbs[8][0], nullptr);      // FIR curves never get handles
    EXPECT_EQ (widget->thumbs[0][1]->label, "2");
    EXPECT_EQ (widget->thumbs[5][0]->label, "HP");
    EXPECT_EQ (widget->thumbs[5][0]->kind, 1);
    EXPECT_TRUE (widget->allocated[8]);
    EXPECT_FALSE (widget->allocated[3]);
}

TEST_F (GraphWidgetTest, HandlesSitAtTheirBandsTrueFrequencyAndGain)
{
    auto* g = addGraph();
    setBand (*g, VELMAR_GRAPH_PEAKING, 1, 15000.0, 20.0, 1.0);
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    widget->xdrawControlThumb();
    auto& band = *widget->thumbs[0][1];
    // Twenty Hz to 20 kHz is three decades over 300 pixels, so each decade takes 100 pixels and
    // the result is truncated from 317.5.
    EXPECT_EQ (band.centreX, 317);                  // 30 + 300 log10 (750) / 3
    // The scale is 200 pixels for 80 dB, or 2.5 pixels per dB; +20 dB lies 20 dB below the +40 top
    // edge.
    EXPECT_EQ (band.centreY, 20 + 50);              // +20 dB on a -40 ... +40 range 200 high
    // An unselected handle is a 40-pixel square centred on its point, in the widget's coordinates.
    EXPECT_EQ (band.getBounds(), juce::Rectangle<int> (317 - 20, 70 - 20, 40, 40));

    // The high-pass stays on the 0 dB line while the magnitude is shown.
    auto image = snapshot (*widget);
    EXPECT_EQ (widget->thumbs[5][0]->centreY, 20 + 100);
}

TEST_F (GraphWidgetTest, DraggingAPeakingHandleChangesFrequencyAndGain)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    auto& thumb = *widget->thumbs[0][0];      // 20 Hz, 0 dB: x 30, y 120
    const auto c = centreOf (thumb);
    press (thumb, c);
    EXPECT_TRUE (thumb.selected);
    // Pressing selects the handle, which widens it from 40 to 200 pixels.
    EXPECT_EQ (thumb.width, 200);
    // The drag origin is the handle's point in widget coordinates: the plot's left edge and the 0
    // dB line.
    EXPECT_EQ (widget->dragOriginX, 30.0);
    EXPECT_EQ (widget->dragOriginY, 120.0);

    // 200 pixels right on a 300-pixel plot from 20 Hz: 2000 Hz; 50 up from 0 dB: +20 dB.
    drag (thumb, centreOf (thumb), 200.0f, -50.0f);
    EXPECT_EQ (g->bandRawValue[0][C_frequency][0], 2000);
    // A raw value of 200 is +20.0 dB in tenths: 50 pixels divided by 2.5 pixels per dB.
    EXPECT_EQ (g->bandRawValue[0][C_gain][0], 200);
    EXPECT_EQ (thumb.centreX, 230);
    release (thumb, centreOf (thumb));
    // Releasing clears the drag origin but keeps the selection.
    EXPECT_EQ (widget->dragOriginX, 0.0);
    EXPECT_FALSE (thumb.pressed);
    EXPECT_TRUE (thumb.selected);

    // Beyond the plot: 20 kHz and the maximum gain.
    press (thumb, centreOf (thumb));
    drag (thumb, centreOf (thumb), 1000.0f, -1000.0f);
    // Overshooting is clamped to each definition's dataMax: 20000 Hz, and a raw gain of 400, which
    // is +40 dB.
    EXPECT_EQ (g->bandRawValue[0][C_frequency][0], 20000);
    EXPECT_EQ (g->bandRawValue[0][C_gain][0], 400);
    release (thumb, centreOf (thumb));
}

TEST_F (GraphWidgetTest, DoubleAndTripleClicksScaleTheDragDown)
{
    struct Case { int clicks; int expected; };
    // 200 pixels: 20 * 10^(200 / scale / 100) Hz.
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    auto& thumb = *widget->thumbs[0][0];
    // The scale divides the pixel offset. With 1 click, 200 pixels is 2 decades, giving 2000 Hz.
    // With 2 clicks, 200 / 8 is 25 pixels, and 20 × 10^0.25 ≈ 35.6 rounds to 36. With 3 clicks,
    // 200 / 16 is 12.5 pixels, and 20 × 10^0.125 ≈ 26.7 rounds to 27.
    for (auto c : { Case { 1, 2000 }, Case { 2, 36 }, Case { 3, 27 } })
    {
        // Each case restarts at 20 Hz and redraws the thumbs, so every drag begins at the left
        // edge.
        g->XupdateGraphDSPValue (VELMAR_GRAPH_PEAKING, C_frequency, 0, 20);
        widget->xdrawControlThumb();
        press (thumb, centreOf (thumb), c.clicks);
        EXPECT_EQ (thumb.dragScale, c.clicks == 1 ? 1 : 8 * (c.clicks - 1));
        drag (thumb, centreOf (thumb), 200.0f, 0.0f);
        EXPECT_EQ (g->bandRawValue[0][C_frequency][0], c.expected) << c.clicks << " clicks";
        release (thumb, centreOf (thumb));
        // The scale returns to 1 on release, whatever the click count was.
        EXPECT_EQ (thumb.dragScale, 1);
    }
}

TEST_F (GraphWidgetTest, SideHandlesWidenTheBandwidthOutwardsOnEitherSide)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    auto& thumb = *widget->thumbs[0][1];      // 1 kHz, 1 octave
    // The band is selected and the thumbs redrawn before sideOffset is read.
    press (thumb, centreOf (thumb));
    release (thumb, centreOf (thumb));
    widget->xdrawControlThumb();
    // (1 - 0.01) / 3.99 * 55 + 30
    EXPECT_EQ (thumb.sideOffset, 43);

    for (bool right : { true, false })
    {
        // The bandwidth is reset to one octave on each pass, so both sides start from an offset of
        // 43.
        setBand (*g, VELMAR_GRAPH_PEAKING, 1, 1000.0, 12.0, 1.0);
        widget->xdrawControlThumb();
        const auto c = centreOf (thumb);
        // The side handles lie sideOffset pixels to the right or left of the centre, on the same
        // row.
        const juce::Point<float> handle (c.x + (right ? 1 : -1) * (float) thumb.sideOffset, c.y);
        EXPECT_TRUE (thumb.hitTest ((int) handle.x, (int) handle.y));
        press (thumb, handle);
        EXPECT_TRUE (thumb.sideDrag);
        drag (thumb, handle, right ? 20.0f : -20.0f, 0.0f);
        // (20 + 43 - 30) / 55 * 3.99 + 0.01 octaves
        EXPECT_EQ (g->bandRawValue[0][C_bandwidth][1], 240) << (right ? "right" : "left");
        release (thumb, handle);
        EXPECT_FALSE (thumb.sideDrag);
    }
}

TEST_F (GraphWidgetTest, AHighPassHandleMovesOnlyItsFrequency)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    snapshot (*widget);     // the baseline comes from painting
    auto& thumb = *widget->thumbs[5][0];
    // The gain is captured so the test can show that the 80-pixel vertical part of the drag is
    // ignored.
    const int gainBefore = g->bandRawValue[5][C_gain][0];
    press (thumb, centreOf (thumb));
    drag (thumb, centreOf (thumb), 100.0f, 80.0f);
    EXPECT_EQ (g->bandRawValue[5][C_gain][0], gainBefore);
    // The expected frequency puts the drag origin plus 100 pixels at 100 pixels per decade from
    // the plot's left edge at 20 Hz, then rounds half up.
    EXPECT_EQ (g->bandRawValue[5][C_frequency][0], (int) std::floor (std::pow (10.0, (widget->dragOriginX + 100 - 30) / 100.0 + std::log10 (20.0)) + 0.5));
    // The handle stays on the 0 dB line, at y 120, despite the downward drag.
    EXPECT_EQ (thumb.centreY, 120);
    release (thumb, centreOf (thumb));
}

TEST_F (GraphWidgetTest, LaterDragsWaitForTheFilterAndAReleaseDropsTheUndelivered)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    auto& thumb = *widget->thumbs[0][0];
    const auto c = centreOf (thumb);
    press (thumb, c);
    // The first drag after a press is applied synchronously.
    drag (thumb, c, 100.0f, 0.0f);                  // applied at once: 200 Hz
    EXPECT_EQ (g->bandRawValue[0][C_frequency][0], 200);
    drag (thumb, c, 200.0f, 0.0f);                  // through the filter
    EXPECT_EQ (g->bandRawValue[0][C_frequency][0], 200);
    // The second drag is held back until the message loop runs; the loop is pumped for up to 5
    // seconds until 2000 Hz arrives.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return g->bandRawValue[0][C_frequency][0] == 2000; }, 5000));

    drag (thumb, c, 250.0f, 0.0f);
    release (thumb, c);                             // before the filter delivered it
    XrunUntilTimersDueWithin (60);                  // past the mouse filter's 40 ms window
    // The 250-pixel drag, which would have given about 6325 Hz, is dropped because the release
    // came before it was delivered.
    EXPECT_EQ (g->bandRawValue[0][C_frequency][0], 2000);
}

TEST_F (GraphWidgetTest, ANonControllableHandleIgnoresPresses)
{
    auto* g = addGraph();
    // The flag is set before the widget is built, so the thumbs pick it up when they are created.
    g->nonControllable = true;
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    auto& thumb = *widget->thumbs[0][0];
    EXPECT_TRUE (thumb.nonControllable);
    press (thumb, centreOf (thumb));
    drag (thumb, centreOf (thumb), 100.0f, 0.0f);
    EXPECT_FALSE (thumb.selected);
    EXPECT_FALSE (thumb.pressed);
    // The band keeps its starting 20 Hz, because neither the press nor the drag had any effect.
    EXPECT_EQ (g->bandRawValue[0][C_frequency][0], 20);
}

TEST_F (GraphWidgetTest, ABackgroundClickDeselectsEveryHandle)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    auto& thumb = *widget->thumbs[0][1];
    press (thumb, centreOf (thumb));
    release (thumb, centreOf (thumb));
    ASSERT_TRUE (thumb.selected);
    // The point (5, 5) lies outside the plot, which starts at (30, 20), and outside every handle.
    widget->mouseDown (canvastest::mouse (*widget, { 5.0f, 5.0f }, left()));
    EXPECT_FALSE (thumb.selected);
    // A deselected handle shrinks back to 40 pixels wide.
    EXPECT_EQ (thumb.width, 40);
}

TEST_F (GraphWidgetTest, AGainRangeWithoutHeightDrawsNoCurveOrGridAndDividesNothing)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    // Equal maximum and minimum gain give the range a height of zero.
    widget->maximumGain = widget->minimumGain = 10.0;
    widget->xplotFinalGraph();
    widget->xdrawControlThumb();
    // The thumbs are hidden so that their colours do not count as marks.
    for (auto& type : widget->thumbs)
        for (auto& thumb : type)
            if (thumb != nullptr)
                thumb->setVisible (false);
    const auto image = snapshot (*widget);
    // No pink grid line and no red curve outline inside the plot.
    const int marks = testpictures::countWhere (image, { 31, 21, 298, 198 }, [] (juce::Colour c)
                                                { return c == juce::Colours::pink || (c.getRed() > 200 && c.getGreen() < 100 && c.getBlue() < 100); });
    EXPECT_EQ (marks, 0);
    for (auto& type : widget->thumbs)
        for (auto& thumb : type)
            if (thumb != nullptr)
                thumb->setVisible (true);
    // Even with a zero-height range, the handles stay within the plot's vertical extent of 20 to
    // 220.
    for (auto* thumb : { widget->thumbs[0][0].get(), widget->thumbs[0][1].get(), widget->thumbs[5][0].get() })
    {
        EXPECT_GE (thumb->centreY, 20);
        EXPECT_LE (thumb->centreY, 220);
    }

    // The stored range from the gain boxes brings the curve back.
    widget->maximumGainBox.setSelectedId (4, juce::sendNotificationSync);
    // Choosing a box entry restores a stored range, here +50 dB, which gives the range height
    // again.
    EXPECT_EQ (widget->maximumGain, 50.0);
}

TEST_F (GraphWidgetTest, ATypeThatBecomesPresentWithoutAResizeGetsItsCurves)
{
    // Only the peaking type is bound, so the low shelf is absent when the widget is first built.
    auto* g = addGraph (true, false);
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    ASSERT_FALSE (widget->allocated[VELMAR_GRAPH_LOW_SHELF]);

    bindType (*g, VELMAR_GRAPH_LOW_SHELF, 1);
    setBand (*g, VELMAR_GRAPH_LOW_SHELF, 0, 200.0, 10.0, 1.0);
    // Re-reading the model without any resize allocates the new type's curves and handles.
    widget->XobtainDataFromModel();
    ASSERT_TRUE (widget->allocated[VELMAR_GRAPH_LOW_SHELF]);
    ASSERT_NE (widget->magnitudeCurve[VELMAR_GRAPH_LOW_SHELF], nullptr);
    ASSERT_NE (widget->thumbs[VELMAR_GRAPH_LOW_SHELF][0], nullptr);
    // The shelf's +10 dB reaches the final curve at 20 Hz.
    EXPECT_GT (widget->finalMagnitude[0], 9.0);

    // A notification for one type re-plots it.
    setBand (*g, VELMAR_GRAPH_LOW_SHELF, 0, 200.0, -10.0, 1.0);
    // Only the type named in the notification is re-plotted, and the final curve follows.
    widget->XcontrolGraphComponentValueChangedHandler (g, VELMAR_GRAPH_LOW_SHELF);
    EXPECT_LT (widget->finalMagnitude[0], -9.0);
}

TEST_F (GraphWidgetTest, GainBoxesSelectTheNearestListedRange)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    // The initial box texts match the ±40 dB gain definitions.
    EXPECT_EQ (widget->maximumGainBox.getText(), "+40dB");
    EXPECT_EQ (widget->minimumGainBox.getText(), "-40dB");

    struct Case { double max, min; const char* maxText; const char* minText; double storedMax, storedMin; };
    // Each case gives the gains to try, the texts the boxes should show and the stored gains that
    // should result.
    for (auto c : { Case { 45, -25, "+50dB", "-20dB", 50, -20 }, Case { 90, -5, "+50dB", "-30dB", 50, -30 },
                    Case { 0, -100, "  0dB", "-80dB", 0, -80 } })
    {
        widget->maximumGain = c.max;
        widget->minimumGain = c.min;
        widget->XinstantiateGUIChildObject();
        EXPECT_EQ (widget->maximumGainBox.getText(), c.maxText);
        EXPECT_EQ (widget->minimumGainBox.getText(), c.minText);
        // The box text changes at once, but the stored gains change only after the message loop
        // runs, so the loop is pumped for up to 5 seconds.
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return widget->maximumGain == c.storedMax && widget->minimumGain == c.storedMin; }, 5000))
            << c.max << " " << c.min;
    }
}

TEST_F (GraphWidgetTest, ViewsFollowTheEditingAttributesAndThePresentTypes)
{
    // Only the two all-pass types are bound.
    auto* g = addGraph (false, false);
    bindType (*g, VELMAR_GRAPH_ALL_PASS_FIRST, 1);
    bindType (*g, VELMAR_GRAPH_ALL_PASS_SECOND, 1);
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    // Without attributes the magnitude is shown.
    EXPECT_TRUE (widget->showMagnitude);
    EXPECT_TRUE (widget->showPhase);

    XDSPComponentEditingAttributes attributes;
    // A default-constructed attributes object turns magnitude off and leaves phase on.
    widget->XapplyEditingAttributes (&attributes);
    EXPECT_FALSE (widget->showMagnitude);
    EXPECT_TRUE (widget->showPhase);
    // A magnitude value of 2 and a phase value of 1 turn magnitude on and phase off; graphMaximum
    // becomes the maximum gain.
    attributes.showMagnitude = 2;
    attributes.showPhase = 1;
    attributes.graphMaximum = 20.0;
    widget->XapplyEditingAttributes (&attributes);
    EXPECT_TRUE (widget->showMagnitude);
    EXPECT_FALSE (widget->showPhase);
    EXPECT_EQ (widget->maximumGain, 20.0);

    // Turning the toggle off and then on with synchronous notifications shows that the toggle
    // drives showPhase.
    widget->phaseToggle.setToggleState (false, juce::sendNotificationSync);
    widget->phaseToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (widget->showPhase);
}

TEST_F (GraphWidgetTest, APictureOfTheGraphShowsGridCurvesAndHandles)
{
    auto* g = addGraph();
    auto* widget = showGraph (*g);
    ASSERT_NE (widget, nullptr);
    // Band 1 is selected first, so the picture shows a selected handle.
    auto& thumb = *widget->thumbs[0][1];
    press (thumb, centreOf (thumb));
    release (thumb, centreOf (thumb));
    const auto image = snapshot (*widget);
    // The picture is saved as an artefact under "controls" so it can be inspected.
    EXPECT_TRUE (testpictures::writeArtefact (image, "controls", "graph_widget.png"));
    EXPECT_GT (distinctColours (image), 20);
    // A gain grid line (+30 dB) where no curve, handle or frequency line crosses it.
    EXPECT_EQ (image.getPixelAt (200, 45), juce::Colours::pink);
    // The plot frame's right edge.
    EXPECT_EQ (image.getPixelAt (329, 60), juce::Colours::white);
}

} // namespace graphwidgettest
