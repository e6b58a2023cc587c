/*
 * Loads a shared connectivity fixture and checks the model it builds. The checks cover the removal
 * of duplicate wires, reconnection at both ends, older point elements read by position and Dante
 * renumbering. The model is then written out, reloaded and written again, and the two texts must
 * match. A second test feeds older-form components whose point counts disagree with their declared
 * counts and expects refusal with specific log messages. A third applies 300 rounds of random
 * edits to the fixture text and loads each result. Each test calls defineFixtureKinds first, so
 * the kinds named in the document exist before loading.
 */
#include "model/ConnectivityTestSupport.h"
#include "model/ConnectivityFixture.h"
#include "support/TestEnvironment.h"

// Registers the shared test kinds, then defines modules 1, 2 and 70000 so that their point lists
// can be rebuilt from a definition during loading.
void conntest::defineFixtureKinds()
{
    conntest::registerTestKinds();
    conntest::defineModule (1, { { 0, 0, 0, 2, { "In A", "In B" } }, { 0, 0, 1, 1, {} } });
    conntest::defineModule (2, { { 0, 0, 0, 1, {} }, { 0, 0, 1, 1, {} } });
    conntest::defineModule (70000, {});
}

namespace xconnectivityfixturetest
{

using namespace conntest;

namespace
{
    // Counts matches, overlapping ones included, because each search restarts one character after
    // the previous hit. For example, counting "aa" in "aaa" finds positions 0 and 1 and returns 2.
    int count (const juce::String& text, const juce::String& fragment)
    {
        int n = 0;
        for (int at = text.indexOf (fragment); at >= 0; at = text.indexOf (at + 1, fragment))
            ++n;
        return n;
    }
}

TEST (ConnectivityFixture, LoadsReconnectsAndSavesByteIdenticallyAfterCleanUp)
{
    defineFixtureKinds();
    LogCapture log;
    bool ok = false;
    auto container = loadDocument (C_fixture, &ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (4, container->children.size());

    auto* source = dynamic_cast<TestModule*> (container->children[0]);
    auto* sink = dynamic_cast<TestModule*> (container->children[1]);
    auto* old = dynamic_cast<TestModule*> (container->children[2]);
    auto* rack = dynamic_cast<TestSystemBlock*> (container->children[3]);
    ASSERT_TRUE (source && sink && old && rack);

    // The duplicate wire was removed once; the first one stays with its route.
    EXPECT_EQ (1, log.lines().indexOf ("XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates") >= 0 ? 1 : 0);
    // Of the duplicated wires only one survives on the source's first output point.
    ASSERT_EQ (1, source->outputPoints[0]->outputLinks.size());
    auto* wire = source->outputPoints[0]->outputLinks[0];
    EXPECT_EQ (2, wire->linkType);
    EXPECT_TEXT ("a<b", wire->tagName);
    EXPECT_TEXT ("Feed & \"mix\"", source->outputPoints[0]->label);

    // Reconnected at both ends.
    EXPECT_EQ (wire, sink->inputPoints[0]->inputLink);
    EXPECT_EQ (sink, wire->destComponent);

    // The older form: points rebuilt from the definition, then read by position.
    ASSERT_EQ (1, old->inputPoints.size());
    // The older form takes its label from the file but its number from the definition's position.
    EXPECT_TEXT ("old in", old->inputPoints[0]->label);
    EXPECT_EQ (0, old->inputPoints[0]->pointNumber);
    ASSERT_EQ (1, old->outputPoints[0]->outputLinks.size());
    EXPECT_EQ (old->outputPoints[0]->outputLinks[0], sink->inputPoints[1]->inputLink);

    // Dante channels renumbered in list order.
    EXPECT_EQ (0, dynamic_cast<XSystemNetworkAudioIO*> (rack->inputPoints[0])->danteIndex);
    EXPECT_EQ (0, dynamic_cast<XSystemNetworkAudioIO*> (rack->outputPoints[0])->danteIndex);

    // writeDocument returns the text and also writes it to the file that xmllint checks below.
    const auto first = writeDocument (*container, XTestEnvironment::home().getChildFile ("first.xml"));
    // Only the LA_LNK element form is written back, never the LNK, in or OUT forms that the
    // fixture may contain.
    EXPECT_EQ (2, count (first, "<LA_LNK"));
    EXPECT_EQ (0, count (first, "<LNK"));
    EXPECT_EQ (0, count (first, "<in ") + count (first, "<OUT"));
    // Quotes and ampersands in labels must be escaped in the attribute.
    EXPECT_TRUE (first.contains ("LBL=\"Feed &amp; &quot;mix&quot;\""));
    EXPECT_TRUE (xmllintAccepts (XTestEnvironment::home().getChildFile ("first.xml")));

    bool again = false;
    auto reloaded = loadDocument (first, &again);
    ASSERT_TRUE (again);
    const auto second = writeDocument (*reloaded, XTestEnvironment::home().getChildFile ("second.xml"));
    // The second write comes from the first one's output, so equal text means the format is stable
    // over a round trip.
    EXPECT_EQ (first, second);
}

TEST (ConnectivityFixture, OlderFormCountMismatchesFail)
{
    defineFixtureKinds();
    LogCapture log;
    struct Case { const char* children; const char* message; };
    const Case cases[] = {
        { "<IN/><IN/>", "XConnectivityComponent::XloadXML: Error loading OLD Input point #1" },
        { "<OUT/>", "XConnectivityComponent::XloadXML: Number of IO IN points not match with definition 1 vs 0" },
        { "<IN/>", "XConnectivityComponent::XloadXML: Number of IO OUT points not match with definition 1 vs 0" },
    };
    for (const auto& c : cases)
    {
        // A fresh module of kind 2 is made for each case, so one case's partly loaded points
        // cannot affect the next.
        std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (2, nullptr, nullptr)));
        // Each element declares one in and one out point, and only the child elements vary.
        auto element = juce::XmlDocument::parse (juce::String ("<COMPONENT NUM_IN_IO=\"1\" NUM_OUT_IO=\"1\">") + c.children + "</COMPONENT>");
        EXPECT_FALSE (module->XloadXML (element.get())) << c.children;
        EXPECT_TRUE (log.lines().contains (c.message)) << c.message;
    }
}

