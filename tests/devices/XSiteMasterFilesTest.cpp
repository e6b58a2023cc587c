/*
 * Checks the scheduler and translator files that XKalimbreSMDevice's compile methods write under
 * the test home by comparing each file with text built here from the same inputs. Expected
 * schedule fields come from a Python child run under the same TZ, so local dates and times are
 * checked against an independent reading. The fixture saves TZ in SetUp and restores it in
 * TearDown. Failures are provoked with a file-size limit and with folders placed where the files
 * go. Translator output is read back through xmllint and a Python XML parser.
 */
#include "network/NetworkTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/XProcessRunner.h"
#include "devices/XKalimbreSMDevice.h"
#include "containers/XProjectScheduleComponent.h"
#include "containers/XProjectThirdPartyControlComponent.h"
#include "model/ModelTestSupport.h"
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace xsitemasterfilestest
{

namespace
{
    // Each expected file is head, then one line per written entry, then tail; the tail has no
    // trailing line feed.
    const juce::String C_scheduleHead ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<SCHEDULE_LIST>\n");
    const juce::String C_scheduleTail ("</SCHEDULE_LIST>\n</VELMAR>");
    const juce::String C_translatorHead ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<TRANSLATOR_TABLE>\n");
    const juce::String C_translatorTail ("</TRANSLATOR_TABLE>\n</VELMAR>");

    // Python's reading of local times under a zone: per time "date|HH:MM|month|day|weekday"
    // with Sunday as 0, the seconds taken toward zero.
    juce::StringArray pythonLocalTimes (const juce::String& zone, const std::vector<juce::int64>& milliseconds)
    {
        // env sets TZ for the child only, and time.localtime reads it. Truncation toward zero
        // makes -1500 ms read as second -1 and both -1 and 999 ms read as second 0.
        juce::StringArray arguments { "/usr/bin/env", "TZ=" + zone, XdebianPython(), "-c",
            "import sys, time\n"
            "for a in sys.argv[1:]:\n"
            "    ms = int(a)\n"
            "    s = abs(ms) // 1000 * (1 if ms >= 0 else -1)\n"
            "    t = time.localtime(s)\n"
            "    print('%04d-%02d-%02d|%02d:%02d|%d|%d|%d' % (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min,"
            " t.tm_mon, t.tm_mday, (t.tm_wday + 1) % 7))\n" };
        // Each time is one argument, so the output has one line per time in the same order.
        for (auto ms : milliseconds)
            arguments.add (juce::String (ms));
        int code = -1;
        const auto output = XrunProcess (arguments, code);
        EXPECT_EQ (code, 0);
        // Trimming drops the final line feed, so fromLines yields exactly one entry per time when
        // the child succeeds.
        return juce::StringArray::fromLines (output.toString().trim());
    }

    // The entry is owned by the returned pointer; listOf only borrows it.
    std::unique_ptr<XProjectScheduleComponent> schedule (int type, juce::uint16 preset, juce::int64 start, juce::int64 end)
    {
        auto entry = std::make_unique<XProjectScheduleComponent>();
        entry->recurrence = type;
        entry->presetID = preset;
        entry->dateTime = start;
        entry->endDate = end;
        return entry;
    }

    // Takes date, time, month, day and weekday from the start's fields and only the date from the
    // end's. For example, "2025-01-05|09:05|1|5|0" with an end of "2025-03-01|…" gives START_DATE
    // "2025-01-05", END_DATE "2025-03-01", TIME "09:05", MONTH "1", DAY "5" and DAY_OF_WEEK "0".
    juce::String scheduleLine (const char* type, int preset, const juce::String& start, const juce::String& end)
    {
        const auto parts = juce::StringArray::fromTokens (start, "|", "");
        const auto endDate = end.upToFirstOccurrenceOf ("|", false, false);
        return juce::String ("<SCHEDULE TYPE=\"") + type + "\" PRESET=\"" + juce::String (preset) + "\" START_DATE=\"" + parts[0]
             + "\" END_DATE=\"" + endDate + "\" TIME=\"" + parts[1] + "\" MONTH=\"" + parts[2] + "\" DAY=\"" + parts[3]
             + "\" DAY_OF_WEEK=\"" + parts[4] + "\"></SCHEDULE>\n";
    }

    // Every control gets the same parameter address. Its module definition name holds a quote,
    // '<', '&' and '>', so the NAME attribute must come out escaped.
    std::unique_ptr<XProjectThirdPartyControlComponent> control (const juce::String& name, juce::uint16 device, int precision = 0)
    {
        auto entry = std::make_unique<XProjectThirdPartyControlComponent>();
        entry->name = name;
        entry->parameterID.XsetDeviceProjectPermID (device);
        entry->parameterID.XsetModuleDefinitionName ("GAIN\"<&>");
        entry->parameterID.XsetDSPModType (3);
        entry->parameterID.XsetModulePermID (513);
        entry->parameterID.XsetDSPChannelID (2);
        entry->parameterID.XsetDSPAuxID (0);
        entry->parameterID.XsetDSPParamID (255);
        entry->precision = precision;
        return entry;
    }

    // The list holds raw, non-owning pointers, so the vector must outlive every use of the list.
    template <typename T>
    juce::Array<XBaseObject*> listOf (const std::vector<std::unique_ptr<T>>& entries)
    {
        juce::Array<XBaseObject*> list;
        for (const auto& e : entries)
            list.add (e.get());
        return list;
    }

    // Writes beyond the given size fail for this process while it lives.
    struct FileSizeLimit
    {
        explicit FileSizeLimit (rlim_t bytes)
        {
            // Without ignoring SIGXFSZ, a write past the limit would kill the test process instead
            // of failing the write.
            std::signal (SIGXFSZ, SIG_IGN);
            // Both limits are captured before the change so the destructor can restore them
            // exactly.
            getrlimit (RLIMIT_FSIZE, &saved);
            rlimit limit = saved;
            // Only the soft limit is lowered; the hard limit stays as it was.
            limit.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &saved); }
        rlimit saved {};
    };

    class XSiteMasterFilesTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            // An unset TZ and an empty one are both stored as empty, so either comes back unset
            // after the test.
            savedZone = std::getenv ("TZ") != nullptr ? std::getenv ("TZ") : "";
        }
        void TearDown() override
        {
            setZone (savedZone);
            NetworkTest::TearDown();
        }
        static void setZone (const juce::String& zone)
        {
            // An empty zone unsets TZ so the process falls back to the system zone.
            if (zone.isEmpty())
                unsetenv ("TZ");
            else
                setenv ("TZ", zone.toRawUTF8(), 1);
        }
        static juce::File dataFile (const char* name) { return XTestEnvironment::home().getChildFile (name); }

        juce::String savedZone;
        // Status and message start as OK and "kept", so any change made by a compile shows in the
        // final checks.
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message { "kept" };
    };
}

