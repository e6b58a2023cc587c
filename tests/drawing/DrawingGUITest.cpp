/*
 * Tests the GUI objects the factory builds for drawing models. The fixture makes each one from a
 * fresh model and keeps it until tear-down. The checks cover size limits, the editing and
 * selection thumbs across mode and selection changes, and the popup menu and how its commands
 * reach listeners. They also cover shape hit tests, label layout and in-place editing, the web
 * browser's button row, and how page buttons and images pick and decode their pictures. Every
 * check drives the objects directly, without a window.
 */
#include "drawing/DrawingGUITestSupport.h"

namespace drawingguitest
{

using namespace drawingtest;

namespace
{
    // Lists the menu's item IDs in order, with -1 for each separator, so one comparison checks
    // both the commands and where the separators sit.
    juce::Array<int> itemIDs (juce::PopupMenu& menu)
    {
        juce::Array<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.add (it.getItem().isSeparator ? -1 : it.getItem().itemID);
        return ids;
    }
}

// Each of the seven kinds gets a GUI object built from a 5 by 4 model, which is below the 10 by 10
// minimum.
TEST_F (DrawingGUIFixture, EveryKindIsBuiltByTheFactoryWithTheDrawingLimits)
{
    const VelmarObjectID ids[] = { 70010, 70015, 112016, 70011, 70016, 70017, 112105 };
    for (auto id : ids)
    {
        SCOPED_TRACE (id);
        auto& gui = makeGUI<XGUIDrawingComponent> (id, 5, 4);
        // The GUI object names no further GUI object of its own.
        EXPECT_EQ (gui.guiObjectID, VELMAR_NO_OBJECT_ID);
        EXPECT_EQ (gui.minimumWidth, 10);
        EXPECT_EQ (gui.minimumHeight, 10);
        EXPECT_EQ (gui.maximumWidth, 2000);
        EXPECT_EQ (gui.maximumHeight, 2000);
        // A model smaller than the minimum is shown at 10.
        EXPECT_EQ (gui.getWidth(), 10);
        EXPECT_EQ (gui.getHeight(), 10);
        // The page button and web browser kinds are not inactive drawings; the other five are.
        EXPECT_EQ (id == 112016 || id == 112105, dynamic_cast<XGUIDrawingInactiveComponent*> (&gui) == nullptr);
    }
}

TEST_F (DrawingGUIFixture, ThumbsAreMadeOnceAndFollowModeAndSelection)
{
    auto& gui = makeGUI<XGUIDrawingComponent> (70010, 100, 40);
    ASSERT_NE (gui.editingThumb, nullptr);
    auto* editing = gui.editingThumb.get();
    EXPECT_EQ (editing->getParentComponent(), &gui);
    EXPECT_EQ (editing->XgetThumbRectangle(), juce::Rectangle<int> (0, 0, 100, 40));
    // The editing thumb covers the whole 100 by 40 area, so its hit test reaches the last pixel.
    EXPECT_TRUE (editing->hitTest (99, 39));

    gui.XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, false);
    EXPECT_TRUE (gui.supportDragAndDrop);   // same mode: the flag is not taken
    gui.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    // Leaving edit mode takes the editing thumb off the component without deleting it.
    EXPECT_EQ (editing->getParentComponent(), nullptr);
    gui.XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    // Going back to edit mode reattaches the same thumb rather than making a new one.
    EXPECT_EQ (gui.editingThumb.get(), editing);
    EXPECT_EQ (editing->getParentComponent(), &gui);

    gui.XsetSelectState (true);
    auto* selection = gui.selectionThumb.get();
    ASSERT_NE (selection, nullptr);
    // The selection thumb is made on first selection and added as the last child, so it sits above
    // every other child.
    EXPECT_EQ (gui.getIndexOfChildComponent (selection), gui.getNumChildComponents() - 1);
    gui.XsetSelectState (false);
    EXPECT_EQ (selection->getParentComponent(), nullptr);
    gui.XsetSelectState (true);
    EXPECT_EQ (gui.selectionThumb.get(), selection);

