/*
 * Drives an XSelectableDisplay with synthetic mouse, wheel, popup and change events and checks
 * what it reports to its listeners and how it paints. Gestures go in as mouseDown, mouseDrag and
 * mouseUp on the display; a DisplayOwner registered with XaddSelectableDisplayListener records
 * what the display tells its owner as strings such as "selected", "swipe 1" or "zoom 0.01".
 * Several checks wait on the message loop with XpumpMessageLoopUntil because the rubber band,
 * popup results and change messages arrive asynchronously. The popup test needs a real X display
 * and is skipped without one.
 */
#include "gui/CanvasTestSupport.h"

namespace selectabledisplaygesturetest
{

using namespace canvastest;

namespace
{
    // Places a model at an exact rectangle, without a display order, so the rectangle tests
    // control the geometry fully.
    XSizableComponent& addItemAt (modeltest::TestContainer& container, int x, int y, int w, int h)
    {
        auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, &container, nullptr));
        model->x = x;
        model->y = y;
        model->width = w;
        model->height = h;
        container.XaddChild (model);
        return *model;
    }

    // A press at from and a release at to with the left button.
    void gesture (XSelectableDisplay& display, juce::Point<float> from, juce::Point<float> to)
    {
        // All three events use the left button so that the display treats the press as a rubber
        // band or swipe start.
        display.mouseDown (mouse (display, from, left()));
        display.mouseDrag (mouse (display, to, left(), from));
        display.mouseUp (mouse (display, to, left(), from));
    }

    // Counts wheel events that the display passes up to its parent instead of handling them.
    struct WheelParent : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++received; }
        int received = 0;
    };

    // Records the popup results it is given, in a place that outlives it.
    std::vector<int> popupResults;

    // Adds menu item 5 and lets a test decide with offer whether the display should show the menu
    // at all.
    struct PopupDisplay : XSelectableDisplay
    {
        using XSelectableDisplay::XSelectableDisplay;
        bool XprepareDisplayPopup (juce::PopupMenu* menu) override
        {
            menu->addItem (5, "Five");
            return offer;
        }
        void XperformDisplayPopupAction (int id) override { popupResults.push_back (id); }
        bool offer = true;
    };
}

TEST_F (CanvasFixture, SwipesAreClassedByTheirLargerMovement)
{
    struct Case { float dx, dy; const char* expected; };
    // Worked from these cases: a swipe needs at least 50 units on its larger axis (49 gives
    // nothing, 50 gives one); right is swipe 3, left swipe 2, down swipe 1 and up swipe 0, and a
    // tie such as 60 by 60 counts as vertical.
    const Case cases[] = {
        { 49.0f, 0.0f, nullptr }, { 50.0f, 0.0f, "swipe 3" }, { -50.0f, 10.0f, "swipe 2" }, { 60.0f, 60.0f, "swipe 1" },
        { -20.0f, -70.0f, "swipe 0" }, { 0.0f, -49.0f, nullptr }, { 10.0f, 80.0f, "swipe 1" },
    };
    for (const auto& c : cases)
    {
        XSelectableDisplay display (container.get());
        display.setBounds (0, 0, 400, 400);
        // In swipe mode the display reports a swipe instead of selecting; the band must still be
        // taken off after the release.
        display.swipeMode = true;
        DisplayOwner owner;
        display.XaddSelectableDisplayListener (&owner);
        gesture (display, { 200.0f, 200.0f }, { 200.0f + c.dx, 200.0f + c.dy });
        EXPECT_EQ (owner.calls, c.expected == nullptr ? juce::StringArray() : juce::StringArray (c.expected))
            << c.dx << "," << c.dy;
        EXPECT_EQ (display.rubberBand->getParentComponent(), nullptr);
    }
}

