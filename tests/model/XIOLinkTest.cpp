#include "model/ConnectivityTestSupport.h"

namespace xiolinktest
{

using namespace conntest;

namespace
{
    // A container with two system blocks: block 1 with two outputs, an in/out and an input;
    // block 2 with two inputs, two in/out points and an output.
    struct Wiring
    {
        Wiring()
        {
            registerTestKinds();
            container.objectID = 9999999;
            a = add<TestSystemBlock> (container, C_blockID, 1);
            b = add<TestSystemBlock> (container, C_blockID, 2);
            point (a, false, 4, 1);
            point (a, false, 4, 1);
            point (a, true, 4, 2);
            point (a, true, 4, 0);
            point (b, true, 4, 0);
            point (b, true, 4, 0);
            point (b, true, 4, 2);
            point (b, true, 4, 2);
            point (b, false, 4, 1);
            container.XclearUndoBuffer();
        }

        XIO* point (XConnectivityComponent* c, bool input, int type, int behaviour)
        {
            auto* p = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000 + type, c, nullptr));
            p->ioBehavior = behaviour;
            auto& list = input ? c->inputPoints : c->outputPoints;
            p->pointNumber = list.size();
            list.add (p);
            (input ? c->numInputs : c->numOutputs) = list.size();
            return p;
        }

        RecordingContainer container;
        TestSystemBlock* a = nullptr;
        TestSystemBlock* b = nullptr;
    };

    // Records what an IO point tells its listeners.
    struct Listener : XIOListener
    {
        void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject*, juce::uint16 s, int sn, juce::uint16 d, int dn) override
        { calls.add ("inout " + juce::String (s) + "." + juce::String (sn) + ">" + juce::String (d) + "." + juce::String (dn)); }
        void XIONewOutputSourceLinkCreatedHandler (XBaseObject*, juce::uint16 s, int sn, juce::uint16 d, int dn) override
        { calls.add ("out " + juce::String (s) + "." + juce::String (sn) + ">" + juce::String (d) + "." + juce::String (dn)); }
        void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject*) override {}
        void XIOOutputSourceLinkDeletedHandler (XBaseObject*) override {}
        void XIOClearDanteConnectionName() override {}
        void XIOAddDanteConnectionName (const juce::String&) override {}
        juce::StringArray calls;
    };
}

