/*
 * Tests the logic schematic editor: how the factory makes it, which drag sources it accepts, how a
 * dropped panel control becomes an IO module whose kind follows the bound parameter's range, how a
 * bound parameter is described, where library drops land, what a refusing container keeps, and
 * mouse and key handling in a host window. The fixture builds controls from a Binding description
 * and keeps them, their widgets, definitions and editors in owning containers. dropControl judges
 * success only by whether the schematic gained a child. TearDown clears the editors before the
 * schematic they show, and the widgets before the controls they were built on.
 */
#include "editors/SchematicEditorTestSupport.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "editors/EditorTableFixture.h"
#include "model/ModelTestSupport.h"
#include "editors/XControlSchematicEditor.h"
#include "support/XEditorHostWindow.h"
#include "support/XTestPictures.h"
#include "containers/XControlSchematicContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "modules/logic/XCTLIOModuleKinds.h"

namespace logicschematiceditortest
{

using namespace schematiceditortest;

namespace
{
    // The object IDs the tests expect on created modules; C_textLabel is also given to the label
    // definition in SetUp.
    constexpr VelmarObjectID C_logicIO = 800000, C_numericIO = 800001, C_binaryIO = 800006;
    constexpr VelmarObjectID C_textLabel = 70010;

    // How a test control is bound.
    struct Binding
    {
        // The defaults describe a control bound to an own-module address of device 7, module 3,
        // parameter 5, with a definition of value type 1 from 0 to 1, which the range cases treat
        // as a boolean button.
        int kind = XCTLControlLimits::C_ownModuleBinding;
        // 0 own-module, 1 3rd-party, 2 generic address
        int address = 0;
        // These go into each address; parameter is the first parameter ID, and each further
        // address adds one to it.
        int device = 7, module = 3, channel = 0, aux = 0, parameter = 5;
        // The own-module definition (null: none): value type and limits.
        bool definition = true;
        // Copied into the XDSPParameterDefinition only when definition is true.
        int valueType = 1, dataMax = 1, dataMin = 0;
        // The 3rd-party or generic address's limits, the control's own, a description name.
        juce::int32 addressMax = 1, addressMin = 0;
        // The control's limits default to its unset values, so only cases that set them give the
        // control a range of its own.
        juce::int32 controlMax = XControlBaseComponent::C_unsetMax, controlMin = XControlBaseComponent::C_unsetMin;
        juce::String descriptionName = "Front door";
        // The number of addresses added to the control: 0 gives an unbound control, 2 a
        // double-bound one.
        int parameters = 1;
    };

    // A logic IO module that refuses every control's ranges.
    struct RangeRefusingLogicIO : XCTLLogicIOModuleComponent
    {
        // Returning false makes every dropped module of this type keep no binding, as
        // AModuleRefusingTheRangesIsPlacedUnbound checks.
        bool XupdateDSPRange (XCTLControlLimits*) override { return false; }
    };

    // A logic schematic that takes no child.
    struct RefusingLogicSchematic : XControlSchematicContainer
    {
        // Returning false refuses every drop or paste into this schematic.
        bool XaddChild (XBaseObject*) override { return false; }
    };

    class LogicSchematicEditor : public SchematicEditorBase
    {
    protected:
        // The base setup runs first. The label and logicKind definitions are then used as payloads
        // for library drops and drag-interest cases.
        void SetUp() override
        {
            SchematicEditorBase::SetUp();
            schematic = makeSchematic();
            label.definitionID = C_textLabel;
            label.description = "Text label";
            logicKind.definitionID = C_numericIO;
            logicKind.description = "Numeric IO";
        }
        void TearDown() override
        {
            // The editors go before the schematic they show. The static dragging list is emptied
            // so that no pointer to a widget destroyed here is left for a later test.
            editors.clear();
            schematic.reset();
            widgets.clear();
            controls.clear();
            definitions.clear();
            XGUIDragableComponent::C_draggingComponents.clear();
            SchematicEditorBase::TearDown();
        }

        static std::unique_ptr<XControlSchematicContainer> makeSchematic()
        {
            // The factory returns a base object, and the dynamic_cast gives null if the creator
            // registered for this ID makes something other than a container; the
            // refusing-container test replaces that creator.
            return std::unique_ptr<XControlSchematicContainer> (
                dynamic_cast<XControlSchematicContainer*> (XBaseObject::XcreateObject (130022, nullptr, nullptr)));
        }

