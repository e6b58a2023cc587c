/*
 * Tests the editor of a third-party control list, which shows the list's entries as a table on a
 * canvas and takes panel controls dropped into the list. The fixture gets the editor from the
 * list's own XcreateObjectEditor and builds controls bound to parameters of one module. It fills
 * the static dragging array that each drop reads. Drops add one entry per accepted control and
 * refuse some types and parameters through a scripted prompt, so the fixture clears the array and
 * deletes the side panels on teardown. The last test renders the editor inside a host window to a
 * picture.
 */
#include "editors/EditorTableFixture.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "model/ModelTestSupport.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XSM3rdPartyControlEditor.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/look/XLookAndFeel.h"
#include "support/XEditorHostWindow.h"
#include "support/XTestPictures.h"

namespace thirdpartycontroleditortest
{

using namespace editortables;

namespace
{
    // A list that takes no entry.
    struct RefusingList : XProjectThirdPartyControlContainer
    {
        // Refuses every child, so a drop whose add fails can be tested.
        bool XaddChild (XBaseObject*) override { return false; }
    };

    class ThirdPartyEditor : public ::testing::Test
    {
    protected:
        ~ThirdPartyEditor() override
        {
            // The dragging array is static and would otherwise carry this test's widget pointers
            // into the next test.
            XGUIDragableComponent::C_draggingComponents.clear();
            // Drops refresh the side panels, which would outlive the test otherwise.
            XEditorSidePanels::XdeletePanels();
        }

        // Asks the list for its editor, checks that the kind is 0 and that exactly one editor came
        // back, then takes ownership of it.
        std::unique_ptr<XSM3rdPartyControlEditor> makeEditor (XProjectThirdPartyControlContainer* list)
        {
            // Starts at -1, so the check below shows that the call set the kind.
            VelmarEditingPanelType kind = -1;
            juce::Array<XBaseObject*> editors;
            EXPECT_TRUE (list->XcreateObjectEditor (nullptr, kind, editors));
            EXPECT_EQ (kind, 0);
            EXPECT_EQ (editors.size(), 1);
            auto* editor = dynamic_cast<XSM3rdPartyControlEditor*> (editors.getFirst());
            EXPECT_NE (editor, nullptr);
            return std::unique_ptr<XSM3rdPartyControlEditor> (editor);
        }

        // A control bound to an own-module parameter of module 3 of the DSP device, with its
        // widget; definition null for none.
        DraggedWidget& control (XObjectDefinition* definition, int parameter, int channel = 0, int aux = 0,
                                int moduleType = 0)
        {
            // controls owns the model, and the widget added to widgets refers to it.
            auto* model = controls.add (new XControlBaseComponent());
            model->definition = definition;
            // Every control uses device 7 and module 3 named MIXER; only the module type, channel,
            // aux and parameter vary, each cast to 8 bits.
            auto* address = new XDSPVelmarParameterID();
            address->XsetDeviceProjectPermID (7);
            address->XsetModulePermID (3);
            address->XsetModuleDefinitionName (juce::String ("MIXER"));
            address->XsetDSPModType ((juce::uint8) moduleType);
            address->XsetDSPChannelID ((juce::uint8) channel);
            address->XsetDSPAuxID ((juce::uint8) aux);
            address->XsetDSPParamID ((juce::uint8) parameter);
            model->parameterIds.add (address);
            // Binds through the fixture's parameter definition, whose precision of 2 the added
            // entries report.
            model->XsetBinding (std::make_unique<XControlOwnModuleBinding> (&parameterDefinition, model->XgetBindingKind()));
            return *widgets.add (new DraggedWidget (model));
        }

        // Replaces the static dragging array's contents with the given widgets and wraps that
        // array in drag data of the given type.
        static juce::DragAndDropTarget::SourceDetails dragOf (juce::Array<DraggedWidget*> dragged,
                                                              XDragAndDropType type = 7)
        {
            auto& array = XGUIDragableComponent::C_draggingComponents;
            array.clear();
            for (auto* widget : dragged)
                array.add (widget);
            return { juce::var (new XDragAndDropData (type, &array)), nullptr, {} };
        }

