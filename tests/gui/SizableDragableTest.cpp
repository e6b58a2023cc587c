/*
 * Tests the sizable, draggable GUI object that a factory builds for a model: size limits, resize
 * handles, drag requests, selection, mode-dependent mouse handling, listener bookkeeping and
 * painting. SizableFixture makes a model in the container, asks the factory for its GUI object
 * with the model as extra, and registers a RecordingListener that records each edit request as a
 * string such as "move start" or "drag 10 10 -10 -10". GUIItem also records its own control-mode
 * and edit callbacks in calls. Drags report their deltas as x, y, width and height changes rounded
 * to whole units. Several tests use the static XGUIDragableComponent dragging state, which they
 * reset so it does not carry into later tests.
 */
#include "gui/CanvasTestSupport.h"

namespace sizabledragabletest
{

using namespace canvastest;

namespace
{
    struct SizableFixture : CanvasFixture
    {
        // A model in the container and its GUI object made by the factory (parent: display).
        GUIItem& makeItem (int x, int y, int w, int h, XComponent* parent = nullptr)
        {
            model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, container.get(), nullptr));
            model->x = x;
            model->y = y;
            model->width = w;
            model->height = h;
            container->XaddChild (model);
            gui.reset (dynamic_cast<GUIItem*> (XBaseObject::XcreateObject (model->guiObjectID, parent, model)));
            gui->XaddGUIComponentEditListener (&listener);
            return *gui;
        }

        void TearDown() override
        {
            // The GUI object is destroyed before the base fixture's own teardown runs.
            gui.reset();
            CanvasFixture::TearDown();
        }

        XSizableComponent* model = nullptr;
        std::unique_ptr<GUIItem> gui;
        RecordingListener listener;
    };
}

TEST_F (SizableFixture, ASmallModelIsRaisedToTheMinimumAndCorrected)
{
    // A 5 by 5 model is raised to 10 by 10 on the GUI object and written back to the model.
    auto& item = makeItem (7, 8, 5, 5);
    EXPECT_EQ (item.width, 10);
    EXPECT_EQ (item.height, 10);
    EXPECT_EQ (model->width, 10);
    EXPECT_EQ (model->height, 10);
    EXPECT_EQ (item.x, 7);
    // The GUI object shares the model's componentID but has no GUI object ID of its own.
    EXPECT_EQ (item.XBaseObject::componentID, model->componentID);
    EXPECT_EQ (item.guiObjectID, VELMAR_NO_OBJECT_ID);
    EXPECT_EQ (item.operatingMode, VELMAR_GUI_EDIT_MODE);
    EXPECT_TRUE (item.supportDragAndDrop);
}

TEST_F (SizableFixture, HandlesSendDragRequestsByTheirType)
{
    auto& item = makeItem (0, 0, 50, 50);
    struct Case { VelmarThumbType type; const char* expected; };
    // A drag of 10 by 10 on each handle: type 0 moves the top-left corner (x +10, y +10, width
    // -10, height -10), 1 the top-right, 2 the bottom-left and 3 the bottom-right (width +10,
    // height +10).
    for (const auto& c : { Case { 0, "drag 10 10 -10 -10" }, Case { 1, "drag 0 10 10 -10" }, Case { 2, "drag 10 0 -10 10" },
                           Case { 3, "drag 0 0 10 10" } })
    {
        listener.calls.clear();
        item.XperformThumbAction (c.type, VELMAR_THUMB_START, 0, 0, -1);
        item.XperformThumbAction (c.type, VELMAR_THUMB_DRAG, 10.0, 10.0, -1);
        item.XperformThumbAction (c.type, VELMAR_THUMB_END, 0, 0, -1);
        EXPECT_EQ (listener.calls, juce::StringArray ({ "move start", c.expected, "move end" })) << c.type;
    }
    listener.calls.clear();
    LogCapture log;
    // Handle type 4 and action 5 are out of range; both are logged and neither reaches the
    // listener.
    item.XperformThumbAction (4, VELMAR_THUMB_DRAG, 10.0, 10.0, -1);
    item.XperformThumbAction (0, 5, 0, 0, -1);
    EXPECT_TRUE (listener.calls.isEmpty());
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:4",
                                               "XGUISizableComponent->XperformThumbAction : Invalid Thumb action:5" }));
}