        XControlSchematicEditor& editorOf (XControlSchematicContainer& target)
        {
            // Each call adds a new editor for the given container and returns it; earlier editors
            // stay alive until editors is cleared.
            editors.push_back (factoryEditor<XControlSchematicEditor> (target, 4));
            return *editors.back();
        }
        // The first call creates an editor on the fixture's schematic; later calls return the
        // first editor kept, even when editorOf has made others for other containers.
        XControlSchematicEditor& editor() { return editors.empty() ? editorOf (*schematic) : *editors.front(); }

        // A panel control bound as described, inside the project unless told otherwise, and
        // its widget.
        XGUIControlComponent& control (const Binding& b, bool inProject = true)
        {
            // The model is owned by controls. Its parent is the project or null, and a null parent
            // makes own-module and generic descriptions "Unknown".
            auto* model = controls.add (new XControlBaseComponent());
            model->XsetBindingKind (b.kind);
            model->maxValue = b.controlMax;
            model->minValue = b.controlMin;
            model->parent = inProject ? static_cast<XBaseObject*> (project.project.get()) : nullptr;
            // One address is made per parameter, so a count of 0 leaves parameterIds empty.
            for (int n = 0; n < b.parameters; ++n)
            {
                XDSPParameterID* address = nullptr;
                // A 3rd-party address gets the address limits, but a 3rd-party binding is attached
                // only when the kind is also 3rd-party; with any other kind, the control has the
                // address without that binding.
                if (b.address == 1)
                {
                    auto* party = new XDSP3rdPartyParameterID();
                    party->dspMax = b.addressMax;
                    party->dspMin = b.addressMin;
                    if (b.kind == XCTLControlLimits::C_3rdPartyBinding)
                        model->XsetBinding (std::make_unique<XControl3rdPartyBinding> (party));
                    address = party;
                }
                else if (b.address == 2)
                {
                    // The same rule holds for generic addresses and the generic binding kind.
                    auto* generic = new XDSPGenericParameterID();
                    generic->dspMax = b.addressMax;
                    generic->dspMin = b.addressMin;
                    if (b.kind == XCTLControlLimits::C_genericBinding)
                        model->XsetBinding (std::make_unique<XControlGenericBinding> (generic));
                    address = generic;
                }
                else
                {
                    // Every other address value, 0 included, gives an own-module address with no
                    // limits set here.
                    address = new XDSPVelmarParameterID();
                }
                // The IDs are cast to 16 and 8 bits. With parameter 5 and two parameters, the IDs
                // are 5 and 6, and channel 255 still fits in its 8 bits.
                address->XsetModuleDefinitionName (juce::String ("MIXER"));
                address->XsetDeviceProjectPermID ((juce::uint16) b.device);
                address->XsetModulePermID ((juce::uint16) b.module);
                address->XsetDSPChannelID ((juce::uint8) b.channel);
                address->XsetDSPAuxID ((juce::uint8) b.aux);
                address->XsetDSPParamID ((juce::uint8) (b.parameter + n));
                // The description name is what the generic and 3rd-party descriptions show after
                // the device part.
                address->descriptionName = b.descriptionName;
                model->parameterIds.add (address);
            }
            // With a definition, an own-module binding made from it and b.kind is set after any
            // address binding; the case "the definition before the address" expects this
            // definition's range to choose the module.
            if (b.definition)
            {
                auto* definition = definitions.add (new XDSPParameterDefinition());
                definition->valueType = b.valueType;
                definition->dataMax = b.dataMax;
                definition->dataMin = b.dataMin;
                model->XsetBinding (std::make_unique<XControlOwnModuleBinding> (definition, b.kind));
            }
            // The widget is built on the model and owned by widgets; tests reach the model back
            // through widget.model.
            return *widgets.add (new XGUIControlComponent (model));
        }

        // A drag of the given objects off a surface.
        static juce::DragAndDropTarget::SourceDetails dragged (juce::Array<XBaseObject*> objects, int x = 100, int y = 100)
        {
            // The static dragging list is filled with the objects and the drag description points
            // at it, so the list must stay as it is until the drop; each later call to dragged
            // overwrites it.
            auto& list = XGUIDragableComponent::C_draggingComponents;
            list = objects;
            return dragOf (XControlSchematicEditor::C_draggedObjectsDrag, &list, x, y);
        }

