/*
 * Checks the integer-keyed hash map and the two lookup tables built on it. XGenericValueTable
 * links DSP values, UI values and display text, and XGenericStringToValueTable maps device strings
 * to integers by hash code. Small helpers build the tables from XML fragments; the tests query
 * them in both directions, write them back through XupdateXML and clone them. The expected output
 * pins the order of entries and which entries a load refuses. The map test compares its key order
 * with a plain reimplementation of the slot and growth rule.
 */
#include "definitions/GenericProtocolTestSupport.h"
#include "definitions/XGenericIntegerMap.h"
#include <list>

namespace xgenericlookuptabletest
{

using D = XDefinitionTestData;

namespace
{
    // Wraps the entries in a VALUE_TABLE element with the given attributes and loads it. No load
    // result is checked here, so the tests inspect log lines and queries instead.
    std::unique_ptr<XGenericValueTable> valueTable (const juce::String& attributes, const juce::String& entries)
    {
        auto table = std::make_unique<XGenericValueTable>();
        auto element = D::xml ("<VALUE_TABLE " + attributes + ">" + entries + "</VALUE_TABLE>");
        table->XloadXML (element.get());
        return table;
    }

    // Does the same for a string table, with the table ID fixed at 2.
    std::unique_ptr<XGenericStringToValueTable> stringTable (const juce::String& entries)
    {
        auto table = std::make_unique<XGenericStringToValueTable>();
        auto element = D::xml ("<STRING_TO_INT_TABLE TABLE_ID=\"2\">" + entries + "</STRING_TO_INT_TABLE>");
        table->XloadXML (element.get());
        return table;
    }

