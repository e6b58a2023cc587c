/*
 * Tests the project editor from the static gate that fits a placed object into the project area,
 * through drag interest and drops of blocks and processors, to the card option dialog and full
 * mouse and keyboard editing in a host window. The fixture defines the system view's definitions
 * and two processor models, and registers a factory creator so every processor the factory builds
 * is a RatedProcessor. Each test then makes a fresh project and builds its editor with edit().
 * TearDown closes every modal dialog and the card screen, destroys the editor before the project,
 * and checks that no processor outlived the project.
 */
#include "editors/EditorTestSupport.h"
#include "editors/LibraryTestSupport.h"
#include "editors/XProjectEditor.h"
#include "editors/XComponentSelectionDisplay.h"
#include "editors/XComponentSelectionPanel.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "devices/XOrvaneDSPDevice.h"
#include "dialogs/XDeviceCardConfigDialog.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/widgets/XModalDialog.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "support/XEditorHostWindow.h"
#include "support/XSystemViewFixture.h"
#include "support/XTestPictures.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/surface/XGUILink.h"

namespace projecteditortest
{

using namespace editortest;

namespace
{
    // SetUp gives both IDs definitions through model(); processors built for them come from the
    // RatedProcessor creator that SetUp registers.
    constexpr VelmarObjectID C_cardModel = 701016;     // newer-family processors the factory builds
    constexpr VelmarObjectID C_otherCardModel = 701017;
    // The block's definition is looked up under this ID in SetUp, so XdefineDefinitions must run
    // first.
    constexpr VelmarObjectID C_blockModel = XSystemViewFixture::C_blockID;

    // A processor whose default contents are one schematic at the rate the test gives; counts
    // the processors alive and the default contents made.
    struct RatedProcessor : XOrvaneDSPDevice
    {
        // The constructor and destructor counts let TearDown and the refusing tests check that
        // every processor made was also destroyed.
        RatedProcessor() { ++alive; }
        ~RatedProcessor() override { --alive; }
        // Each call adds one to defaults, so a test can tell whether a drop or a paste asked for
        // default contents again; the schematic takes the static rate, which the card tests set
        // before a drop to choose the card option set.
        XBaseObject* XcreateDefaultChild() override
        {
            ++defaults;
            auto* schematic = new XSchematicContainer();
            schematic->objectID = XOrvaneDSPDevice::C_schematicObjectID;
            schematic->XsetSamplingRate (rate);
            schematic->parent = this;
            XaddChild (schematic);
            return schematic;
        }
        // The counters are static and shared by all instances: SetUp resets defaults and rate,
        // while alive is checked rather than reset.
        static inline int alive = 0;
        static inline int defaults = 0;
        static inline VelmarDSPSamplingRate rate = 0;
    };

    // What a factory stand-in makes for a block: nothing a surface can place.
    struct Unplaceable : XBaseObject
    {
        // The count shows whether the gate deleted an object it could not place.
        Unplaceable() { ++alive; }
        ~Unplaceable() override { --alive; }
        static inline int alive = 0;
    };

    // A project that takes no child.
    struct RefusingProject : XProjectContainer
    {
        // Every add fails, so a drop can place nothing and each path that runs after a successful
        // add must stay untouched.
        bool XaddChild (XBaseObject*) override { return false; }
    };

    // A drag description as the object library makes it: the definition as a plain pointer.
    juce::DragAndDropTarget::SourceDetails dragOf (XDragAndDropType type, XObjectDefinition* data, juce::Point<int> at = { 57, 123 })
    {
        // The var carries a new XDragAndDropData holding the kind and the definition; the source
        // component is null, and the default point 57,123 lands on the grid at 50,120.
        return { juce::var (new XDragAndDropData (type, static_cast<void*> (data))), nullptr, at };
    }

    // True while the listener is registered for modal dialog results; the editor registers itself
    // only while it waits for the card dialog.
    bool listening (XModalDialogResultListener* listener) { return XModalDialog::C_callbackListener.contains (listener); }

