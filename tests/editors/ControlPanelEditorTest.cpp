/*
 * Tests the control panel editors built on a PanelFixture page. The tests check which editor class
 * the object factory makes for each ID, and that the mini and tolva editors refuse drops. They
 * check how the page's colour name and picture bytes decide the background, the tile shade and the
 * empty-page hint. They check how the drop-or-paste gate places objects inside the page, and how
 * it refuses objects the page's device cannot take while leaving page, selection and undo as they
 * were. Further tests cover how edit and control mode reach the widgets and their labels, and full
 * editing in an XEditorHostWindow with mouse, keys, undo and a library drop. The fixture's page,
 * device, prompt and helpers such as makeEditor, addControl, guiOf and state() are shared by every
 * test.
 */
#include "editors/PanelEditorTestSupport.h"
#include "controls/XControlBindingFactory.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "editors/XMiniControlPanelEditor.h"
#include "editors/XTolvaControlPanelEditor.h"
#include "support/XTestPictures.h"
#include "definitions/XParameterDefinition.h"
#include "editors/XComponentSelectionPanel.h"
#include "gui/look/XLookAndFeel.h"
#include "support/XEditorHostWindow.h"

namespace controlpaneleditortest
{

using namespace paneleditortest;

namespace
{
    // A picture's PNG bytes: one colour over the whole picture.
    juce::MemoryBlock pngOf (int width, int height, juce::Colour colour)
    {
        // The image is created cleared and then filled with colour over its whole bounds, so every
        // pixel has that colour; a failed encode fails the test and returns whatever the stream
        // holds.
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    // Records what a control tells its widgets.
    struct OnlineRecorder : XControlComponentListener
    {
        // Keeps each online-status report in the order it arrives; value changes are ignored.
        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool online) override { states.add (online); }
        void XcontrolComponentValueChangedHandler (XBaseObject*) override {}
        juce::Array<bool> states;
    };

    bool greyish (juce::Colour c)
    {
        // True when each channel is within 39 of 128; the tests count such pixels to tell whether
        // the grey hint is drawn.
        return std::abs (c.getRed() - 128) < 40 && std::abs (c.getGreen() - 128) < 40 && std::abs (c.getBlue() - 128) < 40;
    }

