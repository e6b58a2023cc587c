#pragma once
#include "foundation/XJuceHeaders.h"
#include <vector>

// Textbook COBS (Cheshire and Baker), written independently of the product code: each block is
// a code byte giving the distance to the next zero (at most 0xFF), then the non-zero bytes; a
// full block of 254 bytes ends without a zero.
namespace XTextbookCobs
{
    inline std::vector<juce::uint8> encode (const std::vector<juce::uint8>& input)
    {
        std::vector<juce::uint8> out { 0 };
        size_t codeIndex = 0;
        juce::uint8 code = 1;
        for (auto b : input)
        {
            if (b != 0)
            {
                out.push_back (b);
                ++code;
            }
            if (b == 0 || code == 0xFF)
            {
                out[codeIndex] = code;
                codeIndex = out.size();
                out.push_back (0);
                code = 1;
            }
        }
        out[codeIndex] = code;
        return out;
    }

    // The newer family's binary value: the textbook form with every byte XOR 0x0D; empty input
    // gives nothing.
    inline std::vector<juce::uint8> protocolForm (const std::vector<juce::uint8>& input)
    {
        if (input.empty())
            return {};
        auto out = encode (input);
        for (auto& b : out)
            b ^= 0x0D;
        return out;
    }
}