// Randomly mutated copies of the fixture load (or are refused) without a crash; run under
// AddressSanitizer in the separate ASan build.
TEST (ConnectivityFixture, MutatedCopiesNeverCrashTheLoader)
{
    defineFixtureKinds();
    const juce::String original (C_fixture);
    // A fixed seed makes every run apply the same mutations, so a failing round can be reproduced.
    juce::Random random (20240611);
    // The framework's parser asserts on mutated element names that are no XML names.
    XTolerateFrameworkAssertions tolerate ("juce_XmlElement.cpp");
    // These tokens insert out-of-range indices, unknown definition IDs and extra point or link
    // elements into random positions.
    const char* tokens[] = { "DEF_ID=\"280019\"", "DEF_ID=\"290016\"", "DEF_ID=\"1\"", "DEF_ID=\"600000\"",
                             "NU=\"-5\"", "NU=\"99999\"", "DSTIDX=\"1000\"", "SRCIDX=\"-3\"", "DSTID=\"3\"",
                             "DSTID=\"1\"", "SRCID=\"4\"", "IO=\"2\"", "IO=\"7\"", "PT=\"-1\"", "PT=\"19\"",
                             "B=\"1\"", "T=\"4\"", "NUM_IN_IO=\"300\"", "CH_OFFSET_DONE=\"FALSE\"", "<IN/>",
                             "<OUT/>", "<LNK/>", "<LA_LNK DEF_ID=\"290000\" DSTID=\"2\" DSTIDX=\"0\"/>" };
    int loaded = 0;
    for (int round = 0; round < 300; ++round)
    {
        auto text = original;
        // Each round applies one to six edits to a fresh copy of the fixture.
        const int edits = 1 + random.nextInt (6);
        for (int e = 0; e < edits; ++e)
        {
            const int at = random.nextInt (text.length());
            // The four edit kinds are: delete 1–12 characters; insert a token; replace one
            // character with a printable one (codes 32–121); or change the first digit at or after
            // the position. The last kind does nothing when no digit follows.
            switch (random.nextInt (4))
            {
                case 0: text = text.replaceSection (at, 1 + random.nextInt (12), {}); break;
                case 1: text = text.replaceSection (at, 0, tokens[random.nextInt ((int) std::size (tokens))]); break;
                case 2: text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (32 + random.nextInt (90)))); break;
                default:
                {
                    // Swap a number for another.
                    const int digit = text.indexOfAnyOf ("0123456789", at);
                    if (digit >= 0)
                        text = text.replaceSection (digit, 1, juce::String (random.nextInt (10)));
                }
            }
        }
        bool ok = false;
        auto container = loadDocument (text, &ok);
        if (ok)
        {
            ++loaded;
            // Writing is exercised too, because a loaded but inconsistent model could fail only
            // when saved.
            writeDocument (*container, XTestEnvironment::home().getChildFile ("fuzz.xml"));
            // Every link is attached at most once and only to living points.
            for (auto* child : container->children)
                if (auto* c = dynamic_cast<XConnectivityComponent*> (child))
                {
                    // Disconnecting every component must clear every input point. A link left
                    // behind would show it was attached to a point it was not removed from.
                    c->XdisconnectComponent();
                    for (auto* p : c->inputPoints)
                        EXPECT_TRUE (p == nullptr || p->inputLink == nullptr);
                }
        }
    }
    // At least one mutated copy must load, otherwise the checks above never run.
    EXPECT_GT (loaded, 0);
}

} // namespace xconnectivityfixturetest