    // Adds nothing to PanelFixture; it gives these tests their own suite name.
    class ControlPanelEditorTest : public PanelFixture {};
}

TEST_F (ControlPanelEditorTest, FactoryMakesEachPanelEditorKindForItsIDs)
{
    struct Case { VelmarObjectID id; const char* kind; };
    const Case cases[] = {
        { 220002, "page" }, { 220003, "page" }, { 220004, "page" }, { 220006, "page" }, { 220008, "page" },
        { 220011, "page" }, { 220013, "page" }, { 220005, "mini" }, { 220019, "mini" }, { 220018, "tolva" },
    };
    for (const auto& c : cases)
    {
        // Each editor is made with the page as its container and is owned here, so it is deleted
        // at the end of each pass.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (c.id, nullptr, static_cast<XBaseContainer*> (page.get())));
        ASSERT_NE (made, nullptr) << c.id;
        auto* editorMade = dynamic_cast<XBaseEditor*> (made.get());
        ASSERT_NE (editorMade, nullptr) << c.id;
        EXPECT_EQ (editorMade->dataContainer, page.get());
        EXPECT_EQ (made->guiObjectID, VELMAR_NO_OBJECT_ID);
        // The casts are tried in the order page, mini, tolva, so an object of more than one of
        // these classes counts as the first one that matches.
        const juce::String kind = dynamic_cast<XControlPanelEditor*> (made.get()) != nullptr       ? "page"
                                : dynamic_cast<XMiniControlPanelEditor*> (made.get()) != nullptr   ? "mini"
                                : dynamic_cast<XTolvaControlPanelEditor*> (made.get()) != nullptr ? "tolva" : "?";
        EXPECT_EQ (kind, juce::String (c.kind)) << c.id;
    }

    // The page asks for its editor itself.
    VelmarEditingPanelType type = -1;
    juce::Array<XBaseObject*> editors;
    // Asked directly, the page returns exactly one editor, which the test then owns and deletes.
    ASSERT_TRUE (page->XcreateObjectEditor (nullptr, type, editors));
    ASSERT_EQ (editors.size(), 1);
    std::unique_ptr<XBaseObject> own (editors.getFirst());
    EXPECT_NE (dynamic_cast<XControlPanelEditor*> (own.get()), nullptr);
}

TEST_F (ControlPanelEditorTest, MiniAndWallControllerEditorsTakeNoDrop)
{
    std::unique_ptr<XBaseEditor> editors[] = { std::make_unique<XMiniControlPanelEditor> (page.get()),
                                               std::make_unique<XTolvaControlPanelEditor> (page.get()) };
    for (auto& surface : editors)
    {
        surface->XinstantiateContainerGUIComponent();
        // None of these drag kinds, each carrying a dial's definition at (20, 20), interests
        // either editor; a drop forced through itemDropped must still add no child and show no
        // prompt.
        for (XDragAndDropType kind : { 6, 7, 11, 12, 13 })
        {
            auto details = dragOf (kind, definitionOf (C_dialID), 20, 20);
            EXPECT_FALSE (surface->isInterestedInDragSource (details)) << kind;
            surface->itemDropped (details);
        }
        EXPECT_EQ (page->children.size(), 0);
    }
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (ControlPanelEditorTest, BackgroundFollowsTheColourNameAndThePicture)
{
    const auto picture = pngOf (40, 30, juce::Colours::blue);
    // Twenty bytes of text, which no image format decodes.
    juce::MemoryBlock damaged ("not a picture at all", 20);
    struct Case { const char* colour; const juce::MemoryBlock* bytes; bool hasColour; juce::uint32 argb; bool dark; int imageWidth; };
    // hasColour, argb and dark are what the editor must show; argb is checked only when there is a
    // colour, and imageWidth 0 means no picture. By this table only an empty name and the exact
    // spelling "transparentBlack" leave no colour. The other transparent spellings keep the light
    // tiles, while red and an unknown name give the dark tiles.
    const Case cases[] = {
        { "", nullptr, false, 0, false, 0 },
        { "transparentBlack", nullptr, false, 0, false, 0 },
        // Another case of the same name is a colour of its own: transparent, normal tile.
        { "TransparentBlack", nullptr, true, 0, false, 0 },
        { "transparentwhite", nullptr, true, 0, false, 0 },
        { "TRANSPARENT", nullptr, true, 0, false, 0 },
        { "red", nullptr, true, 0xffff0000, true, 0 },
        { "no such colour", nullptr, true, 0, true, 0 },
        // A picture wins over the colour, under the dark tile.
        { "red", &picture, false, 0, true, 40 },
        { "", &picture, false, 0, true, 40 },
        // Bytes that do not decode: no picture, the colour rules as without one.
        { "red", &damaged, true, 0xffff0000, true, 0 },
    };
    for (const auto& c : cases)
    {
        page->backgroundColour = c.colour;
        // The name is set only together with bytes, and the bytes are reset otherwise, so no
        // picture carries over from the previous case.
        page->backgroundImageName = c.bytes != nullptr ? "back.png" : "";
        if (c.bytes != nullptr)
            page->backgroundImageData = *c.bytes;
        else
            page->backgroundImageData.reset();
        page->imageReload = false;
        // Each case gets a new editor, made after the page has been set up.
        auto& surface = makeEditor();
        // Tells the cases apart in failure output, for example "red +damaged".
        const juce::String label = juce::String (c.colour) + (c.bytes == &picture ? " +picture" : c.bytes != nullptr ? " +damaged" : "");
        EXPECT_EQ (surface.hasBackgroundColour, c.hasColour) << label;
        if (c.hasColour)
        {
            EXPECT_EQ (surface.backgroundColour.getARGB(), c.argb) << label;
        }
        EXPECT_EQ (surface.darkEditorTiles, c.dark) << label;
        EXPECT_EQ (surface.backgroundImage.isValid(), c.imageWidth > 0) << label;
        EXPECT_EQ (surface.backgroundImageWidth, c.imageWidth) << label;
        // A decoded picture is always the 40 x 30 one from pngOf, so its height must be 30.
        EXPECT_EQ (surface.backgroundImageHeight, c.imageWidth > 0 ? 30 : 0) << label;
    }
}

TEST_F (ControlPanelEditorTest, PictureThatCannotBeLoadedKeepsTheOneShownAndAnEmptyNameDropsIt)
{
    page->backgroundColour = "green";
    page->backgroundImageName = "back.png";
    page->backgroundImageData = pngOf (40, 30, juce::Colours::blue);
    auto& surface = makeEditor();
    ASSERT_TRUE (surface.backgroundImage.isValid());

    // A new name whose bytes are nowhere: the old picture stays.
    page->backgroundImageName = "nowhere-to-be-found.png";
    // With imageReload set, the handler is asked to load a name whose bytes cannot be found.
    page->imageReload = true;
    juce::String colour ("green"), image (page->backgroundImageName);
    surface.XcontainerBackgroundChangedHandler (colour, image);
    // The failed load leaves the 40-pixel-wide picture in place and the colour still hidden behind
    // it.
    EXPECT_TRUE (surface.backgroundImage.isValid());
    EXPECT_EQ (surface.backgroundImageWidth, 40);
    EXPECT_FALSE (surface.hasBackgroundColour);

    // No name: no picture, and the colour shows.
    page->backgroundImageName.clear();
    // The page's name and the name passed to the handler are both cleared.
    image.clear();
    surface.XcontainerBackgroundChangedHandler (colour, image);
    EXPECT_FALSE (surface.backgroundImage.isValid());
    EXPECT_EQ (surface.backgroundImageWidth, 0);
    EXPECT_EQ (surface.backgroundImageHeight, 0);
    EXPECT_TRUE (surface.hasBackgroundColour);
    EXPECT_EQ (surface.backgroundColour, juce::Colours::green);
}

TEST_F (ControlPanelEditorTest, PictureIsStretchedOverTheWholePageInControlMode)
{
    page->backgroundImageName = "back.png";
    page->backgroundImageData = pngOf (40, 30, juce::Colours::blue);
    page->backgroundColour = "red";
    auto& surface = makeEditor();
    surface.XsetEditingState (false);
    const auto shot = surface.createComponentSnapshot (surface.getLocalBounds());
    // Points near the top-left corner, the centre and the bottom-right corner are all blue, so the
    // 40 x 30 picture covers the whole page and the red colour shows nowhere.
    for (auto p : { juce::Point<int> (2, 2), juce::Point<int> (400, 300), juce::Point<int> (797, 597) })
        EXPECT_EQ (shot.getPixelAt (p.x, p.y).getARGB(), juce::Colours::blue.getARGB()) << p.toString();
}

TEST_F (ControlPanelEditorTest, HintShowsOnAnEmptyPageOnly)
{
    page->backgroundColour = "white";
    auto& surface = makeEditor();
    surface.XsetEditingState (false);
    // The hint is looked for in a band across the top of the page; on a white page, any grey pixel
    // there belongs to the hint.
    const juce::Rectangle<int> hintArea (10, 10, 780, 80);
    auto greyInHint = [&] {
        return testpictures::countWhere (surface.createComponentSnapshot (surface.getLocalBounds()), hintArea, greyish);
    };
    EXPECT_GT (greyInHint(), 200);

    // The dial sits at (600, 400), outside the band, so the grey disappears because the hint is
    // hidden and not because the dial covers it.
    auto& dial = addControl (C_dialID, 600, 400);
    EXPECT_EQ (surface.children.size(), 1);
    EXPECT_EQ (greyInHint(), 0);

    // Removing the last child brings the hint back.
    page->XremoveChild (&dial);
    EXPECT_EQ (surface.children.size(), 0);
    EXPECT_GT (greyInHint(), 200);
}

TEST_F (ControlPanelEditorTest, GateKeepsObjectsInsideThePage)
{
    struct Case { int pageWidth; int x, y, w, h; int expectX, expectY; };
    // x, y, w and h are the dial's place and size before the drop, and expectX and expectY are its
    // place after it, on a page 600 high. A dial that fits stays put. One that crosses an edge is
    // moved back inside, and both its coordinates are rounded toward zero to a multiple of 10. For
    // example, 725 + 90 = 815 > 800 gives x = 800 - 90 = 710; 575 + 60 > 600 gives y = 540 and x
    // 47 becomes 40; a dial 115 wide on a page 100 wide gives -15, which rounds to -10.
    const Case cases[] = {
        { 800, 725, 100, 90, 60, 710, 100 },   // right edge: pushed back to end at the page's edge
        { 800, 705, 100, 90, 60, 705, 100 },   // fits: left where it is, off the grid
        { 800, 47, 133, 80, 60, 47, 133 },
        { 800, 47, 575, 80, 60, 40, 540 },     // bottom edge: both coordinates onto the grid
        { 800, 725, 133, 90, 60, 710, 130 },
        { 800, 795, 595, 10, 10, 790, 590 },
        { 100, 0, 0, 115, 60, -10, 0 },        // wider than the page: negative, toward zero
    };
    for (const auto& c : cases)
    {
        // Each case sets the page size before its editor is made.
        page->XsetContainerSize (c.pageWidth, 600);
        auto& surface = makeEditor();
        // The dial is made under the page's container object but not added; the gate must add it
        // and give it a GUI object.
        auto* dial = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_dialID, page->XgetContainerObject(), nullptr));
        ASSERT_NE (dial, nullptr);
        dial->x = c.x;
        dial->y = c.y;
        dial->width = c.w;
        dial->height = c.h;
        ASSERT_TRUE (surface.XdropOrPasteComponentToContainer (dial)) << c.x << "," << c.y;
        EXPECT_EQ (dial->x, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ (dial->y, c.expectY) << c.x << "," << c.y;
        EXPECT_TRUE (page->XisChild (dial));
        EXPECT_NE (guiOf (*dial), nullptr);
    }
    // A null object is refused.
    EXPECT_FALSE (editor->XdropOrPasteComponentToContainer (nullptr));
}

TEST_F (ControlPanelEditorTest, GateRefusesWhatThePagesDeviceDoesNotTakeAndLeavesNothing)
{
    enum Device { OLDER, ORVANE_WITHOUT, ORVANE_WITH, NONE };
    // For Device, OLDER is the older device definition, ORVANE_WITHOUT and ORVANE_WITH call
    // allowOrvane with false and true, and NONE leaves the device with no definition. For Object,
    // ORVANE_ONLY is a browser control; the others are dials whose definition is removed or
    // replaced by a non-control one, or which are given one DSP parameter of either type.
    enum Object { PLAIN, ORVANE_ONLY, NO_DEFINITION, NOT_A_CONTROL_DEFINITION, ORVANE_BOUND, OLDER_BOUND };
    XSystemComponentDefinition notAControl;
    struct Case { Device device; Object object; bool taken; };
    const Case cases[] = {
        { OLDER, PLAIN, true },
        { OLDER, OLDER_BOUND, true },
        { OLDER, ORVANE_ONLY, false },
        { OLDER, NO_DEFINITION, false },
        { OLDER, NOT_A_CONTROL_DEFINITION, false },
        { OLDER, ORVANE_BOUND, false },
        { ORVANE_WITHOUT, ORVANE_ONLY, false },
        { NONE, ORVANE_BOUND, false },
        { ORVANE_WITH, ORVANE_ONLY, true },
        { ORVANE_WITH, NO_DEFINITION, true },
        { ORVANE_WITH, ORVANE_BOUND, true },
    };
    for (const auto& c : cases)
    {
        // Every pass starts from the older definition and then applies its case.
        device.definition = &olderDevice;
        if (c.device == ORVANE_WITHOUT || c.device == ORVANE_WITH)
            allowOrvane (c.device == ORVANE_WITH);
        if (c.device == NONE)
            device.definition = nullptr;
        auto& surface = makeEditor();
        // With a button already on the page and selected, and new objects auto-selected, a taken
        // control shows up as a second selected item, and a refused one shows that the selection
        // stayed as it was.
        addControl (C_buttonID, 10, 10);
        surface.XguiComponentMultipleSelectRequestHandler (guiOf (*page->children.getFirst()));
        surface.autoSelectNewObjects = true;
        // state() is recorded before the drop so that a refusal can be compared with it exactly.
        const auto before = state();

        auto* control = dynamic_cast<XControlBaseComponent*> (
            XBaseObject::XcreateObject (c.object == ORVANE_ONLY ? C_browserID : C_dialID, page->XgetContainerObject(), nullptr));
        ASSERT_NE (control, nullptr);
        control->x = 200;
        if (c.object == NO_DEFINITION)
            control->definition = nullptr;
        if (c.object == NOT_A_CONTROL_DEFINITION)
            control->definition = &notAControl;
        if (c.object == ORVANE_BOUND || c.object == OLDER_BOUND)
            control->XaddDSPParameter (address (1, 0, 0, c.object == ORVANE_BOUND ? VELMAR_DSP_TYPE_ORVANE : VELMAR_DSP_TYPE_KALIMBRE));

        const bool taken = surface.XdropOrPasteComponentToContainer (control);
        // Auto-selection is switched off again at once, so it does not carry into later passes.
        surface.autoSelectNewObjects = false;
        EXPECT_EQ (taken, c.taken) << c.device << " " << c.object;
        if (taken)
        {
            EXPECT_EQ (page->children.size(), before.children + 1);
            EXPECT_EQ (surface.selectedComponents.size(), 2);
        }
        else
        {
            EXPECT_EQ (state(), before) << c.device << " " << c.object;
            // A refused control is not on the page, so the test deletes it; taken ones are removed
            // by XclearContainer below.
            delete control;
        }
        page->XclearContainer();
    }
    // The gate's refusals show no prompt.
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (ControlPanelEditorTest, PageThatRefusesAChildLeavesNothingBehind)
{
    auto* refusing = new RefusingPage();
    usePage (refusing);
    // The page accepts this first button and refuses every child after it.
    refusing->refuse = false;
    addControl (C_buttonID, 10, 10);
    refusing->refuse = true;
    auto& surface = makeEditor();
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (*page->children.getFirst()));
    const auto before = state();
    const auto size = surface.getBounds();

    auto* dial = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_dialID, page->XgetContainerObject(), nullptr));
    // The dial is placed near the right edge at 780; the refused drop must leave the surface
    // bounds and the page width of 800 as they were.
    dial->x = 780;
    surface.autoSelectNewObjects = true;
    EXPECT_FALSE (surface.XdropOrPasteComponentToContainer (dial));
    surface.autoSelectNewObjects = false;
    delete dial;
    EXPECT_EQ (state(), before);
    EXPECT_EQ (surface.getBounds(), size);
    EXPECT_EQ (page->containerWidth, 800);
}

