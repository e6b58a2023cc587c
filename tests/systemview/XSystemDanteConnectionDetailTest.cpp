/*
 * Tests the Dante connection detail channel point (280013) and its link (290013). They cover the
 * initial state of both objects, the element name each direction writes, how an output channel
 * writes and rereads its links, and which link children a read accepts. They also check the log
 * lines written when a link cannot be attached or a clone is asked for, and that the link
 * otherwise behaves as a system cable. makeChannel builds a channel through the factory and sets
 * its direction. RefusingChannel overrides XaddOutputLink so that a read reaches its
 * attach-failure path.
 */
#include "systemview/SystemViewModelSupport.h"

namespace xsystemdanteconnectiondetailtest
{

using namespace systemviewtest;

namespace
{
    // make fails the test and returns null when the factory builds something else; only a non-null
    // point gets its direction set.
    std::unique_ptr<XSystemDanteConnectionDetailIO> makeChannel (VelmarIOBehavior io)
    {
        auto point = make<XSystemDanteConnectionDetailIO> (280013);
        if (point != nullptr)
            point->ioBehavior = io;
        return point;
    }

    // A channel point that refuses every link.
    class RefusingChannel : public XSystemDanteConnectionDetailIO
    {
    public:
        // Refusing every link forces the read that follows to log its error and return false.
        bool XaddOutputLink (XComponent*) override { return false; }
    };
}

TEST (DanteDetailModel, ANewChannelIsTypeThirteenNotEditableAndWithoutPendingState)
{
    auto point = makeChannel (VELMAR_IO_OUTPUT);
    ASSERT_NE (point, nullptr);
    EXPECT_EQ (point->pointType, 13);
    EXPECT_FALSE (point->hoverHighlight);
    EXPECT_EQ (point->pendingSubscriptionPosition, -1);
    EXPECT_TRUE (point->nonEditable);
    EXPECT_EQ (point->guiObjectID, 501112);
    EXPECT_EQ (point->XgetLinkObjectID(), 290013);

    // The transient state is never written.
    point->hoverHighlight = true;
    // 240 is set so that its absence from the text shows the pending position is not written.
    point->pendingSubscriptionPosition = 240;
    const auto text = elementText (*point);
    EXPECT_TRUE (text.startsWith ("\n<DD_OUT DEF_ID=\"280013\"")) << text;
    EXPECT_TRUE (text.contains (" NON_EDITABLE=\"TRUE\"")) << text;
    // With no links, the end tag comes straight after the opening tag.
    EXPECT_TRUE (text.endsWith ("></DD_OUT>")) << text;
    EXPECT_FALSE (text.contains ("240")) << text;

    auto link = make<XSystemDanteConnectionDetailLink> (290013);
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->removalPending, 0);
    EXPECT_TRUE (link->nonEditable);
    EXPECT_EQ (link->guiObjectID, 501212);
    // A new link has no cable ID or colour, and its removal flag is 0.
    EXPECT_TRUE (link->cableID.isEmpty() && link->cableColour.isEmpty());
}

TEST (DanteDetailModel, ElementNamesFollowTheDirection)
{
    // Direction 0 gives DD_IN, 1 gives DD_OUT, 2 gives DD_INOUT, and 5 also gives DD_INOUT.
    const std::pair<int, const char*> rows[] = { { 0, "DD_IN" }, { 1, "DD_OUT" }, { 2, "DD_INOUT" }, { 5, "DD_INOUT" } };
    for (const auto& row : rows)
    {
        auto point = makeChannel (row.first);
        const auto text = elementText (*point);
        EXPECT_TRUE (text.startsWith ("\n<" + juce::String (row.second) + " ")) << text;
        EXPECT_TRUE (text.endsWith ("</" + juce::String (row.second) + ">")) << text;
        // The end tag has no line break before it; in XSystemIOTest the network point kinds do put
        // one there.
        EXPECT_FALSE (text.contains ("\n</")) << text;
    }
}

// An output channel's links are DD_LNK children; the channel's end tag follows the last one.
TEST (DanteDetailModel, AnOutputChannelWithLinksRoundTrips)
{
    auto point = makeChannel (VELMAR_IO_OUTPUT);
    point->pointNumber = 3;
    for (int n = 0; n < 2; ++n)
    {
        // Each link is created with the channel as its parent before XaddOutputLink attaches it.
        auto* link = dynamic_cast<XSystemDanteConnectionDetailLink*> (XBaseObject::XcreateObject (290013, point.get(), nullptr));
        ASSERT_NE (link, nullptr);
        link->sourceOutIndex = 3;
        link->destInIndex = n + 4;
        // The removal flag is set to 1 so that the reread value of 0 shows it is never written.
        link->removalPending = 1;
        link->cableDescription = "sub & \"scription\"";
        ASSERT_TRUE (point->XaddOutputLink (link));
    }
    bool ok = false;
    const auto text = elementText (*point, &ok);
    EXPECT_TRUE (ok);
    EXPECT_TRUE (text.endsWith ("\n</DD_LNK></DD_OUT>")) << text;
    // The first DD_LNK starts right after the first ">", so nothing sits between the channel's
    // opening tag and its first link.
    EXPECT_EQ (text.indexOf ("\n<DD_LNK DEF_ID=\"290013\""), text.indexOf (">") + 1) << text;
    EXPECT_EQ (text.indexOf ("removal"), -1);
    EXPECT_TRUE (text.contains (" CABLE_DESC=\"sub &amp; &quot;scription&quot;\"")) << text;

    // Cuts out the first link's text, from its start tag to its end tag, so its own attributes can
    // be checked.
    const auto first = text.fromFirstOccurrenceOf ("\n<DD_LNK", true, false).upToFirstOccurrenceOf ("</DD_LNK>", true, false);
    EXPECT_TRUE (first.contains (" NON_EDITABLE=\"TRUE\"")) << first;

    // The channel is built as an input, so the read itself must switch it to output from the IO
    // attribute.
    auto again = makeChannel (VELMAR_IO_INPUT);
    ASSERT_TRUE (again->XloadXML (parse (text).get()));
    EXPECT_EQ (again->ioBehavior, VELMAR_IO_OUTPUT);
    ASSERT_EQ (again->outputLinks.size(), 2);
    auto* link = dynamic_cast<XSystemDanteConnectionDetailLink*> (again->outputLinks[1]);
    ASSERT_NE (link, nullptr);
    // The second link was given destInIndex 1 + 4 = 5.
    EXPECT_EQ (link->destInIndex, 5);
    EXPECT_EQ (link->removalPending, 0);
    EXPECT_EQ (link->cableDescription, "sub & \"scription\"");
    // Writing the reread channel must give the same text as the first write.
    EXPECT_EQ (elementText (*again), text);
}

