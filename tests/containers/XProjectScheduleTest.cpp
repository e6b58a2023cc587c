/*
 * Tests schedule entries and the scheduler container that holds them. Entries read their creation
 * time through the function pointer Entry::C_wallClock, which ScopedFakeClock swaps for a counting
 * fake, and ScopedTimeZone sets TZ so times can be checked as local wall times through localTime.
 * The tests cover attribute writing, parsing of date attributes with 64-bit saturation, cloning,
 * the editor the scheduler creates and the order XfillScheduleList produces by time or by name. A
 * final test writes entries under a daylight-saving zone and reads them under UTC, showing that
 * stored times are instants rather than wall times.
 */
#include "containers/ProjectTestSupport.h"
#include "foundation/XUtility.h"
#include "localisation/XTimeZone.h"
#include <cstdlib>
#include <ctime>
#include <random>
#include <set>

namespace xprojectscheduletest
{

using namespace projecttest;

namespace
{
    using Entry = XProjectScheduleComponent;

    struct FakeClock
    {
        static inline juce::int64 now = 0;
        // Shared by every read; counting calls lets a test check how many times one construction
        // reads the clock.
        static inline int reads = 0;
        static juce::int64 read()
        {
            ++reads;
            return now;
        }
    };

    // Installs the fake clock for the test's life.
    struct ScopedFakeClock
    {
        explicit ScopedFakeClock (juce::int64 start)
        {
            FakeClock::now = start;
            FakeClock::reads = 0;
            // Every entry made while this object lives takes its times from FakeClock::now.
            Entry::C_wallClock = &FakeClock::read;
        }
        // Restores the system clock reader even if a test has assigned the pointer itself in
        // between.
        ~ScopedFakeClock() { Entry::C_wallClock = &Entry::XreadSystemClock; }
    };

    // Sets TZ for the process and re-reads it.
    struct ScopedTimeZone
    {
        // The third setenv argument overwrites any TZ already set, and tzset makes localtime_r use
        // the new rule at once.
        explicit ScopedTimeZone (const juce::String& rule)
        {
            ::setenv ("TZ", rule.toRawUTF8(), 1);
            ::tzset();
        }
        // Unsets TZ instead of restoring an earlier value, then re-reads it.
        ~ScopedTimeZone()
        {
            ::unsetenv ("TZ");
            ::tzset();
        }
    };

    std::unique_ptr<XProjectScheduleContainer> makeScheduler()
    {
        registerProjectTestKinds();
        return make<XProjectScheduleContainer> (130017);
    }

    Entry* addEntry (XProjectScheduleContainer& scheduler, const juce::String& name, juce::int64 time)
    {
        // The factory gives the entry clock times, then name and dateTime are overwritten; endDate
        // keeps the clock's value.
        return addChild<Entry> (scheduler, 78103, [&] (Entry& e)
        {
            e.name = name;
            e.dateTime = time;
        });
    }

    Lines namesOf (const juce::Array<Entry*>& list)
    {
        juce::StringArray names;
        for (auto* e : list)
            names.add (e->name);
        return toLines (names);
    }

