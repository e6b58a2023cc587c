#include "editors/PanelEditorTestSupport.h"
#include "containers/XProjectPreset.h"
#include "containers/XProjectPresetContainer.h"
#include "controls/XControlPresetButtonComponent.h"
#include "ids/XDSPGenericParameterID.h"
#include "support/XEditorHostWindow.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XComponentSelectionDisplay.h"
#include "editors/XObjectPropertyPanel.h"

namespace paneldroptest
{

using namespace paneleditortest;

namespace
{
    using editortables::DraggedWidget;

    const juce::String C_header ("This control panel does not support the following object type: ");
    const juce::String C_closing ("Some control objects will not be added to this panel.");

    class PanelDropTest : public PanelFixture
    {
    protected:
        void TearDown() override
        {
            XGUIDragableComponent::C_draggingComponents.clear();
            widgets.clear();
            models.clear();
            PanelFixture::TearDown();
        }

        // A control of another display (not on this page) at a place, with its widget.
        DraggedWidget& dragged (VelmarObjectID id, int x, int y, int w = 100, int h = 60)
        {
            auto* model = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr));
            EXPECT_NE (model, nullptr);
            model->x = x;
            model->y = y;
            model->width = w;
            model->height = h;
            models.add (model);
            return *widgets.add (new DraggedWidget (model));
        }

        juce::DragAndDropTarget::SourceDetails dragOfWidgets (juce::Array<DraggedWidget*> list, int x, int y)
        {
            auto& array = XGUIDragableComponent::C_draggingComponents;
            array.clear();
            for (auto* widget : list)
                array.add (widget);
            return dragOf (XControlPanelEditor::C_draggedComponentsDrag, &array, x, y);
        }

        static juce::String positions (XBaseContainer& of)
        {
            juce::StringArray out;
            for (auto* child : of.children)
                if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                    out.add (juce::String (sizable->x) + "," + juce::String (sizable->y));
            return out.joinIntoString (" ");
        }

        // The page's editor with one button on the page, selected, and a listener of its display.
        XControlPanelEditor& editorSelectingOne (int x, int y, canvastest::DisplayOwner& owner)
        {
            auto& surface = makeEditor();
            surface.XguiComponentMultipleSelectRequestHandler (guiOf (addControl (C_buttonID, x, y)));
            surface.XaddSelectableDisplayListener (&owner);
            return surface;
        }

        juce::StringArray messages()
        {
            juce::StringArray out;
            for (auto& shown : prompt.shown)
            {
                EXPECT_EQ (shown.icon, XUserPrompt::XICON_WARNING);
                EXPECT_EQ (shown.title, "Warning Detected!");
                EXPECT_EQ (shown.okText, "Ok");
                EXPECT_EQ (shown.cancelText, "Cancel");
                out.add (shown.message);
            }
            prompt.shown.clear();
            return out;
        }

        // The widgets go before the controls they show.
        juce::OwnedArray<XControlBaseComponent> models;
        juce::OwnedArray<DraggedWidget> widgets;
    };
}

static constexpr VelmarObjectID C_controlDrag = XControlPanelEditor::C_controlDefinitionDrag;