TEST (XIOLinks, CreateAttachAndUndoRecords)
{
    Wiring w;
    LogCapture log;
    Listener listener;
    auto* out0 = w.a->outputPoints[0];
    out0->XaddIOListener (&listener);

    auto* link = dynamic_cast<XLink*> (out0->XcreateNewOutputLink (1, 0, 2, 0));
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (290004, link->objectID);
    EXPECT_EQ (out0, link->parent);
    EXPECT_EQ (link, w.b->inputPoints[0]->inputLink);
    EXPECT_EQ (w.b, link->destComponent);
    EXPECT_EQ (w.a, link->sourceComponent);
    EXPECT_TRUE (out0->isConnected && w.b->inputPoints[0]->isConnected);
    EXPECT_EQ (juce::StringArray (juce::String ("start"), "add " + RecordingContainer::tag (link)), w.container.entries());
    EXPECT_EQ (juce::StringArray ({ "out 1.0>2.0" }), listener.calls);
    EXPECT_TRUE (w.a->modified);

    // Adding the same link again: one entry, no further undo record.
    EXPECT_TRUE (out0->XaddOutputLink (link));
    EXPECT_EQ (1, out0->outputLinks.size());
    EXPECT_EQ (2, w.container.entries().size());

    // Wrong source ID: nothing is made.
    EXPECT_EQ (nullptr, out0->XcreateNewOutputLink (7, 0, 2, 1));
    EXPECT_TRUE (log.lines().contains ("XIO::XcreateNewOutputLink: Cannot Add link. Expected Comp ID : 7"));

    // A second link into the same input point is refused by the point.
    auto* second = dynamic_cast<XLink*> (w.a->outputPoints[1]->XcreateNewOutputLink (1, 1, 2, 0));
    ASSERT_NE (second, nullptr);   // made, but not attached at its destination
    EXPECT_EQ (link, w.b->inputPoints[0]->inputLink);
    EXPECT_EQ (nullptr, second->XgetAttachedDestinationPoint());
    EXPECT_TRUE (log.lines().contains ("XIO::XaddInputLink: Input alrady connected, cannot add link: 0"));

    // Wrong directions are refused with their messages and change nothing.
    EXPECT_FALSE (w.b->inputPoints[0]->XaddOutputLink (link));
    EXPECT_FALSE (out0->XaddInputLink (link));
    EXPECT_FALSE (w.b->inputPoints[1]->XremoveInputLink (link));
    for (auto* text : { "XIO::XaddOutputLink: Wrong point type cannot add output to input point: 0",
                        "XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: 0",
                        "XIO::XremoveInputLink: Cannot remove input link for point : 1" })
        EXPECT_TRUE (log.lines().contains (text)) << text;

    // Deleting the wire: destination first, then the source with an undo delete entry.
    const int before = w.container.entries().size();
    link->XdisconnectComponent();
    EXPECT_EQ (nullptr, w.b->inputPoints[0]->inputLink);
    EXPECT_FALSE (w.b->inputPoints[0]->isConnected);
    EXPECT_FALSE (out0->outputLinks.contains (link));
    EXPECT_FALSE (out0->isConnected);
    auto recorded = w.container.entries();
    recorded.removeRange (0, before);
    EXPECT_EQ (juce::StringArray (juce::String ("start"), "delete " + RecordingContainer::tag (link)), recorded);
    EXPECT_TRUE (link->keptForUndo);
    EXPECT_EQ (nullptr, link->destComponent);

    // Undo: the link goes back to its source, is re-attached and announced again.
    w.container.XperformUndoAction();
    EXPECT_TRUE (out0->outputLinks.contains (link));
    EXPECT_EQ (out0, link->XgetOwnerPoint());
    EXPECT_EQ (link, w.b->inputPoints[0]->inputLink);
    EXPECT_FALSE (link->keptForUndo);
    EXPECT_EQ (juce::StringArray ({ "out 1.0>2.0", "out 1.0>2.0" }), listener.calls);
    EXPECT_EQ (before + 1, w.container.entries().size());   // the step's start stays
    out0->XremoveIOListener (&listener);
}

TEST (XIOLinks, InOutLinksAndDisconnectingAPoint)
{
    Wiring w;
    auto* inOut = w.a->inputPoints[0];      // block 1, in/out
    auto* target = w.b->inputPoints[2];     // block 2, in/out

    // Three in/out links end at the target; detaching it deletes all three.
    juce::Array<XLink*> links;
    for (int i = 0; i < 3; ++i)
    {
        auto* l = dynamic_cast<XLink*> (inOut->XcreateNewInputAndOutputSourceLink (1, 0, 2, 2));
        ASSERT_NE (l, nullptr);
        EXPECT_EQ (1, l->linkBehavior);
        links.add (l);
    }
    EXPECT_EQ (3, inOut->inOutSourceLinks.size());
    EXPECT_EQ (3, target->inOutDestLinks.size());

    // Attaching the same link again to an in/out point changes nothing.
    EXPECT_TRUE (links[0]->XreConnectLinks());
    EXPECT_EQ (3, target->inOutDestLinks.size());

    const int before = w.container.entries().size();
    target->XdisconnectComponent();
    EXPECT_TRUE (target->inOutDestLinks.isEmpty());
    EXPECT_FALSE (target->isConnected);
    // The undo buffer took them over; nothing points at them any more.
    EXPECT_TRUE (inOut->inOutSourceLinks.isEmpty());
    EXPECT_EQ (3, w.container.numOwned());
    EXPECT_EQ (before + 6, w.container.entries().size());
}

