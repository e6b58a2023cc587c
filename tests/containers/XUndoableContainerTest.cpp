/*
 * Tests the undo buffer of an undoable container. Outside a group, each push opens its own step
 * marked by a "start" entry, and ScopedGroup merges pushes into one step and nests. ScopedLoading
 * suppresses recording, and XperformUndoAction pops back to the last start. Undo restores removed
 * blocks with their links, reverts modify copies and logs pushes or pops it refuses. The Chain and
 * CrossWired fixtures build wired system blocks, then clear the buffer so each test starts with no
 * history. RecordingContainer lists the buffer as text lines such as "add <tag>".
 */
#include "containers/ContainerTestSupport.h"

namespace xundoablecontainertest
{

using namespace containertest;

namespace
{
    // An undoable container with three system blocks (IDs 1, 2, 3), each with one input and
    // one output point, wired 1 -> 2 -> 3.
    struct Chain
    {
        // Builds blocks 1, 2 and 3, each with one input and one output from module definition
        // 70000. It links 1 to 2 and 2 to 3, then clears the history.
        Chain()
        {
            registerContainerTestKinds();
            defineModule (70000, { { 0, 4, 0, 1, {} }, { 0, 4, 1, 1, {} } });
            // Container ID 9999999 is the same DEF_ID the XML loading test uses for the container
            // element.
            container.objectID = 9999999;
            container.XobjectInitialize();
            // The name registry lets a restored block be given a unique name when its old one has
            // been taken in the meantime.
            container.nameRegistry = std::make_unique<XUniqueName>();
            const char* names[] = { "A", "B", "C" };
            for (int i = 0; i < 3; ++i)
            {
                blocks[i] = addChild<TestSystemBlock> (container, C_blockID, [&] (TestSystemBlock& b)
                {
                    b.componentID = (juce::uint16) (i + 1);
                    b.name = names[i];
                });
                // Each block's points are rebuilt from the module definition. This is why
                // outputPoints[0] and inputPoints[0] exist for the links below.
                EXPECT_TRUE (blocks[i]->XreConstructIOPointsFromDefinition());
            }
            // The arguments are source component, source point, destination component and
            // destination point: block 1 point 0 to block 2 point 0.
            first = dynamic_cast<XLink*> (blocks[0]->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
            second = dynamic_cast<XLink*> (blocks[1]->outputPoints[0]->XcreateNewOutputLink (2, 0, 3, 0));
            EXPECT_TRUE (first != nullptr && second != nullptr);
            // Clearing here keeps the construction's adds and links out of every test's undo
            // history.
            container.XclearUndoBuffer();
        }

        // Checks both ends of both links: each source point lists its link, and each destination
        // input refers back to it.
        bool wired() const
        {
            return blocks[0]->outputPoints[0]->outputLinks.contains (first) && blocks[1]->inputPoints[0]->inputLink == first
                && blocks[1]->outputPoints[0]->outputLinks.contains (second) && blocks[2]->inputPoints[0]->inputLink == second;
        }

        // Members are destroyed in reverse order, so declaring the counter first lets it still
        // record the children the container deletes.
        DestroyedCounter counter;   // outlives the container
        RecordingContainer container;
        TestSystemBlock* blocks[3] = {};
        XLink* first = nullptr;
        XLink* second = nullptr;
    };

    // Records the link calls of an IO point.
    struct PointListener : XIOListener
    {
        // Each call is recorded as its kind plus source and destination component IDs, for example
        // "out 1>2".
        void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject*, juce::uint16 s, int, juce::uint16 d, int) override
        { calls.add ("inout " + juce::String (s) + ">" + juce::String (d)); }
        void XIONewOutputSourceLinkCreatedHandler (XBaseObject*, juce::uint16 s, int, juce::uint16 d, int) override
        { calls.add ("out " + juce::String (s) + ">" + juce::String (d)); }
        void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject*) override { calls.add ("inout deleted"); }
        void XIOOutputSourceLinkDeletedHandler (XBaseObject*) override { calls.add ("out deleted"); }
        void XIOClearDanteConnectionName() override {}
        void XIOAddDanteConnectionName (const juce::String&) override {}
        juce::StringArray calls;
    };

