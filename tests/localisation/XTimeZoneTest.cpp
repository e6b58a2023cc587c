#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include "localisation/XTimeZone.h"

namespace xtimezonetest
{

namespace
{
constexpr int numRows = 100;
const juce::String& label (int row) { return XTimeZone::C_timeZoneList[row][0]; }
const juce::String& flag (int row) { return XTimeZone::C_timeZoneList[row][1]; }
const juce::String& rule (int row) { return XTimeZone::C_timeZoneList[row][2]; }

bool isAscii (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p > 0x7f)
            return false;
    return true;
}

// The label's offset from UTC in seconds east: "(UTC+05:30) ..." gives 19800, "(UTC) ..." 0.
int labelOffsetSeconds (const juce::String& text)
{
    if (text.startsWith ("(UTC)"))
        return 0;
    const int sign = text[4] == '-' ? -1 : 1;
    return sign * (text.substring (5, 7).getIntValue() * 3600 + text.substring (8, 10).getIntValue() * 60);
}

// The row a device's rule is recognised as: the first of rows 1 to 99 with an equal rule, else 0.
int recognisedRow (const juce::String& deviceRule)
{
    for (int row = 1; row < numRows; ++row)
        if (rule (row) == deviceRule)
            return row;
    return 0;
}
} // namespace

TEST (TimeZoneTable, ShapeAndCounts)
{
    EXPECT_EQ (sizeof (XTimeZone::C_timeZoneList) / sizeof (XTimeZone::C_timeZoneList[0]), (size_t) numRows);
    EXPECT_EQ (label (0), juce::String ("Custom TimeZone"));
    EXPECT_EQ (flag (0), juce::String ("none"));
    EXPECT_TRUE (rule (0).isEmpty());
    EXPECT_EQ (label (99), juce::String ("(UTC+14:00) Kiritimati"));

    std::map<juce::String, int> flags;
    std::set<juce::String> labels;
    for (int row = 0; row < numRows; ++row)
    {
        ++flags[flag (row)];
        labels.insert (label (row));
        EXPECT_TRUE (label (row).isNotEmpty() && label (row).length() <= 61 && isAscii (label (row))) << row;
        EXPECT_TRUE (rule (row).length() <= 39 && isAscii (rule (row))) << row;
        if (row > 0)
        {
            EXPECT_TRUE (label (row).startsWith ("(UTC")) << row;
            EXPECT_TRUE (rule (row).isNotEmpty()) << row;
        }
    }
    EXPECT_EQ (labels.size(), (size_t) numRows);
    EXPECT_EQ (flags.size(), 3u);
    EXPECT_EQ (flags["none"], 58);
    EXPECT_EQ (flags["true"], 41);
    EXPECT_EQ (flags["custom"], 1);
    EXPECT_EQ (flag (95), juce::String ("custom"));
    EXPECT_TRUE (rule (15).endsWith (",M3.2.0,M11.1.0"));
}

TEST (TimeZoneTable, SharedRulesAreRecognisedAsTheirFirstRow)
{
    std::map<juce::String, int> rowsPerRule;
    for (int row = 1; row < numRows; ++row)
        ++rowsPerRule[rule (row)];
    int shared = 0;
    for (const auto& entry : rowsPerRule)
        shared += entry.second > 1 ? 1 : 0;
    EXPECT_EQ (shared, 9);

    const std::map<int, std::vector<int>> groups = {
        { 5, { 5, 6 } }, { 8, { 8, 9 } }, { 11, { 11, 12 } }, { 36, { 36, 37, 38, 39 } },
        { 42, { 42, 43, 44, 46, 48, 49, 51 } }, { 52, { 52, 54 } }, { 66, { 66, 67 } }, { 75, { 75, 80 } }, { 88, { 88, 90 } },
    };
    for (const auto& group : groups)
        for (int row : group.second)
            EXPECT_EQ (recognisedRow (rule (row)), group.first) << row;

    EXPECT_EQ (recognisedRow ("PST+08:00:00PDT+07:00:00"), 5);
    EXPECT_EQ (recognisedRow ("CST+06:00:00"), 10);
    EXPECT_EQ (recognisedRow (">CST+06:00:00"), 13);
    EXPECT_EQ (recognisedRow ("pst+08:00:00pdt+07:00:00"), 0);
    EXPECT_EQ (recognisedRow ("PST+08:00:00PDT+07:00:00 "), 0);
    EXPECT_EQ (recognisedRow ("(UTC-10:00) Hawaii"), 0);
    EXPECT_EQ (recognisedRow (""), 0);
}

// Every rule but row 13's (its leading ">" is left to the device) parses with the C library: the
// standard abbreviation and offset come out as written, the offset matches the label, and a
// daylight part gives its abbreviation and one hour more east during the summer.
TEST (TimeZoneTable, RulesParseWithTheCLibrary)
{
    const char* const previous = std::getenv ("TZ");
    const std::string saved = previous != nullptr ? previous : "";

    for (int row = 1; row < numRows; ++row)
    {
        if (row == 13)
            continue;
        const auto text = rule (row);
        const int standardEnd = text.indexOfAnyOf ("+-");
        ASSERT_GT (standardEnd, 0) << row;
        const auto standardName = text.substring (0, standardEnd);
        const auto rest = text.substring (standardEnd + 1).trimCharactersAtStart ("0123456789:");
        const auto daylightName = rest.upToFirstOccurrenceOf (",", false, false).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const int east = labelOffsetSeconds (label (row));

        // A sentinel zone first, so that a rule that fails to parse cannot inherit the last state.
        setenv ("TZ", "QQQ+07:13:00", 1);
        tzset();
        setenv ("TZ", text.toRawUTF8(), 1);
        tzset();

        EXPECT_EQ (juce::String (tzname[0]), standardName) << row << " " << text;
        EXPECT_EQ (timezone, (long) -east) << row << " " << text;
        EXPECT_EQ (daylight != 0, daylightName.isNotEmpty()) << row << " " << text;
        if (daylightName.isNotEmpty())
        {
            EXPECT_EQ (juce::String (tzname[1]), daylightName) << row << " " << text;
            // Mid-January and mid-July: the transitions of these rules put exactly one of them in daylight time.
            int daylightDays = 0;
            for (const std::time_t moment : { (std::time_t) 1673784000, (std::time_t) 1689422400 })
            {
                std::tm local {};
                localtime_r (&moment, &local);
                if (local.tm_isdst > 0)
                {
                    ++daylightDays;
                    EXPECT_EQ (local.tm_gmtoff, (long) east + 3600) << row << " " << text;
                }
                else
                {
                    EXPECT_EQ (local.tm_gmtoff, (long) east) << row << " " << text;
                }
            }
            EXPECT_EQ (daylightDays, 1) << row << " " << text;
        }
    }

    if (previous != nullptr)
        setenv ("TZ", saved.c_str(), 1);
    else
        unsetenv ("TZ");
    tzset();
}

} // namespace xtimezonetest
