/*
 * Tests the DSP schematic editor's drop, paste, delete, property and keyboard paths on schematics
 * built by XSchematicFixture, using module kinds written here as XML definitions. Set-up adds five
 * kinds to the DSP library, and newer-family device models come from deviceModel. TearDown
 * destroys editors and fixture before cleaning the definition libraries. Tests get editors from
 * the factory through editorOf, drop kinds with drop, and compare EditorState snapshots, prompt
 * messages and the model's children to see what a refused action left behind. CardDevice makes a
 * schematic owned by a card-slot device for the sampling-rate and card-slot tests.
 */
#include "editors/SchematicEditorTestSupport.h"
#include "editors/XSchematicEditor.h"
#include "support/XEditorHostWindow.h"
#include "support/XSchematicFixture.h"
#include "support/XTestPictures.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "containers/XProjectContainer.h"
#include "devices/XOrvaneDSPDevice.h"
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/surface/XGUILink.h"
#include "localisation/XTextTables.h"
#include "foundation/XSystemSetting.h"
#include "model/XCardConnectivityComponent.h"
#include "model/XLink.h"
#include "modules/XModulePreset.h"
#include "modules/dsp/XDSP3rdPartyControlList.h"

namespace editors_schematiceditortest
{

using namespace schematiceditortest;

namespace
{
    // Module kinds of these tests (both families alike unless said).
    enum : VelmarObjectID
    {
        C_plain = 31,        // 1 input, 1 output
        C_limited = 32,      // limited: 1 per core on the older family, 2 on the newer
        C_exclusiveA = 33,   // refuses to join a schematic holding B
        C_exclusiveB = 34,
        C_restricted = 35    // one processor only, not at 192 kHz
    };
    constexpr VelmarObjectID C_textLabel = 70010;

    // Builds one DSP module definition in XML. It has the given ID, name E6_ followed by the ID,
    // the description, category TEST and any extra flag attributes. It declares one input and one
    // output, and each family's cost element carries a base of 10 plus olderCosts or newerCosts.
    juce::String kindText (int id, const juce::String& desc, const juce::String& flags, const juce::String& olderCosts = {},
                           const juce::String& newerCosts = {})
    {
        return "<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"E6_" + juce::String (id) + "\" DESC=\"" + desc
             + "\" CAT1=\"TEST\" " + flags + "><IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\" />"
             + "<DSP_KALIMBRE_MIPS MIPS_BASE=\"10\" " + olderCosts + " /><DSP_ORVANE_MIPS MIPS_BASE=\"10\" " + newerCosts
             + " /></DEFINITION>";
    }

    // Each text is parsed into a definition and handed to the DSP library. An ID already defined
    // is kept when its name matches and fails the set-up when it does not, so a different
    // definition under that ID is never used. A missing library or a refused definition also
    // returns false.
    bool defineKinds()
    {
        auto& manager = XDefinitionLibraryManager::C_Singleton;
        auto* library = manager.XgetLibrary (VELMAR_DEF_LIB_DSP);
        if (library == nullptr)
            return false;
        const juce::String texts[] = {
            kindText (C_plain, "Plain", ""),
            kindText (C_limited, "Limited", "LIMITED_OBJ=\"TRUE\"", "PER_CORE_LIMIT=\"1\"", "PER_CORE_LIMIT=\"2\""),
            kindText (C_exclusiveA, "Kind A", "EXCLUSIVE_MOD_ID=\"" + juce::String ((int) C_exclusiveB) + "\""),
            kindText (C_exclusiveB, "Kind B", ""),
            kindText (C_restricted, "Restricted", "SUPPORTED_PROCESSOR=\"(SHARC)\" EXCLUDED_SAMPLING_RATE=\"2\""),
        };
        for (const auto& text : texts)
        {
            auto element = juce::XmlDocument::parse (text);
            const auto id = (juce::uint32) element->getIntAttribute ("ID");
            if (auto* existing = manager.XgetDefinition (id))
            {
                if (existing->name != element->getStringAttribute ("NAME"))
                    return false;
                continue;
            }
            auto* definition = new XDSPModuleDefinition();
            definition->XloadXML (element.get());
            if (! library->xaddDefinition (definition))
                return false;
        }
        return true;
    }

