/*
 * Tests how a module builds its input and output points from a group definition, keeps the points
 * and wires that still fit when the repeat count changes, reads user point counts only in
 * user-point mode, and passes a propagated label down a chain of modules. describe renders each
 * point as "type/behaviour label gGroupType.groupIndex #pointNumber", so whole point lists are
 * compared as text.
 */
#include "model/ConnectivityTestSupport.h"

namespace xmoduleconnectivitytest
{

using namespace conntest;

namespace
{
    // An empty baseLabel leaves two spaces after the behaviour, as in "0/0  g0.0 #0".
    juce::StringArray describe (const juce::Array<XIO*>& points)
    {
        juce::StringArray result;
        for (auto* p : points)
            result.add (juce::String (p->pointType) + "/" + juce::String (p->ioBehavior) + " " + p->baseLabel + " g"
                        + juce::String (p->groupType) + "." + juce::String (p->groupIndex) + " #" + juce::String (p->pointNumber));
        return result;
    }
}

// The worked example: group 0 two inputs, group 1 "In"/"Out" repeated, group 3 one logic output.
TEST (XModuleConnectivity, WorkedExampleAndGrowingKeepsFittingPoints)
{
    registerTestKinds();
    // Each group row gives group, point type, behaviour, a count and a base label; group 1 is
    // repeated three times here, producing "In 1" to "In 3" and "Out 1" to "Out 3".
    defineModule (5, { { 0, 0, 0, 2, {} }, { 1, 0, 0, 1, { "In" } }, { 1, 0, 1, 1, { "Out" } }, { 3, 1, 1, 1, {} } },
                  true, { 3, 1, 2, 4 }, { 0 });
    RecordingContainer container;
    auto* module = add<TestModule> (container, 5, 1);
    auto* other = add<TestModule> (container, 5, 2);
    ASSERT_EQ (3, module->numInputGroups);
    // Both modules need their points before any wire between them can be made.
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    ASSERT_TRUE (other->XreConstructIOPointsFromDefinition());

    // Point numbers run through the whole list while groupIndex counts repeats, so "In 3" is g1.2
    // #4.
    EXPECT_EQ (toLines ({ "0/0  g0.0 #0", "0/0  g0.0 #1", "0/0 In 1 g1.0 #2", "0/0 In 2 g1.1 #3", "0/0 In 3 g1.2 #4" }),
               toLines (describe (module->inputPoints)));
    EXPECT_EQ (toLines ({ "0/1 Out 1 g1.0 #0", "0/1 Out 2 g1.1 #1", "0/1 Out 3 g1.2 #2", "1/1  g3.0 #3" }),
               toLines (describe (module->outputPoints)));
    // inOffset 2 matches the two group-0 inputs ahead of group 1; there are no group-0 outputs, so
    // outOffset is 0.
    EXPECT_EQ (2, module->inOffset);
    EXPECT_EQ (0, module->outOffset);
    EXPECT_TRUE (module->chOffsetDone);

    // Wires on input 4 and on outputs 2 and 3 (the logic output).
    auto* in4 = module->inputPoints[4];
    auto* out2 = module->outputPoints[2];
    auto* logicOut = module->outputPoints[3];
    // Wires other's output 0 to module input 4; the next two calls wire module outputs 2 and 3 to
    // other's inputs 0 and 1.
    ASSERT_NE (other->outputPoints[0]->XcreateNewOutputLink (2, 0, 1, 4), nullptr);
    ASSERT_NE (out2->XcreateNewOutputLink (1, 2, 2, 0), nullptr);
    logicOut->ioBehavior = 1;
    auto* logicLink = logicOut->XcreateNewOutputLink (1, 3, 2, 1);
    ASSERT_NE (logicLink, nullptr);
    in4->label = "kept label";

    juce::var four (4);
    // Four repeats append "In 4" and insert "Out 4" ahead of the logic output, which moves to #4.
    ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_INPUT, four));
    EXPECT_EQ (toLines ({ "0/0  g0.0 #0", "0/0  g0.0 #1", "0/0 In 1 g1.0 #2", "0/0 In 2 g1.1 #3", "0/0 In 3 g1.2 #4",
                          "0/0 In 4 g1.3 #5" }),
               toLines (describe (module->inputPoints)));
    EXPECT_EQ (toLines ({ "0/1 Out 1 g1.0 #0", "0/1 Out 2 g1.1 #1", "0/1 Out 3 g1.2 #2", "0/1 Out 4 g1.3 #3", "1/1  g3.0 #4" }),
               toLines (describe (module->outputPoints)));
    // Points that still fit stay the same objects, keeping their labels and wires.
    EXPECT_EQ (in4, module->inputPoints[4]);
    EXPECT_TEXT ("kept label", in4->label);
    EXPECT_NE (nullptr, in4->inputLink);
    EXPECT_EQ (out2, module->outputPoints[2]);
    EXPECT_EQ (1, out2->outputLinks.size());
    // The replaced logic output took its wire with it.
    EXPECT_EQ (nullptr, other->inputPoints[1]->inputLink);
    EXPECT_EQ (6, module->numInputs);
    EXPECT_EQ (5, module->numOutputs);

    // Lowering to 0 drops group 1; group 3 follows group 0 directly.
    juce::var zero (0);
    ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_INPUT, zero));
    EXPECT_EQ (2, module->numInputs);
    EXPECT_EQ (toLines ({ "1/1  g3.0 #0" }), toLines (describe (module->outputPoints)));
    EXPECT_EQ (nullptr, other->inputPoints[0]->inputLink);   // out2's wire went with it
}

