/*
 * Tests XBaseContainer with Google Test: what it loads from XML, how it hands out, keeps and frees
 * component IDs, names and display orders, how it refuses bad additions and removals, how
 * listeners are walked, how XUnique16BitID runs out, and how a container is cloned, printed to DXF
 * and answers the base hooks. Most tests build a container with makeContainer and children with
 * addChild, then check public fields and the lines a LogCapture collects. BareContainer and the
 * two printing classes cover the cases where the named container part or the print result matters.
 */
#include "containers/ContainerTestSupport.h"
#include "export/XDxfDocWriter.h"

namespace xbasecontainertest
{

using namespace containertest;

namespace
{
    // A named container without an allowed element table.
    class BareContainer : public Element<XNamedContainer>
    {
    public:
        BareContainer() : Element<XNamedContainer> ("BARE") {}
    };

    // A named child whose DXF print can be made to fail.
    class FailingPrint : public TestNamed
    {
    public:
        FailingPrint() : TestNamed ("COMPONENT") {}
        // Counts every call and fails when fail is set, so a test can see where the print loop
        // stops.
        bool XprintDXF (juce::FileOutputStream*, juce::Point<int>*, juce::Point<int>*, juce::uint32&) override
        {
            ++prints;
            return ! fail;
        }
        bool fail = false;
        int prints = 0;
    };

    // A nested container child that prints its own children (or not).
    class NestedDocument : public TestDocument
    {
    public:
        // Counts calls to its own print; the DXF test expects this count to stay zero.
        bool XprintDXF (juce::FileOutputStream*, juce::Point<int>*, juce::Point<int>*, juce::uint32&) override
        {
            ++prints;
            return true;
        }
        int prints = 0;
    };

    // Wraps the child elements in a TEST_CONTAINER element with DEF_ID 9999999, used as the
    // container element in each load case.
    std::unique_ptr<juce::XmlElement> element (const juce::String& children)
    {
        return juce::parseXML ("<TEST_CONTAINER DEF_ID=\"9999999\">" + children + "</TEST_CONTAINER>");
    }
}

TEST (XBaseContainer, ConstructionDefaults)
{
    // The expected defaults: a 3000 by 2000 area, no display order yet (-1), IDs starting at 1,
    // and no name registry or editing attributes.
    BareContainer container;
    EXPECT_EQ (container.containerWidth, 3000);
    EXPECT_EQ (container.containerHeight, 2000);
    EXPECT_EQ (container.highestDisplayOrder, -1);
    EXPECT_EQ (container.allowedXMLNodeCount, 0);
    EXPECT_FALSE (container.growOnPaste);
    EXPECT_FALSE (container.childrenDrawn);
    EXPECT_EQ (container.componentIDs.lastID, 1);
    EXPECT_EQ (container.nameRegistry, nullptr);
    EXPECT_EQ (container.editingAttributes, nullptr);
}

TEST (XBaseContainer, LoadingFollowsTheAllowedTable)
{
    registerContainerTestKinds();
    // Image components get a test creator too, so the loader can build them.
    XObjectFactory::XregisterCreator ("XDrawingImageComponent", &createTestLabel);
    LogCapture log;

    // No table: nothing is loaded, and the answer is that of the (empty) reconnection.
    {
        BareContainer bare;
        auto xml = juce::parseXML ("<BARE><COMPONENT DEF_ID=\"112000\"/></BARE>");
        EXPECT_TRUE (bare.XloadContainerXML (xml.get()));
        EXPECT_EQ (bare.children.size(), 0);
    }

    struct Case
    {
        const char* children;
        bool result;
        std::vector<int> objectIDs;
    };
    // Each case lists the object IDs expected in list order; in the second one the two Dante
    // elements come back as 70020 and 70019, while the element with another DEF_NAME keeps 70015.
    const Case cases[] = {
        // Tag matched with case; DEF_ID missing or 9999999 skipped, the load goes on.
        { "<component DEF_ID=\"112000\"/><COMPONENT/><COMPONENT DEF_ID=\"9999999\"/><COMPONENT DEF_ID=\"112000\"/>",
          true, { 112000 } },
        // The generic Dante kinds by their DEF_NAME.
        { "<COMPONENT DEF_ID=\"70015\" DEF_NAME=\"SYSTEM_DANTE_IO_RECEIVER\"/>"
          "<SYSTEM_COMPONENT DEF_ID=\"70016\" DEF_NAME=\"SYSTEM_DANTE_IO_TRANSMITTER\"/>"
          "<COMPONENT DEF_ID=\"70015\" DEF_NAME=\"OTHER\"/>", true, { 70020, 70019, 70015 } },
        // Leading blanks and a sign, and trailing text, as atoi reads them.
        { "<COMPONENT DEF_ID=\" +112000abc\"/>", true, { 112000 } },
        // An ID the factory refuses stops the load; the children before it stay, later ones
        // and the editing attributes are not read.
        { "<COMPONENT DEF_ID=\"112000\"/><COMPONENT DEF_ID=\"4444444\"/><COMPONENT DEF_ID=\"112000\"/>"
          "<EDIT_ATTR X=\"5\"/>", false, { 112000 } },
    };
    // A fresh container per case; editing attributes must stay unset in every case, also the one
    // whose EDIT_ATTR follows the refused ID.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        auto container = makeContainer();
        auto xml = element (c.children);
        EXPECT_EQ (container->XloadContainerXML (xml.get()), c.result);
        std::vector<int> ids;
        for (auto* child : container->children)
            ids.push_back ((int) child->objectID);
        EXPECT_EQ (ids, c.objectIDs);
        EXPECT_EQ (container->editingAttributes, nullptr);
    }
    // The refused ID is logged by the factory's create call.
    EXPECT_TRUE (log.lines().contains ("XBaseObject->XcreateObject: Unknown object ID 4444444"));
}

