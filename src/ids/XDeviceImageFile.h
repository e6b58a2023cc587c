#pragma once
#include "foundation/XJuceHeaders.h"
#include <functional>

// File services shared by the device images: the cache-file name of a device, writes that
// replace a file through a temporary file, exact reads, and the big-endian field access of
// image buffers.
class XDeviceImageFile
{
public:
    // The data folder, "/", the device ID in unsigned decimal and the suffix.
    static juce::File XgetCacheFile (juce::uint64 deviceID, const juce::String& suffix);
    // The data folder, "/" and the name.
    static juce::File XgetDataFolderFile (const juce::String& name);

    // Writes the target through a temporary file in its folder and moves that over the
    // target. False, with a log line, when the temporary file cannot be written
    // (context + ": cannot write File:" + name) or the target cannot be replaced
    // (replaceFailure + name); the target is then left as it was. ownerOnly: a file that
    // can carry passwords, readable by its owner only.
    static bool XreplaceFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writer,
                              const juce::String& context, const juce::String& replaceFailure,
                              bool ownerOnly = false);


    // Reads exactly size bytes; false on a short read.
    static bool XreadExactly (juce::InputStream& in, void* destination, size_t size);

    // Lower-case hexadecimal MD5 text of the bytes.
    static juce::String Xmd5Text (const void* data, size_t size);

    static juce::uint16 XgetBE16 (const juce::uint8* p) { return (juce::uint16) ((p[0] << 8) | p[1]); }
    static juce::uint32 XgetBE32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }
    static void XputBE16 (juce::uint8* p, juce::uint16 v) { p[0] = (juce::uint8) (v >> 8); p[1] = (juce::uint8) v; }
    static void XputBE32 (juce::uint8* p, juce::uint32 v)
    {
        p[0] = (juce::uint8) (v >> 24); p[1] = (juce::uint8) (v >> 16); p[2] = (juce::uint8) (v >> 8); p[3] = (juce::uint8) v;
    }
    static void XputBE64 (juce::uint8* p, juce::uint64 v)
    {
        XputBE32 (p, (juce::uint32) (v >> 32));
        XputBE32 (p + 4, (juce::uint32) v);
    }

    // Writes the text's UTF-8 bytes into a field of the given width, cut at the width and
    // zero-filled behind a shorter text.
    static void XputFixedText (juce::uint8* field, size_t width, const juce::String& text);

    // Text with LF line ends turned into CR LF, as UTF-8 bytes appended to the stream.
    static void XappendCrLfText (juce::MemoryOutputStream& out, const char* text);
};