    // Both thumbs follow a resize of the component.
    gui.setSize (60, 30);
    EXPECT_EQ (selection->XgetThumbRectangle(), juce::Rectangle<int> (0, 0, 60, 30));
    EXPECT_EQ (editing->XgetThumbRectangle(), juce::Rectangle<int> (0, 0, 60, 30));
}

TEST_F (DrawingGUIFixture, PopupItemsOnlyForEditableModelsInEditMode)
{
    auto& gui = makeGUI<XGUIDrawingComponent> (70011);
    juce::PopupMenu menu;
    // An editable model in edit mode offers four commands. A non-editable model, or control mode,
    // offers none, yet XpreparePopup still returns true.
    EXPECT_TRUE (gui.XpreparePopup (&menu));
    // The framework drops a separator at the top of an empty menu.
    EXPECT_EQ (itemIDs (menu), juce::Array<int> ({ 41, 40, -1, 42, 43 }));

    gui.model->nonEditable = true;
    juce::PopupMenu none;
    EXPECT_TRUE (gui.XpreparePopup (&none));
    EXPECT_EQ (none.getNumItems(), 0);
    // nonEditable is reset here so that the control-mode check below tests the mode alone.
    gui.model->nonEditable = false;

    gui.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, true);
    juce::PopupMenu control;
    EXPECT_TRUE (gui.XpreparePopup (&control));
    EXPECT_EQ (control.getNumItems(), 0);

    // Commands go to the listeners, the last registered first.
    RecordingListener first, second;
    // Each listener starts with one recorded entry, so first.calls ends at 5: the seed plus one
    // call for each of the four commands.
    first.calls.add ("first");
    second.calls.add ("second");
    juce::StringArray order;
    first.onCall = [&] { order.add ("first"); };
    second.onCall = [&] { order.add ("second"); };
    gui.XaddGUIComponentEditListener (&first);
    gui.XaddGUIComponentEditListener (&second);
    for (int id : { 40, 41, 42, 43 })
        gui.XperformPopupAction (id);
    // Each command reaches both listeners, the one registered second first.
    EXPECT_EQ (order, juce::StringArray ({ "second", "first", "second", "first", "second", "first", "second", "first" }));
    EXPECT_EQ (first.calls.size(), 5);
    LogCapture log;
    gui.XperformPopupAction (44);
    EXPECT_EQ (toLines (log.lines()), Lines ({ "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=44" }));
    // The listeners are locals while the GUI lives on in the fixture until tear-down, so they are
    // removed before they go out of scope.
    gui.XremoveGUIComponentEditListener (&first);
    gui.XremoveGUIComponentEditListener (&second);
}

