/*
 * Checks two guarded readers from XUtility, the base-64 block decoder and the regular-file reader,
 * each through a table of cases. Every case starts from an output already holding the four bytes
 * "kept", so a refused input must leave the output exactly as it was, while an accepted one
 * replaces it. The file cases build a real folder holding a file, a FIFO and a symbolic link,
 * because the reader is expected to tell these apart.
 */
#include <gtest/gtest.h>
#include "foundation/XUtility.h"
#include "support/FoundationTestSupport.h"
#include <sys/stat.h>

namespace xutilityblockstest
{

// The count of a base-64 block is checked before anything is allocated; the output changes
// only when the text is taken.
TEST (XUtilityBlocks, Base64CountsAreChecked)
{
    juce::MemoryBlock bytes;
    // The explicit length 13 keeps the embedded zero byte, which a copy that stops at the string's
    // terminator would drop.
    bytes.append ("\x00\x01\x7F\x80\xFF payload", 13);
    const auto valid = bytes.toBase64Encoding();

    struct Case
    {
        juce::String text;
        size_t maxBytes;
        bool taken;
        size_t size;
    };
    // The size field is compared only when taken is true; a refused case must instead keep the
    // 4-byte "kept" block.
    const Case cases[] = {
        { valid, 13, true, 13 },
        { valid, 12, false, 0 },                        // over the limit
        { "0.", 10, true, 0 },
        { " 3.AAAA", 10, true, 3 },                     // blanks before the count, as read before
        { "-1.AAAA", 10, false, 0 },
        { "-2147483648.AB", 10, false, 0 },
        { "4.AAAA", 10, false, 0 },                     // four characters carry three bytes
        { "99999999999999999999.AAAA", 1u << 30, false, 0 },
        { "no dot", 10, false, 0 },
        { "", 10, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::MemoryBlock output ("kept", 4);
        EXPECT_EQ (XUtility::XdecodeBase64Block (c.text, output, c.maxBytes), c.taken);
        EXPECT_EQ (output.getSize(), c.taken ? c.size : 4u);
    }
    juce::MemoryBlock output;
    ASSERT_TRUE (XUtility::XdecodeBase64Block (valid, output, 100));
    EXPECT_EQ (output, bytes);
}

// Only regular files are read, within the limit; folders, FIFOs and missing files are not.
TEST (XUtilityBlocks, RegularFilesOnly)
{
    const auto folder = XmakeTestFolder ("read");
    const auto file = folder.getChildFile ("data.bin");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));
    const auto fifo = folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto link = folder.getChildFile ("link");
    ASSERT_TRUE (file.createSymbolicLink (link, true));

    struct Case
    {
        juce::File file;
        juce::int64 maxBytes;
        XUtility::XReadFileResult result;
        juce::int64 size;
    };
    // The link is followed to the file behind it. A file over the limit still reports its size of
    // 10 while data keeps "kept", and a folder counts as not found rather than not regular.
    const Case cases[] = {
        { file, 10, XUtility::XREAD_DONE, 10 },
        { link, 10, XUtility::XREAD_DONE, 10 },
        { file, 9, XUtility::XREAD_TOO_LARGE, 10 },
        { fifo, 10, XUtility::XREAD_NOT_REGULAR, 0 },
        { folder, 10, XUtility::XREAD_NOT_FOUND, 0 },
        { folder.getChildFile ("missing"), 10, XUtility::XREAD_NOT_FOUND, 0 },
        { juce::File(), 10, XUtility::XREAD_NOT_FOUND, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        juce::MemoryBlock data ("kept", 4);
        // Starting at -1 shows that the reader writes size on every path: refused cases expect 0,
        // never the -1 left in place.
        juce::int64 size = -1;
        EXPECT_EQ (XUtility::XreadRegularFile (c.file, c.maxBytes, data, size), c.result);
        EXPECT_EQ (size, c.size);
        EXPECT_EQ (data.toString(), c.result == XUtility::XREAD_DONE ? juce::String ("0123456789") : juce::String ("kept"));
    }
}

} // namespace xutilityblockstest