        // The module a dropped control gives, or null.
        XCTLIOModuleComponent* dropControl (XGUIControlComponent& widget, int x = 100, int y = 100)
        {
            // The editor is fetched first so that creating it cannot change the child count taken
            // next.
            auto& edit = editor();
            const int before = schematic->children.size();
            edit.itemDropped (dragged ({ &widget }, x, y));
            // An unchanged child count means nothing was made. Otherwise the last child is
            // returned, cast to an IO module, and the cast gives null if the child is of another
            // kind.
            if (schematic->children.size() == before)
                return nullptr;
            return dynamic_cast<XCTLIOModuleComponent*> (schematic->children.getLast());
        }

        editortables::TableProject project;
        std::unique_ptr<XControlSchematicContainer> schematic;
        std::vector<std::unique_ptr<XControlSchematicEditor>> editors;
        juce::OwnedArray<XGUIControlComponent> widgets;
        juce::OwnedArray<XControlBaseComponent> controls;
        juce::OwnedArray<XDSPParameterDefinition> definitions;
        XSystemComponentDefinition label;
        XDSPModuleDefinition logicKind;
    };
}

TEST_F (LogicSchematicEditor, FactoryMakesItForTheLogicSchematicWithTheTitleBlock)
{
    auto& edit = editor();
    // The editor made for this schematic has a title block and takes the schematic as its data
    // container.
    EXPECT_TRUE (edit.titleBlock);
    EXPECT_EQ (edit.objectID, (VelmarObjectID) 220017);
    EXPECT_EQ (edit.dataContainer, static_cast<XBaseContainer*> (schematic.get()));
}

TEST_F (LogicSchematicEditor, TakesInterestInItsKindsAndInExactlyOneObjectDraggedOffASurface)
{
    auto& edit = editor();
    auto& one = control ({});
    auto& two = control ({});
    juce::Array<XBaseObject*> none, single { &one }, pair { &one, &two };
    // Each case sets the editor's state and drag source and gives the expected answer from
    // isInterestedInDragSource.
    struct Case { bool editing, dragAndDrop; XDragAndDropType kind; void* data; bool interested; };
    // Kind 7 carries an object array and is accepted only with exactly one object; a null payload,
    // an empty array and a pair are refused. Kinds 2 and 5 are accepted with the payloads shown,
    // and 8 even with none, while 4, 13, 0 and 6 are refused. Turning off editing or drag and drop
    // refuses a case that is otherwise accepted.
    const Case cases[] = {
        { true, true, 2, &label, true }, { true, true, 5, &logicKind, true }, { true, true, 8, nullptr, true },
        { true, true, 7, &single, true }, { true, true, 7, &pair, false }, { true, true, 7, &none, false },
        { true, true, 7, nullptr, false }, { true, true, 4, &logicKind, false }, { true, true, 13, nullptr, false },
        { true, true, 0, nullptr, false }, { true, true, 6, &label, false },
        { false, true, 5, &logicKind, false }, { true, false, 7, &single, false },
    };
    for (const auto& c : cases)
    {
        // Both flags are set anew for every case, so the result does not depend on case order.
        edit.XsetEditingState (c.editing);
        edit.XsetSupportDragAndDrop (c.dragAndDrop);
        EXPECT_EQ (edit.isInterestedInDragSource (dragOf (c.kind, c.data)), c.interested)
            << c.kind << " editing " << c.editing << " drag and drop " << c.dragAndDrop;
    }
}

TEST_F (LogicSchematicEditor, TheParametersRangeChoosesTheIOModule)
{
    struct Case { const char* name; Binding binding; VelmarObjectID expected; };
    // Starts from a default Binding and lets each lambda change only the fields its case needs.
    auto make = [] (auto fill) { Binding b; fill (b); return b; };
    // The cases expect a range whose maximum minus minimum is exactly 1 to give C_logicIO, and a
    // wider one C_numericIO: 0 to 1, 10 to 11 and -1 to 0 are logic, and 0 to 10, 0 to 50 and 0 to
    // 100 are numeric. Value type 4 gives C_binaryIO only with an own-module binding. In the
    // extreme case, INT_MIN minus INT_MAX is -4294967295 in 64 bits, which is not 1, so the module
    // is numeric.
    const Case cases[] = {
        { "button on a boolean parameter", make ([] (Binding&) {}), C_logicIO },
        { "dial on 0 to 100", make ([] (Binding& b) { b.valueType = 0; b.dataMax = 100; }), C_numericIO },
        { "binary parameter, whatever its range", make ([] (Binding& b) { b.valueType = 4; b.dataMax = 1; }), C_binaryIO },
        { "binary only for own-module bindings", make ([] (Binding& b) { b.kind = 3; b.address = 2; b.valueType = 4; }), C_logicIO },
        { "own parameter without definition: the control's limits",
          make ([] (Binding& b) { b.definition = false; b.controlMax = 11; b.controlMin = 10; }), C_logicIO },
        { "3rd-party limits 0 to 1", make ([] (Binding& b) { b.kind = 2; b.address = 1; b.definition = false; }), C_logicIO },
        { "3rd-party limits 0 to 10", make ([] (Binding& b) { b.kind = 2; b.address = 1; b.definition = false; b.addressMax = 10; }), C_numericIO },
        { "generic limits -1 to 0", make ([] (Binding& b) { b.kind = 3; b.address = 2; b.definition = false; b.addressMax = 0; b.addressMin = -1; }), C_logicIO },
        { "the definition before the address", make ([] (Binding& b) { b.kind = 3; b.address = 2; b.valueType = 0; b.dataMax = 50; }), C_numericIO },
        // In 32 bits this range wraps to exactly 1.
        { "extreme limits taken in 64 bits",
          make ([] (Binding& b) { b.valueType = 0; b.dataMax = std::numeric_limits<int>::min(); b.dataMin = std::numeric_limits<int>::max(); }),
          C_numericIO },
    };
    for (const auto& c : cases)
    {
        // Each case drops a fresh control onto the same schematic, so modules pile up; dropControl
        // returns the last child, so each check sees its own case's module.
        auto* module = dropControl (control (c.binding));
        ASSERT_NE (module, nullptr) << c.name;
        EXPECT_EQ (module->objectID, c.expected) << c.name;
        EXPECT_EQ (module->name, "Device Element") << c.name;
        EXPECT_NE (module->binding, nullptr) << c.name;
    }
}

TEST_F (LogicSchematicEditor, TheDescriptionNamesTheBoundParameterByBindingKind)
{
    struct Case { const char* name; Binding binding; bool inProject; juce::String expected; };
    auto make = [] (auto fill) { Binding b; fill (b); return b; };
    // Channel and aux are shown one higher (0 as 1, 255 as 256, 254 as 255). "Par3.5" joins module
    // 3 and parameter 5. Outside a project, own-module and generic bindings give "Unknown", and so
    // do a generic address without a device and any binding kind whose address type does not
    // match. A 3rd-party binding shows only the description name, with or without a project.
    const Case cases[] = {
        { "own module, channel and aux 0 shown as 1", make ([] (Binding&) {}), true, "Main DSP\nMod3\nCh: 1 Aux: 1 - Par3.5" },
        { "own module, 255 shown as 256", make ([] (Binding& b) { b.channel = 255; b.aux = 254; b.parameter = 9; }), true,
          "Main DSP\nMod3\nCh: 256 Aux: 255 - Par3.9" },
        { "own module outside any project", make ([] (Binding&) {}), false, "Unknown" },
        { "own-module binding with a generic address", make ([] (Binding& b) { b.address = 2; }), true, "Unknown" },
        { "generic without device", make ([] (Binding& b) { b.kind = 3; b.address = 2; b.device = 0; }), true, "Unknown\nFront door" },
        { "generic on the project's device", make ([] (Binding& b) { b.kind = 3; b.address = 2; }), true, "Main DSP\nFront door" },
        { "generic outside any project", make ([] (Binding& b) { b.kind = 3; b.address = 2; }), false, "Unknown" },
        { "3rd-party, project or not", make ([] (Binding& b) { b.kind = 2; b.address = 1; }), false, "Front door" },
        { "3rd-party binding with an own-module address", make ([] (Binding& b) { b.kind = 2; }), true, "Unknown" },
        { "another binding kind", make ([] (Binding& b) { b.kind = 4; }), true, "Unknown" },
    };
    for (const auto& c : cases)
    {
        auto& widget = control (c.binding, c.inProject);
        auto& model = *dynamic_cast<XControlBaseComponent*> (widget.model);
        // The description is computed from the model alone, through the static method.
        EXPECT_EQ (XControlSchematicEditor::XdescribeControlParameter (model), c.expected) << c.name;
    }
}

TEST_F (LogicSchematicEditor, ADroppedButtonBecomesASelectedLogicIOModuleBoundToACopyOfItsParameter)
{
    auto& widget = control ({});
    auto& model = *dynamic_cast<XControlBaseComponent*> (widget.model);
    // The drop at (47, 133) lands at (40, 130), so each coordinate is cut down to a multiple of
    // 10.
    auto* module = dropControl (widget, 47, 133);
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->objectID, C_logicIO);
    EXPECT_EQ (module->name, "Device Element");
    EXPECT_EQ (juce::Point<int> (module->x, module->y), juce::Point<int> (40, 130));
    ASSERT_NE (module->binding, nullptr);
    // The module's binding is its own object, distinct from the control's first address, yet it
    // compares as the same parameter and keeps the own-module address type.
    EXPECT_NE (module->binding.get(), model.parameterIds.getFirst());
    EXPECT_NE (dynamic_cast<XDSPVelmarParameterID*> (module->binding.get()), nullptr);
    EXPECT_TRUE (module->binding->XisTheSame (model.parameterIds.getFirst()));
    const juce::uint64 keyNotMade = XDSPParameterID::C_keyNotMade;
    // The drop gives the copied binding a proxy key.
    EXPECT_NE (module->binding->proxyKey, keyNotMade);
    // The copy's description is replaced by the generated one, while the control's own keeps its
    // name.
    EXPECT_EQ (module->binding->descriptionName, "Main DSP\nMod3\nCh: 1 Aux: 1 - Par3.5");
    EXPECT_EQ (model.parameterIds.getFirst()->descriptionName, "Front door");   // the control's own is untouched
    // The module's range is the definition's 0 to 1, and the module is marked modified.
    EXPECT_EQ (module->dspMax, 1);
    EXPECT_EQ (module->dspMin, 0);
    EXPECT_TRUE (module->modified);
    auto& edit = editor();
    // After the drop, the new module is the only selection.
    ASSERT_EQ (edit.selectedComponents.size(), 1);
    EXPECT_EQ (edit.selectedComponents.getFirst(), guiOf (edit, *module));