TEST_F (DrawingGUIFixture, ShapeHitTests)
{
    // An unfilled 100 by 100 rectangle is hit near its edges but not in its middle, unless it is
    // selected.
    auto& rectangle = makeGUI<XGUIDrawingRectangleComponent> (70011, 100, 100);
    EXPECT_TRUE (rectangle.hitTest (2, 50));
    EXPECT_TRUE (rectangle.hitTest (97, 50));
    EXPECT_FALSE (rectangle.hitTest (50, 50));
    rectangle.XsetSelectState (true);
    EXPECT_TRUE (rectangle.hitTest (50, 50));

    auto& filled = makeGUI<XGUIDrawingEllipseComponent> (70017, 100, 50, [] (XDrawingComponent& m)
    {
        dynamic_cast<XDrawingEllipseComponent&> (m).fillArea = true;
    });
    // A filled ellipse is also hit at its bounding corners, so its hit area is the whole 100 by 50
    // box.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (99, 49), juce::Point<int> (50, 25) })
        EXPECT_TRUE (filled.hitTest (p.x, p.y));

    auto& ellipse = makeGUI<XGUIDrawingEllipseComponent> (70017, 100, 50, [] (XDrawingComponent& m)
    {
        dynamic_cast<XDrawingEllipseComponent&> (m).lineThickness = 2;
    });
    // With a 2-pixel outline and no fill, only points near the curve hit. The centre and the
    // corner outside the curve miss; the top of the curve hits.
    EXPECT_FALSE (ellipse.hitTest (50, 25));
    EXPECT_TRUE (ellipse.hitTest (50, 1));
    EXPECT_FALSE (ellipse.hitTest (0, 0));

    struct LineCase { int type; juce::Point<int> point; bool hit; };
    const LineCase lines[] = {
        { 0, { 1, 1 }, true }, { 17, { 99, 49 }, true },
        { 1, { 50, 25 }, true }, { 1, { 50, 30 }, false }, { 4, { 3, 28 }, true },
        { 5, { 50, 1 }, true }, { 8, { 40, 25 }, false },
        { 9, { 50, 25 }, true }, { 9, { 10, 10 }, false }, { 13, { 10, 5 }, true }, { 16, { 90, 10 }, false },
    };
    // Each case builds a new 100 by 50 line of one type and checks one point. The table records
    // the expected hit area of each type, including types 0 and 17.
    for (const auto& c : lines)
    {
        auto& line = makeGUI<XGUIDrawingLineComponent> (70016, 100, 50, [&c] (XDrawingComponent& m)
        {
            dynamic_cast<XDrawingLineComponent&> (m).lineType = c.type;
        });
        EXPECT_EQ (line.hitTest (c.point.x, c.point.y), c.hit) << c.type << " " << c.point.toString();
    }

    // The three results fit twice and four times the argument with a floor of (10, 20). So 6 gives
    // (12, 24), but 4 gives (10, 20) rather than (8, 16).
    EXPECT_EQ (XGUIDrawingLineComponent::XgetArrowSize (4), juce::Point<float> (10, 20));
    EXPECT_EQ (XGUIDrawingLineComponent::XgetArrowSize (5), juce::Point<float> (10, 20));
    EXPECT_EQ (XGUIDrawingLineComponent::XgetArrowSize (6), juce::Point<float> (12, 24));
}