TEST (DanteDetailModel, WhichLinkChildrenAChannelReads)
{
    // Each case gives the channel's IO value, its link children, whether the read succeeds and how
    // many links it keeps; child element names match in any case, the DEF_ID attribute name must
    // match exactly, 9999999 and a missing DEF_ID are skipped, and 4242 or a channel ID fails the
    // read.
    struct Case { int io; const char* children; bool loads; int links; };
    const Case cases[] = {
        { 1, "<DD_LNK DEF_ID=\"290013\"/>", true, 1 },
        { 1, "<dd_lnk DEF_ID=\"290013\"/><Dd_Lnk DEF_ID=\"290013\"/>", true, 2 },
        { 1, "<DD_LNK def_id=\"290013\"/>", true, 0 },
        { 1, "<DD_LNK DEF_ID=\"9999999\"/><DD_LNK/>", true, 0 },
        { 0, "<DD_LNK DEF_ID=\"290013\"/><DD_LNK DEF_ID=\"290013\"/>", true, 0 },
        { 2, "<DD_LNK DEF_ID=\"290013\"/>", true, 1 },
        { 1, "<DD_LNK DEF_ID=\"4242\"/>", false, 0 },
        { 1, "<DD_LNK DEF_ID=\"280013\"/>", false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        auto point = makeChannel (VELMAR_IO_INPUT);
        auto element = parse ("<DD DEF_ID=\"280013\" IO=\"" + juce::String (c.io) + "\">" + c.children + "</DD>");
        EXPECT_EQ (point->XloadXML (element.get()), c.loads);
        if (c.loads)
        {
            // Both link lists are added together, because a two-way channel (IO 2) may keep its
            // link in either one.
            EXPECT_EQ (point->outputLinks.size() + point->inOutSourceLinks.size(), c.links);
        }
    }
}

TEST (DanteDetailModel, ALinkThatCannotBeAttachedIsLogged)
{
    LogCapture log;
    RefusingChannel point;
    // The point is not built by the factory, so it is initialized by hand before the read.
    point.XobjectInitialize();
    EXPECT_FALSE (point.XloadXML (parse ("<DD_OUT DEF_ID=\"280013\" IO=\"1\"><DD_LNK DEF_ID=\"290013\"/></DD_OUT>").get()));
    EXPECT_TRUE (log.lines().contains ("XSystemDanteConnectionDetailIO::XloadXML: Error Adding Link.")) << log.lines().joinIntoString ("\n");
}

TEST (DanteDetailModel, CloningIsRefusedWithOneLogLineAndTheTargetKeepsItsInitialValues)
{
    LogCapture log;
    auto point = makeChannel (VELMAR_IO_OUTPUT);
    point->pointNumber = 7;
    point->label = "Ch 8";
    auto target = makeChannel (VELMAR_IO_INPUT);
    // The clone is refused, so the target keeps its factory values: point number 0, an empty label
    // and the input direction.
    point->XobjectClone (target.get(), true);
    EXPECT_EQ (target->pointNumber, 0);
    EXPECT_EQ (target->label, "");
    EXPECT_EQ (target->ioBehavior, VELMAR_IO_INPUT);

    auto link = make<XSystemDanteConnectionDetailLink> (290013);
    link->destInIndex = 9;
    link->cableID = "x";
    auto linkTarget = make<XSystemDanteConnectionDetailLink> (290013);
    link->XobjectClone (linkTarget.get(), true);
    EXPECT_EQ (linkTarget->destInIndex, 0);
    EXPECT_EQ (linkTarget->cableID, "");

    // Exactly two lines, the point's first and the link's second.
    EXPECT_EQ (toLines (log.lines()),
               toLines (juce::StringArray (
                   "XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for Dante Connection Detail IO!",
                   "XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for Dante Connection Detail Link!")));
}

// Properties and bill of materials are those of every system cable.
TEST (DanteDetailModel, TheLinkBehavesAsASystemCableOtherwise)
{
    auto link = make<XSystemDanteConnectionDetailLink> (290013);
    juce::var type ("Dante");
    EXPECT_TRUE (link->XupdatePropertyAttributes (VELMAR_PROP_CABLE_TYPE, type));
    EXPECT_EQ (link->cableType, "Dante");
    XBOMData row;
    juce::Array<XBOMData*> rows;
    bool added = false;
    int item = 0, sub = 0;
    // With a non-null row, the link copies its cable type into the row and sets added.
    link->XfillBOMList (&row, false, added, rows, false, item, sub);
    EXPECT_TRUE (added);
    EXPECT_EQ (row.cableType, "Dante");
}

} // namespace xsystemdanteconnectiondetailtest
