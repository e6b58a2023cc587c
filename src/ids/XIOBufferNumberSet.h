#pragma once
#include "foundation/XJuceHeaders.h"
#include <array>

// An inclusive range of IO buffer numbers; a count of 0 (or a last below the first) is empty.
struct XIOBufferRange
{
    juce::uint16 first = 0;
    juce::uint16 last = 0;
    bool empty = true;

    static XIOBufferRange XfromCount (juce::uint16 first, juce::uint16 count)
    {
        XIOBufferRange range;
        range.first = first;
        range.last = (juce::uint16) (first + count - 1);
        range.empty = count == 0 || range.last < range.first;
        return range;
    }
    static XIOBufferRange XfromBounds (juce::uint16 first, juce::uint16 last)
    {
        XIOBufferRange range;
        range.first = first;
        range.last = last;
        range.empty = last < first;
        return range;
    }
};

// A set of 16-bit IO buffer numbers (a bit per number) that finds the lowest free number of
// a range. It remembers how far from the range's first number every number is taken, so
// handing out numbers in order does not search from the bottom each time.
class XIOBufferNumberSet
{
public:
    bool XcontainsNumber (juce::uint16 number) const { return (bits[number >> 6] >> (number & 63)) & 1u; }
    void XaddNumber (juce::uint16 number) { bits[number >> 6] |= (juce::uint64) 1 << (number & 63); }
    void XremoveNumber (juce::uint16 number)
    {
        bits[number >> 6] &= ~((juce::uint64) 1 << (number & 63));
        if (number < taken)
            taken = number;
    }

    // The lowest number of the range that is not in the set.
    bool XfindLowestFree (const XIOBufferRange& range, juce::uint16& result)
    {
        if (range.empty)
            return false;
        if (takenFrom != range.first)
        {
            takenFrom = range.first;
            taken = range.first;
        }
        juce::uint32 n = juce::jmax ((juce::uint32) taken, (juce::uint32) range.first);
        while (n <= range.last)
        {
            const auto word = bits[n >> 6] >> (n & 63);
            if (word != ~(juce::uint64) 0 >> (n & 63))
            {
                // A free bit in this word at or above n.
                const auto freeBits = ~word;
                const juce::uint32 candidate = n + (juce::uint32) __builtin_ctzll (freeBits);
                if (candidate > range.last)
                    break;
                taken = (juce::uint32) candidate;
                result = (juce::uint16) candidate;
                return true;
            }
            n = (n | 63) + 1;
        }
        taken = range.last + 1u;
        return false;
    }

private:
    std::array<juce::uint64, 1024> bits {};
    // Every number from takenFrom up to (not including) taken is in the set.
    juce::uint32 takenFrom = 0;
    juce::uint32 taken = 0;
};
