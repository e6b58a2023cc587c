/*
 * Tests dragging canvas pins onto other pins to make links. dragFrom selects pins on the editor
 * and runs a drag and release on the first, which fills the static XGUIIO drag lists. details
 * wraps those lists in an XDragAndDropData description, and target pins are then asked
 * isInterestedInDragSource, itemDragExit or itemDropped. modelLinks reads the model's links back
 * as text, so each check is made on the model rather than on the GUI. XGUIIO::C_draggingIO,
 * C_draggingPoints and C_draggingDestPoints are statics shared by every pin and every test, so
 * each helper leaves them in a known state before the next offer.
 */
#include "gui/CanvasTestSupport.h"
#include "gui/surface/XDragAndDropData.h"

namespace pindragdroptest
{

using namespace canvastest;

namespace
{
    // Adds the drag helpers to CanvasFixture; each test builds its blocks with addBlock before
    // makeEditor, so the GUI pins mirror links already in the model.
    struct DropFixture : CanvasFixture
    {
        // Selects the pins (on the editor) and starts a drag on the first.
        void dragFrom (std::initializer_list<XGUIIO*> pins)
        {
            // Clears any earlier selection first, so pins selected for an earlier case do not join
            // this drag.
            editor->xdeSelectAll();
            for (auto* pin : pins)
                editor->XguiIOMultipleSelectRequestHandler (pin);
            // A flag left set by an earlier refused start makes a new drag start nothing (see
            // OnePressStartsAtMostOneDrag), so it is cleared before the press.
            XGUIIO::C_draggingIO = false;
            auto* first = *pins.begin();
            // The drag fills C_draggingPoints from the selected pins; the release ends the press
            // but leaves that list for the offers and drops that follow.
            first->mouseDrag (mouse (*first, { 10.0f, 5.0f }, left(), { 2.0f, 5.0f }));
            first->mouseUp (mouse (*first, { 10.0f, 5.0f }, left()));
        }

        // Builds a fresh description on each call, holding the drag type and a pointer to the
        // shared dragging list; any other type, such as 7, is refused by the pins.
        juce::DragAndDropTarget::SourceDetails details (int type = XGUIIO::C_dragType)
        {
            return { juce::var (new XDragAndDropData (type, &XGUIIO::C_draggingPoints)), nullptr, { 1, 1 } };
        }

        // Asks, then leaves at once, so each table row ends with no highlight and an empty
        // destination list before the next row starts.
        bool offer (XGUIIO* target, int type = XGUIIO::C_dragType)
        {
            const bool interested = target->isInterestedInDragSource (details (type));
            target->itemDragExit (details (type));
            return interested;
        }

        // Every model link as "from.out -> to.in (behaviour)".
        juce::StringArray modelLinks()
        {
            // Walks each block's output and input points and both of their link lists, writing
            // each link as e.g. "3.0 -> 4.1 (1)": source id and index, destination id and index,
            // behaviour.
            juce::StringArray lines;
            for (auto* child : container->children)
                if (auto* block = dynamic_cast<BlockModel*> (child))
                    for (auto* list : { &block->outputPoints, &block->inputPoints })
                        for (auto* point : *list)
                            for (auto* links : { &point->outputLinks, &point->inOutSourceLinks })
                                for (auto* l : *links)
                                    lines.add (juce::String (l->sourceCompID) + "." + juce::String (l->sourceOutIndex) + " -> "
                                               + juce::String (l->destCompID) + "." + juce::String (l->destInIndex) + " ("
                                               + juce::String (l->linkBehavior) + ")");
            return lines;
        }
    };

    // A prompt that looks at a link while its warning is open.
    struct LoopPrompt : XScriptedUserPrompt
    {
        // Records the notice through the base prompt, then snapshots the watched link's stroke at
        // the moment the warning is open, which is the only time the loop highlight can be seen.
        void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                                  const juce::String& ok, const juce::String& cancel) override
        {
            XScriptedUserPrompt::XshowOkCancelNotice (icon, title, message, ok, cancel);
            if (watched != nullptr)
            {
                strokeWhileOpen = watched->getStrokeFill().colour;
                widthWhileOpen = watched->getStrokeType().getStrokeThickness();
            }
        }
        // Not owned; the test points it at a link that lives in the editor.
        XGUILink* watched = nullptr;
        juce::Colour strokeWhileOpen;
        float widthWhileOpen = 0.0f;
    };
}