    // The kinds of address are kept.
    Binding generic;
    generic.kind = 3;
    generic.address = 2;
    auto* second = dropControl (control (generic));
    ASSERT_NE (second, nullptr);
    // A generic address stays generic in the copy, and its description puts the project's device
    // before the name.
    EXPECT_NE (dynamic_cast<XDSPGenericParameterID*> (second->binding.get()), nullptr);
    EXPECT_EQ (second->binding->descriptionName, "Main DSP\nFront door");
    Binding party;
    party.kind = 2;
    party.address = 1;
    party.definition = false;
    auto* third = dropControl (control (party));
    ASSERT_NE (third, nullptr);
    EXPECT_NE (dynamic_cast<XDSP3rdPartyParameterID*> (third->binding.get()), nullptr);
    // None of the three drops posts a message.
    EXPECT_TRUE (takeMessages().isEmpty());
}

TEST_F (LogicSchematicEditor, AModuleRefusingTheRangesIsPlacedUnbound)
{
    // Registering a creator under the class name makes the factory build RangeRefusingLogicIO for
    // logic IO modules in this test.
    XObjectFactory::XregisterCreator ("XCTLLogicIOModuleComponent", [] (const void*) -> XBaseObject* { return new RangeRefusingLogicIO(); });
    auto* module = dropControl (control ({}), 75, 75);
    ASSERT_NE (module, nullptr);
    // The module is still placed, named and snapped, from (75, 75) to (70, 70), but it has no
    // binding.
    EXPECT_EQ (module->binding, nullptr);
    EXPECT_EQ (module->name, "Device Element");
    EXPECT_EQ (juce::Point<int> (module->x, module->y), juce::Point<int> (70, 70));
}