// A link from an in/out point to itself is never made, and one that got onto both of its lists
// is disconnected and deleted once, also when no undo record keeps it.
TEST (XIOLinks, ALinkFromAPointToItselfIsRefusedAndNeverDeletedTwice)
{
    Wiring w;
    LogCapture log;
    auto* inOut = w.a->inputPoints[0];      // block 1, in/out
    ASSERT_TRUE (inOut->XisInOut());
    EXPECT_EQ (nullptr, inOut->XcreateNewInputAndOutputSourceLink (1, 0, 1, 0));
    EXPECT_TRUE (inOut->inOutSourceLinks.isEmpty());
    EXPECT_TRUE (inOut->inOutDestLinks.isEmpty());
    EXPECT_TRUE (log.lines().contains ("XIO::XcreateNewInputAndOutputSourceLink: Link from a point to itself refused, point #0"));

    // Nothing records undo while the container loads: the point deletes its links itself.
    const XUndoableContainer::ScopedLoading loading (&w.container);
    auto* self = dynamic_cast<XLink*> (XBaseObject::XcreateObject (inOut->XgetLinkObjectID(), inOut, nullptr));
    ASSERT_NE (self, nullptr);
    self->linkBehavior = VELMAR_LINK_INOUT;
    self->sourceCompID = self->destCompID = 1;
    ASSERT_TRUE (inOut->XaddInOutSourceLink (self));
    EXPECT_FALSE (self->XreConnectLinks());
    EXPECT_TRUE (inOut->inOutDestLinks.isEmpty());
    EXPECT_TRUE (log.lines().contains ("XLink::XreConnectLinks: Link from a point to itself refused, component ID :1"));

    // One that got onto both lists all the same.
    ASSERT_TRUE (inOut->XaddInOutDestLink (self));
    auto* other = dynamic_cast<XLink*> (w.a->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
    ASSERT_NE (other, nullptr);
    inOut->XdisconnectComponent();
    EXPECT_TRUE (inOut->inOutSourceLinks.isEmpty());
    EXPECT_TRUE (inOut->inOutDestLinks.isEmpty());
    EXPECT_FALSE (inOut->isConnected);
    // The other wire of the block is untouched.
    EXPECT_EQ (other, w.b->inputPoints[0]->inputLink);
}

// A file whose in/out point carries a link to itself loads without that link (logged); the
// other links of the file are kept.
TEST (XIOLinks, ASelfLinkInAFileIsDroppedWhenTheFileIsRead)
{
    registerTestKinds();
    LogCapture log;
    const char* text = R"XML(<TEST_CONTAINER DEF_ID="9999999" NAME="Sheet" CONTAINER_WIDTH="800" CONTAINER_HEIGHT="600">
<SYSTEM_COMPONENT DEF_ID="70000" COMP_ID="1" NAME="A" NUM_IN_IO="2" NUM_OUT_IO="1" CH_OFFSET_DONE="TRUE">
<SA_INOUT DEF_ID="280004" IO="2" NU="0"><SA_LNK DEF_ID="290004" SRCID="1" DSTID="1" B="1"/><SA_LNK DEF_ID="290004" SRCID="1" DSTID="2" B="1"/></SA_INOUT>
<SA_INOUT DEF_ID="280004" IO="2" NU="1"><SA_LNK DEF_ID="290004" SRCID="1" SRCIDX="1" DSTID="1" DSTIDX="1" B="1"/></SA_INOUT>
<SA_OUT DEF_ID="280004" IO="1"><SA_LNK DEF_ID="290004" SRCID="1" DSTID="1" DSTIDX="1" B="0"/></SA_OUT>
</SYSTEM_COMPONENT>
<SYSTEM_COMPONENT DEF_ID="70000" COMP_ID="2" NAME="B" NUM_IN_IO="1" CH_OFFSET_DONE="TRUE">
<SA_INOUT DEF_ID="280004" IO="2"></SA_INOUT>
</SYSTEM_COMPONENT>
</TEST_CONTAINER>)XML";
    auto element = juce::XmlDocument::parse (text);
    ASSERT_NE (element, nullptr);
    RecordingContainer container;
    container.objectID = 9999999;
    ASSERT_TRUE (container.XloadXML (element.get()));
    auto* a = dynamic_cast<XConnectivityComponent*> (container.XgetChildComponent (1));
    auto* b = dynamic_cast<XConnectivityComponent*> (container.XgetChildComponent (2));
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    ASSERT_EQ (2, a->inputPoints.size());
    // Point 0: its link to itself is gone, its link to block 2 stays.
    ASSERT_EQ (1, a->inputPoints[0]->inOutSourceLinks.size());
    EXPECT_EQ (2, a->inputPoints[0]->inOutSourceLinks[0]->destCompID);
    EXPECT_TRUE (a->inputPoints[0]->inOutDestLinks.isEmpty());
    EXPECT_EQ (1, b->inputPoints[0]->inOutDestLinks.size());
    // Point 1: only the output's link ends at it.
    EXPECT_TRUE (a->inputPoints[1]->inOutSourceLinks.isEmpty());
    ASSERT_EQ (1, a->inputPoints[1]->inOutDestLinks.size());
    EXPECT_EQ (a->outputPoints[0], a->inputPoints[1]->inOutDestLinks[0]->XgetOwnerPoint());
    int refused = 0;
    for (const auto& line : log.lines())
        if (line.startsWith ("XIO::XloadXML: Link from a point to itself refused"))
            ++refused;
    EXPECT_EQ (2, refused);
    for (auto* point : a->inputPoints)
        point->XdisconnectComponent();
}