    // The cast result is dereferenced without a check, so defineKinds must have succeeded and id
    // must be one of the kinds above.
    XDSPModuleDefinition& kind (VelmarObjectID id)
    {
        return *dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) id));
    }

    // A newer-family device model in the library (once per process per ID).
    XOrvaneDeviceDefinition* deviceModel (juce::uint32 id, const std::function<void (XOrvaneDeviceDefinition&)>& fill)
    {
        auto& manager = XDefinitionLibraryManager::C_Singleton;
        // An existing model is filled again, so the latest caller's fill decides its fields; tests
        // that change a model set those fields back at their end.
        if (auto* existing = dynamic_cast<XOrvaneDeviceDefinition*> (manager.XgetDefinition (id)))
        {
            fill (*existing);
            return existing;
        }
        // A new model gets its ID, name and description before fill runs, and only then goes into
        // the newer-family device library.
        auto* model = new XOrvaneDeviceDefinition();
        model->definitionID = id;
        model->name = "E6_MODEL_" + juce::String ((int) id);
        model->description = "Model " + juce::String ((int) id);
        fill (*model);
        manager.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (model);
        return model;
    }

    // Ends every unsupported-module notice, since such a module is still placed.
    const juce::String C_stillPlaced ("\n\nWill still place the module in the design.\nBut may not be able to bring this design ONLINE for this device!");

    class SchematicEditor : public SchematicEditorBase
    {
    protected:
        // The limited kind's total limit is reset because a test may have set it. The fixture is a
        // newer-family schematic with 2 cores, and label is the text-label definition used for
        // drawing-element drops.
        void SetUp() override
        {
            SchematicEditorBase::SetUp();
            ASSERT_TRUE (defineKinds());
            kind (C_limited).totalLimit = 0;
            fixture = std::make_unique<XSchematicFixture> (VELMAR_DSP_TYPE_ORVANE, 2);
            label.definitionID = C_textLabel;
            label.description = "Text label";
        }
        // Editors go first, while the schematics they show still exist; then come the fixture, the
        // shared drag list and the definition libraries.
        void TearDown() override
        {
            editors.clear();
            fixture.reset();
            XGUIDragableComponent::C_draggingComponents.clear();
            // The definitions made here go with the test.
            for (auto kindOfLibrary : { VELMAR_DEF_LIB_DSP, VELMAR_DEF_LIB_ORVANE_DEVICE, VELMAR_DEF_LIB_IO_BOARD })
                if (auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (kindOfLibrary))
                    library->XcleanupLibraries();
            SchematicEditorBase::TearDown();
        }

        XSchematicContainer& schematic() { return *fixture->schematic; }

        // The factory's editor of a schematic, sized to it and built; processor "SHARC".
        XSchematicEditor& editorOf (XSchematicContainer& target)
        {
            // The processor name is set so the restricted kind is supported unless a test changes
            // it.
            editors.push_back (factoryEditor<XSchematicEditor> (target, 0));
            editors.back()->processorName = "SHARC";
            return *editors.back();
        }
        // Returns the first editor made, or makes one for the fixture's schematic when there is
        // none yet.
        XSchematicEditor& editor() { return editors.empty() ? editorOf (schematic()) : *editors.front(); }

        // Drops a module kind from the library at a point; the child made, or null.
        XDSPModuleComponent* drop (XSchematicEditor& on, VelmarObjectID id, int x = 100, int y = 100)
        {
            // Success is judged by the child count: a drop that adds nothing returns null,
            // otherwise the last child is the new module.
            const int before = on.dataContainer->children.size();
            LeafDrop leaf (&kind (id), XSchematicEditor::C_moduleDrag);
            on.itemDropped (leaf.at (x, y));
            if (on.dataContainer->children.size() == before)
                return nullptr;
            return dynamic_cast<XDSPModuleComponent*> (on.dataContainer->children.getLast());
        }
        XDSPModuleComponent* drop (VelmarObjectID id, int x = 100, int y = 100) { return drop (editor(), id, x, y); }

        std::unique_ptr<XSchematicFixture> fixture;
        std::vector<std::unique_ptr<XSchematicEditor>> editors;
        XSystemComponentDefinition label;
    };

    // A schematic that takes no child.
    struct RefusingSchematic : XSchematicContainer
    {
        // Refusing every child lets tests check that drops and pastes into such a container keep
        // nothing.
        bool XaddChild (XBaseObject*) override { return false; }
    };
}

// With no owner the schematic gets an editor with a title block and no device model name. Once its
// parent is a device with a model, a new editor takes the model's name and processor name. The
// parent is reset because the device lives on this test's stack.
TEST_F (SchematicEditor, FactoryMakesItWithTheTitleBlockAndTakesTheNamesOfTheOwningDevice)
{
    auto& plain = editorOf (schematic());
    EXPECT_TRUE (plain.titleBlock);
    EXPECT_TRUE (plain.deviceModelName.isEmpty());
    EXPECT_EQ (plain.objectID, (VelmarObjectID) 220001);

    auto* model = deviceModel (71301, [] (XOrvaneDeviceDefinition& d) { d.processorName = "SHARC"; });
    XOrvaneDSPDevice device;
    device.definition = model;
    schematic().parent = &device;
    auto owned = factoryEditor<XSchematicEditor> (schematic(), 0);
    ASSERT_NE (owned, nullptr);
    EXPECT_EQ (owned->deviceModelName, model->name);
    EXPECT_EQ (owned->processorName, "SHARC");
    schematic().parent = nullptr;
}

TEST_F (SchematicEditor, TakesInterestInDrawingElementsModulesAndPinsOnlyWhileEditingWithDragAndDrop)
{
    auto& edit = editor();
    // Only drag kinds 2, 4 and 8 draw interest, and only while the surface is editing with drag
    // and drop on. A description that is not a drag of this kind is refused.
    struct Case { bool editing, dragAndDrop; XDragAndDropType kind; bool interested; };
    const Case cases[] = {
        { true, true, 2, true }, { true, true, 4, true }, { true, true, 8, true },
        { true, true, 0, false }, { true, true, 1, false }, { true, true, 5, false }, { true, true, 6, false },
        { true, true, 7, false }, { true, true, 13, false },
        { false, true, 4, false }, { true, false, 4, false }, { false, false, 2, false },
    };
    for (const auto& c : cases)
    {
        edit.XsetEditingState (c.editing);
        edit.XsetSupportDragAndDrop (c.dragAndDrop);
        EXPECT_EQ (edit.isInterestedInDragSource (dragOf (c.kind, &label)), c.interested)
            << c.kind << " editing " << c.editing << " drag and drop " << c.dragAndDrop;
    }
    edit.XsetEditingState (true);
    edit.XsetSupportDragAndDrop (true);
    EXPECT_FALSE (edit.isInterestedInDragSource ({ juce::var ("text"), nullptr, {} }));
}

// The module dropped at (47, 133) lands at (40, 130), and the text label at (-15, 99) lands at
// (-10, 90). That matches integer division by 10, which truncates toward zero. Each new object is
// named after its definition and becomes the only selection.
TEST_F (SchematicEditor, DropsPlaceModulesAndDrawingElementsOnTheGridNamedAfterTheirDefinitionAndSelected)
{
    auto& edit = editor();
    auto* module = drop (C_plain, 47, 133);
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (juce::Point<int> (module->x, module->y), juce::Point<int> (40, 130));
    EXPECT_EQ (module->name, "Plain");
    EXPECT_EQ (module->numInputs + module->numOutputs, 2);   // points built from the definition
    ASSERT_EQ (edit.selectedComponents.size(), 1);
    EXPECT_EQ (edit.selectedComponents.getFirst(), guiOf (edit, *module));

    LeafDrop drawing (&label, XSchematicEditor::C_systemComponentDrag);
    edit.itemDropped (drawing.at (-15, 99));
    ASSERT_EQ (schematic().children.size(), 2);
    auto* placed = dynamic_cast<XSizableComponent*> (schematic().children.getLast());
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->objectID, C_textLabel);
    EXPECT_EQ (juce::Point<int> (placed->x, placed->y), juce::Point<int> (-10, 90));
    ASSERT_EQ (edit.selectedComponents.size(), 1);   // the newest only
    EXPECT_EQ (edit.selectedComponents.getFirst(), guiOf (edit, *placed));
    EXPECT_FALSE (edit.autoSelectNewObjects);
    EXPECT_TRUE (takeMessages().isEmpty());

    // Kinds with the wrong definition, pins, presets, missing data and a surface not editing
    // add nothing.
    const auto before = EditorState::of (edit);
    edit.itemDropped (dragOf (XSchematicEditor::C_moduleDrag, &label));
    edit.itemDropped (dragOf (XSchematicEditor::C_systemComponentDrag, &kind (C_plain)));
    edit.itemDropped (dragOf (XSchematicEditor::C_pinDrag, &kind (C_plain)));
    edit.itemDropped (dragOf (13, &kind (C_plain)));
    edit.itemDropped (dragOf (XSchematicEditor::C_moduleDrag, nullptr));
    edit.XsetEditingState (false);
    // Even a well-formed module drop is ignored while the surface is not editing.
    edit.itemDropped (LeafDrop (&kind (C_plain), XSchematicEditor::C_moduleDrag).at (10, 10));
    EXPECT_EQ (EditorState::of (edit), before);
}

