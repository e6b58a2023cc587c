/*
 * The first test writes the fixture project, checks the file's header, its validity under xmllint
 * and that every point and cable element kind appears in it. It then reads the file back, writes
 * it again and requires exactly the same text. For three named components it compares point
 * counts, input point IDs and each cable's describe string, in the order cablesOf gives. The
 * second test inserts a Dante detail point before every closing COMPONENT tag and requires the
 * reloaded project to write the original text.
 */
#include "systemview/SystemViewModelSupport.h"

namespace xsystemviewroundtriptest
{

using namespace systemviewtest;

namespace
{
    // Every cable a component's points own, in point and list order.
    juce::Array<XSystemLink*> cablesOf (XConnectivityComponent& component)
    {
        juce::Array<XSystemLink*> result;
        // Cables are collected from input points first, then output points; for each point its
        // outputLinks come before its inOutSourceLinks. A link that is not an XSystemLink is added
        // as null.
        for (auto* list : { &component.inputPoints, &component.outputPoints })
            for (auto* point : *list)
                for (auto* links : { &point->outputLinks, &point->inOutSourceLinks })
                    for (auto* link : *links)
                        result.add (dynamic_cast<XSystemLink*> (link));
        return result;
    }

    // Folds a cable's object ID, both resolved ends, link behaviour, stored component IDs and
    // indices, and all five texts into one string, so two cables compare equal in every one of
    // those fields at once.
    juce::String describe (XSystemLink* cable)
    {
        if (cable == nullptr)
            return "not a system cable";
        auto* source = cable->XgetOwnerPoint();
        auto* destination = cable->XgetAttachedDestinationPoint();
        // An end is shown as "-" when there is no point and "?" when its parent is not a
        // connectivity component. Otherwise it shows the owner's name plus the input index, or the
        // output index if the point is not an input.
        auto index = [] (XIO* point)
        {
            if (point == nullptr)
                return juce::String ("-");
            auto* owner = dynamic_cast<XConnectivityComponent*> (point->XgetParentComponent());
            if (owner == nullptr)
                return juce::String ("?");
            const int in = owner->inputPoints.indexOf (point);
            return owner->name + (in >= 0 ? " in " + juce::String (in) : " out " + juce::String (owner->outputPoints.indexOf (point)));
        };
        return juce::String (cable->objectID) + " " + index (source) + " -> " + index (destination) + " | " + juce::String (cable->linkBehavior)
             + " " + juce::String (cable->sourceCompID) + ":" + juce::String (cable->sourceOutIndex) + " " + juce::String (cable->destCompID)
             + ":" + juce::String (cable->destInIndex) + " | " + cable->cableID + "|" + cable->cableType + "|" + cable->cableLength + "|"
             + cable->cableDescription + "|" + cable->cableColour;
    }

    XConnectivityComponent* childNamed (XProjectContainer& project, const juce::String& name)
    {
        // Returns the first connectivity component with that name, or null if there is none.
        for (auto* child : project.children)
            if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
                if (component->name == name)
                    return component;
        return nullptr;
    }
}

TEST (SystemViewFixture, TheProjectIsWrittenReadAndWrittenIdentically)
{
    LogCapture log;
    XSystemViewFixture fixture;
    ASSERT_NE (fixture.device, nullptr);
    // The fixture builds 21 cables and none of them may be null.
    ASSERT_EQ (fixture.cables.size(), 21);
    for (auto* cable : fixture.cables)
        ASSERT_NE (cable, nullptr);

    const auto firstFile = testFile ("system1.xml");
    const auto first = fixture.XwriteProjectFile (firstFile);
    // On failure the first 200 characters of the file are printed.
    ASSERT_TRUE (first.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER XML_TYPE=\"1\"")) << first.substring (0, 200);
    EXPECT_TRUE (first.endsWith ("</VELMAR>"));
    EXPECT_TRUE (xmllintAccepts (firstFile));
    // Every point element and cable element of the ten kinds is in the file.
    for (const char* prefix : { "SA", "SL", "SC", "NA", "NL", "NC", "SE", "SPOT", "S232", "S485" })
        for (const char* suffix : { "_IN ", "_OUT ", "_INOUT ", "_LNK " })
            EXPECT_TRUE (first.contains ("<" + juce::String (prefix) + suffix)) << prefix << suffix;
    // The written file must contain a Dante index and an escaped ampersand in a cable text.
    EXPECT_TRUE (first.contains (" DANTE_IDX=\"1\""));
    EXPECT_TRUE (first.contains ("&amp; spare"));