        // Returns the names of the list's entries in child order, skipping children of other
        // types.
        juce::StringArray entryNames (XProjectThirdPartyControlContainer& list)
        {
            juce::StringArray names;
            for (auto* child : list.children)
                if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
                    names.add (entry->name);
            return names;
        }

        // Records prompts instead of showing them; the tests read prompt.shown.
        XScriptedUserPrompt prompt;
        TableProject fixture;
        XControlDefinition fader, touchFader, bigKnob;
        XDSPParameterDefinition parameterDefinition;
        // The widgets go before the controls they show.
        juce::OwnedArray<XControlBaseComponent> controls;
        juce::OwnedArray<DraggedWidget> widgets;

        void SetUp() override
        {
            fader.description = "Fader";
            touchFader.description = "Touch Fader";
            // Touch Fader and Big Knob are marked orvaneOnly; drops refuse them and name them by
            // description in the warning.
            touchFader.orvaneOnly = true;
            bigKnob.description = "Big Knob";
            bigKnob.orvaneOnly = true;
            parameterDefinition.precision = 2;
        }
    };

    // The refusal messages checked below all end with this line.
    const juce::String C_closing ("\nSome control objects will not be added to this panel.");
}

// The canvas starts at 950 by 400 and grows with the rows: 20 rows give a height of 550.
TEST_F (ThirdPartyEditor, ListInAProjectShowsItsTableOnACanvasAsTallAsTheRows)
{
    auto editor = makeEditor (fixture.thirdParty);
    EXPECT_EQ (editor->table.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->table.isVisible());
    EXPECT_EQ (editor->table.container, fixture.thirdParty);
    EXPECT_EQ (editor->table.project, fixture.project.get());
    EXPECT_FALSE (editor->editorTiles);
    EXPECT_EQ (editor->backgroundColour, XGUIConstant::C_editorColour);
    EXPECT_EQ (fixture.thirdParty->containerWidth, 950);
    EXPECT_EQ (fixture.thirdParty->containerHeight, 400);
    editor.reset();

    for (int i = 0; i < 20; ++i)
        fixture.addEntry ("E" + juce::String (i), i);
    editor = makeEditor (fixture.thirdParty);
    EXPECT_EQ (fixture.thirdParty->containerHeight, 550);
    EXPECT_EQ (editor->table.getBounds(), juce::Rectangle<int> (0, 0, 950, 550));
    EXPECT_EQ (editor->table.getNumRows(), 20);

    // The table's refresh resizes the canvas; never below the minimum.
    editor->XlistResized (950, 200);
    EXPECT_EQ (fixture.thirdParty->containerHeight, 400);
    EXPECT_EQ (editor->table.getHeight(), 200);
}

// A list outside a project gets an unparented, hidden table. The editor still reports interest,
// but the drop adds nothing and shows no prompt.
TEST_F (ThirdPartyEditor, ListOutsideAProjectShowsNoTableAndTakesNoDrop)
{
    std::unique_ptr<XProjectThirdPartyControlContainer> lonely (
        dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (130016, nullptr, nullptr)));
    ASSERT_NE (lonely, nullptr);
    auto editor = makeEditor (lonely.get());
    EXPECT_EQ (editor->table.getParentComponent(), nullptr);
    EXPECT_FALSE (editor->table.isVisible());
    EXPECT_EQ (editor->table.container, nullptr);