// The area is 1000 by 700. An object past an edge is pulled back and then both coordinates go to
// the grid: x 975 with width 50 becomes 1000 - 50 = 950, and y 133 becomes 130. One that fits
// keeps its unrounded coordinates. One wider than the area gets 1000 - 1035 = -35, snapped to -30.
// An x so near the 32-bit maximum that x + width overflows still ends at 950.
TEST_F (SchematicEditor, TheGateKeepsObjectsInsideTheAreaAndSnapsOnlyObjectsItMoved)
{
    struct Case { int x, y, w, h; juce::Point<int> expected; };
    const Case cases[] = {
        { 975, 133, 50, 40, { 950, 130 } },                            // pulled back from the right
        { 37, 43, 50, 40, { 37, 43 } },                                // fits: kept unrounded
        { 37, 690, 50, 40, { 30, 660 } },                              // from the bottom: both snapped
        { 5, 17, 1035, 40, { -30, 10 } },                              // wider than the area
        { std::numeric_limits<juce::int32>::max() - 5, 0, 50, 40, { 950, 0 } },   // no overflow
    };
    for (const auto& c : cases)
    {
        XSchematicFixture local (VELMAR_DSP_TYPE_ORVANE, 1);
        auto& edit = editorOf (*local.schematic);
        local.schematic->containerWidth = 1000;
        local.schematic->containerHeight = 700;
        auto* object = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_textLabel, local.schematic.get(), nullptr));
        ASSERT_NE (object, nullptr);
        object->x = c.x;
        object->y = c.y;
        object->width = c.w;
        object->height = c.h;
        ASSERT_TRUE (edit.XdropOrPasteComponentToContainer (object));
        EXPECT_EQ (juce::Point<int> (object->x, object->y), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        // Each case's editor is destroyed before its local fixture leaves scope.
        editors.clear();
    }
}

