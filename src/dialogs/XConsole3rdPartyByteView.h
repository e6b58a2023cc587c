#pragma once
#include "foundation/XJuceHeaders.h"

class XDSP3rdPartyParameterID;

// Draws one 3rd-party message byte by byte: per byte a cell with its value in hex, the token
// that produced it above, and a background telling what the byte is (start or end marker,
// checksum, value byte). Positions count from 1, markers included.
class XConsole3rdPartyByteView
{
public:
    struct Range
    {
        int first = -1, end = -1;     // [first, end), 1-based
        bool contains (int p) const { return first <= p && p < end; }
    };

    struct Input
    {
        const juce::MemoryBlock* bytes = nullptr;
        int top = 0;                  // y of the token row
        int rowX = 0;                 // x of the first cell of every row
        // A present start byte sits one cell left of rowX, so the first row holds 16 cells.
        bool startOutdented = false;
        bool startPresent = false, endPresent = false;
        bool checksumPresent = false, checksumLastByte = false;   // last byte: checksum type 3
        Range checksum;
        bool valueFormatSet = false;
        bool hasValueRange = false;
        Range value;
        // The tokens of the source text; null: the printable bytes themselves.
        const juce::StringArray* tokens = nullptr;
    };

    static constexpr int C_cellWidth = 30;
    static constexpr int C_cellHeight = 14;
    static constexpr int C_rowStep = 30;
    static constexpr int C_cellsPerRow = 15;

    // The framing flags and checksum range of a parameter (no value range, no tokens).
    static Input XframingOf (const XDSP3rdPartyParameterID& parameter);

    static void Xdraw (juce::Graphics& g, const Input& input);

    // Top left of the token row of position p (the hex cell is C_cellHeight below).
    static juce::Point<int> XcellOrigin (const Input& input, int p);
    // The background of position p of a message of the given length; transparent for none.
    static juce::Colour XcellColour (const Input& input, int p, int length);
    // The token shown above position p; empty for none.
    static juce::String XcellToken (const Input& input, int p);
};