    // Records change messages.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    // Builds an expected StringArray from mixed literals and concatenated tags.
    juce::StringArray texts (std::initializer_list<juce::String> items)
    {
        juce::StringArray result;
        for (const auto& item : items)
            result.add (item);
        return result;
    }
}

TEST (XUndoableContainer, EachAddIsAStepAndAGroupMakesOne)
{
    DestroyedCounter counter;
    auto container = makeContainer();
    auto* a = addChild<TestControl> (*container, C_controlID);
    auto* b = addChild<TestControl> (*container, C_controlID);
    counter.watch (*b);
    // Outside a group, each add is preceded by its own "start", so two adds give four entries.
    EXPECT_EQ (container->entries(), texts ({ "start", "add " + RecordingContainer::tag (a), "start",
                                              "add " + RecordingContainer::tag (b) }));
    // Undo pops back to the last start. Only b is removed, and it is deleted, not kept.
    container->XperformUndoAction();
    EXPECT_EQ (container->children.size(), 1);
    EXPECT_EQ (container->children[0], a);
    EXPECT_TRUE (counter.destroyed.contains (b));

    // Three adds in one held group: one step.
    {
        // While the group is held, the three adds share one start, so a single undo removes all
        // three.
        const XUndoableContainer::ScopedGroup group (container.get());
        for (int i = 0; i < 3; ++i)
            addChild<TestControl> (*container, C_controlID);
    }
    EXPECT_EQ (container->children.size(), 4);
    container->XperformUndoAction();
    // Only the first control, component ID 1, is left.
    EXPECT_EQ (componentIDs (*container), (std::vector<int> { 1 }));

    // The first add, then nothing (only a step start is left).
    container->XperformUndoAction();
    EXPECT_TRUE (container->children.isEmpty());
    // Undoing the first add leaves its bare "start" entry, and one more undo empties the buffer.
    EXPECT_EQ (container->entries(), juce::StringArray ({ "start" }));
    container->XperformUndoAction();
    EXPECT_TRUE (container->XgetUndoEntries().empty());
}

TEST (XUndoableContainer, AScopedGroupClosesOnEveryWayOutAndLeavesAnOuterGroupOpen)
{
    auto container = makeContainer();
    // Leaves its scope early, after one add.
    auto addThenLeave = [&] (bool leaveEarly)
    {
        XUndoableContainer::ScopedGroup group (container.get());
        addChild<TestControl> (*container, C_controlID);
        if (leaveEarly)
            return;
        addChild<TestControl> (*container, C_controlID);
    };
    addThenLeave (true);
    EXPECT_FALSE (container->XisGroupOpen());
    addThenLeave (false);
    EXPECT_FALSE (container->XisGroupOpen());
    ASSERT_EQ (container->children.size(), 3);
    // The early exit recorded one start and one add. The full run recorded one start and two adds.
    EXPECT_EQ (container->entries(), texts ({ "start", "add " + RecordingContainer::tag (container->children[0]), "start",
                                              "add " + RecordingContainer::tag (container->children[1]),
                                              "add " + RecordingContainer::tag (container->children[2]) }));

    // An inner group inside an outer one opens no step and does not end the outer one.
    container->XclearUndoBuffer();
    {
        // Only the outer group opens a step. The inner group adds no start, and its destructor
        // leaves the outer group open.
        XUndoableContainer::ScopedGroup outer (container.get());
        {
            XUndoableContainer::ScopedGroup inner (container.get());
            addChild<TestControl> (*container, C_controlID);
        }
        EXPECT_TRUE (container->XisGroupOpen());
        addChild<TestControl> (*container, C_controlID);
    }
    EXPECT_FALSE (container->XisGroupOpen());
    // One start and two adds. Undo removes both of them, taking the five children back to the
    // three from before.
    EXPECT_EQ (container->entries().size(), 3);
    container->XperformUndoAction();
    EXPECT_EQ (container->children.size(), 3);

    // A step that recorded nothing is dropped when asked, kept otherwise; a closed group is
    // not closed again by its destructor.
    container->XclearUndoBuffer();
    std::unique_ptr<XUndoableContainer::ScopedGroup> someoneElses;
    {
        XUndoableContainer::ScopedGroup group (container.get());
        // Closing with true drops the step because it recorded nothing. The group's destructor
        // then does not close again.
        group.Xclose (true);
        EXPECT_TRUE (container->XgetUndoEntries().empty());
        someoneElses = std::make_unique<XUndoableContainer::ScopedGroup> (container.get());
    }
    // The group opened after the explicit close is still held, so the container reports an open
    // group until it is reset.
    EXPECT_TRUE (container->XisGroupOpen());
    someoneElses.reset();
    container->XclearUndoBuffer();
    {
        XUndoableContainer::ScopedGroup group (container.get());
        // Closing without the flag keeps the empty step's start entry.
        group.Xclose();
    }
    EXPECT_EQ (container->entries(), juce::StringArray ({ "start" }));

    // No container: nothing happens.
    XUndoableContainer::ScopedGroup none (nullptr);
    none.Xclose (true);
}

