/*
 * Checks the point objects the factory builds for point IDs: their type number, link kind and
 * starting compile state, the XML element names they write for each behaviour, which link elements
 * they accept when reading, that cloning and loading reset compile state, and the HATCH symbols
 * they draw into DXF. Points come from XBaseObject::XcreateObject through makePoint, and their XML
 * text comes back through writePoint. hatches reduces DXF output to edge-count and colour pairs
 * that can be compared. Modules and links between them come from the ModuleTest fixture's make and
 * link.
 */
#include "modules/ModuleTestSupport.h"
#include "export/XDxfDocWriter.h"

namespace xmodulepointstest
{

using namespace moduletest;

namespace
{
    // Ownership moves from the base-typed holder to the returned XIO holder only after the cast,
    // and the failure message names the ID that did not give a point.
    std::unique_ptr<XIO> makePoint (VelmarObjectID id, XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, parent, nullptr));
        auto* point = dynamic_cast<XIO*> (object.get());
        EXPECT_NE (point, nullptr) << id;
        object.release();
        return std::unique_ptr<XIO> (point);
    }

    // Every write in this file passes the same three flags; the expected texts below show that the
    // result starts with a newline before the element.
    juce::String writePoint (XIO& point, const juce::File& file)
    {
        return writeToText (file, [&] (juce::FileOutputStream* s) { return point.XupdateXML (s, true, false, false); });
    }

    // The HATCH entities of a DXF text: (edge count, colour) in order.
    juce::StringArray hatches (const juce::String& dxf)
    {
        juce::StringArray result;
        const auto lines = juce::StringArray::fromLines (dxf);
        // Scans group-code and value line pairs; a HATCH starts where a 0 code is followed by the
        // word HATCH, and i + 1 < size keeps that lookahead in range.
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].trim() == "0" && lines[i + 1].trim() == "HATCH")
            {
                juce::String colour;
                int edges = 0;
                // Walks the entity's pairs until the next 0 code; the j > i + 2 test lets the
                // first pair be read even if its code is 0, and stepping by two assumes
                // well-formed code and value pairs.
                for (int j = i + 2; j + 1 < lines.size() && ! (lines[j].trim() == "0" && j > i + 2); j += 2)
                {
                    // Group 420 is read as an integer and written in lower-case hex without
                    // padding, so 0x0c0c40 appears as c0c40 in the table below; a later 420 in the
                    // same entity overwrites an earlier one.
                    if (lines[j].trim() == "420")
                        colour = juce::String::toHexString (lines[j + 1].trim().getIntValue());
                    // Group 93 gives the edge count; an entity without it reports 0 edges, and one
                    // without a 420 reports an empty colour.
                    if (lines[j].trim() == "93")
                        edges = lines[j + 1].trim().getIntValue();
                }
                result.add (juce::String (edges) + ":" + colour);
            }
        return result;
    }
}

class XModulePointsTest : public ModuleTest {};

TEST_F (XModulePointsTest, KindsTypesLinksAndStartingCompileState)
{
    // Each row gives point ID, expected pointType, link object ID, link element name and whether
    // the point is compilable; the last three rows reuse the link kinds of 280000, 280001 and
    // 280006 but are physical points.
    const struct { VelmarObjectID id; int type; VelmarObjectID link; const char* linkClass; bool compilable; } kinds[] = {
        { 280000, 0, 290000, "LA_LNK", true }, { 280001, 1, 290001, "LL_LNK", true }, { 280006, 6, 290006, "LC_LNK", true },
        { 280017, 17, 290014, "CL_LNK", true }, { 280018, 18, 290015, "CN_LNK", true }, { 280019, 19, 290016, "CB_LNK", true },
        { 280014, 14, 290000, "LA_LNK", false }, { 280015, 15, 290001, "LL_LNK", false }, { 280016, 16, 290006, "LC_LNK", false },
    };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.id);
        auto point = makePoint (k.id);
        EXPECT_EQ (point->pointType, k.type);
        EXPECT_EQ (point->XgetLinkObjectID(), k.link);
        EXPECT_TEXT (point->XgetLinkElementName(), k.linkClass);
        auto* compilable = dynamic_cast<XCompilableIO*> (point.get());
        EXPECT_EQ (compilable != nullptr, k.compilable);
        // Each kind in the table must be exactly one of compilable or physical.
        EXPECT_EQ (dynamic_cast<XDSPPhysicalIO*> (point.get()) != nullptr, ! k.compilable);
        if (compilable != nullptr)
        {
            // A fresh compilable point has hop count -1, buffer 0xFFFF and its buffer marked
            // released; the link built from the same row must start with the same buffer state.
            EXPECT_EQ (compilable->hopCount, -1);
            EXPECT_EQ (compilable->ioBuffer, 0xFFFF);
            EXPECT_TRUE (compilable->bufferReleased);
        }
        std::unique_ptr<XBaseObject> link (XBaseObject::XcreateObject (k.link, nullptr, nullptr));
        auto* compilableLink = dynamic_cast<XCompilableLink*> (link.get());
        ASSERT_NE (compilableLink, nullptr);
        EXPECT_EQ (compilableLink->ioBuffer, 0xFFFF);
        EXPECT_TRUE (compilableLink->bufferReleased);
    }
}

