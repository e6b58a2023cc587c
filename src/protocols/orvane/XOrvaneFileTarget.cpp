#include "protocols/orvane/XOrvaneFileTarget.h"
#include <climits>

namespace
{
    bool isSeparator (juce::uint8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // White space that separates nothing but leaves a token of it empty.
    bool isOtherSpace (juce::uint8 c) { return c == '\v' || c == '\f'; }
}

unsigned XOrvaneFileTarget::xtokenValue (unsigned position)
{
    // C-style unsigned decimal conversion (strtoul), wrapped to 32 bits. Distinct tokens end
    // at a separator, so no byte is read here for two positions.
    const auto cached = values.find (position);
    if (cached != values.end())
        return cached->second;
    const auto size = (unsigned) text.size();
    unsigned n = position;
    while (n < size && isOtherSpace (text[n]))
        ++n;
    bool negative = false;
    if (n < size && (text[n] == '+' || text[n] == '-'))
        negative = text[n++] == '-';
    unsigned long value = 0;
    bool overflow = false;
    for (; n < size && text[n] >= '0' && text[n] <= '9'; ++n)
    {
        const auto digit = (unsigned long) (text[n] - '0');
        if (value > (ULONG_MAX - digit) / 10u)
            overflow = true;
        else
            value = value * 10u + digit;
    }
    examined += n - position + 1;
    const unsigned long converted = overflow ? ULONG_MAX : (negative ? 0ul - value : value);
    const auto result = (unsigned) converted;
    values.emplace ((juce::uint32) position, result);
    return result;
}

bool XOrvaneFileTarget::Xparse (const juce::uint8* target, unsigned length, unsigned maxPieceSize)
{
    nameLength = length;
    start = end = total = 0;
    examined = 0;
    values.clear();
    if (target == nullptr || length < 3 || target[length - 1] != ']')
        return false;

    // The bytes before the final "]" without NULs, and the "[" that may open the range.
    std::vector<std::pair<juce::uint32, juce::uint32>> candidates;   // position in text, in the target
    text.clear();
    text.reserve (length - 1);
    for (unsigned n = 0; n + 1 < length; ++n)
    {
        const auto c = target[n];
        if (c == 0)
            continue;
        if (c == '[' && n + 2 < length)
            candidates.emplace_back ((juce::uint32) text.size(), (juce::uint32) n);
        text.push_back (c);
    }
    examined += length;
    if (candidates.empty())
        return false;

    // From the end backwards, for a token starting at each position: where it ends, whether it
    // is kept (not empty and not only vertical tab or form feed), how many kept tokens follow
    // from there (up to 4), and where the first kept one starts.
    const auto size = (juce::uint32) text.size();
    tokenEnd.assign (size + 1, size);
    tokensLeft.assign (size + 1, 0);
    firstKept.assign (size + 1, size);
    juce::uint32 nextQuote = size, otherSpaceEnd = size;
    for (juce::uint32 s = size; s-- > 0;)
    {
        const auto c = text[s];
        juce::uint32 e = 0;
        if (isSeparator (c))
            e = s;
        else if (c == '"')
            e = nextQuote == size ? size : tokenEnd[nextQuote + 1];   // quoted text runs to the closing quote
        else
            e = tokenEnd[s + 1];
        if (! isOtherSpace (c))
            otherSpaceEnd = s;
        const bool kept = e > s && otherSpaceEnd < e;
        const juce::uint32 after = e < size ? e + 1 : size;
        tokenEnd[s] = e;
        tokensLeft[s] = (juce::uint8) juce::jmin (4, (kept ? 1 : 0) + (e < size ? (int) tokensLeft[after] : 0));
        firstKept[s] = kept ? s : (e < size ? firstKept[after] : size);
        if (c == '"')
            nextQuote = s;
    }
    examined += size;

    for (const auto& candidate : candidates)
    {
        ++examined;
        const juce::uint32 from = candidate.first + 1;
        if (tokensLeft[from] != 3)
            continue;
        const auto first = firstKept[from];
        const auto second = firstKept[tokenEnd[first] + 1];
        const auto third = firstKept[tokenEnd[second] + 1];
        const unsigned a = xtokenValue (first), b = xtokenValue (second), c = xtokenValue (third);
        if (a < b && b - a <= maxPieceSize && b <= c)
        {
            start = a;
            end = b;
            total = c;
            nameLength = candidate.second;
            return true;
        }
    }
    return false;
}
