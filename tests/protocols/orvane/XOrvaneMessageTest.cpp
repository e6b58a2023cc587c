/*
 * Exercises the three message kinds (numeric, string and binary) as builders and as readers. The
 * tests cover the table of known targets and their 64-bit hashes, the exact bytes of built
 * messages, segment reading, command recognition, and the binary value codec checked against a
 * textbook codec. They also cover file-target ranges, busy-reply detection, buffer reuse on reset,
 * the 255-segment cap, and a fuzz run over every reader. Built bytes come from XgetBuildBuffer and
 * XgetBuildLength. Reading is XinterpretMessageBuffer followed by XinterpretNextSegment, called
 * again and again until it returns false.
 */
#include <gtest/gtest.h>
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneTargetTable.h"
#include "protocols/orvane/XOrvaneBusyReplyCheck.h"
#include "support/XOrvaneFuzzInput.h"
#include "support/XTextbookCobs.h"
#include <set>
#include <vector>
#include <random>

namespace xorvanemessagetest
{

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Copies the bytes built so far, so the copy stays valid after the message changes or is
    // reset.
    Bytes built (const XOrvaneMessage& m)
    {
        return Bytes (m.XgetBuildBuffer(), m.XgetBuildBuffer() + m.XgetBuildLength());
    }

    Bytes bytesOf (const std::string& text)
    {
        return Bytes (text.begin(), text.end());
    }

    // Wraps a body in ESC and CR, the frame that every built message carries.
    Bytes framed (const std::string& body)
    {
        Bytes b { 0x1B };
        b.insert (b.end(), body.begin(), body.end());
        b.push_back (0x0D);
        return b;
    }

    const juce::uint8* u8 (const char* text) { return reinterpret_cast<const juce::uint8*> (text); }

    // The protocol's form, from the textbook codec.
    Bytes protocolForm (const Bytes& input) { return XTextbookCobs::protocolForm (input); }