    // The local wall time of an instant, as the C library gives it under the current TZ.
    juce::String localTime (juce::int64 milliseconds)
    {
        // Rounds toward minus infinity: -1 ms gives (-1 - 999) / 1000 = -1 s, where plain division
        // toward zero gives 0 s, so an instant just before the epoch shows the previous second.
        const time_t seconds = (time_t) ((milliseconds - (milliseconds < 0 ? 999 : 0)) / 1000);
        tm local {};
        ::localtime_r (&seconds, &local);
        // Room for the 19 characters of this format and its terminator.
        char text[32];
        std::strftime (text, sizeof (text), "%Y-%m-%d %H:%M:%S", &local);
        return text;
    }
}

TEST (XProjectScheduleComponent, NewEntryTakesTheClockTwiceAndPreset1000)
{
    registerProjectTestKinds();
    ScopedFakeClock clock (1700000000123);
    auto entry = make<Entry> (78103);
    // Exactly two reads: dateTime and endDate each take the clock once.
    EXPECT_EQ (FakeClock::reads, 2);
    EXPECT_EQ (entry->presetID, 1000);
    EXPECT_EQ (entry->dateTime, 1700000000123);
    EXPECT_EQ (entry->endDate, 1700000000123);
    EXPECT_EQ (entry->recurrence, 0);
    // Another kind ID passed to make is kept as the objectID.
    auto other = make<Entry> (114001);
    EXPECT_EQ (other->objectID, 114001);

    // The real clock: within the test's own reading of the time.
    Entry::C_wallClock = &Entry::XreadSystemClock;
    const auto before = juce::Time::currentTimeMillis();
    auto real = make<Entry> (78103);
    const auto after = juce::Time::currentTimeMillis();
    EXPECT_GE (real->dateTime, before);
    // Both times are read between the test's two readings, so they fall inside them.
    EXPECT_LE (real->endDate, after);
}

TEST (XProjectScheduleComponent, AttributesFormsAndRecurrenceNames)
{
    registerProjectTestKinds();
    ScopedFakeClock clock (5000);
    auto entry = make<Entry> (78103);
    entry->name = "Open & \"close\"";
    entry->componentID = 2;

    // A new entry writes all four, PRESET_ID 1000 included.
    EXPECT_TEXT (elementText (*entry),
                 "\n<SCHEDULE_OBJECT DEF_ID=\"78103\" COMP_ID=\"2\" WIDTH=\"10\" HEIGHT=\"10\" "
                 "COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" "
                 "NAME=\"Open &amp; &quot;close&quot;\" PRESET_ID=\"1000\" DATETIME=\"5000\" END_DATE=\"5000\" TYPE=\"0\">"
                 "\n</SCHEDULE_OBJECT>");

    // Preset 200: the named component's attributes only; read back with zeros.
    entry->presetID = 200;
    const auto text = elementText (*entry);
    EXPECT_EQ (text.indexOf ("PRESET_ID"), -1);
    EXPECT_EQ (text.indexOf ("DATETIME"), -1);
    auto back = make<Entry> (78103);
    ASSERT_TRUE (back->XloadXML (juce::parseXML (text).get()));
    EXPECT_EQ (back->presetID, 200);
    // An absent time loads as 0, replacing the 5000 the new entry took from the fake clock.
    EXPECT_EQ (back->dateTime, 0);
    EXPECT_EQ (back->endDate, 0);
    EXPECT_EQ (back->recurrence, 0);
    EXPECT_EQ (back->name, entry->name);

    // TYPE from a file is kept whatever it is; its name is empty outside 0-4.
    back->XloadXML (juce::parseXML ("<SCHEDULE_OBJECT PRESET_ID=\"3\" TYPE=\"-7\"/>").get());
    EXPECT_EQ (back->recurrence, -7);
    EXPECT_TRUE (elementText (*back).contains ("TYPE=\"-7\""));
    const std::pair<int, const char*> names[] = { { 0, "OneTime" }, { 1, "Daily" }, { 2, "Weekly" }, { 3, "Monthly" },
                                                  { 4, "Yearly" }, { 5, "" }, { -1, "" }, { 2147483647, "" },
                                                  { (int) 0x80000000, "" } };
    // Names exist only for 0 to 4; 5, -1 and both int limits give empty text.
    for (const auto& n : names)
        EXPECT_EQ (Entry::XgetRecurringName (n.first), juce::String (n.second)) << n.first;
}

TEST (XProjectScheduleComponent, TimesReadAsAtollReadsThemWithoutOverflow)
{
    registerProjectTestKinds();
    struct Case
    {
        const char* text;
        juce::int64 value;
    };
    // Read like atoll but clamped: leading whitespace and one sign are skipped, digits stop at the
    // first non-digit ("+42abc" gives 42, "1.5e3" gives 1), a space after the sign gives 0, and
    // values past the int64 range give its max or min.
    const Case cases[] = {
        { "-1", -1 },
        { "1099511627776", 1099511627776LL },
        { "  \t\n+42abc", 42 },
        { "- 5", 0 },
        { "garbage", 0 },
        { "", 0 },
        { "9223372036854775807", std::numeric_limits<juce::int64>::max() },
        { "9223372036854775808", std::numeric_limits<juce::int64>::max() },
        { "99999999999999999999999", std::numeric_limits<juce::int64>::max() },
        { "-9223372036854775808", std::numeric_limits<juce::int64>::min() },
        { "-9223372036854775809", std::numeric_limits<juce::int64>::min() },
        { "-99999999999999999999999", std::numeric_limits<juce::int64>::min() },
        { "00000000000000000000000000012", 12 },
        { "1.5e3", 1 },
    };
    for (const auto& c : cases)
    {
        // The helper and the entry loader must agree on every case.
        EXPECT_EQ (XUtility::XparseLeadingInt64Saturating (c.text), c.value) << c.text;
        auto element = std::make_unique<juce::XmlElement> ("SCHEDULE_OBJECT");
        element->setAttribute ("PRESET_ID", "1");
        element->setAttribute ("DATETIME", c.text);
        element->setAttribute ("END_DATE", c.text);
        auto entry = make<Entry> (78103);
        // Both date attributes go through the same parse.
        ASSERT_TRUE (entry->XloadXML (element.get()));
        EXPECT_EQ (entry->dateTime, c.value) << c.text;
        EXPECT_EQ (entry->endDate, c.value) << c.text;
        // Written back as the number it became.
        EXPECT_TRUE (elementText (*entry).contains ("DATETIME=\"" + juce::String (c.value) + "\"")) << c.text;
    }
    // The 32-bit reader keeps its limits.
    EXPECT_EQ (XUtility::XparseLeadingInt ("99999999999"), 2147483647);
    EXPECT_EQ (XUtility::XparseLeadingInt ("-99999999999"), (int) 0x80000000);
    EXPECT_EQ (XUtility::XparseLeadingInt ("-2147483648"), (int) 0x80000000);
}

TEST (XProjectScheduleComponent, CloneCopiesTheEntryAndLogsForOtherKinds)
{
    LogCapture log;
    registerProjectTestKinds();
    ScopedFakeClock clock (1);
    auto entry = make<Entry> (78103);
    entry->name = "Copy me";
    entry->presetID = 17;
    entry->dateTime = -5;
    entry->endDate = 1LL << 40;
    entry->recurrence = 3;
    auto copy = make<Entry> (78103);
    // A clone copies all five entry fields.
    entry->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->name, "Copy me");
    EXPECT_EQ (copy->presetID, 17);
    EXPECT_EQ (copy->dateTime, -5);
    EXPECT_EQ (copy->endDate, 1LL << 40);
    EXPECT_EQ (copy->recurrence, 3);