// Each row drags one pin onto one target and checks only whether the offer is accepted; a refused
// or accepted offer must both leave no highlight behind.
TEST_F (DropFixture, TheDropRulesOfPins)
{
    // A: input 0, in/out 1, outputs 0-1.  B the same.  C: one input and one output of another type.
    auto& a = addBlock (1, 2, 20, 20, 100, 80, 1);
    auto& b = addBlock (1, 2, 300, 20, 100, 80, 1);
    // C is made through XcreateObject and given its points by addPoints instead of addBlock; the
    // "another IO type" row relies on its pins.
    auto& c = dynamic_cast<BlockModel&> (*XBaseObject::XcreateObject (C_blockID, container.get(), nullptr));
    c.addPoints (1, VELMAR_IO_INPUT, 1);
    c.addPoints (1, VELMAR_IO_OUTPUT, 1);
    c.x = 300;
    c.y = 200;
    container->XaddChild (&c);
    link (b, 1, a, 0);   // A's input 0 is taken
    // The editor is made after the link, so A's input 0 is already taken when the GUI pins are
    // built.
    makeEditor();
    auto* A = blockOf (a);
    auto* B = blockOf (b);
    auto* C = blockOf (c);

    struct Case { const char* name; XGUIIO* dragged; XGUIIO* target; bool accepted; };
    const Case cases[] = {
        { "output onto a free input", A->outputPins[0], B->inputPins[0], true },
        { "output onto an input of its own block", A->outputPins[0], A->inputPins[0], false },
        { "output onto a linked input", B->outputPins[0], A->inputPins[0], false },
        { "output onto an output", A->outputPins[0], B->outputPins[0], false },
        { "output onto another IO type", A->outputPins[0], C->inputPins[0], false },
        { "output onto an in/out", A->outputPins[0], B->inputPins[1], true },
        { "input onto an output", B->inputPins[0], A->outputPins[1], true },
        { "input onto an input", B->inputPins[0], A->inputPins[0], false },
        { "input onto an in/out", B->inputPins[0], A->inputPins[1], true },
        { "in/out onto an in/out", B->inputPins[1], A->inputPins[1], true },
    };
    // Every row restarts with dragFrom, which deselects all, so only the row's dragged pin is in
    // the drag.
    for (const auto& row : cases)
    {
        dragFrom ({ row.dragged });
        EXPECT_EQ (offer (row.target), row.accepted) << row.name;
        EXPECT_FALSE (row.target->dropHighlight) << row.name;
        EXPECT_TRUE (XGUIIO::C_draggingDestPoints.isEmpty());
    }

    // An in/out pin that already receives a link from an output accepts a further output.
    link (b, 0, a, 1);
    // After B's output 0 is linked into A's in/out 1, B's output 1 is still accepted there, unlike
    // a plain input that already has a link.
    dragFrom ({ B->outputPins[1] });
    EXPECT_TRUE (offer (A->inputPins[1]));

    // Over an accepting pin the target lights up until the drag leaves it.
    dragFrom ({ A->outputPins[0] });
    // Asking alone, without leaving, is what sets the highlight.
    EXPECT_TRUE (B->inputPins[0]->isInterestedInDragSource (details()));
    EXPECT_TRUE (B->inputPins[0]->dropHighlight);
    B->inputPins[0]->itemDragExit (details());
    EXPECT_FALSE (B->inputPins[0]->dropHighlight);

    // Another drag type, or a display that takes no drops, is refused.
    EXPECT_FALSE (offer (B->inputPins[0], 7));
    // Both switches are set before the offer; the drag type here is the default one, so the
    // refusal comes from the display.
    editor->XsetSupportDragAndDrop (false);
    editor->XsetGUIContainerMode (VELMAR_GUI_EDIT_MODE);
    EXPECT_FALSE (offer (B->inputPins[0]));
}