    auto loaded = XSystemViewFixture::XreadProject (first);
    ASSERT_NE (loaded, nullptr);
    const auto second = XSystemViewFixture::XwriteProjectFile (*loaded, testFile ("system2.xml"));
    // The second write must match the first one byte for byte.
    EXPECT_EQ (second, first);

    // The same cables on the same point indices, with their texts.
    for (const char* name : { "Source rack", "Destination rack", "Processor" })
    {
        SCOPED_TRACE (name);
        auto* before = childNamed (*fixture.project, name);
        auto* after = childNamed (*loaded, name);
        ASSERT_TRUE (before != nullptr && after != nullptr);
        EXPECT_EQ (typeid (*before), typeid (*after));
        ASSERT_EQ (before->inputPoints.size(), after->inputPoints.size());
        ASSERT_EQ (before->outputPoints.size(), after->outputPoints.size());
        for (int i = 0; i < before->inputPoints.size(); ++i)
            EXPECT_EQ (before->inputPoints[i]->objectID, after->inputPoints[i]->objectID) << i;
        const auto cablesBefore = cablesOf (*before);
        const auto cablesAfter = cablesOf (*after);
        ASSERT_EQ (cablesBefore.size(), cablesAfter.size());
        for (int i = 0; i < cablesBefore.size(); ++i)
        {
            EXPECT_EQ (describe (cablesAfter[i]), describe (cablesBefore[i]));
            // Each reloaded cable must have found its destination point and carry two link points.
            EXPECT_NE (cablesAfter[i]->XgetAttachedDestinationPoint(), nullptr) << i;
            EXPECT_EQ (cablesAfter[i]->numLinkPoints, 2);
            EXPECT_EQ (cablesAfter[i]->xCoord[1], cablesBefore[i]->xCoord[1]);
        }
    }
    // Source rack owns 20 of the 21 cables.
    EXPECT_EQ (cablesOf (*childNamed (*loaded, "Source rack")).size(), 20);
    // Nothing may be logged during writing, reading or comparing.
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
}

// A block or device element holding Dante detail points: they are skipped, not read.
TEST (SystemViewFixture, AContainerSkipsDanteDetailPoints)
{
    XSystemViewFixture fixture;
    const auto text = fixture.XwriteProjectFile (testFile ("dd1.xml"));
    const juce::String detail ("<DD_OUT DEF_ID=\"280013\" IO=\"1\" NON_EDITABLE=\"TRUE\"><DD_LNK DEF_ID=\"290013\" DSTIDX=\"0\"/></DD_OUT>");
    // replace inserts the detail before every closing COMPONENT tag; the ASSERT_NE confirms that
    // at least one was found.
    auto withDetail = text.replace ("\n</COMPONENT>", detail + "\n</COMPONENT>");
    ASSERT_NE (withDetail, text);
    auto loaded = XSystemViewFixture::XreadProject (withDetail);
    ASSERT_NE (loaded, nullptr);
    // Matching the text written before the insertion shows that the detail points leave no trace
    // in the loaded project.
    EXPECT_EQ (XSystemViewFixture::XwriteProjectFile (*loaded, testFile ("dd2.xml")), text);
}

} // namespace xsystemviewroundtriptest