    TestSizable sizable;
    // A target of another kind logs twice, first from the named-component base, then from the
    // entry.
    entry->XobjectClone (&sizable, true);
    EXPECT_EQ (toLines (log.lines()), toLines ({ "XNamedComponent::XobjectClone: Invalid object type!",
                                                 "XProjectScheduleComponent::XobjectClone: Invalid object type!" }));
}

TEST (XProjectScheduleContainer, EditorUniqueNamesAndElement)
{
    auto scheduler = makeScheduler();
    // Unlike the preset list, the scheduler has a name registry.
    EXPECT_NE (scheduler->nameRegistry, nullptr);
    EXPECT_EQ (scheduler->selectionTreeKind, 5);
    EXPECT_EQ (make<XProjectScheduleContainer> (78102)->objectID, 78102);

    auto* a = addEntry (*scheduler, "Entry", 1);
    auto* b = addEntry (*scheduler, "entry", 2);
    EXPECT_EQ (a->name, "Entry");
    // "entry" differs from "Entry" only in case and is still renamed, so the registry compares
    // names regardless of case.
    EXPECT_NE (b->name.toLowerCase(), "entry");

    TestNamed owner ("OWNER");
    VelmarEditingPanelType kind = 0;
    juce::Array<XBaseObject*> editors;
    // Succeeds, sets the panel kind to 3 and appends one editor.
    ASSERT_TRUE (scheduler->XcreateObjectEditor (&owner, kind, editors));
    EXPECT_EQ (kind, 3);
    ASSERT_EQ (editors.size(), 1);
    // The caller owns the editor; the unique_ptr deletes it.
    std::unique_ptr<XBaseObject> editor (editors[0]);
    EXPECT_EQ (editor->objectID, 220015);
    EXPECT_EQ (editor->parent, &owner);
    EXPECT_EQ (dynamic_cast<TestEditor*> (editor.get())->subject, static_cast<XBaseContainer*> (scheduler.get()));

    // With no creator the editor cannot be made: the call fails, still sets the kind, and leaves
    // the array as it was.
    XObjectFactory::XregisterCreator ("XSchedulerEditor", nullptr);
    kind = 0;
    EXPECT_FALSE (scheduler->XcreateObjectEditor (&owner, kind, editors));
    EXPECT_EQ (kind, 3);
    EXPECT_EQ (editors.size(), 1);

    // A cleared scheduler still writes its opening and closing tags.
    scheduler->XclearContainer();
    const auto text = elementText (*scheduler);
    EXPECT_TRUE (text.startsWith ("\n<SCHEDULER DEF_ID=\"130017\"")) << text;
    EXPECT_TRUE (text.endsWith (">\n</SCHEDULER>")) << text;
}