// The limit is the smaller of the total and cores times per-core, with a figure of 0 ignored and
// both 0 giving 0. Total 0 with 2 cores at 2 gives 4, and total 3 gives 3. Per-core 0, or 0 cores,
// leaves the total. The product is taken in 64 bits, so 0xFFFFFFFF squared does not wrap.
TEST_F (SchematicEditor, InstanceLimitIsTheSmallerOfTheFiguresThatAreNotZero)
{
    struct Case { juce::uint32 total, cores, perCore; juce::uint64 limit; };
    const Case cases[] = {
        { 0, 2, 2, 4 }, { 3, 2, 2, 3 }, { 5, 2, 2, 4 }, { 4, 2, 2, 4 }, { 3, 2, 0, 3 }, { 0, 2, 0, 0 }, { 7, 0, 3, 7 },
        { 0, 0xFFFFFFFFu, 0xFFFFFFFFu, (juce::uint64) 0xFFFFFFFFu * 0xFFFFFFFFu },   // 64 bits, no wrap
        { 9, 0xFFFFFFFFu, 0xFFFFFFFFu, 9 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XSchematicEditor::XinstanceLimit (c.total, c.cores, c.perCore), c.limit) << c.total << " " << c.cores << " " << c.perCore;
}

// Counted replaces the factory's creator for compilable components so that live() counts those
// still in existence. Four limited modules fit, 2 cores at 2 each. The fifth brings the notice,
// changes nothing and is destroyed.
TEST_F (SchematicEditor, ALimitedKindStopsAtItsLimitWithTheNoticeAndTheRefusedModuleLeavesNothing)
{
    XObjectFactory::XregisterCreator ("XDSPCompilableComponent", [] (const void*) -> XBaseObject* { return new Counted<XDSPCompilableComponent>(); });
    auto& edit = editor();
    for (int n = 0; n < 4; ++n)
        ASSERT_NE (drop (C_limited, 100 + 100 * n), nullptr) << n;   // 2 cores x 2
    EXPECT_TRUE (takeMessages().isEmpty());
    EXPECT_EQ (Counted<XDSPCompilableComponent>::live(), 4);

    const auto before = EditorState::of (edit);
    EXPECT_EQ (drop (C_limited, 600), nullptr);
    EXPECT_EQ (takeMessages(), juce::StringArray ("DSP module type \"Limited\" has reached the maximum: 4 for this design."));
    EXPECT_EQ (EditorState::of (edit), before);
    EXPECT_EQ (Counted<XDSPCompilableComponent>::live(), 4);   // the refused one was destroyed

    // A total limit below the per-core figure; other kinds are not counted.
    kind (C_limited).totalLimit = 3;
    EXPECT_EQ (drop (C_limited, 600), nullptr);
    EXPECT_TRUE (takeMessages()[0].contains ("maximum: 3 for"));
    EXPECT_NE (drop (C_plain, 600), nullptr);
    // Reset because the definition is shared through the library singleton.
    kind (C_limited).totalLimit = 0;
}

// The per-core figure follows the schematic's family: one older-family core takes 1 limited
// module, one newer-family core takes 2, and two older-family cores take 2.
TEST_F (SchematicEditor, TheLimitTakesThePerCoreFigureOfTheSchematicsFamily)
{
    struct Case { VelmarDSPType family; juce::uint32 cores; int placed; };
    const Case cases[] = { { VELMAR_DSP_TYPE_KALIMBRE, 1, 1 }, { VELMAR_DSP_TYPE_ORVANE, 1, 2 }, { VELMAR_DSP_TYPE_KALIMBRE, 2, 2 } };
    for (const auto& c : cases)
    {
        XSchematicFixture local (c.family, c.cores);
        auto& edit = editorOf (*local.schematic);
        int placed = 0;
        for (int n = 0; n < 4; ++n)
            placed += drop (edit, C_limited, 100 * n, 100) != nullptr ? 1 : 0;
        EXPECT_EQ (placed, c.placed) << c.family << " " << c.cores;
        // Each refused drop shows exactly one prompt.
        EXPECT_EQ (prompt.shown.size(), 4u - (size_t) c.placed);
        prompt.shown.clear();
        editors.clear();
    }

    // Both figures 0: every instance is refused.
    kind (C_limited).resources[1].perCoreLimit = 0;
    EXPECT_EQ (drop (C_limited), nullptr);
    EXPECT_TRUE (takeMessages()[0].contains ("maximum: 0 for"));
    // Restored, since the definition is shared with the other tests.
    kind (C_limited).resources[1].perCoreLimit = 2;
}

// Only the incoming kind's exclusive list is checked. A lists B, so it is refused where B exists,
// but B joins a schematic holding A because B lists nothing.
TEST_F (SchematicEditor, OnlyTheNewcomersExclusiveListRefusesItAndTheNoticeNamesTheKindFound)
{
    ASSERT_NE (drop (C_exclusiveB), nullptr);
    const auto before = EditorState::of (editor());
    EXPECT_EQ (drop (C_exclusiveA, 300), nullptr);
    EXPECT_EQ (takeMessages(), juce::StringArray ("DSP module type \"Kind A\" cannot co-exists with module type \"Kind B\" for this design."));
    EXPECT_EQ (EditorState::of (editor()), before);

    XSchematicFixture other (VELMAR_DSP_TYPE_ORVANE, 2);
    auto& second = editorOf (*other.schematic);
    ASSERT_NE (drop (second, C_exclusiveA), nullptr);
    EXPECT_NE (drop (second, C_exclusiveB, 300), nullptr);   // B lists nothing
    EXPECT_TRUE (takeMessages().isEmpty());
    // The second editor is removed before the local fixture ends.
    editors.pop_back();
}

// The target holds B and four limited modules, its maximum. Pasting A and a limited module from
// another schematic raises both notices and leaves the target as it was.
TEST_F (SchematicEditor, PastingMeetsTheSameRulesAsDropping)
{
    auto& target = editor();
    ASSERT_NE (drop (target, C_exclusiveB), nullptr);
    for (int n = 0; n < 4; ++n)
        ASSERT_NE (drop (target, C_limited, 200 + 100 * n), nullptr);

    XSchematicFixture source (VELMAR_DSP_TYPE_ORVANE, 2);
    auto& from = editorOf (*source.schematic);
    auto* a = drop (from, C_exclusiveA, 100, 300);
    auto* limited = drop (from, C_limited, 300, 300);
    ASSERT_TRUE (a != nullptr && limited != nullptr);
    from.xdeSelectAll();
    from.XguiComponentMultipleSelectRequestHandler (guiOf (from, *a));
    from.XguiComponentMultipleSelectRequestHandler (guiOf (from, *limited));
    from.keyPressed (command ('c'));
    // Earlier messages are discarded so that only the paste's are read below.
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 2);
    takeMessages();

    target.xdeSelectAll();
    const auto before = EditorState::of (target);
    target.keyPressed (command ('v'));
    const auto messages = takeMessages();
    ASSERT_GE (messages.size(), 2);
    EXPECT_TRUE (messages.joinIntoString ("|").contains ("cannot co-exists with module type \"Kind B\""));
    EXPECT_TRUE (messages.joinIntoString ("|").contains ("has reached the maximum: 4"));
    EXPECT_EQ (EditorState::of (target), before);
    editors.pop_back();
}

// The restricted kind requires one processor and excludes sampling rate 2; plain names neither.
// Each case sets the rate and the editor's processor, drops the kind and checks that it is placed,
// valid or not, with its notice. A processor mismatch names the device model, empty here because
// no device owns the schematic, and an excluded rate names the rate. An empty processor name is
// never supported.
TEST_F (SchematicEditor, UnsupportedModulesArePlacedInvalidWithTheirNotice)
{
    struct Case { const char* processor; VelmarDSPSamplingRate rate; VelmarObjectID id; bool valid; juce::String message; };
    const Case cases[] = {
        { "SHARC", 0, C_restricted, true, {} },
        { "", 0, C_restricted, false, "DSP module type \"Restricted\" is not supported by device model \"\"" + C_stillPlaced },
        { "OTHER", 2, C_restricted, false, "DSP module type \"Restricted\" is not supported by device model \"\"" + C_stillPlaced },
        { "SHARC", 2, C_restricted, false,
          "DSP module type \"Restricted\" is not supported for device sampling rate : " + XSystemSetting::C_samplingRateName[2] + C_stillPlaced },
        { "", 0, C_plain, false, "DSP module type \"Plain\" is not supported by device model \"\"" + C_stillPlaced },   // no processor: never supported
        { "ANY", 2, C_plain, true, {} },
    };
    for (const auto& c : cases)
    {
        schematic().XsetSamplingRate (c.rate);
        auto& edit = editor();
        edit.processorName = c.processor;
        auto* module = drop (c.id);
        ASSERT_NE (module, nullptr) << c.processor;
        EXPECT_EQ (module->XisModuleValid(), c.valid) << c.processor << " " << c.rate;
        EXPECT_EQ (takeMessages(), c.message.isEmpty() ? juce::StringArray() : juce::StringArray (c.message)) << c.processor;
        // Cleared so each case's module is the only one.
        schematic().XclearContainer();
    }
}

