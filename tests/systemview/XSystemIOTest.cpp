/*
 * Tests the system point kinds built at object ID 280000 plus the point type. For each kind the
 * tests check the GUI ID, the cable ID, the kind name and the element name per direction. They
 * cover how output points write and reread their cables, which cable children a read accepts, the
 * log line when a cable cannot be added, and the Dante index attribute. They also check failed
 * writes and how a network audio input finds the Dante source that feeds it, using
 * XSystemViewFixture. makePoint maps a point type through C_IOTypeToObjectID to a factory ID and
 * sets the direction. RefusingAudioIO refuses every link so that a read reaches its failure path.
 */
#include "systemview/SystemViewModelSupport.h"

namespace xsystemiotest
{

using namespace systemviewtest;

namespace
{
    // An audio point that refuses every cable it is given.
    class RefusingAudioIO : public XSystemAudioIO
    {
    public:
        // Refusing output cables makes the read of an output point fail.
        bool XaddOutputLink (XComponent*) override { return false; }
        // Refusing two-way cables as well means either direction reaches the failure path.
        bool XaddInOutSourceLink (XComponent*) override { return false; }
    };

    std::unique_ptr<XIO> makePoint (VelmarIOType type, VelmarIOBehavior io)
    {
        // The type is used as an index into C_IOTypeToObjectID; make returns null, with a test
        // failure, when the built object is not an XIO.
        auto point = make<XIO> (XIO::C_IOTypeToObjectID[type]);
        if (point != nullptr)
            point->ioBehavior = io;
        return point;
    }
}

TEST (SystemPoint, TheKindsByObjectID)
{
    // Each row gives the point type, the GUI ID, the cable ID, the element name prefix and the
    // kind name.
    struct Row { VelmarIOType type; int gui; VelmarObjectID cable; const char* prefix; const char* kindName; };
    const Row rows[] = {
        { 4, 501102, 290004, "SA", "XSystemAudioIO" }, { 5, 501103, 290005, "SL", "XSystemLogicIO" },
        { 8, 501104, 290008, "SC", "XSystemControlIO" }, { 2, 501105, 290002, "NA", "XSystemNetworkAudioIO" },
        { 3, 501106, 290003, "NL", "XSystemNetworkLogicIO" }, { 7, 501107, 290007, "NC", "XSystemNetworkControlIO" },
        { 10, 501108, 290010, "S232", "XSystemRS232IO" }, { 11, 501109, 290011, "S485", "XSystemRS485IO" },
        { 12, 501110, 290012, "SPOT", "XSystemPotIO" }, { 9, 501111, 290009, "SE", "XSystemEthernetIO" },
        { 13, 501112, 290013, "DD", "XSystemDanteConnectionDetailIO" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kindName);
        // The object ID is 280000 plus the type; type 4 gives 280004, and its cable is 290004.
        auto point = make<XSystemIO> (280000 + row.type);
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (point->pointType, row.type);
        EXPECT_EQ (point->guiObjectID, row.gui);
        EXPECT_EQ (point->XgetLinkObjectID(), row.cable);
        EXPECT_EQ (point->XgetKindName(), row.kindName);
        const juce::String prefix (row.prefix);
        // Direction 7 is not 0 or 1, and it too gives the _INOUT name.
        const std::pair<int, const char*> names[] = { { 0, "_IN" }, { 1, "_OUT" }, { 2, "_INOUT" }, { 7, "_INOUT" } };
        for (const auto& name : names)
        {
            point->ioBehavior = name.first;
            EXPECT_EQ (point->XgetElementName(), prefix + name.second);
        }
        // Its cables are of its own kind.
        std::unique_ptr<XBaseObject> cable (XBaseObject::XcreateObject (point->XgetLinkObjectID(), point.get(), nullptr));
        EXPECT_NE (dynamic_cast<XSystemLink*> (cable.get()), nullptr);
    }
    // 80002 builds the base point, which has its own GUI ID and cable ID outside the 28xxxx and
    // 29xxxx ranges.
    auto base = make<XSystemIO> (80002);
    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->guiObjectID, 501101);
    EXPECT_EQ (base->XgetLinkObjectID(), 90002);
}