// The gate refuses silently; the paste tells once that not everything was pasted.
TEST_F (ControlPanelEditorTest, PastedOrvaneBoundControlIsLeftOutOfThePaste)
{
    allowOrvane (true);
    auto& surface = makeEditor();
    auto& bound = addControl (C_dialID, 10, 10);
    bound.XaddDSPParameter (address (1, 0, 0, VELMAR_DSP_TYPE_ORVANE));
    auto& plain = addControl (C_buttonID, 100, 10);
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (bound));
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (plain));
    surface.XcopySelectedDataModelComponents();
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 2);

    // The same page now belongs to a device without newer-family controls.
    allowOrvane (false);
    // The undo count is taken here so the paste can be shown to have added entries.
    const int undoBefore = (int) page->XgetUndoEntries().size();
    surface.XpasteSelectedDataModelComponents();
    // Of the two copied controls only the button is pasted, so the page goes from two children to
    // three.
    ASSERT_EQ (page->children.size(), 3);
    auto* pasted = dynamic_cast<XControlBaseComponent*> (page->children.getLast());
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (pasted->objectID, C_buttonID);
    EXPECT_GT ((int) page->XgetUndoEntries().size(), undoBefore);
    // Only the pasted button is selected, and a single warning prompt reports the control that was
    // left out.
    EXPECT_EQ (surface.selectedComponents.size(), 1);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
}

