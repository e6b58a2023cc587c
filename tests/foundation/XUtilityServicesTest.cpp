/*
 * Checks the utility services against outside references. A fake interface list stands in for the
 * host's address listing through XHostInterfaces::XsetSource, and a guard clears it again. File
 * and memory hashes are compared with md5sum output, and archive extraction with archives built by
 * Python's zipfile and read back by unzip. The message-buffer reader and writer are run against
 * fixed bytes and against each other. Several tests write into one shared work folder under the
 * test home.
 */
#include <gtest/gtest.h>
#include "foundation/XUtility.h"
#include "foundation/XHostInterfaces.h"
#include "support/TestEnvironment.h"
#include "support/XProcessRunner.h"
#include <ctime>
#include <sys/stat.h>

namespace xutilityservicestest
{

namespace
{
    // Hands a fixed list of entries to the address filters. A test can change list or ok between
    // calls, and the next filter call sees the change. Entries keep their insertion order,
    // duplicates included.
    class FakeHostInterfaces : public XHostInterfaces
    {
    public:
        bool XlistAddresses (juce::Array<XHostInterfaceEntry>& entries) override
        {
            // The entries are copied even when ok is false, so the failure case shows that the
            // filter throws away whatever came with a failed listing.
            entries = list;
            return ok;
        }
        void addIPv4 (int a, int b, int c, int d)
        {
            XHostInterfaceEntry e;
            e.kind = XHostInterfaceEntry::IPV4;
            // Each int is cast to a byte, so callers pass values in 0 to 255.
            e.ipv4[0] = (juce::uint8) a; e.ipv4[1] = (juce::uint8) b; e.ipv4[2] = (juce::uint8) c; e.ipv4[3] = (juce::uint8) d;
            list.add (e);
        }
        void addLink (std::initializer_list<int> bytes, bool ethernet = true)
        {
            XHostInterfaceEntry e;
            e.kind = XHostInterfaceEntry::LINK;
            e.ethernet = ethernet;
            // The length is the number of bytes given, so an 8-byte list yields an entry that the
            // MAC filter must reject by its length. The loop writes exactly that many bytes.
            e.hardwareAddressLength = (int) bytes.size();
            int i = 0;
            for (auto b : bytes)
                e.hardwareAddress[i++] = (juce::uint8) b;
            list.add (e);
        }
        juce::Array<XHostInterfaceEntry> list;
        // The return value of XlistAddresses; setting it to false stands for a failed listing.
        bool ok = true;
    };

    // Clears the installed source when the test scope ends, even when an ASSERT returns early, so
    // the fake never carries over into later tests.
    struct HostSourceGuard
    {
        ~HostSourceGuard() { XHostInterfaces::XsetSource (nullptr); }
    };

    // Formats the local wall-clock time offsetMs from now as "YYYY-MM-DD HH:MM:SS". For example,
    // -20000 gives the time 20 seconds ago. The text needs 19 characters plus a terminator, well
    // inside the 64-byte buffer.
    juce::String localTimeText (juce::int64 offsetMs)
    {
        const auto ms = juce::Time::currentTimeMillis() + offsetMs;
        // Dividing by 1000 drops the milliseconds, so the text can trail the real time by up to
        // just under one second.
        const auto seconds = (time_t) (ms / 1000);
        struct tm local {};
        localtime_r (&seconds, &local);
        char buffer[64];
        std::strftime (buffer, sizeof (buffer), "%Y-%m-%d %H:%M:%S", &local);
        return buffer;
    }

    // The result of createDirectory is ignored, so a folder left by an earlier test is reused as
    // it is.
    juce::File testFolder()
    {
        auto folder = XTestEnvironment::home().getChildFile ("work");
        folder.createDirectory();
        return folder;
    }