TEST_F (LogicSchematicEditor, DropsThatMakeNothingLeaveEverythingAsItWas)
{
    auto& edit = editor();
    Binding twoParameters;
    twoParameters.parameters = 2;
    Binding noParameter;
    noParameter.parameters = 0;
    auto& doubleBound = control (twoParameters);
    auto& unbound = control (noParameter);
    auto& first = control ({});
    auto& second = control ({});
    modeltest::TestNamed drawingModel ("DRAWING");
    XGUIDragableComponent drawing (&drawingModel);
    // The editor's state is taken before any drop, and every drop below must leave it equal.
    const auto before = EditorState::of (edit);

    // Accepted while dragging, nothing made when dropped.
    EXPECT_TRUE (edit.isInterestedInDragSource (dragged ({ &doubleBound })));
    edit.itemDropped (dragged ({ &doubleBound }));
    EXPECT_TRUE (edit.isInterestedInDragSource (dragged ({ &drawing })));
    edit.itemDropped (dragged ({ &drawing }));
    edit.itemDropped (dragged ({ &unbound }));
    // Refused while dragging and when dropped.
    edit.itemDropped (dragged ({ &first, &second }));
    // The library kinds are given swapped definitions: the logic-module drag gets the label, and
    // the system-component drag gets the module definition.
    edit.itemDropped (dragOf (XControlSchematicEditor::C_pinDrag, &logicKind));
    edit.itemDropped (dragOf (XControlSchematicEditor::C_logicModuleDrag, &label));
    edit.itemDropped (dragOf (XControlSchematicEditor::C_systemComponentDrag, &logicKind));
    edit.itemDropped (dragOf (4, &logicKind));
    // Editing is turned off only for the last drop, so all the earlier ones ran with editing on.
    edit.XsetEditingState (false);
    edit.itemDropped (dragged ({ &first }));
    EXPECT_EQ (EditorState::of (edit), before);
    EXPECT_TRUE (takeMessages().isEmpty());
}