TEST_F (SizableFixture, AThumbTurnsItsMouseIntoActionsOfItsOwner)
{
    auto& item = makeItem (0, 0, 50, 50);
    // A handle of type 3, the bottom-right corner, owned by item.
    XGUIThumb thumb (3, juce::Colours::red, 8, 8, &item);
    thumb.mouseDown (mouse (thumb, { 2.0f, 2.0f }, left()));
    // The drag of 10.4 by 19.6 is reported rounded, as 10 and 20.
    thumb.mouseDrag (mouse (thumb, { 12.4f, 21.6f }, left(), { 2.0f, 2.0f }));
    thumb.mouseUp (mouse (thumb, { 12.0f, 22.0f }, left(), { 2.0f, 2.0f }));
    // A right-button press on the handle adds nothing to the recorded calls.
    thumb.mouseDown (mouse (thumb, { 2.0f, 2.0f }, right()));
    EXPECT_EQ (listener.calls, juce::StringArray ({ "move start", "drag 0 0 10 20", "move end" }));
    EXPECT_EQ (thumb.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor));
}

TEST_F (SizableFixture, MovesKeepTheMinimumAndMarkTheDesignOnlyWhenSomethingChanged)
{
    auto& item = makeItem (100, 100, 50, 40);
    item.XstartMoveResize();
    EXPECT_TRUE (item.moving);
    // The last argument false leaves the move unapplied, so x stays 100.
    item.XdragMoveResize (30, 0, -45, 0, false);   // not applied
    EXPECT_EQ (item.x, 100);
    // Applied: x 100 + 30 = 130, y 100 - 20 = 80, width 50 - 45 = 5 raised to the minimum 10,
    // height 40 + 5 = 45, all written to the model too.
    item.XdragMoveResize (30, -20, -45, 5, true);
    EXPECT_EQ (item.x, 130);
    EXPECT_EQ (item.y, 80);
    EXPECT_EQ (item.width, 10);                     // not narrower than the minimum
    EXPECT_EQ (item.height, 45);
    EXPECT_EQ (model->x, 130);
    EXPECT_EQ (item.getBounds(), juce::Rectangle<int> (130, 80, 10, 45));
    // Cleared so that the check below shows XendMoveResize itself marks the design.
    model->modified = false;
    item.XendMoveResize();
    EXPECT_TRUE (model->modified);
    EXPECT_FALSE (item.moving);

    model->modified = false;
    // A start and end with nothing changed must leave the model unmarked.
    item.XstartMoveResize();
    item.XendMoveResize();
    EXPECT_FALSE (model->modified);
    EXPECT_EQ (model->width, 10);
}

TEST_F (SizableFixture, ARubberBandThatTouchesCatchesOnlyWhenNotWholly)
{
    auto& item = makeItem (100, 100, 50, 40);
    // The item spans 100 to 150 and 100 to 140; a band ending at 100 only touches it, so it is
    // caught only when wholly is false.
    EXPECT_FALSE (item.XcheckMultipleSelect (0, 0, 100, 100, true));
    EXPECT_TRUE (item.XcheckMultipleSelect (0, 0, 100, 100, false));
    // A band exactly equal to the item counts as enclosing it.
    EXPECT_TRUE (item.XcheckMultipleSelect (100, 100, 150, 140, true));
    // Each catch tells the listener once; the refused first check told it nothing.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "multiple", "multiple" }));

    int l = 1000, t = 1000, r = 0, b = 0, gw = 0, gh = 0, sw = -100, sh = -100;
    // The left, top, right and bottom values are widened to the item's edges, from 1000 and 0 down
    // to 100 and up to 150 and 140.
    item.XcalculateBoundingBox (l, t, r, b, gw, gh, sw, sh);
    EXPECT_EQ (juce::Array<int> ({ l, t, r, b, gw, gh, sw, sh }), juce::Array<int> ({ 100, 100, 150, 140, 2950, 2960, -40, -30 }));
}

