#include <gtest/gtest.h>
#include "foundation/XValueEquality.h"

namespace xvalueequalitytest
{

// Empty blocks have no data pointer; comparing them must not touch memory.
TEST (XValueEquality, ValuesCompareBinaryBlocksBySizeThenBytes)
{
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
    EXPECT_TRUE (XValueEquality::XblocksEqual (empty, alsoEmpty));
}

} // namespace xvalueequalitytest