    // Zero means no dialog is open; the card tests expect exactly one after dropping a
    // configurable processor.
    int modalCount() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    struct ProjectEditorFixture : EditorFixture
    {
        void SetUp() override
        {
            // Definitions are made before the block lookup, and the creator is registered before
            // any drop; the static counters start at zero in every test.
            EditorFixture::SetUp();
            XSystemViewFixture::XdefineDefinitions();
            XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new RatedProcessor(); });
            RatedProcessor::defaults = 0;
            RatedProcessor::rate = 0;
            block = dynamic_cast<XSystemComponentDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) C_blockModel));
            ASSERT_NE (block, nullptr);
            // The main processor has four slots with Dante, and the other is not configurable and
            // has no Dante, until a test reconfigures it.
            processor = model (C_cardModel, 4, true);
            otherProcessor = model (C_otherCardModel, 0, false);
            project = makeProject();
        }

        void TearDown() override
        {
            // Dialogs are closed before anything they refer to is destroyed; closing is
            // asynchronous, so the loop is pumped until none remain or five seconds pass.
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            XpumpMessageLoopUntil ([] { return modalCount() == 0; }, 5000);
            // The card screen is detached from its device before the instance is deleted, because
            // the device goes away with the project.
            if (XDeviceCardConfigDialog::C_configScreen != nullptr)
                XDeviceCardConfigDialog::C_configScreen->XsetupConfigScreen (nullptr);
            XDeviceCardConfigDialog::XdeleteInstance();
            // The editor goes before the project it edits, and the result listener list is cleared
            // so no registration outlives the editor.
            editor.reset();
            project.reset();
            XModalDialog::C_callbackListener.clear();
            EditorFixture::TearDown();
            // This runs only after the project, whose children hold the dropped processors, has
            // been destroyed.
            EXPECT_EQ (RatedProcessor::alive, 0);
        }

        // A processor model with its slot count (0: not configurable) and Dante option; the
        // card lists of rate 0 and rate 1 differ.
        static XOrvaneDeviceDefinition* model (VelmarObjectID id, int slots, bool dante)
        {
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            auto* d = dynamic_cast<XOrvaneDeviceDefinition*> (manager.XgetDefinition ((juce::uint32) id));
            if (d == nullptr)
            {
                d = new XOrvaneDeviceDefinition();
                d->definitionID = (juce::uint32) id;
                manager.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (d);
            }
            d->name = "PROCESSOR_" + juce::String ((int) id);
            d->description = "Processor " + juce::String ((int) id - 701000);
            d->ioCardConfigurable = slots > 0;
            d->ioCardMax = slots;
            d->danteOptionAvailable = dante;
            d->scheduler = d->controller = false;
            // Each slot and rate gets the single option CARD_A. Its label carries the rate for
            // every set but the first, so the dialog shows which set it used: rate 1 shows "Card A
            // @1".
            for (int s = 0; s < XOrvaneDeviceDefinition::C_numSlots; ++s)
                for (int rate = 0; rate < XOrvaneDeviceDefinition::C_numRates; ++rate)
                {
                    d->slotCardOptions[s][rate] = {};
                    d->slotCardOptions[s][rate].add ("CARD_A", rate == 0 ? "Card A" : "Card A @" + juce::String (rate), 1);
                }
            // Only the first Dante option list is filled.
            d->danteCardOptions[0] = {};
            d->danteCardOptions[0].add ("DANTE64", "Dante 64", 10);
            return d;
        }

        // The default type comes from the factory by object ID, as the application makes it; other
        // types such as RefusingProject are built directly. A factory object that is not a project
        // gives a null pointer.
        template <typename Project = XProjectContainer>
        static std::unique_ptr<XProjectContainer> makeProject()
        {
            if constexpr (std::is_same_v<Project, XProjectContainer>)
                return std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            else
                return std::make_unique<Project>();
        }

        // The factory's editor of the project, sized to it and built.
        XProjectEditor& edit (XProjectContainer& of)
        {
            // Each call replaces the previous editor. The factory gets the edited container as its
            // container argument, and the editor is then built and given the project's full size.
            editor.reset (dynamic_cast<XProjectEditor*> (XBaseObject::XcreateObject (220000, nullptr, static_cast<XBaseContainer*> (&of))));
            EXPECT_NE (editor, nullptr);
            editor->XinstantiateContainerGUIComponent();
            editor->setBounds (0, 0, of.containerWidth, of.containerHeight);
            return *editor;
        }
        // Edits the fixture's own project.
        XProjectEditor& edit() { return edit (*project); }

        // Closes the shown card option dialog by its button; waits for its result to arrive.
        static bool closeCardDialog()
        {
            // Presses OK as the user would. The result arrives through the message loop, so this
            // returns true only once no modal remains and no result listener is left, and false
            // after five seconds.
            XDeviceCardConfigDialog::C_Singleton->buttonClicked (&XDeviceCardConfigDialog::C_Singleton->okButton);
            return XpumpMessageLoopUntil ([] { return modalCount() == 0 && XModalDialog::C_callbackListener.isEmpty(); }, 5000);
        }

        // Gives "x,y" for a sizable object and "-" for anything else, null included.
        static juce::String placeOf (const XBaseObject* object)
        {
            auto* sizable = dynamic_cast<const XSizableComponent*> (object);
            return sizable != nullptr ? juce::String (sizable->x) + "," + juce::String (sizable->y) : "-";
        }

        // Records every prompt shown, so tests read its shown list instead of seeing a window.
        XScriptedUserPrompt prompt;
        XSystemComponentDefinition* block = nullptr;
        XOrvaneDeviceDefinition* processor = nullptr;
        XOrvaneDeviceDefinition* otherProcessor = nullptr;
        // The editor is declared after the project, so it is also destroyed first if TearDown does
        // not reset it.
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XProjectEditor> editor;
    };

    using ProjectEditorFactory = ProjectEditorFixture;
    using ProjectEditorDrop = ProjectEditorFixture;
    using ProjectEditorCards = ProjectEditorFixture;
}