    juce::String md5sumOf (const juce::File& file)
    {
        int code = 0;
        const auto out = XrunProcess ({ "md5sum", file.getFullPathName() }, code);
        EXPECT_EQ (0, code);
        // md5sum prints the hex digest, then spaces and the file name, so the text before the
        // first space is the digest alone.
        return out.toString().upToFirstOccurrenceOf (" ", false, false);
    }

    // The output depends only on size and seed. Every third 64-byte run (where i / 64 % 3 == 0) is
    // random, and the other runs repeat i % 7. So bytes 64 to 191 cycle 1, 2, 3, 4, 5, 6, 0.
    juce::MemoryBlock randomBytes (size_t size, int seed)
    {
        juce::Random random (seed);
        juce::MemoryBlock block (size);
        // Compressible runs mixed with noise, so deflate has work to do.
        for (size_t i = 0; i < size; ++i)
            static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) ((i / 64) % 3 == 0 ? random.nextInt (256) : (int) (i % 7));
        return block;
    }
}

TEST (XUtilityServices, HostAddressListsAreFiltered)
{
    HostSourceGuard guard;
    auto fake = std::make_shared<FakeHostInterfaces>();
    fake->addIPv4 (127, 0, 0, 1);
    fake->addIPv4 (192, 168, 1, 20);
    fake->addIPv4 (0, 0, 0, 0);
    fake->addIPv4 (224, 0, 0, 251);
    fake->addIPv4 (239, 255, 255, 250);
    fake->addIPv4 (255, 255, 255, 255);
    fake->addIPv4 (10, 77, 0, 1);
    fake->addIPv4 (192, 168, 1, 20);
    fake->addIPv4 (240, 0, 0, 1);
    fake->addLink ({ 0, 0, 0, 0, 0, 0 });
    fake->addLink ({ 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 });
    fake->addLink ({ 0x02, 0x00, 0x0A, 0x4D, 0x00, 0xAB });
    fake->addLink ({ 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 });
    fake->addLink ({ 1, 2, 3, 4, 5, 6 }, false);          // not Ethernet
    fake->addLink ({ 1, 2, 3, 4, 5, 6, 7, 8 });           // not 6 bytes
    XHostInterfaces::XsetSource (fake);

    // Both arrays start with a stale entry, so the expectations show that each call clears its
    // output before filling it.
    juce::StringArray ips { "stale" }, macs { "stale" };
    XUtility::XgetSystemFilteredIPAddressList (ips);
    XUtility::XgetSystemFilteredMacAddressList (macs);
    EXPECT_EQ (juce::StringArray ({ "192.168.1.20", "10.77.0.1", "240.0.0.1" }), ips);
    EXPECT_EQ (juce::StringArray ({ "00-11-22-33-44-55", "02-00-0a-4d-00-ab" }), macs);

    // With only loopback left, the filtered result is empty.
    fake->list.clear();
    fake->addIPv4 (127, 0, 0, 1);
    XUtility::XgetSystemFilteredIPAddressList (ips);
    EXPECT_TRUE (ips.isEmpty());

    // The MAC list still held two addresses before this point. Its emptiness shows that a failed
    // listing clears the output instead of keeping the old contents.
    fake->ok = false;
    XUtility::XgetSystemFilteredIPAddressList (ips);
    XUtility::XgetSystemFilteredMacAddressList (macs);
    EXPECT_TRUE (ips.isEmpty());
    EXPECT_TRUE (macs.isEmpty());
}

// The real getifaddrs source inside the test namespace: loopback plus the veth pair
// (10.77.0.1 and 10.77.0.2, MACs 02:00:0a:4d:00:01 and :02) when run by the test runner.
TEST (XUtilityServices, RealHostListHasNoLoopback)
{
    juce::StringArray ips, macs;
    XUtility::XgetSystemFilteredIPAddressList (ips);
    XUtility::XgetSystemFilteredMacAddressList (macs);
    EXPECT_FALSE (ips.contains ("127.0.0.1"));
    EXPECT_FALSE (macs.contains ("00-00-00-00-00-00"));
    // The addresses of the test network are checked only when the runner sets this variable to 1.
    // On other hosts the interfaces are unknown.
    if (juce::SystemStats::getEnvironmentVariable ("STARHARBOR_NETNS", {}) == "1")
    {
        EXPECT_TRUE (ips.contains ("10.77.0.1"));
        EXPECT_TRUE (macs.contains ("02-00-0a-4d-00-01"));
    }
}

