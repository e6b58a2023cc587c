#pragma once
#include "foundation/XJuceHeaders.h"
#include <random>
#include <vector>

// Inputs for fuzzing newer-family readers: random bytes around the framing (special bytes
// often, start and stop byte at the ends half the time), or a seed message with a few bytes
// replaced, removed or inserted.
class XOrvaneFuzzInput
{
public:
    XOrvaneFuzzInput (std::vector<juce::uint8> specialBytes, unsigned seed) : specials (std::move (specialBytes)), rng (seed) {}

    std::vector<juce::uint8> Xrandom (size_t maxSize)
    {
        std::vector<juce::uint8> data (rng() % maxSize);
        for (auto& x : data)
            x = XrandomByte();
        if (! data.empty() && rng() % 2)
            data.front() = 0x1B;
        if (! data.empty() && rng() % 2)
            data.back() = 0x0D;
        return data;
    }

    std::vector<juce::uint8> Xmutated (const std::vector<std::vector<juce::uint8>>& seeds)
    {
        auto data = seeds[rng() % seeds.size()];
        for (int edits = 1 + (int) (rng() % 6); edits > 0 && ! data.empty(); --edits)
        {
            const size_t pos = rng() % data.size();
            switch (rng() % 3)
            {
                case 0: data[pos] = XrandomByte(); break;
                case 1: data.erase (data.begin() + (long) pos); break;
                default: data.insert (data.begin() + (long) pos, (juce::uint8) rng()); break;
            }
        }
        return data;
    }

    // A special byte or any byte, half and half.
    juce::uint8 XrandomByte() { return rng() % 2 ? specials[rng() % specials.size()] : (juce::uint8) rng(); }

private:
    std::vector<juce::uint8> specials;
    std::mt19937 rng;
};
