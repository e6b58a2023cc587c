/*
 * Tests XLogger's file output: the line format with its local time stamp, line-break handling,
 * which levels and settings write anything, emptying the previous run's file on the first line,
 * writing from many threads, and how the open file follows deletion, replacement, truncation and a
 * new path. Each test starts from a reset foundation state with the logger's file dropped and a
 * new data folder, so the first written line opens the log in that folder. Files are read back as
 * raw bytes so that line endings are compared exactly.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>
#include <ctime>
#include <sys/time.h>
#include "support/FoundationTestSupport.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"

namespace xloggertest
{

namespace
{
    std::string readBytes (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data.toString().toStdString();
    }

    long long nowMs()
    {
        // Wall-clock milliseconds since the epoch, used to bracket the stamp of a logged line.
        struct timeval tv {};
        ::gettimeofday (&tv, nullptr);
        return (long long) tv.tv_sec * 1000 + tv.tv_usec / 1000;
    }
}

class XLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        XresetFoundationState();
        // Deleting the open file makes the next written line open the log afresh in the folder set
        // below.
        delete XLogger::C_logFilePtr;
        XLogger::C_logFilePtr = nullptr;
        folder = XmakeTestFolder ("log");
        XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
        logFile = folder.getChildFile ("OrvaneSystem.log");
    }

    juce::File folder, logFile;
};

// A fixed zone half an hour off a whole hour, so that the local calendar fields are checked.
TEST_F (XLoggerTest, LineFormatUnderAFixedTimeZone)
{
    ::setenv ("TZ", "XST-05:30", 1);
    ::tzset();
    XSystemSetting::C_Singleton.logToFile = true;

    // Times taken before and after the two calls bound the stamp of the first line.
    const auto before = nowMs();
    XLogger::Xlog (XLOG_ERROR, "MainControl->XmenuButtonActionHandler: Invalid Button ID");
    XLogger::Xlog (XLOG_NONE, juce::String ("Zero: ") + juce::String::fromUTF8 ("\xc3\x9c"));
    const auto after = nowMs();

    const auto text = readBytes (logFile);
    // The stamp is 23 characters, a date and then a time with milliseconds; the level label is
    // padded inside the stars, and each line ends with CR LF, with UTF-8 text written byte for
    // byte.
    const std::regex format (
        "(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3}) \\*ERROR  \\* "
        "MainControl->XmenuButtonActionHandler: Invalid Button ID\r\n"
        "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\*NONE   \\* Zero: \xc3\x9c\r\n");
    std::smatch m;
    ASSERT_TRUE (std::regex_match (text, m, format)) << text;

    // The stamp is local time of the fixed zone (UTC + 5:30).
    struct tm stamp {};
    stamp.tm_year = std::stoi (m[1]) - 1900;
    stamp.tm_mon = std::stoi (m[2]) - 1;
    stamp.tm_mday = std::stoi (m[3]);
    stamp.tm_hour = std::stoi (m[4]);
    stamp.tm_min = std::stoi (m[5]);
    stamp.tm_sec = std::stoi (m[6]);
    // timegm reads the fields as UTC, so the zone's 19,800 seconds are subtracted to get the real
    // instant; a stamp of 12:00:00.250 is 06:30:00.250 UTC. A negative offset in TZ means east of
    // UTC.
    const long long stampMs = ((long long) ::timegm (&stamp) - (5 * 3600 + 30 * 60)) * 1000 + std::stoi (m[7]);
    EXPECT_GE (stampMs, before);
    EXPECT_LE (stampMs, after);

    // The stamp helper yields the same 23-character form that starts each line.
    EXPECT_TRUE (std::regex_match (XUtility::XgetCurrentTimeStamp().toStdString(),
                                   std::regex ("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}")));
    ::unsetenv ("TZ");
    ::tzset();
}

TEST_F (XLoggerTest, LineFeedsInTheTextBecomeCrLfAndEmptyTextEndsTheLine)
{
    XSystemSetting::C_Singleton.logToFile = true;
    XLogger::Xlog (XLOG_ERROR, "a\nb");
    XLogger::Xlog (XLOG_ERROR, "c\r\nd");
    XLogger::Xlog (XLOG_ERROR, "e\rf");
    XLogger::Xlog (XLOG_ERROR, "");
    XLogger::Xlog (XLOG_ERROR, (const char*) nullptr);

    // A lone LF becomes CR LF, an existing CR LF is kept rather than doubled, a lone CR stays as
    // it is, and empty or null text still writes a line with an empty message.
    const std::regex format (
        "[0-9: .-]{23} \\*ERROR  \\* a\r\nb\r\n"
        "[0-9: .-]{23} \\*ERROR  \\* c\r\nd\r\n"
        "[0-9: .-]{23} \\*ERROR  \\* e\rf\r\n"
        "[0-9: .-]{23} \\*ERROR  \\* \r\n"
        "[0-9: .-]{23} \\*ERROR  \\* \r\n");
    const auto text = readBytes (logFile);
    EXPECT_TRUE (std::regex_match (text, format)) << text;
}

TEST_F (XLoggerTest, FirstWrittenLineOfARunEmptiesThePreviousFile)
{
    ASSERT_TRUE (logFile.replaceWithText ("line of an earlier run\r\n"));
    XSystemSetting::C_Singleton.logToFile = true;

    XLogger::Xlog (XLOG_INFO, "dropped");   // not written, so the file is not touched yet
    EXPECT_EQ (readBytes (logFile), "line of an earlier run\r\n");

    // The first line actually written empties the earlier file, and later lines are added to it.
    XLogger::Xlog (XLOG_ERROR, "first");
    XLogger::Xlog (XLOG_ERROR, "second");
    const auto text = readBytes (logFile);
    EXPECT_EQ (text.find ("earlier"), std::string::npos);
    EXPECT_TRUE (std::regex_match (text, std::regex (".{23} \\*ERROR  \\* first\r\n.{23} \\*ERROR  \\* second\r\n"))) << text;
}

TEST_F (XLoggerTest, NothingIsWrittenAtLevelsTwoToFiveOrWithLoggingOff)
{
    XSystemSetting::C_Singleton.logToFile = true;
    // Only ERROR and NONE reach the file; the other named levels and the values 6 and 7 write
    // nothing, not even an empty file.
    for (auto level : { XLOG_WARNING, XLOG_INFO, XLOG_DEBUG, XLOG_TUNING, (XLogLevel) 6, (XLogLevel) 7 })
        XLogger::Xlog (level, "not written");
    EXPECT_FALSE (logFile.exists());

    XSystemSetting::C_Singleton.logToFile = false;
    XLogger::Xlog (XLOG_ERROR, "not written");
    XLogger::Xlog (XLOG_NONE, "not written");
    EXPECT_FALSE (logFile.exists());

    // Without a data folder there is nowhere to write.
    XSystemSetting::C_Singleton.logToFile = true;
    XSystemSetting::C_Singleton.dataFolder = {};
    // Compared with its earlier state so that a file already at the root does not fail the test.
    const bool rootLogExisted = juce::File ("/OrvaneSystem.log").exists();
    XLogger::Xlog (XLOG_ERROR, "not written");
    // With no data folder no file is opened at all.
    EXPECT_EQ (XLogger::C_logFilePtr, nullptr);
    EXPECT_EQ (juce::File ("/OrvaneSystem.log").exists(), rootLogExisted);
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    XSystemSetting::C_Singleton.logToFile = false;

    // An earlier run's file keeps its content while logging is off.
    logFile.replaceWithText ("earlier");
    XLogger::Xlog (XLOG_ERROR, "not written");
    EXPECT_EQ (readBytes (logFile), "earlier");
}

TEST_F (XLoggerTest, ConcurrentLinesFromSeveralThreadsAreNeitherLostNorInterleaved)
{
    XSystemSetting::C_Singleton.logToFile = true;
    // 8 threads of 150 lines give 1200 lines of about 250 bytes each.
    constexpr int threads = 8, linesPerThread = 150;

    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back ([t]
        {
            for (int i = 0; i < linesPerThread; ++i)
                XLogger::Xlog (XLOG_ERROR, juce::String ("Worker->Run: thread ") + juce::String (t)
                                               + " line " + juce::String (i) + " " + juce::String::repeatedString ("x", 200));
        });
    for (auto& w : writers)
        w.join();

    const auto text = readBytes (logFile);
    const std::regex line ("[0-9: .-]{23} \\*ERROR  \\* Worker->Run: thread (\\d+) line (\\d+) x{200}");
    std::set<std::pair<int, int>> seen;
    size_t start = 0;
    int count = 0;
    // Splits on CR LF; each piece must be one whole line, so interleaved writes would fail the
    // match.
    while (start < text.size())
    {
        const auto end = text.find ("\r\n", start);
        ASSERT_NE (end, std::string::npos);
        std::smatch m;
        const auto one = text.substr (start, end - start);
        ASSERT_TRUE (std::regex_match (one, m, line)) << one;
        seen.insert ({ std::stoi (m[1]), std::stoi (m[2]) });
        ++count;
        start = end + 2;
    }
    EXPECT_EQ (count, threads * linesPerThread);
    // Distinct thread and line pairs equal the count only if no line was lost or written twice.
    EXPECT_EQ ((int) seen.size(), threads * linesPerThread);
}

// The file stays open from one line to the next: lines cost no open and close of the file.
TEST_F (XLoggerTest, TheFileStaysOpenBetweenLines)
{
    XSystemSetting::C_Singleton.logToFile = true;
    XLogger::Xlog (XLOG_ERROR, "first");
    const auto target = logFile.getFullPathName().toStdString();
    int handles = 0;
    std::error_code error;
    // Counts this process's open descriptors on the log path through /proc; the error_code
    // overloads keep an unreadable entry from throwing.
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd", error))
        handles += std::filesystem::read_symlink (entry.path(), error).string() == target ? 1 : 0;
    EXPECT_EQ (handles, 1);
    XLogger::Xlog (XLOG_ERROR, "second");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), std::regex (".{23} \\*ERROR  \\* first\r\n.{23} \\*ERROR  \\* second\r\n")));
}

// Each line lands where a write by the file's name would put it: a log deleted meanwhile is
// made again (without emptying it a second time), a replaced one is added to, one cut short
// in place goes on at its new end, and a log path set anew is emptied and used.
TEST_F (XLoggerTest, LinesFollowTheFileThatTheLogNamesNow)
{
    XSystemSetting::C_Singleton.logToFile = true;
    XLogger::Xlog (XLOG_ERROR, "first");
    ASSERT_TRUE (logFile.deleteFile());
    // After deletion the log is made again and holds only the new line.
    XLogger::Xlog (XLOG_ERROR, "after deletion");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), std::regex (".{23} \\*ERROR  \\* after deletion\r\n"))) << readBytes (logFile);

    ASSERT_TRUE (logFile.replaceWithText ("replaced\r\n"));
    // A file replaced by name is added to, not emptied.
    XLogger::Xlog (XLOG_ERROR, "after replacement");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), std::regex ("replaced\r\n.{23} \\*ERROR  \\* after replacement\r\n"))) << readBytes (logFile);

    {
        juce::FileOutputStream truncate (logFile);
        ASSERT_TRUE (truncate.openedOk());
        // Cuts the file to nothing in place and writes a short line, so the logger's next line
        // must go on at the new end.
        truncate.setPosition (0);
        truncate.truncate();
        truncate.writeText ("cut\r\n", false, false, nullptr);
    }
    XLogger::Xlog (XLOG_ERROR, "after cut");
    EXPECT_TRUE (std::regex_match (readBytes (logFile), std::regex ("cut\r\n.{23} \\*ERROR  \\* after cut\r\n"))) << readBytes (logFile);

    // A new data folder alone does not move the log; a log path set anew does.
    const auto other = XmakeTestFolder ("log");
    const auto otherLog = other.getChildFile ("OrvaneSystem.log");
    ASSERT_TRUE (otherLog.replaceWithText ("earlier run\r\n"));
    // Changing the data folder alone keeps the open log, so the line still lands in the first
    // file.
    XSystemSetting::C_Singleton.dataFolder = other.getFullPathName();
    XLogger::Xlog (XLOG_ERROR, "same file");
    EXPECT_NE (readBytes (logFile).find ("same file"), std::string::npos);
    // Dropping the open file makes the next line take its path from the new folder, empty the
    // earlier run there and write only the new line.
    delete XLogger::C_logFilePtr;
    XLogger::C_logFilePtr = nullptr;
    XLogger::Xlog (XLOG_ERROR, "new file");
    EXPECT_TRUE (std::regex_match (readBytes (otherLog), std::regex (".{23} \\*ERROR  \\* new file\r\n"))) << readBytes (otherLog);
    EXPECT_EQ (readBytes (logFile).find ("new file"), std::string::npos);
}

} // namespace xloggertest