// The text is local time. A device 20 s behind passes and sets ahead to false. A device 40 s ahead
// fails and sets ahead to true. A device 40 s behind fails and sets ahead to false. Unparsable
// text fails. So the accepted lag lies below 40 s, and ahead is rewritten by every call that
// parses.
TEST (XUtilityServices, DeviceClockCheck)
{
    bool ahead = true;
    EXPECT_TRUE (XUtility::XvalidateTimeWithSystemClock (localTimeText (-20000), ahead));
    EXPECT_FALSE (ahead);
    EXPECT_FALSE (XUtility::XvalidateTimeWithSystemClock (localTimeText (40000), ahead));
    EXPECT_TRUE (ahead);
    EXPECT_FALSE (XUtility::XvalidateTimeWithSystemClock (localTimeText (-40000), ahead));
    EXPECT_FALSE (ahead);
    EXPECT_FALSE (XUtility::XvalidateTimeWithSystemClock ("garbage", ahead));
}

// The hash of "abc" is compared with a fixed constant and with md5sum. Then a 196731-byte file (3
// * 65536 + 123) is hashed. Its odd length means the last read is always a partial one, whatever
// power-of-two buffer the streaming path uses.
TEST (XUtilityServices, FileHashMatchesMd5sum)
{
    const auto folder = testFolder();
    const auto abc = folder.getChildFile ("abc.bin");
    ASSERT_TRUE (abc.replaceWithText ("abc"));
    // The expected format is md5sum's: 32 lowercase hex characters.
    EXPECT_EQ (juce::String ("900150983cd24fb0d6963f7d28e17f72"), XUtility::XgenerateFileHashCode (abc));
    EXPECT_EQ (md5sumOf (abc), XUtility::XgenerateFileHashCode (abc));

    // Several buffer sizes long, so the streaming path is exercised.
    const auto big = folder.getChildFile ("big.bin");
    const auto data = randomBytes (3 * 65536 + 123, 7);
    ASSERT_TRUE (big.replaceWithData (data.getData(), data.getSize()));
    EXPECT_EQ (md5sumOf (big), XUtility::XgenerateFileHashCode (big));

    const auto empty = folder.getChildFile ("empty.bin");
    ASSERT_TRUE (empty.create());
    // An empty file, a folder and a missing file all give an empty string rather than a digest.
    EXPECT_EQ (juce::String (""), XUtility::XgenerateFileHashCode (empty));
    EXPECT_EQ (juce::String (""), XUtility::XgenerateFileHashCode (folder));
    EXPECT_EQ (juce::String (""), XUtility::XgenerateFileHashCode (folder.getChildFile ("missing.bin")));
}