TEST_F (CanvasFixture, ARubberBandDraggedDownCatchesWhollyEnclosedObjectsOnly)
{
    // Spans x 50 to 80 and y 110 to 140, wholly inside the band drawn below.
    auto& inside = addItemAt (*container, 50, 110, 30, 30);
    // Spans x 90 to 120 and y 150 to 180, so it only overlaps the band's corner.
    auto& touching = addItemAt (*container, 90, 150, 30, 30);
    XSelectableDisplay display (container.get());
    display.setBounds (0, 0, 400, 400);
    display.XinstantiateContainerGUIComponent();
    DisplayOwner owner;
    display.XaddSelectableDisplayListener (&owner);
    auto* insideGUI = display.XgetChildComponent (inside.componentID);
    auto* touchingGUI = display.XgetChildComponent (touching.componentID);

    // From (100, 100) to (40, 160): left 40, right 100, top 100, bottom 160, downwards.
    display.mouseDown (mouse (display, { 100.0f, 100.0f }, left()));
    EXPECT_EQ (display.rubberBand->getParentComponent(), &display);
    display.mouseDrag (mouse (display, { 40.0f, 160.0f }, left(), { 100.0f, 100.0f }));
    // The band's size is updated asynchronously; it keeps its press point as x and grows to width
    // -60 when dragged left.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return display.rubberBand->width == -60; }, 5000));
    EXPECT_EQ (display.rubberBand->x, 100);
    EXPECT_EQ (display.rubberBand->height, 60);
    display.mouseUp (mouse (display, { 40.0f, 160.0f }, left(), { 100.0f, 100.0f }));
    // Dragged downwards, the band only catches objects it wholly encloses, so touching is left
    // out.
    EXPECT_EQ (display.selectedComponents, (juce::Array<XGUISizableComponent*> { dynamic_cast<XGUISizableComponent*> (insideGUI) }));
    EXPECT_EQ (display.rubberBand->getParentComponent(), nullptr);
    // The listener hears once, with the display itself as the container that changed its
    // selection.
    EXPECT_EQ (owner.calls, juce::StringArray ("selected"));
    EXPECT_EQ (owner.last, static_cast<XBaseContainer*> (&display));

    // The same band dragged upwards also catches what it touches.
    gesture (display, { 40.0f, 160.0f }, { 100.0f, 100.0f });
    EXPECT_EQ (display.selectedComponents.size(), 2);
    EXPECT_TRUE (display.selectedComponents.contains (dynamic_cast<XGUISizableComponent*> (touchingGUI)));
}

TEST_F (CanvasFixture, AClickOrANarrowBandClearsTheSelectionAndStillTellsTheListeners)
{
    auto& item = addItemAt (*container, 50, 50, 30, 30);
    XSelectableDisplay display (container.get());
    display.setBounds (0, 0, 400, 400);
    display.XinstantiateContainerGUIComponent();
    DisplayOwner owner;
    display.XaddSelectableDisplayListener (&owner);
    display.XguiComponentMultipleSelectRequestHandler (display.XgetChildComponent (item.componentID));

    // A press and release at the same point clears the selection.
    gesture (display, { 10.0f, 10.0f }, { 10.0f, 10.0f });
    EXPECT_TRUE (display.selectedComponents.isEmpty());
    // A band 9 units high is also treated as a click and clears the selection.
    gesture (display, { 40.0f, 40.0f }, { 70.0f, 49.0f });   // 30 by 9 units
    EXPECT_TRUE (display.selectedComponents.isEmpty());
    // Each of the two gestures tells the listeners, even though the selection was already empty
    // for the second.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "selected", "selected" }));
}

TEST_F (CanvasFixture, TheWheelZoomsWithCtrlAndOtherwiseGoesToTheParent)
{
    WheelParent parent;
    XSelectableDisplay display (container.get());
    parent.addAndMakeVisible (display);
    DisplayOwner owner;
    display.XaddSelectableDisplayListener (&owner);
    auto wheel = [] (float dy, bool inertial)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = dy;
        details.isInertial = inertial;
        return details;
    };
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    display.mouseWheelMove (mouse (display, { 5.0f, 5.0f }, ctrl), wheel (0.5f, false));
    display.mouseWheelMove (mouse (display, { 5.0f, 5.0f }, ctrl), wheel (-0.5f, false));
    // With Ctrl, a wheel delta of 0.5 is reported as a zoom of 0.01 and -0.5 as -0.01, and the
    // parent gets nothing.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "zoom 0.01", "zoom -0.01" }));
    EXPECT_EQ (parent.received, 0);

    // A zero delta with Ctrl, and any delta without Ctrl, is passed to the parent instead of
    // zooming.
    display.mouseWheelMove (mouse (display, { 5.0f, 5.0f }, ctrl), wheel (0.0f, false));
    display.mouseWheelMove (mouse (display, { 5.0f, 5.0f }, {}), wheel (0.5f, false));
    EXPECT_EQ (parent.received, 2);
    // Inertial wheel events are dropped entirely: no zoom and nothing for the parent.
    display.mouseWheelMove (mouse (display, { 5.0f, 5.0f }, ctrl), wheel (0.5f, true));
    display.mouseWheelMove (mouse (display, { 5.0f, 5.0f }, {}), wheel (0.5f, true));
    EXPECT_EQ (parent.received, 2);
    EXPECT_EQ (owner.calls.size(), 2);
}

