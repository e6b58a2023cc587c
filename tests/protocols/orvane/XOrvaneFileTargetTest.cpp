/*
 * Checks the parser of file-piece targets, a name followed by "[start end total]", against a slow
 * reference that applies the rule literally. The checks cover fixed examples, sixty thousand
 * seeded random targets, and four-megabyte targets that must be decided within a bounded count of
 * examined bytes. A target is named only when some "[" leaves exactly three tokens before the
 * final "]" whose values give start < end, end - start within the piece limit, and end <= total.
 * The first such "[" wins.
 */
#include <gtest/gtest.h>
#include "protocols/orvane/XOrvaneFileTarget.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include <cstdlib>
#include <random>

namespace xorvanefiletargettest
{

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // One parse outcome, compared field by field. When refused, nameLength is the whole target
    // length and the range fields stay 0; when named, nameLength is the offset of the accepted
    // "[".
    struct Result
    {
        bool named = false;
        unsigned nameLength = 0, start = 0, end = 0, total = 0;
        bool operator== (const Result& o) const
        {
            return named == o.named && nameLength == o.nameLength && start == o.start && end == o.end && total == o.total;
        }
    };

    // Printed by gtest when two results differ.
    std::ostream& operator<< (std::ostream& s, const Result& r)
    {
        return s << (r.named ? "named " : "refused ") << r.nameLength << " [" << r.start << " " << r.end << " " << r.total << "]";
    }

    // The rule as written: every "[" in turn, its text up to the final "]" cut into tokens by
    // the framework's tokenizer, each token read by the C library. Quadratic; small inputs only.
    Result byTheRule (const Bytes& target, unsigned maxPiece)
    {
        Result r;
        const auto length = (unsigned) target.size();
        r.nameLength = length;
        // Fewer than three bytes, or a last byte other than "]", refuses at once; e.g. "x.bin[0
        // 250 250" of 15 bytes gives refused 15.
        if (length < 3 || target[length - 1] != ']')
            return r;
        // open + 2 < length keeps at least one byte between this "[" and the final "]".
        for (unsigned open = 0; open + 2 < length; ++open)
        {
            if (target[open] != '[')
                continue;
            juce::String inside;
            for (unsigned n = open + 1; n < length - 1; ++n)
                inside += juce::String::charToString ((juce::juce_wchar) target[n]);
            juce::StringArray tokens;
            // Blanks, tabs, CR and LF separate tokens, and double quotes group text into one
            // token, so in "q[\"1 2\" 3 4]" the first token is the quoted text.
            tokens.addTokens (inside, " \t\r\n", "\"");
            // With its default argument this also drops tokens that are only whitespace, such as a
            // lone vertical tab.
            tokens.removeEmptyStrings();
            if (tokens.size() != 3)
                continue;
            // strtoul reads leading digits only, so "2].bin[0" gives 2 and a quoted or letter-led
            // token gives 0. A negative wraps, so "-5" becomes 4294967291 after the cast, and an
            // overflowing token becomes 4294967295.
            const auto a = (unsigned) std::strtoul (tokens[0].toRawUTF8(), nullptr, 10);
            const auto b = (unsigned) std::strtoul (tokens[1].toRawUTF8(), nullptr, 10);
            const auto c = (unsigned) std::strtoul (tokens[2].toRawUTF8(), nullptr, 10);
            // The default limit accepts 1048576 for end - start, so "x.bin[0 1048577 2000000]" is
            // refused and "x.bin[0 1048576 2000000]" is named.
            if (a < b && b - a <= maxPiece && b <= c)
                return { true, open, a, b, c };
        }
        return r;
    }

    // Runs the real parser; the range getters are read only after a success.
    Result parsed (const Bytes& target, unsigned maxPiece = XOrvaneMessage::C_maxFilePieceSize)
    {
        XOrvaneFileTarget piece;
        const bool named = piece.Xparse (target.data(), (unsigned) target.size(), maxPiece);
        return { named, piece.XgetNameLength(), named ? piece.XgetStart() : 0u, named ? piece.XgetEnd() : 0u,
                 named ? piece.XgetTotal() : 0u };
    }

    Bytes bytesOf (const std::string& s) { return Bytes (s.begin(), s.end()); }
}