// The 64-bit hash is checked against a fold of the MD5 hex text. Each character c gives h = h *
// 101 + c in unsigned 64-bit arithmetic, which wraps modulo 2^64, and the result is read back as
// signed. For "90": h = 57, then 57 * 101 + 48 = 5805.
TEST (XUtilityServices, MemoryHashFoldsMd5Text)
{
    const auto folder = testFolder();
    const auto data = randomBytes (1000, 3);
    const auto file = folder.getChildFile ("mem.bin");
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

    auto fold = [] (const juce::String& hex)
    {
        juce::uint64 h = 0;
        for (auto c : hex.toStdString())
            h = h * 101 + (juce::uint64) (unsigned char) c;
        return (juce::int64) h;
    };
    EXPECT_EQ (fold (md5sumOf (file)), XUtility::Xgenerate64BitHashForMemoryBlock (data.getData(), (juce::int64) data.getSize()));
    EXPECT_EQ (fold ("900150983cd24fb0d6963f7d28e17f72"), XUtility::Xgenerate64BitHashForMemoryBlock ("abc", 3));
    // A null pointer with a positive size and a valid pointer with a negative size both give the
    // fold of the same fixed digest, so neither case fails outright.
    EXPECT_EQ (fold ("d41d8cd98f00b204e9800998ecf8427e"), XUtility::Xgenerate64BitHashForMemoryBlock (nullptr, 5));
    EXPECT_EQ (fold ("d41d8cd98f00b204e9800998ecf8427e"), XUtility::Xgenerate64BitHashForMemoryBlock ("abc", -1));
}

namespace
{
    // Writes an archive with Python's zipfile: entries given as (name, file, deflate).
    bool makeZip (const juce::File& zip, const juce::StringArray& names, const juce::Array<juce::File>& files, bool deflate)
    {
        // The script reads the archive path, a flag ("1" for deflated, otherwise stored), then
        // name/path pairs. z.write(path, name) adds the entries in argument order, so names[0]
        // becomes the archive's first entry.
        juce::String script = "import sys, zipfile\n"
                              "mode = zipfile.ZIP_DEFLATED if sys.argv[2] == '1' else zipfile.ZIP_STORED\n"
                              "with zipfile.ZipFile(sys.argv[1], 'w', mode) as z:\n"
                              "    args = sys.argv[3:]\n"
                              "    for i in range(0, len(args), 2):\n"
                              "        z.write(args[i + 1], args[i])\n";
        juce::StringArray args { XdebianPython(), "-c", script, zip.getFullPathName(), deflate ? "1" : "0" };
        // names and files must have the same length; files[i] is stored under names[i].
        for (int i = 0; i < names.size(); ++i)
        {
            args.add (names[i]);
            args.add (files[i].getFullPathName());
        }
        int code = 0;
        XrunProcess (args, code);
        // Success needs both a zero exit code and an archive on disk.
        return code == 0 && zip.existsAsFile();
    }

    juce::MemoryBlock unzipP (const juce::File& zip, const juce::String& entry)
    {
        int code = 0;
        // unzip -p writes the named entry's bytes to standard output. XrunProcess returns those
        // bytes, and they are the reference for extraction.
        auto out = XrunProcess ({ "unzip", "-p", zip.getFullPathName(), entry }, code);
        EXPECT_EQ (0, code);
        return out;
    }

    // Rewrites the uncompressed size of every entry (local headers and central directory).
    void patchDeclaredSize (juce::MemoryBlock& zip, juce::uint32 size)
    {
        auto* d = static_cast<juce::uint8*> (zip.getData());
        // Scans every offset for the local-header signature PK\3\4 and the central-directory
        // signature PK\1\2. At each match it overwrites the 4-byte uncompressed-size field, at
        // offset 22 and 24 respectively. The i + 46 bound keeps every 4-byte write inside the
        // block.
        for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
        {
            if (d[i] == 'P' && d[i + 1] == 'K' && d[i + 2] == 3 && d[i + 3] == 4)
                std::memcpy (d + i + 22, &size, 4);
            if (d[i] == 'P' && d[i + 1] == 'K' && d[i + 2] == 1 && d[i + 3] == 2)
                std::memcpy (d + i + 24, &size, 4);
        }
    }
}