// A point read from a file with many links keeps the first link of each wire, in the file's
// order, and deletes every later one with one log line each: links that differ in their route
// only are the same wire, links that differ in any end are not.
TEST (XIOLinks, ManyLinksOfOnePointInAFileKeepTheFirstOfEachWire)
{
    registerTestKinds();
    LogCapture log;
    constexpr int wires = 10000, copies = 3;
    juce::String links;
    links.preallocateBytes (100 * wires * copies);
    // Each wire three times, the later copies drawn elsewhere; the wires run to points 0-255 of
    // the components 2, 3, 4 ...
    for (int copy = 0; copy < copies; ++copy)
        for (int wire = 0; wire < wires; ++wire)
            links << "<SA_LNK DEF_ID=\"290004\" SRCID=\"1\" DSTID=\"" << (2 + wire / 256) << "\" DSTIDX=\"" << (wire % 256)
                  << "\" SX=\"" << copy * 10 << "\"/>";
    // The first wire with another source index, and with another source component.
    links << "<SA_LNK DEF_ID=\"290004\" SRCID=\"1\" SRCIDX=\"1\" DSTID=\"2\"/><SA_LNK DEF_ID=\"290004\" SRCID=\"9\" DSTID=\"2\"/>";
    const auto text = "<TEST_CONTAINER DEF_ID=\"9999999\" NAME=\"Sheet\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"600\">"
                      "<SYSTEM_COMPONENT DEF_ID=\"70000\" COMP_ID=\"1\" NAME=\"A\" NUM_OUT_IO=\"1\" CH_OFFSET_DONE=\"TRUE\">"
                      "<SA_OUT DEF_ID=\"280004\" IO=\"1\">" + links + "</SA_OUT></SYSTEM_COMPONENT></TEST_CONTAINER>";
    auto element = juce::XmlDocument::parse (text);
    ASSERT_NE (element, nullptr);
    RecordingContainer container;
    container.objectID = 9999999;
    ASSERT_TRUE (container.XloadXML (element.get()));
    auto* a = dynamic_cast<XConnectivityComponent*> (container.XgetChildComponent (1));
    ASSERT_NE (a, nullptr);
    ASSERT_EQ (1, a->outputPoints.size());
    const auto& kept = a->outputPoints[0]->outputLinks;
    ASSERT_EQ (wires + 2, kept.size());
    for (int wire = 0; wire < wires; ++wire)
    {
        const auto* link = kept[wire];
        ASSERT_EQ (2 + wire / 256, (int) link->destCompID) << wire;
        ASSERT_EQ (wire % 256, link->destInIndex) << wire;
        ASSERT_EQ (0, link->xStart) << wire;
        ASSERT_EQ (a->outputPoints[0], link->XgetOwnerPoint());
    }
    EXPECT_EQ (1, kept[wires]->sourceOutIndex);
    EXPECT_EQ (9, (int) kept[wires + 1]->sourceCompID);
    int removed = 0;
    for (const auto& line : log.lines())
        removed += line == "XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates" ? 1 : 0;
    EXPECT_EQ (wires * (copies - 1), removed);
    EXPECT_TRUE (a->outputPoints[0]->isConnected);
}