// The gate leaves an object that fits where it is; an object that sticks out is moved and both
// coordinates are snapped to tens. For example, 655 + 100 > 700 gives x = 700 - 100 = 600, and y
// 123 becomes 120.
TEST (ProjectEditorGate, ObjectsAreMovedIntoTheAreaOnlyWhenTheyStickOut)
{
    // The largest 32-bit value held in 64 bits, so a sum such as x + w passes the 32-bit range:
    // big - 5 + 100 still gives x 600, and big - 100 = 2147483547 snaps to 2147483540.
    constexpr juce::int64 big = std::numeric_limits<juce::int32>::max();
    struct Case { juce::int64 x, y, w, h, areaW, areaH; const char* expected; };
    const Case cases[] = {
        { 57, 123, 100, 80, 700, 700, "57,123" },          // fits: kept, not snapped
        { 655, 123, 100, 80, 700, 700, "600,120" },        // right: x = W - w, both snapped
        { 57, 655, 100, 80, 700, 700, "50,620" },          // below: y = H - h, both snapped
        { 655, 655, 100, 80, 700, 700, "600,620" },        // both
        { 605, 620, 100, 80, 700, 700, "600,620" },        // exactly touching the edges
        { 0, 0, 800, 900, 700, 700, "-100,-200" },         // larger than the area
        { 10, 10, 725, 10, 700, 700, "-20,10" },           // -25 snapped toward zero
        { big - 5, 3, 100, 10, 700, 700, "600,0" },        // right edge beyond 32 bits
        { 3, big - 5, 10, 100, big, big, "0,2147483540" },
    };
    for (const auto& c : cases)
    {
        // The object's position, size and area are passed in that order.
        const auto place = XProjectEditor::XfitIntoArea (c.x, c.y, c.w, c.h, c.areaW, c.areaH);
        EXPECT_EQ (juce::String (place.x) + "," + juce::String (place.y), juce::String (c.expected)) << c.x << "," << c.y;
    }
}

TEST_F (ProjectEditorFactory, TheFactoryMakesItForAProjectWithItsTitleBlockAndItFollowsTheProjectsChanges)
{
    // Counts every change callback the editor broadcasts.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    auto& made = edit();
    EXPECT_TRUE (made.titleBlock);
    made.addChangeListener (&counter);
    // The project's change reaches the counter through the editor only after the message loop
    // runs, so the loop is pumped until one arrives.
    project->sendSynchronousChangeMessage();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return counter.count > 0; }, 5000));
    made.removeChangeListener (&counter);

    // Gone, it no longer listens.
    editor.reset();
    // The condition is never true, so this pumps for the full 50 ms to let a stray message arrive;
    // the count must stay at one.
    project->sendSynchronousChangeMessage();
    XpumpMessageLoopUntil ([] { return false; }, 50);
    EXPECT_EQ (counter.count, 1);

    // An editor of something else than a project listens to nothing and still shows a block.
    PasteContainer other;
    XProjectEditor plain (&other);
    EXPECT_TRUE (plain.titleBlock);
}

// Only kinds 1, 2 and 8 are wanted, and only while the editor is editing and drag and drop is
// supported; either flag off refuses any kind.
TEST_F (ProjectEditorDrop, DragInterestFollowsTheKindTheEditingStateAndTheSupport)
{
    auto& made = edit();
    struct Case { XDragAndDropType type; bool editing, support, wanted; };
    const Case cases[] = {
        { 1, true, true, true }, { 2, true, true, true }, { 8, true, true, true },
        { 0, true, true, false }, { 4, true, true, false }, { 7, true, true, false }, { 13, true, true, false },
        { 1, false, true, false }, { 2, true, false, false },
    };
    for (const auto& c : cases)
    {
        made.XsetEditingState (c.editing);
        made.XsetSupportDragAndDrop (c.support);
        EXPECT_EQ (made.isInterestedInDragSource (dragOf (c.type, processor)), c.wanted) << c.type;
    }
    made.XsetEditingState (true);
    made.XsetSupportDragAndDrop (true);
    // A description that is plain text and not drag data is refused.
    EXPECT_FALSE (made.isInterestedInDragSource ({ juce::var ("text"), nullptr, {} }));
}

TEST_F (ProjectEditorDrop, ABlockIsPlacedOnTheGridNamedAfterItsDefinitionAndMadeUnique)
{
    // Two audio inputs and a logic output.
    block->pointCounts.set (XConnectivityObjectDefinition::XgetDimensionIndex (0, 4, VELMAR_IO_INPUT), 2);
    // The counts are set before the drop, so the placed block builds its points from them.
    block->pointCounts.set (XConnectivityObjectDefinition::XgetDimensionIndex (0, 3, VELMAR_IO_OUTPUT), 1);
    auto& made = edit();
    // The drops at 57,123 and 257,123 land on the grid at 50,120 and 250,120.
    made.itemDropped (dragOf (2, block, { 57, 123 }));
    made.itemDropped (dragOf (2, block, { 257, 123 }));
    ASSERT_EQ (project->children.size(), 2);
    EXPECT_EQ (placeOf (project->children[0]), "50,120");
    EXPECT_EQ (placeOf (project->children[1]), "250,120");
    auto* first = dynamic_cast<XNamedComponent*> (project->children[0]);
    auto* second = dynamic_cast<XNamedComponent*> (project->children[1]);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    EXPECT_EQ (first->name, block->description);
    // The second block's name gets something added to the definition's description, so it differs
    // from the first one's name.
    EXPECT_NE (second->name, first->name);
    EXPECT_TRUE (second->name.startsWith (block->description));
    // A dropped block does not leave automatic selection of new objects turned on.
    EXPECT_FALSE (made.autoSelectNewObjects);
    // The block's points come from its definition.
    auto* placed = dynamic_cast<XConnectivityComponent*> (project->children[0]);
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->inputPoints.size(), 2);
    EXPECT_EQ (placed->outputPoints.size(), 1);
}