TEST (XUndoableContainer, ARemovedLinkedComponentComesBackWithItsLinks)
{
    Chain chain;
    auto& container = chain.container;
    auto* b = chain.blocks[1];
    PointListener listener;
    chain.blocks[0]->outputPoints[0]->XaddIOListener (&listener);
    RecordingListener containerListener;
    container.XaddContainerListener (&containerListener);

    {
        const XUndoableContainer::ScopedGroup group (&container);
        // Removing a linked block inside a group records deletes for both links first, then for
        // the block, all in one step.
        container.XremoveChild (b);
    }
    EXPECT_EQ (container.entries(), texts ({ "start", "delete " + RecordingContainer::tag (chain.first),
                                             "delete " + RecordingContainer::tag (chain.second),
                                             "delete " + RecordingContainer::tag (b) }));
    // Removed objects are kept alive for undo rather than deleted, and their points are detached
    // from the neighbours.
    EXPECT_TRUE (b->keptForUndo && chain.first->keptForUndo);
    EXPECT_TRUE (chain.blocks[0]->outputPoints[0]->outputLinks.isEmpty());
    EXPECT_EQ (chain.blocks[2]->inputPoints[0]->inputLink, nullptr);

    // Meanwhile another block takes the name.
    ASSERT_TRUE (chain.blocks[2]->XreplaceName ("b"));

    container.XperformUndoAction();
    ASSERT_TRUE (container.XisChild (b));
    EXPECT_EQ (b->componentID, 2);
    EXPECT_EQ (b->name, "B-1");
    EXPECT_TRUE (chain.wired());
    EXPECT_FALSE (b->keptForUndo || chain.first->keptForUndo || chain.second->keptForUndo);
    // The restored block is appended last, and display orders are renumbered 0, 1, 2.
    EXPECT_EQ (displayOrders (container), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (container.children[2], b);
    // Only block 1's output point sees a new link: the restored link from 1 to 2.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "out 1>2" }));
    // The container listener sees one add, framed by the undo start and end.
    EXPECT_EQ (containerListener.lines(), juce::StringArray ({ "L undo start", "L added 2", "L undo end" }));
    chain.blocks[0]->outputPoints[0]->XremoveIOListener (&listener);
}

TEST (XUndoableContainer, OutsideAGroupEachLinkIsAStepOfItsOwn)
{
    Chain chain;
    chain.container.XremoveChild (chain.blocks[1]);
    // Without a group, each link delete and the block delete each get their own start, which gives
    // six entries.
    EXPECT_EQ (chain.container.entries().size(), 6);   // start and link, start and link, start and block

    // The three undos go in reverse order. First the block comes back unlinked, then link 2→3,
    // then link 1→2, and only then is the chain wired.
    chain.container.XperformUndoAction();
    EXPECT_TRUE (chain.container.XisChild (chain.blocks[1]));
    EXPECT_FALSE (chain.wired());
    chain.container.XperformUndoAction();
    EXPECT_EQ (chain.blocks[2]->inputPoints[0]->inputLink, chain.second);
    EXPECT_FALSE (chain.wired());
    chain.container.XperformUndoAction();
    EXPECT_TRUE (chain.wired());
}

TEST (XUndoableContainer, ModifyEntriesCollapseAndRestore)
{
    auto container = makeContainer();
    LogCapture log;
    auto* child = addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.x = 10; c.name = "Level"; });
    ChangeCounter changes;
    child->addChangeListener (&changes);

    container->XpushUndoBufferStart();
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, child);
    child->x = 20;
    child->name = "Moved";
    // A second modify of the same object in the same step is collapsed. Only the state copied at
    // the first push is kept, so undo goes to x 10, not 20.
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, child);   // collapsed: keeps the state before the first
    child->x = 30;
    // The four entries are the add's start and add, then the new start and one modify.
    ASSERT_EQ (container->XgetUndoEntries().size(), 4u);
    // The modify entry holds a separate copy of the child, marked as kept for undo.
    auto* copy = container->XgetUndoEntries().back()->object;
    EXPECT_NE (copy, child);
    EXPECT_TRUE (copy->keptForUndo);

    container->XperformUndoAction();
    EXPECT_EQ (child->x, 10);
    EXPECT_EQ (child->name, "Level");
    EXPECT_TRUE (container->XisChild (child));
    // The change message arrives asynchronously, so the message loop is pumped for up to 5000 ms
    // until the listener has counted it.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return changes.count > 0; }, 5000));
    child->removeChangeListener (&changes);

    // A copy whose object is gone: logged, nothing changes.
    container->XpushUndoBufferStart();
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, child);
    {
        // The removal happens while loading, so the modify entry refers to an object that is no
        // longer a child.
        const XUndoableContainer::ScopedLoading loading (container.get());   // the removal records nothing
        container->XremoveChild (child);
    }
    addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.x = 99; });
    container->XperformUndoAction();    // takes back the add
    container->XperformUndoAction();
    // The object is looked up by ID 1, and the lookup fails. The undo logs this and restores
    // nothing.
    EXPECT_TRUE (log.lines().contains ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:1"));
    EXPECT_TRUE (container->children.isEmpty());
}