// The test uses one stored and one deflated archive, each holding a 200000-byte entry followed by
// a second entry. XunzipMemoryToMemory extracts only the first entry. A declared size 100 bytes
// too small or too large is refused, and the caller's block keeps its contents.
TEST (XUtilityServices, UnzipMatchesUnzipTool)
{
    const auto folder = testFolder();
    const auto first = folder.getChildFile ("first.bin");
    const auto second = folder.getChildFile ("second.txt");
    const auto payload = randomBytes (200000, 11);
    ASSERT_TRUE (first.replaceWithData (payload.getData(), payload.getSize()));
    ASSERT_TRUE (second.replaceWithText ("second entry"));

    for (bool deflate : { false, true })
    {
        const auto zip = folder.getChildFile (deflate ? "deflated.zip" : "stored.zip");
        ASSERT_TRUE (makeZip (zip, { "first.bin", "second.txt" }, { first, second }, deflate));
        juce::MemoryBlock archive;
        ASSERT_TRUE (zip.loadFileAsData (archive));

        const auto expected = unzipP (zip, "first.bin");
        // Checks the reference itself: if unzip disagreed with the source payload, the later
        // comparisons would prove nothing.
        ASSERT_EQ (payload, expected);

        // A larger output block is cut to exactly the entry's length.
        juce::MemoryBlock out (payload.getSize() + 5000, true);
        EXPECT_TRUE (XUtility::XunzipMemoryToMemory (archive.getData(), archive.getSize(), out));
        EXPECT_EQ (expected, out) << (deflate ? "deflated" : "stored");

        // The caller's maximum is below the entry: refused, output untouched.
        juce::MemoryBlock small ("keep", 4);
        EXPECT_FALSE (XUtility::XunzipMemoryToMemory (archive.getData(), archive.getSize(), small, payload.getSize() - 1));
        EXPECT_EQ (juce::MemoryBlock ("keep", 4), small);
        // The maximum is inclusive: exactly the entry's length is accepted.
        EXPECT_TRUE (XUtility::XunzipMemoryToMemory (archive.getData(), archive.getSize(), small, payload.getSize()));

        // Lying declared sizes, smaller and larger than the data: refused.
        for (juce::uint32 lie : { (juce::uint32) payload.getSize() - 100, (juce::uint32) payload.getSize() + 100 })
        {
            // Each lie patches a fresh copy, so the next lie and the next pass start from the
            // intact archive.
            auto liar = archive;
            patchDeclaredSize (liar, lie);
            juce::MemoryBlock result ("keep", 4);
            EXPECT_FALSE (XUtility::XunzipMemoryToMemory (liar.getData(), liar.getSize(), result)) << lie;
            EXPECT_EQ (juce::MemoryBlock ("keep", 4), result);
        }
    }

    // An empty first entry, garbage and no data give false.
    const auto emptyFile = folder.getChildFile ("empty.dat");
    ASSERT_TRUE (emptyFile.create());
    const auto emptyZip = folder.getChildFile ("empty.zip");
    ASSERT_TRUE (makeZip (emptyZip, { "empty.dat" }, { emptyFile }, true));
    juce::MemoryBlock archive, out;
    ASSERT_TRUE (emptyZip.loadFileAsData (archive));
    // An archive whose first entry has zero length is refused even though it is well formed.
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (archive.getData(), archive.getSize(), out));
    const auto garbage = randomBytes (4096, 5);
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (garbage.getData(), garbage.getSize(), out));
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (nullptr, 0, out));
    // A truncated archive.
    juce::MemoryBlock full;
    ASSERT_TRUE (folder.getChildFile ("deflated.zip").loadFileAsData (full));
    // Half of the deflated archive built in the loop keeps the start of the entry but loses the
    // archive's end, including the central directory.
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (full.getData(), full.getSize() / 2, out));
}