TEST_F (ProjectEditorDrop, AnObjectDroppedAtTheEdgeIsMovedInsideTheProject)
{
    struct Case { juce::Point<int> at; bool right, below; };
    // Each case drops past the right edge, the bottom edge, or both.
    const Case cases[] = { { { 2995, 100 }, true, false }, { { 100, 1995 }, false, true }, { { 2995, 1995 }, true, true } };
    // The size a new block has when the gate places it (its block on the surface may grow it).
    std::unique_ptr<XBaseObject> fresh (XBaseObject::XcreateObject (C_blockModel, nullptr, nullptr));
    auto* size = dynamic_cast<XSizableComponent*> (fresh.get());
    ASSERT_NE (size, nullptr);
    for (const auto& c : cases)
    {
        // Each case gets a new project and editor, so the earlier drop's child does not count.
        project = makeProject();
        auto& made = edit();
        const int w = project->containerWidth, h = project->containerHeight;
        made.itemDropped (dragOf (2, block, c.at));
        ASSERT_EQ (project->children.size(), 1);
        auto* placed = dynamic_cast<XSizableComponent*> (project->children[0]);
        // An edge that sticks out moves to the area's size minus the block's size and is snapped
        // down to tens; an edge that fits only snaps, and 100 is already on the grid.
        const int expectedX = c.right ? (w - size->width) / 10 * 10 : c.at.x;
        const int expectedY = c.below ? (h - size->height) / 10 * 10 : c.at.y / 10 * 10;
        EXPECT_EQ (placeOf (placed), juce::String (expectedX) + "," + juce::String (expectedY)) << c.at.toString();
        // Destroys the editor before the next case replaces the project it edits.
        editor.reset();
    }
}

TEST_F (ProjectEditorDrop, ADroppedProcessorIsSelectedAndGetsItsDefaultContentsOnce)
{
    // A processor that is not configurable opens no card dialog, so the drop finishes at once.
    processor->ioCardConfigurable = false;
    auto& made = edit();
    made.itemDropped (dragOf (1, processor, { 300, 200 }));
    ASSERT_EQ (project->children.size(), 1);
    auto* device = dynamic_cast<RatedProcessor*> (project->children[0]);
    ASSERT_NE (device, nullptr);
    // The drop asked for default contents once, and the processor is named after its definition's
    // description.
    EXPECT_EQ (RatedProcessor::defaults, 1);
    EXPECT_EQ (device->name, processor->description);
    ASSERT_EQ (made.selectedComponents.size(), 1);
    EXPECT_EQ (made.selectedComponents[0]->XgetSizableModel(), device);
    EXPECT_EQ (modalCount(), 0);

    // A device that already has contents (a pasted copy) keeps them.
    std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (C_cardModel, project.get(), nullptr));
    auto* pasted = dynamic_cast<RatedProcessor*> (copy.get());
    ASSERT_NE (pasted, nullptr);
    // The copy gets contents before the paste, which adds one to defaults; the paste must add no
    // more.
    pasted->XcreateDefaultChild();
    pasted->x = 57;
    pasted->y = 300;
    // The paste path keeps the object's own position: 57 is not snapped as a drop point would be.
    ASSERT_TRUE (made.XdropOrPasteComponentToContainer (pasted));
    // Released only after the paste succeeded and the project holds the object; if an assert above
    // fails, the unique pointer still deletes it.
    copy.release();
    EXPECT_EQ (RatedProcessor::defaults, 2);
    EXPECT_EQ (pasted->children.size(), 1);
    EXPECT_EQ (placeOf (pasted), "57,300");
}

TEST_F (ProjectEditorDrop, WrongDefinitionsPinsAndMissingDataMakeNothing)
{
    auto& made = edit();
    struct Case { const char* name; XDragAndDropType type; XObjectDefinition* data; bool editing; };
    // Kind 1 takes a device definition and kind 2 a block definition, so each swap, the pin kind 8
    // (wanted by the interest check) and null data all make nothing.
    const Case cases[] = {
        { "block as device", 1, block, true },
        { "device as block", 2, processor, true },
        { "pins", 8, block, true },
        { "no data", 1, nullptr, true },
        { "other kind", 4, processor, true },
        { "not editing", 2, block, false },
    };
    for (const auto& c : cases)
    {
        made.XsetEditingState (c.editing);
        made.itemDropped (dragOf (c.type, c.data));
        EXPECT_TRUE (project->children.isEmpty()) << c.name;
        EXPECT_EQ (modalCount(), 0) << c.name;
    }
    // Any processor made while a drop was refused was also destroyed.
    EXPECT_EQ (RatedProcessor::alive, 0);

    // An object that cannot be placed is deleted, not kept or leaked.
    made.XsetEditingState (true);
    // From here the factory gives a non-sizable object for a block, which the gate cannot place.
    XObjectFactory::XregisterCreator ("XSystemComponent", [] (const void*) -> XBaseObject* { return new Unplaceable(); });
    made.itemDropped (dragOf (2, block));
    EXPECT_TRUE (project->children.isEmpty());
    EXPECT_EQ (Unplaceable::alive, 0);
}

TEST_F (ProjectEditorDrop, ARefusingProjectKeepsNothingAndOpensNoDialog)
{
    project = makeProject<RefusingProject>();
    auto& made = edit();
    const int width = project->containerWidth, height = project->containerHeight;
    // Width, height, undo entries and shown children are taken before the drops so each can be
    // checked unchanged.
    const auto undoEntries = project->XgetUndoEntries().size();
    const int shown = made.getNumChildComponents();
    // Drops one processor and one block, so both the device path and the block path are checked.
    for (auto [type, definition] : { std::pair<XDragAndDropType, XObjectDefinition*> { 1, processor }, { 2, block } })
    {
        made.itemDropped (dragOf (type, definition, { 120, 80 }));
        EXPECT_TRUE (project->children.isEmpty()) << type;
        EXPECT_EQ (made.getNumChildComponents(), shown) << type;
        EXPECT_TRUE (made.selectedComponents.isEmpty()) << type;
        EXPECT_EQ (project->XgetUndoEntries().size(), undoEntries) << type;
        EXPECT_EQ (project->containerWidth, width) << type;
        EXPECT_EQ (project->containerHeight, height) << type;
        EXPECT_FALSE (made.autoSelectNewObjects) << type;
        EXPECT_EQ (modalCount(), 0) << type;
        // The editor did not register for a dialog result, so no confirmation can follow.
        EXPECT_FALSE (listening (&made)) << type;
    }
    // The refused processor was deleted rather than kept outside the project.
    EXPECT_EQ (RatedProcessor::alive, 0);
    EXPECT_TRUE (prompt.shown.empty());

    // The gate without an object refuses with its log line.
    EXPECT_FALSE (made.XdropOrPasteComponentToContainer (nullptr));
}