TEST_F (ControlPanelEditorTest, EditingStateSwitchesTheControlsBetweenEditAndControlMode)
{
    auto& surface = makeEditor();
    auto& dial = addControl (C_dialID, 10, 10);
    auto* widget = dynamic_cast<XGUIControlComponent*> (guiOf (dial));
    ASSERT_NE (widget, nullptr);
    // A cached definition lets the control keep the values it is handed.
    XDSPParameterDefinition cached;
    // The binding points at cached on the stack, so it is replaced before the test ends.
    dial.XsetBinding (std::make_unique<XControlOwnModuleBinding> (&cached));
    OnlineRecorder recorder;
    dial.XaddControlComponentListener (&recorder);

    // editing and support are the inputs; tiles and mode are what the editor and the dial's widget
    // must show. Edit tiles appear only when editing with drag and drop supported, while the mode
    // follows editing alone.
    struct Case { bool editing; bool support; bool tiles; VelmarGUIOperatingMode mode; };
    const Case cases[] = {
        { false, true, false, VELMAR_GUI_CONTROL_MODE },
        { true, true, true, VELMAR_GUI_EDIT_MODE },
        { true, false, false, VELMAR_GUI_EDIT_MODE },
        { false, false, false, VELMAR_GUI_CONTROL_MODE },
    };
    dial.onlineState = true;
    for (const auto& c : cases)
    {
        surface.XsetSupportDragAndDrop (c.support);
        // dspValue is set to 5 before each switch, so that a reset to 0 in edit mode is visible.
        dial.dspValue = 5;
        recorder.states.clear();
        surface.XsetEditingState (c.editing);
        EXPECT_EQ (surface.editorTiles, c.tiles) << c.editing << c.support;
        EXPECT_EQ (surface.operatingMode, c.mode);
        EXPECT_EQ (widget->operatingMode, c.mode);
        // In edit mode the value is cleared and no online state is sent; in control mode the dial
        // reports its online state exactly once.
        if (c.mode == VELMAR_GUI_EDIT_MODE)
        {
            EXPECT_EQ ((int) dial.dspValue, 0);
            EXPECT_TRUE (recorder.states.isEmpty());
        }
        else
        {
            EXPECT_EQ (recorder.states, juce::Array<bool> ({ true }));
        }
    }

    // A control whose online state is overridden is shown offline in control mode.
    dial.onlineDisable = true;
    // With onlineDisable set, the next switch to control mode must report offline.
    recorder.states.clear();
    surface.XsetEditingState (false);
    EXPECT_EQ (recorder.states, juce::Array<bool> ({ false }));
    // The local recorder is removed, and the binding is replaced by a fresh one from the factory,
    // so the dial keeps no pointer to either after the test.
    dial.XremoveControlComponentListener (&recorder);
    dial.XsetBinding (XControlBindingFactory::XcreateForKind (dial.XgetBindingKind()));

    // A control that arrives while the page is in control mode is told so.
    auto& later = addControl (C_buttonID, 200, 10);
    // A control added while in control mode starts in control mode.
    EXPECT_EQ (guiOf (later)->operatingMode, VELMAR_GUI_CONTROL_MODE);
}

