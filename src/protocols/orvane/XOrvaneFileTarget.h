#pragma once
#include "foundation/XJuceHeaders.h"
#include <unordered_map>
#include <vector>

// Reads a newer-family file target, "name[start end total]", in time linear in its length.
// The piece's "[" is the first whose text up to the final "]" splits into exactly three tokens
// (at blanks, tabs, CR and LF; text between double quotes is not split; NUL bytes are ignored)
// that, read as C-style unsigned decimals, give start < end <= total with end - start at most
// the largest piece.
class XOrvaneFileTarget
{
public:
    // True when the target names a valid piece; its name length and range are then set.
    bool Xparse (const juce::uint8* target, unsigned length, unsigned maxPieceSize);

    unsigned XgetNameLength() const { return nameLength; }
    unsigned XgetStart() const { return start; }
    unsigned XgetEnd() const { return end; }
    unsigned XgetTotal() const { return total; }
    // Bytes looked at by the last Xparse, each pass over the target counted.
    juce::uint64 XgetBytesExamined() const { return examined; }

private:
    unsigned xtokenValue (unsigned position);

    std::vector<juce::uint8> text;       // the target's bytes before the final "]", NULs left out
    std::vector<juce::uint32> tokenEnd;  // where a token starting here ends
    std::vector<juce::uint8> tokensLeft; // kept tokens from here to the end, at most 4
    std::vector<juce::uint32> firstKept; // where the first kept token from here starts
    std::unordered_map<juce::uint32, unsigned> values;
    unsigned nameLength = 0, start = 0, end = 0, total = 0;
    juce::uint64 examined = 0;
};