// Whichever end is dragged, the link runs from the output, or from the in/out when the other end
// is an input. Traced: B's input 0 dragged onto A's output 0 still gives "a.0 -> b.0 (0)"; an
// in/out source gives behaviour 1.
TEST_F (DropFixture, DropsAskTheRightPointsForTheLinks)
{
    auto& a = addBlock (1, 1, 20, 20, 100, 80, 1);
    auto& b = addBlock (1, 1, 300, 20, 100, 80, 1);
    makeEditor();
    auto* A = blockOf (a);
    auto* B = blockOf (b);
    const auto ida = juce::String (a.componentID), idb = juce::String (b.componentID);

    struct Case { XGUIIO* dragged; XGUIIO* target; juce::String expected; };
    const Case cases[] = {
        { A->outputPins[0], B->inputPins[0], ida + ".0 -> " + idb + ".0 (0)" },   // output dragged onto an input
        { B->inputPins[0], A->outputPins[0], ida + ".0 -> " + idb + ".0 (0)" },   // input dragged onto an output
        { A->outputPins[0], B->inputPins[1], ida + ".0 -> " + idb + ".1 (0)" },   // output onto an in/out
        { A->inputPins[1], B->inputPins[0], ida + ".1 -> " + idb + ".0 (1)" },    // in/out onto an input
        { B->inputPins[0], A->inputPins[1], ida + ".1 -> " + idb + ".0 (1)" },    // input onto an in/out
        { A->inputPins[1], B->inputPins[1], ida + ".1 -> " + idb + ".1 (1)" },    // in/out onto an in/out
    };
    // Each case must make exactly one link, which is then deleted through the editor so the next
    // case starts from an empty model.
    for (const auto& c : cases)
    {
        dragFrom ({ c.dragged });
        ASSERT_TRUE (c.target->isInterestedInDragSource (details())) << c.expected;
        c.target->itemDropped (details());
        EXPECT_EQ (modelLinks(), juce::StringArray (c.expected));
        EXPECT_FALSE (c.target->dropHighlight);
        // Remove the link again through the editor.
        editor->xdeSelectAll();
        // Every expected link starts at A's output 0 or in/out 1, and the GUI links are held by
        // their source pin, so these two pins hold all of them.
        for (auto* pin : { A->outputPins[0], A->inputPins[1] })
            for (auto* list : { &pin->outputLinks, &pin->inOutSourceLinks })
                for (auto* l : *list)
                    editor->XguiLinkMultipleSelectRequestHandler (l);
        editor->XguiComponentDeleteRequestHandler();
        EXPECT_TRUE (modelLinks().isEmpty());
    }
}

