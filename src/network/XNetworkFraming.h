#pragma once
#include "foundation/XJuceHeaders.h"

// What the transport's readers and clients share: the bytes that frame a message of each family,
// the waits of connecting and reading, the size receive buffers start with, and the searches
// that find a frame's bytes.
class XNetworkFraming
{
public:
    static constexpr juce::uint8 C_orvaneStartByte = 0x1B;   // ESC
    static constexpr juce::uint8 C_orvaneStopByte = 0x0D;    // CR
    // An older-family frame: start byte, 16-bit length L, ..., end byte at L + 1.
    static constexpr juce::uint8 C_kalimbreStartByte = 0x04;
    static constexpr juce::uint8 C_kalimbreEndByte = 0x05;
    static constexpr int C_connectTimeoutMs = 3000;
    // One wait for a socket to become readable.
    static constexpr int C_readPollMs = 20;
    static constexpr int C_baseBufferSize = 1024;

    // Whether a stream socket that waits as readable has reached its end: the peer closed it
    // or it failed. A socket with bytes waiting, or none yet, has not.
    static bool XhasPeerClosed (juce::StreamingSocket& socket);

    // Position of the first such byte in [from, to); -1 when there is none.
    static int XfindByte (const juce::uint8* data, int from, int to, juce::uint8 byte);
    // Position of the first whole sequence within the first count bytes; -1 when there is none
    // or the sequence is empty.
    static int XfindSequence (const juce::uint8* data, int count, const juce::uint8* sequence, int sequenceSize);
};
