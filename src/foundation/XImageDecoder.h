#pragma once
#include "foundation/XJuceHeaders.h"

// Decodes PNG, JPEG and GIF pictures from bytes that come from panel files or peers. PNG and
// JPEG are read with the system libpng and libjpeg, their error exits caught in this class's
// own frames (the framework's readers return from those exits, which the system libraries do
// not survive); GIF with this class's own bounded decoder (first frame). Pictures whose header
// or frame declares more than C_maxSide on a side or C_maxPixels in all are not decoded.
class XImageDecoder
{
public:
    // The picture, or an invalid image when the bytes are not a readable picture within the
    // limits (a damaged file gives an invalid image, never a crash).
    static juce::Image XdecodeImage (const void* bytes, size_t size);

    // Width and height the header declares (PNG, JPEG, GIF); false when it cannot be read.
    static bool XreadDeclaredSize (const void* bytes, size_t size, int& width, int& height);
    // Whether the declared size is readable and within the limits.
    static bool XisWithinLimits (const void* bytes, size_t size);

    static constexpr int C_maxSide = 8192;
    static constexpr juce::int64 C_maxPixels = 16 * 1024 * 1024;

private:
    static juce::Image xdecodePNG (const juce::uint8* bytes, size_t size);
    static juce::Image xdecodeJPEG (const juce::uint8* bytes, size_t size);
    static juce::Image xdecodeGIF (const juce::uint8* bytes, size_t size);
};