TEST (XBaseContainer, ComponentIDsAreHandedOutAndReused)
{
    auto container = makeContainer();
    // Three children get IDs 1, 2 and 3 in the order they are added.
    for (int i = 0; i < 3; ++i)
        addChild<TestControl> (*container, C_controlID);
    EXPECT_EQ (componentIDs (*container), (std::vector<int> { 1, 2, 3 }));

    // After 2 is removed, the next child takes the freed 2 and the one after gets 4; the list
    // keeps the order of adding, hence 1, 3, 2, 4.
    container->XremoveChild ((juce::uint16) 2);
    addChild<TestControl> (*container, C_controlID);
    addChild<TestControl> (*container, C_controlID);
    EXPECT_EQ (componentIDs (*container), (std::vector<int> { 1, 3, 2, 4 }));

    // An ID nobody has: nothing happens; its name is the empty text.
    container->XremoveChild ((juce::uint16) 77);
    EXPECT_EQ (container->children.size(), 4);
    EXPECT_TRUE (container->XgetChildComponentName (77).isEmpty());
}

TEST (XBaseContainer, DuplicateIDsAreLoggedAndTheFirstChildKeepsItsID)
{
    auto container = makeContainer();
    LogCapture log;
    // Both ask for ID 5: the twin keeps 5 in its own field, but the ID list still points at the
    // first child, and two log lines report the clash.
    auto* first = addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.componentID = 5; c.name = "First"; });
    auto* twin = addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.componentID = 5; c.name = "Twin"; });

    ASSERT_EQ (container->children.size(), 2);
    EXPECT_EQ (twin->componentID, 5);
    EXPECT_EQ (container->XgetChildComponent (5), first);
    EXPECT_EQ (container->XgetChildComponentName (5), "First");
    EXPECT_EQ (toLines (log.lines()), toLines ({ "XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :5",
                                                 "XBaseContainer::XaddChild: duplicate child compID :5" }));

    // Removing the duplicate leaves the ID with the child that holds it: a new child does
    // not get 5.
    container->XremoveChild (twin);
    EXPECT_EQ (container->XgetChildComponent (5), first);
    // The ID stays held by the first child, so the next child gets another one.
    auto* next = addChild<TestControl> (*container, C_controlID);
    EXPECT_NE (next->componentID, 5);
    EXPECT_EQ (container->componentIDs.XgetObject (5), first);
}