// With fixedModules on the model, module drops and deletions are refused with a notice while a
// drawing element still goes in. A delete whose selection holds a module is refused whole, so a
// link selected with it stays; a link selected alone is deleted.
TEST_F (SchematicEditor, AFixedArchitectureDeviceTakesNoModuleChangesButLinksMayGo)
{
    auto* model = deviceModel (71302, [] (XOrvaneDeviceDefinition& d) { d.fixedModules = true; });
    auto* a = fixture->Xadd (C_plain, 11);
    auto* b = fixture->Xadd (C_plain, 12);
    ASSERT_TRUE (a != nullptr && b != nullptr);
    b->x = 300;
    ASSERT_TRUE (XSchematicFixture::Xlink (a, 0, b, 0));
    auto& edit = editor();
    // Setting the editor's device model name is enough here for the fixed rule to apply, as no
    // device owns the schematic.
    edit.deviceModelName = model->name;
    const juce::String notice ("This device is a fixed architecture device, you cannot add/delete modules into/from the design!");

    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *b));
    const auto before = EditorState::of (edit);
    EXPECT_EQ (drop (C_plain, 500), nullptr);
    EXPECT_EQ (takeMessages(), juce::StringArray (notice));
    EXPECT_EQ (EditorState::of (edit), before);   // the selection of b comes back
    LeafDrop drawing (&label, XSchematicEditor::C_systemComponentDrag);
    edit.itemDropped (drawing.at (500, 500));   // not a module: no rule
    EXPECT_EQ (schematic().children.size(), 3);
    EXPECT_TRUE (takeMessages().isEmpty());

    // A selected block stops the delete, selected links with it.
    XGUILink* link = nullptr;
    // The link between a and b is found among the editor's child components.
    for (auto* child : edit.getChildren())
        if (auto* found = dynamic_cast<XGUILink*> (child))
            link = found;
    ASSERT_NE (link, nullptr);
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *a));
    edit.XguiLinkMultipleSelectRequestHandler (link);
    edit.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (takeMessages(), juce::StringArray (notice));
    EXPECT_EQ (schematic().children.size(), 3);
    EXPECT_EQ (a->outputPoints[0]->outputLinks.size(), 1);

    // Only the link selected: it goes.
    edit.xdeSelectAll();
    edit.XguiLinkMultipleSelectRequestHandler (link);
    edit.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_TRUE (takeMessages().isEmpty());
    EXPECT_EQ (a->outputPoints[0]->outputLinks.size(), 0);
    EXPECT_EQ (schematic().children.size(), 3);
    // Reset, as the model stays in the library under its ID.
    model->fixedModules = false;
}