TEST (XProjectScheduleContainer, SortedFillingExamples)
{
    auto scheduler = makeScheduler();
    addEntry (*scheduler, "b", 30);
    addEntry (*scheduler, "C", 10);
    addEntry (*scheduler, "a", 20);

    juce::Array<Entry*> byTime;
    scheduler->XfillScheduleList (byTime, false);
    EXPECT_EQ (namesOf (byTime), Lines ({ "C", "a", "b" }));   // 10, 20, 30
    juce::Array<Entry*> byName;
    scheduler->XfillScheduleList (byName, true);
    // By name "C" comes first, so uppercase sorts before lowercase.
    EXPECT_EQ (namesOf (byName), Lines ({ "C", "a", "b" }));

    // The list is not emptied: a second fill inserts every entry again.
    scheduler->XfillScheduleList (byTime, false);
    EXPECT_EQ (namesOf (byTime), Lines ({ "C", "C", "a", "a", "b", "b" }));

    // Equal keys: each new one goes right after the first equal one the search meets.
    auto equal = makeScheduler();
    addEntry (*equal, "p", 5);
    addEntry (*equal, "q", 5);
    addEntry (*equal, "r", 5);
    juce::Array<Entry*> ties;
    equal->XfillScheduleList (ties, false);
    // Trace: p goes in alone; q equals p and goes after it, giving p, q; r's search meets p first
    // and r goes right after it, giving p, r, q.
    EXPECT_EQ (namesOf (ties), Lines ({ "p", "r", "q" }));

    // Children of other kinds are left out.
    addChild<TestNamed> (*equal, C_labelID);
    juce::Array<Entry*> onlyEntries;
    equal->XfillScheduleList (onlyEntries, true);
    // The TestNamed child is skipped, so only entries appear.
    EXPECT_EQ (namesOf (onlyEntries), Lines ({ "p", "q", "r" }));
}

TEST (XProjectScheduleContainer, SortedFillingOfRandomKeysIsSortedAndAPermutation)
{
    // Fixed seed, so each run tests the same 20 lists.
    std::mt19937 random (31);
    const juce::String letters ("aAbBcC");
    for (int round = 0; round < 20; ++round)
    {
        auto scheduler = makeScheduler();
        // Names unique in the registry regardless of case; times from a small set.
        const int count = 1 + (int) (random() % 60);
        for (int i = 0; i < count; ++i)
        {
            juce::String name;
            for (int k = 0; k < 3; ++k)
                name << letters[(int) (random() % (unsigned) letters.length())];
            // Three random letters then the index, so no two names are equal even ignoring case
            // and none is renamed; times from -2 to 2 force many equal keys.
            addEntry (*scheduler, name + juce::String (i), (juce::int64) (random() % 5) - 2);
        }
        for (bool byName : { false, true })
        {
            juce::Array<Entry*> list;
            scheduler->XfillScheduleList (list, byName);
            // With the size check, the set comparison below means each child appears exactly once.
            ASSERT_EQ (list.size(), count);
            for (int i = 1; i < list.size(); ++i)
            {
                if (byName)
                    EXPECT_LE (list[i - 1]->name.compare (list[i]->name), 0);
                else
                    EXPECT_LE (list[i - 1]->dateTime, list[i]->dateTime);
            }
            std::set<XBaseObject*> seen (list.begin(), list.end());
            std::set<XBaseObject*> all (scheduler->children.begin(), scheduler->children.end());
            EXPECT_EQ (seen, all);
        }
    }
}