TEST (XBaseContainer, TheSameObjectOrAForeignOneIsRefused)
{
    auto container = makeContainer();
    auto other = makeContainer();
    LogCapture log;
    RecordingListener listener;
    container->XaddContainerListener (&listener);
    container->XaddContainerRemovalListener (&listener);

    auto* child = addChild<TestControl> (*container, C_controlID);
    // The undo entry count is taken so the refused add can be shown to leave no entry.
    const auto entries = container->XgetUndoEntries().size();
    // Adding a child already in the container is refused and logged with its ID.
    EXPECT_FALSE (container->XaddChild (child));
    EXPECT_EQ (container->children.size(), 1);
    EXPECT_EQ (container->XgetUndoEntries().size(), entries);
    EXPECT_TRUE (log.lines().contains ("XBaseContainer::XaddChild: child already in container. Ignored, compID :1"));

    // A child of another container is left alone (not deleted).
    auto* foreign = addChild<TestControl> (*other, C_controlID);
    container->XremoveChild (foreign);
    EXPECT_TRUE (other->XisChild (foreign));
    EXPECT_EQ (foreign->objectID, C_controlID);
    EXPECT_TRUE (log.lines().contains ("XBaseContainer::XremoveChild: child not in container. Ignored, compID :1"));

    // Null is refused on adding and ignored on removal, each with its own log line.
    EXPECT_FALSE (container->XaddChild (nullptr));
    container->XremoveChild ((XBaseObject*) nullptr);
    EXPECT_TRUE (log.lines().contains ("XBaseContainer::XaddChild: trying to add null child"));
    EXPECT_TRUE (log.lines().contains ("XBaseContainer::XremoveChild: trying to remove null child"));
    // Only the one real addition reached the listener; refusals and ignored removals tell no one.
    EXPECT_EQ (listener.lines(), juce::StringArray ({ "L added 1" }));
}

TEST (XBaseContainer, NamesAreUniqueWithARegistryOnly)
{
    auto container = makeContainer();
    // With a registry, names compare without regard to case: "GAIN" clashes with "Gain" and gets
    // the suffix -1.
    container->nameRegistry = std::make_unique<XUniqueName>();
    addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.name = "Gain"; });
    auto* second = addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.name = "GAIN"; });
    EXPECT_EQ (second->name, "GAIN-1");

    // Removing frees the name again.
    container->XremoveChild (second);
    // Removing GAIN-1 freed that name, so "gain-1" is kept as given; "gain" then clashes with both
    // and becomes gain-2.
    auto* third = addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.name = "gain-1"; });
    EXPECT_EQ (third->name, "gain-1");
    auto* fourth = addChild<TestControl> (*container, C_controlID, [] (TestControl& c) { c.name = "gain"; });
    EXPECT_EQ (fourth->name, "gain-2");

    // Without a registry, the same two names are both kept.
    auto plain = makeContainer();
    addChild<TestControl> (*plain, C_controlID, [] (TestControl& c) { c.name = "Gain"; });
    auto* same = addChild<TestControl> (*plain, C_controlID, [] (TestControl& c) { c.name = "GAIN"; });
    EXPECT_EQ (same->name, "GAIN");
}