TEST (XIOLinks, OrdinaryLinkIntoInOutPointIsDetachedFromTheListItWasAttachedTo)
{
    Wiring w;
    auto* out = w.a->outputPoints[0];
    auto* link = dynamic_cast<XLink*> (out->XcreateNewOutputLink (1, 0, 2, 3));   // ends at an in/out point
    ASSERT_NE (link, nullptr);
    EXPECT_TRUE (w.b->inputPoints[3]->inOutDestLinks.contains (link));
    link->XdisconnectComponent();
    EXPECT_TRUE (w.b->inputPoints[3]->inOutDestLinks.isEmpty());
    EXPECT_FALSE (w.b->inputPoints[3]->isConnected);
}

TEST (XIOLinks, DestroyingAPointOrLinkLeavesNoReference)
{
    Wiring w;
    auto* link = dynamic_cast<XLink*> (w.a->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
    ASSERT_NE (link, nullptr);
    // The destination component goes away without being disconnected first.
    auto* sink = w.b->inputPoints[0];
    w.b->inputPoints.set (0, nullptr);
    delete sink;
    EXPECT_EQ (nullptr, link->XgetAttachedDestinationPoint());
    EXPECT_EQ (nullptr, link->destComponent);
    link->XdisconnectComponent();   // nothing dangling to touch

    // A link deleted directly leaves its source list.
    auto* another = dynamic_cast<XLink*> (w.a->outputPoints[1]->XcreateNewOutputLink (1, 1, 2, 1));
    ASSERT_NE (another, nullptr);
    delete another;
    EXPECT_TRUE (w.a->outputPoints[1]->outputLinks.isEmpty());
    EXPECT_EQ (nullptr, w.b->inputPoints[1]->inputLink);
}

TEST (XIOLinks, SetPointIndexRewritesLinkEnds)
{
    Wiring w;
    auto* link = dynamic_cast<XLink*> (w.a->outputPoints[1]->XcreateNewOutputLink (1, 1, 2, 1));
    ASSERT_NE (link, nullptr);
    w.b->inputPoints[1]->XsetPointIndex (5);
    w.a->outputPoints[1]->XsetPointIndex (4);
    EXPECT_EQ (5, link->destInIndex);
    EXPECT_EQ (4, link->sourceOutIndex);
}

TEST (XIOLinks, PastingLinkedComponentsRecreatesOnlyInnerWires)
{
    Wiring w;
    auto* link = dynamic_cast<XLink*> (w.a->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
    ASSERT_NE (link, nullptr);
    link->xStart = 10; link->yStart = 20; link->xEnd = 90; link->yEnd = 20;
    link->linkType = 2; link->numLinkPoints = 2; link->hasLinkPoints = true;
    link->xCoord[0] = 50; link->yCoord[0] = 20; link->xCoord[1] = 50; link->yCoord[1] = 30; link->xCoord[4] = 7;

    // Paste both: deep clones with new IDs, disconnected at once, then re-linked.
    auto paste = [&] (juce::Array<TestSystemBlock*> originals, juce::Array<juce::uint16> oldIDs, juce::Array<juce::uint16> newIDs)
    {
        juce::Array<TestSystemBlock*> copies;
        for (int i = 0; i < originals.size(); ++i)
        {
            auto* copy = add<TestSystemBlock> (w.container, C_blockID, newIDs[i]);
            originals[i]->XobjectClone (copy, true);
            copy->componentID = newIDs[i];
            // The test block has no definition: give the copy the same points.
            for (auto* list : { &originals[i]->inputPoints, &originals[i]->outputPoints })
                for (auto* p : *list)
                {
                    auto* q = w.point (copy, list == &originals[i]->inputPoints, p->pointType, p->ioBehavior);
                    p->XobjectClone (q, true);
                }
            copy->XdisconnectComponent();
            copies.add (copy);
        }
        for (int i = 0; i < copies.size(); ++i)
            for (int j = 0; j < copies[i]->outputPoints.size(); ++j)
                if (originals[i]->outputPoints[j]->isConnected)
                    copies[i]->outputPoints[j]->XreConnectIOLinksFromPastedObjects (originals[i]->outputPoints[j], oldIDs, newIDs, 5, 7);
        return copies;
    };

    auto both = paste ({ w.a, w.b }, { 1, 2 }, { 11, 12 });
    ASSERT_EQ (1, both[0]->outputPoints[0]->outputLinks.size());
    auto* pasted = both[0]->outputPoints[0]->outputLinks[0];
    EXPECT_EQ (11, pasted->sourceCompID);
    EXPECT_EQ (12, pasted->destCompID);
    EXPECT_EQ (pasted, both[1]->inputPoints[0]->inputLink);
    EXPECT_EQ (15, pasted->xStart);
    EXPECT_EQ (27, pasted->yEnd);
    EXPECT_EQ (55, pasted->xCoord[1]);
    EXPECT_EQ (37, pasted->yCoord[1]);
    EXPECT_EQ (7, pasted->xCoord[4]);   // corners not in use are copied unshifted
    EXPECT_EQ (link, w.b->inputPoints[0]->inputLink);

    auto alone = paste ({ w.a }, { 1 }, { 21 });
    EXPECT_TRUE (alone[0]->outputPoints[0]->outputLinks.isEmpty());
}

TEST (XIOLinks, DeepCloneParentsLinksToTheNewPoint)
{
    Wiring w;
    auto* link = dynamic_cast<XLink*> (w.a->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
    ASSERT_NE (link, nullptr);
    link->isTag = true;
    link->tagName = "T";
    std::unique_ptr<XIO> copy (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280004, w.a, nullptr)));
    w.a->outputPoints[0]->XobjectClone (copy.get(), false);
    EXPECT_TRUE (copy->outputLinks.isEmpty());
    w.a->outputPoints[0]->XobjectClone (copy.get(), true);
    ASSERT_EQ (1, copy->outputLinks.size());
    EXPECT_NE (link, copy->outputLinks[0]);
    EXPECT_EQ (copy.get(), copy->outputLinks[0]->parent);
    EXPECT_FALSE (copy->outputLinks[0]->isTag);
    EXPECT_TRUE (copy->outputLinks[0]->tagName.isEmpty());
}

TEST (XIOLinks, TagNamesAndLinkProperties)
{
    Wiring w;
    RecordingPrompt prompt;
    auto* first = dynamic_cast<XLink*> (w.a->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0));
    auto* second = dynamic_cast<XLink*> (w.a->outputPoints[1]->XcreateNewOutputLink (1, 1, 2, 1));
    ASSERT_TRUE (first != nullptr && second != nullptr);
    first->isTag = true;
    first->tagName = "Bus";
    juce::String name ("Bus");
    EXPECT_TRUE (first->XcheckLinkTagName (name));    // its own source point's tag
    EXPECT_FALSE (second->XcheckLinkTagName (name));  // another point's tagged link
    first->isTag = false;
    EXPECT_TRUE (second->XcheckLinkTagName (name));

    w.b->inputPoints[1]->baseLabel = "Base";
    XPropertyDataList list;
    second->XloadPropertyAttributes (list, true, true);
    EXPECT_TRUE (list.slots[36].present);
    EXPECT_EQ (juce::var ("Base"), list.slots[36].value);
    juce::var value ("Both");
    EXPECT_TRUE (second->XupdatePropertyAttributes (VELMAR_PROP_PROPAGATE_LABEL, value));
    EXPECT_TEXT ("Both", w.a->outputPoints[1]->label);
    EXPECT_TEXT ("Both", w.b->inputPoints[1]->label);
}

} // namespace xiolinktest