TEST_F (SizableFixture, SelectionShowsHandlesOnlyOnAnEditor)
{
    // On a runtime display: no handles, but the cursor changes.
    XSelectableDisplay runtime (container.get());
    auto& onRuntime = makeItem (100, 100, 50, 40, &runtime);
    onRuntime.XsetSelectState (true);
    // A selected object on a runtime display gets no resize handles, only the move cursor.
    EXPECT_EQ (onRuntime.resizeThumbs[0], nullptr);
    EXPECT_EQ (onRuntime.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor));
    // Freed before the runtime display goes out of scope.
    gui.reset();

    XBaseEditor edit (container.get());
    auto& onEditor = makeItem (100, 100, 50, 40, &edit);
    onEditor.XsetSelectState (true);
    ASSERT_NE (onEditor.resizeThumbs[3], nullptr);
    // Four 8 by 8 handles at the corners: the right ones at 150 - 8 = 142 and the lower ones at
    // 140 - 8 = 132.
    const juce::Rectangle<int> expected[4] = { { 100, 100, 8, 8 }, { 142, 100, 8, 8 }, { 100, 132, 8, 8 }, { 142, 132, 8, 8 } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (onEditor.resizeThumbs[i]->getParentComponent(), &edit);
        EXPECT_EQ (onEditor.resizeThumbs[i]->getBounds(), expected[i]);
    }
    // Deselecting removes the handles from the editor as well as from the item.
    onEditor.XsetSelectState (false);
    EXPECT_EQ (onEditor.resizeThumbs[0], nullptr);
    for (auto* child : edit.getChildren())
        EXPECT_EQ (dynamic_cast<XGUIThumb*> (child), nullptr);
    gui.reset();
}

TEST_F (SizableFixture, EditModeGesturesGoToTheDisplay)
{
    auto& item = makeItem (0, 0, 50, 50);
    item.mouseDown (mouse (item, { 5.0f, 5.0f }, left()));
    // The drag of 12.6 by -0.6 from the press point is reported as 13 and -1.
    item.mouseDrag (mouse (item, { 17.6f, 4.4f }, left(), { 5.0f, 5.0f }));
    item.mouseUp (mouse (item, { 17.6f, 4.4f }, left(), { 5.0f, 5.0f }));
    // A left (true) press toggles the selection and starts a move, instead of a single select.
    item.mouseDown (mouse (item, { 5.0f, 5.0f }, left (true)));
    item.mouseDoubleClick (mouse (item, { 5.0f, 5.0f }, left()));
    EXPECT_EQ (listener.calls, juce::StringArray ({ "single", "move start", "drag 13 -1 0 0", "move end", "toggle", "move start",
                                                    "double" }));
}

TEST_F (SizableFixture, ControlModeHandsTheMouseToTheKindUnlessCtrlIsHeld)
{
    auto& item = makeItem (0, 0, 50, 50);
    item.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    struct Case { bool selected; juce::ModifierKeys mods; const char* control; const char* edit; };
    // In control mode a plain press goes to the object's own control handler and takes focus; a
    // left (true) press, selected or not, still edits.
    const Case downs[] = {
        { false, left(), "control down", "focus" },
        { false, right(), "control down", "focus" },
        { false, left (true), nullptr, "toggle,move start" },
        { true, left(), "control down", "focus" },
        { true, left (true), nullptr, "toggle,move start" },
    };
    for (const auto& c : downs)
    {
        item.selected = c.selected;
        item.calls.clear();
        listener.calls.clear();
        item.mouseDown (mouse (item, { 5.0f, 5.0f }, c.mods));
        EXPECT_EQ (item.calls, c.control == nullptr ? juce::StringArray() : juce::StringArray (c.control));
        EXPECT_EQ (listener.calls.joinIntoString (","), juce::String (c.edit));
    }

    // Mouse up: never an end of move without Ctrl; a right button on a selected widget selects and pops up.
    item.selected = false;
    listener.calls.clear();
    item.calls.clear();
    // A plain release goes to the control handler and never ends a move.
    item.mouseUp (mouse (item, { 5.0f, 5.0f }, left()));
    EXPECT_EQ (item.calls, juce::StringArray ("control up"));
    EXPECT_TRUE (listener.calls.isEmpty());
    item.mouseUp (mouse (item, { 5.0f, 5.0f }, left (true)));
    EXPECT_EQ (listener.calls, juce::StringArray ("move end"));
    item.selected = true;
    listener.calls.clear();
    // A right-button release on a selected object asks for a single select.
    item.mouseUp (mouse (item, { 5.0f, 5.0f }, right()));
    EXPECT_EQ (listener.calls, juce::StringArray ("single"));

    item.calls.clear();
    // Without left (true), drags and double clicks in control mode go to the control handlers.
    item.mouseDrag (mouse (item, { 15.0f, 5.0f }, left(), { 5.0f, 5.0f }));
    item.mouseDoubleClick (mouse (item, { 5.0f, 5.0f }, left()));
    EXPECT_EQ (item.calls, juce::StringArray ({ "control drag", "control double" }));
}