TEST_F (PanelDropTest, InterestFollowsTheEditingStateTheSupportAndTheDragKind)
{
    auto& surface = makeEditor();
    struct Case { bool editing; bool support; XDragAndDropType kind; bool description; bool interested; };
    const Case cases[] = {
        { true, true, 6, true, true }, { true, true, 7, true, true }, { true, true, 11, true, true },
        { true, true, 12, true, true }, { true, true, 13, true, true },
        { true, true, 1, true, false }, { true, true, 4, true, false }, { true, true, 8, true, false },
        { true, true, 10, true, false }, { true, true, 0, true, false },
        { false, true, 6, true, false }, { true, false, 6, true, false }, { true, true, 6, false, false },
    };
    for (const auto& c : cases)
    {
        surface.XsetSupportDragAndDrop (c.support);
        surface.XsetEditingState (c.editing);
        auto details = c.description ? dragOf (c.kind, definitionOf (C_dialID), 100, 100)
                                     : juce::DragAndDropTarget::SourceDetails (juce::var ("text"), nullptr, { 100, 100 });
        EXPECT_EQ (surface.isInterestedInDragSource (details), c.interested) << c.editing << c.support << " kind " << c.kind;
        // A drop the editor is not interested in makes nothing.
        if (! c.interested)
        {
            surface.itemDropped (details);
            EXPECT_EQ (page->children.size(), 0) << c.editing << c.support << " kind " << c.kind;
        }
    }
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PanelDropTest, EditorWithoutAPageTakesNoDrop)
{
    XControlPanelEditor lonely (nullptr);
    XProjectPreset preset;
    for (auto details : { dragOf (C_controlDrag, definitionOf (C_dialID), 10, 10), dragOf (XControlPanelEditor::C_projectPresetDrag, &preset) })
    {
        EXPECT_FALSE (lonely.isInterestedInDragSource (details));
        lonely.itemDropped (details);
    }
    EXPECT_FALSE (lonely.XdeviceSupportsOrvaneControls());
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PanelDropTest, LibraryControlIsPlacedOnTheGridSelectedAndTheSidePanelsFollow)
{
    canvastest::DisplayOwner owner;
    auto& surface = editorSelectingOne (500, 300, owner);

    surface.itemDropped (dragOf (C_controlDrag, definitionOf (C_dialID), 47, 133));
    ASSERT_EQ (page->children.size(), 2);
    auto* dial = dynamic_cast<XControlBaseComponent*> (page->children.getLast());
    ASSERT_NE (dial, nullptr);
    EXPECT_EQ (dial->objectID, C_dialID);
    EXPECT_EQ (dial->definition, definitionOf (C_dialID));
    EXPECT_EQ (juce::Point<int> (dial->x, dial->y), juce::Point<int> (40, 130));
    EXPECT_EQ (dial->parent, page->XgetContainerObject());
    // The new object alone is selected; the drop flag is down again.
    ASSERT_EQ (surface.selectedComponents.size(), 1);
    EXPECT_EQ (surface.selectedComponents.getFirst(), guiOf (*dial));
    EXPECT_FALSE (surface.autoSelectNewObjects);
    EXPECT_EQ (owner.calls, juce::StringArray ("selected"));
    EXPECT_NE (XObjectPropertyPanel::C_Singleton, nullptr);
    EXPECT_TRUE (prompt.shown.empty());
    surface.XremoveSelectableDisplayListener (&owner);

    // Undo takes the drop back.
    page->XperformUndoAction();
    EXPECT_EQ (page->children.size(), 1);
}

TEST_F (PanelDropTest, LibraryDropsThePagesDeviceDoesNotTakeAreRefusedWithTheirWarning)
{
    struct Case { bool orvane; XDragAndDropType kind; VelmarObjectID id; const char* refusedAs; };
    const Case cases[] = {
        { false, 6, C_browserID, "Web Browser" },
        { false, 11, C_thirdPartyID, "3rd Party Dial" },
        { false, 12, C_genericID, "Generic Dial" },
        { false, 6, C_dialID, nullptr },
        { true, 6, C_browserID, nullptr },
        { true, 11, C_thirdPartyID, nullptr },
        { true, 12, C_genericID, nullptr },
    };
    for (const auto& c : cases)
    {
        allowOrvane (c.orvane);
        auto& surface = makeEditor();
        surface.itemDropped (dragOf (c.kind, definitionOf (c.id), 200, 200));
        if (c.refusedAs != nullptr)
        {
            EXPECT_EQ (messages(), juce::StringArray (C_header + "\n\n    - " + c.refusedAs)) << c.kind;
            EXPECT_EQ (page->children.size(), 0);
            EXPECT_TRUE (page->XgetUndoEntries().empty());
        }
        else
        {
            EXPECT_TRUE (messages().isEmpty()) << c.kind << " " << c.id;
            ASSERT_EQ (page->children.size(), 1) << c.kind << " " << c.id;
            EXPECT_EQ (page->children.getFirst()->objectID, c.id);
        }
        page->XclearContainer();
        page->XclearUndoBuffer();
    }
}