// An output writes its cables inside its element; the three network kinds put the end tag on
// a line of its own.
TEST (SystemPoint, AnOutputWritesItsCablesAndItsEndTagByKind)
{
    // Every kind except the Dante detail kind (13), which is tested in its own file.
    for (VelmarIOType type : { 4, 5, 8, 9, 10, 11, 12, 2, 3, 7 })
    {
        SCOPED_TRACE (type);
        auto point = makePoint (type, VELMAR_IO_OUTPUT);
        ASSERT_NE (point, nullptr);
        point->label = "Out & \"1\"";
        juce::String cables;
        for (int n = 0; n < 2; ++n)
        {
            auto* cable = dynamic_cast<XSystemLink*> (XBaseObject::XcreateObject (point->XgetLinkObjectID(), point.get(), nullptr));
            ASSERT_NE (cable, nullptr);
            // The cables get destinations 1 and 2, and each cable's own text is collected in order
            // so that the point's text must contain them exactly.
            cable->destInIndex = n + 1;
            cable->cableID = "C" + juce::String (n);
            ASSERT_TRUE (point->XaddOutputLink (cable));
            cables << elementText (*cable);
        }
        const auto name = point->XgetElementName();
        // Types 2, 3 and 7 are the network kinds.
        const bool network = type == 2 || type == 3 || type == 7;
        bool ok = false;
        const auto text = elementText (*point, &ok);
        EXPECT_TRUE (ok);
        EXPECT_TRUE (text.startsWith ("\n<" + name + " DEF_ID=\"" + juce::String (280000 + type) + "\"")) << text;
        EXPECT_TRUE (text.contains (" LBL=\"Out &amp; &quot;1&quot;\"")) << text;
        // For type 2 the text must end with ">" + cables + "\n</NA_OUT>", and for type 4 with ">"
        // + cables + "</SA_OUT>".
        EXPECT_TRUE (text.endsWith (">" + cables + (network ? "\n</" : "</") + name + ">")) << text;

        // Read back: the same element again, the cables in order.
        auto again = makePoint (type, VELMAR_IO_INPUT);
        ASSERT_TRUE (again->XloadXML (parse (text).get()));
        EXPECT_EQ (again->ioBehavior, VELMAR_IO_OUTPUT);
        ASSERT_EQ (again->outputLinks.size(), 2);
        // The second cable was written with destination 2.
        EXPECT_EQ (again->outputLinks[1]->destInIndex, 2);
        EXPECT_EQ (elementText (*again), text);
    }
}

TEST (SystemPoint, AnInputIgnoresCableChildrenAndAnInOutOwnsThem)
{
    // The same two cable children are used for both reads.
    const juce::String children ("<SA_LNK DEF_ID=\"290004\" DSTIDX=\"1\"/><SA_LNK DEF_ID=\"290004\" DSTIDX=\"2\"/>");
    auto input = makePoint (4, VELMAR_IO_INPUT);
    // An input reads its element without error but keeps neither cable.
    EXPECT_TRUE (input->XloadXML (parse ("<SA_IN DEF_ID=\"280004\" IO=\"0\">" + children + "</SA_IN>").get()));
    EXPECT_TRUE (input->outputLinks.isEmpty());
    EXPECT_TRUE (input->inOutSourceLinks.isEmpty());

    auto inOut = makePoint (4, VELMAR_IO_INPUT);
    EXPECT_TRUE (inOut->XloadXML (parse ("<SA_INOUT DEF_ID=\"280004\" IO=\"2\">" + children + "</SA_INOUT>").get()));
    EXPECT_TRUE (inOut->outputLinks.isEmpty());
    // A two-way point keeps the cables as in-out source links, and their owner is the point
    // itself.
    ASSERT_EQ (inOut->inOutSourceLinks.size(), 2);
    EXPECT_EQ (inOut->inOutSourceLinks[0]->XgetOwnerPoint(), inOut.get());
}