TEST_F (LogicSchematicEditor, LibraryDropsArePlacedNamedAndPulledBackInsideTheArea)
{
    auto& edit = editor();
    // The area is set before the drop, so the point (995, 687) lies near its bottom-right corner.
    schematic->containerWidth = 1000;
    schematic->containerHeight = 700;
    LeafDrop module (&logicKind, XControlSchematicEditor::C_logicModuleDrag);
    edit.itemDropped (module.at (995, 687));
    ASSERT_EQ (schematic->children.size(), 1);
    auto* placed = dynamic_cast<XNamedComponent*> (schematic->children.getFirst());
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->objectID, C_numericIO);
    EXPECT_EQ (placed->name, "Numeric IO");
    // With coordinates that are not negative, this sum is 0 only when both are multiples of 10.
    EXPECT_EQ (placed->x % 10 + placed->y % 10, 0);

    // A module sticking out on the right and at the bottom is pulled back inside and snapped;
    // one that fits keeps its position.
    auto* outside = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_numericIO, schematic.get(), nullptr));
    ASSERT_NE (outside, nullptr);
    outside->x = 975;
    outside->y = 687;
    outside->width = 60;
    outside->height = 40;
    schematic->containerWidth = 1000;
    schematic->containerHeight = 700;
    ASSERT_TRUE (edit.XdropOrPasteComponentToContainer (outside));
    // 975 + 60 overruns the width of 1000, so x becomes 1000 - 60 = 940. 687 + 40 overruns the
    // height of 700, so y becomes 700 - 40 = 660.
    EXPECT_EQ (juce::Point<int> (outside->x, outside->y), juce::Point<int> (940, 660));
    auto* fitting = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_numericIO, schematic.get(), nullptr));
    fitting->x = 33;
    fitting->y = 47;
    fitting->width = 60;
    fitting->height = 40;
    schematic->containerWidth = 1000;
    schematic->containerHeight = 700;
    ASSERT_TRUE (edit.XdropOrPasteComponentToContainer (fitting));
    // A module that fits is left exactly where it was, with no snapping to 33 and 47.
    EXPECT_EQ (juce::Point<int> (fitting->x, fitting->y), juce::Point<int> (33, 47));

    LeafDrop drawing (&label, XControlSchematicEditor::C_systemComponentDrag);
    edit.itemDropped (drawing.at (-15, 22));
    // The four children are the library drop, the outside and fitting modules, and the text label.
    ASSERT_EQ (schematic->children.size(), 4);
    auto* text = dynamic_cast<XSizableComponent*> (schematic->children.getLast());
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->objectID, C_textLabel);
    // (-15, 22) becomes (-10, 20): each coordinate is cut toward zero, and the label's negative x
    // is not pulled back inside.
    EXPECT_EQ (juce::Point<int> (text->x, text->y), juce::Point<int> (-10, 20));
    ASSERT_EQ (edit.selectedComponents.size(), 1);
    EXPECT_EQ (edit.selectedComponents.getFirst(), guiOf (edit, *text));
}

