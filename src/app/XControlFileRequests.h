#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/orvane/XOrvaneMessage.h"

// The runtime's answers to the file requests of the newer family (information, upload,
// download, delete). Names are taken only inside the file request folder; uploads go to a
// temporary file that replaces the target when the last block arrives. Every request, and
// every reload of the panel configuration, runs under XgetLock.
//
// Result codes left in the reply: 0 done, 1 not done (wrong reply kind, bad block, or the file
// could not be opened, read, written or deleted), 8 no such regular file, 9 the size does not
// match the range.
class XControlFileRequests
{
public:
    static void XprocessInfo (const juce::uint8* name, unsigned nameLength, XOrvaneMessage* reply);
    static void XprocessUpload (const juce::uint8* name, unsigned nameLength, const juce::uint8* data, unsigned dataLength,
                                const juce::Array<unsigned>& range, XOrvaneMessage* reply);
    static void XprocessDownload (const juce::uint8* name, unsigned nameLength, const juce::Array<unsigned>& range,
                                  XOrvaneMessage* reply);
    static void XprocessDelete (const juce::uint8* name, unsigned nameLength, XOrvaneMessage* reply);

    // Serialises the file requests with each other and with the panel reload.
    static juce::CriticalSection& XgetLock();

    // Where the blocks of an upload of target gather until the last one.
    static juce::File XgetUploadFile (const juce::File& target);

    // True when the path names a regular file (after symbolic links); its size then.
};