TEST_F (ProjectEditorCards, AConfigurableProcessorOpensTheOptionScreenAndItsEndConfirmsTheDevice)
{
    struct Case { const char* name; int slots; bool dante; VelmarDSPSamplingRate rate; bool opens; int cardHeight; int boxes; const char* option; };
    // The expected card section heights grow by 25 per slot from 30: 2 gives 80, 4 gives 130, 30
    // gives 780. With 30 slots only 24 boxes show. Rate 1 uses its own set, while rate 5 uses the
    // first.
    const Case cases[] = {
        { "4 slots, Dante", 4, true, 0, true, 130, 4, "Card A" },
        { "30 slots", 30, false, 0, true, 780, 24, "Card A" },
        { "96k schematic", 2, false, 1, true, 80, 2, "Card A @1" },
        { "rate 5 uses the first set", 2, false, 5, true, 80, 2, "Card A" },
        { "not configurable", 0, true, 0, false, 0, 0, "" },
    };
    for (const auto& c : cases)
    {
        project = makeProject();
        // Reconfigures the same definition the fixture's processor pointer refers to, and sets the
        // rate the new schematic will get.
        model (C_cardModel, c.slots, c.dante);
        RatedProcessor::rate = c.rate;
        prompt.shown.clear();
        auto& made = edit();
        made.itemDropped (dragOf (1, processor, { 100, 100 }));
        ASSERT_EQ (project->children.size(), 1) << c.name;
        // A configurable processor opens exactly one dialog, and the editor listens for its
        // result.
        EXPECT_EQ (modalCount(), c.opens ? 1 : 0) << c.name;
        EXPECT_EQ (listening (&made), c.opens) << c.name;
        if (! c.opens)
        {
            EXPECT_TRUE (prompt.shown.empty()) << c.name;
            editor.reset();
            continue;
        }
        auto& screen = *XDeviceCardConfigDialog::C_configScreen;
        // The screen edits the device that was just dropped.
        EXPECT_EQ (screen.XgetDesignDevice(), dynamic_cast<XCardConnectivityComponent*> (project->children[0])) << c.name;
        EXPECT_EQ (screen.XgetSlotCount(), c.slots) << c.name;
        EXPECT_EQ (screen.XgetCardSection().height, c.cardHeight) << c.name;
        EXPECT_EQ (screen.XgetDanteSection().shown, c.dante) << c.name;
        int visible = 0;
        // A box counts only if it is both attached to the screen and visible.
        for (auto& box : screen.slotBoxes)
            visible += box->comboBox.getParentComponent() == &screen && box->comboBox.isVisible() ? 1 : 0;
        EXPECT_EQ (visible, c.boxes) << c.name;
        EXPECT_EQ (screen.slotBoxes[0]->optionNames, juce::StringArray (c.option)) << c.name;

        // Closing the dialog gives exactly one information prompt confirming the device.
        ASSERT_TRUE (closeCardDialog()) << c.name;
        ASSERT_EQ (prompt.shown.size(), 1u) << c.name;
        EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_INFO);
        EXPECT_EQ (prompt.shown[0].title, "Application Information");
        EXPECT_TRUE (prompt.shown[0].message.startsWith ("Successfully created device.\n\n!!!IMPORTANT Note!!!\nIf device is card configurable"));
        // The screen is detached before its device goes away with the next project.
        screen.XsetupConfigScreen (nullptr);
        editor.reset();
    }
}

TEST_F (ProjectEditorCards, AfterADanteModelAModelWithoutDanteShowsNoDanteSection)
{
    // The second model gets two slots and no Dante, so the reused screen must drop the section the
    // first model showed.
    model (C_otherCardModel, 2, false);
    auto& made = edit();
    made.itemDropped (dragOf (1, processor, { 100, 100 }));
    ASSERT_TRUE (XDeviceCardConfigDialog::C_configScreen->XgetDanteSection().shown);
    ASSERT_TRUE (closeCardDialog());
    made.itemDropped (dragOf (1, otherProcessor, { 400, 100 }));
    ASSERT_EQ (modalCount(), 1);
    EXPECT_FALSE (XDeviceCardConfigDialog::C_configScreen->XgetDanteSection().shown);
    // The Dante box may stay attached but hidden, or be visible but detached; it must not be both.
    EXPECT_FALSE (XDeviceCardConfigDialog::C_configScreen->danteBox.comboBox.isVisible()
                  && XDeviceCardConfigDialog::C_configScreen->danteBox.comboBox.getParentComponent() != nullptr);
    ASSERT_TRUE (closeCardDialog());
    // Each closed dialog gave one confirmation.
    EXPECT_EQ (prompt.shown.size(), 2u);
}