    // Encodes with the binary kind's static codec and copies the result out of the block.
    Bytes encode (const Bytes& input)
    {
        juce::MemoryBlock block;
        XOrvaneBinaryMessage::XencodeBuffer (input.data(), (unsigned) input.size(), block);
        auto* p = static_cast<const juce::uint8*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    // ok, when given, receives whether decoding met no broken code byte; the bytes decoded before
    // a break are still returned.
    Bytes decode (const Bytes& encoded, bool* ok = nullptr)
    {
        juce::MemoryBlock block;
        const bool result = XOrvaneBinaryMessage::XdecodeBuffer (encoded.data(), (unsigned) encoded.size(), block);
        if (ok != nullptr)
            *ok = result;
        auto* p = static_cast<const juce::uint8*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    // A segment whose value pointer comes back null, as for "/Dev/Flash:" with nothing after the
    // colon, is kept with hasValue false.
    struct Segment
    {
        std::string target;
        Bytes value;
        bool hasValue;
    };

    std::vector<Segment> readAll (XOrvaneMessage& m, const Bytes& data)
    {
        std::vector<Segment> segments;
        // A buffer the reader refuses yields no segments, just like a message that has none.
        if (! m.XinterpretMessageBuffer (data.data(), (unsigned) data.size()))
            return segments;
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        while (m.XinterpretNextSegment (t, tl, v, vl))
            segments.push_back ({ std::string ((const char*) t, tl), v ? Bytes (v, v + vl) : Bytes(), v != nullptr });
        return segments;
    }
}

TEST (XOrvaneMessage, TargetTableHas676DistinctRowsAndKnownPositions)
{
    // Fills the static tables before any lookup; the checks below read them directly.
    XOrvaneMessage::XbuildTables();
    ASSERT_EQ (XOrvaneMessage::C_systemTargetString.size(), 676);
    std::set<juce::int64> hashes;
    std::set<std::string> texts;
    // Every row must have a distinct hash, a distinct text and a stored size equal to its strlen.
    for (int n = 0; n < 676; ++n)
    {
        hashes.insert (XOrvaneMessage::C_systemTargetString[n].hashCode64());
        texts.insert (XOrvaneTargetTable::C_systemTarget[n]);
        EXPECT_EQ (XOrvaneMessage::C_systemTargetSize[n], (int) std::strlen (XOrvaneTargetTable::C_systemTarget[n]));
    }
    EXPECT_EQ (hashes.size(), 676u);
    EXPECT_EQ (texts.size(), 676u);
    EXPECT_EQ (XOrvaneMessage::C_systemTargetHashMap.size(), 676);

    const std::pair<const char*, int> rows[] = {
        { "/Int/SrcMac", 0 }, { "/Int/Error", 2 }, { "/Int/TcpTest", 3 }, { "/Sys/Clock", 26 }, { "/Sys/DNSIp", 29 },
        { "/Dev/Name", 31 }, { "/Dev/Password", 35 }, { "/Dev/ClearData", 48 }, { "/Dev/NetlistRun", 51 },
        { "/Dev/CardID/1", XTARGET_DEV_CARD_ID_1 }, { "/Dev/CardID/7", XTARGET_DEV_CARD_ID_1 + 6 },
        { "/Dev/CardVersion/24", XTARGET_DEV_CARD_VERSION_1 + 23 }, { "/Dev/Preset/200", XTARGET_DEV_PRESET_1 + 199 },
        { "/CPU/Logic/ControlOut/128", 592 }, { "/CPU/File/Info", 648 }, { "/CPU/PMDA/Used/1", XTARGET_CPU_PMDA_USED_1 },
        { "/CPU/DspErr/Write", 675 }
    };
    for (auto& row : rows)
    {
        // Starts at 1 so the check shows that the lookup overwrote it.
        juce::int64 hash = 1;
        EXPECT_EQ (XOrvaneMessage::XdetermineTargetID (u8 (row.first), (unsigned) std::strlen (row.first), hash), row.second) << row.first;
        EXPECT_EQ (hash, juce::String (row.first).hashCode64());
    }
}

TEST (XOrvaneMessage, TargetHashAndUnknownTargets)
{
    const char* dsp = "/DSP/Gain/12/3/0/0/1/";
    juce::int64 hash = 0;
    // A target not in the table returns 676, one past the last row, yet still yields the hash of
    // its text.
    EXPECT_EQ (XOrvaneMessage::XdetermineTargetID (u8 (dsp), (unsigned) std::strlen (dsp), hash), 676);
    EXPECT_EQ (hash, juce::String (dsp).hashCode64());

    // h = 101 h + c, modulo 2^64.
    juce::uint64 expected = 0;
    // Recomputes the hash by hand in wrapping unsigned 64-bit arithmetic, which pins down the
    // exact function.
    for (const char* p = dsp; *p != 0; ++p)
        expected = expected * 101u + (juce::uint8) *p;
    EXPECT_EQ ((juce::uint64) hash, expected);

    // At 201 bytes the lookup gives 676 and sets the hash to 0, which is why it starts at 5; a
    // null pointer also gives 676.
    std::string longTarget (201, 'a');
    longTarget[0] = '/';
    hash = 5;
    EXPECT_EQ (XOrvaneMessage::XdetermineTargetID (u8 (longTarget.c_str()), 201, hash), 676);
    EXPECT_EQ (hash, 0);
    EXPECT_EQ (XOrvaneMessage::XdetermineTargetID (nullptr, 3, hash), 676);
}

TEST (XOrvaneMessage, BuildsTheExamplesOfTheFormat)
{
    // "Ok" on each kind is ESC O k space CR.
    XOrvaneNumericMessage n;
    XOrvaneStringMessage s;
    XOrvaneBinaryMessage b;
    // With no segments every kind builds the same five bytes for Ok.
    for (XOrvaneMessage* m : { (XOrvaneMessage*) &n, (XOrvaneMessage*) &s, (XOrvaneMessage*) &b })
    {
        ASSERT_TRUE (m->XinitializeMessage (VelmarOrvaneCommandOk));
        EXPECT_EQ (built (*m), (Bytes { 0x1B, 0x4F, 0x6B, 0x20, 0x0D }));
    }
    // "Error" on the binary kind is refused and leaves the message unchanged.
    EXPECT_FALSE (b.XinitializeMessage (VelmarOrvaneCommandError));
    EXPECT_EQ (b.XgetCommand(), VelmarOrvaneCommandOk);
    EXPECT_EQ (built (b), (Bytes { 0x1B, 0x4F, 0x6B, 0x20, 0x0D }));

    // XaddSegment returns the count after adding, here 1 and then 2. The first segment follows the
    // space, and later ones follow a ";".
    ASSERT_TRUE (n.XinitializeMessage (VelmarOrvaneCommandSet));
    EXPECT_EQ (n.XaddSegment (VelmarOrvaneCommandSet, "/Dev/Mute", "1"), 1);
    EXPECT_EQ (n.XaddSegment (VelmarOrvaneCommandSet, "/Dev/CurrentPreset", "3"), 2);
    EXPECT_EQ (built (n), framed ("Set /Dev/Mute:1;/Dev/CurrentPreset:3"));

    ASSERT_TRUE (s.XinitializeMessage (VelmarOrvaneCommandSetStr));
    s.XaddSegment (VelmarOrvaneCommandSetStr, "/Dev/Name", "Lobby");
    // A string value ends with a NUL before the CR; an empty value is only the NUL.
    Bytes expected = bytesOf ("\x1bSetStr /Dev/Name:Lobby");
    expected.push_back (0);
    expected.push_back (0x0D);
    EXPECT_EQ (built (s), expected);
    s.XaddSegment (VelmarOrvaneCommandSetStr, "/Dev/Password", "");
    // Adding a segment turns the final CR into ";", then appends the new segment and the CR again.
    expected.back() = ';';
    auto tail = bytesOf ("/Dev/Password:");
    expected.insert (expected.end(), tail.begin(), tail.end());
    expected.push_back (0);
    expected.push_back (0x0D);
    EXPECT_EQ (built (s), expected);

    // A binary segment: 11 00 22 encodes to 0F 1C 0F 2F.
    ASSERT_TRUE (b.XinitializeMessage (VelmarOrvaneCommandUpload));
    const juce::uint8 data[] = { 0x11, 0x00, 0x22 };
    b.XaddSegment (VelmarOrvaneCommandUpload, u8 ("/Dev/Netlist"), 12, data, 3);
    Bytes bin = bytesOf ("\x1bUpload /Dev/Netlist:");
    bin.insert (bin.end(), { 0x0F, 0x1C, 0x0F, 0x2F, 0x0D });
    EXPECT_EQ (built (b), bin);

    // A kind refuses commands of other kinds when adding a segment.
    EXPECT_EQ (n.XaddSegment (VelmarOrvaneCommandGetStr, "/Dev/Name", "x"), 0);
}

TEST (XOrvaneMessage, ReadsSegmentsOfEachKind)
{
    XOrvaneNumericMessage n;
    // Three segments are read; the nothing after the last colon reads as no value.
    auto segs = readAll (n, framed ("Set /Dev/Mute:1;/Dev/CurrentPreset:-3;/Dev/Flash:"));
    ASSERT_EQ (segs.size(), 3u);
    EXPECT_EQ (segs[0].target, "/Dev/Mute");
    EXPECT_EQ (segs[0].value, bytesOf ("1"));
    EXPECT_EQ (segs[1].value, bytesOf ("-3"));
    EXPECT_FALSE (segs[2].hasValue);

    // A message number between the space and the first segment is skipped.
    XOrvaneStringMessage s;
    Bytes withNumber = bytesOf ("\x1bGetStr <12>/Dev/Name:Lobby");
    withNumber.push_back (0);
    withNumber.push_back (';');
    auto rest = bytesOf ("/Dev/Model:X");
    withNumber.insert (withNumber.end(), rest.begin(), rest.end());
    withNumber.push_back (0);
    withNumber.push_back (0x0D);
    segs = readAll (s, withNumber);
    ASSERT_EQ (segs.size(), 2u);
    EXPECT_EQ (segs[0].value, bytesOf ("Lobby"));
    EXPECT_EQ (segs[1].target, "/Dev/Model");

    // "<" without ">" before the first "/" fails.
    const auto broken = framed ("GetStr <12/Dev/Name:x");
    EXPECT_FALSE (s.XinterpretMessageBuffer (broken.data(), (unsigned) broken.size()));

    // A segment without a colon ends the list.
    segs = readAll (n, framed ("Get /Dev/Mute;/Dev/Flash:1"));
    // The first segment lacks a colon, so even the well-formed second one is not read.
    EXPECT_TRUE (segs.empty());

    // Binary value round trip through a built message.
    XOrvaneBinaryMessage b;
    // The bytes are 7i mod 256, which is zero at each multiple of 256, so zeros fall inside a
    // value longer than one code block.
    Bytes payload (3000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = (juce::uint8) (i * 7);
    ASSERT_TRUE (b.XinitializeMessage (VelmarOrvaneCommandDownloadFile));
    b.XaddSegment (VelmarOrvaneCommandDownloadFile, u8 ("/x.bin[0 3000 3000]"), 19, payload.data(), (unsigned) payload.size());
    const auto wire = built (b);
    XOrvaneBinaryMessage reader;
    segs = readAll (reader, wire);
    ASSERT_EQ (segs.size(), 1u);
    EXPECT_EQ (segs[0].target, "/x.bin[0 3000 3000]");
    EXPECT_EQ (segs[0].value, payload);
    // The reader reports that the decoded value was not cut short.
    EXPECT_FALSE (reader.XwasLastValueChopped());
}

TEST (XOrvaneMessage, CommandRecognition)
{
    // Recognition is case-sensitive, needs a space right after the word, and rejects unknown words
    // and "*".
    const std::pair<std::string, VelmarOrvaneCommandID> cases[] = {
        { "Get /Dev/Mute:\r", VelmarOrvaneCommandGet },
        { "SetEthernet \r", VelmarOrvaneCommandSetEthernet },
        { "DownloadFile \r", VelmarOrvaneCommandDownloadFile },
        { "get /Dev/Mute:\r", VelmarOrvaneCommandNone },
        { "* \r", VelmarOrvaneCommandNone },
        { "Get/Dev/Mute:\r", VelmarOrvaneCommandNone },
        { "UnknownWordXY \r", VelmarOrvaneCommandNone },
    };
    for (auto& c : cases)
    {
        Bytes data { 0x1B };
        data.insert (data.end(), c.first.begin(), c.first.end());
        EXPECT_EQ (XOrvaneMessage::XobtainValidateCommandID (data.data(), (unsigned) data.size()), c.second) << c.first;
    }
    // Without the leading ESC or the trailing CR no command is recognised.
    const auto noEsc = bytesOf ("Get /Dev/Mute:\r");
    EXPECT_EQ (XOrvaneMessage::XobtainValidateCommandID (noEsc.data(), (unsigned) noEsc.size()), VelmarOrvaneCommandNone);
    const auto noCr = bytesOf ("\x1bGet /Dev/Mute:");
    EXPECT_EQ (XOrvaneMessage::XobtainValidateCommandID (noCr.data(), (unsigned) noCr.size()), VelmarOrvaneCommandNone);
}

TEST (XOrvaneMessage, CobsVectorsAndTextbookAgreement)
{
    EXPECT_TRUE (encode ({}).empty());
    EXPECT_EQ (encode ({ 0x00 }), (Bytes { 0x0C, 0x0C }));
    EXPECT_EQ (encode ({ 0x11, 0x00, 0x22 }), (Bytes { 0x0F, 0x1C, 0x0F, 0x2F }));
    EXPECT_EQ (encode ({ 0x41 }), (Bytes { 0x0F, 0x4C }));

    Bytes run254;
    for (int i = 1; i <= 254; ++i)
        run254.push_back ((juce::uint8) i);
    // 254 non-zero bytes encode to 256 bytes and decode back unchanged.
    const auto enc = encode (run254);
    ASSERT_EQ (enc.size(), 256u);
    EXPECT_EQ (enc.front(), 0xF2);
    EXPECT_EQ (enc.back(), 0x0C);
    EXPECT_EQ (decode (enc), run254);
    // A lone code byte and the pair of them both decode to a single zero byte.
    EXPECT_EQ (decode ({ 0x0C }), (Bytes { 0x00 }));
    EXPECT_EQ (decode ({ 0x0C, 0x0C }), (Bytes { 0x00 }));

    // Random inputs with runs of zeros and long non-zero runs: equal to the textbook form,
    // never containing CR, and decoding back.
    std::mt19937 rng (12345);
    for (int round = 0; round < 400; ++round)
    {
        // Sizes run from 1 to 1200. A zeroChance of 0 gives no zeros at all, so runs go past 254
        // bytes; 1 to 3 makes each byte zero with chance zeroChance/16.
        const size_t size = (size_t) (rng() % 1200) + 1;
        Bytes input (size);
        const int zeroChance = (int) (rng() % 4);
        for (auto& b : input)
            b = (zeroChance > 0 && (int) (rng() % 16) < zeroChance) ? 0 : (juce::uint8) (1 + rng() % 255);
        const auto e = encode (input);
        ASSERT_EQ (e, protocolForm (input)) << "round " << round;
        EXPECT_EQ (std::count (e.begin(), e.end(), (juce::uint8) 0x0D), 0);
        // The overhead is at most one byte per 254 input bytes plus one; e.g. 1200 bytes encode to
        // at most 1205.
        EXPECT_LE (e.size(), size + size / 254 + 1);
        bool ok = false;
        ASSERT_EQ (decode (e, &ok), input) << "round " << round;
        EXPECT_TRUE (ok);
    }

    // An inconsistent code byte chops the value and reports it.
    bool ok = true;
    const auto chopped = decode ({ 0x0F, 0x4C, 0x0A, 0x4C }, &ok);   // second block claims 7 bytes
    EXPECT_FALSE (ok);
    // Decoding stops at the broken block but keeps the bytes it had produced.
    EXPECT_EQ (chopped, (Bytes { 0x41, 0x00 }));
}

TEST (XOrvaneMessage, FileTargetInfo)
{
    // ok tells whether the ranges were read; nameLength is the offset of the "[", and info holds
    // start, end and total.
    struct Case { const char* target; bool ok; unsigned nameLength; unsigned s, e, t; };
    const Case cases[] = {
        { "x.bin[0 250 250]", true, 5, 0, 250, 250 },
        { "/./a b.txt[10\t20 30]", true, 10, 10, 20, 30 },
        { "/root/tmp/Firmware.zip[1048576 2097152 3000000]", true, 22, 1048576, 2097152, 3000000 },
        { "x.bin[10 10 20]", false, 0, 0, 0, 0 },
        { "x.bin[0 30 20]", false, 0, 0, 0, 0 },
        { "x.bin[0 10]", false, 0, 0, 0, 0 },
        { "x.bin[0 1048577 2000000]", false, 0, 0, 0, 0 },
        { "x.bin", false, 0, 0, 0, 0 },
        { "[]", false, 0, 0, 0, 0 },
        { "a[b[0 5 5]", true, 1, 0, 5, 5 },   // C-style conversion reads "b[0" as 0
    };
    for (auto& c : cases)
    {
        unsigned nameLength = 0;
        juce::Array<unsigned> info;
        const bool ok = XOrvaneMessage::XinterpretFileTargetInfo (u8 (c.target), (unsigned) std::strlen (c.target), nameLength, info);
        EXPECT_EQ (ok, c.ok) << c.target;
        // Ranges are compared only where both the parser and the expectation accept.
        if (ok && c.ok)
        {
            EXPECT_EQ (nameLength, c.nameLength) << c.target;
            ASSERT_EQ (info.size(), 3);
            EXPECT_EQ (info[0], c.s);
            EXPECT_EQ (info[1], c.e);
            EXPECT_EQ (info[2], c.t);
        }
    }
}

TEST (XOrvaneMessage, BusyReplyRecognition)
{
    struct Case { const char* text; bool busy; };
    // Busy means Error whose first segment is /Int/Error with the value exactly 10, in a full ESC
    // and CR frame. Later segments don't matter, while 1, 100, an empty value, another target, Ok,
    // lower-case error or a missing CR are not busy.
    const Case cases[] = {
        { "\x1b" "Error /Int/Error:10\r", true },
        { "\x1b" "Error /Int/Error:10;/Dev/Mute:1\r", true },
        { "\x1b" "Error /Int/Error:1\r", false },
        { "\x1b" "Error /Int/Error:100\r", false },
        { "\x1b" "Error /Int/Error:\r", false },
        { "\x1b" "Error /Dev/Mute:10\r", false },
        { "\x1b" "Ok /Int/Error:10\r", false },
        { "\x1b" "error /Int/Error:10\r", false },
        { "\x1b" "Error /Int/Error:10", false },
    };
    for (auto& c : cases)
        EXPECT_EQ (XOrvaneBusyReplyCheck::C_instance.XisBusyReply (c.text, (unsigned) std::strlen (c.text)), c.busy) << c.text;
}

TEST (XOrvaneMessage, ResetKeepsTheBufferFor3601Resets)
{
    XOrvaneNumericMessage m;
    ASSERT_TRUE (m.XinitializeMessage (VelmarOrvaneCommandGet));
    m.XaddSegment (VelmarOrvaneCommandGet, "/Dev/Mute", "");
    // Kept to show that the following 3601 resets reuse the same buffer.
    const auto* first = m.XgetBuildBuffer();
    for (int n = 0; n < 3601; ++n)
        m.XresetMessage (VelmarOrvaneCommandGet);
    EXPECT_EQ (m.XgetBuildBuffer(), first);
    EXPECT_EQ (built (m), framed ("Get "));
    m.XresetMessage (VelmarOrvaneCommandGet);   // the 3602nd starts afresh
    // After the 3602nd reset the buffer starts over with a capacity of 128 bytes.
    EXPECT_EQ (m.XgetBuildCapacity(), 128u);
    EXPECT_EQ (built (m), framed ("Get "));

    // Reset to another command is refused.
    m.XaddSegment (VelmarOrvaneCommandGet, "/Dev/Mute", "");
    // A reset to Set is refused: the command stays Get and the segment added above survives.
    m.XresetMessage (VelmarOrvaneCommandSet);
    EXPECT_EQ (m.XgetCommand(), VelmarOrvaneCommandGet);
    EXPECT_EQ (m.XgetSegmentCount(), 1);
}

TEST (XOrvaneMessage, NeverHoldsMoreThan255Segments)
{
    XOrvaneNumericMessage m;
    ASSERT_TRUE (m.XinitializeMessage (VelmarOrvaneCommandSubscribe));
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ (m.XaddSegment (VelmarOrvaneCommandSubscribe, "/CPU/Logic/ControlIn/" + juce::String (n), ""), n);
    const auto before = built (m);
    // At 255 segments the message is full: a further add returns 0 and leaves the bytes as they
    // were.
    EXPECT_TRUE (m.XisFull());
    EXPECT_EQ (m.XaddSegment (VelmarOrvaneCommandSubscribe, "/Dev/Mute", ""), 0);
    EXPECT_EQ (built (m), before);
    EXPECT_EQ (m.XgetSegmentCount(), 255);
    XOrvaneNumericMessage reader;
    // A reader gets all 255 segments back from the full message.
    EXPECT_EQ (readAll (reader, before).size(), 255u);
}

TEST (XOrvaneMessage, FuzzedInputNeverBreaksTheReader)
{
    // Random and mutated messages through every kind of reader; run under AddressSanitizer
    // in the build-asan folder.
    std::mt19937 rng (777);
    std::vector<Bytes> seeds;
    {
        XOrvaneNumericMessage n;
        n.XinitializeMessage (VelmarOrvaneCommandSet);
        n.XaddSegment (VelmarOrvaneCommandSet, "/Dev/Mute", "1");
        n.XaddSegment (VelmarOrvaneCommandSet, "/DSP/Gain/1/2/0/0/1/", "-12");
        seeds.push_back (built (n));
        XOrvaneStringMessage s;
        s.XinitializeMessage (VelmarOrvaneCommandHeartBeat);
        s.XaddSegment (VelmarOrvaneCommandHeartBeat, "/Int/SrcMac", "02-00-0A-4D-00-02");
        s.XaddSegment (VelmarOrvaneCommandHeartBeat, "/Sys/Ip", "10.77.0.2");
        seeds.push_back (built (s));
        XOrvaneBinaryMessage b;
        b.XinitializeMessage (VelmarOrvaneCommandUploadFile);
        Bytes payload (600);
        for (auto& x : payload)
            x = (juce::uint8) (rng() % 4 == 0 ? 0 : rng());
        b.XaddSegment (VelmarOrvaneCommandUploadFile, u8 ("/f[0 600 600]"), 13, payload.data(), (unsigned) payload.size());
        seeds.push_back (built (b));
    }
    // The fuzz bytes lean on framing, separator, bracket and code bytes, so that mutations often
    // land where the reader makes its decisions.
    XOrvaneFuzzInput inputs ({ 0x1B, 0x0D, 0x00, ';', ':', '/', '<', '>', '[', ']', ' ', 0x0C, 0xF2 }, 778);
    for (int round = 0; round < 20000; ++round)
    {
        // Every third round is fresh random data; the other rounds mutate one of the three seed
        // messages.
        const Bytes data = round % 3 == 0 ? inputs.Xrandom (300) : inputs.Xmutated (seeds);
        // Exact-size heap copy so that any overread is caught.
        std::unique_ptr<juce::uint8[]> copy (new juce::uint8[data.size()]);
        if (! data.empty())
            std::memcpy (copy.get(), data.data(), data.size());
        const unsigned size = (unsigned) data.size();
        const auto command = XOrvaneMessage::XobtainValidateCommandID (copy.get(), size);
        // Kind 0 uses the reader picked for the recognised command, which may be null. Kinds 1 and
        // 2 use readers made by type, whatever the command.
        auto message = XOrvaneMessage::XcreateMessageForCommand (command);
        for (int kind = 0; kind < 3; ++kind)
        {
            auto m = kind == 0 ? std::move (message) : XOrvaneMessage::XcreateMessage ((VelmarOrvaneMessageType) kind);
            if (m == nullptr || ! m->XinterpretMessageBuffer (copy.get(), size))
                continue;
            const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
            int guard = 0;
            while (m->XinterpretNextSegment (t, tl, v, vl) && ++guard < 1000)
            {
                // Every target the reader yields must lie inside the copy.
                ASSERT_GE (t, copy.get());
                ASSERT_LE (t + tl, copy.get() + size);
                juce::int64 hash;
                XOrvaneMessage::XdetermineTargetID (t, tl, hash);
                unsigned nameLength;
                juce::Array<unsigned> info;
                if (XOrvaneMessage::XinterpretFileTargetInfo (t, tl, nameLength, info))
                {
                    // When a file target is recognised, its name must end before the target does.
                    ASSERT_LT (nameLength, tl);
                }
                // volatile stops the compiler from dropping these reads, so every value byte is
                // touched and AddressSanitizer sees any overread.
                volatile juce::uint8 sink = 0;
                for (unsigned k = 0; k < vl; ++k)
                    sink = (juce::uint8) (sink ^ v[k]);
            }
            // The segment loop must stop by itself within 999 segments.
            ASSERT_LT (guard, 1000);
        }
    }
}

} // namespace xorvanemessagetest