TEST_F (PanelDropTest, ThirdPartyAndGenericControlsGetANewAddressOfTheirKind)
{
    allowOrvane (true);
    auto& surface = makeEditor();
    surface.itemDropped (dragOf (XControlPanelEditor::C_thirdPartyDefinitionDrag, definitionOf (C_thirdPartyID), 10, 10));
    surface.itemDropped (dragOf (XControlPanelEditor::C_genericDefinitionDrag, definitionOf (C_genericID), 200, 10));
    ASSERT_EQ (page->children.size(), 2);

    auto* thirdParty = dynamic_cast<XControlBaseComponent*> (page->children[0]);
    auto* generic = dynamic_cast<XControlBaseComponent*> (page->children[1]);
    ASSERT_NE (thirdParty, nullptr);
    ASSERT_NE (generic, nullptr);
    EXPECT_EQ (thirdParty->XgetBindingKind(), XControlBaseComponent::C_3rdPartyBinding);
    EXPECT_EQ (generic->XgetBindingKind(), XControlBaseComponent::C_genericBinding);
    for (auto* control : { thirdParty, generic })
    {
        ASSERT_EQ (control->parameterIds.size(), 1);
        auto* address = control->parameterIds.getFirst();
        EXPECT_NE (address->proxyKey, juce::uint64 (XDSPParameterID::C_keyNotMade));
        const auto key = address->XgenerateParamKey();
        EXPECT_EQ (control->parameterKeySet.size(), 1);
        EXPECT_TRUE (control->parameterKeySet.contains ((int) key));
    }
    auto* party = dynamic_cast<XDSP3rdPartyParameterID*> (thirdParty->parameterIds.getFirst());
    ASSERT_NE (party, nullptr);
    EXPECT_EQ (thirdParty->XgetBinding().XgetThirdPartyParameter(), party);
    // The address keeps what its constructor gave it.
    XDSP3rdPartyParameterID fresh;
    EXPECT_EQ (party->XgetDeviceProjectPermID(), fresh.XgetDeviceProjectPermID());
    EXPECT_EQ (party->descriptionName, fresh.descriptionName);
    auto* genericAddress = dynamic_cast<XDSPGenericParameterID*> (generic->parameterIds.getFirst());
    ASSERT_NE (genericAddress, nullptr);
    EXPECT_EQ (generic->XgetBinding().XgetGenericParameter(), genericAddress);
}

TEST_F (PanelDropTest, ProjectPresetBecomesAPresetButtonForEveryDevice)
{
    XProjectPreset preset;
    preset.presetID = 42;
    preset.name = "Evening";
    auto& surface = makeEditor();
    surface.itemDropped (dragOf (XControlPanelEditor::C_projectPresetDrag, &preset, 123, 77));
    ASSERT_EQ (page->children.size(), 1);
    auto* button = dynamic_cast<XControlPresetButtonComponent*> (page->children.getFirst());
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->presetId, 42);
    EXPECT_EQ (button->presetName, "Evening");
    EXPECT_TRUE (button->toAllDevices);
    EXPECT_EQ (juce::Point<int> (button->x, button->y), juce::Point<int> (120, 70));
    ASSERT_EQ (button->parameterIds.size(), 1);
    auto* address = dynamic_cast<XDSPVelmarParameterID*> (button->parameterIds.getFirst());
    ASSERT_NE (address, nullptr);
    EXPECT_EQ (address->XgetDeviceProjectPermID(), 0);
    EXPECT_EQ (address->XgetModulePermID(), 1);
    EXPECT_EQ (address->XgetModuleDefinitionName(), "CPU____0");
    EXPECT_EQ (address->XgetDSPModType(), 7);
    EXPECT_EQ (address->XgetDSPChannelID(), 255);
    EXPECT_EQ (address->XgetDSPAuxID(), 0);
    EXPECT_EQ (address->XgetDSPParamID(), 0);
    EXPECT_EQ (surface.selectedComponents.size(), 1);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PanelDropTest, DragsWithoutTheirDataDoNothing)
{
    canvastest::DisplayOwner owner;
    auto& surface = editorSelectingOne (10, 10, owner);
    for (XDragAndDropType kind : { 6, 7, 11, 12, 13 })
    {
        surface.itemDropped (dragOf (kind, nullptr, 100, 100));
        EXPECT_EQ (page->children.size(), 1) << kind;
        // Not even started: the selection stays and nobody is told.
        EXPECT_EQ (surface.selectedComponents.size(), 1) << kind;
    }
    EXPECT_TRUE (owner.calls.isEmpty());
    EXPECT_TRUE (prompt.shown.empty());
    surface.XremoveSelectableDisplayListener (&owner);
}

