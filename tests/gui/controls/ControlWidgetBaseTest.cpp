/*
 * Exercises the shared control-widget base through ProbeWidget, a widget that only records
 * gestures. SetUp registers ProbeWidget under the dial widget's creator name, so every dial
 * control that makeDisplay draws gets a probe. Each test adds and binds controls, builds the page
 * with makeDisplay, fetches the probe with probeOf and drives it directly. The tests cover the
 * offline cover, the effective range, popup menus and dialog results, drops of dragged widgets
 * through the edit cover, and the edit and selection covers.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/surface/XDragAndDropData.h"
#include "ids/XDSPGenericParameterID.h"
#include "localisation/XTextTables.h"

namespace controlwidgetbasetest
{

using namespace widgettest;

namespace
{
    // A widget of the base alone, recording the control gestures that reach it.
    class ProbeWidget : public XGUIControlComponent
    {
    public:
        // The probed component is handed to the base unchanged; the tests then read the base's
        // members through this probe.
        explicit ProbeWidget (XComponent* probed) : XGUIControlComponent (probed) {}
        // Each gesture hook appends one token, so a test can compare the whole order of gestures
        // that reached the widget with a single StringArray.
        void xcontrolMouseDown (const juce::MouseEvent&) override { calls.add ("down"); }
        void xcontrolMouseUp (const juce::MouseEvent&) override { calls.add ("up"); }
        void xcontrolMosueDrag (const juce::MouseEvent&) override { calls.add ("drag"); }
        // The gestures in arrival order; tests clear it between phases so later expectations see
        // only new gestures.
        juce::StringArray calls;
    };

    // Factory creator: the control arrives as an untyped const pointer, is cast back to
    // XBaseObject and then dynamic_cast to XComponent, so anything that is not an XComponent
    // yields a probe over a null component.
    XBaseObject* xmakeProbe (const void* extra)
    {
        return new ProbeWidget (dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra))));
    }

    class ControlWidgetBaseTest : public WidgetTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture must run first; the registration below then replaces the dial
            // creator for the rest of this test.
            WidgetTest::SetUp();
            XObjectFactory::XregisterCreator ("XGUIControlDialComponent", &xmakeProbe);
        }

        // Joins every log line with newlines and searches for the text, so any substring of the
        // log counts as a match.
        bool logged (const juce::String& text) const { return log->lines().joinIntoString ("\n").contains (text); }

        ProbeWidget* probeOf (const XComponent& control) { return widgetOf<ProbeWidget> (control); }

        // Counts direct children that are select thumbs, which is how a cover's presence in the
        // tree is told apart from the member pointer that keeps the cover alive after it is
        // detached.
        static int coversOn (juce::Component& widget)
        {
            int n = 0;
            for (auto* child : widget.getChildren())
                n += dynamic_cast<XControlSelectThumb*> (child) != nullptr ? 1 : 0;
            return n;
        }

        // A drag of widgets as the dragable base starts it.
        struct Drag
        {
            // The description below points at this list rather than copying it, so a Drag must
            // outlive every use of its description.
            explicit Drag (std::initializer_list<XBaseObject*> objects) : list (objects) {}
            juce::var description() { return juce::var (new XDragAndDropData (XGUIDragableComponent::C_dragType, &list)); }
            juce::Array<XBaseObject*> list;
        };

        static juce::DragAndDropTarget::SourceDetails details (const juce::var& description)
        {
            // No source component and a fixed position of (5, 5); the tests only look at the
            // description.
            return juce::DragAndDropTarget::SourceDetails (description, nullptr, { 5, 5 });
        }

        // The edit cover of a widget put in edit mode (the drop target).
        static XControlSelectThumb& editCoverOf (XGUIControlComponent& widget)
        {
            // Entering edit mode is what creates the edit cover, so the dereference relies on the
            // mode switch having built it.
            widget.XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
            return *widget.editCover;
        }
    };
}

TEST_F (ControlWidgetBaseTest, TheOfflineCoverFollowsTheControlAndSwallowsEvents)
{
    auto* control = addControl (C_dialModelID);
    // Binding to parameter 1 of a known device is what puts the control online before the page is
    // built.
    bind (*control, 1);
    ASSERT_TRUE (control->onlineState);
    makeDisplay();
    auto* widget = probeOf (*control);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->operatingMode, VELMAR_GUI_CONTROL_MODE);
    EXPECT_EQ (widget->offlineCover, nullptr);
    EXPECT_EQ (coversOn (*widget), 0);

    // Without a cover the widget is operated.
    widget->mouseDown (mouse (*widget, { 20, 20 }, left()));
    // With no cover, down and up reach the probe's hooks directly, in that order.
    widget->mouseUp (mouse (*widget, { 20, 20 }, left()));
    EXPECT_EQ (widget->calls, juce::StringArray ({ "down", "up" }));
    widget->calls.clear();

    // Two offline notifications in a row must still give exactly one cover among the children.
    control->XnotifyOnlineStatusChanged (false);
    control->XnotifyOnlineStatusChanged (false);
    ASSERT_NE (widget->offlineCover, nullptr);
    auto* cover = widget->offlineCover.get();
    EXPECT_EQ (coversOn (*widget), 1);
    EXPECT_TRUE (cover->isVisible());
    // The cover spans the whole widget and is the last child, so it is on top for hit testing.
    EXPECT_EQ (cover->getBounds(), widget->getLocalBounds());
    EXPECT_EQ (widget->getChildren().getLast(), cover);
    // Every point of the widget lands on the cover, which does nothing with it.
    EXPECT_EQ (widget->getComponentAt (juce::Point<int> (40, 30)), cover);
    // A listener on the widget proves that no edit event, such as a selection, leaks through the
    // cover.
    canvastest::RecordingListener displayCalls;
    widget->XaddGUIComponentEditListener (&displayCalls);
    // Kept so the gesture series can be shown to leave the control's shown value unchanged.
    const auto before = control->displayRawValue;
    // A full click, drag, release and double click on the cover; none of it may reach the probe,
    // the listener or the value.
    cover->mouseDown (mouse (*cover, { 20, 20 }, left()));
    cover->mouseDrag (mouse (*cover, { 60, 20 }, left(), { 20, 20 }));
    cover->mouseUp (mouse (*cover, { 60, 20 }, left(), { 20, 20 }));
    cover->mouseDoubleClick (mouse (*cover, { 20, 20 }, left()));
    EXPECT_TRUE (widget->calls.isEmpty());
    EXPECT_TRUE (displayCalls.calls.isEmpty());
    EXPECT_EQ (control->displayRawValue, before);
    widget->XremoveGUIComponentEditListener (&displayCalls);

    // Its colour is the offline colour.
    EXPECT_EQ (cover->XgetFillColour(), XGUIConstant::C_controlOffLineColour);

    // Going online detaches the cover but keeps the object; the next offline event reattaches that
    // same instance.
    control->XnotifyOnlineStatusChanged (true);
    EXPECT_EQ (coversOn (*widget), 0);
    EXPECT_EQ (widget->offlineCover.get(), cover);   // kept for later
    control->XnotifyOnlineStatusChanged (false);
    EXPECT_EQ (widget->offlineCover.get(), cover);
    EXPECT_EQ (coversOn (*widget), 1);
}

TEST_F (ControlWidgetBaseTest, APageShowsTheCoverOverOfflineAndOnlineDisabledControls)
{
    struct Case { bool bound; bool onlineDisable; bool covered; };
    const Case cases[] = {
        { true, false, false },
        { true, true, true },       // ONLINE_DISABLE covers an online control
        { false, false, true },     // no binding: a dial control starts offline
    };
    juce::Array<XControlBaseComponent*> controls;
    for (const auto& c : cases)
    {
        // Each control is placed 100 pixels further right (10, 110, 210), so their widgets do not
        // overlap.
        auto* control = addControl (C_dialModelID, 10 + 100 * controls.size());
        if (c.bound)
            bind (*control, 1);
        control->onlineDisable = c.onlineDisable;
        controls.add (control);
    }
    // A control of a device the directory does not know is offline.
    auto* offline = addControl (C_dialModelID, 400);
    // One parameter on a device the directory lacks; remapping the proxies afterwards is what
    // settles the online state as offline.
    offline->XaddDSPParameter (controltest::ownParameter (1, 0x777).release());
    offline->xremapAllDSPProxy();
    ASSERT_FALSE (offline->onlineState);
    makeDisplay();
    for (int i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto* widget = probeOf (*controls[i]);
        ASSERT_NE (widget, nullptr);
        // Covered means a cover exists and is attached to this widget; a kept but detached cover
        // counts as uncovered.
        EXPECT_EQ (widget->offlineCover != nullptr && widget->offlineCover->getParentComponent() == widget, cases[i].covered);
    }
    auto* widget = probeOf (*offline);
    ASSERT_NE (widget->offlineCover, nullptr);
    EXPECT_EQ (widget->offlineCover->getParentComponent(), widget);
}

TEST_F (ControlWidgetBaseTest, TheRangeIsTheControlsEffectiveOne)
{
    struct Case { int param; juce::int32 max, min, step; juce::int32 shownMax, shownMin, shownStep; };
    const Case cases[] = {
        { 0, 50, -5, 3, 50, -5, 3 },                                    // no definition: the control's own
        { 1, 200, -100, XControlBaseComponent::C_unsetStep, 100, 0, 5 },  // definition narrows; unset step takes its step
        { 1, 60, 10, 2, 60, 10, 5 },                                      // the larger step
        { 1, 60, 10, 10, 60, 10, 10 },
    };
    juce::Array<XControlBaseComponent*> controls;
    for (const auto& c : cases)
    {
        auto* control = addControl (C_dialModelID, 10 + 90 * controls.size());
        // A param of 0 leaves the control unbound, so its own max, min and step are shown as they
        // are.
        if (c.param != 0)
            bind (*control, (juce::uint8) c.param);
        control->maxValue = c.max;
        control->minValue = c.min;
        control->stepValue = c.step;
        control->configuredValue = 7;
        // Only the second control is non-controllable, matching the check on the widget below.
        control->nonControllable = controls.size() == 1;
        controls.add (control);
    }
    makeDisplay();
    for (int i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto* widget = probeOf (*controls[i]);
        ASSERT_NE (widget, nullptr);
        // Case 2 traced: the control allows -100..200 with an unset step, the bound definition
        // shows 0..100 with step 5, so the widget gets 100, 0, 5. Case 3 keeps its own 10..60 but
        // its step 2 gives way to the definition's 5, while case 4 keeps its step of 10.
        EXPECT_EQ (widget->displayMax, cases[i].shownMax);
        EXPECT_EQ (widget->displayMin, cases[i].shownMin);
        EXPECT_EQ (widget->displayStep, cases[i].shownStep);
        EXPECT_EQ (widget->fixedValue, 7);
        EXPECT_EQ (widget->nonControllable, i == 1);
        // No value has been painted yet, so the last shown value still holds the sentinel.
        EXPECT_EQ (widget->lastShownValue, XGUIControlComponent::C_nothingShown);
        EXPECT_EQ (widget->valueLabelHeight, 22);   // F_SIZE 15 x 1.5
        EXPECT_EQ (widget->maximumWidth, 1030);
        EXPECT_EQ (widget->maximumHeight, 1000);
    }
}

TEST_F (ControlWidgetBaseTest, PopupMenusByModeAndTheirActions)
{
    auto* control = addControl (C_dialModelID);
    makeDisplay();
    auto* widget = probeOf (*control);
    ASSERT_NE (widget, nullptr);

    // A page in control mode: every control sends to the devices, nothing to offer.
    juce::PopupMenu controlMenu;
    // The call reports success even when it adds nothing to the menu.
    EXPECT_TRUE (widget->XpreparePopup (&controlMenu));
    EXPECT_EQ (controlMenu.getNumItems(), 0);

    // In an editor: the edit commands, unless the object may not be edited.
    widget->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    juce::PopupMenu editMenu;
    EXPECT_TRUE (widget->XpreparePopup (&editMenu));
    juce::Array<int> ids;
    juce::StringArray texts;
    // Walks the top-level items and skips separators, so only real commands are compared.
    for (juce::PopupMenu::MenuItemIterator it (editMenu); it.next();)
        if (! it.getItem().isSeparator)
        {
            ids.add (it.getItem().itemID);
            texts.add (it.getItem().text);
        }
    // Menu order differs from numeric order: Copy is 41, Delete 40, Move to Top 42, Move to Back
    // 43.
    EXPECT_EQ (ids, juce::Array<int> ({ 41, 40, 42, 43 }));
    EXPECT_EQ (texts, juce::StringArray ({ "Copy", "Delete", "Move to Top", "Move to Back" }));
    // A non-editable object gets an empty menu even in edit mode.
    control->nonEditable = true;
    juce::PopupMenu fixedMenu;
    widget->XpreparePopup (&fixedMenu);
    EXPECT_EQ (fixedMenu.getNumItems(), 0);

    canvastest::RecordingListener calls;
    widget->XaddGUIComponentEditListener (&calls);
    // Only 40 to 43 reach the listener, as delete, copy, top and back in that order; every other
    // ID in this list is taken without an invalid-action log, which only 402 produces.
    for (int id : { 40, 41, 42, 43, 95, 96, 97, 98, 100, 101, 200, 399, 401 })
        widget->XperformPopupAction (id);
    EXPECT_EQ (calls.calls, juce::StringArray ({ "delete", "copy", "top", "back" }));
    EXPECT_FALSE (logged ("Invalid Popup menu action"));
    widget->XperformPopupAction (402);
    EXPECT_TRUE (logged ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=402"));
    widget->XremoveGUIComponentEditListener (&calls);
}

TEST_F (ControlWidgetBaseTest, DialogResults)
{
    auto* control = addControl (C_dialModelID);
    makeDisplay();
    auto* widget = probeOf (*control);
    canvastest::RecordingListener calls;
    widget->XaddGUIComponentEditListener (&calls);
    // Registers the widget for dialog results; the first result it handles removes that
    // registration.
    XModalDialog::XaddDialogResultListener (widget);
    widget->XmodalDialogResultCallback (1, 5);
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (widget));
    // Across these results of dialogs 1 and 2, only one copy-preset request reaches the listener.
    widget->XmodalDialogResultCallback (1, 200);
    widget->XmodalDialogResultCallback (1, -1);
    widget->XmodalDialogResultCallback (2, 0);
    EXPECT_EQ (calls.calls, juce::StringArray ({ "copy preset" }));

    control->modified = false;
    // Result 1 of dialog 4 leaves the design unmodified; result 0 of dialog 5 marks it modified.
    widget->XmodalDialogResultCallback (4, 1);
    EXPECT_FALSE (control->modified);
    widget->XmodalDialogResultCallback (5, 0);
    EXPECT_TRUE (control->modified);
    widget->XremoveGUIComponentEditListener (&calls);
}

TEST_F (ControlWidgetBaseTest, AWidgetWithoutAControlShowsNoCoverOffersNothingAndRefusesDrops)
{
    auto* source = addControl (C_dialModelID);
    bind (*source, 1);
    makeDisplay();
    modeltest::TestNamed label ("DRAWING");
    // The probe wraps a plain named object that is not a control, built by hand outside the
    // display.
    ProbeWidget widget (&label);
    // The same steps the display runs for its widgets, in order: initialise, set the operating
    // mode, then build the child objects.
    widget.XobjectInitialize();
    widget.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    widget.XinstantiateGUIChildObject();
    // An offline notification for a non-control source makes no cover.
    widget.XcontrolComponentOnlineStatusChangedHandler (&label, false);
    EXPECT_EQ (widget.offlineCover, nullptr);
    juce::PopupMenu menu;
    EXPECT_TRUE (widget.XpreparePopup (&menu));
    EXPECT_EQ (menu.getNumItems(), 0);
    // The dragged widget is a real, bound probe, so any refusal comes from the target having no
    // control.
    Drag drag { probeOf (*source) };
    auto description = drag.description();
    EXPECT_FALSE (widget.xcheckDropOkay (XDragAndDropData::XfromDescription (description)));
    EXPECT_FALSE (widget.xperformDrop (XDragAndDropData::XfromDescription (description)));
}

TEST_F (ControlWidgetBaseTest, DropsOfWidgetsCopyTheirBindings)
{
    auto* target = addControl (C_dialModelID, 10);
    bind (*target, 1);
    auto* similar = addControl (C_dialModelID, 100);
    // Parameter 1 on two devices: it matches the target's parameter by kind, which is what makes
    // the drop fit.
    similar->XaddDSPParameter (controltest::ownParameter (1, 0x99).release());   // another device, same parameter
    similar->XaddDSPParameter (controltest::ownParameter (1, 0x98).release());
    auto* dissimilar = addControl (C_dialModelID, 200);
    dissimilar->XaddDSPParameter (controltest::ownParameter (3, 0x99).release());
    auto* unbound = addControl (C_dialModelID, 300);
    makeDisplay();
    auto* targetWidget = probeOf (*target);
    // Puts the target in edit mode and gets the cover that acts as the drop target.
    auto& cover = editCoverOf (*targetWidget);
    canvastest::RecordingListener calls;
    targetWidget->XaddGUIComponentEditListener (&calls);

    // A dissimilar parameter is refused before anything is copied; the cover keeps its colour.
    {
        Drag drag { probeOf (*dissimilar) };
        auto description = drag.description();
        // Refusal happens at the interest check, leaving the drag-over flag off and the cover in
        // its editing colour.
        EXPECT_FALSE (cover.isInterestedInDragSource (details (description)));
        EXPECT_FALSE (cover.dragOver);
        EXPECT_EQ (cover.XgetFillColour(), XGUIConstant::C_controlEditingColour);
        // Dropping after a refusal changes nothing: the target still holds only its own parameter.
        cover.itemDropped (details (description));
        EXPECT_EQ (target->parameterIds.size(), 1);
    }
    // A similar one (and an unbound one) fits: the cover shows the drop colour, the drop
    // copies both parameters and selects the target.
    {
        Drag drag { probeOf (*similar), probeOf (*unbound) };
        auto description = drag.description();
        EXPECT_TRUE (cover.isInterestedInDragSource (details (description)));
        EXPECT_TRUE (cover.dragOver);
        EXPECT_EQ (cover.XgetFillColour(), XGUIConstant::C_controlAllowDropColour);
        // Leaving clears the drag-over flag; the check is then repeated to set up the drop state
        // again.
        cover.itemDragExit (details (description));
        EXPECT_FALSE (cover.dragOver);
        EXPECT_TRUE (cover.isInterestedInDragSource (details (description)));
        // The unbound control contributes nothing: the drop stops there (false).
        EXPECT_FALSE (targetWidget->xperformDrop (XDragAndDropData::XfromDescription (description)));
        // One own parameter plus the similar control's two gives 3.
        EXPECT_EQ (target->parameterIds.size(), 3);
        // A direct xperformDrop call, not made through the cover, selects nothing.
        EXPECT_TRUE (calls.calls.isEmpty());
        // Clears the drag state so the next block starts from a cover that is not dragged over.
        cover.itemDragExit (details (description));
    }
    // The same drag again: nothing new; false after marking the design modified, no selection.
    {
        Drag drag { probeOf (*similar) };
        auto description = drag.description();
        target->modified = false;
        // Parameters already held are not added twice; the count stays at 3, yet the design is
        // marked modified.
        EXPECT_FALSE (targetWidget->xperformDrop (XDragAndDropData::XfromDescription (description)));
        EXPECT_TRUE (target->modified);
        EXPECT_EQ (target->parameterIds.size(), 3);
        EXPECT_TRUE (calls.calls.isEmpty());
    }
    // A drop through the cover that adds something selects the target and deselects the dragged.
    {
        // A control added after the display was built still gets a widget of its own.
        auto* more = addControl (C_dialModelID, 400);
        more->XaddDSPParameter (controltest::ownParameter (1, 0x55).release());
        auto* moreWidget = probeOf (*more);
        ASSERT_NE (moreWidget, nullptr);
        canvastest::RecordingListener moreCalls;
        moreWidget->XaddGUIComponentEditListener (&moreCalls);
        Drag drag { moreWidget };
        auto description = drag.description();
        // The interest check has to come first so the cover holds the drag when the drop arrives.
        cover.isInterestedInDragSource (details (description));
        cover.itemDropped (details (description));
        // The new parameter is appended after the three already held, at index 3.
        EXPECT_EQ (target->parameterIds.size(), 4);
        EXPECT_TRUE (target->parameterIds[3]->XisTheSame (more->parameterIds[0]));
        // A drop that adds something selects the target as a start, single, end series and
        // deselects the dragged widget.
        EXPECT_EQ (calls.calls, juce::StringArray ({ "start", "single", "end" }));
        EXPECT_EQ (moreCalls.calls, juce::StringArray ({ "deselect" }));
        EXPECT_FALSE (cover.dragOver);
        moreWidget->XremoveGUIComponentEditListener (&moreCalls);
    }
    targetWidget->XremoveGUIComponentEditListener (&calls);
}

TEST_F (ControlWidgetBaseTest, ThirtyTwoParametersStopFurtherDrops)
{
    auto* full = addControl (C_dialModelID, 10);
    auto* almost = addControl (C_dialModelID, 100);
    // full holds 32 parameters and almost holds 31; the source brings 3 more.
    for (int i = 0; i < 32; ++i)
        full->XaddDSPParameter (controltest::ownParameter (1, (juce::uint64) (0x100 + i)).release());
    for (int i = 0; i < 31; ++i)
        almost->XaddDSPParameter (controltest::ownParameter (1, (juce::uint64) (0x100 + i)).release());
    auto* source = addControl (C_dialModelID, 200);
    for (int i = 0; i < 3; ++i)
        source->XaddDSPParameter (controltest::ownParameter (1, (juce::uint64) (0x200 + i)).release());
    makeDisplay();
    Drag drag { probeOf (*source) };
    auto description = drag.description();

    // The drop reports true yet adds nothing to a control already holding 32, and it raises one
    // warning prompt.
    EXPECT_TRUE (probeOf (*full)->xperformDrop (XDragAndDropData::XfromDescription (description)));
    EXPECT_EQ (full->parameterIds.size(), 32);
    ASSERT_EQ (prompt.lines.size(), 1);
    // The prompt line joins two text-table entries and the two button labels with "|".
    EXPECT_EQ (prompt.lines[0], XLabelText::get (341) + "|" + XLiteral::get (358) + "|Ok|Cancel");
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);

    // The limit is checked before each dragged control: 31 takes all three.
    EXPECT_TRUE (probeOf (*almost)->xperformDrop (XDragAndDropData::XfromDescription (description)));
    // 31 plus all 3 gives 34, since the limit is not checked between parameters of one dragged
    // control.
    EXPECT_EQ (almost->parameterIds.size(), 34);
    // No second prompt, because the limit was not reached before the dragged control.
    EXPECT_EQ (prompt.lines.size(), 1);
}

TEST_F (ControlWidgetBaseTest, AGenericParameterDroppedOnAnUnboundControlMakesItGeneric)
{
    auto* target = addControl (C_dialModelID, 10);
    auto* source = addControl (C_dialModelID, 100);
    // The source is generic-bound with one generic parameter added straight to its list.
    source->XsetBindingKind (XControlBaseComponent::C_genericBinding);
    source->parameterIds.add (controltest::genericParameter (0, 100).release());
    auto* nonControllable = addControl (C_dialModelID, 200);
    nonControllable->nonControllable = true;
    makeDisplay();
    Drag drag { probeOf (*source) };
    auto description = drag.description();
    // A non-controllable target refuses even a generic parameter.
    EXPECT_FALSE (probeOf (*nonControllable)->xcheckDropOkay (XDragAndDropData::XfromDescription (description)));
    ASSERT_TRUE (probeOf (*target)->xcheckDropOkay (XDragAndDropData::XfromDescription (description)));
    EXPECT_TRUE (probeOf (*target)->xperformDrop (XDragAndDropData::XfromDescription (description)));
    // The unbound target takes the generic kind, and its binding points at the very parameter
    // object it now holds.
    EXPECT_EQ (target->XgetBindingKind(), XControlBaseComponent::C_genericBinding);
    ASSERT_EQ (target->parameterIds.size(), 1);
    EXPECT_NE (dynamic_cast<XDSPGenericParameterID*> (target->parameterIds[0]), nullptr);
    EXPECT_EQ (target->XgetBinding().XgetGenericParameter(), target->parameterIds[0]);
}

TEST_F (ControlWidgetBaseTest, EditAndSelectionCoversFollowModeAndSelection)
{
    auto* control = addControl (C_dialModelID);
    makeDisplay();
    auto* widget = probeOf (*control);
    // No edit cover is made while the widget is in control mode.
    EXPECT_EQ (widget->editCover, nullptr);
    widget->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    ASSERT_NE (widget->editCover, nullptr);
    EXPECT_EQ (widget->editCover->getParentComponent(), widget);
    EXPECT_EQ (widget->editCover->getBounds(), widget->getLocalBounds());

    // The edit cover hands the mouse to the widget's thumb handling: a click selects.
    canvastest::RecordingListener calls;
    widget->XaddGUIComponentEditListener (&calls);
    // A press on the edit cover is handled as thumb input: it selects the widget and starts a
    // move.
    widget->editCover->mouseDown (mouse (*widget->editCover, { 5, 5 }, left()));
    EXPECT_EQ (calls.calls, juce::StringArray ({ "single", "move start" }));

    // The selection cover goes on top of the edit cover, as the last child.
    widget->XsetSelectState (true);
    ASSERT_NE (widget->selectionCover, nullptr);
    EXPECT_EQ (widget->getChildren().getLast(), widget->selectionCover.get());
    EXPECT_EQ (widget->selectionCover->XgetFillColour(), XGUIConstant::C_controlSelectedColour);
    // Resizing the widget reflows both covers to its new bounds.
    widget->setSize (120, 90);
    EXPECT_EQ (widget->selectionCover->getBounds(), juce::Rectangle<int> (0, 0, 120, 90));
    EXPECT_EQ (widget->editCover->getBounds(), juce::Rectangle<int> (0, 0, 120, 90));
    widget->XsetSelectState (false);
    // Deselecting detaches the selection cover but keeps the object.
    EXPECT_EQ (widget->selectionCover->getParentComponent(), nullptr);

    widget->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    // Returning to control mode detaches the edit cover.
    EXPECT_EQ (widget->editCover->getParentComponent(), nullptr);
    // The preset highlight is kept only in control mode.
    widget->XsetPresetHighlightState (true);
    EXPECT_TRUE (widget->presetHighlight);
    widget->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    widget->XsetPresetHighlightState (false);
    EXPECT_TRUE (widget->presetHighlight);
    widget->XremoveGUIComponentEditListener (&calls);
}

} // namespace controlwidgetbasetest
