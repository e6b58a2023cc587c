/*
 * Checks how an editor display handles select, deselect, toggle, preset, drag and undo requests
 * from its GUI objects. The fixture registers counting subclasses for pins, links and drawing
 * items before the display is built. As a result every such object the display creates adds its
 * select-state calls to one shared counter. It builds two blocks joined by two links and two
 * sizable items, makes the editor, and registers a DisplayOwner whose calls record the display's
 * notifications. Kind bundles, for each object kind, a way to fetch two objects, read the
 * display's list and send each request, so one table-driven test covers components, pins and
 * links.
 */
#include "gui/CanvasTestSupport.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "containers/XUndoableContainer.h"

namespace displayselectiontest
{

using namespace canvastest;

namespace
{
    // Pins and links that count the select-state calls they get.
    int selectStateCalls = 0;

    struct CountingPin : XGUIIO
    {
        using XGUIIO::XGUIIO;
        // Counts first, then delegates, so the base behaviour is kept and only the count is added.
        void XsetSelectState (bool s) override { ++selectStateCalls; XGUIIO::XsetSelectState (s); }
    };

    struct CountingLink : XGUILink
    {
        using XGUILink::XGUILink;
        void XsetSelectState (bool s) override { ++selectStateCalls; XGUILink::XsetSelectState (s); }
    };

    struct CountingItem : GUIItem, XGUIPresetHolder
    {
        using GUIItem::GUIItem;
        void XsetSelectState (bool s) override { ++selectStateCalls; GUIItem::XsetSelectState (s); }
        // Records preset requests as text, for example "copy 3", instead of touching any preset
        // values.
        void XcopyCurrentValuesToPreset (juce::uint16 n) override { calls.add ("copy " + juce::String (n)); }
        void XremoveValuesFromPreset (juce::uint16 n) override { calls.add ("remove " + juce::String (n)); }
    };

    XComponent* xmodel (const void* extra)
    {
        // The factory passes the model as an untyped pointer. It is read back as an XBaseObject
        // and narrowed to XComponent, giving null if the model is another type.
        return dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
    }

    struct SelectionFixture : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            // Registered before makeEditor, so the display's objects are built as the counting
            // types.
            XObjectFactory::XregisterCreator ("XGUIIO", [] (const void* e) -> XBaseObject* { return new CountingPin (xmodel (e)); });
            XObjectFactory::XregisterCreator ("XGUILink", [] (const void* e) -> XBaseObject* { return new CountingLink (xmodel (e)); });
            XObjectFactory::XregisterCreator ("XGUIDrawingLabelComponent",
                                              [] (const void* e) -> XBaseObject* { return new CountingItem (xmodel (e)); });
            auto& a = addBlock (0, 2, 20, 20);
            auto& b = addBlock (2, 0, 300, 20);
            // Both outputs of a go to inputs of b, so blockA has two output pins with one link
            // each.
            link (a, 0, b, 0);
            link (a, 1, b, 1);
            for (int i = 0; i < 2; ++i)
            {
                // Two drawing items at x 200, y 200 and 250, created under C_itemID and added to
                // the container.
                auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, container.get(), nullptr));
                model->x = 200;
                model->y = 200 + 50 * i;
                container->XaddChild (model);
                items.add (model);
            }
            makeEditor();
            editor->XaddSelectableDisplayListener (&owner);
            blockA = blockOf (a);
            blockB = blockOf (b);
            // Reset after setup so each test counts only its own select-state calls.
            selectStateCalls = 0;
        }

        // Two objects of each kind, and the list the display keeps them in.
        struct Kind
        {
            const char* name;
            std::function<XBaseObject* (int)> object;
            std::function<int()> listSize;
            std::function<bool (XBaseObject*)> listed;
            std::function<void (XBaseObject*)> single, multiple, toggle, deselect;
        };

        // The lambdas hold the display by reference, so the table is usable only while editor is
        // alive.
        std::vector<Kind> kinds()
        {
            auto& d = *editor;
            return {
                { "Component",
                  [this] (int i) -> XBaseObject* { return editor->XgetChildComponent (items[i]->componentID); },
                  [&d] { return d.selectedComponents.size(); },
                  [&d] (XBaseObject* o) { return d.selectedComponents.contains (dynamic_cast<XGUISizableComponent*> (o)); },
                  [&d] (XBaseObject* o) { d.XguiComponentSingleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiComponentMultipleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiComponentToggleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiComponentDeSelectRequestHandler (o); } },
                { "IO",
                  [this] (int i) -> XBaseObject* { return blockA->outputPins[i]; },
                  [&d] { return d.selectedIOs.size(); },
                  [&d] (XBaseObject* o) { return d.selectedIOs.contains (dynamic_cast<XGUIIO*> (o)); },
                  [&d] (XBaseObject* o) { d.XguiIOSingleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiIOMultipleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiIOToggleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiIODeSelectRequestHandler (o); } },
                { "Link",
                  [this] (int i) -> XBaseObject* { return blockA->outputPins[i]->outputLinks[0]; },
                  [&d] { return d.selectedLinks.size(); },
                  [&d] (XBaseObject* o) { return d.selectedLinks.contains (dynamic_cast<XGUILink*> (o)); },
                  [&d] (XBaseObject* o) { d.XguiLinkSingleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiLinkMultipleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiLinkToggleSelectRequestHandler (o); },
                  [&d] (XBaseObject* o) { d.XguiLinkDeSelectRequestHandler (o); } },
            };
        }

        juce::Array<XSizableComponent*> items;
        DisplayOwner owner;
        GUIBlock* blockA = nullptr;
        GUIBlock* blockB = nullptr;
    };
}