TEST_F (PanelDropTest, GroupLandsAtTheDropPointInsideThePageAndKeepsItsArrangement)
{
    struct Case { int pageWidth; int dropX; const char* placed; };
    const Case cases[] = {
        // A group 300 wide dropped at x 640 on an 800-wide page ends at the right edge.
        { 800, 640, "500,200 700,240 620,300" },
        { 800, 43, "40,200 240,240 160,300" },
        // Wider than the page: the snapped drop point stays the left edge, copies that stick
        // out are pushed back to end at the page's edge.
        { 250, 47, "40,200 150,240 160,300" },
    };
    for (const auto& c : cases)
    {
        page->XsetContainerSize (c.pageWidth, 600);
        auto& surface = makeEditor();
        widgets.clear();
        models.clear();
        auto& a = dragged (C_dialID, 1000, 50);
        auto& b = dragged (C_dialID, 1200, 90);
        auto& d = dragged (C_buttonID, 1120, 150, 80, 40);
        surface.itemDropped (dragOfWidgets ({ &a, &b, &d }, c.dropX, 205));
        EXPECT_EQ (positions (*page), c.placed) << c.dropX;
        for (auto* widget : { &a, &b, &d })
            EXPECT_EQ (widget->deselects, 1);
        EXPECT_EQ (surface.selectedComponents.size(), 3);
        // Copies: the originals stay where they were.
        EXPECT_EQ (a.model->parent, nullptr);
        EXPECT_EQ (dynamic_cast<XSizableComponent*> (a.model)->x, 1000);
        for (auto* child : page->children)
        {
            EXPECT_NE (child->componentID, 0);
            EXPECT_EQ (child->parent, page->XgetContainerObject());
        }
        page->XclearContainer();
    }
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PanelDropTest, DraggedControlsThePageDoesNotTakeAreListedInOneWarning)
{
    auto& first = dragged (C_dialID, 0, 0);
    auto& second = dragged (C_browserID, 120, 0);
    auto& third = dragged (C_browserID, 240, 0);
    auto& surface = makeEditor();
    surface.itemDropped (dragOfWidgets ({ &first, &second, &third }, 100, 100));
    ASSERT_EQ (page->children.size(), 1);
    EXPECT_EQ (page->children.getFirst()->objectID, C_dialID);
    EXPECT_EQ (messages(), juce::StringArray (C_header + "\n\n    - Web Browser\n\n\n    - Web Browser\n\n" + C_closing));
    for (auto* widget : { &first, &second, &third })
        EXPECT_EQ (widget->deselects, 1);

    // The same drag on a page whose device takes them all.
    page->XclearContainer();
    allowOrvane (true);
    auto& allowing = makeEditor();
    allowing.itemDropped (dragOfWidgets ({ &first, &second, &third }, 100, 100));
    EXPECT_EQ (page->children.size(), 3);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PanelDropTest, OrvaneBoundDraggedControlEndsTheDropWithItsWarning)
{
    auto& plain = dragged (C_dialID, 0, 0);
    auto& bound = dragged (C_dialID, 120, 0);
    dynamic_cast<XControlBaseComponent*> (bound.model)->XaddDSPParameter (address (1, 0, 0, VELMAR_DSP_TYPE_ORVANE));
    auto& surface = makeEditor();
    auto& kept = addControl (C_buttonID, 600, 400);
    surface.XguiComponentMultipleSelectRequestHandler (guiOf (kept));
    const auto undoBefore = page->XgetUndoEntries().size();

    surface.itemDropped (dragOfWidgets ({ &plain, &bound }, 100, 100));
    EXPECT_EQ (messages(), juce::StringArray ("This control panel does not support Orvane based control components."));
    EXPECT_EQ (page->children.size(), 1);
    EXPECT_EQ (page->XgetUndoEntries().size(), undoBefore);
    EXPECT_EQ (plain.deselects, 0);
    // Started: the selection was cleared; ended: the drop flag is down.
    EXPECT_TRUE (surface.selectedComponents.isEmpty());
    EXPECT_FALSE (surface.autoSelectNewObjects);
}