TEST_F (LogicSchematicEditor, ARefusingContainerKeepsNothingOfADropOrPasteAndTheObjectIsDestroyed)
{
    // The counted wrapper tracks how many numeric IO modules are alive. The replaced container
    // creator makes makeSchematic return a RefusingLogicSchematic from here on.
    XObjectFactory::XregisterCreator ("XCTLNumericIOModuleComponent", [] (const void*) -> XBaseObject* { return new Counted<XCTLNumericIOModuleComponent>(); });
    XObjectFactory::XregisterCreator ("XControlSchematicContainer", [] (const void*) -> XBaseObject* { return new RefusingLogicSchematic(); });
    auto refusing = makeSchematic();
    ASSERT_NE (dynamic_cast<RefusingLogicSchematic*> (refusing.get()), nullptr);
    auto& edit = editorOf (*refusing);
    const auto before = EditorState::of (edit);
    // The live count is taken after setup, so only modules made by this test's drops change it.
    const int live = Counted<XCTLNumericIOModuleComponent>::live();

    LeafDrop module (&logicKind, XControlSchematicEditor::C_logicModuleDrag);
    edit.itemDropped (module.at (40, 40));
    Binding dial;
    dial.valueType = 0;
    dial.dataMax = 100;
    edit.itemDropped (dragged ({ &control (dial) }));
    EXPECT_EQ (EditorState::of (edit), before);
    // Both refused drops leave no numeric module alive, so the object each one made has been
    // destroyed.
    EXPECT_EQ (Counted<XCTLNumericIOModuleComponent>::live(), live);

    // A paste of a copied module.
    auto& from = editorOf (*schematic);
    from.itemDropped (module.at (40, 40));
    ASSERT_EQ (schematic->children.size(), 1);
    from.keyPressed (command ('c'));
    edit.keyPressed (command ('v'));
    EXPECT_EQ (EditorState::of (edit), before);
    EXPECT_EQ (Counted<XCTLNumericIOModuleComponent>::live(), live + 2);   // the placed one and the buffer's clone
    // A null object is refused with false.
    EXPECT_FALSE (edit.XdropOrPasteComponentToContainer (nullptr));
    // The editors go here, while the local refusing schematic they show still exists, before it is
    // destroyed at the end of the test.
    editors.clear();
}