TEST_F (ControlPanelEditorTest, ControlModeLabelsControlsByTheirParameter)
{
    editortables::TableProject fixture;
    // Placing the device in a project lets its controls get labels; the device is detached again
    // at the end.
    device.parent = fixture.project.get();
    struct Case { int channel, aux; bool useAux, perOutput, perFrequency; const char* label; };
    // Each case is a dial bound to parameter (4, channel, aux) with the given flags, and the label
    // control mode must give it. The shown numbers are one above the field (channel 2 shows 3, aux
    // 3 shows 4), and 255 leaves that part out. useAux with both fields gives In and Out.
    // Otherwise a channel gives Ch and wins over bands, and aux gives Band only with perOutput or
    // perFrequency.
    const Case cases[] = {
        { 2, 3, true, false, false, "In 3 Out 4 Par3.4" },
        { 2, 255, true, false, false, "Ch 3 Par3.4" },
        { 2, 3, false, false, false, "Ch 3 Par3.4" },
        { 0, 0, false, true, true, "Ch 1 Par3.4" },
        { 255, 3, false, true, false, "Band 4 Par3.4" },
        { 255, 3, false, false, true, "Band 4 Par3.4" },
        { 255, 3, true, false, false, "Par3.4" },
        { 255, 255, true, true, true, "Par3.4" },
    };
    auto& surface = makeEditor();
    juce::Array<XControlBaseComponent*> dials;
    for (const auto& c : cases)
    {
        // Each dial is placed 10 further right than the one before.
        auto& dial = addControl (C_dialID, 10 * dials.size(), 10);
        dial.useAux = c.useAux;
        dial.perOutput = c.perOutput;
        dial.perFrequency = c.perFrequency;
        dial.XaddDSPParameter (address (4, c.channel, c.aux));
        dials.add (&dial);
    }
    // Two bindings, a 3rd-party binding, a label made before.
    auto& twoBindings = addControl (C_dialID, 0, 200);
    twoBindings.XaddDSPParameter (address (4, 1, 1));
    twoBindings.XaddDSPParameter (address (5, 1, 1));
    auto& thirdParty = addControl (C_thirdPartyID, 100, 200);
    thirdParty.XsetBindingKind (XControlBaseComponent::C_3rdPartyBinding);
    thirdParty.parameterIds.add (new XDSP3rdPartyParameterID());
    auto& labelled = addControl (C_dialID, 200, 200);
    labelled.XaddDSPParameter (address (4, 1, 1));
    labelled.tooltipText = "Mine";

    surface.XsetEditingState (false);
    for (int i = 0; i < dials.size(); ++i)
    {
        EXPECT_EQ (dials[i]->tooltipText, juce::String (cases[i].label)) << i;
        EXPECT_EQ (dynamic_cast<XGUIControlComponent*> (guiOf (*dials[i]))->getTooltip(), juce::String (cases[i].label)) << i;
    }
    // Two parameters or a 3rd-party binding leave the label empty on both the model and the
    // widget.
    for (auto* unlabelled : { &twoBindings, &thirdParty })
    {
        EXPECT_TRUE (unlabelled->tooltipText.isEmpty());
        EXPECT_TRUE (dynamic_cast<XGUIControlComponent*> (guiOf (*unlabelled))->getTooltip().isEmpty());
    }
    EXPECT_EQ (labelled.tooltipText, "Mine");

    // A label once made stays, even when what it was made from changes.
    dials[0]->useAux = false;
    surface.XsetEditingState (true);
    surface.XsetEditingState (false);
    EXPECT_EQ (dials[0]->tooltipText, juce::String (cases[0].label));
    // Removes the controls and detaches the project, so later tests start without them.
    page->XclearContainer();
    device.parent = nullptr;
}