TEST_F (SelectionFixture, TheRequestsOfEachKindFollowTheSelectionTable)
{
    for (auto& kind : kinds())
    {
        SCOPED_TRACE (kind.name);
        editor->xdeSelectAll();
        owner.calls.clear();
        auto* first = kind.object (0);
        auto* second = kind.object (1);
        // For the component kind a block is itself a valid object, so a pin serves as the wrong
        // kind instead.
        auto* otherKind = static_cast<XBaseObject*> (blockB);   // a block is neither a pin nor a link
        if (juce::String (kind.name) == "Component")
            otherKind = blockA->outputPins[0];

        // A single selection of another kind (or null) is ignored without a line.
        LogCapture quiet;
        kind.single (otherKind);
        kind.single (nullptr);
        EXPECT_EQ (kind.listSize(), 0);
        EXPECT_TRUE (quiet.lines().isEmpty());

        kind.single (first);
        EXPECT_TRUE (kind.listed (first));
        // One notification for the first selection.
        EXPECT_EQ (owner.calls.size(), 1);

        // A single selection of an object already selected keeps the others and tells nobody.
        kind.multiple (second);
        EXPECT_EQ (owner.calls.size(), 1);
        kind.single (first);
        EXPECT_EQ (kind.listSize(), 2);
        EXPECT_EQ (owner.calls.size(), 1);

        // A multiple selection of an object already selected changes nothing and logs nothing.
        LogCapture none;
        // A snapshot of the shared counter: a repeated multiple selection must not call
        // XsetSelectState on any object.
        const int calls = selectStateCalls;
        kind.multiple (second);
        EXPECT_EQ (selectStateCalls, calls);
        EXPECT_TRUE (none.lines().isEmpty());

        // Toggling an unselected object twice leaves it unselected, with two notifications.
        editor->xdeSelectAll();
        owner.calls.clear();
        kind.toggle (first);
        EXPECT_TRUE (kind.listed (first));
        kind.toggle (first);
        EXPECT_FALSE (kind.listed (first));
        // Each toggle tells the owner once, on select and on deselect, giving two calls.
        EXPECT_EQ (owner.calls.size(), 2);

        // A deselect of an object that is not selected calls nothing on it.
        const int before = selectStateCalls;
        kind.deselect (second);
        EXPECT_EQ (selectStateCalls, before);
    }
}