TEST_F (ProjectEditorCards, EveryDialogResultEndsTheRegistrationAndOnlyTheOptionDialogConfirms)
{
    auto& made = edit();
    struct Case { int dialogID; bool confirms; };
    // Each dialog ID removes the editor from the listener list; only ID 2 shows the confirmation
    // prompt.
    for (const auto& c : { Case { 2, true }, Case { 3, false }, Case { 1, false }, Case { 7, false } })
    {
        prompt.shown.clear();
        // Registers as the card drop would, then ends a dialog directly through the exit callback.
        XModalDialog::XaddDialogResultListener (&made);
        XModalDialog::XdialogExitCallback (1, c.dialogID);
        EXPECT_FALSE (listening (&made)) << c.dialogID;
        EXPECT_EQ (prompt.shown.size(), c.confirms ? 1u : 0u) << c.dialogID;
    }
}

TEST_F (ProjectEditorDrop, ALeafOfTheLibraryDroppedInTheHostWindowBecomesABlock)
{
    auto& made = edit();
    // The host window holds the library panel, so the drag description comes from the library's
    // own tree and not from dragOf.
    XEditorHostWindow host;
    host.setSize (1000, 700);
    host.XsetEditor (&made);
    auto* library = XComponentSelectionPanel::C_Singleton->libraryTree.get();
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->shownTreeKind, VELMAR_TREE_PROJECT);

    // The function is kept in a std::function so the lambda can call itself. It searches
    // depth-first for the leaf whose user data is the block definition.
    std::function<XTreeLeafItem* (juce::TreeViewItem*)> leafOf = [&] (juce::TreeViewItem* item) -> XTreeLeafItem*
    {
        for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
        {
            auto* sub = item->getSubItem (i);
            if (auto* leaf = dynamic_cast<XTreeLeafItem*> (sub); leaf != nullptr && leaf->userData == static_cast<XObjectDefinition*> (block))
                return leaf;
            if (auto* found = leafOf (sub))
                return found;
        }
        return nullptr;
    };
    auto* leaf = leafOf (library->treeView->getRootItem());
    ASSERT_NE (leaf, nullptr);
    juce::var description = leaf->getDragSourceDescription();
    // The leaf's own description and owner view are used as a real drag would give them; 203,91
    // lands on the grid at 200,90.
    const juce::DragAndDropTarget::SourceDetails details { description, leaf->getOwnerView(), { 203, 91 } };
    ASSERT_TRUE (made.isInterestedInDragSource (details));
    made.itemDropped (details);
    ASSERT_EQ (project->children.size(), 1);
    EXPECT_EQ (placeOf (project->children[0]), "200,90");
    // Detached from the host before the window is destroyed.
    host.XsetEditor (nullptr);
}

namespace
{
    // The cables that start at a block's points.
    int cablesFrom (XConnectivityComponent& block)
    {
        int n = 0;
        for (auto* list : { &block.inputPoints, &block.outputPoints })
            for (auto* point : *list)
                n += point != nullptr ? point->outputLinks.size() : 0;
        return n;
    }

    // Compares the colour channels within a tolerance of 8 and ignores alpha, so small rendering
    // differences still match.
    bool near (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) < 8 && std::abs (a.getGreen() - b.getGreen()) < 8
               && std::abs (a.getBlue() - b.getBlue()) < 8;
    }

    using ProjectEditorHost = ProjectEditorFixture;
}