TEST (XUndoableContainer, LinkModifyAndALinkThatCannotBeTakenBack)
{
    Chain chain;
    LogCapture log;
    auto& container = chain.container;
    chain.first->xStart = 5;
    container.XpushUndoBufferStart();
    container.XpushUndoBuffer (VELMAR_UNDO_MODIFY, chain.first);
    // For links, a repeated modify of the same link in the step is collapsed too, so the buffer
    // holds only a start and one modify.
    container.XpushUndoBuffer (VELMAR_UNDO_MODIFY, chain.first);   // same four ends: collapsed
    chain.first->xStart = 50;
    EXPECT_EQ (container.XgetUndoEntries().size(), 2u);
    container.XperformUndoAction();
    EXPECT_EQ (chain.first->xStart, 5);
    EXPECT_TRUE (chain.wired());

    // A link made, whose source cannot be found when its addition is taken back: it stays
    // attached (a point still refers to it).
    auto* extra = dynamic_cast<XLink*> (chain.blocks[2]->outputPoints[0]->XcreateNewOutputLink (3, 0, 1, 0));
    ASSERT_NE (extra, nullptr);
    // Pointing the link's source at component 77, which does not exist, makes the undo of its
    // addition fail.
    extra->sourceCompID = 77;
    container.XperformUndoAction();
    EXPECT_TRUE (log.lines().contains ("XUndoableContainer::XperformUndoAction: Error delete link object. Abort undo"));
    // The undo aborts and leaves the link where it was: still on block 3's output and on block 1's
    // input.
    EXPECT_TRUE (chain.blocks[2]->outputPoints[0]->outputLinks.contains (extra));
    EXPECT_EQ (chain.blocks[0]->inputPoints[0]->inputLink, extra);
}