TEST (XUtilityServices, VersionComparison)
{
    struct Case { const char* required; const char* device; bool expected; };
    const Case cases[] = {
        { "4.0.0", "4.0.1", true }, { "4.0.0", "4.1", true }, { "4.0.0", "5", true }, { "4.0.0", "4.0", true },
        { "4.0.0", "3.9.9", false }, { "4.0", "4.0.0", true }, { "4.0", "4_0_0", true }, { "4.1", "4.0.9", false },
        { "", "", true }, { "", "anything", true }, { "1.0", "", false }, { "4 1-2", "4.1.2", true },
        { "4.0.10", "4.0.9", false }, { "4..1", "4.0.1", true }, { "4.0.0.9", "4.0.0.1", true },
        { "99999999999.0", "1.0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.expected, XUtility::XcheckDeviceVersion (c.required, c.device)) << c.required << " / " << c.device;
}

// A device's version text may be as long as a message: read in one pass, it is compared
// before any deadline (read position by position it took minutes at 300,000 characters).
TEST (XUtilityServices, VersionComparisonOfVeryLongTexts)
{
    // Each generated text is 300000 characters long. Any scan that restarts per position would
    // grow quadratically here.
    const int n = 300000;
    const juce::String digits = juce::String::repeatedString ("7", n);
    const juce::String letters = juce::String::repeatedString ("x", n);
    const juce::String dots = juce::String::repeatedString (".", n);
    struct Case { juce::String required, device; bool expected; };
    const Case cases[] = {
        { "4.0.0", "5." + digits, true },           // major 5 beats 4 whatever follows
        { "4.0.1", "4.0." + letters, false },       // patch without digits counts 0
        { "0.0.1", letters, false },                // one part, no digits: 0.0.0
        { "0.0.0", letters, true },
        { "4.0.0", "4" + dots + "9", true },        // empty parts after the first count 0: 4.0.0
        { "1.0.0", digits, true },                  // an overlong number saturates
        { "4.0." + digits, "4.0.1", false },
    };
    // Only the first 12 characters of each text go into a failure message, so a failure does not
    // print 300000 characters.
    for (const auto& c : cases)
        EXPECT_EQ (c.expected, XUtility::XcheckDeviceVersion (c.required, c.device))
            << c.required.substring (0, 12) << " / " << c.device.substring (0, 12);
}

// A segment is a target starting with "/", then ":", a value, and ";" or CR. A ";" is consumed,
// moving position from 0 to 5. A CR is not consumed: position moves from 5 to 9 and stops on the
// CR. The third call therefore fails at 9, clears target and valueLength, and leaves position
// where it was.
TEST (XUtilityServices, MessageBufferWalk)
{
    const char text[] = "/A:1;/B:2\r";
    const auto* buffer = reinterpret_cast<const juce::uint8*> (text);
    // The ten characters, without the array's terminating zero.
    const juce::uint32 n = 10;
    juce::uint32 position = 0;
    const juce::uint8* target = nullptr;
    const juce::uint8* value = nullptr;
    juce::uint32 targetLength = 0, valueLength = 0;

    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, n, position, target, targetLength, value, valueLength));
    EXPECT_EQ (juce::String ("/A"), juce::String (reinterpret_cast<const char*> (target), targetLength));
    EXPECT_EQ (juce::String ("1"), juce::String (reinterpret_cast<const char*> (value), valueLength));
    EXPECT_EQ (5u, position);
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, n, position, target, targetLength, value, valueLength));
    EXPECT_EQ (juce::String ("/B"), juce::String (reinterpret_cast<const char*> (target), targetLength));
    EXPECT_EQ (juce::String ("2"), juce::String (reinterpret_cast<const char*> (value), valueLength));
    EXPECT_EQ (9u, position);
    EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, n, position, target, targetLength, value, valueLength));
    EXPECT_EQ (9u, position);
    EXPECT_EQ (nullptr, target);
    EXPECT_EQ (0u, valueLength);

    // Binary target: value ends at 0x00, the ";" after it is skipped.
    const juce::uint8 binary[] = { '/', 'C', 'T', 'L', ':', 0x01, 0x00, ';', '/', 'X', ':', '\r' };
    position = 0;
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (binary, sizeof (binary), position, target, targetLength, value, valueLength));
    EXPECT_EQ (4u, targetLength);
    EXPECT_EQ (1u, valueLength);
    EXPECT_EQ (0x01, value[0]);
    EXPECT_EQ (8u, position);
    // An empty value before a CR gives a null value pointer and length 0. Position stops on the CR
    // at index 11.
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (binary, sizeof (binary), position, target, targetLength, value, valueLength));
    EXPECT_EQ (0u, valueLength);
    EXPECT_EQ (nullptr, value);
    EXPECT_EQ (11u, position);

    // Binary value without 0x00: the last byte ends it.
    const juce::uint8 open[] = { '/', 'D', '_', 'B', ':', 0x05, 0x06, 0x07 };
    position = 0;
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (open, sizeof (open), position, target, targetLength, value, valueLength));
    // Of 0x05 0x06 0x07, only two bytes count as value, the last byte standing where the
    // terminator would be. Position reaches the end at 8.
    EXPECT_EQ (2u, valueLength);
    EXPECT_EQ (8u, position);

    // Refused forms leave the position where it was.
    for (const char* bad : { "/A1;", "/A:1", "/A;:1\r", "A:1\r", "/A:", "/A\r:1" })
    {
        // The refused forms are: no ":", no terminator, ";" or CR before the ":", no leading "/",
        // and nothing after the ":".
        position = 0;
        EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (reinterpret_cast<const juce::uint8*> (bad), (juce::uint32) std::strlen (bad),
                                                                     position, target, targetLength, value, valueLength)) << bad;
        EXPECT_EQ (0u, position) << bad;
    }
    position = 0;
    // A null buffer fails even with a nonzero size.
    EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (nullptr, 10, position, target, targetLength, value, valueLength));
}