TEST_F (XModulePointsTest, ElementNamesByBehaviour)
{
    auto point = makePoint (280001);
    // With its default behaviour, 280001 writes an empty LL_IN element that carries only DEF_ID
    // and PT, the point type.
    EXPECT_TEXT (writePoint (*point, file ("a.xml")), "\n<LL_IN DEF_ID=\"280001\" PT=\"1\"></LL_IN>");
    point = makePoint (280019);
    point->ioBehavior = VELMAR_IO_INOUT;
    EXPECT_TRUE (writePoint (*point, file ("b.xml")).startsWith ("\n<CB_INOUT "));
    // The IO value 7 is loaded and then set again directly; the writer must still name the element
    // INOUT, as it does for VELMAR_IO_INOUT.
    auto element = juce::XmlDocument::parse ("<LA_IN DEF_ID=\"280000\" IO=\"7\"/>");
    point = makePoint (280000);
    point->XloadXML (element.get());
    point->ioBehavior = 7;
    EXPECT_TRUE (writePoint (*point, file ("c.xml")).startsWith ("\n<LA_INOUT "));
    point = makePoint (280016);
    point->ioBehavior = VELMAR_IO_OUTPUT;
    // A physical point with link kind LC must write the PC prefix, not LC.
    EXPECT_TRUE (writePoint (*point, file ("d.xml")).startsWith ("\n<PC_OUT "));
}

