/*
 * Checks how XConnectivityObjectDefinition reads IO elements into dimension point counts, point
 * labels, input and output group counts, and the flags for used groups, IO types and directions.
 * Every case builds one DEFINITION with ID 100 through the local load helper, which also checks
 * that XloadXML returns that ID. The last test turns on the file log so it can count the
 * duplicate-dimension warning.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XConnectivityObjectDefinition.h"

namespace xconnectivityobjectdefinitiontest
{

using D = XDefinitionTestData;

namespace
{
    std::unique_ptr<XConnectivityObjectDefinition> load (const juce::String& ioElements)
    {
        // The definition is returned even when the ID check fails, so the caller's expectations
        // still run and report what was read.
        auto definition = std::make_unique<XConnectivityObjectDefinition>();
        auto element = D::xml ("<DEFINITION ID=\"100\" NAME=\"M\">" + ioElements + "</DEFINITION>");
        EXPECT_EQ (definition->XloadXML (element.get()), 100u);
        return definition;
    }
}

TEST (XConnectivityObjectDefinition, NameTables)
{
    const auto& names = XConnectivityObjectDefinition::C_dimensionName;
    // The expected entries fit index = group * 60 + type * 3 + direction, with direction 0 IN, 1
    // OUT and 2 INOUT; for example 2 * 60 + 0 + 1 = 121 gives G_2_T_0_OUT, and 3 * 60 + 19 * 3 + 2
    // = 239 gives G_3_T_19_INOUT.
    ASSERT_EQ (names.size(), 240);
    EXPECT_EQ (names[0], "G_0_T_0_IN");
    EXPECT_EQ (names[2], "G_0_T_0_INOUT");
    EXPECT_EQ (names[60], "G_1_T_0_IN");
    EXPECT_EQ (names[121], "G_2_T_0_OUT");
    EXPECT_EQ (names[239], "G_3_T_19_INOUT");
    EXPECT_EQ (XConnectivityObjectDefinition::C_inGroupName[0], "IN_1");
    EXPECT_EQ (XConnectivityObjectDefinition::C_outGroupName[127], "OUT_128");
    // The input table holds 257 entries, yet index 128 is expected empty, just past the last
    // output name OUT_128 at 127.
    EXPECT_EQ (XConnectivityObjectDefinition::C_inGroupName[128], "");
    EXPECT_EQ (XConnectivityObjectDefinition::C_inGroupName.size(), 257);
}

TEST (XConnectivityObjectDefinition, ResourceExample)
{
    auto d = load ("<IO SUPPORT_PROPAGATE=\"FALSE\" G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"2\" G_1_T_0_IN_0=\"\""
                   " G_2_T_0_OUT_0=\"Left\" G_2_T_0_OUT_1=\"Right\" IN_1_TO_64=\"TRUE\" OUT_1=\"TRUE\"/>");
    EXPECT_FALSE (d->supportsPropagation);
    EXPECT_EQ (d->XgetPointCount (60), 1);
    // The three-argument form takes group, type and direction: (2, 0, 1) is index 121, which holds
    // the count 2 from G_2_T_0_OUT.
    EXPECT_EQ (d->XgetPointCount (2, 0, 1), 2);
    // Label keys are index * 256 + point: 121 * 256 = 30976 holds point 0 and 30977 holds point 1.
    // The empty label for index 60 stores nothing, so key 15360 is absent.
    EXPECT_FALSE (d->pointLabels.contains (60 * 256));
    EXPECT_EQ (d->pointLabels[30976], "Left");
    EXPECT_EQ (d->pointLabels[30977], "Right");
    EXPECT_EQ (d->XgetPointLabel (121, 1), "Right");
    // IN_1_TO_64 yields 64 counts from 1 to 64 with matching texts, while OUT_1 yields only the
    // single count 1.
    EXPECT_EQ (d->inputGroupCounts.size(), 64);
    EXPECT_EQ (d->inputGroupCounts.getFirst(), 1);
    EXPECT_EQ (d->inputGroupCountTexts[63], "64");
    EXPECT_EQ (d->outputGroupCounts, juce::Array<int> ({ 1 }));
    // G_1 and G_2 mark groups 1 and 2, T_0 marks type 0, and IN and OUT mark directions 0 and 1
    // but not INOUT; there is one point count per nonzero dimension.
    EXPECT_TRUE (d->groupUsed[1] && d->groupUsed[2] && ! d->groupUsed[0] && ! d->groupUsed[3]);
    EXPECT_TRUE (d->ioTypeUsed[0] && ! d->ioTypeUsed[1]);
    EXPECT_TRUE (d->directionUsed[0] && d->directionUsed[1] && ! d->directionUsed[2]);
    EXPECT_EQ (d->pointCounts.size(), 2);
}

TEST (XConnectivityObjectDefinition, EdgeCases)
{
    // Defaults without IO; lower-case "false" keeps propagation.
    EXPECT_TRUE (load ("")->supportsPropagation);
    EXPECT_TRUE (load ("<io SUPPORT_PROPAGATE=\"false\"/>")->supportsPropagation);

    // A zero count stores nothing and marks nothing.
    auto zero = load ("<IO G_0_T_4_OUT=\"0\" G_0_T_4_OUT_0=\"x\" G_0_T_5_IN=\"-2\" G_0_T_6_IN=\"abc\"/>");
    EXPECT_EQ (zero->pointCounts.size(), 0);
    EXPECT_EQ (zero->pointLabels.size(), 0);
    EXPECT_FALSE (zero->groupUsed[0] || zero->ioTypeUsed[4] || zero->directionUsed[1]);

    EXPECT_EQ (load ("<IO IN_1_TO_64=\"TRUE\" IN_2_TO_64=\"TRUE\"/>")->inputGroupCounts.size(), 64);
    EXPECT_EQ (load ("<IO IN_2_TO_64=\"TRUE\"/>")->inputGroupCounts.getFirst(), 2);

    // Counts come back sorted: IN_8, IN_2, IN_4 give 2, 4, 8. IIN_3 is not a group name, IN_129 is
    // past the table, and lower-case "true" is not accepted.
    auto groups = load ("<IO IN_8=\"TRUE\" IN_2=\"TRUE\" IIN_3=\"TRUE\" IN_4=\"TRUE\" IN_129=\"TRUE\" IN_5=\"true\"/>");
    EXPECT_EQ (groups->inputGroupCounts, juce::Array<int> ({ 2, 4, 8 }));
    EXPECT_EQ (groups->inputGroupCountTexts, juce::StringArray ({ "2", "4", "8" }));
    EXPECT_TRUE (groups->outputGroupCounts.isEmpty());
}

TEST (XConnectivityObjectDefinition, SecondIOElementAddsAndDuplicatesAreLoggedOnce)
{
    // The log file must be switched on before loading so the duplicate warning lands where
    // countLogLines reads it.
    D::useDataFolder();
    auto d = load ("<IO G_1_T_0_IN=\"2\" G_1_T_0_IN_0=\"first\" OUT_1_TO_64=\"TRUE\" INPUTOUTPUT_OFFSET=\"3\"/>"
                   "<IO G_1_T_0_IN=\"5\" G_1_T_0_IN_0=\"second\" G_1_T_0_IN_1=\"b\" OUT_2=\"TRUE\" SUPPORT_PROPAGATE=\"FALSE\"/>");
    // The second G_1_T_0_IN is skipped, so the first count 2 and the label "first" stay, and the
    // second element's labels for it are not stored either.
    EXPECT_EQ (d->XgetPointCount (1, 0, 0), 2);
    EXPECT_EQ (d->XgetPointLabel (60, 0), "first");
    EXPECT_EQ (d->XgetPointLabel (60, 1), "");
    // OUT_2 from the second element is appended after the 64 counts from OUT_1_TO_64, giving 65
    // entries that end in 2; SUPPORT_PROPAGATE from the second element still applies.
    EXPECT_EQ (d->outputGroupCounts.size(), 65);
    EXPECT_EQ (d->outputGroupCounts.getLast(), 2);
    EXPECT_FALSE (d->supportsPropagation);
    EXPECT_EQ (d->inputOutputOffset, 0);
    // The warning is counted once even though three attributes of the skipped dimension appear.
    EXPECT_EQ (D::countLogLines ("XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :G_1_T_0_IN. Skipping!"), 1);
}

} // namespace xconnectivityobjectdefinitiontest