TEST (XBaseContainer, DisplayOrdersAreRenumberedDenselyWithoutOverflow)
{
    struct Case
    {
        std::vector<int> orders;   // of the children, in list order
        int removed;               // list position removed
        std::vector<int> expected;
    };
    // Worked cases: removing position 2 (order 4) from 0, 3, 4, 7, 9 leaves 0, 3, 7, 9, renumbered
    // 0 to 3; from 9, 3, 3, 0 without the 0, the two 3s become 0 and 1 in list order and 9 becomes
    // 2; near the top, the largest int, one below it and 0 become 2, 1, 0; the two -5s become 0
    // and 1.
    const Case cases[] = {
        { { 0, 3, 4, 7, 9 }, 2, { 0, 1, 2, 3 } },
        { { 9, 3, 3, 0 }, 3, { 2, 0, 1 } },                                 // ties keep list order
        { { 2147483647, 5, 2147483646, 0 }, 1, { 2, 1, 0 } },               // near the top of the range
        { { -5, 7, -5 }, 1, { 0, 1 } },
    };
    for (const auto& c : cases)
    {
        auto container = makeContainer();
        juce::Array<TestControl*> made;
        for (int order : c.orders)
            made.add (addChild<TestControl> (*container, C_controlID, [order] (TestControl& t) { t.displayOrder = order; }));
        container->XremoveChild (made[c.removed]);
        EXPECT_EQ (displayOrders (*container), c.expected);
        // In each case the highest order equals the child count minus one.
        EXPECT_EQ (container->highestDisplayOrder, (int) c.expected.size() - 1);
    }

    // A child without an order after one at the largest order: no overflow.
    auto container = makeContainer();
    // The child at the largest order and the one at 10 rank as 1 and 0, and the child added
    // without an order takes the next order, 2, instead of the largest plus one.
    addChild<TestControl> (*container, C_controlID, [] (TestControl& t) { t.displayOrder = 2147483647; });
    addChild<TestControl> (*container, C_controlID, [] (TestControl& t) { t.displayOrder = 10; });
    auto* last = addChild<TestControl> (*container, C_controlID);
    EXPECT_EQ (displayOrders (*container), (std::vector<int> { 1, 0, 2 }));
    EXPECT_EQ (last->displayOrder, 2);
    EXPECT_EQ (container->highestDisplayOrder, 2);
}

TEST (XBaseContainer, RemovalDeletesUnlessRetainedAndClearingRemovesAll)
{
    DestroyedCounter counter;
    auto container = makeContainer();
    juce::StringArray calls;
    RecordingListener added ("add", &calls), removed ("rem", &calls);
    container->XaddContainerListener (&added);
    container->XaddContainerRemovalListener (&removed);

    // The named container part is used here, so no undo buffer takes the children.
    BareContainer bare;
    bare.XaddContainerRemovalListener (&removed);
    auto* kept = addChild<TestControl> (bare, C_controlID);
    auto* gone = addChild<TestControl> (bare, C_controlID);
    counter.watch (*kept);
    counter.watch (*gone);
    // A child marked keptForUndo is only taken out, not deleted, so the test deletes it itself
    // afterwards.
    kept->keptForUndo = true;
    bare.XremoveChild (kept);
    EXPECT_FALSE (counter.destroyed.contains (kept));
    bare.XremoveChild (gone);
    EXPECT_TRUE (counter.destroyed.contains (gone));
    // Both removals reached the removal listener, with their component IDs.
    EXPECT_EQ (calls, juce::StringArray ({ "rem removed 1", "rem removed 2" }));
    delete kept;

    calls.clear();
    for (int i = 0; i < 4; ++i)
        addChild<TestControl> (bare, C_controlID);
    // Clearing removes each of the four children with its own removal call and resets the highest
    // order to -1.
    bare.XclearContainer();
    EXPECT_EQ (bare.children.size(), 0);
    EXPECT_EQ (calls.size(), 4);
    EXPECT_EQ (bare.highestDisplayOrder, -1);
}