TEST (XProjectScheduleContainer, TimesKeepTheClockValueUnderAZoneWithDaylightSavingAndUTC)
{
    registerProjectTestKinds();
    // The table's one rule with daylight-saving dates: second Sunday of March to first Sunday
    // of November, at 02:00 local.
    const auto rule = XTimeZone::C_timeZoneList[15][2];
    ASSERT_TRUE (rule.contains (",M3.2.0,M11.1.0")) << rule;

    struct Instant
    {
        const char* name;
        juce::int64 utcMilliseconds;
        const char* local;
    };
    // 2024-03-10 and 2024-11-03 (the change days) in UTC milliseconds.
    const Instant instants[] = {
        { "before spring", 1710053999999, "2024-03-10 01:59:59" },
        { "spring", 1710054000000, "2024-03-10 03:00:00" },
        { "midnight", 1710046800000, "2024-03-10 00:00:00" },
        { "fall first", 1730611800000, "2024-11-03 01:30:00" },
        { "fall second", 1730615400000, "2024-11-03 01:30:00" },
        { "negative", -1, "1969-12-31 18:59:59" },
        { "far", 1LL << 42, "2109-05-15 03:35:11" },
    };

    juce::String writtenInZone;
    {
        ScopedTimeZone zone (rule);
        ScopedFakeClock clock (0);
        auto scheduler = makeScheduler();
        // Added in reverse, so the fill has to order the two equal wall times by instant.
        for (int i = (int) std::size (instants) - 1; i >= 0; --i)
        {
            // The entry takes its times from the clock, so setting now first gives it this
            // instant. 1710053999999 is 01:59:59 local and 1 ms later reads 03:00:00, the skipped
            // hour; "fall first" and "fall second" are 3600000 ms apart yet both read 01:30:00; -1
            // ms rounds to 23:59:59 UTC on the previous day, 18:59:59 here.
            FakeClock::now = instants[i].utcMilliseconds;
            auto* entry = addChild<Entry> (*scheduler, 78103, [&] (Entry& e) { e.name = instants[i].name; });
            EXPECT_EQ (entry->dateTime, instants[i].utcMilliseconds) << instants[i].name;
            EXPECT_EQ (entry->endDate, instants[i].utcMilliseconds) << instants[i].name;
            EXPECT_EQ (localTime (entry->dateTime), juce::String (instants[i].local)) << instants[i].name;
        }
        juce::Array<Entry*> list;
        scheduler->XfillScheduleList (list, false);
        // Ordered by instant, not wall time: "midnight" precedes "before spring", and "fall first"
        // precedes "fall second" although both read 01:30.
        EXPECT_EQ (namesOf (list), Lines ({ "negative", "midnight", "before spring", "spring", "fall first",
                                            "fall second", "far" }));
        // Taken while the zone is still set, so the text written under it is what the UTC reader
        // gets.
        writtenInZone = elementText (*scheduler, "zone.xml");
    }
    {
        ScopedTimeZone zone ("UTC0");
        auto scheduler = makeScheduler();
        ASSERT_TRUE (scheduler->XloadXML (juce::parseXML (writtenInZone).get()));
        // The same text under UTC: written times do not depend on TZ.
        EXPECT_EQ (elementText (*scheduler, "utc.xml"), writtenInZone);
        for (const auto& instant : instants)
        {
            bool found = false;
            for (auto* child : scheduler->children)
                if (auto* entry = dynamic_cast<Entry*> (child); entry != nullptr && entry->name == instant.name)
                    found = entry->dateTime == instant.utcMilliseconds && entry->endDate == instant.utcMilliseconds;
            EXPECT_TRUE (found) << instant.name;
        }
    }
}

} // namespace xprojectscheduletest