TEST (XOrvaneFileTarget, TheFormatsExamples)
{
    struct Case { std::string target; Result expected; };
    const Case cases[] = {
        { "x.bin[0 250 250]", { true, 5, 0, 250, 250 } },
        { "v[2].bin[0 10 10]", { true, 1, 2, 10, 10 } },      // the first "[" already leaves three tokens
        { "a[b[ 1\t2\r\n3 ]", { true, 3, 1, 2, 3 } },
        { "x.bin[10 10 20]", { false, 15 } },
        { "x.bin[0 30 20]", { false, 14 } },
        { "x.bin[0 10]", { false, 11 } },
        { "x.bin[0 1048577 2000000]", { false, 24 } },
        { "x.bin[0 1048576 2000000]", { true, 5, 0, 1048576, 2000000 } },
        { "[1 2 3]", { true, 0, 1, 2, 3 } },
        { "[]", { false, 2 } },
        { "x.bin[0 250 250", { false, 15 } },
        { "q[\"1 2\" 3 4]", { true, 1, 0, 3, 4 } },            // quoted text is one token, read as 0
        { "q[\x0b 1 2 3]", { true, 1, 1, 2, 3 } },             // a token of a vertical tab is dropped
        { "q[-5 -3 -1]", { true, 1, 4294967291u, 4294967293u, 4294967295u } },
        { "q[1 99999999999999999999 5]", { false, 27 } },
    };
    for (auto& c : cases)
    {
        // Each example goes through both the parser and the reference, so the two are pinned to
        // the same expectations.
        EXPECT_EQ (parsed (bytesOf (c.target)), c.expected) << c.target;
        EXPECT_EQ (byTheRule (bytesOf (c.target), XOrvaneMessage::C_maxFilePieceSize), c.expected) << c.target;
    }
}

TEST (XOrvaneFileTarget, AgreesWithTheRuleOnRandomTargets)
{
    // Targets made of the bytes that matter: brackets, separators, quotes, vertical tab, NUL,
    // signs, digits, a letter and a Latin-1 byte.
    const juce::uint8 alphabet[] = { '[', '[', ']', ' ', ' ', '\t', '\n', '"', '\v', 0, '+', '-',
                                     '0', '1', '2', '5', '9', '9', 'a', 0xE9 };
    std::mt19937 random (1234);
    for (int round = 0; round < 60000; ++round)
    {
        // Lengths run from 1 to 24. The last byte is "]" seven times in eight and otherwise "x",
        // which must be refused.
        const int length = 1 + (int) (random() % 24);
        Bytes target;
        for (int n = 0; n < length - 1; ++n)
            target.push_back (alphabet[random() % sizeof (alphabet)]);
        target.push_back (random() % 8 == 0 ? 'x' : ']');
        // The 40-byte limit lets the end - start check decide often among the small numbers the
        // alphabet yields.
        const unsigned maxPiece = random() % 2 == 0 ? 1048576u : 40u;
        ASSERT_EQ (parsed (target, maxPiece), byTheRule (target, maxPiece))
            << juce::String::toHexString (target.data(), (int) target.size());
    }
}

TEST (XOrvaneFileTarget, LongTargetsAreReadInOnePass)
{
    const size_t size = 4u << 20;
    struct Case { const char* name; Bytes target; bool named; };
    std::vector<Case> cases;

    // A "[" at every even offset: each candidate leaves far more than three tokens. At this size
    // only the parser runs, since the reference is quadratic.
    Bytes brackets (size, ' ');
    for (size_t n = 0; n < size; n += 2)
        brackets[n] = '[';
    brackets.back() = ']';
    cases.push_back ({ "a \"[\" every other byte", brackets, false });

    Bytes quoted (size, '[');
    for (size_t n = 1; n < size; n += 3)
        quoted[n] = '"';
    quoted.back() = ']';
    cases.push_back ({ "brackets and quotes", quoted, false });

    // Only the last "[" leaves the three tokens 7 9 11; each earlier one adds a token made of
    // brackets.
    Bytes run (size, '[');
    const std::string tail = " 7 9 11]";
    std::copy (tail.begin(), tail.end(), run.end() - (long) tail.size());
    cases.push_back ({ "one long run of \"[\" before a valid range", run, true });

    // The digits overflow strtoul to 4294967295, which is above end 2, so start < end fails.
    Bytes digits (size, '1');
    digits[0] = '[';
    const std::string end = " 2 3]";
    std::copy (end.begin(), end.end(), digits.end() - (long) end.size());
    cases.push_back ({ "a token of four million digits", digits, false });

    for (auto& c : cases)
    {
        XOrvaneFileTarget piece;
        EXPECT_EQ (piece.Xparse (c.target.data(), (unsigned) c.target.size(), XOrvaneMessage::C_maxFilePieceSize), c.named) << c.name;
        // Each pass reads every byte once; the tokens' digits once more.
        EXPECT_LE (piece.XgetBytesExamined(), 5u * c.target.size()) << c.name;
    }
}

} // namespace xorvanefiletargettest