TEST (XBaseContainer, TakingEveryChildOutAtOnceDoesWhatEachRemovalDoes)
{
    // The way a display being closed lets go of its objects: in list order, each one told to
    // the removal listeners, released and deleted unless retained; no order is left.
    class TakenDown : public BareContainer
    {
    public:
        using XBaseContainer::xremoveAllChildren;
    };
    registerContainerTestKinds();
    DestroyedCounter counter;
    TakenDown container;
    // The registry gives the three Gain children the names Gain, Gain-1 and Gain-2 in the order
    // they are added.
    container.nameRegistry = std::make_unique<XUniqueName>();
    juce::StringArray calls;
    RecordingListener removed ("rem", &calls);
    container.XaddContainerRemovalListener (&removed);
    juce::Array<TestControl*> made;
    for (int order : { 4, 0, 7 })
    {
        made.add (addChild<TestControl> (container, C_controlID, [order] (TestControl& t) { t.displayOrder = order; t.name = "Gain"; }));
        counter.watch (*made.getLast());
    }
    EXPECT_EQ (made[1]->name, "Gain-1");
    made[1]->keptForUndo = true;

    // Only the two children not retained are deleted; IDs 1 to 3 are no longer found.
    container.xremoveAllChildren();
    EXPECT_EQ (calls, juce::StringArray ({ "rem removed 1", "rem removed 2", "rem removed 3" }));
    EXPECT_EQ (counter.destroyed, juce::Array<XBaseObject*> ({ made[0], made[2] }));
    EXPECT_TRUE (container.children.isEmpty());
    EXPECT_FALSE (container.XisChild (made[1]));
    EXPECT_EQ (container.highestDisplayOrder, -1);
    for (juce::uint16 id : { 1, 2, 3 })
        EXPECT_EQ (container.XgetChildComponent (id), nullptr);

    // Names and IDs are free again: the retained child comes back as it was, a new one takes
    // a released ID and the first name.
    auto* back = made[1];
    // The retained child is added back with the ID and name it still carries, since both were
    // freed.
    ASSERT_TRUE (container.XaddChild (back));
    EXPECT_EQ (back->name, "Gain-1");
    EXPECT_EQ (back->componentID, 2);
    auto* fresh = addChild<TestControl> (container, C_controlID, [] (TestControl& t) { t.name = "Gain"; });
    EXPECT_EQ (fresh->name, "Gain");
    // Either freed ID is accepted; the test does not fix which one is handed out.
    EXPECT_TRUE (fresh->componentID == 1 || fresh->componentID == 3) << fresh->componentID;
    // Two children are left, so the highest order is 1.
    EXPECT_EQ (container.highestDisplayOrder, 1);
}

TEST (XBaseContainer, ListenersAreToldLastRegisteredFirstAndMayLeave)
{
    auto container = makeContainer();
    juce::StringArray calls;
    RecordingListener a ("A", &calls), b ("B", &calls), c ("C", &calls);
    container->XaddContainerListener (&a);
    container->XaddContainerListener (&b);
    // The second add of b is ignored, so the walk meets C, B, A.
    container->XaddContainerListener (&b);   // once only
    container->XaddContainerListener (&c);

    container->XsetContainerSize (3000, 2000);   // unchanged: nobody is told
    EXPECT_TRUE (calls.isEmpty());

    // C leaves and takes B with it during its call: the walk goes on with A.
    c.removeFrom = container.get();
    c.alsoRemove = &b;
    // The size change reaches C first; its call removes C and B, so only A is told after it and
    // only A remains.
    container->XsetContainerSize (800, 600);
    EXPECT_EQ (calls, juce::StringArray ({ "C size 800x600", "A size 800x600" }));
    EXPECT_EQ (container->listeners.size(), 1);
}

TEST (XBaseContainer, AListenerTakingAnEarlierOneOffDuringTheWalkLeavesNoneToldTwice)
{
    auto container = makeContainer();
    juce::StringArray calls;
    RecordingListener a ("A", &calls), b ("B", &calls), c ("C", &calls);
    for (auto* listener : { &a, &b, &c })
        container->XaddContainerListener (listener);

    // B leaves and takes A (not yet told) with it: C, already told, is not told again.
    b.removeFrom = container.get();
    b.alsoRemove = &a;
    // C is told first and B next; B's call removes B and A, so the walk ends with one listener, C.
    container->XsetContainerSize (800, 600);
    EXPECT_EQ (calls, juce::StringArray ({ "C size 800x600", "B size 800x600" }));
    EXPECT_EQ (container->listeners.size(), 1);
}