TEST (XUndoableContainer, TakingBackALinkAdditionDeletesIt)
{
    Chain chain;
    PointListener listener;
    auto* point = chain.blocks[2]->outputPoints[0];
    point->XaddIOListener (&listener);
    // The new link records its own step, and the undo deletes it again. The listener therefore
    // sees its creation and then its deletion.
    auto* extra = point->XcreateNewOutputLink (3, 0, 1, 0);
    ASSERT_NE (extra, nullptr);
    chain.container.XperformUndoAction();
    EXPECT_TRUE (point->outputLinks.isEmpty());
    EXPECT_EQ (chain.blocks[0]->inputPoints[0]->inputLink, nullptr);
    EXPECT_EQ (listener.calls, juce::StringArray ({ "out 3>1", "out deleted" }));
    // Only the extra link is removed. The original chain stays wired.
    EXPECT_TRUE (chain.wired());
    point->XremoveIOListener (&listener);
}

// A loading scope inside another keeps the container loading until the outer one ends; nothing
// added meanwhile is recorded, and recording comes back after it.
TEST (XUndoableContainer, LoadingScopesNestAndPutBackTheStateTheyFound)
{
    auto container = makeContainer();
    {
        const XUndoableContainer::ScopedLoading outer (container.get());
        {
            const XUndoableContainer::ScopedLoading inner (container.get());
            addChild<TestControl> (*container, C_controlID);
        }
        // The inner scope ending does not end loading: the outer scope still holds it.
        EXPECT_TRUE (container->XisLoading());
        addChild<TestControl> (*container, C_controlID);
    }
    EXPECT_FALSE (container->XisLoading());
    EXPECT_EQ (container->children.size(), 2);
    EXPECT_TRUE (container->XgetUndoEntries().empty());
    addChild<TestControl> (*container, C_controlID);
    // Once loading ends, an add records a start and an add again.
    EXPECT_EQ (container->XgetUndoEntries().size(), 2u);

    // No container: nothing happens.
    const XUndoableContainer::ScopedLoading none (nullptr);
}

TEST (XUndoableContainer, EmptyBufferLoadingClearingAndRecordingWhileUndoing)
{
    auto container = makeContainer();
    RecordingListener listener;
    container->XaddContainerListener (&listener);

    // Empty: only the two calls, and the orders are renumbered.
    {
        const XUndoableContainer::ScopedLoading loading (container.get());
        addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.displayOrder = 40; });
        addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.displayOrder = 7; });
    }
    EXPECT_TRUE (container->XgetUndoEntries().empty());
    listener.lines().clear();
    // With nothing to undo, listeners still get the undo start and end calls.
    container->XperformUndoAction();
    EXPECT_EQ (listener.lines(), juce::StringArray ({ "L undo start", "L undo end" }));
    EXPECT_FALSE (container->XisUndoRunning());
    // Display orders are renumbered but keep their relative order: the child with 40 becomes 1,
    // and the one with 7 becomes 0.
    EXPECT_EQ (displayOrders (*container), (std::vector<int> { 1, 0 }));

    // Loading from XML records nothing.
    auto loaded = makeContainer();
    auto xml = juce::parseXML ("<TEST_CONTAINER DEF_ID=\"9999999\"><COMPONENT DEF_ID=\"112000\"/><COMPONENT DEF_ID=\"112100\"/></TEST_CONTAINER>");
    // Loading from XML adds two children and marks the container modified, but records no undo
    // entries.
    ASSERT_TRUE (loaded->XloadXML (xml.get()));
    EXPECT_EQ (loaded->children.size(), 2);
    EXPECT_TRUE (loaded->XgetUndoEntries().empty());
    EXPECT_TRUE (loaded->modified);

    // Clearing leaves no children and an empty buffer; the children are deleted.
    DestroyedCounter counter;
    for (auto* child : loaded->children)
        counter.watch (*dynamic_cast<XComponent*> (child));
    // Clearing deletes both children, as the counter confirms, and empties the buffer.
    loaded->XclearContainer();
    EXPECT_TRUE (loaded->children.isEmpty());
    EXPECT_TRUE (loaded->XgetUndoEntries().empty());
    EXPECT_EQ (counter.destroyed.size(), 2);

    // What an undo's listeners push is not recorded.
    struct Pusher : RecordingListener
    {
        // The listener pushes during the undo's start notification. The test expects those pushes
        // to leave at most one entry.
        void XcontainerUndoOperationStart() override
        {
            container->XpushUndoBufferStart();
            container->XpushUndoBuffer (VELMAR_UNDO_ADD, container->children.getFirst());
        }
        RecordingContainer* container = nullptr;
    } pusher;
    pusher.container = container.get();
    container->XaddContainerListener (&pusher);
    addChild<TestControl> (*container, C_controlID);
    container->XperformUndoAction();
    EXPECT_TRUE (container->XgetUndoEntries().size() <= 1u);
    // The undo still removes the one control added before it, going from three children back to
    // two.
    EXPECT_EQ (container->children.size(), 2);
}