// The buffer is filled with 'z' first, so bytes the appends never touch stay visible. An append at
// 0 with an empty value yields "/E:\r". After two appends the buffer reads "/A:1;/B:2\r". So each
// append ends the message with a CR, and the next append turns that CR into ";".
TEST (XUtilityServices, MessageBufferAppend)
{
    juce::uint8 buffer[16];
    std::memset (buffer, 'z', sizeof (buffer));
    juce::uint32 position = 0;
    auto add = [&] (const char* target, const char* value, juce::uint32 size = 16)
    {
        return XUtility::XaddNextNumericSegmentToBuffer (buffer, size, position,
                                                         reinterpret_cast<const juce::uint8*> (target), (juce::uint32) std::strlen (target),
                                                         reinterpret_cast<const juce::uint8*> (value), (juce::uint32) std::strlen (value));
    };
    ASSERT_TRUE (add ("/A", "1"));
    ASSERT_TRUE (add ("/B", "2"));
    EXPECT_EQ (10u, position);
    EXPECT_EQ (0, std::memcmp (buffer, "/A:1;/B:2\r", 10));

    // The snapshot lets the refused append be checked byte for byte: no byte and no position may
    // change.
    juce::uint8 copy[16];
    std::memcpy (copy, buffer, 16);
    EXPECT_FALSE (add ("/Long", "12"));
    EXPECT_EQ (0, std::memcmp (copy, buffer, 16));
    EXPECT_EQ (10u, position);

    // Fits exactly: 10 + 2 + 2 + 2 = 16.
    EXPECT_TRUE (add ("/C", "3"));
    EXPECT_EQ (15u, position);

    // An empty value writes target, ":" and CR.
    position = 0;
    EXPECT_TRUE (add ("/E", ""));
    EXPECT_EQ (4u, position);
    EXPECT_EQ (0, std::memcmp (buffer, "/E:\r", 4));

    // Sizes near 2^32 cannot wrap the bounds check.
    position = 0xFFFFFFF0u;
    // In 32 bits, 0xFFFFFFF0 + 2 + 0x20 wraps to 0x12. A bounds check that summed first would
    // wrongly see the write as in range.
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (buffer, 16, position, reinterpret_cast<const juce::uint8*> ("/A"), 2,
                                                            reinterpret_cast<const juce::uint8*> ("1"), 0x20u));
    EXPECT_EQ (0xFFFFFFF0u, position);
    position = 0;
    // A null buffer is refused.
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (nullptr, 16, position, reinterpret_cast<const juce::uint8*> ("/A"), 2, nullptr, 0));

    // A written buffer walks back into its segments.
    position = 0;
    ASSERT_TRUE (add ("/A", "1"));
    ASSERT_TRUE (add ("/B", "22"));
    // The walk is limited to exactly the bytes written, so the final CR at used - 1 ends the third
    // read.
    const auto used = position;
    juce::uint32 walk = 0;
    const juce::uint8* target = nullptr;
    const juce::uint8* value = nullptr;
    juce::uint32 tl = 0, vl = 0;
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, used, walk, target, tl, value, vl));
    ASSERT_TRUE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, used, walk, target, tl, value, vl));
    EXPECT_EQ (juce::String ("22"), juce::String (reinterpret_cast<const char*> (value), vl));
    EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, used, walk, target, tl, value, vl));
}

