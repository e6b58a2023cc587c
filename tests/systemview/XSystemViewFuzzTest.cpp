/*
 * Each shard writes the fixture's project to a seed file, then runs ten rounds, each applying one
 * to three random text mutations to a copy of that seed. The test parses each mutated text, loads
 * its PROJECT element into a new project container and writes that project out again. A round
 * whose text does not parse, or whose load is refused, is only left out of the counts. A round
 * that loads must write a non-empty file that parses again. The helpers choose one occurrence of a
 * pattern or attribute by an index taken modulo the number of occurrences, so any random index
 * hits something whenever a match exists.
 */
#include "systemview/SystemViewModelSupport.h"

namespace xsystemviewfuzztest
{

using namespace systemviewtest;

namespace
{
    // Replaces the k-th occurrence of the pattern (counted modulo the occurrences) with the text.
    juce::String replaceOne (const juce::String& text, const juce::String& pattern, const juce::String& with, int k)
    {
        // The search resumes one character past each hit, so overlapping occurrences are collected
        // too.
        juce::Array<int> at;
        for (int i = text.indexOf (pattern); i >= 0; i = text.indexOf (i + 1, pattern))
            at.add (i);
        // With no match the text comes back unchanged, so a mutation can be a no-op.
        if (at.isEmpty())
            return text;
        // The index wraps around: with 3 occurrences, k = 7 picks the second one (index 1).
        const int i = at[k % at.size()];
        return text.substring (0, i) + with + text.substring (i + pattern.length());
    }

    // The value of the k-th occurrence of an attribute replaced.
    juce::String replaceValue (const juce::String& text, const juce::String& attribute, const juce::String& value, int k)
    {
        // The leading space and the trailing quote keep "IO" from matching inside "NUM_IN_IO",
        // whose "IO" follows an underscore.
        const auto pattern = " " + attribute + "=\"";
        juce::Array<int> at;
        for (int i = text.indexOf (pattern); i >= 0; i = text.indexOf (i + 1, pattern))
            at.add (i);
        if (at.isEmpty())
            return text;
        const int start = at[k % at.size()] + pattern.length();
        // Only the characters between the opening and closing quotes are replaced; both quotes
        // stay.
        const int end = text.indexOf (start, "\"");
        return text.substring (0, start) + value + text.substring (end);
    }