TEST_F (ControlPanelEditorTest, ControlOutsideAProjectGetsNoLabel)
{
    auto& surface = makeEditor();
    auto& dial = addControl (C_dialID, 10, 10);
    dial.XaddDSPParameter (address (4, 2, 3));
    surface.XsetEditingState (false);
    // Without device.parent set to a project, a binding like the labelled ones above gets no
    // label.
    EXPECT_TRUE (dial.tooltipText.isEmpty());
}

// In the host beside both side panels: a page with a background picture and two controls
// while editing (the dark tile over the picture), then an empty page with its hint.
TEST_F (ControlPanelEditorTest, PicturesOfAPageWithABackgroundAndOfAnEmptyPageInTheHost)
{
    // The application look and feel is installed for these pictures, and the default is restored
    // at the end.
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    {
        juce::Image picture (juce::Image::ARGB, 200, 150, true);
        {
            juce::Graphics g (picture);
            // A gradient from dark blue to orange, with a white ellipse centred at (100, 75).
            g.setGradientFill (juce::ColourGradient (juce::Colours::darkblue, 0, 0, juce::Colours::orange, 200, 150, false));
            g.fillAll();
            g.setColour (juce::Colours::white);
            g.fillEllipse (60, 40, 80, 70);
        }
        juce::MemoryOutputStream out;
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        page->backgroundImageName = "back.png";
        page->backgroundImageData = out.getMemoryBlock();
        page->backgroundColour = "red";
        addControl (C_dialID, 60, 60, 100, 100);
        addControl (C_buttonID, 300, 80, 120, 50);
        auto& surface = makeEditor();
        XEditorHostWindow host;
        host.setSize (1300, 700);
        host.XsetEditor (&surface);
        surface.XguiComponentMultipleSelectRequestHandler (guiOf (*page->children.getLast()));
        const auto withPicture = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (withPicture, "editors", "ControlPanelEditorWithPicture.png"));
        // The surface's offset inside the host turns surface coordinates into snapshot
        // coordinates.
        const auto origin = surface.getScreenPosition() - host.getScreenPosition();
        // The picture's white ellipse, scaled four times, under the tile: bright, not red.
        const auto centre = withPicture.getPixelAt (origin.x + 400, origin.y + 300);
        EXPECT_GT (centre.getBrightness(), 0.6f);
        // A brightness over 0.6 rules out the dark blue of the gradient, and red close to blue
        // rules out the red colour and the orange.
        EXPECT_LT (std::abs (centre.getRed() - centre.getBlue()), 60);
        // The surface is taken off the host before the host goes out of scope.
        host.XsetEditor (nullptr, true, false);
    }
    {
        page->XclearContainer();
        page->backgroundImageName.clear();
        page->backgroundImageData.reset();
        page->backgroundColour = "";
        auto& surface = makeEditor();
        XEditorHostWindow host;
        host.setSize (1300, 700);
        host.XsetEditor (&surface);
        const auto empty = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (empty, "editors", "ControlPanelEditorEmpty.png"));
        const auto origin = surface.getScreenPosition() - host.getScreenPosition();
        // With no controls and no colour, more than 200 grey pixels in the band at the top show
        // the hint.
        EXPECT_GT (testpictures::countWhere (empty, { origin.x + 10, origin.y + 10, 700, 60 }, greyish), 200);
        host.XsetEditor (nullptr, true, false);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// In the host: selection by click and rubber band, a move through the mouse filter, arrows,