TEST_F (DrawingGUIFixture, LabelFontMarginAndEditing)
{
    // Zero and negative sizes still give a positive height of 0.1.
    EXPECT_FLOAT_EQ (XGUIDrawingLabelComponent::XgetFontHeight (0), 0.1f);
    EXPECT_FLOAT_EQ (XGUIDrawingLabelComponent::XgetFontHeight (-4), 0.1f);
    EXPECT_FLOAT_EQ (XGUIDrawingLabelComponent::XgetFontHeight (20000), 10000.0f);

    auto& bordered = makeGUI<XGUIDrawingLabelComponent> (70010, 100, 40);
    // With the default border colour the text sits 2 pixels inside each edge, so 100 by 40 leaves
    // 96 by 36 at (2, 2).
    EXPECT_EQ (bordered.textLabel->getBounds(), juce::Rectangle<int> (2, 2, 96, 36));
    auto& plain = makeGUI<XGUIDrawingLabelComponent> (70010, 100, 40, [] (XDrawingComponent& m) { m.borderColour = ""; });
    // An empty border colour, like a transparent one, leaves no inset.
    EXPECT_EQ (plain.textLabel->getBounds(), juce::Rectangle<int> (0, 0, 100, 40));
    auto& clear = makeGUI<XGUIDrawingLabelComponent> (70010, 100, 40, [] (XDrawingComponent& m) { m.borderColour = "transparentwhite"; });
    EXPECT_EQ (clear.textLabel->getBounds(), juce::Rectangle<int> (0, 0, 100, 40));

    auto& label = makeGUI<XGUIDrawingLabelComponent> (70010, 100, 40, [] (XDrawingComponent& m)
    {
        dynamic_cast<XDrawingLabelComponent&> (m).labelText = "old";
    });
    auto& model = modelOf<XDrawingLabelComponent> (label);
    EXPECT_EQ (label.textLabel->getText(), "old");

    // Committed when the editor closes without Escape.
    label.xeditMouseDoubleClick (canvastest::mouse (label, { 5, 5 }, canvastest::left()));
    ASSERT_NE (label.textLabel->getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (label.textLabel->getCurrentTextEditor()->isMultiLine());
    label.textLabel->getCurrentTextEditor()->setText ("new\nlines");
    // Closing without Escape writes the text to the model and marks it modified. The label stays
    // the first child, below any thumbs.
    label.textLabel->hideEditor (false);
    EXPECT_EQ (model.labelText, "new\nlines");
    EXPECT_TRUE (model.modified);
    EXPECT_EQ (label.getIndexOfChildComponent (label.textLabel.get()), 0);

    // Escape discards.
    label.xeditMouseDoubleClick (canvastest::mouse (label, { 5, 5 }, canvastest::left()));
    label.textLabel->getCurrentTextEditor()->setText ("dropped");
    // Closing with Escape leaves the model's text as it was.
    label.textLabel->hideEditor (true);
    EXPECT_EQ (model.labelText, "new\nlines");

    // A data pass sets the text without sending it back.
    model.labelText = "from model";
    model.modified = false;
    // Reading from the model changes the shown text without marking the model modified, so the
    // text is not sent back as an edit.
    label.XobtainDataFromModel();
    EXPECT_EQ (label.textLabel->getText(), "from model");
    EXPECT_FALSE (model.modified);

    // In control mode a double click does nothing.
    label.XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    // Here the plain mouseDoubleClick is sent; in control mode it opens no editor.
    label.mouseDoubleClick (canvastest::mouse (label, { 5, 5 }, canvastest::left()));
    EXPECT_EQ (label.textLabel->getCurrentTextEditor(), nullptr);
}

TEST_F (DrawingGUIFixture, WebBrowserButtonLayout)
{
    auto flags = [] (bool menu, bool back, bool forward, bool reload)
    {
        return [=] (XDrawingComponent& m)
        {
            auto& w = dynamic_cast<XDrawingWebBrowserComponent&> (m);
            w.showMenuBar = menu; w.showBack = back; w.showForward = forward; w.showReload = reload;
        };
    };
    auto& wide = makeGUI<XGUIDrawingWebBrowserComponent> (112105, 300, 200, flags (true, true, true, true));
    // SetUp disables web browsers, so no browser view is made and only the buttons are laid out.
    EXPECT_EQ (wide.browser, nullptr);
    // The row is centred in 296 pixels, the width less 4. Four 25-pixel buttons with three
    // 20-pixel gaps take 160, so home starts at (296 - 160) / 2 = 68 and each next button sits 45
    // further on. The row's y is 200 - 25 - 4 = 171.
    EXPECT_EQ (wide.homeButton->getBounds(), juce::Rectangle<int> (68, 171, 25, 25));
    EXPECT_EQ (wide.backButton->getBounds(), juce::Rectangle<int> (113, 171, 25, 25));
    EXPECT_EQ (wide.forwardButton->getBounds(), juce::Rectangle<int> (158, 171, 25, 25));
    EXPECT_EQ (wide.reloadButton->getBounds(), juce::Rectangle<int> (203, 171, 25, 25));

    auto& narrow = makeGUI<XGUIDrawingWebBrowserComponent> (112105, 100, 200, flags (true, true, true, true));
    // At 100 wide the row with gaps no longer fits, and the buttons sit side by side from 0.
    EXPECT_EQ (narrow.homeButton->getX(), 0);
    EXPECT_EQ (narrow.backButton->getX(), 25);
    EXPECT_EQ (narrow.reloadButton->getX(), 75);

    auto& loose = makeGUI<XGUIDrawingWebBrowserComponent> (112105, 300, 200, flags (false, true, false, false));
    ASSERT_NE (loose.backButton, nullptr);
    // With the menu bar off, the back button still exists but gets empty bounds.
    EXPECT_TRUE (loose.backButton->getBounds().isEmpty());

    // The back flag switched off deletes the button, on again makes a new one.
    auto& model = modelOf<XDrawingWebBrowserComponent> (wide);
    model.showBack = false;
    wide.XobtainDataFromModel();
    EXPECT_EQ (wide.backButton, nullptr);
    // Three buttons remain: 75 pixels plus two 20-pixel gaps put home at (296 - 75 - 40) / 2 = 90.
    EXPECT_EQ (wide.homeButton->getX(), (296 - 75 - 40) / 2);
    model.showBack = true;
    wide.XobtainDataFromModel();
    ASSERT_NE (wide.backButton, nullptr);
    // The new back button is added to the browser component again.
    EXPECT_EQ (wide.backButton->getParentComponent(), &wide);

    // Without an address the buttons do nothing (and there is no view to move).
    wide.buttonClicked (wide.backButton.get());
}

TEST_F (DrawingGUIFixture, PageButtonTypeChangeAndPicture)
{
    auto& button = makeGUI<XGUIDrawingPageButtonComponent> (112016, 80, 40);
    EXPECT_EQ (button.buttonType, 1);
    ASSERT_TRUE (button.icon.isValid());   // the blank picture, also for a text button
    auto& model = modelOf<XDrawingPageButtonComponent> (button);
    model.buttonType = 2;
    model.picture.name = "Main.png";
    model.picture.data = pngBytes (7, 3, juce::Colours::blue);
    // For type 2 the icon size comes from the decoded 7 by 3 picture.
    button.XobtainDataFromModel();
    EXPECT_EQ (button.buttonType, 2);
    EXPECT_EQ (button.iconWidth, 7);
    EXPECT_EQ (button.iconHeight, 3);

    // Bytes that declare a huge picture are not decoded.
    juce::MemoryBlock huge = pngBytes (1, 1, juce::Colours::red);
    // The PNG width field is set to 100000 while the data stays one pixel long. The picture is
    // refused with one log line, and the icon becomes invalid.
    putBigEndian (static_cast<char*> (huge.getData()) + 16, 100000);
    model.picture.data = huge;
    LogCapture log;
    button.XobtainDataFromModel();
    EXPECT_FALSE (button.icon.isValid());
    EXPECT_EQ (log.lines().size(), 1);
}

TEST_F (DrawingGUIFixture, ImagePictureResolution)
{
    // Pictures are looked up in a test data folder made for this test.
    XSystemSetting::C_Singleton.dataFolder = XmakeTestFolder ("drawing-gui-image").getFullPathName();
    auto& empty = makeGUI<XGUIDrawingImageComponent> (70015, 300, 300);
    int blankSize = 0;
    BinaryData::getNamedResource ("BlankImage_png", blankSize);
    const auto blank = juce::ImageFileFormat::loadFrom (BinaryData::getNamedResource ("BlankImage_png", blankSize), (size_t) blankSize);
    // Without a name the icon is the blank resource picture.
    EXPECT_EQ (empty.iconWidth, blank.getWidth());

    auto& named = makeGUI<XGUIDrawingImageComponent> (70015, 300, 300, [] (XDrawingComponent& m)
    {
        auto& i = dynamic_cast<XDrawingImageComponent&> (m);
        i.picture.name = "BlankImage.png";
        i.picture.reload = true;
    });
    // With reload set, the name BlankImage.png yields bytes of the blank resource's size, and the
    // reload flag is cleared afterwards.
    EXPECT_EQ ((int) modelOf<XDrawingImageComponent> (named).picture.data.getSize(), blankSize);
    EXPECT_FALSE (modelOf<XDrawingImageComponent> (named).picture.reload);

    auto& stored = makeGUI<XGUIDrawingImageComponent> (70015, 300, 300, [] (XDrawingComponent& m)
    {
        auto& i = dynamic_cast<XDrawingImageComponent&> (m);
        i.picture.name = "gone/away.png";
        i.picture.data = pngBytes (100, 50, juce::Colours::green);
    });
    // A name that cannot be found leaves the stored bytes in use, so the icon is 100 by 50.
    EXPECT_EQ (stored.iconWidth, 100);
    EXPECT_EQ (stored.iconHeight, 50);
}

} // namespace drawingguitest