TEST_F (SelectionFixture, ASingleSelectionOfAPinClearsTheOtherKindsToo)
{
    auto* item = dynamic_cast<XGUISizableComponent*> (editor->XgetChildComponent (items[0]->componentID));
    auto* wire = blockA->outputPins[1]->outputLinks[0];
    editor->XguiComponentMultipleSelectRequestHandler (item);
    editor->XguiLinkMultipleSelectRequestHandler (wire);
    // A single pin selection drops the selected item and link as well and clears their selected
    // flags.
    editor->XguiIOSingleSelectRequestHandler (blockB->inputPins[0]);
    EXPECT_TRUE (editor->selectedComponents.isEmpty());
    EXPECT_TRUE (editor->selectedLinks.isEmpty());
    EXPECT_FALSE (item->selected);
    EXPECT_FALSE (wire->selected);
    EXPECT_EQ (editor->selectedIOs.size(), 1);
}

TEST_F (SelectionFixture, RequestsOfTheWrongKindAreRefusedWithTheirLines)
{
    LogCapture log;
    auto& d = *editor;
    auto* pin = blockA->outputPins[0];
    // Each handler here gets an object of the wrong kind or null, and must log one refusal line
    // naming itself.
    d.XguiComponentDeSelectRequestHandler (pin);
    d.XguiComponentMultipleSelectRequestHandler (pin);
    d.XguiComponentToggleSelectRequestHandler (pin);
    d.XguiIODeSelectRequestHandler (blockA);
    d.XguiIOMultipleSelectRequestHandler (blockA);
    d.XguiIOToggleSelectRequestHandler (nullptr);
    d.XguiLinkDeSelectRequestHandler (pin);
    d.XguiLinkMultipleSelectRequestHandler (pin);
    d.XguiLinkToggleSelectRequestHandler (pin);
    d.XguiLinkStartEndSelectRequestHandler (pin);
    d.XguiLinkStartEndDeSelectRequestHandler (nullptr);
    d.XguiComponentClearSelectionHandler (pin);   // silently ignored
    Lines expected;
    // The expected lines follow the order of the calls, one per handler except the clear-selection
    // one.
    for (auto* request : { "XguiComponentDeSelectRequestHandler", "XguiComponentMultipleSelectRequestHandler",
                           "XguiComponentToggleSelectRequestHandler", "XguiIODeSelectRequestHandler",
                           "XguiIOMultipleSelectRequestHandler", "XguiIOToggleSelectRequestHandler",
                           "XguiLinkDeSelectRequestHandler", "XguiLinkMultipleSelectRequestHandler",
                           "XguiLinkToggleSelectRequestHandler", "XguiLinkStartEndSelectRequestHandler",
                           "XguiLinkStartEndDeSelectRequestHandler" })
        expected.push_back ("XBaseEditor::" + std::string (request) + ": Trying to handle non-GUI object. Skipped!");
    EXPECT_EQ (toLines (log.lines()), expected);
    EXPECT_TRUE (owner.calls.isEmpty());
}

TEST_F (SelectionFixture, SelectingAPinMarksTheEndsOfItsLinks)
{
    auto* pin = blockA->outputPins[0];
    auto* wire = pin->outputLinks[0];
    auto* arriving = blockB->inputPins[0];
    // The link's far end is b's first input, so these two pins are the link's two ends.
    ASSERT_EQ (arriving->inputLink, wire);

    // Selecting the start pin marks the link's start and lists it among links selected at an end.
    editor->XguiIOMultipleSelectRequestHandler (pin);
    EXPECT_TRUE (wire->startSelected);
    EXPECT_TRUE (editor->linksSelectedAtEnd.contains (wire));
    editor->XguiIOMultipleSelectRequestHandler (arriving);
    EXPECT_TRUE (wire->endSelected);

    // Deselected at one end the link stays selected at the other.
    editor->XguiIODeSelectRequestHandler (pin);
    EXPECT_FALSE (wire->startSelected);
    EXPECT_TRUE (editor->linksSelectedAtEnd.contains (wire));
    editor->XguiIODeSelectRequestHandler (arriving);
    // The link leaves linksSelectedAtEnd only when neither end is selected.
    EXPECT_FALSE (editor->linksSelectedAtEnd.contains (wire));
}