// XreplaceFileThroughTemporary writes through the callback into the temporary file, moves it over
// the target, and returns DONE, NOT_WRITTEN or NOT_MOVED. In every case tried, the temporary file
// is gone afterwards. After the call with true, the new target has mode 0600. A failing writer
// leaves the old target in place. A non-empty folder as target gives NOT_MOVED and survives. A
// missing parent folder gives NOT_WRITTEN and is not created.
TEST (XUtilityServices, FileReplacedThroughTemporary)
{
    const auto folder = XTestEnvironment::home().getChildFile ("replace");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto target = folder.getChildFile ("target.txt");
    const auto temporary = folder.getChildFile ("temp_target.txt");
    // Builds a writer that writes the captured literal as UTF-8, with no byte-order mark and line
    // endings unchanged. Its result is the stream's.
    auto writeText = [] (const char* text)
    {
        return [text] (juce::FileOutputStream& out) { return out.writeText (text, false, false, nullptr); };
    };

    // Leftover bytes of an earlier temporary file do not end up in the new target.
    ASSERT_TRUE (temporary.replaceWithText ("stale stale stale"));
    EXPECT_EQ (XUtility::XreplaceFileThroughTemporary (target, temporary, writeText ("new"), true), XUtility::XREPLACE_DONE);
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_FALSE (temporary.exists());
    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps only the permission bits of st_mode and drops the file-type bits.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    // A failing writer or a target that cannot be replaced leave the target and no temporary file.
    EXPECT_EQ (XUtility::XreplaceFileThroughTemporary (target, temporary, [] (juce::FileOutputStream&) { return false; }),
               XUtility::XREPLACE_NOT_WRITTEN);
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_FALSE (temporary.exists());
    // A folder holding a file cannot be replaced by a file, so the write succeeds and only the
    // move fails.
    const auto blocked = folder.getChildFile ("blocked");
    ASSERT_TRUE (blocked.getChildFile ("keep.txt").create().wasOk());
    EXPECT_EQ (XUtility::XreplaceFileThroughTemporary (blocked, temporary, writeText ("x")), XUtility::XREPLACE_NOT_MOVED);
    EXPECT_TRUE (blocked.getChildFile ("keep.txt").existsAsFile());
    EXPECT_FALSE (temporary.exists());

    // A missing folder is not made.
    const auto missing = folder.getChildFile ("missing");
    EXPECT_EQ (XUtility::XreplaceFileThroughTemporary (missing.getChildFile ("t.txt"), missing.getChildFile ("temp_t.txt"), writeText ("x")),
               XUtility::XREPLACE_NOT_WRITTEN);
    EXPECT_FALSE (missing.exists());
}

} // namespace xutilityservicestest