TEST_F (CanvasFixture, APopupResultArrivingAfterTheDisplayIsGoneIsDropped)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    popupResults.clear();
    {
        PopupDisplay display (container.get());
        // With offer false the display shows no menu, so there is none to dismiss.
        display.offer = false;
        display.mouseDown (mouse (display, { 5.0f, 5.0f }, right()));
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    }
    {
        PopupDisplay display (container.get());
        display.mouseDown (mouse (display, { 5.0f, 5.0f }, right()));
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        // Dismissing a shown menu delivers result 0 asynchronously to XperformDisplayPopupAction.
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return ! popupResults.empty(); }, 5000));
        EXPECT_EQ (popupResults, std::vector<int> { 0 });
    }
    popupResults.clear();
    {
        auto display = std::make_unique<PopupDisplay> (container.get());
        display->mouseDown (mouse (*display, { 5.0f, 5.0f }, right()));
        // The display is destroyed while its menu is still open, so the result arriving after the
        // dismissal must be dropped.
        display.reset();
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        XdeliverPostedMessages();
        EXPECT_TRUE (popupResults.empty());
    }
}

TEST_F (CanvasFixture, TheDisplayPopupRefusesUnknownItems)
{
    LogCapture log;
    XSelectableDisplay display (container.get());
    // 0 is taken silently; only an unknown nonzero item such as 7 is logged.
    display.XperformDisplayPopupAction (0);
    display.XperformDisplayPopupAction (7);
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=7" }));
}

TEST_F (CanvasFixture, EditorTilesArePaintedInEditModeOnly)
{
    XSelectableDisplay display (container.get());
    display.setBounds (0, 0, 100, 100);
    display.editorTiles = true;
    auto snapshot = [&] { return display.createComponentSnapshot ({ 0, 0, 100, 100 }); };
    auto tiled = snapshot();
    // In edit mode with editorTiles set, the background is drawn from the tile image.
    EXPECT_EQ (tiled.getPixelAt (3, 3), XGUIConstant::C_editorTileImageData.getPixelAt (3, 3));
    display.darkEditorTiles = true;
    display.repaint();
    // darkEditorTiles switches to the black tile image.
    EXPECT_EQ (snapshot().getPixelAt (3, 3), XGUIConstant::C_editorTileBlackImageData.getPixelAt (3, 3));

    // In control mode the tiles give way to the background colour once hasBackgroundColour is set.
    display.XsetGUIContainerMode (VELMAR_GUI_CONTROL_MODE);
    display.hasBackgroundColour = true;
    display.backgroundColour = juce::Colours::navy;
    EXPECT_EQ (snapshot().getPixelAt (3, 3), juce::Colours::navy);
}

TEST_F (CanvasFixture, TheDisplayPassesChangeMessagesOn)
{
    XSelectableDisplay display (container.get());
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    display.addChangeListener (&counter);
    juce::ChangeBroadcaster other;
    // The display listens to another broadcaster and passes each change message on to its own
    // listeners.
    other.addChangeListener (&display);
    other.sendChangeMessage();
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return counter.count == 1; }, 5000));
    // Both registrations are undone before the locals go, in reverse order of setup.
    other.removeChangeListener (&display);
    display.removeChangeListener (&counter);
}

} // namespace selectabledisplaygesturetest