TEST_F (SelectionFixture, SelectingABlockSelectsItsPins)
{
    // Selecting a block lists its output pins in order and sets their selected flags; deselecting
    // it undoes both.
    editor->XguiComponentSingleSelectRequestHandler (blockA);
    EXPECT_EQ (editor->selectedIOs, (juce::Array<XGUIIO*> { blockA->outputPins[0], blockA->outputPins[1] }));
    EXPECT_TRUE (blockA->outputPins[0]->selected);
    editor->XguiComponentDeSelectRequestHandler (blockA);
    EXPECT_TRUE (editor->selectedIOs.isEmpty());
    EXPECT_FALSE (blockA->outputPins[0]->selected);
}

TEST_F (SelectionFixture, PresetRequestsReachTheHoldersAndAlwaysTellTheListeners)
{
    auto* first = dynamic_cast<CountingItem*> (editor->XgetChildComponent (items[0]->componentID));
    auto* second = dynamic_cast<CountingItem*> (editor->XgetChildComponent (items[1]->componentID));
    editor->XguiComponentMultipleSelectRequestHandler (second);
    // Only the items' calls are checked. The owner must hear each request once, with its preset
    // number.
    editor->XguiComponentMultipleSelectRequestHandler (blockA);
    editor->XguiComponentMultipleSelectRequestHandler (first);
    editor->XguiComponentCopyValueToPresetRequestHandler (3);
    editor->XguiComponentRemovePresetRequestHandler (200);
    EXPECT_EQ (second->calls, juce::StringArray ({ "copy 3", "remove 200" }));
    EXPECT_EQ (first->calls, juce::StringArray ({ "copy 3", "remove 200" }));
    EXPECT_EQ (owner.calls, juce::StringArray ({ "preset 3", "preset 200" }));

    editor->xdeSelectAll();
    owner.calls.clear();
    // The owner is told even with nothing selected.
    editor->XguiComponentCopyValueToPresetRequestHandler (1);
    EXPECT_EQ (owner.calls, juce::StringArray ("preset 1"));
}

TEST_F (SelectionFixture, SelectedObjectsAreHandedToADragListOnce)
{
    auto* first = editor->XgetChildComponent (items[0]->componentID);
    auto* second = editor->XgetChildComponent (items[1]->componentID);
    editor->XguiComponentMultipleSelectRequestHandler (first);
    editor->XguiComponentMultipleSelectRequestHandler (blockA);
    editor->XguiIOMultipleSelectRequestHandler (blockB->inputPins[0]);
    // Both items are already in the list, so only blockA is appended. The selected input pin is
    // not added.
    juce::Array<XBaseObject*> list { second, first };
    editor->XguiComponentParentSelectedComponentRequestHandler (list);
    EXPECT_EQ (list, (juce::Array<XBaseObject*> { second, first, blockA }));
}

TEST_F (SelectionFixture, AMultiObjectUndoHoldsOneGroupOpen)
{
    const auto entries = container->XgetUndoEntries().size();
    // Starting a gesture opens one undo group, adding a single group-start entry.
    editor->XguiContainerMultiObjectUndo (true);
    EXPECT_TRUE (container->XisGroupOpen());
    EXPECT_EQ (container->XgetUndoEntries().size(), entries + 1);
    EXPECT_EQ (container->XgetUndoEntries().back()->action, VELMAR_UNDO_GROUP_START);
    editor->XguiContainerMultiObjectUndo (false);
    EXPECT_FALSE (container->XisGroupOpen());
}