// Both creators are replaced, so the factory yields a RefusingSchematic and counted components. A
// module drop and a drawing drop leave the editor's state and the live count unchanged, which
// means the refused module was destroyed.
TEST_F (SchematicEditor, ARefusingContainerKeepsNothingOfADropOrPasteAndTheObjectIsDestroyed)
{
    XObjectFactory::XregisterCreator ("XDSPCompilableComponent", [] (const void*) -> XBaseObject* { return new Counted<XDSPCompilableComponent>(); });
    XObjectFactory::XregisterCreator ("XSchematicContainer", [] (const void*) -> XBaseObject* { return new RefusingSchematic(); });
    // The assert checks that the schematic came from the replaced creator.
    std::unique_ptr<XSchematicContainer> refusing (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    ASSERT_NE (dynamic_cast<RefusingSchematic*> (refusing.get()), nullptr);
    refusing->XsetDSPType (VELMAR_DSP_TYPE_ORVANE);
    auto& edit = editorOf (*refusing);
    const auto before = EditorState::of (edit);
    const int live = Counted<XDSPCompilableComponent>::live();

    EXPECT_EQ (drop (edit, C_plain, 47, 133), nullptr);
    LeafDrop drawing (&label, XSchematicEditor::C_systemComponentDrag);
    edit.itemDropped (drawing.at (10, 10));
    EXPECT_EQ (EditorState::of (edit), before);
    EXPECT_EQ (Counted<XDSPCompilableComponent>::live(), live);

    // A paste of a copied module.
    auto& from = editorOf (schematic());
    auto* module = drop (from, C_plain);
    ASSERT_NE (module, nullptr);
    from.keyPressed (command ('c'));
    edit.keyPressed (command ('v'));
    EXPECT_EQ (EditorState::of (edit), before);
    EXPECT_EQ (Counted<XDSPCompilableComponent>::live(), live + 2);   // the placed one and the buffer's clone
    EXPECT_FALSE (edit.XdropOrPasteComponentToContainer (nullptr));
    editors.clear();
}

namespace
{
    // The pieces of the question asked on a rate change: the head for cards that cannot follow,
    // the head for a card in danteCard that the device will modify, and the closing question.
    const juce::String C_cardsHead ("Detected the following I/O cards cannot be supported by new device sampling rate.\n\n"
                                    "Need to re-select the proper I/O cards for the new sampling rate.\n\n");
    const juce::String C_danteHead ("Will modify the Dante card to support the new device sampling rate. "
                                    "The number of channels available will be modified.\n\n");
    const juce::String C_proceed ("\n\nDo you want to proceed with sampling rate change and remove/modify the unsupported I/O cards?");

    // A card-slot device owning the schematic, with its cards made from boards kept here.
    struct CardDevice
    {
        // The model's Dante option is set as asked, and each option uses its own model ID because
        // deviceModel refills a shared model. The schematic is put on the newer family at rate 0.
        CardDevice (XSchematicContainer& owned, bool danteOption) : schematic (owned)
        {
            model = deviceModel (danteOption ? 71304 : 71305, [danteOption] (XOrvaneDeviceDefinition& d) { d.danteOptionAvailable = danteOption; });
            device.definition = model;
            schematic.parent = &device;
            schematic.XsetDSPType (VELMAR_DSP_TYPE_ORVANE);
            schematic.XsetSamplingRate (0);
        }
        // The parent is cleared so the schematic does not point at the destroyed device.
        ~CardDevice() { schematic.parent = nullptr; }

        // The boards are kept in boards and deleted with the CardDevice, which outlives the cards
        // that point at them.
        const XIOBoardDefinition* board (int rate, const juce::String& description)
        {
            auto* made = boards.add (new XIOBoardDefinition());
            made->supportRate = rate;
            made->description = description;
            return made;
        }
        void slot (int j, int rate, const juce::String& description) { device.slotCards[j] = std::make_unique<XDeviceIOCard> (board (rate, description)); }
        void dante (int rate, const juce::String& description) { device.danteCard = std::make_unique<XDeviceIOCard> (board (rate, description)); }

        XSchematicContainer& schematic;
        XOrvaneDeviceDefinition* model = nullptr;
        XCardConnectivityComponent device;
        juce::OwnedArray<XIOBoardDefinition> boards;
    };

    // The rate property takes an option number one above the rate, so rate 1 is sent as 2.
    bool setRate (XSchematicEditor& edit, int rate)
    {
        juce::var option (rate + 1);
        return edit.XupdatePropertyAttributes (XSchematicEditor::C_samplingRateProperty, option);
    }
}

// Each case fills the cards and tries a change to rate 1 twice, answering No and then Yes. Here
// boards with supportRate 1 or 4 follow, while 0 and 2 do not. Cards that cannot follow are listed
// one per line in slot order, and a card without a board gets an empty line. With the Dante option
// the danteCard is listed like a slot card. Otherwise the Dante head replaces the list unless
// other cards are listed. When every card follows, nothing is asked and the rate applies.
TEST_F (SchematicEditor, ARateChangeAsksAboutTheCardsThatCannotFollowAndNoChangesNothing)
{
    struct Case
    {
        const char* name;
        bool danteOption;
        std::function<void (CardDevice&)> fill;
        juce::String question;   // empty: none asked
    };
    const Case cases[] = {
        { "one slot card listed", true, [] (CardDevice& d) { d.slot (0, 4, "Any"); d.slot (3, 0, "Card 48"); d.slot (7, 1, "Card 96"); },
          C_cardsHead + "    Card 48\n" + C_proceed },
        { "two listed in slot order", true, [] (CardDevice& d) { d.slot (9, 2, "Card 192"); d.slot (2, 0, "Card 48"); },
          C_cardsHead + "    Card 48\n    Card 192\n" + C_proceed },
        { "a card without definition", true, [] (CardDevice& d) { d.device.slotCards[5] = std::make_unique<XDeviceIOCard>(); },
          C_cardsHead + "    \n" + C_proceed },
        { "Dante card as an option", true, [] (CardDevice& d) { d.dante (0, "Dante 48"); },
          C_cardsHead + "    Dante 48\n" + C_proceed },
        { "Dante card changed by the device", false, [] (CardDevice& d) { d.dante (0, "Dante 48"); }, C_danteHead + C_proceed },
        { "Dante card after listed cards", false, [] (CardDevice& d) { d.slot (1, 0, "Card 48"); d.dante (0, "Dante 48"); },
          C_cardsHead + "    Card 48\n" + C_proceed },
        { "all cards follow", true, [] (CardDevice& d) { d.slot (0, 4, "Any"); d.slot (1, 1, "Card 96"); d.dante (4, "Dante any"); }, {} },
    };
    for (const auto& c : cases)
    {
        for (const bool yes : { false, true })
        {
            XSchematicFixture local (VELMAR_DSP_TYPE_ORVANE, 1);
            CardDevice card (*local.schematic, c.danteOption);
            c.fill (card);
            auto& edit = editorOf (*local.schematic);
            // The answer is queued before the change; when no question comes it goes unused and is
            // cleared below.
            prompt.okAnswers.push_back (yes);
            const bool applied = setRate (edit, 1);
            const auto messages = takeMessages();
            if (c.question.isEmpty())
            {
                EXPECT_TRUE (applied) << c.name;
                EXPECT_TRUE (messages.isEmpty()) << c.name;
                prompt.okAnswers.clear();
            }
            else
            {
                ASSERT_EQ (messages.size(), 1) << c.name;
                EXPECT_EQ (messages[0], c.question) << c.name;
                EXPECT_EQ (applied, yes) << c.name;
            }
            // The rate becomes 1 only when the change was applied.
            EXPECT_EQ (local.schematic->XgetSamplingRate(), applied ? 1 : 0) << c.name << " " << yes;
            editors.clear();
        }
    }
}

// No keeps every card and rate 0. Yes removes slot 3's card, which cannot follow, keeps slot 0's
// and applies rate 1.
TEST_F (SchematicEditor, YesRemovesTheUnsupportedCardsAndNoKeepsEverything)
{
    XSchematicFixture local (VELMAR_DSP_TYPE_ORVANE, 1);
    CardDevice card (*local.schematic, true);
    card.slot (0, 4, "Any");
    card.slot (3, 0, "Card 48");
    auto& edit = editorOf (*local.schematic);

    prompt.okAnswers.push_back (false);
    EXPECT_FALSE (setRate (edit, 1));
    EXPECT_NE (card.device.slotCards[3], nullptr);
    EXPECT_EQ (local.schematic->XgetSamplingRate(), 0);

    prompt.okAnswers.push_back (true);
    EXPECT_TRUE (setRate (edit, 1));
    EXPECT_EQ (card.device.slotCards[3], nullptr);
    EXPECT_NE (card.device.slotCards[0], nullptr);
    EXPECT_EQ (local.schematic->XgetSamplingRate(), 1);
    editors.clear();
}

// Without a card-slot device no question is asked. Rate 2 is excluded for the restricted kind, so
// applying it re-validates the module, shows one notice and marks it invalid. The same rate again
// returns false and checks nothing, and going back to rate 0 makes the module valid without a
// notice.
TEST_F (SchematicEditor, AnAppliedRateReValidatesTheModulesAndTheSameRateReportsNoChange)
{
    auto& edit = editor();
    ASSERT_NE (drop (C_restricted), nullptr);
    ASSERT_TRUE (takeMessages().isEmpty());
    auto* module = dynamic_cast<XDSPModuleComponent*> (schematic().children.getFirst());

    // No card-slot device: no card question; 192 kHz is excluded for the kind.
    EXPECT_TRUE (setRate (edit, 2));
    auto messages = takeMessages();
    ASSERT_EQ (messages.size(), 1);
    EXPECT_TRUE (messages[0].contains ("Restricted")) << messages[0];
    EXPECT_FALSE (module->XisModuleValid());

    // The rate already set: not applied, nothing re-validated.
    EXPECT_FALSE (setRate (edit, 2));
    EXPECT_TRUE (takeMessages().isEmpty());
    EXPECT_TRUE (setRate (edit, 0));
    EXPECT_TRUE (takeMessages().isEmpty());
    EXPECT_TRUE (module->XisModuleValid());

    // Properties past the card slots go straight to the schematic.
    juce::var value ("x");
    EXPECT_FALSE (edit.XupdatePropertyAttributes (VELMAR_PROP_THIRD_PARTY_DESCRIPTION, value));
    EXPECT_TRUE (takeMessages().isEmpty());
}

// The surface in the host window, driven by synthetic mouse events and keys; the model is
// checked after each step.
TEST_F (SchematicEditor, InTheHostMouseAndKeysSelectMoveCopyPasteUndoAndDelete)
{
    auto& edit = editor();
    // The surface is 1000 by 700 inside a 1400 by 760 host, so every point used below falls on it.
    edit.setSize (1000, 700);
    XEditorHostWindow host;
    host.setSize (1400, 760);
    host.XsetEditor (&edit);

    auto* a = drop (C_plain, 47, 133);
    auto* b = drop (C_plain, 307, 133);
    ASSERT_TRUE (a != nullptr && b != nullptr);
    EXPECT_EQ (EditorState::of (edit).children, 2);

    // Rubber band around both.
    edit.mouseDown (leftMouse (edit, { 10.0f, 10.0f }));
    edit.mouseDrag (leftMouse (edit, { 600.0f, 400.0f }, { 10.0f, 10.0f }));
    edit.mouseUp (leftMouse (edit, { 600.0f, 400.0f }, { 10.0f, 10.0f }));
    EXPECT_EQ (edit.selectedComponents.size(), 2);

    // A click on the empty surface clears it; a click on a block selects it alone.
    edit.mouseDown (leftMouse (edit, { 900.0f, 600.0f }));
    edit.mouseUp (leftMouse (edit, { 900.0f, 600.0f }));
    EXPECT_EQ (edit.selectedComponents.size(), 0);
    auto* guiA = guiOf (edit, *a);
    ASSERT_NE (guiA, nullptr);
    guiA->mouseDown (leftMouse (*guiA, { 5.0f, 5.0f }));
    guiA->mouseUp (leftMouse (*guiA, { 5.0f, 5.0f }));
    ASSERT_EQ (edit.selectedComponents.size(), 1);
    EXPECT_EQ (edit.selectedComponents.getFirst(), guiA);

    // Arrow: one grid step, undone by Ctrl+Z.
    edit.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    // One grid step is 10, moving x from 40 to 50.
    EXPECT_EQ (a->x, 50);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (a->x, 40);

    // A drag through the mouse-move filter: one gesture.
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *a));
    ASSERT_EQ (edit.selectedComponents.size(), 1);
    edit.XguiComponentStartMoveResizeRequestHandler();
    // Each request gives the offset from the gesture's start, not from the last step. The move
    // takes effect through the message loop, so the loop is pumped until the model or the block
    // shows the new x. After three steps a is at (40 + 60, 130 + 30), and one undo takes the whole
    // gesture back.
    for (int step = 1; step <= 3; ++step)
    {
        edit.XguiComponentDragRequestHandler (20 * step, 10 * step, 0, 0);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return a->x == 40 + 20 * step || guiOf (edit, *a)->x == 40 + 20 * step; }, 5000)) << step;
    }
    edit.XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (juce::Point<int> (a->x, a->y), juce::Point<int> (100, 160));
    edit.keyPressed (command ('z'));
    EXPECT_EQ (juce::Point<int> (a->x, a->y), juce::Point<int> (40, 130));

    // Copy and paste: the copy joins through the gate, selected; undo takes it back.
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *a));
    edit.keyPressed (command ('c'));
    edit.keyPressed (command ('v'));
    ASSERT_EQ (schematic().children.size(), 3);
    EXPECT_EQ (edit.selectedComponents.size(), 1);
    // The new selection is the pasted copy, not a's block.
    EXPECT_NE (edit.selectedComponents.getFirst(), guiA);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (schematic().children.size(), 2);

    // Cut removes the selection and keeps it for a paste; Delete and undo.
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *b));
    edit.keyPressed (command ('x'));
    EXPECT_EQ (schematic().children.size(), 1);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (schematic().children.size(), 2);
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *a));
    edit.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (schematic().children.size(), 1);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (schematic().children.size(), 2);

    // Z-order: to the back.
    edit.xdeSelectAll();
    auto* last = schematic().children.getLast();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *last));
    // Moving to the back sets displayOrder 0 and puts the block's component below every other
    // block's.
    edit.XguiComponentMoveToBackRequestHandler();
    EXPECT_EQ (last->displayOrder, 0);
    for (auto* child : schematic().children)
        if (child != last)
        {
            EXPECT_LT (edit.getIndexOfChildComponent (guiOf (edit, *last)), edit.getIndexOfChildComponent (guiOf (edit, *child)));
        }
    EXPECT_TRUE (takeMessages().isEmpty());
    // The editor is taken out of the host before the host goes out of scope.
    host.XsetEditor (nullptr, true, false);
}

