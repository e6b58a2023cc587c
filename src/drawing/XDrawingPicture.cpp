/*
 * Loads, stores and exports one picture's name and bytes. XreadXML and XwriteXML move the name,
 * the base-64 bytes and the system flag through panel files, and XloadImageDataFromFile reads
 * bytes from disk under a size cap. XfillImageData decides where the bytes come from: the reload
 * flag chooses between the designer's path and the data folder, and embedded resources are the
 * last source. XgetDXFImageName derives the picture name used by the DXF export.
 */
#include "drawing/XDrawingPicture.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

namespace
{
    // Message rows of the file load.
    enum
    {
        LITERAL_NOT_FOUND = 80,
        LITERAL_TOO_LARGE = 81,
        LITERAL_CANNOT_OPEN = 82
    };

    // The tag carries the attribute name and its opening quote; the closing quote is added here,
    // so value must already be converted for XML.
    bool xappend (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + "\"");
    }

    juce::String xdataFolder()
    {
        // The singleton is read only after the guard has made sure it is initialised.
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.dataFolder;
    }
}

void XDrawingPicture::XreadXML (const juce::XmlElement& element, const juce::String& owner)
{
    name = element.getStringAttribute ("IMAGE");
    // Cleared first so that bytes of an earlier picture never survive when the element has no
    // IMAGE_DATA.
    data.reset();
    const auto encoded = element.getStringAttribute ("IMAGE_DATA");
    if (encoded.isNotEmpty() && ! XUtility::XdecodeBase64Block (encoded, data, (size_t) C_maxImageSize))
        XLogger::Xlog (XLOG_ERROR, owner + "::XloadXMLAttribute: Image data unreadable, dropped");
    // A missing SYS attribute reads as false, not as the member's default of true.
    systemImage = element.getStringAttribute ("SYS") == XXMLUtility::C_strue;
}

bool XDrawingPicture::XwriteXML (juce::FileOutputStream* stream, const juce::String& nameTag,
                                 const juce::String& dataTag, const juce::String& locationTag) const
{
    if (name.isNotEmpty() && ! xappend (stream, nameTag, XXMLUtility::XconvertTextForXML (name)))
        return false;
    int resourceSize = 0;
    // Bytes are left out when an embedded resource has exactly the raw name, while XfillImageData
    // looks up the converted name, so the two lookups can differ.
    if (! data.isEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), resourceSize) == nullptr
        && ! xappend (stream, dataTag, data.toBase64Encoding()))
        return false;
    return ! systemImage || xappend (stream, locationTag, XXMLUtility::C_strue);
}

bool XDrawingPicture::XloadImageDataFromFile (const juce::String& fileName, juce::String& error)
{
    // An empty name gives the not-found message with nothing appended.
    if (fileName.isEmpty())
    {
        error = XLiteral::get (LITERAL_NOT_FOUND) + fileName;
        return false;
    }
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (fileName);
    juce::int64 size = 0;
    switch (XUtility::XreadRegularFile (file, C_maxImageSize, data, size))
    {
        case XUtility::XREAD_DONE:
            return true;
        case XUtility::XREAD_NOT_FOUND:
            error = XLiteral::get (LITERAL_NOT_FOUND) + fileName;
            return false;
        case XUtility::XREAD_TOO_LARGE:
            error = XLiteral::get (LITERAL_TOO_LARGE) + juce::String (size);
            return false;
        case XUtility::XREAD_NOT_REGULAR:
        case XUtility::XREAD_FAILED:
        default:
            error = XLiteral::get (LITERAL_CANNOT_OPEN) + fileName;
            return false;
    }
}

bool XDrawingPicture::XresolveDataFolderFile (juce::File& file) const
{
    if (XFileConfinement::XresolveInFolder (xdataFolder(), name, file, true))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XDrawingPicture::XresolveDataFolderFile: Image name outside the data folder refused");
    return false;
}

bool XDrawingPicture::XfillImageData()
{
    // Bytes already held are reused unless the name has just changed.
    if (! data.isEmpty() && ! reload)
        return true;
    if (name.isEmpty())
        return false;

    juce::String error;
    bool loaded = false;
    if (reload)
    {
        // When both attempts fail, the message of the second one overwrites the first.
        loaded = XloadImageDataFromFile (name, error) || XloadImageDataFromFile (xdataFolder() + "/" + name, error);
    }
    else
    {
        juce::File file;
        loaded = XresolveDataFolderFile (file) && XloadImageDataFromFile (file.getFullPathName(), error);
    }
    if (! loaded)
    {
        int size = 0;
        const auto resourceName = XUtility::XconvertFileNameToResourceName (name);
        // Last source: an embedded resource under the converted name.
        if (const char* resource = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        {
            data.replaceAll (resource, (size_t) size);
            loaded = true;
        }
    }
    if (loaded)
        reload = false;
    return loaded;
}

juce::String XDrawingPicture::XgetDXFImageName() const
{
    // Both kinds of separator are stripped, then one extension: "pics/Logo.jpg" gives "Logo.png",
    // "a\b.c.d" gives "b.c.png", and "icon" gives "icon.png".
    auto fileName = name.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    if (fileName.containsChar ('.'))
        fileName = fileName.upToLastOccurrenceOf (".", false, false);
    return fileName + ".png";
}