TEST_F (XModulePointsTest, LinksAreReadByTheirOwnKindAndElement)
{
    auto* a = make (C_gain, 1);
    auto* b = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 2, 1);
    // Both links leave output 0 of a, so one output point holds two links and its text must carry
    // two LA_LNK children before the closing tag.
    link (a, 0, b, 0);
    link (a, 0, b, 1);
    const auto text = writePoint (*a->outputPoints[0], file ("out.xml"));
    EXPECT_TRUE (text.startsWith ("\n<LA_OUT DEF_ID=\"280000\""));
    // A first and a last LA_LNK at different positions prove there are at least two of them.
    EXPECT_EQ (text.indexOf ("\n<LA_LNK") >= 0 && text.lastIndexOf ("\n<LA_LNK") > text.indexOf ("\n<LA_LNK"), true);
    EXPECT_TRUE (text.endsWith ("\n</LA_LNK></LA_OUT>"));

    // Read back into a fresh output point: two links.
    auto element = juce::XmlDocument::parse (text);
    ASSERT_NE (element, nullptr);
    auto point = makePoint (280000, a);
    ASSERT_TRUE (point->XloadXML (element.get()));
    EXPECT_EQ (point->outputLinks.size(), 2);

    // Each row gives the XML, whether XloadXML must succeed, and how many output links it must
    // keep: a lower-case link element is still read, a link without DEF_ID and one with an unknown
    // ID are passed over without failing, an input element keeps no output links, and the three
    // non-link IDs fail the load.
    const struct { const char* xml; bool loads; int links; } cases[] = {
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><la_lnk DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\"/></LA_OUT>", true, 1 },
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK SRCID=\"1\" DSTID=\"2\"/><LA_LNK DEF_ID=\"9999999\"/></LA_OUT>", true, 0 },
        { "<LA_IN DEF_ID=\"280000\"><LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\"/></LA_IN>", true, 0 },
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"123456\"/></LA_OUT>", false, 0 },
        // Not a link kind: refused before anything is built.
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"130001\"/></LA_OUT>", false, 0 },
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"1\"/></LA_OUT>", false, 0 },
        // The class follows the element's own DEF_ID.
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"290014\" SRCID=\"1\" DSTID=\"2\"/></LA_OUT>", true, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto e = juce::XmlDocument::parse (c.xml);
        auto p = makePoint (280000, a);
        EXPECT_EQ (p->XloadXML (e.get()), c.loads);
        if (c.loads)
        {
            EXPECT_EQ (p->outputLinks.size(), c.links);
        }
    }
    EXPECT_EQ (countLog ("XBaseObject->XcreateObject"), 0);   // no other kind reached the factory
    // Three lines are expected across all rows, as many as there are rows whose load fails.
    EXPECT_EQ (countLog ("XIO::XloadXML: Object of a link element is not a link, object ID "), 3);

    // An in/out byte-stream point reads its links as in/out source links.
    auto inOut = makePoint (280019, a);
    auto e = juce::XmlDocument::parse ("<CB_INOUT DEF_ID=\"280019\" IO=\"2\"><CB_LNK DEF_ID=\"290016\" SRCID=\"1\" DSTID=\"2\"/></CB_INOUT>");
    ASSERT_TRUE (inOut->XloadXML (e.get()));
    EXPECT_EQ (inOut->inOutSourceLinks.size(), 1);
}