// A processor of a project whose schematic holds modules with 3rd-party configurations: a
// module deleted in the editor takes its configurations out of the device's count and names,
// and undo brings the module back without them.
TEST_F (SchematicEditor, DeletingAModuleDropsItsThirdPartyConfigurationsAndUndoBringsItBackWithout)
{
    // The project comes from the factory, and the device is created from model ID 701016,
    // registered just before.
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    deviceModel (701016, [] (XOrvaneDeviceDefinition&) {});
    auto* device = dynamic_cast<XOrvaneDSPDevice*> (XBaseObject::XcreateObject (701016, project.get(), nullptr));
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (project->XaddChild (device));
    XSchematicFixture local (VELMAR_DSP_TYPE_ORVANE, 1);
    auto* a = local.Xadd (C_plain, 11);
    auto* b = local.Xadd (C_plain, 12);
    ASSERT_TRUE (a != nullptr && b != nullptr);
    b->x = 300;
    // Released so the fixture no longer deletes the schematic, which from here on is the device's
    // child.
    auto* design = local.schematic.release();
    design->parent = device;
    ASSERT_TRUE (device->XaddChild (design));

    // Named as the naming dialog does it, through the module.
    const auto key = [] (int parameter) { return (int) XModuleValue::XpackKey (0, 0, 0, (juce::uint8) parameter); };
    juce::String levelA ("Level A"), muteA ("Mute A"), levelB ("Level B");
    // Three configurations are named through the modules, two on a and one on b, and all reach the
    // device's count.
    ASSERT_TRUE (a->XpropagateParentSet3rdPartyControlConfigRequest (key (0), 0, a->componentID, levelA));
    ASSERT_TRUE (a->XpropagateParentSet3rdPartyControlConfigRequest (key (1), 0, a->componentID, muteA));
    ASSERT_TRUE (b->XpropagateParentSet3rdPartyControlConfigRequest (key (0), 0, b->componentID, levelB));
    ASSERT_EQ (device->Xget3rdPartyControlConfigCount(), 3u);

    // Whether the device still holds a name (a name it holds is refused, whatever its case).
    const auto holds = [device] (const char* name)
    {
        juce::String text (name);
        return ! device->Xcheck3rdPartyControlConfigName (text);
    };
    const auto listed = [device]
    {
        juce::Array<XDSP3rdPartyConfigData*> list;
        device->XfillDevice3rdPartyControlConfigList (list);
        return list.size();
    };
    // holds negates Xcheck3rdPartyControlConfigName, which is true for a free name; "level a"
    // counts as held, so the check ignores case.
    ASSERT_TRUE (holds ("level a") && holds ("MUTE A") && holds ("Level B"));

    auto& edit = editorOf (*design);
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *a));
    // Deleting a drops its two configurations from the count, the names and the list, and b's one
    // stays.
    edit.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    ASSERT_EQ (design->children.size(), 1);
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);
    EXPECT_FALSE (holds ("Level A"));
    EXPECT_FALSE (holds ("Mute A"));
    EXPECT_TRUE (holds ("Level B"));
    EXPECT_EQ (listed(), 1);

    // Undo brings a back without configurations, so the count and names stay as they were after
    // the delete.
    edit.keyPressed (command ('z'));
    ASSERT_EQ (design->children.size(), 2);
    EXPECT_TRUE (design->children.contains (a));
    EXPECT_TRUE (a->XgetThirdPartyList() == nullptr || a->XgetThirdPartyList()->XgetNumConfigs() == 0);
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);
    EXPECT_FALSE (holds ("Level A"));
    EXPECT_FALSE (holds ("Mute A"));
    EXPECT_TRUE (holds ("Level B"));
    EXPECT_EQ (listed(), 1);

    // The names are free again for the module brought back.
    ASSERT_TRUE (a->XpropagateParentSet3rdPartyControlConfigRequest (key (0), 0, a->componentID, levelA));
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 2u);
    EXPECT_TRUE (takeMessages().isEmpty());
    editors.clear();
}