TEST_F (XSiteMasterFilesTest, ScheduleFieldsAreLocalTimesAsPythonReadsThem)
{
    const std::vector<juce::int64> times = {
        0, -1, -1500, 999, 1736067900000, 1709210096789, 1774746000000, 1774745999000,
        1792890000000, 1792889999999, 1735689599999, 4102444800123, -86400001,
    };
    // POSIX TZ strings: plain UTC, a northern rule with daylight saving, a half-hour offset
    // without it, and a half-hour offset with a southern-hemisphere rule.
    const char* const zones[] = { "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "IST-5:30", "ACST-9:30ACDT,M10.1.0,M4.1.0/3" };
    for (const auto* zone : zones)
    {
        SCOPED_TRACE (zone);
        // The compile reads local times from this process's TZ, the same zone the Python child is
        // given.
        setZone (zone);
        const auto expected = pythonLocalTimes (zone, times);
        // A failed or short child run would misalign every later index, so the test stops here.
        ASSERT_EQ (expected.size(), (int) times.size());

        // Each time once as a start (of every recurrence in turn) and once as an end.
        std::vector<std::unique_ptr<XProjectScheduleComponent>> entries;
        juce::String lines;
        for (size_t i = 0; i < times.size(); ++i)
        {
            // With 13 times and 5 types, each recurrence type, indexed as in C_recurringName, is
            // used at least twice.
            const int type = (int) (i % 5);
            // The end is three times further on, wrapping around: i = 11 takes index 14 % 13 = 1.
            const size_t endIndex = (i + 3) % times.size();
            // The largest preset is 12 * 5000 = 60000, which still fits in uint16.
            entries.push_back (schedule (type, (juce::uint16) (i * 5000), times[i], times[endIndex]));
            // A type 0 entry expects its own start date as END_DATE, ignoring the end it was
            // given.
            lines << scheduleLine (XProjectScheduleComponent::C_recurringName[type].toRawUTF8(), (int) (i * 5000),
                                   expected[(int) i], type == 0 ? expected[(int) i] : expected[(int) endIndex]);
        }
        EXPECT_TRUE (XKalimbreSMDevice::XgenericCompileScheduler (listOf (entries), status, message));
        // The whole file is compared, so entry order, attribute order and whitespace must all
        // match.
        EXPECT_EQ (dataFile ("scheduler.conf").loadFileAsString(), C_scheduleHead + lines + C_scheduleTail);
    }
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");
}

TEST_F (XSiteMasterFilesTest, ScheduleEdgeCases)
{
    setZone ("UTC0");
    // 5 January 2025, 9:05 and a weekly end on 1 March.
    const juce::int64 start = 1736067900000, end = 1740830400000;
    struct Case
    {
        int type;
        juce::uint16 preset;
        juce::String line;   // empty: no line
    };
    // Types 0, 2 and 4 map to OneTime, Weekly and Yearly. Preset 65535, the uint16 maximum, must
    // print unsigned.
    const Case cases[] = {
        { 0, 0, "<SCHEDULE TYPE=\"OneTime\" PRESET=\"0\" START_DATE=\"2025-01-05\" END_DATE=\"2025-01-05\" TIME=\"09:05\" MONTH=\"1\" DAY=\"5\" DAY_OF_WEEK=\"0\"></SCHEDULE>\n" },
        { 2, 65535, "<SCHEDULE TYPE=\"Weekly\" PRESET=\"65535\" START_DATE=\"2025-01-05\" END_DATE=\"2025-03-01\" TIME=\"09:05\" MONTH=\"1\" DAY=\"5\" DAY_OF_WEEK=\"0\"></SCHEDULE>\n" },
        { 4, 12, "<SCHEDULE TYPE=\"Yearly\" PRESET=\"12\" START_DATE=\"2025-01-05\" END_DATE=\"2025-03-01\" TIME=\"09:05\" MONTH=\"1\" DAY=\"5\" DAY_OF_WEEK=\"0\"></SCHEDULE>\n" },
        { 5, 7, {} },
        { -1, 8, {} },
    };
    std::vector<std::unique_ptr<XProjectScheduleComponent>> entries;
    juce::String lines;
    for (const auto& c : cases)
    {
        entries.push_back (schedule (c.type, c.preset, start, end));
        lines << c.line;
    }
    auto list = listOf (entries);
    // Entries of another kind, and empty ones, are passed over.
    XNamedComponent stranger;
    // After both inserts, the order is null, entry 0, stranger, entry 1 and so on, so the skips
    // fall both before and between real entries.
    list.insert (1, &stranger);
    list.insert (0, nullptr);

    // An older, longer file is replaced.
    dataFile ("scheduler.conf").replaceWithText (juce::String::repeatedString ("old ", 5000));
    EXPECT_TRUE (XKalimbreSMDevice::XgenericCompileScheduler (list, status, message));
    EXPECT_EQ (dataFile ("scheduler.conf").loadFileAsString(), C_scheduleHead + lines + C_scheduleTail);
    // Each unknown type is logged once with its preset, and its entry writes no line.
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileScheduler: Unknown recurrence type 5 of preset 7. Entry skipped"), 1);
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileScheduler: Unknown recurrence type -1 of preset 8. Entry skipped"), 1);
    EXPECT_TRUE (modeltest::xmllintAccepts (dataFile ("scheduler.conf")));

    // An empty list: five lines, the last without a line feed.
    EXPECT_TRUE (XKalimbreSMDevice::XgenericCompileScheduler ({}, status, message));
    EXPECT_EQ (dataFile ("scheduler.conf").loadFileAsString(), C_scheduleHead + C_scheduleTail);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");
}

// 200 entries of each kind make outputs well beyond the 4096-byte limit used below.
TEST_F (XSiteMasterFilesTest, FilesThatCannotBeMadeOrWrittenAreReported)
{
    std::vector<std::unique_ptr<XProjectScheduleComponent>> schedules;
    std::vector<std::unique_ptr<XProjectThirdPartyControlComponent>> controls;
    for (int i = 0; i < 200; ++i)
    {
        // Start times are one minute (60000 ms) apart and cycle through the five recurrence types.
        schedules.push_back (schedule (i % 5, (juce::uint16) i, 1736067900000 + i * 60000LL, 1740830400000));
        controls.push_back (control ("Control " + juce::String (i), 4));
    }
    XDeviceIDMap devices;
    // Only device 4 is mapped, and it is the device of every control.
    devices.set (4, 0x0F000000C0A80001LL);

    // A write that fails part-way: false and the line, whatever reached the file stays.
    {
        // The limit lasts only for this block, and its destructor restores it before the size
        // checks.
        const FileSizeLimit limit (4096);
        EXPECT_FALSE (XKalimbreSMDevice::XgenericCompileScheduler (listOf (schedules), status, message));
        EXPECT_FALSE (XKalimbreSMDevice::XgenericCompile3rdPartyControl (listOf (controls), devices, status, message));
    }
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileScheduler: Cannot schedule config files. Web Data NOT saved!"), 1);
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileScheduler: Cannot translation config files. Web Data NOT saved!"), 1);
    // Partial output is kept but never grows past the limit.
    EXPECT_LE (dataFile ("scheduler.conf").getSize(), 4096);
    EXPECT_LE (dataFile ("translator.conf").getSize(), 4096);

    // A folder in the file's place: nothing is written.
    dataFile ("scheduler.conf").deleteFile();
    dataFile ("translator.conf").deleteFile();
    // A folder with the file's name makes creating the file fail before anything is written, which
    // logs a different message from the failed write.
    ASSERT_TRUE (dataFile ("scheduler.conf").createDirectory());
    ASSERT_TRUE (dataFile ("translator.conf").createDirectory());
    EXPECT_FALSE (XKalimbreSMDevice::XgenericCompileScheduler (listOf (schedules), status, message));
    EXPECT_FALSE (XKalimbreSMDevice::XgenericCompile3rdPartyControl (listOf (controls), devices, status, message));
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!"), 1);
    EXPECT_EQ (countInLog ("XKalimbreSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!"), 1);
    // These failures are reported only by the return value and the log; status and message stay
    // untouched.
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");
}

TEST_F (XSiteMasterFilesTest, TranslatorNamesAreEscapedAndReadBackPadded)
{
    // The names cover markup characters, line breaks, a 40-character name, multi-byte text, XML
    // terminators and the empty string.
    const juce::String names[] = {
        "abcde",
        "Quote \" here",
        "Fish & <Chips>",
        "line\nfeed\tand\rreturn",
        "0123456789012345678901234567890123456789",
        juce::String::fromUTF8 ("Bühne – 東京 ✓"),
        "'apos' ]]> -->",
        "",
    };
    std::vector<std::unique_ptr<XProjectThirdPartyControlComponent>> controls;
    for (const auto& name : names)
        controls.push_back (control (name, 9, -2));
    XDeviceIDMap devices;
    devices.set (9, 0xABCDEF);
    ASSERT_TRUE (XKalimbreSMDevice::XgenericCompile3rdPartyControl (listOf (controls), devices, status, message));
    const auto file = dataFile ("translator.conf");
    EXPECT_TRUE (modeltest::xmllintAccepts (file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith (C_translatorHead));
    EXPECT_TRUE (text.endsWith (C_translatorTail));
    // "abcde" plus 27 spaces fills 32 characters. Device 0xABCDEF is zero-padded to 12 hex digits.
    EXPECT_TRUE (text.contains ("<DSP CONTROL_ID=\"abcde" + juce::String::repeatedString (" ", 27) + "\" DEV=\"0x000000ABCDEF\""
                                " NAME=\"GAIN&quot;&lt;&amp;&gt;\" MT=\"3\" MOD=\"513\" CH=\"2\" AUX=\"0\" PARAM=\"255\" PRECISION=\"-2\"></DSP>\n"))
        << text;

    // A conforming reader gets each name back, padded by characters to 32.
    int code = -1;
    // A conforming parser turns literal line feeds, tabs and returns in attributes into spaces, so
    // getting the names back unchanged requires them to be written as character references.
    const auto read = XrunProcess ({ XdebianPython(), "-c",
                                     "import sys, json, xml.etree.ElementTree as E\n"
                                     "print(json.dumps([d.get('CONTROL_ID') for d in E.parse(sys.argv[1]).iter('DSP')]))",
                                     file.getFullPathName() }, code);
    ASSERT_EQ (code, 0);
    const auto parsed = juce::JSON::parse (read.toString());
    ASSERT_TRUE (parsed.isArray());
    ASSERT_EQ (parsed.size(), (int) std::size (names));
    for (int i = 0; i < (int) std::size (names); ++i)
    {
        auto expected = names[i];
        // Padding counts characters, not bytes. The 40-character name gets jmax(0, 32 - 40) = 0
        // spaces, and the empty name gets 32.
        expected << juce::String::repeatedString (" ", juce::jmax (0, 32 - expected.length()));
        EXPECT_EQ (parsed[i].toString(), expected) << i;
    }
    // The parameters now carry the mapped device.
    EXPECT_EQ (controls[0]->parameterID.XgetDevicePhysicalID(), 0xABCDEFu);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_EQ (message, "kept");
}

TEST_F (XSiteMasterFilesTest, TranslatorDevicesAndTheirFailures)
{
    struct Case
    {
        juce::int64 device;
        const char* dev;
    };
    // Hex digits are zero-padded to at least 12. Wider values keep all of their digits, so the
    // 15-digit value shows no leading zero, and -1 prints as 16 F digits.
    const Case forms[] = {
        { 0xABCDEF, "0x000000ABCDEF" },
        { 0x0F000000C0A80114LL, "0xF000000C0A80114" },
        { 0, "0x000000000000" },
        { -1, "0xFFFFFFFFFFFFFFFF" },
    };
    for (const auto& c : forms)
    {
        std::vector<std::unique_ptr<XProjectThirdPartyControlComponent>> controls;
        controls.push_back (control ("x", 1));
        XDeviceIDMap devices;
        devices.set (1, c.device);
        ASSERT_TRUE (XKalimbreSMDevice::XgenericCompile3rdPartyControl (listOf (controls), devices, status, message));
        EXPECT_TRUE (dataFile ("translator.conf").loadFileAsString().contains (juce::String (" DEV=\"") + c.dev + "\"")) << c.dev;
    }

    // An entry whose device is not mapped, of device 0, or of another kind ends the file
    // there: status 2, the message extended, the entries before it written.
    XNamedComponent stranger;
    // Case 0 uses an unmapped device 2, case 1 uses device 0, and case 2 puts a non-control in the
    // second slot.
    for (int failing = 0; failing < 3; ++failing)
    {
        SCOPED_TRACE (failing);
        std::vector<std::unique_ptr<XProjectThirdPartyControlComponent>> controls;
        controls.push_back (control ("first", 1));
        controls.push_back (control ("second", failing == 0 ? 2 : 0));
        auto list = listOf (controls);
        if (failing == 2)
            list.set (1, &stranger);
        // Repeating the first control after the failing entry shows that writing stops at the
        // failure rather than skipping it.
        list.add (controls[0].get());
        XDeviceIDMap devices;
        devices.set (1, 0x10);
        // A failure sets status to error, so each case starts again from OK and "kept".
        status = VELMAR_RESULT_OK;
        message = "kept";
        EXPECT_FALSE (XKalimbreSMDevice::XgenericCompile3rdPartyControl (list, devices, status, message));
        EXPECT_EQ (status, VELMAR_RESULT_ERROR);
        EXPECT_EQ (message, "kept\nError generating config file!");
        const auto text = dataFile ("translator.conf").loadFileAsString();
        EXPECT_TRUE (text.startsWith (C_translatorHead + "<DSP CONTROL_ID=\"first"));
        // Only the first control's line is present, and no tail follows it.
        EXPECT_EQ (text.indexOf ("<DSP"), text.lastIndexOf ("<DSP"));
        EXPECT_FALSE (text.contains ("</TRANSLATOR_TABLE>"));
    }

    // An empty list: five lines.
    status = VELMAR_RESULT_OK;
    // An empty list needs no devices at all.
    XDeviceIDMap none;
    EXPECT_TRUE (XKalimbreSMDevice::XgenericCompile3rdPartyControl ({}, none, status, message));
    EXPECT_EQ (dataFile ("translator.conf").loadFileAsString(), C_translatorHead + C_translatorTail);
    EXPECT_EQ (status, VELMAR_RESULT_OK);
}

TEST_F (XSiteMasterFilesTest, TheWebControlMapIsEmptiedAndItsInnerMapsDeleted)
{
    XWebControlHash map;
    XKalimbreSMDevice::xcleanupControlHash (map);
    EXPECT_EQ (map.size(), 0);
    for (int key = 1; key <= 3; ++key)
    {
        // Ownership of each inner map passes to the outer map.
        auto* inner = new juce::HashMap<int, int>();
        inner->set (key, key * 10);
        map.set (key, inner);
    }
    // The inner maps are owned: a leak here shows under the sanitizers.
    XKalimbreSMDevice::xcleanupControlHash (map);
    EXPECT_EQ (map.size(), 0);
}

} // namespace xsitemasterfilestest