TEST_F (PanelDropTest, RefusingPageLeavesNoObjectOfAnyDropKind)
{
    auto* refusing = new RefusingPage();
    usePage (refusing);
    refusing->refuse = false;
    auto& kept = addControl (C_buttonID, 10, 10);
    refusing->refuse = true;
    allowOrvane (true);
    auto& surface = makeEditor();
    XProjectPreset preset;
    preset.presetID = 3;
    auto& widget = dragged (C_dialID, 0, 0);

    const juce::DragAndDropTarget::SourceDetails drops[] = {
        dragOf (C_controlDrag, definitionOf (C_dialID), 100, 100),
        dragOf (XControlPanelEditor::C_thirdPartyDefinitionDrag, definitionOf (C_thirdPartyID), 100, 100),
        dragOf (XControlPanelEditor::C_genericDefinitionDrag, definitionOf (C_genericID), 100, 100),
        dragOf (XControlPanelEditor::C_projectPresetDrag, &preset, 100, 100),
        dragOfWidgets ({ &widget }, 100, 100),
    };
    for (const auto& drop : drops)
    {
        surface.XguiComponentMultipleSelectRequestHandler (guiOf (kept));
        const auto before = state();
        surface.itemDropped (drop);
        EXPECT_EQ (page->children.size(), before.children);
        EXPECT_EQ (surface.children.size(), before.guiObjects);
        EXPECT_EQ ((int) page->XgetUndoEntries().size(), before.undoEntries);
        // The drop's start cleared the selection; nothing new joined it.
        EXPECT_TRUE (surface.selectedComponents.isEmpty());
    }
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PanelDropTest, PresetLeafDroppedInTheHostWindowMakesAButtonUntilItsPresetIsRemoved)
{
    editortables::TableProject fixture;
    auto* presets = fixture.project->presetList.get();
    ASSERT_NE (presets, nullptr);
    juce::String morning ("Morning");
    ASSERT_TRUE (presets->XaddProjectPresetData (5, morning, true));
    XProjectPreset* preset = nullptr;
    for (auto* child : presets->children)
        if (auto* candidate = dynamic_cast<XProjectPreset*> (child); candidate != nullptr && candidate->presetID == 5)
            preset = candidate;
    ASSERT_NE (preset, nullptr);

    auto& surface = makeEditor();
    {
        XEditorHostWindow host;
        host.setSize (1200, 700);
        host.XsetEditor (&surface);
        host.XsetPresetList (presets);
        auto& library = *XComponentSelectionPanel::C_Singleton->libraryTree;
        ASSERT_EQ (library.shownTreeKind, VELMAR_TREE_CONTROL_PANEL);
        auto* branch = library.panelControlPresetsBranch;
        ASSERT_NE (branch, nullptr);
        ASSERT_EQ (branch->getNumSubItems(), 1);

        // While the preset is listed its leaf's drag makes a button.
        const juce::DragAndDropTarget::SourceDetails details (branch->getSubItem (0)->getDragSourceDescription(), nullptr, { 54, 58 });
        ASSERT_TRUE (surface.isInterestedInDragSource (details));
        surface.itemDropped (details);
        ASSERT_EQ (page->children.size(), 1);
        auto* button = dynamic_cast<XControlPresetButtonComponent*> (page->children.getFirst());
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->presetName, "Morning");
        EXPECT_EQ (juce::Point<int> (button->x, button->y), juce::Point<int> (50, 50));

        // Once it is removed, whatever leaf the branch still shows makes nothing.
        presets->XremoveChild (preset);
        for (int i = 0; i < branch->getNumSubItems(); ++i)
            surface.itemDropped ({ branch->getSubItem (i)->getDragSourceDescription(), nullptr, { 300, 50 } });
        EXPECT_EQ (page->children.size(), 1);
        EXPECT_TRUE (prompt.shown.empty());
        host.XsetEditor (nullptr, true, false);
    }
    page->XclearContainer();
}

} // namespace paneldroptest