TEST (XUndoableContainer, RecordingRefusals)
{
    auto container = makeContainer();
    LogCapture log;
    auto* child = addChild<TestControl> (*container, C_controlID);
    const auto before = container->XgetUndoEntries().size();
    auto point = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (280004, nullptr, nullptr));

    // Each refusal below logs a message and adds no entry: a null object, unknown type 5, the
    // group-start type, and a point, which is neither a component nor a link.
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, nullptr);
    container->XpushUndoBuffer ((VelmarUndoActionType) 5, child);
    container->XpushUndoBuffer (VELMAR_UNDO_GROUP_START, child);
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, child);
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, point.get());   // neither component nor link
    // After the ID is changed to one with no registered kind, the container cannot make a copy for
    // the modify, so that push is refused too.
    child->objectID = 4444444;
    container->XpushUndoBufferStart();
    container->XpushUndoBuffer (VELMAR_UNDO_MODIFY, child);          // no copy can be made
    // The two accepted entries are the plain modify of the child and the later step start.
    EXPECT_EQ (container->XgetUndoEntries().size(), before + 2);
    for (auto* text : { "XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!",
                        "XUndoableContainer::XpushUndoBuffer: Invalid Type :5",
                        "XUndoableContainer::XpushUndoBuffer: Invalid Type :4",
                        "XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!",
                        "XUndoableContainer::XpushUndoBuffer: Error creating a copy of the object! Abort push!" })
        EXPECT_TRUE (log.lines().contains (text)) << text;

    // An added object of another kind takes no part in the undo.
    container->XpushUndoBufferStart();
    // The add of a point is recorded, but undo only logs its unknown type and leaves the child
    // alone.
    container->XpushUndoBuffer (VELMAR_UNDO_ADD, point.get());
    container->XperformUndoAction();
    EXPECT_TRUE (log.lines().contains ("XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :280004"));
    EXPECT_TRUE (container->XisChild (child));
}

namespace
{
    // Two system blocks (IDs 1 and 2), each with an input, an in/out point and an output,
    // cabled both ways with both kinds of link: out 1 -> in 2, out 2 -> in 1, in/out 1 ->
    // in/out 2 and in/out 2 -> in/out 1.
    struct CrossWired
    {
        // Builds blocks 1 and 2, each with its own input, in/out and output points. It links the
        // outputs to each other's inputs and the in/out points to each other, then clears the
        // history.
        CrossWired()
        {
            registerContainerTestKinds();
            // The kind's definition gives one input and one output: the blocks' own points
            // differ from it, as the points of a block read from a file may.
            defineModule (70000, { { 0, 4, 0, 1, {} }, { 0, 4, 1, 1, {} } });
            container.objectID = 9999999;
            container.XobjectInitialize();
            for (int i = 0; i < 2; ++i)
            {
                blocks[i] = addChild<TestSystemBlock> (container, C_blockID, [&] (TestSystemBlock& b)
                {
                    b.componentID = (juce::uint16) (i + 1);
                    b.name = i == 0 ? "A" : "B";
                });
                // Points are added in input, in/out, output order. The in/out point therefore
                // lands at input index 1, after the plain input.
                for (auto behaviour : { VELMAR_IO_INPUT, VELMAR_IO_INOUT, VELMAR_IO_OUTPUT })
                    addPoint (*blocks[i], behaviour);
            }
            for (int i = 0; i < 2; ++i)
            {
                // For block index 0 the cable runs from 1 to 2, and for index 1 from 2 to 1.
                const auto from = (juce::uint16) (i + 1), to = (juce::uint16) (2 - i);
                out[i] = dynamic_cast<XLink*> (output (i)->XcreateNewOutputLink (from, 0, to, 0));
                // In/out links use point index 1 at both ends, the in/out point's slot among the
                // inputs.
                inOut[i] = dynamic_cast<XLink*> (inOutPoint (i)->XcreateNewInputAndOutputSourceLink (from, 1, to, 1));
                EXPECT_TRUE (out[i] != nullptr && inOut[i] != nullptr);
            }
            container.XclearUndoBuffer();
        }

