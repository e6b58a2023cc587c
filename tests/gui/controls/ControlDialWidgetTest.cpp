/*
 * Exercises dial widgets of each style against a model dial bound to a parameter of the test
 * module. Input comes through synthetic handle gestures, typed text in the value label, option
 * lists, step buttons and device reports arriving through the proxy. Dials are added to the model
 * before makeDisplay builds their widgets. A value set on the model reaches the handle only when
 * the widget paints, so tests paint before dragging. travelOf maps each style to its drag handle
 * and the pixel distance covering the full range, which lets dragHandle express moves as fractions
 * of it, and results are checked on both the model's displayRawValue and the proxy.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlDialComponent.h"
#include "controls/XControlDialComponent.h"
#include "editors/RealInputSupport.h"

namespace controldialwidgettest
{

using namespace widgettest;

namespace
{
    // Another listener of the mouse-move filter: it sees every filtered event.
    struct DialFilterWitness : XMouseFilterEventListener
    {
        // Only the first integer is kept; a non-empty list shows that the filter has delivered a
        // posted event.
        void XmouseFilterEventHandler (VelmarMouseEventType, int a, int, int, int) override { seen.push_back (a); }
        std::vector<int> seen;
    };

    class ControlDialWidgetTest : public WidgetTest
    {
    protected:
        // A dial of a style on a parameter of the test module (1 Level: 0 to 100, step 5).
        XControlDialComponent* addDial (juce::int32 style, juce::uint8 param = 1, int x = 10, int y = 10, int w = 120, int h = 120)
        {
            // addControl can give null, which is passed on before any field is set.
            auto* dial = addControl<XControlDialComponent> (C_dialModelID, x, y, w, h);
            if (dial == nullptr)
                return nullptr;
            dial->dialType = style;
            // param 0 leaves the dial unbound, keeping its own range fields, as the option and
            // zero-width cases use.
            if (param != 0)
                bind (*dial, param);
            return dial;
        }

        XGUIControlDialComponent* dialWidget (const XComponent& model) { return widgetOf<XGUIControlDialComponent> (model); }

        // A value the device reports, through the proxy to the control and its widget.
        static void deviceReport (XControlBaseComponent& control, juce::int32 value)
        {
            // The value goes in through the first attached proxy, as a device update does. The
            // wait, bounded at 10 s, lets it reach the control through the message loop.
            auto& proxy = *control.XgetAttachedProxies().getFirst();
            juce::var v (value);
            proxy.XupdateUIObject (v);
            proxy.XmarkValueReceived();
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control.displayRawValue == value; }, 10000));
        }

        static juce::Image paintOf (juce::Component& widget)
        {
            // jmax keeps the image at least 1 by 1 for a widget that has no size yet.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, widget.getWidth()), juce::jmax (1, widget.getHeight()), true);
            juce::Graphics g (image);
            // Calling paint directly runs it without a shown window; the dial places its handles
            // there, which is why tests paint after setting a value.
            widget.paint (g);
            return image;
        }

        // The handle a style drags and how far it travels (in mouse pixels at a single click),
        // with the direction that raises the value.
        struct Travel { XControlSliderThumb* handle; double pixels; bool vertical; };
        static Travel travelOf (XGUIControlDialComponent& w)
        {
            switch ((juce::int32) w.style)
            {
                // Styles 1 and 11 travel the whole rail height. Styles 2 and 9 travel it less the
                // handle height, and 3 and 10 do the same horizontally. Style 4 travels eight
                // times the rail height less 2, and style 8 drags the bar handle across the rail
                // width. A style-3 dial 240 wide gets 210, as the double-click case asserts.
                case 1: case 11: return { w.mainHandle.get(), (double) w.railHeight, true };
                case 2: case 9:  return { w.mainHandle.get(), (double) (w.railHeight - w.handleHeight), true };
                case 3: case 10: return { w.mainHandle.get(), (double) (w.railWidth - w.handleWidth), false };
                case 4:          return { w.mainHandle.get(), (double) (w.railHeight - 2) * 8.0, true };
                case 8:          return { w.barHandle.get(), (double) w.railWidth, false };
                // Other styles have no handle, and dragHandle's assertion then stops the test.
                default:         return { nullptr, 0.0, true };
            }
        }

        // A left-button gesture on a handle: press, one drag of a fraction of the travel
        // (negative lowers the value), release.
        static void dragHandle (XGUIControlDialComponent& w, double fraction, int clicks = 1)
        {
            auto t = travelOf (w);
            ASSERT_NE (t.handle, nullptr);
            const juce::Point<float> down (5.0f, 5.0f);
            // Screen y grows downward, so a vertical raise moves up by d; a fraction of 0.5 on a
            // 210-pixel travel moves 105 pixels.
            const auto d = (float) (t.pixels * fraction);
            const juce::Point<float> to = t.vertical ? down + juce::Point<float> (0.0f, -d) : down + juce::Point<float> (d, 0.0f);
            // All three events share the down position and click count, so the handle sees one
            // gesture and can scale it by the clicks.
            t.handle->mouseDown (mouse (*t.handle, down, left(), down, clicks));
            t.handle->mouseDrag (mouse (*t.handle, to, left(), down, clicks));
            t.handle->mouseUp (mouse (*t.handle, to, left(), down, clicks));
        }

        static juce::TextEditor* openEditor (XGUIControlDialComponent& w)
        {
            // A style with no value label gives null, which callers assert against.
            if (w.valueLabel == nullptr)
                return nullptr;
            w.valueLabel->showEditor();
            return w.valueLabel->getCurrentTextEditor();
        }
    };
}

TEST_F (ControlDialWidgetTest, EveryHandleKindToBothEndsAndTheMiddle)
{
    const juce::int32 styles[] = { 1, 2, 3, 4, 8, 9, 10, 11 };
    std::vector<XControlDialComponent*> dials;
    // Six dials to a row, 125 apart across and 130 down, so the 120-pixel dials do not overlap.
    for (auto s : styles)
        dials.push_back (addDial (s, 1, 10 + 125 * (int) (dials.size() % 6), 10 + 130 * (int) (dials.size() / 6)));
    makeDisplay();
    struct Step { juce::int32 from; double fraction; juce::int32 low, high; };
    // Each step sets a start, drags a fraction of the travel and accepts a range. Half a travel
    // may land one step of 5 either side of 50, fractions beyond ±1 must clamp to 0 or 100, and
    // 0.0 must leave 50 unchanged.
    const Step steps[] = {
        { 0, 1.0, 100, 100 }, { 0, 0.5, 45, 55 }, { 0, 2.0, 100, 100 }, { 100, -2.0, 0, 0 }, { 100, -1.0, 0, 0 },
        { 100, -0.5, 45, 55 }, { 50, 0.0, 50, 50 },
    };
    for (size_t i = 0; i < dials.size(); ++i)
    {
        auto& dial = *dials[i];
        auto* w = dialWidget (dial);
        ASSERT_NE (w, nullptr);
        ASSERT_EQ ((juce::int32) w->style, styles[i]);
        for (const auto& s : steps)
        {
            SCOPED_TRACE ("style " + std::to_string (styles[i]) + " from " + std::to_string (s.from) + " by " + std::to_string (s.fraction));
            dial.XupdateNetworkDSPValue (s.from);
            paintOf (*w);   // the handle follows the value
            dragHandle (*w, s.fraction);
            EXPECT_GE (dial.displayRawValue, s.low);
            EXPECT_LE (dial.displayRawValue, s.high);
            // Every drag must reach the proxy with the value the model shows.
            EXPECT_EQ ((int) proxyValue (dial), dial.displayRawValue);
        }
    }
}

TEST_F (ControlDialWidgetTest, DoubleAndTripleClicksMoveFiner)
{
    // Style 3 is horizontal; 240 pixels wide gives a travel of 210.
    auto* dial = addDial (3, 1, 10, 10, 240, 60);
    makeDisplay();
    auto* w = dialWidget (*dial);
    ASSERT_NE (w, nullptr);
    auto valueAfter = [&] (double fraction, int clicks)
    {
        dial->XupdateNetworkDSPValue (0);
        paintOf (*w);
        dragHandle (*w, fraction, clicks);
        return dial->displayRawValue;
    };
    // A double click divides the distance by 8, a triple click by 16.
    ASSERT_EQ (travelOf (*w).pixels, 210.0);
    // 0.8 × 210 = 168 pixels, and a double click divides by 8 to give 21, the same as 0.1 × 210 at
    // one click, which the last check pins to value 10.
    EXPECT_EQ (valueAfter (0.8, 2), valueAfter (0.1, 1));
    // 1.6 × 210 = 336 pixels, and 336 / 16 = 21, again value 10.
    EXPECT_EQ (valueAfter (1.6, 3), valueAfter (0.1, 1));
    EXPECT_EQ (valueAfter (1.6, 2), valueAfter (0.2, 1));
    EXPECT_EQ (valueAfter (3.2, 3), valueAfter (0.2, 1));
    EXPECT_EQ (valueAfter (0.2, 1), 20);
    EXPECT_EQ (valueAfter (0.1, 1), 10);
}

TEST_F (ControlDialWidgetTest, TheFirstDragSendsAtOnceLaterOnesThroughTheFilterNoneAfterRelease)
{
    auto* dial = addDial (3, 1, 10, 10, 240, 60);
    makeDisplay();
    auto* w = dialWidget (*dial);
    auto t = travelOf (*w);
    const juce::Point<float> down (5.0f, 5.0f);
    auto at = [&] (double fraction) { return down + juce::Point<float> ((float) (t.pixels * fraction), 0.0f); };
    t.handle->mouseDown (mouse (*t.handle, down, left()));
    // The first drag is sent at once: about 0.2 of the travel lands near 20, and the proxy already
    // holds it.
    t.handle->mouseDrag (mouse (*t.handle, at (0.2), left(), down));
    const auto first = dial->displayRawValue;
    EXPECT_GE (first, 15);
    EXPECT_LE (first, 25);
    EXPECT_EQ ((int) proxyValue (*dial), first);
    // Later drags wait for the mouse-move filter, so the model keeps the first value until the
    // message loop runs.
    for (double f : { 0.3, 0.4, 0.5, 0.6 })
        t.handle->mouseDrag (mouse (*t.handle, at (f), left(), down));
    EXPECT_EQ (dial->displayRawValue, first);
    // When the filter runs it applies the latest position, about 0.6, near 60.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dial->displayRawValue != first; }, 10000));
    EXPECT_GE (dial->displayRawValue, 55);
    EXPECT_LE (dial->displayRawValue, 65);
    const auto settled = dial->displayRawValue;

    t.handle->mouseDrag (mouse (*t.handle, at (0.9), left(), down));
    t.handle->mouseUp (mouse (*t.handle, at (0.9), left(), down));
    // The witness event is posted after release. Once it arrives the filter has worked through its
    // queue, and the dial still at its settled value shows that the drag to 0.9 before release was
    // not applied.
    DialFilterWitness witness;
    auto* filter = XMouseMoveEventFilter::XgetInstance();
    filter->XaddMouseEventListener (&witness);
    filter->XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, 1, 0, 0, 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! witness.seen.empty(); }, 10000));
    filter->XremoveMouseEventListener (&witness);
    EXPECT_EQ (dial->displayRawValue, settled);
    EXPECT_EQ ((int) proxyValue (*dial), settled);
}

TEST_F (ControlDialWidgetTest, TypedText)
{
    enum How { RETURN_KEY, FOCUS_LOSS };
    struct Case { const char* text; How how; bool sent; juce::int32 value; };
    // Each dial starts at 35 from a device report. Text that is not a number keeps 35 and sends
    // nothing, 500 and -50 clamp to 100 and 0, and retyping the shown value sends nothing.
    const Case cases[] = {
        { "55", RETURN_KEY, true, 55 },
        { "20", FOCUS_LOSS, true, 20 },
        { "abc", RETURN_KEY, false, 35 },
        { "500", RETURN_KEY, true, 100 },
        { "-50", FOCUS_LOSS, true, 0 },
        { "35", RETURN_KEY, false, 35 },
    };
    std::vector<XControlDialComponent*> dials;
    for (const auto& c : cases)
    {
        juce::ignoreUnused (c);
        dials.push_back (addDial (2, 1, 10 + 125 * (int) dials.size()));
    }
    makeDisplay();
    for (size_t i = 0; i < dials.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.text);
        auto& dial = *dials[i];
        // A device report, not a user action, so sentToProxy starts false and afterwards reflects
        // only the edit.
        deviceReport (dial, 35);
        auto* w = dialWidget (dial);
        ASSERT_NE (w, nullptr);
        paintOf (*w);
        ASSERT_EQ (w->valueLabel->getText(), dial.XgetDisplayString());
        ASSERT_FALSE (sentToProxy (dial));
        auto* editor = openEditor (*w);
        ASSERT_NE (editor, nullptr);
        editor->setText (c.text, false);
        if (c.how == RETURN_KEY)
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            editor->focusLost (juce::Component::focusChangedDirectly);
        // The editor closes through the message loop, so it is pumped until the editor is gone
        // before the value is read.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return w->valueLabel->getCurrentTextEditor() == nullptr; }, 10000));
        EXPECT_EQ (dial.displayRawValue, c.value);
        EXPECT_EQ (sentToProxy (dial), c.sent);
        if (c.sent)
        {
            EXPECT_EQ ((int) proxyValue (dial), c.value);
        }
        // After a paint the label shows the model's display string, rejected text included.
        paintOf (*w);
        EXPECT_EQ (w->valueLabel->getText(), dial.XgetDisplayString());
    }
}

TEST_F (ControlDialWidgetTest, OptionLists)
{
    auto* modes = addDial (7, 2);          // Mode: 0 to 3 with value strings
    // Items are separated by commas, but the quoted item keeps its quote marks and its inner
    // comma. The two labels cover values 0 and 1, and values 2 and 3 take the parameter's own
    // strings.
    modes->optionLabel = "First,'Se,cond'";
    // Unbound with step 1, this range has more than 500 steps.
    auto* wide = addDial (7, 0, 140);     // unbound, the unset range with step 1
    wide->stepValue = 1;
    // A step of 0, and below it a minimum above the maximum, each leave the list empty.
    auto* stepless = addDial (7, 0, 270);
    stepless->maxValue = 10;
    stepless->minValue = 0;
    stepless->stepValue = 0;
    auto* reversed = addDial (7, 0, 400);
    reversed->maxValue = 0;
    reversed->minValue = 10;
    reversed->stepValue = 1;
    makeDisplay();

    auto* w = dialWidget (*modes);
    ASSERT_NE (w, nullptr);
    ASSERT_NE (w->comboBox, nullptr);
    auto& box = *w->comboBox;
    ASSERT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemText (0), "First");
    EXPECT_EQ (box.getItemText (1), "'Se,cond'");
    EXPECT_EQ (box.getItemText (2), "Mid");
    EXPECT_EQ (box.getItemText (3), "High");
    // Item IDs are the value index plus one, so ID 4 is value 3.
    EXPECT_EQ (box.getItemId (3), 4);
    // A device value moves the choice without sending.
    deviceReport (*modes, 3);
    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_FALSE (sentToProxy (*modes));
    // A user choice of ID 3 sends value 2 to model and proxy.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (modes->displayRawValue, 2);
    EXPECT_EQ ((int) proxyValue (*modes), 2);
    // A changed option label replaces the whole list.
    modes->optionLabel = "X";
    // The rebuild takes the new label: X replaces the first entry, and the parameter's strings
    // fill the rest from index 1.
    w->XobtainDataFromModel();
    ASSERT_NE (w->comboBox, nullptr);
    EXPECT_EQ (w->comboBox->getItemText (0), "X");
    EXPECT_EQ (w->comboBox->getItemText (1), "Low");

    // More than 500 steps: "Too many items" first, then exactly 501 values; it sends nothing.
    auto* wideWidget = dialWidget (*wide);
    auto& wideBox = *wideWidget->comboBox;
    // 502 items: the marker plus 501 values.
    ASSERT_EQ (wideBox.getNumItems(), 502);
    EXPECT_EQ (wideBox.getItemText (0), "Too many items");
    EXPECT_EQ (wideBox.getItemId (0), XGUIControlDialComponent::C_tooManyItemsID);
    EXPECT_EQ (wideBox.getItemId (501), 501);
    const auto before = wide->displayRawValue;
    // Choosing the marker changes nothing; ID 3 maps to C_unsetMin + 2, the third value of the
    // range.
    wideBox.setSelectedId (XGUIControlDialComponent::C_tooManyItemsID, juce::sendNotificationSync);
    EXPECT_EQ (wide->displayRawValue, before);
    wideBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (wide->displayRawValue, XControlBaseComponent::C_unsetMin + 2);

    // A step of 0 and a reversed range list nothing.
    EXPECT_EQ (dialWidget (*stepless)->comboBox->getNumItems(), 0);
    EXPECT_EQ (dialWidget (*reversed)->comboBox->getNumItems(), 0);
}

TEST_F (ControlDialWidgetTest, UpDownAndScale)
{
    auto* dial = addDial (6, 1, 10, 10, 200, 80);
    makeDisplay();
    auto* w = dialWidget (*dial);
    ASSERT_NE (w, nullptr);
    ASSERT_NE (w->upButton, nullptr);
    ASSERT_NE (w->scaleButtons[2], nullptr);
    EXPECT_TRUE (w->scaleButtons[0]->chosen);
    auto click = [] (XControlSliderThumb& button)
    {
        button.mouseDown (mouse (button, { 3, 3 }, left()));
        button.mouseUp (mouse (button, { 3, 3 }, left()));
    };
    // From 90, with step 5 and the first scale chosen, up gives 95, then 100, then stays at 100.
    // Scale 2 sets the multiplier to 10, so each down moves 50: to 50, 0 and 0. Scale 1 gives 5 ×
    // 5 = 25 up from 0.
    dial->XupdateNetworkDSPValue (90);
    std::vector<juce::int32> seen;
    for (int i = 0; i < 3; ++i)
    {
        click (*w->upButton);
        seen.push_back (dial->displayRawValue);
    }
    click (*w->scaleButtons[2]);
    EXPECT_EQ (w->stepMultiplier, 10);
    EXPECT_FALSE (w->scaleButtons[0]->chosen);
    EXPECT_TRUE (w->scaleButtons[2]->chosen);
    for (int i = 0; i < 3; ++i)
    {
        click (*w->downButton);
        seen.push_back (dial->displayRawValue);
    }
    click (*w->scaleButtons[1]);
    EXPECT_EQ (w->stepMultiplier, 5);
    click (*w->upButton);
    seen.push_back (dial->displayRawValue);
    EXPECT_EQ (seen, (std::vector<juce::int32> { 95, 100, 100, 50, 0, 0, 25 }));
    EXPECT_EQ ((int) proxyValue (*dial), 25);
}

TEST_F (ControlDialWidgetTest, AZeroWidthRangeSendsNothing)
{
    const juce::int32 styles[] = { 1, 2, 3, 4, 8, 9, 10, 11 };
    std::vector<XControlDialComponent*> dials;
    for (auto s : styles)
    {
        auto* dial = addDial (s, 1, 10 + 125 * (int) (dials.size() % 6), 10 + 130 * (int) (dials.size() / 6));
        // A range of 40 to 40 has a single value and a width of zero.
        dial->maxValue = 40;
        dial->minValue = 40;
        dials.push_back (dial);
    }
    auto* options = addDial (7, 1, 10, 300);
    options->maxValue = options->minValue = 40;
    makeDisplay();
    for (size_t i = 0; i < dials.size(); ++i)
    {
        SCOPED_TRACE (styles[i]);
        auto* w = dialWidget (*dials[i]);
        ASSERT_NE (w, nullptr);
        ASSERT_EQ (w->displayMax, w->displayMin);
        auto t = travelOf (*w);
        ASSERT_NE (t.handle, nullptr);
        // The handle's place and fraction are read before painting and must be unchanged after it.
        const auto position = t.handle->getPosition();
        const auto fraction = t.handle->position;
        paintOf (*w);
        EXPECT_EQ (t.handle->getPosition(), position);
        EXPECT_EQ (t.handle->position, fraction);
        // Drags both ways and past the end must send nothing.
        for (double f : { 0.5, -0.5, 2.0 })
            dragHandle (*w, f);
        // Calling the change handler directly covers the model-change path, which must not send
        // either.
        w->XcontrolComponentValueChangedHandler (dials[i]);
        EXPECT_FALSE (sentToProxy (*dials[i]));
    }
    // The option list of a zero-width range has its one value.
    auto* optionWidget = dialWidget (*options);
    // 40 is the one value listed.
    EXPECT_EQ (optionWidget->comboBox->getNumItems(), 1);
}

TEST_F (ControlDialWidgetTest, EndLabelsAndRepaintsOfADeviceValue)
{
    auto* dial = addDial (2, 1, 10, 10, 80, 200);
    dial->maxLabel = "MAX";
    // An empty min label shows the numeric display string at 0, while MAX replaces the number at
    // 100.
    dial->minLabel = "";
    makeDisplay();
    showDisplay();
    auto* w = dialWidget (*dial);
    ASSERT_NE (w, nullptr);
    deviceReport (*dial, 100);
    paintOf (*w);
    EXPECT_EQ (w->valueLabel->getText(), "MAX");
    deviceReport (*dial, 0);
    paintOf (*w);
    EXPECT_EQ (w->valueLabel->getText(), dial->XgetDisplayString());
    // lastPosition holds the handle top for value 0, the low end of this vertical style.
    const auto low = w->lastPosition;
    ASSERT_NE (low, XGUIControlDialComponent::C_noPosition);

    // A report repaints the strip the handle crosses.
    auto& recorder = recordRepaints (*w);
    deviceReport (*dial, 50);
    const int room = w->railHeight - w->handleHeight;
    // Handle top for 50 is half the room plus an offset of 3; with room 180 that is 93.
    const int now = 50 * room / 100 + 3;
    ASSERT_FALSE (recorder.areas.empty());
    // One repaint strip covers both places, from the new top down to the old top plus the handle
    // height, at the handle's x and width.
    EXPECT_EQ (recorder.areas.back(), juce::Rectangle<int> (w->handleX, now, w->handleWidth, w->handleHeight + (low - now)));
    stopRecording (*w);
    paintOf (*w);
    EXPECT_EQ (w->mainHandle->getY(), now);
}

TEST_F (ControlDialWidgetTest, AHandleDrawnFromItsPositionIsRepaintedOnlyWhenItMoves)
{
    // Knob, text dial, bar and coloured knob draw their handle from a position set in the
    // dial's paint: painting again at the same value must not ask the handle for a repaint,
    // or the dial is drawn again at every refresh of the window.
    const juce::int32 styles[] = { 1, 4, 8, 11 };
    std::vector<XControlDialComponent*> dials;
    for (auto s : styles)
        dials.push_back (addDial (s, 1, 10 + 125 * (int) dials.size(), 10));
    makeDisplay();
    showDisplay();
    for (size_t i = 0; i < dials.size(); ++i)
    {
        SCOPED_TRACE (styles[i]);
        auto* w = dialWidget (*dials[i]);
        ASSERT_NE (w, nullptr);
        auto* handle = travelOf (*w).handle;
        ASSERT_NE (handle, nullptr);
        deviceReport (*dials[i], 20);
        paintOf (*w);

        auto& recorder = recordRepaints (*handle);
        // Two paints at the same value must not ask the handle for any repaint.
        paintOf (*w);
        paintOf (*w);
        EXPECT_TRUE (recorder.areas.empty()) << "the handle is repainted at rest";

        // The new value must move the handle, and moving it repaints it.
        deviceReport (*dials[i], 80);
        paintOf (*w);
        EXPECT_FALSE (recorder.areas.empty()) << "the handle stays where it was";
        stopRecording (*handle);
    }
}

TEST_F (ControlDialWidgetTest, NonControllableDialsAndTheValueButton)
{
    // Style 12 is a value button, which sends configuredValue when released.
    auto* fixed = addDial (12, 1, 10, 10, 80, 40);
    fixed->configuredValue = 30;
    auto* locked = addDial (12, 1, 100, 10, 80, 40);
    locked->configuredValue = 30;
    // The same button made nonControllable does not take the press.
    locked->nonControllable = true;
    auto* lockedOptions = addDial (7, 1, 200, 10, 100, 40);
    lockedOptions->nonControllable = true;
    auto* lockedSlider = addDial (6, 1, 310, 10, 200, 80);
    lockedSlider->nonControllable = true;
    makeDisplay();

    auto* button = dialWidget (*fixed);
    button->mouseDown (mouse (*button, { 10, 10 }, left()));
    EXPECT_TRUE (button->pressed);
    button->mouseUp (mouse (*button, { 10, 10 }, left()));
    EXPECT_EQ (fixed->displayRawValue, 30);
    EXPECT_EQ ((int) proxyValue (*fixed), 30);

    auto* lockedButton = dialWidget (*locked);
    lockedButton->mouseDown (mouse (*lockedButton, { 10, 10 }, left()));
    EXPECT_FALSE (lockedButton->pressed);
    lockedButton->mouseUp (mouse (*lockedButton, { 10, 10 }, left()));
    EXPECT_FALSE (sentToProxy (*locked));

    auto* optionWidget = dialWidget (*lockedOptions);
    EXPECT_FALSE (optionWidget->comboBox->isEnabled());
    EXPECT_EQ (optionWidget->comboBox->getMouseCursor(), *XGUIConstant::C_customStopCursorPtr);

    auto* slider = dialWidget (*lockedSlider);
    // The step and scale handles carry the flag themselves, so their clicks send nothing.
    for (auto* h : { slider->upButton.get(), slider->downButton.get(), slider->scaleButtons[1].get() })
        EXPECT_TRUE (h->nonControllable);
    slider->upButton->mouseDown (mouse (*slider->upButton, { 3, 3 }, left()));
    slider->upButton->mouseUp (mouse (*slider->upButton, { 3, 3 }, left()));
    EXPECT_FALSE (sentToProxy (*lockedSlider));
    // Its label ignores Ctrl clicks; a controllable one hands them to the widget.
    canvastest::RecordingListener calls;
    slider->XaddGUIComponentEditListener (&calls);
    // left(true) adds Ctrl, and no edit listener call must result.
    slider->XclickableLabelMouseDown (mouse (*slider->valueLabel, { 3, 3 }, left (true)));
    EXPECT_TRUE (calls.calls.isEmpty());
    slider->XremoveGUIComponentEditListener (&calls);
}

// The operator opens the value editor with a double click of the real pointer: it writes and
// highlights in the widget's text colour, on no background of its own.
TEST_F (ControlDialWidgetTest, RealMouseDoubleClickOpensTheValueEditorInTheWidgetsTextColour)
{
    // Real pointer input needs a display; without one the test passes without checking.
    if (! realinput::haveDisplay())
        return;
    auto* dial = addDial (2);
    dial->textColour = "orange";
    makeDisplay();
    auto* w = dialWidget (*dial);
    ASSERT_NE (w, nullptr);
    ASSERT_NE (w->valueLabel, nullptr);
    const auto orange = juce::Colours::orange;
    ASSERT_EQ (w->valueLabel->findColour (juce::Label::textColourId), orange);

    realinput::ShownWindow shown (*display, "Dial value editor");
    ASSERT_TRUE (shown.waitUntilShown());
    ASSERT_TRUE (shown.waitForPointer());
    const auto at = w->valueLabel->getScreenBounds().getCentre();
    auto arguments = realinput::moveTo (at);
    // After the move, two clicks of button 1, 80 ms apart, go in the same xdotool call.
    arguments.addArray ({ "click", "--repeat", "2", "--delay", "80", "1" });
    ASSERT_TRUE (realinput::xdotool (arguments));
    // Xlib may hold the clicks in its queue after a round trip of the window's own; a pointer
    // move within the label brings more events and with them JUCE reads the clicks.
    auto opened = [&] { return w->valueLabel->getCurrentTextEditor() != nullptr; };
    // Up to 20 tries of a second each; after each failed one the pointer shifts a pixel back and
    // forth, staying inside the label.
    for (int attempt = 0; attempt < 20 && ! opened(); ++attempt)
        if (! XpumpMessageLoopUntil (opened, 1000))
            realinput::xdotool (realinput::moveTo (at + juce::Point<int> (attempt % 2, 0)));
    ASSERT_TRUE (opened());

    auto& editor = *w->valueLabel->getCurrentTextEditor();
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), orange);
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightColourId), orange);
    // Colour 0 is fully transparent, so the editor paints no background over the widget.
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0u));
    // true discards the typed contents, so nothing is sent before teardown.
    w->valueLabel->hideEditor (true);
}

} // namespace controldialwidgettest