TEST (XBaseContainer, ExhaustedIDsGiveZeroAndOneHighIDDoesNotUseUpTheRange)
{
    XUnique16BitID ids;
    int dummy = 0;
    // 65535 is taken outright; the next ID handed out is still 1, and adding 1 again for another
    // owner fails.
    EXPECT_TRUE (ids.XaddID (65535, &dummy));
    EXPECT_EQ (ids.XnextID (&dummy), 1);   // below the high one, not 0
    EXPECT_FALSE (ids.XaddID (1, &ids));

    XUnique16BitID full;
    // Handing out runs from 1 to 65534; after that XnextID answers 0.
    for (int i = 1; i <= 65534; ++i)
        ASSERT_EQ (full.XnextID (&dummy), i);
    EXPECT_EQ (full.XnextID (&dummy), 0);
    full.XreleaseID (300, &ids);    // held by another object: stays
    EXPECT_EQ (full.XnextID (&dummy), 0);
    // Released by its own owner, 300 is free and is the next ID handed out.
    full.XreleaseID (300, &dummy);
    EXPECT_EQ (full.XnextID (&dummy), 300);
}

TEST (XBaseContainer, CopyKeepsIDsOrdersNamesNestingAndLinks)
{
    registerContainerTestKinds();
    XObjectFactory::XregisterCreator ("XSchematicContainer", [] (const void*) -> XBaseObject* { return new TestDocument(); });

    TestDocument source;
    source.objectID = 130005;
    source.XobjectInitialize();
    source.nameRegistry = std::make_unique<XUniqueName>();
    // Module 70000 gets two I/O point entries, so both blocks can rebuild their points from it and
    // a wire from A's first output to B's first input can be made.
    defineModule (70000, { { 0, 4, 0, 1, {} }, { 0, 4, 1, 1, {} } });
    auto* a = addChild<TestSystemBlock> (source, C_blockID, [] (TestSystemBlock& t) { t.componentID = 4; t.name = "A"; });
    auto* b = addChild<TestSystemBlock> (source, C_blockID, [] (TestSystemBlock& t) { t.componentID = 9; t.name = "B"; });
    ASSERT_TRUE (a->XreConstructIOPointsFromDefinition());
    ASSERT_TRUE (b->XreConstructIOPointsFromDefinition());
    ASSERT_NE (a->outputPoints[0]->XcreateNewOutputLink (4, 0, 9, 0), nullptr);
    auto* nested = addChild<TestDocument> (source, 130005, [] (TestDocument& d) { d.componentID = 2; d.name = "Inner"; });
    addChild<TestControl> (*nested, C_controlID, [] (TestControl& c) { c.componentID = 7; c.name = "Deep"; });

    TestDocument target;
    target.objectID = 130005;
    target.XobjectInitialize();
    target.nameRegistry = std::make_unique<XUniqueName>();
    // The target already holds a child named B with ID 5, so the copy of B must change its name,
    // while the copies keep IDs 4 and 9.
    addChild<TestControl> (target, C_controlID, [] (TestControl& c) { c.componentID = 5; c.name = "B"; });
    source.XcontainerClone (&target);

    ASSERT_EQ (target.children.size(), 4);
    auto* copyA = dynamic_cast<TestSystemBlock*> (target.children[1]);
    auto* copyB = dynamic_cast<TestSystemBlock*> (target.children[2]);
    auto* copyNested = dynamic_cast<TestDocument*> (target.children[3]);
    ASSERT_TRUE (copyA && copyB && copyNested);
    EXPECT_EQ (copyA->componentID, 4);
    EXPECT_EQ (copyB->componentID, 9);
    EXPECT_EQ (copyA->name, "A");
    EXPECT_NE (copyB->name, "B");                       // taken in the target: made unique
    EXPECT_EQ (copyNested->name, "Inner");
    ASSERT_EQ (copyNested->children.size(), 1);
    EXPECT_EQ (copyNested->children[0]->componentID, 7);
    // The target's own child keeps order 0, and the three copies follow with 0, 1 and 2.
    EXPECT_EQ (displayOrders (target), (std::vector<int> { 0, 0, 1, 2 }));

    // The copied wire ends at the copy of B.
    ASSERT_EQ (copyA->outputPoints[0]->outputLinks.size(), 1);
    auto* wire = copyA->outputPoints[0]->outputLinks[0];
    EXPECT_EQ (copyB->inputPoints[0]->inputLink, wire);
    EXPECT_NE (a->outputPoints[0]->outputLinks[0], wire);

    source.XcontainerClone (nullptr);   // nothing happens
}