// The system view's fixture project in the host window: mouse and keys as the user gives them,
// the model checked after each step.
TEST_F (ProjectEditorHost, BlocksAndCablesAreSelectedMovedCopiedPastedDeletedAndUndone)
{
    XSystemViewFixture system;
    auto& shownProject = *system.project;
    auto& source = *system.sourceRack;
    auto& destination = *system.destinationRack;
    auto& made = edit (shownProject);
    XEditorHostWindow host;
    host.setSize (1620, 880);
    host.XsetEditor (&made);
    // The GUI blocks are found through the models' component IDs.
    auto* sourceGUI = dynamic_cast<XGUISizableComponent*> (made.XgetChildComponent (source.componentID));
    auto* destinationGUI = dynamic_cast<XGUISizableComponent*> (made.XgetChildComponent (destination.componentID));
    ASSERT_TRUE (sourceGUI != nullptr && destinationGUI != nullptr);
    const int children = shownProject.children.size();
    const int cables = cablesFrom (source);
    ASSERT_GT (cables, 0);

    // A click on a block selects it alone.
    sourceGUI->mouseDown (mouse (*sourceGUI, { 30.0f, 30.0f }, left()));
    sourceGUI->mouseUp (mouse (*sourceGUI, { 30.0f, 30.0f }, left()));
    EXPECT_EQ (made.selectedComponents, (juce::Array<XGUISizableComponent*> { sourceGUI }));

    // A rubber band over both racks selects both, not the processor below them.
    made.mouseDown (mouse (made, { 10.0f, 10.0f }, left()));
    made.mouseDrag (mouse (made, { 900.0f, 330.0f }, left(), { 10.0f, 10.0f }));
    // The rubber band follows the drag through the message loop; it spans 900 - 10 = 890 once it
    // has caught up.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return made.rubberBand->width == 890; }, 5000));
    made.mouseUp (mouse (made, { 900.0f, 330.0f }, left(), { 10.0f, 10.0f }));
    EXPECT_EQ (made.selectedComponents.size(), 2);
    EXPECT_TRUE (made.selectedComponents.contains (destinationGUI));

    // An arrow moves both one step, undo takes it back.
    shownProject.XclearUndoBuffer();
    // One arrow step moves each selected block 10 down: 40 becomes 50.
    made.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (placeOf (&source) + " " + placeOf (&destination), "40,50 700,50");
    made.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (placeOf (&source) + " " + placeOf (&destination), "40,40 700,40");

    // A drag of both through the mouse filter, as one gesture.
    made.XguiComponentSingleSelectRequestHandler (sourceGUI);
    made.XguiComponentMultipleSelectRequestHandler (destinationGUI);
    made.XguiComponentStartMoveResizeRequestHandler();
    made.XguiComponentDragRequestHandler (34, 21, 0, 0);
    // The model or its GUI may move first, so the wait accepts either.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return source.x == 70 || sourceGUI->x == 70; }, 5000));
    made.XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (placeOf (&source) + " " + placeOf (&destination), "70,60 730,60");
    // One undo takes back the whole gesture for both blocks.
    made.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (placeOf (&source) + " " + placeOf (&destination), "40,40 700,40");

    // Copy the source rack and paste it: a new block with the points its definition gives
    // (the racks' own points are not its definition's), selected; undo takes it away.
    made.XguiComponentSingleSelectRequestHandler (sourceGUI);
    made.keyPressed (EditorFixture::command ('c'));
    made.keyPressed (EditorFixture::command ('v'));
    ASSERT_EQ (shownProject.children.size(), children + 1);
    auto* pasted = dynamic_cast<XSystemComponent*> (shownProject.children.getLast());
    ASSERT_NE (pasted, nullptr);
    // A block made fresh from the factory, with points rebuilt from its definition, gives the
    // counts the paste must match.
    std::unique_ptr<XSystemComponent> defined (dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (source.objectID, nullptr, nullptr)));
    ASSERT_NE (defined, nullptr);
    defined->XreConstructIOPointsFromDefinition();
    EXPECT_EQ (pasted->outputPoints.size(), defined->outputPoints.size());
    EXPECT_EQ (pasted->inputPoints.size(), defined->inputPoints.size());
    EXPECT_EQ (made.selectedComponents.size(), 1);
    EXPECT_EQ (made.selectedComponents[0]->XgetSizableModel(), pasted);
    made.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (shownProject.children.size(), children);
    EXPECT_TRUE (made.selectedComponents.isEmpty());

    // Delete the destination rack: its cables go with it; undo brings the rack back.
    made.XguiComponentSingleSelectRequestHandler (destinationGUI);
    made.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (shownProject.children.size(), children - 1);
    EXPECT_FALSE (shownProject.XisChild (&destination));
    EXPECT_EQ (cablesFrom (source), 0);
    made.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (shownProject.children.size(), children);
    EXPECT_NE (made.XgetChildComponent (destination.componentID), nullptr);
    EXPECT_EQ (cablesFrom (source), cables);

    // Arrow steps up to the top edge; the step beyond it is refused.
    made.XguiComponentSingleSelectRequestHandler (sourceGUI);
    // From y 40, four steps of 10 reach 0 and the fifth is refused, so the result is 40,0 and not
    // 40,-10.
    for (int step = 0; step < 5; ++step)
        made.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (placeOf (&source), "40,0");

    // Z-order: the processor to the top, then to the back.
    auto* processorGUI = dynamic_cast<XGUISizableComponent*> (made.XgetChildComponent (system.device->componentID));
    ASSERT_NE (processorGUI, nullptr);
    made.XguiComponentSingleSelectRequestHandler (processorGUI);
    made.XguiComponentMoveToTopRequestHandler();
    EXPECT_EQ (system.device->displayOrder, shownProject.highestDisplayOrder);
    EXPECT_EQ (made.getIndexOfChildComponent (processorGUI) > made.getIndexOfChildComponent (sourceGUI), true);
    made.XguiComponentMoveToBackRequestHandler();
    EXPECT_EQ (system.device->displayOrder, 0);
    EXPECT_LT (made.getIndexOfChildComponent (processorGUI), made.getIndexOfChildComponent (sourceGUI));

    // Cut the processor: copied and gone; undo brings it back.
    made.keyPressed (EditorFixture::command ('x'));
    EXPECT_EQ (shownProject.children.size(), children - 1);
    EXPECT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);
    made.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (shownProject.children.size(), children);

    // Detached from the host before the editor is destroyed.
    host.XsetEditor (nullptr);
    editor.reset();
}

namespace
{
    // Every cable of the project as "link: owner point > attached point", and the editor's
    // drawn cables by their model links.
    juce::StringArray cablesOf (XProjectContainer& project)
    {
        // Links and points are tagged by address, so equal lists after undo mean the same link
        // objects sit on the same points. The sort makes the order independent of traversal.
        auto tag = [] (const void* p) { return juce::String::toHexString ((juce::pointer_sized_int) p); };
        juce::StringArray result;
        for (auto* child : project.children)
            if (auto* block = dynamic_cast<XConnectivityComponent*> (child))
                for (auto* list : { &block->inputPoints, &block->outputPoints })
                    for (auto* point : *list)
                        for (auto* links : { &point->outputLinks, &point->inOutSourceLinks })
                            for (auto* link : *links)
                                result.add (tag (link) + ": " + tag (link->XgetOwnerPoint()) + " > "
                                            + tag (link->XgetAttachedDestinationPoint()));
        result.sort (false);
        return result;
    }

