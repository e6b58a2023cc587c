#pragma once
#include "foundation/XJuceHeaders.h"
#include "containers/XControlPanelChildInterfaces.h"

// The picture of an image drawing or a page button: its name (a file name or the name of an
// embedded picture), the bytes of its file, the system-image flag and the reload flag, which
// says that the name was just changed and the bytes must be read again.
class XDrawingPicture
{
public:
    // IMAGE, IMAGE_DATA and SYS. Base-64 data with a count the text cannot carry (or above
    // the size limit) is dropped with a log line that begins with owner.
    void XreadXML (const juce::XmlElement& element, const juce::String& owner);
    // IMAGE when not empty, IMAGE_DATA unless empty or an embedded picture carries exactly
    // the name, SYS when set.
    bool XwriteXML (juce::FileOutputStream* stream, const juce::String& nameTag, const juce::String& dataTag,
                    const juce::String& locationTag) const;

    // Replaces the bytes with those of a regular file of at most C_maxImageSize bytes, the
    // name taken relative to the current folder. On failure the bytes are unchanged and error
    // holds the message (not found, too large with the size, cannot be opened).
    bool XloadImageDataFromFile (const juce::String& fileName, juce::String& error);

    // Makes sure the bytes are there: stored bytes with no reload pending are used; else from
    // the named file, then the embedded picture of the converted name. A name the designer
    // just entered (reload pending) is opened where it is, then in the data folder; a name
    // read from a file is looked up only inside the data folder. Clears the reload flag on
    // success; false when there is nothing to show.
    bool XfillImageData();
    // The file a name read from a file names inside the data folder (relative to it, or an
    // absolute path inside it); false, with a log line, when it names none there.
    bool XresolveDataFolderFile (juce::File& file) const;

    // The DXF picture name: the name's file part, its extension replaced by ".png".
    juce::String XgetDXFImageName() const;


    XPanelImage XgetPanelImage() { return { &name, &data, &systemImage }; }

    static constexpr juce::int64 C_maxImageSize = 0x200000;

    juce::MemoryBlock data;
    juce::String name;
    bool systemImage = true;
    bool reload = false;
};
