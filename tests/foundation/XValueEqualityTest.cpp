/*
 * Checks XValueEquality::XvaluesEqual on var pairs in both argument orders, so any asymmetry fails
 * a case. Binary blocks equal only blocks with the same size and bytes. Other value types keep the
 * framework's own converting comparison.
 */
#include <gtest/gtest.h>
#include "foundation/XValueEquality.h"

namespace xvalueequalitytest
{

// Empty blocks have no data pointer; comparing them must not touch memory.
TEST (XValueEquality, ValuesCompareBinaryBlocksBySizeThenBytes)
{
    // one and other share a size but differ in bytes; one and two share the first byte but differ
    // in size. So size and content are tested separately.
    const juce::MemoryBlock empty, alsoEmpty, one ("a", 1), other ("b", 1), two ("ab", 2);
    struct Case
    {
        juce::var a, b;
        bool equal;
    };
    const Case cases[] = {
        { empty, alsoEmpty, true },
        { empty, one, false },
        { one, juce::MemoryBlock ("a", 1), true },
        { one, other, false },
        { one, two, false },
        { juce::var (5), juce::var (5), true },
        { juce::var ("x"), juce::var ("y"), false },
        { one, juce::var ("a"), false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XValueEquality::XvaluesEqual (c.a, c.b), c.equal) << c.a.toString() << " / " << c.b.toString();
        EXPECT_EQ (XValueEquality::XvaluesEqual (c.b, c.a), c.equal) << c.b.toString() << " / " << c.a.toString();
    }
    // The block comparison is also checked directly, outside any var.
    EXPECT_TRUE (XValueEquality::XblocksEqual (empty, alsoEmpty));
}

// The framework's comparison converts the other value: a block reads as the number 0, false and
// its base64 text.
TEST (XValueEquality, ABlockEqualsOnlyABlockWithTheSameBytes)
{
    // zero holds a single zero byte, which must differ from both an empty block and int 0.
    const juce::MemoryBlock empty, one ("a", 1), zero ("\0", 1);
    struct Case
    {
        const char* name;
        juce::var a, b;
        bool equal;
    };
    // Every block paired with a non-block is unequal, whatever conversion the framework would
    // apply. The last two rows show that non-block pairs still convert: int 0 equals double 0, and
    // int 5 equals the text "5".
    const Case cases[] = {
        { "block, int 0", one, juce::var (0), false },
        { "zero byte, int 0", zero, juce::var (0), false },
        { "empty block, int 0", empty, juce::var (0), false },
        { "block, int64 0", one, juce::var ((juce::int64) 0), false },
        { "block, double 0", one, juce::var (0.0), false },
        { "block, false", one, juce::var (false), false },
        { "block, its base64 text", one, juce::var (one.toBase64Encoding()), false },
        { "empty block, empty text", empty, juce::var (juce::String()), false },
        { "empty block, void", empty, juce::var(), false },
        { "block, same bytes", one, juce::var (juce::MemoryBlock ("a", 1)), true },
        { "block, other bytes", one, juce::var (zero), false },
        { "int 0, double 0", juce::var (0), juce::var (0.0), true },
        { "int 5, text 5", juce::var (5), juce::var ("5"), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (XValueEquality::XvaluesEqual (c.a, c.b), c.equal);
        EXPECT_EQ (XValueEquality::XvaluesEqual (c.b, c.a), c.equal);
    }
}

} // namespace xvalueequalitytest