    auto details = dragOf ({ &control (&fader, 1) });
    EXPECT_TRUE (editor->isInterestedInDragSource (details));
    editor->itemDropped (details);
    EXPECT_EQ (lonely->children.size(), 0);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (ThirdPartyEditor, TakesOnlyDraggedObjectsWhileEditing)
{
    auto editor = makeEditor (fixture.thirdParty);
    auto& widget = control (&fader, 1);
    // Only editing, with drag-and-drop support and drag data of type 7, is accepted. Other types
    // or a plain text description are ignored. An accepted drop adds one entry, which is removed
    // again so the next case starts empty.
    struct Case { bool editing; bool support; XDragAndDropType type; bool hasData; bool interested; };
    const Case cases[] = {
        { true, true, 7, true, true },
        { false, true, 7, true, false },
        { true, false, 7, true, false },
        { true, true, 13, true, false },
        { true, true, 6, true, false },
        { true, true, 0, false, false },
    };
    for (const auto& c : cases)
    {
        editor->XsetEditingState (c.editing);
        editor->XsetSupportDragAndDrop (c.support);
        auto details = c.hasData ? dragOf ({ &widget }, c.type)
                                 : juce::DragAndDropTarget::SourceDetails (juce::var ("text"), nullptr, {});
        EXPECT_EQ (editor->isInterestedInDragSource (details), c.interested) << c.editing << c.support << c.type;
        editor->itemDropped (details);
        EXPECT_EQ (fixture.thirdParty->children.size(), c.interested ? 1 : 0);
        if (c.interested)
            fixture.thirdParty->XremoveChild (fixture.thirdParty->children.getFirst());
    }
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (ThirdPartyEditor, DropAddsBoundControlsAndWarnsOnceForTheRefusedTypes)
{
    auto editor = makeEditor (fixture.thirdParty);
    XSizableComponent plainModel;
    DraggedWidget plain (&plainModel);
    // Fader controls on parameter 4 channel 2 and parameter 5 channel 255 are accepted. The two
    // orvaneOnly controls are refused by type, and the plain widget has no control model.
    juce::Array<DraggedWidget*> dragged { &control (&fader, 4, 2), &control (&touchFader, 6), &plain,
                                          &control (&bigKnob, 7), &control (&fader, 5, 255) };
    editor->itemDropped (dragOf (dragged));

    // The trailing number is the channel plus one: 2 gives 3, and 255 gives 256.
    EXPECT_EQ (entryNames (*fixture.thirdParty), juce::StringArray ("Mod3_Par3.4_3", "Mod3_Par3.5_256"));
    auto* first = dynamic_cast<XProjectThirdPartyControlComponent*> (fixture.thirdParty->children.getFirst());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->precision, 2);
    EXPECT_EQ (first->parameterID.XgetDSPChannelID(), 2);
    EXPECT_NE (first->componentID, 0);
    EXPECT_EQ (editor->table.getNumRows(), 2);
    EXPECT_EQ (editor->table.xcellText (1, 5), "N/A");
    // Every dragged widget is deselected exactly once, whether it was refused or not.
    for (auto* widget : dragged)
        EXPECT_EQ (widget->deselects, 1);
    EXPECT_FALSE (editor->autoSelectNewObjects);

    // A single warning lists both refused type descriptions, and the plain widget is not listed.
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
    EXPECT_EQ (prompt.shown[0].message, "This control panel does not support the following object type: "
                                        "\n\n    - Touch Fader\n\n\n    - Big Knob\n" + C_closing);
}

TEST_F (ThirdPartyEditor, ListedAndProtocolParametersAreRefused)
{
    auto editor = makeEditor (fixture.thirdParty);
    editor->itemDropped (dragOf ({ &control (&fader, 4) }));
    ASSERT_EQ (fixture.thirdParty->children.size(), 1);
    EXPECT_TRUE (prompt.shown.empty());

    struct Case { int parameter; int moduleType; const char* message; };
    // Dropping parameter 4 again repeats an existing entry, and module type 1 is refused by the
    // protocol. Each case gives its own message and leaves one row.
    const Case cases[] = {
        { 4, 0, "Control parameter already exists!" },
        { 5, 1, "Control parameter not supported by 3rd party control protocol!" },
    };
    for (const auto& c : cases)
    {
        editor->itemDropped (dragOf ({ &control (&fader, c.parameter, 0, 0, c.moduleType) }));
        EXPECT_EQ (takeMessages (prompt), juce::StringArray (c.message + C_closing)) << c.message;
        EXPECT_EQ (fixture.thirdParty->children.size(), 1);
        EXPECT_EQ (editor->table.getNumRows(), 1);
    }
}

TEST_F (ThirdPartyEditor, ParametersDifferingOnlyInAuxGetUniqueNames)
{
    auto editor = makeEditor (fixture.thirdParty);
    // Same channel, with aux 0 and 1. The first gets suffix 1 from channel 0, and the second would
    // repeat that name, so it gets 2.
    editor->itemDropped (dragOf ({ &control (&fader, 4, 0, 0), &control (&fader, 4, 0, 1) }));
    const auto names = entryNames (*fixture.thirdParty);
    ASSERT_EQ (names.size(), 2);
    EXPECT_EQ (names[0], "Mod3_Par3.4_1");
    // The name table's variant: its numeric suffix counted up.
    EXPECT_EQ (names[1], "Mod3_Par3.4_2");
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (ThirdPartyEditor, RefusedEntryLeavesNothingBehind)
{
    RefusingList refusing;
    // Giving the list the site master as parent lets the editor find the project.
    refusing.parent = fixture.siteMaster;
    auto editor = std::make_unique<XSM3rdPartyControlEditor> (&refusing);
    ASSERT_EQ (editor->projectContainer, fixture.project.get());
    // Laid out once, so that the height read below is the baseline.
    editor->table.XupdateScreen();
    const auto height = refusing.containerHeight;

    // The failed add leaves no row, no change in height and no prompt.
    editor->itemDropped (dragOf ({ &control (&fader, 4) }));
    EXPECT_EQ (refusing.children.size(), 0);
    EXPECT_EQ (editor->table.getNumRows(), 0);
    EXPECT_EQ (refusing.containerHeight, height);
    EXPECT_TRUE (prompt.shown.empty());

    {
        modeltest::LogCapture log;
        // A null object is refused, and the refusal is logged.
        EXPECT_FALSE (editor->XdropOrPasteComponentToContainer (nullptr));
        EXPECT_EQ (modeltest::toLines (log.lines()),
                   modeltest::Lines ({ "XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer: Null object or container" }));
    }
    // A panel control of a refused type is refused by the gate itself.
    auto* model = controls.add (new XControlBaseComponent());
    model->definition = &touchFader;
    auto real = makeEditor (fixture.thirdParty);
    EXPECT_FALSE (real->XdropOrPasteComponentToContainer (model));
    EXPECT_EQ (fixture.thirdParty->children.size(), 0);
}

TEST_F (ThirdPartyEditor, PictureInTheHostBesideBothPanels)
{
    // The application look and feel is installed for the picture and reset to null afterwards, so
    // later tests get the default.
    juce::LookAndFeel::setDefaultLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    {
        auto editor = makeEditor (fixture.thirdParty);
        editor->itemDropped (dragOf ({ &control (&fader, 4, 2), &control (&fader, 5, 255), &control (&fader, 6, 0, 1) }));
        ASSERT_EQ (editor->table.getNumRows(), 3);
        XEditorHostWindow host;
        host.setSize (1400, 420);
        host.XsetEditor (editor.get());
        // Runs pending posted messages before the snapshot is taken.
        deliverPostedMessages();
        const auto picture = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "editors", "ThirdPartyControlEditorInHost.png"));
        const auto origin = editor->getScreenPosition() - host.getScreenPosition();
        // The point 500 right and 300 down from the editor's origin shows the editor's background
        // colour.
        EXPECT_EQ (picture.getPixelAt (origin.x + 500, origin.y + 300), XGUIConstant::C_editorColour);
        // Takes the editor out of the host before both go out of scope.
        host.XsetEditor (nullptr, true, false);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace thirdpartycontroleditortest