// copy, cut, paste, delete, z-order and a library leaf's drop, the page checked after each
// and each taken back by one undo.
TEST_F (ControlPanelEditorTest, EditingInTheHostWithMouseAndKeys)
{
    // Two controls at known places; start below is their text in the form places() gives.
    auto& a = addControl (C_dialID, 100, 0, 80, 60);
    auto& b = addControl (C_buttonID, 300, 100, 80, 60);
    auto& surface = makeEditor();
    XEditorHostWindow host;
    host.setSize (1300, 700);
    host.XsetEditor (&surface);
    auto widgetOf = [&] (XBaseObject& model) { return dynamic_cast<XGUIControlComponent*> (guiOf (model)); };
    auto coverOf = [&] (XBaseObject& model) -> juce::Component& { return *widgetOf (model)->editCover; };
    // The object IDs of the selection, sorted so that the order of selection does not matter.
    auto selected = [&] {
        juce::StringArray out;
        for (auto* item : surface.selectedComponents)
            out.add (juce::String ((int) dynamic_cast<XGUIComponent*> (item)->model->objectID));
        out.sort (false);
        return out.joinIntoString (" ");
    };
    // Each child's object ID and place, in the page's child order.
    auto places = [&] {
        juce::StringArray out;
        for (auto* child : page->children)
            if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                out.add (juce::String ((int) sizable->objectID) + "@" + juce::String (sizable->x) + "," + juce::String (sizable->y));
        return out.joinIntoString (" ");
    };
    // Counts undo group starts, one for each undoable step taken.
    auto groups = [&] {
        int n = 0;
        for (auto& entry : page->XgetUndoEntries())
            n += entry != nullptr && entry->action == VELMAR_UNDO_GROUP_START ? 1 : 0;
        return n;
    };
    // A key, then the message loop until every GUI object shows its model's place again
    // (the models tell their GUI objects by change messages, as between real key presses).
    auto press = [&] (int key, bool command = false) {
        surface.keyPressed (juce::KeyPress (key, command ? juce::ModifierKeys::commandModifier : juce::ModifierKeys(), 0));
        // An ASSERT inside this lambda only returns from the lambda, so a timeout is reported and
        // the test still goes on.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] {
            for (auto* child : page->children)
            {
                auto* model = dynamic_cast<XSizableComponent*> (child);
                auto* gui = dynamic_cast<XGUISizableComponent*> (guiOf (*child));
                if (model != nullptr && gui != nullptr && (gui->x != model->x || gui->y != model->y))
                    return false;
            }
            return true;
        }, 5000));
    };
    const juce::String start ("112000@100,0 112005@300,100");
    // The undo buffer is cleared so that groups() counts only the steps below.
    page->XclearUndoBuffer();

    // A click selects the control; a rubber band around both selects both.
    auto& cover = coverOf (a);
    cover.mouseDown (mouse (cover, { 5.0f, 5.0f }, left()));
    cover.mouseUp (mouse (cover, { 5.0f, 5.0f }, left()));
    EXPECT_EQ (selected(), "112000");
    // The band is dragged leftward from (450, 250) to (50, 5), so its width becomes 50 - 450 =
    // -400; the wait lets the band follow the drag before the release.
    surface.mouseDown (mouse (surface, { 450.0f, 250.0f }, left()));
    surface.mouseDrag (mouse (surface, { 50.0f, 5.0f }, left(), { 450.0f, 250.0f }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return surface.rubberBand->width == -400; }, 5000));
    surface.mouseUp (mouse (surface, { 50.0f, 5.0f }, left(), { 450.0f, 250.0f }));
    EXPECT_EQ (selected(), "112000 112005");
    EXPECT_EQ (places(), start);
    EXPECT_EQ (groups(), 0);

    // A drag of one selected control moves both through the filter: one undo group.
    cover.mouseDown (mouse (cover, { 5.0f, 5.0f }, left()));
    ASSERT_EQ (selected(), "112000 112005");
    // A drag of (42, 21) moves both controls by (40, 20): a goes from 100,0 to 140,20 and b from
    // 300,100 to 340,120, so the move is held to steps of 10.
    cover.mouseDrag (mouse (cover, { 47.0f, 26.0f }, left(), { 5.0f, 5.0f }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return a.x == 140; }, 5000));
    cover.mouseUp (mouse (cover, { 47.0f, 26.0f }, left(), { 5.0f, 5.0f }));
    EXPECT_EQ (places(), "112000@140,20 112005@340,120");
    EXPECT_EQ (groups(), 1);
    // One undo reverses the whole move.
    press ('z', true);
    EXPECT_EQ (places(), start);

    // Arrows: up would leave the page (refused), down moves one grid step.
    surface.xdeSelectAll();
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (a));
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (b));
    const int before = groups();
    // a sits at y 0, so up would leave the page and is refused without an undo group; down then
    // adds 10 to both.
    press (juce::KeyPress::upKey);
    EXPECT_EQ (places(), start);
    EXPECT_EQ (groups(), before);
    press (juce::KeyPress::downKey);
    EXPECT_EQ (places(), "112000@100,10 112005@300,110");
    press ('z', true);
    EXPECT_EQ (places(), start);

    // Copy and paste: copies one step further, selected; undo takes them back.
    surface.xdeSelectAll();
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (a));
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (b));
    press ('c', true);
    press ('v', true);
    // The paste adds two children, and one undo removes both.
    ASSERT_EQ (page->children.size(), 4);
    EXPECT_EQ (surface.selectedComponents.size(), 2);
    press ('z', true);
    EXPECT_EQ (places(), start);

    // Cut removes the selection into the copy buffer; undo brings it back.
    surface.xdeSelectAll();
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (b));
    // Cutting b leaves a alone on the page; one undo puts b back at its place.
    press ('x', true);
    EXPECT_EQ (places(), "112000@100,0");
    press ('z', true);
    EXPECT_EQ (places(), start);

    // Delete, then undo.
    surface.xdeSelectAll();
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (a));
    // Delete removes a; the undo must bring the page back to two children.
    press (juce::KeyPress::deleteKey);
    EXPECT_EQ (places(), "112005@300,100");
    press ('z', true);
    EXPECT_EQ (page->children.size(), 2);

    // Z-order: the dial to the back, then to the top.
    auto* dial = page->children.getFirst()->objectID == C_dialID ? page->children.getFirst() : page->children.getLast();
    auto* button = dial == page->children.getFirst() ? page->children.getLast() : page->children.getFirst();
    auto zIndex = [&] (XBaseObject* model) { return surface.getIndexOfChildComponent (dynamic_cast<juce::Component*> (guiOf (*model))); };
    surface.xdeSelectAll();
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (*dial));
    surface.XguiComponentMoveToBackRequestHandler();
    // The move is checked both in the models' displayOrder and in the GUI objects' order among the
    // surface's children.
    EXPECT_LT (dial->displayOrder, button->displayOrder);
    EXPECT_LT (zIndex (dial), zIndex (button));
    surface.XguiComponentMoveToTopRequestHandler();
    EXPECT_GT (dial->displayOrder, button->displayOrder);
    EXPECT_GT (zIndex (dial), zIndex (button));
    surface.xdeSelectAll();

    // A drop with the library's own leaf.
    auto& library = *XComponentSelectionPanel::C_Singleton->libraryTree;
    // The selection panel's library must be showing the control panel tree for its Dial leaf to be
    // found.
    ASSERT_EQ (library.shownTreeKind, VELMAR_TREE_CONTROL_PANEL);
    // A depth-first search for the first leaf whose text is Dial; the std::function lets the
    // lambda call itself.
    std::function<juce::TreeViewItem* (juce::TreeViewItem*)> findDial = [&] (juce::TreeViewItem* item) -> juce::TreeViewItem* {
        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
        {
            auto* sub = item->getSubItem (i);
            if (auto* leaf = dynamic_cast<XTreeLeafItem*> (sub); leaf != nullptr && leaf->text == "Dial")
                return sub;
            if (auto* found = findDial (sub))
                return found;
        }
        return nullptr;
    };
    auto* leaf = findDial (library.treeView->getRootItem());
    ASSERT_NE (leaf, nullptr);
    // Dropped at (505, 303), the new dial must land at x 500, down to the nearest multiple of 10.
    const juce::DragAndDropTarget::SourceDetails details (leaf->getDragSourceDescription(), nullptr, { 505, 303 });
    ASSERT_TRUE (surface.isInterestedInDragSource (details));
    surface.itemDropped (details);
    ASSERT_EQ (page->children.size(), 3);
    EXPECT_EQ (dynamic_cast<XSizableComponent*> (page->children.getLast())->x, 500);
    // The selection was cleared before the drop, so only the new dial is selected.
    EXPECT_EQ (selected(), "112000");
    press ('z', true);
    EXPECT_EQ (page->children.size(), 2);
    host.XsetEditor (nullptr, true, false);
}

} // namespace controlpaneleditortest