    // The map's order rule as a plain model: lists of slots, new entries at the front, the
    // slots doubled when an insertion finds 1.5 entries per slot.
    std::vector<int> modelOrder (const std::vector<int>& keys)
    {
        // Starts with 101 slots, as the map under test does.
        std::vector<std::list<int>> slots (101);
        size_t count = 0;
        // Keys are reduced through an unsigned cast, so a negative key lands in the slot of the
        // large number it becomes. A key already present is skipped, because setting an existing
        // key in the map only changes its value.
        for (int key : keys)
        {
            bool present = false;
            for (int k : slots[(juce::uint32) key % slots.size()])
                present = present || k == key;
            if (present)
                continue;
            // The check runs before a new key is inserted. With 101 slots the limit is 101 * 3 / 2
            // = 151, so the 152nd distinct key triggers the doubling to 202.
            if (count >= slots.size() * 3 / 2)
            {
                std::vector<std::list<int>> grown (slots.size() * 2);
                // Rehashing walks the old slots from the last down, and each slot front to back,
                // pushing every key to the front of its new slot; this walk fixes the order the
                // map must reproduce.
                for (size_t s = slots.size(); s-- > 0;)
                    for (int k : slots[s])
                        grown[(juce::uint32) k % grown.size()].push_front (k);
                slots.swap (grown);
            }
            slots[(juce::uint32) key % slots.size()].push_front (key);
            ++count;
        }
        // The expected order runs slot by slot, and within a slot from front to back.
        std::vector<int> order;
        for (auto& slot : slots)
            order.insert (order.end(), slot.begin(), slot.end());
        return order;
    }
}

TEST (XGenericIntegerMap, OrderOfSlotsAndGrowth)
{
    XGenericIntegerMap<int> small;
    for (int key : { 7, 101, 5, 202, 100, -1 })
        small.set (key, key * 2);
    // 101 and 202 share slot 0 (the later first); -1 is 4294967295, slot 90.
    EXPECT_EQ (small.getKeysInOrder(), (juce::Array<juce::int32> { 202, 101, 5, 7, -1, 100 }));
    // A lookup returns a pointer to the stored value, or null for an absent key. Setting an
    // existing key replaces its value without adding an entry, so the size stays 6.
    ASSERT_NE (small.find (202), nullptr);
    EXPECT_EQ (*small.find (202), 404);
    EXPECT_EQ (small.find (303), nullptr);
    small.set (5, 1);
    EXPECT_EQ (*small.find (5), 1);
    EXPECT_EQ (small.size(), 6);

    // 151 entries fit 101 slots; the 152nd doubles them, order as the model says.
    juce::Random random (7);
    // The seeded keys range from -1000 to 3999 and repeat, so the map reaches 152 distinct keys
    // only after some duplicates. Each size check fires when its count is first reached.
    std::vector<int> keys;
    XGenericIntegerMap<int> map;
    for (int i = 0; i < 400; ++i)
    {
        keys.push_back (random.nextInt (5000) - 1000);
        map.set (keys.back(), i);
        if (map.size() == 151)
        {
            EXPECT_EQ (map.getNumSlots(), 101);
        }
        if (map.size() == 152)
        {
            EXPECT_EQ (map.getNumSlots(), 202);
        }
    }
    std::vector<int> order;
    for (auto key : map.getKeysInOrder())
        order.push_back (key);
    // The model skips duplicates, just as the map keeps one entry per key.
    EXPECT_EQ (order, modelOrder (keys));
}

TEST (XGenericValueTable, LoadingAndQueries)
{
    D::useDataFolder();
    // Two entries share DSP 3: the second is refused with one log line, but its UI value 20 still
    // maps back to DSP 3. The NOTE element is ignored without a log line. DSP 1 and DSP 2 share UI
    // 5, and DSP 4 has no display string.
    auto table = valueTable ("TABLE_ID=\"3\" NUM_DECIMAL=\"1\"",
                             "<ENTRY DSP=\"3\" UI=\"10\" DS=\"2.5 dB\"/><ENTRY DSP=\"3\" UI=\"20\" DS=\"other\"/>"
                             "<ENTRY DSP=\"1\" UI=\"5\" DS=\"2\"/><ENTRY DSP=\"2\" UI=\"5\" DS=\"9\"/>"
                             "<ENTRY DSP=\"4\" UI=\"7\"/><ENTRY DSP=\"6\" UI=\"8\" DS=\"Loud\"/><NOTE DSP=\"9\"/>");
    EXPECT_EQ (table->XgetTableID(), 3);
    EXPECT_EQ (D::countLogLines ("XGenericValueTable::XloadXML: Duplicate table entry:3"), 1);
    EXPECT_EQ (D::logLines().size(), 1);

    struct Query { const char* what; int input; int found; };
    // Each lambda returns -1 when the query reports failure, so found and missing cases can share
    // one table of expectations.
    auto uiOfDSP = [&] (int dsp) { int ui = -1; return table->XgetUIValueFromDSPValue (dsp, ui) ? ui : -1; };
    auto dspOfUI = [&] (int ui) { int dsp = -1; return table->XgetDSPValueFromUIValue (ui, dsp) ? dsp : -1; };
    const Query dspToUI[] = { { "first entry of a DSP value wins", 3, 10 }, { "", 1, 5 }, { "", 2, 5 }, { "absent", 9, -1 } };
    for (const auto& q : dspToUI)
        EXPECT_EQ (uiOfDSP (q.input), q.found) << q.input;
    const Query uiToDSP[] = { { "the refused entry still maps its UI value", 20, 3 }, { "first wins", 5, 1 }, { "", 7, 4 }, { "", 99, -1 } };
    for (const auto& q : uiToDSP)
        EXPECT_EQ (dspOfUI (q.input), q.found) << q.what;

    // Display strings come from the first entry of a DSP value. From a UI value they go through
    // its DSP value, which is why UI 20 shows the string of the kept DSP 3 entry.
    EXPECT_EQ (table->XgetDisplayStringFromDSPValue (3), "2.5 dB");
    EXPECT_EQ (table->XgetDisplayStringFromDSPValue (4), "7");          // no DS: the UI value
    EXPECT_EQ (table->XgetDisplayStringFromDSPValue (9), "");
    EXPECT_EQ (table->XgetDisplayStringFromUIValue (20), "2.5 dB");
    EXPECT_EQ (table->XgetDisplayStringFromUIValue (99), "");

    // Display numbers are parsed from the display string. Text that is not a number gives 0.0 with
    // success, and an entry without DS uses its UI value.
    double number = -1.0;
    EXPECT_TRUE (table->XgetDisplayNumberFromUIValue (10, number));
    EXPECT_EQ (number, 2.5);
    EXPECT_TRUE (table->XgetDisplayNumberFromUIValue (8, number));
    EXPECT_EQ (number, 0.0);                                            // "Loud" is no number
    EXPECT_TRUE (table->XgetDisplayNumberFromUIValue (7, number));
    EXPECT_EQ (number, 7.0);

    struct Display { double number; int ui; };
    // With one decimal, 2.55 finds the same entry as 2.5, and 2.04 the same as 2.0, while 3.0
    // matches nothing. Both "other" and "Loud" read as 0, and 0.0 answers UI 20.
    const Display displays[] = { { 2.5, 10 }, { 2.55, 10 }, { 2.0, 5 }, { 2.04, 5 }, { 7.0, 7 }, { 0.0, 20 }, { 3.0, -1 } };   // "other" reads as 0
    for (const auto& d : displays)
    {
        int ui = -1;
        EXPECT_EQ (table->XgetUIValueFromDisplayNumber (d.number, ui) ? ui : -1, d.ui) << d.number;
    }

    // Written back: the first entry of a DSP value only, in map order.
    EXPECT_EQ (generictest::writtenBy ([&] (juce::FileOutputStream* s) { return table->XupdateXML (s); }),
               "\n<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"1\">"
               "\n<ENTRY DSP=\"1\" UI=\"5\" DS=\"2\"></ENTRY>\n<ENTRY DSP=\"2\" UI=\"5\" DS=\"9\"></ENTRY>"
               "\n<ENTRY DSP=\"3\" UI=\"10\" DS=\"2.5 dB\"></ENTRY>\n<ENTRY DSP=\"4\" UI=\"7\" DS=\"7\"></ENTRY>"
               "\n<ENTRY DSP=\"6\" UI=\"8\" DS=\"Loud\"></ENTRY>\n</VALUE_TABLE>");

    // A copy answers alike.
    XGenericValueTable copy;
    // The clone is made and the source then destroyed, so the checks below show that the copy
    // holds its own maps, including the display-number map and the decimal count.
    table->XcloneObject (&copy);
    table.reset();
    int ui = -1;
    EXPECT_TRUE (copy.XgetUIValueFromDisplayNumber (2.55, ui));
    EXPECT_EQ (ui, 10);
    EXPECT_EQ (copy.XgetDisplayStringFromUIValue (20), "2.5 dB");
    EXPECT_EQ (copy.XgetNumOfDecimal(), 1);
}

TEST (XGenericValueTable, Decimals)
{
    // NUM_DECIMAL above 4 is capped at 4, and 1.2345 then matches the display value 1.23456.
    auto capped = valueTable ("TABLE_ID=\"0\" NUM_DECIMAL=\"7\"", "<ENTRY DSP=\"1\" UI=\"1\" DS=\"1.23456\"/>");
    EXPECT_EQ (capped->XgetNumOfDecimal(), 4);
    int ui = -1;
    EXPECT_TRUE (capped->XgetUIValueFromDisplayNumber (1.2345, ui));
    EXPECT_EQ (ui, 1);

    // Negative: only the whole-number map is filled and the query answers nothing.
    auto negative = valueTable ("TABLE_ID=\"0\" NUM_DECIMAL=\"-1\"", "<ENTRY DSP=\"1\" UI=\"4\" DS=\"2\"/>");
    EXPECT_EQ (negative->XgetNumOfDecimal(), -1);
    EXPECT_FALSE (negative->XgetUIValueFromDisplayNumber (2.0, ui));

    // Without NUM_DECIMAL the display number is truncated toward zero.
    auto whole = valueTable ("TABLE_ID=\"0\"", "<ENTRY DSP=\"1\" UI=\"4\" DS=\"-2.9\"/>");
    // -2.1 and -2.9 both truncate to -2, so the query finds UI 4.
    EXPECT_TRUE (whole->XgetUIValueFromDisplayNumber (-2.1, ui));
    EXPECT_EQ (ui, 4);
    // A table read without NUM_DECIMAL writes no NUM_DECIMAL back.
    EXPECT_EQ (generictest::writtenBy ([&] (juce::FileOutputStream* s) { return whole->XupdateXML (s); }).upToFirstOccurrenceOf (">", true, false),
               "\n<VALUE_TABLE TABLE_ID=\"0\">");
}

TEST (XGenericStringToValueTable, LoadingAndQueries)
{
    D::useDataFolder();
    // "Aa" and "BB" share a hash code.
    ASSERT_EQ (XGenericStringToValueTable::XhashCode ("Aa"), XGenericStringToValueTable::XhashCode ("BB"));
    // Of the six entries, "B" repeats the value 0 of "A" and is refused. "BB" collides with the
    // hash code of "Aa" and is also refused. The entry without DSP_STR is dropped without a log
    // line, as the count of two log lines confirms.
    auto table = stringTable ("<ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/><ENTRY DSP_STR=\"B\" DSP_INT=\"0\"/>"
                              "<ENTRY DSP_STR=\"Aa\" DSP_INT=\"5\"/><ENTRY DSP_STR=\"BB\" DSP_INT=\"6\"/>"
                              "<ENTRY DSP_INT=\"7\"/><ENTRY DSP_STR=\"C &amp; D\" DSP_INT=\"-3\"/>");
    EXPECT_EQ (D::countLogLines ("XGenericStringToValueTable::XloadXML: Duplicate table entry:B : 0"), 1);
    EXPECT_EQ (D::countLogLines ("XGenericStringToValueTable::XloadXML: Duplicate table entry:BB : 6"), 1);
    EXPECT_EQ (D::logLines().size(), 2);

    int value = 99;
    EXPECT_TRUE (table->XgetValueFromDeviceString ("A", value));
    EXPECT_EQ (value, 0);
    // "B" was refused, so it is not found.
    EXPECT_FALSE (table->XgetValueFromDeviceString ("B", value));
    EXPECT_TRUE (table->XgetValueFromDeviceString ("BB", value));   // found by its hash code
    EXPECT_EQ (value, 5);
    // The byte-buffer overload takes raw received bytes and their length and matches them like the
    // string form, so the unescaped "C & D" finds -3.
    const juce::uint8 received[] = { 'C', ' ', '&', ' ', 'D' };
    EXPECT_TRUE (table->XgetValueFromDeviceString (received, 5, value));
    EXPECT_EQ (value, -3);
    juce::String text;
    // A reverse lookup by value; 7 was never stored because its entry had no string.
    EXPECT_TRUE (table->XgetDeviceStringFromValue (5, text));
    EXPECT_EQ (text, "Aa");
    EXPECT_FALSE (table->XgetDeviceStringFromValue (7, text));

    // Only the three kept entries are written, with & escaped again as &amp;.
    EXPECT_EQ (generictest::writtenBy ([&] (juce::FileOutputStream* s) { return table->XupdateXML (s); }),
               "\n<STRING_TO_INT_TABLE TABLE_ID=\"2\">\n<ENTRY DSP_STR=\"A\" DSP_INT=\"0\"></ENTRY>"
               "\n<ENTRY DSP_STR=\"Aa\" DSP_INT=\"5\"></ENTRY>\n<ENTRY DSP_STR=\"C &amp; D\" DSP_INT=\"-3\"></ENTRY>"
               "\n</STRING_TO_INT_TABLE>");

    // The clone is read after the source has been destroyed.
    XGenericStringToValueTable copy;
    table->XcloneObject (&copy);
    table.reset();
    EXPECT_TRUE (copy.XgetValueFromDeviceString ("Aa", value));
    EXPECT_EQ (value, 5);
    EXPECT_EQ (copy.XgetTableID(), 2);
}

} // namespace xgenericlookuptabletest
