/*
 * Exercises the third-party address's byte handling from end to end. Framing settings and a
 * command text go into XDSP3rdPartyParameterID, and xgenerateControlAllBinary turns the write,
 * read and reply texts into byte blocks with start byte, checksum and end marker; the resulting
 * bytes are compared as hex. The reply tests fill a template block, feed received bytes to
 * XinterpretReadResultString, and check both its result and the value it writes. Another test pins
 * where the command checksum and the reply check compute differently, and the last covers how raw
 * values become display text.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XDSP3rdPartyParameterID.h"

namespace xdsp3rdpartycommandtest
{

using idstest::bytes;
using idstest::hex;

namespace
{
    // Holds the address's framing settings in declaration order, so the case tables can
    // brace-initialise them by position. For example, { 1, 0, 0, 1, 0, 3 } means hex text, no
    // start byte, a CR end marker (type 1) and checksum type 3. Members left out keep their
    // defaults.
    struct Framing
    {
        int stringFormat = 1;
        int startType = 0, startRaw = 0;
        int endType = 0, endRaw = 0;
        // A checksum position of -1 means unset. The type 3 rows leave it that way. Types 1, 2 and
        // 5 put the checksum at a 1-based byte position: with start 3 and length 2, "80 01 00 00"
        // gets its sum in bytes 3 and 4.
        int checksumType = 0, checksumStart = -1, checksumLength = -1;
    };

    // Copies each framing field onto the address. The casts narrow the raw start and end bytes to
    // 8 bits.
    void applyFraming (XDSP3rdPartyParameterID& id, const Framing& f)
    {
        id.stringFormat = f.stringFormat;
        id.startByteType = f.startType;
        id.startRawByte = (juce::uint8) f.startRaw;
        id.endByteType = f.endType;
        id.endRawByte = (juce::uint8) f.endRaw;
        id.checksumType = f.checksumType;
        id.checksumStart = f.checksumStart;
        id.checksumLength = f.checksumLength;
    }

    // Builds one command text the way the address builds its write command.
    bool buildCommand (const Framing& f, const juce::String& text, juce::MemoryBlock& out)
    {
        // A fresh address for each call, so no framing or block from an earlier case carries over.
        XDSP3rdPartyParameterID id;
        applyFraming (id, f);
        id.writeRaw = text;
        // Converts all three texts. readRaw and readResultRaw stay empty here, and an empty text
        // converts successfully, so only writeBinary matters.
        const bool ok = id.xgenerateControlAllBinary();
        // The block is copied out even when conversion fails, so the cases can check what a
        // failure leaves behind.
        out.replaceAll (id.writeBinary.getData(), id.writeBinary.getSize());
        return ok;
    }
}

// Type 3 worked example: 02+41+42 = 0x85 = 133; 133 mod 96 = 37; plus 32 gives 69 = 0x45, placed
// before the CR. Type 1 with start 3 and length 2 adds signed bytes: -128 + 1 = -127, stored
// lowest byte first as 81 FF. Type 2 leaves the start byte out of the sum (10+20 = 30), while type
// 1 includes it (02+10+20 = 32).
TEST (XDSP3rdPartyCommand, CommandVectors)
{
    // Each row gives a label, the framing, the command text, the expected success and the expected
    // bytes as spaced hex.
    struct Case { const char* what; Framing framing; const char* text; bool ok; const char* expected; };
    // One byte longer than the text format accepts. The row with a null text uses it, so the table
    // can stay literal.
    const juce::String longText = juce::String::repeatedString ("A", 1025);
    // Start type 1 prepends startRaw. End types 1, 2, 3 and 4 append 0D, 0F, 0D 0F and endRaw.
    // String formats 0 to 4 are text, hex by blank, hex by comma, decimal by blank and decimal by
    // comma. An empty text gets no framing at all.
    const Case cases[] = {
        { "type 3, CR",                { 1, 0, 0, 1, 0, 3 },          "02 41 42 00",    true,  "02 41 42 45 0D" },
        { "type 3 sums in 8 bits",     { 1, 0, 0, 1, 0, 3 },          "FF 2D 00",       true,  "FF 2D 4C 0D" },
        { "type 3, CR+LF",             { 1, 0, 0, 3, 0, 3 },          "02 41 42 00",    true,  "02 41 42 45 0D 0F" },
        { "type 3, no end marker",     { 1, 0, 0, 0, 0, 3 },          "02 41 42 00",    true,  "02 41 42 45" },
        { "type 3, too short",         { 1, 0, 0, 0, 0, 3 },          "02 00",          false, "02 00" },
        { "type 1, signed sum",        { 1, 0, 0, 0, 0, 1, 3, 2 },    "80 01 00 00",    true,  "80 01 81 FF" },
        { "type 2 skips start byte",   { 1, 1, 2, 0, 0, 2, 4, 1 },    "10 20 00",       true,  "02 10 20 30" },
        { "type 1 sums start byte",    { 1, 1, 2, 0, 0, 1, 4, 1 },    "10 20 00",       true,  "02 10 20 32" },
        { "type 1, bytes past 4th 0",  { 1, 0, 0, 0, 0, 1, 2, 5 },    "FF 09 09 09 09 09", true, "FF FF FF FF FF 00" },
        { "type 1, placeholder reset", { 1, 0, 0, 1, 0, 1, 3, 1 },    "01 02 77",       true,  "01 02 03 0D" },
        { "type 1 over start byte",    { 1, 1, 2, 0, 0, 1, 1, 1 },    "10 20 00",       false, "02 10 20 00" },
        { "type 1 into end marker",    { 1, 0, 0, 1, 0, 1, 3, 2 },    "10 20 00",       false, "10 20 00 0D" },
        { "type 5 zeroes only",        { 1, 0, 0, 0, 0, 5, 2, 1 },    "11 22 33",       true,  "11 00 33" },
        { "hex by comma",              { 2 },                         "0x1F,,2,",       true,  "1F 02" },
        { "hex, last 8 digits",        { 1 },                         "1000000FF 0a",   true,  "FF 0A" },
        { "hex above 255",             { 1 },                         "100",            false, "" },
        { "decimal by blank, > 255",   { 3 },                         "1 256",          false, "" },
        { "decimal negative",          { 3 },                         "-1",             false, "" },
        { "decimal stops at letter",   { 3 },                         "7x",             true,  "07" },
        { "decimal by comma",          { 4, 0, 0, 4, 3 },             "10,,20",         true,  "0A 14 03" },
        { "LF is 0x0F",                { 3, 0, 0, 2 },                "1",              true,  "01 0F" },
        { "text",                      { 0, 0, 0, 1 },                "AB",             true,  "41 42 0D" },
        { "text of 1025 bytes",        { 0 },                         nullptr,          false, "" },
        { "empty text, no framing",    { 1, 1, 2, 3, 0, 3 },          "",               true,  "" },
        { "string format 7",           { 7 },                         "01",             false, "" },
    };

    // Each row runs on its own address; the label is streamed into every expectation so a failure
    // names its row.
    for (const auto& c : cases)
    {
        juce::MemoryBlock out;
        const juce::String text = c.text != nullptr ? juce::String (c.text) : longText;
        const bool ok = buildCommand (c.framing, text, out);
        EXPECT_EQ (ok, c.ok) << c.what;
        // A failed checksum leaves the freshly framed bytes; earlier failures leave the block.
        EXPECT_EQ (hex (out), juce::String (c.expected)) << c.what;
    }
}

// Conversion runs write, then read, then read-result. "300" fails the decimal read text, so
// writeBinary already holds 01 02, readBinary keeps its old BB, and readResultBinary is never
// reached and stays CC.
TEST (XDSP3rdPartyCommand, FailedConversionKeepsEarlierBytes)
{
    XDSP3rdPartyParameterID id;
    id.stringFormat = 3;
    id.writeBinary = bytes ("AA");
    id.readBinary = bytes ("BB");
    id.readResultBinary = bytes ("CC");
    id.writeRaw = "1 2";
    id.readRaw = "300";
    id.readResultRaw = "4";
    EXPECT_FALSE (id.xgenerateControlAllBinary());
    EXPECT_EQ (hex (id.writeBinary), "01 02");
    EXPECT_EQ (hex (id.readBinary), "BB");          // the failing one is unchanged
    EXPECT_EQ (hex (id.readResultBinary), "CC");    // and the rest are not converted

    // Framing in use.
    struct Case { int startType, startRaw, endType, endRaw, startByte, startLength, endByte, endLength; };
    // Expected framing for each start and end type. Start type 1 gives the raw byte with length 1,
    // and start type 2 gives none. End type 1 gives CR, end type 2 gives 0x0F, end type 3 gives
    // two bytes ending in 0x0F, end type 4 gives the raw byte, and an unknown end type 9 gives
    // nothing.
    const Case framings[] = {
        { 1, 0x55, 1, 0, 0x55, 1, 0x0D, 1 },
        { 2, 0x55, 2, 0, 0, 0, 0x0F, 1 },
        { 0, 0, 3, 0, 0, 0, 0x0F, 2 },
        { 0, 0, 4, 0x7E, 0, 0, 0x7E, 1 },
        { 0, 0, 9, 0x7E, 0, 0, 0, 0 },
    };
    for (const auto& f : framings)
    {
        XDSP3rdPartyParameterID framed;
        framed.startByteType = f.startType;
        framed.startRawByte = (juce::uint8) f.startRaw;
        framed.endByteType = f.endType;
        framed.endRawByte = (juce::uint8) f.endRaw;
        // With every text empty the call still succeeds, and the framing fields are set even
        // though there is nothing to convert.
        EXPECT_TRUE (framed.xgenerateControlAllBinary());
        EXPECT_EQ (framed.startByte, f.startByte);
        EXPECT_EQ (framed.startLength, f.startLength);
        EXPECT_EQ (framed.endByte, f.endByte);
        EXPECT_EQ (framed.endLength, f.endLength);
    }
}

// The token list is filled only when the last argument is true and is emptied otherwise; a failed
// conversion also leaves it empty. In text format each character is one token while the block gets
// its UTF-8 bytes, so two characters give three bytes.
TEST (XDSP3rdPartyCommand, TokensOnlyWhenAsked)
{
    XDSP3rdPartyParameterID id;
    juce::MemoryBlock block;
    juce::StringArray tokens { "old" };
    id.stringFormat = 1;
    // Blanks around and between tokens are dropped, and the earlier "old" entry is replaced.
    EXPECT_TRUE (id.xconvertStringToBinary (" 01  a2 ", block, tokens, true));
    EXPECT_EQ (tokens, juce::StringArray ({ "01", "a2" }));
    EXPECT_TRUE (id.xconvertStringToBinary ("01", block, tokens, false));
    EXPECT_TRUE (tokens.isEmpty());
    id.stringFormat = 0;
    EXPECT_TRUE (id.xconvertStringToBinary (juce::String::fromUTF8 ("A\xc3\xa9"), block, tokens, true));
    EXPECT_EQ (tokens.size(), 2);
    EXPECT_EQ (hex (block), "41 C3 A9");
    id.stringFormat = 3;
    // 999 does not fit in one byte, so the decimal conversion fails.
    EXPECT_FALSE (id.xconvertStringToBinary ("999", block, tokens, true));
    EXPECT_TRUE (tokens.isEmpty());
}

//==============================================================================
namespace
{
    // Reply check settings in the order the case tables list them. A value of -1 leaves a position
    // unset, and valueFormat is cast to the address's format enum.
    struct ReplySetup
    {
        int checksumType = 0, startLength = 0, endLength = 0, checksumStart = -1, checksumLength = -1;
        int valueFormat = 0, valueStart = -1, valueLength = -1, decimals = 0;
    };

    std::unique_ptr<XDSP3rdPartyParameterID> makeReplyChecker (const ReplySetup& s, const juce::MemoryBlock& replyTemplate)
    {
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        id->checksumType = s.checksumType;
        id->startLength = s.startLength;
        id->endLength = s.endLength;
        id->checksumStart = s.checksumStart;
        id->checksumLength = s.checksumLength;
        id->valueFormat = (Velmar3rdPartyValueFormat) s.valueFormat;
        id->readResultValueStart = s.valueStart;
        id->readResultValueLength = s.valueLength;
        id->numOfDecimal = s.decimals;
        // The template is the expected reply shape. Bytes outside the value and checksum must
        // match it, and a reply may not be longer than it, though a leading part of it is
        // accepted.
        id->readResultBinary = replyTemplate;
        return id;
    }

    // The text's bytes followed by `zeros` zero bytes.
    juce::MemoryBlock text (const char* t, size_t zeros = 0)
    {
        juce::MemoryBlock block (t, std::strlen (t));
        // Appends a zero-filled block of the requested size; with zeros at 0 nothing is added.
        block.append (juce::MemoryBlock (zeros, true).getData(), zeros);
        return block;
    }
}

// Each case starts the value at 7777, so the tables show which failures leave it alone and which
// set it to 0 (value formats 0 and 6). Type 1 worked example: 7F+7F+25 = 127+127+37 = 291 = 0x123,
// expected as 01 23 with the lowest byte last; 23 01 fails. Format 5 reads base-96 digits offset
// by 0x20: 21 21 gives 1*96 + 1 = 97, and 21 1F gives 96 - 1 = 95. Format 1 parses text and keeps
// the given decimals, so 12.345 with 2 decimals becomes 1234. Value positions are 1-based, so a
// start of 0 is refused.
TEST (XDSP3rdPartyCommand, ReplyInterpretation)
{
    constexpr int untouched = 7777;
    struct Case { const char* what; ReplySetup setup; juce::MemoryBlock replyTemplate, reply; bool ok; int value; };
    const Case cases[] = {
        // checksum type 3: 32-bit sum of the bytes before the checksum byte
        { "type 3 passes, value format 0", { 3, 0, 1, -1, -1, 0 }, bytes ("41 42 00 0D"), bytes ("41 42 43 0D"), false, 0 },
        { "type 3 sum 300 wants 44",       { 3, 0, 1, -1, -1, 4, 2, 1 }, bytes ("FF 00 00 0D"), bytes ("FF 2D 2C 0D"), true, 45 },
        { "type 3 sum 300 refuses 76",     { 3, 0, 1, -1, -1, 4, 2, 1 }, bytes ("FF 00 00 0D"), bytes ("FF 2D 4C 0D"), false, untouched },
        { "type 3 too short",              { 3, 0, 0, -1, -1, 4, 1, 1 }, bytes ("00 20"), bytes ("00 20"), false, untouched },
        { "type 3, CR+LF compares checksum byte", { 3, 0, 2, -1, -1, 4, 1, 1 }, bytes ("00 42 00 0D 0F"), bytes ("41 42 43 0D 0F"), false, untouched },
        { "type 3, CR+LF skips first end byte",   { 3, 0, 2, -1, -1, 4, 1, 1 }, bytes ("00 42 43 0D 0F"), bytes ("41 42 43 99 0F"), true, 0x41 },
        // checksum type 1: unsigned sum, lowest byte last
        { "type 1 two bytes 0x0123",       { 1, 0, 0, 4, 2, 4, 1, 1 }, bytes ("00 7F 25 00 00"), bytes ("7F 7F 25 01 23"), true, 0x7F },
        { "type 1 lowest byte first",      { 1, 0, 0, 4, 2, 4, 1, 1 }, bytes ("00 7F 25 00 00"), bytes ("7F 7F 25 23 01"), false, untouched },
        { "type 1 high bytes unsigned",    { 1, 0, 0, 3, 2, 4, 1, 1 }, bytes ("00 83 00 00"), bytes ("A0 83 01 23"), true, -96 },
        { "type 1 region past 4th byte",   { 1, 0, 0, 2, 5, 4, 1, 1 }, bytes ("00 00 00 00 00 00"), bytes ("05 00 00 00 00 05"), true, 5 },
        { "type 1 region byte 5 not 0",    { 1, 0, 0, 2, 5, 4, 1, 1 }, bytes ("00 00 00 00 00 00"), bytes ("05 01 00 00 00 05"), false, untouched },
        { "type 1 empty region",           { 1, 0, 0, 2, 0, 4, 1, 1 }, bytes ("00 00"), bytes ("09 99"), false, untouched },
        { "type 1 empty region, no check", { 1, 0, 0, 2, 0, 4, 1, 1 }, bytes ("00 99"), bytes ("09 99"), true, 9 },
        { "type 1 sums the start byte",    { 1, 1, 0, 4, 1, 4, 2, 1 }, bytes ("02 00 20 00"), bytes ("02 10 20 30"), false, untouched },
        { "type 2 skips the start byte",   { 2, 1, 0, 4, 1, 4, 2, 1 }, bytes ("02 00 20 00"), bytes ("02 10 20 30"), true, 0x10 },
        { "type 1 over the start byte",    { 1, 1, 0, 1, 1, 4, 2, 1 }, bytes ("02 00 20 00"), bytes ("02 10 20 30"), false, untouched },
        { "type 1 into the end marker",    { 1, 0, 1, 3, 2, 4, 1, 1 }, bytes ("00 00 00 0D"), bytes ("01 00 01 0D"), false, untouched },
        // template comparison
        { "longer than the template",      { 0, 0, 0, -1, -1, 4, 1, 1 }, bytes ("00 02 03"), bytes ("05 02 03 04"), false, untouched },
        { "leading part of the template",  { 0, 0, 0, -1, -1, 4, 1, 1 }, bytes ("00 02 03"), bytes ("05 02"), true, 5 },
        { "differs outside the value",     { 0, 0, 0, -1, -1, 4, 1, 1 }, bytes ("00 02 03"), bytes ("05 09 03"), false, untouched },
        { "empty reply",                   { 0, 0, 0, -1, -1, 4, 1, 1 }, bytes ("00"), juce::MemoryBlock(), false, untouched },
        // value formats
        { "format 2",                      { 0, 0, 0, -1, -1, 2, 1, 4 }, bytes ("00 00 00 00"), bytes ("FF FF FF FE"), true, -2 },
        { "format 3",                      { 0, 0, 0, -1, -1, 3, 1, 2 }, bytes ("00 00"), bytes ("FF FE"), true, 65534 },
        { "format 4",                      { 0, 0, 0, -1, -1, 4, 1, 1 }, bytes ("00"), bytes ("FE"), true, -2 },
        { "format 3, three bytes",         { 0, 0, 0, -1, -1, 3, 1, 3 }, bytes ("00 00 00"), bytes ("FF FE 00"), false, untouched },
        { "format 2 past the end bytes",   { 0, 0, 1, -1, -1, 2, 2, 4 }, bytes ("00 00 00 00 0D"), bytes ("00 00 00 01 0D"), false, untouched },
        { "format 5: 21 21",               { 0, 0, 0, -1, -1, 5, 1, 2 }, bytes ("00 00"), bytes ("21 21"), true, 97 },
        { "format 5: 20",                  { 0, 0, 0, -1, -1, 5, 1, 1 }, bytes ("00"), bytes ("20"), true, 0 },
        { "format 5: 21 20 20",            { 0, 0, 0, -1, -1, 5, 1, 3 }, bytes ("00 00 00"), bytes ("21 20 20"), true, 9216 },
        { "format 5: length 0",            { 0, 0, 0, -1, -1, 5, 1, 0 }, bytes ("21"), bytes ("21"), true, 0 },
        { "format 5: digit below 0x20",    { 0, 0, 0, -1, -1, 5, 1, 2 }, bytes ("00 00"), bytes ("21 1F"), true, 95 },
        { "format 1, 2 decimals",          { 0, 0, 0, -1, -1, 1, 1, 6, 2 }, text ("", 6), text ("12.345"), true, 1234 },
        { "format 1, 0 decimals",          { 0, 0, 0, -1, -1, 1, 1, 4, 0 }, text ("", 4), text ("12.9"), true, 12 },
        { "format 1, letters",             { 0, 0, 0, -1, -1, 1, 1, 3, 1 }, text ("", 3), text ("abc"), true, 0 },
        { "format 1, up to the end byte",  { 0, 0, 1, -1, -1, 1, 5, 10 }, text ("ABCD", 10), text ("ABCD123\r"), true, 123 },
        { "format 1, start past reply",    { 0, 0, 0, -1, -1, 1, 3, 1 }, text ("12"), text ("12"), false, untouched },
        { "value start 0 refused",         { 0, 0, 0, -1, -1, 4, 0, 1 }, bytes ("00 00"), bytes ("00 00"), false, untouched },
        { "format 0 sets 0",               { 0, 0, 0, -1, -1, 0, 1, 1 }, bytes ("05"), bytes ("05"), false, 0 },
        { "format 6 sets 0",               { 0, 0, 0, -1, -1, 6, 1, 1 }, bytes ("00"), bytes ("05"), false, 0 },
    };

    for (const auto& c : cases)
    {
        // A fresh checker for each case, so no state from an earlier reply carries over.
        const auto id = makeReplyChecker (c.setup, c.replyTemplate);
        int value = untouched;
        EXPECT_EQ (id->XinterpretReadResultString (c.reply, value), c.ok) << c.what;
        EXPECT_EQ (value, c.value) << c.what;
    }
}

// Commands and replies follow different checksum rules; peers rely on each as it stands.
TEST (XDSP3rdPartyCommand, CommandAndReplyChecksumRulesDiffer)
{
    // Type 3: the command sums in 8 bits, the reply check in 32 bits. Below 256 they agree.
    {
        // Hex text, no start byte, a CR end marker and checksum type 3, matching the single end
        // byte the reply checkers below expect.
        const Framing f { 1, 0, 0, 1, 0, 3 };
        juce::MemoryBlock small, large;
        ASSERT_TRUE (buildCommand (f, "41 42 00", small));
        ASSERT_TRUE (buildCommand (f, "FF 2D 00", large));
        EXPECT_EQ (hex (large), "FF 2D 4C 0D");                 // (300 mod 256) mod 96 + 32 = 76

        // Checks a one-byte signed value at position 1 against a template whose non-value bytes
        // match the command "41 42 43 0D".
        const auto checker = makeReplyChecker ({ 3, 0, 1, -1, -1, 4, 1, 1 }, bytes ("00 42 00 0D"));
        int value = 0;
        EXPECT_TRUE (checker->XinterpretReadResultString (small, value));     // 131 either way
        auto checker2 = makeReplyChecker ({ 3, 0, 1, -1, -1, 4, 1, 1 }, bytes ("00 2D 00 0D"));
        EXPECT_FALSE (checker2->XinterpretReadResultString (large, value));   // reply rule wants 300 mod 96 + 32 = 44
        EXPECT_TRUE (checker2->XinterpretReadResultString (bytes ("FF 2D 2C 0D"), value));
    }

    // Types 1 and 2: the command stores signed sums lowest byte first, the reply check wants
    // unsigned sums lowest byte last.
    {
        // Checksum type 1 at position 4 over two bytes, with no start or end byte.
        const Framing f { 1, 0, 0, 0, 0, 1, 4, 2 };
        juce::MemoryBlock command;
        ASSERT_TRUE (buildCommand (f, "7F 7F 25 00 00", command));
        // 127+127+37 = 291 = 0x123, which the command writes lowest byte first as 23 01.
        EXPECT_EQ (hex (command), "7F 7F 25 23 01");
        ASSERT_TRUE (buildCommand (f, "A0 83 00 00 00", command));
        EXPECT_EQ (hex (command), "A0 83 00 23 FF");            // -96 + -125 = -221

        const auto checker = makeReplyChecker ({ 1, 0, 0, 4, 2, 4, 1, 1 }, bytes ("00 7F 25 00 00"));
        int value = 0;
        // The command's lowest-first order fails the reply check, and the same sum with the lowest
        // byte last passes.
        EXPECT_FALSE (checker->XinterpretReadResultString (bytes ("7F 7F 25 23 01"), value));
        EXPECT_TRUE (checker->XinterpretReadResultString (bytes ("7F 7F 25 01 23"), value));
        // A0 and 83 read unsigned as 160+131 = 291, which is again 01 23, while the command's
        // signed sum gives 23 FF.
        const auto highChecker = makeReplyChecker ({ 1, 0, 0, 4, 2, 4, 1, 1 }, bytes ("00 83 00 00 00"));
        EXPECT_FALSE (highChecker->XinterpretReadResultString (bytes ("A0 83 00 23 FF"), value));
        EXPECT_TRUE (highChecker->XinterpretReadResultString (bytes ("A0 83 00 01 23"), value));

        // A one-byte region of small bytes: both rules give the same byte.
        const Framing one { 1, 0, 0, 0, 0, 1, 3, 1 };
        // 0x10 + 0x20 = 0x30 fits in one byte and both bytes are below 0x80, so signed and
        // unsigned sums agree and the command 10 20 30 passes.
        ASSERT_TRUE (buildCommand (one, "10 20 00", command));
        const auto oneChecker = makeReplyChecker ({ 1, 0, 0, 3, 1, 4, 1, 1 }, bytes ("00 20 00"));
        EXPECT_TRUE (oneChecker->XinterpretReadResultString (command, value));
        EXPECT_EQ (value, 0x10);
    }
}

// Format 1 shows the decimals in both texts, while formats 2 and 5 scale only the UI text and
// leave the DSP text as the plain integer. Decimal counts of 0, above 3 or negative print the raw
// integer: 1234 with 4 decimals stays 1234, and -5 with 1 decimal becomes -0.5.
TEST (XDSP3rdPartyCommand, ValueTexts)
{
    struct Case { int decimals, format, raw; const char* ui; const char* dsp; };
    const Case cases[] = {
        { 2, 1, 1234, "12.34", "12.34" },
        { 1, 1, -5, "-0.5", "-0.5" },
        { 3, 1, 1, "0.001", "0.001" },
        { 0, 1, 1234, "1234", "1234" },
        { 4, 1, 1234, "1234", "1234" },
        { -1, 1, -7, "-7", "-7" },
        { 2, 2, 1234, "12.34", "1234" },
        { 2, 5, -1234, "-12.34", "-1234" },
    };
    for (const auto& c : cases)
    {
        XDSP3rdPartyParameterID id;
        id.numOfDecimal = c.decimals;
        id.valueFormat = (Velmar3rdPartyValueFormat) c.format;
        EXPECT_EQ (id.XconvertUIRawToUIString (c.raw), juce::String (c.ui));
        EXPECT_EQ (id.XconvertDSPRawToDSPString (c.raw), juce::String (c.dsp));
    }
}

} // namespace xdsp3rdpartycommandtest