TEST_F (XModulePointsTest, PhysicalPointsReadTheLocalLinkElements)
{
    auto* card = make<XDSPPhysicalIOCardComponent> (C_analogInCard, 1);
    // These rows follow the logical table: lower-case names and unknown IDs behave as they do for
    // 280000, an input element keeps no links, and each physical kind accepts its logical link
    // element.
    const struct { VelmarObjectID id; const char* xml; int links; } cases[] = {
        { 280014, "<PA_OUT DEF_ID=\"280014\" IO=\"1\"><la_lnk DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\"/></PA_OUT>", 1 },
        { 280014, "<PA_OUT DEF_ID=\"280014\" IO=\"1\"><LA_LNK DEF_ID=\"9999999\"/></PA_OUT>", 0 },
        { 280014, "<PA_IN DEF_ID=\"280014\"><LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\"/></PA_IN>", 0 },
        // The physical kinds' own names are not link elements.
        { 280014, "<PA_OUT DEF_ID=\"280014\" IO=\"1\"><PA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\"/></PA_OUT>", 0 },
        { 280015, "<PL_OUT DEF_ID=\"280015\" IO=\"1\"><LL_LNK DEF_ID=\"290001\" SRCID=\"1\" DSTID=\"2\"/></PL_OUT>", 1 },
        { 280016, "<PC_OUT DEF_ID=\"280016\" IO=\"1\"><LC_LNK DEF_ID=\"290006\" SRCID=\"1\" DSTID=\"2\"/></PC_OUT>", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto e = juce::XmlDocument::parse (c.xml);
        auto p = makePoint (c.id, card);
        // Every row must load, even the PA_LNK one whose link is dropped.
        EXPECT_TRUE (p->XloadXML (e.get()));
        EXPECT_EQ (p->outputLinks.size(), c.links);
    }

    // An in/out logic point attaches an old link as in/out source and writes PL_INOUT.
    auto inOut = makePoint (280015, card);
    auto e = juce::XmlDocument::parse ("<PL_INOUT DEF_ID=\"280015\" IO=\"2\"><LL_LNK DEF_ID=\"290001\" SRCID=\"1\" DSTID=\"2\"/></PL_INOUT>");
    ASSERT_TRUE (inOut->XloadXML (e.get()));
    EXPECT_EQ (inOut->inOutSourceLinks.size(), 1);
    EXPECT_TRUE (writePoint (*inOut, file ("pl.xml")).startsWith ("\n<PL_INOUT "));
}

TEST_F (XModulePointsTest, LoadingAndCloningNeverCarryCompileState)
{
    auto* a = make (C_gain, 1);
    auto* b = make (C_gain, 2);
    link (a, 0, b, 0);
    // Output 0 of a gets compile state that differs from every starting value, so a copy that
    // carried any of it would fail.
    out (a, 0)->hopCount = 4;
    out (a, 0)->ioBuffer = 0x1234;
    out (a, 0)->bufferReleased = false;

    auto clone = makePoint (280000, a);
    // The clone goes into a fresh point with a as parent, and the copied link must also start with
    // buffer 0xFFFF.
    a->outputPoints[0]->XobjectClone (clone.get(), true);
    auto* copy = dynamic_cast<XCompilableIO*> (clone.get());
    EXPECT_EQ (copy->hopCount, -1);
    EXPECT_EQ (copy->ioBuffer, 0xFFFF);
    EXPECT_TRUE (copy->bufferReleased);
    ASSERT_EQ (copy->outputLinks.size(), 1);
    EXPECT_EQ (dynamic_cast<XCompilableLink*> (copy->outputLinks[0])->ioBuffer, 0xFFFF);

    const auto text = writePoint (*a->outputPoints[0], file ("a.xml"));
    // 4660 is 0x1234 in decimal, so the written text must hold no trace of the ioBuffer set above;
    // reading it back into a new point must again give 0xFFFF.
    EXPECT_FALSE (text.contains ("4660"));
    auto e = juce::XmlDocument::parse (text);
    auto loaded = makePoint (280000, a);
    loaded->XloadXML (e.get());
    EXPECT_EQ (dynamic_cast<XCompilableIO*> (loaded.get())->ioBuffer, 0xFFFF);
}

TEST_F (XModulePointsTest, DxfSymbolsByKindBehaviourAndConnection)
{
    // Each row gives point ID, ioBehavior, isConnected, and the expected HATCH list as
    // edges:colour pairs joined by commas, empty when the pin draws no hatch.
    struct Case { VelmarObjectID id; int behaviour; bool connected; const char* expected; };
    // For 280000 the connected row uses one colour and both unconnected rows another; 280006 draws
    // two hatches whose order swaps between behaviours 1 and 0; physical 280016 changes colour
    // with connection; behaviour 2 on 280001 and 280015 draws none.
    const Case cases[] = {
        { 280000, 1, true, "8:ffb8c4" },
        { 280000, 0, false, "8:93777b" },
        { 280000, 2, false, "8:93777b" },
        { 280001, 1, false, "3:93777b" },
        { 280001, 2, false, "" },
        { 280006, 1, true, "3:ffb8c4,8:ffb8c4" },
        { 280006, 0, true, "8:ffb8c4,3:ffb8c4" },
        { 280017, 0, false, "3:93777b" },
        { 280014, 0, true, "8:2020a0" },
        { 280015, 2, false, "" },
        { 280016, 1, true, "3:2020a0,8:2020a0" },
        { 280016, 1, false, "3:c0c40,8:c0c40" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + "/" + juce::String (c.behaviour));
        auto point = makePoint (c.id);
        point->ioBehavior = c.behaviour;
        point->isConnected = c.connected;
        const auto target = file ("pin.dxf");
        const auto text = writeToText (target, [&] (juce::FileOutputStream* s)
        {
            juce::Point<int> position (100, 200), size (40, 10);
            juce::uint32 handle = 10;
            // 0x123456 is passed as the last argument, yet no expected colour equals 123456, so in
            // these rows the hatch colours do not come from it.
            return point->XprintDXFAttribute (s, &position, &size, handle, 0x123456);
        });
        EXPECT_TEXT (hatches (text).joinIntoString (","), c.expected);
        // Every row, including those without a hatch, must write an MTEXT entity.
        EXPECT_TRUE (text.contains ("MTEXT"));
    }
}

} // namespace xmodulepointstest