// Dragging several outputs keeps their spacing on the target: outputs 2, 3 and 5 have offsets 0, 1
// and 3 from the first, so a drop on input 4 links inputs 4, 5 and 7.
TEST_F (DropFixture, ADropMakesSelectedGUILinksInOneUndoGroup)
{
    auto& a = addBlock (0, 6, 20, 20, 100, 120);
    auto& b = addBlock (8, 0, 300, 20, 100, 120);
    makeEditor();
    auto* A = blockOf (a);
    auto* B = blockOf (b);

    // Outputs 2, 3 and 5 onto input 4 meet inputs 4, 5 and 7.
    dragFrom ({ A->outputPins[2], A->outputPins[3], A->outputPins[5] });
    EXPECT_EQ (XGUIIO::C_draggingPoints, (juce::Array<XGUIIO*> { A->outputPins[2], A->outputPins[3], A->outputPins[5] }));
    EXPECT_EQ (a.outputPoints[5]->dragOffset, 3);
    ASSERT_TRUE (B->inputPins[4]->isInterestedInDragSource (details()));
    EXPECT_TRUE (B->inputPins[7]->dropHighlight);
    // Counted before the drop so only the drop's undo entries are examined below.
    const auto before = container->XgetUndoEntries().size();
    B->inputPins[4]->itemDropped (details());
    const auto ida = juce::String (a.componentID) + ".", idb = " -> " + juce::String (b.componentID) + ".";
    juce::StringArray made = modelLinks();
    // Sorted because modelLinks lists links in walk order, not in drop order.
    made.sort (false);
    EXPECT_EQ (made, juce::StringArray (juce::Array<juce::String> { ida + "2" + idb + "4 (0)", ida + "3" + idb + "5 (0)", ida + "5" + idb + "7 (0)" }));
    EXPECT_FALSE (B->inputPins[7]->dropHighlight);
    EXPECT_FALSE (container->XisGroupOpen());

    // The GUI links came from the model's notifications, owned by the output pins, selected.
    ASSERT_EQ (A->outputPins[5]->outputLinks.size(), 1);
    auto* wire = A->outputPins[5]->outputLinks[0];
    EXPECT_EQ (B->inputPins[7]->inputLink, wire);
    EXPECT_EQ (editor->selectedLinks.size(), 3);
    EXPECT_TRUE (editor->selectedLinks.contains (wire));
    EXPECT_EQ (wire->routeKind, 2);

    // One group start for all three links means one undo removes them all, as checked next.
    int starts = 0;
    for (auto i = before; i < container->XgetUndoEntries().size(); ++i)
        starts += container->XgetUndoEntries()[i]->action == VELMAR_UNDO_GROUP_START ? 1 : 0;
    EXPECT_EQ (starts, 1);
    container->XperformUndoAction();
    EXPECT_TRUE (modelLinks().isEmpty());
}

// With one input fewer than the test above, output 5 (offset 3) would need an input 7 that does
// not exist, so the whole drop is refused and no pin lights up.
TEST_F (DropFixture, AMissingMatchRefusesTheWholeDrop)
{
    auto& a = addBlock (0, 6, 20, 20, 100, 120);
    auto& b = addBlock (7, 0, 300, 20, 100, 120);
    makeEditor();
    auto* A = blockOf (a);
    auto* B = blockOf (b);
    dragFrom ({ A->outputPins[2], A->outputPins[3], A->outputPins[5] });
    EXPECT_FALSE (B->inputPins[4]->isInterestedInDragSource (details()));
    for (auto* pin : B->inputPins)
        EXPECT_FALSE (pin->dropHighlight);
}

// a.0 -> b.0 exists, so linking B's output onto A's input would close a loop: the warning shows,
// the existing link is red and 4 wide only while it is open, and the model and undo group are left
// unchanged.
TEST_F (DropFixture, ALoopIsShownWhileTheWarningIsOpenAndNothingIsMade)
{
    LoopPrompt loopPrompt;
    auto& a = addBlock (1, 1, 20, 20);
    auto& b = addBlock (1, 1, 300, 20);
    link (a, 0, b, 0);
    makeEditor();
    auto* A = blockOf (a);
    auto* B = blockOf (b);
    auto* existing = A->outputPins[0]->outputLinks[0];
    loopPrompt.watched = existing;
    const auto linksBefore = modelLinks();

    dragFrom ({ B->outputPins[0] });
    ASSERT_TRUE (A->inputPins[0]->isInterestedInDragSource (details()));
    A->inputPins[0]->itemDropped (details());

    ASSERT_EQ (loopPrompt.shown.size(), 1u);
    EXPECT_EQ (loopPrompt.shown[0].title, "Warning Detected!");
    EXPECT_EQ (loopPrompt.shown[0].message, "Signal loop has been detected!  Cannot add in such link.");
    EXPECT_EQ (loopPrompt.shown[0].okText, "Ok");
    EXPECT_EQ (loopPrompt.shown[0].cancelText, "Cancel");
    EXPECT_EQ (loopPrompt.strokeWhileOpen, juce::Colours::red);
    EXPECT_EQ (loopPrompt.widthWhileOpen, 4.0f);
    EXPECT_EQ (existing->getStrokeFill().colour, juce::Colours::black);
    EXPECT_EQ (existing->getStrokeType().getStrokeThickness(), 1.0f);
    EXPECT_EQ (modelLinks(), linksBefore);
    EXPECT_FALSE (container->XisGroupOpen());
}

