/*
 * Checks how XDSPModuleDefinition reads a module: processor and sampling-rate filters,
 * space-separated token lists, upper-case flag attributes, resource records for two families of
 * resource element, band and delay lists, and parameters keyed by a signed byte. Nearly every case
 * goes through the local load helper, which wraps the attributes and children in a DEFINITION with
 * ID 50 and checks that XloadXML returns that ID. A definition without an ID is expected to be
 * refused with nothing read. Tests that count duplicate-parameter warnings turn the file log on
 * first.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDSPModuleDefinition.h"

namespace xdspmoduledefinitiontest
{

using D = XDefinitionTestData;

namespace
{
    std::unique_ptr<XDSPModuleDefinition> load (const juce::String& attributes, const juce::String& children = {})
    {
        auto module = std::make_unique<XDSPModuleDefinition>();
        auto element = D::xml ("<DEFINITION ID=\"50\" NAME=\"MOD\" " + attributes + ">" + children + "</DEFINITION>");
        // A mismatched ID fails the test but still returns the module, so the later expectations
        // show what was read.
        EXPECT_EQ (module->XloadXML (element.get()), 50u);
        return module;
    }
}

TEST (XDSPModuleDefinition, ProcessorAndRateChecks)
{
    // With SUPPORTED_PROCESSOR present, B counts as supported even though it is also excluded, C
    // is not, and matching is case-sensitive, as "a" shows.
    auto both = load ("SUPPORTED_PROCESSOR=\"(A)(B)\" EXCLUDED_PROCESSOR=\"(B)\"");
    EXPECT_TRUE (both->XisModuleSupportByProcessor ("B"));
    EXPECT_TRUE (both->XisModuleSupportByProcessor ("A"));
    EXPECT_FALSE (both->XisModuleSupportByProcessor ("C"));
    EXPECT_FALSE (both->XisModuleSupportByProcessor ("a"));

    // With only an exclusion, any other name is supported, including one that contains the
    // excluded name ("AB"); an empty name is refused in both cases shown.
    auto excluded = load ("EXCLUDED_PROCESSOR=\"(A)\"");
    EXPECT_FALSE (excluded->XisModuleSupportByProcessor ("A"));
    EXPECT_TRUE (excluded->XisModuleSupportByProcessor ("AB"));
    EXPECT_FALSE (excluded->XisModuleSupportByProcessor (""));

    auto none = load ("");
    EXPECT_TRUE (none->XisModuleSupportByProcessor ("anything"));
    EXPECT_FALSE (none->XisModuleSupportByProcessor (""));
    EXPECT_TRUE (none->XisModuleSupportSamplingRate (2));

    // Rates 1 and 2 count as excluded for both "1 2" and "12", so "12" is not taken as the single
    // rate twelve, and rate 0 stays allowed.
    for (const auto* rates : { "1 2", "12" })
    {
        auto m = load (juce::String ("EXCLUDED_SAMPLING_RATE=\"") + rates + "\"");
        EXPECT_TRUE (m->XisModuleSupportSamplingRate (0)) << rates;
        EXPECT_FALSE (m->XisModuleSupportSamplingRate (1)) << rates;
        EXPECT_FALSE (m->XisModuleSupportSamplingRate (2)) << rates;
    }
}

TEST (XDSPModuleDefinition, TokensFlagsAndResourceRecords)
{
    // "53  55" has two spaces, so the empty token between them reads as 0, giving 53, 0, 55.
    // IS_USE_AUX="true" stays false because the flags need "TRUE".
    auto m = load ("EXCLUSIVE_MOD_ID=\"53  55\" OBSOLETE=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\" IS_USE_AUX=\"true\""
                   " IS_NETWORK_IO=\"TRUE\" SUPPORT_EXPORT_CONFIG=\"TRUE\"",
                   "<dsp_kalimbre_mips MIPS_BASE=\"10\" MIPS_1_CH=\"2\" MIPS_ADD_CH=\"1\" MEM_BASE=\"6 0 1022\" CH_ONLY=\"TRUE\"/>"
                   "<Dsp_Orvane_Mips MEM_BASE=\"1 2 3 4 5 6 7 8\" PER_CORE_LIMIT=\"8\" SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"3\""
                   " SINGLE_DM_GROUP=\"4\" SINGLE_DM_BASE=\" 9\" MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\"/>"
                   "<DSP_ORVANE_MIPS MEM_BASE=\"100\"/>"
                   "<DSP_FREQUENCY FRQ_8=\"TRUE\" FRQ_1=\"TRUE\" FRQ_32=\"TRUE\" FRQ_33=\"TRUE\" FRQ_2=\"true\"/>"
                   "<DSP_DELAY DELAY_4=\"TRUE\" DELAY_2=\"TRUE\"/><DSP_FREQUENCY FRQ_3=\"TRUE\"/>");
    EXPECT_EQ (m->exclusiveModuleIDs, juce::Array<int> ({ 53, 0, 55 }));
    EXPECT_TRUE (m->obsolete && m->isSignalSource && m->isNetworkIO && m->supportExportConfig);
    EXPECT_FALSE (m->isUseAux || m->isSignalOutput || m->isPhysicalIO || m->noPreset);

    // Resource element names are matched regardless of case; the dsp_kalimbre_mips element fills
    // record 0 and the orvane element fills record 1.
    const auto& older = m->resources[0];
    EXPECT_EQ (older.mipsBase, 10);
    EXPECT_EQ (older.mips1Channel, 2);
    EXPECT_EQ (older.mipsAddChannel, 1);
    EXPECT_TRUE (older.channelOnly);
    // MEM_BASE tokens fill memBase from index 0, and slots past the last token keep 0.
    EXPECT_EQ (older.memBase[0], 6);
    EXPECT_EQ (older.memBase[2], 1022);
    EXPECT_EQ (older.memBase[3], 0);

    // The second newer-family record overwrites only what its tokens reach; the rest resets.
    const auto& newer = m->resources[1];
    // The third element's single token sets index 0 to 100, while indices 1 to 6 keep 2 to 7 from
    // the earlier element. PER_CORE_LIMIT and SINGLE_MIPS return to 0 and false. " 9" starts with
    // an empty token, so 9 goes to index 1.
    EXPECT_EQ (newer.memBase[0], 100);
    EXPECT_EQ (newer.memBase[1], 2);
    EXPECT_EQ (newer.memBase[6], 7);
    EXPECT_EQ (newer.perCoreLimit, 0);
    EXPECT_FALSE (newer.singleMips);
    EXPECT_EQ (newer.singleDMBase[0], 0);
    EXPECT_EQ (newer.singleDMBase[1], 9);

    // Within one DSP_FREQUENCY element the accepted bands come out sorted (8, 1, 32 give 1, 8,
    // 32), and FRQ_33 and lower-case FRQ_2 are dropped. The later element's 3 is appended after
    // them rather than merged in order.
    EXPECT_EQ (m->bandCounts, juce::Array<int> ({ 1, 8, 32, 3 }));
    EXPECT_EQ (m->bandTexts, juce::StringArray ({ "1", "8", "32", "3" }));
    EXPECT_EQ (m->delayCounts, juce::Array<int> ({ 2, 4 }));

    EXPECT_TRUE (load ("")->bandCounts.isEmpty());
    EXPECT_TRUE (load ("EXCLUSIVE_MOD_ID=\"\"")->exclusiveModuleIDs.isEmpty());
}

TEST (XDSPModuleDefinition, ParametersKeyedBySignedByte)
{
    D::useDataFolder();
    // IDs become signed bytes: 200 reads as -56, 259 wraps to 3, and a missing ID reads as 0. Only
    // the first definition for an ID is kept, so ID 3 stays "first".
    auto m = load ("", "<CTL_PARAMETER ID=\"7\" NAME=\"ctl\"/>"
                       "<DSP_PARAMETER ID=\"3\" NAME=\"first\"/>"
                       "<DSP_PARAMETER ID=\"3\" NAME=\"second\"/>"
                       "<dsp_parameter ID=\"200\" NAME=\"negative\"/>"
                       "<DSP_PARAMETER ID=\"259\" NAME=\"wrapped\"/>"
                       "<DSP_PARAMETER NAME=\"zero\"/>"
                       "<CTL_PARAMETER ID=\"3\" NAME=\"ctl-dup\"/>");
    // DSP parameters are expected ahead of the control parameter 7 in parameterOrder, although the
    // control element comes first in the XML.
    EXPECT_EQ (m->parameterOrder, juce::Array<juce::int8> ({ 3, 0, 7 }));
    EXPECT_EQ (m->parameters.size(), 3);
    EXPECT_EQ (m->XgetParameterDefinition (3)->name, "first");
    EXPECT_EQ (m->XgetParameterDefinition (0)->name, "zero");
    EXPECT_NE (dynamic_cast<XCTLParameterDefinition*> (m->XgetParameterDefinition (7)), nullptr);
    EXPECT_NE (dynamic_cast<XDSPParameterDefinition*> (m->XgetParameterDefinition (3)), nullptr);
    EXPECT_EQ (m->XgetParameterDefinition (100), nullptr);

    // ID 3 is reported three times: for "second", for "wrapped" (259 becomes 3) and for "ctl-dup".
    EXPECT_EQ (D::countLogLines ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :3"), 3);
    EXPECT_EQ (D::countLogLines ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :-56"), 1);
}

TEST (XDSPModuleDefinition, RefusedBaseReadsNothing)
{
    XDSPModuleDefinition module;
    // Without an ID attribute, XloadXML returns 0 and reads neither OBSOLETE nor the child
    // parameter.
    auto element = D::xml ("<DEFINITION NAME=\"x\" OBSOLETE=\"TRUE\"><DSP_PARAMETER ID=\"1\"/></DEFINITION>");
    EXPECT_EQ (module.XloadXML (element.get()), 0u);
    EXPECT_FALSE (module.obsolete);
    EXPECT_EQ (module.parameters.size(), 0);
}

TEST (XDSPModuleDefinition, ParameterRange)
{
    auto m = load ("", "<DSP_PARAMETER ID=\"2\" D_MAX=\"1200\" D_MIN=\"-1200\" PRECISION=\"1\" UNIT=\"dB\"/>"
                       "<CTL_PARAMETER ID=\"3\" D_MAX=\"5\"/>");
    // The outputs start at 1 and "x" so the expectations show that each call writes every output.
    double maxLimit = 1, minLimit = 1;
    int rawMax = 1, rawMin = 1;
    juce::String unit ("x");
    m->XgetModuleParameterRange (2, maxLimit, minLimit, rawMax, rawMin, unit);
    // The raw limits are divided by ten to the power PRECISION: 1200 with precision 1 gives 120.0.
    EXPECT_DOUBLE_EQ (maxLimit, 120.0);
    EXPECT_DOUBLE_EQ (minLimit, -120.0);
    EXPECT_EQ (rawMax, 1200);
    EXPECT_EQ (rawMin, -1200);
    EXPECT_EQ (unit, "dB");
    // A control parameter (3) and an unknown ID (9) both reset every output to zero and an empty
    // unit.
    for (int id : { 3, 9 })
    {
        m->XgetModuleParameterRange (id, maxLimit, minLimit, rawMax, rawMin, unit);
        EXPECT_EQ (maxLimit, 0.0);
        EXPECT_EQ (rawMax, 0);
        EXPECT_EQ (unit, "");
    }
}

} // namespace xdspmoduledefinitiontest