    // The drawn cables are collected in sorted order by model link, so two lists can be compared
    // directly.
    juce::Array<XLink*> drawnCables (XBaseEditor& editor)
    {
        juce::Array<XLink*> result;
        for (auto* child : editor.getChildren())
            if (auto* link = dynamic_cast<XGUILink*> (child))
                result.addUsingDefaultSort (link->XgetLinkModel());
        return result;
    }
}

// Move a cabled block a step and undo, then delete it with the Delete key and undo with
// Command+Z: the block and every cable come back on the same points, drawn again; with the
// last block deleted the saved project is the one from before.
TEST_F (ProjectEditorHost, UndoingAMoveAndADeleteOfACabledBlockKeepsItsCables)
{
    // Case 0 deletes the destination rack and case 1 deletes the processor; each case builds its
    // own fixture project.
    for (int which : { 0, 1 })
    {
        SCOPED_TRACE (which);
        XSystemViewFixture system;
        auto& shownProject = *system.project;
        auto* cabled = which == 0 ? static_cast<XConnectivityComponent*> (system.destinationRack) : system.device;
        auto& made = edit (shownProject);
        XEditorHostWindow host;
        host.setSize (1620, 880);
        host.XsetEditor (&made);
        const auto cables = cablesOf (shownProject);
        const auto drawn = drawnCables (made);
        ASSERT_EQ (cables.size(), system.cables.size());
        ASSERT_EQ (drawn.size(), cables.size());
        const auto file = XTestEnvironment::home().getChildFile ("undo-delete.xml");
        // The written file before any edit is kept to compare against after the final undo.
        const auto before = system.XwriteProjectFile (file);
        ASSERT_TRUE (before.isNotEmpty());

        auto* gui = dynamic_cast<XGUISizableComponent*> (made.XgetChildComponent (cabled->componentID));
        ASSERT_NE (gui, nullptr);
        made.XguiComponentSingleSelectRequestHandler (gui);
        // A step down and its undo first: the restored block keeps its points and cables.
        const auto place = placeOf (cabled);
        made.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_NE (placeOf (cabled), place);
        made.keyPressed (EditorFixture::command ('z'));
        EXPECT_EQ (placeOf (cabled), place);
        EXPECT_EQ (cablesOf (shownProject), cables);
        EXPECT_EQ (drawnCables (made), drawn);

        made.XguiComponentSingleSelectRequestHandler (gui);
        made.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
        ASSERT_FALSE (shownProject.XisChild (cabled));
        // Deleting the block removed at least one cable.
        EXPECT_LT (cablesOf (shownProject).size(), cables.size());

        made.keyPressed (EditorFixture::command ('z'));
        ASSERT_TRUE (shownProject.XisChild (cabled));
        EXPECT_EQ (cablesOf (shownProject), cables);
        EXPECT_EQ (drawnCables (made), drawn);
        if (which == 1)
        {
            EXPECT_EQ (system.XwriteProjectFile (file), before);
        }

        host.XsetEditor (nullptr);
        editor.reset();
    }
}

// The title block fields are filled so its text shows in the picture.
TEST_F (ProjectEditorHost, ScreenshotOfAProjectWithBlocksAndCablesBesideBothPanels)
{
    XSystemViewFixture system;
    auto& shownProject = *system.project;
    shownProject.companyName = "Acme Sound";
    shownProject.author = "R. Diaz";
    shownProject.title = "Hall wiring";
    auto& made = edit (shownProject);
    XEditorHostWindow host;
    host.setSize (1620, 880);
    host.XsetEditor (&made);
    // Selects the source rack and refreshes the property editor, so the right panel shows its
    // properties.
    made.XguiComponentSingleSelectRequestHandler (dynamic_cast<XGUISizableComponent*> (made.XgetChildComponent (system.sourceRack->componentID)));
    made.xupdatePropertyEditor (true);

    // The snapshot is saved as an artefact before it is checked, so it can be looked at even when
    // an expectation fails.
    const auto picture = host.createComponentSnapshot (host.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "editors", "project-editor.png"));
    const auto editorArea = host.editorViewport.getBounds();
    ASSERT_GE (editorArea.getWidth(), made.getWidth());
    ASSERT_GE (editorArea.getHeight(), made.getHeight());
    // The title block's white in the editor's lower right corner, the side panels' titles.
    const auto corner = editorArea.getTopLeft() + juce::Point<int> (made.getWidth() - 150, made.getHeight() - 100);
    EXPECT_EQ (picture.getPixelAt (corner.x, corner.y), juce::Colour (juce::Colours::white));
    // Samples a point near the top of each side panel's title bar: 60 pixels in on the left, 15
    // pixels in from the right.
    EXPECT_TRUE (near (picture.getPixelAt (60, 3), XGUIConstant::C_objectSelectionTitleBackgroundColour));
    EXPECT_TRUE (near (picture.getPixelAt (host.getWidth() - 15, 3), XGUIConstant::C_propertyPanelTitleBackgroundColour));
    // Cables run between the racks: not the editor's grey in the gap between them.
    const auto gap = editorArea.getTopLeft();
    // More than 100 strongly saturated pixels in the 400 by 260 gap between the racks show that
    // cables were drawn over the grey background.
    EXPECT_GT (testpictures::countWhere (picture, { gap.x + 260, gap.y + 40, 400, 260 },
                                         [] (juce::Colour c) { return c.getSaturation() > 0.4f; }), 100);
    host.XsetEditor (nullptr);
    editor.reset();
}

} // namespace projecteditortest