TEST_F (DropFixture, OnePressStartsAtMostOneDrag)
{
    auto& a = addBlock (0, 2, 20, 20);
    makeEditor();
    auto* A = blockOf (a);
    // The selected pin gives the later successful drag a point to carry.
    editor->XguiIOMultipleSelectRequestHandler (A->outputPins[1]);

    // A pin outside a block refuses the start; the flag stays until the button is released.
    XIO point;
    // A pin made outside any block refuses to start a drag and logs; the press flag it sets stays
    // until a release.
    XGUIIO lonely (&point);
    LogCapture log;
    lonely.mouseDrag (mouse (lonely, { 10.0f, 5.0f }, left(), { 2.0f, 5.0f }));
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIIO->mouseDrag : Dragging IO from non Connectivity component! Abort Operation!" }));
    // Cleared so the next check sees only what the second drag within the same press adds.
    XGUIIO::C_draggingPoints.clear();
    A->outputPins[1]->mouseDrag (mouse (*A->outputPins[1], { 10.0f, 5.0f }, left(), { 2.0f, 5.0f }));
    EXPECT_TRUE (XGUIIO::C_draggingPoints.isEmpty());
    // The release clears the flag, so the next drag on the same pin starts normally.
    A->outputPins[1]->mouseUp (mouse (*A->outputPins[1], { 10.0f, 5.0f }, left()));
    EXPECT_FALSE (XGUIIO::C_draggingIO);
    A->outputPins[1]->mouseDrag (mouse (*A->outputPins[1], { 10.0f, 5.0f }, left(), { 2.0f, 5.0f }));
    EXPECT_EQ (XGUIIO::C_draggingPoints, (juce::Array<XGUIIO*> { A->outputPins[1] }));
}

TEST_F (DropFixture, APointOfNoKnownBehaviourDragsNothing)
{
    auto& a = addBlock (0, 1, 20, 20);
    auto& b = addBlock (1, 0, 300, 20);
    makeEditor();
    auto* A = blockOf (a);
    auto* B = blockOf (b);
    // Behaviour 5 is not one the component knows, so the selected point is dropped from the drag
    // with a logged error.
    a.outputPoints[0]->ioBehavior = 5;
    LogCapture log;
    dragFrom ({ A->outputPins[0] });
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :5" }));
    EXPECT_TRUE (XGUIIO::C_draggingPoints.isEmpty());
    // The target still accepts and lights up with an empty drag list, but the drop then makes no
    // link.
    EXPECT_TRUE (B->inputPins[0]->isInterestedInDragSource (details()));
    EXPECT_TRUE (B->inputPins[0]->dropHighlight);
    B->inputPins[0]->itemDropped (details());
    EXPECT_TRUE (modelLinks().isEmpty());
}

TEST_F (DropFixture, PinsLeaveTheDragListsWhenTheyAreDestroyed)
{
    auto& a = addBlock (0, 2, 20, 20);
    auto& b = addBlock (2, 0, 300, 20);
    makeEditor();
    dragFrom ({ blockOf (a)->outputPins[0], blockOf (a)->outputPins[1] });
    ASSERT_TRUE (blockOf (b)->inputPins[0]->isInterestedInDragSource (details()));
    ASSERT_EQ (XGUIIO::C_draggingPoints.size(), 2);
    ASSERT_EQ (XGUIIO::C_draggingDestPoints.size(), 2);

    // The page is rebuilt while the drag description is still held.
    const auto heldDrag = details();
    // Destroying the editor destroys its pins, and each pin removes itself from both static lists;
    // the held description then points to an empty list, so the drop on the rebuilt pin makes
    // nothing.
    editor.reset();
    EXPECT_TRUE (XGUIIO::C_draggingPoints.isEmpty());
    EXPECT_TRUE (XGUIIO::C_draggingDestPoints.isEmpty());
    makeEditor();
    auto* target = blockOf (b)->inputPins[1];
    target->itemDropped (heldDrag);
    EXPECT_TRUE (modelLinks().isEmpty());
}

} // namespace pindragdroptest