TEST_F (SizableFixture, ACtrlDragListsTheSelectionOnceAndOnlyOneDragRuns)
{
    auto& item = makeItem (0, 0, 50, 50);
    item.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    XSizableComponent otherModel;
    GUIItem other (&otherModel);
    // The recording listener answers the selection request with this list as given, duplicates
    // included.
    listener.selection = { &other, &item };
    item.mouseDrag (mouse (item, { 15.0f, 5.0f }, left (true), { 5.0f, 5.0f }));
    EXPECT_TRUE (XGUIDragableComponent::C_draggingComponent);
    // The dragged object is listed first, followed by the listener's answer unchanged.
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents, (juce::Array<XBaseObject*> { &item, &other, &item }));
    // The display's answer adds each selected object once; here the recording listener does
    // not, so check that the dragable asked exactly once.
    EXPECT_EQ (listener.calls, juce::StringArray ("selected list"));
    // A second start must not ask the listener for the selection again.
    item.xstartDraggingComponent();
    EXPECT_EQ (listener.calls.size(), 1);
    // The release ends the drag and clears the static flag.
    item.mouseUp (mouse (item, { 5.0f, 5.0f }, left()));
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponent);
}

TEST_F (CanvasFixture, ADisplayListsEachSelectedObjectOnceAfterTheDraggedOne)
{
    for (int i = 0; i < 3; ++i)
    {
        auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, container.get(), nullptr));
        // Three models spread 60 units apart; none has a display order set.
        model->x = 60 * i;
        container->XaddChild (model);
    }
    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();
    auto* a = dynamic_cast<GUIItem*> (display.children[0]);
    auto* b = dynamic_cast<GUIItem*> (display.children[1]);
    auto* c = dynamic_cast<GUIItem*> (display.children[2]);
    display.XsetGUIContainerMode (VELMAR_GUI_CONTROL_MODE);
    // c is selected before b, so the selection order is c then b.
    display.XguiComponentMultipleSelectRequestHandler (c);
    display.XguiComponentMultipleSelectRequestHandler (b);
    b->mouseDrag (mouse (*b, { 15.0f, 5.0f }, left (true), { 5.0f, 5.0f }));
    // The dragged object b comes first and each other selected object follows once, so b is not
    // listed twice.
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents, (juce::Array<XBaseObject*> { b, c }));
    // Cleared by hand because no release is sent, so the static flag would otherwise leak into
    // later tests.
    XGUIDragableComponent::C_draggingComponent = false;
    juce::ignoreUnused (a);
}

TEST_F (SizableFixture, ASelectThumbForwardsItsActionsByMode)
{
    auto& item = makeItem (0, 0, 50, 50);
    // In edit mode action 2 goes to the object's own edit double-click handler.
    item.XperformControlThumbAction (2, mouse (item, { 5.0f, 5.0f }, left()));
    // Action 3 moves by the mouse offset from the press, 20 by 0, and action 0 ends the move.
    item.XperformControlThumbAction (3, mouse (item, { 25.0f, 5.0f }, left(), { 5.0f, 5.0f }));
    item.XperformControlThumbAction (0, mouse (item, { 5.0f, 5.0f }, left()));
    EXPECT_EQ (item.calls, juce::StringArray ("edit double"));
    EXPECT_EQ (listener.calls, juce::StringArray ({ "drag 20 0 0 0", "move end" }));
    item.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    listener.calls.clear();
    // In control mode the same action 2 is sent to the listener as a double click.
    item.XperformControlThumbAction (2, mouse (item, { 5.0f, 5.0f }, left()));
    EXPECT_EQ (listener.calls, juce::StringArray ("double"));
}

TEST_F (CanvasFixture, TheGUIObjectBaseRefusesClonesAndUnknownPopupItems)
{
    XSizableComponent model;
    GUIItem item (&model);
    GUIItem target (nullptr);
    LogCapture log;
    item.XobjectClone (&target, true);
    // Item 0 is accepted silently; only 7 is logged as invalid.
    item.XperformPopupAction (0);
    item.XperformPopupAction (7);
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!",
                                               "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=7" }));
}