        // In/out points live among the inputs.
        static void addPoint (XConnectivityComponent& block, VelmarIOBehavior behaviour)
        {
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[4], &block, nullptr));
            ASSERT_NE (point, nullptr);
            point->ioBehavior = behaviour;
            auto& list = behaviour == VELMAR_IO_OUTPUT ? block.outputPoints : block.inputPoints;
            // The index is set before the point is added, so it equals the point's position in its
            // list.
            point->XsetPointIndex (list.size());
            list.add (point);
            (behaviour == VELMAR_IO_OUTPUT ? block.numOutputs : block.numInputs) = list.size();
        }

        XIO* input (int i) const { return blocks[i]->inputPoints[0]; }
        XIO* inOutPoint (int i) const { return blocks[i]->inputPoints[1]; }
        XIO* output (int i) const { return blocks[i]->outputPoints[0]; }

        // Every cable hangs on its own two points, and nothing else does.
        bool wired() const
        {
            for (int i = 0; i < 2; ++i)
            {
                // A restore must not add or drop points. Each block must still have exactly two
                // inputs and one output.
                if (blocks[i]->inputPoints.size() != 2 || blocks[i]->outputPoints.size() != 1
                    || input (i) == nullptr || inOutPoint (i) == nullptr || output (i) == nullptr)
                    return false;
                const int other = 1 - i;
                if (output (i)->outputLinks != juce::Array<XLink*> { out[i] } || input (other)->inputLink != out[i]
                    || out[i]->XgetOwnerPoint() != output (i) || out[i]->XgetAttachedDestinationPoint() != input (other)
                    || inOutPoint (i)->inOutSourceLinks != juce::Array<XLink*> { inOut[i] }
                    || inOutPoint (other)->inOutDestLinks != juce::Array<XLink*> { inOut[i] }
                    || inOut[i]->XgetOwnerPoint() != inOutPoint (i)
                    || inOut[i]->XgetAttachedDestinationPoint() != inOutPoint (other)
                    || ! input (i)->isConnected || ! inOutPoint (i)->isConnected || ! output (i)->isConnected)
                    return false;
            }
            return true;
        }

        // Checks that no point is marked connected, the state expected right after a block and its
        // cables are removed.
        bool unwired() const
        {
            for (int i = 0; i < 2; ++i)
                if (input (i)->isConnected || inOutPoint (i)->isConnected || output (i)->isConnected)
                    return false;
            return true;
        }

        // Writes the container to a test file and returns the text, so documents can be compared
        // before and after undo.
        juce::String document (const juce::String& fileName) { return writeDocument (container, testFile (fileName)); }

        RecordingContainer container;
        TestSystemBlock* blocks[2] = {};
        XLink* out[2] = {};
        XLink* inOut[2] = {};
    };
}