// A gesture's start and end make one undo step of everything between them; the undo takes
// all of it back at once.
TEST_F (SelectionFixture, AMultiObjectGestureIsOneUndoStep)
{
    const auto entries = container->XgetUndoEntries().size();
    editor->XguiContainerMultiObjectUndo (true);
    // A second start while the gesture runs keeps its group.
    editor->XguiContainerMultiObjectUndo (true);
    EXPECT_TRUE (container->XisGroupOpen());
    container->XremoveChild (items[0]);
    container->XremoveChild (items[1]);
    editor->XguiContainerMultiObjectUndo (false);
    EXPECT_FALSE (container->XisGroupOpen());

    int starts = 0;
    // Counts the group starts added since the gesture began; the second start must not have added
    // one.
    for (auto i = entries; i < container->XgetUndoEntries().size(); ++i)
        starts += container->XgetUndoEntries()[i]->action == VELMAR_UNDO_GROUP_START ? 1 : 0;
    EXPECT_EQ (starts, 1);
    // One undo takes back both removals.
    container->XperformUndoAction();
    EXPECT_TRUE (container->XisChild (items[0]));
    EXPECT_TRUE (container->XisChild (items[1]));
}

// A gesture that never ends leaves no group open once its display is gone: each later change
// is a step of its own, so one undo takes back only the last.
TEST_F (SelectionFixture, ADisplayGoneMidGestureLeavesNoUndoGroupOpen)
{
    editor->XguiContainerMultiObjectUndo (true);
    ASSERT_TRUE (container->XisGroupOpen());
    // Destroying the display mid-gesture closes its open group.
    editor.reset();
    EXPECT_FALSE (container->XisGroupOpen());

    container->XremoveChild (items[0]);
    container->XremoveChild (items[1]);
    // Without a group each removal was its own step, so the undo restores only items[1].
    container->XperformUndoAction();
    EXPECT_TRUE (container->XisChild (items[1]));
    EXPECT_FALSE (container->XisChild (items[0]));
}

// A group held open by someone else stays open across a gesture's start and end.
TEST_F (SelectionFixture, AGestureInsideAnOuterUndoGroupLeavesThatGroupOpen)
{
    // An outer group held by someone other than the editor, closed explicitly with Xclose below.
    XUndoableContainer::ScopedGroup outer (container.get());
    const auto entries = container->XgetUndoEntries().size();
    editor->XguiContainerMultiObjectUndo (true);
    container->XremoveChild (items[0]);
    editor->XguiContainerMultiObjectUndo (false);
    EXPECT_TRUE (container->XisGroupOpen());
    container->XremoveChild (items[1]);
    outer.Xclose();
    EXPECT_FALSE (container->XisGroupOpen());
    EXPECT_EQ (container->XgetUndoEntries().size(), entries + 2);
    // Both removals belong to the outer group, so one undo brings both items back.
    container->XperformUndoAction();
    EXPECT_TRUE (container->XisChild (items[0]));
    EXPECT_TRUE (container->XisChild (items[1]));
}

TEST_F (SelectionFixture, AnUndoBringsItsObjectsBackSelected)
{
    editor->XguiComponentMultipleSelectRequestHandler (blockA);
    // Opens an undo step before the removal so the undo below has the removal to take back.
    container->XpushUndoBufferStart();
    container->XremoveChild (items[0]);
    // At undo start the display clears its selection and turns on autoSelectNewObjects, so objects
    // the undo brings back come back selected.
    editor->XcontainerUndoOperationStart();
    EXPECT_TRUE (editor->selectedComponents.isEmpty());
    EXPECT_TRUE (editor->autoSelectNewObjects);
    container->XperformUndoAction();
    editor->XcontainerUndoOperationEnd();
    // autoSelectNewObjects is off again once the undo has ended.
    EXPECT_FALSE (editor->autoSelectNewObjects);
    ASSERT_EQ (editor->selectedComponents.size(), 1);
    // The one selected component is items[0], brought back by the undo; blockA, selected before,
    // is not.
    EXPECT_EQ (editor->selectedComponents[0]->model, static_cast<XComponent*> (items[0]));
}

} // namespace displayselectiontest