TEST_F (CanvasFixture, ListenersAreKeptOnceAndMayLeaveDuringACall)
{
    XSizableComponent model;
    GUIItem item (&model);
    RecordingListener first, second, third;
    item.XaddGUIComponentEditListener (&first);
    item.XaddGUIComponentEditListener (&second);
    // Adding the same listener twice, or a null one, is ignored, leaving three.
    item.XaddGUIComponentEditListener (&second);
    item.XaddGUIComponentEditListener (nullptr);
    item.XaddGUIComponentEditListener (&third);
    EXPECT_EQ (item.listeners.size(), 3);
    item.XremoveGUIComponentEditListener (&third);
    // Removing an absent listener is harmless, and re-adding third puts it back as the newest.
    item.XremoveGUIComponentEditListener (&third);
    item.XaddGUIComponentEditListener (&third);

    juce::StringArray order;
    first.onCall = [&] { order.add ("first"); };
    second.onCall = [&] { order.add ("second"); item.XremoveGUIComponentEditListener (&second); };
    third.onCall = [&] { order.add ("third"); };
    item.XtriggerContainerSelect();
    // Listeners are called newest first; second removing itself during its call does not stop
    // first being called.
    EXPECT_EQ (order, juce::StringArray ({ "third", "second", "first" }));
}

TEST_F (CanvasFixture, AListenerTakenOffDuringACallIsNotAskedAndOneAddedWaitsForTheNext)
{
    XSizableComponent model;
    GUIItem item (&model);
    RecordingListener first, second, third, fourth;
    for (auto* l : { &first, &second, &third })
        item.XaddGUIComponentEditListener (l);

    juce::StringArray order;
    first.onCall = [&] { order.add ("first"); };
    second.onCall = [&] { order.add ("second"); };
    third.onCall = [&]
    {
        order.add ("third");
        // Only on the first round does third remove second and add fourth.
        if (order.size() == 1)
        {
            item.XremoveGUIComponentEditListener (&second);
            item.XaddGUIComponentEditListener (&fourth);
        }
    };
    fourth.onCall = [&] { order.add ("fourth"); };
    item.XtriggerContainerSelect();
    // second, removed during the call, is not asked, and fourth, added during it, is not asked in
    // the same round.
    EXPECT_EQ (order, juce::StringArray ({ "third", "first" }));
    order.clear();
    item.XtriggerContainerSelect();
    // On the next round fourth, as the newest, is called first.
    EXPECT_EQ (order, juce::StringArray ({ "fourth", "third", "first" }));
}

TEST_F (CanvasFixture, AGUIObjectOutlivingItsModelTouchesNothing)
{
    auto model = std::make_unique<modeltest::TestNamed>();
    model->x = 5;
    GUIItem item (model.get());
    item.XobjectInitialize();
    model->x = 25;
    model->sendChangeMessage();
    // The model's change message is handled asynchronously, copying the new x into the GUI object.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return item.x == 25; }, 5000));

    XSizableComponent other;
    // A destroyed notice for some other object leaves the model in place.
    item.XcomponentDestroyedHandler (&other);
    EXPECT_EQ (item.model, model.get());
    // Destroying the model clears the GUI object's model pointer through its destroyed-listener.
    model.reset();
    EXPECT_EQ (item.model, nullptr);
    // With no model, change callbacks, loading and updating must touch nothing; loading still
    // reports success and updating reports failure.
    item.changeListenerCallback (nullptr);
    XPropertyDataList list;
    juce::var value (3);
    EXPECT_TRUE (item.XloadPropertyAttributes (list, true, true));
    EXPECT_FALSE (item.XupdatePropertyAttributes (VELMAR_PROP_WIDTH, value));
}

TEST_F (CanvasFixture, TransparentWhiteBodiesAndBordersAreNotPainted)
{
    modeltest::TestNamed model;
    model.width = 40;
    model.height = 30;
    GUIItem item (&model);
    item.XobjectInitialize();
    item.setBounds (0, 0, 40, 30);
    // With transparent white for both, neither the body nor the border is painted, so the pixels
    // keep alpha 0.
    item.fillColour = juce::Colours::transparentWhite;
    item.borderColour = juce::Colours::transparentWhite;
    auto image = item.createComponentSnapshot ({ 0, 0, 40, 30 });
    EXPECT_EQ (image.getPixelAt (1, 15).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 15).getAlpha(), 0);

    item.fillColour = juce::Colours::green;
    item.borderColour = juce::Colours::yellow;
    image = item.createComponentSnapshot ({ 0, 0, 40, 30 });
    EXPECT_EQ (image.getPixelAt (20, 15), juce::Colours::green);
    // The yellow border is blended over the green body, so only a lower bound on red is checked.
    EXPECT_GT (image.getPixelAt (1, 15).getRed(), 0x70);   // the border line, blended over the body

    item.selected = true;
    image = item.createComponentSnapshot ({ 0, 0, 40, 30 });
    // A selected object draws its border in orange over the normal border colour.
    EXPECT_EQ (image.getPixelAt (1, 15), juce::Colours::orange);
}

} // namespace sizabledragabletest