TEST (XModuleConnectivity, UserPointModeAndAttributes)
{
    registerTestKinds();
    defineModule (6, {}, true, { 1 }, { 1 });
    std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (6, nullptr, nullptr)));
    // User counts are keyed by type: U_IN_0="2" asks for two type-0 inputs and U_OUT_18="1" for
    // one type-18 output.
    auto element = juce::XmlDocument::parse ("<COMPONENT NUM_IN=\"2\" U_IN_0=\"2\" U_OUT_18=\"1\" CH_OFFSET_DONE=\"TRUE\"/>");
    ASSERT_TRUE (module->XloadXML (element.get()));
    EXPECT_EQ (0, module->userInputCounts[0]);      // not in user-point mode: ignored
    // NUM_IN is still read outside user-point mode.
    EXPECT_EQ (2, module->numInputGroups);

    module->userPointMode = true;
    // Reloading fills the user counts; the points appear only after the rebuild on the next line.
    ASSERT_TRUE (module->XloadXML (element.get()));
    module->XreConstructIOPointsFromDefinition();
    EXPECT_EQ (toLines ({ "0/0  g0.0 #0", "0/0  g0.0 #1" }), toLines (describe (module->inputPoints)));
    EXPECT_EQ (toLines ({ "18/1  g0.0 #0" }), toLines (describe (module->outputPoints)));
    const auto text = writeToText (XTestEnvironment::home().getChildFile ("user.xml"),
                                   [&] (juce::FileOutputStream* s) { return module->XupdateXMLAttribute (s, false, false); });
    // Writing back yields the same three attributes in the same order.
    EXPECT_TRUE (text.contains (" NUM_IN=\"2\" U_IN_0=\"2\" U_OUT_18=\"1\"")) << text;
}

// A propagated label runs downstream through components that let it pass.
TEST (XModuleConnectivity, LabelPropagationThroughThreeComponents)
{
    registerTestKinds();
    for (bool propagate : { true, false })
    {
        SCOPED_TRACE (propagate);
        // Each pass defines its own kind with one input and one output: kind 7 lets labels
        // through, kind 8 does not.
        const juce::uint32 passID = propagate ? 7 : 8;
        defineModule (passID, { { 0, 0, 0, 1, {} }, { 0, 0, 1, 1, {} } }, propagate);
        RecordingContainer container;
        TestModule* m[3];
        for (int i = 0; i < 3; ++i)
        {
            m[i] = add<TestModule> (container, (VelmarObjectID) passID, (juce::uint16) (i + 1));
            ASSERT_TRUE (m[i]->XreConstructIOPointsFromDefinition());
        }
        // Chain m[0] to m[1] to m[2], output 0 to input 0 each time.
        ASSERT_NE (m[0]->outputPoints[0]->XcreateNewOutputLink (1, 0, 2, 0), nullptr);
        ASSERT_NE (m[1]->outputPoints[0]->XcreateNewOutputLink (2, 0, 3, 0), nullptr);

        juce::var name ("Vocal");
        ASSERT_TRUE (m[0]->outputPoints[0]->XupdatePropertyAttributes (VELMAR_PROP_IO_PROPAGATE_LABEL, name));
        const juce::String expected = propagate ? "Vocal" : "";
        EXPECT_TEXT ("Vocal", m[0]->outputPoints[0]->label);
        EXPECT_TEXT ("Vocal", m[1]->inputPoints[0]->label);   // the wire always carries it
        // Past the first wire the label travels only through a kind that lets it pass.
        EXPECT_TEXT (expected, m[1]->outputPoints[0]->label);
        EXPECT_TEXT (expected, m[2]->inputPoints[0]->label);
        EXPECT_TEXT (expected, m[2]->outputPoints[0]->label);

        // Property 73 changes the point alone; blanks only clear it.
        juce::var own ("   ");
        ASSERT_TRUE (m[1]->outputPoints[0]->XupdatePropertyAttributes (VELMAR_PROP_IO_LABEL, own));
        EXPECT_TEXT ("", m[1]->outputPoints[0]->label);
        // Clearing m[1]'s own label leaves what had already been propagated downstream.
        EXPECT_TEXT (expected, m[2]->inputPoints[0]->label);
    }
}

} // namespace xmoduleconnectivitytest