// Whichever end of the cables goes, one undo of its removal brings back the block and every
// cable of both kinds, on the same points; the saved document is the one from before.
TEST (XUndoableContainer, UndoingTheRemovalOfACabledBlockBringsBackEveryCable)
{
    // The loop removes block 2 first, then block 1 in a fresh fixture, so both ends of the cables
    // are tested.
    for (int removed : { 1, 0 })
    {
        SCOPED_TRACE (removed);
        CrossWired w;
        const auto before = w.document ("cabled-before.xml");
        const auto linkElement = "<" + w.out[0]->XgetElementName();
        // The length difference after removing every link tag, divided by the tag length, counts
        // the link elements: exactly four cables.
        ASSERT_EQ (before.length() - before.replace (linkElement, "").length(), 4 * linkElement.length()) << before;
        auto* block = w.blocks[removed];

        {
            const XUndoableContainer::ScopedGroup group (&w.container);
            w.container.XremoveChild (block);
        }
        ASSERT_FALSE (w.container.XisChild (block));
        EXPECT_TRUE (w.unwired());

        w.container.XperformUndoAction();
        ASSERT_TRUE (w.container.XisChild (block));
        EXPECT_EQ (block->componentID, removed + 1);
        EXPECT_TRUE (w.wired());
        for (auto* link : { w.out[0], w.out[1], w.inOut[0], w.inOut[1] })
            EXPECT_FALSE (link->keptForUndo);
        // After the undo, the container holds no removed objects.
        EXPECT_EQ (w.container.numOwned(), 0);
        // The block that went comes back last in the list; with the last one removed the
        // document is the same text.
        if (removed == 1)
        {
            EXPECT_EQ (w.document ("cabled-after.xml"), before);
        }
    }
}

// Undoing a change of a block whose points are its own (not its definition's) restores the
// change and keeps the points with every cable.
TEST (XUndoableContainer, UndoingAChangeOfABlockKeepsItsOwnPointsAndCables)
{
    CrossWired w;
    auto* block = w.blocks[1];
    block->x = 40;
    block->name = "Rack";
    const auto before = w.document ("changed-before.xml");
    auto* firstPoint = w.inOutPoint (1);

    w.container.XpushUndoBufferStart();
    // The copy is taken before the move, resize and rename, so the undo restores all three.
    w.container.XpushUndoBuffer (VELMAR_UNDO_MODIFY, block);
    block->x = 90;
    block->width += 30;
    ASSERT_TRUE (block->XreplaceName ("Moved rack"));
    w.container.XperformUndoAction();

    EXPECT_EQ (block->x, 40);
    EXPECT_EQ (block->name, "Rack");
    // The restore keeps the block's own point objects rather than replacing them, so the cables
    // stay on the same points.
    EXPECT_EQ (w.inOutPoint (1), firstPoint);
    EXPECT_TRUE (w.wired());
    // The saved text matching the original shows that the width change was reverted along with x
    // and name.
    EXPECT_EQ (w.document ("changed-after.xml"), before);
}

// A block whose points are its definition's has them rebuilt in place by the restore: the
// same points, the same cable.
TEST (XUndoableContainer, UndoingAChangeOfABlockWithDefinedPointsKeepsThemToo)
{
    registerContainerTestKinds();
    defineModule (70000, { { 0, 4, 0, 1, {} }, { 0, 4, 1, 1, {} } });
    RecordingContainer container;
    container.objectID = 9999999;
    container.XobjectInitialize();
    TestSystemBlock* blocks[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        blocks[i] = addChild<TestSystemBlock> (container, C_blockID, [&] (TestSystemBlock& b) { b.componentID = (juce::uint16) (i + 1); });
        ASSERT_TRUE (blocks[i]->XreConstructIOPointsFromDefinition());
    }
    auto* cable = dynamic_cast<XLink*> (blocks[0]->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
    ASSERT_NE (cable, nullptr);
    auto* output = blocks[1]->outputPoints[0];

    container.XpushUndoBufferStart();
    // The modify copy is taken while x is 0, so undo must bring x back to 0.
    container.XpushUndoBuffer (VELMAR_UNDO_MODIFY, blocks[1]);
    blocks[1]->x = 70;
    container.XperformUndoAction();
    EXPECT_EQ (blocks[1]->x, 0);
    EXPECT_EQ (blocks[1]->outputPoints.size(), 1);
    // The defined points are rebuilt in place. The output is the same object, and the cable into
    // the input survives.
    EXPECT_EQ (blocks[1]->outputPoints[0], output);
    EXPECT_EQ (blocks[1]->inputPoints[0]->inputLink, cable);
    EXPECT_TRUE (blocks[0]->outputPoints[0]->outputLinks.contains (cable));
}

} // namespace xundoablecontainertest