    // Element names used as both source and target of renames, including lower-case and unknown
    // ones.
    const char* const C_elements[] = { "SA_IN", "SA_OUT", "SA_INOUT", "SL_OUT", "NA_IN", "NA_OUT", "NC_INOUT", "SPOT_OUT", "S232_IN",
                                       "S485_INOUT", "DD_OUT", "DD_IN", "SE_INOUT", "sa_out", "LNK", "SA_LNK", "NA_LNK", "DD_LNK",
                                       "spot_lnk", "COMPONENT", "IN", "OUT", "XX" };
    // Candidate DEF_ID values, including negative and out-of-range numbers, a non-number and the
    // empty string.
    const char* const C_objectIDs[] = { "70000", "280004", "280013", "130001", "1", "112000", "501202", "90000", "90001", "90002",
                                        "290000", "290013", "290016", "220000", "0", "-5", "9999999", "2147483647", "x", "" };
    const char* const C_numbers[] = { "-1", "0", "1", "2", "3", "13", "19", "20", "99", "255", "256", "65535", "65536",
                                      "2147483647", "-2147483648", "99999999999", "x", "" };
}

namespace
{
    // 120 rounds in shards of 10, one test each, so that a sanitizer build finishes every
    // shard inside its per-test limit. Every round has its own seed.
    constexpr int C_roundsPerShard = 10;
    // 12 shards of 10 rounds each give the 120 rounds.
    constexpr int C_shards = 12;
}

// The parameter is the shard index.
class SystemViewFuzz : public ::testing::TestWithParam<int>
{
};

// Mutated fixture files: element names, other classes' IDs under cable elements, point type
// and direction values, Dante indices, cable ends and huge texts. Whatever reads, writes
// again; nothing crashes.
TEST_P (SystemViewFuzz, MutatedProjectFilesNeverCrashTheReader)
{
    XSystemViewFixture fixture;
    const auto seed = fixture.XwriteProjectFile (testFile ("seed.xml"));
    ASSERT_TRUE (seed.isNotEmpty());
    const juce::String huge = juce::String::repeatedString (juce::String::fromUTF8 ("&amp;&lt;\xc3\xa9x"), 40000);
    int loadedCount = 0, parsedCount = 0;
    // Shard 3, for example, runs rounds 30 to 39.
    const int firstRound = GetParam() * C_roundsPerShard;
    for (int round = firstRound; round < firstRound + C_roundsPerShard; ++round)
    {
        // The seed depends only on the round, so a round reported by the << round output can be
        // replayed alone.
        juce::Random random (20261214 + round);
        auto text = seed;
        const int mutations = 1 + random.nextInt (3);
        for (int m = 0; m < mutations; ++m)
        {
            // k is drawn before the mutation kind and is reduced modulo the occurrence count
            // inside the helpers.
            const int k = random.nextInt (200);
            switch (random.nextInt (7))
            {
                case 0:
                {
                    const juce::String from (C_elements[random.nextInt ((int) std::size (C_elements))]);
                    const juce::String to (C_elements[random.nextInt ((int) std::size (C_elements))]);
                    // Opening tags and closing tags are renamed together, so the nesting stays
                    // well formed; when from equals to, nothing changes.
                    text = text.replace ("<" + from + " ", "<" + to + " ").replace ("</" + from + ">", "</" + to + ">");
                    break;
                }
                case 1:
                    text = replaceValue (text, "DEF_ID", C_objectIDs[random.nextInt ((int) std::size (C_objectIDs))], k);
                    break;
                case 2:
                    text = replaceValue (text, random.nextBool() ? "PT" : "IO", C_numbers[random.nextInt ((int) std::size (C_numbers))], k);
                    break;
                case 3:
                    text = replaceValue (text, "DANTE_IDX", C_numbers[random.nextInt ((int) std::size (C_numbers))], k);
                    // One NA_OUT opening tag also gets an explicit DANTE_IDX set to the smallest
                    // int.
                    text = replaceOne (text, "<NA_OUT ", "<NA_OUT DANTE_IDX=\"-2147483648\" ", k);
                    break;
                case 4:
                {
                    const char* ends[] = { "SRCID", "DSTID", "SRCIDX", "DSTIDX", "B", "T", "NU", "NUM_IN_IO", "NUM_OUT_IO" };
                    text = replaceValue (text, ends[random.nextInt ((int) std::size (ends))], C_numbers[random.nextInt ((int) std::size (C_numbers))], k);
                    break;
                }
                case 5:
                {
                    const char* texts[] = { "CABLE_DESC", "CABLE", "CABLE_COLOR", "LBL", "NAME" };
                    // The long text is repeated 40000 times and goes into a label-like attribute
                    // value.
                    text = replaceValue (text, texts[random.nextInt ((int) std::size (texts))], huge, k);
                    break;
                }
                default:
                    // A cable element copied under another point.
                    text = replaceOne (text, "</SA_INOUT>", "<SL_LNK DEF_ID=\"290005\" B=\"1\" DSTIDX=\"3\"/></SA_INOUT>", k);
                    break;
            }
        }
        // Text the XML parser rejects is skipped before it is counted.
        auto root = juce::parseXML (text);
        if (root == nullptr)
            continue;
        ++parsedCount;
        auto* element = root->getChildByName ("PROJECT");
        // Each round gets a fresh container owned by the unique_ptr; a null result ends the whole
        // test through ASSERT_NE.
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
        ASSERT_NE (project, nullptr);
        // A missing PROJECT element or a refused load is not a failure.
        if (element == nullptr || ! project->XloadXML (element))
            continue;
        ++loadedCount;
        const auto written = XSystemViewFixture::XwriteProjectFile (*project, testFile ("fuzz.xml"));
        EXPECT_TRUE (written.isNotEmpty()) << round;
        EXPECT_NE (juce::parseXML (written), nullptr) << round;
    }
    // The mutations keep most files readable: the reader is exercised, not only the parser.
    EXPECT_GT (parsedCount, C_roundsPerShard / 2);
    EXPECT_GT (loadedCount, 2);
}

INSTANTIATE_TEST_SUITE_P (Shards, SystemViewFuzz, ::testing::Range (0, C_shards));

} // namespace xsystemviewfuzztest