// Which cable children an output point reads.
TEST (SystemPoint, CableChildrenByNameCaseDefIDSpellingAndTheNoObjectID)
{
    // Element names match in any case, the DEF_ID attribute name must match exactly, an unknown or
    // missing DEF_ID is skipped, other kinds' cable names are skipped, and a bare LNK is accepted.
    struct Case { VelmarIOType type; const char* children; bool loads; int cables; };
    const Case cases[] = {
        { 4, "<SA_LNK DEF_ID=\"290004\"/>", true, 1 },
        { 4, "<sa_lnk DEF_ID=\"290004\"/><Sa_Lnk DEF_ID=\"290004\"/>", true, 2 },
        { 4, "<SA_LNK def_id=\"290004\"/><SA_LNK Def_Id=\"290004\"/>", true, 0 },
        { 4, "<SA_LNK DEF_ID=\"9999999\"/><SA_LNK/>", true, 0 },
        { 4, "<SL_LNK DEF_ID=\"290005\"/><NA_LNK DEF_ID=\"290002\"/>", true, 0 },
        { 4, "<LNK DEF_ID=\"290004\"/>", true, 1 },
        { 12, "<spot_lnk DEF_ID=\"290012\"/>", true, 1 },
        { 10, "<S232_LNK DEF_ID=\"290010\"/><S232_LNK DEF_ID=\"290010\"/>", true, 2 },
        { 2, "<NA_LNK DEF_ID=\"290002\" CABLE=\"x\"/>", true, 1 },
        // A DEF_ID the factory does not build, or that is not a cable, fails the point.
        { 4, "<SA_LNK DEF_ID=\"123456\"/>", false, 0 },
        { 4, "<SA_LNK DEF_ID=\"280004\"/>", false, 0 },
        { 4, "<SA_LNK DEF_ID=\"70000\"/>", false, 0 },
        { 4, "<SA_LNK DEF_ID=\"abc\"/>", false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        auto point = makePoint (c.type, VELMAR_IO_OUTPUT);
        const auto name = point->XgetElementName();
        // The wrapper takes its element name from the point, so it always matches that kind's
        // name.
        auto element = parse ("<" + name + " DEF_ID=\"" + juce::String (280000 + c.type) + "\" IO=\"1\">" + c.children + "</" + name + ">");
        EXPECT_EQ (point->XloadXML (element.get()), c.loads);
        if (c.loads)
        {
            EXPECT_EQ (point->outputLinks.size(), c.cables);
        }
    }
}

TEST (SystemPoint, ACableThatCannotBeAddedIsLoggedAndFailsTheRead)
{
    LogCapture log;
    RefusingAudioIO point;
    // The point is not built by the factory, so it is initialized by hand and set to output before
    // the read.
    point.XobjectInitialize();
    point.ioBehavior = VELMAR_IO_OUTPUT;
    EXPECT_FALSE (point.XloadXML (parse ("<SA_OUT DEF_ID=\"280004\" IO=\"1\"><SA_LNK DEF_ID=\"290004\"/></SA_OUT>").get()));
    // The log line's text, including its wording, is compared exactly.
    EXPECT_TRUE (log.lines().contains ("XSystemAudioIO::XloadXML: Error Adding OLD Link.")) << log.lines().joinIntoString ("\n");
}

TEST (SystemPoint, TheDanteChannelIndexIsWrittenWhenNotZeroAndReadBack)
{
    // Each case gives a Dante index and the attribute it must write, or null when none is written.
    struct Case { juce::int32 index; const char* attribute; };
    const Case cases[] = {
        { 0, nullptr }, { -3, " DANTE_IDX=\"-3\"" }, { 5, " DANTE_IDX=\"5\"" },
        { std::numeric_limits<juce::int32>::max(), " DANTE_IDX=\"2147483647\"" },
        { std::numeric_limits<juce::int32>::min(), " DANTE_IDX=\"-2147483648\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        auto point = make<XSystemNetworkAudioIO> (280002);
        point->ioBehavior = VELMAR_IO_INPUT;
        point->danteIndex = c.index;
        // attributeText writes only the attribute chain, so a non-zero index must be the last
        // attribute in it.
        const auto attributes = attributeText (*point);
        if (c.attribute == nullptr)
            EXPECT_FALSE (attributes.contains ("DANTE_IDX")) << attributes;
        else
            EXPECT_TRUE (attributes.endsWith (c.attribute)) << attributes;
        auto again = make<XSystemNetworkAudioIO> (280002);
        // The index starts at 99 so the read must overwrite it, including with 0 when the
        // attribute is absent.
        again->danteIndex = 99;
        // The written chain is wrapped in an NA_IN element to be read back.
        EXPECT_TRUE (again->XloadXMLAttribute (parse ("<NA_IN" + attributes + "/>").get()));
        EXPECT_EQ (again->danteIndex, c.index);
    }
    // Missing or not a number: 0.
    auto point = make<XSystemNetworkAudioIO> (280002);
    point->danteIndex = 4;
    EXPECT_TRUE (point->XloadXMLAttribute (parse ("<NA_IN DANTE_IDX=\"x\"/>").get()));
    EXPECT_EQ (point->danteIndex, 0);
    point->danteIndex = 4;
    // A lower-case attribute name is not read, so the index falls back to 0 as if the attribute
    // were missing.
    EXPECT_TRUE (point->XloadXMLAttribute (parse ("<NA_IN dante_idx=\"7\"/>").get()));
    EXPECT_EQ (point->danteIndex, 0);
}

TEST (SystemPoint, AFailedWriteReportsFalse)
{
    // Covers an audio point, a network audio point and a Dante detail point.
    for (VelmarIOType type : { 4, 2, 13 })
    {
        auto point = makePoint (type, VELMAR_IO_OUTPUT);
        auto stream = failingStream();
        EXPECT_FALSE (point->XupdateXML (stream.get(), false, false, false)) << type;
    }
}

// Where the Dante channel feeding an input comes from.
TEST (SystemPoint, TheConnectedDanteSourceIsTheFeedingDesignDevicesChannel)
{
    XSystemViewFixture fixture;
    ASSERT_NE (fixture.device, nullptr);
    auto* rack = fixture.destinationRack;
    juce::Array<XSystemNetworkAudioIO*> danteInputs;
    for (auto* point : rack->inputPoints)
        if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (point))
            if (dante->XisInput())
                danteInputs.add (dante);
    // The fixture's destination rack has exactly two network audio inputs.
    ASSERT_EQ (danteInputs.size(), 2);
    // Both strings start as "x" so that each call must show it clears them.
    juce::String device ("x"), channel ("x");
    // Fed by a system block: nothing.
    danteInputs[0]->XgetConnectedDanteSourceInfo (device, channel);
    EXPECT_EQ (device + channel, "");
    // Fed by the unmapped design device: no device name, the channel's label.
    danteInputs[1]->XgetConnectedDanteSourceInfo (device, channel);
    EXPECT_EQ (device, "");
    // The expected label holds a non-ASCII character given as UTF-8 bytes, so the text comparison
    // covers that encoding.
    EXPECT_EQ (channel, juce::String::fromUTF8 ("Bus \xc3\x84"));
    // An output, and an input without a cable: nothing.
    auto* output = dynamic_cast<XSystemNetworkAudioIO*> (fixture.sourceRack->outputPoints[0]);
    ASSERT_NE (output, nullptr);
    // channel is reset before each remaining call; device was already cleared by the previous
    // call.
    channel = "x";
    output->XgetConnectedDanteSourceInfo (device, channel);
    EXPECT_EQ (device + channel, "");
    auto lone = make<XSystemNetworkAudioIO> (280002);
    channel = "x";
    lone->XgetConnectedDanteSourceInfo (device, channel);
    EXPECT_EQ (device + channel, "");
}

} // namespace xsystemiotest
