#include <gtest/gtest.h>
#include "foundation/XTextKeyOrder.h"
#include <map>

// The byte order must be the framework's text order, so that a map keyed by it finds and
// orders its keys exactly as one using the framework's comparison.
TEST (XTextKeyOrderTest, OrdersTextsAsTheFrameworksComparison)
{
    const juce::String texts[] = { "", "1", "10", "9", "123:10.77.0.2:19150", "123:10.77.0.2:19151", "123:10.77.0.20:19150",
                                   "A", "a", "Zz", juce::String::fromUTF8 ("\xc3\xa9"), juce::String::fromUTF8 ("\xe4\xb8\xad"),
                                   juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5"), juce::String::fromUTF8 ("e\xcc\x81") };
    const XTextKeyOrder order;
    for (const auto& a : texts)
        for (const auto& b : texts)
        {
            EXPECT_EQ (order (a, b), a < b) << a << " / " << b;
            EXPECT_EQ (order (a, b) || order (b, a), a != b) << a << " / " << b;
        }

    std::map<juce::String, int, XTextKeyOrder> keyed;
    for (int n = 0; n < (int) std::size (texts); ++n)
        keyed[texts[n]] = n;
    ASSERT_EQ (keyed.size(), std::size (texts));
    EXPECT_EQ (keyed.count (juce::String ("123:10.77.0.2:") + juce::String (19151)), 1u);
    EXPECT_EQ (keyed.count ("123:10.77.0.2:19152"), 0u);
}