// The DSP schematic in the host with the library and property panels, one module placed
// invalid and two linked.
TEST_F (SchematicEditor, ScreenshotInTheHostWithBothPanels)
{
    auto* a = fixture->Xadd (C_plain, 11);
    auto* b = fixture->Xadd (C_plain, 12);
    ASSERT_TRUE (a != nullptr && b != nullptr);
    a->x = 60; a->y = 80;
    b->x = 320; b->y = 80;
    a->name = "Source";
    b->name = "Target";
    schematic().title = "Main processing";
    schematic().containerWidth = 1000;
    schematic().containerHeight = 700;
    auto& edit = editor();
    edit.setSize (1000, 700);
    // With no processor name, the restricted module dropped below is placed invalid.
    edit.processorName = "";
    ASSERT_TRUE (XSchematicFixture::Xlink (a, 0, b, 0));
    auto* invalid = drop (C_restricted, 200, 300);
    ASSERT_NE (invalid, nullptr);
    EXPECT_FALSE (invalid->XisModuleValid());
    takeMessages();

    XEditorHostWindow host;
    host.setSize (1300, 720);
    host.XsetEditor (&edit);
    auto picture = host.createComponentSnapshot (host.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "editors", "schematic-editor.png"));

    // The invalid block's body colour inside it; the valid one's inside the first block.
    auto* invalidGui = guiOf (edit, *invalid);
    ASSERT_NE (invalidGui, nullptr);
    // Takes a point at the horizontal centre of a block, 4 pixels above its bottom, in host
    // coordinates, to sample the body colour from the picture.
    const auto at = [&] (XGUISizableComponent* gui) {
        return host.getLocalPoint (gui, juce::Point<int> (gui->getWidth() / 2, gui->getHeight() - 4));
    };
    const auto disabled = picture.getPixelAt (at (invalidGui).x, at (invalidGui).y);
    const auto enabled = picture.getPixelAt (at (guiOf (edit, *a)).x, at (guiOf (edit, *a)).y);
    // The invalid block's body is drawn in a different colour from a valid one.
    EXPECT_NE (disabled, enabled);
    host.XsetEditor (nullptr, true, false);
}

// A card-slot choice that would pass the model's limits is refused with a warning and leaves the
// slot empty. The board, defined once under its name, has 16 analog inputs against a model maximum
// of 8, and the model offers it in slot 2. Raising the maximum to 64 lets the same choice through
// without a prompt. The model's fields are reset at the end because the model is shared by ID.
TEST_F (SchematicEditor, ACardSlotChoiceTheDeviceRejectsIsWarnedAboutAndNotApplied)
{
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    if (manager.XgetDefinition ("E6_BIG_INPUT_CARD") == nullptr)
    {
        auto* board = new XIOBoardDefinition();
        board->definitionID = 71310;
        board->name = "E6_BIG_INPUT_CARD";
        board->description = "Big input card";
        board->pointCounts.set (192, 16);   // analog inputs
        manager.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (board);
    }
    XSchematicFixture local (VELMAR_DSP_TYPE_ORVANE, 1);
    CardDevice card (*local.schematic, true);
    card.model->ioCardMax = 24;
    card.model->maxAnalogIn = 8;
    // Slot 2's option list now holds only this board.
    card.model->slotCardOptions[2][0].clear();
    card.model->slotCardOptions[2][0].add ("E6_BIG_INPUT_CARD", "Big input card", 1);
    auto& edit = editorOf (*local.schematic);

    juce::var choice ("Big input card");
    // Card slot properties count up from C_firstCardSlotProperty, so + 2 picks slot 2, and the
    // choice is given by the board's description.
    EXPECT_FALSE (edit.XupdatePropertyAttributes ((VelmarPropertyID) (XSchematicEditor::C_firstCardSlotProperty + 2), choice));
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
    EXPECT_TRUE (prompt.shown[0].message.contains ("8")) << prompt.shown[0].message;
    EXPECT_EQ (card.device.slotCards[2], nullptr);

    // The device's limits allow it: the choice goes on to the schematic.
    card.model->maxAnalogIn = 64;
    prompt.shown.clear();
    edit.XupdatePropertyAttributes ((VelmarPropertyID) (XSchematicEditor::C_firstCardSlotProperty + 2), choice);
    EXPECT_TRUE (prompt.shown.empty());
    card.model->slotCardOptions[2][0].clear();
    card.model->maxAnalogIn = 0;
    card.model->ioCardMax = 0;
    editors.clear();
}

} // namespace editors_schematiceditortest