// The surface in the host window with synthetic mouse events and keys; the model is checked
// after each step.
TEST_F (LogicSchematicEditor, InTheHostMouseAndKeysSelectMoveCopyPasteUndoAndDelete)
{
    auto& edit = editor();
    edit.setSize (900, 700);
    XEditorHostWindow host;
    host.setSize (1300, 760);
    host.XsetEditor (&edit);

    // The bound module lands at (60, 60) and the numeric one at (300, 10).
    auto* bound = dropControl (control ({}), 60, 60);
    LeafDrop numeric (&logicKind, XControlSchematicEditor::C_logicModuleDrag);
    edit.itemDropped (numeric.at (300, 10));
    ASSERT_NE (bound, nullptr);
    ASSERT_EQ (schematic->children.size(), 2);
    auto* other = dynamic_cast<XSizableComponent*> (schematic->children.getLast());

    // Rubber band around both, then a click on one.
    edit.mouseDown (leftMouse (edit, { 5.0f, 5.0f }));
    // A rubber band from (5, 5) to (800, 500) encloses both modules.
    edit.mouseDrag (leftMouse (edit, { 800.0f, 500.0f }, { 5.0f, 5.0f }));
    edit.mouseUp (leftMouse (edit, { 800.0f, 500.0f }, { 5.0f, 5.0f }));
    EXPECT_EQ (edit.selectedComponents.size(), 2);
    // A click on an empty spot clears the selection.
    edit.mouseDown (leftMouse (edit, { 850.0f, 650.0f }));
    edit.mouseUp (leftMouse (edit, { 850.0f, 650.0f }));
    EXPECT_EQ (edit.selectedComponents.size(), 0);
    auto* gui = guiOf (edit, *bound);
    ASSERT_NE (gui, nullptr);
    // A click on the module's own GUI selects only that module.
    gui->mouseDown (leftMouse (*gui, { 4.0f, 4.0f }));
    gui->mouseUp (leftMouse (*gui, { 4.0f, 4.0f }));
    ASSERT_EQ (edit.selectedComponents.size(), 1);

    // Arrows: down one step, undone; a step up from y 0 would leave the area and is refused.
    edit.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // One arrow step moves 10, from 60 to 70, and undo brings it back to 60.
    EXPECT_EQ (bound->y, 70);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (bound->y, 60);
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *other));
    edit.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    // The numeric module steps from 10 to 0. A further step to -10 would leave the area, so the
    // editor state stays equal.
    EXPECT_EQ (other->y, 0);
    const auto beforeStep = EditorState::of (edit);
    edit.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (other->y, 0);
    EXPECT_EQ (EditorState::of (edit), beforeStep);
    edit.xdeSelectAll();
    // The bound module is selected again so that copy takes it.
    edit.XguiComponentMultipleSelectRequestHandler (gui);

    // Copy, paste through the gate, undo.
    edit.keyPressed (command ('c'));
    edit.keyPressed (command ('v'));
    ASSERT_EQ (schematic->children.size(), 3);
    auto* copy = dynamic_cast<XCTLIOModuleComponent*> (schematic->children.getLast());
    ASSERT_NE (copy, nullptr);
    // The pasted module keeps a binding.
    EXPECT_NE (copy->binding, nullptr);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (schematic->children.size(), 2);

    // Cut and undo; delete and undo; Escape clears the selection.
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (gui);
    // Cut and undo, then delete and undo, each change the child count by one.
    edit.keyPressed (command ('x'));
    EXPECT_EQ (schematic->children.size(), 1);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (schematic->children.size(), 2);
    edit.xdeSelectAll();
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *other));
    edit.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (schematic->children.size(), 1);
    edit.keyPressed (command ('z'));
    EXPECT_EQ (schematic->children.size(), 2);
    // The last child is selected so that Escape has a selection to clear.
    edit.XguiComponentMultipleSelectRequestHandler (guiOf (edit, *schematic->children.getLast()));
    edit.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (edit.selectedComponents.size(), 0);
    // The editor is detached before the host window on the stack is destroyed.
    host.XsetEditor (nullptr, true, false);
}

// The logic schematic in the host with the library and property panels: a bound logic IO
// module, a numeric one and a text label.
TEST_F (LogicSchematicEditor, ScreenshotInTheHostWithBothPanels)
{
    // The area and title are set before the editor is made, so they appear in the picture.
    schematic->containerWidth = 900;
    schematic->containerHeight = 700;
    schematic->title = "Control logic";
    auto& edit = editor();
    edit.setSize (900, 700);
    ASSERT_NE (dropControl (control ({}), 60, 80), nullptr);
    LeafDrop numeric (&logicKind, XControlSchematicEditor::C_logicModuleDrag);
    edit.itemDropped (numeric.at (320, 80));
    LeafDrop drawing (&label, XControlSchematicEditor::C_systemComponentDrag);
    edit.itemDropped (drawing.at (60, 300));
    // The three children, in order, are the bound module, the numeric module and the label.
    ASSERT_EQ (schematic->children.size(), 3);

    // The test kinds have no definitions to size them: blocks of a readable size, shown by a
    // fresh editor with the bound module selected.
    for (auto* child : schematic->children)
        if (auto* module = dynamic_cast<XCTLIOModuleComponent*> (child))
        {
            module->width = 160;
            module->height = 90;
        }
    // The first child is the bound module, because it was dropped first.
    auto* bound = schematic->children.getFirst();
    // A fresh editor is made so that it shows the resized modules.
    editors.clear();
    auto& shown = editor();
    shown.setSize (900, 700);
    shown.XguiComponentMultipleSelectRequestHandler (guiOf (shown, *bound));

    XEditorHostWindow host;
    host.setSize (1300, 720);
    host.XsetEditor (&shown);
    // The snapshot covers the whole host, both panels included.
    auto picture = host.createComponentSnapshot (host.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "editors", "logic-schematic-editor.png"));
    // The editor's surface between the panels shows the editor colour somewhere.
    EXPECT_GT (testpictures::countWhere (picture, host.editorViewport.getBounds(),
                                         [] (juce::Colour c) { return c == XGUIConstant::C_editorColour; }), 100);
    host.XsetEditor (nullptr, true, false);
}

} // namespace logicschematiceditortest