TEST (XBaseContainer, DxfSkipsSelfPrintingContainersAndStopsAtAFailure)
{
    auto container = makeContainer();
    XObjectFactory::XregisterCreator ("XDrawingLabelComponent", [] (const void*) -> XBaseObject* { return new FailingPrint(); });
    XObjectFactory::XregisterCreator ("XSchematicContainer", [] (const void*) -> XBaseObject* { return new NestedDocument(); });
    // Three labels with a failable print around one nested document; the nested document is not
    // asked to print itself.
    auto* first = addChild<FailingPrint> (*container, C_labelID);
    auto* inner = addChild<NestedDocument> (*container, 130005);
    auto* second = addChild<FailingPrint> (*container, C_labelID);
    auto* third = addChild<FailingPrint> (*container, C_labelID);

    juce::Point<int> origin (10, 500), other (0, 0);
    juce::uint32 handle = 1;
    const auto file = testFile ("print.dxf");
    juce::FileOutputStream out (file);
    // The origin passed in becomes the DXF writer's x offset and y base: 10 and 500.
    EXPECT_TRUE (container->XprintContainerDXF (&out, &origin, &other, handle));
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.xOffset, 10);
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.yBase, 500);
    EXPECT_EQ (inner->prints, 0);
    // Each of the three labels prints once.
    EXPECT_EQ (first->prints + second->prints + third->prints, 3);

    second->fail = true;
    // The second label fails, so the print stops and returns false: the third label is not printed
    // again and origin is left as it was.
    EXPECT_FALSE (container->XprintContainerDXF (&out, &origin, &other, handle));
    EXPECT_EQ (third->prints, 1);
    EXPECT_EQ (origin, juce::Point<int> (10, 500));
}

TEST (XBaseContainer, BaseHooksLogAndRefuse)
{
    LogCapture log;
    BareContainer bare;
    VelmarEditingPanelType kind = 3;
    juce::Array<XBaseObject*> editors;
    juce::StringArray names;
    EXPECT_FALSE (bare.XloadContainerXMLFromResource ("Nothing_xml"));
    EXPECT_FALSE (bare.XloadContainerXMLFromDataBuffer (nullptr, 0));
    EXPECT_FALSE (bare.XcreateObjectEditor (&bare, kind, editors));
    EXPECT_FALSE (bare.XcreateObjectControlPanel (&bare, editors, names));
    EXPECT_EQ (bare.XcreateObjectEditorForChild (&bare, nullptr), nullptr);
    // Paste and default child refuse without a log line, so the log holds five lines, one for each
    // other hook.
    EXPECT_FALSE (bare.XallowComponentPaste (0xFFFFFFFFu));
    EXPECT_EQ (bare.XcreateDefaultChild(), nullptr);
    EXPECT_EQ (toLines (log.lines()), toLines ({
        "XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:Nothing_xml",
        "XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented",
        "XBaseContainer->XcreateObjectEditor: No Editor defined for object!",
        "XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!",
        "XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!" }));
}

} // namespace xbasecontainertest
